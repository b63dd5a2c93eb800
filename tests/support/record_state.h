// The tests' way into the record object's parts (src/record/record_parts.h), which the record
// keeps private: a test that sets up or looks at state that no operation reaches names the part
// that holds it.
#pragma once

#include "record/utf8_marc_record.h"

namespace vellum {

struct RecordTestAccess {
  template <class Part> static Part &Of(Utf8MarcRecordClass &record) { return record; }
  template <class Part> static const Part &Of(const Utf8MarcRecordClass &record) { return record; }
};

// One part of a record, e.g. PartOf<CharacterSetState>(record).Utf8Mode.
template <class Part> Part &PartOf(Utf8MarcRecordClass &record) {
  return RecordTestAccess::Of<Part>(record);
}
template <class Part> const Part &PartOf(const Utf8MarcRecordClass &record) {
  return RecordTestAccess::Of<Part>(record);
}

} // namespace vellum
