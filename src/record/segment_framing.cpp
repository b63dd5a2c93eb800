#include "record/segment_framing.h"

#include <algorithm>

#include "record/octets.h"
#include "record/record_framing.h"
#include "record/record_text_format.h"

namespace vellum::segment_framing {

namespace {

using octets::IsAsciiDigit;
using octets::kEndOfField;
using octets::kEndOfRecord;
using record_framing::ClassifyLeader;
using record_framing::DirectoryEndsAtBase;
using record_framing::FillerStart;
using record_framing::LeaderAt;
using record_framing::PastFiller;
using record_framing::StatedLengthAt;
using record_text::kLongestRecord;

constexpr std::size_t npos = std::string_view::npos;

// The data of the segment whose control word stands at text[at], as far as the text holds it.
std::string_view SegmentData(std::string_view text, std::size_t at, const ControlWord &word) {
  return record_text::Slice(text, at + kControlWordLength, word.DataLength());
}

// What the first octets of a record's gathered data show against a leader, whatever octets follow
// them: an octet of its length that is no digit, or a leader whose directory cannot end at its
// base address. kNone when they show nothing against one.
Fault FaultShownBy(std::string_view front) {
  const std::string_view length = front.substr(0, record_text::kLengthDigits);
  if (!std::all_of(length.begin(), length.end(), IsAsciiDigit))
    return Fault::kSegmentsWithoutLength;
  return ClassifyLeader(front, 0) == LeaderAt::kNot ? Fault::kNoLeader : Fault::kNone;
}

// The guard of every search for the first segment of a record: a control word of digits whose
// code begins a record, and whose segment's data shows nothing against a leader (the data of the
// segments after it may complete one).
bool MayBeginRecordAt(std::string_view text, std::size_t at) {
  const std::optional<ControlWord> word = ControlWordAt(text, at);
  return word && word->allDigits && word->BeginsRecord() &&
         FaultShownBy(SegmentData(text, at, *word)) == Fault::kNone;
}

// What a record whose segments are being gathered can hold, asked again as each segment that goes
// on with it comes: the length its leader states, or, past that, the length its directory gives
// (the leader may state a wrong one), never more than the longest record there is. Data that
// begins with no record length or no leader holds no record, however it goes on; while its
// directory does not end within it, what the directory gives cannot be told yet. Once it can, it
// stays as it is (the data only grows), so it is worked out once for the record, whatever number
// of segments follow.
class RecordBound {
public:
  // Whether the data that segments going on with the record gathered runs past it.
  bool PassedBy(std::string_view data) {
    const std::size_t stated = StatedLengthAt(data, 0);
    if (stated == npos)
      return data.size() >= record_text::kLengthDigits;
    if (data.size() <= stated)
      return false;
    if (data.size() > kLongestRecord)
      return true;
    if (describedEnd_ == npos) {
      switch (ClassifyLeader(data, 0)) {
      case LeaderAt::kNot:
        return true;
      case LeaderAt::kCut:
        return false;
      case LeaderAt::kDirectoryEndsAtBase:
      case LeaderAt::kEndsAtItsLength:
        break;
      }
      describedEnd_ = record_framing::ShapeOf(data).describedEnd;
    }
    return data.size() > describedEnd_ + 1;
  }

private:
  std::size_t describedEnd_ = npos; // where its directory's data ends, once its directory is whole
};

// The length that the directory of a record whose leader states another gives it: where its
// directory's data ends, on its last field's terminator and its record terminator, when that is
// where its segments' data ends, filler aside, and its entries are whole; npos otherwise.
std::size_t LengthItsDirectoryGives(std::string_view data) {
  if (!DirectoryEndsAtBase(ClassifyLeader(data, 0)))
    return npos;
  const record_framing::DirectoryShape shape = record_framing::ShapeOf(data);
  const std::size_t terminator = shape.describedEnd;
  if (!shape.entriesWhole || terminator <= shape.base || terminator >= data.size() ||
      terminator >= kLongestRecord || data[terminator] != kEndOfRecord ||
      data[terminator - 1] != kEndOfField)
    return npos;
  return FillerStart(data, terminator + 1, data.size()) == terminator + 1 ? terminator + 1 : npos;
}

// Whether what the last segment holds past the stated length leaves the record whole: no segment
// that begins a record, or, when it is the record's only segment or evidence is asked, nothing but
// filler.
bool NothingPastItsLength(std::string_view text, std::string_view data, const Gathering &gathering,
                          std::size_t stated, Asked asked) {
  if (asked == Asked::kEvidence || gathering.segments == 1)
    return FillerStart(data, stated, data.size()) == stated;
  const std::size_t pastLength = gathering.lastDataAt + (stated - gathering.lastSegmentAt);
  return NextSegmentStart(text, pastLength, gathering.end, false) == npos;
}

// A run of records of one layout, one after another in a file's head.
struct Run {
  std::size_t first = npos; // where its first record begins
  std::size_t end = 0;      // past its last record and the filler after it
  std::size_t records = 0;
  bool reachesHeadEnd = false; // it runs to the end of the head, or to a record the end cuts
};

// What the sniff asks of the records of one layout in a file's head.
struct Layout {
  bool (*mayStart)(char octet); // whether a record of the layout may start at the octet
  // Where the sound record that begins at head[at] ends; npos when none begins there.
  std::size_t (*soundEnd)(std::string_view head, std::size_t at);
  // Whether the head's end cuts the record that begins at head[at] (inside the head).
  bool (*cutByHeadEnd)(std::string_view head, std::size_t at);
};

// A plain record whose leader ends at its length, in place.
std::size_t PlainRecordEnd(std::string_view head, std::size_t at) {
  return ClassifyLeader(head, at) == LeaderAt::kEndsAtItsLength ? at + StatedLengthAt(head, at)
                                                                : npos;
}

bool PlainRecordCut(std::string_view head, std::size_t at) {
  const LeaderAt leader = ClassifyLeader(head, at);
  return leader == LeaderAt::kCut ||
         (leader == LeaderAt::kDirectoryEndsAtBase && at + StatedLengthAt(head, at) > head.size());
}

// A record gathered from segments that holds exactly its stated length, filler aside.
std::size_t SegmentedRecordEnd(std::string_view head, std::size_t at) {
  if (!MayBeginRecordAt(head, at))
    return npos;
  std::string data;
  const Gathering gathering = GatherSegments(head, at, data);
  return gathering.stop == Gathering::Stop::kLastSegment &&
                 JudgeGathered(head, data, gathering, Asked::kEvidence).fault == Fault::kNone
             ? gathering.end
             : npos;
}

bool SegmentedRecordCut(std::string_view head, std::size_t at) {
  std::string data;
  return IsAsciiDigit(head[at]) &&
         GatherSegments(head, at, data).stop == Gathering::Stop::kTextEnds;
}

constexpr bool MayStartSegmentedRecord(char octet) { return octet == '0' || octet == '1'; }

constexpr Layout kPlain{IsAsciiDigit, PlainRecordEnd, PlainRecordCut};
constexpr Layout kSegmented{MayStartSegmentedRecord, SegmentedRecordEnd, SegmentedRecordCut};

// The sound records of a layout, one after another from head[at].
Run RunFrom(std::string_view head, std::size_t at, const Layout &layout) {
  Run run{at, at};
  for (std::size_t end = layout.soundEnd(head, at); end != npos; end = layout.soundEnd(head, at)) {
    ++run.records;
    at = run.end = PastFiller(head, end);
    if (at == head.size()) {
      run.reachesHeadEnd = true;
      return run;
    }
  }
  // A record that the head's end cuts is no damage the head shows.
  run.reachesHeadEnd = run.records > 0 && layout.cutByHeadEnd(head, at);
  return run;
}

// The longest run of records of one layout in the head (the first of the longest).
Run LongestRun(std::string_view head, const Layout &layout) {
  Run longest;
  for (std::size_t at = PastFiller(head, 0); at < head.size();) {
    const Run run = layout.mayStart(head[at]) ? RunFrom(head, at, layout) : Run{};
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
  RecordBound bound;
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
    gathering.lastSegmentAt = data.size();
    gathering.lastDataAt = dataAt;
    // What the text holds of a segment it cuts tells whether a record began.
    data.append(text.substr(dataAt, length));
    if (length > text.size() - dataAt)
      return stopped(Stop::kTextEnds, text.size());
    at = dataAt + length;
    // The codes end a record, empty or not, whatever its segments hold before.
    if (word->EndsRecord())
      return stopped(Stop::kLastSegment, at);
    if (bound.PassedBy(data))
      return stopped(Stop::kPastItsLength, at);
  }
}

GatheredRecord JudgeGathered(std::string_view text, std::string_view data,
                             const Gathering &gathering, Asked asked) {
  const std::size_t stated = StatedLengthAt(data, 0);
  if (stated == npos)
    return {Fault::kSegmentsWithoutLength, 0};
  const LeaderAt leader = ClassifyLeader(data, 0);
  if (leader == LeaderAt::kNot || leader == LeaderAt::kCut)
    return {Fault::kNoLeader, 0};
  // The stated length ends on a record terminator in the last segment: no segment that goes on
  // with the record passed it.
  if (leader == LeaderAt::kEndsAtItsLength && stated >= gathering.lastSegmentAt &&
      NothingPastItsLength(text, data, gathering, stated, asked))
    return {Fault::kNone, stated};
  if (asked == Asked::kRecord) {
    if (const std::size_t length = LengthItsDirectoryGives(data); length != npos)
      return {Fault::kNone, length};
  }
  return {Fault::kOtherLength, 0};
}

bool SegmentBeginsRecordAt(std::string_view text, std::size_t at, bool reachesEnd) {
  if (!MayBeginRecordAt(text, at))
    return false;
  // A record of one segment is told without gathering it.
  if (const ControlWord word = *ControlWordAt(text, at); word.Code() == 0) {
    const std::string_view data = SegmentData(text, at, word);
    if (data.size() < word.DataLength())
      return !reachesEnd;
    const std::size_t dataAt = at + kControlWordLength;
    const Gathering one{Gathering::Stop::kLastSegment, dataAt + data.size(), 0, dataAt, 1};
    return JudgeGathered(text, data, one, Asked::kRecord).fault == Fault::kNone;
  }
  std::string data;
  const Gathering gathering = GatherSegments(text, at, data);
  if (FaultShownBy(data) != Fault::kNone)
    return false;
  switch (gathering.stop) {
  case Gathering::Stop::kLastSegment:
    return JudgeGathered(text, data, gathering, Asked::kRecord).fault == Fault::kNone;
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
    if (MayStartSegmentedRecord(text[at]) && SegmentBeginsRecordAt(text, at, reachesEnd))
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
  if (!word && !reachesEnd)
    return {Kind::kReadOn, at, at, Fault::kNone};
  if (!word)
    return IsAsciiDigit(text[at]) ? SegmentedFrame{Kind::kCut, at, text.size(), Fault::kNone}
                                  : SegmentedFrame{Kind::kDamage, at, npos, Fault::kNoRecordLength};
  if (!word->BeginsRecord())
    return {Kind::kDamage, at, npos, Fault::kNoSegmentStart};
  const Gathering gathering = GatherSegments(text, at, record);
  // Data that shows no leader began no record, whatever ended its segments.
  if (const Fault fault = FaultShownBy(record); fault != Fault::kNone)
    return {Kind::kDamage, at, npos, fault};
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
    // The end of the file inside a record is a cut, unless a segment that begins a record stands
    // inside what would be its data. A record that filler before it pushed past the text at hand
    // is read again from its first octet; one whose last segment does not come within the whole
    // text at hand is damage.
    if (!reachesEnd && at > 0)
      return {Kind::kReadOn, at, at, Fault::kNone};
    if (!reachesEnd)
      return {Kind::kDamage, at, npos, Fault::kLongerThanText};
    if (NextSegmentStart(text, at + 1, text.size(), true) == npos)
      return {Kind::kCut, at, text.size(), Fault::kNone};
    return {Kind::kDamage, at, npos, Fault::kOutOfStep};
  case Gathering::Stop::kLastSegment:
    break;
  }
  const GatheredRecord gathered = JudgeGathered(text, record, gathering, Asked::kRecord);
  if (gathered.fault != Fault::kNone)
    return {Kind::kDamage, at, npos, gathered.fault};
  record.resize(gathered.length);
  return {Kind::kRecord, at, gathering.end, Fault::kNone};
}

bool IsSegmented(std::string_view head) {
  // A head that holds records of one layout from its first octet to its end needs no search.
  const std::size_t start = PastFiller(head, 0);
  if (RunFrom(head, start, kPlain).reachesHeadEnd)
    return false;
  if (RunFrom(head, start, kSegmented).reachesHeadEnd)
    return true;
  const Run plain = LongestRun(head, kPlain);
  const Run segmented = LongestRun(head, kSegmented);
  // No sound record of either layout: a file that begins with what may be the first segment of a
  // record is read as segmented.
  if (plain.records == 0 && segmented.records == 0)
    return MayBeginRecordAt(head, start);
  if (plain.records != segmented.records)
    return segmented.records > plain.records;
  if (plain.reachesHeadEnd != segmented.reachesHeadEnd)
    return segmented.reachesHeadEnd;
  return segmented.first < plain.first;
}

} // namespace vellum::segment_framing
