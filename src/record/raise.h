// The automation errors that the record object raises, each with its number, the source
// "MarcClass" and its description in one place.
#pragma once

#include <string_view>

namespace vellum {

// 5: "Invalid procedure call or argument".
[[noreturn]] void RaiseInvalidCall();

// 6: "Overflow".
[[noreturn]] void RaiseOverflow();

// 9: "Subscript out of range", raised where an operation needs a current field and none is.
[[noreturn]] void RaiseNoCurrentObject();

// 380: "Invalid value for <property> property", and with a value given ": <value>" after it.
[[noreturn]] void RaiseInvalidPropertyValue(std::string_view property);
[[noreturn]] void RaiseInvalidPropertyValue(std::string_view property, std::string_view value);

} // namespace vellum
