// The related-item group of the MODS document.
#include <string>

#include "record/utf8_marc_record.h"

namespace vellum {

void Utf8MarcRecordClass::XmlModsRelatedItems(std::string &sDocument) { (void)sDocument; }

} // namespace vellum
