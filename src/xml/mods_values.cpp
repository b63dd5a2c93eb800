// The conversion of one value of the record's text for the MODS document.
#include "xml/mods_values.h"

#include "legacy/windows_1252_input.h"
#include "record/utf8_marc_record.h"
#include "xml/xml_text.h"

namespace vellum::xml {

std::string ModsValueUtf8(Utf8MarcRecordClass &record, std::string_view value) {
  std::string text(value);
  if (text.empty())
    return text;
  const std::string &held = record.HeldCharacterSet;
  if (held == "U")
    return text;
  if (held == "L")
    return legacy::Windows1252ToUtf8(text);
  bool changed = false;
  record.TranslateMarc8TextToUtf8(text, changed);
  return text;
}

void AppendModsValue(Utf8MarcRecordClass &record, std::string &out, std::string_view value,
                     bool escape) {
  if (value.empty())
    return;
  if (record.HeldCharacterSet == "U") {
    AppendXmlSafeText(out, value, escape);
    return;
  }
  AppendXmlSafeText(out, ModsValueUtf8(record, value), escape);
}

std::string ModsValue(Utf8MarcRecordClass &record, std::string_view value, bool escape) {
  std::string out;
  out.reserve(value.size() + 8);
  AppendModsValue(record, out, value, escape);
  return out;
}

} // namespace vellum::xml
