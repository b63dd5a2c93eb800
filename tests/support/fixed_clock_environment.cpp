// Every test of this program runs on one clock that stands still (FixedClock's moment), so that
// nothing a test compares depends on when it runs or on a second passing during it. A test that
// asserts a date names its own clock.
#include <gtest/gtest.h>

#include <optional>

#include "support/fixed_clock.h"

namespace vellum::test_support {
namespace {

class FixedClockEnvironment : public ::testing::Environment {
public:
  void SetUp() override { clock_.emplace(); }
  void TearDown() override { clock_.reset(); }

private:
  std::optional<FixedClock> clock_;
};

[[maybe_unused]] ::testing::Environment *const kFixedClockEnvironment =
    ::testing::AddGlobalTestEnvironment(new FixedClockEnvironment);

} // namespace
} // namespace vellum::test_support
