#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "support/store_helpers.h"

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
      {"V", "Caf\xC3\xA9 cr\xC3\xA8me", "CAF CRME"},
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
  record.OutputCharacterSet = "V";
  record.Utf8Mode = true; // as while a whole record is translated into UTF-8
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
