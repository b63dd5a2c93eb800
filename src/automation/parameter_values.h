// The values a parameter of the member table takes: a caller's Variant converted to the
// parameter's type, and the empty value of a type for a left-out optional parameter without a
// stored default.
#pragma once

#include "vellumcrafter/automation_types.h"
#include "vellumcrafter/dispatch.h"

namespace vellum {

// "" for a String, False, 0 or 0.0 for the others; Empty for a Variant parameter (VarType::Empty).
Variant EmptyParameterValue(VarType type);

// `value` as a parameter of type `type` takes it; a Variant parameter (VarType::Empty) takes it as
// it is. Raises the conversion's automation error (13, 6 or 94).
Variant ParameterValue(VarType type, const Variant &value);

// What a left-out optional parameter takes: its stored default, else the empty value of its type.
Variant LeftOutValue(const ParamSpec &param);

} // namespace vellum
