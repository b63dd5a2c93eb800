// Assembly of the sort form of one segment of a series numbering: runs of digits become numbers
// of at least eight digits and the text between them is caption text, dropped, standardized or
// turned into the fixed words SER, NEW SER and HORS SER. A SER that ends up behind its number is
// moved in front of it afterwards.
#include <cstddef>
#include <string>
#include <string_view>

#include "cataloging/series_text.h"
#include "cataloging/series_word_lists.h"
#include "record/octets.h"
#include "record/utf8_marc_record.h"

namespace vellum {
namespace {

namespace series = cataloging::series;
using cataloging::CounterWords;
using cataloging::HorsSerieWords;
using cataloging::NewSeriesAbbreviations;
using cataloging::NewSeriesWords;
using cataloging::OrdinalPrefixWords;
using cataloging::SeriesWords;
using cataloging::SupplementCaptionList;
using series::At;
using series::InSet;
using series::InWordList;
using series::IsDigit;
using series::Mid;

constexpr std::size_t kSortDigits = 8;

std::string Trimmed(std::string_view text) { return std::string(series::Trim(text)); }

// A becomes A, a blank and the word, trimmed.
void AppendWord(std::string &assembled, std::string_view word) {
  assembled.push_back(' ');
  assembled.append(word);
  assembled = Trimmed(assembled);
}

// The text that follows the first "*" at or after the position of the framed word in a starred
// list, at most 50 characters, cut before its first blank; the word itself when no "*" follows.
std::string StarredForm(std::string_view list, std::size_t at, std::string_view word) {
  const std::size_t star = list.find('*', at);
  if (star == std::string_view::npos)
    return std::string(word);
  const std::string_view form = list.substr(star + 1, 50);
  return std::string(form.substr(0, form.find(' ')));
}

// The 1-based position of the last blank, 0 when there is none.
std::size_t LastBlankPosition(std::string_view text) {
  const std::size_t blank = text.rfind(' ');
  return blank == std::string_view::npos ? 0 : blank + 1;
}

// Takes the first word off the text (the text keeps what follows its first blank).
std::string TakeFirstWord(std::string &text) {
  const std::size_t blank = text.find(' ');
  std::string word = text.substr(0, blank);
  text.erase(0, blank == std::string::npos ? text.size() : blank + 1);
  return word;
}

// Drops the last word of A, trimmed, when it is a hors-série word; true when it did.
bool DropTrailingHorsWord(std::string &assembled) {
  const std::string trimmed = Trimmed(assembled);
  if (!InWordList(series::LastWord(trimmed), HorsSerieWords))
    return false;
  const std::size_t blank = trimmed.rfind(' ');
  assembled = blank == std::string::npos ? std::string() : trimmed.substr(0, blank);
  return true;
}

} // namespace

void Utf8MarcRecordClass::AppendPaddedNumber(std::string &sAssembled, std::string &sNumber) {
  sAssembled.push_back(' ');
  if (sNumber.size() < kSortDigits)
    sAssembled.append(kSortDigits - sNumber.size(), '0');
  sAssembled.append(sNumber);
  sAssembled = Trimmed(sAssembled);
  sNumber.clear();
}

void Utf8MarcRecordClass::AppendSeriesNumberingSegment(std::string &sAssembled,
                                                       const std::string &sSegment,
                                                       const std::string &sSeparator,
                                                       const std::string &sPreviousSeparator,
                                                       bool bLast) {
  const std::string before = sAssembled;
  const std::size_t c = sAssembled.size();
  const std::size_t n = sSegment.size();
  bool inNumber = IsDigit(At(sSegment, 1));
  const bool slash = sSeparator == "/" || sPreviousSeparator == "/";
  bool numberSeen = false;
  bool seriesFlag = false;
  bool captionDone = false;
  bool seriesSeen = false;
  bool counterExpected = false;
  std::string pending;

  const std::string s = RemoveOrdinalSuffixes(sSegment, bLast);
  // The loop runs over the segment's length before the ordinal endings were removed.
  for (std::size_t i = 1; i <= n; ++i) {
    const std::string_view ch = At(s, i);
    if (ch.empty())
      continue;
    if (ch == " ") {
      if (inNumber) {
        numberSeen = true;
        AppendPaddedNumber(sAssembled, pending);
        if (i >= n)
          break;
        inNumber = IsDigit(At(s, i + 1));
      } else {
        pending += ' ';
      }
    } else if (inNumber) {
      if (IsDigit(ch)) {
        pending += ch;
      } else {
        numberSeen = true;
        AppendPaddedNumber(sAssembled, pending);
        pending = "-";
        pending += ch;
        inNumber = false;
      }
    } else if (!IsDigit(ch)) {
      pending += ch;
    } else {
      // A digit ends the caption text; a capital just before the number is marked with "-".
      numberSeen = true;
      std::string caption = pending;
      if (InSet(series::Right(pending, 1), series::kCapitals))
        caption += '-';
      AppendCaptionAndNumber(sAssembled, caption, slash, numberSeen, false, seriesSeen,
                             counterExpected);
      if (seriesSeen && !captionDone)
        seriesFlag = true;
      captionDone = true;
      pending = ch;
      inNumber = true;
    }
  }

  if (!pending.empty()) {
    if (inNumber) {
      AppendPaddedNumber(sAssembled, pending);
    } else {
      const bool closing = bLast || (sSeparator == "/" && sPreviousSeparator == "/" && !numberSeen);
      AppendCaptionAndNumber(sAssembled, pending, slash, numberSeen, closing, seriesSeen,
                             counterExpected);
      if (seriesSeen && !captionDone)
        seriesFlag = true;
    }
  }

  // A series caption met in this segment is written as SER in front of what it appended.
  if (seriesFlag && series::From(sAssembled, c + 1).find("SER") == std::string_view::npos) {
    if (c == 0)
      sAssembled = Trimmed("SER " + sAssembled);
    else if (sAssembled.size() > c)
      sAssembled = series::Stuff(sAssembled, c + 2, 0, "SER ");
    else
      sAssembled += " SER";
  }

  // An appended "00000002 SER" (or "00000002 E SER") becomes "SER 00000002".
  std::string t =
      before.empty() ? sAssembled : Trimmed(series::From(sAssembled, before.size() + 1));
  const std::size_t r = LastBlankPosition(t);
  if (r > 2 && InWordList(series::From(t, r + 1), SeriesWords))
    t = std::string(Mid(t, 1, r)) + "SER";
  else if (series::Right(t, 4) != " SER")
    return;
  std::string q = Trimmed(t.substr(0, t.size() - 4));
  const std::size_t r2 = LastBlankPosition(q);
  if (r2 == 0) {
    if (IsDigit(At(q, 1)) && At(q, 3) == "0")
      sAssembled = Trimmed(before + " SER " + q);
    return;
  }
  const std::string w = std::string(series::From(q, r2)) + " ";
  q = std::string(Mid(q, 1, r2 - 1));
  if (q.find(' ') == std::string::npos && IsDigit(At(q, 1)) && InSet(w, " A D E ") &&
      At(q, 3) == "0")
    sAssembled = Trimmed(before + " SER " + q);
}

void Utf8MarcRecordClass::AppendCaptionAndNumber(std::string &sAssembled, std::string &sCaptionText,
                                                 bool bSlash, bool bNumberSeen, bool bClosing,
                                                 bool &bSeriesSeen, bool &bCounterExpected) {
  std::string w = Trimmed(sCaptionText);
  sCaptionText.clear();

  if (bClosing) {
    AppendWord(sAssembled, StandardizeSeriesCaptions(w, bSlash));
    return;
  }

  // A lone series word before the first number is written as SER before the last number.
  if (w.find(' ') == std::string::npos && !bNumberSeen && InWordList(w, SeriesWords) &&
      w.size() >= 4) {
    const std::size_t r = sAssembled.rfind(' ');
    if (r == std::string::npos)
      sAssembled = "SER " + sAssembled;
    else if (IsDigit(At(sAssembled, r + 2)))
      sAssembled = series::Stuff(sAssembled, r + 2, 0, "SER ");
    else
      sAssembled += " SER";
    bSeriesSeen = false;
    return;
  }

  bool hors = false;
  bool seriesWord = false;
  while (!w.empty()) {
    std::string word = TakeFirstWord(w);
    if (word.size() == 1 && word.front() == octets::kDelimiter)
      continue;
    const std::string framed = series::Framed(word);
    std::string_view partners = SeriesWords;
    std::string_view replacement = "NEW SER";

    if (InSet(framed, NewSeriesWords)) {
      // on to the partner word
    } else if (InSet(framed, HorsSerieWords)) {
      hors = true;
      replacement = "HORS SER";
    } else if (InSet(framed, NewSeriesAbbreviations)) {
      w.clear();
      AppendWord(sAssembled, "NEW SER");
      continue;
    } else if (InSet(framed, SeriesWords)) {
      partners = NewSeriesWords;
      seriesWord = true;
      const std::string trimmed = Trimmed(sAssembled);
      const std::string_view last = series::LastWord(trimmed);
      if ((!trimmed.empty() && (last.starts_with("GANZ") || last.starts_with("WHOL"))) ||
          (!IsDigit(series::Right(trimmed, 1)) && !w.empty() && !IsDigit(At(w, 1)))) {
        AppendWord(sAssembled, word);
        continue;
      }
    } else if (InSet(framed, SeriesCaptionWords)) {
      if (InSet(framed, OrdinalPrefixWords) && w.empty())
        bCounterExpected = true;
      continue;
    } else if (InSet(framed, OrdinalPrefixWords) && w.empty()) {
      bCounterExpected = true;
      continue;
    } else {
      if (bCounterExpected) {
        bCounterExpected = false;
        if (InWordList(NormString(framed, true), CounterWords))
          continue;
      }
      const std::size_t at = SupplementCaptionList.find(framed);
      word = bSlash || at == std::string_view::npos ? NormString(word, true)
                                                    : StarredForm(SupplementCaptionList, at, word);
      AppendWord(sAssembled, word);
      continue;
    }

    // The word pairs with the next one (NEUE FOLGE, HORS SERIE, SERIE NOUVELLE).
    if (w.empty()) {
      if (word.size() == 1) {
        AppendWord(sAssembled, word);
        continue;
      }
      if (seriesWord && !InSet(framed, partners))
        bSeriesSeen = true;
      return;
    }
    if (InWordList(series::FirstWord(w), partners)) {
      w = Trimmed(series::AfterFirstWord(w));
      AppendWord(sAssembled, replacement);
      continue;
    }
    if (seriesWord) {
      seriesWord = false;
      if (DropTrailingHorsWord(sAssembled))
        word = "HORS SER";
      if (series::Trim(word).size() != 1) {
        bSeriesSeen = true;
        continue;
      }
      AppendWord(sAssembled, word);
      continue;
    }
    if (hors) {
      hors = false;
      if (DropTrailingHorsWord(sAssembled))
        word = "HORS SER";
    }
    AppendWord(sAssembled, word);
  }
}

} // namespace vellum
