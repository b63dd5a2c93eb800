// Construction of the record object: its settings, default 008 patterns and order rules, set in a
// fixed order (its constant lists are built at compile time). The object starts with an empty
// record; nothing is loaded and nothing is read from disk.
#include <initializer_list>
#include <utility>

#include "record/octets.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

// A default 008: "000000" for the date, then blanks with the given texts at their positions.
std::string Default008Layout(std::size_t length,
                             std::initializer_list<std::pair<std::size_t, std::string>> texts) {
  std::string pattern(length, ' ');
  pattern.replace(0, 6, "000000");
  for (const auto &[position, text] : texts)
    pattern.replace(position, text.size(), text);
  return pattern;
}

} // namespace

Utf8MarcRecordClass::Utf8MarcRecordClass() {
  SortingIndicator653 = "9";

  // A catch-all rule for each group until the built-in rules replace them at the end.
  for (const char *letter : {"A", "B", "H"}) {
    ClearFldOrder(letter);
    SetFldOrder(letter, "000", "999", 9);
  }

  Utf8RightHalfRing = "\xCA\xBE";
  Utf8ModifierApostrophe = "\xCA\xBC";

  AustralianSubdivisionPractice(false);
  Subfield6Marker = octets::SubfieldMarker('6');

  CharacterSetIn("V");
  CharacterSetInSetting = "V";
  CharacterSetOut("V");
  RecordFormatCode = "B";
  LocalSubfield5Text = octets::SubfieldMarker('5') + "---";
  NormalizationScheme("V");
  NonUnicodeCharacterSet = "V";

  BuildDefault008Patterns();

  SetDefaultOrderRules();
}

Utf8MarcRecordClass::~Utf8MarcRecordClass() = default;

void Utf8MarcRecordClass::BuildDefault008Patterns() {
  const std::string fill = CharObj().MarcFill();
  Default008Patterns = {{
      {"A",
       Default008Layout(
           40,
           {{6, "n"}, {7, fill}, {9, "aaannaabn"}, {28, fill}, {29, "n"}, {31, "ana"}, {39, "d"}})},
      {"B", Default008Layout(40, {{6, "n"}, {29, "000"}, {33, "0"}, {39, "d"}})},
      {"D", Default008Layout(40, {{6, "n"}, {26, fill}, {30, "000"}, {34, "0"}, {39, "d"}})},
      {"F", Default008Layout(40, {{6, "n"}, {18, fill + fill + fill}, {33, fill}, {39, "d"}})},
      {"H", Default008Layout(32, {{6, "0u"}, {12, "8"}, {16, "1001uu"}, {25, "0000000"}})},
      {"M", Default008Layout(40, {{6, "n"}, {18, fill + fill + fill}, {39, "d"}})},
      {"P", Default008Layout(40, {{6, "n"}, {25, fill}, {31, "0"}, {39, "d"}})},
      {"Q", Default008Layout(15, {{6, "uuuuuuunk"}})},
      {"S", Default008Layout(40, {{6, "n"}, {19, fill}, {29, "0"}, {39, "d"}})},
      // Mixed materials have the bibliographic layout; like the other bibliographic defaults
      // they carry "n" at 06 and "d" at 39.
      {"U", Default008Layout(40, {{6, "n"}, {39, "d"}})},
      {"W", Default008Layout(14, {{6, "aaaaaaaa"}})},
  }};
}

std::string Utf8MarcRecordClass::Default008Pattern(const std::string &sFormatLetter) const {
  for (const auto &[letter, pattern] : Default008Patterns) {
    if (letter == sFormatLetter)
      return pattern;
  }
  return {};
}

} // namespace vellum
