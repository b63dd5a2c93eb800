// The whole reachable state of a record's store and cursors as text, for tests that compare two
// record objects that should have ended up alike.
#pragma once

#include <cstddef>
#include <sstream>
#include <string>

#include "record/store_walk.h"
#include "record/utf8_marc_record.h"

namespace vellum::store_snapshot {

// The stores are only read here, so taking a snapshot moves no cursor and a test may take one
// between two calls. A member left out of the text is one in which two records can differ
// unnoticed.
inline std::string Snapshot(const Utf8MarcRecordClass &r) {
  using store_walk::Shown;
  std::ostringstream out;
  // The rule in use is printed by its tag, or "-" when there is none. Its address would differ
  // between two records that agree in everything else.
  out << "slots " << r.FieldSlotCount << " first " << r.FirstFieldIndex << " last "
      << r.LastFieldIndex << " 008 " << r.Field008Index << " current " << r.CurrentFieldIndex << '/'
      << r.CurrentSubfieldIndex << " found " << r.FieldFound << r.SubfieldFound << " marks "
      << r.FieldCursorAtTop << r.FieldCursorAtBottom << r.SubfieldCursorAtTop
      << r.SubfieldCursorAtBottom << " rule "
      << (r.CurrentSubfieldOrder == nullptr ? std::string("-") : r.CurrentSubfieldOrder->Tag)
      << " flags " << r.RecordModified << r.FieldsOutOfOrder << r.SubfieldsOutOfOrderFlag
      << r.FieldOrderChanged << r.SubfieldOrderChanged << " out of order ["
      << r.TagsWithSubfieldsOutOfOrder << "]\n";
  // Slots are walked in storage order, not along the links, so deleted entries show up too. Two
  // records with the same chain of fields but another slot layout give different texts.
  for (int i = 0; i < r.FieldSlotCount; ++i) {
    const FieldEntry &f = r.Fields[static_cast<std::size_t>(i)];
    out << i << ": " << f.Tag << " [" << f.Indicators << "] control " << f.IsControlField
        << " key [" << Shown(f.OrderKey) << '|' << Shown(f.LinkKey) << "] flags " << f.Changed
        << f.Deleted << f.UserFlag1 << f.UserFlag2 << " entry " << f.DirectoryEntry << " links "
        << f.NextField << ',' << f.PrevField << " subfields " << f.FirstSubfield << ','
        << f.LastSubfield << ',' << f.SubfieldCapacity << ',' << f.LastSubfieldSlot << '\n';
    // LastSubfieldSlot is inclusive, so -1 prints no subfields. The second bound keeps the loop
    // inside the vector when fewer entries are stored than that slot number implies.
    for (int j = 0; j <= f.LastSubfieldSlot && static_cast<std::size_t>(j) < f.Subfields.size();
         ++j) {
      const SubfieldEntry &s = f.Subfields[static_cast<std::size_t>(j)];
      out << "  " << j << ": " << s.Code << " [" << Shown(s.Text) << "] [" << Shown(s.NormText)
          << "] [" << Shown(s.NacoText) << "] links " << s.NextSubfield << ',' << s.PrevSubfield
          << " group " << s.OrderGroupIndex << ',' << s.OrderGroupType << ',' << s.OrderGroupCodes
          << " flags " << s.Deleted << s.UserFlag1 << s.UserFlag2 << '\n';
    }
  }
  return out.str();
}

} // namespace vellum::store_snapshot
