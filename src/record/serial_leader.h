// The serial test of a leader, shared by the record store's format letter and the displays that
// choose a block by leader/06-07.
#pragma once

#include <string_view>

namespace vellum::record_text {

// Whether leader/06-07 name a serial: "a" followed by "b", "i" or "s". A level missing from the
// pair counts as a serial one.
constexpr bool IsSerialTypeAndLevel(std::string_view typeAndLevel) {
  if (typeAndLevel.empty() || typeAndLevel[0] != 'a') {
    return false;
  }
  return typeAndLevel.size() < 2 ||
         std::string_view("bis").find(typeAndLevel[1]) != std::string_view::npos;
}

// The serial test of a leader as a record holds it: leader/06-07, cut short where it ends.
constexpr bool IsSerialBibliographicLeader(std::string_view leader) {
  return leader.size() > 6 && IsSerialTypeAndLevel(leader.substr(6, 2));
}

// The serial test of a value given for a leader: a value of two octets is leader/06-07 itself, a
// value of three to six octets reaches no leader/06, a longer one is a leader.
constexpr bool IsSerialLeaderValue(std::string_view value) {
  if (value.size() == 2) {
    return IsSerialTypeAndLevel(value);
  }
  return IsSerialBibliographicLeader(value);
}

} // namespace vellum::record_text
