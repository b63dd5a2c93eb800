// Roman numerals of the cataloging rules: the object-free core, then the record members.
#include "cataloging/roman_numerals.h"

#include <cstdint>
#include <limits>
#include <string>

#include "record/raise.h"
#include "record/utf8_marc_record.h"

namespace vellum::cataloging {

std::optional<Long> RomanNumberValue(std::string_view word) {
  std::int64_t sum = 0;
  Long largest = 0;
  for (auto it = word.rbegin(); it != word.rend(); ++it) {
    if (*it == ' ')
      continue;
    const Long letter = RomanLetterValue(*it);
    if (letter == 0)
      return 0;
    if (letter < largest) {
      sum -= letter;
    } else {
      sum += letter;
      largest = letter;
    }
    // Checked at every step, as a 32-bit running sum would fail at the first letter too many.
    if (sum > std::numeric_limits<Long>::max() || sum < std::numeric_limits<Long>::min())
      return std::nullopt;
  }
  return static_cast<Long>(sum);
}

namespace {

// Takes the form of the place off the front of the word when either style starts it. The two
// forms of a digit are equal or neither begins the other, so the first that fits is the only one.
bool TakePlace(std::string_view &rest, std::string_view subtractive, std::string_view additive) {
  for (const std::string_view form : {subtractive, additive}) {
    if (rest.starts_with(form)) {
      rest.remove_prefix(form.size());
      return true;
    }
  }
  return false;
}

} // namespace

bool IsWrittenFormOfRomanValue(std::string_view word, Long value) {
  if (value < 0)
    return false;
  const auto thousands = static_cast<std::size_t>(RomanThousandsCount(value));
  if (word.size() < thousands || word.find_first_not_of('M') < thousands)
    return false;
  std::string_view rest = word.substr(thousands);
  using enum RomanStyle;
  return TakePlace(rest, RomanHundredsForm(value, kSubtractive),
                   RomanHundredsForm(value, kAdditive)) &&
         TakePlace(rest, RomanTensForm(value, kSubtractive), RomanTensForm(value, kAdditive)) &&
         TakePlace(rest, RomanUnitsForm(value, kSubtractive), RomanUnitsForm(value, kAdditive)) &&
         rest.empty();
}

} // namespace vellum::cataloging

namespace vellum {

namespace {

// A negative value has no written form: the place writers refuse it as an invalid argument.
void RequireRomanValue(Long lValue) {
  if (lValue < 0)
    RaiseInvalidCall();
}

} // namespace

Long Utf8MarcRecordClass::RomanNumberValue(
    const std::string &sNormalizedPutativeRomanNumeral) const {
  const std::optional<Long> value = cataloging::RomanNumberValue(sNormalizedPutativeRomanNumeral);
  if (!value)
    RaiseOverflow();
  return *value;
}

// The value is read from the normal form, but the word is compared as passed in: a small or
// blanked numeral values like its capital form and still is no numeral.
bool Utf8MarcRecordClass::IsThisARomanNumeral(const std::string &sPotentialRomanNumeral) {
  const Long value = RomanNumberValue(NormString(sPotentialRomanNumeral, true));
  return cataloging::IsWrittenFormOfRomanValue(sPotentialRomanNumeral, value);
}

std::string Utf8MarcRecordClass::RomanThousands(Long lValue) const {
  RequireRomanValue(lValue);
  return std::string(static_cast<std::size_t>(cataloging::RomanThousandsCount(lValue)), 'M');
}

std::string Utf8MarcRecordClass::RomanHundreds(Long lValue) const {
  RequireRomanValue(lValue);
  return std::string(cataloging::RomanHundredsForm(lValue, cataloging::RomanStyle::kSubtractive));
}

std::string Utf8MarcRecordClass::RomanHundredsAdditive(Long lValue) const {
  RequireRomanValue(lValue);
  return std::string(cataloging::RomanHundredsForm(lValue, cataloging::RomanStyle::kAdditive));
}

std::string Utf8MarcRecordClass::RomanTens(Long lValue) const {
  RequireRomanValue(lValue);
  return std::string(cataloging::RomanTensForm(lValue, cataloging::RomanStyle::kSubtractive));
}

std::string Utf8MarcRecordClass::RomanTensAdditive(Long lValue) const {
  RequireRomanValue(lValue);
  return std::string(cataloging::RomanTensForm(lValue, cataloging::RomanStyle::kAdditive));
}

std::string Utf8MarcRecordClass::RomanUnits(Long lValue) const {
  RequireRomanValue(lValue);
  return std::string(cataloging::RomanUnitsForm(lValue, cataloging::RomanStyle::kSubtractive));
}

std::string Utf8MarcRecordClass::RomanUnitsAdditive(Long lValue) const {
  RequireRomanValue(lValue);
  return std::string(cataloging::RomanUnitsForm(lValue, cataloging::RomanStyle::kAdditive));
}

} // namespace vellum
