#include "legacy/hex_display_read_back.h"

#include <gtest/gtest.h>

#include <string>

#include "record/utf8_marc_record.h"

namespace vellum::legacy {
namespace {

struct Case {
  std::string in;
  std::string out;
};

TEST(HexDisplayReadBackTest, EscapesAndBarsBecomeOctetsAndDelimiters) {
  const Case cases[] = {
      {"", ""},
      {"|a\\&HC3\\&HA9", "\x1F"
                         "a\xC3\xA9"},
      // Digits of either case are read with their values.
      {"\\&Hc3\\&Ha9", "\xC3\xA9"},
      {"\\&HfF", "\xFF"},
      {"\\&H00", std::string(1, '\0')},
      // A bar, however it got there, is the delimiter.
      {"||", "\x1F\x1F"},
      {"\\&H7C\\&H1F", "\x1F\x1F"},
      // An octet "\" that an escape makes starts an escape with what follows it.
      {"\x5C\x26\x48\x35\x43\x26\x48\x34\x31", "A"},
      {"\\&H5C\\&H26\\&H48\\&H34\\&H31", "A"},
      // An escape can complete one that was left waiting for its second digit.
      {"\\&H4\\&H31", "A"},
      {"\\&H\\&H34\\&H31", "A"},
      {"x\\&H\\&H34", "x\\&H4"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(TextOfHexDisplayForm(c.in), c.out);
  }
}

// Only "\&H" and two hexadecimal digits is an escape; anything else stays as it is written.
TEST(HexDisplayReadBackTest, IncompleteOrNonHexEscapesStayAsWritten) {
  const std::string cases[] = {
      "\\&H", "ab\\&H", "\\&H4", "\\&HG1", "\\&H4G", "\\&H 41", "\\&h41", "\\&&H41", "&H41",
  };
  for (const std::string &text : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(TextOfHexDisplayForm(text), text);
  }
}

TEST(HexDisplayReadBackTest, LongFormsHaveNoLengthLimit) {
  std::string form;
  for (int i = 0; i < 40000; ++i) {
    form += "\\&HC3|";
  }
  const std::string text = TextOfHexDisplayForm(form);
  ASSERT_EQ(text.size(), 80000u);
  EXPECT_EQ(text.substr(79998), "\xC3\x1F");
}

TEST(HexDisplayReadBackTest, DigitPairsBecomeOctets) {
  const Case cases[] = {
      {"", ""},
      {"C3A9", "\xC3\xA9"},
      {"c3a9", "\xC3\xA9"},
      // An odd count reads as if "0" stood in front.
      {"ABC", "\x0A\xBC"},
      {"7", "\x07"},
      {"F", "\x0F"},
      // Anything that is no hexadecimal digit counts as 15.
      {"GZ", "\xFF"},
      {" 1", "\xF1"},
      {"4x", "\x4F"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(OctetsOfHexDigits(c.in), c.out);
  }
}

TEST(HexDisplayReadBackTest, DigitStringsHaveNoLengthLimit) {
  const std::string digits = "1" + std::string(70000, 'a');
  const std::string octets = OctetsOfHexDigits(digits);
  ASSERT_EQ(octets.size(), 35001u);
  EXPECT_EQ(octets.front(), '\x01');
  EXPECT_EQ(octets.back(), '\xAA');
}

// Reading back is the same whatever text the record holds.
TEST(HexDisplayReadBackTest, RecordReadsTheSameInEitherMode) {
  Utf8MarcRecordClass marc8Record;
  Utf8MarcRecordClass utf8Record;
  utf8Record.CharacterSetOut("U");
  for (Utf8MarcRecordClass *record : {&marc8Record, &utf8Record}) {
    EXPECT_EQ(record->HexDisplay2Marc("|a\\&HC3\\&HA9\\&H1B"), "\x1F"
                                                               "a\xC3\xA9\x1B");
    EXPECT_EQ(record->Hex2CharString("c3A"), "\x0C\x3A");
  }
}

} // namespace
} // namespace vellum::legacy
