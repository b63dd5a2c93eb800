#include "platform/local_time.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace vellum::platform {
namespace {

// The instant of a local date and time, whatever the zone the test runs in.
std::time_t LocalInstant(int year, int month, int day, int hour, int minute, int second) {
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

TEST(LocalTimeTest, WritesTheLocalTimeOfAnInstant) {
  const std::time_t instant = LocalInstant(2024, 2, 29, 13, 5, 7);
  ASSERT_NE(instant, static_cast<std::time_t>(-1));
  struct Case {
    const char *format;
    std::size_t length;
    std::string text;
  };
  const Case cases[] = {
      {"%Y%m%d%H%M%S", 14, "20240229130507"},
      {"%y%m%d", 6, "240229"},
      // A text of another length than asked for gives zeros of the length asked for.
      {"%Y%m%d", 6, "000000"},
      {"%y%m%d", 8, "00000000"},
      {"", 0, ""},
      {"%Y", 100, std::string(100, '0')},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(LocalTimeText(c.format, c.length, instant), c.text);
  }
}

TEST(LocalTimeTest, ThePresentMomentHasTheWidthAskedFor) {
  const std::string stamp = LocalTimeText("%Y%m%d%H%M%S", 14);
  ASSERT_EQ(stamp.size(), 14u);
  EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_NE(stamp, std::string(14, '0'));
}

} // namespace
} // namespace vellum::platform
