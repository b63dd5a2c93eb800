#include <gtest/gtest.h>

#include <string>

#include "platform/windows_1252_case.h"

namespace vellum::platform {
namespace {

TEST(Windows1252CaseTest, LettersMapToTheirCapitalsAndBack) {
  struct Case {
    unsigned char small, capital;
  };
  const Case cases[] = {
      {'a', 'A'},   {'m', 'M'},   {'z', 'Z'},   {0xE0, 0xC0}, {0xE9, 0xC9}, {0xF6, 0xD6},
      {0xF8, 0xD8}, {0xFE, 0xDE}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int{c.small});
    EXPECT_EQ(Windows1252UpperOctet(c.small), c.capital);
    EXPECT_EQ(Windows1252LowerOctet(c.capital), c.small);
    EXPECT_EQ(Windows1252UpperOctet(c.capital), c.capital);
    EXPECT_EQ(Windows1252LowerOctet(c.small), c.small);
  }
}

TEST(Windows1252CaseTest, OctetsWithoutAPartnerStay) {
  // Sharp s, micro sign and the ordinal indicators have no capital in the code page; F7 and D7 are
  // the division and multiplication signs between the accented letters.
  const unsigned char octets[] = {0xDF, 0xB5, 0xAA, 0xBA, 0xF7, 0xD7, '0',  '@',  '[',  '`',
                                  '{',  0x80, 0x8B, 0x9B, 0x9D, 0xA0, 0xBF, 0x00, 0x1F, 0x7F};
  for (const unsigned char octet : octets) {
    SCOPED_TRACE(testing::Message() << std::hex << int{octet});
    EXPECT_EQ(Windows1252UpperOctet(octet), octet);
    EXPECT_EQ(Windows1252LowerOctet(octet), octet);
  }
}

TEST(Windows1252CaseTest, EveryChangedOctetIsOneOfSixtyPairs) {
  int upperChanges = 0;
  int lowerChanges = 0;
  for (int octet = 0; octet < 256; ++octet) {
    const auto o = static_cast<unsigned char>(octet);
    SCOPED_TRACE(octet);
    const unsigned char capital = Windows1252UpperOctet(o);
    const unsigned char small = Windows1252LowerOctet(o);
    if (capital != o) {
      ++upperChanges;
      EXPECT_EQ(Windows1252LowerOctet(capital), o);
      EXPECT_EQ(small, o);
    }
    if (small != o) {
      ++lowerChanges;
      EXPECT_EQ(Windows1252UpperOctet(small), o);
    }
  }
  // a-z, the 30 accented small letters E0-FE but F7, the three carons and y with diaeresis.
  EXPECT_EQ(upperChanges, 60);
  EXPECT_EQ(lowerChanges, 60);
}

TEST(Windows1252CaseTest, TextsAreMappedOctetByOctet) {
  EXPECT_EQ(Windows1252Upper("t. 5 \xE9t\xE9 \xDF\xFF"), "T. 5 \xC9T\xC9 \xDF\x9F");
  EXPECT_EQ(Windows1252Lower("N. F. \xC0\x8A\x9F"), "n. f. \xE0\x9A\xFF");
  EXPECT_EQ(Windows1252Upper(""), "");
}

} // namespace
} // namespace vellum::platform
