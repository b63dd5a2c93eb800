// Framing a segmented record whose segments go on past the length its leader states: a leader that
// states 30 octets and a directory of many entries, whose data is longer than the leader says, then
// many empty segments that go on with the record and a last one. As each segment comes, gathering
// asks whether the record's data runs past what the record can hold; the directory that answers
// is read once for the record, so the time a segment costs does not grow with the directory. The
// benchmark takes the number of directory entries and of empty segments, and reports segments per
// second: the rate stays the same whatever the number of entries.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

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

} // namespace

BENCHMARK_MAIN();
