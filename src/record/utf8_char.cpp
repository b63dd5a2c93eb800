#include "record/utf8_char.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "record/octets.h"

namespace vellum {

namespace {

using octets::kUpperHexDigits;

constexpr unsigned Octet(char c) { return static_cast<unsigned char>(c); }

constexpr char ToChar(unsigned value) { return static_cast<char>(value & 0xFFu); }

void AppendHexOctet(std::string &out, unsigned octet) {
  out.push_back(kUpperHexDigits[(octet >> 4) & 0xF]);
  out.push_back(kUpperHexDigits[octet & 0xF]);
}

// UTF-8 form of one UTF-16 code unit; a lone surrogate takes the three-octet form.
std::string CodeUnitToUtf8(unsigned unit) {
  return std::string(octets::Utf8Form(static_cast<char16_t>(unit)).View());
}

// UTF-8 form of a surrogate pair; the units are not checked to be surrogates.
std::string SurrogatePairToUtf8(unsigned high, unsigned low) {
  const char32_t code = 0x10000u + ((high & 0x3FFu) << 10) + (low & 0x3FFu);
  return std::string(octets::Utf8Form(code).View());
}

std::string CodeUnitOctets(unsigned unit) {
  std::string out;
  out.push_back(ToChar(unit >> 8));
  out.push_back(ToChar(unit));
  return out;
}

} // namespace

// ---- Module-level text functions ---------------------------------------------------------------

std::string HexString2Text(const std::string &sHexString) {
  std::string out;
  out.reserve((sHexString.size() + 1) / 2);
  for (std::size_t i = 0; i < sHexString.size(); i += 2) {
    // A pair that is not two digits gives the value of its leading digits, 0 when there are none.
    const int high = octets::HexDigitValue(sHexString[i]);
    unsigned value = 0;
    if (high >= 0) {
      value = static_cast<unsigned>(high);
      if (i + 1 < sHexString.size()) {
        const int low = octets::HexDigitValue(sHexString[i + 1]);
        if (low >= 0) {
          value = value * 16 + static_cast<unsigned>(low);
        }
      }
    }
    out.push_back(ToChar(value));
  }
  return out;
}

std::string Text2HexString(const std::string &sText) {
  std::string out;
  out.reserve(sText.size() * 2);
  for (char c : sText) {
    AppendHexOctet(out, Octet(c));
  }
  return out;
}

// ---- Construction ------------------------------------------------------------------------------

Utf8CharClass::Utf8CharClass()
    : DelimiterChar(1, octets::kDelimiter), EndOfFieldChar(1, octets::kEndOfField),
      EndOfRecordChar(1, octets::kEndOfRecord), FillChar(1, octets::kFill),
      EscapeChar(1, octets::kEscape), Utf8NonSortBeginOctets(UcsHex2Utf8("0098")),
      Utf8NonSortEndOctets(UcsHex2Utf8("009C")), Marc8NonSortEndChar(1, '\x89'),
      NormalizationSchemeSetting("V") {}

// ---- The current character ---------------------------------------------------------------------

std::string Utf8CharClass::Utf8Char() const { return CurrentUtf8Octets; }

void Utf8CharClass::Utf8Char(const std::string &vNewValue) {
  // An empty value keeps the previous count: callers read it right after setting. A value made
  // from the UCS form is the whole form of one code unit or pair (a lone surrogate's three octets
  // included), so that both forms keep describing the same character; any other value gives its
  // first character as the text reader reads it, an octet that starts none standing alone.
  if (!vNewValue.empty()) {
    OctetCount = static_cast<Integer>(SyncGuard ? octets::AnnouncedOctetCount(vNewValue[0])
                                                : octets::ReadUtf8(vNewValue, 0).length);
  }
  const std::size_t take = std::min(vNewValue.size(), static_cast<std::size_t>(OctetCount));
  CurrentUtf8Octets.assign(vNewValue, 0, take);
  CurrentOctetValue = Utf8Asc(CurrentUtf8Octets);
  CategoryValid = false;
  if (!SyncGuard) {
    SyncGuard = true;
    UcsChar(Utf82Ucs(CurrentUtf8Octets));
    SyncGuard = false;
  }
}

std::string Utf8CharClass::UcsChar() const { return CurrentUcsOctets; }

void Utf8CharClass::UcsChar(const std::string &vNewValue) {
  const std::size_t size = vNewValue.size();
  if (size == 0 || size == 2 || size == 4) {
    CurrentUcsOctets = vNewValue;
  } else if (size > 4) {
    CurrentUcsOctets.assign(vNewValue, 0, 2);
  }
  // One or three octets leave the UCS form as it was; the character is still made again from it.
  if (!SyncGuard) {
    SyncGuard = true;
    Utf8Char(Ucs2Utf8(CurrentUcsOctets));
    SyncGuard = false;
  }
}

std::string Utf8CharClass::UcsHex() const { return Text2HexString(CurrentUcsOctets); }

void Utf8CharClass::UcsHex(const std::string &vNewValue) { Utf8Char(UcsHex2Utf8(vNewValue)); }

OctetValue Utf8CharClass::Utf8CharAsc() const { return CurrentOctetValue; }

void Utf8CharClass::Utf8CharAsc(OctetValue vNewValue) {
  const unsigned top = (vNewValue >> 24) & 0xFF;
  const unsigned high = (vNewValue >> 16) & 0xFF;
  const unsigned middle = (vNewValue >> 8) & 0xFF;
  const unsigned low = vNewValue & 0xFF;
  std::string octets;
  if (top != 0) {
    // A four-octet value spells all four octets, so that any value read back sets again.
    octets.push_back(ToChar(top));
    octets.push_back(ToChar(high));
    octets.push_back(ToChar(middle));
  } else if (high != 0) {
    octets.push_back(ToChar(high));
    octets.push_back(ToChar(middle));
  } else if (middle != 0) {
    octets.push_back(ToChar(middle));
  }
  octets.push_back(ToChar(low));
  Utf8Char(octets);
}

Integer Utf8CharClass::Utf8CharOctets(const std::string &sChar) const {
  if (sChar.empty()) {
    return OctetCount;
  }
  // One octet alone cannot show whether its continuation octets follow: it gives the count it
  // announces. Anything longer gives the length of its first character as the text reader reads it.
  if (sChar.size() == 1) {
    return static_cast<Integer>(octets::AnnouncedOctetCount(sChar[0]));
  }
  return static_cast<Integer>(octets::ReadUtf8(sChar, 0).length);
}

void Utf8CharClass::NormalizationScheme(const std::string &vNewValue) {
  const std::size_t first = vNewValue.find_first_not_of(' ');
  char letter = first == std::string::npos ? '\0' : vNewValue[first];
  if (letter >= 'a' && letter <= 'z') {
    letter = static_cast<char>(letter - 'a' + 'A');
  }
  NormalizationSchemeSetting.assign(1, letter == 'P' ? 'P' : 'V');
}

// ---- Conversions -------------------------------------------------------------------------------

std::string Utf8CharClass::Ucs2Utf8(const std::string &sUcsCharacter) {
  switch (sUcsCharacter.size()) {
  case 2:
    return CodeUnitToUtf8(Octet(sUcsCharacter[0]) * 256 + Octet(sUcsCharacter[1]));
  case 4:
    return SurrogatePairToUtf8(Octet(sUcsCharacter[0]) * 256 + Octet(sUcsCharacter[1]),
                               Octet(sUcsCharacter[2]) * 256 + Octet(sUcsCharacter[3]));
  default:
    return sUcsCharacter.substr(0, 2);
  }
}

std::string Utf8CharClass::Utf82Ucs(const std::string &sUtf8Character) {
  if (sUtf8Character.empty()) {
    return std::string();
  }
  if (sUtf8Character.size() > 4) {
    return sUtf8Character.substr(0, 1);
  }
  // The first character as the text reader reads it: an octet that starts no well-formed
  // character is one of its own, with its octet value as code unit.
  const char32_t codePoint = octets::ReadUtf8(sUtf8Character, 0).codePoint;
  if (codePoint < 0x10000) {
    return CodeUnitOctets(codePoint);
  }
  const std::uint32_t offset = codePoint - 0x10000;
  return CodeUnitOctets(0xD800 + (offset >> 10)) + CodeUnitOctets(0xDC00 + (offset & 0x3FF));
}

std::string Utf8CharClass::UcsHex2Utf8(const std::string &sInput) {
  const std::size_t digits = sInput.size();
  if (digits == 0) {
    return std::string();
  }
  // HexString2Text reads either case, so upper-casing first changes nothing.
  if (digits == 8) {
    return Ucs2Utf8(HexString2Text(sInput));
  }
  std::string unit;
  if (digits < 4) {
    unit.assign(4 - digits, '0');
    unit += sInput;
  } else {
    unit.assign(sInput, 0, 4);
  }
  return Ucs2Utf8(HexString2Text(unit));
}

std::string Utf8CharClass::UcsNumericToUtf8(Long lInputValue) {
  // The last four hexadecimal digits of the number are its low 16 bits, also when negative.
  return CodeUnitToUtf8(static_cast<std::uint32_t>(lInputValue) & 0xFFFFu);
}

OctetValue Utf8CharClass::Utf8Asc(const std::string &sUtf8Character) {
  const std::size_t size = sUtf8Character.size();
  const std::size_t start = size > 4 ? size - 4 : 0;
  OctetValue value = 0;
  for (std::size_t i = start; i < size; ++i) {
    value = (value << 8) | Octet(sUtf8Character[i]);
  }
  return value;
}

Long Utf8CharClass::Utf8CharFindFirstOctet(const std::string &sIn, Long lPtr) {
  if (sIn.empty()) {
    return 0;
  }
  if (lPtr < 2) {
    // 0 and 1 give the first octet; a negative position comes back as it was.
    return lPtr < 0 ? lPtr : 1;
  }
  const std::size_t p = std::min(static_cast<std::size_t>(lPtr), sIn.size());
  return static_cast<Long>(octets::Utf8CharacterStart(sIn, p - 1) + 1);
}

std::string Utf8CharClass::Char2Hex(const std::string &sChar) {
  std::string out;
  if (!sChar.empty()) {
    AppendHexOctet(out, Octet(sChar[0]));
  }
  return out;
}

std::string Utf8CharClass::Hex2Char(const std::string &sString) {
  const std::size_t size = sString.size();
  if (size == 0) {
    return std::string();
  }
  const char high = size == 1 ? '0' : sString[size - 2];
  const char low = sString[size - 1];
  return std::string(1,
                     ToChar(16 * octets::HexDigitOrFifteen(high) + octets::HexDigitOrFifteen(low)));
}

// ---- Control characters ------------------------------------------------------------------------

std::string Utf8CharClass::MarcDelimiter() const { return DelimiterChar; }
std::string Utf8CharClass::MarcEndOfRecord() const { return EndOfRecordChar; }
std::string Utf8CharClass::MarcEndOfField() const { return EndOfFieldChar; }
std::string Utf8CharClass::MarcFill() const { return FillChar; }
std::string Utf8CharClass::MarcEscape() const { return EscapeChar; }
std::string Utf8CharClass::Utf8NonSortBegin() const { return Utf8NonSortBeginOctets; }
std::string Utf8CharClass::Utf8NonSortEnd() const { return Utf8NonSortEndOctets; }
// The one-octet controls are the same octet in MARC-8 and UTF-8.
std::string Utf8CharClass::Utf8Delimiter() const { return DelimiterChar; }
std::string Utf8CharClass::Utf8EndOfField() const { return EndOfFieldChar; }
std::string Utf8CharClass::Utf8EndOfRecord() const { return EndOfRecordChar; }
std::string Utf8CharClass::Utf8Escape() const { return EscapeChar; }
std::string Utf8CharClass::Utf8Fill() const { return FillChar; }
std::string Utf8CharClass::MarcNonSortEnd() const { return Marc8NonSortEndChar; }

} // namespace vellum
