// The frame of the record display text: the line end and RTF mode a display code chooses, the
// selection of fields by a tag list, the 008 display copy, the choice of the leader and 008 block
// by layout, the head of each field line, and the RTF document around the whole text. The field
// contents themselves come from the field display forms and the hexadecimal display form.
#pragma once

#include <string>
#include <string_view>

#include "display/field_display_forms.h"
#include "display/fixed_field_blocks.h"
#include "display/rtf_pieces.h"
#include "vellumcrafter/automation_types.h"

namespace vellum::display {

inline constexpr std::string_view kDisplayCrLf = "\r\n";
inline constexpr std::string_view kRtfParagraphEnd = "\\par ";
// The raw display: the leader as a line of its own and the 008 among the control fields.
inline constexpr Integer kRawDisplayCode = 3;
// The layouts of the leader and 008 block; any other value shows no block.
inline constexpr Integer kColumnMnemonicLayout = 0;
inline constexpr Integer kCompactLabelLayout = 1;
inline constexpr Integer kAlignedLabelLayout = 2;

// What a display code and the wrapper request make of the whole text.
struct RecordDisplayFrame {
  std::string_view lineEnd = kDisplayCrLf;
  // The text is an RTF document, and field lines switch fonts instead of showing change markers.
  bool rtfMode = false;
  // Pieces taken from the record are escaped so that they never read as RTF markup.
  bool escapeForRtf = false;
};

RecordDisplayFrame RecordDisplayFrameOf(Integer displayCode, bool includeRtfWrapper);

// Whether a field with the tag is shown: every field when no list is given, otherwise those whose
// tag occurs anywhere in the list (no separators are read, so "245650" also shows 456).
inline bool TagListShows(std::string_view tagList, std::string_view tag) {
  return tagList.empty() || tagList.find(tag) != std::string_view::npos;
}

// The display codes whose field form walks the subfields and leaves the field without a current
// subfield: the SACO text and the RTF forms of the normal forms.
inline bool DisplayCodeWalksSubfields(Integer displayCode) {
  return displayCode == 4 || displayCode == 13 || displayCode == 14;
}

// A tag from "010" up, in the order of the octets, heads a data field ("00A" does not, "ABC" does).
inline bool IsDataFieldTag(std::string_view tag) { return tag >= std::string_view("010"); }

// The 008 as the block shows it: every fill character "|" as "?".
std::string FixedFieldDisplayCopy(std::string_view field008);

// Appends the leader and 008 block of the layout: aligned labels, compact labels or column
// mnemonics, each choosing by the format letter; nothing for any other layout.
void AppendFixedFieldBlockOfLayout(std::string &out, Integer layout, char formatLetter,
                                   const FixedFieldSource &source);

// The raw display's first line: " 000", five blanks and the leader as held.
void AppendLeaderLine(std::string &out, std::string_view leader, const RecordDisplayFrame &frame);

// The head of a field line up to its content: the line end, the change marker (or, in RTF mode,
// the switch to the tag font), the tag, and then the indicators between colons for a data field
// or five blanks for a control field (in RTF mode followed by the switch back to the text font).
void AppendFieldLineHead(std::string &out, const RecordDisplayFrame &frame, bool changed,
                         std::string_view tag, std::string_view indicators, bool dataField);

// The RTF document's head (style sheet, font and colour tables, a hanging indent of a hundred
// times the size in twips, the tag font at the size), and the switch to the text font that
// follows the block.
void AppendRtfDocumentHead(std::string &out, Integer points);
void AppendRtfTextFontSwitch(std::string &out, Integer points);

} // namespace vellum::display
