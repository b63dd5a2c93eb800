// The queue of combining marks that a translator holds back until their base character has been
// written. MARC-8 writes a mark before its base, UTF-8 after it; marks stacked on one base come
// out in ascending combining class, marks of one class in the order in which they were queued
// (the canonical order of Unicode, which keeps a stack of accents as it was written).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vellum::combining_marks {

class MarkQueue {
public:
  bool Empty() const { return held_.empty(); }
  std::size_t Size() const { return held_.size(); }
  void Clear() { held_.clear(); }

  // Queues a mark of up to four octets with its combining class, after the marks of its class.
  // The tag is the caller's note on the mark (a writer notes the set it is written in).
  void Push(std::string_view mark, std::uint8_t combiningClass, std::uint8_t tag = 0);
  // The same for a reader going backwards through its text: the mark goes before the marks of its
  // class, which stand after it in the text.
  void PushEarlier(std::string_view mark, std::uint8_t combiningClass, std::uint8_t tag = 0);

  // Appends the held marks in output order and empties the queue.
  void FlushInto(std::string &out);

  // Hands each held mark and its tag to `take`, the last in output order first, and empties the
  // queue: for a writer that builds its output from the end.
  template <class Take> void FlushLastFirst(Take take) {
    for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
      take(std::string_view(it->octets.data(), it->size), it->tag);
    }
    held_.clear();
  }

private:
  struct Held;
  void Insert(std::string_view mark, std::uint8_t combiningClass, std::uint8_t tag,
              bool beforeItsClass);

  struct Held {
    std::array<char, 4> octets;
    std::uint8_t size;
    std::uint8_t combiningClass;
    std::uint8_t tag;
  };
  std::vector<Held> held_; // kept in output order; its storage stays allocated when emptied
};

// The combining class that a class list ("mark, three digits, mark, ...") gives a mark; 0 when
// the list does not hold it.
std::uint8_t ClassInList(std::string_view mark, std::string_view classList);

// The class of a UTF-8 character when it is one of the combining marks that the MARC-8 sets
// hold (the marks of the UTF-8 class list), else 0. A table look-up, no search.
std::uint8_t ClassOfUtf8Mark(std::string_view utf8);

// Whether a character is a combining diacritical mark: one of the blocks that hold such marks
// alone (U+0300-036F, U+1AB0-1AFF, U+1DC0-1DFF, U+20D0-20FF, U+FE20-FE2F).
bool IsCombiningDiacritic(char32_t codePoint);

// Whether a UTF-8 text begins with a combining diacritical mark.
bool BeginsWithCombiningDiacritic(std::string_view utf8);

// Whether a MARC-8 text begins with the reference of a combining diacritical mark ("&#x0301;",
// "&#X0301;"), in which MARC-8 holds a mark that it has no octet for.
bool BeginsWithCombiningDiacriticReference(std::string_view marc8);

} // namespace vellum::combining_marks
