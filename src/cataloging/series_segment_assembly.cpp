// Assembly of the sort form of one segment of a series numbering.
#include "record/utf8_marc_record.h"

namespace vellum {

void Utf8MarcRecordClass::AppendSeriesNumberingSegment(std::string &, const std::string &,
                                                       const std::string &, const std::string &,
                                                       bool) {}
void Utf8MarcRecordClass::AppendCaptionAndNumber(std::string &, std::string &, bool, bool, bool,
                                                 bool &, bool &) {}
void Utf8MarcRecordClass::AppendPaddedNumber(std::string &, std::string &) {}

} // namespace vellum
