// The record object's names of MARC-8 sets: the designation written for a short code and the
// list of designations that field 066 and the script identification of 880 fields carry.
#include "record/utf8_marc_record.h"
#include "translate/marc8_sets.h"

namespace vellum {

std::string
Utf8MarcRecordClass::TranslateUtf82MarcShortCodeToLong(const std::string &sShortCharacterSetCode) {
  return std::string(marc8::ShortCodeToLong(sShortCharacterSetCode));
}

std::string Utf8MarcRecordClass::CharacterSetCodesToEscapes(const std::string &sCharacterSetCodes,
                                                            const std::string &sSeparator) {
  // The host may re-enter the record while the list is walked: work on copies of both texts.
  const std::string codes = sCharacterSetCodes;
  const std::string separator = sSeparator;
  return marc8::CharacterSetCodesToEscapes(codes, separator);
}

} // namespace vellum
