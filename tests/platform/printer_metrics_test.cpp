/*
 * Checks how text is measured for a printer and which printer a thread gets. CurrentPrinter
 * answers with the printer the host set for the thread, or else with a default made from the width
 * variable and kept until UseDefaultPrinter drops it. The variable belongs to the whole process
 * while the printer belongs to one thread, so tests that change either use a guard that puts both
 * back.
 */
#include "platform/printer_metrics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace vellum::platform {
namespace {

constexpr const char *kWidthVariable = "VELLUMCRAFTER_PRINTER_WIDTH";

// Sets the width variable for one test and puts it, and the thread's default printer, back.
class WidthVariable {
public:
  WidthVariable() {
    if (const char *value = std::getenv(kWidthVariable)) {
      // Copied at once, since a later setenv may invalidate the pointer that getenv returned.
      saved_ = value;
    }
  }
  ~WidthVariable() {
    if (saved_) {
      setenv(kWidthVariable, saved_->c_str(), 1);
    } else {
      unsetenv(kWidthVariable);
    }
    UseDefaultPrinter();
  }
  void Set(const char *value) {
    if (value) {
      setenv(kWidthVariable, value, 1);
    } else {
      unsetenv(kWidthVariable);
    }
    // Without this the thread would keep a default made from an earlier value, and the new one
    // would go unnoticed.
    UseDefaultPrinter();
  }

private:
  // Empty when the variable was not set at all, which differs from being set to an empty text.
  std::optional<std::string> saved_;
};

// The tests compare only which object comes back, so these widths are never asked for.
class FixedPrinter : public PrinterMetrics {
public:
  double PrintableWidth() const override { return 12.5; }
  double TextWidth(std::string_view, bool) const override { return 1; }
};

TEST(PrinterMetricsTest, MonospaceCountsOctetsOrWholeUtf8Characters) {
  const MonospacePrinter printer(80);
  EXPECT_EQ(printer.PrintableWidth(), 80);
  struct Case {
    std::string text;
    double marc8Width;
    double utf8Width;
  };
  // The third text has characters of one, two and three octets: 6 octets, but 3 characters in
  // UTF-8. In the fourth, 0xC3 is not followed by a continuation octet, so all four octets count;
  // its literal is split because "ab" would otherwise be read as part of the hex escape.
  const Case cases[] = {
      {"", 0, 0},
      {"abc", 3, 3},
      {"a\xC3\xA9\xE2\x82\xAC", 6, 3},
      // Octets that are no whole character count one each.
      {"\xC3\x1F"
       "ab",
       4, 4},
      {"\xA9\xA9", 2, 2},
      {"x\xE2\x82", 3, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    EXPECT_EQ(printer.TextWidth(c.text, false), c.marc8Width);
    EXPECT_EQ(printer.TextWidth(c.text, true), c.utf8Width);
  }
}

TEST(PrinterMetricsTest, DefaultWidthComesFromTheEnvironment) {
  WidthVariable variable;
  struct Case {
    const char *value;
    double width;
  };
  // Only digits with at most one point are taken as a width, so an exponent, a sign or a blank
  // gives 80. "None" does too, as only the lower-case word means no printer.
  const Case cases[] = {
      {nullptr, 80}, {"132", 132},  {"79.5", 79.5}, {".5", 0.5},  {"0", 0},
      {"", 80},      {"wide", 80},  {"-40", 80},    {"1e3", 80},  {" 90", 80},
      {"90 ", 80},   {"9.9.9", 80}, {".", 80},      {"None", 80}, {"inf", 80},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    variable.Set(c.value);
    const std::shared_ptr<const PrinterMetrics> printer = CurrentPrinter();
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->PrintableWidth(), c.width);
    EXPECT_EQ(printer->TextWidth("a\xC3\xA9", true), 2);
  }
  variable.Set("none");
  EXPECT_EQ(CurrentPrinter(), nullptr);
}

// The variable is read when the default is first needed, not on every call.
TEST(PrinterMetricsTest, DefaultIsReadOnceUntilPutBack) {
  WidthVariable variable;
  variable.Set("100");
  ASSERT_EQ(CurrentPrinter()->PrintableWidth(), 100);
  setenv(kWidthVariable, "none", 1);
  EXPECT_EQ(CurrentPrinter()->PrintableWidth(), 100);
  UseDefaultPrinter();
  EXPECT_EQ(CurrentPrinter(), nullptr);
}

TEST(PrinterMetricsTest, HostPrinterIsPerThreadAndReturnsThePrevious) {
  WidthVariable variable;
  variable.Set(nullptr);
  const auto fixed = std::make_shared<FixedPrinter>();
  // The printer handed back is the default, although nothing had asked for it yet.
  const std::shared_ptr<const PrinterMetrics> previous = SetPrinter(fixed);
  ASSERT_NE(previous, nullptr);
  EXPECT_EQ(previous->PrintableWidth(), 80);
  EXPECT_EQ(CurrentPrinter(), fixed);

  std::shared_ptr<const PrinterMetrics> seenByOtherThread;
  // The new thread does not see the printer set here; it makes its own default from the unset
  // variable.
  std::thread([&] { seenByOtherThread = CurrentPrinter(); }).join();
  ASSERT_NE(seenByOtherThread, nullptr);
  EXPECT_EQ(seenByOtherThread->PrintableWidth(), 80);

  // Null is a setting of its own, meaning no printer; only UseDefaultPrinter brings the default
  // back.
  EXPECT_EQ(SetPrinter(nullptr), fixed);
  EXPECT_EQ(CurrentPrinter(), nullptr);
  UseDefaultPrinter();
  ASSERT_NE(CurrentPrinter(), nullptr);
  EXPECT_EQ(CurrentPrinter()->PrintableWidth(), 80);
}

} // namespace
} // namespace vellum::platform
