// The current-character object: one character held at once as UTF-8 octets and as its UCS form
// (UTF-16 big-endian octets), with the conversions between UTF-8, UCS and hexadecimal text, the
// octet value that keys every character table, and the MARC control characters.
//
// The core lives in src/record/; the case, category, digit, normalization and translation
// operations of the same class are defined in the folders of their subsystems.
#pragma once

#include <cstdint>
#include <string>

#include "record/named_characters.h"
#include "vellumcrafter/automation_types.h"

namespace vellum {

// A character's UTF-8 octets read as one big-endian unsigned number; 0 for the empty character.
// Four octets at most, so it always fits 32 bits (lead octets F0-FF give values above INT32_MAX).
using OctetValue = std::uint32_t;

// One octet per pair of hexadecimal digits (either case), taken from the left; a last single digit
// of an odd-length text is read alone.
std::string HexString2Text(const std::string &sHexString);

// Two upper-case hexadecimal digits per octet, in order.
std::string Text2HexString(const std::string &sText);

class Utf8CharClass {
public:
  Utf8CharClass();

  // ---- The current character -------------------------------------------------------------
  // Setting any of the forms makes the other forms, the octet value and the octet count describe
  // the same character; only the first character of a UTF-8 value counts.

  std::string Utf8Char() const;
  void Utf8Char(const std::string &vNewValue);

  std::string UcsChar() const;
  void UcsChar(const std::string &vNewValue);

  std::string UcsHex() const;
  void UcsHex(const std::string &vNewValue);

  OctetValue Utf8CharAsc() const;
  void Utf8CharAsc(OctetValue vNewValue);

  // The octet count of the current character when sChar is empty; for one octet, the count it
  // announces; for longer text, the octets of its first character as the text reader reads them.
  // Callers step through text by it.
  Integer Utf8CharOctets(const std::string &sChar) const;

  // Scheme of single-character normalization: always "V" or "P".
  const std::string &NormalizationScheme() const { return NormalizationSchemeSetting; }
  void NormalizationScheme(const std::string &vNewValue);

  // ---- Conversions (no member is touched) ---------------------------------------------------

  static std::string Ucs2Utf8(const std::string &sUcsCharacter);
  static std::string Utf82Ucs(const std::string &sUtf8Character);
  static std::string UcsHex2Utf8(const std::string &sInput);
  static std::string UcsNumericToUtf8(Long lInputValue);
  static OctetValue Utf8Asc(const std::string &sUtf8Character);
  static Long Utf8CharFindFirstOctet(const std::string &sIn, Long lPtr);
  static std::string Char2Hex(const std::string &sChar);
  static std::string Hex2Char(const std::string &sString);

  // ---- Control characters -------------------------------------------------------------------

  std::string MarcDelimiter() const;
  std::string MarcEndOfRecord() const;
  std::string MarcEndOfField() const;
  std::string MarcFill() const;
  std::string MarcEscape() const;
  std::string Utf8NonSortBegin() const;
  std::string Utf8NonSortEnd() const;
  std::string Utf8Delimiter() const;
  std::string Utf8EndOfField() const;
  std::string Utf8EndOfRecord() const;
  std::string Utf8Escape() const;
  std::string Utf8Fill() const;
  std::string MarcNonSortEnd() const;

  // ---- Named characters (record/named_characters.h) ------------------------------------------
  // The getters of every row of the table: a Pair gives Marc8<Name>() (the MARC-8 octets) and
  // Utf8<Name>() (the UTF-8 form of the same character), as Marc8Umlaut and Utf8Umlaut; a PairV's
  // Marc8<Name>(sCharacterSet) gives its octet of the "V" variant for "V" (and of the "O" variant
  // for "O" where it has one), its MARC-8 octets for any other code; a MarcOnly row gives
  // Marc<Name>() alone (MarcNonSortBegin); a Utf8Only or Utf8Alias row Utf8<Name>() alone.

#define VELLUM_NAMED_ROW(name) NamedCharacterRow(NamedCharacterId::k##name)
#define VELLUM_NAMED_UTF8_GETTER(name, objectName)                                                 \
  static std::string Utf8##objectName() { return std::string(VELLUM_NAMED_ROW(name).utf8.View()); }
#define VELLUM_NAMED_GETTERS_Pair(name, objectName)                                                \
  static std::string Marc8##objectName() { return std::string(VELLUM_NAMED_ROW(name).marc8); }     \
  VELLUM_NAMED_UTF8_GETTER(name, objectName)
#define VELLUM_NAMED_GETTERS_PairV(name, objectName)                                               \
  static std::string Marc8##objectName(const std::string &sCharacterSet) {                         \
    return std::string(VELLUM_NAMED_ROW(name).Marc8For(sCharacterSet));                            \
  }                                                                                                \
  VELLUM_NAMED_UTF8_GETTER(name, objectName)
#define VELLUM_NAMED_GETTERS_MarcOnly(name, objectName)                                            \
  static std::string Marc##objectName() { return std::string(VELLUM_NAMED_ROW(name).marc8); }
#define VELLUM_NAMED_GETTERS_Utf8Only(name, objectName) VELLUM_NAMED_UTF8_GETTER(name, objectName)
#define VELLUM_NAMED_GETTERS_Utf8Alias(name, objectName) VELLUM_NAMED_UTF8_GETTER(name, objectName)
#define VELLUM_NAMED_GETTERS(kind, name, objectName, ...)                                          \
  VELLUM_NAMED_GETTERS_##kind(name, objectName)

  VELLUM_NAMED_CHARACTERS(VELLUM_NAMED_GETTERS)

#undef VELLUM_NAMED_GETTERS
#undef VELLUM_NAMED_GETTERS_Utf8Alias
#undef VELLUM_NAMED_GETTERS_Utf8Only
#undef VELLUM_NAMED_GETTERS_MarcOnly
#undef VELLUM_NAMED_GETTERS_PairV
#undef VELLUM_NAMED_GETTERS_Pair
#undef VELLUM_NAMED_UTF8_GETTER
#undef VELLUM_NAMED_ROW

  // ==== Character properties (defined in src/charprops/) =====================================
  // Case forms, general category and decimal digit value of the current character. They read
  // CurrentOctetValue and CurrentUtf8Octets; the category is cached in CurrentCategory while
  // CategoryValid holds, and every Utf8Char set drops that cache.

  std::string Utf8CharLCase(); // read-only property
  std::string Utf8CharUCase();
  std::string Utf8CharCategory();
  Integer Utf8CharVal(std::string &sChar);

  // ==== End of character properties ===========================================================

  // ==== Normalization (defined in src/normalize/) =============================================
  // The normal form of the current character under NormalizationScheme, as UTF-8 octets: ""
  // (deleted), one blank, ASCII capitals or digits, a capital letter, or the character itself.
  // It fills the category cache and changes nothing else.

  std::string Utf8CharNorm();

  // ==== End of normalization ==================================================================

  // ==== MARC-8 decoding (defined in src/translate/marc8_decoder.cpp) ========================
  // One MARC-8 character (one octet, three under EACC) of the set that sTableDesignation names
  // to its UTF-8 octets. Sets all three outputs on every call: on failure sUtf8Character is "",
  // bCharacterError True and bChanged False. Only sCharacterSetIn "V" changes a result.
  void TranslateMarc2Utf8OneCharacter(const std::string &sCharacterSetIn,
                                      const std::string &sTableDesignation,
                                      const std::string &sMarc8Character,
                                      std::string &sUtf8Character, bool &bChanged,
                                      bool &bCharacterError) const;
  // Latin MARC-8 text to UTF-8 by a table of its own, marks after their base. Nothing in the
  // system calls it.
  std::string Marc82Utf8(const std::string &sIn, const std::string &sInputCharacterSet) const;

  // ==== End of MARC-8 decoding ================================================================

  // ==== MARC-8 encoding (defined in src/translate/marc8_encoder.cpp, marc8_character_set.cpp) ====
  // One UTF-8 character to its MARC-8 octets (one, three under EACC) for the output set
  // sCharacterSetOut, and in sTableName the short code of the set that holds them ("1" after an
  // error). Sets sTableName and bCharacterError on every call. On an error sMarc8Character is ""
  // for a character outside ASCII and left as passed for any other text, and bChanged is left as
  // passed. The left-to-right and right-to-left marks give "". The current character is untouched.
  void TranslateUtf82MarcOneCharacter(const std::string &sCharacterSetOut, std::string &sTableName,
                                      const std::string &sUtf8Character,
                                      std::string &sMarc8Character, bool &bChanged,
                                      bool &bCharacterError) const;
  // Write-only: makes a MARC-8 character current, given as one Latin octet read under "V", or as
  // the character-set code, a one-character designation and the octet. A value that does not
  // decode changes nothing; otherwise the UTF-8 form follows and the UCS form stays as it was.
  void Marc8Char(const std::string &vNewValue);
  // The MARC-8 set that holds the current character by lists of its own: "1" to "8", "3" for the
  // phonetic letters that no set holds, "?" for none. "1" for ASCII and for no character.
  std::string Utf8CharCategoryMarc8() const;

  // ==== End of MARC-8 encoding ================================================================

  // ==== Substitutes (defined in src/translate/substitutes.cpp) ================================
  // A replacement made of characters that MARC-8 holds, for one UTF-8 character of the blocks
  // U+0080-00FF, U+0100-01FF and U+2000-20FF, or for a private-use character of
  // PrivateUseToCjkTable. True when sReturnChar holds a replacement; False when the character is
  // left unchanged, and sReturnChar is then sInputChar. Text of 2 octets or more becomes the
  // current character (only its first character counts for the blocks); shorter text does not.
  bool SubstituteUtf8Char(const std::string &sInputChar, std::string &sReturnChar);

  // ==== End of substitutes ====================================================================

  // ==== Compatibility decomposition (defined in src/normalize/compatibility_decomposition.cpp)
  // One UTF-8 character's compatibility decomposition of Unicode 3.0, one level deep, or for a
  // letter that MARC-8 Extended Latin codes on its own, a folding to plain ASCII letters ("AE",
  // "O", "th", "d" for the small eth). Text without a row comes back unchanged; it is looked up by
  // the octet value of its last four octets at most. Neither reads nor sets the current character.
  // Public although nothing in the system calls it.
  std::string Utf8CharDecompose(std::string sUtf8Character) const;

  // ==== End of compatibility decomposition ====================================================

private:
  // Control characters, fixed by the constructor.
  std::string DelimiterChar;
  std::string EndOfFieldChar;
  std::string EndOfRecordChar;
  std::string FillChar;
  std::string EscapeChar;
  std::string Utf8NonSortBeginOctets;
  std::string Utf8NonSortEndOctets;
  std::string Marc8NonSortEndChar;

  // The current character.
  std::string CurrentUtf8Octets;    // 0 to 4 octets
  std::string CurrentUcsOctets;     // empty, 2 or 4 octets
  OctetValue CurrentOctetValue = 0; // octet value of CurrentUtf8Octets
  Integer OctetCount = 0; // count announced by the first octet; 0 until a character is set
  bool SyncGuard = false; // set while one form refreshes the other

  // Category cache of the character properties: valid only until the next Utf8Char set.
  bool CategoryValid = false;
  std::string CurrentCategory;

  std::string NormalizationSchemeSetting;
};

} // namespace vellum
