// The MADS document of an authority record: the frame, the authority code of the heading, the
// heading elements of each kind of field, related and variant headings, URLs, identifiers and the
// record information.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "support/utf8_text.h"

namespace vellum {
namespace {

using test_support::BuildRecordText;
using test_support::IsWellFormedUtf8;
using test_support::Marc;
using test_support::RawField;

// The letter z at offset 6 of the leader marks an authority record, and the a at offset 9 marks
// its text as UTF-8.
const std::string kAuthorityLeader = "00000nz  a2200000n  4500";
// The blank at offset 9, where the leader above has a, marks the text as MARC-8, so octets above
// 7F are read as MARC-8 characters.
const std::string kMarc8AuthorityLeader = "00000nz   2200000n  4500";

// Compared octet for octet, so the blank after "?>" and the CR LF line ends count. It stops right
// after the mads start tag: the items that begin a new line bring their own CR LF, and the url
// items follow without one.
const std::string kFrameStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?> \r\n"
    "<madsCollection xmlns:xlink=\"http://www.w3.org/1999/xlink\"\r\n"
    "     xmlns=\"http://www.loc.gov/mods/v3\"\r\n"
    "     xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
    "     xsi:schemaLocation=\"http://www.loc.gov/standards/mads/mads.xsd\">\r\n"
    "\t<mads>";
// Begins with its own CR LF because the end tag of recordInfo before it is written without one.
const std::string kFrameEnd = "\r\n\t</mads>\r\n</madsCollection>";

// For data fields only: the two indicators stand directly before the first subfield. Control
// fields such as 001 and 008 have neither, so the tests write them as plain tag and text pairs.
RawField Data(const std::string &tag, const std::string &indicators, const std::string &readable) {
  return {tag, indicators + Marc(readable)};
}

// A 40-octet 008 of blanks with a creation date and the given 008/11.
std::string Fixed008(char thesaurus = 'a', const std::string &created = "950101") {
  // The full 40 octets are laid out first, so that every position exists whatever is filled in
  // afterwards.
  std::string text(40, ' ');
  // Replaces as many blanks as the date has characters, which keeps the length at 40. With
  // "950101" offsets 0 to 5 are filled and offset 6 onwards stays blank.
  text.replace(0, created.size(), created);
  // Written after the date, so a date longer than 11 characters would lose its twelfth to this
  // one; the dates used here have six.
  text[11] = thesaurus;
  return text;
}

// The order setting comes before the record is read, so that it is in force while the fields are
// taken in. The heading tests depend on it, since their expected texts follow the subfields as
// written.
void Load(Utf8MarcRecordClass &record, const std::vector<RawField> &fields,
          const std::string &leader = kAuthorityLeader) {
  record.TestSubfieldOrder(false); // subfields in the order written
  record.MarcRecordIn(BuildRecordText(leader, fields));
}

// Makes a new record object on each call, so neither a cursor nor a setting of one case can reach
// the next. Tests that place a cursor or change a subfield before the export use Load and their
// own object instead.
std::string Mads(const std::vector<RawField> &fields,
                 const std::string &leader = kAuthorityLeader) {
  Utf8MarcRecordClass record;
  Load(record, fields, leader);
  return record.XMLRecordOut(1);
}

// The text between the first `start` and the `end` after it; "(none)" when either is missing.
std::string Between(const std::string &text, const std::string &start, const std::string &end) {
  // An empty stretch between the two markers gives "", which stays distinct from the "(none)" of a
  // missing marker.
  const std::size_t from = text.find(start);
  if (from == std::string::npos)
    return "(none)";
  // The search for the end begins behind the start marker, so an end marker that stands earlier in
  // the text, or overlaps the start, is not taken.
  const std::size_t to = text.find(end, from + start.size());
  if (to == std::string::npos)
    return "(none)";
  // The end position counts from the start of the text, so both the offset and the length of the
  // start marker come off. For "<a>xy</a>" the start is at 0 and the end at 5, and 5 - 0 - 3
  // leaves the two characters "xy".
  return text.substr(from + start.size(), to - from - start.size());
}

// Cuts off the line breaks and tabs that belong to the wrapper, so an expected heading is just its
// elements. A document without the authority element gives "(none)".
std::string AuthorityOf(const std::string &document) {
  return Between(document, "<authority>\r\n", "\r\n\t\t</authority>");
}

// The items of the mads element between the authority and the record information.
std::string ItemsOf(const std::string &document) {
  // Searching for the end tag keeps the authority attributes of names and topics from matching.
  const std::size_t authority = document.find("</authority>");
  // The added numbers are the lengths of the tags found: 12 for "</authority>", 6 for "<mads>". A
  // record without a heading has no authority element, so its items begin right behind the mads
  // start tag.
  const std::size_t from =
      authority == std::string::npos ? document.find("<mads>") + 6 : authority + 12;
  // When recordInfo follows at once the length is 0 and the result is "", which the cases
  // expecting nothing rely on. The CR LF before recordInfo belongs to the marker and is not part
  // of the items.
  return document.substr(from, document.find("\r\n\t\t<recordInfo>") - from);
}

// ---- The frame ----

TEST(MadsDocument, WholeDocumentOfASmallRecord) {
  // The 400 stands before the 500 in the record, yet the related item is expected before the
  // variant, so the output follows the groups and not the field order. The $w of the 500 starts
  // with a, which gives the type "earlier".
  const std::string document =
      Mads({{"001", "n 79021164"},
            {"003", "DLC"},
            {"005", "19991231120000.0"},
            {"008", Fixed008('a', "790101")},
            Data("010", "  ", "$an  79021164 "),
            Data("040", "  ", "$aDLC$beng$cDLC"),
            Data("100", "1 ", "$aTwain, Mark,$d1835-1910"),
            Data("400", "1 ", "$aClemens, Samuel Langhorne,$d1835-1910"),
            Data("500", "1 ", "$wa$aSnodgrass, Quintus Curtius,$d1835-1910")});
  // The whole text is compared, so any change of spacing shows here. Values keep their own blanks
  // and punctuation: the lccn keeps its double blank and its final blank, the name its final
  // comma. The creation date is the first six characters of the 008, and the cataloging language
  // is the 040 $b.
  EXPECT_EQ(document,
            kFrameStart +
                "\r\n\t\t<authority>\r\n"
                "<name type=\"personal\" authority=\"naf\"><namePart>Twain, Mark,</namePart>"
                "<namePart type=\"date\">1835-1910</namePart></name>"
                "\r\n\t\t</authority>"
                "\r\n\t\t<related type=\"earlier\">\r\n"
                "<name type=\"personal\"><namePart>Snodgrass, Quintus Curtius,</namePart>"
                "<namePart type=\"date\">1835-1910</namePart></name>"
                "\r\n\t\t</related>"
                "\r\n\t\t<variant type=\"other\">\r\n"
                "<name type=\"personal\"><namePart>Clemens, Samuel Langhorne,</namePart>"
                "<namePart type=\"date\">1835-1910</namePart></name>"
                "\r\n\t\t</variant>"
                "\r\n\t\t\t<identifier type=\"lccn\">n  79021164 </identifier>"
                "\r\n\t\t<recordInfo>\r\n"
                "\t\t\t<recordContentSource authority=\"marcorg\">DLC</recordContentSource>"
                "\r\n\t\t\t<recordCreationDate encoding=\"marc\">790101</recordCreationDate>"
                "\r\n\t\t\t<recordChangeDate encoding=\"iso8601\">19991231120000.0"
                "</recordChangeDate>"
                "\r\n\t\t\t<recordIdentifier source=\"DLC\">n 79021164</recordIdentifier>"
                "\r\n\t\t\t<languageOfCataloging><languageTerm authority=\"iso639-2b\">eng"
                "</languageTerm></languageOfCataloging>"
                "\r\n\t\t</recordInfo>" +
                kFrameEnd);
}

// The cursor is put on the second subfield of the last field, away from any starting position, so
// an export that moved it without putting it back would be noticed. The cursors are compared after
// the first export only; the later exports are compared by their text.
TEST(MadsDocument, FormsOneThreeAndFiveGiveTheSameDocumentAndLeaveTheCursors) {
  Utf8MarcRecordClass record;
  Load(record, {{"001", "x"}, {"008", Fixed008('a')}, Data("150", " 0", "$aCats$xBehavior")});
  ASSERT_TRUE(record.FldFindFirst("150"));
  ASSERT_TRUE(record.SfdFindFirst("x"));
  const std::string one = record.XMLRecordOut(1);
  EXPECT_EQ(record.FldTag(), "150");
  EXPECT_EQ(record.SfdText(), "Behavior");
  EXPECT_EQ(record.XMLRecordOut(3), one);
  EXPECT_EQ(record.XMLRecordOut(5), one);
  // The code belongs to the main topic alone; the $x subdivision gets a topic element without the
  // attribute.
  EXPECT_NE(one.find("<topic authority=\"lcsh\">Cats</topic><topic>Behavior</topic>"),
            std::string::npos)
      << one;
}

// ---- The authority code of the heading ----

TEST(MadsAuthorityCode, ThesaurusWhenTheHeadingIsSubdividedOrTheRecordIsTopical) {
  // The expected heading is the content of the authority element, as AuthorityOf cuts it out.
  struct Case {
    const char *name;
    std::vector<RawField> fields;
    std::string heading;
  };
  // The start tag is left open so that a case can put the authority attribute between this and the
  // closing parts below.
  const std::string name = "<name type=\"personal\"";
  const std::string parts = "><namePart>Smith, John</namePart></name>";
  // A plain name heading gets "naf" whatever the 008 says; a 550 in the record or a $x in the
  // heading itself switches it to the code for 008/11, such as a for "lcsh" and c for "mesh". A $x
  // in a 400 does not count. For z the code is the text of the first 040 $f, here "g&nd" and not
  // "other", and without one the attribute is left out.
  const Case cases[] = {
      {"name heading, no topical field: naf",
       {{"008", Fixed008('a')}, Data("100", "1 ", "$aSmith, John")},
       name + " authority=\"naf\"" + parts},
      {"the same with a 550: the thesaurus",
       {{"008", Fixed008('a')}, Data("100", "1 ", "$aSmith, John"), Data("550", "  ", "$aAuthors")},
       name + " authority=\"lcsh\"" + parts},
      {"a subdivided name heading: the thesaurus",
       {{"008", Fixed008('c')}, Data("100", "1 ", "$aSmith, John$xCriticism")},
       name + " authority=\"mesh\"><namePart>Smith, John</namePart></name>"
              "<topic>Criticism</topic>"},
      {"155 with 008/11 k",
       {{"008", Fixed008('k')}, Data("155", "  ", "$aOdes")},
       "<genre authority=\"csh\">Odes</genre>"},
      {"150 with 008/11 b",
       {{"008", Fixed008('b')}, Data("150", "  ", "$aCats")},
       "<topic authority=\"lcshac\">Cats</topic>"},
      {"150 with 008/11 d",
       {{"008", Fixed008('d')}, Data("150", "  ", "$aCats")},
       "<topic authority=\"nal\">Cats</topic>"},
      {"150 with 008/11 s",
       {{"008", Fixed008('s')}, Data("150", "  ", "$aCats")},
       "<topic authority=\"sears\">Cats</topic>"},
      {"150 with 008/11 v",
       {{"008", Fixed008('v')}, Data("150", "  ", "$aCats")},
       "<topic authority=\"rvm\">Cats</topic>"},
      {"150 with 008/11 z: the first 040 $f, escaped",
       {{"008", Fixed008('z')},
        Data("040", "  ", "$aXx$fg&nd$fother"),
        Data("150", "  ", "$aCats")},
       "<topic authority=\"g&amp;nd\">Cats</topic>"},
      {"150 with 008/11 z and no 040 $f: no attribute",
       {{"008", Fixed008('z')}, Data("040", "  ", "$aXx"), Data("150", "  ", "$aCats")},
       "<topic>Cats</topic>"},
      {"150 without 008 nor 040", {Data("150", "  ", "$aCats")}, "<topic>Cats</topic>"},
      {"a 100 with a $x only in a later field: naf",
       {{"008", Fixed008('a')},
        Data("100", "1 ", "$aSmith, John"),
        Data("400", "1 ", "$aSmith, J.$xEarly works")},
       name + " authority=\"naf\"" + parts},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a 001 in front, so the table needs to hold only the fields that decide the
    // code.
    std::vector<RawField> fields = {{"001", "x"}};
    fields.insert(fields.end(), c.fields.begin(), c.fields.end());
    EXPECT_EQ(AuthorityOf(Mads(fields)), c.heading);
  }
}

// The 650 carries a $x and the 008/11 is a, so a subdivision check made on the current field
// instead of the heading would turn "naf" into "lcsh". The 650 itself does not make the record
// topical either.
TEST(MadsAuthorityCode, TheFieldCurrentBeforeTheExportDoesNotDecide) {
  Utf8MarcRecordClass record;
  Load(record, {{"001", "x"},
                {"008", Fixed008('a')},
                Data("100", "1 ", "$aSmith, John"),
                Data("650", " 0", "$aAuthors$xBiography")});
  // Exported before any field is looked up by the test, as the text to compare with.
  const std::string fresh = record.XMLRecordOut(1);
  ASSERT_TRUE(record.FldFindFirst("650"));
  ASSERT_TRUE(record.SfdFindFirst("x"));
  const std::string visited = record.XMLRecordOut(1);
  EXPECT_EQ(visited, fresh);
  // Equality alone would also hold if both exports had the same wrong code, so the code itself is
  // checked too.
  EXPECT_NE(visited.find("authority=\"naf\""), std::string::npos) << visited;
}

// ---- Heading elements ----

TEST(MadsHeading, ElementsOfEachKindOfField) {
  // The code is the authority handed to the assembling call; an empty one means that no attribute
  // is written.
  struct Case {
    const char *name;
    RawField field;
    std::string code;
    std::string heading;
  };
  // The authority goes on the first element only: the name, or the title of a 130. Some subfields
  // serve twice: in the corporate case $n and $d give "(1st : 1901)" both as a name part and as
  // the part number. Subdivisions come out by code, with $x before $z and $v before $y before $z;
  // within one code the field order stays, so "Behavior" comes before "Aging" although $z stands
  // between them.
  const Case cases[] = {
      {"personal, first indicator 1: untyped", Data("100", "1 ", "$aSmith, John,$cSir$d1900-"), "",
       "<name type=\"personal\"><namePart>Smith, John,</namePart>"
       "<namePart type=\"termsOfAddress\">Sir</namePart>"
       "<namePart type=\"date\">1900-</namePart></name>"},
      {"personal, first indicator 3: family", Data("100", "3 ", "$aBach family"), "",
       "<name type=\"personal\"><namePart type=\"family\">Bach family</namePart></name>"},
      {"personal, first indicator 0: given; $q joins $a", Data("100", "0 ", "$aJohn$q(J.)$bII"),
       "lcsh",
       "<name type=\"personal\" authority=\"lcsh\"><namePart type=\"given\">John (J.)</namePart>"
       "<namePart type=\"termsOfAddress\">II</namePart></name>"},
      {"name, title, part number", Data("100", "1 ", "$aSmith, John,$d1900-$tWorks.$nNo. 2"), "",
       "<name type=\"personal\"><namePart>Smith, John,</namePart>"
       "<namePart type=\"date\">1900-</namePart></name>"
       "<title>Works.</title><partNumber>No. 2</partNumber>"},
      {"corporate: each $b a name part, $c $d $n $p together",
       Data("110", "2 ", "$aUnited States.$bCongress.$bSenate.$n(1st :$d1901)"), "naf",
       "<name type=\"corporate\" authority=\"naf\"><namePart>United States.</namePart>"
       "<namePart>Congress.</namePart><namePart>Senate.</namePart>"
       "<namePart>(1st : 1901)</namePart></name><partNumber>(1st : 1901)</partNumber>"},
      {"conference: one name part; a $n before the $t still gives a part number",
       Data("111", "2 ", "$aSymposium$n(2nd :$d1990)$tProceedings$pIndex"), "",
       "<name type=\"conference\"><namePart>Symposium (2nd : 1990) Index</namePart></name>"
       "<title>Proceedings</title><partNumber>(2nd : 1990)</partNumber>"
       "<partName>Index</partName>"},
      {"uniform title with parts and authority", Data("130", " 0", "$aBible.$pGenesis.$lLatin"),
       "lcsh", "<title authority=\"lcsh\">Bible.</title><partName>Genesis. Latin</partName>"},
      {"chronological term", Data("148", "  ", "$a1900-1999$xHistory"), "",
       "<temporal>1900-1999</temporal><topic>History</topic>"},
      {"topical: $a $b, then subdivisions by code",
       Data("150", "  ", "$aCats$xBehavior$zFrance$xAging"), "",
       "<topic>Cats</topic><topic>Behavior</topic><topic>Aging</topic>"
       "<geographic>France</geographic>"},
      {"subdivisions grouped by code, not in field order",
       Data("150", "  ", "$aArt$y20th century$vPeriodicals$zItaly$vIndexes"), "",
       "<topic>Art</topic><genre>Periodicals</genre><genre>Indexes</genre>"
       "<temporal>20th century</temporal><geographic>Italy</geographic>"},
      {"geographic without a code: the first $a alone", Data("151", "  ", "$aParis (France)$aX"),
       "", "<geographic>Paris (France)</geographic>"},
      {"geographic with a code", Data("151", "  ", "$aParis (France)"), "naf",
       "<geographic authority=\"naf\">Paris (France)</geographic>"},
      {"geographic without $a: subdivisions only", Data("151", "  ", "$xHistory"), "",
       "<topic>History</topic>"},
      {"genre", Data("155", "  ", "$aDetective & mystery <fiction>"), "",
       "<genre>Detective &amp; mystery &lt;fiction&gt;</genre>"},
      {"subdivision record: nothing", Data("180", "  ", "$xHistory"), "", ""},
      {"other tag: nothing", Data("162", "  ", "$aX"), "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    Load(record, {{"001", "x"}, c.field});
    // The heading is assembled from the current field, so the field must be found first.
    ASSERT_TRUE(record.FldFindFirst(c.field.tag));
    // Called directly instead of through a whole export, so the code comes from the table and the
    // 008 plays no part.
    EXPECT_EQ(record.XmlMadsAssembleHeading(c.code), c.heading);
    // The call must leave the field current, also for the tags that give no heading.
    EXPECT_EQ(record.FldTag(), c.field.tag);
  }
}

// ---- Related and variant headings ----

TEST(MadsRelations, RelatedAndVariantTypesAndLinkingEntryCodes) {
  // The expected items are everything between the authority element and recordInfo, so "" means
  // that the field left no trace at all.
  struct Case {
    const char *name;
    RawField field;
    std::string items;
  };
  // Starts with CR LF because the content of a related or variant element begins on a line of its
  // own.
  const std::string cats = "\r\n<topic>Cats</topic>";
  // For a 550 the first character of $w chooses the type, so "xa" is judged by its x and gives
  // "other", as a missing $w does. A 750 or 751 takes its authority from the second indicator: 0
  // is "lcsh", 6 is "rvm", and 7 takes the text of $2. Without a usable authority the field is
  // left out. These linking items have no type, and the blank in "<related >" is part of the
  // expected text.
  const Case cases[] = {
      {"550 $w g: broader", Data("550", "  ", "$wg$aCats"),
       "\r\n\t\t<related type=\"broader\">" + cats + "\r\n\t\t</related>"},
      {"550 $w h: narrower", Data("550", "  ", "$wh$aCats"),
       "\r\n\t\t<related type=\"narrower\">" + cats + "\r\n\t\t</related>"},
      {"550 $w b: later", Data("550", "  ", "$wb$aCats"),
       "\r\n\t\t<related type=\"later\">" + cats + "\r\n\t\t</related>"},
      {"550 $w x: other", Data("550", "  ", "$wxa$aCats"),
       "\r\n\t\t<related type=\"other\">" + cats + "\r\n\t\t</related>"},
      {"550 without $w: other", Data("550", "  ", "$aCats"),
       "\r\n\t\t<related type=\"other\">" + cats + "\r\n\t\t</related>"},
      {"580: nothing", Data("580", "  ", "$xHistory"), ""},
      {"750 second indicator 7 with $2", Data("750", " 7", "$aCats$2fast"),
       "\r\n\t\t<related >\r\n<topic authority=\"fast\">Cats</topic>\r\n\t\t</related>"},
      {"750 second indicator 7 without $2: nothing", Data("750", " 7", "$aCats"), ""},
      {"750 second indicator 0", Data("750", " 0", "$aCats"),
       "\r\n\t\t<related >\r\n<topic authority=\"lcsh\">Cats</topic>\r\n\t\t</related>"},
      {"751 second indicator 6", Data("751", " 6", "$aParis$xHistory"),
       "\r\n\t\t<related >\r\n<geographic authority=\"rvm\">Paris</geographic>"
       "<topic>History</topic>\r\n\t\t</related>"},
      {"750 second indicator 4: nothing", Data("750", " 4", "$aCats"), ""},
      {"748: passed over", Data("748", " 0", "$a1900"), ""},
      {"410 $w d: acronym", Data("410", "2 ", "$wd$aUNESCO"),
       "\r\n\t\t<variant type=\"acronym\">\r\n<name type=\"corporate\"><namePart>UNESCO</namePart>"
       "</name>\r\n\t\t</variant>"},
      {"480: nothing", Data("480", "  ", "$xHistory"), ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The 150 supplies the authority element behind which ItemsOf begins. There is no 008, so no
    // authority code from it can appear in the items.
    EXPECT_EQ(ItemsOf(Mads({{"001", "x"}, Data("150", "  ", "$aDogs"), c.field})), c.items);
  }
}

// For a related heading an empty $w differs from a missing one: missing gives "other", empty gives
// "equivalent". For a variant the empty one gives "other".
TEST(MadsRelations, AnEmptyControlSubfieldReadsAsEquivalent) {
  for (const auto &[tag, expected] :
       {std::pair<std::string, std::string>{"550", "<related type=\"equivalent\">"},
        std::pair<std::string, std::string>{"450", "<variant type=\"other\">"}}) {
    Utf8MarcRecordClass record;
    // The $w is loaded with d, which for the 410 above means an acronym, so a type of "other" for
    // the 450 also shows that the emptied text is what was read.
    Load(record, {{"001", "x"}, Data("150", "  ", "$aDogs"), Data(tag, "  ", "$wd$aCats")});
    ASSERT_TRUE(record.FldFindFirst(tag));
    ASSERT_TRUE(record.SfdFindFirst("w"));
    record.SfdText("");
    // If emptying the text removed the subfield, the rest would test a missing $w instead, so the
    // test stops here in that case.
    ASSERT_TRUE(record.SfdFindFirst("w")) << "the empty $w is kept";
    const std::string document = record.XMLRecordOut(1);
    EXPECT_NE(document.find(expected), std::string::npos) << document;
  }
}

// The record mixes the groups as V1, L1, R1, V2, R2. The document must give the 5XX items first,
// then the 7XX, then the 4XX, with R1 before R2 and V1 before V2 as in the record.
TEST(MadsRelations, ItemsInGroupOrderAndRecordOrderWithinAGroup) {
  const std::string items = ItemsOf(Mads({{"001", "x"},
                                          Data("150", "  ", "$aDogs"),
                                          Data("450", "  ", "$aV1"),
                                          Data("750", " 0", "$aL1"),
                                          Data("550", "  ", "$aR1"),
                                          Data("450", "  ", "$aV2"),
                                          Data("550", "  ", "$aR2")}));
  std::vector<std::size_t> at;
  // The angle brackets tie each text to the whole content of an element; the list is in the order
  // expected in the document.
  for (const char *text : {">R1<", ">R2<", ">L1<", ">V1<", ">V2<"})
    at.push_back(items.find(text));
  for (std::size_t i = 0; i < at.size(); ++i) {
    // Must come before the comparison: npos is the largest value of its type, so a missing last
    // text would otherwise pass as standing behind the one before it.
    ASSERT_NE(at[i], std::string::npos) << i << ": " << items;
    if (i > 0) {
      EXPECT_LT(at[i - 1], at[i]) << items;
    }
  }
}

// ---- URLs and identifiers ----

TEST(MadsUrlsAndIdentifiers, WrittenFromTheirFields) {
  // Several fields may be given, because which identifier is written depends on the fields
  // standing together.
  struct Case {
    const char *name;
    std::vector<RawField> fields;
    std::string items;
  };
  // When $3 and $z are both present, $z is the label. A 010 settles the control number by being
  // there: even without $a it keeps the 035 from being used. Otherwise the first 035 whose first
  // subfield holds "(DNLM)" gives the identifier, prefix included, so "(OCoLC)9" is passed over
  // and "(DNLM)456" comes too late. Labels have their quotation marks escaped because they are
  // written as attribute values.
  const Case cases[] = {
      {"856 $u $z: labelled by $z",
       {Data("856", "4 ", "$3Part$uhttp://x.org/?a=1&b=2$zHome")},
       "\t\t\t<url displayLabel=\"Home\">http://x.org/?a=1&amp;b=2</url>"},
      {"856 $u $3: labelled by $3",
       {Data("856", "4 ", "$3Home \"page\"$uhttp://x.org")},
       "\t\t\t<url displayLabel=\"Home &quot;page&quot;\">http://x.org</url>"},
      {"856 $u alone", {Data("856", "4 ", "$uhttp://x.org")}, "\t\t\t<url>http://x.org</url>"},
      {"856 without $u: nothing", {Data("856", "4 ", "$zHome")}, ""},
      {"010 $a: lccn; 035 not looked at",
       {Data("010", "  ", "$an 80001234"), Data("035", "  ", "$a(DNLM)123")},
       "\r\n\t\t\t<identifier type=\"lccn\">n 80001234</identifier>"},
      {"010 without $a and 035 (DNLM): nothing",
       {Data("010", "  ", "$zn 80001234"), Data("035", "  ", "$a(DNLM)123")},
       ""},
      {"the first 035 holding (DNLM)",
       {Data("035", "  ", "$a(OCoLC)9"), Data("035", "  ", "$a(DNLM)12<3"),
        Data("035", "  ", "$a(DNLM)456")},
       "\r\n\t\t\t<identifier type=\"dnlm\">(DNLM)12&lt;3</identifier>"},
      {"035 (DNLM) only in a later subfield: nothing",
       {Data("035", "  ", "$a(OCoLC)9$z(DNLM)1")},
       ""},
      {"020 and 022 with $a; 024 and 020 without $a passed over",
       {Data("020", "  ", "$a0123456789"), Data("020", "  ", "$z999"),
        Data("022", "  ", "$a1234-5678"), Data("024", "  ", "$a111")},
       "\r\n\t\t\t<identifier type=\"isbn\">0123456789</identifier>"
       "\r\n\t\t\t<identifier type=\"issn\">1234-5678</identifier>"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<RawField> fields = {{"001", "x"}};
    fields.insert(fields.end(), c.fields.begin(), c.fields.end());
    // These records have no heading field, so ItemsOf starts right behind the mads start tag.
    EXPECT_EQ(ItemsOf(Mads(fields)), c.items);
  }
}

// ---- The record information ----

TEST(MadsRecordInfo, ContentByTheFieldsPresent) {
  // These fields are the whole record; no 001 is added in front, since its presence is part of
  // what is tested.
  struct Case {
    const char *name;
    std::vector<RawField> fields;
    std::string content;
  };
  // The element for the default date of Fixed008, without any leading line break or tabs, since
  // those depend on what stands before it.
  const std::string created = "<recordCreationDate encoding=\"marc\">950101</recordCreationDate>";
  // The content source brings the tabs of the first line, so without a 040 $a the creation date
  // starts that line with no indentation. The creation date is written even without an 008, then
  // empty, while the identifier and the language appear only with their fields. The 003 becomes
  // the source attribute of the identifier and is escaped like other values.
  const Case cases[] = {
      {"without 040 $a: the creation date starts the line",
       {{"008", Fixed008()}, Data("040", "  ", "$bger")},
       created + "\r\n\t\t\t<languageOfCataloging><languageTerm authority=\"iso639-2b\">ger"
                 "</languageTerm></languageOfCataloging>"},
      {"without 008: an empty creation date",
       {{"001", "n1"}, Data("040", "  ", "$cDLC")},
       "<recordCreationDate encoding=\"marc\"></recordCreationDate>"
       "\r\n\t\t\t<recordIdentifier>n1</recordIdentifier>"},
      {"001 without 003: no source",
       {{"001", "a<1"}, {"008", Fixed008()}},
       created + "\r\n\t\t\t<recordIdentifier>a&lt;1</recordIdentifier>"},
      {"003 and 001: escaped source",
       {{"001", "n1"}, {"003", "A&B"}, {"008", Fixed008()}},
       created + "\r\n\t\t\t<recordIdentifier source=\"A&amp;B\">n1</recordIdentifier>"},
      {"a creation date holding a special character is escaped",
       {{"008", Fixed008('a', "95<101")}},
       "<recordCreationDate encoding=\"marc\">95&lt;101</recordCreationDate>"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string document = Mads(c.fields);
    // The CR LF behind the recordInfo start tag is part of the start marker, so the content begins
    // with the first element or its tabs.
    EXPECT_EQ(Between(document, "\r\n\t\t<recordInfo>\r\n", "\r\n\t\t</recordInfo>"), c.content)
        << document;
  }
}

// ---- Records without a heading, and text conversion ----

TEST(MadsDocument, SubdivisionRecordGivesNoHeadingsButTheRest) {
  // The 180, 480 and 580 are the heading, variant and related fields of a subdivision record; none
  // gives an item, while the 010, the 008 and the 001 are still written.
  const std::string document = Mads({{"001", "sh1"},
                                     {"008", Fixed008()},
                                     Data("010", "  ", "$ash 99001234"),
                                     Data("180", "  ", "$xHistory"),
                                     Data("480", "  ", "$xHistoric"),
                                     Data("580", "  ", "$xChronology")});
  EXPECT_EQ(document.find("<authority>"), std::string::npos);
  // Searched without the closing bracket, because the start tags of variant and related items
  // carry a type or a blank.
  EXPECT_EQ(document.find("<variant"), std::string::npos);
  EXPECT_EQ(document.find("<related"), std::string::npos);
  // With no authority element the identifier follows the mads start tag directly, so no empty
  // wrapper may be left in its place.
  EXPECT_EQ(document, kFrameStart + "\r\n\t\t\t<identifier type=\"lccn\">sh 99001234</identifier>" +
                          "\r\n\t\t<recordInfo>\r\n<recordCreationDate encoding=\"marc\">950101"
                          "</recordCreationDate>\r\n\t\t\t<recordIdentifier>sh1</recordIdentifier>"
                          "\r\n\t\t</recordInfo>" +
                          kFrameEnd);
}

// The string literals are broken after \xE2 because a hex escape takes in every hex digit that
// follows, and the e of the text is one.
TEST(MadsDocument, Marc8TextIsConvertedOnceAndEveryValueIsSafe) {
  // MARC-8 acute (E2) before its "e", in a heading and in a URL; a control character.
  const std::string marc8 = Mads({{"001", "x"},
                                  Data("150", "  ",
                                       "$aCaf\xE2"
                                       "e & tea$x\x01Q"),
                                  Data("856", "4 ",
                                       "$uhttp://x.org/\xE2"
                                       "e")},
                                 kMarc8AuthorityLeader);
  EXPECT_TRUE(IsWellFormedUtf8(marc8));
  // The expected pieces stop before the accented letter, or start after it, so that they hold for
  // a composed and a decomposed result alike. The control character 01 must come out as U+FFFD,
  // the octets EF BF BD.
  for (const std::string &expected :
       {std::string("<topic>Caf"), std::string(" &amp; tea</topic><topic>\xEF\xBF\xBDQ</topic>"),
        std::string("<url>http://x.org/")}) {
    EXPECT_NE(marc8.find(expected), std::string::npos) << expected << "\n" << marc8;
  }
  // The acute reaches UTF-8 once: as U+00E9 or "e" U+0301, never as its MARC-8 octet.
  EXPECT_EQ(marc8.find('\xE2'), std::string::npos) << marc8;
  // Looks for the combining acute first and for the composed letter only when that is missing, so
  // the position is npos only if neither form is there.
  const std::size_t acute =
      marc8.find("\xCC\x81") != std::string::npos ? marc8.find("\xCC\x81") : marc8.find("\xC3\xA9");
  EXPECT_NE(acute, std::string::npos) << marc8;
  // A UTF-8 record whose control field holds an escape character still gives UTF-8.
  EXPECT_TRUE(IsWellFormedUtf8(Mads({{"001", "x"}, {"003", "A\x1B"}, Data("150", "  ", "$aA")})));
}

// The leader has a at offset 6, language material, instead of z. The same call with the same form
// number must then choose the other kind of document from the record alone.
TEST(MadsDocument, BibliographicRecordsGetModsNotMads) {
  Utf8MarcRecordClass record;
  Load(record, {{"001", "x"}, Data("245", "10", "$aT")}, "00000nam a2200000 a 4500");
  const std::string document = record.XMLRecordOut(1);
  // Searched without a bracket, so that neither the start tag nor the end tag of a MADS collection
  // may occur.
  EXPECT_EQ(document.find("madsCollection"), std::string::npos);
  EXPECT_NE(document.find("<modsCollection"), std::string::npos);
}

} // namespace
} // namespace vellum
