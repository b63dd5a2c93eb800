// The fixed-field blocks are kept as data: a block is the list of its pieces in screen order
// (literal text, one leader octet, one 008 octet or run, the whole 008, the line end), so the
// source of a block reads line for line like its layout, and one writer serves every block.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "display/fixed_field_blocks.h"

namespace vellum::display {

enum class PieceKind { kText, kLeader, kField008, kWhole008, kLineEnd };

struct BlockPiece {
  PieceKind kind = PieceKind::kText;
  std::string_view text; // kText
  std::size_t first = 0; // kLeader, kField008: 0-based position of the first octet
  std::size_t last = 0;  // and of the last one
};

constexpr BlockPiece Lit(std::string_view text) { return {PieceKind::kText, text, 0, 0}; }
constexpr BlockPiece Ldr(std::size_t at) { return {PieceKind::kLeader, {}, at, at}; }
constexpr BlockPiece F008(std::size_t at) { return {PieceKind::kField008, {}, at, at}; }
constexpr BlockPiece F008(std::size_t first, std::size_t last) {
  return {PieceKind::kField008, {}, first, last};
}
inline constexpr BlockPiece kWhole008{PieceKind::kWhole008, {}, 0, 0};
inline constexpr BlockPiece kEol{PieceKind::kLineEnd, {}, 0, 0};

// Octets first..last of the text; short texts give what they have (a record's leader or 008 may
// be cut short, and the labels must still come out).
constexpr std::string_view OctetRun(std::string_view text, std::size_t first, std::size_t last) {
  if (first >= text.size()) {
    return {};
  }
  return text.substr(first, std::min(last, text.size() - 1) - first + 1);
}

inline void AppendBlock(std::string &out, std::span<const BlockPiece> block,
                        const FixedFieldSource &source) {
  for (const BlockPiece &piece : block) {
    switch (piece.kind) {
    case PieceKind::kText:
      out += piece.text;
      break;
    case PieceKind::kLeader:
      AppendRecordValue(out, OctetRun(source.leader, piece.first, piece.last), source);
      break;
    case PieceKind::kField008:
      AppendRecordValue(out, OctetRun(source.field008, piece.first, piece.last), source);
      break;
    case PieceKind::kWhole008:
      AppendRecordValue(out, source.field008, source);
      break;
    case PieceKind::kLineEnd:
      out += source.lineEnd;
      break;
    }
  }
}

} // namespace vellum::display
