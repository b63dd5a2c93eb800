#include "translate/canonical_decomposition.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

namespace vellum::canonical {
namespace {

struct CanonicalMapping {
  char32_t codePoint;
  char32_t first;
  char32_t second; // 0 for a mapping of one character
};

struct CombiningClassRange {
  char32_t first;
  char32_t last;
  std::uint8_t combiningClass;
};

// kCanonicalMappings: ascending by code point. kCombiningClassRanges: ascending, disjoint.
#include "translate/canonical_decomposition_data.inc"

constexpr bool MappingsRise() {
  for (std::size_t i = 1; i < std::size(kCanonicalMappings); ++i) {
    if (kCanonicalMappings[i - 1].codePoint >= kCanonicalMappings[i].codePoint) {
      return false;
    }
  }
  for (std::size_t i = 1; i < std::size(kCombiningClassRanges); ++i) {
    if (kCombiningClassRanges[i - 1].last >= kCombiningClassRanges[i].first) {
      return false;
    }
  }
  return true;
}
static_assert(MappingsRise());

// The classes of U+0300-U+06FF, where the marks of most text lie (the combining diacritical marks,
// the Greek, Cyrillic, Hebrew and Arabic marks), read off the ranges once so that they need no
// search.
constexpr char32_t kDiacriticsFirst = 0x0300;
constexpr char32_t kDiacriticsEnd = 0x0700;
constexpr auto kDiacriticClasses = [] {
  std::array<std::uint8_t, kDiacriticsEnd - kDiacriticsFirst> classes{};
  for (const CombiningClassRange &range : kCombiningClassRanges) {
    for (char32_t c = range.first; c <= range.last; ++c) {
      if (c >= kDiacriticsFirst && c < kDiacriticsEnd) {
        classes[c - kDiacriticsFirst] = range.combiningClass;
      }
    }
  }
  return classes;
}();

// The stretch between two ranges where the CJK ideographs and the Hangul syllables lie, from the
// first ideograph U+4E00 out: no character there is a mark, so none needs a search either.
struct Stretch {
  char32_t first = 0;
  char32_t last = 0;
};
constexpr char32_t kFirstIdeograph = 0x4E00;
constexpr Stretch kStretchOfIdeographs = [] {
  Stretch stretch{kFirstIdeograph, kFirstIdeograph};
  for (std::size_t i = 1; i < std::size(kCombiningClassRanges); ++i) {
    if (kCombiningClassRanges[i - 1].last < kFirstIdeograph &&
        kCombiningClassRanges[i].first > kFirstIdeograph) {
      stretch = {kCombiningClassRanges[i - 1].last + 1, kCombiningClassRanges[i].first - 1};
    }
  }
  return stretch;
}();
static_assert(kStretchOfIdeographs.last >= 0xD7A3, "the Hangul syllables lie in the stretch too");

// The mappings of two characters, by mark and then base, for composition.
constexpr std::size_t kPairCount = [] {
  std::size_t count = 0;
  for (const CanonicalMapping &mapping : kCanonicalMappings) {
    count += mapping.second != 0 ? 1 : 0;
  }
  return count;
}();

constexpr bool PairBefore(const CanonicalMapping &a, const CanonicalMapping &b) {
  return a.second != b.second ? a.second < b.second : a.first < b.first;
}

constexpr auto kPairs = [] {
  std::array<CanonicalMapping, kPairCount> pairs{};
  std::size_t at = 0;
  for (const CanonicalMapping &mapping : kCanonicalMappings) {
    if (mapping.second != 0) {
      pairs[at++] = mapping;
    }
  }
  std::sort(pairs.begin(), pairs.end(), PairBefore);
  return pairs;
}();

// Hangul syllables compose by arithmetic, not by table: a leading consonant and a vowel make a
// syllable of two jamo, and that syllable and a trailing consonant one of three.
constexpr char32_t kSyllableFirst = 0xAC00;
constexpr char32_t kLeadingFirst = 0x1100;
constexpr char32_t kVowelFirst = 0x1161;
constexpr char32_t kTrailingFirst = 0x11A7; // one before the first trailing consonant
constexpr char32_t kLeadingCount = 19;
constexpr char32_t kVowelCount = 21;
constexpr char32_t kTrailingCount = 28; // the syllable without a trailing consonant counted in
constexpr char32_t kSyllablesPerLeading = kVowelCount * kTrailingCount;
constexpr char32_t kSyllableCount = kLeadingCount * kSyllablesPerLeading;

constexpr char32_t HangulComposed(char32_t first, char32_t second) {
  if (first >= kLeadingFirst && first < kLeadingFirst + kLeadingCount && second >= kVowelFirst &&
      second < kVowelFirst + kVowelCount) {
    return kSyllableFirst + (first - kLeadingFirst) * kSyllablesPerLeading +
           (second - kVowelFirst) * kTrailingCount;
  }
  if (first >= kSyllableFirst && first < kSyllableFirst + kSyllableCount &&
      (first - kSyllableFirst) % kTrailingCount == 0 && second > kTrailingFirst &&
      second < kTrailingFirst + kTrailingCount) {
    return first + (second - kTrailingFirst);
  }
  return 0;
}

} // namespace

std::optional<Mapping> MappingOf(char32_t codePoint) {
  if (codePoint < kCanonicalMappings[0].codePoint) {
    return std::nullopt;
  }
  const auto *found = std::lower_bound(
      std::begin(kCanonicalMappings), std::end(kCanonicalMappings), codePoint,
      [](const CanonicalMapping &entry, char32_t wanted) { return entry.codePoint < wanted; });
  if (found == std::end(kCanonicalMappings) || found->codePoint != codePoint) {
    return std::nullopt;
  }
  return Mapping{found->first, found->second};
}

std::uint8_t CombiningClass(char32_t codePoint) {
  if (codePoint < kCombiningClassRanges[0].first) {
    return 0;
  }
  if (codePoint >= kDiacriticsFirst && codePoint < kDiacriticsEnd) {
    return kDiacriticClasses[codePoint - kDiacriticsFirst];
  }
  if (codePoint >= kStretchOfIdeographs.first && codePoint <= kStretchOfIdeographs.last) {
    return 0;
  }
  const auto *found = std::lower_bound(
      std::begin(kCombiningClassRanges), std::end(kCombiningClassRanges), codePoint,
      [](const CombiningClassRange &range, char32_t wanted) { return range.last < wanted; });
  if (found == std::end(kCombiningClassRanges) || found->first > codePoint) {
    return 0;
  }
  return found->combiningClass;
}

char32_t Composed(char32_t base, char32_t mark) {
  if (const char32_t syllable = HangulComposed(base, mark)) {
    return syllable;
  }
  const CanonicalMapping wanted{0, base, mark};
  const auto *found = std::lower_bound(kPairs.begin(), kPairs.end(), wanted, PairBefore);
  if (found == kPairs.end() || found->first != base || found->second != mark) {
    return 0;
  }
  return found->codePoint;
}

} // namespace vellum::canonical
