#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "support/record_state.h"
#include "support/store_helpers.h"
#include "support/utf8_text.h"

namespace vellum {
namespace {

using test_support::HoldIn;
using test_support::kSf;

struct TextCase {
  const char *set;
  std::string text;
  std::string expected;
};

TEST(NormStringTest, OctetsOfEachMarc8Set) {
  // clang-format off
  const std::vector<TextCase> cases = {
      // Letters, digits, blanks and the punctuation that survives or goes, in every set.
      {"V", "ab 12 XY", "AB 12 XY"},
      {"M", "ab 12 XY", "AB 12 XY"},
      {"V", "a#b&c+d", "A#B&C+D"},
      {"M", "a#b&c+d", "A#B&C+D"},
      {"V", "it's [x] a|b ^_`~", "ITS X AB"},
      {"M", "it's [x] a|b ^_`~", "ITS X AB"},
      {"V", "a.b,c;d:e/f(g)h{i}j\\k!l?m@n\"o*p%q<r=s>t", "A B C D E F G H I J K L M N O P Q R S T"},
      {"M", "a-b", "A B"},
      // Special letters, capital and small alike.
      {"M", "\xA1\xB1\xA2\xB2\xA3\xB3", "LLOODD"},
      {"M", "\xA4 \xA5 \xB6 \xB8", "TH AE OE I"},
      {"V", "\xA4 \xB5 \xA6 \xB8", "TH AE OE I"},
      {"M", "\xAC\xBC\xAD\xBD", "OOUU"},
      {"M", "\xBA\xB9x", "D X"},
      // Diacritics vanish: e with a combining mark before it is E.
      {"M", "\xE8" "e", "E"},
      {"V", "\xE1" "a\xF0" "c", "AC"},
      // The "V" set's superscripts, subscripts and symbols.
      {"V", "\xC2\xD2", "22"},
      {"V", "x\xCAy", "X Y"},
      {"V", "x\xCB\xCC\xCD\xDA\xDB\xDC\xDDy", "X Y"},
      {"V", "\xC0\xC9\xD0\xD9", "0909"},
      {"V", "\xA0", "L"},
      {"V", "a\x93" "b\x90\x92\x94\x95\x96" "c", "ABC"},
      {"V", "a\x87" "b", "A B"},
      {"V", "\xAF\xBE\xBF", "ABG"},
      {"V", "a\x01" "b", "A B"},
      {"V", "a\xAB" "b", "A B"},
      {"V", "a\xAE\xB0\xA7\xA8\xB7\xBB" "b", "AB"},
      // The "M" and "O" sets: script small l in both codings; the symbols go; flat stays.
      {"M", "\xC1\xBE", "LL"},
      {"O", "\xC1\xBE", "LL"},
      {"M", "a\xC0\xC3" "b", "AB"},
      {"M", "\xA9", "\xA9"},
      {"O", "\xA9", "\xA9"},
      {"V", "\xA9", "\xA9"},
      {"M", "a\x01" "b", "AB"},
      {"M", "a\xAB" "b", "AB"},
      {"M", "a\xAA" "b", "A B"},
      // Escapes: the Greek symbols set, other sequences of two octets, and the octets of a longer
      // sequence read as text.
      {"M", "\x1Bgab\x1Bsx", "ABX"},
      {"M", "\x1Bgaxc", "AG"},
      {"M", "\x1Bgab" + kSf + "cde", "AB DE"},
      {"M", "\x1Bgab", "AB"},
      {"M", "\x1B" "b2\x1Bs", "2"},
      {"M", "\x1B(N", "N"},
      {"V", "ab\x1B(Bcd", "ABBCD"},
      {"V", "ab\x1Bpcd", "ABCD"},
      {"M", "ab\x1B", "AB"},
      // The delimiter and its code make one blank.
      {"V", "ab" + kSf + "cde", "AB DE"},
      {"M", "ab" + kSf + "cde", "AB DE"},
      {"M", "ab" + kSf, "AB"},
      // No table for Windows-1252.
      {"L", "abc", ""},
  };
  // clang-format on
  for (const TextCase &c : cases) {
    Utf8MarcRecordClass record;
    HoldIn(record, c.set);
    EXPECT_EQ(record.NormString(c.text), c.expected) << c.set << " \"" << c.text << '"';
  }
}

TEST(NormStringTest, Utf8Texts) {
  // clang-format off
  const std::vector<TextCase> cases = {
      {"V", "Caf\xC3\xA9 cr\xC3\xA8me", "CAFE CREME"},
      {"V", "Cafe\xCC\x81", "CAFE"},
      {"V", "\xCE\xB1\xCE\xB2\xCE\xB3", "\xCE\x91\xCE\x92\xCE\x93"},
      {"V", "a^b_c`d~e", "A B C D E"},
      {"V", "it's [x]", "ITS X"},
      {"V", "\xC2\xB2\xE2\x82\x8D", "2"},
      {"V", "x\xF0\x90\x80\x80y", "XY"},
      // A lead octet whose count runs past the end: the octets left are one character.
      {"V", "ab\xE2\x82", "AB"},
  };
  // clang-format on
  for (const TextCase &c : cases) {
    Utf8MarcRecordClass record;
    HoldIn(record, "U");
    EXPECT_EQ(record.NormString(c.text), c.expected) << '"' << c.text << '"';
  }
}

// A letter precomposed and the same letter decomposed (base and marks, written out here) give
// the same key under both schemes, the key decomposed text has always had; letters without a
// canonical decomposition keep their own forms.
TEST(NormStringTest, PrecomposedLettersGiveTheKeysOfTheirDecomposition) {
  struct LetterCase {
    char32_t precomposed;
    std::vector<char32_t> decomposed; // empty: the letter has no canonical decomposition
    std::string key;
  };
  // clang-format off
  const LetterCase cases[] = {
      // Latin-1, capital and small.
      {0x00C9, {0x45, 0x301}, "E"}, {0x00E9, {0x65, 0x301}, "E"}, {0x00DC, {0x55, 0x308}, "U"},
      {0x00FC, {0x75, 0x308}, "U"}, {0x00C5, {0x41, 0x30A}, "A"}, {0x00E7, {0x63, 0x327}, "C"},
      {0x00F1, {0x6E, 0x303}, "N"}, {0x00FF, {0x79, 0x308}, "Y"},
      // Latin Extended-A and -B; two marks; a base with a form of its own; a base deleted.
      {0x0100, {0x41, 0x304}, "A"}, {0x0101, {0x61, 0x304}, "A"}, {0x0161, {0x73, 0x30C}, "S"},
      {0x01D6, {0x75, 0x308, 0x304}, "U"}, {0x01FA, {0x41, 0x30A, 0x301}, "A"},
      {0x022A, {0x4F, 0x308, 0x304}, "O"}, {0x0232, {0x59, 0x304}, "Y"},
      {0x01E3, {0xE6, 0x304}, "AE"}, {0x01A1, {0x6F, 0x31B}, "O"}, {0x01EE, {0x1B7, 0x30C}, ""},
      // Latin Extended Additional, Vietnamese letters with two marks among them.
      {0x1EC7, {0x65, 0x323, 0x302}, "E"}, {0x1EC6, {0x45, 0x323, 0x302}, "E"},
      {0x1EDB, {0x6F, 0x31B, 0x301}, "O"}, {0x1E63, {0x73, 0x323}, "S"},
      {0x1EF9, {0x79, 0x303}, "Y"},
      // Greek, Greek Extended and Cyrillic; the letterlike symbols that are canonical singletons.
      {0x03AC, {0x3B1, 0x301}, "\xCE\x91"}, {0x1F00, {0x3B1, 0x313}, "\xCE\x91"},
      {0x1F85, {0x3B1, 0x314, 0x301, 0x345}, "\xCE\x91"}, {0x1F08, {0x391, 0x313}, "\xCE\x91"},
      {0x1FFB, {0x3A9, 0x301}, "\xCE\xA9"}, {0x0451, {0x435, 0x308}, "\xD0\x95"},
      {0x2126, {0x3A9}, "\xCE\xA9"}, {0x212A, {0x4B}, "K"}, {0x212B, {0x41, 0x30A}, "A"},
      // No canonical decomposition: as they always were.
      {0x00F8, {}, "O"}, {0x00D8, {}, "O"}, {0x0141, {}, "L"}, {0x0142, {}, "L"},
      {0x0111, {}, "D"}, {0x0110, {}, "D"}, {0x00D0, {}, ""}, {0x0127, {}, ""}, {0x014B, {}, ""},
  };
  // clang-format on
  for (const LetterCase &c : cases) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(c.precomposed));
    std::string decomposed;
    for (char32_t part : c.decomposed) {
      decomposed += test_support::Utf8Of(part);
    }
    const std::string expected = "AB" + c.key + "CD";
    for (const char *scheme : {"V", "P"}) {
      SCOPED_TRACE(scheme);
      Utf8MarcRecordClass record;
      HoldIn(record, "U");
      record.NormalizationScheme(scheme);
      EXPECT_EQ(record.NormString("ab" + test_support::Utf8Of(c.precomposed) + "cd"), expected);
      if (!c.decomposed.empty()) {
        EXPECT_EQ(record.NormString("ab" + decomposed + "cd"), expected);
      }
    }
  }
}

TEST(NormStringTest, Utf8DelimiterFollowsTheScheme) {
  Utf8MarcRecordClass record;
  HoldIn(record, "U");
  EXPECT_EQ(record.NormString("ab" + kSf + "cde"), "ABCDE");
  record.NormalizationScheme("P");
  EXPECT_EQ(record.NormString("ab" + kSf + "cde"), "AB" + kSf + "CDE");
}

TEST(NormStringTest, MarcEightIsTheSameUnderBothSchemes) {
  Utf8MarcRecordClass record;
  HoldIn(record, "V");
  const std::string text = "ab" + kSf + "cde \xA2x";
  const std::string underV = record.NormString(text);
  record.NormalizationScheme("P");
  EXPECT_EQ(record.NormString(text), underV);
}

TEST(NormStringTest, Utf8ModeDecidesWhateverTheOutputSet) {
  Utf8MarcRecordClass record;
  PartOf<CharacterSetState>(record).OutputCharacterSet = "V";
  PartOf<CharacterSetState>(record).Utf8Mode =
      true; // as while a whole record is translated into UTF-8
  EXPECT_EQ(record.NormString("\xC3\x9F"), "SS");
}

TEST(NormStringTest, BlanksFoldAndTrimOnRequest) {
  for (const char *set : {"V", "M", "U"}) {
    Utf8MarcRecordClass record;
    HoldIn(record, set);
    EXPECT_EQ(record.NormString("  ab  cd  ", false), " AB CD ") << set;
    EXPECT_EQ(record.NormString("  ab  cd  ", true), "AB CD") << set;
    EXPECT_EQ(record.NormString("  ab  cd  "), "AB CD") << set;
    EXPECT_EQ(record.NormString("", false), "") << set;
    EXPECT_EQ(record.NormString("", true), "") << set;
    // Punctuation that becomes blanks folds with the blanks around it.
    EXPECT_EQ(record.NormString("a . , b", false), "A B") << set;
    EXPECT_EQ(record.NormString(" . ", false), " ") << set;
  }
}

TEST(NormStringTest, LeavesTheCharacterObjectOnTheLastCharacter) {
  Utf8MarcRecordClass record;
  HoldIn(record, "U");
  record.NormString("a\xC3\xA9");
  EXPECT_EQ(record.CharObj().Utf8Char(), "\xC3\xA9");
  record.NormString("ab\xE2\x82");
  EXPECT_EQ(record.CharObj().Utf8Char(), "\x82"); // a cut-short sequence is two octets alone
}

// Texts of any length: no counter runs out however long the text.
TEST(NormStringTest, LongMarc8Text) {
  Utf8MarcRecordClass record;
  HoldIn(record, "M");
  std::string text;
  std::string expected;
  for (int i = 0; i < 8000; ++i) {
    text += std::string("ab\xE8") + "e ";
    expected += "ABE ";
  }
  ASSERT_EQ(text.size(), 40000u);
  expected.pop_back();
  // Compared as a whole so that a failure does not print forty thousand octets.
  EXPECT_TRUE(record.NormString(text) == expected);
  HoldIn(record, "V");
  EXPECT_TRUE(record.NormString(text + "\x1Bgabc") == expected + " ABG");
}

TEST(NormStringTest, LongUtf8Text) {
  Utf8MarcRecordClass record;
  HoldIn(record, "U");
  const std::string alpha = "\xCE\xB1";
  const std::string acute = "\xCC\x81";
  std::string text;
  for (int i = 0; i < 10000; ++i) {
    text += alpha + "e" + acute + " ";
  }
  const std::string form = record.NormString(text);
  EXPECT_EQ(form.size(), 10000u * 4 - 1);
  const std::string capitalAlpha = "\xCE\x91";
  EXPECT_EQ(form.substr(0, 8), capitalAlpha + "E " + capitalAlpha + "E ");
}

} // namespace
} // namespace vellum
