// The substitutes for characters outside MARC-8: for a character of the blocks U+0080-00FF,
// U+0100-01FF and U+2000-20FF, a text of characters that MARC-8 holds (a precomposed letter as its
// base letter and combining marks, typographic punctuation as ASCII, the marker U+25C6 where
// nothing better serves); for a private-use character of PrivateUseToCjkTable, the character it
// stands for. Replacements are UTF-8 text. The character object's SubstituteUtf8Char and the
// record object's DecomposeUnicodeCharactersInString are built on these look-ups.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace vellum::substitutes {

// Written for a character of a block whose row gives no useful replacement.
inline constexpr char32_t kMarker = 0x25C6;

// The replacement that the rows of its block give a UCS code unit: the high octet chooses the block
// (00, 01 or 20), the low octet the row. nullopt when the row leaves the character unchanged and
// for a code unit of any other block. Block 00 has rows for 00-7F as well: they give the marker.
std::optional<std::string_view> RowReplacement(char16_t codeUnit);

// One entry of PrivateUseToCjkTable: a private-use character and the character it stands for.
struct PrivateUseEntry {
  char16_t privateUse;
  char16_t standsFor;
};

// PrivateUseToCjkTable as it is written: ascending by private-use character, no key twice.
std::span<const PrivateUseEntry> PrivateUseToCjkTable();

// The UTF-8 octets of the character that a private-use character stands for, looked up by the
// character's own UTF-8 octets. nullopt unless `utf8Octets` is exactly the three octets of a key.
std::optional<std::string_view> PrivateUseReplacement(std::string_view utf8Octets);

} // namespace vellum::substitutes
