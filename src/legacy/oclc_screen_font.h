// The OCLC screen-font form of "V" text. The screen font has octets of its own for the legacy
// subscripts, superscripts and script small l, spells the Greek letters and a few symbols out as
// short labels, shows the subfield delimiter as 0xDF and puts combining marks after their base
// character instead of before it. Both conversions here work on "V" text only; bringing text of
// another output set to "V" and back is the record object's business.
#pragma once

#include <string>
#include <string_view>

namespace vellum::legacy {

// "V" text into the screen-font form. Every run of combining marks moves behind the character
// that follows it (behind the whole label when that character is spelled out), the marks placed
// above first, each group in the reverse of its order in the text; marks with nothing after them
// stay at the end. Yields to the host's message loop once per octet, walking from the last octet
// to the first, and never throws: a host that fails during a yield does not stop the walk, so
// every octet is converted.
std::string VariantToOclcScreenFont(std::string_view text);

// Screen-font text into "V" text. Every run of combining marks moves in front of the character
// that precedes it, each group in its own order: in front of an octet below 0x80 the marks that
// are not placed above come first, in front of any other octet (and at the very start) the marks
// above. Labels are not read back; 0x02 becomes the alif.
std::string OclcScreenFontToVariant(std::string_view text);

} // namespace vellum::legacy
