// The automation errors that the record object raises, each with its number, the source
// "MarcClass" and its description in one place.
#pragma once

#include <string_view>

#include "vellumcrafter/automation_types.h"

namespace vellum {

// 5: "Invalid procedure call or argument".
[[noreturn]] void RaiseInvalidCall();

// The RTF font sizes the record object writes: the record display's indents (\fi and \li, a
// hundred times the size) must fit a 16-bit Integer, and a size below 1 would write a malformed
// or meaningless "\fs" control word.
inline constexpr Integer kRtfFontSizeMin = 1;
inline constexpr Integer kRtfFontSizeMax = 327;

// 5 for an RTF font size outside kRtfFontSizeMin to kRtfFontSizeMax points, the description
// naming the size and the range.
[[noreturn]] void RaiseRtfFontSizeOutOfRange(Integer iFontSizeInPoints);
inline void RequireRtfFontSize(Integer iFontSizeInPoints) {
  if (iFontSizeInPoints < kRtfFontSizeMin || iFontSizeInPoints > kRtfFontSizeMax)
    RaiseRtfFontSizeOutOfRange(iFontSizeInPoints);
}

// 6: "Overflow".
[[noreturn]] void RaiseOverflow();

// 9: "Subscript out of range", raised where an operation needs a current field and none is.
[[noreturn]] void RaiseNoCurrentObject();

// 484: "Problem getting printer information from the system. Make sure the printer is set up
// correctly."
[[noreturn]] void RaiseNoPrinter();

// 380: "Invalid value for <property> property", and with a value given ": <value>" after it.
[[noreturn]] void RaiseInvalidPropertyValue(std::string_view property);
[[noreturn]] void RaiseInvalidPropertyValue(std::string_view property, std::string_view value);

} // namespace vellum
