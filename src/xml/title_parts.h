// The parts of a title in the MODS and MADS documents: every live $n and $p starts a part element
// of its own, wherever it stands in the field. The title information, the uniform-title headings
// of both documents and the related items walk the subfields alike and differ only in what each
// part element takes.
#pragma once

#include <string>
#include <string_view>

namespace vellum {
class Utf8MarcRecordClass;
} // namespace vellum

namespace vellum::xml {

// What XmlAssembleElement is given for the element a $n (number) or a $p (name) starts: its path,
// the subfields it takes, the codes whose live subfield ends it and whether title punctuation is
// stripped.
struct TitlePartForm {
  std::string_view numberPath;
  std::string_view numberCodes;
  std::string_view namePath;
  std::string_view nameCodes;
  std::string_view stopCodes;
  bool stripTitlePunctuation = false;
};

// The parts of a uniform title (a MADS heading, a MODS subject): partNumber and partName, each up
// to just before the next $n or $p.
inline constexpr TitlePartForm kUniformTitleParts{"partNumber", "ndfhklmor", "partName",
                                                  "pdfhklmor",  "np",        false};

// Appends one part element for each live $n and $p that the subfield walk (SfdMoveNext) reaches
// from where the record's subfield cursor stands, in field order; an element whose subfields hold
// no text is left out. The cursor ends past the last subfield.
void AppendTitleParts(Utf8MarcRecordClass &record, const TitlePartForm &form, std::string &out);

} // namespace vellum::xml
