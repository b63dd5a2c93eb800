// Standard numbers of the cataloging rules.
#include <string>

#include "record/utf8_marc_record.h"

namespace vellum {

// One pass that keeps the octets of the set in their order; the same text as deleting the others
// one by one from the end.
void Utf8MarcRecordClass::RemoveCharactersNotInSet(std::string &sText, const std::string &sSet) {
  std::erase_if(sText, [&sSet](char c) { return sSet.find(c) == std::string::npos; });
}

} // namespace vellum
