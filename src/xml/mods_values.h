// The values of the record's text as the MODS document writes them: each value converted to UTF-8
// on its own, from the set the record is held in, then made well-formed XML text and escaped.
// Markup never goes through the conversion, and no value is converted twice.
#pragma once

#include <string>
#include <string_view>

namespace vellum {
class Utf8MarcRecordClass;
struct FieldEntry;
} // namespace vellum

namespace vellum::xml {

// Appends `value` (text of the record as held, already cut and joined) to `out`: MARC-8 text of
// the held variant through the record's MARC-8 conversion (pending marks released at the end of
// the value, escape sequences gone, hexadecimal character references read as the record's
// translation to UTF-8 reads them), Windows-1252 text of a record held in "L" through the
// Windows-1252 table, UTF-8 text as it is; then every C0 control but TAB, LF and CR, U+FFFE, U+FFFF
// and each invalid UTF-8 sequence as U+FFFD; then the five special characters escaped when `escape`
// is set.
void AppendModsValue(Utf8MarcRecordClass &record, std::string &out, std::string_view value,
                     bool escape = true);

// The value as AppendModsValue appends it.
std::string ModsValue(Utf8MarcRecordClass &record, std::string_view value, bool escape = true);

// The value converted to UTF-8 from the held set, neither made safe nor escaped: for a caller
// that still cuts or compares the text before writing it with AppendXmlSafeText.
std::string ModsValueUtf8(Utf8MarcRecordClass &record, std::string_view value);

// The characters at 0-based positions `position` on of the 008 the record designates (pass the
// field at the record's 008 slot, or nullptr), read as Get008Value reads a live 008 but also when
// that field has been deleted: the MODS groups keep using the fixed values of a deleted 008. ""
// without a designated 008 or when the positions fall outside it; blanks for an 008 without text.
std::string Designated008Value(const FieldEntry *field, int position, int length);

} // namespace vellum::xml
