#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/bounded_run.h"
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

// Each step's output is written as the step ends, and a write that fails ends the run.
TEST(CommandLineTool, CallNamesAFailedWrite) {
  int status = -1;
  EXPECT_EQ(RunTool("call 'SafeStuff abc 2 1 X' 'Rat abcabc bc' >/dev/full", status, "exec 2>&1;"),
            "vellumcrafter call: cannot write (standard output): No space left on device\n");
  EXPECT_EQ(status, 1);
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

// "-" reads the standard input the tool was given from where it stands, without opening it again:
// a file read up to its second record, a pipe read as far and a socket give what is left in them.
TEST_F(CommandLineFileTest, DashReadsStandardInputFromWhereItStands) {
  using namespace test_support;
  std::string records[3];
  for (int i = 0; i < 3; ++i)
    records[i] =
        BuildRecordText(kBookLeader, {{"001", std::to_string(i + 1)},
                                      {"245", "10" + kSf + "aTitle " + std::to_string(i)}});
  const std::string whole = records[0] + records[1] + records[2];
  const std::string rest = records[1] + records[2];
  const std::string path = Write("in.mrc", whole);
  const auto off = static_cast<off_t>(records[0].size());

  const int file = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(file, 0);
  ASSERT_EQ(::lseek(file, off, SEEK_SET), off);
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  ASSERT_EQ(::write(pipeEnds[1], whole.data(), whole.size()), static_cast<ssize_t>(whole.size()));
  ::close(pipeEnds[1]);
  std::string first(records[0].size(), '\0');
  ASSERT_EQ(::read(pipeEnds[0], first.data(), first.size()), off);
  int socketEnds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, socketEnds), 0);
  ASSERT_EQ(::write(socketEnds[1], rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
  ::shutdown(socketEnds[1], SHUT_WR);

  const struct {
    const char *name;
    int input;
  } cases[] = {{"a file partly read", file}, {"a pipe", pipeEnds[0]}, {"a socket", socketEnds[0]}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const BoundedOutcome run = RunToolBounded({"convert", "-"}, c.input);
    EXPECT_EQ(run.out, rest);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
  }
  // The file was read on from where it stood, to its end.
  EXPECT_EQ(::lseek(file, 0, SEEK_CUR), static_cast<off_t>(whole.size()));
  for (const int descriptor : {file, pipeEnds[0], socketEnds[0], socketEnds[1]})
    ::close(descriptor);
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
// formatted display always looks, and shows a field of indicators alone, which record text cannot
// carry and names.
TEST_F(CommandLineFileTest, RecordTextNamesTheFieldsLeftOutAsTheDisplaysDo) {
  using namespace test_support;
  const std::string data = "id" + kFt + "10" + kSf + "aTitle" + kFt + "10" + kFt; // 3 + 10 + 3
  const std::string bare = "500 left out: it holds nothing but its indicators\n";
  const struct {
    const char *name;
    std::string directory;
    std::string text; // the warnings after "<path>: record 1: warning: field "
    std::string marc; // those of record text, where they differ
  } cases[] = {
      {"a partial entry only",
       "001000300000245001000003"
       "74",
       "74 left out: its directory entry is cut short\n", ""},
      {"an entry of a field with indicators only", "001000300000245001000003500000300013", "",
       bare},
      {"a tag of other than digits", "0010003000002450010000035X0000300013",
       "5X0 left out: its tag is not three digits\n", ""},
      {"a field with indicators only and one left out",
       "001000300000245001000003500000300013650000000003",
       "650 left out: its directory entry gives the length 0000\n",
       bare + "650 left out: its directory entry gives the length 0000\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path =
        Write("entries.mrc", BuildRecordTextWithDirectory(kBookLeader, c.directory, data));
    for (const char *to : {"marc", "text"}) {
      SCOPED_TRACE(to);
      const std::string expected = std::string(to) == "marc" && !c.marc.empty() ? c.marc : c.text;
      std::string warnings;
      for (std::size_t at = 0, end = 0; (end = expected.find('\n', at)) != std::string::npos;
           at = end + 1)
        warnings += path + ": record 1: warning: field " + expected.substr(at, end + 1 - at);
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

// Every entry whose field the record written lacks is named with its reason, in every form: a tag
// of other than digits and a second 008 as a broken entry is. A field that the store keeps under
// another tag (a field whose $6 names its own tag is an 880) is no field left out, and neither is
// a 066 read that a translation makes anew (into UTF-8, none).
TEST_F(CommandLineFileTest, EveryFieldTheRecordWrittenLacksIsNamed) {
  using namespace test_support;
  const std::string second008 = "860101s1987    xx            000 0 ger d";
  const std::string data = "id" + kFt + Book008() + kFt + "10" + kSf + "aTitle" + kFt + second008 +
                           kFt + "1 " + kSf + "aX" + kFt + "1 " + kSf + "6245-01" + kSf + "aY" +
                           kFt + "  " + kSf + "a(3" + kFt;
  //                  3 + 41 + 10 + 41 + 6 + 14 + 7
  const std::string directory = "001000300000"
                                "008004100003"
                                "245001000044"
                                "008004100054"
                                "CAT000600095"
                                "245001400101"
                                "066000700115";
  const std::string path =
      Write("tags.mrc", BuildRecordTextWithDirectory(kBookLeader, directory, data));
  const std::string expected =
      path +
      ": record 1: warning: field 008 written over: the text of the first 008 is lost, that of a "
      "second 008 is kept in its place\n" +
      path + ": record 1: warning: field CAT left out: its tag is not three digits\n";
  for (const char *form : {"--to marc", "--to text", "--to raw", "--to marcxml", "--to mods",
                           "--to marc --charset-in M --charset-out U"}) {
    SCOPED_TRACE(form);
    int status = -1;
    EXPECT_EQ(RunTool("convert " + std::string(form) + " " + path + " 2>&1 >/dev/null", status),
              expected);
    EXPECT_EQ(status, 0);
  }
  // The premises: the second 008 was written into the first, the alternate-script field is an
  // 880, and the 066 is gone from the UTF-8 record.
  int status = -1;
  const std::string text =
      RunTool("convert --to raw --charset-out U " + path + " 2>/dev/null", status);
  EXPECT_NE(text.find("008     860101s1987"), std::string::npos) << text;
  EXPECT_NE(text.find(" 880:1 : |6 245-01 |a Y"), std::string::npos) << text;
  EXPECT_EQ(text.find(" 066"), std::string::npos) << text;
  // In a record read as UTF-8 an indicator is a whole character, as the load reads characters: a
  // field of " \xC3\xA1" holds its indicators alone, which record text and MARCXML cannot carry
  // and the displays show, and so does one whose entry runs past its terminator; an overlong form
  // is two characters and leaves text.
  // An entry that runs past its field's terminator, where the terminators delimit as many fields
  // as the directory has entries, has the record named as read between them, in every form.
  const std::string mended = ": record 1: warning: record text mended: its directory's starts and "
                             "lengths disagree with its field terminators, which delimit as many "
                             "fields as it has entries: each field is read between its "
                             "terminators\n";
  const struct {
    const char *name;
    std::string data; // the 500 first: "id" follows at the octet the 001's entry gives
    std::string directory;
    bool named;
    bool lengthMended;
  } bare[] = {
      {"a two-octet indicator", " \xC3\xA1" + kFt + "id" + kFt, "500000400000001000300004", true,
       false},
      {"an entry past the terminator", "\xC3\xA9\xC3\xA9" + kFt + "id" + kFt,
       "500000800000001000300005", true, true},
      {"overlong octets", "\xC0\x80\xC0\x80" + kFt + "id" + kFt, "500000500000001000300005", false,
       false},
  };
  for (const auto &c : bare) {
    SCOPED_TRACE(c.name);
    const std::string path =
        Write("bare.mrc", BuildRecordTextWithDirectory(kUtf8BookLeader, c.directory, c.data));
    for (const char *form : {"marc", "marcxml", "raw", "text"}) {
      SCOPED_TRACE(form);
      const bool named = c.named && (std::string(form) == "marc" || std::string(form) == "marcxml");
      EXPECT_EQ(
          RunTool("convert --to " + std::string(form) + " " + path + " 2>&1 >/dev/null", status),
          (c.lengthMended ? path + mended : std::string()) +
              (named ? path + ": record 1: warning: field 500 left out: it holds nothing but its "
                              "indicators\n"
                     : ""));
    }
  }
  // A UTF-8 record whose 066 names a set MARC-8 has no escape for: the translation into MARC-8
  // writes its script as references, and the 066 it makes names no set.
  const std::string thai =
      Write("thai.mrc", BuildRecordText(kUtf8BookLeader,
                                        {{"001", "id"},
                                         {"066", "  " + kSf + "cThai"},
                                         {"245", "10" + kSf + "6880-01" + kSf + "aTitle"},
                                         {"880", "10" + kSf + "6245-01" + kSf + "a\xE0\xB8\xA5"}}));
  EXPECT_EQ(RunTool("convert --charset-out M " + thai + " 2>&1 >/dev/null", status), "");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(
      RunTool("convert --charset-out M --to raw " + thai + " 2>/dev/null", status).find("066"),
      std::string::npos);
}

// A subfield delimiter in an indicator's place begins the subfields: the field keeps its text in
// every form, and the repair is named once whatever the form.
TEST_F(CommandLineFileTest, ADelimiterAmongTheIndicatorsBeginsTheSubfieldsAndIsNamed) {
  using namespace test_support;
  const std::string path =
      Write("delimiter.mrc",
            BuildRecordText(kBookLeader, {{"001", "id"},
                                          {"245", "10" + kSf + "aTitle"},
                                          {"650", "1" + kSf + "aSubject" + kSf + "xHistory"}}));
  const std::string named =
      path + ": record 1: warning: field 650 mended: a subfield delimiter stood among its "
             "indicators; its subfields begin there, and the indicators before it are filled out "
             "with blanks\n";
  for (const char *form : {"marc", "text", "raw", "marcxml", "mods"}) {
    SCOPED_TRACE(form);
    int status = -1;
    EXPECT_EQ(
        RunTool("convert --to " + std::string(form) + " " + path + " 2>&1 >/dev/null", status),
        named);
    EXPECT_EQ(status, 0);
  }
  int status = -1;
  const std::string text = RunTool("convert --to text " + path + " 2>/dev/null", status);
  EXPECT_NE(text.find(" 650:1 : |a Subject |x History\r\n"), std::string::npos) << text;
  const std::string marc = RunTool("convert " + path + " 2>/dev/null", status);
  EXPECT_NE(marc.find(kFt + "1 " + kSf + "aSubject" + kSf + "xHistory" + kFt), std::string::npos)
      << marc;
}

// Output over an input: the tool compares the output file with every input, links included, and
// refuses before it truncates anything.
TEST_F(CommandLineFileTest, OutputThatIsAnInputIsRefusedAndLeftWhole) {
  const std::string record = test_support::BuildRecordText(
      test_support::kBookLeader, {{"001", "x"}, {"245", "10" + test_support::kSf + "aA"}});
  const std::string input = Write("in.mrc", record);
  const std::string other = Write("other.mrc", record);
  std::filesystem::create_hard_link(input, folder_ / "hard.mrc");
  std::filesystem::create_symlink(input, folder_ / "soft.mrc");
  const std::string hard = (folder_ / "hard.mrc").string();
  const std::string soft = (folder_ / "soft.mrc").string();
  const struct {
    std::string output;
    std::string inputs;
    std::string named; // the input the message names
  } cases[] = {
      {input, input, input}, {input, other + " " + input, input}, {hard, input, input},
      {input, soft, soft},   {soft, other + " " + hard, hard},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.output + " <- " + c.inputs);
    int status = -1;
    EXPECT_EQ(RunTool("convert --to text -o " + c.output + " " + c.inputs + " 2>&1", status),
              "vellumcrafter convert: the output " + c.output + " is the input " + c.named +
                  ": refusing to write over it\n");
    EXPECT_EQ(status, 2);
    std::ifstream in(input, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), record);
  }
  // Another file, one not there yet, and standard input and output are written as ever.
  const std::string fresh = (folder_ / "fresh.mrc").string();
  for (const std::string &output : {other, fresh}) {
    SCOPED_TRACE(output);
    int status = -1;
    EXPECT_EQ(RunTool("convert -o " + output + " " + input + " && cat " + output, status), record);
    EXPECT_EQ(status, 0);
  }
  int status = -1;
  EXPECT_EQ(RunTool("convert -o - - < " + input, status), record);
  EXPECT_EQ(status, 0);
}

// A write that fails ends the run with the output's name and the system's reason, also when the
// output is small enough to stand in a buffer until the end; a reader that goes away is no error
// to tell.
TEST_F(CommandLineFileTest, AFailedWriteIsNamedAndFails) {
  const std::string record = test_support::BuildRecordText(
      test_support::kBookLeader, {{"001", "x"}, {"245", "10" + test_support::kSf + "aA"}});
  std::string many;
  for (int i = 0; i < 2000; ++i)
    many += record;
  const std::string one = Write("one.mrc", record);
  const std::string large = Write("many.mrc", many);
  const struct {
    std::string arguments;
    std::string message;
  } cases[] = {
      {one + " >/dev/full", "cannot write (standard output): No space left on device"},
      {large + " >/dev/full", "cannot write (standard output): No space left on device"},
      {"-o /dev/full " + one, "cannot write /dev/full: No space left on device"},
      {"--to marcxml -o /dev/full " + large, "cannot write /dev/full: No space left on device"},
      {"--to text " + large + " >/dev/full", "cannot write (standard output): No space left on "
                                             "device"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.arguments);
    int status = -1;
    EXPECT_EQ(RunTool("convert " + c.arguments, status, "exec 2>&1;"),
              "vellumcrafter convert: " + c.message + "\n");
    EXPECT_EQ(status, 1);
  }
  // A closed pipe: killed by the signal, or told by the write when the signal is ignored; both
  // without a word.
  const std::string messages = (folder_ / "messages.txt").string();
  for (const char *signal : {"", "trap '' PIPE; "}) {
    SCOPED_TRACE(signal);
    int status = -1;
    EXPECT_EQ(
        RunTool("convert " + large + " 2>" + messages + " | head -c 1 >/dev/null; cat " + messages,
                status, signal),
        "");
  }
}

} // namespace
} // namespace vellum::cli
