#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/record_text_builder.h"
#include "record/store_walk.h"
#include "record/utf8_marc_record.h"

namespace vellum {
namespace {

using namespace record_text_test;

// A field's subfields, one per code, chained in the order given.
std::vector<SubfieldEntry> Chain(const std::string &codes) {
  std::vector<SubfieldEntry> subfields(codes.size());
  const int count = static_cast<int>(codes.size());
  for (int i = 0; i < count; ++i) {
    SubfieldEntry &subfield = subfields[static_cast<std::size_t>(i)];
    subfield.Code = codes.substr(static_cast<std::size_t>(i), 1);
    subfield.Text = "x";
    subfield.PrevSubfield = i - 1;
    subfield.NextSubfield = i + 1 < count ? i + 1 : -1;
  }
  return subfields;
}

// Every rule keeps a summary of where its codes stand; the summary must answer as reading the
// groups does, so each rule is asked both ways: as it is, and as a copy without its summary.
TEST(SubfieldOrderSummaryTest, SummariesAnswerAsTheGroupsDo) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn(SmallBookRecord()); // completes the rules of the group loaded
  const std::string codes = "abcdekltvxz2468";
  int rules = 0;
  for (SubfieldOrderTable *table :
       {&record.AuthSfdOrder, &record.BibSfdOrder, &record.HoldSfdOrder, &record.OtherSfdOrder}) {
    for (int n = 1; n <= table->Count; ++n) {
      const SubfieldOrderEntry &rule = table->Entries[static_cast<std::size_t>(n)];
      ASSERT_TRUE(rule.CodesSummarized) << rule.Tag;
      SubfieldOrderEntry unsummarized = rule;
      unsummarized.CodesSummarized = false;
      ++rules;
      for (const char first : codes) {
        for (const char second : codes) {
          // A subfield after another, before another, and between two.
          const std::string pairs[] = {std::string{first, second}, std::string{second, first, 't'},
                                       std::string{'t', first, second}};
          for (const std::string &chain : pairs) {
            const std::vector<SubfieldEntry> subfields = Chain(chain);
            for (int slot = 0; slot < static_cast<int>(chain.size()); ++slot) {
              record.CurrentSubfieldOrder = &rule;
              const Integer summarized = record.TestSfdPositionAgainstOrder(subfields, slot);
              record.CurrentSubfieldOrder = &unsummarized;
              const Integer searched = record.TestSfdPositionAgainstOrder(subfields, slot);
              ASSERT_EQ(summarized, searched) << rule.Tag << " " << chain << " slot " << slot;
            }
          }
        }
      }
    }
  }
  EXPECT_GT(rules, 100);
}

TEST(SubfieldOrderSummaryTest, StoredGroupIsTheGroupFoundInTheRule) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn(SmallBookRecord());
  for (const std::string tag : {"100", "245", "260", "600", "700", "999"}) {
    for (const char code : std::string("abcdefghijklmnopqrstuvwxyz0123456789")) {
      record.FldAdd(tag, "1 ", store_walk::Marc(std::string("$") + code + "text"));
      const FieldEntry &field = record.Fields[static_cast<std::size_t>(record.FldPointer())];
      const SubfieldEntry &stored = field.Subfields[static_cast<std::size_t>(field.FirstSubfield)];

      Integer group = 0;
      Integer type = 0;
      Integer matches = 0;
      std::string groupCodes;
      record.FindSubfieldOrderGroup(std::string(1, code), group, type, groupCodes, matches, false);
      EXPECT_EQ(stored.OrderGroupIndex, group) << tag << " $" << code;
      EXPECT_EQ(stored.OrderGroupType, type) << tag << " $" << code;
      EXPECT_EQ(stored.OrderGroupCodes, groupCodes) << tag << " $" << code;
    }
  }
}

TEST(SubfieldOrderSummaryTest, RuleSetAgainOrdersTheNextLoad) {
  const std::string text = BuildRecordText(
      kBookLeader, {{"001", "ocm1"}, {"245", "10" + kSf + "aTitle" + kSf + "bRest"}});
  Utf8MarcRecordClass record;
  record.ClearSfdOrder("B");
  record.SetSfdOrder("B", "245", "ba");
  record.MarcRecordIn(text);
  ASSERT_TRUE(record.FldFindFirst("245"));
  EXPECT_EQ(store_walk::Shown(record.FldText()), "$bRest$aTitle");

  // The same rule set again keeps its place in the table and its storage.
  record.MarcRecordIn("");
  record.SetSfdOrder("B", "245", "ab");
  record.MarcRecordIn(text);
  ASSERT_TRUE(record.FldFindFirst("245"));
  EXPECT_EQ(store_walk::Shown(record.FldText()), "$aTitle$bRest");
}

} // namespace
} // namespace vellum
