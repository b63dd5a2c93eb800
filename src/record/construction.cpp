// Construction of the record object: the constants, settings and order rules, set in a fixed
// order. The object starts with an empty record; nothing is loaded and nothing is read from disk.
#include <initializer_list>
#include <utility>

#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

using NamedChar = std::string (*)();

// A named combining mark: its MARC-8 octet and its UTF-8 form.
struct MarkForms {
  NamedChar marc8;
  NamedChar utf8;
};

struct CombiningMark {
  MarkForms forms;
  const char *combiningClass;
};

// The 29 MARC-8 combining marks in ascending octet order (E0 to FB, then FE).
constexpr CombiningMark kCombiningMarks[] = {
    {{&Utf8CharClass::Marc8QuestionPseudo, &Utf8CharClass::Utf8QuestionPseudo}, "230"},
    {{&Utf8CharClass::Marc8Grave, &Utf8CharClass::Utf8Grave}, "230"},
    {{&Utf8CharClass::Marc8Acute, &Utf8CharClass::Utf8Acute}, "230"},
    {{&Utf8CharClass::Marc8Circumflex, &Utf8CharClass::Utf8Circumflex}, "230"},
    {{&Utf8CharClass::Marc8Tilde, &Utf8CharClass::Utf8Tilde}, "230"},
    {{&Utf8CharClass::Marc8Macron, &Utf8CharClass::Utf8Macron}, "230"},
    {{&Utf8CharClass::Marc8Breve, &Utf8CharClass::Utf8Breve}, "230"},
    {{&Utf8CharClass::Marc8DotAbove, &Utf8CharClass::Utf8DotAbove}, "230"},
    {{&Utf8CharClass::Marc8Umlaut, &Utf8CharClass::Utf8Umlaut}, "230"},
    {{&Utf8CharClass::Marc8Hacek, &Utf8CharClass::Utf8Hacek}, "230"},
    {{&Utf8CharClass::Marc8Angstrom, &Utf8CharClass::Utf8Angstrom}, "230"},
    {{&Utf8CharClass::Marc8LigatureLeft, &Utf8CharClass::Utf8LigatureLeft}, "230"},
    {{&Utf8CharClass::Marc8LigatureRight, &Utf8CharClass::Utf8LigatureRight}, "230"},
    {{&Utf8CharClass::Marc8CommaHighOffCenter, &Utf8CharClass::Utf8CommaHighOffCenter}, "232"},
    {{&Utf8CharClass::Marc8AcuteDouble, &Utf8CharClass::Utf8AcuteDouble}, "230"},
    {{&Utf8CharClass::Marc8Candrabindu, &Utf8CharClass::Utf8Candrabindu}, "230"},
    {{&Utf8CharClass::Marc8Cedilla, &Utf8CharClass::Utf8Cedilla}, "202"},
    {{&Utf8CharClass::Marc8HookRight, &Utf8CharClass::Utf8HookRight}, "202"},
    {{&Utf8CharClass::Marc8DotBelow, &Utf8CharClass::Utf8DotBelow}, "220"},
    {{&Utf8CharClass::Marc8DotBelowDouble, &Utf8CharClass::Utf8DotBelowDouble}, "220"},
    {{&Utf8CharClass::Marc8CircleBelow, &Utf8CharClass::Utf8CircleBelow}, "220"},
    {{&Utf8CharClass::Marc8UnderscoreDouble, &Utf8CharClass::Utf8UnderscoreDouble}, "220"},
    {{&Utf8CharClass::Marc8Underscore, &Utf8CharClass::Utf8Underscore}, "220"},
    {{&Utf8CharClass::Marc8HookLeft, &Utf8CharClass::Utf8HookLeft}, "220"},
    {{&Utf8CharClass::Marc8CedillaRight, &Utf8CharClass::Utf8CedillaRight}, "220"},
    {{&Utf8CharClass::Marc8Upadhmaniya, &Utf8CharClass::Utf8Upadhmaniya}, "220"},
    // The double tilde halves stand among the marks above the letter but take class 220.
    {{&Utf8CharClass::Marc8TildeDoubleLeft, &Utf8CharClass::Utf8TildeDoubleLeft}, "220"},
    {{&Utf8CharClass::Marc8TildeDoubleRight, &Utf8CharClass::Utf8TildeDoubleRight}, "220"},
    {{&Utf8CharClass::Marc8CommaHighCentered, &Utf8CharClass::Utf8CommaHighCentered}, "230"},
};

// The marks above and below the letter, in the order the translators look them up.
constexpr MarkForms kMarksAbove[] = {
    {&Utf8CharClass::Marc8Acute, &Utf8CharClass::Utf8Acute},
    {&Utf8CharClass::Marc8AcuteDouble, &Utf8CharClass::Utf8AcuteDouble},
    {&Utf8CharClass::Marc8Angstrom, &Utf8CharClass::Utf8Angstrom},
    {&Utf8CharClass::Marc8Breve, &Utf8CharClass::Utf8Breve},
    {&Utf8CharClass::Marc8Candrabindu, &Utf8CharClass::Utf8Candrabindu},
    {&Utf8CharClass::Marc8Circumflex, &Utf8CharClass::Utf8Circumflex},
    {&Utf8CharClass::Marc8CommaHighCentered, &Utf8CharClass::Utf8CommaHighCentered},
    {&Utf8CharClass::Marc8CommaHighOffCenter, &Utf8CharClass::Utf8CommaHighOffCenter},
    {&Utf8CharClass::Marc8DotAbove, &Utf8CharClass::Utf8DotAbove},
    {&Utf8CharClass::Marc8Grave, &Utf8CharClass::Utf8Grave},
    {&Utf8CharClass::Marc8Hacek, &Utf8CharClass::Utf8Hacek},
    {&Utf8CharClass::Marc8LigatureLeft, &Utf8CharClass::Utf8LigatureLeft},
    {&Utf8CharClass::Marc8LigatureRight, &Utf8CharClass::Utf8LigatureRight},
    {&Utf8CharClass::Marc8Macron, &Utf8CharClass::Utf8Macron},
    {&Utf8CharClass::Marc8QuestionPseudo, &Utf8CharClass::Utf8QuestionPseudo},
    {&Utf8CharClass::Marc8Tilde, &Utf8CharClass::Utf8Tilde},
    {&Utf8CharClass::Marc8TildeDoubleLeft, &Utf8CharClass::Utf8TildeDoubleLeft},
    {&Utf8CharClass::Marc8TildeDoubleRight, &Utf8CharClass::Utf8TildeDoubleRight},
    {&Utf8CharClass::Marc8Umlaut, &Utf8CharClass::Utf8Umlaut},
};

constexpr MarkForms kMarksBelow[] = {
    {&Utf8CharClass::Marc8Cedilla, &Utf8CharClass::Utf8Cedilla},
    {&Utf8CharClass::Marc8CedillaRight, &Utf8CharClass::Utf8CedillaRight},
    {&Utf8CharClass::Marc8CircleBelow, &Utf8CharClass::Utf8CircleBelow},
    {&Utf8CharClass::Marc8DotBelow, &Utf8CharClass::Utf8DotBelow},
    {&Utf8CharClass::Marc8DotBelowDouble, &Utf8CharClass::Utf8DotBelowDouble},
    {&Utf8CharClass::Marc8HookLeft, &Utf8CharClass::Utf8HookLeft},
    {&Utf8CharClass::Marc8HookRight, &Utf8CharClass::Utf8HookRight},
    {&Utf8CharClass::Marc8Underscore, &Utf8CharClass::Utf8Underscore},
    {&Utf8CharClass::Marc8UnderscoreDouble, &Utf8CharClass::Utf8UnderscoreDouble},
    {&Utf8CharClass::Marc8Upadhmaniya, &Utf8CharClass::Utf8Upadhmaniya},
};

// Greek combining marks that have no MARC-8 octet but that UTF-8 text may carry.
struct GreekMark {
  const char *ucsHex;
  const char *combiningClass;
};
constexpr GreekMark kGreekMarksAbove[] = {{"0342", "230"}, {"0343", "230"}, {"0344", "230"}};
constexpr GreekMark kGreekMarkBelow = {"0345", "220"};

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
  HighestYearText = "9999";
  HighestYearValue = 9999;
  LowestYearText = "0000";

  // A catch-all rule for each group until the built-in rules replace them at the end.
  for (const char *letter : {"A", "B", "H"}) {
    ClearFldOrder(letter);
    SetFldOrder(letter, "000", "999", 9);
  }

  CurrencySigns = "$\xB9";
  MathSigns = "+-=\xAB";
  AsciiLowerLetters = "abcdefghijklmnopqrstuvwxyz";
  AsciiUpperLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  Utf8RightHalfRing = "\xCA\xBE";
  Utf8ModifierApostrophe = "\xCA\xBC";

  NacoOctetTokens = "\xA1\xA2\xA3\xA4\xA5\xA6\xAC\xAD\xC1\xAF\xBE\xBF\xC0\xC2\xC3\xC4\xC5\xC6{"
                    "\xCA\xCB\xCC\xCD";
  QuoteChar = "\"";
  // Tokens 13 to 18 are the octets that normalize to a blank.
  for (std::size_t i = 0; i < NacoBlankOctetCodes.size(); ++i) {
    NacoBlankOctetCodes[i] =
        static_cast<Integer>(static_cast<unsigned char>(NacoOctetTokens[12 + i]));
  }

  AustralianSubdivisionPractice(false);
  Subfield6Marker = "\x1F"
                    "6";

  Marc8SpecialLowerLetters = "\xB1\xB2\xB3\xB4\xB5\xB6\xBC\xBD";
  Marc8SpecialUpperLetters = "\xA1\xA2\xA3\xA4\xA5\xA6\xAC\xAD";

  OclcScreenFontCodes = "\xC1\xC2\xC4\x91\x92\x93\x94\x95\x96\x97\x98\x99\x90\x9D\x9C\x9A\x9B"
                        "\x81\x82\x83\x84\x85\x86\x87\x88\x89\x80\x8C\x8D\x8A\x8B\xBE\xDF\xFC";
  OclcScreenFontMarc8Codes = "\xAF\xBE\xBF\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xD0\xDA\xDB\xDC"
                             "\xDD\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xC0\xCA\xCB\xCC\xCD\xA0" +
                             CharObj().MarcDelimiter() + CharObj().MarcFill();
  OclcScreenFontLabels = "\xAF[alpha] \xBE[beta] \xBF[gamma] \x92(p) \x93(c) \x94# \x95? \x96! "
                         "\x90\x80 ";
  OclcScreenFontDelimiter = "\xDF";

  NacoOctetTokens += "\xB9\xBA\xA9";

  LegacySpecialOctets = {"\xC1",
                         "\xBE",
                         "\xA0",
                         "\xC0",
                         "\x90",
                         "\xC0",
                         "\xC2",
                         "\x92",
                         "\xC2",
                         "\xC3",
                         "\x93",
                         "\xC3",
                         "\xC4",
                         "\x94",
                         "\xC4",
                         "\xC5",
                         "\x95",
                         "\xC5",
                         "\xC6",
                         "\x96",
                         "\xC6",
                         "[dagger]",
                         "\xBB",
                         "[dagger]",
                         "[logical 'or' symbol]",
                         "\x01",
                         "[logical 'or' symbol]",
                         "[logical 'not' symbol]",
                         "\x01",
                         "[logical 'not' symbol]"};

  CharacterSetIn("V");
  CharacterSetInSetting = "V";
  CharacterSetOut("V");
  RecordFormatCode = "B";
  LocalSubfield5Text = "\x1F"
                       "5---";
  NormalizationScheme("V");
  NonUnicodeCharacterSet = "V";

  LegacyGreekLetters = "\xAF\xBE\xBF";
  LegacySuperscripts = "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD";
  LegacySubscripts = "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD";

  BuildDefault008Patterns();
  NewLeaderTemplate = "00000n    2200000n  4500";

  BuildCombiningMarkLists();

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

void Utf8MarcRecordClass::BuildCombiningMarkLists() {
  Marc8CombiningAbove.clear();
  Utf8CombiningAbove.clear();
  for (const MarkForms &mark : kMarksAbove) {
    Marc8CombiningAbove += mark.marc8();
    Utf8CombiningAbove += mark.utf8();
  }
  for (const GreekMark &mark : kGreekMarksAbove) {
    Utf8CombiningAbove += Utf8CharClass::UcsHex2Utf8(mark.ucsHex);
  }

  Marc8CombiningBelow.clear();
  Utf8CombiningBelow.clear();
  for (const MarkForms &mark : kMarksBelow) {
    Marc8CombiningBelow += mark.marc8();
    Utf8CombiningBelow += mark.utf8();
  }
  Utf8CombiningBelow += Utf8CharClass::UcsHex2Utf8(kGreekMarkBelow.ucsHex);

  Marc8CombiningClasses.clear();
  Utf8CombiningClasses.clear();
  for (const CombiningMark &mark : kCombiningMarks) {
    Marc8CombiningClasses += mark.forms.marc8() + mark.combiningClass;
    Utf8CombiningClasses += mark.forms.utf8() + mark.combiningClass;
  }
  for (const GreekMark &mark : kGreekMarksAbove) {
    Utf8CombiningClasses += Utf8CharClass::UcsHex2Utf8(mark.ucsHex) + mark.combiningClass;
  }
  Utf8CombiningClasses +=
      Utf8CharClass::UcsHex2Utf8(kGreekMarkBelow.ucsHex) + kGreekMarkBelow.combiningClass;
}

} // namespace vellum
