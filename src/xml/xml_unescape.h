// Reading escaped XML text back into record text, free of the record object: the entity names it
// replaces, the numeric character references it converts, and the line ends and no-break spaces
// it drops or folds.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vellum::xml {

// One key of the entity table: a name ("Aacute") or a decimal alias ("#193"), and its
// replacement as up to three code points, 0 for none (a row of zeros replaces by nothing).
struct EntityRow {
  std::string_view key;
  std::array<char32_t, 3> parts;
};

// The fixed entity table, sorted by the octets of its keys.
std::span<const EntityRow> XmlEntityTable();

// The UTF-8 replacement of a key of the table, compared exactly; nothing for any other name.
std::optional<std::string> XmlEntityReplacement(std::string_view name);

// The nearer of two found positions, where 0 stands for not found: the other when one is 0,
// else the smaller (signed); 0 when both are 0.
constexpr std::int32_t LesserNonZero(std::int32_t first, std::int32_t second) {
  if (first == 0)
    return second;
  if (second == 0)
    return first;
  return first < second ? first : second;
}

struct UnescapedText {
  std::string text;
  // Whether a reference was replaced (a key of the table or a numeric form).
  bool replacedAReference = false;
  // The character of the leftmost hexadecimal reference replaced ("" for one without digits),
  // when there was one.
  std::optional<std::string> lastHexadecimalCharacter;
};

// The text with its references replaced, CR and LF removed and each UTF-8 no-break space
// (C2 A0) made a blank. The text is read from its end to its start, and every change leaves what
// it puts in unread: a reference is replaced at most once and what a replacement produces (an
// "&", a line feed, a no-break space) stays. A reference is "&" and a name that ends before the
// nearest ";" (which goes with it), blank or line feed (which stay) of what follows, or at the
// end of the text. A key of the table is always replaced; any other name only when
// `translateUnknown` is set and the name is a numeric reference: "#" and decimal digits, or
// "#x", "#X", "x", "X" or "#" and hexadecimal digits (none at all replaces by nothing). A code
// that would put a control character other than TAB, LF and CR, DEL, a surrogate or no
// character at all (beyond U+10FFFF) into record text leaves the reference as written.
UnescapedText UnescapeXmlText(std::string_view text, bool translateUnknown);

} // namespace vellum::xml
