// Text produced from its end towards its start, for the conversions whose every step depends on
// what the text after it has already become. Pieces are put in front one after another and the
// octets are held last first, so that putting a piece in front appends and reading the start of
// what has been produced reads the end of the buffer; Finish turns the buffer round once.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

namespace vellum::legacy {

class ReversedText {
public:
  explicit ReversedText(std::size_t expectedSize) { reversed_.reserve(expectedSize); }

  // Puts a piece, in its written order, in front of everything produced so far.
  void Prepend(std::string_view piece) { reversed_.append(piece.rbegin(), piece.rend()); }
  void Prepend(char octet) { reversed_.push_back(octet); }

  std::size_t size() const { return reversed_.size(); }
  bool empty() const { return reversed_.empty(); }

  // The octet `index` places from the start of what has been produced.
  char At(std::size_t index) const { return reversed_[reversed_.size() - 1 - index]; }
  void SetFront(char octet) { reversed_.back() = octet; }

  // Copies the first `count` octets produced, in order, to `out`.
  void CopyFront(std::size_t count, char *out) const {
    std::reverse_copy(reversed_.end() - Offset(count), reversed_.end(), out);
  }

  // Puts an octet right after the first `count` octets produced.
  void InsertAfter(std::size_t count, char octet) {
    reversed_.insert(reversed_.end() - Offset(count), octet);
  }

  // Drops the first `count` octets produced.
  void DropFront(std::size_t count) { reversed_.resize(reversed_.size() - count); }

  std::string Finish() && {
    std::reverse(reversed_.begin(), reversed_.end());
    return std::move(reversed_);
  }

private:
  static std::ptrdiff_t Offset(std::size_t count) { return static_cast<std::ptrdiff_t>(count); }

  std::string reversed_;
};

} // namespace vellum::legacy
