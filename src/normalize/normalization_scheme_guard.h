// Sets the record object's normalization scheme for the length of one operation and puts the
// caller's scheme back on every way out, an exception included.
#pragma once

#include <string>

namespace vellum {

class Utf8MarcRecordClass;

class NormalizationSchemeGuard {
public:
  NormalizationSchemeGuard(Utf8MarcRecordClass &record, const std::string &scheme);
  ~NormalizationSchemeGuard();

  NormalizationSchemeGuard(const NormalizationSchemeGuard &) = delete;
  NormalizationSchemeGuard &operator=(const NormalizationSchemeGuard &) = delete;

private:
  Utf8MarcRecordClass &record_;
  std::string saved_; // always "V" or "P", so restoring it cannot throw
};

} // namespace vellum
