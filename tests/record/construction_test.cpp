#include <gtest/gtest.h>

#include <string>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "support/record_setup.h"
#include "support/record_state.h"

namespace vellum {
namespace {

using test_support::kSf;

TEST(ConstructionTest, ANewObjectHoldsAnEmptyRecordWithDefaultSettings) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.FldPointer(), -1);
  EXPECT_FALSE(record.FldWasFound());
  EXPECT_EQ(record.SfdPointer(), -1);
  EXPECT_EQ(record.Leader(), "");
  EXPECT_EQ(RecordTestAccess::SlotsInUse(record), 0);
  EXPECT_EQ(record.MarcRecordFormat(), "B");
  EXPECT_EQ(record.CharacterSetIn(), "V");
  EXPECT_EQ(record.CharacterSetOut(), "V");
  EXPECT_FALSE((record.CharacterSetOut() == "U"));
  EXPECT_EQ(record.NormalizationScheme(), "V");
  EXPECT_EQ(record.SortingIndicatorFor653Field(), "9");
  EXPECT_TRUE(record.TestFieldOrder());
  EXPECT_TRUE(record.TestSubfieldOrder());
  EXPECT_FALSE(record.MakeNoChange());
  EXPECT_EQ(record.FldOrderFolder(), "");
  EXPECT_EQ(record.SfdMax(), 167);
  for (const FormatGroup group : {FormatGroup::Authority, FormatGroup::Bibliographic,
                                  FormatGroup::Holdings, FormatGroup::Other})
    EXPECT_TRUE(RecordTestAccess::PendingRuleCompletion(record).IsMarked(group));
  EXPECT_EQ(RecordTestAccess::SelectedSubfieldRule(record), &kNoSubfieldOrder);
  EXPECT_EQ(record.Nuc(), "");
  EXPECT_FALSE(record.AustralianSubdivisionPractice());
  EXPECT_EQ(RecordTestAccess::Subfield6Marker(record), kSf + "6");
  EXPECT_EQ(RecordTestAccess::LocalSubfield5Text(record), kSf + "5---");
  EXPECT_EQ(RecordTestAccess::NonUnicodeSet(record), "V");
  EXPECT_EQ(kNewLeaderTemplate, "00000n    2200000n  4500");
  ASSERT_NE(RecordTestAccess::CharacterObject(record), nullptr)
      << "the constructor asks it for its control characters";
}

TEST(ConstructionTest, Default008Patterns) {
  Utf8MarcRecordClass record;
  struct Case {
    const char *letter;
    std::string pattern;
  };
  const std::string blank10(10, ' ');
  const Case cases[] = {
      {"A", "000000n| aaannaabn" + blank10 + "|n ana     d"},
      {"B", "000000n" + std::string(22, ' ') + "000 0     d"},
      {"D", "000000n" + std::string(19, ' ') + "|   000 0    d"},
      {"F", "000000n" + std::string(11, ' ') + "|||" + std::string(12, ' ') + "|     d"},
      {"H", "0000000u    8   1001uu   0000000"},
      {"M", "000000n" + std::string(11, ' ') + "|||" + std::string(18, ' ') + "d"},
      {"P", "000000n" + std::string(18, ' ') + "|     0       d"},
      {"Q", "000000uuuuuuunk"},
      {"S", "000000n" + std::string(12, ' ') + "|         0         d"},
      {"U", "000000n" + std::string(32, ' ') + "d"},
      {"W", "000000aaaaaaaa"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(record.Default008Pattern(c.letter), c.pattern) << c.letter;
  for (const char *none : {"", "O", "b", "BB"})
    EXPECT_EQ(record.Default008Pattern(none), "");
  EXPECT_EQ(record.Default008Pattern("U").size(), 40u);
  EXPECT_EQ(record.Default008Pattern("H").size(), 32u);
}

TEST(ConstructionTest, ObjectsDoNotShareState) {
  Utf8MarcRecordClass first;
  Utf8MarcRecordClass second;
  first.SetSfdOrder("B", "245", "ba");
  first.ClearFldOrder("A");
  first.SortingIndicatorFor653Field("1");
  first.Nuc("DLC");
  std::string type = "A";
  EXPECT_NE(second.SummarizeFieldOrderInstructions(type), "");
  EXPECT_EQ(second.SortingIndicatorFor653Field(), "9");
  EXPECT_EQ(second.Nuc(), "");
  test_support::OfFormat(second, "B");
  second.SelectSfdOrderForTag("245");
  EXPECT_EQ(RecordTestAccess::SelectedSubfieldRule(second)->GroupCount, 2) << "6a{#bcfghknps}";
}

TEST(CharacterSetStateTest, NewRecordObject) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.CharacterSetIn(), "V");
  EXPECT_EQ(record.CharacterSetOut(), "V");
  EXPECT_EQ(RecordTestAccess::SetReadFromText(record), "");
  EXPECT_FALSE((record.CharacterSetOut() == "U"));
  EXPECT_FALSE(RecordTestAccess::LcPatternOutput(record));
  EXPECT_FALSE(record.MarcRecordTranslated());
  EXPECT_EQ(record.NormalizationScheme(), "V");
}

} // namespace
} // namespace vellum
