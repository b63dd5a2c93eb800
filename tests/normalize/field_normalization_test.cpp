/*
 * Checks how a MARC field is reduced to comparison text: subfields are selected by record format
 * and tag, nonfiling characters are cut from the first $a, and the rest is normalized. Scheme "V"
 * yields blank-separated words, while "P" keeps delimiters, codes and a comma inside $a. Some
 * tests hand raw text straight to the record; others place a field in its store with
 * SetCurrentField and read it through the cursor. That call has to come first, since the
 * argument-free readers return an empty string while no field is current.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/record_state.h"
#include "support/store_helpers.h"

namespace vellum {
namespace {

using test_support::kSf;

// Stores one field the way the field store lays it out and makes it current; the field store
// itself is not needed to read a field's normal forms.
void SetCurrentField(Utf8MarcRecordClass &record, const std::string &tag,
                     const std::string &indicators,
                     const std::vector<test_support::SubfieldData> &subfields) {
  // Emptying first puts the new field in slot 0, which FormsOfTheCurrentField relies on when it
  // reads Fields[0], and lets one test set several fields in turn on the same record.
  test_support::EmptyStore(record);
  const int slot = test_support::AppendField(record, {tag, indicators, subfields});
  // The two indexes move together: the field index comes from the append, the subfield index from
  // that field's own FirstSubfield.
  PartOf<CursorState>(record).CurrentFieldIndex = slot;
  PartOf<CursorState>(record).CurrentSubfieldIndex =
      PartOf<FieldStore>(record).Fields[static_cast<std::size_t>(slot)].FirstSubfield;
}

// One input with its three results. The taken text is the intermediate step that shows whether a
// difference arises in choosing subfields or in normalizing them.
struct FieldCase {
  const char *name;
  std::string format;
  std::string tag;
  std::string indicators;
  std::string text;
  std::string vForm;
  std::string nacoForm;
  std::string taken; // the subfields taken, before normalization
};

// Example: tag 245 with indicators "04" and $a "The title /", $c "by X.". The second indicator
// cuts four characters, "The ", and $c is not listed for 245, so the taken text is $a "Title /".
// The slash turns into a blank and is trimmed, giving "TITLE" or $a "TITLE". Under "P" a comma
// survives only with text after it: "ocm 123,45" gives "OCM 123, 45", but "Smith," gives "SMITH".
// The case of authority tag 999 shows $w being taken and present in the "V" form, yet left out of
// the "P" form.
TEST(NormalizeWholeFieldTest, FormsByFormatAndTag) {
  const std::vector<FieldCase> cases = {
      {"personal name", "B", "100", "1 ",
       kSf + "aSmith, John" + kSf + "d1900-1980" + kSf + "6880-01", "SMITH JOHN 1900 1980",
       kSf + "aSMITH, JOHN" + kSf + "d1900 1980", kSf + "aSmith, John" + kSf + "d1900-1980"},
      {"text before $a is dropped", "B", "245", "00", kSf + "6880-02" + kSf + "aThe title",
       "THE TITLE", kSf + "aTHE TITLE", kSf + "aThe title"},
      {"nonfiling characters of $a", "B", "245", "04", kSf + "aThe title /" + kSf + "cby X.",
       "TITLE", kSf + "aTITLE", kSf + "aTitle /"},
      {"the indicator is cleared after the first $a", "B", "245", "04",
       kSf + "aThe one" + kSf + "aThe two", "ONE THE TWO", kSf + "aONE" + kSf + "aTHE TWO",
       kSf + "aOne" + kSf + "aThe two"},
      {"field without $a starts with its first code", "B", "500", "  ", kSf + "bfoo" + kSf + "cbar",
       "FOO BAR", kSf + "bFOO" + kSf + "cBAR", kSf + "bfoo" + kSf + "cbar"},
      {"text before the first delimiter counts as $a", "B", "500", "  ", "lead" + kSf + "bfoo",
       "LEAD FOO", kSf + "aLEAD" + kSf + "bFOO", kSf + "alead" + kSf + "bfoo"},
      {"control field", "B", "001", "", "ocm 123,45", "OCM 123 45", kSf + "aOCM 123, 45",
       kSf + "aocm 123,45"},
      {"only comma is the last character", "B", "100", "1 ", kSf + "aSmith,", "SMITH",
       kSf + "aSMITH", kSf + "aSmith,"},
      {"comma as the first character", "B", "100", "1 ", kSf + "a,Smith", "SMITH", kSf + "a, SMITH",
       kSf + "a,Smith"},
      {"authority $w is not listed for 400", "A", "400", "1 ", kSf + "aSmith, J." + kSf + "wnna",
       "SMITH J", kSf + "aSMITH, J", kSf + "aSmith, J."},
      {"authority tag outside the table", "A", "999", "  ", kSf + "aFoo" + kSf + "wbar", "FOO BAR",
       kSf + "aFOO", kSf + "aFoo" + kSf + "wbar"},
      {"authority 18X keeps subdivisions only", "A", "180", "  ",
       kSf + "aignored" + kSf + "xHistory" + kSf + "yTo 1500", "HISTORY TO 1500",
       kSf + "xHISTORY" + kSf + "yTO 1500", kSf + "xHistory" + kSf + "yTo 1500"},
      {"authority 150 adds subdivisions", "A", "150", "  ", kSf + "aArt" + kSf + "xHistory",
       "ART HISTORY", kSf + "aART" + kSf + "xHISTORY", kSf + "aArt" + kSf + "xHistory"},
      {"subject subdivisions in 6XX", "B", "650", " 0",
       kSf + "aArt" + kSf + "vPeriodicals" + kSf + "xHistory", "ART PERIODICALS HISTORY",
       kSf + "aART" + kSf + "vPERIODICALS" + kSf + "xHISTORY",
       kSf + "aArt" + kSf + "vPeriodicals" + kSf + "xHistory"},
      {"no subdivisions in 245", "B", "245", "00", kSf + "aArt" + kSf + "vPeriodicals", "ART",
       kSf + "aART", kSf + "aArt"},
      {"any letter in 6XX outside the table", "B", "690", "  ",
       kSf + "aX" + kSf + "qY" + kSf + "3Z", "X Y", kSf + "aX" + kSf + "qY",
       kSf + "aX" + kSf + "qY"},
      {"holdings take every letter, never digits", "H", "852", "  ",
       kSf + "aFoo" + kSf + "zbar" + kSf + "8baz", "FOO BAR", kSf + "aFOO" + kSf + "zBAR",
       kSf + "aFoo" + kSf + "zbar"},
      {"an empty subfield is not taken", "B", "500", "  ", kSf + "aFoo" + kSf + "b" + kSf + "cBar",
       "FOO BAR", kSf + "aFOO" + kSf + "cBAR", kSf + "aFoo" + kSf + "cBar"},
      {"a subfield of blanks is taken empty", "B", "500", "  ",
       kSf + "aFoo" + kSf + "b   " + kSf + "cBar", "FOO BAR",
       kSf + "aFOO" + kSf + "b" + kSf + "cBAR", kSf + "aFoo" + kSf + "b" + kSf + "cBar"},
      {"a delimiter at the end", "B", "500", "  ", kSf + "aFoo" + kSf, "FOO", kSf + "aFOO",
       kSf + "aFoo"},
  };
  for (const FieldCase &c : cases) {
    Utf8MarcRecordClass record;
    // A non-empty start value proves that the output argument is replaced rather than appended to.
    std::string taken = "left over";
    EXPECT_EQ(record.NormalizeWholeField("V", c.format, c.tag, c.indicators, c.text, taken),
              c.vForm)
        << c.name;
    EXPECT_EQ(taken, c.taken) << c.name;
    // The output argument for the taken subfields is optional and is omitted here.
    EXPECT_EQ(record.NormalizeWholeField("P", c.format, c.tag, c.indicators, c.text), c.nacoForm)
        << c.name;
  }
}

// The two-octet letters fold to plain U and O, and the hyphen ending "1900-" becomes a blank that
// is trimmed. The delimiter is a character whose normal form depends on the scheme, so both
// schemes are run on the same UTF-8 text.
TEST(NormalizeWholeFieldTest, Utf8NacoFormKeepsDelimiters) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut("U");
  const std::string text = kSf + "aM\xC3\xBCller, J\xC3\xB6rg" + kSf + "d1900-";
  EXPECT_EQ(record.NormalizeWholeField("V", "B", "100", "1 ", text), "MULLER JORG 1900");
  EXPECT_EQ(record.NormalizeWholeField("P", "B", "100", "1 ", text),
            kSf + "aMULLER, JORG" + kSf + "d1900");
}

// The scheme argument holds for one call only. A lowercase "p" falls back to the "V" form, and a
// "V" call on a record set to "P" must leave it at "P".
TEST(NormalizeWholeFieldTest, OnlyExactlyPSelectsTheNacoFormAndTheSchemeIsRestored) {
  Utf8MarcRecordClass record;
  const std::string text = kSf + "aSmith, John";
  EXPECT_EQ(record.NormalizeWholeField("p", "B", "100", "1 ", text), "SMITH JOHN");
  EXPECT_EQ(record.NormalizationScheme(), "V");
  record.NormalizationScheme("P");
  EXPECT_EQ(record.NormalizeWholeField("V", "B", "100", "1 ", text), "SMITH JOHN");
  EXPECT_EQ(record.NormalizationScheme(), "P");
  // The character object reports a scheme too; if it stayed at "V", later normalization through it
  // would drop delimiters.
  EXPECT_EQ(record.CharObj().NormalizationScheme(), "P");
}

TEST(FldNormTest, FormsOfTheCurrentField) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.FldNorm(), "");
  EXPECT_EQ(record.FldNormNACO(), "");
  SetCurrentField(record, "245", "14",
                  {{"a", "The guide /"}, {"c", "by X."}, {"b", "deleted", true}, {"n", "Part 1"}});
  // Indicator "4" removes "The ", $c is not listed for 245, and $b is skipped because it is
  // flagged deleted, which leaves "GUIDE" and "PART 1".
  EXPECT_EQ(record.FldNorm(), "GUIDE PART 1");
  EXPECT_EQ(record.FldNormNACO(), kSf + "aGUIDE" + kSf + "nPART 1");
  // Clearing the nonfiling indicator during normalization must not reach the stored field, or a
  // second reading would bring "The" back.
  EXPECT_EQ(PartOf<FieldStore>(record).Fields[0].Indicators, "14");
  // With format "A" the nonfiling count is not applied either, so "THE" stays; the deleted $b is
  // still absent.
  PartOf<FieldStore>(record).RecordFormatCode = "A"; // all letters for 245 in an authority record
  EXPECT_EQ(record.FldNorm(), "THE GUIDE BY X PART 1");
  // A field index of -1 alone means no current field, even though the subfield index still points
  // at a stored subfield.
  PartOf<CursorState>(record).CurrentFieldIndex = -1;
  EXPECT_EQ(record.FldNorm(), "");
}

// The store holds the control field's text under code "9", but the "P" form labels it $a, just as
// raw text with no delimiter is treated.
TEST(FldNormTest, ControlField) {
  Utf8MarcRecordClass record;
  SetCurrentField(record, "001", "", {{"9", "ocm12345"}});
  EXPECT_EQ(record.FldNorm(), "OCM12345");
  EXPECT_EQ(record.FldNormNACO(), kSf + "aOCM12345");
}

TEST(ListSubfieldsForNormalizationTest, ListsByFormatAndTag) {
  struct ListCase {
    const char *format;
    const char *tag;
    const char *list;
  };
  // The lists are compared as exact strings, so letter order and repeats count. Bibliographic 600
  // is the 800 list "abcdfgklmnoprsqt" with "vxyz" added; 653 starts from the whole alphabet and
  // gets the same addition, hence its doubled "vxyz". Formats are case-sensitive: "b", like an
  // empty format, gets the full alphabet even for tag 100.
  const std::vector<ListCase> cases = {
      {"A", "100", "abcdfgklmnoprsqtvxyz"},
      {"A", "710", "abcdfgklmnoprstvxyz"},
      {"A", "511", "acdefgklnpsqtvxyz"},
      {"A", "430", "adfgklmnoprstvxyz"},
      {"A", "550", "abcdvxyz"},
      {"A", "751", "avxyz"},
      {"A", "455", "abvxyz"},
      {"A", "785", "vxyz"},
      {"A", "245", "abcdefghijklmnopqrstuvwxyz"},
      {"B", "800", "abcdfgklmnoprsqt"},
      {"M", "610", "abcdfgklmnoprstvxyz"},
      {"S", "811", "acdefgklnpsqt"},
      {"U", "490", "adfgklmnoprst"},
      {"D", "630", "adfgklmnoprstvxyz"},
      {"F", "246", "abnp"},
      {"P", "650", "abcdvxyz"},
      {"B", "651", "avxyz"},
      {"B", "655", "abvxyz"},
      {"B", "600", "abcdfgklmnoprsqtvxyz"},
      {"B", "653", "abcdefghijklmnopqrstuvwxyzvxyz"},
      {"B", "020", "abcdefghijklmnopqrstuvwxyz"},
      {"H", "100", "abcdefghijklmnopqrstuvwxyz"},
      {"b", "100", "abcdefghijklmnopqrstuvwxyz"},
      {"", "650", "abcdefghijklmnopqrstuvwxyz"},
  };
  Utf8MarcRecordClass record;
  for (const ListCase &c : cases) {
    EXPECT_EQ(record.ListSubfieldsForNormalization(c.format, c.tag), c.list)
        << c.format << ' ' << c.tag;
  }
}

// Text ahead of the first delimiter counts as $a and loses its outer blanks. $t is kept, while $w
// and $0 are dropped.
TEST(GenerateNacoFormFromRawTest, EverySubfieldButWAndDigits) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.GenerateNacoFormFromRaw("100", " Smith, John " + kSf + "d1900-" + kSf + "wabc" +
                                                      kSf + "0xyz" + kSf + "tWorks"),
            kSf + "aSMITH, JOHN" + kSf + "d1900" + kSf + "tWORKS");
  // The code of a delimiter at the very end has no text left to take.
  EXPECT_EQ(record.GenerateNacoFormFromRaw("", kSf + "bfoo" + kSf + "a"), kSf + "bFOO");
  // One blank after the code is enough for the subfield to be taken; it normalizes to nothing, so
  // a bare $a remains.
  EXPECT_EQ(record.GenerateNacoFormFromRaw("", kSf + "bfoo" + kSf + "a "),
            kSf + "bFOO" + kSf + "a");
  EXPECT_EQ(record.GenerateNacoFormFromRaw("", ""), "");
}

// The selection matches that of the normal forms, but case and punctuation stay: "Title :" keeps
// its colon. $c is left out because 245 does not list it, and $b because it is deleted.
TEST(FldTextNormalizableTest, TakenSubfieldsWithoutNormalization) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.FldTextNormalizable(), "");
  SetCurrentField(record, "245", "10",
                  {{"a", "Title :"}, {"b", "gone", true}, {"c", "by X."}, {"p", "Part"}});
  EXPECT_EQ(record.FldTextNormalizable(), kSf + "aTitle :" + kSf + "pPart");
  std::string tag, indicators, text;
  // Tag, indicators and text come back together through the three arguments, the text being the
  // same as FldTextNormalizable returns.
  record.FldLoadInfoNormalizable(tag, indicators, text);
  EXPECT_EQ(tag, "245");
  EXPECT_EQ(indicators, "10");
  EXPECT_EQ(text, kSf + "aTitle :" + kSf + "pPart");
  // A control field comes back as bare text, without the delimiter and $a that its "P" form
  // carries.
  SetCurrentField(record, "008", "", {{"9", "850101s1985"}});
  EXPECT_EQ(record.FldTextNormalizable(), "850101s1985");
}

} // namespace
} // namespace vellum
