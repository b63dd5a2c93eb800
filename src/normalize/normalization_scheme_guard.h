// Sets the record object's normalization scheme for the length of one operation and puts the
// caller's scheme back on every way out, an exception included.
#pragma once

#include <string>

#include "record/utf8_marc_record.h"

namespace vellum {

class NormalizationSchemeGuard {
public:
  NormalizationSchemeGuard(Utf8MarcRecordClass &record, const std::string &scheme)
      : record_(record), saved_(record.NormalizationScheme()) {
    record_.NormalizationScheme(scheme);
  }
  ~NormalizationSchemeGuard() { record_.NormalizationScheme(saved_); }

  NormalizationSchemeGuard(const NormalizationSchemeGuard &) = delete;
  NormalizationSchemeGuard &operator=(const NormalizationSchemeGuard &) = delete;

private:
  Utf8MarcRecordClass &record_;
  std::string saved_; // always "V" or "P", so restoring it cannot throw
};

} // namespace vellum
