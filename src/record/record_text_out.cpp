// Writing the store as record text: the live fields in record order, with a fresh directory,
// base address and record length.
//
// What the directory and leader cannot express is refused rather than written wrong: a field of
// more than 9,999 octets, a record of more than 99,999, a leader too short to patch, and a
// separator or a data field without two indicators, which a reader would split elsewhere.
#include <cstddef>
#include <string>
#include <string_view>

#include "record/octets.h"
#include "record/record_text_format.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

using octets::HoldsSeparator;
using octets::HoldsTerminator;
using octets::kEndOfField;
using octets::kEndOfRecord;
using record_text::kDirectoryEntryLength;
using record_text::kLeaderLength;
using record_text::kLongestField;
using record_text::kLongestRecord;
using record_text::ReplaceSameLengthInPlace;

// Appends a directory entry: the tag, then length and start as decimal digits with leading
// zeros; the caller keeps them within their widths.
void AppendDirectoryEntry(std::string &directory, const std::string &tag, std::size_t length,
                          std::size_t start) {
  // Written in place, octet by octet.
  const std::size_t from = directory.size();
  directory.resize(from + kDirectoryEntryLength);
  char *entry = directory.data() + from;
  entry[0] = tag[0];
  entry[1] = tag[1];
  entry[2] = tag[2];
  for (std::size_t at = 7; at-- > 3; length /= 10) {
    entry[at] = static_cast<char>('0' + length % 10);
  }
  for (std::size_t at = kDirectoryEntryLength; at-- > 7; start /= 10) {
    entry[at] = static_cast<char>('0' + start % 10);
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
  // into the directory. A separator in the leader would end the record or a field there.
  if (RecordLeader.size() < kLeaderLength ||
      HoldsSeparator(std::string_view(RecordLeader).substr(0, kLeaderLength)))
    return {};

  const Integer remembered = FldPointer();
  std::string directory;
  std::string data;
  directory.reserve(static_cast<std::size_t>(FieldSlotCount) * kDirectoryEntryLength);
  data.reserve(IncomingRecordText.size());
  bool writable = true;
  // The walk reads each field where it stands instead of making it current; the cursor ends as
  // stepping through them would leave it (see below).
  int lastVisited = -1;
  // A sound chain visits each slot once; the bound keeps a damaged one from looping.
  int steps = 0;
  for (int slot = FirstFieldIndex; slot != -1 && steps++ < FieldSlotCount;) {
    const FieldEntry *field = FieldAt(slot);
    if (field == nullptr)
      break;
    lastVisited = slot;
    slot = field->NextField;
    if (field->Deleted || field->Tag.size() != 3)
      continue;

    const std::size_t start = data.size();
    // The indicators, as FldInd gives them, and the text, unless FldText would give "". A data
    // field always has two indicators, and no text may hold a terminator: a reader would take
    // either for the end of the field.
    const bool control = field->IsControlField || field->Tag.starts_with("00");
    if (!control) {
      if (field->Indicators.size() != 2 || HoldsSeparator(field->Indicators)) {
        writable = false;
        break;
      }
      data += field->Indicators;
    }
    if (!AppendFieldText(*field, data)) {
      data.resize(start);
      continue;
    }
    if (HoldsTerminator(std::string_view(data).substr(start))) {
      writable = false;
      break;
    }
    data += kEndOfField;
    const std::size_t length = data.size() - start;
    if (length > kLongestField || start > kLongestRecord) {
      writable = false;
      break;
    }
    AppendDirectoryEntry(directory, field->Tag, length, start);
  }
  // Put back on no field, the cursor keeps the subfield cursor and rule of the last field that
  // the walk stood on.
  if (FieldAt(remembered) == nullptr && lastVisited != -1)
    FldPointer(static_cast<Integer>(lastVisited));
  FldPointer(remembered);

  const std::size_t baseAddress = kLeaderLength + directory.size() + 1;
  const std::size_t recordLength = baseAddress + data.size() + 1;
  if (!writable || recordLength > kLongestRecord)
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
