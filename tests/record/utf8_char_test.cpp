/*
 * A character is set on a Utf8CharClass object through one of its forms (UTF-8 octets, UCS units,
 * hexadecimal text or octet value) and read back through the others, which must follow. The static
 * conversions between these forms are then tested alone, with boundary values and malformed input.
 * Two rules run through the tables: UCS units are big-endian 16-bit values, with a surrogate pair
 * above FFFF, and an octet that starts no well-formed UTF-8 character is read by itself. The last
 * tests hold the control characters, the normalization scheme and the named combining marks to
 * fixed values.
 */
#include "record/utf8_char.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "record/named_characters.h"

namespace vellum {
namespace {

using namespace std::string_literals;

// ---- Setting the current character from UTF-8 --------------------------------------------------

struct Utf8CharCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char *label;
  std::string input;
  std::string octets; // Utf8Char after the set
  Integer count;      // Utf8CharOctets("")
  // The octets read as one big-endian number, not the code point: C3 A9 is 195 * 256 + 169 =
  // 50089.
  OctetValue value;   // Utf8CharAsc
  // Two octets for a character up to FFFF, four for one above it.
  std::string ucs;    // UcsChar
  std::string ucsHex; // UcsHex
};

class Utf8CharSetTest : public ::testing::TestWithParam<Utf8CharCase> {};

TEST_P(Utf8CharSetTest, AllFormsDescribeTheFirstCharacter) {
  const Utf8CharCase &c = GetParam();
  Utf8CharClass ch;
  ch.Utf8Char(c.input);
  EXPECT_EQ(ch.Utf8Char(), c.octets);
  // An empty argument asks for the count of the current character; any other argument is measured
  // itself and the current character plays no part.
  EXPECT_EQ(ch.Utf8CharOctets(""), c.count);
  EXPECT_EQ(ch.Utf8CharAsc(), c.value);
  EXPECT_EQ(ch.UcsChar(), c.ucs);
  EXPECT_EQ(ch.UcsHex(), c.ucsHex);
}

// Strings that hold a zero octet need the s suffix, because a plain literal would end at that
// octet. The pair for F0 9F 98 80 is worked out from U+1F600: less 10000 it is F600, whose upper
// ten bits 3D give D83D and whose lower ten bits 200 give DE00. The malformed rows cover stray,
// truncated, overlong, surrogate and out-of-range forms, and in each of them only the first octet
// is taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8CharSetTest,
    ::testing::Values(
        Utf8CharCase{"Ascii", "Abc", "A", 1, 65, "\x00\x41"s, "0041"},
        Utf8CharCase{"Nul", "\x00z"s, "\x00"s, 1, 0, "\x00\x00"s, "0000"},
        Utf8CharCase{"TwoOctets", "\xC3\xA9xyz", "\xC3\xA9", 2, 50089, "\x00\xE9"s, "00E9"},
        Utf8CharCase{"ThreeOctets", "\xE2\x82\xAC!", "\xE2\x82\xAC", 3, 14844588, "\x20\xAC",
                     "20AC"},
        Utf8CharCase{"FourOctets", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", 4, 0xF09F9880u,
                     "\xD8\x3D\xDE\x00"s, "D83DDE00"},
        Utf8CharCase{"Plane16", "\xF4\x80\x80\x80", "\xF4\x80\x80\x80", 4, 0xF4808080u,
                     "\xDB\xC0\xDC\x00"s, "DBC0DC00"},
        Utf8CharCase{"Plane4", "\xF1\x80\x80\x80", "\xF1\x80\x80\x80", 4, 0xF1808080u,
                     "\xD8\xC0\xDC\x00"s, "D8C0DC00"},
        // An octet that starts no well-formed character is a character of its own, with its
        // octet value as UCS code unit; what follows it is the next character.
        Utf8CharCase{"OverlongPlane0", "\xF0\x80\x80\x80", "\xF0", 1, 0xF0, "\x00\xF0"s, "00F0"},
        Utf8CharCase{"StrayContinuation", "\x80\x41", "\x80", 1, 0x80, "\x00\x80"s, "0080"},
        Utf8CharCase{"TruncatedLeadAtEnd", "\xC3", "\xC3", 1, 0xC3, "\x00\xC3"s, "00C3"},
        Utf8CharCase{"TruncatedThree", "\xE2\x82", "\xE2", 1, 0xE2, "\x00\xE2"s, "00E2"},
        Utf8CharCase{"TruncatedFour", "\xF0\x9F", "\xF0", 1, 0xF0, "\x00\xF0"s, "00F0"},
        Utf8CharCase{"LeadThenAscii",
                     "\xC3"
                     "AB",
                     "\xC3", 1, 0xC3, "\x00\xC3"s, "00C3"},
        Utf8CharCase{"Overlong", "\xC1\x81", "\xC1", 1, 0xC1, "\x00\xC1"s, "00C1"},
        Utf8CharCase{"LoneSurrogateForm", "\xED\xA0\x80", "\xED", 1, 0xED, "\x00\xED"s, "00ED"},
        Utf8CharCase{"BeyondPlane16", "\xF4\x90\x80\x80", "\xF4", 1, 0xF4, "\x00\xF4"s, "00F4"}),
    [](const ::testing::TestParamInfo<Utf8CharCase> &info) { return info.param.label; });

TEST(Utf8CharClassTest, NewObjectHoldsTheEmptyCharacter) {
  Utf8CharClass ch;
  EXPECT_EQ(ch.Utf8Char(), "");
  EXPECT_EQ(ch.UcsChar(), "");
  EXPECT_EQ(ch.UcsHex(), "");
  EXPECT_EQ(ch.Utf8CharAsc(), 0u);
  EXPECT_EQ(ch.Utf8CharOctets(""), 0);
}

// After this the count is still 2 from the character before, so a zero count does not tell whether
// the character is empty; the octets themselves do.
TEST(Utf8CharClassTest, EmptyValueEmptiesTheCharacterButKeepsTheOctetCount) {
  Utf8CharClass ch;
  ch.Utf8Char("\xC3\xA9");
  ch.Utf8Char("");
  EXPECT_EQ(ch.Utf8Char(), "");
  EXPECT_EQ(ch.Utf8CharAsc(), 0u);
  EXPECT_EQ(ch.UcsChar(), "");
  EXPECT_EQ(ch.UcsHex(), "");
  EXPECT_EQ(ch.Utf8CharOctets(""), 2);
}

TEST(Utf8CharClassTest, SteppingByOctetCountWalksEveryCharacter) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";
  Utf8CharClass ch;
  std::vector<std::string> seen;
  // The step is evaluated after the body has set the character at p, so it is that character's
  // length: p runs through 0, 1, 3, 6 and 10. The loop ends only because a character set from
  // non-empty text has a count of at least 1.
  for (std::size_t p = 0; p < text.size(); p += static_cast<std::size_t>(ch.Utf8CharOctets(""))) {
    ch.Utf8Char(text.substr(p));
    seen.push_back(ch.UcsHex());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"0061", "00E9", "20AC", "D83DDE00", "007A"}));
}

// ---- Setting it from the UCS form and from hexadecimal text -------------------------------------

TEST(Utf8CharClassTest, UcsCharSetsTheCharacterByLength) {
  struct Case {
    std::string before; // UTF-8 character current before the set
    std::string ucs;
    std::string expectUcs;
    std::string expectUtf8;
  };
  const Case cases[] = {
      {"", "\x00\xE9"s, "\x00\xE9"s, "\xC3\xA9"},
      {"", "\xD8\x3D\xDE\x00"s, "\xD8\x3D\xDE\x00"s, "\xF0\x9F\x98\x80"},
      {"", "\xD8\x00"s, "\xD8\x00"s, "\xED\xA0\x80"},
      // Three octets leave the UCS form as it was; six keep their first two.
      {"\xC3\xA9", "abc", "\x00\xE9"s, "\xC3\xA9"},
      {"\xC3\xA9", "x", "\x00\xE9"s, "\xC3\xA9"},
      {"", "\x00\x41\x00\x42\x00\x43"s, "\x00\x41"s, "A"},
      {"\xC3\xA9", "", "", ""},
  };
  for (const Case &c : cases) {
    Utf8CharClass ch;
    // Setting a character first makes an ignored value visible: the old character must still be
    // there afterwards, not an empty one.
    ch.Utf8Char(c.before);
    ch.UcsChar(c.ucs);
    EXPECT_EQ(ch.UcsChar(), c.expectUcs) << Text2HexString(c.ucs);
    EXPECT_EQ(ch.Utf8Char(), c.expectUtf8) << Text2HexString(c.ucs);
    // The octet value has to match the UTF-8 form in every row, also where the set was ignored and
    // the old character stays.
    EXPECT_EQ(ch.Utf8CharAsc(), Utf8CharClass::Utf8Asc(c.expectUtf8));
  }
}

TEST(Utf8CharClassTest, UcsHexSetsTheCharacter) {
  struct Case {
    std::string hex;
    std::string utf8;
  };
  // Fewer than four digits are read as if zeros stood in front, so "ABC" is 0ABC. Eight digits are
  // two units, and here a surrogate pair; the digits may be in either case.
  const Case cases[] = {
      {"0098", "\xC2\x98"},
      {"ABC", "\xE0\xAA\xBC"}, // U+0ABC
      {"9", "\x09"},
      {"12345", "\xE1\x88\xB4"}, // U+1234: extra digits are ignored
      {"D83DDE00", "\xF0\x9F\x98\x80"},
      {"d83dde00", "\xF0\x9F\x98\x80"},
      {"00e9", "\xC3\xA9"},
      {"", ""},
  };
  for (const Case &c : cases) {
    Utf8CharClass ch;
    ch.UcsHex(c.hex);
    EXPECT_EQ(ch.Utf8Char(), c.utf8) << c.hex;
  }
}

TEST(Utf8CharClassTest, UcsHexReadsBackIntoTheSameCharacter) {
  // The characters sit at the edges of the UTF-8 lengths: 7F and 80, 7FF and 800, FFFF and 10000,
  // and the last code point 10FFFF.
  const std::string characters[] = {"A",
                                    "\x7F",
                                    "\xC2\x80",
                                    "\xDF\xBF",
                                    "\xE0\xA0\x80",
                                    "\xEF\xBF\xBF",
                                    "\xF0\x90\x80\x80",
                                    "\xF4\x8F\xBF\xBF"};
  for (const std::string &c : characters) {
    Utf8CharClass ch;
    ch.Utf8Char(c);
    const std::string hex = ch.UcsHex();
    // A second object, so that the character can only have come from the hexadecimal text.
    Utf8CharClass back;
    back.UcsHex(hex);
    EXPECT_EQ(back.Utf8Char(), c) << hex;
    EXPECT_EQ(back.UcsChar(), ch.UcsChar()) << hex;
  }
}

// The value is split into octets from the high end, with leading zero octets dropped, and the
// first character of the result becomes the current one. 50089 is C3A9 in hexadecimal and gives C3
// A9.
TEST(Utf8CharClassTest, Utf8CharAscSetSpellsTheOctets) {
  struct Case {
    OctetValue value;
    std::string utf8;
  };
  const Case cases[] = {
      {65, "A"},
      {50089, "\xC3\xA9"},
      {14844588, "\xE2\x82\xAC"},
      {0, "\x00"s},                      // the low octet is always spelt
      {0xC300, "\xC3"},                  // C3 00: a lead without its continuation, alone
      {0x010041, "\x01"},                // 01 00 41, of which only the first character counts
      {0xF09F9880u, "\xF0\x9F\x98\x80"}, // four octets round-trip too
  };
  for (const Case &c : cases) {
    Utf8CharClass ch;
    ch.Utf8CharAsc(c.value);
    EXPECT_EQ(ch.Utf8Char(), c.utf8) << c.value;
  }
}

// ---- Octet counts and first octets --------------------------------------------------------------

TEST(Utf8CharClassTest, Utf8CharOctetsFollowsTheFirstOctet) {
  struct Case {
    std::string text;
    Integer count;
  };
  const Case cases[] = {{"\x00"s, 1}, {"A", 1},    {"\x7F", 1}, {"\x80", 1},
                        {"\x9F", 1},  {"\xBF", 1}, {"\xC0", 2}, {"\xC3", 2},
                        {"\xDF", 2},  {"\xE0", 3}, {"\xED", 3}, {"\xEF", 3},
                        {"\xF0", 4},  {"\xF8", 4}, {"\xFF", 4}, {"\xC3\xA9xyz", 2}};
  Utf8CharClass ch;
  // A character of three octets is set first, so that an answer taken from the object, or a change
  // made to it, would show.
  ch.Utf8Char("\xE2\x82\xAC");
  for (const Case &c : cases) {
    EXPECT_EQ(ch.Utf8CharOctets(c.text), c.count) << Text2HexString(c.text);
  }
  EXPECT_EQ(ch.Utf8Char(), "\xE2\x82\xAC"); // asking changes nothing
}

// Positions count from 1. One past the end is taken as the last octet, 0 as the first, and a
// negative one comes back unchanged, except that empty text gives 0 for all of them.
TEST(Utf8CharClassTest, FindFirstOctetStepsBackOverContinuationOctets) {
  struct Case {
    std::string text;
    Long ptr;
    Long expected;
  };
  // The euro sign takes positions 2 to 4 and "b" is at 5. The literal is broken before "b", which
  // would otherwise be read as a further digit of the hex escape.
  const std::string euro = "a\xE2\x82\xAC"
                           "b";
  // Stepping back counts only if the character found really reaches the position. In C3 A9 A9 the
  // lead octet at 1 covers 1 and 2, so position 3 is its own first octet.
  const Case cases[] = {
      {euro, 4, 2},
      {euro, 3, 2},
      {euro, 2, 2},
      {euro, 5, 5},
      {euro, 9, 5},
      {euro, 0, 1},
      {euro, 1, 1},
      {euro, -3, -3},
      {"", 5, 0},
      {"", 0, 0},
      {"", -1, 0},
      {"\x80\x80\x80", 3, 3}, // a stray continuation octet starts itself
      {"a\xC3", 7, 2},        // a lead octet at the end is its own first octet
      {"\xC3\xA9\xA9", 3, 3}, // a continuation after a whole character: alone
      {"\xC3\x1F\xA9", 2, 2}, // a delimiter never continues a lead octet
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Utf8CharClass::Utf8CharFindFirstOctet(c.text, c.ptr), c.expected)
        << Text2HexString(c.text) << " @" << c.ptr;
  }
}

// The positions exceed 65535, so a 16-bit integer anywhere in the calculation would wrap and give
// a wrong answer.
TEST(Utf8CharClassTest, FindFirstOctetWorksBeyondSixteenBitPositions) {
  std::string text(70000, 'a');
  text += "\xE2\x82\xAC";
  EXPECT_EQ(Utf8CharClass::Utf8CharFindFirstOctet(text, 70003), 70001);
  EXPECT_EQ(Utf8CharClass::Utf8CharFindFirstOctet(text, 70001), 70001);
  EXPECT_EQ(Utf8CharClass::Utf8CharFindFirstOctet(text, 70000), 70000);
}

// ---- Conversions ------------------------------------------------------------------------------

TEST(Utf8CharConversionTest, Ucs2Utf8) {
  struct Case {
    std::string ucs;
    std::string utf8;
  };
  // Only two or four octets are converted. Other lengths return at most their first two octets as
  // they stand: "abc" gives "ab", not the UTF-8 form of the unit 6162. UcsChar treats six octets
  // differently, as it keeps the first two and converts them.
  const Case cases[] = {
      {"\x00\x41"s, "A"},
      {"\x00\x7F"s, "\x7F"},
      {"\x00\x80"s, "\xC2\x80"},
      {"\x00\xE9"s, "\xC3\xA9"},
      {"\x07\xFF"s, "\xDF\xBF"},
      {"\x08\x00"s, "\xE0\xA0\x80"},
      {"\xD8\x00"s, "\xED\xA0\x80"}, // a lone surrogate takes the three-octet form
      {"\xFF\xFF"s, "\xEF\xBF\xBF"},
      {"\xD8\x3D\xDE\x00"s, "\xF0\x9F\x98\x80"},
      {"\xDB\xFF\xDF\xFF"s, "\xF4\x8F\xBF\xBF"},
      {"", ""},
      {"x", "x"},
      {"abc", "ab"},
      {"abcde", "ab"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Utf8CharClass::Ucs2Utf8(c.ucs), c.utf8) << Text2HexString(c.ucs);
  }
}

TEST(Utf8CharConversionTest, Utf82Ucs) {
  struct Case {
    std::string utf8;
    std::string ucs;
  };
  // A lone surrogate does not survive the way there and back: Ucs2Utf8 spells D800 as ED A0 80,
  // which is not well-formed and reads here as 00 ED. Five octets are a case apart too: "abcde"
  // gives the single octet "a", without the zero octet that "A" gets in front.
  const Case cases[] = {
      {"", ""},
      {"A", "\x00\x41"s},
      {"\xC3\xA9", "\x00\xE9"s},
      {"\xE2\x82\xAC", "\x20\xAC"},
      {"\xEF\xBF\xBF", "\xFF\xFF"},
      {"\xF0\x9F\x98\x80", "\xD8\x3D\xDE\x00"s},
      {"\xF4\x8F\xBF\xBF", "\xDB\xFF\xDF\xFF"},
      {"abcde", "a"},
      // An octet that starts no well-formed character is read alone, as its own value.
      {"\xC3\x1F", "\x00\xC3"s},
      {"\xC3(", "\x00\xC3"s},
      {"\xC0\xAF", "\x00\xC0"s},
      {"\xED\xA0\x80", "\x00\xED"s},
      {"\xF4\x90\x80\x80", "\x00\xF4"s},
      {"\xA9", "\x00\xA9"s},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Utf8CharClass::Utf82Ucs(c.utf8), c.ucs) << Text2HexString(c.utf8);
  }
}

TEST(Utf8CharConversionTest, Utf8AscReadsTheLastFourOctetsBigEndian) {
  struct Case {
    std::string octets;
    OctetValue value;
  };
  // The result has 32 bits, so of five octets the first drops out: "abcde" gives 62 63 64 65.
  // Empty text gives 0, the same value as a single zero octet.
  const Case cases[] = {
      {"", 0},
      {"A", 65},
      {"\xC3\xA9", 50089},
      {"\xE2\x82\xAC", 14844588},
      {"\xF0\x9F\x98\x80", 0xF09F9880u},
      {"\xFF\xFF\xFF\xFF", 0xFFFFFFFFu},
      {"abcde", 0x62636465u},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Utf8CharClass::Utf8Asc(c.octets), c.value) << Text2HexString(c.octets);
  }
}

TEST(Utf8CharConversionTest, UcsHex2Utf8) {
  struct Case {
    std::string hex;
    std::string utf8;
  };
  // Up to four digits make one unit, and five to seven are cut to the first four. Only exactly
  // eight give two units; with nine, D83D is left alone and takes the three-octet form ED A0 BD.
  const Case cases[] = {
      {"", ""},
      {"9", "\x09"},
      {"41", "A"},
      {"e9", "\xC3\xA9"},
      {"ABC", "\xE0\xAA\xBC"},
      {"20ac", "\xE2\x82\xAC"},
      {"FEFF", "\xEF\xBB\xBF"},
      {"12345", "\xE1\x88\xB4"},
      {"1234567", "\xE1\x88\xB4"},
      {"D83DDE00", "\xF0\x9F\x98\x80"},
      {"D83DDE001", "\xED\xA0\xBD"}, // nine digits: only the first unit
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Utf8CharClass::UcsHex2Utf8(c.hex), c.utf8) << c.hex;
  }
}

// 65536 + 65 loses its upper part and leaves 65, and -1 becomes FFFF. Zero gives one zero octet,
// not empty text.
TEST(Utf8CharConversionTest, UcsNumericToUtf8UsesTheLowSixteenBits) {
  EXPECT_EQ(Utf8CharClass::UcsNumericToUtf8(233), "\xC3\xA9");
  EXPECT_EQ(Utf8CharClass::UcsNumericToUtf8(65536 + 65), "A");
  EXPECT_EQ(Utf8CharClass::UcsNumericToUtf8(-1), "\xEF\xBF\xBF");
  EXPECT_EQ(Utf8CharClass::UcsNumericToUtf8(0), "\x00"s);
}

// Only the first octet counts, and it gives two upper-case digits, with a leading zero where
// needed.
TEST(Utf8CharConversionTest, Char2Hex) {
  EXPECT_EQ(Utf8CharClass::Char2Hex("\x89"), "89");
  EXPECT_EQ(Utf8CharClass::Char2Hex("\x0A"), "0A");
  EXPECT_EQ(Utf8CharClass::Char2Hex("\xFF"
                                    "abc"),
            "FF");
  EXPECT_EQ(Utf8CharClass::Char2Hex("\x00"s), "00");
  EXPECT_EQ(Utf8CharClass::Char2Hex(""), "");
}

// Digits before the last two are dropped, so "ABC" gives BC, and a single digit is the low half of
// the octet. A character that is no digit has the value 15: "G0" is 15 * 16 + 0 = F0.
TEST(Utf8CharConversionTest, Hex2CharReadsTheLastTwoDigits) {
  struct Case {
    std::string hex;
    std::string octet;
  };
  const Case cases[] = {
      {"", ""},       {"7", "\x07"},  {"ABC", "\xBC"}, {"00", "\x00"s},
      {"1F", "\x1F"}, {"1f", "\x1F"}, {"1a", "\x1A"}, // lower case reads like upper case
      {"e9", "\xE9"}, {"C3", "\xC3"}, {"G0", "\xF0"}, // any other character counts as 15
      {"1 ", "\x1F"}, {"zz", "\xFF"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Utf8CharClass::Hex2Char(c.hex), c.octet) << c.hex;
  }
}

// ---- Hexadecimal text ------------------------------------------------------------------------

TEST(HexTextTest, HexString2Text) {
  struct Case {
    std::string hex;
    std::string text;
  };
  const Case cases[] = {
      {"", ""},
      {"C3A9", "\xC3\xA9"},
      {"c3a9", "\xC3\xA9"},
      {"ABC", "\xAB\x0C"}, // a last odd digit is read alone
      {"7", "\x07"},
      {"001F", "\x00\x1F"s},
      {"1G", "\x01"}, // the leading digits of a broken pair
      {"G1", "\x00"s},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(HexString2Text(c.hex), c.text) << c.hex;
  }
}

TEST(HexTextTest, Text2HexString) {
  EXPECT_EQ(Text2HexString(""), "");
  EXPECT_EQ(Text2HexString("\xC3\xA9"), "C3A9");
  EXPECT_EQ(Text2HexString("\x00\x1F z"s), "001F207A");
}

TEST(HexTextTest, RoundTripsEveryOctetAndLongText) {
  std::string all;
  for (int i = 0; i < 256; ++i) {
    all.push_back(static_cast<char>(i));
  }
  EXPECT_EQ(HexString2Text(Text2HexString(all)), all);

  std::string longText;
  for (int i = 0; i < 100000; ++i) {
    // The cast keeps the low eight bits, and since 7 is odd the text runs through all 256 octet
    // values before it repeats.
    longText.push_back(static_cast<char>(i * 7));
  }
  const std::string hex = Text2HexString(longText);
  // Two digits for each of the 100000 octets; the test stops here if the length is wrong, before
  // converting back.
  ASSERT_EQ(hex.size(), 200000u);
  EXPECT_EQ(HexString2Text(hex), longText);
}

// ---- Control characters, scheme and named characters ------------------------------------------

TEST(Utf8CharClassTest, ControlCharacters) {
  const Utf8CharClass ch;
  EXPECT_EQ(ch.MarcDelimiter(), "\x1F");
  EXPECT_EQ(ch.MarcEndOfField(), "\x1E");
  EXPECT_EQ(ch.MarcEndOfRecord(), "\x1D");
  EXPECT_EQ(ch.MarcFill(), "|");
  EXPECT_EQ(ch.MarcEscape(), "\x1B");
  EXPECT_EQ(ch.MarcNonSortEnd(), "\x89");
  EXPECT_EQ(Utf8CharClass::MarcNonSortBegin(), "\x88");
  EXPECT_EQ(ch.Utf8NonSortBegin(), "\xC2\x98");
  EXPECT_EQ(ch.Utf8NonSortEnd(), "\xC2\x9C");
  EXPECT_EQ(ch.Utf8Delimiter(), ch.MarcDelimiter());
  EXPECT_EQ(ch.Utf8EndOfField(), ch.MarcEndOfField());
  EXPECT_EQ(ch.Utf8EndOfRecord(), ch.MarcEndOfRecord());
  EXPECT_EQ(ch.Utf8Escape(), ch.MarcEscape());
  EXPECT_EQ(ch.Utf8Fill(), ch.MarcFill());
}

TEST(Utf8CharClassTest, NormalizationSchemeKeepsOnlyPOrV) {
  struct Case {
    std::string value;
    std::string stored;
  };
  // The first character that is not a space decides, in either case, so "Pascal" stores P. A tab
  // is not skipped, which is why "\tP" stores V like any other value.
  const Case cases[] = {
      {"P", "P"}, {"p", "P"}, {"  p  ", "P"}, {"Pascal", "P"}, {"v", "V"},
      {"x", "V"}, {"", "V"},  {"   ", "V"},   {"\tP", "V"},    {"1", "V"},
  };
  for (const Case &c : cases) {
    Utf8CharClass ch;
    if (c.stored == "V") {
      ch.NormalizationScheme("P"); // so that "V" is seen to be stored, not left over
    }
    ch.NormalizationScheme(c.value);
    EXPECT_EQ(ch.NormalizationScheme(), c.stored) << '"' << c.value << '"';
  }
  // An object on which no scheme was set reports V.
  EXPECT_EQ(Utf8CharClass().NormalizationScheme(), "V");
}

struct NamedCharacterCase {
  const char *name;
  // Pointers to the static getters, so that one loop can call the pair belonging to each row.
  std::string (*marc8)();
  std::string (*utf8)();
  // Kept as a number because these octets lie above 7F, where a plain char may be negative; the
  // cast is made at the comparison.
  unsigned octet;
  const char *hex;
  std::string utf8Octets;
  int combiningClass;
  MarkPosition position;
};

// Searches the table from the start and returns a pointer to its own row, or null when no row has
// the name.
const NamedCharacter *NamedCharacterRowByName(std::string_view name) {
  for (const NamedCharacter &row : kNamedCharacters) {
    if (row.name == name) {
      return &row;
    }
  }
  return nullptr;
}

// The combining marks: the getters give both forms, and the named-character table gives the class
// and position that the mark lists are built from.
TEST(Utf8CharClassTest, NamedCharactersInBothForms) {
  using C = Utf8CharClass;
  using enum MarkPosition;
  // The hexadecimal column and the octet column state the same character independently. For
  // Umlaut, 0308 splits into the bits 01100 and 001000, which give CC and 88.
  const NamedCharacterCase table[] = {
      {"QuestionPseudo", C::Marc8QuestionPseudo, C::Utf8QuestionPseudo, 0xE0, "0309", "\xCC\x89",
       230, kAbove},
      {"Grave", C::Marc8Grave, C::Utf8Grave, 0xE1, "0300", "\xCC\x80", 230, kAbove},
      {"Acute", C::Marc8Acute, C::Utf8Acute, 0xE2, "0301", "\xCC\x81", 230, kAbove},
      {"Circumflex", C::Marc8Circumflex, C::Utf8Circumflex, 0xE3, "0302", "\xCC\x82", 230, kAbove},
      {"Tilde", C::Marc8Tilde, C::Utf8Tilde, 0xE4, "0303", "\xCC\x83", 230, kAbove},
      {"Macron", C::Marc8Macron, C::Utf8Macron, 0xE5, "0304", "\xCC\x84", 230, kAbove},
      {"Breve", C::Marc8Breve, C::Utf8Breve, 0xE6, "0306", "\xCC\x86", 230, kAbove},
      {"DotAbove", C::Marc8DotAbove, C::Utf8DotAbove, 0xE7, "0307", "\xCC\x87", 230, kAbove},
      {"Umlaut", C::Marc8Umlaut, C::Utf8Umlaut, 0xE8, "0308", "\xCC\x88", 230, kAbove},
      {"Hacek", C::Marc8Hacek, C::Utf8Hacek, 0xE9, "030C", "\xCC\x8C", 230, kAbove},
      {"Angstrom", C::Marc8Angstrom, C::Utf8Angstrom, 0xEA, "030A", "\xCC\x8A", 230, kAbove},
      {"LigatureLeft", C::Marc8LigatureLeft, C::Utf8LigatureLeft, 0xEB, "FE20", "\xEF\xB8\xA0", 230,
       kAbove},
      {"LigatureRight", C::Marc8LigatureRight, C::Utf8LigatureRight, 0xEC, "FE21", "\xEF\xB8\xA1",
       230, kAbove},
      {"CommaHighOffCenter", C::Marc8CommaHighOffCenter, C::Utf8CommaHighOffCenter, 0xED, "0315",
       "\xCC\x95", 232, kAbove},
      {"AcuteDouble", C::Marc8AcuteDouble, C::Utf8AcuteDouble, 0xEE, "030B", "\xCC\x8B", 230,
       kAbove},
      {"Candrabindu", C::Marc8Candrabindu, C::Utf8Candrabindu, 0xEF, "0310", "\xCC\x90", 230,
       kAbove},
      {"Cedilla", C::Marc8Cedilla, C::Utf8Cedilla, 0xF0, "0327", "\xCC\xA7", 202, kBelow},
      {"HookRight", C::Marc8HookRight, C::Utf8HookRight, 0xF1, "0328", "\xCC\xA8", 202, kBelow},
      {"DotBelow", C::Marc8DotBelow, C::Utf8DotBelow, 0xF2, "0323", "\xCC\xA3", 220, kBelow},
      {"DotBelowDouble", C::Marc8DotBelowDouble, C::Utf8DotBelowDouble, 0xF3, "0324", "\xCC\xA4",
       220, kBelow},
      {"CircleBelow", C::Marc8CircleBelow, C::Utf8CircleBelow, 0xF4, "0325", "\xCC\xA5", 220,
       kBelow},
      {"UnderscoreDouble", C::Marc8UnderscoreDouble, C::Utf8UnderscoreDouble, 0xF5, "0333",
       "\xCC\xB3", 220, kBelow},
      {"Underscore", C::Marc8Underscore, C::Utf8Underscore, 0xF6, "0332", "\xCC\xB2", 220, kBelow},
      {"HookLeft", C::Marc8HookLeft, C::Utf8HookLeft, 0xF7, "0326", "\xCC\xA6", 220, kBelow},
      {"CedillaRight", C::Marc8CedillaRight, C::Utf8CedillaRight, 0xF8, "031C", "\xCC\x9C", 220,
       kBelow},
      {"Upadhmaniya", C::Marc8Upadhmaniya, C::Utf8Upadhmaniya, 0xF9, "032E", "\xCC\xAE", 220,
       kBelow},
      {"TildeDoubleLeft", C::Marc8TildeDoubleLeft, C::Utf8TildeDoubleLeft, 0xFA, "FE22",
       "\xEF\xB8\xA2", 220, kAbove},
      {"TildeDoubleRight", C::Marc8TildeDoubleRight, C::Utf8TildeDoubleRight, 0xFB, "FE23",
       "\xEF\xB8\xA3", 220, kAbove},
      {"CommaHighCentered", C::Marc8CommaHighCentered, C::Utf8CommaHighCentered, 0xFE, "0313",
       "\xCC\x93", 230, kAbove},
  };
  ASSERT_EQ(std::size(table), 29u);
  for (const NamedCharacterCase &n : table) {
    SCOPED_TRACE(n.name);
    EXPECT_EQ(n.marc8(), std::string(1, static_cast<char>(n.octet)));
    EXPECT_EQ(n.utf8(), n.utf8Octets);
    // Ties the getter to the code point through the conversion, so a slip in either column of the
    // row fails here or in the check before it.
    EXPECT_EQ(n.utf8(), Utf8CharClass::UcsHex2Utf8(n.hex));
    const NamedCharacter *row = NamedCharacterRowByName(n.name);
    // Has to stop the test, as the next checks read through the pointer.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->combiningClass, n.combiningClass);
    EXPECT_EQ(row->position, n.position);
  }
  // The loop above finds only marks that are listed here but lacking or different in the
  // named-character table. Counting its combining marks covers the other direction: a mark added
  // there raises the count and fails until a row is added here and both totals are changed.
  const auto marks = std::count_if(std::begin(kNamedCharacters), std::end(kNamedCharacters),
                                   [](const NamedCharacter &row) { return row.IsCombiningMark(); });
  EXPECT_EQ(marks, 29) << "the table has a combining mark that this test does not list";
}

} // namespace
} // namespace vellum
