// Placement of new fields in long records, where the store finds a field's place from the keys
// near the ends of the chain or from the first field of each key instead of walking from the
// first field of the record. The place must be exactly the one that walk finds; the differential
// test keeps that walk here as the reference.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "record/store_walk.h"
#include "record/utf8_marc_record.h"

namespace vellum {
namespace {

using store_walk::GoToTag;
using store_walk::Marc;
using store_walk::RecordOrder;

// The chain as slots, first to last.
std::vector<int> Chain(const Utf8MarcRecordClass &record) {
  std::vector<int> chain;
  for (int slot = record.FirstFieldIndex;
       slot != -1 && chain.size() <= static_cast<std::size_t>(record.FieldSlotCount);
       slot = record.Fields[static_cast<std::size_t>(slot)].NextField) {
    chain.push_back(slot);
  }
  return chain;
}

// The $a texts of the fields with a tag, in record order, deleted ones in parentheses.
std::string TextsOf(const Utf8MarcRecordClass &record, const std::string &tag) {
  std::string texts;
  for (const int slot : Chain(record)) {
    const FieldEntry &field = record.Fields[static_cast<std::size_t>(slot)];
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
  const FieldEntry &added = record.Fields[static_cast<std::size_t>(slot)];
  const bool linked = !added.LinkKey.empty();
  const bool paired =
      !linked && added.Tag == "880" && record.PairingFlagOf(FormatGroupOf(record.RecordFormatCode));
  ExpectedPlacement expected;
  const auto place = [&](std::size_t at, bool moves) {
    chain.insert(chain.begin() + static_cast<std::ptrdiff_t>(at), slot);
    expected.modified = expected.orderChanged = moves;
    expected.chain = chain;
    return expected;
  };
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const FieldEntry &other = record.Fields[static_cast<std::size_t>(chain[i])];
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
      const int slots = record.FieldSlotCount;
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
      const int added = record.FieldSlotCount;
      record.FldAdd(field.tag, field.indicators, Marc(field.text), force);
      if (record.FieldSlotCount == added)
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

} // namespace
} // namespace vellum
