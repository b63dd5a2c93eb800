// Filing keys of chronological subdivisions ($y).
#include "record/utf8_marc_record.h"

namespace vellum {

std::string Utf8MarcRecordClass::SfdSortingFormY(const std::string &) { return {}; }
Integer Utf8MarcRecordClass::ChronologicalRangeSortForm(std::string &, Long, bool &, bool &) {
  return 0;
}
bool Utf8MarcRecordClass::ParseMonthName(const std::string &, std::string &) { return false; }
bool Utf8MarcRecordClass::DigitFollowsTo(const std::string &, Long) { return false; }

} // namespace vellum
