// The layout of ISO 2709 record text as the record object reads and writes it: leader, directory
// entries and the numbers they hold. The separators themselves are octets (record/octets.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "record/octets.h"
#include "record/subfield_walk.h"

namespace vellum::record_text {

inline constexpr std::size_t kLeaderLength = 24;
inline constexpr std::size_t kDirectoryEntryLength = 12;
// The widest numbers the directory and the leader can hold.
inline constexpr std::size_t kLongestField = 9999;
inline constexpr std::size_t kLongestRecord = 99999;
// The leader's record length (leader/00-04) and base address of data (leader/12-16), five digits
// each.
inline constexpr std::size_t kLengthDigits = 5;
inline constexpr std::size_t kBaseAddressAt = 12;

// A number of the leader or of a directory entry: blanks are skipped and the first other
// character that is not a digit ends it; no digit at all reads as 0.
inline std::int64_t NumberIn(std::string_view digits) {
  std::int64_t value = 0;
  for (const char c : digits) {
    if (c == ' ')
      continue;
    if (!octets::IsAsciiDigit(c))
      break;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Writes `value` as `width` decimal digits at `position`, leading zeros included; the caller
// knows it fits.
inline void WriteDigits(std::string &text, std::size_t position, std::size_t value,
                        std::size_t width) {
  for (std::size_t at = position + width; at-- > position; value /= 10)
    text[at] = static_cast<char>('0' + value % 10);
}

// The part of a text at a 0-based position, cut short (or empty) where the text ends.
inline std::string_view Slice(std::string_view text, std::size_t position, std::size_t length) {
  return position < text.size() ? text.substr(position, length) : std::string_view();
}

// Replaces, in place, each occurrence of one octet sequence by another of the same length that
// lies within text[start, end), but one that starts a subfield code (field_text::StartsCode, by
// the code rule of `form`): no text pass changes a code.
inline void ReplaceSameLengthInTexts(std::string &text, std::size_t start, std::size_t end,
                                     std::string_view from, std::string_view to,
                                     field_text::CodeForm form) {
  if (from.size() != to.size() || from.empty())
    return;
  for (std::size_t at = text.find(from, start); at != std::string::npos && at + from.size() <= end;
       at = text.find(from, at + to.size())) {
    if (!field_text::StartsCode(text, at, form))
      text.replace(at, to.size(), to);
  }
}

} // namespace vellum::record_text
