// The lists of MARC-8 letters, signs and legacy characters that several subsystems read, as
// constants that need no record object: the character tests and case functions turn them into
// flat octet tables, and the octet tables between the MARC-8 flavours fold the legacy runs.
#pragma once

#include <string_view>

namespace vellum::letter_lists {

// Parallel by position: the capital and the small letter.
inline constexpr std::string_view kAsciiUpperLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr std::string_view kAsciiLowerLetters = "abcdefghijklmnopqrstuvwxyz";
inline constexpr std::string_view kMarc8SpecialUpperLetters = "\xA1\xA2\xA3\xA4\xA5\xA6\xAC\xAD";
inline constexpr std::string_view kMarc8SpecialLowerLetters = "\xB1\xB2\xB3\xB4\xB5\xB6\xBC\xBD";

// The signs that end a first word.
inline constexpr std::string_view kCurrencySigns = "$\xB9";
inline constexpr std::string_view kMathSigns = "+-=\xAB";

// The Greek small letters alpha, beta and gamma of the legacy sets.
inline constexpr std::string_view kLegacyGreekLetters = "\xAF\xBE\xBF";
// The superscript (subscript) digits zero to nine, then plus, minus and the two parentheses.
inline constexpr std::string_view kLegacySuperscripts =
    "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD";
inline constexpr std::string_view kLegacySubscripts =
    "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD";

} // namespace vellum::letter_lists
