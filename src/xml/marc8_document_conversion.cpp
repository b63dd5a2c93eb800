// The MARC-8 to UTF-8 conversion of a finished XML document, and the record object's
// TranslateMarc8TextToUtf8 over it, which decodes by the set the record is held in.
#include "xml/marc8_document_conversion.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "record/octets.h"
#include "record/utf8_marc_record.h"
#include "translate/marc8_code_tables.h"
#include "translate/marc8_to_utf8.h"

namespace vellum::xml {
namespace {

using marc8::CodeTable;

// The high octets that decode alike in every variant: the nonsort marks and joiners, Extended
// Latin without the octets that the variants move, and the combining marks.
constexpr CodeTable kCommonHigh = marc8::grid::Read({
    // 0    1    2    3    4    5    6    7    8    9    A    B    C    D    E    F
    "8x .    .    .    .    .    .    .    .    0098 009C .    .    .    200D 200C .   ",
    "Ax .    0141 00D8 0110 00DE 00C6 0152 02B9 00B7 266D 00AE 00B1 01A0 01AF 02BC .   ",
    "Bx 02BB 0142 00F8 0111 00FE 00E6 0153 02BA 0131 00A3 00F0 .    01A1 01B0 .    .   ",
    "Ex 0309 0300 0301 0302 0303 0304 0306 0307 0308 030C 030A FE20 FE21 0315 030B 0310",
    "Fx 0327 0328 0323 0324 0325 0333 0332 0326 031C 032E FE22 FE23 .    .    0313 .   ",
});

// The octets of "M": the seven Extended Latin characters at 0xC0-0xC6.
constexpr CodeTable kMHigh = marc8::grid::Read({
    // 0    1    2    3    4    5    6    7    8    9    A    B    C    D    E    F
    "Cx 00B0 2113 2117 00A9 266F 00BF 00A1 .    .    .    .    .    .    .    .    .   ",
});

// The octets of "O": those of "M" and the script small l at 0xBE.
constexpr CodeTable kOHigh = marc8::grid::Read({
    // 0    1    2    3    4    5    6    7    8    9    A    B    C    D    E    F
    "Bx .    .    .    .    .    .    .    .    .    .    .    .    .    .    2113 .   ",
    "Cx 00B0 2113 2117 00A9 266F 00BF 00A1 .    .    .    .    .    .    .    .    .   ",
});

// The octets of "V": the seven Extended Latin characters moved to 0x90-0xA0, alpha, beta and
// gamma, the superscripts and the subscripts.
constexpr CodeTable kVHigh = marc8::grid::Read({
    // 0    1    2    3    4    5    6    7    8    9    A    B    C    D    E    F
    "9x 00B0 .    2117 00A9 266F 00BF 00A1 .    .    .    .    .    .    .    .    .   ",
    "Ax 2113 .    .    .    .    .    .    .    .    .    .    .    .    .    .    03B1",
    "Bx .    .    .    .    .    .    .    .    .    .    .    .    .    .    03B2 03B3",
    "Cx 2070 00B9 00B2 00B3 2074 2075 2076 2077 2078 2079 207A 207B 207D 207E .    .   ",
    "Dx 2080 2081 2082 2083 2084 2085 2086 2087 2088 2089 208A 208B 208D 208E .    .   ",
});

constexpr CodeTable Merge(const CodeTable &variantRows) {
  CodeTable table = kCommonHigh;
  for (std::size_t octet = 0; octet < table.size(); ++octet) {
    if (variantRows[octet] != 0) {
      table[octet] = variantRows[octet];
    }
  }
  return table;
}

constexpr std::array<CodeTable, 4> kHighTables{Merge(kMHigh), Merge(kOHigh), Merge(kVHigh),
                                               kCommonHigh};

constexpr bool IsCombiningMark(unsigned char octet) {
  return (octet >= 0xE0 && octet <= 0xFB) || octet == 0xFE;
}

// Octets dropped without letting the pending marks go: they stand between a mark and its base.
constexpr bool KeepsMarksPending(unsigned char octet) {
  return octet == 0xFC || octet == 0xFD || octet == 0xFF;
}

// The table of the run after ESC and `final`, nullptr when the escape starts no such run.
constexpr const CodeTable *RunTable(char final) {
  switch (final) {
  case 'g':
    return &marc8::kGreekSymbolTable;
  case 'b':
    return &marc8::kSubscriptTable;
  case 'p':
    return &marc8::kSuperscriptTable;
  default:
    return nullptr;
  }
}

// What the text is: a finished document, whose "<" starts markup, or one value not escaped yet,
// whose "<" is an octet of the set in a run and whose references are characters of the value.
enum class TextKind : std::uint8_t { kDocument, kValue };

class DocumentWriter {
public:
  DocumentWriter(std::string_view text, Marc8Variant variant, const Marc8RunDecoder &decodeRun,
                 std::string &out, TextKind kind)
      : text_(text), runEnds_(kind == TextKind::kValue ? "\x1B" : "\x1B<"),
        document_(kind == TextKind::kDocument),
        high_(kHighTables[static_cast<std::size_t>(variant)]),
        latin_(*marc8::TableOf(marc8::GraphicSet::kLatin, variant == Marc8Variant::kV)),
        decodeRun_(decodeRun), out_(out) {}

  bool Run() {
    out_.clear();
    out_.reserve(text_.size() + text_.size() / 4 + 16);
    while (at_ < text_.size()) {
      const auto octet = static_cast<unsigned char>(text_[at_]);
      if (octet == static_cast<unsigned char>(octets::kEscape)) {
        Escape();
      } else if (const std::size_t reference = ReferenceLength(); reference > 0) {
        // One character, the base of the marks before it: copied whole, for the reference pass
        // of a value, or as the document's markup.
        out_.append(text_.substr(at_, reference));
        ReleaseMarks();
        at_ += reference;
      } else if (document_ && octet == '<') {
        // Markup ends the text of an element: the marks waiting there have no base in it.
        ReleaseMarks();
        out_.push_back('<');
        ++at_;
      } else {
        Octet(octet);
        ++at_;
      }
    }
    ReleaseMarks();
    return changed_;
  }

private:
  // The length of the reference at at_: in a value a hexadecimal character reference, in a
  // document any entity or character reference ("&amp;", "&#x3B1;"); 0 when none starts there.
  std::size_t ReferenceLength() const {
    if (text_[at_] != '&')
      return 0;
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

  void ReleaseMarks() {
    if (!pending_.empty()) {
      out_.append(pending_);
      pending_.clear();
      changed_ = true;
    }
    pendingOctets_.clear();
  }

  void Octet(unsigned char octet) {
    if (octet < 0x80) {
      out_.push_back(static_cast<char>(octet));
      ReleaseMarks();
      return;
    }
    const char16_t codePoint = high_[octet];
    if (codePoint != 0 && IsCombiningMark(octet)) {
      HoldMark(octet);
      return;
    }
    if (codePoint != 0) {
      octets::AppendUtf8(out_, codePoint);
      changed_ = true;
    } else {
      // Nothing is lost: an octet the document table leaves out reads as the record's translators
      // read it, or shows as "[MARC+hex]".
      WriteUndocumented(octet);
      if (KeepsMarksPending(octet)) {
        return;
      }
    }
    ReleaseMarks();
  }

  void WriteUndocumented(unsigned char octet) {
    changed_ = true;
    if (const char16_t fallback = latin_[octet]; fallback != 0 && !KeepsMarksPending(octet)) {
      octets::AppendUtf8(out_, fallback);
      return;
    }
    WriteUndecoded(text_.substr(at_, 1));
  }

  void WriteUndecoded(std::string_view octets) {
    marc8::AppendUndecoded(out_, octets);
    changed_ = true;
  }

  // The escape at at_: back to ASCII, a run of Greek symbols, subscripts or superscripts, or a
  // run of another set for the decoder. A sequence that designates nothing shows as "[MARC+hex]".
  void Escape() {
    if (at_ + 1 < text_.size()) {
      const char final = text_[at_ + 1];
      if (final == 's') {
        at_ += 2;
        return;
      }
      if (const CodeTable *table = RunTable(final)) {
        at_ += 2;
        SymbolRun(*table);
        return;
      }
    }
    marc8::SetState sets;
    const marc8::EscapeRead read = marc8::ReadEscapeSequence(text_, at_, sets);
    if (!read.designates) {
      WriteUndecoded(text_.substr(at_, read.length));
      at_ += read.length;
      return;
    }
    at_ += read.length;
    std::size_t end = text_.find_first_of(runEnds_, at_);
    if (end == std::string_view::npos) {
      end = text_.size();
    }
    std::string_view run = text_.substr(at_, end - at_);
    at_ = end;
    if (!HasLatinG1(sets)) {
      // The run's high octets are letters of its G1 set: the marks waiting go behind the first
      // character the run gives, as the record's translator puts them.
      if (pending_.empty()) {
        if (decodeRun_(sets, run, out_))
          changed_ = true;
        return;
      }
      std::string decoded;
      if (decodeRun_(sets, run, decoded))
        changed_ = true;
      if (decoded.empty() && end < text_.size() && text_[end] == octets::kEscape)
        return; // an empty run: the marks wait for the base after the next escape
      const std::size_t first = octets::Utf8CharacterLength(decoded, 0);
      out_.append(decoded, 0, first);
      ReleaseMarks();
      out_.append(decoded, first);
      return;
    }
    // A mark comes before its base, and an escape may stand between them: the marks that end a
    // run before another escape wait for the base after it, and the marks waiting go into the
    // run, for the decoder to put behind its first base.
    const bool beforeEscape = end < text_.size() && text_[end] == octets::kEscape;
    std::size_t marksFrom = run.size();
    if (beforeEscape) {
      while (marksFrom > 0 && IsCombiningMark(static_cast<unsigned char>(run[marksFrom - 1])))
        --marksFrom;
    }
    const std::string_view trailingMarks = run.substr(marksFrom);
    run = run.substr(0, marksFrom);
    if (!run.empty() || !beforeEscape) {
      bool converted = false;
      if (pendingOctets_.empty()) {
        converted = decodeRun_(sets, run, out_);
      } else {
        std::string withMarks = pendingOctets_;
        withMarks.append(run);
        pending_.clear();
        pendingOctets_.clear();
        converted = decodeRun_(sets, withMarks, out_);
      }
      if (converted) {
        changed_ = true;
      }
    }
    for (const char mark : trailingMarks)
      HoldMark(static_cast<unsigned char>(mark));
  }

  // A combining mark of the G1 set, held until its base is written.
  void HoldMark(unsigned char octet) {
    octets::AppendUtf8(pending_, high_[octet]);
    pendingOctets_.push_back(static_cast<char>(octet));
    changed_ = true;
  }

  static bool HasLatinG1(const marc8::SetState &sets) {
    const std::optional<marc8::Designation> g1 = marc8::FindDesignation(sets.g1);
    return g1 && g1->set == marc8::GraphicSet::kLatin;
  }

  // A blank stays in the run, as in every MARC-8 set; the first other character that the set
  // lacks ends it and is read again as ordinary text.
  void SymbolRun(const CodeTable &table) {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == ' ') {
        out_.push_back(c);
      } else if (const char16_t codePoint = table[static_cast<unsigned char>(c)]) {
        octets::AppendUtf8(out_, codePoint);
        changed_ = true;
      } else {
        return;
      }
      ReleaseMarks();
      ++at_;
    }
  }

  std::string_view text_;
  std::string_view runEnds_; // the octets that end a run of another set
  bool document_;            // markup and references of a finished document, else one value
  const CodeTable &high_;
  const CodeTable
      &latin_; // the record translators' Latin table, for octets the document table leaves out
  const Marc8RunDecoder &decodeRun_;
  std::string &out_;
  std::string pending_;       // the marks held, in UTF-8
  std::string pendingOctets_; // the same marks as their octets
  std::size_t at_ = 0;
  bool changed_ = false;
};

} // namespace

Marc8Variant Marc8VariantOf(std::string_view characterSet) {
  if (characterSet == "M") {
    return Marc8Variant::kM;
  }
  if (characterSet == "O") {
    return Marc8Variant::kO;
  }
  if (characterSet == "V") {
    return Marc8Variant::kV;
  }
  return Marc8Variant::kOther;
}

bool ConvertMarc8Document(std::string_view text, Marc8Variant variant,
                          const Marc8RunDecoder &decodeRun, std::string &out) {
  // In a finished document a "<" starts markup.
  return DocumentWriter(text, variant, decodeRun, out, TextKind::kDocument).Run();
}

Marc8RunDecoder RecordRunDecoder(Utf8MarcRecordClass &record) {
  return [&record](const marc8::SetState &sets, std::string_view run, std::string &out) {
    std::string piece(run);
    bool changed = false;
    bool error = false;
    record.TranslateMarc2Utf8Text(sets.g0, sets.g1, "", piece, changed, error);
    out.append(piece);
    return changed;
  };
}

void ConvertMarc8Value(std::string_view text, Marc8Variant variant,
                       const Marc8RunDecoder &decodeRun, std::string &out) {
  DocumentWriter(text, variant, decodeRun, out, TextKind::kValue).Run();
}

} // namespace vellum::xml

namespace vellum {

void Utf8MarcRecordClass::TranslateMarc8TextToUtf8(std::string &sText, bool &bChanged) {
  if (sText.empty()) {
    return;
  }
  const xml::Marc8RunDecoder decodeRun = xml::RecordRunDecoder(*this);
  std::string out;
  // The table of the set the record is really held in ("L" holds MARC-8 as it came).
  if (xml::ConvertMarc8Document(sText, xml::Marc8VariantOf(HeldCharacterSet), decodeRun, out)) {
    sText = std::move(out);
    bChanged = true;
  }
}

} // namespace vellum
