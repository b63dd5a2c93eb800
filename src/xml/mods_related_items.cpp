// The related-item group of the MODS document: one relatedItem for each field that describes
// another resource, in record order. Series statements (440, 490), the version note (534), name
// and title entries (700, 710, 711 with a $t; 800, 810, 811), uniform titles and titles (730, 740
// with second indicator 2), series uniform titles (830), related electronic resources (856 with
// second indicator 2 and a $q) and the linking entries (760 to 787, filled in
// mods_linking_entries.cpp).
//
// Every assembly here joins with one blank, takes no non-filing part, strips no punctuation and
// keeps a TAB label as displayLabel. Values are converted to UTF-8 one by one, made safe and
// escaped.
#include <string>
#include <string_view>

#include "record/utf8_marc_record.h"
#include "xml/mods_values.h"
#include "xml/title_parts.h"
#include "xml/xml_text.h"

namespace vellum {

namespace {

// The kinds of field the group writes.
enum class RelatedKind {
  kNone,
  kSeries440,
  kSeries490,
  kVersionNote,
  kNameAndTitle,
  kUniformTitle,
  kTitle,
  kSeriesUniformTitle,
  kMediaType,
  kLinkingEntry,
};

struct RelatedItemKind {
  RelatedKind kind = RelatedKind::kNone;
  std::string_view type;      // the type attribute's value; "" for none
  std::string_view authority; // handed to the name assemblers
};

RelatedItemKind KindOf(const std::string &tag, const std::string &ind1, const std::string &ind2,
                       bool hasT, bool hasQ) {
  using K = RelatedKind;
  if (tag == "440")
    return {K::kSeries440, "series", ""};
  if (tag == "490")
    return ind1 == "0" ? RelatedItemKind{K::kSeries490, "series", ""} : RelatedItemKind{};
  if (tag == "534")
    return {K::kVersionNote, "original", ""};
  if (tag == "700" || tag == "710" || tag == "711")
    return hasT ? RelatedItemKind{K::kNameAndTitle, "constituent", "naf"} : RelatedItemKind{};
  if (tag == "730")
    return ind2 == "2" ? RelatedItemKind{K::kUniformTitle, "constituent", ""} : RelatedItemKind{};
  if (tag == "740")
    return ind2 == "2" ? RelatedItemKind{K::kTitle, "constituent", ""} : RelatedItemKind{};
  if (tag == "760" || tag == "762")
    return {K::kLinkingEntry, "series", ""};
  if (tag == "765" || tag == "767" || tag == "777" || tag == "787")
    return {K::kLinkingEntry, "", ""};
  if (tag == "770" || tag == "774")
    return {K::kLinkingEntry, "constituent", ""};
  if (tag == "772" || tag == "773")
    return {K::kLinkingEntry, "host", ""};
  if (tag == "775")
    return {K::kLinkingEntry, "otherVersion", ""};
  if (tag == "776")
    return {K::kLinkingEntry, "otherFormat", ""};
  if (tag == "780")
    return {K::kLinkingEntry, "preceding", ""};
  if (tag == "785")
    return {K::kLinkingEntry, "succeeding", ""};
  if (tag == "786")
    return {K::kLinkingEntry, "original", ""};
  if (tag == "800" || tag == "810" || tag == "811")
    return {K::kNameAndTitle, "series", "naf"};
  if (tag == "830")
    return {K::kSeriesUniformTitle, "series", ""};
  if (tag == "856")
    return ind2 == "2" && hasQ ? RelatedItemKind{K::kMediaType, "", ""} : RelatedItemKind{};
  return {};
}

// Every letter code: a part element takes the one subfield it starts at.
constexpr const char *kLetters = "abcdefghijklmnopqrstuvwxyz";

} // namespace

void Utf8MarcRecordClass::XmlModsRelatedItems(std::string &sDocument) {
  const std::string crlfTabTab(xml::kCrlfTabTab);
  const std::string issn = "identifier type=" + AddQuotes("issn");
  const std::string isbn = "identifier type=" + AddQuotes("isbn");

  // One element assembled from the current subfield on.
  const auto assemble = [this](const std::string &path, const std::string &codes,
                               const std::string &stops) {
    return XmlAssembleElement(path, 0, codes, stops, " ", false, false);
  };
  // The element when the field has the subfield, assembled from its first occurrence.
  const auto fromFirst = [&](const std::string &code, const std::string &path,
                             const std::string &codes, const std::string &stops) {
    return SfdFindFirst(code) ? assemble(path, codes, stops) : std::string();
  };
  // A partNumber for each live $n and $p after the first subfield with the code, each of that
  // one subfield alone.
  const auto partsAfter = [&](const std::string &code) {
    std::string parts;
    if (SfdFindFirst(code))
      xml::AppendTitleParts(*this, {"partNumber", "n", "partNumber", "p", kLetters, false}, parts);
    return parts;
  };
  // The form of the first $h inside a physical description; "" without one.
  const auto physicalForm = [&]() {
    if (!SfdFindFirst("h"))
      return std::string();
    return "<physicalDescription><form>" + xml::ModsValue(*this, SfdText()) +
           "</form></physicalDescription>";
  };
  // The text of the first subfield with the code, "" without one.
  const auto firstText = [&](const std::string &code) {
    return SfdFindFirst(code) ? SfdText() : std::string();
  };

  std::string body;
  FldMoveTop();
  while (FldMoveNext(true)) {
    const Integer remembered = FldPointer();
    const std::string tag = FldTag();
    const bool hasT = SfdFindFirst("t");
    const bool hasQ = SfdFindFirst("q");
    const RelatedItemKind kind = KindOf(tag, FldInd1(), FldInd2(), hasT, hasQ);
    if (kind.kind == RelatedKind::kNone)
      continue;
    const std::string typeAttribute =
        kind.type.empty() ? std::string() : " type=" + AddQuotes(std::string(kind.type));
    std::string labelAttribute;
    body.clear();

    switch (kind.kind) {
    case RelatedKind::kSeries440: {
      const std::string partNumber = fromFirst("v", "partNumber", "v", "avx");
      SfdMoveFirst();
      const std::string title = assemble("title", "a", "avx");
      sDocument.append(crlfTabTab)
          .append("<relatedItem ")
          .append(typeAttribute)
          .append("><titleInfo>")
          .append(title)
          .append(partNumber)
          .append("</titleInfo></relatedItem>");
      break;
    }
    case RelatedKind::kSeries490: {
      std::string pending;
      SfdMoveTop();
      while (SfdMoveNext()) {
        if (SfdDeleted())
          continue;
        const std::string code = SfdCode();
        if (code == "a") {
          if (!pending.empty())
            sDocument.append(crlfTabTab)
                .append("<relatedItem>")
                .append(pending)
                .append("</relatedItem>");
          pending = assemble("title", "a", "av");
        } else if (code == "v") {
          const std::string partNumber = assemble("partNumber", "v", "a");
          if (!pending.empty()) {
            sDocument.append(crlfTabTab)
                .append("<relatedItem><titleInfo>")
                .append(pending)
                .append(partNumber)
                .append("</titleInfo></relatedItem>");
            pending.clear();
          }
        }
      }
      if (!pending.empty())
        sDocument.append(crlfTabTab)
            .append("<relatedItem ")
            .append(typeAttribute)
            .append("><titleInfo>")
            .append(pending)
            .append("</titleInfo></relatedItem>");
      break;
    }
    case RelatedKind::kVersionNote: {
      body = fromFirst("t", "title", "t", "");
      body += fromFirst("a", "name", "a", "");
      std::string origin = fromFirst("c", "publisher", "c", "");
      origin += fromFirst("b", "edition", "b", "");
      if (!origin.empty())
        body += "<originInfo>" + origin + "</originInfo>";
      body += fromFirst("x", issn, "x", "");
      body += fromFirst("z", isbn, "z", "");
      break;
    }
    case RelatedKind::kNameAndTitle: {
      const bool series = tag[0] == '8';
      const std::string kindOfName = tag.substr(1);
      const bool conference = kindOfName == "11";
      std::string group =
          hasT ? fromFirst("t", "title", conference ? "tgfklsv" : "tgfklmors", "") : std::string();
      if (series)
        group += fromFirst("v", "partNumber", "v", kLetters);
      group += partsAfter("t");
      if (!conference && !group.empty())
        group = "<titleInfo>" + group + "</titleInfo>";

      std::string role;
      if (kindOfName == "00") {
        role = SfdFindFirst("e") ? SfdText() : std::string("Contributor");
      } else if (kindOfName == "10") {
        role = SfdFindFirst("4") ? SfdText() : firstText("e");
      } else {
        role = firstText("4");
      }
      std::string name;
      SfdMoveTop();
      if (kindOfName == "00")
        XmlModsAssembleNamePersonal(name, role, "personal", crlfTabTab,
                                    std::string(kind.authority));
      else if (kindOfName == "10")
        XmlModsAssembleNameCorporate(name, role, "corporate", crlfTabTab,
                                     std::string(kind.authority));
      else
        XmlModsAssembleNameConference(name, role, "conference", crlfTabTab,
                                      std::string(kind.authority));
      body = group + name;
      break;
    }
    case RelatedKind::kUniformTitle: {
      SfdMoveFirst();
      body = assemble("title", "adfgklmors", "");
      body += partsAfter("a");
      body += physicalForm();
      body += fromFirst("x", issn, "x", "");
      break;
    }
    case RelatedKind::kTitle: {
      SfdMoveFirst();
      std::string group = assemble("title", "a", "");
      group += partsAfter("a");
      group += physicalForm();
      if (!group.empty())
        body = "<titleInfo>" + group + "</titleInfo>";
      break;
    }
    case RelatedKind::kSeriesUniformTitle: {
      const std::string partNumber = fromFirst("v", "partNumber", "v", kLetters);
      SfdMoveTop();
      std::string content = assemble("title", "adfgklmors", "");
      content += partNumber;
      content += partsAfter("a");
      content += physicalForm();
      content += fromFirst("x", issn, "x", "");
      if (!content.empty())
        sDocument.append(crlfTabTab)
            .append("<relatedItem ")
            .append(typeAttribute)
            .append("><titleInfo>")
            .append(content)
            .append("</titleInfo></relatedItem>");
      break;
    }
    case RelatedKind::kMediaType:
      SfdFindFirst("q");
      body = "<internetMediaType>" + xml::ModsValue(*this, SfdText()) + "</internetMediaType>";
      break;
    case RelatedKind::kLinkingEntry:
      XmlModsLinkingEntry(labelAttribute, body);
      break;
    case RelatedKind::kNone:
      break;
    }

    if (!body.empty()) {
      sDocument.append(crlfTabTab)
          .append("<relatedItem")
          .append(typeAttribute)
          .append(labelAttribute)
          .append(">")
          .append(body)
          .append("</relatedItem>");
      body.clear();
    }
    FldPointer(remembered);
  }
}

} // namespace vellum
