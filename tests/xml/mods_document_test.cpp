// The MODS document: which records get one, its frame, the enriched variant, and the title
// information.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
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

// The text stops right after the opening mods tag, with no line break, because the elements inside
// begin with their own "\r\n\t\t". Tests can therefore append an expected element directly to this
// constant.
const std::string kModsFrameStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?> \r\n"
    "<modsCollection xmlns:xlink=\"http://www.w3.org/1999/xlink\"\r\n"
    "     xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
    "     xmlns=\"http://www.loc.gov/mods/v3\"\r\n"
    "     xsi:schemaLocation=\"http://www.loc.gov/mods/v3 "
    "http://www.loc.gov/standards/mods/v3/mods-3-2.xsd\">\r\n"
    "\t<mods>";
// Begins with the line break that ends the last element's line, so a document where some group
// writes nothing still has no blank line before the closing tag.
const std::string kModsFrameEnd = "\r\n\t</mods>\r\n</modsCollection>";

// A data field from its indicators and readable subfields ("$" for the delimiter).
RawField Data(const std::string &tag, const std::string &indicators, const std::string &readable) {
  // Only the subfield part goes through Marc; the indicators are put in front unchanged. They must
  // be exactly two characters, with a blank spelled out as in "1 ", or the first subfield would no
  // longer start at the third octet.
  return {tag, indicators + Marc(readable)};
}

// Builds a record from the given fields and reads it in. The fields keep the order of the list and
// are not sorted by tag, which lets a test place a 500 before a 245.
void Load(Utf8MarcRecordClass &record, const std::vector<RawField> &fields,
          const std::string &leader = kBookLeader) {
  // A 001 goes in front of the caller's fields, so a test lists only the fields it is about.
  std::vector<RawField> all = {{"001", "x"}};
  all.insert(all.end(), fields.begin(), fields.end());
  record.TestSubfieldOrder(false); // subfields in the order written
  record.MarcRecordIn(BuildRecordText(leader, all));
}

std::string WithType(char type) {
  // Octet 6 of a MARC leader is the type of record. Just that octet is overwritten, so the leader
  // keeps its length and its bibliographic level in octet 7.
  std::string leader = kBookLeader;
  leader[6] = type;
  return leader;
}

// No length check is needed here: compare clips the range to the end of a shorter text, and the
// clipped piece then differs from start.
bool StartsWith(const std::string &text, const std::string &start) {
  return text.compare(0, start.size(), start) == 0;
}

bool EndsWith(const std::string &text, const std::string &end) {
  // The size test has to come first. With a text shorter than end, the unsigned subtraction would
  // wrap to a huge position and compare would throw std::out_of_range.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A 40-octet 008 of blanks with the given 0-based positions set.
std::string Fixed008(const std::vector<std::pair<std::size_t, std::string>> &values) {
  // Each value overwrites as many octets as it has, so the length stays 40 as long as position
  // plus length is at most 40. For example {15, "nyu"} fills positions 15 to 17. A longer value
  // near the end would make the field grow.
  std::string text(40, ' ');
  for (const auto &[position, value] : values)
    text.replace(position, value.size(), value);
  return text;
}

// ---- Which records get a MODS document ----

TEST(ModsDocument, BibliographicRecordsGetModsForCodesOneThreeAndFive) {
  // The temporary string lives until the loop ends because it is itself the range being walked.
  // Each type gets a fresh record, so nothing carries over from the type before.
  for (const char type : std::string("acdefgijkmoprt")) {
    Utf8MarcRecordClass record;
    Load(record, {Data("245", "10", "$aT")}, WithType(type));
    // The output for code 1 is the reference. Code 3 must match it exactly, while code 5 is held
    // only to the same frame start, since the enriched variant may write different content.
    const std::string one = record.XMLRecordOut(1);
    EXPECT_TRUE(StartsWith(one, kModsFrameStart)) << type;
    EXPECT_TRUE(EndsWith(one, kModsFrameEnd)) << type;
    EXPECT_EQ(record.XMLRecordOut(3), one) << type;
    EXPECT_TRUE(StartsWith(record.XMLRecordOut(5), kModsFrameStart)) << type;
  }
}

TEST(ModsDocument, OtherFormatsGetNothingAndKeepTheirState) {
  // Holdings and community records get nothing.
  for (const char type : std::string("uvxyq")) {
    Utf8MarcRecordClass record;
    Load(record, {Data("245", "10", "$aT")}, WithType(type));
    // The cursors are placed on 245 $a before the export, so that an export which moves them, even
    // while returning an empty string, is noticed below.
    ASSERT_TRUE(record.FldFindFirst("245"));
    ASSERT_TRUE(record.SfdFindFirst("a"));
    const Integer field = record.FldPointer();
    for (const Long form : {1, 3, 5}) {
      EXPECT_EQ(record.XMLRecordOut(form), "") << type << form;
      EXPECT_EQ(record.FldPointer(), field) << type << form;
      EXPECT_EQ(record.SfdCode(), "a") << type << form;
    }
  }
  // An authority record gets MADS, the same for every code: the enriched flag is not MADS's.
  Utf8MarcRecordClass authority;
  Load(authority, {Data("100", "1 ", "$aName")}, WithType('z'));
  const std::string mads = authority.XMLRecordOut(1);
  EXPECT_NE(mads.find("<madsCollection"), std::string::npos) << mads;
  // The search is for the complete tag "<mods>", which cannot match inside "<madsCollection" and
  // so tells the two formats apart.
  EXPECT_EQ(mads.find("<mods>"), std::string::npos) << mads;
  EXPECT_EQ(authority.XMLRecordOut(3), mads);
  EXPECT_EQ(authority.XMLRecordOut(5), mads);
}

TEST(ModsDocument, FrameWithoutTitleFieldsAndWithOne) {
  Utf8MarcRecordClass bare;
  Load(bare, {Data("500", "  ", "$aA note")});
  const std::string document = bare.XMLRecordOut(1);
  ASSERT_TRUE(StartsWith(document, kModsFrameStart)) << document;
  EXPECT_TRUE(EndsWith(document, kModsFrameEnd)) << document;
  // The tag is left open in the search so that a titleInfo with attributes, such as a type, would
  // be found too.
  EXPECT_EQ(document.find("<titleInfo"), std::string::npos);
  // Two line breaks in a row would mean that a group with nothing to say had still written its
  // line break.
  EXPECT_EQ(document.find("\r\n\r\n"), std::string::npos);

  // The title information comes first inside mods.
  Utf8MarcRecordClass titled;
  // The 500 stands before the 245 in the record, yet the title must come first: the order of the
  // elements does not follow the order of the fields. Second indicator 4 splits "The cat" after
  // four characters, the blank included, into "The " and "cat".
  Load(titled, {Data("500", "  ", "$aA note"), Data("245", "14", "$aThe cat")});
  EXPECT_TRUE(StartsWith(titled.XMLRecordOut(1), kModsFrameStart +
                                                     "\r\n\t\t<titleInfo><nonSort>The </nonSort>"
                                                     "<title>cat</title></titleInfo>"));
}

TEST(ModsDocument, CursorsAndSetComeBackAfterTheDocument) {
  Utf8MarcRecordClass record;
  // The second title field makes the export go on past the 245, and the cursor is set on $n in the
  // middle of the field. Cursors that were merely reset to the first field or subfield would not
  // pass.
  Load(record, {Data("245", "10", "$aT$nN$pP"), Data("246", "31", "$aU")});
  ASSERT_TRUE(record.FldFindFirst("245"));
  ASSERT_TRUE(record.SfdFindFirst("n"));
  const Integer field = record.FldPointer();
  const Integer subfield = record.SfdPointer();
  const std::string set = record.CharacterSetOut();
  for (const Long form : {1, 5}) {
    // Without a document the comparisons below would prove nothing, as an export that does no work
    // leaves the cursors alone.
    ASSERT_FALSE(record.XMLRecordOut(form).empty());
    EXPECT_EQ(record.FldPointer(), field);
    EXPECT_EQ(record.SfdPointer(), subfield);
    EXPECT_EQ(record.CharacterSetOut(), set);
  }
}

// ---- Title information ----

struct TitleCase {
  const char *name;
  std::vector<RawField> fields;
  // Handed on as the second argument of XmlModsTitleInfo. When true, the closing " :" and " /" of
  // title and subtitle are dropped; punctuation at the end of a part stays, as "P1 :" shows.
  bool enriched;
  std::string expected; // what the title group appends
};

TEST(ModsTitleInfo, OneElementPerTitleField) {
  // Each titleInfo opens with this line break and indent and ends without one, so the expected
  // elements can simply be strung together.
  const std::string nl = "\r\n\t\t";
  // Subfields gathered into one element are joined by a blank: "$aA$hB$cC$kK$aA2$nN" gives "A B K
  // A2", with $c skipped and $n ending the title. One subfield may feed two elements: in
  // "$aA$bB$nN$hH$kK" the $h and $k go to both the subtitle and the part number, but not to the
  // title, which stopped at $n. For a 246 the second indicator picks the type, 1 giving translated
  // and 3 alternative.
  const TitleCase cases[] = {
      {"nonfiling article from the 245's second indicator",
       {Data("245", "14", "$aThe cat")},
       false,
       nl + "<titleInfo><nonSort>The </nonSort><title>cat</title></titleInfo>"},
      {"a blank second indicator counts no nonfiling characters",
       {Data("245", "1 ", "$aThe cat")},
       false,
       nl + "<titleInfo><title>The cat</title></titleInfo>"},
      {"a trailing slash kept under code 1",
       {Data("245", "10", "$aA title /$cby me.")},
       false,
       nl + "<titleInfo><title>A title /</title></titleInfo>"},
      {"a trailing slash dropped in the enriched variant",
       {Data("245", "10", "$aA title /$cby me.")},
       true,
       nl + "<titleInfo><title>A title</title></titleInfo>"},
      {"title and subtitle lose their colon and slash in the enriched variant only",
       {Data("245", "10", "$aMain :$bsub /$cX")},
       true,
       nl + "<titleInfo><title>Main</title><subTitle>sub</subTitle></titleInfo>"},
      {"no element holds the $c",
       {Data("245", "10", "$aMain :$bsub /$cX")},
       false,
       nl + "<titleInfo><title>Main :</title><subTitle>sub /</subTitle></titleInfo>"},
      {"parts in field order, each $n and $p one element",
       {Data("245", "10", "$aT.$nN1,$pP1 :$nN2$hH")},
       true,
       nl + "<titleInfo><title>T.</title><partNumber>N1,</partNumber><partName>P1 :</partName>"
            "<partNumber>N2 H</partNumber></titleInfo>"},
      {"the title takes later $a $d $h $k and stops at $n",
       {Data("245", "10", "$aA$hB$cC$kK$aA2$nN")},
       false,
       nl + "<titleInfo><title>A B K A2</title><partNumber>N</partNumber></titleInfo>"},
      {"the subtitle takes $b $h $k to the end",
       {Data("245", "10", "$aA$bB$nN$hH$kK")},
       false,
       nl + "<titleInfo><title>A</title><subTitle>B H K</subTitle><partNumber>N H K</partNumber>"
            "</titleInfo>"},
      {"types by tag and second indicator",
       {Data("130", "0 ", "$aU1"), Data("210", "0 ", "$aAb"), Data("240", "10", "$aU2"),
        Data("242", "10", "$aTr"), Data("246", "31", "$aTr2"), Data("246", "33", "$aAl"),
        Data("730", "0 ", "$aU3"), Data("740", "0 ", "$aAl2")},
       false,
       nl + "<titleInfo type=\"uniform\"><title>U1</title></titleInfo>" + nl +
           "<titleInfo type=\"abbreviated\"><title>Ab</title></titleInfo>" + nl +
           "<titleInfo type=\"uniform\"><title>U2</title></titleInfo>" + nl +
           "<titleInfo type=\"translated\"><title>Tr</title></titleInfo>" + nl +
           "<titleInfo type=\"translated\"><title>Tr2</title></titleInfo>" + nl +
           "<titleInfo type=\"alternative\"><title>Al</title></titleInfo>" + nl +
           "<titleInfo type=\"uniform\"><title>U3</title></titleInfo>" + nl +
           "<titleInfo type=\"alternative\"><title>Al2</title></titleInfo>"},
      {"730 and 740 with second indicator 2 and other tags give nothing",
       {Data("730", "02", "$aU"), Data("740", "02", "$aA"), Data("247", "10", "$aF"),
        Data("505", "0 ", "$aC")},
       false,
       ""},
      {"a 740 after a 245 with indicator 4 has no nonSort",
       {Data("245", "14", "$aThe cat"), Data("740", "0 ", "$aThe dog")},
       false,
       nl + "<titleInfo><nonSort>The </nonSort><title>cat</title></titleInfo>" + nl +
           "<titleInfo type=\"alternative\"><title>The dog</title></titleInfo>"},
      {"a 246 with only a $i gives nothing", {Data("246", "1 ", "$iCover title:")}, false, ""},
      {"$i is the label",
       {Data("246", "1 ", "$iSpine <title>:$aSpine")},
       false,
       nl + "<titleInfo type=\"alternative\" displayLabel=\"Spine &lt;title&gt;:\">"
            "<title>Spine</title></titleInfo>"},
      {"a TAB label on a subtitle and a part is the element's own",
       {Data("245", "10", "$aA$bsub\tL1$nN\tL2")},
       false,
       nl + "<titleInfo><title>A</title><subTitle displayLabel=\"L1\">sub</subTitle>"
            "<partNumber displayLabel=\"L2\">N</partNumber></titleInfo>"},
      {"a title that is only parts",
       {Data("245", "10", "$pP$nN")},
       false,
       nl + "<titleInfo><partName>P</partName><partNumber>N</partNumber></titleInfo>"},
      {"text escaped",
       {Data("245", "10", "$aTom & Jerry <2>")},
       false,
       nl + "<titleInfo><title>Tom &amp; Jerry &lt;2&gt;</title></titleInfo>"},
  };
  for (const TitleCase &c : cases) {
    Utf8MarcRecordClass record;
    Load(record, c.fields);
    // The method appends to the string it is given. The starting text shows that earlier output
    // survives, and that a case expecting nothing adds not even a line break.
    std::string out = "prefix";
    record.XmlModsTitleInfo(out, c.enriched);
    EXPECT_EQ(out, "prefix" + c.expected) << c.name;
  }
}

TEST(ModsTitleInfo, DeletedFieldsAndSubfieldsArePassedOver) {
  Utf8MarcRecordClass record;
  // The $p stands between two $n. Once it is deleted, the two part numbers become neighbours and
  // must still come out as two elements.
  Load(record, {Data("245", "10", "$aT$nN1$pP1$nN2"), Data("246", "3 ", "$aGone")});
  ASSERT_TRUE(record.FldFindFirst("246"));
  record.FldDelete();
  // Deletion acts on the field or subfield under the cursor, so the cursor has to be moved from
  // the deleted 246 to the 245 before its $p can be found and deleted.
  ASSERT_TRUE(record.FldFindFirst("245"));
  ASSERT_TRUE(record.SfdFindFirst("p"));
  record.SfdDelete();
  std::string out;
  record.XmlModsTitleInfo(out, false);
  EXPECT_EQ(out, "\r\n\t\t<titleInfo><title>T</title><partNumber>N1</partNumber>"
                 "<partNumber>N2</partNumber></titleInfo>");
}

// The export cuts the first $a of a title field at its TAB and keeps the cut.
TEST(ModsTitleInfo, TabInTheFirstSubfieldAIsCutAndBecomesTheLabel) {
  struct Case {
    const char *name;
    std::string field;
    std::string expectedTitleInfo;
    // The text of $a in the record after the export, which may differ from the title in the
    // document.
    std::string storedA;
  };
  // In the second row the document keeps the blank before the TAB, "Main title ", while the record
  // stores "Main title". In the third row the TAB text is not used as a label, yet it is still cut
  // from the stored $a.
  const Case cases[] = {
      {"label from the TAB", "$aMain title\tCover & back",
       "<titleInfo displayLabel=\"Cover &amp; back\"><title>Main title</title></titleInfo>",
       "Main title"},
      {"stored trimmed", "$aMain title \tCover",
       "<titleInfo displayLabel=\"Cover\"><title>Main title </title></titleInfo>", "Main title"},
      {"a $i wins over the TAB", "$aMain title\tCover$iSpine:",
       "<titleInfo displayLabel=\"Spine:\"><title>Main title</title></titleInfo>", "Main title"},
  };
  for (const Case &c : cases) {
    Utf8MarcRecordClass record;
    Load(record, {Data("245", "10", c.field), Data("500", "  ", "$aN")});
    // Clears the change flags after loading, so that a flag found on the 245 later can only come
    // from the export.
    record.FldChangedClearAll();
    const std::string document = record.XMLRecordOut(1);
    EXPECT_NE(document.find("\r\n\t\t" + c.expectedTitleInfo), std::string::npos) << c.name << "\n"
                                                                                  << document;
    // The 245 has to be made current again, because FldChanged and SfdFindFirst work on the field
    // under the cursor.
    ASSERT_TRUE(record.FldFindFirst("245"));
    EXPECT_TRUE(record.FldChanged()) << c.name;
    ASSERT_TRUE(record.SfdFindFirst("a"));
    EXPECT_EQ(record.SfdText(), c.storedA) << c.name;
    // Written again, the cut text has no label left.
    EXPECT_EQ(record.XMLRecordOut(1).find("<titleInfo displayLabel=\"Cover"), std::string::npos)
        << c.name;
  }
  // Without a TAB the field stays unchanged.
  Utf8MarcRecordClass plain;
  Load(plain, {Data("245", "10", "$aMain title")});
  plain.FldChangedClearAll();
  // The returned document is ignored; the call is made for its possible effect on the record.
  plain.XMLRecordOut(1);
  ASSERT_TRUE(plain.FldFindFirst("245"));
  EXPECT_FALSE(plain.FldChanged());
}

// ---- Text conversion ----

TEST(ModsDocument, Marc8TextIsConvertedValueByValue) {
  Utf8MarcRecordClass record;
  // In MARC-8 the acute accent, octet E2, stands before its letter. The literals are broken after
  // \xE2 because a following "e" would be read as another hex digit of the escape. Second
  // indicator 2 counts "L'" as nonfiling, so the title starts with the accent and its letter
  // together, and the text after the TAB becomes the label.
  Load(record, {Data("245", "12",
                     "$aL'\xE2"
                     "ecole <\xE2"
                     "e>\tCaf\xE2"
                     "e")});
  // In Unicode the combining mark follows its letter, so conversion must swap the two as well as
  // change the octets.
  const std::string acuteE = "e" + Utf8Of(0x301);
  const std::string document = record.XMLRecordOut(1);
  EXPECT_TRUE(IsWellFormedUtf8(document));
  EXPECT_NE(document.find("<titleInfo displayLabel=\"Caf" + acuteE +
                          "\"><nonSort>L&apos;</nonSort>"
                          "<title>" +
                          acuteE + "cole &lt;" + acuteE + "&gt;</title></titleInfo>"),
            std::string::npos)
      << document;

  // The same text held in UTF-8 is written as it stands, marks where they are.
  Utf8MarcRecordClass utf8;
  // Called with an argument, CharacterSetOut selects the set; without one, it reports it. Here the
  // set is chosen before the record is read in.
  utf8.CharacterSetOut("U");
  // The mark is put before the "e" on purpose, against Unicode order. UTF-8 text must not go
  // through the swap that MARC-8 text gets, so the two keep their places in the title.
  Load(utf8,
       {Data("245", "10",
             "$a\xCC\x81"
             "e")},
       kUtf8BookLeader);
  EXPECT_NE(utf8.XMLRecordOut(1).find("<title>\xCC\x81"
                                      "e</title>"),
            std::string::npos);
}

TEST(ModsDocument, HostileRecordsGiveWellFormedDocuments) {
  // Every document collected below is handed to xmllint, so the need for the program is declared
  // before any record is built.
  VELLUM_NEED_PROGRAM("xmllint", "libxml2-utils");
  std::vector<std::string> documents;
  {
    Utf8MarcRecordClass record;
    // Mixes markup characters, control octets that XML 1.0 forbids, quotes, an accent with no
    // letter after it and an escape at the very end of $n. Second indicator 9 counts more
    // characters than the seven octets of $a. The TAB in $b and the $i send such text into
    // attribute values as well as element text.
    Load(record, {{"008", "850101s1985    nyu<&>\x01                eng d"},
                  Data("245", "19", "$a<\x01\xE2\x1B(N&$b\"'\t<label>$nN\x1B"),
                  Data("246", "1 ", "$i\xFF<i>$a]]>")});
    documents.push_back(record.XMLRecordOut(1));
    documents.push_back(record.XMLRecordOut(5));
  }
  {
    Utf8MarcRecordClass record;
    record.CharacterSetOut("U");
    // The $a holds a four-octet UTF-8 sequence cut short after two, an encoded surrogate (ED A0
    // 80) and U+FFFE, which XML does not allow. Its label after the TAB is a lone control octet.
    // The 130 is valid UTF-8 and ends in U+2070, the superscript zero.
    Load(record,
         {Data("245", "13", "$a\xF0\x9F\xED\xA0\x80\xEF\xBF\xBE&\t\x02"),
          Data("130", "0 ", "$a\xC3\xA9t\xC3\xA9 \xE2\x81\xB0")},
         kUtf8BookLeader);
    documents.push_back(record.XMLRecordOut(1));
  }
  for (const std::string &document : documents) {
    EXPECT_TRUE(IsWellFormedUtf8(document));
    // U+2070 is legal in XML, so xmllint would accept it; this separate check makes sure that it
    // does not reach the document as it stands.
    EXPECT_EQ(document.find(Utf8Of(0x2070)), std::string::npos);
    EXPECT_TRUE(test_support::XmllintAccepts(document, "mods_document_hostile.xml")) << document;
  }
}

// ---- The fixed values of a deleted 008 ----

// Deleting the 008 keeps it designated: every group that reads the 008 (origin, genre,
// language, physical description, audience) writes the same values as before the deletion,
// while the public Get008Value reads only a live 008.
TEST(ModsDocument, GroupsKeepTheValuesOfADeleted008) {
  // These prefixes stop where the value begins, so each case adds its value and the closing tag. A
  // fragment then matches only when the value directly follows the right authority.
  const std::string place = "<place><placeTerm type=\"code\" authority=\"marccountry\">";
  const std::string language = "<languageTerm type=\"code\" authority=\"iso639-2b\">";
  const std::string form = "<form authority=\"marcform\">";
  const std::string audience = "<targetAudience authority=\"marctarget\">";
  const auto genre = [](const std::string &term) {
    return "<genre authority=\"marcgt\">" + term + "</genre>";
  };
  struct Case {
    const char *name;
    // Two octets for leader positions 6 and 7, the type of record and the bibliographic level.
    std::string typeAndLevel;
    std::string fixed;
    std::vector<std::string> fragments;
  };
  // The type decides where a value is read. The form of item comes from position 23 for the book,
  // "r" giving print, but from 29 for the map and the visual material, where "a" gives microfilm
  // and "b" microfiche. In the map's dates, "q" at 6 marks them questionable, 7 to 10 hold "19uu"
  // and 11 to 14 hold "1950". Fragments joined by a line break also fix the order of the two
  // elements.
  const Case cases[] = {
      {"book",
       "am",
       Fixed008({{0, "850101s1999"}, {15, "nyu"}, {22, "er"}, {24, "b"}, {29, "1"}, {35, "eng"}}),
       {place + "nyu</placeTerm></place>", "<dateIssued encoding=\"marc\">1999</dateIssued>",
        genre("bibliography") + "\r\n\t\t" + genre("conference publication"),
        language + "eng</languageTerm>", form + "print</form>",
        audience + "adult</targetAudience>"}},
      {"music, a country code with its trailing blank",
       "jm",
       Fixed008({{0, "850101n"}, {15, "xx "}, {22, "jf"}, {30, "ik"}, {35, "fre"}}),
       {place + "xx </placeTerm></place>",
        genre("humor, satire") + "\r\n\t\t" + genre("instruction"), language + "fre</languageTerm>",
        form + "braille</form>", audience + "juvenile</targetAudience>"}},
      {"computer file, electronic twice",
       "mm",
       Fixed008({{0, "850101n"}, {22, "gs"}, {26, "g"}}),
       {genre("game"), form + "electronic</form>\r\n\t\t\t" + form + "electronic</form>",
        audience + "general</targetAudience>"}},
      {"map, questionable dates as held",
       "em",
       Fixed008({{0, "850101q19uu1950"}, {25, "b"}, {29, "a"}}),
       {"<dateIssued qualifier=\"questionable\" encoding=\"marc\" "
        "point=\"start\">19uu</dateIssued>",
        "<dateIssued qualifier=\"questionable\" encoding=\"marc\" point=\"end\">1950</dateIssued>",
        genre("map"), form + "microfilm</form>"}},
      {"visual material",
       "gm",
       Fixed008({{0, "850101n"}, {22, "d"}, {29, "b"}, {33, "b"}}),
       {genre("kit/graphic"), form + "microfiche</form>",
        audience + "adolescent</targetAudience>"}},
      {"serial",
       "as",
       Fixed008({{0, "850101n"}, {21, "p"}, {35, "ger"}}),
       {genre("periodical"), language + "ger</languageTerm>"}},
  };
  for (const Case &c : cases) {
    std::string leader = kBookLeader;
    // Replaces two octets by two, so the other leader positions do not shift.
    leader.replace(6, 2, c.typeAndLevel);
    Utf8MarcRecordClass record;
    Load(record, {{"008", c.fixed}, Data("245", "10", "$aT")}, leader);
    // Both variants are written while the 008 is live and serve as the reference for the output
    // after the deletion.
    const std::string live = record.XMLRecordOut(1);
    const std::string liveEnriched = record.XMLRecordOut(5);
    // Checking the live document first gives the later equality its meaning: two documents that
    // both lacked the values would also be equal.
    for (const std::string &fragment : c.fragments)
      EXPECT_NE(live.find(fragment), std::string::npos) << c.name << ": " << fragment;
    ASSERT_TRUE(record.FldFindFirst("008")) << c.name;
    record.FldDelete();
    // A search by tag no longer finds the field, so the equal documents below cannot come from a
    // deletion that did not take effect.
    ASSERT_FALSE(record.FldFindFirst("008")) << c.name;
    EXPECT_EQ(record.Get008Value(0, 6), "") << c.name;
    EXPECT_EQ(record.XMLRecordOut(1), live) << c.name;
    EXPECT_EQ(record.XMLRecordOut(5), liveEnriched) << c.name;
  }
}

// A record without 008 gets an empty place code and an empty language code; a record whose 008
// was deleted gets the deleted field's values, though the field itself is no longer written.
TEST(ModsDocument, ADeleted008IsNotARecordWithout008) {
  Utf8MarcRecordClass none;
  Load(none, {Data("245", "10", "$aT")});
  const std::string without = none.XMLRecordOut(1);
  // The element is written even with nothing to put in it, so the expected text has the closing
  // tag directly after the opening one.
  EXPECT_NE(without.find("<placeTerm type=\"code\" authority=\"marccountry\"></placeTerm>"),
            std::string::npos);
  EXPECT_NE(without.find("<languageTerm type=\"code\" authority=\"iso639-2b\"></languageTerm>"),
            std::string::npos);

  Utf8MarcRecordClass deleted;
  Load(deleted, {{"008", Fixed008({{0, "850101s1999"}, {15, "nyu"}, {35, "eng"}})},
                 Data("245", "10", "$aT")});
  ASSERT_TRUE(deleted.FldFindFirst("008"));
  deleted.FldDelete();
  const std::string kept = deleted.XMLRecordOut(1);
  EXPECT_NE(kept.find(">nyu</placeTerm>"), std::string::npos);
  EXPECT_NE(kept.find(">eng</languageTerm>"), std::string::npos);
  // The pattern matches only a placeTerm with no content. Its absence shows that the kept "nyu"
  // replaces the empty element and is not written beside one.
  EXPECT_EQ(kept.find("></placeTerm>"), std::string::npos);
  // The deleted 008 is still not written as a field of the record.
  EXPECT_EQ(deleted.MarcRecordOut().find("850101s1999"), std::string::npos);
}

} // namespace
} // namespace vellum
