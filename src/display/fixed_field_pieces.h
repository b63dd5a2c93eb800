// The fixed-field blocks are kept as data: a block is the list of its pieces in screen order
// (literal text, one leader octet, one 008 octet or run, the whole 008, the line end), so the
// source of a block reads line for line like its layout, and one writer serves every block.
#pragma once

#include <algorithm>
#include <array>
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

// A block whose values all stand at fixed places once the leader and 008 are long enough for
// every one of them: its text with the values' places blank and CR LF line ends, and where each
// value goes, so that the block is written as one copy and a few octets.
struct BlockFill {
  std::size_t at = 0;      // the place of the value in the text
  bool fromLeader = false; // else from the 008
  std::size_t first = 0;   // the run of octets the value is
  std::size_t count = 0;
};

inline constexpr std::string_view kBlockTemplateLineEnd = "\r\n";

template <std::size_t TextSize, std::size_t FillCount> struct BlockTemplate {
  std::array<char, TextSize> text{};
  std::array<BlockFill, FillCount> fills{};
  std::size_t leaderNeeded = 0;   // octets of the leader that the values reach
  std::size_t field008Needed = 0; // and of the 008
};

constexpr std::size_t PieceTemplateSize(const BlockPiece &piece) {
  switch (piece.kind) {
  case PieceKind::kText:
    return piece.text.size();
  case PieceKind::kLeader:
  case PieceKind::kField008:
    return piece.last - piece.first + 1;
  case PieceKind::kLineEnd:
    return kBlockTemplateLineEnd.size();
  case PieceKind::kWhole008:
    break;
  }
  return 0;
}

// The template of a block without the whole 008 among its pieces.
template <const auto &Block> constexpr auto MakeBlockTemplate() {
  constexpr std::span<const BlockPiece> block(Block);
  constexpr std::size_t kTextSize = [&] {
    std::size_t size = 0;
    for (const BlockPiece &piece : block)
      size += PieceTemplateSize(piece);
    return size;
  }();
  constexpr std::size_t kFillCount = static_cast<std::size_t>(
      std::count_if(block.begin(), block.end(), [](const BlockPiece &piece) {
        return piece.kind == PieceKind::kLeader || piece.kind == PieceKind::kField008;
      }));
  static_assert(
      std::none_of(block.begin(), block.end(),
                   [](const BlockPiece &piece) { return piece.kind == PieceKind::kWhole008; }),
      "the whole 008 has no fixed length");
  BlockTemplate<kTextSize, kFillCount> made;
  std::size_t at = 0;
  std::size_t fill = 0;
  for (const BlockPiece &piece : block) {
    if (piece.kind == PieceKind::kLeader || piece.kind == PieceKind::kField008) {
      const bool fromLeader = piece.kind == PieceKind::kLeader;
      made.fills[fill++] = {at, fromLeader, piece.first, piece.last - piece.first + 1};
      std::size_t &needed = fromLeader ? made.leaderNeeded : made.field008Needed;
      needed = std::max(needed, piece.last + 1);
    }
    const std::string_view shown = piece.kind == PieceKind::kText      ? piece.text
                                   : piece.kind == PieceKind::kLineEnd ? kBlockTemplateLineEnd
                                                                       : std::string_view();
    for (std::size_t i = 0; i < PieceTemplateSize(piece); ++i)
      made.text[at++] = i < shown.size() ? shown[i] : ' ';
  }
  return made;
}

// AppendBlock through the block's template where every value stands at its fixed place: no
// escaping, CR LF line ends, and a leader and 008 long enough for every value.
template <std::size_t TextSize, std::size_t FillCount>
void AppendBlockByTemplate(std::string &out, std::span<const BlockPiece> block,
                           const BlockTemplate<TextSize, FillCount> &made,
                           const FixedFieldSource &source) {
  if (source.escapeForRtf || source.lineEnd != kBlockTemplateLineEnd ||
      source.leader.size() < made.leaderNeeded || source.field008.size() < made.field008Needed) {
    AppendBlock(out, block, source);
    return;
  }
  const std::size_t from = out.size();
  out.append(made.text.data(), made.text.size());
  char *const text = out.data() + from;
  for (const BlockFill &fill : made.fills) {
    const std::string_view value = fill.fromLeader ? source.leader : source.field008;
    for (std::size_t i = 0; i < fill.count; ++i)
      text[fill.at + i] = value[fill.first + i];
  }
}

} // namespace vellum::display
