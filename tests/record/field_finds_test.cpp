#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/host_yield.h"
#include "record/utf8_marc_record.h"
#include "support/record_state.h"
#include "support/store_helpers.h"

namespace vellum {
namespace {

using test_support::AppendControlField;
using test_support::AppendField;
using test_support::kSf;

// ---- Tag patterns ----

TEST(TagCompareTest, Patterns) {
  struct Case {
    const char *list;
    const char *tag;
    bool matches;
  };
  const Case cases[] = {
      {"650", "650", true},        {"6XX", "650", true},
      {"6xx", "650", false}, // a lower-case x is an ordinary character here
      {"X00", "100", true},        {"X00", "110", false},
      {"24", "245", true},                                // a short item is a prefix
      {"2", "245", true},          {"245X", "245", true}, // excess characters must all be X
      {"2450", "245", false},      {"XXXX", "245", true},
      {"650", "6X0", true}, // an X in the tag matches anything
      {"100 245", "245", true},    {"100 245", "650", false},
      {" 245", "245", true}, // the empty first item matches nothing, the next one does
      {"100   245 ", "245", true}, {"", "245", false},
      {"   ", "245", false},       {"245,650", "245", false}, // a comma is an ordinary character
      {"245,650", "650", false},   {"1-3", "100", false},
      {"245", "", false},          {"X", "", true},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Utf8MarcRecordClass::TagCompare(c.list, c.tag), c.matches)
        << "'" << c.list << "' against '" << c.tag << "'";
  }
}

// ---- Field finds ----

// 001 100 245 650(Cats) 650(Dogs, deleted) 650(Dogs) 700; slots 0 to 6 in record order.
class FieldFindsTest : public ::testing::Test {
protected:
  void SetUp() override {
    AppendControlField(record, "001", "ocm0001");
    AppendField(record, {"100", "1 ", {{"a", "Smith, John."}}});
    AppendField(record, {"245", "10", {{"a", "Cats and dogs :"}, {"b", "a study."}}});
    AppendField(record, {"650", " 0", {{"a", "Cats."}}});
    AppendField(record, {"650", " 0", {{"a", "Dogs."}}, true});
    AppendField(record, {"650", " 0", {{"a", "Dogs."}, {"x", "Behavior."}}});
    AppendField(record, {"700", "1 ", {{"a", "Jones, Ann."}}});
  }

  Utf8MarcRecordClass record;
};

TEST_F(FieldFindsTest, FindFirstByTagAndText) {
  struct Case {
    const char *tags;
    const char *text;
    int slot;
  };
  const Case cases[] = {
      {"650", "", 3},
      {"6xx", "", 3}, // the finds upper-case the list
      {"7XX 6XX", "", 3},
      {"650", "dogs", 5}, // the deleted 650 is passed over
      {"650", "  dogs  ", 5},
      {"650", "do", 5},
      {"650", "dogs behavior and more words than the field has", -1},
      {"650", "birds", -1},
      {"245,650", "", -1},
      {"245   650", "cats", 2},
      {"650", "   ", 3}, // a text whose normal form is empty imposes nothing
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.tags) + " / " + c.text);
    EXPECT_EQ(record.FldFindFirst(c.tags, c.text), c.slot >= 0);
    EXPECT_EQ(record.FldPointer(), c.slot);
  }
}

TEST_F(FieldFindsTest, ContinuingFindsUseTheRememberedArguments) {
  ASSERT_TRUE(record.FldFindFirst("650", "dogs"));
  EXPECT_EQ(record.FldPointer(), 5);
  EXPECT_FALSE(record.FldFindNext());
  EXPECT_EQ(record.FldPointer(), -1);
  // Run out: a continuing find fails at once; a first find starts over.
  EXPECT_FALSE(record.FldFindNext("6XX"));
  EXPECT_EQ(record.FldPointer(), -1);
  EXPECT_TRUE(record.FldFindFirst("6XX", "cats"));
  EXPECT_EQ(record.FldPointer(), 3);

  // A first find with a tag and no text matches by tag alone and forgets the text.
  ASSERT_TRUE(record.FldFindFirst("650"));
  EXPECT_EQ(PartOf<CursorState>(record).FieldFindText, "");
  EXPECT_TRUE(record.FldFindNext());
  EXPECT_EQ(record.FldPointer(), 5);
}

TEST_F(FieldFindsTest, FindLastWithoutTextKeepsTheRememberedText) {
  ASSERT_TRUE(record.FldFindFirst("650", "cats"));
  EXPECT_TRUE(record.FldFindLast("6XX"));
  EXPECT_EQ(record.FldPointer(), 5);
  EXPECT_EQ(PartOf<CursorState>(record).FieldFindText, "CATS");
  EXPECT_TRUE(record.FldFindPrev());
  EXPECT_EQ(record.FldPointer(), 3);
  EXPECT_FALSE(record.FldFindPrev());
  EXPECT_EQ(record.FldPointer(), -1);
}

TEST_F(FieldFindsTest, TopAndBottomMarksLetAFindIncludeTheEndField) {
  record.FldMoveTop();
  EXPECT_TRUE(record.FldFindNext("001"));
  EXPECT_EQ(record.FldPointer(), 0);
  // Without the mark the find begins after the current field.
  EXPECT_FALSE(record.FldFindNext("001"));

  record.FldMoveBottom();
  EXPECT_TRUE(record.FldFindPrev("700"));
  EXPECT_EQ(record.FldPointer(), 6);
  // The last field is reached through the mark but must pass the text condition like any other.
  record.FldMoveBottom();
  EXPECT_FALSE(record.FldFindPrev("700", "smith"));
  EXPECT_EQ(record.FldPointer(), -1);
}

TEST_F(FieldFindsTest, FindsThatFailBeforeSearchingLeaveTheCursor) {
  // No tag list has ever been given.
  record.FldPointer(2);
  EXPECT_FALSE(record.FldFindNext());
  EXPECT_FALSE(record.FldFindPrev("", "cats"));
  EXPECT_EQ(record.FldPointer(), 2);
  EXPECT_EQ(PartOf<CursorState>(record).FieldFindText, "");
  // A first find without any list walks and finds nothing.
  EXPECT_FALSE(record.FldFindFirst(""));
  EXPECT_EQ(record.FldPointer(), -1);
  // No current field and no bottom mark.
  EXPECT_FALSE(record.FldFindPrev("650"));
  EXPECT_EQ(record.FldPointer(), -1);
}

TEST_F(FieldFindsTest, FindFirstYieldsOnEntryAndSurvivesAHostThatEditsTheRecord) {
  int yields = 0;
  platform::YieldHook previous = platform::SetYieldHook([&] {
    // The host deletes the first 650 before the walk reaches it.
    if (++yields == 1)
      PartOf<FieldStore>(record).Fields[3].Deleted = true;
  });
  const bool found = record.FldFindFirst("650");
  const int slot = record.FldPointer();
  platform::SetYieldHook(std::move(previous));
  EXPECT_TRUE(found);
  EXPECT_EQ(slot, 5);
  EXPECT_EQ(yields, 3); // entry, the 650 deleted by the host, the deleted 650
}

TEST(FieldFindsStoreTest, FindsInARecordBuiltThroughTheFieldStore) {
  Utf8MarcRecordClass record;
  record.FldAdd("650", " 0", kSf + "aDogs" + kSf + "xBehavior.");
  record.FldAdd("100", "1 ", kSf + "aSmith, John.");
  record.FldAdd("650", " 0", kSf + "aCats.");
  record.FldAdd("245", "14", kSf + "aThe cats :" + kSf + "ba study.");
  ASSERT_TRUE(record.FldFindFirst("650", "cats"));
  record.FldDelete();
  EXPECT_TRUE(record.FldFindFirst("6XX"));
  EXPECT_EQ(record.FldText(), kSf + "aDogs" + kSf + "xBehavior.");
  EXPECT_TRUE(record.SfdFindFirst("x", "behav"));
  EXPECT_EQ(record.SfdText(), "Behavior.");
  EXPECT_FALSE(record.FldFindNext());
  // The field's normal form drops the article that its second indicator counts.
  EXPECT_TRUE(record.FldFindFirst("2XX", "cats"));
  EXPECT_EQ(record.FldTag(), "245");
}

// ---- Subfield finds ----

TEST_F(FieldFindsTest, SubfieldFinds) {
  Utf8MarcRecordClass &r = record;
  AppendField(r, {"600", "10", {{"a", "Doe"}, {"x", "Gone", true}, {"b", "Bee"}, {"x", "Ex"}}});
  r.FldPointer(7);

  EXPECT_TRUE(r.SfdFindFirst("x")); // the deleted $x is passed over
  EXPECT_EQ(r.SfdPointer(), 3);
  EXPECT_TRUE(r.SfdFindFirst("bx"));
  EXPECT_EQ(r.SfdPointer(), 2);
  EXPECT_TRUE(r.SfdFindFirst("ab", "be"));
  EXPECT_EQ(r.SfdPointer(), 2);
  EXPECT_EQ(PartOf<CursorState>(r).SubfieldFindText, "BE");
  // Continuing with empty arguments: the code alone, the remembered text kept.
  EXPECT_TRUE(r.SfdFindFirst("ab", "doe"));
  EXPECT_TRUE(r.SfdFindNext());
  EXPECT_EQ(r.SfdPointer(), 2);
  EXPECT_EQ(PartOf<CursorState>(r).SubfieldFindText, "DOE");
  EXPECT_FALSE(r.SfdFindNext());
  EXPECT_EQ(r.SfdPointer(), -1);

  EXPECT_TRUE(r.SfdFindLast("ax"));
  EXPECT_EQ(r.SfdPointer(), 3);
  EXPECT_EQ(PartOf<CursorState>(r).SubfieldFindText, "");
  EXPECT_TRUE(r.Sfdfindprev("", "doe"));
  EXPECT_EQ(r.SfdPointer(), 0);
  EXPECT_FALSE(r.Sfdfindprev());
  EXPECT_EQ(r.SfdPointer(), -1);
  EXPECT_FALSE(r.SfdFindFirst("z"));
  EXPECT_EQ(r.SfdPointer(), -1);
}

TEST_F(FieldFindsTest, SubfieldFindNextAndTheTopMark) {
  record.FldPointer(2); // 245 $a $b; its first subfield is current
  EXPECT_FALSE(record.SfdFindNext("a"));
  record.FldPointer(2);
  record.SfdMoveTop();
  EXPECT_TRUE(record.SfdFindNext("a"));
  EXPECT_EQ(record.SfdPointer(), 0);
  EXPECT_EQ(record.SfdCode(), "a");
  record.SfdMoveBottom();
  EXPECT_TRUE(record.Sfdfindprev("b"));
  EXPECT_EQ(record.SfdPointer(), 1);
}

TEST_F(FieldFindsTest, SubfieldFindsOnAControlFieldAndInSlotZero) {
  record.FldPointer(0);
  EXPECT_FALSE(record.SfdFindFirst("a"));
  EXPECT_TRUE(record.SfdFindFirst("a9"));
  EXPECT_EQ(record.SfdPointer(), 0);
  EXPECT_EQ(record.SfdText(), "ocm0001");
}

TEST_F(FieldFindsTest, SubfieldFindsThatFailBeforeSearchingLeaveTheCursor) {
  record.FldPointer(2);
  record.SfdPointer(1);
  // No code set remembered yet.
  EXPECT_FALSE(record.SfdFindNext());
  EXPECT_FALSE(record.SfdFindFirst(""));
  EXPECT_EQ(record.SfdPointer(), 1);
  EXPECT_TRUE(record.SfdWasFound());
  // A remembered set but no current field.
  EXPECT_TRUE(record.SfdFindFirst("a"));
  record.FldPointer(-1);
  EXPECT_FALSE(record.SfdFindFirst(""));
  EXPECT_EQ(record.SfdPointer(), 0);
}

// ---- Tests ----

TEST_F(FieldFindsTest, FieldTestsPutTheCursorBack) {
  record.FldPointer(2);
  record.SfdPointer(1);
  ASSERT_TRUE(record.FldFindFirst("245", "cats"));
  record.SfdPointer(1);

  EXPECT_TRUE(record.FldTestFirst("6XX"));
  EXPECT_EQ(record.FldPointer(), 2);
  EXPECT_EQ(record.SfdPointer(), 0); // the field's first subfield again
  EXPECT_EQ(PartOf<CursorState>(record).FieldFindTags, "245");
  EXPECT_EQ(PartOf<CursorState>(record).FieldFindText, ""); // not restored
  EXPECT_TRUE(record.FldWasFound());

  EXPECT_TRUE(record.FldTestNext("700"));
  EXPECT_FALSE(record.FldTestPrev("700"));
  EXPECT_TRUE(record.FldTestLast("001"));
  EXPECT_FALSE(record.FldTestNext("245"));
  EXPECT_EQ(record.FldPointer(), 2);
  EXPECT_TRUE(record.FldWasFound());

  // A find that returns at once answers the found flag of the unchanged position.
  record.FldPointer(-1);
  EXPECT_FALSE(record.FldTestNext("245"));
  EXPECT_EQ(record.FldPointer(), -1);
}

TEST_F(FieldFindsTest, SubfieldTestsPutTheCursorBack) {
  record.FldPointer(5); // 650 $a Dogs $x Behavior
  ASSERT_TRUE(record.SfdFindFirst("a", "dogs"));
  EXPECT_TRUE(record.SfdTestNext("x"));
  EXPECT_EQ(record.SfdPointer(), 0);
  EXPECT_TRUE(record.SfdWasFound());
  EXPECT_EQ(PartOf<CursorState>(record).SubfieldFindCodes, "a");
  EXPECT_EQ(PartOf<CursorState>(record).SubfieldFindText, "DOGS");
  EXPECT_FALSE(record.SfdTestPrev("x"));
  EXPECT_TRUE(record.SfdTestFirst("x"));
  EXPECT_EQ(PartOf<CursorState>(record).SubfieldFindText, "");
  EXPECT_EQ(record.SfdPointer(), 0);
  EXPECT_FALSE(record.SfdTestFirst("z"));
  EXPECT_EQ(record.SfdPointer(), 0);
  EXPECT_TRUE(record.SfdWasFound());
}

TEST_F(FieldFindsTest, DumpArrayChangesNothing) {
  record.FldPointer(2);
  record.SfdPointer(1);
  record.DumpArray();
  record.DumpArray("245 650", true);
  EXPECT_EQ(record.FldPointer(), 2);
  EXPECT_EQ(record.SfdPointer(), 1);
}

} // namespace
} // namespace vellum
