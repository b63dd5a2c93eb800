// The conversion of one value of the record's text for the MODS document.
#include "xml/mods_values.h"

#include <cstddef>
#include <cstdint>

#include "legacy/windows_1252_input.h"
#include "record/utf8_marc_record.h"
#include "translate/marc8_to_utf8.h"
#include "xml/marc8_document_conversion.h"
#include "xml/xml_text.h"

namespace vellum::xml {

std::string ModsValueUtf8(Utf8MarcRecordClass &record, std::string_view value) {
  std::string text(value);
  if (text.empty())
    return text;
  const std::string &held = record.CharacterSets().HeldCharacterSet;
  if (held == "U")
    return text;
  if (held == "L")
    return legacy::Windows1252ToUtf8(text);
  // As the document conversion, but the value is not escaped yet: only an escape ends a run of
  // another set. The converted text is taken even when nothing converted, so that escapes that
  // convert to nothing are gone; references then read as in the record's own translation.
  std::string out;
  combining_marks::MarkQueue marks;
  xml::ConvertMarc8Value(text, xml::Marc8ContextOf(held), marks, out);
  marc8::TranslateHexCharacterReferences(out);
  return out;
}

void AppendModsValue(Utf8MarcRecordClass &record, std::string &out, std::string_view value,
                     bool escape) {
  if (value.empty())
    return;
  if (record.CharacterSets().HeldCharacterSet == "U") {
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

std::string Designated008Value(const FieldEntry *field, int position, int length) {
  // The bounds Get008Value keeps: an 008 is at most 40 characters long.
  constexpr std::int64_t kLongest008 = 40;
  if (field == nullptr || field->Tag != "008" || position < 0 || length < 1 ||
      static_cast<std::int64_t>(position) + length > kLongest008) {
    return {};
  }
  const int slot = field->FirstSubfield;
  if (slot < 0 || slot > field->LastSubfieldSlot ||
      static_cast<std::size_t>(slot) >= field->Subfields.size()) {
    return std::string(static_cast<std::size_t>(length), ' ');
  }
  const std::string_view text = field->Subfields[static_cast<std::size_t>(slot)].Text;
  if (static_cast<std::size_t>(position) >= text.size())
    return {};
  return std::string(
      text.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(length)));
}

} // namespace vellum::xml
