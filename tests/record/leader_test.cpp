/*
 * Checks what follows from a change of a record's leader: the format letter, the output character
 * set, and which changes are refused. LoadedRecord loads a small book record with a chosen type
 * and level; tests then change part of the leader with ChangeLeaderValue or all of it with Leader,
 * and read back the results. The last tests ask SetFormatCode and SerialBibliographicRecord
 * directly, with a value or with the record's own leader.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"

namespace vellum {
namespace {

using namespace test_support;

// A loaded record whose leader/06-07 are the given type and level.
struct LoadedRecord {
  explicit LoadedRecord(const std::string &typeAndLevel = "am",
                        const std::string &baseLeader = kBookLeader) {
    std::string leader = baseLeader;
    // Exactly two characters are needed here; one would shorten the leader to 23 octets and shift
    // everything after it.
    leader.replace(6, 2, typeAndLevel);
    text = SmallBookRecord(leader);
    record.MarcRecordIn(text);
  }
  std::string text;
  Utf8MarcRecordClass record;
};

// ---- ChangeLeaderValue ----

TEST(ChangeLeaderValueTest, ChangesOnlyWithinTheLeader) {
  struct Case {
    const char *name;
    int position;
    std::string value;
    bool changes;
  };
  // A change must lie wholly within the 24 octets: 23 + 1 is 24 and fits, 23 + 2 is 25 and is
  // refused whole. A negative start is refused even when, as with -3 and five characters, the
  // value would reach octets 0 and 1.
  const Case cases[] = {
      {"one octet", 17, "7", true},
      {"the last octet", 23, "1", true},
      {"several octets", 17, "1 c", true},
      {"negative position", -1, "x", false},
      {"negative position covering the start", -3, "12345", false},
      {"past the end", 24, "x", false},
      {"running past the end", 23, "12", false},
      {"empty value", 5, "", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    LoadedRecord loaded;
    const std::string before = loaded.record.Leader();
    loaded.record.ChangeLeaderValue(static_cast<Integer>(c.position), c.value);
    std::string expected = before;
    if (c.changes)
      expected.replace(static_cast<std::size_t>(c.position), c.value.size(), c.value);
    EXPECT_EQ(loaded.record.Leader(), expected);
    EXPECT_EQ(loaded.record.Leader().size(), 24u);
  }
}

TEST(ChangeLeaderValueTest, DoesNothingWithoutAFullLeader) {
  Utf8MarcRecordClass record;
  record.ChangeLeaderValue(5, "c");
  EXPECT_EQ(record.Leader(), "");
}

TEST(ChangeLeaderValueTest, TypeOfRecordChangesOnlyWithinItsFamily) {
  struct Case {
    std::string from;
    std::string to;
    bool changes;
    const char *format; // afterwards
  };
  // A book may move from a to c or t but not to z or u, and u may become v but not a. A blank type
  // accepts even z. For z to z and q to q the result is the same whether or not the change is
  // made.
  const Case cases[] = {
      {"am", "c", true, "M"},  {"am", "z", false, "B"}, {"am", "u", false, "B"},
      {"am", "t", true, "B"},  {"um", "v", true, "H"},  {"um", "a", false, "H"},
      {"zm", "a", false, "A"}, {"zm", "z", false, "A"}, {"qm", "q", false, "Q"},
      {" m", "z", true, "A"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.from + " -> " + c.to);
    LoadedRecord loaded(c.from);
    loaded.record.ChangeLeaderValue(6, c.to);
    EXPECT_EQ(loaded.record.Leader().substr(6, 1), c.changes ? c.to : c.from.substr(0, 1));
    EXPECT_EQ(loaded.record.MarcRecordFormat(), c.format);
  }
}

// A change that starts before 06 and covers it meets the same guard: a book cannot become a
// holdings record by way of 05.
TEST(ChangeLeaderValueTest, LongerChangeCoveringTheTypeMeetsItsGuard) {
  LoadedRecord refused("am");
  const std::string before = refused.record.Leader();
  // The value covers 05 and 06, and the refusal of x at 06 drops all of it.
  refused.record.ChangeLeaderValue(5, "nx");
  EXPECT_EQ(refused.record.Leader(), before);
  EXPECT_EQ(refused.record.MarcRecordFormat(), "B");

  LoadedRecord allowed("am");
  // c goes to 05, a leaves the type as it is, and s at 07 turns the format from B to S.
  allowed.record.ChangeLeaderValue(5, "cas");
  EXPECT_EQ(allowed.record.Leader().substr(5, 3), "cas");
  EXPECT_EQ(allowed.record.MarcRecordFormat(), "S");
}

TEST(ChangeLeaderValueTest, BibliographicLevelSetsTheFormatLetter) {
  LoadedRecord loaded("am");
  loaded.record.ChangeLeaderValue(7, "s");
  EXPECT_EQ(loaded.record.MarcRecordFormat(), "S");
  loaded.record.ChangeLeaderValue(7, "m");
  EXPECT_EQ(loaded.record.MarcRecordFormat(), "B");
}

TEST(ChangeLeaderValueTest, CodingSchemeSwitchesTheOutputSet) {
  struct Case {
    const char *name;
    const std::string *leader;
    int position;
    std::string value;
    char scheme;     // leader/09 afterwards
    const char *set; // CharacterSetOut afterwards
  };
  // An unknown scheme is stored as a blank, not as the given letter, and gives the output set V as
  // a blank does.
  const Case cases[] = {
      {"MARC-8 to UTF-8", &kBookLeader, 9, "a", 'a', "U"},
      {"UTF-8 to MARC-8", &kUtf8BookLeader, 9, " ", ' ', "V"},
      {"UTF-8 to an unknown scheme", &kUtf8BookLeader, 9, "x", ' ', "V"},
      {"unchanged", &kBookLeader, 9, " ", ' ', "V"},
      // A longer change that covers 09 switches the set as a change of 09 alone does.
      {"covered from 08", &kBookLeader, 8, " a", 'a', "U"},
      {"covered from 08, unknown scheme", &kBookLeader, 8, " x", ' ', "V"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    LoadedRecord loaded("am", *c.leader);
    // Starts the output set at U, so that V afterwards can only come from the change.
    if (*c.leader == kUtf8BookLeader)
      loaded.record.CharacterSetOut("U");
    loaded.record.ChangeLeaderValue(static_cast<Integer>(c.position), c.value);
    EXPECT_EQ(loaded.record.Leader()[9], c.scheme);
    EXPECT_EQ(loaded.record.CharacterSetOut(), c.set);
  }
}

// ---- Leader Let ----

TEST(LeaderLetTest, ShortValueIsIgnored) {
  LoadedRecord loaded;
  const std::string before = loaded.record.Leader();
  loaded.record.Leader("00000cam  2200000 a 450");
  EXPECT_EQ(loaded.record.Leader(), before);
}

TEST(LeaderLetTest, LongerValueKeepsItsFirst24Octets) {
  LoadedRecord loaded;
  const std::string value = "00000cas  2200000 a 4500extra";
  loaded.record.Leader(value);
  EXPECT_EQ(loaded.record.Leader(), value.substr(0, 24));
  EXPECT_EQ(loaded.record.MarcRecordFormat(), "S");
}

TEST(LeaderLetTest, RefusedTypeOfRecordLandsButTheFormatLetterStays) {
  LoadedRecord loaded("am");
  const std::string value = "00000nzm  2200000 a 4500";
  loaded.record.Leader(value);
  // ChangeLeaderValue refuses z for a book and keeps the old leader. Here the leader takes it and
  // only the letter stays B, so afterwards the two no longer agree.
  EXPECT_EQ(loaded.record.Leader(), value);
  EXPECT_EQ(loaded.record.MarcRecordFormat(), "B");
}

TEST(LeaderLetTest, CodingSchemeSwitchesTheOutputSet) {
  LoadedRecord loaded;
  loaded.record.Leader("00000nam a2200000 a 4500");
  EXPECT_EQ(loaded.record.CharacterSetOut(), "U");
}

TEST(LeaderLetTest, NewObjectTakesTheLeaderWithoutItsEffects) {
  Utf8MarcRecordClass record;
  // The object has no leader yet, so the value is only stored: type and level as and the a at 09
  // would otherwise give S and U.
  record.Leader("00000cas a2200000 a 4500");
  EXPECT_EQ(record.Leader(), "00000cas a2200000 a 4500");
  EXPECT_EQ(record.MarcRecordFormat(), "B");
  EXPECT_EQ(record.CharacterSetOut(), "V");
}

// ---- Format letters ----

TEST(SetFormatCodeTest, LettersByTypeAndLevel) {
  struct Case {
    std::string value;
    const char *letter;
  };
  // The level counts only for type a: b, i and s give S, while ts stays B. A missing level after a
  // reads as B, and a type that is not known gives a question mark.
  const Case cases[] = {
      {"as", "S"},
      {"ab", "S"},
      {"ai", "S"},
      {"a", "B"},
      {"am", "B"},
      {"ts", "B"},
      {"c", "M"},
      {"j", "M"},
      {"e", "P"},
      {"f", "P"},
      {"g", "F"},
      {"r", "F"},
      {"m", "D"},
      {"b", "U"},
      {"p", "U"},
      {"u", "H"},
      {"y", "H"},
      {"z", "A"},
      {"q", "Q"},
      {"w", "W"},
      {"n", "?"},
      {" ", "?"},
      // A full leader is read at 06-07.
      {"00000nas  2200000 a 4500", "S"},
      {"00000nzm  2200000 a 4500", "A"},
      {"00000nam  2200000 a 4500", "B"},
  };
  Utf8MarcRecordClass record;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(record.SetFormatCode(c.value), c.letter);
  }
}

TEST(SetFormatCodeTest, EmptyValueReadsTheRecordsLeader) {
  Utf8MarcRecordClass fresh;
  EXPECT_EQ(fresh.SetFormatCode(), "?");
  LoadedRecord loaded("as");
  EXPECT_EQ(loaded.record.SetFormatCode(), "S");
}

TEST(SerialBibliographicRecordTest, ReadsTypeAndLevel) {
  struct Case {
    std::string value;
    bool serial;
  };
  // Two characters are read as type and level, seven or more as a leader with the type at 06. The
  // other lengths tried, 1, 3 and 6, are not serial, so asx is false although it begins with as.
  const Case cases[] = {
      {"ab", true},
      {"ai", true},
      {"as", true},
      {"am", false},
      {"ts", false},
      {"a", false},
      {"asx", false},
      {"00000a", false},
      {"000000a", true}, // seven octets: the level is missing and counts as serial
      {"000000as", true},
      {"000000am", false},
      {"00000nas  2200000 a 4500", true},
  };
  Utf8MarcRecordClass record;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(record.SerialBibliographicRecord(c.value), c.serial);
  }
  EXPECT_FALSE(record.SerialBibliographicRecord()); // no leader yet
  LoadedRecord loaded("ai");
  EXPECT_TRUE(loaded.record.SerialBibliographicRecord());
}

} // namespace
} // namespace vellum
