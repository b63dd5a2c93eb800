// The field display form of one field written straight into a longer text, for the record display
// text, which shows a form for every field and so makes no string of its own for any of them.
#pragma once

#include <string>
#include <string_view>

#include "vellumcrafter/automation_types.h"

namespace vellum {

class Utf8MarcRecordClass;
struct FieldEntry;

namespace display {

// Appends what FldTextFormatted gives for the field without an RTF document around it; the
// field must be the record's current one. Scratch holds the text between two steps of a form
// that converts it, and keeps its room from one field to the next.
void AppendFieldDisplayForm(Utf8MarcRecordClass &record, const FieldEntry &field, Integer iOutput,
                            std::string_view include, std::string_view exclude, std::string &out,
                            std::string &scratch);

// The whole line of a data field in the record display without RTF, when its form is the
// hexadecimal display form of MARC-8 text (hexMarc8) or the raw text: what AppendFieldLineHead
// and then AppendFieldDisplayForm give for the displayed codes, written in one step. Gives false,
// with nothing appended, for a field that only those show: one whose tag begins "00", or that
// shows a subfield code of more than one octet or a delimiter within a subfield's text.
bool AppendPlainDataFieldLine(std::string &out, std::string_view lineEnd, const FieldEntry &field,
                              bool hexMarc8);

} // namespace display
} // namespace vellum
