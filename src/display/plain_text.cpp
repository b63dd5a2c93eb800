#include "display/plain_text.h"

#include "record/utf8_marc_record.h"

namespace vellum::display {
namespace {

// 80-FF as standard MARC-8 reads them, a row of the grid to a line.
constexpr std::array<std::string_view, 128> kPlainHigh = {
    // 8x: controls, non-sort marks, joiners
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    // 9x: the symbols of the "V" variant
    "deg. ", "l", "(p)", "(c)", "#", "?", "!", "", "", "", "", "", "", "", "", "",
    // Ax
    "l", "L", "O", "D", "Th", "Ae", "Oe", "'", ".", "flat", "(r)", "+/-", "O", "U", " alif ",
    " alpha ",
    // Bx
    " ayn ", "l", "o", "d", "th", "ae", "oe", "\"", "i", "", "th", "", "o", "u", "l", " gamma ",
    // Cx: the MARC-8 specials
    " deg. ", "l", "(p)", "(c)", "#", "?", "!", "", "", "", "", "", "", "", "", "",
    // Dx: the subscripts of the "V" variant
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "+", "-", "(", ")", "", "",
    // Ex, Fx: the combining marks and the unused octets
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", ""};

// BE and C0-CF as the "V" variant reads them: beta and the superscripts.
constexpr OctetLabel kPlainVariantV[] = {
    {0xBE, " beta "}, {0xC0, "0"}, {0xC1, "1"}, {0xC2, "2"}, {0xC3, "3"}, {0xC4, "4"},
    {0xC5, "5"},      {0xC6, "6"}, {0xC7, "7"}, {0xC8, "8"}, {0xC9, "9"}, {0xCA, "+"},
    {0xCB, "-"},      {0xCC, "("}, {0xCD, ")"}, {0xCE, ""},  {0xCF, ""}};

constexpr LabelTables kPlainLabels = MakeLabelTables({}, kPlainHigh, kPlainVariantV, {});

} // namespace

std::string PlainText(std::string_view text, TextHolding holding) {
  return LabelledText(text, holding, kPlainLabels);
}

} // namespace vellum::display

namespace vellum {

std::string Utf8MarcRecordClass::Marc2PlainText(const std::string &sIn) {
  return display::PlainText(sIn, {.utf8 = Utf8Mode, .variantV = OutputCharacterSet == "V"});
}

} // namespace vellum
