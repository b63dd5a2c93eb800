#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/host_yield.h"
#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "support/record_setup.h"
#include "support/store_helpers.h"

namespace vellum {
namespace {

using namespace test_support;

// A record built field by field; the built-in bibliographic rules order it.
void AddAll(Utf8MarcRecordClass &record, const std::vector<std::vector<std::string>> &fields) {
  for (const auto &f : fields)
    record.FldAdd(f[0], f[1], Marc(f[2]));
}

// ---- Adding: tags, indicators and text as stored ----

struct StoredCase {
  std::string tag, indicators, text;
  std::string storedTag, storedIndicators, storedText; // storedTag "" means nothing was added
};

TEST(FieldStoreAdd, StoresTagIndicatorsAndTextAsRepaired) {
  const std::vector<StoredCase> cases = {
      {"245", "10", "$aTitle", "245", "10", "$aTitle"},
      {"245", "1", "Title", "245", "1 ", "$aTitle"},
      {"245", "x9", "$aT", "245", " 9", "$aT"},
      {"245", "", "$aT", "245", "  ", "$aT"},
      {"001", "12", "$a12345", "001", "", "12345"},
      {"005", "", "20240101", "005", "", "20240101"},
      {"24", "10", "$aT", "", "", ""},
      {"24a", "10", "$aT", "", "", ""},
      {"", "10", "$aT", "", "", ""},
      {"2450", "10", "$aT", "", "", ""},
      // A field whose $6 names its own tag is the alternate-script 880.
      {"245", "10", "$6245-01$aTitle", "880", "10", "$6245-01$aTitle"},
      {"100", "1 ", "$6245-01$aName", "100", "1 ", "$6245-01$aName"},
      // A text that holds a field (octal 036) or record (035) terminator is refused.
      {"245", "10", "$aTi\036tle", "", "", ""},
      {"001", "", "12\035345", "", "", ""},
  };
  for (const StoredCase &c : cases) {
    SCOPED_TRACE(c.tag + " " + c.text);
    Utf8MarcRecordClass record;
    record.FldAdd(c.tag, c.indicators, Marc(c.text));
    if (c.storedTag.empty()) {
      EXPECT_EQ(RecordTestAccess::SlotsInUse(record), 0);
      EXPECT_EQ(record.FldPointer(), -1);
      continue;
    }
    ASSERT_EQ(RecordTestAccess::SlotsInUse(record), 1);
    EXPECT_EQ(record.FldPointer(), 0);
    EXPECT_EQ(record.FldTag(), c.storedTag);
    EXPECT_EQ(record.FldInd(), c.storedIndicators);
    EXPECT_EQ(Shown(record.FldText()), c.storedText);
    EXPECT_TRUE(record.FldChanged());
  }
}

TEST(FieldStoreAdd, RefusedTagLeavesTheCursorWhereItWas) {
  Utf8MarcRecordClass record;
  record.FldAdd("245", "10", Marc("$aT"));
  record.FldAdd("650", " 0", Marc("$aS"));
  record.FldPointer(0);
  record.FldAdd("6x0", " 0", Marc("$aS"));
  EXPECT_EQ(record.FldPointer(), 0);
  EXPECT_EQ(RecordTestAccess::SlotsInUse(record), 2);
}

TEST(FieldStoreAdd, Pads008ToItsFormatLength) {
  struct Case {
    std::string format;
    std::size_t given, stored;
  };
  for (const Case &c : std::vector<Case>{{"B", 35, 40}, {"B", 44, 40}, {"H", 38, 32}}) {
    Utf8MarcRecordClass record;
    test_support::OfFormat(record, c.format);
    record.FldAdd("008", "", std::string(c.given, 'x'));
    EXPECT_EQ(record.FldText().size(), c.stored) << c.format << " " << c.given;
  }
  // An 008 added without text has no text at all.
  Utf8MarcRecordClass record;
  record.FldAdd("008");
  EXPECT_EQ(record.FldText(), "");
  EXPECT_EQ(RecordTestAccess::Field008Slot(record), 0);
}

TEST(FieldStoreAdd, SecondLive008IsWrittenIntoTheFirst) {
  Utf8MarcRecordClass record;
  record.FldAdd("008", "", std::string(40, 'n'));
  record.FldAdd("245", "10", Marc("$aT"));
  const int current = record.FldPointer();

  record.FldAdd("008", "", "0123456789");
  EXPECT_EQ(RecordTestAccess::SlotsInUse(record), 2);
  EXPECT_EQ(record.FldPointer(), current);
  EXPECT_EQ(record.Get008Value(0, 12), "0123456789nn");

  // A value that does not fit in 40 positions changes nothing.
  record.FldAdd("008", "", std::string(41, 'z'));
  EXPECT_EQ(RecordTestAccess::SlotsInUse(record), 2);
  EXPECT_EQ(record.Get008Value(0, 12), "0123456789nn");
}

TEST(FieldStoreAdd, New008IsAddedOnceTheOldOneIsNoLongerALive008) {
  // Deleted, or retagged in its slot: either way a new 008 must become a field of its own
  // instead of vanishing into the old slot.
  for (const bool retag : {false, true}) {
    SCOPED_TRACE(retag ? "retagged" : "deleted");
    Utf8MarcRecordClass record;
    record.FldAdd("008", "", std::string(40, 'o'));
    if (retag) {
      record.FldTag("006");
      ASSERT_EQ(record.FldTag(), "006");
    } else {
      record.FldDelete();
    }
    record.FldAdd("008", "", std::string(40, 'n'));
    EXPECT_EQ(RecordTestAccess::SlotsInUse(record), 2);
    EXPECT_EQ(record.FldTag(), "008");
    EXPECT_EQ(record.FldText(), std::string(40, 'n'));
    EXPECT_EQ(RecordTestAccess::Field008Slot(record), 1);
    EXPECT_EQ(record.Get008Value(0, 3), "nnn");
  }
}

// ---- Adding: placement by order key ----

TEST(FieldStorePlacement, MovesALowerKeyIntoOrderOrOnlyFlagsIt) {
  struct Case {
    bool testFieldOrder, makeNoChange;
    std::string order;
    bool modified, orderChanged, outOfOrder;
  };
  const std::vector<Case> cases = {
      {true, false, "001 100 245 650", true, true, false},
      {true, true, "001 245 650 100", false, false, true},
      {false, false, "001 245 650 100", false, false, true},
  };
  for (const Case &c : cases) {
    Utf8MarcRecordClass record;
    record.TestFieldOrder(c.testFieldOrder);
    record.MakeNoChange(c.makeNoChange);
    AddAll(record, {{"001", "", "1"}, {"245", "10", "$aT"}, {"650", " 0", "$aS"}});
    EXPECT_FALSE(record.MarcRecordModified());
    record.FldAdd("100", "1 ", Marc("$aN"));
    EXPECT_EQ(RecordOrder(record), c.order);
    EXPECT_EQ(record.FldTag(), "100");
    EXPECT_EQ(record.MarcRecordModified(), c.modified);
    EXPECT_EQ(record.FldOrderChanged(), c.orderChanged);
    EXPECT_EQ(record.FldsOutOfOrder(), c.outOfOrder);
  }
}

TEST(FieldStorePlacement, EqualKeysKeepInsertionOrderUnlessForcedFirst) {
  Utf8MarcRecordClass record;
  AddAll(record, {{"245", "10", "$aT"}, {"650", " 0", "$aOne"}, {"650", " 0", "$aTwo"}});
  record.FldAdd("650", " 0", Marc("$aLast"));
  record.FldAdd("650", " 0", Marc("$aFirst"), true);
  std::vector<std::string> texts;
  for (int i = 1; GoToTag(record, "650", i); ++i)
    texts.push_back(Shown(record.FldText()));
  EXPECT_EQ(texts, (std::vector<std::string>{"$aFirst", "$aOne", "$aTwo", "$aLast"}));
  EXPECT_FALSE(record.FldsOutOfOrder());

  // Forcing a key above every other changes nothing and sets no flag.
  Utf8MarcRecordClass plain;
  AddAll(plain, {{"100", "1 ", "$aN"}, {"245", "10", "$aT"}});
  plain.FldAdd("650", " 0", Marc("$aS"), true);
  EXPECT_EQ(RecordOrder(plain), "100 245 650");
  EXPECT_FALSE(plain.MarcRecordModified());
}

TEST(FieldStorePlacement, LowestKeyBecomesTheFirstField) {
  Utf8MarcRecordClass record;
  AddAll(record, {{"245", "10", "$aT"}, {"300", "  ", "$ap"}});
  record.FldAdd("020", "  ", Marc("$a123"));
  EXPECT_EQ(RecordOrder(record), "020 245 300");
  EXPECT_EQ(RecordTestAccess::FirstSlotInOrder(record), record.FldPointer());
  EXPECT_EQ(RecordTestAccess::Slots(
                record)[static_cast<std::size_t>(RecordTestAccess::FirstSlotInOrder(record))]
                .PrevField,
            -1);
  EXPECT_EQ(RecordTestAccess::Slots(
                record)[static_cast<std::size_t>(RecordTestAccess::LastSlotInOrder(record))]
                .NextField,
            -1);
}

TEST(FieldStorePlacement, DeletedFieldsDoNotAttractUnforcedFields) {
  Utf8MarcRecordClass record;
  AddAll(record, {{"100", "1 ", "$aN"}, {"650", " 0", "$aS"}});
  record.FldDelete(); // the 650
  record.FldAdd("245", "10", Marc("$aT"));
  // A deleted field with a greater key gives no place: the 245 stays last.
  EXPECT_EQ(RecordOrder(record), "100 (650) 245");
  EXPECT_FALSE(record.MarcRecordModified());
}

TEST(FieldStorePlacement, LinkedFieldFollowsItsPartner) {
  Utf8MarcRecordClass record;
  AddAll(record, {{"100", "1 ", "$aN"},
                  {"245", "10", "$6880-01$aTitle"},
                  {"300", "  ", "$ap."},
                  {"650", " 0", "$aS"}});
  record.FldAdd("880", "10", Marc("$6245-01$aTitle in script"));
  EXPECT_EQ(RecordOrder(record), "100 245 880 300 650");
  EXPECT_EQ(record.FldTag(), "880");
  // The partner comes later: the 880 waits before where it will stand.
  Utf8MarcRecordClass late;
  AddAll(late, {{"100", "1 ", "$aN"}, {"880", "10", "$6245-01$aScript"}, {"300", "  ", "$ap."}});
  late.FldAdd("245", "10", Marc("$6880-01$aTitle"));
  EXPECT_EQ(RecordOrder(late), "100 245 880 300");
}

TEST(FieldStorePlacement, OrderedLoadOfManyFieldsAppendsEachAtTheEnd) {
  // Thousands of fields in order, as a record loader adds them, stay in order and keep every
  // link consistent; each joins the end of the chain.
  Utf8MarcRecordClass record;
  for (int i = 0; i < 3000; ++i) {
    record.FldAdd(i < 1000 ? "500" : i < 2000 ? "650" : "700", " 0", Marc("$aText"));
    ASSERT_EQ(RecordTestAccess::LastSlotInOrder(record), i);
  }
  EXPECT_FALSE(record.MarcRecordModified());
  int previous = -1;
  int count = 0;
  for (int slot = RecordTestAccess::FirstSlotInOrder(record); slot != -1; ++count) {
    ASSERT_EQ(RecordTestAccess::Slots(record)[static_cast<std::size_t>(slot)].PrevField, previous);
    previous = slot;
    slot = RecordTestAccess::Slots(record)[static_cast<std::size_t>(slot)].NextField;
  }
  EXPECT_EQ(count, 3000);
}

TEST(FieldStorePlacement, FieldSlotsBeyondTheLimitRaiseOverflowBeforeChangingTheStore) {
  Utf8MarcRecordClass record;
  for (int i = 0; i < kMaxSlots; ++i)
    record.FldAdd("500", "  ", Marc("$ax"));
  ASSERT_EQ(RecordTestAccess::SlotsInUse(record), kMaxSlots);
  const int last = RecordTestAccess::LastSlotInOrder(record);
  try {
    record.FldAdd("500", "  ", Marc("$ay"));
    FAIL() << "no error";
  } catch (const AutomationError &error) {
    EXPECT_EQ(error.Number(), errors::kOverflow);
  }
  EXPECT_EQ(RecordTestAccess::SlotsInUse(record), kMaxSlots);
  EXPECT_EQ(RecordTestAccess::LastSlotInOrder(record), last);
  // A rewrite that would need a new slot is refused the same way and keeps the field live.
  GoToTag(record, "500");
  EXPECT_THROW(record.FldTag("700"), AutomationError);
  EXPECT_FALSE(record.FldDeleted());
  EXPECT_EQ(record.FldTag(), "500");
}

// ---- Inserting next to the current field ----

TEST(FieldStoreInsert, PlacesNextToTheCurrentFieldOnlyWhereTheKeysAllow) {
  struct Case {
    bool after;
    std::string at, tag, indicators, order;
  };
  const std::vector<Case> cases = {
      {false, "245", "240", "10", "100 240 245 650"},
      {false, "245", "700", "1 ", "100 245 650 700"}, // not allowed there: added in order
      {true, "650", "651", " 0", "100 245 650 651"},
      {true, "650", "246", "1 ", "100 245 246 650"}, // not allowed there: added in order
      {true, "100", "240", "10", "100 240 245 650"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tag);
    Utf8MarcRecordClass record;
    AddAll(record, {{"100", "1 ", "$aN"}, {"245", "10", "$aT"}, {"650", " 0", "$aS"}});
    ASSERT_TRUE(GoToTag(record, c.at));
    if (c.after) {
      record.FldInsertAfter(c.tag, c.indicators, "new");
    } else {
      record.FldInsertBefore(c.tag, c.indicators, "new");
    }
    EXPECT_EQ(RecordOrder(record), c.order);
    EXPECT_EQ(record.FldTag(), c.tag);
    EXPECT_EQ(Shown(record.FldText()), "$anew");
    EXPECT_EQ(RecordTestAccess::SlotsInUse(record), 4);
  }
}

TEST(FieldStoreInsert, RefusesIndicatorsThatFldAddWouldRepair) {
  for (const std::string &indicators : std::vector<std::string>{"1x", "123", kFt}) {
    Utf8MarcRecordClass record;
    record.FldAdd("245", "10", Marc("$aT"));
    record.FldInsertAfter("650", indicators, Marc("$aS"));
    EXPECT_EQ(RecordTestAccess::SlotsInUse(record), 1) << indicators;
  }
  Utf8MarcRecordClass record;
  record.FldAdd("245", "10", Marc("$aT"));
  record.FldAdd("650", "1", Marc("$aS"));
  EXPECT_EQ(record.FldInd(), "1 ");
}

// A data field always has two indicators: missing ones are blanks, on either side of the
// current field and whether or not the order keys let the insert stand next to it.
TEST(FieldStoreInsert, PadsMissingIndicatorsWithBlanks) {
  const struct {
    std::string given;
    std::string stored;
  } cases[] = {{"", "  "}, {"1", "1 "}, {"12", "12"}};
  for (const auto &c : cases) {
    for (const bool after : {true, false}) {
      for (const std::string tag : {"500", "100"}) {
        SCOPED_TRACE(c.given + (after ? " after " : " before ") + tag);
        Utf8MarcRecordClass record;
        record.FldAdd("245", "10", Marc("$aT"));
        if (after) {
          record.FldInsertAfter(tag, c.given, Marc("$aNote"));
        } else {
          record.FldInsertBefore(tag, c.given, Marc("$aNote"));
        }
        ASSERT_EQ(record.FldTag(), tag);
        EXPECT_EQ(record.FldInd(), c.stored);
      }
    }
  }
}

TEST(FieldStoreInsert, EmptyTextGivesAFieldWithoutSubfieldsThatIsNotChanged) {
  Utf8MarcRecordClass record;
  record.FldAdd("245", "10", Marc("$aT"));
  record.FldInsertAfter("650", "", "");
  EXPECT_EQ(RecordOrder(record), "245 650");
  EXPECT_EQ(record.FldText(), "");
  EXPECT_EQ(record.FldInd(), "  ");
  EXPECT_FALSE(record.FldChanged());
}

TEST(FieldStoreInsert, WithoutCurrentFieldAddsAsFldAdd) {
  Utf8MarcRecordClass record;
  record.FldInsertBefore("245", "10", "T");
  EXPECT_EQ(Shown(record.FldText()), "$aT");
  record.FldPointer(-1);
  record.FldInsertAfter("100", "1", "N");
  EXPECT_EQ(RecordOrder(record), "100 245");
  EXPECT_EQ(record.FldInd(), "1 "); // repaired as FldAdd repairs
}

// ---- Rewriting: tags, indicators, whole fields ----

TEST(FieldStoreReplace, RetagMovesTheFieldOnlyWhenItsKeyNoLongerFits) {
  Utf8MarcRecordClass record;
  AddAll(record,
         {{"100", "1 ", "$aN"}, {"245", "10", "$aT"}, {"300", "  ", "$ap"}, {"700", "1 ", "$aA"}});
  GoToTag(record, "245");
  const int oldSlot = record.FldPointer();
  record.FldTag("650");
  EXPECT_EQ(RecordOrder(record), "100 (245) 300 650 700");
  EXPECT_EQ(record.FldPointer(), RecordTestAccess::SlotsInUse(record) - 1);
  EXPECT_EQ(Shown(record.FldText()), "$aT");
  EXPECT_EQ(RecordTestAccess::Slots(record)[static_cast<std::size_t>(oldSlot)].Tag, "245");

  Utf8MarcRecordClass fits;
  AddAll(fits, {{"100", "1 ", "$aN"}, {"245", "10", "$aT"}, {"700", "1 ", "$aA"}});
  GoToTag(fits, "245");
  const int slot = fits.FldPointer();
  fits.FldTag("650");
  EXPECT_EQ(RecordOrder(fits), "100 650 700");
  EXPECT_EQ(fits.FldPointer(), slot);
  EXPECT_EQ(RecordTestAccess::SlotsInUse(fits), 3);
}

TEST(FieldStoreReplace, RewriteInPlaceKeepsBothCursors) {
  Utf8MarcRecordClass record;
  AddAll(record, {{"100", "1 ", "$aN"}, {"245", "10", "$aT$bsub$cresp"}, {"700", "1 ", "$aA"}});
  GoToTag(record, "245");
  record.SfdMoveNext();
  record.SfdMoveNext();
  const int field = record.FldPointer();
  record.FldInd("04");
  EXPECT_EQ(record.FldPointer(), field);
  EXPECT_EQ(record.SfdPointer(), 2);
  EXPECT_EQ(record.SfdText(), "resp");
  EXPECT_EQ(record.FldInd(), "04");
  EXPECT_TRUE(record.FldChanged());
}

TEST(FieldStoreReplace, IndicatorSetters) {
  struct Case {
    std::string tag, before;
    int which; // 0 both, 1 first, 2 second
    std::string value, after;
  };
  const std::vector<Case> cases = {
      {"245", "10", 1, "", " 0"},   {"245", "10", 2, "4", "14"},  {"245", "10", 2, "", "1 "},
      {"245", "10", 1, "37", "30"}, {"245", "10", 0, "x1", " 1"}, // repaired as FldAdd does
      {"245", "10", 0, "2", "2 "},  {"001", "", 0, "12", ""},     {"001", "", 1, "1", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tag + " " + c.value);
    Utf8MarcRecordClass record;
    record.FldAdd(c.tag, c.before, c.tag == "001" ? "123" : Marc("$aT"));
    if (c.which == 0)
      record.FldInd(c.value);
    if (c.which == 1)
      record.FldInd1(c.value);
    if (c.which == 2)
      record.FldInd2(c.value);
    EXPECT_EQ(record.FldInd(), c.after);
    EXPECT_EQ(RecordTestAccess::Slots(record)[0].Indicators, c.after);
    EXPECT_EQ(RecordTestAccess::SlotsInUse(record), 1);
  }
}

TEST(FieldStoreReplace, RefusedRetagKeepsTheFieldAsItWas) {
  // A bad tag, or a second 008, must leave the field live, in its slot, with its content.
  struct Case {
    std::string from, to;
  };
  for (const Case &c :
       std::vector<Case>{{"245", "24"}, {"245", "2x5"}, {"245", ""}, {"007", "008"}}) {
    SCOPED_TRACE(c.to);
    Utf8MarcRecordClass record;
    AddAll(record, {{"008", "", std::string(40, 'n')}, {"100", "1 ", "$aN"}, {"650", " 0", "$aS"}});
    record.FldAdd(c.from, "10", c.from == "007" ? "ta" : Marc("$aT"));
    const int slot = record.FldPointer();
    const std::string text = record.FldText();
    const std::string order = RecordOrder(record);
    record.FldChanged(false);
    record.FldTag(c.to);
    EXPECT_EQ(record.FldPointer(), slot);
    EXPECT_EQ(record.FldTag(), c.from);
    EXPECT_EQ(record.FldText(), text);
    EXPECT_FALSE(record.FldDeleted());
    EXPECT_EQ(RecordOrder(record), order);
    EXPECT_EQ(record.Get008Value(0, 2), "nn");
    if (!c.to.empty()) {
      EXPECT_FALSE(record.FldChanged());
    }
  }
}

TEST(FieldStoreReplace, EmptyTagReStoresTheFieldUnderItsOwnKey) {
  Utf8MarcRecordClass record;
  AddAll(record, {{"100", "1 ", "$aN"}, {"245", "10", "$aT"}, {"650", " 0", "$aS"}});
  GoToTag(record, "245");
  const int slot = record.FldPointer();
  const std::string key = RecordTestAccess::Slots(record)[static_cast<std::size_t>(slot)].OrderKey;
  record.FldChange("", "", "");
  EXPECT_EQ(record.FldPointer(), slot);
  EXPECT_EQ(RecordOrder(record), "100 245 650");
  EXPECT_EQ(RecordTestAccess::Slots(record)[static_cast<std::size_t>(slot)].OrderKey, key);
  EXPECT_EQ(Shown(record.FldText()), "$aT");
}

TEST(FieldStoreReplace, ChangeAndResetGiveTextWithoutDelimiterASubfieldA) {
  for (const bool reset : {false, true}) {
    Utf8MarcRecordClass record;
    record.FldAdd("245", "10", Marc("$aOld"));
    if (reset) {
      record.FldReset("245", "10", "New title");
    } else {
      record.FldChange("245", "10", "New title");
    }
    EXPECT_EQ(Shown(record.FldText()), "$aNew title");
  }
  Utf8MarcRecordClass control;
  control.FldAdd("001", "", "old");
  control.FldChange("001", "", "new");
  EXPECT_EQ(control.FldText(), "new");
}

TEST(FieldStoreReplace, ChangeMovesTheFieldToItsNewPlace) {
  Utf8MarcRecordClass record;
  AddAll(record, {{"100", "1 ", "$aN"}, {"245", "10", "$aT"}, {"650", " 0", "$aS"}});
  GoToTag(record, "100");
  record.FldChange("700", "1 ", Marc("$aAdded"));
  EXPECT_EQ(RecordOrder(record), "(100) 245 650 700");
  EXPECT_EQ(record.FldTag(), "700");
}

TEST(FieldStoreReplace, LinkedFieldIsRewrittenWhereItStands) {
  // A field with a $6 keeps its place (and its partner next to it); only its link is updated.
  Utf8MarcRecordClass record;
  AddAll(record, {{"100", "1 ", "$aN"}, {"245", "10", "$aT"}, {"650", " 0", "$aS"}});
  GoToTag(record, "100");
  record.FldChange("700", "1 ", Marc("$6880-02$aX"));
  EXPECT_EQ(RecordOrder(record), "700 245 650");
  EXPECT_EQ(record.FldPointer(), 0);
  EXPECT_EQ(RecordTestAccess::Slots(record)[0].LinkKey, Marc("$6002"));
}

// ---- Deleting, shifting, flags ----

TEST(FieldStoreDelete, DeletedFieldStaysReadableAndCannotBeUndeleted) {
  Utf8MarcRecordClass record;
  record.FldAdd("245", "10", Marc("$aT"));
  record.FldChanged(false);
  record.FldDelete();
  EXPECT_TRUE(record.FldDeleted());
  EXPECT_FALSE(record.FldChanged());
  record.FldUndelete();
  EXPECT_TRUE(record.FldDeleted());
  EXPECT_EQ(Shown(record.FldText()), "$aT");
  EXPECT_EQ(record.FldPointer(), 0);
}

TEST(FieldStoreShift, OnlyFieldsOfEqualKeysTradePlaces) {
  Utf8MarcRecordClass record;
  AddAll(
      record,
      {{"100", "1 ", "$aN"}, {"245", "10", "$aT"}, {"650", " 0", "$aOne"}, {"650", " 0", "$aTwo"}});
  GoToTag(record, "650", 2);
  const int two = record.FldPointer();
  record.FldShiftUp();
  EXPECT_EQ(record.FldPointer(), two);
  GoToTag(record, "650", 1);
  EXPECT_EQ(Shown(record.FldText()), "$aTwo");
  EXPECT_EQ(RecordTestAccess::Slots(
                record)[static_cast<std::size_t>(RecordTestAccess::LastSlotInOrder(record))]
                .Tag,
            "650");

  GoToTag(record, "245");
  record.FldShiftUp();
  EXPECT_EQ(RecordOrder(record), "100 245 650 650");

  // Down: the first 650 ("Two") changes places with the next one again.
  GoToTag(record, "650", 1);
  record.FldShiftDown();
  EXPECT_EQ(record.FldPointer(), two);
  GoToTag(record, "650", 1);
  EXPECT_EQ(Shown(record.FldText()), "$aOne");
  // The last field has nothing below it.
  GoToTag(record, "650", 2);
  record.FldShiftDown();
  EXPECT_EQ(Shown(record.FldText()), "$aTwo");
}

TEST(FieldStoreShift, SecondFieldOfEqualKeyBecomesFirstOfRecord) {
  Utf8MarcRecordClass record;
  AddAll(record, {{"650", " 0", "$aOne"}, {"650", " 0", "$aTwo"}});
  record.FldShiftUp();
  EXPECT_EQ(RecordTestAccess::FirstSlotInOrder(record), 1);
  EXPECT_EQ(RecordTestAccess::LastSlotInOrder(record), 0);
  EXPECT_EQ(RecordTestAccess::Slots(record)[1].PrevField, -1);
  EXPECT_EQ(RecordTestAccess::Slots(record)[0].NextField, -1);
}

TEST(FieldStoreShift, ShiftDownAfterParkingAtTopMovesTheFirstFieldDown) {
  // FldMoveTop parks on the first field; shifting it down must swap it with the field below,
  // not step from the park mark back onto itself.
  Utf8MarcRecordClass record;
  AddAll(record, {{"650", " 0", "$aOne"}, {"650", " 0", "$aTwo"}});
  ASSERT_TRUE(record.FldMoveTop());
  record.FldShiftDown();
  EXPECT_EQ(record.FldPointer(), 0);
  EXPECT_EQ(RecordTestAccess::FirstSlotInOrder(record), 1);
}

TEST(FieldStoreFlags, ClearAllClearsEveryLiveFieldAndKeepsTheCurrentOne) {
  Utf8MarcRecordClass record;
  AddAll(record, {{"100", "1 ", "$aN"}, {"245", "10", "$aT"}, {"650", " 0", "$aS"}});
  GoToTag(record, "245");
  const int current = record.FldPointer();
  record.FldChangedClearAll();
  EXPECT_EQ(record.FldPointer(), current);
  for (const char *tag : {"100", "245", "650"}) {
    GoToTag(record, tag);
    EXPECT_FALSE(record.FldChanged()) << tag;
  }
}

TEST(FieldStoreFlags, WithoutCurrentFieldNothingChanges) {
  Utf8MarcRecordClass record;
  AddAll(record, {{"100", "1 ", "$aN"}, {"245", "10", "$aT"}});
  record.FldPointer(-1);
  EXPECT_FALSE(record.FldChanged());
  record.FldTag("650");
  record.FldInd("00");
  record.FldInd1("0");
  record.FldChange("650", " 0", Marc("$aS"));
  record.FldReset("650", " 0", Marc("$aS"));
  record.FldDelete();
  record.FldShiftUp();
  record.FldShiftDown();
  EXPECT_EQ(RecordOrder(record), "100 245");
  EXPECT_EQ(RecordTestAccess::SlotsInUse(record), 2);
}

TEST(FieldStoreFlags, GenericAddIgnoresTheTagLength) {
  Utf8MarcRecordClass record;
  Integer length = 2;
  record.FldAddGeneric("066", "  ", Marc("$c(3"), length);
  record.FldAddGeneric("245", "10", Marc("$aT"));
  EXPECT_EQ(RecordOrder(record), "066 245");
  EXPECT_EQ(length, 2);
}

// ---- Reuse: a store that held a larger record is the store of a fresh object ----

// A record that takes most roads of a load: linked fields, subfields moved into order, nonfiling
// characters by indicator and by marks, a note too long for a short buffer, a field of more than
// sixty subfields, doubled delimiters, text before the first delimiter, empty subfields, blanks
// kept and trimmed, and a tag that is no tag.
std::string ContentsField() {
  std::string contents = "00";
  for (int i = 0; i < 35; ++i) {
    contents += kSf + "g" + std::to_string(i) + "." + kSf + "tPart " + std::to_string(i);
  }
  return contents;
}

std::string LargeRecord() {
  const std::string contents = ContentsField();
  std::string note = "  " + kSf + "a";
  for (int i = 0; i < 40; ++i) {
    note += "Sentence " + std::to_string(i) + " of a long note, ";
  }
  return BuildRecordText(
      kBookLeader,
      {{"001", "ocm12345"},
       {"003", "OCoLC"},
       {"008", Book008()},
       {"010", "  " + kSf + "a   85012345 "},
       {"020", "  " + kSf + "a0123456789 (pbk.)" + kSf + "c$12.00"},
       {"035", "  " + kSf + "a(OCoLC)12345"},
       {"035", "  " + kSf + "a(DLC)  85012345"},
       {"040", "  " + kSf + "aDLC" + kSf + "cDLC" + kSf + "dXYZ"},
       {"100", "1 " + kSf + "6880-01" + kSf + "d1950-" + kSf + "aSmith, John," + kSf + "eauthor."},
       {"245", "14" + kSf + "aThe long title :" + kSf + "bsubtitle /" + kSf + "cby John Smith."},
       {"246", "3 " + kSf + "a\x88The \x89other title"},
       {"260", "  " + kSf + "aNew York :" + kSf + "bPub,  " + kSf + "c1999."},
       {"ABC", "  " + kSf + "anot a tag"},
       {"500", note},
       {"505", contents},
       {"650", " 0" + kSf + "aSubject" + kSf + "xSub" + kSf + "vForm."},
       {"650", " 0" + kSf + "aOther, subject" + kSf + "zPlace."},
       {"700",
        "1 " + kSf + "aDoe, Jane," + kSf + "tTitle." + kSf + "lEnglish." + kSf + "kSelections."},
       {"710", "2 junk" + kSf + "aBody" + kSf + kSf + "bx" + kSf + "a" + kSf + " c"},
       {"880", "1 " + kSf + "6100-01/(N" + kSf + "aSmith in another script"},
       {"999", "  " + kSf + "aLocal" + kSf + "w" + kSf + "bend"}});
}

// Wide fields in the first slots, which later records fill with fields of few subfields.
std::string WideFieldsFirstRecord() {
  return BuildRecordText(kBookLeader, {{"505", ContentsField()},
                                       {"650", " 0" + kSf + "aA" + kSf + "xB" + kSf + "xC" + kSf +
                                                   "yD" + kSf + "zE" + kSf + "vF" + kSf + "2G"},
                                       {"505", ContentsField()},
                                       {"505", ContentsField()},
                                       {"505", ContentsField()}});
}

TEST(FieldStoreReuseTest, StoreAfterALargerRecordIsTheStoreOfAFreshObject) {
  const std::vector<std::string> records = {SmallBookRecord(), LargeRecord(), OneFieldRecord(),
                                            WideFieldsFirstRecord()};
  for (const std::string &first : records) {
    for (const std::string &second : records) {
      Utf8MarcRecordClass fresh;
      fresh.MarcRecordIn(second);
      Utf8MarcRecordClass reused;
      reused.MarcRecordIn(first);
      reused.MarcRecordIn(second);
      ASSERT_EQ(Snapshot(reused), Snapshot(fresh));
      EXPECT_EQ(reused.MarcRecordOut(), fresh.MarcRecordOut());

      // The stores go on alike when fields and subfields are added to them.
      for (Utf8MarcRecordClass *record : {&fresh, &reused}) {
        record->FldAdd("650", " 0", kSf + "aAdded" + kSf + "xLater");
        record->SfdAdd("v", "Form");
        record->FldAdd("100", "1 ", kSf + "dDates" + kSf + "aName");
      }
      EXPECT_EQ(Snapshot(reused), Snapshot(fresh));
      EXPECT_EQ(reused.MarcRecordOut(), fresh.MarcRecordOut());
    }
  }
}

TEST(FieldStoreReuseTest, FieldRebuiltInItsSlotDoesNotShowInTheNextRecord) {
  Utf8MarcRecordClass reused;
  reused.MarcRecordIn(LargeRecord());
  ASSERT_TRUE(reused.FldFindFirst("505"));
  reused.FldText(kSf + "aShort contents");
  reused.MarcRecordIn(SmallBookRecord());

  Utf8MarcRecordClass fresh;
  fresh.MarcRecordIn(SmallBookRecord());
  EXPECT_EQ(Snapshot(reused), Snapshot(fresh));
  EXPECT_EQ(reused.MarcRecordOut(), fresh.MarcRecordOut());
}

// Prepares a record for clearing its changed flags: some fields flagged, some deleted (the last
// one among them), and the cursor where the case puts it.
void PrepareForClearing(Utf8MarcRecordClass &record, const std::string &text, Integer cursor) {
  record.MarcRecordIn(text);
  for (Integer slot = 0; slot < RecordTestAccess::SlotsInUse(record); slot += 2) {
    record.FldPointer(slot);
    record.FldChanged(true);
  }
  if (RecordTestAccess::SlotsInUse(record) > 3) {
    record.FldPointer(1);
    record.FldDelete();
    record.FldPointer(static_cast<Integer>(RecordTestAccess::LastSlotInOrder(record)));
    record.FldChanged(true);
    record.FldDelete();
  }
  // The subfield cursor and rule of a field other than the last: a cursor put back on no field
  // keeps those of the last field that the walk stood on.
  if (!record.FldFindFirst("245"))
    record.FldPointer(2);
  record.SfdMoveLast();
  record.FldPointer(cursor);
}

TEST(FieldStoreReuseTest, ClearingChangedFlagsEndsAlikeWithOrWithoutAHost) {
  struct Case {
    std::string text;
    Integer cursor;
  };
  const std::vector<Case> cases = {
      {LargeRecord(), 3}, {LargeRecord(), -1}, {SmallBookRecord(), 0}, {"", -1}};
  for (const Case &c : cases) {
    Utf8MarcRecordClass unhosted;
    PrepareForClearing(unhosted, c.text, c.cursor);
    unhosted.FldChangedClearAll();

    Utf8MarcRecordClass hosted;
    PrepareForClearing(hosted, c.text, c.cursor);
    int yields = 0;
    platform::YieldHook previous = platform::SetYieldHook([&yields] { ++yields; });
    hosted.FldChangedClearAll();
    platform::SetYieldHook(std::move(previous));

    EXPECT_EQ(Snapshot(unhosted), Snapshot(hosted)) << "cursor " << c.cursor;
    if (!c.text.empty()) {
      EXPECT_GT(yields, 0);
    }
  }
}

// ---- Placement in long records ----

// Placement of new fields in long records, where the store finds a field's place from the keys
// near the ends of the chain or from the first field of each key instead of walking from the
// first field of the record. The place must be exactly the one that walk finds; the differential
// test keeps that walk here as the reference.
namespace long_records {

// The chain as slots, first to last.
std::vector<int> Chain(const Utf8MarcRecordClass &record) {
  std::vector<int> chain;
  for (int slot = RecordTestAccess::FirstSlotInOrder(record);
       slot != -1 && chain.size() <= static_cast<std::size_t>(RecordTestAccess::SlotsInUse(record));
       slot = RecordTestAccess::Slots(record)[static_cast<std::size_t>(slot)].NextField) {
    chain.push_back(slot);
  }
  return chain;
}

// The $a texts of the fields with a tag, in record order, deleted ones in parentheses.
std::string TextsOf(const Utf8MarcRecordClass &record, const std::string &tag) {
  std::string texts;
  for (const int slot : Chain(record)) {
    const FieldEntry &field = RecordTestAccess::Slots(record)[static_cast<std::size_t>(slot)];
    if (field.Tag != tag)
      continue;
    std::string text;
    for (int s = field.FirstSubfield; s != -1;
         s = field.Subfields[static_cast<std::size_t>(s)].NextSubfield) {
      if (field.Subfields[static_cast<std::size_t>(s)].Code == "a")
        text = field.Subfields[static_cast<std::size_t>(s)].Text;
    }
    texts += texts.empty() ? "" : " ";
    texts += field.Deleted ? "(" + text + ")" : text;
  }
  return texts;
}

// Tags of the record order with each run of one tag written once with its count: "245*10".
std::string Runs(const Utf8MarcRecordClass &record) {
  const std::string order = RecordOrder(record) + " ";
  std::string runs;
  std::string previous;
  int count = 0;
  const auto flush = [&] {
    if (count == 0)
      return;
    runs += runs.empty() ? "" : " ";
    runs += count == 1 ? previous : previous + "*" + std::to_string(count);
  };
  for (std::size_t at = 0, next; (next = order.find(' ', at)) != std::string::npos; at = next + 1) {
    const std::string tag = order.substr(at, next - at);
    if (tag != previous) {
      flush();
      previous = tag;
      count = 0;
    }
    ++count;
  }
  flush();
  return runs;
}

void AddMany(Utf8MarcRecordClass &record, const std::string &tag, const std::string &indicators,
             int count, const std::string &prefix = "x") {
  for (int i = 0; i < count; ++i)
    record.FldAdd(tag, indicators, Marc("$a" + prefix + std::to_string(i)));
}

// Ten fields below every key added later and seventy above them: a new key between them is past
// the short walk from the front and past the walk back from the end.
void AddFrontAndBack(Utf8MarcRecordClass &record) {
  AddMany(record, "245", "10", 10);
  AddMany(record, "700", "1 ", 70);
}

TEST(FieldStorePlacementInLongRecords, EqualKeysKeepInsertionOrderFarFromBothEnds) {
  Utf8MarcRecordClass record;
  AddFrontAndBack(record);
  // 500 and 505 share one key (one generic rule orders 400-599 by the tag's first digit).
  for (int i = 0; i < 6; ++i)
    record.FldAdd(i % 2 == 0 ? "500" : "505", "  ", Marc("$an" + std::to_string(i)));
  EXPECT_EQ(Runs(record), "245*10 500 505 500 505 500 505 700*70");
  EXPECT_EQ(TextsOf(record, "500") + " / " + TextsOf(record, "505"), "n0 n2 n4 / n1 n3 n5");
  // Forced first, a field goes before every field of its key; a key above all stays last.
  record.FldAdd("500", "  ", Marc("$aforced"), true);
  record.FldAdd("900", "  ", Marc("$alast"), true);
  EXPECT_EQ(Runs(record), "245*10 500*2 505 500 505 500 505 700*70 900");
  EXPECT_EQ(TextsOf(record, "500"), "forced n0 n2 n4");
  EXPECT_TRUE(record.FldOrderChanged());
  EXPECT_FALSE(record.FldsOutOfOrder());
}

TEST(FieldStorePlacementInLongRecords, DeletedFieldsAmongGreaterKeysAreWalkedPast) {
  Utf8MarcRecordClass record;
  AddMany(record, "245", "10", 10);
  AddMany(record, "500", "  ", 3, "d");
  AddMany(record, "700", "1 ", 70);
  for (int i = 1; i <= 2; ++i) {
    GoToTag(record, "500", i);
    record.FldDelete();
  }
  // Only a live field gives a place: the 300 goes after the deleted 500s, before the live one.
  record.FldAdd("300", "  ", Marc("$ap1"));
  EXPECT_EQ(Runs(record), "245*10 (500)*2 300 500 700*70");
  // Forced first, the deleted fields of its own key count: before the first 500 of all.
  record.FldAdd("500", "  ", Marc("$aforced"), true);
  EXPECT_EQ(TextsOf(record, "500"), "forced (d0) (d1) d2");
  // The keys along the chain are no longer in order (a 300 after deleted 500s): the walk from the
  // first field decides, and it stops at the first live 500, before the other 300.
  record.FldAdd("300", "  ", Marc("$ap2"));
  record.FldAdd("250", "  ", Marc("$ae"));
  EXPECT_EQ(Runs(record), "245*10 250 300 500 (500)*2 300 500 700*70");
  EXPECT_EQ(TextsOf(record, "300"), "p2 p1");
}

TEST(FieldStorePlacementInLongRecords, FieldsLeftOutOfOrderSendTheNextOnesToTheWalk) {
  Utf8MarcRecordClass record;
  AddMany(record, "700", "1 ", 70);
  record.TestFieldOrder(false);
  record.FldAdd("245", "10", Marc("$aleft last"));
  EXPECT_TRUE(record.FldsOutOfOrder());
  EXPECT_EQ(Runs(record), "700*70 245");
  // From the end, the 245 would keep the 500 last; the walk from the first field, which decides,
  // stops at the first 700.
  record.TestFieldOrder(true);
  record.FldAdd("500", "  ", Marc("$anote"));
  EXPECT_EQ(Runs(record), "500 700*70 245");
  EXPECT_TRUE(record.FldOrderChanged());
}

TEST(FieldStorePlacementInLongRecords, LinkedFieldRekeyedWhereItStandsEndsTheKeyOrder) {
  Utf8MarcRecordClass record;
  AddFrontAndBack(record);
  record.FldAdd("500", "  ", Marc("$6880-01$alinked")); // placed from the first field of each key
  EXPECT_EQ(Runs(record), "245*10 500 700*70");
  // A field with a link keeps its place when retagged, whatever its new key.
  record.FldTag("900");
  EXPECT_EQ(Runs(record), "245*10 900 700*70");
  record.FldAdd("800", "  ", Marc("$aseries"));
  EXPECT_EQ(Runs(record), "245*10 800 900 700*70");
}

TEST(FieldStorePlacementInLongRecords, RewritesAndShiftsKeepTheFirstFieldOfEachKey) {
  Utf8MarcRecordClass record;
  AddFrontAndBack(record);
  AddMany(record, "500", "  ", 3, "n"); // placed from the first field of each key
  // Retagged where it stands (505 shares the key of 500), then shifted among equal keys.
  GoToTag(record, "500", 2);
  record.FldTag("505");
  GoToTag(record, "500", 2);
  record.FldShiftUp();
  record.FldAdd("500", "  ", Marc("$an3"));
  record.FldAdd("650", " 0", Marc("$as"));
  EXPECT_EQ(Runs(record), "245*10 500*2 505 500 650 700*70");
  EXPECT_EQ(TextsOf(record, "500"), "n0 n2 n3");
  // A rewrite whose key no longer fits moves the field: deleted here, added again at its place.
  GoToTag(record, "505");
  record.FldTag("300");
  EXPECT_EQ(Runs(record), "245*10 300 500*2 (505) 500 650 700*70");
}

TEST(FieldStorePlacementInLongRecords, LinkedFieldsFollowTheirPartnersWithinTheirRun) {
  Utf8MarcRecordClass record;
  AddMany(record, "020", "  ", 10);
  record.FldAdd("245", "10", Marc("$6880-01$atitle"));
  record.FldAdd("250", "  ", Marc("$6880-02$aedition"));
  AddMany(record, "650", " 0", 70);
  record.FldAdd("880", "10", Marc("$6245-01$afirst script title"));
  record.FldAdd("880", "  ", Marc("$6250-02$ascript edition"));
  // Another 880 of the same link follows the partner itself, so it comes before the first.
  record.FldAdd("880", "10", Marc("$6245-01$asecond script title"));
  EXPECT_EQ(Runs(record), "020*10 245 880*2 250 880 650*70");
  EXPECT_EQ(TextsOf(record, "880"), "second script title first script title script edition");
}

// ---- The reference: the walk from the first field ----

struct ExpectedPlacement {
  std::vector<int> chain;
  bool modified = false;
  bool orderChanged = false;
  bool outOfOrder = false;
};

// Where the walk from the first field puts the new field at the slot, given the chain as it stood
// before the field was added (the field itself left out).
ExpectedPlacement WalkFromFirstField(Utf8MarcRecordClass &record, std::vector<int> chain, int slot,
                                     bool force) {
  const FieldEntry &added = RecordTestAccess::Slots(record)[static_cast<std::size_t>(slot)];
  const bool linked = !added.LinkKey.empty();
  const bool paired = !linked && added.Tag == "880" &&
                      record.PairingFlagOf(FormatGroupOf(record.MarcRecordFormat()));
  ExpectedPlacement expected;
  const auto place = [&](std::size_t at, bool moves) {
    chain.insert(chain.begin() + static_cast<std::ptrdiff_t>(at), slot);
    expected.modified = expected.orderChanged = moves;
    expected.chain = chain;
    return expected;
  };
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const FieldEntry &other = RecordTestAccess::Slots(record)[static_cast<std::size_t>(chain[i])];
    const int order = other.OrderKey.compare(added.OrderKey);
    if (linked) {
      if (order > 0 || (order == 0 && other.LinkKey == added.LinkKey))
        return place(i, true);
      if (order == 0 && !other.LinkKey.empty()) {
        if (added.LinkKey.starts_with(other.LinkKey))
          return place(i + 1, false);
        if (other.LinkKey > added.LinkKey)
          return place(i, true);
      }
    } else if (paired) {
      if (!other.Deleted && order == 0 && other.LinkKey.empty())
        return place(i + 1, false);
    } else if ((!other.Deleted && order > 0) || (force && order == 0)) {
      if (!record.TestFieldOrder() || record.MakeNoChange()) {
        expected = place(chain.size(), false);
        expected.outOfOrder = true;
        return expected;
      }
      return place(i, true);
    }
  }
  return place(chain.size(), false);
}

struct RandomField {
  std::string tag, indicators, text;
};

RandomField PickField(std::mt19937 &random, int serial) {
  static const std::vector<RandomField> kinds = {
      {"001", "", "n"},
      {"005", "", "20240101"},
      {"020", "  ", "$a"},
      {"100", "1 ", "$a"},
      {"245", "10", "$a"},
      {"245", "10", "$6880-01$a"},
      {"250", "  ", "$6880-02$a"},
      {"300", "  ", "$a"},
      {"500", "  ", "$a"},
      {"505", "0 ", "$a"},
      {"600", "10", "$a"},
      {"650", " 0", "$a"},
      {"650", " 7", "$2lcsh$a"},
      {"651", " 4", "$a"},
      {"700", "1 ", "$a"},
      {"700", "12", "$tTitle$a"},
      {"710", "2 ", "$a"},
      {"740", "0 ", "$a"},
      {"800", "1 ", "$a"},
      {"856", "40", "$u"},
      {"880", "10", "$6245-01$a"},
      {"880", "  ", "$6250-02$a"},
      {"880", "1 ", "$6700-03$a"},
      {"880", "  ", "$a"},         // no link: follows the first live field of its key
      {"500", "  ", "$6500-04$a"}, // names its own tag: stored as an 880
  };
  RandomField field =
      kinds[std::uniform_int_distribution<std::size_t>(0, kinds.size() - 1)(random)];
  field.text += "t" + std::to_string(serial);
  return field;
}

// Random records built by FldAdd with deletes, shifts and rewrites between the adds; after every
// add the chain and the order flags are those of the walk from the first field.
TEST(FieldStorePlacementInLongRecords, EveryAddPlacesAsTheWalkFromTheFirstFieldDoes) {
  struct Round {
    unsigned seed;
    int adds;
    int deletePercent, editPercent, forcePercent;
    bool testFieldOrder, makeNoChange;
  };
  const std::vector<Round> rounds = {
      {1, 600, 0, 0, 0, true, false},  {2, 600, 0, 0, 10, true, false},
      {3, 500, 2, 3, 5, true, false},  {4, 500, 8, 8, 5, true, false},
      {5, 400, 3, 3, 5, false, false}, {6, 400, 3, 3, 5, true, true},
      {7, 800, 0, 4, 3, true, false},  {8, 300, 15, 10, 10, true, false},
  };
  for (const Round &round : rounds) {
    SCOPED_TRACE("seed " + std::to_string(round.seed));
    std::mt19937 random(round.seed);
    const auto percent = [&random](int p) {
      return std::uniform_int_distribution<int>(0, 99)(random) < p;
    };
    Utf8MarcRecordClass record;
    record.NewRecord("a", "m");
    record.TestFieldOrder(round.testFieldOrder);
    record.MakeNoChange(round.makeNoChange);
    for (int serial = 0; serial < round.adds; ++serial) {
      const int slots = RecordTestAccess::SlotsInUse(record);
      const auto anySlot = [&] { return std::uniform_int_distribution<int>(0, slots - 1)(random); };
      if (percent(round.deletePercent)) {
        record.FldPointer(static_cast<Integer>(anySlot()));
        record.FldDelete();
      }
      if (percent(round.editPercent)) {
        record.FldPointer(static_cast<Integer>(anySlot()));
        switch (std::uniform_int_distribution<int>(0, 3)(random)) {
        case 0:
          record.FldShiftUp();
          break;
        case 1:
          record.FldShiftDown();
          break;
        case 2:
          record.FldTag(PickField(random, serial).tag);
          break;
        default:
          record.FldInd2(std::string(1, "0247"[serial % 4]));
          break;
        }
      }
      const RandomField field = PickField(random, serial);
      const bool force = percent(round.forcePercent);
      const std::vector<int> before = Chain(record);
      const bool modified = record.MarcRecordModified();
      const bool orderChanged = record.FldOrderChanged();
      const bool outOfOrder = record.FldsOutOfOrder();
      const int added = RecordTestAccess::SlotsInUse(record);
      record.FldAdd(field.tag, field.indicators, Marc(field.text), force);
      if (RecordTestAccess::SlotsInUse(record) == added)
        continue; // nothing added
      SCOPED_TRACE("add " + std::to_string(serial) + ": " + field.tag + " " + field.text);
      const ExpectedPlacement expected = WalkFromFirstField(record, before, added, force);
      ASSERT_EQ(Chain(record), expected.chain);
      ASSERT_EQ(record.MarcRecordModified(), modified || expected.modified);
      ASSERT_EQ(record.FldOrderChanged(), orderChanged || expected.orderChanged);
      ASSERT_EQ(record.FldsOutOfOrder(), outOfOrder || expected.outOfOrder);
      ASSERT_EQ(record.FldPointer(), added);
    }
  }
}

} // namespace long_records
} // namespace
} // namespace vellum
