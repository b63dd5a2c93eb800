// UTF-8 field text to MARC-8: every character through the one-character encoder, an escape
// sequence wherever the set changes, combining marks in front of their base; a character that no
// set holds as the pieces of its canonical decomposition, a base and a mark that no set holds as
// the letter they compose, "&#x...;" for a character MARC-8 cannot hold at all; every subfield
// back in the default set at its end; in 880 fields the sets used are collected, short runs of
// shared characters join the script around them, and $6 names the script. Object-free: the
// record object hands in its output set.
#pragma once

#include <string>
#include <string_view>

#include "translate/marc8_encoder.h"

namespace vellum::marc8 {

// The form in which MARC-8 text holds a character it has no octets for: "&#x", the character's
// code point in lower-case hexadecimal (four digits at least, five or six beyond U+FFFF), ";".
std::string CharacterReference(char32_t codePoint);

struct Utf8FieldContext {
  OutputSet output = OutputSet::kMarc8;
  bool is880 = false;
  // Whether a character that no set holds is written as the pieces of its canonical
  // decomposition when the output set holds every piece (off where the user keeps UTF-8 text
  // precomposed).
  bool decompose = true;
};

// Translates the text of one data field into `out`. `setList` collects, in an 880 field, the
// sets met (" code " entries, each once; Extended Cyrillic and Extended Arabic by their escapes
// "(Q" and "(4"). Sets `error` when a character has no MARC-8 form. Returns false, and leaves
// `out` alone, when the text is its own MARC-8 form (ASCII outside 880 fields).
bool TranslateUtf8FieldText(std::string_view text, Utf8FieldContext context, std::string &setList,
                            bool &error, std::string &out);

// Rewrites the MARC-8 text of one subfield of an 880 field so that a run of blanks, punctuation
// and digits between two stretches of Hebrew, Cyrillic or Arabic needs no escape sequences where
// the script's set reads those octets as the same characters; the ones it reads otherwise (the
// Hebrew gershayim, geresh and maqaf at 22, 27 and 2D, the Arabic digits and marks) stay in ASCII.
std::string JoinSharedRuns(std::string_view subfield);

// Puts the script identification of the first non-Latin set of `setList` into the $6 of a field
// ("/(2/r", "/(N", ...); a field without $6, or with Latin alone, is left as it is.
void IdentifyScript(std::string &field, std::string_view setList);

} // namespace vellum::marc8
