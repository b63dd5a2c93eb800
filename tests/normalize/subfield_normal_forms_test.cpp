#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "support/store_helpers.h"

namespace vellum {
namespace {

using test_support::HoldIn;
using test_support::kSf;

std::string FormUnder(const std::string &set, const std::string &scheme, const std::string &text,
                      bool nacoComma) {
  Utf8MarcRecordClass record;
  HoldIn(record, set);
  record.NormalizationScheme(scheme);
  return nacoComma ? record.NacoCommaForm(text) : record.NormString(text, true);
}

struct FormCase {
  const char *set;
  const char *code;
  std::string text;
};

// clang-format off
const std::vector<FormCase> kFormCases = {
    {"V", "a", "Smith, John,  1950-"},
    {"V", "a", "Smith,"},
    {"V", "b", "x, y"},
    {"M", "a", "A" + kSf + "b c, d"},
    {"V", "c", "  blanks  at both ends  "},
    {"U", "a", "M\xC3\xBCller, Hans"},
    {"U", "b", "x" + kSf + "yz"},
    {"U", "a", "x" + kSf + "y, z"},
    {"U", "c", "\xCE\xB1\xCE\xB2 \xE2\x80\x94 end"},
};
// clang-format on

TEST(StoredSubfieldFormsTest, FirstSubfieldCarriesTheFormsOfEachScheme) {
  for (const FormCase &c : kFormCases) {
    for (const std::string callerScheme : {"V", "P"}) {
      Utf8MarcRecordClass record;
      HoldIn(record, c.set);
      record.NormalizationScheme(callerScheme);
      record.FldAdd("500", "  ", "");
      record.SfdAdd(c.code, c.text); // the new subfield is the current one

      const bool isA = std::string(c.code) == "a";
      EXPECT_EQ(record.SfdText(), c.text);
      EXPECT_EQ(record.SfdNorm(), FormUnder(c.set, "V", c.text, false)) << c.text;
      EXPECT_EQ(record.SfdNormNaco(), FormUnder(c.set, "P", c.text, isA)) << c.text;
      // The caller's scheme stays in force, in the record and in its character object.
      EXPECT_EQ(record.NormalizationScheme(), callerScheme);
      EXPECT_EQ(record.CharObj().NormalizationScheme(), callerScheme);
    }
  }
}

TEST(StoredSubfieldFormsTest, LaterSubfieldsCarryTheFormsOfTheSchemeInForce) {
  for (const FormCase &c : kFormCases) {
    for (const std::string callerScheme : {"V", "P"}) {
      Utf8MarcRecordClass record;
      HoldIn(record, c.set);
      record.NormalizationScheme(callerScheme);
      record.FldAdd("500", "  ", kSf + "9first");
      record.SfdAdd(c.code, c.text); // the new subfield is the current one, wherever it went
      ASSERT_EQ(record.SfdCode(), c.code);

      const std::string form = FormUnder(c.set, callerScheme, c.text, false);
      const std::string stored = record.SfdText();
      const auto comma = stored.find(',');
      const bool innerComma = comma != std::string::npos && comma + 1 < stored.size();
      EXPECT_EQ(record.SfdNorm(), form) << c.text;
      EXPECT_EQ(record.SfdNormNaco(), std::string(c.code) == "a" && innerComma
                                          ? FormUnder(c.set, callerScheme, stored, true)
                                          : form)
          << c.text;
      EXPECT_EQ(record.NormalizationScheme(), callerScheme);
    }
  }
}

TEST(StoredSubfieldFormsTest, FormsOfAFilingTextLeaveItsNonfilingPartOut) {
  struct Case {
    const char *set;
    const char *recordType; // leader/06
    const char *tag;
    const char *indicators;
    std::string text;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"V", "a", "245", "14", "The title"},
      {"V", "a", "245", "10", "The title"},
      {"V", "a", "500", "  ", "The note"},
      {"V", "a", "246", "3 ", "\x88The \x89other title"},
      {"V", "a", "246", "3 ", "no \x89" "end mark first"},
      {"U", "a", "246", "3 ", "\xC2\x98The \xC2\x9Cother title"},
      {"U", "a", "245", "12", "\xC3\x89l titulo"},
      {"V", "z", "130", " 4", "The heading"},
  };
  // clang-format on
  for (const Case &c : cases) {
    Utf8MarcRecordClass record;
    HoldIn(record, c.set);
    record.RecordLeader = std::string("00000n") + c.recordType + "m  2200000 a 4500";
    record.FldAdd(c.tag, c.indicators, kSf + "a" + c.text + kSf + "bmore");
    ASSERT_TRUE(record.SfdMoveFirst()) << c.text;

    const std::string filing =
        record.SubfieldFilingText("a", c.tag, c.indicators, record.SfdText());
    EXPECT_EQ(record.SfdNorm(), FormUnder(c.set, "V", filing, false)) << c.text;
    EXPECT_EQ(record.SfdNormNaco(), FormUnder(c.set, "P", filing, true)) << c.text;
  }
}

TEST(StoredSubfieldFormsTest, FormsMayBeWrittenOverTheirOwnText) {
  Utf8MarcRecordClass record;
  std::string expectedNorm;
  std::string expectedNaco;
  record.StoredSubfieldNormalForms("a", "Smith, John", "Smith, John", expectedNorm, expectedNaco);

  std::string text = "Smith, John";
  std::string naco;
  record.StoredSubfieldNormalForms("a", text, text, text, naco);
  EXPECT_EQ(text, expectedNorm);
  EXPECT_EQ(naco, expectedNaco);
}

TEST(SubfieldNormalFormsTest, CommaRule) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.NacoCommaForm("Smith, John"), "SMITH, JOHN");
  EXPECT_EQ(record.NacoCommaForm("Smith, John, 1900-"), "SMITH, JOHN 1900");
  EXPECT_EQ(record.NacoCommaForm("Smith,"), "SMITH");
  EXPECT_EQ(record.NacoCommaForm(",Smith"), ", SMITH");
  EXPECT_EQ(record.NacoCommaForm("Smith"), "SMITH");
}

TEST(SubfieldNormalFormsTest, StoredFormsUnderBothSchemes) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut("U");
  record.NormalizationScheme("P");
  std::string norm, naco;
  record.StoredSubfieldNormalForms("a", "Smith, John", "Smith, John", norm, naco);
  EXPECT_EQ(norm, "SMITH JOHN");
  EXPECT_EQ(naco, "SMITH, JOHN");
  record.StoredSubfieldNormalForms("d", "1900-1980,", "1900-1980,", norm, naco);
  EXPECT_EQ(norm, "1900 1980");
  EXPECT_EQ(naco, "1900 1980");
  // Under "P" a delimiter inside UTF-8 text survives; under "V" it does not.
  record.StoredSubfieldNormalForms("b", "x" + kSf + "y", "x" + kSf + "y", norm, naco);
  EXPECT_EQ(norm, "XY");
  EXPECT_EQ(naco, "X" + kSf + "Y");
  EXPECT_EQ(record.NormalizationScheme(), "P");
}

TEST(SubfieldNormalFormsTest, FilingTextOfA) {
  Utf8MarcRecordClass record;
  record.RecordLeader = "00000nam a2200000 a 4500";
  EXPECT_EQ(record.SubfieldFilingText("a", "245", "14", "The guide"), "Guide");
  EXPECT_EQ(record.SubfieldFilingText("b", "245", "14", "The guide"), "The guide");
  EXPECT_EQ(record.SubfieldFilingText("a", "130", " 4", "Das Buch"), "Das Buch");
  record.RecordLeader = "00000nz  a2200000n  4500";
  EXPECT_EQ(record.SubfieldFilingText("a", "130", " 4", "Das Buch"), "Buch");
}

} // namespace
} // namespace vellum
