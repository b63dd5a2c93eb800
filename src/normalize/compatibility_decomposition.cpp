// The compatibility-decomposition table and the character object's look-up over it.
#include "normalize/compatibility_decomposition.h"

#include <algorithm>
#include <iterator>

#include "record/utf8_char.h"

namespace vellum {

namespace normalize {

namespace {

#include "normalize/compatibility_decomposition_data.inc"

static_assert(std::adjacent_find(std::begin(kDecompositionRows), std::end(kDecompositionRows),
                                 [](const DecompositionRow &a, const DecompositionRow &b) {
                                   return a.key >= b.key;
                                 }) == std::end(kDecompositionRows),
              "the rows must ascend by key with no key twice");

} // namespace

std::span<const DecompositionRow> CompatibilityDecompositionRows() { return kDecompositionRows; }

std::optional<std::string_view> CompatibilityDecomposition(std::uint32_t key) {
  const auto found =
      std::lower_bound(std::begin(kDecompositionRows), std::end(kDecompositionRows), key,
                       [](const DecompositionRow &row, std::uint32_t k) { return row.key < k; });
  if (found == std::end(kDecompositionRows) || found->key != key)
    return std::nullopt;
  return found->result;
}

} // namespace normalize

std::string Utf8CharClass::Utf8CharDecompose(std::string sUtf8Character) const {
  // The key is the octet value of the last four octets at most, so text of several characters
  // is found only when those octets are a row's key; anything without a row comes back whole.
  if (const auto result = normalize::CompatibilityDecomposition(Utf8Asc(sUtf8Character)))
    return std::string(*result);
  return sUtf8Character;
}

} // namespace vellum
