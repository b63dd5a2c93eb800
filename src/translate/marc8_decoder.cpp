#include "translate/marc8_decoder.h"

#include <algorithm>
#include <string>

#include "record/octets.h"
#include "record/utf8_char.h"
#include "translate/eacc_table.h"
#include "translate/marc8_code_tables.h"

namespace vellum::marc8 {
namespace {

constexpr unsigned Octet(char c) { return static_cast<unsigned char>(c); }

// Writes the UTF-8 octets of one code point into the result.
void Put(Decoded &result, char32_t codePoint) {
  const octets::Utf8Form form(codePoint);
  const std::string_view utf8 = form.View();
  std::copy(utf8.begin(), utf8.end(), result.octets.begin());
  result.size = static_cast<std::uint8_t>(utf8.size());
}

Decoded Failed() {
  Decoded result;
  result.error = true;
  return result;
}

} // namespace

Decoded DecodeCharacter(const Designation &designation, std::string_view character, bool variantV) {
  // A shift that applies replaces the whole character by the shifted first octet.
  char shiftedOctet = 0;
  if (!character.empty()) {
    const unsigned first = Octet(character[0]);
    if (designation.shift == OctetShift::kUp && first < 0x80) {
      shiftedOctet = static_cast<char>(first + 0x80);
      character = {&shiftedOctet, 1};
    } else if (designation.shift == OctetShift::kDown && first >= 0x80) {
      shiftedOctet = static_cast<char>(first - 0x80);
      character = {&shiftedOctet, 1};
    }
  }

  Decoded result;
  if (designation.set == GraphicSet::kEacc) {
    if (character == " ") {
      Put(result, U' ');
      return result;
    }
    const auto code = eacc::CodeOf(character);
    const auto codePoint = code ? eacc::Decode(*code) : std::nullopt;
    if (!codePoint)
      return Failed();
    Put(result, *codePoint);
    result.changed = result.View() != character;
    return result;
  }

  if (character.size() != 1)
    return Failed();
  const unsigned octet = Octet(character[0]);
  const char16_t codePoint = (*TableOf(designation.set, variantV))[octet];
  if (codePoint == 0)
    return Failed();
  Put(result, codePoint);
  result.changed = codePoint != octet;
  result.scriptMarkClass = ScriptMarkClass(designation.set, static_cast<std::uint8_t>(octet));
  return result;
}

Decoded DecodeCharacter(std::string_view characterSetIn, std::string_view tableDesignation,
                        std::string_view character) {
  const std::optional<Designation> designation = FindDesignation(tableDesignation);
  if (!designation)
    return Failed();
  return DecodeCharacter(*designation, character, characterSetIn == "V");
}

namespace {

// The Latin table of the whole-string converter, which differs from the decoder's: 0x88 and 0x89
// keep their own values, the rest of 0x80-0xA0 and the variant codes 0xAF and 0xBF are dropped,
// 0xBE is always the script small l and 0xC7-0xCD always superscripts. Only its high half is read.
constexpr CodeTable WholeStringTable(bool variantV) {
  CodeTable table = variantV ? kLatinVariantVTable : kLatinTable;
  for (unsigned octet = 0x80; octet <= 0xA0; ++octet)
    table[octet] = 0;
  table[0x88] = 0x0088;
  table[0x89] = 0x0089;
  table[0xAF] = 0;
  table[0xBF] = 0;
  table[0xBE] = 0x2113;
  table[0xC7] = 0x2077;
  table[0xC8] = 0x2078;
  return table;
}

constexpr CodeTable kWholeStringTable = WholeStringTable(false);
constexpr CodeTable kWholeStringTableV = WholeStringTable(true);

constexpr bool IsCombiningMark(unsigned octet) {
  return (octet >= 0xE0 && octet <= 0xFB) || octet == 0xFE;
}

} // namespace

} // namespace vellum::marc8

namespace vellum {

void Utf8CharClass::TranslateMarc2Utf8OneCharacter(const std::string &sCharacterSetIn,
                                                   const std::string &sTableDesignation,
                                                   const std::string &sMarc8Character,
                                                   std::string &sUtf8Character, bool &bChanged,
                                                   bool &bCharacterError) const {
  const marc8::Decoded decoded =
      marc8::DecodeCharacter(sCharacterSetIn, sTableDesignation, sMarc8Character);
  sUtf8Character.assign(decoded.View());
  bChanged = decoded.changed;
  bCharacterError = decoded.error;
}

std::string Utf8CharClass::Marc82Utf8(const std::string &sIn,
                                      const std::string &sInputCharacterSet) const {
  const marc8::CodeTable &table =
      sInputCharacterSet == "V" ? marc8::kWholeStringTableV : marc8::kWholeStringTable;
  std::string out;
  out.reserve(sIn.size() * 2);
  std::string heldMarks; // combining marks waiting for the next other octet
  std::size_t i = 0;
  while (i < sIn.size()) {
    const unsigned octet = marc8::Octet(sIn[i]);
    if (octet == marc8::Octet(octets::kEscape)) {
      if (i + 1 < sIn.size() && sIn[i + 1] == 's') {
        i += 2;
      } else {
        // Any other set: drop everything up to the next escape, skip that escape and read on.
        const std::size_t next = sIn.find(octets::kEscape, i + 1);
        i = next == std::string::npos ? sIn.size() : next + 1;
      }
    } else if (octet < 0x80) {
      out.push_back(sIn[i]);
      ++i;
    } else if (marc8::IsCombiningMark(octet)) {
      octets::AppendUtf8(heldMarks, table[octet]);
      ++i;
      continue;
    } else {
      if (table[octet] != 0)
        octets::AppendUtf8(out, table[octet]);
      ++i;
    }
    out += heldMarks;
    heldMarks.clear();
  }
  out += heldMarks;
  return out;
}

} // namespace vellum
