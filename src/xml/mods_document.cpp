// The MODS document of a bibliographic record: the modsCollection frame, the groups of elements in
// their fixed order, and the first group, the title information.
#include <string>
#include <string_view>

#include "record/utf8_marc_record.h"
#include "xml/mods_values.h"
#include "xml/title_parts.h"
#include "xml/xml_namespaces.h"
#include "xml/xml_text.h"

namespace vellum {

namespace {

// The default value means the field gives no title, so a caller tests isTitle before it reads the
// other members.
struct TitleKind {
  bool isTitle = false;
  std::string_view type; // "" for no type attribute
  int nonfiling = 0;
};

// The kind of title a field gives, by its tag and second indicator.
TitleKind TitleKindOf(std::string_view tag, std::string_view ind2) {
  // A missing indicator becomes a NUL, which matches none of the tests below: 245 then has no
  // non-filing characters, 246 is "alternative", and 730 and 740 still count as titles.
  const char second = ind2.empty() ? '\0' : ind2.front();
  if (tag == "130" || tag == "240")
    return {true, "uniform", 0};
  if (tag == "210")
    return {true, "abbreviated", 0};
  if (tag == "242")
    return {true, "translated", 0};
  // A second indicator of "4" gives 4, as for the leading "The " of a title; a blank or other
  // non-digit gives 0.
  if (tag == "245")
    return {true, "", second >= '0' && second <= '9' ? second - '0' : 0};
  if (tag == "246")
    return {true, second == '1' ? "translated" : "alternative", 0};
  // With second indicator 2, a 730 or 740 falls through to the empty result and the title group
  // skips it.
  if (tag == "730" && second != '2')
    return {true, "uniform", 0};
  if (tag == "740" && second != '2')
    return {true, "alternative", 0};
  return {};
}

} // namespace

void Utf8MarcRecordClass::XmlModsDocument(std::string &sDocument, bool bEnriched,
                                          XmlElementSpan &span) {
  sDocument.reserve(sDocument.size() + 2048 + 2 * RecordData().size());
  sDocument.append(xml::kXmlDeclaration);
  sDocument.append("<modsCollection xmlns:xlink=")
      .append(AddQuotes(std::string(xml::kXlinkNamespace)));
  sDocument.append("\r\n     xmlns:xsi=")
      .append(AddQuotes(std::string(xml::kXmlSchemaInstanceNamespace)));
  sDocument.append("\r\n     xmlns=").append(AddQuotes(std::string(xml::kModsNamespace)));
  sDocument.append("\r\n     xsi:schemaLocation=")
      .append(
          AddQuotes(std::string(xml::kModsNamespace) + " " + std::string(xml::kModsSchemaLocation)))
      .append(">");
  // The span holds offsets into sDocument, counting text the caller already had there. It runs
  // from the line break before the mods start tag to just after its end tag, leaving out the
  // modsCollection frame.
  span.start = sDocument.size();
  sDocument.append("\r\n\t<mods>");

  // The groups share the record's field and subfield cursors, so each has to position them itself.
  // The call order is the element order in the output.
  XmlModsTitleInfo(sDocument, bEnriched);
  XmlModsNameGroup(sDocument, bEnriched);
  XmlModsTypeOfResourceGroup(sDocument);
  XmlModsGenreGroup(sDocument);
  XmlModsOriginInfo(sDocument, bEnriched);
  XmlModsLanguage(sDocument);
  XmlModsPhysicalDescription(sDocument, bEnriched);
  XmlModsAbstractAndContents(sDocument);
  XmlModsTargetAudience(sDocument);
  XmlModsNotes(sDocument, bEnriched);
  XmlModsSubjects(sDocument);
  XmlModsClassification(sDocument);
  XmlModsRelatedItems(sDocument);
  XmlModsIdentifiers(sDocument);
  XmlModsLocation(sDocument, bEnriched);
  XmlModsAccessConditions(sDocument);
  XmlModsRecordInfo(sDocument, bEnriched);

  sDocument.append("\r\n\t</mods>");
  span.end = sDocument.size();
  sDocument.append("\r\n</modsCollection>");
}

void Utf8MarcRecordClass::XmlModsTitleInfo(std::string &sDocument, bool bEnriched) {
  // One pass over the live fields keeps the titles in record order, whatever their tags.
  FldMoveTop();
  std::string content;
  std::string label;
  while (FldMoveNext(true)) {
    const TitleKind kind = TitleKindOf(FldTag(), FldInd2());
    if (!kind.isTitle)
      continue;
    content.clear();
    label.clear();

    if (SfdFindFirst("a")) {
      content.append(XmlAssembleElement("title", static_cast<Integer>(kind.nonfiling), "adhklmor",
                                        "np", " ", bEnriched, true));
      // The search is repeated because the assembly works through the subfields. For
      // "Main<TAB>Cover", the label becomes "Cover" and $a is cut to "Main" in the record itself,
      // which later groups then read.
      if (SfdFindFirst("a")) {
        const std::string text = SfdText();
        const std::size_t tab = text.find('\t');
        if (tab != std::string::npos) {
          label = " displayLabel=" +
                  AddQuotes(xml::ModsValue(*this, std::string_view(text).substr(tab + 1)));
          SfdText(text.substr(0, tab));
        }
      }
    }
    if (SfdFindFirst("b"))
      content.append(XmlAssembleElement("subTitle", 0, "bhk", "", " ", bEnriched, false));
    // An $i replaces a label taken from $a.
    if (SfdFindFirst("i"))
      label = " displayLabel=" + AddQuotes(xml::ModsValue(*this, SfdText()));

    // Each live $n and $p starts one part element; the assembly stops just before the next.
    SfdMoveTop();
    xml::AppendTitleParts(
        *this, {"partNumber", "ndhklmor", "partName", "pdhklmor", "np", bEnriched}, content);

    // A label alone writes nothing: without title, subtitle or part content the field is dropped.
    if (content.empty())
      continue;
    std::string tag = "titleInfo";
    if (!kind.type.empty())
      tag.append(" type=").append(AddQuotes(std::string(kind.type)));
    tag.append(label);
    sDocument.append(xml::kCrlfTabTab).append(XmlTags(tag, content));
  }
}

} // namespace vellum
