/*
 * Gives back one blank that trimming cut off when a combining mark claims it, by widening the view
 * over the same octets without copying.
 */
#include "record/subfield_text_trim.h"

#include "record/combining_mark_lists.h"
#include "record/combining_mark_queue.h"

namespace vellum::field_text {

[[gnu::cold]] std::string_view WithMarkedBlankAfter(std::string_view trimmed) {
  // Needs a non-empty text; TrimSubfieldText returns earlier when nothing but blanks was there.
  const char last = trimmed.back();
  if (combining_marks::kMarc8Above.View().find(last) == std::string_view::npos &&
      combining_marks::kMarc8Below.View().find(last) == std::string_view::npos) {
    return trimmed;
  }
  // Only the nearest blank returns: a mark and three blanks, trimmed to size 1, becomes size 2.
  return {trimmed.data(), trimmed.size() + 1};
}

[[gnu::cold]] std::string_view WithMarkedBlankBefore(std::string_view trimmed, CodeForm form) {
  const bool marked = form == CodeForm::kMarc8
                          ? combining_marks::BeginsWithCombiningDiacriticReference(trimmed)
                          : combining_marks::BeginsWithCombiningDiacritic(trimmed);
  // The size grows by one as the start moves back, so the end stays put for the caller's later end
  // check.
  return marked ? std::string_view(trimmed.data() - 1, trimmed.size() + 1) : trimmed;
}

} // namespace vellum::field_text
