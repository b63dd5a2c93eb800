// The one-character MARC-8 decoder: one octet (three for EACC) of a named graphic set to the
// UTF-8 octets of its character, by the code tables of marc8_code_tables.h and eacc_table.h.
// Stateless; it keeps no escape state and reorders no marks.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "translate/marc8_sets.h"

namespace vellum::marc8 {

// The result of decoding one character: up to four UTF-8 octets in a fixed buffer.
struct Decoded {
  std::array<char, 4> octets{};
  std::uint8_t size = 0;
  bool changed = false; // the result differs from the character after the octet shift
  bool error = false;   // no character: the set does not hold it (size 0, changed false)
  // The combining class of a mark of the Hebrew, Arabic or Greek sets, which stands before its
  // base; 0 for every other character (the Latin marks are known by the lists of marks).
  std::uint8_t scriptMarkClass = 0;

  std::string_view View() const { return {octets.data(), size}; }
};

// Decodes one character of the given set. `character` is the octet string handed over (one
// octet, or three under EACC); `variantV` is true when the record's character set is exactly "V",
// which selects the "V" rows of the Latin set. A character of the wrong length fails.
Decoded DecodeCharacter(const Designation &designation, std::string_view character, bool variantV);

// The whole decoder as the character object offers it: the designation by name, refused (error)
// when the decoder does not accept it.
Decoded DecodeCharacter(std::string_view characterSetIn, std::string_view tableDesignation,
                        std::string_view character);

} // namespace vellum::marc8
