// The octet tables of MARC-8 string normalization. An octet first becomes an intermediate form
// (capitals, digits, blanks, punctuation, tokens for special letters and symbols, or octets passed
// through), by the table of the "V" set or of the "M" and "O" sets; each character of that form is
// then finished on its own. Both steps are composed here at build time into one 256-entry table
// per set, so that normalizing a text is one lookup per octet.
//
// The forms keep what stored headings depend on: in the "V" set superscript and subscript digits
// become digits, their signs and parentheses blanks; in every set diacritics vanish, the flat sign
// stays as the octet 0xA9, and apostrophe, square brackets, vertical bar, circumflex, low line,
// grave accent and tilde vanish (in UTF-8 text "^", "_", "`" and "~" become blanks instead).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vellum::normalize {

// Up to four octets; every form of these tables fits.
class OctetForm {
public:
  constexpr OctetForm() = default;
  constexpr OctetForm(std::string_view text) { // NOLINT: built from literals in the tables
    for (std::size_t i = 0; i < text.size() && i < octets_.size(); ++i) {
      octets_[i] = text[i];
    }
    length_ =
        static_cast<std::uint8_t>(text.size() < octets_.size() ? text.size() : octets_.size());
  }
  static constexpr OctetForm Octet(unsigned octet) {
    const char text[1] = {static_cast<char>(octet)};
    return OctetForm(std::string_view(text, 1));
  }

  constexpr std::string_view View() const { return std::string_view(octets_.data(), length_); }
  constexpr std::size_t Size() const { return length_; }

  constexpr void Append(std::string_view text) {
    for (char c : text) {
      if (length_ < octets_.size()) {
        octets_[length_++] = c;
      }
    }
  }

private:
  std::array<char, 4> octets_{};
  std::uint8_t length_ = 0;
};

namespace marc8 {

// The 26 tokens of the intermediate form, one octet each, numbered from 1: the octet of the
// MARC-8 character they stand for, except "{" (token 19), the token for a character that becomes
// a blank. 1-8 the special letters (capital and small letter share the capital's token), 9 the
// script small l, 10-12 alpha, beta, gamma, 13-18 six symbols, 20-23 the signs and parentheses of
// the "V" set's superscripts and subscripts, 24-26 pound sign, small eth and flat.
inline constexpr std::string_view kNacoOctetTokens =
    "\xA1\xA2\xA3\xA4\xA5\xA6\xAC\xAD\xC1\xAF\xBE\xBF\xC0\xC2\xC3\xC4\xC5\xC6{"
    "\xCA\xCB\xCC\xCD\xB9\xBA\xA9";
static_assert(kNacoOctetTokens.size() == 26);

constexpr unsigned NacoToken(std::size_t number) {
  return static_cast<unsigned char>(kNacoOctetTokens[number - 1]);
}

inline constexpr unsigned kTokenBlank = NacoToken(19);
inline constexpr unsigned kTokenScriptSmallL = NacoToken(9);
inline constexpr unsigned kTokenAlpha = NacoToken(10);
inline constexpr unsigned kTokenBeta = NacoToken(11);
inline constexpr unsigned kTokenGamma = NacoToken(12);
// Tokens 13 to 18, the symbols that the finishing step deletes: degree, sound recording
// copyright, copyright, sharp, inverted question mark, inverted exclamation mark.
inline constexpr std::array<unsigned, 6> kDeletedSymbolTokens = {
    NacoToken(13), NacoToken(14), NacoToken(15), NacoToken(16), NacoToken(17), NacoToken(18)};

constexpr bool InPunctuationList(unsigned octet) {
  return (octet >= 0x21 && octet <= 0x2F) || (octet >= 0x3A && octet <= 0x40) ||
         (octet >= 0x5B && octet <= 0x5D) || (octet >= 0x7B && octet <= 0x7D);
}

constexpr bool IsDigitOrCapital(unsigned octet) {
  return (octet >= '0' && octet <= '9') || (octet >= 'A' && octet <= 'Z');
}

// The special letters: capital and small letter share the capital's token.
constexpr bool IsSpecialLetter(unsigned octet, unsigned capital, unsigned small) {
  return octet == capital || octet == small;
}

} // namespace marc8

// The tables keep their lists of octets on few lines.
// clang-format off
// Intermediate form of one octet of the "V" set. Escape and delimiter never reach it.
constexpr OctetForm NormalizeMarc8OctetVariantSet(unsigned octet) {
  using namespace marc8;
  if (InPunctuationList(octet)) return OctetForm::Octet(octet);
  if (octet == 0x20) return OctetForm(" ");
  if (octet <= 0x1F) return OctetForm::Octet(octet);
  if (IsDigitOrCapital(octet)) return OctetForm::Octet(octet);
  if (octet >= 0x5E && octet <= 0x60) return OctetForm();
  if (octet >= 0x61 && octet <= 0x7A) return OctetForm::Octet(octet - 0x20);
  if (octet == 0x87) return OctetForm::Octet(kTokenBlank);
  if (octet == 0x90) return OctetForm::Octet(0xC0);
  if (octet >= 0x92 && octet <= 0x96) return OctetForm::Octet(octet - 0x92 + 0xC2);
  if (octet >= 0x7E && octet <= 0x9F) return OctetForm();
  if (octet == 0xA0) return OctetForm::Octet(kTokenScriptSmallL);
  for (unsigned capital = 0xA1; capital <= 0xA6; ++capital) {
    if (IsSpecialLetter(octet, capital, capital + 0x10)) return OctetForm::Octet(capital);
  }
  switch (octet) {
  case 0xA9: case 0xAA: case 0xAB: case 0xAE: case 0xB0: case 0xB9: case 0xBA:
    return OctetForm::Octet(octet);
  default: break;
  }
  if (IsSpecialLetter(octet, 0xAC, 0xBC)) return OctetForm::Octet(0xAC);
  if (IsSpecialLetter(octet, 0xAD, 0xBD)) return OctetForm::Octet(0xAD);
  if (octet == 0xAF || octet == 0xBE || octet == 0xBF) return OctetForm::Octet(octet);
  if (octet == 0xB8) return OctetForm("I");
  if (octet >= 0xC0 && octet <= 0xC9) return OctetForm::Octet(octet - 0x90);
  for (unsigned sign = 0xCA; sign <= 0xCD; ++sign) {
    if (octet == sign || octet == sign + 0x10) return OctetForm::Octet(sign);
  }
  if (octet >= 0xD0 && octet <= 0xD9) return OctetForm::Octet(octet - 0xA0);
  return OctetForm();
}

// Intermediate form of one octet of the "M" and "O" sets. Escape and delimiter never reach it.
constexpr OctetForm NormalizeMarc8OctetStandardSet(unsigned octet) {
  using namespace marc8;
  if (InPunctuationList(octet)) return OctetForm::Octet(octet);
  if (octet == 0x20) return OctetForm(" ");
  if (octet <= 0x1F) return OctetForm();
  if (IsDigitOrCapital(octet)) return OctetForm::Octet(octet);
  if (octet >= 0x5E && octet <= 0x60) return OctetForm();
  if (octet >= 0x61 && octet <= 0x7A) return OctetForm::Octet(octet - 0x20);
  if (octet >= 0x7E && octet <= 0xA0) return OctetForm();
  for (unsigned capital = 0xA1; capital <= 0xA3; ++capital) {
    if (IsSpecialLetter(octet, capital, capital + 0x10)) return OctetForm::Octet(capital);
  }
  if (IsSpecialLetter(octet, 0xA4, 0xB4)) return OctetForm("TH");
  if (IsSpecialLetter(octet, 0xA5, 0xB5)) return OctetForm("AE");
  if (IsSpecialLetter(octet, 0xA6, 0xB6)) return OctetForm("OE");
  switch (octet) {
  case 0xA9: case 0xAA: case 0xAE: case 0xB0: case 0xB9: case 0xBA: case 0xC0: case 0xC2: case 0xC3:
  case 0xC4: case 0xC5: case 0xC6: return OctetForm::Octet(octet);
  default: break;
  }
  if (IsSpecialLetter(octet, 0xAC, 0xBC)) return OctetForm::Octet(0xAC);
  if (IsSpecialLetter(octet, 0xAD, 0xBD)) return OctetForm::Octet(0xAD);
  if (octet == 0xB8) return OctetForm("I");
  return OctetForm();
}

// Final form of one character of the intermediate form.
constexpr OctetForm FinishNormalizedToken(unsigned token) {
  using namespace marc8;
  if (IsDigitOrCapital(token) || token == ' ') return OctetForm::Octet(token);
  switch (token) {
  case 0xA1: return OctetForm("L");
  case 0xA2: return OctetForm("O");
  case 0xA3: return OctetForm("D");
  case 0xA4: return OctetForm("TH");
  case 0xA5: return OctetForm("AE");
  case 0xA6: return OctetForm("OE");
  case 0xAC: return OctetForm("O");
  case 0xAD: return OctetForm("U");
  case kTokenScriptSmallL: return OctetForm("L");
  case 0xB9: case kTokenBlank: return OctetForm(" ");
  case 0xBA: return OctetForm("D");
  case kTokenAlpha: return OctetForm("A");
  case kTokenBeta: return OctetForm("B");
  case kTokenGamma: return OctetForm("G");
  case 0xA9: return OctetForm::Octet(0xA9);
  case 0xCA: case 0xCB: case 0xCC: case 0xCD: return OctetForm(" ");
  case 0x23: case 0x26: case 0x2B: return OctetForm::Octet(token);
  case 0x27: case 0x5B: case 0x5D: case 0x5E: case 0x5F: case 0x60: case 0x7C: case 0x7E:
    return OctetForm();
  default: break;
  }
  for (unsigned deleted : kDeletedSymbolTokens) {
    if (token == deleted) return OctetForm();
  }
  switch (token) {
  case 0xA7: case 0xA8: case 0xAE: case 0xB0: case 0xB7: case 0xBB: return OctetForm();
  default: break;
  }
  if (token >= 0xE0) return OctetForm();
  return OctetForm(" ");
}

// clang-format on

// The first pass of the "V" set: every octet but escape and delimiter goes through its table
// (0xA0, the script small l of this set, is the one the table already turns into that token).
constexpr OctetForm Marc8VariantSetFirstPass(unsigned octet) {
  return NormalizeMarc8OctetVariantSet(octet);
}

// The first pass of the "M" and "O" sets: the script small l of both (0xC1 in "M", 0xBE in "O")
// becomes its token whichever of the two sets the text is in.
constexpr OctetForm Marc8StandardSetFirstPass(unsigned octet) {
  if (octet == 0xBE || octet == 0xC1)
    return OctetForm::Octet(marc8::kTokenScriptSmallL);
  return NormalizeMarc8OctetStandardSet(octet);
}

using Marc8FormTable = std::array<OctetForm, 256>;

// Each octet's intermediate form, every character of it finished.
constexpr Marc8FormTable ComposeMarc8Forms(OctetForm (*intermediate)(unsigned)) {
  Marc8FormTable table{};
  for (unsigned octet = 0; octet < 256; ++octet) {
    const OctetForm middle = intermediate(octet);
    OctetForm finished;
    for (char c : middle.View()) {
      finished.Append(FinishNormalizedToken(static_cast<unsigned char>(c)).View());
    }
    table[octet] = finished;
  }
  return table;
}

inline constexpr Marc8FormTable kVariantSetForms = ComposeMarc8Forms(Marc8VariantSetFirstPass);
inline constexpr Marc8FormTable kStandardSetForms = ComposeMarc8Forms(Marc8StandardSetFirstPass);

} // namespace vellum::normalize
