// The compatibility-decomposition table of the character object: for every character below
// U+10000 that Unicode 3.0 gives a tagged (compatibility) mapping, that mapping one level deep, and
// for the letters that MARC-8 Extended Latin codes as letters of their own, a folding to plain
// ASCII letters. Rows are keyed by the octet value of the character's UTF-8 form.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vellum::normalize {

struct DecompositionRow {
  std::uint32_t key;       // the character's UTF-8 octets read as one big-endian number
  std::string_view result; // UTF-8 octets of 1 to 18 characters
};

// Every row, ascending by key, no key twice.
std::span<const DecompositionRow> CompatibilityDecompositionRows();

// The row's result for a key; nullopt when no row has it.
std::optional<std::string_view> CompatibilityDecomposition(std::uint32_t key);

} // namespace vellum::normalize
