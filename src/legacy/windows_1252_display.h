// Record text into text that a Windows program shows through the Windows-1252 code page. ASCII
// passes unchanged, the subfield delimiter shows as a bar with blanks around it, and each special
// character, or diacritic together with its letter, becomes one Windows-1252 character, a short
// spelled-out text or an ASCII look-alike; what has no such form becomes the flavour's default
// replacement.
//
// The flavour is the caller's choice of form: 1 plain Windows-1252 (anything unknown is dropped),
// 9 the same specials but no diacritic joined and unknowns shown as a bullet, 2 UTF-8 limited to
// U+0000-U+00FF with unknowns shown as a bullet. Any other value takes flavour 2's table on UTF-8
// text with flavour 1's empty default. On MARC-8 text the flavour only picks the default
// replacement.
//
// A diacritic is joined to its letter as the text reads after everything behind it has been
// converted: a MARC-8 mark looks at what the text after it has become, a UTF-8 mark at the octet
// before it, so that of two stacked marks only the one next to the letter joins it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vellum::legacy {

// The flavours with a meaning of their own; every other value reads as kWindows1252Flavour2 on
// UTF-8 text and only loses the bullet as default replacement.
inline constexpr std::int32_t kWindows1252Flavour1 = 1;
inline constexpr std::int32_t kWindows1252Flavour2 = 2;
inline constexpr std::int32_t kWindows1252Flavour9 = 9;

// What stands for a character without a display form: the bullet 0x95 in flavours 2 and 9,
// nothing in every other.
std::string_view Windows1252DefaultReplacement(std::int32_t flavour);

// MARC-8 text, octet by octet. BE and C0-CF are read as the "V" variant's beta, superscripts and
// symbols when variantV is set, else as standard MARC-8 (script l, degree sign, copyright, ...).
// Escape sequences are not interpreted: their octets are ASCII and pass unchanged.
std::string Marc8ToWindows1252Display(std::string_view text, std::int32_t flavour, bool variantV);

// The display text of UTF-8 text, and the character the conversion examined last (the first
// character of the text, or the mark that joined it; empty for an empty text): the record object
// leaves its character object on it.
struct Utf8Windows1252Display {
  std::string text;
  std::string_view lastExamined;
};

// UTF-8 text, character by character; a lead octet without all its continuation octets, and any
// stray continuation octet, is a character of its own (with no display form).
Utf8Windows1252Display Utf8ToWindows1252Display(std::string_view text, std::int32_t flavour);

} // namespace vellum::legacy
