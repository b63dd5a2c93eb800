// Series-numbering sort forms: numbers padded to eight digits, captions dropped or standardized.
//
// Positions in the comments are 1-based, as the record object's string utilities count them; the
// code holds them in size_t, so a numbering of any length is worked on.
#include <cstddef>
#include <string>
#include <string_view>

#include "cataloging/series_text.h"
#include "record/octets.h"
#include "record/utf8_marc_record.h"

namespace vellum {
namespace {

namespace series = cataloging::series;
using series::At;
using series::From;
using series::InRange;
using series::InSet;
using series::IsDigit;
using series::kCapitals;
using series::Mid;

constexpr std::size_t kSortDigits = 8;

std::string Trimmed(std::string_view text) { return std::string(series::Trim(text)); }

// A pending number without its leading zeros, written at least kSortDigits wide. A number that
// is written padded is followed by a blank unless it ends the text.
void FlushPendingNumber(std::string &out, std::string &number, bool atEnd) {
  const std::size_t first = number.find_first_not_of('0');
  const std::string_view digits =
      first == std::string::npos ? std::string_view() : std::string_view(number).substr(first);
  out.push_back(' ');
  if (digits.size() < kSortDigits) {
    out.append(kSortDigits - digits.size(), '0');
    out.append(digits);
    if (!atEnd)
      out.push_back(' ');
  } else {
    out.append(digits);
  }
  number.clear();
}

struct ChapterCaption {
  std::string_view prefix;
  bool restFromUpperCase; // the rest is taken from the upper-cased text
};

constexpr ChapterCaption kChapterCaptions[] = {
    {"CH.", false},   {"KAP.", false},    {"CHAPTER", false},
    {"CHAP.", false}, {"CHAPITRE", true}, {"KAPITEL", true},
};

bool IsCharacterPassDrop(char c) {
  return c == ']' || c == ')' || c == '>' || c == '}' || c == ':' || c == '.' || c == '#' ||
         c == '+' || c == '&';
}

bool IsCharacterPassOpening(char c) {
  return c == '[' || c == '(' || c == '<' || c == '{' || c == '=';
}

bool IsCharacterPassKept(char c) {
  return c == '/' || c == ',' || c == ';' || c == ' ' || c == octets::kDelimiter;
}

// N:O, N.O, N:R and N;O stand for a numero caption; each becomes the caption mark, which has as
// many characters, so the upper-cased copy stays aligned with the text.
void ReplaceNumeroAbbreviations(const std::string &captionMark, std::string &text) {
  constexpr std::string_view kAbbreviations[] = {"N.O", "N:O", "N:R", "N;O"};
  std::string upper = series::Upper(text);
  bool any = false;
  for (const std::string_view abbreviation : kAbbreviations)
    any = any || upper.find(abbreviation) != std::string::npos;
  if (!any)
    return;
  for (const std::string_view abbreviation : kAbbreviations) {
    for (std::size_t at = upper.find(abbreviation); at != std::string::npos;
         at = upper.find(abbreviation)) {
      text.replace(at, abbreviation.size(), captionMark);
      upper.replace(at, abbreviation.size(), captionMark);
    }
  }
}

// The character pass over a numbering, from its last character to its first. Positions are
// 1-based; every change at i touches only i and what follows it, except the " al-" article rule.
class CharacterPass {
public:
  CharacterPass(Utf8MarcRecordClass &record, std::string &text)
      : record_(record), text_(text), length_(text.size()) {}

  void Run() {
    for (std::size_t i = length_; i >= 1; --i) {
      if (!Visit(i))
        return;
    }
  }

private:
  // False when the pass ends at this character.
  bool Visit(std::size_t i) {
    const std::string_view c = At(text_, i);
    if (c.empty())
      return true; // its matching form, the empty text, replaces nothing
    const char ch = c.front();
    if (IsCharacterPassOpening(ch)) {
      text_.replace(i - 1, 1, i == 1 ? "" : "; ");
    } else if (IsCharacterPassDrop(ch)) {
      text_[i - 1] = ' ';
    } else if (ch == '\\') {
      text_[i - 1] = '/';
    } else if (IsCharacterPassKept(ch)) {
    } else if (ch == '-') {
      return Hyphen(i);
    } else if (InRange(c, "A", "Z")) {
    } else if (InRange(c, "a", "z")) {
      text_[i - 1] = static_cast<char>(ch - 'a' + 'A');
    } else if (InRange(c, "0", "9")) {
      if (i > 2 &&
          (InSet(Mid(text_, i - 2, 2), record_.SeriesNumberingTables().SeriesSuperscriptDigits) ||
           InSet(Mid(text_, i - 2, 2), record_.SeriesNumberingTables().SeriesSubscriptDigits)))
        text_.insert(i - 1, 1, ' ');
    } else {
      text_.replace(i - 1, 1, record_.NormString(std::string(c), true));
    }
    return true;
  }

  bool Hyphen(std::size_t i) {
    if (i == 1) {
      DropOrBlankHyphen(i);
      return true;
    }
    if (i == 3 && Mid(text_, 1, 2) == "al") {
      text_ = Trimmed(From(text_, 4));
      return false;
    }
    if (i >= 4) {
      if (i == length_) {
        DropOrBlankHyphen(i);
        return true;
      }
      if (Mid(text_, i - 3, 4) == " al-") {
        text_.replace(i - 4, 4, " ");
        return true;
      }
    }
    const std::string_view previous = At(text_, i - 1);
    const std::string next(At(text_, i + 1));
    if (InRange(previous, "0", "9")) {
      if (!InSet(next, kCapitals))
        DropOrBlankHyphen(i);
    } else if (InRange(previous, "A", "Z") || InRange(previous, "a", "z")) {
      const bool nextIsLetter = InSet(series::Upper(next), kCapitals);
      if (nextIsLetter) {
      } else if (!IsDigit(next)) {
        text_[i - 1] = ' ';
      } else {
        DropOrBlankHyphen(i);
      }
    } else {
      DropOrBlankHyphen(i);
    }
    return true;
  }

  // A hyphen before a number becomes a blank when a number stands before it too, and is
  // deleted otherwise.
  void DropOrBlankHyphen(std::size_t i) {
    if (i > 1 && i < length_ && IsDigit(At(series::Trim(From(text_, i + 1)), 1))) {
      const std::string before = record_.NormString(std::string(Mid(text_, 1, i - 1)), true);
      if (IsDigit(series::Right(before, 1))) {
        text_[i - 1] = ' ';
        return;
      }
    }
    text_.erase(i - 1, 1);
  }

  Utf8MarcRecordClass &record_;
  std::string &text_;
  const std::size_t length_;
};

} // namespace

std::string Utf8MarcRecordClass::NormalizeSeriesNumberForSorting(Long NormalizationMode,
                                                                 std::string sOriginalHeading,
                                                                 std::string sHeading,
                                                                 std::string sSeriesSubfieldV) {
  switch (NormalizationMode) {
  case 1:
    return NormString(sSeriesSubfieldV, true);
  case 2:
    return PadNumbersForSorting(sSeriesSubfieldV);
  case 3:
    return NormalizeSeriesNumberingNumbersFirst(sSeriesSubfieldV);
  case 4:
    return NormalizeSeriesNumberingByCaptions(sOriginalHeading, sHeading, sSeriesSubfieldV);
  default:
    return {};
  }
}

std::string Utf8MarcRecordClass::PadNumbersForSorting(const std::string &sText) {
  std::string out;
  out.reserve(sText.size() + 16);
  std::string number;
  for (const char c : sText) {
    if (c >= '0' && c <= '9') {
      number.push_back(c);
      continue;
    }
    if (!number.empty())
      FlushPendingNumber(out, number, false);
    out.push_back(c);
  }
  if (!number.empty())
    FlushPendingNumber(out, number, true);
  return NormString(out, true);
}

std::string Utf8MarcRecordClass::NormalizeSeriesNumberingNumbersFirst(const std::string &sText) {
  if (!SeriesTablesReady)
    InitializeSeriesNumberingTables();
  const bool hasDigit = series::ContainsDigit(sText);
  std::string result = PadNumbersForSorting(hasDigit ? sText : RemoveLeadingChapterCaption(sText));
  if (!hasDigit)
    return result;
  // Words in front of the first number are dropped (an empty result counts as starting with one).
  std::size_t start = 0;
  while (!IsDigit(Mid(result, start + 1, 1))) {
    const std::size_t blank = result.find(' ', start);
    if (blank == std::string::npos)
      break;
    start = blank + 1;
  }
  return result.substr(start);
}

std::string Utf8MarcRecordClass::RemoveLeadingChapterCaption(const std::string &sText) {
  const std::string upper = series::Upper(sText);
  for (const ChapterCaption &caption : kChapterCaptions) {
    if (!upper.starts_with(caption.prefix))
      continue;
    const std::string &source = caption.restFromUpperCase ? upper : sText;
    return Trimmed(std::string_view(source).substr(caption.prefix.size()));
  }
  return sText;
}

bool Utf8MarcRecordClass::StringContainsDigit(std::string sText) const {
  return series::ContainsDigit(sText);
}

bool Utf8MarcRecordClass::TextContainsDigit(const std::string &sText) const {
  return series::ContainsDigit(sText);
}

std::string
Utf8MarcRecordClass::NormalizeSeriesNumberingByCaptions(const std::string &sOriginalHeading,
                                                        const std::string &sHeading,
                                                        const std::string &sNumbering) {
  if (!SeriesTablesReady)
    InitializeSeriesNumberingTables();
  std::string t = sNumbering;
  const bool hasDigits = series::ContainsDigit(t);

  if (!hasDigits) {
    while (!t.empty() && InSet(t.substr(0, 1), SeriesNonAlphanumericCharacters))
      t = Trimmed(std::string_view(t).substr(1));
    t = RemoveLeadingChapterCaption(t);
  }

  t = ReplaceNumeroSign(t, MarcSuperscript0());
  t = ReplaceNumeroSign(t, MarcMiagkiiZnak());
  t = ReplaceNumeroSign(t, MarcAngstrom());
  t = ReplaceNumeroSign(t, MarcDegree());

  ReplaceNumeroAbbreviations(SeriesCaptionMark, t);

  if (hasDigits) {
    t = SeparateVolumeCaption(t, true);
    t = SeparateSingleLetterCaptions("dfhjnprst", t, true);
  }

  CharacterPass(*this, t).Run();

  t = Trimmed(RemoveRepeatedCharacters(t, " "));
  if (t.empty())
    return {};
  if (!hasDigits)
    return StandardizeSeriesCaptions(t, false);

  std::string assembled;
  std::string previousSeparator = " ";
  std::string segment;
  while (true) {
    const std::size_t cut = t.find_first_of(",;/");
    std::string separator = " ";
    if (cut != std::string::npos) {
      segment = t.substr(0, cut);
      separator = t.substr(cut, 1);
      t = Trimmed(std::string_view(t).substr(cut + 1));
      if (!StringContainsDigit(t)) {
        segment += ' ';
        segment += t;
        t.clear();
      }
    } else {
      segment = std::move(t);
      t.clear();
    }
    if (t.empty())
      break;
    AppendSeriesNumberingSegment(assembled, segment, separator, previousSeparator, false);
    previousSeparator = separator;
  }
  AppendSeriesNumberingSegment(assembled, segment, " ", " ", true);

  assembled = RemoveRepeatedCharacters(assembled, " ");
  RemoveSeriesTitleWordsFromNumbering(sOriginalHeading, sHeading, assembled);
  return assembled;
}

} // namespace vellum
