// The short RTF document that the field display forms and the legacy RTF writer put around RTF
// text: one font (Arial Unicode MS) in code page 1252, the font size in half-points, the text, and
// the closing paragraph mark. Object-free, so that both layers write the same frame.
#pragma once

#include <charconv>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace vellum::rtf {

// The head up to the font-size control word "\fs", whose parameter follows.
inline constexpr std::string_view kDocumentHead =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033"
    "{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial Unicode MS;}}"
    "\\viewkind4\\uc1\\pard\\f0\\fs";
inline constexpr std::string_view kDocumentTail = "\\par}";

// The octets the frame adds to the text at most: the head, a size of up to six digits and its
// blank, and the tail.
inline constexpr std::size_t kDocumentFrameSize = kDocumentHead.size() + 7 + kDocumentTail.size();

// Appends the head, the size in half-points in decimal digits and the blank before the text.
inline void AppendDocumentHead(std::string &out, int halfPoints) {
  out += kDocumentHead;
  char digits[12];
  out.append(digits, std::to_chars(std::begin(digits), std::end(digits), halfPoints).ptr);
  out += ' ';
}

} // namespace vellum::rtf
