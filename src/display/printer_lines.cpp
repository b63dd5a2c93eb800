#include "display/printer_lines.h"

#include <cmath>

#include "record/octets.h"
#include "record/raise.h"
#include "record/string_utilities.h"
#include "record/utf8_marc_record.h"

namespace vellum::display {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kSoftIndent = 8;
constexpr std::size_t kHardIndent = 5;

constexpr bool IsBreakCharacter(char c) {
  return c == '|' || c == ' ' || c == '-' || c == octets::kDelimiter;
}

// The octets a hard break takes. In UTF-8 text the cut falls before the character that covers the
// last octet allowed, so that no whole character is split.
std::size_t HardBreakLength(std::string_view window, std::size_t restSize, bool utf8Text) {
  if (restSize < kHardBreakLength) {
    return restSize;
  }
  if (!utf8Text) {
    return kHardBreakLength;
  }
  std::size_t at = 0;
  for (std::size_t next = 0; next < kHardBreakLength;
       next += octets::Utf8CharacterLength(window, next)) {
    at = next;
  }
  return at;
}

// The rest of the line is an indent of blanks followed by a tail of the input, so nothing is copied
// but the window of at most 150 octets that the printer measures on each pass.
class LineBreaker {
public:
  LineBreaker(std::string_view line, bool utf8Text, const platform::PrinterMetrics &printer)
      : utf8Text_(utf8Text), printer_(printer), width_(std::nearbyint(printer.PrintableWidth())),
        tail_(line) {
    // Every break shrinks the rest by at least 32 octets and adds a line end and an indent.
    out_.reserve(line.size() + (line.size() / 32 + 1) * (kLineEnd.size() + kSoftIndent));
    window_.reserve(kPrinterLineLimit);
  }

  std::string Run() {
    for (;;) {
      FillWindow();
      const std::size_t restSize = indent_ + tail_.size();
      if (restSize < kPrinterLineLimit && Fits(window_)) {
        AppendLine(window_);
        return std::move(out_);
      }
      // Each break takes at least 39 octets and puts back an indent of at most 8, so the rest
      // shrinks on every pass whatever the printer measures, down to a rest that goes whole.
      const std::size_t at = SoftBreakPosition();
      const bool soft = at != 0;
      const std::size_t taken = soft ? at - 1 : HardBreakLength(window_, restSize, utf8Text_);
      AppendLine(std::string_view(window_).substr(0, taken));
      const std::size_t resumeAt = soft ? at : taken;
      tail_ =
          TrimBlanks(resumeAt >= restSize ? std::string_view() : tail_.substr(resumeAt - indent_));
      if (tail_.empty()) {
        return std::move(out_);
      }
      indent_ = soft ? kSoftIndent : kHardIndent;
    }
  }

private:
  // The rest as far as any test reaches: position 150 and the prefixes before it.
  void FillWindow() {
    window_.assign(indent_, ' ');
    window_.append(tail_.substr(0, kPrinterLineLimit - indent_));
  }

  bool Fits(std::string_view text) const { return printer_.TextWidth(text, utf8Text_) < width_; }

  // The 1-based position of the break character, 0 when there is none.
  std::size_t SoftBreakPosition() const {
    const std::string_view window(window_);
    for (std::size_t p = window.size(); p >= kLastBreakSearched; --p) {
      if (IsBreakCharacter(window[p - 1]) && Fits(window.substr(0, p - 1))) {
        return p;
      }
    }
    return 0;
  }

  void AppendLine(std::string_view text) {
    if (!out_.empty()) {
      out_.append(kLineEnd);
    }
    out_.append(text);
  }

  bool utf8Text_;
  const platform::PrinterMetrics &printer_;
  double width_;
  std::size_t indent_ = 0;
  std::string_view tail_;
  std::string window_;
  std::string out_;
};

} // namespace

std::string PrinterLines(std::string_view line, bool utf8Text,
                         const platform::PrinterMetrics &printer) {
  return LineBreaker(line, utf8Text, printer).Run();
}

} // namespace vellum::display

namespace vellum {

std::string Utf8MarcRecordClass::BreakLongLinesForPrinter(const std::string &sIn) {
  const std::shared_ptr<const platform::PrinterMetrics> printer = platform::CurrentPrinter();
  if (!printer) {
    RaiseNoPrinter();
  }
  return display::PrinterLines(sIn, Utf8Mode, *printer);
}

} // namespace vellum
