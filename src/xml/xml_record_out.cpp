// The record object's XML export: the form dispatch and the state put back on every way out.
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

// The formats the bibliographic forms serve.
bool IsBibliographicFormat(const std::string &format) {
  return format.size() == 1 && std::string_view("BDFMPSU").find(format[0]) != std::string::npos;
}

// Whether the form writes anything for a record of the format: forms 1, 3 and 5 are MADS for
// authority records and MODS for bibliographic ones, forms 2 and 4 Dublin Core for bibliographic
// ones. Form 0 serves every record, and any other code goes on to write nothing.
bool FormServes(Long form, const std::string &format) {
  switch (form) {
  case 1:
  case 3:
  case 5:
    return format == "A" || IsBibliographicFormat(format);
  case 2:
  case 4:
    return IsBibliographicFormat(format);
  default:
    return true;
  }
}

// The cursors, with slots as the store keeps them, and the output set, taken on entry and put
// back on the way out: by Restore on the normal way, by the destructor when an error leaves the
// export early (the error then goes on to the caller; a failure of putting the set back is
// dropped there, as it would hide the first). The cursors are put back whatever happens.
class ExportState {
public:
  ExportState(Utf8MarcRecordClass &record, CursorState &cursors)
      : record_(record), cursors_(cursors), outputSet_(record.CharacterSets().OutputCharacterSet),
        lcPattern_(record.CharacterSets().LcPatternOutput), field_(cursors.CurrentFieldIndex),
        subfield_(cursors.CurrentSubfieldIndex), fieldFound_(cursors.FieldFound),
        subfieldFound_(cursors.SubfieldFound), fieldAtTop_(cursors.FieldCursorAtTop),
        fieldAtBottom_(cursors.FieldCursorAtBottom), subfieldAtTop_(cursors.SubfieldCursorAtTop),
        subfieldAtBottom_(cursors.SubfieldCursorAtBottom),
        subfieldOrder_(cursors.CurrentSubfieldOrder) {}
  ~ExportState() {
    if (restored_)
      return;
    restored_ = true;
    try {
      PutSetBack();
    } catch (...) {
    }
    PutCursorsBack();
  }
  ExportState(const ExportState &) = delete;
  ExportState &operator=(const ExportState &) = delete;

  // The set first: setting it walks the record and puts the field cursor back its own way.
  void Restore() {
    restored_ = true;
    try {
      PutSetBack();
    } catch (...) {
      PutCursorsBack();
      throw;
    }
    PutCursorsBack();
  }

private:
  void PutSetBack() {
    const CharacterSetState &sets = record_.CharacterSets();
    if (sets.OutputCharacterSet != outputSet_ || sets.LcPatternOutput != lcPattern_)
      record_.CharacterSetOut(lcPattern_ ? std::string("ULC") : outputSet_);
  }
  void PutCursorsBack() {
    cursors_.CurrentFieldIndex = field_;
    cursors_.CurrentSubfieldIndex = subfield_;
    cursors_.FieldFound = fieldFound_;
    cursors_.SubfieldFound = subfieldFound_;
    cursors_.FieldCursorAtTop = fieldAtTop_;
    cursors_.FieldCursorAtBottom = fieldAtBottom_;
    cursors_.SubfieldCursorAtTop = subfieldAtTop_;
    cursors_.SubfieldCursorAtBottom = subfieldAtBottom_;
    cursors_.CurrentSubfieldOrder = subfieldOrder_;
  }

  Utf8MarcRecordClass &record_;
  CursorState &cursors_;
  std::string outputSet_;
  bool lcPattern_;
  int field_;
  int subfield_;
  bool fieldFound_;
  bool subfieldFound_;
  bool fieldAtTop_;
  bool fieldAtBottom_;
  bool subfieldAtTop_;
  bool subfieldAtBottom_;
  const SubfieldOrderEntry *subfieldOrder_;
  bool restored_ = false;
};

// Every superscript zero (U+2070) of a document as the degree sign (U+00B0).
void ReplaceSuperscriptZero(std::string &document) {
  constexpr std::string_view kSuperscriptZero = "\xE2\x81\xB0";
  constexpr std::string_view kDegree = "\xC2\xB0";
  std::size_t found = document.find(kSuperscriptZero);
  if (found == std::string::npos)
    return;
  std::size_t written = found;
  while (found != std::string::npos) {
    document[written++] = kDegree[0];
    document[written++] = kDegree[1];
    const std::size_t from = found + kSuperscriptZero.size();
    found = document.find(kSuperscriptZero, from);
    const std::size_t end = found == std::string::npos ? document.size() : found;
    std::memmove(document.data() + written, document.data() + from, end - from);
    written += end - from;
  }
  document.resize(written);
}

} // namespace

std::string Utf8MarcRecordClass::XMLRecordOut(const Long &sForm) {
  XmlElementSpan span;
  return XmlDocument(sForm, span);
}

void Utf8MarcRecordClass::XmlCollectionFrame(const Long &sForm, std::string &sHead,
                                             std::string &sTail) {
  XmlElementSpan span;
  const std::string document = XmlDocument(sForm, span);
  sHead.assign(document, 0, span.start);
  sTail.assign(document, span.end);
}

std::string Utf8MarcRecordClass::XmlRecordElement(const Long &sForm) {
  XmlElementSpan span;
  std::string document = XmlDocument(sForm, span);
  document.resize(span.end);
  document.erase(0, span.start);
  return document;
}

std::string Utf8MarcRecordClass::XmlDocument(Long form, XmlElementSpan &span) {
  span = {};
  if (!FormServes(form, MarcRecordFormat()))
    return {};
  ExportState entryState(*this, CursorsToChange());
  std::string document;
  switch (form) {
  case 0:
    WriteMarcXml(document, span);
    break;
  case 1:
  case 3:
  case 5:
    if (MarcRecordFormat() == "A")
      XmlMadsDocument(document, span);
    else
      XmlModsDocument(document, form == 5, span);
    break;
  case 2:
    XmlDublinCoreRdfDocument(document, span);
    break;
  case 4:
    XmlOaiDublinCoreDocument(document, span);
    break;
  default:
    break;
  }
  entryState.Restore();
  // The head and the tail are markup alone: only the element can change its length here.
  const std::size_t tail = document.size() - span.end;
  ReplaceSuperscriptZero(document);
  span.end = document.size() - tail;
  return document;
}

} // namespace vellum
