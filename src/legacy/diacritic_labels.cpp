// Diacritic labels: the label table, the conversions over it, and the record object's members,
// which pick the form by Utf8Mode and OutputCharacterSet.
#include "legacy/diacritic_labels.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "legacy/reversed_text.h"
#include "record/named_characters.h"
#include "record/octets.h"
#include "record/utf8_marc_record.h"
#include "translate/marc8_octet_walk.h"
#include "translate/marc8_sets.h"

namespace vellum::legacy {
namespace {

using enum NamedCharacterId;

// A row's character: a fixed ASCII octet (the spacing marks), or else (ascii kNamed) the named
// character `named`.
struct LabelRow {
  std::string_view label;
  char ascii;
  NamedCharacterId named; // not read while ascii is set
};

constexpr char kNamed = '\0';

// clang-format off
constexpr std::array<LabelRow, kDiacriticLabelCount> kRows{{
    {"underscore (spacing)",     '_',    kUmlaut},
    {"tilde (spacing)",          '~',    kUmlaut},
    {"circumflex (spacing)",     '^',    kUmlaut},
    {"alif",                     kNamed, kAlif},
    {"ayn",                      kNamed, kAyn},
    {"miagkii znak",             kNamed, kMiagkiiZnak},
    {"tverdii znak",             kNamed, kTverdiiZnak},
    {"dot middle",               kNamed, kDotMiddle},
    {"flat",                     kNamed, kFlat},
    {"O hook",                   kNamed, kOHookUpper},
    {"U hook",                   kNamed, kUHookUpper},
    {"O slash",                  kNamed, kOSlashUpper},
    {"L slash",                  kNamed, kLSlashUpper},
    {"D slash",                  kNamed, kDSlashUpper},
    {"Thorn",                    kNamed, kThornUpper},
    {"AE ligature",              kNamed, kAEUpper},
    {"OE ligature",              kNamed, kOEUpper},
    {"l slash",                  kNamed, kLSlashLower},
    {"o slash",                  kNamed, kOSlashLower},
    {"d slash",                  kNamed, kDSlashLower},
    {"thorn",                    kNamed, kThornLower},
    {"ae ligature",              kNamed, kAELower},
    {"oe ligature",              kNamed, kOELower},
    {"i without dot",            kNamed, kIDotless},
    {"pound sterling",           kNamed, kBritishPound},
    {"eth",                      kNamed, kEth},
    {"o hook",                   kNamed, kOHookLower},
    {"u hook",                   kNamed, kUHookLower},
    {"degree",                   kNamed, kDegree},
    {"l script",                 kNamed, kLScript},
    {"sharp",                    kNamed, kSharp},
    {"? inverted",               kNamed, kQuestionInverted},
    {"! inverted",               kNamed, kExclamationInverted},
    {"pseudo question",          kNamed, kQuestionPseudo},
    {"grave",                    kNamed, kGrave},
    {"acute",                    kNamed, kAcute},
    {"circumflex (non-spacing)", kNamed, kCircumflex},
    {"tilde (non-spacing)",      kNamed, kTilde},
    {"macron",                   kNamed, kMacron},
    {"breve",                    kNamed, kBreve},
    {"dot above",                kNamed, kDotAbove},
    {"umlaut",                   kNamed, kUmlaut},
    {"hacek",                    kNamed, kHacek},
    {"angstrom",                 kNamed, kAngstrom},
    {"ligature left half",       kNamed, kLigatureLeft},
    {"ligature right half",      kNamed, kLigatureRight},
    {"high comma off-center",    kNamed, kCommaHighOffCenter},
    {"double acute",             kNamed, kAcuteDouble},
    {"candrabindu",              kNamed, kCandrabindu},
    {"cedilla",                  kNamed, kCedilla},
    {"right hook",               kNamed, kHookRight},
    {"dot below",                kNamed, kDotBelow},
    {"double dot below",         kNamed, kDotBelowDouble},
    {"circle below",             kNamed, kCircleBelow},
    {"double underscore",        kNamed, kUnderscoreDouble},
    {"underscore (non-spacing)", kNamed, kUnderscore},
    {"left hook",                kNamed, kHookLeft},
    {"inverted cedilla",         kNamed, kCedillaRight},
    {"upadhmaniya",              kNamed, kUpadhmaniya},
    {"double tilde left half",   kNamed, kTildeDoubleLeft},
    {"double tilde right half",  kNamed, kTildeDoubleRight},
    {"high comma centered",      kNamed, kCommaHighCentered},
    {"RTL",                      kNamed, kRightToLeftMarker},
    {"LTR",                      kNamed, kLeftToRightMarker},
    {"LTRE",                     kNamed, kLeftToRightEmbedding},
    {"RTLE",                     kNamed, kRightToLeftEmbedding},
    {"PDF",                      kNamed, kPopDirectionalFormatting},
    {"LTRO",                     kNamed, kLeftToRightOverride},
    {"RTLO",                     kNamed, kRightToLeftOverride},
}};
// clang-format on

// MARC-8 text is looked up in the first 62 rows only: the bidirectional characters have no MARC-8
// form.
constexpr std::size_t kMarc8RowCount = 62;

constexpr std::string_view kOpen = "<-";
constexpr std::string_view kClose = "->";

constexpr std::string_view CharacterOf(const LabelRow &row, LabelTextForm form) {
  if (row.ascii != kNamed) {
    return {&row.ascii, 1};
  }
  const NamedCharacter &named = NamedCharacterRow(row.named);
  switch (form) {
  case LabelTextForm::kUtf8:
    return named.utf8.View();
  case LabelTextForm::kMarc8V:
    return named.Marc8For("V");
  case LabelTextForm::kMarc8O:
    return named.Marc8For("O");
  case LabelTextForm::kMarc8:
    break;
  }
  return named.Marc8For("M");
}

// Row number + 1 of the first row whose MARC-8 form in `form` is the octet; 0 for none.
using OctetRows = std::array<std::uint8_t, 256>;

constexpr OctetRows BuildOctetRows(LabelTextForm form) {
  OctetRows rows{};
  for (std::size_t row = 0; row < kMarc8RowCount; ++row) {
    const std::string_view character = CharacterOf(kRows[row], form);
    const auto octet = static_cast<unsigned char>(character[0]);
    if (rows[octet] == 0) {
      rows[octet] = static_cast<std::uint8_t>(row + 1);
    }
  }
  return rows;
}

constexpr OctetRows kMarc8Rows = BuildOctetRows(LabelTextForm::kMarc8);
constexpr OctetRows kMarc8VRows = BuildOctetRows(LabelTextForm::kMarc8V);
constexpr OctetRows kMarc8ORows = BuildOctetRows(LabelTextForm::kMarc8O);

constexpr bool Marc8FormsAreSingleOctets() {
  for (const LabelTextForm form :
       {LabelTextForm::kMarc8, LabelTextForm::kMarc8V, LabelTextForm::kMarc8O}) {
    for (std::size_t row = 0; row < kDiacriticLabelCount; ++row) {
      const std::size_t size = CharacterOf(kRows[row], form).size();
      if (size != (row < kMarc8RowCount ? 1u : 0u)) {
        return false;
      }
    }
  }
  return true;
}
static_assert(Marc8FormsAreSingleOctets(),
              "the MARC-8 rows are single octets and the bidirectional rows have no MARC-8 form");

// A row's character is ASCII in UTF-8 exactly when it is the same ASCII octet in MARC-8, so UTF-8
// text finds its ASCII rows in the MARC-8 octet table.
constexpr bool AsciiRowsAgree() {
  for (std::size_t row = 0; row < kDiacriticLabelCount; ++row) {
    const std::string_view utf8 = CharacterOf(kRows[row], LabelTextForm::kUtf8);
    const std::string_view marc8 = CharacterOf(kRows[row], LabelTextForm::kMarc8);
    const bool asciiInUtf8 = utf8.size() == 1 && static_cast<unsigned char>(utf8[0]) < 0x80;
    const bool asciiInMarc8 = marc8.size() == 1 && static_cast<unsigned char>(marc8[0]) < 0x80;
    if (asciiInUtf8 != asciiInMarc8 || (asciiInUtf8 && utf8 != marc8)) {
      return false;
    }
  }
  return true;
}
static_assert(AsciiRowsAgree(), "an ASCII row differs between UTF-8 and MARC-8");

// The rows by the code point of their UTF-8 form, for a binary search.
struct CodePointRow {
  char32_t codePoint;
  std::uint8_t row;
};
using CodePointRows = std::array<CodePointRow, kDiacriticLabelCount>;

constexpr CodePointRows BuildCodePointRows() {
  CodePointRows rows{};
  for (std::size_t row = 0; row < kDiacriticLabelCount; ++row) {
    const std::string_view form = CharacterOf(kRows[row], LabelTextForm::kUtf8);
    const octets::Utf8Read read = octets::ReadUtf8(form, 0);
    rows[row] = {read.codePoint, static_cast<std::uint8_t>(row)};
  }
  std::sort(rows.begin(), rows.end(),
            [](const CodePointRow &a, const CodePointRow &b) { return a.codePoint < b.codePoint; });
  return rows;
}

constexpr CodePointRows kCodePointRows = BuildCodePointRows();

constexpr bool CodePointsAreDistinct() {
  for (std::size_t at = 1; at < kCodePointRows.size(); ++at) {
    if (kCodePointRows[at - 1].codePoint == kCodePointRows[at].codePoint) {
      return false;
    }
  }
  return true;
}
static_assert(CodePointsAreDistinct(), "two label rows share a character");

constexpr std::size_t LongestLabelForm() {
  std::size_t longest = 0;
  for (const LabelRow &row : kRows) {
    longest = std::max(longest, kOpen.size() + row.label.size() + kClose.size());
  }
  return longest;
}
constexpr std::size_t kLongestLabelForm = LongestLabelForm();

constexpr std::size_t kNoRow = kDiacriticLabelCount;

std::size_t RowOfCodePoint(char32_t codePoint) {
  if (codePoint < 0x80) {
    // The spacing marks are the only ASCII rows, with the same octet in every form.
    const std::uint8_t asciiRow = kMarc8Rows[codePoint];
    return asciiRow != 0 ? asciiRow - 1u : kNoRow;
  }
  const auto found = std::lower_bound(
      kCodePointRows.begin(), kCodePointRows.end(), codePoint,
      [](const CodePointRow &entry, char32_t wanted) { return entry.codePoint < wanted; });
  return found != kCodePointRows.end() && found->codePoint == codePoint ? found->row : kNoRow;
}

const OctetRows &OctetRowsOf(LabelTextForm form) {
  switch (form) {
  case LabelTextForm::kMarc8V:
    return kMarc8VRows;
  case LabelTextForm::kMarc8O:
    return kMarc8ORows;
  case LabelTextForm::kMarc8:
  case LabelTextForm::kUtf8:
    break;
  }
  return kMarc8Rows;
}

void AppendLabelForm(std::string &out, std::size_t row) {
  out.append(kOpen);
  out.append(kRows[row].label);
  out.append(kClose);
}

std::string Utf8IntoLabels(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (std::size_t at = 0; at < text.size();) {
    const octets::WholeCharacter character = octets::ReadWholeCharacter(text, at);
    // A stray octet or a broken sequence has no code point and stays as it is.
    const std::size_t row = character.codePoint ? RowOfCodePoint(*character.codePoint) : kNoRow;
    if (row == kNoRow) {
      out.append(text, at, character.length);
    } else {
      AppendLabelForm(out, row);
    }
    at += character.length;
  }
  return out;
}

// Only octets that ASCII (G0) and ANSEL (G1) hold unshifted are labelled, because a label reads
// back to exactly that octet: ANSEL designated into G0 (ESC ( ! E) stays unlabelled on purpose.
bool HeldAsLatinUnshifted(const std::optional<marc8::Designation> &designation) {
  return designation && designation->set == marc8::GraphicSet::kLatin &&
         designation->shift == marc8::OctetShift::kNone;
}

std::string Marc8IntoLabels(std::string_view text, const OctetRows &rows) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  marc8::OctetWalk walk(text);
  while (const std::optional<marc8::OctetStep> step = walk.Next()) {
    const auto octet = static_cast<unsigned char>(text[step->at]);
    if (!step->escape && rows[octet] != 0 && HeldAsLatinUnshifted(step->designation)) {
      AppendLabelForm(out, rows[octet] - 1u);
    } else {
      out.append(text, step->at, step->length);
    }
  }
  return out;
}

std::size_t RowOfLabelForm(std::string_view candidate) {
  if (!candidate.starts_with(kOpen) || !candidate.ends_with(kClose)) {
    return kNoRow;
  }
  const std::string_view label =
      candidate.substr(kOpen.size(), candidate.size() - kOpen.size() - kClose.size());
  for (std::size_t row = 0; row < kDiacriticLabelCount; ++row) {
    if (kRows[row].label == label) {
      return row;
    }
  }
  return kNoRow;
}

} // namespace

LabelTextForm LabelTextFormOf(bool utf8Mode, std::string_view outputCharacterSet) {
  if (utf8Mode) {
    return LabelTextForm::kUtf8;
  }
  if (outputCharacterSet == "V") {
    return LabelTextForm::kMarc8V;
  }
  return outputCharacterSet == "O" ? LabelTextForm::kMarc8O : LabelTextForm::kMarc8;
}

std::string_view DiacriticLabel(std::size_t row) { return kRows.at(row).label; }

std::string_view DiacriticLabelCharacter(std::size_t row, LabelTextForm form) {
  return CharacterOf(kRows.at(row), form);
}

std::string DiacriticsIntoLabels(std::string_view text, LabelTextForm form) {
  return form == LabelTextForm::kUtf8 ? Utf8IntoLabels(text)
                                      : Marc8IntoLabels(text, OctetRowsOf(form));
}

// The text is taken from its end, so that what lies after the position is always the text as
// already replaced, as a scan from the end sees it. `closes` holds, for each "->" of that part,
// how many octets of the output follow its ">", the nearest last; the replacements hold no "-"
// or ">", so none is made or broken but by the one replaced.
std::string LabelsIntoDiacritics(std::string_view text, LabelTextForm form) {
  ReversedText out(text.size());
  std::vector<std::size_t> closes;
  for (std::size_t at = text.size(); at-- > 0;) {
    const char c = text[at];
    if (c == kClose[0] && !out.empty() && out.At(0) == kClose[1]) {
      closes.push_back(out.size() - 1);
    }
    out.Prepend(c);
    const bool opens = c == kOpen[0] && out.size() >= 2 && out.At(1) == kOpen[1] && !closes.empty();
    if (!opens || out.size() - closes.back() > kLongestLabelForm) {
      continue;
    }
    std::array<char, kLongestLabelForm> candidate{};
    const std::size_t length = out.size() - closes.back();
    out.CopyFront(length, candidate.data());
    const std::size_t row = RowOfLabelForm({candidate.data(), length});
    if (row == kNoRow) {
      continue;
    }
    out.DropFront(length);
    closes.pop_back();
    out.Prepend(CharacterOf(kRows[row], form));
  }
  return std::move(out).Finish();
}

} // namespace vellum::legacy

namespace vellum {

std::string Utf8MarcRecordClass::TranslateDiacriticsIntoLabels(const std::string &sText) {
  std::string labelled =
      legacy::DiacriticsIntoLabels(sText, legacy::LabelTextFormOf(Utf8Mode, OutputCharacterSet));
  // A scan from the end leaves the first character of UTF-8 text as the current character.
  if (Utf8Mode && !sText.empty()) {
    CharObj().Utf8Char(sText.substr(0, octets::Utf8CharacterLength(sText, 0)));
  }
  return labelled;
}

std::string Utf8MarcRecordClass::TranslateLabelsIntoDiacritics(const std::string &sText) {
  return legacy::LabelsIntoDiacritics(sText, legacy::LabelTextFormOf(Utf8Mode, OutputCharacterSet));
}

} // namespace vellum
