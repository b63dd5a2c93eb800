// `vellumcrafter convert --to mads` and `--to dc`: one collection per run with the frame once.
// MADS gathers each authority record's mads element; Dublin Core in RDF writes the document type
// declaration and rdf:RDF once and each bibliographic record's lines in an rdf:Description of
// their own. A record the form does not describe is named with the reason and left out.
#include "convert.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/convert_fixture.h"
#include "support/peer_programs.h"
#include "support/record_builders.h"
#include "support/text_pieces.h"

namespace vellum::cli {
namespace {

using test_support::CountOf;

using namespace test_support;

const std::string kAuthorityLeader = "00000nz  a2200000n  4500";

std::string Authority(const std::string &heading) {
  return BuildRecordText(kAuthorityLeader, {{"001", "n" + heading},
                                            {"008", "850101n| azannaabn          |a aaa      "},
                                            {"150", "  " + kSf + "a" + heading}});
}

std::string Book(const std::string &title) {
  return BuildRecordText(kUtf8BookLeader,
                         {{"001", "ocm1"},
                          {"008", Book008()},
                          {"245", "10" + kSf + "a" + title + " /" + kSf + "cby someone."}});
}

// The record object's whole document of one record, held in UTF-8 as the tool holds it.
std::string DocumentOf(const std::string &text, Long form) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut("U");
  record.MarcRecordIn(text);
  return record.XMLRecordOut(form);
}

class ConvertMadsDcTest : public test_support::ConvertFixture {
protected:
  // Whether xmllint reads the text as well-formed XML.
  bool WellFormed(const std::string &text) {
    const std::string path = Write("doc.xml", text);
    int status = -1;
    CommandOutput("xmllint --noout --nonet '" + path + "' 2>&1", status);
    return status == 0;
  }
};

TEST_F(ConvertMadsDcTest, MadsCollectsTheAuthorityRecordsInInputOrder) {
  const std::string path =
      Write("auth.mrc", Authority("Dogs") + Book("A book") + Authority("Cats & <mice>"));
  const Outcome outcome = Convert({path}, "mads");
  EXPECT_EQ(outcome.status, 1);
  const std::size_t second = Authority("Dogs").size();
  EXPECT_EQ(outcome.err, path + ": record 2 (octets " + std::to_string(second) + " to " +
                             std::to_string(second + Book("A book").size() - 1) +
                             ") rejected: a bibliographic record has no MADS\n"
                             "vellumcrafter convert: 2 records written, 1 rejected\n");
  // The frame of one record's document, its element from the second record's document.
  const std::string dogs = DocumentOf(Authority("Dogs"), 1);
  const std::string cats = DocumentOf(Authority("Cats & <mice>"), 1);
  const std::size_t start = cats.find("\r\n\t<mads>");
  const std::string end = "\r\n</madsCollection>";
  ASSERT_NE(start, std::string::npos) << cats;
  ASSERT_TRUE(cats.ends_with(end)) << cats;
  EXPECT_EQ(outcome.out, dogs.substr(0, dogs.size() - end.size()) +
                             cats.substr(start, cats.size() - end.size() - start) + end);
  EXPECT_EQ(CountOf(outcome.out, "<madsCollection"), 1U);
  EXPECT_EQ(CountOf(outcome.out, "<mads>"), 2U);
  EXPECT_NE(outcome.out.find("Cats &amp; &lt;mice&gt;"), std::string::npos) << outcome.out;
  VELLUM_NEED_PROGRAM("xmllint", "libxml2-utils");
  EXPECT_TRUE(WellFormed(outcome.out)) << outcome.out;
}

TEST_F(ConvertMadsDcTest, DublinCoreWrapsEachBibliographicRecord) {
  const std::string path = Write("bib.mrc", Book("First") + Authority("Dogs") + Book("Second"));
  const Outcome outcome = Convert({path}, "dc");
  EXPECT_EQ(outcome.status, 1);
  const std::size_t dogs = Book("First").size();
  EXPECT_EQ(outcome.err, path + ": record 2 (octets " + std::to_string(dogs) + " to " +
                             std::to_string(dogs + Authority("Dogs").size() - 1) +
                             ") rejected: an authority record has no Dublin Core\n"
                             "vellumcrafter convert: 2 records written, 1 rejected\n");
  // Each record's lines, as the record object writes them under the root, stand in an
  // rdf:Description of their own; the document type declaration and the root come once.
  const std::string first = DocumentOf(Book("First"), 2);
  const std::string second = DocumentOf(Book("Second"), 2);
  const std::string end = "\r\n</rdf:RDF>";
  const auto lines = [&](const std::string &document) {
    const std::size_t root = document.find('>', document.find("<rdf:RDF")) + 1;
    return document.substr(root, document.size() - end.size() - root);
  };
  const std::size_t head = first.find('>', first.find("<rdf:RDF")) + 1;
  ASSERT_TRUE(first.ends_with(end)) << first;
  EXPECT_EQ(outcome.out, first.substr(0, head) + "\r\n<rdf:Description>" + lines(first) +
                             "\r\n</rdf:Description>\r\n<rdf:Description>" + lines(second) +
                             "\r\n</rdf:Description>" + end);
  EXPECT_EQ(CountOf(outcome.out, "<!DOCTYPE"), 1U);
  EXPECT_EQ(CountOf(outcome.out, "<dc:title>"), 2U);
  VELLUM_NEED_PROGRAM("xmllint", "libxml2-utils");
  EXPECT_TRUE(WellFormed(outcome.out)) << outcome.out;
}

// Without a record the form describes, the collection is still whole, and empty.
TEST_F(ConvertMadsDcTest, NoRecordWrittenGivesAnEmptyCollection) {
  const struct {
    const char *to;
    std::string content;
    std::string expected;
  } cases[] = {
      {"mads", Book("A book"),
       "<madsCollection xmlns:xlink=\"http://www.w3.org/1999/xlink\"\r\n"
       "     xmlns=\"http://www.loc.gov/mods/v3\"\r\n"
       "     xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
       "     xsi:schemaLocation=\"http://www.loc.gov/standards/mads/mads.xsd\">\r\n"
       "</madsCollection>"},
      {"dc", Authority("Dogs"),
       "<!DOCTYPE rdf:RDF PUBLIC \"-//DUBLIN CORE//DCMES DTD 2001/11/28//EN\" "
       "\"http://dublincore.org/documents/2001/11/28/dcmes-xml/dcmes-xml-dtd.dtd\">\r\n"
       "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"\r\n"
       "     xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\r\n"
       "     xmlns:dcq=\"http://purl.org/dc/qualifiers/1.0/\">\r\n"
       "</rdf:RDF>"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.to);
    const Outcome outcome = Convert({Write("one.mrc", c.content)}, c.to);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "<?xml version=\"1.0\" encoding=\"UTF-8\" ?> \r\n" + c.expected);
  }
}

TEST_F(ConvertMadsDcTest, FormsAreNamedExactly) {
  for (const std::string to : {"MADS", "DC", "rdf", "oai_dc"}) {
    ConvertOptions options;
    std::string error;
    EXPECT_FALSE(ParseConvertArguments({"--to", to, "x.mrc"}, options, error)) << to;
    EXPECT_EQ(error,
              "unknown output form '" + to + "' (known: marc, text, raw, marcxml, mods, mads, dc)");
  }
}

} // namespace
} // namespace vellum::cli
