// EACC, the East Asian Character Code of MARC-8: 15,739 three-octet codes, each mapped to one
// character. The pairs are generated from the Library of Congress code tables into
// eacc_table_data.inc by scripts/make_eacc_table.py.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vellum::eacc {

// One pair: the three EACC octets as a 24-bit number (first octet highest) and the code point.
struct Entry {
  std::uint32_t code;
  char32_t codePoint;
};

// Every pair, ascending by code, no code twice.
std::span<const Entry> Entries();

// The three octets of a code as a number; nullopt unless `character` is exactly three octets.
std::optional<std::uint32_t> CodeOf(std::string_view character);

// The character of an EACC code; nullopt when the table does not hold the code.
std::optional<char32_t> Decode(std::uint32_t code);

// The lowest EACC code of a character; nullopt when no code gives it.
std::optional<std::uint32_t> Encode(char32_t codePoint);

} // namespace vellum::eacc
