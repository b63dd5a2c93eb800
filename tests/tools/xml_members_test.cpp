// The public XML members, reached late bound through the command-line tool: XMLRecordOut with its
// form codes, XmlTags, XmlConditionText and AddQuotes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "support/record_builders.h"
#include "support/run_tool.h"

namespace vellum::cli {
namespace {

using test_support::BuildRecordText;
using test_support::kBookLeader;
using test_support::Marc;
using test_support::RunTool;

// Each check runs the command-line tool in a process-like round trip and compares what it prints,
// with the quotes around a string result and the \x escapes for octets outside printable ASCII.
// The text functions need no record, so a table of single steps covers them. The record output
// needs one: a small book record goes to a temporary file, and each call loads it and asks for one
// form code in the same run. The answer for code 0 then serves as the reference for the codes that
// fall back to it.
TEST(XmlMembers, TextFunctions) {
  struct Case {
    const char *step;
    const char *expected;
  };
  // The outer pair of quotes is the tool's own, so AddQuotes of an empty string shows four.
  // XmlTags leaves "a < b" unescaped; XmlConditionText escapes even the ampersand of "&amp;".
  const Case cases[] = {
      {"AddQuotes abc", "\"\"abc\"\"\n"},
      {"AddQuotes \"\"", "\"\"\"\"\n"},
      {"AddQuotes \"a<b\"", "\"\"a<b\"\"\n"},
      {"XmlTags marc:leader \"\"", "\"<marc:leader></marc:leader>\"\n"},
      {"XmlTags \"marc:subfield code=\\\"a\\\"\" \"a < b\"",
       "\"<marc:subfield code=\"a\">a < b</marc:subfield>\"\n"},
      {"XmlConditionText \"<a&b>\\x22\\x27\\x1B\\xE2\"",
       "\"&lt;a&amp;b&gt;&quot;&apos;\\x1B\\xE2\"\n"},
      {"XmlConditionText &amp;", "\"&amp;amp;\"\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.step);
    // Starts at -1 so that a status never filled in fails the check for 0.
    int status = -1;
    EXPECT_EQ(RunTool("call '" + std::string(c.step) + "'", status), c.expected);
    EXPECT_EQ(status, 0);
  }
}

// Codes 1 and 2 go through as they are, every other code gives MARCXML; the caller's sForm is
// only read, so the tool prints no line for it.
TEST(XmlMembers, XmlRecordOutPassesCodesZeroToTwoAndMapsTheRestToZero) {
  const std::string path = ::testing::TempDir() + "xml_members_record.mrc";
  {
    // Binary mode keeps the octets as built, and the block closes the file before the tool reads
    // it.
    std::ofstream out(path, std::ios::binary);
    // The literal is split after \xE2 because the hex escape would otherwise take in the "e". The
    // mark stands before its base here and comes out behind it, as e, CC, 81.
    out << BuildRecordText(kBookLeader, {{"001", "ocm1"},
                                         {"245", "10" + Marc("$aCaf\xE2"
                                                             "e <1>")}});
  }
  const auto call = [&](const std::string &form) {
    int status = -1;
    std::string out =
        RunTool("call MarcRecordIn=@" + path + " 'XMLRecordOut " + form + "'", status);
    EXPECT_EQ(status, 0) << form;
    return out;
  };
  const std::string marcXml = call("0");
  EXPECT_TRUE(marcXml.starts_with("\n\"<?xml version=\"1.0\" encoding=\"UTF-8\" ?> \\x0D\\x0A"
                                  "<marc:collection xmlns:marc=\"http://www.loc.gov/MARC21/slim\""))
      << marcXml;
  EXPECT_NE(marcXml.find("<marc:subfield code=\"a\">Cafe\\xCC\\x81 &lt;1&gt;</marc:subfield>"),
            std::string::npos)
      << marcXml;
  const std::string suffix = "</marc:collection>\"\n";
  // The cut below takes the suffix's length off the end, so it must be there.
  ASSERT_TRUE(marcXml.ends_with(suffix)) << marcXml;
  const std::string document = marcXml.substr(0, marcXml.size() - suffix.size());

  struct Case {
    const char *form;
    std::string expected;
  };
  // 3 and -1 lie just outside 0 to 2.
  const Case cases[] = {
      {"3", document + "</marc:collection>\"\n"},     {"4", document + "</marc:collection>\"\n"},
      {"5", document + "</marc:collection>\"\n"},     {"-1", document + "</marc:collection>\"\n"},
      {"32767", document + "</marc:collection>\"\n"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(call(c.form), c.expected) << c.form;
  }
  // Code 1 gives the MODS document of the book.
  const std::string mods = call("1");
  EXPECT_TRUE(mods.starts_with("\n\"<?xml version=\"1.0\" encoding=\"UTF-8\" ?> \\x0D\\x0A"
                               "<modsCollection xmlns:xlink=\"http://www.w3.org/1999/xlink\""))
      << mods;
  EXPECT_NE(mods.find("<title>Cafe\\xCC\\x81 &lt;1&gt;</title>"), std::string::npos) << mods;
  EXPECT_TRUE(mods.ends_with("</modsCollection>\"\n")) << mods;
  // Code 2 gives the Dublin Core document in RDF.
  const std::string rdf = call("2");
  EXPECT_TRUE(rdf.starts_with("\n\"<?xml version=\"1.0\" encoding=\"UTF-8\" ?> \\x0D\\x0A"
                              "<!DOCTYPE rdf:RDF PUBLIC "))
      << rdf;
  EXPECT_NE(rdf.find("<dc:title>Cafe\\xCC\\x81 &lt;1&gt;</dc:title>"), std::string::npos) << rdf;
  EXPECT_TRUE(rdf.ends_with("</rdf:RDF>\"\n")) << rdf;
  std::remove(path.c_str());
}

} // namespace
} // namespace vellum::cli
