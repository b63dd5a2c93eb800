// The classification group of the MODS document.
#include <string>

#include "record/utf8_marc_record.h"

namespace vellum {

void Utf8MarcRecordClass::XmlModsClassification(std::string &sDocument) { (void)sDocument; }

} // namespace vellum
