#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "support/record_state.h"

namespace vellum {
namespace {

using test_support::kSf;

// The combining class that follows a mark in a class list, as the translators look it up.
std::string ClassOf(std::string_view classes, const std::string &mark) {
  const auto at = classes.find(mark);
  return at == std::string_view::npos ? "" : std::string(classes.substr(at + mark.size(), 3));
}

TEST(ConstructionTest, ANewObjectHoldsAnEmptyRecordWithDefaultSettings) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.FldPointer(), -1);
  EXPECT_FALSE(record.FldWasFound());
  EXPECT_EQ(record.SfdPointer(), -1);
  EXPECT_EQ(record.Leader(), "");
  EXPECT_EQ(PartOf<FieldStore>(record).FieldSlotCount, 0);
  EXPECT_EQ(record.MarcRecordFormat(), "B");
  EXPECT_EQ(record.CharacterSetIn(), "V");
  EXPECT_EQ(record.CharacterSetOut(), "V");
  EXPECT_FALSE(PartOf<CharacterSetState>(record).Utf8Mode);
  EXPECT_EQ(record.NormalizationScheme(), "V");
  EXPECT_EQ(record.SortingIndicatorFor653Field(), "9");
  EXPECT_TRUE(record.TestFieldOrder());
  EXPECT_TRUE(record.TestSubfieldOrder());
  EXPECT_FALSE(record.MakeNoChange());
  EXPECT_EQ(record.FldOrderFolder(), "");
  EXPECT_EQ(record.SfdMax(), 167);
  for (const FormatGroup group : {FormatGroup::Authority, FormatGroup::Bibliographic,
                                  FormatGroup::Holdings, FormatGroup::Other})
    EXPECT_TRUE(PartOf<OrderRules>(record).OrderRulesDirty.IsMarked(group));
  EXPECT_EQ(PartOf<CursorState>(record).CurrentSubfieldOrder, &kNoSubfieldOrder);
  EXPECT_EQ(record.Nuc(), "");
  EXPECT_FALSE(record.AustralianSubdivisionPractice());
  EXPECT_EQ(PartOf<OrderRules>(record).Subfield6Marker, kSf + "6");
  EXPECT_EQ(PartOf<CatalogingSettings>(record).LocalSubfield5Text, kSf + "5---");
  EXPECT_EQ(PartOf<CharacterSetState>(record).NonUnicodeCharacterSet, "V");
  EXPECT_EQ(record.NewLeaderTemplate, "00000n    2200000n  4500");
  ASSERT_NE(PartOf<CharacterObjects>(record).CharObject, nullptr)
      << "the constructor asks it for its control characters";
}

TEST(ConstructionTest, ConstantTables) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.HighestYearValue, 9999);
  EXPECT_EQ(std::string(record.LowestYearText) + std::string(record.HighestYearText), "00009999");
  ASSERT_EQ(record.NacoOctetTokens.size(), 26u);
  EXPECT_EQ(record.NacoOctetTokens[18], '{');
  EXPECT_EQ(record.NacoOctetTokens.substr(23), "\xB9\xBA\xA9");
  EXPECT_EQ(record.NacoBlankOctetCodes, (std::array<Integer, 6>{192, 194, 195, 196, 197, 198}));
  EXPECT_EQ(record.QuoteChar, "\"");
  ASSERT_EQ(record.OclcScreenFontCodes.size(), 34u);
  ASSERT_EQ(record.OclcScreenFontMarc8Codes.size(), 34u);
  EXPECT_EQ(record.OclcScreenFontMarc8Codes.substr(31), "\xA0\x1F|");
  EXPECT_EQ(record.OclcScreenFontLabels.size(), 48u);
  EXPECT_TRUE(record.OclcScreenFontLabels.starts_with("\xAF[alpha] \xBE[beta] "));
  EXPECT_EQ(record.OclcScreenFontDelimiter, "\xDF");
  EXPECT_EQ(record.LegacySpecialOctets[0], "\xC1");
  EXPECT_EQ(record.LegacySpecialOctets[21], "[dagger]");
  EXPECT_EQ(record.LegacySpecialOctets[29], "[logical 'not' symbol]");
  EXPECT_EQ(record.LegacySuperscripts.size(), 14u);
  EXPECT_EQ(record.LegacySubscripts.back(), '\xDD');
  EXPECT_EQ(record.AsciiUpperLetters.size(), record.AsciiLowerLetters.size());
  EXPECT_EQ(record.Marc8SpecialUpperLetters.size(), record.Marc8SpecialLowerLetters.size());
}

TEST(ConstructionTest, CombiningMarkLists) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.Marc8CombiningAbove,
            "\xE2\xEE\xEA\xE6\xEF\xE3\xFE\xED\xE7\xE1\xE9\xEB\xEC\xE5\xE0\xE4\xFA\xFB\xE8");
  EXPECT_EQ(record.Marc8CombiningBelow, "\xF0\xF8\xF4\xF2\xF3\xF7\xF1\xF6\xF5\xF9");
  EXPECT_TRUE(record.Utf8CombiningAbove.starts_with("\xCC\x81\xCC\x8B"));
  EXPECT_TRUE(record.Utf8CombiningAbove.ends_with("\xCC\x88\xCD\x82\xCD\x83\xCD\x84"));
  EXPECT_EQ(record.Utf8CombiningAbove.size(), 15 * 2 + 4 * 3 + 3 * 2u);
  EXPECT_EQ(record.Utf8CombiningBelow, "\xCC\xA7\xCC\x9C\xCC\xA5\xCC\xA3\xCC\xA4\xCC\xA6\xCC\xA8"
                                       "\xCC\xB2\xCC\xB3\xCC\xAE\xCD\x85");
  EXPECT_EQ(record.Marc8CombiningClasses.size(), 29 * 4u);
  EXPECT_TRUE(record.Marc8CombiningClasses.starts_with("\xE0"
                                                       "230\xE1"
                                                       "230"));

  const std::map<std::string, std::string> marc8 = {
      {"\xE2", "230"}, {"\xED", "232"}, {"\xF1", "202"}, {"\xF6", "220"},
      {"\xFA", "220"}, {"\xFB", "220"}, {"\xFE", "230"}, {"\xEF", "230"},
  };
  for (const auto &[mark, combiningClass] : marc8) {
    EXPECT_EQ(ClassOf(record.Marc8CombiningClasses, mark), combiningClass);
  }
  const std::map<std::string, std::string> utf8 = {
      {"\xCD\x84", "230"}, {"\xCD\x85", "220"},     {"\xCC\x95", "232"},
      {"\xCC\x81", "230"}, {"\xEF\xB8\xA2", "220"}, {"\xCC\x93", "230"},
  };
  for (const auto &[mark, combiningClass] : utf8) {
    EXPECT_EQ(ClassOf(record.Utf8CombiningClasses, mark), combiningClass);
  }
}

// The translators queue a mark only when the above or below list holds it, and then read its class
// from the class list: every mark of those lists must have its class there, and nothing more.
TEST(ConstructionTest, EveryMarkAboveOrBelowHasAClass) {
  static_assert(Utf8MarcRecordClass::Marc8CombiningClasses.size() == 29 * 4,
                "the lists are constants of the class");
  struct Case {
    const char *form;
    std::string_view above;
    std::string_view below;
    std::string_view classes;
  };
  const Case cases[] = {
      {"MARC-8", Utf8MarcRecordClass::Marc8CombiningAbove, Utf8MarcRecordClass::Marc8CombiningBelow,
       Utf8MarcRecordClass::Marc8CombiningClasses},
      {"UTF-8", Utf8MarcRecordClass::Utf8CombiningAbove, Utf8MarcRecordClass::Utf8CombiningBelow,
       Utf8MarcRecordClass::Utf8CombiningClasses},
  };
  const Utf8CharClass character;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.form);
    const bool utf8 = std::string_view(c.form) == "UTF-8";
    std::set<std::string> above;
    std::size_t classListSize = 0;
    for (std::string_view list : {c.above, c.below}) {
      for (std::size_t at = 0; at < list.size();) {
        const std::size_t length =
            utf8 ? static_cast<std::size_t>(character.Utf8CharOctets(std::string(list.substr(at))))
                 : 1;
        const std::string mark(list.substr(at, length));
        EXPECT_EQ(ClassOf(c.classes, mark).size(), 3u) << Text2HexString(mark);
        EXPECT_TRUE(list == c.above ? above.insert(mark).second : !above.contains(mark))
            << Text2HexString(mark) << " is listed twice";
        classListSize += mark.size() + 3;
        at += length;
      }
    }
    EXPECT_EQ(c.classes.size(), classListSize);
  }
  // The MARC-8 class list runs in ascending order of the octet.
  for (std::size_t at = 4; at < Utf8MarcRecordClass::Marc8CombiningClasses.size(); at += 4) {
    EXPECT_LT(static_cast<unsigned char>(Utf8MarcRecordClass::Marc8CombiningClasses[at - 4]),
              static_cast<unsigned char>(Utf8MarcRecordClass::Marc8CombiningClasses[at]));
  }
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
  PartOf<FieldStore>(second).RecordFormatCode = "B";
  second.SelectSfdOrderForTag("245");
  EXPECT_EQ(PartOf<CursorState>(second).CurrentSubfieldOrder->GroupCount, 2) << "6a{#bcfghknps}";
}

TEST(CharacterSetStateTest, NewRecordObject) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(PartOf<CharacterSetState>(record).CharacterSetInSetting, "V");
  EXPECT_EQ(PartOf<CharacterSetState>(record).OutputCharacterSet, "V");
  EXPECT_EQ(PartOf<CharacterSetState>(record).RecordCharacterSet, "");
  EXPECT_FALSE(PartOf<CharacterSetState>(record).Utf8Mode);
  EXPECT_FALSE(PartOf<CharacterSetState>(record).LcPatternOutput);
  EXPECT_FALSE(PartOf<CharacterSetState>(record).TranslationChangedRecord);
  EXPECT_EQ(record.NormalizationScheme(), "V");
}

} // namespace
} // namespace vellum
