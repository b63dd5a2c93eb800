// The MARC-8 set of the current character by lists of code points of its own, and the record's
// test of a UTF-8 text against them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "record/octets.h"
#include "record/utf8_char.h"
#include "record/utf8_marc_record.h"
#include "translate/fixed_list.h"

namespace vellum {
namespace {

// One row of the lists: the block that all its code points lie in ("00" to "06", or "" for any
// other block), the code it answers and its code points as upper-case hexadecimal, single or as
// first-last ranges, separated by ", ".
struct ListRow {
  std::string_view block;
  char code;
  std::string_view characters;
};

// clang-format off
constexpr ListRow kLists[] = {
    {"00", '1', "00A1, 00A3, 00A9, 00AE, 00B0-00B3, 00B7, 00B9, 00BF, 00C6, 00D8, 00DE, 00E6, "
                "00F0, 00F8, 00FE"},
    {"01", '1', "0110, 0111, 0131, 0141, 0142, 0152, 0153, 01A0, 01A1, 01AF, 01B0"},
    {"02", '1', "02B9-02BC, 02BE"},
    {"02", '3', "0270, 0274-027B, 027D, 027E, 0280-028B, 028D, 028E"},
    {"03", '1', "0300-0304, 0306-030C, 0310, 0313, 0315, 031C, 0323-0328, 032E, 0332, 0333"},
    {"03", '8', "0342, 0345, 0374, 0375, 037E, 0387, 0391-03A1, 03A3-03A9, 03B1-03C9, 03D0, "
                "03DA-03E1"},
    {"04", '6', "0401-040C, 040E-044F, 0451-045C, 045E, 045F, 0462, 0463, 046A, 046B, 0472-0475, "
                "0490, 0491"},
    {"05", '5', "05B0-05B9, 05BB, 05BC, 05BE, 05BF, 05C1, 05D0-05EA, 05F0-05F4"},
    {"06", '7', "061B, 061F, 0621-063A, 0640-0652, 0660-0669, 0670-0673, 0679-06C0, 06C4-06C6, "
                "06CA, 06CB, 06CD, 06CE, 06D0, 06D2, 06D3, 06FA-06FD"},
    {"",   '1', "2113, 2117, 266D, 266F, FE20-FE23"},
    {"",   '5', "FB1E"},
};
// clang-format on

struct CodeRange {
  char16_t first;
  char16_t last;
  char code;
};

using RangeTable = FixedList<CodeRange, 128>;

// The value of upper-case hexadecimal digits of the lists, `count` of them.
constexpr unsigned ReadHex(std::string_view digits, std::size_t count) {
  if (digits.size() != count)
    throw "a code point of the lists has four digits, a block two";
  const std::int32_t value = octets::UpperHexNumber(digits);
  if (value < 0)
    throw "the lists hold upper-case hexadecimal digits only";
  return static_cast<unsigned>(value);
}

constexpr char16_t ReadCode(std::string_view digits) {
  return static_cast<char16_t>(ReadHex(digits, 4));
}

constexpr bool InBlock(char16_t codePoint, std::string_view block) {
  const unsigned high = codePoint >> 8;
  if (block.empty())
    return high > 0x06;
  return high == ReadHex(block, 2);
}

// The ranges of every row, sorted by code point; no code point may stand in two rows.
consteval RangeTable ReadLists() {
  RangeTable table;
  for (const ListRow &row : kLists) {
    std::string_view rest = row.characters;
    while (!rest.empty()) {
      const std::size_t comma = rest.find(", ");
      const std::string_view item = rest.substr(0, comma);
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 2);
      const std::size_t dash = item.find('-');
      CodeRange range{ReadCode(item.substr(0, dash)), 0, row.code};
      range.last = dash == std::string_view::npos ? range.first : ReadCode(item.substr(dash + 1));
      if (range.last < range.first || !InBlock(range.first, row.block) ||
          !InBlock(range.last, row.block))
        throw "a range runs backwards or leaves the block of its row";
      const std::span<const CodeRange> ranges = table.Items();
      const auto next = std::ranges::lower_bound(ranges, range.first, {}, &CodeRange::first);
      if ((next != ranges.begin() && std::prev(next)->last >= range.first) ||
          (next != ranges.end() && next->first <= range.last))
        throw "a code point stands in two lists";
      table.Insert(static_cast<std::size_t>(next - ranges.begin()), range);
    }
  }
  return table;
}

constexpr RangeTable kListRanges = ReadLists();

// The code of the list that holds a code point of the BMP, '?' for none.
char ListCodeOf(char16_t codePoint) {
  const std::span<const CodeRange> ranges = kListRanges.Items();
  const auto after = std::upper_bound(
      ranges.begin(), ranges.end(), codePoint,
      [](char16_t wanted, const CodeRange &range) { return wanted < range.first; });
  if (after == ranges.begin() || std::prev(after)->last < codePoint)
    return '?';
  return std::prev(after)->code;
}

} // namespace

std::string Utf8CharClass::Utf8CharCategoryMarc8() const {
  if (CurrentOctetValue < 128)
    return "1";
  // Beyond the BMP the UCS form is a surrogate pair, which no list holds.
  if (CurrentUcsOctets.size() != 2)
    return "?";
  const auto codePoint =
      static_cast<char16_t>(static_cast<unsigned char>(CurrentUcsOctets[0]) << 8 |
                            static_cast<unsigned char>(CurrentUcsOctets[1]));
  return std::string(1, ListCodeOf(codePoint));
}

bool Utf8MarcRecordClass::Utf8TextContainsOnlyMarc8Characters(const std::string &sIn) {
  Utf8CharClass &character = CharObj();
  std::size_t at = 0;
  while (at < sIn.size()) {
    const std::size_t count = octets::Utf8CharacterLength(sIn, at);
    character.Utf8Char(sIn.substr(at, count));
    const std::string code = character.Utf8CharCategoryMarc8();
    if (code != "1" && code != "3")
      return false;
    at += count;
  }
  return true;
}

} // namespace vellum
