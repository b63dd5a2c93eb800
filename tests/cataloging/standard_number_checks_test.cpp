#include <gtest/gtest.h>

#include <string>

#include "record/utf8_marc_record.h"

namespace vellum {
namespace {

TEST(StandardNumberChecksTest, CheckISXNReadsTheCheckCharacterOfEachForm) {
  struct Case {
    const char *number;
    bool expected;
  };
  const Case cases[] = {
      {"0-306-40615-2", true},      // ISBN-10
      {"978-0-306-40615-7", true},  // ISBN-13
      {"0378-5955", true},          // ISSN
      {"0000-006X", true},          // ISSN checked by "X"
      {"0-8044-2957-X", true},      // ISBN-10 checked by "X"
      {"0-8044-2957-x", true},      // upper-cased before the check
      {"M-2306-7118-7", true},      // ISMN: 9 + 2 + 9 + 0 + 18 + 7 + 3 + 1 + 24 + 7 = 80
      {"m-2306-7118-7", true},      //
      {"979-0-2600-0043-8", true},  // an ISMN-13 passes as an ISBN-13
      {"0-306-40615-X", false},     // wrong check character
      {"0-306-40615-3", false},     //
      {"978-0-306-40615-8", false}, //
      {"0378-5954", false},         //
      {"M-2306-7118-6", false},     //
      {"0306406152 (pbk.)", false}, // a qualifier makes the length wrong
      {"03A6406152", false},        // a letter before the check character
      {"978030640615X", false},     // "X" never checks an ISBN-13
      {"978A306406157", false},     // an ISBN-13 is thirteen digits
      {"M1000000", false},          // an ISMN is "M" and nine digits
      {"M2306A1187", false},        //
      {"12345", false},             //
      {"", false},                  //
      {"----------", false},        // nothing left once the hyphens go
  };
  Utf8MarcRecordClass marc8Record;
  Utf8MarcRecordClass utf8Record;
  utf8Record.CharacterSetOut("U");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(marc8Record.CheckISXN(c.number), c.expected);
    EXPECT_EQ(utf8Record.CheckISXN(c.number), c.expected);
  }
}

TEST(StandardNumberChecksTest, ConvertISBN10To13GivesAFreshCheckDigitAndKeepsTheQualifier) {
  struct Case {
    const char *number;
    const char *expected;
  };
  const Case cases[] = {
      {"0-306-40615-2", "9780306406157"},
      {"0306406152 (pbk.)", "9780306406157 (pbk.)"},
      {"306406152", "9780306406157"},     // an SBN
      {"0-306-40615-X", "9780306406157"}, // the old check character is never read
      {"0-8044-2957-X", "9780804429573"}, //
      {"0-8044-2957-x", "9780804429573"}, // a small "x" there is the check character
      {"080442957x (pbk.)", "9780804429573 (pbk.)"},
      {"0-306-40615-2 (v. 1-2)", "9780306406157 (v. 1-2)"}, // the qualifier keeps its hyphens
      {"12345", "12345"},
      {"1-2-3", "123"},
      {"1-2-3 (v. 1-2)", "123 (v. 1-2)"},
      {"978-0-306-40615-7", "9780306406157"}, // thirteen characters come back without hyphens
      {"", ""},
  };
  Utf8MarcRecordClass record;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(record.ConvertISBN10To13(c.number), c.expected);
  }
}

TEST(StandardNumberChecksTest, ConvertISBN13To10TakesOnly978NumbersOfThirteenCharacters) {
  struct Case {
    const char *number;
    const char *expected;
  };
  const Case cases[] = {
      {"978-0-306-40615-7", "0306406152"},
      {"978-0-8044-2957-3", "080442957X"},
      {"9780000000002", "0000000000"},     // a sum that is a multiple of 11 checks with "0"
      {"978-0-306-40615-0", "0306406152"}, // the old check digit is never read
      {"9780306406157 (pbk.)", "0306406152 (pbk.)"},
      {"978-0-306-40615-7 (v. 1-2)", "0306406152 (v. 1-2)"},
      {"979-0-2600-0043-8", "979-0-2600-0043-8"}, // not "978": unchanged, hyphens included
      {"978-0-306", "978-0-306"},                 // too short
      {"97803064061570", "97803064061570"},       // too long: no digit is dropped
      {"978-0-306-40615-70 (pbk.)", "978-0-306-40615-70 (pbk.)"},
      {"", ""},
  };
  Utf8MarcRecordClass record;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(record.ConvertISBN13To10(c.number), c.expected);
  }
}

} // namespace
} // namespace vellum
