/*
 * Checks how ordering rules for subfields are read, stored, chosen and applied. An instruction
 * string is parsed into a table entry of typed code groups, a tag's entry becomes the selected
 * rule when a field becomes current, and the position test then says whether a subfield should
 * move left, stay or move right. Most tests share a fixture that lays out one field by hand, and
 * rules have to be set before that field exists, because a record holding fields refuses them. The
 * last tests load or add real fields and compare the summary and the group stored with a subfield
 * against what the rule's groups give.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "support/record_setup.h"
#include "support/record_state.h"

namespace vellum {
namespace {

using test_support::BuildRecordText;
using test_support::kBookLeader;
using test_support::kSf;
using test_support::Marc;
using test_support::Shown;
using test_support::SmallBookRecord;

// Compared as an exact string with the built-in 999 rule and the catch-all group, so letters have
// to come before digits here.
const std::string kAllCodes = "abcdefghijklmnopqrstuvwxyz0123456789";

using Groups = std::vector<std::pair<Integer, std::string>>;

// Turns an entry into plain pairs of type and codes, so that whole rules can be compared at once.
Groups GroupsOf(const SubfieldOrderEntry &entry) {
  Groups groups;
  // GroupCount is the index of the last group, not a count, hence the inclusive bound: 2 means
  // three groups, 0 means one and -1 means none.
  for (int g = 0; g <= entry.GroupCount; ++g) {
    groups.emplace_back(entry.Groups[static_cast<std::size_t>(g)].GroupType,
                        entry.Groups[static_cast<std::size_t>(g)].Codes);
  }
  return groups;
}

// A field's subfields, one per code, chained in the order given.
std::vector<SubfieldEntry> Chain(const std::string &codes) {
  std::vector<SubfieldEntry> subfields(codes.size());
  const int count = static_cast<int>(codes.size());
  for (int i = 0; i < count; ++i) {
    SubfieldEntry &subfield = subfields[static_cast<std::size_t>(i)];
    subfield.Code = codes.substr(static_cast<std::size_t>(i), 1);
    subfield.Text = "x";
    subfield.PrevSubfield = i - 1;
    // Both ends of the chain are marked by -1. For "da", slot 0 gets previous -1 and next 1, slot
    // 1 gets previous 0 and next -1.
    subfield.NextSubfield = i + 1 < count ? i + 1 : -1;
  }
  return subfields;
}

// Each test gets a fresh record with the built-in rules in force. A test that needs its own rule
// sets it first, then calls MakeCurrentField, then asks Test about single slots.
class SubfieldOrderTest : public ::testing::Test {
protected:
  // Makes one field current whose subfields carry the given codes, one per character, chained in
  // that order. Once it is there the rules can no longer be set.
  void MakeCurrentField(const std::string &format, const std::string &tag,
                        const std::string &codes) {
    // The format decides which group's table is searched, so it has to be in place before the
    // field is made current below.
    test_support::OfFormat(record, format);
    const RecordTestAccess::StoreParts store = RecordTestAccess::StoreToLayOutByHand(record);
    store.fields.assign(2, FieldEntry{});
    FieldEntry &field = store.fields[0];
    field.Tag = tag;
    field.Indicators = "  ";
    field.Subfields = Chain(codes);
    const int count = static_cast<int>(codes.size());
    // Without codes all three slot numbers become -1, the mark for no subfield.
    field.FirstSubfield = count > 0 ? 0 : -1;
    field.LastSubfield = count - 1;
    field.LastSubfieldSlot = count - 1;
    store.slotsInUse = 1;
    // Making the field current also selects the rule for its tag, so this comes last, once format,
    // tag and subfields are filled in.
    record.FldPointer(0);
  }

  // Asks about a slot of the field laid out by MakeCurrentField. A negative answer means the
  // subfield belongs further left, a positive one further right, and 0 that it may stay.
  Integer Test(int slot) {
    return record.TestSfdPositionAgainstOrder(RecordTestAccess::Slots(record)[0].Subfields, slot);
  }

  const SubfieldOrderEntry &Rule(const SubfieldOrderTable &table, const std::string &tag) {
    // Rules are numbered from 1, so Count is also the index of the last one.
    for (int n = 1; n <= table.Count; ++n) {
      if (table.Entries[static_cast<std::size_t>(n)].Tag == tag) {
        return table.Entries[static_cast<std::size_t>(n)];
      }
    }
    // ADD_FAILURE records the failure but does not end the test, so a valid reference still has to
    // be returned: the shared empty rule.
    ADD_FAILURE() << "no rule for " << tag;
    return kNoSubfieldOrder;
  }

  Utf8MarcRecordClass record;
};

TEST_F(SubfieldOrderTest, InstructionsParseIntoGroups) {
  struct Case {
    std::string instruction;
    Groups groups;
    std::string repeated;
  };
  // The type comes from the mark after the brace: none is 0, "#" 1, "!" 2, "^" 3, and "@" 4 for
  // the first such group and 5 for the next. Codes outside braces become groups of one. Malformed
  // input is pinned down too: an unclosed brace ends with the text, a "{" inside a group starts
  // the next one, a stray "}" is skipped, and the mark of an empty "{#}" passes to the following
  // code, so "{#}ab" gives {1, "a"} and {0, "b"}.
  const std::vector<Case> cases = {
      {"6a{#qbcdek}{u4}{!tkfghlmnoprs}{#vxyz}",
       {{0, "6"}, {0, "a"}, {1, "qbcdek"}, {0, "u4"}, {2, "tkfghlmnoprs"}, {1, "vxyz"}},
       "k"},
      {"{6}{w}{a}{#bcdgkn}{eu4}{!tfhldgknmoprs}{#vxyz}",
       {{0, "6"}, {0, "w"}, {0, "a"}, {1, "bcdgkn"}, {0, "eu4"}, {2, "tfhldgknmoprs"}, {1, "vxyz"}},
       "dgkn"},
      {"9{638}{abcdefghijklmnouvwxyz]", {{0, "9"}, {0, "638"}, {0, "abcdefghijklmnouvwxyz]"}}, ""},
      {"6a{#vxyz)", {{0, "6"}, {0, "a"}, {1, "vxyz)"}}, ""},
      {"", {{0, ""}}, ""},
      {"}", {}, ""},
      {"{}", {}, ""},
      {"{#}ab", {{1, "a"}, {0, "b"}}, ""},
      {"ab}c", {{0, "a"}, {0, "b"}, {0, "c"}}, ""},
      {"{^xy", {{3, "xy"}}, ""},
      {"{ab{cd}", {{0, "ab"}, {0, "cd"}}, ""},
      {"{#ab}{#bab}", {{1, "ab"}, {1, "bab"}}, "bab"},
      {"{@abc}x{@bde}", {{4, "abc"}, {0, "x"}, {5, "bde"}}, "b"},
      {"{@ab}{@ac}", {{4, "ab"}, {5, "ac"}}, "a"},
      {"{@", {}, ""},
  };
  for (const Case &c : cases) {
    SubfieldOrderTable table;
    Utf8MarcRecordClass::ParseSfdOrderInstruction(table, "100", c.instruction);
    // Each case has a new table, so its rule has to land in entry 1. The assertion stops the test
    // before that entry is read if nothing was added.
    ASSERT_EQ(table.Count, 1);
    const SubfieldOrderEntry &entry = table.Entries[1];
    EXPECT_EQ(entry.Tag, "100");
    EXPECT_EQ(GroupsOf(entry), c.groups) << c.instruction;
    EXPECT_EQ(entry.GroupCount, static_cast<int>(c.groups.size()) - 1) << c.instruction;
    // A code is appended each time it turns up again, without removing duplicates: in
    // "{#ab}{#bab}" all three codes of the second group have been seen before, giving "bab".
    EXPECT_EQ(entry.RepeatedCodes, c.repeated) << c.instruction;
  }
}

TEST_F(SubfieldOrderTest, SettingATagAgainReplacesItsRuleInPlace) {
  const Integer before = record.SfdMax();
  EXPECT_EQ(before, 167);
  // Count and last tag stay the same, which shows that the rule was neither appended nor moved to
  // the end. The place matters because the last rule also serves tags that have none.
  record.SetSfdOrder("B", "245", "ba");
  EXPECT_EQ(record.SfdMax(), before);
  EXPECT_EQ(GroupsOf(Rule(record.SfdOrderTableOf(FormatGroup::Bibliographic), "245")),
            (Groups{{0, "b"}, {0, "a"}}));
  EXPECT_EQ(record.SfdOrderTableOf(FormatGroup::Bibliographic).Entries[record.SfdMax()].Tag, "891");

  // Marks are cleared first, so that a mark found afterwards could only come from the call that
  // follows.
  RecordTestAccess::PendingRuleCompletion(record) = {};
  record.SetSfdOrder("B", "999", "a");
  EXPECT_EQ(record.SfdMax(), before + 1);
  EXPECT_FALSE(RecordTestAccess::PendingRuleCompletion(record).AnyMarked())
      << "setting a rule does not call for completion";
}

TEST_F(SubfieldOrderTest, BuiltInTablesOfEveryGroup) {
  EXPECT_EQ(record.SfdOrderTableOf(FormatGroup::Authority).Count, 67);
  EXPECT_EQ(record.SfdOrderTableOf(FormatGroup::Authority).Entries[67].Tag, "788");
  EXPECT_EQ(record.SfdOrderTableOf(FormatGroup::Bibliographic).Entries[167].Tag, "891");
  // These two groups hold a single rule. Being the last one it applies to every tag, and its one
  // "#" group puts no code before another.
  for (const SubfieldOrderTable *table : {&record.SfdOrderTableOf(FormatGroup::Holdings),
                                          &record.SfdOrderTableOf(FormatGroup::Other)}) {
    ASSERT_EQ(table->Count, 1);
    EXPECT_EQ(table->Entries[1].Tag, "999");
    EXPECT_EQ(GroupsOf(table->Entries[1]), (Groups{{1, kAllCodes}}));
  }
  // Tags that share an instruction each get their own copy of it.
  EXPECT_EQ(GroupsOf(Rule(record.SfdOrderTableOf(FormatGroup::Authority), "451")),
            GroupsOf(Rule(record.SfdOrderTableOf(FormatGroup::Authority), "555")));
  EXPECT_EQ(GroupsOf(Rule(record.SfdOrderTableOf(FormatGroup::Bibliographic), "773")),
            (Groups{{0, "6"}, {0, "7"}, {0, "3"}, {1, "abdghikmnoprstuwxyz"}}));
  EXPECT_EQ(Rule(record.SfdOrderTableOf(FormatGroup::Authority), "410").RepeatedCodes, "dgkn");
}

// The built-in rules are made once and shared read-only by every object: the first change of a
// group's rules copies them into the object's own table, the current rule going with its copy,
// and the shared table stays as it was. Put in force again, they replace the group's rules as
// setting each of them would, and not at all while the record holds fields.
TEST_F(SubfieldOrderTest, BuiltInRulesAreSharedUntilTheyChange) {
  const Utf8MarcRecordClass other;
  const SubfieldOrderTable &shared = record.SfdOrderTableOf(FormatGroup::Bibliographic);
  // Compares addresses, not contents: two objects have to refer to the very same table.
  EXPECT_EQ(&other.SfdOrderTableOf(FormatGroup::Bibliographic), &shared);
  const Groups builtIn245 = GroupsOf(Rule(shared, "245"));
  // Selected while the table is still shared, so that the change below has a current rule to carry
  // over to the copy.
  record.SelectSfdOrderForTag("245");
  record.SetSfdOrder("B", "245", "ba");
  // The table has to be fetched again, because after the change the group answers with another
  // one; the earlier reference still names the shared table.
  const SubfieldOrderTable &own = record.SfdOrderTableOf(FormatGroup::Bibliographic);
  ASSERT_NE(&own, &shared);
  EXPECT_EQ(own.Count, 167);
  EXPECT_EQ(RecordTestAccess::SelectedSubfieldRule(record), &Rule(own, "245"));
  EXPECT_EQ(GroupsOf(Rule(own, "245")), (Groups{{0, "b"}, {0, "a"}}));
  EXPECT_EQ(GroupsOf(Rule(shared, "245")), builtIn245) << "the shared rules stay as they were";
  // Comparing entry by entry under the same number shows that the copy kept the order as well as
  // the contents.
  for (int n = 1; n <= shared.Count; ++n) {
    if (shared.Entries[static_cast<std::size_t>(n)].Tag == "245")
      continue;
    SCOPED_TRACE(shared.Entries[static_cast<std::size_t>(n)].Tag);
    EXPECT_EQ(GroupsOf(own.Entries[static_cast<std::size_t>(n)]),
              GroupsOf(shared.Entries[static_cast<std::size_t>(n)]));
  }

  // The address check that follows shows that the object goes back to the shared table itself and
  // not to an equal copy of it.
  record.SetDefaultSfdOrderBib();
  EXPECT_EQ(&record.SfdOrderTableOf(FormatGroup::Bibliographic), &shared);
  EXPECT_EQ(record.SfdMax(), 167);

  MakeCurrentField("B", "245", "ab");
  record.SetDefaultSfdOrderAuth();
  EXPECT_EQ(record.SfdOrderTableOf(FormatGroup::Authority).Count, 0)
      << "cleared, and no rule set while the record holds fields";
}

TEST_F(SubfieldOrderTest, RulesAreSetOnlyWithoutFieldsButClearedAtAnyTime) {
  MakeCurrentField("B", "245", "ab");
  record.SetSfdOrder("B", "245", "ba");
  // The built-in rule has the three groups "6", "a" and "bcfghknps", so its GroupCount is 2; had
  // "ba" been accepted it would be 1.
  EXPECT_EQ(Rule(record.SfdOrderTableOf(FormatGroup::Bibliographic), "245").GroupCount, 2)
      << "unchanged";
  RecordTestAccess::PendingRuleCompletion(record) = {};
  // Unlike setting a rule, clearing marks the group for completion, and it works although the
  // record holds a field.
  record.ClearSfdOrder("B");
  EXPECT_EQ(record.SfdMax(), 0);
  EXPECT_TRUE(RecordTestAccess::PendingRuleCompletion(record).IsMarked(FormatGroup::Bibliographic));
  // The current field keeps its rule until a field becomes current again.
  EXPECT_EQ(RecordTestAccess::SelectedSubfieldRule(record)->Tag, "245");
  record.FldPointer(0);
  // With an empty table there is no last rule to fall back on, so the selection is the shared
  // empty rule, recognised by its address.
  EXPECT_EQ(RecordTestAccess::SelectedSubfieldRule(record), &kNoSubfieldOrder);
}

TEST_F(SubfieldOrderTest, SelectionTakesTheTagsRuleElseTheLastOne) {
  struct Case {
    const char *format;
    const char *tag;
    const char *selected;
  };
  // Where the selected tag differs from the one asked for, the tag has no rule and the last one of
  // the table stands in: 590 gets 891 in the bibliographic table, 245 gets 788 in the authority
  // table. Format "M" uses the bibliographic table, as "B" does.
  const Case cases[] = {
      {"B", "245", "245"}, {"M", "100", "100"}, {"B", "590", "891"},
      {"B", "XYZ", "891"}, {"A", "100", "100"}, {"A", "245", "788"},
      {"H", "852", "999"}, {"O", "245", "999"}, {"", "999", "999"},
  };
  for (const Case &c : cases) {
    test_support::OfFormat(record, c.format);
    record.SelectSfdOrderForTag(c.tag);
    EXPECT_EQ(RecordTestAccess::SelectedSubfieldRule(record)->Tag, c.selected)
        << c.format << " " << c.tag;
  }
  // The first entry of a tag wins also for tags outside "000"-"999".
  test_support::OfFormat(record, "B");
  // After these two calls "ABC" is the last rule, so it takes over as the fallback for 590, while
  // "XYZ" is still found by its own tag.
  record.SetSfdOrder("B", "XYZ", "a");
  record.SetSfdOrder("B", "ABC", "b");
  record.SelectSfdOrderForTag("XYZ");
  EXPECT_EQ(RecordTestAccess::SelectedSubfieldRule(record)->Tag, "XYZ");
  record.SelectSfdOrderForTag("245");
  EXPECT_EQ(RecordTestAccess::SelectedSubfieldRule(record)->Tag, "245");
  record.SelectSfdOrderForTag("590");
  EXPECT_EQ(RecordTestAccess::SelectedSubfieldRule(record)->Tag, "ABC");
}

TEST_F(SubfieldOrderTest, CompletionAddsTheCatchAllRule) {
  Utf8MarcRecordClass::CompleteSfdOrderTable(
      RecordTestAccess::SubfieldRulesToComplete(record, FormatGroup::Bibliographic));
  // The 167 built-in rules plus the one that completion appends.
  EXPECT_EQ(record.SfdMax(), 168);
  const SubfieldOrderEntry &catchAll =
      record.SfdOrderTableOf(FormatGroup::Bibliographic).Entries[168];
  EXPECT_EQ(catchAll.Tag, "XXX");
  // The empty group 0 is there because the lookup of a code starts at group 1; the codes therefore
  // stand in group 1, where they are found.
  EXPECT_EQ(GroupsOf(catchAll), (Groups{{0, ""}, {1, kAllCodes}}));
  EXPECT_EQ(GroupsOf(Rule(record.SfdOrderTableOf(FormatGroup::Bibliographic), "245")),
            (Groups{{0, "6"}, {0, "a"}, {1, "bcfghknps"}, {1, kAllCodes}}));

  // 891 is no longer the last rule but keeps its own entry. Only tags without a rule, such as 590,
  // now fall through to "XXX".
  record.SelectSfdOrderForTag("891");
  EXPECT_EQ(RecordTestAccess::SelectedSubfieldRule(record)->Tag, "891");
  record.SelectSfdOrderForTag("590");
  EXPECT_EQ(RecordTestAccess::SelectedSubfieldRule(record)->Tag, "XXX");

  Utf8MarcRecordClass::CompleteSfdOrderTable(
      RecordTestAccess::SubfieldRulesToComplete(record, FormatGroup::Bibliographic));
  EXPECT_EQ(record.SfdMax(), 168) << "a completed table stays as it is";
  // Index 3 means four groups: the three built-in ones and a single catch-all group, even after
  // the second completion.
  EXPECT_EQ(Rule(record.SfdOrderTableOf(FormatGroup::Bibliographic), "245").GroupCount, 3);

  // A rule already ending with every code gets no second catch-all group.
  Utf8MarcRecordClass::CompleteSfdOrderTable(
      RecordTestAccess::SubfieldRulesToComplete(record, FormatGroup::Holdings));
  // The 999 rule and the added "XXX". GroupCount 0 below shows that the 999 rule still has its one
  // group.
  ASSERT_EQ(record.SfdOrderTableOf(FormatGroup::Holdings).Count, 2);
  EXPECT_EQ(record.SfdOrderTableOf(FormatGroup::Holdings).Entries[1].GroupCount, 0);
}

TEST_F(SubfieldOrderTest, CompletionOfEmptyTablesAndOfRulesWithoutGroups) {
  SubfieldOrderTable empty;
  Utf8MarcRecordClass::CompleteSfdOrderTable(empty);
  ASSERT_EQ(empty.Count, 1);
  EXPECT_EQ(empty.Entries[1].Tag, "XXX");

  SubfieldOrderTable table;
  Utf8MarcRecordClass::ParseSfdOrderInstruction(table, "100", "}");
  // A lone "}" leaves a rule with a tag but no groups. Completion then has to put the catch-all
  // group at index 0, going from -1 to 0.
  ASSERT_EQ(table.Entries[1].GroupCount, -1);
  Utf8MarcRecordClass::CompleteSfdOrderTable(table);
  EXPECT_EQ(GroupsOf(table.Entries[1]), (Groups{{1, kAllCodes}}));
  EXPECT_EQ(table.Entries[2].Tag, "XXX");
}

TEST_F(SubfieldOrderTest, TheCurrentRuleSurvivesTableGrowth) {
  // The first change puts the group's own table in force (the built-in one is shared), the
  // current rule going with it; from then on the table grows in place.
  record.SetSfdOrder("B", "X0", "ab");
  record.SelectSfdOrderForTag("245");
  // Held as a raw pointer across all the additions below. If growing the table moved its entries,
  // this pointer, and the record's own, would be left dangling.
  const SubfieldOrderEntry *selected = RecordTestAccess::SelectedSubfieldRule(record);
  for (int i = 1; i < 500; ++i)
    record.SetSfdOrder("B", "X" + std::to_string(i), "ab");
  Utf8MarcRecordClass::CompleteSfdOrderTable(
      RecordTestAccess::SubfieldRulesToComplete(record, FormatGroup::Bibliographic));
  EXPECT_EQ(RecordTestAccess::SelectedSubfieldRule(record), selected);
  EXPECT_EQ(RecordTestAccess::SelectedSubfieldRule(record)->Tag, "245");
  // The completed rule has four groups, so the selected pointer sees the change made to the entry
  // and not an outdated copy.
  EXPECT_EQ(RecordTestAccess::SelectedSubfieldRule(record)->GroupCount, 3);
}

TEST_F(SubfieldOrderTest, GroupOfACode) {
  test_support::OfFormat(record, "A");
  record.SelectSfdOrderForTag("100"); // 6a{#qbcdek}{u4}{!tkfghlmnoprs}{#vxyz}
  struct Case {
    const char *code;
    bool titlePrecedes;
    Integer group;
    Integer type;
    const char *codes;
    Integer matches;
  };
  // The groups are 0 "6", 1 "a", 2 "qbcdek", 3 "u4", 4 "tkfghlmnoprs" and 5 "vxyz". Only $k stands
  // in two of them: without a title before it the first one, 2, is answered with 2 matches; after
  // a title it is 4 with 1 match. A code that is not found answers group 1, type 2 and no matches.
  const Case cases[] = {
      {"a", false, 1, 0, "a", 1},
      {"k", false, 2, 1, "qbcdek", 2},
      {"k", true, 4, 2, "tkfghlmnoprs", 1},
      {"4", true, 3, 0, "u4", 1},
      {"z", false, 5, 1, "vxyz", 1},
      {"6", false, 1, 2, "unchanged", 0}, // group 0 is never looked at
      {"%", false, 1, 2, "unchanged", 0},
  };
  for (const Case &c : cases) {
    // The starting values are ones the lookup does not answer, so they show what it writes: the
    // three numbers are set even when nothing is found, whereas the codes string is then left as
    // the caller passed it.
    Integer group = -9, type = -9, matches = -9;
    std::string codes = "unchanged";
    record.FindSubfieldOrderGroup(c.code, group, type, codes, matches, c.titlePrecedes);
    EXPECT_EQ(group, c.group) << c.code;
    EXPECT_EQ(type, c.type) << c.code;
    EXPECT_EQ(codes, c.codes) << c.code;
    EXPECT_EQ(matches, c.matches) << c.code;
  }
}

TEST_F(SubfieldOrderTest, ARepeatedCodeAfterATitleFallsBackToARememberedGroup) {
  record.SetSfdOrder("B", "100", "x{#ab}{#cb}");
  record.SelectSfdOrderForTag("100");
  Integer group = 0, type = 0, matches = 0;
  std::string codes;
  // $b stands in groups 1 and 2, and the answer is group 2 with its codes although the count is 0.
  // A count of 0 therefore does not by itself mean that the rule lacks the code.
  record.FindSubfieldOrderGroup("b", group, type, codes, matches, true);
  EXPECT_EQ(group, 2);
  EXPECT_EQ(codes, "cb");
  EXPECT_EQ(matches, 0);
}

// One question to the position test. Since the codes are chained in the order given, slot is also
// the place within codes. The answer is -1 for further left, 1 for further right and 0 for
// staying.
struct PositionCase {
  const char *format;
  const char *tag;
  const char *instruction; // "" keeps the built-in rule
  const char *codes;       // the field's subfield codes in field order
  int slot;
  Integer answer;
};

class SubfieldPositionTest : public SubfieldOrderTest,
                             public ::testing::WithParamInterface<PositionCase> {};

TEST_P(SubfieldPositionTest, Answers) {
  const PositionCase &c = GetParam();
  // The rule has to be set before the field is made, since a record that holds fields ignores the
  // call.
  if (*c.instruction != '\0')
    record.SetSfdOrder(c.format, c.tag, c.instruction);
  MakeCurrentField(c.format, c.tag, c.codes);
  EXPECT_EQ(Test(c.slot), c.answer);
}

// Examples for authority 100: in "avd" the $v of group 5 stands before the $d of group 2, so slot
// 1 answers 1. In "a4u" both codes share the plain group "u4", whose written order counts, so the
// $u answers -1. In "adb" both are in a "#" group, where any order will do, so the answer is 0. In
// a "!" group only the first code is bound to its place: under "a{!tkf}z" the $t of "akt" has to
// go left of the $k.
INSTANTIATE_TEST_SUITE_P(
    Cases, SubfieldPositionTest,
    ::testing::Values(
        // Authority 100: 6a{#qbcdek}{u4}{!tkfghlmnoprs}{#vxyz}
        PositionCase{"A", "100", "", "da", 1, -1}, PositionCase{"A", "100", "", "da", 0, 1},
        PositionCase{"A", "100", "", "au4", 2, 0}, PositionCase{"A", "100", "", "a4u", 2, -1},
        PositionCase{"A", "100", "", "atk", 2, 0}, PositionCase{"A", "100", "", "ak", 1, 0},
        PositionCase{"A", "100", "", "a6", 1, -1}, PositionCase{"A", "100", "", "a", 0, 0},
        PositionCase{"A", "100", "", "avd", 1, 1}, PositionCase{"A", "100", "", "adb", 1, 0},
        // $l after $k of a uniform title, in authority and bibliographic records only.
        PositionCase{"A", "130", "", "akl", 2, -1}, PositionCase{"H", "130", "", "akl", 2, 0},
        PositionCase{"B", "630", "", "akl", 2, -1}, PositionCase{"B", "245", "", "akl", 2, 0},
        // ... and of a name-title heading when $l is a repeated code and a $t precedes.
        PositionCase{"B", "100", "6a{#kl}{!tkl}", "atkl", 3, -1},
        PositionCase{"B", "100", "6a{#kl}{!tkl}", "akl", 2, 0},
        PositionCase{"B", "120", "6a{#kl}{!tkl}", "atkl", 3, 0},
        // Written order within a plain group, and the first code of a "!" group.
        PositionCase{"B", "100", "q{xyz}r", "qyx", 2, -1},
        PositionCase{"B", "100", "q{xyz}r", "qyx", 1, 1},
        PositionCase{"B", "100", "q{xyz}r", "qxy", 2, 0},
        PositionCase{"B", "100", "a{!tkf}z", "akt", 2, -1},
        PositionCase{"B", "100", "a{!tkf}z", "akt", 1, 1},
        PositionCase{"B", "100", "a{!tkf}z", "atk", 2, 0},
        // The last group ranks with codes of no group; those stay where they are.
        PositionCase{"B", "100", "6a{!tkf}", "akt", 2, -1},
        PositionCase{"B", "100", "6a{xyz}", "ax%", 2, 0},
        PositionCase{"B", "100", "6a{xyz}", "a%x", 1, 0},
        PositionCase{"B", "100", "6a{xyz}", "%a", 1, -1},
        // ")" is a code like any other: 150 has "6a{#vxyz)".
        PositionCase{"A", "150", "", ")a", 1, -1}, PositionCase{"A", "150", "", "a)", 1, 0},
        PositionCase{"A", "151", "", "xa", 1, -1}, PositionCase{"A", "150", "", "xa", 1, -1},
        // Braced single codes rank as plain ones.
        PositionCase{"A", "410", "", "aw", 1, -1}, PositionCase{"A", "410", "", "w6", 1, -1},
        // Holdings and other records order every code alike.
        PositionCase{"H", "852", "", "zba", 2, 0}, PositionCase{"O", "852", "", "zba", 1, 0}));

TEST_F(SubfieldOrderTest, EveryPositionIsAcceptedUnderTheCatchAllAndTheEmptyRule) {
  Utf8MarcRecordClass::CompleteSfdOrderTable(
      RecordTestAccess::SubfieldRulesToComplete(record, FormatGroup::Bibliographic));
  // 590 has no rule of its own and gets "XXX", whose single filled group is of the "#" type, so
  // even "zb6a" is in order.
  MakeCurrentField("B", "590", "zb6a");
  EXPECT_EQ(RecordTestAccess::SelectedSubfieldRule(record)->Tag, "XXX");
  for (int slot = 0; slot < 4; ++slot)
    EXPECT_EQ(Test(slot), 0) << slot;

  record.ClearSfdOrder("B");
  // Clearing alone would leave "XXX" selected; making the field current again is what brings in
  // the empty rule.
  record.FldPointer(0);
  for (int slot = 0; slot < 4; ++slot)
    EXPECT_EQ(Test(slot), 0) << slot;
}

TEST_F(SubfieldOrderTest, IgnoringTheOrderAcceptsEveryPosition) {
  MakeCurrentField("A", "100", "da");
  // Shows first that the rule does object to this $a, so that the 0 after switching the order off
  // means something.
  EXPECT_EQ(Test(1), -1);
  record.IgnoreSfdOrder(true);
  EXPECT_TRUE(record.IgnoreSfdOrder());
  EXPECT_EQ(Test(1), 0);
  // The field has only slots 0 and 1. With the order ignored, the answer is 0 even for a slot
  // outside it.
  EXPECT_EQ(Test(7), 0);
}

TEST_F(SubfieldOrderTest, TheTitleWalkLeavesTheCursorOnTheTestedSubfield) {
  MakeCurrentField("A", "100", "atkf");
  record.SfdPointer(0);
  // Set by hand so that the test can see whether the walk clears it.
  RecordTestAccess::Marks(record).subfieldTop = true;
  EXPECT_EQ(Test(2), 0); // k is a repeated code: the subfields before it are looked at
  // The position test can thus move the cursor: for a repeated code it ends on the tested slot
  // with both end marks off. A caller that needs its old position has to keep it itself.
  EXPECT_EQ(record.SfdPointer(), 2);
  EXPECT_FALSE(RecordTestAccess::Marks(record).subfieldTop);
  EXPECT_FALSE(RecordTestAccess::Marks(record).subfieldBottom);

  record.SfdPointer(0);
  EXPECT_EQ(Test(3), 0); // f is not repeated: nothing is walked
  EXPECT_EQ(record.SfdPointer(), 0);
}

TEST_F(SubfieldOrderTest, PrivateOptions) {
  // Each option is read by the call without an argument and set by the one with it. Both start as
  // false, and setting this one leaves the other alone.
  EXPECT_FALSE(record.PreserveLeadingNumericSubfields());
  record.PreserveLeadingNumericSubfields(true);
  EXPECT_TRUE(record.PreserveLeadingNumericSubfields());
  EXPECT_FALSE(record.IgnoreSfdOrder());
}

// ---- Summaries of where a rule's codes stand ----

// Every rule keeps a summary of where its codes stand; the summary must answer as reading the
// groups does, so each rule is asked both ways: as it is, and as a copy without its summary.
TEST(SubfieldOrderSummaryTest, SummariesAnswerAsTheGroupsDo) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn(SmallBookRecord()); // completes the rules of the group loaded
  const std::string codes = "abcdekltvxz2468";
  int rules = 0;
  for (const SubfieldOrderTable *table : {&record.SfdOrderTableOf(FormatGroup::Authority),
                                          &record.SfdOrderTableOf(FormatGroup::Bibliographic),
                                          &record.SfdOrderTableOf(FormatGroup::Holdings),
                                          &record.SfdOrderTableOf(FormatGroup::Other)}) {
    for (int n = 1; n <= table->Count; ++n) {
      const SubfieldOrderEntry &rule = table->Entries[static_cast<std::size_t>(n)];
      // Without this check a rule lacking a summary would be compared with itself, and the test
      // would pass without showing anything.
      ASSERT_TRUE(rule.CodesSummarized) << rule.Tag;
      SubfieldOrderEntry unsummarized = rule;
      unsummarized.CodesSummarized = false;
      ++rules;
      // The 15 codes give 225 ordered pairs, equal codes included. Each pair makes three chains
      // with 8 slots in all, so every rule is compared 1800 times. The added $t lets repeated
      // codes be tried with a title before them.
      for (const char first : codes) {
        for (const char second : codes) {
          // A subfield after another, before another, and between two.
          const std::string pairs[] = {std::string{first, second}, std::string{second, first, 't'},
                                       std::string{'t', first, second}};
          for (const std::string &chain : pairs) {
            const std::vector<SubfieldEntry> subfields = Chain(chain);
            for (int slot = 0; slot < static_cast<int>(chain.size()); ++slot) {
              // The rule is selected by writing the pointer directly, which leaves tag lookup out
              // of it and lets the changed local copy take the rule's place.
              RecordTestAccess::SelectedSubfieldRule(record) = &rule;
              const Integer summarized = record.TestSfdPositionAgainstOrder(subfields, slot);
              RecordTestAccess::SelectedSubfieldRule(record) = &unsummarized;
              const Integer searched = record.TestSfdPositionAgainstOrder(subfields, slot);
              ASSERT_EQ(summarized, searched) << rule.Tag << " " << chain << " slot " << slot;
            }
          }
        }
      }
    }
  }
  // Guards against loops that run over empty tables. The built-in rules alone number 67 + 167 + 1
  // + 1 = 236.
  EXPECT_GT(rules, 100);
}

TEST(SubfieldOrderSummaryTest, StoredGroupIsTheGroupFoundInTheRule) {
  Utf8MarcRecordClass record;
  // Rules of every group type besides the built-in ones: written order, any order ("#", "^"),
  // first code first ("!"), and at-sign groups, the last to hold a code it leads with marked. The
  // load completes them.
  record.SetSfdOrder("B", "500", "a{#bc}{!de}{^fg}{@hi}{@hj}k");
  record.SetSfdOrder("B", "510", "{@ab}{!cd}z");
  // Comes after the rules because they are refused once the record holds fields.
  record.MarcRecordIn(SmallBookRecord());
  std::set<Integer> typesStored;
  for (const std::string tag : {"100", "245", "260", "600", "700", "999", "500", "510"}) {
    for (const char code : std::string("abcdefghijklmnopqrstuvwxyz0123456789")) {
      // Each added field becomes the current one and brings its tag's rule with it; the lookup
      // below uses that same rule. With only one subfield in the field no title can precede, hence
      // the false passed to the lookup.
      record.FldAdd(tag, "1 ", Marc(std::string("$") + code + "text"));
      const FieldEntry &field =
          RecordTestAccess::Slots(record)[static_cast<std::size_t>(record.FldPointer())];
      const SubfieldEntry &stored = field.Subfields[static_cast<std::size_t>(field.FirstSubfield)];

      Integer group = 0;
      Integer type = 0;
      Integer matches = 0;
      std::string groupCodes;
      record.FindSubfieldOrderGroup(std::string(1, code), group, type, groupCodes, matches, false);
      EXPECT_EQ(stored.OrderGroupIndex, group) << tag << " $" << code;
      EXPECT_EQ(stored.OrderGroupType, type) << tag << " $" << code;
      EXPECT_EQ(OrderGroupCodesOf(stored), groupCodes) << tag << " $" << code;
      typesStored.insert(stored.OrderGroupType);
    }
  }
  // Makes sure that the loops met all six group types. Type 3, for instance, comes from $f and $g
  // of the 500 rule, and type 5 from its $j, which stands only in the second "@" group.
  EXPECT_EQ(typesStored, (std::set<Integer>{0, 1, 2, 3, 4, 5}));
}

TEST(SubfieldOrderSummaryTest, RuleSetAgainOrdersTheNextLoad) {
  const std::string text = BuildRecordText(
      kBookLeader, {{"001", "ocm1"}, {"245", "10" + kSf + "aTitle" + kSf + "bRest"}});
  Utf8MarcRecordClass record;
  // With the built-in rules gone, the 245 rule set next is the only one the load starts from.
  record.ClearSfdOrder("B");
  record.SetSfdOrder("B", "245", "ba");
  record.MarcRecordIn(text);
  ASSERT_TRUE(record.FldFindFirst("245"));
  // The text has $a before $b, so the reversed result can only come from the rule "ba" being
  // applied during the load.
  EXPECT_EQ(Shown(record.FldText()), "$bRest$aTitle");

  // The same rule set again keeps its place in the table and its storage.
  record.MarcRecordIn("");
  // The empty load before this leaves the record without fields; otherwise the new rule would be
  // ignored and the second load would again give $b first.
  record.SetSfdOrder("B", "245", "ab");
  record.MarcRecordIn(text);
  ASSERT_TRUE(record.FldFindFirst("245"));
  EXPECT_EQ(Shown(record.FldText()), "$aTitle$bRest");
}

} // namespace
} // namespace vellum
