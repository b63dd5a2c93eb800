// The OAI Dublin Core document of a bibliographic record: the element lines of the RDF document
// with plain subjects, ISBN identifiers from 020, rights from 540, and the 008 date only when the
// first 260 gives no date of its own.
#include <cstddef>
#include <string>
#include <string_view>

#include "record/utf8_marc_record.h"
#include "xml/dublin_core_rows.h"
#include "xml/mods_values.h"
#include "xml/xml_namespaces.h"
#include "xml/xml_text.h"

namespace vellum {

namespace {

// The ISBN a normalized 020 $a holds: the whole text when it is 10 or 13 characters long, else
// the 10 or 13 characters before a first blank that follows them; "" otherwise.
std::string_view IsbnOf(std::string_view normalized) {
  if (normalized.size() == 10 || normalized.size() == 13)
    return normalized;
  const std::size_t blank = normalized.find(' ');
  if (blank == 10 || blank == 13)
    return normalized.substr(0, blank);
  return {};
}

} // namespace

void Utf8MarcRecordClass::XmlOaiDublinCoreDocument(std::string &sDocument, XmlElementSpan &span) {
  sDocument.reserve(sDocument.size() + 1024 + 2 * RecordData().size());
  sDocument.append(xml::kXmlDeclaration);
  sDocument.append("<oai_dc:dc xmlns:dc=")
      .append(AddQuotes(std::string(xml::kDublinCoreNamespace)));
  xml::AppendDcLine(sDocument,
                    "     xmlns:oai_dc=" + AddQuotes(std::string(xml::kOaiDublinCoreNamespace)));
  xml::AppendDcLine(sDocument,
                    "     xmlns:xsi=" + AddQuotes(std::string(xml::kXmlSchemaInstanceNamespace)));
  xml::AppendDcLine(sDocument, "     xsi:schemaLocation=" +
                                   AddQuotes(std::string(xml::kOaiDublinCoreNamespace) + " " +
                                             std::string(xml::kOaiDublinCoreSchemaLocation)) +
                                   ">");
  span.start = sDocument.size();

  xml::AppendDcTitlesAndNames(*this, sDocument);

  // ISBNs and classification numbers in record order, then the subject headings; no qualifiers.
  xml::ForEachDcField(
      *this,
      [](const std::string &tag) {
        return tag == "020" || tag == "050" || tag == "082" || tag == "080";
      },
      [&] {
        if (FldTag() != "020") {
          SfdMoveTop();
          xml::AppendDcLine(sDocument, xml::DcAssembleAll(*this, "dc:subject"));
          return;
        }
        if (!SfdFindFirst("a"))
          return;
        const std::string normalized = SfdNorm();
        const std::string_view isbn = IsbnOf(normalized);
        if (isbn.empty())
          return;
        xml::AppendDcLine(sDocument, "<dc:identifier>URN:ISBN:" + xml::ModsValue(*this, isbn) +
                                         "</dc:identifier>");
      });
  xml::ForEachDcField(
      *this, [](const std::string &tag) { return xml::IsDcSubjectTag(tag); },
      [&] {
        SfdMoveTop();
        xml::AppendDcLine(sDocument,
                          xml::DcAssembleAll(*this, "dc:subject",
                                             std::string(xml::DcSubjectSeparators(FldTag()))));
      });
  xml::ForEachDcField(
      *this, [](const std::string &tag) { return tag == "540"; },
      [&] {
        SfdMoveTop();
        xml::AppendDcLine(sDocument, xml::DcAssembleAll(*this, "dc:rights"));
      });

  xml::AppendDcDescriptions(*this, sDocument, "506 530 546");
  const xml::DcPublication publication = xml::AppendDcPublication(*this, sDocument);
  if (!publication.firstPublicationHasDate)
    xml::AppendDcLine(sDocument, XmlTags("dc:date", xml::Dc008Value(*this, 7, 4)));
  xml::AppendDcTypeToLanguage(*this, sDocument, publication);
  span.end = sDocument.size();
  xml::AppendDcLine(sDocument, "</oai_dc:dc>");
}

} // namespace vellum
