// Filing keys of chronological subdivisions ($y) and the month, range and century readings
// behind them.
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>

#include "cataloging/date_sort_forms.h"
#include "record/utf8_marc_record.h"
#include "support/record_builders.h"

namespace vellum {
namespace {

using test_support::Marc;

struct KeyCase {
  std::string text;
  std::string key;
};

void ExpectKeys(const KeyCase *begin, const KeyCase *end) {
  // The words are read through the record's own matching form, in either encoding.
  for (const char *set : {"V", "U"}) {
    Utf8MarcRecordClass record;
    record.CharacterSetOut(set);
    for (const KeyCase *c = begin; c != end; ++c) {
      SCOPED_TRACE(std::string(set) + " " + c->text);
      EXPECT_EQ(record.SfdSortingFormY(c->text), c->key);
    }
  }
}

TEST(ChronologicalSortFormTest, YearLimits) {
  EXPECT_EQ(cataloging::kHighestYearValue, 9999);
  EXPECT_EQ(std::string(cataloging::kLowestYearText) + std::string(cataloging::kHighestYearText),
            "00009999");
}

TEST(ChronologicalSortFormTest, KeysOfPeriods) {
  const KeyCase cases[] = {
      {"1914-1918", "1914D8081"},
      {"1945-", "1945D0000"},
      {"20TH CENTURY", "1900D8000"},
      {"20th century", "1900D8000"},
      {"1ST CENTURY", "0001D9900"},
      {"17TH-18TH CENTURIES", "1600D8200"},
      {"5TH CENTURY B.C.", "00009500D00000400"},
      {"1ST CENTURY B.C.", "00009900D00000001"},
      {"TO 1500", "00000000C8499"},
      {"-1900", "00009999C8099"},
      {"1500 TO 1600", "1500D8399"},
      {"WORLD WAR, 1939-1945", "1939D8054"},
      // A period right after its comma keeps its first digit.
      {"WORLD WAR,1939-1945", "1939D8054"},
      {"EARLY MODERN, 1500-1700", "1500D8299"},
      {"1990 (MAY 5)", "1990E0505D8009"},
      {"MODERN PERIOD", "MODERN PERIOD"},
      {"Early modern", "EARLY MODERN"},
      {"", ""},
      // Marks of era and circa, and a period in parentheses.
      {"100 B.C.", "00009899D00000100"},
      {"CA. 1900", "1900D8099"},
      {"World War (1939-1945)", "1939D8054"},
      // A month and day written out, after a comma or in the words.
      {"1990 JAN. 5", "1990E0105D8009"},
      {"HISTORY, MAY 5 1990", "1990E0505D8009"},
      {"MAY 1968", "1968E05D8031"},
      {"1848 (JUNE)", "1848E06D8151"},
      // Open starts and ranges in words.
      {"ANCIENT TO 500", "00000000C9499"},
      {"BEFORE 1800", "00000000C8199"},
      {"EARLY TO 1500", "00000000C8499"},
      {"GOLDEN AGE TO 1600", "00000000C8399"},
      {"SIEGE OF 1683", "1683D8316"},
      {"SIGLO DE 1500", "1500D8499"},
      // Centuries with words, conjunctions and both eras.
      {"EARLY 20TH CENTURY", "1900D8000"},
      {"EARLY 17TH-18TH CENTURY", "1600D8200"},
      {"15TH AND 16TH CENTURIES", "1400D8400"},
      {"19TH TO 20TH CENTURIES", "1800D8000"},
      {"2ND-1ST CENTURIES B.C.", "00000199D00000001"},
      {"1ST-2ND CENTURIES B.C.E.", "00000099C0100"},
  };
  ExpectKeys(std::begin(cases), std::end(cases));
}

// Only the last four digits of a century's years are kept, and no number a text can hold makes
// the arithmetic fail; a digit run too long for 64 bits reads as its first 18 digits.
TEST(ChronologicalSortFormTest, WideCenturiesAndLongNumbersKeepTheirLastFourDigits) {
  const std::string huge = "99999999999999999999"; // read as eighteen nines
  const KeyCase cases[] = {
      {"328TH CENTURY", "2700D7200"},
      {"400TH CENTURY", "9900D0000"},
      {huge + "TH CENTURY", "9800D0100"},
      {huge + "TH CENTURY B.C.", "00000100D00009800"},
      {huge + "TH-" + huge + "TH CENTURIES", "9800D9900"},
      {"123456789012345678901234567890", "123456789012345678901234567890D8765"},
      {"0TH CENTURY", "0000D8999"},
  };
  ExpectKeys(std::begin(cases), std::end(cases));
}

TEST(ChronologicalSortFormTest, TextsOfAnyLength) {
  Utf8MarcRecordClass record;
  const std::string words(40000, 'X');
  EXPECT_EQ(record.SfdSortingFormY(words + ", 1900"), "1900D8099");
  EXPECT_EQ(record.SfdSortingFormY(words + ", 1900-1950 (MAY 5)"), "1900E0505D8049");
  EXPECT_EQ(record.SfdSortingFormY(words + " TO 1500"), "00000000C8499");
}

// Later periods file later; of two with the same start the longer one files first.
TEST(ChronologicalSortFormTest, KeysOrderAsThePeriodsDo) {
  Utf8MarcRecordClass record;
  const char *const inOrder[] = {
      "TO 1500",      "5TH CENTURY B.C.", "1ST CENTURY B.C.", "1ST CENTURY", "17TH-18TH CENTURIES",
      "20TH CENTURY", "1900-1950",        "1914-1918",        "1990",        "1990 (MAY 5)",
  };
  for (std::size_t i = 1; i < std::size(inOrder); ++i) {
    SCOPED_TRACE(inOrder[i]);
    EXPECT_LT(record.SfdSortingFormY(inOrder[i - 1]), record.SfdSortingFormY(inOrder[i]));
  }
}

// The qualifier is read from the text passed in, whatever subfield is current.
TEST(ChronologicalSortFormTest, TheQualifierComesFromTheArgument) {
  Utf8MarcRecordClass record;
  record.NewRecord("a");
  record.FldAdd("650", " 0", Marc("$aFrance$xHistory$y1848 (June 12)"));
  ASSERT_TRUE(record.SfdMoveLast());
  ASSERT_EQ(record.SfdText(), "1848 (June 12)");
  EXPECT_EQ(record.SfdSortingFormY("1990 (May 5)"), "1990E0505D8009");
  EXPECT_EQ(record.SfdSortingFormY("1990 (MAY)"), "1990E05D8009");
  EXPECT_EQ(record.SfdSortingFormY(record.SfdText()), "1848E0612D8151");
  record.FldPointer(-1);
  EXPECT_EQ(record.SfdSortingFormY("1990 (May 5)"), "1990E0505D8009");

  // Upper-casing UTF-8 may shorten the text ("\xC4\xB1", a dotless i, becomes "I"); the qualifier
  // is still the one in parentheses, and it is dropped from the normal form.
  Utf8MarcRecordClass utf8;
  utf8.CharacterSetOut("U");
  EXPECT_EQ(utf8.SfdSortingFormY("\xC4\xB1\xC4\xB1\xC4\xB1\xC4\xB1 1990 (May 5)"), "IIII 1990");
  EXPECT_EQ(utf8.SfdSortingFormY("\xC4\xB1\xC4\xB1\xC4\xB1\xC4\xB1, 1990 (May 5)"),
            "1990E0505D8009");
}

TEST(ChronologicalSortFormTest, ParseMonthNameTakesNamesAndShortFormsEndingAWord) {
  struct Case {
    const char *text;
    bool month;
    const char *number;
  };
  const Case cases[] = {
      {"JAN", true, "01"},       {"JANUARY", true, "01"}, {"JAN 5", true, "01"},
      {"JANUARY 5", true, "01"}, {"SEPT 5", true, "09"},  {"MAR.", true, "03"},
      {"MAY", true, "05"},       {"DEC 25", true, "12"},  {"JANU", false, ""},
      {"SEPT", false, ""}, // cut short, but not before a blank
      {"JUNIOR", false, ""},     {"MAYOR", false, ""},    {"May", false, ""},
      {"JA", false, ""},         {"", false, ""},
  };
  Utf8MarcRecordClass record;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    std::string number = "stale";
    EXPECT_EQ(record.ParseMonthName(c.text, number), c.month);
    EXPECT_EQ(number, c.number);
  }
}

TEST(ChronologicalSortFormTest, DigitFollowsToLooksPastTheTo) {
  struct Case {
    const char *text;
    Long position;
    bool follows;
  };
  const Case cases[] = {
      {"1500 TO 1600", 5, true},   {"1500 TO 0600", 5, false}, {"1500 TO 1600", 0, false},
      {"1500 TO 1600", -3, false}, {"X TO 9", 2, true},        {"X TO ", 2, false},
      {"X TO 9", 40000, false},
  };
  Utf8MarcRecordClass record;
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.position));
    EXPECT_EQ(record.DigitFollowsTo(c.text, c.position), c.follows);
  }
}

TEST(ChronologicalSortFormTest, ChronologicalRangeSortFormResults) {
  struct Case {
    const char *text;
    Long lastBlank;
    bool beforeCommonEra;
    Integer result;
    const char *range;
    bool beforeCommonEraAfter;
    bool commonEraAfter;
  };
  const Case cases[] = {
      {"20TH CENTURY", 5, false, 2, "1900-1999", false, false},
      {"5TH CENTURY", 4, true, 2, "0499-0400", true, false},
      {"17TH-18TH CENTURIES", 10, false, 1, "1600D8200", false, false},
      {"MANY CENTURIES", 5, false, 1, "MANY", false, false},
      {"TO 1500", 3, false, 2, "9999-1500", true, true},
      {"BEFORE 1500", 7, true, 2, "9999-1500", true, false},
      {"1500 TO 1600", 8, false, 2, "1500-1600", false, false},
      {"MODERN PERIOD", 7, false, 0, "MODERN PERIOD", false, false},
      {"EARLY MODERN", 6, false, 0, "EARLY MODERN", false, false},
  };
  Utf8MarcRecordClass record;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    std::string range = c.text;
    bool beforeCommonEra = c.beforeCommonEra;
    bool commonEra = false;
    EXPECT_EQ(record.ChronologicalRangeSortForm(range, c.lastBlank, beforeCommonEra, commonEra),
              c.result);
    EXPECT_EQ(range, c.range);
    EXPECT_EQ(beforeCommonEra, c.beforeCommonEraAfter);
    EXPECT_EQ(commonEra, c.commonEraAfter);
  }
}

} // namespace
} // namespace vellum
