#include "record/segment_framing.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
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
[[gnu::always_inline]] inline Fault FaultShownBy(std::string_view front) {
  // Every place a search tries asks this: five digits are told in one word.
  if (front.size() >= record_text::kLengthDigits
          ? StatedLengthAt(front, 0) == npos
          : !std::all_of(front.begin(), front.end(), IsAsciiDigit))
    return Fault::kSegmentsWithoutLength;
  return ClassifyLeader(front, 0) == LeaderAt::kNot ? Fault::kNoLeader : Fault::kNone;
}

// Whether a record's first segment may start at the octet: codes 0 and 1 begin a record.
constexpr bool MayStartSegmentedRecord(char octet) { return octet == '0' || octet == '1'; }

// The first place in text[at, to) where a record's first segment may start
// (MayStartSegmentedRecord), told eight octets at a time; `to` when none may.
std::size_t NextMayStart(std::string_view text, std::size_t at, std::size_t to) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  for (; to - at >= sizeof(std::uint64_t); at += sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
      word = __builtin_bswap64(word);
    // An octet of "0" or "1" becomes a zero octet; the lowest zero octet is flagged exactly.
    const std::uint64_t codes = (word ^ (kOnes * '0')) & (kOnes * 0xFE);
    if (const std::uint64_t zero = (codes - kOnes) & ~codes & (kOnes * 0x80); zero != 0)
      return at + static_cast<std::size_t>(std::countr_zero(zero)) / 8;
  }
  for (; at < to; ++at) {
    if (MayStartSegmentedRecord(text[at]))
      return at;
  }
  return to;
}

// The octets MayStartMask reads: 64 places and the sixteen octets after the last.
constexpr std::size_t kMaskedOctets = 80;

// One bit for each of the eight octets of `word` (the first in the lowest), set where `flags` has
// the octet's high bit set.
constexpr std::uint64_t BitsOfOctets(std::uint64_t flags) {
  // Each flag, brought down to the lowest bit of its octet, is carried by the multiplication to
  // its own bit of the highest octet, and nowhere else in it.
  return (((flags >> 7) & 0x0101010101010101) * 0x0102040810204080) >> 56;
}

// Sixteen octets told side by side: a comparison gives each lane all ones where it holds, so that
// the tests of a place and of the nine octets after it are told for sixteen places at once.
using Octets16 = unsigned char __attribute__((vector_size(16)));

inline Octets16 Load16(const char *octets) {
  Octets16 lanes;
  std::memcpy(&lanes, octets, sizeof lanes);
  return lanes;
}

inline Octets16 Digits16(const char *octets) {
  return reinterpret_cast<Octets16>(static_cast<Octets16>(Load16(octets) - '0') < 10);
}

// Bit i set where text[at + i], for the 64 places from `octets` on, may begin a record's first
// segment (MayStartSegmentedRecord), the four octets after it are digits, and its data, when it
// holds five octets or more, begins with five digits of a record length: every place where
// MayBeginRecordAt may hold, and few others. Reads kMaskedOctets octets.
inline std::uint64_t MayStartMask(const char *octets) {
  std::uint64_t places = 0;
  for (std::size_t block = 0; block < 64; block += 16) {
    const char *const at = octets + block;
    const Octets16 codes =
        reinterpret_cast<Octets16>((Load16(at) & static_cast<unsigned char>(0xFE)) == '0');
    const Octets16 noughts = reinterpret_cast<Octets16>(Load16(at + 1) == '0') &
                             reinterpret_cast<Octets16>(Load16(at + 2) == '0') &
                             reinterpret_cast<Octets16>(Load16(at + 3) == '0');
    // A segment length of 10 or more (its first three digits not all "0") holds data of five
    // octets or more, whose first five must be digits.
    const Octets16 dataDigits = Digits16(at + 5) & Digits16(at + 6) & Digits16(at + 7) &
                                Digits16(at + 8) & Digits16(at + 9);
    const Octets16 lanes = codes & Digits16(at + 1) & Digits16(at + 2) & Digits16(at + 3) &
                           Digits16(at + 4) & (dataDigits | noughts);
    std::uint64_t halves[2];
    std::memcpy(halves, &lanes, sizeof halves);
    if constexpr (std::endian::native == std::endian::big) {
      halves[0] = __builtin_bswap64(halves[0]);
      halves[1] = __builtin_bswap64(halves[1]);
    }
    places |= (BitsOfOctets(halves[0]) | BitsOfOctets(halves[1]) << 8) << block;
  }
  return places;
}

// The value of the four digits at `octets`, told in one word; -1 when one is not a digit.
int FourDigits(const char *octets) {
  std::uint32_t word = 0; // the first digit in the lowest octet
  std::memcpy(&word, octets, sizeof word);
  if constexpr (std::endian::native == std::endian::big)
    word = __builtin_bswap32(word);
  constexpr std::uint32_t kHigh = 0xF0F0F0F0;
  constexpr std::uint32_t kZeros = 0x30303030;
  if ((word & kHigh) != kZeros || ((word + 0x06060606) & kHigh) != kZeros)
    return -1;
  word = ((word & 0x0F0F0F0F) * ((10u << 8) + 1)) >> 8;
  word = ((word & 0x00FF00FF) * ((100u << 16) + 1)) >> 16;
  return static_cast<int>(word & 0xFFFF);
}

// The control word whose five octets the text holds at text[at], told inline and returned in
// registers: every place a search tries asks it.
[[gnu::always_inline]] inline ControlWord WholeControlWordAt(std::string_view text,
                                                             std::size_t at) {
  ControlWord word;
  word.code = text[at];
  const int length = FourDigits(text.data() + at + 1);
  word.lengthDigits = length >= 0;
  word.length = word.lengthDigits ? static_cast<std::size_t>(length) : 0;
  word.allDigits = word.lengthDigits && IsAsciiDigit(word.code);
  return word;
}

// The guard of every search for the first segment of a record: a control word of digits whose
// code begins a record, and whose segment's data shows nothing against a leader (the data of the
// segments after it may complete one).
[[gnu::always_inline]] inline bool MayBeginRecordAt(std::string_view text, std::size_t at) {
  // Every place a search tries asks this: the control word is read straight.
  if (at > text.size() || text.size() - at < kControlWordLength ||
      !MayStartSegmentedRecord(text[at]))
    return false;
  const int digits = FourDigits(text.data() + at + 1);
  if (digits < 0)
    return false;
  const auto length = static_cast<std::size_t>(digits);
  const std::size_t dataAt = at + kControlWordLength;
  const std::size_t dataLength = length > kControlWordLength ? length - kControlWordLength : 0;
  return FaultShownBy(text.substr(dataAt, std::min(dataLength, text.size() - dataAt))) ==
         Fault::kNone;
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
      const std::size_t end = DescribedEnd(data);
      if (end == kNoLeader)
        return true;
      if (end == npos)
        return false;
      describedEnd_ = end;
    }
    return data.size() > describedEnd_ + 1;
  }

  // The most data the segments before the last may gather without passing it, once the data's
  // front tells it (the stated length, the leader and the directory: whatever follows them passes
  // it or not by its length alone); npos while it does not yet.
  static std::size_t Limit(std::string_view data) {
    const std::size_t stated = StatedLengthAt(data, 0);
    if (stated == npos)
      return data.size() >= record_text::kLengthDigits ? record_text::kLengthDigits - 1 : npos;
    const std::size_t end = DescribedEnd(data);
    if (end == kNoLeader)
      return stated;
    return end == npos ? npos : std::max(stated, std::min(kLongestRecord, end + 1));
  }

private:
  // Where the directory of the data's leader says its data ends; kNoLeader when the data begins
  // with none, npos while the data ends inside its leader or directory.
  static constexpr std::size_t kNoLeader = 0;
  static std::size_t DescribedEnd(std::string_view data) {
    switch (ClassifyLeader(data, 0)) {
    case LeaderAt::kNot:
      return kNoLeader;
    case LeaderAt::kCut:
      return npos;
    case LeaderAt::kDirectoryEndsAtBase:
    case LeaderAt::kEndsAtItsLength:
      break;
    }
    return record_framing::ShapeOf(data).describedEnd;
  }

  std::size_t describedEnd_ = npos; // where its directory's data ends, once its directory is whole
};

// The length that the directory of a record whose leader states another, or that lacks only its
// record terminator, gives it: where its directory's data ends, on its last field's terminator and
// its record terminator, when that is where its segments' data ends, filler aside, and its
// entries are whole; npos otherwise. A record whose data ends on its last field's terminator one
// octet short of its stated length, every field on its own terminator, lacks only its record
// terminator: it is given without it, for the reader to add it.
std::size_t LengthItsDirectoryGives(std::string_view data, LeaderAt leader) {
  // A directory of no entries gives none.
  if (!DirectoryEndsAtBase(leader) || record_framing::BaseAddressAt(data, 0) <=
                                          static_cast<std::int64_t>(record_text::kLeaderLength + 1))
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

bool BeginsRecordInStep(std::string_view text, std::size_t at, bool reachesEnd,
                        SegmentChains &chains, Asked asked = Asked::kRecord);
bool StrayDigitsAt(std::string_view text, std::size_t at, std::size_t stray);

// Whether a block of the habit begins at text[at]: its strays, then a segment that the block
// holds, after which the text ends, filler runs to the next block's front, or a control word of
// digits stands. Digits before the strays of a block that begins an octet later, read with them
// as strays and a control word, make a segment that runs past the block, or that ends among octets
// of none of these.
// `readsFiller` false: filler right after the segment is taken as filling out the block, unread.
bool BlockBeginsAt(std::string_view text, std::size_t at, const BlockHabit &habit,
                   bool readsFiller = true) {
  if (!StrayDigitsAt(text, at, habit.stray))
    return false;
  const ControlWord word = WholeControlWordAt(text, at + habit.stray);
  if (word.length < kControlWordLength || word.length > habit.block - habit.stray)
    return false;
  const std::size_t end = at + habit.stray + word.length;
  if (end >= text.size() || (!readsFiller && record_framing::IsFiller(text[end])))
    return true;
  const std::size_t past = PastFiller(text, end);
  if (past != end)
    return past == text.size() || past == at + habit.block;
  const std::optional<ControlWord> after = ControlWordAt(text, end);
  return !after || after->allDigits;
}

// JudgeGathered; the stray octets past the stated length are named only with `namesStrays`, for
// a frame: whether a record begins asks only the fault.
GatheredRecord Judge(std::string_view text, std::string_view data, const Gathering &gathering,
                     Asked asked, bool namesStrays);

// Whether the segments of a record break off after one whose data is text[dataAt, from), filler
// up to text[to] after it, and how; nothing where the record may go on there (SegmentsBreakOff).
// - Filler may stand there where it fills out a block of the file's habit, or where no segment
//   goes on with the record after it (the text's end, a segment that begins a record, octets of no
//   control word), whose stop is told by what follows it. Anywhere else it may be a segment's own
//   last octet, pushed out of it by an octet put in before it: the record would be read with that
//   octet in its place (kFillerBetween).
// - Where none stands, the segment ends on a block's front and the next goes on there with none of
//   the habit's stray digits before it, the segment may have taken them in: an octet taken out of
//   it moved its end onto them, and the record would be read with them in its last octets
//   (kStraysTakenIn). That is so where its last octets are as many digits and the blocks after
//   them are counted from them: a block begins one block on from them, or the file ends there (a
//   writer of blocks fills out its last one). A sound file, read with the habit of its own blocks
//   (not a fraction of them: FindBlockHabit), shows strays at every front a segment goes on at.
//   Blocks a search past damage counts anew from where it finds a record tell too little to name a
//   segment that ends past one of their fronts: digits read as strays and control words make such a
//   count. `unsure`, where given, is set when the answer looked for the next front past the text's
//   end.
std::optional<Gathering::Stop> SegmentsBreakOffHere(std::string_view text, std::size_t dataAt,
                                                    std::size_t from, std::size_t to,
                                                    const BlockHabit &habit, bool endsFile,
                                                    bool *unsure) {
  if (to == from) {
    if (habit.stray == 0 || habit.block == 0 || from - dataAt < habit.stray)
      return std::nullopt;
    const std::size_t taken = from - habit.stray;
    if (from % habit.block != habit.front % habit.block || habit.StrayAt(text, from) != 0)
      return std::nullopt;
    const std::string_view last = text.substr(taken, habit.stray);
    const std::optional<ControlWord> word = ControlWordAt(text, from);
    if (!std::all_of(last.begin(), last.end(), IsAsciiDigit) || !word || !word->lengthDigits ||
        word->BeginsRecord())
      return std::nullopt;
    const std::size_t next = taken + habit.block;
    if (unsure != nullptr && !endsFile && text.size() < next + habit.block + kControlWordLength)
      *unsure = true;
    if (BlockBeginsAt(text, next, habit) || (endsFile && text.size() == next))
      return Gathering::Stop::kStraysTakenIn;
    return std::nullopt;
  }
  // A writer that leaves strays leaves them at the front that filler fills a block out up to.
  const std::size_t stray = habit.StrayAt(text, to);
  if (habit.FillsOutBlock(from, to) && (habit.stray == 0 || stray != 0))
    return std::nullopt;
  const std::optional<ControlWord> word = ControlWordAt(text, to + stray);
  if (!word || !word->lengthDigits || word->BeginsRecord())
    return std::nullopt;
  return Gathering::Stop::kFillerBetween;
}

// SegmentsBreakOffHere: nearly every segment is followed by none, in a file with no strays, which
// is told inline.
inline std::optional<Gathering::Stop> SegmentsBreakOff(std::string_view text, std::size_t dataAt,
                                                       std::size_t from, std::size_t to,
                                                       const BlockHabit &habit, bool endsFile,
                                                       bool *unsure = nullptr) {
  if (to == from && habit.stray == 0)
    return std::nullopt;
  return SegmentsBreakOffHere(text, dataAt, from, to, habit, endsFile, unsure);
}

// Whether a record of one segment, whose control word of code 0 stands at text[at], begins there:
// it is told without gathering it.
bool OneSegmentBeginsRecord(std::string_view text, std::size_t at, const ControlWord &word,
                            bool reachesEnd, Asked asked) {
  const std::string_view data = SegmentData(text, at, word);
  if (data.size() < word.DataLength())
    return !reachesEnd;
  const std::size_t dataAt = at + kControlWordLength;
  const Gathering one{Gathering::Stop::kLastSegment, dataAt + data.size(), 0, dataAt, 1, {}};
  return Judge(text, data, one, asked, false).fault == Fault::kNone;
}

// Whether no record begins in what the last segment holds past the stated length (octets of no
// record may stand there): no segment that begins one, its segments read in step (a record read
// past stray digits is not looked for inside another's segment), each judged without a search of
// its own past its length; or, when evidence is asked, nothing but filler there.
bool NoRecordBeginsPastItsLength(std::string_view text, std::string_view data,
                                 const Gathering &gathering, std::size_t stated, Asked asked) {
  if (asked == Asked::kEvidence)
    return FillerStart(data, stated, data.size()) == stated;
  if (asked == Asked::kRecordAlone)
    return true;
  // A control word that the last segment does not hold whole begins a record there only where
  // the text shows the record: one whose segments run past the text begins none. Chains are
  // told only where a place's segments go on.
  std::unique_ptr<SegmentChains> chains;
  for (std::size_t at = PastItsLength(gathering, stated); at < gathering.end; ++at) {
    at = NextMayStart(text, at, gathering.end);
    if (at == gathering.end || !MayBeginRecordAt(text, at))
      continue;
    const bool cut = at + kControlWordLength > gathering.end;
    if (const ControlWord word = WholeControlWordAt(text, at); word.Code() == 0) {
      if (OneSegmentBeginsRecord(text, at, word, cut, Asked::kRecordAlone))
        return false;
      continue;
    }
    if (!chains)
      chains = std::make_unique<SegmentChains>(text);
    if (BeginsRecordInStep(text, at, cut, *chains, Asked::kRecordAlone))
      return false;
  }
  return true;
}

// The octets of no record that the last segment holds past the stated length, filler aside, named
// for what stands there: octets that begin no record length; five digits whose segment ends inside
// what would be their leader or directory (an empty control word, say); five digits that begin no
// leader. Nothing when there is only filler.
std::optional<StrayOctets> OctetsPastItsLength(std::string_view data, const Gathering &gathering,
                                               std::size_t stated) {
  const std::size_t first = PastFiller(data, stated);
  const std::size_t end = FillerStart(data, first, data.size());
  if (first == end)
    return std::nullopt;
  const std::size_t at = PastItsLength(gathering, stated) + (first - stated);
  const std::string_view octets = data.substr(0, end);
  Fault fault = Fault::kNoRecordLength;
  if (record_framing::FiveDigitsAt(octets, first) != npos)
    fault = ClassifyLeader(octets, first) == LeaderAt::kCut ? Fault::kLeaderCut : Fault::kNoLeader;
  return StrayOctets{at, at + (end - first) - 1, fault};
}

// Whether a record begins at text[at], where a segment may begin one (MayBeginRecordAt), its
// segments read in step: what follows a segment is taken for the record's next one. The gathered
// data is judged as `asked`.
bool BeginsRecordInStep(std::string_view text, std::size_t at, bool reachesEnd,
                        SegmentChains &chains, Asked asked) {
  // A record of one segment is told without gathering it.
  const ControlWord word = WholeControlWordAt(text, at);
  if (word.Code() == 0)
    return OneSegmentBeginsRecord(text, at, word, reachesEnd, asked);
  // So is one whose first segment, which the text holds whole, holds its leader and directory,
  // which bound it (RecordBound), up to where the segments that go on with it stop, as gathering
  // tells them: only a last segment read within the bound needs the record's data. Where the front
  // tells no bound yet (a base address past the first segment), segments that stop on neither a
  // last segment nor the text's end, whose data passes the longest record, or that the end of the
  // file cuts, stop the gathering on its way as surely: only the others are gathered.
  if (const std::string_view first = SegmentData(text, at, word);
      first.size() == word.DataLength()) {
    const std::size_t limit = RecordBound::Limit(first);
    if (limit != npos && first.size() > limit)
      return false;
    const std::size_t dataAt = at + kControlWordLength;
    const std::size_t end = dataAt + first.size();
    const std::size_t past = chains.PastFiller(end);
    if (SegmentsBreakOff(text, dataAt, end, past, chains.Habit(), chains.EndsFile()))
      return false;
    const SegmentChains::Tail tail = chains.From(past);
    if (first.size() + tail.checked > std::min(limit, kLongestRecord) ||
        (tail.stop != Gathering::Stop::kLastSegment && tail.stop != Gathering::Stop::kTextEnds))
      return false;
    // Segments the text's end cuts begin a record only where more of the file may follow and the
    // data's front shows no fault; where no bound is told yet, the gathered front tells that.
    if (tail.stop == Gathering::Stop::kTextEnds && (reachesEnd || limit != npos))
      return !reachesEnd && FaultShownBy(first) == Fault::kNone;
  }
  std::string &data = chains.Scratch();
  const Gathering gathering = GatherSegments(text, at, data, &chains);
  // Only a last segment read or the text's end leaves the data's front to tell: any other stop
  // begins no record, whatever it holds.
  switch (gathering.stop) {
  case Gathering::Stop::kLastSegment:
    return FaultShownBy(data) == Fault::kNone &&
           Judge(text, data, gathering, asked, false).fault == Fault::kNone;
  case Gathering::Stop::kTextEnds:
    // What follows is beyond what can be told here.
    return !reachesEnd && FaultShownBy(data) == Fault::kNone;
  case Gathering::Stop::kRecordBegins:
  case Gathering::Stop::kPastItsLength:
  case Gathering::Stop::kNoControlWord:
  case Gathering::Stop::kFillerBetween:
  case Gathering::Stop::kStraysTakenIn:
    break;
  }
  return false;
}

// Whether a control word may stand at text[at], past the octets from text[from] on: none, or up
// to kLongestStray stray digits (a count or a number a writer leaves at a block's front). Any
// other octet there is damage, which no segment is read past.
bool PastStrays(std::string_view text, std::size_t from, std::size_t at) {
  return at == from ||
         (at - from <= kLongestStray && at - 1 < text.size() && IsAsciiDigit(text[at - 1]));
}

// The record frame of a record whose gathered data holds a record as `judged`, cut to its length,
// with its stray octets in the order of the text.
SegmentedFrame FramedRecord(std::size_t at, const Gathering &gathering,
                            const GatheredRecord &judged, std::string &record) {
  record.resize(judged.length);
  SegmentedFrame frame{SegmentedFrame::Kind::kRecord, at, gathering.end, Fault::kNone,
                       gathering.strays};
  frame.blocksFilledOut = gathering.filledOutBlock;
  if (judged.pastItsLength)
    frame.strays.push_back(*judged.pastItsLength);
  return frame;
}

// The damage that the segments gathered in step from text[at], which hold no record, show: where
// it ends, and why.
SegmentedFrame DamageInStep(std::string_view text, std::size_t at, bool reachesEnd,
                            const Gathering &gathering, std::string_view data,
                            const BlockHabit &habit, std::optional<Fault> judged) {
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
    return {Kind::kDamage, at, NextSegmentStart(text, at + 1, gathering.end + 1, reachesEnd, habit),
            Fault::kNoLastSegment};
  case Gathering::Stop::kPastItsLength:
    return {Kind::kDamage, at, npos, Fault::kOtherLength};
  case Gathering::Stop::kNoControlWord:
    return {Kind::kDamage, at, npos, Fault::kNoControlWord};
  case Gathering::Stop::kStraysTakenIn:
    return {Kind::kDamage, at, npos, Fault::kStraysTakenIn};
  case Gathering::Stop::kFillerBetween: {
    // Filler that ends a few octets off a block's front shows a few octets put in or taken out
    // before it: the blocks after it are counted from where it ends. Filler anywhere else shows
    // nothing of the blocks.
    SegmentedFrame damage{Kind::kDamage, at, npos, Fault::kFillerBetween};
    const std::size_t end = PastFiller(text, gathering.end);
    damage.fillerEnd = end;
    if (habit.block != 0) {
      const std::size_t off =
          (end % habit.block + habit.block - habit.front % habit.block) % habit.block;
      if (std::min(off, habit.block - off) <= kLongestStray)
        damage.blockFront = end;
      // A writer fills a block out before its front, not after it: filler that begins on a front
      // of the blocks as counted, right where a segment ends, may be the segment's own last octets,
      // pushed out of it by octets put in.
      damage.pushedOut = gathering.end % habit.block == habit.front % habit.block;
    }
    return damage;
  }
  case Gathering::Stop::kTextEnds:
    // The end of the file inside a record is a cut, unless a segment that begins a record stands
    // inside what would be its data (with the blocks counted from their own fronts, which octets
    // put in or taken out inside it may have moved); one whose last segment does not come within
    // the whole text at hand is damage.
    if (!reachesEnd)
      return {Kind::kDamage, at, npos, Fault::kLongerThanText};
    if (BlockHabit moved = habit;
        NextSegmentStartPastDamage(text, at + 1, text.size(), true, moved) == npos)
      return {Kind::kCut, at, text.size(), Fault::kNone};
    return {Kind::kDamage, at, npos, Fault::kOutOfStep};
  case Gathering::Stop::kLastSegment:
    break;
  }
  // The data its last segment ended is judged once: a judgement already made stands.
  return {Kind::kDamage, at, npos,
          judged ? *judged : JudgeGathered(text, data, gathering, Asked::kRecord).fault};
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
  std::size_t (*soundEnd)(std::string_view head, std::size_t at, SegmentChains &chains);
  // Whether the head's end cuts the record that begins at head[at] (inside the head).
  bool (*cutByHeadEnd)(std::string_view head, std::size_t at, SegmentChains &chains);
  // Whether stray octets may stand between two records of a run (PastStrays).
  bool straysBetween;
};

// A plain record whose leader ends at its length, in place.
std::size_t PlainRecordEnd(std::string_view head, std::size_t at, SegmentChains &) {
  return ClassifyLeader(head, at) == LeaderAt::kEndsAtItsLength ? at + StatedLengthAt(head, at)
                                                                : npos;
}

bool PlainRecordCut(std::string_view head, std::size_t at, SegmentChains &) {
  const LeaderAt leader = ClassifyLeader(head, at);
  return leader == LeaderAt::kCut ||
         (leader == LeaderAt::kDirectoryEndsAtBase && at + StatedLengthAt(head, at) > head.size());
}

// A record gathered from segments in step, past the stray digits of the head's block habit, that
// holds exactly its stated length, filler aside.
std::size_t SegmentedRecordEnd(std::string_view head, std::size_t at, SegmentChains &chains) {
  if (!MayBeginRecordAt(head, at))
    return npos;
  // A record of one segment is judged where it stands; one of more whose first segment states its
  // length is gathered only where the segments that go on with it end on a last one before that
  // length (the evidence asks the last segment to hold the stated end): every place of a head may
  // begin a chain that would otherwise be gathered up to the longest record.
  const ControlWord word = WholeControlWordAt(head, at);
  const std::string_view first = SegmentData(head, at, word);
  if (first.size() < word.DataLength())
    return npos;
  const std::size_t dataAt = at + kControlWordLength;
  if (word.Code() == 0)
    return OneSegmentBeginsRecord(head, at, word, true, Asked::kEvidence) ? dataAt + first.size()
                                                                          : npos;
  if (const std::size_t stated = StatedLengthAt(first, 0); stated != npos) {
    const std::size_t end = dataAt + first.size();
    // Places whose first segments end in one long run of filler read it about once.
    const std::size_t past = chains.PastFiller(end);
    if (SegmentsBreakOff(head, dataAt, end, past, chains.Habit(), chains.EndsFile()))
      return npos;
    const SegmentChains::Tail tail = chains.From(past);
    if (tail.stop != Gathering::Stop::kLastSegment || first.size() + tail.checked > stated)
      return npos;
  }
  std::string data;
  const Gathering gathering = GatherSegments(head, at, data, &chains);
  return gathering.stop == Gathering::Stop::kLastSegment &&
                 JudgeGathered(head, data, gathering, Asked::kEvidence).fault == Fault::kNone
             ? gathering.end
             : npos;
}

bool SegmentedRecordCut(std::string_view head, std::size_t at, SegmentChains &chains) {
  std::string data;
  return IsAsciiDigit(head[at]) &&
         GatherSegments(head, at, data, &chains).stop == Gathering::Stop::kTextEnds;
}

constexpr Layout kPlain{IsAsciiDigit, PlainRecordEnd, PlainRecordCut, false};
// A writer of blocks may leave a few stray octets at a block's front, between two records as
// between two segments of one.
constexpr Layout kSegmented{MayStartSegmentedRecord, SegmentedRecordEnd, SegmentedRecordCut, true};

// Where the next record of a run ends, when it begins at head[at] or past up to the layout's
// stray octets; `at` is left where it begins. npos when none begins there.
std::size_t NextRecordEnd(std::string_view head, std::size_t &at, const Layout &layout,
                          SegmentChains &chains) {
  const std::size_t from = at;
  for (; at < head.size() && (at == from || (layout.straysBetween && PastStrays(head, from, at)));
       ++at) {
    if (const std::size_t end = layout.soundEnd(head, at, chains); end != npos)
      return end;
  }
  at = from;
  return npos;
}

// The sound records of a layout, one after another from head[at].
Run RunFrom(std::string_view head, std::size_t at, const Layout &layout, SegmentChains &chains) {
  Run run{at, at};
  for (std::size_t end = layout.soundEnd(head, at, chains); end != npos;
       end = NextRecordEnd(head, at, layout, chains)) {
    ++run.records;
    at = run.end = PastFiller(head, end);
    if (at == head.size()) {
      run.reachesHeadEnd = true;
      return run;
    }
  }
  // A record that the head's end cuts is no damage the head shows.
  run.reachesHeadEnd = run.records > 0 && layout.cutByHeadEnd(head, at, chains);
  return run;
}

// The longest run of records of one layout in the head (the first of the longest).
Run LongestRun(std::string_view head, const Layout &layout, SegmentChains &chains) {
  Run longest;
  for (std::size_t at = PastFiller(head, 0); at < head.size();) {
    const Run run = layout.mayStart(head[at]) ? RunFrom(head, at, layout, chains) : Run{};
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

namespace {

// A block holds a control word and some data: sizes that small would take in steps of any length.
constexpr std::size_t kShortestBlock = 64;
// The fronts past damage where a walk within blocks looks for the blocks going on.
constexpr std::size_t kMostFrontsPastDamage = 16;
// A walk that breaks off shows the habit of the head up to there only where it has shown the
// habit's strays at this many fronts at least.
constexpr std::size_t kFewestShown = 3;

// Whether `stray` digits stand at text[at], a control word of digits after them.
bool StrayDigitsAt(std::string_view text, std::size_t at, std::size_t stray) {
  if (at > text.size() || text.size() - at < stray + kControlWordLength)
    return false;
  const std::string_view octets = text.substr(at, stray);
  if (!std::all_of(octets.begin(), octets.end(), IsAsciiDigit))
    return false;
  const std::optional<ControlWord> word = ControlWordAt(text, at + stray);
  return word && word->allDigits && word->length >= kControlWordLength;
}

} // namespace

std::size_t BlockHabit::StrayAt(std::string_view text, std::size_t at) const {
  return block != 0 && at % block == front % block && StrayDigitsAt(text, at, stray) ? stray : 0;
}

bool BlockHabit::ShowsFrontBefore(std::string_view text, std::size_t at) const {
  if (block == 0 || at == 0 || at > text.size())
    return false;
  if (stray != 0)
    return at >= stray && StrayAt(text, at - stray) == stray;
  return at % block == front % block && record_framing::IsFiller(text[at - 1]);
}

namespace {

// Walks the head's segments in step from head[at], a record's first one there: past filler, and
// at the fronts of `habit`'s blocks past its strays. Where the walk stops, the head's end when it
// runs to it or into a segment the head cuts (`cut`); `boundaries` receives where each segment
// after the first is looked for, and `strays` counts the strays passed. `withinBlocks` stops it
// at a segment that would run past the next front: a writer of blocks begins each block with a
// segment, so none of its segments spans a front.
std::size_t WalkInStep(std::string_view head, std::size_t at, const BlockHabit &habit,
                       std::vector<std::size_t> &boundaries, std::size_t &strays, bool &cut,
                       bool begins = true, bool withinBlocks = false) {
  cut = false;
  while (at < head.size()) {
    const std::size_t stray = habit.StrayAt(head, at);
    const std::optional<ControlWord> word = ControlWordAt(head, at + stray);
    if (!word) {
      cut = true; // the head ends inside a control word
      return head.size();
    }
    if (!word->allDigits || word->length < kControlWordLength || word->BeginsRecord() != begins)
      return at;
    if (withinBlocks &&
        stray + word->length >
            habit.block - (at + habit.block - habit.front % habit.block) % habit.block)
      return at;
    if (word->DataLength() > head.size() - at - stray - kControlWordLength) {
      cut = true;
      return head.size();
    }
    strays += stray > 0 ? 1 : 0;
    begins = word->EndsRecord();
    at = PastFiller(head, at + stray + word->length);
    boundaries.push_back(at);
  }
  return head.size();
}

// Whether the strays at head[at], at the block whose front the habit puts at `front`, count the
// blocks on from the strays of the head's first block, as a writer that numbers its blocks leaves
// them. Asked only of strays of two digits or more: a single digit counts by chance at one front
// in ten, as often as it repeats the first block's, and a walk would resume at twice as many
// fronts that are none.
bool StraysCountBlock(std::string_view head, std::size_t at, const BlockHabit &habit,
                      std::size_t front) {
  std::size_t first = 0;
  std::size_t here = 0;
  std::size_t numbers = 1;
  for (std::size_t octet = 0; octet < habit.stray; ++octet) {
    first = 10 * first + static_cast<std::size_t>(head[octet] - '0');
    here = 10 * here + static_cast<std::size_t>(head[at + octet] - '0');
    numbers *= 10;
  }
  return (first + (front + habit.block / 2) / habit.block) % numbers == here;
}

bool FrontsInStepAt(std::string_view text, std::size_t at, const BlockHabit &habit,
                    std::size_t &steps, bool endShows = false);

// Whether the strays at head[at] are the habit's, for the block whose front the habit puts at
// `front`: the same as the head's first block shows, or, of two digits or more, a count of the
// blocks on from those.
bool HabitStraysAt(std::string_view head, std::size_t at, const BlockHabit &habit,
                   std::size_t front) {
  return StrayDigitsAt(head, at, habit.stray) &&
         (head.compare(at, habit.stray, head.substr(0, habit.stray)) == 0 ||
          (habit.stray >= 2 && StraysCountBlock(head, at, habit, front)));
}

// The front of a block of `habit` where its segments go on in step after `stop`, where they broke
// off: octets put in or taken out before it move every front after it, so each block is counted
// from its own start. Looked for at the fronts that follow, up to kLongestStray octets either way
// of where the habit puts them, past `stop`: the same strays as the file's first block shows, or
// strays of two digits or more that count the blocks on from those, then a control word of digits
// (every block begins with a segment). `withinBlocks`, that segment fits in the block, and the
// strays may stand before `stop` where their control word does not: the segment that broke off
// there may have taken them in. npos when the head shows none; `looked` counts the fronts looked
// at.
std::size_t FrontPastDamage(std::string_view head, std::size_t stop, const BlockHabit &habit,
                            bool withinBlocks, std::size_t &looked) {
  const std::size_t block = habit.block;
  const std::size_t firstFront = stop - (stop + block - habit.front % block) % block;
  // Within blocks, damage of a few octets moves the fronts right past it: a few are looked at.
  const std::size_t lastFront =
      withinBlocks ? std::min(head.size(), firstFront + (kMostFrontsPastDamage + 1) * block)
                   : head.size();
  for (std::size_t front = firstFront; front < lastFront; front += block, ++looked) {
    for (std::size_t moved = 0; moved <= 2 * kLongestStray; ++moved) {
      const std::size_t at =
          moved <= kLongestStray ? front + moved : front - (moved - kLongestStray);
      if (at > front + kLongestStray || at + (withinBlocks ? habit.stray : 0) < stop ||
          !HabitStraysAt(head, at, habit, front) ||
          (withinBlocks && ControlWordAt(head, at + habit.stray)->length > block - habit.stray))
        continue;
      return at;
    }
  }
  return npos;
}

// The front of a block of `habit` where its segments go on in step after `stop`, counted anew:
// octets put in or taken out there moved the fronts after them further than FrontPastDamage
// looks. Looked for within a block either way of `stop` (octets taken out of a segment that ran
// past the front they moved leave it before the place the walk broke off at): the habit's strays
// and a control word of digits, where the segments read in step show them at the next two fronts
// as well, each within its block, or at the next one where the head ends before the third
// (FrontsInStepAt). `steps` counts down the octets looked at and the segments read, shared by the
// head's walks. npos when the head shows none.
std::size_t FrontAnewPastDamage(std::string_view head, std::size_t stop, const BlockHabit &habit,
                                std::size_t &steps) {
  const std::size_t block = habit.block;
  const std::size_t lastFront = stop - (stop + block - habit.front % block) % block;
  for (std::size_t at = stop - std::min(stop, block - 1);
       at < stop + block && at < head.size() && steps > 0; ++at) {
    --steps;
    // Strays that count the blocks count one of those whose fronts stand within a block of the
    // place: damage of more than half a block moves a front nearer the next or the one before.
    const std::size_t nearest = at + block / 2 < lastFront
                                    ? lastFront - std::min(lastFront, block)
                                    : lastFront + (at + block / 2 - lastFront) / block * block;
    if (!HabitStraysAt(head, at, habit, nearest) &&
        !HabitStraysAt(head, at, habit, nearest + block) &&
        (nearest < block || !HabitStraysAt(head, at, habit, nearest - block)))
      continue;
    const std::optional<ControlWord> word = ControlWordAt(head, at + habit.stray);
    if (word && word->allDigits && FrontsInStepAt(head, at, habit, steps, true))
      return at;
  }
  return npos;
}

// The chains that the head's segments make read in step with no strays, told once for the whole
// head: from each place where a segment is looked for, and whether a record's first segment is
// looked for there, the place where the next one is, up to where a chain stops. A walk with a
// block habit reads as such a chain does everywhere but at its blocks' fronts where strays stand,
// so it goes along the chain it is on from one such front to the next, however many segments lie
// between: a walk costs the fronts it passes, and all the sizes a head's blocks may have cost the
// fronts of all of them, which a sum over sizes of the head's places bounds (a harmonic one: a few
// times the head's size), where walks of segments would cost each size the head's segments.
class InStepChains {
public:
  // Whether a head that long can be told: each place is numbered in 32 bits.
  static bool Holds(std::string_view head) { return head.size() < (std::uint64_t{1} << 30); }

  explicit InStepChains(std::string_view head)
      : head_(head), pastFiller_(head.size() + 1), depth_(End() + 1), order_(End() + 1),
        size_(End() + 1, 1), root_(End() + 1), stopsAtRoot_(End() + 1) {
    const std::size_t n = head.size();
    pastFiller_[n] = static_cast<std::uint32_t>(n);
    for (std::size_t at = n; at-- > 0;)
      pastFiller_[at] =
          record_framing::IsFiller(head[at]) ? pastFiller_[at + 1] : static_cast<std::uint32_t>(at);
    // Each place's next lies past it: the places taken from the last to the first meet every
    // chain's next place before the place, from the first to the last every place before its next.
    std::vector<std::uint32_t> next(End() + 1, kNone);
    for (std::size_t node = 0; node < End(); ++node)
      next[node] = NextOf(node);
    for (std::size_t node = End() + 1; node-- > 0;) {
      const bool isRoot = next[node] == kNone;
      depth_[node] = isRoot ? 0 : depth_[next[node]] + 1;
      root_[node] = isRoot ? static_cast<std::uint32_t>(node) : root_[next[node]];
    }
    for (std::size_t node = 0; node < End(); ++node) {
      if (next[node] != kNone)
        size_[next[node]] += size_[node];
    }
    // Each chain's places numbered so that the places whose chains run through a place follow it
    // within its size: a place lies on the chain from another when the other's number falls there.
    std::vector<std::uint32_t> free(End() + 1);
    std::uint32_t numbered = 0;
    for (std::size_t node = End() + 1; node-- > 0;) {
      if (next[node] == kNone) {
        order_[node] = numbered;
        numbered += size_[node];
      } else {
        order_[node] = free[next[node]];
        free[next[node]] += size_[node];
      }
      free[node] = order_[node] + 1;
    }
  }

  // WalkInStep from head[at] with `habit`, which has blocks: where it stops, `places` and `strays`
  // counted on as it counts them.
  std::size_t Walk(std::size_t at, const BlockHabit &habit, bool begins, std::size_t &places,
                   std::size_t &strays) const {
    const std::size_t n = head_.size();
    const std::size_t block = habit.block;
    while (at < n) {
      const std::size_t from = NodeAt(at, begins);
      const std::size_t root = root_[from];
      const std::size_t rootAt = root == End() ? n : root / 2;
      // The first front on the chain, up to where it stops, where the habit's strays stand.
      std::size_t front = at + (habit.front % block + block - at % block) % block;
      std::size_t node = kNone;
      for (; front <= rootAt && front < n && node == kNone; front += block) {
        if (!StrayDigitsAt(head_, front, habit.stray))
          continue;
        for (const bool frontBegins : {false, true}) {
          if (const std::size_t there = NodeAt(front, frontBegins); OnChainFrom(there, from))
            node = there;
        }
      }
      if (node == kNone) {
        places += depth_[from];
        return root == End() || !stopsAtRoot_[root] ? n : rootAt;
      }
      places += depth_[from] - depth_[node];
      const std::size_t strayAt = node / 2;
      const std::size_t wordAt = strayAt + habit.stray;
      const ControlWord word = WholeControlWordAt(head_, wordAt);
      if (!word.allDigits || word.length < kControlWordLength ||
          word.BeginsRecord() != ((node & 1) != 0))
        return strayAt;
      if (word.DataLength() > n - wordAt - kControlWordLength)
        return n;
      ++strays;
      ++places;
      begins = word.EndsRecord();
      at = pastFiller_[wordAt + word.length];
    }
    return n;
  }

private:
  static constexpr std::uint32_t kNone = ~std::uint32_t{0};
  // The place past the head's end, where every chain that runs to it stops.
  std::size_t End() const { return 2 * head_.size(); }
  static std::size_t NodeAt(std::size_t at, bool begins) { return 2 * at + (begins ? 1 : 0); }
  bool OnChainFrom(std::size_t node, std::size_t from) const {
    return order_[node] <= order_[from] && order_[from] < order_[node] + size_[node];
  }

  // The place after `node` on its chain, as WalkInStep reads it with no strays; kNone where the
  // chain stops there, at it (stopsAtRoot_) or at the head's end, which cuts its segment.
  std::uint32_t NextOf(std::size_t node) {
    const std::size_t at = node / 2;
    const std::size_t n = head_.size();
    if (n - at < kControlWordLength)
      return kNone;
    const ControlWord word = WholeControlWordAt(head_, at);
    if (!word.allDigits || word.length < kControlWordLength ||
        word.BeginsRecord() != ((node & 1) != 0)) {
      stopsAtRoot_[node] = 1;
      return kNone;
    }
    if (word.DataLength() > n - at - kControlWordLength)
      return kNone;
    const std::size_t next = pastFiller_[at + word.length];
    return static_cast<std::uint32_t>(next >= n ? End() : NodeAt(next, word.EndsRecord()));
  }

  std::string_view head_;
  std::vector<std::uint32_t> pastFiller_;
  std::vector<std::uint32_t> depth_;      // the places from a place to where its chain stops
  std::vector<std::uint32_t> order_;      // its number in the order of the chains
  std::vector<std::uint32_t> size_;       // the places whose chains run through it, it among them
  std::vector<std::uint32_t> root_;       // where its chain stops
  std::vector<std::uint8_t> stopsAtRoot_; // the walk stops there, not at the head's end
};

// Whether the head's segments read in step from head[at] with the blocks and strays of `habit`
// run to the head's end, the blocks counted on from their own fronts after damage
// (FrontPastDamage; with `anewSteps`, also FrontAnewPastDamage, which spends them), `mostResumes`
// times at most; `strays` counts the strays passed in step, not
// those a walk resumed at, `resumed` the fronts it resumed at, and `places` the places where a
// segment was looked for. With `chains`, each walk goes along them from front to front
// (InStepChains); without, segment by segment, `withinBlocks` as WalkInStep and FrontPastDamage
// read it; `looked`, where given, receives the fronts looked at past damage, and `outOfResumes`
// where the walk broke off once more after its last resume, or where no front shows past damage
// after strays at three fronts (0 where it did neither). `begins` tells whether the segment at
// head[at] begins a record.
bool WalkStraysPastDamage(std::string_view head, std::size_t at, BlockHabit habit,
                          std::size_t mostResumes, std::size_t &strays, std::size_t &places,
                          std::size_t &resumed, const InStepChains *chains,
                          bool withinBlocks = false, std::size_t *looked = nullptr,
                          std::size_t *outOfResumes = nullptr, std::size_t *anewSteps = nullptr,
                          bool begins = true) {
  std::size_t fronts = 0;
  std::vector<std::size_t> boundaries;
  bool cut = false;
  places = 0;
  resumed = 0;
  // The strays at the fronts the walk resumed at, taken back from the count where it is told: a
  // walk that breaks off at such a front counts none there, and the count never goes below none.
  std::size_t takenBack = 0;
  const auto told = [&strays, &takenBack](bool walks) {
    strays -= std::min(strays, takenBack);
    return walks;
  };
  for (std::size_t resumes = 0;; ++resumes) {
    std::size_t stop = 0;
    const std::size_t before = strays;
    if (chains != nullptr) {
      stop = chains->Walk(at, habit, begins, places, strays);
    } else {
      stop = WalkInStep(head, at, habit, boundaries, strays, cut, begins, withinBlocks);
      places = boundaries.size();
    }
    // Within blocks, the strays a walk resumed at come off once it has passed them: a segment the
    // head cuts there ends it first.
    if (withinBlocks && resumes > 0 && strays > before)
      --strays;
    if (stop == head.size())
      return told(true);
    if (resumes == mostResumes) {
      if (outOfResumes != nullptr)
        *outOfResumes = stop;
      return told(false);
    }
    // Damage in the head's last block leaves no front to resume at: what came before shows the
    // habit. So does damage in the block before it that moved the last front further than the
    // fronts counted anew can show, which needs two of them.
    std::size_t front = FrontPastDamage(head, stop, habit, withinBlocks, fronts);
    if (looked != nullptr)
      *looked = fronts;
    // Further off, where the walk has shown the strays in step before, the fronts counted anew
    // within a block of where it broke off come before any further on: strays a few octets off a
    // front of the blocks as counted far past the damage may be a record's digits.
    if (anewSteps != nullptr && strays > takenBack && (front == npos || front > stop + habit.block))
      front = std::min(front, FrontAnewPastDamage(head, stop, habit, *anewSteps));
    if (front == npos) {
      const bool nearEnd = stop - (stop + habit.block - habit.front % habit.block) % habit.block +
                               (anewSteps != nullptr ? 2 : 1) * habit.block + kLongestStray >=
                           head.size();
      // Damage past which no front shows ends the walk as running out of resumes does, where it
      // has shown the strays at three fronts at least (kFewestShown): at fewer, a writer's single
      // stray and the codes of the control words after it may read as strays of two digits that
      // count.
      if (!nearEnd && outOfResumes != nullptr && strays >= takenBack + kFewestShown)
        *outOfResumes = stop;
      return told(nearEnd);
    }
    habit.front = front;
    at = front;
    begins = ControlWordAt(head, front + habit.stray)->BeginsRecord();
    if (!withinBlocks)
      ++takenBack; // the walk resumes at strays it looked for
    ++resumed;
  }
}

// What the head's segments, read in step, show of a writer of blocks: where filler after a
// segment ends (a writer of blocks fills a block out with filler up to the next one's front,
// between two segments of a record or two records alike, and its last block up to the end of the
// file), and where each segment begins (every block begins with a segment). Each record's segments
// are read in step from a place where a record may begin; damage ends a walk, and the next begins
// where a record may begin after it.
struct BlockSigns {
  std::vector<std::size_t> fillerEnds;
  std::vector<std::size_t> segmentStarts; // in rising order
};

BlockSigns SignsOfBlocks(std::string_view head) {
  // Enough to tell a block size however much damage the head holds; the head holds fewer.
  constexpr std::size_t kMostFronts = 4096;
  BlockSigns signs;
  for (std::size_t at = 0; at < head.size() && signs.fillerEnds.size() < kMostFronts;) {
    if (!MayStartSegmentedRecord(head[at]) || !MayBeginRecordAt(head, at)) {
      ++at;
      continue;
    }
    std::size_t next = at;
    for (bool begins = true;;) {
      const std::optional<ControlWord> word = ControlWordAt(head, next);
      if (!word || !word->allDigits || word->length < kControlWordLength ||
          word->BeginsRecord() != begins)
        break;
      const std::size_t end = next + word->length;
      if (end > head.size())
        return signs;
      signs.segmentStarts.push_back(next);
      next = PastFiller(head, end);
      if (next != end)
        signs.fillerEnds.push_back(next);
      if (next == head.size())
        return signs;
      begins = word->EndsRecord();
    }
    at = std::max(next, at + 1);
  }
  return signs;
}

// The size of the blocks that the head shows. Tried are the sizes that most of the steps from one
// filler's end to the next (from the head's front to the first) are whole blocks of: two at least
// and two in three (the others are damage: an octet put in or taken out moves every front after
// it). Of those, the size whose fronts inside its whole steps begin segments most often wins, the
// smaller of two alike: filler pushed out of a segment may end a step that a fraction of the
// blocks divides, but the fronts of that fraction seldom begin a segment. A block holds a control
// word and some data: sizes that small would take in steps of any length. 0 when none is.
std::size_t BlockOfSigns(const BlockSigns &signs) {
  constexpr std::size_t kFewestSteps = 2;
  // Each size tried is one that two of the first steps share: damage among them leaves others.
  constexpr std::size_t kStepsPaired = 16;
  const std::vector<std::size_t> &ends = signs.fillerEnds;
  const std::vector<std::size_t> &starts = signs.segmentStarts;
  std::vector<std::size_t> steps(ends.size());
  std::adjacent_difference(ends.begin(), ends.end(), steps.begin());
  const std::size_t paired = std::min(steps.size(), kStepsPaired);
  std::size_t block = 0;
  double best = -1;
  for (std::size_t i = 0; i < paired; ++i) {
    for (std::size_t j = i + 1; j < paired; ++j) {
      const std::size_t size = std::gcd(steps[i], steps[j]);
      if (size < kShortestBlock || size == block)
        continue;
      const auto whole = static_cast<std::size_t>(std::count_if(
          steps.begin(), steps.end(), [size](std::size_t step) { return step % size == 0; }));
      if (whole < kFewestSteps || 2 * (steps.size() - whole) > whole)
        continue;
      // The fronts of the blocks between one filler's end and the next, each block counted from
      // the front before it, where the step is whole blocks.
      std::size_t fronts = 0;
      std::size_t beginning = 0;
      std::size_t from = 0;
      for (const std::size_t end : ends) {
        for (std::size_t front = from + size; front < end && (end - from) % size == 0;
             front += size, ++fronts)
          beginning += std::binary_search(starts.begin(), starts.end(), front) ? 1 : 0;
        from = end;
      }
      const double share = fronts == 0 ? 1 : static_cast<double>(beginning) / fronts;
      if (share > best || (share == best && size < block)) {
        block = size;
        best = share;
      }
    }
  }
  return block;
}

// The habit of a writer of blocks that leaves no stray digits: its blocks, which filler fills out.
BlockHabit FillerHabit(std::string_view head) { return {BlockOfSigns(SignsOfBlocks(head)), 0, 0}; }

// How many times a walk that learns the habit resumes past damage at most, and how many fronts
// besides the first block's must show the strays.
constexpr std::size_t kMostResumes = 4;
constexpr std::size_t kFewestOtherFronts = 2;

// The habit of a head whose first block damage made longer or shorter: that moves the front of
// the second block from where the first block's size puts it, and every front after it alike, so
// the blocks are counted from the second front instead. It is the first place past the first
// control word that shows the first block's strays (or, of two digits or more, the count of the
// next block) before a control word of digits (one that begins a record before a leader), whose
// segments read in step reach the same strays (or the count of the block after) before such a
// control word once more, less than half a block off the first block's size: the blocks so
// counted, of the size from the one to the other, show the strays at three fronts at least and
// at three in four of their fronts from there to the head's end, past damage as the head's walks
// go past it, or up to where a walk breaks off once more. The longest strays are tried first: the
// first digits of longer ones read with the codes of the control words after them as shorter
// strays that recur too. The places looked at go up to the head's middle, their segments are read
// up to about one walk of the head, and sixteen sizes at most are walked: a record's digits show
// strays and a control word at many places.
BlockHabit HabitPastDamagedFirstBlock(std::string_view head) {
  constexpr std::size_t kSizesTried = 2;
  constexpr std::size_t kFewestFronts = 3;
  constexpr std::size_t kMostWalks = 16;
  std::size_t read = 0;
  std::size_t walks = 0;
  std::vector<std::size_t> ends;
  for (std::size_t stray = kLongestStray; stray >= 1; --stray) {
    if (!StrayDigitsAt(head, 0, stray) || !ControlWordAt(head, stray)->BeginsRecord())
      continue;
    // The first block's strays, or, of two digits or more, its count `blocks` on.
    std::size_t firstCount = 0;
    std::size_t numbers = 1;
    for (std::size_t octet = 0; octet < stray; ++octet) {
      firstCount = 10 * firstCount + static_cast<std::size_t>(head[octet] - '0');
      numbers *= 10;
    }
    const std::string_view same = head.substr(0, stray);
    const auto counted = [&](std::size_t blocks) {
      if (stray < 2)
        return std::string(same);
      const std::string number = std::to_string((firstCount + blocks) % numbers);
      return std::string(stray - number.size(), '0') + number;
    };
    const std::string secondStrays = counted(1);
    const std::string thirdStrays = counted(2);
    const auto straysAt = [head, stray, same](std::size_t at, std::string_view count) {
      if (at + stray + kControlWordLength > head.size() ||
          (head[at] != same[0] && head[at] != count[0]))
        return false;
      const std::string_view here = head.substr(at, stray);
      return here == same || here == count;
    };
    // A control word of digits there; one that begins a record, before a leader.
    const auto wordAt = [head](std::size_t at) {
      const std::optional<ControlWord> word = ControlWordAt(head, at);
      return word && word->allDigits && word->length >= kControlWordLength &&
                     (!word->BeginsRecord() || MayBeginRecordAt(head, at))
                 ? word
                 : std::nullopt;
    };
    for (std::size_t second = stray + kControlWordLength; second < head.size() / 2; ++second) {
      if (read > head.size() / kControlWordLength || walks >= kMostWalks)
        return {};
      const std::optional<ControlWord> word =
          straysAt(second, secondStrays) ? wordAt(second + stray) : std::nullopt;
      if (!word)
        continue;
      ends.clear();
      std::size_t passed = 0;
      bool cut = false;
      const std::size_t stop =
          WalkInStep(head, second + stray, {}, ends, passed, cut, word->BeginsRecord());
      if (ends.empty() || ends.back() != stop)
        ends.push_back(stop);
      read += ends.size();
      std::size_t sizes = 0;
      for (const std::size_t third : ends) {
        // Damage moved the second front by less than half a block.
        const std::size_t block = third - second;
        if (sizes == kSizesTried || walks >= kMostWalks || block < kShortestBlock ||
            2 * std::max(second, block) - 2 * std::min(second, block) >= block ||
            !straysAt(third, thirdStrays) || !wordAt(third + stray))
          continue;
        ++sizes;
        ++walks;
        const BlockHabit habit{block, stray, second % block};
        std::size_t strays = 0;
        std::size_t places = 0;
        std::size_t resumed = 0;
        std::size_t outOfResumes = 0;
        bool inStep = WalkStraysPastDamage(head, second, habit, kMostResumes, strays, places,
                                           resumed, nullptr, false, nullptr, &outOfResumes, nullptr,
                                           word->BeginsRecord());
        std::size_t end = head.size();
        if (!inStep && outOfResumes > third) {
          inStep = true;
          end = outOfResumes;
        }
        const std::size_t fronts = (end - 1 - second) / block + 1;
        if (inStep && strays >= kFewestFronts &&
            4 * strays >= 3 * (fronts - std::min(fronts, resumed)))
          return habit;
      }
    }
  }
  return {};
}

// The habit of stray digits that the head shows (FindBlockHabit), none where it shows none;
// `noStrays` tells whether its segments read in step without them from the first to its end, past
// more places than a habit needs fronts, and `shown` receives the most strays any walk showed in
// step. `upToBreak` receives the habit that the head shows up to where a walk that resumes nowhere
// broke off, if any (a short writer's blocks, which another writer's follow): FindBlockHabit takes
// it where nothing else shows a habit.
std::optional<BlockHabit> StrayHabit(std::string_view head, bool &noStrays, std::size_t &shown,
                                     std::optional<BlockHabit> &upToBreak) {
  noStrays = false;
  shown = 0;
  upToBreak.reset();
  // Segments in step from the first to the head's end show no strays (a first segment the head
  // cuts shows nothing), past more places than a habit needs fronts: a writer's strays and its
  // first control word read as a control word too, whose span may run to a short head's end, and
  // the search below weighs such a walk against the strays'.
  std::vector<std::size_t> boundaries;
  std::size_t strays = 0;
  bool cut = false;
  const std::size_t stop = WalkInStep(head, 0, {}, boundaries, strays, cut);
  if (stop == head.size() && boundaries.size() > kFewestOtherFronts && !cut) {
    noStrays = true;
    return std::nullopt;
  }
  // Nor does a head whose segments are read in step from its first octet past more places than
  // a habit needs fronts, or up to a segment the head cuts: the damage that stopped the walk there
  // is no writer's habit. Unless the strays show more places in step, at three in four of the
  // head's blocks at least: a writer's strays and its first control word read as a control word
  // too, whose span may end anywhere.
  const bool inStep =
      stop == head.size() || (MayBeginRecordAt(head, 0) && boundaries.size() > kFewestOtherFronts);
  const std::size_t inStepPlaces = boundaries.size();
  // A writer of blocks begins the file with a block: its stray digits, then a record's first
  // control word. The first block ends where a segment read in step from there, or the filler
  // after one, ends; from there on the file's other blocks, one size each, show the same strays at
  // their fronts, and the segments read past them stay in step to the head's end: without damage
  // first, then past octets put in or taken out (a few, or as many as move a front up to a block,
  // where the strays show the fronts after it in step), where three in four of the head's blocks
  // at least show the strays in step (damage that recurs more often in a head is no writer's habit,
  // nor digits a few octets off the fronts of blocks of a size its segments happen to fit: they may
  // be its octets).
  // Each size's walk goes segment by segment until the walks have cost about one walk of the whole
  // head, then along the head's chains, told once, from front to front (InStepChains): a head of
  // many short segments makes many sizes to try, each of whose walks would otherwise read them.
  // Where neither finds the habit, the walks are tried once more with every segment within its
  // block: an octet taken out of a short head moves the fronts after it back, and its segments may
  // read in step past them all the same (a segment that ended on a front takes in the stray there,
  // and strays with the next control word read as one that runs past its block), showing no strays
  // at most of the fronts. Those walks go segment by segment, up to about one walk of the head,
  // and look at about as many fronts past damage as the head holds octets.
  constexpr std::size_t kMostFractions = 8;
  std::optional<InStepChains> chains;
  std::size_t walked = 0;
  // The octets looked at and segments read for fronts counted anew past damage, by all the walks.
  std::size_t anewSteps = head.size();
  for (const int round : {0, 1, 2}) {
    const std::size_t mostResumes = round == 0 ? 0 : kMostResumes;
    const bool withinBlocks = round == 2;
    const std::size_t walkedBefore = walked;
    std::size_t lookedWithin = 0;
    for (std::size_t stray = 1; stray <= kLongestStray; ++stray) {
      if (!StrayDigitsAt(head, 0, stray) || !ControlWordAt(head, stray)->BeginsRecord())
        continue;
      boundaries.clear();
      WalkInStep(head, stray, {}, boundaries, strays, cut);
      if (withinBlocks && (stop < head.size() || inStepPlaces <= kFewestOtherFronts)) {
        // Damage in the first block may keep the walk from the second's front, or read past it:
        // that front, one of the first places past the first control word that show the same
        // strays before a control word (a leader's counts and base address may read so too),
        // stands a few octets off a block from the first. Not where the head's segments read in
        // step with no strays from its first octet, past more places than a habit needs fronts,
        // to its end, as a sound file without them does.
        constexpr std::size_t kPlacesTried = 4;
        for (std::size_t at = stray + kControlWordLength, tried = 0;
             at < head.size() && tried < kPlacesTried; ++at) {
          if (head.compare(at, stray, head.substr(0, stray)) != 0 ||
              !StrayDigitsAt(head, at, stray))
            continue;
          for (std::size_t moved = 0; moved <= 2 * kLongestStray; ++moved) {
            if (at + moved - kLongestStray >= kShortestBlock)
              boundaries.push_back(at + moved - kLongestStray);
          }
          ++tried;
        }
      }
      for (const std::size_t block : boundaries) {
        if (withinBlocks && (walked - walkedBefore > head.size() / kControlWordLength ||
                             lookedWithin > head.size()))
          break;
        const BlockHabit habit{block, stray, 0};
        strays = 0;
        std::size_t places = 0;
        std::size_t resumed = 0;
        if (!chains && walked > head.size() / kControlWordLength && InStepChains::Holds(head))
          chains.emplace(head);
        std::size_t looked = 0;
        std::size_t outOfResumes = 0;
        bool walks =
            block > stray + kControlWordLength &&
            WalkStraysPastDamage(head, stray, habit, mostResumes, strays, places, resumed,
                                 chains && !withinBlocks ? &*chains : nullptr, withinBlocks,
                                 &looked, &outOfResumes, round == 1 ? &anewSteps : nullptr);
        walked += places + 1;
        lookedWithin += withinBlocks ? looked : 0;
        shown = std::max(shown, strays);
        // The fronts the walk resumed at are no evidence either way; within blocks, nor is a front
        // too near the head's end to show strays and a control word.
        const auto frontsBefore = [&](std::size_t end) {
          return (end - 1 - (withinBlocks ? std::min(end - 1, stray + kControlWordLength) : 0)) /
                 block;
        };
        std::size_t fronts = frontsBefore(head.size());
        // A walk that resumes past damage and breaks off once more after its last resume, or
        // where no front shows past damage after strays at three fronts, shows the habit of the
        // head up to there, as a head that ended there would: a file damaged all through holds
        // more damage in its head than a walk resumes past, and a second writer's blocks may
        // follow the first's. Not in the round that resumes nowhere, which the share of fronts
        // does not judge.
        if (mostResumes > 0 && outOfResumes > stray) {
          walks = true;
          fronts = frontsBefore(outOfResumes);
        }
        const bool share = 4 * strays >= 3 * (fronts - std::min(fronts, resumed));
        // A walk that resumes nowhere and breaks off past three strays read in step at least
        // shows the habit of the head up to there, as a head that ended there would: a writer of
        // a few blocks may be followed by another, whose blocks the walk reads on into, showing
        // the first writer's strays at none of their fronts, until it breaks off. The first such
        // walk's habit; it keeps the blocks from being counted from the second front below, and
        // FindBlockHabit takes the whole head's where nothing else shows a habit.
        if (mostResumes == 0 && !walks && !upToBreak && outOfResumes > stray &&
            (!inStep || places > inStepPlaces) && strays >= kFewestShown)
          upToBreak = habit;
        if (walks && strays >= kFewestOtherFronts && (!inStep || places > inStepPlaces) &&
            ((mostResumes == 0 && !inStep) || share)) {
          // A walk whose strays stand at fewer of the head's fronts may count a fraction of the
          // blocks, the others showing none: where blocks a few times as long show as many strays
          // and at three in four of their fronts, walked in step as well, the longest such are the
          // file's. Blocks counted past damage show fewer strays at a multiple of them.
          BlockHabit blocks = habit;
          for (std::size_t times = 2; !share && times <= kMostFractions; ++times) {
            const BlockHabit longer{block * times, stray, 0};
            std::size_t longerStrays = 0;
            std::size_t longerPlaces = 0;
            std::size_t longerResumed = 0;
            if (2 * longer.block <= head.size() &&
                WalkStraysPastDamage(head, stray, longer, 0, longerStrays, longerPlaces,
                                     longerResumed, chains ? &*chains : nullptr) &&
                longerStrays >= std::max(strays, kFewestOtherFronts) &&
                4 * longerStrays >= 3 * ((head.size() - 1) / longer.block))
              blocks = longer;
          }
          return blocks;
        }
      }
    }
  }
  // Damage in the first block: the blocks are counted from the second front. Not where the first
  // fronts show the strays up to where a walk broke off.
  if (!upToBreak && (stop < head.size() || inStepPlaces <= kFewestOtherFronts)) {
    const BlockHabit past = HabitPastDamagedFirstBlock(head);
    if (past.stray != 0)
      return past;
  }
  return std::nullopt;
}

// The habit of a whole file of two blocks, the second filled out up to the file's end: the same
// strays at both fronts (or a count of the blocks), and its segments read in step from the first
// to the end, each within its block, as a writer of blocks writes them (a plain file of two
// records of one length may read so across the second front). Only one front past the first
// shows the strays, too few for a habit in a longer file, but the file's end bounds the second
// block as the second front bounds the first: both are one size. A head cut short of the file at
// two blocks shows them as well.
std::optional<BlockHabit> TwoBlockHabit(std::string_view file) {
  const std::size_t block = file.size() / 2;
  if (file.size() % 2 != 0 || block < kShortestBlock)
    return std::nullopt;
  for (std::size_t stray = 1; stray <= kLongestStray; ++stray) {
    const BlockHabit habit{block, stray, 0};
    std::size_t strays = 0;
    std::size_t places = 0;
    std::size_t resumed = 0;
    if (StrayDigitsAt(file, 0, stray) && HabitStraysAt(file, block, habit, block) &&
        WalkStraysPastDamage(file, stray, habit, 0, strays, places, resumed, nullptr, true))
      return habit;
  }
  return std::nullopt;
}

} // namespace

BlockHabit FindBlockHabit(std::string_view head) {
  // Damage recurs in a long head more often than in a short one, and a file of several writers'
  // blocks shows the first writer's only up to the second's: where the whole head shows no strays
  // but its segments do not read in step to its end without them, its first half is asked, then
  // the first half of that, down to a head of 4 KB. Where none shows a habit, nor two blocks do,
  // the whole head's walk that broke off past a short first writer's strays does.
  constexpr std::size_t kShortestHead = 4096;
  bool noStrays = false;
  std::size_t shown = 0;
  std::optional<BlockHabit> upToBreak;
  if (const std::optional<BlockHabit> habit = StrayHabit(head, noStrays, shown, upToBreak))
    return *habit;
  // A shorter head's walks show no more strays than the whole head's, which go past the same
  // fronts: where none showed as many as a habit needs, none will.
  std::size_t shorterShown = 0;
  std::optional<BlockHabit> shorterUpToBreak;
  for (std::size_t length = head.size() / 2;
       !noStrays && shown >= kFewestOtherFronts && length >= kShortestHead; length /= 2) {
    if (const std::optional<BlockHabit> shorter =
            StrayHabit(head.substr(0, length), noStrays, shorterShown, shorterUpToBreak))
      return *shorter;
  }
  if (const std::optional<BlockHabit> two = TwoBlockHabit(head))
    return *two;
  if (upToBreak)
    return *upToBreak;
  return FillerHabit(head);
}

std::optional<BlockHabit> AnotherWritersHabit(std::string_view text, std::size_t at,
                                              const BlockHabit &habit, std::size_t &looked) {
  // Another writer's first front shows its strays before a record.
  bool strays = false;
  for (std::size_t stray = 1; stray <= kLongestStray && !strays; ++stray) {
    const std::optional<ControlWord> word = ControlWordAt(text, at + stray);
    strays = StrayDigitsAt(text, at, stray) && word && word->BeginsRecord();
  }
  if (!strays)
    return std::nullopt;
  // The habit's blocks read in step from a front at text[at], or another's.
  const auto inStep = [&](const BlockHabit &blocks) {
    std::size_t steps = text.size() - at;
    const bool shown = FrontsInStepAt(text, at, blocks, steps, true);
    looked += text.size() - at - steps;
    return shown;
  };
  if (habit.stray != 0 && inStep(habit))
    return std::nullopt;
  looked += text.size() - at;
  const BlockHabit learnt = FindBlockHabit(text.substr(at));
  const BlockHabit other{learnt.block, learnt.stray, at};
  if (other.stray == 0 || !inStep(other))
    return std::nullopt;
  return other;
}

namespace {

// The control word of digits at text[at] whose segment ends by text[end]; none where there is none.
std::optional<ControlWord> SegmentUpTo(std::string_view text, std::size_t at, std::size_t end) {
  const std::optional<ControlWord> word = ControlWordAt(text, at);
  if (!word || !word->allDigits || word->length < kControlWordLength || word->length > end - at)
    return std::nullopt;
  return word;
}

} // namespace

void BlockTrail::Clear() {
  starts_.clear();
  fronts_.clear();
  longest_ = 0;
  end_ = 0;
  fillerAtEnd_ = false;
  step_ = 0;
}

std::uint64_t BlockTrail::Plausible() const {
  return std::max<std::uint64_t>(kShortestBlock, longest_);
}

bool BlockTrail::BeginSegments(std::uint64_t from, std::uint64_t to) const {
  if (step_ < Plausible())
    return false;
  for (std::uint64_t front = from; front <= to; front += step_)
    if (!std::binary_search(starts_.begin(), starts_.end(), front))
      return false;
  return true;
}

bool BlockTrail::AddFront(std::uint64_t front) {
  if (fronts_.empty()) {
    fronts_.push_back(front);
    return true;
  }
  const std::uint64_t last = fronts_.back();
  const std::uint64_t was = step_;
  step_ = std::gcd(step_, front - fronts_.front());
  if (step_ != was ? BeginSegments(fronts_.front(), front) : BeginSegments(last, front)) {
    fronts_.push_back(front);
    return true;
  }
  // The fronts before show no blocks that this one stands at the front of: another writer's
  // blocks, or blocks that damage moved, begin before it.
  restarted_ = true;
  fronts_.assign(1, front);
  step_ = 0;
  return false;
}

void BlockTrail::Keep() {
  if (starts_.size() <= kMostStarts)
    return;
  // The step stays a step between the fronts kept, each of whose steps begins a segment.
  starts_.erase(starts_.begin(), starts_.end() - kMostStarts / 2);
  fronts_.erase(fronts_.begin(), std::lower_bound(fronts_.begin(), fronts_.end(), starts_.front()));
  if (fronts_.size() < 2)
    step_ = 0;
}

bool BlockTrail::OffItsBlocks(std::uint64_t at) const {
  if (fronts_.size() < kFewestShown || step_ < Plausible())
    return false;
  const std::uint64_t block = std::gcd(step_, at - fronts_.back());
  if (block == step_)
    return false;
  if (block < Plausible())
    return true;
  // Blocks a whole fraction of the step stand at the fronts shown only where each of their fronts
  // between them begins a segment.
  for (std::uint64_t front = fronts_.front(); front <= fronts_.back(); front += block)
    if (!std::binary_search(starts_.begin(), starts_.end(), front))
      return true;
  return false;
}

bool BlockTrail::Walk(std::string_view text, std::uint64_t origin, std::size_t start,
                      std::size_t end) {
  restarted_ = !starts_.empty() && end_ != origin;
  if (restarted_)
    Clear();
  // Octets before the record other than filler are strays, which a writer that leaves none does
  // not leave: the trail begins anew with the record.
  const bool fillerBefore =
      start == 0 ? fillerAtEnd_ : record_framing::PastFiller(text.substr(0, start), 0) == start;
  if (start != 0 && !fillerBefore) {
    Clear();
    restarted_ = true;
  }
  // The places that may be fronts, in order: where filler ends (0), and where a segment the next
  // follows at once ends (its length), a front where another of the record's is longer.
  ahead_.clear();
  if (fillerBefore)
    ahead_.emplace_back(origin + start, 0);
  std::size_t recordLongest = 0;
  for (std::size_t at = start; at < end;) {
    const std::optional<ControlWord> word = SegmentUpTo(text, at, end);
    if (!word) {
      Clear();
      return false;
    }
    if (starts_.capacity() == 0)
      starts_.reserve(kMostStarts + 1);
    starts_.push_back(origin + at);
    recordLongest = std::max(recordLongest, word->length);
    const std::size_t segmentEnd = at + word->length;
    const std::size_t next = record_framing::PastFiller(text.substr(0, end), segmentEnd);
    if (next != segmentEnd && next < end)
      ahead_.emplace_back(origin + next, 0);
    else if (!word->EndsRecord() && next < end)
      ahead_.emplace_back(origin + segmentEnd, word->length);
    at = next;
  }
  longest_ = std::max(longest_, recordLongest);
  for (const auto &[front, length] : ahead_)
    if (length < recordLongest && !AddFront(front))
      longest_ = recordLongest;
  end_ = origin + end;
  fillerAtEnd_ = false;
  Keep();
  return true;
}

void BlockTrail::Follow(std::string_view text, std::uint64_t origin, const SegmentedFrame &frame) {
  using Kind = SegmentedFrame::Kind;
  switch (frame.kind) {
  case Kind::kRecord:
    if (!frame.strays.empty() || !Walk(text, origin, frame.start, frame.end))
      Clear();
    break;
  case Kind::kFiller:
  case Kind::kReadOn:
    // Filler up to frame.start, which the reader passes over.
    if (starts_.empty() || end_ != origin) {
      Clear();
      break;
    }
    end_ = origin + frame.start;
    fillerAtEnd_ = fillerAtEnd_ || frame.start != 0;
    break;
  case Kind::kDamage:
    // A record named for filler between its segments is read on to its last segment: filler that
    // a segment's last octet pushed out moves every front after it, which begins the fronts anew.
    if (frame.fault == Fault::kFillerBetween) {
      for (std::size_t at = frame.start; at < text.size();) {
        const std::optional<ControlWord> word = SegmentUpTo(text, at, text.size());
        if (!word || (at != frame.start && word->BeginsRecord()))
          break;
        if (word->EndsRecord()) {
          if (!Walk(text, origin, frame.start, at + word->length))
            Clear();
          return;
        }
        at = record_framing::PastFiller(text, at + word->length);
      }
    }
    Clear();
    break;
  case Kind::kCut:
    Clear();
    break;
  }
}

bool BlockTrail::WithRecordUpTo(std::string_view text, std::uint64_t origin, std::size_t start,
                                std::size_t fillerEnd, BlockTrail &trail) const {
  // The records before it show the blocks, three fronts at least.
  if (fronts_.size() < kFewestShown || end_ != origin || fillerEnd >= text.size())
    return false;
  // The record's segments up to the filler, each right after the one before.
  std::size_t fillerStart = start;
  for (std::size_t at = start;;) {
    const std::optional<ControlWord> word = SegmentUpTo(text, at, fillerEnd);
    if (!word)
      return false;
    const std::size_t segmentEnd = at + word->length;
    const std::size_t next = record_framing::PastFiller(text.substr(0, fillerEnd), segmentEnd);
    if (next == fillerEnd && segmentEnd != fillerEnd) {
      fillerStart = segmentEnd;
      break;
    }
    if (next != segmentEnd)
      return false;
    at = next;
  }
  const std::optional<ControlWord> after = ControlWordAt(text, fillerEnd);
  if (!after || !after->allDigits || after->BeginsRecord())
    return false;
  // The record's own fronts up to the filler stand among them: octets taken out or put in inside
  // it move the fronts after them.
  trail = *this;
  return trail.Walk(text, origin, start, fillerStart) && !trail.restarted_;
}

std::optional<BlockHabit> BlockTrail::BlocksUpTo(std::string_view text, std::uint64_t origin,
                                                 std::size_t start, std::size_t fillerEnd) const {
  BlockTrail trail;
  if (!WithRecordUpTo(text, origin, start, fillerEnd, trail))
    return std::nullopt;
  // Whole blocks of one size from each front to the filler's end, each front from the first to
  // there beginning a segment, and no segment read longer than a block.
  trail.starts_.push_back(origin + fillerEnd);
  if (!trail.AddFront(origin + fillerEnd))
    return std::nullopt;
  const auto block = static_cast<std::size_t>(trail.step_);
  return BlockHabit{block, 0, fillerEnd % block};
}

bool BlockTrail::FillerOffItsBlocks(std::string_view text, std::uint64_t origin,
                                    const SegmentedFrame &frame) const {
  if (frame.kind != SegmentedFrame::Kind::kRecord || !frame.blocksFilledOut || end_ != origin ||
      fronts_.size() < kFewestShown)
    return false;
  for (std::size_t at = frame.start; at < frame.end;) {
    const std::optional<ControlWord> word = SegmentUpTo(text, at, frame.end);
    if (!word)
      return false;
    const std::size_t segmentEnd = at + word->length;
    const std::size_t next = record_framing::PastFiller(text.substr(0, frame.end), segmentEnd);
    if (next != segmentEnd && next < frame.end && OffItsBlocks(origin + next))
      return true;
    at = next;
  }
  return false;
}

std::optional<ControlWord> ControlWordAt(std::string_view text, std::size_t at) {
  if (at > text.size() || text.size() - at < kControlWordLength)
    return std::nullopt;
  return WholeControlWordAt(text, at);
}

namespace {

// The first slot tried for a place in a table of `slots` (a power of two): the top bits of a
// multiplicative hash, which spread places that stand a fixed step apart (the control words of a
// chain of segments of one length) over the whole table; its middle bits cluster them.
std::size_t SlotOf(std::size_t at, std::size_t slots) {
  const int bits = std::countr_zero(slots);
  return static_cast<std::size_t>((std::uint64_t{at} * 0x9E3779B97F4A7C15u) >> (64 - bits));
}

} // namespace

SegmentChains::Told SegmentChains::Encode(std::size_t at, const Tail &tail, std::size_t cut) const {
  static_assert(kPastLongest > kLongestRecord && 64 - kEndBits - kCheckedBits >= 3);
  const std::size_t end = tail.stop == Gathering::Stop::kTextEnds ? cut : tail.end;
  return {std::uint64_t{origin_} + at + 1,
          (std::uint64_t{static_cast<std::uint8_t>(tail.stop)} << (kEndBits + kCheckedBits)) |
              (std::uint64_t{tail.checked} << kEndBits) | (std::uint64_t{origin_} + end)};
}

std::size_t SegmentChains::Walk::At(std::uint64_t place) const {
  const auto found =
      std::lower_bound(told.begin(), told.end(), place,
                       [](const Told &entry, std::uint64_t at) { return entry.place < at; });
  return found != told.end() && found->place == place
             ? static_cast<std::size_t>(found - told.begin())
             : npos;
}

const SegmentChains::Told *SegmentChains::Walk::Find(std::uint64_t place) {
  // A search asks the places of a chain in the order they stand: the next one, nearly always.
  if (cursor + 1 < told.size() && told[cursor + 1].place == place)
    return &told[++cursor];
  if (told.empty() || place < told.front().place || place > told.back().place)
    return nullptr;
  const auto before = [](const Told &entry, std::uint64_t at) { return entry.place < at; };
  const auto from = told.begin() + static_cast<std::ptrdiff_t>(cursor);
  cursor = static_cast<std::size_t>((told[cursor].place < place
                                         ? std::lower_bound(from, told.end(), place, before)
                                         : std::lower_bound(told.begin(), from, place, before)) -
                                    told.begin());
  return told[cursor].place == place ? &told[cursor] : nullptr;
}

bool SegmentChains::Known(std::size_t at, Tail &tail) {
  const std::uint64_t place = std::uint64_t{origin_} + at + 1;
  // The latest walks first: what a later walk told of a place stands over what an earlier one did.
  // The latest is empty only while none is kept (a file without long chains).
  for (std::size_t kept = 0; kept < walks_.size() && !walks_[kept].told.empty(); ++kept) {
    if (const Told *entry = walks_[kept].Find(place)) {
      tail = Decode(*entry);
      return true;
    }
  }
  if (told_.empty())
    return false;
  const std::size_t mask = told_.size() - 1;
  for (std::size_t slot = SlotOf(place - 1, told_.size());; slot = (slot + 1) & mask) {
    const Told &entry = told_[slot];
    if (entry.place == place) {
      tail = Decode(entry);
      return true;
    }
    if (entry.place == 0)
      return false;
  }
}

void SegmentChains::Keep(std::vector<Told> &walk) {
  // A walk that goes on from where the text's end cut an earlier one, in a window that holds more
  // of the file, tells the tails of that one's places: what the walk from each of them would find,
  // going on at the cut to the tail told there, is told now, so that each is answered at once.
  // The places of one walk hold the same stop and end, but for those told so since.
  constexpr std::uint64_t kEndMask = (std::uint64_t{1} << kEndBits) - 1;
  constexpr std::uint64_t kCheckedMask = ((std::uint64_t{1} << kCheckedBits) - 1) << kEndBits;
  constexpr std::uint64_t kStopBits = kEndBits + kCheckedBits;
  const auto cutAt = [](const Told &told) {
    return static_cast<Gathering::Stop>(told.tail >> kStopBits) == Gathering::Stop::kTextEnds
               ? told.tail & kEndMask
               : ~std::uint64_t{0};
  };
  const Told &goesOn = walk.front();
  const std::uint64_t checked = (goesOn.tail & kCheckedMask) >> kEndBits;
  const bool answered = cutAt(goesOn) == ~std::uint64_t{0} || checked == kPastLongest;
  for (Walk &earlier : walks_) {
    if (earlier.told.empty() || cutAt(earlier.told.back()) != goesOn.place - 1 ||
        cutAt(goesOn) == goesOn.place - 1)
      continue;
    for (Told &told : earlier.told) {
      const std::uint64_t sum =
          std::min<std::uint64_t>(((told.tail & kCheckedMask) >> kEndBits) + checked, kPastLongest);
      // A place whose tail passes the longest record is answered without going on; the tail
      // told at the cut answers it only where that one is answered too.
      if (cutAt(told) == goesOn.place - 1 &&
          ((told.tail & kCheckedMask) >> kEndBits) < kPastLongest &&
          (answered || sum < kPastLongest))
        told.tail = (goesOn.tail & ~kCheckedMask) | (sum << kEndBits);
    }
  }
  // The earliest walk kept goes to the table, but for the places behind the window, which are
  // not asked again.
  Walk &earliest = walks_.back();
  for (const Told &told : earliest.told) {
    if (told.place > origin_)
      Remember(told);
  }
  std::rotate(walks_.begin(), walks_.end() - 1, walks_.end());
  walks_.front().told.swap(walk);
  walks_.front().cursor = 0;
  walk.clear();
}

void SegmentChains::Remember(const Told &told) {
  // Kept at most half full, so that a search for a place not told ends soon.
  if (2 * (toldCount_ + 1) > told_.size()) {
    // Places behind the window are not asked again: the table holds those of about a window.
    const auto live = static_cast<std::size_t>(std::count_if(
        told_.begin(), told_.end(), [this](const Told &entry) { return entry.place > origin_; }));
    std::vector<Told> old(std::max<std::size_t>(64, std::bit_ceil(4 * (live + 1))));
    old.swap(told_);
    toldCount_ = 0;
    for (const Told &entry : old) {
      if (entry.place > origin_)
        Place(entry);
    }
  }
  Place(told);
}

void SegmentChains::Place(const Told &told) {
  const std::size_t mask = told_.size() - 1;
  std::size_t slot = SlotOf(static_cast<std::size_t>(told.place - 1), told_.size());
  while (told_[slot].place != 0 && told_[slot].place != told.place)
    slot = (slot + 1) & mask;
  toldCount_ += told_[slot].place == 0 ? 1 : 0;
  told_[slot] = told;
}

void SegmentChains::ReadOn(std::string_view text, std::size_t origin, const BlockHabit &habit,
                           bool endsFile) {
  const std::size_t behind = origin - origin_;
  const bool sameHabit = habit.block == habit_.block && habit.stray == habit_.stray &&
                         (habit.block == 0 || habit_.At(behind).front == habit.front);
  if (origin < origin_ || origin + text.size() < origin_ + text_.size() || !sameHabit ||
      origin + text.size() >= (std::uint64_t{1} << kEndBits)) {
    std::fill(told_.begin(), told_.end(), Told{0, 0});
    toldCount_ = 0;
    for (Walk &walk : walks_)
      walk.told.clear();
  }
  if (origin < origin_ || origin + text.size() < origin_ + text_.size())
    filler_ = {};
  text_ = text;
  origin_ = origin;
  habit_ = habit;
  endsFile_ = endsFile;
  remember_ = origin + text.size() < (std::uint64_t{1} << kEndBits);
}

namespace {

// Where the filler from text[from] ends, read up to text[stop] at most: blanks and NULs, which
// long runs are made of, eight at a time.
std::size_t FillerUpTo(std::string_view text, std::size_t from, std::size_t stop) {
  constexpr std::uint64_t kEightBlanks = 0x2020202020202020;
  for (std::uint64_t eight = 0; from + sizeof eight <= stop; from += sizeof eight) {
    std::memcpy(&eight, text.data() + from, sizeof eight);
    if (eight != kEightBlanks && eight != 0)
      break;
  }
  while (from < stop && record_framing::IsFiller(text[from]))
    ++from;
  return from;
}

} // namespace

std::size_t SegmentChains::PastFillerRun(std::size_t at) {
  const std::uint64_t place = std::uint64_t{origin_} + at;
  // Within a run read before, the filler goes on from where that read stopped: at the text's end
  // of an earlier window, it may go on in this one.
  for (FillerRun &run : filler_) {
    if (place >= run.from && place < run.to) {
      const std::size_t past =
          FillerUpTo(text_, static_cast<std::size_t>(run.to - origin_), text_.size());
      run.to = std::uint64_t{origin_} + past;
      return past;
    }
  }
  // Filler that reaches a run read before, which begins past the place, goes on as that run does.
  FillerRun *reached = nullptr;
  std::size_t stop = text_.size();
  for (FillerRun &run : filler_) {
    if (run.from > place && run.to > run.from && run.from - origin_ < stop) {
      stop = static_cast<std::size_t>(run.from - origin_);
      reached = &run;
    }
  }
  std::size_t past = FillerUpTo(text_, at, stop);
  // A place of no filler, or the text's end, leaves the runs read as they are.
  if (past == at)
    return past;
  if (reached != nullptr && past == stop) {
    past = FillerUpTo(text_, static_cast<std::size_t>(reached->to - origin_), text_.size());
    *reached = {place, std::uint64_t{origin_} + past};
    return past;
  }
  // The new run takes the place of one that ends before it, which a search going on past it asks
  // no more, or else of the shorter one: places whose segments end in turn in a short run and a
  // long one read neither again.
  FillerRun &left =
      filler_[0].to <= place || (filler_[1].to > place &&
                                 filler_[0].to - filler_[0].from <= filler_[1].to - filler_[1].from)
          ? filler_[0]
          : filler_[1];
  left = {place, std::uint64_t{origin_} + past};
  return past;
}

bool SegmentChains::EndsInSegmentAt(std::size_t at) const {
  const std::size_t stray = habit_.StrayAt(text_, at);
  const std::optional<ControlWord> word = ControlWordAt(text_, at + stray);
  return !word || (!word->BeginsRecord() &&
                   word->DataLength() > text_.size() - (at + stray + kControlWordLength));
}

SegmentChains::Tail SegmentChains::Walked(std::size_t at) {
  using Stop = Gathering::Stop;
  // A control word that begins a record stops the chain at once, as the walk's first tests below
  // tell it: that is told from the text without a look at the table, and not remembered, lest a run
  // of such places (a run of the digit 1) fill it with tails as quick to tell, each a miss of the
  // cache. The table holds the same for such a place, where it holds one.
  {
    const std::size_t stray = habit_.StrayAt(text_, at);
    if (const std::optional<ControlWord> word = ControlWordAt(text_, at + stray);
        word && word->BeginsRecord())
      return {0, word->lengthDigits ? Stop::kRecordBegins : Stop::kNoControlWord, at + stray};
  }
  Tail tail;
  bool known = Known(at, tail);
  bool answered = known && Answers(tail);
  // Nearly every place a search asks is answered at once.
  if (answered) {
    if (tail.stop == Stop::kTextEnds)
      tail.end = text_.size();
    return tail;
  }
  // The segments that go on with a record, up to one whose tail is known or that stops them.
  goingOn_.clear();
  std::size_t cut = npos; // where the text's end cut the chain
  // A walk is remembered only where what it met is what the whole file holds there: stray digits
  // at a front that the text's end may cut short read as a control word, and filler that runs to
  // the text's end may be followed by more filler or by strays, so such a walk is told again in a
  // later window.
  bool settled = true;
  for (;; known = Known(at, tail), answered = known && Answers(tail)) {
    if (answered) {
      if (tail.stop == Stop::kTextEnds) {
        cut = tail.end;
        tail.end = text_.size();
      }
      break;
    }
    if (known && tail.end != at) {
      goingOn_.push_back({at, tail.checked, true});
      at = tail.end;
      continue;
    }
    settled = settled && !MayBeCutShort(at);
    const std::size_t stray = habit_.StrayAt(text_, at);
    const std::optional<ControlWord> word = ControlWordAt(text_, at + stray);
    const std::size_t dataAt = at + stray + kControlWordLength;
    if (!word || (!word->BeginsRecord() && word->DataLength() > text_.size() - dataAt)) {
      tail = {0, Stop::kTextEnds, text_.size()};
      cut = at;
    } else if (!word->lengthDigits) {
      tail = {0, Stop::kNoControlWord, at + stray};
    } else if (word->BeginsRecord()) {
      tail = {0, Stop::kRecordBegins, at + stray};
    } else if (word->EndsRecord()) {
      tail = {0, Stop::kLastSegment, dataAt + word->DataLength()};
    } else {
      goingOn_.push_back({at, word->DataLength(), false});
      const std::size_t end = dataAt + word->DataLength();
      at = PastFiller(end);
      settled = settled && !(at == text_.size() && at != end) && !MayBeCutShort(at);
      bool unsure = false;
      const std::optional<Stop> stop =
          SegmentsBreakOff(text_, dataAt, end, at, habit_, endsFile_, &unsure);
      settled = settled && !unsure;
      if (stop) {
        // The stop belongs to the segment before, not to the place after it.
        tail = {0, *stop, end};
        break;
      }
      continue;
    }
    if (remember_ && settled)
      walk_.push_back(Encode(at, tail, cut));
    break;
  }
  for (auto segment = goingOn_.rbegin(); segment != goingOn_.rend(); ++segment) {
    tail.checked = std::min(tail.checked + segment->data, kPastLongest);
    if (remember_ && settled && !segment->told)
      walk_.push_back(Encode(segment->at, tail, cut));
  }
  // A short walk goes to the table, lest it push a long one out of those kept as they were told;
  // what it tells of a place that one of those holds stands there too.
  if (constexpr std::size_t kShortWalk = 8; walk_.size() < kShortWalk) {
    for (const Told &told : walk_) {
      for (std::size_t kept = 0; kept < walks_.size() && !walks_[kept].told.empty(); ++kept) {
        if (const std::size_t place = walks_[kept].At(told.place); place != npos)
          walks_[kept].told[place] = told;
      }
      Remember(told);
    }
    walk_.clear();
  } else {
    // Told from the last place back: kept in the order the places stand.
    std::reverse(walk_.begin(), walk_.end());
    Keep(walk_);
  }
  return tail;
}

Gathering GatherSegments(std::string_view text, std::size_t at, std::string &data,
                         SegmentChains *chains, const BlockHabit &given) {
  const BlockHabit &habit = chains != nullptr ? chains->Habit() : given;
  using Stop = Gathering::Stop;
  data.clear();
  Gathering gathering;
  RecordBound bound;
  bool bounded = false; // the front of the data told its bound, and the rest keeps within it
  const auto stopped = [&gathering](Stop stop, std::size_t end) {
    gathering.stop = stop;
    gathering.end = end;
    return gathering;
  };
  for (;;) {
    const std::size_t past = chains != nullptr ? chains->PastFiller(at) : PastFiller(text, at);
    if (const std::optional<Stop> stop =
            gathering.segments > 0 ? SegmentsBreakOff(text, gathering.lastDataAt, at, past, habit,
                                                      chains != nullptr && chains->EndsFile())
                                   : std::nullopt)
      return stopped(*stop, at);
    gathering.filledOutBlock =
        gathering.filledOutBlock || (past != at && habit.FillsOutBlock(at, past));
    at = past;
    // Once the front of the data tells its bound, the segments after it are read only where they
    // end the record within it: any other stop needs nothing past the front.
    if (const std::size_t limit =
            gathering.segments > 0 && !bounded ? RecordBound::Limit(data) : npos;
        limit != npos) {
      std::optional<SegmentChains> own;
      SegmentChains &known =
          chains != nullptr ? *chains : own.emplace(SegmentChains::ForOneAsk(text, habit));
      const SegmentChains::Tail tail = known.From(at);
      if (data.size() + tail.checked > limit)
        return stopped(Stop::kPastItsLength, tail.end);
      if (tail.stop != Stop::kLastSegment)
        return stopped(tail.stop, tail.end);
      bounded = true;
    }
    // Stray digits at a block's front, where the file's other blocks show them, are passed over.
    if (const std::size_t stray = gathering.segments > 0 ? habit.StrayAt(text, at) : 0; stray > 0) {
      gathering.strays.push_back({at, at + stray - 1, Fault::kBetweenSegments});
      at += stray;
    }
    const std::optional<ControlWord> word = ControlWordAt(text, at);
    if (!word)
      return stopped(Stop::kTextEnds, text.size());
    // Five octets whose length is not four digits begin no segment.
    if (gathering.segments > 0 && !word->lengthDigits)
      return stopped(Stop::kNoControlWord, at);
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

namespace {

GatheredRecord Judge(std::string_view text, std::string_view data, const Gathering &gathering,
                     Asked asked, bool namesStrays) {
  const std::size_t stated = StatedLengthAt(data, 0);
  if (stated == npos)
    return {Fault::kSegmentsWithoutLength, 0, std::nullopt};
  // The one test of a plain record too: a record its structure proves, filler after it, whatever
  // its leader states.
  const LeaderAt leader = ClassifyLeader(data, 0);
  // Only data that ends on a record terminator or filler may hold a proven record with filler
  // after it: nearly every place a search judges fails that, and is not walked for a directory.
  if (asked != Asked::kEvidence && !data.empty() &&
      (data.back() == kEndOfRecord || record_framing::IsFiller(data.back()))) {
    if (const record_framing::Proof proof = record_framing::ProveRecord(data, 0);
        proof.proven && FillerStart(data, proof.end, data.size()) == proof.end &&
        (proof.end != stated || leader != LeaderAt::kEndsAtItsLength))
      return {Fault::kNone, proof.end, std::nullopt};
  }
  if (leader == LeaderAt::kNot || leader == LeaderAt::kCut)
    return {Fault::kNoLeader, 0, std::nullopt};
  // The stated length ends on a record terminator in the last segment: no segment that goes on
  // with the record passed it.
  if (leader == LeaderAt::kEndsAtItsLength && stated >= gathering.lastSegmentAt &&
      NoRecordBeginsPastItsLength(text, data, gathering, stated, asked))
    return {Fault::kNone, stated,
            namesStrays ? OctetsPastItsLength(data, gathering, stated) : std::nullopt};
  if (asked != Asked::kEvidence) {
    if (const std::size_t length = LengthItsDirectoryGives(data, leader); length != npos)
      return {Fault::kNone, length, std::nullopt};
  }
  return {Fault::kOtherLength, 0, std::nullopt};
}

} // namespace

GatheredRecord JudgeGathered(std::string_view text, std::string_view data,
                             const Gathering &gathering, Asked asked) {
  return Judge(text, data, gathering, asked, true);
}

bool SegmentBeginsRecordAt(std::string_view text, std::size_t at, bool reachesEnd) {
  SegmentChains chains(text);
  return SegmentBeginsRecordAt(text, at, reachesEnd, chains);
}

bool SegmentBeginsRecordAt(std::string_view text, std::size_t at, bool reachesEnd,
                           SegmentChains &chains) {
  return MayBeginRecordAt(text, at) && BeginsRecordInStep(text, at, reachesEnd, chains);
}

std::size_t NextSegmentStart(std::string_view text, std::size_t from, std::size_t to,
                             bool reachesEnd, const BlockHabit &habit) {
  SegmentChains chains(text, habit);
  return NextSegmentStart(text, from, to, reachesEnd, chains);
}

std::size_t NextSegmentStart(std::string_view text, std::size_t from, std::size_t to,
                             bool reachesEnd, SegmentChains &chains) {
  to = std::min(to, text.size());
  std::size_t at = from;
  // Damage of digits may hold a place that may begin a segment every few octets: the places are
  // told 64 at a time, without a branch for each (MayStartMask), and only those are tried.
  for (; at < to && text.size() - at >= kMaskedOctets; at += 64) {
    std::uint64_t places = MayStartMask(text.data() + at);
    if (to - at < 64)
      places &= (std::uint64_t{1} << (to - at)) - 1;
    for (; places != 0; places &= places - 1) {
      const std::size_t place = at + static_cast<std::size_t>(std::countr_zero(places));
      if (MayBeginRecordAt(text, place) && BeginsRecordInStep(text, place, reachesEnd, chains))
        return place;
    }
  }
  for (; at < to; ++at) {
    if (MayStartSegmentedRecord(text[at]) && MayBeginRecordAt(text, at) &&
        BeginsRecordInStep(text, at, reachesEnd, chains))
      return at;
  }
  return npos;
}

namespace {

SegmentedFrame FrameAt(std::string_view text, std::size_t at, bool reachesEnd, std::string &record,
                       const BlockHabit &habit, SegmentChains *chains) {
  using Kind = SegmentedFrame::Kind;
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
  if (!word->BeginsRecord() || !word->lengthDigits)
    return {Kind::kDamage, at, npos, Fault::kNoSegmentStart};
  // A record of one segment is judged where it stands, and its data copied only when it holds
  // one, as gathering would have gathered it.
  Gathering gathering;
  std::string_view data;
  const bool oneSegment = word->Code() == 0;
  if (oneSegment) {
    data = SegmentData(text, at, *word);
    const std::size_t dataAt = at + kControlWordLength;
    const bool cut = data.size() < word->DataLength();
    gathering = {cut ? Gathering::Stop::kTextEnds : Gathering::Stop::kLastSegment,
                 cut ? text.size() : dataAt + data.size(),
                 0,
                 dataAt,
                 1,
                 {}};
  } else {
    gathering = GatherSegments(text, at, record, chains, habit);
    data = record;
  }
  // A record that filler before it pushed past the text at hand is read again from its first
  // octet.
  if (gathering.stop == Gathering::Stop::kTextEnds && !reachesEnd && at > 0)
    return {Kind::kReadOn, at, at, Fault::kNone};
  GatheredRecord inStep;
  std::optional<Fault> judged;
  // A leader whose base address shows no field terminator may state it wrong: the record's
  // structure may prove it still.
  if (gathering.stop == Gathering::Stop::kLastSegment &&
      (FaultShownBy(data) == Fault::kNone || record_framing::ProveRecord(data, 0).proven)) {
    inStep = JudgeGathered(text, data, gathering, Asked::kRecord);
    judged = inStep.fault;
  } else {
    inStep.fault = Fault::kOtherLength;
  }
  if (inStep.fault == Fault::kNone) {
    if (oneSegment)
      record.assign(data.substr(0, inStep.length));
    return FramedRecord(at, gathering, inStep, record);
  }
  return DamageInStep(text, at, reachesEnd, gathering, data, habit, judged);
}

} // namespace

namespace {

// Whether the segments of the record that begins at text[at], read with the chains' habit, stop
// on one that took in the strays at a block's front.
bool TakesInStrays(std::string_view text, std::size_t at, SegmentChains &chains) {
  if (chains.Habit().stray == 0)
    return false;
  std::string &data = chains.Scratch();
  return GatherSegments(text, at, data, &chains).stop == Gathering::Stop::kStraysTakenIn;
}

// Whether the text shows a front of blocks of `habit`'s size at text[at], counted anew: the
// writer's strays there before a control word, and the segments read in step from it past the
// strays at the next two fronts, each within its block. `steps` counts down the segments and the
// octets of filler read; a walk that runs out of them spends them all. `endShows`: a text that
// ends before the third front, past two in step, shows them as well.
bool FrontsInStepAt(std::string_view text, std::size_t at, const BlockHabit &habit,
                    std::size_t &steps, bool endShows) {
  constexpr std::size_t kFrontsInStep = 3;
  const BlockHabit counted{habit.block, habit.stray, at % habit.block};
  std::size_t fronts = 0;
  const std::optional<ControlWord> first = ControlWordAt(text, at + habit.stray);
  bool begins = first && first->BeginsRecord();
  for (std::size_t next = at; fronts < kFrontsInStep; --steps) {
    if (steps == 0)
      return false;
    if (endShows && next >= text.size() && fronts >= kFrontsInStep - 1)
      return true;
    const std::size_t stray = counted.StrayAt(text, next);
    const std::size_t room = habit.block - (next + habit.block - at % habit.block) % habit.block;
    if (room == habit.block && stray == 0)
      return false;
    const std::optional<ControlWord> word = ControlWordAt(text, next + stray);
    if (!word || !word->allDigits || word->length < kControlWordLength ||
        word->BeginsRecord() != begins || stray + word->length > room)
      return false;
    fronts += stray > 0 ? 1 : 0;
    begins = word->EndsRecord();
    // Filler after a segment fills out its block at most: it is read up to the next front, each
    // octet of it a step.
    const std::size_t front = std::min(next + room, text.size());
    const std::size_t end = next + stray + word->length;
    for (next = end; next < front && record_framing::IsFiller(text[next]);)
      ++next;
    if (next - end >= steps) {
      steps = 0;
      return false;
    }
    steps -= next - end;
  }
  return true;
}

// The first place in text[from, to) where the text shows fronts of blocks of `habit`'s size
// counted anew (FrontsInStepAt), up to `steps` segments read; npos where none does.
std::size_t FrontsShownAnew(std::string_view text, std::size_t from, std::size_t to,
                            const BlockHabit &habit, std::size_t &steps) {
  for (std::size_t at = from; at < to && steps > 0; ++at) {
    if (StrayDigitsAt(text, at, habit.stray) && FrontsInStepAt(text, at, habit, steps))
      return at;
  }
  return npos;
}

} // namespace

std::size_t NextSegmentStartPastDamage(std::string_view text, std::size_t from, std::size_t to,
                                       bool reachesEnd, BlockHabit &habit) {
  if (habit.block == 0)
    return NextSegmentStart(text, from, to, reachesEnd, habit);
  to = std::min(to, text.size());
  // The counts of the blocks: as counted, then from a front a few octets either way. Damage inside
  // a long record may have moved the blocks after it further than that, each octet put in or taken
  // out moving them on: where the writer leaves strays, they are counted too from a few places
  // where the text shows their fronts again (the strays at three in step), the segments read for
  // them no more than the octets looked at. The first place any count finds wins, the earlier
  // count where two find the same. Each count's chains, and those of the blocks as counted, are
  // told once for all the places it gives up; the counts are searched a stretch at a time, all of
  // them over one stretch before the next, the stretches doubling, so that a search costs them
  // the octets up to the record it finds, not up to the end of the text.
  constexpr std::size_t kMostCountsAnew = 4;
  constexpr std::size_t kFirstStretch = 4096;
  struct Count {
    BlockHabit habit;
    SegmentChains chains;
    std::size_t searched; // up to where it has been searched
  };
  const BlockHabit given = habit;
  SegmentChains counted(text, given);
  std::vector<Count> counts;
  counts.reserve(1 + 2 * kLongestStray + kMostCountsAnew);
  const auto countFrom = [&](std::size_t by) {
    const BlockHabit other{given.block, given.stray, (given.front + by) % given.block};
    counts.push_back({other, SegmentChains(text, other), from});
  };
  countFrom(0);
  for (std::size_t moved = 1; moved <= 2 * kLongestStray; ++moved)
    countFrom(moved <= kLongestStray ? moved : given.block - (moved - kLongestStray));
  std::size_t found = npos;
  const auto search = [&](std::size_t index, std::size_t end) {
    Count &count = counts[index];
    if (count.searched >= end)
      return;
    std::size_t at = NextSegmentStart(text, count.searched, end, reachesEnd, count.chains);
    // A record one of whose segments took in the strays at a front of the blocks as counted is
    // damage however else they are counted: the strays one block on show them counted from there.
    while (index > 0 && at < end && TakesInStrays(text, at, counted))
      at = NextSegmentStart(text, at + 1, end, reachesEnd, count.chains);
    count.searched = end;
    if (at < found) {
      found = at;
      habit = count.habit;
    }
  };
  std::vector<std::size_t> movedAnew;
  std::size_t lookedAnew = from;
  std::size_t steps = 0;
  std::size_t stepsUpTo = from; // the octets whose steps have been given
  for (std::size_t stretch = kFirstStretch;; stretch *= 2) {
    const std::size_t limit = to - std::min(to, from) > stretch ? from + stretch : to;
    for (std::size_t index = 0; index < counts.size(); ++index)
      search(index, std::min(limit, found));
    while (given.stray != 0 && movedAnew.size() < kMostCountsAnew &&
           lookedAnew < std::min(limit, found)) {
      const std::size_t end = std::min(limit, found);
      steps += end - std::min(end, stepsUpTo);
      stepsUpTo = std::max(stepsUpTo, end);
      const std::size_t shown = FrontsShownAnew(text, lookedAnew, end, given, steps);
      lookedAnew = shown == npos ? end : shown + 1;
      if (shown == npos)
        break;
      const std::size_t by =
          (shown % given.block + given.block - given.front % given.block) % given.block;
      if (by > kLongestStray && by < given.block - kLongestStray &&
          std::find(movedAnew.begin(), movedAnew.end(), by) == movedAnew.end()) {
        movedAnew.push_back(by);
        countFrom(by);
        search(counts.size() - 1, std::min(limit, found));
      }
    }
    if (found == npos && limit < to)
      continue;
    // A record that lies within a block is found at the same place however the blocks are
    // counted, and the count as given wins. Where that count does not show the blocks past the
    // record and another that finds the record there does, the nearest such is taken: else each
    // record after it that spans a front reads as damage. A count shows the blocks where a block
    // begins at its next two fronts past the record (the first, where the text ends before the
    // second): the strays, a control word with a segment's code, and a segment the block holds,
    // the filler after which is not read on (a search past damage may ask it at many places of
    // one block). Not where the search passed over no more than the habit's strays, which move
    // no front: the front past the record may have moved for damage after it, which the blocks
    // as given tell (kStraysTakenIn).
    const auto showsBlock = [&](const BlockHabit &blocks) {
      const std::size_t front =
          found +
          (blocks.front % blocks.block + blocks.block - found % blocks.block) % blocks.block;
      for (const std::size_t at : {front, front + blocks.block}) {
        if (at != front &&
            text.size() - std::min(text.size(), at) < blocks.stray + kControlWordLength)
          return true;
        const std::optional<ControlWord> word = ControlWordAt(text, at + blocks.stray);
        if (!word || word->Code() > 3 || !BlockBeginsAt(text, at, blocks, false))
          return false;
      }
      return true;
    };
    if (found != npos && found - from >= given.stray && habit.front == given.front &&
        !showsBlock(given)) {
      // The counts nearest the given first, an octet either way, then two, and so on: damage moves
      // the blocks an octet at a time, and digits in a record's data may read as a block's
      // beginning a few octets off.
      std::vector<std::size_t> nearestFirst(counts.size() - 1);
      std::iota(nearestFirst.begin(), nearestFirst.end(), std::size_t{1});
      const auto distance = [&](std::size_t index) {
        const std::size_t by =
            (counts[index].habit.front + given.block - given.front) % given.block;
        return std::min(by, given.block - by);
      };
      std::stable_sort(nearestFirst.begin(), nearestFirst.end(),
                       [&](std::size_t a, std::size_t b) { return distance(a) < distance(b); });
      for (const std::size_t index : nearestFirst) {
        Count &count = counts[index];
        if (showsBlock(count.habit) &&
            NextSegmentStart(text, found, found + 1, reachesEnd, count.chains) == found) {
          habit = count.habit;
          break;
        }
      }
    }
    return found;
  }
}

namespace {

// The record at the front of the text, its segments' chains told in `chains` when there are some.
SegmentedFrame FrameRecordWith(std::string_view text, bool reachesEnd, std::string &record,
                               const BlockHabit &habit, SegmentChains *chains) {
  record.clear();
  const std::size_t at = PastFiller(text, 0);
  SegmentedFrame frame = FrameAt(text, at, reachesEnd, record, habit, chains);
  // Filler before a record fills out a block up to the front of the next; filler before damage
  // may end anywhere.
  if (frame.blockFront == npos && at > 0 && frame.kind != SegmentedFrame::Kind::kDamage)
    frame.blockFront = at;
  return frame;
}

} // namespace

SegmentedFrame FrameSegmentedRecord(std::string_view text, bool reachesEnd, std::string &record,
                                    const BlockHabit &habit) {
  return FrameRecordWith(text, reachesEnd, record, habit, nullptr);
}

SegmentedFrame FrameSegmentedRecord(std::string_view text, bool reachesEnd, std::string &record,
                                    SegmentChains &chains) {
  return FrameRecordWith(text, reachesEnd, record, chains.Habit(), &chains);
}

bool IsSegmented(std::string_view head) {
  BlockHabit habit;
  return IsSegmented(head, habit);
}

bool IsSegmented(std::string_view head, BlockHabit &habit) {
  // A head that holds records of one layout from its first octet to its end needs no search.
  const std::size_t start = PastFiller(head, 0);
  // One search over the head: the segments of its chains are followed once.
  habit = FindBlockHabit(head);
  // So does a writer's habit of stray digits before its blocks, which only segments read in step
  // past them show: damage that moved the blocks after it may leave few records in step with the
  // blocks counted from the file's front, and the strays with the first control word read as the
  // length of a plain record that the head cuts.
  if (habit.stray != 0)
    return true;
  SegmentChains chains(head, habit);
  if (RunFrom(head, start, kPlain, chains).reachesHeadEnd)
    return false;
  if (RunFrom(head, start, kSegmented, chains).reachesHeadEnd)
    return true;
  const Run plain = LongestRun(head, kPlain, chains);
  const Run segmented = LongestRun(head, kSegmented, chains);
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
