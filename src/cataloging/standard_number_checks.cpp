// Check characters of standard numbers and the ISBN-10/13 conversions: the rules as free functions,
// and the record object's members on them.
#include "cataloging/standard_number_checks.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "record/octets.h"
#include "record/utf8_marc_record.h"

namespace vellum {
namespace cataloging {
namespace {

constexpr std::string_view kIsbnCharacters = "0123456789X-";
constexpr std::string_view kIsbn13Prefix = "978";
constexpr std::string_view kSbnPrefix = "9780";

constexpr int DigitValue(char c) noexcept { return octets::IsAsciiDigit(c) ? c - '0' : 0; }

constexpr bool AllDigits(std::string_view text) noexcept {
  for (const char c : text) {
    if (!octets::IsAsciiDigit(c)) {
      return false;
    }
  }
  return true;
}

// The EAN-13 check digit of twelve characters, weights 1, 3, 1, 3, ...
char Ean13CheckDigit(std::string_view twelve) {
  int sum = 0;
  for (std::size_t i = 0; i < twelve.size(); ++i) {
    sum += DigitValue(twelve[i]) * (i % 2 == 0 ? 1 : 3);
  }
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// The ISBN-10 check character of nine characters, weights 10 down to 2.
char Isbn10CheckCharacter(std::string_view nine) {
  int sum = 0;
  for (std::size_t i = 0; i < nine.size(); ++i) {
    sum += DigitValue(nine[i]) * static_cast<int>(10 - i);
  }
  const int check = (11 - sum % 11) % 11;
  return check == 10 ? 'X' : static_cast<char>('0' + check);
}

// An old-form ISMN: "M" and nine digits, the "M" worth 3 at weight 3, then weights 1, 3, 1, ...
bool IsmnCheckHolds(std::string_view number) {
  if (number.size() != 10 || !AllDigits(number.substr(1))) {
    return false;
  }
  int sum = 9;
  for (std::size_t i = 1; i < number.size(); ++i) {
    sum += DigitValue(number[i]) * (i % 2 == 1 ? 1 : 3);
  }
  return sum % 10 == 0;
}

// ISSN (8) and ISBN-10 (10): digits, then a digit or "X" worth 10; weights n down to 1.
bool Modulus11CheckHolds(std::string_view number) {
  const std::size_t n = number.size();
  const char check = number.back();
  if (!AllDigits(number.substr(0, n - 1)) || !(octets::IsAsciiDigit(check) || check == 'X')) {
    return false;
  }
  int sum = check == 'X' ? 10 : DigitValue(check);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    sum += DigitValue(number[i]) * static_cast<int>(n - i);
  }
  return sum % 11 == 0;
}

} // namespace

std::string RemoveHyphens(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c != '-') {
      out.push_back(c);
    }
  }
  return out;
}

NumberAndQualifier SplitQualifier(std::string_view text) {
  const std::size_t end = std::min(text.find_first_not_of(kIsbnCharacters), text.size());
  return {text.substr(0, end), text.substr(end)};
}

bool CheckStandardNumber(std::string_view upperCasedText) {
  const std::string number = RemoveHyphens(upperCasedText);
  switch (number.size()) {
  case 8:
  case 10:
    return number.front() == 'M' ? IsmnCheckHolds(number) : Modulus11CheckHolds(number);
  case 13:
    return AllDigits(number) &&
           Ean13CheckDigit(std::string_view(number).substr(0, 12)) == number.back();
  default:
    return false;
  }
}

std::string ConvertIsbn10To13(std::string_view text) {
  auto [numberWithHyphens, qualifier] = SplitQualifier(text);
  std::string number = RemoveHyphens(numberWithHyphens);
  // A small "x" is no ISBN character, yet written after nine characters it is the check character
  // in lower case, not a qualifier of an SBN.
  if (number.size() == 9 && qualifier.starts_with('x')) {
    number.push_back('x');
    qualifier.remove_prefix(1);
  }
  std::string out;
  out.reserve(number.size() + 4 + qualifier.size());
  if (number.size() == 9) {
    out.append(kSbnPrefix).append(number, 0, 8);
  } else if (number.size() == 10) {
    out.append(kIsbn13Prefix).append(number, 0, 9);
  } else {
    return out.append(number).append(qualifier);
  }
  out.push_back(Ean13CheckDigit(out));
  return out.append(qualifier);
}

std::string ConvertIsbn13To10(std::string_view text) {
  const auto [numberWithHyphens, qualifier] = SplitQualifier(text);
  const std::string number = RemoveHyphens(numberWithHyphens);
  if (number.size() != 13 || !number.starts_with(kIsbn13Prefix)) {
    return std::string(text);
  }
  const std::string_view core = std::string_view(number).substr(3, 9);
  std::string out;
  out.reserve(10 + qualifier.size());
  out.append(core).push_back(Isbn10CheckCharacter(core));
  return out.append(qualifier);
}

} // namespace cataloging

bool Utf8MarcRecordClass::CheckISXN(const std::string &sIsbnOrIssn) {
  return cataloging::CheckStandardNumber(SafeUCase(sIsbnOrIssn));
}

std::string Utf8MarcRecordClass::ConvertISBN10To13(const std::string &s10CharacterISBN) {
  return cataloging::ConvertIsbn10To13(s10CharacterISBN);
}

std::string Utf8MarcRecordClass::ConvertISBN13To10(const std::string &s13CharacterISBN) {
  return cataloging::ConvertIsbn13To10(s13CharacterISBN);
}

} // namespace vellum
