// The record object's field and subfield stores for tests: stores built directly, laid out as the
// field and subfield stores lay them out; the record order and subfield order read as short
// strings; and the whole reachable state of a store and its cursors as text, for tests that
// compare two record objects that should have ended up alike.
#pragma once

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "support/record_state.h"

namespace vellum::test_support {

// ---- Stores built directly ----
// Field slots in creation order with one spare element above the last slot in use, each field's
// subfields chained in slot order with spare subfield slots above the last one in use, and the
// subfield normal forms made by the record object's own NormString.

struct SubfieldData {
  std::string code;
  std::string text;
  bool deleted = false;
};

struct FieldData {
  std::string tag;
  std::string indicators;
  std::vector<SubfieldData> subfields; // a control field's text is one subfield with code "9"
  bool deleted = false;
};

// Appends a field at the end of record order; returns its slot. Slots beyond the record's
// 16-bit limit are not guarded here: fixtures stay small.
inline int AppendField(Utf8MarcRecordClass &record, const FieldData &data) {
  const RecordTestAccess::StoreParts store = RecordTestAccess::StoreToLayOutByHand(record);
  if (store.fields.empty()) {
    store.fields.resize(1);
  }
  const int slot = store.slotsInUse;
  FieldEntry &field = store.fields[static_cast<std::size_t>(slot)];
  field = FieldEntry{};
  field.Tag = data.tag;
  field.IsControlField = data.tag.starts_with("00");
  field.Indicators = field.IsControlField ? "" : data.indicators;
  field.Deleted = data.deleted;
  const int count = static_cast<int>(data.subfields.size());
  field.SubfieldCapacity = count == 0 ? 0 : (count + 4) / 5 * 5;
  field.Subfields.resize(static_cast<std::size_t>(field.SubfieldCapacity + 1));
  for (int i = 0; i < count; ++i) {
    const SubfieldData &from = data.subfields[static_cast<std::size_t>(i)];
    SubfieldEntry &sub = field.Subfields[static_cast<std::size_t>(i)];
    sub.Code = from.code;
    sub.Text = from.text;
    sub.NormText() = record.NormString(from.text, true);
    sub.NacoText() = sub.NormText();
    sub.Deleted = from.deleted;
    sub.PrevSubfield = i - 1;
    sub.NextSubfield = i + 1 < count ? i + 1 : -1;
  }
  field.FirstSubfield = count > 0 ? 0 : -1;
  field.LastSubfield = count - 1;
  field.LastSubfieldSlot = count - 1;

  // Linking may not hold a reference across the resize below.
  field.PrevField = store.last;
  if (store.last >= 0) {
    store.fields[static_cast<std::size_t>(store.last)].NextField = slot;
  } else {
    store.first = slot;
  }
  store.last = slot;
  store.slotsInUse = slot + 1;
  store.fields.resize(static_cast<std::size_t>(store.slotsInUse + 1));
  if (data.tag == "008") {
    store.field008 = slot;
  }
  return slot;
}

inline int AppendControlField(Utf8MarcRecordClass &record, const std::string &tag,
                              const std::string &text) {
  return AppendField(record, {tag, "", {{"9", text}}});
}

// Rechains the fields into the given record order (every slot in use, each once).
inline void LinkRecordOrder(Utf8MarcRecordClass &record, const std::vector<int> &order) {
  const RecordTestAccess::StoreParts store = RecordTestAccess::StoreToLayOutByHand(record);
  for (std::size_t i = 0; i < order.size(); ++i) {
    FieldEntry &field = store.fields[static_cast<std::size_t>(order[i])];
    field.PrevField = i == 0 ? -1 : order[i - 1];
    field.NextField = i + 1 < order.size() ? order[i + 1] : -1;
  }
  store.first = order.front();
  store.last = order.back();
}

// The field at a slot of a store laid out by hand, to change what the builders above gave it.
inline FieldEntry &FieldAtSlot(Utf8MarcRecordClass &record, int slot) {
  return RecordTestAccess::StoreToLayOutByHand(record).fields[static_cast<std::size_t>(slot)];
}

// Rechains a field's subfields into the given field order.
inline void LinkSubfieldOrder(FieldEntry &field, const std::vector<int> &order) {
  for (std::size_t i = 0; i < order.size(); ++i) {
    SubfieldEntry &sub = field.Subfields[static_cast<std::size_t>(order[i])];
    sub.PrevSubfield = i == 0 ? -1 : order[i - 1];
    sub.NextSubfield = i + 1 < order.size() ? order[i + 1] : -1;
  }
  field.FirstSubfield = order.front();
  field.LastSubfield = order.back();
}

// Empties the store as starting a new record does.
inline void EmptyStore(Utf8MarcRecordClass &record) {
  const RecordTestAccess::StoreParts store = RecordTestAccess::StoreToLayOutByHand(record);
  store.fields.assign(1, FieldEntry{});
  store.slotsInUse = 0;
  store.first = -1;
  store.last = -1;
  store.field008 = -1;
}

// ---- Stores read as short strings ----

// The tags in record order, blank-separated; a deleted field's tag in parentheses.
inline std::string RecordOrder(const Utf8MarcRecordClass &record) {
  std::string order;
  int steps = 0;
  for (int slot = RecordTestAccess::FirstSlotInOrder(record);
       slot != -1 && steps++ <= RecordTestAccess::SlotsInUse(record);) {
    const FieldEntry &field = RecordTestAccess::Slots(record)[static_cast<std::size_t>(slot)];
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
  const FieldEntry &field = RecordTestAccess::Slots(record)[static_cast<std::size_t>(fieldSlot)];
  std::string codes;
  int steps = 0;
  for (int slot = field.FirstSubfield; slot != -1 && steps++ <= field.LastSubfieldSlot;) {
    const SubfieldEntry &subfield = field.Subfields[static_cast<std::size_t>(slot)];
    codes += subfield.Deleted ? "(" + subfield.Code + ")" : subfield.Code.Str();
    slot = subfield.NextSubfield;
  }
  return codes;
}

// Makes the first field with the tag current (deleted fields included); False when none has it.
inline bool GoToTag(Utf8MarcRecordClass &record, const std::string &tag, int occurrence = 1) {
  int steps = 0;
  for (int slot = RecordTestAccess::FirstSlotInOrder(record);
       slot != -1 && steps++ <= RecordTestAccess::SlotsInUse(record);) {
    const FieldEntry &field = RecordTestAccess::Slots(record)[static_cast<std::size_t>(slot)];
    if (field.Tag == tag && --occurrence == 0) {
      record.FldPointer(static_cast<Integer>(slot));
      return true;
    }
    slot = field.NextField;
  }
  return false;
}

// ---- The whole reachable state ----

inline std::string Snapshot(const Utf8MarcRecordClass &r) {
  std::ostringstream out;
  out << "slots " << RecordTestAccess::SlotsInUse(r) << " first "
      << RecordTestAccess::FirstSlotInOrder(r) << " last " << RecordTestAccess::LastSlotInOrder(r)
      << " 008 " << RecordTestAccess::Field008Slot(r) << " current " << r.FldPointer() << '/'
      << r.SfdPointer() << " found " << r.FldWasFound() << r.SfdWasFound() << " marks "
      << RecordTestAccess::Marks(r).fieldTop << RecordTestAccess::Marks(r).fieldBottom
      << RecordTestAccess::Marks(r).subfieldTop << RecordTestAccess::Marks(r).subfieldBottom
      << " rule "
      << (RecordTestAccess::SelectedSubfieldRule(r) == nullptr
              ? std::string("-")
              : RecordTestAccess::SelectedSubfieldRule(r)->Tag)
      << " flags " << r.MarcRecordModified() << r.FldsOutOfOrder() << r.SubfieldsOutOfOrder()
      << r.FldOrderChanged() << r.SfdOrderChanged() << " out of order ["
      << r.FldsWithSfdsOutOfOrder() << "]\n";
  for (int i = 0; i < RecordTestAccess::SlotsInUse(r); ++i) {
    const FieldEntry &f = RecordTestAccess::Slots(r)[static_cast<std::size_t>(i)];
    out << i << ": " << f.Tag << " [" << f.Indicators << "] control " << f.IsControlField
        << " key [" << Shown(f.OrderKey) << '|' << Shown(f.LinkKey) << "] flags " << f.Changed
        << f.Deleted << f.UserFlag1 << f.UserFlag2 << " entry " << f.DirectoryEntry.View()
        << " links " << f.NextField << ',' << f.PrevField << " subfields " << f.FirstSubfield << ','
        << f.LastSubfield << ',' << f.SubfieldCapacity << ',' << f.LastSubfieldSlot << '\n';
    for (int j = 0; j <= f.LastSubfieldSlot && static_cast<std::size_t>(j) < f.Subfields.size();
         ++j) {
      const SubfieldEntry &s = f.Subfields[static_cast<std::size_t>(j)];
      out << "  " << j << ": " << s.Code.View() << " [" << Shown(s.Text.Str()) << "] ["
          << Shown(s.NormText()) << "] [" << Shown(s.NacoText()) << "] links " << s.NextSubfield
          << ',' << s.PrevSubfield << " group " << s.OrderGroupIndex << ',' << s.OrderGroupType
          << ',' << OrderGroupCodesOf(s) << " flags " << s.Deleted << s.UserFlag1 << s.UserFlag2
          << '\n';
    }
  }
  return out.str();
}

} // namespace vellum::test_support
