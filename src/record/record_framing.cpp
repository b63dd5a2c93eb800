#include "record/record_framing.h"

#include <algorithm>
#include <cstring>

namespace vellum::record_framing {

namespace {

using octets::IsAsciiDigit;
using octets::kEndOfField;
using octets::kEndOfRecord;
using record_text::kDirectoryEntryLength;
using record_text::kLeaderLength;
using record_text::kLengthDigits;

constexpr std::size_t kShortestRecord = 50;
constexpr std::size_t npos = std::string_view::npos;
// The fewest octets whose field terminators a prover counts at a time.
constexpr std::size_t kFewestCounted = 4096;

// Whether text[at] follows the end of a field, filler aside.
bool FollowsFieldEnd(std::string_view text, std::size_t at) {
  at = FillerStart(text, 0, at);
  return at > 0 && text[at - 1] == kEndOfField;
}

// Whether what follows text[end] past filler lets a record end there: the end of the file, or a
// leader whose directory ends at its base address or that the end of the file cuts.
bool EndsBeforeNext(std::string_view text, std::size_t end, bool reachesEnd) {
  const std::size_t next = PastFiller(text, end);
  if (next == text.size())
    return reachesEnd;
  const LeaderAt leader = ClassifyLeader(text, next);
  return DirectoryEndsAtBase(leader) || (leader == LeaderAt::kCut && reachesEnd) ||
         ProveRecord(text, next).proven;
}

// Where the record at the front of `text` ends by its directory, when a record or the end of the
// file follows the data it describes and no record starts inside it: past its record terminator,
// or, when that is missing, right after its last field's terminator, or, when that is missing too,
// right after its last field's text. npos when none of these holds, or when the end found is not
// below `limit`.
std::size_t EndByDirectory(std::string_view text, const DirectoryShape &shape, bool reachesEnd,
                           std::size_t limit) {
  const std::size_t described = shape.describedEnd;
  if (described <= shape.base + 1 || described - 1 > text.size())
    return npos;
  std::size_t ends[3];
  std::size_t count = 0;
  if (described < text.size() && text[described] == kEndOfRecord &&
      text[described - 1] == kEndOfField)
    ends[count++] = described + 1;
  if (described <= text.size() && text[described - 1] == kEndOfField)
    ends[count++] = described;
  if (text[described - 2] != kEndOfField)
    ends[count++] = described - 1;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t end = ends[i];
    if (end >= limit || end > kLongestRecord || !EndsBeforeNext(text, end, reachesEnd))
      continue;
    if (NextStart(text, shape.base, end, Context::kInsideRecord) == npos)
      return end;
  }
  return npos;
}

// The common case, one read: the stated length ends on the record's only record terminator. The
// record ends there unless its directory's data ends before it and a record starts there; npos
// when it is not the common case.
std::size_t CommonEnd(std::string_view text, LeaderAt leader) {
  const std::size_t length = StatedLengthAt(text, 0);
  if (length == npos || length <= kLengthDigits || length > text.size() ||
      text[length - 1] != kEndOfRecord || text.find(kEndOfRecord) != length - 1)
    return npos;
  // Nothing more is asked of a leader whose directory does not end at its base address: the load
  // judges it.
  if (!DirectoryEndsAtBase(leader))
    return length;
  // A directory that describes data past the stated length is judged with the rest; one whose
  // data ends at the record terminator, as nearly every one does, is the record.
  const DirectoryShape shape = ShapeOf(text);
  if (shape.describedEnd + 1 >= length)
    return shape.describedEnd + 1 == length ? length : npos;
  if (const std::size_t end = EndByDirectory(text, shape, false, length); end != npos)
    return end;
  // Past the data its directory describes, a record that starts inside it ends it: not the
  // common case.
  return NextStart(text, shape.describedEnd, length, Context::kInsideRecord) == npos ? length
                                                                                     : npos;
}

// The words of a repair of record text: its base address (when it was made another), its length,
// octets left out and terminators added.
std::string RecordTextMended(std::string_view statedBase, std::string_view mendedBase,
                             std::string_view statedLength, std::string_view mendedLength,
                             bool fieldTerminatorAdded, bool terminatorAdded,
                             std::size_t octetsLeftOut) {
  std::string message = "record text mended:";
  const char *separator = " ";
  if (statedBase != mendedBase) {
    message.append(separator)
        .append("the base address of data its leader states, ")
        .append(statedBase)
        .append(", made ")
        .append(mendedBase)
        .append(": its fields end on their terminators read from its directory's end");
    separator = ", ";
  }
  if (statedLength != mendedLength) {
    message.append(separator)
        .append("the length its leader states, ")
        .append(statedLength)
        .append(", made ")
        .append(mendedLength);
    separator = ", ";
  }
  if (octetsLeftOut > 0) {
    message.append(separator)
        .append("the ")
        .append(std::to_string(octetsLeftOut))
        .append(octetsLeftOut == 1 ? " octet" : " octets")
        .append(" after its last field left out");
    separator = ", ";
  }
  if (fieldTerminatorAdded)
    message.append(separator).append(
        "the field terminator of its last field and the record terminator it lacked added");
  else if (terminatorAdded)
    message.append(separator).append("the record terminator it lacked added");
  return message;
}

// Where a text's directory ends by its own terminator: the first field terminator where whole
// entries would end (24 + 12n); npos when none stands there.
std::size_t DirectoryTerminator(std::string_view text) {
  for (std::size_t at = kLeaderLength; at < text.size(); at += kDirectoryEntryLength) {
    if (text[at] == kEndOfField)
      return at;
  }
  return npos;
}

// Which base address the fields of a text read from, where the octet before its stated base
// address is a field terminator: the stated one, as nearly always; the octet after its directory's
// own terminator, where more fields end on their terminators read from there; or neither, where
// none ends on its terminator read from either. Where both are one, or the directory gives no
// field, the stated one.
enum class BaseRead { kStated, kDirectoryEnd, kNeither };
BaseRead BaseTheFieldsReadFrom(std::string_view text, std::size_t base, std::size_t &directoryEnd) {
  directoryEnd = DirectoryTerminator(text);
  if (directoryEnd == npos || directoryEnd + 1 == base)
    return BaseRead::kStated;
  const FieldsRead stated = ReadFieldsFrom(text, base - 1, base);
  const FieldsRead fromDirectoryEnd = ReadFieldsFrom(text, directoryEnd, directoryEnd + 1);
  if (fromDirectoryEnd.endingOnTerminators > stated.endingOnTerminators)
    return BaseRead::kDirectoryEnd;
  if (stated.endingOnTerminators > 0 || (stated.fields == 0 && fromDirectoryEnd.fields == 0))
    return BaseRead::kStated;
  return BaseRead::kNeither;
}

// A text whose leader and directory are whole, split at its base address.
struct TextParts {
  std::size_t dataStart = 0;
  std::string_view directory; // without its field terminator
  std::string_view data;      // up to the record terminator that ends the text, or to its end
  bool terminated = false;    // the text ends on a record terminator
  bool baseMended = false;    // the data starts past the directory's end, not where the leader says
};

// The text split at its base address: kWhole when its leader and directory are whole,
// kCutInDirectory when it ends before its directory's field terminator, kNotMendable otherwise.
TextState SplitAtBase(std::string_view text, TextParts &parts) {
  if (text.size() < kLeaderLength || StatedLengthAt(text, 0) == npos)
    return TextState::kNotMendable;
  const std::int64_t base = BaseAddressAt(text, 0);
  if (base <= static_cast<std::int64_t>(kLeaderLength))
    return TextState::kNotMendable;
  parts.dataStart = static_cast<std::size_t>(base);
  if (parts.dataStart > text.size()) {
    // Only a text that ends before its directory's terminator ends inside its directory; any
    // other has a base address that is wrong.
    return text.find(kEndOfField, kLeaderLength) == npos ? TextState::kCutInDirectory
                                                         : TextState::kNotMendable;
  }
  if (text[parts.dataStart - 1] != kEndOfField)
    return TextState::kNotMendable;
  // A base address that the directory contradicts is never read from: the fields are read from
  // the directory's end where they end on their terminators there, and nowhere where they do not.
  std::size_t directoryEnd = npos;
  switch (BaseTheFieldsReadFrom(text, parts.dataStart, directoryEnd)) {
  case BaseRead::kStated:
    break;
  case BaseRead::kDirectoryEnd:
    parts.dataStart = directoryEnd + 1;
    parts.baseMended = true;
    break;
  case BaseRead::kNeither:
    return TextState::kNotMendable;
  }
  parts.directory = text.substr(kLeaderLength, parts.dataStart - 1 - kLeaderLength);
  parts.terminated = text.back() == kEndOfRecord;
  parts.data =
      text.substr(parts.dataStart, text.size() - parts.dataStart - (parts.terminated ? 1 : 0));
  return TextState::kWhole;
}

// What the fields that a text's directory describes show of where the text ends.
struct FieldEnds {
  bool cutShort = false;      // the text ends before the data its directory describes
  bool lacksFieldEnd = false; // the field that ends where the text ends lacks only its terminator
  bool runsPast = false;      // a field that no terminator ends runs past the text
  std::size_t fieldsEnd = 0;  // the end of the last field that lies in the data
};

// Each field ends at its own terminator whatever its length says (FieldExtentOf); only a field
// that no terminator ends before the text does can run past it. The text is cut short when a
// field starts where it ends or past that, or when it ends inside a field. A field that runs past
// a text that ends on a field terminator only has a length too long, which the load mends as it
// reads it; one whose terminator alone stands where the record terminator does is whole but for
// it, and no text to mend. A text without a record terminator whose last field lacks only its
// field terminator lost both (as stripping the text of trailing control characters leaves it):
// its directory's data ends where the text ends, one octet on.
FieldEnds ReadFieldEnds(const TextParts &parts) {
  const std::string_view data = parts.data;
  const bool endsOnField = !data.empty() && data.back() == kEndOfField;
  const std::size_t reach = data.size() + (parts.terminated ? 1 : 0);
  FieldStarts starts(parts.directory);
  FieldEnds ends;
  WalkDirectory(parts.directory, [&](const DirectoryEntry &entry) {
    if (entry.length <= 1) // no field
      return true;
    if (entry.start >= static_cast<std::int64_t>(data.size())) {
      ends.cutShort = true;
      return false;
    }
    const auto from = static_cast<std::size_t>(entry.start);
    const FieldExtent extent =
        FieldExtentOf(data, from, static_cast<std::size_t>(entry.length), starts);
    if (extent.terminator != npos) {
      ends.fieldsEnd = std::max(ends.fieldsEnd, extent.terminator + 1);
      return true;
    }
    const auto end = static_cast<std::size_t>(entry.start + entry.length);
    if (!parts.terminated && !endsOnField && end == data.size() + 1) {
      ends.lacksFieldEnd = true;
    } else if (end > reach && !endsOnField) {
      ends.cutShort = true;
      return false;
    } else if (end > data.size()) {
      ends.runsPast = true;
    } else {
      ends.fieldsEnd = std::max(ends.fieldsEnd, end);
    }
    return true;
  });
  return ends;
}

// How many octets of the data a mend keeps: all of them when the text ends on a field
// terminator or its last field lacks only its terminator, else those up to the end of its last
// field, the octets after it left out; npos when the fields allow no mend.
std::size_t DataKept(std::string_view data, const FieldEnds &ends) {
  if (!data.empty() && data.back() == kEndOfField)
    return data.size();
  if (ends.runsPast)
    return npos;
  if (ends.lacksFieldEnd)
    return data.size();
  if (ends.fieldsEnd == 0 || data[ends.fieldsEnd - 1] != kEndOfField)
    return npos;
  return ends.fieldsEnd;
}

// Where the blank goes into a leader one octet short (the text's first 23 octets): before its
// entry map where that stands one octet early, as a shifted leader is repaired; at the leader's
// end where the map stands in place and lacks its last octet.
std::size_t BlankIntoShortLeader(std::string_view text) {
  constexpr std::size_t kEntryMapAt = 20;
  return text.substr(0, kLeaderLength - 1).rfind("45") == kEntryMapAt - 1 ? kEntryMapAt - 1
                                                                          : kLeaderLength - 1;
}

// The mend of a text whose structure proves it a record (ProveRecord) to its end but that fails
// the structural test: the length and base address its structure gives written over those its
// leader states, a leader one octet short first made whole with a blank.
TextState MendProven(std::string_view text, const Proof &proof, std::string &mended,
                     std::string &message) {
  const std::size_t shift = proof.leaderShort ? 1 : 0;
  const std::size_t blankAt = BlankIntoShortLeader(text);
  mended.reserve(text.size() + shift);
  if (proof.leaderShort)
    mended.assign(text.substr(0, blankAt)).append(1, ' ').append(text.substr(blankAt));
  else
    mended.assign(text);
  record_text::WriteDigits(mended, 0, mended.size(), kLengthDigits);
  record_text::WriteDigits(mended, record_text::kBaseAddressAt, proof.directoryEnd + 1 + shift,
                           kLengthDigits);
  if (FirstFailedTest(mended) != nullptr)
    return TextState::kNotMendable;
  const std::string_view mendedText = mended;
  const std::string_view statedBase = text.substr(record_text::kBaseAddressAt, kLengthDigits);
  const std::string_view mendedBase = mendedText.substr(record_text::kBaseAddressAt, kLengthDigits);
  if (!proof.leaderShort) {
    message = RecordTextMended(statedBase, mendedBase, text.substr(0, kLengthDigits),
                               mendedText.substr(0, kLengthDigits), false, false, 0);
    return TextState::kMended;
  }
  message = "record text mended: its leader one octet short, its directory and fields whole: a "
            "blank put in at leader/" +
            std::to_string(blankAt) + ", the base address of data its leader states, " +
            std::string(statedBase) + ", made " + std::string(mendedBase) +
            ", the length its leader states, " + std::string(text.substr(0, kLengthDigits)) +
            ", made " + std::string(mendedText.substr(0, kLengthDigits));
  return TextState::kMended;
}

// The mend of a text that fails the structural test (MendRecordText): a record its structure
// proves is mended from it; any other is split at its base address, its fields read for where the
// text ends, the data kept, and the text written whole.
TextState MendStructure(std::string_view text, std::string &mended, std::string &message) {
  if (const Proof proof = ProveRecord(text, 0); proof.proven && proof.end == text.size())
    return MendProven(text, proof, mended, message);
  TextParts parts;
  if (const TextState split = SplitAtBase(text, parts); split != TextState::kWhole)
    return split;
  const FieldEnds ends = ReadFieldEnds(parts);
  if (ends.cutShort)
    return TextState::kCutShort;
  const std::size_t kept = DataKept(parts.data, ends);
  if (kept == npos)
    return TextState::kNotMendable;
  const std::size_t mendedLength = parts.dataStart + kept + (ends.lacksFieldEnd ? 2 : 1);
  if (mendedLength > kLongestRecord)
    return TextState::kNotMendable;
  mended.reserve(mendedLength);
  mended.assign(text.substr(0, parts.dataStart + kept));
  if (ends.lacksFieldEnd)
    mended += kEndOfField;
  mended += kEndOfRecord;
  record_text::WriteDigits(mended, 0, mended.size(), kLengthDigits);
  if (parts.baseMended)
    record_text::WriteDigits(mended, record_text::kBaseAddressAt, parts.dataStart, kLengthDigits);
  if (FirstFailedTest(mended) != nullptr)
    return TextState::kNotMendable;
  const std::string_view mendedText = mended;
  const std::string_view statedBase =
      record_text::Slice(text, record_text::kBaseAddressAt, kLengthDigits);
  message = RecordTextMended(
      statedBase,
      parts.baseMended ? mendedText.substr(record_text::kBaseAddressAt, kLengthDigits) : statedBase,
      text.substr(0, kLengthDigits), mendedText.substr(0, kLengthDigits), ends.lacksFieldEnd,
      !parts.terminated, parts.data.size() - kept);
  return TextState::kMended;
}

} // namespace

std::size_t RecordProver::DirectoryEndFrom(std::size_t from) {
  Walk &walk = walks_[from % kDirectoryEntryLength];
  std::size_t at = from;
  if (walk.from != npos && walk.from <= from && from <= walk.to) {
    if (!walk.atBound)
      return walk.result;
    // The entries up to where the walk stopped are whole; one from a later place may go further.
    at = walk.to;
  } else {
    walk.from = from;
    walk.told = false;
  }
  const std::size_t bound = std::min(text_.size(), from + kLongestRecord);
  std::size_t result = npos;
  for (; at < bound; at += kDirectoryEntryLength) {
    if (text_[at] == kEndOfField) {
      result = at;
      break;
    }
    const char *const entry = text_.data() + at;
    if (text_.size() - at < kDirectoryEntryLength || entry[1] == kEndOfField ||
        entry[2] == kEndOfField || !DigitsOfEntry(entry).digits)
      break;
  }
  walk.to = at;
  walk.result = result;
  walk.atBound = result == npos && at >= bound && bound < text_.size();
  return result;
}

bool RecordProver::NoFieldEndIn(std::size_t from, std::size_t to) {
  const std::size_t countsTo = countsFrom_ + counts_.size() - 1;
  if (counts_.empty() || from < countsFrom_ || to > countsTo) {
    // Counted afresh over a span at least twice the last, so that all the counting a search
    // does adds up to no more than twice the text it covers.
    const std::size_t lo = counts_.empty() ? from : std::min(from, countsFrom_);
    const std::size_t hi = counts_.empty() ? to : std::max(to, countsTo);
    const std::size_t span = std::max({hi - lo, 2 * counts_.size(), kFewestCounted});
    const std::size_t end = std::max(hi, std::min(text_.size(), lo + span));
    counts_.assign(end - lo + 1, 0);
    std::uint32_t count = 0;
    for (std::size_t i = lo; i < end; ++i) {
      count += text_[i] == kEndOfField ? 1 : 0;
      counts_[i - lo + 1] = count;
    }
    countsFrom_ = lo;
  }
  return counts_[to - countsFrom_] == counts_[from - countsFrom_];
}

bool RecordProver::FieldEndsAt(std::size_t start, std::size_t stated) {
  if (stated >= text_.size() || text_[stated] != kEndOfField)
    return false;
  // A field is read through while the fields read add up to no more than a few records; past
  // that, as in a directory of many entries that all give one long field, the counts tell.
  if (stated - start <= readBudget_) {
    readBudget_ -= stated - start;
    return std::memchr(text_.data() + start, kEndOfField, stated - start) == nullptr;
  }
  return NoFieldEndIn(start, stated);
}

RecordProver::Entries RecordProver::EntriesFrom(std::size_t first, std::size_t directoryEnd) {
  const std::size_t data = directoryEnd + 1;
  Entries entries;
  for (std::size_t entry = first; entries.fieldsEnd && entry < directoryEnd;
       entry += kDirectoryEntryLength) {
    const EntryDigits numbers = DigitsOfEntry(text_.data() + entry);
    const auto start = static_cast<std::size_t>(numbers.start);
    const auto length = static_cast<std::size_t>(numbers.length);
    entries.fieldsEnd = length >= 1 && FieldEndsAt(data + start, data + start + length - 1);
    entries.fromFirst = entries.fromFirst || start == 0;
    entries.taken += length;
    entries.furthest = std::max(entries.furthest, start + length);
  }
  return entries;
}

const std::vector<RecordProver::Entries> &RecordProver::EntriesOf(Walk &walk) {
  if (!told_)
    told_ = std::make_unique<std::vector<Entries>[]>(kDirectoryEntryLength);
  std::vector<Entries> &told = told_[walk.from % kDirectoryEntryLength];
  if (walk.told)
    return told;
  const std::size_t count = (walk.result - walk.from) / kDirectoryEntryLength;
  const std::size_t data = walk.result + 1;
  told.assign(count + 1, Entries{});
  for (std::size_t i = count; i-- > 0;) {
    const EntryDigits numbers = DigitsOfEntry(text_.data() + walk.from + i * kDirectoryEntryLength);
    const auto start = static_cast<std::size_t>(numbers.start);
    const auto length = static_cast<std::size_t>(numbers.length);
    const std::size_t stated = data + start + length - 1;
    const Entries &after = told[i + 1];
    Entries &entries = told[i];
    entries.fieldsEnd = after.fieldsEnd && length >= 1 && FieldEndsAt(data + start, stated);
    entries.fromFirst = after.fromFirst || start == 0;
    entries.taken = after.taken + length;
    entries.furthest = std::max(after.furthest, start + length);
  }
  walk.told = true;
  return told;
}

Proof RecordProver::At(std::size_t at) {
  Proof proof;
  if (!MayProve(text_, at))
    return proof;
  const std::size_t base = FiveDigitsAt(text_, at + record_text::kBaseAddressAt);
  for (const bool leaderShort : {false, true}) {
    const std::size_t first = at + kLeaderLength - (leaderShort ? 1 : 0);
    // A short leader states the base just past its directory's terminator: where no field
    // terminator stands before the base it states, its directory is not walked.
    if (leaderShort && (base < kLeaderLength || base - 1 >= text_.size() - at ||
                        text_[at + base - 1] != kEndOfField))
      continue;
    const std::size_t directoryEnd = DirectoryEndFrom(first);
    if (directoryEnd == npos || directoryEnd == first ||
        (leaderShort && base != directoryEnd - at + 1))
      continue;
    // Every field ends on its own terminator where its entry says, read from the directory's end,
    // and the fields take the data from its first octet, one after another: the entries of a part
    // of a directory, or digits of a field, do not.
    Walk &walk = walks_[first % kDirectoryEntryLength];
    // The first place of a walk, as nearly every one a search asks is, is judged by its own
    // entries; what the entries prove from each on is kept once a second place shares the walk.
    const Entries entries = first == walk.from && !walk.told
                                ? EntriesFrom(first, directoryEnd)
                                : EntriesOf(walk)[(first - walk.from) / kDirectoryEntryLength];
    const std::size_t data = directoryEnd + 1;
    const std::size_t described = data + entries.furthest;
    if (!entries.fieldsEnd || !entries.fromFirst || entries.taken != entries.furthest ||
        described >= text_.size() || text_[described] != kEndOfRecord ||
        described + 1 - at > kLongestRecord)
      continue;
    proof.proven = true;
    proof.leaderShort = leaderShort;
    proof.directoryEnd = directoryEnd - at;
    proof.end = described + 1 - at;
    return proof;
  }
  return proof;
}

Proof ProveRecordWhereItMay(std::string_view text, std::size_t at) {
  return RecordProver(text).At(at);
}

LeaderAt ClassifyLeaderOtherwise(std::string_view text, std::size_t at, std::size_t length) {
  if (length == npos) {
    // Cut when the text ends inside digits of the length.
    const std::string_view rest = record_text::Slice(text, at, kLengthDigits);
    return rest.size() < kLengthDigits && std::all_of(rest.begin(), rest.end(), IsAsciiDigit)
               ? LeaderAt::kCut
               : LeaderAt::kNot;
  }
  if (text.size() - at < kLeaderLength)
    return LeaderAt::kCut;
  // A base address of five digits is told inline: this one, whose octets the text holds, is not,
  // and is read as the load reads it (BaseAddressAt). A search asks this of nearly every place
  // whose length is five digits: the text is known to hold the five octets, so they are read with
  // no check of its bounds.
  const std::int64_t base = record_text::NumberIn(
      std::string_view(text.data() + at + record_text::kBaseAddressAt, kLengthDigits));
  if (base < 1)
    return LeaderAt::kNot;
  const std::size_t directoryEnd = at + static_cast<std::size_t>(base) - 1;
  if (directoryEnd >= text.size())
    return LeaderAt::kCut;
  if (text[directoryEnd] != kEndOfField)
    return LeaderAt::kNot;
  return length > kLengthDigits && length <= text.size() - at &&
                 text[at + length - 1] == kEndOfRecord
             ? LeaderAt::kEndsAtItsLength
             : LeaderAt::kDirectoryEndsAtBase;
}

DirectoryShape ShapeOf(std::string_view text) {
  DirectoryShape shape;
  shape.base = static_cast<std::size_t>(BaseAddressAt(text, 0));
  shape.describedEnd = shape.base;
  if (shape.base <= kLeaderLength)
    return shape;
  const std::string_view directory = text.substr(kLeaderLength, shape.base - 1 - kLeaderLength);
  // Every record read asks this once more than the load does, so the entries' digits are read
  // straight from the octets, without the views of a whole entry.
  const std::size_t partial = directory.size() % kDirectoryEntryLength;
  const char *const end = directory.data() + directory.size() - partial;
  bool digits = true;
  std::int64_t farthest = 0; // past the base address
  for (const char *entry = directory.data(); entry != end; entry += kDirectoryEntryLength) {
    const EntryDigits numbers = DigitsOfEntry(entry);
    digits = digits && numbers.digits;
    farthest = std::max(farthest, numbers.start + numbers.length);
  }
  shape.describedEnd += static_cast<std::size_t>(farthest);
  shape.entriesWhole = digits && partial == 0;
  return shape;
}

bool EntriesWhole(std::string_view text, std::size_t at) {
  const auto base = static_cast<std::size_t>(BaseAddressAt(text, at));
  if (base <= kLeaderLength)
    return false;
  const std::string_view directory = text.substr(at + kLeaderLength, base - 1 - kLeaderLength);
  return WalkDirectory(directory, [](const DirectoryEntry &entry) { return entry.digits; }) == 0;
}

bool RecordStartsAt(std::string_view text, std::size_t at, Context context) {
  RecordProver prover(text);
  return RecordStartsAt(text, at, context, prover);
}

bool RecordStartsAt(std::string_view text, std::size_t at, Context context, RecordProver &prover) {
  // A record its structure proves starts there in any context, whatever numbers it states.
  if (prover.At(at).proven)
    return true;
  const LeaderAt leader = ClassifyLeader(text, at);
  switch (context) {
  case Context::kBetweenRecords:
    return DirectoryEndsAtBase(leader);
  case Context::kInsideRecord:
    return leader == LeaderAt::kEndsAtItsLength ||
           (leader == LeaderAt::kDirectoryEndsAtBase && EntriesWhole(text, at));
  case Context::kInsideDamage:
    return leader == LeaderAt::kEndsAtItsLength ||
           (leader == LeaderAt::kDirectoryEndsAtBase && FollowsFieldEnd(text, at) &&
            EntriesWhole(text, at));
  }
  return false;
}

std::size_t NextStart(std::string_view text, std::size_t from, std::size_t to, Context context,
                      bool pastTerminator) {
  to = std::min(to, text.size());
  RecordProver prover(text);
  for (std::size_t at = from; at < to; ++at) {
    if (pastTerminator && text[at] == kEndOfRecord)
      return at + 1;
    if (IsAsciiDigit(text[at]) && RecordStartsAt(text, at, context, prover))
      return at;
  }
  return npos;
}

namespace {

// FrameRecord; a leader or directory the text cuts is told from no record starting after it only
// where `tellsCut` asks.
Frame FrameOf(std::string_view text, bool reachesEnd, bool tellsCut) {
  const LeaderAt leader = ClassifyLeader(text, 0);
  if (const std::size_t end = CommonEnd(text, leader); end != npos)
    return {Frame::Kind::kRecord, end};
  // A record its structure proves is the record, whatever its leader states and whatever looks
  // like a leader inside it: the next is looked for where its directory's data ends.
  if (const Proof proof = ProveRecord(text, 0); proof.proven)
    return {Frame::Kind::kRecord, proof.end};
  // A leader or a directory that the end of the file cuts is the end inside a record, unless a
  // record starts after it: the digits were then no record's.
  if (leader == LeaderAt::kCut)
    return tellsCut && NextStart(text, 1, text.size(), Context::kInsideDamage) == npos
               ? Frame{Frame::Kind::kCut, 0}
               : Frame{Frame::Kind::kNoLeader, 0};
  if (leader == LeaderAt::kNot)
    return {Frame::Kind::kNoLeader, 0};
  const DirectoryShape shape = ShapeOf(text);
  // A leader that ends at its length inside what would be this one's leader and directory shows
  // that the field terminator at its base address was another record's.
  for (std::size_t at = 1; at < shape.base; ++at) {
    if (IsAsciiDigit(text[at]) && ClassifyLeader(text, at) == LeaderAt::kEndsAtItsLength)
      return {Frame::Kind::kNoLeader, 0};
  }
  if (const std::size_t end = EndByDirectory(text, shape, reachesEnd, npos); end != npos)
    return {Frame::Kind::kRecord, end};
  // A stated length that ends on a terminator, another terminator before it: the record is the
  // whole of it when no record starts inside it and the end of the file or a record follows; the
  // terminator before strayed into a field.
  const std::size_t length = StatedLengthAt(text, 0);
  if (length > kLengthDigits && length <= text.size() && text[length - 1] == kEndOfRecord &&
      EndsBeforeNext(text, length, reachesEnd) &&
      NextStart(text, shape.base, length, Context::kInsideRecord) == npos)
    return {Frame::Kind::kRecord, length};
  // Otherwise the record ends at its first terminator or where a record starts inside it.
  const std::size_t searched = std::min(text.size(), kLongestRecord);
  const std::size_t terminator = text.substr(0, searched).find(kEndOfRecord);
  const std::size_t next = NextStart(text, shape.base, terminator == npos ? searched : terminator,
                                     Context::kInsideRecord);
  if (terminator != npos && next == npos)
    return {Frame::Kind::kRecord, terminator + 1};
  if (next == npos && !(reachesEnd && text.size() <= kLongestRecord))
    return {Frame::Kind::kTooLong, 0};
  // A record that ends at no terminator leaves the filler after it to the space between records.
  return {Frame::Kind::kRecord, FillerStart(text, 1, next == npos ? text.size() : next)};
}

} // namespace

Frame FrameRecord(std::string_view text, bool reachesEnd) {
  return FrameOf(text, reachesEnd, true);
}

bool FramedWhole(std::string_view text) {
  const Frame frame = FrameOf(text, false, false);
  return frame.kind == Frame::Kind::kRecord && frame.end == text.size();
}

const char *FirstFailedTest(std::string_view text) {
  if (text.size() < kShortestRecord)
    return "Too short to be a MARC record";
  const std::size_t recordLength = StatedLengthAt(text, 0);
  if (recordLength == npos)
    return "First 5 characters not all numeric";
  // Text beyond the stated length is allowed; only a shorter text is refused.
  if (text.size() < recordLength)
    return "Record length in leader does not match actual record length";
  const std::int64_t base = BaseAddressAt(text, 0);
  if (base > static_cast<std::int64_t>(recordLength))
    return "Base address of data longer than record length";
  if (base < 1)
    return "Base address of data unacceptable";
  // base <= recordLength <= the text's length, so the octet before the data is in the text.
  if (text[static_cast<std::size_t>(base - 1)] != kEndOfField)
    return "Directory does not end with end-of-field character";
  if (text.back() != kEndOfRecord)
    return "Record does not end with end-of-record character";
  if (text[text.size() - 2] != kEndOfField)
    return "Last field does not end with end-of-field character";
  // The field terminator before the base address may be a field's, not the directory's.
  std::size_t directoryEnd = npos;
  switch (BaseTheFieldsReadFrom(text, static_cast<std::size_t>(base), directoryEnd)) {
  case BaseRead::kStated:
    break;
  case BaseRead::kDirectoryEnd:
    return "Base address of data does not follow the directory: its fields end on their "
           "terminators only read from the directory's end";
  case BaseRead::kNeither:
    return "Base address of data does not follow the directory: no field ends on its terminator "
           "read from it or from the directory's end";
  }
  return nullptr;
}

TextState MendRecordText(std::string_view text, std::string &mended, std::string &message) {
  if (FirstFailedTest(text) != nullptr)
    return MendStructure(text, mended, message);
  return MendPassingText(text, mended, message);
}

TextState MendPassingText(std::string_view text, std::string &mended, std::string &message) {
  // A text that passes as it is stays as it is; only a length stated short of the text (the test
  // takes a longer text) is made right.
  if (StatedLengthAt(text, 0) == text.size() || text.size() > kLongestRecord)
    return TextState::kWhole;
  mended.assign(text);
  record_text::WriteDigits(mended, 0, mended.size(), kLengthDigits);
  message = RecordTextMended({}, {}, text.substr(0, kLengthDigits),
                             std::string_view(mended).substr(0, kLengthDigits), false, false, 0);
  return TextState::kMended;
}

FieldsRead ReadFieldsFrom(std::string_view text, std::size_t directoryEnd, std::size_t base) {
  FieldsRead read;
  if (directoryEnd <= kLeaderLength || directoryEnd > text.size() || base > text.size())
    return read;
  const std::string_view data = text.substr(base);
  WalkDirectory(
      text.substr(kLeaderLength, directoryEnd - kLeaderLength), [&](const DirectoryEntry &entry) {
        if (entry.length <= 1)
          return;
        ++read.fields;
        const auto start = static_cast<std::size_t>(entry.start);
        if (start < data.size() &&
            EndsOnItsTerminator(data, start, start + static_cast<std::size_t>(entry.length) - 1))
          ++read.endingOnTerminators;
      });
  return read;
}

FieldExtent FieldExtentAgainstItsLength(std::string_view data, std::size_t start,
                                        std::size_t stated, FieldStarts &starts) {
  const std::size_t inside =
      data.substr(start, std::min(stated, data.size()) - start).find(kEndOfField);
  if (inside == npos) {
    if (stated >= data.size()) // only data that ends inside the field
      return {data.size(), npos, FieldEnd::kUnterminated};
    // Read on to the terminator, which may stand where the next field starts (that field then
    // holds nothing of its own), but not into that field's text.
    const std::size_t next = starts.FirstFrom(stated);
    const std::size_t limit = next == npos ? data.size() : std::min(next + 1, data.size());
    const std::size_t found =
        stated + 1 < limit ? data.substr(stated + 1, limit - stated - 1).find(kEndOfField) : npos;
    if (found == npos)
      return {stated, npos, FieldEnd::kUnterminated};
    return {stated + 1 + found, stated + 1 + found, FieldEnd::kReadOn};
  }
  // A terminator before the one the length ends on is the field's own when a field starts after
  // it; where none does, the octets up to the length's end are no other field's, and it stands
  // inside this field's text.
  const std::size_t first = start + inside;
  if (stated < data.size() && data[stated] == kEndOfField && starts.FirstFrom(first + 1) > stated)
    return {first, stated, FieldEnd::kTerminatorInside};
  return {first, first, FieldEnd::kEndsEarlier};
}

} // namespace vellum::record_framing
