#include "display/hex_display.h"

#include <cstddef>

#include "record/utf8_marc_record.h"

namespace vellum::display {

namespace {

// No octet takes more than five positions. Field text is short, so reserving for the worst case
// costs little and is cheaper than a pass that counts the spelled-out octets first.
constexpr std::size_t kMostPositionsPerOctet = kHexEscapeIntroducer.size() + 2;

} // namespace

std::string HexDisplayForm(std::string_view text, bool utf8Text) {
  std::string out;
  out.reserve(kMostPositionsPerOctet * text.size());
  HexDisplayWriter(out, utf8Text).PutRun(text);
  return out;
}

} // namespace vellum::display

namespace vellum {

std::string Utf8MarcRecordClass::Marc2HexDisplay(const std::string &sField) {
  return display::HexDisplayForm(sField, Utf8Mode);
}

} // namespace vellum
