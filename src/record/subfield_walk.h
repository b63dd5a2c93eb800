// A walk over the subfields of field text, forward or backward, that interprets nothing. Every
// delimiter begins a subfield, which runs up to the next delimiter or the end of the text: its code
// is the octet after the delimiter, and none when the text ends there or another delimiter follows
// at once; its text is the rest. Text before the first delimiter belongs to no subfield. Nothing
// is trimmed, defaulted or checked: a caller that gives leading text a code of its own, or trims,
// does so itself.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "record/octets.h"

namespace vellum::field_text {

struct SubfieldView {
  std::size_t offset = 0; // of the delimiter, 0-based in the field text
  std::string_view code;  // one octet, or empty
  std::string_view text;  // up to the next delimiter

  // Where the text starts in the field text: right after the delimiter and the code.
  std::size_t TextOffset() const { return offset + 1 + code.size(); }
  // Where the next subfield starts in the field text, or its size after the last subfield.
  std::size_t End() const { return TextOffset() + text.size(); }
};

// The subfield whose delimiter stands at a 0-based offset; none when no delimiter stands there.
inline std::optional<SubfieldView> SubfieldAt(std::string_view field, std::size_t offset) {
  if (offset >= field.size() || field[offset] != octets::kDelimiter)
    return std::nullopt;
  const std::size_t found = field.find(octets::kDelimiter, offset + 1);
  const std::size_t end = found == std::string_view::npos ? field.size() : found;
  const std::size_t codeLength = offset + 1 < end ? 1 : 0;
  const std::size_t textStart = offset + 1 + codeLength;
  return SubfieldView{offset, field.substr(offset + 1, codeLength),
                      field.substr(textStart, end - textStart)};
}

// The first subfield whose delimiter stands at or after a 0-based offset.
inline std::optional<SubfieldView> FirstSubfield(std::string_view field, std::size_t from = 0) {
  const std::size_t found = field.find(octets::kDelimiter, from);
  return found == std::string_view::npos ? std::nullopt : SubfieldAt(field, found);
}

inline std::optional<SubfieldView> NextSubfield(std::string_view field,
                                                const SubfieldView &current) {
  return FirstSubfield(field, current.End());
}

inline std::optional<SubfieldView> LastSubfield(std::string_view field) {
  const std::size_t found = field.rfind(octets::kDelimiter);
  return found == std::string_view::npos ? std::nullopt : SubfieldAt(field, found);
}

inline std::optional<SubfieldView> PreviousSubfield(std::string_view field,
                                                    const SubfieldView &current) {
  if (current.offset == 0)
    return std::nullopt;
  const std::size_t found = field.rfind(octets::kDelimiter, current.offset - 1);
  return found == std::string_view::npos ? std::nullopt : SubfieldAt(field, found);
}

// The first subfield with a code whose delimiter stands at or after a 0-based offset. The
// delimiter is never a code, so it finds nothing.
inline std::optional<SubfieldView> FindSubfield(std::string_view field, char code,
                                                std::size_t from = 0) {
  for (auto subfield = FirstSubfield(field, from); subfield;
       subfield = NextSubfield(field, *subfield)) {
    if (subfield->code.size() == 1 && subfield->code[0] == code)
      return subfield;
  }
  return std::nullopt;
}

// The last subfield with a code.
inline std::optional<SubfieldView> FindLastSubfield(std::string_view field, char code) {
  for (auto subfield = LastSubfield(field); subfield;
       subfield = PreviousSubfield(field, *subfield)) {
    if (subfield->code.size() == 1 && subfield->code[0] == code)
      return subfield;
  }
  return std::nullopt;
}

} // namespace vellum::field_text
