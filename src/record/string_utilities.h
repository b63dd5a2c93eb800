// Text helpers that need no record object: splitting a line at a delimiter and recognising the
// key=value lines of the order configuration files. The record object's own string utilities are
// members of Utf8MarcRecordClass (src/record/string_utilities.cpp).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "record/subfield_walk.h"
#include "vellumcrafter/automation_types.h"

namespace vellum {

// Cuts sText at the first occurrence of sDelimiter: sHead receives what stands before it and
// sText keeps what follows it. Without an occurrence sHead receives the whole text and sText
// becomes empty, so a loop that splits until the text is empty always ends (an empty delimiter
// counts as never found for the same reason).
void SplitAtDelimiter(std::string &sText, std::string &sHead, const std::string &sDelimiter);

// True when sLine starts with a letter, digit, "_" or "|" and holds an "="; iPosition then
// receives the 1-based position of the first "=". For a line that starts with anything else, or is
// empty, iPosition is left alone. A line that starts like a key line but has no "=" gives False
// with iPosition 0; so does one whose first "=" stands beyond the reach of a 16-bit position,
// rather than overflowing.
bool IniLineIsKeyValue(const std::string &sLine, Integer &iPosition);

// The text with a blank before each subfield delimiter (not at the start) and one after its code,
// read by the code rule of `form` (field_text::CodeLength): a code of several octets stays whole,
// and a delimiter right after a delimiter is its code. A delimiter that ends the text is left
// alone.
std::string WithBlanksAroundDelimiters(std::string_view text, field_text::CodeForm form);

// The text without blanks (octet 20) at either end; other white space is kept. A text of blanks
// alone gives an empty view that points nowhere.
inline std::string_view TrimBlanks(std::string_view text) {
  std::size_t first = 0;
  std::size_t end = text.size();
  while (first < end && text[first] == ' ')
    ++first;
  if (first == end)
    return {};
  while (text[end - 1] == ' ')
    --end;
  return text.substr(first, end - first);
}

} // namespace vellum
