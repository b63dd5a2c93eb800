// The MODS groups after originInfo: language, physicalDescription, abstract and tableOfContents,
// targetAudience, the notes and the statement of responsibility; the enriched variant's
// differences, and values converted, made safe and escaped.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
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

using Writer = std::function<void(Utf8MarcRecordClass &, std::string &)>;

// An 008 of blanks with the date entered, and the values given at their 0-based positions.
std::string Field008(const std::vector<std::pair<std::size_t, std::string>> &values) {
  // The date's 6 characters and 34 blanks make 40, so positions run from 0 to 39. A position
  // beyond the end makes replace throw.
  std::string text = "850101" + std::string(34, ' ');
  // Values overwrite blanks one for one: {35, "eng"} fills 35 to 37 and leaves the length at 40. A
  // value running past position 39 would lengthen the field.
  for (const auto &[position, value] : values)
    text.replace(position, value.size(), value);
  return text;
}

// A 007 of the length given, category c, the values given at their 0-based positions.
std::string Field007(std::size_t length, const std::vector<std::pair<std::size_t, char>> &values) {
  // The length has to be at least 2: the subtraction is unsigned, so 0 or 1 would wrap to a huge
  // count. Field007(12, {{11, 'a'}}) gives "cr", nine fill characters and a final "a".
  std::string text = "cr" + std::string(length - 2, '|');
  // Indexing is unchecked, so a position has to be below the length. Position 0 may be given too,
  // which replaces the category c.
  for (const auto &[position, value] : values)
    text[position] = value;
  return text;
}

// A leader whose type of record (06) and bibliographic level (07) are given.
std::string LeaderOf(const std::string &typeAndLevel) {
  // Works on a copy, so the shared book leader stays as it is for the other tests.
  std::string leader = kBookLeader;
  // Exactly two characters are replaced. A shorter or longer argument would shift the leader
  // positions after 07.
  leader.replace(6, 2, typeAndLevel);
  return leader;
}

// The number of live fields, to show that the record loaded whole.
std::size_t FieldCount(Utf8MarcRecordClass &record) {
  // Walks the record from its first field, so the record's current field moves. Written calls this
  // before the writer runs, not between the writer and its result.
  std::size_t count = 0;
  for (bool moved = record.FldMoveFirst(true); moved; moved = record.FldMoveNext(true))
    ++count;
  return count;
}

// Builds a record text from the leader and the fields, loads it into a fresh record and returns
// what one writer puts into an empty string. Each call has its own record because a writer may
// change it, as the notes writer does when it shortens 245 $c.
std::string Written(const std::string &leader, const std::vector<RawField> &fields,
                    const Writer &write) {
  // An 001 keeps even a record of one short field above the length a record needs.
  std::vector<RawField> all = {{"001", "ocm00000001"}};
  // The given fields keep their order behind the 001, which matters where a test depends on which
  // of several equal tags comes first.
  all.insert(all.end(), fields.begin(), fields.end());
  Utf8MarcRecordClass record;
  record.MarcRecordIn(BuildRecordText(leader, all));
  // A field lost in loading could make a case that expects nothing pass for the wrong reason, so
  // the count is compared before the writer runs.
  EXPECT_EQ(FieldCount(record), all.size());
  std::string document;
  write(record, document);
  return document;
}

// Elements that are children of mods, each on its own line.
std::string Lines(const std::vector<std::string> &elements) {
  // The break and the two tabs come before an element and nothing follows the last one. An empty
  // list gives an empty string, while an empty element gives a bare "\r\n\t\t", which is how a
  // field that yields no content shows in the output.
  std::string text;
  for (const std::string &element : elements)
    text += "\r\n\t\t" + element;
  return text;
}

// Wraps children, one tab deeper than the group itself. An empty list would still give the opening
// and closing tags, so tests that expect no group compare with "" instead.
std::string Physical(const std::vector<std::string> &children) {
  std::string text = "\r\n\t\t<physicalDescription>";
  for (const std::string &child : children)
    text += "\r\n\t\t\t" + child;
  return text + "\r\n\t\t</physicalDescription>";
}

// The code is inserted as it stands, so a test has to pass text that is already escaped, such as
// "e&amp;g".
std::string Language(const std::string &code, const std::string &authority = "iso639-2b") {
  return "<language><languageTerm type=\"code\" authority=\"" + authority + "\">" + code +
         "</languageTerm></language>";
}

// Covers only forms with the marcform authority. Those from a $h carry authority gmd and the one
// from 256 has no attribute, so the tests spell these out.
std::string Form(const std::string &form) {
  return "<form authority=\"marcform\">" + form + "</form>";
}

// Shared by two sources: a matching 007 of a computer file, and the fixed elements of the enriched
// variant. A document can therefore hold it twice.
const std::string kDigitalOrigin = "<digitalOrigin>reformatted digital</digitalOrigin>";

// One row of a table test: a record and the exact text one writer should give for it.
struct Case {
  // Shown through SCOPED_TRACE when the row fails, so it should tell the rows of a table apart.
  const char *name;
  std::string leader;
  // Without an 001, since Written puts one in front.
  std::vector<RawField> fields;
  // The whole output, compared for equality, so an extra line break fails the row as much as a
  // wrong value does.
  std::string expected;
};

// Runs a table against one writer. Rows are independent, each with its own record, and a mismatch
// does not stop the rows after it.
void ExpectWritten(const std::vector<Case> &cases, const Writer &write) {
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Written(c.leader, c.fields, write), c.expected);
  }
}

// The writers adapt the record's export methods to one signature, so that Written and
// ExpectWritten can drive any of them.
const Writer kLanguage = [](Utf8MarcRecordClass &r, std::string &d) { r.XmlModsLanguage(d); };
const Writer kAbstract = [](Utf8MarcRecordClass &r, std::string &d) {
  r.XmlModsAbstractAndContents(d);
};
const Writer kAudience = [](Utf8MarcRecordClass &r, std::string &d) { r.XmlModsTargetAudience(d); };
// The flag is captured by value, because the returned function is called after this one has ended.
Writer PhysicalWriter(bool enriched) {
  return [enriched](Utf8MarcRecordClass &r, std::string &d) {
    r.XmlModsPhysicalDescription(d, enriched);
  };
}
Writer NotesWriter(bool enriched) {
  return [enriched](Utf8MarcRecordClass &r, std::string &d) { r.XmlModsNotes(d, enriched); };
}

// ---- language ----

TEST(ModsLanguage, CodesOfThe041AndOfThe008) {
  // Its language fills 35 to 37. It is also put beside an 041 to show that the 041 wins.
  const std::string eng008 = Field008({{35, "eng"}});
  // Codes are cut from the subfields in threes. "engfr" gives eng and drops the rest "fr"; "en" is
  // kept because it is a first piece; "frenchxx" gives fre and nch and drops "xx". Escaping has to
  // come after the cut: "e&gx<y" is cut into "e&g" and "x<y", whereas escaping first would let a
  // cut fall inside "&amp;". The 008 is read only when there is no 041 at all, even if the 041
  // fields present yield nothing.
  ExpectWritten(
      {
          {"041 $a engfre $d ger",
           kBookLeader,
           {{"008", eng008}, {"041", "1 " + Marc("$aengfre$bspa$dger")}},
           Lines({Language("eng"), Language("fre"), Language("ger")})},
          {"a rest of one or two characters is dropped; the first piece always taken",
           kBookLeader,
           {{"041", "0 " + Marc("$aengfr$aen$afrenchxx")}},
           Lines({Language("eng"), Language("en"), Language("fre"), Language("nch")})},
          {"$2 rfc3066 is the authority; any other $2 gives nothing",
           kBookLeader,
           {{"041", "07" + Marc("$aen$2rfc3066")}, {"041", "07" + Marc("$afre$2iso639-3")}},
           Lines({Language("en", "rfc3066")})},
          {"an 041 giving nothing still keeps the 008 out",
           kBookLeader,
           {{"008", eng008}, {"041", "07" + Marc("$afre$2other")}, {"041", "0 " + Marc("$bger")}},
           ""},
          {"no 041: the 008", kBookLeader, {{"008", eng008}}, Lines({Language("eng")})},
          {"no 041: three blanks", kBookLeader, {{"008", Field008({})}}, ""},
          {"no 041: fill characters", kBookLeader, {{"008", Field008({{35, "|||"}})}}, ""},
          {"no 041, no 008: an empty term",
           kBookLeader,
           {{"245", "00" + Marc("$aT")}},
           Lines({Language("")})},
          {"values escaped after the cut",
           kBookLeader,
           {{"041", "0 " + Marc("$ae&gx<y")}},
           Lines({Language("e&amp;g"), Language("x&lt;y")})},
          {"008 value escaped",
           kBookLeader,
           {{"008", Field008({{35, "a&b"}})}},
           Lines({Language("a&amp;b")})},
      },
      kLanguage);
}

// Fields are appended to the record directly here, since a subfield's deleted mark is given as a
// flag and not as record text.
TEST(ModsLanguage, DeletedSubfieldsGiveNoCodeAndEmptyOnesAnEmptyCode) {
  Utf8MarcRecordClass record;
  // The third value, true, marks the $a "fre" as deleted. The $e has no text but is live, so it
  // still yields a term, in its place between eng and ger.
  AppendField(record, {"041", "0 ", {{"a", "eng"}, {"a", "fre", true}, {"e", ""}, {"d", "ger"}}});
  std::string document;
  record.XmlModsLanguage(document);
  // An empty subfield still gives its first (empty) piece.
  EXPECT_EQ(document, Lines({Language("eng"), Language(""), Language("ger")}));
}

// ---- physicalDescription ----

TEST(ModsPhysicalDescription, FormOfItemByFormat) {
  // One 008 code at one position for one type of record, with the complete list of children it
  // should lead to.
  struct FormCase {
    std::string typeAndLevel;
    std::size_t position;
    std::string code;
    std::vector<std::string> children;
  };
  // Most types are read at 008/23, while e and g are read at 008/29, so a code at the other
  // position leaves the blank that counts as print. A blank gives print for a, c and m but nothing
  // for j and p, and a serial gives nothing for either code tried. A computer file adds an
  // electronic form of its own: a blank gives print and electronic, "s" gives electronic twice,
  // and "o" gives only the added one.
  const FormCase cases[] = {
      {"am", 23, "r", {Form("print")}},
      {"am", 23, " ", {Form("print")}},
      {"am", 23, "a", {Form("microfilm")}},
      {"am", 23, "b", {Form("microfiche")}},
      {"am", 23, "f", {Form("braille")}},
      {"am", 23, "s", {Form("electronic")}},
      {"am", 23, "q", {}},
      {"am", 29, "a", {Form("print")}}, // 008/23 stays blank
      {"cm", 23, " ", {Form("print")}},
      {"dm", 23, "r", {Form("print")}},
      {"jm", 23, " ", {}},
      {"jm", 23, "f", {Form("braille")}},
      {"em", 29, "a", {Form("microfilm")}},
      {"em", 23, "a", {Form("print")}}, // 008/29 stays blank
      {"gm", 29, "s", {Form("electronic")}},
      {"as", 23, "a", {}},
      {"as", 23, " ", {}},
      {"pm", 23, " ", {}},
      {"mm", 23, " ", {Form("print"), Form("electronic")}},
      {"mm", 23, "s", {Form("electronic"), Form("electronic")}},
      {"mm", 23, "o", {Form("electronic")}},
  };
  // The trace spells out type, position and code, because these rows have no name.
  for (const FormCase &c : cases) {
    SCOPED_TRACE(c.typeAndLevel + " 008/" + std::to_string(c.position) + " \"" + c.code + "\"");
    // Everything in the 008 but the one code stays blank, so the children can come only from that
    // code and the type of record.
    const std::string written =
        Written(LeaderOf(c.typeAndLevel), {{"008", Field008({{c.position, c.code}})}},
                PhysicalWriter(false));
    // Without children the group itself is left out, not written empty.
    EXPECT_EQ(written, c.children.empty() ? "" : Physical(c.children));
  }
  // A book without an 008 gets no form: print comes from a blank that is there, not from a missing
  // field.
  EXPECT_EQ(Written(kBookLeader, {{"245", "00" + Marc("$aT")}}, PhysicalWriter(false)), "");
}

// An 007 matches when position 11 holds a or b, or when it is too short to have a position 11. The
// category at position 0 plays no part.
TEST(ModsPhysicalDescription, DigitalOriginOfAComputerFileFromItsFirstMatching007) {
  // For a computer file the blank 008/23 gives print and electronic, so the group is written in
  // these cases even when no 007 matches.
  const std::string blank008 = Field008({});
  struct OriginCase {
    const char *name;
    std::vector<RawField> fields;
    std::vector<std::string> children;
  };
  // In the last case the first 007 fails with u, the second matches with a, and the third, "co",
  // would match by its length. Still only one element is expected.
  const OriginCase cases[] = {
      {"007/11 a", {{"007", Field007(12, {{11, 'a'}})}}, {kDigitalOrigin}},
      {"007/11 b of any category",
       {{"007", Field007(14, {{0, 'h'}, {11, 'b'}})}},
       {kDigitalOrigin}},
      {"a 007 shorter than 12 counts", {{"007", "cr"}}, {kDigitalOrigin}},
      {"007/11 u does not", {{"007", Field007(12, {{11, 'u'}})}}, {}},
      {"one element for two matches",
       {{"007", Field007(13, {{11, 'u'}})}, {"007", Field007(12, {{11, 'a'}})}, {"007", "co"}},
       {kDigitalOrigin}},
  };
  // The expected list puts the digital origin ahead of the two forms, whatever the order of the
  // fields.
  for (const OriginCase &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<RawField> fields = c.fields;
    fields.insert(fields.begin(), {"008", blank008});
    std::vector<std::string> children = c.children;
    children.push_back(Form("print"));
    children.push_back(Form("electronic"));
    EXPECT_EQ(Written(LeaderOf("mm"), fields, PhysicalWriter(false)), Physical(children));
  }
  // Only a computer file reads it.
  EXPECT_EQ(Written(LeaderOf("as"), {{"007", Field007(12, {{11, 'a'}})}}, PhysicalWriter(false)),
            "");
}

TEST(ModsPhysicalDescription, ChildrenFromTheDataFields) {
  // A serial keeps the marcform forms out of the expected text, so only the fields of each case
  // show in it.
  const std::string serial = LeaderOf("as"); // no form of item
  // An extent starts at the first $a, or failing that $b, then $c, then $e, and takes what
  // follows: "$c28 cm$a1 v.\tLabel$e1 map" loses the earlier $c and the label and gives "1 v. 1
  // map". Reformatting quality needs category c and a position 13, so an 007 of 13 characters
  // gives none. $n and $d are taken from the first 300 only, though each 300 may give an extent;
  // "source//Reprint" becomes a note of type source, and an empty side gives no note.
  ExpectWritten(
      {
          {"gmd of 242, 245, 246 only, first $h",
           serial,
           {{"240", "10" + Marc("$aU$hsound")},
            {"242", "10" + Marc("$aT$h[map]")},
            {"245", "10" + Marc("$aT$h[electronic resource] &$hsecond")},
            {"246", "1 " + Marc("$aT$h[text]")},
            {"247", "10" + Marc("$aT$h[x]")}},
           Physical({"<form authority=\"gmd\">[map]</form>",
                     "<form authority=\"gmd\">[electronic resource] &amp;</form>",
                     "<form authority=\"gmd\">[text]</form>"})},
          {"256 $a as a form without attributes",
           serial,
           {{"256", "  " + Marc("$aComputer data.")}, {"256", "  " + Marc("$aSecond")}},
           Physical({"<form>Computer data.</form>"})},
          {"300 $a and $c joined; a 300 with only $3 gives no extent",
           serial,
           {{"300", "  " + Marc("$a1 v. :$bill. ;$c28 cm.")}, {"300", "  " + Marc("$3disc")}},
           Physical({"<extent>1 v. : ill. ; 28 cm.</extent>"})},
          {"300 from its first $a on, TAB labels dropped",
           serial,
           {{"300", "  " + Marc("$c28 cm$a1 v.\tLabel$e1 map")}},
           Physical({"<extent>1 v. 1 map</extent>"})},
          {"300 without $a from $b, then $c, then $e",
           serial,
           {{"300", "  " + Marc("$cC$bB")},
            {"300", "  " + Marc("$eE$cC")},
            {"300", "  " + Marc("$eE")}},
           Physical({"<extent>B</extent>", "<extent>C</extent>", "<extent>E</extent>"})},
          {"300 $a that is a TAB and a label: an empty child, the group written",
           serial,
           {{"300", "  " + Marc("$a\tLabel")}},
           "\r\n\t\t<physicalDescription>\r\n\t\t\t\r\n\t\t</physicalDescription>"},
          {"856 $q as internetMediaType",
           serial,
           {{"856", "40" + Marc("$uhttp://x$qtext/html")},
            {"856", "40" + Marc("$uhttp://y")},
            {"856", "41" + Marc("$qimage/jpeg$qsecond")}},
           Physical({"<internetMediaType>text/html</internetMediaType>",
                     "<internetMediaType>image/jpeg</internetMediaType>"})},
          {"reformatting quality of electronic 007s",
           serial,
           {{"007", Field007(13, {})},
            {"007", Field007(14, {{13, 'p'}})},
            {"007", Field007(14, {{13, 'r'}})},
            {"007", Field007(20, {{13, 'a'}})},
            {"007", Field007(14, {{13, 'n'}})},
            {"007", Field007(14, {{0, 'h'}, {13, 'a'}})}},
           Physical({"<reformattingQuality>preservation</reformattingQuality>",
                     "<reformattingQuality>replacement</reformattingQuality>",
                     "<reformattingQuality>access</reformattingQuality>"})},
          {"first 300: $n split at //, $d as physical facets",
           serial,
           {{"300", "  " + Marc("$a1 v.$nsource//Reprint$dSome facets$nother//x")},
            {"300", "  " + Marc("$a2 v.$nsecond//y$dz")}},
           Physical({"<extent>1 v.</extent>", "<extent>2 v.</extent>",
                     "<note type=\"source\">Reprint</note>",
                     "<note displayLabel=\"Physical facets\">Some facets</note>"})},
          {"$n without // or with an empty side gives nothing",
           serial,
           {{"300", "  " + Marc("$nno delimiter")}, {"300", "  " + Marc("$n//x")}},
           ""},
          {"$n with an empty text after //", serial, {{"300", "  " + Marc("$na&b//")}}, ""},
          {"$n type escaped",
           serial,
           {{"300", "  " + Marc("$n\"a\"&b//<c>")}},
           Physical({"<note type=\"&quot;a&quot;&amp;b\">&lt;c&gt;</note>"})},
      },
      PhysicalWriter(false));
}

// Gives one record a source for each kind of child, so that a change in their order shows even if
// each child is still right by itself.
TEST(ModsPhysicalDescription, ChildrenInTheirOrderAndTheEnrichedVariant) {
  // 007/11 b gives the digital origin and 007/13 p the reformatting quality. 008/23 s on a
  // computer file gives electronic twice.
  const std::vector<RawField> fields = {
      {"007", Field007(14, {{11, 'b'}, {13, 'p'}})},      {"008", Field008({{23, "s"}})},
      {"245", "10" + Marc("$aT$h[electronic resource]")}, {"256", "  " + Marc("$aData.")},
      {"300", "  " + Marc("$a1 disc$dfacets")},           {"856", "40" + Marc("$qtext/plain")},
  };
  // The children are kept in two lists because the enriched variant puts its own elements between
  // them, after the gmd form and before the form from 256.
  const std::vector<std::string> before = {kDigitalOrigin, Form("electronic"), Form("electronic"),
                                           "<form authority=\"gmd\">[electronic resource]</form>"};
  const std::vector<std::string> after = {
      "<form>Data.</form>",
      "<extent>1 disc</extent>",
      "<internetMediaType>text/plain</internetMediaType>",
      "<reformattingQuality>preservation</reformattingQuality>",
      "<note displayLabel=\"Physical facets\">facets</note>",
  };
  std::vector<std::string> plain = before;
  plain.insert(plain.end(), after.begin(), after.end());
  EXPECT_EQ(Written(LeaderOf("mm"), fields, PhysicalWriter(false)), Physical(plain));

  // The enriched list differs from the plain one only by the two elements at the seam.
  std::vector<std::string> enriched = before;
  enriched.push_back("<internetMediaType>image</internetMediaType>");
  // This is the second digital origin of the document. The enriched variant adds its own even when
  // an 007 has already given one.
  enriched.push_back(kDigitalOrigin);
  enriched.insert(enriched.end(), after.begin(), after.end());
  EXPECT_EQ(Written(LeaderOf("mm"), fields, PhysicalWriter(true)), Physical(enriched));

  // Code 5 gives every record a physicalDescription.
  EXPECT_EQ(Written(LeaderOf("as"), {}, PhysicalWriter(true)),
            Physical({"<internetMediaType>image</internetMediaType>", kDigitalOrigin}));
}

// ---- abstract, tableOfContents, targetAudience ----

TEST(ModsAbstractAndContents, EachFieldOnItsLineEvenWhenEmpty) {
  // Subfields are joined with a space in the order they stand: $t "First /", $r "A. --" and $g
  // "pt. 2." give "First / A. -- pt. 2.". Only the first $u becomes the link. A 520 without $a or
  // $b leaves its line break and tabs but no element. The attribute is spelled simplelink here and
  // simpleLink in the notes, and XML names are case-sensitive, so the two expected spellings must
  // not be merged.
  ExpectWritten(
      {
          {"520 $a and $b joined, $c not taken",
           kBookLeader,
           {{"520", "  " + Marc("$aSummary.$cSource$bMore.")}},
           Lines({"<abstract>Summary. More.</abstract>"})},
          {"520 with only $3: an empty line",
           kBookLeader,
           {{"520", "  " + Marc("$3part")}},
           "\r\n\t\t"},
          {"520 $u as a lower-case simplelink, escaped",
           kBookLeader,
           {{"520", "  " + Marc("$aText$uhttp://x?a=1&b=2$uhttp://second")}},
           Lines({"<abstract xlink:simplelink=\"http://x?a=1&amp;b=2\">Text</abstract>"})},
          {"520 TAB label as displayLabel",
           kBookLeader,
           {{"520", "  " + Marc("$aText\tReview")}},
           Lines({"<abstract displayLabel=\"Review\">Text</abstract>"})},
          {"every 520 before every 505; 505 joins $a $g $r $t",
           kBookLeader,
           {{"505", "00" + Marc("$tFirst /$rA. --$gpt. 2.$uhttp://toc$8x")},
            {"520", "  " + Marc("$aOne")},
            {"505", "0 " + Marc("$aAll.")},
            {"520", "  " + Marc("$aTwo")}},
           Lines({"<abstract>One</abstract>", "<abstract>Two</abstract>",
                  "<tableOfContents xlink:simplelink=\"http://toc\">First / A. -- pt. 2."
                  "</tableOfContents>",
                  "<tableOfContents>All.</tableOfContents>"})},
      },
      kAbstract);
}

// The 521 fields are read for any type of record tried here, a serial included, while 008/22
// depends on the type.
TEST(ModsTargetAudience, The521FieldsThenThe008ForBooksComputerFilesVisualsAndMusic) {
  // Only the opening tag; each expected value adds its text and the closing tag.
  const std::string marctarget = "<targetAudience authority=\"marctarget\">";
  ExpectWritten(
      {
          {"521 $a $b, an empty one, a label",
           LeaderOf("as"),
           {{"521", "  " + Marc("$aGrades 3-5.$bSource.")},
            {"521", "  " + Marc("$3x")},
            {"521", "8 " + Marc("$aAdults\tAudience")}},
           Lines({"<targetAudience>Grades 3-5. Source.</targetAudience>", "",
                  "<targetAudience displayLabel=\"Audience\">Adults</targetAudience>"})},
          {"008/22 after the 521s",
           kBookLeader,
           {{"008", Field008({{22, "j"}})}, {"521", "  " + Marc("$aKids")}},
           Lines({"<targetAudience>Kids</targetAudience>",
                  marctarget + "juvenile</targetAudience>"})},
          {"a serial never reads 008/22", LeaderOf("as"), {{"008", Field008({{22, "j"}})}}, ""},
          {"a map never reads 008/22", LeaderOf("em"), {{"008", Field008({{22, "a"}})}}, ""},
      },
      kAudience);
  // An empty second value means that no element is expected. Three codes, b, c and j, share
  // juvenile, while a blank, a fill character and the unlisted z give nothing.
  const std::pair<std::string, std::string> codes[] = {
      {"a", "preschool"},
      {"b", "juvenile"},
      {"c", "juvenile"},
      {"j", "juvenile"},
      {"d", "adolescent"},
      {"e", "adult"},
      {"f", "specialized"},
      {"g", "general"},
      {" ", ""},
      {"|", ""},
      {"z", ""},
  };
  // The four types are crossed with the eleven codes, making 44 records. The loop variable is a
  // std::string because the trace below joins it to a literal with +, which two char pointers
  // would not allow.
  for (const std::string typeAndLevel : {"am", "mm", "gm", "cm"}) {
    for (const auto &[code, audience] : codes) {
      SCOPED_TRACE(typeAndLevel + " 008/22 \"" + code + "\"");
      // The record has no 521, so anything written comes from 008/22.
      EXPECT_EQ(Written(LeaderOf(typeAndLevel), {{"008", Field008({{22, code}})}}, kAudience),
                audience.empty() ? "" : Lines({marctarget + audience + "</targetAudience>"}));
    }
  }
}

// ---- notes and the statement of responsibility ----

TEST(ModsNotes, WhichFieldsAreNotesAndHowTheyAreWritten) {
  // The label is taken from the first subfield even when that one is not shown:
  // "$3x\tFirst$aNote\tDropped" gives the label First and the content Note. A 500 shows only its
  // $a subfields, while the 504 shows all but $u, $6 and $8. The last case places a 530 and a 590
  // among fields that are not notes, to fix both sides of the choice.
  ExpectWritten(
      {
          {"500: only $a, no type",
           kBookLeader,
           {{"500", "  " + Marc("$aA note.$5DLC$aMore")}},
           Lines({"<note>A note. More</note>"})},
          {"500 $a with a TAB: label after it, content before it",
           kBookLeader,
           {{"500", "  " + Marc("$aContent\tLabel")}},
           Lines({"<note displayLabel=\"Label\">Content</note>"})},
          {"500 label from its first subfield whatever its code",
           kBookLeader,
           {{"500", "  " + Marc("$3x\tFirst$aNote\tDropped")}},
           Lines({"<note displayLabel=\"First\">Note</note>"})},
          {"500 without $a: an empty line",
           kBookLeader,
           {{"500", "  " + Marc("$5DLC")}},
           "\r\n\t\t"},
          {"504: every subfield but $u, $6 and $8",
           kBookLeader,
           {{"504", "  " + Marc("$6880-01$aBibliography$bp. 9$uhttp://b$8 1$3x$9y")}},
           Lines({"<note xlink:simpleLink=\"http://b\">Bibliography p. 9 x y</note>"})},
          {"511 performers, 518 venue, link before type",
           kBookLeader,
           {{"511", "0 " + Marc("$aCast$uhttp://c")}, {"518", "  " + Marc("$aRecorded")}},
           Lines({"<note xlink:simpleLink=\"http://c\" type=\"performers\">Cast</note>",
                  "<note type=\"venue\">Recorded</note>"})},
          {"505, 506, 510, 520, 521, 539, 540 are no notes",
           kBookLeader,
           {{"505", "0 " + Marc("$aa")},
            {"506", "  " + Marc("$ab")},
            {"510", "  " + Marc("$ac")},
            {"520", "  " + Marc("$ad")},
            {"521", "  " + Marc("$ae")},
            {"530", "  " + Marc("$aAlso available as microfilm.")},
            {"539", "  " + Marc("$af")},
            {"540", "  " + Marc("$ag")},
            {"590", "  " + Marc("$aLocal")}},
           Lines({"<note>Also available as microfilm.</note>", "<note>Local</note>"})},
      },
      NotesWriter(false));
}

// Searching with a text leaves a condition in the record. If the export's own walk took it over,
// only the fields holding that text would be written.
TEST(ModsNotes, ACallersTextConditionDoesNotFilterTheWalk) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn(BuildRecordText(kBookLeader, {{"001", "ocm00000001"},
                                                    {"500", "  " + Marc("$aFirst note")},
                                                    {"500", "  " + Marc("$aSecond note")},
                                                    {"300", "  " + Marc("$a1 v.")},
                                                    {"300", "  " + Marc("$a2 v.")}}));
  // Asserted, because without a search that succeeds there would be no condition left for the
  // export to ignore. "SECOND" matches only the second 500, so a filtered walk would lose the
  // first note.
  ASSERT_TRUE(record.FldFindFirst("500 300", "SECOND"));
  std::string document;
  record.XmlModsNotes(document, false);
  EXPECT_EQ(document, Lines({"<note>First note</note>", "<note>Second note</note>"}));
  // The same check for the 300 fields: "2 V" matches only the second one, yet both extents are
  // expected.
  ASSERT_TRUE(record.FldFindFirst("500 300", "2 V"));
  // Emptied so that the comparison below sees the text of the second export alone.
  document.clear();
  record.XmlModsPhysicalDescription(document, false);
  EXPECT_EQ(document, Physical({"<extent>1 v.</extent>", "<extent>2 v.</extent>"}));
}

// The enriched variant goes by the note's text, not its tag: a 500 that begins "Also available as"
// is left out, while a 530 reading "Also available in print." stays.
TEST(ModsNotes, EnrichedVariantSkipsNotesOfOtherAvailableForms) {
  const std::vector<RawField> fields = {
      {"530", "  " + Marc("$aAlso available as microfilm.")},
      {"530", "  " + Marc("$aAlso available in print.")},
      {"500", "  " + Marc("$aAlso available as: x /")},
  };
  // The plain variant writes all three, which shows that the shorter enriched result comes from
  // the flag and not from the fields.
  EXPECT_EQ(
      Written(kBookLeader, fields, NotesWriter(false)),
      Lines({"<note>Also available as microfilm.</note>", "<note>Also available in print.</note>",
             "<note>Also available as: x /</note>"}));
  EXPECT_EQ(Written(kBookLeader, fields, NotesWriter(true)),
            Lines({"<note>Also available in print.</note>"}));
}

TEST(ModsNotes, StatementOfResponsibilityLastAndTheTabCutStays) {
  // Left open, without its closing bracket, because a displayLabel may follow the type.
  const std::string sor = "<note type=\"statement of responsibility\"";
  // Two 245 fields and two $c subfields show that only the first $c of the first 245 is used. The
  // 500 stands after the 245 in the record, yet its note is written first.
  ExpectWritten(
      {
          {"after the notes, from the first 245's first $c",
           kBookLeader,
           {{"245", "10" + Marc("$aT /$cby A. & B.$cnot this")},
            {"245", "10" + Marc("$aU$cnor this")},
            {"500", "  " + Marc("$aNote")}},
           Lines({"<note>Note</note>", sor + ">by A. &amp; B.</note>"})},
          {"no $c: nothing", kBookLeader, {{"245", "10" + Marc("$aT")}}, ""},
      },
      NotesWriter(false));

  // This part keeps hold of the record instead of using Written, because what the export does to
  // the record is checked as well.
  Utf8MarcRecordClass record;
  record.MarcRecordIn(
      BuildRecordText(kBookLeader, {{"245", "10" + Marc("$aT /$cby A. Author \tCover\t<x>")}}));
  std::string document;
  record.XmlModsNotes(document, false);
  // The cut is at the first TAB: the text before it loses its trailing space, and what follows,
  // second TAB included, becomes the label.
  EXPECT_EQ(document, Lines({sor + " displayLabel=\"Cover\t&lt;x&gt;\">by A. Author</note>"}));
  // The field and then the subfield have to be found before SfdText is read, so both finds are
  // asserted.
  ASSERT_TRUE(record.FldFindFirst("245"));
  ASSERT_TRUE(record.SfdFindFirst("c"));
  EXPECT_EQ(record.SfdText(), "by A. Author");
  // A second export sees the shortened subfield.
  document.clear();
  record.XmlModsNotes(document, false);
  // With the TAB and the label gone from the subfield, the note has no displayLabel this time.
  // Code that exports one record twice gets two different documents.
  EXPECT_EQ(document, Lines({sor + ">by A. Author</note>"}));
}

// ---- values ----

TEST(ModsDescriptionValues, Marc8TextIsConvertedOnceAndMadeSafe) {
  // Joined from two strings because e is a hexadecimal digit: written as one literal, "\xE2e"
  // would be read as a single escape.
  const std::string acuteE = std::string("\xE2") + "e"; // MARC-8: the mark before its letter
  // In Unicode the combining mark U+0301 follows its letter, so conversion has to swap the order
  // as well as change the bytes.
  const std::string utf8E = "e" + Utf8Of(0x301);
  // The control character cannot stand in XML 1.0 and is expected as U+FFFD, while the ampersand
  // is escaped.
  EXPECT_EQ(Written(kBookLeader, {{"520", "  " + Marc("$aCaf" + acuteE + " &\x01")}}, kAbstract),
            Lines({"<abstract>Caf" + utf8E + " &amp;" + Utf8Of(0xFFFD) + "</abstract>"}));
  // The TAB separates two values that go to different places, one to the attribute and one to the
  // content. Both have to arrive converted.
  EXPECT_EQ(Written(kBookLeader, {{"245", "10" + Marc("$aT$cCaf" + acuteE + "\t" + acuteE)}},
                    NotesWriter(false)),
            Lines({"<note type=\"statement of responsibility\" displayLabel=\"" + utf8E + "\">Caf" +
                   utf8E + "</note>"}));
  // The same for the two sides of $n, split at // into the note's type and its text.
  EXPECT_EQ(Written(LeaderOf("as"), {{"300", "  " + Marc("$n" + acuteE + "//" + acuteE)}},
                    PhysicalWriter(false)),
            Physical({"<note type=\"" + utf8E + "\">" + utf8E + "</note>"}));
}

// Exports whole documents through XMLRecordOut, where the tests above call one group's method at a
// time.
TEST(ModsDescriptionGroups, WrittenInTheirOrderByTheDocument) {
  // The 505 stands before the 520 here, though the abstract is expected first. 008/22 e adds the
  // audience adult after the one from the 521.
  const std::vector<RawField> fields = {
      {"001", "ocm00000001"},
      {"008", Field008({{6, "s"}, {7, "1999"}, {22, "e"}, {23, "r"}, {35, "eng"}})},
      {"245", "10" + Marc("$aTitle /$cby Someone\tLabel")},
      {"300", "  " + Marc("$a1 v.")},
      {"500", "  " + Marc("$aA note.")},
      {"505", "0 " + Marc("$aContents.")},
      {"520", "  " + Marc("$aSummary.")},
      {"521", "  " + Marc("$aAdults.")},
      {"530", "  " + Marc("$aAlso available as microfiche.")},
  };
  // Fragments in the order they should appear. Most are only the start of an element, so that
  // details covered by the other tests do not matter here.
  const std::string inOrder[] = {
      "<originInfo>",
      "<language>",
      "<physicalDescription>",
      "<abstract>",
      "<tableOfContents>",
      "<targetAudience>Adults.",
      "<targetAudience authority=\"marctarget\">adult",
      "<note>A note.",
      "<note type=\"statement of responsibility\" displayLabel=\"Label\">by Someone</note>",
      "</mods>",
  };
  for (const Long form : {1, 5}) {
    SCOPED_TRACE(form);
    // A new record for each form: the first export cuts 245 $c at its TAB, so a reused record
    // would have no label left for the second.
    Utf8MarcRecordClass record;
    record.MarcRecordIn(BuildRecordText(kBookLeader, fields));
    const std::string document = record.XMLRecordOut(form);
    std::size_t from = 0;
    for (const std::string &part : inOrder) {
      // The search starts where the previous fragment was found, so one that appears only earlier
      // counts as missing. After a miss the start stays where it was, and the remaining fragments
      // are still checked.
      const std::size_t at = document.find(part, from);
      EXPECT_NE(at, std::string::npos) << part << "\n" << document;
      if (at != std::string::npos)
        from = at;
    }
    // The 530 is the only field with these words, so their presence tells whether the notes were
    // filtered. Form 5 is the enriched one.
    const bool hasOtherForms = document.find("Also available as") != std::string::npos;
    EXPECT_EQ(hasOtherForms, form == 1);
    EXPECT_EQ(document.find("<internetMediaType>image</internetMediaType>") != std::string::npos,
              form == 5);
    // The export leaves the statement cut at its TAB in the record.
    ASSERT_TRUE(record.FldFindFirst("245"));
    // Asserted, since the text read next is that of the subfield found here.
    ASSERT_TRUE(record.SfdFindFirst("c"));
    EXPECT_EQ(record.SfdText(), "by Someone");
  }
}

TEST(ModsDescriptionValues, HostileValuesGiveWellFormedDocuments) {
  VELLUM_NEED_PROGRAM("xmllint", "libxml2-utils");
  // Markup characters, control characters and stray high bytes are put both where values become
  // element text and where they become attributes, such as TAB labels, $u links and the type in
  // 300 $n. When editing, keep a hexadecimal digit from following an escape such as \x01, as it
  // would be read as part of the escape.
  const std::vector<RawField> fields = {
      {"007", "c<&\x01\"'\xFF"},
      {"008",
       Field008(
           {{6, "q"}, {7, "<&\x01"}, {11, "\"'>\xFF"}, {15, "<&>"}, {22, "j"}, {35, "\x02&'"}})},
      {"033", "2 " + Marc("$a<\x01$a&\xFF")},
      {"041", "0 " + Marc("$a<&>\x01\"'\xE2")},
      {"044", "  " + Marc("$a\x1B(N<")},
      {"046", "  " + Marc("$b<$d&$j'$k\"$l>$m\x01$n\xFF")},
      {"245", "10" + Marc("$aT$f<\x01\tx$h&\xE2$c<by>\t\"&\x01")},
      {"250", "  " + Marc("$a&\x1B")},
      {"256", "  " + Marc("$a<&>")},
      {"260", "  " + Marc("$a<$b&$c'$g\"")},
      {"300", "  " + Marc("$a<\tx&$n\"<&\x01//&\xFF$d<")},
      {"310", "  " + Marc("$a<\tx\x01")},
      {"500", "  " + Marc("$a<\t&\"\x01")},
      {"505", "0 " + Marc("$a<$u\"&\xE2")},
      {"511", "0 " + Marc("$a&$u<\x01")},
      {"520", "  " + Marc("$a>$u'\"\x1B")},
      {"521", "  " + Marc("$a&\t<\x01")},
      {"856", "40" + Marc("$q<&\xFF")},
  };
  std::vector<std::string> documents;
  // Two types and two forms give four documents. As a computer file, the record also takes the
  // path of the digital origin, since its 007 is shorter than 12 characters.
  for (const std::string typeAndLevel : {"am", "mm"}) {
    for (const Long form : {1, 5}) {
      // Not shared between the forms, because an export shortens 245 $c and would take its
      // difficult label away from the next one.
      Utf8MarcRecordClass record;
      record.MarcRecordIn(BuildRecordText(LeaderOf(typeAndLevel), fields));
      documents.push_back(record.XMLRecordOut(form));
    }
  }
  for (const std::string &document : documents) {
    // An empty document would also count as valid UTF-8, so it is ruled out first.
    ASSERT_FALSE(document.empty());
    EXPECT_TRUE(IsWellFormedUtf8(document));
    // The document is printed on failure, as the parser's verdict alone would not show which value
    // broke it.
    EXPECT_TRUE(test_support::XmllintAccepts(document, "mods_description_hostile.xml")) << document;
  }
}

} // namespace
} // namespace vellum
