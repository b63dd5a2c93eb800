// Sorting forms of heading fields and subfields.
#include "record/utf8_marc_record.h"

namespace vellum {

std::string Utf8MarcRecordClass::FldSortingForm() { return {}; }
std::string Utf8MarcRecordClass::SfdSortingForm(bool) { return {}; }

} // namespace vellum
