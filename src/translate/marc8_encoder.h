// The one-character MARC-8 encoder: one UTF-8 character to its MARC-8 octets (one, three for
// EACC) and the short code of the set that holds them. Stateless; it writes no escape sequences.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vellum::marc8 {

// The output character set as the encoder sees it: only exactly "V" and exactly "O" change
// results; every other code encodes as plain MARC-8.
enum class OutputSet : std::uint8_t { kMarc8, kVariantV, kVariantO };

OutputSet OutputSetOf(std::string_view characterSetOut);

struct Encoded {
  std::array<char, 3> octets{};
  std::uint8_t size = 0;
  // The short code of the set: '1' to '9', ':' (Extended Cyrillic) or ';' (Extended Arabic),
  // whose octets are given in the G1 range A0-FE. '1' after an error.
  char set = '1';
  bool changed = false; // the octets differ from the character (false after an error)
  bool error = false;   // no MARC-8 form
  // The combining class of a mark of the Hebrew, Arabic or Greek sets, which MARC-8 writes before
  // its base; 0 for every other character (the Latin marks are known by the lists of marks).
  std::uint8_t scriptMarkClass = 0;

  std::string_view View() const { return {octets.data(), size}; }
};

// Encodes one character given as its UTF-8 octets. ASCII graphic characters, ESC and the three
// structure characters come back as themselves in set '1'; the left-to-right and right-to-left
// marks come back empty (dropped) in set '1'.
Encoded EncodeCharacter(std::string_view utf8Character, OutputSet output);

} // namespace vellum::marc8
