#include "translate/substitutes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "record/utf8_char.h"
#include "record/utf8_marc_record.h"
#include "support/utf8_text.h"

namespace vellum {
namespace {

using test_support::Utf8Of;

std::string U(char32_t codePoint) { return Utf8Of(codePoint); }

std::string CodeName(char32_t codePoint) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
  return name;
}

// The characters of a UTF-8 text, split by lead octets.
std::vector<std::string> CharactersOf(const std::string &text) {
  std::vector<std::string> characters;
  for (char octet : text) {
    if (characters.empty() || (static_cast<unsigned char>(octet) & 0xC0) != 0x80) {
      characters.emplace_back();
    }
    characters.back().push_back(octet);
  }
  return characters;
}

const std::string kGrave = U(0x0300), kAcute = U(0x0301), kCircumflex = U(0x0302);
const std::string kTilde = U(0x0303), kMacron = U(0x0304), kBreve = U(0x0306);
const std::string kDotAbove = U(0x0307), kUmlaut = U(0x0308), kRing = U(0x030A);
const std::string kDoubleAcute = U(0x030B), kCaron = U(0x030C), kCedilla = U(0x0327);
const std::string kOgonek = U(0x0328), kMiddleDot = U(0x00B7);

// A character and its replacement; "" when its row leaves it unchanged.
struct RowCase {
  char32_t code;
  std::string replacement;
};

// One or two rows of every kind of every block, and the first and last row of each range.
const RowCase kRowCases[] = {
    // Block U+0080-00FF.
    {0x0080, ""},
    {0x0095, ""},
    {0x0096, "-"},
    {0x0097, "--"},
    {0x0098, ""},
    {0x0099, "[TM]"},
    {0x009A, ""},
    {0x009B, ""},
    {0x009C, ""},
    {0x009D, ""},
    {0x00A0, ""},
    {0x00A1, ""},
    {0x00A5, ""},
    {0x00A6, ""},
    {0x00A7, ""},
    {0x00A8, ""},
    {0x00A9, ""},
    {0x00AC, ""},
    {0x00AD, ""},
    {0x00AE, ""},
    {0x00AF, ""},
    {0x00B0, ""},
    {0x00B3, ""},
    {0x00B4, ""},
    {0x00B5, ""},
    {0x00B7, ""},
    {0x00B8, ""},
    {0x00B9, ""},
    {0x00BF, ""},
    {0x00C0, "A" + kGrave},
    {0x00C5, "A" + kRing},
    {0x00C6, ""},
    {0x00C7, "C" + kCedilla},
    {0x00CF, "I" + kUmlaut},
    {0x00D0, ""},
    {0x00D1, "N" + kTilde},
    {0x00D6, "O" + kUmlaut},
    {0x00D7, ""},
    {0x00D8, ""},
    {0x00D9, "U" + kGrave},
    {0x00DD, "Y" + kAcute},
    {0x00DE, ""},
    {0x00DF, ""},
    {0x00E0, "a" + kGrave},
    {0x00E5, "a" + kRing},
    {0x00E6, ""},
    {0x00E7, "c" + kCedilla},
    {0x00E9, "e" + kAcute},
    {0x00EF, "i" + kUmlaut},
    {0x00F0, ""},
    {0x00F1, "n" + kTilde},
    {0x00F6, "o" + kUmlaut},
    {0x00F7, ""},
    {0x00F8, ""},
    {0x00F9, "u" + kGrave},
    {0x00FD, "y" + kAcute},
    {0x00FE, ""},
    {0x00FF, "y" + kUmlaut},
    // Block U+0100-01FF.
    {0x0100, "A" + kMacron},
    {0x0107, "c" + kAcute},
    {0x010F, "d" + kCaron},
    {0x0110, ""},
    {0x0111, ""},
    {0x0112, "E" + kMacron},
    {0x0118, "E" + kOgonek},
    {0x011C, "G" + kCircumflex},
    {0x0125, "h" + kCircumflex},
    {0x0126, ""},
    {0x0127, ""},
    {0x0128, "I" + kTilde},
    {0x012D, "i" + kBreve},
    {0x0130, "I" + kDotAbove},
    {0x0131, ""},
    {0x0132, "IJ"},
    {0x0133, "ij"},
    {0x0134, "J" + kCircumflex},
    {0x0137, "k" + kCedilla},
    {0x0138, ""},
    {0x0139, "L" + kAcute},
    {0x013E, "l" + kCaron},
    {0x013F, "L" + kMiddleDot},
    {0x0140, "l" + kMiddleDot},
    {0x0141, ""},
    {0x0142, ""},
    {0x0143, "N" + kAcute},
    {0x0148, "n" + kCaron},
    {0x0149, "'n"},
    {0x014A, ""},
    {0x014B, ""},
    {0x014C, "O" + kMacron},
    {0x0151, "o" + kDoubleAcute},
    {0x0152, ""},
    {0x0153, ""},
    {0x0154, "R" + kAcute},
    {0x0165, "t" + kCaron},
    {0x0166, ""},
    {0x0167, ""},
    {0x0168, "U" + kTilde},
    {0x016F, "u" + kRing},
    {0x017E, "z" + kCaron},
    {0x017F, "s"},
    {0x0180, ""},
    {0x019F, ""},
    {0x01A0, ""},
    {0x01A1, ""},
    {0x01A2, ""},
    {0x01AE, ""},
    {0x01AF, ""},
    {0x01B0, ""},
    {0x01B1, ""},
    {0x01C1, ""},
    {0x01C2, ""},
    {0x01C3, ""},
    {0x01CC, ""},
    {0x01CD, "A" + kCaron},
    {0x01CE, "a" + kCaron},
    {0x01CF, "I" + kCaron},
    {0x01D0, "i" + kCaron},
    {0x01D1, "O" + kCaron},
    {0x01D2, "o" + kCaron},
    {0x01D3, "U" + kCaron},
    {0x01D4, "u" + kCaron},
    {0x01D5, "U" + kUmlaut + kMacron},
    {0x01D8, "u" + kUmlaut + kAcute},
    {0x01D9, "U" + kUmlaut + kCaron},
    {0x01DA, "u" + kUmlaut + kCaron},
    {0x01DB, "U" + kUmlaut + kGrave},
    {0x01DC, "u" + kUmlaut + kGrave},
    {0x01DD, ""},
    {0x01DE, "A" + kUmlaut + kMacron},
    {0x01E1, "a" + kDotAbove + kMacron},
    {0x01E3, U(0x00E6) + kMacron},
    {0x01E4, ""},
    {0x01E6, "G" + kCaron},
    {0x01EC, "O" + kOgonek + kMacron},
    {0x01EE, ""},
    {0x01EF, ""},
    {0x01F0, "j" + kCaron},
    {0x01F1, ""},
    {0x01F5, "g" + kAcute},
    {0x01F7, ""},
    {0x01F8, "N" + kGrave},
    {0x01FA, "A" + kRing + kAcute},
    {0x01FC, U(0x00C6) + kAcute},
    {0x01FF, U(0x00F8) + kAcute},
    // Block U+2000-20FF.
    {0x2000, ""},
    {0x200D, ""},
    {0x200F, ""},
    {0x2010, "-"},
    {0x2013, "-"},
    {0x2014, "--"},
    {0x2015, "--"},
    {0x2016, ""},
    {0x2017, ""},
    {0x2018, "'"},
    {0x201B, "'"},
    {0x201C, "\""},
    {0x201F, "\""},
    {0x2020, ""},
    {0x2022, ""},
    {0x2025, ""},
    {0x2026, "..."},
    {0x2027, ""},
    {0x20AC, ""},
    {0x20FF, ""},
    // Outside the three blocks.
    {0x0200, ""},
    {0x1FFF, ""},
    {0x2100, ""},
    {0x2122, ""},
    {0x25C6, ""},
    {0xC782, ""},
    {0x1F600, ""},
    // PrivateUseToCjkTable: its first and last keys, the four values that are not ideographs,
    // and private-use characters it does not list, in its gaps and beside its ends.
    {0xE8B1, U(0x318D)},
    {0xE900, U(0x53F0)},
    {0xE930, U(0x4E99)},
    {0xEA00, U(0x212C)},
    {0xEA02, U(0x2251)},
    {0xEA03, U(0x22C4)},
    {0xEA04, U(0x349E)},
    {0xE8B0, ""},
    {0xE8B2, ""},
    {0xE97D, ""},
    {0xE995, ""},
    {0xEA05, ""},
};

TEST(SubstitutesTest, EachRowGivesItsReplacementOrLeavesTheCharacter) {
  Utf8CharClass charObj;
  for (const RowCase &row : kRowCases) {
    SCOPED_TRACE(CodeName(row.code));
    const std::string input = U(row.code);
    std::string result = "stale";
    const bool replaced = charObj.SubstituteUtf8Char(input, result);
    EXPECT_EQ(replaced, !row.replacement.empty());
    EXPECT_EQ(Text2HexString(result), Text2HexString(replaced ? row.replacement : input));
    // The input is the current character afterwards, replaced or not.
    EXPECT_EQ(Text2HexString(charObj.Utf8Char()), Text2HexString(input));
  }
}

TEST(SubstitutesTest, ReplacementsAreGivenAsUtf8Octets) {
  Utf8CharClass charObj;
  std::string result;
  EXPECT_TRUE(charObj.SubstituteUtf8Char("\xC3\xA9", result));
  EXPECT_EQ(Text2HexString(result), "65CC81");
  EXPECT_TRUE(charObj.SubstituteUtf8Char(U(0xE930), result));
  EXPECT_EQ(Text2HexString(result), "E4BA99");
}

// Fewer than two octets are never replaced and do not become the current character.
TEST(SubstitutesTest, ShortInputIsLeftAsItIsAndNotMadeCurrent) {
  for (const std::string input : {"a", "", "\xC3", "\x1F"}) {
    SCOPED_TRACE(Text2HexString(input));
    Utf8CharClass charObj;
    charObj.Utf8Char(U(0x00E9));
    std::string result = "stale";
    EXPECT_FALSE(charObj.SubstituteUtf8Char(input, result));
    EXPECT_EQ(result, input);
    EXPECT_EQ(Text2HexString(charObj.Utf8Char()), Text2HexString(U(0x00E9)));
  }
}

// Longer input is judged by its first character alone, which becomes the current character: two
// ASCII letters fall into the rows 00-7F of the first block, which leave it unchanged.
TEST(SubstitutesTest, LongerInputIsJudgedByItsFirstCharacter) {
  struct Case {
    std::string input;
    std::string replacement; // "" when the input is left as it is
    std::string current;
  };
  const Case cases[] = {
      {"ab", "", "a"},
      {"\x1F"
       "b",
       "", "\x1F"},
      {U(0x00A0) + "x", "", U(0x00A0)},
      {U(0x00E9) + "x", "e" + kAcute, U(0x00E9)},
      {U(0x2026) + U(0x2026), "...", U(0x2026)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(Text2HexString(c.input));
    Utf8CharClass charObj;
    std::string result;
    EXPECT_EQ(charObj.SubstituteUtf8Char(c.input, result), !c.replacement.empty());
    EXPECT_EQ(Text2HexString(result),
              Text2HexString(c.replacement.empty() ? c.input : c.replacement));
    EXPECT_EQ(Text2HexString(charObj.Utf8Char()), Text2HexString(c.current));
  }
}

// No character is replaced by the marker U+25C6, nor by anything that holds it: a character for
// which nothing serves is left for the writer of MARC-8 to give as its reference.
TEST(SubstitutesTest, NoCharacterBecomesTheMarker) {
  const std::string marker = U(0x25C6);
  Utf8CharClass charObj;
  for (char32_t code = 0x0080; code <= 0xFFFF; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) {
      continue;
    }
    std::string replacement;
    if (charObj.SubstituteUtf8Char(U(code), replacement)) {
      EXPECT_EQ(replacement.find(marker), std::string::npos) << CodeName(code);
    }
  }
}

TEST(SubstitutesTest, PrivateUseTableHoldsItsKeysInOrder) {
  const auto table = substitutes::PrivateUseToCjkTable();
  ASSERT_EQ(table.size(), 230u);
  EXPECT_EQ(table.front().privateUse, 0xE8B1);
  EXPECT_EQ(table.back().privateUse, 0xEA04);
  std::set<char16_t> keys;
  for (const auto &entry : table) {
    SCOPED_TRACE(CodeName(entry.privateUse));
    EXPECT_GE(entry.privateUse, 0xE8B1);
    EXPECT_LE(entry.privateUse, 0xEA04);
    EXPECT_TRUE(keys.insert(entry.privateUse).second);
    const bool ideograph = (entry.standsFor >= 0x3400 && entry.standsFor <= 0x4DBF) ||
                           (entry.standsFor >= 0x4E00 && entry.standsFor <= 0x9FFF);
    const bool oneOfTheFour = entry.privateUse == 0xE8B1 || entry.privateUse == 0xEA00 ||
                              entry.privateUse == 0xEA02 || entry.privateUse == 0xEA03;
    EXPECT_NE(ideograph, oneOfTheFour);
  }
}

// Every private-use character of the plane's private-use area: exactly the 230 keys are replaced,
// each by its own value, and only a three-octet input finds them.
TEST(SubstitutesTest, EveryKeyAndOnlyTheKeysFindAValue) {
  Utf8CharClass charObj;
  std::size_t found = 0;
  for (char32_t code = 0xE000; code <= 0xF8FF; ++code) {
    std::string result;
    if (charObj.SubstituteUtf8Char(U(code), result)) {
      ++found;
      const auto expected = substitutes::PrivateUseReplacement(U(code));
      ASSERT_TRUE(expected.has_value()) << CodeName(code);
      EXPECT_EQ(result, *expected);
    }
  }
  EXPECT_EQ(found, 230u);
  for (const auto &entry : substitutes::PrivateUseToCjkTable()) {
    SCOPED_TRACE(CodeName(entry.privateUse));
    std::string result;
    EXPECT_TRUE(charObj.SubstituteUtf8Char(U(entry.privateUse), result));
    EXPECT_EQ(Text2HexString(result), Text2HexString(U(entry.standsFor)));
  }
  EXPECT_FALSE(substitutes::PrivateUseReplacement(U(0xE930).substr(0, 2)).has_value());
  EXPECT_FALSE(substitutes::PrivateUseReplacement(U(0xE930) + "a").has_value());
}

// The characters of the three blocks and the table's keys that have a replacement.
std::vector<char32_t> ReplaceableCharacters() {
  std::vector<char32_t> codes;
  Utf8CharClass charObj;
  std::string result;
  for (char32_t first : {0x0080, 0x2000}) {
    const char32_t last = first == 0x0080 ? 0x01FF : 0x20FF;
    for (char32_t code = first; code <= last; ++code) {
      if (charObj.SubstituteUtf8Char(U(code), result)) {
        codes.push_back(code);
      }
    }
  }
  for (const auto &entry : substitutes::PrivateUseToCjkTable()) {
    codes.push_back(entry.privateUse);
  }
  return codes;
}

// A replacement is final: none of its characters has a replacement of its own, so that a text is
// the same whether replacements are visited again or not.
TEST(SubstitutesTest, NoReplacementHoldsAReplaceableCharacter) {
  Utf8CharClass charObj;
  const std::vector<char32_t> codes = ReplaceableCharacters();
  // U+0080-01FF less the 72 and 101 rows left unchanged, 15 rows of U+2000-20FF, the table.
  EXPECT_EQ(codes.size(), (0x180u - 72 - 101) + 15 + 230);
  for (char32_t code : codes) {
    SCOPED_TRACE(CodeName(code));
    std::string replacement;
    ASSERT_TRUE(charObj.SubstituteUtf8Char(U(code), replacement));
    for (const std::string &character : CharactersOf(replacement)) {
      std::string again;
      EXPECT_FALSE(charObj.SubstituteUtf8Char(character, again)) << Text2HexString(character);
    }
  }
}

// The replacements of the Latin blocks are ASCII, or a letter followed by the named
// marks and middle dot: an ASCII letter, or one of the letters ae and o with stroke that MARC-8
// holds as they are.
TEST(SubstitutesTest, LatinReplacementsUseOnlyTheNamedMarks) {
  const std::set<std::string> named = {
      Utf8CharClass::Utf8Grave(),      Utf8CharClass::Utf8Acute(),
      Utf8CharClass::Utf8Circumflex(), Utf8CharClass::Utf8Tilde(),
      Utf8CharClass::Utf8Macron(),     Utf8CharClass::Utf8Breve(),
      Utf8CharClass::Utf8DotAbove(),   Utf8CharClass::Utf8Umlaut(),
      Utf8CharClass::Utf8Angstrom(),   Utf8CharClass::Utf8AcuteDouble(),
      Utf8CharClass::Utf8Hacek(),      Utf8CharClass::Utf8Cedilla(),
      Utf8CharClass::Utf8HookRight(),  Utf8CharClass::Utf8UnderscoreDouble(),
      Utf8CharClass::Utf8DotMiddle()};
  Utf8CharClass charObj;
  for (char32_t code = 0x0080; code <= 0x01FF; ++code) {
    SCOPED_TRACE(CodeName(code));
    std::string replacement;
    if (!charObj.SubstituteUtf8Char(U(code), replacement)) {
      continue;
    }
    const std::vector<std::string> characters = CharactersOf(replacement);
    const std::set<std::string> heldLetters = {U(0x00C6), U(0x00E6), U(0x00D8), U(0x00F8)};
    EXPECT_TRUE(characters.front().size() == 1 || heldLetters.count(characters.front()) == 1)
        << Text2HexString(characters.front());
    for (std::size_t i = 1; i < characters.size(); ++i) {
      EXPECT_TRUE(characters[i].size() == 1 || named.count(characters[i]) == 1)
          << Text2HexString(characters[i]);
    }
  }
}

// ---- DecomposeUnicodeCharactersInString
// ----------------------------------------------------------

struct DecomposeCase {
  const char *what;
  std::string field;
  std::string result;
};

const DecomposeCase kDecomposeCases[] = {
    {"n with tilde third of five", "ab" + U(0x00F1) + "de", "abn" + kTilde + "de"},
    {"ASCII only", "abc de", "abc de"},
    {"empty", "", ""},
    {"each kind, lengths changing",
     U(0x0132) + "ssel " + U(0x2013) + " " + U(0x201C) + "Gr" + U(0x00F6) + U(0x00DF) + "e" +
         U(0x201D) + U(0x2026),
     "IJssel - \"Gro" + kUmlaut + U(0x00DF) + "e\"..."},
    {"first and last characters", U(0x01DC) + "x" + U(0x0149), "u" + kUmlaut + kGrave + "x'n"},
    {"unchanged among replaced", U(0x00C6) + U(0x00E9) + U(0x2122) + U(0xE930) + U(0xC782),
     U(0x00C6) + "e" + kAcute + U(0x2122) + U(0x4E99) + U(0xC782)},
    {"click letter and letters of their own kept", "a" + U(0x01C2) + "b" + U(0x0127) + U(0x014B),
     "a" + U(0x01C2) + "b" + U(0x0127) + U(0x014B)},
    {"four-octet character", U(0x1F600) + U(0x00E0), U(0x1F600) + "a" + kGrave},
    // Text that is not well formed: an octet that starts no character stays as it is and never
    // takes in the octets after it.
    {"stray continuation after a letter", U(0x00E9) + "\x80", "e" + kAcute + "\x80"},
    {"lead octet at the end", "ab\xC3", "ab\xC3"},
    {"lead octet before a replaced letter", "\xC3" + U(0x00C0),
     "\xC3"
     "A" +
         kGrave},
    {"three-octet lead before a replaced letter", "\xE2\x80" + U(0x0154),
     "\xE2\x80"
     "R" +
         kAcute},
    {"lead octet before a delimiter",
     "Title\xC3\x1F"
     "bsub",
     "Title\xC3\x1F"
     "bsub"},
    {"lead octet before ASCII", "Bad\xC3(", "Bad\xC3("},
    {"overlong form", "\xC0\xAF", "\xC0\xAF"},
    {"surrogate form", "\xED\xA0\x80" + U(0x00E9),
     "\xED\xA0\x80"
     "e" +
         kAcute},
};

TEST(SubstitutesTest, DecomposeReplacesEveryCharacterRightToLeft) {
  for (const DecomposeCase &c : kDecomposeCases) {
    SCOPED_TRACE(c.what);
    Utf8MarcRecordClass record;
    bool changed = false;
    const std::string result = record.DecomposeUnicodeCharactersInString(c.field, changed);
    EXPECT_EQ(Text2HexString(result), Text2HexString(c.result));
    EXPECT_EQ(changed, c.result != c.field);
    // The flag is never cleared.
    bool alreadySet = true;
    EXPECT_EQ(record.DecomposeUnicodeCharactersInString(c.field, alreadySet), result);
    EXPECT_TRUE(alreadySet);
  }
}

// A long text of replaceable characters, each replaced once, in order.
TEST(SubstitutesTest, DecomposeReplacesEachCharacterOfALongText) {
  std::string field;
  std::string expected;
  for (int i = 0; i < 2000; ++i) {
    field += U(0x0107) + U(0x2014) + "z";
    expected += "c" + kAcute + "--z";
  }
  Utf8MarcRecordClass record;
  bool changed = false;
  EXPECT_EQ(record.DecomposeUnicodeCharactersInString(field, changed), expected);
  EXPECT_TRUE(changed);
}

} // namespace
} // namespace vellum
