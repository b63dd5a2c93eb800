/*
 * Pins filing keys to literal strings, blank for blank, because the padding is what makes keys
 * sort properly as plain text. Most tests hand a table of scheme code, call number and key to a
 * helper that runs it through a record's NormalizeCallNumber under a given character set; tables
 * run under two sets show that the choice leaves those keys alone. The scanner tests go one level
 * down, to the functions that eat letters or digits from the front of a text and leave the rest
 * for the next step. The others check the mapping of scheme codes and how often the platform's
 * yield hook is called.
 */
#include "cataloging/call_number_forms.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/host_yield.h"
#include "record/utf8_marc_record.h"

namespace vellum {
namespace {

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

struct Case {
  const char *type;
  std::string in;
  std::string expected;
};

// One record serves all rows, so a key that depended on the call before it would show up as a
// failure. The trace names the row, as the loop goes on after a mismatch.
void ExpectKeys(const char *characterSetOut, const Case *begin, const Case *end) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut(characterSetOut);
  for (const Case *c = begin; c != end; ++c) {
    SCOPED_TRACE(std::string(c->type) + " [" + c->in + "] under " + characterSetOut);
    EXPECT_EQ(record.NormalizeCallNumber(c->in, c->type), c->expected);
  }
}

// Filling to three digits depends on what follows the first number: "5 B4" gains two zeros and
// "34.5" one, while "5.3 .B4", with its first blank after the decimals, and a lone "5" stay
// unfilled.
TEST(CallNumberFormTest, DeweyAndGenericForms) {
  const Case cases[] = {
      {"1", "332.1 B823", "332.1 B 823"},
      {"D", "813.54 S53 1990", "813.54 S 53 1990"},
      {"1", "ref 920 smi", "REF 920 SMI"},
      {"1", "5 B4", "005 B 4"},
      {"1", "34.5", "034.5"},
      {"1", "32.1 B", "32.1 B"}, // the first blank lies after the decimal part
      {"1", "5", "5"},
      {"1", "92", "92"}, // a lone short number is not filled: it files after 919.9
      {"1", "5.3 .B4", "5.3 B 4"},
      {"1", "813.54.", "813.54"},
      {"1", "[808.8]", "[ 808.8 ]"},
      {"1", "973/.04 B-2", "973 / .04 B - 2"},
      {"1", "*#5 B4", "005 B 4"}, // dropped characters before anything is written
      {"1", "", ""},
      {"d", "qa   76 ", "QA 76"}, // a small d is no Dewey code
      {"", "  qa   76  ", "QA 76"},
      {"X", "", ""},
  };
  ExpectKeys("V", std::begin(cases), std::end(cases));
  ExpectKeys("U", std::begin(cases), std::end(cases));
}

// In rows with class letters and a cutter, the cutter starts sixteen places after the letters and
// their blank. "QA76.73.B3" gives "  76" in four places, "73" without its point, then ten blanks;
// "KF4550.A2" fills the four places and needs twelve.
TEST(CallNumberFormTest, LcAndNlmForms) {
  const Case cases[] = {
      {"0", "QA76.73.B3 S65 1999", "QA   7673" + Blanks(10) + "B 3   S 65   1999"},
      {"L", "QA76", "QA   76"},
      {"0", "KF4550.A2 1987", "KF 4550" + Blanks(12) + "A 2   1987"},
      {"0", "E184.A1 A5 1990-1995", "E  184" + Blanks(12) + "A 1   A 5   1990 1995"},
      {"2", "W1 JO566K v.12-13", "W    1" + Blanks(12) + "JO 566 K   V .  12   13"},
      {"0", "Z699.5.A1 (1986)", "Z  6995" + Blanks(11) + "A 1   ( 1986 )"},
      // A number right after the class number goes to the end of the class field.
      {"0", "QA76.73 1999", "QA   7673     1999"},
      {"0", "QA76.73 1999-2000 B3", "QA   7673" + Blanks(10) + "1999   2000   B 3"},
      {"N", "W1", "W    1"},
      {"0", "123.4 B5", "1234" + Blanks(15) + "B 5"}, // a class field of 20 without letters
      {"0", "E184.E55A6", "E  184" + Blanks(12) + "E 55 A 6"},
      {"0", "LOT 10340", "LOT 10340"},
      {"0", "PS3545.I345 Z5 1993.", "PS 3545" + Blanks(12) + "I 345   Z 5   1993"},
      {"0", "HD9710.A2 F67, v. 2", "HD 9710" + Blanks(12) + "A 2   F 67 ,   V   2"},
      {"0", "E184.A1-", "E  184" + Blanks(12) + "A    1"},
      {"0", "", ""},
  };
  ExpectKeys("V", std::begin(cases), std::end(cases));
  ExpectKeys("U", std::begin(cases), std::end(cases));
}

// Call numbers that once gave no key at all: five or more digits after the first cutter dash are
// written without fill, and a number too long for the class field goes in front of the cutter.
TEST(CallNumberFormTest, LongNumbersStillGiveKeys) {
  // The 21 digits are more than a 64-bit integer holds, so these rows also require that digits are
  // carried as text.
  const Case cases[] = {
      {"0", "QA76.A1-12345", "QA   76" + Blanks(12) + "A    1 12345"},
      {"0", "FC19 C36 no.9-90164-9-90165", "FC   19" + Blanks(12) + "C 36   NO .   9 901649 90165"},
      {"0", "QA1 123456789012345678901 B2", "QA    1" + Blanks(12) + "123456789012345678901   B 2"},
      {"0", "QA1 123456789012345678901", "QA    1" + Blanks(12) + "123456789012345678901"},
  };
  ExpectKeys("V", std::begin(cases), std::end(cases));
}

TEST(CallNumberFormTest, SudocForm) {
  // This octet is lower than a blank, so a shorter stem files first: after "C    3   223  " a key
  // with no further part has the delimiter where "C 3.223/5" has another blank.
  const std::string delim = "\x1F";
  // Stem numbers are right-aligned, the first in five places and later ones in six. The delimiter
  // is written even without a colon, so an empty number still gets a key here, unlike in the other
  // schemes.
  const Case cases[] = {
      {"3", "A 1.1:996", "A    1     1  " + delim + " 996"},
      {"S", "Y 4.AP 6/1:AG 8/2009-2010", "Y    4  AP    6     1  " + delim + " AG 8 2009 2010"},
      {"3", "D 101.11:5-812-247-14", "D  101    11  " + delim + "    5   812   247   14"},
      {"3", "C 3.223/5:980 V.1", "C    3   223     5  " + delim + " 980 V .1"},
      {"3", "PREX 2.8", "PREX    2     8  " + delim + " "},
      {"3", "", "  " + delim + " "},
      {"3", "A 12345.1:1", "A 2345     1  " + delim + " 1"}, // only the last four digits
      {"3", "c 3.223/5:980 v.1", "C    3   223     5  " + delim + " 980 V .1"},
      {"3", "I 19.79:EROS-400", "I   19    79  " + delim + " EROS  400"},
      {"3", "A 1.1:12 34/B", "A    1     1  " + delim + " 1234B"},
  };
  ExpectKeys("V", std::begin(cases), std::end(cases));
  ExpectKeys("U", std::begin(cases), std::end(cases));
}

// In MARC-8 text each octet is one character: a combining mark is passed over and a special
// letter files as its base letter, so no octet swallows the digits after it. In UTF-8 text a
// lead octet without its continuation octets stands alone.
TEST(CallNumberFormTest, OctetsFromEightyUp) {
  // The literals are split because a hex escape takes every hex digit that follows: "\xA2" and
  // "53" written together would be read as one escape.
  const Case marc8[] = {
      {"1",
       "813.54 \xA2"
       "53",
       "813.54 O 53"}, // O-slash
      {"1",
       "813.54 S\xE2"
       "53",
       "813.54 S 53"}, // acute before the next letter
      {"0",
       "PQ6613.\xA2"
       "5 A2",
       "PQ 6613" + Blanks(12) + "O 5   A 2"},
      {"0",
       "PQ6613.S\xE2"
       "5",
       "PQ 6613" + Blanks(12) + "S 5"},
  };
  ExpectKeys("M", std::begin(marc8), std::end(marc8));
  ExpectKeys("V", std::begin(marc8), std::end(marc8));
  const Case utf8[] = {
      {"1",
       "813.54 \xC3\x98"
       "53",
       "813.54 O 53"},
      {"1",
       "813.54 \xC3"
       "53",
       "813.54 53"}, // a lone lead octet is dropped alone
      {"0",
       "PQ6613.\xC3\x98"
       "5 A2",
       "PQ 6613" + Blanks(12) + "O 5   A 2"},
      {"0",
       "PQ6613.S\xC3"
       "5",
       "PQ 6613" + Blanks(12) + "S 5"},
      {"0",
       "PQ6613.S"
       "e\xCC\x81"
       "5",
       "PQ 6613" + Blanks(12) + "SE 5"},
  };
  ExpectKeys("U", std::begin(utf8), std::end(utf8));
}

TEST(CallNumberFormTest, DeweyYieldsOncePerCharacter) {
  Utf8MarcRecordClass record;
  int yields = 0;
  // The hook refers to the local counter, so the previous one must be put back before the test
  // returns. The checks are EXPECT for that reason: a failing ASSERT would leave early and skip
  // the restore.
  const platform::YieldHook previous = platform::SetYieldHook([&yields] { ++yields; });
  EXPECT_EQ(record.NormalizeCallNumber("5 B4", "1"), "005 B 4");
  EXPECT_EQ(yields, 4);
  yields = 0;
  EXPECT_EQ(record.NormalizeCallNumber("QA76", "0"), "QA   76");
  EXPECT_EQ(yields, 0);
  platform::SetYieldHook(previous);
}

TEST(CallNumberFormTest, SchemeCodesAreExact) {
  using cataloging::CallNumberScheme;
  struct SchemeCase {
    const char *code;
    CallNumberScheme scheme;
  };
  // Codes match whole and by case. Whatever is not listed, such as "DD" or "4", falls to the
  // generic scheme instead of failing, and NLM codes share the LC scheme.
  const SchemeCase cases[] = {
      {"1", CallNumberScheme::kDewey},    {"D", CallNumberScheme::kDewey},
      {"0", CallNumberScheme::kLc},       {"L", CallNumberScheme::kLc},
      {"2", CallNumberScheme::kLc},       {"N", CallNumberScheme::kLc},
      {"3", CallNumberScheme::kSudoc},    {"S", CallNumberScheme::kSudoc},
      {"d", CallNumberScheme::kGeneric},  {"", CallNumberScheme::kGeneric},
      {"DD", CallNumberScheme::kGeneric}, {"4", CallNumberScheme::kGeneric},
  };
  for (const SchemeCase &c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(cataloging::CallNumberSchemeOf(c.code), c.scheme);
  }
}

const cataloging::CallNumberTextMode kUtf8Text{true, true, false};

TEST(CallNumberScannerTest, CutterLetters) {
  struct ScanCase {
    std::string text;
    std::string letters;
    std::string rest;
    bool flag;
  };
  // What follows a mark decides its effect: a point before a digit or the end leaves a blank,
  // before a letter nothing. A slash between letters becomes two blanks, and only a slash before a
  // digit sets the flag.
  const ScanCase cases[] = {
      {"ABC123", "ABC", "123", false}, {"AB.5X", "AB ", "5X", false},  {"AB.", "AB ", "", false},
      {"AB.X", "AB", "X", false},      {"AB CD1", "ABCD", "1", false}, {"AB 1", "AB", "1", false},
      {"AB/CD", "AB  CD", "", false},  {"AB/12", "AB", "12", true},    {"AB/-", "AB", "-", false},
      {"AB,C", "AB", "C", false},      {"\xC3\x98L", "OL", "", false}, {"", "", "", false},
  };
  for (const ScanCase &c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    // Stale values go in so that a scanner which adds to its outputs, or leaves the flag
    // untouched, fails.
    std::string letters = "old";
    bool flag = true;
    cataloging::ParseCallNumberCutterLetters(text, letters, flag, kUtf8Text);
    EXPECT_EQ(letters, c.letters);
    EXPECT_EQ(text, c.rest);
    EXPECT_EQ(flag, c.flag);
  }
}

TEST(CallNumberScannerTest, DigitGroups) {
  struct ScanCase {
    std::string text;
    bool wideFirst;
    bool flag;
    std::string groups;
    std::string rest;
  };
  // The first group is right-aligned in four places, or five with wideFirst; each later one takes
  // a blank and five places. So "12-345" gives "  12", a blank and "  345", and "-5" has an empty
  // first group, hence nine blanks. With the flag set, a group that ends the text gets a blank
  // after it.
  const ScanCase cases[] = {
      {"12-345", false, false, "  12   345", ""},
      {"12", false, true, "  12 ", ""},
      {"12", false, false, "  12", ""},
      {"7", true, false, "    7", ""},
      {"12 34", false, false, "1234", ""},
      {"12/", false, false, "  12 ", ""},
      {"12/ A", false, false, "  12 ", " A"},
      {"12/ 5", false, false, "  12     5", ""},
      {"12. A", false, false, "  12 ", " A"},
      {"12. 5", false, false, "  12     5", ""},
      {"12. ", false, false, "  12", ""},
      {"12.,", false, false, "  12" + Blanks(6), ","},
      {"12X", false, false, "  12", "X"},
      {"-5", false, false, Blanks(9) + "5", ""},
      {"", false, true, "", ""},
  };
  for (const ScanCase &c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    std::string groups = "old";
    std::string digits = "9";
    cataloging::ParseCallNumberDigits(text, groups, c.wideFirst, c.flag, digits, kUtf8Text);
    EXPECT_EQ(groups, c.groups);
    EXPECT_EQ(text, c.rest);
    EXPECT_EQ(digits, "");
  }
}

// The record's scanners read the record's text the same way.
TEST(CallNumberScannerTest, RecordMembersScanUtf8Text) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut("U");
  std::string text = "\xC3\x98L/12";
  std::string letters;
  bool flag = false;
  // Both calls share one text: this one takes the letters and the slash and leaves "12", which the
  // digit scanner then uses up.
  record.ParseCallNumberCutterLetters(text, letters, flag);
  EXPECT_EQ(letters, "OL");
  EXPECT_TRUE(flag);
  EXPECT_EQ(text, "12");
  std::string groups;
  std::string digits;
  record.ParseCallNumberDigits(text, groups, false, true, digits);
  EXPECT_EQ(groups, "  12 ");
  EXPECT_EQ(text, "");
}

} // namespace
} // namespace vellum
