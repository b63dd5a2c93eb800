// Which character set a record text is coded in, told from the octets after its leader, and the
// octets present that no supported set allows.
#include <array>
#include <string>

#include "record/octets.h"
#include "record/record_text_format.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

// What an octet after the leader says about the character set. Neutral octets say nothing; each
// of the 256 values belongs to exactly one class.
enum class OctetClass : unsigned char {
  kNeutral,
  kIllegal,
  kEscape,
  kVariantCode,
  kOctetBE,
  kMarc8Special
};

constexpr std::array<OctetClass, 256> kOctetClasses = [] {
  std::array<OctetClass, 256> classes{};
  const auto mark = [&classes](int first, int last, OctetClass what) {
    for (int v = first; v <= last; ++v)
      classes[v] = what;
  };
  // Controls other than the escape and the separators, DEL and most of the C1 row, and the
  // MARC-8 Extended Latin positions that hold nothing.
  mark(0x00, 0x1A, OctetClass::kIllegal);
  mark(0x1C, 0x1C, OctetClass::kIllegal);
  mark(0x7F, 0x8F, OctetClass::kIllegal);
  mark(0x91, 0x91, OctetClass::kIllegal);
  mark(0x97, 0x9F, OctetClass::kIllegal);
  mark(0xCE, 0xCF, OctetClass::kIllegal);
  mark(0xDE, 0xDF, OctetClass::kIllegal);
  mark(0xFC, 0xFD, OctetClass::kIllegal);
  mark(0xFF, 0xFF, OctetClass::kIllegal);
  classes[static_cast<unsigned char>(octets::kEscape)] = OctetClass::kEscape;
  // Octets that only the single-octet variants give a character.
  for (int v : {0x90, 0xA0, 0xAF, 0xBB, 0xBF})
    classes[v] = OctetClass::kVariantCode;
  mark(0x92, 0x96, OctetClass::kVariantCode);
  mark(0xC7, 0xCD, OctetClass::kVariantCode);
  mark(0xD0, 0xDD, OctetClass::kVariantCode);
  classes[0xBE] = OctetClass::kOctetBE;
  mark(0xC0, 0xC6, OctetClass::kMarc8Special);
  return classes;
}();

constexpr const char *kIllegalReport = "Illegal character(s): ";

} // namespace

std::string Utf8MarcRecordClass::CharacterizeCharacterSet(const std::string &sMarcRecord) {
  const bool heldRecord = sMarcRecord.empty();
  const std::string &text = heldRecord ? IncomingRecordText : sMarcRecord;
  const std::string &scheme = heldRecord ? EncodingSchemeRead : sMarcRecord;
  const std::size_t schemeAt = heldRecord ? 0 : 9;
  if (scheme.size() > schemeAt && scheme[schemeAt] == 'a')
    return "U";

  std::array<bool, 256> present{};
  for (std::size_t i = record_text::kLeaderLength; i < text.size(); ++i)
    present[static_cast<unsigned char>(text[i])] = true;

  bool escape = false, variant = false, octetBE = false, special = false;
  std::string illegal;
  for (int v = 0; v < 256; ++v) {
    if (!present[v])
      continue;
    switch (kOctetClasses[v]) {
    case OctetClass::kIllegal:
      illegal += std::to_string(v);
      illegal += ' ';
      break;
    case OctetClass::kEscape:
      escape = true;
      break;
    case OctetClass::kVariantCode:
      variant = true;
      break;
    case OctetClass::kOctetBE:
      octetBE = true;
      break;
    case OctetClass::kMarc8Special:
      special = true;
      break;
    case OctetClass::kNeutral:
      break;
    }
  }

  const char *verdict = "M";
  if (special)
    verdict = escape ? "O" : variant ? "V" : "Y";
  else if (octetBE)
    verdict = variant ? "V" : escape ? "O" : "X";
  else if (variant)
    verdict = escape ? "X" : "V";

  if (illegal.empty())
    return verdict;
  illegal.pop_back();
  return std::string(verdict) + ' ' + kIllegalReport + illegal;
}

} // namespace vellum
