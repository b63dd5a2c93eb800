// Unicode's canonical decomposition mappings and combining classes, as the UTF-8 to MARC-8 writer
// needs them: a character's mapping one level deep (the caller recurses), the class of a mark,
// and the letter that a base and one mark compose (Hangul jamo by arithmetic). Tables built at
// compile time; no allocation.
#pragma once

#include <cstdint>
#include <optional>

namespace vellum::canonical {

// A canonical decomposition mapping: one character, or a character and a mark (second != 0).
struct Mapping {
  char32_t first;
  char32_t second;
};

// The canonical decomposition mapping of a character, one level deep; nullopt when it has none.
std::optional<Mapping> MappingOf(char32_t codePoint);

// The canonical combining class of a character; 0 for a starter.
std::uint8_t CombiningClass(char32_t codePoint);

// The character whose mapping is exactly `base` followed by `mark`, or the Hangul syllable that a
// leading consonant and a vowel, or a syllable without trailing consonant and a trailing one,
// compose by the Unicode algorithm; 0 when there is none.
char32_t Composed(char32_t base, char32_t mark);

} // namespace vellum::canonical
