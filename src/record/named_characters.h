// The named special characters: one table of what each is called, its code point, its MARC-8
// octets and, for a combining mark, its combining class and whether it stands above or below the
// letter. The character object's getters (Marc8Umlaut, Utf8Umlaut, ...) are expanded from the
// table, and the record object's lists of combining marks are built from it at compile time
// (record/combining_mark_lists.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "record/octets.h"

namespace vellum {

// The getters a row gives the character object.
enum class NamedCharacterKind : std::uint8_t {
  kPair,     // Marc8<objectName>() and Utf8<objectName>()
  kMarcOnly, // Marc<objectName>() alone: a MARC-8 octet without a UTF-8 twin
};

// Where a combining mark stands against its base letter; kNone for any other character.
enum class MarkPosition : std::uint8_t { kNone, kAbove, kBelow };

// The code point of a row that has no UTF-8 form (U+0000 names no character here).
inline constexpr char16_t kNoCodePoint = 0;

// X(kind, name, objectName, codePoint, marc8, vForm, combiningClass, position), a row a character:
//   kind            Pair or MarcOnly (NamedCharacterKind)
//   name            the character's name, the part of its getters' names after the prefix
//   objectName      the same part in the character object's getters: name, unless it calls the
//                   character otherwise
//   codePoint       the code point of its UTF-8 form, kNoCodePoint for none
//   marc8           its MARC-8 octets
//   vForm           its octet in the "V" variant of MARC-8 where that differs from marc8, else ""
//   combiningClass  of a combining mark, 0 for any other character
//   position        Above or Below for a combining mark, None for any other character
// The rows stand in the order in which the character object declares its getters.
// clang-format off
#define VELLUM_NAMED_CHARACTERS(X)                                                                 \
  X(Pair,     Umlaut,             Umlaut,             0x0308,       "\xE8", "", 230, Above)        \
  X(Pair,     Circumflex,         Circumflex,         0x0302,       "\xE3", "", 230, Above)        \
  X(Pair,     Hacek,              Hacek,              0x030C,       "\xE9", "", 230, Above)        \
  X(Pair,     Grave,              Grave,              0x0300,       "\xE1", "", 230, Above)        \
  X(Pair,     Tilde,              Tilde,              0x0303,       "\xE4", "", 230, Above)        \
  X(Pair,     Macron,             Macron,             0x0304,       "\xE5", "", 230, Above)        \
  X(Pair,     Breve,              Breve,              0x0306,       "\xE6", "", 230, Above)        \
  X(Pair,     DotAbove,           DotAbove,           0x0307,       "\xE7", "", 230, Above)        \
  X(Pair,     LigatureLeft,       LigatureLeft,       0xFE20,       "\xEB", "", 230, Above)        \
  X(Pair,     LigatureRight,      LigatureRight,      0xFE21,       "\xEC", "", 230, Above)        \
  X(Pair,     CommaHighOffCenter, CommaHighOffCenter, 0x0315,       "\xED", "", 232, Above)        \
  X(Pair,     AcuteDouble,        AcuteDouble,        0x030B,       "\xEE", "", 230, Above)        \
  X(Pair,     Candrabindu,        Candrabindu,        0x0310,       "\xEF", "", 230, Above)        \
  X(Pair,     HookRight,          HookRight,          0x0328,       "\xF1", "", 202, Below)        \
  X(Pair,     Acute,              Acute,              0x0301,       "\xE2", "", 230, Above)        \
  X(Pair,     Angstrom,           Angstrom,           0x030A,       "\xEA", "", 230, Above)        \
  X(Pair,     Cedilla,            Cedilla,            0x0327,       "\xF0", "", 202, Below)        \
  X(Pair,     QuestionPseudo,     QuestionPseudo,     0x0309,       "\xE0", "", 230, Above)        \
  X(Pair,     DotBelow,           DotBelow,           0x0323,       "\xF2", "", 220, Below)        \
  X(Pair,     DotBelowDouble,     DotBelowDouble,     0x0324,       "\xF3", "", 220, Below)        \
  X(Pair,     CircleBelow,        CircleBelow,        0x0325,       "\xF4", "", 220, Below)        \
  X(Pair,     UnderscoreDouble,   UnderscoreDouble,   0x0333,       "\xF5", "", 220, Below)        \
  X(Pair,     Underscore,         Underscore,         0x0332,       "\xF6", "", 220, Below)        \
  X(Pair,     HookLeft,           HookLeft,           0x0326,       "\xF7", "", 220, Below)        \
  X(Pair,     CedillaRight,       CedillaRight,       0x031C,       "\xF8", "", 220, Below)        \
  X(Pair,     Upadhmaniya,        Upadhmaniya,        0x032E,       "\xF9", "", 220, Below)        \
  /* The halves of the double tilde stand above the letter but take the class 220. */            \
  X(Pair,     TildeDoubleLeft,    TildeDoubleLeft,    0xFE22,       "\xFA", "", 220, Above)        \
  X(Pair,     TildeDoubleRight,   TildeDoubleRight,   0xFE23,       "\xFB", "", 220, Above)        \
  X(Pair,     CommaHighCentered,  CommaHighCentered,  0x0313,       "\xFE", "", 230, Above)        \
  X(MarcOnly, NonSortBegin,       NonSortBegin,       kNoCodePoint, "\x88", "", 0,   None)
// clang-format on

struct NamedCharacter {
  NamedCharacterKind kind;
  std::string_view name;
  std::string_view objectName;
  char16_t codePoint;
  std::string_view marc8;
  std::string_view vForm;
  std::uint8_t combiningClass;
  MarkPosition position;
  octets::Utf8Form utf8; // empty without a code point

  constexpr bool IsCombiningMark() const { return combiningClass != 0; }
};

#define VELLUM_NAMED_CHARACTER_ROW(kind, name, objectName, codePoint, marc8, vForm,                \
                                   combiningClass, position)                                       \
  NamedCharacter{NamedCharacterKind::k##kind,                                                      \
                 #name,                                                                            \
                 #objectName,                                                                      \
                 codePoint,                                                                        \
                 marc8,                                                                            \
                 vForm,                                                                            \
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

constexpr bool RowIsWellFormed(const NamedCharacter &row) {
  const bool hasUtf8Form = row.codePoint != kNoCodePoint;
  // A Pair's Marc8 getter takes no character set, so it cannot choose a "V" form.
  const bool formsFitKind = row.kind == NamedCharacterKind::kPair
                                ? hasUtf8Form && !row.marc8.empty() && row.vForm.empty()
                                : !hasUtf8Form && !row.marc8.empty();
  const bool markFits = row.IsCombiningMark() == (row.position != MarkPosition::kNone);
  return formsFitKind && markFits;
}

constexpr bool RowsAreWellFormed() {
  for (const NamedCharacter &row : kNamedCharacters) {
    if (!RowIsWellFormed(row)) {
      return false;
    }
  }
  return true;
}

// No two rows share a name or a MARC-8 form.
constexpr bool RowsAreDistinct() {
  for (const NamedCharacter &a : kNamedCharacters) {
    for (const NamedCharacter &b : kNamedCharacters) {
      if (&a != &b && (a.name == b.name || a.marc8 == b.marc8)) {
        return false;
      }
    }
  }
  return true;
}

static_assert(RowsAreWellFormed(), "a named character's columns do not fit its kind");
static_assert(RowsAreDistinct(), "two named characters share a name or a MARC-8 form");

} // namespace named_characters_detail

} // namespace vellum
