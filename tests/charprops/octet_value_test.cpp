/*
 * Checks the conversions between a code point up to U+FFFF, its UTF-8 octets, and its octet value,
 * which is those octets read as one big-endian number. One sweep covers the whole range in both
 * directions, and fixed tables pin known forms and the values that must give kNoCodePoint.
 */
#include "charprops/octet_value.h"

#include <gtest/gtest.h>

namespace vellum::charprops {
namespace {

TEST(CharpropsOctetValue, EveryBmpCodePointRoundTripsThroughItsShortestForm) {
  // The counter is wider than char16_t, which would wrap from 0xFFFF to 0 and loop forever.
  for (std::uint32_t cp = 0; cp <= 0xFFFF; ++cp) {
    const auto codePoint = static_cast<char16_t>(cp);
    const std::uint32_t value = OctetValueOfCodePoint(codePoint);
    ASSERT_EQ(CodePointOfOctetValue(value), static_cast<std::int32_t>(cp)) << std::hex << cp;

    // The octets, read big-endian, are the octet value again.
    const std::string octets = Utf8OfCodePoint(codePoint);
    std::uint32_t readBack = 0;
    for (char octet : octets) {
      // Without the cast a negative char would be sign-extended and spoil the upper bits. For
      // U+00E9: C3, then C3 << 8 | A9 = C3A9.
      readBack = (readBack << 8) | static_cast<unsigned char>(octet);
    }
    ASSERT_EQ(readBack, value) << std::hex << cp;
    // Catches what the number cannot show: an empty string would also read back as 0 for U+0000.
    ASSERT_EQ(octets.size(), cp < 0x80 ? 1u : cp < 0x800 ? 2u : 3u) << std::hex << cp;
  }
}

TEST(CharpropsOctetValue, KnownForms) {
  EXPECT_EQ(OctetValueOfCodePoint(0x41), 0x41u);
  EXPECT_EQ(OctetValueOfCodePoint(0xE9), 0xC3A9u);
  EXPECT_EQ(OctetValueOfCodePoint(0x20AC), 0xE282ACu);
  EXPECT_EQ(OctetValueOfCodePoint(0xD800), 0xEDA080u);
  EXPECT_EQ(Utf8OfCodePoint(0xFFFF), "\xEF\xBF\xBF");
  EXPECT_EQ(Utf8OfCodePoint(0), std::string(1, '\0'));
}

TEST(CharpropsOctetValue, RunsThatAreNoWellFormedBmpCharacterHaveNoCodePoint) {
  struct Case {
    std::uint32_t value;
    const char *what;
  };
  const Case cases[] = {
      {0x80, "lone continuation octet"},
      {0xBF, "lone continuation octet"},
      {0xC3, "lone two-octet lead at the end of the text"},
      {0xE2, "lone three-octet lead"},
      {0xFF, "lone octet FF"},
      {0xC080, "overlong form of U+0000"},
      {0xC181, "overlong form of A"},
      {0xC27F, "lead followed by an ASCII octet"},
      {0xC3C0, "lead followed by another lead"},
      {0xE280, "three-octet sequence cut short"},
      {0xE08080, "overlong three-octet form of U+0000"},
      {0xE09FBF, "overlong three-octet form of U+07FF"},
      {0xE241AC, "middle octet no continuation"},
      {0xE282C0, "last octet no continuation"},
      {0xC3A941, "two-octet lead in a three-octet value"},
      {0xF09F9880, "four octets (beyond U+FFFF)"},
      {0xF4808080, "four octets"},
      {0xFFFFFFFF, "four octets FF"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(CodePointOfOctetValue(c.value), kNoCodePoint) << c.what;
  }
}

TEST(CharpropsOctetValue, SurrogatesInThreeOctetFormAreCodePoints) {
  // The payload bits are D, 20 and 0: D << 12 | 20 << 6 = D800.
  EXPECT_EQ(CodePointOfOctetValue(0xEDA080), 0xD800);
  EXPECT_EQ(CodePointOfOctetValue(0xEDBFBF), 0xDFFF);
  EXPECT_EQ(CodePointOfOctetValue(0), 0); // the empty character counts as U+0000
}

} // namespace
} // namespace vellum::charprops
