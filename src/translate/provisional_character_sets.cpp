// Provisional: the character-set settings without translation. The record keeps the set it
// came in until the translators are built.
#include <array>

#include "record/octets.h"
#include "record/raise.h"
#include "record/record_text_format.h"
#include "record/utf8_marc_record.h"

namespace vellum {

std::string Utf8MarcRecordClass::CharacterSetIn() {
  return RecordCharacterSet.empty() ? CharacterSetInSetting : RecordCharacterSet;
}

void Utf8MarcRecordClass::CharacterSetIn(const std::string &vNewValue) {
  const char c = vNewValue.empty() ? '\0' : vNewValue[0];
  if (c != 'V' && c != 'O' && c != 'M' && c != 'U' && c != 'L') {
    RaiseInvalidPropertyValue("CharacterSetIn");
  }
  CharacterSetInSetting = std::string(1, c);
}

std::string Utf8MarcRecordClass::CharacterSetOut() { return OutputCharacterSet; }

void Utf8MarcRecordClass::CharacterSetOut(const std::string &vNewValue) {
  const auto first = vNewValue.find_first_not_of(' ');
  const auto last = vNewValue.find_last_not_of(' ');
  const std::string trimmed =
      first == std::string::npos ? std::string() : vNewValue.substr(first, last - first + 1);
  char c = trimmed.empty() ? '\0' : trimmed[0];
  if (c >= 'a' && c <= 'z')
    c = static_cast<char>(c - 'a' + 'A');
  if (c == 'Y')
    c = 'M';
  if (c != 'V' && c != 'O' && c != 'M' && c != 'U' && c != 'L') {
    RaiseInvalidPropertyValue("CharacterSetOut", vNewValue);
  }
  OutputCharacterSet = std::string(1, c);
  Utf8Mode = c == 'U';
  LcPatternOutput = c == 'U' && vNewValue == "ULC";
}

// Provisional: decomposition of precomposed characters comes with the translators; until then a
// loaded UTF-8 record keeps the characters it came with.
void Utf8MarcRecordClass::AutoDecomposeRecord() {}

namespace {

// What an octet after the leader says about the character set; octets of no interest are None.
enum class OctetSign : unsigned char { None, Escape, VariantCode, OctetBE, Marc8Special };

constexpr std::array<OctetSign, 256> kOctetSigns = [] {
  std::array<OctetSign, 256> signs{};
  signs[static_cast<unsigned char>(octets::kEscape)] = OctetSign::Escape;
  for (int v : {0x90, 0xA0, 0xAF, 0xBB, 0xBF})
    signs[v] = OctetSign::VariantCode;
  for (int v = 0x92; v <= 0x96; ++v)
    signs[v] = OctetSign::VariantCode;
  for (int v = 0xC7; v <= 0xCD; ++v)
    signs[v] = OctetSign::VariantCode;
  for (int v = 0xD0; v <= 0xDD; ++v)
    signs[v] = OctetSign::VariantCode;
  signs[0xBE] = OctetSign::OctetBE;
  for (int v = 0xC0; v <= 0xC6; ++v)
    signs[v] = OctetSign::Marc8Special;
  return signs;
}();

} // namespace

// Provisional: the verdict letter without the list of illegal octets.
std::string Utf8MarcRecordClass::CharacterizeCharacterSet(const std::string &sMarcRecord) {
  const bool heldRecord = sMarcRecord.empty();
  const std::string &text = heldRecord ? IncomingRecordText : sMarcRecord;
  const std::string &scheme = heldRecord ? EncodingSchemeRead : sMarcRecord;
  const std::size_t schemeAt = heldRecord ? 0 : 9;
  if (scheme.size() > schemeAt && scheme[schemeAt] == 'a')
    return "U";

  bool escape = false, variant = false, octetBE = false, special = false;
  for (std::size_t i = record_text::kLeaderLength; i < text.size(); ++i) {
    switch (kOctetSigns[static_cast<unsigned char>(text[i])]) {
    case OctetSign::Escape:
      escape = true;
      break;
    case OctetSign::VariantCode:
      variant = true;
      break;
    case OctetSign::OctetBE:
      octetBE = true;
      break;
    case OctetSign::Marc8Special:
      special = true;
      break;
    case OctetSign::None:
      break;
    }
  }
  if (special) {
    if (escape)
      return "O";
    return variant ? "V" : "Y";
  }
  if (octetBE) {
    if (variant)
      return "V";
    return escape ? "O" : "X";
  }
  if (variant)
    return escape ? "X" : "V";
  return "M";
}

} // namespace vellum
