// SACO proposal text, and the labelling that it shares with plain text: field text in which every
// special character and mark of MARC-8 is written out as a short label that a plain-text form can
// take. Both forms read their input the same way: UTF-8 text is first brought into the single
// octets of the "V" variant (marks moved in front of their base, characters outside the Latin
// sets dropped), MARC-8 text is read through its escape sequences. They differ in their label
// tables, and the SACO form marks its subfields "$" plus code.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace vellum::display {

// How the text handed in is held.
struct TextHolding {
  bool utf8 = false;     // UTF-8 text; else MARC-8
  bool variantV = false; // MARC-8 text of the "V" variant: its Latin octets BE and C0-CF are read
                         // as the variant's beta and superscripts
};

// What each octet of MARC-8 text (after the UTF-8 step) becomes. An empty label removes the
// octet. `afterDigit` holds the labels that replace either reading's label when the octet before
// is an ASCII digit (empty: no replacement).
struct LabelTables {
  std::array<std::string_view, 256> standard;
  std::array<std::string_view, 256> variantV;
  std::array<std::string_view, 256> afterDigit;
};

// The octets 00-7F, each standing for itself in the tables.
inline constexpr std::array<char, 128> kAsciiOctets = [] {
  std::array<char, 128> octets{};
  for (std::size_t i = 0; i < octets.size(); ++i) {
    octets[i] = static_cast<char>(i);
  }
  return octets;
}();

// One octet whose label a form sets apart from the rest of its table.
struct OctetLabel {
  unsigned char octet;
  std::string_view label;
};

// The tables of one form: octets 00-7F stand for themselves but those of `low`; `high` gives
// the labels of 80-FF as standard MARC-8 reads them; the "V" reading differs only in the octets
// of `variantV`.
constexpr LabelTables MakeLabelTables(std::span<const OctetLabel> low,
                                      const std::array<std::string_view, 128> &high,
                                      std::span<const OctetLabel> variantV,
                                      std::span<const OctetLabel> afterDigit) {
  LabelTables tables{};
  for (std::size_t octet = 0; octet < kAsciiOctets.size(); ++octet) {
    tables.standard[octet] = std::string_view(&kAsciiOctets[octet], 1);
  }
  for (const OctetLabel &entry : low) {
    tables.standard[entry.octet] = entry.label;
  }
  for (std::size_t i = 0; i < high.size(); ++i) {
    tables.standard[0x80 + i] = high[i];
  }
  tables.variantV = tables.standard;
  for (const OctetLabel &entry : variantV) {
    tables.variantV[entry.octet] = entry.label;
  }
  for (const OctetLabel &entry : afterDigit) {
    tables.afterDigit[entry.octet] = entry.label;
  }
  return tables;
}

// The text with every octet replaced by its label, blanks trimmed at both ends and every run of
// blanks written as one, and a leading "$a" dropped. UTF-8 text is read as "V" octets, MARC-8
// text as `holding` says; an escape sequence designates sets and writes nothing, a delimiter
// returns both sets to ASCII and ANSEL.
std::string LabelledText(std::string_view text, TextHolding holding, const LabelTables &labels);

// The UTF-8 step alone: each character as its octets of the "V" variant (a character that has
// none as those of its substitute), characters outside the Latin, Greek-symbol, subscript and
// superscript sets dropped, combining marks in front of their base in MARC-8 order, marks with
// no base dropped. A malformed octet is a character of its own and gives nothing.
std::string Utf8AsVariantVOctets(std::string_view text);

// The proposal text of field text with delimiters: subfields as "$" and code with a blank on
// either side, the labels of the SACO form, ASCII parentheses as "{(}" and "{)}".
std::string SacoProposalText(std::string_view field, TextHolding holding);

} // namespace vellum::display
