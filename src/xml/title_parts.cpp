// The walk over a title's $n and $p subfields that the MODS and MADS writers share.
#include "xml/title_parts.h"

#include "record/utf8_marc_record.h"

namespace vellum::xml {

void AppendTitleParts(Utf8MarcRecordClass &record, const TitlePartForm &form, std::string &out) {
  // Each assembly leaves the cursor just before the subfield that ended it, so the walk goes on
  // from there.
  while (record.SfdMoveNext()) {
    if (record.SfdDeleted())
      continue;
    const std::string code = record.SfdCode();
    const bool number = code == "n";
    if (!number && code != "p")
      continue;
    out += record.XmlAssembleElement(std::string(number ? form.numberPath : form.namePath), 0,
                                     std::string(number ? form.numberCodes : form.nameCodes),
                                     std::string(form.stopCodes), " ", form.stripTitlePunctuation,
                                     false);
  }
}

} // namespace vellum::xml
