// Case forms, general category and decimal digit value of the current character.
#include "charprops/case_tables.h"
#include "charprops/category_tables.h"
#include "record/utf8_char.h"

namespace vellum {

namespace {

// The octets of the mapped character, or the current octets unchanged when there is no mapping
// (so ill-formed octet runs come back exactly as they were).
std::string MappedOrSame(std::int32_t mapped, const std::string &currentOctets) {
  if (mapped == charprops::kNoCodePoint) {
    return currentOctets;
  }
  return charprops::Utf8OfCodePoint(static_cast<char16_t>(mapped));
}

} // namespace

std::string Utf8CharClass::Utf8CharLCase() {
  return MappedOrSame(charprops::SimpleLowercase(CurrentOctetValue), CurrentUtf8Octets);
}

std::string Utf8CharClass::Utf8CharUCase() {
  return MappedOrSame(charprops::SimpleUppercase(CurrentOctetValue), CurrentUtf8Octets);
}

std::string Utf8CharClass::Utf8CharCategory() {
  if (!CategoryValid) {
    CategoryValid = true;
    CurrentCategory = charprops::CategoryCodeOfOctetValue(CurrentOctetValue);
  }
  return CurrentCategory;
}

// sChar becomes the current character unless it already is; the previous character is not
// restored, and a text longer than one character is set again on every call.
Integer Utf8CharClass::Utf8CharVal(std::string &sChar) {
  if (sChar != CurrentUtf8Octets) {
    Utf8Char(sChar);
  }
  if (Utf8CharCategory() != "Nd") {
    return 0;
  }
  return static_cast<Integer>(charprops::DecimalDigitOfOctetValue(CurrentOctetValue));
}

} // namespace vellum
