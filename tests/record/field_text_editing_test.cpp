/*
 * Exercises editing of the current field and subfield of a Utf8MarcRecordClass, checking both the
 * visible text and the stored state behind it. A test adds a field, which becomes current, moves
 * to a subfield and edits it; the edits act on whatever is current, so the positioning calls must
 * come first. Marc() prepares readable "$a" text for storage, and Shown() turns the result back
 * for comparison. Where the changed flag matters, it is cleared after the setup so that only the
 * edit under test can raise it. SubfieldOrder and RecordOrder put deleted entries in parentheses,
 * which tells a marked entry from a removed one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/record_state.h"
#include "support/store_helpers.h"

namespace vellum {
namespace {

using test_support::GoToTag;
using test_support::kFt;
using test_support::kRt;
using test_support::kSf;
using test_support::Marc;
using test_support::RecordOrder;
using test_support::Shown;
using test_support::SubfieldOrder;

// A record whose current field is the given one, with its subfield at `position` (0-based, in
// field order) current.
void Start(Utf8MarcRecordClass &record, const std::string &tag, const std::string &text,
           int position = 0) {
  record.FldAdd(tag, "10", Marc(text));
  record.SfdMoveFirst();
  // Steps forward from the first subfield: position 2 in "$aSmith$d1900-$eauthor" makes two moves
  // and ends on $e.
  for (int i = 0; i < position; ++i)
    record.SfdMoveNext();
}

// ---- Changing the current subfield ----

TEST(SubfieldEditing, ChangeRebuildsTheFieldFromItsLiveSubfields) {
  struct Case {
    std::string tag, text;
    int position;
    std::string code, newText, result;
  };
  // Outer blanks are trimmed from the new text in the 245, so "  New  " is stored as "New", but in
  // 010 $a they are kept: "  85-2 " comes back unchanged. The third case replaces code and text
  // together, turning $cresp into $bsub.
  const std::vector<Case> cases = {
      {"245", "$aOld$cresp", 0, "a", "  New  ", "$aNew$cresp"},
      {"010", "$a  85-1$z9", 0, "a", "  85-2 ", "$a  85-2 $z9"},
      {"245", "$aTitle$cresp", 1, "b", "sub", "$aTitle$bsub"},
      // The rebuilt field is re-stored, so the subfields are put back in order.
      {"100", "$aSmith$d1900-$eauthor", 2, "c", "Sir", "$aSmith$d1900-$cSir"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    Utf8MarcRecordClass record;
    Start(record, c.tag, c.text, c.position);
    // Taken before the edit because the rebuild stores the subfields anew, and the same subfield
    // number must still be current afterwards.
    const int slot = record.SfdPointer();
    record.SfdChange(c.code, c.newText);
    EXPECT_EQ(Shown(record.FldText()), c.result);
    EXPECT_EQ(record.SfdPointer(), slot);
  }
}

// A refused code cancels the whole call: the valid text "New" is not stored under the old code
// either, and the field does not count as changed.
TEST(SubfieldEditing, ChangeRefusesCodesThatAreNotOneStorableOctet) {
  for (const std::string &code : std::vector<std::string>{"", "ab", kSf, kFt, kRt}) {
    SCOPED_TRACE(Shown(code));
    Utf8MarcRecordClass record;
    Start(record, "245", "$aTitle$cresp");
    record.FldChanged(false);
    record.SfdChange(code, "New");
    EXPECT_EQ(Shown(record.FldText()), "$aTitle$cresp");
    EXPECT_EQ(record.SfdText(), "Title");
    EXPECT_FALSE(record.FldChanged());
  }
}

// Deletion is only a mark until the field is rebuilt. Here $b is marked, then changing $c rebuilds
// the field from $a and $c alone. The expected order is "ac" and not "a(b)c", so nothing is left
// for a later undelete.
TEST(SubfieldEditing, ChangeDropsDeletedSubfieldsForGood) {
  Utf8MarcRecordClass record;
  Start(record, "245", "$aTitle$bsub$cresp", 1);
  record.SfdDelete();
  record.SfdMoveNext();
  record.SfdChange("c", "by me");
  EXPECT_EQ(SubfieldOrder(record), "ac");
  EXPECT_EQ(Shown(record.FldText()), "$aTitle$cby me");
}

TEST(SubfieldEditing, ChangeDoesNothingOnAControlFieldOrWithoutASubfield) {
  Utf8MarcRecordClass record;
  record.FldAdd("001", "", "123");
  record.SfdChange("a", "456");
  EXPECT_EQ(record.FldText(), "123");
  record.FldAdd("245", "10", Marc("$aT"));
  // With -1 no subfield is current, although the field itself still is, so all three setters must
  // leave $aT alone.
  record.SfdPointer(-1);
  record.SfdChange("a", "X");
  record.SfdCode("b");
  record.SfdText("X");
  EXPECT_EQ(Shown(record.FldText()), "$aT");
}

TEST(SubfieldEditing, CodeAndTextSettersChangeTheStoredValues) {
  struct Case {
    // True sends the value to SfdCode, false to SfdText.
    bool code;
    std::string value, result;
  };
  // SfdText also accepts a text that brings its own code: "$bsub" put into $aTitle replaces the
  // code as well and gives $bsub, not $a followed by a second subfield.
  const std::vector<Case> cases = {
      {false, "New", "$aNew$cresp"},
      {false, "$bsub", "$bsub$cresp"},
      {true, "b", "$bTitle$cresp"},
  };
  for (const Case &c : cases) {
    for (const bool parked : {false, true}) {
      // Parked before the first subfield, the readers show "" but the setters still work on
      // the stored code and text.
      SCOPED_TRACE(c.value + (parked ? " parked" : ""));
      Utf8MarcRecordClass record;
      Start(record, "245", "$aTitle$cresp");
      if (parked) {
        ASSERT_TRUE(record.SfdMoveTop());
        ASSERT_EQ(record.SfdText(), "");
      }
      if (c.code) {
        record.SfdCode(c.value);
      } else {
        record.SfdText(Marc(c.value));
      }
      EXPECT_EQ(Shown(record.FldText()), c.result);
    }
  }
}

// ---- The whole text of the current field ----

TEST(FieldTextEditing, ReplacesTheWholeText) {
  struct Case {
    std::string tag, text, value, result;
  };
  // Text without a subfield code becomes $a in a data field, so "New" is stored as "$aNew", while
  // a control field takes it as it stands.
  const std::vector<Case> cases = {
      {"245", "$aOld", "$aNew$bsub", "$aNew$bsub"},
      {"245", "$aOld", "New", "$aNew"},
      {"001", "old", "new", "new"},
  };
  for (const Case &c : cases) {
    Utf8MarcRecordClass record;
    record.FldAdd(c.tag, "10", Marc(c.text));
    record.FldText(Marc(c.value));
    EXPECT_EQ(Shown(record.FldText()), c.result);
    EXPECT_TRUE(record.FldChanged());
  }
}

TEST(FieldTextEditing, EmptyTextDeletesEverySubfieldOfADataField) {
  // Also a 245 whose $h carries punctuation: every subfield goes, none is re-stored alive.
  struct Case {
    std::string text, deleted;
  };
  // Deleting such a $h on its own hands " :" over to $a (see
  // TitleDesignationLeavesItsPunctuationBehind); when the whole field is emptied, that must not
  // bring $a back to life.
  for (const Case &c : std::vector<Case>{{"$aTitle$bsub", "(a)(b)"},
                                         {"$aTitle$h[videorecording] :$bsub", "(a)(h)(b)"}}) {
    SCOPED_TRACE(c.text);
    Utf8MarcRecordClass record;
    // Puts the edited 245 behind another field, so that a pointer falling back to the first field
    // would be noticed.
    record.FldAdd("100", "1 ", Marc("$aN"));
    record.FldAdd("245", "10", Marc(c.text));
    const int slot = record.FldPointer();
    record.FldChanged(false);
    record.FldText("");
    EXPECT_EQ(record.FldText(), "");
    EXPECT_EQ(SubfieldOrder(record), c.deleted);
    EXPECT_EQ(record.FldPointer(), slot);
    EXPECT_FALSE(record.FldDeleted());
    EXPECT_TRUE(record.FldChanged());
    // Still two slots: the field was emptied in place, not deleted and added again.
    EXPECT_EQ(PartOf<FieldStore>(record).FieldSlotCount, 2);
  }
}

TEST(FieldTextEditing, EmptyTextClearsAControlFieldForReal) {
  Utf8MarcRecordClass record;
  record.FldAdd("001", "", "ocm123");
  record.FldText("");
  EXPECT_EQ(record.FldText(), "");
  // Looks into the store itself, since an empty FldText() alone could also come from old text
  // hidden behind a deletion mark, as happens in data fields.
  EXPECT_EQ(PartOf<FieldStore>(record).Fields[0].Subfields[0].Text, "");
  EXPECT_FALSE(record.FldDeleted());
}

TEST(FieldTextEditing, NothingWithoutACurrentField) {
  Utf8MarcRecordClass record;
  record.FldAdd("245", "10", Marc("$aT"));
  record.FldPointer(-1);
  record.FldText("X");
  record.FldText("");
  // FldText() reads the current field, so the 245 has to be current again before its text can be
  // checked.
  record.FldPointer(0);
  EXPECT_EQ(Shown(record.FldText()), "$aT");
}

// ---- Deleting and restoring subfields ----

TEST(SubfieldDeleting, DeletedSubfieldLeavesTheTextButStaysReadable) {
  Utf8MarcRecordClass record;
  Start(record, "245", "$aTitle$bsub", 1);
  record.FldChanged(false);
  record.SfdDelete();
  EXPECT_TRUE(record.SfdDeleted());
  EXPECT_EQ(record.SfdText(), "sub");
  EXPECT_EQ(Shown(record.FldText()), "$aTitle");
  EXPECT_TRUE(record.FldChanged());
}

TEST(SubfieldDeleting, UndeleteRestoresTheSubfield) {
  Utf8MarcRecordClass record;
  Start(record, "245", "$aTitle$bsub", 1);
  record.SfdDelete();
  record.FldChanged(false);
  record.SfdUndelete();
  EXPECT_FALSE(record.SfdDeleted());
  EXPECT_EQ(Shown(record.FldText()), "$aTitle$bsub");
  EXPECT_TRUE(record.FldChanged());
  // Restoring a live subfield changes nothing.
  record.FldChanged(false);
  record.SfdUndelete();
  EXPECT_FALSE(record.FldChanged());
}

// What follows the "]" of a deleted 245 $h moves to the end of the subfield before it:
// "[videorecording] :" leaves " :", and $aTitle becomes "$aTitle :".
TEST(SubfieldDeleting, TitleDesignationLeavesItsPunctuationBehind) {
  struct Case {
    std::string text, result;
  };
  const std::vector<Case> cases = {
      {"$aTitle$h[videorecording] :$bsub", "$aTitle :$bsub"},
      {"$aTitle$h[videorecording]$bsub", "$aTitle$bsub"},
      {"$aTitle$hvideorecording :$bsub", "$aTitle$bsub"}, // no "]": no punctuation to keep
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    Utf8MarcRecordClass record;
    Start(record, "245", c.text, 1);
    record.SfdDelete();
    EXPECT_EQ(Shown(record.FldText()), c.result);
  }
  // In another tag a $h is deleted like any other subfield.
  Utf8MarcRecordClass record;
  Start(record, "246", "$aTitle$h[videorecording] :$bsub", 1);
  record.SfdDelete();
  EXPECT_EQ(Shown(record.FldText()), "$aTitle$bsub");
}

// ---- Subfield text functions ----

TEST(SubfieldTextFunctions, DelimAndMake) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(Shown(record.SfdDelim("abc")), "$a");
  EXPECT_EQ(Shown(record.SfdDelim("")), "$");

  struct Case {
    std::string code, text, result, codeAfter;
  };
  // The code is trimmed, loses a leading delimiter and is cut to one character: " b " and "$b"
  // give "b", "xy" gives "x". Empty text yields no subfield, yet the code is still tidied. A blank
  // code yields nothing at all, unlike SfdDelim(""), which returns the bare delimiter.
  const std::vector<Case> cases = {
      {"a", "Title", "$aTitle", "a"}, {" b ", "", "", "b"}, {"$b", "sub", "$bsub", "b"},
      {"xy", "t", "$xt", "x"},        {"  ", "t", "", ""},
  };
  for (const Case &c : cases) {
    // SfdMake writes the tidied code back into its argument, so it needs a variable that can be
    // checked afterwards.
    std::string code = Marc(c.code);
    std::string text = c.text;
    EXPECT_EQ(Shown(record.SfdMake(code, text)), c.result) << c.code;
    EXPECT_EQ(code, c.codeAfter) << c.code;
  }
}

TEST(SubfieldTextFunctions, TextWithOnlyCertainSubfields) {
  struct Case {
    std::string include, exclude, result;
  };
  // Exclusion wins over inclusion: "ab" without "b" leaves both $a subfields. An empty include
  // list admits $a, $b and $6, but $Aupper stays out even then.
  const std::vector<Case> cases = {
      {"ab", "b", "$aTitle$aOther"},
      {"", "", "$aTitle$bsub$aOther$6x"},
      {"", "a6", "$bsub"},
  };
  for (const Case &c : cases) {
    Utf8MarcRecordClass record;
    record.TestSubfieldOrder(false);
    // Position 5 is $cgone; once deleted, it must be missing even when both lists are empty.
    Start(record, "500", "$aTitle$bsub$Aupper$aOther$6x$cgone", 5);
    record.SfdDelete();
    EXPECT_EQ(Shown(record.FldTextWithOnlyCertainSubfields(c.include, c.exclude)), c.result)
        << c.include << "/" << c.exclude;
  }
  Utf8MarcRecordClass control;
  control.FldAdd("008", "", std::string(40, 'n'));
  // A control field has no codes to filter by, so its 40 characters come back whole despite the
  // include list.
  EXPECT_EQ(control.FldTextWithOnlyCertainSubfields("a", ""), std::string(40, 'n'));
}

TEST(SubfieldTextFunctions, InsertSubfieldHBeforeTheRestOfTheTitle) {
  struct Case {
    std::string tag, text, designation, result;
  };
  // The designation goes in front of the punctuation that ends the title: "Title /" becomes
  // "Title", then "[videorecording] /". Brackets are added only where they are missing. A title
  // with no closing punctuation and nothing after it gets a final period, and an existing $h is
  // kept, so "globe" is ignored.
  const std::vector<Case> cases = {
      {"245", "$aTitle /$cby X.", "videorecording", "$aTitle$h[videorecording] /$cby X."},
      {"245", "$aTitle :$bsub", "[sound recording]", "$aTitle$h[sound recording] :$bsub"},
      {"245", "$aTitle", "map", "$aTitle$h[map]."},
      {"245", "$aTitle$h[map]", "globe", "$aTitle$h[map]"},
      {"246", "$aTitle.", "map", "$aTitle$h[map]."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    Utf8MarcRecordClass record;
    record.FldAdd(c.tag, "10", Marc(c.text));
    record.FldInsertSubfieldH(c.designation);
    EXPECT_EQ(Shown(record.FldText()), c.result);
  }
}

TEST(SubfieldTextFunctions, FreeFlagsFollowTheCurrentSubfield) {
  Utf8MarcRecordClass record;
  Start(record, "245", "$aTitle$bsub");
  record.SfdBoolean1(true);
  record.Sfdboolean2(true);
  EXPECT_TRUE(record.SfdBoolean1());
  record.SfdMoveNext();
  EXPECT_FALSE(record.SfdBoolean1());
  EXPECT_FALSE(record.Sfdboolean2());
  // Without a current subfield the flag reads false, although $a still had it set.
  record.SfdPointer(-1);
  EXPECT_FALSE(record.SfdBoolean1());
}

TEST(SubfieldEditing, ChangeThatMovesTheFieldKeepsTheSubfieldNumber) {
  // Added entries with a $t (a work) sort after those without one.
  Utf8MarcRecordClass record;
  // These take slots 0 to 2. Changing $x to $t in slot 0 makes that field a work, which sorts
  // last, so it is stored again in slot 3 and the old slot stays behind as the deleted "(700)".
  // Both the current field and the last field must then be 3, with subfield 1 still current.
  record.FldAdd("700", "1 ", Marc("$aOne$xSub"));
  record.FldAdd("700", "1 ", Marc("$aTwo"));
  record.FldAdd("700", "1 ", Marc("$aThree$tWork"));
  GoToTag(record, "700");
  record.SfdMoveNext();
  record.SfdChange("t", "Sub");
  EXPECT_EQ(RecordOrder(record), "(700) 700 700 700");
  EXPECT_EQ(record.FldPointer(), 3);
  EXPECT_EQ(PartOf<FieldStore>(record).LastFieldIndex, 3);
  EXPECT_EQ(record.SfdPointer(), 1);
  EXPECT_EQ(record.SfdText(), "Sub");
  EXPECT_EQ(Shown(record.FldText()), "$aOne$tSub");
}

} // namespace
} // namespace vellum
