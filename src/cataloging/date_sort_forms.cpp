// Filing keys of heading dates. Later dates give higher start keys; of two dates with the same
// start the longer span gives the lower end key, so the end year is stored as 9999 minus it.
// B.C. start keys begin "0000" and count down from 99999, so they file before every A.D. year,
// earliest first.
#include "cataloging/date_sort_forms.h"

#include <array>
#include <cstddef>
#include <limits>
#include <utility>

#include "record/string_utilities.h"
#include "record/utf8_marc_record.h"

namespace vellum {
namespace cataloging {
namespace {

// Compares with ASCII digits directly, so the locale plays no part and octets of UTF-8 characters,
// negative where char is signed, are simply not digits.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Every occurrence of pattern (none of the patterns used overlaps itself) replaced, in one pass.
std::string ReplaceAll(std::string_view text, std::string_view pattern,
                       std::string_view replacement) {
  std::string out;
  out.reserve(text.size());
  std::size_t from = 0;
  for (auto at = text.find(pattern); at != std::string_view::npos; at = text.find(pattern, from)) {
    out.append(text.substr(from, at - from));
    out.append(replacement);
    // The search resumes after the match in the source text, so the replacement itself is never
    // searched again.
    from = at + pattern.size();
  }
  out.append(text.substr(from));
  return out;
}

// A shorter text comes back whole, which is why callers put zeros in front when they need a fixed
// width.
std::string LastCharacters(const std::string &text, std::size_t count) {
  return text.size() <= count ? text : text.substr(text.size() - count);
}

// Only widens: a text already longer than width is not cut.
std::string LeftPadded(std::string text, std::size_t width) {
  if (text.size() < width)
    text.insert(0, width - text.size(), '0');
  return text;
}

// Meant for values of zero or more, since zeros would be put in front of a minus sign. The callers
// here subtract a year of at most four digits from 9999 or 99999, so they keep to that.
std::string DigitsOf(std::int64_t value, std::size_t width) {
  return LeftPadded(std::to_string(value), width);
}

struct EraMark {
  std::string_view mark;
  std::string_view commaDropped; // the comma of this is removed
  std::string_view commaBlanked; // failing that, the comma of this becomes a blank
};

constexpr std::array<EraMark, 3> kBeforeCommonEraMarks{{
    {"B.C.", ", B.C.", ",B.C."},
    {"B. C.", ", B. C.", ",B. C."},
    {" BC", ", BC", ""},
}};

constexpr std::array<EraMark, 4> kCommonEraMarks{{
    {"C.E.", ", C.E.", ",C.E."},
    {"C. E.", ", C. E.", ",C. E."},
    {"A.D.", ", A.D.", ",A.D."},
    {"A. D.", ", A. D.", ",A. D."},
}};

// The longer B.C.E. forms go before B.C. so that no stray "E." is left behind.
constexpr std::array<std::string_view, 10> kEraMarksRemoved{
    "B.C.E.", "B. C. E.", "BCE", "B.C.", "B. C.", "C.E.", "C. E.", "A.D.", "A. D.", " AD"};

// Stops at the first row whose mark occurs and changes at most one comma. The mark itself stays in
// the text for RemoveEraAndCircaMarkers to take out.
template <std::size_t N> bool FindEraMark(std::string &text, const std::array<EraMark, N> &marks) {
  for (const EraMark &row : marks) {
    if (text.find(row.mark) == std::string::npos)
      continue;
    // With a blank after the comma the comma can go; without one it has to become the blank, or
    // year and mark would run together. Both "44, B.C." and "44,B.C." end as "44 B.C.".
    if (const auto at = text.find(row.commaDropped); at != std::string::npos)
      text.erase(at, 1);
    else if (const auto comma =
                 row.commaBlanked.empty() ? std::string::npos : text.find(row.commaBlanked);
             comma != std::string::npos)
      text[comma] = ' ';
    return true;
  }
  return false;
}

// The order matters: MonthDayKey takes the month number from the index plus one.
constexpr std::array<std::string_view, 12> kMonthPrefixes{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

bool IsCenturyWord(std::string_view word) {
  return word == "CENT" || word == "CENTURY" || word == "CENTURIES";
}

// "18TH CENTURY" becomes "1700-1799" and "17TH-18TH CENTURIES" "1600-1799"; any other text
// comes back as it is. Only the last four digits of each year are kept, so a 400th century
// wraps to 9900-9999 rather than failing.
std::string CenturiesAsYears(std::string text, const DateNormalizer &normalize) {
  const auto lastBlank = text.rfind(' ');
  if (lastBlank == std::string::npos ||
      !IsCenturyWord(normalize(std::string_view(text).substr(lastBlank + 1))))
    return text;
  std::string_view numbers = TrimBlanks(std::string_view(text).substr(0, lastBlank));
  // Only the last word before the century word counts, so "EARLY 17TH" is read as "17TH".
  if (const auto blank = numbers.rfind(' '); blank != std::string_view::npos)
    numbers = numbers.substr(blank + 1);
  const auto hyphen = numbers.find('-');
  const std::int64_t first =
      LeadingNumberValue(hyphen == std::string_view::npos ? numbers : numbers.substr(0, hyphen)) -
      1;
  const std::int64_t second = LeadingNumberValue(hyphen == std::string_view::npos
                                                     ? numbers
                                                     : TrimBlanks(numbers.substr(hyphen + 1))) -
                              1;
  // For "18TH", first is 17 and "00001700" is cut to "1700"; the line for second gives "1799" in
  // the same way. The 1st century gives "0000-0099", whose start DateSortKey turns into "0001".
  std::string years = LastCharacters("0000" + std::to_string(first) + "00", 4);
  years += '-';
  years += LastCharacters("0000" + std::to_string(second) + "99", 4);
  return years;
}

struct DatePart {
  std::string year;      // four digits
  std::string extension; // "00" or a month-day key
};

// Splits one side of a date into year and month-day. What it keeps is copied into strings, so the
// text passed in may be a temporary.
DatePart KeyOfPart(std::string_view part, const DateNormalizer &normalize) {
  // Skips words before the year. A part without digits, such as the end of "1900-", becomes year
  // "0000".
  while (!part.empty() && !IsDigit(part.front()))
    part = TrimBlanks(part.substr(1));
  if (part.empty())
    part = "0000";
  DatePart key{"", "00"};
  // The year is looked for in the first four characters and the rest is read as month and day.
  // "476 MAY 4" splits into "476 " and "MAY 4", giving "0476" and "0504".
  if (part.size() > 4) {
    std::string monthDay = MonthDayKey(TrimBlanks(part.substr(4)), normalize);
    if (!monthDay.empty())
      key.extension = std::move(monthDay);
    part = part.substr(0, 4);
  }
  for (char c : part)
    if (IsDigit(c))
      key.year += c;
  key.year = LeftPadded(std::move(key.year), 4);
  return key;
}

} // namespace

// Skips blanks, takes an optional sign and stops at the first character that is not a digit, so
// "18TH" gives 18 and a text without a leading number gives 0.
std::int64_t LeadingNumberValue(std::string_view text) {
  std::size_t at = text.find_first_not_of(' ');
  if (at == std::string_view::npos)
    return 0;
  const bool negative = text[at] == '-';
  if (text[at] == '-' || text[at] == '+')
    ++at;
  std::size_t end = at;
  while (end < text.size() && IsDigit(text[end]))
    ++end;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  for (std::size_t i = at; i < end; ++i) {
    const int digit = text[i] - '0';
    // The test comes before the multiplication, since signed overflow is undefined. A number too
    // large is read again from its first eighteen digits, with the sign still in front, so the
    // recursion goes one level deep.
    if (value > (kMax - digit) / 10) // eighteen digits always fit, so this ends
      return LeadingNumberValue(text.substr(0, at + 18));
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

// Both searches run, because a span such as "50 B.C.-30 A.D." needs both flags. Call this before
// RemoveEraAndCircaMarkers, which deletes the marks it looks for.
EraFlags DetectEraMarkers(std::string &text) {
  EraFlags flags;
  flags.beforeCommonEra = FindEraMark(text, kBeforeCommonEraMarks);
  flags.commonEra = FindEraMark(text, kCommonEraMarks);
  return flags;
}

// Expects upper-case text, as the marks are compared letter for letter. Each mark becomes a blank
// rather than nothing, so its neighbours stay apart; the loop below collapses the extra blanks.
std::string RemoveEraAndCircaMarkers(std::string_view text) {
  std::string result(text);
  for (std::string_view mark : kEraMarksRemoved)
    result = ReplaceAll(result, mark, " ");
  // "CA." goes only at the very start or after a blank, so that the end of a word such as
  // "AMERICA." is left alone.
  if (result.starts_with("CA."))
    result = std::string(TrimBlanks(std::string_view(result).substr(3)));
  result = ReplaceAll(result, " CA.", " ");

  std::string cleaned;
  cleaned.reserve(result.size());
  for (char c : result) {
    switch (c) {
    case '(':
    case ')':
    case '[':
    case ']':
    case '{':
    case '}':
      break;
    case ' ':
      if (cleaned.empty() || cleaned.back() != ' ')
        cleaned += c;
      break;
    default:
      cleaned += c;
    }
  }
  // Only a comma or period that is the very last character goes: "1900. " keeps its period.
  std::string_view kept = TrimBlanks(cleaned);
  if (!cleaned.empty() && (cleaned.back() == ',' || cleaned.back() == '.'))
    kept = TrimBlanks(std::string_view(cleaned).substr(0, cleaned.size() - 1));
  return std::string(kept);
}

// Gives two digits for the month and two for the day: "MAY 5" becomes "0505" and "MAY" alone
// "0500". An unknown month gives "00", while an empty text gives "", on which KeyOfPart keeps its
// default extension.
std::string MonthDayKey(std::string_view monthAndDay, const DateNormalizer &normalize) {
  if (monthAndDay.empty())
    return {};
  const auto blank = monthAndDay.find(' ');
  const std::string_view monthWord =
      blank == std::string_view::npos ? monthAndDay : monthAndDay.substr(0, blank);
  const std::string_view dayText =
      blank == std::string_view::npos ? std::string_view("00") : monthAndDay.substr(blank + 1);

  std::string key = "00";
  const std::string month = normalize(monthWord);
  for (std::size_t i = 0; i < kMonthPrefixes.size(); ++i) {
    // Three letters are enough, so "SEPT" and "SEPTEMBER" both give "09".
    if (std::string_view(month).substr(0, 3) == kMonthPrefixes[i]) {
      key = DigitsOf(static_cast<std::int64_t>(i + 1), 2);
      break;
    }
  }
  // The prefix guarantees two characters: day 5 makes "005", cut to "05".
  key += LastCharacters("00" + std::to_string(LeadingNumberValue(dayText)), 2);
  return key;
}

// "1914-1918" becomes "191400D808100": start year, extension, letter, 9999 minus 1918, extension.
// "50 B.C.-30 A.D." has both flags and becomes "00009994900C996900".
std::string DateSortKey(std::string upperText, const DateNormalizer &normalize) {
  // The flags must be read while the marks are still in the text; the next step removes them.
  const EraFlags era = DetectEraMarkers(upperText);
  const std::string text = CenturiesAsYears(RemoveEraAndCircaMarkers(upperText), normalize);

  const auto hyphen = text.find('-');
  const std::string_view whole(text);
  const DatePart start = KeyOfPart(
      normalize(hyphen == std::string::npos ? whole : whole.substr(0, hyphen)), normalize);
  // A single date is its own end; that end is read as written, not in normal form.
  const DatePart end = hyphen == std::string::npos
                           ? KeyOfPart(whole, normalize)
                           : KeyOfPart(normalize(whole.substr(hyphen + 1)), normalize);

  std::string key;
  key.reserve(22);
  if (era.beforeCommonEra) {
    const std::int64_t startYear = LeadingNumberValue(start.year);
    // A start year of 0 is treated as year 1, giving 99998; the branch below does the same with
    // "0001".
    key += startYear == 0 ? "000099998" : "0000" + DigitsOf(99999 - startYear, 5);
  } else {
    key += start.year == "0000" ? "0001" : start.year;
  }
  key += start.extension;
  // When the whole span lies before the common era, years count down, so the end is stored as it
  // is: "100-44 B.C." ends in "00000044" and files before the shorter "100-50 B.C.", and no
  // subtraction is needed.
  if (era.beforeCommonEra && !era.commonEra) {
    key += 'D';
    key += LeftPadded(end.year, 8);
  } else {
    key += era.beforeCommonEra ? 'C' : 'D';
    key += DigitsOf(9999 - LeadingNumberValue(end.year), 4);
  }
  key += end.extension;
  return key;
}

// Returns the text from the first four-digit number that does not start with 0, else from the
// first digit 1-9, else all of it: "BATTLE 5, 1944" gives "1944". The result is a view into text.
std::string_view FindDateInString(std::string_view text) {
  // Signed, so that a text under three characters gives a negative count instead of wrapping
  // round. Stopping three short keeps text[i + 3] in range, and a digit found only in the last
  // three characters is not noticed.
  const auto examined = static_cast<std::ptrdiff_t>(text.size()) - 3;
  if (examined < 1)
    return text;
  std::size_t firstDigit = std::string_view::npos;
  for (std::size_t i = 0; i < static_cast<std::size_t>(examined); ++i) {
    if (text[i] < '1' || text[i] > '9')
      continue;
    if (IsDigit(text[i + 1]) && IsDigit(text[i + 2]) && IsDigit(text[i + 3]))
      return text.substr(i);
    if (firstDigit == std::string_view::npos)
      firstDigit = i;
  }
  return firstDigit == std::string_view::npos ? text : text.substr(firstDigit);
}

} // namespace cataloging

namespace {

// The function holds a reference to the record, so it must not outlive it; the callers below use
// it only within one call.
cataloging::DateNormalizer NormalizerOf(Utf8MarcRecordClass &record) {
  return [&record](std::string_view text) { return record.NormString(std::string(text), true); };
}

} // namespace

std::string Utf8MarcRecordClass::SfdSortingFormD(const std::string &sSfdText) {
  // Upper-casing comes first because the era marks and "CA." are matched in capitals.
  return cataloging::DateSortKey(SafeUCase(sSfdText), NormalizerOf(*this));
}

std::string Utf8MarcRecordClass::SfdSortingFormDExtension(const std::string &sMonthAndDay) {
  return cataloging::MonthDayKey(sMonthAndDay, NormalizerOf(*this));
}

// The text is changed too: a comma before an era mark is removed or made a blank.
void Utf8MarcRecordClass::DetectEraMarkers(std::string &sText, bool &bBeforeCommonEra,
                                           bool &bCommonEra) {
  const cataloging::EraFlags flags = cataloging::DetectEraMarkers(sText);
  bBeforeCommonEra = flags.beforeCommonEra;
  bCommonEra = flags.commonEra;
}

std::string Utf8MarcRecordClass::RemoveEraAndCircaMarkers(const std::string &sText) {
  return cataloging::RemoveEraAndCircaMarkers(sText);
}

std::string Utf8MarcRecordClass::FindDateInString(const std::string &sText) {
  return std::string(cataloging::FindDateInString(sText));
}

} // namespace vellum
