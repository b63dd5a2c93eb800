// Conversions between a character's octet value (its UTF-8 octets read as one big-endian number,
// the key of every character table) and its code point. Only the shortest, well-formed forms of
// U+0000-FFFF are characters here: the character tables cover nothing else, so any other octet
// run (overlong, cut short, a stray lead or continuation octet, four octets) has no code point.
#pragma once

#include <cstdint>
#include <string>

namespace vellum::charprops {

inline constexpr std::int32_t kNoCodePoint = -1;

constexpr bool IsContinuationOctet(std::uint32_t octet) noexcept { return (octet & 0xC0) == 0x80; }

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
    if (lead < 0xC2 || lead > 0xDF || !IsContinuationOctet(trail)) {
      return kNoCodePoint;
    }
    return static_cast<std::int32_t>(((lead & 0x1F) << 6) | (trail & 0x3F));
  }
  if (octetValue <= 0xFFFFFF) {
    const std::uint32_t lead = octetValue >> 16;
    const std::uint32_t second = (octetValue >> 8) & 0xFF;
    const std::uint32_t third = octetValue & 0xFF;
    if (lead < 0xE0 || lead > 0xEF || !IsContinuationOctet(second) || !IsContinuationOctet(third)) {
      return kNoCodePoint;
    }
    const std::uint32_t codePoint = ((lead & 0x0F) << 12) | ((second & 0x3F) << 6) | (third & 0x3F);
    return codePoint < 0x800 ? kNoCodePoint : static_cast<std::int32_t>(codePoint);
  }
  return kNoCodePoint;
}

// The octet value of the shortest UTF-8 form of a code point of U+0000-FFFF.
constexpr std::uint32_t OctetValueOfCodePoint(char16_t codePoint) noexcept {
  const std::uint32_t cp = codePoint;
  if (cp < 0x80) {
    return cp;
  }
  if (cp < 0x800) {
    return ((0xC0 | (cp >> 6)) << 8) | (0x80 | (cp & 0x3F));
  }
  return ((0xE0 | (cp >> 12)) << 16) | ((0x80 | ((cp >> 6) & 0x3F)) << 8) | (0x80 | (cp & 0x3F));
}

// The shortest UTF-8 form of a code point of U+0000-FFFF: one to three octets, so the string
// never leaves its inline buffer.
inline std::string Utf8OfCodePoint(char16_t codePoint) {
  const std::uint32_t value = OctetValueOfCodePoint(codePoint);
  const std::size_t length = value > 0xFFFF ? 3 : value > 0xFF ? 2 : 1;
  char octets[3];
  for (std::size_t i = 0; i < length; ++i) {
    octets[i] = static_cast<char>((value >> (8 * (length - 1 - i))) & 0xFF);
  }
  return std::string(octets, length);
}

} // namespace vellum::charprops
