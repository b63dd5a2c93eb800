// Check characters of ISSN, ISBN-10, ISBN-13 and old-form ISMN, and the conversions between the
// two ISBN forms. Standard numbers are ASCII; every function works octet by octet and never
// throws. A character that is no digit (a letter, a blank, a position past the end) counts 0.
#pragma once

#include <string>
#include <string_view>

namespace vellum::cataloging {

// The text without any "-", qualifier included.
std::string RemoveHyphens(std::string_view text);

// A number and the qualifier that follows it: the qualifier starts at the first octet that is not
// one of "0123456789X-" (a small "x" starts it too) and runs to the end, leading blank included.
struct NumberAndQualifier {
  std::string_view number;
  std::string_view qualifier;
};
NumberAndQualifier SplitQualifier(std::string_view text);

// Whether an upper-cased text, once without hyphens, is an ISSN (8 characters), an ISBN-10 (10),
// an ISBN-13 (13) or an ISMN beginning "M" whose check character is right. Upper-casing is left
// to the caller, which knows the text's character set.
bool CheckStandardNumber(std::string_view upperCasedText);

// The ISBN-13 of an ISBN-10 or a 9-character SBN, then the qualifier; other numbers come back
// without their hyphens. The old check character is never looked at.
std::string ConvertIsbn10To13(std::string_view text);

// The ISBN-10 of a "978" ISBN-13, then the qualifier; anything else comes back as given.
std::string ConvertIsbn13To10(std::string_view text);

} // namespace vellum::cataloging
