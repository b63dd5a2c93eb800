// Text for XML documents, free of the record object: the five entity references, and the
// replacement that keeps any octet string well-formed XML 1.0 character data.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vellum::xml {

// The XML declaration every document starts with, and its one line break.
inline constexpr std::string_view kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?> \r\n";

// The indent strings of the element lines.
inline constexpr std::string_view kTabTab = "\t\t";
inline constexpr std::string_view kCrlfTabTab = "\r\n\t\t";
inline constexpr std::string_view kTabTabTab = "\t\t\t";
inline constexpr std::string_view kCrlfTabTabTab = "\r\n\t\t\t";

// The quote that AddQuotes puts around its text.
inline constexpr std::string_view kQuoteChar = "\"";

// U+FFFD REPLACEMENT CHARACTER in UTF-8.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Whether the octet goes into a document as it stands: a printable ASCII character other than the
// five that are escaped.
constexpr bool IsPrintablePlainOctet(char c) {
  return c >= ' ' && c <= '~' && c != '<' && c != '>' && c != '&' && c != '"' && c != '\'';
}

// Appends the text with "<", ">", "&", the double quote and the apostrophe written as "&lt;",
// "&gt;", "&amp;", "&quot;" and "&apos;"; every other octet as it stands.
void AppendXmlEscaped(std::string &out, std::string_view text);

// Appends the text as XML 1.0 allows it in character data and attribute values: a control
// character other than TAB, LF and CR, U+FFFE, U+FFFF and each octet that starts no well-formed
// UTF-8 character (octets::ReadUtf8: a stray continuation octet, a lead octet without all its
// continuation octets, an overlong form, a surrogate, a value beyond U+10FFFF) become one U+FFFD,
// and reading goes on at the next octet. The five special characters are escaped as
// AppendXmlEscaped does when `escape` is set.
void AppendXmlSafeText(std::string &out, std::string_view text, bool escape = true);

// The most octets one octet of text can become: an entity reference ("&quot;", "&apos;").
inline constexpr std::size_t kMostOctetsPerSafeOctet = 6;

// Writes the text as AppendXmlSafeText writes it with escaping, at `out`, which has room for
// kMostOctetsPerSafeOctet octets for each octet of the text; returns the end of what it wrote.
char *WriteXmlSafeText(char *out, std::string_view text);

// The text made safe (AppendXmlSafeText) without escaping.
std::string XmlSafeText(std::string_view text);

} // namespace vellum::xml
