// The label form of field text: combining marks, special letters and symbols, the spacing "_" "~"
// "^" and (in UTF-8) the bidirectional formatting characters spelled out as "<-label->", and the
// way back. The characters come from the one table of named characters, in the form the record
// holds its text in: UTF-8, or the MARC-8 of its output set ("V" and "O" give a few of them single
// octets of their own).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vellum::legacy {

// The form in which a text holds the labelled characters.
enum class LabelTextForm : std::uint8_t {
  kUtf8,
  kMarc8,  // MARC-8 as "M" (and any set other than "V" and "O") writes it
  kMarc8V, // the "V" variant
  kMarc8O, // the "O" variant
};

// The form of the text of a record held as UTF-8 or in the MARC-8 of an output set.
LabelTextForm LabelTextFormOf(bool utf8Mode, std::string_view outputCharacterSet);

// The rows of the label table, in the order in which they are tried.
inline constexpr std::size_t kDiacriticLabelCount = 69;

// Row `row` (0-based): its label, as it stands between "<-" and "->", and its character in a
// form; "" for a bidirectional character outside UTF-8.
std::string_view DiacriticLabel(std::size_t row);
std::string_view DiacriticLabelCharacter(std::size_t row, LabelTextForm form);

// Every labelled character of the text replaced by its label form. UTF-8 text is read character by
// character, a stray octet being a character of its own that stays. MARC-8 text follows its
// escape sequences: only octets read under ASCII (G0) and ANSEL (G1) are labelled; escapes and
// the octets of every other set stay, and a subfield delimiter brings back the default sets.
std::string DiacriticsIntoLabels(std::string_view text, LabelTextForm form);

// Every label form of the text replaced by its character. Read as a scan from the end would read
// it: a label form is the text from a "<-" to the first "->" after it, as the text stands once
// everything after the "<-" has been replaced.
std::string LabelsIntoDiacritics(std::string_view text, LabelTextForm form);

} // namespace vellum::legacy
