#include "display/field_display_forms.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "display/field_form_appender.h"
#include "display/hex_display.h"
#include "record/octets.h"
#include "record/raise.h"
#include "record/rtf_document.h"
#include "record/utf8_marc_record.h"

namespace vellum::display {

namespace {

using octets::kDelimiter;

constexpr char kBlank = ' ';

} // namespace

// The blanks around the delimiters are put as the octets come; the steps after them are fed one
// octet at a time, so that the whole chain writes straight into the output. Runs without a
// delimiter skip the blank step and, unless blanks are collapsed, go on whole.
void SpacedTextAppender::Append(std::string_view piece) {
  std::size_t at = 0;
  while (at < piece.size()) {
    if (held_ != Held::kNothing || skipCode_ || form_.collapseBlanks) {
      at += FeedAt(piece, at);
      continue;
    }
    if (const std::size_t run = PutShownRunBeforeDelimiter(piece.substr(at)); run > 0) {
      textBefore_ = true;
      at += run;
    }
    if (at < piece.size())
      Feed(piece[at++]);
  }
}

void SpacedTextAppender::AppendSubfield(std::string_view code, std::string_view text) {
  constexpr std::string_view kDelimiterOctet(&kDelimiter, 1);
  if (held_ != Held::kNothing || skipCode_ || form_.collapseBlanks ||
      form_.delimiter == DelimiterShown::kBlankForCode || code.size() != 1 ||
      code.front() == kDelimiter) {
    Append(kDelimiterOctet);
    Append(code);
    Append(text);
    return;
  }
  // What feeding the delimiter and its code would put: the delimiter spaced as in Feed.
  const char shown = form_.delimiter == DelimiterShown::kBar ? kHexDelimiterMark : kDelimiter;
  const char spaced[] = {kBlank, shown, code.front(), kBlank};
  textBeforeDelimiter_ = textBefore_;
  const std::string_view head =
      textBefore_ ? std::string_view(spaced, 4) : std::string_view(spaced + 1, 3);
  if (form_.output == SpacedTextOutput::kAsItIs || hex_.ShowsAsItIs(head))
    out_.append(head);
  else
    PutShownRun(head);
  textBefore_ = true;
  Append(text);
}

void SpacedTextAppender::Finish() {
  switch (held_) {
  case Held::kNothing:
    break;
  case Held::kDelimiter: // a delimiter that ends the text is left alone
    Put(kDelimiter);
    break;
  case Held::kTwoDelimiters: // the second delimiter ends the text and so is the first one's code
    OpenDelimiter();
    Put(kDelimiter);
    Put(kBlank);
    break;
  }
  held_ = Held::kNothing;
}

void SpacedTextAppender::Feed(char octet) {
  switch (held_) {
  case Held::kNothing:
    if (octet == kDelimiter) {
      held_ = Held::kDelimiter;
      textBeforeDelimiter_ = textBefore_;
    } else {
      Put(octet);
    }
    break;
  case Held::kDelimiter:
    if (octet == kDelimiter) {
      held_ = Held::kTwoDelimiters;
      break;
    }
    held_ = Held::kNothing;
    if (form_.delimiter != DelimiterShown::kBlankForCode && !form_.collapseBlanks) {
      // The blank before the delimiter, the delimiter as shown, its code and the blank after it
      // go on as one run, as Put would write them one by one.
      const char shown = form_.delimiter == DelimiterShown::kBar ? kHexDelimiterMark : kDelimiter;
      const char spaced[] = {kBlank, shown, octet, kBlank};
      PutShownRun(textBeforeDelimiter_ ? std::string_view(spaced, 4)
                                       : std::string_view(spaced + 1, 3));
      break;
    }
    OpenDelimiter();
    Put(octet);
    Put(kBlank);
    break;
  case Held::kTwoDelimiters:
    // More text follows the second delimiter: the blank it puts before itself serves as the
    // first one's code, and it waits for its own code.
    OpenDelimiter();
    Put(kBlank);
    held_ = Held::kDelimiter;
    textBeforeDelimiter_ = true;
    Feed(octet);
    break;
  }
  textBefore_ = true;
}

std::size_t SpacedTextAppender::FeedAt(std::string_view piece, std::size_t at) {
  if (held_ != Held::kNothing && piece[at] != kDelimiter) {
    if (const std::size_t length = field_text::CodeLength(piece, at, codes_); length > 1) {
      FeedCode(piece.substr(at, length));
      return length;
    }
  }
  Feed(piece[at]);
  return 1;
}

// Feed of each octet of the code, but with the blank after its last octet and with the code
// dropped whole where the delimiter goes with it.
void SpacedTextAppender::FeedCode(std::string_view code) {
  if (held_ == Held::kTwoDelimiters) { // as in Feed: the blank is the first delimiter's code
    OpenDelimiter();
    Put(kBlank);
    textBeforeDelimiter_ = true;
  }
  held_ = Held::kNothing;
  OpenDelimiter();
  if (form_.delimiter == DelimiterShown::kBlankForCode) {
    skipCode_ = false;
  } else {
    for (const char octet : code)
      Put(octet);
  }
  Put(kBlank);
  textBefore_ = true;
}

void SpacedTextAppender::OpenDelimiter() {
  if (textBeforeDelimiter_)
    Put(kBlank);
  Put(kDelimiter);
}

void SpacedTextAppender::Put(char octet) {
  switch (form_.delimiter) {
  case DelimiterShown::kKept:
    PutShown(octet);
    return;
  case DelimiterShown::kBar:
    PutShown(octet == kDelimiter ? kHexDelimiterMark : octet);
    return;
  case DelimiterShown::kBlankForCode:
    if (skipCode_) {
      skipCode_ = false;
    } else if (octet == kDelimiter) {
      skipCode_ = true;
      PutShown(kBlank);
    } else {
      PutShown(octet);
    }
    return;
  }
}

void SpacedTextAppender::PutShown(char octet) {
  if (form_.collapseBlanks) {
    if (octet == kBlank && lastWasBlank_)
      return;
    lastWasBlank_ = octet == kBlank;
  }
  switch (form_.output) {
  case SpacedTextOutput::kAsItIs:
    out_.push_back(octet);
    return;
  case SpacedTextOutput::kHexDisplayMarc8:
  case SpacedTextOutput::kHexDisplayUtf8:
    hex_.Put(octet);
    return;
  }
}

void SpacedTextAppender::PutShownRun(std::string_view run) {
  if (form_.output == SpacedTextOutput::kAsItIs)
    out_.append(run);
  else
    hex_.PutRun(run);
}

std::size_t SpacedTextAppender::PutShownRunBeforeDelimiter(std::string_view run) {
  if (form_.output != SpacedTextOutput::kAsItIs)
    return hex_.PutRunBeforeDelimiter(run);
  const std::size_t delimiter = std::min(run.find(kDelimiter), run.size());
  out_.append(run.data(), delimiter);
  return delimiter;
}

namespace {

// How one octet of subfield text is shown in a plain data field line; a delimiter stops the line,
// since the blanks around it depend on what follows it.
enum class LineOctet : std::uint8_t { kAsItIs, kEscaped, kStop };

constexpr std::array<LineOctet, 256> BuildLineOctets(bool hexMarc8) {
  std::array<LineOctet, 256> table{};
  for (std::size_t octet = 0; octet < table.size(); ++octet) {
    if (octet == static_cast<unsigned char>(kDelimiter))
      table[octet] = LineOctet::kStop;
    else if (hexMarc8 && kMarc8HexShown[octet] == Marc8HexShown::kEscaped)
      table[octet] = LineOctet::kEscaped;
    else
      table[octet] = LineOctet::kAsItIs;
  }
  return table;
}

constexpr std::array<LineOctet, 256> kHexMarc8LineOctets = BuildLineOctets(true);
constexpr std::array<LineOctet, 256> kRawLineOctets = BuildLineOctets(false);

// No octet of subfield text takes more than five positions in the line.
constexpr std::size_t kMostLinePositionsPerOctet = kHexEscapeIntroducer.size() + 2;
// " |c " before every subfield but the first, which has no blank before it.
constexpr std::size_t kSubfieldHeadSize = 4;

// The pieces of a line head are a few octets long: copied one by one, they cost less than a call.
char *PutPiece(char *at, std::string_view piece) {
  for (const char octet : piece)
    *at++ = octet;
  return at;
}

// Writes the text as the table shows it, eight plain octets at a time where it can; nullptr at a
// delimiter.
char *PutLineText(char *at, std::string_view text, const std::array<LineOctet, 256> &shown) {
  const char *from = text.data();
  const char *const end = from + text.size();
  // Whether the eight octets before `from` were written as they are, just before `at`.
  bool plainBefore = false;
  while (from != end) {
    if (end - from >= 8) {
      if (EightPrintableAscii(from)) {
        std::memcpy(at, from, 8);
        at += 8;
        from += 8;
        plainBefore = true;
        continue;
      }
    } else if (plainBefore && EightPrintableAscii(end - 8)) {
      // The last few octets, with the plain ones before them written again where they stand.
      const auto left = end - from;
      std::memcpy(at + left - 8, end - 8, 8);
      return at + left;
    }
    plainBefore = false;
    const auto value = static_cast<unsigned char>(*from++);
    switch (shown[value]) {
    case LineOctet::kAsItIs:
      *at++ = static_cast<char>(value);
      break;
    case LineOctet::kEscaped:
      at = PutPiece(at, kHexEscapeIntroducer);
      *at++ = octets::kUpperHexDigits[value >> 4];
      *at++ = octets::kUpperHexDigits[value & 0xF];
      break;
    case LineOctet::kStop:
      return nullptr;
    }
  }
  return at;
}

} // namespace

bool AppendPlainDataFieldLine(std::string &out, std::string_view lineEnd, const FieldEntry &field,
                              bool hexMarc8) {
  if (IsControlTag(field.Tag))
    return false;
  const std::string_view indicators = IsControl(field) ? std::string_view() : field.Indicators;
  const auto entry = [&field](int slot) -> const SubfieldEntry & {
    return field.Subfields[static_cast<std::size_t>(slot)];
  };
  // The subfields along the chain as FeedChosenSubfields walks it.
  const auto walk = [&](auto visit) {
    int steps = 0;
    for (int slot = field.FirstSubfield;
         slot >= 0 && slot <= field.LastSubfieldSlot && steps++ <= field.LastSubfieldSlot;
         slot = entry(slot).NextSubfield) {
      if (!visit(entry(slot)))
        return false;
    }
    return true;
  };
  std::size_t room = lineEnd.size() + 1 + field.Tag.size() + 1 + indicators.size() + 2;
  walk([&room](const SubfieldEntry &subfield) {
    room += kSubfieldHeadSize + kMostLinePositionsPerOctet * subfield.Text.size();
    return true;
  });
  const std::size_t from = out.size();
  out.resize(from + room);
  char *at = out.data() + from;
  at = PutPiece(at, lineEnd);
  *at++ = field.Changed ? '*' : ' ';
  at = PutPiece(at, field.Tag);
  *at++ = ':';
  at = PutPiece(at, indicators);
  at = PutPiece(at, ": ");
  const std::array<LineOctet, 256> &shown = hexMarc8 ? kHexMarc8LineOctets : kRawLineOctets;
  bool first = true;
  const bool plain = walk([&](const SubfieldEntry &subfield) {
    const std::string_view code = subfield.Code;
    // Codes of one octet are shown when they are a digit or a small letter, as they stand; longer
    // ones are looked for in the list of codes.
    if (code.size() > 1)
      return false;
    if (subfield.Deleted || code.empty() ||
        !(octets::IsAsciiDigit(code.front()) || (code.front() >= 'a' && code.front() <= 'z')))
      return true;
    if (!first)
      *at++ = kBlank;
    first = false;
    *at++ = kHexDelimiterMark;
    *at++ = code.front();
    *at++ = kBlank;
    at = PutLineText(at, subfield.Text, shown);
    return at != nullptr;
  });
  if (!plain) {
    out.resize(from);
    return false;
  }
  out.resize(static_cast<std::size_t>(at - out.data()));
  return true;
}

void AppendSpacedText(std::string &out, std::string_view fieldText, SpacedTextForm form,
                      field_text::CodeForm codes) {
  out.reserve(out.size() + fieldText.size() + fieldText.size() / 2 + 2);
  SpacedTextAppender appender(out, form, codes);
  appender.Append(fieldText);
  appender.Finish();
}

std::string RtfDocument(std::string_view rtfText, Integer fontSizeInPoints) {
  std::string document;
  document.reserve(rtf::kDocumentFrameSize + rtfText.size());
  rtf::AppendDocumentHead(document, 2 * static_cast<int>(fontSizeInPoints));
  document += rtfText;
  document += rtf::kDocumentTail;
  return document;
}

void TrimBlanksInPlace(std::string &text) {
  const std::size_t last = text.find_last_not_of(kBlank);
  if (last == std::string::npos) {
    text.clear();
    return;
  }
  text.erase(last + 1);
  text.erase(0, text.find_first_not_of(kBlank));
}

} // namespace vellum::display

namespace vellum {

namespace {

using display::DelimiterShown;
using display::SpacedTextForm;
using display::SpacedTextOutput;
using display::TextOutputForm;
using octets::kDelimiter;

SpacedTextOutput HexDisplayOf(const CharacterSetState &sets) {
  return sets.Utf8Mode ? SpacedTextOutput::kHexDisplayUtf8 : SpacedTextOutput::kHexDisplayMarc8;
}

// Visits the subfields of the current field in record order, as the subfield steps land on them,
// leaving no subfield current. Deleted subfields are passed over; a field without subfields is
// visited once with no subfield current (an empty code).
template <class Visit> void VisitLiveSubfields(Utf8MarcRecordClass &record, Visit visit) {
  bool more = record.SfdMoveFirst();
  while (more) {
    if (record.SfdPointer() < 0 || !record.SfdDeleted())
      visit();
    more = record.SfdMoveNext();
  }
}

// The SACO proposal text of the current field's subfields but those the form leaves out, with
// the parentheses it braces written plainly again.
std::string SacoFormOfCurrentField(Utf8MarcRecordClass &record) {
  std::string joined;
  VisitLiveSubfields(record, [&] {
    const std::string code = record.SfdCode();
    if (display::CodeOccursIn(display::kSacoOmittedCodes, code))
      return;
    joined += kDelimiter;
    joined += code;
    joined += record.SfdText();
  });
  const std::string saco = record.Marc2SacoProposal(joined);
  return record.ReplaceCharacters(record.ReplaceCharacters(saco, "{(}", "("), "{)}", ")");
}

// The RTF text of the stored normal forms of the chosen subfields: NACO ones or "V" ones.
std::string NormalFormsAsRtf(Utf8MarcRecordClass &record, bool naco, std::string_view include,
                             std::string_view exclude) {
  std::string joined;
  VisitLiveSubfields(record, [&] {
    const std::string code = record.SfdCode();
    if (!display::CodeOccursIn(include, code) || display::CodeOccursIn(exclude, code))
      return;
    joined += ' ';
    joined += kDelimiter;
    joined += code;
    joined += ' ';
    joined += naco ? record.SfdNormNaco() : record.SfdNorm();
  });
  display::TrimBlanksInPlace(joined);
  return record.TranslateMarc2RTF(joined, false, 10);
}

// The spaced text of what a feed gives (one subfield's text, or a field's chosen subfields).
template <class Feed>
void AppendSpaced(std::string &out, SpacedTextForm form, field_text::CodeForm codes, Feed feed) {
  display::SpacedTextAppender appender(out, form, codes);
  feed(appender);
  appender.Finish();
}

// Appends a converted text, without blanks at either end when asked.
void AppendConverted(std::string &out, std::string_view converted, bool trimmed) {
  if (trimmed) {
    const std::size_t last = converted.find_last_not_of(' ');
    converted = last == std::string_view::npos
                    ? std::string_view()
                    : converted.substr(0, last + 1).substr(converted.find_first_not_of(' '));
  }
  out += converted;
}

// Codes 0-3, 5 and 7-12 on a text: the field's chosen subfields, or one subfield's text. The
// subfield forms differ in codes 1 and 8 (neither collapsed nor trimmed) and 10-12 (none). The
// forms that show the spaced text as it is or in the hexadecimal display form write it straight
// into the output; the others make it in scratch first for their conversion.
template <class Feed>
void AppendSpacedForm(Utf8MarcRecordClass &record, TextOutputForm code, bool ofField,
                      std::string &out, std::string &scratch, Feed feed) {
  // The codes after the delimiters are read as the set the record holds reads them.
  const field_text::CodeForm codes = record.HeldCodeForm();
  const auto spacedInScratch = [&](SpacedTextForm form) -> const std::string & {
    scratch.clear();
    AppendSpaced(scratch, form, codes, feed);
    return scratch;
  };
  switch (code) {
  case TextOutputForm::kHexDisplay:
    AppendSpaced(out, {DelimiterShown::kBar, false, HexDisplayOf(record.CharacterSets())}, codes,
                 feed);
    return;
  case TextOutputForm::kScreenText:
    AppendConverted(
        out, record.Marc2MsoftAscii(spacedInScratch({DelimiterShown::kBar, ofField}), Long{1}),
        ofField);
    return;
  case TextOutputForm::kScreenTextFlavour2:
    out += record.Marc2MsoftAscii(spacedInScratch({DelimiterShown::kBar}), Long{2});
    return;
  case TextOutputForm::kRawText:
    AppendSpaced(out, {DelimiterShown::kBar}, codes, feed);
    return;
  case TextOutputForm::kRawTextFor880:
    AppendSpacedForm(
        record, record.FldTag() == "880" ? TextOutputForm::kRawText : TextOutputForm::kHexDisplay,
        ofField, out, scratch, feed);
    return;
  case TextOutputForm::kScreenTextNoCodes:
  case TextOutputForm::kScreenTextNoCodesTrimmed:
    AppendConverted(
        out,
        record.Marc2MsoftAscii(spacedInScratch({DelimiterShown::kBlankForCode, ofField}), Long{1}),
        ofField && code == TextOutputForm::kScreenTextNoCodesTrimmed);
    return;
  case TextOutputForm::kScreenTextFlavour9:
    out += record.Marc2MsoftAscii(spacedInScratch({DelimiterShown::kBar}), Long{9});
    return;
  case TextOutputForm::kRtf:
    out += record.TranslateMarc2RTF(spacedInScratch({}), false, 10);
    return;
  case TextOutputForm::kRtfDiacriticLabels:
    out += record.TranslateMarc2RTF(record.TranslateDiacriticsIntoLabels(spacedInScratch({})),
                                    false, 10);
    return;
  case TextOutputForm::kRtfNoCodes:
    AppendConverted(
        out,
        record.TranslateMarc2RTF(spacedInScratch({DelimiterShown::kBlankForCode, true}), false, 10),
        true);
    return;
  default:
    return;
  }
}

// Whether a code occurs in a string of codes (a code of one octet is looked for as that octet).
bool Lists(std::string_view codes, std::string_view code) {
  return code.size() == 1 ? codes.find(code.front()) != std::string_view::npos
                          : codes.find(code) != std::string_view::npos;
}

// Feeds what FldTextWithOnlyCertainSubfields gives for the field: a control field's text, or the
// delimiter, code and text of each subfield along the chain that is not deleted, has a code, and
// whose code occurs in the codes to include (every displayed code when none are named) and not in
// those to exclude.
void FeedChosenSubfields(display::SpacedTextAppender &text, const FieldEntry &field,
                         std::string_view include, std::string_view exclude) {
  const auto entry = [&field](int slot) -> const SubfieldEntry & {
    return field.Subfields[static_cast<std::size_t>(slot)];
  };
  if (IsControlTag(field.Tag)) {
    if (field.FirstSubfield >= 0 && field.FirstSubfield <= field.LastSubfieldSlot)
      text.Append(entry(field.FirstSubfield).Text);
    return;
  }
  if (include.empty())
    include = display::kDisplayedSubfieldCodes;
  // The codes of the record display, the usual choice, are told by their octet.
  const bool displayedCodes = include == display::kDisplayedSubfieldCodes;
  const auto included = [&](std::string_view code) {
    return displayedCodes && code.size() == 1
               ? octets::IsAsciiDigit(code.front()) || (code.front() >= 'a' && code.front() <= 'z')
               : Lists(include, code);
  };
  int steps = 0;
  for (int slot = field.FirstSubfield;
       slot >= 0 && slot <= field.LastSubfieldSlot && steps++ <= field.LastSubfieldSlot;) {
    const SubfieldEntry &subfield = entry(slot);
    const std::string_view code = subfield.Code;
    if (!subfield.Deleted && !code.empty() && (exclude.empty() || !Lists(exclude, code)) &&
        included(code))
      text.AppendSubfield(code, subfield.Text);
    slot = subfield.NextSubfield;
  }
}

bool IsSpacedFieldForm(Integer code) {
  return (code >= 0 && code <= 3) || code == 5 || (code >= 7 && code <= 12);
}

bool IsSpacedSubfieldForm(Integer code) {
  return (code >= 0 && code <= 3) || code == 5 || code == 8 || code == 9;
}

} // namespace

void display::AppendFieldDisplayForm(Utf8MarcRecordClass &record, const FieldEntry &field,
                                     Integer iOutput, std::string_view include,
                                     std::string_view exclude, std::string &out,
                                     std::string &scratch) {
  const auto code = static_cast<TextOutputForm>(iOutput);
  if (code == TextOutputForm::kSacoProposal) {
    out += SacoFormOfCurrentField(record);
  } else if (code == TextOutputForm::kRtfNacoNormalForms ||
             code == TextOutputForm::kRtfNormalForms) {
    out += NormalFormsAsRtf(record, code == TextOutputForm::kRtfNacoNormalForms, include, exclude);
  } else if (IsSpacedFieldForm(iOutput)) {
    AppendSpacedForm(record, code, true, out, scratch, [&](display::SpacedTextAppender &text) {
      FeedChosenSubfields(text, field, include, exclude);
    });
  }
}

std::string Utf8MarcRecordClass::FldTextFormatted(Integer iOutput, bool bIncludeRtfWrapper,
                                                  Integer iRtfFontSizeInPoints,
                                                  const std::string &sSubfieldsToInclude,
                                                  const std::string &sSubfieldsToExclude) {
  // The size is checked before the current field, so that a size the wrapper cannot write fails
  // alike with or without a field, as the record display text does.
  const bool wrapped = bIncludeRtfWrapper && display::IsRtfTextOutputForm(iOutput);
  if (wrapped)
    RequireRtfFontSize(iRtfFontSizeInPoints);
  const FieldEntry *field = CurrentFieldEntry();
  if (field == nullptr)
    return {};
  std::string text;
  std::string scratch;
  display::AppendFieldDisplayForm(*this, *field, iOutput, sSubfieldsToInclude, sSubfieldsToExclude,
                                  text, scratch);
  return wrapped ? display::RtfDocument(text, iRtfFontSizeInPoints) : text;
}

std::string Utf8MarcRecordClass::SfdTextFormatted(Integer iOutput) {
  const SubfieldEntry *subfield = CurrentSubfieldEntry();
  if (subfield == nullptr || SubfieldCursorAtTop)
    return {};
  const auto code = static_cast<TextOutputForm>(iOutput);
  if (code == TextOutputForm::kSacoProposal)
    return SacoFormOfCurrentField(*this);
  if (code == TextOutputForm::kScreenTextNoCodes)
    return Marc2PlainText(subfield->Text.Str());
  if (!IsSpacedSubfieldForm(iOutput))
    return {};
  std::string text;
  std::string scratch;
  AppendSpacedForm(
      *this, code, false, text, scratch,
      [subfield](display::SpacedTextAppender &spaced) { spaced.Append(subfield->Text); });
  return text;
}

} // namespace vellum
