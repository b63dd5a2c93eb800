#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "support/record_setup.h"
#include "support/store_helpers.h"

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
  broken.back() = 'x';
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
      {"24500 900003", {"001 id", "245 10" + kSf + "aTitl"}},  // "00 9": 8 octets of text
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

TEST(MarcRecordInTest, ANewLoadLeavesNothingOfTheRecordBefore) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn(SmallBookRecord());
  record.MarcRecordIn(OneFieldRecord());
  EXPECT_EQ(FieldsInRecordOrder(record), (std::vector<std::string>{"001 " + kControlNumber}));
  EXPECT_EQ(RecordTestAccess::Field008Slot(record), -1);
}

} // namespace
} // namespace vellum
