// The MARC-8 to UTF-8 conversion of a finished XML document: one left-to-right pass over ASCII,
// the Extended Latin octets of the "M", "O" and "V" variants, the combining marks (written after
// their base character, in the order in which they came, across escape sequences too) and the
// escapes into Greek symbols, subscripts and superscripts. A run of any other set is handed to the
// caller's decoder. Markup is ASCII and passes unchanged: marks waiting at a "<" are written
// before it, and a reference ("&amp;") is one character, the base of the marks before it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "translate/marc8_sets.h"

namespace vellum {
class Utf8MarcRecordClass;
}

namespace vellum::xml {

// The variant whose octets a document is decoded by; kOther knows only the octets that mean the
// same in all three.
enum class Marc8Variant : std::uint8_t { kM, kO, kV, kOther };

// The variant named by a character-set code: exactly "M", "O" or "V", else kOther.
Marc8Variant Marc8VariantOf(std::string_view characterSet);

// Decodes a run of a set other than ASCII, Greek symbols, subscripts and superscripts: the sets
// designated by its escape sequence, the run's octets (no escape; no "<" in a document). When the
// G1 of the run is ANSEL, the run begins with the octets of the marks that were waiting for a base
// before its escape, for the decoder to place (under another G1 they go behind the first
// character the run gives); marks that end a run before another escape are held back from it for
// the base after that escape. Appends the run's UTF-8 text to `out` and tells whether that text
// differs from the run.
using Marc8RunDecoder =
    std::function<bool(const marc8::SetState &sets, std::string_view run, std::string &out)>;

// The decoder that reads a run as the record's own translator reads it.
Marc8RunDecoder RecordRunDecoder(Utf8MarcRecordClass &record);

// Converts `text` into `out` (cleared first). Returns whether anything was converted: false for
// ASCII text and for octets and escapes that convert to nothing, in which case `out` is not the
// text to keep. An octet the variant does not decode is dropped; a Greek, subscript or
// superscript run ends at the first character other than a blank that its set lacks, which is
// then read as ordinary text; any other run ends at the next escape or "<".
bool ConvertMarc8Document(std::string_view text, Marc8Variant variant,
                          const Marc8RunDecoder &decodeRun, std::string &out);

// The same conversion for one value that is not escaped yet: a run of another set ends only at
// the next escape, since its "<" is an octet of the set (EACC "!<D" is one character), and a
// hexadecimal character reference is copied whole, as the base of the marks before it, for the
// record translators' reference pass to read. Escape sequences never remain as text, even where
// nothing else converts.
void ConvertMarc8Value(std::string_view text, Marc8Variant variant,
                       const Marc8RunDecoder &decodeRun, std::string &out);

} // namespace vellum::xml
