// What the case functions and the character tests know about a MARC-8 octet: the ASCII letters and
// the MARC-8 special letters with their case partners, the digits, the currency and math signs
// that end a first word, the legacy superscript and subscript digits, and the category table.
// These are the record object's letter and digit lists (record/letter_lists.h) turned into flat
// tables once, so that a walk over MARC-8 text makes one lookup per octet.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "charprops/category_tables.h"
#include "record/letter_lists.h"
#include "record/octets.h"

namespace vellum::charprops::marc8 {

inline constexpr std::string_view kDigits = "0123456789";

enum class OctetClass : std::uint8_t {
  kOther,
  kAsciiUpper,
  kAsciiLower,
  kSpecialUpper,
  kSpecialLower,
  kDigit,         // 0-9
  kCurrencyOrMath // "$", B9, "+", "-", "=", AB
};

struct OctetTables {
  std::array<OctetClass, 256> octetClass{};
  std::array<unsigned char, 256> upperPartner{}; // of a small letter, ASCII or special
  std::array<unsigned char, 256> lowerPartner{}; // of a capital, ASCII or special
  // 1-based position of the octet in the first of the digit, superscript and subscript lists that
  // holds it; 0 when none does. Positions 1 to 10 are the digits zero to nine.
  std::array<std::uint8_t, 256> digitListPosition{};
  // The MARC-8 category table; C0-C6 stand here as digits, which holds only for the "V" set.
  std::array<GeneralCategory, 256> category{};
};

constexpr unsigned char Octet(char c) noexcept { return static_cast<unsigned char>(c); }

constexpr void MarkLetters(OctetTables &t, std::string_view capitals, std::string_view smalls,
                           OctetClass capitalClass, OctetClass smallClass) {
  for (std::size_t i = 0; i < capitals.size(); ++i) {
    const unsigned char capital = Octet(capitals[i]);
    const unsigned char small = Octet(smalls[i]);
    t.octetClass[capital] = capitalClass;
    t.octetClass[small] = smallClass;
    t.lowerPartner[capital] = small;
    t.upperPartner[small] = capital;
  }
}

constexpr void MarkCategory(OctetTables &t, unsigned first, unsigned last, GeneralCategory cat) {
  for (unsigned octet = first; octet <= last; ++octet) {
    t.category[octet] = cat;
  }
}

constexpr OctetTables BuildOctetTables() {
  OctetTables t{};
  for (unsigned octet = 0; octet < 256; ++octet) {
    t.upperPartner[octet] = static_cast<unsigned char>(octet);
    t.lowerPartner[octet] = static_cast<unsigned char>(octet);
  }
  MarkLetters(t, letter_lists::kAsciiUpperLetters, letter_lists::kAsciiLowerLetters,
              OctetClass::kAsciiUpper, OctetClass::kAsciiLower);
  MarkLetters(t, letter_lists::kMarc8SpecialUpperLetters, letter_lists::kMarc8SpecialLowerLetters,
              OctetClass::kSpecialUpper, OctetClass::kSpecialLower);
  for (char c : kDigits) {
    t.octetClass[Octet(c)] = OctetClass::kDigit;
  }
  for (std::string_view signs : {letter_lists::kCurrencySigns, letter_lists::kMathSigns}) {
    for (char c : signs) {
      t.octetClass[Octet(c)] = OctetClass::kCurrencyOrMath;
    }
  }
  // Later lists only fill octets that no earlier list holds.
  for (std::string_view list :
       {kDigits, letter_lists::kLegacySuperscripts, letter_lists::kLegacySubscripts}) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      std::uint8_t &position = t.digitListPosition[Octet(list[i])];
      if (position == 0) {
        position = static_cast<std::uint8_t>(i + 1);
      }
    }
  }

  using enum GeneralCategory;
  MarkCategory(t, 0x00, 0xFF, kPo);
  for (char control :
       {octets::kEscape, octets::kEndOfRecord, octets::kEndOfField, octets::kDelimiter}) {
    t.category[Octet(control)] = kCc;
  }
  t.category[0x20] = kZs;
  for (unsigned octet : {0x22u, 0x27u}) {
    t.category[octet] = kPi;
  }
  for (unsigned octet : {0x28u, 0x3Cu, 0x5Bu, 0x7Bu}) {
    t.category[octet] = kPs;
  }
  for (unsigned octet : {0x29u, 0x3Eu, 0x5Du, 0x7Du}) {
    t.category[octet] = kPe;
  }
  t.category[0x2D] = kPd;
  // The colon and the semicolon, and E0-E3 (marks in MARC-8), count as digits here.
  MarkCategory(t, 0x30, 0x3B, kNd);
  MarkCategory(t, 0xC0, 0xC9, kNd);
  MarkCategory(t, 0xD0, 0xE3, kNd);
  MarkCategory(t, 0x41, 0x5A, kLu);
  MarkCategory(t, 0xA1, 0xA6, kLu);
  MarkCategory(t, 0xAC, 0xAD, kLu);
  MarkCategory(t, 0x61, 0x7A, kLl);
  for (unsigned octet : {0x91u, 0xA0u, 0xAFu, 0xBAu}) {
    t.category[octet] = kLl;
  }
  MarkCategory(t, 0xB1, 0xB6, kLl);
  MarkCategory(t, 0xBC, 0xBF, kLl);
  MarkCategory(t, 0xE4, 0xFF, kMn);
  return t;
}

inline constexpr OctetTables kOctetTables = BuildOctetTables();

// The octets whose category depends on the character set: digits in the "V" set, else "Po".
constexpr bool CategoryDependsOnCharacterSet(unsigned char octet) noexcept {
  return octet >= 0xC0 && octet <= 0xC6;
}

} // namespace vellum::charprops::marc8
