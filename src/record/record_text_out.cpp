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

// Walks the live fields in record order as writing the record does: with `directory` and `data`
// it writes them, without them it only measures the fields where they stand. Returns whether the
// record can be written and, in `dataLength` and `directoryLength`, how long its parts are. The
// cursor ends where stepping through the fields would leave it.
bool Utf8MarcRecordClass::WalkRecordOut(std::string *directory, std::string *data,
                                        std::size_t &directoryLength, std::size_t &dataLength) {
  const Integer remembered = FldPointer();
  directoryLength = 0;
  dataLength = 0;
  bool writable = true;
  // The walk reads each field where it stands instead of making it current.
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

    // The indicators, as FldInd gives them, and the text, unless FldText would give "". A data
    // field always has two indicators, and no text may hold a terminator: a reader would take
    // either for the end of the field.
    const bool control = field->IsControlField || field->Tag.starts_with("00");
    if (!control && (field->Indicators.size() != 2 || HoldsSeparator(field->Indicators))) {
      writable = false;
      break;
    }
    std::size_t length = 0;
    if (data == nullptr) {
      const FieldTextMeasure text = MeasureFieldText(*field);
      if (text.Length == 0)
        continue;
      if (text.HoldsTerminator) {
        writable = false;
        break;
      }
      length = (control ? 0 : 2) + text.Length + 1;
    } else {
      const std::size_t start = data->size();
      if (!control)
        *data += field->Indicators;
      if (!AppendFieldText(*field, *data)) {
        data->resize(start);
        continue;
      }
      if (HoldsTerminator(std::string_view(*data).substr(start))) {
        writable = false;
        break;
      }
      *data += kEndOfField;
      length = data->size() - start;
    }
    if (length > kLongestField || dataLength > kLongestRecord) {
      writable = false;
      break;
    }
    if (directory != nullptr)
      AppendDirectoryEntry(*directory, field->Tag, length, dataLength);
    directoryLength += kDirectoryEntryLength;
    dataLength += length;
  }
  // Put back on no field, the cursor keeps the subfield cursor and rule of the last field that
  // the walk stood on.
  if (FieldAt(remembered) == nullptr && lastVisited != -1)
    FldPointer(static_cast<Integer>(lastVisited));
  FldPointer(remembered);
  const std::size_t recordLength = kLeaderLength + directoryLength + 1 + dataLength + 1;
  return writable && recordLength <= kLongestRecord;
}

// Whether the record can be written as it stands; there is nothing to write without fields or with
// a leader too short to patch or holding a separator.
bool Utf8MarcRecordClass::RecordOutPossible() const {
  if (FieldSlotCount < 1 || FirstFieldIndex < 0)
    return false;
  // Base address and record length are written into the leader; a shorter one would put them
  // into the directory. A separator in the leader would end the record or a field there.
  return RecordLeader.size() >= kLeaderLength &&
         !HoldsSeparator(std::string_view(RecordLeader).substr(0, kLeaderLength));
}

void Utf8MarcRecordClass::TakeRecordOutEffects() {
  if (!RecordOutPossible())
    return;
  // With leader/22-23 "00" the walk could change nothing but the cursor, and a cursor on a field
  // it only selects again.
  if (RecordLeader.compare(22, 2, "00") == 0 && CurrentFieldEntry() != nullptr) {
    FldPointer(FldPointer());
    return;
  }
  std::size_t directoryLength = 0;
  std::size_t dataLength = 0;
  if (WalkRecordOut(nullptr, nullptr, directoryLength, dataLength) &&
      RecordLeader.compare(22, 2, "00") != 0)
    RecordLeader = RecordLeader.substr(0, 22) + "00";
}

std::string Utf8MarcRecordClass::MarcRecordOut() { return MarcRecordOutInPlace(); }

const std::string &Utf8MarcRecordClass::MarcRecordOutInPlace() {
  std::string &record = RecordOut.Record;
  record.clear();
  if (!RecordOutPossible())
    return record;
  std::string &directory = RecordOut.Directory;
  std::string &data = RecordOut.Data;
  directory.clear();
  data.clear();
  std::size_t directoryLength = 0;
  std::size_t dataLength = 0;
  if (!WalkRecordOut(&directory, &data, directoryLength, dataLength))
    return record;

  const std::size_t baseAddress = kLeaderLength + directory.size() + 1;
  const std::size_t recordLength = baseAddress + data.size() + 1;
  if (RecordLeader.compare(22, 2, "00") != 0)
    RecordLeader = RecordLeader.substr(0, 22) + "00";
  if (Utf8Mode)
    ReplaceSameLengthInPlace(data, Utf8RightHalfRing, Utf8ModifierApostrophe);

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
