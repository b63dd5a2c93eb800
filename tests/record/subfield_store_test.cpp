#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "record/string_utilities.h"
#include "record/utf8_marc_record.h"
#include "support/record_setup.h"
#include "support/store_helpers.h"

namespace vellum {
namespace {

using test_support::GoToTag;
using test_support::Marc;
using test_support::RecordOrder;
using test_support::Shown;
using test_support::SubfieldOrder;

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

// The longest code the code rule reads, a four-octet MARC-8 escape and a character of three octets,
// is stored and given back whole.
TEST(SubfieldStoreLoad, LongestCodeIsKeptWhole) {
  const std::string code = "\x1B$,1\x21\x30\x21";
  const std::string text = Marc("$aTitle$") + code + "text";
  Utf8MarcRecordClass record;
  record.FldAdd("245", "10", text);
  EXPECT_EQ(record.FldText(), text);
  ASSERT_TRUE(record.SfdMoveLast());
  EXPECT_EQ(record.SfdCode(), code);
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

// A load stores each subfield as adding it in turn would: the same slots, links, forms, order
// groups, cursor and order flags, whether the subfield stays at the end (told by the rank keys or
// by the whole position test) or travels, and for empty texts, blank codes and kept blanks.
TEST(SubfieldStoreLoad, LoadEndsAsAddingEachSubfieldInTurnDoes) {
  struct Case {
    std::string format, tag, indicators, text; // the text with "$" for each delimiter
    bool makeNoChange = false;
    bool ignoreOrder = false;
  };
  const std::vector<Case> cases = {
      {"B", "245", "10", "$aTitle$bsub$cresp"},
      {"B", "100", "1 ", "$aSmith$eauthor$d1900-$qJohn"},
      {"B", "100", "1 ", "$aSmith$eauthor$d1900-", true},
      {"B", "100", "1 ", "$aSmith$eauthor$d1900-", false, true},
      {"B", "700", "1 ", "$aSmith$tTitle$kPart$lLatin$xfoo$kMore"}, // repeated codes after $t
      {"B", "130", " 0", "$aTitle$kSelections$lEnglish"},           // $l after $k
      {"B", "245", "10", "$aTitle$kSelections$lEnglish"},
      {"A", "400", "1 ", "$aSmith$wnnaa$dd"}, // $w moves unreported
      {"B", "010", "  ", "$a  85-1234 $z 1 $b x"},
      {"B", "245", "10", "$aTitle$b$cresp$ x"}, // empty texts and a blank code
      {"B", "853", "20", "$81$a$bno."},         // the empty $a of a caption is stored
      {"B", "650", " 0", "$aTopic$%odd$vForm$xSub$9local$2lcsh"},
      {"B", "245", "10", "$bsub$aTitle$cresp$b2"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tag + " " + c.text);
    Utf8MarcRecordClass loaded;
    Utf8MarcRecordClass added;
    for (Utf8MarcRecordClass *record : {&loaded, &added}) {
      test_support::OfFormat(*record, c.format);
      record->MakeNoChange(c.makeNoChange);
      record->IgnoreSfdOrder(c.ignoreOrder);
    }
    loaded.FldAdd(c.tag, c.indicators, Marc(c.text));

    // The first subfield as a load stores it, then SfdAdd of each piece after it.
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at != std::string::npos;) {
      const std::size_t next = c.text.find('$', at + 1);
      pieces.push_back(c.text.substr(at + 1, next == std::string::npos ? next : next - at - 1));
      at = next;
    }
    added.FldAdd(c.tag, c.indicators, Marc("$" + pieces.front()));
    for (std::size_t i = 1; i < pieces.size(); ++i) {
      const std::string &piece = pieces[i];
      added.SfdAdd(piece.substr(0, 1), piece.empty() ? piece : piece.substr(1));
    }

    // The order key is made of the text given to FldAdd, so it is left out.
    const std::regex key(" key \\[.*?\\] flags");
    EXPECT_EQ(std::regex_replace(test_support::Snapshot(loaded), key, " flags"),
              std::regex_replace(test_support::Snapshot(added), key, " flags"));
  }
}

// ---- Normal forms ----

// The nonfiling characters are counted by an indicator of the tag's own, or marked by a non-sort
// zone in a field of any tag and indicators.
TEST(SubfieldStoreNormalForms, FirstSubfieldFilesWithoutItsNonfilingCharacters) {
  const struct {
    const char *tag;
    const char *indicators;
    std::string text;
    std::string a;
    const char *norm;
  } cases[] = {
      {"245", "14", Marc("$aThe title$bsub"), "The title", "TITLE"},
      {"245", "00", Marc("$a\x88The \x89title$bsub"), "\x88The \x89title", "TITLE"},
      {"500", "  ",
       Marc("$a\x88"
            "A \x89note"),
       "\x88"
       "A \x89note",
       "NOTE"},
      {"245", "10", Marc("$aThe title"), "The title", "THE TITLE"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.a);
    Utf8MarcRecordClass record;
    record.FldAdd(c.tag, c.indicators, c.text);
    ASSERT_TRUE(record.SfdFindFirst("a"));
    EXPECT_EQ(record.SfdText(), c.a);
    EXPECT_EQ(record.SfdNorm(), c.norm);
    EXPECT_EQ(record.SfdNormNaco(), c.norm);
  }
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
  test_support::OfFormat(record, "A");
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
  ASSERT_EQ(RecordTestAccess::Slots(record)[static_cast<std::size_t>(slot)].LinkKey, "");
  record.SfdAdd("6", "880-01");
  EXPECT_EQ(Shown(record.FldText()), "$6880-01$aTitle");
  EXPECT_EQ(record.FldPointer(), slot);
  EXPECT_EQ(RecordTestAccess::Slots(record)[static_cast<std::size_t>(slot)].LinkKey, Marc("$6001"));
  // The settled key pairs an 880 added afterwards with this field.
  record.FldAdd("300", "  ", Marc("$ap."));
  record.FldAdd("880", "10", Marc("$6245-01$aScript"));
  EXPECT_EQ(RecordOrder(record), "100 245 880 300");
}

TEST(SubfieldStoreAdd, OwnInstitutionSubfield5ReplacesALocallySortedAuthorityField) {
  for (const bool loading : {false, true}) {
    SCOPED_TRACE(loading ? "while loading" : "added later");
    Utf8MarcRecordClass record;
    test_support::OfFormat(record, "A");
    record.Nuc("DLC");
    record.FldAdd("100", "1 ", Marc("$aN"));
    record.FldAdd("642", "  ", Marc("$av. 1$5XyZ"));
    if (loading) {
      record.FldAdd("642", "  ", Marc("$av. 2$5DLC"));
      EXPECT_EQ(RecordOrder(record), "100 642 642");
      EXPECT_EQ(RecordTestAccess::SlotsInUse(record), 3);
      continue;
    }
    record.FldAdd("642", "  ", Marc("$av. 2"));
    record.SfdAdd("5", "DLC");
    // Deleted where it stood and added again before the field of another institution.
    EXPECT_EQ(RecordOrder(record), "100 642 642 (642)");
    EXPECT_EQ(RecordTestAccess::SlotsInUse(record), 4);
    EXPECT_EQ(record.FldPointer(), 3);
    EXPECT_EQ(Shown(record.FldText()), "$av. 2$5DLC");
    EXPECT_EQ(RecordTestAccess::FirstSlotInOrder(record), 0);
    EXPECT_EQ(RecordTestAccess::Slots(record)[0].NextField, 3);
  }
}

TEST(SubfieldStoreInsert, InsertsIntoAFieldWithoutSubfieldsAsItsOnlySubfield) {
  Utf8MarcRecordClass record;
  record.FldAdd("245", "10");
  record.SfdInsertAfter("a", " Title ");
  EXPECT_EQ(SubfieldOrder(record), "a");
  EXPECT_EQ(record.SfdPointer(), 0);
  EXPECT_EQ(record.SfdText(), "Title");
  const FieldEntry &field = RecordTestAccess::Slots(record)[0];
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
    EXPECT_EQ(RecordTestAccess::Slots(record)[0].LastSubfieldSlot, 1);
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
  ASSERT_EQ(RecordTestAccess::Slots(record)[0].LastSubfieldSlot, kMaxSlots - 1);
  try {
    record.SfdAdd("a", "y");
    FAIL() << "no error";
  } catch (const AutomationError &error) {
    EXPECT_EQ(error.Number(), errors::kOverflow);
  }
  EXPECT_EQ(RecordTestAccess::Slots(record)[0].LastSubfieldSlot, kMaxSlots - 1);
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

// ---- Placement of travelling subfields ----

// Placement of new and shifted subfields that travel far: the store works the place out before it
// moves the subfield, and relinks it once. The place, the flags and the cursor must be exactly
// those of moving it one neighbour at a time; the differential test keeps that way of moving here
// as the reference.
namespace travellers {

// The texts of the current field's subfields of one code, in field order.
std::string TextsOf(Utf8MarcRecordClass &record, const std::string &code) {
  const FieldEntry &field =
      RecordTestAccess::Slots(record)[static_cast<std::size_t>(record.FldPointer())];
  std::string texts;
  for (int slot = field.FirstSubfield; slot != -1;) {
    const SubfieldEntry &subfield = field.Subfields[static_cast<std::size_t>(slot)];
    if (subfield.Code == code)
      texts += (texts.empty() ? "" : " ") + subfield.Text;
    slot = subfield.NextSubfield;
  }
  return texts;
}

TEST(SubfieldStorePlacementOfTravellers, EachNewSubfieldTravelsPastAllThatRankAfterIt) {
  // 035 orders $a before $z: every $a added travels back past every $z, and the $a keep the order
  // they came in.
  Utf8MarcRecordClass record;
  record.FldAdd("035", "  ");
  for (int i = 0; i < 200; ++i)
    record.SfdAdd(i % 2 == 0 ? "z" : "a", std::to_string(i));
  EXPECT_EQ(SubfieldOrder(record), std::string(100, 'a') + std::string(100, 'z'));
  EXPECT_EQ(TextsOf(record, "a").substr(0, 14), "1 3 5 7 9 11 1");
  EXPECT_EQ(record.SfdCode(), "a");
  EXPECT_EQ(record.SfdText(), "199");
  EXPECT_TRUE(record.SfdOrderChanged());
  EXPECT_FALSE(record.SubfieldsOutOfOrder());
  EXPECT_EQ(record.FldsWithSfdsOutOfOrder(), "035");
}

TEST(SubfieldStorePlacementOfTravellers, RepeatedCodeRanksInItsTitleGroupWhileATitlePrecedes) {
  struct Case {
    std::string tag, rule, text, code;
    int before; // inserted before the subfield at this place in field order; -1: added last
    std::string order;
  };
  const std::vector<Case> cases = {
      // 700 ranks $k with $q-$e, before $x; after a $t, with the title parts, where $x does not
      // come first.
      {"700", "", "$aName$xx", "k", -1, "akx"},
      {"700", "", "$aName$tTitle$xx", "k", -1, "atxk"},
      // $k goes before $t in its title group; once past the $t it ranks in its first group,
      // before $b, and goes on past the $b.
      {"245", "a{#k}{b}{kt}{x}", "$aA$tT$xX$bB", "k", -1, "akbtx"},
      // Inserted before the $t, $k ranks in its first group, after $t; once past the $t it
      // ranks in its title group, after $b too.
      {"245", "{t}{#k}{b}{kt}{x}", "$tT$bB$xX", "k", 0, "tbkx"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text + " + " + c.code);
    Utf8MarcRecordClass record;
    if (!c.rule.empty())
      record.SetSfdOrder("B", c.tag, c.rule);
    record.FldAdd(c.tag, "10", Marc(c.text));
    if (c.before < 0) {
      record.SfdAdd(c.code, "new");
    } else {
      record.SfdMoveFirst();
      for (int i = 0; i < c.before; ++i)
        record.SfdMoveNext();
      record.SfdInsertBefore(c.code, "new");
    }
    EXPECT_EQ(SubfieldOrder(record), c.order);
    EXPECT_EQ(record.SfdCode(), c.code);
  }
}

TEST(SubfieldStorePlacementOfTravellers, FieldBuiltDirectlyHasItsTitlesFoundByWalking) {
  // The store did not count the $t of a field it did not build; a repeated code added to it
  // still ranks in its title group after a $t.
  struct Case {
    std::vector<test_support::SubfieldData> subfields;
    std::string order;
  };
  const std::vector<Case> cases = {
      {{{"a", "Name"}, {"t", "Title"}, {"x", "x"}}, "atxk"},
      {{{"a", "Name"}, {"x", "x"}}, "akx"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.order);
    Utf8MarcRecordClass record;
    record.FldPointer(
        static_cast<Integer>(test_support::AppendField(record, {"700", "1 ", c.subfields})));
    record.SfdAdd("k", "Sel.");
    EXPECT_EQ(SubfieldOrder(record), c.order);
  }
}

TEST(SubfieldStorePlacementOfTravellers, ShiftOfARepeatedCodeEndsTheTopMarkAsItsTitleTestDoes) {
  Utf8MarcRecordClass record;
  record.TestSubfieldOrder(false);
  record.FldAdd("700", "1 ", Marc("$kSel.$aName$xx"));
  record.TestSubfieldOrder(true);
  ASSERT_TRUE(record.SfdMoveTop());
  record.SfdShiftRight(); // $k goes on past $a, not past $x
  EXPECT_EQ(SubfieldOrder(record), "akx");
  EXPECT_EQ(record.SfdCode(), "k");
  EXPECT_FALSE(RecordTestAccess::Marks(record).subfieldTop);
  // Without a repeated code nothing asks whether a title precedes, and the mark stays.
  Utf8MarcRecordClass plain;
  plain.TestSubfieldOrder(false);
  plain.FldAdd("700", "1 ", Marc("$xx$aName"));
  plain.TestSubfieldOrder(true);
  ASSERT_TRUE(plain.SfdMoveTop());
  plain.SfdShiftRight();
  EXPECT_EQ(SubfieldOrder(plain), "ax");
  EXPECT_TRUE(RecordTestAccess::Marks(plain).subfieldTop);
}

TEST(SubfieldStorePlacementOfTravellers, RulesThatAnswerBothWaysLeaveTheSubfieldWhereTheyEnd) {
  // $l after $k in a uniform title goes left; the ranks of "akl" send it right again, round after
  // round, and it ends after the $k, with every round reported.
  Utf8MarcRecordClass record;
  record.SetSfdOrder("B", "130", "akl");
  record.FldAdd("130", "0 ", Marc("$aTitle$kSelections"));
  record.SfdAdd("l", "English");
  EXPECT_EQ(SubfieldOrder(record), "akl");
  EXPECT_EQ(record.SfdCode(), "l");
  EXPECT_TRUE(record.SfdOrderChanged());
  EXPECT_EQ(record.FldsWithSfdsOutOfOrder(), "130");
  record.SfdShiftLeft();
  EXPECT_EQ(SubfieldOrder(record), "akl");
}

// ---- The reference: one neighbour at a time ----

bool InUse(const FieldEntry &field, int slot) {
  return slot >= 0 && slot <= field.LastSubfieldSlot &&
         static_cast<std::size_t>(slot) < field.Subfields.size();
}

// Moves the current subfield of a record the way the store first did: one swap with a
// neighbour, then a position test, step after step. The record's own placement must be told to
// leave new subfields where they are inserted (TestSubfieldOrder off); the reference keeps the
// order flags that the moves would set.
class SwappingReference {
public:
  explicit SwappingReference(Utf8MarcRecordClass &record) : record_(record) {}

  bool orderChanged = false;
  bool outOfOrder = false;
  std::string tagsOutOfOrder;

  void Place(bool bAfter, bool bMove) {
    FieldEntry &field = Field();
    const int slot = record_.SfdPointer();
    for (int rounds = 0; rounds <= field.LastSubfieldSlot; ++rounds) {
      const Integer answer = Test(field, slot);
      if (answer == 0)
        return;
      const SubfieldEntry &inserted = field.Subfields[static_cast<std::size_t>(slot)];
      if ((answer < 0 && !InUse(field, inserted.PrevSubfield)) ||
          (answer > 0 && !InUse(field, inserted.NextSubfield))) {
        return;
      }
      const bool reported = inserted.Code != "w";
      if (!bMove) {
        if (reported) {
          outOfOrder = true;
          Note(field.Tag, bAfter && answer < 0);
        }
        return;
      }
      Shift(answer < 0);
      if (reported) {
        orderChanged = true;
        Note(field.Tag, bAfter && answer < 0);
      }
    }
  }

  void Shift(bool bLeft) {
    if (!Swap(bLeft))
      return;
    FieldEntry &field = Field();
    const int slot = record_.SfdPointer();
    for (int steps = 0; steps <= field.LastSubfieldSlot; ++steps) {
      const Integer answer = Test(field, slot);
      if ((bLeft ? answer < 0 : answer > 0) && Swap(bLeft))
        continue;
      if (bLeft ? answer > 0 : answer < 0)
        Swap(!bLeft);
      return;
    }
  }

private:
  FieldEntry &Field() { return test_support::FieldAtSlot(record_, record_.FldPointer()); }

  // The position test with the field's count of $t unknown, so that whether a $t precedes is
  // found by walking back every time.
  Integer Test(FieldEntry &field, int slot) {
    field.SubfieldRanks.Slots = -1;
    return record_.TestSfdPositionAgainstOrder(field.Subfields, slot);
  }

  bool Swap(bool bLeft) {
    FieldEntry &field = Field();
    const int moving = record_.SfdPointer();
    if (!InUse(field, moving))
      return false;
    const int other = bLeft ? field.Subfields[static_cast<std::size_t>(moving)].PrevSubfield
                            : field.Subfields[static_cast<std::size_t>(moving)].NextSubfield;
    if (!InUse(field, other))
      return false;
    const int first = bLeft ? other : moving;
    const int second = bLeft ? moving : other;
    SubfieldEntry &a = field.Subfields[static_cast<std::size_t>(first)];
    SubfieldEntry &b = field.Subfields[static_cast<std::size_t>(second)];
    const int before = a.PrevSubfield;
    const int after = b.NextSubfield;
    if (InUse(field, before)) {
      field.Subfields[static_cast<std::size_t>(before)].NextSubfield = second;
    } else {
      field.FirstSubfield = second;
    }
    if (InUse(field, after)) {
      field.Subfields[static_cast<std::size_t>(after)].PrevSubfield = first;
    } else {
      field.LastSubfield = first;
    }
    b.PrevSubfield = before;
    b.NextSubfield = first;
    a.PrevSubfield = second;
    a.NextSubfield = after;
    return true;
  }

  void Note(const std::string &tag, bool bTrim) {
    if (tagsOutOfOrder.find(tag) != std::string::npos)
      return;
    tagsOutOfOrder += ' ' + tag;
    if (bTrim)
      tagsOutOfOrder = std::string(TrimBlanks(tagsOutOfOrder));
  }

  Utf8MarcRecordClass &record_;
};

// The subfield slots of the current field in field order.
std::vector<int> SubfieldChain(const Utf8MarcRecordClass &record) {
  std::vector<int> chain;
  const FieldEntry &field =
      RecordTestAccess::Slots(record)[static_cast<std::size_t>(record.FldPointer())];
  for (int slot = field.FirstSubfield;
       slot != -1 && chain.size() <= static_cast<std::size_t>(field.LastSubfieldSlot);
       slot = field.Subfields[static_cast<std::size_t>(slot)].NextSubfield) {
    chain.push_back(slot);
  }
  return chain;
}

// The subfield cursor and its marks of the record whose subfields moved are those of the record
// stepped one neighbour at a time, and its order flags are the reference's.
void ExpectCursorAndFlagsOfReference(const Utf8MarcRecordClass &moved,
                                     const Utf8MarcRecordClass &stepped,
                                     const SwappingReference &reference) {
  ASSERT_EQ(moved.SfdPointer(), stepped.SfdPointer());
  ASSERT_EQ(moved.SfdWasFound(), stepped.SfdWasFound());
  ASSERT_EQ(RecordTestAccess::Marks(moved).subfieldTop,
            RecordTestAccess::Marks(stepped).subfieldTop);
  ASSERT_EQ(RecordTestAccess::Marks(moved).subfieldBottom,
            RecordTestAccess::Marks(stepped).subfieldBottom);
  ASSERT_EQ(moved.SfdOrderChanged(), reference.orderChanged);
  ASSERT_EQ(moved.SubfieldsOutOfOrder(), reference.outOfOrder);
  ASSERT_EQ(moved.FldsWithSfdsOutOfOrder(), reference.tagsOutOfOrder);
}

// Random adds, inserts, steps and shifts in one field; after each, the subfield order, the
// subfield cursor and the order flags are those of moving one neighbour at a time.
TEST(SubfieldStorePlacementOfTravellers, EveryPlacementEndsAsMovingOneNeighbourAtATimeDoes) {
  struct Round {
    unsigned seed;
    std::string format, tag, rule; // rule "" keeps the built-in one
    std::string codes;
    bool move;
  };
  const std::vector<Round> rounds = {
      {1, "B", "035", "", "az6", true},
      {2, "B", "700", "", "atklnpq4xe6", true},
      {3, "B", "130", "", "atklnpfsvx", true},
      {4, "B", "130", "akl", "akltx", true},
      {5, "B", "245", "{!tkf}{abc}", "abcktfz", true},
      {11, "B", "245", "a{#k}{b}{kt}{x}", "abktx", true},
      {13, "B", "245", "{t}{#k}{b}{kt}{x}", "abktx", true},
      {12, "B", "245", "a{#k}{b}{kt}{x}", "abktxt", false},
      {6, "B", "650", "{^ab}{@cd}{#ef}{@gh}", "abcdefghij", true},
      {7, "A", "400", "", "waqbcdektfvxyz", true},
      {8, "A", "100", "", "aqbdktflnpsvxyz", true},
      {9, "B", "700", "", "atklnpq4xe", false},
      // Codes outside a-z and 0-9 rank through the rule's groups rather than its summary.
      {10, "B", "245", "", "abcTk$", true},
  };
  const std::vector<std::string> oddCodes = {"", " ", "ab", "tk"};
  for (const Round &round : rounds) {
    SCOPED_TRACE("seed " + std::to_string(round.seed) + " " + round.tag);
    std::mt19937 random(round.seed);
    const auto pick = [&random](int n) {
      return std::uniform_int_distribution<int>(0, n - 1)(random);
    };
    Utf8MarcRecordClass moved;
    Utf8MarcRecordClass stepped;
    for (Utf8MarcRecordClass *record : {&moved, &stepped}) {
      if (!round.rule.empty())
        record->SetSfdOrder(round.format, round.tag, round.rule);
      test_support::OfFormat(*record, round.format);
      record->FldAdd(round.tag, "10");
    }
    moved.TestSubfieldOrder(round.move);
    stepped.TestSubfieldOrder(false);
    SwappingReference reference(stepped);
    for (int op = 0; op < 400; ++op) {
      const int kind = pick(12);
      std::string code(
          1, round.codes[static_cast<std::size_t>(pick(static_cast<int>(round.codes.size())))]);
      if (pick(40) == 0)
        code = oddCodes[static_cast<std::size_t>(pick(static_cast<int>(oddCodes.size())))];
      const std::string text = "t" + std::to_string(op);
      const FieldEntry &field =
          RecordTestAccess::Slots(stepped)[static_cast<std::size_t>(stepped.FldPointer())];
      const int slotsBefore = field.LastSubfieldSlot;
      SCOPED_TRACE("op " + std::to_string(op) + " kind " + std::to_string(kind) + " code [" + code +
                   "]");
      if (kind < 5) {
        moved.SfdAdd(code, text);
        stepped.SfdAdd(code, text);
        if (slotsBefore >= 0 && field.LastSubfieldSlot > slotsBefore)
          reference.Place(true, round.move);
      } else if (kind < 7) {
        const bool after = kind == 5;
        for (Utf8MarcRecordClass *record : {&moved, &stepped}) {
          if (after) {
            record->SfdInsertAfter(code, text);
          } else {
            record->SfdInsertBefore(code, text);
          }
        }
        if (slotsBefore >= 0 && field.LastSubfieldSlot > slotsBefore)
          reference.Place(after, round.move);
      } else if (kind < 9) {
        const bool left = kind == 7;
        if (left) {
          moved.SfdShiftLeft();
        } else {
          moved.SfdShiftRight();
        }
        reference.Shift(left);
      } else {
        const int to = slotsBefore < 0 ? -1 : pick(slotsBefore + 1);
        for (Utf8MarcRecordClass *record : {&moved, &stepped}) {
          switch (kind) {
          case 9:
            record->SfdPointer(static_cast<Integer>(to));
            break;
          case 10:
            record->SfdMoveTop();
            break;
          default:
            record->SfdMoveBottom();
            break;
          }
        }
      }
      ASSERT_EQ(SubfieldChain(moved), SubfieldChain(stepped));
      ASSERT_EQ(Shown(moved.FldText()), Shown(stepped.FldText()));
      ASSERT_NO_FATAL_FAILURE(ExpectCursorAndFlagsOfReference(moved, stepped, reference));
    }
  }
}

// The order group stored with each subfield of the current field, in slot order.
std::vector<Integer> StoredGroups(const Utf8MarcRecordClass &record) {
  std::vector<Integer> groups;
  const FieldEntry &field =
      RecordTestAccess::Slots(record)[static_cast<std::size_t>(record.FldPointer())];
  for (int slot = 0; slot <= field.LastSubfieldSlot; ++slot)
    groups.push_back(field.Subfields[static_cast<std::size_t>(slot)].OrderGroupIndex);
  return groups;
}

std::string Times(const std::string &text, int count) {
  std::string times;
  for (int i = 0; i < count; ++i)
    times += text;
  return times;
}

// Subfields that travel far past many others, in rule shapes whose rank keys tell the place and
// in shapes where they cannot: a code the rule holds twice while a $t stands before it, the $l
// that heading tags put before a $k, a code that its written-order group does not hold, and
// chains left out of order. Every placement, shift and flag ends as moving one neighbour at a time
// does.
TEST(SubfieldStorePlacementOfTravellers, LongTravelsEndAsMovingOneNeighbourAtATimeDoes) {
  struct Case {
    std::string name, format, tag, rule; // rule "" keeps the built-in one
    std::string start;                   // field text before the travellers
    std::string codes;                   // the codes added, in turn
    int frontInserts;                    // of every 8 subfields, how many go in before the first
    int shifts;                          // of every 8 subfields, after how many a shift follows
    int unordered;                       // the first subfields added with the order test off
    bool keysTell;                       // the chain stays in key order, and its keys are indexed
    std::string shifted = "";            // shift the first subfield of this code, not any
  };
  const std::vector<Case> cases = {
      {"035 $a past $z", "B", "035", "", "", "za", 0, 0, 0, true},
      {"035 $z in front past $a", "B", "035", "", "", "az", 4, 0, 0, true},
      {"035 $z in front past all", "B", "035", "", "", Times("a", 20) + "6" + Times("a", 19) + "z",
       1, 0, 0, true},
      {"035 with $6 and shifts", "B", "035", "", "", "za6zza", 2, 3, 0, true},
      {"650 subdivisions", "B", "650", "", "", "vxa2zyb", 1, 0, 0, true},
      {"650 ties shifted", "B", "650", "", "", "vxzyab", 0, 2, 0, true},
      {"650 first of the ties shifted", "B", "650", "", "", Times("xv", 4) + "a", 0, 3, 0, true,
       "x"},
      {"600 repeated $g, no $t", "B", "600", "", "", "xvgq", 1, 5, 0, true},
      {"repeated $k after a $t", "B", "245", "6{#kb}{#tk}{#z}", "$tT", Times("z", 20) + "k", 0, 0,
       0, false},
      {"600 repeated $g after a $t", "B", "600", "", "$aName$tTitle", "xg", 1, 0, 0, false},
      {"700 $k with a $t added on the way", "B", "700", "", "$aName", Times("xk", 20) + "t", 0, 0,
       0, false},
      {"auth 400 $w", "A", "400", "", "", "zwxa", 1, 0, 0, true},
      {"first code first", "B", "245", "6{!tkf}x", "", "xkft", 2, 0, 0, true},
      {"written order", "B", "245", "6x{zyx}", "", "6xyzzy", 2, 0, 0, true},
      {"written order lacking a code", "B", "245", "6{ba}", "", "azb6", 0, 0, 0, false},
      {"130 $l before $k", "B", "130", "6a{#kl}{#xz}", "", Times("xz", 12) + "kl", 1, 0, 0, true},
      {"130 $l after $k, ranked after it", "B", "130", "akl", "", "kkl", 0, 0, 0, false},
      {"left out of order first", "B", "035", "", "", "za", 0, 0, 40, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass moved;
    Utf8MarcRecordClass stepped;
    for (Utf8MarcRecordClass *record : {&moved, &stepped}) {
      if (!c.rule.empty())
        record->SetSfdOrder(c.format, c.tag, c.rule);
      test_support::OfFormat(*record, c.format);
      record->FldAdd(c.tag, "10", Marc(c.start));
    }
    stepped.TestSubfieldOrder(false);
    SwappingReference reference(stepped);
    const FieldEntry &field =
        RecordTestAccess::Slots(moved)[static_cast<std::size_t>(moved.FldPointer())];
    for (int i = 0; i < 240; ++i) {
      SCOPED_TRACE("subfield " + std::to_string(i));
      const std::string code(1, c.codes[static_cast<std::size_t>(i) % c.codes.size()]);
      const std::string text = "t" + std::to_string(i);
      const bool move = i >= c.unordered;
      moved.TestSubfieldOrder(move);
      const bool inFront = field.LastSubfieldSlot >= 0 && i % 8 < c.frontInserts;
      for (Utf8MarcRecordClass *record : {&moved, &stepped}) {
        if (inFront) {
          record->SfdMoveFirst();
          record->SfdInsertBefore(code, text);
        } else {
          record->SfdAdd(code, text);
        }
      }
      if (field.LastSubfieldSlot > 0)
        reference.Place(!inFront, move);
      if (c.shifts > 0 && i % 8 == c.shifts) {
        // A shift of a subfield inside the chain, left or right in turn.
        const auto to = static_cast<Integer>(i * 7 % (field.LastSubfieldSlot + 1));
        const bool left = i % 16 < 8;
        for (Utf8MarcRecordClass *record : {&moved, &stepped}) {
          if (c.shifted.empty()) {
            record->SfdPointer(to);
          } else {
            record->SfdFindFirst(c.shifted);
          }
        }
        if (left) {
          moved.SfdShiftLeft();
        } else {
          moved.SfdShiftRight();
        }
        reference.Shift(left);
      }
      ASSERT_EQ(SubfieldChain(moved), SubfieldChain(stepped));
      ASSERT_NO_FATAL_FAILURE(ExpectCursorAndFlagsOfReference(moved, stepped, reference));
      ASSERT_EQ(moved.MarcRecordModified(), stepped.MarcRecordModified());
    }
    EXPECT_EQ(Shown(moved.FldText()), Shown(stepped.FldText()));
    // The reference's record walks back for each $t it asks about, also when it stores a group.
    EXPECT_EQ(StoredGroups(moved), StoredGroups(stepped));
    // Only the shapes whose keys tell the place keep the keys of the chain.
    EXPECT_EQ(field.SubfieldRanks.RanksInOrder, c.keysTell);
  }
}

} // namespace travellers
} // namespace
} // namespace vellum
