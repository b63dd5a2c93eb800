#include <gtest/gtest.h>

#include <string>

#include "cataloging/roman_numerals.h"
#include "record/utf8_marc_record.h"
#include "support/utf8_text.h"

namespace vellum {
namespace {

using test_support::Utf8Of;

TEST(RomanNumeralTest, RomanNumberValueReadsFromTheLastLetter) {
  struct Case {
    std::string word;
    Long expected;
  };
  const Case cases[] = {
      {"MCMXC", 1990},
      {"MMXXIV", 2024},
      {"IIX", 8}, // every letter before a larger one is subtracted
      {"XX", 20},
      {"X IV", 14}, // the blank is passed over
      {"XQ", 0},    // a character with no letter value ends the reading
      {"ABC", 0},
      {"", 0},
      {"IIIIIIV", -1},
      {"xiv", 0},                // small letters have no value
      {"X" + Utf8Of(0x2160), 0}, // nor has ROMAN NUMERAL ONE
      {"MDCCCCLXXXX", 1990},
  };
  const Utf8MarcRecordClass record;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(record.RomanNumberValue(c.word), c.expected);
  }
}

TEST(RomanNumeralTest, IsThisARomanNumeralComparesTheWordAsPassedIn) {
  struct Case {
    const char *word;
    bool expected;
  };
  const Case cases[] = {
      {"XIV", true},
      {"XIIII", true},
      {"IIII", true},
      {"VIIII", true},
      {"MCMXC", true},
      {"MDCCCCLXXXX", true},
      {"", true},       // 0 is written as nothing in every
                        // place
      {"XCIIII", true}, // the styles mix place by place
      {"MMMM", true},
      {"IC", false},   // 99 is written XCIX and the like
      {"VX", false},   // 5 is written V
      {"xiv", false},  // valued from its normal form, XIV, but compared as given
      {"X IV", false}, // the forms have no blanks
      {" XIV", false},
      {"ABC", false},     // value 0, and not the empty word
      {"IIIIIIV", false}, // a negative value has no written form
      {"IIX", false},
      {"MCMCM", false},
  };
  Utf8MarcRecordClass marc8Record;
  Utf8MarcRecordClass utf8Record;
  utf8Record.CharacterSetOut("U");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(marc8Record.IsThisARomanNumeral(c.word), c.expected);
    EXPECT_EQ(utf8Record.IsThisARomanNumeral(c.word), c.expected);
  }
}

TEST(RomanNumeralTest, PlaceWritersWriteEachPlaceInBothStyles) {
  struct Case {
    Long value;
    const char *thousands, *hundreds, *hundredsAdditive, *tens, *tensAdditive, *units,
        *unitsAdditive;
  };
  const Case cases[] = {
      {0, "", "", "", "", "", "", ""},
      {1994, "M", "CM", "DCCCC", "XC", "LXXXX", "IV", "IIII"},
      {3888, "MMM", "DCCC", "DCCC", "LXXX", "LXXX", "VIII", "VIII"},
      {2444, "MM", "CD", "CCCC", "XL", "XXXX", "IV", "IIII"},
      {5173, "MMMMM", "C", "C", "LXX", "LXX", "III", "III"},
      {609, "", "DC", "DC", "", "", "IX", "VIIII"},
  };
  const Utf8MarcRecordClass record;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(record.RomanThousands(c.value), c.thousands);
    EXPECT_EQ(record.RomanHundreds(c.value), c.hundreds);
    EXPECT_EQ(record.RomanHundredsAdditive(c.value), c.hundredsAdditive);
    EXPECT_EQ(record.RomanTens(c.value), c.tens);
    EXPECT_EQ(record.RomanTensAdditive(c.value), c.tensAdditive);
    EXPECT_EQ(record.RomanUnits(c.value), c.units);
    EXPECT_EQ(record.RomanUnitsAdditive(c.value), c.unitsAdditive);
  }
}

// Every one of the eight joins of every value up to 3999 is a numeral and values back to itself.
TEST(RomanNumeralTest, EveryWrittenFormReadsBackAsItsValue) {
  Utf8MarcRecordClass record;
  for (Long value = 0; value < 4000; ++value) {
    const std::string thousands = record.RomanThousands(value);
    const std::string hundreds[] = {record.RomanHundreds(value),
                                    record.RomanHundredsAdditive(value)};
    const std::string tens[] = {record.RomanTens(value), record.RomanTensAdditive(value)};
    const std::string units[] = {record.RomanUnits(value), record.RomanUnitsAdditive(value)};
    for (const std::string &h : hundreds)
      for (const std::string &t : tens)
        for (const std::string &u : units) {
          const std::string word = thousands + h + t + u;
          ASSERT_EQ(record.RomanNumberValue(word), value) << word;
          ASSERT_TRUE(record.IsThisARomanNumeral(word)) << word;
        }
  }
}

Long ErrorNumberOf(const auto &call) {
  try {
    call();
  } catch (const AutomationError &error) {
    return error.Number();
  }
  return 0;
}

TEST(RomanNumeralTest, PlaceWritersRefuseANegativeValue) {
  const Utf8MarcRecordClass record;
  for (const Long value : {-1, -1000, -2147483647 - 1}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(ErrorNumberOf([&] { record.RomanThousands(value); }), errors::kInvalidCall);
    EXPECT_EQ(ErrorNumberOf([&] { record.RomanHundreds(value); }), errors::kInvalidCall);
    EXPECT_EQ(ErrorNumberOf([&] { record.RomanHundredsAdditive(value); }), errors::kInvalidCall);
    EXPECT_EQ(ErrorNumberOf([&] { record.RomanTens(value); }), errors::kInvalidCall);
    EXPECT_EQ(ErrorNumberOf([&] { record.RomanTensAdditive(value); }), errors::kInvalidCall);
    EXPECT_EQ(ErrorNumberOf([&] { record.RomanUnits(value); }), errors::kInvalidCall);
    EXPECT_EQ(ErrorNumberOf([&] { record.RomanUnitsAdditive(value); }), errors::kInvalidCall);
  }
}

TEST(RomanNumeralTest, ASumBeyondThirtyTwoBitsRaisesOverflow) {
  Utf8MarcRecordClass record;
  // 2,147,483 thousands still fit; one more does not.
  const std::string mostThousands(2147483, 'M');
  EXPECT_EQ(record.RomanNumberValue(mostThousands), 2147483000);
  EXPECT_EQ(ErrorNumberOf([&] { record.RomanNumberValue(mostThousands + "M"); }),
            errors::kOverflow);
  EXPECT_EQ(ErrorNumberOf([&] { record.IsThisARomanNumeral(mostThousands + "M"); }),
            errors::kOverflow);
  // Below the range too: each D before the final M is subtracted.
  const std::string manyFiveHundreds = std::string(4294970, 'D') + "M";
  EXPECT_EQ(ErrorNumberOf([&] { record.RomanNumberValue(manyFiveHundreds); }), errors::kOverflow);
  // The largest value still has its written form.
  EXPECT_TRUE(record.IsThisARomanNumeral(mostThousands));
}

TEST(RomanNumeralTest, CoreRecognizesOnlyTheExactJoins) {
  struct Case {
    const char *word;
    Long value;
    bool expected;
  };
  const Case cases[] = {
      {"MCMXC", 1990, true}, {"MCMXC", 1991, false}, {"MMCMXC", 1990, false}, // a thousand too many
      {"CMXC", 1990, false},                                                  // a thousand short
      {"", 0, true},         {"", -1, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(cataloging::IsWrittenFormOfRomanValue(c.word, c.value), c.expected);
  }
}

} // namespace
} // namespace vellum
