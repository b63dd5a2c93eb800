// The caption word lists and the series tables of the record object, and the standard forms of
// caption words.
#include <string>
#include <string_view>

#include "cataloging/series_text.h"
#include "cataloging/series_word_lists.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

using namespace cataloging::series;

// The punctuation that the numbering rules pass over: the double quote, ASCII punctuation, then
// MARC-8 signs and modifier letters (soft sign, middle dot, flat, inverted question mark,
// plus-minus, alif, ayn, hard sign, dotless i, pound, degree, sound-recording mark, sharp,
// inverted question mark again and inverted exclamation mark).
constexpr std::string_view kSeriesPunctuation = "\""
                                                "!#$%&'*+-.:;?@\\^_`|~"
                                                "\xA7\xA8\xA9\xC5\xAB\xAE\xB0\xB7"
                                                "\xB8\xB9\xC0\xC2\xC4\xC5\xC6";
constexpr std::string_view kSeriesBrackets = "[](){}<>=:";

constexpr std::string_view kNewSeries = "NEW SER";

// O, a blank and the word, trimmed; O is kept trimmed, so only its end can need it.
void AppendWord(std::string &out, std::string_view word) {
  if (out.empty()) {
    out = std::string(Trim(word));
    return;
  }
  out.append(1, ' ').append(word);
  out.erase(out.find_last_not_of(' ') + 1);
}

// The standard form of a word of a starred list: the text after the first "*" that follows its
// framed occurrence, at most 50 characters, up to its first blank. The word itself when the list
// does not hold it framed.
std::string StandardForm(std::string_view list, std::string_view word) {
  const std::size_t at = list.find(Framed(word));
  if (at == std::string_view::npos)
    return std::string(word);
  const std::size_t star = list.find('*', at);
  if (star == std::string_view::npos)
    return {};
  return std::string(FirstWord(list.substr(star + 1, 50)));
}

} // namespace

void Utf8MarcRecordClass::InitializeSeriesNumberingTables() {
  SeriesBracketCharacters = std::string(kSeriesBrackets);
  SeriesPunctuationCharacters = std::string(kSeriesPunctuation);
  SeriesCaptionWords = " V ";
  for (const std::string_view piece : cataloging::CaptionWordList)
    SeriesCaptionWords.append(piece);
  SeriesCaptionWords.append(cataloging::SingleLetterCaptions);
  SeriesNonAlphanumericCharacters = SeriesBracketCharacters + SeriesPunctuationCharacters;
  SeriesCaptionMark = " " + MarcDelimiter() + " ";
  SeriesSuperscriptDigits = MarcSuperscript0() + MarcSuperscript1() + MarcSuperscript2() +
                            MarcSuperscript3() + MarcSuperscript4() + MarcSuperscript5() +
                            MarcSuperscript6() + MarcSuperscript7() + MarcSuperscript8() +
                            MarcSuperscript9();
  SeriesSubscriptDigits = MarcSubscript0() + MarcSubscript1() + MarcSubscript2() +
                          MarcSubscript3() + MarcSubscript4() + MarcSubscript5() +
                          MarcSubscript6() + MarcSubscript7() + MarcSubscript8() + MarcSubscript9();
  SeriesTablesReady = true;
}

std::string Utf8MarcRecordClass::StandardizeSeriesCaptions(const std::string &sText, bool bKeep) {
  std::string text = NormString(sText, true);
  if (!StandardCaptionListBuilt) {
    StandardCaptionList = std::string(cataloging::StandardCaptionVariants);
    StandardCaptionListBuilt = true;
  }
  if (bKeep)
    return text;

  std::string out;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::string_view word = FirstWord(rest);
    rest = Trim(AfterFirstWord(rest));
    if (InWordList(word, cataloging::NewSeriesAbbreviations)) {
      AppendWord(out, kNewSeries);
      continue;
    }
    std::string_view partners;
    if (InWordList(word, cataloging::NewSeriesWords)) {
      partners = cataloging::SeriesWords;
    } else if (InWordList(word, cataloging::SeriesWords)) {
      partners = cataloging::NewSeriesWords;
    } else if (InWordList(word, cataloging::ChapterWords)) {
      continue;
    }
    if (!partners.empty()) {
      // The partner word follows: the two make one new-series caption.
      if (!rest.empty() && InWordList(FirstWord(rest), partners)) {
        AppendWord(out, kNewSeries);
        rest = AfterFirstWord(rest);
        continue;
      }
      // The partner came before. Only the first character of an earlier word of several is
      // looked for, so any word starting as some partner does counts.
      if (!out.empty()) {
        const std::size_t blank = out.rfind(' ');
        const std::string probe =
            blank == std::string::npos ? Framed(out) : " " + std::string(At(out, blank + 2));
        if (partners.find(probe) != std::string_view::npos) {
          out = blank == std::string::npos ? std::string(kNewSeries)
                                           : out.substr(0, blank) + " " + std::string(kNewSeries);
          continue;
        }
      }
    }
    AppendWord(out, StandardForm(StandardCaptionList, word));
  }
  return RemoveRepeatedCharacters(std::string(Trim(out)), " ");
}

} // namespace vellum
