// The subject group of the MODS document: one subject for each heading field (6XX) with its name,
// title, topic or place and its subdivisions, then the coded subjects: time periods (045),
// geographic area codes (043), hierarchical places (752), cartographic data (034, 255) and
// occupations (656). Every value taken from the record is converted to UTF-8 on its own, made
// well-formed and escaped; the fixed words are written as they stand.
//
// A walk over the fields with a tag starts with FldFindFirst, which clears any text condition a
// caller's search left, and goes on with FldFindNext without arguments, which reuses the tag
// pattern the first find prepared. Walks over the subfields pass over deleted subfields.
#include <cstddef>
#include <string>
#include <string_view>

#include "record/utf8_marc_record.h"
#include "xml/mods_values.h"
#include "xml/thesaurus_codes.h"
#include "xml/title_parts.h"
#include "xml/xml_text.h"

namespace vellum {

namespace {

bool CodeIn(const std::string &code, std::string_view codes) {
  return code.size() == 1 && codes.find(code[0]) != std::string_view::npos;
}

// The character of the indicators at `position` (0 or 1), or a blank when there is none.
char Indicator(const std::string &indicators, std::size_t position) {
  return position < indicators.size() ? indicators[position] : ' ';
}

// The element of a subdivision subfield.
std::string_view SubdivisionElement(const std::string &code) {
  if (code == "v")
    return "genre";
  if (code == "x")
    return "topic";
  if (code == "y")
    return "temporal";
  return "geographic";
}

// The element of a 752 subfield; "" for a code that gives none.
std::string_view PlaceElement(const std::string &code) {
  if (code == "a")
    return "country";
  if (code == "b")
    return "state";
  if (code == "c")
    return "county";
  if (code == "d")
    return "city";
  return "";
}

} // namespace

void Utf8MarcRecordClass::XmlModsSubjects(std::string &sDocument) {
  const auto value = [this](const std::string &text) { return xml::ModsValue(*this, text); };
  const auto quoted = [this](const std::string &word) { return AddQuotes(word); };
  // One element assembled from the subfield cursor on: the subfields whose codes are in `codes`
  // joined by one blank, up to a later subfield with a code of `stops`.
  const auto assemble = [this](const std::string &path, const std::string &codes,
                               const std::string &stops) {
    return XmlAssembleElement(path, 0, codes, stops, " ", false, false);
  };
  // The row assembled from the field's first subfield, "" for a field without subfields.
  const auto fromFirst = [&](const std::string &path, const std::string &codes) -> std::string {
    if (!SfdMoveFirst() || !SfdWasFound())
      return {};
    return assemble(path, codes, "");
  };
  // The row assembled from the first subfield with the code, "" when the field has none.
  const auto fromFirstOf = [&](const std::string &code, const std::string &path,
                               const std::string &codes) -> std::string {
    if (!SfdFindFirst(code))
      return {};
    return assemble(path, codes, "");
  };
  // Calls `visit` with the cursor on each live subfield of the current field, in field order;
  // the walk goes on after that subfield whatever `visit` did with the cursor.
  const auto forEachSubfield = [this](const auto &visit) {
    SfdMoveTop();
    while (SfdMoveNext()) {
      if (SfdDeleted())
        continue;
      const Integer at = SfdPointer();
      visit(SfdCode());
      SfdPointer(at);
    }
  };
  const auto newLine = [&](const std::string &tag, const std::string &children) {
    sDocument.append(xml::kCrlfTabTab);
    sDocument.append(XmlTags(tag, children));
  };
  const auto name = [&](const std::string &type, const std::string &parts) -> std::string {
    if (parts.empty())
      return {};
    return XmlTags("name type=" + quoted(type), parts);
  };
  const std::string roleText = "role type=" + quoted("text");
  const std::string roleCode = "role type=" + quoted("code");

  // Subject heading fields.
  for (bool found = FldFindFirst("6"); found; found = FldFindNext()) {
    const std::string tag = FldTag();
    const bool coded = tag == "600" || tag == "610" || tag == "611" || tag == "630" ||
                       tag == "650" || tag == "651";
    std::string subjectTag = "subject";
    if (coded) {
      const char indicator = Indicator(FldInd(), 1);
      std::string authority(xml::ThesaurusOfIndicator(indicator));
      if (indicator == '7' && SfdFindFirst("2"))
        authority = value(SfdText());
      if (!authority.empty())
        subjectTag += " authority=" + quoted(authority);
    }

    std::string children;
    if (tag == "600") {
      std::string parts = fromFirst("namePart", "aq");
      if (SfdFindFirst("b") || SfdFindFirst("c"))
        parts += assemble("namePart type=" + quoted("termsOfAddress"), "bc", "");
      parts += fromFirstOf("d", "namePart type=" + quoted("date"), "d");
      parts += fromFirstOf("e", roleText, "e");
      parts += fromFirstOf("4", roleCode, "4");
      parts += fromFirstOf("u", "affiliation", "u");
      children = name("personal", parts);
    } else if (tag == "610") {
      std::string parts = fromFirst("namePart", "a");
      forEachSubfield([&](const std::string &code) {
        if (code == "b")
          parts += assemble("namePart", "b", "b");
      });
      parts += fromFirst("namePart", "cdnp");
      parts += fromFirstOf("e", roleText, "e");
      parts += fromFirstOf("4", roleCode, "4");
      children = name("corporate", parts);
    } else if (tag == "611") {
      std::string parts = fromFirst("namePart", "ancdeqp");
      parts += fromFirstOf("4", roleCode, "4");
      children = name("conference", parts);
    } else if (tag == "630") {
      // The title stops before the first $n or $p; each of those starts its own part. The
      // titleInfo is written even when it holds nothing.
      std::string title;
      if (SfdMoveFirst() && SfdWasFound())
        title = assemble("title", "adfhklor", "np");
      SfdMoveTop();
      xml::AppendTitleParts(*this, xml::kUniformTitleParts, title);
      children = XmlTags("titleInfo", title) + fromFirstOf("4", roleCode, "4");
    } else if (tag == "650") {
      children = fromFirst("topic", "abcd");
    } else if (tag == "651") {
      if (SfdFindFirst("a"))
        children = XmlTags("geographic", value(SfdText()));
    } else if (tag == "653") {
      forEachSubfield([&](const std::string &code) {
        if (code == "a")
          children += XmlTags("topic", value(SfdText()));
      });
    }

    if (coded) {
      forEachSubfield([&](const std::string &code) {
        if (CodeIn(code, "vxyz"))
          children += assemble(std::string(SubdivisionElement(code)), code, "vxyz");
      });
    }
    if (!children.empty())
      newLine(subjectTag, children);
  }

  // Time periods: the first 045 only.
  if (FldFindFirst("045")) {
    const std::string iso = "temporal encoding=" + quoted("iso8601");
    const auto period = [&](const std::string &tag) {
      newLine("subject", XmlTags(tag, value(SfdText())));
    };
    switch (Indicator(FldInd(), 0)) {
    case '0':
      if (SfdFindFirst("b"))
        period(iso);
      break;
    case '1':
      forEachSubfield([&](const std::string &code) {
        if (code == "b")
          period(iso);
      });
      break;
    case '2':
      if (SfdFindFirst("b")) {
        period(iso + " point=" + quoted("start"));
        if (SfdFindNext("b"))
          period(iso + " point=" + quoted("end"));
      }
      break;
    default:
      break;
    }
  }

  // Geographic area codes: the first 043 only.
  if (FldFindFirst("043")) {
    forEachSubfield([&](const std::string &code) {
      if (code == "a" || code == "c") {
        const std::string authority = code == "a" ? "marcgac" : "iso3166";
        newLine("subject",
                XmlTags("geographicCode authority=" + quoted(authority), value(SfdText())));
      }
    });
  }

  // Hierarchical places.
  for (bool found = FldFindFirst("752"); found; found = FldFindNext()) {
    std::string places;
    forEachSubfield([&](const std::string &code) {
      const std::string_view element = PlaceElement(code);
      if (!element.empty())
        places += XmlTags(std::string(element), value(SfdText()));
    });
    if (!places.empty())
      newLine("subject", XmlTags("hierarchicalGeographic", places));
  }

  // Cartographic data.
  for (bool found = FldFindFirst("034"); found; found = FldFindNext()) {
    const std::string coordinates = fromFirst("coordinates", "defg");
    if (!coordinates.empty())
      newLine("subject", XmlTags("cartographics", coordinates));
  }
  for (bool found = FldFindFirst("255"); found; found = FldFindNext()) {
    forEachSubfield([&](const std::string &code) {
      std::string data;
      if (code == "a")
        data = XmlTags("scale", value(SfdText())) + XmlTags("coordinates", "");
      else if (code == "b")
        data = XmlTags("projection", value(SfdText()));
      else if (code == "c")
        data = XmlTags("coordinates", value(SfdText()));
      else
        return;
      newLine("subject", XmlTags("cartographics", data));
    });
  }

  // Occupations: the first $a of each 656.
  for (bool found = FldFindFirst("656"); found; found = FldFindNext()) {
    if (SfdFindFirst("a"))
      newLine("subject", XmlTags("occupation", value(SfdText())));
  }
}

} // namespace vellum
