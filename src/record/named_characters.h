// The named special characters: one table of what each is called, its code point, its MARC-8
// octets (with its octet in the "V" and "O" variants where those differ) and, for a combining
// mark, its combining class and whether it stands above or below the letter. The character
// object's getters (Marc8Umlaut, Utf8Umlaut, ...) and the record object's (MarcUmlaut, ...) are
// expanded from the table, and the record object's lists of combining marks are built from it at
// compile time (record/combining_mark_lists.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "record/octets.h"

namespace vellum {

// The getters a row gives the character object and the record object.
enum class NamedCharacterKind : std::uint8_t {
  kPair,      // Marc8<objectName>() and Utf8<objectName>(); the record's Marc<name>()
  kPairV,     // the same, with Marc8<objectName>(sCharacterSet), which gives the "V" form under
              // "V" (and, where the row has one, the "O" form under "O")
  kMarcOnly,  // Marc<objectName>() alone: a MARC-8 octet without a UTF-8 twin, no record getter
  kUtf8Only,  // Utf8<objectName>() alone; the record's Marc<name>() gives "" outside UTF-8
  kUtf8Alias, // Utf8<objectName>() alone: a second name of a Pair row's character, no record getter
};

// Where a combining mark stands against its base letter; kNone for any other character.
enum class MarkPosition : std::uint8_t { kNone, kAbove, kBelow };

// The code point of a row that has no UTF-8 form (U+0000 names no character here).
inline constexpr char16_t kNoCodePoint = 0;

// X(kind, name, objectName, codePoint, marc8, vForm, oForm, combiningClass, position), a row a
// character:
//   kind            Pair, PairV, MarcOnly, Utf8Only or Utf8Alias (NamedCharacterKind)
//   name            the character's name, the part of its getters' names after the prefix
//   objectName      the same part in the character object's getters: name, unless it calls the
//                   character otherwise
//   codePoint       the code point of its UTF-8 form, kNoCodePoint for none
//   marc8           its MARC-8 octets: one octet, or ESC, the final of the set's designation ("g"
//                   Greek symbols, "p" superscripts, "b" subscripts), the octet in that set, ESC
//                   "s" (ASCII again). ESC is written \033 there, since \x1B would swallow a final
//                   "b".
//   vForm           its octet in the "V" variant of MARC-8 where that differs from marc8, else ""
//   oForm           its octet in the "O" variant where that differs from marc8, else ""
//   combiningClass  of a combining mark, 0 for any other character
//   position        Above or Below for a combining mark, None for any other character
// The rows stand in the order in which the character object declares its getters. The halves of
// the double tilde stand above the letter but take the class 220.
// clang-format off
#define VELLUM_NAMED_CHARACTERS(X)                                                                                          \
  X(Pair,      Umlaut,                   Umlaut,                   0x0308,       "\xE8",        "",     "",     230, Above) \
  X(Pair,      Circumflex,               Circumflex,               0x0302,       "\xE3",        "",     "",     230, Above) \
  X(Pair,      Hacek,                    Hacek,                    0x030C,       "\xE9",        "",     "",     230, Above) \
  X(Pair,      OEUpper,                  OEUpper,                  0x0152,       "\xA6",        "",     "",     0,   None)  \
  X(Pair,      AEUpper,                  AEUpper,                  0x00C6,       "\xA5",        "",     "",     0,   None)  \
  X(Pair,      Grave,                    Grave,                    0x0300,       "\xE1",        "",     "",     230, Above) \
  X(Pair,      MiagkiiZnak,              MiagkiiZnak,              0x02B9,       "\xA7",        "",     "",     0,   None)  \
  X(Pair,      Tilde,                    Tilde,                    0x0303,       "\xE4",        "",     "",     230, Above) \
  X(Pair,      OELower,                  OELower,                  0x0153,       "\xB6",        "",     "",     0,   None)  \
  X(Pair,      AELower,                  AELower,                  0x00E6,       "\xB5",        "",     "",     0,   None)  \
  X(PairV,     ExclamationInverted,      ExclamationInverted,      0x00A1,       "\xC6",        "\x96", "",     0,   None)  \
  X(PairV,     QuestionInverted,         QuestionInverted,         0x00BF,       "\xC5",        "\x95", "",     0,   None)  \
  X(Pair,      Macron,                   Macron,                   0x0304,       "\xE5",        "",     "",     230, Above) \
  X(Pair,      Breve,                    Breve,                    0x0306,       "\xE6",        "",     "",     230, Above) \
  X(Pair,      DotAbove,                 DotAbove,                 0x0307,       "\xE7",        "",     "",     230, Above) \
  X(Pair,      LigatureLeft,             LigatureLeft,             0xFE20,       "\xEB",        "",     "",     230, Above) \
  X(Pair,      LigatureRight,            LigatureRight,            0xFE21,       "\xEC",        "",     "",     230, Above) \
  X(Pair,      CommaHighOffCenter,       CommaHighOffCenter,       0x0315,       "\xED",        "",     "",     232, Above) \
  X(Pair,      AcuteDouble,              AcuteDouble,              0x030B,       "\xEE",        "",     "",     230, Above) \
  X(Pair,      Candrabindu,              Candrabindu,              0x0310,       "\xEF",        "",     "",     230, Above) \
  X(Pair,      HookRight,                HookRight,                0x0328,       "\xF1",        "",     "",     202, Below) \
  X(Pair,      BritishPound,             BritishPound,             0x00A3,       "\xB9",        "",     "",     0,   None)  \
  X(Pair,      DSlashUpper,              DSlashUpper,              0x0110,       "\xA3",        "",     "",     0,   None)  \
  X(Pair,      ThornUpper,               ThornUpper,               0x00DE,       "\xA4",        "",     "",     0,   None)  \
  X(PairV,     Copyright,                Copyright,                0x00A9,       "\xC3",        "\x93", "",     0,   None)  \
  X(Pair,      Registered,               Registered,               0x00AE,       "\xAA",        "",     "",     0,   None)  \
  X(Pair,      OSlashUpper,              OSlashUpper,              0x00D8,       "\xA2",        "",     "",     0,   None)  \
  X(Pair,      OSlashLower,              OSlashLower,              0x00F8,       "\xB2",        "",     "",     0,   None)  \
  X(Pair,      Eth,                      Eth,                      0x00F0,       "\xBA",        "",     "",     0,   None)  \
  X(Pair,      ThornLower,               ThornLower,               0x00FE,       "\xB4",        "",     "",     0,   None)  \
  X(PairV,     Degree,                   Degree,                   0x00B0,       "\xC0",        "\x90", "",     0,   None)  \
  X(Pair,      PlusMinus,                PlusMinus,                0x00B1,       "\xAB",        "",     "",     0,   None)  \
  X(Pair,      Acute,                    Acute,                    0x0301,       "\xE2",        "",     "",     230, Above) \
  X(Pair,      Angstrom,                 Angstrom,                 0x030A,       "\xEA",        "",     "",     230, Above) \
  X(Pair,      Cedilla,                  Cedilla,                  0x0327,       "\xF0",        "",     "",     202, Below) \
  X(Pair,      LSlashUpper,              LSlashUpper,              0x0141,       "\xA1",        "",     "",     0,   None)  \
  X(Pair,      LSlashLower,              LSlashLower,              0x0142,       "\xB1",        "",     "",     0,   None)  \
  X(Pair,      Flat,                     Flat,                     0x266D,       "\xA9",        "",     "",     0,   None)  \
  X(Pair,      DotMiddle,                DotMiddle,                0x00B7,       "\xA8",        "",     "",     0,   None)  \
  X(Pair,      OHookUpper,               OHookUpper,               0x01A0,       "\xAC",        "",     "",     0,   None)  \
  X(Pair,      OHookLower,               OHookLower,               0x01A1,       "\xBC",        "",     "",     0,   None)  \
  X(Pair,      UHookLower,               UHookLower,               0x01B0,       "\xBD",        "",     "",     0,   None)  \
  X(Pair,      UHookUpper,               UHookUpper,               0x01AF,       "\xAD",        "",     "",     0,   None)  \
  X(Pair,      Alif,                     Alif,                     0x02BC,       "\xAE",        "",     "",     0,   None)  \
  X(Pair,      Ayn,                      Ayn,                      0x02BB,       "\xB0",        "",     "",     0,   None)  \
  X(Pair,      IDotless,                 IDotless,                 0x0131,       "\xB8",        "",     "",     0,   None)  \
  X(PairV,     LScript,                  LScript,                  0x2113,       "\xC1",        "\xA0", "\xBE", 0,   None)  \
  X(PairV,     Pressing,                 Pressing,                 0x2117,       "\xC2",        "\x92", "",     0,   None)  \
  X(PairV,     Sharp,                    Sharp,                    0x266F,       "\xC4",        "\x94", "",     0,   None)  \
  X(Pair,      QuestionPseudo,           QuestionPseudo,           0x0309,       "\xE0",        "",     "",     230, Above) \
  X(Pair,      DotBelow,                 DotBelow,                 0x0323,       "\xF2",        "",     "",     220, Below) \
  X(Pair,      DotBelowDouble,           DotBelowDouble,           0x0324,       "\xF3",        "",     "",     220, Below) \
  X(Pair,      CircleBelow,              CircleBelow,              0x0325,       "\xF4",        "",     "",     220, Below) \
  X(Pair,      UnderscoreDouble,         UnderscoreDouble,         0x0333,       "\xF5",        "",     "",     220, Below) \
  X(Pair,      Underscore,               Underscore,               0x0332,       "\xF6",        "",     "",     220, Below) \
  X(Pair,      HookLeft,                 HookLeft,                 0x0326,       "\xF7",        "",     "",     220, Below) \
  X(Pair,      CedillaRight,             CedillaRight,             0x031C,       "\xF8",        "",     "",     220, Below) \
  X(Pair,      Upadhmaniya,              Upadhmaniya,              0x032E,       "\xF9",        "",     "",     220, Below) \
  X(Pair,      TildeDoubleLeft,          TildeDoubleLeft,          0xFE22,       "\xFA",        "",     "",     220, Above) \
  X(Pair,      TildeDoubleRight,         TildeDoubleRight,         0xFE23,       "\xFB",        "",     "",     220, Above) \
  X(Pair,      CommaHighCentered,        CommaHighCentered,        0x0313,       "\xFE",        "",     "",     230, Above) \
  X(MarcOnly,  NonSortBegin,             NonSortBegin,             kNoCodePoint, "\x88",        "",     "",     0,   None)  \
  X(Pair,      JoinerZeroWidth,          JoinerZeroWidth,          0x200D,       "\x8D",        "",     "",     0,   None)  \
  X(Pair,      NonJoinerZeroWidth,       NonJoinerZeroWidth,       0x200C,       "\x8E",        "",     "",     0,   None)  \
  X(Pair,      DSlashLower,              DSlashLower,              0x0111,       "\xB3",        "",     "",     0,   None)  \
  X(PairV,     Alpha,                    Alpha,                    0x03B1,       "\033ga\033s", "\xAF", "",     0,   None)  \
  X(PairV,     Beta,                     Beta,                     0x03B2,       "\033gb\033s", "\xBE", "",     0,   None)  \
  X(PairV,     Gamma,                    Gamma,                    0x03B3,       "\033gc\033s", "\xBF", "",     0,   None)  \
  X(PairV,     Superscript0,             Superscript0,             0x2070,       "\033p0\033s", "\xC0", "",     0,   None)  \
  X(PairV,     Superscript1,             Superscript1,             0x00B9,       "\033p1\033s", "\xC1", "",     0,   None)  \
  X(PairV,     Superscript2,             Superscript2,             0x00B2,       "\033p2\033s", "\xC2", "",     0,   None)  \
  X(PairV,     Superscript3,             Superscript3,             0x00B3,       "\033p3\033s", "\xC3", "",     0,   None)  \
  X(PairV,     Superscript4,             Superscript4,             0x2074,       "\033p4\033s", "\xC4", "",     0,   None)  \
  X(PairV,     Superscript5,             Superscript5,             0x2075,       "\033p5\033s", "\xC5", "",     0,   None)  \
  X(PairV,     Superscript6,             Superscript6,             0x2076,       "\033p6\033s", "\xC6", "",     0,   None)  \
  X(PairV,     Superscript7,             Superscript7,             0x2077,       "\033p7\033s", "\xC7", "",     0,   None)  \
  X(PairV,     Superscript8,             Superscript8,             0x2078,       "\033p8\033s", "\xC8", "",     0,   None)  \
  X(PairV,     Superscript9,             Superscript9,             0x2079,       "\033p9\033s", "\xC9", "",     0,   None)  \
  X(PairV,     SuperscriptPlus,          SuperscriptPlus,          0x207A,       "\033p+\033s", "\xCA", "",     0,   None)  \
  X(PairV,     SuperscriptMinus,         SuperscriptMinus,         0x207B,       "\033p-\033s", "\xCB", "",     0,   None)  \
  X(PairV,     SuperscriptParensLeft,    SuperscriptParensLeft,    0x207D,       "\033p(\033s", "\xCC", "",     0,   None)  \
  X(PairV,     SuperscriptParensRight,   SuperscriptParensRight,   0x207E,       "\033p)\033s", "\xCD", "",     0,   None)  \
  X(PairV,     Subscript0,               Subscript0,               0x2080,       "\033b0\033s", "\xD0", "",     0,   None)  \
  X(PairV,     Subscript1,               Subscript1,               0x2081,       "\033b1\033s", "\xD1", "",     0,   None)  \
  X(PairV,     Subscript2,               Subscript2,               0x2082,       "\033b2\033s", "\xD2", "",     0,   None)  \
  X(PairV,     Subscript3,               Subscript3,               0x2083,       "\033b3\033s", "\xD3", "",     0,   None)  \
  X(PairV,     Subscript4,               Subscript4,               0x2084,       "\033b4\033s", "\xD4", "",     0,   None)  \
  X(PairV,     Subscript5,               Subscript5,               0x2085,       "\033b5\033s", "\xD5", "",     0,   None)  \
  X(PairV,     Subscript6,               Subscript6,               0x2086,       "\033b6\033s", "\xD6", "",     0,   None)  \
  X(PairV,     Subscript7,               Subscript7,               0x2087,       "\033b7\033s", "\xD7", "",     0,   None)  \
  X(PairV,     Subscript8,               Subscript8,               0x2088,       "\033b8\033s", "\xD8", "",     0,   None)  \
  X(PairV,     Subscript9,               Subscript9,               0x2089,       "\033b9\033s", "\xD9", "",     0,   None)  \
  X(PairV,     SubscriptPlus,            SubscriptPlus,            0x208A,       "\033b+\033s", "\xDA", "",     0,   None)  \
  X(PairV,     SubscriptMinus,           SubscriptMinus,           0x208B,       "\033b-\033s", "\xDB", "",     0,   None)  \
  X(PairV,     SubscriptParensLeft,      SubscriptParensLeft,      0x208D,       "\033b(\033s", "\xDC", "",     0,   None)  \
  X(PairV,     SubscriptParensRight,     SubscriptParensRight,     0x208E,       "\033b)\033s", "\xDD", "",     0,   None)  \
  X(Pair,      TverdiiZnak,              TvyerdiZnak,              0x02BA,       "\xB7",        "",     "",     0,   None)  \
  X(Utf8Only,  RightToLeftMarker,        RightToLeftMarker,        0x200F,       "",            "",     "",     0,   None)  \
  X(Utf8Only,  LeftToRightMarker,        LeftToRightMarker,        0x200E,       "",            "",     "",     0,   None)  \
  X(Utf8Only,  LeftToRightEmbedding,     LeftToRightEmbedding,     0x202A,       "",            "",     "",     0,   None)  \
  X(Utf8Only,  PopDirectionalFormatting, PopDirectionalFormatting, 0x202C,       "",            "",     "",     0,   None)  \
  X(Utf8Alias, ZeroWidthJoiner,          ZeroWidthJoiner,          0x200D,       "",            "",     "",     0,   None)  \
  X(Utf8Alias, ZeroWidthNonJoiner,       ZeroWidthNonJoiner,       0x200C,       "",            "",     "",     0,   None)  \
  X(Utf8Only,  RightToLeftEmbedding,     RightToLeftEmbedding,     0x202B,       "",            "",     "",     0,   None)  \
  X(Utf8Only,  LeftToRightOverride,      LeftToRightOverride,      0x202D,       "",            "",     "",     0,   None)  \
  X(Utf8Only,  RightToLeftOverride,      RightToLeftOverride,      0x202E,       "",            "",     "",     0,   None)
// clang-format on

struct NamedCharacter {
  NamedCharacterKind kind;
  std::string_view name;
  std::string_view objectName;
  char16_t codePoint;
  std::string_view marc8;
  std::string_view vForm;
  std::string_view oForm;
  std::uint8_t combiningClass;
  MarkPosition position;
  octets::Utf8Form utf8; // empty without a code point

  constexpr bool IsCombiningMark() const { return combiningClass != 0; }
  // Whether the record object has a Marc<name>() getter for the row.
  constexpr bool HasRecordGetter() const {
    return kind == NamedCharacterKind::kPair || kind == NamedCharacterKind::kPairV ||
           kind == NamedCharacterKind::kUtf8Only;
  }
  // The MARC-8 form for a character-set code: the "V" form for exactly "V" (case and blanks
  // count) and the "O" form for exactly "O" where the row has them, else the MARC-8 octets.
  constexpr std::string_view Marc8For(std::string_view characterSet) const {
    if (characterSet == "V" && !vForm.empty()) {
      return vForm;
    }
    if (characterSet == "O" && !oForm.empty()) {
      return oForm;
    }
    return marc8;
  }
};

#define VELLUM_NAMED_CHARACTER_ROW(kind, name, objectName, codePoint, marc8, vForm, oForm,         \
                                   combiningClass, position)                                       \
  NamedCharacter{NamedCharacterKind::k##kind,                                                      \
                 #name,                                                                            \
                 #objectName,                                                                      \
                 codePoint,                                                                        \
                 marc8,                                                                            \
                 vForm,                                                                            \
                 oForm,                                                                            \
                 combiningClass,                                                                   \
                 MarkPosition::k##position,                                                        \
                 (codePoint) == kNoCodePoint ? octets::Utf8Form() : octets::Utf8Form(codePoint)},
inline constexpr NamedCharacter kNamedCharacters[] = {
    VELLUM_NAMED_CHARACTERS(VELLUM_NAMED_CHARACTER_ROW)};
#undef VELLUM_NAMED_CHARACTER_ROW

// A row's index in kNamedCharacters, by its name: NamedCharacterId::kUmlaut.
#define VELLUM_NAMED_CHARACTER_ID(kind, name, ...) k##name,
enum class NamedCharacterId : std::size_t { VELLUM_NAMED_CHARACTERS(VELLUM_NAMED_CHARACTER_ID) };
#undef VELLUM_NAMED_CHARACTER_ID

constexpr const NamedCharacter &NamedCharacterRow(NamedCharacterId id) {
  return kNamedCharacters[static_cast<std::size_t>(id)];
}

namespace named_characters_detail {

constexpr bool IsHighOctet(std::string_view form) {
  return form.size() == 1 && static_cast<unsigned char>(form[0]) >= 0x80;
}

// ESC, the final of a graphic set's designation (Greek symbols, superscripts, subscripts), one
// ASCII octet of that set, ESC "s".
constexpr bool IsEscapeForm(std::string_view form) {
  return form.size() == 5 && form[0] == octets::kEscape &&
         std::string_view("gpb").find(form[1]) != std::string_view::npos && form[2] > ' ' &&
         form[2] < '\x7F' && form[3] == octets::kEscape && form[4] == 's';
}

constexpr bool RowIsWellFormed(const NamedCharacter &row) {
  const bool hasUtf8Form = row.codePoint != kNoCodePoint;
  const bool hasMarc8Form = IsHighOctet(row.marc8) || IsEscapeForm(row.marc8);
  const bool variantsFit = (row.vForm.empty() || IsHighOctet(row.vForm)) &&
                           (row.oForm.empty() || IsHighOctet(row.oForm));
  const bool hasVariants = !row.vForm.empty() || !row.oForm.empty();
  bool formsFitKind = false;
  switch (row.kind) {
  case NamedCharacterKind::kPair:
    // Its Marc8 getter takes no character set, so it cannot choose a variant's form.
    formsFitKind = hasUtf8Form && hasMarc8Form && !hasVariants;
    break;
  case NamedCharacterKind::kPairV:
    formsFitKind = hasUtf8Form && hasMarc8Form && !row.vForm.empty();
    break;
  case NamedCharacterKind::kMarcOnly:
    formsFitKind = !hasUtf8Form && hasMarc8Form && !hasVariants;
    break;
  case NamedCharacterKind::kUtf8Only:
  case NamedCharacterKind::kUtf8Alias:
    formsFitKind = hasUtf8Form && row.marc8.empty() && !hasVariants;
    break;
  }
  const bool markFits = row.IsCombiningMark() == (row.position != MarkPosition::kNone) &&
                        (!row.IsCombiningMark() || row.kind == NamedCharacterKind::kPair);
  return formsFitKind && variantsFit && markFits;
}

constexpr bool RowsAreWellFormed() {
  for (const NamedCharacter &row : kNamedCharacters) {
    if (!RowIsWellFormed(row)) {
      return false;
    }
  }
  return true;
}

// No two rows share a name, a MARC-8 form or a "V" form, and no two a code point, except that an
// alias shares the code point of exactly one Pair row.
constexpr bool RowsAreDistinct() {
  for (const NamedCharacter &a : kNamedCharacters) {
    std::size_t sharers = 0;
    for (const NamedCharacter &b : kNamedCharacters) {
      if (&a == &b) {
        continue;
      }
      if (a.name == b.name || (!a.marc8.empty() && a.marc8 == b.marc8) ||
          (!a.vForm.empty() && a.vForm == b.vForm)) {
        return false;
      }
      if (a.codePoint != kNoCodePoint && a.codePoint == b.codePoint) {
        const bool aliasOfPair =
            (a.kind == NamedCharacterKind::kUtf8Alias && b.kind == NamedCharacterKind::kPair) ||
            (a.kind == NamedCharacterKind::kPair && b.kind == NamedCharacterKind::kUtf8Alias);
        if (!aliasOfPair) {
          return false;
        }
        ++sharers;
      }
    }
    if (a.kind == NamedCharacterKind::kUtf8Alias && sharers != 1) {
      return false;
    }
  }
  return true;
}

constexpr std::size_t CountOf(bool (*test)(const NamedCharacter &)) {
  std::size_t count = 0;
  for (const NamedCharacter &row : kNamedCharacters) {
    count += test(row) ? 1 : 0;
  }
  return count;
}

static_assert(RowsAreWellFormed(), "a named character's columns do not fit its kind");
static_assert(RowsAreDistinct(), "two named characters share a name or a form");
// The automation interface offers a getter for every character with both forms; the record object
// has them and the seven bidirectional characters.
static_assert(CountOf([](const NamedCharacter &row) {
                return row.kind == NamedCharacterKind::kPair ||
                       row.kind == NamedCharacterKind::kPairV;
              }) == 96,
              "the interface names 96 characters with both forms");
static_assert(CountOf([](const NamedCharacter &row) {
                return row.kind == NamedCharacterKind::kPairV;
              }) == 38,
              "38 characters have a form of their own in the \"V\" variant");
static_assert(CountOf([](const NamedCharacter &row) { return row.HasRecordGetter(); }) == 103,
              "the record object has 103 getters of named characters");

} // namespace named_characters_detail

} // namespace vellum
