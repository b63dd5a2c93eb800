// A plain walk over the tags of an XML document, for tests that read back the documents the
// writers make (and their peers'): no validation, no entity handling, attribute values in double
// quotes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "support/xml_unescape.h"

namespace vellum::test_support {

// One start, end or empty-element tag.
struct XmlTag {
  std::string_view name; // without its namespace prefix
  std::string_view text; // between "<" and ">", without the "/" of an end or empty tag
  bool end = false;      // "</name>"
  bool empty = false;    // "<name/>"
};

// Calls `onTag(tag, text)` for each tag of the document in order, where `text` is the raw text
// since the previous tag (declarations, processing instructions and comments skipped, the text on
// both sides of them joined). The name ends at the first of `nameEnds`. A tag with no ">" ends the
// walk.
template <typename OnTag>
void WalkXmlTags(std::string_view document, OnTag &&onTag, std::string_view nameEnds = " \t\r\n") {
  std::string text;
  for (std::size_t at = 0; at < document.size();) {
    if (document[at] != '<') {
      const std::size_t next = std::min(document.find('<', at), document.size());
      text += document.substr(at, next - at);
      at = next;
      continue;
    }
    const std::size_t close = document.find('>', at);
    if (close == std::string_view::npos)
      break;
    XmlTag tag;
    tag.text = document.substr(at + 1, close - at - 1);
    at = close + 1;
    if (tag.text.starts_with("?") || tag.text.starts_with("!"))
      continue;
    tag.end = tag.text.starts_with("/");
    tag.empty = tag.text.ends_with("/");
    if (tag.end)
      tag.text.remove_prefix(1);
    if (tag.empty && !tag.text.empty())
      tag.text.remove_suffix(1);
    tag.name = tag.text.substr(0, std::min(tag.text.find_first_of(nameEnds), tag.text.size()));
    if (const std::size_t colon = tag.name.find(':'); colon != std::string_view::npos)
      tag.name.remove_prefix(colon + 1);
    onTag(static_cast<const XmlTag &>(tag), std::string_view(text));
    text.clear();
  }
}

// The attributes of a start tag's text, values unescaped; a value with no closing quote ends the
// reading.
inline std::map<std::string, std::string> XmlTagAttributes(std::string_view tag) {
  std::map<std::string, std::string> values;
  for (std::size_t eq = tag.find("=\""); eq != std::string_view::npos;
       eq = tag.find("=\"", eq + 2)) {
    const std::size_t nameStart = tag.find_last_of(" \t\r\n", eq) + 1;
    const std::size_t valueEnd = tag.find('"', eq + 2);
    if (valueEnd == std::string_view::npos)
      break;
    values[std::string(tag.substr(nameStart, eq - nameStart))] =
        XmlUnescaped(tag.substr(eq + 2, valueEnd - eq - 2));
    eq = valueEnd - 1;
  }
  return values;
}

} // namespace vellum::test_support
