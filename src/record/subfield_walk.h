// Field text taken apart into its subfields. The split (CodeLength, and SplitSubfields and
// RewriteSubfields on it) is the one every pass that stores or changes text reads codes by. The
// walk of the finds (SubfieldAt and the steps after it) goes forward or backward and interprets
// nothing: every delimiter begins a subfield, which runs up to the next delimiter or the end of
// the text; its code is the octet after the delimiter, and none when the text ends there or
// another delimiter follows at once; its text is the rest. Text before the first delimiter
// belongs to no subfield. Neither trims, defaults or checks anything: a caller that gives leading
// text a code of its own, or trims, does so itself.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "record/octets.h"

namespace vellum::field_text {

// ---- The split into codes and texts ----
//
// Every pass that stores field text or changes its text (the store and its trims, the load's
// replacements and decomposition, the translations between character sets) takes the field apart
// here, so that no text pass ever reads a code as text, nor a code's octets as the start of its
// text. A subfield's code is the one character after its delimiter, whatever it is (another
// delimiter too: text split and joined again is the same octets): an octet in MARC-8 and
// Windows-1252; in UTF-8 the well-formed character that the octet after the delimiter begins, or
// that octet alone where it begins none. Only the end of the text leaves a delimiter without one.

enum class CodeForm : std::uint8_t { kOctet, kUtf8Character };

constexpr CodeForm CodeFormOf(bool utf8) noexcept {
  return utf8 ? CodeForm::kUtf8Character : CodeForm::kOctet;
}

// The octets of the code that starts at field[at], right after its delimiter; 0 at the end of the
// text.
constexpr std::size_t CodeLength(std::string_view field, std::size_t at, CodeForm form) noexcept {
  if (at >= field.size())
    return 0;
  return form == CodeForm::kOctet ? 1 : octets::Utf8CharacterLength(field, at);
}

// Whether field[at] starts a code: a delimiter stands before it that is not itself the code of
// the one before it (of a run of delimiters, every second is the code of the one before it).
constexpr bool StartsCode(std::string_view field, std::size_t at) noexcept {
  std::size_t delimiters = 0;
  while (delimiters < at && field[at - delimiters - 1] == octets::kDelimiter)
    ++delimiters;
  return delimiters % 2 == 1;
}

// One piece of field text: the text before the first delimiter (no delimiter, no code), or a
// subfield: its delimiter, its code and its text, which runs up to the next delimiter.
struct SplitPiece {
  bool subfield = false;
  std::string_view code; // empty for the text before the first delimiter, or at the text's end
  std::string_view text;
};

// Hands each piece of field text to visit(piece) in order: the text before the first delimiter
// (also when it is empty), then every subfield.
template <class Visit> void SplitSubfields(std::string_view field, CodeForm form, Visit visit) {
  std::size_t at = field.find(octets::kDelimiter);
  visit(SplitPiece{false, {}, field.substr(0, std::min(at, field.size()))});
  while (at != std::string_view::npos) {
    const std::size_t codeLength = CodeLength(field, at + 1, form);
    const std::size_t textStart = at + 1 + codeLength;
    const std::size_t next = field.find(octets::kDelimiter, textStart);
    const std::size_t textEnd = std::min(next, field.size());
    visit(SplitPiece{true, field.substr(at + 1, codeLength),
                     field.substr(textStart, textEnd - textStart)});
    at = next;
  }
}

// Field text rebuilt piece by piece into `out` (cleared first): every delimiter as it stands,
// each code as code(code, out) appends it and each text, the one before the first delimiter too,
// as text(text, out) appends it.
template <class Code, class Text>
void RewriteSubfields(std::string_view field, CodeForm form, std::string &out, Code code,
                      Text text) {
  out.clear();
  SplitSubfields(field, form, [&](const SplitPiece &piece) {
    if (piece.subfield) {
      out += octets::kDelimiter;
      code(piece.code, out);
    }
    text(piece.text, out);
  });
}

// ---- The walk of the finds ----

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
