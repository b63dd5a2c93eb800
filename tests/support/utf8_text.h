// UTF-8 in tests, worked out here rather than taken from the library: the octets of a code point,
// and a check that a text is well-formed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vellum::test_support {

// The UTF-8 octets of one code point.
inline std::string Utf8Of(char32_t codePoint) {
  std::string out;
  const auto put = [&out](char32_t octet) { out.push_back(static_cast<char>(octet)); };
  if (codePoint < 0x80) {
    put(codePoint);
  } else if (codePoint < 0x800) {
    put(0xC0 | (codePoint >> 6));
    put(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    put(0xE0 | (codePoint >> 12));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  } else {
    put(0xF0 | (codePoint >> 18));
    put(0x80 | ((codePoint >> 12) & 0x3F));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  }
  return out;
}

// The length of the well-formed UTF-8 character at `at` (1 for ASCII), with its code point; 0 when
// the octets there are not one: shortest forms only, no surrogates, nothing above U+10FFFF.
inline std::size_t WellFormedCharacterAt(std::string_view text, std::size_t at,
                                         char32_t &codePoint) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, codePoint = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, codePoint = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, codePoint = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (at + length > text.size()) {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto trail = static_cast<unsigned char>(text[at + i]);
    if ((trail & 0xC0) != 0x80) {
      return 0;
    }
    codePoint = (codePoint << 6) | (trail & 0x3F);
  }
  if (codePoint < least || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return 0;
  }
  return length;
}

// Whether a text is well-formed UTF-8.
inline bool IsWellFormedUtf8(std::string_view text) {
  char32_t codePoint = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = WellFormedCharacterAt(text, at, codePoint);
    if (length == 0) {
      return false;
    }
    at += length;
  }
  return true;
}

// The text with the halves of each double mark joined, as MARC-8's EB EC and FA FB read into
// U+FE20 U+FE21 and U+FE22 U+FE23 stand for U+0361 and U+0360: the first half becomes the double
// mark on its letter, the second half goes.
inline std::string WithDoubleMarkHalvesJoined(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const std::string_view half = text.substr(at, 3);
    if (half == "\xEF\xB8\xA0" || half == "\xEF\xB8\xA2") {
      out += half == "\xEF\xB8\xA0" ? "\xCD\xA1" : "\xCD\xA0";
      at += 2;
    } else if (half == "\xEF\xB8\xA1" || half == "\xEF\xB8\xA3") {
      at += 2;
    } else {
      out += text[at];
    }
  }
  return out;
}

} // namespace vellum::test_support
