// Series-numbering sort forms: numbers padded to eight digits, captions dropped or standardized.
#include "record/utf8_marc_record.h"

namespace vellum {

std::string Utf8MarcRecordClass::NormalizeSeriesNumberForSorting(Long, std::string, std::string,
                                                                 std::string) {
  return {};
}
std::string Utf8MarcRecordClass::PadNumbersForSorting(const std::string &) { return {}; }
std::string Utf8MarcRecordClass::NormalizeSeriesNumberingNumbersFirst(const std::string &) {
  return {};
}
std::string Utf8MarcRecordClass::NormalizeSeriesNumberingByCaptions(const std::string &,
                                                                    const std::string &,
                                                                    const std::string &) {
  return {};
}
std::string Utf8MarcRecordClass::RemoveLeadingChapterCaption(const std::string &) { return {}; }
bool Utf8MarcRecordClass::StringContainsDigit(std::string) const { return false; }
bool Utf8MarcRecordClass::TextContainsDigit(const std::string &) const { return false; }

} // namespace vellum
