#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/store_helpers.h"

namespace vellum {
namespace {

using test_support::AppendField;
using test_support::EmptyStore;
using test_support::kSf;
using test_support::LinkRecordOrder;
using test_support::LinkSubfieldOrder;

// Slots: 0 = 001, 1 = 245 (subfields in field order c, a, b: slots 2, 0, 1; b deleted),
// 2 = 500 deleted, 3 = 650 without subfields, 4 = 700. Record order: 001 245 500 650 700.
class CursorsTest : public ::testing::Test {
protected:
  void SetUp() override {
    record.Leader("01234cam a2200289 a 4500");
    AppendField(record, {"001", "", {{"9", "ocm12345"}}});
    Fields(0).DirectoryEntry = "001000900000";
    AppendField(record, {"245", "10", {{"a", "Title"}, {"b", "gone", true}, {"c", "by me"}}});
    LinkSubfieldOrder(Fields(1), {2, 0, 1});
    AppendField(record, {"500", " 0", {{"a", "Note"}}, true});
    AppendField(record, {"650", " 0", {}});
    AppendField(record, {"700", "1 ", {{"a", "Name"}, {"d", "1900-"}}});
    MarkNormalForms();
  }

  // Normal forms that tell which of them a reader returns.
  void MarkNormalForms() {
    for (int f = 0; f < RecordTestAccess::SlotsInUse(record); ++f) {
      FieldEntry &field = Fields(f);
      for (int s = 0; s <= field.LastSubfieldSlot; ++s) {
        SubfieldEntry &sub = field.Subfields[static_cast<std::size_t>(s)];
        sub.NormText() = "N:" + sub.Text;
        sub.NacoText() = "P:" + sub.Text;
      }
    }
  }

  // Subfield slots visited by repeated steps until one fails.
  std::vector<int> Walk(bool (Utf8MarcRecordClass::*step)()) {
    std::vector<int> slots;
    while ((record.*step)())
      slots.push_back(record.SfdPointer());
    return slots;
  }

  FieldEntry &Fields(int slot) { return test_support::FieldAtSlot(record, slot); }

  Utf8MarcRecordClass record;
};

void ExpectNothingCurrent(Utf8MarcRecordClass &record) {
  EXPECT_EQ(record.FldPointer(), -1);
  EXPECT_FALSE(record.FldWasFound());
  EXPECT_EQ(record.FldTag(), "");
  EXPECT_EQ(record.FldInd(), "");
  EXPECT_EQ(record.FldInd1(), "");
  EXPECT_EQ(record.FldInd2(), "");
  EXPECT_EQ(record.FldText(), "");
  EXPECT_EQ(record.FldDirectory(), "");
  EXPECT_FALSE(record.FldIsControl());
  EXPECT_FALSE(record.FldDeleted());
  EXPECT_EQ(record.FldNextTag(), "");
  EXPECT_EQ(record.FldPrevTag(), "");
  EXPECT_EQ(record.SfdCode(), "");
  EXPECT_EQ(record.SfdText(), "");
  EXPECT_EQ(record.SfdNorm(), "");
  EXPECT_EQ(record.SfdNormNaco(), "");
  EXPECT_TRUE(record.SfdDeleted());
  std::string tag = "x", ind = "x", text = "x";
  record.FldLoadInfo(tag, ind, text);
  EXPECT_EQ(tag + ind + text, "");
}

TEST(CursorsNewObjectTest, NothingIsCurrentAndNothingIsFound) {
  Utf8MarcRecordClass record;
  ExpectNothingCurrent(record);
  EXPECT_EQ(record.SfdPointer(), -1);
  EXPECT_FALSE(record.SfdWasFound());
  EXPECT_EQ(record.Leader(), "");
  EXPECT_EQ(record.GetLeaderValue(0, 5), "");

  record.FldPointer(0);
  EXPECT_FALSE(record.FldWasFound());
  for (auto step : {&Utf8MarcRecordClass::SfdMoveFirst, &Utf8MarcRecordClass::SfdMoveNext,
                    &Utf8MarcRecordClass::SfdMovePrev, &Utf8MarcRecordClass::SfdMoveLast,
                    &Utf8MarcRecordClass::SfdMoveTop, &Utf8MarcRecordClass::SfdMoveBottom}) {
    EXPECT_FALSE((record.*step)());
    EXPECT_EQ(record.SfdPointer(), -1);
  }
  ExpectNothingCurrent(record);
}

TEST_F(CursorsTest, WithNoCurrentFieldReadersAnswerNothingWhateverTheSubfieldCursorSays) {
  record.FldPointer(1);
  record.FldPointer(-1);
  // The subfield cursor keeps its slot, but there is no field for it to point into.
  EXPECT_EQ(record.SfdPointer(), 2);
  EXPECT_TRUE(record.SfdWasFound());
  ExpectNothingCurrent(record);
  EXPECT_FALSE(record.SfdMoveFirst());
  EXPECT_EQ(record.SfdPointer(), -1);
  EXPECT_FALSE(record.SfdWasFound());
}

TEST_F(CursorsTest, FldPointerLet) {
  struct Case {
    int slot;
    int field;
    bool fieldFound;
    int subfield;
    bool subfieldFound;
  };
  // Before each case field 700 is current with its second subfield (slot 1).
  const Case cases[] = {
      {0, 0, true, 0, true},   // slot 0 is a field like any other
      {1, 1, true, 2, true},   // first subfield in field order, not slot 0
      {2, 2, true, 0, true},   // a deleted field can be made current
      {3, 3, true, -1, false}, // a field without subfields
      {5, -1, false, 1, true}, // FieldSlotCount: the subfield cursor stays
      {-1, -1, false, 1, true}, {32767, -1, false, 1, true}, {-32768, -1, false, 1, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.slot);
    record.FldPointer(4);
    record.SfdPointer(1);
    record.FldPointer(static_cast<Integer>(c.slot));
    EXPECT_EQ(record.FldPointer(), c.field);
    EXPECT_EQ(record.FldWasFound(), c.fieldFound);
    EXPECT_EQ(record.SfdPointer(), c.subfield);
    EXPECT_EQ(record.SfdWasFound(), c.subfieldFound);
  }
}

TEST_F(CursorsTest, SfdPointerLet) {
  struct Case {
    int field;
    int slot;
    int subfield;
  };
  const Case cases[] = {
      {1, 0, 0},   {1, 2, 2}, // slots, not positions in field order
      {1, 1, 1},              // a deleted subfield can be made current
      {1, 3, -1},             // past the last slot in use, though the array has room
      {1, -1, -1}, {1, -2, -1}, {3, 0, -1}, {0, 0, 0}, {0, 1, -1}, {-1, 0, -1}, // no field current
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.field << "/" << c.slot);
    record.FldPointer(static_cast<Integer>(c.field));
    record.SfdPointer(static_cast<Integer>(c.slot));
    EXPECT_EQ(record.SfdPointer(), c.subfield);
    EXPECT_EQ(record.SfdWasFound(), c.subfield >= 0);
  }
}

TEST_F(CursorsTest, SubfieldStepsFollowFieldOrderAndLandOnDeletedSubfields) {
  record.FldPointer(1);
  EXPECT_TRUE(record.SfdMoveFirst());
  EXPECT_EQ(Walk(&Utf8MarcRecordClass::SfdMoveNext), (std::vector<int>{0, 1}));
  // Once off the end, the cursor stays off in both directions.
  EXPECT_EQ(record.SfdPointer(), -1);
  EXPECT_FALSE(record.SfdMovePrev());
  EXPECT_FALSE(record.SfdMoveNext());

  EXPECT_TRUE(record.SfdMoveLast());
  EXPECT_EQ(record.SfdPointer(), 1);
  EXPECT_TRUE(record.SfdDeleted());
  EXPECT_EQ(record.SfdText(), "gone");
  EXPECT_EQ(Walk(&Utf8MarcRecordClass::SfdMovePrev), (std::vector<int>{0, 2}));
}

TEST_F(CursorsTest, SubfieldStepsOnTheFieldInSlotZero) {
  record.FldPointer(0);
  EXPECT_TRUE(record.SfdMoveFirst());
  EXPECT_EQ(record.SfdCode(), "9");
  EXPECT_FALSE(record.SfdMoveNext());
  EXPECT_TRUE(record.SfdMoveLast());
  EXPECT_FALSE(record.SfdMovePrev());
}

TEST_F(CursorsTest, FieldWithoutSubfields) {
  record.FldPointer(3);
  EXPECT_TRUE(record.SfdMoveFirst());
  EXPECT_EQ(record.SfdPointer(), -1);
  EXPECT_FALSE(record.SfdWasFound());
  EXPECT_FALSE(record.SfdMoveLast());
  EXPECT_FALSE(record.SfdMoveBottom());
  EXPECT_FALSE(RecordTestAccess::Marks(record).subfieldBottom);
  // Top succeeds as SfdMoveFirst does, but there is still nothing to step to.
  EXPECT_TRUE(record.SfdMoveTop());
  EXPECT_FALSE(record.SfdMoveNext());
  EXPECT_EQ(record.FldText(), "");
}

TEST_F(CursorsTest, TopMarkHidesCodeAndTextUntilTheNextStep) {
  record.FldPointer(1);
  record.SfdMoveLast();
  EXPECT_TRUE(record.SfdMoveTop());
  EXPECT_EQ(record.SfdPointer(), 2);
  EXPECT_TRUE(record.SfdWasFound());
  EXPECT_EQ(record.SfdCode(), "");
  EXPECT_EQ(record.SfdText(), "");
  EXPECT_EQ(record.SfdNorm(), "N:by me");
  EXPECT_EQ(record.SfdNormNaco(), "P:by me");
  EXPECT_FALSE(record.SfdDeleted());

  // Positioning by slot leaves the mark set.
  record.SfdPointer(0);
  EXPECT_EQ(record.SfdCode(), "");

  EXPECT_TRUE(record.SfdMoveNext());
  EXPECT_EQ(record.SfdPointer(), 2);
  EXPECT_EQ(record.SfdCode(), "c");
  EXPECT_EQ(record.SfdText(), "by me");
  EXPECT_TRUE(record.SfdMoveNext());
  EXPECT_EQ(record.SfdPointer(), 0);
}

TEST_F(CursorsTest, BottomMarkMakesThePreviousStepLandOnTheLastSubfield) {
  record.FldPointer(4);
  EXPECT_TRUE(record.SfdMoveBottom());
  EXPECT_TRUE(RecordTestAccess::Marks(record).subfieldBottom);
  EXPECT_EQ(record.SfdCode(), "d");
  EXPECT_TRUE(record.SfdMovePrev());
  EXPECT_EQ(record.SfdPointer(), 1);
  EXPECT_FALSE(RecordTestAccess::Marks(record).subfieldBottom);
  EXPECT_TRUE(record.SfdMovePrev());
  EXPECT_EQ(record.SfdPointer(), 0);
}

TEST_F(CursorsTest, WhichSubfieldOperationsClearTheMarks) {
  struct Case {
    const char *name;
    bool (Utf8MarcRecordClass::*op)();
    bool top;
    bool bottom;
  };
  const Case cases[] = {
      {"first", &Utf8MarcRecordClass::SfdMoveFirst, false, false},
      {"next", &Utf8MarcRecordClass::SfdMoveNext, false, false},
      {"prev", &Utf8MarcRecordClass::SfdMovePrev, false, false},
      {"last", &Utf8MarcRecordClass::SfdMoveLast, false, false},
      {"top", &Utf8MarcRecordClass::SfdMoveTop, true, false},
      {"bottom", &Utf8MarcRecordClass::SfdMoveBottom, false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    record.FldPointer(4);
    const RecordTestAccess::CursorMarks marks = RecordTestAccess::Marks(record);
    marks.subfieldTop = true;
    marks.subfieldBottom = true;
    marks.fieldTop = true;
    marks.fieldBottom = true;
    (record.*c.op)();
    EXPECT_EQ(RecordTestAccess::Marks(record).subfieldTop, c.top);
    EXPECT_EQ(RecordTestAccess::Marks(record).subfieldBottom, c.bottom);
    EXPECT_TRUE(RecordTestAccess::Marks(record).fieldTop);
    EXPECT_TRUE(RecordTestAccess::Marks(record).fieldBottom);
  }
  // Positioning leaves every mark as it is.
  record.FldPointer(1);
  record.SfdPointer(1);
  EXPECT_FALSE(RecordTestAccess::Marks(record).subfieldTop);
  EXPECT_TRUE(RecordTestAccess::Marks(record).subfieldBottom);
}

TEST_F(CursorsTest, NeighbourTagsFollowRecordOrderIncludingDeletedFields) {
  LinkRecordOrder(record, {4, 0, 2, 1, 3});
  struct Case {
    int slot;
    const char *prev;
    const char *next;
  };
  const Case cases[] = {
      {4, "", "001"},
      {0, "700", "500"}, // the deleted neighbour's tag is given
      {1, "500", "650"},
      {3, "245", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.slot);
    record.FldPointer(static_cast<Integer>(c.slot));
    EXPECT_EQ(record.FldPrevTag(), c.prev);
    EXPECT_EQ(record.FldNextTag(), c.next);
    EXPECT_EQ(record.FldPointer(), c.slot);
  }
}

TEST_F(CursorsTest, FieldReaders) {
  struct Case {
    int slot;
    const char *tag;
    const char *ind;
    const char *ind1;
    const char *ind2;
    bool control;
    bool deleted;
    std::string text;
  };
  const Case cases[] = {
      {0, "001", "", "", "", true, false, "ocm12345"},
      {1, "245", "10", "1", "0", false, false, kSf + "cby me" + kSf + "aTitle"},
      {2, "500", " 0", " ", "0", false, true, kSf + "aNote"}, // deleted field reads as usual
      {3, "650", " 0", " ", "0", false, false, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.slot);
    record.FldPointer(static_cast<Integer>(c.slot));
    EXPECT_EQ(record.FldTag(), c.tag);
    EXPECT_EQ(record.FldInd(), c.ind);
    EXPECT_EQ(record.FldInd1(), c.ind1);
    EXPECT_EQ(record.FldInd2(), c.ind2);
    EXPECT_EQ(record.FldIsControl(), c.control);
    EXPECT_EQ(record.FldDeleted(), c.deleted);
    EXPECT_EQ(record.FldText(), c.text);
    std::string tag, ind, text;
    record.FldGetInfo(tag, ind, text);
    EXPECT_EQ(tag, c.tag);
    EXPECT_EQ(ind, c.ind);
    EXPECT_EQ(text, c.text);
  }
  record.FldPointer(0);
  EXPECT_EQ(record.FldDirectory(), "001000900000");
}

TEST_F(CursorsTest, IndicatorsOfOddFields) {
  // Indicators are never given for a field that is control by tag or by flag.
  Fields(0).Indicators = "12";
  record.FldPointer(0);
  EXPECT_EQ(record.FldInd() + record.FldInd1() + record.FldInd2(), "");

  Fields(4).IsControlField = true;
  record.FldPointer(4);
  EXPECT_EQ(record.FldInd() + record.FldInd1() + record.FldInd2(), "");
  EXPECT_TRUE(record.FldIsControl());

  // Short indicators give what is there, never an octet beyond.
  Fields(3).Indicators = "1";
  record.FldPointer(3);
  EXPECT_EQ(record.FldInd1(), "1");
  EXPECT_EQ(record.FldInd2(), "");
}

TEST_F(CursorsTest, FldTextOfABrokenSubfieldChainIsEmpty) {
  struct Case {
    const char *name;
    int nextOfLast;
  };
  // The last subfield of 700 (slot 1) is relinked; -1 is the sound chain.
  const Case cases[] = {{"sound", -1}, {"past the array", 99}, {"negative", -7}, {"cycle", 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Fields(4).Subfields[1].NextSubfield = c.nextOfLast;
    record.FldPointer(4);
    EXPECT_EQ(record.FldText(), c.nextOfLast == -1 ? kSf + "aName" + kSf + "d1900-" : "");
  }
}

TEST_F(CursorsTest, ControlFieldWithoutItsSubfieldHasNoText) {
  Fields(0).FirstSubfield = -1;
  record.FldPointer(0);
  EXPECT_EQ(record.FldText(), "");
}

TEST_F(CursorsTest, StaleCursorsReadAsNothingCurrent) {
  // A caller re-entering the object can start a new record under a cursor that still holds a slot.
  record.FldPointer(4);
  record.SfdPointer(1);
  EmptyStore(record);
  EXPECT_EQ(record.FldTag(), "");
  EXPECT_EQ(record.FldText(), "");
  EXPECT_EQ(record.FldNextTag(), "");
  EXPECT_EQ(record.SfdText(), "");
  EXPECT_TRUE(record.SfdDeleted());
  EXPECT_FALSE(record.SfdMoveNext());
  EXPECT_FALSE(record.SfdMoveFirst());
}

TEST_F(CursorsTest, MakingAFieldCurrentSelectsItsSubfieldOrder) {
  for (const char *format : {"A", "B", "H", "X"}) {
    record.ClearSfdOrder(format);
  }
  SubfieldOrderEntry sentinel;
  sentinel.Tag = "sentinel";
  sentinel.GroupCount = 3;
  RecordTestAccess::SelectedSubfieldRule(record) = &sentinel;
  record.FldPointer(99);
  EXPECT_EQ(RecordTestAccess::SelectedSubfieldRule(record), &sentinel);

  record.FldPointer(1);
  EXPECT_NE(RecordTestAccess::SelectedSubfieldRule(record), &sentinel);
  EXPECT_EQ(RecordTestAccess::SelectedSubfieldRule(record)->GroupCount, -1);
  EXPECT_TRUE(RecordTestAccess::SelectedSubfieldRule(record)->Groups.empty());
}

TEST_F(CursorsTest, LeaderReaders) {
  EXPECT_EQ(record.Leader(), "01234cam a2200289 a 4500");
  EXPECT_EQ(record.MarcRecordFormat(), record.MarcRecordFormat());
  struct Case {
    int position;
    int length;
    const char *value;
  };
  const Case cases[] = {
      {23, 1, "0"},  {23, 2, ""}, {24, 0, ""}, {0, 24, "01234cam a2200289 a 4500"},
      {5, 3, "cam"}, {0, 0, ""},  {0, 25, ""}, {23, 32767, ""}, // the sum does not fit 16 bits
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.position << "," << c.length);
    EXPECT_EQ(
        record.GetLeaderValue(static_cast<Integer>(c.position), static_cast<Integer>(c.length)),
        c.value);
  }
}

TEST_F(CursorsTest, GetLeaderValueRefusesNegativeArguments) {
  for (auto [position, length] : {std::pair{-1, 1}, std::pair{0, -1}}) {
    try {
      record.GetLeaderValue(static_cast<Integer>(position), static_cast<Integer>(length));
      ADD_FAILURE() << "no error for " << position << "," << length;
    } catch (const AutomationError &e) {
      EXPECT_EQ(e.Number(), errors::kInvalidCall);
    }
  }
}

TEST_F(CursorsTest, GetLeaderValueOnAShortLeaderStopsAtItsEnd) {
  RecordTestAccess::PutLeaderUnchecked(record, "abc");
  EXPECT_EQ(record.GetLeaderValue(1, 5), "bc");
  EXPECT_EQ(record.GetLeaderValue(5, 2), "");
  RecordTestAccess::PutLeaderUnchecked(record, "");
  EXPECT_EQ(record.GetLeaderValue(0, 1), "");
}

} // namespace
} // namespace vellum
