// Leading words of a series sort form that repeat the series heading, whole or as initials, are
// dropped; numbers, Roman numerals and the fixed words SER, NEW SER, SUP and HORS SER stay.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "record/utf8_marc_record.h"

namespace vellum {
namespace {

struct Case {
  std::string original; // the heading as the record has it
  std::string heading;  // its title form
  std::string assembled;
  std::string expected;
};

void ExpectTitleWordsRemoved(const Case *first, const Case *last) {
  Utf8MarcRecordClass record;
  for (const Case *c = first; c != last; ++c) {
    SCOPED_TRACE(c->heading + "|" + c->assembled);
    std::string assembled = c->assembled;
    record.RemoveSeriesTitleWordsFromNumbering(c->original, c->heading, assembled);
    EXPECT_EQ(assembled, c->expected);
  }
}

TEST(SeriesTitleWordsTest, NumbersAndFixedWordsAreLeftAlone) {
  const std::string jap = "JOURNAL OF APPLIED PHYSICS";
  const Case cases[] = {
      {jap, jap, "00000012", "00000012"},
      {jap, jap, "", ""},
      {"Hors serie", "HORS SERIE", "HORS SER 00000001", "HORS SER 00000001"},
      {"New series", "NEW SERIES", "NEW SER 00000002", "NEW SER 00000002"},
      {"Series", "SERIES", "SER 00000003", "SER 00000003"},
      {"Supplement", "SUPPLEMENT", "SUP 00000004", "SUP 00000004"},
      // A leading Roman numeral ends the work before the last test.
      {"Annals of botany", "ANNALS OF BOTANY", "IV 00000012", "IV 00000012"},
  };
  ExpectTitleWordsRemoved(std::begin(cases), std::end(cases));
}

TEST(SeriesTitleWordsTest, HeadingWordsAndInitialsAreDropped) {
  const std::string jap = "JOURNAL OF APPLIED PHYSICS";
  const Case cases[] = {
      // Initials of the words other than stop words, and the whole heading.
      {"Journal of applied physics", jap, "JAP 00000012", "00000012"},
      {"Journal of applied physics", jap, "JOURNAL OF APPLIED PHYSICS 00000012", "00000012"},
      {"Journal of applied physics", jap, "JOAP 00000012", "00000012"},
      // A later word of the heading.
      {"The review", "THE REVIEW", "REVIEW 00000003", "00000003"},
      // The first word and the initials of the others.
      {"Bulletin of the museum", "BULLETIN OF THE MUSEUM", "BULLETINOT 00000002", "00000002"},
      // Initials with the article left out.
      {"History of the Romans", "HISTORY OF THE ROMANS", "HOR 00000001", "00000001"},
      // Words that begin the heading as the record has it.
      {"Historica acta", "ACTA HISTORICA", "ACTA HIST 00000003", "00000003"},
      // A word that matches nothing stays, with what follows it.
      {"Roman history", "ROMAN HISTORY", "ROMAN STUDIES 00000004", "STUDIES 00000004"},
      {"", "", "XYZ 00000005", "XYZ 00000005"},
      // The empty heading is contained in any text, so two or more leading words go.
      {"", "", "AB CD 00000001", "00000001"},
  };
  ExpectTitleWordsRemoved(std::begin(cases), std::end(cases));
}

// The hyphenated parts of the heading as the record has it give initials of their own, and a
// parenthesized qualifier is tried in front of the heading.
TEST(SeriesTitleWordsTest, HyphensAndQualifiersGiveMoreInitials) {
  const std::string heading = "NEUE-FOLGE ZUR GESCHICHTE";
  const Case cases[] = {
      {"Neue-Folge zur Geschichte", heading, "NF 00000003", "00000003"},
      {"Neue Folge zur Geschichte", heading, "NF 00000003", "NF 00000003"},
      {"Annals (Royal Society)", "ANNALS", "RS 00000005", "00000005"},
      {"Annals", "ANNALS", "RS 00000005", "RS 00000005"},
  };
  ExpectTitleWordsRemoved(std::begin(cases), std::end(cases));
}

// The title form is compared as it is passed: only its matching form can match the upper-case
// sort form.
TEST(SeriesTitleWordsTest, HeadingIsComparedAsPassed) {
  const Case cases[] = {
      {"", "JOURNAL OF APPLIED PHYSICS", "JOURNAL OF APPLIED PHYSICS 00000012", "00000012"},
      {"", "Journal of applied physics", "JOURNAL OF APPLIED PHYSICS 00000012",
       "JOURNAL OF APPLIED PHYSICS 00000012"},
      {"", "The review", "REVIEW 00000003", "REVIEW 00000003"},
  };
  ExpectTitleWordsRemoved(std::begin(cases), std::end(cases));
}

// Positions and lengths are not 16-bit: a heading and a sort form past 32,767 octets are compared
// whole.
TEST(SeriesTitleWordsTest, TextsLongerThan32767OctetsAreWorkedWhole) {
  const std::string title = "LONG " + std::string(40000, 'X');
  const Case cases[] = {
      {title, title, title + " 00000012", "00000012"},
      {"", "OTHER", title + " 00000012", title + " 00000012"},
  };
  ExpectTitleWordsRemoved(std::begin(cases), std::end(cases));
}

} // namespace
} // namespace vellum
