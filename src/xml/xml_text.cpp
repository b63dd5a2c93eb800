// The XML text functions: entity escaping, the well-formedness replacement, and the record
// object's AddQuotes, XmlTags and XmlConditionText.
#include "xml/xml_text.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "record/octets.h"
#include "record/utf8_marc_record.h"

namespace vellum::xml {

namespace {

// What an octet asks of the writers: nothing, an entity reference, a replacement (a control
// character XML does not allow), or a look at the UTF-8 sequence it starts.
enum class OctetKind : std::uint8_t { kPlain, kEntity, kControl, kMultiOctet };

constexpr std::array<OctetKind, 256> kOctetKinds = [] {
  std::array<OctetKind, 256> kinds{};
  for (std::size_t c = 0; c < 0x20; ++c)
    kinds[c] = OctetKind::kControl;
  kinds['\t'] = kinds['\n'] = kinds['\r'] = OctetKind::kPlain;
  for (const char c : {'<', '>', '&', '"', '\''})
    kinds[static_cast<unsigned char>(c)] = OctetKind::kEntity;
  for (std::size_t c = 0x80; c < 0x100; ++c)
    kinds[c] = OctetKind::kMultiOctet;
  return kinds;
}();

OctetKind KindOf(char c) { return kOctetKinds[static_cast<unsigned char>(c)]; }

constexpr std::array<bool, 256> StaysTable(bool escape) {
  std::array<bool, 256> stays{};
  for (std::size_t c = 0; c < stays.size(); ++c)
    stays[c] =
        kOctetKinds[c] == OctetKind::kPlain || (kOctetKinds[c] == OctetKind::kEntity && !escape);
  return stays;
}

constexpr std::array<bool, 256> kStaysWhenEscaping = StaysTable(true);
constexpr std::array<bool, 256> kStaysUnescaped = StaysTable(false);

std::string_view EntityOf(char c) {
  switch (c) {
  case '<':
    return "&lt;";
  case '>':
    return "&gt;";
  case '&':
    return "&amp;";
  case '"':
    return "&quot;";
  default:
    return "&apos;";
  }
}

// The length of the character that starts at `at` (an octet from 80 on), and whether it is a
// character XML allows: a well-formed one other than U+FFFE and U+FFFF.
std::size_t MeasureSequence(std::string_view text, std::size_t at, bool &allowed) {
  const octets::Utf8Read read = octets::ReadUtf8(text, at);
  allowed = read.wellFormed && read.codePoint != 0xFFFE && read.codePoint != 0xFFFF;
  return read.length;
}

} // namespace

void AppendXmlEscaped(std::string &out, std::string_view text) {
  std::size_t plainFrom = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (KindOf(text[at]) != OctetKind::kEntity)
      continue;
    out.append(text.data() + plainFrom, at - plainFrom);
    out.append(EntityOf(text[at]));
    plainFrom = at + 1;
  }
  out.append(text.data() + plainFrom, text.size() - plainFrom);
}

void AppendXmlSafeText(std::string &out, std::string_view text, bool escape) {
  // The octets that go on as they are, by whether the five characters are escaped.
  const std::array<bool, 256> &stays = escape ? kStaysWhenEscaping : kStaysUnescaped;
  std::size_t plainFrom = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    if (stays[static_cast<unsigned char>(text[at])]) {
      ++at;
      continue;
    }
    const OctetKind kind = KindOf(text[at]);
    if (kind == OctetKind::kMultiOctet) {
      bool allowed = false;
      const std::size_t length = MeasureSequence(text, at, allowed);
      if (allowed) {
        at += length;
        continue;
      }
      out.append(text.data() + plainFrom, at - plainFrom);
      out.append(kReplacementCharacter);
      at += length;
      plainFrom = at;
      continue;
    }
    out.append(text.data() + plainFrom, at - plainFrom);
    out.append(kind == OctetKind::kEntity ? EntityOf(text[at]) : kReplacementCharacter);
    ++at;
    plainFrom = at;
  }
  out.append(text.data() + plainFrom, text.size() - plainFrom);
}

std::string XmlSafeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendXmlSafeText(out, text, false);
  return out;
}

} // namespace vellum::xml

namespace vellum {

std::string Utf8MarcRecordClass::AddQuotes(const std::string &sInputString) const {
  std::string quoted;
  quoted.reserve(sInputString.size() + 2 * xml::kQuoteChar.size());
  quoted.append(xml::kQuoteChar).append(sInputString).append(xml::kQuoteChar);
  return quoted;
}

std::string Utf8MarcRecordClass::XmlTags(const std::string &sTag, const std::string &sText) const {
  const std::string_view name = std::string_view(sTag).substr(0, sTag.find(' '));
  std::string element;
  element.reserve(sTag.size() + sText.size() + name.size() + 5);
  element.append("<").append(sTag).append(">").append(sText);
  element.append("</").append(name).append(">");
  return element;
}

// The five characters only: callers pass text that is not UTF-8 yet (MARC-8 escape sequences
// among it), which the well-formedness replacement would spoil.
std::string Utf8MarcRecordClass::XmlConditionText(const std::string &sText) const {
  std::string escaped;
  escaped.reserve(sText.size() + sText.size() / 8);
  xml::AppendXmlEscaped(escaped, sText);
  return escaped;
}

} // namespace vellum
