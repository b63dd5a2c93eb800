/*
 * Runs tables of small headings, fields and built records through a record object and compares its
 * answers on $6 linking data, final full stops, national authority records and holdings call
 * numbers. A new object works in MARC-8, and CharacterSetOut("U") has to come before the call
 * under test to get the UTF-8 answer. The authority tests first load a record through their
 * fixture, since those answers come from the loaded fields. Arguments that the calls fill in start
 * with leftover text, so one that is not set fails its comparison.
 */
#include "cataloging/record_tests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "support/record_state.h"

namespace vellum {
namespace {

using test_support::BuildRecordText;
using test_support::Marc;
using test_support::RawField;
using test_support::Shown;

// The "z" in position 6 marks authority data in MARC 21, which the national test needs before it
// looks at any field.
const std::string kAuthorityLeader = "00000nz  a2200000n  4500";

TEST(Subfield6PiecesTest, SplitsTagOccurrenceAndRest) {
  struct Case {
    const char *text;
    const char *tag;
    const char *sequence;
    const char *suffix;
  };
  // The sequence is padded to two digits but not cut, so "1" becomes "01" and "123" stays. With no
  // digits it is "00". The rest is trimmed and given a leading slash if it lacks one: "245-00 x"
  // yields "/x".
  const Case cases[] = {
      {"880-01/(2/r", "880", "01", "/(2/r"},
      {"245-1", "245", "01", ""},
      {"245-00 x", "245", "00", "/x"},
      {"245", "245", "00", ""},
      {"100-123", "100", "123", ""},
      // Whatever stands between the tag and the first digit is passed over.
      {"700xx07 /r ", "700", "07", "/r"},
      {"", "", "00", ""},
  };
  Utf8MarcRecordClass record;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    std::string tag = "old";
    std::string sequence = "old";
    std::string suffix = "old";
    record.IdentifySubfield6Pieces(c.text, tag, sequence, suffix);
    EXPECT_EQ(tag, c.tag);
    EXPECT_EQ(sequence, c.sequence);
    EXPECT_EQ(suffix, c.suffix);
  }
}

// The full-stop codes in MARC-8 and in UTF-8 text: 1 the stop belongs to the heading, 2 a digit
// stands before it, 3 it may be removed.
TEST(FinalFullStopTest, CodesInMarc8AndUtf8Text) {
  struct Case {
    std::string heading;
    int marc8;
    int utf8;
  };
  // Code 1 also covers headings with no final stop, the empty one included, so it means there is
  // nothing to remove. A closing quotation mark is looked past to find the stop. A single capital
  // counts as an initial after a blank, as in "Smith, J.", but not right after a subfield code, as
  // in "$bJ.".
  const Case cases[] = {
      {"Smith, John", 1, 1},
      {"Smith, John, 1900-1990.", 2, 2},
      {"Smith, J.", 1, 1},
      {"Smith, John, Jr.", 1, 1},
      {"Acme, Inc.", 1, 1},
      {"Smith, John.", 3, 3},
      {"History, 20th cent.", 1, 1},
      {"Rome--History--To 476 A.D.", 1, 1},
      {"Fourth Dept.", 1, 1},
      {"Jones, Dr.", 1, 1},
      {Marc("$aSmith, John,$d1900-1990."), 2, 2},
      {Marc("$aX.$bJ."), 3, 3},
      {"Gone with the wind.\"", 3, 3},
      {"Gone with the wind\"", 1, 1},
      {"It's the end.'", 3, 3},
      {Marc("$aSonatas$oarr."), 1, 1},
      // Only UTF-8 text knows "Rev." and pads a short last subfield to five characters.
      {"Smith, John, Rev.", 3, 1},
      {Marc("$aAcme$bInc."), 3, 1},
      {"", 1, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(Shown(c.heading));
    // Both objects are new for each heading, so the two answers depend only on the text and the
    // encoding.
    Utf8MarcRecordClass marc8;
    EXPECT_EQ(marc8.IsTheFullStopAtTheEndProbablyIntegral(c.heading), c.marc8);
    Utf8MarcRecordClass utf8;
    utf8.CharacterSetOut("U");
    EXPECT_EQ(utf8.IsTheFullStopAtTheEndProbablyIntegral(c.heading), c.utf8);
  }
}

// UTF-8 text asks the character's category: a capital or a digit outside ASCII counts, and the
// character asked about stays the character object's current one.
TEST(FinalFullStopTest, Utf8TextGoesByTheCategoryOfTheCharacterBeforeTheStop) {
  struct Case {
    const char *heading;
    int code;
    // The character expected to be current after the call. It is the one before the stop, however
    // many octets it takes, and not the stop itself.
    const char *current;
  };
  const Case cases[] = {
      {"Dvo\xC5\x99\xC3\xA1k, \xC3\x89.", 1, "\xC3\x89"}, // capital E acute after a blank
      {"Vol. \xD9\xA3.", 2, "\xD9\xA3"},                  // Arabic-Indic digit three
      {"Caf\xC3\xA9.", 3, "\xC3\xA9"},                    // a small letter
      // The four-character abbreviations are read by character, whatever octets come before.
      {"Jos\xC3\xA9 Dr.", 1, "r"},
      {"Fran\xC3\xA7 Jr.", 1, "r"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.heading);
    Utf8MarcRecordClass record;
    record.CharacterSetOut("U");
    ASSERT_TRUE(PartOf<CharacterSetState>(record).Utf8Mode);
    EXPECT_EQ(record.IsTheFullStopAtTheEndProbablyIntegral(c.heading), c.code);
    EXPECT_EQ(record.CharObj().Utf8Char(), c.current);
  }
  // MARC-8 text sees a combining mark, not a blank, before the capital.
  Utf8MarcRecordClass marc8;
  // The literal is broken before "E" because that letter is also a hex digit and would be taken
  // into the escape.
  EXPECT_EQ(marc8.IsTheFullStopAtTheEndProbablyIntegral("Dvo\xE9rak, \xE2"
                                                        "E."),
            3);
}

class NationalAuthorityTest : public ::testing::Test {
protected:
  // Loading replaces the record held by the fixture, so one test can go through many. A failed
  // assertion here leaves only this helper, and the calling test goes on.
  void Load(const std::string &leader, const std::vector<RawField> &fields) {
    record_.MarcRecordIn(BuildRecordText(leader, fields));
    ASSERT_NE(record_.MarcRecordIn(), "");
  }
  Utf8MarcRecordClass record_;
};

TEST_F(NationalAuthorityTest, AnswersFrom010Then035Then040) {
  struct Case {
    const char *name;
    std::vector<RawField> fields;
    bool national;
    std::string number;
  };
  // The answer and the number are separate results. A 010, or a 035 with (DLC) or (DNLM), gives
  // both, but the "sh" and "h" prefixes and a 040 $a of DNLM answer true with an empty number.
  // Callers must therefore go by the return value and not by whether a number came back.
  const Case cases[] = {
      {"010",
       {{"001", "a1"}, {"010", Marc("  $an 123")}, {"035", Marc("  $a(OCoLC)1")}},
       true,
       Marc("010: $an 123")},
      {"035 with DLC",
       {{"001", "a1"}, {"035", Marc("  $a(DLC)n 123")}},
       true,
       Marc("035: $a(DLC)n 123")},
      {"later 035 with DNLM",
       {{"001", "a1"}, {"035", Marc("  $a(OCoLC)9")}, {"035", Marc("  $a(DNLM)77")}},
       true,
       Marc("035: $a(DNLM)77")},
      {"035 with prefix sh", {{"001", "a1"}, {"035", Marc("  $ash 456")}}, true, ""},
      {"035 with prefix H", {{"001", "a1"}, {"035", Marc("  $ah 456")}}, true, ""},
      {"040 DNLM",
       {{"001", "a1"}, {"035", Marc("  $a(OCoLC)123")}, {"040", Marc("  $aDNLM$cDNLM")}},
       true,
       ""},
      {"040 DLC", {{"001", "a1"}, {"040", Marc("  $aDLC")}}, false, ""},
      {"040 DNLM not as $a", {{"001", "a1"}, {"040", Marc("  $aXYZ$cDNLM")}}, false, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Load(kAuthorityLeader, c.fields);
    // The cursor stands on the last field and must stay there whichever way the test answers.
    record_.FldMoveLast(true);
    const Integer before = record_.FldPointer();
    std::string number = "left over";
    EXPECT_EQ(record_.NationalAuthorityRecord(number), c.national);
    EXPECT_EQ(Shown(number), Shown(c.number));
    EXPECT_EQ(record_.FldPointer(), before);
  }
}

TEST_F(NationalAuthorityTest, BibliographicRecordIsNever) {
  // The 010 would be enough in an authority record, so the false answer here comes from the leader
  // alone. The number is still cleared.
  Load(test_support::kBookLeader, {{"001", "b1"}, {"010", Marc("  $a   85012345")}});
  std::string number = "left over";
  EXPECT_FALSE(record_.NationalAuthorityRecord(number));
  EXPECT_EQ(number, "");
}

TEST(HoldingsCallNumberTest, RealCallNumbers) {
  const std::string kDefault = "Superscript6Superscript6.";
  struct Case {
    const char *indicators;
    const char *field;
    std::string tnp;
    bool expected;
  };
  // A field needs usable text in $h or $i: "$bmain" alone and "$h--" fail. With "QORVA", in any
  // case and with or without a final stop, order and processing notes are refused too, unless the
  // first indicator is 0. Two digits, a hyphen and more digits are refused only together with
  // "tavox" in small letters, so "123-456" passes. An empty indicator string is accepted.
  const Case cases[] = {
      {" ", "$bmain$i.B3", kDefault, true},     {" ", "$bmain", kDefault, false},
      {" ", "$h--$bmain", kDefault, false},     {"0 ", "$hQA76", kDefault, true},
      {" 0", "$hOn order", kDefault, true},     {"0 ", "$hOn order", "QORVA", true},
      {"8 ", "$hOn order", "QORVA", false},     {" ", "$hOn order", "qorva.", false},
      {" ", "$hIn process", "QORVA", false},    {" ", "$hAppro plan", "QORVA", false},
      {" ", "$hQA76 Yankee", "QORVA", false},   {" ", "$h12-3456$btavox", "QORVA", false},
      {"", "$h12-3456$btavox", "QORVA", false}, {" ", "$h12-3456$bmain", "QORVA", true},
      {" ", "$h1A-3456$btavox", "QORVA", true}, {" ", "$h123-456$btavox", "QORVA", true},
      {" ", "$h12-3456$bTAVOX", "QORVA", true}, {" ", "$hQA76$btavox", "QORVA", true},
  };
  // The whole table runs once in each encoding with the same expected answers, because the test
  // must not depend on the character set.
  for (const bool utf8 : {false, true}) {
    Utf8MarcRecordClass record;
    if (utf8)
      record.CharacterSetOut("U");
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(c.field) + " " + c.tnp + (utf8 ? " UTF-8" : " MARC-8"));
      EXPECT_EQ(record.TestForCallNumber(c.indicators, Marc(c.field), c.tnp), c.expected);
    }
  }
}

} // namespace
} // namespace vellum
