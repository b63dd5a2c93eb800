// Words of the series title that a numbering repeats (Journal of applied physics 12, JAP 12) are
// dropped from the front of its sort form. A sort form that begins with a number, a Roman numeral
// or one of the fixed words SER, NEW SER, SUP and HORS SER is left alone. The heading's title
// form is compared as it is passed, against the upper-case sort form.
#include <cstddef>
#include <string>
#include <string_view>

#include "cataloging/series_text.h"
#include "cataloging/series_word_lists.h"
#include "record/utf8_marc_record.h"

namespace vellum {
namespace {

namespace series = cataloging::series;
using cataloging::TitleArticles;
using cataloging::TitleStopWords;
using series::At;
using series::InSet;
using series::InWordList;
using series::IsDigit;

constexpr std::string_view kRomanLetters = "IVXLCDM";

std::string Trimmed(std::string_view text) { return std::string(series::Trim(text)); }

// An empty text counts as beginning with a digit.
bool BeginsWithDigit(std::string_view text) { return IsDigit(At(text, 1)); }

// Every character in the Roman letters (true for the empty text).
bool AllRomanLetters(std::string_view text) {
  for (std::size_t i = 1; i <= text.size(); ++i) {
    if (!InSet(At(text, i), kRomanLetters))
      return false;
  }
  return true;
}

// The initials of the words of the text, those in the skipped list left out; an empty word (two
// blanks in a row) contributes nothing.
std::string Initials(std::string_view text, std::string_view skipped = {}) {
  std::string initials;
  while (!text.empty()) {
    const std::string_view word = series::TakeWord(text);
    if (word.empty() || (!skipped.empty() && InWordList(word, skipped)))
      continue;
    initials.push_back(word.front());
  }
  return initials;
}

bool AnyWordIn(std::string_view text, std::string_view list) {
  while (!text.empty()) {
    if (InWordList(series::TakeWord(text), list))
      return true;
  }
  return false;
}

// The leading words of a text, taken until what remains begins with a digit.
struct LeadingWords {
  std::string joined;     // joined without blanks
  std::string withBlanks; // joined by single blanks
  std::string rest;
};

LeadingWords TakeLeadingWords(std::string_view text) {
  LeadingWords leading;
  for (bool first = true; !BeginsWithDigit(text); first = false) {
    const std::string_view word = series::TakeWord(text);
    leading.joined.append(word);
    if (!first)
      leading.withBlanks.push_back(' ');
    leading.withBlanks.append(word);
  }
  leading.rest = std::string(text);
  return leading;
}

// Substring test with the empty text in every non-empty text.
bool Occurs(std::string_view needle, std::string_view haystack) { return InSet(needle, haystack); }

} // namespace

void Utf8MarcRecordClass::RemoveSeriesTitleWordsFromNumbering(const std::string &sOriginalHeading,
                                                              const std::string &sHeading,
                                                              std::string &sAssembled) {
  std::string &a = sAssembled;
  const std::string &h = sHeading;
  const std::string &o = sOriginalHeading;

  if (BeginsWithDigit(a))
    return;
  if (a.starts_with("HORS ") ||
      Occurs("*" + std::string(series::Left(a, 4)) + "*", "*NEW *SER *SUP *"))
    return;

  const std::size_t firstBlank = a.find(' ');
  const bool roman = firstBlank != std::string::npos && AllRomanLetters(a.substr(0, firstBlank));

  // The leading words against the initials of the heading, and of its hyphenated parts.
  const LeadingWords leading = TakeLeadingWords(a);
  std::string x = h;
  std::string o2 = o;
  std::string j;
  for (bool firstTry = true;; firstTry = false) {
    const std::string q = Initials(x);
    j = Initials(x, TitleStopWords);
    std::string q2;
    std::string j2;
    if (o2.find('-') != std::string::npos) {
      std::string y = o2;
      for (char &c : y) {
        if (c == '-')
          c = ' ';
      }
      y = NormString(y, true);
      q2 = Initials(y);
      j2 = Initials(y, TitleStopWords);
    }
    const std::string &k = leading.joined;
    if (k.size() > 1 && k != "SER" &&
        (Occurs(k, q2) || Occurs(k, q) || Occurs(k, j2) || Occurs(k, j))) {
      a = leading.rest;
      break;
    }
    const std::size_t paren = o.find('(');
    if (!firstTry || paren == std::string::npos)
      break;
    // A qualifier in parentheses is tried in front of the rest of the heading.
    o2 = RemoveDelimiters(o.substr(paren) + " " + o.substr(0, paren), "");
    x = NormString(o2, true);
  }

  // Leading words that hold the heading.
  if (!BeginsWithDigit(a)) {
    std::string_view rest = a;
    std::string taken;
    std::string_view word;
    for (bool first = true; !rest.empty(); first = false) {
      word = series::TakeWord(rest);
      if (BeginsWithDigit(word))
        break;
      if (!first)
        taken.push_back(' ');
      taken.append(word);
      word = {};
    }
    if (taken.find(' ') != std::string::npos && Occurs(h, taken))
      a = Trimmed(std::string(word) + " " + std::string(rest));
  }

  // A first word that begins the heading or is one of its later words.
  if (!BeginsWithDigit(a)) {
    const std::size_t k = a.find(' ');
    if (k != std::string::npos && k + 1 > 2) {
      const std::string f = a.substr(0, k);
      if (f != "SER" && (h.starts_with(f) || (!roman && h.find(" " + f) != std::string::npos)))
        a = Trimmed(series::From(a, k + 2));
    }
  }

  // A first word that begins the heading's first word and the initials of the others.
  if (!BeginsWithDigit(a) && h.find(' ') != std::string::npos) {
    const std::string z = std::string(series::FirstWord(h)) + Initials(series::AfterFirstWord(h));
    const std::size_t k = a.find(' ');
    if (k != std::string::npos && k + 1 > 2 && z.starts_with(a.substr(0, k)))
      a = Trimmed(series::From(a, k + 2));
  }

  // Initials of a heading with an article, the article left out.
  const std::string q3 = Initials(h, TitleArticles);
  if (!BeginsWithDigit(a)) {
    const LeadingWords again = TakeLeadingWords(a);
    if (again.joined.size() > 1 && AnyWordIn(h, TitleArticles) && again.joined != "SER" &&
        Occurs(again.joined, q3))
      a = again.rest;
  }

  if (roman)
    return;

  // Leading words that begin the heading or are among its initials go, up to the first that is
  // not; a Roman numeral among them keeps them all.
  if (BeginsWithDigit(a))
    return;
  const std::string c = NormString(o, true);
  const LeadingWords last = TakeLeadingWords(a);
  std::string_view m = last.withBlanks;
  std::string_view w;
  while (true) {
    w = series::TakeWord(m);
    if (AllRomanLetters(w))
      return;
    if (w == "SER" || w == "NEW" || w == "HORS" || w.size() == 1)
      break;
    if ((!c.starts_with(w) || w.size() < 2) && !Occurs(w, j) && !Occurs(w, q3))
      break;
    if (m.empty()) {
      a = last.rest;
      return;
    }
  }
  std::string rebuilt(w);
  rebuilt.push_back(' ');
  if (!m.empty()) {
    rebuilt.append(m);
    rebuilt.push_back(' ');
  }
  rebuilt.append(last.rest);
  a = rebuilt;
}

} // namespace vellum
