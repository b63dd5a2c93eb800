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

namespace vellum::legacy_octets {

enum class Direction : std::uint8_t {
  kNone,       // no table set up: every translation leaves its text alone
  kMarcToO,    // 0 "M2O"
  kMarcToV,    // 1 "M2V"
  kOToMarc,    // 2 "O2M"
  kOToV,       // 3 "O2V"
  kVToMarc,    // 4 "V2M"
  kVToO,       // 5 "V2O"
  kLatinToMarc // "L2M": Windows-1252 into MARC-8; its table is empty
};

// The direction of a code 0 to 5; nullopt for any other code.
std::optional<Direction> DirectionOfCode(std::int32_t code);

// "M2O", "M2V", "O2M", "O2V", "V2M", "V2O", "L2M"; "" for kNone.
std::string_view DirectionName(Direction direction);

// The table of one direction: the replacement of each octet value, "" where the octet stays. A
// replacement is written for ASCII in G0 and ANSEL in G1; an octet read under other sets gets
// the escapes around it that keep it so.
struct OctetTable {
  Direction direction = Direction::kNone;
  std::array<std::string, 256> replacements;
  // The references that the directions out of "V" read back into the single octets of the
  // characters "V" holds as references (sharp s and euro sign).
  bool readsReferences = false;
};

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
