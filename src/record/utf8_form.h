// The UTF-8 octets of one UTF-16 code unit, worked out at compile time wherever the unit is a
// constant: one octet below U+0080, two below U+0800 and three from there on, a lone surrogate
// included.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vellum {

class Utf8Form {
public:
  constexpr Utf8Form() = default;
  constexpr explicit Utf8Form(char16_t unit) {
    const unsigned u = unit;
    if (u < 0x80) {
      Push(u);
    } else if (u < 0x800) {
      Push(0xC0 | (u >> 6));
      Push(0x80 | (u & 0x3F));
    } else {
      Push(0xE0 | (u >> 12));
      Push(0x80 | ((u >> 6) & 0x3F));
      Push(0x80 | (u & 0x3F));
    }
  }

  constexpr std::string_view View() const { return {octets_.data(), size_}; }

private:
  constexpr void Push(unsigned octet) { octets_[size_++] = static_cast<char>(octet); }

  std::array<char, 3> octets_{};
  std::uint8_t size_ = 0;
};

} // namespace vellum
