/*
 * Checks how a record takes, keeps and gives back its normalization scheme. The scheme is read
 * from the record and from its character object, because the two must agree. A refused value must
 * leave the scheme in force untouched, and the guard must undo its change when an exception
 * unwinds its scope.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "normalize/normalization_scheme_guard.h"
#include "record/utf8_marc_record.h"
#include "support/record_builders.h"

namespace vellum {
namespace {

using test_support::kSf;

TEST(NormalizationSchemeTest, AcceptsLettersPAndVInAnyCase) {
  struct SchemeCase {
    const char *value;
    const char *stored;
  };
  // The first letter after leading blanks decides, in either case: "  vx" is stored as "V" and
  // "Personal" as "P".
  for (const SchemeCase &c : std::vector<SchemeCase>{
           {"P", "P"}, {"v", "V"}, {" p ", "P"}, {"Personal", "P"}, {"  vx", "V"}}) {
    Utf8MarcRecordClass record;
    if (std::string(c.stored) == "V") {
      record.NormalizationScheme("P"); // so that "V" is seen to be stored
    }
    record.NormalizationScheme(c.value);
    EXPECT_EQ(record.NormalizationScheme(), c.stored) << c.value;
    EXPECT_EQ(record.CharObj().NormalizationScheme(), c.stored) << c.value;
  }
}

TEST(NormalizationSchemeTest, RefusesOtherValuesWith380AndKeepsTheScheme) {
  for (const std::string &value : std::vector<std::string>{"x", "", "   ", "1", kSf}) {
    Utf8MarcRecordClass record;
    EXPECT_EQ(record.NormalizationScheme(), "V");
    // Moves off the initial "V", so that a refused value which reset the scheme would show below.
    record.NormalizationScheme("P");
    try {
      record.NormalizationScheme(value);
      ADD_FAILURE() << "no error for \"" << value << '"';
    } catch (const AutomationError &error) {
      EXPECT_EQ(error.Number(), 380);
      EXPECT_EQ(error.Source(), "MarcClass");
      EXPECT_EQ(error.Description(), "Invalid value for NormalizationScheme property");
    }
    EXPECT_EQ(record.NormalizationScheme(), "P") << value;
    EXPECT_EQ(record.CharObj().NormalizationScheme(), "P") << value;
  }
  Utf8MarcRecordClass fresh;
  EXPECT_THROW(fresh.NormalizationScheme("x"), AutomationError);
  EXPECT_EQ(fresh.NormalizationScheme(), "V");
}

TEST(NormalizationSchemeGuardTest, RestoresTheSchemeWhenAnErrorLeaves) {
  Utf8MarcRecordClass record;
  record.NormalizationScheme("P");
  try {
    // The guard lives inside the try block, so its destructor has run before the handler is
    // entered and the checks after it see "P" again.
    NormalizationSchemeGuard scheme(record, "V");
    EXPECT_EQ(record.NormalizationScheme(), "V");
    throw std::runtime_error("inside");
  } catch (const std::runtime_error &) {
  }
  EXPECT_EQ(record.NormalizationScheme(), "P");
  EXPECT_EQ(record.CharObj().NormalizationScheme(), "P");
}

} // namespace
} // namespace vellum
