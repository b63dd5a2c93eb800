// Small readers for tests of the field and subfield stores: field text written with "$" for the
// subfield delimiter, and the record order and subfield order as short strings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "record/utf8_marc_record.h"

namespace vellum::store_walk {

// Field text from a readable form: each "$" becomes the subfield delimiter.
inline std::string Marc(std::string_view readable) {
  std::string text(readable);
  for (char &c : text) {
    if (c == '$')
      c = '\x1F';
  }
  return text;
}

// The readable form of field text: each subfield delimiter becomes "$".
inline std::string Shown(std::string text) {
  for (char &c : text) {
    if (c == '\x1F')
      c = '$';
  }
  return text;
}

// The tags in record order, blank-separated; a deleted field's tag in parentheses.
inline std::string RecordOrder(const Utf8MarcRecordClass &record) {
  std::string order;
  int steps = 0;
  for (int slot = record.FirstFieldIndex; slot != -1 && steps++ <= record.FieldSlotCount;) {
    const FieldEntry &field = record.Fields[static_cast<std::size_t>(slot)];
    if (!order.empty())
      order += ' ';
    order += field.Deleted ? "(" + field.Tag + ")" : field.Tag;
    slot = field.NextField;
  }
  return order;
}

// The codes of the current field's subfields in field order; a deleted one's code in
// parentheses.
inline std::string SubfieldOrder(Utf8MarcRecordClass &record) {
  const int fieldSlot = record.FldPointer();
  if (fieldSlot < 0)
    return {};
  const FieldEntry &field = record.Fields[static_cast<std::size_t>(fieldSlot)];
  std::string codes;
  int steps = 0;
  for (int slot = field.FirstSubfield; slot != -1 && steps++ <= field.LastSubfieldSlot;) {
    const SubfieldEntry &subfield = field.Subfields[static_cast<std::size_t>(slot)];
    codes += subfield.Deleted ? "(" + subfield.Code + ")" : subfield.Code;
    slot = subfield.NextSubfield;
  }
  return codes;
}

// Makes the first field with the tag current (deleted fields included); False when none has it.
inline bool GoToTag(Utf8MarcRecordClass &record, const std::string &tag, int occurrence = 1) {
  int steps = 0;
  for (int slot = record.FirstFieldIndex; slot != -1 && steps++ <= record.FieldSlotCount;) {
    const FieldEntry &field = record.Fields[static_cast<std::size_t>(slot)];
    if (field.Tag == tag && --occurrence == 0) {
      record.FldPointer(static_cast<Integer>(slot));
      return true;
    }
    slot = field.NextField;
  }
  return false;
}

} // namespace vellum::store_walk
