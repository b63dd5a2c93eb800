// The identifier, location, access-condition and record-information groups of the MODS
// document.
#include <string>

#include "record/utf8_marc_record.h"

namespace vellum {

void Utf8MarcRecordClass::XmlModsIdentifiers(std::string &sDocument) { (void)sDocument; }

void Utf8MarcRecordClass::XmlModsLocation(std::string &sDocument, bool bEnriched) {
  (void)sDocument;
  (void)bEnriched;
}

void Utf8MarcRecordClass::XmlModsAccessConditions(std::string &sDocument) { (void)sDocument; }

void Utf8MarcRecordClass::XmlModsRecordInfo(std::string &sDocument, bool bEnriched) {
  (void)sDocument;
  (void)bEnriched;
}

} // namespace vellum
