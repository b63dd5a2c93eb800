#include "legacy/hex_display_read_back.h"

#include <cstddef>

#include "display/hex_display.h"
#include "record/octets.h"
#include "record/utf8_marc_record.h"

namespace vellum::legacy {

namespace {

using display::kHexDelimiterMark;
using display::kHexEscapeIntroducer;

constexpr std::size_t kEscapeLength = kHexEscapeIntroducer.size() + 2;

constexpr char OctetOf(unsigned high, unsigned low) { return static_cast<char>(high * 16 + low); }

// Whether the text ends in a whole escape; its octet goes in place of those five positions.
bool EndsInEscape(std::string_view text) {
  if (text.size() < kEscapeLength) {
    return false;
  }
  const std::string_view tail = text.substr(text.size() - kEscapeLength);
  return tail.starts_with(kHexEscapeIntroducer) && octets::HexDigitValue(tail[3]) >= 0 &&
         octets::HexDigitValue(tail[4]) >= 0;
}

} // namespace

// An escape can only end where an octet has just been added, and reading it may complete another
// escape that ends there: so reducing at the end of what has been read, until nothing more reduces,
// reads every escape that a search from the start of the text would find, in the same order.
std::string TextOfHexDisplayForm(std::string_view form) {
  std::string out;
  out.reserve(form.size());
  for (const char c : form) {
    out.push_back(c == kHexDelimiterMark ? octets::kDelimiter : c);
    while (EndsInEscape(out)) {
      const std::size_t start = out.size() - kEscapeLength;
      const char octet = OctetOf(static_cast<unsigned>(octets::HexDigitValue(out[start + 3])),
                                 static_cast<unsigned>(octets::HexDigitValue(out[start + 4])));
      out.resize(start);
      out.push_back(octet == kHexDelimiterMark ? octets::kDelimiter : octet);
    }
  }
  return out;
}

std::string OctetsOfHexDigits(std::string_view digits) {
  std::string out;
  out.reserve((digits.size() + 1) / 2);
  std::size_t at = 0;
  if (digits.size() % 2 != 0) {
    out.push_back(OctetOf(0, octets::HexDigitOrFifteen(digits[0])));
    at = 1;
  }
  for (; at < digits.size(); at += 2) {
    out.push_back(
        OctetOf(octets::HexDigitOrFifteen(digits[at]), octets::HexDigitOrFifteen(digits[at + 1])));
  }
  return out;
}

} // namespace vellum::legacy

namespace vellum {

std::string Utf8MarcRecordClass::HexDisplay2Marc(const std::string &sField) {
  return legacy::TextOfHexDisplayForm(sField);
}

std::string Utf8MarcRecordClass::Hex2CharString(const std::string &sIn) {
  return legacy::OctetsOfHexDigits(sIn);
}

} // namespace vellum
