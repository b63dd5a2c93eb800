// The Dublin Core document of a bibliographic record in RDF, and the element lines it shares with
// the OAI Dublin Core document.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "record/utf8_marc_record.h"
#include "xml/dublin_core_rows.h"
#include "xml/mods_values.h"
#include "xml/xml_namespaces.h"
#include "xml/xml_text.h"

namespace vellum::xml {

// Builds the Dublin Core lines of a bibliographic record as CR LF plus text, appended to one
// string. The record's field and subfield cursors are the state every helper shares: a helper
// places the field cursor, then reads or assembles subfields from where the subfield cursor
// stands, so each has to set its own starting point. XmlDublinCoreRdfDocument at the end wraps
// these helpers in the RDF element and fixes the order of the lines. AppendDcPublication has to
// run before AppendDcTypeToLanguage, because its result decides where one of the format lines
// comes from.
void ForEachDcField(Utf8MarcRecordClass &record,
                    const std::function<bool(const std::string &)> &wanted,
                    const std::function<void()> &visit) {
  record.FldMoveTop();
  while (record.FldMoveNext(true)) {
    if (record.FldDeleted())
      continue;
    // The loop goes on from the current field, so a visitor may move the subfield cursor but has
    // to leave the field cursor where it is.
    if (wanted(record.FldTag()))
      visit();
  }
}

namespace {

// Whether the tag is one of the blank-separated tags of a list.
bool TagIn(std::string_view tag, std::string_view tags) {
  // Compares whole tags: for "610" in "600 610" the first round tests "600" and drops four
  // characters, the second finds no blank and tests the rest. An empty list matches nothing.
  while (!tags.empty()) {
    const std::size_t blank = tags.find(' ');
    if (tags.substr(0, blank) == tag)
      return true;
    if (blank == std::string_view::npos)
      break;
    tags.remove_prefix(blank + 1);
  }
  return false;
}

// Puts the field cursor on the first live field with the tag; false when there is none.
bool FirstField(Utf8MarcRecordClass &record, std::string_view tag) {
  // On success the cursor stays on the field, ready for the caller's subfield reads; after a false
  // result there is no field to read from.
  record.FldMoveTop();
  while (record.FldMoveNext(true)) {
    if (!record.FldDeleted() && record.FldTag() == tag)
      return true;
  }
  return false;
}

// The text of the current field's first live subfield with the code, converted and escaped;
// false when the field has none.
bool FirstSubfieldValue(Utf8MarcRecordClass &record, const std::string &code, std::string &value) {
  // A false result leaves `value` as it was, and callers reuse one string for several fields, so
  // it may be read only after true.
  if (!record.SfdFindFirst(code))
    return false;
  value = ModsValue(record, record.SfdText());
  return true;
}

// The language codes of a subfield: the first three characters always (fewer when the text is
// shorter), then three more while three or more are left. The text is cut as the record holds
// it, before it is converted and escaped, so that no entity reference is cut.
template <class Piece> void ForEachLanguagePiece(std::string_view text, Piece piece) {
  // "engfre" gives "eng" and "fre", "engfr" gives "eng" alone, "en" gives "en", and an empty text
  // gives one empty piece. The test of `at` against the size comes first because the unsigned
  // subtraction would wrap for a text shorter than three.
  std::size_t at = 0;
  do {
    piece(text.substr(at, 3));
    at += 3;
  } while (at < text.size() && text.size() - at >= 3);
}

} // namespace

std::string DcAssembleAll(Utf8MarcRecordClass &record, const std::string &element,
                          const std::string &separators) {
  // Without stop codes the assembly runs to the last subfield, so the subfield cursor has to be
  // moved back before the field is read again.
  return record.XmlAssembleElement(element, 0, "abcdefghijklmnopqrstuvwxyz", "", separators, false,
                                   false);
}

void AppendDcLine(std::string &document, std::string_view line) {
  document.append("\r\n").append(line);
}

bool IsDcSubjectTag(std::string_view tag) { return TagIn(tag, "600 610 611 630 650 651"); }

std::string_view DcSubjectSeparators(std::string_view tag) {
  // The lower-case letters make XmlAssembleElement read this as a map: $a Birds $x Flight $z Peru
  // under 650 becomes "Birds -- Flight -- Peru". A code that is not in the map, such as a second
  // $a, is joined by one blank.
  return tag == "630" ? "v -- x -- y -- z-- " : "v -- x -- y -- z -- ";
}

void AppendDcTitlesAndNames(Utf8MarcRecordClass &record, std::string &document) {
  if (FirstField(record, "245")) {
    record.SfdMoveTop();
    AppendDcLine(document, DcAssembleAll(record, "dc:title"));
  }
  // Each call is a full pass over the record, so lines are grouped by element in the order of the
  // calls and keep record order within a group. 245 is not in the lists, as its line is already
  // written.
  const auto rows = [&](std::string_view tags, const std::string &element) {
    ForEachDcField(
        record, [&](const std::string &tag) { return TagIn(tag, tags); },
        [&] {
          record.SfdMoveTop();
          AppendDcLine(document, DcAssembleAll(record, element));
        });
  };
  rows("130 210 240 242 246 730 740", "dc:title");
  rows("100 110 111", "dc:creator");
  rows("700 710 711 720", "dc:contributor");
}

void AppendDcDescriptions(Utf8MarcRecordClass &record, std::string &document,
                          std::string_view excluded) {
  ForEachDcField(
      record, [&](const std::string &tag) { return tag.starts_with('5') && !TagIn(tag, excluded); },
      [&] {
        record.SfdMoveTop();
        AppendDcLine(document, DcAssembleAll(record, "dc:description"));
      });
}

DcPublication AppendDcPublication(Utf8MarcRecordClass &record, std::string &document) {
  DcPublication publication;
  // Starts at the first live subfield with the code and joins the later ones into the same
  // element, so $b X $b Y gives one line "X Y". A missing code writes nothing; `whenNotEmpty`
  // decides whether an empty result still leaves a line.
  const auto from = [&](const std::string &code, const std::string &element, bool whenNotEmpty) {
    if (!record.SfdFindFirst(code))
      return;
    const std::string line = record.XmlAssembleElement(element, 0, code, "", " ", false, false);
    if (!whenNotEmpty || !line.empty())
      AppendDcLine(document, line);
  };
  if (FirstField(record, "260")) {
    record.SfdMoveTop();
    const std::string publisher =
        record.XmlAssembleElement("dc:publisher", 0, "a", "", " ", false, false);
    if (!publisher.empty())
      AppendDcLine(document, publisher);
    from("b", "dc:publisher", true);
    from("g", "dc:date", false);
    // Has to be asked while the field cursor is on the 260, before the search for 533 moves it.
    publication.firstPublicationHasDate = record.SfdFindFirst("c");
    from("c", "dc:date", false);
  }
  if (FirstField(record, "533")) {
    from("d", "dc:date", false);
    if (record.SfdFindFirst("e") && !record.SfdText().empty()) {
      publication.hasReproductionFormat = true;
      publication.reproductionFormat = ModsValue(record, record.SfdText());
    }
  }
  return publication;
}

std::string Dc008Value(Utf8MarcRecordClass &record, int position, int length) {
  return ModsValue(
      record, record.Get008Value(static_cast<Integer>(position), static_cast<Integer>(length)));
}

void AppendDcTypeToLanguage(Utf8MarcRecordClass &record, std::string &document,
                            const DcPublication &publication) {
  const std::string typeOfRecord = record.GetLeaderValue(6, 1);
  // A type outside these groups gets no line here. The bibliographic level is judged separately,
  // so a record with "a" and "s" in leader/06 and 07 gets both "Text data" and "collection".
  if (typeOfRecord.size() == 1) {
    const char type = typeOfRecord[0];
    if (std::string_view("acdt").find(type) != std::string_view::npos)
      AppendDcLine(document, record.XmlTags("dc:type", "Text data"));
    else if (std::string_view("efgk").find(type) != std::string_view::npos)
      AppendDcLine(document, "<dc:type>image</dc:type>");
    else if (type == 'i' || type == 'j')
      AppendDcLine(document, "<dc:type>sound</dc:type>");
  }
  const std::string level = record.GetLeaderValue(7, 1);
  if (level == "c" || level == "s" || level == "p")
    AppendDcLine(document, record.XmlTags("dc:type", "collection"));

  std::string value;
  ForEachDcField(
      record, [](const std::string &tag) { return tag == "856"; },
      [&] {
        if (FirstSubfieldValue(record, "q", value))
          AppendDcLine(document, record.XmlTags("dc:format", value));
        if (FirstSubfieldValue(record, "u", value))
          AppendDcLine(document, record.XmlTags("dc:identifier", value));
      });
  // The 533 $e takes the place of the 300 $a, so at most one of the two is written; the lines from
  // 856 and 340 do not depend on this choice.
  if (publication.hasReproductionFormat)
    AppendDcLine(document, record.XmlTags("dc:format", publication.reproductionFormat));
  else if (FirstField(record, "300") && FirstSubfieldValue(record, "a", value))
    AppendDcLine(document, record.XmlTags("dc:format", value));
  ForEachDcField(
      record, [](const std::string &tag) { return tag == "340"; },
      [&] {
        if (FirstSubfieldValue(record, "a", value))
          AppendDcLine(document, record.XmlTags("dc:format", value));
      });
  ForEachDcField(
      record, [](const std::string &tag) { return tag == "786"; },
      [&] {
        record.SfdMoveTop();
        AppendDcLine(document,
                     record.XmlAssembleElement("dc:source", 0, "ot", "", " ", false, false));
      });
  ForEachDcField(
      record, [](const std::string &tag) { return tag == "546"; },
      [&] {
        // The search also sets the starting point of the assembly: the first $a, or the first $b
        // when there is no $a.
        if (record.SfdFindFirst("a") || record.SfdFindFirst("b"))
          AppendDcLine(document,
                       record.XmlAssembleElement("dc:language", 0, "ab", "", " ", false, false));
      });
  if (FirstField(record, "041")) {
    record.SfdMoveTop();
    while (record.SfdMoveNext()) {
      if (record.SfdDeleted())
        continue;
      // The pieces are views into this string, so it has to live until the last of them is
      // written.
      const std::string text = record.SfdText();
      ForEachLanguagePiece(text, [&](std::string_view piece) {
        AppendDcLine(document, record.XmlTags("dc:language", ModsValue(record, piece)));
      });
    }
  }
  // Comes last and is not compared with the 041 or 546 lines, so a language may appear twice.
  AppendDcLine(document, record.XmlTags("dc:language", Dc008Value(record, 35, 3)));
}

} // namespace vellum::xml

namespace vellum {

void Utf8MarcRecordClass::XmlDublinCoreRdfDocument(std::string &sDocument, XmlElementSpan &span) {
  sDocument.reserve(sDocument.size() + 1024 + 2 * RecordData().size());
  sDocument.append(xml::kXmlDeclaration);
  sDocument.append("<!DOCTYPE rdf:RDF PUBLIC ")
      .append(AddQuotes(std::string(xml::kDublinCoreRdfDtdPublicId)))
      .append(" ")
      .append(AddQuotes(std::string(xml::kDublinCoreRdfDtdSystemId)))
      .append(">");
  xml::AppendDcLine(sDocument, "<rdf:RDF xmlns:rdf=" + AddQuotes(std::string(xml::kRdfNamespace)));
  xml::AppendDcLine(sDocument,
                    "     xmlns:dc=" + AddQuotes(std::string(xml::kDublinCoreNamespace)));
  xml::AppendDcLine(
      sDocument,
      "     xmlns:dcq=" + AddQuotes(std::string(xml::kDublinCoreQualifiersNamespace)) + ">");
  // The span runs from behind the start tag to just before the end tag of the RDF element, so it
  // holds the element lines without their wrapper.
  span.start = sDocument.size();

  xml::AppendDcTitlesAndNames(*this, sDocument);

  // Subjects, each with its qualifier: classification numbers first, then the subject headings.
  const auto subject = [&](const std::string &qualifier, const std::string &separators) {
    // XmlTags is nested here and so receives finished markup; the qualifier has to be plain text
    // that needs no escaping, while the assembled value is already escaped.
    SfdMoveTop();
    const std::string value = xml::DcAssembleAll(*this, "rdf:value", separators);
    xml::AppendDcLine(
        sDocument,
        XmlTags("dc:subject",
                XmlTags("rdf:Description", XmlTags("dcq:subjectQualifier", qualifier) + value)));
  };
  xml::ForEachDcField(
      *this, [](const std::string &tag) { return tag == "050" || tag == "082" || tag == "080"; },
      [&] { subject("class", " "); });
  xml::ForEachDcField(
      *this, [](const std::string &tag) { return xml::IsDcSubjectTag(tag); },
      [&] {
        const std::string tag = FldTag();
        // Of the six tags let through, 651 is the one not tested below, so it keeps this value.
        std::string qualifier = "geographic";
        if (tag == "600")
          qualifier = "namePersonal";
        else if (tag == "610")
          qualifier = "nameCorporate";
        else if (tag == "611")
          qualifier = "nameConference";
        else if (tag == "630")
          qualifier = "titleUniform";
        else if (tag == "650")
          qualifier = "topical";
        subject(qualifier, std::string(xml::DcSubjectSeparators(tag)));
      });

  xml::AppendDcDescriptions(*this, sDocument, "506 530 540 546");
  const xml::DcPublication publication = xml::AppendDcPublication(*this, sDocument);
  xml::AppendDcLine(sDocument, XmlTags("dc:date", xml::Dc008Value(*this, 7, 4)));
  xml::AppendDcTypeToLanguage(*this, sDocument, publication);
  span.end = sDocument.size();
  xml::AppendDcLine(sDocument, "</rdf:RDF>");
}

} // namespace vellum
