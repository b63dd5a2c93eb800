/*
 * Checks two groups of functions on small MARC records built in memory: tests that report faulty
 * subfields, and getters that read series practice from authority records. The empty-subfield test
 * works on the loaded fields and follows later deletions, while the leading-subfield and
 * blank-code tests read the record text kept from the load. A series getter returns the practice
 * as text and writes the slot of the deciding field to its reference argument. For the local
 * getters the institution codes set through Nuc decide which field counts, so they must be set
 * before the getter is called. Most tests start by loading a record and then compare messages, or
 * value and slot.
 */
#include "cataloging/series_policies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "support/record_state.h"

namespace vellum {
namespace {

using test_support::BuildRecordText;
using test_support::BuildRecordTextWithDirectory;
using test_support::Marc;
using test_support::RawField;

// Position 6 of the leader, counted from 0, gives the kind of record: z for authority here, y for
// holdings in the next one. The kind decides which tag list and which leading-subfield rules
// apply.
const std::string kAuthorityLeader = "00000nz  a2200000n  4500";
const std::string kHoldingsLeader = "00000ny   2200000   4500";

// ASSERT_NE ends this helper alone, not the test that called it, so after a failed load the
// calling test runs on and its later failures follow from the first one.
void Load(Utf8MarcRecordClass &record, const std::string &leader,
          const std::vector<RawField> &fields) {
  record.MarcRecordIn(BuildRecordText(leader, fields));
  ASSERT_NE(record.MarcRecordIn(), "");
}

// ---- Record tests ----

TEST(RecordSubfieldChecksTest, EmptySubfieldsByTagList) {
  struct Case {
    const char *name;
    std::string leader;
    const char *bib;
    const char *auth;
    std::vector<RawField> fields;
    std::string messages;
  };
  // A list shorter than one tag, such as "65", counts as no list, so 245 is still reported. A
  // field without subfields, "10", gives a message with nothing after the $. The holdings case
  // sets no holdings list, which stays "*", so 852 is examined although the other two lists name
  // 245 and 100.
  const Case cases[] = {
      {"one",
       test_support::kBookLeader,
       "*",
       "*",
       {{"001", "b1"}, {"245", Marc("10$aTitle$c.")}},
       "245 $c normalizes to nothing"},
      {"two lines",
       test_support::kBookLeader,
       "*",
       "*",
       {{"001", "b1"}, {"100", Marc("1 $a--")}, {"245", Marc("10$aTitle$c.")}},
       "100 $a normalizes to nothing\r\n245 $c normalizes to nothing"},
      {"not listed",
       test_support::kBookLeader,
       "650 651",
       "*",
       {{"001", "b1"}, {"245", Marc("10$aTitle$c.")}},
       ""},
      {"listed",
       test_support::kBookLeader,
       "245,650",
       "*",
       {{"001", "b1"}, {"245", Marc("10$aTitle$c.")}},
       "245 $c normalizes to nothing"},
      {"short list examines all",
       test_support::kBookLeader,
       "65",
       "*",
       {{"001", "b1"}, {"245", Marc("10$aTitle$c.")}},
       "245 $c normalizes to nothing"},
      {"no subfields",
       test_support::kBookLeader,
       "*",
       "*",
       {{"001", "b1"}, {"245", "10"}},
       "245 $ normalizes to nothing"},
      {"authority list",
       kAuthorityLeader,
       "*",
       "100",
       {{"001", "a1"}, {"100", Marc("1 $a.")}, {"400", Marc("1 $a.")}},
       "100 $a normalizes to nothing"},
      {"holdings list is all",
       kHoldingsLeader,
       "245",
       "100",
       {{"001", "h1"}, {"852", Marc("0 $h.")}},
       "852 $h normalizes to nothing"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    record.FieldsToTestForEmptySubfieldsBib(c.bib);
    record.FieldsToTestForEmptySubfieldsAuth(c.auth);
    Load(record, c.leader, c.fields);
    // Field and subfield are moved away from the start so that the checks at the end of the loop
    // can tell a restored position from one that was merely reset.
    record.FldMoveLast(true);
    record.SfdMoveLast();
    const Integer field = record.FldPointer();
    const Integer subfield = record.SfdPointer();
    // The text put in beforehand shows that the call replaces its argument, even in the case that
    // has nothing to report.
    std::string messages = "left over";
    EXPECT_EQ(record.TestRecordForEmptySubfields(messages), !c.messages.empty());
    EXPECT_EQ(messages, c.messages);
    EXPECT_EQ(record.FldPointer(), field);
    EXPECT_EQ(record.SfdPointer(), subfield);
  }
}

// The deleted 245 would give a message of its own if it were still examined, so the single line
// for 500 shows that it is passed over.
TEST(RecordSubfieldChecksTest, EmptySubfieldsPassOverDeletedFields) {
  Utf8MarcRecordClass record;
  Load(record, test_support::kBookLeader,
       {{"001", "b1"}, {"245", Marc("10$aTitle$c.")}, {"500", Marc("  $a.")}});
  ASSERT_TRUE(record.FldFindFirst("245"));
  record.FldDelete();
  std::string messages;
  EXPECT_TRUE(record.TestRecordForEmptySubfields(messages));
  EXPECT_EQ(messages, "500 $a normalizes to nothing");
}

// A list of "*" is stored as the empty string and given back as "*". A new record therefore reads
// "*" for all three lists, and setting "*" after "245" clears the stored tags.
TEST(RecordSubfieldChecksTest, TagListPropertiesHoldStarAsEmpty) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.FieldsToTestForEmptySubfieldsBib(), "*");
  EXPECT_EQ(record.FieldsToTestForEmptySubfieldsHold(), "*");
  EXPECT_EQ(record.FieldsToTestForEmptySubfieldsAuth(), "*");
  record.FieldsToTestForEmptySubfieldsBib("245");
  record.FieldsToTestForEmptySubfieldsHold("852 866");
  EXPECT_EQ(record.FieldsToTestForEmptySubfieldsBib(), "245");
  EXPECT_EQ(record.FieldsToTestForEmptySubfieldsHold(), "852 866");
  record.FieldsToTestForEmptySubfieldsBib("*");
  EXPECT_EQ(record.FieldsToTestForEmptySubfieldsBib(), "*");
  EXPECT_EQ(RecordTestAccess::StoredEmptySubfieldFieldsBib(record), "");
}

TEST(RecordSubfieldChecksTest, LeadingSubfieldByFormat) {
  struct Case {
    const char *name;
    std::string leader;
    std::vector<RawField> fields;
    std::string messages;
  };
  // A leading $6 is passed over when the field is judged, yet the message names the first code
  // present: $6, then $x reports $6. Among bibliographic fields, 246 and 490 give no message where
  // 650 and 830 do. In authority records 180 may begin with $x, and $w is passed over in 480 and
  // 550 but not in 181.
  const Case cases[] = {
      {"linkage first",
       test_support::kBookLeader,
       {{"001", "b1"}, {"245", Marc("10$6880-01$aTitle")}},
       ""},
      {"subtitle first",
       test_support::kBookLeader,
       {{"001", "b1"}, {"245", Marc("10$bSubtitle$aTitle")}},
       "245 began with unexpected subfield $b"},
      {"the first code is named",
       test_support::kBookLeader,
       {{"001", "b1"}, {"245", Marc("10$6880-01$xfoo$aTitle")}},
       "245 began with unexpected subfield $6"},
      {"only headings",
       test_support::kBookLeader,
       {{"001", "b1"},
        {"246", Marc("1 $bX")},
        {"490", Marc("0 $vX")},
        {"650", Marc(" 0$xX")},
        {"830", Marc(" 0$pX")}},
       "650 began with unexpected subfield $x\r\n830 began with unexpected subfield $p"},
      {"authority 180", kAuthorityLeader, {{"001", "a1"}, {"180", Marc("  $xHistory")}}, ""},
      {"authority 480", kAuthorityLeader, {{"001", "a1"}, {"480", Marc("  $wa$xHistory")}}, ""},
      {"authority 181",
       kAuthorityLeader,
       {{"001", "a1"}, {"181", Marc("  $wa$zFrance")}},
       "181 began with unexpected subfield $w"},
      {"authority 150 without $a",
       kAuthorityLeader,
       {{"001", "a1"}, {"150", Marc("  $xForms")}, {"550", Marc("  $wg$aArt")}},
       "150 began with unexpected subfield $x"},
      {"authority 6XX not examined", kAuthorityLeader, {{"001", "a1"}, {"670", Marc("  $bX")}}, ""},
      {"holdings not examined", kHoldingsLeader, {{"001", "h1"}, {"245", Marc("  $bX")}}, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    Load(record, c.leader, c.fields);
    std::string messages = "left over";
    EXPECT_EQ(record.TestRecordForLeadingSubfield(messages), !c.messages.empty());
    EXPECT_EQ(messages, c.messages);
  }
}

TEST(RecordSubfieldChecksTest, RecordTextTestsReadTheTextAsLoaded) {
  Utf8MarcRecordClass record;
  Load(record, test_support::kBookLeader,
       {{"001", "b1"}, {"245", Marc("10$bSub$aTitle")}, {"650", Marc(" 0$aArt$ History$ x")}});
  // Fields changed after the load do not count: the stored text does.
  ASSERT_TRUE(record.FldFindFirst("245"));
  // The current 245 now begins with $a, but the message below still names $b, which is what the
  // stored text holds.
  record.FldText(Marc("$aTitle"));
  std::string messages;
  EXPECT_TRUE(record.TestRecordForLeadingSubfield(messages));
  EXPECT_EQ(messages, "245 began with unexpected subfield $b");
  EXPECT_TRUE(record.TestRecordForBlankSubfieldCodes(messages));
  EXPECT_EQ(messages, "650 has 'blank' subfield");

  // A new record has no loaded text to read, so both tests return false and must also empty the
  // messages left by the calls above.
  record.NewRecord("a");
  EXPECT_FALSE(record.TestRecordForLeadingSubfield(messages));
  EXPECT_EQ(messages, "");
  EXPECT_FALSE(record.TestRecordForBlankSubfieldCodes(messages));
  EXPECT_EQ(messages, "");
}

// The directory is not trusted: entries that reach past the data are read as far as it goes.
TEST(RecordSubfieldChecksTest, RecordTextReadsAreClamped) {
  // The data is 9 octets long: 3 for 001 with its terminator and 6 for 245. The directory below
  // claims 999 octets for 245 from offset 3, and puts 650 at offset 99999.
  const std::string data = "b1" + test_support::kFt + Marc("10$ x") + test_support::kFt;
  const std::string text = BuildRecordTextWithDirectory(
      test_support::kBookLeader, "001000300000245099900003650050099999", data);
  EXPECT_EQ(cataloging::BlankSubfieldCodeMessages(text), "245 has 'blank' subfield");
  // The 245 is cut at the end of the data and still shows its blank code, hence the blank after
  // its $. The 650 has no data at all, so its message ends at the $.
  EXPECT_EQ(cataloging::LeadingSubfieldMessages(text, 'B'),
            "245 began with unexpected subfield $ \r\n650 began with unexpected subfield $");
  // A leader that names no base address, and text cut short.
  EXPECT_EQ(cataloging::BlankSubfieldCodeMessages(text.substr(0, 30)), "");
  // The base address in positions 12 to 16 is 99999, far past the 24 octets of this text, and the
  // result is no message rather than a read beyond the end.
  EXPECT_EQ(cataloging::LeadingSubfieldMessages("00012nam  2299999 a 4500", 'B'), "");
}

// The leader's base address and the entries' numbers are read as the load reads them: a blank
// inside a number is passed over, so "0 06" is 6, not 0.
TEST(RecordSubfieldChecksTest, NumbersAreReadAsTheLoadReadsThem) {
  const std::string data = "b1" + test_support::kFt + Marc("10$ x") + test_support::kFt;
  std::string text =
      BuildRecordTextWithDirectory(test_support::kBookLeader, "0010003000002450 0600003", data);
  // The base address is 24 octets of leader, two directory entries of 12 and one terminator, 49 in
  // all. Written as "0 049" it must still be read as 49; stopping at the blank would give 0.
  ASSERT_EQ(text.substr(12, 5), "00049");
  text.replace(12, 5, "0 049");
  Utf8MarcRecordClass record;
  record.MarcRecordIn(text);
  ASSERT_TRUE(record.FldFindFirst("245")) << "the load reads the entry";
  EXPECT_EQ(cataloging::BlankSubfieldCodeMessages(text), "245 has 'blank' subfield");
  EXPECT_EQ(cataloging::LeadingSubfieldMessages(text, 'B'),
            "245 began with unexpected subfield $ ");
}

// A field is reported once however many blank codes it has: 651 has two and gives one line. Lines
// are parted by CR LF, with none after the last.
TEST(RecordSubfieldChecksTest, BlankSubfieldCodes) {
  Utf8MarcRecordClass record;
  Load(record, test_support::kBookLeader,
       {{"001", "b1"},
        {"245", Marc("10$aTitle")},
        {"650", Marc(" 0$aArt$ History")},
        {"651", Marc(" 0$aParis$ x$ y")}});
  std::string messages;
  EXPECT_TRUE(record.TestRecordForBlankSubfieldCodes(messages));
  EXPECT_EQ(messages, "650 has 'blank' subfield\r\n651 has 'blank' subfield");
}

// ---- Series policies ----

std::string Authority008(char kindOfSeries) {
  // An authority 008 has 40 characters. Position 12, counted from 0, is the type of series, which
  // the national getters look at.
  std::string text(40, ' ');
  text.replace(0, 6, "860101");
  text[12] = kindOfSeries;
  return text;
}

// GoogleTest makes a new fixture object for each test, so nothing carries over between tests.
// Within one test record_ is loaded repeatedly, and the codes given to Nuc stay in force across
// those loads.
class SeriesPolicyTest : public ::testing::Test {
protected:
  // Builds a series authority record with the practice fields last. Since 001 comes first, no
  // practice field can be in slot 0; a test that needs that loads its own record. This method
  // hides the free Load, hence the qualified call at its end.
  void Load(char kindOfSeries, bool with010, const std::vector<RawField> &practice) {
    std::vector<RawField> fields = {{"001", "s1"}, {"008", Authority008(kindOfSeries)}};
    // The 010 can be left out because the national getters give no answer without it.
    if (with010)
      fields.push_back({"010", Marc("  $an 85000001")});
    fields.push_back({"130", Marc(" 0$aSeries.")});
    fields.insert(fields.end(), practice.begin(), practice.end());
    vellum::Load(record_, kAuthorityLeader, fields);
  }
  // The slot of the field with the tag whose text holds the piece.
  Long SlotWith(const std::string &tag, const std::string &piece) {
    // The search moves the record's current field and does not put it back, so a caller that
    // checks the position must set it again.
    for (bool found = record_.FldFindFirst(tag); found; found = record_.FldFindNext(tag)) {
      if (record_.FldText().find(Marc(piece)) != std::string::npos)
        return record_.FldPointer();
    }
    // Neither the 0 that some getters write when nothing matches nor the -7 the tests start from,
    // so a piece that is not found cannot pass for either.
    return -1;
  }
  // The slot of the nth field with the tag (from 1).
  Long SlotOf(const std::string &tag, int nth = 1) {
    // The finds are not checked, so the record must hold at least nth fields with the tag. The
    // current field is left on the one found.
    record_.FldFindFirst(tag);
    for (int i = 1; i < nth; ++i)
      record_.FldFindNext(tag);
    return record_.FldPointer();
  }
  Utf8MarcRecordClass record_;
};

using Getter = std::string (Utf8MarcRecordClass::*)(Long &);

TEST_F(SeriesPolicyTest, DlcAndLocalGettersFindTheirParty) {
  struct Case {
    const char *name;
    Getter getter;
    const char *tag;
    std::string practice;
    const char *nuc;
    const char *value;
  };
  // The party need not be the whole $5 nor the first one: DLC-R counts as DLC, DLC is found after
  // a DPCC in the same field, and AAA-X matches the code AAA. A $5 of AA also matches, being the
  // beginning of AAA.
  const Case cases[] = {
      {"analysis DLC", &Utf8MarcRecordClass::SeriesAnalysisPolicyDlc, "644", "f$5DLC", "", "f"},
      {"classification DLC", &Utf8MarcRecordClass::SeriesClassificationPolicyDlc, "646",
       "s$5DPCC$5DLC", "", "s"},
      {"tracing DLC", &Utf8MarcRecordClass::SeriesTracingPolicyDlc, "645", "t$5DLC-R", "", "t"},
      {"numbering DLC", &Utf8MarcRecordClass::SeriesNumberingPatternDlc, "642", "v. 1$5DLC$5AAA",
       "", "v. 1"},
      {"analysis local", &Utf8MarcRecordClass::SeriesAnalysisPolicyLocal, "644", "p$5AAA", "AAA",
       "p"},
      {"classification local", &Utf8MarcRecordClass::SeriesClassificationPolicyLocal, "646",
       "c$5AA", "AAA BBB", "c"},
      {"numbering local", &Utf8MarcRecordClass::SeriesNumberingPatternLocal, "642", "v. 1$5AAA-X",
       "AAA", "v. 1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    record_.Nuc(c.nuc);
    // A first field of another party and the one that decides.
    Load('a', true, {{c.tag, Marc("  $aq$5ZZZ")}, {c.tag, Marc(std::string("  $a") + c.practice)}});
    record_.FldMoveFirst(true);
    const Integer before = record_.FldPointer();
    // The value -7 is no slot, so it shows afterwards whether the getter wrote to its argument.
    Long slot = -7;
    EXPECT_EQ((record_.*c.getter)(slot), c.value);
    EXPECT_EQ(slot, SlotWith(c.tag, "$a" + c.practice));
    // SlotWith has moved the current field, so it is set to the first again before the getter is
    // called a second time. The check after it then shows that the getter itself restores the
    // position.
    record_.FldMoveFirst(true);
    (record_.*c.getter)(slot);
    EXPECT_EQ(record_.FldPointer(), before);
  }
}

TEST_F(SeriesPolicyTest, NationalGettersNeedANationalSeriesRecord) {
  const Getter getters[] = {&Utf8MarcRecordClass::SeriesAnalysisPolicyDlc,
                            &Utf8MarcRecordClass::SeriesTracingPolicyDpcc,
                            &Utf8MarcRecordClass::SeriesNumberingPatternDpcc};
  struct Case {
    char kind;
    bool with010;
  };
  // Each case breaks one condition and keeps the other: the first lacks the 010, the second has it
  // but a series kind of d. The fields loaded would otherwise match, so the empty answers come
  // from the record's kind.
  for (const Case c : {Case{'a', false}, Case{'d', true}}) {
    Load(c.kind, c.with010,
         {{"644", Marc("  $af$5DLC")},
          {"645", Marc("  $at$5DPCC")},
          {"642", Marc("  $av.1$5DPCC")}});
    for (const Getter getter : getters) {
      Long slot = -7;
      EXPECT_EQ((record_.*getter)(slot), "") << c.kind;
      // A record refused for its kind leaves the slot untouched, even for the DPCC getters, which
      // write 0 when a suitable record has no match.
      EXPECT_EQ(slot, -7) << c.kind;
    }
  }
  // Local getters ask nothing of the record's kind.
  record_.Nuc("AAA");
  Load('d', false, {{"644", Marc("  $af$5AAA")}});
  Long slot = -7;
  EXPECT_EQ(record_.SeriesAnalysisPolicyLocal(slot), "f");
}

// A record without an 008 is not held back for its kind of series.
TEST_F(SeriesPolicyTest, RecordWithout008PassesTheKindTest) {
  // The fixture's own Load adds an 008 to each record, so the free one is used here. The 010
  // stays, as the national getters still need it.
  vellum::Load(record_, kAuthorityLeader,
               {{"001", "s1"}, {"010", Marc("  $an 1")}, {"644", Marc("  $af$5DLC")}});
  Long slot = -7;
  EXPECT_EQ(record_.SeriesAnalysisPolicyDlc(slot), "f");
  EXPECT_EQ(slot, SlotOf("644"));
}

// The caller can't rely on the slot alone: without a match the DLC and local getters leave it as
// it was, while the DPCC getters set it to 0. The slot is set back to -7 between DPCC calls so
// that each must write its own 0.
TEST_F(SeriesPolicyTest, NoMatchLeavesOrZeroesTheSlot) {
  Load('a', true, {{"644", Marc("  $af$5XYZ")}});
  Long slot = -7;
  EXPECT_EQ(record_.SeriesAnalysisPolicyDlc(slot), "");
  EXPECT_EQ(record_.SeriesAnalysisPolicyLocal(slot), "");
  EXPECT_EQ(slot, -7);
  EXPECT_EQ(record_.SeriesTracingPolicyDpcc(slot), "");
  EXPECT_EQ(slot, 0);
  slot = -7;
  EXPECT_EQ(record_.SeriesNumberingPatternDpcc(slot), "");
  EXPECT_EQ(slot, 0);
  for (const Getter getter : {&Utf8MarcRecordClass::SeriesAnalysisPolicyDpcc,
                              &Utf8MarcRecordClass::SeriesClassificationPolicyDpcc}) {
    slot = -7;
    EXPECT_EQ((record_.*getter)(slot), "");
    EXPECT_EQ(slot, 0);
  }
}

TEST_F(SeriesPolicyTest, TracingDpccThenAForeignParty) {
  struct Case {
    const char *name;
    char kind;
    std::vector<RawField> practice;
    const char *nuc;
    const char *value;
    int nth; // the 645 that decides; 0 for none
  };
  // A DPCC field wins over an earlier foreign one. Without DPCC, kind c gives a fixed "n" and slot
  // 0, although the field says t. Otherwise a field of a party outside the Nuc list is used: QqX
  // is foreign to "QQX AAA" because case counts, but not to "QqX AAA", and AAA/2 is compared as
  // AAA. The value is the whole subfield, "traced", not its first letter.
  const Case cases[] = {
      {"DPCC", 'a', {{"645", Marc("  $an$5QqX")}, {"645", Marc("  $at$5DPCC")}}, "", "t", 2},
      {"no DPCC, series kind c", 'c', {{"645", Marc("  $at$5QqX")}}, "AAA", "n", 0},
      {"foreign", 'a', {{"645", Marc("  $an$5QqX")}, {"645", Marc("  $at$5QqX")}}, "AAA", "t", 2},
      {"case counts", 'a', {{"645", Marc("  $at$5QqX")}}, "QQX AAA", "t", 1},
      {"own code", 'a', {{"645", Marc("  $at$5QqX")}}, "QqX AAA", "", 0},
      {"code before slash", 'a', {{"645", Marc("  $at$5AAA/2")}}, "AAA", "", 0},
      {"whole first subfield", 'b', {{"645", Marc("  $atraced$5BBB")}}, "AAA", "traced", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    record_.Nuc(c.nuc);
    Load(c.kind, true, c.practice);
    Long slot = -7;
    EXPECT_EQ(record_.SeriesTracingPolicyDpcc(slot), c.value);
    EXPECT_EQ(slot, c.nth == 0 ? 0 : SlotOf("645", c.nth));
  }
}

TEST_F(SeriesPolicyTest, NumberingDpccThenAForeignPartyOtherThanDlc) {
  record_.Nuc("AAA");
  // The DLC field is passed over although it comes first. The value is taken from the first
  // subfield whatever its code, here $b.
  Load('a', true, {{"642", Marc("  $av. 2$5DLC")}, {"642", Marc("  $bno. 3$5XYZ")}});
  Long slot = -7;
  EXPECT_EQ(record_.SeriesNumberingPatternDpcc(slot), "no. 3");
  EXPECT_EQ(slot, SlotOf("642", 2));

  // With both present the DPCC field decides, although the foreign one stands before it.
  Load('a', true, {{"642", Marc("  $av. 2$5XYZ")}, {"642", Marc("  $av. 1$5DPCC")}});
  EXPECT_EQ(record_.SeriesNumberingPatternDpcc(slot), "v. 1");
  EXPECT_EQ(slot, SlotOf("642", 2));
}

TEST_F(SeriesPolicyTest, TracingLocalPrefersTheFirstInstitutionCode) {
  // The order of the codes is the order of preference. The AAA field comes first in the record but
  // is just remembered while a BBB field is looked for, and of the two BBB fields the first
  // decides.
  record_.Nuc("BBB AAA");
  Load('a', true,
       {{"645", Marc("  $an$5AAA")}, {"645", Marc("  $at$5BBB")}, {"645", Marc("  $aq$5BBB")}});
  Long slot = -7;
  EXPECT_EQ(record_.SeriesTracingPolicyLocal(slot), "t");
  EXPECT_EQ(slot, SlotOf("645", 2));
  // Without a field of the first code the first field of a later one is taken.
  Load('a', true, {{"645", Marc("  $an$5AAA")}, {"645", Marc("  $aq$5AAA")}});
  EXPECT_EQ(record_.SeriesTracingPolicyLocal(slot), "n");
  EXPECT_EQ(slot, SlotOf("645", 1));
}

// A field of a later code remembered in slot 0 is still the answer.
TEST_F(SeriesPolicyTest, TracingLocalReturnsARememberedFieldInSlotZero) {
  record_.Nuc("BBB AAA");
  // The 645 is put before the 001 so that it takes slot 0. The getter must therefore keep "nothing
  // remembered" apart from slot 0, and a caller has to look at the value to tell an answer from no
  // match.
  vellum::Load(record_, kAuthorityLeader, {{"645", Marc("  $an$5AAA")}, {"001", "s1"}});
  ASSERT_EQ(SlotOf("645"), 0);
  Long slot = -7;
  EXPECT_EQ(record_.SeriesTracingPolicyLocal(slot), "n");
  EXPECT_EQ(slot, 0);
}

TEST(SeriesPolicyPartyTest, PartyTests) {
  EXPECT_TRUE(cataloging::IsDlcParty("DLC-R"));
  EXPECT_FALSE(cataloging::IsDlcParty(" DLC"));
  EXPECT_TRUE(cataloging::IsDpccParty("DPCC"));
  const std::string list = Marc("$5BBB $5AAA");
  // The position returned is that of the 5 after the delimiter: 1 for BBB and 7 for AAA. AA-X is
  // cut at the hyphen, and the remaining AA matches the beginning of AAA.
  EXPECT_EQ(cataloging::LocalPartyAt(list, "BBB"), 1u);
  EXPECT_EQ(cataloging::LocalPartyAt(list, "AA-X"), 7u);
  EXPECT_EQ(cataloging::LocalPartyAt(list, "CCC"), std::string::npos);
  EXPECT_EQ(cataloging::LocalPartyAt("", "AAA"), std::string::npos);
  // Blanks around the party and anything from a hyphen or slash on do not count: " QqX-2 " is
  // compared as QqX, and AA/1 as AA, which is found inside AAA. AAB is not, so it is foreign. The
  // DLC test above, by contrast, rejects a leading blank.
  EXPECT_TRUE(cataloging::IsForeignParty("QqX", "QQX AAA"));
  EXPECT_FALSE(cataloging::IsForeignParty(" QqX-2 ", "QqX AAA"));
  EXPECT_FALSE(cataloging::IsForeignParty("AA/1", "AAA"));
  EXPECT_TRUE(cataloging::IsForeignParty("AAB", "AAA"));
}

} // namespace
} // namespace vellum
