// The default printer as the line breaker sees it: the printable width of a page and the width
// that a text takes in the printer's current font, both in the printer's units. Nothing is printed
// here. A host installs the printer it has, or none; until it does, the printer is a monospace
// page of one unit per character, as wide as the environment variable
// VELLUMCRAFTER_PRINTER_WIDTH says (a number, or "none" for no printer), 80 units without it.
#pragma once

#include <memory>
#include <string_view>

namespace vellum::platform {

class PrinterMetrics {
public:
  virtual ~PrinterMetrics() = default;
  // The printable width of a page.
  virtual double PrintableWidth() const = 0;
  // The width of a text; utf8Text says whether its characters are UTF-8 characters or octets.
  virtual double TextWidth(std::string_view text, bool utf8Text) const = 0;
};

// A monospace printer: one unit per character (per UTF-8 character in UTF-8 text, where an octet
// that is no whole character counts as one), a page of the given width.
class MonospacePrinter : public PrinterMetrics {
public:
  explicit MonospacePrinter(double width) : width_(width) {}
  double PrintableWidth() const override { return width_; }
  double TextWidth(std::string_view text, bool utf8Text) const override;

private:
  double width_;
};

// Installs the printer for the calling thread (objects are used on the thread that made them);
// nullptr means that there is no printer. Returns the previous one.
std::shared_ptr<const PrinterMetrics> SetPrinter(std::shared_ptr<const PrinterMetrics> printer);

// Puts the default printer back (the one the environment describes) for the calling thread.
void UseDefaultPrinter();

// The printer now in use; nullptr when there is none.
std::shared_ptr<const PrinterMetrics> CurrentPrinter();

} // namespace vellum::platform
