// The Dublin Core document in RDF: its frame and layout, the element lines in their order with
// the rows that are written even when empty, the qualified subjects, and values converted to UTF-8
// and escaped.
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

// Puts two characters over leader positions 6 and 7, the record type and the bibliographic level.
// The argument must be exactly two characters long, or the leader changes length and the later
// positions shift; a type given alone is therefore padded with a blank, as in "z ".
std::string LeaderOf(const std::string &typeAndLevel) {
  std::string leader = kBookLeader;
  leader.replace(6, 2, typeAndLevel);
  return leader;
}

// Builds a record from the leader and the fields, loads it and returns its RDF form, which is form
// 2 of XMLRecordOut. The 001 is put in front here, so callers list only the fields their case is
// about.
std::string Rdf(const std::string &leader, const std::vector<RawField> &fields) {
  std::vector<RawField> all = {{"001", "ocm00000001"}};
  all.insert(all.end(), fields.begin(), fields.end());
  Utf8MarcRecordClass record;
  record.MarcRecordIn(BuildRecordText(leader, all));
  return record.XMLRecordOut(2);
}

// The element lines: what stands between the root's start tag (the fifth line) and its end tag.
std::vector<std::string> ElementLines(const std::string &document) {
  // The frame takes five lines before the first element: the XML declaration, the DOCTYPE and a
  // root start tag spread over three lines. With the end tag that makes six, the least a document
  // without elements can have.
  std::vector<std::string> lines = test_support::CrlfLines(document);
  EXPECT_GE(lines.size(), 6u) << document;
  // EXPECT_GE reports but does not stop, so this return keeps the iterators below inside the
  // vector. The empty result then also fails the caller's comparison, since the expected lists
  // here hold at least one line.
  if (lines.size() < 6)
    return {};
  EXPECT_EQ(lines.back(), "</rdf:RDF>");
  // The braces pick the vector's iterator-range constructor, because iterators do not convert to
  // strings. The range drops the five frame lines and the end tag and keeps empty lines, which
  // some cases expect.
  return {lines.begin() + 5, lines.end() - 1};
}

// The three lines that a plain book record gives by itself: the date from 008/07-10, the type from
// the leader and the language from 008/35-37. Most expected lists hold them in this order, with
// the lines of other fields before, between or after them.
const std::string kDate = "<dc:date>1985</dc:date>";
const std::string kText = "<dc:type>Text data</dc:type>";
const std::string kEnglish = "<dc:language>eng</dc:language>";

// The value is inserted as it stands, so the caller passes it with its rdf:value tags and already
// escaped. An empty value gives the line of a heading that has a qualifier but no text.
std::string Subject(const std::string &qualifier, const std::string &value) {
  return "<dc:subject><rdf:Description><dcq:subjectQualifier>" + qualifier +
         "</dcq:subjectQualifier>" + value + "</rdf:Description></dc:subject>";
}

// Compares one whole document byte for byte, because the other tests cut the frame off through
// ElementLines. It fixes the blank after the XML declaration, the CRLF line ends and the lack of
// one after the end tag. The title also stands before the creator here, although 100 precedes 245
// in the record.
TEST(DublinCoreRdfTest, DocumentFrameAndLayout) {
  const std::string document = Rdf(kBookLeader, {{"008", Book008()},
                                                 {"100", Marc("1 $aSmith, John.")},
                                                 {"245", Marc("10$aA title /$cJohn Smith.")}});
  EXPECT_EQ(document,
            "<?xml version=\"1.0\" encoding=\"UTF-8\" ?> \r\n"
            "<!DOCTYPE rdf:RDF PUBLIC \"-//DUBLIN CORE//DCMES DTD 2001/11/28//EN\" "
            "\"http://dublincore.org/documents/2001/11/28/dcmes-xml/dcmes-xml-dtd.dtd\">\r\n"
            "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"\r\n"
            "     xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\r\n"
            "     xmlns:dcq=\"http://purl.org/dc/qualifiers/1.0/\">\r\n"
            "<dc:title>A title / John Smith.</dc:title>\r\n"
            "<dc:creator>Smith, John.</dc:creator>\r\n"
            "<dc:date>1985</dc:date>\r\n"
            "<dc:type>Text data</dc:type>\r\n"
            "<dc:language>eng</dc:language>\r\n"
            "</rdf:RDF>");
}

// The types are authority (z) and holdings (u, v, x, y) in leader position 6. The record has a 245
// with text, so an empty result cannot come from a lack of data.
TEST(DublinCoreRdfTest, AuthorityAndHoldingsRecordsGiveNothing) {
  for (const char *type : {"z", "u", "v", "x", "y"}) {
    SCOPED_TRACE(type);
    Utf8MarcRecordClass record;
    record.MarcRecordIn(BuildRecordText(LeaderOf(std::string(type) + " "),
                                        {{"001", "ocm00000001"}, {"245", Marc("10$aA title")}}));
    EXPECT_EQ(record.XMLRecordOut(2), "");
    EXPECT_EQ(record.XMLRecordOut(4), "");
    // Another form of the same record has content, which shows that the record was loaded and that
    // only the two Dublin Core forms hold back.
    EXPECT_NE(record.XMLRecordOut(0), "");
  }
}

// One record and the element lines expected from it. The name only labels a failure, the fields
// leave out the 001 that Rdf adds, and an empty string in the lines stands for an empty line that
// the document really contains.
struct LinesCase {
  const char *name;
  std::string leader;
  std::vector<RawField> fields;
  std::vector<std::string> lines;
};

// The full list of lines is compared, so a line too many fails just as a missing one does. That is
// how the cases show what is left out, such as the 506 note or the second 260.
TEST(DublinCoreRdfTest, ElementLinesInTheirOrder) {
  // Two cases worth tracing. A first 260 of $c1990 $g1991 $c1992 gives 1991 from $g, then "1990
  // 1992" from the joined $c; 533 $d and the 008 date follow. For 041, "engfr" gives eng and drops
  // "fr", "de" is kept because it is the first piece of its subfield, and "engfrege" gives eng and
  // fre and drops "ge".
  const std::vector<LinesCase> cases = {
      {"titles, names and their order",
       kBookLeader,
       {{"008", Book008()},
        {"100", Marc("1 $aSmith, John,$d1900-")},
        {"130", Marc("0 $aBible.$lLatin.")},
        {"245", Marc("10$aFirst /$cSmith.")},
        {"245", Marc("10$aSecond")},
        {"246", Marc("3 $aOther title")},
        {"700", Marc("1 $aJones, Ann.$4edt")},
        {"710", Marc("2 $aSociety.")},
        {"740", Marc("0 $aAdded.")}},
       {"<dc:title>First / Smith.</dc:title>", "<dc:title>Bible. Latin.</dc:title>",
        "<dc:title>Other title</dc:title>", "<dc:title>Added.</dc:title>",
        "<dc:creator>Smith, John, 1900-</dc:creator>",
        "<dc:contributor>Jones, Ann.</dc:contributor>", "<dc:contributor>Society.</dc:contributor>",
        kDate, kText, kEnglish}},
      {"a 245 of $6 and $8 alone leaves an empty line",
       kBookLeader,
       {{"008", Book008()}, {"245", Marc("10$6880-01$81\\c")}},
       {"", kDate, kText, kEnglish}},
      {"260 $a $b $c",
       kBookLeader,
       {{"008", Book008()}, {"260", Marc("  $aNew York :$bHarper,$c1985.")}},
       {"<dc:publisher>New York :</dc:publisher>", "<dc:publisher>Harper,</dc:publisher>",
        "<dc:date>1985.</dc:date>", kDate, kText, kEnglish}},
      {"dates from 260 $g, 260 $c and 533 $d, publishers only when not empty",
       kBookLeader,
       {{"008", Book008()},
        {"260", Marc("  $c1990$g1991$c1992")},
        {"260", Marc("  $aIgnored$c2000")},
        {"533", Marc("  $aMicrofilm.$d1993.$d1994")}},
       {"<dc:description>Microfilm. 1993. 1994</dc:description>", "<dc:date>1991</dc:date>",
        "<dc:date>1990 1992</dc:date>", "<dc:date>1993. 1994</dc:date>", kDate, kText, kEnglish}},
      {"descriptions: every 5XX but 506, 530, 540 and 546",
       kBookLeader,
       {{"008", Book008()},
        {"500", Marc("  $aA note.")},
        {"504", Marc("  $aIncludes index.")},
        {"506", Marc("  $aRestricted.")},
        {"530", Marc("  $aAlso online.")},
        {"540", Marc("  $aRights.")},
        {"546", Marc("  $3Text$aIn French.")},
        {"583", Marc("  $aaction$3part")}},
       {"<dc:description>A note.</dc:description>",
        "<dc:description>Includes index.</dc:description>",
        "<dc:description>action</dc:description>", kDate, kText,
        "<dc:language>In French.</dc:language>", kEnglish}},
      {"formats and identifiers: 856, then 533 $e before 300 $a, then 340",
       kBookLeader,
       {{"008", Book008()},
        {"300", Marc("  $a245 p. ;$c24 cm.")},
        {"340", Marc("  $aparchment$bvellum")},
        {"340", Marc("  $bno medium")},
        {"533", Marc("  $aPhotocopy.$e1 v.")},
        {"856", Marc("40$uhttp://example.org/a$qtext/html$qtext/plain")},
        {"856", Marc("40$3Contents")}},
       {"<dc:description>Photocopy. 1 v.</dc:description>", kDate, kText,
        "<dc:format>text/html</dc:format>", "<dc:identifier>http://example.org/a</dc:identifier>",
        "<dc:format>1 v.</dc:format>", "<dc:format>parchment</dc:format>", kEnglish}},
      {"an empty 533 $e lets 300 $a through",
       kBookLeader,
       {{"008", Book008()}, {"300", Marc("  $a12 leaves")}, {"533", Marc("  $e")}},
       {"", kDate, kText, "<dc:format>12 leaves</dc:format>", kEnglish}},
      {"786 $o and $t, even when empty",
       kBookLeader,
       {{"008", Book008()},
        {"786", Marc("0 $aAuthor.$tSource title.$oid 1")},
        {"786", Marc("0 $aAuthor only.")}},
       {kDate, kText, "<dc:source>Source title. id 1</dc:source>", "", kEnglish}},
      {"languages: 546 from its first $a or $b, then the first 041 in pieces of three",
       kBookLeader,
       {{"008", Book008()},
        {"041", Marc("0 $aengfre$bger$hrus")},
        {"041", Marc("0 $aspa")},
        {"546", Marc("  $3Notes$aIn Russian.$bLatin script")},
        {"546", Marc("  $bCyrillic.")},
        {"546", Marc("  $3Nothing else")}},
       {kDate, kText, "<dc:language>In Russian. Latin script</dc:language>",
        "<dc:language>Cyrillic.</dc:language>", "<dc:language>eng</dc:language>",
        "<dc:language>fre</dc:language>", "<dc:language>ger</dc:language>",
        "<dc:language>rus</dc:language>", kEnglish}},
      {"041 pieces: a short first piece is written, a short rest is dropped",
       kBookLeader,
       {{"008", Book008()}, {"041", Marc("1 $aengfr$ade$aengfrege")}},
       {kDate, kText, "<dc:language>eng</dc:language>", "<dc:language>de</dc:language>",
        "<dc:language>eng</dc:language>", "<dc:language>fre</dc:language>", kEnglish}},
      {"a record without 008 has empty date and language elements",
       kBookLeader,
       {{"245", Marc("00$aUntitled")}},
       {"<dc:title>Untitled</dc:title>", "<dc:date></dc:date>", kText,
        "<dc:language></dc:language>"}},
  };
  for (const LinesCase &c : cases) {
    // A failed EXPECT lets the loop go on, so the trace is what tells which case a message belongs
    // to.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ElementLines(Rdf(c.leader, c.fields)), c.lines);
  }
}

// Covers leader positions 6 and 7 together. The type character chooses text, image, sound or no
// line, and some levels add a collection line after it.
TEST(DublinCoreRdfTest, TypeLinesFollowTheLeader) {
  // "mm" gives no type line, so the collection line of "ms" comes from its level s. "ap" gives two
  // lines, text first, while level b in "ab" adds nothing. An empty list means that no element is
  // written, unlike date and language, which appear even when empty.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"am", {kText}},
      {"cm", {kText}},
      {"dm", {kText}},
      {"tm", {kText}},
      {"em", {"<dc:type>image</dc:type>"}},
      {"fm", {"<dc:type>image</dc:type>"}},
      {"gm", {"<dc:type>image</dc:type>"}},
      {"km", {"<dc:type>image</dc:type>"}},
      {"im", {"<dc:type>sound</dc:type>"}},
      {"jm", {"<dc:type>sound</dc:type>"}},
      {"mm", {}},
      {"om", {}},
      {"rm", {}},
      {"ms", {"<dc:type>collection</dc:type>"}},
      {"pc", {"<dc:type>collection</dc:type>"}},
      {"ap", {kText, "<dc:type>collection</dc:type>"}},
      {"ab", {kText}},
  };
  for (const auto &[typeAndLevel, types] : cases) {
    SCOPED_TRACE(typeAndLevel);
    // Type lines stand between the date and the language, so the expected list is put together in
    // that order. With no types the two are neighbours.
    std::vector<std::string> lines = {kDate};
    lines.insert(lines.end(), types.begin(), types.end());
    lines.push_back(kEnglish);
    EXPECT_EQ(ElementLines(Rdf(LeaderOf(typeAndLevel), {{"008", Book008()}})), lines);
  }
}

// Checks one subject field at a time for its qualifier and its joined text, then several together
// for their order.
TEST(DublinCoreRdfTest, SubjectsCarryTheirQualifiers) {
  // Subdivisions are set off by dashes, other subfields are joined by a blank, and $2 is left out,
  // as in "005.1" from 082 $a005.1 $222. The last case has only $0 and $2: its line is still
  // written, with the qualifier and no rdf:value.
  const std::vector<std::pair<RawField, std::string>> cases = {
      {{"050", Marc("00$aQA76$b.B3")}, Subject("class", "<rdf:value>QA76 .B3</rdf:value>")},
      {{"082", Marc("04$a005.1$222")}, Subject("class", "<rdf:value>005.1</rdf:value>")},
      {{"600", Marc("10$aSmith, John,$d1900-$vBiography.")},
       Subject("namePersonal", "<rdf:value>Smith, John, 1900- -- Biography.</rdf:value>")},
      {{"610", Marc("20$aSociety.$xHistory.")},
       Subject("nameCorporate", "<rdf:value>Society. -- History.</rdf:value>")},
      {{"611", Marc("20$aCongress$y1990.")},
       Subject("nameConference", "<rdf:value>Congress -- 1990.</rdf:value>")},
      {{"630", Marc("00$aBible.$zIsrael.$xCriticism.")},
       Subject("titleUniform", "<rdf:value>Bible.-- Israel. -- Criticism.</rdf:value>")},
      {{"650", Marc(" 0$aArt$xHistory$zFrance.")},
       Subject("topical", "<rdf:value>Art -- History -- France.</rdf:value>")},
      {{"651", Marc(" 0$aParis (France)$vMaps.$2lcsh")},
       Subject("geographic", "<rdf:value>Paris (France) -- Maps.</rdf:value>")},
      {{"650", Marc(" 7$0(id)1$2fast")}, Subject("topical", "")},
  };
  for (const auto &[field, line] : cases) {
    SCOPED_TRACE(field.tag + " " + field.body);
    // The field under test is the only one besides 001 and 008, so its subject line comes first
    // and the three standard lines follow.
    EXPECT_EQ(ElementLines(Rdf(kBookLeader, {{"008", Book008()}, field})),
              (std::vector<std::string>{line, kDate, kText, kEnglish}));
  }
  // Classification numbers come first, then the headings, each group in record order (the
  // record holds its fields in tag order once loaded).
  EXPECT_EQ(ElementLines(Rdf(kBookLeader, {{"008", Book008()},
                                           {"050", Marc("00$aQA1")},
                                           {"082", Marc("04$a510")},
                                           {"080", Marc("  $a51")},
                                           {"651", Marc(" 0$aFrance.")},
                                           {"650", Marc(" 0$aMathematics.")}})),
            (std::vector<std::string>{Subject("class", "<rdf:value>QA1</rdf:value>"),
                                      Subject("class", "<rdf:value>51</rdf:value>"),
                                      Subject("class", "<rdf:value>510</rdf:value>"),
                                      Subject("geographic", "<rdf:value>France.</rdf:value>"),
                                      Subject("topical", "<rdf:value>Mathematics.</rdf:value>"),
                                      kDate, kText, kEnglish}));
}

TEST(DublinCoreRdfTest, ValuesAreConvertedOnceAndEscaped) {
  // A MARC-8 record: the acute (E2) follows its base letter in UTF-8; the special characters of
  // subfields, of the 008 and of the 041 pieces are escaped, and a piece is cut before escaping.
  std::string the008 = Book008();
  // Both replacements keep the length of the 008. A longer or shorter text here would shift the
  // language code at positions 35 to 37.
  the008.replace(7, 4, "19<&");
  the008.replace(35, 3, "e\"'");
  // The 041 text "e&gfr>" is cut into "e&g" and "fr>" and only then escaped; escaping first would
  // cut through "&amp;". The title literal is split after \xE2 because the following "e" would
  // otherwise be read as another hex digit.
  const std::vector<std::string> lines =
      ElementLines(Rdf(kBookLeader, {{"008", the008},
                                     {"041", Marc("0 $ae&gfr>")},
                                     {"245", Marc("10$aCaf\xE2"
                                                  "e <noir> & \"blanc\"")},
                                     {"856", Marc("40$uhttp://x.org/?a=1&b='2'")}}));
  // Each ampersand appears once as &amp;, so a value escaped twice would fail here.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "<dc:title>Cafe\xCC\x81 &lt;noir&gt; &amp; &quot;blanc&quot;</dc:title>",
                       "<dc:date>19&lt;&amp;</dc:date>", kText,
                       "<dc:identifier>http://x.org/?a=1&amp;b=&apos;2&apos;</dc:identifier>",
                       "<dc:language>e&amp;g</dc:language>", "<dc:language>fr&gt;</dc:language>",
                       "<dc:language>e&quot;&apos;</dc:language>"}));
}

// The deletions are made on the loaded record and the document is written from it without
// reloading, so the writer itself has to pass over what is marked as deleted.
TEST(DublinCoreRdfTest, DeletedFieldsAndSubfieldsAreLeftOut) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn(BuildRecordText(kBookLeader, {{"001", "ocm00000001"},
                                                    {"008", Book008()},
                                                    {"245", Marc("10$aGone")},
                                                    {"245", Marc("10$aKept$bpart")},
                                                    {"500", Marc("  $aGone too.")},
                                                    {"041", Marc("0 $afre$ager")}}));
  // FldDelete acts on the field the search has just found, here the first 245. Each search is
  // asserted, since a failed one would leave the deletion to act on something else.
  ASSERT_TRUE(record.FldFindFirst("245"));
  record.FldDelete();
  ASSERT_TRUE(record.FldFindFirst("500"));
  record.FldDelete();
  ASSERT_TRUE(record.FldFindFirst("041"));
  // The subfield search works within the 041 found just before. It stops at the first $a, so "fre"
  // goes and "ger" must remain.
  ASSERT_TRUE(record.SfdFindFirst("a"));
  record.SfdDelete();
  // The same search now has to reach the second 245, as the first is deleted. Only that one has a
  // $b, so the next assertion would fail on the wrong field.
  ASSERT_TRUE(record.FldFindFirst("245"));
  ASSERT_TRUE(record.SfdFindFirst("b"));
  record.SfdDelete();
  EXPECT_EQ(ElementLines(record.XMLRecordOut(2)),
            (std::vector<std::string>{"<dc:title>Kept</dc:title>", kDate, kText,
                                      "<dc:language>ger</dc:language>", kEnglish}));
}

// Writing a document walks the same record that the caller searches, so the writer must neither
// take over the caller's search condition nor leave its cursors moved.
TEST(DublinCoreRdfTest, CallerSearchNeitherFiltersNorMoves) {
  // A caller's search with a text condition, left on a subject field's second subfield, filters
  // no walk, and the cursors stand where they stood afterwards; both forms give the same document
  // again.
  Utf8MarcRecordClass record;
  record.MarcRecordIn(BuildRecordText(kBookLeader, {{"001", "ocm00000001"},
                                                    {"008", Book008()},
                                                    {"650", Marc(" 0$aArt$xHistory.")},
                                                    {"650", Marc(" 0$aMusic.")}}));
  // Both documents are taken before any search is made and serve as the reference for the later
  // ones.
  const std::string rdf = record.XMLRecordOut(2);
  const std::string oai = record.XMLRecordOut(4);
  // Shows that the second 650 can be found by its text, and that the match ignores case.
  ASSERT_TRUE(record.FldFindFirst("650", "MUSIC"));
  // This condition fits only the first 650. If it filtered the writer's walk, the Music line would
  // be missing from the document.
  ASSERT_TRUE(record.FldFindFirst("650", "ART"));
  // Leaves the subfield cursor past $a, so a walk that began at the cursor would lose "Art".
  ASSERT_TRUE(record.SfdFindFirst("x"));
  EXPECT_EQ(record.XMLRecordOut(2), rdf);
  EXPECT_EQ(record.XMLRecordOut(4), oai);
  EXPECT_EQ(record.SfdText(), "History.");
  // The caller's search is still in force after both documents: no further 650 contains ART, so
  // there is no next field. Had the condition been lost, the Music field could be found here.
  EXPECT_FALSE(record.FldFindNext());
  // The comparisons above only show that the documents are equal, so the content of the reference
  // is checked as well.
  EXPECT_EQ(ElementLines(rdf),
            (std::vector<std::string>{Subject("topical", "<rdf:value>Art -- History.</rdf:value>"),
                                      Subject("topical", "<rdf:value>Music.</rdf:value>"), kDate,
                                      kText, kEnglish}));
}

} // namespace
} // namespace vellum
