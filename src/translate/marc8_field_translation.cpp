// The record object's MARC-8 to UTF-8 members: they read the record's character set and "ULC"
// setting, keep the queue of combining marks, and leave the work to marc8_to_utf8.h.
#include "record/utf8_marc_record.h"
#include "translate/marc8_to_utf8.h"

namespace vellum {

void Utf8MarcRecordClass::TranslateMarc2Utf8OneField(const std::string &sMarcRecordFormat,
                                                     const std::string &sTag,
                                                     std::string &sIndicators, std::string &sField,
                                                     bool &bChanged, bool &bError) {
  if (marc8::CorrectNonfilingCount(sMarcRecordFormat, sTag, sIndicators, sField)) {
    bChanged = true;
  }
  const marc8::FieldContext context{RecordCharacterSet == "V"};
  std::string out;
  bool error = false;
  if (!marc8::TranslateFieldText(sField, context, out, PendingMarks, error)) {
    return; // plain ASCII: its own translation, and no Hebrew or Arabic for the "ULC" marks
  }
  if (LcPatternOutput) {
    out = marc8::TranslateMarc2Utf8OneFieldLcPattern(sTag, out, MarcRightToLeftMarker());
  }
  if (error) {
    bError = true;
  }
  if (out != sField) {
    sField = std::move(out);
    bChanged = true;
  }
}

void Utf8MarcRecordClass::TranslateMarc2Utf8Text(const std::string &sMarc8CharacterSetCode0,
                                                 std::string sMarc8CharacterSetCode1,
                                                 const std::string & /*sTag*/, std::string &sText,
                                                 bool &bChanged, bool &bError) {
  // Marks move behind their base in every field, so the tag changes nothing here.
  if (sText.empty()) {
    bChanged = false;
    return;
  }
  std::string out;
  out.reserve(sText.size() + sText.size() / 2 + 16);
  PendingMarks.Clear();
  marc8::PieceTranslator translator(out, PendingMarks, {RecordCharacterSet == "V"});
  translator.Translate(sText, sMarc8CharacterSetCode0, sMarc8CharacterSetCode1);
  translator.FlushMarks();
  sText = std::move(out);
  if (translator.changed) {
    bChanged = true;
  }
  if (translator.error) {
    bError = true;
  }
}

void Utf8MarcRecordClass::QueueCombiningMark(const std::string &sMark,
                                             std::string_view sClassList) {
  if (const std::uint8_t combiningClass = combining_marks::ClassInList(sMark, sClassList)) {
    PendingMarks.Push(sMark, combiningClass);
  }
}

std::string Utf8MarcRecordClass::FlushCombiningMarks() {
  std::string marks;
  PendingMarks.FlushInto(marks);
  return marks;
}

} // namespace vellum
