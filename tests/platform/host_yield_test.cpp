#include "platform/host_yield.h"

#include <gtest/gtest.h>

#include <utility>

namespace vellum::platform {
namespace {

TEST(HostYieldTest, YieldDoesNothingTellsWhetherAHookWouldRun) {
  ASSERT_TRUE(YieldDoesNothing()) << "no hook is installed by default";
  int calls = 0;
  bool answerInsideTheHook = false;
  YieldHook previous = SetYieldHook([&] {
    ++calls;
    answerInsideTheHook = YieldDoesNothing();
  });
  EXPECT_FALSE(YieldDoesNothing());
  YieldToHost();
  EXPECT_EQ(calls, 1);
  // A hook that is running is not run again, so a yield from inside it does nothing.
  EXPECT_TRUE(answerInsideTheHook);
  SetYieldHook(std::move(previous));
  EXPECT_TRUE(YieldDoesNothing());
}

} // namespace
} // namespace vellum::platform
