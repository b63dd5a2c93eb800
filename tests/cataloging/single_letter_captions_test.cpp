#include <gtest/gtest.h>

#include <string>

#include "cataloging/series_word_lists.h"
#include "record/utf8_marc_record.h"

namespace vellum {
namespace {

// The caption mark: a blank, the subfield delimiter and a blank.
const std::string kMark = " \x1F ";
const std::string kLetters = "dfhjnprst";

struct TextCase {
  std::string text;
  std::string expected;
};

TEST(SingleLetterCaptionTest, LetterBeforeANumberBecomesTheCaptionMark) {
  const TextCase cases[] = {
      {"t. 5", "\x1F . 5"}, // the full stop and the number stay for later passes
      {"s. 12", "\x1F . 12"},
      {"p 5", "\x1F  5"},
      {"h. 4", "\x1F . 4"},
      {"T. 5", "\x1F . 5"}, // a capital followed by a full stop and a number
      {"S. 3", "\x1F . 3"},
      {"Bd. 2, t. 5", "Bd. 2, " + kMark + ". 5"},
      {"(t.) 5", "(" + kMark + ".) 5"},
      {"t: Heft 5", "\x1F : Heft 5"}, // a caption word follows
      // A capital and its full stop after a numbered full stop stand for a series.
      {"3. F. (a) 5", "3.  SER  (a) 5"},
  };
  Utf8MarcRecordClass record;
  record.InitializeSeriesNumberingTables();
  for (const TextCase &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(record.SeparateSingleLetterCaptions(kLetters, c.text, true), c.expected);
  }
}

TEST(SingleLetterCaptionTest, LettersThatAreNoCaptionsStay) {
  const TextCase cases[] = {
      {"P 5", "P 5"},         // a capital followed by a blank
      {"N. F. 3", "N. F. 3"}, // new series: each letter claims the other
      {"n. s. 3", "n. s. 3"},
      {"h. s. 4", "h. s. 4"}, // hors serie
      {"t. a", "t. a"},       // no number anywhere to the right
      {"t: zzz 5", "t: zzz 5"},
      {"X. t. 5", "X. t. 5"}, // a chain of initials
      {"5t 3", "5t 3"},
      {"bd 5", "bd 5"}, // inside a word
      {"t", "t"},
      {"t.", "t."},
      {" T. ", "T."}, // trimmed
      {"", ""},
  };
  Utf8MarcRecordClass record;
  record.InitializeSeriesNumberingTables();
  for (const TextCase &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(record.SeparateSingleLetterCaptions(kLetters, c.text, true), c.expected);
  }
}

TEST(SingleLetterCaptionTest, WithoutBothOnlySmallLettersAreLookedFor) {
  struct Case {
    std::string letters, text, expected;
  };
  const Case cases[] = {
      {kLetters, "T. 5", "T. 5"},
      {kLetters, "t. 5", "\x1F . 5"},
      {"T", "t. 5", "\x1F . 5"}, // the letters are lower-cased
      {"T", "s. 5", "s. 5"},
  };
  Utf8MarcRecordClass record;
  record.InitializeSeriesNumberingTables();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.letters + "|" + c.text);
    EXPECT_EQ(record.SeparateSingleLetterCaptions(c.letters, c.text, false), c.expected);
  }
}

TEST(SingleLetterCaptionTest, AdjacentWordIsInExactlyOneNeighbour) {
  const std::string newSeries(cataloging::NewSeriesWords);
  const std::string series(cataloging::SeriesWords);
  struct Case {
    Long position;
    std::string text;
    bool newSeriesFirst;
    bool expected;
  };
  const Case cases[] = {
      {1, "N. F. 3", false, true},    // F, a series word, follows
      {4, "N. F. 3", true, true},     // N, a new-series word, precedes
      {4, "N. F. NEUE", true, false}, // both neighbours: neither claims it
      {1, "F. NEUE", true, true},
      {4, "N, F. 3", true, false},        // a comma parts it from the
                                          // word before
      {10, "FOLGE N. F. 3", true, false}, // N belongs to the series word before it
      {8, "ZZZ N. F. 3", true, true},
      {1, "F", true, false},
      {1, "t. 5", true, false},
  };
  Utf8MarcRecordClass record;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text + " at " + std::to_string(c.position));
    const std::string &first = c.newSeriesFirst ? newSeries : series;
    const std::string &second = c.newSeriesFirst ? series : newSeries;
    EXPECT_EQ(record.AdjacentWordIsInList(c.position, c.text, first, second), c.expected);
  }
}

TEST(SingleLetterCaptionTest, TextsLongerThan32767OctetsAreWorkedWhole) {
  Utf8MarcRecordClass record;
  record.InitializeSeriesNumberingTables();
  const std::string filler(40000, 'x');
  // Compared whole, so that a failure does not print the 40,000 octets.
  EXPECT_TRUE(record.SeparateSingleLetterCaptions(kLetters, filler + " t. 5", true) ==
              filler + " " + kMark + ". 5");
  EXPECT_TRUE(record.AdjacentWordIsInList(40004, filler + " N. F. 3",
                                          std::string(cataloging::NewSeriesWords),
                                          std::string(cataloging::SeriesWords)));
}

} // namespace
} // namespace vellum
