#include "platform/printer_metrics.h"

#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "record/octets.h"

namespace vellum::platform {

namespace {

constexpr double kDefaultWidth = 80;
constexpr const char *kWidthVariable = "VELLUMCRAFTER_PRINTER_WIDTH";
constexpr std::string_view kNoPrinter = "none";

// The printer of the host's thread. Until a host installs one (or after UseDefaultPrinter) the
// default is worked out from the environment the first time it is needed.
struct ThreadPrinter {
  bool chosen = false;
  std::shared_ptr<const PrinterMetrics> printer;
};

thread_local ThreadPrinter t_printer;

// Digits with at most one decimal point and at least one digit: no sign, no exponent, no blanks.
std::optional<double> PlainDecimal(std::string_view text) {
  std::size_t digits = 0;
  std::size_t points = 0;
  for (const char c : text) {
    if (octets::IsAsciiDigit(c)) {
      ++digits;
    } else if (c == '.') {
      ++points;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0 || points > 1) {
    return std::nullopt;
  }
  double value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

std::shared_ptr<const PrinterMetrics> DefaultPrinter() {
  double width = kDefaultWidth;
  if (const char *setting = std::getenv(kWidthVariable)) {
    const std::string_view text(setting);
    if (text == kNoPrinter) {
      return nullptr;
    }
    if (const std::optional<double> value = PlainDecimal(text)) {
      width = *value;
    }
  }
  return std::make_shared<MonospacePrinter>(width);
}

} // namespace

double MonospacePrinter::TextWidth(std::string_view text, bool utf8Text) const {
  if (!utf8Text) {
    return static_cast<double>(text.size());
  }
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); at += octets::Utf8CharacterLength(text, at)) {
    ++characters;
  }
  return static_cast<double>(characters);
}

std::shared_ptr<const PrinterMetrics> SetPrinter(std::shared_ptr<const PrinterMetrics> printer) {
  std::shared_ptr<const PrinterMetrics> previous = CurrentPrinter();
  t_printer.printer = std::move(printer);
  t_printer.chosen = true;
  return previous;
}

void UseDefaultPrinter() { t_printer = ThreadPrinter{}; }

std::shared_ptr<const PrinterMetrics> CurrentPrinter() {
  if (!t_printer.chosen) {
    t_printer.printer = DefaultPrinter();
    t_printer.chosen = true;
  }
  return t_printer.printer;
}

} // namespace vellum::platform
