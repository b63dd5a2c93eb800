// The record object's normalization scheme. The character object keeps its own copy, which only
// this setter changes, so that per-character normalization needs no way back to the record.
#include "normalize/normalization_scheme_guard.h"
#include "record/raise.h"
#include "record/utf8_marc_record.h"

namespace vellum {

std::string Utf8MarcRecordClass::NormalizationScheme() { return NormalizationSchemeCode; }

void Utf8MarcRecordClass::NormalizationScheme(const std::string &vNewValue) {
  const auto first = vNewValue.find_first_not_of(' ');
  char letter = first == std::string::npos ? '\0' : vNewValue[first];
  if (letter >= 'a' && letter <= 'z') {
    letter = static_cast<char>(letter - 'a' + 'A');
  }
  if (letter != 'P' && letter != 'V') {
    // A refused value leaves the scheme as it was, here and in the character object.
    RaiseInvalidPropertyValue("NormalizationScheme");
  }
  NormalizationSchemeCode.assign(1, letter);
  CharObj().NormalizationScheme(NormalizationSchemeCode);
}

NormalizationSchemeGuard::NormalizationSchemeGuard(Utf8MarcRecordClass &record,
                                                   const std::string &scheme)
    : record_(record), saved_(record.NormalizationScheme()) {
  record_.NormalizationScheme(scheme);
}

NormalizationSchemeGuard::~NormalizationSchemeGuard() { record_.NormalizationScheme(saved_); }

} // namespace vellum
