// The pieces that the field display forms share: the display codes, the text of the chosen
// subfields with blanks around its delimiters (shown as they are, as a bar, or dropped with their
// codes), optionally with runs of blanks written as one and written in the hexadecimal display
// form, all in one pass; the test of a subfield code against a string of codes; and the short RTF
// document that the RTF codes put around their text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "display/hex_display.h"
#include "display/rtf_pieces.h"
#include "record/subfield_walk.h"
#include "vellumcrafter/automation_types.h"

namespace vellum::display {

// The display codes of a field or subfield (iOutput). Any other value shows nothing.
enum class TextOutputForm : Integer {
  kHexDisplay = 0,
  kScreenText = 1,         // Windows-1252 flavour 1, blanks collapsed, trimmed
  kScreenTextFlavour2 = 2, // flavour 2
  kRawText = 3,            // the record's octets, delimiters as "|"
  kSacoProposal = 4,       // the whole field, whatever the subfield choice
  kRawTextFor880 = 5,      // raw text for an 880 field, else the hexadecimal display
  kEmpty = 6,              //
  kScreenTextNoCodes = 7,  // flavour 1, delimiters and codes as blanks, blanks collapsed
  kScreenTextNoCodesTrimmed = 8,
  kScreenTextFlavour9 = 9,  // flavour 9
  kRtf = 10,                //
  kRtfDiacriticLabels = 11, //
  kRtfNoCodes = 12,         // delimiters and codes as blanks, blanks collapsed, trimmed
  kRtfNacoNormalForms = 13, // the stored NACO normal forms of the chosen subfields
  kRtfNormalForms = 14,     // the stored "V" normal forms of the chosen subfields
};

// The codes that an RTF document may be put around.
constexpr bool IsRtfTextOutputForm(Integer code) {
  return code >= static_cast<Integer>(TextOutputForm::kRtf) &&
         code <= static_cast<Integer>(TextOutputForm::kRtfNormalForms);
}

// How a subfield delimiter is shown once blanks stand around it.
enum class DelimiterShown : std::uint8_t {
  kKept,         // the delimiter itself, for the conversions that read subfields
  kBar,          // "|", the code kept
  kBlankForCode, // the delimiter and its code together as one blank
};

// What the spaced text is written as.
enum class SpacedTextOutput : std::uint8_t {
  kAsItIs,
  kHexDisplayMarc8, // the hexadecimal display form of MARC-8 text
  kHexDisplayUtf8,  // the hexadecimal display form of UTF-8 text
};

struct SpacedTextForm {
  DelimiterShown delimiter = DelimiterShown::kKept;
  bool collapseBlanks = false;
  SpacedTextOutput output = SpacedTextOutput::kAsItIs;
};

// Every subfield coded by a digit or a small letter: the subfields a field's text is made of
// when no codes are named, and what each data field line of the record display shows.
inline constexpr std::string_view kDisplayedSubfieldCodes = "0123456789abcdefghijklmnopqrstuvwxyz";

// Appends field text as these steps one after another would make it: a blank put before each
// delimiter that is not the first octet and one after its code (the octets CodeLength reads in
// the given form; a code of one octet when none is given), read as insertions from the last
// delimiter back to the first (a delimiter directly followed by another takes the blank put before
// that one as its code; a delimiter that ends the text is left alone); then the delimiters shown
// as the form says (a delimiter dropped with its code takes the code after it whatever that is);
// then every run of blanks written as one when asked; then the hexadecimal display form when
// asked (in UTF-8 text a first octet spells out the octets it announces, whatever they are).
void AppendSpacedText(std::string &out, std::string_view fieldText, SpacedTextForm form,
                      field_text::CodeForm codes = field_text::CodeForm::kOctet);

// AppendSpacedText for a text given in pieces (a field's subfields one after another), written as
// they come: the pieces read as one text, so that a delimiter at the end of one piece is spaced by
// what the next one begins with. Finish tells the end of the text; a delimiter held back for what
// follows it is written then. A code is read within one piece: a piece ends no code halfway.
class SpacedTextAppender {
public:
  SpacedTextAppender(std::string &out, SpacedTextForm form,
                     field_text::CodeForm codes = field_text::CodeForm::kOctet)
      : out_(out), form_(form), codes_(codes),
        hex_(out, form.output == SpacedTextOutput::kHexDisplayUtf8) {}

  void Append(std::string_view piece);
  // Append of a delimiter, the code and the subfield's text.
  void AppendSubfield(std::string_view code, std::string_view text);
  void Finish();

private:
  // What the blanks around the delimiters are still waiting on.
  enum class Held : std::uint8_t {
    kNothing,
    kDelimiter,     // a delimiter, until the octet after it (its code) is known
    kTwoDelimiters, // two delimiters, until it is known whether the text ends after the second
  };

  void Feed(char octet);
  // Feed of piece[at], or of the whole code there when a delimiter is held; gives the octets fed.
  std::size_t FeedAt(std::string_view piece, std::size_t at);
  // Feed of a code of more than one octet after a held delimiter.
  void FeedCode(std::string_view code);
  void OpenDelimiter();
  void Put(char octet);
  void PutShown(char octet);
  // PutShown for each octet of a run, while blanks are not collapsed.
  void PutShownRun(std::string_view run);
  // PutShownRun for the octets of a run before its first delimiter; gives how many it took.
  std::size_t PutShownRunBeforeDelimiter(std::string_view run);

  std::string &out_;
  SpacedTextForm form_;
  field_text::CodeForm codes_;
  HexDisplayWriter hex_;
  Held held_ = Held::kNothing;
  bool textBefore_ = false;          // an octet came before the one being fed
  bool textBeforeDelimiter_ = false; // an octet came before the held delimiter
  bool skipCode_ = false;
  bool lastWasBlank_ = false;
};

// Whether a subfield code occurs in a string of codes. An empty code occurs in every non-empty
// string and in no empty one, as a text search finds it.
constexpr bool CodeOccursIn(std::string_view codes, std::string_view code) {
  return !codes.empty() && codes.find(code) != std::string_view::npos;
}

// The subfields that the SACO proposal form leaves out: control subfields and $w.
inline constexpr std::string_view kSacoOmittedCodes = "0123456789w";

// The document around RTF text (rtf::kDocumentHead), the font size in points. The size is
// expected to be a valid RTF font size in points (RequireRtfFontSize), so that its double never
// leaves a 16-bit Integer.
std::string RtfDocument(std::string_view rtfText, Integer fontSizeInPoints);

// The text without blanks at either end, trimmed where it stands.
void TrimBlanksInPlace(std::string &text);

} // namespace vellum::display
