// The field and subfield cursors of the record object and the readers that work at them.
//
// The store keeps fields in slots (creation order) and chains them into record order; each field
// chains its subfield slots into field order. The cursors hold slot numbers. Every access that
// starts from a cursor or a link is bounds-checked against the arrays, so a cursor left stale by
// a caller that re-entered the object (or a damaged link) reads as "nothing current" instead of
// indexing past the store.
#include <cstddef>
#include <cstring>
#include <string_view>
#include <utility>

#include "record/octets.h"
#include "record/raise.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

// The octet at a 0-based position of the indicators, "" when they are shorter.
std::string IndicatorAt(const FieldEntry &field, std::size_t position) {
  if (IsControl(field) || position >= field.Indicators.size())
    return {};
  return field.Indicators.substr(position, 1);
}

// octets::HoldsTerminator, with a short text (a code, most often) looked at octet by octet
// rather than searched twice.
bool PieceHoldsTerminator(std::string_view piece) {
  constexpr std::size_t kShortPiece = 16;
  if (piece.size() > kShortPiece)
    return octets::HoldsTerminator(piece);
  for (const char octet : piece) {
    if (octet == octets::kEndOfField || octet == octets::kEndOfRecord)
      return true;
  }
  return false;
}

} // namespace

// ---- Slot access ----

const FieldEntry *Utf8MarcRecordClass::CurrentFieldEntry() const {
  return FieldAt(CurrentFieldIndex);
}

FieldEntry *Utf8MarcRecordClass::CurrentFieldEntry() { return FieldAt(CurrentFieldIndex); }

const SubfieldEntry *Utf8MarcRecordClass::CurrentSubfieldEntry() const {
  const FieldEntry *field = CurrentFieldEntry();
  const int slot = CurrentSubfieldIndex;
  if (field == nullptr || slot < 0 || slot > field->LastSubfieldSlot ||
      static_cast<std::size_t>(slot) >= field->Subfields.size()) {
    return nullptr;
  }
  return &field->Subfields[static_cast<std::size_t>(slot)];
}

SubfieldEntry *Utf8MarcRecordClass::CurrentSubfieldEntry() {
  return const_cast<SubfieldEntry *>(std::as_const(*this).CurrentSubfieldEntry());
}

// ---- Positioning ----

Integer Utf8MarcRecordClass::FldPointer() const { return static_cast<Integer>(CurrentFieldIndex); }

void Utf8MarcRecordClass::FldPointer(Integer vNewValue) {
  const FieldEntry *field = FieldAt(vNewValue);
  if (field == nullptr) {
    // The subfield cursor and the subfield order stay as they were.
    CurrentFieldIndex = -1;
    FieldFound = false;
    return;
  }
  CurrentFieldIndex = vNewValue;
  SfdPointer(static_cast<Integer>(field->FirstSubfield));
  FieldFound = true;
  // Selecting the order rule changes no field, so the tag is read where it stands.
  SelectSfdOrderForTag(field->Tag);
}

Integer Utf8MarcRecordClass::SfdPointer() const {
  return static_cast<Integer>(CurrentSubfieldIndex);
}

void Utf8MarcRecordClass::SfdPointer(Integer vNewValue) {
  CurrentSubfieldIndex = vNewValue;
  if (CurrentSubfieldEntry() == nullptr) {
    CurrentSubfieldIndex = -1;
    SubfieldFound = false;
    return;
  }
  SubfieldFound = true;
}

bool Utf8MarcRecordClass::FldWasFound() const { return FieldFound; }

bool Utf8MarcRecordClass::SfdWasFound() const { return SubfieldFound; }

int Utf8MarcRecordClass::NextFieldIndex() const {
  const FieldEntry *field = CurrentFieldEntry();
  return field == nullptr ? -1 : field->NextField;
}

int Utf8MarcRecordClass::PrevFieldIndex() const {
  const FieldEntry *field = CurrentFieldEntry();
  return field == nullptr ? -1 : field->PrevField;
}

int Utf8MarcRecordClass::NextSubfieldIndex() const {
  const SubfieldEntry *subfield = CurrentSubfieldEntry();
  return subfield == nullptr ? -1 : subfield->NextSubfield;
}

int Utf8MarcRecordClass::PrevSubfieldIndex() const {
  const SubfieldEntry *subfield = CurrentSubfieldEntry();
  return subfield == nullptr ? -1 : subfield->PrevSubfield;
}

std::string Utf8MarcRecordClass::FldNextTag() const {
  const FieldEntry *next = FieldAt(NextFieldIndex());
  return next == nullptr ? std::string() : next->Tag;
}

std::string Utf8MarcRecordClass::FldPrevTag() const {
  const FieldEntry *prev = FieldAt(PrevFieldIndex());
  return prev == nullptr ? std::string() : prev->Tag;
}

// ---- Subfield steps ----

bool Utf8MarcRecordClass::SfdMoveFirst() {
  const FieldEntry *field = CurrentFieldEntry();
  SubfieldCursorAtTop = false;
  SubfieldCursorAtBottom = false;
  if (field == nullptr) {
    SfdPointer(-1);
    return false;
  }
  SfdPointer(static_cast<Integer>(field->FirstSubfield));
  // A current field counts as success even when it has no subfield to show.
  return true;
}

bool Utf8MarcRecordClass::SfdMoveLast() {
  const FieldEntry *field = CurrentFieldEntry();
  SfdPointer(field == nullptr ? -1 : static_cast<Integer>(field->LastSubfield));
  SubfieldCursorAtTop = false;
  SubfieldCursorAtBottom = false;
  return SubfieldFound;
}

bool Utf8MarcRecordClass::SfdMoveNext() {
  const FieldEntry *field = CurrentFieldEntry();
  int target = -1;
  if (field != nullptr && CurrentSubfieldEntry() != nullptr) {
    target = SubfieldCursorAtTop ? field->FirstSubfield : NextSubfieldIndex();
  }
  SfdPointer(static_cast<Integer>(target));
  SubfieldCursorAtTop = false;
  SubfieldCursorAtBottom = false;
  return SubfieldFound;
}

bool Utf8MarcRecordClass::SfdMovePrev() {
  const FieldEntry *field = CurrentFieldEntry();
  int target = -1;
  if (field != nullptr && CurrentSubfieldEntry() != nullptr) {
    target = SubfieldCursorAtBottom ? field->LastSubfield : PrevSubfieldIndex();
  }
  SfdPointer(static_cast<Integer>(target));
  SubfieldCursorAtTop = false;
  SubfieldCursorAtBottom = false;
  return SubfieldFound;
}

bool Utf8MarcRecordClass::SfdMoveTop() {
  const bool moved = SfdMoveFirst();
  SubfieldCursorAtTop = moved;
  SubfieldCursorAtBottom = false;
  return moved;
}

bool Utf8MarcRecordClass::SfdMoveBottom() {
  const bool moved = SfdMoveLast();
  SubfieldCursorAtBottom = moved;
  SubfieldCursorAtTop = false;
  return moved;
}

// ---- Field readers ----

std::string Utf8MarcRecordClass::FldTag() const {
  const FieldEntry *field = CurrentFieldEntry();
  return field == nullptr ? std::string() : field->Tag;
}

std::string Utf8MarcRecordClass::FldInd() const {
  const FieldEntry *field = CurrentFieldEntry();
  if (field == nullptr || IsControl(*field))
    return {};
  return field->Indicators;
}

std::string Utf8MarcRecordClass::FldInd1() const {
  const FieldEntry *field = CurrentFieldEntry();
  return field == nullptr ? std::string() : IndicatorAt(*field, 0);
}

std::string Utf8MarcRecordClass::FldInd2() const {
  const FieldEntry *field = CurrentFieldEntry();
  return field == nullptr ? std::string() : IndicatorAt(*field, 1);
}

std::string Utf8MarcRecordClass::FldText() {
  const FieldEntry *field = CurrentFieldEntry();
  if (field == nullptr)
    return {};
  std::string text;
  AppendFieldText(*field, text);
  return text;
}

// Walks the pieces as AppendFieldText does, with its one-octet delimiter.
FieldTextMeasure MeasureFieldText(const FieldEntry &field) {
  const auto &subfields = field.Subfields;
  FieldTextMeasure measure;
  if (IsControlTag(field.Tag)) {
    const int first = field.FirstSubfield;
    if (first >= 0 && static_cast<std::size_t>(first) < subfields.size()) {
      const std::string_view text = subfields[static_cast<std::size_t>(first)].Text;
      measure.Length = text.size();
      measure.HoldsTerminator = PieceHoldsTerminator(text);
    }
    return measure;
  }
  std::size_t steps = 0;
  for (int slot = field.FirstSubfield; slot != -1;) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= subfields.size() ||
        ++steps > subfields.size())
      return {};
    const SubfieldEntry &subfield = subfields[static_cast<std::size_t>(slot)];
    if (!subfield.Deleted) {
      measure.Length += 1 + subfield.Code.size() + subfield.Text.size();
      measure.HoldsTerminator = measure.HoldsTerminator || PieceHoldsTerminator(subfield.Code) ||
                                PieceHoldsTerminator(subfield.Text);
    }
    slot = subfield.NextSubfield;
  }
  if (measure.Length == 0)
    return {};
  return measure;
}

bool Utf8MarcRecordClass::AppendFieldText(const FieldEntry &field, std::string &sOut) {
  const auto &subfields = field.Subfields;
  const auto readable = [&](int slot) {
    return slot >= 0 && static_cast<std::size_t>(slot) < subfields.size();
  };
  const std::size_t start = sOut.size();

  if (IsControlTag(field.Tag)) {
    const int first = field.FirstSubfield;
    if (readable(first))
      sOut += subfields[static_cast<std::size_t>(first)].Text;
    return sOut.size() > start;
  }

  // The delimiter is the character object's, which is made on first use; it is the one octet
  // 1F that the object is made with.
  CharObj();
  constexpr std::string_view delimiter(&octets::kDelimiter, 1);
  // The chain is walked twice: to check it and measure the text, then to write it in place. A
  // sound chain visits each slot at most once; more steps than slots means a cycle, which is
  // treated like any other broken link.
  std::size_t steps = 0;
  std::size_t length = 0;
  for (int slot = field.FirstSubfield; slot != -1;) {
    if (!readable(slot) || ++steps > subfields.size())
      return false;
    const SubfieldEntry &subfield = subfields[static_cast<std::size_t>(slot)];
    if (!subfield.Deleted)
      length += delimiter.size() + subfield.Code.size() + subfield.Text.size();
    slot = subfield.NextSubfield;
  }
  if (length == 0)
    return false;
  sOut.resize(start + length);
  char *at = sOut.data() + start;
  const auto put = [&at](std::string_view piece) {
    // Delimiter and code are single octets but for odd stores.
    if (piece.size() == 1) {
      *at++ = piece.front();
      return;
    }
    std::memcpy(at, piece.data(), piece.size());
    at += piece.size();
  };
  for (int slot = field.FirstSubfield; slot != -1;) {
    const SubfieldEntry &subfield = subfields[static_cast<std::size_t>(slot)];
    if (!subfield.Deleted) {
      put(delimiter);
      put(subfield.Code);
      put(subfield.Text);
    }
    slot = subfield.NextSubfield;
  }
  return true;
}

bool Utf8MarcRecordClass::FldIsControl() const {
  const FieldEntry *field = CurrentFieldEntry();
  return field != nullptr && field->IsControlField;
}

bool Utf8MarcRecordClass::FldDeleted() const {
  const FieldEntry *field = CurrentFieldEntry();
  return field != nullptr && field->Deleted;
}

std::string Utf8MarcRecordClass::FldDirectory() const {
  const FieldEntry *field = CurrentFieldEntry();
  return field == nullptr ? std::string() : std::string(field->DirectoryEntry.View());
}

void Utf8MarcRecordClass::FldLoadInfo(std::string &sTag, std::string &sIndicators,
                                      std::string &sField) {
  sTag = FldTag();
  sIndicators = FldInd();
  sField = FldText();
}

void Utf8MarcRecordClass::FldGetInfo(std::string &sTag, std::string &sIndicators,
                                     std::string &sField) {
  FldLoadInfo(sTag, sIndicators, sField);
}

// ---- Subfield readers ----

std::string Utf8MarcRecordClass::SfdCode() const {
  const SubfieldEntry *subfield = CurrentSubfieldEntry();
  // Until the step after SfdMoveTop, the subfield is current but not yet readable.
  if (subfield == nullptr || SubfieldCursorAtTop)
    return {};
  return std::string(subfield->Code.View());
}

std::string Utf8MarcRecordClass::SfdText() const {
  const SubfieldEntry *subfield = CurrentSubfieldEntry();
  if (subfield == nullptr || SubfieldCursorAtTop)
    return {};
  return subfield->Text.Str();
}

std::string Utf8MarcRecordClass::SfdNorm() const {
  const SubfieldEntry *subfield = CurrentSubfieldEntry();
  return subfield == nullptr ? std::string() : WithStoredNormalForms(*subfield).NormText();
}

std::string Utf8MarcRecordClass::SfdNormNaco() const {
  const SubfieldEntry *subfield = CurrentSubfieldEntry();
  return subfield == nullptr ? std::string() : WithStoredNormalForms(*subfield).NacoText();
}

bool Utf8MarcRecordClass::SfdDeleted() const {
  const SubfieldEntry *subfield = CurrentSubfieldEntry();
  return subfield == nullptr || subfield->Deleted;
}

// ---- Leader readers ----

std::string Utf8MarcRecordClass::Leader() const { return RecordLeader; }

std::string Utf8MarcRecordClass::GetLeaderValue(Integer MarcLeaderPosition,
                                                Integer MarcLeaderLength) const {
  if (MarcLeaderPosition < 0 || MarcLeaderLength < 0) {
    RaiseInvalidCall();
  }
  // Widened before adding: position and length each fit 16 bits, their sum need not.
  const int position = MarcLeaderPosition;
  const int end = position + MarcLeaderLength;
  if (RecordLeader.empty() || position > 23 || end > 24)
    return {};
  // A leader shorter than 24 octets is cut short rather than read past its end.
  if (static_cast<std::size_t>(position) >= RecordLeader.size())
    return {};
  return RecordLeader.substr(static_cast<std::size_t>(position),
                             static_cast<std::size_t>(MarcLeaderLength));
}

std::string Utf8MarcRecordClass::MarcRecordFormat() const { return RecordFormatCode; }

} // namespace vellum
