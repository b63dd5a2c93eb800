// The MARC-8 to UTF-8 conversion of the XML forms, and the record object's
// TranslateMarc8TextToUtf8 over it, which reads by the set the record is held in.
#include "xml/marc8_document_conversion.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "record/octets.h"
#include "record/utf8_marc_record.h"
#include "translate/marc8_decoder.h"
#include "translate/marc8_sets.h"

namespace vellum::xml {
namespace {

// The designation of the run that ESC and `final` start when it is one of Greek symbols,
// subscripts or superscripts; "" for every other escape.
constexpr std::string_view SymbolRunDesignation(char final) {
  switch (final) {
  case 'g':
    return "g";
  case 'b':
    return "b";
  case 'p':
    return "p";
  default:
    return {};
  }
}

// The octets at which ordinary text is cut: the escape and the other controls, "&", and in a
// document "<".
constexpr std::array<bool, 256> StopOctets(bool document) {
  std::array<bool, 256> stops{};
  for (std::size_t octet = 0; octet < 0x20; ++octet)
    stops[octet] = true;
  stops[0x7F] = true;
  stops['&'] = true;
  stops['<'] = document;
  return stops;
}
constexpr std::array<bool, 256> kValueStops = StopOctets(false);
constexpr std::array<bool, 256> kDocumentStops = StopOctets(true);

// What the text is: a finished document, whose "<" starts markup, or one value not escaped yet,
// whose "<" is an octet of the set in a run and whose references are characters of the value.
enum class TextKind : std::uint8_t { kDocument, kValue };

class Marc8TextReader {
public:
  Marc8TextReader(std::string_view text, marc8::FieldContext context,
                  combining_marks::MarkQueue &marks, std::string &out, TextKind kind)
      : text_(text), runEnds_(kind == TextKind::kValue ? "\x1B" : "\x1B<"),
        document_(kind == TextKind::kDocument),
        stops_(kind == TextKind::kDocument ? kDocumentStops : kValueStops), context_(context),
        out_(out), translator_(out, marks, context) {
    out_.clear();
    marks.Clear();
  }

  bool Run() {
    // Most text is printable ASCII without a reference: its own translation, found a word at a
    // time.
    marc8::OwnTranslationScan scan;
    scan.Add(text_);
    if (scan.Holds()) {
      out_.assign(text_);
      return false;
    }
    out_.reserve(text_.size() + text_.size() / 4 + 16);
    std::size_t ordinaryFrom = 0; // ordinary text not handed to the translator yet
    while (true) {
      while (at_ < text_.size() && !stops_[static_cast<unsigned char>(text_[at_])])
        ++at_;
      if (at_ == text_.size())
        break;
      const auto octet = static_cast<unsigned char>(text_[at_]);
      std::size_t reference = 0;
      if (octet == '&') {
        reference = ReferenceLength();
        if (reference == 0) {
          ++at_;
          continue;
        }
      }
      ReadOrdinary(ordinaryFrom, at_);
      if (octet == static_cast<unsigned char>(octets::kEscape)) {
        Escape();
      } else if (reference > 0) {
        // One character, the base of the marks before it: copied whole, for the reference pass
        // of a value, or as the document's markup.
        out_.append(text_.substr(at_, reference));
        translator_.FlushMarks();
        at_ += reference;
      } else if (octet == '<') {
        // Markup ends the text of an element: the marks waiting there have no base in it.
        translator_.FlushMarks();
        out_.push_back('<');
        ++at_;
      } else {
        // A control of the document's layout (a line end, a tab) stands as it is, a base.
        out_.push_back(static_cast<char>(octet));
        translator_.FlushMarks();
        ++at_;
      }
      ordinaryFrom = at_;
    }
    ReadOrdinary(ordinaryFrom, at_);
    translator_.FlushMarks();
    return translator_.changed || translator_.error;
  }

private:
  // Ordinary text is read with the default sets, ASCII and ANSEL.
  void ReadOrdinary(std::size_t from, std::size_t to) {
    if (to > from)
      translator_.Translate(text_.substr(from, to - from), "s", "s");
  }

  // The length of the reference at at_: in a value a hexadecimal character reference, in a
  // document any entity or character reference ("&amp;", "&#x3B1;"); 0 when none starts there.
  std::size_t ReferenceLength() const {
    if (!document_)
      return marc8::HexCharacterReferenceLength(text_, at_);
    constexpr std::size_t kLongestReference = 12;
    for (std::size_t at = at_ + 1; at < text_.size() && at - at_ < kLongestReference; ++at) {
      const char c = text_[at];
      if (c == ';')
        return at > at_ + 1 ? at - at_ + 1 : 0;
      if (!IsAsciiAlphanumeric(c) && c != '#')
        return 0;
    }
    return 0;
  }

  static bool IsAsciiAlphanumeric(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  }

  // The escape at at_: back to ASCII, a run of Greek symbols, subscripts or superscripts, or a
  // run of the sets the escape designates from the default ones. A sequence that designates
  // nothing shows as "[MARC+hex]".
  void Escape() {
    if (at_ + 1 < text_.size()) {
      const char final = text_[at_ + 1];
      if (final == 's') {
        at_ += 2;
        return;
      }
      if (const std::string_view designation = SymbolRunDesignation(final); !designation.empty()) {
        at_ += 2;
        SymbolRun(designation);
        return;
      }
    }
    marc8::SetState sets;
    const marc8::EscapeRead read = marc8::ReadEscapeSequence(text_, at_, sets);
    if (!read.designates) {
      translator_.WriteUndecoded(text_.substr(at_, read.length));
      at_ += read.length;
      return;
    }
    at_ += read.length;
    std::size_t end = text_.find_first_of(runEnds_, at_);
    if (end == std::string_view::npos)
      end = text_.size();
    translator_.Translate(text_.substr(at_, end - at_), sets.g0, sets.g1);
    at_ = end;
  }

  // A blank stays in the run, as in every MARC-8 set; the first other character that the set
  // lacks ends it and is read again as ordinary text.
  void SymbolRun(std::string_view designation) {
    const std::optional<marc8::Designation> set = marc8::FindDesignation(designation);
    std::size_t end = at_;
    while (end < text_.size() &&
           (text_[end] == ' ' ||
            !marc8::DecodeCharacter(*set, text_.substr(end, 1), context_.variantV).error)) {
      ++end;
    }
    translator_.Translate(text_.substr(at_, end - at_), designation, "s");
    at_ = end;
  }

  std::string_view text_;
  std::string_view runEnds_; // the octets that end a run of another set
  bool document_;            // markup and references of a finished document, else one value
  const std::array<bool, 256> &stops_;
  marc8::FieldContext context_;
  std::string &out_;
  marc8::PieceTranslator translator_;
  std::size_t at_ = 0;
};

} // namespace

marc8::FieldContext Marc8ContextOf(std::string_view heldCharacterSet) {
  return marc8::FieldContext{heldCharacterSet == "V"};
}

bool ConvertMarc8Document(std::string_view text, marc8::FieldContext context,
                          combining_marks::MarkQueue &marks, std::string &out) {
  return Marc8TextReader(text, context, marks, out, TextKind::kDocument).Run();
}

void ConvertMarc8Value(std::string_view text, marc8::FieldContext context,
                       combining_marks::MarkQueue &marks, std::string &out) {
  Marc8TextReader(text, context, marks, out, TextKind::kValue).Run();
}

} // namespace vellum::xml

namespace vellum {

void Utf8MarcRecordClass::TranslateMarc8TextToUtf8(std::string &sText, bool &bChanged) {
  if (sText.empty()) {
    return;
  }
  std::string out;
  // Read by the set the record is really held in ("L" holds MARC-8 as it came).
  if (xml::ConvertMarc8Document(sText, xml::Marc8ContextOf(HeldCharacterSet), PendingMarks, out)) {
    sText = std::move(out);
    bChanged = true;
  }
}

} // namespace vellum
