/*
 * Checks the text keys by which a record puts its fields in order, and the rule tables those keys
 * come from. A key normally starts with the number of the rule that holds the tag, in three
 * digits, goes on with a part made by that rule's sort method, and may end with a link part that
 * keeps an 880 next to its partner. Plain string comparison of keys then gives the field order.
 * Tests reach the key builder mostly through one helper; the order of their rule-setting calls
 * matters, because it fixes the rule numbers.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "support/record_setup.h"
#include "support/record_state.h"

namespace vellum {
namespace {

using test_support::kSf;
using test_support::Marc;

// The test framework builds a new fixture for each test, so every test starts from a fresh record
// with the built-in rules, and rule changes do not leak from one test to the next.
class FieldOrderTest : public ::testing::Test {
protected:
  // The key depends on the record's present format group, rules and options as well as on the
  // arguments. The call also selects the subfield rule of the tag, a side effect that some tests
  // use on purpose.
  std::string Key(const std::string &tag, const std::string &indicators, const std::string &text) {
    return record.FieldOrderKey(tag, indicators, Marc(text));
  }
  std::string Summary(std::string type) { return record.SummarizeFieldOrderInstructions(type); }

  Utf8MarcRecordClass record;
};

// The match is on one exact upper-case letter. Lower case, an empty string and a doubled letter
// all fall to the Other group rather than failing.
TEST_F(FieldOrderTest, FormatLettersMapToTheirGroups) {
  struct Case {
    const char *letter;
    FormatGroup group;
  };
  const Case cases[] = {
      {"A", FormatGroup::Authority},     {"B", FormatGroup::Bibliographic},
      {"D", FormatGroup::Bibliographic}, {"F", FormatGroup::Bibliographic},
      {"M", FormatGroup::Bibliographic}, {"P", FormatGroup::Bibliographic},
      {"S", FormatGroup::Bibliographic}, {"U", FormatGroup::Bibliographic},
      {"H", FormatGroup::Holdings},      {"O", FormatGroup::Other},
      {"Q", FormatGroup::Other},         {"b", FormatGroup::Other},
      {"", FormatGroup::Other},          {"BB", FormatGroup::Other},
  };
  for (const Case &c : cases)
    EXPECT_EQ(FormatGroupOf(c.letter), c.group) << c.letter;
}

// The ranges are listed in rule order, which is also the order of the numbers in the keys. Ranges
// may overlap: 652-655 lies in two of them, and the earlier one decides.
TEST_F(FieldOrderTest, SummarizesTheBuiltInRules) {
  EXPECT_EQ(Summary("B"), "001-399 by tag\r\n"
                          "400-599 in generic order\r\n"
                          "600-655 by second indicator\r\n"
                          "652-699 by tag\r\n"
                          "700-700 by LCRI 21.30J\r\n"
                          "710-711 by LCRI 21.30J\r\n"
                          "730-740 by tag\r\n"
                          "741-799 in generic order\r\n"
                          "800-840 in generic order\r\n"
                          "850-999 in generic order");
  EXPECT_TRUE(Summary("A").starts_with("001-399 by tag\r\n400-499 in reference order\r\n"));
  EXPECT_TRUE(Summary("A").ends_with("642-642 local $5 comes first\r\n643-643 by tag\r\n"
                                     "644-644 local $5 comes first\r\n645-645 local $5 comes first"
                                     "\r\n646-646 local $5 comes first\r\n647-699 by tag\r\n"
                                     "700-799 by second indicator\r\n800-999 by tag"));
  // The summary has no wording of its own for the $8 link method: 853-869 reads as generic
  // although its keys follow the links.
  EXPECT_EQ(Summary("H"), "001-852 by tag\r\n853-869 in generic order\r\n870-999 by tag");
  // Only the three letters themselves select a table.
  for (const char *other : {"D", "O", "a", "", "BB"})
    EXPECT_EQ(Summary(other), "") << other;
  // A cleared table is summarized as an empty text, the same answer as for a letter that selects
  // no table.
  record.ClearFldOrder("B");
  EXPECT_EQ(Summary("B"), "");
}

// The counts matter to the keys: a tag that no rule holds gets the number of the last rule, for
// example 010 in the bibliographic table.
TEST_F(FieldOrderTest, BuiltInRulesTurnPairingOnAndLcPairingOff) {
  EXPECT_TRUE(record.PairingFlagOf(FormatGroup::Authority));
  EXPECT_TRUE(record.PairingFlagOf(FormatGroup::Bibliographic));
  EXPECT_TRUE(record.PairingFlagOf(FormatGroup::Holdings));
  EXPECT_FALSE(record.LcPairingFlagOf(FormatGroup::Authority));
  EXPECT_FALSE(record.LcPairingFlagOf(FormatGroup::Bibliographic));
  EXPECT_FALSE(record.LcPairingFlagOf(FormatGroup::Holdings));
  EXPECT_EQ(record.FldOrderTableOf(FormatGroup::Authority).Count(), 12);
  EXPECT_EQ(record.FldOrderTableOf(FormatGroup::Bibliographic).Count(), 10);
  EXPECT_EQ(record.FldOrderTableOf(FormatGroup::Holdings).Count(), 3);
  EXPECT_EQ(record.FldOrderTableOf(FormatGroup::Other).Count(), 2);
}

TEST_F(FieldOrderTest, ClearingAGroupClearsItsPairingFlags) {
  // Emptied first, so that the mark seen below can only come from the clearing that follows.
  RecordTestAccess::PendingRuleCompletion(record) = {};
  record.ClearFldOrder("O");
  EXPECT_TRUE(RecordTestAccess::PendingRuleCompletion(record).IsMarked(FormatGroup::Other));
  EXPECT_EQ(record.FldOrderTableOf(FormatGroup::Other).Count(), 0);
  EXPECT_TRUE(record.PairingFlagOf(FormatGroup::Holdings)) << "only \"H\" clears the shared flag";

  // Turns LC pairing on for holdings, so that the next clearing has both flags to reset.
  record.SetFldOrder("H", "880", "880", 10);
  EXPECT_TRUE(record.LcPairingFlagOf(FormatGroup::Holdings));
  record.ClearFldOrder("H");
  EXPECT_FALSE(record.PairingFlagOf(FormatGroup::Holdings));
  EXPECT_FALSE(record.LcPairingFlagOf(FormatGroup::Holdings));

  // S belongs to the bibliographic group, so clearing by that letter empties the table that B
  // names too.
  record.ClearFldOrder("S");
  EXPECT_FALSE(record.PairingFlagOf(FormatGroup::Bibliographic));
  EXPECT_EQ(record.FldOrderTableOf(FormatGroup::Bibliographic).Count(), 0);
  record.ClearFldOrder("A");
  EXPECT_FALSE(record.PairingFlagOf(FormatGroup::Authority));
}

TEST_F(FieldOrderTest, PairingMethodsSetFlagsAndAddOtherRangesAsGeneric) {
  record.ClearFldOrder("B");
  // With 880 as the begin tag and no end tag, method 8 only raises the pairing flag; no rule is
  // stored, so no rule number is used up.
  record.SetFldOrder("B", "880", "", 8);
  EXPECT_TRUE(record.PairingFlagOf(FormatGroup::Bibliographic));
  EXPECT_EQ(record.FldOrderTableOf(FormatGroup::Bibliographic).Count(), 0);
  record.SetFldOrder("B", "880", "880", 10);
  EXPECT_TRUE(record.LcPairingFlagOf(FormatGroup::Bibliographic));
  EXPECT_EQ(record.FldOrderTableOf(FormatGroup::Bibliographic).Count(), 0);
  // A pairing method on a range other than 880 still takes a place in the table, stored as method
  // 2. Entries are counted from 1, so the first rule is at index 1.
  record.SetFldOrder("B", "600", "699", 8);
  ASSERT_EQ(record.FldOrderTableOf(FormatGroup::Bibliographic).Count(), 1);
  EXPECT_EQ(record.FldOrderTableOf(FormatGroup::Bibliographic).Entries()[1].SortMethod, 2);
  EXPECT_EQ(Summary("B"), "600-699 in generic order");
}

TEST_F(FieldOrderTest, RulesDoNotChangeWhileTheRecordHoldsFields) {
  // One field is enough to lock the field rules. The calls below are then ignored without an
  // error: table, pairing flag and completion marks all stay as they were.
  record.FldAdd("001", "", "ocm1");
  RecordTestAccess::PendingRuleCompletion(record) = {};
  record.ClearFldOrder("B");
  record.SetFldOrder("B", "100", "199", 6);
  EXPECT_EQ(record.FldOrderTableOf(FormatGroup::Bibliographic).Count(), 10);
  EXPECT_TRUE(record.PairingFlagOf(FormatGroup::Bibliographic));
  EXPECT_FALSE(RecordTestAccess::PendingRuleCompletion(record).AnyMarked());
}

// With no rules there is neither a rule number nor a method part, so all fields compare equal by
// key, even those with a short or empty tag.
TEST_F(FieldOrderTest, AnEmptyTableGivesTheKeyZeroForEveryTag) {
  record.ClearFldOrder("B");
  for (const char *tag : {"001", "245", "999", "85", ""}) {
    EXPECT_EQ(Key(tag, "10", "$aText"), "000") << tag;
  }
}

TEST_F(FieldOrderTest, TheFirstRuleHoldingATagDecidesAndTheLastCatchesTheRest) {
  struct Case {
    const char *tag;
    const char *indicators;
    const char *text;
    const char *key;
  };
  // Worked example: 500 lies in the second range, which is generic, so its key is 002 followed by
  // the tag's first digit, 5. By-tag rules append the whole tag instead, as in 001 and 245.
  const Case cases[] = {
      {"001", "", "ocm123", "001001"},
      {"245", "10", "$aTitle", "001245"},
      {"500", "  ", "$aNote", "0025"},
      {"652", " 0", "$aX", "0030"},    // 600-655 comes before 652-699
      {"656", " 0", "$aX", "004656"},  // 652-699 by tag
      {"701", "1 ", "$aName", "0107"}, // no rule: the last one (850-999 generic)
      {"842", "  ", "$aX", "0108"},
      {"85", "  ", "$aX", "0108"}, // a short tag sorts between 849 and 850
  };
  for (const Case &c : cases)
    EXPECT_EQ(Key(c.tag, c.indicators, c.text), c.key) << c.tag;

  // The last built-in rule covers only 850-999, so completion appends an eleventh rule for
  // 001-999. Tags that no earlier rule holds move from 010 to 011, while 245 keeps its number.
  Utf8MarcRecordClass::EnsureGenericFldOrderEntry(
      RecordTestAccess::FieldRulesToComplete(record, FormatGroup::Bibliographic));
  EXPECT_EQ(Key("701", "1 ", "$aName"), "0117");
  EXPECT_EQ(Key("245", "10", "$aTitle"), "001245");
}

// The keys of a tag are worked out once per change of the rules: every change through the order
// operations is seen by the next key, whichever rule or method it changes.
TEST_F(FieldOrderTest, KeysFollowEveryChangeOfTheRules) {
  EXPECT_EQ(Key("650", " 0", "$aX"), "0030") << "built in: 600-655 by second indicator";
  record.ClearFldOrder("B");
  record.SetFldOrder("B", "600", "699", Utf8MarcRecordClass::ParseFldSortMethod("Tag"));
  EXPECT_EQ(Key("650", " 0", "$aX"), "001650");
  record.ClearFldOrder("B");
  // The same tag now goes through another method with the same rule number, so a part kept from
  // the by-tag rule would show up here as 001650.
  record.SetFldOrder("B", "001", "999", Utf8MarcRecordClass::ParseFldSortMethod("Indicator2"));
  EXPECT_EQ(Key("650", " 0", "$aX"), "0010");
  record.SetFldOrder("B", "600", "699", Utf8MarcRecordClass::ParseFldSortMethod("Tag"));
  EXPECT_EQ(Key("650", " 0", "$aX"), "0010") << "the first rule holding the tag counts";
  // The fourth digit is the second indicator itself, which shows that the part is read from each
  // field and not kept with the tag.
  EXPECT_EQ(Key("650", " 4", "$aX"), "0014");
}

// While the record is held in UTF-8 the second indicator is the second character, whatever the
// octets of the first.
TEST_F(FieldOrderTest, SecondIndicatorOfAKeyIsTheSecondCharacter) {
  // In UTF-8 the first indicator below takes two octets, so reading the second octet would give
  // half a character instead of 0.
  record.CharacterSetOut("U");
  EXPECT_EQ(Key("650",
                "\xC3\xA1"
                "0",
                "$aX"),
            "0030");
  // Here the second indicator takes three octets, and all of them must go into the key.
  EXPECT_EQ(Key("650", "0\xE2\x82\xAC", "$aX"), "003\xE2\x82\xAC");
}

// The second call finds a generic 001-999 rule at the end and adds nothing, so completion can be
// repeated without making the table grow.
TEST_F(FieldOrderTest, CompletionAddsTheGenericRuleOnlyWhenItIsNotLast) {
  FieldOrderTable table;
  Utf8MarcRecordClass::EnsureGenericFldOrderEntry(table);
  ASSERT_EQ(table.Count(), 1);
  EXPECT_EQ(table.Entries()[1].BeginTag, "001");
  EXPECT_EQ(table.Entries()[1].EndTag, "999");
  EXPECT_EQ(table.Entries()[1].SortMethod, 2);
  Utf8MarcRecordClass::EnsureGenericFldOrderEntry(table);
  EXPECT_EQ(table.Count(), 1);
}

TEST_F(FieldOrderTest, KeysFollowRuleChanges) {
  record.ClearFldOrder("B");
  record.SetFldOrder("B", "001", "999", 6);
  EXPECT_EQ(Key("245", "10", "$aT"), "001245");
  record.ClearFldOrder("B");
  // The narrow range must be set before 001-999. In the other order the wide rule would hold 245
  // first and the narrow one would never decide.
  record.SetFldOrder("B", "200", "299", 2);
  record.SetFldOrder("B", "001", "999", 6);
  EXPECT_EQ(Key("245", "10", "$aT"), "0012");
  EXPECT_EQ(Key("100", "1 ", "$aN"), "002100");
}

// The part is the tag's first digit and then T when the field has a $t, or a blank when it has
// none. A blank sorts before T, so names come before name-title entries.
TEST_F(FieldOrderTest, TitleMethodPutsFieldsWithoutTitleFirst) {
  const std::string withTitle = Key("700", "1 ", "$aSmith$tWorks");
  const std::string without = Key("700", "1 ", "$aSmith");
  EXPECT_EQ(withTitle, "0057T");
  EXPECT_EQ(without, "0057 ");
  EXPECT_LT(without, withTitle);
}

// An indicator other than 7 or blank stands as it is. For 7 a known $2 source adds its number and
// an unknown one adds its own text; when $2 repeats, the first counts, so nal before rvm gives 3.
TEST_F(FieldOrderTest, SecondIndicatorMethod) {
  struct Case {
    const char *tag;
    const char *indicators;
    const char *text;
    std::string part;
  };
  // The literals with \xFF are split because a hex escape takes in every hex digit after it;
  // written together, \xFF0 would be one escape too large for a char.
  const std::vector<Case> cases = {
      {"650", " 0", "$aX", "0"},
      {"650", " 7", "$aX$2mesh", "72"},
      {"650", " 7", "$aX$2lcshac$5Y", "71"},
      {"650", " 7", "$aX$2other", "7other"},
      {"650", " 7", "$aX$2 mesh", "7 mesh"}, // the source is not trimmed
      {"650", " 7", "$aX", "7"},
      {"650", " 4", "$aX$2mesh", "4"},
      {"654", "  ", "$aX$2lcsh",
       "\xFF"
       "0"},
      {"654", "  ", "$aX$2cash",
       "\xFF"
       "5"},
      {"651", " 7", "$aX$2nal$2rvm", "73"},
      {"653", "  ", "$aX", "9"},
      {"655", " ", "$aX", ""}, // no second indicator at all
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Key(c.tag, c.indicators, c.text), "003" + c.part) << c.tag << c.text;
  }
  // String comparison treats chars as unsigned, so the \xFF that stands for a blank indicator
  // sorts above every digit.
  EXPECT_LT(Key("650", " 0", "$aX"), Key("650", "  ", "$aX"))
      << "a blank second indicator sorts last";

  // A 653 with a blank second indicator takes this setting in place of \xFF, so a low value moves
  // such fields forward among the subjects.
  record.SortingIndicatorFor653Field("1");
  EXPECT_EQ(Key("653", "  ", "$aX"), "0031");
}

// The rank follows the tag, so it orders only fields of the same tag: 5 for the code given in
// parentheses, 6 for the other code, 9 for no match.
TEST_F(FieldOrderTest, LocalMethodRanksTheCallersInstitutionsFirst) {
  test_support::OfFormat(record, "A");
  EXPECT_EQ(Key("642", "  ", "$a1$5DLC"), "005642") << "no institution codes: the tag alone";

  record.Nuc("(DLC) NjP");
  struct Case {
    const char *text;
    const char *rank;
  };
  // When $5 repeats the last one decides: CtY then DLC ranks 5, DLC then CtY ranks 9. Blanks
  // around the code are ignored, and NjP-X ranks with NjP.
  const Case cases[] = {
      {"$aX", "9"},
      {"$aX$5DLC", "5"},
      {"$aX$5 DLC ", "5"},
      {"$aX$5NjP", "6"},
      {"$aX$5NjP-X", "6"},
      {"$aX$5CtY", "9"},
      {"$aX$5CtY$5DLC", "5"},
      {"$aX$5DLC$5CtY", "9"},
      {"$aX$5DLC$bY", "5"},
      // A delimiter right after a delimiter is its code, so no $5 follows; an empty last $5 is
      // found in the local list.
      {"$aX$$5DLC", "9"},
      {"$5DLC$aX$5", "6"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Key("642", "  ", c.text), std::string("005642") + c.rank) << c.text;
  }
}

// The part is the digit 4, one character from $w, or n when there is no $w, and then the
// normalized heading. The $w may stand after the heading and still supplies the character.
TEST_F(FieldOrderTest, ReferenceMethodKeysByTheWCodeAndTheNormalizedHeading) {
  test_support::OfFormat(record, "A");
  // The expected heading goes through the record's own normalizer, so these cases check which text
  // is taken as the heading, not how it is normalized.
  auto norm = [this](const std::string &text) {
    bool trim = true;
    return record.NormString(text, trim);
  };
  struct Case {
    const char *text;
    std::string part;
  };
  const std::vector<Case> cases = {
      {"$aSmith, John", "4n" + norm("Smith, John")},
      {"$wa$aSmith$dX", "4a" + norm("Smith X")},
      {"$wnnaa", "4n" + norm("nnaa")},
      {"$aSmith$wb", "4b" + norm("Smith")},
      {"$aSmith$5DLC", "4n" + norm("Smith")},
      {"$w", "4" + norm("")},
      // An empty $w gives the delimiter that follows it; a lone $w is the heading itself.
      {"$w$aSmith", "4" + kSf + norm("Smith")},
      {"$wb", "4b" + norm("b")},
      // A $5 that begins the heading stays in it; a later one ends it.
      {"$5DLC$aSmith", "4n" + norm("DLC Smith")},
      {"$aSmith$5DLC$wb", "4b" + norm("Smith")},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Key("400", "1 ", c.text), "002" + c.part) << c.text;
}

// The link number is padded to three digits. Only when a point follows do the rest of the link and
// the tag come after it: 1.2 in an 853 gives 001.2853, while a plain 12 gives 012.
TEST_F(FieldOrderTest, FieldLinkMethodKeepsLinkedFieldsTogether) {
  test_support::OfFormat(record, "H");
  struct Case {
    const char *text;
    std::string part;
  };
  // The first $8 counts even when empty, so an empty one followed by a filled one still gives 000.
  // Numbers of more than three digits are kept whole.
  const std::vector<Case> cases = {
      {"$81.2$aX", "001.2853"}, {"$812$aX", "012"},        {"$aX", "000"},
      {"$8 3 $aX", "003"},      {"$81234.5", "1234.5853"}, {"$812.1", "012.1853"},
      {"$8123.1", "123.1853"},  {"$8.5", "000.5853"},      {"$8", "000"},
      {"$aX$$8 5", "000"},      {"$aX$8$81", "000"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Key("853", "  ", c.text), "002" + c.part) << c.text;
}

// Methods without a key part of their own leave fields in one range equal, whatever their tags.
// Method 9 is the exception and drops even the rule number.
TEST_F(FieldOrderTest, OtherMethodsGiveTheRuleNumberAlone) {
  record.ClearFldOrder("B");
  record.SetFldOrder("B", "100", "199", 0);
  record.SetFldOrder("B", "200", "299", 11);
  record.SetFldOrder("B", "300", "399", -3);
  record.SetFldOrder("B", "400", "499", 9);
  // Turns pairing on, so the 400 field with a $6 below would get a link part if method 9 allowed
  // one.
  record.SetFldOrder("B", "880", "880", 8);
  EXPECT_EQ(Key("100", "  ", "$aX"), "001");
  EXPECT_EQ(Key("245", "  ", "$aX"), "002");
  EXPECT_EQ(Key("300", "  ", "$aX"), "003");
  EXPECT_EQ(Key("400", "  ", "$aX$6880-01"), "*") << "a catch-all key stands alone";
  EXPECT_EQ(Summary("B"), "100-199 in generic order\r\n200-299 in generic order\r\n"
                          "300-399 in generic order\r\n400-499 in generic order");
}

// An 880 is keyed under the tag named in its $6, so it gets the rule of its partner. The link part
// is the delimiter, the code 6 and the link number in three digits; the 880 adds a blank and G.
TEST_F(FieldOrderTest, PairedFieldsGetLinkParts) {
  const std::string field = Key("245", "10", "$6880-01$aTitle");
  const std::string partner = Key("880", "10", "$6245-01/(N$aTitle");
  EXPECT_EQ(field, "001245" + kSf + "6001");
  EXPECT_EQ(partner, "001245" + kSf + "6001 G");
  // The partner's key is the field's key with more text after it, so it sorts directly behind. The
  // sixth character, 5 against 6, keeps both before any 246.
  EXPECT_LT(field, partner);
  EXPECT_LT(partner, Key("246", "10", "$aOther"));

  struct Case {
    const char *tag;
    const char *text;
    std::string key;
  };
  // A link number of zero, or one that is not a number, pairs with nothing, so the raw text after
  // the linked tag is appended instead. The $6 need not be the first subfield, as the 500 case
  // shows.
  const std::vector<Case> cases = {
      {"880", "$6245-00$aT", "001245-00"},          // a zero number keeps the raw text
      {"880", "$6245$aT", "001245" + kSf + "6000"}, // nothing after the tag
      {"880", "$6 650-02 $aT", "0030" + kSf + "6002 G"},
      {"100", "$6880-03", "001100" + kSf + "6003"},
      {"100", "$6880", "001100"},
      {"100", "$6880-00", "001100-00"},
      {"100", "$6880-xx", "001100-xx"},
      {"500", "$aNote$6880-04", "0025" + kSf + "6004"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Key(c.tag, " 0", c.text), c.key) << c.text;
}

TEST_F(FieldOrderTest, WithoutPairingLinkedFieldsHaveNoLinkPart) {
  // Clearing drops the pairing flag and a by-tag rule does not raise it again, so the 880 below
  // sorts under its own tag, far from its 245.
  record.ClearFldOrder("B");
  record.SetFldOrder("B", "001", "999", 6);
  EXPECT_FALSE(record.PairingFlagOf(FormatGroup::Bibliographic));
  EXPECT_EQ(Key("245", "10", "$6880-01$aT"), "001245");
  EXPECT_EQ(Key("880", "10", "$6245-01$aT"), "001880");
}

TEST_F(FieldOrderTest, LcPairingKeysA600Partner880AsIfItsThesaurusWereLcsh) {
  record.SetFldOrder("B", "880", "880", 10);
  // The 880 carries second indicator 4, which would give 0034, but LC pairing keys it as 0. The
  // 700 partner below goes by the title method, which does not use that indicator.
  EXPECT_EQ(Key("880", " 4", "$6650-01$aX"), "0030" + kSf + "6001 G");
  EXPECT_EQ(Key("880", " 4", "$6700-01$aX"), "0057 " + kSf + "6001 G");
  // In the authority format 700 is held by the eleventh rule, by second indicator, and the 4
  // stays, since the flag was set for the bibliographic group only.
  test_support::OfFormat(record, "A");
  EXPECT_EQ(Key("880", " 4", "$6700-01$aX"), "0114" + kSf + "6001 G")
      << "the LC variant is a bibliographic rule";
}

// Padding alone would put 1000 before 999 in a text comparison, so longer numbers need another
// form. Cutting them to three digits would also make 1001 collide with 001.
TEST_F(FieldOrderTest, LargeLinkNumbersStayInOrder) {
  const std::string n999 = Key("100", "  ", "$6880-999");
  const std::string n1000 = Key("100", "  ", "$6880-1000");
  const std::string n12345 = Key("100", "  ", "$6880-12345");
  EXPECT_EQ(n999, "001100" + kSf + "6999");
  EXPECT_LT(n999, n1000);
  EXPECT_LT(n1000, n12345);
  EXPECT_NE(Key("100", "  ", "$6880-1001"), Key("100", "  ", "$6880-001"));
}

TEST_F(FieldOrderTest, MoreThan999RulesKeepTheirOrder) {
  record.ClearFldOrder("B");
  char tag[8];
  // Each rule holds exactly one four-digit tag, so the tag asked for picks the rule number: tag
  // 0999 gives rule 999 and the key 9990999.
  for (int n = 1; n <= 1001; ++n) {
    std::snprintf(tag, sizeof tag, "%04d", n);
    record.SetFldOrder("B", tag, tag, 6);
  }
  const std::string rule999 = Key("0999", "  ", "$aX");
  const std::string rule1000 = Key("1000", "  ", "$aX");
  EXPECT_EQ(rule999, "9990999");
  EXPECT_LT(Key("0001", "  ", "$aX"), rule999);
  // Compared as plain digits, 1000 would sort before 999. The order must hold across the step from
  // three digits to four.
  EXPECT_LT(rule999, rule1000);
  EXPECT_LT(rule1000, Key("1001", "  ", "$aX"));
}

TEST_F(FieldOrderTest, SortMethodKeywords) {
  struct Case {
    const char *keyword;
    Integer method;
  };
  // The digits are keywords, not method numbers: 7 means method 1 and 2 means method 3. Case is
  // ignored but outer blanks are not, and whatever is not recognized becomes generic, method 2.
  const Case cases[] = {
      {"7", 1},       {"INDICATOR2", 3}, {"2", 3},         {"ind2", 3},      {"Indic2", 3},
      {"LOCAL", 4},   {"5", 4},          {"nuc", 4},       {"REFERENCE", 5}, {"ref", 5},
      {"TAG", 6},     {"t", 6},          {"SFD8", 7},      {"PAIRED", 8},    {"p", 8},
      {"Pair", 8},    {"PAIRED LC", 10}, {"pairedlc", 10}, {"PLC", 10},      {"P LC", 10},
      {"PAIRLC", 10}, {"pair lc", 10},   {"Generic", 2},   {"", 2},          {" TAG", 2},
      {"TAG ", 2},    {"9", 2},          {"1", 2},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Utf8MarcRecordClass::ParseFldSortMethod(c.keyword), c.method) << c.keyword;
  }
}

TEST_F(FieldOrderTest, SortingIndicatorFor653Field) {
  struct Case {
    const char *value;
    const char *stored;
  };
  // The value is trimmed and its first character kept if it is a digit, so 12 is stored as 1.
  // Anything else, including an empty value, gives 9.
  const Case cases[] = {{"1", "1"}, {"12", "1"}, {" 5 ", "5"}, {"x", "9"},
                        {"", "9"},  {"  ", "9"}, {"0", "0"},   {"a1", "9"}};
  for (const Case &c : cases) {
    // Set to 3 before each case, so that a stored 9 proves a reset and not a value left from the
    // case before.
    record.SortingIndicatorFor653Field("3");
    record.SortingIndicatorFor653Field(c.value);
    EXPECT_EQ(record.SortingIndicatorFor653Field(), c.stored) << '"' << c.value << '"';
  }
}

TEST_F(FieldOrderTest, OptionsAndFlags) {
  EXPECT_TRUE(record.TestFieldOrder());
  EXPECT_TRUE(record.TestSubfieldOrder());
  EXPECT_FALSE(record.MakeNoChange());
  record.TestFieldOrder(false);
  record.TestSubfieldOrder(false);
  record.MakeNoChange(true);
  EXPECT_TRUE(!record.TestFieldOrder());
  EXPECT_TRUE(!record.TestSubfieldOrder());
  EXPECT_FALSE(record.TestFieldOrder());
  EXPECT_FALSE(record.TestSubfieldOrder());
  EXPECT_TRUE(record.MakeNoChange());

  // Changing the options does not raise any of the result flags.
  EXPECT_FALSE(record.FldsOutOfOrder());
  EXPECT_FALSE(record.SubfieldsOutOfOrder());
  EXPECT_FALSE(record.MarcRecordModified());
  EXPECT_FALSE(record.FldOrderChanged());
  EXPECT_FALSE(record.SfdOrderChanged());
  EXPECT_EQ(record.FldsWithSfdsOutOfOrder(), "");
  record.TestFieldOrder(true);
  record.TestSubfieldOrder(true);
  record.MakeNoChange(false);
  test_support::SetEveryOrderFlag(record);
  EXPECT_TRUE(record.FldsOutOfOrder());
  EXPECT_TRUE(record.SubfieldsOutOfOrder());
  EXPECT_TRUE(record.MarcRecordModified());
  EXPECT_TRUE(record.FldOrderChanged());
  EXPECT_TRUE(record.SfdOrderChanged());
  EXPECT_EQ(record.FldsWithSfdsOutOfOrder(), "245 700");
}

TEST_F(FieldOrderTest, EveryKeySelectsTheSubfieldRuleOfItsTag) {
  Key("245", "10", "$aT");
  EXPECT_EQ(RecordTestAccess::SelectedSubfieldRule(record)->Tag, "245");
  // The 880 has no subfield rule of its own and gets the last one, 891. Its key is still made
  // under the linked tag 100, so the two choices use different tags.
  Key("880", "10", "$6100-01$aT");
  EXPECT_EQ(RecordTestAccess::SelectedSubfieldRule(record)->Tag, "891")
      << "the tag received, not the linked one";
}

// The key of a numeric tag, made from what its rule tells once the rules change, is the key that
// the rule's method makes for it: that of the first rule holding the tag, else the last, whether
// the rules number fewer than 1000 or more, and whatever rules were added at run time.
TEST_F(FieldOrderTest, EveryNumericTagIsKeyedByTheFirstRuleHoldingItAsItsMethodKeysIt) {
  // A plain scan that serves as the reference for the faster lookup. Tags compare as texts, and an
  // empty table gives 0, in which case the caller reads the method from slot 0.
  const auto ruleOf = [this](const std::string &tag) {
    const FieldOrderTable &table = record.FldOrderTableOf(FormatGroup::Bibliographic);
    for (int n = 1; n <= table.Count(); ++n) {
      const FieldOrderEntry &rule = table.Entries()[static_cast<std::size_t>(n)];
      if (rule.BeginTag <= tag && rule.EndTag >= tag)
        return n;
    }
    return table.Count();
  };
  const auto expectKeysOfEveryTag = [&](const std::string &indicators, const std::string &text) {
    const FieldOrderTable &table = record.FldOrderTableOf(FormatGroup::Bibliographic);
    char tag[4];
    for (int number = 0; number < 1000; ++number) {
      std::snprintf(tag, sizeof tag, "%03d", number);
      const int rule = ruleOf(tag);
      const Integer method = table.Entries()[static_cast<std::size_t>(rule)].SortMethod;
      // The expected key is made directly from the rule and its method, without the per-tag
      // lookup. A failed assertion leaves only this lambda, so one wrong tag ends the pass instead
      // of reporting up to a thousand.
      ASSERT_EQ(Key(tag, indicators, text),
                record.FldOrderSortKey(rule, method, tag, indicators, Marc(text)))
          << tag << " " << text;
    }
  };
  // Every method, in ranges that overlap; the built-in rules first.
  expectKeysOfEveryTag("14", "$aSmith$tWorks$2mesh$5DLC$8 3.1$wa");
  record.ClearFldOrder("B");
  expectKeysOfEveryTag("10", "$aX"); // no rule at all
  const Integer methods[] = {1, 2, 3, 4, 5, 6, 7, 9, 0, 11};
  // Each hundred gets two ranges that share 50-79. For example, 655 lies in 600-679 and 650-699
  // and is keyed by the earlier one, method 7, while 690 lies only in the later one, method 11.
  for (int n = 0; n < 10; ++n) {
    const std::string begin = std::to_string(n) + "00";
    record.SetFldOrder("B", begin, std::to_string(n) + "79", methods[n]);
    record.SetFldOrder("B", std::to_string(n) + "50", std::to_string(n) + "99",
                       methods[(n + 3) % 10]);
  }
  record.SetFldOrder("B", "650", "650", 8); // a pairing rule adds a generic range
  // With an institution code set, the local ranges, such as 300-379, add a rank after the tag.
  record.Nuc("DLC");
  record.SortingIndicatorFor653Field("4");
  for (const char *text : {"$aSmith$tWorks$2mesh$5DLC$8 3.1$wa", "$aX", ""}) {
    expectKeysOfEveryTag(" 7", text);
    expectKeysOfEveryTag("  ", text);
  }
  // Ranges whose tags are not of three digits hold the three-digit tags between them as texts
  // compare: "1" begins before "100", "2455" ends after "245".
  record.ClearFldOrder("B");
  // As texts this range holds 240 to 245 but not 246, which is greater than 2455.
  record.SetFldOrder("B", "24", "2455", 6);
  // This holds 100 to 199; 200 is already greater than the end tag 2.
  record.SetFldOrder("B", "1", "2", 3);
  record.SetFldOrder("B", "5", "59", 2);
  record.SetFldOrder("B", "9", "8", 6); // holds no tag
  // No three-digit tag is held here, since even 000 is greater than 0. As the last rule it still
  // keys every tag that the others leave over.
  record.SetFldOrder("B", "", "0", 5);
  expectKeysOfEveryTag(" 7", "$aX$2mesh");
  // Rule numbers beyond 999 come with a mark before their digits.
  record.ClearFldOrder("B");
  // X sorts after the digits, so these thousand rules hold no numeric tag and only push the next
  // ones to numbers 1001 and up.
  for (int n = 0; n < 1000; ++n)
    record.SetFldOrder("B", "X00", "X99", 6);
  record.SetFldOrder("B", "001", "499", 6);
  record.SetFldOrder("B", "500", "899", 2);
  record.SetFldOrder("B", "900", "999", 9);
  expectKeysOfEveryTag("10", "$aX");
  // The mark is a colon, the character right after 9, so a marked number sorts behind every
  // three-digit one. Here it is followed by 1001 and the tag 245.
  EXPECT_EQ(Key("245", "10", "$aX"), ":1001245");
  EXPECT_EQ(Key("500", "10", "$aX"), ":10025");
  EXPECT_EQ(Key("950", "10", "$aX"), "*");
  EXPECT_LT(Key("245", "10", "$aX"), Key("500", "10", "$aX"));
}

// A key selects its tag's subfield rule whether the table's index of tags is still to be built,
// built, or kept up to date as rules are added; a tag without a rule of its own gets the last.
TEST_F(FieldOrderTest, TheSubfieldRuleOfATagIsFoundAsTheTableOfRulesGrows) {
  record.ClearSfdOrder("B");
  record.SetSfdOrder("B", "245", "ba");
  record.SetSfdOrder("B", "100", "ad");
  // The key itself is thrown away; the call is made for the subfield rule that it selects.
  const auto selected = [this](const std::string &tag) {
    Key(tag, "10", "$aT");
    return RecordTestAccess::SelectedSubfieldRule(record)->Tag;
  };
  EXPECT_EQ(selected("245"), "245");
  EXPECT_EQ(selected("100"), "100");
  // 500 has no rule yet and gets the last one added, 100. Once its own rule is set below, the same
  // question must give 500, so an earlier answer must not be kept.
  EXPECT_EQ(selected("500"), "100");
  EXPECT_EQ(selected("24X"), "100");
  record.SetSfdOrder("B", "500", "a");
  record.SetSfdOrder("B", "24X", "a");
  EXPECT_EQ(selected("500"), "500");
  EXPECT_EQ(selected("24X"), "24X");
  EXPECT_EQ(selected("245"), "245");
  record.ClearSfdOrder("B");
  EXPECT_EQ(selected("245"), "") << "an empty table: no rule";
  // The table's only rule is also its last, so it serves 245 as well as 650.
  record.SetSfdOrder("B", "650", "a x");
  EXPECT_EQ(selected("245"), "650");
  EXPECT_EQ(selected("650"), "650");
}

// The subfield rule that a key selects for each numeric tag, worked out once per change of the
// rules, is the first rule of the tag in the table in force, else its last, else none: under the
// built-in rules as they are put in force and as a load completes them, and under rules of the
// object's own, after every change.
TEST_F(FieldOrderTest, EveryNumericTagSelectsItsFirstSubfieldRuleElseTheLast) {
  const auto expectRulesOfEveryTag = [this](const char *when) {
    // Fetched anew on each call, because a change between calls can put another table in force.
    const SubfieldOrderTable &table = record.SfdOrderTableOf(FormatGroup::Bibliographic);
    char tag[4];
    for (int number = 0; number < 1000; ++number) {
      std::snprintf(tag, sizeof tag, "%03d", number);
      // Starts at the last rule, or 0 for an empty table. The scan then runs downwards, so among
      // rules with the same tag the one with the lowest number is kept.
      int expected = table.Count;
      for (int n = table.Count; n >= 1; --n) {
        if (table.Entries[static_cast<std::size_t>(n)].Tag == tag)
          expected = n;
      }
      const SubfieldOrderEntry *rule =
          expected == 0 ? &kNoSubfieldOrder : &table.Entries[static_cast<std::size_t>(expected)];
      Key(tag, "10", "$aX");
      // Addresses are compared, not contents, so an equal rule in another table, such as a copy no
      // longer in force, would fail.
      ASSERT_EQ(RecordTestAccess::SelectedSubfieldRule(record), rule) << when << " " << tag;
      record.SelectSfdOrderForTag(tag);
      ASSERT_EQ(RecordTestAccess::SelectedSubfieldRule(record), rule) << when << " " << tag;
    }
  };
  expectRulesOfEveryTag("built in");
  record.ClearSfdOrder("B");
  expectRulesOfEveryTag("cleared");
  record.SetSfdOrder("B", "650", "ax");
  record.SetSfdOrder("B", "245", "ab");
  expectRulesOfEveryTag("two rules");
  record.SetSfdOrder("B", "100", "a");
  record.SetSfdOrder("B", "24X", "a");
  expectRulesOfEveryTag("four rules");
  record.FldOrderFolder(std::string(VELLUM_TEST_DATA_DIR) + "/order_config");
  expectRulesOfEveryTag("from an order folder");
  record.SetDefaultSfdOrderBib();
  record.SetSfdOrder("B", "999", "ba"); // the built-in rules copied, then one added
  expectRulesOfEveryTag("built in and one more");
  record.SetDefaultSfdOrderBib();
  record.MarcRecordIn(test_support::SmallBookRecord());
  expectRulesOfEveryTag("completed by a load");
  // Subfield rules differ here from field rules, which stay locked while the record holds fields.
  // After this, each tag must select the shared empty rule.
  record.ClearSfdOrder("B"); // allowed while the record holds fields
  expectRulesOfEveryTag("cleared after the load");
}

} // namespace
} // namespace vellum
