// Where record text begins and ends in a stream of octets, and what of it is whole: the one set of
// rules by which the file reader finds records and the load judges and mends the text it is given.
//
// A leader at a place is one of four things (ClassifyLeader), each named for what it checks: no
// leader; one whose directory ends at its base address (five digits of record length, and a base
// address of data, leader/12-16 read as the load reads it, that stands just past a field
// terminator, as it does at the end of a directory); one that also ends at its length (its stated
// length ends on a record terminator); one that the end of the text cuts. Whether the directory
// entries of a leader are whole (twelve octets each, their numbers digits) is a test of its own
// (EntriesWhole): digits of a field seldom pass it.
//
// Where the record that starts at the front of a text ends is decided once (FrameRecord), and
// where the next one starts depends on where the search stands (Context): between records a leader
// whose directory ends at its base address begins one; inside a record's text only one that also
// ends at its length, or whose entries are whole, does, so that a record never takes in another;
// inside damage only one that ends at its length, or whose entries are whole right after the end
// of a field, so that digits of a damaged record's own leader or directory make up no record.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "record/octets.h"
#include "record/record_text_format.h"

namespace vellum::record_framing {

// The longest text a record's length can state.
inline constexpr std::size_t kLongestRecord = record_text::kLongestRecord;

enum class LeaderAt {
  kNot,                 // no record starts there
  kDirectoryEndsAtBase, // five digits of length, and a base address of data just past a field
                        // terminator
  kEndsAtItsLength,     // its directory ends at its base address, and its stated length ends on
                        // a record terminator
  kCut,                 // the text ends inside the length, the leader or the directory it describes
};

// The number that five digits at text[at] write; npos when the text ends inside them or one is not
// a digit. Every place a search for a record tries asks this of its length and of its base
// address, so the first four digits are tested and joined in one word, as DigitsOfEntry does.
constexpr std::size_t FiveDigitsAt(std::string_view text, std::size_t at) {
  constexpr std::size_t kDigits = record_text::kLengthDigits;
  if (at > text.size() || text.size() - at < kDigits)
    return std::string_view::npos;
  const unsigned last = static_cast<unsigned char>(text[at + 4]) - unsigned{'0'};
  if (std::is_constant_evaluated()) {
    std::size_t value = 0;
    for (std::size_t i = 0; i < kDigits; ++i) {
      const unsigned digit = static_cast<unsigned char>(text[at + i]) - unsigned{'0'};
      if (digit > 9)
        return std::string_view::npos;
      value = value * 10 + digit;
    }
    return value;
  }
  std::uint32_t word = 0; // text[at, at + 4), the first digit in the lowest octet
  std::memcpy(&word, text.data() + at, sizeof word);
  if constexpr (std::endian::native == std::endian::big)
    word = __builtin_bswap32(word);
  constexpr std::uint32_t kHigh = 0xF0F0F0F0;
  constexpr std::uint32_t kZeros = 0x30303030;
  if ((word & kHigh) != kZeros || ((word + 0x06060606) & kHigh) != kZeros || last > 9)
    return std::string_view::npos;
  // Joined a pair at a time, then the two pairs, as DigitsOfEntry joins them.
  word = ((word & 0x0F0F0F0F) * ((10u << 8) + 1)) >> 8;
  word = ((word & 0x00FF00FF) * ((100u << 16) + 1)) >> 16;
  return std::size_t{word & 0xFFFF} * 10 + last;
}

// The one reading of a leader's length (leader/00-04): the record length that five digits at
// text[at] state; npos when the text ends inside them or one is not a digit.
constexpr std::size_t StatedLengthAt(std::string_view text, std::size_t at) {
  return FiveDigitsAt(text, at);
}

// The one reading of a leader's base address of data (leader/12-16) at text[at]: five digits
// straight, anything else as the load has always read it (NumberIn: blanks skipped, the first
// other octet that is no digit ends it), what the text holds of it when it ends inside it.
inline std::int64_t BaseAddressAt(std::string_view text, std::size_t at) {
  const std::size_t from = at + record_text::kBaseAddressAt;
  if (const std::size_t base = FiveDigitsAt(text, from); base != std::string_view::npos)
    return static_cast<std::int64_t>(base);
  return record_text::NumberIn(record_text::Slice(text, from, record_text::kLengthDigits));
}

// What kind of leader stands at text[at].
// Every place a search tries asks this, nearly always of five digits of length and of base address:
// those are told inline, anything else out of line (given the stated length, npos when none).
LeaderAt ClassifyLeaderOtherwise(std::string_view text, std::size_t at, std::size_t length);
inline LeaderAt ClassifyLeader(std::string_view text, std::size_t at) {
  const std::size_t length = StatedLengthAt(text, at);
  const std::size_t base = FiveDigitsAt(text, at + record_text::kBaseAddressAt);
  if (length == std::string_view::npos || base == std::string_view::npos) [[unlikely]]
    return ClassifyLeaderOtherwise(text, at, length);
  if (text.size() - at < record_text::kLeaderLength)
    return LeaderAt::kCut;
  if (base < 1)
    return LeaderAt::kNot;
  const std::size_t directoryEnd = at + base - 1;
  if (directoryEnd >= text.size())
    return LeaderAt::kCut;
  if (text[directoryEnd] != octets::kEndOfField)
    return LeaderAt::kNot;
  return length > record_text::kLengthDigits && length <= text.size() - at &&
                 text[at + length - 1] == octets::kEndOfRecord
             ? LeaderAt::kEndsAtItsLength
             : LeaderAt::kDirectoryEndsAtBase;
}

// Whether the leader's directory ends at its base address (ends at its length or not).
constexpr bool DirectoryEndsAtBase(LeaderAt leader) {
  return leader == LeaderAt::kDirectoryEndsAtBase || leader == LeaderAt::kEndsAtItsLength;
}

// One entry of a directory: its twelve octets, its tag, and its field's length (the field
// terminator included) and start as the load reads them (NumberIn); `digits` tells whether both
// numbers are all digits.
struct DirectoryEntry {
  std::string_view text;
  std::string_view tag;
  std::int64_t length = 0;
  std::int64_t start = 0;
  bool digits = false;
};

// The numbers of the directory entry whose twelve octets begin at `entry`, when its nine digits
// of numbers are all digits (`digits`): read at once, eight of them in one word. Zeros and no
// `digits` otherwise.
struct EntryDigits {
  std::int64_t length = 0;
  std::int64_t start = 0;
  bool digits = false;
};
[[gnu::always_inline]] inline EntryDigits DigitsOfEntry(const char *entry) {
  std::uint64_t word = 0; // entry[3, 11): the length's four digits and the start's first four
  std::memcpy(&word, entry + 3, sizeof word);
  if constexpr (std::endian::native == std::endian::big)
    word = __builtin_bswap64(word);
  const unsigned last = static_cast<unsigned char>(entry[11]) - unsigned{'0'};
  constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0;
  constexpr std::uint64_t kZeros = 0x3030303030303030;
  if ((word & kHigh) != kZeros || ((word + 0x0606060606060606) & kHigh) != kZeros || last > 9)
      [[unlikely]]
    return {};
  // The eight digit values, one an octet (the first digit in the lowest), are joined a pair at a
  // time: multiplying a 16-bit lane by kPairs adds ten times its low octet (the earlier digit) to
  // its high octet (the later one), and the shift brings that sum down; kFours does the same
  // with the two-digit numbers of a 32-bit lane, a hundred times the earlier. The low 32 bits end
  // up holding the length, the high 32 bits the start's first four digits.
  constexpr std::uint64_t kPairs = (10 << 8) + 1;   // 2561
  constexpr std::uint64_t kFours = (100 << 16) + 1; // 6553601
  word = ((word & 0x0F0F0F0F0F0F0F0F) * kPairs) >> 8;
  word = ((word & 0x00FF00FF00FF00FF) * kFours) >> 16;
  return {static_cast<std::int64_t>(word & 0xFFFF),
          static_cast<std::int64_t>(((word >> 32) & 0xFFFF) * 10 + last), true};
}

// The one reading of a directory entry (twelve octets). Nearly every entry is all digits
// (DigitsOfEntry); only an entry that is not is read again as the load reads it.
[[gnu::always_inline]] inline DirectoryEntry ReadEntry(std::string_view entry) {
  const EntryDigits numbers = DigitsOfEntry(entry.data());
  if (!numbers.digits) [[unlikely]]
    return {entry, entry.substr(0, 3), record_text::NumberIn(entry.substr(3, 4)),
            record_text::NumberIn(entry.substr(7, 5)), false};
  return {entry, entry.substr(0, 3), numbers.length, numbers.start, true};
}

// Calls visit(entry) for each whole entry of a directory (the text between the leader and the
// field terminator that ends the directory), in order, for as long as visit returns true (a visit
// that returns nothing goes through them all); returns the number of octets of a partial entry
// left at its end, or the octets from the entry at which the walk stopped.
template <typename Visit> std::size_t WalkDirectory(std::string_view directory, Visit &&visit) {
  constexpr std::size_t kEntry = record_text::kDirectoryEntryLength;
  std::size_t at = 0;
  for (; at + kEntry <= directory.size(); at += kEntry) {
    const DirectoryEntry entry = ReadEntry(directory.substr(at, kEntry));
    if constexpr (std::is_same_v<decltype(visit(entry)), bool>) {
      if (!visit(entry))
        break;
    } else {
      visit(entry);
    }
  }
  return directory.size() - at;
}

// What the directory of a record whose directory ends at its base address, at the front of a
// text, tells of it.
struct DirectoryShape {
  std::size_t base = 0; // its base address of data
  // The end of the data its directory describes: past the base address, the farthest end of a
  // field that an entry of digits gives.
  std::size_t describedEnd = 0;
  bool entriesWhole = false; // twelve octets each, and every entry's numbers are digits
};
DirectoryShape ShapeOf(std::string_view text);

// Whether the directory entries of the leader at text[at], whose directory ends at its base
// address, are whole: twelve octets each, every entry's numbers digits. The test stops at the
// first entry that is not.
bool EntriesWhole(std::string_view text, std::size_t at);

// What the structure of the text at a place proves of a record there, whatever numbers its
// leader states: five digits of length and of base address; a directory of whole entries whose
// numbers are digits (at least one, no field terminator among their octets) ending on a field
// terminator; every field, from the octet after that terminator, ending on its own terminator
// where its entry says, none before, the fields taking the data one after another from its first
// octet; and a record terminator right after the data the directory describes. A leader one octet
// short (its directory from leader/23 on, the base address it states just past the directory's
// terminator) proves a record as well; the repair puts a blank in it. Digits of a field seldom make
// all of this: no place inside a sound record does.
struct Proof {
  bool proven = false;
  bool leaderShort = false;     // the leader lacks one octet
  std::size_t directoryEnd = 0; // where the directory's terminator stands, from the place
  std::size_t end = 0;          // past the record terminator, from the place
};

// Proves records at places of one text. Where a directory's entries run is remembered for each
// of the twelve places an entry can start at modulo twelve, so a search that tries every place of
// a run of digits walks each entry once. All places whose directory is a part of one walk read
// their fields from the same data, so what the entries from each one on to the directory's end
// prove is told once for the walk, and each place is then judged at once; once the fields read
// through add up to a few records, whether a field ends on its only terminator is told by counts
// of field terminators.
class RecordProver {
public:
  explicit RecordProver(std::string_view text) : text_(text) {}

  Proof At(std::size_t at);

  // Whether the structure at text[at] may prove a record: five digits of length and of base
  // address, and a whole first entry of a directory from leader/24, or from leader/23 for a
  // leader one octet short. Nearly every place a search tries fails these, and none that fails
  // them is proven.
  static bool MayProve(std::string_view text, std::size_t at) {
    return (FirstEntryWhole(text, at + record_text::kLeaderLength) ||
            FirstEntryWhole(text, at + record_text::kLeaderLength - 1)) &&
           FiveDigitsAt(text, at) != std::string_view::npos &&
           FiveDigitsAt(text, at + record_text::kBaseAddressAt) != std::string_view::npos;
  }

private:
  // Whether a whole entry, its numbers digits, starts at text[at]: no directory's terminator
  // there, none in its tag.
  static bool FirstEntryWhole(std::string_view text, std::size_t at) {
    return at <= text.size() && text.size() - at >= record_text::kDirectoryEntryLength &&
           text[at] != octets::kEndOfField && text[at + 1] != octets::kEndOfField &&
           text[at + 2] != octets::kEndOfField && DigitsOfEntry(text.data() + at).digits;
  }

  // Where the directory whose first entry starts at text[from] ends on its terminator; npos when
  // an entry is not whole or the text ends first.
  std::size_t DirectoryEndFrom(std::size_t from);

  // What the entries of a walk from one of them to the directory's end prove of their fields.
  struct Entries {
    bool fieldsEnd = true;    // every field ends on its only terminator where its entry says
    bool fromFirst = false;   // some field starts at the data's first octet
    std::size_t taken = 0;    // the octets the fields take, added up
    std::size_t furthest = 0; // the furthest end of a field, past the data's start
  };
  struct Walk {
    std::size_t from = std::string_view::npos;
    std::size_t to = 0;     // the last entry start the walk reached
    std::size_t result = 0; // the terminator, or npos
    bool atBound = false;   // stopped at the longest a record can be from where it was asked
    bool told = false;      // what its entries prove from each on is kept
  };
  // What the entries of a walk that ended on its terminator prove, from each on.
  const std::vector<Entries> &EntriesOf(Walk &walk);
  // What the entries from text[first] to the directory's end prove, read in turn.
  Entries EntriesFrom(std::size_t first, std::size_t directoryEnd);
  // Whether the field that starts at text[start] ends on its only terminator at text[stated].
  bool FieldEndsAt(std::size_t start, std::size_t stated);
  // Whether no field terminator stands in text[from, to).
  bool NoFieldEndIn(std::size_t from, std::size_t to);

  std::string_view text_;
  Walk walks_[12];
  // What the entries of each walk prove from each on, once a second place shares the walk.
  std::unique_ptr<std::vector<Entries>[]> told_;
  // counts_[i]: the field terminators in text[countsFrom_, countsFrom_ + i).
  std::vector<std::uint32_t> counts_;
  std::size_t countsFrom_ = 0;
  // The octets of fields still to be read through before the counts tell.
  std::size_t readBudget_ = 4 * record_text::kLongestRecord;
};

// Whether the structure of the text at text[at] proves a record there, where it may
// (RecordProver::MayProve).
Proof ProveRecordWhereItMay(std::string_view text, std::size_t at);
// Whether the structure of the text at text[at] proves a record there. Nearly every place asked
// fails the first tests, which are told inline, without the prover.
inline Proof ProveRecord(std::string_view text, std::size_t at) {
  if (!RecordProver::MayProve(text, at))
    return {};
  return ProveRecordWhereItMay(text, at);
}

// Where a search for the start of a record stands.
enum class Context {
  kBetweenRecords, // at the top of the file or after a record: a leader whose directory ends at
                   // its base address
  kInsideRecord,   // inside a record's text: one that also ends at its length, or whose entries
                   // are whole
  kInsideDamage,   // inside damage: one that ends at its length, or whose entries are whole
                   // right after a field's end
};

// Whether a record starts at text[at] in the given context: one its structure proves in any.
bool RecordStartsAt(std::string_view text, std::size_t at, Context context);
// The same with the prover of a search over the text.
bool RecordStartsAt(std::string_view text, std::size_t at, Context context, RecordProver &prover);

// The first place in text[from, to) where a record starts in the context; npos when none does.
// With `pastTerminator`, the search also ends just past the first record terminator it meets,
// and gives that place.
std::size_t NextStart(std::string_view text, std::size_t from, std::size_t to, Context context,
                      bool pastTerminator = false);

// Where damage that begins at text[from] ends, up to `to`: the first place where a record starts
// inside damage, or just past the first record terminator, whichever comes first; npos when
// there is neither.
inline std::size_t DamageEnd(std::string_view text, std::size_t from, std::size_t to) {
  return NextStart(text, from, to, Context::kInsideDamage, true);
}

// The decision on the text at the front of `text`, which begins with five digits, between records.
struct Frame {
  enum class Kind {
    kRecord,   // a record: text[0, end)
    kNoLeader, // no record starts there: its octets are damage
    kTooLong,  // no record terminator and no record start within the longest record there is
    kCut,      // the end of the file cuts its leader or its directory
  };
  Kind kind = Kind::kNoLeader;
  std::size_t end = 0;
};
// `reachesEnd`: the text runs to the end of the file (else it holds at least three times the
// longest record).
Frame FrameRecord(std::string_view text, bool reachesEnd);
// Whether `text`, which a record's stated length takes, is that record as FrameRecord frames it
// in a text that holds no more: the reader's one read of the common case. A leader or directory
// that runs past it frames no record here, and nothing past it is looked for.
bool FramedWhole(std::string_view text);

// Octets that stand between records without belonging to any: line ends, blanks, tabs, NUL filler
// and the DOS end-of-file mark.
constexpr bool IsFiller(char octet) {
  return octet == '\0' || octet == '\r' || octet == '\n' || octet == ' ' || octet == '\t' ||
         octet == '\x1A';
}

// Where the filler that begins at text[at] ends: `at` when none begins there.
constexpr std::size_t PastFiller(std::string_view text, std::size_t at) {
  while (at < text.size() && IsFiller(text[at]))
    ++at;
  return at;
}

// Where the filler that ends text[from, end) begins: `end` when none ends it.
constexpr std::size_t FillerStart(std::string_view text, std::size_t from, std::size_t end) {
  while (end > from && IsFiller(text[end - 1]))
    --end;
  return end;
}

// The message of the first structural test of record text that the text fails, or nullptr when
// it passes them all.
const char *FirstFailedTest(std::string_view text);

// What MendRecordText found of a record text.
enum class TextState {
  kWhole,          // it passes the structural test and states its own length
  kMended,         // made whole: its length rewritten, its terminators added, octets left out
  kCutInDirectory, // it ends before its directory's field terminator
  kCutShort,       // it ends before the data its directory describes
  kNotMendable,    // none of these: it fails the structural test as it stands
};

// The record text made whole, into `mended` with the words of the repair in `message`, when its
// directory and fields are whole but for its stated length, its record terminator and the field
// terminator of its last field, or octets after its last field.
TextState MendRecordText(std::string_view text, std::string &mended, std::string &message);
// The same for a text known to pass the structural test (FirstFailedTest): kWhole, or kMended
// with its length rewritten.
TextState MendPassingText(std::string_view text, std::string &mended, std::string &message);

// The starting positions of a directory's fields in data order, gathered at the first question:
// nearly every record asks none. An entry that gives no field (a length of one octet or less)
// starts none, and neither does a partial entry at the end.
class FieldStarts {
public:
  explicit FieldStarts(std::string_view directory) : directory_(directory) {}

  // The first start at or after `at`; npos when no field starts there or later.
  std::size_t FirstFrom(std::size_t at) {
    if (!gathered_)
      Gather();
    const auto found = std::lower_bound(starts_.begin(), starts_.end(), at);
    return found == starts_.end() ? std::string_view::npos : *found;
  }

private:
  [[gnu::cold]] void Gather() {
    gathered_ = true;
    WalkDirectory(directory_, [this](const DirectoryEntry &entry) {
      if (entry.length > 1)
        starts_.push_back(static_cast<std::size_t>(entry.start));
    });
    std::sort(starts_.begin(), starts_.end());
  }

  std::string_view directory_;
  std::vector<std::size_t> starts_;
  bool gathered_ = false;
};

// How the length a directory entry gives meets the field's terminator in the data.
enum class FieldEnd : std::uint8_t {
  kOnItsTerminator,  // the length ends on it, as nearly every one does
  kReadOn,           // the length ends short of it: the field is read on to it
  kEndsEarlier,      // the length runs past it: the field ends there
  kTerminatorInside, // the length ends on it, and another stands inside the field's text
  kUnterminated,     // the length ends on none, and none stands after it before the next field
};

// The octets of the data that one field takes, from its entry's start: its text runs to textEnd,
// and its own terminator stands at `terminator` (npos when it has none).
struct FieldExtent {
  std::size_t textEnd = 0;
  std::size_t terminator = std::string_view::npos;
  FieldEnd end = FieldEnd::kOnItsTerminator;
};

// Whether a field's length, which puts its terminator at `stated`, ends on the field's only
// terminator, as nearly every one does.
[[gnu::always_inline]] inline bool EndsOnItsTerminator(std::string_view data, std::size_t start,
                                                       std::size_t stated) {
  return stated < data.size() && data[stated] == octets::kEndOfField &&
         std::memchr(data.data() + start, octets::kEndOfField, stated - start) == nullptr;
}

// How the fields that a directory gives read from a base address: of the whole entries between
// the leader and the directory's end that give a field (a length of two octets or more), how many
// end on their own terminator, and no other before it, in the data that begins at the base.
struct FieldsRead {
  std::size_t fields = 0;
  std::size_t endingOnTerminators = 0;
};
FieldsRead ReadFieldsFrom(std::string_view text, std::size_t directoryEnd, std::size_t base);

// The octets that the field of an entry takes, from its start (inside the data) when its length,
// which puts its terminator at `stated`, does not end on its only terminator. A field ends at its
// own terminator, whatever its length says: the first one before the length's end, unless that
// stands inside the field's text; else, for a length that ends short of any, the next one after
// it, as long as no other field's text lies between.
FieldExtent FieldExtentAgainstItsLength(std::string_view data, std::size_t start,
                                        std::size_t stated, FieldStarts &starts);

// The octets that the field of an entry takes, from its start (inside the data) for its length
// (two octets or more, the terminator included): FieldExtentAgainstItsLength when the length
// does not end on the field's only terminator.
inline FieldExtent FieldExtentOf(std::string_view data, std::size_t start, std::size_t length,
                                 FieldStarts &starts) {
  const std::size_t stated = start + length - 1;
  if (EndsOnItsTerminator(data, start, stated))
    return {stated, stated, FieldEnd::kOnItsTerminator};
  return FieldExtentAgainstItsLength(data, start, stated, starts);
}

} // namespace vellum::record_framing
