// The subject group of the MODS document.
#include <string>

#include "record/utf8_marc_record.h"

namespace vellum {

void Utf8MarcRecordClass::XmlModsSubjects(std::string &sDocument) { (void)sDocument; }

} // namespace vellum
