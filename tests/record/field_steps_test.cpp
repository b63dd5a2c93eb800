/*
 * Exercises the calls that step a record's field cursor through its linked chain of fields, with
 * deleted fields passed or landed on. Most tests build the same five-field record, mark some slots
 * deleted, step, then compare the slot number, where -1 means no current field. A step yields to
 * the host once for each deleted field it passes, so the later tests install a hook that counts
 * yields or changes the record in mid-step. Those tests pin down that a step carries on from the
 * state it finds after the yield, and that it ends even when the chain is a cycle.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host_yield.h"
#include "record/utf8_marc_record.h"
#include "support/record_state.h"
#include "support/store_helpers.h"

namespace vellum {
namespace {

using test_support::AppendField;
using test_support::FieldData;

// Installs a yield hook for the length of a test and removes it again.
class ScopedYieldHook {
public:
  // SetYieldHook hands back the hook it replaces, and keeping that one lets the destructor
  // reinstate it. Tests declare this object after whatever their lambda captures by reference, so
  // the hook is gone before those locals are destroyed.
  explicit ScopedYieldHook(platform::YieldHook hook)
      : previous_(platform::SetYieldHook(std::move(hook))) {}
  ~ScopedYieldHook() { platform::SetYieldHook(std::move(previous_)); }
  // A copy would put the previous hook back a second time, possibly over one installed in between.
  ScopedYieldHook(const ScopedYieldHook &) = delete;
  ScopedYieldHook &operator=(const ScopedYieldHook &) = delete;

private:
  platform::YieldHook previous_;
};

// Five fields in slot and record order (001 100 245 650 700); the listed slots are deleted.
void BuildRecord(Utf8MarcRecordClass &record, const std::vector<int> &deleted = {}) {
  const char *tags[] = {"001", "100", "245", "650", "700"};
  for (const char *tag : tags) {
    AppendField(record, FieldData{tag, "  ", {{"a", std::string("text ") + tag}}});
  }
  // Only the flag changes: the field keeps its slot and its link in the chain, so a step still
  // meets it and must decide whether to pass it.
  for (int slot : deleted)
    PartOf<FieldStore>(record).Fields[static_cast<std::size_t>(slot)].Deleted = true;
}

// The tags that a walk from the top (or bottom) visits, skipping deleted fields.
std::vector<std::string> WalkForward(Utf8MarcRecordClass &record) {
  std::vector<std::string> tags;
  record.FldMoveTop();
  // The step that finds no further field returns false and ends the loop. The first step after the
  // top lands on the top field itself, so that field is not lost from the list.
  while (record.FldMoveNext(true))
    tags.push_back(record.FldTag());
  return tags;
}

std::vector<std::string> WalkBackward(Utf8MarcRecordClass &record) {
  std::vector<std::string> tags;
  record.FldMoveBottom();
  while (record.FldMovePrev(true))
    tags.push_back(record.FldTag());
  return tags;
}

TEST(FieldStepsTest, EmptyRecordFindsNothing) {
  Utf8MarcRecordClass record;
  EXPECT_FALSE(record.FldMoveFirst(true));
  EXPECT_EQ(record.FldPointer(), -1);
  EXPECT_FALSE(record.FldMoveLast(false));
  EXPECT_FALSE(record.FldMoveTop());
  EXPECT_FALSE(record.FldMoveBottom());
  EXPECT_FALSE(record.FldMoveNext(true));
  EXPECT_FALSE(record.FldMovePrev(true));
  EXPECT_EQ(record.FldPointer(), -1);
}

// A sequence of steps and the slot (-1: none) and result after each.
enum class Step { First, FirstAll, Next, NextAll, Prev, PrevAll, Last, LastAll, Top, Bottom };

struct StepCase {
  const char *name;
  std::vector<int> deleted;
  std::vector<Step> steps;
  std::vector<int> slots;
};

bool RunStep(Utf8MarcRecordClass &record, Step step) {
  switch (step) {
  case Step::First:
    return record.FldMoveFirst(true);
  case Step::FirstAll:
    return record.FldMoveFirst(false);
  case Step::Next:
    return record.FldMoveNext(true);
  case Step::NextAll:
    return record.FldMoveNext(false);
  case Step::Prev:
    return record.FldMovePrev(true);
  case Step::PrevAll:
    return record.FldMovePrev(false);
  case Step::Last:
    return record.FldMoveLast(true);
  case Step::LastAll:
    return record.FldMoveLast(false);
  case Step::Top:
    return record.FldMoveTop();
  case Step::Bottom:
    return record.FldMoveBottom();
  }
  // Every enumerator returns inside the switch, so this is reached only by a value outside the
  // enum.
  return false;
}

TEST(FieldStepsTest, StepSequences) {
  using enum Step;
  // Top and Bottom park on a live field and leave a mark that makes the next step towards the
  // record land there again. With slot 0 deleted, Top gives 1, the first Next gives 1 again and
  // the second gives 2. Once a step runs off either end the slot is -1, and neither Next nor Prev
  // comes back from there.
  const StepCase cases[] = {
      {"first passes deleted fields", {0, 1}, {First}, {2}},
      {"first lands on a deleted first field when asked", {0}, {FirstAll}, {0}},
      {"last passes deleted fields", {4}, {Last}, {3}},
      {"next passes deleted fields", {2, 3}, {First, Next, Next}, {0, 1, 4}},
      {"next without passing lands on deleted fields", {2}, {First, Next, NextAll}, {0, 1, 2}},
      {"prev passes deleted fields", {1}, {Last, Prev, Prev, Prev}, {4, 3, 2, 0}},
      {"top then next lands on the first field again", {0}, {Top, Next, Next}, {1, 1, 2}},
      {"bottom then prev lands on the last field again", {4}, {Bottom, Prev, Prev}, {3, 3, 2}},
      {"next after bottom leaves no field", {}, {Bottom, Next}, {4, -1}},
      {"prev after top leaves no field", {}, {Top, Prev}, {0, -1}},
      {"no wrap past the end", {}, {Last, Next, Next, Prev}, {4, -1, -1, -1}},
      {"no wrap past the start", {}, {First, Prev, Next}, {0, -1, -1}},
      {"all deleted: nothing to land on", {0, 1, 2, 3, 4}, {First, Top, Last}, {-1, -1, -1}},
  };
  for (const StepCase &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    BuildRecord(record, c.deleted);
    // Must stop the test on a mismatch, because the loop indexes slots by the step number.
    ASSERT_EQ(c.steps.size(), c.slots.size());
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const bool result = RunStep(record, c.steps[i]);
      EXPECT_EQ(record.FldPointer(), c.slots[i]) << "step " << i;
      EXPECT_EQ(result, c.slots[i] >= 0) << "step " << i;
      EXPECT_EQ(record.FldWasFound(), c.slots[i] >= 0) << "step " << i;
    }
  }
}

TEST(FieldStepsTest, WalksFollowRecordOrderNotSlotOrder) {
  Utf8MarcRecordClass record;
  BuildRecord(record, {3});
  // The chain runs 700, 001, 650, 245, 100. Slot 3, the 650, is deleted, so both walks leave it
  // out.
  test_support::LinkRecordOrder(record, {4, 0, 3, 2, 1});
  EXPECT_EQ(WalkForward(record), (std::vector<std::string>{"700", "001", "245", "100"}));
  EXPECT_EQ(WalkBackward(record), (std::vector<std::string>{"100", "245", "001", "700"}));
}

TEST(FieldStepsTest, LandingMakesTheFirstSubfieldCurrentAndStepsClearTheMarks) {
  Utf8MarcRecordClass record;
  BuildRecord(record);
  AppendField(record, {"800", "  ", {{"a", "one"}, {"b", "two"}}});
  record.FldMoveLast(true);
  record.SfdMoveLast();
  EXPECT_EQ(record.SfdPointer(), 1);
  record.SfdMoveTop();
  record.FldMoveTop();
  EXPECT_TRUE(PartOf<CursorState>(record).FieldCursorAtTop);
  EXPECT_FALSE(PartOf<CursorState>(record).SubfieldCursorAtTop);
  record.FldMoveNext(true);
  EXPECT_FALSE(PartOf<CursorState>(record).FieldCursorAtTop);
  // Lands on the two-subfield 800 again; the subfield cursor starts at 0, not at the 1 it reached
  // earlier.
  record.FldMoveLast(true);
  EXPECT_EQ(record.SfdPointer(), 0);
  EXPECT_EQ(record.SfdCode(), "a");
}

// ---- Yields to the host ----

TEST(FieldStepsTest, YieldsOncePerDeletedFieldPassed) {
  struct YieldCase {
    const char *name;
    std::vector<int> deleted;
    std::function<void(Utf8MarcRecordClass &)> action;
    int yields;
  };
  const YieldCase cases[] = {
      {"first over two deleted", {0, 1}, [](auto &r) { r.FldMoveFirst(true); }, 2},
      {"first without passing", {0, 1}, [](auto &r) { r.FldMoveFirst(false); }, 0},
      {"last over one deleted", {4}, [](auto &r) { r.FldMoveLast(true); }, 1},
      {"next over two deleted",
       {2, 3},
       [](auto &r) {
         r.FldPointer(1);
         r.FldMoveNext(true);
       },
       2},
      {"prev over the deleted first field to the end",
       {0},
       [](auto &r) {
         // Prev from slot 1 passes the deleted slot 0, which costs one yield, and then finds no
         // field; running off the end adds no yield.
         r.FldPointer(1);
         r.FldMovePrev(true);
       },
       1},
      {"no deleted field, no yield", {}, [](auto &r) { r.FldMoveLast(true); }, 0},
  };
  for (const YieldCase &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    BuildRecord(record, c.deleted);
    int yields = 0;
    // Installed after the record is built, so only yields from the action are counted.
    ScopedYieldHook hook([&] { ++yields; });
    c.action(record);
    EXPECT_EQ(yields, c.yields);
  }
}

TEST(FieldStepsTest, HostMovingTheCursorDuringAYieldRedirectsTheWalk) {
  Utf8MarcRecordClass record;
  BuildRecord(record, {1, 2});
  // While the step passes the deleted 100, the host parks the cursor on the 650; the step goes on
  // from there.
  ScopedYieldHook hook([&] {
    // The cursor already stands on the deleted field when the yield comes. The step then moves on
    // from slot 3, so it lands on 4 and not on 3 itself.
    if (record.FldPointer() == 1)
      record.FldPointer(3);
  });
  record.FldPointer(0);
  EXPECT_TRUE(record.FldMoveNext(true));
  EXPECT_EQ(record.FldPointer(), 4);
}

TEST(FieldStepsTest, HostEmptyingTheStoreDuringAYieldEndsTheWalk) {
  Utf8MarcRecordClass record;
  BuildRecord(record, {0, 1});
  // The slot being passed no longer exists when the hook returns, so the step has to check the
  // store again before following a link.
  ScopedYieldHook hook([&] { test_support::EmptyStore(record); });
  EXPECT_FALSE(record.FldMoveFirst(true));
  EXPECT_EQ(record.FldPointer(), -1);
  EXPECT_FALSE(record.FldWasFound());
}

TEST(FieldStepsTest, HostGrowingTheStoreDuringAYieldIsSafe) {
  Utf8MarcRecordClass record;
  BuildRecord(record, {0, 1, 2, 3, 4});
  // Each yield appends enough fields to move the field array; the walk reaches the first of them.
  int yields = 0;
  ScopedYieldHook hook([&] {
    // Only the first yield appends; the yields for the remaining deleted fields return at once.
    // Slots 0 to 4 are all deleted, so the first live field is the new slot 5.
    if (++yields > 1)
      return;
    for (int i = 0; i < 200; ++i)
      AppendField(record, {"900", "  ", {{"a", "added"}}});
  });
  EXPECT_TRUE(record.FldMoveFirst(true));
  EXPECT_EQ(record.FldPointer(), 5);
  EXPECT_EQ(record.FldTag(), "900");
}

TEST(FieldStepsTest, DamagedChainOfDeletedFieldsEndsTheStep) {
  Utf8MarcRecordClass record;
  BuildRecord(record, {1, 2});
  // 100 -> 245 -> 100 -> ...: a cycle that never reaches a live field.
  PartOf<FieldStore>(record).Fields[2].NextField = 1;
  // Starts on the live 001, outside the cycle. Slots 1 and 2 now lead only to each other, so a
  // step that followed links without a limit would never return.
  record.FldPointer(0);
  EXPECT_FALSE(record.FldMoveNext(true));
  EXPECT_EQ(record.FldPointer(), -1);
}

} // namespace
} // namespace vellum
