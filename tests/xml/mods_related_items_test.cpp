// The relatedItem group of the MODS document: series statements, the version note, name and title
// entries, uniform titles and titles, series uniform titles and related electronic resources;
// which fields give an item, the layout of each kind, roles, values converted and escaped, and the
// group's place in whole documents.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/peer_programs.h"
#include "support/record_builders.h"
#include "support/store_helpers.h"
#include "support/utf8_text.h"

namespace vellum {
namespace {

using test_support::AppendField;
using test_support::BuildRecordText;
using test_support::IsWellFormedUtf8;
using test_support::kBookLeader;
using test_support::Marc;
using test_support::RawField;
using test_support::Utf8Of;

// The related items of a record of an 001 and the fields given.
std::string RelatedItems(const std::vector<RawField> &fields) {
  // The 001 is put in front so that the cases need not list it; it gives no related item itself,
  // as the cases expecting "" show.
  std::vector<RawField> all = {{"001", "ocm00000001"}};
  all.insert(all.end(), fields.begin(), fields.end());
  Utf8MarcRecordClass record;
  record.MarcRecordIn(BuildRecordText(kBookLeader, all));
  std::string document;
  // Calls the writer of this group alone, so the expected texts hold nothing of the title, the
  // notes or the enclosing mods element.
  record.XmlModsRelatedItems(document);
  return document;
}

// Elements each on a line of its own, as children of mods.
std::string Lines(const std::vector<std::string> &elements) {
  // Each element brings the line break before it and none follows, so an empty list means no
  // output.
  std::string text;
  for (const std::string &element : elements)
    text += "\r\n\t\t" + element;
  return text;
}

// A name element as the name assemblers write it inside a related item, on its own line.
std::string NameLine(const std::string &type, const std::string &role, const std::string &parts) {
  // The name line has the same two tabs as the relatedItem around it, not a deeper indent. The
  // parts are passed as finished markup, and the role must already be escaped.
  std::string text = "\r\n\t\t<name type=\"" + type + "\" authority=\"naf\">";
  // An empty role stands for no role element at all, not for an empty one.
  if (!role.empty())
    text += "<role><roleTerm type=\"text\">" + role + "</roleTerm></role>";
  return text + parts + "</name>";
}

// The fields are raw record text, with the indicators in front of the subfields, and the expected
// text is the complete group.
struct Case {
  const char *name;
  std::vector<RawField> fields;
  std::string expected;
};

// Every case is parsed into a record of its own, and a mismatch is reported under the name of the
// case without stopping the others.
void ExpectRelatedItems(const std::vector<Case> &cases) {
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RelatedItems(c.fields), c.expected);
  }
}

// The two blanks are part of the exact text for the 440, the 830 and the last title of a 490. The
// 800, 810 and 811 items have a single blank, so this constant does not fit them.
const std::string kSeries = "<relatedItem  type=\"series\">";

// In a 490 each $a closes the title before it. A title with a $v gets a titleInfo and no type; one
// without a $v is written bare when another $a follows, and as a series when it is the last. So
// "$aFirst.$aSecond" gives a bare "First." and then "Second" as a series. A $v with no $a before
// it has no title to join and is dropped.
TEST(ModsRelatedItems, SeriesStatements) {
  // A 440 always gives an item in these cases, if need be with an empty titleInfo, and a $6 in
  // first place costs it the title even though an $a follows. An 830 with only a $6 gives no item.
  // In the 830 the $v is written before the $p although it comes later in the field, because the
  // elements have a fixed order.
  ExpectRelatedItems({
      {"440 $a $v: two blanks before type, title then part number",
       {{"440", " 0" + Marc("$aSeries ;$vv. 1$xissn")}},
       Lines({kSeries +
              "<titleInfo><title>Series ;</title><partNumber>v. 1</partNumber></titleInfo>"
              "</relatedItem>"})},
      {"440 without $a and $v: an empty titleInfo",
       {{"440", " 0" + Marc("$x1234-5678")}},
       Lines({kSeries + "<titleInfo></titleInfo></relatedItem>"})},
      {"440 whose first subfield is a $6: no title",
       {{"440", " 0" + Marc("$6880-01$aSeries")}},
       Lines({kSeries + "<titleInfo></titleInfo></relatedItem>"})},
      {"490 with first indicator 1: nothing", {{"490", "1 " + Marc("$aSeries ;$vv. 1")}}, ""},
      {"490 $a $v $a $v: two items without type",
       {{"490", "0 " + Marc("$aFirst ;$vv. 1.$aSecond ;$vno. 2")}},
       Lines({"<relatedItem><titleInfo><title>First ;</title><partNumber>v. 1.</partNumber>"
              "</titleInfo></relatedItem>",
              "<relatedItem><titleInfo><title>Second ;</title><partNumber>no. 2</partNumber>"
              "</titleInfo></relatedItem>"})},
      {"490 $a $a: the first title bare, the last a series",
       {{"490", "0 " + Marc("$aFirst.$aSecond")}},
       Lines({"<relatedItem><title>First.</title></relatedItem>",
              kSeries + "<titleInfo><title>Second</title></titleInfo></relatedItem>"})},
      {"490 whose only subfield is a $v: nothing", {{"490", "0 " + Marc("$vv. 3")}}, ""},
      {"490 $v before any $a is dropped; $x passed over; repeated $v joined",
       {{"490", "0 " + Marc("$vv. 0$aTitle$x1234$vv. 1$vpt. 2$aLast")}},
       Lines({"<relatedItem><titleInfo><title>Title</title><partNumber>v. 1 pt. 2</partNumber>"
              "</titleInfo></relatedItem>",
              kSeries + "<titleInfo><title>Last</title></titleInfo></relatedItem>"})},
      {"830 $a $v $h $x: everything inside titleInfo",
       {{"830", " 0" + Marc("$aSeries.$pPart.$hMicroform$vno. 3$x1234-5678")}},
       Lines({kSeries + "<titleInfo><title>Series.</title><partNumber>no. 3</partNumber>"
                        "<partNumber>Part.</partNumber><physicalDescription><form>Microform</form>"
                        "</physicalDescription><identifier type=\"issn\">1234-5678</identifier>"
                        "</titleInfo></relatedItem>"})},
      {"830 with only a $6: nothing", {{"830", " 0" + Marc("$6880-02")}}, ""},
  });
}

// The 730, 740 and 856 give an item only with second indicator 2. The 730 writes its title and
// part number directly into the item, while the 740 wraps everything, the physical description
// included, in a titleInfo.
TEST(ModsRelatedItems, VersionNoteUniformTitleTitleAndMediaType) {
  // The 534 has a fixed element order too: the title precedes the name although $a comes before
  // $t, and the publisher precedes the edition although $b comes before $c. Its $p is not written
  // and gives no item alone. In the 730 the $l joins the title, "Bible. English.", and skips the
  // $p between them, which becomes a part number. The 856 item holds the first $q and not the
  // address.
  ExpectRelatedItems({
      {"534: title and name bare, origin, identifiers",
       {{"534",
         "  " + Marc("$pOriginal:$aAuthor, A.$tThe title.$bEd. 2$cPub,$x1111-2222$z012345")}},
       Lines({"<relatedItem type=\"original\"><title>The title.</title><name>Author, A.</name>"
              "<originInfo><publisher>Pub,</publisher><edition>Ed. 2</edition></originInfo>"
              "<identifier type=\"issn\">1111-2222</identifier>"
              "<identifier type=\"isbn\">012345</identifier></relatedItem>"})},
      {"534 with only a $p: nothing", {{"534", "  " + Marc("$pOriginal version:")}}, ""},
      {"730 with second indicator 2",
       {{"730", "02" + Marc("$aBible.$pN.T.$lEnglish.$hSound recording$x1234-5678")}},
       Lines({"<relatedItem type=\"constituent\"><title>Bible. English.</title>"
              "<partNumber>N.T.</partNumber><physicalDescription><form>Sound recording</form>"
              "</physicalDescription><identifier type=\"issn\">1234-5678</identifier>"
              "</relatedItem>"})},
      {"730 with another second indicator: nothing", {{"730", "0 " + Marc("$aBible.")}}, ""},
      {"740 with second indicator 2: physical description inside titleInfo",
       {{"740", "02" + Marc("$aTitle.$nPart 2,$pThe end.$hMicrofilm")}},
       Lines({"<relatedItem type=\"constituent\"><titleInfo><title>Title.</title>"
              "<partNumber>Part 2,</partNumber><partNumber>The end.</partNumber>"
              "<physicalDescription><form>Microfilm</form></physicalDescription></titleInfo>"
              "</relatedItem>"})},
      {"740 title with a TAB: the rest becomes the title's displayLabel",
       {{"740", "02" + Marc("$aTitle\tLabel")}},
       Lines({"<relatedItem type=\"constituent\"><titleInfo><title displayLabel=\"Label\">Title"
              "</title></titleInfo></relatedItem>"})},
      {"740 with another second indicator: nothing", {{"740", "0 " + Marc("$aTitle.")}}, ""},
      {"856 second indicator 2 with $q",
       {{"856", "42" + Marc("$uhttp://x.org/$qtext/html$qnot this")}},
       Lines({"<relatedItem><internetMediaType>text/html</internetMediaType></relatedItem>"})},
      {"856 second indicator 2 without $q: nothing", {{"856", "42" + Marc("$uhttp://x/")}}, ""},
      {"856 second indicator 1 with $q: nothing", {{"856", "41" + Marc("$qtext/html")}}, ""},
      {"510 and unnamed neighbouring tags: nothing",
       {{"510", "4 " + Marc("$aIndex$tT")},
        {"761", "0 " + Marc("$tT")},
        {"788", "0 " + Marc("$tT")},
        {"820", " 0" + Marc("$aA$tT")},
        {"720", "1 " + Marc("$aA$tT")}},
       ""},
  });
}

// A 700 needs a $t to give an item, whereas an 800 makes do with a $v, or its titleInfo holds the
// part number alone. The name always follows the title, on a line of its own.
TEST(ModsRelatedItems, NameAndTitleEntries) {
  // The 7XX and 8XX conference entries have no titleInfo and use some subfields twice. In the 711
  // the $n is the part number and also ends the name, "Conference (1999) Part 1", while its $v
  // only joins the title. In the 811 the $v does both: it joins the title as "Papers ; no. 5" and
  // is written again as the part number. The $4 of the 810 serves as role and as a namePart of
  // type code.
  ExpectRelatedItems({
      {"700 without $t: nothing", {{"700", "1 " + Marc("$aSmith, J.")}}, ""},
      {"700 with $t: titleInfo, then the personal name on its own line",
       {{"700", "12" + Marc("$aSmith, John,$d1900-$tWorks.$nNo. 1,$pSelections.$lEnglish")}},
       Lines(
           {"<relatedItem type=\"constituent\"><titleInfo><title>Works. English</title>"
            "<partNumber>No. 1,</partNumber><partNumber>Selections.</partNumber></titleInfo>" +
            NameLine("personal", "Contributor",
                     "<namePart>Smith, John,</namePart><namePart type=\"date\">1900-</namePart>") +
            "</relatedItem>"})},
      {"800 without $t but with $v: titleInfo of the part number only",
       {{"800", "1 " + Marc("$aDoe, J.$vv. 2")}},
       Lines({"<relatedItem type=\"series\"><titleInfo><partNumber>v. 2</partNumber></titleInfo>" +
              NameLine("personal", "Contributor", "<namePart>Doe, J.</namePart>") +
              "</relatedItem>"})},
      {"810 $t $v: the part number after the title; corporate name",
       {{"810", "2 " + Marc("$aSociety.$bBranch.$tReports ;$vno. 4$4pbl")}},
       Lines({"<relatedItem type=\"series\"><titleInfo><title>Reports ;</title>"
              "<partNumber>no. 4</partNumber></titleInfo>" +
              NameLine("corporate", "pbl",
                       "<namePart>Society.</namePart><namePart>Branch.</namePart>"
                       "<namePart type=\"code\">pbl</namePart>") +
              "</relatedItem>"})},
      {"711: title and part number bare, then the conference name",
       {{"711", "2 " + Marc("$aConference$d(1999)$tProceedings$vSupplement$nPart 1")}},
       Lines({"<relatedItem type=\"constituent\"><title>Proceedings Supplement</title>"
              "<partNumber>Part 1</partNumber>" +
              NameLine("conference", "", "<namePart>Conference (1999) Part 1</namePart>") +
              "</relatedItem>"})},
      {"811 with $v: part number bare as well",
       {{"811", "2 " + Marc("$aMeeting.$tPapers ;$vno. 5")}},
       Lines({"<relatedItem type=\"series\"><title>Papers ; no. 5</title>"
              "<partNumber>no. 5</partNumber>" +
              NameLine("conference", "", "<namePart>Meeting.</namePart>") + "</relatedItem>"})},
      {"800 without $t, $v or $a: nothing", {{"800", "1 " + Marc("$6880-01")}}, ""},
  });
}

// The rule differs by tag. For a 700 the $e wins over the $4, and Contributor stands in when there
// is no $e. For a 710 the $4 wins over the $e, and an 810 with neither has no role. For a 711 only
// the $4 counts, so "$eHost" gives none.
TEST(ModsRelatedItems, RolesOfNameAndTitleEntries) {
  struct RoleCase {
    const char *name;
    std::vector<RawField> fields;
    std::vector<std::string> roles; // of each item in order; "" for none
  };
  const RoleCase cases[] = {
      {"700 without $e: Contributor", {{"700", "1 " + Marc("$aA$tT")}}, {"Contributor"}},
      {"700 with $e", {{"700", "1 " + Marc("$aA$tT$eeditor$4edt")}}, {"editor"}},
      {"800 without $e: Contributor", {{"800", "1 " + Marc("$aA$tT")}}, {"Contributor"}},
      {"710 with $e and $4: the $4", {{"710", "2 " + Marc("$aA$eauthor$tT$4aut")}}, {"aut"}},
      {"710 with $e only", {{"710", "2 " + Marc("$aA$eauthor$tT")}}, {"author"}},
      {"810 with neither", {{"810", "2 " + Marc("$aA$tT")}}, {""}},
      {"711 with $4; the next 711 without one has none",
       {{"711", "2 " + Marc("$aA$tT$4ctb")}, {"711", "2 " + Marc("$aB$tU$eHost")}},
       {"ctb", ""}},
  };
  // The loop walks through the names of the document in step with the expected roles; names beyond
  // the end of the list are not looked at.
  for (const RoleCase &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string document = RelatedItems(c.fields);
    std::size_t from = 0;
    for (const std::string &role : c.roles) {
      // The blank after "<name" keeps the search from stopping at a namePart.
      const std::size_t name = document.find("<name ", from);
      // Has to stop the test, because substr below would throw when the name is not found.
      ASSERT_NE(name, std::string::npos) << document;
      const std::size_t end = document.find("</name>", name);
      // Cuts out one name element, so that a role belonging to another item cannot satisfy or
      // spoil the check.
      const std::string element = document.substr(name, end - name);
      if (role.empty())
        EXPECT_EQ(element.find("<role>"), std::string::npos) << element;
      else
        EXPECT_NE(element.find("<role><roleTerm type=\"text\">" + role + "</roleTerm></role>"),
                  std::string::npos)
            << element;
      // The next search starts behind this element and so finds the name of the following item.
      from = end;
    }
  }
}

// Only the first 800 has a $v, so a part number left over from it would show up in the titleInfo
// of the second.
TEST(ModsRelatedItems, EachFieldStartsAfresh) {
  // Part numbers and roles of one field never reach the next.
  EXPECT_EQ(
      RelatedItems({{"800", "1 " + Marc("$aA$tT$vv. 1")}, {"800", "1 " + Marc("$aB$tU")}}),
      Lines({"<relatedItem type=\"series\"><titleInfo><title>T</title>"
             "<partNumber>v. 1</partNumber></titleInfo>" +
                 NameLine("personal", "Contributor", "<namePart>A</namePart>") + "</relatedItem>",
             "<relatedItem type=\"series\"><titleInfo><title>U</title></titleInfo>" +
                 NameLine("personal", "Contributor", "<namePart>B</namePart>") +
                 "</relatedItem>"}));
}

// Fills the record with AppendField instead of record text, since the deleted flags are set here
// field by field and subfield by subfield.
TEST(ModsRelatedItems, DeletedFieldsAndSubfieldsGiveNothing) {
  Utf8MarcRecordClass record;
  AppendField(record, {"001", "", {{"9", "ocm1"}}});
  AppendField(record, {"440", " 0", {{"a", "Gone"}}, true});
  AppendField(record, {"830", " 0", {{"a", "Gone too"}}, true});
  // A deleted $a inside a 490 neither ends the pending title nor starts one.
  AppendField(record, {"490", "0 ", {{"a", "Kept"}, {"a", "Gone", true}, {"v", "v. 1"}}});
  // The deleted $a comes first, so the title must be taken from the next live one.
  AppendField(record, {"730", "02", {{"a", "Gone", true}, {"a", "Title"}}});
  std::string document;
  record.XmlModsRelatedItems(document);
  // The 440 and the 830 leave no trace, not even a line break. If the deleted $a of the 490
  // counted, "Kept" would be closed without its $v and written bare.
  EXPECT_EQ(document, Lines({"<relatedItem><titleInfo><title>Kept</title>"
                             "<partNumber>v. 1</partNumber></titleInfo></relatedItem>",
                             "<relatedItem type=\"constituent\"><title>Title</title>"
                             "</relatedItem>"}));
}

TEST(ModsRelatedItems, ValuesAreConvertedOnceAndEscaped) {
  // Joined from two parts because in a single literal the e would be read as a further digit of
  // the hex escape.
  const std::string acuteE = std::string("\xE2") + "e"; // MARC-8: the mark before its letter
  // In UTF-8 the mark follows its letter, so the two change places. Text converted twice would no
  // longer match this form.
  const std::string utf8E = "e" + Utf8Of(0x301);
  // Follows one value into each place it can end up: title, name, form, media type and role. The
  // \x01 is replaced by U+FFFD, as XML 1.0 does not allow it, and the role taken from a $e is
  // converted and escaped like the rest.
  ExpectRelatedItems({
      {"534 texts",
       {{"534", "  " + Marc("$tCaf" + acuteE + " & <co>$aA\x01")}},
       Lines({"<relatedItem type=\"original\"><title>Caf" + utf8E +
              " &amp; &lt;co&gt;</title><name>A" + Utf8Of(0xFFFD) + "</name></relatedItem>"})},
      {"730 $h and 856 $q",
       {{"730", "02" + Marc("$aT$h<&" + acuteE + ">")}, {"856", "42" + Marc("$q\"a'&")}},
       Lines({"<relatedItem type=\"constituent\"><title>T</title><physicalDescription><form>"
              "&lt;&amp;" +
                  utf8E + "&gt;</form></physicalDescription></relatedItem>",
              "<relatedItem><internetMediaType>&quot;a&apos;&amp;</internetMediaType>"
              "</relatedItem>"})},
      {"700 role from $e",
       {{"700", "1 " + Marc("$aA$tT$e" + acuteE + "d.&")}},
       Lines({"<relatedItem type=\"constituent\"><titleInfo><title>T</title></titleInfo>" +
              NameLine("personal", utf8E + "d.&amp;", "<namePart>A</namePart>") +
              "</relatedItem>"})},
  });
}

// The related items of a whole document: from the first relatedItem to the last end tag.
std::string RelatedItemsOf(const std::string &document) {
  // Starting at the tag itself leaves out the line break and tabs before the first item, which
  // matters to the count made from this text.
  const std::size_t first = document.find("<relatedItem");
  const std::size_t last = document.rfind("</relatedItem>");
  // Without this check a missing item would make substr throw; an empty result is returned
  // instead.
  if (first == std::string::npos || last == std::string::npos)
    return {};
  // The end tag is 14 characters long and is kept in the result.
  return document.substr(first, last + 14 - first);
}

// Holds one field for most kinds of related item, and a 490 that gives two. The 008, 245 and 500
// give none; the note from the 500 marks where the group before ends. Adding or removing a field
// here changes the number of items expected in the test below.
const std::vector<RawField> kManyKinds = {
    {"008", test_support::Book008()},
    {"245", "10" + Marc("$aTitle.")},
    {"440", " 0" + Marc("$aSeries$vv. 1")},
    {"490", "0 " + Marc("$aS1$vv. 1$aS2")},
    {"500", "  " + Marc("$aA note.")},
    {"534", "  " + Marc("$pOriginal:$tT$aA$cC")},
    {"700", "1 " + Marc("$aA$tT")},
    {"711", "2 " + Marc("$aC$tT")},
    {"730", "02" + Marc("$aU$hH")},
    {"740", "02" + Marc("$aV")},
    {"773", "0 " + Marc("$tHost$gp. 1$q1:2")},
    {"800", "1 " + Marc("$aB$tS$vv. 2")},
    {"830", " 0" + Marc("$aS$vv. 3")},
    {"856", "42" + Marc("$qtext/html")},
};

TEST(ModsRelatedItems, SameInEveryModsFormAfterTheNotes) {
  // One entry for each form in the loop; a further form needs a larger array, as the index is not
  // checked.
  std::string items[2];
  int at = 0;
  for (const Long form : {1, 5}) {
    SCOPED_TRACE(form);
    Utf8MarcRecordClass record;
    record.MarcRecordIn(BuildRecordText(kBookLeader, kManyKinds));
    const std::string document = record.XMLRecordOut(form);
    const std::size_t note = document.find("<note>A note.</note>");
    const std::size_t item = document.find("<relatedItem");
    ASSERT_NE(note, std::string::npos);
    ASSERT_NE(item, std::string::npos);
    // Together with the next check this places the whole group: the first item after the note, and
    // the last one before mods is closed.
    EXPECT_LT(note, item);
    EXPECT_LT(document.rfind("</relatedItem>"), document.find("</mods>"));
    items[at++] = RelatedItemsOf(document);
  }
  // The items must be the same text in both forms, so counting them in one is enough.
  EXPECT_EQ(items[0], items[1]);
  // One item per kind, the 490 giving two.
  std::size_t count = 0;
  // Searches with the line break and tabs in front, which matches start tags alone. The cut-out
  // text begins at its first tag without them, so that item is not counted here.
  for (std::size_t from = items[0].find("\r\n\t\t<relatedItem"); from != std::string::npos;
       from = items[0].find("\r\n\t\t<relatedItem", from + 1))
    ++count;
  // Eleven are counted and the first is added: one each from the 440, 534, 700, 711, 730, 740,
  // 773, 800, 830 and 856, and two from the 490.
  EXPECT_EQ(count + 1, 12u) << items[0];
}

TEST(ModsRelatedItems, HostileValuesGiveWellFormedDocuments) {
  VELLUM_NEED_PROGRAM("xmllint", "libxml2-utils");
  // Holds the markup characters, a control character, stray high bytes and, last, a MARC-8 escape
  // sequence that selects another character set.
  const std::string bad = "<&>\"'\x01\xFF\xE2\x1B(N";
  std::vector<RawField> fields = {{"245", "10" + Marc("$aTitle.")}};
  for (const char *tag : {"440", "490", "534", "700", "710", "711", "730", "740", "800", "810",
                          "811", "830", "856"}) {
    // These indicators open every tag in the list: first indicator 0 is not the 1 that silences a
    // 490, and second indicator 2 is what the 730, 740 and 856 require.
    std::string text = "02";
    for (const char code : std::string("6atvxnpqhzbcde4")) {
      // The TAB between the two copies leads into the displayLabel path, so the same characters
      // also reach an attribute value. The second copy stands behind the escape sequence of the
      // first.
      text += Marc(std::string("$") + code + bad + "\t" + bad);
    }
    fields.push_back({tag, text});
  }
  Utf8MarcRecordClass record;
  record.MarcRecordIn(BuildRecordText(kBookLeader, fields));
  const std::string document = record.XMLRecordOut(1);
  // Makes sure that the group is there at all, since a document without related items would pass
  // the checks below and prove nothing about them.
  ASSERT_NE(document.find("<relatedItem"), std::string::npos);
  EXPECT_TRUE(IsWellFormedUtf8(document));
  EXPECT_TRUE(test_support::XmllintAccepts(document, "mods_related_items_hostile.xml")) << document;
}

} // namespace
} // namespace vellum
