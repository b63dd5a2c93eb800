#include "record/segment_framing.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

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

// Whether a record's first segment may start at the octet: codes 0 and 1 begin a record.
constexpr bool MayStartSegmentedRecord(char octet) { return octet == '0' || octet == '1'; }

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

// The length that the directory of a record whose leader states another, or that lacks only its
// record terminator, gives it: where its directory's data ends, on its last field's terminator and
// its record terminator, when that is where its segments' data ends, filler aside, and its
// entries are whole; npos otherwise. A record whose data ends on its last field's terminator one
// octet short of its stated length, every field on its own terminator, lacks only its record
// terminator: it is given without it, for the reader to add it.
std::size_t LengthItsDirectoryGives(std::string_view data) {
  if (!DirectoryEndsAtBase(ClassifyLeader(data, 0)))
    return npos;
  const record_framing::DirectoryShape shape = record_framing::ShapeOf(data);
  const std::size_t dataEnd = shape.describedEnd;
  if (!shape.entriesWhole || dataEnd <= shape.base || dataEnd > data.size() ||
      dataEnd >= kLongestRecord || data[dataEnd - 1] != kEndOfField)
    return npos;
  // Where the filler that ends the segments' data begins.
  const std::size_t filler = FillerStart(data, dataEnd, data.size());
  if (filler == dataEnd + 1 && data[dataEnd] == kEndOfRecord)
    return dataEnd + 1;
  if (filler != dataEnd || dataEnd + 1 != StatedLengthAt(data, 0))
    return npos;
  const record_framing::FieldsRead fields =
      record_framing::ReadFieldsFrom(data, shape.base - 1, shape.base);
  return fields.endingOnTerminators == fields.fields ? dataEnd : npos;
}

// Where in the text the octets that the last segment holds past the stated length begin.
std::size_t PastItsLength(const Gathering &gathering, std::size_t stated) {
  return gathering.lastDataAt + (stated - gathering.lastSegmentAt);
}

bool BeginsRecordInStep(std::string_view text, std::size_t at, bool reachesEnd);

// Whether what the last segment holds past the stated length leaves the record whole: no segment
// that begins a record there, its segments read in step (a record read past stray digits is not
// looked for inside another's segment), or, when evidence is asked, nothing but filler.
bool NothingPastItsLength(std::string_view text, std::string_view data, const Gathering &gathering,
                          std::size_t stated, Asked asked) {
  if (asked == Asked::kEvidence)
    return FillerStart(data, stated, data.size()) == stated;
  for (std::size_t at = PastItsLength(gathering, stated); at < gathering.end; ++at) {
    if (MayStartSegmentedRecord(text[at]) && MayBeginRecordAt(text, at) &&
        BeginsRecordInStep(text, at, false))
      return false;
  }
  return true;
}

// The octets of no record that the last segment holds past the stated length, filler aside, named
// as a plain file names octets between records: five digits begin no leader, anything else no
// record length. Nothing when there is only filler.
std::optional<StrayOctets> OctetsPastItsLength(std::string_view data, const Gathering &gathering,
                                               std::size_t stated) {
  const std::size_t first = PastFiller(data, stated);
  const std::size_t end = FillerStart(data, first, data.size());
  if (first == end)
    return std::nullopt;
  const std::size_t at = PastItsLength(gathering, stated) + (first - stated);
  const bool digits = record_framing::FiveDigitsAt(data.substr(0, end), first) != npos;
  return StrayOctets{at, at + (end - first) - 1,
                     digits ? Fault::kNoLeader : Fault::kNoRecordLength};
}

// Whether a record begins at text[at], where a segment may begin one (MayBeginRecordAt), its
// segments read in step: what follows a segment is taken for the record's next one.
bool BeginsRecordInStep(std::string_view text, std::size_t at, bool reachesEnd) {
  // A record of one segment is told without gathering it.
  if (const ControlWord word = *ControlWordAt(text, at); word.Code() == 0) {
    const std::string_view data = SegmentData(text, at, word);
    if (data.size() < word.DataLength())
      return !reachesEnd;
    const std::size_t dataAt = at + kControlWordLength;
    const Gathering one{Gathering::Stop::kLastSegment, dataAt + data.size(), 0, dataAt, 1, {}};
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
  case Gathering::Stop::kOutOfStep:
    break;
  }
  return false;
}

// Whether the segment whose control word `word` stands at text[at] may be the next of a record
// whose data still lacks `lacking` octets (npos: its stated length is not known yet): its control
// word is of digits, and it goes on with the record within that length, or ends it with the
// record terminator where the length ends (any last segment, when the segments before reached it).
// A length that does not count the control word itself is none a writer gives.
bool FitsTheRecord(std::string_view text, std::size_t at, const ControlWord &word,
                   std::size_t lacking) {
  const std::size_t dataAt = at + kControlWordLength;
  if (!word.allDigits || word.BeginsRecord() || word.length < kControlWordLength ||
      word.DataLength() > text.size() - dataAt)
    return false;
  if (lacking == npos)
    return true;
  if (!word.EndsRecord())
    return word.DataLength() <= lacking;
  return lacking == 0 ||
         (lacking <= word.DataLength() && text[dataAt + lacking - 1] == kEndOfRecord);
}

// Whether a control word may stand at text[at], past the octets from text[from] on: none, or up
// to kLongestStray stray digits (a count or a number a writer leaves at a block's front). Any
// other octet there is damage, which no segment is read past.
bool PastStrays(std::string_view text, std::size_t from, std::size_t at) {
  return at == from ||
         (at - from <= kLongestStray && at - 1 < text.size() && IsAsciiDigit(text[at - 1]));
}

// Whether a segment that may be the next of a record whose data still lacks `lacking` octets
// follows a segment whose data ends at text[at], past filler and stray octets, or the text ends
// before one could.
bool FittingSegmentFollows(std::string_view text, std::size_t at, std::size_t lacking) {
  const std::size_t from = PastFiller(text, at);
  for (at = from; PastStrays(text, from, at); ++at) {
    const std::optional<ControlWord> word = ControlWordAt(text, at);
    if (!word || FitsTheRecord(text, at, *word, lacking))
      return true;
  }
  return false;
}

// What the leader and directory of a record, as far as its data gathered so far shows them, ask
// of the octets that segments add to it: each entry's numbers digits, the directory's terminator
// at its base address, each field's terminator where its entry puts it. Segments read out of step
// seldom meet them.
class RecordShape {
public:
  // Whether the leader, once the data holds its length and base address, may begin a record read
  // past stray octets: a base address of data past a directory of whole entries, within the
  // length it states. Digits that a control word's search met by chance seldom make one.
  static bool MayLead(std::string_view data) {
    if (data.size() < record_text::kBaseAddressAt + record_text::kLengthDigits)
      return true;
    const std::size_t stated = StatedLengthAt(data, 0);
    const std::size_t base = BaseOf(data);
    constexpr std::size_t kEmptyDirectoryBase = record_text::kLeaderLength + 1;
    return stated != npos && base >= kEmptyDirectoryBase && base < stated &&
           (base - kEmptyDirectoryBase) % record_text::kDirectoryEntryLength == 0;
  }

  // Whether data[from, data.size()), just gathered, meets what the data before it asks.
  bool Meets(std::string_view data, std::size_t from) {
    if (!MayLead(data))
      return false;
    const std::size_t base = BaseOf(data);
    if (base <= record_text::kLeaderLength)
      return true;
    const std::size_t directoryEnd = base - 1;
    if (!EntriesMeet(data, from, base) ||
        (from <= directoryEnd && directoryEnd < data.size() && data[directoryEnd] != kEndOfField))
      return false;
    if (data.size() <= base)
      return true;
    TerminatorsOf(data, base);
    for (auto it = std::lower_bound(terminators_.begin(), terminators_.end(), from);
         it != terminators_.end() && *it < data.size(); ++it) {
      if (data[*it] != kEndOfField)
        return false;
    }
    return true;
  }

private:
  // Whether the directory entries that data[from, data.size()) adds octets to are of digits where
  // their numbers stand, as far as the data holds them, and each whole one gives a field within
  // the data that the stated length leaves past the base address.
  static bool EntriesMeet(std::string_view data, std::size_t from, std::size_t base) {
    constexpr std::size_t kLeader = record_text::kLeaderLength;
    constexpr std::size_t kEntry = record_text::kDirectoryEntryLength;
    const std::size_t fieldsLength = StatedLengthAt(data, 0) - base;
    const std::size_t end = std::min(data.size(), base - 1);
    for (std::size_t entry = from <= kLeader ? kLeader
                                             : kLeader + (from - kLeader) / kEntry * kEntry;
         entry < end; entry += kEntry) {
      for (std::size_t at = std::max(entry + 3, from); at < std::min(entry + kEntry, end); ++at) {
        if (!IsAsciiDigit(data[at]))
          return false;
      }
      if (entry + kEntry <= end) {
        const record_framing::EntryDigits numbers =
            record_framing::DigitsOfEntry(data.data() + entry);
        if (static_cast<std::size_t>(numbers.start + numbers.length) > fieldsLength)
          return false;
      }
    }
    return true;
  }

  // The base address, 0 while the data does not hold it.
  static std::size_t BaseOf(std::string_view data) {
    const std::size_t base = record_framing::FiveDigitsAt(data, record_text::kBaseAddressAt);
    return base == npos ? 0 : base;
  }

  // Where the fields' terminators stand, from the directory before `base`; worked out again when
  // the data is another's than it was worked out from (a search that went back before its end).
  void TerminatorsOf(std::string_view data, std::size_t base) {
    const std::string_view directory =
        data.substr(record_text::kLeaderLength, base - 1 - record_text::kLeaderLength);
    if (directory == directory_)
      return;
    directory_.assign(directory);
    terminators_.clear();
    record_framing::WalkDirectory(
        directory, [this, base](const record_framing::DirectoryEntry &entry) {
          if (entry.length > 1)
            terminators_.push_back(base + static_cast<std::size_t>(entry.start + entry.length) - 1);
        });
    std::sort(terminators_.begin(), terminators_.end());
  }

  std::string directory_;
  std::vector<std::size_t> terminators_;
};

// The search by which GatherPastStrays reads a record's segments past stray octets. From each
// segment on, the next is the first control word, past filler and up to kLongestStray stray
// octets, that may go on with the record (FitsTheRecord) with another such control word after it,
// and whose data meets the record's shape; or that ends it whole. Where the segments so read make
// no whole record, the search goes back and tries the next such control word in its place; a
// place it left with as much data gathered as it comes back with is not tried again.
class StraySearch {
public:
  explicit StraySearch(std::string_view text) : text_(text) {}

  // Gathers the record whose first segment stands at text[at] into `data`: kLastSegment when its
  // segments make a whole record, kTextEnds when the text cuts its first segment, kOutOfStep
  // otherwise.
  Gathering Gather(std::size_t at, std::string &data);

private:
  // A place between two of the record's segments where the next is looked for.
  struct Boundary {
    std::size_t from = 0;   // where the octets after the segment before begin, past filler
    std::size_t held = 0;   // the octets of data that the segments before it hold
    std::size_t tryAt = 0;  // the next place to try for the next segment's control word
    std::size_t wordAt = 0; // the control word taken as the next segment
  };
  enum class Found { kRecord, kDescended, kNothing };

  Found TryNextSegment(Boundary &boundary, std::string &data, Gathering &gathering);
  bool GoesOnAt(std::size_t at, const ControlWord &word, std::string &data);
  bool EndsRecordWhole(std::size_t wordAt, const ControlWord &word, std::string &data,
                       Gathering &gathering) const;
  void Collect(std::size_t lastWordAt, std::string &data, Gathering &gathering) const;

  // A place and the data held there, as one number: the data of a record and of one more segment
  // takes fewer than 17 bits.
  static std::uint64_t Key(std::size_t from, std::size_t held) {
    static_assert(kLongestRecord + 9999 < (std::size_t{1} << 17));
    return (static_cast<std::uint64_t>(from) << 17) | held;
  }

  // Bounds the search on crafted text: the segments it takes and those it tries in vain. A record
  // cut into segments of 25 octets takes 4,000.
  static constexpr std::size_t kMostSegmentsTried = 4096;

  std::string_view text_;
  std::size_t firstAt_ = 0;
  std::vector<Boundary> path_;
  RecordShape shape_;
  std::unordered_set<std::uint64_t> fruitless_; // places from which no segments made the record
};

Gathering StraySearch::Gather(std::size_t at, std::string &data) {
  data.clear();
  Gathering gathering;
  firstAt_ = at;
  const std::optional<ControlWord> first = ControlWordAt(text_, at);
  const std::string_view firstData = first ? SegmentData(text_, at, *first) : std::string_view();
  gathering.stop = Gathering::Stop::kTextEnds;
  if (!first || firstData.size() < first->DataLength())
    return gathering;
  gathering.stop = Gathering::Stop::kOutOfStep;
  if (!RecordShape::MayLead(firstData))
    return gathering;
  data.assign(firstData);
  const std::size_t firstEnd = at + kControlWordLength + firstData.size();
  const std::size_t after = PastFiller(text_, firstEnd);
  if (first->EndsRecord()) {
    gathering.stop = Gathering::Stop::kLastSegment;
    gathering.end = firstEnd;
    return gathering;
  }
  path_.push_back({after, data.size(), after, 0});
  for (std::size_t tried = 1; !path_.empty() && tried <= kMostSegmentsTried;) {
    switch (TryNextSegment(path_.back(), data, gathering)) {
    case Found::kRecord:
      return gathering;
    case Found::kDescended:
      ++tried;
      break;
    case Found::kNothing:
      fruitless_.insert(Key(path_.back().from, path_.back().held));
      path_.pop_back();
      if (!path_.empty())
        data.resize(path_.back().held);
      break;
    }
  }
  data.clear();
  gathering = {};
  gathering.stop = Gathering::Stop::kOutOfStep;
  return gathering;
}

// Tries the places after `boundary` in turn: descends into the first segment that may go on with
// the record, or returns the record that a last segment ends whole.
StraySearch::Found StraySearch::TryNextSegment(Boundary &boundary, std::string &data,
                                               Gathering &gathering) {
  for (; PastStrays(text_, boundary.from, boundary.tryAt); ++boundary.tryAt) {
    const std::size_t at = boundary.tryAt;
    const std::optional<ControlWord> word = ControlWordAt(text_, at);
    if (!word)
      return Found::kNothing; // the text ends
    const std::size_t stated = StatedLengthAt(data, 0);
    if (stated != npos && stated < boundary.held)
      return Found::kNothing;
    if (!FitsTheRecord(text_, at, *word, stated == npos ? npos : stated - boundary.held))
      continue;
    if (word->EndsRecord()) {
      if (EndsRecordWhole(at, *word, data, gathering))
        return Found::kRecord;
      continue;
    }
    const std::size_t end = PastFiller(text_, at + kControlWordLength + word->DataLength());
    if (fruitless_.count(Key(end, boundary.held + word->DataLength())) > 0 ||
        !GoesOnAt(at, *word, data))
      continue;
    boundary.wordAt = at;
    ++boundary.tryAt;
    path_.push_back({end, data.size(), end, 0});
    return Found::kDescended;
  }
  return Found::kNothing;
}

// Whether the segment whose control word `word` stands at text[at], which fits the record, goes
// on with it: a segment that fits follows it, and its data, taken into `data`, meets the record's
// shape. `data` is left as it was when it does not.
bool StraySearch::GoesOnAt(std::size_t at, const ControlWord &word, std::string &data) {
  const std::size_t held = data.size();
  data.append(SegmentData(text_, at, word));
  const std::size_t stated = StatedLengthAt(data, 0);
  if ((stated == npos || data.size() <= stated) &&
      FittingSegmentFollows(text_, at + kControlWordLength + word.DataLength(),
                            stated == npos ? npos : stated - data.size()) &&
      shape_.Meets(data, held))
    return true;
  data.resize(held);
  return false;
}

// Whether the last segment whose control word `word` stands at text[wordAt] ends the record whole
// after the segments of the path: its data gathered holds a record whose directory entries are
// whole, every field of which ends on its terminator, and which holds no record terminator but its
// own. Leaves the record in `data` and `gathering` when it does.
bool StraySearch::EndsRecordWhole(std::size_t wordAt, const ControlWord &word, std::string &data,
                                  Gathering &gathering) const {
  const std::size_t held = data.size();
  Collect(wordAt, data, gathering);
  gathering.stop = Gathering::Stop::kLastSegment;
  gathering.end = wordAt + kControlWordLength + word.DataLength();
  const GatheredRecord judged = JudgeGathered(text_, data, gathering, Asked::kRecord);
  if (judged.fault == Fault::kNone) {
    const auto base = static_cast<std::size_t>(record_framing::BaseAddressAt(data, 0));
    const record_framing::FieldsRead fields = record_framing::ReadFieldsFrom(
        std::string_view(data).substr(0, judged.length), base - 1, base);
    if (fields.endingOnTerminators == fields.fields && record_framing::EntriesWhole(data, 0) &&
        data.find(kEndOfRecord) == judged.length - 1)
      return true;
  }
  data.resize(held);
  return false;
}

// The gathering of the record's first segment, of each segment taken on the path and of the last
// one at text[lastWordAt], with the stray octets before each; their data joins `data`, which holds
// that of the others.
void StraySearch::Collect(std::size_t lastWordAt, std::string &data, Gathering &gathering) const {
  gathering = {};
  gathering.segments = path_.size() + 1;
  for (const Boundary &boundary : path_) {
    const std::size_t wordAt = &boundary == &path_.back() ? lastWordAt : boundary.wordAt;
    if (wordAt > boundary.from)
      gathering.strays.push_back(
          {boundary.from, FillerStart(text_, boundary.from, wordAt) - 1, Fault::kBetweenSegments});
  }
  const ControlWord last = *ControlWordAt(text_, lastWordAt);
  gathering.lastSegmentAt = data.size();
  gathering.lastDataAt = lastWordAt + kControlWordLength;
  data.append(SegmentData(text_, lastWordAt, last));
}

// The record, gathered past stray octets, whose first segment stands at text[at], where a segment
// may begin one: its gathering and, in `judged`, its judgement, when it holds a record as `asked`;
// nothing otherwise.
std::optional<Gathering> RecordPastStrays(std::string_view text, std::size_t at, std::string &data,
                                          Asked asked, GatheredRecord &judged) {
  Gathering gathering = GatherPastStrays(text, at, data);
  if (gathering.stop != Gathering::Stop::kLastSegment)
    return std::nullopt;
  judged = JudgeGathered(text, data, gathering, asked);
  if (judged.fault != Fault::kNone)
    return std::nullopt;
  return gathering;
}

// The record frame of a record whose gathered data holds a record as `judged`, cut to its length,
// with its stray octets in the order of the text.
SegmentedFrame FramedRecord(std::size_t at, const Gathering &gathering,
                            const GatheredRecord &judged, std::string &record) {
  record.resize(judged.length);
  SegmentedFrame frame{SegmentedFrame::Kind::kRecord, at, gathering.end, Fault::kNone,
                       gathering.strays};
  if (judged.pastItsLength)
    frame.strays.push_back(*judged.pastItsLength);
  return frame;
}

// The damage that the segments gathered in step from text[at], which hold no record, show: where
// it ends, and why.
SegmentedFrame DamageInStep(std::string_view text, std::size_t at, bool reachesEnd,
                            const Gathering &gathering, std::string_view data) {
  using Kind = SegmentedFrame::Kind;
  // Data that shows no leader began no record, whatever ended its segments.
  if (const Fault fault = FaultShownBy(data); fault != Fault::kNone)
    return {Kind::kDamage, at, npos, fault};
  switch (gathering.stop) {
  case Gathering::Stop::kRecordBegins:
    // The open record ends where the next begins: its octets, and none of the next, are damage.
    // Given up as a record's start, its first control word hides no record behind it: the damage
    // ends at the first segment after it that begins one, up to the control word that stopped it,
    // or, when none does up to there, at the next one after.
    return {Kind::kDamage, at, NextSegmentStart(text, at + 1, gathering.end + 1, reachesEnd),
            Fault::kNoLastSegment};
  case Gathering::Stop::kPastItsLength:
  case Gathering::Stop::kOutOfStep:
    return {Kind::kDamage, at, npos, Fault::kOtherLength};
  case Gathering::Stop::kTextEnds:
    // The end of the file inside a record is a cut, unless a segment that begins a record stands
    // inside what would be its data; one whose last segment does not come within the whole text
    // at hand is damage.
    if (!reachesEnd)
      return {Kind::kDamage, at, npos, Fault::kLongerThanText};
    if (NextSegmentStart(text, at + 1, text.size(), true) == npos)
      return {Kind::kCut, at, text.size(), Fault::kNone};
    return {Kind::kDamage, at, npos, Fault::kOutOfStep};
  case Gathering::Stop::kLastSegment:
    break;
  }
  return {Kind::kDamage, at, npos, JudgeGathered(text, data, gathering, Asked::kRecord).fault};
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
  // Whether stray octets may stand between two records of a run (PastStrays).
  bool straysBetween;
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

// A record gathered from segments, in step or past stray octets, that holds exactly its stated
// length, filler aside.
std::size_t SegmentedRecordEnd(std::string_view head, std::size_t at) {
  if (!MayBeginRecordAt(head, at))
    return npos;
  std::string data;
  const Gathering gathering = GatherSegments(head, at, data);
  if (gathering.stop == Gathering::Stop::kLastSegment &&
      JudgeGathered(head, data, gathering, Asked::kEvidence).fault == Fault::kNone)
    return gathering.end;
  GatheredRecord judged;
  const std::optional<Gathering> past = RecordPastStrays(head, at, data, Asked::kEvidence, judged);
  return past ? past->end : npos;
}

bool SegmentedRecordCut(std::string_view head, std::size_t at) {
  std::string data;
  return IsAsciiDigit(head[at]) &&
         GatherSegments(head, at, data).stop == Gathering::Stop::kTextEnds;
}

constexpr Layout kPlain{IsAsciiDigit, PlainRecordEnd, PlainRecordCut, false};
// A writer of blocks may leave a few stray octets at a block's front, between two records as
// between two segments of one.
constexpr Layout kSegmented{MayStartSegmentedRecord, SegmentedRecordEnd, SegmentedRecordCut, true};

// Where the next record of a run ends, when it begins at head[at] or past up to the layout's
// stray octets; `at` is left where it begins. npos when none begins there.
std::size_t NextRecordEnd(std::string_view head, std::size_t &at, const Layout &layout) {
  const std::size_t from = at;
  for (; at < head.size() && (at == from || (layout.straysBetween && PastStrays(head, from, at)));
       ++at) {
    if (const std::size_t end = layout.soundEnd(head, at); end != npos)
      return end;
  }
  at = from;
  return npos;
}

// The sound records of a layout, one after another from head[at].
Run RunFrom(std::string_view head, std::size_t at, const Layout &layout) {
  Run run{at, at};
  for (std::size_t end = layout.soundEnd(head, at); end != npos;
       end = NextRecordEnd(head, at, layout)) {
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
    const std::size_t dataLength = word->DataLength();
    gathering.lastSegmentAt = data.size();
    gathering.lastDataAt = dataAt;
    // What the text holds of a segment it cuts tells whether a record began.
    data.append(text.substr(dataAt, dataLength));
    if (dataLength > text.size() - dataAt)
      return stopped(Stop::kTextEnds, text.size());
    at = dataAt + dataLength;
    // The codes end a record, empty or not, whatever its segments hold before.
    if (word->EndsRecord())
      return stopped(Stop::kLastSegment, at);
    if (bound.PassedBy(data))
      return stopped(Stop::kPastItsLength, at);
  }
}

Gathering GatherPastStrays(std::string_view text, std::size_t at, std::string &data) {
  return StraySearch(text).Gather(at, data);
}

GatheredRecord JudgeGathered(std::string_view text, std::string_view data,
                             const Gathering &gathering, Asked asked) {
  const std::size_t stated = StatedLengthAt(data, 0);
  if (stated == npos)
    return {Fault::kSegmentsWithoutLength, 0, std::nullopt};
  const LeaderAt leader = ClassifyLeader(data, 0);
  if (leader == LeaderAt::kNot || leader == LeaderAt::kCut)
    return {Fault::kNoLeader, 0, std::nullopt};
  // The stated length ends on a record terminator in the last segment: no segment that goes on
  // with the record passed it.
  if (leader == LeaderAt::kEndsAtItsLength && stated >= gathering.lastSegmentAt &&
      NothingPastItsLength(text, data, gathering, stated, asked))
    return {Fault::kNone, stated, OctetsPastItsLength(data, gathering, stated)};
  if (asked == Asked::kRecord) {
    if (const std::size_t length = LengthItsDirectoryGives(data); length != npos)
      return {Fault::kNone, length, std::nullopt};
  }
  return {Fault::kOtherLength, 0, std::nullopt};
}

bool SegmentBeginsRecordAt(std::string_view text, std::size_t at, bool reachesEnd) {
  if (!MayBeginRecordAt(text, at))
    return false;
  if (BeginsRecordInStep(text, at, reachesEnd))
    return true;
  std::string data;
  GatheredRecord judged;
  return RecordPastStrays(text, at, data, Asked::kRecord, judged).has_value();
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
  // A record that filler before it pushed past the text at hand is read again from its first
  // octet.
  if (gathering.stop == Gathering::Stop::kTextEnds && !reachesEnd && at > 0)
    return {Kind::kReadOn, at, at, Fault::kNone};
  GatheredRecord inStep;
  if (gathering.stop == Gathering::Stop::kLastSegment && FaultShownBy(record) == Fault::kNone)
    inStep = JudgeGathered(text, record, gathering, Asked::kRecord);
  else
    inStep.fault = Fault::kOtherLength;
  // A record whose segments in step hold it as its leader states it is read so.
  if (inStep.fault == Fault::kNone && inStep.length == StatedLengthAt(record, 0))
    return FramedRecord(at, gathering, inStep, record);
  // Segments that make no record in step, or one to be mended, may make a whole one past stray
  // octets between them: a stray control word that ends a record early is no missing terminator.
  if (MayBeginRecordAt(text, at)) {
    std::string data;
    GatheredRecord judged;
    if (const std::optional<Gathering> past =
            RecordPastStrays(text, at, data, Asked::kRecord, judged)) {
      record = std::move(data);
      return FramedRecord(at, *past, judged, record);
    }
  }
  if (inStep.fault == Fault::kNone)
    return FramedRecord(at, gathering, inStep, record);
  return DamageInStep(text, at, reachesEnd, gathering, record);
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
