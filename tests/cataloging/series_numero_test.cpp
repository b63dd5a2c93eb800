#include <gtest/gtest.h>

#include <string>

#include "record/utf8_marc_record.h"
#include "support/utf8_text.h"

namespace vellum {
namespace {

using test_support::Utf8Of;

// The caption mark: a blank, the subfield delimiter and a blank.
const std::string kMark = " \x1F ";

struct TextCase {
  std::string text;
  std::string expected;
};

// The record's output set is "V" unless a test says otherwise: superscript zero C0, degree 90,
// soft sign A7, ring EA.
TEST(SeriesNumeroAndOrdinalTest, NumeroSignAfterNBecomesTheCaptionMark) {
  Utf8MarcRecordClass record;
  record.InitializeSeriesNumberingTables();
  const std::string zero = record.MarcSuperscript0();
  const std::string degree = record.MarcDegree();
  struct Case {
    std::string text, sign, expected;
  };
  const Case cases[] = {
      {"N" + zero + " 5", zero, kMark + " 5"},
      {"n" + zero + "5", zero, kMark + "5"},
      {"N." + zero + " 5", zero, kMark + " 5"},
      {"n:" + zero + " 5", zero, kMark + " 5"},
      {"Bd. 2, N" + degree + " 5", degree, "Bd. 2, " + kMark + " 5"},
      {"N" + degree + "1, n" + degree + "2", degree, kMark + "1, " + kMark + "2"},
      {"Heft 5", degree, "Heft 5"}, // no sign: unchanged
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(record.ReplaceNumeroSign(c.text, c.sign), c.expected);
  }
}

TEST(SeriesNumeroAndOrdinalTest, OtherNumeroSignsTakeTheirMatchingForm) {
  Utf8MarcRecordClass record;
  record.InitializeSeriesNumberingTables();
  const std::string zero = record.MarcSuperscript0();
  struct Case {
    std::string text, sign, expected;
  };
  const Case cases[] = {
      // A superscript zero after 8 is dropped, after anything else left, and at the start
      // written as its matching form.
      {"8" + zero + " 5", zero, "8 5"},
      {"5" + zero, zero, "5" + zero},
      {"Heft" + zero, zero, "Heft" + zero},
      {zero + "5", zero, record.NormString(zero) + "5"},
      // A full stop before the sign with no N before it.
      {"5." + zero, zero, "5." + record.NormString(zero)},
      {"." + zero, zero, "." + record.NormString(zero)},
      // Every other sign anywhere else.
      {"12" + record.MarcDegree() + " 5", record.MarcDegree(),
       "12" + record.NormString(record.MarcDegree()) + " 5"},
      {"8" + record.MarcDegree(), record.MarcDegree(),
       "8" + record.NormString(record.MarcDegree())},
      {record.MarcMiagkiiZnak() + "a", record.MarcMiagkiiZnak(),
       record.NormString(record.MarcMiagkiiZnak()) + "a"},
      {"a" + record.MarcAngstrom(), record.MarcAngstrom(),
       "a" + record.NormString(record.MarcAngstrom())},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(record.ReplaceNumeroSign(c.text, c.sign), c.expected);
  }
  // The matching forms in this output set: a superscript zero is a zero, a degree sign goes.
  EXPECT_EQ(record.NormString(zero), "0");
  EXPECT_EQ(record.ReplaceNumeroSign("12\x90 5", "\x90"), "12 5");
}

TEST(SeriesNumeroAndOrdinalTest, NumeroSignOfSeveralOctetsInUtf8Text) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut("U");
  record.InitializeSeriesNumberingTables();
  const std::string degree = Utf8Of(0x00B0);
  const std::string zero = Utf8Of(0x2070);
  ASSERT_EQ(record.MarcDegree(), degree);
  ASSERT_EQ(record.MarcSuperscript0(), zero);
  struct Case {
    std::string text, sign, expected;
  };
  const Case cases[] = {
      {"N" + degree + " 12", degree, kMark + " 12"},
      {"n:" + degree + "12", degree, kMark + "12"},
      {"12" + degree, degree, "12" + record.NormString(degree)},
      {"N" + zero + " 3 8" + zero, zero, kMark + " 3 8"},
      {zero + "3", zero, record.NormString(zero) + "3"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(record.ReplaceNumeroSign(c.text, c.sign), c.expected);
  }
}

TEST(SeriesNumeroAndOrdinalTest, OldNumeroSignRuleComparesOneCharacter) {
  Utf8MarcRecordClass record;
  record.InitializeSeriesNumberingTables();
  const std::string zero = record.MarcSuperscript0();
  const std::string degree = record.MarcDegree();
  struct Case {
    std::string text, sign, expected;
  };
  const Case cases[] = {
      {"N" + zero + " 5", zero, kMark + " 5"},
      {"n." + degree + "5", degree, kMark + "5"},
      {"8" + zero, zero, "8"},
      {"5" + zero, zero, "5" + zero},
      {"5" + degree, degree, "5" + record.NormString(degree)},
      // A sign of several octets never equals one character; only the containment test sees it.
      {"N" + Utf8Of(0x00B0) + "5", Utf8Of(0x00B0), "N" + Utf8Of(0x00B0) + "5"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(record.ReplaceNumeroSignOld(c.text, c.sign), c.expected);
  }
}

TEST(SeriesNumeroAndOrdinalTest, VolumeCaptionIsSeparatedBeforeANumber) {
  const TextCase cases[] = {
      {"v. 12", "\x1F . 12"},
      {"v12", "\x1F 12"},
      {"V 12", "\x1F  12"},
      {"no. 3, v 5", "no. 3, " + kMark + " 5"},
      {"3-v 4", "3-" + kMark + " 4"},
      {"no.v. 3", "no." + kMark + ". 3"},
      {"V. Band 3", "\x1F . Band 3"}, // a caption word follows V.
      {"Bd. 2, V. 5", "Bd. 2, " + kMark + ". 5"},
      {"v heft", "\x1F  heft"}, // before a caption word the v goes whether or not a number follows
      // Left as they are.
      {"vi. 12", "vi. 12"}, // the v is followed by a letter
      {"12 v", "12 v"},     // a final v or V
      {"12 V", "12 V"},
      {"V. 12", "V. 12"},         // the word after V. is no caption word
      {"V. XII", "V. XII"},       // V. before a Roman numeral
      {"3 V 4", "3 V 4"},         // V between two numbers
      {"3. V. 5", "3. V. 5"},     // V. after a numbered full stop, a number after it
      {"Heft V. 5", "Heft V. 5"}, // V. after a caption word
      {"xv 3", "xv 3"},           // inside a word
      {"vol.v. 3", "vol.v. 3"},   // v. after a caption beginning with V
      {"v (zzz)", "v (zzz)"},
      {"v. a", "v. a"}, // no number anywhere after the v
      {"v", "v"},
      {"v.", "v."},
      {"", ""},
  };
  Utf8MarcRecordClass record;
  record.InitializeSeriesNumberingTables();
  for (const TextCase &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(record.SeparateVolumeCaption(c.text, true), c.expected);
  }
}

TEST(SeriesNumeroAndOrdinalTest, VolumeCaptionOfTheSmallLetterOnly) {
  const TextCase cases[] = {
      {"V 12", "V 12"},
      {"V. Band 3", "V. Band 3"},
      {"V. 2, v. 12", "V. 2, " + kMark + ". 12"},
  };
  Utf8MarcRecordClass record;
  record.InitializeSeriesNumberingTables();
  for (const TextCase &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(record.SeparateVolumeCaption(c.text, false), c.expected);
  }
}

TEST(SeriesNumeroAndOrdinalTest, FirstWordAfterTheVsIsTestedForRomanLetters) {
  struct Case {
    std::string text;
    bool expected;
  };
  const Case cases[] = {
      {"V XII", true},
      {"V", true}, // no other word: the empty word
      {"V 12", false},
      {"", true},
      {"v. xii", true}, // the matching form is tested
      {"V V. IV 3", true},
      {"V IC", true}, // only the letters count, not whether they make a
                      // numeral
      {"V BAND", false},
      {"XII V", true},
  };
  Utf8MarcRecordClass record;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(record.FirstNonVWordIsRomanNumeral(c.text), c.expected);
  }
}

TEST(SeriesNumeroAndOrdinalTest, OrdinalEndingsAreRemoved) {
  const TextCase cases[] = {
      {"1ST", "1"},
      {"22ND", "22"},
      {"3RD", "3"},
      {"4TH", "4"},
      {"11TH", "11"},
      {"21ST 5", "21 5"},
      {"2E SERIE", "2 SERIE"}, // SERIE is a series word
      {"1RE SERIE", "1 SERIE"},
      {"2E ZZZ", "2E ZZZ"}, // no caption next to it
      {"CONGRESS 3E", "CONGRESS 3"},
      {"2D SESSION", "2 SESSION"},
      {"5EME AN", "5 AN"},
      {"1ST  2ND", "1  2"}, // an empty word keeps its blanks
      {"12TH.", "12TH."},   // the ending is TH. as a whole
      {"2ST", "2ST"},       // not the ending of 2
      {"1A", "1A"},
      {"1", "1"},
      {"A1ST", "A1ST"}, // the word must begin with its digits
      {" 1ST ", "1"},
  };
  Utf8MarcRecordClass record;
  for (const TextCase &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(record.RemoveOrdinalSuffixes(c.text, false), c.expected);
  }
}

TEST(SeriesNumeroAndOrdinalTest, LastSegmentKeepsOneLetterEndingsBeforeWords) {
  const TextCase cases[] = {
      {"2E SERIE", "2E SERIE"}, // the rest has no digit: the caption test is not made
      {"2E SERIE 5", "2 SERIE 5"},
      {"1RE SERIE", "1 SERIE"}, // RE is tested whatever the rest
      {"2E", "2E"},
      {"3RD SERIE", "3 SERIE"},
  };
  Utf8MarcRecordClass record;
  for (const TextCase &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(record.RemoveOrdinalSuffixes(c.text, true), c.expected);
  }
}

TEST(SeriesNumeroAndOrdinalTest, OrdinalBelongsToSeriesAndMeetingCaptions) {
  struct Case {
    std::string previous, rest;
    bool expected;
  };
  const Case cases[] = {
      {" 12 CONGRESS", "", true},
      {"", "SESSION 5", true},
      {"", "FOLGE", true},
      {"ANNEE", "", true},
      {"", "AN", true},
      {"", "CONGRES", true},
      {"S", "", false}, // a single letter, though a series word
      {"", "S", false},
      {"", "ZZZ", false},
      {"ZZZ", "ZZZ SERIE", false}, // only the word next to the number counts
      {"", "", false},
  };
  Utf8MarcRecordClass record;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.previous + "|" + c.rest);
    EXPECT_EQ(record.OrdinalBelongsToCaption(c.previous, c.rest), c.expected);
  }
}

TEST(SeriesNumeroAndOrdinalTest, TextsLongerThan32767OctetsAreWorkedWhole) {
  Utf8MarcRecordClass record;
  record.InitializeSeriesNumberingTables();
  const std::string filler(40000, 'x');
  // Compared whole, so that a failure does not print the 40,000 octets.
  EXPECT_TRUE(record.SeparateVolumeCaption(filler + " v. 12", true) ==
              filler + " " + kMark + ". 12");
  const std::string zero = record.MarcSuperscript0();
  EXPECT_TRUE(record.ReplaceNumeroSign(filler + " N" + zero + "5", zero) ==
              filler + " " + kMark + "5");
  std::string ordinals;
  std::string plain;
  for (int n = 0; n < 5000; ++n) {
    ordinals += "21ST 3E CONG ";
    plain += "21 3 CONG ";
  }
  plain.pop_back();
  EXPECT_EQ(record.RemoveOrdinalSuffixes(ordinals, false), plain);
}

} // namespace
} // namespace vellum
