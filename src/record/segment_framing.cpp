#include "record/segment_framing.h"

#include <algorithm>

#include "record/octets.h"
#include "record/record_framing.h"
#include "record/record_text_format.h"

namespace vellum::segment_framing {

namespace {

using octets::IsAsciiDigit;
using record_framing::ClassifyLeader;
using record_framing::LeaderAt;
using record_framing::PastFiller;
using record_framing::StatedLengthAt;
using record_text::kLongestRecord;

constexpr std::size_t npos = std::string_view::npos;

// Whether the data of the segment whose control word stands at text[at] begins as a leader: a
// record length and a base address of data that follows a field terminator (or lies past the
// segment). kNone when it does.
Fault FirstSegmentFault(std::string_view text, std::size_t at, const ControlWord &word) {
  const std::string_view data =
      record_text::Slice(text, at + kControlWordLength, word.DataLength());
  if (StatedLengthAt(data, 0) == npos)
    return Fault::kSegmentsWithoutLength;
  return ClassifyLeader(data, 0) == LeaderAt::kNot ? Fault::kNoLeader : Fault::kNone;
}

// A run of records of one layout, one after another in a file's head.
struct Run {
  std::size_t first = npos; // where its first record begins
  std::size_t end = 0;      // past its last record and the filler after it
  std::size_t records = 0;
  bool meetsNoDamage = false; // it runs to the end of the head, or to a record the end cuts
};

// Plain records whose leaders end at their lengths in place, one after another from head[at].
Run PlainRun(std::string_view head, std::size_t at) {
  Run run{at, at};
  for (LeaderAt leader = ClassifyLeader(head, at);; leader = ClassifyLeader(head, at)) {
    if (leader != LeaderAt::kEndsAtItsLength) {
      // A record that the head's end cuts is no damage the head shows.
      run.meetsNoDamage = run.records > 0 && (leader == LeaderAt::kCut ||
                                              (leader == LeaderAt::kDirectoryEndsAtBase &&
                                               at + StatedLengthAt(head, at) > head.size()));
      return run;
    }
    ++run.records;
    at = run.end = PastFiller(head, at + StatedLengthAt(head, at));
    if (at == head.size()) {
      run.meetsNoDamage = true;
      return run;
    }
  }
}

// Where the segments of a record that holds exactly its stated length end, when one begins at a
// control word of digits at head[at]; npos otherwise.
std::size_t SoundRecordEnd(std::string_view head, std::size_t at) {
  const std::optional<ControlWord> word = ControlWordAt(head, at);
  if (!word || !word->allDigits || !word->BeginsRecord() ||
      FirstSegmentFault(head, at, *word) != Fault::kNone)
    return npos;
  std::string data;
  const Gathering gathering = GatherSegments(head, at, data);
  return gathering.stop == Gathering::Stop::kLastSegment &&
                 FaultOfGathered(head, data, gathering, true) == Fault::kNone
             ? gathering.end
             : npos;
}

// Records gathered from segments that hold exactly their stated length, one after another from
// head[at].
Run SegmentedRun(std::string_view head, std::size_t at) {
  Run run{at, at};
  for (std::size_t end = SoundRecordEnd(head, at); end != npos; end = SoundRecordEnd(head, at)) {
    ++run.records;
    at = run.end = PastFiller(head, end);
    if (at == head.size()) {
      run.meetsNoDamage = true;
      return run;
    }
  }
  // A record whose segments the head's end cuts is no damage the head shows.
  std::string data;
  run.meetsNoDamage = run.records > 0 && IsAsciiDigit(head[at]) &&
                      GatherSegments(head, at, data).stop == Gathering::Stop::kTextEnds;
  return run;
}

// The longest run of records of one layout in the head (the first of the longest); `startsAt`
// tells whether a record of that layout may start at a place.
template <typename StartsAt, typename RunFrom>
Run LongestRun(std::string_view head, StartsAt startsAt, RunFrom runFrom) {
  Run longest;
  for (std::size_t at = PastFiller(head, 0); at < head.size();) {
    const Run run = startsAt(head[at]) ? runFrom(head, at) : Run{};
    if (run.records == 0) {
      ++at;
      continue;
    }
    if (run.records > longest.records)
      longest = run;
    at = std::max(run.end, at + 1);
  }
  return longest;
}

} // namespace

std::optional<ControlWord> ControlWordAt(std::string_view text, std::size_t at) {
  const std::string_view octets = record_text::Slice(text, at, kControlWordLength);
  if (octets.size() < kControlWordLength)
    return std::nullopt;
  ControlWord word;
  word.code = octets[0];
  const bool lengthDigits = std::all_of(octets.begin() + 1, octets.end(), IsAsciiDigit);
  if (lengthDigits)
    word.length = static_cast<std::size_t>(record_text::NumberIn(octets.substr(1)));
  word.allDigits = lengthDigits && IsAsciiDigit(word.code);
  return word;
}

Gathering GatherSegments(std::string_view text, std::size_t at, std::string &data) {
  using Stop = Gathering::Stop;
  data.clear();
  Gathering gathering;
  const auto stopped = [&gathering](Stop stop, std::size_t end) {
    gathering.stop = stop;
    gathering.end = end;
    return gathering;
  };
  for (;; at = PastFiller(text, at)) {
    const std::optional<ControlWord> word = ControlWordAt(text, at);
    if (!word)
      return stopped(Stop::kTextEnds, text.size());
    if (gathering.segments > 0 && word->BeginsRecord())
      return stopped(Stop::kRecordBegins, at);
    ++gathering.segments;
    const std::size_t dataAt = at + kControlWordLength;
    const std::size_t length = word->DataLength();
    // What the text holds of a segment it cuts tells whether a record began.
    data.append(text.substr(dataAt, length));
    if (length > text.size() - dataAt)
      return stopped(Stop::kTextEnds, text.size());
    if (length > 0) {
      gathering.lastSegmentAt = data.size() - length;
      gathering.lastDataAt = dataAt;
    }
    at = dataAt + length;
    if (word->EndsRecord())
      return stopped(Stop::kLastSegment, at);
    // A segment that goes on with a record ends before the length its leader states (or, when
    // it states none, the longest there is).
    const std::size_t stated = StatedLengthAt(data, 0);
    if (data.size() >= (stated != npos ? stated : kLongestRecord))
      return stopped(Stop::kPastItsLength, at);
  }
}

Fault FaultOfGathered(std::string_view text, std::string_view data, const Gathering &gathering,
                      bool exactly) {
  const std::size_t stated = StatedLengthAt(data, 0);
  if (stated == npos)
    return Fault::kSegmentsWithoutLength;
  const LeaderAt leader = ClassifyLeader(data, 0);
  if (leader == LeaderAt::kNot || leader == LeaderAt::kCut)
    return Fault::kNoLeader;
  if (leader != LeaderAt::kEndsAtItsLength)
    return Fault::kOtherLength;
  if (exactly || gathering.segments == 1)
    return stated == data.size() ? Fault::kNone : Fault::kOtherLength;
  // Segments that go on end before the stated length (GatherSegments); octets of the last segment
  // past it take in no record.
  const std::size_t pastLength = gathering.lastDataAt + (stated - gathering.lastSegmentAt);
  return NextSegmentStart(text, pastLength, gathering.end, false) == npos ? Fault::kNone
                                                                          : Fault::kOtherLength;
}

bool SegmentBeginsRecordAt(std::string_view text, std::size_t at, bool reachesEnd) {
  const std::optional<ControlWord> word = ControlWordAt(text, at);
  if (!word || !word->allDigits || !word->BeginsRecord() ||
      FirstSegmentFault(text, at, *word) != Fault::kNone)
    return false;
  // A record of one segment is told without gathering it.
  if (word->Code() == 0) {
    const std::string_view data =
        record_text::Slice(text, at + kControlWordLength, word->DataLength());
    if (data.size() < word->DataLength())
      return !reachesEnd;
    return ClassifyLeader(data, 0) == LeaderAt::kEndsAtItsLength &&
           StatedLengthAt(data, 0) == data.size();
  }
  std::string data;
  const Gathering gathering = GatherSegments(text, at, data);
  switch (gathering.stop) {
  case Gathering::Stop::kLastSegment:
    return FaultOfGathered(text, data, gathering, false) == Fault::kNone;
  case Gathering::Stop::kTextEnds:
    return !reachesEnd; // what follows is beyond what can be told here
  case Gathering::Stop::kRecordBegins:
  case Gathering::Stop::kPastItsLength:
    break;
  }
  return false;
}

std::size_t NextSegmentStart(std::string_view text, std::size_t from, std::size_t to,
                             bool reachesEnd) {
  to = std::min(to, text.size());
  for (std::size_t at = from; at < to; ++at) {
    if ((text[at] == '0' || text[at] == '1') && SegmentBeginsRecordAt(text, at, reachesEnd))
      return at;
  }
  return npos;
}

SegmentedFrame FrameSegmentedRecord(std::string_view text, bool reachesEnd, std::string &record) {
  using Kind = SegmentedFrame::Kind;
  record.clear();
  const std::size_t at = PastFiller(text, 0);
  if (at == text.size())
    return {Kind::kFiller, at, at, Fault::kNone};
  const std::optional<ControlWord> word = ControlWordAt(text, at);
  // Octets too few for a control word end the file: a digit begins a record the end cuts, any
  // other octet is damage.
  if (!word && !reachesEnd) // filler up to the end of the text at hand
    return {Kind::kFiller, at, at, Fault::kNone};
  if (!word)
    return IsAsciiDigit(text[at]) ? SegmentedFrame{Kind::kCut, at, text.size(), Fault::kNone}
                                  : SegmentedFrame{Kind::kDamage, at, npos, Fault::kNoRecordLength};
  if (!word->BeginsRecord())
    return {Kind::kDamage, at, npos, Fault::kNoSegmentStart};
  // Only a first segment whose data begins as a leader opens a record.
  if (const Fault fault = FirstSegmentFault(text, at, *word); fault != Fault::kNone)
    return {Kind::kDamage, at, npos, fault};
  const Gathering gathering = GatherSegments(text, at, record);
  switch (gathering.stop) {
  case Gathering::Stop::kRecordBegins:
    // The open record ends where the next begins: its octets, and none of the next, are damage.
    // A control word that begins no record there shows its segments out of step.
    return {Kind::kDamage, at,
            SegmentBeginsRecordAt(text, gathering.end, reachesEnd) ? gathering.end : npos,
            Fault::kNoLastSegment};
  case Gathering::Stop::kPastItsLength:
    return {Kind::kDamage, at, npos, Fault::kOtherLength};
  case Gathering::Stop::kTextEnds:
    // A record of more segments than the text holds is out of step; the end of the file inside a
    // record is a cut, unless a segment that begins a record stands inside what would be its data.
    // Data that begins with no leader began no record.
    if (!reachesEnd)
      return {Kind::kDamage, at, npos, Fault::kNoLeader};
    if (ClassifyLeader(record, 0) == LeaderAt::kNot)
      return {Kind::kDamage, at, npos, Fault::kNoLeader};
    if (NextSegmentStart(text, at + 1, text.size(), true) == npos)
      return {Kind::kCut, at, text.size(), Fault::kNone};
    return {Kind::kDamage, at, npos, Fault::kOutOfStep};
  case Gathering::Stop::kLastSegment:
    break;
  }
  if (const Fault fault = FaultOfGathered(text, record, gathering, false); fault != Fault::kNone)
    return {Kind::kDamage, at, npos, fault};
  record.resize(StatedLengthAt(record, 0));
  return {Kind::kRecord, at, gathering.end, Fault::kNone};
}

bool IsSegmented(std::string_view head) {
  // A head that holds records of one layout from its first octet to its end needs no search.
  const std::size_t start = PastFiller(head, 0);
  if (PlainRun(head, start).meetsNoDamage)
    return false;
  if (SegmentedRun(head, start).meetsNoDamage)
    return true;
  const Run plain = LongestRun(head, IsAsciiDigit, PlainRun);
  const Run segmented = LongestRun(
      head, [](char octet) { return octet == '0' || octet == '1'; }, SegmentedRun);
  if (plain.records == 0 && segmented.records == 0) {
    // No sound record of either layout: a file that begins with the first segment of a record is
    // read as segmented.
    const std::optional<ControlWord> word = ControlWordAt(head, start);
    return word && word->allDigits && word->BeginsRecord() &&
           FirstSegmentFault(head, start, *word) == Fault::kNone;
  }
  if (plain.records != segmented.records)
    return segmented.records > plain.records;
  if (plain.meetsNoDamage != segmented.meetsNoDamage)
    return segmented.meetsNoDamage;
  return segmented.first < plain.first;
}

} // namespace vellum::segment_framing
