#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "normalize/normalization_scheme_guard.h"
#include "record/utf8_marc_record.h"

namespace vellum {
namespace {

const std::string D = "\x1F";

struct SubfieldSpec {
  std::string code;
  std::string text;
  bool deleted = false;
};

// Stores one field the way the field store lays it out and makes it current; the field store
// itself is not needed to read a field's normal forms.
void SetCurrentField(Utf8MarcRecordClass &record, const std::string &tag,
                     const std::string &indicators, const std::vector<SubfieldSpec> &subfields) {
  FieldEntry field;
  field.Tag = tag;
  field.IsControlField = tag.starts_with("00");
  field.Indicators = field.IsControlField ? "" : indicators;
  const int count = static_cast<int>(subfields.size());
  field.Subfields.resize(subfields.size() + 1);
  for (int i = 0; i < count; ++i) {
    SubfieldEntry &entry = field.Subfields[static_cast<std::size_t>(i)];
    entry.Code = subfields[static_cast<std::size_t>(i)].code;
    entry.Text = subfields[static_cast<std::size_t>(i)].text;
    entry.Deleted = subfields[static_cast<std::size_t>(i)].deleted;
    entry.PrevSubfield = i - 1;
    entry.NextSubfield = i + 1 < count ? i + 1 : -1;
  }
  field.FirstSubfield = count > 0 ? 0 : -1;
  field.LastSubfield = count - 1;
  field.LastSubfieldSlot = count - 1;
  field.SubfieldCapacity = count;
  record.Fields = {field, FieldEntry{}};
  record.FieldSlotCount = 1;
  record.FirstFieldIndex = 0;
  record.LastFieldIndex = 0;
  record.CurrentFieldIndex = 0;
  record.CurrentSubfieldIndex = field.FirstSubfield;
}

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

TEST(NormalizeWholeFieldTest, FormsByFormatAndTag) {
  const std::vector<FieldCase> cases = {
      {"personal name", "B", "100", "1 ", D + "aSmith, John" + D + "d1900-1980" + D + "6880-01",
       "SMITH JOHN 1900 1980", D + "aSMITH, JOHN" + D + "d1900 1980",
       D + "aSmith, John" + D + "d1900-1980"},
      {"text before $a is dropped", "B", "245", "00", D + "6880-02" + D + "aThe title", "THE TITLE",
       D + "aTHE TITLE", D + "aThe title"},
      {"nonfiling characters of $a", "B", "245", "04", D + "aThe title /" + D + "cby X.", "TITLE",
       D + "aTITLE", D + "aTitle /"},
      {"the indicator is cleared after the first $a", "B", "245", "04",
       D + "aThe one" + D + "aThe two", "ONE THE TWO", D + "aONE" + D + "aTHE TWO",
       D + "aOne" + D + "aThe two"},
      {"field without $a starts with its first code", "B", "500", "  ", D + "bfoo" + D + "cbar",
       "FOO BAR", D + "bFOO" + D + "cBAR", D + "bfoo" + D + "cbar"},
      {"text before the first delimiter counts as $a", "B", "500", "  ", "lead" + D + "bfoo",
       "LEAD FOO", D + "aLEAD" + D + "bFOO", D + "alead" + D + "bfoo"},
      {"control field", "B", "001", "", "ocm 123,45", "OCM 123 45", D + "aOCM 123, 45",
       D + "aocm 123,45"},
      {"only comma is the last character", "B", "100", "1 ", D + "aSmith,", "SMITH", D + "aSMITH",
       D + "aSmith,"},
      {"comma as the first character", "B", "100", "1 ", D + "a,Smith", "SMITH", D + "a, SMITH",
       D + "a,Smith"},
      {"authority $w is not listed for 400", "A", "400", "1 ", D + "aSmith, J." + D + "wnna",
       "SMITH J", D + "aSMITH, J", D + "aSmith, J."},
      {"authority tag outside the table", "A", "999", "  ", D + "aFoo" + D + "wbar", "FOO BAR",
       D + "aFOO", D + "aFoo" + D + "wbar"},
      {"authority 18X keeps subdivisions only", "A", "180", "  ",
       D + "aignored" + D + "xHistory" + D + "yTo 1500", "HISTORY TO 1500",
       D + "xHISTORY" + D + "yTO 1500", D + "xHistory" + D + "yTo 1500"},
      {"authority 150 adds subdivisions", "A", "150", "  ", D + "aArt" + D + "xHistory",
       "ART HISTORY", D + "aART" + D + "xHISTORY", D + "aArt" + D + "xHistory"},
      {"subject subdivisions in 6XX", "B", "650", " 0",
       D + "aArt" + D + "vPeriodicals" + D + "xHistory", "ART PERIODICALS HISTORY",
       D + "aART" + D + "vPERIODICALS" + D + "xHISTORY",
       D + "aArt" + D + "vPeriodicals" + D + "xHistory"},
      {"no subdivisions in 245", "B", "245", "00", D + "aArt" + D + "vPeriodicals", "ART",
       D + "aART", D + "aArt"},
      {"any letter in 6XX outside the table", "B", "690", "  ", D + "aX" + D + "qY" + D + "3Z",
       "X Y", D + "aX" + D + "qY", D + "aX" + D + "qY"},
      {"holdings take every letter, never digits", "H", "852", "  ",
       D + "aFoo" + D + "zbar" + D + "8baz", "FOO BAR", D + "aFOO" + D + "zBAR",
       D + "aFoo" + D + "zbar"},
      {"an empty subfield is not taken", "B", "500", "  ", D + "aFoo" + D + "b" + D + "cBar",
       "FOO BAR", D + "aFOO" + D + "cBAR", D + "aFoo" + D + "cBar"},
      {"a subfield of blanks is taken empty", "B", "500", "  ",
       D + "aFoo" + D + "b   " + D + "cBar", "FOO BAR", D + "aFOO" + D + "b" + D + "cBAR",
       D + "aFoo" + D + "b" + D + "cBar"},
      {"a delimiter at the end", "B", "500", "  ", D + "aFoo" + D, "FOO", D + "aFOO", D + "aFoo"},
  };
  for (const FieldCase &c : cases) {
    Utf8MarcRecordClass record;
    std::string taken = "left over";
    EXPECT_EQ(record.NormalizeWholeField("V", c.format, c.tag, c.indicators, c.text, taken),
              c.vForm)
        << c.name;
    EXPECT_EQ(taken, c.taken) << c.name;
    EXPECT_EQ(record.NormalizeWholeField("P", c.format, c.tag, c.indicators, c.text), c.nacoForm)
        << c.name;
  }
}

TEST(NormalizeWholeFieldTest, Utf8NacoFormKeepsDelimiters) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut("U");
  const std::string text = D + "aM\xC3\xBCller, J\xC3\xB6rg" + D + "d1900-";
  EXPECT_EQ(record.NormalizeWholeField("V", "B", "100", "1 ", text), "MLLER JRG 1900");
  EXPECT_EQ(record.NormalizeWholeField("P", "B", "100", "1 ", text),
            D + "aMLLER, JRG" + D + "d1900");
}

TEST(NormalizeWholeFieldTest, OnlyExactlyPSelectsTheNacoFormAndTheSchemeIsRestored) {
  Utf8MarcRecordClass record;
  const std::string text = D + "aSmith, John";
  EXPECT_EQ(record.NormalizeWholeField("p", "B", "100", "1 ", text), "SMITH JOHN");
  EXPECT_EQ(record.NormalizationScheme(), "V");
  record.NormalizationScheme("P");
  EXPECT_EQ(record.NormalizeWholeField("V", "B", "100", "1 ", text), "SMITH JOHN");
  EXPECT_EQ(record.NormalizationScheme(), "P");
  EXPECT_EQ(record.CharObj().NormalizationScheme(), "P");
}

TEST(NormalizationSchemeGuardTest, RestoresTheSchemeWhenAnErrorLeaves) {
  Utf8MarcRecordClass record;
  record.NormalizationScheme("P");
  try {
    NormalizationSchemeGuard scheme(record, "V");
    EXPECT_EQ(record.NormalizationScheme(), "V");
    throw std::runtime_error("inside");
  } catch (const std::runtime_error &) {
  }
  EXPECT_EQ(record.NormalizationScheme(), "P");
  EXPECT_EQ(record.CharObj().NormalizationScheme(), "P");
}

TEST(FldNormTest, FormsOfTheCurrentField) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.FldNorm(), "");
  EXPECT_EQ(record.FldNormNACO(), "");
  SetCurrentField(record, "245", "14",
                  {{"a", "The guide /"}, {"c", "by X."}, {"b", "deleted", true}, {"n", "Part 1"}});
  EXPECT_EQ(record.FldNorm(), "GUIDE PART 1");
  EXPECT_EQ(record.FldNormNACO(), D + "aGUIDE" + D + "nPART 1");
  EXPECT_EQ(record.Fields[0].Indicators, "14");
  record.RecordFormatCode = "A"; // all letters for 245 in an authority record
  EXPECT_EQ(record.FldNorm(), "THE GUIDE BY X PART 1");
  record.CurrentFieldIndex = -1;
  EXPECT_EQ(record.FldNorm(), "");
}

TEST(FldNormTest, ControlField) {
  Utf8MarcRecordClass record;
  SetCurrentField(record, "001", "", {{"9", "ocm12345"}});
  EXPECT_EQ(record.FldNorm(), "OCM12345");
  EXPECT_EQ(record.FldNormNACO(), D + "aOCM12345");
}

TEST(ListSubfieldsForNormalizationTest, ListsByFormatAndTag) {
  struct ListCase {
    const char *format;
    const char *tag;
    const char *list;
  };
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

TEST(GenerateNacoFormFromRawTest, EverySubfieldButWAndDigits) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.GenerateNacoFormFromRaw("100", " Smith, John " + D + "d1900-" + D + "wabc" + D +
                                                      "0xyz" + D + "tWorks"),
            D + "aSMITH, JOHN" + D + "d1900" + D + "tWORKS");
  // The code of a delimiter at the very end has no text left to take.
  EXPECT_EQ(record.GenerateNacoFormFromRaw("", D + "bfoo" + D + "a"), D + "bFOO");
  EXPECT_EQ(record.GenerateNacoFormFromRaw("", D + "bfoo" + D + "a "), D + "bFOO" + D + "a");
  EXPECT_EQ(record.GenerateNacoFormFromRaw("", ""), "");
}

TEST(FldTextNormalizableTest, TakenSubfieldsWithoutNormalization) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.FldTextNormalizable(), "");
  SetCurrentField(record, "245", "10",
                  {{"a", "Title :"}, {"b", "gone", true}, {"c", "by X."}, {"p", "Part"}});
  EXPECT_EQ(record.FldTextNormalizable(), D + "aTitle :" + D + "pPart");
  std::string tag, indicators, text;
  record.FldLoadInfoNormalizable(tag, indicators, text);
  EXPECT_EQ(tag, "245");
  EXPECT_EQ(indicators, "10");
  EXPECT_EQ(text, D + "aTitle :" + D + "pPart");
  SetCurrentField(record, "008", "", {{"9", "850101s1985"}});
  EXPECT_EQ(record.FldTextNormalizable(), "850101s1985");
}

TEST(NormalizeStandardNumberTest, MatchingForms) {
  struct NumberCase {
    const char *tag;
    const char *text;
    const char *expected;
  };
  const std::vector<NumberCase> cases = {
      {"020", "0-12-3 (pbk.)", "0123 PBK"},
      {"020", " isbn  0306 ", "ISBN 0306"},
      {"010", "  n  79-21164 ", "N 7921164"},
      {"022", "12-34", "12 34"},
      {"022", " 0378-5955 (print)", "0378 5955 PRINT"},
      {"035", "(ABC)123", "123"},
      {"035", " (OCoLC) ocm123 ", "OCM123"},
      {"035", "ocm(1)23", "OCM(1)23"},
      {"035", "(abc", "(ABC"},
      {"024", "  12-34 x  ", "12-34 x"},
      {"", " a ", "a"},
  };
  Utf8MarcRecordClass record;
  for (const NumberCase &c : cases) {
    const std::string tag = c.tag;
    const std::string text = c.text;
    EXPECT_EQ(record.NormalizeStandardNumber(tag, text), c.expected) << c.tag << " " << c.text;
  }
}

TEST(SubfieldNormalFormsTest, CommaRule) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.NacoCommaForm("Smith, John"), "SMITH, JOHN");
  EXPECT_EQ(record.NacoCommaForm("Smith, John, 1900-"), "SMITH, JOHN 1900");
  EXPECT_EQ(record.NacoCommaForm("Smith,"), "SMITH");
  EXPECT_EQ(record.NacoCommaForm(",Smith"), ", SMITH");
  EXPECT_EQ(record.NacoCommaForm("Smith"), "SMITH");
}

TEST(SubfieldNormalFormsTest, StoredFormsUnderBothSchemes) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut("U");
  record.NormalizationScheme("P");
  std::string norm, naco;
  record.StoredSubfieldNormalForms("a", "Smith, John", "Smith, John", norm, naco);
  EXPECT_EQ(norm, "SMITH JOHN");
  EXPECT_EQ(naco, "SMITH, JOHN");
  record.StoredSubfieldNormalForms("d", "1900-1980,", "1900-1980,", norm, naco);
  EXPECT_EQ(norm, "1900 1980");
  EXPECT_EQ(naco, "1900 1980");
  // Under "P" a delimiter inside UTF-8 text survives; under "V" it does not.
  record.StoredSubfieldNormalForms("b", "x" + D + "y", "x" + D + "y", norm, naco);
  EXPECT_EQ(norm, "XY");
  EXPECT_EQ(naco, "X" + D + "Y");
  EXPECT_EQ(record.NormalizationScheme(), "P");
}

TEST(SubfieldNormalFormsTest, FilingTextOfA) {
  Utf8MarcRecordClass record;
  record.RecordLeader = "00000nam a2200000 a 4500";
  EXPECT_EQ(record.SubfieldFilingText("a", "245", "14", "The guide"), "Guide");
  EXPECT_EQ(record.SubfieldFilingText("b", "245", "14", "The guide"), "The guide");
  EXPECT_EQ(record.SubfieldFilingText("a", "130", " 4", "Das Buch"), "Das Buch");
  record.RecordLeader = "00000nz  a2200000n  4500";
  EXPECT_EQ(record.SubfieldFilingText("a", "130", " 4", "Das Buch"), "Buch");
}

} // namespace
} // namespace vellum
