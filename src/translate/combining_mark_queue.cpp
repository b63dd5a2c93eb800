/*
 * Holds combining marks back and writes them out in order of their class, and finds the class of a
 * mark. Both push calls share one insertion that keeps the held marks sorted, so a flush only
 * walks them and empties the queue. Classes come from searching a list passed in or, for UTF-8
 * marks, from two arrays filled at compile time.
 */
#include "translate/combining_mark_queue.h"

#include <algorithm>

#include "record/combining_mark_lists.h"
#include "record/octets.h"

namespace vellum::combining_marks {

void MarkQueue::Push(std::string_view mark, std::uint8_t combiningClass) {
  Insert(mark, combiningClass, false);
}

void MarkQueue::PushEarlier(std::string_view mark, std::uint8_t combiningClass) {
  Insert(mark, combiningClass, true);
}

// Classes ascend; within a class the marks keep their order in the text.
void MarkQueue::Insert(std::string_view mark, std::uint8_t combiningClass, bool beforeItsClass) {
  Held held{};
  // A mark longer than the fixed array is cut to its capacity, which keeps the copy below in
  // bounds.
  held.size = static_cast<std::uint8_t>(std::min(mark.size(), held.octets.size()));
  std::copy_n(mark.begin(), held.size, held.octets.begin());
  held.combiningClass = combiningClass;
  const auto classOf = [](const Held &other) { return other.combiningClass; };
  // With classes 220, 230, 230 held, a new 230 goes in at index 1 by the lower bound and at index
  // 3 by the upper bound.
  const auto at = beforeItsClass ? std::ranges::lower_bound(held_, combiningClass, {}, classOf)
                                 : std::ranges::upper_bound(held_, combiningClass, {}, classOf);
  held_.insert(at, held);
}

void MarkQueue::FlushInto(std::string &out) {
  for (const Held &held : held_) {
    out.append(held.octets.data(), held.size);
  }
  // Without this the next flush would write the same marks again.
  held_.clear();
}

std::uint8_t ClassInList(std::string_view mark, std::string_view classList) {
  if (mark.empty()) {
    return 0;
  }
  const std::size_t at = classList.find(mark);
  // Three digits must follow the mark; a match too near the end of the list counts as class 0, as
  // does a mark not found.
  if (at == std::string_view::npos || at + mark.size() + 3 > classList.size()) {
    return 0;
  }
  const std::string_view digits = classList.substr(at + mark.size(), 3);
  int value = 0;
  for (const char digit : digits) {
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
  std::array<std::uint8_t, 0x70> diacritics{};
  std::array<std::uint8_t, 0x10> halves{};
};

constexpr MarkClasses BuildMarkClasses() {
  MarkClasses classes;
  const std::string_view list = kUtf8Classes.View();
  std::size_t at = 0;
  while (at < list.size()) {
    const auto lead = static_cast<unsigned char>(list[at]);
    const std::size_t length = octets::AnnouncedOctetCount(lead);
    char32_t codePoint = 0;
    if (length == 2) {
      // The octets CC 81 give (0x0C << 6) | 0x01 = 0x0301.
      codePoint = (char32_t(lead & 0x1F) << 6) | (static_cast<unsigned char>(list[at + 1]) & 0x3F);
    } else {
      codePoint = (char32_t(lead & 0x0F) << 12) |
                  (char32_t(static_cast<unsigned char>(list[at + 1]) & 0x3F) << 6) |
                  (static_cast<unsigned char>(list[at + 2]) & 0x3F);
    }
    const std::string_view digits = list.substr(at + length, 3);
    const auto value = static_cast<std::uint8_t>((digits[0] - '0') * 100 + (digits[1] - '0') * 10 +
                                                 digits[2] - '0');
    if (codePoint >= 0x0300 && codePoint < 0x0370) {
      classes.diacritics[codePoint - 0x0300] = value;
    } else if (codePoint >= 0xFE20 && codePoint < 0xFE30) {
      classes.halves[codePoint - 0xFE20] = value;
    } else {
      // Reached during constant evaluation, a throw stops the build, so a list entry outside both
      // ranges cannot be dropped silently.
      throw "a combining mark outside the two ranges of the class table";
    }
    at += length + 3;
  }
  return classes;
}

// Code points the list doesn't name keep the zero their array started with.
constexpr MarkClasses kMarkClasses = BuildMarkClasses();

} // namespace

std::uint8_t ClassOfUtf8Mark(std::string_view utf8) {
  if (utf8.size() == 2) {
    const auto lead = static_cast<unsigned char>(utf8[0]);
    const auto trail = static_cast<unsigned char>(utf8[1]);
    if ((lead == 0xCC || lead == 0xCD) && octets::IsContinuationOctet(trail)) {
      const unsigned codePoint = ((lead & 0x1Fu) << 6) | (trail & 0x3Fu);
      // Lead CD reaches up to U+037F, past the array: CD AF gives index 0x6F, the last one, while
      // CD B0 gives U+0370 and so class 0.
      return codePoint < 0x0370 ? kMarkClasses.diacritics[codePoint - 0x0300] : 0;
    }
  } else if (utf8.size() == 3 && utf8[0] == '\xEF' && utf8[1] == '\xB8') {
    const auto trail = static_cast<unsigned char>(utf8[2]);
    // EF B8 A0 is U+FE20, so the last octet less A0 is the index.
    if (trail >= 0xA0 && trail < 0xB0) {
      return kMarkClasses.halves[trail - 0xA0];
    }
  }
  return 0;
}

} // namespace vellum::combining_marks
