// Field text taken apart into its subfields. Every walk of a field reads a subfield's code by one
// rule, CodeLength: the store and its trims, the translations between character sets and between
// the MARC-8 variants, the finds (SubfieldAt and the steps after it), the order keys, the $6
// reading, the load's passes, and the display and normalization walks. A code is the one character
// after its delimiter, read as the set the text is held in reads characters:
// - in Windows-1252, an octet;
// - in UTF-8, the well-formed character that the octet after the delimiter begins, or that octet
//   alone where it begins none;
// - in MARC-8 and its variants, an octet, but where an escape sequence follows the delimiter the
//   code is the character after it (as yaz and the translations read it): the code's octets are
//   the escape sequence and that character, and the set it designates holds on into the text.
// A delimiter right after a delimiter is the first one's code, in every set: text split and joined
// again is the same octets. Only the end of the text leaves a delimiter without a code. Text
// before the first delimiter belongs to no subfield. Nothing here trims, defaults or checks: a
// caller that gives leading text a code of its own, or trims, does so itself.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "record/octets.h"

namespace vellum::field_text {

// ---- The code rule ----

enum class CodeForm : std::uint8_t { kOctet, kMarc8, kUtf8Character };

// The form of the codes of a text held in a character set as the record's settings name it ("U",
// "L", or "M", "V", "O").
constexpr CodeForm CodeFormOf(char set) noexcept {
  return set == 'U' ? CodeForm::kUtf8Character : set == 'L' ? CodeForm::kOctet : CodeForm::kMarc8;
}

// The octets of the MARC-8 escape sequence at field[at] (an escape), and whether the set it
// designates reads characters of three octets (EACC). A sequence cut short by the text's end or by
// a separator takes the octets before it, as the translations read it.
struct Marc8Escape {
  std::size_t length = 0;
  bool wide = false;
};
constexpr Marc8Escape ReadMarc8Escape(std::string_view field, std::size_t at) noexcept {
  std::size_t end = at + 1;
  const auto take = [&](char &c) {
    if (end >= field.size() || octets::IsSeparatorOctet(field[end]))
      return false;
    c = field[end++];
    return true;
  };
  char c = 0;
  char next = 0;
  char last = 0;
  if (!take(c))
    return {end - at, false};
  switch (c) {
  case 's':
  case 'p':
  case 'b':
  case 'g':
    return {end - at, false};
  case '(':
  case ')':
  case ',':
  case '-':
    if (take(next) && next == '!')
      take(last);
    return {end - at, false};
  case '$':
    if (!take(next))
      return {end - at, false};
    if (next == ',' || next == ')' || next == '-') {
      // The final octet is taken before the length is told.
      const bool wide = take(last) && last == '1';
      return {end - at, wide};
    }
    return {end - at, next == '1'};
  default:
    take(next);
    return {end - at, false};
  }
}

[[gnu::cold]] constexpr std::size_t CodeLengthBeyondAscii(std::string_view field, std::size_t at,
                                                          CodeForm form) noexcept {
  if (form == CodeForm::kUtf8Character)
    return octets::Utf8CharacterLength(field, at);
  if (form == CodeForm::kOctet || field[at] != octets::kEscape)
    return 1;
  // The escape sequence and the character after it; a delimiter after the sequence opens a
  // subfield of its own.
  const Marc8Escape escape = ReadMarc8Escape(field, at);
  const std::size_t character = at + escape.length;
  if (character >= field.size() || field[character] == octets::kDelimiter)
    return escape.length;
  std::size_t length = escape.length + 1;
  if (escape.wide && static_cast<unsigned char>(field[character]) != 0x20) {
    while (length < escape.length + 3 && at + length < field.size() &&
           !octets::IsSeparatorOctet(field[at + length]))
      ++length;
  }
  return length;
}

// The octets of the code that starts at field[at], right after its delimiter; 0 at the end of the
// text. An ASCII octet other than the escape is a code of one octet in every set.
[[gnu::always_inline]] constexpr std::size_t CodeLength(std::string_view field, std::size_t at,
                                                        CodeForm form) noexcept {
  if (at >= field.size())
    return 0;
  const auto octet = static_cast<unsigned char>(field[at]);
  if (octet < 0x80 && octet != static_cast<unsigned char>(octets::kEscape))
    return 1;
  return CodeLengthBeyondAscii(field, at, form);
}

// The character a code stands for: the code itself, but in MARC-8 the character after its escape
// sequence. What a find or an order rule compares.
constexpr std::string_view CodeCharacter(std::string_view code, CodeForm form) noexcept {
  if (form != CodeForm::kMarc8 || code.empty() || code.front() != octets::kEscape)
    return code;
  return code.substr(std::min(ReadMarc8Escape(code, 0).length, code.size()));
}

// Whether a caller's code is one code of its set, whole: the code rule reads all of it, and it is
// a character (not an escape sequence alone).
constexpr bool IsOneCode(std::string_view code, CodeForm form) noexcept {
  return !code.empty() && CodeLength(code, 0, form) == code.size() &&
         !CodeCharacter(code, form).empty();
}

// Whether a code list (the finds' argument: codes one after another) holds a code: each listed
// code is read by the code rule and compared by its character.
constexpr bool ListHoldsCode(std::string_view list, std::string_view code, CodeForm form) noexcept {
  const std::string_view wanted = CodeCharacter(code, form);
  if (wanted.empty())
    return false;
  for (std::size_t at = 0; at < list.size();) {
    const std::size_t length = CodeLength(list, at, form);
    if (CodeCharacter(list.substr(at, length), form) == wanted)
      return true;
    at += length;
  }
  return false;
}

// Whether field[at] starts a code: the code rule, walked from the start of the field that holds
// `at` (the text after the last field terminator before it).
constexpr bool StartsCode(std::string_view field, std::size_t at, CodeForm form) noexcept {
  if (at == 0 || at > field.size())
    return false;
  const std::size_t terminator = field.rfind(octets::kEndOfField, at - 1);
  std::size_t delimiter =
      field.find(octets::kDelimiter, terminator == std::string_view::npos ? 0 : terminator + 1);
  while (delimiter != std::string_view::npos && delimiter < at) {
    if (delimiter + 1 == at)
      return true;
    delimiter =
        field.find(octets::kDelimiter, delimiter + 1 + CodeLength(field, delimiter + 1, form));
  }
  return false;
}

// ---- The split into codes and texts ----
//
// Every pass that stores field text or changes its text takes the field apart here, so that no
// text pass ever reads a code as text, nor a code's octets as the start of its text.

// One piece of field text: the text before the first delimiter (no delimiter, no code), or a
// subfield: its delimiter, its code and its text, which runs up to the next delimiter.
struct SplitPiece {
  bool subfield = false;
  std::string_view code; // empty for the text before the first delimiter, or at the text's end
  std::string_view text;
};

// Hands each piece of field text to visit(piece) in order: the text before the first delimiter
// (also when it is empty), then every subfield. find(from) gives the first delimiter at or after
// a position, or npos: a caller that knows where the delimiters stand saves the search.
template <class Visit, class Find>
void SplitSubfields(std::string_view field, CodeForm form, Visit visit, Find find) {
  std::size_t at = find(std::size_t{0});
  visit(SplitPiece{false, {}, field.substr(0, std::min(at, field.size()))});
  while (at != std::string_view::npos) {
    const std::size_t codeLength = CodeLength(field, at + 1, form);
    const std::size_t textStart = at + 1 + codeLength;
    const std::size_t next = textStart < field.size() ? find(textStart) : std::string_view::npos;
    const std::size_t textEnd = std::min(next, field.size());
    visit(SplitPiece{true, field.substr(at + 1, codeLength),
                     field.substr(textStart, textEnd - textStart)});
    at = next;
  }
}

template <class Visit> void SplitSubfields(std::string_view field, CodeForm form, Visit visit) {
  SplitSubfields(field, form, visit,
                 [field](std::size_t from) { return field.find(octets::kDelimiter, from); });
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
//
// Forward or backward over the subfields of a field text, by the code rule: every delimiter that
// is not itself a code begins a subfield, which runs up to the next such delimiter or the end of
// the text; its code is what CodeLength reads after the delimiter, its text the rest. Walking
// backward, a delimiter is another's code where the code rule reads it so.

struct SubfieldView {
  std::size_t offset = 0; // of the delimiter, 0-based in the field text
  std::string_view code;  // its octets, or empty at the text's end
  std::string_view text;  // up to the next delimiter

  // Where the text starts in the field text: right after the delimiter and the code.
  std::size_t TextOffset() const { return offset + 1 + code.size(); }
  // Where the next subfield starts in the field text, or its size after the last subfield.
  std::size_t End() const { return TextOffset() + text.size(); }
};

// The subfield whose delimiter stands at a 0-based offset; none when no delimiter stands there.
// The caller knows the delimiter is not another's code.
inline std::optional<SubfieldView> SubfieldAt(std::string_view field, std::size_t offset,
                                              CodeForm form) {
  if (offset >= field.size() || field[offset] != octets::kDelimiter)
    return std::nullopt;
  const std::size_t codeLength = CodeLength(field, offset + 1, form);
  const std::size_t textStart = offset + 1 + codeLength;
  const std::size_t found = field.find(octets::kDelimiter, textStart);
  const std::size_t end = found == std::string_view::npos ? field.size() : found;
  return SubfieldView{offset, field.substr(offset + 1, codeLength),
                      field.substr(textStart, end - textStart)};
}

// The first subfield whose delimiter stands at or after a 0-based offset.
inline std::optional<SubfieldView> FirstSubfield(std::string_view field, CodeForm form,
                                                 std::size_t from = 0) {
  const std::size_t found = field.find(octets::kDelimiter, from);
  return found == std::string_view::npos ? std::nullopt : SubfieldAt(field, found, form);
}

inline std::optional<SubfieldView> NextSubfield(std::string_view field, const SubfieldView &current,
                                                CodeForm form) {
  return FirstSubfield(field, form, current.End());
}

// The subfield before a 0-based offset: the last one that begins before it, read forward by the
// code rule (a delimiter can be a code, and a MARC-8 code can run over several octets).
inline std::optional<SubfieldView> SubfieldBefore(std::string_view field, std::size_t offset,
                                                  CodeForm form) {
  std::optional<SubfieldView> last;
  for (auto subfield = FirstSubfield(field, form); subfield && subfield->offset < offset;
       subfield = NextSubfield(field, *subfield, form))
    last = subfield;
  return last;
}

inline std::optional<SubfieldView> LastSubfield(std::string_view field, CodeForm form) {
  return SubfieldBefore(field, field.size() + 1, form);
}

inline std::optional<SubfieldView> PreviousSubfield(std::string_view field,
                                                    const SubfieldView &current, CodeForm form) {
  return SubfieldBefore(field, current.offset, form);
}

// The first subfield coded `code` (an ASCII character) whose delimiter stands at or after a
// 0-based offset.
inline std::optional<SubfieldView> FindSubfield(std::string_view field, char code, CodeForm form,
                                                std::size_t from = 0) {
  const std::string_view wanted(&code, 1);
  for (auto subfield = FirstSubfield(field, form, from); subfield;
       subfield = NextSubfield(field, *subfield, form)) {
    if (CodeCharacter(subfield->code, form) == wanted)
      return subfield;
  }
  return std::nullopt;
}

// The last subfield coded `code`.
inline std::optional<SubfieldView> FindLastSubfield(std::string_view field, char code,
                                                    CodeForm form) {
  const std::string_view wanted(&code, 1);
  std::optional<SubfieldView> last;
  for (auto subfield = FirstSubfield(field, form); subfield;
       subfield = NextSubfield(field, *subfield, form)) {
    if (CodeCharacter(subfield->code, form) == wanted)
      last = subfield;
  }
  return last;
}

} // namespace vellum::field_text
