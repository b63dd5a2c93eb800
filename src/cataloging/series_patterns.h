// Patterns of series numbering ("v. 12" and "Bd. 23, Heft 4" as "V 0" and "Bd. 0, Heft 0"): every
// number becomes one "0", numbers joined by a blank (or, keeping punctuation, by "-", "," or ".")
// merge, and new-series prefixes and a closing "etc." go.
#pragma once

#include <string>
#include <string_view>

namespace vellum::cataloging {

// The pattern of a numbering already in its matching form (capitals, digits, single blanks).
std::string ReduceMatchingFormToPattern(std::string_view matchingForm);

// The pattern of a numbering that keeps its own case and punctuation, capitals outside words
// becoming "A". upperCased is the text upper-cased in its own character set; it decides the
// "etc." and prefix tests only. utf8 chooses between UTF-8 text, read by character and category,
// and MARC-8 text, read by octet.
std::string ReduceNumberingToPattern(std::string_view text, std::string_view upperCased, bool utf8);

} // namespace vellum::cataloging
