// The blanks a subfield's text is stored without: those at either end, but a blank that carries
// a combining mark, which is text. Which octets are marks is the set's own: MARC-8 (and its
// variants) writes a mark before its base, so a blank right after a mark at a text's end is the
// mark's base, and holds a mark it has no octet for as its reference after the base, so a blank
// right before such a reference at a text's start is one too; UTF-8 writes a mark after its
// base, so a blank right before a mark at a text's start is. Windows-1252 has no combining marks:
// its octets from 80 up are characters of their own (E9 is e with acute), and its blanks all go.
// The store trims the texts of the split (subfield_walk.h) with it, and so does every reader that
// tells what the store would keep.
#pragma once

#include <string_view>

#include "record/string_utilities.h"
#include "record/subfield_walk.h"

namespace vellum::field_text {

// The trimmed text with the blank after it when that blank carries a MARC-8 mark; a blank follows
// `trimmed` in the text it was cut from.
std::string_view WithMarkedBlankAfter(std::string_view trimmed);

// The trimmed text with the blank before it when that blank carries a mark at its start (in
// UTF-8, or in MARC-8 as a reference); a blank precedes `trimmed` in the text it was cut from.
std::string_view WithMarkedBlankBefore(std::string_view trimmed, CodeForm form);

// TrimBlanks of a subfield's text in the form of the set it is held in, keeping a blank that
// carries a mark of that set. Only a MARC-8 or UTF-8 text whose ends were trimmed and that ends or
// starts on an octet a mark can begin is looked at again.
[[gnu::always_inline]] inline std::string_view TrimSubfieldText(std::string_view text,
                                                                CodeForm form) {
  std::string_view trimmed = TrimBlanks(text);
  if (trimmed.size() == text.size() || trimmed.empty() || form == CodeForm::kOctet)
    return trimmed;
  const auto first = static_cast<unsigned char>(trimmed.front());
  if (trimmed.data() != text.data() && (form == CodeForm::kMarc8 ? first == '&' : first >= 0x80))
    trimmed = WithMarkedBlankBefore(trimmed, form);
  if (form == CodeForm::kMarc8 && trimmed.data() + trimmed.size() != text.data() + text.size())
    trimmed = WithMarkedBlankAfter(trimmed);
  return trimmed;
}

} // namespace vellum::field_text
