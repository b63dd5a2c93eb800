/*
 * Two tables of cases pin down what happens to a subfield code outside ASCII when a record changes
 * character set. The first drives TranslateCode, which returns the code as written plus any
 * references that carry the octets left over. The second drives CodesNotAsciiMessage, which takes
 * all such codes of a field and words the note about them. In both, a letter names each set: M is
 * MARC-8, V and O its variants, U is UTF-8 and L is Windows-1252. No row uses the result of
 * another and no record is built, so rows can be added or moved freely.
 */
#include "translate/subfield_code_translation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/record_builders.h"
#include "support/utf8_text.h"

namespace vellum::subfield_codes {
namespace {

using test_support::Shown;
using test_support::Utf8Of;

// A code from 80 up is translated alone, from the set the record is read in into the set it is
// held in: into UTF-8 its character (U+FFFD where the set has none), into MARC-8 and its variants
// the one octet that the set holds the character as, else its first octet with the rest as the
// references that open the text; within a set and between MARC-8 and its variants as it came.
TEST(SubfieldCodeTranslationTest, ACodeIsTranslatedAloneFromSetToSet) {
  const struct {
    const char *what;
    // A string, since a code read as UTF-8 can take several octets: U+00A9 is C2 A9 and U+2026 is
    // E2 80 A6.
    std::string code;
    // Both sets are plain chars filled in by position, so a row with the two swapped still
    // compiles and tests the opposite direction.
    char from;
    char to;
    std::string written;
    // Holds what did not fit in the code, one reference for each octet. U+2026 into M is E2 80 A6:
    // E2 stays as the code, and 80 and A6 become "&#x0080;&#x00a6;".
    std::string references;
  } cases[] = {
      {"MARC-8 copyright sign", "\xC3", 'M', 'U', Utf8Of(0xA9), ""},
      {"MARC-8 mark, alone", "\xE2", 'M', 'U', Utf8Of(0x301), ""},
      {"MARC-8 octet of no character", "\xFF", 'O', 'U', Utf8Of(0xFFFD), ""},
      {"the V rows of the Latin set", "\x93", 'V', 'U', Utf8Of(0xA9), ""},
      {"between MARC-8 and a variant, by the table's one octet", "\xC3", 'M', 'V', "\x93", ""},
      {"and back", "\x93", 'V', 'M', "\xC3", ""},
      {"the script small l from V into MARC-8", "\xA0", 'V', 'M', "\xC1", ""},
      {"and from O into V", "\xBE", 'O', 'V', "\xA0", ""},
      {"a V superscript into MARC-8 keeps its octet", "\xC0", 'V', 'M', "\xC0", ""},
      {"an octet no table replaces", "\xC3", 'M', 'O', "\xC3", ""},
      {"Windows-1252 e with acute", "\xE9", 'L', 'U', Utf8Of(0xE9), ""},
      {"Windows-1252 euro sign", "\x80", 'L', 'U', Utf8Of(0x20AC), ""},
      {"Windows-1252 octet of no character", "\x81", 'L', 'U', Utf8Of(0xFFFD), ""},
      {"Windows-1252 copyright sign into MARC-8", "\xA9", 'L', 'M', "\xC3", ""},
      {"Windows-1252 e with acute into MARC-8", "\xE9", 'L', 'M', "\xE9", ""},
      {"UTF-8 copyright sign into MARC-8", Utf8Of(0xA9), 'U', 'M', "\xC3", ""},
      {"UTF-8 copyright sign into V", Utf8Of(0xA9), 'U', 'V', "\x93", ""},
      {"UTF-8 right half ring", Utf8Of(0x2BE), 'U', 'O', "\xAE", ""},
      {"UTF-8 mark", Utf8Of(0x301), 'U', 'M', "\xE2", ""},
      {"UTF-8 e with acute", Utf8Of(0xE9), 'U', 'M', "\xC3", "&#x00a9;"},
      {"UTF-8 ellipsis, never its substitute", Utf8Of(0x2026), 'U', 'M', "\xE2",
       "&#x0080;&#x00a6;"},
      {"UTF-8 octet that begins no character", "\xA7", 'U', 'M', "\xA7", ""},
      {"UTF-8 into UTF-8", Utf8Of(0xE9), 'U', 'U', Utf8Of(0xE9), ""},
      {"ASCII", "a", 'M', 'U', "a", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const WrittenCode written = TranslateCode(c.code, c.from, c.to);
    // The written code can be a lone octet such as C3, which is not well-formed UTF-8, so both
    // sides are compared through Shown.
    EXPECT_EQ(Shown(written.code), Shown(c.written));
    // Most rows expect an empty string here, which also catches references added to a code that
    // fitted whole.
    EXPECT_EQ(written.references, c.references);
  }
}

// The load's note says what each code was written as: kept as it came only where it was.
TEST(SubfieldCodeTranslationTest, TheNoteSaysWhatEachCodeWasWrittenAs) {
  const struct {
    const char *what;
    // Codes that share an outcome share one ending, as in "the octets B9, FF, kept as they came".
    // When outcomes differ, a colon follows the opening and each code gets its own clause, parted
    // by semicolons.
    std::vector<std::string> codes;
    // This set also decides how a code is named: from U a whole character is given as U+00E9,
    // while a stray octet such as A7, or a code from another set, is given by its octets.
    char from;
    char to;
    std::string message;
    // Rows that leave this out get false. With true, the note also accounts for the XML reading
    // the code in the set it is held in: U+00E9 into M keeps C3, and C3 in MARC-8 is U+00A9, so
    // that is what the XML writes.
    bool inXml = false;
  } cases[] = {
      {"kept",
       {"\xA7"},
       'M',
       'M',
       "field 245 holds a subfield code that is not ASCII, the octet A7, kept as it came"},
      {"a UTF-8 character kept",
       {Utf8Of(0xE9)},
       'U',
       'U',
       "field 245 holds a subfield code that is not ASCII, the character U+00E9, kept as it came"},
      {"into UTF-8",
       {"\xC3"},
       'M',
       'U',
       "field 245 holds a subfield code that is not ASCII, the octet C3, written as U+00A9"},
      {"into UTF-8, no character",
       {"\x81"},
       'L',
       'U',
       "field 245 holds a subfield code that is not ASCII, the octet 81, no character of "
       "Windows-1252, written as U+FFFD"},
      {"into MARC-8 as one octet",
       {Utf8Of(0xA9)},
       'U',
       'M',
       "field 245 holds a subfield code that is not ASCII, the character U+00A9, written as the "
       "octet C3"},
      {"into MARC-8 with references",
       {Utf8Of(0xE9)},
       'U',
       'M',
       "field 245 holds a subfield code that is not ASCII, the character U+00E9, its first octet "
       "C3 kept and A9 written as a reference"},
      {"two kept",
       {"\xB9", "\xFF"},
       'M',
       'M',
       "field 245 holds subfield codes that are not ASCII, the octets B9, FF, kept as they came"},
      {"two, one translated",
       {"\xA7", Utf8Of(0x2019)},
       'U',
       'M',
       "field 245 holds subfield codes that are not ASCII: the octet A7, kept as it came; the "
       "character U+2019, its first octet E2 kept and 80, 99 written as references"},
      // The XML forms write UTF-8 whatever set the record is held in.
      {"kept where held, read by the XML",
       {"\xC3"},
       'M',
       'M',
       "field 245 holds a subfield code that is not ASCII, the octet C3, written as U+00A9",
       true},
      {"two kept where held, read by the XML",
       {"\xB9", "\xB2"},
       'M',
       'V',
       "field 245 holds subfield codes that are not ASCII: the octet B9, written as U+00A3; the "
       "octet B2, written as U+00F8",
       true},
      {"changed where held, then read by the XML",
       {Utf8Of(0xE9)},
       'U',
       'M',
       "field 245 holds a subfield code that is not ASCII, the character U+00E9, its first octet "
       "C3 kept and A9 written as a reference, and the XML writes that code as U+00A9",
       true},
      {"held in UTF-8, written as held",
       {"\xC3"},
       'M',
       'U',
       "field 245 holds a subfield code that is not ASCII, the octet C3, written as U+00A9",
       true},
      {"a lone octet held in UTF-8",
       {"\xA7"},
       'U',
       'U',
       "field 245 holds a subfield code that is not ASCII, the octet A7, which is no UTF-8 "
       "character, "
       "written as U+FFFD",
       true},
      {"a character held in UTF-8",
       {Utf8Of(0xE9)},
       'U',
       'U',
       "field 245 holds a subfield code that is not ASCII, the character U+00E9, kept as it came",
       true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // The whole sentence is compared, so a change of wording or punctuation in the note has to be
    // made in these rows too.
    EXPECT_EQ(CodesNotAsciiMessage("245", c.codes, c.from, c.to, c.inXml), c.message);
  }
}

} // namespace
} // namespace vellum::subfield_codes
