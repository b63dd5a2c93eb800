// The octets that every layer reads MARC text by, in one place: the separators of record text (the
// subfield delimiter, the field and record terminators), the escape that opens a MARC-8
// character-set sequence and the fill character; the ASCII digit and hexadecimal digit tests; and
// the one UTF-8 reader that every layer steps through text by, forward and backward: only the
// shortest form of a code point up to U+10FFFF, surrogates excepted, is a character; any other
// octet is read alone, so a broken sequence never takes in the octets after it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace vellum::octets {

inline constexpr char kDelimiter = '\x1F';
inline constexpr char kEndOfField = '\x1E';
inline constexpr char kEndOfRecord = '\x1D';
inline constexpr char kEscape = '\x1B';
inline constexpr char kFill = '|';

constexpr bool IsAsciiDigit(char octet) noexcept { return octet >= '0' && octet <= '9'; }

// A tag of three ASCII digits, and its value 0 to 999.
constexpr bool IsNumericTag(std::string_view tag) noexcept {
  return tag.size() == 3 && IsAsciiDigit(tag[0]) && IsAsciiDigit(tag[1]) && IsAsciiDigit(tag[2]);
}
constexpr int NumericTagIndex(std::string_view tag) noexcept {
  return (tag[0] - '0') * 100 + (tag[1] - '0') * 10 + (tag[2] - '0');
}

// A one-octet subfield code a-z or 0-9 as 0-25 or 26-35; -1 for any other code.
constexpr int AlphanumericCodeIndex(std::string_view code) noexcept {
  if (code.size() != 1)
    return -1;
  const char c = code[0];
  if (c >= 'a' && c <= 'z')
    return c - 'a';
  return IsAsciiDigit(c) ? 26 + (c - '0') : -1;
}

// The value of a hexadecimal digit of either case, or -1 for any other octet.
constexpr int HexDigitValue(char octet) noexcept {
  if (IsAsciiDigit(octet)) {
    return octet - '0';
  }
  if (octet >= 'A' && octet <= 'F') {
    return octet - 'A' + 10;
  }
  if (octet >= 'a' && octet <= 'f') {
    return octet - 'a' + 10;
  }
  return -1;
}

// The value of one to seven upper-case hexadecimal digits, as the code tables write code points
// ("00E9"); -1 for an empty or longer string and for one holding any other octet, a lower-case
// digit included, so that a table written by hand keeps one spelling.
constexpr std::int32_t UpperHexNumber(std::string_view digits) noexcept {
  if (digits.empty() || digits.size() > 7) {
    return -1;
  }
  std::int32_t value = 0;
  for (const char octet : digits) {
    const int digit = octet >= 'a' ? -1 : HexDigitValue(octet);
    if (digit < 0) {
      return -1;
    }
    value = value * 16 + digit;
  }
  return value;
}

// A hexadecimal digit of either case as its value; the readers of bare digit strings count any
// other octet as 15 rather than refusing the string.
constexpr unsigned HexDigitOrFifteen(char octet) noexcept {
  const int value = HexDigitValue(octet);
  return value < 0 ? 15u : static_cast<unsigned>(value);
}

// The digits by value, as every upper-case hexadecimal form writes them.
inline constexpr std::string_view kUpperHexDigits = "0123456789ABCDEF";

// The octets that a UTF-8 first octet announces: C0-DF two, E0-EF three, F0-FF four. Any other
// octet, ASCII or a continuation octet, stands alone, so stepping by this always moves forward.
constexpr std::size_t AnnouncedOctetCount(unsigned char firstOctet) noexcept {
  if (firstOctet >= 0xF0) {
    return 4;
  }
  if (firstOctet >= 0xE0) {
    return 3;
  }
  if (firstOctet >= 0xC0) {
    return 2;
  }
  return 1;
}

// 80-BF: an octet that continues a character and never starts one.
constexpr bool IsContinuationOctet(unsigned char octet) noexcept { return (octet & 0xC0) == 0x80; }

// Whether a text holds an octet from 80 up. Most texts are ASCII alone: their octets are or-ed
// together eight to a word, with no branch but for the end (a text of eight octets or more ends on
// a word that may overlap the one before), where searches for the octets that matter would each
// read the text again.
inline bool HoldsOctetFrom80(std::string_view text) noexcept {
  constexpr std::size_t kWord = sizeof(std::uint64_t);
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  const auto wordAt = [&text](std::size_t at) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, kWord);
    return word;
  };
  if (text.size() < kWord) {
    for (const char c : text) {
      if (static_cast<unsigned char>(c) >= 0x80)
        return true;
    }
    return false;
  }
  std::uint64_t all = wordAt(text.size() - kWord);
  for (std::size_t at = 0; at + kWord < text.size(); at += kWord)
    all |= wordAt(at);
  return (all & kHighBits) != 0;
}

// Whether a text holds a field or record terminator. No field, subfield or leader text may: a
// reader would end the field or the record there.
constexpr bool HoldsTerminator(std::string_view text) noexcept {
  return text.find(kEndOfField) != std::string_view::npos ||
         text.find(kEndOfRecord) != std::string_view::npos;
}

// Whether a text holds a terminator or a subfield delimiter, none of which may stand in the leader
// or as a subfield code.
constexpr bool HoldsSeparator(std::string_view text) noexcept {
  return HoldsTerminator(text) || text.find(kDelimiter) != std::string_view::npos;
}

// A terminator or the delimiter.
constexpr bool IsSeparatorOctet(char octet) noexcept {
  return octet == kEndOfField || octet == kEndOfRecord || octet == kDelimiter;
}

// One octet that can stand as a subfield code: no separator.
constexpr bool IsStorableCode(std::string_view code) noexcept {
  return code.size() == 1 && !HoldsSeparator(code);
}

// A delimiter and the code after it, as field text marks the start of a subfield.
inline std::string SubfieldMarker(char code) { return std::string{kDelimiter, code}; }

// The UTF-8 octets of one code point, worked out at compile time wherever it is a constant: one
// octet below U+0080, two below U+0800, three below U+10000 (a lone surrogate included) and four
// from there on.
class Utf8Form {
public:
  constexpr Utf8Form() = default;
  constexpr explicit Utf8Form(char32_t codePoint) {
    const auto u = static_cast<std::uint32_t>(codePoint);
    if (u < 0x80) {
      Push(u);
    } else if (u < 0x800) {
      Push(0xC0 | (u >> 6));
      Push(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
      Push(0xE0 | (u >> 12));
      Push(0x80 | ((u >> 6) & 0x3F));
      Push(0x80 | (u & 0x3F));
    } else {
      Push(0xF0 | (u >> 18));
      Push(0x80 | ((u >> 12) & 0x3F));
      Push(0x80 | ((u >> 6) & 0x3F));
      Push(0x80 | (u & 0x3F));
    }
  }

  constexpr std::string_view View() const { return {octets_.data(), size_}; }

private:
  constexpr void Push(std::uint32_t octet) { octets_[size_++] = static_cast<char>(octet); }

  std::array<char, 4> octets_{};
  std::uint8_t size_ = 0;
};

// One UTF-8 character read at text[at]: its code point and octet count. Only the shortest form of
// a code point up to U+10FFFF that is no surrogate is well-formed; anything else (a first octet
// without all its continuation octets, a stray continuation octet, an overlong form, a surrogate,
// a value past U+10FFFF, C0, C1, F5-FF) is read as its first octet alone, with that octet's value
// as code point, and reading goes on at the next octet.
struct Utf8Read {
  char32_t codePoint = 0;
  std::size_t length = 0;
  bool wellFormed = false;
};

constexpr Utf8Read ReadUtf8(std::string_view text, std::size_t at) noexcept {
  const auto lead = static_cast<unsigned char>(text[at]);
  const Utf8Read single{lead, 1, lead < 0x80};
  std::size_t length = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, least = 0x10000;
  } else {
    return single;
  }
  if (text.size() - at < length) {
    return single;
  }
  char32_t codePoint = lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto trail = static_cast<unsigned char>(text[at + i]);
    if (!IsContinuationOctet(trail)) {
      return single;
    }
    codePoint = (codePoint << 6) | (trail & 0x3Fu);
  }
  if (codePoint < least || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return single;
  }
  return {codePoint, length, true};
}

// The octets of the character at text[at] as ReadUtf8 reads it; 0 at or past the end of the text.
constexpr std::size_t Utf8CharacterLength(std::string_view text, std::size_t at) noexcept {
  return at < text.size() ? ReadUtf8(text, at).length : 0;
}

// The octets that the first `count` characters of a text take: characters as ReadUtf8 reads them
// when `utf8`, else octets; the whole text when it holds fewer.
constexpr std::size_t LeadingCharacterOctets(std::string_view text, std::size_t count,
                                             bool utf8) noexcept {
  if (!utf8) {
    return count < text.size() ? count : text.size();
  }
  std::size_t at = 0;
  for (std::size_t i = 0; i < count && at < text.size(); ++i) {
    at += ReadUtf8(text, at).length;
  }
  return at;
}

// The character at 0-based character index `index` of a text, read as LeadingCharacterOctets
// counts; empty when the text holds fewer characters.
constexpr std::string_view CharacterAtIndex(std::string_view text, std::size_t index,
                                            bool utf8) noexcept {
  const std::size_t start = LeadingCharacterOctets(text, index, utf8);
  return text.substr(start, LeadingCharacterOctets(text.substr(start), 1, utf8));
}

// The first octet of the character that covers text[at], as reading the text forward from its
// start would find it: only the nearest octet at or before `at` that is no continuation octet can
// start it, and does when it starts a well-formed character that reaches `at`; otherwise the octet
// at `at` stands alone. `at` must lie inside the text.
constexpr std::size_t Utf8CharacterStart(std::string_view text, std::size_t at) noexcept {
  std::size_t lead = at;
  while (lead > 0 && at - lead < 3 && IsContinuationOctet(static_cast<unsigned char>(text[lead]))) {
    --lead;
  }
  if (lead == at) {
    return at;
  }
  const Utf8Read read = ReadUtf8(text, lead);
  return read.wellFormed && lead + read.length > at ? lead : at;
}

// The character at text[at] with its code point when it is one (ReadUtf8); no code point for an
// octet read alone that is not ASCII. Length 0 at or past the end of the text.
struct WholeCharacter {
  std::size_t length = 0;
  std::optional<char32_t> codePoint;
};

constexpr WholeCharacter ReadWholeCharacter(std::string_view text, std::size_t at) noexcept {
  if (at >= text.size()) {
    return {};
  }
  const Utf8Read read = ReadUtf8(text, at);
  if (!read.wellFormed) {
    return {read.length, std::nullopt};
  }
  return {read.length, read.codePoint};
}

// Appends the UTF-8 octets of one code point.
inline void AppendUtf8(std::string &out, char32_t codePoint) {
  out.append(Utf8Form(codePoint).View());
}

// The character a hexadecimal reference names, and the octets the reference takes.
struct Reference {
  char32_t codePoint = 0;
  std::size_t length = 0;
};

// Reads the reference at text[at], the form in which MARC-8 text holds a character it has no
// octets for: only the strict form, "&#x" ("&#X" too when capitalX holds), 1 to 6 hexadecimal
// digits naming a code point up to U+10FFFF, or 8 forming a surrogate pair, ";". A control
// character or a lone surrogate is not read, so that no reference can put a delimiter or a
// terminator into field data.
inline std::optional<Reference> ReadReference(std::string_view text, std::size_t at,
                                              bool capitalX) {
  if (text.size() - at < 5 || text[at] != '&' || text[at + 1] != '#' ||
      !(text[at + 2] == 'x' || (capitalX && text[at + 2] == 'X'))) {
    return std::nullopt;
  }
  std::size_t end = at + 3;
  std::uint32_t value = 0;
  while (end < text.size() && end - (at + 3) <= 8 && HexDigitValue(text[end]) >= 0) {
    value = (value << 4) | static_cast<std::uint32_t>(HexDigitValue(text[end]));
    ++end;
  }
  if (end == text.size() || text[end] != ';') {
    return std::nullopt;
  }
  const std::size_t digits = end - (at + 3);
  char32_t codePoint = 0;
  if (digits >= 1 && digits <= 6) {
    if (value < 0x20 || value == 0x7F || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
      return std::nullopt;
    }
    codePoint = value;
  } else if (digits == 8) {
    const std::uint32_t high = value >> 16;
    const std::uint32_t low = value & 0xFFFF;
    if (high < 0xD800 || high > 0xDBFF || low < 0xDC00 || low > 0xDFFF) {
      return std::nullopt;
    }
    codePoint = 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
  } else {
    return std::nullopt;
  }
  return Reference{codePoint, end + 1 - at};
}

} // namespace vellum::octets
