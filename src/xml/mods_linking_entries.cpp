// The content of the relatedItem that the MODS related-item group writes for a linking-entry field
// (760 to 787): its displayLabel, then the related resource's name, titles, publication data,
// language, extent, period, note and identifiers, and for a host item (773) the host's own
// identifier and where the part lies within the host.
//
// Every assembly here joins with one blank, takes no non-filing part, strips no punctuation and
// keeps a TAB label as displayLabel. Values are converted to UTF-8 one by one, made safe and
// escaped.
#include <cstddef>
#include <string>
#include <string_view>

#include "record/utf8_marc_record.h"
#include "xml/mods_values.h"
#include "xml/xml_text.h"

namespace vellum {

namespace {

struct HostIdentifierPrefix {
  std::string_view prefix; // compared case-sensitively with the start of the text
  std::string_view type;
  bool ownLine; // the element starts on a line of its own
};

// Tried in this order; text matching none is of type "unknown" and written whole.
constexpr HostIdentifierPrefix kHostIdentifierPrefixes[] = {
    {"doi", "doi", true},
    {"hdl", "hdl", false},
    {"urn:doi", "doi", false},
    {"urn:hdl", "hdl", false},
};

} // namespace

void Utf8MarcRecordClass::XmlModsLinkingEntry(std::string &sLabelAttribute, std::string &sBody) {
  const std::string tag = FldTag();
  const auto value = [this](std::string_view text) { return xml::ModsValue(*this, text); };
  // The element when the field has the subfield, assembled from its first occurrence on.
  const auto fromFirst = [this](const std::string &code, const std::string &path) {
    return SfdFindFirst(code) ? XmlAssembleElement(path, 0, code, "", " ", false, false)
                              : std::string();
  };
  const auto typed = [this](const char *element, const char *attribute, const char *text) {
    return std::string(element) + " " + attribute + "=" + AddQuotes(text);
  };

  // The label: a host item's $3, else its $i; any other entry's $i.
  std::string label;
  if (tag == "773" && SfdFindFirst("3")) {
    label = SfdText();
  } else if (SfdFindFirst("i")) {
    label = SfdText();
  } else if (tag == "773" && SfdFindFirst("t")) {
    // A host title holding a TAB keeps only the text before it, in the record as well.
    const std::string text = SfdText();
    const std::size_t tab = text.find('\t');
    if (tab != std::string::npos)
      SfdText(text.substr(0, tab));
  }
  sLabelAttribute = !label.empty() ? " displayLabel=" + AddQuotes(value(label)) : std::string();

  const std::string abbreviated = "<titleInfo type=" + AddQuotes("abbreviated") + ">";
  std::string body;
  if (SfdFindFirst("a"))
    body = "<name>" + fromFirst("a", "namePart") + "<role><roleTerm type=" + AddQuotes("text") +
           ">creator</roleTerm></role></name>";

  std::string titles = fromFirst("t", "title");
  if (SfdFindFirst("p"))
    titles = abbreviated + titles + fromFirst("p", "title") + "</titleInfo>";
  if (SfdFindFirst("s"))
    titles = abbreviated + titles + fromFirst("s", "title") + "</titleInfo>";
  titles += fromFirst("g", "partNumber");
  body += "<titleInfo >" + titles + "</titleInfo>";

  std::string origin;
  if (tag == "775")
    origin += fromFirst("f", typed("place><placeTerm", "type", "code"));
  origin += fromFirst("d", "publisher");
  origin += fromFirst("b", "edition");
  if (!origin.empty())
    body += "<originInfo>" + origin + "</originInfo>";

  if (tag == "775" && SfdFindFirst("e"))
    body += "<language><languageTerm type=" + AddQuotes("code") +
            " authority=" + AddQuotes("iso639-2b") + ">" + value(SfdText()) +
            "</languageTerm></language>";
  if (SfdFindFirst("h"))
    body += "<physicalDescription><extent>" + value(SfdText()) + "</extent></physicalDescription>";
  if (tag == "786" && SfdFindFirst("j"))
    body += "<subject><temporal encoding=" + AddQuotes("iso8601") + ">" + value(SfdText()) +
            "</temporal></subject>";
  if (SfdFindFirst("n"))
    body += "<note>" + value(SfdText()) + "</note>";
  if (tag == "760")
    body += fromFirst("o", "identifier");
  body += fromFirst("x", typed("identifier", "type", "issn"));
  body += fromFirst("z", typed("identifier", "type", "isbn"));
  const std::string institution = Nuc();
  if (!institution.empty() && SfdFindFirst("w") && SfdText().find(institution) != std::string::npos)
    body += fromFirst("w", typed("identifier", "type", "local"));

  if (tag == "773") {
    if (SfdFindFirst("9")) {
      const std::string text = SfdText();
      std::string_view type = "unknown";
      std::string_view rest = text;
      bool ownLine = false;
      for (const HostIdentifierPrefix &known : kHostIdentifierPrefixes) {
        if (text.starts_with(known.prefix)) {
          type = known.type;
          rest.remove_prefix(known.prefix.size());
          ownLine = known.ownLine;
          break;
        }
      }
      if (ownLine)
        body += xml::kCrlfTabTab;
      body +=
          "<identifier type=" + AddQuotes(std::string(type)) + ">" + value(rest) + "</identifier>";
    }
    body += fromFirst("g", "part><text");
    if (SfdFindFirst("q")) {
      // The escaped text in pieces at its colons: levels 1 to 3 are details, level 4 the rest.
      std::string_view remaining;
      const std::string escaped = value(SfdText());
      remaining = escaped;
      std::string details;
      for (int level = 1;; ++level) {
        const std::size_t colon = remaining.find(':');
        std::string_view piece = remaining;
        if (colon != std::string_view::npos && level != 4) {
          piece = remaining.substr(0, colon);
          remaining.remove_prefix(colon + 1);
        } else {
          remaining = {};
        }
        if (level == 4)
          details.append("<extent><start>").append(piece).append("</start></extent>");
        else
          details.append("<detail level=")
              .append(AddQuotes(std::to_string(level)))
              .append("><number>")
              .append(piece)
              .append("</number></detail>");
        if (remaining.empty())
          break;
      }
      body += "<part>" + details + "</part>";
    }
  }
  sBody = body;
}

} // namespace vellum
