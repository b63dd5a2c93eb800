// Writing the store as record text: the live fields in record order, with a fresh directory,
// base address and record length.
//
// What the directory and leader cannot express is refused rather than written wrong: a field of
// more than 9,999 octets, a record of more than 99,999, or a leader too short to patch.
#include <cstddef>
#include <string>
#include <string_view>

#include "record/record_text_format.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

using record_text::kDirectoryEntryLength;
using record_text::kEndOfField;
using record_text::kEndOfRecord;
using record_text::kLeaderLength;
using record_text::kLongestField;
using record_text::kLongestRecord;
using record_text::ReplaceSameLengthInPlace;

// Appends a value as decimal digits with leading zeros; the caller keeps it within the width.
void AppendDigits(std::string &text, std::size_t value, std::size_t width) {
  const std::size_t end = text.size() + width;
  text.append(width, '0');
  for (std::size_t at = end; value != 0 && at-- > end - width; value /= 10) {
    text[at] = static_cast<char>('0' + value % 10);
  }
}

void WriteDigits(std::string &text, std::size_t position, std::size_t value, std::size_t width) {
  for (std::size_t at = position + width; at-- > position; value /= 10) {
    text[at] = static_cast<char>('0' + value % 10);
  }
}

} // namespace

std::string Utf8MarcRecordClass::MarcRecordOut() {
  if (FieldSlotCount < 1 || FirstFieldIndex < 0)
    return {};
  // Base address and record length are written into the leader; a shorter one would put them
  // into the directory.
  if (RecordLeader.size() < kLeaderLength)
    return {};

  const Integer remembered = FldPointer();
  std::string directory;
  std::string data;
  directory.reserve(static_cast<std::size_t>(FieldSlotCount) * kDirectoryEntryLength);
  data.reserve(IncomingRecordText.size());
  bool fits = true;
  // A sound chain visits each slot once; the bound keeps a damaged one from looping.
  int steps = 0;
  for (int slot = FirstFieldIndex; slot != -1 && steps++ < FieldSlotCount;) {
    FldPointer(static_cast<Integer>(slot));
    const FieldEntry *field = CurrentFieldEntry();
    if (field == nullptr)
      break;
    slot = field->NextField;
    if (field->Deleted || field->Tag.size() != 3)
      continue;
    const std::string text = FldText();
    if (text.empty())
      continue;

    const std::size_t start = data.size();
    data += FldInd();
    data += text;
    if (data.back() != kEndOfField)
      data += kEndOfField;
    const std::size_t length = data.size() - start;
    if (length > kLongestField || start > kLongestRecord) {
      fits = false;
      break;
    }
    directory += field->Tag;
    AppendDigits(directory, length, 4);
    AppendDigits(directory, start, 5);
  }
  FldPointer(remembered);

  const std::size_t baseAddress = kLeaderLength + directory.size() + 1;
  const std::size_t recordLength = baseAddress + data.size() + 1;
  if (!fits || recordLength > kLongestRecord)
    return {};

  if (RecordLeader.compare(22, 2, "00") != 0)
    RecordLeader = RecordLeader.substr(0, 22) + "00";
  if (Utf8Mode)
    ReplaceSameLengthInPlace(data, Utf8RightHalfRing, Utf8ModifierApostrophe);

  std::string record;
  record.reserve(recordLength);
  record.append(RecordLeader, 0, kLeaderLength).append(directory);
  record += kEndOfField;
  record.append(data);
  record += kEndOfRecord;
  // Only the text written carries them; the leader in the store keeps its own.
  WriteDigits(record, 12, baseAddress, 5);
  WriteDigits(record, 0, recordLength, 5);
  return record;
}

} // namespace vellum
