// The record display text: the leader and 008 block, then one line for each field shown, the
// whole text built once into one string (in RTF mode the document head comes first, since it
// depends only on the font size).
#include "display/record_display_text.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "display/field_display_forms.h"
#include "display/field_form_appender.h"
#include "display/fixed_field_blocks.h"
#include "display/hex_display.h"
#include "platform/host_yield.h"
#include "record/raise.h"
#include "record/rtf_document.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace display {

namespace {

constexpr std::string_view kLeaderLineHead = " 000     ";
constexpr std::string_view kControlFieldGap = "     ";
constexpr std::string_view kRtfTagFont = " \\f1 ";
constexpr std::string_view kRtfTextFont = "\\f0 ";

constexpr std::string_view kRtfOpening = R"({\rtf1\ansi\ansicpg1252\deff0\formshade\deflang1033)";
constexpr std::string_view kRtfStyleSheet =
    R"({\stylesheet {\ql \li0\ri0\widctlpar\wrapdefault\aspalpha\aspnum\faauto\adjustright)"
    R"(\rin0\lin0\itap0 \fs24\lang1033\langfe1033\cgrid\langnp1033\langfenp1033 )"
    R"(\snext0 Normal;}{\*\cs10 \additive \ssemihidden Default Paragraph Font;}{\*\ts11)"
    R"(\tsrowd\trftsWidthB3\trpaddl108\trpaddr108\trpaddfl3\trpaddft3\trpaddfb3\trpaddfr3)"
    R"(\trcbpat1\trcfpat1\tblind0\tblindtype3\tscellwidthfts0\tsvertalt\tsbrdrt\tsbrdrl)"
    R"(\tsbrdrb\tsbrdrr\tsbrdrdgl\tsbrdrdgr\tsbrdrh\tsbrdrv \ql \li0\ri0\widctlpar)"
    R"(\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 \fs20\lang1024)"
    R"(\langfe1024\cgrid\langnp1024\langfenp1024 \snext11 \ssemihidden Normal Table;}})";
constexpr std::string_view kRtfFontTable =
    R"({\fonttbl{\f0\fswiss\fprq2\fcharset0 Arial Unicode MS;}{\f1\fmodern\frpq1)"
    R"(\fcharset0 Courier New;}})";
constexpr std::string_view kRtfColourTable =
    R"({\colortbl;\red0\green0\blue0;\red0\green0\blue255;\red0\green255\blue255;\red0)"
    R"(\green255\blue0;\red255\green0\blue255;\red255\green0\blue0;\red255\green255\blue0;)"
    R"(\red255\green255\blue255;\red0\green0\blue128;\red0\green128\blue128;\red0\green128)"
    R"(\blue0;\red128\green0\blue128;\red128\green0\blue0;\red128\green128\blue0;\red128)"
    R"(\green128\blue128;\red192\green192\blue192;\red225\green255\blue225;\red225\green255)"
    R"(\blue225;})";
constexpr std::string_view kRtfParagraphBeforeIndent = R"(\viewkind4\uc1\pard\plain \ql \fi-)";
constexpr std::string_view kRtfLeftIndent = R"(\li)";
constexpr std::string_view kRtfParagraphAfterIndent =
    R"(\ri0\widctlpar\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin360\itap0)"
    R"(\lang1033\langfe1033\cgrid\langnp1033\langfenp1033\f1\fs)";
} // namespace

RecordDisplayFrame RecordDisplayFrameOf(Integer displayCode, bool includeRtfWrapper) {
  const bool rtfCode =
      displayCode == 10 || displayCode == 11 || displayCode == 13 || displayCode == 14;
  RecordDisplayFrame frame;
  frame.lineEnd = rtfCode ? kRtfParagraphEnd : kDisplayCrLf;
  frame.rtfMode = rtfCode && includeRtfWrapper;
  frame.escapeForRtf = rtfCode;
  return frame;
}

std::string FixedFieldDisplayCopy(std::string_view field008) {
  std::string copy(field008);
  for (char &octet : copy) {
    if (octet == '|')
      octet = '?';
  }
  return copy;
}

void AppendFixedFieldBlockOfLayout(std::string &out, Integer layout, char formatLetter,
                                   const FixedFieldSource &source) {
  switch (layout) {
  case kAlignedLabelLayout:
    AppendAlignedLabelBlock(out, formatLetter, source);
    break;
  case kCompactLabelLayout:
    AppendCompactLabelBlock(out, formatLetter, source);
    break;
  case kColumnMnemonicLayout:
    AppendColumnMnemonicBlock(out, formatLetter, source);
    break;
  default:
    break;
  }
}

void AppendLeaderLine(std::string &out, std::string_view leader, const RecordDisplayFrame &frame) {
  out += kLeaderLineHead;
  AppendRecordText(out, leader, frame.escapeForRtf);
}

void AppendFieldLineHead(std::string &out, const RecordDisplayFrame &frame, bool changed,
                         std::string_view tag, std::string_view indicators, bool dataField) {
  if (!frame.rtfMode && !frame.escapeForRtf) {
    // Every piece goes on as it is: the head is written in place, in one step.
    const std::string_view gap = dataField ? std::string_view(": ") : kControlFieldGap;
    const std::size_t from = out.size();
    out.resize(from + frame.lineEnd.size() + 1 + tag.size() +
               (dataField ? 1 + indicators.size() : 0) + gap.size());
    char *at = out.data() + from;
    const auto put = [&at](std::string_view piece) {
      piece.copy(at, piece.size());
      at += piece.size();
    };
    put(frame.lineEnd);
    *at++ = changed ? '*' : ' ';
    put(tag);
    if (dataField) {
      *at++ = ':';
      put(indicators);
    }
    put(gap);
    return;
  }
  out += frame.lineEnd;
  if (frame.rtfMode)
    out += kRtfTagFont;
  else
    out += changed ? '*' : ' ';
  AppendRecordText(out, tag, frame.escapeForRtf);
  if (dataField) {
    out += ':';
    AppendRecordText(out, indicators, frame.escapeForRtf);
    out += ": ";
  } else {
    out += kControlFieldGap;
  }
  if (frame.rtfMode)
    out += kRtfTextFont;
}

void AppendRtfDocumentHead(std::string &out, Integer points) {
  const int indent = 100 * static_cast<int>(points);
  out += kRtfOpening;
  out += kRtfStyleSheet;
  out += kRtfFontTable;
  out += kRtfColourTable;
  out += kRtfParagraphBeforeIndent;
  AppendDecimal(out, indent);
  out += kRtfLeftIndent;
  AppendDecimal(out, indent);
  out += kRtfParagraphAfterIndent;
  AppendDecimal(out, 2 * static_cast<int>(points));
  out += ' ';
}

void AppendRtfTextFontSwitch(std::string &out, Integer points) {
  out += "\\f0\\fs";
  AppendDecimal(out, 2 * static_cast<int>(points));
  out += ' ';
  out += "\\f0";
}

} // namespace display

namespace {

using display::RecordDisplayFrame;

// Room for the usual text: field lines are about as long as the stored data plus their heads, and
// the hexadecimal display spells a few octets out at five times their length.
std::size_t EstimatedTextSize(const FieldStore &store, const RecordDisplayFrame &frame) {
  const std::size_t fields = static_cast<std::size_t>(store.FieldSlotCount);
  const std::size_t data = store.RecordData().size();
  return 512 + data + data / 4 + 16 * fields + (frame.rtfMode ? 2048 + 8 * fields : 0);
}

char FormatLetterOf(const std::string &formatCode) {
  // Any code that is not one letter matches no block and so gets the raw 008 block.
  return formatCode.size() == 1 ? formatCode.front() : '?';
}

// What comes before the first field line: the raw display's leader line, or the leader and 008
// block, which needs the first 008 that is not deleted.
void AppendDisplayHead(Utf8MarcRecordClass &record, std::string &out, Integer iOutput,
                       Integer iFixedFieldFormat, std::string_view tagList,
                       const RecordDisplayFrame &frame) {
  if (iOutput == display::kRawDisplayCode) {
    if (display::TagListShows(tagList, "000"))
      display::AppendLeaderLine(out, record.Store().RecordLeader, frame);
    return;
  }
  if (!display::TagListShows(tagList, "008") || !record.FldFindFirst("008", "") ||
      !record.FldWasFound())
    return;
  const std::string copy = display::FixedFieldDisplayCopy(record.FldText());
  const display::FixedFieldSource source{record.Store().RecordLeader, copy, frame.lineEnd,
                                         frame.rtfMode, frame.escapeForRtf};
  display::AppendFixedFieldBlockOfLayout(out, iFixedFieldFormat,
                                         FormatLetterOf(record.Store().RecordFormatCode), source);
}

// What the field lines share: the scratch text of the forms that convert their spaced text, which
// keeps its room from one field to the next.
struct FieldLineContext {
  Integer iOutput = 0;
  const RecordDisplayFrame &frame;
  std::string scratch;
};

// The line of the current field: data fields in the field display form of the code, written
// straight into the text, control fields (and, in the raw display only, the 008) in the
// hexadecimal display form.
void AppendCurrentFieldLine(Utf8MarcRecordClass &record, const FieldEntry &field,
                            const std::string &tag, std::string &out, FieldLineContext &context) {
  if (tag == "008" && context.iOutput != display::kRawDisplayCode)
    return;
  const RecordDisplayFrame &frame = context.frame;
  const bool dataField = display::IsDataFieldTag(tag);
  display::AppendFieldLineHead(out, frame, record.FldChanged(), tag,
                               dataField ? record.FldInd() : std::string(), dataField);
  if (dataField)
    display::AppendFieldDisplayForm(record, field, context.iOutput,
                                    display::kDisplayedSubfieldCodes, "", out, context.scratch);
  else
    display::AppendRecordText(out, record.Marc2HexDisplay(record.FldText()), frame.escapeForRtf);
}

// AppendCurrentFieldLine of a field whose tag begins "00", read from its entry: its text is its
// first subfield's.
void AppendControlFieldLine(const FieldEntry &field, bool utf8Text, std::string &out,
                            FieldLineContext &context) {
  if (field.Tag == "008" && context.iOutput != display::kRawDisplayCode)
    return;
  const RecordDisplayFrame &frame = context.frame;
  display::AppendFieldLineHead(out, frame, field.Changed, field.Tag, std::string_view(), false);
  const int first = field.FirstSubfield;
  const std::string_view text =
      first >= 0 && static_cast<std::size_t>(first) < field.Subfields.size()
          ? std::string_view(field.Subfields[static_cast<std::size_t>(first)].Text)
          : std::string_view();
  if (frame.escapeForRtf)
    display::AppendRecordText(out, display::HexDisplayForm(text, utf8Text), true);
  else
    display::HexDisplayWriter(out, utf8Text).PutRun(text);
}

// The field lines in record order. The walk holds only slot numbers: a host that re-enters the
// object while a step yields may change the store, and every read goes through the cursor again
// (the current field's entry through currentField).
template <class CurrentField>
void AppendFieldLines(Utf8MarcRecordClass &record, std::string &out, Integer iOutput,
                      std::string_view tagList, const RecordDisplayFrame &frame,
                      CurrentField currentField) {
  const bool movesSubfieldCursor = display::DisplayCodeWalksSubfields(iOutput);
  FieldLineContext context{iOutput, frame, {}};
  record.FldMoveTop();
  while (record.FldMoveNext(true)) {
    if (record.FldDeleted())
      continue;
    const std::string tag = record.FldTag();
    const FieldEntry *field = currentField();
    if (field == nullptr || !display::TagListShows(tagList, tag))
      continue;
    const Integer slot = record.FldPointer();
    AppendCurrentFieldLine(record, *field, tag, out, context);
    // Selecting the field again puts its first subfield back; only the codes that walk the
    // subfields move anything, and selecting costs a lookup of the subfield-order rule.
    if (movesSubfieldCursor || record.FldPointer() != slot)
      record.FldPointer(slot);
  }
}

// The display codes whose field form reads the field's entry alone, not the cursor: the
// hexadecimal display and the raw text.
bool FieldFormReadsEntryAlone(Integer iOutput) {
  return iOutput == static_cast<Integer>(display::TextOutputForm::kHexDisplay) ||
         iOutput == static_cast<Integer>(display::TextOutputForm::kRawText);
}

// The field lines of AppendFieldLines for a form that reads the field's entry alone, when no host
// can notice the steps: the chain from the first field is followed once, the cursor put on a
// control field only (its line reads the field through it). Gives the last slot of the chain (-1
// for none) for the cursor to be left as the walk leaves it; nothing, with nothing appended, for a
// chain that runs in a circle, which is left to the walk itself.
template <class FieldAtSlot>
std::optional<int> AppendFieldLinesOfChain(Utf8MarcRecordClass &record, std::string &out,
                                           Integer iOutput, std::string_view tagList,
                                           const RecordDisplayFrame &frame, FieldAtSlot fieldAt) {
  const std::size_t before = out.size();
  FieldLineContext context{iOutput, frame, {}};
  const bool hexDisplay = iOutput == static_cast<Integer>(display::TextOutputForm::kHexDisplay);
  const bool utf8Text = record.CharacterSets().Utf8Mode;
  // Lines that need no RTF and whose octets are shown alone, with no state carried from one to the
  // next, are written in one step.
  const bool plainLines = !frame.rtfMode && !frame.escapeForRtf && !(hexDisplay && utf8Text);
  int last = -1;
  int steps = 0;
  for (int slot = record.Store().FirstFieldIndex; const FieldEntry *field = fieldAt(slot);
       slot = field->NextField) {
    // More steps than slots means a slot came round again.
    if (++steps > record.Store().FieldSlotCount) {
      out.resize(before);
      return std::nullopt;
    }
    last = slot;
    if (field->Deleted || !display::TagListShows(tagList, field->Tag))
      continue;
    if (!display::IsDataFieldTag(field->Tag)) {
      if (IsControlTag(field->Tag)) {
        // The line reads no more than the field's entry, so the cursor need not move to it.
        AppendControlFieldLine(*field, utf8Text, out, context);
        continue;
      }
      record.FldPointer(static_cast<Integer>(slot));
      AppendCurrentFieldLine(record, *field, field->Tag, out, context);
      continue;
    }
    if (plainLines && display::AppendPlainDataFieldLine(out, frame.lineEnd, *field, hexDisplay))
      continue;
    display::AppendFieldLineHead(out, frame, field->Changed, field->Tag,
                                 IsControl(*field) ? std::string_view() : field->Indicators, true);
    display::AppendFieldDisplayForm(record, *field, iOutput, display::kDisplayedSubfieldCodes, "",
                                    out, context.scratch);
  }
  return last;
}

} // namespace

std::string Utf8MarcRecordClass::TextFormatted(Integer iOutput, Integer iFixedFieldFormat,
                                               const std::string &sTagList,
                                               const bool &bIncludeRtfWrapper,
                                               Integer iRtfFontSizeInPoints) {
  const RecordDisplayFrame frame = display::RecordDisplayFrameOf(iOutput, bIncludeRtfWrapper);
  if (frame.rtfMode)
    RequireRtfFontSize(iRtfFontSizeInPoints);
  const Integer saved = FldPointer();
  std::string text;
  text.reserve(EstimatedTextSize(Store(), frame));
  if (frame.rtfMode)
    display::AppendRtfDocumentHead(text, iRtfFontSizeInPoints);
  AppendDisplayHead(*this, text, iOutput, iFixedFieldFormat, sTagList, frame);
  if (frame.rtfMode)
    display::AppendRtfTextFontSwitch(text, iRtfFontSizeInPoints);
  const std::optional<int> last =
      platform::YieldDoesNothing() && FieldFormReadsEntryAlone(iOutput)
          ? AppendFieldLinesOfChain(*this, text, iOutput, sTagList, frame,
                                    [this](int slot) { return std::as_const(*this).FieldAt(slot); })
          : std::nullopt;
  if (last) {
    // As the walk leaves the cursor: past the last field, which set the subfield cursor and rule.
    ClearCursorMarks();
    if (*last != -1)
      FldPointer(static_cast<Integer>(*last));
    FldPointer(-1);
  } else {
    AppendFieldLines(*this, text, iOutput, sTagList, frame,
                     [this] { return std::as_const(*this).CurrentFieldEntry(); });
  }
  if (frame.rtfMode)
    text += rtf::kDocumentTail;
  FldPointer(saved);
  return text;
}

std::string Utf8MarcRecordClass::TextRaw() { return TextFormatted(3, 2, "", true, 10); }

} // namespace vellum
