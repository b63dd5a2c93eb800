// The fixed-length control fields 006, 007 and 008: reading and writing by 0-based character
// position, and the contents a new or empty field starts with.
//
// A control field keeps its whole text in one text entry. These operations read and write that
// entry directly: they keep the field's slot, order key, links and the cursors as they are.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/local_time.h"
#include "record/octets.h"
#include "record/raise.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

constexpr std::int64_t kLongest008 = 40;

bool IsFixedFieldTag(const std::string &tag) {
  return tag == "006" || tag == "007" || tag == "008";
}

// Today's local date as "yymmdd".
std::string TodayYymmdd() { return platform::LocalTimeText("%y%m%d", 6); }

// The starting pattern of an empty 007 by the category letter that is being written.
std::string Empty007Pattern(const std::string &sCategory, const std::string &fill) {
  struct Category {
    std::string_view letter;
    int blanks;
    int fills;
  };
  static constexpr Category kCategories[] = {
      {"a", 8, 0},  {"c", 14, 0}, {"d", 6, 0},  {"f", 10, 0}, {"g", 9, 0},
      {"h", 13, 0}, {"k", 6, 0},  {"m", 17, 6}, {"o", 2, 0},  {"q", 2, 0},
      {"r", 9, 2},  {"s", 14, 0}, {"t", 2, 0},  {"v", 9, 0},  {"z", 2, 0},
  };
  for (const Category &category : kCategories) {
    if (sCategory == category.letter) {
      std::string pattern(static_cast<std::size_t>(category.blanks), ' ');
      for (int i = 0; i < category.fills; ++i) {
        pattern += fill;
      }
      return pattern;
    }
  }
  return std::string(14, ' ');
}

// The starting pattern of an empty 008: today's date and blanks, as long as the format's 008.
std::string Empty008Pattern(const std::string &sFormatCode) {
  std::size_t length = 40;
  if (sFormatCode == "H") {
    length = 32;
  } else if (sFormatCode == "Q") {
    length = 15;
  } else if (sFormatCode == "W") {
    length = 14;
  }
  std::string pattern = TodayYymmdd();
  pattern.resize(length, ' ');
  return pattern;
}

// The text of a control field's text entry, or nullptr when the field has none.
const SubfieldText *TextEntryOf(const FieldEntry &field) {
  const int slot = field.FirstSubfield;
  if (slot < 0 || slot > field.LastSubfieldSlot ||
      static_cast<std::size_t>(slot) >= field.Subfields.size()) {
    return nullptr;
  }
  return &field.Subfields[static_cast<std::size_t>(slot)].Text;
}

} // namespace

// ---- The record's 008 ----

const FieldEntry *Utf8MarcRecordClass::Live008Field() const {
  const FieldEntry *field = FieldAt(Field008Index);
  if (field == nullptr || field->Deleted || field->Tag != "008") {
    return nullptr;
  }
  return field;
}

FieldEntry *Utf8MarcRecordClass::Live008FieldToChange() {
  return const_cast<FieldEntry *>(std::as_const(*this).Live008Field());
}

std::string Utf8MarcRecordClass::Get008Value(Integer Marc008Position, Integer Marc008Length) const {
  const FieldEntry *field = Live008Field();
  const std::int64_t position = Marc008Position;
  const std::int64_t length = Marc008Length;
  if (field == nullptr || position < 0 || length < 1 || position + length > kLongest008) {
    return {};
  }
  const SubfieldText *text = TextEntryOf(*field);
  if (text == nullptr) {
    // Callers read coded values from the answer; an 008 without text reads as blanks.
    return std::string(static_cast<std::size_t>(length), ' ');
  }
  if (static_cast<std::size_t>(position) >= text->size()) {
    return {};
  }
  return text->substr(static_cast<std::size_t>(position), static_cast<std::size_t>(length));
}

void Utf8MarcRecordClass::Change008Value(Integer iStartingPosition,
                                         const std::string &sNew008Value) {
  FieldEntry *field = Live008FieldToChange();
  const std::int64_t position = iStartingPosition;
  if (field == nullptr || sNew008Value.empty() || position < 0 ||
      octets::HoldsTerminator(sNew008Value) ||
      position + static_cast<std::int64_t>(sNew008Value.size()) > kLongest008) {
    return;
  }
  const SubfieldText *text = TextEntryOf(*field);
  std::string changed =
      SafeStuff(text == nullptr ? std::string() : text->Str(), static_cast<Long>(position + 1),
                static_cast<Integer>(sNew008Value.size()), sNew008Value);
  StoreControlFieldText(*field, changed);
  field->Changed = true;
}

Integer Utf8MarcRecordClass::Fld008Length() const { return Field008Length; }

// ---- The current 006, 007 or 008 ----

std::string Utf8MarcRecordClass::GetFixedField(Integer iMarcStartingPosition, Integer iLength) {
  const FieldEntry *field = CurrentFieldEntry();
  if (field == nullptr || !IsFixedFieldTag(field->Tag)) {
    return {};
  }
  if (iMarcStartingPosition < 0 || iLength < 0) {
    RaiseInvalidCall();
  }
  const std::string text = FldText();
  const auto position = static_cast<std::size_t>(iMarcStartingPosition);
  if (position >= text.size()) {
    return {};
  }
  return text.substr(position, static_cast<std::size_t>(iLength));
}

void Utf8MarcRecordClass::ChangeFixedField(Integer iMarcStartingPosition, Integer iLength,
                                           const std::string &sNewValue) {
  FieldEntry *field = CurrentFieldEntry();
  if (field == nullptr || iMarcStartingPosition < 0 || iLength < 1 ||
      !IsFixedFieldTag(field->Tag) || octets::HoldsTerminator(sNewValue)) {
    return;
  }
  std::string text = FldText();
  const bool initialize = text.empty();
  if (initialize) {
    if (field->Tag == "006") {
      text.assign(18, ' ');
    } else if (field->Tag == "007") {
      text = Empty007Pattern(sNewValue, CharObj().MarcFill());
    } else {
      text = Empty008Pattern(RecordFormatCode);
    }
  }
  const std::int64_t end = std::int64_t{iMarcStartingPosition} + iLength;
  if (end > static_cast<std::int64_t>(text.size())) {
    // The starting pattern stays even when the change itself does not fit.
    if (initialize) {
      StoreControlFieldText(*field, text);
    }
    return;
  }
  StoreControlFieldText(*field,
                        SafeStuff(text, Long{iMarcStartingPosition} + 1, iLength, sNewValue));
}

// ---- Starting contents ----

std::string Utf8MarcRecordClass::Default008(const std::string &sSingleCharacterMarcFormatCode,
                                            const std::string &sSuppliedDateOfCreation) {
  const std::string pattern = Default008Pattern(sSingleCharacterMarcFormatCode);
  if (pattern.size() < 6) {
    return {};
  }
  const std::string date =
      sSuppliedDateOfCreation.size() == 6 ? sSuppliedDateOfCreation : TodayYymmdd();
  return date + pattern.substr(6);
}

void Utf8MarcRecordClass::StoreControlFieldText(FieldEntry &field, const std::string &sText) {
  std::string norm;
  std::string naco;
  // The forms a load of the same text would store, so that the finds see the new text.
  StoredSubfieldNormalForms("9", sText, sText, norm, naco);

  int slot = field.FirstSubfield;
  if (TextEntryOf(field) == nullptr) {
    // No text entry yet: take the next slot, growing the array in steps of five as the subfield
    // store does.
    slot = std::max(field.LastSubfieldSlot, -1) + 1;
    if (field.SubfieldCapacity == 0 || slot > field.SubfieldCapacity) {
      field.SubfieldCapacity += 5;
    }
    if (field.Subfields.size() < static_cast<std::size_t>(field.SubfieldCapacity) + 1) {
      field.Subfields.resize(static_cast<std::size_t>(field.SubfieldCapacity) + 1);
    }
    field.Subfields[static_cast<std::size_t>(slot)] = SubfieldEntry{};
    field.Subfields[static_cast<std::size_t>(slot)].Code = "9";
    field.FirstSubfield = slot;
    field.LastSubfield = slot;
    field.LastSubfieldSlot = slot;
  }
  SubfieldEntry &entry = field.Subfields[static_cast<std::size_t>(slot)];
  entry.Text = sText;
  entry.FormsPendingSet = '\0';
  entry.NormText() = std::move(norm);
  entry.NacoText() = std::move(naco);
}

} // namespace vellum
