// Numero signs, volume captions and ordinal endings in series numberings.
#include "record/utf8_marc_record.h"

namespace vellum {

std::string Utf8MarcRecordClass::ReplaceNumeroSign(const std::string &, const std::string &) {
  return {};
}
std::string Utf8MarcRecordClass::ReplaceNumeroSignOld(const std::string &, const std::string &) {
  return {};
}
std::string Utf8MarcRecordClass::SeparateVolumeCaption(const std::string &, bool) { return {}; }
bool Utf8MarcRecordClass::FirstNonVWordIsRomanNumeral(const std::string &) { return false; }
std::string Utf8MarcRecordClass::RemoveOrdinalSuffixes(const std::string &, bool) { return {}; }
bool Utf8MarcRecordClass::OrdinalBelongsToCaption(const std::string &, const std::string &) {
  return false;
}

} // namespace vellum
