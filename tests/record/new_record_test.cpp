/*
 * Checks what NewRecord puts into a record object: a 24-octet leader, an 005 and an 008 whose
 * shape depends on the record type. Each test starts a record, then reads it back through the
 * public getters, with RecordTestAccess showing slots and flags that these do not. Later tests
 * carry the started record further, through output, reloading and added fields, and compare
 * objects with different histories, because state left from an earlier load must not change the
 * result.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "record/utf8_marc_record.h"
#include "support/fixed_clock.h"
#include "support/record_builders.h"
#include "support/record_state.h"

namespace vellum {
namespace {

using namespace test_support;

bool AllDigits(const std::string &text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

struct NewRecordFields {
  std::string f005;
  std::string f008;
};

// Moves the record's current field to the 008, since each text is read from the field just found.
// A failed find is reported but does not stop the test.
NewRecordFields FieldsOf(Utf8MarcRecordClass &record) {
  NewRecordFields fields;
  EXPECT_TRUE(record.FldFindFirst("005"));
  fields.f005 = record.FldText();
  EXPECT_TRUE(record.FldFindFirst("008"));
  fields.f008 = record.FldText();
  return fields;
}

TEST(NewRecordTest, StartsALeaderAnd005And008ByType) {
  struct Case {
    std::string type;
    std::string level;
    std::string leader0609;
    const char *format;
    std::size_t length008;
  };
  // The level reaches the leader only for "a" and "c" here: "z" and "u" given "m" still leave
  // octets 7 and 8 blank.
  const Case cases[] = {
      {"a", "m", "am ", "B", 40}, {"a", "s", "as ", "S", 40}, {"z", "m", "z  ", "A", 40},
      {"u", "m", "u  ", "H", 32}, {"c", "m", "cm ", "M", 40},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type + c.level);
    Utf8MarcRecordClass record;
    record.NewRecord(c.type, c.level);
    EXPECT_EQ(record.Leader().size(), 24u);
    EXPECT_EQ(record.Leader().substr(6, 3), c.leader0609);
    EXPECT_EQ(record.MarcRecordFormat(), c.format);
    EXPECT_EQ(RecordTestAccess::SlotsInUse(record), 2);
    const NewRecordFields fields = FieldsOf(record);
    ASSERT_EQ(fields.f005.size(), 16u);
    EXPECT_TRUE(AllDigits(fields.f005.substr(0, 14))) << fields.f005;
    EXPECT_EQ(fields.f005.substr(14), ".0");
    ASSERT_EQ(fields.f008.size(), c.length008);
    // The 005 starts with a four-digit year, so skipping two digits gives the six-digit date of
    // the 008: 20240229130507.0 yields 240229.
    EXPECT_EQ(fields.f008.substr(0, 6), fields.f005.substr(2, 6));
    if (c.type == "u") {
      // The 32-octet 008 ends with a second date, at offsets 26 to 31.
      EXPECT_EQ(fields.f008.substr(26, 6), fields.f005.substr(2, 6));
    }
  }
}

TEST(NewRecordTest, DefaultLevelAndAuthority008) {
  Utf8MarcRecordClass record;
  record.NewRecord("a");
  EXPECT_EQ(record.Leader().substr(6, 2), "am");
  record.NewRecord("z");
  const NewRecordFields fields = FieldsOf(record);
  // The first six octets are the date of the start, so only the rest can be compared with the
  // pattern.
  EXPECT_EQ(fields.f008.substr(6), record.Default008Pattern("A").substr(6));
}

TEST(NewRecordTest, DateAndTimeAreLocal) {
  // The clock is fixed before NewRecord runs, so both fields can be compared with exact values.
  FixedClock clock(LocalInstant(2024, 2, 29, 13, 5, 7));
  Utf8MarcRecordClass record;
  record.NewRecord("a");
  const NewRecordFields fields = FieldsOf(record);
  EXPECT_EQ(fields.f005, "20240229130507.0");
  EXPECT_EQ(fields.f008.substr(0, 6), "240229");
}

TEST(NewRecordTest, Utf8OutputWritesCodingSchemeA) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut("ULC");
  record.NewRecord("a");
  EXPECT_EQ(record.Leader()[9], 'a');
  EXPECT_EQ(record.CharacterSetOut(), "U");
  EXPECT_FALSE(RecordTestAccess::LcPatternOutput(record));
}

TEST(NewRecordTest, StartedRecordReplacesTheLoadedOne) {
  std::string leader = kBookLeader;
  leader.replace(6, 2, "zm");
  Utf8MarcRecordClass record;
  // The 400 stands before the 100 so that loading has to reorder them. Without that, the flag
  // would be false already and its reset by NewRecord would go unproved.
  record.MarcRecordIn(test_support::BuildRecordText(
      leader, {{"001", "n00000001"}, {"400", "1 " + kSf + "aB"}, {"100", "1 " + kSf + "aA"}}));
  ASSERT_TRUE(record.FldOrderChanged());
  record.NewRecord("a");
  EXPECT_EQ(record.MarcRecordIn(), "");
  EXPECT_TRUE(RecordTestAccess::StartedByNewRecord(record));
  EXPECT_FALSE(record.FldOrderChanged());
  EXPECT_TRUE(record.IsAuthority()); // left from the load
  EXPECT_EQ(RecordTestAccess::SlotsInUse(record), 2);
  EXPECT_EQ(RecordTestAccess::Field008Slot(record), 1);

  // The started record is written as record text and loads back.
  const std::string out = record.MarcRecordOut();
  EXPECT_TRUE(record.IsMarc(out)) << record.IsMarcErrorText();
  record.MarcRecordIn(out);
  EXPECT_EQ(record.MarcRecordOut(), out);
  EXPECT_FALSE(RecordTestAccess::StartedByNewRecord(record));
}

TEST(NewRecordTest, FieldsAddedComeOutAlikeWhateverTheObjectLoadedBefore) {
  // A started record places what a caller adds by its group's completed rules, as a loaded
  // record does: $6 stays first in an 880 whether or not a record of the group came before.
  std::string authorityLeader = kBookLeader;
  authorityLeader.replace(6, 2, "z ");
  // The empty string stands for an object that loads nothing first.
  const std::string before[] = {"", SmallBookRecord(kBookLeader), SmallBookRecord(authorityLeader)};
  for (const std::string &loaded : before) {
    SCOPED_TRACE(loaded.empty() ? "fresh object" : loaded.substr(6, 1) + " loaded before");
    Utf8MarcRecordClass record;
    if (!loaded.empty())
      record.MarcRecordIn(loaded);
    record.NewRecord("a");
    record.FldAdd("880", "10", kSf + "6245-01" + kSf + "aTitle" + kSf + "9local", false);
    ASSERT_TRUE(record.FldFindFirst("880"));
    EXPECT_EQ(record.FldText(), kSf + "6245-01" + kSf + "aTitle" + kSf + "9local");
  }
}

} // namespace
} // namespace vellum
