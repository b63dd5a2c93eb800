// Filing keys of chronological subdivisions ($y): "1914-1918", "20th century", "To 1500",
// "World War, 1939-1945", "1990 (May 5)". A key is the start year in four digits (before the
// common era "0000" and 9999 minus the year), an optional "E" and month-day, a letter ("C" when
// the period runs across the start of the common era, else "D") and the end year as 9999 minus
// it, so that later periods file later and, of two with the same start, the longer one first.
// A text in which no period is recognized files under its normal form.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cataloging/date_sort_forms.h"
#include "record/utf8_marc_record.h"

namespace vellum {
namespace {

constexpr std::size_t kNone = std::string::npos;

// Centuries multiplied by 100 stay exact for every number a text can hold (at most 18 digits).
using Wide = __int128;

constexpr std::string_view kLow = cataloging::kLowestYearText;
constexpr std::string_view kHigh = cataloging::kHighestYearText;
constexpr Wide kHighValue = cataloging::kHighestYearValue;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNonZeroDigit(char c) { return c >= '1' && c <= '9'; }
bool StartsWithDigit(std::string_view text) { return !text.empty() && IsDigit(text.front()); }
bool StartsWithNonZeroDigit(std::string_view text) {
  return !text.empty() && IsNonZeroDigit(text.front());
}

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos)
    return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The text before a position (all of it for kNone) and from a position on ("" past the end).
std::string_view Before(std::string_view text, std::size_t at) { return text.substr(0, at); }
std::string_view From(std::string_view text, std::size_t at) {
  return at < text.size() ? text.substr(at) : std::string_view();
}

// Around the last blank of a range text (kNone when it has none): the text before it, and the
// 1-based character position where the last word starts.
std::string_view BeforeBlank(std::string_view text, std::size_t lastBlank) {
  return lastBlank == kNone ? std::string_view() : Before(text, lastBlank);
}
Long LastWordPosition(std::size_t lastBlank) {
  return lastBlank == kNone ? 1 : static_cast<Long>(lastBlank + 2);
}

Wide ValueOf(std::string_view text) { return cataloging::LeadingNumberValue(text); }

std::string Decimal(Wide value) {
  if (value == 0)
    return "0";
  std::string reversed;
  const bool negative = value < 0;
  while (value != 0) {
    const auto digit = static_cast<int>(value % 10);
    reversed += static_cast<char>('0' + (digit < 0 ? -digit : digit));
    value /= 10;
  }
  if (negative)
    reversed += '-';
  return {reversed.rbegin(), reversed.rend()};
}

std::string LastFour(const std::string &text) {
  return text.size() <= 4 ? text : text.substr(text.size() - 4);
}

// The last four characters of "0000", the number and a suffix: the number as a year in a century.
std::string YearOfCentury(Wide number, std::string_view suffix) {
  std::string text(kLow);
  text += Decimal(number);
  text += suffix;
  return LastFour(text);
}

std::string PaddedToFour(std::string text) {
  if (text.size() < 4)
    text.insert(0, 4 - text.size(), '0');
  return text;
}

// A day as the month key carries it: the last two characters of "00" and its value.
std::string DayDigits(std::string_view text) {
  const std::string day = "00" + Decimal(ValueOf(text));
  return day.substr(day.size() - 2);
}

std::string DigitsOnly(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (IsDigit(c))
      digits += c;
  return digits;
}

// Whether " TO " at a position (0-based; kNone for none) is followed by a digit 1-9.
bool DigitFollows(std::string_view text, std::size_t toAt) {
  return toAt != kNone && toAt + 4 < text.size() && IsNonZeroDigit(text[toAt + 4]);
}

// A period without a start ("To 1500", "Before 1800") starts before every other: the start
// "9999" read under both era flags becomes "0000" and 0000, the lowest key.
void SetOpenStart(bool &beforeCommonEra, bool &commonEra) {
  if (!beforeCommonEra)
    commonEra = true;
  beforeCommonEra = true;
}

struct MonthRow {
  std::string_view abbreviation;
  std::string_view fullName; // with one blank after it
  std::string_view number;
};

constexpr std::array<MonthRow, 12> kMonths{{
    {"JAN", "JANUARY ", "01"},
    {"FEB", "FEBRUARY ", "02"},
    {"MAR", "MARCH ", "03"},
    {"APR", "APRIL ", "04"},
    {"MAY", "MAY ", "05"},
    {"JUN", "JUNE ", "06"},
    {"JUL", "JULY ", "07"},
    {"AUG", "AUGUST ", "08"},
    {"SEP", "SEPTEMBER ", "09"},
    {"OCT", "OCTOBER ", "10"},
    {"NOV", "NOVEMBER ", "11"},
    {"DEC", "DECEMBER ", "12"},
}};

// One century ("20TH", K = 19) as the range "1900-1999"; before the common era counting down,
// "0499-0400" for the 5th century B.C.
Integer SingleCentury(std::string &p, Wide century, bool beforeCommonEra) {
  const Wide k = century - 1;
  if (beforeCommonEra)
    p = YearOfCentury(k, "99") + "-" + (k == 0 ? std::string("0001") : YearOfCentury(k, "00"));
  else if (k == 0)
    p = "0001-0099";
  else
    p = YearOfCentury(k, "00") + "-" + LastFour(std::string(kLow) + Decimal(k * 100 + 99));
  return 2;
}

// Two centuries "17TH-18TH" split at a hyphen, finished into a key: "1600D8200".
Integer CenturySpan(std::string &p, std::size_t hyphen, bool beforeCommonEra, bool commonEra) {
  p = Trimmed(Before(p, hyphen)) + "-" + Trimmed(From(p, hyphen + 1));
  const auto last = p.rfind('-');
  const Wide first = ValueOf(Before(p, last)) - 1;
  const Wide second = ValueOf(From(p, last + 1)) - 1;
  const std::string low(kLow);
  if (beforeCommonEra && commonEra) {
    p = low + YearOfCentury(first, "99") + "C" + YearOfCentury(second, "00");
  } else if (beforeCommonEra) {
    p = low + (first == 0 ? std::string("0099") : YearOfCentury(first, "99")) + "D" + low +
        (second == 0 ? std::string("0001") : YearOfCentury(second, "00"));
  } else {
    p = (first == 0 ? std::string("0001") : YearOfCentury(first, "00")) + "D" +
        LastFour(low + Decimal(kHighValue - (second * 100 + 99)));
  }
  return 1;
}

// "15TH AND 16TH CENTURIES", "EARLY 17TH-18TH CENTURIES", "19TH TO 20TH CENTURIES".
Integer CenturyRange(std::string &p, std::size_t lastBlank, bool beforeCommonEra, bool commonEra) {
  p = Trimmed(BeforeBlank(p, lastBlank));
  std::size_t at = p.rfind(" AND ");
  std::size_t length = 5;
  if (at == kNone) {
    at = p.rfind(" & ");
    length = 3;
  }
  if (at == kNone) {
    at = p.rfind(" TO ");
    length = 4;
    if (!DigitFollows(p, at))
      at = kNone;
  }
  if (at == kNone) {
    at = p.rfind('-');
    length = 1;
  }
  if (at != kNone)
    p = Trimmed(Before(p, at)) + "-" + Trimmed(From(p, at + length));
  if (const auto blank = p.rfind(' '); blank != kNone)
    p = Trimmed(From(p, blank + 1));
  if (const auto hyphen = p.find('-'); hyphen != kNone)
    return CenturySpan(p, hyphen, beforeCommonEra, commonEra);
  if (StartsWithNonZeroDigit(p))
    return SingleCentury(p, ValueOf(p), beforeCommonEra);
  return 1;
}

Integer Centuries(Utf8MarcRecordClass &record, std::string &p, std::size_t lastBlank,
                  bool beforeCommonEra, bool commonEra) {
  if (record.SafeMid(p, LastWordPosition(lastBlank), 9) == "CENTURIES" || p.find(" AND ") != kNone)
    return CenturyRange(p, lastBlank, beforeCommonEra, commonEra);

  p = Trimmed(BeforeBlank(p, lastBlank));
  auto hyphen = p.rfind('-');
  if (hyphen != kNone) {
    // "EARLY 17TH-18TH" keeps its numbers: the words before the first one go.
    std::string before = Trimmed(Before(p, hyphen));
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (IsNonZeroDigit(before[i]) && (i == 0 || before[i - 1] == ' ')) {
        before = Trimmed(From(before, i));
        before.erase(std::min(before.find(' '), before.size()));
        p = before + p.substr(hyphen);
        hyphen = p.rfind('-');
        break;
      }
    }
    if (const auto blank = before.find(' '); blank != kNone) {
      p = before.substr(0, blank) + std::string(From(p, hyphen + 1));
      hyphen = p.rfind('-');
    }
  }
  const auto lastWordAt = p.rfind(' ');
  if (hyphen != kNone && (lastWordAt == kNone || hyphen > lastWordAt))
    return CenturySpan(p, hyphen, beforeCommonEra, commonEra);
  const Wide century =
      lastWordAt != kNone && lastWordAt + 1 < p.size() && IsNonZeroDigit(p[lastWordAt + 1])
          ? ValueOf(From(p, lastWordAt + 1))
          : ValueOf(p);
  return SingleCentury(p, century, beforeCommonEra);
}

// Periods without centuries: "EARLY ... TO 1500", "ANCIENT TO 1500", "BEFORE 1800", "TO 1500",
// "1500 TO 1600" and "... TO 1600".
Integer OtherPeriods(std::string &p, bool &beforeCommonEra, bool &commonEra) {
  const std::string high(kHigh);
  const auto openStart = [&](std::string_view end) {
    p = high + "-" + Trimmed(end);
    SetOpenStart(beforeCommonEra, commonEra);
    return Integer{2};
  };
  if (p.starts_with("EARLY ")) {
    const auto to = p.find(" TO ");
    return DigitFollows(p, to) ? openStart(From(p, to + 3)) : Integer{0};
  }
  if (p.starts_with("ANCIENT TO "))
    return openStart(From(p, 11));
  if (p.starts_with("BEFORE "))
    return openStart(From(p, 7));
  if (p.starts_with("TO ") && p.size() > 3 && IsNonZeroDigit(p[3]))
    return openStart(From(p, 3));

  const auto to = p.find(" TO ");
  if (!DigitFollows(p, to))
    return 0;
  for (std::size_t i = 0; i < to; ++i) {
    if (IsDigit(p[i])) {
      p = Trimmed(p.substr(i, to - i + 1)) + "-" + Trimmed(From(p, to + 3));
      return 2;
    }
  }
  std::string end = Trimmed(From(p, to + 3));
  end.erase(std::min(end.find(' '), end.size()));
  return openStart(end);
}

Integer ChronologicalRange(Utf8MarcRecordClass &record, std::string &p, std::size_t lastBlank,
                           bool &beforeCommonEra, bool &commonEra) {
  const std::string word =
      record.NormString(record.SafeMid(p, LastWordPosition(lastBlank), 4), true);
  if (word == "CENT")
    return Centuries(record, p, lastBlank, beforeCommonEra, commonEra);
  return OtherPeriods(p, beforeCommonEra, commonEra);
}

// The work of one $y key: the era flags and the month key, which every stage may change.
class ChronologicalKey {
public:
  explicit ChronologicalKey(Utf8MarcRecordClass &record) : record_(record) {}

  std::string Of(const std::string &text);

private:
  std::string Normal(std::string_view text) { return record_.NormString(std::string(text), true); }
  bool IsMonth(std::string_view text) { return record_.ParseMonthName(std::string(text), month_); }
  void DropTrailingQualifier(std::string &s, const std::string &original);
  bool FindPeriodInWords(std::string &p);
  std::string Finished(const std::string &p);

  Utf8MarcRecordClass &record_;
  bool beforeCommonEra_ = false;
  bool commonEra_ = false;
  std::string month_;
};

std::string ChronologicalKey::Of(const std::string &text) {
  std::string s = record_.SafeUCase(text);
  record_.DetectEraMarkers(s, beforeCommonEra_, commonEra_);
  DropTrailingQualifier(s, text);

  // "World War (1939-1945)" reads as "World War, 1939-1945".
  if (const auto open = s.rfind('(');
      open != kNone && open + 1 < s.size() && IsNonZeroDigit(s[open + 1]))
    s = Trimmed(Before(s, open)) + ", " + Trimmed(From(s, open + 1));

  std::string p = record_.RemoveEraAndCircaMarkers(s);
  const std::string original = p;
  const auto lastBlank = p.rfind(' ');
  if (lastBlank == kNone) {
    if (p.starts_with('-')) {
      SetOpenStart(beforeCommonEra_, commonEra_);
      p.insert(0, kLow);
      return Finished(p);
    }
    return StartsWithDigit(p) ? Finished(p) : Normal(s);
  }
  switch (ChronologicalRange(record_, p, lastBlank, beforeCommonEra_, commonEra_)) {
  case 1:
    return p;
  case 2:
    return Finished(p);
  default:
    break;
  }
  p = original;
  if (StartsWithDigit(p) || FindPeriodInWords(p))
    return Finished(p);
  return Normal(original);
}

// A trailing qualifier in parentheses that does not begin with a digit is dropped; a month and
// day in it ("1990 (May 5)") become the month key.
void ChronologicalKey::DropTrailingQualifier(std::string &s, const std::string &original) {
  if (!s.ends_with(')'))
    return;
  const auto qualifier = s.rfind(" (");
  if (qualifier == kNone)
    return;
  // The qualifier is found again in the text as passed: upper-casing UTF-8 can change the number
  // of octets before it ("\xC4\xB1" becomes "I"), so the positions of the two need not agree.
  const auto qualifierAsPassed = original.rfind(" (");
  std::string q =
      Normal(From(original, (qualifierAsPassed == kNone ? qualifier : qualifierAsPassed) + 2));
  if (StartsWithDigit(q))
    return;
  if (IsMonth(q)) {
    if (const auto blank = q.find(' '); blank != kNone) {
      q = Trimmed(From(q, blank + 1));
      month_ += DayDigits(Before(q, q.find(' ')));
    }
  }
  s.erase(qualifier);
}

// The period of a text that starts with words: after a comma ("World War, 1939-1945"), a month
// ("Early modern, May 1500"), " OF " or " DE ", or a " TO " range. False when there is none.
bool ChronologicalKey::FindPeriodInWords(std::string &p) {
  for (auto comma = p.rfind(','); comma != kNone;
       comma = comma == 0 ? kNone : p.rfind(',', comma - 1)) {
    std::string t = Trimmed(From(p, comma + 1));
    if (StartsWithDigit(t)) {
      // The text after the comma, trimmed: "WAR,1939" keeps its first digit.
      p = t;
      return true;
    }
    if (IsMonth(t)) {
      const auto blank = t.find(' ');
      if (blank == kNone)
        return true;
      t = Trimmed(From(t, blank + 1));
      const auto dayEnd = t.find(' ');
      if (dayEnd == kNone) {
        p = t;
      } else {
        month_ += DayDigits(Before(t, dayEnd));
        p = dayEnd + 1 < t.size() && IsNonZeroDigit(t[dayEnd + 1]) ? t.substr(dayEnd + 1) : t;
      }
      return true;
    }
  }
  for (std::string_view word : {" OF ", " DE "}) {
    if (const auto at = p.rfind(word); at != kNone) {
      std::string rest = Trimmed(From(p, at + word.size()));
      if (StartsWithDigit(rest)) {
        p = std::move(rest);
        return true;
      }
    }
  }
  if (IsMonth(record_.SafeUCase(p))) {
    if (const auto blank = p.find(' '); blank != kNone) {
      p = Trimmed(From(p, blank + 1));
      if (p.size() > 3 && IsNonZeroDigit(p[0]) && IsDigit(p[1]) && IsDigit(p[2]) && IsDigit(p[3]))
        return true;
    }
  }
  month_.clear();
  if (const auto to = p.find(" TO "); DigitFollows(p, to)) {
    p = Trimmed(From(p, to + 4));
    return true;
  }
  return false;
}

// The key of a range "start-end" or a single date, either possibly with a month and day.
std::string ChronologicalKey::Finished(const std::string &p) {
  std::string start;
  std::string end;
  if (const auto hyphen = p.find('-'); hyphen != kNone) {
    start = Normal(Before(p, hyphen));
    end = Normal(From(p, hyphen + 1));
    if (end.empty())
      end = kHigh;
  } else {
    start = Normal(p);
    end = start;
  }
  if (const auto blank = start.find(' '); blank != kNone) {
    const std::string rest = start.substr(blank + 1);
    if (IsMonth(rest)) {
      const std::string monthAndDay = Trimmed(rest);
      start.erase(blank);
      if (const auto dayAt = monthAndDay.find(' '); dayAt != kNone)
        month_ += DayDigits(Trimmed(From(monthAndDay, dayAt + 1)));
    }
  }
  start = PaddedToFour(DigitsOnly(start));
  end = DigitsOnly(end);
  end = end.size() > 4 ? end.substr(0, 4) : PaddedToFour(end);

  if (beforeCommonEra_) {
    start = std::string(kLow) + PaddedToFour(Decimal(kHighValue - ValueOf(start)));
    end = commonEra_ ? PaddedToFour(Decimal(kHighValue - ValueOf(end))) : std::string(kLow) + end;
  } else {
    end = PaddedToFour(Decimal(kHighValue - ValueOf(end)));
  }
  if (!month_.empty())
    start += "E" + month_;
  return start + (beforeCommonEra_ && commonEra_ ? "C" : "D") + end;
}

} // namespace

std::string Utf8MarcRecordClass::SfdSortingFormY(const std::string &sSfdText) {
  return ChronologicalKey(*this).Of(sSfdText);
}

Integer Utf8MarcRecordClass::ChronologicalRangeSortForm(std::string &sRangeText,
                                                        Long lLastBlankPosition,
                                                        bool &bBeforeCommonEra, bool &bCommonEra) {
  const std::size_t lastBlank =
      lLastBlankPosition < 1 ? kNone : static_cast<std::size_t>(lLastBlankPosition) - 1;
  return ChronologicalRange(*this, sRangeText, lastBlank, bBeforeCommonEra, bCommonEra);
}

bool Utf8MarcRecordClass::ParseMonthName(const std::string &sText, std::string &sMonthNumber) {
  const std::string_view firstThree = std::string_view(sText).substr(0, 3);
  const MonthRow *row = nullptr;
  for (const MonthRow &candidate : kMonths)
    if (candidate.abbreviation == firstThree)
      row = &candidate;
  if (row == nullptr) {
    sMonthNumber.clear();
    return false;
  }
  sMonthNumber = row->number;
  const std::string normal = NormString(sText, true);
  if (normal + ' ' == row->fullName)
    return true;
  // The name may be cut short ("SEPT", "JAN"), but only at the end of a word: the normal form
  // completed by the rest of the full name must agree with it up to a blank.
  const std::string completed =
      normal + std::string(row->fullName.substr(3, row->fullName.size() - 4)) + ' ';
  const std::size_t shorter = std::min(completed.size(), row->fullName.size());
  std::size_t differ = 0;
  while (differ < shorter && completed[differ] == row->fullName[differ])
    ++differ;
  if (differ == shorter || completed[differ] == ' ')
    return true;
  sMonthNumber.clear();
  return false;
}

bool Utf8MarcRecordClass::DigitFollowsTo(const std::string &sText, Long lPosition) {
  return lPosition >= 1 && DigitFollows(sText, static_cast<std::size_t>(lPosition) - 1);
}

} // namespace vellum
