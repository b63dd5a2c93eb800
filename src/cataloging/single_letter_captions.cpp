// Single-letter captions (d., f., h., ...) in series numberings.
#include <string>
#include <string_view>

#include "cataloging/series_text.h"
#include "cataloging/series_word_lists.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

using namespace cataloging::series;

// What the look at one occurrence of the letter decides.
enum class Verdict {
  kGoOn,    // leave the letter and look further left
  kReplace, // the letter is a caption
  kFinish,  // leave the letter; look further left unless it stands first
  kNextI,   // leave the letter and end this scan
  kSeries,  // the letter and its full stop stand for a series: write SER, look further left
};

bool IsFpsLetter(std::string_view letter) {
  const std::string capital = Upper(letter);
  return capital == "F" || capital == "P" || capital == "S";
}

} // namespace

std::string Utf8MarcRecordClass::SeparateSingleLetterCaptions(const std::string &sLetters,
                                                              const std::string &sText,
                                                              bool bBoth) {
  std::string w = sText;

  // The word after the letter's neighbour and the word before it, against the caption lists.
  const auto checkWordBefore = [&](std::size_t l) {
    const std::string before = NormString(std::string(Left(w, l - 1)), true);
    return InWordList(LastWord(before), SeriesCaptionWords) ? Verdict::kFinish : Verdict::kReplace;
  };
  const auto checkWords = [&](std::size_t l) {
    const std::string after = NormString(std::string(From(w, l + 2)), true);
    const std::string_view next = FirstWord(after);
    const bool caption =
        InWordList(next, cataloging::SingleLetterCaptions) || InWordList(next, SeriesCaptionWords);
    if (l == 1)
      return caption ? Verdict::kReplace : Verdict::kNextI;
    return checkWordBefore(l);
  };

  // Whether the letter ch at l, with a number somewhere to its right, is a caption.
  const auto decide = [&](std::size_t l, std::string_view ch, bool upperPass) {
    const std::string_view x = At(w, l + 1);
    const std::string following = NormString(std::string(From(w, l + 2)), true);
    const std::string_view f = At(following, 1);
    if (x == " ")
      return upperPass ? Verdict::kGoOn : Verdict::kReplace;
    if (InRange(x, "a", "z") || InRange(x, "A", "Z"))
      return Verdict::kFinish;
    if (x == ":" || x == ",") {
      if (upperPass)
        return Verdict::kGoOn;
      return IsDigit(f) ? Verdict::kReplace : checkWords(l);
    }
    if (x == "." && IsDigit(f)) {
      if (l <= 2)
        return Verdict::kReplace;
      const std::string_view before = Trim(Left(w, l - 1));
      if (before.size() <= 1 || !before.ends_with('.'))
        return Verdict::kReplace;
      // An initial such as "J.", not a number, stands before it.
      return InRange(At(before, before.size() - 1), "A", "Z") ? Verdict::kGoOn : Verdict::kReplace;
    }
    if (x == ".") {
      if (!upperPass)
        return Verdict::kReplace;
      const std::string_view q = Trim(From(w, l + 2));
      if (InRange(At(q, 1), "A", "Z"))
        return At(q, 2) != "." ? Verdict::kReplace : Verdict::kGoOn;
      if (IsDigit(At(q, 1)) && At(q, 2) == "." && IsFpsLetter(ch))
        return Verdict::kSeries;
      if (l <= 1)
        return checkWords(l);
      const std::string_view before = Trim(Left(w, l - 1));
      if (before.size() <= 1 || !before.ends_with('.'))
        return checkWords(l);
      const std::string_view b = At(before, before.size() - 1);
      if (InRange(b, "A", "Z"))
        return Verdict::kGoOn;
      if (IsDigit(b) && IsFpsLetter(ch))
        return Verdict::kSeries;
      return checkWords(l);
    }
    return Verdict::kFinish;
  };

  // Whether the letter c at l belongs to a longer abbreviation (N. F., n. s., h. s.).
  const auto partOfAbbreviation = [&](std::string_view c, std::size_t l) {
    const auto adjacent = [&](std::string_view first, std::string_view second) {
      return AdjacentWordIsInList(static_cast<Long>(l), w, std::string(first), std::string(second));
    };
    if (c == "f" || c == "F" || c == "p" || c == "P")
      return adjacent(cataloging::NewSeriesWords, cataloging::SeriesWords);
    if (c == "s" || c == "S")
      return adjacent(cataloging::NewSeriesWords, cataloging::SeriesWords) ||
             adjacent(cataloging::HorsSerieWords, cataloging::SeriesWords);
    if (c == "h" || c == "H")
      return adjacent(cataloging::SeriesWords, cataloging::HorsSerieWords);
    if (c == "n" || c == "N")
      return adjacent(cataloging::SeriesWords, cataloging::NewSeriesWords);
    return false;
  };

  // Carries out a verdict at l; false when the scan for this letter ends.
  const auto apply = [&](Verdict verdict, std::size_t l) {
    switch (verdict) {
    case Verdict::kGoOn:
      return true;
    case Verdict::kSeries:
      w = Stuff(w, l, 2, " SER ");
      return true;
    case Verdict::kReplace:
      w = Stuff(w, l, 1, SeriesCaptionMark);
      if (w.empty())
        return false;
      return l != 1;
    case Verdict::kFinish:
      return l != 1;
    case Verdict::kNextI:
      return false;
    }
    return false;
  };

  const auto pass = [&](const std::string &letters, bool upperPass) {
    const std::size_t length = w.size();
    for (std::size_t i = 1; i <= length; ++i) {
      const std::string ch(At(w, i));
      if (!InSet(ch, letters))
        continue;
      const std::size_t present = w.size();
      if (present == 1)
        continue;
      if (present == 2) {
        if (At(w, 2) != ".")
          apply(decide(1, ch, upperPass), 1);
        continue;
      }
      bool digitSeen = false;
      for (std::size_t l = present; l >= 1; --l) {
        const std::string_view c = At(w, l);
        if (IsDigit(c)) {
          digitSeen = true;
          continue;
        }
        if (!digitSeen || c != ch)
          continue;
        if (partOfAbbreviation(c, l))
          continue;
        Verdict verdict = Verdict::kGoOn;
        if (l == 1) {
          verdict = decide(l, ch, upperPass);
        } else {
          const std::string_view p = At(w, l - 1);
          if (InSet(p, "[({<")) {
            if (InSet(At(w, l + 1), ":,.])>"))
              verdict = decide(l, ch, upperPass);
          } else if (InSet(p, ".,: ")) {
            verdict = decide(l, ch, upperPass);
          }
        }
        if (!apply(verdict, l))
          break;
      }
    }
  };

  if (bBoth) {
    const std::string upper = Upper(sLetters);
    const std::string lower = Lower(sLetters);
    pass(upper, true);
    if (lower != upper)
      pass(lower, false);
  } else {
    pass(Lower(sLetters), false);
  }
  return std::string(Trim(w));
}

bool Utf8MarcRecordClass::AdjacentWordIsInList(Long lPosition, const std::string &sText,
                                               const std::string &sFirstList,
                                               const std::string &sSecondList) {
  const auto position = static_cast<std::size_t>(lPosition < 0 ? 0 : lPosition);
  const std::string after = NormString(std::string(From(sText, position + 2)), true);
  const std::string_view nextWord = FirstWord(after);
  const bool next = !nextWord.empty() && InWordList(nextWord, sFirstList);

  bool before = false;
  if (position >= 2) {
    const std::string_view preceding = Trim(Left(sText, position - 1));
    if (!preceding.ends_with(',')) {
      const std::string normal = NormString(std::string(preceding), true);
      const std::string_view previousWord = LastWord(normal);
      const std::size_t blank = normal.rfind(' ');
      const std::string_view remainder =
          blank == std::string::npos ? std::string_view(normal) : Left(normal, blank);
      if (!previousWord.empty() && InWordList(previousWord, sFirstList)) {
        before = true;
        // Unless the word before that one is of the second list and claims it.
        if (!remainder.empty())
          before = !InWordList(LastWord(remainder), sSecondList);
      }
    }
  }
  return next != before;
}

} // namespace vellum
