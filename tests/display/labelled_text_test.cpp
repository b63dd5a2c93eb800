// The SACO proposal text and the plain text read their input the same way: UTF-8 text goes through
// the octets of the "V" variant, MARC-8 text through its escape sequences, and the octets BE and
// C0-CF are read by the output set. Each case states what both forms make of one input, so the
// shared reading is checked once and the two label tables side by side.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "record/utf8_marc_record.h"
#include "support/utf8_text.h"

namespace vellum {
namespace {

using test_support::Utf8Of;

const std::string kEsc = "\x1B";
const std::string kSf = "\x1F";

struct Case {
  const char *set; // the output set; "U" holds the text as UTF-8
  std::string in;
  std::string saco;
  std::string plain;
};

// The text with every octet outside printable ASCII written as \xHH.
std::string Visible(const std::string &text) {
  std::string out;
  for (const char c : text) {
    const auto octet = static_cast<unsigned char>(c);
    if (octet >= 0x20 && octet < 0x7F) {
      out.push_back(c);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(octet));
      out += hex;
    }
  }
  return out;
}

void ExpectBothForms(const Case &c) {
  SCOPED_TRACE(std::string(c.set) + " [" + Visible(c.in) + "]");
  Utf8MarcRecordClass record;
  record.CharacterSetOut(c.set);
  EXPECT_EQ(record.Marc2SacoProposal(c.in), c.saco) << "SACO proposal text";
  EXPECT_EQ(record.Marc2PlainText(c.in), c.plain) << "plain text";
}

TEST(LabelledTextTest, EmptyAndBlankTextInEveryMode) {
  for (const char *set : {"V", "M", "O", "U"}) {
    const Case cases[] = {
        {set, "", "", ""},
        {set, "   ", "", ""},
        // Only the SACO form reads delimiters: plain text keeps the delimiter and its code.
        {set, kSf + "a  ", "", kSf + "a"},
    };
    for (const Case &c : cases) {
      ExpectBothForms(c);
    }
  }
}

// Superscripts and beta under "V"; degree sign, script l and the other specials of MARC-8 under
// "M" and "O".
TEST(LabelledTextTest, Marc8ReadingOfBeAndC0ToCfFollowsTheOutputSet) {
  const Case cases[] = {
      // The SACO form writes C0 after a digit as a degree sign, anywhere else as a zero.
      {"V", "25\xC0", "25deg.", "250"},
      {"V", "\xC0", "0", "0"},
      {"V", "x\xC0", "x0", "x0"},
      {"V", "\xC2", "2", "2"},
      {"V", "\xCA\xCB\xCE\xCF\xC9", "+-9", "+-9"},
      {"V",
       "\xCC"
       "n\xCD",
       "{(}n{)}", "(n)"},
      {"V",
       "a\xBE"
       "b",
       "abeta b", "a beta b"},
      // Octets of the variant that no other set reads otherwise.
      {"V",
       "\x90"
       "C",
       "deg. C", "deg. C"},
      {"V",
       "\x91"
       "x",
       "{(}lx", "lx"},
      {"M", "\xC0", "deg.", "deg."},
      {"M",
       "5\xC0"
       "C",
       "5deg. C", "5 deg. C"},
      {"M",
       "\xC1"
       "x",
       "{(}lx", "lx"},
      {"M", "\xC2", "{(}p{)}", "(p)"},
      {"M", "\xC3\xC4\xC5\xC6", "\xA9#\xBF\xA1", "(c)#?!"},
      {"M",
       "a\xC7\xC9\xCF"
       "b",
       "ab", "ab"},
      {"M",
       "a\xBE"
       "b",
       "alb", "alb"},
      {"O", "25\xC0", "25deg.", "25 deg."},
      {"O", "\xC2", "{(}p{)}", "(p)"},
      {"O",
       "a\xBE"
       "b",
       "alb", "alb"},
  };
  for (const Case &c : cases) {
    ExpectBothForms(c);
  }
}

// UTF-8 text becomes "V" octets, which are read as "V" whatever the output set.
TEST(LabelledTextTest, Utf8TextIsReadAsVariantOctets) {
  const Case cases[] = {
      {"U", "E\xCC\x81tude", "{(}acute{)}Etude", "Etude"},
      {"U", Utf8Of(0xB2), "2", "2"},
      {"U", "5" + Utf8Of(0x2070), "5deg.", "50"},
      {"U", "H" + Utf8Of(0x2082) + "O", "H2O", "H2O"},
      {"U", "a" + Utf8Of(0x03B2) + "b", "abeta b", "a beta b"},
      {"U", "25" + Utf8Of(0xB0), "25deg.", "25deg."},
      {"U", "1" + Utf8Of(0x02B9), "1min.", "1'"},
      {"U", Utf8Of(0x2113), "l", "l"},
      {"U", "(" + Utf8Of(0xA9) + ")", "{(}\xA9{)}", "((c))"},
      {"U", Utf8Of(0xDE) + "or", "{(}Thorn{)}or", "Thor"},
  };
  for (const Case &c : cases) {
    ExpectBothForms(c);
  }
}

// A character without a "V" octet goes through its substitute; sharp s and the euro sign share
// their octets with superscripts seven and eight and must not come out as those digits.
TEST(LabelledTextTest, Utf8CharactersWithoutAVariantFormAreSubstituted) {
  const Case cases[] = {
      {"U", Utf8Of(0xC9) + "cole", "{(}acute{)}Ecole", "Ecole"},
      {"U", "Stra" + Utf8Of(0xDF) + "e", "Strasse", "Strasse"},
      {"U", "a" + Utf8Of(0x2014) + "b", "a--b", "a--b"},
      // The substitute is the marker, which MARC-8 cannot hold either.
      {"U", "a" + Utf8Of(0x0180) + "b", "ab", "ab"},
      {"U", "5" + Utf8Of(0xDF), "5ss", "5ss"},
      {"U", "5" + Utf8Of(0x20AC), "5", "5"},
  };
  for (const Case &c : cases) {
    ExpectBothForms(c);
  }
}

TEST(LabelledTextTest, Utf8CharactersOutsideTheLatinSetsDisappear) {
  const Case cases[] = {
      {"U", "a" + Utf8Of(0x0416) + Utf8Of(0x0430) + "b", "ab", "ab"},
      {"U", Utf8Of(0x05D0) + " 12 " + Utf8Of(0x05D1), "12", "12"},
      {"U", "x" + Utf8Of(0x4E00) + "y", "xy", "xy"},
      // Greek beyond alpha, beta and gamma.
      {"U", "a" + Utf8Of(0x03B4) + "b", "ab", "ab"},
  };
  for (const Case &c : cases) {
    ExpectBothForms(c);
  }
}

// A stray octet is a character of its own and gives nothing; nothing after it is lost.
TEST(LabelledTextTest, MalformedUtf8ContributesNothing) {
  const Case cases[] = {
      {"U",
       "a\xC3"
       "b",
       "ab", "ab"},
      {"U", "\xC3" + kSf + "ab", "b", kSf + "ab"},
      {"U",
       "x\xE2\x82"
       "y",
       "xy", "xy"},
      {"U",
       "\x80\xBF"
       "a",
       "a", "a"},
      {"U",
       "\xBF"
       "a\xC3",
       "a", "a"},
      {"U", "\xC3\xC3\xA9", "{(}acute{)}e", "e"},
      // A stray octet that is a soft sign in MARC-8 stays a stray octet.
      {"U",
       "\xF0\x9F"
       "1\xA7",
       "1", "1"},
  };
  for (const Case &c : cases) {
    ExpectBothForms(c);
  }
}

// Escape sequences choose sets and write nothing; the Greek-symbol, subscript and superscript sets
// come out as their "V" octets, other scripts only where they share a character with ASCII.
TEST(LabelledTextTest, Marc8EscapeSequencesAreReadNotWritten) {
  const struct {
    std::string in;
    std::string saco;
    std::string plain;
  } cases[] = {
      {"x" + kEsc + "p2" + kEsc + "s", "x2", "x2"},
      {"5" + kEsc + "p0" + kEsc + "s", "5deg.", "50"},
      {kEsc + "gab" + kEsc + "s", "alpha beta", "alpha beta"},
      {kEsc + "gc" + kEsc + "s", "gamma", "gamma"},
      {"H" + kEsc + "b2" + kEsc + "sO", "H2O", "H2O"},
      {"a" + kEsc + "b(" + kEsc + "(B", "a{(}", "a("},
      {"a " + kEsc + "(NABC, 12" + kEsc + "(B b", "a , 12 b", "a , 12 b"},
      {kEsc + "(2abc" + kEsc + "s", "", ""},
      {"a" + kEsc + "$1" + "\x21\x30\x21" + kEsc + "(Bb", "ab", "ab"},
      // A G0 set leaves ANSEL standing in G1.
      {kEsc + "b1\xE2" + kEsc + "s", "1{(}acute{)}", "1"},
      // ANSEL designated as G0 reads its octets from the lower half.
      {kEsc + "(!Eb" + kEsc + "se", "{(}acute{)}e", "e"},
      // An escape at the end designates nothing and is dropped all the same.
      {"a" + kEsc, "a", "a"},
      // A delimiter ends an escape sequence; in the SACO form the blank put before the delimiter
      // is read into the broken sequence.
      {"a" + kEsc + kSf + "bc", "a$b c", "a" + kSf + "bc"},
      // A delimiter returns to ASCII and ANSEL.
      {kSf + "a" + kEsc + "(NAB" + kSf +
           "bxy\xE2"
           "e",
       "$b xy{(}acute{)}e", kSf + "a" + kSf + "bxye"},
  };
  for (const char *set : {"V", "M", "O"}) {
    for (const auto &c : cases) {
      ExpectBothForms({set, c.in, c.saco, c.plain});
    }
  }
}

} // namespace
} // namespace vellum
