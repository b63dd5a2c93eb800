// Roman numerals: the value of a word of the letters I V X L C D M, and the written forms of a
// value place by place, in the subtractive style (IV, XC, CM) and the additive style (IIII, LXXXX,
// DCCCC). A word is a Roman numeral when it is exactly the thousands, then one of the two forms of
// each lower place, of its own value.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "vellumcrafter/automation_types.h"

namespace vellum::cataloging {

// The value of a letter, or 0 for any octet that is no Roman letter (small letters included).
constexpr Long RomanLetterValue(char letter) {
  switch (letter) {
  case 'I':
    return 1;
  case 'V':
    return 5;
  case 'X':
    return 10;
  case 'L':
    return 50;
  case 'C':
    return 100;
  case 'D':
    return 500;
  case 'M':
    return 1000;
  default:
    return 0;
  }
}

// The value of a word read from its last character to its first: blanks are passed over, a
// letter smaller than the largest met so far is subtracted, any other letter is added; an octet
// that is no letter makes the value 0. Octets stand for characters: a character of several
// octets is no letter either way. nullopt once a partial sum leaves the 32-bit range.
std::optional<Long> RomanNumberValue(std::string_view word);

enum class RomanStyle { kSubtractive, kAdditive };

// The written form of each digit, 0 to 9, of one place.
// clang-format off
inline constexpr std::array<std::string_view, 10> kRomanHundreds{
    "", "C", "CC", "CCC", "CD",   "D", "DC", "DCC", "DCCC", "CM"};
inline constexpr std::array<std::string_view, 10> kRomanHundredsAdditive{
    "", "C", "CC", "CCC", "CCCC", "D", "DC", "DCC", "DCCC", "DCCCC"};
inline constexpr std::array<std::string_view, 10> kRomanTens{
    "", "X", "XX", "XXX", "XL",   "L", "LX", "LXX", "LXXX", "XC"};
inline constexpr std::array<std::string_view, 10> kRomanTensAdditive{
    "", "X", "XX", "XXX", "XXXX", "L", "LX", "LXX", "LXXX", "LXXXX"};
inline constexpr std::array<std::string_view, 10> kRomanUnits{
    "", "I", "II", "III", "IV",   "V", "VI", "VII", "VIII", "IX"};
inline constexpr std::array<std::string_view, 10> kRomanUnitsAdditive{
    "", "I", "II", "III", "IIII", "V", "VI", "VII", "VIII", "VIIII"};
// clang-format on

// The places of a value that is not negative; a negative value has no written form, and the
// callers refuse it before they get here.
constexpr Long RomanThousandsCount(Long value) { return value / 1000; }
constexpr std::string_view RomanHundredsForm(Long value, RomanStyle style) {
  const auto digit = static_cast<std::size_t>(value % 1000 / 100);
  return style == RomanStyle::kSubtractive ? kRomanHundreds[digit] : kRomanHundredsAdditive[digit];
}
constexpr std::string_view RomanTensForm(Long value, RomanStyle style) {
  const auto digit = static_cast<std::size_t>(value % 100 / 10);
  return style == RomanStyle::kSubtractive ? kRomanTens[digit] : kRomanTensAdditive[digit];
}
constexpr std::string_view RomanUnitsForm(Long value, RomanStyle style) {
  const auto digit = static_cast<std::size_t>(value % 10);
  return style == RomanStyle::kSubtractive ? kRomanUnits[digit] : kRomanUnitsAdditive[digit];
}

// Whether the word, exactly as given (case and blanks count), is one of the eight joins of the
// thousands and the two forms of each lower place of the value. Never for a negative value.
bool IsWrittenFormOfRomanValue(std::string_view word, Long value);

} // namespace vellum::cataloging
