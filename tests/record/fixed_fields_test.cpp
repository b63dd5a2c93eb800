/*
 * Checks how a record reads, overwrites and creates the text of its 006, 007 and 008 by position
 * and length. Get008Value and Change008Value look up the 008 wherever the cursor stands, while
 * GetFixedField and ChangeFixedField work on the field the cursor is on. Tests build a small
 * record, make the call, and compare text, Changed flag and cursor. Slots count from 0, and raw
 * slots are read where the getters would hide the state.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/fixed_clock.h"
#include "support/record_setup.h"
#include "support/store_helpers.h"
#include "vellumcrafter/automation_types.h"

namespace vellum {
namespace {

using test_support::AppendControlField;
using test_support::AppendField;
using test_support::kSf;

// A 40-character 008 whose character at each position says where it stands: "0123456789" and so
// on, so a read shows which positions it covers.
const std::string kBooks008 = "0123456789abcdefghijABCDEFGHIJklmnopqrst";
const std::string kHoldings008 = "0123456789abcdefghijABCDEFGHIJkl"; // 32 characters

// The date every test here runs on: 29 February 2024.
constexpr const char *kToday = "240229";

// 001, 008, 245; the cursor on the 245's second subfield.
struct Record008 {
  explicit Record008(const std::string &text) {
    AppendControlField(record, "001", "id");
    AppendControlField(record, "008", text);
    AppendField(record, {"245", "10", {{"a", "Title"}, {"b", "rest"}}});
    // The 001 is slot 0, the 008 slot 1 and the 245 slot 2. With the cursor away from the 008, a
    // call that moved it there and did not put it back would show.
    record.FldPointer(2);
    record.SfdPointer(1);
  }
  Utf8MarcRecordClass record;
};

// ---- Get008Value ----

TEST(Get008ValueTest, ReadsPositionsOfTheLive008) {
  struct Case {
    const std::string *text;
    int position;
    int length;
    std::string expected;
  };
  // The limit is 40 positions, not the length of the text. 36 + 5 is 41 and gives nothing at all,
  // although four characters are there; in the 32-character text 30 + 5 is within 40, so the two
  // characters that exist come back.
  const Case cases[] = {
      {&kBooks008, 0, 6, "012345"},   {&kBooks008, 35, 5, "pqrst"},
      {&kBooks008, 36, 5, ""}, // beyond 40 positions
      {&kBooks008, 0, 40, kBooks008}, {&kBooks008, 0, 0, ""},
      {&kBooks008, -1, 2, ""},        {&kHoldings008, 30, 5, "kl"}, // cut short where the text ends
      {&kHoldings008, 32, 1, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.position) + "," + std::to_string(c.length));
    Record008 r(*c.text);
    EXPECT_EQ(
        r.record.Get008Value(static_cast<Integer>(c.position), static_cast<Integer>(c.length)),
        c.expected);
    EXPECT_EQ(r.record.FldPointer(), 2);
    EXPECT_EQ(r.record.SfdPointer(), 1);
  }
}

TEST(Get008ValueTest, WithoutA008ThereIsNothingToRead) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.Get008Value(0, 6), "");
  AppendControlField(record, "001", "id");
  EXPECT_EQ(record.Get008Value(0, 6), "");
}

// The blanks stand for up to 40 positions: 7 + 4 is 11 and gives four blanks, 38 + 4 is 42 and
// gives nothing.
TEST(Get008ValueTest, An008WithoutTextReadsAsBlanks) {
  Utf8MarcRecordClass record;
  AppendField(record, {"008", "", {}});
  EXPECT_EQ(record.Get008Value(7, 4), "    ");
  EXPECT_EQ(record.Get008Value(38, 4), "");
}

TEST(Get008ValueTest, ADeletedOrRetagged008IsNoLongerTheRecords008) {
  Record008 deleted(kBooks008);
  test_support::FieldAtSlot(deleted.record, 1).Deleted = true;
  EXPECT_EQ(deleted.record.Get008Value(0, 6), "");
  deleted.record.Change008Value(0, "999999");
  // Get008Value no longer finds this field, so only the raw slot can show that the refused change
  // left text and flag alone.
  EXPECT_EQ(RecordTestAccess::Slots(deleted.record)[1].Subfields[0].Text, kBooks008);
  EXPECT_FALSE(RecordTestAccess::Slots(deleted.record)[1].Changed);

  Record008 retagged(kBooks008);
  test_support::FieldAtSlot(retagged.record, 1).Tag = "009";
  EXPECT_EQ(retagged.record.Get008Value(0, 6), "");
  EXPECT_EQ(retagged.record.Live008Field(), nullptr);
}

// ---- Change008Value ----

TEST(Change008ValueTest, OverwritesPositionsThatFit) {
  const std::string other40(40, 'z');
  struct Case {
    const char *name;
    const std::string *text;
    int position;
    std::string value;
    std::string expected; // the 008 after the change; equal to the text when nothing changes
  };
  // A value is written whole or not at all: 1 + 40 is 41 and changes nothing, 39 + 1 is 40 and
  // fits. Behind a short text there is no padding: the value for position 34 of a 32-character 008
  // lands at 32 and 33.
  const Case cases[] = {
      {"whole 008", &kBooks008, 0, other40, other40},
      {"one past the end", &kBooks008, 1, other40, kBooks008},
      {"last position", &kBooks008, 39, "Z", kBooks008.substr(0, 39) + "Z"},
      {"inside", &kBooks008, 7, "XYZ", "0123456XYZabcdefghijABCDEFGHIJklmnopqrst"},
      {"empty value", &kBooks008, 3, "", kBooks008},
      {"negative position", &kBooks008, -1, "ab", kBooks008},
      {"beyond a short 008 appends", &kHoldings008, 34, "ab", kHoldings008 + "ab"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Record008 r(*c.text);
    // Cleared first, so that a set flag afterwards can only come from the call under test.
    test_support::FieldAtSlot(r.record, 1).Changed = false;
    r.record.Change008Value(static_cast<Integer>(c.position), c.value);
    EXPECT_EQ(RecordTestAccess::Slots(r.record)[1].Subfields[0].Text, c.expected);
    EXPECT_EQ(RecordTestAccess::Slots(r.record)[1].Changed, c.expected != *c.text);
    EXPECT_EQ(r.record.FldPointer(), 2);
    EXPECT_EQ(r.record.SfdPointer(), 1);
  }
}

TEST(Change008ValueTest, GivesAn008WithoutTextItsTextAndFreshNormalForms) {
  Utf8MarcRecordClass record;
  AppendField(record, {"008", "", {}});
  record.Change008Value(0, "850101s1985");
  EXPECT_EQ(record.Get008Value(0, 11), "850101s1985");
  record.FldPointer(0);
  EXPECT_EQ(record.FldText(), "850101s1985");
  // The search gives a capital S and only the first 7 of the 11 characters, so it relies on the
  // new text having got a normal form to match against.
  EXPECT_TRUE(record.SfdFindFirst("9", "850101S"));

  record.Change008Value(6, "t");
  EXPECT_EQ(record.FldText(), "850101t1985");
  // A second change must renew the normal form too; one kept from the first change would still
  // stand for 850101s1985.
  EXPECT_EQ(record.SfdNorm(), record.NormString("850101t1985", true));
}

TEST(Fld008LengthTest, AnswersTheLengthOfTheLoaded008) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.Fld008Length(), 0);
  record.MarcRecordIn(test_support::SmallBookRecord());
  EXPECT_EQ(record.Fld008Length(), 40);
}

TEST(Change008ValueTest, ThroughTheFieldStoreOnlyALive008IsTheRecords008) {
  Utf8MarcRecordClass record;
  record.FldAdd("001", "", "id");
  record.FldAdd("008", "", kBooks008);
  record.FldAdd("245", "10", kSf + "aTitle");
  record.Change008Value(7, "XYZ");
  EXPECT_EQ(record.Get008Value(6, 5), "6XYZa");
  EXPECT_EQ(record.FldTag(), "245");

  // FldDelete takes the current field, which is still the 245, so the 008 has to be found first.
  ASSERT_TRUE(record.FldFindFirst("008"));
  record.FldDelete();
  EXPECT_EQ(record.Get008Value(0, 6), "");
  // With the old 008 deleted, a new one is a field of its own.
  record.FldAdd("008", "", std::string(40, 'n'));
  EXPECT_EQ(record.Get008Value(0, 6), "nnnnnn");
  EXPECT_TRUE(record.FldFindFirst("008"));
  EXPECT_EQ(record.FldText(), std::string(40, 'n'));
}

// ---- GetFixedField ----

TEST(GetFixedFieldTest, ReadsTheCurrent006007Or008) {
  Utf8MarcRecordClass record;
  AppendControlField(record, "006", "abcdefghijklmnopqr");
  AppendControlField(record, "007", "cr una");
  AppendField(record, {"245", "10", {{"a", "Title"}}});
  struct Case {
    int slot;
    int position;
    int length;
    std::string expected;
  };
  // A read that runs past the text is cut short: 16 + 5 in the 18-character 006 gives its last two
  // characters. Slot 2 is the 245 and -1 is no field; both give an empty text. The last case shows
  // that the tag is looked at before the arguments, since -1 on a 007 is an error.
  const Case cases[] = {
      {0, 0, 3, "abc"}, {0, 16, 5, "qr"}, {0, 18, 1, ""}, {0, 3, 0, ""},
      {1, 0, 2, "cr"},  {2, 0, 1, ""},    {-1, 0, 1, ""}, {2, -1, 1, ""}, // refused later
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.slot) + ":" + std::to_string(c.position));
    record.FldPointer(static_cast<Integer>(c.slot));
    EXPECT_EQ(
        record.GetFixedField(static_cast<Integer>(c.position), static_cast<Integer>(c.length)),
        c.expected);
  }
}

TEST(GetFixedFieldTest, NegativeArgumentsOnAFixedFieldAreAnInvalidCall) {
  Utf8MarcRecordClass record;
  AppendControlField(record, "007", "cr una");
  record.FldPointer(0);
  for (const auto &[position, length] : {std::pair<int, int>{-1, 1}, {0, -1}}) {
    try {
      record.GetFixedField(static_cast<Integer>(position), static_cast<Integer>(length));
      ADD_FAILURE() << "no error for " << position << "," << length;
    } catch (const AutomationError &error) {
      EXPECT_EQ(error.Number(), errors::kInvalidCall);
    }
  }
}

// ---- ChangeFixedField ----

TEST(ChangeFixedFieldTest, AnEmpty007StartsFromThePatternOfItsCategory) {
  const std::string fill = "|";
  struct Case {
    int position;
    int length;
    std::string value;
    std::string expected;
  };
  // At position 0 the value picks the pattern: m gives 23 characters, r 11, and x, M and mm 14. At
  // another position the pattern is 8 blanks. The change is then applied to it and may alter the
  // length: m put over 2 characters leaves 23 - 2 + 1 = 22.
  const Case cases[] = {
      {0, 1, "m", "m" + std::string(16, ' ') + std::string(6, '|')},
      {0, 1, "x", "x" + std::string(13, ' ')},
      {0, 1, "r", "r" + std::string(8, ' ') + "||"},
      {5, 1, "a", "     a  "},
      {0, 2, "m", "m" + std::string(15, ' ') + std::string(6, '|')},
      {0, 2, "mm", "mm" + std::string(12, ' ')},
      {0, 1, "M", "M" + std::string(13, ' ')}, // categories compare case-sensitively
      {20, 1, "a", std::string(8, ' ')},       // the pattern stays when the change does not fit
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.position) + "," + std::to_string(c.length) + "," + c.value);
    Utf8MarcRecordClass record;
    AppendField(record, {"007", "", {}});
    record.FldPointer(0);
    record.ChangeFixedField(static_cast<Integer>(c.position), static_cast<Integer>(c.length),
                            c.value);
    EXPECT_EQ(record.FldText(), c.expected);
    // Unlike Change008Value, this call leaves Changed as it was, even though the text is new.
    EXPECT_FALSE(RecordTestAccess::Slots(record)[0].Changed);
  }
}

TEST(ChangeFixedFieldTest, AnEmpty006Or008StartsFromItsPattern) {
  struct Case {
    const char *tag;
    const char *format;
    std::size_t length;
  };
  const Case cases[] = {
      {"006", "B", 18}, {"008", "B", 40}, {"008", "H", 32}, {"008", "Q", 15}, {"008", "W", 14},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + c.format);
    Utf8MarcRecordClass record;
    test_support::OfFormat(record, c.format);
    AppendField(record, {c.tag, "", {}});
    record.FldPointer(0);
    // The 008 pattern begins with today's date, so the clock must be fixed before the call that
    // builds it.
    test_support::FixedClock clock;
    record.ChangeFixedField(6, 1, "s");
    const std::string text = record.FldText();
    ASSERT_EQ(text.size(), c.length);
    EXPECT_EQ(text[6], 's');
    if (std::string(c.tag) == "008") {
      EXPECT_EQ(text.substr(0, 6), kToday);
      // After the date this pattern is all blanks, without the codes that Default008 puts there.
      // For H that is 6 + 1 + 25 = 32.
      EXPECT_EQ(text.substr(7), std::string(c.length - 7, ' '));
    } else {
      EXPECT_EQ(text, std::string(6, ' ') + "s" + std::string(11, ' '));
    }
  }
}

TEST(ChangeFixedFieldTest, ChangesWithinTheTextOfAFilledField) {
  struct Case {
    int position;
    int length;
    std::string value;
    std::string expected;
  };
  // The replaced range must end within the text: 38 + 3 is 41 and is refused, 37 + 3 is 40 and
  // fits. The value may be shorter than the range, so X over 3 characters leaves 38. A negative
  // position changes nothing and raises no error, unlike in GetFixedField.
  const Case cases[] = {
      {38, 3, "XYZ", kBooks008},
      {37, 3, "XYZ", kBooks008.substr(0, 37) + "XYZ"},
      {0, 1, "XY", "XY" + kBooks008.substr(1)}, // a longer value lengthens the field
      {0, 3, "X", "X" + kBooks008.substr(3)},
      {0, 0, "X", kBooks008},
      {-1, 1, "X", kBooks008},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.position) + "," + std::to_string(c.length) + "," + c.value);
    Record008 r(kBooks008);
    test_support::FieldAtSlot(r.record, 1).Changed = false;
    r.record.FldPointer(1);
    // The change needs a current field but no current subfield, and must not select one.
    r.record.SfdPointer(-1);
    r.record.ChangeFixedField(static_cast<Integer>(c.position), static_cast<Integer>(c.length),
                              c.value);
    EXPECT_EQ(r.record.FldText(), c.expected);
    EXPECT_FALSE(RecordTestAccess::Slots(r.record)[1].Changed);
    EXPECT_EQ(r.record.FldPointer(), 1);
    EXPECT_EQ(r.record.SfdPointer(), -1);
  }
}

TEST(ChangeFixedFieldTest, OnlyTheCurrentFixedFieldChanges) {
  Record008 r(kBooks008);
  r.record.ChangeFixedField(0, 1, "X"); // the 245 is current
  EXPECT_EQ(r.record.FldText(), kSf + "aTitle" + kSf + "brest");
  // With no current field the call does nothing; it does not fall back on the record's 008.
  r.record.FldPointer(-1);
  r.record.ChangeFixedField(0, 1, "X");
  EXPECT_EQ(r.record.Get008Value(0, 40), kBooks008);
}

// ---- Default008 ----

TEST(Default008Test, DatePlusThePatternOfTheFormat) {
  Utf8MarcRecordClass record;
  struct Case {
    const char *format;
    std::size_t length;
    std::vector<std::pair<std::size_t, char>> positions;
  };
  const Case cases[] = {
      {"A", 40, {{6, 'n'}, {7, '|'}, {9, 'a'}, {17, 'n'}, {29, 'n'}, {39, 'd'}}},
      {"B", 40, {{6, 'n'}, {29, '0'}, {33, '0'}, {39, 'd'}, {7, ' '}}},
      {"H", 32, {{6, '0'}, {7, 'u'}, {12, '8'}, {31, '0'}}},
      {"Q", 15, {{6, 'u'}, {14, 'k'}}},
      {"W", 14, {{6, 'a'}, {13, 'a'}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.format);
    const std::string text = record.Default008(c.format, "240229");
    ASSERT_EQ(text.size(), c.length);
    EXPECT_EQ(text.substr(0, 6), "240229");
    for (const auto &[position, octet] : c.positions)
      EXPECT_EQ(text[position], octet) << position;
  }
}

TEST(Default008Test, MixedMaterialsGetABibliographicDefault) {
  Utf8MarcRecordClass record;
  const std::string text = record.Default008("U", "991231");
  // 6 date characters, n, 32 blanks and d make the 40 of a bibliographic 008.
  EXPECT_EQ(text, "991231n" + std::string(32, ' ') + "d");
}

TEST(Default008Test, OtherLettersAndDates) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.Default008("X", "240229"), "");
  EXPECT_EQ(record.Default008("b", "240229"), "");
  EXPECT_EQ(record.Default008("", "240229"), "");
  // A date that is not six characters long, here 5, 8 or none, is replaced by the clock's date
  // rather than cut or padded.
  for (const char *date : {"24022", "20240229", ""}) {
    test_support::FixedClock clock;
    const std::string text = record.Default008("B", date);
    ASSERT_EQ(text.size(), 40U) << date;
    EXPECT_EQ(text.substr(0, 6), kToday) << date;
  }
}

} // namespace
} // namespace vellum
