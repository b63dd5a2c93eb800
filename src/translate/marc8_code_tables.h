// The single-octet MARC-8 code tables: each maps an octet to the code point of its character, 0
// for an octet that the set does not decode. The tables are written as the grids of the MARC 21
// code tables, one text row per high nibble ("Ax" holds 0xA0 to 0xAF), sixteen cells a row, each
// cell four hexadecimal digits or "." for an octet that is not decoded; rows that hold nothing are
// left out. The grids are read at compile time, so a malformed row does not compile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include "record/octets.h"
#include "translate/marc8_sets.h"

namespace vellum::marc8 {

using CodeTable = std::array<char16_t, 256>;

namespace grid {

// The value of a grid's upper-case hexadecimal digits.
consteval int HexValue(std::string_view digits) {
  const std::int32_t value = octets::UpperHexNumber(digits);
  if (value < 0)
    throw "a grid holds upper-case hexadecimal digits only";
  return value;
}

// The whitespace-separated token that starts at or after `at`; `at` moves past it.
consteval std::string_view NextToken(std::string_view row, std::size_t &at) {
  while (at < row.size() && row[at] == ' ')
    ++at;
  const std::size_t start = at;
  while (at < row.size() && row[at] != ' ')
    ++at;
  return row.substr(start, at - start);
}

consteval CodeTable Read(std::initializer_list<std::string_view> rows) {
  CodeTable table{};
  std::array<bool, 16> seen{};
  for (std::string_view row : rows) {
    std::size_t at = 0;
    const std::string_view label = NextToken(row, at);
    if (label.size() != 2 || label[1] != 'x')
      throw "a grid row starts with its high nibble, as in \"Ax\"";
    const int high = HexValue(label.substr(0, 1));
    if (seen[high])
      throw "a grid row appears twice";
    seen[high] = true;
    for (int low = 0; low < 16; ++low) {
      const std::string_view cell = NextToken(row, at);
      if (cell == ".")
        continue;
      if (cell.size() != 4)
        throw "a grid cell is \".\" or four hexadecimal digits";
      const int value = HexValue(cell);
      if (value == 0)
        throw "no octet decodes to U+0000";
      table[high * 16 + low] = static_cast<char16_t>(value);
    }
    if (!NextToken(row, at).empty())
      throw "a grid row holds sixteen cells";
  }
  return table;
}

} // namespace grid

// ASCII and Extended Latin (ANSEL) in one table: the low half as it comes, the escape and the
// three separators included, and the high half with the four controls of ANSEL, the single-octet
// codes of the "V" variant that do not collide with ANSEL (0xAF, 0xBF, 0xC9-0xCD, 0xD0-0xDD) and
// the script small l of the "O" variant at 0xBE.
inline constexpr CodeTable kLatinTable = grid::Read({
    // 0    1    2    3    4    5    6    7    8    9    A    B    C    D    E    F
    "1x .    .    .    .    .    .    .    .    .    .    .    001B .    001D 001E 001F",
    "2x 0020 0021 0022 0023 0024 0025 0026 0027 0028 0029 002A 002B 002C 002D 002E 002F",
    "3x 0030 0031 0032 0033 0034 0035 0036 0037 0038 0039 003A 003B 003C 003D 003E 003F",
    "4x 0040 0041 0042 0043 0044 0045 0046 0047 0048 0049 004A 004B 004C 004D 004E 004F",
    "5x 0050 0051 0052 0053 0054 0055 0056 0057 0058 0059 005A 005B 005C 005D 005E 005F",
    "6x 0060 0061 0062 0063 0064 0065 0066 0067 0068 0069 006A 006B 006C 006D 006E 006F",
    "7x 0070 0071 0072 0073 0074 0075 0076 0077 0078 0079 007A 007B 007C 007D 007E .   ",
    "8x .    .    .    .    .    .    .    .    0098 009C .    .    .    200D 200C .   ",
    "Ax .    0141 00D8 0110 00DE 00C6 0152 02B9 00B7 266D 00AE 00B1 01A0 01AF 02BC 03B1",
    "Bx 02BB 0142 00F8 0111 00FE 00E6 0153 02BA 0131 00A3 00F0 .    01A1 01B0 2113 03B3",
    "Cx 00B0 2113 2117 00A9 266F 00BF 00A1 00DF 20AC 2079 207A 207B 207D 207E .    .   ",
    "Dx 2080 2081 2082 2083 2084 2085 2086 2087 2088 2089 208A 208B 208D 208E .    .   ",
    "Ex 0309 0300 0301 0302 0303 0304 0306 0307 0308 030C 030A FE20 FE21 0315 030B 0310",
    "Fx 0327 0328 0323 0324 0325 0333 0332 0326 031C 032E FE22 FE23 .    .    0313 .   ",
});

// The cells of kLatinTable that hold a code of a variant rather than one of ANSEL, as its comment
// lists them. Plain MARC-8 writes their characters in the Greek symbol, subscript and superscript
// sets, and the script small l at 0xC1.
constexpr bool IsLatinVariantVCell(unsigned octet) noexcept {
  return octet == 0xAF || octet == 0xBF || (octet >= 0xC9 && octet <= 0xCD) ||
         (octet >= 0xD0 && octet <= 0xDD);
}
inline constexpr unsigned kLatinVariantOCell = 0xBE;

// The octets that decode otherwise in the Latin set when the record's character set is "V": the
// superscript digits at 0xC0-0xC8, the Greek beta at 0xBE, and the seven Extended Latin characters
// of 0xC0-0xC6 moved to 0x90, 0x92-0x96 and 0xA0. A "." leaves the octet as the Latin set has it.
inline constexpr CodeTable kLatinVariantVOverrides = grid::Read({
    // 0    1    2    3    4    5    6    7    8    9    A    B    C    D    E    F
    "9x 00B0 .    2117 00A9 266F 00BF 00A1 .    .    .    .    .    .    .    .    .   ",
    "Ax 2113 .    .    .    .    .    .    .    .    .    .    .    .    .    .    .   ",
    "Bx .    .    .    .    .    .    .    .    .    .    .    .    .    .    03B2 .   ",
    "Cx 2070 00B9 00B2 00B3 2074 2075 2076 2077 2078 .    .    .    .    .    .    .   ",
});

// The Latin set as the "V" variant reads it.
inline constexpr CodeTable kLatinVariantVTable = [] {
  CodeTable table = kLatinTable;
  for (std::size_t octet = 0; octet < table.size(); ++octet) {
    if (kLatinVariantVOverrides[octet] != 0)
      table[octet] = kLatinVariantVOverrides[octet];
  }
  return table;
}();

// Alpha, beta and gamma; not even the space.
inline constexpr CodeTable kGreekSymbolTable = grid::Read({
    // 0    1    2    3    4    5    6    7    8    9    A    B    C    D    E    F
    "6x .    03B1 03B2 03B3 .    .    .    .    .    .    .    .    .    .    .    .   ",
});

inline constexpr CodeTable kSubscriptTable = grid::Read({
    // 0    1    2    3    4    5    6    7    8    9    A    B    C    D    E    F
    "2x .    .    .    .    .    .    .    .    208D 208E .    208A .    208B .    .   ",
    "3x 2080 2081 2082 2083 2084 2085 2086 2087 2088 2089 .    .    .    .    .    .   ",
});

inline constexpr CodeTable kSuperscriptTable = grid::Read({
    // 0    1    2    3    4    5    6    7    8    9    A    B    C    D    E    F
    "2x .    .    .    .    .    .    .    .    207D 207E .    207A .    207B .    .   ",
    "3x 2070 00B9 00B2 00B3 2074 2075 2076 2077 2078 2079 .    .    .    .    .    .   ",
});

inline constexpr CodeTable kBasicHebrewTable = grid::Read({
    // 0    1    2    3    4    5    6    7    8    9    A    B    C    D    E    F
    "2x 0020 0021 05F4 0023 0024 0025 0026 05F3 0028 0029 002A 002B 002C 05BE 002E 002F",
    "3x 0030 0031 0032 0033 0034 0035 0036 0037 0038 0039 003A 003B 003C 003D 003E 003F",
    "4x 05B7 05B8 05B6 05B5 05B4 05B9 05BB 05B0 05B2 05B3 05B1 05BC 05BF 05C1 FB1E .   ",
    "5x .    .    .    .    .    .    .    .    .    .    .    005B .    005D .    .   ",
    "6x 05D0 05D1 05D2 05D3 05D4 05D5 05D6 05D7 05D8 05D9 05DA 05DB 05DC 05DD 05DE 05DF",
    "7x 05E0 05E1 05E2 05E3 05E4 05E5 05E6 05E7 05E8 05E9 05EA 05F0 05F1 05F2 .    .   ",
});

inline constexpr CodeTable kBasicCyrillicTable = grid::Read({
    // 0    1    2    3    4    5    6    7    8    9    A    B    C    D    E    F
    "2x 0020 0021 0022 0023 0024 0025 0026 0027 0028 0029 002A 002B 002C 002D 002E 002F",
    "3x 0030 0031 0032 0033 0034 0035 0036 0037 0038 0039 003A 003B 003C 003D 003E 003F",
    "4x 044E 0430 0431 0446 0434 0435 0444 0433 0445 0438 0439 043A 043B 043C 043D 043E",
    "5x 043F 044F 0440 0441 0442 0443 0436 0432 044C 044B 0437 0448 044D 0449 0447 044A",
    "6x 042E 0410 0411 0426 0414 0415 0424 0413 0425 0418 0419 041A 041B 041C 041D 041E",
    "7x 041F 042F 0420 0421 0422 0423 0416 0412 042C 042B 0417 0428 042D 0429 0427 .   ",
});

// Keyed by the high octets, plus 0x20 for the space.
inline constexpr CodeTable kExtendedCyrillicTable = grid::Read({
    // 0    1    2    3    4    5    6    7    8    9    A    B    C    D    E    F
    "2x 0020 .    .    .    .    .    .    .    .    .    .    .    .    .    .    .   ",
    "Cx 0491 0452 0453 0454 0451 0455 0456 0457 0458 0459 045A 045B 045C 045E 045F .   ",
    "Dx 0463 0473 0475 046B .    .    .    .    .    .    .    005B .    005D .    005F",
    "Ex 0490 0402 0403 0404 0401 0405 0406 0407 0408 0409 040A 040B 040C 040E 040F 042A",
    "Fx 0462 0472 0474 046A .    .    .    .    .    .    .    .    .    .    .    .   ",
});

inline constexpr CodeTable kBasicArabicTable = grid::Read({
    // 0    1    2    3    4    5    6    7    8    9    A    B    C    D    E    F
    "2x 0020 0021 0022 0023 0024 066A 0026 0027 0028 0029 066D 002B 060C 002D 002E 002F",
    "3x 0660 0661 0662 0663 0664 0665 0666 0667 0668 0669 003A 061B 003C 003D 003E 061F",
    "4x .    0621 0622 0623 0624 0625 0626 0627 0628 0629 062A 062B 062C 062D 062E 062F",
    "5x 0630 0631 0632 0633 0634 0635 0636 0637 0638 0639 063A 005B .    005D .    .   ",
    "6x 0640 0641 0642 0643 0644 0645 0646 0647 0648 0649 064A 064B 064C 064D 064E 064F",
    "7x 0650 0651 0652 0671 0670 .    .    .    066C 201D 201C .    .    .    .    .   ",
});

// Keyed by the high octets, plus 0x20 for the space; the joiners at 0x8D and 0x8E.
inline constexpr CodeTable kExtendedArabicTable = grid::Read({
    // 0    1    2    3    4    5    6    7    8    9    A    B    C    D    E    F
    "2x 0020 .    .    .    .    .    .    .    .    .    .    .    .    .    .    .   ",
    "8x .    .    .    .    .    .    .    .    .    .    .    .    .    200D 200C .   ",
    "Ax .    06FD 0672 0673 0679 067A 067B 067C 067D 067E 067F 0680 0681 0682 0683 0684",
    "Bx 0685 0686 06BF 0687 0688 0689 068A 068B 068C 068D 068E 068F 0690 0691 0692 0693",
    "Cx 0694 0695 0696 0697 0698 0699 069A 069B 069C 06FA 069D 069E 06FB 069F 06A0 06FC",
    "Dx 06A1 06A2 06A3 06A4 06A5 06A6 06A7 06A8 06A9 06AA 06AB 06AC 06AD 06AE 06AF 06B0",
    "Ex 06B1 06B2 06B3 06B4 06B5 06B6 06B7 06B8 06BA 06BB 06BC 06BD 06B9 06BE 06C0 06C4",
    "Fx 06C5 06C6 06CA 06CB 06CD 06CE 06D0 06D2 06D3 .    .    .    .    0306 030C .   ",
});

inline constexpr CodeTable kBasicGreekTable = grid::Read({
    // 0    1    2    3    4    5    6    7    8    9    A    B    C    D    E    F
    "2x 0020 0300 0301 0308 0342 0313 0314 0345 .    .    .    .    .    .    .    .   ",
    "3x 00AB 00BB 201C 201D 0374 0375 .    .    .    .    .    0387 .    .    .    037E",
    "4x .    0391 0392 .    0393 0394 0395 03DA 03DC 0396 0397 0398 0399 039A 039B 039C",
    "5x 039D 039E 039F 03A0 03DE 03A1 03A3 .    03A4 03A5 03A6 03A7 03A8 03A9 03E0 .   ",
    "6x .    03B1 03B2 03D0 03B3 03B4 03B5 03DB 03DD 03B6 03B7 03B8 03B9 03BA 03BB 03BC",
    "7x 03BD 03BE 03BF 03C0 03DF 03C1 03C3 03C2 03C4 03C5 03C6 03C7 03C8 03C9 03E1 .   ",
});

// The characters of the Hebrew, Arabic and Greek sets that the MARC 21 code tables mark as
// combining, with the combining class of each. MARC-8 writes them, as it writes the marks of the
// Latin set, before their base character; UTF-8 writes them after it. The octets are those by which
// the set's table is keyed (the high octets for Extended Arabic). The marks of the Latin set are
// those of the named characters (record/combining_mark_lists.h).
struct ScriptMark {
  GraphicSet set;
  std::uint8_t octet;
  std::uint8_t combiningClass;
};
inline constexpr ScriptMark kScriptMarks[] = {
    // Basic Hebrew: the points, dagesh, rafe, the shin dot and varika
    {GraphicSet::kBasicHebrew, 0x40, 17}, // patah
    {GraphicSet::kBasicHebrew, 0x41, 18}, // qamats
    {GraphicSet::kBasicHebrew, 0x42, 16}, // segol
    {GraphicSet::kBasicHebrew, 0x43, 15}, // tsere
    {GraphicSet::kBasicHebrew, 0x44, 14}, // hiriq
    {GraphicSet::kBasicHebrew, 0x45, 19}, // holam
    {GraphicSet::kBasicHebrew, 0x46, 20}, // qubuts
    {GraphicSet::kBasicHebrew, 0x47, 10}, // sheva
    {GraphicSet::kBasicHebrew, 0x48, 12}, // hataf patah
    {GraphicSet::kBasicHebrew, 0x49, 13}, // hataf qamats
    {GraphicSet::kBasicHebrew, 0x4A, 11}, // hataf segol
    {GraphicSet::kBasicHebrew, 0x4B, 21}, // dagesh or mapiq
    {GraphicSet::kBasicHebrew, 0x4C, 23}, // rafe
    {GraphicSet::kBasicHebrew, 0x4D, 24}, // shin dot
    {GraphicSet::kBasicHebrew, 0x4E, 26}, // Judeo-Spanish varika
    // Basic Arabic: the vowel signs, shadda and sukun
    {GraphicSet::kBasicArabic, 0x6B, 27}, // fathatan
    {GraphicSet::kBasicArabic, 0x6C, 28}, // dammatan
    {GraphicSet::kBasicArabic, 0x6D, 29}, // kasratan
    {GraphicSet::kBasicArabic, 0x6E, 30}, // fatha
    {GraphicSet::kBasicArabic, 0x6F, 31}, // damma
    {GraphicSet::kBasicArabic, 0x70, 32}, // kasra
    {GraphicSet::kBasicArabic, 0x71, 33}, // shadda
    {GraphicSet::kBasicArabic, 0x72, 34}, // sukun
    // Extended Arabic: short e and short u
    {GraphicSet::kExtendedArabic, 0xFD, 230}, // breve
    {GraphicSet::kExtendedArabic, 0xFE, 230}, // caron
    // Basic Greek: the accents, the breathings and the iota subscript
    {GraphicSet::kBasicGreek, 0x21, 230}, // grave
    {GraphicSet::kBasicGreek, 0x22, 230}, // acute
    {GraphicSet::kBasicGreek, 0x23, 230}, // diaeresis
    {GraphicSet::kBasicGreek, 0x24, 230}, // perispomeni
    {GraphicSet::kBasicGreek, 0x25, 230}, // smooth breathing
    {GraphicSet::kBasicGreek, 0x26, 230}, // rough breathing
    {GraphicSet::kBasicGreek, 0x27, 240}, // ypogegrammeni
};

// The combining class of every octet of one set: 0 for a character that is no mark.
using MarkClassTable = std::array<std::uint8_t, 256>;

consteval MarkClassTable ScriptMarkClasses(GraphicSet set) {
  MarkClassTable classes{};
  for (const ScriptMark &mark : kScriptMarks) {
    if (mark.set == set) {
      classes[mark.octet] = mark.combiningClass;
    }
  }
  return classes;
}

inline constexpr MarkClassTable kBasicHebrewMarks = ScriptMarkClasses(GraphicSet::kBasicHebrew);
inline constexpr MarkClassTable kBasicArabicMarks = ScriptMarkClasses(GraphicSet::kBasicArabic);
inline constexpr MarkClassTable kExtendedArabicMarks =
    ScriptMarkClasses(GraphicSet::kExtendedArabic);
inline constexpr MarkClassTable kBasicGreekMarks = ScriptMarkClasses(GraphicSet::kBasicGreek);

// The combining class of the character at `octet` (as the set's table is keyed) when it is a mark
// of the Hebrew, Arabic or Greek sets, else 0; always 0 in the other sets.
constexpr std::uint8_t ScriptMarkClass(GraphicSet set, std::uint8_t octet) noexcept {
  switch (set) {
  case GraphicSet::kBasicHebrew:
    return kBasicHebrewMarks[octet];
  case GraphicSet::kBasicArabic:
    return kBasicArabicMarks[octet];
  case GraphicSet::kExtendedArabic:
    return kExtendedArabicMarks[octet];
  case GraphicSet::kBasicGreek:
    return kBasicGreekMarks[octet];
  default:
    return 0;
  }
}

// The table of a single-octet set, the "V" rows of the Latin set when `variantV` holds; nullptr
// for EACC, whose characters are three octets.
constexpr const CodeTable *TableOf(GraphicSet set, bool variantV = false) noexcept {
  switch (set) {
  case GraphicSet::kLatin:
    return variantV ? &kLatinVariantVTable : &kLatinTable;
  case GraphicSet::kGreekSymbol:
    return &kGreekSymbolTable;
  case GraphicSet::kSubscript:
    return &kSubscriptTable;
  case GraphicSet::kSuperscript:
    return &kSuperscriptTable;
  case GraphicSet::kBasicHebrew:
    return &kBasicHebrewTable;
  case GraphicSet::kBasicCyrillic:
    return &kBasicCyrillicTable;
  case GraphicSet::kExtendedCyrillic:
    return &kExtendedCyrillicTable;
  case GraphicSet::kBasicArabic:
    return &kBasicArabicTable;
  case GraphicSet::kExtendedArabic:
    return &kExtendedArabicTable;
  case GraphicSet::kBasicGreek:
    return &kBasicGreekTable;
  case GraphicSet::kEacc:
    return nullptr;
  }
  return nullptr;
}

// Every mark is a character that its set decodes, listed once.
static_assert([] {
  for (std::size_t i = 0; i < std::size(kScriptMarks); ++i) {
    const ScriptMark &mark = kScriptMarks[i];
    if ((*TableOf(mark.set))[mark.octet] == 0 || mark.combiningClass == 0)
      return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (kScriptMarks[j].set == mark.set && kScriptMarks[j].octet == mark.octet)
        return false;
    }
  }
  return true;
}());

} // namespace vellum::marc8
