// Settings of the cataloging rules that the record store reads: the cataloging institution's codes
// (behind the LOCAL field order and the $5 rule) and the Australian subdivision practice.
#include "record/octets.h"
#include "record/utf8_marc_record.h"

namespace vellum {

std::string Utf8MarcRecordClass::Nuc() const { return InstitutionCodes; }

void Utf8MarcRecordClass::Nuc(const std::string &vNewValue) {
  const auto first = vNewValue.find_first_not_of(' ');
  const std::string trimmed =
      first == std::string::npos
          ? std::string()
          : vNewValue.substr(first, vNewValue.find_last_not_of(' ') - first + 1);
  InstitutionCodes = RemoveRepeatedCharacters(trimmed, " ");
  if (InstitutionCodes.empty())
    return;
  // Built from the value as given, so leading, trailing or doubled blanks give empty entries.
  const std::string marker = octets::SubfieldMarker('5');
  LocalSubfield5List = marker + ReplaceCharacters(vNewValue, " ", " " + marker, false);
}

bool Utf8MarcRecordClass::AustralianSubdivisionPractice() const { return AustralianPractice; }

void Utf8MarcRecordClass::AustralianSubdivisionPractice(bool vNewValue) {
  AustralianPractice = vNewValue;
}

} // namespace vellum
