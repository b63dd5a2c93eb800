#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/store_walk.h"
#include "record/utf8_marc_record.h"

namespace vellum {
namespace {

using store_walk::GoToTag;
using store_walk::Marc;
using store_walk::RecordOrder;
using store_walk::Shown;
using store_walk::SubfieldOrder;

// ---- Building subfields from field text ----

TEST(SubfieldStoreLoad, SplitsFieldTextIntoSubfields) {
  struct Case {
    std::string tag, text, stored;
    bool modified;
  };
  const std::vector<Case> cases = {
      {"245", "$aTitle$bsub$cresp", "$aTitle$bsub$cresp", false},
      {"245", "$a", "$a", false},                         // the one subfield, empty
      {"245", "$aTitle$b", "$aTitle", false},             // empty at the very end: not handed over
      {"245", "$aTitle$b$cresp", "$aTitle$cresp", false}, // empty in the middle: dropped
      {"245", "$a  Title  $b sub ", "$aTitle$bsub", false},
      {"010", "$a  85-1234 $z 1 ", "$a  85-1234 $z 1 ", false}, // 010 keeps its blanks
      {"245", "$aTitle$ x", "$aTitle$9x", true},                // a blank code becomes 9
      {"245", "$ Title", "$9Title", true},
      {"001", "  ocm123 ", "  ocm123 ", false}, // a control field, whose code 9 flags nothing
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    Utf8MarcRecordClass record;
    record.FldAdd(c.tag, "10", Marc(c.text));
    EXPECT_EQ(Shown(record.FldText()), c.stored);
    EXPECT_EQ(record.MarcRecordModified(), c.modified);
  }
}

TEST(SubfieldStoreLoad, ControlFieldTextIsOneSubfieldWithCode9) {
  Utf8MarcRecordClass record;
  record.FldAdd("005", "", "20240131120000.0");
  EXPECT_EQ(SubfieldOrder(record), "9");
  EXPECT_TRUE(record.SfdFindFirst("9"));
  EXPECT_FALSE(record.SfdFindFirst("a"));
}

TEST(SubfieldStoreLoad, SubfieldsOutOfOrderAreMovedWhileLoading) {
  Utf8MarcRecordClass record;
  record.FldAdd("100", "1 ", Marc("$aSmith$eauthor$d1900-"));
  EXPECT_EQ(SubfieldOrder(record), "ade");
  EXPECT_TRUE(record.SfdOrderChanged());
  EXPECT_EQ(record.FldsWithSfdsOutOfOrder(), "100");
}

// ---- Normal forms ----

TEST(SubfieldStoreNormalForms, FirstSubfieldFilesWithoutItsNonfilingCharacters) {
  Utf8MarcRecordClass record;
  record.FldAdd("245", "14", Marc("$aThe title$bsub"));
  ASSERT_TRUE(record.SfdFindFirst("a"));
  EXPECT_EQ(record.SfdText(), "The title");
  EXPECT_EQ(record.SfdNorm(), "TITLE");
  EXPECT_EQ(record.SfdNormNaco(), "TITLE");
}

TEST(SubfieldStoreNormalForms, NacoFormOfSubfieldAKeepsItsFirstInnerComma) {
  struct Case {
    std::string text, naco;
  };
  const std::vector<Case> cases = {
      {"Smith, John", "SMITH, JOHN"},
      {"Smith,", "SMITH"},
      {"Smith", "SMITH"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // First subfield (made through SfdAdd on an empty field) and a later one (inserted).
    Utf8MarcRecordClass record;
    record.FldAdd("700", "1 ", Marc("$a" + c.text + "$aOther"));
    ASSERT_TRUE(record.SfdFindFirst("a"));
    EXPECT_EQ(record.SfdNormNaco(), c.naco);
    record.SfdPointer(0);
    record.SfdInsertAfter("a", c.text);
    EXPECT_EQ(record.SfdNormNaco(), c.naco);
    EXPECT_EQ(record.SfdNorm(), record.NormString(c.text, true));
  }
}

TEST(SubfieldStoreNormalForms, ControlFieldSfdAddReplacesItsTextAndForms) {
  Utf8MarcRecordClass record;
  record.FldAdd("001", "", "old");
  record.FldChanged(false);
  record.SfdAdd("", "new number");
  EXPECT_EQ(record.FldText(), "new number");
  EXPECT_EQ(SubfieldOrder(record), "9");
  EXPECT_EQ(record.SfdNorm(), "NEW NUMBER");
  EXPECT_EQ(record.SfdNormNaco(), "NEW NUMBER");
  EXPECT_TRUE(record.FldChanged());
}

// ---- Adding and inserting ----

TEST(SubfieldStoreAdd, MovesTheNewSubfieldIntoOrderOrOnlyFlagsIt) {
  struct Case {
    bool makeNoChange;
    std::string order;
    bool orderChanged, outOfOrder;
  };
  for (const Case &c : std::vector<Case>{{false, "ade", true, false}, {true, "aed", false, true}}) {
    Utf8MarcRecordClass record;
    record.MakeNoChange(c.makeNoChange);
    record.FldAdd("100", "1 ", Marc("$aSmith$eauthor"));
    record.SfdAdd("d", "1900-");
    EXPECT_EQ(SubfieldOrder(record), c.order);
    EXPECT_EQ(record.SfdCode(), "d");
    EXPECT_EQ(record.SfdOrderChanged(), c.orderChanged);
    EXPECT_EQ(record.SubfieldsOutOfOrder(), c.outOfOrder);
    record.SfdAdd("d", "1901-");
    EXPECT_EQ(record.FldsWithSfdsOutOfOrder(), "100"); // listed once
    EXPECT_TRUE(record.FldChanged());
  }
}

TEST(SubfieldStoreAdd, OutOfOrderTagListStartsWithABlankWhenBegunByABackwardInsert) {
  Utf8MarcRecordClass record;
  record.MakeNoChange(true);
  record.FldAdd("100", "1 ", Marc("$aSmith$eauthor"));
  ASSERT_TRUE(record.SfdFindFirst("e"));
  record.SfdInsertBefore("4", "aut"); // $4 before $e: out of written order "eu4"
  EXPECT_EQ(record.FldsWithSfdsOutOfOrder(), " 100");
}

TEST(SubfieldStoreAdd, FirstSubfieldIsStoredExactlyAsGiven) {
  Utf8MarcRecordClass record;
  record.FldAdd("245", "10");
  record.SfdAdd("a", "  Title  ");
  EXPECT_EQ(Shown(record.FldText()), "$a  Title  ");
  record.SfdAdd("c", "  resp  ");
  EXPECT_EQ(Shown(record.FldText()), "$a  Title  $cresp");
  record.SfdAdd("b", ""); // an empty later subfield is not stored
  EXPECT_EQ(SubfieldOrder(record), "ac");
}

TEST(SubfieldStoreAdd, ReferenceControlSubfieldMovesWithoutBeingReported) {
  Utf8MarcRecordClass record;
  record.RecordFormatCode = "A";
  record.FldAdd("400", "1 ", Marc("$aSmith, J."));
  record.SfdAdd("w", "nnaa");
  EXPECT_EQ(SubfieldOrder(record), "wa");
  EXPECT_FALSE(record.SfdOrderChanged());
  EXPECT_EQ(record.FldsWithSfdsOutOfOrder(), "");
}

TEST(SubfieldStoreAdd, LinkSubfieldOutsideALoadIsStoredAndSettlesTheLinkKey) {
  Utf8MarcRecordClass record;
  record.FldAdd("100", "1 ", Marc("$aN"));
  record.FldAdd("245", "10", Marc("$aTitle"));
  const int slot = record.FldPointer();
  ASSERT_EQ(record.Fields[static_cast<std::size_t>(slot)].LinkKey, "");
  record.SfdAdd("6", "880-01");
  EXPECT_EQ(Shown(record.FldText()), "$6880-01$aTitle");
  EXPECT_EQ(record.FldPointer(), slot);
  EXPECT_EQ(record.Fields[static_cast<std::size_t>(slot)].LinkKey, Marc("$6001"));
  // The settled key pairs an 880 added afterwards with this field.
  record.FldAdd("300", "  ", Marc("$ap."));
  record.FldAdd("880", "10", Marc("$6245-01$aScript"));
  EXPECT_EQ(RecordOrder(record), "100 245 880 300");
}

TEST(SubfieldStoreAdd, OwnInstitutionSubfield5ReplacesALocallySortedAuthorityField) {
  for (const bool loading : {false, true}) {
    SCOPED_TRACE(loading ? "while loading" : "added later");
    Utf8MarcRecordClass record;
    record.RecordFormatCode = "A";
    record.Nuc("DLC");
    record.FldAdd("100", "1 ", Marc("$aN"));
    record.FldAdd("642", "  ", Marc("$av. 1$5XyZ"));
    if (loading) {
      record.FldAdd("642", "  ", Marc("$av. 2$5DLC"));
      EXPECT_EQ(RecordOrder(record), "100 642 642");
      EXPECT_EQ(record.FieldSlotCount, 3);
      continue;
    }
    record.FldAdd("642", "  ", Marc("$av. 2"));
    record.SfdAdd("5", "DLC");
    // Deleted where it stood and added again before the field of another institution.
    EXPECT_EQ(RecordOrder(record), "100 642 642 (642)");
    EXPECT_EQ(record.FieldSlotCount, 4);
    EXPECT_EQ(record.FldPointer(), 3);
    EXPECT_EQ(Shown(record.FldText()), "$av. 2$5DLC");
    EXPECT_EQ(record.FirstFieldIndex, 0);
    EXPECT_EQ(record.Fields[0].NextField, 3);
  }
}

TEST(SubfieldStoreInsert, InsertsIntoAFieldWithoutSubfieldsAsItsOnlySubfield) {
  Utf8MarcRecordClass record;
  record.FldAdd("245", "10");
  record.SfdInsertAfter("a", " Title ");
  EXPECT_EQ(SubfieldOrder(record), "a");
  EXPECT_EQ(record.SfdPointer(), 0);
  EXPECT_EQ(record.SfdText(), "Title");
  const FieldEntry &field = record.Fields[0];
  EXPECT_EQ(field.FirstSubfield, 0);
  EXPECT_EQ(field.LastSubfield, 0);
}

TEST(SubfieldStoreInsert, RefusesEmptyCodesAndTextsExceptAnEmpty853A) {
  struct Case {
    std::string tag, code, text;
    bool after, stored;
  };
  const std::vector<Case> cases = {
      {"100", "c", "", true, false},  {"100", "", "x", true, false},
      {"853", "a", "", true, true},   {"853", "a", "", false, false},
      {"853", "b", "", true, false},  {"100", "c", "Sir", true, true},
      {"001", "a", "x", true, false}, // a control field takes no inserted subfield
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tag + " " + c.code + (c.after ? " after" : " before"));
    Utf8MarcRecordClass record;
    record.FldAdd(c.tag, "  ", c.tag == "001" ? "1" : Marc("$aX"));
    const std::string before = SubfieldOrder(record);
    if (c.after) {
      record.SfdInsertAfter(c.code, c.text);
    } else {
      record.SfdInsertBefore(c.code, c.text);
    }
    EXPECT_EQ(SubfieldOrder(record).size(), before.size() + (c.stored ? 1 : 0));
  }
}

TEST(SubfieldStoreInsert, TextIsTrimmedExceptAfterASubfieldOf010) {
  Utf8MarcRecordClass record;
  record.FldAdd("010", "  ", Marc("$a  85-1"));
  record.SfdInsertAfter("z", " 85-2 ");
  EXPECT_EQ(Shown(record.FldText()), "$a  85-1$z 85-2 ");
  record.SfdInsertBefore("z", " 85-3 ");
  EXPECT_EQ(Shown(record.FldText()), "$a  85-1$z85-3$z 85-2 ");
}

TEST(SubfieldStoreInsert, WithSubfieldsButNoCurrentSubfieldNothingChanges) {
  for (const bool after : {true, false}) {
    Utf8MarcRecordClass record;
    record.FldAdd("245", "10", Marc("$aTitle$cresp"));
    record.FldChanged(false);
    record.SfdPointer(-1);
    if (after) {
      record.SfdInsertAfter("b", "sub");
    } else {
      record.SfdInsertBefore("b", "sub");
    }
    EXPECT_EQ(Shown(record.FldText()), "$aTitle$cresp");
    EXPECT_EQ(record.Fields[0].LastSubfieldSlot, 1);
    EXPECT_FALSE(record.FldChanged());
  }
}

TEST(SubfieldStoreInsert, WithoutCurrentFieldRaiseError9AndStoreNothing) {
  Utf8MarcRecordClass record;
  record.FldAdd("245", "10", Marc("$aTitle"));
  record.FldPointer(-1);
  const auto expectError9 = [&](auto call) {
    try {
      call();
      ADD_FAILURE() << "no error";
    } catch (const AutomationError &error) {
      EXPECT_EQ(error.Number(), errors::kNoCurrentObject);
    }
  };
  expectError9([&] { record.SfdAdd("b", "x"); });
  expectError9([&] { record.SfdInsertAfter("b", "x"); });
  expectError9([&] { record.SfdInsertBefore("b", "x"); });
  record.SfdShiftLeft();
  record.SfdShiftRight();
  record.FldPointer(0);
  EXPECT_EQ(Shown(record.FldText()), "$aTitle");
}

TEST(SubfieldStoreInsert, SubfieldSlotsBeyondTheLimitRaiseOverflow) {
  Utf8MarcRecordClass record;
  record.FldAdd("500", "  ");
  for (int i = 0; i < kMaxSlots; ++i)
    record.SfdAdd("a", "x");
  ASSERT_EQ(record.Fields[0].LastSubfieldSlot, kMaxSlots - 1);
  try {
    record.SfdAdd("a", "y");
    FAIL() << "no error";
  } catch (const AutomationError &error) {
    EXPECT_EQ(error.Number(), errors::kOverflow);
  }
  EXPECT_EQ(record.Fields[0].LastSubfieldSlot, kMaxSlots - 1);
  EXPECT_EQ(record.SfdText(), "x");
}

// ---- Shifting ----

TEST(SubfieldStoreShift, ShiftsWithinTheRulesAndTakesBackShiftsAgainstThem) {
  struct Case {
    std::string text;
    int position; // 0-based place of the shifted subfield in field order
    bool left;
    std::string order;
  };
  const std::vector<Case> cases = {
      {"$aX$bY$cZ", 2, true, "acb"}, // b and c are in one any-order group
      {"$aX$bY$cZ", 1, false, "acb"},
      {"$aX$dY", 1, true, "ad"}, // $d before $a is against the rules: taken back
      {"$aX$dY", 0, false, "ad"},
      {"$aX$dY", 0, true, "ad"},  // nothing before the first
      {"$aX$dY", 1, false, "ad"}, // nothing after the last
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text + (c.left ? " left " : " right ") + std::to_string(c.position));
    Utf8MarcRecordClass record;
    record.FldAdd("100", "1 ", Marc(c.text));
    record.FldChanged(false);
    record.SfdMoveFirst();
    for (int i = 0; i < c.position; ++i)
      record.SfdMoveNext();
    const int slot = record.SfdPointer();
    if (c.left) {
      record.SfdShiftLeft();
    } else {
      record.SfdShiftRight();
    }
    EXPECT_EQ(SubfieldOrder(record), c.order);
    EXPECT_EQ(record.SfdPointer(), slot);
    EXPECT_FALSE(record.FldChanged());
    EXPECT_FALSE(record.SfdOrderChanged());
  }
}

TEST(SubfieldStoreShift, RulesThatAnswerBothWaysCannotMoveASubfieldForever) {
  // With $l ranked after $k, the rule that puts $l before $k in a uniform title sends the new
  // $l left and the ranks send it right again.
  Utf8MarcRecordClass record;
  record.SetSfdOrder("B", "130", "akl");
  record.FldAdd("130", "0 ", Marc("$aTitle$kSelections"));
  record.SfdAdd("l", "English");
  EXPECT_EQ(SubfieldOrder(record).size(), 3u);
  EXPECT_EQ(record.SfdCode(), "l");
  record.SfdShiftLeft();
  record.SfdShiftRight();
  EXPECT_EQ(SubfieldOrder(record).size(), 3u);
}

} // namespace
} // namespace vellum
