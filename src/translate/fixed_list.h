// A list of at most a fixed number of items in one array: the shape of the look-up tables that
// are built at compile time (from rows written as ranges) and then searched as a span.
#pragma once

#include <array>
#include <cstddef>
#include <span>

namespace vellum {

template <typename Item, std::size_t Capacity> class FixedList {
public:
  constexpr std::span<const Item> Items() const { return {items_.data(), size_}; }
  constexpr std::size_t Size() const { return size_; }

  // Puts `item` at position `at` (at most Size()), moving the items from there up by one.
  constexpr void Insert(std::size_t at, const Item &item) {
    if (size_ == Capacity)
      throw "a FixedList is full: raise its capacity";
    for (std::size_t move = size_; move > at; --move)
      items_[move] = items_[move - 1];
    items_[at] = item;
    ++size_;
  }

private:
  std::array<Item, Capacity> items_{};
  std::size_t size_ = 0;
};

} // namespace vellum
