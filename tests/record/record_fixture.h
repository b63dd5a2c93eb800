// Builds record stores for tests directly, laid out as the field and subfield stores lay them out:
// field slots in creation order with one spare element above the last slot in use, each field's
// subfields chained in slot order with spare subfield slots above the last one in use, and the
// subfield normal forms made by the record object's own NormString.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "record/utf8_marc_record.h"

namespace vellum::fixture {

inline const std::string kDelimiter = "\x1F";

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
  if (record.Fields.empty()) {
    record.Fields.resize(1);
  }
  const int slot = record.FieldSlotCount;
  FieldEntry &field = record.Fields[static_cast<std::size_t>(slot)];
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
    sub.NormText = record.NormString(from.text, true);
    sub.NacoText = sub.NormText;
    sub.Deleted = from.deleted;
    sub.PrevSubfield = i - 1;
    sub.NextSubfield = i + 1 < count ? i + 1 : -1;
  }
  field.FirstSubfield = count > 0 ? 0 : -1;
  field.LastSubfield = count - 1;
  field.LastSubfieldSlot = count - 1;

  // Linking may not hold a reference across the resize below.
  field.PrevField = record.LastFieldIndex;
  if (record.LastFieldIndex >= 0) {
    record.Fields[static_cast<std::size_t>(record.LastFieldIndex)].NextField = slot;
  } else {
    record.FirstFieldIndex = slot;
  }
  record.LastFieldIndex = slot;
  record.FieldSlotCount = slot + 1;
  record.Fields.resize(static_cast<std::size_t>(record.FieldSlotCount + 1));
  if (data.tag == "008") {
    record.Field008Index = slot;
  }
  return slot;
}

inline int AppendControlField(Utf8MarcRecordClass &record, const std::string &tag,
                              const std::string &text) {
  return AppendField(record, {tag, "", {{"9", text}}});
}

// Rechains the fields into the given record order (every slot in use, each once).
inline void LinkRecordOrder(Utf8MarcRecordClass &record, const std::vector<int> &order) {
  for (std::size_t i = 0; i < order.size(); ++i) {
    FieldEntry &field = record.Fields[static_cast<std::size_t>(order[i])];
    field.PrevField = i == 0 ? -1 : order[i - 1];
    field.NextField = i + 1 < order.size() ? order[i + 1] : -1;
  }
  record.FirstFieldIndex = order.front();
  record.LastFieldIndex = order.back();
}

// Empties the store as starting a new record does.
inline void EmptyStore(Utf8MarcRecordClass &record) {
  record.Fields.assign(1, FieldEntry{});
  record.FieldSlotCount = 0;
  record.FirstFieldIndex = -1;
  record.LastFieldIndex = -1;
  record.Field008Index = -1;
}

} // namespace vellum::fixture
