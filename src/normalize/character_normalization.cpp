// Per-character normal forms. Most categories have one fixed answer; the punctuation, symbol and
// compatibility rules name the few characters that differ; the letter rules fold to capitals by
// way of canonical decompositions (generated data) and the Unicode 3.0 upper-case mappings.
//
// A capital or small letter that its rule would delete but that has a canonical decomposition
// gets the form of that decomposition instead: its base letter's form, the marks after the base
// being deleted. So a precomposed letter gives the keys of the same letter decomposed, whether or
// not the record was decomposed when it was loaded, and decomposed text keeps its forms.
//
// Elsewhere the capital and small rules differ on purpose and stored forms depend on it: U+00D0
// is deleted while U+00F0 gives "D"; U+0126 gives "H" while U+0127 is deleted; U+0403 stays while
// U+0453 gives U+0413; and so on.
#include "normalize/character_normalization.h"

#include <algorithm>
#include <iterator>

#include "charprops/case_tables.h"
#include "charprops/octet_value.h"
#include "record/octets.h"
#include "record/utf8_char.h"

namespace vellum::normalize {

namespace {

using charprops::GeneralCategory;
using enum charprops::GeneralCategory;

constexpr CharNormForm kSame = CharNormForm::Same();
constexpr CharNormForm kDeleted = CharNormForm::Text("");
constexpr CharNormForm kBlank = CharNormForm::Text(" ");

struct DecompositionBase {
  std::uint16_t codePoint;
  std::uint16_t base;
};

#include "normalize/decomposition_base_data.inc"

// The first character of the full canonical decomposition of a capital or small letter, or -1
// when it has none.
int DecompositionBaseOf(int codePoint) {
  const auto *begin = std::begin(kDecompositionBases);
  const auto *end = std::end(kDecompositionBases);
  const auto *found =
      std::lower_bound(begin, end, codePoint,
                       [](const DecompositionBase &entry, int cp) { return entry.codePoint < cp; });
  if (found == end || found->codePoint != codePoint) {
    return -1;
  }
  return found->base;
}

// The form of a letter that its own rule deletes: the form of its canonical decomposition when it
// has one (the base letter's form; a base kept as it is stands for itself), else deleted.
CharNormForm DeletedOrDecomposed(int cp, CharNormForm form, bool keepDelimiter) {
  if (form.IsSame() || !form.Replacement().empty()) {
    return form;
  }
  const int base = DecompositionBaseOf(cp);
  if (base < 0) {
    return form;
  }
  const auto baseLetter = static_cast<char16_t>(base);
  const CharNormForm baseForm =
      CharacterNormalFormOfOctetValue(charprops::OctetValueOfCodePoint(baseLetter), keepDelimiter);
  return baseForm.IsSame() ? CharNormForm::Letter(baseLetter) : baseForm;
}

constexpr bool IsGreekToArmenian(int cp) { return cp >= 0x0370 && cp <= 0x058F; }

constexpr bool IsLatinExtended(int cp) { return cp >= 0x0100 && cp <= 0x024F; }

// The rules keep their lists of characters on few lines.
// clang-format off
CharNormForm NormCc(int cp, bool keepDelimiter) {
  return cp == octets::kDelimiter && keepDelimiter ? kSame : kDeleted;
}

CharNormForm NormPc(int cp) { return cp == 0x5F ? kBlank : kSame; }

CharNormForm NormPd(int cp) { return cp == 0x2D ? kBlank : kSame; }

CharNormForm NormPe(int cp) {
  if (cp == 0x29 || cp == 0x7D || cp == 0x3009) {
    return kBlank;
  }
  return cp == 0x5D ? kDeleted : kSame;
}

CharNormForm NormPs(int cp) {
  if (cp == 0x28 || cp == 0x7B || cp == 0x3008) {
    return kBlank;
  }
  return cp == 0x5B ? kDeleted : kSame;
}

CharNormForm NormPo(int cp) {
  switch (cp) {
  case 0x21: case 0x22: case 0x25: case 0x2A: case 0x2C: case 0x2E: case 0x2F: case 0x3A: case 0x3B:
  case 0x3F: case 0x40: case 0x5C: case 0xA1: case 0xBF: return kBlank;
  case 0x27: case 0xB7: return kDeleted;
  default: return kSame;
  }
}

CharNormForm NormSk(int cp) {
  if (cp == 0x5E || cp == 0x60) {
    return kBlank;
  }
  return cp == 0x02B9 || cp == 0x02BA ? kDeleted : kSame;
}

CharNormForm NormSm(int cp) {
  if (cp == 0x2B || cp == 0x266F) {
    return kSame;
  }
  return cp == 0x7C || cp == 0x2228 ? kDeleted : kBlank;
}

CharNormForm NormSo(int cp) {
  if (cp == 0xA9 || cp == 0xAE || cp == 0x2117) {
    return kBlank;
  }
  return cp == 0xB0 ? CharNormForm::Text("0") : kSame;
}

// Characters with a compatibility decomposition: the superscripts and subscripts that the "V"
// character set codes, and the script small l, keep a plain form; all others are deleted.
CharNormForm SuperSubscriptNormForm(int cp) {
  constexpr std::string_view kDigits = "0123456789";
  switch (cp) {
  case 0xB9: return CharNormForm::Text("1");
  case 0xB2: return CharNormForm::Text("2");
  case 0xB3: return CharNormForm::Text("3");
  case 0x2070: return CharNormForm::Text("0");
  case 0x207A: case 0x207B: case 0x207D: case 0x207E: case 0x208A: case 0x208B: case 0x208D:
  case 0x208E: return kBlank;
  case 0x2113: return CharNormForm::Text("L");
  default: break;
  }
  if (cp >= 0x2074 && cp <= 0x2079) {
    return CharNormForm::Text(kDigits.substr(static_cast<std::size_t>(cp - 0x2070), 1));
  }
  if (cp >= 0x2080 && cp <= 0x2089) {
    return CharNormForm::Text(kDigits.substr(static_cast<std::size_t>(cp - 0x2080), 1));
  }
  return kDeleted;
}

// Latin Extended-A and -B capitals without a canonical decomposition.
CharNormForm LatinExtendedCapitalWithoutBase(int cp) {
  switch (cp) {
  case 0x0181: case 0x0182: return CharNormForm::Text("B");
  case 0x0187: return CharNormForm::Text("C");
  case 0x0110: case 0x0189: case 0x018A: case 0x018B: return CharNormForm::Text("D");
  case 0x018E: case 0x0190: return CharNormForm::Text("E");
  case 0x0191: return CharNormForm::Text("F");
  case 0x0193: case 0x01E4: return CharNormForm::Text("G");
  case 0x0126: return CharNormForm::Text("H");
  case 0x0197: return CharNormForm::Text("I");
  case 0x0198: return CharNormForm::Text("K");
  case 0x0141: return CharNormForm::Text("L");
  case 0x019C: return CharNormForm::Text("M");
  case 0x019D: return CharNormForm::Text("N");
  case 0x014A: return CharNormForm::Text("NG");
  case 0x0186: case 0x019F: return CharNormForm::Text("O");
  case 0x0152: return CharNormForm::Text("OE");
  case 0x01A2: return CharNormForm::Text("OI");
  case 0x01A4: return CharNormForm::Text("P");
  case 0x0166: case 0x01AC: case 0x01AE: return CharNormForm::Text("T");
  case 0x01B2: return CharNormForm::Text("V");
  case 0x01B3: return CharNormForm::Text("Y");
  case 0x01A6: return CharNormForm::Text("YR");
  case 0x01B5: case 0x0224: return CharNormForm::Text("Z");
  case 0x0184: case 0x018F: case 0x0194: case 0x0196: case 0x01A7: case 0x01A9: case 0x01B1:
  case 0x01B7: case 0x01B8: case 0x01BC: case 0x01F6: case 0x01F7: case 0x021C: case 0x0222:
    return kDeleted;
  default: return kSame;
  }
}

// The capital and small rules; a letter they delete is given its decomposition's form afterwards
// (DeletedOrDecomposed) when it has one.
CharNormForm NormLu(int cp) {
  if (cp >= 'A' && cp <= 'Z') {
    return kSame;
  }
  if (cp >= 0xC0 && cp <= 0xDE) {
    switch (cp) {
    case 0xC6: return CharNormForm::Text("AE");
    case 0xD8: return CharNormForm::Text("O");
    case 0xDE: return CharNormForm::Text("TH");
    default: return kDeleted;
    }
  }
  if (IsLatinExtended(cp)) {
    const int base = DecompositionBaseOf(cp);
    if (base < 0) {
      return LatinExtendedCapitalWithoutBase(cp);
    }
    // The base letter's form; a base kept as it is stands for itself, not for this letter.
    const CharNormForm baseForm = NormLu(base);
    return baseForm.IsSame() ? CharNormForm::Letter(static_cast<char16_t>(base)) : baseForm;
  }
  if (IsGreekToArmenian(cp)) {
    switch (cp) {
    case 0x03AA: case 0x03AB: case 0x0403: case 0x0419: return kSame;
    case 0x03D3: case 0x03D4: return CharNormForm::Letter(0x03A5);
    case 0x047C: return CharNormForm::Letter(0x0460);
    default: break;
    }
    // U+0401 takes this road too and gives U+0415, as U+0400 does.
    const int base = DecompositionBaseOf(cp);
    return base < 0 ? kSame : CharNormForm::Letter(static_cast<char16_t>(base));
  }
  if ((cp >= 0x10A0 && cp <= 0x10C5) || (cp >= 0x1E00 && cp <= 0x1EF8) ||
      (cp >= 0x1F08 && cp <= 0x1FFB) || cp == 0x2126 || cp == 0x212A || cp == 0x212B) {
    return kDeleted;
  }
  return kSame;
}

CharNormForm NormLl(int cp) {
  if (cp >= 'a' && cp <= 'z') {
    return CharNormForm::Letter(static_cast<char16_t>(cp - 0x20));
  }
  switch (cp) {
  case 0xDF: return CharNormForm::Text("SS");
  case 0xE6: return CharNormForm::Text("AE");
  case 0xF0: return CharNormForm::Text("D");
  case 0xF8: return CharNormForm::Text("O");
  case 0xFE: return CharNormForm::Text("TH");
  case 0x0111: return CharNormForm::Text("D");
  case 0x0131: return CharNormForm::Text("I");
  case 0x0138: return CharNormForm::Text("K");
  case 0x0142: return CharNormForm::Text("L");
  case 0x0153: return CharNormForm::Text("OE");
  case 0x01A1: return CharNormForm::Text("O");
  case 0x01B0: return CharNormForm::Text("U");
  default: break;
  }
  if (IsGreekToArmenian(cp)) {
    switch (cp) {
    case 0x03DB: return CharNormForm::Letter(0x03A3);
    case 0x0439: return CharNormForm::Letter(0x0419);
    case 0x04C2: return CharNormForm::Letter(0x04C1);
    default: break;
    }
    // U+0451 takes this road too and gives U+0415, as U+0450 does.
    const int decomposed = DecompositionBaseOf(cp);
    const int base = decomposed < 0 ? cp : decomposed;
    const std::int32_t capital =
        charprops::SimpleUppercase(charprops::OctetValueOfCodePoint(static_cast<char16_t>(base)));
    return capital == charprops::kNoCodePoint
               ? kSame
               : CharNormForm::Letter(static_cast<char16_t>(capital));
  }
  return kDeleted;
}

} // namespace

CharNormForm CharacterNormalForm(std::uint32_t octetValue, GeneralCategory category,
                                 bool keepDelimiter) noexcept {
  const int cp = charprops::CodePointOfOctetValue(octetValue);
  if (cp == charprops::kNoCodePoint) {
    return kDeleted;
  }
  switch (category) {
  case kCc: return NormCc(cp, keepDelimiter);
  case kCf: case kCo: case kCs: case kLm: case kMn: return kDeleted;
  case kLl: return DeletedOrDecomposed(cp, NormLl(cp), keepDelimiter);
  case kLu: return DeletedOrDecomposed(cp, NormLu(cp), keepDelimiter);
  case kLo: case kLt: case kMe: case kMc: case kNd: case kNl: case kNo: case kPf: case kPi:
  case kZl: case kZp: return kSame;
  case kPc: return NormPc(cp);
  case kPd: return NormPd(cp);
  case kPe: return NormPe(cp);
  case kPo: return NormPo(cp);
  case kPs: return NormPs(cp);
  case kZs: case kSc: return kBlank;
  case kZZ: return SuperSubscriptNormForm(cp);
  case kSk: return NormSk(cp);
  case kSm: return NormSm(cp);
  case kSo: return NormSo(cp);
  case kNone: break;
  }
  return kDeleted;
}

// clang-format on

CharNormForm CharacterNormalFormOfOctetValue(std::uint32_t octetValue,
                                             bool keepDelimiter) noexcept {
  return CharacterNormalForm(octetValue, charprops::CategoryOfOctetValue(octetValue),
                             keepDelimiter);
}

const std::array<CharNormForm, 128> &AsciiNormalForms(bool keepDelimiter) {
  static const auto kTables = [] {
    std::array<std::array<CharNormForm, 128>, 2> tables{};
    for (std::uint32_t octet = 0; octet < 128; ++octet) {
      tables[0][octet] = CharacterNormalFormOfOctetValue(octet, false);
      tables[1][octet] = CharacterNormalFormOfOctetValue(octet, true);
    }
    return tables;
  }();
  return kTables[keepDelimiter ? 1 : 0];
}

GeneralCategory CategoryOfCode(std::string_view code) noexcept {
  for (std::size_t i = 1; i < charprops::kGeneralCategoryCount; ++i) {
    const auto category = static_cast<GeneralCategory>(i);
    if (charprops::CategoryCode(category) == code) {
      return category;
    }
  }
  return kNone;
}

} // namespace vellum::normalize

namespace vellum {

// The category comes through Utf8CharCategory so that it is computed at most once per character
// and shared with the other properties that read it.
std::string Utf8CharClass::Utf8CharNorm() {
  const std::string code = Utf8CharCategory();
  const auto form = normalize::CharacterNormalForm(
      CurrentOctetValue, normalize::CategoryOfCode(code), NormalizationSchemeSetting == "P");
  return std::string(form.Of(CurrentUtf8Octets));
}

} // namespace vellum
