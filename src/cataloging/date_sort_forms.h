// Filing keys of heading dates ($d): a fixed layout of digits and one letter that sorts by time
// rather than by the letters of "ca. 1900", "18th century" or "100 B.C.".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vellum::cataloging {

// The ends of the four-digit years of the chronological keys; a year before the common era files
// as its distance below the highest.
inline constexpr std::string_view kLowestYearText = "0000";
inline constexpr std::string_view kHighestYearText = "9999";
inline constexpr std::int32_t kHighestYearValue = 9999;

// The record's matching form of a text (capitals, punctuation blanked, blanks single and
// trimmed); the keys need it but it depends on the record's scheme and character set.
using DateNormalizer = std::function<std::string(std::string_view)>;

// The number at the start of a text after leading blanks (an optional sign, then digits); 0 when
// there is none. A digit run too long for 64 bits reads as its first 18 digits.
std::int64_t LeadingNumberValue(std::string_view text);

// The era flags of an upper-cased text. At most one comma before a B.C. mark and one before a
// C.E. or A.D. mark is removed (", B.C.") or blanked (",B.C.") so the mark stands apart.
struct EraFlags {
  bool beforeCommonEra = false;
  bool commonEra = false;
};
EraFlags DetectEraMarkers(std::string &text);

// The text without era marks, circa marks, brackets, one final comma or period, and with runs of
// blanks reduced to one and trimmed. The marks are matched in capitals only.
std::string RemoveEraAndCircaMarkers(std::string_view text);

// The month-day key MMDD of a text such as "JAN 5" ("00" for an unknown month or no day); ""
// for an empty text.
std::string MonthDayKey(std::string_view monthAndDay, const DateNormalizer &normalize);

// The date key of an upper-cased $d text.
std::string DateSortKey(std::string upperText, const DateNormalizer &normalize);

// The text from its first four-digit run that does not begin with 0, else from its first digit
// 1-9, else the whole text; only the first length-3 positions are looked at.
std::string_view FindDateInString(std::string_view text);

} // namespace vellum::cataloging
