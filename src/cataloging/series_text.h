// Text helpers shared by the series-numbering sort forms. Texts are octet strings and every
// position is 1-based; a position past the end reads as the empty text. The tests are substring
// tests, as the caption rules were written against them: a character is "in" a set when the set
// contains it, so the empty text (what a position past the end gives) is in every non-empty set,
// and is a digit.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/windows_1252_case.h"

namespace vellum::cataloging::series {

inline constexpr std::string_view kDigits = "0123456789";
inline constexpr std::string_view kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The n characters of text from position p (fewer when the text ends first, none when p is past
// the end or 0).
constexpr std::string_view Mid(std::string_view text, std::size_t p,
                               std::size_t n = std::string_view::npos) {
  if (p < 1 || p > text.size())
    return {};
  return text.substr(p - 1, n);
}

// The text from position p to the end.
constexpr std::string_view From(std::string_view text, std::size_t p) { return Mid(text, p); }

// The one character at position p, or the empty text past the end.
constexpr std::string_view At(std::string_view text, std::size_t p) { return Mid(text, p, 1); }

// The first n characters and the last n characters.
constexpr std::string_view Left(std::string_view text, std::size_t n) { return text.substr(0, n); }
constexpr std::string_view Right(std::string_view text, std::size_t n) {
  return n >= text.size() ? text : text.substr(text.size() - n);
}

// Whether set contains c; the empty c is in every non-empty set.
constexpr bool InSet(std::string_view c, std::string_view set) {
  return !set.empty() && set.find(c) != std::string_view::npos;
}

// Whether c (one character, as a rule) is a digit by the set test: so the empty text is one.
constexpr bool IsDigit(std::string_view c) { return InSet(c, kDigits); }

// Whether c compares as text with both bounds; the empty text lies in no range.
constexpr bool InRange(std::string_view c, std::string_view low, std::string_view high) {
  return !c.empty() && c >= low && c <= high;
}

// Whether some character of the text is a digit; false for the empty text.
constexpr bool ContainsDigit(std::string_view text) {
  return text.find_first_of(kDigits) != std::string_view::npos;
}

// The text without blanks at either end.
constexpr std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The text before the first blank (all of it when it has none), and the text after that blank
// (empty when it has none).
constexpr std::string_view FirstWord(std::string_view text) {
  return text.substr(0, text.find(' '));
}
constexpr std::string_view AfterFirstWord(std::string_view text) {
  const std::size_t blank = text.find(' ');
  return blank == std::string_view::npos ? std::string_view{} : text.substr(blank + 1);
}

// The text after the last blank, or all of it when it has none.
constexpr std::string_view LastWord(std::string_view text) {
  const std::size_t blank = text.rfind(' ');
  return blank == std::string_view::npos ? text : text.substr(blank + 1);
}

// Takes the first word off the text; two blanks in a row give an empty word.
constexpr std::string_view TakeWord(std::string_view &text) {
  const std::string_view word = FirstWord(text);
  text = AfterFirstWord(text);
  return word;
}

// A blank, the word and a blank.
inline std::string Framed(std::string_view word) {
  std::string framed;
  framed.reserve(word.size() + 2);
  framed.append(1, ' ').append(word).append(1, ' ');
  return framed;
}

// Whether the word, framed, occurs in the blank-separated list. The empty word is in a list only
// where it holds two blanks in a row.
inline bool InWordList(std::string_view word, std::string_view list) {
  return list.find(Framed(word)) != std::string_view::npos;
}

// The text with the n characters at position p replaced by the replacement (n = 0 inserts it
// before p); a position past the end appends the replacement.
inline std::string Stuff(std::string_view text, std::size_t p, std::size_t n,
                         std::string_view replacement) {
  if (p < 1)
    p = 1, n = 0;
  std::string out;
  if (p > text.size()) {
    out.reserve(text.size() + replacement.size());
    out.append(text).append(replacement);
    return out;
  }
  const std::size_t tail = std::min(text.size(), p - 1 + n);
  out.reserve(text.size() + replacement.size());
  out.append(text.substr(0, p - 1)).append(replacement).append(text.substr(tail));
  return out;
}

// Upper and lower case of a text taken as Windows-1252 characters.
inline std::string Upper(std::string_view text) { return platform::Windows1252Upper(text); }
inline std::string Lower(std::string_view text) { return platform::Windows1252Lower(text); }

} // namespace vellum::cataloging::series
