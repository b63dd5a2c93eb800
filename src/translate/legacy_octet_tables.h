// The octet tables between the three MARC-8 flavours the system keeps: "M" (MARC-8), "O" (MARC-8
// with the script small l at BE) and "V" (MARC-8 with single octets for superscripts, subscripts,
// three Greek letters and six symbols). A table has one slot per octet value; the directions into
// "V" also fold the escape runs of the superscript, subscript and Greek-symbol sets into single
// octets. Text is read by the MARC-8 escape grammar: only octets read in the Latin set are looked
// up (80-FF under an ANSEL G1, "s" or ")!E", and, under ANSEL in G0, "(!E", the other octets as
// the octet 80 higher), and a subfield delimiter returns both sets to the default.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "record/legacy_octet_table.h"

namespace vellum::legacy_octets {

// The legacy special octets: three entries for each of ten characters, numbered from 1 (entry n
// at index n - 1). The tables rest on entries 1 and 2 (the script small l in "M" and in "O") and
// on entries 4, 7, 10, 13, 16 and 19 (six symbols in "M"); the other entries are not read.
// clang-format off
inline constexpr std::array<std::string_view, 30> kLegacySpecialOctets = {
    "\xC1",                   "\xBE", "\xA0",
    "\xC0",                   "\x90", "\xC0",
    "\xC2",                   "\x92", "\xC2",
    "\xC3",                   "\x93", "\xC3",
    "\xC4",                   "\x94", "\xC4",
    "\xC5",                   "\x95", "\xC5",
    "\xC6",                   "\x96", "\xC6",
    "[dagger]",               "\xBB", "[dagger]",
    "[logical 'or' symbol]",  "\x01", "[logical 'or' symbol]",
    "[logical 'not' symbol]", "\x01", "[logical 'not' symbol]"};
// clang-format on

// The direction of a code 0 to 5; nullopt for any other code.
std::optional<Direction> DirectionOfCode(std::int32_t code);

// "M2O", "M2V", "O2M", "O2V", "V2M", "V2O", "L2M"; "" for kNone.
std::string_view DirectionName(Direction direction);

// The table of a direction. "O2M" maps BE to C1 whatever the output set; "L2M" and kNone have no
// replaced slot. A character that "V" has no octet for goes into "V" as its reference "&#x...;",
// as the encoder into "V" writes it, and comes back out of "V" as its octet.
OctetTable BuildTable(Direction direction);

// Translates a text in the table's direction: the octet pass for "M2O", "O2M", "V2M" and "V2O",
// the run conversion for "M2V" and "O2V". Returns true, and only then writes the text, when an
// octet was replaced or a superscript, subscript or Greek-symbol run was folded. "L2M" and kNone
// leave the text alone.
bool TranslateText(std::string &text, const OctetTable &table);

// The same for the text of an 880 field: a text without escapes as TranslateText; otherwise the
// octet pass over the Latin, Greek-symbol, subscript and superscript runs only, every escape
// kept, so that script runs stay as they are.
bool Translate880Text(std::string &text, const OctetTable &table);

// Which pieces of an escaped text TranslatePieces hands on.
enum class PieceRuns : std::uint8_t {
  kLatinAndSpecial, // G0 "s", "g", "b" or "p" and an ANSEL G1
  kLatin,           // G0 "s" and an ANSEL G1
};

// Cuts a text at its escape sequences (by the escape grammar) and passes each piece of the chosen
// runs, the first piece included, to translatePiece, which returns true when it changed it. The
// escapes and the other pieces are kept. Returns true, and only then writes the text, when the
// joined text differs.
bool TranslatePieces(std::string &text, PieceRuns runs,
                     const std::function<bool(std::string &)> &translatePiece);

// Replaces every occurrence of find, each search starting again at the beginning of the text;
// when the replacement itself holds find, a search starts after the last replacement instead, so
// the walk ends. An empty find changes nothing. Returns true when it replaced any.
bool ReplaceAll(std::string &text, std::string_view find, std::string_view replacement);

} // namespace vellum::legacy_octets
