// The lists of combining marks that the translators consult, built at compile time from the
// named-character table: the marks above and below the letter, in MARC-8 and in UTF-8, in
// alphabetical order of their names (only membership counts), and the class lists, in which every
// mark is followed by its combining class as three digits, in ascending order of its MARC-8 octet.
// The UTF-8 lists end with the Greek marks, which have no MARC-8 octet.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string_view>

#include "record/named_characters.h"
#include "record/octets.h"

namespace vellum::combining_marks {

// Combining marks that UTF-8 text may carry but that no MARC-8 octet and no named character
// stands for.
struct GreekMark {
  char16_t codePoint;
  std::uint8_t combiningClass;
  MarkPosition position;
};
inline constexpr GreekMark kGreekMarks[] = {
    {0x0342, 230, MarkPosition::kAbove}, // perispomeni
    {0x0343, 230, MarkPosition::kAbove}, // koronis
    {0x0344, 230, MarkPosition::kAbove}, // dialytika tonos
    {0x0345, 220, MarkPosition::kBelow}, // ypogegrammeni
};

// The octets of one list, gathered at compile time; any list of marks fits.
class MarkList {
public:
  constexpr void Append(std::string_view octets) {
    for (const char c : octets) {
      if (size_ == octets_.size()) {
        throw std::length_error("combining mark list too long");
      }
      octets_[size_++] = c;
    }
  }
  constexpr void AppendClass(std::uint8_t combiningClass) {
    const char digits[] = {static_cast<char>('0' + combiningClass / 100),
                           static_cast<char>('0' + combiningClass / 10 % 10),
                           static_cast<char>('0' + combiningClass % 10)};
    Append(std::string_view(digits, 3));
  }
  constexpr std::string_view View() const { return {octets_.data(), size_}; }

private:
  std::array<char, 256> octets_{};
  std::size_t size_ = 0;
};

inline constexpr std::size_t kNamedMarkCount =
    std::count_if(std::begin(kNamedCharacters), std::end(kNamedCharacters),
                  [](const NamedCharacter &row) { return row.IsCombiningMark(); });

using MarkRows = std::array<const NamedCharacter *, kNamedMarkCount>;

template <class Less> constexpr MarkRows NamedMarksSortedBy(Less less) {
  MarkRows marks{};
  std::size_t count = 0;
  for (const NamedCharacter &row : kNamedCharacters) {
    if (row.IsCombiningMark()) {
      marks[count++] = &row;
    }
  }
  std::sort(marks.begin(), marks.end(), less);
  return marks;
}

inline constexpr MarkRows kMarksByName = NamedMarksSortedBy(
    [](const NamedCharacter *a, const NamedCharacter *b) { return a->name < b->name; });
inline constexpr MarkRows kMarksByOctet = NamedMarksSortedBy(
    [](const NamedCharacter *a, const NamedCharacter *b) { return a->marc8 < b->marc8; });

enum class Form { kMarc8, kUtf8 };

constexpr MarkList PositionList(MarkPosition position, Form form) {
  MarkList list;
  for (const NamedCharacter *mark : kMarksByName) {
    if (mark->position == position) {
      list.Append(form == Form::kMarc8 ? mark->marc8 : mark->utf8.View());
    }
  }
  if (form == Form::kUtf8) {
    for (const GreekMark &mark : kGreekMarks) {
      if (mark.position == position) {
        list.Append(octets::Utf8Form(mark.codePoint).View());
      }
    }
  }
  return list;
}

constexpr MarkList ClassList(Form form) {
  MarkList list;
  for (const NamedCharacter *mark : kMarksByOctet) {
    list.Append(form == Form::kMarc8 ? mark->marc8 : mark->utf8.View());
    list.AppendClass(mark->combiningClass);
  }
  if (form == Form::kUtf8) {
    for (const GreekMark &mark : kGreekMarks) {
      list.Append(octets::Utf8Form(mark.codePoint).View());
      list.AppendClass(mark.combiningClass);
    }
  }
  return list;
}

inline constexpr MarkList kMarc8Above = PositionList(MarkPosition::kAbove, Form::kMarc8);
inline constexpr MarkList kMarc8Below = PositionList(MarkPosition::kBelow, Form::kMarc8);
inline constexpr MarkList kUtf8Above = PositionList(MarkPosition::kAbove, Form::kUtf8);
inline constexpr MarkList kUtf8Below = PositionList(MarkPosition::kBelow, Form::kUtf8);
inline constexpr MarkList kMarc8Classes = ClassList(Form::kMarc8);
inline constexpr MarkList kUtf8Classes = ClassList(Form::kUtf8);

} // namespace vellum::combining_marks
