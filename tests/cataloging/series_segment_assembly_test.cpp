// The sort form of one segment of a series numbering: padded numbers, caption text dropped,
// standardized or made into SER, NEW SER and HORS SER, and SER moved in front of its number.
#include <gtest/gtest.h>

#include <string>

#include "record/utf8_marc_record.h"

namespace vellum {
namespace {

TEST(SeriesSegmentAssemblyTest, AppendPaddedNumberKeepsLeadingZeros) {
  struct Case {
    std::string assembled;
    std::string number;
    std::string expected;
  };
  const Case cases[] = {
      {"", "12", "00000012"},         {"", "007", "00000007"}, {"", "12345678", "12345678"},
      {"", "123456789", "123456789"}, {"", "", "00000000"},    {"SER", "5", "SER 00000005"},
      {" A ", "5", "A  00000005"}, // trimmed at the ends only
  };
  Utf8MarcRecordClass record;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.assembled + "|" + c.number);
    std::string assembled = c.assembled;
    std::string number = c.number;
    record.AppendPaddedNumber(assembled, number);
    EXPECT_EQ(assembled, c.expected);
    EXPECT_EQ(number, "");
  }
}

TEST(SeriesSegmentAssemblyTest, SegmentsAppendTheirSortForm) {
  struct Case {
    std::string before;
    std::string segment;
    std::string separator;
    std::string previous;
    bool last;
    std::string expected;
  };
  const Case cases[] = {
      // A letter after a number is handed on as "-A"; a capital right before a number as "V-",
      // so that it is not taken for the caption word V.
      {"", "12A", ",", " ", false, "00000012 A"},
      {"", "V12", ",", " ", false, "V 00000012"},
      {"", "V 12", ",", " ", false, "00000012"},
      {"", "NEUE FOLGE 3", ",", " ", false, "NEW SER 00000003"},
      {"", "HORS SERIE 3", ",", " ", false, "HORS SER 00000003"},
      {"", "BD 4", ",", " ", false, "00000004"},
      {"", "VOL 4", ",", " ", false, "00000004"},
      {"", "NO 4", ",", " ", false, "00000004"},
      // DI before a number expects a counter word after it, which is then dropped; in the last
      // segment the word after the number is closing text and stays.
      {"", "DI 3 CHUNG", ",", " ", false, "00000003"},
      {"", "DI 3 CHUNG", " ", " ", true, "00000003 CHUNG"},
      {"", "3 VOLUME", " ", " ", true, "00000003 V"},
      // SER behind its number (and an ordinal letter between them) is moved in front.
      {"", "2 SERIE", " ", " ", true, "SER 00000002"},
      {"00000001", "2 SERIE", " ", " ", true, "00000001 SER 00000002"},
      {"", "2 E SERIE", " ", " ", true, "SER 00000002"},
      {"", "3 SER", ",", " ", false, "SER 00000003"},
      // A series caption before the number is written SER in front of what the segment adds.
      {"", "SERIES 5", ",", " ", false, "SER 00000005"},
      {"00000001", "SERIES 5", ",", ",", false, "00000001 SER 00000005"},
      // Caption text between two slashes, with no number, keeps its matching form.
      {"00000003", "VOL", "/", "/", false, "00000003 VOL"},
      {"00000003", "VOL", "/", ",", false, "00000003"},
  };
  Utf8MarcRecordClass record;
  record.InitializeSeriesNumberingTables();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.before + "|" + c.segment + "|" + c.separator + c.previous +
                 (c.last ? " last" : ""));
    std::string assembled = c.before;
    record.AppendSeriesNumberingSegment(assembled, c.segment, c.separator, c.previous, c.last);
    EXPECT_EQ(assembled, c.expected);
  }
}

TEST(SeriesSegmentAssemblyTest, CaptionTextBecomesFixedWordsOrIsDropped) {
  struct Case {
    std::string assembled;
    std::string caption;
    bool slash;
    bool numberSeen;
    bool closing;
    std::string expected;
    bool seriesBefore;
    bool seriesAfter;
  };
  const Case cases[] = {
      // A lone series word before the first number: SER before the last number.
      {"00000002", "SERIE", false, false, false, "SER 00000002", true, false},
      {"00000001 00000002", "SERIE", false, false, false, "00000001 SER 00000002", true, false},
      {"00000001 ABC", "SERIE", false, false, false, "00000001 ABC SER", true, false},
      {"", "SERIE", false, false, false, "SER ", true, false}, // not trimmed
      // A short or later series word is left for the caller to write as SER.
      {"", "SER", false, false, false, "", false, true},
      {"00000003", "SERIE", false, true, false, "00000003", false, true},
      // Supplement captions take their fixed form, unless a slash keeps the text.
      {"00000001", "SUPPL", false, true, false, "00000001 SUP", false, false},
      {"00000001", "SUPPL", true, true, false, "00000001 SUPPL", false, false},
      {"", "CMND", false, true, false, "CD", false, false},
      {"", "COLLOQUE", false, true, false, "CONG", false, false},
      // New series and hors série.
      {"", "NFBD", false, true, false, "NEW SER", false, false},
      {"", "N S", false, true, false, "NEW SER", false, false},
      {"", "SERIE NOUVELLE", false, true, false, "NEW SER", false, false},
      {"00000001 H", "H ZZZ", false, true, false, "00000001 HORS SER ZZZ", false, false},
      // Caption words are dropped, other words kept in their matching form.
      {"", "BD", false, true, false, "", false, false},
      {"", "zzz.", false, true, false, "ZZZ", false, false},
      // Closing text is standardized, or kept in its matching form after a slash.
      {"00000003", "VOLUME", false, true, true, "00000003 V", false, false},
      {"00000003", "VOLUME", true, true, true, "00000003 VOLUME", false, false},
  };
  Utf8MarcRecordClass record;
  record.InitializeSeriesNumberingTables();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.assembled + "|" + c.caption);
    std::string assembled = c.assembled;
    std::string caption = c.caption;
    bool seriesSeen = c.seriesBefore;
    bool counterExpected = false;
    record.AppendCaptionAndNumber(assembled, caption, c.slash, c.numberSeen, c.closing, seriesSeen,
                                  counterExpected);
    EXPECT_EQ(assembled, c.expected);
    EXPECT_EQ(caption, "");
    EXPECT_EQ(seriesSeen, c.seriesAfter);
  }
}

// After DAI, TI or DI a counter word is dropped; the expectation lasts for one word only.
TEST(SeriesSegmentAssemblyTest, CounterWordFollowsAnOrdinalPrefix) {
  struct Case {
    std::string caption;
    bool counterBefore;
    std::string expected;
    bool counterAfter;
  };
  const Case cases[] = {
      {"DI", false, "", true},
      {"DAI", false, "", true},
      {"TI", false, "", true},
      {"CHUNG", true, "", false},
      {"CHUNG", false, "CHUNG", false},
      {"ZZZ", true, "ZZZ", false},
      {"DI ZZZ", false, "DI ZZZ", false}, // DI expects a counter only as the last word
  };
  Utf8MarcRecordClass record;
  record.InitializeSeriesNumberingTables();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.caption);
    std::string assembled;
    std::string caption = c.caption;
    bool seriesSeen = false;
    bool counterExpected = c.counterBefore;
    record.AppendCaptionAndNumber(assembled, caption, false, true, false, seriesSeen,
                                  counterExpected);
    EXPECT_EQ(assembled, c.expected);
    EXPECT_EQ(counterExpected, c.counterAfter);
  }
}

// Positions and lengths are not 16-bit: segments and caption texts past 32,767 octets are worked
// whole.
TEST(SeriesSegmentAssemblyTest, TextsLongerThan32767OctetsAreWorkedWhole) {
  const std::string word(40000, 'X');
  Utf8MarcRecordClass record;
  record.InitializeSeriesNumberingTables();
  std::string assembled;
  record.AppendSeriesNumberingSegment(assembled, word + " 12", " ", " ", true);
  EXPECT_TRUE(assembled == word + " 00000012");

  assembled = "00000001";
  record.AppendSeriesNumberingSegment(assembled, "2 " + word + " SERIE", " ", " ", true);
  EXPECT_TRUE(assembled == "00000001 00000002 " + word + " SER");

  std::string number(40000, '7');
  assembled.clear();
  record.AppendPaddedNumber(assembled, number);
  EXPECT_TRUE(assembled == std::string(40000, '7'));
}

} // namespace
} // namespace vellum
