#include "charprops/case_tables.h"

#include <array>
#include <cstddef>

namespace vellum::charprops {
namespace {

// Keys first, first + stride, ... last all map to key + delta.
struct CaseRun {
  std::uint16_t first;
  std::uint16_t last;
  std::uint8_t stride;
  std::int32_t delta;
};

#include "charprops/case_table_data.inc"

// A two-level table: a 256-entry page index over 256-entry pages of mapped code points. Only the
// few pages that hold a mapping are stored; every other page shares the empty page 0. A mapped
// value of 0 means "no entry" (nothing maps to U+0000).
template <std::size_t kPages> struct CaseTable {
  std::array<std::uint8_t, 256> pageOf{};
  std::array<std::array<char16_t, 256>, kPages> pages{};
};

template <std::size_t kRuns> constexpr std::size_t PagesNeeded(const CaseRun (&runs)[kRuns]) {
  std::array<bool, 256> used{};
  for (const CaseRun &run : runs) {
    for (std::uint32_t cp = run.first; cp <= run.last; cp += run.stride) {
      used[cp >> 8] = true;
    }
  }
  std::size_t pages = 1; // the shared empty page
  for (bool isUsed : used) {
    pages += isUsed ? 1 : 0;
  }
  return pages;
}

template <std::size_t kPages, std::size_t kRuns>
constexpr CaseTable<kPages> BuildCaseTable(const CaseRun (&runs)[kRuns]) {
  CaseTable<kPages> table{};
  std::size_t nextPage = 1;
  for (const CaseRun &run : runs) {
    for (std::uint32_t cp = run.first; cp <= run.last; cp += run.stride) {
      std::uint8_t &page = table.pageOf[cp >> 8];
      if (page == 0) {
        page = static_cast<std::uint8_t>(nextPage++);
      }
      table.pages[page][cp & 0xFF] =
          static_cast<char16_t>(static_cast<std::int32_t>(cp) + run.delta);
    }
  }
  return table;
}

constexpr auto kLowercase = BuildCaseTable<PagesNeeded(kLowercaseRuns)>(kLowercaseRuns);
constexpr auto kUppercase = BuildCaseTable<PagesNeeded(kUppercaseRuns)>(kUppercaseRuns);

template <std::size_t kPages>
std::int32_t Lookup(const CaseTable<kPages> &table, std::uint32_t octetValue) noexcept {
  const std::int32_t codePoint = CodePointOfOctetValue(octetValue);
  if (codePoint == kNoCodePoint) {
    return kNoCodePoint;
  }
  const auto cp = static_cast<std::uint32_t>(codePoint);
  const char16_t mapped = table.pages[table.pageOf[cp >> 8]][cp & 0xFF];
  return mapped == 0 ? kNoCodePoint : static_cast<std::int32_t>(mapped);
}

} // namespace

std::int32_t SimpleLowercase(std::uint32_t octetValue) noexcept {
  return Lookup(kLowercase, octetValue);
}

std::int32_t SimpleUppercase(std::uint32_t octetValue) noexcept {
  return Lookup(kUppercase, octetValue);
}

} // namespace vellum::charprops
