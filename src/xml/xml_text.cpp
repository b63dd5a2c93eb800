// The XML text functions: entity escaping, the well-formedness replacement, and the record
// object's AddQuotes, XmlTags and XmlConditionText.
#include "xml/xml_text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

// The length of the character that starts at `at` (an octet from 80 on), as octets::ReadUtf8
// reads it, and whether it is a character XML allows: a well-formed one other than U+FFFE and
// U+FFFF.
std::size_t MeasureSequence(std::string_view text, std::size_t at, bool &allowed) {
  const octets::Utf8Read read = octets::ReadUtf8(text, at);
  allowed = read.wellFormed && read.codePoint != 0xFFFE && read.codePoint != 0xFFFF;
  return read.length;
}

// Eight octets at a time: whether a word holds an octet that does not simply go on, one from 80
// on, a control character (TAB, LF and CR among them, which the octet-wise look then lets pass)
// or, when escaping, one of the five special characters. Each test is exact for the word as a
// whole, which is all that is asked of it.
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

constexpr std::uint64_t ZeroOctets(std::uint64_t word) {
  return (word - kOnes) & ~word & kHighBits;
}

template <bool Escape> constexpr bool WordNeedsLook(std::uint64_t word) {
  const std::uint64_t belowBlank = (word - kOnes * 0x20) & ~word;
  std::uint64_t found = (belowBlank | word) & kHighBits;
  if constexpr (Escape) {
    found |= ZeroOctets((word | kOnes * 0x02) ^ (kOnes * '>'));  // "<" and ">"
    found |= ZeroOctets((word | kOnes * 0x01) ^ (kOnes * '\'')); // "&" and the apostrophe
    found |= ZeroOctets(word ^ (kOnes * '"'));
  }
  return found != 0;
}

char *Put(char *out, std::string_view octets) {
  std::memcpy(out, octets.data(), octets.size());
  return out + octets.size();
}

// Writes the character at text[at] as it goes into the document and steps past it.
template <bool Escape> char *PutCharacter(char *out, std::string_view text, std::size_t &at) {
  const std::array<bool, 256> &stays = Escape ? kStaysWhenEscaping : kStaysUnescaped;
  const char c = text[at];
  if (stays[static_cast<unsigned char>(c)]) {
    *out = c;
    ++at;
    return out + 1;
  }
  const OctetKind kind = KindOf(c);
  if (kind == OctetKind::kMultiOctet) {
    bool allowed = false;
    const std::size_t length = MeasureSequence(text, at, allowed);
    out = Put(out, allowed ? text.substr(at, length) : kReplacementCharacter);
    at += length;
    return out;
  }
  ++at;
  return Put(out, kind == OctetKind::kEntity ? EntityOf(c) : kReplacementCharacter);
}

// A word whose octets all go on as they are is copied whole; any other is written a character at
// a time, as is the tail of fewer than eight octets.
template <bool Escape> char *PutSafe(char *out, std::string_view text) {
  constexpr std::size_t kWord = sizeof(std::uint64_t);
  std::size_t at = 0;
  while (at < text.size()) {
    if (text.size() - at >= kWord) {
      std::uint64_t word = 0;
      std::memcpy(&word, text.data() + at, kWord);
      if (!WordNeedsLook<Escape>(word)) {
        std::memcpy(out, &word, kWord);
        out += kWord;
        at += kWord;
        continue;
      }
    }
    const std::size_t stop = std::min(text.size(), at + kWord);
    while (at < stop)
      out = PutCharacter<Escape>(out, text, at);
  }
  return out;
}

template <bool Escape> void AppendSafe(std::string &out, std::string_view text) {
  // Without escaping, the replacement is the most an octet becomes.
  constexpr std::size_t kMost = Escape ? kMostOctetsPerSafeOctet : kReplacementCharacter.size();
  const std::size_t from = out.size();
  out.resize(from + kMost * text.size());
  char *const end = PutSafe<Escape>(out.data() + from, text);
  out.resize(static_cast<std::size_t>(end - out.data()));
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

char *WriteXmlSafeText(char *out, std::string_view text) { return PutSafe<true>(out, text); }

void AppendXmlSafeText(std::string &out, std::string_view text, bool escape) {
  if (escape)
    AppendSafe<true>(out, text);
  else
    AppendSafe<false>(out, text);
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
