/*
 * Builds the character object when first asked for; the record keeps it, callers borrow it.
 */
#include "record/utf8_marc_record.h"

namespace vellum {

Utf8CharClass &Utf8MarcRecordClass::CharObj() {
  if (!CharObject)
    CharObject = std::make_unique<Utf8CharClass>();
  return *CharObject;
}

} // namespace vellum
