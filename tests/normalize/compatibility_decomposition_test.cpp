#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "normalize/compatibility_decomposition.h"
#include "record/utf8_char.h"
#include "support/utf8_text.h"

namespace vellum {
namespace {

using test_support::IsWellFormedUtf8;
using test_support::Utf8Of;

// The UTF-8 octets of several code points.
std::string Utf8Of(std::initializer_list<char32_t> codePoints) {
  std::string out;
  for (char32_t cp : codePoints)
    out += Utf8Of(cp);
  return out;
}

// The key of a code point: its UTF-8 octets read as one big-endian number.
std::uint32_t KeyOf(char32_t codePoint) {
  std::uint32_t key = 0;
  for (char octet : Utf8Of(codePoint))
    key = (key << 8) | static_cast<unsigned char>(octet);
  return key;
}

TEST(CompatibilityDecompositionTest, GivesTheMappingOneLevelDeep) {
  const struct {
    char32_t character;
    std::string result;
  } cases[] = {
      {0x00A0, " "},                                      // noBreak
      {0x00A8, "\x20\xCC\x88"},                           // compat
      {0x00BD, "\x31\xE2\x81\x84\x32"},                   // fraction
      {0x01C4, "\x44\xC5\xBD"},                           // U+017D is not decomposed
      {0x0F77, Utf8Of({0x0FB2, 0x0F81})},                 // nor is U+0F81
      {0x2011, Utf8Of(0x2010)},                           // noBreak
      {0x2025, ".."},                                     // compat
      {0x2102, "C"},                                      // font
      {0x2080, "0"},                                      // sub
      {0x00B2, "2"},                                      // super
      {0x3192, Utf8Of(0x4E00)},                           // super
      {0x2460, "1"},                                      // circle
      {0x3260, Utf8Of(0x1100)},                           // circle
      {0x2E9F, "\xE6\xAF\x8D"},                           // first key of U+2E9F-U+32FE
      {0x32FE, "\xE3\x83\xB2"},                           // last key of U+2E9F-U+32FE
      {0x3300, Utf8Of({0x30A2, 0x30D1, 0x30FC, 0x30C8})}, // keeps the precomposed U+30D1
      {0x3000, " "},                                      // wide
      {0xFF21, "A"},                                      // wide
      {0xFF61, Utf8Of(0x3002)},                           // narrow
      {0xFB50, Utf8Of(0x0671)},                           // isolated
      {0xFC80, Utf8Of({0x0643, 0x0627})},                 // final
      {0xFE8B, Utf8Of(0x0626)},                           // initial
      {0xFE8C, Utf8Of(0x0626)},                           // medial
      {0xFE30, Utf8Of(0x2025)},                           // vertical
      {0xFE50, ","},                                      // small
      {0xFFEE, "\xE2\x97\x8B"},                           // the last row
      {0xFDFA, Utf8Of({0x0635, 0x0644, 0x0649, 0x0020, 0x0627, 0x0644, 0x0644, 0x0647, 0x0020,
                       0x0639, 0x0644, 0x064A, 0x0647, 0x0020, 0x0648, 0x0633, 0x0644, 0x0645})},
  };
  const Utf8CharClass chars;
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<std::uint32_t>(c.character));
    EXPECT_EQ(chars.Utf8CharDecompose(Utf8Of(c.character)), c.result);
  }
  EXPECT_EQ(chars.Utf8CharDecompose(Utf8Of(0xFDFA)).size(), 33u);
}

TEST(CompatibilityDecompositionTest, FoldsTheExtendedLatinLetters) {
  const struct {
    char32_t character;
    const char *result;
  } cases[] = {
      {0x00C6, "AE"}, {0x00D8, "O"},  {0x00DE, "TH"}, {0x00E6, "ae"}, {0x00F0, "d"}, {0x00F8, "o"},
      {0x00FE, "th"}, {0x0110, "D"},  {0x0111, "d"},  {0x0131, "i"},  {0x0141, "L"}, {0x0142, "l"},
      {0x0152, "OE"}, {0x0153, "oe"}, {0x01A0, "O"},  {0x01A1, "o"},  {0x01AF, "U"}, {0x01B0, "u"},
  };
  const Utf8CharClass chars;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.result);
    EXPECT_EQ(chars.Utf8CharDecompose(Utf8Of(c.character)), c.result);
  }
}

TEST(CompatibilityDecompositionTest, TextWithoutARowComesBackUnchanged) {
  const std::string cases[] = {
      Utf8Of(0x00C0),           // canonical mapping
      Utf8Of(0xF900),           // CJK compatibility ideograph, canonical
      Utf8Of(0x00D0),           // capital eth: no folding row
      Utf8Of(0xAC00),           // Hangul syllable
      Utf8Of(0x03F4),           // assigned in 3.1
      Utf8Of(0x2057),           // assigned in 3.2
      Utf8Of(0x32FF),           // assigned later still
      "A",                      //
      "",                       //
      Utf8Of(0x1D400),          // four octets
      "\x80",                   // a lone continuation octet
      "\xC2",                   // a lone lead octet
      "a" + Utf8Of(0x00A0),     // the last four octets are no key
      Utf8Of({0x00A0, 0x00A8}), // four octets, two characters: no key
  };
  const Utf8CharClass chars;
  for (const std::string &text : cases) {
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_EQ(chars.Utf8CharDecompose(text), text);
  }
}

TEST(CompatibilityDecompositionTest, LooksUpByTheLastFourOctetsAsOneNumber) {
  const Utf8CharClass chars;
  // Octets before the last four are outside the key; zero octets among the four add nothing to it.
  EXPECT_EQ(chars.Utf8CharDecompose(std::string("ab\0\0", 4) + Utf8Of(0x00A0)), " ");
  EXPECT_EQ(chars.Utf8CharDecompose(std::string("x\0", 2) + Utf8Of(0xFFEE)), Utf8Of(0x25CB));
  // Any other octet among the four makes a key that no row has.
  const std::string shifted = "xy" + Utf8Of(0xFFEE);
  EXPECT_EQ(chars.Utf8CharDecompose(shifted), shifted);
}

TEST(CompatibilityDecompositionTest, LeavesTheCurrentCharacterAlone) {
  Utf8CharClass chars;
  chars.Utf8Char(Utf8Of(0x00E9));
  EXPECT_EQ(chars.Utf8CharDecompose(Utf8Of(0x00A8)), "\x20\xCC\x88");
  EXPECT_EQ(chars.Utf8Char(), Utf8Of(0x00E9));
  EXPECT_EQ(chars.Utf8CharAsc(), KeyOf(0x00E9));
}

TEST(CompatibilityDecompositionTest, TableHasItsRowsInEachRange) {
  const struct {
    char32_t first, last;
    std::size_t rows;
  } ranges[] = {
      {0x0000, 0x07FF, 85},  {0x0800, 0x2E9E, 294}, {0x2E9F, 0x32FE, 532}, {0x32FF, 0xFB4F, 272},
      {0xFB50, 0xFC7F, 271}, {0xFC80, 0xFE2F, 320}, {0xFE30, 0xFFFF, 416},
  };
  const auto rows = normalize::CompatibilityDecompositionRows();
  EXPECT_EQ(rows.size(), 2190u);
  for (const auto &r : ranges) {
    SCOPED_TRACE(testing::Message() << std::hex << static_cast<std::uint32_t>(r.first));
    std::size_t count = 0;
    for (const auto &row : rows)
      count += row.key >= KeyOf(r.first) && row.key <= KeyOf(r.last);
    EXPECT_EQ(count, r.rows);
  }
  for (const auto &row : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << row.key);
    EXPECT_GE(row.key, KeyOf(0x00A0));
    EXPECT_GE(row.result.size(), 1u);
    EXPECT_LE(row.result.size(), 33u);
    EXPECT_TRUE(IsWellFormedUtf8(row.result));
  }
}

} // namespace
} // namespace vellum
