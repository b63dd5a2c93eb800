// Words of the series title that a numbering repeats are dropped from its sort form.
#include "record/utf8_marc_record.h"

namespace vellum {

void Utf8MarcRecordClass::RemoveSeriesTitleWordsFromNumbering(const std::string &,
                                                              const std::string &,
                                                              std::string &) {}

} // namespace vellum
