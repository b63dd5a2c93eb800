// Field normal forms: the matching form of the heading a field carries. Which subfields make up the
// heading depends on the record format and the tag; the nonfiling part of $a is left out.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "normalize/normalization_scheme_guard.h"
#include "record/octets.h"
#include "record/subfield_walk.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

using octets::kDelimiter;
// Only small letters: no list built here holds a digit or a capital, so subfields such as $6 or $0
// never count as heading text.
constexpr std::string_view kAllLetters = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kSubdivisions = "vxyz";

// Only the blank 0x20 is trimmed, not tabs or other controls. Text that is empty or all blanks
// gives an empty string, tested first because there is then no first or last position to cut
// between.
std::string TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return {};
  }
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// Runs of blanks become one blank and blanks at both ends go.
std::string CollapseAndTrimBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) {
      continue;
    }
    out.push_back(c);
  }
  // The loop never appends two blanks in a row, so at most one can be left at the end and a single
  // removal is enough.
  if (!out.empty() && out.back() == ' ') {
    out.pop_back();
  }
  return out;
}

bool IsOneOf(std::string_view tag, std::initializer_list<std::string_view> tags) {
  for (std::string_view candidate : tags) {
    if (tag == candidate) {
      return true;
    }
  }
  return false;
}

bool IsBibliographicFormat(std::string_view format) {
  // The length test comes first so that an empty format never reaches format[0]; an empty or
  // longer format is simply not bibliographic and ends up with the list of all letters.
  return format.size() == 1 &&
         std::string_view("BDFMPSU").find(format[0]) != std::string_view::npos;
}

// A code takes part when it is one character that the list holds.
bool CodeIsListed(std::string_view list, std::string_view code) {
  // A delimiter at the very end of a text yields an empty code, which the length test turns away.
  return code.size() == 1 && list.find(code[0]) != std::string_view::npos;
}

// Heading tags get their own letters plus the subdivisions: "150" gives "abcdvxyz". A tag in none
// of the groups takes all letters, which already include v, x, y and z.
std::string AuthorityList(std::string_view tag) {
  std::string_view letters;
  if (IsOneOf(tag, {"100", "400", "500", "700"})) {
    letters = "abcdfgklmnoprsqt";
  } else if (IsOneOf(tag, {"110", "410", "510", "710"})) {
    letters = "abcdfgklmnoprst";
  } else if (IsOneOf(tag, {"111", "411", "511", "711"})) {
    letters = "acdefgklnpsqt";
  } else if (IsOneOf(tag, {"130", "430", "530", "730"})) {
    letters = "adfgklmnoprst";
  } else if (IsOneOf(tag, {"150", "450", "550", "750"})) {
    letters = "abcd";
  } else if (IsOneOf(tag, {"151", "451", "551", "751"})) {
    letters = "a";
  } else if (IsOneOf(tag, {"155", "455", "555", "755"})) {
    letters = "ab";
  } else if (IsOneOf(tag, {"180", "181", "182", "185", "480", "481", "482", "485", "580", "581",
                           "582", "585", "780", "781", "782", "785"})) {
    // These headings consist of subdivisions alone, so even an $a is left out for them.
    return std::string(kSubdivisions);
  } else {
    return std::string(kAllLetters);
  }
  return std::string(letters) + std::string(kSubdivisions);
}

// Here the subdivisions depend on the tag's first digit, not on its group: "651" gives "avxyz"
// while "151" falls to all letters.
std::string BibliographicList(std::string_view tag) {
  std::string list;
  if (IsOneOf(tag, {"100", "400", "500", "600", "700", "800"})) {
    list = "abcdfgklmnoprsqt";
  } else if (IsOneOf(tag, {"110", "410", "510", "610", "710", "810"})) {
    list = "abcdfgklmnoprst";
  } else if (IsOneOf(tag, {"111", "411", "511", "611", "711", "811"})) {
    list = "acdefgklnpsqt";
  } else if (IsOneOf(tag, {"130", "440", "490", "530", "630", "730", "830"})) {
    list = "adfgklmnoprst";
  } else if (IsOneOf(tag, {"210", "211", "245", "246", "740"})) {
    list = "abnp";
  } else if (tag == "650") {
    list = "abcd";
  } else if (tag == "651") {
    list = "a";
  } else if (tag == "655") {
    list = "ab";
  } else {
    list = kAllLetters;
  }
  if (tag.starts_with('6')) {
    // For an unlisted tag such as "653" this repeats letters already in the list. That does no
    // harm, because CodeIsListed only asks whether a letter occurs; neither order nor repetition
    // counts.
    list += kSubdivisions;
  }
  return list;
}

bool IsDigitCode(std::string_view code) {
  return code.size() == 1 && octets::IsAsciiDigit(code[0]);
}

} // namespace

std::string Utf8MarcRecordClass::ListSubfieldsForNormalization(const std::string &sFormat,
                                                               const std::string &sTag) {
  if (sFormat == "A") {
    return AuthorityList(sTag);
  }
  if (IsBibliographicFormat(sFormat)) {
    return BibliographicList(sTag);
  }
  return std::string(kAllLetters);
}

std::string Utf8MarcRecordClass::NormalizeWholeField(
    const std::string &sNormalizationScheme, const std::string &sMarcFormat,
    const std::string &sTag, const std::string &sIndicators, const std::string &sInputText,
    std::string &sReturnedSubfieldsOfInterestButNotNormalized) {
  const bool naco = sNormalizationScheme == "P";
  // Any scheme other than "P" is handled as "V".
  const NormalizationSchemeGuard scheme(*this, naco ? "P" : "V");
  const std::string list = ListSubfieldsForNormalization(sMarcFormat, sTag);
  const std::string delimiter(1, kDelimiter);
  // The caller must pass a string distinct from the inputs, which are still read after this
  // clearing.
  sReturnedSubfieldsOfInterestButNotNormalized.clear();
  std::string &taken = sReturnedSubfieldsOfInterestButNotNormalized;
  // Removing the nonfiling part may set the counting indicator to "0" here, so that a later $a
  // of the same field keeps its leading characters; the caller's indicators stay as they were.
  std::string indicators = sIndicators;

  // Text before the first $a (a $6 linkage, say) is no part of the heading; text before the first
  // delimiter of a field without $a counts as $a.
  std::string remaining = sInputText;
  if (const auto firstA = field_text::FindSubfield(remaining, 'a', HeldCodeForm())) {
    remaining = TrimBlanks(std::string_view(remaining).substr(firstA->TextOffset()));
  }
  // The remaining text now starts inside $a or with undelimited text, so the first code is "a". If
  // it starts with a delimiter instead, the first round takes the code from there.
  std::string code = "a";
  std::string form;
  // Each round cuts one segment, which belongs to the code found in the round before. From "X$bY",
  // the first round takes "X" as $a and remembers "b"; the second takes "Y" as $b. The body runs
  // once even for empty text, which then counts as an empty $a.
  do {
    std::string segment;
    bool hasSegment = true;
    std::string nextCode;
    const auto at = remaining.find(kDelimiter);
    if (at == std::string::npos) {
      segment = TrimBlanks(remaining);
      remaining.clear();
    } else if (at == 0) {
      // A delimiter at the front means that the current code has no text: nothing is emitted for
      // it and only the code changes. The bound of 2 covers a lone delimiter at the end.
      hasSegment = false;
      nextCode = remaining.substr(1, 1);
      remaining = TrimBlanks(
          std::string_view(remaining).substr(std::min<std::size_t>(2, remaining.size())));
    } else {
      segment = TrimBlanks(std::string_view(remaining).substr(0, at));
      nextCode = remaining.substr(at + 1, 1);
      remaining.erase(0, std::min(at + 2, remaining.size()));
    }
    if (hasSegment && CodeIsListed(list, code)) {
      if (code == "a") {
        segment = RemoveNonfilingCharacters(sMarcFormat, sTag, indicators, segment);
        taken += delimiter + "a" + segment;
        // Under "P" the delimiter and code stay in the form; under "V" each subfield adds a blank
        // and its text, so X and Y give " X Y" and the final collapse removes the leading blank.
        form += naco ? delimiter + "a" + NacoCommaForm(segment) : " " + NormString(segment, true);
      } else {
        taken += delimiter + code + segment;
        if (!naco) {
          form += " " + NormString(segment, true);
        } else if (!(sMarcFormat == "A" && (code == "w" || IsDigitCode(code)))) {
          form += delimiter + code + NormString(segment, true);
        }
      }
    }
    if (at != std::string::npos) {
      code = nextCode;
    }
  } while (!remaining.empty());
  return CollapseAndTrimBlanks(form);
}

std::string Utf8MarcRecordClass::NormalizeWholeField(const std::string &sNormalizationScheme,
                                                     const std::string &sMarcFormat,
                                                     const std::string &sTag,
                                                     const std::string &sIndicators,
                                                     const std::string &sInputText) {
  std::string unused;
  return NormalizeWholeField(sNormalizationScheme, sMarcFormat, sTag, sIndicators, sInputText,
                             unused);
}

// The whole field text is passed on, since NormalizeWholeField picks the subfields itself. Without
// a current field the result is empty.
std::string Utf8MarcRecordClass::FldNorm() {
  const FieldEntry *field = CurrentFieldEntry();
  if (field == nullptr) {
    return {};
  }
  const std::string tag = field->Tag;
  const std::string indicators = field->Indicators;
  return NormalizeWholeField("V", RecordFormatCode, tag, indicators, FldText());
}

std::string Utf8MarcRecordClass::FldNormNACO() {
  const FieldEntry *field = CurrentFieldEntry();
  if (field == nullptr) {
    return {};
  }
  const std::string tag = field->Tag;
  const std::string indicators = field->Indicators;
  return NormalizeWholeField("P", RecordFormatCode, tag, indicators, FldText());
}

// Unlike NormalizeWholeField, this applies no subfield list, removes no nonfiling characters, sets
// no scheme and leaves blanks in the result uncollapsed. The tag has no influence.
std::string Utf8MarcRecordClass::GenerateNacoFormFromRaw(const std::string & /*sTag*/,
                                                         const std::string &sField) {
  std::string remaining = sField;
  std::string code = "a";
  // Text without a leading delimiter counts as $a. A lone delimiter leaves nothing to loop over
  // and gives an empty form.
  if (!remaining.empty() && remaining[0] == kDelimiter) {
    code = remaining.substr(1, 1);
    remaining.erase(0, std::min<std::size_t>(2, remaining.size()));
  }
  const std::string delimiter(1, kDelimiter);
  std::string form;
  while (!remaining.empty()) {
    const auto at = remaining.find(kDelimiter);
    std::string segment = remaining.substr(0, at);
    std::string nextCode;
    if (at == std::string::npos) {
      remaining.clear();
    } else {
      nextCode = remaining.substr(at + 1, 1);
      remaining.erase(0, std::min(at + 2, remaining.size()));
    }
    // An empty subfield followed by another one is still written with its code here, whereas
    // NormalizeWholeField skips it; an empty last subfield ends the loop unwritten.
    if (code == "a") {
      form += delimiter + "a" + NacoCommaForm(TrimBlanks(segment));
    } else if (code != "w" && !IsDigitCode(code)) {
      form += delimiter + code + NormString(segment, true);
    }
    code = nextCode;
  }
  return form;
}

std::string Utf8MarcRecordClass::FldTextNormalizable() {
  const FieldEntry *field = CurrentFieldEntry();
  if (field == nullptr) {
    return {};
  }
  // A slot that is negative or past either limit gives a null pointer, which is also how the walk
  // below ends.
  const auto subfieldAt = [field](int slot) -> const SubfieldEntry * {
    if (slot < 0 || slot > field->LastSubfieldSlot ||
        static_cast<std::size_t>(slot) >= field->Subfields.size()) {
      return nullptr;
    }
    return &field->Subfields[static_cast<std::size_t>(slot)];
  };
  // Fields with these tags have no subfield codes, so the text is returned without delimiter or
  // list check.
  if (field->Tag.starts_with("00")) {
    const SubfieldEntry *first = subfieldAt(field->FirstSubfield);
    return first == nullptr ? std::string() : first->Text.Str();
  }
  const std::string list = ListSubfieldsForNormalization(RecordFormatCode, field->Tag);
  std::string text;
  // A chain never holds more links than slots; the bound keeps a damaged chain from looping.
  std::size_t steps = 0;
  // Following the links rather than the slot numbers gives the subfields in chain order, wherever
  // they are stored.
  for (const SubfieldEntry *subfield = subfieldAt(field->FirstSubfield);
       subfield != nullptr && steps < field->Subfields.size();
       subfield = subfieldAt(subfield->NextSubfield), ++steps) {
    // Deleted subfields can still be linked in the chain and must be passed over. The text taken
    // is as stored: untrimmed, with its nonfiling part.
    if (!subfield->Deleted && CodeIsListed(list, subfield->Code)) {
      text += kDelimiter;
      text += subfield->Code;
      text += subfield->Text;
    }
  }
  return text;
}

// The field text handed out is selected but not yet normalized, and is empty when there is no
// current field.
void Utf8MarcRecordClass::FldLoadInfoNormalizable(std::string &sTag, std::string &sIndicators,
                                                  std::string &sField) {
  sTag = FldTag();
  sIndicators = FldInd();
  sField = FldTextNormalizable();
}

} // namespace vellum
