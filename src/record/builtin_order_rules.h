// The built-in subfield-order rules of the four format groups, shared read-only by every record
// object: as a group's rules are put in force (SetDefaultSfdOrder*), and as the load of a record of
// the group completes them. Each is made at its first use, once for the process.
#pragma once

#include "record/record_parts.h"

namespace vellum::builtin_order_rules {

// The shared table of a group's rules; nullptr for SharedSubfieldRules::kNone.
const SubfieldOrderTable *SharedTable(FormatGroup group, SharedSubfieldRules rules);

// The shared table in force for a group of the rules (nullptr: the group's own table is in force),
// made at its first use. Every field's order key asks it, so it is inline.
inline const SubfieldOrderTable *SharedTableInForce(const OrderRules &rules, FormatGroup group) {
  const auto at = static_cast<std::size_t>(group);
  if (rules.SharedSfdOrderMade[at] == nullptr &&
      rules.SharedSfdOrder[at] != SharedSubfieldRules::kNone)
    rules.SharedSfdOrderMade[at] = SharedTable(group, rules.SharedSfdOrder[at]);
  return rules.SharedSfdOrderMade[at];
}

} // namespace vellum::builtin_order_rules
