// The relatedItem of each linking-entry field (760 to 787) in the MODS document: its type and
// display label, the name, titles, publication data, language, extent, period, note and
// identifiers, and for a host item its identifier, part text and part details; the TAB cut a host
// title leaves in the record.
#include <gtest/gtest.h>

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
using test_support::Marc;
using test_support::RawField;
using test_support::Utf8Of;

// Puts the 001 before the fields given and returns a new list, so the case tables stay unchanged.
std::vector<RawField> WithControlNumber(const std::vector<RawField> &fields) {
  std::vector<RawField> all = {{"001", "ocm00000001"}};
  all.insert(all.end(), fields.begin(), fields.end());
  return all;
}

// The related items of a record of an 001 and the fields given, with the institution code given.
std::string RelatedItems(const std::vector<RawField> &fields, const std::string &nuc = "") {
  // Each call uses a new record, because writing a host title can change the title stored in it; a
  // shared record would carry that into the next case. The institution code is set before loading,
  // and the document starts empty, so the result holds the items and nothing else.
  Utf8MarcRecordClass record;
  record.Nuc(nuc);
  record.MarcRecordIn(BuildRecordText(kBookLeader, WithControlNumber(fields)));
  std::string document;
  record.XmlModsRelatedItems(document);
  return document;
}

// One related item on its own line; `start` is the start tag's attributes.
std::string Item(const std::string &start, const std::string &body) {
  // The attributes are joined straight to the element name, so `start` must be empty or begin with
  // a blank. Nothing is escaped here: expected values are passed in just as they should appear in
  // the document.
  return "\r\n\t\t<relatedItem" + start + ">" + body + "</relatedItem>";
}

// The titleInfo every linking entry writes, with the blank before its bracket.
std::string Titles(const std::string &content) { return "<titleInfo >" + content + "</titleInfo>"; }
// Unlike the outer titleInfo, this one has no blank before its bracket. It belongs inside Titles,
// and one may be nested in another.
std::string Abbreviated(const std::string &content) {
  return "<titleInfo type=\"abbreviated\">" + content + "</titleInfo>";
}
// What remains of the titles when a field has nothing to put in them: the element is still
// written, with no content.
const std::string kEmptyTitles = Titles("");

struct Case {
  const char *name;
  std::vector<RawField> fields;
  std::string expected;
};

void ExpectRelatedItems(const std::vector<Case> &cases, const std::string &nuc = "") {
  for (const Case &c : cases) {
    // Names the case in a failure, as the comparison sits in a shared helper. EXPECT_EQ then lets
    // the remaining cases run.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RelatedItems(c.fields, nuc), c.expected);
  }
}

TEST(ModsLinkingEntries, TypeByTag) {
  // An empty string stands for an item without a type attribute, as for 765, and not for a missing
  // item. 772 and 773 share the type host, yet the $9 identifier is written for 773 and not for
  // 772, so the type cannot stand in for the tag.
  const std::pair<const char *, const char *> types[] = {
      {"760", " type=\"series\""},
      {"762", " type=\"series\""},
      {"765", ""},
      {"767", ""},
      {"770", " type=\"constituent\""},
      {"772", " type=\"host\""},
      {"773", " type=\"host\""},
      {"774", " type=\"constituent\""},
      {"775", " type=\"otherVersion\""},
      {"776", " type=\"otherFormat\""},
      {"777", ""},
      {"780", " type=\"preceding\""},
      {"785", " type=\"succeeding\""},
      {"786", " type=\"original\""},
      {"787", ""},
  };
  for (const auto &[tag, type] : types) {
    SCOPED_TRACE(tag);
    // A field whose only subfield is a $6 still gives an item, with an empty titleInfo.
    EXPECT_EQ(RelatedItems({{tag, "0 " + Marc("$6880-01")}}), Item(type, kEmptyTitles));
  }
  // Tags between or just after the linking entries that give no item. They carry a name and a
  // title, so the empty result follows from the tag and not from a lack of content.
  for (const char *tag : {"761", "763", "768", "771", "778", "779", "781", "784", "788", "789"}) {
    SCOPED_TRACE(tag);
    EXPECT_EQ(RelatedItems({{tag, "0 " + Marc("$aA$tT")}}), "");
  }
}

// In a 773 the $3 wins over the $i even though the $i stands first in the field. A 775 ignores its
// $3, so the label is left out when there is no $i. Of two $i the first is taken.
TEST(ModsLinkingEntries, DisplayLabel) {
  ExpectRelatedItems({
      {"773 with $3 and $i: the $3",
       {{"773", "0 " + Marc("$iIn:$3v. 2$tHost")}},
       Item(" type=\"host\" displayLabel=\"v. 2\"", Titles("<title>Host</title>"))},
      {"773 with $i",
       {{"773", "0 " + Marc("$iIn:$tHost")}},
       Item(" type=\"host\" displayLabel=\"In:\"", Titles("<title>Host</title>"))},
      {"775 with $3 and no $i: none",
       {{"775", "0 " + Marc("$3v. 2$tOther")}},
       Item(" type=\"otherVersion\"", Titles("<title>Other</title>"))},
      {"780 with two $i: the first, escaped",
       {{"780", "00" + Marc("$iContinues <&>:$iNo$tOld")}},
       Item(" type=\"preceding\" displayLabel=\"Continues &lt;&amp;&gt;:\"",
            Titles("<title>Old</title>"))},
  });
}

TEST(ModsLinkingEntries, HostTitleIsCutAtItsTabInTheRecord) {
  struct TabCase {
    const char *name;
    std::string tag;
    std::string field;
    std::string expected;
    std::string storedTitle;
  };
  // For "Host title \tMore" in a 773 without $3 and $i, the title is cut at the TAB and the blank
  // before it goes too, leaving "Host title" in both document and record. In the other two cases
  // the text after the TAB becomes the title's own displayLabel, and the stored subfield keeps its
  // TAB.
  const TabCase cases[] = {
      {"773 without $3 and $i: cut, no displayLabel", "773",
       "0 " + Marc("$tHost title \tMore$gp. 5"),
       Item(" type=\"host\"", Titles("<title>Host title</title><partNumber>p. 5</partNumber>") +
                                  "<part><text>p. 5</text></part>"),
       "Host title"},
      {"773 with $i: not cut, the title labelled", "773", "0 " + Marc("$iIn:$tHost\tMore"),
       Item(" type=\"host\" displayLabel=\"In:\"",
            Titles("<title displayLabel=\"More\">Host</title>")),
       "Host\tMore"},
      {"780: not cut, the title labelled", "780", "00" + Marc("$tOld\tMore"),
       Item(" type=\"preceding\"", Titles("<title displayLabel=\"More\">Old</title>")),
       "Old\tMore"},
  };
  for (const TabCase &c : cases) {
    SCOPED_TRACE(c.name);
    // The record is kept here instead of going through RelatedItems, because its stored title is
    // read back after the export.
    Utf8MarcRecordClass record;
    record.MarcRecordIn(BuildRecordText(kBookLeader, WithControlNumber({{c.tag, c.field}})));
    std::string document;
    record.XmlModsRelatedItems(document);
    EXPECT_EQ(document, c.expected);
    // Both finds are ASSERTs, since SfdText reads the subfield that the finds have settled on;
    // with none found, the comparison would mean nothing.
    ASSERT_TRUE(record.FldFindFirst(c.tag));
    ASSERT_TRUE(record.SfdFindFirst("t"));
    EXPECT_EQ(record.SfdText(), c.storedTitle);
    // A second export reads the record as the first one left it.
    std::string again;
    // The cut title has no TAB left and the uncut ones still have theirs, so each path must give
    // the same item again. The finds above must not disturb the export either.
    record.XmlModsRelatedItems(again);
    EXPECT_EQ(again, c.expected);
  }
}

TEST(ModsLinkingEntries, NameAndTitles) {
  const std::string creator = "<role><roleTerm type=\"text\">creator</roleTerm></role>";
  // Two $a are joined by a blank even with a $t between them. $p and then $s each wrap the titles
  // written so far together with their own, so $t with $p gives one abbreviated titleInfo, while
  // $p with $s gives two, one inside the other. The order is $p before $s even when the field has
  // $s first. The part number from $g follows outside the wrapping.
  ExpectRelatedItems({
      {"780 $a $t: the name with the role creator, then the title",
       {{"780", "00" + Marc("$aAuthor, A.$tOld title$aSecond")}},
       Item(" type=\"preceding\"", "<name><namePart>Author, A. Second</namePart>" + creator +
                                       "</name>" + Titles("<title>Old title</title>"))},
      {"780 $t $p: one abbreviated titleInfo inside",
       {{"780", "00" + Marc("$tJournal$pJ. abbr.")}},
       Item(" type=\"preceding\"",
            Titles(Abbreviated("<title>Journal</title><title>J. abbr.</title>")))},
      {"776 $t $s $g: the part number after the abbreviated titleInfo",
       {{"776", "08" + Marc("$tJournal$sUniform$gVol. 1")}},
       Item(" type=\"otherFormat\"",
            Titles(Abbreviated("<title>Journal</title><title>Uniform</title>") +
                   "<partNumber>Vol. 1</partNumber>"))},
      {"785 $p $s without $t: wrapped twice",
       {{"785", "00" + Marc("$sUniform$pAbbr.")}},
       Item(" type=\"succeeding\"",
            Titles(Abbreviated(Abbreviated("<title>Abbr.</title>") + "<title>Uniform</title>")))},
      {"770 $g only",
       {{"770", "0 " + Marc("$gno. 1$gno. 2")}},
       Item(" type=\"constituent\"", Titles("<partNumber>no. 1 no. 2</partNumber>"))},
  });
}

TEST(ModsLinkingEntries, PublicationLanguageExtentPeriodNoteAndIdentifiers) {
  // Some subfields count for certain tags: $f and $e give place and language in the 775 but
  // nothing in the 776, $j gives a subject in the 786 but not in the 785, and $o gives an
  // identifier in the 760 but not in the 780. The elements keep a fixed order: the 775 has its
  // subfields as $e, $f, $b, $d and still yields place, publisher, edition, language.
  ExpectRelatedItems({
      {"775 $f $d $b $e: place code, publisher, edition, language",
       {{"775", "0 " + Marc("$eeng$fnyu$bEd. 2$dPub$tT")}},
       Item(" type=\"otherVersion\"",
            Titles("<title>T</title>") +
                "<originInfo><place><placeTerm type=\"code\">nyu</placeTerm></place>"
                "<publisher>Pub</publisher><edition>Ed. 2</edition></originInfo>"
                "<language><languageTerm type=\"code\" authority=\"iso639-2b\">eng</languageTerm>"
                "</language>")},
      {"776 $f $e: neither place nor language",
       {{"776", "0 " + Marc("$fnyu$eeng$tT")}},
       Item(" type=\"otherFormat\"", Titles("<title>T</title>"))},
      {"786 $j: a temporal subject; $h extent; $n note",
       {{"786", "0 " + Marc("$j1990-1999$h3 v.$nA note.$tT")}},
       Item(" type=\"original\"",
            Titles("<title>T</title>") +
                "<physicalDescription><extent>3 v.</extent></physicalDescription>"
                "<subject><temporal encoding=\"iso8601\">1990-1999</temporal></subject>"
                "<note>A note.</note>")},
      {"785 $j: no subject",
       {{"785", "00" + Marc("$j1990$tT")}},
       Item(" type=\"succeeding\"", Titles("<title>T</title>"))},
      {"760 $o: an identifier without type; $x and $z typed",
       {{"760", "0 " + Marc("$tT$z0123$x1234-5678$oR-12")}},
       Item(" type=\"series\"",
            Titles("<title>T</title>") +
                "<identifier>R-12</identifier><identifier type=\"issn\">1234-5678</identifier>"
                "<identifier type=\"isbn\">0123</identifier>")},
      {"780 $o: none",
       {{"780", "00" + Marc("$tT$oR-12")}},
       Item(" type=\"preceding\"", Titles("<title>T</title>"))},
  });
}

TEST(ModsLinkingEntries, LocalIdentifiersNeedTheInstitutionCodeInTheFirstW) {
  // The first $w decides for the whole field. With the code MH, "(MH)123" opens the way and all
  // the $w are then joined by a blank, the foreign "(OCoLC)456" included. With the same two in
  // reverse order no local identifier is written.
  const std::vector<RawField> codeFirst = {{"780", "00" + Marc("$tT$w(MH)123$w(OCoLC)456")}};
  const std::vector<RawField> codeSecond = {{"780", "00" + Marc("$tT$w(OCoLC)456$w(MH)123")}};
  const std::string plain = Item(" type=\"preceding\"", Titles("<title>T</title>"));
  EXPECT_EQ(RelatedItems(codeFirst, "MH"),
            Item(" type=\"preceding\"",
                 Titles("<title>T</title>") +
                     "<identifier type=\"local\">(MH)123 (OCoLC)456</identifier>"));
  EXPECT_EQ(RelatedItems(codeFirst, ""), plain);
  EXPECT_EQ(RelatedItems(codeSecond, "MH"), plain);
  // A longer code that merely begins like the one in the $w does not match.
  EXPECT_EQ(RelatedItems(codeFirst, "MHX"), plain);
}

TEST(ModsLinkingEntries, HostIdentifier) {
  // The kind is known by a lower-case doi or hdl at the start or after "urn:". The prefix is taken
  // off but its colon stays, so "doi:10.1/x" leaves ":10.1/x". Other text, such as "DOI:10.1/x" or
  // the too short "do", is written whole with the type unknown. The line break comes before the
  // identifier when the text starts with doi itself, and not after "urn:".
  const std::pair<const char *, std::string> cases[] = {
      {"doi:10.1/x", "\r\n\t\t<identifier type=\"doi\">:10.1/x</identifier>"},
      {"hdl:123/4", "<identifier type=\"hdl\">:123/4</identifier>"},
      {"urn:doi:10.1/x", "<identifier type=\"doi\">:10.1/x</identifier>"},
      {"urn:hdl:123/4", "<identifier type=\"hdl\">:123/4</identifier>"},
      {"DOI:10.1/x", "<identifier type=\"unknown\">DOI:10.1/x</identifier>"},
      {"urn:isbn:1", "<identifier type=\"unknown\">urn:isbn:1</identifier>"},
      {"doi<&>", "\r\n\t\t<identifier type=\"doi\">&lt;&amp;&gt;</identifier>"},
      {"do", "<identifier type=\"unknown\">do</identifier>"},
  };
  for (const auto &[text, identifier] : cases) {
    SCOPED_TRACE(text);
    // The second $9 is there to show that the first one alone is read.
    EXPECT_EQ(RelatedItems({{"773", "0 " + Marc(std::string("$tHost$9") + text + "$9hdl:2")}}),
              Item(" type=\"host\"", Titles("<title>Host</title>") + identifier));
  }
  // Only the host item has one.
  EXPECT_EQ(RelatedItems({{"772", "0 " + Marc("$tHost$9doi:10.1/x")}}),
            Item(" type=\"host\"", Titles("<title>Host</title>")));
}

TEST(ModsLinkingEntries, HostPartDetails) {
  // Builds one expected level, counted from 1. The number must be passed already escaped.
  const auto detail = [](int level, const std::string &number) {
    return "<detail level=\"" + std::to_string(level) + "\"><number>" + number +
           "</number></detail>";
  };
  // The first three colons split the text and whatever follows the third is the start of the
  // extent, further colons included: "12:3:45:67:89" gives levels 12, 3 and 45 and the start
  // "67:89". An empty piece at the front is kept as an empty number, as in ":7", but one at the
  // end is dropped, as in "7:". Blanks around a colon stay.
  const std::pair<const char *, std::string> cases[] = {
      {"12:3:45:67:89", detail(1, "12") + detail(2, "3") + detail(3, "45") +
                            "<extent><start>67:89</start></extent>"},
      {"1:2:3:4",
       detail(1, "1") + detail(2, "2") + detail(3, "3") + "<extent><start>4</start></extent>"},
      {"7", detail(1, "7")},
      {"7:", detail(1, "7")},
      {":7", detail(1, "") + detail(2, "7")},
      {"a : b", detail(1, "a ") + detail(2, " b")},
      {"a<b:c&d", detail(1, "a&lt;b") + detail(2, "c&amp;d")},
  };
  // A second $q is added to each field and must leave no trace in the result.
  for (const auto &[text, details] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(
        RelatedItems({{"773", "0 " + Marc(std::string("$tHost$q") + text + "$qnot this")}}),
        Item(" type=\"host\"", Titles("<title>Host</title>") + "<part>" + details + "</part>"));
  }
  // $g first as text, then the details; every $g in the text.
  EXPECT_EQ(
      RelatedItems({{"773", "0 " + Marc("$tHost$gVol. 2$q2:5<10$gp. 5-10")}}),
      Item(" type=\"host\"", Titles("<title>Host</title><partNumber>Vol. 2 p. 5-10</partNumber>") +
                                 "<part><text>Vol. 2 p. 5-10</text></part><part>" + detail(1, "2") +
                                 detail(2, "5&lt;10") + "</part>"));
  // Only the host item has them.
  EXPECT_EQ(RelatedItems({{"774", "0 " + Marc("$tPart$q1:2")}}),
            Item(" type=\"constituent\"", Titles("<title>Part</title>")));
}

// The subfields stand almost in reverse of the output, from $9 and $q down to $t and $a, so the
// order of the elements is seen to come from the export and not from the record. The $g shows up
// twice, as part number in the titles and as text in a part of its own before the details.
TEST(ModsLinkingEntries, ElementsInTheirOrder) {
  EXPECT_EQ(
      RelatedItems({{"773", "0 " + Marc("$9hdl:1/2$q1$w(MH)9$z0123$x1111-2222$n"
                                        "Note$h2 v.$b3rd ed.$dPub$gp. 1$sU$pAbbr$tHost$aAuthor")}},
                   "MH"),
      Item(" type=\"host\"",
           "<name><namePart>Author</namePart><role><roleTerm type=\"text\">creator</roleTerm>"
           "</role></name>" +
               Titles(Abbreviated(Abbreviated("<title>Host</title><title>Abbr</title>") +
                                  "<title>U</title>") +
                      "<partNumber>p. 1</partNumber>") +
               "<originInfo><publisher>Pub</publisher><edition>3rd ed.</edition></originInfo>"
               "<physicalDescription><extent>2 v.</extent></physicalDescription>"
               "<note>Note</note><identifier type=\"issn\">1111-2222</identifier>"
               "<identifier type=\"isbn\">0123</identifier>"
               "<identifier type=\"local\">(MH)9</identifier>"
               "<identifier type=\"hdl\">:1/2</identifier><part><text>p. 1</text></part><part>"
               "<detail level=\"1\"><number>1</number></detail></part>"));
}

TEST(ModsLinkingEntries, ValuesAreConvertedOnceAndEscaped) {
  // Two literals are joined because a hexadecimal escape would take the e as another digit.
  const std::string acuteE = std::string("\xE2") + "e"; // MARC-8: the mark before its letter
  const std::string utf8E = "e" + Utf8Of(0x301);
  // The marked letter goes through the label, title, note, identifier and part details, since each
  // is written in its own way. The & must become a single entity, the control character \x01 turns
  // into U+FFFD, and the doi prefix is still recognised with the mark directly after it.
  EXPECT_EQ(
      RelatedItems({{"773", "0 " + Marc("$i" + acuteE + "&$tT" + acuteE + "$n<" + acuteE +
                                        "\x01$9doi" + acuteE + "$q" + acuteE + ":" + acuteE)}}),
      Item(" type=\"host\" displayLabel=\"" + utf8E + "&amp;\"",
           Titles("<title>T" + utf8E + "</title>") + "<note>&lt;" + utf8E + Utf8Of(0xFFFD) +
               "</note>\r\n\t\t<identifier type=\"doi\">" + utf8E + "</identifier><part>" +
               "<detail level=\"1\"><number>" + utf8E + "</number></detail><detail level=\"2\">" +
               "<number>" + utf8E + "</number></detail></part>"));
}

TEST(ModsLinkingEntries, HostileValuesGiveWellFormedDocuments) {
  // The last check below relies on the external xmllint program.
  VELLUM_NEED_PROGRAM("xmllint", "libxml2-utils");
  // Mixes markup characters, both quotes, a control character and a 0xFF byte with a MARC-8 mark
  // that is followed by an escape sequence instead of its letter.
  const std::string bad = "<&>\"'\x01\xFF\xE2\x1B(N:";
  std::vector<RawField> fields = {{"245", "10" + Marc("$aTitle.")}};
  for (const char *tag : {"760", "773", "775", "786", "787"}) {
    std::string text = "0 ";
    // Runs through the subfield codes that the items draw on. Each value begins with doi, so the
    // $9 takes the typed path, and holds a TAB, since text after a TAB can end up in an attribute,
    // where quotes matter.
    for (const char code : std::string("6iatpsgfdbehjnoxzw9q3")) {
      text += Marc(std::string("$") + code + "doi" + bad + "\t" + bad);
    }
    fields.push_back({tag, text});
  }
  // The second code occurs in the $w texts, so the export runs both without an institution code
  // and with one that the fields contain.
  for (const std::string nuc : {"", "doi"}) {
    Utf8MarcRecordClass record;
    record.Nuc(nuc);
    record.MarcRecordIn(BuildRecordText(kBookLeader, fields));
    // Exports the whole document, since xmllint needs a complete one and not loose items.
    const std::string document = record.XMLRecordOut(1);
    // Without this a document that had dropped the related items would pass the two checks that
    // follow.
    ASSERT_NE(document.find("<relatedItem"), std::string::npos);
    EXPECT_TRUE(IsWellFormedUtf8(document));
    EXPECT_TRUE(test_support::XmllintAccepts(document, "mods_linking_entries_hostile.xml"))
        << document;
  }
}

} // namespace
} // namespace vellum
