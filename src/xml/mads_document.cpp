// The MADS document of an authority record: the heading as `authority`, see-also headings and
// linking entries as `related`, see-from headings as `variant`, then URLs, identifiers and the
// record information.
#include <string>
#include <string_view>
#include <utility>

#include "record/utf8_marc_record.h"
#include "xml/mods_values.h"
#include "xml/thesaurus_codes.h"
#include "xml/title_parts.h"
#include "xml/xml_namespaces.h"
#include "xml/xml_text.h"

namespace vellum {

namespace {

// The thesaurus an 008/11 code names; "" for a code without one.
std::string ThesaurusOf008(const std::string &code) {
  // A code that is not listed gives an empty string, which makes XmlMadsDocument turn to the 040
  // $f.
  if (code == "a")
    return "lcsh";
  if (code == "b")
    return "lcshac";
  if (code == "c")
    return "mesh";
  if (code == "d")
    return "nal";
  if (code == "k")
    return "csh";
  if (code == "s")
    return "sears";
  if (code == "v")
    return "rvm";
  return "";
}

// The first character of the current field's first $w, an empty $w reading as "n"; '\0' without
// a $w.
char RelationCode(Utf8MarcRecordClass &record) {
  // Leaves the subfield cursor on the $w, so callers go back to the top before they assemble the
  // heading.
  if (!record.SfdFindFirst("w"))
    return '\0';
  const std::string text = record.SfdText();
  return text.empty() ? 'n' : text.front();
}

// The default also takes the '\0' of a field without $w, so such a see-also heading is "other",
// while one with an empty $w reads as 'n' and is "equivalent".
std::string RelationType(char code) {
  switch (code) {
  case 'a':
    return "earlier";
  case 'b':
    return "later";
  case 'g':
    return "broader";
  case 'h':
    return "narrower";
  case 'n':
    return "equivalent";
  default:
    return "other";
  }
}

// An element path with an authority attribute when there is a code.
std::string WithAuthority(const Utf8MarcRecordClass &record, const std::string &element,
                          const std::string &code) {
  // The attribute can travel inside the path because XmlAssembleElement cuts the name for the end
  // tag at the first blank: a path of title with an authority still ends in a plain title tag.
  return code.empty() ? element : element + " authority=" + record.AddQuotes(code);
}

// `heading` is inserted as finished markup, so its values have to be converted and escaped by the
// caller.
void AppendItem(std::string &out, const std::string &start, const std::string &end,
                const std::string &heading) {
  out.append(xml::kCrlfTabTab).append(start).append("\r\n").append(heading);
  out.append(xml::kCrlfTabTab).append(end);
}

} // namespace

// Builds the heading of the current field from the last two digits of its tag, so 150, 450, 550
// and 750 share one branch. The subfield cursor has to stand at the top on entry, because most
// branches assemble from where it is. `sAuthorityCode` goes into the attribute as it stands and
// has to be escaped already; an empty one leaves the attribute out.
std::string Utf8MarcRecordClass::XmlMadsAssembleHeading(const std::string &sAuthorityCode) {
  const std::string tag = FldTag();
  const std::string kind = tag.size() >= 2 ? tag.substr(tag.size() - 2) : std::string();
  const auto assemble = [this](const std::string &path, const std::string &codes,
                               const std::string &stops) {
    // Collects from the subfield cursor on and returns an empty string when no code matches, so
    // adding the result never adds an empty element.
    return XmlAssembleElement(path, 0, codes, stops, " ", false, false);
  };
  const auto typedPart = [this](const std::string &type) {
    return "namePart type=" + AddQuotes(type);
  };

  std::string main;
  const bool named = kind == "00" || kind == "10" || kind == "11";
  if (named) {
    std::string parts;
    std::string type;
    if (kind == "00") {
      type = "personal";
      const std::string indicator = FldInd1();
      // First indicator 0 marks a given name and 3 a family name; with another value the part
      // carries no type.
      const std::string path = indicator == "0"   ? typedPart("given")
                               : indicator == "3" ? typedPart("family")
                                                  : std::string("namePart");
      parts = assemble(path, "aq", "");
      // The assembly before this had no stop codes and ran to the last subfield, so the terms of
      // address need a fresh start.
      SfdMoveTop();
      parts += assemble(typedPart("termsOfAddress"), "bc", "");
      if (SfdFindFirst("d"))
        parts += assemble(typedPart("date"), "d", "");
    } else if (kind == "10") {
      type = "corporate";
      parts = assemble("namePart", "a", "");
      SfdMoveTop();
      // One part for each $b: the stop code ends the assembly at the next $b and steps back one
      // subfield, so that SfdFindNext lands on it. Without the stop code all $b would be joined in
      // one part.
      while (SfdFindNext("b"))
        parts += assemble("namePart", "b", "b");
      SfdMoveTop();
      parts += assemble("namePart", "cdnp", "");
    } else {
      type = "conference";
      parts = assemble("namePart", "ancdeqp", "");
    }
    main = "<name type=" + AddQuotes(type);
    if (!sAuthorityCode.empty())
      main += " authority=" + AddQuotes(sAuthorityCode);
    main += ">" + parts + "</name>";
    // $n and $p end the title because they become part elements further down.
    if (SfdFindFirst("t"))
      main += assemble("title", "tfgklmors", "np");
  } else if (kind == "30") {
    main = assemble(WithAuthority(*this, "title", sAuthorityCode), "adfhklor", "np");
  } else if (kind == "48") {
    main = assemble(WithAuthority(*this, "temporal", sAuthorityCode), "a", "");
  } else if (kind == "50") {
    main = assemble(WithAuthority(*this, "topic", sAuthorityCode), "abcd", "");
  } else if (kind == "51" || kind == "55") {
    const std::string element = kind == "51" ? "geographic" : "genre";
    if (SfdFindFirst("a")) {
      if (sAuthorityCode.empty())
        main = XmlTags(element, xml::ModsValue(*this, SfdText()));
      else
        main = assemble(WithAuthority(*this, element, sAuthorityCode), "a", "");
    }
  } else {
    // Other headings give an empty string, on which the callers write no element at all.
    return {};
  }

  // Every $n and $p starts a part element, wherever it stands.
  if (named || kind == "30") {
    SfdMoveTop();
    xml::AppendTitleParts(*this, xml::kUniformTitleParts, main);
  }

  // Subdivisions, grouped by code; each group is looked for from the first subfield.
  SfdMoveTop();
  // Repeated codes stay separate by the same stop-and-step-back as the $b above. $x Flight $z Peru
  // $x History $v Atlases gives genre Atlases, topics Flight and History, then geographic Peru,
  // whatever the order in the field.
  while (SfdFindNext("v"))
    main += assemble("genre", "v", "v");
  SfdMoveTop();
  while (SfdFindNext("x"))
    main += assemble("topic", "x", "x");
  for (const auto &[code, element] : {std::pair<std::string, std::string>{"y", "temporal"},
                                      std::pair<std::string, std::string>{"z", "geographic"}}) {
    SfdMoveTop();
    while (SfdFindNext(code))
      main += XmlTags(element, xml::ModsValue(*this, SfdText()));
  }
  return main;
}

void Utf8MarcRecordClass::XmlMadsDocument(std::string &sDocument, XmlElementSpan &span) {
  // Only saves reallocations; the document is appended to what the string already holds and may
  // outgrow the estimate.
  sDocument.reserve(sDocument.size() + 2048 + 2 * RecordData().size());
  sDocument.append(xml::kXmlDeclaration);
  sDocument.append("<madsCollection xmlns:xlink=")
      .append(AddQuotes(std::string(xml::kXlinkNamespace)));
  sDocument.append("\r\n     xmlns=").append(AddQuotes(std::string(xml::kModsNamespace)));
  sDocument.append("\r\n     xmlns:xsi=")
      .append(AddQuotes(std::string(xml::kXmlSchemaInstanceNamespace)));
  sDocument.append("\r\n     xsi:schemaLocation=")
      .append(AddQuotes(std::string(xml::kMadsSchemaLocation)))
      .append(">");
  // The span covers the mads element with the line break before it, but not the collection around
  // it.
  span.start = sDocument.size();
  sDocument.append("\r\n\t<mads>");

  // The authority: the heading field decides whether the thesaurus names it, so the answer does
  // not hang on the field that happened to be current when the export began.
  const bool headingFound = FldFindFirst("1");
  bool subdivided = headingFound && SfdFindFirst("vxyz");
  if (!subdivided)
    subdivided = FldFindFirst("150 155 550");
  // Stands for headings that are not subdivided. Otherwise 008/11 decides, so "a" gives "lcsh"; a
  // code without a thesaurus falls back to the 040 $f, and without that the authority stays empty
  // and no attribute is written.
  std::string authority = "naf";
  if (subdivided) {
    authority = ThesaurusOf008(Get008Value(11, 1));
    if (authority.empty() && FldFindFirst("040") && SfdFindFirst("f"))
      authority = xml::ModsValue(*this, SfdText());
  }
  // Searched again because the tests above may have left the field cursor on another field, such
  // as the 040.
  if (FldFindFirst("1")) {
    const std::string heading = XmlMadsAssembleHeading(authority);
    if (!heading.empty())
      AppendItem(sDocument, "<authority>", "</authority>", heading);
  }

  // See-also headings.
  FldMoveTop();
  // The search goes on from the current field, so nothing in the loop may move the field cursor.
  while (FldFindNext("5")) {
    const std::string type = RelationType(RelationCode(*this));
    SfdMoveTop();
    const std::string heading = XmlMadsAssembleHeading("");
    if (!heading.empty())
      AppendItem(sDocument, "<related type=" + AddQuotes(type) + ">", "</related>", heading);
  }

  // Linking entries, in the thesaurus their second indicator names.
  FldMoveTop();
  while (FldFindNext("7")) {
    const std::string tag = FldTag();
    // The search for "7" meets other 7XX fields too; a 748 is passed over here although the
    // heading assembly knows its kind.
    if (tag != "700" && tag != "710" && tag != "711" && tag != "730" && tag != "750" &&
        tag != "751" && tag != "755")
      continue;
    const std::string indicator = FldInd2();
    std::string code;
    // Second indicator 7 says that $2 names the thesaurus. Reading it moves the subfield cursor,
    // hence the return to the top. A field whose thesaurus stays unknown is skipped.
    if (indicator == "7") {
      if (SfdFindFirst("2"))
        code = xml::ModsValue(*this, SfdText());
      SfdMoveTop();
    } else if (indicator.size() == 1) {
      code = xml::ThesaurusOfIndicator(indicator[0]);
    }
    if (code.empty())
      continue;
    const std::string heading = XmlMadsAssembleHeading(code);
    if (!heading.empty())
      AppendItem(sDocument, "<related >", "</related>", heading);
  }

  // See-from headings.
  FldMoveTop();
  while (FldFindNext("4")) {
    // Only 'd' is told apart here; a missing or empty $w gives "other" as well.
    const std::string type = RelationCode(*this) == 'd' ? "acronym" : "other";
    SfdMoveTop();
    const std::string heading = XmlMadsAssembleHeading("");
    if (!heading.empty())
      AppendItem(sDocument, "<variant type=" + AddQuotes(type) + ">", "</variant>", heading);
  }

  // Electronic locations.
  FldMoveTop();
  while (FldFindNext("856")) {
    std::string label;
    // A $z is preferred to a $3 as the label. The text is kept unconverted until it is written,
    // and is dropped with the whole field when there is no $u.
    if (SfdFindFirst("z") || SfdFindFirst("3"))
      label = SfdText();
    if (!SfdFindFirst("u"))
      continue;
    sDocument.append(xml::kTabTabTab).append("<url");
    if (!label.empty())
      sDocument.append(" displayLabel=").append(AddQuotes(xml::ModsValue(*this, label)));
    sDocument.append(">");
    xml::AppendModsValue(*this, sDocument, SfdText());
    sDocument.append("</url>");
  }

  // Identifiers.
  const auto appendIdentifier = [&](const std::string &type, const std::string &text) {
    sDocument.append(xml::kCrlfTabTabTab).append("<identifier type=").append(AddQuotes(type));
    sDocument.append(">");
    xml::AppendModsValue(*this, sDocument, text);
    sDocument.append("</identifier>");
  };
  // The presence of a 010 decides, not its $a: a record with a 010 lacking $a gets no identifier
  // from 035 either.
  if (FldFindFirst("010")) {
    if (SfdFindFirst("a"))
      appendIdentifier("lccn", SfdText());
  } else {
    for (bool found = FldFindFirst("035"); found; found = FldFindNext("035")) {
      const std::string text = SfdText();
      if (text.find("(DNLM)") != std::string::npos) {
        appendIdentifier("dnlm", text);
        break;
      }
    }
  }
  FldMoveTop();
  while (FldFindNext("02")) {
    const std::string tag = FldTag();
    // The search for "02" also stops at fields such as 024, which get an empty type and are passed
    // over.
    const std::string type = tag == "020" ? "isbn" : tag == "022" ? "issn" : "";
    if (!type.empty() && SfdFindFirst("a"))
      appendIdentifier(type, SfdText());
  }

  // The record information.
  std::string content;
  if (FldFindFirst("040") && SfdFindFirst("a")) {
    content.append(xml::kTabTabTab).append("<recordContentSource authority=");
    content.append(AddQuotes("marcorg")).append(">");
    xml::AppendModsValue(*this, content, SfdText());
    content.append("</recordContentSource>");
  }
  // Separates the creation date from the content source; without a source the date comes first and
  // follows the line break that AppendItem writes after the start tag.
  if (!content.empty())
    content.append(xml::kCrlfTabTabTab);
  content.append("<recordCreationDate encoding=").append(AddQuotes("marc")).append(">");
  xml::AppendModsValue(*this, content, Get008Value(0, 6));
  content.append("</recordCreationDate>");
  if (FldFindFirst("005")) {
    content.append(xml::kCrlfTabTabTab).append("<recordChangeDate encoding=");
    content.append(AddQuotes("iso8601")).append(">");
    xml::AppendModsValue(*this, content, FldText());
    content.append("</recordChangeDate>");
  }
  // 003 is read first because its text becomes an attribute of the identifier from 001; without a
  // 001 it is not written.
  std::string source;
  if (FldFindFirst("003"))
    source = " source=" + AddQuotes(xml::ModsValue(*this, FldText()));
  if (FldFindFirst("001")) {
    content.append(xml::kCrlfTabTabTab).append("<recordIdentifier").append(source).append(">");
    xml::AppendModsValue(*this, content, FldText());
    content.append("</recordIdentifier>");
  }
  FldMoveTop();
  if (FldFindFirst("040") && SfdFindFirst("b")) {
    content.append(xml::kCrlfTabTabTab).append("<languageOfCataloging><languageTerm authority=");
    content.append(AddQuotes("iso639-2b")).append(">");
    xml::AppendModsValue(*this, content, SfdText());
    content.append("</languageTerm></languageOfCataloging>");
  }
  // The children were gathered in their own string so that AppendItem can wrap them like a
  // heading; the creation date is written in any case, so the element is never empty.
  AppendItem(sDocument, "<recordInfo>", "</recordInfo>", content);

  sDocument.append("\r\n\t</mads>");
  span.end = sDocument.size();
  sDocument.append("\r\n</madsCollection>");
}

} // namespace vellum
