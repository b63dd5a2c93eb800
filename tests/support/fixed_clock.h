// A clock that stands still at one local date and time, for tests of what is stamped with the
// present moment: while it lives, the record objects of the calling thread read that moment, so a
// test depends neither on when it runs nor on how fast.
#pragma once

#include <ctime>
#include <utility>

#include "platform/local_time.h"

namespace vellum::test_support {

// The instant of a local date and time, whatever the zone the test runs in.
inline std::time_t LocalInstant(int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

class FixedClock {
public:
  explicit FixedClock(std::time_t instant)
      : previous_(platform::SetClock([instant] { return instant; })) {}
  // 29 February 2024, 13:05:07 local time: a leap day, and no field of it is zero.
  FixedClock() : FixedClock(LocalInstant(2024, 2, 29, 13, 5, 7)) {}
  ~FixedClock() { platform::SetClock(std::move(previous_)); }
  FixedClock(const FixedClock &) = delete;
  FixedClock &operator=(const FixedClock &) = delete;

private:
  platform::Clock previous_;
};

} // namespace vellum::test_support
