/*
 * Checks the cataloging options of a record through their setters and getters. Setting the
 * institution codes fills two fields of the CatalogingSettings part, the codes and a subfield 5
 * list made from the same value, so the test reads each one back.
 */
#include <gtest/gtest.h>

#include <string>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "support/record_state.h"

namespace vellum {
namespace {

using test_support::kSf;

const std::string S5 = kSf + "5";

TEST(CatalogingSettingsTest, NucSetsTheInstitutionCodesAndTheLocalList) {
  struct Case {
    std::string value;
    std::string codes;
    std::string list;
  };
  const Case cases[] = {
      {"AAA BBB", "AAA BBB", S5 + "AAA " + S5 + "BBB"},
      {"DLC", "DLC", S5 + "DLC"},
      // The list is made from the value as given: stray blanks give empty entries.
      {" AAA  BBB ", "AAA BBB", S5 + " " + S5 + "AAA " + S5 + " " + S5 + "BBB " + S5},
  };
  // The list has one delimiter in front and one more after each blank, so the four blanks of the
  // last value give five delimiters, while the codes keep one blank between them.
  for (const Case &c : cases) {
    Utf8MarcRecordClass record;
    record.Nuc(c.value);
    EXPECT_EQ(record.Nuc(), c.codes) << c.value;
    EXPECT_EQ(PartOf<CatalogingSettings>(record).InstitutionCodes, c.codes) << c.value;
    EXPECT_EQ(PartOf<CatalogingSettings>(record).LocalSubfield5List, c.list) << c.value;
  }
}

TEST(CatalogingSettingsTest, NucWithoutCodesKeepsTheLocalList) {
  Utf8MarcRecordClass record;
  record.Nuc("AAA");
  record.Nuc("   ");
  EXPECT_EQ(record.Nuc(), "");
  // Blanks alone empty the codes but leave the list, so the two fields can differ.
  EXPECT_EQ(PartOf<CatalogingSettings>(record).LocalSubfield5List, S5 + "AAA");
}

TEST(CatalogingSettingsTest, AustralianSubdivisionPractice) {
  Utf8MarcRecordClass record;
  EXPECT_FALSE(record.AustralianSubdivisionPractice());
  record.AustralianSubdivisionPractice(true);
  EXPECT_TRUE(record.AustralianSubdivisionPractice());
  EXPECT_TRUE(PartOf<CatalogingSettings>(record).AustralianPractice);
}

} // namespace
} // namespace vellum
