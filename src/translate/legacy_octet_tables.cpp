// The octet tables between "M", "O" and "V", the walks that apply them to a text, and the record
// object's members that set them up and run them over the fields of the record.
#include "translate/legacy_octet_tables.h"

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "record/letter_lists.h"
#include "record/octets.h"
#include "record/subfield_walk.h"
#include "record/utf8_marc_record.h"
#include "translate/marc8_code_tables.h"
#include "translate/marc8_sets.h"
#include "translate/marc8_to_utf8.h"
#include "translate/utf8_to_marc8.h"

namespace vellum::legacy_octets {

namespace {

using marc8::ReadEscapeSequence;
using marc8::SetState;
using octets::kDelimiter;
using octets::kEscape;

// The single "V" octets of six symbols and the script small l, and their forms in the other two
// flavours.
struct VariantOctet {
  unsigned char v;
  unsigned char marc8;
  unsigned char o;
};

// clang-format off
constexpr VariantOctet kScriptSmallL = {0xA0, 0xC1, 0xBE};
constexpr std::array<VariantOctet, 7> kVariantOctets = {{
    // "V"   "M"   "O"
    {0x90, 0xC0, 0xC0}, // degree sign
    {0x92, 0xC2, 0xC2}, // sound recording copyright
    {0x93, 0xC3, 0xC3}, // copyright sign
    {0x94, 0xC4, 0xC4}, // music sharp sign
    {0x95, 0xC5, 0xC5}, // inverted question mark
    {0x96, 0xC6, 0xC6}, // inverted exclamation mark
    kScriptSmallL,
}};
// clang-format on

// The Latin characters that "M" and "O" hold as single octets and "V" cannot: "V" reads those
// octets as superscript seven and eight. "V" holds them as references.
struct ReferencedCharacter {
  char32_t codePoint;
  unsigned char octet; // in "M" and in "O"
};

constexpr std::array<ReferencedCharacter, 2> kReferencedInV = {{
    {0x00DF, 0xC7}, // sharp s
    {0x20AC, 0xC8}, // euro sign
}};

constexpr bool VariantRowsMatchTheCodeTables() {
  using marc8::kLatinTable;
  using marc8::kLatinVariantVTable;
  for (const VariantOctet &row : kVariantOctets) {
    const char16_t character = kLatinVariantVTable[row.v];
    if (character == 0 || kLatinTable[row.marc8] != character || kLatinTable[row.o] != character)
      return false;
  }
  for (const ReferencedCharacter &row : kReferencedInV) {
    if (kLatinTable[row.octet] != row.codePoint || kLatinVariantVTable[row.octet] == row.codePoint)
      return false;
  }
  // "M" and "O" read both octets of the script small l.
  return kLatinTable[kScriptSmallL.marc8] == kLatinTable[kScriptSmallL.o];
}
static_assert(VariantRowsMatchTheCodeTables());

constexpr bool IsOneOctet(std::string_view entry, unsigned char octet) {
  return entry.size() == 1 && static_cast<unsigned char>(entry[0]) == octet;
}

// The rows agree with the entries of the special-octet list that name their "M" and "O" octets:
// the script small l in "M" and "O" first, then each symbol's "M" octet, three entries apart.
constexpr bool VariantRowsMatchTheSpecialOctets() {
  if (!IsOneOctet(kLegacySpecialOctets[0], kScriptSmallL.marc8) ||
      !IsOneOctet(kLegacySpecialOctets[1], kScriptSmallL.o))
    return false;
  for (std::size_t row = 0; row + 1 < kVariantOctets.size(); ++row) {
    if (!IsOneOctet(kLegacySpecialOctets[3 * (row + 1)], kVariantOctets[row].marc8))
      return false;
  }
  return true;
}
static_assert(VariantRowsMatchTheSpecialOctets());

// A set whose characters "V" writes as single octets: its escape final, its characters and their
// "V" octets at the same positions.
struct FoldedSet {
  char final;
  std::string_view characters;
  std::string_view octets;
};

constexpr std::array<FoldedSet, 3> kFoldedSets = {{
    {'g', "abc", letter_lists::kLegacyGreekLetters},
    {'p', "0123456789+-()", letter_lists::kLegacySuperscripts},
    {'b', "0123456789+-()", letter_lists::kLegacySubscripts},
}};

const FoldedSet *FoldedSetOf(std::string_view g0) {
  for (const FoldedSet &set : kFoldedSets) {
    if (g0.size() == 1 && g0[0] == set.final) {
      return &set;
    }
  }
  return nullptr;
}

bool IsAnsel(std::string_view g1) { return g1 == "s" || g1 == ")!E"; }

// ANSEL designated into G0: its octets are read 80 higher.
constexpr std::string_view kAnselInG0 = "(!E";

bool IsLatinOrFolded(std::string_view g0) { return g0 == "s" || FoldedSetOf(g0) != nullptr; }

bool ReadAlikeG1(std::string_view a, std::string_view b) {
  return a == b || (IsAnsel(a) && IsAnsel(b));
}

// Two states read every octet alike: the same G0, and G1 alike.
bool ReadAlike(const SetState &a, const SetState &b) {
  return a.g0 == b.g0 && ReadAlikeG1(a.g1, b.g1);
}

void Apply(std::string_view escapes, SetState &sets) {
  for (std::size_t at = 0; at < escapes.size();) {
    at += ReadEscapeSequence(escapes, at, sets).length;
  }
}

// Appends the escapes that take the sets from `from` to `want`.
void AppendEscapesToReach(std::string &out, SetState from, const SetState &want) {
  if (from.g0 != want.g0) {
    const std::string escape = kEscape + want.g0;
    out += escape;
    Apply(escape, from);
  }
  if (!ReadAlike(from, want)) {
    const std::string escape = kEscape + (want.g1 == "s" ? std::string(")!E") : want.g1);
    out += escape;
  }
}

// A replacement that opens with ASCII characters: a reference.
bool OpensWithAscii(std::string_view replacement) {
  return !replacement.empty() && static_cast<unsigned char>(replacement[0]) < 0x80 &&
         replacement[0] != kEscape;
}

// Appends the replacement of an octet read under `sets`. The replacement is written for ASCII in
// G0 and ANSEL in G1: under other sets the output takes the sets it needs, and afterwards returns
// to `sets`, also in place of an escaped replacement's own return to ASCII.
void AppendReplacement(std::string &out, std::string_view replacement, const SetState &sets) {
  constexpr std::string_view kReturn = "\x1Bs";
  SetState needed = sets;
  if (!IsAnsel(needed.g1)) {
    needed.g1 = "s";
  }
  if (OpensWithAscii(replacement)) {
    needed.g0 = "s";
  }
  if (needed == sets && (sets.g0 == "s" || !replacement.ends_with(kReturn))) {
    out += replacement;
    return;
  }
  const std::string_view body = replacement.ends_with(kReturn)
                                    ? replacement.substr(0, replacement.size() - kReturn.size())
                                    : replacement;
  AppendEscapesToReach(out, sets, needed);
  out += body;
  SetState after = needed;
  Apply(body, after);
  AppendEscapesToReach(out, after, sets);
}

// The slot of the Latin set that an octet other than a separator or the escape is read in under
// `sets`; nullopt when another set reads it.
std::optional<unsigned char> LatinSlotOf(unsigned char octet, const SetState &sets) {
  if (octet >= 0x80) {
    return IsAnsel(sets.g1) ? std::optional<unsigned char>(octet) : std::nullopt;
  }
  if (sets.g0 != kAnselInG0 || octet == ' ' || octet == octets::kEndOfRecord ||
      octet == octets::kEndOfField) {
    return std::nullopt;
  }
  return static_cast<unsigned char>(octet + 0x80);
}

// The octet that a reference read back out of "V" stands for; nullopt for any other reference.
std::optional<unsigned char> OctetOfReference(std::string_view text, std::size_t at,
                                              std::size_t &length) {
  const std::optional<marc8::Reference> reference = marc8::ReadReference(text, at, true);
  if (!reference) {
    return std::nullopt;
  }
  for (const ReferencedCharacter &row : kReferencedInV) {
    if (row.codePoint == reference->codePoint) {
      length = reference->length;
      return row.octet;
    }
  }
  return std::nullopt;
}

// The delimiter at text[at] and its code, appended to out: the code goes through the table as the
// text beside it does where the table gives one octet, and keeps its octet where the table gives
// more (an escape form or a reference: a code is one character, never a run of a set). A code
// after an escape sequence is read with the text: only the delimiter is taken, and the sequence
// designates the set the character after it is read in. Returns the octets taken.
std::size_t AppendSubfieldCode(std::string_view text, std::size_t at, const OctetTable &table,
                               std::string &out, bool &changed) {
  out += kDelimiter;
  const std::size_t code = field_text::CodeLength(text, at + 1, field_text::CodeForm::kMarc8);
  if (code == 0 || text[at + 1] == kEscape)
    return 1;
  const std::string &replacement = table.replacements[static_cast<unsigned char>(text[at + 1])];
  if (code == 1 && replacement.size() == 1) {
    out += replacement;
    changed = true;
  } else {
    out.append(text.substr(at + 1, code));
  }
  return 1 + code;
}

// Whether the octet pass can change the text: it holds an octet with a replacement, ANSEL in G0
// or, where references are read back, a reference.
bool MayChange(std::string_view text, const OctetTable &table) {
  for (const char c : text) {
    if (!table.replacements[static_cast<unsigned char>(c)].empty()) {
      return true;
    }
  }
  return text.find("\x1B(!E") != std::string_view::npos ||
         (table.readsReferences && text.find("&#") != std::string_view::npos);
}

// The octet pass: every escape is kept and followed; each octet read in the Latin set (when
// latinRunsOnly, only under a Latin or folded G0) is replaced from the table, and a reference
// that the table reads back becomes its octet.
bool OctetPass(std::string &text, const OctetTable &table, bool latinRunsOnly) {
  if (!MayChange(text, table)) {
    return false;
  }
  std::string out;
  out.reserve(text.size() + 16);
  SetState sets;
  bool changed = false;
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (c == kEscape) {
      const std::size_t length = ReadEscapeSequence(text, at, sets).length;
      out.append(text, at, length);
      at += length;
      continue;
    }
    if (c == kDelimiter) {
      // Every subfield starts in the default sets.
      sets = SetState{};
      at += AppendSubfieldCode(text, at, table, out, changed);
      continue;
    }
    const auto octet = static_cast<unsigned char>(c);
    const bool latinRun = !latinRunsOnly || IsLatinOrFolded(sets.g0);
    std::size_t length = 1;
    std::optional<unsigned char> referenced;
    if (latinRun && c == '&' && table.readsReferences &&
        (IsAnsel(sets.g1) || sets.g0 == kAnselInG0)) {
      referenced = OctetOfReference(text, at, length);
    }
    const std::optional<unsigned char> slot = latinRun ? LatinSlotOf(octet, sets) : std::nullopt;
    if (referenced) {
      AppendReplacement(out, std::string(1, static_cast<char>(*referenced)), sets);
      changed = true;
    } else if (slot && !table.replacements[*slot].empty()) {
      AppendReplacement(out, table.replacements[*slot], sets);
      changed = true;
    } else {
      out += c;
      length = 1;
    }
    at += length;
  }
  if (changed) {
    text = std::move(out);
  }
  return changed;
}

// The run conversion into "V". The escapes into ASCII and into the folded sets are held back
// until a character needs the set they designate, so that a run whose characters all became
// single octets leaves no escape behind; a character without a "V" octet stays in its run, and
// the escapes of every other set are kept.
class RunConverter {
public:
  RunConverter(std::string_view text, const OctetTable &table) : text_(text), table_(table) {
    out_.reserve(text.size() + 16);
  }

  bool Convert() {
    for (std::size_t at = 0; at < text_.size();) {
      const char c = text_[at];
      if (c == kEscape) {
        at += ReadEscape(at);
        continue;
      }
      if (c == kDelimiter) {
        at += Subfield(at);
        continue;
      }
      ++at;
      Character(c);
    }
    BringOutputToInput();
    return changed_;
  }

  std::string &Out() { return out_; }

private:
  std::size_t ReadEscape(std::size_t at) {
    const marc8::EscapeRead read = ReadEscapeSequence(text_, at, in_);
    const std::string_view escape = text_.substr(at, read.length);
    if (!read.designates) {
      out_ += escape; // designates nothing: kept as it came, and the sets stay
    } else if (escape == "\x1Bs" || escape == "\x1B(B" ||
               FoldedSetOf(escape.substr(1)) != nullptr) {
      held_.push_back(escape);
    } else {
      // The held escapes go first where the sets this one leaves still depend on them.
      std::size_t keep = 0;
      while (keep < held_.size()) {
        SetState sets = out_sets_;
        for (std::size_t i = held_.size() - keep; i < held_.size(); ++i) {
          Apply(held_[i], sets);
        }
        Apply(escape, sets);
        if (ReadAlike(sets, in_)) {
          break;
        }
        ++keep;
      }
      EmitHeld(keep);
      out_ += escape;
      out_sets_ = in_;
    }
    return read.length;
  }

  // The delimiter at text_[at] and its code (AppendSubfieldCode): every subfield starts in the
  // default sets. Returns the octets taken.
  std::size_t Subfield(std::size_t at) {
    DropHeld(held_.size());
    in_ = SetState{};
    out_sets_ = SetState{};
    return AppendSubfieldCode(text_, at, table_, out_, changed_);
  }

  void Character(char c) {
    const auto octet = static_cast<unsigned char>(c);
    if (octet <= 0x20) {
      out_ += c; // a blank or a control reads alike in every set
      return;
    }
    if (octet < 0x80) {
      const FoldedSet *folded = FoldedSetOf(in_.g0);
      const std::size_t position =
          folded != nullptr && IsAnsel(in_.g1) ? folded->characters.find(c) : std::string::npos;
      if (position != std::string::npos) {
        if (!IsAnsel(out_sets_.g1)) {
          BringOutputToInput();
        }
        out_ += folded->octets[position];
        changed_ = true;
        return;
      }
      if (out_sets_.g0 != in_.g0) {
        BringOutputToInput();
      }
      if (!Replace(octet)) {
        out_ += c;
      }
      return;
    }
    if (!ReadAlikeG1(out_sets_.g1, in_.g1)) {
      BringOutputToInput();
    }
    if (!Replace(octet)) {
      out_ += c;
    }
  }

  // Writes the replacement of an octet read in the Latin set; false when it has none.
  bool Replace(unsigned char octet) {
    const std::optional<unsigned char> slot = LatinSlotOf(octet, in_);
    if (!slot || table_.replacements[*slot].empty()) {
      return false;
    }
    const std::string &replacement = table_.replacements[*slot];
    if (OpensWithAscii(replacement) && out_sets_.g0 != "s" && in_.g0 == "s") {
      BringOutputToInput(); // the held return to ASCII serves the reference
    }
    AppendReplacement(out_, replacement, out_sets_);
    changed_ = true;
    return true;
  }

  // Writes the shortest tail of the held escapes that gives the output the sets of the input.
  void BringOutputToInput() {
    for (std::size_t keep = 0; keep <= held_.size(); ++keep) {
      SetState sets = out_sets_;
      for (std::size_t i = held_.size() - keep; i < held_.size(); ++i) {
        Apply(held_[i], sets);
      }
      if (ReadAlike(sets, in_)) {
        EmitHeld(keep);
        out_sets_ = sets;
        return;
      }
    }
    EmitHeld(held_.size());
    AppendEscapesToReach(out_, out_sets_, in_);
    out_sets_ = in_;
  }

  // Writes the last `keep` held escapes and drops the others.
  void EmitHeld(std::size_t keep) {
    DropHeld(held_.size() - keep);
    for (const std::string_view escape : held_) {
      out_ += escape;
      Apply(escape, out_sets_);
    }
    held_.clear();
  }

  // Drops the first `count` held escapes; a dropped run of a folded set changes the text.
  void DropHeld(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      if (FoldedSetOf(held_[i].substr(1)) != nullptr) {
        changed_ = true;
      }
    }
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(count));
  }

  std::string_view text_;
  const OctetTable &table_;
  std::string out_;
  SetState in_;       // the sets of the text as read
  SetState out_sets_; // the sets of the output as written
  std::vector<std::string_view> held_;
  bool changed_ = false;
};

bool IsRunConversion(Direction direction) {
  return direction == Direction::kMarcToV || direction == Direction::kOToV;
}

} // namespace

std::optional<Direction> DirectionOfCode(std::int32_t code) {
  switch (code) {
  case 0:
    return Direction::kMarcToO;
  case 1:
    return Direction::kMarcToV;
  case 2:
    return Direction::kOToMarc;
  case 3:
    return Direction::kOToV;
  case 4:
    return Direction::kVToMarc;
  case 5:
    return Direction::kVToO;
  default:
    return std::nullopt;
  }
}

std::string_view DirectionName(Direction direction) {
  switch (direction) {
  case Direction::kMarcToO:
    return "M2O";
  case Direction::kMarcToV:
    return "M2V";
  case Direction::kOToMarc:
    return "O2M";
  case Direction::kOToV:
    return "O2V";
  case Direction::kVToMarc:
    return "V2M";
  case Direction::kVToO:
    return "V2O";
  case Direction::kLatinToMarc:
    return "L2M";
  case Direction::kNone:
    break;
  }
  return "";
}

OctetTable BuildTable(Direction direction) {
  OctetTable table;
  table.direction = direction;
  auto &slots = table.replacements;
  const auto set = [&slots](unsigned char octet, unsigned char replacement) {
    slots[octet] = std::string(1, static_cast<char>(replacement));
  };
  const auto setFoldedRuns = [&slots] {
    for (const FoldedSet &folded : kFoldedSets) {
      for (std::size_t i = 0; i < folded.characters.size(); ++i) {
        slots[static_cast<unsigned char>(folded.octets[i])] =
            std::string{kEscape, folded.final, folded.characters[i], kEscape, 's'};
      }
    }
  };
  // "V" reads the octets of these characters otherwise and has none of its own for them.
  const auto setReferences = [&slots] {
    for (const ReferencedCharacter &row : kReferencedInV) {
      slots[row.octet] = marc8::CharacterReference(row.codePoint);
    }
  };
  switch (direction) {
  case Direction::kMarcToO:
    set(0xC1, 0xBE);
    break;
  case Direction::kOToMarc:
    set(0xBE, 0xC1);
    break;
  case Direction::kMarcToV:
    for (const VariantOctet &row : kVariantOctets) {
      set(row.marc8, row.v);
    }
    set(kScriptSmallL.o, kScriptSmallL.v); // "M" reads the script small l of "O" as well
    setReferences();
    break;
  case Direction::kOToV:
    for (const VariantOctet &row : kVariantOctets) {
      set(row.o, row.v);
    }
    set(kScriptSmallL.marc8, kScriptSmallL.v); // "O" reads the script small l of "M" as well
    setReferences();
    break;
  case Direction::kVToMarc:
    setFoldedRuns();
    for (const VariantOctet &row : kVariantOctets) {
      set(row.v, row.marc8);
    }
    table.readsReferences = true;
    break;
  case Direction::kVToO:
    setFoldedRuns();
    for (const VariantOctet &row : kVariantOctets) {
      set(row.v, row.o);
    }
    table.readsReferences = true;
    break;
  case Direction::kLatinToMarc:
  case Direction::kNone:
    break;
  }
  return table;
}

bool TranslateText(std::string &text, const OctetTable &table) {
  if (!IsRunConversion(table.direction)) {
    return OctetPass(text, table, false);
  }
  if (text.find(kEscape) == std::string::npos) {
    return OctetPass(text, table, false);
  }
  RunConverter converter(text, table);
  if (!converter.Convert()) {
    return false;
  }
  text = std::move(converter.Out());
  return true;
}

bool Translate880Text(std::string &text, const OctetTable &table) {
  if (text.find(kEscape) == std::string::npos) {
    return TranslateText(text, table);
  }
  return OctetPass(text, table, true);
}

bool TranslatePieces(std::string &text, PieceRuns runs,
                     const std::function<bool(std::string &)> &translatePiece) {
  std::string out;
  out.reserve(text.size() + 16);
  SetState sets;
  bool changed = false;
  for (std::size_t at = 0;;) {
    const std::size_t escapeAt = text.find(kEscape, at);
    std::string piece = text.substr(at, escapeAt == std::string::npos ? escapeAt : escapeAt - at);
    const bool wanted =
        IsAnsel(sets.g1) && (runs == PieceRuns::kLatin ? sets.g0 == "s" : IsLatinOrFolded(sets.g0));
    if (wanted && translatePiece(piece)) {
      changed = true;
    }
    out += piece;
    if (escapeAt == std::string::npos) {
      break;
    }
    const std::size_t length = ReadEscapeSequence(text, escapeAt, sets).length;
    out.append(text, escapeAt, length);
    at = escapeAt + length;
  }
  if (!changed || out == text) {
    return false;
  }
  text = std::move(out);
  return true;
}

bool ReplaceAll(std::string &text, std::string_view find, std::string_view replacement) {
  if (find.empty()) {
    return false;
  }
  const bool restarts = replacement.find(find) == std::string_view::npos;
  bool changed = false;
  for (std::size_t at = text.find(find); at != std::string::npos;
       at = text.find(find, restarts ? 0 : at + replacement.size())) {
    text.replace(at, find.size(), replacement);
    changed = true;
  }
  return changed;
}

} // namespace vellum::legacy_octets

namespace vellum {

using legacy_octets::Direction;

namespace {

// The current field's text translated in the direction set up, an 880 field that holds escapes
// piece by piece; false when the translation leaves it as it was.
bool TranslatedFieldText(Utf8MarcRecordClass &record, std::string &text) {
  text = record.FldText();
  bool changed = false;
  if (record.FldTag() == "880" && text.find(octets::kEscape) != std::string::npos) {
    record.Translate880FieldTextByTable(text, changed);
  } else {
    record.TranslateFieldTextByTable(text, changed);
  }
  return changed;
}

} // namespace

void Utf8MarcRecordClass::SetUpTranslation(Long Translation) {
  const std::optional<Direction> direction = legacy_octets::DirectionOfCode(Translation);
  if (!direction || TranslationTable.direction == *direction) {
    return; // a table already built for the direction is reused
  }
  TranslationTable = legacy_octets::BuildTable(*direction);
}

void Utf8MarcRecordClass::SetUpLatinToMarcTranslation() {
  TranslationTable = legacy_octets::BuildTable(Direction::kLatinToMarc);
}

void Utf8MarcRecordClass::TranslateFieldTextByTable(std::string &sText, bool &bChanged) {
  if (TranslationTable.direction == Direction::kLatinToMarc) {
    std::string converted = Windows1252FieldText(sText);
    if (converted != sText) {
      sText = std::move(converted);
      bChanged = true;
    }
    return;
  }
  if (legacy_octets::TranslateText(sText, TranslationTable)) {
    bChanged = true;
  }
}

void Utf8MarcRecordClass::Translate880FieldTextByTable(std::string &sText, bool &bChanged) {
  if (TranslationTable.direction != Direction::kLatinToMarc) {
    if (legacy_octets::Translate880Text(sText, TranslationTable)) {
      bChanged = true;
    }
    return;
  }
  const auto translatePiece = [this](std::string &piece) {
    bool changed = false;
    TranslateFieldTextByTable(piece, changed);
    return changed;
  };
  if (legacy_octets::TranslatePieces(sText, legacy_octets::PieceRuns::kLatinAndSpecial,
                                     translatePiece)) {
    bChanged = true;
  }
}

void Utf8MarcRecordClass::Translate880FieldTranslateThePiece(std::string &sPiece, bool &bChanged) {
  TranslateFieldTextByTable(sPiece, bChanged);
}

void Utf8MarcRecordClass::TranslateAllFieldsWithTable() {
  FldMoveTop();
  const int fieldsBefore = FieldSlotCount;
  while (FldMoveNext(true)) {
    const int slot = CurrentFieldIndex;
    if (slot >= fieldsBefore || FldIsControl()) {
      continue;
    }
    if (std::string text; TranslatedFieldText(*this, text)) {
      FldReplace(FldTag(), FldInd(), text);
      TranslationChangedRecord = true;
    }
    FldPointer(static_cast<Integer>(slot));
  }
}

void Utf8MarcRecordClass::TranslateEscapedFields() {
  FldMoveTop();
  while (FldMoveNext(true)) {
    if (FldIsControl() || FldText().find(octets::kEscape) == std::string::npos) {
      continue;
    }
    if (std::string text; TranslatedFieldText(*this, text)) {
      FldReplace(FldTag(), FldInd(), text);
      TranslationChangedRecord = true;
    }
  }
}

void Utf8MarcRecordClass::TranslateAllFieldsWithResume() {
  for (int slot = FirstFieldIndex; slot != -1;) {
    FldPointer(static_cast<Integer>(slot));
    if (!FldIsControl()) {
      // An error raised while translating or storing ends the walk and goes on to the caller.
      if (std::string text; TranslatedFieldText(*this, text)) {
        FldReplace(FldTag(), FldInd(), text);
        TranslationChangedRecord = true;
      }
      FldPointer(static_cast<Integer>(slot));
    }
    slot = NextFieldIndex();
  }
  FldPointer(-1);
}

void Utf8MarcRecordClass::TranslateAllFieldsByPairs() {
  const auto &slots = TranslationTable.replacements;
  for (int slot = FirstFieldIndex; slot != -1;) {
    FldPointer(static_cast<Integer>(slot));
    if (!FldIsControl() && FldTag() != "880") {
      std::string text = FldText();
      bool changed = false;
      // From the highest slot down, so that no replacement is searched for again ("V2M" turns
      // 90 into C0, whose own slot has then been passed).
      for (std::size_t octet = slots.size() - 1; octet >= 1; --octet) {
        if (!slots[octet].empty()) {
          ReplaceAllInPlace(text, std::string(1, static_cast<char>(octet)), slots[octet], changed);
        }
      }
      if (changed) {
        FldReplace(FldTag(), FldInd(), text);
        TranslationChangedRecord = true;
        FldPointer(static_cast<Integer>(slot));
      }
    }
    slot = NextFieldIndex();
  }
  FldPointer(-1);
}

void Utf8MarcRecordClass::ReplaceAllInPlace(std::string &sText, const std::string &sFind,
                                            const std::string &sReplacement, bool &bChanged) {
  if (legacy_octets::ReplaceAll(sText, sFind, sReplacement)) {
    bChanged = true;
  }
}

void Utf8MarcRecordClass::TranslateMarc8TextWithEscapesToUtf8(std::string &sText, bool &bChanged) {
  const auto translatePiece = [this](std::string &piece) {
    bool changed = false;
    TranslateMarc8TextToUtf8(piece, changed);
    return changed;
  };
  if (legacy_octets::TranslatePieces(sText, legacy_octets::PieceRuns::kLatin, translatePiece)) {
    bChanged = true;
  }
}

} // namespace vellum
