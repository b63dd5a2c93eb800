// The tool opens every input once and reads it from that one descriptor: a named pipe, whose
// writer writes once, is read whole; the order rules are read once, before the output is opened,
// and handed to the record objects; a rules section longer than the record object reads is cut
// and named. Every run here is bounded: a tool or a writer that hangs is killed and fails the test.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/bounded_run.h"
#include "support/record_builders.h"
#include "support/scratch_folder.h"

namespace vellum {
namespace {

using test_support::BoundedOutcome;
using test_support::BuildRecordText;
using test_support::kSf;
using test_support::PipeWriter;
using test_support::RunToolBounded;

// A book whose 245 holds $a and then $c; its number is in its 001 and title.
std::string Book(int number) {
  return BuildRecordText(test_support::kBookLeader,
                         {{"001", "ocm" + std::to_string(number)},
                          {"008", test_support::Book008()},
                          {"245", "10" + kSf + "aTitle number " + std::to_string(number) + " /" +
                                      kSf + "cby someone."}});
}

// The data of a book's 245 as written, with $c or $a first.
std::string Title245(int number, const std::string &first) {
  const std::string a = kSf + "aTitle number " + std::to_string(number) + " /";
  const std::string c = kSf + "cby someone.";
  return "10" + (first == "c" ? c + a : a + c) + test_support::kFt;
}

// Books 1 to count, one after another.
std::string Books(int count) {
  std::string text;
  for (int number = 1; number <= count; ++number)
    text += Book(number);
  return text;
}

std::string Contents(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ConvertInputsTest : public test_support::ScratchFolderTest {
protected:
  std::string MakePipe(const std::string &name) const {
    const std::string path = (folder_ / name).string();
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
    return path;
  }
};

// A named pipe is opened once and read whole, as a file of the same records is: whether the writer
// is there before the tool or not, with more than a pipe holds at once, and with two pipes fed one
// after the other by one writer (the second is not waited for while the first is read).
TEST_F(ConvertInputsTest, ANamedPipeIsReadWholeOnce) {
  const std::string records = Books(1600); // several times what a pipe holds
  ASSERT_GT(records.size(), std::size_t{1} << 17);
  const std::string file = (folder_ / "records.mrc").string();
  std::ofstream(file, std::ios::binary) << records;
  const BoundedOutcome fromFile = RunToolBounded({"convert", "--to", "marc", file});
  ASSERT_EQ(fromFile.status, 0) << fromFile.err;
  ASSERT_FALSE(fromFile.out.empty());

  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const std::string pipe = MakePipe("in" + std::to_string(run) + ".fifo");
    PipeWriter writer(pipe, records);
    const BoundedOutcome fromPipe = RunToolBounded({"convert", "--to", "marc", pipe});
    EXPECT_EQ(fromPipe.status, 0) << fromPipe.err;
    EXPECT_EQ(fromPipe.err, "");
    EXPECT_TRUE(fromPipe.out == fromFile.out) << fromPipe.out.size() << " octets written";
    EXPECT_EQ(writer.Finish(), 0);
  }

  // One writer feeds the first pipe, then the second: the tool must read the first while the
  // second has no writer yet.
  const std::string first = MakePipe("first.fifo");
  const std::string second = MakePipe("second.fifo");
  const pid_t writer = fork();
  if (writer == 0) {
    PipeWriter one(first, records);
    const int wroteFirst = one.Finish();
    PipeWriter two(second, Book(1601));
    _exit(wroteFirst == 0 && two.Finish() == 0 ? 0 : 1);
  }
  const BoundedOutcome both = RunToolBounded({"convert", first, second});
  EXPECT_EQ(both.status, 0) << both.err;
  const std::string last = (folder_ / "last.mrc").string();
  std::ofstream(last, std::ios::binary) << Book(1601);
  const BoundedOutcome expected = RunToolBounded({"convert", file, last});
  EXPECT_TRUE(both.out == expected.out) << both.out.size() << " octets written";
  EXPECT_EQ(test_support::AwaitChild(writer, std::chrono::steady_clock::now() +
                                                 test_support::kChildDeadline),
            0);
}

// The order rules are read once, before the output is opened: a rules file that is a named pipe
// fed once gives the rules every record is put in order by, and the output is written, not
// emptied.
TEST_F(ConvertInputsTest, ARulesFileThatIsANamedPipeIsReadOnceBeforeTheOutput) {
  const std::string rules = "[SubfieldOrder]\n245=ca\n";
  const std::string input = (folder_ / "in.mrc").string();
  std::ofstream(input, std::ios::binary) << Books(3);
  std::filesystem::create_directory(folder_ / "file");
  std::ofstream((folder_ / "file" / "bibsup.cfg").string(), std::ios::binary) << rules;
  const std::string expectedOutput = (folder_ / "expected.mrc").string();
  const BoundedOutcome expected = RunToolBounded(
      {"convert", "--order-folder", (folder_ / "file").string(), "-o", expectedOutput, input});
  ASSERT_EQ(expected.status, 0) << expected.err;
  // The rules put $c first.
  ASSERT_NE(Contents(expectedOutput).find(Title245(1, "c")), std::string::npos);

  std::filesystem::create_directory(folder_ / "pipe");
  const std::string pipe = MakePipe("pipe/bibsup.cfg");
  const std::string output = (folder_ / "out.mrc").string();
  std::ofstream(output, std::ios::binary) << "keep";
  PipeWriter writer(pipe, rules);
  const BoundedOutcome run = RunToolBounded(
      {"convert", "--order-folder", (folder_ / "pipe").string(), "-o", output, input});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(writer.Finish(), 0);
  EXPECT_EQ(Contents(output), Contents(expectedOutput));
}

// A rules section is read up to 32,000 characters: a longer rule is cut there (what stands after
// the bound orders nothing), and the cut is named once for the file, however many records follow.
TEST_F(ConvertInputsTest, ARuleLongerThanTheSectionBoundIsCutAndNamedOnce) {
  const std::string input = (folder_ / "in.mrc").string();
  std::ofstream(input, std::ios::binary) << Books(3);
  const struct {
    std::size_t ruleLength; // of the line "245=...", the section's only line
    const char *first;      // the code of the 245's first subfield written
    bool named;
  } cases[] = {
      {31000, "c", false},
      {32000, "c", false},
      {32001, "a", true},
      {40000, "a", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.ruleLength);
    // A group of one code repeated, then "c": $c first, unless the bound cuts the "c" off.
    const std::string rule =
        "245={#" + std::string(c.ruleLength - std::string("245={#}c").size(), 'z') + "}c";
    ASSERT_EQ(rule.size(), c.ruleLength);
    const std::filesystem::path rules = folder_ / ("rules" + std::to_string(c.ruleLength));
    std::filesystem::create_directory(rules);
    const std::string cfg = (rules / "bibsup.cfg").string();
    std::ofstream(cfg, std::ios::binary) << "[SubfieldOrder]\n" << rule << "\n";
    const BoundedOutcome run = RunToolBounded({"convert", "--order-folder", rules.string(), input});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string warning =
        cfg + ": warning: the section SubfieldOrder is longer than 32000 characters: only the "
              "first 32000 are read\n";
    EXPECT_EQ(run.err, c.named ? warning : "");
    for (int number = 1; number <= 3; ++number) {
      SCOPED_TRACE(number);
      EXPECT_NE(run.out.find(Title245(number, c.first)), std::string::npos) << run.out;
    }
  }
}

// The character set of the file read through standard input (a pipe) is worked out from what the
// pipe holds, UTF-8 records here, and every record is still read after it.
TEST_F(ConvertInputsTest, FileCharacterSetOnStandardInputKeepsTheRecords) {
  std::string leader = test_support::kBookLeader;
  leader[9] = 'a';
  const std::string record = BuildRecordText(leader, {{"001", "ocm1"}});
  const std::string records = record + record;
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(write(ends[1], records.data(), records.size()), static_cast<ssize_t>(records.size()));
  close(ends[1]);
  const BoundedOutcome run =
      RunToolBounded({"call", "FileOpen /dev/stdin", "FileCharacterizeCharacterSet",
                      "FileRecordIndex", "FileReadNextRecord \"\"", "FileReadNextRecord \"\"",
                      "FileReadNextRecord \"\"", "FileRecordIndex"},
                     ends[0]);
  close(ends[0]);
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string read = "True\n  sRecord = \"" + record.substr(0, 24);
  EXPECT_TRUE(run.out.starts_with("\n\"U\"\n0\n" + read)) << run.out;
  EXPECT_NE(run.out.find(read, run.out.find(read) + 1), std::string::npos) << run.out;
  EXPECT_TRUE(run.out.ends_with("False\n  sRecord = \"\"\n2\n")) << run.out;
}

} // namespace
} // namespace vellum
