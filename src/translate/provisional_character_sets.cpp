// Provisional: the character-set settings without translation. The record keeps the set it
// came in until the translators are built.
#include "record/utf8_marc_record.h"

namespace vellum {

std::string Utf8MarcRecordClass::CharacterSetIn() {
  return RecordCharacterSet.empty() ? CharacterSetInSetting : RecordCharacterSet;
}

void Utf8MarcRecordClass::CharacterSetIn(const std::string& vNewValue) {
  const char c = vNewValue.empty() ? '\0' : vNewValue[0];
  if (c != 'V' && c != 'O' && c != 'M' && c != 'U' && c != 'L') {
    throw AutomationError(errors::kInvalidPropertyValue, "MarcClass",
                          "Invalid value for CharacterSetIn property");
  }
  CharacterSetInSetting = std::string(1, c);
}

std::string Utf8MarcRecordClass::CharacterSetOut() { return OutputCharacterSet; }

void Utf8MarcRecordClass::CharacterSetOut(const std::string& vNewValue) {
  const auto first = vNewValue.find_first_not_of(' ');
  const auto last = vNewValue.find_last_not_of(' ');
  const std::string trimmed =
      first == std::string::npos ? std::string() : vNewValue.substr(first, last - first + 1);
  char c = trimmed.empty() ? '\0' : trimmed[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c == 'Y') c = 'M';
  if (c != 'V' && c != 'O' && c != 'M' && c != 'U' && c != 'L') {
    throw AutomationError(errors::kInvalidPropertyValue, "MarcClass",
                          "Invalid value for CharacterSetOut property: " + vNewValue);
  }
  OutputCharacterSet = std::string(1, c);
  Utf8Mode = c == 'U';
  LcPatternOutput = c == 'U' && vNewValue == "ULC";
}

}  // namespace vellum
