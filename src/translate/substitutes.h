// The substitutes for characters outside MARC-8: for a character of the blocks U+0080-00FF,
// U+0100-01FF and U+2000-20FF, a text of characters that MARC-8 holds (a precomposed letter as its
// base letter and combining marks, typographic punctuation as ASCII); for a private-use character
// of PrivateUseToCjkTable, the character it stands for. A character for which nothing serves is
// left as it is, for the writer of MARC-8 to give as its reference. Replacements are UTF-8 text.
// The character object's SubstituteUtf8Char and the record object's
// DecomposeUnicodeCharactersInString are built on these look-ups.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace vellum::substitutes {

// The replacement that the rows of its block give a UCS code unit: the high octet chooses the block
// (00, 01 or 20), the low octet the row. nullopt when the row leaves the character unchanged and
// for a code unit of any other block.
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
