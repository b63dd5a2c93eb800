#include "display/saco_proposal.h"

#include <gtest/gtest.h>

#include <string>

#include "record/utf8_marc_record.h"
#include "support/utf8_text.h"
#include "vellumcrafter/utf8_vellumcrafter.h"

namespace vellum {
namespace {

using test_support::Utf8Of;

const std::string kSf = "\x1F";

std::string Saco(const char *characterSetOut, const std::string &in) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut(characterSetOut);
  return record.Marc2SacoProposal(in);
}

struct Case {
  const char *set;
  std::string in;
  std::string expected;
};

void ExpectCases(std::initializer_list<Case> cases) {
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.set) + " [" + c.in + "]");
    EXPECT_EQ(Saco(c.set, c.in), c.expected);
  }
}

// Subfields are marked "$" and code between blanks; only a leading "$a" goes.
TEST(SacoProposalTest, DelimitersBecomeDollarSignsAndALeadingSubfieldAIsDropped) {
  for (const char *set : {"V", "M", "U"}) {
    ExpectCases({
        {set, kSf + "aWord" + kSf + "xSecond", "Word $x Second"},
        {set, kSf + "aWord  " + kSf + "x  Second  ", "Word $x Second"},
        {set, kSf + "bWord" + kSf + "aSecond", "$b Word $a Second"},
        {set, "Word" + kSf + "v1", "Word $v 1"},
        // Two delimiters in a row: the second is the first one's code.
        {set, "x" + kSf + kSf + "ay", "x $$ ay"},
    });
  }
}

TEST(SacoProposalTest, Marc8MarksAreLabelledWhereTheyStand) {
  for (const char *set : {"V", "M", "O"}) {
    ExpectCases({
        {set,
         "\xE2"
         "Etude",
         "{(}acute{)}Etude"},
        {set, "Ang\xEAstr\xF2om", "Angdegstr{(}dot below{)}om"},
        {set, "\xA4or \xB5lfric", "{(}Thorn{)}or {(}ae{)}lfric"},
        {set, "a(b)c", "a{(}b{)}c"},
        {set,
         "\xEB"
         "t\xEC"
         "s",
         "{(}left ligature{)}t{(}right ligature{)}s"},
        {set,
         "\xB9"
         "5",
         "5"},
        {set,
         "\xAB"
         "1 \xAA \x93",
         "\xB1"
         "1 {(}r{)} \xA9"},
    });
  }
}

// Soft and hard signs after a digit are minutes and seconds; the digit is the octet of the text
// before them, never the end of a label.
TEST(SacoProposalTest, SignsAfterADigitAreMinutesAndSeconds) {
  for (const char *set : {"V", "M"}) {
    ExpectCases({
        {set, "1\xA7", "1min."},
        {set, "\xA7", "{(}miagkii znak{)}"},
        {set, "x\xA7", "x{(}miagkii znak{)}"},
        {set,
         "30\xB7"
         "x",
         "30sec. x"},
        {set, "\xB7", "{(}tvyerdi znak{)}"},
        {set, "\xD2\xA7", "2{(}miagkii znak{)}"},
    });
  }
}

TEST(SacoProposalTest, Utf8MarksGoInFrontOfTheirBaseInMarc8Order) {
  ExpectCases({
      // Marks of one base: below (220) before above (230), marks of one class as written.
      {"U", "a\xCC\x81\xCC\xA3", "{(}dot below{)}{(}acute{)}a"},
      {"U", "a\xCC\x81\xCC\x88", "{(}acute{)}{(}umlaut{)}a"},
      // A mark with no base before it has nothing to stand on.
      {"U",
       "\xCC\x81"
       "a",
       "a"},
      // A dropped character is not a base: the mark goes with the kept one before it.
      {"U", "a" + Utf8Of(0x0438) + "\xCC\x86", "{(}breve{)}a"},
  });
}

TEST(SacoProposalTest, PublicMemberForwards) {
  Utf8Vellumcrafter crafter;
  crafter.CharacterSetOut("M");
  EXPECT_EQ(crafter.Marc2SacoProposal(kSf +
                                      "a\xE2"
                                      "Etude (1900)" +
                                      kSf + "xHistory"),
            "{(}acute{)}Etude {(}1900{)} $x History");
}

// The UTF-8 step on its own.
TEST(SacoProposalCoreTest, Utf8StepGivesVariantOctets) {
  const struct {
    std::string in;
    std::string expected;
  } cases[] = {
      {"E\xCC\x81", "\xE2"
                    "E"},
      {Utf8Of(0xB2) + Utf8Of(0x2070) + Utf8Of(0x2085), "\xC2\xC0\xD5"},
      {Utf8Of(0x03B1) + Utf8Of(0x03B2) + Utf8Of(0x03B3), "\xAF\xBE\xBF"},
      {Utf8Of(0xB0) + Utf8Of(0x2117) + Utf8Of(0xA9) + Utf8Of(0x266F), "\x90\x92\x93\x94"},
      {Utf8Of(0xDF), "ss"},
      {Utf8Of(0x0416), ""},
      {"a\x1F"
       "b",
       "a\x1F"
       "b"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(display::Utf8AsVariantVOctets(c.in), c.expected);
  }
}

} // namespace
} // namespace vellum
