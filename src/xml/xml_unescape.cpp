// Escaped XML text back into record text: entity and numeric character references, line ends and
// no-break spaces.
#include "xml/xml_unescape.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "record/octets.h"
#include "record/utf8_marc_record.h"

namespace vellum::xml {
namespace {

#include "xml/xml_entity_table.inc"

constexpr std::size_t kLongestKey = 8; // "thetasym"
constexpr std::uint32_t kLastCode = 0x10FFFF;

// Codes that may enter record text: never a delimiter, terminator or other C0 control but TAB,
// LF and CR, nor DEL, a surrogate or a value that is no character.
bool IsAcceptedCode(std::uint32_t code) {
  if (code == 0x09 || code == 0x0A || code == 0x0D)
    return true;
  if (code < 0x20 || code == 0x7F)
    return false;
  if (code >= 0xD800 && code <= 0xDFFF)
    return false;
  return code <= kLastCode;
}

int DigitValue(char c, bool hexadecimal) {
  if (hexadecimal)
    return octets::HexDigitValue(c);
  return octets::IsAsciiDigit(c) ? c - '0' : -1;
}

bool IsReferenceEnd(char c) { return c == ';' || c == ' ' || c == '\n'; }

// The text already read, held from its end: the octet after the current position is back().
// The places of its reference-ending characters are kept as a stack, the nearest on top, so
// that each reference finds its end without a search.
class ReadSuffix {
public:
  explicit ReadSuffix(std::size_t capacity) { reversed_.reserve(capacity); }

  bool Empty() const { return reversed_.empty(); }
  char Front() const { return reversed_.back(); }
  std::size_t Size() const { return reversed_.size(); }
  // The k-th octet (0-based) from the front.
  char At(std::size_t k) const { return reversed_[reversed_.size() - 1 - k]; }

  // The distance from the front to the nearest ";", blank or line feed, if there is one.
  std::optional<std::size_t> NearestEnd() const {
    if (ends_.empty())
      return std::nullopt;
    return reversed_.size() - 1 - ends_.back();
  }

  void Prepend(char c) {
    if (IsReferenceEnd(c))
      ends_.push_back(reversed_.size());
    reversed_.push_back(c);
  }
  void Prepend(std::string_view text) {
    for (auto it = text.rbegin(); it != text.rend(); ++it)
      Prepend(*it);
  }
  void DropFront(std::size_t count) {
    reversed_.resize(reversed_.size() - count);
    while (!ends_.empty() && ends_.back() >= reversed_.size())
      ends_.pop_back();
  }

  std::string Text() const { return std::string(reversed_.rbegin(), reversed_.rend()); }

private:
  std::string reversed_;
  std::vector<std::size_t> ends_;
};

struct NumericReplacement {
  std::string text;
  bool hexadecimal = false;
};

// The replacement of a name that is no key, read as a numeric reference; nothing when it is
// none or its code may not enter record text.
std::optional<NumericReplacement> NumericReference(const ReadSuffix &suffix,
                                                   std::size_t nameLength) {
  if (nameLength == 0)
    return std::nullopt;
  const char first = suffix.At(0);
  std::size_t digitsFrom = 0;
  bool hexadecimal = true;
  if (first == '#') {
    const bool marked = nameLength > 1 && (suffix.At(1) == 'x' || suffix.At(1) == 'X');
    hexadecimal = nameLength == 1 || marked;
    digitsFrom = hexadecimal ? 2 : 1;
  } else if (first == 'x' || first == 'X') {
    digitsFrom = 1;
  } else {
    return std::nullopt;
  }
  NumericReplacement out;
  out.hexadecimal = hexadecimal;
  if (digitsFrom >= nameLength)
    return out; // "#x", "#", "x" or "X" alone: removed
  std::uint32_t code = 0;
  const std::uint32_t base = hexadecimal ? 16 : 10;
  for (std::size_t k = digitsFrom; k < nameLength; ++k) {
    const int digit = DigitValue(suffix.At(k), hexadecimal);
    if (digit < 0)
      return std::nullopt;
    code = code * base + static_cast<std::uint32_t>(digit);
    if (code > kLastCode)
      return std::nullopt; // no character; the rest of the name cannot change that
  }
  if (!IsAcceptedCode(code))
    return std::nullopt;
  octets::AppendUtf8(out.text, static_cast<char32_t>(code));
  return out;
}

// Handles the "&" just before the suffix: replaces the reference at the suffix's front, or puts
// the "&" back when nothing is replaced.
void ReadReference(ReadSuffix &suffix, bool translateUnknown, UnescapedText &result) {
  const std::optional<std::size_t> end = suffix.NearestEnd();
  const std::size_t nameLength = end ? *end : suffix.Size();
  // The span taken out: the name, and the end character when it is ";".
  const std::size_t taken = end && suffix.At(*end) == ';' ? nameLength + 1 : nameLength;

  std::optional<std::string> replacement;
  if (nameLength <= kLongestKey) {
    std::string name;
    for (std::size_t k = 0; k < nameLength; ++k)
      name.push_back(suffix.At(k));
    replacement = XmlEntityReplacement(name);
  }
  if (!replacement && translateUnknown) {
    if (std::optional<NumericReplacement> numeric = NumericReference(suffix, nameLength)) {
      if (numeric->hexadecimal)
        result.lastHexadecimalCharacter = numeric->text;
      replacement = std::move(numeric->text);
    }
  }
  if (!replacement) {
    suffix.Prepend('&');
    return;
  }
  result.replacedAReference = true;
  suffix.DropFront(taken);
  suffix.Prepend(*replacement);
}

} // namespace

std::span<const EntityRow> XmlEntityTable() { return kEntityRows; }

std::optional<std::string> XmlEntityReplacement(std::string_view name) {
  const auto *row = std::lower_bound(
      std::begin(kEntityRows), std::end(kEntityRows), name,
      [](const EntityRow &entry, std::string_view key) { return entry.key < key; });
  if (row == std::end(kEntityRows) || row->key != name)
    return std::nullopt;
  std::string out;
  for (const char32_t part : row->parts) {
    if (part != 0)
      octets::AppendUtf8(out, part);
  }
  return out;
}

UnescapedText UnescapeXmlText(std::string_view text, bool translateUnknown) {
  UnescapedText result;
  ReadSuffix suffix(text.size());
  for (std::size_t at = text.size(); at-- > 0;) {
    const char c = text[at];
    if (c == '\r' || c == '\n')
      continue;
    if (c == '&') {
      ReadReference(suffix, translateUnknown, result);
    } else if (c == '\xC2' && !suffix.Empty() && suffix.Front() == '\xA0') {
      suffix.DropFront(1);
      suffix.Prepend(' ');
    } else {
      suffix.Prepend(c);
    }
  }
  result.text = suffix.Text();
  return result;
}

} // namespace vellum::xml

namespace vellum {

std::string Utf8MarcRecordClass::XmlUnconditionText(std::string sTextIn,
                                                    bool bTranslateUnknownAmpsersandNotations) {
  if (!Utf8Mode)
    return sTextIn;
  xml::UnescapedText result = xml::UnescapeXmlText(sTextIn, bTranslateUnknownAmpsersandNotations);
  if (result.replacedAReference) {
    Utf8CharClass &character = CharObj();
    if (result.lastHexadecimalCharacter)
      character.Utf8Char(*result.lastHexadecimalCharacter);
  }
  return std::move(result.text);
}

Long Utf8MarcRecordClass::LesserNonZero(Long lNumeral1, Long lNumeral2) {
  return xml::LesserNonZero(lNumeral1, lNumeral2);
}

} // namespace vellum
