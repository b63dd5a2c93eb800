// The classification group of the MODS document: one classification for each classification or
// call-number field the group knows (050, 060, 080, 082, 084, 086), with its scheme as the
// authority. Schemes and editions taken from a $2 are converted, made well-formed and escaped.
//
// A walk over the fields with a tag starts with FldFindFirst, which clears any text condition a
// caller's search left, and goes on with FldFindNext without arguments, which reuses the tag
// pattern the first find prepared.
#include <string>

#include "record/utf8_marc_record.h"
#include "xml/mods_values.h"
#include "xml/xml_text.h"

namespace vellum {

void Utf8MarcRecordClass::XmlModsClassification(std::string &sDocument) {
  const auto fromSubfield2 = [this](std::string &text) {
    if (!SfdFindFirst("2"))
      return false;
    text = xml::ModsValue(*this, SfdText());
    return true;
  };
  for (bool found = FldFindFirst("0"); found; found = FldFindNext()) {
    const std::string tag = FldTag();
    std::string scheme;
    std::string codes = "ab";
    std::string edition;
    bool hasEdition = false;
    if (tag == "050") {
      scheme = "lcc";
    } else if (tag == "060") {
      scheme = "nlm";
    } else if (tag == "080") {
      scheme = "udc";
      codes = "abx";
    } else if (tag == "082") {
      scheme = "ddc";
      hasEdition = fromSubfield2(edition);
    } else if (tag == "084") {
      if (!fromSubfield2(scheme))
        continue;
    } else if (tag == "086") {
      const std::string indicators = FldInd();
      const char first = indicators.empty() ? ' ' : indicators[0];
      if (first == '0') {
        scheme = "sudocs";
      } else if (first == '1') {
        scheme = "candocs";
      } else {
        if (!fromSubfield2(scheme))
          continue;
        codes = "a";
      }
    } else {
      continue;
    }

    std::string path = "classification authority=" + AddQuotes(scheme);
    if (hasEdition)
      path += " edition=" + AddQuotes(edition);
    if (!SfdMoveFirst() || !SfdWasFound())
      continue;
    const std::string element = XmlAssembleElement(path, 0, codes, "", " ", false, false);
    if (element.empty())
      continue;
    sDocument.append(xml::kCrlfTabTab);
    sDocument.append(element);
  }
}

} // namespace vellum
