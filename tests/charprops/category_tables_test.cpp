#include "charprops/category_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vellum::charprops {
namespace {

std::string CodeOf(char16_t cp) {
  return std::string(CategoryCodeOfOctetValue(OctetValueOfCodePoint(cp)));
}

// How many code points of U+0000-FFFF the table gives each code: a change anywhere in the table,
// however small, shows up here.
TEST(CharpropsCategory, CountsOverTheWholeBmp) {
  const std::map<std::string, int> expected = {
      {"Lu", 638},  {"Ll", 779},  {"Lt", 27}, {"Lm", 28},  {"Lo", 43322}, {"Mn", 821}, {"Mc", 147},
      {"Me", 10},   {"Nd", 189},  {"Nl", 14}, {"No", 63},  {"Pc", 4},     {"Pd", 11},  {"Ps", 21},
      {"Pe", 20},   {"Pi", 6},    {"Pf", 4},  {"Po", 177}, {"Sm", 273},   {"Sc", 24},  {"Sk", 49},
      {"So", 3044}, {"Zs", 5},    {"Zl", 1},  {"Zp", 1},   {"Cc", 65},    {"Cf", 24},  {"Cs", 2048},
      {"Co", 6400}, {"ZZ", 2172}, {"", 5149},
  };
  std::map<std::string, int> counted;
  for (std::uint32_t cp = 0; cp <= 0xFFFF; ++cp) {
    ++counted[CodeOf(static_cast<char16_t>(cp))];
  }
  EXPECT_EQ(counted, expected);
}

TEST(CharpropsCategory, CodePointAndOctetValueLookupsAgree) {
  for (std::uint32_t cp = 0; cp <= 0xFFFF; ++cp) {
    const auto codePoint = static_cast<char16_t>(cp);
    ASSERT_EQ(CategoryOfCodePoint(codePoint),
              CategoryOfOctetValue(OctetValueOfCodePoint(codePoint)))
        << std::hex << cp;
  }
}

struct CategoryCase {
  std::uint32_t octetValue;
  const char *code;
};

void ExpectCategories(std::initializer_list<CategoryCase> cases) {
  for (const CategoryCase &c : cases) {
    EXPECT_EQ(CategoryCodeOfOctetValue(c.octetValue), std::string_view(c.code))
        << std::hex << c.octetValue;
  }
}

TEST(CharpropsCategory, OrdinaryCharacters) {
  ExpectCategories({
      {0x00, "Cc"},     // the empty character
      {0x41, "Lu"},     // A
      {0x61, "Ll"},     // a
      {0x20, "Zs"},     // blank
      {0x24, "Sc"},     // $
      {0x37, "Nd"},     // 7
      {0xC3A9, "Ll"},   // U+00E9: a canonical decomposition does not count
      {0xC2AD, "Pd"},   // U+00AD soft hyphen, Pd in Unicode 3
      {0xE2808B, "Zs"}, // U+200B zero width space, Zs in Unicode 3
      {0xEFBBBF, "Cf"}, // U+FEFF
      {0xE280A8, "Zl"}, // U+2028
      {0xE280A9, "Zp"}, // U+2029
      {0xC2A9, "So"},   // U+00A9
      {0xCC81, "Mn"},   // U+0301
      {0xE1BE88, "Lt"}, // U+1F88
      {0xC785, "ZZ"},   // U+01C5 titlecase Dž: a compatibility decomposition
      {0xE4B880, "Lo"}, // U+4E00 CJK ideograph
      {0xE9BEA5, "Lo"}, // U+9FA5 last CJK ideograph of Unicode 3.0
      {0xE39080, "Lo"}, // U+3400 CJK extension A
      {0xEAB080, "Lo"}, // U+AC00 Hangul syllable
      {0xED9EA3, "Lo"}, // U+D7A3 last Hangul syllable
      {0xEFA480, "Lo"}, // U+F900 compatibility ideograph with a canonical decomposition
      {0xEDA080, "Cs"}, // U+D800 surrogate in three-octet form
      {0xEDBFBF, "Cs"}, // U+DFFF
      {0xEE8080, "Co"}, // U+E000 private use
      {0xEFA3BF, "Co"}, // U+F8FF
      {0xEFBFBB, "Cf"}, // U+FFFB, the last code point the table answers for
  });
}

TEST(CharpropsCategory, CompatibilityCharactersAreZZ) {
  ExpectCategories({
      {0xC2A0, "ZZ"},   // U+00A0 no-break space
      {0xC2AA, "ZZ"},   // U+00AA
      {0xC2B2, "ZZ"},   // U+00B2 superscript two
      {0xC4B2, "ZZ"},   // U+0132
      {0xE28082, "ZZ"}, // U+2002
      {0xE281B5, "ZZ"}, // U+2075
      {0xE285A0, "ZZ"}, // U+2160
      {0xE38080, "ZZ"}, // U+3000
      {0xEFAC81, "ZZ"}, // U+FB01
      {0xEFB3BF, "ZZ"}, // U+FCFF
      {0xEFBC90, "ZZ"}, // U+FF10 fullwidth digit zero
      {0xEFBC95, "ZZ"}, // U+FF15
      {0xEFBCA1, "ZZ"}, // U+FF21 fullwidth A
  });
}

TEST(CharpropsCategory, OutsideTheTableThereIsNoCategory) {
  ExpectCategories({
      {0x80, ""},       // lone continuation octet
      {0xC3, ""},       // lone lead octet at the end of the text
      {0xFF, ""},       // lone octet FF
      {0xC181, ""},     // overlong A
      {0xC27F, ""},     // highest value below the form of U+0080
      {0xC3C0, ""},     // lead followed by a lead
      {0xE280, ""},     // three-octet sequence cut short
      {0xE08080, ""},   // overlong U+0000
      {0xEFBFBC, ""},   // U+FFFC object replacement character
      {0xEFBFBD, ""},   // U+FFFD replacement character
      {0xEFBFBE, ""},   // U+FFFE
      {0xEFBFBF, ""},   // U+FFFF
      {0xF09D9080, ""}, // U+1D400, beyond U+FFFF
      {0xF0908080, ""}, // U+10000
      {0xFFFFFFFF, ""}, // highest octet value
      {0xC8A0, ""},     // U+0220, added in Unicode 3.1
      {0xED9EA4, ""},   // U+D7A4, unassigned after the Hangul syllables
      {0xEFB790, ""},   // U+FDD0 noncharacter
      {0xEFB7BC, ""},   // U+FDFC added in 3.2
      {0xE1BA9E, ""},   // U+1E9E added in 5.1
      {0xCFB4, ""},     // U+03F4 added in 3.1
      {0xCFB5, ""},     // U+03F5 added in 3.1
      {0xD480, ""},     // U+0500 added in 3.2
      {0xE19C80, ""},   // U+1700 Tagalog, added in 3.2
      {0xEFB880, ""},   // U+FE00 variation selector, added in 3.2
      {0xE28187, ""},   // U+2047 added in 3.2
      {0xE2BFA0, ""},   // U+2FE0 unassigned, no filled span
  });
}

// Unassigned code points that take the value of their neighbours, at both ends of the span and
// just outside it.
TEST(CharpropsCategory, FilledSpans) {
  ExpectCategories({
      {0xC8B3, "Ll"},   // U+0233, the character before the span
      {0xC8B4, "Ll"},   // U+0234
      {0xC98F, "Ll"},   // U+024F
      {0xC990, "Ll"},   // U+0250, the character after it
      {0xCE8B, "Lu"},   // U+038B
      {0xCEA2, "Lu"},   // U+03A2
      {0xE1BD9A, "Lu"}, // U+1F5A
      {0xE1BEB5, "Ll"}, // U+1FB5
      {0xCD8F, "Mn"},   // U+034F, added in 3.2 as Mn
      {0xCD9F, "Mn"},   // U+035F
      {0xCDA0, "Mn"},   // U+0360, assigned
      {0xDEB1, "Mn"},   // U+07B1, added in 3.2 as Lo
      {0xE0A480, "Mn"}, // U+0900
      {0xE0A481, "Mn"}, // U+0901, assigned
      {0xD7B5, "Po"},   // U+05F5
      {0xD88B, "Po"},   // U+060B
      {0xD88C, "Po"},   // U+060C, assigned
      {0xD89B, "Po"},   // U+061B, assigned
      {0xD89E, "Po"},   // U+061E
      {0xD89F, "Po"},   // U+061F, assigned
      {0xD8A0, ""},     // U+0620, unassigned and no filled span
      {0xE0AFA6, "Nd"}, // U+0BE6 Tamil digit zero, added in 4.1
      {0xE0AFA5, ""},   // U+0BE5
      {0xE0B7A0, "Mc"}, // U+0DE0
      {0xE0B7B1, "Mc"}, // U+0DF1
      {0xE0B7B2, "Mc"}, // U+0DF2, assigned
      {0xE18FB5, "Lo"}, // U+13F5
      {0xE19080, "Lo"}, // U+1400
      {0xE19081, "Lo"}, // U+1401, assigned
      {0xE4B6B6, "Lo"}, // U+4DB6
      {0xE4B7BF, "Lo"}, // U+4DFF
      {0xE9BEA6, "Lo"}, // U+9FA6
      {0xE9BFBF, "Lo"}, // U+9FFF
      {0xEFA8AE, "Lo"}, // U+FA2E
      {0xEFA9AA, "Lo"}, // U+FA6A
      {0xEFA9AB, ""},   // U+FA6B
      {0xEFACB7, "Lo"}, // U+FB37
      {0xE28DBC, "So"}, // U+237C, added in 3.2 as Sm
      {0xE28E9B, "So"}, // U+239B, added in 3.2 as Sm
      {0xE28FBF, "So"}, // U+23FF
      {0xE2A480, "So"}, // U+2900, added in 3.2 as Sm
      {0xE2ABBF, "So"}, // U+2AFF
      {0xE2B080, "So"}, // U+2C00, added in 4.1
      {0xE2B9BF, "So"}, // U+2E7F
      {0xE2BA9A, "So"}, // U+2E9A
      {0xEA92A2, "So"}, // U+A4A2
      {0xEA9385, "So"}, // U+A4C5
      {0xEA9386, "So"}, // U+A4C6, assigned
      {0xEA9387, ""},   // U+A4C7
  });
}

TEST(CharpropsCategory, CharactersWhoseUnicode30CategoryDiffersFromLaterOnes) {
  ExpectCategories({
      {0xDB9D, "Me"},   // U+06DD
      {0xE0AE83, "Mc"}, // U+0B83
      {0xE19BAE, "No"}, // U+16EE
      {0xE19BB0, "No"}, // U+16F0
      {0xE19F97, "Po"}, // U+17D7
      {0xE19F9C, "Po"}, // U+17DC
      {0xE1A08B, "Cf"}, // U+180B
      {0xE1A08D, "Cf"}, // U+180D
  });
}

TEST(CharpropsCategory, CodesOfEveryCategory) {
  EXPECT_EQ(CategoryCode(GeneralCategory::kNone), "");
  EXPECT_EQ(CategoryCode(GeneralCategory::kLu), "Lu");
  EXPECT_EQ(CategoryCode(GeneralCategory::kCo), "Co");
  EXPECT_EQ(CategoryCode(GeneralCategory::kZZ), "ZZ");
  for (std::size_t i = 1; i < kGeneralCategoryCount; ++i) {
    EXPECT_EQ(CategoryCode(static_cast<GeneralCategory>(i)).size(), 2u) << i;
  }
}

TEST(CharpropsDigits, DigitValues) {
  struct Case {
    std::uint32_t octetValue;
    int value;
  };
  const Case cases[] = {
      {0x30, 0},       // 0
      {0x37, 7},       // 7
      {0x39, 9},       // 9
      {0xD9A9, 9},     // U+0669 Arabic-Indic nine
      {0xDBB0, 0},     // U+06F0
      {0xE0A7A7, 1},   // U+09E7 Bengali one
      {0xE0B1AF, 9},   // U+0C6F Telugu nine
      {0xE18DA9, 1},   // U+1369 Ethiopic digit one
      {0xE18DB1, 9},   // U+1371 Ethiopic digit nine
      {0xE18DA8, 0},   // U+1368 is no digit
      {0xE0AFA6, 0},   // U+0BE6 Tamil zero
      {0xE0AFAF, 9},   // U+0BEF
      {0xE1A099, 9},   // U+1819 Mongolian nine
      {0xEFBC95, 0},   // U+FF15 fullwidth five, ZZ
      {0xE281B5, 0},   // U+2075 superscript five, ZZ
      {0xC2B2, 0},     // U+00B2, ZZ
      {0xE291A0, 0},   // U+2460 circled one, ZZ
      {0x41, 0},       // A
      {0x00, 0},       // the empty character
      {0xF09D9FB7, 0}, // U+1D7F7 mathematical digit, beyond U+FFFF
      {0x8F, 0},       // lone continuation octet
      {0xE0B1, 0},     // U+0C6x cut short
      {0xC0B7, 0},     // overlong 7
  };
  for (const Case &c : cases) {
    EXPECT_EQ(DecimalDigitOfOctetValue(c.octetValue), c.value) << std::hex << c.octetValue;
  }
}

// The digits run in blocks of consecutive Nd characters counting up from zero (Ethiopic from one,
// as it has no zero), and nothing else has a value.
TEST(CharpropsDigits, EveryNdCharacterHasItsPlaceInARunOfDigits) {
  int digits = 0;
  int previous = -1; // value of the code point before, -1 when it was no digit
  for (std::uint32_t cp = 0; cp <= 0xFFFF; ++cp) {
    const std::uint32_t value = OctetValueOfCodePoint(static_cast<char16_t>(cp));
    const int digit = DecimalDigitOfOctetValue(value);
    if (CategoryOfOctetValue(value) != GeneralCategory::kNd) {
      ASSERT_EQ(digit, 0) << std::hex << cp;
      previous = -1;
      continue;
    }
    ++digits;
    const int expected = previous >= 0 ? previous + 1 : (cp == 0x1369 ? 1 : 0);
    ASSERT_EQ(digit, expected) << std::hex << cp;
    ASSERT_LE(digit, 9) << std::hex << cp;
    previous = digit;
  }
  EXPECT_EQ(digits, 189);
}

} // namespace
} // namespace vellum::charprops
