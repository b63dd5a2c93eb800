/*
 * Turns one subfield code at a time from the set a record is read in into the set it is held in,
 * and words the notes that tell a user what became of such codes. TranslateCode is the hub: it
 * hands back empty codes, ASCII and same-set pairs, then picks a converter by the two set letters.
 * Each converter gives a WrittenCode, whose references stay empty except where a UTF-8 character
 * finds no single octet. The message functions call the same translation again and describe its
 * result, so a note follows the conversion without any stored state.
 */
#include "translate/subfield_code_translation.h"

#include <array>
#include <cstddef>
#include <optional>

#include "record/octets.h"
#include "translate/legacy_octet_tables.h"
#include "translate/marc8_decoder.h"
#include "translate/marc8_sets.h"
#include "translate/utf8_to_marc8.h"

namespace vellum::subfield_codes {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD"; // U+FFFD

// The characters of Windows-1252 80-9F, 0 where it has none.
// clang-format off
constexpr std::array<char16_t, 0x20> kWindows1252From80 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,      // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178, // 98-9F
};
// clang-format on

WrittenCode AsItCame(std::string_view code) { return {std::string(code), {}}; }

WrittenCode Utf8Of(char32_t codePoint) {
  // The view points into a temporary, so the octets are copied into a string before the statement
  // ends.
  return {std::string(octets::Utf8Form(codePoint).View()), {}};
}

// The one octet from 80 up in which the output set holds a character, in the default sets, so that
// it reads back without an escape sequence; none for any other character.
std::optional<char> OneOctetOf(std::string_view character, marc8::OutputSet output) {
  const marc8::Encoded encoded = marc8::EncodeCharacter(character, output);
  // The cast matters: where char is signed, an octet such as C3 is negative and would always
  // compare below 80.
  if (encoded.error || encoded.size != 1 || encoded.set != '1' ||
      static_cast<unsigned char>(encoded.octets[0]) < 0x80) {
    return std::nullopt;
  }
  return encoded.octets[0];
}

bool IsMarc8(char set) { return set == 'M' || set == 'V' || set == 'O'; }

marc8::OutputSet OutputSetOf(char set) {
  // The view covers the parameter itself and is good only for this call. 'L' passes an empty view;
  // TranslateCode comes here with it only for a UTF-8 code, as its Windows-1252 branch requires a
  // MARC-8 target.
  return marc8::OutputSetOf(std::string_view(&set, set == 'L' ? 0 : 1));
}

// The direction of the variant tables between two of MARC-8 and its variants; none for any other
// pair.
std::optional<legacy_octets::Direction> VariantDirection(char from, char to) {
  using legacy_octets::Direction;
  // The two letters need adjacent storage to be compared as one view.
  const std::array<char, 2> chars{from, to};
  const std::string_view pair(chars.data(), chars.size());
  constexpr std::array<std::pair<std::string_view, Direction>, 6> kDirections = {{
      {"MO", Direction::kMarcToO},
      {"MV", Direction::kMarcToV},
      {"OM", Direction::kOToMarc},
      {"OV", Direction::kOToV},
      {"VM", Direction::kVToMarc},
      {"VO", Direction::kVToO},
  }};
  for (const auto &[name, direction] : kDirections) {
    if (name == pair)
      return direction;
  }
  // Equal letters such as "MM" end here too, as does a pair with 'U' or 'L'; the callers then
  // leave the octet alone.
  return std::nullopt;
}

// The replacement of a code octet in the table between two variants: "" where the octet is not
// replaced; more than one octet where the table writes an escape form or a reference.
const std::string &VariantReplacement(unsigned char octet, legacy_octets::Direction direction) {
  // Built once, on the first call, and kept for the life of the program, so the returned
  // references stay valid. The search below goes by each table's own direction, so the order of
  // this list carries no meaning.
  static const std::array<legacy_octets::OctetTable, 6> kTables = {
      legacy_octets::BuildTable(legacy_octets::Direction::kMarcToO),
      legacy_octets::BuildTable(legacy_octets::Direction::kMarcToV),
      legacy_octets::BuildTable(legacy_octets::Direction::kOToMarc),
      legacy_octets::BuildTable(legacy_octets::Direction::kOToV),
      legacy_octets::BuildTable(legacy_octets::Direction::kVToMarc),
      legacy_octets::BuildTable(legacy_octets::Direction::kVToO),
  };
  for (const legacy_octets::OctetTable &table : kTables) {
    if (table.direction == direction)
      return table.replacements[octet];
  }
  static const std::string kNone;
  return kNone;
}

// Two upper-case hexadecimal digits.
std::string HexOf(unsigned char octet) {
  return {octets::kUpperHexDigits[octet >> 4], octets::kUpperHexDigits[octet & 0x0F]};
}

// "U+00A9": four upper-case hexadecimal digits at least.
std::string CodePointName(char32_t codePoint) {
  std::string name = "U+";
  int digits = 4;
  // Adds a digit while anything is left above those counted. 1F600 shifted by 16 leaves 1, so it
  // takes five digits; shifted by 20 it leaves 0 and the loop stops. Six digits are enough for
  // 10FFFF, the last code point.
  while (digits < 6 && (codePoint >> (digits * 4)) != 0) {
    ++digits;
  }
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
    name += octets::kUpperHexDigits[(codePoint >> shift) & 0xF];
  }
  return name;
}

// A code and what it was written as: "the octet C3, written as U+00A9".
std::string DescribeCode(std::string_view code, char from, char to) {
  // The code must not be empty, since its first octet is read here without a test.
  const auto first = static_cast<unsigned char>(code.front());
  const std::string what =
      code.size() == 1 ? "the octet " + HexOf(first)
                       : "the character " + CodePointName(octets::ReadUtf8(code, 0).codePoint);
  const WrittenCode written = TranslateCode(code, from, to);
  // Must come before the test for an unchanged code: these codes also come back unchanged, and
  // would lose the reason they were kept.
  if (KeptForWantOfOneOctet(code, from, to)) {
    return what + ", kept as it came: the text beside it takes an escape sequence or a reference " +
           "for its character, which no code can be";
  }
  if (written.code == code && written.references.empty()) {
    return what + ", kept as it came";
  }
  if (to == 'U') {
    // The converters into UTF-8 report a missing character only by writing U+FFFD, so it is
    // recognised by its octets.
    if (written.code == kReplacementCharacter) {
      return what + ", no character of " + (from == 'L' ? "Windows-1252" : "MARC-8") +
             ", written as U+FFFD";
    }
    return what + ", written as " + CodePointName(octets::ReadUtf8(written.code, 0).codePoint);
  }
  if (written.references.empty()) {
    return what + ", written as the octet " +
           HexOf(static_cast<unsigned char>(written.code.front()));
  }
  // Only a UTF-8 code of several octets gets here. E2 98 83 with no single octet in the output set
  // reads "its first octet E2 kept and 98, 83 written as references".
  std::string rest;
  for (std::size_t at = 1; at < code.size(); ++at) {
    rest += (at == 1 ? "" : ", ") + HexOf(static_cast<unsigned char>(code[at]));
  }
  return what + ", its first octet " + HexOf(first) + " kept and " + rest +
         (code.size() == 2 ? " written as a reference" : " written as references");
}

// The character an XML form writes for a code of a record held in `held`: the XML forms write
// UTF-8, and an octet that is no UTF-8 character as U+FFFD.
std::string XmlCharacterOf(std::string_view code, char held) {
  if (held != 'U') {
    return TranslateCode(code, held, 'U').code;
  }
  // The character must fill the whole code; a well-formed start followed by further octets also
  // gives U+FFFD.
  const octets::Utf8Read read = octets::ReadUtf8(code, 0);
  return read.wellFormed && read.length == code.size() ? std::string(code)
                                                       : std::string(kReplacementCharacter);
}

// A code read in `from` and held in `held`, as the record text writes it, or, `inXml`, as an XML
// form writes it: where holding the record changed the code, what the held record has and the
// character the XML reads that as.
std::string DescribeCode(std::string_view code, char from, char held, bool inXml) {
  if (!inXml) {
    return DescribeCode(code, from, held);
  }
  const WrittenCode heldCode = TranslateCode(code, from, held);
  const std::string inXmlCharacter = XmlCharacterOf(heldCode.code, held);
  // The change made on loading is told first, then what the XML makes of the held code. A9 read in
  // 'L' and held in 'M' becomes C3, which the XML writes as U+00A9 again. With 'U' the held code
  // is already UTF-8, so the second half is left out.
  if (heldCode.code != code || !heldCode.references.empty()) {
    const std::string described = DescribeCode(code, from, held);
    return held == 'U' ? described
                       : described + ", and the XML writes that code as " +
                             CodePointName(octets::ReadUtf8(inXmlCharacter, 0).codePoint);
  }
  // Loading left the code alone, so the only change to tell is the one from the held set into the
  // XML's UTF-8.
  if (held != 'U') {
    return DescribeCode(code, held, 'U');
  }
  return inXmlCharacter == code ? DescribeCode(code, held, held)
                                : "the octet " + HexOf(static_cast<unsigned char>(code.front())) +
                                      ", which is no UTF-8 character, written as U+FFFD";
}

} // namespace

char32_t Windows1252Character(unsigned char octet) {
  if (octet < 0x80 || octet >= 0xA0) {
    return octet;
  }
  // The test above keeps the index within 00-1F: octet 85 reads entry 5, U+2026.
  return kWindows1252From80[octet - 0x80];
}

WrittenCode Marc8CodeIntoUtf8(unsigned char octet, bool variantV) {
  if (octet < 0x80) {
    return {std::string(1, static_cast<char>(octet)), {}};
  }
  // Codes are read in the sets every subfield starts in.
  static const marc8::Designation kDefaultG1 = *marc8::FindDesignation("s");
  const char character = static_cast<char>(octet);
  const marc8::Decoded decoded =
      marc8::DecodeCharacter(kDefaultG1, std::string_view(&character, 1), variantV);
  // An empty result counts as a failure too, so a code never vanishes from its subfield.
  if (decoded.error || decoded.size == 0) {
    return {std::string(kReplacementCharacter), {}};
  }
  return {std::string(decoded.View()), {}};
}

WrittenCode Windows1252CodeIntoUtf8(unsigned char octet) {
  const char32_t character = Windows1252Character(octet);
  // The 0 must be caught before Utf8Of, which would take it for the code point U+0000.
  return character == 0 ? WrittenCode{std::string(kReplacementCharacter), {}} : Utf8Of(character);
}

WrittenCode Utf8CodeIntoMarc8(std::string_view code, marc8::OutputSet output) {
  if (code.empty() || static_cast<unsigned char>(code.front()) < 0x80) {
    return AsItCame(code);
  }
  const octets::Utf8Read read = octets::ReadUtf8(code, 0);
  if (!read.wellFormed || read.length != code.size()) {
    return AsItCame(code); // an octet that begins no character
  }
  // A single octet is tried first because it keeps the character whole and needs no references.
  if (const std::optional<char> octet = OneOctetOf(code, output)) {
    return {std::string(1, *octet), {}};
  }
  // A code can be only one octet here, so the lead octet stays as the code and each continuation
  // octet becomes a reference, in order. Together they still account for every octet of the
  // character.
  WrittenCode written{std::string(code.substr(0, 1)), {}};
  for (const char continuation : code.substr(1)) {
    written.references += marc8::CharacterReference(static_cast<unsigned char>(continuation));
  }
  return written;
}

WrittenCode Windows1252CodeIntoMarc8(unsigned char octet, marc8::OutputSet output) {
  const char octetAsChar = static_cast<char>(octet);
  const char32_t character = Windows1252Character(octet);
  if (octet < 0x80 || character == 0) {
    return AsItCame(std::string_view(&octetAsChar, 1));
  }
  const std::optional<char> held = OneOctetOf(octets::Utf8Form(character).View(), output);
  // Without a single octet in the output set the Windows-1252 octet itself stays; being one octet
  // already, it leaves nothing over for references.
  return {std::string(1, held ? *held : octetAsChar), {}};
}

WrittenCode Marc8CodeIntoVariant(unsigned char octet, char from, char to) {
  const char octetAsChar = static_cast<char>(octet);
  const std::optional<legacy_octets::Direction> direction = VariantDirection(from, to);
  if (!direction)
    return AsItCame(std::string_view(&octetAsChar, 1));
  const std::string &replacement = VariantReplacement(octet, *direction);
  // Size 0 means the table does not replace the octet, and more than 1 means an escape form or
  // reference; both keep the octet. KeptForWantOfOneOctet reads the same table to tell the two
  // apart.
  return replacement.size() == 1 ? WrittenCode{replacement, {}}
                                 : AsItCame(std::string_view(&octetAsChar, 1));
}

bool KeptForWantOfOneOctet(std::string_view code, char from, char to) {
  if (code.size() != 1 || !IsMarc8(from) || !IsMarc8(to))
    return false;
  const std::optional<legacy_octets::Direction> direction = VariantDirection(from, to);
  return direction &&
         VariantReplacement(static_cast<unsigned char>(code[0]), *direction).size() > 1;
}

WrittenCode TranslateCode(std::string_view code, char from, char to) {
  // The empty test comes first, as it guards the call to front().
  if (code.empty() || static_cast<unsigned char>(code.front()) < 0x80 || from == to) {
    return AsItCame(code);
  }
  // The MARC-8 and Windows-1252 converters see this octet alone, so codes from those sets are
  // expected to be one octet long; only the UTF-8 branch passes the whole code on.
  const auto octet = static_cast<unsigned char>(code.front());
  if (from == 'U') {
    return to == 'U' ? AsItCame(code) : Utf8CodeIntoMarc8(code, OutputSetOf(to));
  }
  if (IsMarc8(from)) {
    if (to == 'U')
      return Marc8CodeIntoUtf8(octet, from == 'V');
    // A MARC-8 code has no route into 'L' and leaves as it came.
    return IsMarc8(to) ? Marc8CodeIntoVariant(octet, from, to) : AsItCame(code);
  }
  if (from == 'L') {
    if (to == 'U') {
      return Windows1252CodeIntoUtf8(octet);
    }
    return IsMarc8(to) ? Windows1252CodeIntoMarc8(octet, OutputSetOf(to)) : AsItCame(code);
  }
  return AsItCame(code);
}

std::string CodesNotAsciiMessage(std::string_view tag, const std::vector<std::string> &codes,
                                 char from, char held, bool inXml) {
  std::string message = "field ";
  message.append(tag);
  if (codes.size() == 1) {
    return message.append(" holds a subfield code that is not ASCII, ")
        .append(DescribeCode(codes.front(), from, held, inXml));
  }
  // Decides between one short list and a description per code. A single changed code, or one of
  // several octets, rules the short list out for all of them. References need no test, because a
  // code of one octet never gets any.
  bool allOctetsKept = true;
  for (const std::string &code : codes) {
    const WrittenCode heldCode = TranslateCode(code, from, held);
    allOctetsKept = allOctetsKept && code.size() == 1 && heldCode.code == code &&
                    (!inXml || XmlCharacterOf(code, held) == code);
  }
  if (allOctetsKept) {
    message.append(" holds subfield codes that are not ASCII, the octets ");
    for (std::size_t i = 0; i < codes.size(); ++i) {
      // Reading the first octet is enough, since every code was found to be one octet long. C3 and
      // A9 kept in field 245 give "the octets C3, A9, kept as they came".
      message.append(i == 0 ? "" : ", ").append(HexOf(static_cast<unsigned char>(codes[i][0])));
    }
    return message.append(", kept as they came");
  }
  message.append(" holds subfield codes that are not ASCII: ");
  for (std::size_t i = 0; i < codes.size(); ++i) {
    // Semicolons part the entries because the descriptions contain commas themselves.
    message.append(i == 0 ? "" : "; ").append(DescribeCode(codes[i], from, held, inXml));
  }
  return message;
}

} // namespace vellum::subfield_codes
