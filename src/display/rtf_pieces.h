// The pieces of RTF output that the field display forms, the leader and 008 block and the record
// display text share: the escaping of text taken from the record and decimal numbers. The end of
// a document is rtf::kDocumentTail (record/rtf_document.h).
#pragma once

#include <charconv>
#include <iterator>
#include <string>
#include <string_view>

namespace vellum::display {

// Appends text taken from the record; written for RTF, "\" "{" "}" become "\\" "\{" "\}", so that
// record text never becomes RTF markup.
inline void AppendRecordText(std::string &out, std::string_view text, bool escapeForRtf) {
  if (!escapeForRtf) {
    out += text;
    return;
  }
  for (const char octet : text) {
    if (octet == '\\' || octet == '{' || octet == '}') {
      out += '\\';
    }
    out += octet;
  }
}

// Appends a number in decimal digits, as RTF control words take their parameters.
inline void AppendDecimal(std::string &out, int value) {
  char digits[12];
  out.append(digits, std::to_chars(std::begin(digits), std::end(digits), value).ptr);
}

} // namespace vellum::display
