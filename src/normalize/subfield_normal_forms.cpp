// The normal forms that every stored subfield carries, and the NACO comma rule of $a that both the
// subfield store and field normalization use: a personal name keeps the comma between surname and
// forenames in its NACO form, so "Smith, John" and "Smithjohn" stay apart.
#include "normalize/normalization_scheme_guard.h"
#include "record/utf8_marc_record.h"

namespace vellum {

std::string Utf8MarcRecordClass::NacoCommaForm(const std::string &sText) {
  const auto comma = sText.find(',');
  if (comma == std::string::npos || comma + 1 == sText.size()) {
    return NormString(sText, true);
  }
  return NormString(sText.substr(0, comma), true) + ", " +
         NormString(sText.substr(comma + 1), true);
}

std::string Utf8MarcRecordClass::SubfieldFilingText(const std::string &sCode,
                                                    const std::string &sTag,
                                                    const std::string &sIndicators,
                                                    const std::string &sText) {
  if (sCode != "a") {
    return sText;
  }
  // The store files by the record's kind alone: an authority record ("z" at leader/06) or not.
  const std::string recordType = RecordLeader.size() > 6 && RecordLeader[6] == 'z' ? "A" : "B";
  std::string indicators = sIndicators; // the change to the indicators is not kept
  return RemoveNonfilingCharacters(recordType, sTag, indicators, sText);
}

void Utf8MarcRecordClass::StoredSubfieldNormalForms(const std::string &sCode,
                                                    const std::string &sFilingText,
                                                    const std::string &sStoredText,
                                                    std::string &sNormText,
                                                    std::string &sNacoText) {
  {
    NormalizationSchemeGuard scheme(*this, "V");
    sNormText = NormString(sFilingText, true);
  }
  NormalizationSchemeGuard scheme(*this, "P");
  sNacoText = sCode == "a" ? NacoCommaForm(sFilingText) : NormString(sStoredText, true);
}

} // namespace vellum
