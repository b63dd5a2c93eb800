// Stepping through UTF-8 text one character at a time the way the record store does, without
// going through the character object for every character: each character is what octets::ReadUtf8
// reads there, so an octet that starts no well-formed character is one of its own, and the
// character tables give it no properties.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "record/octets.h"
#include "record/utf8_char.h"

namespace vellum::charprops {

// One character of a text: how many octets it takes there and its octet value (the key of the
// character tables). Past the end of the text it is the empty character: no octets, value 0.
struct Utf8Step {
  std::size_t length = 0;
  std::uint32_t octetValue = 0;
};

constexpr Utf8Step Utf8StepAt(std::string_view text, std::size_t pos) noexcept {
  if (pos >= text.size()) {
    return {};
  }
  const std::size_t length = octets::Utf8CharacterLength(text, pos);
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < length; ++i) {
    value = (value << 8) | static_cast<unsigned char>(text[pos + i]);
  }
  return {length, value};
}

// Leaves the character object on the character that starts at pos, as if the walk had made every
// character current in turn: only the last one can still be seen, so only it is set.
inline void MakeCurrentAt(Utf8CharClass &charObject, std::string_view text, std::size_t pos) {
  charObject.Utf8Char(std::string(text.substr(std::min(pos, text.size()), 4)));
}

} // namespace vellum::charprops
