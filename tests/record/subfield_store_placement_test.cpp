// Placement of new and shifted subfields that travel far: the store works the place out before it
// moves the subfield, and relinks it once. The place, the flags and the cursor must be exactly
// those of moving it one neighbour at a time; the differential test keeps that way of moving here
// as the reference.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "record/store_walk.h"
#include "record/string_utilities.h"
#include "record/utf8_marc_record.h"

namespace vellum {
namespace {

using store_walk::Marc;
using store_walk::Shown;
using store_walk::SubfieldOrder;

// The texts of the current field's subfields of one code, in field order.
std::string TextsOf(Utf8MarcRecordClass &record, const std::string &code) {
  const FieldEntry &field = record.Fields[static_cast<std::size_t>(record.FldPointer())];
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

TEST(SubfieldStorePlacementOfTravellers, ShiftOfARepeatedCodeEndsTheTopMarkAsItsTitleTestDoes) {
  Utf8MarcRecordClass record;
  record.TestSubfieldOrder(false);
  record.FldAdd("700", "1 ", Marc("$kSel.$aName$xx"));
  record.TestSubfieldOrder(true);
  ASSERT_TRUE(record.SfdMoveTop());
  record.SfdShiftRight(); // $k goes on past $a, not past $x
  EXPECT_EQ(SubfieldOrder(record), "akx");
  EXPECT_EQ(record.SfdCode(), "k");
  EXPECT_FALSE(record.SubfieldCursorAtTop);
  // Without a repeated code nothing asks whether a title precedes, and the mark stays.
  Utf8MarcRecordClass plain;
  plain.TestSubfieldOrder(false);
  plain.FldAdd("700", "1 ", Marc("$xx$aName"));
  plain.TestSubfieldOrder(true);
  ASSERT_TRUE(plain.SfdMoveTop());
  plain.SfdShiftRight();
  EXPECT_EQ(SubfieldOrder(plain), "ax");
  EXPECT_TRUE(plain.SubfieldCursorAtTop);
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
    const int slot = record_.CurrentSubfieldIndex;
    for (int rounds = 0; rounds <= field.LastSubfieldSlot; ++rounds) {
      const Integer answer = record_.TestSfdPositionAgainstOrder(field.Subfields, slot);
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
    const int slot = record_.CurrentSubfieldIndex;
    for (int steps = 0; steps <= field.LastSubfieldSlot; ++steps) {
      const Integer answer = record_.TestSfdPositionAgainstOrder(field.Subfields, slot);
      if ((bLeft ? answer < 0 : answer > 0) && Swap(bLeft))
        continue;
      if (bLeft ? answer > 0 : answer < 0)
        Swap(!bLeft);
      return;
    }
  }

private:
  FieldEntry &Field() {
    return record_.Fields[static_cast<std::size_t>(record_.CurrentFieldIndex)];
  }

  bool Swap(bool bLeft) {
    FieldEntry &field = Field();
    const int moving = record_.CurrentSubfieldIndex;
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
  const FieldEntry &field = record.Fields[static_cast<std::size_t>(record.CurrentFieldIndex)];
  for (int slot = field.FirstSubfield;
       slot != -1 && chain.size() <= static_cast<std::size_t>(field.LastSubfieldSlot);
       slot = field.Subfields[static_cast<std::size_t>(slot)].NextSubfield) {
    chain.push_back(slot);
  }
  return chain;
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
      record->RecordFormatCode = round.format;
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
      const FieldEntry &field = stepped.Fields[static_cast<std::size_t>(stepped.CurrentFieldIndex)];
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
      ASSERT_EQ(moved.CurrentSubfieldIndex, stepped.CurrentSubfieldIndex);
      ASSERT_EQ(moved.SubfieldFound, stepped.SubfieldFound);
      ASSERT_EQ(moved.SubfieldCursorAtTop, stepped.SubfieldCursorAtTop);
      ASSERT_EQ(moved.SubfieldCursorAtBottom, stepped.SubfieldCursorAtBottom);
      ASSERT_EQ(moved.SfdOrderChanged(), reference.orderChanged);
      ASSERT_EQ(moved.SubfieldsOutOfOrder(), reference.outOfOrder);
      ASSERT_EQ(moved.FldsWithSfdsOutOfOrder(), reference.tagsOutOfOrder);
    }
  }
}

} // namespace
} // namespace vellum
