#include "platform/local_time.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "support/fixed_clock.h"

namespace vellum::platform {
namespace {

using test_support::FixedClock;
using test_support::LocalInstant;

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

// The present moment is the installed clock's, and a clock installed inside another gives the
// outer one back when it goes.
TEST(LocalTimeTest, ThePresentMomentIsTheInstalledClocks) {
  const std::time_t outer = LocalInstant(1999, 12, 31, 23, 59, 59);
  const std::time_t inner = LocalInstant(2024, 2, 29, 13, 5, 7);
  ASSERT_NE(outer, static_cast<std::time_t>(-1));
  FixedClock outerClock(outer);
  EXPECT_EQ(Now(), outer);
  {
    FixedClock innerClock(inner);
    EXPECT_EQ(Now(), inner);
    EXPECT_EQ(LocalTimeText("%Y%m%d%H%M%S", 14), "20240229130507");
  }
  EXPECT_EQ(LocalTimeText("%Y%m%d%H%M%S", 14), "19991231235959");
  EXPECT_EQ(LocalTimeText("%Y%m%d", 6), "000000");
}

} // namespace
} // namespace vellum::platform
