// Filing keys of heading dates and the era, circa and date-finding operations behind them.
#include "cataloging/date_sort_forms.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "record/utf8_marc_record.h"

namespace vellum {
namespace {

// A key is the start, a letter and the end counted down from 9999, so that a longer span gets a
// smaller key. "1900-1980" gives 1900 and 00, then D, then 9999 - 1980 = 8019 and 00. A century
// ends in its 99th year: the 18th runs from 1700 to 1799, and 9999 - 1799 = 8200. A start before
// the era is 0000 and the year taken from 99999, so 100 B.C. gives 99899 and files ahead of later
// starts.
TEST(DateSortFormTest, KeysFileDatesByTime) {
  struct Case {
    const char *date;
    const char *key;
  };
  const Case cases[] = {
      {"1900-1980", "190000D801900"},
      {"1900-", "190000D999900"},
      {"18TH CENTURY", "170000D820000"},
      {"17TH-18TH CENTURIES", "160000D820000"},
      {"18th cent.", "170000D820000"},
      {"CA. 1900", "190000D809900"},
      {"ca. 1900", "190000D809900"},
      {"1990 JAN. 5", "19900105D80090105"},
      {"1990 Jan. 5-1991 Feb. 10", "19900105D80080210"},
      {"100 B.C.", "00009989900D0000010000"},
      {"100 B.C.-100 A.D.", "00009989900C989900"},
      {"100 B.C.E.", "00009989900C989900"},
      {"0 B.C.", "00009999800D0000000000"},
      {"1 B.C.", "00009999800D0000000100"},
      {"UNDATED", "000100D999900"},
      {"", "000100D999900"},
  };
  // The month words are read through the record's own matching form, in either encoding.
  for (const char *set : {"V", "U"}) {
    Utf8MarcRecordClass record;
    record.CharacterSetOut(set);
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(set) + " " + c.date);
      EXPECT_EQ(record.SfdSortingFormD(c.date), c.key);
    }
  }
}

// Later starts file later, and of two dates with the same start the longer span files first.
TEST(DateSortFormTest, KeysOrderAsTheDatesDo) {
  Utf8MarcRecordClass record;
  // Three entries start in plain 1900 and differ in their ends alone: 1990 gives 8009, 1950 gives
  // 8049 and the single year 8099. A month takes the place of the 00 after the year, which puts
  // January and February behind them.
  const char *const inOrder[] = {"200 B.C.",    "100 B.C.",  "18TH-19TH CENTURIES",
                                 "1900-1990",   "1900-1950", "1900",
                                 "1900 JAN. 5", "1900 FEB.", "1950-1960"};
  for (std::size_t i = 1; i < std::size(inOrder); ++i) {
    SCOPED_TRACE(inOrder[i]);
    // The comparison is strict, so two equal keys fail as well. Checking neighbours is enough to
    // prove the order of the whole list.
    EXPECT_LT(record.SfdSortingFormD(inOrder[i - 1]), record.SfdSortingFormD(inOrder[i]));
  }
}

// The key is two digits of month and two of day. A word that names no month gives 00 and keeps the
// day, a missing day gives 00, and a longer number keeps its last two digits, so 125 becomes 25.
// Empty text gives an empty key, not 0000.
TEST(DateSortFormTest, MonthDayKeys) {
  struct Case {
    const char *set;
    std::string text;
    const char *key;
  };
  const Case cases[] = {
      {"V", "MARCH 3", "0303"},
      {"V", "JUNE", "0600"},
      {"V", "SUMMER 12", "0012"},
      {"V", "", ""},
      {"V", "SEPT. 15", "0915"},
      {"V", "DEC 125", "1225"},
      {"V", "MA 3", "0003"},
      // M\u00c4R: the umlaut before its letter in MARC-8, after it in UTF-8.
      {"V",
       "M\xE8"
       "AR 3",
       "0303"},
      {"U", "MA\xCC\x88R 3", "0303"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.set) + " " + c.text);
    Utf8MarcRecordClass record;
    record.CharacterSetOut(c.set);
    EXPECT_EQ(record.SfdSortingFormDExtension(c.text), c.key);
  }
}

// The text is changed in place: the comma before a mark goes, and one blank is left or put in.
// "B.C.E." sets both flags, since it also contains "C.E.". The undotted "BC" counts after a blank
// but not straight after a comma, and lower-case marks are not seen.
TEST(DateSortFormTest, EraMarkersSetFlagsAndFreeTheMarkFromItsComma) {
  struct Case {
    const char *text;
    const char *after;
    bool beforeCommonEra;
    bool commonEra;
  };
  const Case cases[] = {
      {"500, B.C.", "500 B.C.", true, false},
      {"500,B.C.", "500 B.C.", true, false},
      {"500, B. C.", "500 B. C.", true, false},
      {"500,B. C.", "500 B. C.", true, false},
      {"500, BC", "500 BC", true, false},
      {"500,BC", "500,BC", false, false},
      {"100 B.C.E.", "100 B.C.E.", true, true},
      {"100 B.C.-100 A.D.", "100 B.C.-100 A.D.", true, true},
      {"1066, A.D.", "1066 A.D.", false, true},
      {"1066,C. E.", "1066 C. E.", false, true},
      {"1066 AD", "1066 AD", false, false},
      {"500 b.c.", "500 b.c.", false, false},
      {"1900", "1900", false, false},
  };
  Utf8MarcRecordClass record;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    // Both flags start as the opposite of what is expected, so a flag that the call fails to write
    // shows up as an error.
    bool beforeCommonEra = !c.beforeCommonEra;
    bool commonEra = !c.commonEra;
    record.DetectEraMarkers(text, beforeCommonEra, commonEra);
    EXPECT_EQ(text, c.after);
    EXPECT_EQ(beforeCommonEra, c.beforeCommonEra);
    EXPECT_EQ(commonEra, c.commonEra);
  }
}

// Marks are matched in upper case and may stand anywhere in the text. At the end only one full
// stop goes, so "1900.." keeps one, and the blank before a mark inside the text stays, as in "100
// -50".
TEST(DateSortFormTest, EraAndCircaMarkersAreRemoved) {
  struct Case {
    const char *text;
    const char *removed;
  };
  const Case cases[] = {
      {"CA. [1850?]", "1850?"},
      {"100 B.C.E.", "100"},
      {"", ""},
      {"100 B. C. E.-50 BCE", "100 -50"},
      {"1066 AD", "1066"},
      {"1900 CA. 1910", "1900 1910"},
      {"(1850-1900),", "1850-1900"},
      {"{1900} .", "1900"},
      {"1900. ", "1900."},
      {"1900..", "1900."},
      {"ca. 1900", "ca. 1900"},
  };
  Utf8MarcRecordClass record;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(record.RemoveEraAndCircaMarkers(c.text), c.removed);
  }
}

// The find is four characters long but need not be four digits, as "12 A" shows. 0950 is passed
// over for 1950. When nothing fits, the text comes back whole, so an empty result does not signal
// failure.
TEST(DateSortFormTest, FindDateInString) {
  struct Case {
    const char *text;
    const char *found;
  };
  const Case cases[] = {
      {"ABOUT 0950 OR 1950", "1950"},
      {"VOL. 12, 1850", "1850"},
      {"NO. 12 A", "12 A"},
      {"NO. 12", "NO. 12"},
      {"ABC", "ABC"},
      {"1850", "1850"},
      {"", ""},
  };
  Utf8MarcRecordClass record;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(record.FindDateInString(c.text), c.found);
  }
}

// Centuries past the 16-bit range and numbers of any length are read without an overflow
// error; the years keep only their last four digits, as the layout has room for.
TEST(DateSortFormTest, WideCenturiesAndNumbersDoNotOverflow) {
  struct Case {
    const char *date;
    const char *key;
  };
  // The 328th century runs from 32700 to 32799. Its last four digits are 2700 and 2799, and 9999 -
  // 2799 = 7200.
  const Case cases[] = {
      {"328TH CENTURY", "270000D720000"},
      {"400TH CENTURY", "990000D000000"},
      {"32768TH-32769TH CENTURIES", "670000D310000"},
      // Twenty nines read as eighteen: 999999999999999998 then "00" or "99".
      {"99999999999999999999TH CENTURY", "980000D010000"},
      {"1990 JAN. 99999999999999999999", "19900199D80090199"},
  };
  Utf8MarcRecordClass record;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.date);
    std::string key;
    EXPECT_NO_THROW(key = record.SfdSortingFormD(c.date));
    EXPECT_EQ(key, c.key);
  }
}

// Leading blanks are skipped and reading stops at the first character that is no digit. The
// largest 64-bit value is still read whole; one more no longer fits and falls back to its first 18
// digits. The sign is not counted among the 18.
TEST(DateSortFormTest, LeadingNumberValueReadsAnyLength) {
  struct Case {
    const char *text;
    std::int64_t value;
  };
  const Case cases[] = {
      {"18TH", 18},
      {"  -5 B", -5},
      {"", 0},
      {"ABC 12", 0},
      {"9223372036854775807", 9223372036854775807},
      {"9223372036854775808", 922337203685477580},
      {"-123456789012345678901", -123456789012345678},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(cataloging::LeadingNumberValue(c.text), c.value);
  }
}

} // namespace
} // namespace vellum
