#include <gtest/gtest.h>

#include <string>

#include "record/utf8_char.h"

namespace vellum {
namespace {

using namespace std::string_literals;

struct CaseFormCase {
  std::string input; // what Utf8Char is set to
  std::string lower;
  std::string upper;
};

TEST(Utf8CharProperties, CaseForms) {
  const CaseFormCase cases[] = {
      {"A", "a", "A"},
      {"a", "a", "A"},
      {"Abc", "a", "A"}, // only the first character counts
      {"7", "7", "7"},
      {" ", " ", " "},
      {"$", "$", "$"},
      {"\xC3\x80", "\xC3\xA0", "\xC3\x80"},             // U+00C0
      {"\xC3\xA0", "\xC3\xA0", "\xC3\x80"},             // U+00E0
      {"\xC3\xBF", "\xC3\xBF", "\xC5\xB8"},             // U+00FF raises to U+0178
      {"\xC3\x9F", "\xC3\x9F", "\xC3\x9F"},             // U+00DF
      {"\xC3\x97", "\xC3\x97", "\xC3\x97"},             // U+00D7
      {"\xC3\xB7", "\xC3\xB7", "\xC3\xB7"},             // U+00F7
      {"\xC4\xB0", "i", "\xC4\xB0"},                    // U+0130: two octets lower to one
      {"\xC4\xB1", "\xC4\xB1", "I"},                    // U+0131
      {"\xC5\xBF", "\xC5\xBF", "S"},                    // U+017F
      {"\xE1\xBE\x80", "\xE1\xBE\x80", "\xE1\xBE\x88"}, // U+1F80
      {"\xE1\xBE\x88", "\xE1\xBE\x80", "\xE1\xBE\x88"}, // U+1F88
      {"\xE1\xBE\xBE", "\xE1\xBE\xBE", "\xCE\x99"},     // U+1FBE: three octets raise to two
      {"\xCF\x82", "\xCF\x82", "\xCE\xA3"},             // U+03C2
      {"\xCE\xA3", "\xCF\x83", "\xCE\xA3"},             // U+03A3
      {"\xCF\xB2", "\xCF\xB2", "\xCE\xA3"},             // U+03F2
      {"\xE2\x84\xAA", "k", "\xE2\x84\xAA"},            // U+212A Kelvin sign
      {"\xE2\x84\xA6", "\xCF\x89", "\xE2\x84\xA6"},     // U+2126 Ohm sign
      {"\xE2\x85\xA0", "\xE2\x85\xB0", "\xE2\x85\xA0"}, // U+2160
      {"\xE2\x92\xB6", "\xE2\x93\x90", "\xE2\x92\xB6"}, // U+24B6
      {"\xEF\xBC\xA1", "\xEF\xBD\x81", "\xEF\xBC\xA1"}, // U+FF21
      {"\xE1\x83\x90", "\xE1\x83\x90", "\xE1\x83\x90"}, // U+10D0
      {"\xE1\x8E\xA0", "\xE1\x8E\xA0", "\xE1\x8E\xA0"}, // U+13A0
      {"\xC6\x9E", "\xC6\x9E", "\xC6\x9E"},             // U+019E
      {"", "", ""},                                     // the empty character
      {"\xF0\x90\x90\x80", "\xF0\x90\x90\x80", "\xF0\x90\x90\x80"}, // beyond U+FFFF
      {"\x80", "\x80", "\x80"},                                     // lone continuation octet
      {"\xC3\xC0", "\xC3", "\xC3"},                                 // a lead alone is one octet
      {"\xC1\x81", "\xC1", "\xC1"},                                 // overlong A: its first octet
      {"\xC3", "\xC3", "\xC3"},    // lead octet at the end of the text
      {"\x00"s, "\x00"s, "\x00"s}, // U+0000
  };
  for (const CaseFormCase &c : cases) {
    Utf8CharClass ch;
    ch.Utf8Char(c.input);
    EXPECT_EQ(ch.Utf8CharLCase(), c.lower) << c.input;
    EXPECT_EQ(ch.Utf8CharUCase(), c.upper) << c.input;
  }
}

TEST(Utf8CharProperties, ReadingCaseFormsChangesNothing) {
  Utf8CharClass ch;
  ch.Utf8Char("a");
  EXPECT_EQ(ch.Utf8CharCategory(), "Ll");
  EXPECT_EQ(ch.Utf8CharUCase(), "A");
  EXPECT_EQ(ch.Utf8CharLCase(), "a");
  EXPECT_EQ(ch.Utf8Char(), "a");
  EXPECT_EQ(ch.Utf8CharAsc(), 0x61u);
  EXPECT_EQ(ch.UcsHex(), "0061");
  EXPECT_EQ(ch.Utf8CharCategory(), "Ll");
}

struct CategoryCase {
  std::string input;
  std::string category;
};

TEST(Utf8CharProperties, CategoryOfTheCurrentCharacter) {
  const CategoryCase cases[] = {
      {"", "Cc"}, // the empty character counts as U+0000
      {"A", "Lu"},
      {"a", "Ll"},
      {"\xC3\xA9", "Ll"},       // U+00E9
      {"\xC2\xAD", "Pd"},       // U+00AD
      {"\xE2\x80\x8B", "Zs"},   // U+200B
      {"\xEF\xBB\xBF", "Cf"},   // U+FEFF
      {"\xE2\x80\xA8", "Zl"},   // U+2028
      {"\xC2\xA0", "ZZ"},       // U+00A0
      {"\xC2\xB2", "ZZ"},       // U+00B2
      {"\xE3\x80\x80", "ZZ"},   // U+3000
      {"\xEF\xBC\xA1", "ZZ"},   // U+FF21
      {"\xC8\xB4", "Ll"},       // U+0234, filled
      {"\xE2\xA4\x80", "So"},   // U+2900, filled
      {"\xC8\xA0", ""},         // U+0220, later addition
      {"\xED\x9E\xA4", ""},     // U+D7A4, unassigned
      {"\xE0\xAF\xA6", "Nd"},   // U+0BE6
      {"\xDB\x9D", "Me"},       // U+06DD
      {"\xE1\xA0\x8B", "Cf"},   // U+180B
      {"\xEF\xBF\xBD", ""},     // U+FFFD
      {"\xE4\xB8\x80", "Lo"},   // U+4E00
      {"\xEA\xB0\x80", "Lo"},   // U+AC00
      {"\xEE\x80\x80", "Co"},   // U+E000
      {"\xED\xA0\x80", ""},     // U+D800 in text: its first octet alone, no character
      {"\xF0\x9D\x90\x80", ""}, // U+1D400
      {"\x80", ""},             // lone continuation octet
      {"\xC3", ""},             // lone lead octet at the end of the text
      {"\xE2\x80", ""},         // sequence cut short
      {"\xE0\x80\x80", ""},     // overlong U+0000
  };
  for (const CategoryCase &c : cases) {
    Utf8CharClass ch;
    ch.Utf8Char(c.input);
    EXPECT_EQ(ch.Utf8CharCategory(), c.category) << c.input;
  }
}

TEST(Utf8CharProperties, NewObjectIsTheEmptyCharacter) {
  Utf8CharClass ch;
  EXPECT_EQ(ch.Utf8CharCategory(), "Cc");
  EXPECT_EQ(ch.Utf8CharLCase(), "");
  EXPECT_EQ(ch.Utf8CharUCase(), "");
}

TEST(Utf8CharProperties, EverySetOfTheCharacterDropsTheCachedCategory) {
  Utf8CharClass ch;
  ch.Utf8Char("A");
  EXPECT_EQ(ch.Utf8CharCategory(), "Lu");
  EXPECT_EQ(ch.Utf8CharCategory(), "Lu");
  ch.Utf8Char("a");
  EXPECT_EQ(ch.Utf8CharCategory(), "Ll");
  ch.UcsHex("0031");
  EXPECT_EQ(ch.Utf8CharCategory(), "Nd");
  ch.UcsChar("\x00\xA0"s);
  EXPECT_EQ(ch.Utf8CharCategory(), "ZZ");
  ch.Utf8Char("");
  EXPECT_EQ(ch.Utf8CharCategory(), "Cc");
}

struct DigitCase {
  std::string input;
  Integer value;
};

TEST(Utf8CharProperties, DigitValues) {
  const DigitCase cases[] = {
      {"7", 7},
      {"0", 0},
      {"\xD9\xA9", 9},     // U+0669
      {"\xE0\xA7\xA7", 1}, // U+09E7
      {"\xE0\xB1\xAF", 9}, // U+0C6F
      {"\xE1\x8D\xA9", 1}, // U+1369 Ethiopic one
      {"\xE0\xAF\xA6", 0}, // U+0BE6
      {"\xEF\xBC\x95", 0}, // U+FF15
      {"\xE2\x81\xB5", 0}, // U+2075
      {"A", 0},
      {"", 0},
      {"\xF0\x9D\x9F\xB7", 0}, // U+1D7F7
      {"\x80", 0},
      {"75", 7}, // only the first character counts
  };
  for (const DigitCase &c : cases) {
    Utf8CharClass ch;
    std::string sChar = c.input;
    EXPECT_EQ(ch.Utf8CharVal(sChar), c.value) << c.input;
    EXPECT_EQ(sChar, c.input);
  }
}

TEST(Utf8CharProperties, DigitValueMakesItsArgumentCurrentAndKeepsIt) {
  Utf8CharClass ch;
  ch.Utf8Char("A");
  std::string five = "5";
  EXPECT_EQ(ch.Utf8CharVal(five), 5);
  EXPECT_EQ(ch.Utf8Char(), "5");
  EXPECT_EQ(ch.Utf8CharCategory(), "Nd");

  std::string longer = "\xD9\xA3xyz"; // U+0663 and more
  EXPECT_EQ(ch.Utf8CharVal(longer), 3);
  EXPECT_EQ(ch.Utf8Char(), "\xD9\xA3");
  EXPECT_EQ(ch.Utf8CharVal(longer), 3); // set again, same answer

  std::string empty;
  EXPECT_EQ(ch.Utf8CharVal(empty), 0);
  EXPECT_EQ(ch.Utf8Char(), "");
  EXPECT_EQ(ch.Utf8CharCategory(), "Cc");
}

TEST(Utf8CharProperties, DigitValueOfTheCurrentCharacterLeavesItAlone) {
  Utf8CharClass ch;
  ch.Utf8Char("\xE0\xA5\xAF"); // U+096F Devanagari nine
  std::string same = ch.Utf8Char();
  EXPECT_EQ(ch.Utf8CharVal(same), 9);
  EXPECT_EQ(ch.Utf8Char(), "\xE0\xA5\xAF");
  EXPECT_EQ(ch.Utf8CharAsc(), 0xE0A5AFu);
  EXPECT_EQ(ch.Utf8CharLCase(), "\xE0\xA5\xAF");
}

} // namespace
} // namespace vellum
