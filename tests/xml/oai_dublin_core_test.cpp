// The OAI Dublin Core document (form 4 of the record object): its frame, the ISBN identifiers,
// plain subjects, rights, and the 008 date written only when the first 260 has no date.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "support/text_pieces.h"

namespace vellum {
namespace {

using test_support::Book008;
using test_support::BuildRecordText;
using test_support::kBookLeader;
using test_support::Marc;
using test_support::RawField;

// Loads a record of a 001, an 008 and the given fields, and returns its form 4 document. The 008
// is in every such record, so every expected list has to account for the lines it gives.
std::string Oai(const std::vector<RawField> &fields) {
  // Alone, this base gives the date 1985, the type and the language eng, as the frame test shows
  // with just a 245 added. A test that passes an 008 of its own would load two.
  std::vector<RawField> all = {{"001", "ocm00000001"}, {"008", Book008()}};
  all.insert(all.end(), fields.begin(), fields.end());
  Utf8MarcRecordClass record;
  record.MarcRecordIn(BuildRecordText(kBookLeader, all));
  return record.XMLRecordOut(4);
}

// The element lines: what stands between the root's start tag (lines two to five) and its end tag.
std::vector<std::string> ElementLines(const std::string &document) {
  // A document without a single element still has six lines: the XML declaration, the four lines
  // of the root's start tag and the end tag.
  const std::vector<std::string> lines = test_support::CrlfLines(document);
  EXPECT_GE(lines.size(), 6u) << document;
  // EXPECT_GE records the failure but does not leave the function, and ASSERT_GE cannot be used in
  // one that returns a value. Without this check, begin() + 5 could run past the end of a short or
  // empty list.
  if (lines.size() < 6)
    return {};
  EXPECT_EQ(lines.back(), "</oai_dc:dc>");
  // With exactly six lines the range is empty, so a document without elements gives an empty list.
  return {lines.begin() + 5, lines.end() - 1};
}

// The lines each record here gets from its leader and 008 unless its fields change that. They
// stand in this order, after the identifiers, subjects and titles.
const std::string kDate = "<dc:date>1985</dc:date>";
const std::string kText = "<dc:type>Text data</dc:type>";
const std::string kEnglish = "<dc:language>eng</dc:language>";

// Compares the whole document octet for octet, down to the blank after the declaration and the
// missing line end after the root's end tag. The other tests of form 4 read element lines or
// shared rows, so a changed namespace line shows up here.
TEST(OaiDublinCoreTest, DocumentFrameAndLayout) {
  EXPECT_EQ(Oai({{"245", Marc("10$aA title")}}),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" ?> \r\n"
            "<oai_dc:dc xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\r\n"
            "     xmlns:oai_dc=\"http://www.openarchives.org/OAI/2.0/oai_dc/\"\r\n"
            "     xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
            "     xsi:schemaLocation=\"http://www.openarchives.org/OAI/2.0/oai_dc/ "
            "http://www.openarchives.org/OAI/2.0/oai_dc.xsd\">\r\n"
            "<dc:title>A title</dc:title>\r\n"
            "<dc:date>1985</dc:date>\r\n"
            "<dc:type>Text data</dc:type>\r\n"
            "<dc:language>eng</dc:language>\r\n"
            "</oai_dc:dc>");
}

// A 020 gives one identifier or none, and what decides is the length of the normalized text, not
// the ISBN check digit: 030640615x passes although the check digit for 030640615 is 2.
TEST(OaiDublinCoreTest, IsbnsFromTheNormalizedFirstA) {
  struct Case {
    const char *field;
    std::vector<std::string> lines; // the identifier lines
  };
  // In 030640615 (pbk.) normalizing drops the brackets and the point and raises the letters, which
  // leaves 9 + 1 + 3 = 13 characters, the length of a long ISBN. One digit fewer leaves 12 and
  // gives nothing. A second $a is passed over, and a $z is not read.
  const std::vector<Case> cases = {
      {"  $a0306406152", {"<dc:identifier>URN:ISBN:0306406152</dc:identifier>"}},
      {"  $a9780306406157", {"<dc:identifier>URN:ISBN:9780306406157</dc:identifier>"}},
      {"  $a030640615x", {"<dc:identifier>URN:ISBN:030640615X</dc:identifier>"}},
      {"  $a9780306406157 (pbk.)", {"<dc:identifier>URN:ISBN:9780306406157</dc:identifier>"}},
      {"  $a0306406152 (v. 1)", {"<dc:identifier>URN:ISBN:0306406152</dc:identifier>"}},
      {"  $a0306406152$a9780306406157", {"<dc:identifier>URN:ISBN:0306406152</dc:identifier>"}},
      {"  $a030640615", {}},
      {"  $a03064061521 (pbk.)", {}},
      // Thirteen characters long with the qualifier: taken whole.
      {"  $a030640615 (pbk.)", {"<dc:identifier>URN:ISBN:030640615 PBK</dc:identifier>"}},
      {"  $a03064061 (pbk.)", {}},
      {"  $a(pbk.)", {}},
      {"  $z0306406152", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.field);
    std::vector<std::string> lines = c.lines;
    // The date, type and language follow in every case, so a case with no identifier lines still
    // proves that the rest of the document was written.
    lines.insert(lines.end(), {kDate, kText, kEnglish});
    EXPECT_EQ(ElementLines(Oai({{"020", Marc(c.field)}})), lines);
  }
}

// The record holds its fields in tag order once loaded.
TEST(OaiDublinCoreTest, SubjectsAreUnqualifiedAndInRecordOrder) {
  // The 050 joins $a and $b with a blank, while the 082 leaves out its $2. A subdivision is set
  // off by " -- ", but the blank before the dashes is missing after a full stop: "Bible.--
  // Israel." against "Art -- History". The 650 that has nothing but $2 still gives a line, an
  // empty one.
  EXPECT_EQ(ElementLines(Oai({{"020", Marc("  $a0306406152")},
                              {"050", Marc("00$aQA76$b.B3")},
                              {"020", Marc("  $a9780306406157")},
                              {"082", Marc("04$a005.1$222")},
                              {"630", Marc("00$aBible.$zIsrael.")},
                              {"650", Marc(" 0$aArt$xHistory$zFrance.")},
                              {"650", Marc(" 7$2fast")}})),
            (std::vector<std::string>{
                "<dc:identifier>URN:ISBN:0306406152</dc:identifier>",
                "<dc:identifier>URN:ISBN:9780306406157</dc:identifier>",
                "<dc:subject>QA76 .B3</dc:subject>", "<dc:subject>005.1</dc:subject>",
                "<dc:subject>Bible.-- Israel.</dc:subject>",
                "<dc:subject>Art -- History -- France.</dc:subject>", "", kDate, kText, kEnglish}));
}

TEST(OaiDublinCoreTest, RightsDescriptionsAndTheDateOf008) {
  struct Case {
    const char *name;
    std::vector<RawField> fields;
    std::vector<std::string> lines;
  };
  // The lines follow the order of the form's rows, not of the tags: the 540 gives its rights line
  // before the 500 gives its description. In the third case the 2000 of the second 260 appears
  // nowhere, since only the first 260 is read for a date; the 533 $d gives both a description and
  // a date.
  const std::vector<Case> cases = {
      {"a 540 gives rights and a description; 506 and 530 are left out, 5XX kept",
       {{"500", Marc("  $aA note.")},
        {"506", Marc("  $aRestricted.")},
        {"530", Marc("  $aAlso online.")},
        {"540", Marc("  $aUse freely.")},
        {"546", Marc("  $aIn English.")}},
       {"<dc:rights>Use freely.</dc:rights>", "<dc:description>A note.</dc:description>",
        "<dc:description>Use freely.</dc:description>", kDate, kText,
        "<dc:language>In English.</dc:language>", kEnglish}},
      {"a first 260 with $c: no date from 008",
       {{"260", Marc("  $aParis :$bGallimard,$c1985.")}},
       {"<dc:publisher>Paris :</dc:publisher>", "<dc:publisher>Gallimard,</dc:publisher>",
        "<dc:date>1985.</dc:date>", kText, kEnglish}},
      {"a first 260 without $c: the 008 date after those of 260 and 533",
       {{"260", Marc("  $aParis :$g1990")}, {"260", Marc("  $c2000")}, {"533", Marc("  $d1995.")}},
       {"<dc:description>1995.</dc:description>", "<dc:publisher>Paris :</dc:publisher>",
        "<dc:date>1990</dc:date>", "<dc:date>1995.</dc:date>", kDate, kText, kEnglish}},
      {"an empty 260 $c still counts as a date: its line is empty",
       {{"260", Marc("  $c")}},
       {"", kText, kEnglish}},
      {"no 260",
       {{"245", Marc("10$aTitle")}},
       {"<dc:title>Title</dc:title>", kDate, kText, kEnglish}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ElementLines(Oai(c.fields)), c.lines);
  }
}

// Both documents come from one loaded record, so a difference can only come from the forms. The
// record has no ISBN, subject, rights or note field, so equality here says nothing about those
// rows.
TEST(OaiDublinCoreTest, SharedRowsMatchTheRdfDocument) {
  // Titles, names, publication, type, format, source and language lines are the RDF document's.
  const std::vector<RawField> fields = {
      {"008", Book008()},
      {"041", Marc("0 $aengfre")},
      {"100", Marc("1 $aSmith, John.")},
      {"245", Marc("10$aA title & more")},
      {"260", Marc("  $aLondon :$bPress,")},
      {"300", Marc("  $a200 p.")},
      {"700", Marc("1 $aJones, Ann.")},
      {"786", Marc("0 $tSource.")},
      {"856", Marc("40$uhttp://example.org/")},
  };
  // Oai() is not used here: it would add a second 008 and hand back form 4 alone.
  std::vector<RawField> all = {{"001", "ocm00000001"}};
  all.insert(all.end(), fields.begin(), fields.end());
  Utf8MarcRecordClass record;
  record.MarcRecordIn(BuildRecordText(test_support::kBookLeader, all));
  const std::string rdf = record.XMLRecordOut(2);
  const std::string oai = record.XMLRecordOut(4);
  // Cuts out the lines between the root's start and end tags. The search wants "<dc:" right after
  // a line end, so neither the root "<oai_dc:dc" nor the namespace lines match. If either end is
  // not found the result is empty.
  const auto body = [](const std::string &document, const std::string &root) {
    const std::size_t start = document.find("\r\n<dc:");
    const std::size_t end = document.rfind("\r\n</" + root + ">");
    return start == std::string::npos || end == std::string::npos
               ? std::string()
               : document.substr(start, end - start);
  };
  // Two empty bodies would be equal as well, so this check proves nothing without the next one.
  EXPECT_EQ(body(rdf, "rdf:RDF"), body(oai, "oai_dc:dc"));
  // Makes sure that a real body was compared, and that the ampersand of the title was escaped in
  // it.
  EXPECT_NE(body(oai, "oai_dc:dc").find("<dc:title>A title &amp; more</dc:title>"),
            std::string::npos)
      << oai;
}

} // namespace
} // namespace vellum
