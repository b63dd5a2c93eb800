// The OCLC screen-font form of "V" text. The screen font has octets of its own for the legacy
// subscripts, superscripts and script small l, spells the Greek letters and a few symbols out as
// short labels, shows the subfield delimiter as 0xDF and puts combining marks after their base
// character instead of before it. Both conversions here work on "V" text only; bringing text of
// another output set to "V" and back is the record object's business.
#pragma once

#include <string>
#include <string_view>

namespace vellum::legacy {

// kOclcScreenFontCodes is parallel by position with kOclcScreenFontMarc8Codes, the "V" octets they
// show, which ends with the subfield delimiter and the fill character.
inline constexpr std::string_view kOclcScreenFontCodes =
    "\xC1\xC2\xC4\x91\x92\x93\x94\x95\x96\x97\x98\x99\x90\x9D\x9C\x9A\x9B"
    "\x81\x82\x83\x84\x85\x86\x87\x88\x89\x80\x8C\x8D\x8A\x8B\xBE\xDF\xFC";
inline constexpr std::string_view kOclcScreenFontMarc8Codes =
    "\xAF\xBE\xBF\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xD0\xDA\xDB\xDC"
    "\xDD\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xC0\xCA\xCB\xCC\xCD\xA0\x1F|";
static_assert(kOclcScreenFontCodes.size() == kOclcScreenFontMarc8Codes.size());
// Each legacy octet followed by the text that shows it, and a blank.
inline constexpr std::string_view kOclcScreenFontLabels =
    "\xAF[alpha] \xBE[beta] \xBF[gamma] \x92(p) \x93(c) \x94# \x95? \x96! "
    "\x90\x80 ";
// The screen font's subfield delimiter.
inline constexpr std::string_view kOclcScreenFontDelimiter = "\xDF";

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
