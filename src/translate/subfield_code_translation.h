// A subfield code that is not ASCII, translated alone, as a character of its own, from the set a
// record is read in into the set it is written in: never by the text passes, which would read it
// with the text after it (a mark on the text's first letter, a letter of two octets whose second
// opens the text, the word that stands for a character). Into UTF-8 a code is its character in
// the set it came in, whole, or U+FFFD where that set has no character; into MARC-8 and its
// variants it is the one octet from 80 up that the set holds the character as, else its first
// octet as it came and the rest as references that open the subfield's text. Between MARC-8 and
// its variants it goes through the variant tables as the text beside it does where they give one
// octet, and keeps its octet where they give an escape form or a reference; within one set it
// leaves as it came. Object-free; the record object names each field that holds such a code with
// what its codes were written as.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "translate/marc8_encoder.h"

namespace vellum::subfield_codes {

// What a code became: its octets, and the references that open the subfield's text after it.
struct WrittenCode {
  std::string code;
  std::string references;
};

// The Windows-1252 character of an octet: the octet's own code point from A0 up, the characters
// of 80-9F, and 0 for the five octets that are none (81, 8D, 8F, 90, 9D).
char32_t Windows1252Character(unsigned char octet);

// A MARC-8 code octet into UTF-8: its character in the default sets (ASCII and ANSEL, the "V"
// rows of the Latin set where the record is in "V"), a mark alone as its combining character.
WrittenCode Marc8CodeIntoUtf8(unsigned char octet, bool variantV);

// A Windows-1252 code octet into UTF-8.
WrittenCode Windows1252CodeIntoUtf8(unsigned char octet);

// A UTF-8 code (one character, or one octet that begins none) into MARC-8 or a variant.
WrittenCode Utf8CodeIntoMarc8(std::string_view code, marc8::OutputSet output);

// A Windows-1252 code octet into MARC-8 or a variant.
WrittenCode Windows1252CodeIntoMarc8(unsigned char octet, marc8::OutputSet output);

// A MARC-8 code octet from one of MARC-8 and its variants into another ("M", "O", "V"): the one
// octet of the variant table's row, else the octet as it came.
WrittenCode Marc8CodeIntoVariant(unsigned char octet, char from, char to);

// Whether a code between two of MARC-8 and its variants keeps its octet because the table writes
// its character as an escape form or a reference.
bool KeptForWantOfOneOctet(std::string_view code, char from, char to);

// A code translated from the record's set `from` into the set `to` ("M", "V", "O", "U" or "L"
// as the record's character-set settings name them; Windows-1252 is written as MARC-8).
WrittenCode TranslateCode(std::string_view code, char from, char to);

// The load's note of a field whose codes are not ASCII: each code as it came and what it was
// written as, read in `from` and held in `held`, as the record text writes it or, `inXml`, as the
// XML forms write it (UTF-8, whatever the set it is held in). "field 245 holds a subfield code
// that is not ASCII, the octet C3, written as U+00A9".
std::string CodesNotAsciiMessage(std::string_view tag, const std::vector<std::string> &codes,
                                 char from, char held, bool inXml);

} // namespace vellum::subfield_codes
