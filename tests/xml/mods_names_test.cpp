// The MODS name group, the name assemblers and the typeOfResource group.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/peer_programs.h"
#include "support/record_builders.h"
#include "support/record_state.h"
#include "support/store_helpers.h"
#include "support/utf8_text.h"

namespace vellum {
namespace {

using test_support::AppendField;
using test_support::BuildRecordText;
using test_support::FieldData;
using test_support::kBookLeader;
using test_support::kUtf8BookLeader;
using test_support::Marc;
using test_support::RawField;
using test_support::Utf8Of;

// The expected texts put this line break and indent before an element that is written, so a group
// that writes nothing must leave its output free of it too.
const std::string kLine = "\r\n\t\t";

// A record held in UTF-8, read from record text.
void Load(Utf8MarcRecordClass &record, const std::vector<RawField> &fields,
          const std::string &leader = kUtf8BookLeader) {
  // The output character set is chosen before the record text is read, the same order as in the
  // other tests here that fill a record from text.
  record.CharacterSetOut("U");
  record.MarcRecordIn(BuildRecordText(leader, fields));
}

// The group appends to the string it is given, so the helper starts with the six characters of
// "<mods>" and cuts them off again. A call that writes nothing therefore comes back as an empty
// string.
std::string NameGroup(const std::vector<RawField> &fields, bool enriched) {
  Utf8MarcRecordClass record;
  Load(record, fields);
  std::string out = "<mods>";
  record.XmlModsNameGroup(out, enriched);
  return out.substr(6);
}

// The text goes in as it stands, so a caller passes it already escaped: the role A&B is expected
// as Role("A&amp;B").
std::string Role(const std::string &text) {
  return "<role><roleTerm type=\"text\">" + text + "</roleTerm></role>";
}

// Both variants take the role from $8 first. Without it a 100 becomes Creator, even when it has an
// $e. A 700 differs: the plain variant falls back to $e and then to no role at all, while the
// enriched one goes straight to Contributor. So "$aDoe, Jane,$eeditor." gives "editor." under code
// 1 and "Contributor" under code 5.
TEST(ModsNameGroup, RolesTypesAndAuthorityByTagAndVariant) {
  // An empty expected text means that the field is passed over completely, without even a line
  // break.
  struct Case {
    const char *name;
    RawField field;
    std::string plain;    // code 1
    std::string enriched; // code 5
  };
  // A $t suppresses a 700, 710 or 711 but not a 720. The type of a 720 hangs on its first
  // indicator: 1 gives personal, and the 2 used here gives no type attribute, which leaves a blank
  // after "name" in the plain variant.
  const Case cases[] = {
      {"100 with dates and relator term: the role is already set",
       {"100", "1 " + Marc("$aSmith, John,$d1900-1980,$eauthor.")},
       "<name type=\"personal\">" + Role("Creator") +
           "<namePart>Smith, John,</namePart><namePart type=\"date\">1900-1980,</namePart></name>",
       "<name type=\"personal\" authority=\"naf\">" + Role("Creator") +
           "<namePart>Smith, John,</namePart><namePart type=\"date\">1900-1980,</namePart></name>"},
      {"100 whose $8 names the role",
       {"100", "1 " + Marc("$aSmith, John.$8Illustrator")},
       "<name type=\"personal\">" + Role("Illustrator") +
           "<namePart>Smith, John.</namePart></name>",
       "<name type=\"personal\" authority=\"naf\">" + Role("Illustrator") +
           "<namePart>Smith, John.</namePart></name>"},
      {"700 without $8 or $e",
       {"700", "1 " + Marc("$aDoe, Jane.")},
       "<name type=\"personal\"><namePart>Doe, Jane.</namePart></name>",
       "<name type=\"personal\" authority=\"naf\">" + Role("Contributor") +
           "<namePart>Doe, Jane.</namePart></name>"},
      {"700 with $e: the $e under code 1, Contributor under code 5",
       {"700", "1 " + Marc("$aDoe, Jane,$eeditor.")},
       "<name type=\"personal\">" + Role("editor.") + "<namePart>Doe, Jane,</namePart></name>",
       "<name type=\"personal\" authority=\"naf\">" + Role("Contributor") +
           "<namePart>Doe, Jane,</namePart></name>"},
      {"700 with $8 in both variants",
       {"700", "1 " + Marc("$aDoe, Jane.$8Translator")},
       "<name type=\"personal\">" + Role("Translator") + "<namePart>Doe, Jane.</namePart></name>",
       "<name type=\"personal\" authority=\"naf\">" + Role("Translator") +
           "<namePart>Doe, Jane.</namePart></name>"},
      {"700 with $t", {"700", "12" + Marc("$aDoe, Jane.$tWorks.")}, "", ""},
      {"710 with $t", {"710", "2 " + Marc("$aBody.$tReport.")}, "", ""},
      {"711 with $t", {"711", "2 " + Marc("$aMeeting.$tProceedings.")}, "", ""},
      {"720 with first indicator 1",
       {"720", "1 " + Marc("$aRoe, Ann.")},
       "<name type=\"personal\"><namePart>Roe, Ann.</namePart></name>",
       "<name type=\"personal\" authority=\"naf\">" + Role("Contributor") +
           "<namePart>Roe, Ann.</namePart></name>"},
      {"720 with another first indicator: no type",
       {"720", "2 " + Marc("$aAnn Roe.")},
       "<name ><namePart>Ann Roe.</namePart></name>",
       "<name authority=\"naf\">" + Role("Contributor") + "<namePart>Ann Roe.</namePart></name>"},
      {"720 with $t is still written",
       {"720", "1 " + Marc("$aRoe, Ann.$tWorks.")},
       "<name type=\"personal\"><namePart>Roe, Ann.</namePart></name>",
       "<name type=\"personal\" authority=\"naf\">" + Role("Contributor") +
           "<namePart>Roe, Ann.</namePart></name>"},
      {"name field without $a", {"100", "1 " + Marc("$dd1900-1980")}, "", ""},
      {"other tags", {"600", "10" + Marc("$aSmith, John.")}, "", ""},
  };
  for (const Case &c : cases) {
    // The 245 in front leaves no trace in the expected texts, so these rows also show that the
    // group passes over a title field.
    const std::vector<RawField> fields = {{"245", "10" + Marc("$aTitle.")}, c.field};
    // The prefix is added here and not in the table, because a row without output must not expect
    // it either.
    EXPECT_EQ(NameGroup(fields, false), c.plain.empty() ? "" : kLine + c.plain) << c.name;
    EXPECT_EQ(NameGroup(fields, true), c.enriched.empty() ? "" : kLine + c.enriched) << c.name;
  }
}

// The three tags treat the same code differently. An $e is a role in a 700, a name part of its own
// in a 710, and a piece of the one joined name part in a 711. The $4 becomes a part of type code
// in all three, and it comes after the name even if it stood earlier in the field.
TEST(ModsNameGroup, NamePartsOfEachAssembler) {
  struct Case {
    const char *name;
    RawField field;
    std::string parts;
  };
  // Pieces of one part are joined with a blank, and a part begins at its leading code; what stands
  // before that is lost. For the corporate part after the $b values the leading code is $c, else
  // $d, else $n. In "$aBody.$dd1$cPlace$nn2" it starts at $c, so d1 is dropped and "Place n2"
  // remains. In "$aBody.$nn2$dd1" it starts at $d, so n2 is dropped.
  const Case cases[] = {
      {"personal: $q joins $a; code, affiliation, display form",
       {"700", "1 " + Marc("$aSmith, J.$qJohn$4ill$uUniv.$9J. Smith")},
       "<namePart>Smith, J. John</namePart><namePart type=\"code\">ill</namePart>"
       "<namePart type=\"affiliation\">Univ.</namePart><displayForm>J. Smith</displayForm>"},
      {"personal: terms of address from $b, else from $c",
       {"700", "0 " + Marc("$aJohn$bII,$cKing")},
       "<namePart>John</namePart><namePart type=\"termsOfAddress\">II, King</namePart>"},
      {"personal: $c before $b: the part starts at the $b",
       {"700", "0 " + Marc("$aJohn$cKing,$bII")},
       "<namePart>John</namePart><namePart type=\"termsOfAddress\">II</namePart>"},
      {"personal: $c alone",
       {"700", "0 " + Marc("$aJohn,$cSaint")},
       "<namePart>John,</namePart><namePart type=\"termsOfAddress\">Saint</namePart>"},
      {"personal: parts start at their first subfield",
       {"700", "1 " + Marc("$dd0$aSmith,$d1900-$qJ.")},
       "<namePart>Smith, J.</namePart><namePart type=\"date\">d0 1900-</namePart>"},
      {"corporate: $a, each $b, then $c",
       {"710", "2 " + Marc("$aBody.$bOne.$bTwo.$cPlace")},
       "<namePart>Body.</namePart><namePart>One.</namePart><namePart>Two.</namePart>"
       "<namePart>Place</namePart>"},
      {"corporate: $d before $c is left out",
       {"710", "2 " + Marc("$aBody.$dd1$cPlace$nn2")},
       "<namePart>Body.</namePart><namePart>Place n2</namePart>"},
      {"corporate: $d, else $n",
       {"710", "2 " + Marc("$aBody.$nn2$dd1")},
       "<namePart>Body.</namePart><namePart>d1</namePart>"},
      {"corporate: $b with later codes, $e and $4",
       {"710", "2 " + Marc("$aBody.$bOne.$4pbl$bTwo.$eissuer")},
       "<namePart>Body.</namePart><namePart>One.</namePart><namePart>Two.</namePart>"
       "<namePart>issuer</namePart><namePart type=\"code\">pbl</namePart>"},
      {"conference: one part of acdenq, then the code",
       {"711", "2 " + Marc("$aMeeting$n(1st :$d1990 :$cParis)$4orm$eCommittee")},
       "<namePart>Meeting (1st : 1990 : Paris) Committee</namePart>"
       "<namePart type=\"code\">orm</namePart>"},
      {"values escaped",
       {"710", "2 " + Marc("$aA & B <Co>$b\"x\"")},
       "<namePart>A &amp; B &lt;Co&gt;</namePart><namePart>&quot;x&quot;</namePart>"},
  };
  for (const Case &c : cases) {
    const std::string tag = c.field.tag;
    // Any tag other than 700 and 710 counts as a conference here. A new row with another tag needs
    // its own branch.
    const std::string type =
        tag == "700" ? "personal" : (tag == "710" ? "corporate" : "conference");
    // The plain variant is used because it adds neither an authority nor a default role. With no
    // $8 in these rows, and no $e in the 700 rows, the parts follow the opening tag directly.
    EXPECT_EQ(NameGroup({c.field}, false),
              kLine + "<name type=\"" + type + "\">" + c.parts + "</name>")
        << c.name;
  }
}

// The same subfields go into a 111 and a 711, so the two names may differ in nothing but the
// Creator role, which the main entry gets and the added entry does not.
TEST(ModsNameGroup, MeetingsAsMainAndAddedEntriesGiveTheSameParts) {
  const std::string subfields = Marc("$aMeeting$n(2nd :$d1991)");
  const std::string parts = "<namePart>Meeting (2nd : 1991)</namePart></name>";
  EXPECT_EQ(NameGroup({{"111", "2 " + subfields}, {"711", "2 " + subfields}}, false),
            kLine + "<name type=\"conference\">" + Role("Creator") + parts + kLine +
                "<name type=\"conference\">" + parts);
}

TEST(ModsNameGroup, NamesFollowRecordOrderAndSkipDeletedFields) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut("U");
  // No record text is read in this test, so the leader is put into the store by hand. The fields
  // are appended directly because they have to carry deleted marks.
  PartOf<FieldStore>(record).RecordLeader = kUtf8BookLeader;
  AppendField(record, {"100", "1 ", {{"a", "First."}}});
  AppendField(record, {"700", "1 ", {{"a", "Deleted."}}, true});
  // The deleted $8 must not count as a role. If it did, "Gone" would appear in front of the name
  // part of Second.
  AppendField(record, {"700", "1 ", {{"a", "Second."}, {"8", "Gone", true}}});
  AppendField(record, {"710", "2 ", {{"a", "Third."}}});
  // The output starts empty here, so the comparison covers the whole string from its first line
  // break.
  std::string out;
  record.XmlModsNameGroup(out, false);
  EXPECT_EQ(out, kLine + "<name type=\"personal\">" + Role("Creator") +
                     "<namePart>First.</namePart></name>" + kLine +
                     "<name type=\"personal\"><namePart>Second.</namePart></name>" + kLine +
                     "<name type=\"corporate\"><namePart>Third.</namePart></name>");
}

TEST(ModsNameGroup, MarcEightTextIsConvertedOnceAndEscaped) {
  // MARC-8 e with an acute accent: the mark stands before its letter.
  const std::string acuteE = std::string("\xE2") + "e";
  // The mark follows its letter in UTF-8.
  const std::string utf8AcuteE = "e" + Utf8Of(0x301);
  Utf8MarcRecordClass record;
  // With this output set and a leader other than the UTF-8 one, the record keeps its MARC-8 text,
  // and the conversion is left to the name group.
  record.CharacterSetOut("V");
  record.MarcRecordIn(BuildRecordText(
      kBookLeader, {{"700", "1 " + Marc("$aCaf" + acuteE + " & Co.$ed" + acuteE + "cor <x>")}}));
  // The test stops here if the record is already held in UTF-8, since the comparison below would
  // then say nothing about conversion by the group.
  ASSERT_NE(PartOf<CharacterSetState>(record).HeldCharacterSet, "U");
  std::string out;
  record.XmlModsNameGroup(out, false);
  // The role from $e and the name from $a both pass through conversion and escaping. The mark
  // moves behind its letter, and "&" becomes "&amp;"; a second escaping would show as "&amp;amp;".
  EXPECT_EQ(out, kLine + "<name type=\"personal\">" + Role("d" + utf8AcuteE + "cor &lt;x&gt;") +
                     "<namePart>Caf" + utf8AcuteE + " &amp; Co.</namePart></name>");
}

// This calls the assembler directly with finished parts. The parts are ready markup and go in
// unchanged, while the role is plain text that the assembler escapes.
TEST(ModsNameGeneric, AttributesRoleAndEmptyParts) {
  struct Case {
    const char *name;
    std::string field;
    std::string type;
    std::string role;
    std::string authority;
    std::string expected; // after the prefix
  };
  const std::string part = "<namePart>N</namePart>";
  // The authority is read in two ways. A bare code such as naf is wrapped into authority="naf",
  // but a value that already holds a double quote is taken as complete attribute text and trimmed
  // of its outer blanks.
  const Case cases[] = {
      {"no parts: nothing", "", "personal", "Creator", "naf", ""},
      {"no type, no authority", part, "", "", "", "<name >" + part + "</name>"},
      {"authority code quoted", part, "corporate", "", "naf",
       "<name type=\"corporate\" authority=\"naf\">" + part + "</name>"},
      {"authority alone: the leading blank trimmed", part, "", "", "naf",
       "<name authority=\"naf\">" + part + "</name>"},
      {"a value with a double quote is a ready attribute text", part, "personal", "",
       " authority=\"local\" ", "<name type=\"personal\" authority=\"local\">" + part + "</name>"},
      {"role escaped, before the parts", part, "personal", "A&B", "",
       "<name type=\"personal\">" + Role("A&amp;B") + part + "</name>"},
  };
  for (const Case &c : cases) {
    Utf8MarcRecordClass record;
    record.CharacterSetOut("U");
    std::string out = "doc";
    // The "|" stands in for the line prefix, so it is easy to see that it comes out once before a
    // name and not at all when there are no parts.
    record.XmlModsAssembleNameGeneric(out, c.field, c.type, c.role, "|", c.authority);
    EXPECT_EQ(out, c.expected.empty() ? "doc" : "doc|" + c.expected) << c.name;
  }
}

// Leader position 6 (counted from 0) picks the text and, for d, f, p and t, adds the manuscript
// attribute. Position 7 adds the collection attribute when it is c. Collection comes before
// manuscript when both apply.
TEST(ModsTypeOfResource, TextAndAttributesFromTheLeader) {
  struct Case {
    char type;
    char level;
    std::string expected;
  };
  // The leading blank lets this text be placed directly behind the element name or behind another
  // attribute.
  const std::string manuscript = " manuscript=\"yes\"";
  // A type without a text of its own writes nothing at all, even at level c, as the row for o
  // shows.
  const Case cases[] = {
      {'a', 'm', "<typeOfResource>text</typeOfResource>"},
      {'t', 'm', "<typeOfResource" + manuscript + ">text</typeOfResource>"},
      {'t', 'c', "<typeOfResource collection=\"yes\"" + manuscript + ">text</typeOfResource>"},
      {'a', 'c', "<typeOfResource collection=\"yes\">text</typeOfResource>"},
      {'c', 'm', "<typeOfResource>notated music</typeOfResource>"},
      {'d', 'm', "<typeOfResource" + manuscript + ">notated music</typeOfResource>"},
      {'e', 'm', "<typeOfResource>cartographic</typeOfResource>"},
      {'f', 'm', "<typeOfResource" + manuscript + ">cartographic</typeOfResource>"},
      {'g', 'm', "<typeOfResource>moving image</typeOfResource>"},
      {'i', 'm', "<typeOfResource>sound recording - nonmusical</typeOfResource>"},
      {'j', 'm', "<typeOfResource>sound recording - musical</typeOfResource>"},
      {'k', 'm', "<typeOfResource>still image</typeOfResource>"},
      {'m', 'm', "<typeOfResource>software, multimedia</typeOfResource>"},
      {'p', 'c',
       "<typeOfResource collection=\"yes\"" + manuscript + ">mixed material</typeOfResource>"},
      {'r', 'm', "<typeOfResource>three dimensional object</typeOfResource>"},
      {'o', 'c', ""},
      {'?', 'm', ""},
      {'<', 'm', ""},
  };
  for (const Case &c : cases) {
    Utf8MarcRecordClass record;
    record.CharacterSetOut("U");
    std::string leader = kUtf8BookLeader;
    // Both positions are overwritten in a fresh copy of the leader, so no row sees the values of
    // the one before.
    leader[6] = c.type;
    leader[7] = c.level;
    PartOf<FieldStore>(record).RecordLeader = leader;
    std::string out = "doc";
    record.XmlModsTypeOfResourceGroup(out);
    EXPECT_EQ(out, c.expected.empty() ? "doc" : "doc" + kLine + c.expected) << leader;
  }
}

TEST(ModsNamesInDocument, GroupsFollowTitlesInOrderAndTheDocumentIsWellFormed) {
  VELLUM_NEED_PROGRAM("xmllint", "libxml2-utils");
  // The 008 is 40 blanks with a "b" at position 24, which is the source of the genre
  // "bibliography" expected below.
  std::string fixed(40, ' ');
  fixed.replace(24, 1, "b");
  Utf8MarcRecordClass record;
  // The leader has t at position 6 and c at position 7, which gives both attributes of
  // typeOfResource. The control characters test different outcomes: \x01 sits in an $e that the
  // 100 does not use, \x02 is replaced by U+FFFD, and \x7F is kept because XML 1.0 allows it. The
  // 710 has a $t and so gives no name.
  Load(record,
       {{"001", test_support::kControlNumber},
        {"008", fixed},
        {"100", "1 " + Marc("$aSmith <J>,$d1900-$eauthor\x01")},
        {"245", "10" + Marc("$aTitle.")},
        {"655", " 7" + Marc("$aA & B$2lo\"cal\x02")},
        {"700", "1 " + Marc("$aDoe, Jane,$eed.\x7F&")},
        {"710", "2 " + Marc("$aBody.$tWork.")}},
       "00000ntc a2200000 a 4500");
  // Code 1 asks for the plain variant and code 5 for the enriched one; both come from the same
  // loaded record.
  const std::string plain = record.XMLRecordOut(1);
  const std::string enriched = record.XMLRecordOut(5);
  const std::string fffd = Utf8Of(0xFFFD);
  // The groups are joined into one text, so the search also proves that they follow one another
  // with nothing in between. The title comes first in the document although the 100 stands before
  // the 245 in the record.
  const std::string groups =
      kLine + "<name type=\"personal\">" + Role("Creator") +
      "<namePart>Smith &lt;J&gt;,</namePart><namePart type=\"date\">1900-</namePart></name>" +
      kLine + "<name type=\"personal\">" + Role("ed.\x7F&amp;") +
      "<namePart>Doe, Jane,</namePart></name>" + kLine +
      "<typeOfResource collection=\"yes\" manuscript=\"yes\">text</typeOfResource>" + kLine +
      "<genre authority=\"marcgt\">bibliography</genre>" + kLine +
      "<genre authority=\"lo&quot;cal" + fffd + "\">A &amp; B</genre>";
  EXPECT_NE(plain.find("</titleInfo>" + groups), std::string::npos) << plain;
  // This text ends at the opening of typeOfResource, which fixes where the names stop without
  // comparing the groups after them.
  const std::string enrichedNames =
      kLine + "<name type=\"personal\" authority=\"naf\">" + Role("Creator") +
      "<namePart>Smith &lt;J&gt;,</namePart><namePart type=\"date\">1900-</namePart></name>" +
      kLine + "<name type=\"personal\" authority=\"naf\">" + Role("Contributor") +
      "<namePart>Doe, Jane,</namePart></name>" + kLine + "<typeOfResource";
  EXPECT_NE(enriched.find("</titleInfo>" + enrichedNames), std::string::npos) << enriched;
  // The substring searches look at one stretch of each document; xmllint checks that the whole of
  // it parses.
  for (const std::string &document : {plain, enriched}) {
    EXPECT_TRUE(test_support::XmllintAccepts(document, "mods_names_document.xml")) << document;
  }
}

} // namespace
} // namespace vellum
