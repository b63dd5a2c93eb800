/*
 * Checks the plain-text form of MARC text at two levels: through a record whose output character
 * set picks the reading, and through the core function given the holding directly. The record
 * cases run as tables, each repeated for several character sets that must all give the same text.
 */
#include "display/plain_text.h"

#include <gtest/gtest.h>

#include <string>

#include "record/utf8_marc_record.h"
#include "support/utf8_text.h"

namespace vellum {
namespace {

using test_support::Utf8Of;

// A separate string ends the hex escape, which would otherwise take in the b and c of a following
// "bc".
const std::string kSf = "\x1F";

// A new record for each call keeps one case's character set from reaching the next.
std::string Plain(const char *characterSetOut, const std::string &in) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut(characterSetOut);
  return record.Marc2PlainText(in);
}

struct Case {
  const char *set;
  std::string in;
  std::string expected;
};

void ExpectCases(std::initializer_list<Case> cases) {
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.set) + " [" + c.in + "]");
    EXPECT_EQ(Plain(c.set, c.in), c.expected);
  }
}

TEST(PlainTextTest, Marc8MarksGoAndSpecialLettersBecomeAscii) {
  for (const char *set : {"V", "M", "O"}) {
    ExpectCases({
        {set,
         "\xE2"
         "Etude",
         "Etude"},
        {set, "\xA4or", "Thor"},
        {set, "\xA5\xB5\xA6\xB6 \xA1\xB1\xA2\xB2\xA3\xB3\xBA", "AeaeOeoe LlOoDdth"},
        {set, "(x) [y]", "(x) [y]"},
        {set,
         "a\xAF"
         "b",
         "a alpha b"},
        {set,
         "Sch\xE8\xF0\xF6\xFE"
         "on",
         "Schon"},
        {set,
         "\xAB"
         "1 \xAA \x93 \x95\x96",
         "+/-1 (r) (c) ?!"},
        {set, "1\xA7 2\xB7", "1' 2\""},
        {set,
         "\xB9"
         "5",
         "5"},
        {set, "  a   b  ", "a b"},
    });
  }
}

// Delimiters stay, and only a leading "$a" is dropped.
TEST(PlainTextTest, DelimitersStayAndALeadingDollarAIsDropped) {
  // "U" can join here because these inputs are pure ASCII, the same octets in MARC-8 and UTF-8.
  for (const char *set : {"V", "M", "U"}) {
    ExpectCases({
        {set, "a" + kSf + "bc", "a" + kSf + "bc"},
        {set, "$a text", "text"},
        {set, " $atext", "text"},
        {set, "$b text", "$b text"},
    });
  }
}

// The core on its own: the same text held as MARC-8 and as UTF-8 reads alike.
TEST(PlainTextCoreTest, BothHoldingsReadAlike) {
  const display::TextHolding marc8{.utf8 = false, .variantV = true};
  const display::TextHolding utf8{.utf8 = true, .variantV = false};
  // MARC-8 puts the combining mark before its letter, UTF-8 after it.
  EXPECT_EQ(display::PlainText("\xE8"
                               "u\xC2",
                               marc8),
            display::PlainText("u\xCC\x88" + Utf8Of(0xB2), utf8));
  // Equality alone would pass if both holdings gave the same wrong text, so the literal result is
  // pinned too.
  EXPECT_EQ(display::PlainText("\xE8"
                               "u\xC2",
                               marc8),
            "u2");
}

} // namespace
} // namespace vellum
