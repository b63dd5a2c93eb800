// Nonfiling characters: the words at the start of a title or heading that filing and matching pass
// over. A record marks them either with a non-sort zone (text between the non-sort begin and end
// marks) or with a nonfiling indicator whose digit counts the characters to pass over. These tag
// lists are not those of the MARC-8 field translator, which corrects indicators of its own set of
// tags: the two differ on purpose.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "record/octets.h"
#include "record/subfield_walk.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

using octets::kDelimiter;

struct NonfilingEntry {
  std::string_view tag;
  int indicator;
};
constexpr NonfilingEntry kAuthority[] = {{"130", 2}, {"430", 2}, {"530", 2}};
constexpr NonfilingEntry kBibliographic[] = {{"130", 1}, {"240", 2}, {"242", 2}, {"243", 2},
                                             {"245", 2}, {"440", 2}, {"630", 1}, {"730", 1},
                                             {"740", 1}, {"830", 2}};
constexpr NonfilingEntry kSerialsAndSimilar[] = {
    {"245", 2}, {"440", 2}, {"630", 1}, {"730", 1}, {"740", 1}};

// The last two digits of every listed tag, as numbers 0-99: a tag whose ending is not among them
// is in no list, which settles most tags without a search.
constexpr std::array<bool, 100> kListedTagEndings = [] {
  std::array<bool, 100> endings{};
  const auto note = [&endings](const auto &entries) {
    for (const NonfilingEntry &entry : entries)
      endings[static_cast<std::size_t>((entry.tag[1] - '0') * 10 + (entry.tag[2] - '0'))] = true;
  };
  note(kAuthority);
  note(kBibliographic);
  note(kSerialsAndSimilar);
  return endings;
}();

// Which indicator (1 or 2) of the tag counts nonfiling characters for the record type; 0 for none.
int NonfilingIndicatorNumber(std::string_view recordType, std::string_view tag) {
  using Entry = NonfilingEntry;
  // Every listed tag has three digits; they are compared octet by octet.
  if (tag.size() != 3 || !octets::IsAsciiDigit(tag[1]) || !octets::IsAsciiDigit(tag[2]) ||
      !kListedTagEndings[static_cast<std::size_t>((tag[1] - '0') * 10 + (tag[2] - '0'))]) {
    return 0;
  }
  const auto find = [tag](const auto &entries) {
    for (const Entry &entry : entries) {
      if (entry.tag[0] == tag[0] && entry.tag[1] == tag[1] && entry.tag[2] == tag[2]) {
        return entry.indicator;
      }
    }
    return 0;
  };
  if (recordType == "A") {
    return find(kAuthority);
  }
  if (recordType.size() == 1 &&
      std::string_view("BDFMPSU").find(recordType[0]) != std::string_view::npos) {
    return find(kBibliographic);
  }
  if (recordType == "Q") {
    return find(kSerialsAndSimilar);
  }
  return 0;
}

bool BeginsAt(const std::string &text, std::size_t position, const std::string &mark) {
  return text.compare(position, mark.size(), mark) == 0;
}

// The non-sort marks of the character object, by mode: U+0098 and U+009C in UTF-8, 0x88 and 0x89
// in MARC-8.
constexpr std::string_view kUtf8NonSortBegin = "\xC2\x98";
constexpr std::string_view kUtf8NonSortEnd = "\xC2\x9C";
constexpr std::string_view kMarc8NonSortBegin = "\x88";
constexpr std::string_view kMarc8NonSortEnd = "\x89";

// The searches for the marks, kept out of line so that the pass of HoldsNonSortMark stays small.
__attribute__((noinline)) bool FindsNonSortMark(std::string_view text, bool utf8) {
  if (utf8) {
    return text.find(kUtf8NonSortBegin) != std::string_view::npos ||
           text.find(kUtf8NonSortEnd) != std::string_view::npos;
  }
  return text.find(kMarc8NonSortBegin[0]) != std::string_view::npos ||
         text.find(kMarc8NonSortEnd[0]) != std::string_view::npos;
}

bool HoldsNonSortMark(std::string_view text, bool utf8) {
  // Each mark holds an octet from 80 up, and most texts hold none: one pass over a text of ASCII
  // alone settles it, where the searches for the marks would take two.
  return octets::HoldsOctetFrom80(text) && FindsNonSortMark(text, utf8);
}

} // namespace

bool Utf8MarcRecordClass::FilingTextIsWholeText(std::string_view sRecordType, std::string_view sTag,
                                                std::string_view sIndicators,
                                                std::string_view sText) const {
  // The indicator is read first: it settles the question without a scan of the text.
  const int indicator = NonfilingIndicatorNumber(sRecordType, sTag);
  if (indicator != 0) {
    const auto index = static_cast<std::size_t>(indicator - 1);
    const char digit = index < sIndicators.size() ? sIndicators[index] : '\0';
    if (digit >= '1' && digit <= '9') {
      return false;
    }
  }
  return !HoldsNonSortMark(sText, Utf8Mode);
}

bool Utf8MarcRecordClass::RemoveNonfilingZone(std::string &sTextIn) {
  Utf8CharClass &character = CharObj();
  // Most texts hold no mark at all: nothing to scan for.
  if (!HoldsNonSortMark(sTextIn, Utf8Mode)) {
    return false;
  }
  const std::string begin = Utf8Mode ? character.Utf8NonSortBegin() : character.MarcNonSortBegin();
  const std::string end = Utf8Mode ? character.Utf8NonSortEnd() : character.MarcNonSortEnd();
  bool removed = false;
  // Positions are 0-based here. The scan runs from the end so that a removal never moves text that
  // is still to be scanned; a position past the end of a shortened text holds nothing.
  for (std::size_t a = sTextIn.size(); a-- > 0;) {
    if (a >= sTextIn.size()) {
      continue;
    }
    if (BeginsAt(sTextIn, a, begin)) {
      removed = true;
      bool closed = false;
      for (std::size_t i = a + begin.size(); i < sTextIn.size(); ++i) {
        if (sTextIn[i] == kDelimiter) {
          // The zone ends with its subfield; the delimiter stays.
          sTextIn.erase(a, i - a);
          closed = true;
          break;
        }
        if (BeginsAt(sTextIn, i, end)) {
          sTextIn.erase(a, i + end.size() - a);
          // A zone at the start of the text, or right after a leading delimiter and code,
          // leaves a new first word.
          if (a == 0 || a == 2) {
            sTextIn = UCaseFirstWord(sTextIn, false);
          }
          closed = true;
          break;
        }
      }
      if (!closed) {
        sTextIn.erase(a);
      }
    } else if (BeginsAt(sTextIn, a, end)) {
      // An end mark whose begin mark has not been met: the zone runs back to the start of its
      // subfield, unless a begin mark comes first (that one is handled when the scan reaches it).
      for (std::size_t j = a + 1; j-- > 0;) {
        if (sTextIn[j] == kDelimiter) {
          // From after the delimiter and its code through the end mark. An end mark standing in
          // the place of the code goes whole.
          const std::size_t from = std::min(j + 2, a);
          sTextIn.erase(from, a + end.size() - from);
          sTextIn = UCaseFirstWord(sTextIn, false);
          removed = true;
          break;
        }
        if (BeginsAt(sTextIn, j, begin)) {
          break;
        }
        if (j == 0) {
          sTextIn = UCaseFirstWord(sTextIn.substr(a + end.size()), false);
          removed = true;
        }
      }
    }
  }
  return removed;
}

std::string Utf8MarcRecordClass::RemoveNonfilingCharacters(const std::string &sRecordType,
                                                           const std::string &sTag,
                                                           std::string &sIndicators,
                                                           const std::string &sField) {
  const int indicator = NonfilingIndicatorNumber(sRecordType, sTag);
  const auto indicatorAt = [&sIndicators, indicator]() -> char {
    const auto index = static_cast<std::size_t>(indicator - 1);
    return index < sIndicators.size() ? sIndicators[index] : '\0';
  };
  // Appended when the indicators are shorter than the indicator's number.
  const auto clearIndicator = [this, &sIndicators, indicator]() {
    sIndicators = SafeStuff(sIndicators, indicator, 1, "0");
  };

  std::string text = sField;
  if (RemoveNonfilingZone(text)) {
    // The zone replaces the count; no characters are counted off.
    if (indicator != 0) {
      const char digit = indicatorAt();
      if ((digit >= '1' && digit <= '9') ||
          static_cast<std::size_t>(indicator) > sIndicators.size()) {
        clearIndicator();
      }
    }
    return text;
  }

  // In a whole field the count applies to the text after the first delimiter and "a".
  std::string head;
  std::string rest = sField;
  if (const auto a = field_text::FindSubfield(sField, 'a', HeldCodeForm())) {
    head = sField.substr(0, a->TextOffset());
    rest = sField.substr(a->TextOffset());
  }
  if (indicator == 0) {
    return sField;
  }
  const char digit = indicatorAt();
  const int count = digit >= '1' && digit <= '9' ? digit - '0' : 0;
  clearIndicator();
  if (count == 0) {
    return sField;
  }
  std::size_t drop = 0;
  if (Utf8Mode) {
    for (int n = 0; n < count && drop < rest.size(); ++n) {
      drop += octets::Utf8CharacterLength(rest, drop);
    }
  } else {
    drop = static_cast<std::size_t>(count);
  }
  rest.erase(0, std::min(drop, rest.size()));
  return head + UCaseFirstWord(rest, false);
}

} // namespace vellum
