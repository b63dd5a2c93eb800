#include "normalize/character_normalization.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "record/utf8_char.h"
#include "record/utf8_marc_record.h"

namespace vellum {
namespace {

// Expected forms: "=" for the character itself, "U+XXXX" for the UTF-8 form of that character,
// anything else as it stands ("" deleted).
struct CharCase {
  const char *ucsHex;
  const char *expected;
};

std::string Utf8Of(const std::string &ucsHex) { return Utf8CharClass::UcsHex2Utf8(ucsHex); }

std::string Expected(const CharCase &c) {
  const std::string expected = c.expected;
  if (expected == "=") {
    return Utf8Of(c.ucsHex);
  }
  if (expected.starts_with("U+")) {
    return Utf8Of(expected.substr(2));
  }
  return expected;
}

std::string NormOf(const std::string &ucsHex, const std::string &scheme = "V") {
  Utf8CharClass character;
  character.NormalizationScheme(scheme);
  character.UcsHex(ucsHex);
  return character.Utf8CharNorm();
}

void ExpectForms(const std::vector<CharCase> &cases) {
  for (const CharCase &c : cases) {
    EXPECT_EQ(NormOf(c.ucsHex), Expected(c)) << "U+" << c.ucsHex;
  }
}

TEST(CharacterNormalizationTest, SmallLetters) {
  // clang-format off
  ExpectForms({
      {"0061", "A"}, {"007A", "Z"}, {"00DF", "SS"}, {"00E6", "AE"}, {"00F0", "D"}, {"00F8", "O"},
      {"00FE", "TH"}, {"0111", "D"}, {"0131", "I"}, {"0138", "K"}, {"0142", "L"}, {"0153", "OE"},
      {"01A1", "O"}, {"01B0", "U"},
      // Every other small letter with a canonical decomposition: the form of its base letter.
      {"00E9", "E"}, {"00FF", "Y"}, {"0101", "A"}, {"01E3", "AE"}, {"01D6", "U"}, {"1E01", "A"},
      {"1EC7", "E"}, {"1E9B", ""}, {"1F00", "U+0391"}, {"1F80", "U+0391"}, {"1FF7", "U+03A9"},
      // Without one: deleted.
      {"0127", ""}, {"014B", ""}, {"0180", ""}, {"0192", ""}, {"0259", ""},
      // Greek, Coptic, Cyrillic, Armenian: the capital of the base letter.
      {"03B1", "U+0391"}, {"03AC", "U+0391"}, {"0390", "U+0399"}, {"03C3", "U+03A3"},
      {"03C2", "U+03A3"}, {"03CA", "U+0399"}, {"03CB", "U+03A5"}, {"03DD", "U+03DC"},
      {"03E3", "U+03E2"}, {"0450", "U+0415"}, {"0452", "U+0402"}, {"0453", "U+0413"},
      {"0457", "U+0406"}, {"04D3", "U+0410"}, {"047D", "U+047C"}, {"04C8", "U+04C7"},
      {"0561", "U+0531"}, {"0451", "U+0415"},
      // No upper-case mapping in Unicode 3.0: kept.
      {"03D7", "="}, {"03F3", "="},
      // The three letters that do not follow the rule.
      {"03DB", "U+03A3"}, {"0439", "U+0419"}, {"04C2", "U+04C1"},
  });
  // clang-format on
}

TEST(CharacterNormalizationTest, CapitalLetters) {
  // clang-format off
  ExpectForms({
      // Latin-1: the form of the base letter; capital eth, which has no decomposition, is deleted.
      {"0041", "="}, {"005A", "="}, {"00C0", "A"}, {"00C5", "A"}, {"00C7", "C"}, {"00C9", "E"},
      {"00D0", ""}, {"00D6", "O"}, {"00D9", "U"}, {"00DD", "Y"}, {"00C6", "AE"}, {"00D8", "O"},
      {"00DE", "TH"},
      // Latin Extended-A and -B with a canonical decomposition: the form of the base letter.
      {"0100", "A"}, {"0130", "I"}, {"01D5", "U"}, {"0218", "S"}, {"01E2", "AE"}, {"01FC", "AE"},
      {"01FE", "O"}, {"01EE", ""}, {"022A", "O"}, {"022C", "O"}, {"022E", "O"}, {"0230", "O"},
      {"0232", "Y"},
      // Without one: the listed forms.
      {"0181", "B"}, {"0187", "C"}, {"0110", "D"}, {"018B", "D"}, {"018E", "E"}, {"0191", "F"},
      {"01E4", "G"}, {"0126", "H"}, {"0197", "I"}, {"0198", "K"}, {"0141", "L"}, {"019C", "M"},
      {"019D", "N"}, {"014A", "NG"}, {"019F", "O"}, {"0152", "OE"}, {"01A2", "OI"}, {"01A4", "P"},
      {"01AE", "T"}, {"01B2", "V"}, {"01B3", "Y"}, {"01A6", "YR"}, {"0224", "Z"}, {"018F", ""},
      {"01B7", ""}, {"0222", ""},
      // Greek to Armenian: the base letter, else the letter itself.
      {"0386", "U+0391"}, {"038F", "U+03A9"}, {"0400", "U+0415"}, {"0401", "U+0415"},
      {"0407", "U+0406"}, {"040C", "U+041A"}, {"04C1", "U+0416"}, {"04D2", "U+0410"},
      {"04DA", "U+04D8"}, {"0391", "="}, {"0402", "="}, {"0490", "="}, {"04C7", "="}, {"0531", "="},
      {"03AA", "="}, {"03AB", "="}, {"0403", "="}, {"0419", "="}, {"03D3", "U+03A5"},
      {"03D4", "U+03A5"}, {"047C", "U+0460"},
      // Georgian capitals are deleted; Latin and Greek Extended capitals and the letterlike
      // symbols with a canonical decomposition give the form of their base letter.
      {"10A0", ""}, {"10C5", ""}, {"1E00", "A"}, {"1EC6", "E"}, {"1EF8", "Y"},
      {"1F08", "U+0391"}, {"1FFB", "U+03A9"}, {"2126", "U+03A9"}, {"212A", "K"}, {"212B", "A"},
      // Titlecase letters are kept.
      {"1F88", "="},
  });
  // clang-format on
}

TEST(CharacterNormalizationTest, PunctuationSymbolsAndSpaces) {
  // clang-format off
  ExpectForms({
      {"0020", " "}, {"200B", " "}, {"1680", " "}, {"005F", " "}, {"002D", " "}, {"0028", " "},
      {"0029", " "}, {"007B", " "}, {"007D", " "}, {"3008", " "}, {"3009", " "}, {"005B", ""},
      {"005D", ""},  {"0027", ""},  {"00B7", ""},  {"007C", ""},  {"2228", ""},  {"0023", "="},
      {"0026", "="}, {"002B", "="}, {"266F", "="}, {"2013", "="}, {"2014", "="}, {"00AD", "="},
      {"2010", "="}, {"0021", " "}, {"0022", " "}, {"0025", " "}, {"002A", " "}, {"002C", " "},
      {"002E", " "}, {"002F", " "}, {"003A", " "}, {"003B", " "}, {"003F", " "}, {"0040", " "},
      {"005C", " "}, {"00A1", " "}, {"00BF", " "}, {"005E", " "}, {"0060", " "}, {"007E", " "},
      {"02B9", ""},  {"02BA", ""},  {"00B0", "0"}, {"00A9", " "}, {"00AE", " "}, {"2117", " "},
      {"00B1", " "}, {"00D7", " "}, {"003D", " "}, {"0024", " "}, {"20AC", " "}, {"00A3", " "},
      {"00AB", "="}, {"00BB", "="},
  });
  // clang-format on
}

TEST(CharacterNormalizationTest, CompatibilityCharacters) {
  // clang-format off
  ExpectForms({
      {"00B9", "1"}, {"00B2", "2"}, {"00B3", "3"}, {"2070", "0"}, {"2074", "4"}, {"2079", "9"},
      {"2080", "0"}, {"2085", "5"}, {"2089", "9"}, {"207A", " "}, {"207B", " "}, {"207D", " "},
      {"207E", " "}, {"208A", " "}, {"208B", " "}, {"208D", " "}, {"208E", " "}, {"2113", "L"},
      {"207C", ""},  {"208C", ""},  {"00A0", ""},  {"2002", ""},  {"3000", ""},  {"00AA", ""},
      {"00B5", ""},  {"017F", ""},  {"0132", ""},  {"FB01", ""},
  });
  // clang-format on
}

TEST(CharacterNormalizationTest, MarksControlsAndOthers) {
  // clang-format off
  ExpectForms({
      {"0301", ""},  {"FE20", ""},  {"FE23", ""},  {"02BC", ""},  {"02BE", ""},  {"0640", ""},
      {"3005", ""},  {"E000", ""},  {"200E", ""},  {"001E", ""},  {"001D", ""},  {"0098", ""},
      {"009C", ""},  {"05D0", "="}, {"4E00", "="}, {"0030", "="}, {"0660", "="}, {"3007", "="},
      {"0903", "="}, {"2028", "="}, {"2029", "="}, {"20DD", "="},
  });
  // clang-format on
}

TEST(CharacterNormalizationTest, OnlyTheDelimiterDependsOnTheScheme) {
  EXPECT_EQ(NormOf("001F", "V"), "");
  EXPECT_EQ(NormOf("001F", "P"), "\x1F");
  for (const char *hex : {"001E", "001D", "0098", "009C", "0061", "00E9"}) {
    EXPECT_EQ(NormOf(hex, "V"), NormOf(hex, "P")) << hex;
  }
}

TEST(CharacterNormalizationTest, CharactersWithoutACategoryAreDeleted) {
  Utf8CharClass character;
  character.Utf8Char("\xF0\x90\x80\x80"); // beyond U+FFFF
  EXPECT_EQ(character.Utf8CharNorm(), "");
  character.UcsHex("0378"); // unassigned in Unicode 3.0
  EXPECT_EQ(character.Utf8CharNorm(), "");
  character.Utf8Char("\x80"); // a stray continuation octet
  EXPECT_EQ(character.Utf8CharNorm(), "");
  EXPECT_EQ(Utf8CharClass().Utf8CharNorm(), ""); // no current character
}

TEST(CharacterNormalizationTest, DecomposedLetterKeepsItsBase) {
  Utf8CharClass character;
  character.UcsHex("0065");
  EXPECT_EQ(character.Utf8CharNorm(), "E");
  character.UcsHex("0301");
  EXPECT_EQ(character.Utf8CharNorm(), "");
  // The same letter precomposed: what its decomposition gives.
  character.UcsHex("00E9");
  EXPECT_EQ(character.Utf8CharNorm(), "E");
}

// The string path normalizes straight from the octets; it must agree with the character object
// for every character of U+0000-FFFF under both schemes.
TEST(CharacterNormalizationTest, StringPathAgreesWithCharacterObjectEverywhere) {
  for (const char *scheme : {"V", "P"}) {
    Utf8MarcRecordClass record;
    record.CharacterSetOut("U");
    record.NormalizationScheme(scheme);
    Utf8CharClass character;
    character.NormalizationScheme(scheme);
    int mismatches = 0;
    for (unsigned cp = 0; cp <= 0xFFFF && mismatches < 5; ++cp) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "%04X", cp);
      character.UcsHex(hex);
      const std::string expected = character.Utf8CharNorm();
      // Padding with "x" keeps a blank result from being trimmed away.
      const std::string got = record.NormString("x" + character.Utf8Char() + "x", false);
      if (got != "X" + expected + "X") {
        ++mismatches;
        ADD_FAILURE() << "U+" << hex << " scheme " << scheme;
      }
    }
  }
}

} // namespace
} // namespace vellum
