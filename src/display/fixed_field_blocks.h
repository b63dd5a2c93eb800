// The leader and 008 block at the head of the record display text, in its three layouts: aligned
// labels, compact labels and column mnemonics. Each block is chosen by the record's format letter
// (the record store's format code: "A", "B", "S", "M", "P", "F", "D", "U", "H", "Q", "W", "?")
// and built from the leader as held and a display copy of the 008 in which every fill character
// shows as "?". A value whose position lies beyond the end of its text is empty; its label stays.
#pragma once

#include <string>
#include <string_view>

#include "display/rtf_pieces.h"

namespace vellum::display {

// What a block is made from.
struct FixedFieldSource {
  std::string_view leader;   // as the record holds it
  std::string_view field008; // the display copy: fill characters shown as "?"
  std::string_view lineEnd;  // CR LF, or "\par " for the RTF display codes
  bool rtfMode = false;      // the record display is an RTF document (font switches are written)
  // Values taken from the record are written for RTF: "\" "{" "}" become "\\" "\{" "\}".
  bool escapeForRtf = false;
};

// Appends a value taken from the record, escaped for RTF when the source says so.
inline void AppendRecordValue(std::string &out, std::string_view value,
                              const FixedFieldSource &source) {
  AppendRecordText(out, value, source.escapeForRtf);
}

// Aligned labels: the blocks of "A", "B", "S", "M", "P" and "F"; any other letter takes the
// compact-label layout's block.
void AppendAlignedLabelBlock(std::string &out, char formatLetter, const FixedFieldSource &source);

// Compact labels: the blocks of "A", "B", "D", "F", "H", "M", "P", "S" and "U"; any other letter
// the raw 008 block.
void AppendCompactLabelBlock(std::string &out, char formatLetter, const FixedFieldSource &source);

// Column mnemonics: the authority block for "A", the bibliographic block chosen by leader/06 for
// "B", "D", "F", "M", "P", "S" and "U", the compact-label holdings block for "H", and this
// layout's own raw 008 block for any other letter.
void AppendColumnMnemonicBlock(std::string &out, char formatLetter, const FixedFieldSource &source);

} // namespace vellum::display
