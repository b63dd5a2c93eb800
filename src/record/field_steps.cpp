// Steps of the field cursor in record order, and the top and bottom parking marks.
//
// Passing over deleted fields yields to the host once per field passed. The host may re-enter the
// object during a yield and move the cursor or change the store, so nothing here holds an entry
// across a yield: each step starts again from the cursor's slot number, and every slot is looked
// up through the bounds-checked accessors.
#include "platform/host_yield.h"
#include "record/utf8_marc_record.h"

namespace vellum {

void Utf8MarcRecordClass::ClearCursorMarks() {
  FieldCursorAtTop = false;
  FieldCursorAtBottom = false;
  SubfieldCursorAtTop = false;
  SubfieldCursorAtBottom = false;
}

void Utf8MarcRecordClass::PassDeletedFields(bool bForward) {
  // In a sound chain a walk passes each slot at most once; more passes than slots without the
  // host having moved the cursor means a damaged chain, which ends the walk like its end would.
  int passes = 0;
  for (const FieldEntry *field = CurrentFieldEntry(); field != nullptr && field->Deleted;
       field = CurrentFieldEntry()) {
    const int before = CurrentFieldIndex;
    platform::YieldToHost();
    if (CurrentFieldIndex != before) {
      passes = 0;
    }
    if (++passes > FieldSlotCount) {
      FldPointer(-1);
      return;
    }
    if (bForward) {
      FldMoveNext(false);
    } else {
      FldMovePrev(false);
    }
  }
}

bool Utf8MarcRecordClass::FldMoveFirst(bool bSkipDeletedFields) {
  FldPointer(static_cast<Integer>(FirstFieldIndex));
  // Marks left from before must not send the passing steps back to the first field.
  ClearCursorMarks();
  if (bSkipDeletedFields) {
    PassDeletedFields(true);
  }
  ClearCursorMarks();
  return FieldFound;
}

bool Utf8MarcRecordClass::FldMoveLast(bool bSkipDeletedFields) {
  FldPointer(static_cast<Integer>(LastFieldIndex));
  ClearCursorMarks();
  if (bSkipDeletedFields) {
    PassDeletedFields(false);
  }
  ClearCursorMarks();
  return FieldFound;
}

bool Utf8MarcRecordClass::FldMoveNext(bool bSkipDeletedFields) {
  FldPointer(static_cast<Integer>(FieldCursorAtTop ? FirstFieldIndex : NextFieldIndex()));
  ClearCursorMarks();
  if (bSkipDeletedFields) {
    PassDeletedFields(true);
  }
  ClearCursorMarks();
  return FieldFound;
}

bool Utf8MarcRecordClass::FldMovePrev(bool bSkipDeletedFields) {
  FldPointer(static_cast<Integer>(FieldCursorAtBottom ? LastFieldIndex : PrevFieldIndex()));
  ClearCursorMarks();
  if (bSkipDeletedFields) {
    PassDeletedFields(false);
  }
  ClearCursorMarks();
  return FieldFound;
}

bool Utf8MarcRecordClass::FldMoveTop() {
  const bool found = FldMoveFirst(true);
  FieldCursorAtTop = found;
  FieldCursorAtBottom = false;
  SubfieldCursorAtTop = false;
  SubfieldCursorAtBottom = false;
  return found;
}

bool Utf8MarcRecordClass::FldMoveBottom() {
  const bool found = FldMoveLast(true);
  FieldCursorAtBottom = found;
  FieldCursorAtTop = false;
  SubfieldCursorAtTop = false;
  SubfieldCursorAtBottom = false;
  return found;
}

} // namespace vellum
