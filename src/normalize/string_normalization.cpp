// NormString: the matching form of a text. It runs for every subfield of every record loaded, twice
// (once per scheme), so each text is read once, octet by octet, into one preallocated result:
// ASCII characters and MARC-8 octets by table lookup, other UTF-8 characters by their category
// rule. Runs of blanks are folded while the result is built, which gives the same text as folding
// afterwards because every form that holds a blank is exactly one blank.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "normalize/character_normalization.h"
#include "normalize/marc8_normalization_tables.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

constexpr char kEscape = '\x1B';
constexpr char kDelimiter = '\x1F';

// The result under construction: no two blanks in a row, and with trimming no blank in front.
class NormalFormBuilder {
public:
  NormalFormBuilder(std::size_t capacity, bool trim) : trim_(trim) { out_.reserve(capacity); }

  void Append(std::string_view piece) {
    for (char c : piece) {
      if (c == ' ' && (out_.empty() ? trim_ : out_.back() == ' ')) {
        continue;
      }
      out_.push_back(c);
    }
  }

  std::string Finish() {
    if (trim_ && !out_.empty() && out_.back() == ' ') {
      out_.pop_back();
    }
    return std::move(out_);
  }

private:
  std::string out_;
  bool trim_;
};

unsigned OctetAt(std::string_view text, std::size_t position) {
  return static_cast<unsigned char>(text[position]);
}

// The octet count that a UTF-8 lead octet announces; any other octet stands alone.
std::size_t AnnouncedOctetCount(unsigned lead) {
  if (lead >= 0xF0)
    return 4;
  if (lead >= 0xE0)
    return 3;
  if (lead >= 0xC0)
    return 2;
  return 1;
}

// After "escape g" (the Greek symbols set): a, b and c are alpha, beta and gamma and every other
// octet is dropped, up to a further escape sequence (skipped), a delimiter (left for the caller)
// or the end of the text. Returns the position to go on from.
std::size_t ReadGreekSymbols(std::string_view text, std::size_t position, NormalFormBuilder &out) {
  static constexpr auto kAlpha = normalize::FinishNormalizedToken(normalize::marc8::kTokenAlpha);
  static constexpr auto kBeta = normalize::FinishNormalizedToken(normalize::marc8::kTokenBeta);
  static constexpr auto kGamma = normalize::FinishNormalizedToken(normalize::marc8::kTokenGamma);
  while (position < text.size()) {
    const char c = text[position];
    if (c == kEscape) {
      return position + 2;
    }
    if (c == kDelimiter) {
      return position;
    }
    if (c == 'a') {
      out.Append(kAlpha.View());
    } else if (c == 'b') {
      out.Append(kBeta.View());
    } else if (c == 'c') {
      out.Append(kGamma.View());
    }
    ++position;
  }
  return position;
}

// MARC-8 text of one set. An escape sequence other than "escape g" is taken to be two octets
// long: the octets of a longer one are read as text, and stored forms depend on that.
std::string NormalizeMarc8Text(std::string_view text, const normalize::Marc8FormTable &forms,
                               bool trim) {
  NormalFormBuilder out(text.size(), trim);
  std::size_t position = 0;
  while (position < text.size()) {
    const char c = text[position];
    if (c == kEscape) {
      if (position + 1 < text.size() && text[position + 1] == 'g') {
        position = ReadGreekSymbols(text, position + 2, out);
      } else {
        position += 2;
      }
    } else if (c == kDelimiter) {
      // The delimiter and its subfield code make one blank.
      out.Append(" ");
      position += 2;
    } else {
      out.Append(forms[OctetAt(text, position)].View());
      ++position;
    }
  }
  return out.Finish();
}

struct Utf8Normalized {
  std::string form;
  std::size_t lastCharacterStart = 0;
  std::size_t lastCharacterLength = 0;
};

// UTF-8 text, character by character. A lead octet whose count runs past the end makes the
// octets that remain one character.
Utf8Normalized NormalizeUtf8Text(std::string_view text, bool keepDelimiter, bool trim) {
  const auto &asciiForms = normalize::AsciiNormalForms(keepDelimiter);
  NormalFormBuilder out(text.size(), trim);
  Utf8Normalized result;
  std::size_t position = 0;
  while (position < text.size()) {
    const unsigned lead = OctetAt(text, position);
    std::size_t length = 1;
    if (lead < 0x80) {
      out.Append(asciiForms[lead].Of(text.substr(position, 1)));
    } else {
      length = AnnouncedOctetCount(lead);
      if (length > text.size() - position) {
        length = text.size() - position;
      }
      std::uint32_t value = 0;
      for (std::size_t i = 0; i < length; ++i) {
        value = (value << 8) | OctetAt(text, position + i);
      }
      const std::string_view octets = text.substr(position, length);
      out.Append(normalize::CharacterNormalFormOfOctetValue(value, keepDelimiter).Of(octets));
    }
    result.lastCharacterStart = position;
    result.lastCharacterLength = length;
    position += length;
  }
  result.form = out.Finish();
  return result;
}

} // namespace

std::string Utf8MarcRecordClass::NormString(const std::string &sCharacterString, bool bTrim) {
  if (Utf8Mode) {
    Utf8CharClass &character = CharObj();
    const bool keepDelimiter = character.NormalizationScheme() == "P";
    Utf8Normalized result = NormalizeUtf8Text(sCharacterString, keepDelimiter, bTrim);
    if (!sCharacterString.empty()) {
      // The character object is left on the last character, as character-by-character
      // normalization would leave it.
      character.Utf8Char(
          sCharacterString.substr(result.lastCharacterStart, result.lastCharacterLength));
    }
    return std::move(result.form);
  }
  if (OutputCharacterSet == "V") {
    return NormalizeMarc8Text(sCharacterString, normalize::kVariantSetForms, bTrim);
  }
  if (OutputCharacterSet == "M" || OutputCharacterSet == "O") {
    return NormalizeMarc8Text(sCharacterString, normalize::kStandardSetForms, bTrim);
  }
  // No octet table for any other set ("L"): nothing is read.
  return {};
}

} // namespace vellum
