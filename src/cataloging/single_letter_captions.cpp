// Single-letter captions (d., f., h., ...) in series numberings.
#include "record/utf8_marc_record.h"

namespace vellum {

std::string Utf8MarcRecordClass::SeparateSingleLetterCaptions(const std::string &,
                                                              const std::string &, bool) {
  return {};
}
bool Utf8MarcRecordClass::AdjacentWordIsInList(Long, const std::string &, const std::string &,
                                               const std::string &) {
  return false;
}

} // namespace vellum
