#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/host_yield.h"
#include "record/record_text_builder.h"
#include "record/store_snapshot.h"
#include "record/utf8_marc_record.h"

namespace vellum {
namespace {

using namespace record_text_test;
using store_snapshot::Snapshot;

// A record that takes most roads of a load: linked fields, subfields moved into order, nonfiling
// characters by indicator and by marks, a note too long for a short buffer, a field of more than
// sixty subfields, doubled delimiters, text before the first delimiter, empty subfields, blanks
// kept and trimmed, and a tag that is no tag.
std::string ContentsField() {
  std::string contents = "00";
  for (int i = 0; i < 35; ++i) {
    contents += kSf + "g" + std::to_string(i) + "." + kSf + "tPart " + std::to_string(i);
  }
  return contents;
}

std::string LargeRecord() {
  const std::string contents = ContentsField();
  std::string note = "  " + kSf + "a";
  for (int i = 0; i < 40; ++i) {
    note += "Sentence " + std::to_string(i) + " of a long note, ";
  }
  return BuildRecordText(
      kBookLeader,
      {{"001", "ocm12345"},
       {"003", "OCoLC"},
       {"008", Book008()},
       {"010", "  " + kSf + "a   85012345 "},
       {"020", "  " + kSf + "a0123456789 (pbk.)" + kSf + "c$12.00"},
       {"035", "  " + kSf + "a(OCoLC)12345"},
       {"035", "  " + kSf + "a(DLC)  85012345"},
       {"040", "  " + kSf + "aDLC" + kSf + "cDLC" + kSf + "dXYZ"},
       {"100", "1 " + kSf + "6880-01" + kSf + "d1950-" + kSf + "aSmith, John," + kSf + "eauthor."},
       {"245", "14" + kSf + "aThe long title :" + kSf + "bsubtitle /" + kSf + "cby John Smith."},
       {"246", "3 " + kSf + "a\x88The \x89other title"},
       {"260", "  " + kSf + "aNew York :" + kSf + "bPub,  " + kSf + "c1999."},
       {"ABC", "  " + kSf + "anot a tag"},
       {"500", note},
       {"505", contents},
       {"650", " 0" + kSf + "aSubject" + kSf + "xSub" + kSf + "vForm."},
       {"650", " 0" + kSf + "aOther, subject" + kSf + "zPlace."},
       {"700",
        "1 " + kSf + "aDoe, Jane," + kSf + "tTitle." + kSf + "lEnglish." + kSf + "kSelections."},
       {"710", "2 junk" + kSf + "aBody" + kSf + kSf + "bx" + kSf + "a" + kSf + " c"},
       {"880", "1 " + kSf + "6100-01/(N" + kSf + "aSmith in another script"},
       {"999", "  " + kSf + "aLocal" + kSf + "w" + kSf + "bend"}});
}

// Wide fields in the first slots, which later records fill with fields of few subfields.
std::string WideFieldsFirstRecord() {
  return BuildRecordText(kBookLeader, {{"505", ContentsField()},
                                       {"650", " 0" + kSf + "aA" + kSf + "xB" + kSf + "xC" + kSf +
                                                   "yD" + kSf + "zE" + kSf + "vF" + kSf + "2G"},
                                       {"505", ContentsField()},
                                       {"505", ContentsField()},
                                       {"505", ContentsField()}});
}

TEST(FieldStoreReuseTest, StoreAfterALargerRecordIsTheStoreOfAFreshObject) {
  const std::vector<std::string> records = {SmallBookRecord(), LargeRecord(), OneFieldRecord(),
                                            WideFieldsFirstRecord()};
  for (const std::string &first : records) {
    for (const std::string &second : records) {
      Utf8MarcRecordClass fresh;
      fresh.MarcRecordIn(second);
      Utf8MarcRecordClass reused;
      reused.MarcRecordIn(first);
      reused.MarcRecordIn(second);
      ASSERT_EQ(Snapshot(reused), Snapshot(fresh));
      EXPECT_EQ(reused.MarcRecordOut(), fresh.MarcRecordOut());

      // The stores go on alike when fields and subfields are added to them.
      for (Utf8MarcRecordClass *record : {&fresh, &reused}) {
        record->FldAdd("650", " 0", kSf + "aAdded" + kSf + "xLater");
        record->SfdAdd("v", "Form");
        record->FldAdd("100", "1 ", kSf + "dDates" + kSf + "aName");
      }
      EXPECT_EQ(Snapshot(reused), Snapshot(fresh));
      EXPECT_EQ(reused.MarcRecordOut(), fresh.MarcRecordOut());
    }
  }
}

TEST(FieldStoreReuseTest, FieldRebuiltInItsSlotDoesNotShowInTheNextRecord) {
  Utf8MarcRecordClass reused;
  reused.MarcRecordIn(LargeRecord());
  ASSERT_TRUE(reused.FldFindFirst("505"));
  reused.FldText(kSf + "aShort contents");
  reused.MarcRecordIn(SmallBookRecord());

  Utf8MarcRecordClass fresh;
  fresh.MarcRecordIn(SmallBookRecord());
  EXPECT_EQ(Snapshot(reused), Snapshot(fresh));
  EXPECT_EQ(reused.MarcRecordOut(), fresh.MarcRecordOut());
}

// Prepares a record for clearing its changed flags: some fields flagged, some deleted (the last
// one among them), and the cursor where the case puts it.
void PrepareForClearing(Utf8MarcRecordClass &record, const std::string &text, Integer cursor) {
  record.MarcRecordIn(text);
  for (Integer slot = 0; slot < record.FieldSlotCount; slot += 2) {
    record.FldPointer(slot);
    record.FldChanged(true);
  }
  if (record.FieldSlotCount > 3) {
    record.FldPointer(1);
    record.FldDelete();
    record.FldPointer(static_cast<Integer>(record.LastFieldIndex));
    record.FldChanged(true);
    record.FldDelete();
  }
  // The subfield cursor and rule of a field other than the last: a cursor put back on no field
  // keeps those of the last field that the walk stood on.
  if (!record.FldFindFirst("245"))
    record.FldPointer(2);
  record.SfdMoveLast();
  record.FldPointer(cursor);
}

TEST(FieldStoreReuseTest, ClearingChangedFlagsEndsAlikeWithOrWithoutAHost) {
  struct Case {
    std::string text;
    Integer cursor;
  };
  const std::vector<Case> cases = {
      {LargeRecord(), 3}, {LargeRecord(), -1}, {SmallBookRecord(), 0}, {"", -1}};
  for (const Case &c : cases) {
    Utf8MarcRecordClass unhosted;
    PrepareForClearing(unhosted, c.text, c.cursor);
    unhosted.FldChangedClearAll();

    Utf8MarcRecordClass hosted;
    PrepareForClearing(hosted, c.text, c.cursor);
    int yields = 0;
    platform::YieldHook previous = platform::SetYieldHook([&yields] { ++yields; });
    hosted.FldChangedClearAll();
    platform::SetYieldHook(std::move(previous));

    EXPECT_EQ(Snapshot(unhosted), Snapshot(hosted)) << "cursor " << c.cursor;
    if (!c.text.empty()) {
      EXPECT_GT(yields, 0);
    }
  }
}

} // namespace
} // namespace vellum
