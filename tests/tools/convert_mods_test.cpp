// `vellumcrafter convert --to mods`: one MODS collection per run, the collection's frame once and
// each bibliographic record's mods element in input order; a record MODS does not describe is
// named with the reason and left out, and the run ends with status 1.
#include "convert.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/convert_fixture.h"
#include "support/marc_fields.h"
#include "support/peer_programs.h"
#include "support/record_builders.h"
#include "support/run_tool.h"
#include "support/text_pieces.h"

namespace vellum::cli {
namespace {

using test_support::CountOf;

namespace fs = std::filesystem;
using namespace test_support;

// The declaration and the collection's start tag, written out from the layout.
const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?> \r\n"
                          "<modsCollection xmlns:xlink=\"http://www.w3.org/1999/xlink\"\r\n"
                          "     xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
                          "     xmlns=\"http://www.loc.gov/mods/v3\"\r\n"
                          "     xsi:schemaLocation=\"http://www.loc.gov/mods/v3 "
                          "http://www.loc.gov/standards/mods/v3/mods-3-2.xsd\">";
const std::string kEnd = "\r\n</modsCollection>";

// A UTF-8 book whose title carries its number; the title needs escaping.
std::string Book(int number) {
  return BuildRecordText(kUtf8BookLeader,
                         {{"001", "ocm" + std::to_string(number)},
                          {"008", Book008()},
                          {"245", "10" + kSf + "aTitle & <" + std::to_string(number) + "> /" + kSf +
                                      "cby \"someone\"."}});
}

// A MARC-8 book: an acute accent and an umlaut before their base letters.
std::string Marc8Book() {
  return BuildRecordText(kBookLeader, {{"001", "ocm8"},
                                       {"008", Book008()},
                                       {"100", "1 " + kSf + "aM\xE8uller, Hans."},
                                       {"245", "00" + kSf +
                                                   "aL\xE2"
                                                   "ecole."},
                                       {"500", "  " + kSf + "aNote \xE8u."}});
}

// A record of the given leader/06 that is not a book.
std::string OtherRecord(char type) {
  std::string leader = kUtf8BookLeader;
  leader[6] = type;
  leader[7] = ' ';
  return BuildRecordText(leader, {{"001", "other"}, {"008", Book008()}});
}

// A record length the reader takes, and no base address: the load rejects it.
const std::string kUnloadable = "00060" + std::string(54, 'x') + "\x1D";

// The mods element the record object writes for the record alone, from the line break before its
// start tag up to its end tag; the document around it must be the collection's own frame.
std::string ElementOf(const std::string &text) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut("U");
  record.MarcRecordIn(text);
  const std::string document = record.XMLRecordOut(1);
  EXPECT_TRUE(document.starts_with(kHead + "\r\n\t<mods>")) << document;
  EXPECT_TRUE(document.ends_with("\r\n\t</mods>" + kEnd)) << document;
  if (document.size() < kHead.size() + kEnd.size())
    return "";
  return document.substr(kHead.size(), document.size() - kHead.size() - kEnd.size());
}

class ConvertModsTest : public test_support::ConvertFixture {
protected:
  static Outcome Convert(const std::vector<std::string> &files, const std::string &to = "mods",
                         const std::string &charsetOut = "") {
    return ConvertFixture::Convert(files, to, charsetOut);
  }
};

TEST_F(ConvertModsTest, OneCollectionHoldsEachRecordInInputOrder) {
  const std::string first = Write("first.mrc", Book(3) + Marc8Book() + Book(1));
  const std::string second = Write("second.mrc", Book(2));
  const Outcome outcome = Convert({first, second});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.out, kHead + ElementOf(Book(3)) + ElementOf(Marc8Book()) + ElementOf(Book(1)) +
                             ElementOf(Book(2)) + kEnd);
  EXPECT_NE(outcome.out.find("<title>Title &amp; &lt;3&gt;"), std::string::npos) << outcome.out;
  // One record gives exactly the record object's own document.
  Utf8MarcRecordClass record;
  record.CharacterSetOut("U");
  record.MarcRecordIn(Book(2));
  EXPECT_EQ(Convert({second}).out, record.XMLRecordOut(1));
}

// Authority records, holdings and records of no known format have no MODS: each is named with its
// number and the reason, the others are written, and the run ends with status 1.
TEST_F(ConvertModsTest, RecordWithoutModsIsNamedAndLeftOut) {
  const struct {
    char type;
    std::string reason;
  } cases[] = {
      {'z', "an authority record has no MODS"},
      {'x', "a holdings record has no MODS"},
      {'y', "a holdings record has no MODS"},
      {'q', "a record of leader/06 'q' has no MODS"},
      {'w', "a record of leader/06 'w' has no MODS"},
      {'n', "a record of leader/06 'n' has no MODS"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(1, c.type));
    const std::string path = Write("mixed.mrc", Book(1) + OtherRecord(c.type) + Book(3));
    const Outcome outcome = Convert({path});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, kHead + ElementOf(Book(1)) + ElementOf(Book(3)) + kEnd);
    const std::size_t second = Book(1).size();
    EXPECT_EQ(outcome.err, path + ": record 2 (octets " + std::to_string(second) + " to " +
                               std::to_string(second + OtherRecord(c.type).size() - 1) +
                               ") rejected: " + c.reason +
                               "\n"
                               "vellumcrafter convert: 2 records written, 1 rejected\n");
  }
  // Every bibliographic format has a document.
  for (const char type : std::string("acdefgijkmoprt")) {
    SCOPED_TRACE(std::string(1, type));
    std::string leader = kUtf8BookLeader;
    leader[6] = type;
    const std::string path = Write("bib.mrc", BuildRecordText(leader, {{"008", Book008()}}));
    const Outcome outcome = Convert({path});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(CountOf(outcome.out, "<mods>"), 1U);
  }
}

TEST_F(ConvertModsTest, NoRecordWrittenGivesAnEmptyCollection) {
  const struct {
    const char *name;
    std::string content;
    std::string errAfterPath;
  } cases[] = {
      {"an empty file", "", ": no records\n"},
      {"only an authority record", OtherRecord('z'),
       ": record 1 (octets 0 to " + std::to_string(OtherRecord('z').size() - 1) +
           ") rejected: an authority record has no MODS\n"
           "vellumcrafter convert: 0 records written, 1 rejected\n"},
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

// Records the load rejects are named with the same words and the same exit status as for record
// text.
TEST_F(ConvertModsTest, RejectedRecordsAreNamedAsForRecordText) {
  const std::string path =
      Write("mixed.mrc", Book(1) + kUnloadable + Book(3) + Book(4).substr(0, 40));
  const Outcome mods = Convert({path});
  const Outcome marc = Convert({path}, "marc");
  EXPECT_EQ(mods.status, 1);
  EXPECT_EQ(mods.status, marc.status);
  EXPECT_EQ(mods.err, marc.err);
  const std::size_t second = Book(1).size();
  const std::size_t fourth = second + kUnloadable.size() + Book(3).size();
  EXPECT_EQ(mods.err, path + ": record 2 (octets " + std::to_string(second) + " to " +
                          std::to_string(second + 59) +
                          ") rejected: Base address of data unacceptable\n" + path +
                          ": record 4 (octets " + std::to_string(fourth) + " to " +
                          std::to_string(fourth + 39) +
                          ") rejected: the file ends inside the record\n"
                          "vellumcrafter convert: 2 records written, 2 rejected\n");
  EXPECT_EQ(mods.out, kHead + ElementOf(Book(1)) + ElementOf(Book(3)) + kEnd);
}

// Records are held in UTF-8 unless --charset-out names a set; a MARC-8 record held in its own set
// has each value converted as it is written, and the document is the same either way.
TEST_F(ConvertModsTest, MarcEightRecordGivesTheSameDocumentInEverySet) {
  const std::string path = Write("marc8.mrc", Marc8Book() + Book(5));
  const Outcome held = Convert({path});
  ASSERT_EQ(held.status, 0) << held.err;
  EXPECT_NE(held.out.find("<title>Le\xCC\x81"
                          "cole"),
            std::string::npos)
      << held.out;
  EXPECT_NE(held.out.find(">Mu\xCC\x88"
                          "ller, Hans"),
            std::string::npos)
      << held.out;
  for (const char *set : {"U", "V", "M"}) {
    SCOPED_TRACE(set);
    const Outcome other = Convert({path}, "mods", set);
    EXPECT_EQ(other.status, 0);
    EXPECT_EQ(other.out, held.out);
  }
}

TEST_F(ConvertModsTest, FormIsNamedMods) {
  ConvertOptions options;
  std::string error;
  EXPECT_TRUE(ParseConvertArguments({"--to", "mods", "x.mrc"}, options, error)) << error;
  EXPECT_EQ(options.to, "mods");
  ConvertOptions refused;
  EXPECT_FALSE(ParseConvertArguments({"--to", "MODS", "x.mrc"}, refused, error));
  EXPECT_EQ(error, "unknown output form 'MODS' (known: marc, text, raw, marcxml, mods, mads, dc)");
}

// The installed tool writes the document's octets as built, and an XML parser reads them, also
// when a record holds characters XML has no place for.
TEST_F(ConvertModsTest, ToolWritesAWellFormedDocument) {
  const std::string awkward = BuildRecordText(
      kUtf8BookLeader, {{"001", "ocm<&>"},
                        {"008", Book008()},
                        {"245", "10" + kSf + "aControl \x01 and \x1B" + kSf + "b'quoted' \"x\""},
                        {"500", "  " + kSf + "aStray \x80 octet, tab\there."}});
  const std::string path = Write("awkward.mrc", Book(1) + awkward + OtherRecord('z') + Marc8Book());
  int status = -1;
  const std::string out = RunTool("convert --to mods " + path + " 2>/dev/null", status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out, Convert({path}).out);
  EXPECT_EQ(CountOf(out, "\r\n\t<mods>"), 3U);

  VELLUM_NEED_PROGRAM("xmllint", "libxml2-utils");
  const std::string xml = Write("out.xml", out);
  int lint = -1;
  const std::string report = CommandOutput("xmllint --noout '" + xml + "' 2>&1", lint);
  EXPECT_EQ(lint, 0) << report;
}

// Real files: books, visual materials, maps and computer files, and a file of authority records,
// converted in one run. Every bibliographic record is written, every authority record named, and
// the document is well-formed.
TEST_F(ConvertModsTest, CorpusFilesGiveOneWellFormedCollection) {
  const fs::path records = fs::path(VELLUM_CORPUS_DIR) / "records";
  const std::vector<std::string> bibs = {
      (records / "solrmarc" / "demoRecs.mrc").string(),
      (records / "evergreen" / "map_data.mrc").string(),
      (records / "marc4j" / "54-56-008008027.mrc").string(),
  };
  const std::string auths = (records / "evergreen" / "auth-subset100.mrc").string();
  std::size_t bibCount = 0;
  for (const std::string &path : bibs) {
    if (!fs::exists(path))
      GTEST_SKIP() << path << " missing";
    bibCount += RecordsOf(ReadFileBytes(path)).size();
  }
  if (!fs::exists(auths))
    GTEST_SKIP() << auths << " missing";
  const std::size_t authCount = RecordsOf(ReadFileBytes(auths)).size();
  ASSERT_GT(authCount, 0U);

  std::vector<std::string> files = bibs;
  files.insert(files.begin() + 1, auths);
  const Outcome outcome = Convert(files);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_TRUE(outcome.out.starts_with(kHead));
  EXPECT_TRUE(outcome.out.ends_with("\r\n\t</mods>" + kEnd));
  EXPECT_EQ(CountOf(outcome.out, "\r\n\t<mods>"), bibCount);
  EXPECT_EQ(CountOf(outcome.out, "\r\n\t</mods>"), bibCount);
  EXPECT_EQ(CountOf(outcome.err, "rejected: an authority record has no MODS\n"), authCount);
  EXPECT_EQ(CountOf(outcome.err, "rejected"), authCount + 1) << outcome.err;

  VELLUM_NEED_PROGRAM("xmllint", "libxml2-utils");
  const std::string xml = Write("corpus.xml", outcome.out);
  int lint = -1;
  const std::string report = CommandOutput("xmllint --noout '" + xml + "' 2>&1", lint);
  EXPECT_EQ(lint, 0) << report;
}

} // namespace
} // namespace vellum::cli
