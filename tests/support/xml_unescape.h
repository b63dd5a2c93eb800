// Reading the text of an XML document back: entity and character references replaced, so that
// tests compare a document's texts with the record's.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "support/utf8_text.h"

namespace vellum::test_support {

// The text with the five predefined entities and decimal or hexadecimal character references
// replaced; any other "&...;" stays as written.
inline std::string XmlUnescaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const std::size_t semicolon = text[at] == '&' ? text.find(';', at) : std::string_view::npos;
    if (semicolon == std::string_view::npos) {
      out += text[at];
      continue;
    }
    const std::string_view name = text.substr(at + 1, semicolon - at - 1);
    if (name == "lt")
      out += '<';
    else if (name == "gt")
      out += '>';
    else if (name == "amp")
      out += '&';
    else if (name == "quot")
      out += '"';
    else if (name == "apos")
      out += '\'';
    else if ((name.starts_with("#x") || name.starts_with("#X")) && name.size() > 2)
      out += Utf8Of(static_cast<char32_t>(std::stoul(std::string(name.substr(2)), nullptr, 16)));
    else if (name.starts_with("#") && name.size() > 1)
      out += Utf8Of(static_cast<char32_t>(std::stoul(std::string(name.substr(1)))));
    else
      out += text.substr(at, semicolon - at + 1);
    at = semicolon;
  }
  return out;
}

} // namespace vellum::test_support
