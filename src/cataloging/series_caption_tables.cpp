// The caption word lists and the series tables of the record object.
#include "record/utf8_marc_record.h"

namespace vellum {

void Utf8MarcRecordClass::InitializeSeriesNumberingTables() {}
std::string Utf8MarcRecordClass::StandardizeSeriesCaptions(const std::string &, bool) {
  return {};
}

} // namespace vellum
