// Framing segmented records. A record whose segments go on past the length its leader states: a
// leader that states 30 octets and a directory of many entries, whose data is longer than the
// leader says, then many empty segments that go on with the record and a last one. As each segment
// comes, gathering asks whether the record's data runs past what the record can hold; the directory
// that answers is read once for the record, so the time a segment costs does not grow with the
// directory. The benchmark takes the number of directory entries and of empty segments, and
// reports segments per second: the rate stays the same whatever the number of entries. And a file
// of records in fixed blocks, sound or with stray digits before every block, read as the file
// reader reads it (ReadBlockedFile).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "record/record_framing.h"
#include "record/segment_framing.h"

namespace {

// Digits of a number, `width` of them.
std::string Digits(std::size_t value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*zu", width, value);
  return text;
}

std::string Segment(char code, std::string_view data) {
  return code + Digits(data.size() + 5, 4) + std::string(data);
}

// The record's leader and directory in segments of 9,000 octets, the empty segments after them and
// an empty last segment.
std::string RecordInSegments(std::size_t entries, std::size_t emptySegments) {
  const std::size_t base = 24 + 12 * entries + 1;
  std::string data = "00030nam  22" + Digits(base, 5) + " a 4500";
  for (std::size_t i = 0; i < entries; ++i)
    data += "245999990000";
  data += '\x1E';
  std::string text;
  for (std::size_t at = 0; at < data.size(); at += 9000)
    text += Segment(at == 0 ? '1' : '2', std::string_view(data).substr(at, 9000));
  for (std::size_t i = 0; i < emptySegments; ++i)
    text += Segment('2', "");
  return text + Segment('3', "");
}

void FrameRecordOfManySegments(benchmark::State &state) {
  const auto emptySegments = static_cast<std::size_t>(state.range(1));
  const std::string text =
      RecordInSegments(static_cast<std::size_t>(state.range(0)), emptySegments);
  std::string record;
  for (auto _ : state) {
    const vellum::segment_framing::SegmentedFrame frame =
        vellum::segment_framing::FrameSegmentedRecord(text, true, record);
    benchmark::DoNotOptimize(frame);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(emptySegments));
}
BENCHMARK(FrameRecordOfManySegments)->Args({100, 20000})->Args({8000, 20000});

// A record of the given number of fields, each a note of some sixty octets.
std::string Record(int number, int fields) {
  std::string directory, data;
  for (int i = 0; i < fields; ++i) {
    const std::string field = "  \x1F"
                              "aNote " +
                              std::to_string(number * 1000 + i) + std::string(50, 'x') + "\x1E";
    directory += "500" + Digits(field.size(), 4) + Digits(data.size(), 5);
    data += field;
  }
  const std::string head =
      "00000nam  22" + Digits(24 + directory.size() + 1, 5) + " a 4500" + directory + "\x1E";
  std::string record = head + data + "\x1D";
  return record.replace(0, 5, Digits(record.size(), 5));
}

// Records of 5 to 40 fields written as a writer of 777-octet blocks writes them, segments filling
// each block, up to `size` octets; with `strays`, two stray digits before every block.
std::string BlockedFile(std::size_t size, bool strays) {
  constexpr std::size_t kBlock = 777;
  std::string layout;
  for (int number = 0; layout.size() < size; ++number) {
    const std::string record = Record(number, 5 + number % 36);
    for (std::size_t at = 0; at < record.size();) {
      const std::size_t room = kBlock - layout.size() % kBlock;
      if (room < 6) {
        layout.append(room, ' ');
        continue;
      }
      const std::size_t take = std::min(room - 5, record.size() - at);
      const bool last = at + take == record.size();
      layout += Segment(at == 0 ? (last ? '0' : '1') : (last ? '3' : '2'),
                        std::string_view(record).substr(at, take));
      at += take;
    }
  }
  if (!strays)
    return layout;
  std::string file;
  for (std::size_t at = 0; at < layout.size(); at += kBlock)
    file.append("12").append(layout, at, kBlock);
  return file;
}

// Reads every record of a segmented text as the file reader does: the habit of stray digits at
// the blocks' fronts learnt from its head, then a record framed at the front of what is left, or
// damage passed over up to the next segment that begins a record.
std::size_t ReadAll(std::string_view text, std::string &record) {
  using vellum::segment_framing::SegmentedFrame;
  constexpr std::size_t kWindow = 299997;
  const vellum::segment_framing::BlockHabit habit =
      vellum::segment_framing::FindBlockHabit(text.substr(0, 2 * 99999));
  std::size_t records = 0;
  // The chains told in one window stay told in the next, as the reader keeps them.
  vellum::segment_framing::SegmentChains chains({});
  for (std::size_t at = 0; at < text.size();) {
    const std::string_view window = text.substr(at, kWindow);
    const bool reachesEnd = window.size() < kWindow;
    chains.ReadOn(window, at, habit.At(at));
    const SegmentedFrame frame =
        vellum::segment_framing::FrameSegmentedRecord(window, reachesEnd, record, chains);
    switch (frame.kind) {
    case SegmentedFrame::Kind::kRecord:
      ++records;
      at += frame.end;
      break;
    case SegmentedFrame::Kind::kDamage: {
      const std::size_t end = frame.end != std::string_view::npos
                                  ? frame.end
                                  : vellum::segment_framing::NextSegmentStart(
                                        window, frame.start + 1, window.size(), reachesEnd, chains);
      at += end == std::string_view::npos ? window.size() : end;
      break;
    }
    case SegmentedFrame::Kind::kFiller:
    case SegmentedFrame::Kind::kReadOn:
    case SegmentedFrame::Kind::kCut:
      at += std::max<std::size_t>(frame.start, 1);
      break;
    }
  }
  return records;
}

// Reading a file of records in fixed blocks, sound or with stray digits before every block, most
// of them between two segments of a record: the strays, the same before every block, are the
// writer's habit, passed over at each block's front as the segments are read in step, and the
// rate in octets per second stays the same whatever the size.
// The benchmark takes the file's size in megabytes and whether it has strays, and counts the
// records read, which must be the same with strays as without.
void ReadBlockedFile(benchmark::State &state) {
  const std::string text =
      BlockedFile(static_cast<std::size_t>(state.range(0)) << 20, state.range(1) != 0);
  std::string record;
  std::size_t records = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(records = ReadAll(text, record));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  // The same count sound or with strays: a rate of a read that lost records means nothing.
  state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(ReadBlockedFile)->Args({5, 0})->Args({5, 1})->Args({50, 0})->Args({50, 1});

// Damage crafted against the framing, each kind repeated up to the file's size: records of one
// segment nested in one another, forty at a time, each one's control word covering those after
// it; segments that go on with a record, each holding what looks like a record's first control
// word and a leader that states the longest length; the same with a leader that ends at its
// length; and, read as a plain file, a directory of eight thousand entries that each give one
// long field, which is there, at no leader and before no record terminator, so that each of its
// places is tried for a record its structure proves; long runs of blanks, each followed by a run
// of the digit 1, each place of which is the control word of a first segment: those that begin
// near a run's end end in the next run of blanks; and first control words whose segments end in a
// long run of NULs, each before the one before's. Each place is judged once, and what a chain
// of segments or a directory holds is told once for a search, so each reads in time linear in its
// size. The benchmark takes the size in megabytes and the kind (0: a sound file in blocks of the
// same size, for the ratio).
std::string CraftedFile(std::size_t size, int kind) {
  std::string unit;
  switch (kind) {
  case 1:
    for (std::size_t j = 0; j < 40; ++j)
      unit += "0" + Digits(31 * (40 - j), 4) + "00026nam  2200025   4500\x1E\x1D";
    break;
  case 2:
    unit = "20035" + std::string("10030") + "99999nam  2200025   4500\x1E";
    break;
  case 4:
    unit = "X";
    for (int i = 0; i < 8000; ++i)
      unit += "245999900000";
    unit += '\x1E' + std::string(9998, 'a') + '\x1E';
    break;
  case 5:
    unit = std::string(200000, ' ') + std::string(12000, '1');
    break;
  case 6: {
    // First control words one after another, the segment of each ending an octet or more before
    // that of the one before, in a long run of NULs: their lengths hold no digit 1, so that no
    // place inside them is one.
    std::vector<std::size_t> lengths;
    for (std::size_t length = 9999; length > 0; --length) {
      if (Digits(length, 4).find('1') == std::string::npos &&
          (lengths.empty() || length + 5 < lengths.back()))
        lengths.push_back(length);
    }
    const auto firstEnd = [&lengths] {
      std::size_t least = std::string::npos;
      for (std::size_t index = 0; index < lengths.size(); ++index)
        least = std::min(least, 5 * index + lengths[index]);
      return least;
    };
    while (firstEnd() <= 5 * lengths.size())
      lengths.pop_back();
    for (const std::size_t length : lengths)
      unit += "1" + Digits(length, 4);
    unit += std::string(firstEnd() - unit.size(), 'a') + std::string(290000, '\0');
    break;
  }
  default:
    unit = "20060" + std::string("10055") + "00055nam  2200025   4500\x1E" + std::string(24, 'x') +
           "\x1D";
    break;
  }
  std::string text;
  while (text.size() < size)
    text += unit;
  return text;
}

// Reads every record of a plain text as the file reader does: a record framed at the front of
// what is left, or damage passed over from its next octet up to where a record starts.
std::size_t ReadAllPlain(std::string_view text) {
  using vellum::record_framing::Frame;
  constexpr std::size_t kWindow = 299997;
  std::size_t records = 0;
  for (std::size_t at = vellum::record_framing::PastFiller(text, 0); at < text.size();
       at = vellum::record_framing::PastFiller(text, at)) {
    const std::string_view window = text.substr(at, kWindow);
    const Frame frame = vellum::record_framing::FrameRecord(window, window.size() < kWindow);
    if (frame.kind == Frame::Kind::kRecord) {
      ++records;
      at += frame.end;
    } else if (frame.kind == Frame::Kind::kCut) {
      break;
    } else {
      const std::size_t end = vellum::record_framing::DamageEnd(
          window, 1, std::min<std::size_t>(window.size(), 99999 + 1));
      at += end == std::string_view::npos ? std::min<std::size_t>(window.size(), 99999 + 1) : end;
    }
  }
  return records;
}

void ReadDamagedFile(benchmark::State &state) {
  const auto size = static_cast<std::size_t>(state.range(0)) << 20;
  const int kind = static_cast<int>(state.range(1));
  const std::string text = kind == 0 ? BlockedFile(size, false) : CraftedFile(size, kind);
  std::string record;
  std::size_t records = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(records = kind == 4 ? ReadAllPlain(text) : ReadAll(text, record));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(ReadDamagedFile)
    ->ArgsProduct({{1, 2, 8}, {0, 1, 2, 3, 4, 5, 6}})
    ->Unit(benchmark::kMillisecond);

// Sniffing a file's head as the file reader does (plain or segmented, then the habit of its
// blocks): a sound head of records in blocks, and a digit before a first segment and tens of
// thousands of empty ones that go on with it, each of which ends a block size to try. Each size's
// walk goes along the head's chains from front to front, so the sizes cost the fronts of all of
// them, a few times the head's size, not the segments of all of them. Then the heads of the
// crafted files whose first segments end in long runs of filler, blanks (kind 5 above) or NULs
// (kind 6): each run is read about once, not once for each of the thousands of places whose first
// segment ends in it. The benchmark takes the kind (0: the sound head, for the ratio).
void SniffHead(benchmark::State &state) {
  constexpr std::size_t kHead = 2 * 99999;
  std::string text;
  if (state.range(0) == 0) {
    text = BlockedFile(kHead, false);
  } else if (state.range(0) == 1) {
    text = "0" + Segment('1', "");
    while (text.size() < kHead)
      text += Segment('2', "");
  } else {
    text = CraftedFile(kHead, static_cast<int>(state.range(0)) == 2 ? 5 : 6);
  }
  const std::string_view head = std::string_view(text).substr(0, kHead);
  for (auto _ : state) {
    vellum::segment_framing::BlockHabit habit;
    benchmark::DoNotOptimize(vellum::segment_framing::IsSegmented(head, habit));
    benchmark::DoNotOptimize(habit);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(head.size()));
}
BENCHMARK(SniffHead)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
