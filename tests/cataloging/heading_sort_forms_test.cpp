// Sorting forms of heading fields and subfields, on built records and on the headings of real
// bibliographic and authority files.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/marc_fields.h"
#include "support/record_builders.h"

namespace vellum {
namespace {

using test_support::Marc;

const std::filesystem::path kCorpus = VELLUM_CORPUS_DIR;

// A new record of the type ("a" bibliographic, "z" authority) whose current field is the one
// added.
void RecordWithField(Utf8MarcRecordClass &record, const char *type, const std::string &tag,
                     const std::string &text) {
  record.NewRecord(type);
  record.FldAdd(tag, "1 ", Marc(text));
  ASSERT_EQ(record.FldTag(), tag);
}

TEST(HeadingSortFormTest, FieldSortingForms) {
  struct Case {
    const char *type;
    const char *tag;
    const char *text;
    const char *form;
  };
  const Case cases[] = {
      // A personal name's fuller form files after its dates; undated, after two blanks.
      {"a", "100", "$aSmith, John,$q(John Quincy),$d1900-1980.",
       "$aSMITH, JOHN $d190000D801900 $qJOHN QUINCY"},
      {"a", "100", "$aSmith, J.$q(John)", "$aSMITH, J  $qJOHN"},
      {"a", "100", "$aSmith, J.$q(John)$d1900$q(Jack)$d1950",
       "$aSMITH, J $d190000D809900 $qJOHN $d195000D804900 $qJACK"},
      // Titles of a dated personal name do not take part.
      {"a", "100", "$aSmith, John,$cSir,$d1900-1980.", "$aSMITH, JOHN $d190000D801900"},
      {"a", "100", "$aSmith, John,$cSir.", "$aSMITH, JOHN  $cSIR"},
      {"a", "111", "$aMeeting$cParis", "$aMEETING  $cPARIS"},
      // The surname is closed up; a qualifier in parentheses is set off.
      {"a", "100", "$aDe la Cruz, Juan,$d1900-", "$aDELACRUZ, JUAN $d190000D999900"},
      {"a", "100", "$aHomer.", "$aHOMER"},
      {"a", "100", "$aJohn (Monk)", "$aJOHN (MONK"},
      {"a", "110", "$aDe la Salle, Jean", "$aDE LA SALLE, JEAN"},
      {"a", "651", "$aParis (France)$xHistory$y1914-1918.",
       "$aPARIS (FRANCE $xHISTORY $y1914D8081"},
      // A form subdivision ($k) after a title is led by one blank, else by two.
      {"a", "700", "$aBach, Johann Sebastian,$d1685-1750.$tSuites,$kSelections.",
       "$aBACH, JOHANN SEBASTIAN $d168500D824900  $tSUITES $kSELECTIONS"},
      {"a", "110", "$aUnited States.$kTreaties, etc.", "$aUNITED STATES  $kTREATIES ETC"},
      {"a", "100", "$aSmith, J.$q(John)$kSelections", "$aSMITH, J  $qJOHN $kSELECTIONS"},
      // A meeting's $q stays in place; a corporate name's is no part of the heading.
      {"a", "111", "$aConference on Things$q(Group)$d1990",
       "$aCONFERENCE ON THINGS $qGROUP $d199000D800900"},
      {"a", "110", "$aAcme$qIgnored$bDivision", "$aACME $bDIVISION"},
      {"a", "100", "$6880-01$aSmith, John.", "$aSMITH, JOHN"},
      // Authority headings; a fuller form after the last date is written at the end.
      {"z", "100", "$aSmith, John,$d1900-1980$q(John Q.)",
       "$aSMITH, JOHN $d190000D801900 $qJOHN Q"},
      {"z", "150", "$aWorld War$y20th century", "$aWORLD WAR $y1900D8000"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.tag + " " + c.text);
    Utf8MarcRecordClass record;
    RecordWithField(record, c.type, c.tag, c.text);
    EXPECT_EQ(record.FldSortingForm(), c.form);
  }
}

// A deleted subfield is passed over, and a deleted $d does not count as the field's date.
TEST(HeadingSortFormTest, DeletedSubfieldsDoNotTakePart) {
  struct Case {
    int deleted; // the subfield deleted, counted from 1
    const char *form;
  };
  const Case cases[] = {
      {0, "$aSMITH, JOHN $d190000D999900 $qJOHN"},
      {3, "$aSMITH, JOHN  $qJOHN  $cSIR"},
      {2, "$aSMITH, JOHN $d190000D999900"},
      {1, "$d190000D999900 $qJOHN"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.deleted);
    Utf8MarcRecordClass record;
    RecordWithField(record, "a", "100", "$aSmith, John,$q(John),$d1900-$cSir.");
    if (c.deleted > 0) {
      ASSERT_TRUE(record.SfdMoveFirst());
      for (int i = 1; i < c.deleted; ++i)
        ASSERT_TRUE(record.SfdMoveNext());
      record.SfdDelete();
      ASSERT_TRUE(record.SfdDeleted());
    }
    EXPECT_EQ(record.FldSortingForm(), c.form);
  }
}

TEST(HeadingSortFormTest, TheSubfieldCursorIsPutBack) {
  Utf8MarcRecordClass record;
  RecordWithField(record, "a", "100", "$aSmith, John,$q(John),$cSir,$d1900-");
  const Integer field = record.FldPointer();
  std::vector<Integer> positions = {-1};
  for (bool more = record.SfdMoveFirst(); more; more = record.SfdMoveNext())
    positions.push_back(record.SfdPointer());
  ASSERT_EQ(positions.size(), 5U);
  for (const Integer position : positions) {
    SCOPED_TRACE(position);
    record.SfdPointer(position);
    EXPECT_EQ(record.FldSortingForm(), "$aSMITH, JOHN $d190000D999900 $qJOHN");
    EXPECT_EQ(record.FldPointer(), field);
    EXPECT_EQ(record.SfdPointer(), position);
    EXPECT_EQ(record.SfdWasFound(), position >= 0);
  }
}

TEST(HeadingSortFormTest, NothingToSortGivesAnEmptyForm) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.FldSortingForm(), "");
  EXPECT_EQ(record.SfdSortingForm(true), "");

  record.NewRecord("a");
  record.FldAdd("001", "", "ocm00000001");
  ASSERT_TRUE(record.FldIsControl());
  EXPECT_EQ(record.FldSortingForm(), "");

  record.FldAdd("100", "1 ", Marc("$aSmith, John"));
  record.FldPointer(-1);
  EXPECT_EQ(record.FldSortingForm(), "");
  EXPECT_EQ(record.SfdSortingForm(true), "");

  // A current field but no current subfield.
  ASSERT_TRUE(record.FldMoveLast(true));
  record.SfdPointer(-1);
  EXPECT_EQ(record.SfdSortingForm(true), "");
  EXPECT_EQ(record.FldSortingForm(), "$aSMITH, JOHN");
}

TEST(HeadingSortFormTest, SubfieldSortingForms) {
  struct Case {
    const char *text;
    bool personalName;
    const char *form;
  };
  const Case cases[] = {
      {"$aDe la Cruz, Juan", true, "DELACRUZ, JUAN"},
      {"$aDe la Cruz, Juan", false, "DE LA CRUZ, JUAN"},
      {"$aDe la Cruz (Family)", true, "DE LA CRUZ (FAMILY"},
      {"$aSt. Paul (Minn.)", false, "ST PAUL (MINN"},
      {"$d18th cent.", true, "170000D820000"},
      {"$dca. 1900", false, "190000D809900"},
      {"$yTo 1500", false, "00000000C8499"},
      {"$xHistory", false, "HISTORY"},
      {"$tSuites,", false, "SUITES"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    Utf8MarcRecordClass record;
    RecordWithField(record, "a", "600", c.text);
    ASSERT_TRUE(record.SfdMoveFirst());
    EXPECT_EQ(record.SfdSortingForm(c.personalName), c.form);
    EXPECT_EQ(record.SfdPointer(), 0);
  }
}

// Keys of the dates ($d) in a sorting form: digits and one "C" or "D".
bool IsDateKey(std::string_view key) {
  std::size_t letters = 0;
  for (char c : key) {
    if (c == 'C' || c == 'D')
      ++letters;
    else if (c < '0' || c > '9')
      return false;
  }
  return letters == 1;
}

bool IsHeadingTag(std::string_view tag) {
  return tag.size() == 3 && std::string_view("145678").find(tag[0]) != std::string_view::npos;
}

// Every heading field of a bibliographic (MARC-8) and an authority (UTF-8) file: the cursor stays
// where it was, and every date segment is a key. Each personal-name $d of the directory gives one
// segment.
TEST(HeadingSortFormTest, CorpusHeadings) {
  struct Case {
    const char *file;
    const char *characterSet;
    std::size_t records;
    std::size_t personalDates; // $d of X00 heading fields
  };
  // The authority file's headings are 103, 403 and 503 fields: no personal names.
  const Case cases[] = {
      {"records/solrmarc/uva_001_2000.mrc", "M", 2000, 1391},
      {"records/evergreen/auth-1066.mrc", "U", 1066, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    const std::filesystem::path path = kCorpus / c.file;
    ASSERT_TRUE(std::filesystem::exists(path)) << "missing corpus file " << path;
    const std::string file = test_support::ReadFileBytes(path);
    const std::vector<std::string_view> records = test_support::RecordsOf(file);
    EXPECT_EQ(records.size(), c.records);
    Utf8MarcRecordClass record;
    record.CharacterSetOut(c.characterSet);
    std::size_t headings = 0;
    std::size_t personalDates = 0;
    std::size_t personalDateSegments = 0;
    for (const std::string_view text : records) {
      for (const test_support::DirectoryField &field : test_support::FieldsOf(text)) {
        if (IsHeadingTag(field.tag) && field.tag.ends_with("00")) {
          for (auto at = field.text.find("\x1F"
                                         "d");
               at != std::string::npos; at = field.text.find("\x1F"
                                                             "d",
                                                             at + 2))
            ++personalDates;
        }
      }
      record.MarcRecordIn(std::string(text));
      ASSERT_NE(record.MarcRecordIn(), "");
      for (bool more = record.FldMoveFirst(true); more; more = record.FldMoveNext(true)) {
        const std::string tag = record.FldTag();
        if (!IsHeadingTag(tag))
          continue;
        ++headings;
        SCOPED_TRACE(tag + " " + record.FldText());
        // The cursor is left on the field's last subfield and must be found there again.
        record.SfdMoveLast();
        const Integer position = record.SfdPointer();
        const std::string form = record.FldSortingForm();
        EXPECT_EQ(record.SfdPointer(), position);
        EXPECT_EQ(record.FldTag(), tag);
        for (auto at = form.find("$d"); at != std::string::npos; at = form.find("$d", at + 2)) {
          if (at > 0 && form[at - 1] != ' ')
            continue;
          const std::size_t end = form.find(' ', at);
          const std::string_view key =
              std::string_view(form).substr(at + 2, end == std::string::npos ? end : end - at - 2);
          EXPECT_TRUE(IsDateKey(key)) << form;
          if (tag.ends_with("00"))
            ++personalDateSegments;
        }
      }
    }
    EXPECT_GT(headings, 0U);
    EXPECT_EQ(personalDates, c.personalDates);
    EXPECT_EQ(personalDateSegments, personalDates);
  }
}

} // namespace
} // namespace vellum
