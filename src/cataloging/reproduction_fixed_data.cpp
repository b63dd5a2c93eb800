// 533 $7 and 539: the same fixed-length reproduction data, as one string or as subfields.
#include "cataloging/reproduction_fixed_data.h"

#include "record/string_utilities.h"
#include "record/utf8_marc_record.h"

namespace vellum {
namespace cataloging {
namespace {

// Leading blanks stay, since they hold positions in the fixed-length data; text of blanks alone
// becomes empty.
std::string_view TrimTrailingBlanks(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// A code outside the table gives nullptr, and ReproductionDataFrom539 then passes over that
// subfield.
const ReproductionElement *ElementOf(char code) {
  for (const ReproductionElement &element : kReproductionElements)
    if (element.code == code)
      return &element;
  return nullptr;
}

} // namespace

std::string ReproductionDataTo539(std::string_view subfield7, char delimiter) {
  std::string_view data = subfield7;
  // Only a string that brings its own delimiter is trimmed: without one the caller gave the bare
  // data, whose trailing blanks are positions.
  if (!data.empty() && data.front() == delimiter)
    data = TrimTrailingBlanks(data.substr(data.size() < 2 ? data.size() : 2));
  std::string out;
  if (data.empty())
    return out;
  out.reserve(kReproductionDataLength + 3 * kReproductionElements.size());
  for (const ReproductionElement &element : kReproductionElements) {
    // The rows ascend by position, so once one element is out of reach the later ones are too:
    // nine characters give a, b and c, but d needs twelve.
    if (data.size() < element.start + element.width)
      break;
    const std::string_view piece = TrimBlanks(data.substr(element.start, element.width));
    // A partly blank element is dropped whole: "19  " trims to two characters where b needs four.
    if (piece.size() != element.width)
      continue;
    out += delimiter;
    out += element.code;
    out.append(piece);
  }
  return out;
}

std::string ReproductionDataFrom539(std::string_view field539, char delimiter, char fill) {
  std::string out(kReproductionDataLength, ' ');
  // Text that does not start with a delimiter is read as the content of subfield a.
  char code = 'a';
  std::size_t contentStart = 0;
  if (!field539.empty() && field539.front() == delimiter) {
    // A lone delimiter, or a delimiter and code with nothing after them, gives nothing.
    if (field539.size() <= 2)
      return out;
    code = field539[1];
    contentStart = 2;
  }
  for (;;) {
    const std::size_t end = field539.find(delimiter, contentStart);
    const std::string_view content = field539.substr(
        contentStart, end == std::string_view::npos ? std::string_view::npos : end - contentStart);
    if (const ReproductionElement *element = ElementOf(code)) {
      const std::string_view kept = TrimTrailingBlanks(content);
      // Content longer than the element is cut and shorter content is filled, so "199" in b
      // becomes "199" and one fill character. A repeated code overwrites the earlier one.
      for (std::size_t i = 0; i < element->width; ++i)
        out[element->start + i] = i < kept.size() ? kept[i] : fill;
    }
    // This keeps the read of the next code in range. It also means a last subfield with no content
    // leaves its element blank, while an empty one before another subfield is filled.
    if (end == std::string_view::npos || end + 2 >= field539.size())
      break;
    code = field539[end + 1];
    contentStart = end + 2;
  }
  return out;
}

} // namespace cataloging

std::string Utf8MarcRecordClass::Convert533Sfd7To539(const std::string &s533Subfield7) {
  return cataloging::ReproductionDataTo539(s533Subfield7, CharObj().MarcDelimiter().at(0));
}

std::string Utf8MarcRecordClass::Convert539To533Sfd7(const std::string &sWhole539Field) {
  return cataloging::ReproductionDataFrom539(sWhole539Field, CharObj().MarcDelimiter().at(0),
                                             CharObj().MarcFill().at(0));
}

} // namespace vellum
