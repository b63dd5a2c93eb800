// Series-numbering patterns: the rules as free functions, and the record object's members on them.
#include "cataloging/series_patterns.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "charprops/category_tables.h"
#include "charprops/marc8_octet_classes.h"
#include "record/octets.h"
#include "record/string_utilities.h"
#include "record/utf8_marc_record.h"

namespace vellum {
namespace cataloging {
namespace {

using charprops::GeneralCategory;

// Tested in this order: a longer prefix that begins like a shorter one must come after it.
constexpr std::array<std::string_view, 3> kMatchingFormPrefixes = {"N F ", "NEW SER ", "NOUV SER "};
constexpr std::array<std::string_view, 7> kWrittenPrefixes = {
    "N.F.", "N. F.", "NEW SER.", "NEW SER ", "NOUV.SER.", "NOUV SER ", "NOUV. SER."};
// Numbers joined by one of these merge; "0,0" goes before "0, 0" on purpose.
constexpr std::array<std::string_view, 5> kNumberJoins = {" ", "-", ",", ", ", "."};

// Taking "0" and the join away from the first "0<join>0", again and again, in one pass: what
// stays in front of a removal never changes, and the "0" after it is looked at again.
std::string MergeNumbers(std::string_view text, std::string_view join) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t next = i + 1 + join.size();
    if (text[i] == '0' && next < text.size() && text.substr(i + 1, join.size()) == join &&
        text[next] == '0') {
      i = next;
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

std::string CollapseRuns(std::string_view text, char repeated) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c != repeated || out.empty() || out.back() != repeated) {
      out.push_back(c);
    }
  }
  return out;
}

constexpr bool IsAsciiUpper(char c) noexcept { return c >= 'A' && c <= 'Z'; }
constexpr bool IsAsciiLower(char c) noexcept { return c >= 'a' && c <= 'z'; }

// A capital that neither follows nor precedes a small letter stands for a letter of the pattern.
// At the start only the MARC-8 category of the next octet counts, so a special small letter after
// it keeps it as well; elsewhere only the ASCII small letters do.
std::string LettersAndDigitsMarc8(std::string_view t) {
  const std::size_t n = t.size();
  std::string out(t);
  for (std::size_t i = 0; i < n; ++i) {
    const char c = t[i];
    if (IsAsciiUpper(c)) {
      const bool inWord =
          i == 0 ? n > 1 &&
                       charprops::marc8::kOctetTables.category[static_cast<unsigned char>(t[1])] ==
                           GeneralCategory::kLl
                 : IsAsciiLower(t[i - 1]) || (i + 1 < n && IsAsciiLower(t[i + 1]));
      if (!inWord) {
        out[i] = 'A';
      }
    } else if (octets::IsAsciiDigit(c)) {
      out[i] = '0';
    }
  }
  return out;
}

GeneralCategory CategoryAt(std::string_view t, std::size_t at, std::size_t length) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < length; ++i) {
    value = (value << 8) | static_cast<unsigned char>(t[at + i]);
  }
  return length == 0 ? GeneralCategory::kNone : charprops::CategoryOfOctetValue(value);
}

std::string LettersAndDigitsUtf8(std::string_view t) {
  using enum GeneralCategory;
  std::string out;
  out.reserve(t.size());
  GeneralCategory before = kNone;
  std::size_t at = 0;
  std::size_t length = octets::Utf8CharacterLength(t, 0);
  GeneralCategory current = CategoryAt(t, 0, length);
  while (at < t.size()) {
    const std::size_t nextAt = at + length;
    const std::size_t nextLength = octets::Utf8CharacterLength(t, nextAt);
    const GeneralCategory after = CategoryAt(t, nextAt, nextLength);
    if ((current == kLu || current == kLt) && before != kLl && after != kLl) {
      out.push_back('A');
    } else if (current == kNd || current == kNl || current == kNo) {
      out.push_back('0');
    } else {
      out.append(t.substr(at, length));
    }
    before = current;
    current = after;
    at = nextAt;
    length = nextLength;
  }
  return out;
}

} // namespace

std::string ReduceMatchingFormToPattern(std::string_view matchingForm) {
  std::string_view t = TrimBlanks(matchingForm);
  for (const std::string_view prefix : kMatchingFormPrefixes) {
    if (t.starts_with(prefix)) {
      t = TrimBlanks(t.substr(prefix.size()));
      break;
    }
  }
  if (t.ends_with(" ETC")) {
    t = TrimBlanks(t.substr(0, t.size() - 4));
  }
  std::string digits(t);
  for (char &c : digits) {
    if (octets::IsAsciiDigit(c)) {
      c = '0';
    }
  }
  std::string out = CollapseRuns(MergeNumbers(digits, " "), '0');
  if (out.size() > 4 && out.ends_with(" ETC")) {
    out.resize(out.size() - 4);
  }
  return out;
}

std::string ReduceNumberingToPattern(std::string_view text, std::string_view upperCased,
                                     bool utf8) {
  std::string_view t = text;
  if (upperCased.ends_with(" ETC.")) {
    t = TrimBlanks(t.substr(0, t.size() - std::min<std::size_t>(4, t.size())));
    if (t.ends_with(',')) {
      t = TrimBlanks(t.substr(0, t.size() - 1));
    }
  }
  for (const std::string_view prefix : kWrittenPrefixes) {
    if (upperCased.starts_with(prefix)) {
      t = TrimBlanks(t.substr(std::min(prefix.size(), t.size())));
      break;
    }
  }
  std::string out = utf8 ? LettersAndDigitsUtf8(t) : LettersAndDigitsMarc8(t);
  for (const std::string_view join : kNumberJoins) {
    out = MergeNumbers(out, join);
  }
  out = CollapseRuns(CollapseRuns(out, '0'), 'A');
  if (out.ends_with("A.") || out.ends_with("0.")) {
    out = std::string(TrimBlanks(std::string_view(out).substr(0, out.size() - 1)));
  }
  return out;
}

} // namespace cataloging

namespace {

// The scheme the caller had comes back however the matching form is left, by an error included.
class SchemeRestorer {
public:
  explicit SchemeRestorer(Utf8MarcRecordClass &record)
      : record_(record), saved_(record.NormalizationScheme()) {}
  ~SchemeRestorer() {
    try {
      record_.NormalizationScheme(saved_);
    } catch (...) { // NOLINT(bugprone-empty-catch): the saved scheme was accepted once already
    }
  }
  SchemeRestorer(const SchemeRestorer &) = delete;
  SchemeRestorer &operator=(const SchemeRestorer &) = delete;

private:
  Utf8MarcRecordClass &record_;
  std::string saved_;
};

} // namespace

// UTF-8 text is matched under the scheme "V" whatever the caller chose; MARC-8 text under the
// scheme in force.
std::string
Utf8MarcRecordClass::ReduceSeriesNumberingToPattern1(const std::string &sSeriesNumbering) {
  std::string matchingForm;
  if (Utf8Mode) {
    const SchemeRestorer restorer(*this);
    NormalizationScheme("V");
    matchingForm = NormString(sSeriesNumbering, true);
  } else {
    matchingForm = NormString(sSeriesNumbering, true);
  }
  return cataloging::ReduceMatchingFormToPattern(matchingForm);
}

std::string
Utf8MarcRecordClass::ReduceSeriesNumberingToPattern2(const std::string &sSeriesNumbering) {
  return cataloging::ReduceNumberingToPattern(sSeriesNumbering, SafeUCase(sSeriesNumbering),
                                              Utf8Mode);
}

} // namespace vellum
