// The record object's UTF-8 to MARC-8 members: they read the output set and leave the work to
// utf8_to_marc8.h.
#include "record/utf8_marc_record.h"
#include "translate/utf8_to_marc8.h"

namespace vellum {

void Utf8MarcRecordClass::TranslateUtf82MarcOneField(std::string &sMarc8CharacterSetCodes,
                                                     const std::string &sTag, std::string &sText,
                                                     bool &bChanged, bool &bError) {
  if (sText.empty()) {
    return;
  }
  // Where the user keeps UTF-8 text precomposed, a character that MARC-8 holds only in pieces is
  // written as its reference, as the record holds it.
  const marc8::Utf8FieldContext context{marc8::OutputSetOf(OutputCharacterSet), sTag == "880",
                                        !AutoDecomposeBypassed};
  std::string out;
  if (!marc8::TranslateUtf8FieldText(sText, context, sMarc8CharacterSetCodes, bError, out)) {
    return;
  }
  if (out != sText) {
    sText = std::move(out);
    bChanged = true;
  }
}

void Utf8MarcRecordClass::TranslateUtf8Text2Marc(Variant &, Variant &) {}

} // namespace vellum
