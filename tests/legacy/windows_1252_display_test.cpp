#include "legacy/windows_1252_display.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "record/utf8_marc_record.h"
#include "support/utf8_text.h"
#include "vellumcrafter/utf8_vellumcrafter.h"

namespace vellum {
namespace {

using legacy::Marc8ToWindows1252Display;
using legacy::Utf8ToWindows1252Display;
using test_support::Utf8Of;

const std::string kSf = "\x1F";
const std::string kAcute = Utf8Of(0x0301);
const std::string kUmlaut = Utf8Of(0x0308);

std::string Utf8Display(const std::string &text, std::int32_t flavour) {
  return Utf8ToWindows1252Display(text, flavour).text;
}

struct Case {
  std::int32_t flavour;
  std::string in;
  std::string expected;
};

// ---- MARC-8 -----------------------------------------------------------------------------------

TEST(Windows1252DisplayMarc8Test, ConvertsSpecialsAndJoinsMarksToTheirLetters) {
  const Case cases[] = {
      {1,
       "A\xE2"
       "eb",
       "A\xE9"
       "b"},
      {2,
       "A\xE2"
       "eb",
       "A\xE9"
       "b"},
      {9,
       "A\xE2"
       "eb",
       "A\xE9"
       "b"},
      {1,
       "x\xB9"
       "5",
       "x\xA3"
       "5"},
      {1,
       "\xE9Z\xE8Y\xF0"
       "c\xEA"
       "A",
       "\x8E\x9F\xE7\xC5"},
      // The non-sort marks have no form: dropped in flavour 1, a bullet in flavours 2 and 9.
      {1, "\x88The\x89 end", "The end"},
      {2, "\x88The\x89 end", "\x95The\x95 end"},
      // A mark before a letter it does not take, or at the end, has no form; the letter stays.
      {1,
       "\xEA"
       "e",
       "e"},
      {9,
       "\xEA"
       "e",
       "\x95"
       "e"},
      {2, "\xE2x\xE2", "\x95x\x95"},
      {1,
       "\xE5"
       "a",
       "a"}, // macron: no joined form
      // The underscore is "_" whatever follows, and the letter stays.
      {1,
       "\xF6"
       "a",
       "_a"},
      // Of two stacked marks the inner one joins the letter; the outer one then meets the joined
      // letter, which is none of its letters.
      {1,
       "\xE2\xE1"
       "a",
       "\xE0"},
      {2,
       "\xE2\xE1"
       "a",
       "\x95\xE0"},
      // What a named character has become counts as the letter after a mark.
      {1, "\xE2\xAC", "\xD3"},
      {1, "\xAF\xBF", " alpha gamma "},
      {1, "\xA8\xB3\xBA\xBE\xC3\xCE",
       "d\xF0\xDF"
       "3"},
      {9, "\xA8\xBB\x97", "\x95\x95\x95"},
      {1, "\xA6\xB6\xA7\xB7\x92\x93\x94\xA9", "\x8C\x9C\x92\x94(p)\xA9#flat"},
      {2, "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.flavour << " " << testing::PrintToString(c.in));
    EXPECT_EQ(Marc8ToWindows1252Display(c.in, c.flavour, true), c.expected);
  }
}

TEST(Windows1252DisplayMarc8Test, AsciiAndEscapesPassUnchanged) {
  std::string ascii;
  for (int octet = 0; octet < 0x80; ++octet) {
    if (octet != 0x1F) {
      ascii.push_back(static_cast<char>(octet));
    }
  }
  ascii += "\x1B(B\x1Bgabc\x1Bs";
  for (const std::int32_t flavour : {1, 2, 9}) {
    EXPECT_EQ(Marc8ToWindows1252Display(ascii, flavour, true), ascii);
    EXPECT_EQ(Marc8ToWindows1252Display(ascii, flavour, false), ascii);
  }
}

// BE and C0-CF are the variant's beta, superscripts and symbols under "V" and standard MARC-8's
// script l, degree sign, copyright and the rest under any other set; the rest of the table is
// the same for both.
TEST(Windows1252DisplayMarc8Test, VariantOctetsFollowTheSet) {
  struct SetCase {
    std::string in;
    std::string variant;
    std::string standard;
  };
  const SetCase cases[] = {
      {"\xBE", "\xDF", "l"},
      {"\xC0", "0", "\xB0"},
      {"\xC1", "1", "l"},
      {"\xC2", "2", "(p)"},
      {"\xC3", "3", "\xA9"},
      {"\xC4", "4", "#"},
      {"\xC5", "5", "\xBF"},
      {"\xC6", "6", "\xA1"},
      {"\xC7", "7", "\xDF"},
      {"\xC8", "8", "\x80"},
      {"\xC9\xCA\xCB\xCC\xCD", "9+-()", "9+-()"},
      {"\xCE\xCF", "\x95\x95", "\x95\x95"},
      {"\x90\x91\x95\x96\xA0\xD0\xDD", "\xB0l\xBF\xA1l0)", "\xB0l\xBF\xA1l0)"},
  };
  for (const SetCase &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.in));
    EXPECT_EQ(Marc8ToWindows1252Display(c.in, 2, true), c.variant);
    EXPECT_EQ(Marc8ToWindows1252Display(c.in, 2, false), c.standard);
  }
}

// The delimiter shows as a bar; a blank follows the subfield code and stands before the bar unless
// the bar starts the text or follows a blank.
TEST(Windows1252DisplayTest, DelimiterShowsAsBarWithBlanks) {
  struct DelimiterCase {
    std::string in;
    std::string expected;
  };
  const DelimiterCase cases[] = {
      {"x" + kSf + "ab", "x |a b"},
      {"x " + kSf + "ab", "x |a b"},
      {kSf + "ab", "|a b"},
      {kSf + "a b", "|a b"},
      {"x" + kSf + "a", "x |a "},
      {"x" + kSf, "x | "},
      {kSf, "| "},
      {kSf + kSf, "|  | "},
      {"a" + kSf + "bc" + kSf + "d", "a |b c |d "},
  };
  for (const DelimiterCase &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.in));
    for (const std::int32_t flavour : {1, 2, 9}) {
      EXPECT_EQ(Marc8ToWindows1252Display(c.in, flavour, true), c.expected);
      EXPECT_EQ(Utf8Display(c.in, flavour), c.expected);
    }
  }
  // The code is what the octet after the delimiter has become; in UTF-8 output a two-octet
  // letter is one code.
  EXPECT_EQ(Marc8ToWindows1252Display(kSf + "\xE2"
                                            "ab",
                                      1, true),
            "|\xE1 b");
  EXPECT_EQ(Utf8Display(kSf + Utf8Of(0xE6) + "b", 2), "|" + Utf8Of(0xE6) + " b");
  EXPECT_EQ(Utf8Display(kSf + Utf8Of(0xE6) + "b", 1), "|\xE6 b");
}

// ---- UTF-8 ------------------------------------------------------------------------------------

TEST(Windows1252DisplayUtf8Test, ConvertsByFlavour) {
  const Case cases[] = {
      {1, "u" + kUmlaut, "\xFC"},
      {2, "u" + kUmlaut, Utf8Of(0xFC)},
      {9, "u" + kUmlaut, "u\x95"},
      {1, "Y" + kUmlaut + "s" + Utf8Of(0x030C), "\x9F\x9A"},
      {2, "Y" + kUmlaut + "s" + Utf8Of(0x030C), "Ys"},
      {1, "C" + Utf8Of(0x0327) + "A" + Utf8Of(0x030A) + "n" + Utf8Of(0x0303), "\xC7\xC5\xF1"},
      // Flavours other than 1 and 9 take the UTF-8 table but keep an empty default replacement.
      {3, "u" + kUmlaut + "x" + kAcute, Utf8Of(0xFC) + "x"},
      // A mark with nothing, or no letter of its own, before it has no form; what is before stays.
      {1, kAcute + "x" + kAcute + "5" + kAcute + Utf8Of(0xC6) + kAcute, "x5\xC6"},
      {2, kAcute + "x" + kAcute, "\x95x\x95"},
      {1, "a" + Utf8Of(0x0304), "a"},
      // Stacked marks: the outer one follows the inner one, not a letter; the inner one joins.
      {1, "a" + kAcute + kUmlaut, "\xE1"},
      {2, "a" + kAcute + kUmlaut, Utf8Of(0xE1) + "\x95"},
      {1, Utf8Of(0xFE) + Utf8Of(0xDE), "\xFE\xDE"},
      {9, Utf8Of(0xFE) + Utf8Of(0xDE), "\xFE\xDE"},
      {2, Utf8Of(0xA3), Utf8Of(0xA3)},
      {1, Utf8Of(0x2070) + Utf8Of(0x03B2), "\xBA\xDF"},
      {2, Utf8Of(0x2070) + Utf8Of(0x03B2), "0beta"},
      {1, Utf8Of(0x03B1) + Utf8Of(0x03B3), "alphagamma"},
      {1, Utf8Of(0x0152) + Utf8Of(0x0153) + Utf8Of(0x02B9) + Utf8Of(0x02BA), "\x8C\x9C\x92\x94"},
      {2, Utf8Of(0x0152) + Utf8Of(0x0153) + Utf8Of(0x02B9) + Utf8Of(0x02BA), "OEoe'\""},
      {1, Utf8Of(0x2117) + Utf8Of(0x266D) + Utf8Of(0x2113) + Utf8Of(0x2089) + Utf8Of(0x207E),
       "(p)flatl9)"},
      // Small d with stroke shows as eth here, while the MARC-8 table shows it as "d".
      {1, Utf8Of(0x0111) + Utf8Of(0xF0), "\xF0\xF0"},
      {2, Utf8Of(0x0110), Utf8Of(0xD0)},
      // Letters with caron or diaeresis that Windows-1252 holds outside Latin-1.
      {1, Utf8Of(0x0160) + Utf8Of(0x0161) + Utf8Of(0x017D) + Utf8Of(0x017E) + Utf8Of(0x0178),
       "\x8A\x9A\x8E\x9E\x9F"},
      {9, Utf8Of(0x0160) + Utf8Of(0x0178), "\x8A\x9F"},
      {2, Utf8Of(0x0160) + Utf8Of(0x0161) + Utf8Of(0x017D) + Utf8Of(0x017E) + Utf8Of(0x0178),
       "SsZzY"},
      // The non-sort marks and characters without an entry.
      {1, Utf8Of(0x98) + "x" + Utf8Of(0x9C) + Utf8Of(0x0416) + Utf8Of(0x1F600), "x"},
      {9, Utf8Of(0x98) + "x" + Utf8Of(0x9C) + Utf8Of(0x0416) + Utf8Of(0x1F600),
       "\x95x\x95\x95\x95"},
      {2, "a", "a"},
      {1, "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.flavour << " " << testing::PrintToString(c.in));
    EXPECT_EQ(Utf8Display(c.in, c.flavour), c.expected);
  }
}

// Precomposed Latin-1 is its own octet in Windows-1252 and stays itself in UTF-8 output; the named
// characters among it (pound sign, thorn, AE, ...) have the same forms.
TEST(Windows1252DisplayUtf8Test, PrecomposedLatin1KeepsItsNumber) {
  for (char32_t number = 0xA0; number <= 0xFF; ++number) {
    SCOPED_TRACE(static_cast<unsigned>(number));
    const std::string character = Utf8Of(number);
    EXPECT_EQ(Utf8Display(character, 1), std::string(1, static_cast<char>(number)));
    EXPECT_EQ(Utf8Display(character, 9), std::string(1, static_cast<char>(number)));
    EXPECT_EQ(Utf8Display(character, 2), character);
  }
  for (char32_t number = 0x80; number < 0xA0; ++number) {
    EXPECT_EQ(Utf8Display(Utf8Of(number), 1), "");
    EXPECT_EQ(Utf8Display(Utf8Of(number), 2), "\x95");
  }
}

// Every octet that is no whole character is a character of its own with no form; nothing after
// it is taken in with it.
TEST(Windows1252DisplayUtf8Test, BrokenSequencesSwallowNothing) {
  const Case cases[] = {
      {2, "\xC3" + kSf + "ab", "\x95 |a b"},
      {1, "\xC3" + kSf + "ab", " |a b"},
      {2,
       "\x80"
       "a\xBF",
       "\x95"
       "a\x95"},
      {2, "\xE2\x82x", "\x95\x95x"},
      {2, "a\xCC", "a\x95"},
      {1, "u\xCC", "u"},
      {2, "\xF0\x9F\x98", "\x95\x95\x95"},
      {2, "\xC3\xC3\xA9", "\x95" + Utf8Of(0xE9)},
      {2, "\xC0\x80", "\x95\x95"}, // overlong: two octets that start no character
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.flavour << " " << testing::PrintToString(c.in));
    EXPECT_EQ(Utf8Display(c.in, c.flavour), c.expected);
  }
}

// ---- The record object -------------------------------------------------------------------------

TEST(Windows1252DisplayRecordTest, BranchFollowsTheHeldText) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.Marc2MsoftAscii("\xC0\xBE", 1), "0\xDF"); // a new record is held as "V"
  record.CharacterSetOut("M");
  EXPECT_EQ(record.Marc2MsoftAscii("\xC0\xE2"
                                   "e",
                                   1),
            "\xB0\xE9");
  record.CharacterSetOut("O");
  EXPECT_EQ(record.Marc2MsoftAscii("\xBE", 1), "l");
  record.CharacterSetOut("U");
  EXPECT_EQ(record.Marc2MsoftAscii("e" + kAcute, 1), "\xE9");
  EXPECT_EQ(record.Marc2MsoftAscii("\xC0", 2), "\x95");
}

// The character object is left on the character examined last: the text's first one, or the
// mark that joined it.
TEST(Windows1252DisplayRecordTest, LeavesTheCharacterObjectOnTheLastCharacterExamined) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut("U");
  record.Marc2MsoftAscii(Utf8Of(0xC6) + "bc", 1);
  EXPECT_EQ(record.CharObj().Utf8Char(), Utf8Of(0xC6));
  record.Marc2MsoftAscii("u" + kUmlaut + "x", 1);
  EXPECT_EQ(record.CharObj().Utf8Char(), kUmlaut);
  record.Marc2MsoftAscii("", 1);
  EXPECT_EQ(record.CharObj().Utf8Char(), kUmlaut);
}

TEST(Windows1252DisplayRecordTest, PublicMemberPassesFlavourTwoAndReadsAnyOtherAsOne) {
  Utf8Vellumcrafter marc;
  const std::string text = "\x88"
                           "a";
  EXPECT_EQ(marc.Marc2MsoftAscii(text, 2), "\x95"
                                           "a");
  for (const int flavour : {0, 1, 3, 9}) {
    SCOPED_TRACE(flavour);
    EXPECT_EQ(marc.Marc2MsoftAscii(text, flavour), "a");
  }
  EXPECT_EQ(marc.Marc2MsoftAscii(text), "a");
}

} // namespace
} // namespace vellum
