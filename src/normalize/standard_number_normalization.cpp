// The matching form of a standard number: LCCNs and ISBNs (010, 020) keep letters, digits and
// single blanks; ISSNs (022) the same with hyphens read as blanks; system control numbers (035)
// lose the parenthesized prefix of their source.
#include <string>
#include <string_view>

#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

constexpr std::string_view kLettersDigitsBlank = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
constexpr std::string_view kLettersDigitsHyphenBlank = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789- ";

std::string TrimBlanks(const std::string &text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    return {};
  }
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

} // namespace

std::string Utf8MarcRecordClass::NormalizeStandardNumber(const std::string &sStandardNumberTag,
                                                         const std::string &sStandardNumberText) {
  std::string number = sStandardNumberText;
  if (sStandardNumberTag == "010" || sStandardNumberTag == "020") {
    number = TrimBlanks(SafeUCase(number));
    RemoveCharactersNotInSet(number, std::string(kLettersDigitsBlank));
    number = RemoveRepeatedCharacters(number, " ");
  } else if (sStandardNumberTag == "022") {
    number = TrimBlanks(SafeUCase(number));
    RemoveCharactersNotInSet(number, std::string(kLettersDigitsHyphenBlank));
    for (char &c : number) {
      if (c == '-') {
        c = ' ';
      }
    }
    number = RemoveRepeatedCharacters(number, " ");
  } else if (sStandardNumberTag == "035") {
    number = TrimBlanks(SafeUCase(number));
    const auto close = number.find(')');
    if (number.starts_with('(') && close != std::string::npos) {
      number = TrimBlanks(number.substr(close + 1));
    }
  }
  return TrimBlanks(number);
}

} // namespace vellum
