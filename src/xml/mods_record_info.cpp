// The last groups of the MODS document: identifier, location, accessCondition and recordInfo.
// Every value taken from the record, the 001, 003, 005 and 008 texts included, is converted to
// UTF-8 on its own, made well-formed and escaped.
//
// A walk over the fields with a tag starts with FldFindFirst, which clears any text condition a
// caller's search left, and goes on with FldFindNext without arguments, which reuses the tag
// pattern the first find prepared. SfdFindFirst finds the first live subfield of a code and
// leaves the cursor on it, so an assembly can start there.
#include <string>
#include <string_view>
#include <utility>

#include "record/utf8_marc_record.h"
#include "xml/mods_values.h"
#include "xml/xml_namespaces.h"
#include "xml/xml_text.h"

namespace vellum {

namespace {

// The identifier kind of an 024 by its first indicator; "" for none.
std::string_view Field024Type(const std::string &ind1) {
  if (ind1 == "0")
    return "isrc";
  if (ind1 == "1")
    return "upc";
  if (ind1 == "2")
    return "ismn";
  if (ind1 == "4")
    return "sici";
  return "";
}

// The identifier kind of an 028 by its first indicator; "" for none.
std::string_view Field028Type(const std::string &ind1) {
  if (ind1 == "0")
    return "issue number";
  if (ind1 == "1")
    return "matrix number";
  if (ind1 == "2")
    return "music publisher";
  if (ind1 == "3")
    return "music plate";
  if (ind1 == "4")
    return "videorecording identifier";
  return "";
}

// The kind and the rest of an 856 $u that names a DOI or a Handle; an empty kind for any other
// address. Only the prefix letters are removed: a colon after them stays.
struct PersistentAddress {
  std::string_view type;
  std::string_view rest;
};

PersistentAddress PersistentAddressOf(std::string_view address) {
  constexpr std::pair<std::string_view, std::string_view> kPrefixes[] = {
      {"doi", "doi"}, {"hdl", "hdl"}, {"urn:doi", "doi"}, {"urn:hdl", "hdl"}};
  for (const auto &[prefix, type] : kPrefixes) {
    if (address.starts_with(prefix))
      return {type, address.substr(prefix.size())};
  }
  return {};
}

} // namespace

void Utf8MarcRecordClass::XmlModsIdentifiers(std::string &sDocument) {
  // `text` is written as it stands: the callers pass it converted and escaped.
  const auto identifier = [&](std::string_view type, bool invalid, std::string_view text) {
    sDocument.append(xml::kCrlfTabTab).append("<identifier type=");
    sDocument.append(AddQuotes(std::string(type)));
    if (invalid)
      sDocument.append(" invalid=").append(AddQuotes("yes"));
    sDocument.append(">").append(text).append("</identifier>");
  };
  const auto labelled = [&](std::string_view label, std::string_view type, std::string_view text) {
    sDocument.append(xml::kCrlfTabTab).append("<identifier displayLabel=");
    sDocument.append(AddQuotes(std::string(label)));
    sDocument.append(" type=").append(AddQuotes(std::string(type)));
    sDocument.append(">").append(text).append("</identifier>");
  };
  const auto value = [this](std::string_view text) { return xml::ModsValue(*this, text); };
  // The first live subfield of the code as an identifier; nothing without one.
  const auto first = [&](const char *code, std::string_view type, bool invalid) {
    if (SfdFindFirst(code))
      identifier(type, invalid, value(SfdText()));
  };
  // The subfields of the codes joined from the first $a, or from the first $b without a $a.
  const auto assembled = [&](std::string_view type, const char *codes) {
    if (SfdFindFirst("a") || SfdFindFirst("b"))
      identifier(type, false, XmlAssembleElement("", 0, codes, "", " ", false, false));
  };

  for (bool found = FldFindFirst("856"); found; found = FldFindNext()) {
    if (SfdFindFirst("u")) {
      const std::string address = SfdText();
      const PersistentAddress persistent = PersistentAddressOf(address);
      if (!persistent.type.empty())
        identifier(persistent.type, false, value(persistent.rest));
    } else if (SfdFindFirst("9")) {
      const std::string objectId = value(SfdText());
      labelled("Object ID", "local", objectId);
      labelled("Handle", "hdl", std::string(xml::kHandleUrlPrefix) + objectId);
    }
  }

  for (bool found = FldFindFirst("0"); found; found = FldFindNext()) {
    const std::string tag = FldTag();
    if (tag == "020" || tag == "022" || tag == "010") {
      const std::string_view type = tag == "020" ? "isbn" : tag == "022" ? "issn" : "lccn";
      first("a", type, false);
      first("z", type, true);
    } else if (tag == "024") {
      const std::string ind1 = FldInd1();
      const std::string_view type = Field024Type(ind1);
      if (ind1 == "0" || ind1 == "2") {
        first("a", type, false);
      } else if (ind1 == "1" || ind1 == "4") {
        assembled(type, ind1 == "1" ? "a" : "ab");
        first("z", type, true);
      }
    } else if (tag == "028") {
      const std::string_view type = Field028Type(FldInd1());
      if (!type.empty())
        assembled(type, "ab");
    } else if (tag == "037") {
      assembled("stock number", "ab");
    }
  }
}

void Utf8MarcRecordClass::XmlModsLocation(std::string &sDocument, bool bEnriched) {
  if (FldFindFirst("852")) {
    std::string path = "location><physicalLocation";
    // A TAB label in the assembled text would give the element a second displayLabel; the $3
    // label wins and the TAB label is dropped.
    const bool hasLabel = SfdFindFirst("3");
    if (hasLabel)
      path.append(" displayLabel=").append(AddQuotes(xml::ModsValue(*this, SfdText())));
    SfdMoveTop();
    sDocument.append(xml::kCrlfTabTab);
    sDocument.append(XmlAssembleElement(path, 0, "abje", "", " ", false, hasLabel));
  }

  bool firstField = true;
  for (bool found = FldFindFirst("856"); found; found = FldFindNext()) {
    std::string attributes;
    if (SfdMoveFirst()) {
      const std::string label = XmlAssembleElement("", 0, "y3", "", " ", false, false);
      if (!label.empty())
        attributes.append(" displayLabel=").append(AddQuotes(label));
    }
    if (bEnriched && firstField)
      attributes.append(" usage=").append(AddQuotes("primary display"));
    firstField = false;
    if (!SfdFindFirst("u"))
      continue;
    sDocument.append(xml::kCrlfTabTab).append("<location><url").append(attributes).append(">");
    xml::AppendModsValue(*this, sDocument, SfdText());
    sDocument.append("</url></location>");
  }
}

void Utf8MarcRecordClass::XmlModsAccessConditions(std::string &sDocument) {
  const auto write = [&](const char *tag, const char *type) {
    const std::string path = "accessCondition type=" + AddQuotes(type);
    for (bool found = FldFindFirst(tag); found; found = FldFindNext()) {
      sDocument.append(xml::kCrlfTabTab);
      if (SfdMoveFirst())
        sDocument.append(XmlAssembleElement(path, 0, "abcd35", "", " ", false, false));
    }
  };
  write("506", "restrictionOnAccess");
  write("540", "useAndReproduction");
}

void Utf8MarcRecordClass::XmlModsRecordInfo(std::string &sDocument, bool bEnriched) {
  const auto value = [this](std::string_view text) { return xml::ModsValue(*this, text); };
  // The first 040 only: its first $a and its first $b.
  std::string source;
  std::string language;
  bool hasSource = false;
  bool hasLanguage = false;
  if (FldFindFirst("040")) {
    hasSource = SfdFindFirst("a");
    if (hasSource)
      source = value(SfdText());
    hasLanguage = SfdFindFirst("b");
    if (hasLanguage)
      language = value(SfdText());
  }

  std::string inner;
  if (hasSource) {
    inner.append(xml::kTabTabTab).append("<recordContentSource authority=");
    inner.append(AddQuotes("marcorg")).append(">").append(source);
    inner.append("</recordContentSource>").append(xml::kCrlfTabTabTab);
  }
  // The designated 008, which the document keeps using once it is deleted.
  inner.append("<recordCreationDate encoding=").append(AddQuotes("marc")).append(">");
  inner.append(value(xml::Designated008Value(FieldAt(Field008Index), 0, 6)));
  inner.append("</recordCreationDate>");

  if (FldFindFirst("005")) {
    inner.append(xml::kCrlfTabTabTab).append("<recordChangeDate encoding=");
    inner.append(AddQuotes("iso8601")).append(">").append(value(FldText()));
    inner.append("</recordChangeDate>");
  }
  if (FldFindFirst("001")) {
    const std::string identifier = value(FldText());
    inner.append(xml::kCrlfTabTabTab).append("<recordIdentifier");
    if (FldFindFirst("003"))
      inner.append(" source=").append(AddQuotes(value(FldText())));
    inner.append(">").append(identifier).append("</recordIdentifier>");
  }
  // The enriched default stands in for a missing 040 $b, whatever the values written above hold.
  if (hasLanguage || bEnriched) {
    inner.append(xml::kCrlfTabTabTab).append("<languageOfCataloging><languageTerm authority=");
    inner.append(AddQuotes("iso639-2b")).append(">");
    inner.append(hasLanguage ? language : std::string("eng"));
    inner.append("</languageTerm></languageOfCataloging>");
  }

  sDocument.append(xml::kCrlfTabTab).append("<recordInfo>\r\n");
  sDocument.append(inner);
  sDocument.append(xml::kCrlfTabTab).append("</recordInfo>");
}

} // namespace vellum
