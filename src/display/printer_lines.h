// One line of display text as printer lines joined by CR LF: each line shorter than 150 octets and
// narrower than the printer. A line breaks at the last "|", blank, "-" or subfield delimiter from
// position 150 down to 40 (1-based) before which the text fits; the character there belongs to
// neither line and the rest goes on indented by 8 blanks, trimmed. Where no such break exists the
// line is cut hard after 60 octets, in UTF-8 text after at most 59 octets so that no whole
// character is split, and the rest goes on indented by 5 blanks, trimmed; a rest under 60 octets
// that still does not fit goes whole. A rest of nothing but blanks after a break is dropped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/printer_metrics.h"

namespace vellum::display {

inline constexpr std::size_t kPrinterLineLimit = 150;
inline constexpr std::size_t kLastBreakSearched = 40;
inline constexpr std::size_t kHardBreakLength = 60;

// The printer's width is read once; every width is the printer's measure of the text, in its
// units, compared with that width taken to the nearest whole number (halves to even).
std::string PrinterLines(std::string_view line, bool utf8Text,
                         const platform::PrinterMetrics &printer);

} // namespace vellum::display
