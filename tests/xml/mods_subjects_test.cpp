// The MODS subject group: heading fields with their names, titles, topics, places and
// subdivisions, the authority of the second indicator, the coded subjects (045, 043, 752, 034,
// 255, 656), the order of the rules, and values converted, made safe and escaped.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/peer_programs.h"
#include "support/record_builders.h"
#include "support/utf8_text.h"

namespace vellum {
namespace {

using test_support::BuildRecordText;
using test_support::IsWellFormedUtf8;
using test_support::kBookLeader;
using test_support::kUtf8BookLeader;
using test_support::Marc;
using test_support::RawField;
using test_support::Utf8Of;

// The line break and indent written in front of each subject, not after it: two subjects come out
// as kLine, subject, kLine, subject, with nothing behind the last closing tag. SubjectLines also
// searches for this exact text to find where a subject starts, so a change of indent in the writer
// has to be followed here.
const std::string kLine = "\r\n\t\t";

// A data field from its indicators and readable subfields ("$" for the delimiter).
RawField Data(const std::string &tag, const std::string &indicators, const std::string &readable) {
  // The field content is the two indicator characters followed at once by the subfields, so
  // Data("650", " 0", "$aCats") holds a blank, a zero, a delimiter, then "aCats". The indicators
  // need both characters, blanks written out; with one missing, the delimiter would stand in the
  // second indicator's place.
  return {tag, indicators + Marc(readable)};
}

// Takes the record by reference so that a test can set it up beforehand, as the UTF-8 case does
// with CharacterSetOut, or change it afterwards, as the deletion test does. The leader has to
// agree with the encoding of the field bytes: the default goes with the MARC-8 values, and UTF-8
// values pass kUtf8BookLeader.
void Load(Utf8MarcRecordClass &record, const std::vector<RawField> &fields,
          const std::string &leader = kBookLeader) {
  // A 001 goes in front of the caller's fields, so cases list only the fields they are about; an
  // empty list still builds a record with one field.
  std::vector<RawField> all = {{"001", "x"}};
  all.insert(all.end(), fields.begin(), fields.end());
  // Several cases depend on this: the 600 that begins with $v and $u expects the name parts in a
  // fixed order, which shows that the writer arranges them only if loading has left the subfields
  // alone.
  record.TestSubfieldOrder(false); // subfields in the order written
  record.MarcRecordIn(BuildRecordText(leader, all));
}

// Builds a fresh record on each call, so no setting or field carries over from one case to the
// next. The writer fills a string that starts empty, so the result is the subject group alone,
// without the document around it, and an empty result means that no rule wrote anything.
std::string Subjects(const std::vector<RawField> &fields, const std::string &leader = kBookLeader) {
  Utf8MarcRecordClass record;
  Load(record, fields, leader);
  std::string document;
  record.XmlModsSubjects(document);
  return document;
}

// One record and the exact text it must give. The order of the fields matters, since some rules
// read only the first field of a tag and others write one subject per field. An empty expected
// text states that the record gives no subject at all.
struct Case {
  const char *name;
  std::vector<RawField> fields;
  std::string expected; // the lines written, each after its CR LF TAB TAB
};

// Compares the whole output, so an extra subject fails a case just as a missing one does. The
// check is an EXPECT, which lets the remaining cases run after a failure, and the trace names the
// one that failed.
void ExpectSubjects(const std::vector<Case> &cases) {
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Subjects(c.fields), c.expected);
  }
}

// Subfields are gathered by role, not simply copied in sequence. In $aCats$xHistory$bKittens, $a
// and $b join with a space into the first topic, "Cats Kittens", and History follows as its own
// topic although it stood between them. A TAB inside a subfield splits the value from its label,
// so "Cats TAB Pets" becomes the topic Cats with displayLabel Pets. The $a of a 651 is the
// exception: it is written whole, with its TAB.
TEST(ModsSubjects, HeadingFieldsAndTheirSubdivisions) {
  // For a 600, terms of address start at the first $b: $cSaint,$bXXIII,$cPope. gives "XXIII,
  // Pope.", while a $c with no $b in the field is used, as $cSir shows. Fields without usable text
  // differ by tag: a 650 or 600 then writes nothing, but a 630 still writes its subject with an
  // empty titleInfo.
  ExpectSubjects({
      {"650 with topic, general and geographic subdivisions, all on one line",
       {Data("650", " 0", "$aCats$xBehavior$zFrance.")},
       kLine + "<subject authority=\"lcsh\"><topic>Cats</topic><topic>Behavior</topic>"
               "<geographic>France.</geographic></subject>"},
      {"one topic per $x; a $b after the $x still joins the first topic",
       {Data("650", " 0", "$aCats$xHistory$bKittens$xLaw$yTo 1900.$vFiction.")},
       kLine + "<subject authority=\"lcsh\"><topic>Cats Kittens</topic><topic>History</topic>"
               "<topic>Law</topic><temporal>To 1900.</temporal><genre>Fiction.</genre>"
               "</subject>"},
      {"a labelled subfield gives a displayLabel",
       {Data("650", " 0", "$aCats\tPets$xLaw\tRules")},
       kLine + "<subject authority=\"lcsh\"><topic displayLabel=\"Pets\">Cats</topic>"
               "<topic displayLabel=\"Rules\">Law</topic></subject>"},
      {"600 with dates and a title: the title is not written",
       {Data("600", "10", "$aSmith, John,$d1900-1980.$tWorks.")},
       kLine + "<subject authority=\"lcsh\"><name type=\"personal\"><namePart>Smith, John,"
               "</namePart><namePart type=\"date\">1900-1980.</namePart></name></subject>"},
      {"600 terms of address from the first $b on; a $c before it is not written",
       {Data("600", "00", "$aJohn$cSaint,$bXXIII,$cPope.")},
       kLine + "<subject authority=\"lcsh\"><name type=\"personal\"><namePart>John</namePart>"
               "<namePart type=\"termsOfAddress\">XXIII, Pope.</namePart></name></subject>"},
      {"600 parts in their fixed order, roles holding text, then the subdivisions",
       {Data("600", "14", "$vBiography.$uHarvard$4aut$eauthor$qJohn$aSmith, J.$cSir$d1900-$aJr.")},
       kLine + "<subject><name type=\"personal\"><namePart>John Smith, J. Jr.</namePart>"
               "<namePart type=\"termsOfAddress\">Sir</namePart>"
               "<namePart type=\"date\">1900-</namePart><role type=\"text\">author</role>"
               "<role type=\"code\">aut</role><affiliation>Harvard</affiliation></name>"
               "<genre>Biography.</genre></subject>"},
      {"610 with two $b: one namePart each",
       {Data("610", "10", "$aUnited States.$bCongress.$bSenate.")},
       kLine + "<subject authority=\"lcsh\"><name type=\"corporate\"><namePart>United States."
               "</namePart><namePart>Congress.</namePart><namePart>Senate.</namePart></name>"
               "</subject>"},
      {"610 number, date, place and part in one namePart; roles after",
       {Data("610", "20", "$aAcme,$n(2nd :$d1999 :$cParis)$pSales.$bBoard.$eowner$4own")},
       kLine + "<subject authority=\"lcsh\"><name type=\"corporate\"><namePart>Acme,</namePart>"
               "<namePart>Board.</namePart><namePart>(2nd : 1999 : Paris) Sales.</namePart>"
               "<role type=\"text\">owner</role><role type=\"code\">own</role></name></subject>"},
      {"611 one namePart of every name subfield, the $t left out",
       {Data("611", "20", "$aSymposium$n(3rd :$d1990 :$cRome)$esteering$tProceedings.$4pbl")},
       kLine + "<subject authority=\"lcsh\"><name type=\"conference\"><namePart>Symposium "
               "(3rd : 1990 : Rome) steering</namePart><role type=\"code\">pbl</role></name>"
               "</subject>"},
      {"630 title stops at $n; each $n and $p its own part in field order",
       {Data("630", "00", "$aBible.$nN.T.$pGospels.$lLatin.$4xyz$xCriticism.")},
       kLine + "<subject authority=\"lcsh\"><titleInfo><title>Bible.</title>"
               "<partNumber>N.T.</partNumber><partName>Gospels. Latin.</partName></titleInfo>"
               "<role type=\"code\">xyz</role><topic>Criticism.</topic></subject>"},
      {"630 with only a $v: an empty titleInfo, then the genre",
       {Data("630", "04", "$vSermons.")},
       kLine + "<subject><titleInfo></titleInfo><genre>Sermons.</genre></subject>"},
      {"630 with no subfield a heading could use still gives a subject",
       {Data("630", "07", "$2local")},
       kLine + "<subject authority=\"local\"><titleInfo></titleInfo></subject>"},
      {"651 writes the whole first $a, its TAB and label included",
       {Data("651", " 0", "$aParis (France)\tCity$aLyon$xHistory.")},
       kLine + "<subject authority=\"lcsh\"><geographic>Paris (France)\tCity</geographic>"
               "<topic>History.</topic></subject>"},
      {"651 with only a $x",
       {Data("651", " 0", "$xHistory.")},
       kLine + "<subject authority=\"lcsh\"><topic>History.</topic></subject>"},
      {"653: one topic per $a, no authority, no subdivisions",
       {Data("653", "00", "$aone$vform$atwo$xthree")},
       kLine + "<subject><topic>one</topic><topic>two</topic></subject>"},
      {"655, 648, 656 and 690 give no heading subject",
       {Data("648", " 7", "$a1900$2fast"), Data("655", " 7", "$aFiction$xHistory$2gsafd"),
        Data("656", " 7", "$xLaw"), Data("690", " 0", "$aLocal$xtopic")},
       ""},
      {"a heading that gives no text gives no subject",
       {Data("650", " 7", "$2local$eauthor"), Data("600", "10", "$tWorks.")},
       ""},
      {"several headings in record order",
       {Data("651", " 0", "$aRome"), Data("600", "10", "$aCaesar"), Data("650", " 0", "$aWar")},
       kLine + "<subject authority=\"lcsh\"><geographic>Rome</geographic></subject>" + kLine +
           "<subject authority=\"lcsh\"><name type=\"personal\"><namePart>Caesar</namePart>"
           "</name></subject>" +
           kLine + "<subject authority=\"lcsh\"><topic>War</topic></subject>"},
  });
}

// Digits 0 to 3, 5 and 6 each stand for a fixed code, and 7 takes the code from the first $2.
// Where 7 has no $2 or an empty one, and for 4, 8 and blank, the attribute is left out altogether
// instead of being written empty. A 653 gets none even with indicator 0 and a $2.
TEST(ModsSubjects, AuthorityOfTheSecondIndicator) {
  struct AuthorityCase {
    const char *name;
    RawField field;
    // The text expected between the angle brackets of the first tag, so plain "subject" means no
    // attribute.
    std::string tagText;
  };
  // The 650 rows go through the indicator values; the rows for the other tags show that the same
  // mapping serves them. Only the second character counts: "23" on the 610 gives nal, the code for
  // 3, whatever the first indicator says.
  const AuthorityCase cases[] = {
      {"0", Data("650", " 0", "$aX"), "subject authority=\"lcsh\""},
      {"1", Data("650", " 1", "$aX"), "subject authority=\"lcshac\""},
      {"2", Data("650", " 2", "$aX"), "subject authority=\"mesh\""},
      {"3", Data("650", " 3", "$aX"), "subject authority=\"nal\""},
      {"4", Data("650", " 4", "$aX"), "subject"},
      {"5", Data("650", " 5", "$aX"), "subject authority=\"csh\""},
      {"6", Data("650", " 6", "$aX"), "subject authority=\"rvm\""},
      {"7 with $2s: the first", Data("650", " 7", "$aX$2fast$2other"),
       "subject authority=\"fast\""},
      {"7 escapes the $2", Data("650", " 7", "$aX$2a&b"), "subject authority=\"a&amp;b\""},
      {"7 without $2", Data("650", " 7", "$aX"), "subject"},
      {"7 with an empty $2", Data("650", " 7", "$aX$2"), "subject"},
      {"blank", Data("650", "  ", "$aX"), "subject"},
      {"8", Data("650", " 8", "$aX$2fast"), "subject"},
      {"600", Data("600", "12", "$aX"), "subject authority=\"mesh\""},
      {"610", Data("610", "23", "$aX"), "subject authority=\"nal\""},
      {"611", Data("611", "25", "$aX"), "subject authority=\"csh\""},
      {"630", Data("630", "06", "$aX"), "subject authority=\"rvm\""},
      {"651", Data("651", " 1", "$aX"), "subject authority=\"lcshac\""},
      {"653 has none", Data("653", " 0", "$aX$2fast"), "subject"},
  };
  for (const AuthorityCase &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string written = Subjects({c.field});
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. The closing "><" matters: it requires the tag to end there and a child element
    // to follow, so a row expecting plain "subject" fails if an authority was written.
    ASSERT_EQ(written.rfind(kLine + "<" + c.tagText + "><", 0), 0u) << written;
  }
}

// The first indicator of a 045 picks the rule: 0 writes the first $b, 1 writes each $b, and 2
// writes the first two as start and end, so in $bd1900$bd1950$bd2000 the third is dropped. For 045
// and 043 only the first field counts, even if it gives nothing: a 045 with blank indicators hides
// a usable one behind it. The 752, 034, 255 and 656 rules go through each of their fields.
TEST(ModsSubjects, CodedSubjects) {
  // Left without its closing bracket, so that a case can either end the tag or add the point
  // attribute first.
  const std::string iso = "<temporal encoding=\"iso8601\"";
  // One 255 can give three subjects, one each for $a, $b and $c, because they are not gathered
  // into a single cartographics. The scale brings an empty coordinates element with it, even when
  // the field has a $c whose text goes into the third subject. The 034 works the other way: $d,
  // $e, $f and $g are joined with spaces into one coordinates element.
  ExpectSubjects({
      {"045 indicator 0: the first $b only",
       {Data("045", "0 ", "$bd1900$bd1950")},
       kLine + "<subject>" + iso + ">d1900</temporal></subject>"},
      {"045 indicator 1: each $b",
       {Data("045", "1 ", "$bd1900$ax$bd1910$bd1920")},
       kLine + "<subject>" + iso + ">d1900</temporal></subject>" + kLine + "<subject>" + iso +
           ">d1910</temporal></subject>" + kLine + "<subject>" + iso +
           ">d1920</temporal></subject>"},
      {"045 indicator 2: start and end",
       {Data("045", "2 ", "$bd1900$bd1950$bd2000")},
       kLine + "<subject>" + iso + " point=\"start\">d1900</temporal></subject>" + kLine +
           "<subject>" + iso + " point=\"end\">d1950</temporal></subject>"},
      {"045 indicator 2 with one $b: the start only",
       {Data("045", "2 ", "$bd1900")},
       kLine + "<subject>" + iso + " point=\"start\">d1900</temporal></subject>"},
      {"045 with another indicator, or without $b, gives nothing",
       {Data("045", "  ", "$bd1900")},
       ""},
      {"only the first 045 is read",
       {Data("045", "  ", "$bd1900"), Data("045", "0 ", "$bd1950")},
       ""},
      {"043: each $a and $c in field order",
       {Data("043", "  ", "$an-us---$cus$an-cn---$bxx")},
       kLine +
           "<subject><geographicCode authority=\"marcgac\">n-us---</geographicCode>"
           "</subject>" +
           kLine + "<subject><geographicCode authority=\"iso3166\">us</geographicCode>" +
           "</subject>" + kLine +
           "<subject><geographicCode authority=\"marcgac\">n-cn---</geographicCode></subject>"},
      {"only the first 043 is read",
       {Data("043", "  ", "$bxx"), Data("043", "  ", "$an-us---")},
       ""},
      {"752: the places in field order in one hierarchicalGeographic; each 752",
       {Data("752", "  ", "$aUnited States$bNew York$fzz$dNew York"), Data("752", "  ", "$cKings"),
        Data("752", "  ", "$fnone")},
       kLine +
           "<subject><hierarchicalGeographic><country>United States</country>"
           "<state>New York</state><city>New York</city></hierarchicalGeographic>"
           "</subject>" +
           kLine +
           "<subject><hierarchicalGeographic><county>Kings</county>"
           "</hierarchicalGeographic></subject>"},
      {"034: the coordinates joined; one without them gives nothing",
       {Data("034", "1 ", "$aa$b24000$dW0740000$eW0730000$fN0410000$gN0400000"),
        Data("034", "0 ", "$aa$b10000")},
       kLine + "<subject><cartographics><coordinates>W0740000 W0730000 N0410000 N0400000"
               "</coordinates></cartographics></subject>"},
      {"255: scale with an empty coordinates, projection, coordinates; each 255",
       {Data("255", "  ", "$aScale 1:24,000$bpolyconic proj.$c(W 74--W 73)$zx"),
        Data("255", "  ", "$aScale 1:1")},
       kLine +
           "<subject><cartographics><scale>Scale 1:24,000</scale><coordinates>"
           "</coordinates></cartographics></subject>" +
           kLine + "<subject><cartographics><projection>polyconic proj.</projection>" +
           "</cartographics></subject>" + kLine +
           "<subject><cartographics><coordinates>(W 74--W 73)</coordinates></cartographics>"
           "</subject>" +
           kLine + "<subject><cartographics><scale>Scale 1:1</scale><coordinates>" +
           "</coordinates></cartographics></subject>"},
      {"656: the first $a of each 656 that has one",
       {Data("656", " 7", "$aTeachers$aNurses$2itoamc"), Data("656", " 7", "$xLaw"),
        Data("656", " 7", "$aLawyers")},
       kLine + "<subject><occupation>Teachers</occupation></subject>" + kLine +
           "<subject><occupation>Lawyers</occupation></subject>"},
  });
}

// The record lists its fields in exactly the reverse of the order expected in the output. A writer
// that followed the record would put the occupation first and the topic last, and so fail.
TEST(ModsSubjects, RulesRunInTheirOrderWhateverTheRecordOrder) {
  const std::string written = Subjects(
      {Data("656", " 7", "$aTeachers"), Data("255", "  ", "$bproj."), Data("034", "1 ", "$dW1"),
       Data("752", "  ", "$aFrance"), Data("043", "  ", "$ae-fr---"), Data("045", "0 ", "$bd1900"),
       Data("650", " 0", "$aCats")});
  // Each entry has to point to one rule only. The 255 in this record has just a $b, because an $a
  // or $c would write a coordinates element too and blur which field "<coordinates" came from.
  // Names are cut short where attributes or more letters follow.
  const std::vector<std::string> order = {"<topic>Cats",   "<temporal",    "<geographicCode",
                                          "<hierarchical", "<coordinates", "<projection",
                                          "<occupation"};
  // Zero is a usable start even with the strict comparison below, since the output opens with the
  // line break and the subject tag, which puts the first topic further in.
  std::size_t previous = 0;
  for (const std::string &element : order) {
    SCOPED_TRACE(element);
    const std::size_t at = written.find(element);
    // Has to come before the comparison: npos is the largest std::size_t, so a missing element
    // would otherwise count as being in order.
    ASSERT_NE(at, std::string::npos) << written;
    EXPECT_GT(at, previous);
    previous = at;
  }
}

// Deletes the first of two 650 fields and the first of two 045 fields. The 045 is the sharper
// check: its rule reads only the first field, so d2 appears only if a deleted field no longer
// counts as the first. Were it merely skipped after being chosen, there would be no temporal at
// all.
TEST(ModsSubjects, DeletedFieldsAreNotRead) {
  Utf8MarcRecordClass record;
  Load(record, {Data("650", " 0", "$aGone"), Data("650", " 0", "$aKept"), Data("045", "0 ", "$bd1"),
                Data("045", "0 ", "$bd2")});
  // FldDelete takes no argument and works on the field just found, so the test stops here if the
  // search fails rather than go on to delete.
  ASSERT_TRUE(record.FldFindFirst("650"));
  record.FldDelete();
  ASSERT_TRUE(record.FldFindFirst("045"));
  record.FldDelete();
  std::string document;
  record.XmlModsSubjects(document);
  EXPECT_EQ(document, kLine + "<subject authority=\"lcsh\"><topic>Kept</topic></subject>" + kLine +
                          "<subject><temporal encoding=\"iso8601\">d2</temporal></subject>");
}

// A value can be assembled with others, as in names, authorities and labels, or written whole, as
// in the coded subjects, and the two cases cover both ways. Escaping twice would show up as
// "&amp;amp;", and converting after the escaping or not at all would leave the accent wrong. The
// expected accent is a plain e followed by U+0301, not the single composed letter.
TEST(ModsSubjects, ValuesConvertedOnceAndEscaped) {
  // MARC-8: the acute (E2) stands before its letter; each value is escaped exactly once.
  const std::string acuteE = "e" + Utf8Of(0x301);
  // The literals are broken after \xE2 because a hex escape takes in as many hex digits as follow:
  // "\xE2e" would be read as one oversized number instead of the mark and the letter e.
  ExpectSubjects({
      {"assembled rows and their labels",
       {Data("600", "17",
             "$aCaf\xE2"
             "e <&>$d1900 \"x\"$2loc\xE2"
             "e&$xA&B\tL<\xE2"
             "e>")},
       kLine + "<subject authority=\"loc" + acuteE +
           "&amp;\"><name type=\"personal\">"
           "<namePart>Caf" +
           acuteE +
           " &lt;&amp;&gt;</namePart><namePart type=\"date\">"
           "1900 &quot;x&quot;</namePart></name><topic displayLabel=\"L&lt;" +
           acuteE + "&gt;\">A&amp;B</topic></subject>"},
      {"whole texts",
       {Data("045", "1 ",
             "$b<\xE2"
             "e&'"),
        Data("043", "  ", "$a&"),
        Data("651", " 0",
             "$a\xE2"
             "e&"),
        Data("653", "  ", "$a\"&\""), Data("752", "  ", "$a<&>"), Data("255", "  ", "$a&$b<$c>"),
        Data("656", " 7",
             "$a'\xE2"
             "e'")},
       kLine + "<subject authority=\"lcsh\"><geographic>" + acuteE + "&amp;</geographic>" +
           "</subject>" + kLine + "<subject><topic>&quot;&amp;&quot;</topic></subject>" + kLine +
           "<subject><temporal encoding=\"iso8601\">&lt;" + acuteE +
           "&amp;&apos;</temporal></subject>" + kLine +
           "<subject><geographicCode authority=\"marcgac\">&amp;</geographicCode></subject>" +
           kLine +
           "<subject><hierarchicalGeographic><country>&lt;&amp;&gt;</country>"
           "</hierarchicalGeographic></subject>" +
           kLine + "<subject><cartographics><scale>&amp;</scale><coordinates></coordinates>" +
           "</cartographics></subject>" + kLine +
           "<subject><cartographics><projection>&lt;</projection></cartographics></subject>" +
           kLine +
           "<subject><cartographics><coordinates>&gt;</coordinates></cartographics>"
           "</subject>" +
           kLine + "<subject><occupation>&apos;" + acuteE + "&apos;</occupation></subject>"},
  });

  // UTF-8 text is written as it stands, and a control character becomes U+FFFD.
  Utf8MarcRecordClass utf8;
  utf8.CharacterSetOut("U");
  // In UTF-8 the mark comes after its letter: CC 81 is U+0301 and belongs to the e before it. It
  // has to come out in the same place and still uncomposed, which shows that the MARC-8 reordering
  // is not applied to this text.
  Load(utf8, {Data("650", " 0", "$ae\xCC\x81t&\x01")}, kUtf8BookLeader);
  std::string document;
  utf8.XmlModsSubjects(document);
  // U+0001 has no legal form in XML 1.0, not even as a character reference, so it is replaced
  // where the ampersand beside it is escaped.
  EXPECT_EQ(document, kLine + "<subject authority=\"lcsh\"><topic>e\xCC\x81t&amp;" +
                          Utf8Of(0xFFFD) + "</topic></subject>");
}

// The subject lines of a document, in order.
std::string SubjectLines(const std::string &document) {
  // Copies each stretch from the line break before an opening tag through its closing tag; the 10
  // is the length of "</subject>". The next search starts one character further on, or it would
  // find the same subject again. Each opening tag needs a closing one after it, and a subject
  // indented differently is not picked up.
  std::string lines;
  for (std::size_t at = document.find(kLine + "<subject"); at != std::string::npos;
       at = document.find(kLine + "<subject", at + 1)) {
    lines += document.substr(at, document.find("</subject>", at) + 10 - at);
  }
  return lines;
}

TEST(ModsSubjects, WholeDocumentsPlaceTheGroupAndStayWellFormed) {
  VELLUM_NEED_PROGRAM("xmllint", "libxml2-utils");
  // The values mix markup characters with control characters, stray bytes, unfinished escapes and
  // combining marks that have no letter after them, spread over all the rules. The text "]]>" is
  // there because XML does not allow it unescaped in character data. The 500 and the 050 supply
  // the note and the classification that the position checks below look for.
  const std::vector<RawField> fields = {
      Data("034", "1 ", "$d<\x01$e&\xFF"),
      Data("043", "  ", "$a\x1B(N<$c\"'"),
      Data("045", "2 ", "$b<\x02$b\xE2"),
      Data("050", "00", "$aQA1$bB2"),
      Data("245", "10", "$aTitle."),
      Data("255", "  ", "$a<\x01$b\xFF&$c]]>"),
      Data("500", "  ", "$aA note."),
      Data("600", "17", "$a<\x01\tl&\xFF$b&$d>$e'$4\"$u\x1B$2<\xFF"),
      Data("610", "20", "$a&$b<$b>$c\x01$e\xFF"),
      Data("611", "20", "$a\x1B(N$4<"),
      Data("630", "00", "$a<$n&$p\xFF$v\x01"),
      Data("650", " 0", "$a<&>\x01$x\xE2$y\t<$z\xFF"),
      Data("651", " 0", "$a\t<\x01&"),
      Data("653", "  ", "$a<\xFF$a&"),
      Data("656", " 7", "$a<\x02"),
      Data("752", "  ", "$a<$b&$c\x01$d\xFF"),
  };
  Utf8MarcRecordClass record;
  Load(record, fields);
  // Both documents come from the same loaded record, so any difference between their subjects
  // comes from the form asked for and not from the input.
  const std::string plain = record.XMLRecordOut(1);
  const std::string enriched = record.XMLRecordOut(5);
  // Without this, the comparison below would also pass if neither document held a subject, since
  // two empty texts are equal.
  EXPECT_FALSE(SubjectLines(plain).empty());
  // The enriched variant writes the same subjects.
  EXPECT_EQ(SubjectLines(plain), SubjectLines(enriched));
  for (const std::string &document : {plain, enriched}) {
    EXPECT_TRUE(IsWellFormedUtf8(document));
    // After the notes, before the classification.
    const std::size_t note = document.find("A note.");
    // The first opening tag is compared with the note and the last closing tag with the
    // classification, so together they place the whole group and not just one subject.
    const std::size_t subject = document.find("<subject");
    const std::size_t classification = document.find("<classification");
    ASSERT_NE(note, std::string::npos);
    ASSERT_NE(classification, std::string::npos);
    EXPECT_LT(note, subject);
    // Also catches a document without subjects: rfind then gives npos, which is above any
    // position, while the comparison with the note would have passed.
    EXPECT_LT(document.rfind("</subject>"), classification);
    // The check of the bytes above says nothing about the markup, so a real parser reads the whole
    // document, where an unescaped character or a leftover control character from any of the
    // fields would be refused.
    EXPECT_TRUE(test_support::XmllintAccepts(document, "mods_subjects_hostile.xml")) << document;
  }
}

} // namespace
} // namespace vellum
