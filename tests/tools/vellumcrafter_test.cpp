#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/convert_fixture.h"
#include "support/record_builders.h"
#include "support/run_tool.h"

namespace vellum::cli {
namespace {

using test_support::RunTool;

TEST(CommandLineTool, CallRunsStepsOnOneInstance) {
  int status = -1;
  EXPECT_EQ(RunTool("call 'SafeStuff abc 2 1 X' 'Rat abcabc bc'", status), "\"aXc\"\n5\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(RunTool("call 'CharacterSetOut=Z' 'CharacterSetOut=U' CharacterSetOut", status),
            "error 380 (MarcClass): Invalid value for CharacterSetOut property: Z\n\n\"U\"\n");
  EXPECT_EQ(status, 1);
  RunTool("frobnicate", status);
  EXPECT_EQ(status, 2);
}

// The command-line tool reaches the members late bound like any other.
TEST(CommandLineTool, CallReadsNamedCharactersAfterTheOutputSetChanges) {
  int status = -1;
  EXPECT_EQ(RunTool("call MarcDegree CharacterSetOut=M MarcDegree CharacterSetOut=U MarcDegree "
                    "MarcUmlaut MarcNonSortEnd",
                    status),
            "\"\\x90\"\n\n\"\\xC0\"\n\n\"\\xC2\\xB0\"\n\"\\xCC\\x88\"\n\"\\x89\"\n");
  EXPECT_EQ(status, 0);
}

// Without a terminal the message box shows its text on the error stream and answers its default
// button (Yes for Yes/No) without waiting for input.
TEST(CommandLineTool, CallAnswersTheMessageBoxDefaultWithoutATerminal) {
  int status = -1;
  EXPECT_EQ(RunTool("call 'MyMsgBox \"hello\" 4 \"Title\"' </dev/null 2>&1", status),
            "Title:\nhello\n6\n");
  EXPECT_EQ(status, 0);
}

// --help and -h at every level print the usage on standard output and succeed; --version prints
// the project's version.
TEST(CommandLineTool, HelpAndVersionGoToStandardOutput) {
  const struct {
    const char *arguments;
    const char *firstLine;
  } cases[] = {
      {"--help", "usage: vellumcrafter call STEP...\n"},
      {"-h", "usage: vellumcrafter call STEP...\n"},
      {"convert --help", "usage: vellumcrafter convert [--to "},
      {"convert -h", "usage: vellumcrafter convert [--to "},
      {"convert --to text --help nothing.mrc", "usage: vellumcrafter convert [--to "},
      {"call --help", "usage: vellumcrafter call STEP...\n"},
      {"call 'SafeStuff abc 2 1 X' -h", "usage: vellumcrafter call STEP...\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.arguments);
    int status = -1;
    const std::string out = RunTool(std::string(c.arguments) + " 2>/dev/null", status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(out.starts_with(c.firstLine)) << out;
  }
  int status = -1;
  // The whole usage names both commands and the version.
  const std::string help = RunTool("--help", status);
  EXPECT_NE(help.find("--charset-in CODE"), std::string::npos) << help;
  EXPECT_NE(help.find("Member=value"), std::string::npos) << help;
  EXPECT_EQ(RunTool("--version", status), "vellumcrafter " VELLUM_PROJECT_VERSION "\n");
  EXPECT_EQ(status, 0);
  // With no command the usage is a usage error, on the error stream.
  EXPECT_EQ(RunTool("2>/dev/null", status), "");
  EXPECT_EQ(status, 2);
}

// An option given twice is a usage error, not the last one winning.
TEST(CommandLineTool, RepeatedOptionIsAUsageError) {
  for (const char *arguments : {"--to marc --to text x.mrc", "-o a.mrc -o b.mrc x.mrc",
                                "--charset-in M --charset-in M x.mrc"}) {
    SCOPED_TRACE(arguments);
    int status = -1;
    const std::string err =
        RunTool("convert " + std::string(arguments) + " 2>&1 >/dev/null", status);
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(err.starts_with("vellumcrafter convert: ")) << err;
    EXPECT_NE(err.find(" is given more than once\n"), std::string::npos) << err;
  }
}

// A folder of the test's own for the files the tool reads.
class CommandLineFileTest : public test_support::ConvertFixture {};

// "-" as a file reads standard input and "-o -" writes standard output; a MARC-8 record goes
// through unchanged.
TEST_F(CommandLineFileTest, DashIsStandardInputAndOutput) {
  using namespace test_support;
  const std::string record = BuildRecordText(
      kBookLeader, {{"001", "x"}, {"245", "10" + kSf + "aStra\xC7" + "e \xC3" + "2013"}});
  const std::string path = Write("in.mrc", record + record);
  int status = -1;
  EXPECT_EQ(RunTool("convert - -o - < " + path, status), record + record);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(RunTool("convert --to marcxml - < " + path +
                        " | grep -c 'Stra\xC3\x9F"
                        "e \xC2\xA9"
                        "2013'",
                    status),
            "2\n");
  // Messages name standard input as such.
  EXPECT_EQ(RunTool("convert - < /dev/null 2>&1", status), "(standard input): no records\n");
  EXPECT_EQ(status, 1);
}

// A field the load leaves out for a broken directory entry is named on the error stream; the
// record is still written, the run succeeds, and the forms agree on what the record holds.
TEST_F(CommandLineFileTest, FieldsLeftOutForBrokenEntriesAreNamed) {
  using namespace test_support;
  const std::string data = "id" + kFt + "10" + kSf + "aTitle" + kFt; // 3 + 10
  const std::string directory = std::string("001000300000") +        // 001
                                "245001000003" +                     // 245
                                "500000000003" +                     // a length of 0000
                                "650000500099" +                     // starts past the data
                                "700000500012" +                     // on the 245's terminator
                                "740";                               // cut short
  const std::string path = Write(
      "broken.mrc", SmallBookRecord() + BuildRecordTextWithDirectory(kBookLeader, directory, data));
  const std::string warnings =
      path +
      ": record 2: warning: field 500 left out: its directory entry gives the length 0000\n" +
      path +
      ": record 2: warning: field 650 left out: its directory entry starts at 00099, past "
      "the data\n" +
      path +
      ": record 2: warning: field 700 left out: its directory entry points into the end of "
      "another field\n" +
      path + ": record 2: warning: field 740 left out: its directory entry is cut short\n";
  for (const char *to : {"marc", "text", "raw", "marcxml"}) {
    SCOPED_TRACE(to);
    int status = -1;
    const std::string err =
        RunTool("convert --to " + std::string(to) + " " + path + " 2>&1 >/dev/null", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(err, warnings);
  }
  int status = -1;
  const std::string text = RunTool("convert --to text " + path + " 2>/dev/null", status);
  EXPECT_NE(text.find(" 245:10: |a Title\r\n\r\n"), std::string::npos) << text;
  for (const char *tag : {" 500", " 650", " 700", " 740"})
    EXPECT_EQ(text.find(tag), std::string::npos) << tag;
  const std::string marc = RunTool("convert " + path + " 2>/dev/null", status);
  EXPECT_NE(marc.find("001000300000245001000003\x1E"), std::string::npos) << marc;
}

// Record text written with as many entries as the text read had whole leaves no field out; the
// displays always look, so they tell what record text must name, whatever it wrote.
TEST_F(CommandLineFileTest, RecordTextNamesTheFieldsLeftOutAsTheDisplaysDo) {
  using namespace test_support;
  const std::string data = "id" + kFt + "10" + kSf + "aTitle" + kFt + "10" + kFt; // 3 + 10 + 3
  const struct {
    const char *name;
    std::string directory;
    std::string warnings; // after "<path>: record 1: warning: field "
  } cases[] = {
      {"a partial entry only",
       "001000300000245001000003"
       "74",
       "74 left out: its directory entry is cut short\n"},
      {"an entry of a field with indicators only, nothing left out",
       "001000300000245001000003500000300013", ""},
      {"a tag of other than digits, nothing left out", "0010003000002450010000035X0000300013", ""},
      {"a field with indicators only and one left out",
       "001000300000245001000003500000300013650000000003",
       "650 left out: its directory entry gives the length 0000\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path =
        Write("entries.mrc", BuildRecordTextWithDirectory(kBookLeader, c.directory, data));
    const std::string warnings =
        c.warnings.empty() ? "" : path + ": record 1: warning: field " + c.warnings;
    for (const char *to : {"marc", "text"}) {
      SCOPED_TRACE(to);
      int status = -1;
      EXPECT_EQ(
          RunTool("convert --to " + std::string(to) + " " + path + " 2>&1 >/dev/null", status),
          warnings);
      EXPECT_EQ(status, 0);
    }
  }
}

// A translation into MARC-8 adds a 066 that no entry read made, so a text written with as many
// entries as were read may still have left one out.
TEST_F(CommandLineFileTest, AFieldLeftOutIsNamedThoughTheTranslationAddsA066) {
  using namespace test_support;
  const std::string data = "id" + kFt + "10" + kSf + "6880-01" + kSf + "aWar" + kFt + "10" + kSf +
                           "6245-01" + kSf + "a\xD0\x92\xD0\xBE\xD0\xB9\xD0\xBD\xD0\xB0" + kFt;
  const std::string directory = "001000300000"
                                "245001600003"
                                "880002300019"
                                "500000100042";
  const std::string path =
      Write("translated.mrc", BuildRecordTextWithDirectory(kUtf8BookLeader, directory, data));
  int status = -1;
  EXPECT_EQ(RunTool("convert --to marc --charset-out M " + path + " 2>&1 >/dev/null", status),
            path + ": record 1: warning: field 500 left out: its directory entry gives the length "
                   "0001\n");
  EXPECT_EQ(status, 0);
  // The premise: the record written holds the 066 the translation added.
  const std::string text =
      RunTool("convert --to text --charset-out M " + path + " 2>/dev/null", status);
  EXPECT_NE(text.find("\n 066:"), std::string::npos) << text;
}

} // namespace
} // namespace vellum::cli
