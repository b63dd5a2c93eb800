/*
 * Checks which character-set letters a record starts with, and that CharacterSetOut sets the
 * output letter together with the two flags that depend on it.
 */
#include <gtest/gtest.h>

#include "record/utf8_marc_record.h"

namespace vellum {
namespace {

TEST(CharacterSetStateTest, NewRecordObject) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.CharacterSetInSetting, "V");
  EXPECT_EQ(record.OutputCharacterSet, "V");
  EXPECT_EQ(record.RecordCharacterSet, "");
  EXPECT_FALSE(record.Utf8Mode);
  EXPECT_FALSE(record.LcPatternOutput);
  EXPECT_FALSE(record.TranslationChangedRecord);
  EXPECT_EQ(record.NormalizationScheme(), "V");
}

TEST(CharacterSetStateTest, UtfLcPatternFollowsTheOutputSet) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut("ULC");
  EXPECT_EQ(record.OutputCharacterSet, "U");
  EXPECT_TRUE(record.Utf8Mode);
  EXPECT_TRUE(record.LcPatternOutput);
  // The same record is reused, so a flag left over from ULC would show here.
  record.CharacterSetOut("V");
  EXPECT_EQ(record.OutputCharacterSet, "V");
  EXPECT_FALSE(record.Utf8Mode);
  EXPECT_FALSE(record.LcPatternOutput);
  // Y reads back as M.
  record.CharacterSetOut("Y");
  EXPECT_EQ(record.OutputCharacterSet, "M");
}

} // namespace
} // namespace vellum
