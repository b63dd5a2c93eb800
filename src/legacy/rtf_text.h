// RTF text of field text: ASCII as it stands (the RTF specials "\" "{" "}" with their backslash),
// every other character as an unsigned "\uN?" escape (two, its UTF-16 surrogates, above U+FFFF),
// the subfield delimiter as the double dagger "\u8225?" followed by its code; optionally wrapped
// as a short RTF document. And the way back from such a body or document.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "vellumcrafter/automation_types.h"

namespace vellum::legacy {

// What a conversion made, and where in its input the last character it examined stands (the
// record object keeps that character current); lastLength 0 when it examined none.
struct RtfConversion {
  std::string text;
  std::size_t lastAt = 0;
  std::size_t lastLength = 0;
};

// The RTF body of UTF-8 text. Malformed UTF-8: each octet that starts no whole character becomes
// the replacement character's escape "\u65533?", as does a whole character that is no Unicode
// scalar value (an overlong form, a surrogate, beyond U+10FFFF).
RtfConversion Utf8ToRtfBody(std::string_view utf8);

// The RTF document around the body of UTF-8 text, its font size given in points. Raises the
// overflow error when twice the size does not fit a 16-bit Integer.
RtfConversion Utf8ToRtfDocument(std::string_view utf8, Integer fontSizeInPoints);

// The body of RTF text: after the first "\fs" control word, the text from its first blank on,
// trimmed of blanks; then cut before the first "\par" control word. Control words are read left
// to right, so "\fswiss", "\pard" and an escaped backslash's "\\par" are none of them.
std::string_view RtfBodyOf(std::string_view rtf);

// The UTF-8 text of an RTF body: "\\" "\{" "\}" as "\" "{" "}", "\u8225?" as the delimiter, any
// other "\uN?" (with its "?" within 20 octets of the backslash) as character N, a surrogate pair
// of escapes as one character and a lone surrogate as "?"; a "\u" without its "?" in reach leaves
// "?" for the backslash. Raises the invalid-call error for a number outside 0-65535. lastAt and
// lastLength give the last character decoded within `text` of the result.
RtfConversion RtfBodyToUtf8(std::string_view body);

} // namespace vellum::legacy
