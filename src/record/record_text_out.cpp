// Writing the store as record text: the live fields in record order, with a fresh directory,
// base address and record length.
//
// What the directory and leader cannot express is refused rather than written wrong: a field of
// more than 9,999 octets, a record of more than 99,999, a leader too short to patch, and a
// separator or a data field without two indicators, which a reader would split elsewhere.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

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
using record_text::ReplaceSameLengthInTexts;
using record_text::WriteDigits;

// The two digits of each number below 100, "00" to "99".
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t n = 0; n < 100; ++n) {
    pairs[2 * n] = static_cast<char>('0' + n / 10);
    pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
  }
  return pairs;
}();

void PutDigitPair(char *at, std::size_t value) {
  std::memcpy(at, kDigitPairs.data() + 2 * value, 2);
}

// Writes a directory entry: the tag, then length and start as decimal digits with leading zeros;
// the caller keeps them within their widths (kLongestField, kLongestRecord).
void WriteEntry(char *entry, const std::string &tag, std::size_t length, std::size_t start) {
  std::memcpy(entry, tag.data(), 3);
  const auto fieldLength = static_cast<std::uint32_t>(length);
  PutDigitPair(entry + 3, fieldLength / 100);
  PutDigitPair(entry + 5, fieldLength % 100);
  const auto fieldStart = static_cast<std::uint32_t>(start);
  entry[7] = static_cast<char>('0' + fieldStart / 10000);
  PutDigitPair(entry + 8, fieldStart / 100 % 100);
  PutDigitPair(entry + 10, fieldStart % 100);
}

void AppendDirectoryEntry(std::string &directory, const std::string &tag, std::size_t length,
                          std::size_t start) {
  const std::size_t from = directory.size();
  directory.resize(from + kDirectoryEntryLength);
  WriteEntry(directory.data() + from, tag, length, start);
}

// Room for `more` octets after the first `used` of a buffer whose size is its room; the room grows
// by at least half, so that it settles at the largest record written.
char *RoomFor(std::string &buffer, std::size_t used, std::size_t more) {
  if (buffer.size() < used + more)
    buffer.resize(std::max(used + more, buffer.size() + buffer.size() / 2));
  return buffer.data() + used;
}

char *Put(char *at, std::string_view piece) {
  // Codes are single octets but for odd stores.
  if (piece.size() == 1) {
    *at = piece.front();
    return at + 1;
  }
  std::memcpy(at, piece.data(), piece.size());
  return at + piece.size();
}

// The length of the stretch of the loaded data that writing a data field's chain of subfields
// gives, with `from` set to its first octet, when the data holds the chain as it is written: every
// subfield along it is live, has a one-octet code, and is a view of the data right after a
// delimiter and that code, each right after the one before it. 0 when the chain is otherwise (or
// has no subfield), and the subfields are then written one by one. Addresses are compared as
// numbers, since a text need not lie in the data at all. Each text of a stretch starts after the
// last one's end, so a chain that comes round again cannot pass as one.
std::size_t StretchAsLoaded(std::string_view loaded, const std::vector<SubfieldEntry> &subfields,
                            int first, const char *&from) {
  const auto address = [](const char *at) { return reinterpret_cast<std::uintptr_t>(at); };
  const std::size_t slots = subfields.size();
  if (static_cast<unsigned>(first) >= slots)
    return 0;
  const std::uintptr_t dataFrom = address(loaded.data());
  const std::uintptr_t dataTo = dataFrom + loaded.size();
  const SubfieldEntry *subfield = &subfields[static_cast<std::size_t>(first)];
  std::uintptr_t text = address(subfield->Text.data());
  if (subfield->Deleted || subfield->Code.size() != 1 || text < dataFrom || text - dataFrom < 2 ||
      text + subfield->Text.size() > dataTo)
    return 0;
  const std::uintptr_t start = text - 2;
  const char *before = loaded.data() + (start - dataFrom);
  if (before[0] != octets::kDelimiter || before[1] != subfield->Code.front())
    return 0;
  std::uintptr_t end = text + subfield->Text.size();
  for (int next = subfield->NextSubfield; next != -1; next = subfield->NextSubfield) {
    if (static_cast<unsigned>(next) >= slots)
      return 0;
    subfield = &subfields[static_cast<std::size_t>(next)];
    text = address(subfield->Text.data());
    if (subfield->Deleted || subfield->Code.size() != 1 || text - end != 2 ||
        text + subfield->Text.size() > dataTo)
      return 0;
    before = loaded.data() + (end - dataFrom);
    if (before[0] != octets::kDelimiter || before[1] != subfield->Code.front())
      return 0;
    end = text + subfield->Text.size();
  }
  from = loaded.data() + (start - dataFrom);
  return end - start;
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
  EndRecordOutWalk(remembered, lastVisited);
  const std::size_t recordLength = kLeaderLength + directoryLength + 1 + dataLength + 1;
  return writable && recordLength <= kLongestRecord;
}

void Utf8MarcRecordClass::EndRecordOutWalk(Integer remembered, int lastVisited) {
  // Put back on no field, the cursor keeps the subfield cursor and rule of the last field that
  // the walk stood on.
  if (FieldAt(remembered) == nullptr && lastVisited != -1)
    FldPointer(static_cast<Integer>(lastVisited));
  FldPointer(remembered);
}

// The walk of WalkRecordOut, writing each field straight into RecordOut.Record, room kept from
// record to record: the entries from the end of the leader on, the fields after room for an entry
// of every slot, so that a record whose every slot is written (nearly all) is whole where it
// stands and one that leaves fields out moves its data down once. No text is searched for
// terminators field by field: each field ends in a stand-in octet, the data written is searched
// once, and only then are the stand-ins made terminators. Where the walk would stop early (a
// terminator in a text, a field or record too long, indicators no reader would take) it stops
// nowhere and answers WalkAgain, leaving the cursor as it was, for WalkRecordOut to find where it
// stops; the character object's delimiter is asked after the walk, so that a walk made again asks
// it only where WalkRecordOut would. On Written, the record text holds its leader's room, its
// directory, the field terminator after it and its data, and room after them.
Utf8MarcRecordClass::FieldsOut Utf8MarcRecordClass::WriteFieldsOut(std::size_t &directoryLength,
                                                                   std::size_t &dataLength) {
  std::string &record = RecordOut.Record;
  // The walk visits each slot at most once.
  std::vector<std::size_t> &ends = RecordOut.FieldEnds;
  ends.resize(static_cast<std::size_t>(FieldSlotCount));
  std::size_t fields = 0;
  const Integer remembered = FldPointer();
  directoryLength = 0;
  dataLength = 0;
  const std::size_t entriesRoom = static_cast<std::size_t>(FieldSlotCount) * kDirectoryEntryLength;
  // Where the data is written: after the leader, room for every entry and a field terminator.
  const std::size_t dataFrom = kLeaderLength + entriesRoom + 1;
  // A record written as loaded needs room for the data it was loaded with; the room that the text
  // as returned does not fill is made afresh (and filled) by each record, so no more is made.
  RoomFor(record, 0, dataFrom + RecordData().size() + 1);
  constexpr char kStandIn = octets::kDelimiter;
  const std::string_view loaded = RecordData();
  // The record text's room, read again only where it grows.
  char *out = record.data();
  std::size_t room = record.size();
  // Room for `more` octets from `used` on.
  const auto roomFor = [&record, &out, &room](std::size_t used, std::size_t more) {
    if (room < used + more) {
      RoomFor(record, used, more);
      out = record.data();
      room = record.size();
    }
    return out + used;
  };
  std::size_t *const fieldEnds = ends.data();
  // FieldAt, without the call: slots from here on are none.
  const auto slotsKept = static_cast<unsigned>(
      std::min(static_cast<std::size_t>(std::max(FieldSlotCount, 0)), Fields.size()));
  bool delimiterAsked = false;
  int lastVisited = -1;
  int steps = 0;
  for (int slot = FirstFieldIndex; steps++ < FieldSlotCount;) {
    // The end of the chain (-1) as any slot out of range.
    if (static_cast<unsigned>(slot) >= slotsKept)
      break;
    const FieldEntry *field = &Fields[static_cast<std::size_t>(slot)];
    lastVisited = slot;
    slot = field->NextField;
    if (field->Deleted || field->Tag.size() != 3)
      continue;
    const bool control = field->IsControlField || field->Tag.starts_with("00");
    const std::string &indicators = field->Indicators;
    if (!control && (indicators.size() != 2 || octets::IsSeparatorOctet(indicators[0]) ||
                     octets::IsSeparatorOctet(indicators[1])))
      return FieldsOut::WalkAgain;

    // What AppendFieldText gives: a control tag's one text, or the live subfields along a sound
    // chain. A data field's subfields are written as the chain is followed, room made as they
    // need it; a chain that breaks leaves nothing of the field, as a field without text.
    const auto &subfields = field->Subfields;
    const std::size_t fieldFrom = dataFrom + dataLength;
    std::size_t textLength = 0;
    char *at = nullptr;
    if (IsControlTag(field->Tag)) {
      const int first = field->FirstSubfield;
      if (first < 0 || static_cast<std::size_t>(first) >= subfields.size())
        continue;
      const std::string_view text = subfields[static_cast<std::size_t>(first)].Text;
      textLength = text.size();
      if (textLength == 0)
        continue;
      at = roomFor(fieldFrom, textLength + 1);
      std::memcpy(at, text.data(), textLength);
      at += textLength;
    } else {
      delimiterAsked = true;
      // After the indicators, which a field flagged as a control field goes without.
      const std::size_t textFrom = fieldFrom + (control ? 0 : 2);
      const char *stretch = nullptr;
      if (const std::size_t length =
              StretchAsLoaded(loaded, subfields, field->FirstSubfield, stretch);
          length != 0) {
        // The subfields as loaded and, after them, the stand-in that ends the field.
        std::memcpy(roomFor(textFrom, length + 1), stretch, length);
        textLength = length;
      } else {
        std::size_t written = textFrom;
        std::size_t links = 0;
        bool broken = false;
        for (int next = field->FirstSubfield; next != -1;) {
          if (next < 0 || static_cast<std::size_t>(next) >= subfields.size() ||
              ++links > subfields.size()) {
            broken = true;
            break;
          }
          const SubfieldEntry &subfield = subfields[static_cast<std::size_t>(next)];
          if (!subfield.Deleted) {
            // The subfield and, after it, the stand-in that ends the field.
            const std::size_t need = 1 + subfield.Code.size() + subfield.Text.size();
            char *put = roomFor(written, need + 1);
            *put++ = octets::kDelimiter;
            put = Put(put, subfield.Code);
            Put(put, subfield.Text);
            written += need;
          }
          next = subfield.NextSubfield;
        }
        textLength = broken ? 0 : written - textFrom;
      }
      if (textLength == 0)
        continue;
      at = out + textFrom + textLength;
    }

    const std::size_t length = (control ? 0 : 2) + textLength + 1;
    if (length > kLongestField || dataLength > kLongestRecord)
      return FieldsOut::WalkAgain;
    if (!control) {
      out[fieldFrom] = indicators[0];
      out[fieldFrom + 1] = indicators[1];
    }
    *at = kStandIn;
    fieldEnds[fields++] = dataLength + length - 1;
    WriteEntry(out + kLeaderLength + directoryLength, field->Tag, length, dataLength);
    directoryLength += kDirectoryEntryLength;
    dataLength += length;
  }
  char *data = record.data() + dataFrom;
  if (HoldsTerminator(std::string_view(data, dataLength)))
    return FieldsOut::WalkAgain;
  // A data field's text is written with the character object's delimiter, the one octet 1F it is
  // made with; the object is made on that first use, as AppendFieldText makes it.
  if (delimiterAsked)
    CharObj();
  for (std::size_t field = 0; field < fields; ++field)
    data[ends[field]] = kEndOfField;
  EndRecordOutWalk(remembered, lastVisited);
  const std::size_t baseAddress = kLeaderLength + directoryLength + 1;
  if (baseAddress != dataFrom)
    std::memmove(record.data() + baseAddress, data, dataLength);
  // The room stays as it is: the text is the first baseAddress + dataLength octets.
  const std::size_t recordLength = baseAddress + dataLength + 1;
  return recordLength <= kLongestRecord ? FieldsOut::Written : FieldsOut::Refused;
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

std::string Utf8MarcRecordClass::MarcRecordOut() { return std::string(MarcRecordOutInPlace()); }

std::string_view Utf8MarcRecordClass::MarcRecordOutInPlace() {
  std::string &record = RecordOut.Record;
  if (!RecordOutPossible())
    return {};
  std::size_t directoryLength = 0;
  std::size_t dataLength = 0;
  switch (WriteFieldsOut(directoryLength, dataLength)) {
  case FieldsOut::Refused:
    return {};
  case FieldsOut::WalkAgain:
    return RecordOutWalkedAgain();
  case FieldsOut::Written:
    break;
  }
  const std::size_t baseAddress = kLeaderLength + directoryLength + 1;
  const std::size_t recordLength = baseAddress + dataLength + 1;
  if (RecordLeader.compare(22, 2, "00") != 0)
    RecordLeader = RecordLeader.substr(0, 22) + "00";
  // The directory and data stand written; the leader and the two terminators are put around them.
  std::memcpy(record.data(), RecordLeader.data(), kLeaderLength);
  record[baseAddress - 1] = kEndOfField;
  *RoomFor(record, recordLength - 1, 1) = kEndOfRecord;
  if (Utf8Mode)
    ReplaceSameLengthInTexts(record, baseAddress, recordLength - 1, Utf8RightHalfRing,
                             Utf8ModifierApostrophe, field_text::CodeForm::kUtf8Character);
  // Only the text written carries them; the leader in the store keeps its own.
  WriteDigits(record, 12, baseAddress, 5);
  WriteDigits(record, 0, recordLength, 5);
  return std::string_view(record.data(), recordLength);
}

// The answer of MarcRecordOutInPlace when WriteFieldsOut stopped nowhere: WriteFieldsOut answers
// WalkAgain only where WalkRecordOut, walking the same fields with the same tests (indicators, a
// terminator in a text, a field or record too long), refuses the record too. So the record text
// stays empty; the walk is made again only for what it leaves behind, the cursor where stepping
// through the fields would leave it and the character object where a data field asks for it.
std::string_view Utf8MarcRecordClass::RecordOutWalkedAgain() {
  std::string &directory = RecordOut.Directory;
  std::string &data = RecordOut.Data;
  directory.clear();
  data.clear();
  std::size_t directoryLength = 0;
  std::size_t dataLength = 0;
  WalkRecordOut(&directory, &data, directoryLength, dataLength);
  return {};
}

} // namespace vellum
