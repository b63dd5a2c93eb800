/*
 * Keeps combining marks sorted by class as they are queued, so that a flush only has to copy them
 * out in order. The class that a caller passes in can come from a search of a class list or, for
 * UTF-8, from a table filled at compile time from the UTF-8 class list. Separate tests tell
 * whether a character, or the start of a text, is a combining diacritic at all; they cover more
 * blocks than the table does.
 */
#include "record/combining_mark_queue.h"

#include <algorithm>
#include <optional>

#include "record/combining_mark_lists.h"
#include "record/octets.h"

namespace vellum::combining_marks {

void MarkQueue::Push(std::string_view mark, std::uint8_t combiningClass, std::uint8_t tag) {
  Insert(mark, combiningClass, tag, false);
}

void MarkQueue::PushEarlier(std::string_view mark, std::uint8_t combiningClass, std::uint8_t tag) {
  Insert(mark, combiningClass, tag, true);
}

// Classes ascend; within a class the marks keep their order in the text.
void MarkQueue::Insert(std::string_view mark, std::uint8_t combiningClass, std::uint8_t tag,
                       bool beforeItsClass) {
  Held held{};
  // The array holds four octets, so a longer mark is cut to its first four; the size is stored
  // because the octets carry no terminator.
  held.size = static_cast<std::uint8_t>(std::min(mark.size(), held.octets.size()));
  std::copy_n(mark.begin(), held.size, held.octets.begin());
  held.combiningClass = combiningClass;
  held.tag = tag;
  const auto classOf = [](const Held &other) { return other.combiningClass; };
  // Both searches rely on the queue already being sorted by class. With classes 220, 230, 230
  // held, a new 230 goes to index 3 by the upper bound, but to index 1, ahead of its equals, by
  // the lower bound.
  const auto at = beforeItsClass ? std::ranges::lower_bound(held_, combiningClass, {}, classOf)
                                 : std::ranges::upper_bound(held_, combiningClass, {}, classOf);
  held_.insert(at, held);
}

void MarkQueue::FlushInto(std::string &out) {
  for (const Held &held : held_) {
    out.append(held.octets.data(), held.size);
  }
  held_.clear();
}

std::uint8_t ClassInList(std::string_view mark, std::string_view classList) {
  if (mark.empty()) {
    return 0;
  }
  const std::size_t at = classList.find(mark);
  // A mark found too near the end to have three octets after it counts as not listed.
  if (at == std::string_view::npos || at + mark.size() + 3 > classList.size()) {
    return 0;
  }
  const std::string_view digits = classList.substr(at + mark.size(), 3);
  int value = 0;
  for (const char digit : digits) {
    // A mark that matches only the first octets of a longer one is followed by a non-digit, and so
    // gets 0.
    if (!octets::IsAsciiDigit(digit)) {
      return 0;
    }
    value = value * 10 + (digit - '0');
  }
  return static_cast<std::uint8_t>(value);
}

namespace {

// The marks lie in two small ranges: the combining diacritics U+0300-U+036F and the half marks
// U+FE20-U+FE2F. One class per code point of each range, read off the UTF-8 class list.
struct MarkClasses {
  // Indexed by code point minus the start of the range; an entry that the list never fills stays
  // 0.
  std::array<std::uint8_t, 0x70> diacritics{};
  std::array<std::uint8_t, 0x10> halves{};
};

constexpr MarkClasses BuildMarkClasses() {
  MarkClasses classes;
  const std::string_view list = kUtf8Classes.View();
  std::size_t at = 0;
  while (at < list.size()) {
    const auto [codePoint, length, wellFormed] = octets::ReadUtf8(list, at);
    if (!wellFormed) {
      // The table is a constexpr variable, so reaching a throw here stops the build instead of
      // raising at run time.
      throw "a combining mark that is no well-formed UTF-8 character";
    }
    const std::string_view digits = list.substr(at + length, 3);
    const auto value = static_cast<std::uint8_t>((digits[0] - '0') * 100 + (digits[1] - '0') * 10 +
                                                 digits[2] - '0');
    if (codePoint >= 0x0300 && codePoint < 0x0370) {
      classes.diacritics[codePoint - 0x0300] = value;
    } else if (codePoint >= 0xFE20 && codePoint < 0xFE30) {
      classes.halves[codePoint - 0xFE20] = value;
    } else {
      throw "a combining mark outside the two ranges of the class table";
    }
    // Steps over the mark and its three digits: five octets for a two-octet mark such as U+0301.
    at += length + 3;
  }
  return classes;
}

constexpr MarkClasses kMarkClasses = BuildMarkClasses();

} // namespace

std::uint8_t ClassOfUtf8Mark(std::string_view utf8) {
  if (utf8.empty()) {
    return 0;
  }
  const octets::Utf8Read read = octets::ReadUtf8(utf8, 0);
  // The text must be exactly one character; a mark with anything after it gets 0.
  if (!read.wellFormed || read.length != utf8.size()) {
    return 0;
  }
  if (read.codePoint >= 0x0300 && read.codePoint < 0x0370) {
    // U+0345, for example, reads entry 0x45, which holds 220.
    return kMarkClasses.diacritics[read.codePoint - 0x0300];
  }
  if (read.codePoint >= 0xFE20 && read.codePoint < 0xFE30) {
    return kMarkClasses.halves[read.codePoint - 0xFE20];
  }
  return 0;
}

// A character can pass here and still have class 0 in the table, as those from U+1AB0, U+1DC0 and
// U+20D0 onwards do.
bool IsCombiningDiacritic(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE20 && c <= 0xFE2F);
}

bool BeginsWithCombiningDiacritic(std::string_view utf8) {
  if (utf8.empty()) {
    return false;
  }
  const octets::Utf8Read read = octets::ReadUtf8(utf8, 0);
  return read.wellFormed && IsCombiningDiacritic(read.codePoint);
}

bool BeginsWithCombiningDiacriticReference(std::string_view marc8) {
  const std::optional<octets::Reference> reference = octets::ReadReference(marc8, 0, true);
  return reference && IsCombiningDiacritic(reference->codePoint);
}

} // namespace vellum::combining_marks
