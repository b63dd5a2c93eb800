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

} // namespace display
} // namespace vellum
