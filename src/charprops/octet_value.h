// Conversions between a character's octet value (its UTF-8 octets read as one big-endian number,
// the key of every character table) and its code point. Only the shortest, well-formed forms of
// U+0000-FFFF are characters here: the character tables cover nothing else, so any other octet
// run (overlong, cut short, a stray lead or continuation octet, four octets) has no code point.
#pragma once

#include <cstdint>
#include <string>

#include "record/octets.h"

namespace vellum::charprops {

inline constexpr std::int32_t kNoCodePoint = -1;

// The code point whose shortest UTF-8 form reads as octetValue, or kNoCodePoint. The three-octet
// forms of the surrogate code points (ED A0 80 - ED BF BF) count as characters: text decoded from
// UCS-2 carries them that way.
constexpr std::int32_t CodePointOfOctetValue(std::uint32_t octetValue) noexcept {
  if (octetValue < 0x80) {
    return static_cast<std::int32_t>(octetValue);
  }
  if (octetValue <= 0xFFFF) {
    const std::uint32_t lead = octetValue >> 8;
    const std::uint32_t trail = octetValue & 0xFF;
    // C0 and C1 can only start overlong forms; a value below 100 hex is a single stray octet.
    if (lead < 0xC2 || lead > 0xDF || !octets::IsContinuationOctet(trail)) {
      return kNoCodePoint;
    }
    return static_cast<std::int32_t>(((lead & 0x1F) << 6) | (trail & 0x3F));
  }
  if (octetValue <= 0xFFFFFF) {
    const std::uint32_t lead = octetValue >> 16;
    const std::uint32_t second = (octetValue >> 8) & 0xFF;
    const std::uint32_t third = octetValue & 0xFF;
    if (lead < 0xE0 || lead > 0xEF || !octets::IsContinuationOctet(second) ||
        !octets::IsContinuationOctet(third)) {
      return kNoCodePoint;
    }
    const std::uint32_t codePoint = ((lead & 0x0F) << 12) | ((second & 0x3F) << 6) | (third & 0x3F);
    return codePoint < 0x800 ? kNoCodePoint : static_cast<std::int32_t>(codePoint);
  }
  return kNoCodePoint;
}

// The octet value of the shortest UTF-8 form of a code point of U+0000-FFFF.
constexpr std::uint32_t OctetValueOfCodePoint(char16_t codePoint) noexcept {
  const octets::Utf8Form form(codePoint);
  std::uint32_t value = 0;
  for (const char octet : form.View()) {
    value = (value << 8) | static_cast<unsigned char>(octet);
  }
  return value;
}

// The shortest UTF-8 form of a code point of U+0000-FFFF: one to three octets, so the string
// never leaves its inline buffer.
inline std::string Utf8OfCodePoint(char16_t codePoint) {
  return std::string(octets::Utf8Form(codePoint).View());
}

} // namespace vellum::charprops
