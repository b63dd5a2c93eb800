#include <gtest/gtest.h>

#include <string>

#include "record/utf8_marc_record.h"
#include "support/utf8_text.h"

namespace vellum {
namespace {

using test_support::Utf8Of;

struct PatternCase {
  std::string numbering;
  std::string expected;
};

TEST(SeriesPatternsTest, Pattern1WorksOnTheMatchingForm) {
  const PatternCase cases[] = {
      {"v. 12", "V 0"},
      {"Tome 2, fasc. 3", "TOME 0 FASC 0"},
      {"v. 1, etc.", "V 0"},
      {"new ser., v. 10", "V 0"},
      {"N.F., Bd. 5", "BD 0"},
      {"nouv. ser., t. 4", "T 0"},
      {"1990-", "0"},
      {"1 2 3", "0"},       // numbers apart by a blank merge
      {"v. 1-2, 3", "V 0"}, //
      {"v. 1 etc. etc.", "V 0"},
      {"etc.", "ETC"}, // too short for the closing "etc." to go
      {"", ""},
  };
  Utf8MarcRecordClass marc8Record;
  Utf8MarcRecordClass utf8Record;
  utf8Record.CharacterSetOut("U");
  for (const PatternCase &c : cases) {
    SCOPED_TRACE(c.numbering);
    EXPECT_EQ(marc8Record.ReduceSeriesNumberingToPattern1(c.numbering), c.expected);
    EXPECT_EQ(utf8Record.ReduceSeriesNumberingToPattern1(c.numbering), c.expected);
  }
  EXPECT_EQ(utf8Record.ReduceSeriesNumberingToPattern1("To" + Utf8Of(0x0308) + "m 12"), "TOM 0");
}

TEST(SeriesPatternsTest, Pattern1GivesTheCallersSchemeBack) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut("U");
  record.NormalizationScheme("P");
  EXPECT_EQ(record.ReduceSeriesNumberingToPattern1("v. 12"), "V 0");
  EXPECT_EQ(record.NormalizationScheme(), "P");
}

TEST(SeriesPatternsTest, Pattern2KeepsCaseAndPunctuation) {
  const PatternCase cases[] = {
      {"v. 12", "v. 0"},
      {"no. 1-3", "no. 0"},
      {"Bd. 23, Heft 4", "Bd. 0, Heft 0"},
      {"ser. B, v. 3", "ser. A, v. 0"}, // a capital alone stands for any letter
      {"NF 12", "A 0"},                 // capitals outside a word merge into one "A"
      {"new ser., v. 10, etc.", ", v. 0"},
      {"N.F. 5", "0"},
      {"N. F., Bd. 5", ", Bd. 0"},
      {"NOUV. SER. 2", "0"},
      {"Nouv.ser. 2", "0"},
      {"v. 1.2, 3", "v. 0"}, // "0.0" and "0,0" merge; "0, 0" too
      {"v. 3.", "v. 0"},     // a full stop after the number goes
      {"Ser. B.", "Ser. A"},
      {"B", "A"},
      {"", ""},
  };
  Utf8MarcRecordClass marc8Record;
  Utf8MarcRecordClass utf8Record;
  utf8Record.CharacterSetOut("U");
  for (const PatternCase &c : cases) {
    SCOPED_TRACE(c.numbering);
    EXPECT_EQ(marc8Record.ReduceSeriesNumberingToPattern2(c.numbering), c.expected);
    EXPECT_EQ(utf8Record.ReduceSeriesNumberingToPattern2(c.numbering), c.expected);
  }
}

// MARC-8 text is read by octet: only the first capital looks at the MARC-8 category of its
// neighbour, every other capital at ASCII small letters alone.
TEST(SeriesPatternsTest, Pattern2ReadsMarc8ByOctet) {
  const PatternCase cases[] = {
      {"S\xB2r 3", "S\xB2r 0"}, // 0xB2 (o slash) is a small letter after the first capital
      {"1B\xB2", "0A\xB2"},     // ... but not after any later one
      {"aB", "aB"},
      {"Ba", "Ba"},
  };
  Utf8MarcRecordClass record;
  for (const PatternCase &c : cases) {
    SCOPED_TRACE(c.numbering);
    EXPECT_EQ(record.ReduceSeriesNumberingToPattern2(c.numbering), c.expected);
  }
}

// UTF-8 text is read by character and category: any capital, any small letter, any digit.
TEST(SeriesPatternsTest, Pattern2ReadsUtf8ByCategory) {
  const std::string eAcuteCapital = Utf8Of(0x00C9);
  const std::string eAcuteSmall = Utf8Of(0x00E9);
  const std::string delta = Utf8Of(0x0394);
  const std::string arabicThree = Utf8Of(0x0663);
  const PatternCase cases[] = {
      {"ser. " + delta + ", v. " + arabicThree, "ser. A, v. 0"},
      {eAcuteCapital + ". 3", "A. 0"}, // no small letter beside it
      {eAcuteCapital + "mile 3", eAcuteCapital + "mile 0"},
      {eAcuteSmall + "B", eAcuteSmall + "B"}, // after a small letter beyond ASCII
      {eAcuteCapital + "B 3", "A 0"},
      {"\xC3 5", "\xC3 0"}, // a first octet without its continuation is a character alone
  };
  Utf8MarcRecordClass record;
  record.CharacterSetOut("U");
  for (const PatternCase &c : cases) {
    SCOPED_TRACE(c.numbering);
    EXPECT_EQ(record.ReduceSeriesNumberingToPattern2(c.numbering), c.expected);
  }
}

} // namespace
} // namespace vellum
