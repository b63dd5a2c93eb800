#include "translate/marc8_encoder.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "record/named_characters.h"
#include "record/octets.h"
#include "record/utf8_char.h"
#include "translate/eacc_table.h"
#include "translate/fixed_list.h"
#include "translate/marc8_code_tables.h"
#include "translate/marc8_decoder.h"
#include "translate/marc8_sets.h"

namespace vellum::marc8 {
namespace {

constexpr unsigned Octet(char c) { return static_cast<unsigned char>(c); }

// Consecutive code points on consecutive octets of one set: first..last on firstOctet onwards.
struct Range {
  char16_t first;
  char16_t last;
  std::uint8_t firstOctet;
  char set; // the short code reported: ':' and ';' for the extended Cyrillic and Arabic sets
};

// Every character outside ASCII that MARC-8 writes in a single-octet set, by the set reported.
// A character that two sets share is written in one of them only. U+02BE shares 0xAE with
// U+02BC, and U+2020 (dagger) is written as 0xBB, which the Latin set does not read back.
constexpr Range kMainRanges[] = {
    // "1" Latin (71)
    {0x0098, 0x0098, 0x88, '1'},
    {0x009C, 0x009C, 0x89, '1'},
    {0x00A1, 0x00A1, 0xC6, '1'},
    {0x00A3, 0x00A3, 0xB9, '1'},
    {0x00A9, 0x00A9, 0xC3, '1'},
    {0x00AE, 0x00AE, 0xAA, '1'},
    {0x00B0, 0x00B0, 0xC0, '1'},
    {0x00B1, 0x00B1, 0xAB, '1'},
    {0x00B7, 0x00B7, 0xA8, '1'},
    {0x00BF, 0x00BF, 0xC5, '1'},
    {0x00C6, 0x00C6, 0xA5, '1'},
    {0x00D8, 0x00D8, 0xA2, '1'},
    {0x00DE, 0x00DE, 0xA4, '1'},
    {0x00DF, 0x00DF, 0xC7, '1'},
    {0x00E6, 0x00E6, 0xB5, '1'},
    {0x00F0, 0x00F0, 0xBA, '1'},
    {0x00F8, 0x00F8, 0xB2, '1'},
    {0x00FE, 0x00FE, 0xB4, '1'},
    {0x0110, 0x0110, 0xA3, '1'},
    {0x0111, 0x0111, 0xB3, '1'},
    {0x0131, 0x0131, 0xB8, '1'},
    {0x0141, 0x0141, 0xA1, '1'},
    {0x0142, 0x0142, 0xB1, '1'},
    {0x0152, 0x0152, 0xA6, '1'},
    {0x0153, 0x0153, 0xB6, '1'},
    {0x01A0, 0x01A0, 0xAC, '1'},
    {0x01A1, 0x01A1, 0xBC, '1'},
    {0x01AF, 0x01AF, 0xAD, '1'},
    {0x01B0, 0x01B0, 0xBD, '1'},
    {0x02B9, 0x02B9, 0xA7, '1'},
    {0x02BA, 0x02BA, 0xB7, '1'},
    {0x02BB, 0x02BB, 0xB0, '1'},
    {0x02BC, 0x02BC, 0xAE, '1'},
    {0x02BE, 0x02BE, 0xAE, '1'},
    {0x0300, 0x0304, 0xE1, '1'},
    {0x0306, 0x0308, 0xE6, '1'},
    {0x0309, 0x0309, 0xE0, '1'},
    {0x030A, 0x030A, 0xEA, '1'},
    {0x030B, 0x030B, 0xEE, '1'},
    {0x030C, 0x030C, 0xE9, '1'},
    {0x0310, 0x0310, 0xEF, '1'},
    {0x0313, 0x0313, 0xFE, '1'},
    {0x0315, 0x0315, 0xED, '1'},
    {0x031C, 0x031C, 0xF8, '1'},
    {0x0323, 0x0325, 0xF2, '1'},
    {0x0326, 0x0326, 0xF7, '1'},
    {0x0327, 0x0328, 0xF0, '1'},
    {0x032E, 0x032E, 0xF9, '1'},
    {0x0332, 0x0332, 0xF6, '1'},
    {0x0333, 0x0333, 0xF5, '1'},
    {0x200C, 0x200C, 0x8E, '1'},
    {0x200D, 0x200D, 0x8D, '1'},
    {0x2020, 0x2020, 0xBB, '1'},
    {0x20AC, 0x20AC, 0xC8, '1'},
    {0x2113, 0x2113, 0xC1, '1'},
    {0x2117, 0x2117, 0xC2, '1'},
    {0x266D, 0x266D, 0xA9, '1'},
    {0x266F, 0x266F, 0xC4, '1'},
    {0xFE20, 0xFE21, 0xEB, '1'},
    {0xFE22, 0xFE23, 0xFA, '1'},
    // "2" Greek symbols (3)
    {0x03B1, 0x03B3, 0x61, '2'},
    // "3" subscripts (14)
    {0x2080, 0x2089, 0x30, '3'},
    {0x208A, 0x208A, 0x2B, '3'},
    {0x208B, 0x208B, 0x2D, '3'},
    {0x208D, 0x208E, 0x28, '3'},
    // "4" superscripts (14)
    {0x00B2, 0x00B3, 0x32, '4'},
    {0x00B9, 0x00B9, 0x31, '4'},
    {0x2070, 0x2070, 0x30, '4'},
    {0x2074, 0x2079, 0x34, '4'},
    {0x207A, 0x207A, 0x2B, '4'},
    {0x207B, 0x207B, 0x2D, '4'},
    {0x207D, 0x207E, 0x28, '4'},
    // "5" Basic Hebrew (48)
    {0x05B0, 0x05B0, 0x47, '5'},
    {0x05B1, 0x05B1, 0x4A, '5'},
    {0x05B2, 0x05B3, 0x48, '5'},
    {0x05B4, 0x05B4, 0x44, '5'},
    {0x05B5, 0x05B5, 0x43, '5'},
    {0x05B6, 0x05B6, 0x42, '5'},
    {0x05B7, 0x05B8, 0x40, '5'},
    {0x05B9, 0x05B9, 0x45, '5'},
    {0x05BB, 0x05BB, 0x46, '5'},
    {0x05BC, 0x05BC, 0x4B, '5'},
    {0x05BE, 0x05BE, 0x2D, '5'},
    {0x05BF, 0x05BF, 0x4C, '5'},
    {0x05C1, 0x05C1, 0x4D, '5'},
    {0x05D0, 0x05EA, 0x60, '5'},
    {0x05F0, 0x05F2, 0x7B, '5'},
    {0x05F3, 0x05F3, 0x27, '5'},
    {0x05F4, 0x05F4, 0x22, '5'},
    {0xFB1E, 0xFB1E, 0x4E, '5'},
    // "6" Basic Cyrillic (63)
    {0x0410, 0x0411, 0x61, '6'},
    {0x0412, 0x0412, 0x77, '6'},
    {0x0413, 0x0413, 0x67, '6'},
    {0x0414, 0x0415, 0x64, '6'},
    {0x0416, 0x0416, 0x76, '6'},
    {0x0417, 0x0417, 0x7A, '6'},
    {0x0418, 0x041F, 0x69, '6'},
    {0x0420, 0x0423, 0x72, '6'},
    {0x0424, 0x0424, 0x66, '6'},
    {0x0425, 0x0425, 0x68, '6'},
    {0x0426, 0x0426, 0x63, '6'},
    {0x0427, 0x0427, 0x7E, '6'},
    {0x0428, 0x0428, 0x7B, '6'},
    {0x0429, 0x0429, 0x7D, '6'},
    {0x042B, 0x042B, 0x79, '6'},
    {0x042C, 0x042C, 0x78, '6'},
    {0x042D, 0x042D, 0x7C, '6'},
    {0x042E, 0x042E, 0x60, '6'},
    {0x042F, 0x042F, 0x71, '6'},
    {0x0430, 0x0431, 0x41, '6'},
    {0x0432, 0x0432, 0x57, '6'},
    {0x0433, 0x0433, 0x47, '6'},
    {0x0434, 0x0435, 0x44, '6'},
    {0x0436, 0x0436, 0x56, '6'},
    {0x0437, 0x0437, 0x5A, '6'},
    {0x0438, 0x043F, 0x49, '6'},
    {0x0440, 0x0443, 0x52, '6'},
    {0x0444, 0x0444, 0x46, '6'},
    {0x0445, 0x0445, 0x48, '6'},
    {0x0446, 0x0446, 0x43, '6'},
    {0x0447, 0x0447, 0x5E, '6'},
    {0x0448, 0x0448, 0x5B, '6'},
    {0x0449, 0x0449, 0x5D, '6'},
    {0x044A, 0x044A, 0x5F, '6'},
    {0x044B, 0x044B, 0x59, '6'},
    {0x044C, 0x044C, 0x58, '6'},
    {0x044D, 0x044D, 0x5C, '6'},
    {0x044E, 0x044E, 0x40, '6'},
    {0x044F, 0x044F, 0x51, '6'},
    // ":" Extended Cyrillic (39)
    {0x0401, 0x0401, 0xE4, ':'},
    {0x0402, 0x0404, 0xE1, ':'},
    {0x0405, 0x040C, 0xE5, ':'},
    {0x040E, 0x040F, 0xED, ':'},
    {0x042A, 0x042A, 0xEF, ':'},
    {0x0451, 0x0451, 0xC4, ':'},
    {0x0452, 0x0454, 0xC1, ':'},
    {0x0455, 0x045C, 0xC5, ':'},
    {0x045E, 0x045F, 0xCD, ':'},
    {0x0462, 0x0462, 0xF0, ':'},
    {0x0463, 0x0463, 0xD0, ':'},
    {0x046A, 0x046A, 0xF3, ':'},
    {0x046B, 0x046B, 0xD3, ':'},
    {0x0472, 0x0472, 0xF1, ':'},
    {0x0473, 0x0473, 0xD1, ':'},
    {0x0474, 0x0474, 0xF2, ':'},
    {0x0475, 0x0475, 0xD2, ':'},
    {0x0490, 0x0490, 0xE0, ':'},
    {0x0491, 0x0491, 0xC0, ':'},
    // "7" Basic Arabic (65)
    {0x060C, 0x060C, 0x2C, '7'},
    {0x061B, 0x061B, 0x3B, '7'},
    {0x061F, 0x061F, 0x3F, '7'},
    {0x0621, 0x063A, 0x41, '7'},
    {0x0640, 0x0652, 0x60, '7'},
    {0x0660, 0x0669, 0x30, '7'},
    {0x066A, 0x066A, 0x25, '7'},
    {0x066C, 0x066C, 0x78, '7'},
    {0x066D, 0x066D, 0x2A, '7'},
    {0x0670, 0x0670, 0x74, '7'},
    {0x0671, 0x0671, 0x73, '7'},
    {0x201C, 0x201C, 0x7A, '7'},
    {0x201D, 0x201D, 0x79, '7'},
    // ";" Extended Arabic (88)
    {0x0672, 0x0673, 0xA2, ';'},
    {0x0679, 0x0686, 0xA4, ';'},
    {0x0687, 0x069C, 0xB3, ';'},
    {0x069D, 0x069E, 0xCA, ';'},
    {0x069F, 0x06A0, 0xCD, ';'},
    {0x06A1, 0x06B8, 0xD0, ';'},
    {0x06B9, 0x06B9, 0xEC, ';'},
    {0x06BA, 0x06BD, 0xE8, ';'},
    {0x06BE, 0x06BE, 0xED, ';'},
    {0x06BF, 0x06BF, 0xB2, ';'},
    {0x06C0, 0x06C0, 0xEE, ';'},
    {0x06C4, 0x06C6, 0xEF, ';'},
    {0x06CA, 0x06CB, 0xF2, ';'},
    {0x06CD, 0x06CE, 0xF4, ';'},
    {0x06D0, 0x06D0, 0xF6, ';'},
    {0x06D2, 0x06D3, 0xF7, ';'},
    {0x06FA, 0x06FA, 0xC9, ';'},
    {0x06FB, 0x06FB, 0xCC, ';'},
    {0x06FC, 0x06FC, 0xCF, ';'},
    {0x06FD, 0x06FD, 0xA1, ';'},
    // "8" Basic Greek (64)
    {0x00AB, 0x00AB, 0x30, '8'},
    {0x00BB, 0x00BB, 0x31, '8'},
    {0x0314, 0x0314, 0x26, '8'},
    {0x0342, 0x0342, 0x24, '8'},
    {0x0345, 0x0345, 0x27, '8'},
    {0x0374, 0x0375, 0x34, '8'},
    {0x037E, 0x037E, 0x3F, '8'},
    {0x0387, 0x0387, 0x3B, '8'},
    {0x0391, 0x0392, 0x41, '8'},
    {0x0393, 0x0395, 0x44, '8'},
    {0x0396, 0x03A0, 0x49, '8'},
    {0x03A1, 0x03A1, 0x55, '8'},
    {0x03A3, 0x03A3, 0x56, '8'},
    {0x03A4, 0x03A9, 0x58, '8'},
    {0x03B4, 0x03B5, 0x65, '8'},
    {0x03B6, 0x03C0, 0x69, '8'},
    {0x03C1, 0x03C1, 0x75, '8'},
    {0x03C2, 0x03C2, 0x77, '8'},
    {0x03C3, 0x03C3, 0x76, '8'},
    {0x03C4, 0x03C9, 0x78, '8'},
    {0x03D0, 0x03D0, 0x63, '8'},
    {0x03DA, 0x03DA, 0x47, '8'},
    {0x03DB, 0x03DB, 0x67, '8'},
    {0x03DC, 0x03DC, 0x48, '8'},
    {0x03DD, 0x03DD, 0x68, '8'},
    {0x03DE, 0x03DE, 0x54, '8'},
    {0x03DF, 0x03DF, 0x74, '8'},
    {0x03E0, 0x03E0, 0x5E, '8'},
    {0x03E1, 0x03E1, 0x7E, '8'},
};

// Searched before the main table under "V": its superscripts, subscripts and moved Latin
// characters, all in the Latin set.
constexpr Range kVariantVRanges[] = {
    // superscript zero, one, two, three
    {0x2070, 0x2070, 0xC0, '1'},
    {0x00B9, 0x00B9, 0xC1, '1'},
    {0x00B2, 0x00B2, 0xC2, '1'},
    {0x00B3, 0x00B3, 0xC3, '1'},
    // superscripts four to nine
    {0x2074, 0x2079, 0xC4, '1'},
    // superscript plus, minus, left and right parenthesis
    {0x207A, 0x207A, 0xCA, '1'},
    {0x207B, 0x207B, 0xCB, '1'},
    {0x207D, 0x207D, 0xCC, '1'},
    {0x207E, 0x207E, 0xCD, '1'},
    // subscripts zero to nine
    {0x2080, 0x2089, 0xD0, '1'},
    // subscript plus, minus, left and right parenthesis
    {0x208A, 0x208A, 0xDA, '1'},
    {0x208B, 0x208B, 0xDB, '1'},
    {0x208D, 0x208D, 0xDC, '1'},
    {0x208E, 0x208E, 0xDD, '1'},
    // degree sign, phonogram sign, copyright sign, music sharp sign
    {0x00B0, 0x00B0, 0x90, '1'},
    {0x2117, 0x2117, 0x92, '1'},
    {0x00A9, 0x00A9, 0x93, '1'},
    {0x266F, 0x266F, 0x94, '1'},
    // inverted question mark, inverted exclamation mark
    {0x00BF, 0x00BF, 0x95, '1'},
    {0x00A1, 0x00A1, 0x96, '1'},
    // script small l
    {0x2113, 0x2113, 0xA0, '1'},
    // Greek small alpha, beta, gamma
    {0x03B1, 0x03B1, 0xAF, '1'},
    {0x03B2, 0x03B2, 0xBE, '1'},
    {0x03B3, 0x03B3, 0xBF, '1'},
};

// Searched before the main table under "O": the script small l.
constexpr Range kVariantORanges[] = {
    {0x2113, 0x2113, 0xBE, '1'},
};

// One key of a table as the encoder searches it.
struct Entry {
  char16_t codePoint;
  std::uint8_t octet;
  char set;
  friend constexpr bool operator==(const Entry &, const Entry &) = default;
};

// A table sorted by code point, no code point twice.
using Table = FixedList<Entry, 512>;

// Adds the entry unless the table has its code point already.
consteval void AddKey(Table &table, const Entry &entry) {
  const std::span<const Entry> keys = table.Items();
  const auto at = std::ranges::lower_bound(keys, entry.codePoint, {}, &Entry::codePoint);
  if (at == keys.end() || at->codePoint != entry.codePoint)
    table.Insert(static_cast<std::size_t>(at - keys.begin()), entry);
}

consteval bool IsShortCode(char set) {
  return (set >= '1' && set <= '8') || set == ':' || set == ';';
}

// The basic Cyrillic and Arabic sets are read in G0 (below 0x80), their extended sets in G1.
consteval bool OctetFitsSet(char set, unsigned octet) {
  if (set == '6' || set == '7')
    return octet < 0x80;
  if (set == ':' || set == ';')
    return octet >= 0xA0 && octet <= 0xFE;
  return true;
}

// Whether the "V" rows of the Latin set read the octet as another character than `entry`'s.
consteval bool VariantVReadsOtherwise(const Entry &entry) {
  const char16_t read = kLatinVariantVOverrides[entry.octet];
  return entry.set == '1' && read != 0 && read != entry.codePoint;
}

// The keys of the lists in the order in which they are searched, the first entry of a key
// winning. Under "V" an octet that the variant gives another character is not written at all.
consteval Table Build(std::initializer_list<std::span<const Range>> lists, bool variantV) {
  Table table;
  for (std::span<const Range> list : lists) {
    for (const Range &range : list) {
      if (range.last < range.first || range.firstOctet + (range.last - range.first) > 0xFF)
        throw "a range runs backwards or past octet FF";
      if (!IsShortCode(range.set))
        throw "a range names no single-octet set";
      for (unsigned codePoint = range.first; codePoint <= range.last; ++codePoint) {
        const Entry entry{static_cast<char16_t>(codePoint),
                          static_cast<std::uint8_t>(range.firstOctet + (codePoint - range.first)),
                          range.set};
        if (codePoint < 0x80)
          throw "ASCII is not looked up";
        if (!OctetFitsSet(entry.set, entry.octet))
          throw "an octet lies outside the half of its set";
        if (!(variantV && VariantVReadsOtherwise(entry)))
          AddKey(table, entry);
      }
    }
  }
  return table;
}

// The same tables made from the decoder's grids (marc8_code_tables.h), so that the rows above and
// the grids cannot drift apart: the build compares the two.

// The single-octet sets in the order that settles a character two of them hold: the marks that
// Basic Greek and Extended Arabic share go to the Latin set, alpha to gamma to the Greek symbols,
// the double quotation marks to Basic Arabic rather than Basic Greek.
constexpr std::pair<GraphicSet, char> kSetsInPrecedence[] = {
    {GraphicSet::kLatin, '1'},
    {GraphicSet::kGreekSymbol, '2'},
    {GraphicSet::kSubscript, '3'},
    {GraphicSet::kSuperscript, '4'},
    {GraphicSet::kBasicHebrew, '5'},
    {GraphicSet::kBasicCyrillic, '6'},
    {GraphicSet::kExtendedCyrillic, ':'},
    {GraphicSet::kBasicArabic, '7'},
    {GraphicSet::kExtendedArabic, ';'},
    {GraphicSet::kBasicGreek, '8'},
};

// The keys of the encoder's own, which no grid holds.
constexpr Range kOwnKeys[] = {
    {0x02BE, 0x02BE, 0xAE, '1'}, // shares the alif with U+02BC
    {0x2020, 0x2020, 0xBB, '1'}, // the dagger, at an octet the Latin set leaves empty
};

// kMainRanges as the grids give it: every character outside ASCII at its octet in the first set
// that holds it, but for the Latin cells of the variants, plus the keys of the encoder's own.
consteval Table MainKeysOfGrids() {
  Table table;
  for (const auto &[set, code] : kSetsInPrecedence) {
    const CodeTable &grid = *TableOf(set);
    for (unsigned octet = 0; octet < grid.size(); ++octet) {
      const bool variantCell =
          set == GraphicSet::kLatin && (IsLatinVariantVCell(octet) || octet == kLatinVariantOCell);
      if (grid[octet] >= 0x80 && !variantCell)
        AddKey(table, {grid[octet], static_cast<std::uint8_t>(octet), code});
    }
  }
  // Held in a local: the range-for would otherwise walk the items of a destroyed temporary.
  const Table ownKeys = Build({kOwnKeys}, false);
  for (const Entry &own : ownKeys.Items())
    AddKey(table, own);
  return table;
}

// kVariantVRanges as the grids give it: each Latin octet that "V" reads otherwise or that holds a
// "V" code, with the character that "V" reads there.
consteval Table VariantVKeysOfGrids() {
  Table table;
  for (unsigned octet = 0; octet < kLatinVariantVTable.size(); ++octet) {
    if (kLatinVariantVOverrides[octet] != 0 || IsLatinVariantVCell(octet))
      AddKey(table, {kLatinVariantVTable[octet], static_cast<std::uint8_t>(octet), '1'});
  }
  return table;
}

// kVariantORanges as the grids give it: the "O" code of the Latin set.
consteval Table VariantOKeysOfGrids() {
  Table table;
  AddKey(table, {kLatinTable[kLatinVariantOCell], kLatinVariantOCell, '1'});
  return table;
}

// The first code point at which two tables differ, held by one only or at another octet or set;
// 0 when they agree.
consteval char32_t FirstDifference(const Table &rows, const Table &grids) {
  const std::span<const Entry> a = rows.Items();
  const std::span<const Entry> b = grids.Items();
  const auto [inA, inB] = std::ranges::mismatch(a, b);
  if (inA == a.end())
    return inB == b.end() ? 0 : inB->codePoint;
  if (inB == b.end())
    return inA->codePoint;
  return std::min(inA->codePoint, inB->codePoint);
}

constexpr Table kMainTable = Build({kMainRanges}, false);
constexpr Table kVariantVTable = Build({kVariantVRanges, kMainRanges}, true);
constexpr Table kVariantOTable = Build({kVariantORanges, kMainRanges}, false);

static_assert(kMainTable.Size() == 469);
// The 38 keys of the "V" list all override keys of the main table; U+00DF and U+20AC lose their
// octets C7 and C8 to superscript seven and eight.
static_assert(kVariantVTable.Size() == 469 - 2);
static_assert(kVariantOTable.Size() == 469);

static_assert(FirstDifference(kMainTable, MainKeysOfGrids()) == 0,
              "kMainRanges and the decoder's grids disagree; the note gives the first code point "
              "that differs, in decimal");
static_assert(FirstDifference(Build({kVariantVRanges}, false), VariantVKeysOfGrids()) == 0,
              "kVariantVRanges and the decoder's Latin grid with its \"V\" rows disagree; the note "
              "gives the first code point that differs, in decimal");
static_assert(FirstDifference(Build({kVariantORanges}, false), VariantOKeysOfGrids()) == 0,
              "kVariantORanges and the \"O\" cell of the decoder's Latin grid disagree; the note "
              "gives the first code point that differs, in decimal");

constexpr const Table &TableFor(OutputSet output) {
  switch (output) {
  case OutputSet::kVariantV:
    return kVariantVTable;
  case OutputSet::kVariantO:
    return kVariantOTable;
  case OutputSet::kMarc8:
    break;
  }
  return kMainTable;
}

const Entry *Find(const Table &table, char32_t codePoint) {
  const std::span<const Entry> keys = table.Items();
  const auto found = std::lower_bound(
      keys.begin(), keys.end(), codePoint,
      [](const Entry &entry, char32_t wanted) { return entry.codePoint < wanted; });
  if (found == keys.end() || found->codePoint != codePoint)
    return nullptr;
  return &*found;
}

// The code point whose UTF-8 form is exactly `character`, of two to four octets; nullopt for a
// lone or stray octet, a cut or overlong form, or more than one character.
constexpr std::optional<char32_t> CodePointOf(std::string_view character) {
  if (character.size() < 2) {
    return std::nullopt;
  }
  const octets::Utf8Read read = octets::ReadUtf8(character, 0);
  if (!read.wellFormed || read.length != character.size()) {
    return std::nullopt;
  }
  return read.codePoint;
}

// Whether the character goes to the tables: it sorts after "~" octet by octet, so its first
// octet is DEL or above, or it is "~" followed by more.
constexpr bool TakesTablePath(std::string_view character) {
  return !character.empty() &&
         (Octet(character[0]) > 0x7E || (character[0] == '~' && character.size() > 1));
}

// The single octets below DEL that come back as they are.
constexpr bool PassesAsItIs(char octet) {
  return (octet >= ' ' && octet <= '~') || octet == octets::kEscape ||
         octet == octets::kEndOfRecord || octet == octets::kEndOfField ||
         octet == octets::kDelimiter;
}

// The combining class of the character at `octet` of the set reported as `set`, when it is a mark
// of the Hebrew, Arabic or Greek sets.
constexpr std::uint8_t ScriptMarkClassOf(char set, std::uint8_t octet) {
  switch (set) {
  case '5':
    return ScriptMarkClass(GraphicSet::kBasicHebrew, octet);
  case '7':
    return ScriptMarkClass(GraphicSet::kBasicArabic, octet);
  case ';':
    return ScriptMarkClass(GraphicSet::kExtendedArabic, octet);
  case '8':
    return ScriptMarkClass(GraphicSet::kBasicGreek, octet);
  default:
    return 0;
  }
}

constexpr std::string_view kLeftToRightMark =
    NamedCharacterRow(NamedCharacterId::kLeftToRightMarker).utf8.View();
constexpr std::string_view kRightToLeftMark =
    NamedCharacterRow(NamedCharacterId::kRightToLeftMarker).utf8.View();

} // namespace

OutputSet OutputSetOf(std::string_view characterSetOut) {
  if (characterSetOut == "V")
    return OutputSet::kVariantV;
  if (characterSetOut == "O")
    return OutputSet::kVariantO;
  return OutputSet::kMarc8;
}

Encoded EncodeCharacter(std::string_view utf8Character, OutputSet output) {
  Encoded result;
  if (!TakesTablePath(utf8Character)) {
    if (utf8Character.size() == 1 && PassesAsItIs(utf8Character[0])) {
      result.octets[0] = utf8Character[0];
      result.size = 1;
    } else {
      result.error = true;
    }
    return result;
  }
  if (utf8Character == kLeftToRightMark || utf8Character == kRightToLeftMark) {
    result.changed = true; // dropped
    return result;
  }
  const std::optional<char32_t> codePoint = CodePointOf(utf8Character);
  if (!codePoint) {
    result.error = true;
    return result;
  }
  // A hit gives one octet and an EACC code three, none of them the character's own octets.
  if (const Entry *entry = Find(TableFor(output), *codePoint)) {
    result.octets[0] = static_cast<char>(entry->octet);
    result.size = 1;
    result.set = entry->set;
    result.changed = true;
    result.scriptMarkClass = ScriptMarkClassOf(entry->set, entry->octet);
    return result;
  }
  if (utf8Character.size() >= 3) {
    if (const std::optional<std::uint32_t> code = eacc::Encode(*codePoint)) {
      result.octets = {static_cast<char>(*code >> 16), static_cast<char>((*code >> 8) & 0xFF),
                       static_cast<char>(*code & 0xFF)};
      result.size = 3;
      result.set = '9';
      result.changed = true;
      return result;
    }
  }
  result.error = true;
  return result;
}

} // namespace vellum::marc8

namespace vellum {

void Utf8CharClass::TranslateUtf82MarcOneCharacter(const std::string &sCharacterSetOut,
                                                   std::string &sTableName,
                                                   const std::string &sUtf8Character,
                                                   std::string &sMarc8Character, bool &bChanged,
                                                   bool &bCharacterError) const {
  const marc8::Encoded encoded =
      marc8::EncodeCharacter(sUtf8Character, marc8::OutputSetOf(sCharacterSetOut));
  sTableName.assign(1, encoded.set);
  bCharacterError = encoded.error;
  if (encoded.error) {
    // A control character or other short text keeps the caller's octets; a character that the
    // tables do not hold leaves none.
    if (marc8::TakesTablePath(sUtf8Character))
      sMarc8Character.clear();
    return;
  }
  sMarc8Character.assign(encoded.View());
  bChanged = encoded.changed;
}

void Utf8CharClass::Marc8Char(const std::string &vNewValue) {
  // One octet is a Latin octet as "V" reads it; else the set code, a one-character designation
  // and the octet, anything behind it ignored.
  std::string characterSetIn = "V";
  std::string designation = "1";
  std::string character = vNewValue;
  if (vNewValue.size() != 1) {
    characterSetIn = vNewValue.substr(0, 1);
    designation = vNewValue.substr(std::min<std::size_t>(1, vNewValue.size()), 1);
    character = vNewValue.substr(std::min<std::size_t>(2, vNewValue.size()), 1);
  }
  std::string utf8;
  bool changed = false;
  bool error = false;
  TranslateMarc2Utf8OneCharacter(characterSetIn, designation, character, utf8, changed, error);
  if (error)
    return;
  // The UCS form stays that of the previous character.
  SyncGuard = true;
  Utf8Char(utf8);
  SyncGuard = false;
}

} // namespace vellum
