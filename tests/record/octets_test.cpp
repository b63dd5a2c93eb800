#include "record/octets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace vellum::octets {
namespace {

using namespace std::string_literals;

TEST(OctetsTest, EveryFirstOctetAnnouncesItsCountByRange) {
  struct Range {
    unsigned first;
    unsigned last;
    std::size_t count;
    const char *what;
  };
  const Range ranges[] = {
      {0x00, 0x7F, 1, "ASCII"},
      {0x80, 0xBF, 1, "continuation octets stand alone"},
      {0xC0, 0xDF, 2, "two-octet leads, overlong C0 and C1 included"},
      {0xE0, 0xEF, 3, "three-octet leads"},
      {0xF0, 0xFF, 4, "four-octet leads, F5-FF included"},
  };
  for (const Range &range : ranges) {
    SCOPED_TRACE(range.what);
    for (unsigned octet = range.first; octet <= range.last; ++octet) {
      EXPECT_EQ(AnnouncedOctetCount(static_cast<unsigned char>(octet)), range.count) << octet;
      EXPECT_EQ(IsContinuationOctet(static_cast<unsigned char>(octet)),
                octet >= 0x80 && octet <= 0xBF)
          << octet;
    }
  }
  // A char holding a high octet reads as that octet, not as a negative number.
  EXPECT_EQ(AnnouncedOctetCount('\xE2'), 3u);
  EXPECT_TRUE(IsContinuationOctet('\x82'));
}

TEST(OctetsTest, EveryCodeUnitsFormIsALeadThatAnnouncesItAndContinuationOctets) {
  for (unsigned unit = 0; unit <= 0xFFFF; ++unit) {
    const Utf8Form form(static_cast<char16_t>(unit));
    const std::string_view octets = form.View();
    ASSERT_EQ(octets.size(), unit < 0x80 ? 1u : unit < 0x800 ? 2u : 3u) << unit;
    ASSERT_EQ(AnnouncedOctetCount(octets[0]), octets.size()) << unit;
    ASSERT_FALSE(IsContinuationOctet(octets[0])) << unit;
    for (std::size_t i = 1; i < octets.size(); ++i) {
      ASSERT_TRUE(IsContinuationOctet(octets[i])) << unit;
    }
  }
}

TEST(OctetsTest, Utf8FormsAtTheBoundaries) {
  struct Case {
    char32_t unit;
    std::string octets;
  };
  const Case cases[] = {
      {0x0000, "\0"s},
      {0x007F, "\x7F"},
      {0x0080, "\xC2\x80"},
      {0x00E9, "\xC3\xA9"},
      {0x07FF, "\xDF\xBF"},
      {0x0800, "\xE0\xA0\x80"},
      {0x20AC, "\xE2\x82\xAC"},
      {0xD800, "\xED\xA0\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x212C4, "\xF0\xA1\x8B\x84"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.unit));
    EXPECT_EQ(Utf8Form(c.unit).View(), c.octets);
    std::string out = "x";
    AppendUtf8(out, c.unit);
    EXPECT_EQ(out, "x" + c.octets);
  }
  static_assert(Utf8Form(u'\u00E9').View() == "\xC3\xA9", "worked out at compile time");
  EXPECT_TRUE(Utf8Form().View().empty());
}

TEST(OctetsTest, DigitsAndHexadecimalDigits) {
  struct Case {
    char octet;
    bool digit;
    int hexValue;
  };
  const Case cases[] = {
      {'/', false, -1}, {'0', true, 0},    {'9', true, 9},      {':', false, -1},
      {'@', false, -1}, {'A', false, 10},  {'F', false, 15},    {'G', false, -1},
      {'`', false, -1}, {'a', false, 10},  {'f', false, 15},    {'g', false, -1},
      {' ', false, -1}, {'\0', false, -1}, {'\xB0', false, -1}, {'\xE6', false, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(1, c.octet));
    EXPECT_EQ(IsAsciiDigit(c.octet), c.digit);
    EXPECT_EQ(HexDigitValue(c.octet), c.hexValue);
  }
}

TEST(OctetsTest, UpperHexNumbersTakeUpperCaseDigitsOnly) {
  struct Case {
    std::string_view digits;
    std::int32_t value;
  };
  const Case cases[] = {
      {"00E9", 0x00E9}, {"F", 15},    {"0", 0},     {"FFFFFFF", 0xFFFFFFF},
      {"00e9", -1},     {"00G9", -1}, {"0 E9", -1}, {"", -1},
      {"10000000", -1}, {"-1", -1},   {"\xC9", -1}, {"Ex", -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.digits));
    EXPECT_EQ(UpperHexNumber(c.digits), c.value);
  }
  static_assert(UpperHexNumber("20AC") == 0x20AC, "read at compile time");
}

TEST(OctetsTest, SeparatorsInTexts) {
  struct Case {
    std::string text;
    bool terminator;
    bool separator;
    bool storableCode;
  };
  const Case cases[] = {
      {"", false, false, false},    {"a", false, false, true},      {" ", false, false, true},
      {"ab", false, false, false},  {"\x1F", false, true, false},   {"\x1E", true, true, false},
      {"\x1D", true, true, false},  {"abc\x1E", true, true, false}, {"\x1Fz", false, true, false},
      {"\x1B", false, false, true}, // the escape is no separator
      {"|", false, false, true},    // nor is the fill character
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HoldsTerminator(c.text), c.terminator);
    EXPECT_EQ(HoldsSeparator(c.text), c.separator);
    EXPECT_EQ(IsStorableCode(c.text), c.storableCode);
  }
}

// An octet from 80 up is found at every place of texts of every length around the word of eight
// octets the test reads by: the first and last octet, inside the overlap of the last word, and as
// the one octet of a short text.
TEST(OctetsTest, AnOctetFrom80IsFoundWhereverItStands) {
  for (std::size_t length = 0; length <= 25; ++length) {
    const std::string ascii(length, '\x7F');
    SCOPED_TRACE(length);
    EXPECT_FALSE(HoldsOctetFrom80(ascii));
    for (std::size_t at = 0; at < length; ++at) {
      for (const char high : {'\x80', '\x88', '\xFF'}) {
        std::string text = ascii;
        text[at] = high;
        SCOPED_TRACE(at);
        EXPECT_TRUE(HoldsOctetFrom80(text));
      }
    }
  }
  // Only the octets of the view count, not those around it.
  const std::string around = "\x80"
                             "abcdefghijklmnop\x80";
  EXPECT_FALSE(HoldsOctetFrom80(std::string_view(around).substr(1, around.size() - 2)));
  EXPECT_FALSE(HoldsOctetFrom80(std::string_view(around).substr(1, 5)));
}

TEST(OctetsTest, ASubfieldMarkerIsTheDelimiterAndTheCode) {
  EXPECT_EQ(SubfieldMarker('5'), "\x1F"
                                 "5");
  EXPECT_EQ(SubfieldMarker(' '), "\x1F ");
}

// Only the shortest form of a code point up to U+10FFFF reads as one character; anything else
// is its first octet alone, so that a reader steps past it without losing the rest.
TEST(OctetsTest, ReadUtf8TakesWellFormedCharactersOnly) {
  const struct {
    std::string text;
    char32_t codePoint;
    std::size_t length;
    bool wellFormed;
  } cases[] = {
      {"A", 0x41, 1, true},
      {"\xC3\xA9x", 0xE9, 2, true},
      {"\xE2\x84\x93", 0x2113, 3, true},
      {"\xF0\xA1\x8B\x84", 0x212C4, 4, true},
      {"\xC0\x80", 0xC0, 1, false},     // overlong
      {"\xE0\x80\x80", 0xE0, 1, false}, // overlong
      {"\xE2\x84", 0xE2, 1, false},     // cut short
      {"\xE2"
       "A\x93",
       0xE2, 1, false},                     // not a continuation
      {"\xF4\x90\x80\x80", 0xF4, 1, false}, // beyond U+10FFFF
      {"\x80", 0x80, 1, false},             // a stray continuation octet
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    const Utf8Read read = ReadUtf8(c.text, 0);
    EXPECT_EQ(read.codePoint, c.codePoint);
    EXPECT_EQ(read.length, c.length);
    EXPECT_EQ(read.wellFormed, c.wellFormed);
  }
}

} // namespace
} // namespace vellum::octets
