// Editing the current subfield and the whole text of the current field.
//
// A subfield is never edited alone beyond its own entry: the field text is rebuilt from the live
// subfields and the whole field is re-stored through FldReplace, which gives every subfield fresh
// normal forms, drops deleted subfields for good and re-places the field by its order key.
#include <cstddef>
#include <string_view>

#include "record/octets.h"
#include "record/raise.h"
#include "record/string_utilities.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

using octets::kDelimiter;
constexpr std::string_view kEveryCode = "0123456789abcdefghijklmnopqrstuvwxyz";
// What ends a title statement's subfield before a general material designation.
constexpr std::string_view kClosingPunctuation = "., /:;=";

// The live subfields of a data field as field text, in field order.
std::string LiveSubfieldText(const FieldEntry &field) {
  std::string text;
  int steps = 0;
  for (int slot = field.FirstSubfield;
       slot >= 0 && slot <= field.LastSubfieldSlot && steps++ <= field.LastSubfieldSlot;) {
    const SubfieldEntry &subfield = field.Subfields[static_cast<std::size_t>(slot)];
    if (!subfield.Deleted) {
      text += kDelimiter;
      text += subfield.Code;
      text += subfield.Text;
    }
    slot = subfield.NextSubfield;
  }
  return text;
}

} // namespace

// ---- Changing the current subfield ----

void Utf8MarcRecordClass::SfdChange(const std::string &sSubfieldCode,
                                    const std::string &sSubfieldText) {
  FieldEntry *field = CurrentFieldEntry();
  SubfieldEntry *subfield = CurrentSubfieldEntry();
  if (field == nullptr || subfield == nullptr || IsControl(*field))
    return;
  // The code is written into the rebuilt text, which a code of any other shape would split
  // elsewhere: it is one character of the set the record is held in, whole, and no separator.
  if (!field_text::IsOneCode(sSubfieldCode, HeldCodeForm()) ||
      octets::HoldsSeparator(sSubfieldCode) || octets::HoldsTerminator(sSubfieldText))
    return;

  // Copies first: the arguments may be the subfield's own members.
  const std::string code = sSubfieldCode;
  const std::string text =
      field->Tag == "010" ? sSubfieldText : std::string(TrimBlanks(sSubfieldText));
  // The stored forms stay those of the text they were stored with.
  WithStoredNormalForms(*subfield);
  subfield->Code = code;
  subfield->Text = text;
  const std::string tag = field->Tag;
  const std::string indicators = FldInd();
  FldReplace(tag, indicators, LiveSubfieldText(*field));
}

void Utf8MarcRecordClass::SfdCode(const std::string &vNewValue) {
  const SubfieldEntry *subfield = CurrentSubfieldEntry();
  if (subfield == nullptr)
    return;
  // The stored text, also while the cursor is parked before the first subfield.
  const std::string text = subfield->Text.Str();
  SfdChange(vNewValue, text);
}

void Utf8MarcRecordClass::SfdText(const std::string &vNewValue) {
  const SubfieldEntry *subfield = CurrentSubfieldEntry();
  if (subfield == nullptr)
    return;
  if (!vNewValue.empty() && vNewValue.front() == kDelimiter) {
    // The code after the delimiter is one character, whole; the rest is the text.
    const std::size_t code = field_text::CodeLength(vNewValue, 1, HeldCodeForm());
    SfdChange(vNewValue.substr(1, code), vNewValue.substr(1 + code));
    return;
  }
  const std::string code(subfield->Code.View());
  SfdChange(code, vNewValue);
}

void Utf8MarcRecordClass::FldText(const std::string &vNewValue) {
  FieldEntry *field = CurrentFieldEntry();
  if (field == nullptr)
    return;
  if (octets::HoldsTerminator(vNewValue))
    RaiseInvalidCall();
  if (vNewValue.empty()) {
    if (IsControl(*field)) {
      // A control field's text is its one entry: empty it, so the read and the output agree.
      const std::string tag = field->Tag;
      FldReplace(tag, std::string(), std::string());
      return;
    }
    // Every subfield is marked deleted where it stands; the field keeps its place.
    SfdMoveFirst();
    for (int steps = 0; steps <= field->LastSubfieldSlot; ++steps) {
      SubfieldEntry *subfield = CurrentSubfieldEntry();
      if (subfield == nullptr)
        break;
      subfield->Deleted = true;
      field->Changed = true;
      if (!SfdMoveNext())
        break;
    }
    return;
  }
  // A control field's text goes as given; FldReplace drops a leading delimiter and code.
  std::string text;
  if (!IsControl(*field) && vNewValue.front() != kDelimiter) {
    text.reserve(vNewValue.size() + 2);
    text += kDelimiter;
    text += 'a';
  }
  text += vNewValue;
  const std::string tag = field->Tag;
  const std::string indicators = FldInd();
  FldReplace(tag, indicators, text);
}

// ---- Deleting and restoring ----

void Utf8MarcRecordClass::SfdDelete() {
  FieldEntry *field = CurrentFieldEntry();
  SubfieldEntry *subfield = CurrentSubfieldEntry();
  if (field == nullptr || subfield == nullptr)
    return;

  // A title's general material designation carries the punctuation that introduces what follows
  // it ("[videorecording] :"); that punctuation stays with the title when the $h goes.
  std::string punctuation;
  if (field->Tag == "245" && subfield->Code == "h") {
    const std::size_t bracket = subfield->Text.rfind(']');
    if (bracket != std::string::npos)
      punctuation = subfield->Text.substr(bracket + 1);
  }
  subfield->Deleted = true;
  field->Changed = true;

  if (punctuation.empty())
    return;
  const Integer remembered = SfdPointer();
  if (SfdMovePrev()) {
    const SubfieldEntry *previous = CurrentSubfieldEntry();
    SfdText(previous->Text + punctuation);
  }
  SfdPointer(remembered);
}

void Utf8MarcRecordClass::SfdUndelete() {
  FieldEntry *field = CurrentFieldEntry();
  SubfieldEntry *subfield = CurrentSubfieldEntry();
  if (field == nullptr || subfield == nullptr || !subfield->Deleted)
    return;
  subfield->Deleted = false;
  field->Changed = true;
}

// ---- Subfield text ----

std::string Utf8MarcRecordClass::SfdDelim(const std::string &sSubfieldCode) const {
  // The first character of the code, whole.
  std::string delimited(1, kDelimiter);
  delimited += sSubfieldCode.substr(0, field_text::CodeLength(sSubfieldCode, 0, HeldCodeForm()));
  return delimited;
}

std::string Utf8MarcRecordClass::SfdMake(std::string &sSubfieldCode,
                                         std::string &sSubfieldText) const {
  sSubfieldCode = std::string(TrimBlanks(sSubfieldCode));
  if (sSubfieldCode.empty())
    return {};
  // A code of more than one character is cut to its first, whole (the one after a delimiter).
  const field_text::CodeForm form = HeldCodeForm();
  if (!field_text::IsOneCode(sSubfieldCode, form)) {
    const std::size_t from = sSubfieldCode.front() == kDelimiter ? 1 : 0;
    sSubfieldCode = sSubfieldCode.substr(from, field_text::CodeLength(sSubfieldCode, from, form));
  }
  if (sSubfieldText.empty())
    return {};
  return SfdDelim(sSubfieldCode) + sSubfieldText;
}

std::string
Utf8MarcRecordClass::FldTextWithOnlyCertainSubfields(const std::string &sSubfieldsToInclude,
                                                     const std::string &sSubfieldsToExclude) const {
  const FieldEntry *field = CurrentFieldEntry();
  if (field == nullptr)
    return {};
  if (IsControlTag(field->Tag)) {
    const int first = field->FirstSubfield;
    return first >= 0 && first <= field->LastSubfieldSlot
               ? field->Subfields[static_cast<std::size_t>(first)].Text.Str()
               : std::string();
  }
  const std::string_view include =
      sSubfieldsToInclude.empty() ? kEveryCode : std::string_view(sSubfieldsToInclude);
  const std::string_view exclude = sSubfieldsToExclude;
  // The listed codes are read one by one by the code rule.
  const field_text::CodeForm form = HeldCodeForm();
  std::string text;
  int steps = 0;
  for (int slot = field->FirstSubfield;
       slot >= 0 && slot <= field->LastSubfieldSlot && steps++ <= field->LastSubfieldSlot;) {
    const SubfieldEntry &subfield = field->Subfields[static_cast<std::size_t>(slot)];
    const std::string_view code = subfield.Code;
    if (!subfield.Deleted && !code.empty() && !field_text::ListHoldsCode(exclude, code, form) &&
        field_text::ListHoldsCode(include, code, form)) {
      text += kDelimiter;
      text += subfield.Code;
      text += subfield.Text;
    }
    slot = subfield.NextSubfield;
  }
  return text;
}

void Utf8MarcRecordClass::FldInsertSubfieldH(const std::string &sSubfieldHText) {
  if (CurrentFieldEntry() == nullptr || SfdFindFirst("h"))
    return;

  // In a title statement the designation follows the title proper, before any remainder ($b)
  // or statement of responsibility ($c).
  bool defaultPunctuation = false;
  if (CurrentFieldEntry()->Tag != "245") {
    SfdMoveLast();
  } else if (SfdFindFirst("b") || SfdFindFirst("c")) {
    SfdMovePrev();
  } else {
    SfdMoveLast();
    defaultPunctuation = true;
  }

  std::string text;
  if (const SubfieldEntry *subfield = CurrentSubfieldEntry())
    text = subfield->Text;
  std::size_t end = text.size();
  while (end > 0 && kClosingPunctuation.find(text[end - 1]) != std::string_view::npos)
    --end;
  std::string punctuation = text.substr(end);
  text.resize(end);
  if (punctuation.empty() && defaultPunctuation)
    punctuation = ".";
  SfdText(text);

  std::string designation = sSubfieldHText;
  if (!designation.starts_with('['))
    designation.insert(0, "[");
  if (designation.find(']') == std::string::npos)
    designation += ']';
  if (!punctuation.empty()) {
    designation.resize(designation.rfind(']') + 1);
    designation += punctuation;
  }
  SfdInsertAfter("h", designation);
}

// ---- Free flags ----

bool Utf8MarcRecordClass::SfdBoolean1() const {
  const SubfieldEntry *subfield = CurrentSubfieldEntry();
  return subfield != nullptr && subfield->UserFlag1;
}

void Utf8MarcRecordClass::SfdBoolean1(bool vNewValue) {
  if (SubfieldEntry *subfield = CurrentSubfieldEntry())
    subfield->UserFlag1 = vNewValue;
}

bool Utf8MarcRecordClass::Sfdboolean2() const {
  const SubfieldEntry *subfield = CurrentSubfieldEntry();
  return subfield != nullptr && subfield->UserFlag2;
}

void Utf8MarcRecordClass::Sfdboolean2(bool vNewValue) {
  if (SubfieldEntry *subfield = CurrentSubfieldEntry())
    subfield->UserFlag2 = vNewValue;
}

} // namespace vellum
