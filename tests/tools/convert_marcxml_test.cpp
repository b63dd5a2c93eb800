// `vellumcrafter convert --to marcxml`: one MARCXML document per run, the collection's frame once
// and each accepted record's element in input order; rejected records as for record text.
#include "convert.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/convert_fixture.h"
#include "support/peer_programs.h"
#include "support/record_builders.h"
#include "support/run_tool.h"

namespace vellum::cli {
namespace {

using namespace test_support;

// The declaration and the collection's start tag, written out from the layout.
const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?> \r\n"
                          "<marc:collection xmlns:marc=\"http://www.loc.gov/MARC21/slim\"\r\n"
                          "     xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
                          "     xsi:schemaLocation=\"http://www.loc.gov/MARC21/slim "
                          "http://www.loc.gov/standards/marcxml/schema/MARC21slim.xsd\">\r\n";
const std::string kEnd = "</marc:collection>";

// A UTF-8 book whose 001 and title carry its number; the title needs escaping.
std::string Book(int number) {
  return BuildRecordText(kUtf8BookLeader,
                         {{"001", "ocm" + std::to_string(number)},
                          {"008", Book008()},
                          {"245", "10" + kSf + "aTitle & <" + std::to_string(number) + "> /" + kSf +
                                      "cby \"someone\"."}});
}

// The leader the store holds for a record text, held in UTF-8.
std::string LoadedLeader(const std::string &text) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut("U");
  record.MarcRecordIn(text);
  return record.Leader();
}

// The record element of Book(number), written out from the layout.
std::string BookElement(int number) {
  return "\t<marc:record>\r\n"
         "\t\t<marc:leader>" +
         LoadedLeader(Book(number)) +
         "</marc:leader>\r\n"
         "\t\t<marc:controlfield tag=\"001\">ocm" +
         std::to_string(number) +
         "</marc:controlfield>\r\n"
         "\t\t<marc:controlfield tag=\"008\">" +
         Book008() +
         "</marc:controlfield>\r\n"
         "\t\t<marc:datafield tag=\"245\" ind1=\"1\" ind2=\"0\">\r\n"
         "\t\t\t<marc:subfield code=\"a\">Title &amp; &lt;" +
         std::to_string(number) +
         "&gt; /</marc:subfield>\r\n"
         "\t\t\t<marc:subfield code=\"c\">by &quot;someone&quot;.</marc:subfield>"
         "</marc:datafield>\r\n"
         "\t</marc:record>\r\n";
}

// A MARC-8 record: an acute accent and an umlaut before their base letters.
std::string Marc8Record() {
  return BuildRecordText(kBookLeader, {{"001", "ocm8"},
                                       {"008", Book008()},
                                       {"245", "00" + kSf +
                                                   "aL\xE2"
                                                   "ecole."},
                                       {"500", "  " + kSf + "aNote \xE8u."}});
}
// A record length the reader takes, and no base address: the load rejects it.
const std::string kUnloadable = "00060" + std::string(54, 'x') + "\x1D";

class ConvertMarcXmlTest : public test_support::ConvertFixture {
protected:
  static Outcome Convert(const std::vector<std::string> &files, const std::string &to = "marcxml",
                         const std::string &charsetOut = "") {
    return ConvertFixture::Convert(files, to, charsetOut);
  }
};

TEST_F(ConvertMarcXmlTest, OneCollectionHoldsEachRecordInInputOrder) {
  const std::string first = Write("first.mrc", Book(3) + Book(1));
  const std::string second = Write("second.mrc", Book(2));
  const Outcome outcome = Convert({first, second});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.out, kHead + BookElement(3) + BookElement(1) + BookElement(2) + kEnd);
}

// Every record's element is the one the record object writes for it alone, however many records
// go before it, and the collection is the object's own frame.
TEST_F(ConvertMarcXmlTest, EachElementIsTheRecordObjectsOwn) {
  std::string file;
  std::string elements;
  for (const std::string &text : {Marc8Record(), Book(4), Marc8Record()}) {
    file += text;
    Utf8MarcRecordClass record;
    record.CharacterSetOut("U");
    record.MarcRecordIn(text);
    const std::string document = record.XMLRecordOut(0);
    ASSERT_TRUE(document.starts_with(kHead)) << document;
    ASSERT_TRUE(document.ends_with(kEnd)) << document;
    elements += document.substr(kHead.size(), document.size() - kHead.size() - kEnd.size());
  }
  const Outcome outcome = Convert({Write("three.mrc", file)});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, kHead + elements + kEnd);
}

TEST_F(ConvertMarcXmlTest, NoRecordWrittenGivesAnEmptyCollection) {
  const struct {
    const char *name;
    std::string content;
    std::string errAfterPath;
  } cases[] = {
      {"an empty file", "", ": no records\n"},
      {"only a rejected record", kUnloadable,
       ": record 1 (octets 0 to 59) rejected: Base address of data unacceptable\n"
       "vellumcrafter convert: 0 records written, 1 rejected\n"},
      {"only a record the end of the file cuts", Book(1).substr(0, 50),
       ": record 1 (octets 0 to 49) rejected: the file ends inside the record\n"
       "vellumcrafter convert: 0 records written, 1 rejected\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("none.mrc", c.content);
    const Outcome outcome = Convert({path});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, kHead + kEnd);
    EXPECT_EQ(outcome.err, path + c.errAfterPath);
  }
  // A folder among the inputs is a usage error, found before anything is written: no document.
  const Outcome folder = Convert({folder_.string(), Write("one.mrc", Book(1))});
  EXPECT_EQ(folder.status, 2);
  EXPECT_EQ(folder.out, "");
  EXPECT_EQ(folder.err, folder_.string() + ": is a folder, not a file\n");
}

// The same records are rejected with the same words and the same exit status as for record text.
TEST_F(ConvertMarcXmlTest, RejectedRecordsAreNamedAsForRecordText) {
  const std::string path =
      Write("mixed.mrc", Book(1) + kUnloadable + Book(3) + Book(4).substr(0, 40));
  const Outcome xml = Convert({path});
  const Outcome marc = Convert({path}, "marc");
  EXPECT_EQ(xml.status, 1);
  EXPECT_EQ(xml.status, marc.status);
  const std::size_t second = Book(1).size();
  const std::size_t fourth = second + kUnloadable.size() + Book(3).size();
  EXPECT_EQ(xml.err, path + ": record 2 (octets " + std::to_string(second) + " to " +
                         std::to_string(second + 59) +
                         ") rejected: Base address of data unacceptable\n" + path +
                         ": record 4 (octets " + std::to_string(fourth) + " to " +
                         std::to_string(fourth + 39) +
                         ") rejected: the file ends inside the record\n"
                         "vellumcrafter convert: 2 records written, 2 rejected\n");
  EXPECT_EQ(xml.err, marc.err);
  EXPECT_EQ(xml.out, kHead + BookElement(1) + BookElement(3) + kEnd);
}

// Records are held in UTF-8 unless --charset-out names a set; a MARC-8 record held in its own set
// is written from UTF-8 copies, and the document is the same either way.
TEST_F(ConvertMarcXmlTest, MarcEightRecordGivesTheSameDocumentInEverySet) {
  const std::string path = Write("marc8.mrc", Marc8Record() + Book(5));
  const Outcome held = Convert({path});
  ASSERT_EQ(held.status, 0);
  EXPECT_NE(held.out.find("<marc:subfield code=\"a\">Le\xCC\x81"
                          "cole.</marc:subfield>"),
            std::string::npos)
      << held.out;
  EXPECT_NE(held.out.find("<marc:subfield code=\"a\">Note u\xCC\x88.</marc:subfield>"),
            std::string::npos)
      << held.out;
  // Leader position 09 says UTF-8 in the document.
  const std::size_t leader = held.out.find("<marc:leader>") + std::string("<marc:leader>").size();
  EXPECT_EQ(held.out.substr(leader + 9, 1), "a");
  for (const char *set : {"U", "V", "M"}) {
    SCOPED_TRACE(set);
    const Outcome other = Convert({path}, "marcxml", set);
    EXPECT_EQ(other.status, 0);
    EXPECT_EQ(other.out, held.out);
  }
}

TEST_F(ConvertMarcXmlTest, FormIsNamedMarcxml) {
  ConvertOptions options;
  std::string error;
  EXPECT_TRUE(ParseConvertArguments({"--to", "marcxml", "x.mrc"}, options, error)) << error;
  EXPECT_EQ(options.to, "marcxml");
  ConvertOptions refused;
  EXPECT_FALSE(ParseConvertArguments({"--to", "MARCXML", "x.mrc"}, refused, error));
  EXPECT_EQ(error,
            "unknown output form 'MARCXML' (known: marc, text, raw, marcxml, mods, mads, dc)");
}

// The installed tool writes the document's octets as built, and an XML parser reads them, also
// when the record holds characters XML has no place for.
TEST_F(ConvertMarcXmlTest, ToolWritesAWellFormedDocument) {
  const std::string awkward = BuildRecordText(
      kUtf8BookLeader, {{"001", "ocm<&>"},
                        {"008", Book008()},
                        {"245", "10" + kSf + "aControl \x01 and \x1B" + kSf + "b'quoted' \"x\""},
                        {"500", "  " + kSf + "aStray \x80 octet, tab\there."}});
  const std::string path = Write("awkward.mrc", Book(1) + awkward + Marc8Record());
  int status = -1;
  const std::string out = RunTool("convert --to marcxml " + path, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, Convert({path}).out);
  EXPECT_TRUE(out.starts_with(kHead));
  EXPECT_TRUE(out.ends_with("\t</marc:record>\r\n" + kEnd));

  VELLUM_NEED_PROGRAM("xmllint", "libxml2-utils");
  const std::string xml = Write("out.xml", out);
  int lint = -1;
  const std::string report = CommandOutput("xmllint --noout '" + xml + "' 2>&1", lint);
  EXPECT_EQ(lint, 0) << report;
}

} // namespace
} // namespace vellum::cli
