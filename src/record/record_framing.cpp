#include "record/record_framing.h"

#include <algorithm>

namespace vellum::record_framing {

namespace {

using octets::IsAsciiDigit;
using octets::kEndOfField;
using octets::kEndOfRecord;
using record_text::kBaseAddressAt;
using record_text::kDirectoryEntryLength;
using record_text::kLeaderLength;
using record_text::kLengthDigits;
using record_text::NumberIn;

constexpr std::size_t kShortestRecord = 50;
constexpr std::size_t npos = std::string_view::npos;

// The record length that five digits at text[at] state; the caller knows they are digits.
std::size_t StatedLength(std::string_view text, std::size_t at) {
  std::size_t value = 0;
  for (std::size_t i = 0; i < kLengthDigits; ++i)
    value = value * 10 + static_cast<std::size_t>(text[at + i] - '0');
  return value;
}

// Whether text[at] follows the end of a field, filler aside.
bool FollowsFieldEnd(std::string_view text, std::size_t at) {
  while (at > 0 && IsFiller(text[at - 1]))
    --at;
  return at > 0 && text[at - 1] == kEndOfField;
}

// The first place in text[from, to) where a record starts in the context; npos when none does.
std::size_t FindStart(std::string_view text, std::size_t from, std::size_t to, Context context) {
  to = std::min(to, text.size());
  for (std::size_t at = from; at < to; ++at) {
    if (IsAsciiDigit(text[at]) && RecordStartsAt(text, at, context))
      return at;
  }
  return npos;
}

// Whether what follows text[end] past filler lets a record end there: the end of the file, or a
// record that starts well or that the end of the file cuts.
bool EndsBeforeNext(std::string_view text, std::size_t end, bool reachesEnd) {
  std::size_t next = end;
  while (next < text.size() && IsFiller(text[next]))
    ++next;
  if (next == text.size())
    return reachesEnd;
  const LeaderAt leader = ClassifyLeader(text, next);
  return StartsWell(leader) || (leader == LeaderAt::kCut && reachesEnd);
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
    if (FindStart(text, shape.base, end, Context::kInsideRecord) == npos)
      return end;
  }
  return npos;
}

// The common case, one read: the stated length ends on the record's only record terminator. The
// record ends there unless its directory's data ends before it and a record starts there; npos
// when it is not the common case.
std::size_t CommonEnd(std::string_view text, LeaderAt leader) {
  if (text.size() < kLengthDigits ||
      !std::all_of(text.begin(), text.begin() + kLengthDigits, IsAsciiDigit))
    return npos;
  const std::size_t length = StatedLength(text, 0);
  if (length <= kLengthDigits || length > text.size() || text[length - 1] != kEndOfRecord ||
      text.find(kEndOfRecord) != length - 1)
    return npos;
  // Nothing more is asked of a leader that does not start well: the load judges it.
  if (!StartsWell(leader))
    return length;
  // A directory that describes data past the stated length is judged with the rest.
  const DirectoryShape shape = ShapeOf(text);
  if (shape.describedEnd + 1 > length)
    return npos;
  if (const std::size_t end = EndByDirectory(text, shape, false, length); end != npos)
    return end;
  // Past the data its directory describes, a record that starts inside it ends it: not the
  // common case.
  return FindStart(text, shape.describedEnd, length, Context::kInsideRecord) == npos ? length
                                                                                     : npos;
}

// The words of a repair of record text.
std::string RecordTextMended(std::string_view statedLength, std::string_view mendedLength,
                             bool fieldTerminatorAdded, bool terminatorAdded,
                             std::size_t octetsLeftOut) {
  std::string message = "record text mended:";
  const char *separator = " ";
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

// The mend of a text that fails the structural test (MendRecordText).
TextState MendStructure(std::string_view text, std::string &mended, std::string &message) {
  if (text.size() < kLeaderLength ||
      !std::all_of(text.begin(), text.begin() + kLengthDigits, IsAsciiDigit))
    return TextState::kNotMendable;
  const std::int64_t base = NumberIn(text.substr(kBaseAddressAt, kLengthDigits));
  if (base <= static_cast<std::int64_t>(kLeaderLength))
    return TextState::kNotMendable;
  const auto dataStart = static_cast<std::size_t>(base);
  if (dataStart > text.size()) {
    // Only a text that ends before its directory's terminator ends inside its directory; any
    // other has a base address that is wrong.
    return text.find(kEndOfField, kLeaderLength) == npos ? TextState::kCutInDirectory
                                                         : TextState::kNotMendable;
  }
  if (text[dataStart - 1] != kEndOfField)
    return TextState::kNotMendable;
  // The data runs to the record terminator that ends the text, or to the end of the text.
  const bool terminated = text.back() == kEndOfRecord;
  std::string_view data = text.substr(dataStart, text.size() - dataStart - (terminated ? 1 : 0));
  // The text is cut short when it ends inside a field or where a field would begin. A field that
  // runs past a text that ends on a field terminator only has a length too long, which the load
  // mends as it reads it; one whose terminator alone stands where the record terminator does is
  // whole but for it, and no text to mend. A text without a record terminator whose last field
  // lacks only its field terminator lost both (as stripping the text of trailing control
  // characters leaves it).
  const bool endsOnField = !data.empty() && data.back() == kEndOfField;
  const std::size_t reach = data.size() + (terminated ? 1 : 0);
  bool cutShort = false;
  bool runsPast = false;
  bool lacksFieldEnd = false;
  std::size_t fieldsEnd = 0; // the end of the last field that lies in the data
  const std::string_view directory = text.substr(kLeaderLength, dataStart - 1 - kLeaderLength);
  FieldStarts starts(directory);
  // Each field ends at its own terminator whatever its length says (FieldExtentOf); only a field
  // that no terminator ends before the text does can run past it.
  WalkDirectory(directory, [&](const DirectoryEntry &entry) {
    if (cutShort || entry.length <= 1 || entry.start > static_cast<std::int64_t>(data.size()))
      return;
    const auto from = static_cast<std::size_t>(entry.start);
    if (from == data.size()) {
      cutShort = true;
      return;
    }
    const FieldExtent extent =
        FieldExtentOf(data, from, static_cast<std::size_t>(entry.length), starts);
    if (extent.terminator != npos) {
      fieldsEnd = std::max(fieldsEnd, extent.terminator + 1);
      return;
    }
    const auto end = static_cast<std::size_t>(entry.start + entry.length);
    if (!terminated && !endsOnField && end == data.size() + 1) {
      lacksFieldEnd = true;
      return;
    }
    if (end > reach && !endsOnField) {
      cutShort = true;
      return;
    }
    if (end > data.size())
      runsPast = true;
    else
      fieldsEnd = std::max(fieldsEnd, end);
  });
  if (cutShort)
    return TextState::kCutShort;
  // Octets after the last field that are no field are left out.
  std::size_t octetsLeftOut = 0;
  if (lacksFieldEnd) {
    if (runsPast)
      return TextState::kNotMendable;
  } else if (!endsOnField) {
    if (runsPast || fieldsEnd == 0 || data[fieldsEnd - 1] != kEndOfField)
      return TextState::kNotMendable;
    octetsLeftOut = data.size() - fieldsEnd;
    data = data.substr(0, fieldsEnd);
  }
  const std::size_t mendedLength = dataStart + data.size() + (lacksFieldEnd ? 2 : 1);
  if (mendedLength > kLongestRecord)
    return TextState::kNotMendable;
  mended.reserve(mendedLength);
  mended.assign(text.substr(0, dataStart + data.size()));
  if (lacksFieldEnd)
    mended += kEndOfField;
  mended += kEndOfRecord;
  record_text::WriteDigits(mended, 0, mended.size(), kLengthDigits);
  if (FirstFailedTest(mended) != nullptr)
    return TextState::kNotMendable;
  message = RecordTextMended(text.substr(0, kLengthDigits),
                             std::string_view(mended).substr(0, kLengthDigits), lacksFieldEnd,
                             !terminated, octetsLeftOut);
  return TextState::kMended;
}

} // namespace

LeaderAt ClassifyLeader(std::string_view text, std::size_t at) {
  const std::string_view leader = record_text::Slice(text, at, kLeaderLength);
  for (std::size_t i = 0; i < kLengthDigits; ++i) {
    if (i >= leader.size())
      return LeaderAt::kCut;
    if (!IsAsciiDigit(leader[i]))
      return LeaderAt::kNot;
  }
  if (leader.size() < kLeaderLength)
    return LeaderAt::kCut;
  const std::int64_t base = NumberIn(leader.substr(kBaseAddressAt, kLengthDigits));
  if (base < 1)
    return LeaderAt::kNot;
  const std::size_t directoryEnd = at + static_cast<std::size_t>(base) - 1;
  if (directoryEnd >= text.size())
    return LeaderAt::kCut;
  if (text[directoryEnd] != kEndOfField)
    return LeaderAt::kNot;
  const std::size_t length = StatedLength(text, at);
  return length > kLengthDigits && length <= text.size() - at &&
                 text[at + length - 1] == kEndOfRecord
             ? LeaderAt::kSoundly
             : LeaderAt::kWell;
}

DirectoryShape ShapeOf(std::string_view text) {
  DirectoryShape shape;
  shape.base = static_cast<std::size_t>(NumberIn(text.substr(kBaseAddressAt, kLengthDigits)));
  shape.describedEnd = shape.base;
  if (shape.base <= kLeaderLength)
    return shape;
  const std::string_view directory = text.substr(kLeaderLength, shape.base - 1 - kLeaderLength);
  bool digits = true;
  const std::size_t partial = WalkDirectory(directory, [&](const DirectoryEntry &entry) {
    digits = digits && entry.digits;
    if (entry.digits)
      shape.describedEnd = std::max(
          shape.describedEnd, shape.base + static_cast<std::size_t>(entry.start + entry.length));
  });
  shape.entriesWhole = digits && partial == 0;
  return shape;
}

bool RecordStartsAt(std::string_view text, std::size_t at, Context context) {
  const LeaderAt leader = ClassifyLeader(text, at);
  switch (context) {
  case Context::kBetweenRecords:
    return StartsWell(leader);
  case Context::kInsideRecord:
    return leader == LeaderAt::kSoundly ||
           (leader == LeaderAt::kWell && ShapeOf(text.substr(at)).entriesWhole);
  case Context::kInsideDamage:
    return leader == LeaderAt::kSoundly ||
           (leader == LeaderAt::kWell && FollowsFieldEnd(text, at) &&
            ShapeOf(text.substr(at)).entriesWhole);
  }
  return false;
}

std::size_t DamageEnd(std::string_view text, std::size_t from, std::size_t to) {
  to = std::min(to, text.size());
  for (std::size_t at = from; at < to; ++at) {
    if (text[at] == kEndOfRecord)
      return at + 1;
    if (IsAsciiDigit(text[at]) && RecordStartsAt(text, at, Context::kInsideDamage))
      return at;
  }
  return npos;
}

Frame FrameRecord(std::string_view text, bool reachesEnd) {
  const LeaderAt leader = ClassifyLeader(text, 0);
  if (const std::size_t end = CommonEnd(text, leader); end != npos)
    return {Frame::Kind::kRecord, end};
  // A leader or a directory that the end of the file cuts is the end inside a record, unless a
  // record starts after it: the digits were then no record's.
  if (leader == LeaderAt::kCut)
    return FindStart(text, 1, text.size(), Context::kInsideDamage) == npos
               ? Frame{Frame::Kind::kCut, 0}
               : Frame{Frame::Kind::kNoLeader, 0};
  if (leader == LeaderAt::kNot)
    return {Frame::Kind::kNoLeader, 0};
  const DirectoryShape shape = ShapeOf(text);
  // A record that starts soundly inside what would be this one's leader and directory shows that
  // the field terminator at its base address was another record's.
  for (std::size_t at = 1; at < shape.base; ++at) {
    if (IsAsciiDigit(text[at]) && ClassifyLeader(text, at) == LeaderAt::kSoundly)
      return {Frame::Kind::kNoLeader, 0};
  }
  if (const std::size_t end = EndByDirectory(text, shape, reachesEnd, npos); end != npos)
    return {Frame::Kind::kRecord, end};
  // A stated length that ends on a terminator, another terminator before it: the record is the
  // whole of it when no record starts inside it and the end of the file or a record follows; the
  // terminator before strayed into a field.
  const std::size_t length = StatedLength(text, 0);
  if (length > kLengthDigits && length <= text.size() && text[length - 1] == kEndOfRecord &&
      EndsBeforeNext(text, length, reachesEnd) &&
      FindStart(text, shape.base, length, Context::kInsideRecord) == npos)
    return {Frame::Kind::kRecord, length};
  // Otherwise the record ends at its first terminator or where a record starts inside it.
  const std::size_t searched = std::min(text.size(), kLongestRecord);
  const std::size_t terminator = text.substr(0, searched).find(kEndOfRecord);
  const std::size_t next = FindStart(text, shape.base, terminator == npos ? searched : terminator,
                                     Context::kInsideRecord);
  if (terminator != npos && next == npos)
    return {Frame::Kind::kRecord, terminator + 1};
  if (next == npos && !(reachesEnd && text.size() <= kLongestRecord))
    return {Frame::Kind::kTooLong, 0};
  // A record that ends at no terminator leaves the filler after it to the space between records.
  std::size_t end = next == npos ? text.size() : next;
  while (end > 1 && IsFiller(text[end - 1]))
    --end;
  return {Frame::Kind::kRecord, end};
}

const char *FirstFailedTest(std::string_view text) {
  if (text.size() < kShortestRecord)
    return "Too short to be a MARC record";
  for (std::size_t i = 0; i < kLengthDigits; ++i) {
    if (!IsAsciiDigit(text[i]))
      return "First 5 characters not all numeric";
  }
  const std::int64_t recordLength = NumberIn(text.substr(0, kLengthDigits));
  // Text beyond the stated length is allowed; only a shorter text is refused.
  if (static_cast<std::int64_t>(text.size()) < recordLength)
    return "Record length in leader does not match actual record length";
  const std::int64_t base = NumberIn(text.substr(kBaseAddressAt, kLengthDigits));
  if (base > recordLength)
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
  return nullptr;
}

TextState MendRecordText(std::string_view text, std::string &mended, std::string &message) {
  if (FirstFailedTest(text) != nullptr)
    return MendStructure(text, mended, message);
  // A text that passes as it is stays as it is; only a length stated short of the text (the test
  // takes a longer text) is made right.
  const std::string_view stated = text.substr(0, kLengthDigits);
  if (static_cast<std::size_t>(NumberIn(stated)) == text.size() || text.size() > kLongestRecord)
    return TextState::kWhole;
  mended.assign(text);
  record_text::WriteDigits(mended, 0, mended.size(), kLengthDigits);
  message =
      RecordTextMended(stated, std::string_view(mended).substr(0, kLengthDigits), false, false, 0);
  return TextState::kMended;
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
