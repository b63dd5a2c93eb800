// The fixed-length data of a reproduction note: the 15-character string of 533 $7 and the 539
// field that holds the same data elements one subfield each. Octet strings throughout.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vellum::cataloging {

// One data element: the 539 subfield code, where it starts in the 533 $7 string (0-based) and
// its width.
struct ReproductionElement {
  char code;
  std::size_t start;
  std::size_t width;
};

// In string order; the rows also give the 539 subfield order.
inline constexpr std::array<ReproductionElement, 7> kReproductionElements{{
    {'a', 0, 1},  // type of date / publication status
    {'b', 1, 4},  // date 1
    {'c', 5, 4},  // date 2
    {'d', 9, 3},  // place of publication
    {'e', 12, 1}, // frequency
    {'f', 13, 1}, // regularity
    {'g', 14, 1}, // form of item
}};

inline constexpr std::size_t kReproductionDataLength = 15;

// The 539 subfields (delimiter, code, content) of a 533 $7 string, given with or without its own
// delimiter and code. An element is written only when its text, trimmed of blanks, still fills
// its whole width; the elements stop at the first one the string does not reach.
std::string ReproductionDataTo539(std::string_view subfield7, char delimiter);

// The 15-character 533 $7 string of a 539 field text. Contents are padded with the fill
// character to their width; elements that no subfield gives stay blank.
std::string ReproductionDataFrom539(std::string_view field539, char delimiter, char fill);

} // namespace vellum::cataloging
