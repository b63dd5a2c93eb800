// General category and decimal digit value of the Unicode 3.0 repertoire (U+0000-FFFF), keyed by
// the octet value of a character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "charprops/octet_value.h"

namespace vellum::charprops {

enum class GeneralCategory : std::uint8_t {
  kNone, // unassigned in Unicode 3.0, U+FFFC-FFFF, beyond U+FFFF, or no well-formed character
  kLu,
  kLl,
  kLt,
  kLm,
  kLo,
  kMn,
  kMc,
  kMe,
  kNd,
  kNl,
  kNo,
  kPc,
  kPd,
  kPs,
  kPe,
  kPi,
  kPf,
  kPo,
  kSm,
  kSc,
  kSk,
  kSo,
  kZs,
  kZl,
  kZp,
  kCc,
  kCf,
  kCs,
  kCo,
  kZZ, // has a compatibility decomposition, whatever its general category
};

inline constexpr std::size_t kGeneralCategoryCount =
    static_cast<std::size_t>(GeneralCategory::kZZ) + 1;

// The two-letter code of a category ("Lu", ..., "Co", "ZZ"); "" for kNone.
std::string_view CategoryCode(GeneralCategory category) noexcept;

// The category of a code point of U+0000-FFFF.
GeneralCategory CategoryOfCodePoint(char16_t codePoint) noexcept;

// The category of the character whose octet value is given; kNone for every octet run that is no
// well-formed character of U+0000-FFFF. The empty character has octet value 0, so it reads as
// U+0000 and gives kCc.
GeneralCategory CategoryOfOctetValue(std::uint32_t octetValue) noexcept;

std::string_view CategoryCodeOfOctetValue(std::uint32_t octetValue) noexcept;

// The value 0-9 of a decimal digit (a character of category Nd); 0 for anything else, digits
// with a compatibility decomposition (superscript, circled, fullwidth) included.
int DecimalDigitOfOctetValue(std::uint32_t octetValue) noexcept;

} // namespace vellum::charprops
