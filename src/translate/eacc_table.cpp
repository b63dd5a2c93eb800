/*
 * Translates between EACC codes and characters by binary search in two sorted tables, one for each
 * direction, and packs three octets into the number used as a code.
 */
#include "translate/eacc_table.h"

#include <algorithm>

namespace vellum::eacc {
namespace {

// kEntries: every pair, ascending by code. kByCodePoint: the lowest code of each character,
// ascending by character.
#include "translate/eacc_table_data.inc"

} // namespace

std::span<const Entry> Entries() { return kEntries; }

std::optional<std::uint32_t> CodeOf(std::string_view character) {
  if (character.size() != 3) {
    return std::nullopt;
  }
  std::uint32_t code = 0;
  for (char octet : character) {
    // The octets 21 30 21 become 0x213021; the cast keeps octets from 80 up from being
    // sign-extended over the higher bits.
    code = (code << 8) | static_cast<unsigned char>(octet);
  }
  return code;
}

std::optional<char32_t> Decode(std::uint32_t code) {
  const auto *found = std::lower_bound(
      std::begin(kEntries), std::end(kEntries), code,
      [](const Entry &entry, std::uint32_t wanted) { return entry.code < wanted; });
  // The search stops at the first code not below the wanted one, which may be a neighbour or the
  // end, so both are ruled out.
  if (found == std::end(kEntries) || found->code != code) {
    return std::nullopt;
  }
  return found->codePoint;
}

std::optional<std::uint32_t> Encode(char32_t codePoint) {
  const auto *found = std::lower_bound(
      std::begin(kByCodePoint), std::end(kByCodePoint), codePoint,
      [](const Entry &entry, char32_t wanted) { return entry.codePoint < wanted; });
  if (found == std::end(kByCodePoint) || found->codePoint != codePoint) {
    return std::nullopt;
  }
  return found->code;
}

} // namespace vellum::eacc
