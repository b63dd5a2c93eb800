// Record-level character tests. In UTF-8 mode a single character is made current on the
// character object and answered from its category; the walks over whole texts decode each
// character once from the flat tables and leave the character object on the last one examined.
// In MARC-8 mode every answer is one lookup of the first (or each) octet.
#include <cstddef>
#include <string>
#include <string_view>

#include "charprops/category_tables.h"
#include "charprops/marc8_octet_classes.h"
#include "charprops/text_walk.h"
#include "record/letter_lists.h"
#include "record/octets.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

using charprops::GeneralCategory;
using charprops::marc8::kOctetTables;
using charprops::marc8::OctetClass;

constexpr Integer kNoValueWanted = -99;

OctetClass FirstOctetClass(const std::string &text) {
  return kOctetTables.octetClass[static_cast<unsigned char>(text[0])];
}

// Position of a run of octets in the first of the digit, superscript and subscript lists that
// holds it, 0 when none does; positions 1 to 10 are the digits zero to nine.
std::size_t DigitListPosition(std::string_view run, std::string_view superscripts,
                              std::string_view subscripts) {
  for (std::string_view list : {charprops::marc8::kDigits, superscripts, subscripts}) {
    const std::size_t found = list.find(run);
    if (found != std::string_view::npos) {
      return found + 1;
    }
  }
  return 0;
}

bool IsDigitPosition(std::size_t position) { return position >= 1 && position <= 10; }

// Whether the octets of a character occur in the allowed text. The empty character occurs in any
// allowed text but an empty one.
bool OccursIn(std::string_view octets, const std::string &allowed) {
  return !allowed.empty() && allowed.find(octets) != std::string::npos;
}

} // namespace

std::string Utf8MarcRecordClass::CharCategory(const std::string &sChar) {
  if (sChar.empty()) {
    return "Cc";
  }
  if (Utf8Mode) {
    Utf8CharClass &charObject = CharObj();
    charObject.Utf8Char(sChar);
    return charObject.Utf8CharCategory();
  }
  const auto octet = static_cast<unsigned char>(sChar[0]);
  if (charprops::marc8::CategoryDependsOnCharacterSet(octet) && CharacterSetIn() != "V") {
    return "Po";
  }
  return std::string(charprops::CategoryCode(kOctetTables.category[octet]));
}

bool Utf8MarcRecordClass::CharIsAlpha(const std::string &sInChar) {
  if (Utf8Mode) {
    Utf8CharClass &charObject = CharObj();
    charObject.Utf8Char(sInChar);
    return charObject.Utf8CharCategory().starts_with('L');
  }
  if (sInChar.empty()) {
    return false;
  }
  switch (FirstOctetClass(sInChar)) {
  case OctetClass::kAsciiUpper:
  case OctetClass::kAsciiLower:
  case OctetClass::kSpecialUpper:
  case OctetClass::kSpecialLower:
    return true;
  default:
    return false;
  }
}

bool Utf8MarcRecordClass::CharIsUpper(const std::string &sInChar) {
  if (Utf8Mode) {
    Utf8CharClass &charObject = CharObj();
    charObject.Utf8Char(sInChar);
    const std::string category = charObject.Utf8CharCategory();
    return category == "Lu" || category == "Lt";
  }
  if (sInChar.empty()) {
    return false;
  }
  const OctetClass octetClass = FirstOctetClass(sInChar);
  return octetClass == OctetClass::kAsciiUpper || octetClass == OctetClass::kSpecialUpper;
}

bool Utf8MarcRecordClass::CharIsLower(const std::string &sInChar) {
  if (Utf8Mode) {
    Utf8CharClass &charObject = CharObj();
    charObject.Utf8Char(sInChar);
    return charObject.Utf8CharCategory() == "Ll";
  }
  if (sInChar.empty()) {
    return false;
  }
  const OctetClass octetClass = FirstOctetClass(sInChar);
  return octetClass == OctetClass::kAsciiLower || octetClass == OctetClass::kSpecialLower;
}

bool Utf8MarcRecordClass::CharIsNumeric(const std::string &sInChar, Integer &iReturnValue) {
  if (Utf8Mode) {
    Utf8CharClass &charObject = CharObj();
    charObject.Utf8Char(sInChar);
    if (charObject.Utf8CharCategory() != "Nd") {
      return false;
    }
    if (iReturnValue != kNoValueWanted) {
      std::string current = charObject.Utf8Char();
      iReturnValue = charObject.Utf8CharVal(current);
    }
    return true;
  }
  if (sInChar.empty()) {
    return false;
  }
  // MARC-8 gives the position in the digit lists, that is the digit plus one.
  std::size_t position = kOctetTables.digitListPosition[static_cast<unsigned char>(sInChar[0])];
  if (!IsDigitPosition(position) && sInChar[0] == octets::kEscape && sInChar.size() > 2) {
    // An escape to another set followed by the digit itself.
    position =
        DigitListPosition(std::string_view(sInChar).substr(2), letter_lists::kLegacySuperscripts,
                          letter_lists::kLegacySubscripts);
  }
  if (!IsDigitPosition(position)) {
    return false;
  }
  if (iReturnValue != kNoValueWanted) {
    iReturnValue = static_cast<Integer>(position);
  }
  return true;
}

bool Utf8MarcRecordClass::CharIsNumeric(const std::string &sInChar) {
  Integer noValue = kNoValueWanted;
  return CharIsNumeric(sInChar, noValue);
}

bool Utf8MarcRecordClass::StringIsNumeric(const std::string &sInString,
                                          const std::string &sAdditionalAllowedCharacters) {
  if (!Utf8Mode) {
    for (char c : sInString) {
      const auto octet = static_cast<unsigned char>(c);
      if (!IsDigitPosition(kOctetTables.digitListPosition[octet]) &&
          sAdditionalAllowedCharacters.find(c) == std::string::npos) {
        return false;
      }
    }
    return true;
  }
  // The first character is examined even in an empty text: the empty character, of category Cc.
  if (sInString.empty()) {
    CharObj().Utf8Char(sInString);
    return OccursIn("", sAdditionalAllowedCharacters);
  }
  const std::string_view text = sInString;
  std::size_t pos = 0;
  bool numeric = true;
  std::size_t last = 0;
  while (pos < text.size()) {
    const charprops::Utf8Step step = charprops::Utf8StepAt(text, pos);
    last = pos;
    if (charprops::CategoryOfOctetValue(step.octetValue) != GeneralCategory::kNd &&
        !OccursIn(text.substr(pos, step.length), sAdditionalAllowedCharacters)) {
      numeric = false;
      break;
    }
    pos += step.length;
  }
  charprops::MakeCurrentAt(CharObj(), text, last);
  return numeric;
}

std::string Utf8MarcRecordClass::LastNondiacriticCharacter(const std::string &sMarcString) {
  if (sMarcString.empty()) {
    return "";
  }
  if (!Utf8Mode) {
    return sMarcString.substr(sMarcString.size() - 1);
  }
  // UTF-8 writes a mark after its base character, so walk back over the nonspacing marks.
  const std::string_view text = sMarcString;
  std::size_t end = text.size(); // the character sought starts before this position
  for (;;) {
    const std::size_t pos = octets::Utf8CharacterStart(text, end - 1);
    const charprops::Utf8Step step = charprops::Utf8StepAt(text, pos);
    if (charprops::CategoryOfOctetValue(step.octetValue) != GeneralCategory::kMn) {
      charprops::MakeCurrentAt(CharObj(), text, pos);
      return std::string(text.substr(pos, step.length));
    }
    if (pos == 0) {
      charprops::MakeCurrentAt(CharObj(), text, pos);
      return "";
    }
    end = pos;
  }
}

} // namespace vellum
