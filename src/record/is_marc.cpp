// The structural test of ISO 2709 record text that every load passes through.

#include "record/record_framing.h"
#include "record/utf8_marc_record.h"

namespace vellum {

bool Utf8MarcRecordClass::IsMarc(const std::string &sSuspect) {
  IsMarcMessage.clear();
  const char *failure = record_framing::FirstFailedTest(sSuspect);
  if (failure == nullptr)
    return true;
  IsMarcMessage = failure;
  return false;
}

std::string Utf8MarcRecordClass::IsMarcErrorText() const { return IsMarcMessage; }

} // namespace vellum
