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

// The subfield-order table in force for a group: the shared one, else the group's own.
inline const SubfieldOrderTable &SubfieldTableInForce(const OrderRules &rules, FormatGroup group) {
  const SubfieldOrderTable *shared = SharedTableInForce(rules, group);
  return shared != nullptr ? *shared : rules.OwnSfdOrder(group);
}

// The plan of the tag "000" to "999" of the number under a group's field-order rules and the
// subfield rules in force beside them: what ordering a field of the tag reads.
inline const TagOrderPlan &TagPlanInForce(const OrderRules &rules,
                                          const FieldOrderTable &fieldRules, FormatGroup group,
                                          int tagNumber) {
  return fieldRules.PlanOfNumericTag(tagNumber, SubfieldTableInForce(rules, group));
}

} // namespace vellum::builtin_order_rules
