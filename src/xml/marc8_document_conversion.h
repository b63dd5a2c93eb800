// The MARC-8 to UTF-8 conversion of the XML forms, over a finished document or over one value not
// escaped yet. The text is cut into markup, references and runs of one pair of sets; every run is
// read by the record's own field translator (marc8::PieceTranslator), and one queue of combining
// marks serves the whole text, so that a mark waits for its base across escapes and runs as it
// does in the record. Markup is ASCII and passes unchanged: marks waiting at a "<" are written
// before it, and a reference ("&amp;") is one character, the base of the marks before it.
#pragma once

#include <string>
#include <string_view>

#include "record/combining_mark_queue.h"
#include "translate/marc8_to_utf8.h"

namespace vellum::xml {

// How a record held in the given character set reads its MARC-8: with the "V" rows of the Latin
// set for exactly "V".
marc8::FieldContext Marc8ContextOf(std::string_view heldCharacterSet);

// Converts `text` into `out` (cleared first); `marks` is the queue the marks wait in (emptied
// first). Returns whether anything was converted: false for ASCII text and for escapes that
// convert to nothing, in which case `out` is not the text to keep. Ordinary text is read with the
// default sets; each escape designates from them. A run of Greek symbols, subscripts or
// superscripts ends at the first character other than a blank that its set lacks, which is then
// read as ordinary text; any other run ends at the next escape or "<". No text is lost: what no
// set decodes shows as "[MARC+hex]".
bool ConvertMarc8Document(std::string_view text, marc8::FieldContext context,
                          combining_marks::MarkQueue &marks, std::string &out);

// The same conversion for one value that is not escaped yet: a run of another set ends only at
// the next escape, since its "<" is an octet of the set (EACC "!<D" is one character), and a
// hexadecimal character reference is copied whole, as the base of the marks before it, for the
// record translators' reference pass to read. Escape sequences never remain as text, even where
// nothing else converts.
void ConvertMarc8Value(std::string_view text, marc8::FieldContext context,
                       combining_marks::MarkQueue &marks, std::string &out);

} // namespace vellum::xml
