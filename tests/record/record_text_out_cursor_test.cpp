#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/record_text_builder.h"
#include "record/store_snapshot.h"
#include "record/utf8_marc_record.h"

namespace vellum {
namespace {

using namespace record_text_test;
using store_snapshot::Snapshot;

// Makes each field of the chain current in turn and then the field that was, as a walk that
// reads the fields through the cursor does.
void StepThroughTheFields(Utf8MarcRecordClass &record) {
  const Integer remembered = record.FldPointer();
  int steps = 0;
  for (int slot = record.FirstFieldIndex; slot != -1 && steps++ < record.FieldSlotCount;) {
    record.FldPointer(static_cast<Integer>(slot));
    slot = record.Fields[static_cast<std::size_t>(slot)].NextField;
  }
  record.FldPointer(remembered);
}

TEST(MarcRecordOutCursorTest, CursorEndsAsSteppingThroughTheFieldsLeavesIt) {
  const std::string text =
      BuildRecordText(kBookLeader, {{"001", "ocm1"},
                                    {"008", Book008()},
                                    {"100", "1 " + kSf + "aSmith, John."},
                                    {"245", "10" + kSf + "aA title /" + kSf + "cJohn Smith."},
                                    {"650", " 0" + kSf + "aSubject" + kSf + "xSub."}});
  struct Case {
    const char *name;
    Integer cursor;
    bool deleteLast;
  };
  const std::vector<Case> cases = {{"on a field", 2, false},
                                   {"on no field", -1, false},
                                   {"on no field, last field deleted", -1, true}};
  for (const Case &c : cases) {
    Utf8MarcRecordClass written;
    Utf8MarcRecordClass stepped;
    for (Utf8MarcRecordClass *record : {&written, &stepped}) {
      record->MarcRecordIn(text);
      if (c.deleteLast) {
        record->FldPointer(4);
        record->FldDelete();
      }
      // The subfield cursor and rule of another field than the one the walk ends on.
      record->FldPointer(3);
      record->SfdMoveLast();
      record->FldPointer(c.cursor);
    }
    ASSERT_FALSE(written.MarcRecordOut().empty()) << c.name;
    StepThroughTheFields(stepped);
    EXPECT_EQ(Snapshot(written), Snapshot(stepped)) << c.name;
  }
}

} // namespace
} // namespace vellum
