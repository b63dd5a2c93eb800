#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "support/record_setup.h"
#include "support/store_helpers.h"
#include "support/utf8_text.h"
#include "vellumcrafter/utf8_vellumcrafter.h"

namespace vellum {
namespace {

using namespace test_support;

// Tag and text of every field in record order, deleted fields included; the cursor moves.
std::vector<std::string> FieldsInRecordOrder(Utf8MarcRecordClass &record) {
  std::vector<std::string> fields;
  for (int slot = RecordTestAccess::FirstSlotInOrder(record); slot != -1;
       slot = RecordTestAccess::Slots(record)[static_cast<std::size_t>(slot)].NextField) {
    record.FldPointer(static_cast<Integer>(slot));
    fields.push_back(record.FldTag() + " " + record.FldInd() + record.FldText());
  }
  return fields;
}

// ---- Accepted texts ----

TEST(MarcRecordInTest, LoadsFieldsAndRecordState) {
  const std::string text = SmallBookRecord();
  Utf8MarcRecordClass record;
  record.MarcRecordIn(text);

  EXPECT_EQ(record.MarcRecordIn(), text);
  EXPECT_EQ(record.Leader(), text.substr(0, 24));
  EXPECT_EQ(record.Directory(), text.substr(24, 48));
  EXPECT_EQ(record.CharacterEncodingScheme(), " ");
  EXPECT_FALSE(record.IsAuthority());
  EXPECT_EQ(record.MarcRecordFormat(), "B");
  EXPECT_FALSE(record.MarcRecordModified());
  EXPECT_EQ(FieldsInRecordOrder(record),
            (std::vector<std::string>{"001 ocm00000001", "008 " + Book008(),
                                      "100 1 " + kSf + "aSmith, John.",
                                      "245 10" + kSf + "aA title /" + kSf + "cJohn Smith."}));
}

TEST(MarcRecordInTest, FirstFieldIsCurrentAndNoFieldIsMarkedChanged) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn(SmallBookRecord());
  EXPECT_EQ(record.FldPointer(), 0);
  EXPECT_TRUE(record.FldWasFound());
  EXPECT_EQ(record.FldTag(), "001");
  for (Integer slot = 0; slot < RecordTestAccess::SlotsInUse(record); ++slot) {
    record.FldPointer(slot);
    EXPECT_FALSE(record.FldChanged()) << record.FldTag();
  }
}

TEST(MarcRecordInTest, EveryLoadedFieldKeepsItsDirectoryEntry) {
  const std::string text = SmallBookRecord();
  Utf8MarcRecordClass record;
  record.MarcRecordIn(text);
  ASSERT_EQ(RecordTestAccess::SlotsInUse(record), 4);
  for (Integer slot = 0; slot < 4; ++slot) {
    record.FldPointer(slot);
    EXPECT_EQ(record.FldDirectory(), text.substr(24 + 12 * static_cast<std::size_t>(slot), 12));
  }
}

TEST(MarcRecordInTest, FieldsOutOfOrderArePlacedAndTheRecordMarkedModified) {
  const std::string text = BuildRecordText(
      kBookLeader, {{"245", "10" + kSf + "aTitle"}, {"001", "id"}, {"100", "1 " + kSf + "aName"}});
  Utf8MarcRecordClass record;
  record.MarcRecordIn(text);
  EXPECT_EQ(RecordOrder(record), "001 100 245");
  EXPECT_TRUE(record.MarcRecordModified());
  // The first field in record order is current, whatever its slot.
  EXPECT_EQ(record.FldTag(), "001");
}

// A load reports the record modified exactly when it moved a field or a subfield from where the
// text held it, whatever the object loaded before; an 880 placed after its partner moves with no
// order test of its own flagging it.
TEST(MarcRecordInTest, ModifiedTellsWhetherTheLoadMovedAFieldOrSubfield) {
  struct Case {
    const char *name;
    std::string text;
    bool modified;
  };
  const std::string moving = BuildRecordText(
      kBookLeader, {{"245", "10" + kSf + "aTitle"}, {"001", "id"}, {"100", "1 " + kSf + "aName"}});
  const std::vector<Case> cases = {
      {"fields and subfields in order", SmallBookRecord(), false},
      {"an 880 loaded apart from its partner",
       BuildRecordText(kBookLeader, {{"001", "id"},
                                     {"245", "10" + kSf + "6880-01" + kSf + "aTitle"},
                                     {"500", "  " + kSf + "aNote"},
                                     {"880", "10" + kSf + "6245-01" + kSf + "aTitle"}}),
       true},
      {"an 880 loaded next to its partner",
       BuildRecordText(kBookLeader, {{"001", "id"},
                                     {"245", "10" + kSf + "6880-01" + kSf + "aTitle"},
                                     {"880", "10" + kSf + "6245-01" + kSf + "aTitle"},
                                     {"500", "  " + kSf + "aNote"}}),
       false},
      {"a field out of order", moving, true},
      {"subfields out of order",
       BuildRecordText(
           kBookLeader,
           {{"001", "id"}, {"100", "1 " + kSf + "aSmith" + kSf + "eauthor" + kSf + "d1900-"}}),
       true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    record.MarcRecordIn(c.text);
    EXPECT_EQ(record.MarcRecordModified(), c.modified);
    // The same object, after a load that moved fields, tells the same.
    Utf8MarcRecordClass reused;
    reused.MarcRecordIn(moving);
    reused.MarcRecordIn(c.text);
    EXPECT_EQ(reused.MarcRecordModified(), c.modified);
  }
}

TEST(MarcRecordInTest, ALoadClearsTheOrderStateOfTheRecordBefore) {
  Utf8MarcRecordClass record;
  test_support::SetEveryOrderFlag(record);
  ASSERT_TRUE(record.FldFindFirst("245"));
  record.MarcRecordIn(SmallBookRecord());
  EXPECT_FALSE(record.FldsOutOfOrder());
  EXPECT_FALSE(record.SubfieldsOutOfOrder());
  EXPECT_FALSE(record.MarcRecordModified());
  EXPECT_FALSE(record.FldOrderChanged());
  EXPECT_FALSE(record.SfdOrderChanged());
  EXPECT_EQ(record.FldsWithSfdsOutOfOrder(), "");
  EXPECT_EQ(RecordTestAccess::Finds(record).fieldTags, "");
  EXPECT_EQ(RecordTestAccess::SlotsInUse(record), 4);
}

TEST(MarcRecordInTest, AuthorityRecord) {
  std::string leader = kUtf8BookLeader;
  leader[6] = 'z';
  leader[7] = ' ';
  Utf8MarcRecordClass record;
  record.MarcRecordIn(BuildRecordText(leader, {{"001", "n00000001"}, {"100", "1 " + kSf + "aX"}}));
  EXPECT_TRUE(record.IsAuthority());
  EXPECT_EQ(record.MarcRecordFormat(), "A");
  EXPECT_EQ(record.CharacterEncodingScheme(), "a");
}

TEST(MarcRecordInTest, FirstLoadCompletesTheOrderRulesOfTheRecordsGroup) {
  Utf8MarcRecordClass record;
  ASSERT_TRUE(RecordTestAccess::PendingRuleCompletion(record).IsMarked(FormatGroup::Bibliographic));
  record.MarcRecordIn(SmallBookRecord());
  EXPECT_FALSE(
      RecordTestAccess::PendingRuleCompletion(record).IsMarked(FormatGroup::Bibliographic));
  // The other groups wait for a record of their own.
  for (const FormatGroup group :
       {FormatGroup::Authority, FormatGroup::Holdings, FormatGroup::Other})
    EXPECT_TRUE(RecordTestAccess::PendingRuleCompletion(record).IsMarked(group));
  const FieldOrderEntry &last =
      record.FldOrderTableOf(FormatGroup::Bibliographic)
          .Entries()[static_cast<std::size_t>(
              record.FldOrderTableOf(FormatGroup::Bibliographic).Count())];
  EXPECT_EQ(last.BeginTag, "001");
  EXPECT_EQ(last.EndTag, "999");
  const SubfieldOrderTable &subfieldRules = record.SfdOrderTableOf(FormatGroup::Bibliographic);
  EXPECT_EQ(subfieldRules.Entries[static_cast<std::size_t>(subfieldRules.Count)].Tag, "XXX");
}

// One record of each format group, with fields whose place or subfield order the completion of
// the group's rules decides where it can: an authority 670 without a rule of its own, a book's
// 880 whose $6 comes before a $9 and a 701 that no built-in rule holds.
struct GroupRecord {
  const char *group;
  std::string text;
};

std::vector<GroupRecord> RecordsOfEveryGroup() {
  std::string authority = kBookLeader;
  authority[6] = 'z';
  authority[7] = ' ';
  std::string holdings = "00000nu  2200000   4500";
  std::string other = kBookLeader;
  other[6] = 'q';
  return {
      {"authority",
       BuildRecordText(authority, {{"001", "n00000001"},
                                   {"008", std::string(40, ' ')},
                                   {"100", "1 " + kSf + "aSmith, John."},
                                   {"670", "  " + kSf + "bp. 3" + kSf + "aHis Book, 1990"}})},
      {"bibliographic",
       BuildRecordText(kBookLeader,
                       {{"001", "ocm00000001"},
                        {"008", Book008()},
                        {"245", "10" + kSf + "6880-01" + kSf + "aTitle"},
                        {"850", "  " + kSf + "aDLC"},
                        {"701", "1 " + kSf + "aSmith, John."},
                        {"880", "10" + kSf + "6245-01" + kSf + "aTitle" + kSf + "9local"}})},
      {"holdings", BuildRecordText(holdings, {{"001", "h0001"},
                                              {"008", std::string(32, ' ')},
                                              {"852", "0 " + kSf + "hQA1" + kSf + "aDLC"}})},
      {"other", BuildRecordText(other, {{"001", "q0001"},
                                        {"245", "10" + kSf + "bpart" + kSf + "aTitle"},
                                        {"880", "10" + kSf + "9x" + kSf + "6245-01"}})},
  };
}

// A record comes out the same whatever records of other groups the object loaded before: each
// group's rules are completed at the first load of one of its records.
TEST(MarcRecordInTest, OutputDoesNotDependOnTheGroupsLoadedBefore) {
  const std::vector<GroupRecord> records = RecordsOfEveryGroup();
  for (const GroupRecord &second : records) {
    Utf8MarcRecordClass fresh;
    fresh.MarcRecordIn(second.text);
    const std::string expected = fresh.MarcRecordOut();
    for (const GroupRecord &first : records) {
      SCOPED_TRACE(std::string(first.group) + " then " + second.group);
      Utf8MarcRecordClass record;
      record.MarcRecordIn(first.text);
      record.MarcRecordIn(second.text);
      EXPECT_EQ(record.MarcRecordOut(), expected);
      EXPECT_EQ(record.FldsWithSfdsOutOfOrder(), fresh.FldsWithSfdsOutOfOrder());
      EXPECT_EQ(record.MarcRecordModified(), fresh.MarcRecordModified());
      // Every group loaded so far stays complete: the first record again comes out as before.
      Utf8MarcRecordClass alone;
      alone.MarcRecordIn(first.text);
      record.MarcRecordIn(first.text);
      EXPECT_EQ(record.MarcRecordOut(), alone.MarcRecordOut());
    }
  }
  // The completed rules keep the book's $6 first and place the 701 after the 850.
  Utf8MarcRecordClass book;
  book.MarcRecordIn(records[1].text);
  ASSERT_TRUE(book.FldFindFirst("880"));
  EXPECT_EQ(book.FldText(), kSf + "6245-01" + kSf + "aTitle" + kSf + "9local");
  std::vector<std::string> tags;
  for (const std::string &field : FieldsInRecordOrder(book))
    tags.push_back(field.substr(0, 3));
  EXPECT_EQ(tags, (std::vector<std::string>{"001", "008", "245", "880", "850", "701"}));
}

// ---- Character sets ----

TEST(MarcRecordInTest, Utf8RecordIsStoredAsItCameAndTheOutputSetRestored) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn(SmallBookRecord(kUtf8BookLeader));
  EXPECT_EQ(record.CharacterSetIn(), "U");
  EXPECT_EQ(record.CharacterSetOut(), "V");
  EXPECT_FALSE((record.CharacterSetOut() == "U"));
}

TEST(MarcRecordInTest, DetectionSettlesTheSetOfARecordWithoutCodingScheme) {
  struct Case {
    const char *name;
    std::string text;
    const char *set;
  };
  const Case cases[] = {
      {"plain ASCII", "Title", "M"},
      {"octet BE alone reads as V", "Ti\xBEtle", "V"},
      {"octet C0 alone reads as M", "Ti\xC0tle", "M"},
      {"C0 with an escape", "Ti\xC0tle\x1B(B", "O"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    record.CharacterSetIn("U");
    record.MarcRecordIn(
        BuildRecordText(kBookLeader, {{"001", "id"}, {"245", "10" + kSf + "a" + c.text}}));
    EXPECT_EQ(record.CharacterSetIn(), c.set);
    EXPECT_EQ(record.CharacterSetOut(), "V");
  }
}

TEST(MarcRecordInTest, LcPatternOutputSurvivesALoad) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut("ULC");
  record.MarcRecordIn(SmallBookRecord());
  EXPECT_EQ(record.CharacterSetIn(), "V");
  EXPECT_EQ(record.CharacterSetOut(), "U");
  EXPECT_TRUE(RecordTestAccess::LcPatternOutput(record));
  EXPECT_TRUE((record.CharacterSetOut() == "U"));
}

TEST(MarcRecordInTest, RightHalfRingBecomesModifierApostropheInUtf8RecordsOnly) {
  const std::string ring = "\xCA\xBE";
  const std::string apostrophe = "\xCA\xBC";
  const std::vector<RawField> fields = {{"001", "id"}, {"245", "10" + kSf + "aQur" + ring + "an"}};
  struct Case {
    const std::string *leader;
    std::string stored;
  };
  const Case cases[] = {{&kUtf8BookLeader, "Qur" + apostrophe + "an"},
                        {&kBookLeader, "Qur" + ring + "an"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(*c.leader);
    Utf8MarcRecordClass record;
    // Each record is held in the set it comes in.
    record.CharacterSetOut(c.leader == &kUtf8BookLeader ? "U" : "V");
    record.MarcRecordIn(BuildRecordText(*c.leader, fields));
    ASSERT_TRUE(record.FldFindFirst("245"));
    ASSERT_TRUE(record.SfdMoveFirst());
    EXPECT_EQ(record.SfdText(), c.stored);
  }
}

// ---- Empty and rejected texts ----

TEST(MarcRecordInTest, EmptyTextEmptiesTheRecord) {
  Utf8MarcRecordClass record;
  std::string leader = kBookLeader;
  leader[6] = 'c';
  record.MarcRecordIn(SmallBookRecord(leader));
  ASSERT_EQ(record.MarcRecordFormat(), "M");
  record.MarcRecordIn("");
  EXPECT_EQ(record.Leader(), "");
  EXPECT_EQ(record.MarcRecordIn(), "");
  EXPECT_EQ(record.MarcRecordOut(), "");
  EXPECT_EQ(record.FldPointer(), -1);
  EXPECT_FALSE(record.FldMoveFirst(false));
  EXPECT_EQ(record.CharacterEncodingScheme(), " ");
  // The format letter is the previous record's.
  EXPECT_EQ(record.MarcRecordFormat(), "M");
}

TEST(MarcRecordInTest, RejectedTextLeavesAnEmptyRecordWithItsLeaderAsItCame) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.CharacterEncodingScheme(), ""); // nothing loaded yet
  record.MarcRecordIn(SmallBookRecord());
  std::string broken = SmallBookRecord();
  // Neither the record terminator nor the last field's terminator: no end to mend.
  broken.replace(broken.size() - 2, 2, "xx");
  broken.replace(5, 3, "czz");
  record.MarcRecordIn(broken);
  EXPECT_EQ(record.MarcRecordIn(), "");
  EXPECT_EQ(record.IsMarcErrorText(), "Record does not end with end-of-record character");
  EXPECT_EQ(record.Leader(), broken.substr(0, 24));
  EXPECT_EQ(record.FldPointer(), -1);
  EXPECT_FALSE(record.FldWasFound());
  EXPECT_EQ(RecordTestAccess::SlotsInUse(record), 0);
  EXPECT_EQ(record.CharacterEncodingScheme(), " ");
  EXPECT_EQ(record.MarcRecordFormat(), "B"); // not taken from the rejected leader
}

TEST(MarcRecordInTest, ShortRejectedTextBecomesTheWholeLeader) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn("00012");
  EXPECT_EQ(record.Leader(), "00012");
  EXPECT_EQ(record.IsMarcErrorText(), "Too short to be a MARC record");
}

// ---- The leader repair ----

// A record whose leader lost leader/18-19, with the numbers of the complete record.
std::string RecordMissingTwoLeaderOctets() {
  std::string text = SmallBookRecord();
  text.erase(18, 2);
  return text;
}

TEST(MarcRecordInTest, LeaderThatLostOctetsBeforeItsEntryMapIsRepaired) {
  const std::string shifted = RecordMissingTwoLeaderOctets();
  std::string repaired = SmallBookRecord();
  repaired.replace(18, 2, "  ");
  Utf8MarcRecordClass record;
  record.MarcRecordIn(shifted);
  EXPECT_EQ(record.MarcRecordIn(), repaired);
  EXPECT_EQ(record.MarcRecordIn().size(), shifted.size() + 2);
  EXPECT_EQ(record.Leader(), repaired.substr(0, 24));
  EXPECT_EQ(record.IsMarcErrorText(), "");
  EXPECT_EQ(RecordOrder(record), "001 008 100 245");
}

TEST(MarcRecordInTest, ValidRecordWithAnEarly45IsLeftAlone) {
  // Ten fields put the base address at 145, and the entry map holds no "45": the last "45" of
  // the leader is in the base address, where a repair would wreck a sound record.
  std::vector<RawField> fields;
  for (int i = 0; i < 10; ++i)
    fields.push_back({"50" + std::to_string(i), "  " + kSf + "aNote"});
  std::string leader = kBookLeader;
  leader.replace(20, 4, "0000");
  const std::string text = BuildRecordText(leader, fields);
  ASSERT_EQ(text.substr(12, 5), "00145");
  Utf8MarcRecordClass record;
  record.MarcRecordIn(text);
  EXPECT_EQ(record.MarcRecordIn(), text);
  EXPECT_EQ(record.Leader(), text.substr(0, 24));
  EXPECT_EQ(RecordTestAccess::SlotsInUse(record), 10);
}

TEST(MarcRecordInTest, RepairThatDoesNotHelpRejectsWithTheMessageOfTheTextAsGiven) {
  std::string shifted = RecordMissingTwoLeaderOctets();
  shifted.back() = 'x';
  Utf8MarcRecordClass record;
  record.MarcRecordIn(shifted);
  EXPECT_EQ(record.MarcRecordIn(), "");
  EXPECT_EQ(record.IsMarcErrorText(),
            "Record length in leader does not match actual record length");
  EXPECT_EQ(record.Leader(), shifted.substr(0, 24));
}

// ---- The directory ----

TEST(MarcRecordInTest, EntriesWithoutTextOrWithABadTagAddNoField) {
  const std::string data =
      "id" + kFt + "10" + kSf + "aTitle" + kFt + "1 " + kSf + "aName" + kFt + "not a field" + kFt;
  const std::string directory = std::string("001000300000") + // 001 "id"
                                "245001100003" +              // 245
                                "100000100014" +              // field length 1: nothing
                                "100abcd00014" +              // length not a number
                                "10X000900014" +              // tag not three digits
                                "100000900014";               // 100
  Utf8MarcRecordClass record;
  record.MarcRecordIn(BuildRecordTextWithDirectory(kBookLeader, directory, data));
  ASSERT_NE(record.MarcRecordIn(), "");
  EXPECT_EQ(RecordOrder(record), "001 100 245");
}

TEST(MarcRecordInTest, SecondFixedFieldChangesTheFirst) {
  const std::string first = Book008();
  std::string second = first;
  second.replace(0, 6, "990101");
  Utf8MarcRecordClass record;
  record.MarcRecordIn(
      BuildRecordText(kBookLeader, {{"008", first}, {"008", second.substr(0, 38)}}));
  EXPECT_EQ(RecordTestAccess::SlotsInUse(record), 1);
  record.FldPointer(0);
  EXPECT_EQ(record.FldText().substr(0, 6), "990101");
  EXPECT_EQ(record.Fld008Length(), 38); // as the directory gave the last 008
}

// Entries that point outside the data are clamped or skipped; none reads out of range (the
// sanitizers watch this test). A field ends at its terminator, whatever length its entry gives.
TEST(MarcRecordInTest, DirectoryIsClampedToTheData) {
  const std::string data = "10" + kSf + "aFirst" + kFt + "  " + kSf + "aSecond" + kFt; // 21
  const std::string directory = std::string("100001000000") +                          // 100, exact
                                "500009900010" + // runs past the end: clamped
                                "600001000021" + // starts at the end of the data
                                "650001099999" + // starts far past it
                                "700001";        // a partial entry
  Utf8MarcRecordClass record;
  record.MarcRecordIn(BuildRecordTextWithDirectory(kBookLeader, directory, data));
  ASSERT_NE(record.MarcRecordIn(), "");
  EXPECT_EQ(FieldsInRecordOrder(record),
            (std::vector<std::string>{"100 10" + kSf + "aFirst", "500   " + kSf + "aSecond"}));
}

// An entry whose length runs over its terminator into the next fields: the field stops at the
// terminator, and the fields after it are read from their own entries.
TEST(MarcRecordInTest, FieldEndsAtItsTerminatorWhateverItsLength) {
  const std::string data = "  " + kSf + "aJ111" + kFt + "  " + kSf + "a0-394" + kFt; // 9 + 10
  const std::string directory = std::string("010002100000") + // runs into the 020
                                "020001000009";
  Utf8MarcRecordClass record;
  record.MarcRecordIn(BuildRecordTextWithDirectory(kBookLeader, directory, data));
  ASSERT_NE(record.MarcRecordIn(), "");
  EXPECT_EQ(FieldsInRecordOrder(record),
            (std::vector<std::string>{"010   " + kSf + "aJ111", "020   " + kSf + "a0-394"}));
  const std::string out = record.MarcRecordOut();
  EXPECT_EQ(out, BuildRecordText(kBookLeader,
                                 {{"010", "  " + kSf + "aJ111"}, {"020", "  " + kSf + "a0-394"}}));
}

// An entry that overlaps another field and meets that field's terminator before it has any text
// of its own adds no field: record text could not carry it back, and no display shows an empty
// line for it. An overlapping entry that does take text is read, and so is an entry whose own
// length gives no text.
TEST(MarcRecordInTest, EntryPointingIntoAnotherFieldsEndAddsNoField) {
  const std::string data = "id" + kFt + "10" + kSf + "aTitle" + kFt + "10" + kFt; // 3 + 10 + 3
  const std::string directory = std::string("001000300000") +                     // 001 "id"
                                "245001000003" +                                  // 245
                                "500000500012" + // on the 245's terminator
                                "600000500011" + // "e" before it: an indicator
                                "650000500010" + // "le" before it: indicators
                                "005000500001" + // "d" before the 001's terminator
                                "003000500002" + // on the 001's terminator
                                "700001300003" + // runs over the 245's end
                                "740000300013";  // its own "10": indicators alone
  Utf8MarcRecordClass record;
  record.MarcRecordIn(BuildRecordTextWithDirectory(kBookLeader, directory, data));
  ASSERT_NE(record.MarcRecordIn(), "");
  EXPECT_EQ(FieldsInRecordOrder(record),
            (std::vector<std::string>{"001 id", "005 d", "245 10" + kSf + "aTitle",
                                      "700 10" + kSf + "aTitle", "740 10"}));
}

// A directory number is read as digits, blanks passed over, up to its first other octet: entries
// of plain digits and entries with blanks or stray octets in their numbers read alike.
TEST(MarcRecordInTest, DirectoryNumbersWithBlanksOrOtherOctetsAreReadAsDigitsUpToThem) {
  const std::string data = "id" + kFt + "10" + kSf + "aTitle" + kFt; // 3 + 10
  struct Case {
    const char *entry245; // the second entry; the first is "001000300000"
    std::vector<std::string> fields;
  };
  const std::vector<Case> cases = {
      {"245001000003", {"001 id", "245 10" + kSf + "aTitle"}},
      {"245 01000003", {"001 id", "245 10" + kSf + "aTitle"}}, // a blank in the length
      {"24500100 003", {"001 id", "245 10" + kSf + "aTitle"}}, // a blank in the start
      {"2450010   03", {"001 id", "245 10" + kSf + "aTitle"}}, // blanks before the digits
      {"24500 900003", {"001 id", "245 10" + kSf + "aTitle"}}, // "00 9": read on to its end
      {"24500x000003", {"001 id"}},                            // "00" then "x": length 0
      {"245001000x03", {"001 id"}}, // start 0: the 001's "id", too short for a data field
      {"245001000003 ", {"001 id", "245 10" + kSf + "aTitle"}}, // a partial entry after it
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.entry245);
    Utf8MarcRecordClass record;
    record.MarcRecordIn(
        BuildRecordTextWithDirectory(kBookLeader, std::string("001000300000") + c.entry245, data));
    ASSERT_NE(record.MarcRecordIn(), "");
    EXPECT_EQ(FieldsInRecordOrder(record), c.fields);
  }
}

// A record terminator inside the data ends a field as a field terminator does; without one in
// the data, every field runs to its own terminator.
TEST(MarcRecordInTest, RecordTerminatorInsideTheDataEndsTheFieldThatHoldsIt) {
  const std::string directory = std::string("001000300000") + "245001000003" + "500001000013";
  const std::string note = "  " + kSf + "aNote.";            // 9
  const std::string title = "10" + kSf + "aTi" + kRt + "le"; // 9 with the terminator
  const std::string plainTitle = "10" + kSf + "aTitle";      // 9 plain
  Utf8MarcRecordClass record;
  record.MarcRecordIn(
      BuildRecordTextWithDirectory(kBookLeader, directory, "id" + kFt + title + kFt + note + kFt));
  ASSERT_NE(record.MarcRecordIn(), "");
  EXPECT_EQ(FieldsInRecordOrder(record),
            (std::vector<std::string>{"001 id", "245 10" + kSf + "aTi", "500 " + note}));

  record.MarcRecordIn(BuildRecordTextWithDirectory(kBookLeader, directory,
                                                   "id" + kFt + plainTitle + kFt + note + kFt));
  ASSERT_NE(record.MarcRecordIn(), "");
  EXPECT_EQ(FieldsInRecordOrder(record),
            (std::vector<std::string>{"001 id", "245 " + plainTitle, "500 " + note}));
}

// Slots taken again by the next record keep nothing of the keys they held: a field keyed without
// a link part has none, whatever the field in its slot had before.
TEST(MarcRecordInTest, FieldsInSlotsUsedBeforeHaveTheirOwnKeysAndNoLinkPart) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn(BuildRecordText(kBookLeader, {{"001", "id"},
                                                    {"245", "10" + kSf + "6880-01" + kSf + "aT"},
                                                    {"880", "10" + kSf + "6245-01" + kSf + "aT"}}));
  ASSERT_EQ(RecordTestAccess::SlotsInUse(record), 3);
  ASSERT_FALSE(RecordTestAccess::Slots(record)[1].LinkKey.empty());
  ASSERT_FALSE(RecordTestAccess::Slots(record)[2].LinkKey.empty());

  record.MarcRecordIn(BuildRecordText(
      kBookLeader, {{"001", "id"}, {"245", "10" + kSf + "aT"}, {"500", "  " + kSf + "aN"}}));
  ASSERT_EQ(RecordTestAccess::SlotsInUse(record), 3);
  const std::vector<std::string> keys = {"001001", "001245", "0025"};
  for (std::size_t slot = 0; slot < keys.size(); ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(RecordTestAccess::Slots(record)[slot].OrderKey, keys[slot]);
    EXPECT_TRUE(RecordTestAccess::Slots(record)[slot].LinkKey.empty());
  }
}

TEST(MarcRecordInTest, BaseAddressInsideTheLeaderGivesNoDirectory) {
  // Leader/23 is the field terminator and the base address 24 points just past it.
  std::string text = kBookLeader;
  text.replace(23, 1, kFt);
  text += std::string(30, 'x') + kFt + kRt;
  text.replace(0, 5, Digits(text.size(), 5));
  text.replace(12, 5, "00024");
  Utf8MarcRecordClass record;
  record.MarcRecordIn(text);
  EXPECT_EQ(record.MarcRecordIn(), text);
  EXPECT_EQ(record.Directory(), "");
  EXPECT_EQ(RecordTestAccess::SlotsInUse(record), 0);
  EXPECT_EQ(record.MarcRecordOut(), "");
}

// The directory is read from the text loaded, which a new record lets go; the directory stays that
// of the last load, and a UTF-8 record's text as given keeps the octets its fields had replaced.
TEST(MarcRecordInTest, DirectoryOfTheLastLoadOutlivesItsText) {
  const std::string ring = "\xCA\xBE";
  const std::string text =
      BuildRecordText(kUtf8BookLeader, {{"001", "id"}, {"245", "10" + kSf + "aQur" + ring + "an"}});
  Utf8MarcRecordClass record;
  record.MarcRecordIn(text);
  EXPECT_EQ(record.MarcRecordIn(), text);
  record.NewRecord("a", "m");
  EXPECT_EQ(record.MarcRecordIn(), "");
  EXPECT_EQ(record.Directory(), text.substr(24, 24));
}

// The store keeps the loaded text's subfields where they lie in it: what it holds must not change
// when the host reuses the text it gave up, when a subfield is changed, when the data is held
// apart for a mend, or when the next record takes the slots.
TEST(MarcRecordInTest, SubfieldTextsOutliveTheTextTheyWereLoadedFrom) {
  const std::string ring = "\xCA\xBE";
  const std::string first = BuildRecordText(
      kBookLeader, {{"001", "one"}, {"245", "10" + kSf + "aFirst title /" + kSf + "cBy one."}});
  const std::string second = BuildRecordText(
      kUtf8BookLeader, {{"001", "two"}, {"245", "00" + kSf + "aQur" + ring + "an" + kSf + "b2"}});
  Utf8MarcRecordClass record;
  Utf8MarcRecordClass copied;
  std::string room = first;
  record.MarcRecordInTaking(room);
  copied.MarcRecordIn(first);
  // The host fills the room it got back; the record keeps its own text.
  room.assign(first.size() * 2, '#');
  const std::vector<std::string> loaded = {"001 one",
                                           "245 10" + kSf + "aFirst title /" + kSf + "cBy one."};
  EXPECT_EQ(FieldsInRecordOrder(record), loaded);
  EXPECT_EQ(record.MarcRecordOut(), copied.MarcRecordOut());

  // A changed subfield holds its own text, and its neighbours keep theirs.
  ASSERT_TRUE(record.FldFindFirst("245"));
  ASSERT_TRUE(record.SfdFindFirst("a"));
  record.SfdText("Changed");
  EXPECT_EQ(record.FldText(), kSf + "aChanged" + kSf + "cBy one.");

  // The next record takes the slots again, its data held apart where the load mends it; it is
  // held in UTF-8, as read.
  record.CharacterSetOut("U");
  room = second;
  record.MarcRecordInTaking(room);
  room.assign(second.size(), '#');
  const std::string apostrophe = "\xCA\xBC";
  const std::vector<std::string> reloaded = {"001 two", "245 00" + kSf + "aQur" + apostrophe +
                                                            "an" + kSf + "b2"};
  EXPECT_EQ(FieldsInRecordOrder(record), reloaded);

  // A new record lets the loaded text go; the fields it is given are its own.
  record.NewRecord("a", "m");
  record.FldAdd("245", "10", kSf + "aNew", false);
  ASSERT_TRUE(record.FldFindFirst("245"));
  EXPECT_EQ(record.FldText(), kSf + "aNew");
}

TEST(MarcRecordInTest, ANewLoadLeavesNothingOfTheRecordBefore) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn(SmallBookRecord());
  record.MarcRecordIn(OneFieldRecord());
  EXPECT_EQ(FieldsInRecordOrder(record), (std::vector<std::string>{"001 " + kControlNumber}));
  EXPECT_EQ(RecordTestAccess::Field008Slot(record), -1);
}

// The subfields of the field at a slot in field order, as "code=text" joined by "|".
std::string SubfieldsAt(Utf8MarcRecordClass &record, int slot) {
  const FieldEntry &field = RecordTestAccess::Slots(record)[static_cast<std::size_t>(slot)];
  std::string subfields;
  int steps = 0;
  for (int s = field.FirstSubfield; s != -1 && steps++ <= field.LastSubfieldSlot;) {
    const SubfieldEntry &subfield = field.Subfields[static_cast<std::size_t>(s)];
    subfields += (subfields.empty() ? "" : "|") + Shown(subfield.Code.Str()) + "=" +
                 Shown(subfield.Text.Str());
    s = subfield.NextSubfield;
  }
  return subfields;
}

// A field's text is read once for its delimiters and any terminator inside it, eight octets at a
// time: the subfields come out of it whatever octets stand beside a delimiter and wherever it
// falls in those eight, at the text's end too; a terminator inside still cuts the field.
TEST(MarcRecordInTest, EveryDelimiterOfAFieldIsFoundWhereverItStands) {
  const struct {
    const char *name;
    std::string tag;
    std::string text;
    std::string storedAs; // tag and indicators
    std::string subfields;
  } cases[] = {
      {"a delimiter ends the text", "500", Marc("  $aEnds here$"), "500 [  ]", "a=Ends here"},
      {"empty subfields", "500", Marc("  $a$b$cX$d"), "500 [  ]", "a=|c=X"},
      {"octets that differ from a delimiter in their high bits, and the octet below the "
       "terminators",
       "500", Marc("  $a\x9F\xDF\xFF") + "\x1C" + Marc("x$b\x3F\x9E"), "500 [  ]",
       "a=\x9F\xDF\xFF\x1Cx|b=\x3F\x9E"},
      {"a delimiter as the last octet of the first eight", "500", Marc("  $a123$b1"), "500 [  ]",
       "a=123|b=1"},
      {"a delimiter as the first octet of the second eight", "500", Marc("  $a1234$b1"), "500 [  ]",
       "a=1234|b=1"},
      {"a delimiter among the last octets, read with octets read before", "500",
       Marc("  $a123456789012$b"), "500 [  ]", "a=123456789012"},
      {"text before the first delimiter, its $a, and a delimiter as a code", "500",
       Marc("  lost$aX$$bY"), "500 [  ]", "a=lost|a=X|$=bY"},
      {"a delimiter among the indicators", "500", Marc("1$aX$bY"), "500 [1 ]", "a=X|b=Y"},
      {"an empty last $a of a caption, which a caption may hold, left out", "853",
       Marc("00$81$av.$a"), "853 [00]", "8=1|a=v."},
      {"an empty $a, the field's only subfield", "853", Marc("00$a"), "853 [00]", "a="},
      {"a link naming the field's own tag", "245", Marc("10$6245-01$aTitle"), "880 [10]",
       "6=245-01|a=Title"},
      {"a field terminator inside", "500", Marc("  $aKept") + kFt + Marc("$bLost"), "500 [  ]",
       "a=Kept"},
      {"a record terminator inside", "500", Marc("  $aKept$b") + kRt + Marc("Lost"), "500 [  ]",
       "a=Kept"},
  };
  Utf8MarcRecordClass record;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    record.MarcRecordIn(BuildRecordText(kBookLeader, {{"001", "1"}, {c.tag, c.text}}));
    ASSERT_EQ(RecordTestAccess::SlotsInUse(record), 2);
    const FieldEntry &field = RecordTestAccess::Slots(record)[1];
    EXPECT_EQ(field.Tag + " [" + field.Indicators + "]", c.storedAs);
    EXPECT_EQ(SubfieldsAt(record, 1), Shown(c.subfields));
  }
}

// ---- What the load notes (LoadNotes, through the public class) ----

// The notes of the last load as "kind tag: message" lines.
std::vector<std::string> NotesOf(Utf8Vellumcrafter &o) {
  std::vector<std::string> lines;
  for (const LoadNote &note : o.LoadNotes())
    lines.push_back(std::to_string(static_cast<int>(note.kind)) + " " + note.tag + ": " +
                    note.message);
  return lines;
}

std::string NoteLine(LoadNote::Kind kind, const std::string &tag, const std::string &message) {
  return std::to_string(static_cast<int>(kind)) + " " + tag + ": " + message;
}

// Every entry the load makes no field of is named with its reason, and every field it keeps
// without text; a record it stores whole has no notes, and each load starts them afresh.
TEST(LoadNotesTest, EveryEntryLeftOutAndEveryFieldKeptEmptyIsNamed) {
  using Kind = LoadNote::Kind;
  const std::string data =
      "id" + kFt + "10" + kSf + "aTitle" + kFt + "10" + kFt + kSf + "a" + kFt; // 3 + 10 + 3 + 3
  const struct {
    const char *name;
    std::string entry; // after the 001 and 245 entries
    std::vector<std::string> notes;
    std::string fields; // RecordOrder after the load
  } cases[] = {
      {"nothing left out", "", {}, "001 245"},
      {"a length of no octet",
       "500000100003",
       {NoteLine(Kind::kEntryLeftOut, "500",
                 "field 500 left out: its directory entry gives the length 0001")},
       "001 245"},
      {"a start past the data",
       "500000500099",
       {NoteLine(Kind::kEntryLeftOut, "500",
                 "field 500 left out: its directory entry starts at 00099, past the data")},
       "001 245"},
      {"an entry on another field's terminator",
       "500000500012",
       {NoteLine(Kind::kEntryLeftOut, "500",
                 "field 500 left out: its directory entry points into the end of another field")},
       "001 245"},
      {"a tag of other than digits",
       "5X0001000003",
       {NoteLine(Kind::kEntryLeftOut, "5X0", "field 5X0 left out: its tag is not three digits")},
       "001 245"},
      {"a partial entry",
       "50",
       {NoteLine(Kind::kEntryLeftOut, "50", "field 50 left out: its directory entry is cut short")},
       "001 245"},
      {"a data field of indicators alone",
       "500000300013",
       {NoteLine(Kind::kKeptEmpty, "500",
                 "field 500 left out: it holds nothing but its indicators")},
       "001 245 500"},
      {"a control field of a delimiter and code alone",
       "003000300016",
       {NoteLine(Kind::kKeptEmpty, "003",
                 "field 003 left out: it holds nothing but a subfield delimiter and code")},
       "001 003 245"},
  };
  Utf8Vellumcrafter o;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    o.MarcRecordIn(
        BuildRecordTextWithDirectory(kBookLeader, "001000300000245001000003" + c.entry, data));
    ASSERT_EQ(o.IsMarcErrorText(), "");
    EXPECT_EQ(NotesOf(o), c.notes);
    std::string tags;
    for (bool more = o.FldMoveFirst(); more; more = o.FldMoveNext())
      tags += (tags.empty() ? "" : " ") + o.FldTag();
    EXPECT_EQ(tags, c.fields);
    // The record text written holds the 001 and the 245 alone: a field kept empty is one it
    // cannot carry.
    EXPECT_EQ(o.MarcRecordOut().substr(12, 5), "00049");
  }
  // A rejected text leaves no notes.
  o.MarcRecordIn(BuildRecordTextWithDirectory(kBookLeader, "500000100003", data));
  ASSERT_FALSE(o.LoadNotes().empty());
  o.MarcRecordIn("00012");
  EXPECT_TRUE(o.LoadNotes().empty());
}

// A second 008 is written into the first, as far as it reaches: the notes say whose text is
// lost and whose is kept, as the record then holds it; one too long to be written is left out.
TEST(LoadNotesTest, ASecondFixedFieldNamesWhoseTextIsLostAndWhoseIsKept) {
  using Kind = LoadNote::Kind;
  const std::string first = Book008();
  const std::string second = "990101" + first.substr(6);
  const struct {
    const char *name;
    std::string second008;
    std::string held; // the 008 the record holds
    std::string note;
  } cases[] = {
      {"whole", second, second,
       NoteLine(Kind::kTextReplaced, "008",
                "field 008 written over: the text of the first 008 is lost, that of a second "
                "008 is kept in its place")},
      {"its first characters", "990101", "990101" + first.substr(6),
       NoteLine(Kind::kTextReplaced, "008",
                "field 008 written over: the first 6 characters of the first 008 are lost, the "
                "6 of a second 008 are kept in their place")},
      {"too long", second + "x", first,
       NoteLine(Kind::kEntryLeftOut, "008",
                "field 008 left out: a second 008, longer than 40 characters: the first 008 "
                "keeps its text")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8Vellumcrafter o;
    o.MarcRecordIn(BuildRecordText(kBookLeader, {{"008", first}, {"008", c.second008}}));
    ASSERT_TRUE(o.FldFindFirst("008"));
    EXPECT_EQ(o.FldText(), c.held);
    EXPECT_FALSE(o.FldFindNext("008"));
    EXPECT_EQ(NotesOf(o), std::vector<std::string>{c.note});
  }
}

// A subfield code from 80 up is stored as it came, and each field that holds one is named with
// its octets; a record without one, or a control field's first octets, names nothing.
TEST(LoadNotesTest, ASubfieldCodeThatIsNotAsciiIsNamedAndKept) {
  using Kind = LoadNote::Kind;
  const struct {
    const char *name;
    std::string leader;
    std::vector<RawField> fields;
    std::vector<std::string> notes;
  } cases[] = {
      {"an 880 of a UTF-8 record",
       kUtf8BookLeader,
       {{"001", "1"}, {"880", "10" + kSf + "6245-02/$1" + kSf + "\xA7[?]x"}},
       {NoteLine(Kind::kCodeNotAscii, "880",
                 "field 880 holds a subfield code that is not ASCII, the octet A7, kept as it "
                 "came")}},
      {"two in one field and one in another of a MARC-8 record",
       kBookLeader,
       {{"001", "1"},
        {"245", "10" + kSf + "\xB9x" + kSf + "ay" + kSf + "\xFFz"},
        {"500", "  " + kSf + "\xA4w"}},
       {NoteLine(Kind::kCodeNotAscii, "245",
                 "field 245 holds subfield codes that are not ASCII, the octets B9, FF, kept as "
                 "they came"),
        NoteLine(Kind::kCodeNotAscii, "500",
                 "field 500 holds a subfield code that is not ASCII, the octet A4, kept as it "
                 "came")}},
      {"a control field's octets are no code",
       kBookLeader,
       {{"001", "1" + kSf + "\xA7" + "x"}, {"245", "10" + kSf + "ax"}},
       {}},
  };
  Utf8Vellumcrafter o;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    o.MarcRecordIn(BuildRecordText(c.leader, c.fields));
    ASSERT_EQ(o.IsMarcErrorText(), "");
    EXPECT_EQ(NotesOf(o), c.notes);
    // Each subfield is stored and written with its code as it came, in whatever order the
    // subfield order puts it.
    const std::string out = o.MarcRecordOut();
    for (const RawField &field : c.fields) {
      for (std::size_t at = field.body.find(kSf); at != std::string::npos;) {
        const std::size_t next = field.body.find(kSf, at + 1);
        const std::string subfield = field.body.substr(at, next - at);
        EXPECT_NE(out.find(subfield), std::string::npos) << Shown(subfield);
        at = next;
      }
    }
  }
  // A load after one that named a code names nothing of it.
  o.MarcRecordIn(SmallBookRecord());
  EXPECT_TRUE(o.LoadNotes().empty());
}

// A blank that carries a mark is text, never a blank the load trims: in UTF-8 the blank before a
// mark at a subfield's start, in MARC-8 the blank after a mark at its end, and the blank before the
// reference of a mark MARC-8 has no octet for at its start. The blanks beyond it are trimmed as
// ever.
TEST(MarcRecordInTest, ABlankThatCarriesAMarkStaysAtASubfieldsEdge) {
  const std::string tilde = Utf8Of(0x303);
  const std::string dotBelow = Utf8Of(0x323);
  const struct {
    const char *name;
    std::string leader;
    std::string field;  // the 245's text after its indicators
    std::string stored; // as the record holds it
  } cases[] = {
      {"UTF-8, at the start", kUtf8BookLeader, kSf + "a  " + tilde + "abc " + kSf + "b " + tilde,
       kSf + "a " + tilde + "abc" + kSf + "b " + tilde},
      {"UTF-8, a mark MARC-8 has no octet for", kUtf8BookLeader, kSf + "a " + Utf8Of(0x1DC4) + "x",
       kSf + "a " + Utf8Of(0x1DC4) + "x"},
      {"UTF-8, after the first subfield", kUtf8BookLeader,
       kSf + "ax" + kSf + "c " + dotBelow + tilde + " y",
       kSf + "ax" + kSf + "c " + dotBelow + tilde + " y"},
      {"UTF-8, a letter after the blank is no mark", kUtf8BookLeader,
       kSf + "a " + Utf8Of(0x14B) + "a " + kSf + "b " + Utf8Of(0x2BB) + "x",
       kSf + "a" + Utf8Of(0x14B) + "a" + kSf + "b" + Utf8Of(0x2BB) + "x"},
      {"MARC-8, at the end", kBookLeader, kSf + "aabc\xE4  " + kSf + "c \xE4 x",
       kSf + "aabc\xE4 " + kSf + "c\xE4 x"},
      {"MARC-8, a blank before a mark is a leading blank", kBookLeader, kSf + "a \xE4 x",
       kSf + "a\xE4 x"},
      {"MARC-8, a blank before a mark's reference at the start", kBookLeader,
       kSf + "a  &#x030f;x " + kSf + "b &#X0311;&#x0304;y",
       kSf + "a &#x030f;x" + kSf + "b &#X0311;&#x0304;y"},
      {"MARC-8, a blank before another reference is a leading blank", kBookLeader,
       kSf + "a &#x0041;x" + kSf + "b &#x030f", kSf + "a&#x0041;x" + kSf + "b&#x030f"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    // The record is held in the set it is read in.
    record.CharacterSetOut(c.leader == kUtf8BookLeader ? "U" : "M");
    record.MarcRecordIn(BuildRecordText(
        c.leader, {{"001", "1"}, {"245", "10" + c.field}, {"500", "  " + c.field}}));
    for (const char *tag : {"245", "500"}) {
      ASSERT_TRUE(record.FldFindFirst(tag));
      EXPECT_EQ(Shown(record.FldText()), Shown(c.stored)) << tag;
    }
  }
}

// A code of a UTF-8 record is the character its octet begins, stored whole; the note of each
// code from 80 up says what the load wrote it as in the set it holds the record in.
TEST(LoadNotesTest, ASubfieldCodeIsNamedWithWhatItWasWrittenAs) {
  using Kind = LoadNote::Kind;
  const struct {
    const char *name;
    std::string leader;
    std::string held;
    std::string field;
    std::string stored;
    std::string note;
  } cases[] = {
      {"a UTF-8 character, kept", kUtf8BookLeader, "U", kSf + "\xC3\xA9x" + kSf + "ay",
       kSf + "ay" + kSf + "\xC3\xA9x",
       "field 245 holds a subfield code that is not ASCII, the character U+00E9, kept as it "
       "came"},
      {"MARC-8 codes into UTF-8", kBookLeader, "U", kSf + "ay" + kSf + "\xC3x" + kSf + "\xB2z",
       kSf + "ay" + kSf + "\xC2\xA9x" + kSf + "\xC3\xB8z",
       "field 245 holds subfield codes that are not ASCII: the octet C3, written as U+00A9; the "
       "octet B2, written as U+00F8"},
      {"a UTF-8 character into MARC-8", kUtf8BookLeader, "M", kSf + "ay" + kSf + "\xC2\xA9x",
       kSf + "ay" + kSf + "\xC3x",
       "field 245 holds a subfield code that is not ASCII, the character U+00A9, written as the "
       "octet C3"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8Vellumcrafter o;
    o.CharacterSetIn("M");
    o.CharacterSetOut(c.held);
    o.MarcRecordIn(BuildRecordText(c.leader, {{"001", "1"}, {"245", "10" + c.field}}));
    ASSERT_TRUE(o.FldFindFirst("245"));
    EXPECT_EQ(Shown(o.FldText()), Shown(c.stored));
    EXPECT_EQ(NotesOf(o), std::vector<std::string>{NoteLine(Kind::kCodeNotAscii, "245", c.note)});
  }
}

// A subfield delimiter is never an indicator: the indicators before it are kept, filled out with
// blanks, and the subfields begin at it; the repair is named. In a UTF-8 record an indicator of
// several octets before the delimiter is one character.
TEST(LoadNotesTest, ASubfieldDelimiterIsNeverTakenForAnIndicator) {
  const std::string mended =
      NoteLine(LoadNote::Kind::kIndicatorsMended, "650",
               "field 650 mended: a subfield delimiter stood among its indicators; its subfields "
               "begin there, and the indicators before it are filled out with blanks");
  const struct {
    const char *name;
    std::string leader;
    std::string body;
    std::string indicators;
    std::string text;
    bool named;
  } cases[] = {
      {"the second", kBookLeader, "1" + kSf + "aSubject", "1 ", kSf + "aSubject", true},
      {"the first", kBookLeader, kSf + "aSubject", "  ", kSf + "aSubject", true},
      {"after one of several octets", kUtf8BookLeader, "\xC3\xA1" + kSf + "aSubject", "  ",
       kSf + "aSubject", true},
      {"after two indicators", kBookLeader, "10" + kSf + "aSubject", "10", kSf + "aSubject", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8Vellumcrafter o;
    o.MarcRecordIn(BuildRecordText(c.leader, {{"001", "id"}, {"650", c.body}}));
    ASSERT_TRUE(o.FldFindFirst("650"));
    EXPECT_EQ(o.FldInd(), c.indicators);
    EXPECT_EQ(o.FldText(), c.text);
    EXPECT_EQ(NotesOf(o), c.named ? std::vector<std::string>{mended} : std::vector<std::string>{});
  }
}

// A record terminator inside a field ends the field; what follows it in the field is named as
// left out, and a field with no text before it is left out whole. The fields after it are read.
TEST(LoadNotesTest, WhatARecordTerminatorInsideAFieldCutsOffIsNamed) {
  using Kind = LoadNote::Kind;
  const std::string directory = std::string("001000300000") + "245001000003" + "500001000013";
  const std::string note = "  " + kSf + "aNote.";
  const struct {
    const char *name;
    std::string title; // 9 octets
    std::string held;  // the 245 as held, "" for none
    std::string named;
  } cases[] = {
      {"inside the text", "10" + kSf + "aTi" + kRt + "le", "10" + kSf + "aTi",
       NoteLine(Kind::kTextCut, "245",
                "field 245 cut short: a record terminator stands inside it; the 3 octets from "
                "there to the field's end are left out")},
      {"among the indicators", "1" + kRt + kSf + "aTitle", "",
       NoteLine(Kind::kEntryLeftOut, "245",
                "field 245 left out: a record terminator stands in it before any text of its "
                "own")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8Vellumcrafter o;
    o.MarcRecordIn(BuildRecordTextWithDirectory(kBookLeader, directory,
                                                "id" + kFt + c.title + kFt + note + kFt));
    ASSERT_EQ(o.IsMarcErrorText(), "");
    EXPECT_EQ(o.FldFindFirst("245") ? o.FldInd() + o.FldText() : "", c.held);
    ASSERT_TRUE(o.FldFindFirst("500"));
    EXPECT_EQ(o.FldInd() + o.FldText(), note);
    EXPECT_EQ(NotesOf(o), std::vector<std::string>{c.named});
  }
}

// A field is read to its own terminator whatever length its entry gives: a length short of it
// reads on to it, but not into the text of the field that starts next; one that runs past it ends
// there. A terminator inside a field's text, where its length ends on another and no field starts
// between, ends the text kept. Each repair is named with what of the field is kept.
TEST(LoadNotesTest, AFieldIsReadToItsOwnTerminatorAndEveryRepairNamed) {
  using Kind = LoadNote::Kind;
  const std::string title = "10" + kSf + "aTitle proper"; // 16 octets, at 3
  const std::string note = "  " + kSf + "aA note.";       // 11 octets, at 20
  const std::string sound = "id" + kFt + title + kFt + note + kFt;
  std::string strayTerminator = sound;
  strayTerminator[3 + title.find(' ')] = kFt[0];
  std::string unterminated = sound; // the 245's terminator is a letter
  unterminated[3 + title.size()] = '.';
  const std::string mendedTitle = "field 245 mended: its directory entry gives the length ";
  // The terminators delimit as many fields as the directory has entries: each is read between
  // them, and the record named once.
  const std::vector<std::string> betweenTerminators = {NoteLine(
      Kind::kRecordTextMended, "",
      "record text mended: its directory's starts and lengths disagree with its field "
      "terminators, which delimit as many fields as it has entries: each field is read between "
      "its terminators")};
  // A field of no entry after the others: the terminators delimit one field more.
  const std::string oneMore = sound + "zz" + kFt;
  const struct {
    const char *name;
    std::string data;
    std::string entries; // of the 245 and the 500, after the 001's
    std::string title;   // the 245 as held
    bool noteKept;       // the 500 is held whole
    std::vector<std::string> notes;
  } cases[] = {
      {"lengths that end on their terminators", sound, "245001700003500001200020", title, true, {}},
      {"a length one short", sound, "245001600003500001200020", title, true, betweenTerminators},
      {"a length one short, a field of no entry after the last",
       oneMore,
       "245001600003500001200020",
       title,
       true,
       {NoteLine(Kind::kLengthMended, "245",
                 mendedTitle + "0016, which ends 1 octet short of the field's terminator; the "
                               "field is kept up to its terminator")}},
      {"a length two long", sound, "245001900003500001200020", title, true, betweenTerminators},
      {"a length two long, a field of no entry after the last",
       oneMore,
       "245001900003500001200020",
       title,
       true,
       {NoteLine(Kind::kLengthMended, "245",
                 mendedTitle + "0019, which runs 2 octets past the field's terminator; the field "
                               "is kept up to its terminator")}},
      {"a length that ends on the next field's terminator", sound, "245002900003500001200020",
       title, true, betweenTerminators},
      {"a length that ends on the next field's terminator, a field of no entry after the last",
       oneMore,
       "245002900003500001200020",
       title,
       true,
       {NoteLine(Kind::kLengthMended, "245",
                 mendedTitle + "0029, which runs 12 octets past the field's terminator; the "
                               "field is kept up to its terminator")}},
      // Lengths and starts counted one short: the next entry starts on this field's terminator.
      {"a length one short, the next entry on its terminator: each read between its terminators",
       sound, "245001600003500001200019", title, true, betweenTerminators},
      {"a length one short, the next entry on its terminator, a field of no entry after the last",
       oneMore,
       "245001600003500001200019",
       title,
       false,
       {NoteLine(Kind::kLengthMended, "245",
                 mendedTitle + "0016, which ends 1 octet short of the field's terminator; the "
                               "field is kept up to its terminator"),
        NoteLine(Kind::kEntryLeftOut, "500",
                 "field 500 left out: its directory entry points into the end of another field")}},
      // Every length 0000, every start a field's first octet: the lengths are what the
      // terminators contradict.
      {"every length 0000", sound, "245000000003500000000020", title, true, betweenTerminators},
      // The 245's start inside the 500, whose entry, as the 001's, holds its field: the 245 is
      // read as its entry gives it, never with the 500's text nor the 500 with its own.
      {"a start inside a later field that its own entry holds",
       sound,
       "245001700025500001200020",
       "  " + kSf + "aote.",
       true,
       {NoteLine(Kind::kLengthMended, "245",
                 mendedTitle + "0017, which runs 10 octets past the field's terminator; the "
                               "field is kept up to its terminator")}},
      {"a field terminator inside the text",
       strayTerminator,
       "245001700003500001200020",
       "10" + kSf + "aTitle",
       true,
       {NoteLine(Kind::kTextCut, "245",
                 "field 245 cut short: a field terminator stands inside it; the 9 octets before "
                 "it are kept, the 7 octets from there to the field's end are left out")}},
      {"no terminator before the next field",
       unterminated,
       "245001700003500001200020",
       title,
       true,
       {NoteLine(Kind::kUnterminated, "245",
                 "field 245 kept as its directory entry gives it: the length 0017 ends on no "
                 "field terminator, and none stands before the next field begins")}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8Vellumcrafter o;
    o.MarcRecordIn(BuildRecordTextWithDirectory(kBookLeader, "001000300000" + c.entries, c.data));
    ASSERT_EQ(o.IsMarcErrorText(), "");
    EXPECT_EQ(NotesOf(o), c.notes);
    ASSERT_TRUE(o.FldFindFirst("245"));
    EXPECT_EQ(o.FldInd() + o.FldText(), c.title);
    EXPECT_EQ(o.FldFindFirst("500") ? o.FldInd() + o.FldText() : "", c.noteKept ? note : "");
  }
}

// A record terminator inside a field is one fault among the others of the record: the record is
// kept when its directory and fields are otherwise whole, and each fault is named once. A text
// whose last field's length alone runs past its end is not cut short.
TEST(LoadNotesTest, ARecordTerminatorInsideAFieldIsJudgedWithTheOtherFaults) {
  using Kind = LoadNote::Kind;
  const std::string title = "10" + kSf + "aTitle" + kRt + "proper"; // 16 octets
  const std::string note = "  " + kSf + "aA note.";
  const auto record = [&](std::size_t titleLength, std::size_t noteLength) {
    return BuildRecordTextWithDirectory(kBookLeader,
                                        "001000300000245" + Digits(titleLength, 4) + "00003500" +
                                            Digits(noteLength, 4) + "00020",
                                        "id" + kFt + title + kFt + note + kFt);
  };
  const std::string whole = record(17, 12);
  const std::string length = whole.substr(0, 5);
  const auto stating = [](std::string text, std::size_t digits) {
    return text.replace(0, 5, Digits(digits, 5));
  };
  const auto mended = [](const std::string &what) {
    return NoteLine(Kind::kRecordTextMended, "", "record text mended: " + what);
  };
  const std::string cut =
      NoteLine(Kind::kTextCut, "245",
               "field 245 cut short: a record terminator stands inside it; the 7 octets from "
               "there to the field's end are left out");
  std::string lastRunsPast = record(17, 15);
  lastRunsPast.replace(lastRunsPast.size() - 1, 1, "\r\n");
  const struct {
    const char *name;
    std::string text;
    std::vector<std::string> notes;
  } cases[] = {
      {"alone", whole, {cut}},
      {"a length five short",
       stating(whole, whole.size() - 5),
       {mended("the length its leader states, " + Digits(whole.size() - 5, 5) + ", made " + length),
        cut}},
      {"a length five long",
       stating(whole, whole.size() + 5),
       {mended("the length its leader states, " + Digits(whole.size() + 5, 5) + ", made " + length),
        cut}},
      {"no record terminator",
       whole.substr(0, whole.size() - 1),
       {mended("the record terminator it lacked added"), cut}},
      {"its entry's length one short",
       record(16, 12),
       {NoteLine(Kind::kLengthMended, "245",
                 "field 245 mended: its directory entry gives the length 0016, which ends 1 "
                 "octet short of the field's terminator; the field is kept up to its terminator"),
        cut}},
      {"line ends for the record terminator, the last length three long",
       lastRunsPast,
       {mended("the 2 octets after its last field left out, the record terminator it lacked "
               "added"),
        cut,
        NoteLine(Kind::kLengthMended, "500",
                 "field 500 mended: its directory entry gives the length 0015, which runs 3 "
                 "octets past the field's terminator; the field is kept up to its terminator")}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8Vellumcrafter o;
    o.MarcRecordIn(c.text);
    ASSERT_EQ(o.IsMarcErrorText(), "");
    EXPECT_EQ(NotesOf(o), c.notes);
    ASSERT_TRUE(o.FldFindFirst("245"));
    EXPECT_EQ(o.FldInd() + o.FldText(), "10" + kSf + "aTitle");
    ASSERT_TRUE(o.FldFindFirst("500"));
    EXPECT_EQ(o.FldInd() + o.FldText(), note);
  }
}

// A record text whose directory and fields are whole is kept whatever length it states and
// whether or not it ends with its record terminator: the text held is the sound one, and the
// repair is named. IsMarc still judges the text as given.
TEST(LoadNotesTest, AWholeRecordIsKeptWithItsLengthAndTerminatorMended) {
  const std::string sound = SmallBookRecord();
  const std::string length = sound.substr(0, 5);
  const auto stating = [](std::string text, const std::string &digits) {
    return text.replace(0, 5, digits);
  };
  const std::string unterminated = sound.substr(0, sound.size() - 1);
  // A base address just past the first field's terminator: the fields end on their terminators
  // read from the directory's end, none read from it.
  const std::string base = sound.substr(12, 5);
  const std::string pastFirstField = WithBasePastFirstField(sound).substr(12, 5);
  const struct {
    const char *name;
    std::string text;
    bool soundAsGiven; // IsMarc's verdict on the text as given
    std::string mended;
  } cases[] = {
      {"a base address just past its first field's terminator", WithBasePastFirstField(sound),
       false,
       "the base address of data its leader states, " + pastFirstField + ", made " + base +
           ": its fields end on their terminators read from its directory's end"},
      {"that base address, no record terminator", WithBasePastFirstField(unterminated), false,
       "the base address of data its leader states, " + pastFirstField + ", made " + base +
           ": its fields end on their terminators read from its directory's end, the record "
           "terminator it lacked added"},
      {"no record terminator", unterminated, false, "the record terminator it lacked added"},
      {"no record terminator, the length without it",
       stating(unterminated, Digits(unterminated.size(), 5)), false,
       "the length its leader states, " + Digits(unterminated.size(), 5) + ", made " + length +
           ", the record terminator it lacked added"},
      {"a length too long", stating(sound, "99999"), false,
       "the length its leader states, 99999, made " + length},
      {"a length too short", stating(sound, Digits(sound.size() - 10, 5)), true,
       "the length its leader states, " + Digits(sound.size() - 10, 5) + ", made " + length},
      {"no record terminator, octets after the last field", stating(unterminated, "99999") + "\r\n",
       false,
       "the length its leader states, 99999, made " + length +
           ", the 2 octets after its last field left out, the record terminator it lacked added"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8Vellumcrafter o;
    EXPECT_EQ(o.IsMarc(c.text), c.soundAsGiven);
    o.MarcRecordIn(c.text);
    EXPECT_EQ(o.IsMarcErrorText(), "");
    EXPECT_EQ(o.MarcRecordIn(), sound);
    EXPECT_EQ(o.MarcRecordOut(), sound);
    EXPECT_EQ(NotesOf(o), std::vector<std::string>{NoteLine(LoadNote::Kind::kRecordTextMended, "",
                                                            "record text mended: " + c.mended)});
  }
}

// A record text that ends before the data its directory describes is cut short: it is rejected
// as such, whether it ends inside a field, where a field's text ends (before its terminator or
// after it), where a field would begin or inside the directory. A
// text that only lacks its last field's terminator, or whose base address is wrong, is not cut
// short, and is rejected as the structural test rejects it: a base address just past a field's
// terminator too, when no field ends on its terminator read from it or from the directory's end.
TEST(LoadNotesTest, ARecordCutShortIsRejectedAsSuch) {
  const std::string sound = SmallBookRecord();
  std::string lastFieldUnended = sound;
  lastFieldUnended.erase(sound.size() - 2, 1);
  lastFieldUnended.replace(0, 5, Digits(lastFieldUnended.size(), 5));
  // A base address past the text, an entry's length with a letter: no structure proves it.
  std::string baseTooFar = sound;
  baseTooFar.replace(12, 5, "99999");
  baseTooFar[24 + 4] = 'o';
  const std::size_t base = std::stoul(sound.substr(12, 5));
  const std::size_t lastField = sound.rfind(kFt, sound.size() - 3) + 1; // the 245's first octet
  const std::size_t firstFieldEnd = sound.find(kFt, base);              // the 001's terminator
  const std::string beforeData = "Record cut short: its text ends before the data its directory "
                                 "describes";
  const struct {
    const char *name;
    std::string text;
    std::string reason;
  } cases[] = {
      {"inside the last field", sound.substr(0, sound.size() - 10), beforeData},
      {"inside the last field, a terminator after it", sound.substr(0, sound.size() - 10) + kRt,
       beforeData},
      {"where the last field begins", sound.substr(0, lastField), beforeData},
      {"where a field's text ends, before its terminator", sound.substr(0, firstFieldEnd),
       beforeData},
      {"where a field's text ends, a terminator after it", sound.substr(0, firstFieldEnd) + kRt,
       beforeData},
      {"just after a field's terminator", sound.substr(0, firstFieldEnd + 1), beforeData},
      {"inside the directory", sound.substr(0, base - 5),
       "Record cut short: its text ends inside its directory"},
      {"no terminator of the last field", lastFieldUnended,
       "Last field does not end with end-of-field character"},
      {"a base address past the text, an entry unwhole", baseTooFar,
       "Base address of data longer than record length"},
      {"a base address just past its first field's terminator, every field's length one more",
       WithBasePastFirstField(WithEveryLengthOneMore(sound)),
       "Base address of data does not follow the directory: no field ends on its terminator read "
       "from it or from the directory's end"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8Vellumcrafter o;
    o.MarcRecordIn(sound);
    o.MarcRecordIn(c.text);
    EXPECT_EQ(o.MarcRecordIn(), "");
    EXPECT_EQ(o.IsMarcErrorText(), c.reason);
    EXPECT_TRUE(o.LoadNotes().empty());
    EXPECT_FALSE(o.FldMoveFirst());
  }
}

} // namespace
} // namespace vellum
