// The table of members reachable late bound. Its rows are generated from the interface description
// (src/automation/interface.txt) by scripts/make_member_table.py: each gives the member's number,
// dispatch identifier, name, kind, result type and parameters, and the call that converts the
// caller's Variants and forwards to the public class.
#include "vellumcrafter/dispatch.h"
#include "vellumcrafter/utf8_vellumcrafter.h"

namespace vellum {

namespace {

using K = MemberKind;
using T = VarType;
using O = Utf8Vellumcrafter;
using A = DispatchArgs;

// Parameter builders: by value, by reference, optional with or without a stored default. The
// "Kept" ones are by reference but never written back: the member works on a copy.
ParamSpec In(std::string_view name, T type = T::String) { return {name, type, false, false, {}}; }
ParamSpec Ref(std::string_view name, T type = T::String) {
  return {name, type, true, false, {}, true};
}
ParamSpec RefKept(std::string_view name, T type = T::String) {
  return {name, type, true, false, {}, false};
}
ParamSpec Opt(std::string_view name, T type, Variant def = {}) {
  return {name, type, false, true, std::move(def)};
}
ParamSpec OptRef(std::string_view name, T type, Variant def = {}) {
  return {name, type, true, true, std::move(def), true};
}
ParamSpec OptRefKept(std::string_view name, T type, Variant def = {}) {
  return {name, type, true, true, std::move(def), false};
}
// A Variant parameter.
constexpr T kVariant = T::Empty;

std::vector<MemberSpec> BuildTable() {
  return {
#include "automation/member_table_rows.inc"
  };
}

} // namespace

const std::vector<MemberSpec> &MemberTable() {
  static const std::vector<MemberSpec> table = BuildTable();
  return table;
}

} // namespace vellum
