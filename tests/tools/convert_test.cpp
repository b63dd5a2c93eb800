#include "convert.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "automation/utf8_marc_file.h"
#include "record/utf8_marc_record.h"
#include "support/convert_fixture.h"
#include "support/record_builders.h"
#include "support/run_tool.h"

namespace vellum::cli {
namespace {

using namespace test_support;

// A small book record whose 001 and title carry its number.
std::string Book(int number) {
  return BuildRecordText(kBookLeader,
                         {{"001", "ocm" + std::to_string(number)},
                          {"008", Book008()},
                          {"245", "10" + kSf + "aTitle number " + std::to_string(number) + " /" +
                                      kSf + "cby someone."},
                          {"100", "1 " + kSf + "aSmith, John."}});
}

// What the tool writes for an accepted record text.
std::string Written(const std::string &text) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn(text);
  return record.MarcRecordOut();
}

class ConvertTest : public test_support::ConvertFixture {
protected:
  void SetUp() override {
    ConvertFixture::SetUp();
    path_ = (folder_ / "records.mrc").string();
  }

  static Outcome Convert(const std::vector<std::string> &files) {
    return ConvertFixture::Convert(files, "marc");
  }

  // Converting the file writes the records kept, in order, and names one record rejected with the
  // message (after "<path>: ").
  static void ExpectKeptAndOneRejected(const std::string &path,
                                       const std::vector<std::string> &kept,
                                       const std::string &message) {
    const Outcome result = Convert({path});
    EXPECT_EQ(result.status, 1);
    std::string expected;
    for (const std::string &text : kept)
      expected += Written(text);
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.err, path + ": " + message + "\nvellumcrafter convert: " +
                              std::to_string(kept.size()) + " records written, 1 rejected\n");
  }

  std::string path_;
};

TEST_F(ConvertTest, WritesEveryAcceptedRecordInOrderAndNamesTheRejected) {
  // Enough records for the output to pass the size at which it is written out in pieces.
  constexpr int kRecords = 600;
  constexpr int kRejected = 301;
  std::string file;
  std::string expected;
  std::string rejectedOctets;
  for (int number = 1; number <= kRecords; ++number) {
    if (number == kRejected) {
      // A length the reader takes, ending at its terminator, and no base address.
      rejectedOctets = "(octets " + std::to_string(file.size()) + " to " +
                       std::to_string(file.size() + 59) + ")";
      file += "00060" + std::string(54, 'x') + kRt;
      continue;
    }
    const std::string text = BuildRecordText(
        kBookLeader, {{"001", "ocm" + std::to_string(number)},
                      {"008", Book008()},
                      {"245", "10" + kSf + "aTitle number " + std::to_string(number) + " /" + kSf +
                                  "cby someone."},
                      {"100", "1 " + kSf + "aSmith, John."}});
    file += text;
    Utf8MarcRecordClass record;
    record.MarcRecordIn(text);
    expected += record.MarcRecordOut();
  }
  std::ofstream(path_, std::ios::binary) << file;
  ASSERT_GT(expected.size(), std::size_t{1} << 16);

  ConvertOptions options;
  options.files = {path_};
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunConvert(options, out, err, false), 1);
  EXPECT_EQ(out.str(), expected);
  EXPECT_NE(err.str().find(path_ + ": record " + std::to_string(kRejected) + " " + rejectedOctets +
                           " rejected: Base address of data unacceptable\n"),
            std::string::npos)
      << err.str();
  EXPECT_NE(err.str().find(std::to_string(kRecords - 1) + " records written, 1 rejected"),
            std::string::npos)
      << err.str();
}

// A record that loads but whose store cannot be written back as it stands (here a separator in
// its leader) is counted as rejected, not as written with nothing to show for it.
TEST_F(ConvertTest, RecordThatCannotBeWrittenIsRejected) {
  std::string leader = kBookLeader;
  leader[8] = kFt[0];
  const std::string unwritable =
      BuildRecordText(leader, {{"001", "ocm2"},
                               {"008", Book008()},
                               {"245", "10" + kSf + "aA title long enough to be a record."}});
  ASSERT_EQ(Written(unwritable), "");
  Utf8MarcRecordClass probe;
  ASSERT_TRUE(probe.IsMarc(unwritable));
  const Outcome outcome = Convert({Write("one.mrc", Book(1) + unwritable + Book(3))});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, Written(Book(1)) + Written(Book(3)));
  const std::string octets = "(octets " + std::to_string(Book(1).size()) + " to " +
                             std::to_string(Book(1).size() + unwritable.size() - 1) + ")";
  EXPECT_NE(outcome.err.find("one.mrc: record 2 " + octets +
                             " rejected: it cannot be written as record text\n"),
            std::string::npos)
      << outcome.err;
}

// Complete files, with filler between and after the records, convert silently.
TEST_F(ConvertTest, CompleteFileWritesEveryRecordSilently) {
  const std::string one = Book(1);
  const std::string two = Book(2);
  const struct {
    const char *name;
    std::string content;
  } cases[] = {
      {"plain", one + "\r\n" + two + "\x1a"},
      {"segmented", Segment('1', one.substr(0, 40)) + Segment('3', one.substr(40)) + " " +
                        Segment('0', two) + "\r\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome result = Convert({Write("complete.mrc", c.content)});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, Written(one) + Written(two));
    EXPECT_EQ(result.err, "");
  }
}

// The reader drops a record that the end of the file cuts inside its leader or directory, or a
// segmented record whose closing segment never comes; the tool names it once, with its number
// among the records found and its octets, and counts it as rejected.
TEST_F(ConvertTest, RecordCutByTheEndOfTheFileIsRejected) {
  const std::string one = Book(1);
  const std::string two = Book(2);
  const auto octets = [](std::size_t first, std::size_t last) {
    return "(octets " + std::to_string(first) + " to " + std::to_string(last) + ")";
  };
  const std::size_t segmentedTwo = one.size() + 5 + 5 + 40;
  const struct {
    const char *name;
    std::string content;
    std::vector<std::string> kept;
    std::string cut; // the record's number and octets
  } cases[] = {
      {"the file ends inside the length field",
       one + "\r\n004",
       {one},
       "record 2 " + octets(one.size() + 2, one.size() + 4)},
      {"the only record is cut inside its directory",
       one.substr(0, 50),
       {},
       "record 1 " + octets(0, 49)},
      {"the segment that ends the record never comes",
       Segment('0', one) + Segment('1', two.substr(0, 40)) + Segment('2', two.substr(40, 20)),
       {one},
       "record 2 " + octets(one.size() + 5, segmentedTwo + 5 + 20 - 1)},
      {"the segment that ends the record is cut",
       Segment('0', one) + Segment('1', two.substr(0, 40)) +
           Segment('3', two.substr(40)).substr(0, 30),
       {one},
       "record 2 " + octets(one.size() + 5, segmentedTwo + 30 - 1)},
      {"the file ends inside a segment's control word",
       Segment('0', one) + Segment('0', two) + "300",
       {one, two},
       "record 3 " + octets(one.size() + two.size() + 10, one.size() + two.size() + 12)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ExpectKeptAndOneRejected(Write("cut.mrc", c.content), c.kept,
                             c.cut + " rejected: the file ends inside the record");
  }
}

// Octets that are neither filler between records nor a record are named once, as a stretch with
// its octets and why no record starts there; a stretch is no record, so the records keep the
// numbers they have among the records found, and every record around it is written.
TEST_F(ConvertTest, DamagedStretchIsNamedOnceAndTakesNoNumber) {
  const std::string one = Book(1);
  const std::string two = Book(2);
  // A record longer than five digits can state.
  std::string oversized = "99999" + one.substr(5, one.size() - 7);
  oversized += std::string(110002 - 2 - oversized.size(), 'x') + kFt + kRt;
  const std::string noLength = "it begins with no record length";
  const std::string noLeader =
      "no leader starts there: its base address of data does not follow a field terminator";
  const auto at = [](std::size_t first, std::size_t last) {
    return "octets " + std::to_string(first) + " to " + std::to_string(last) + " skipped: ";
  };
  const struct {
    const char *name;
    std::string content;
    std::string stretch;
  } cases[] = {
      {"a header line", "Exported 2023-01-05\n" + one + two, at(0, 18) + noLength},
      {"a lone 1 on a line before the first record", "1\r\n" + one + two, at(0, 0) + noLength},
      {"a stray digit between two records", one + "7" + two, at(one.size(), one.size()) + noLeader},
      {"random octets between two records", one + "\xC3\xA9q\x1E\x1D" + two,
       at(one.size(), one.size() + 4) + noLength},
      {"a record too long for five digits", one + oversized + "\r\n" + two,
       at(one.size(), one.size() + 110001) +
           "no record terminator and no record start within the 99999 octets a record can hold"},
      {"segments without a record length",
       Segment('0', one) + Segment('0', "no length here") + Segment('0', two),
       at(one.size() + 5, one.size() + 5 + 18) + "its segments begin with no record length"},
      {"a stray octet after the last segment", Segment('0', one) + Segment('0', two) + "x",
       at(one.size() + two.size() + 10, one.size() + two.size() + 10) + noLength},
      {"a record of one segment that states fewer octets than the segment holds: the octets past "
       "its terminator, inside the record's octets, named with it",
       Segment('0', one + "12345") + Segment('0', two),
       "record 1: " + at(one.size() + 5, one.size() + 9) +
           "no leader starts there: the segment that holds it ends inside what would be its leader "
           "or directory"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("damaged.mrc", c.content);
    const Outcome result = Convert({path});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, Written(one) + Written(two));
    EXPECT_EQ(result.err, path + ": " + c.stretch +
                              "\nvellumcrafter convert: 2 records written, 0 rejected, 1 damaged "
                              "stretch skipped\n");
  }
}

// A header line before the records of a real file: every record is written as from the sound
// file, and the line is the one thing named.
TEST_F(ConvertTest, HeaderLineBeforeACorpusFileLosesNoRecord) {
  const std::string sound = std::string(VELLUM_CORPUS_DIR) + "/records/file_marc/camel.mrc";
  std::ifstream in(sound, std::ios::binary);
  const std::string records((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const Outcome expected = Convert({sound});
  ASSERT_EQ(expected.status, 0) << expected.err;
  for (const std::string header : {"Exported 2023-01-05\n", "1\n"}) {
    SCOPED_TRACE(header);
    const std::string path = Write("headed.mrc", header + records);
    const Outcome result = Convert({path});
    EXPECT_EQ(result.out, expected.out);
    EXPECT_EQ(result.err, path + ": octets 0 to " + std::to_string(header.size() - 2) +
                              " skipped: it begins with no record length\n"
                              "vellumcrafter convert: 11 records written, 0 rejected, 1 damaged "
                              "stretch skipped\n");
    EXPECT_EQ(result.status, 1);
  }
}

// A failing read is no end of the file: the tool names the file and the system's reason, writes
// the records read before, goes on with the next file and exits with 1.
TEST_F(ConvertTest, ReadErrorIsNamedAndWhatWasReadIsWritten) {
  const std::string path = Write("failing.mrc", Book(1) + Book(2) + Book(3));
  const std::string next = Write("next.mrc", Book(4));
  struct Restore {
    ~Restore() { FailFileReadsAfter(-1, 0); }
  } restore;
  FailFileReadsAfter(static_cast<std::int64_t>(Book(1).size() + 20), EIO);
  const Outcome failing = Convert({path});
  FailFileReadsAfter(-1, 0);
  EXPECT_EQ(failing.status, 1);
  EXPECT_EQ(failing.out, Written(Book(1)));
  EXPECT_EQ(failing.err, path + ": cannot read: Input/output error\n");

  // Through the tool: a file whose reading fails at once, between two that read.
  const std::string good = Write("good.mrc", Book(1));
  const std::string output = (folder_ / "out.mrc").string();
  int status = 0;
  const std::string messages =
      RunTool("convert -o " + output + " " + good + " /proc/self/mem " + next + " 2>&1", status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(messages, "/proc/self/mem: cannot read: Input/output error\n");
  std::ifstream written(output, std::ios::binary);
  EXPECT_EQ(
      std::string((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>()),
      Written(Book(1)) + Written(Book(4)));
}

// Damaged records whose directory and fields are whole are found by their text and kept, their
// length and terminator mended by the load with one warning each; a record cut short is rejected
// with its octets and the record after it is kept. These expectations hold with a load that mends
// what it can and names the repair.
TEST_F(ConvertTest, DamagedRecordsAreFoundByTheirTextAndKept) {
  const std::string one = Book(1);
  const std::string two = Book(2);
  const std::string three = Book(3);
  const auto stating = test_support::StatingLength;
  const auto without = test_support::WithoutTerminator;
  std::string stray = two;
  stray[stray.find("Title")] = kRt[0]; // a terminator in the title's data
  std::string statusDigit = two;
  statusDigit[5] = '4';
  const struct {
    const char *name;
    std::string content;
    std::vector<std::string> kept; // as from the sound records
    int damaged;                   // the number of the record that one message names
  } cases[] = {
      {"no terminator and a length past the next records",
       stating(without(one), 99999) + two + three,
       {one, two, three},
       1},
      {"a length one short", one + stating(two, two.size() - 1) + three, {one, two, three}, 2},
      {"a length forty short", one + stating(two, two.size() - 40) + three, {one, two, three}, 2},
      {"a length too long", stating(one, one.size() + 7) + two, {one, two}, 1},
      {"the only fault a missing terminator", without(one) + two, {one, two}, 1},
      {"the last record without its terminator", one + without(two) + "\r\n", {one, two}, 2},
      {"a digit in leader/05 after a record without its terminator",
       without(one) + statusDigit,
       {one, statusDigit},
       1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("damaged.mrc", c.content);
    const Outcome result = Convert({path});
    std::string expected;
    for (const std::string &text : c.kept)
      expected += Written(text);
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.status, 0);
    // One warning, for the damaged record, and no rejection.
    EXPECT_TRUE(
        result.err.starts_with(path + ": record " + std::to_string(c.damaged) + ": warning: "))
        << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }

  // A stray terminator in a field: the records on both sides are kept, and one message at most
  // names what of the field is lost.
  const Outcome strayed = Convert({Write("stray.mrc", one + stray + three)});
  EXPECT_TRUE(strayed.out.starts_with(Written(one))) << strayed.err;
  EXPECT_TRUE(strayed.out.ends_with(Written(three))) << strayed.err;
  EXPECT_GT(strayed.out.size(), Written(one).size() + Written(three).size());
  EXPECT_LE(std::count(strayed.err.begin(), strayed.err.end(), '\n'), 1) << strayed.err;
  EXPECT_EQ(strayed.err.find("rejected"), std::string::npos) << strayed.err;

  // A long record cut 200 octets short, then a short record: the long one is rejected with its
  // octets, the short one is written whole.
  std::string longRecord = BuildRecordText(
      kBookLeader,
      {{"001", "ocm9"}, {"008", Book008()}, {"520", "  " + kSf + "a" + std::string(600, 'x')}});
  const std::string cutLong = longRecord.substr(0, longRecord.size() - 200);
  const std::string path = Write("cut.mrc", cutLong + one);
  const Outcome cut = Convert({path});
  EXPECT_EQ(cut.out, Written(one));
  EXPECT_EQ(cut.status, 1);
  EXPECT_TRUE(cut.err.starts_with(path + ": record 1 (octets 0 to " +
                                  std::to_string(cutLong.size() - 1) + ") rejected: "))
      << cut.err;
  EXPECT_TRUE(cut.err.ends_with("\nvellumcrafter convert: 1 records written, 1 rejected\n"))
      << cut.err;
  EXPECT_EQ(std::count(cut.err.begin(), cut.err.end(), '\n'), 2) << cut.err;
}

// The oversized record of a real file is one stretch with its reason, not thirty rejections.
TEST_F(ConvertTest, OversizedCorpusRecordIsOneStretch) {
  const std::string path =
      std::string(VELLUM_CORPUS_DIR) + "/records/marc4j/datos-20161010-slice.mrc";
  const Outcome result = Convert({path});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            path +
                ": octets 0 to 214803 skipped: no leader starts there: its base address of data "
                "does not follow a field terminator\n" +
                path +
                ": no records\n"
                "vellumcrafter convert: 0 records written, 0 rejected, 1 damaged stretch "
                "skipped\n");
}

TEST_F(ConvertTest, FileWithoutRecordsIsReported) {
  const struct {
    const char *name;
    std::string content;
  } cases[] = {
      {"empty", ""},
      {"filler shorter than a leader", "\r\n\x1a"},
      {"filler only", std::string(40, '\0') + "\r\n\x1a"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(path_, std::ios::binary) << c.content;
    const Outcome result = Convert({path_});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, path_ + ": no records\n");
  }
}

// An input that is no readable file is a usage error, found before anything is written: every such
// input is named and no record of the others is converted.
TEST_F(ConvertTest, FolderOrUnopenableInputIsUsageError) {
  const std::string good = Write("good.mrc", Book(1));
  const std::string missing = (folder_ / "missing.mrc").string();
  const std::string folder = folder_.string();
  const std::string folderMessage = folder + ": is a folder, not a file\n";
  const std::string missingMessage = missing + ": cannot open file: No such file or directory\n";
  const struct {
    const char *name;
    std::vector<std::string> files;
    std::string messages;
  } cases[] = {
      {"a folder", {folder, good}, folderMessage},
      {"a missing file", {good, missing}, missingMessage},
      {"both", {missing, good, folder}, missingMessage + folderMessage},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    for (const char *form : {"marc", "marcxml"}) {
      SCOPED_TRACE(form);
      const Outcome result = ConvertFixture::Convert(c.files, form);
      EXPECT_EQ(result.status, 2);
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, c.messages);
    }
  }
}

// The installed tool hands the same statuses to its caller.
TEST_F(ConvertTest, ToolExitStatusNamesTheOutcome) {
  const std::string one = Book(1);
  const struct {
    const char *name;
    std::string input;
    int status;
    std::string message;
  } cases[] = {
      {"complete", Write("complete.mrc", one), 0, ""},
      {"cut", Write("cut.mrc", one + one.substr(0, 30)), 1,
       "record 2 (octets " + std::to_string(one.size()) + " to " + std::to_string(one.size() + 29) +
           ") rejected: the file ends inside the record"},
      {"empty", Write("empty.mrc", ""), 1, "no records"},
      {"a folder", folder_.string(), 2, "is a folder"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string command = std::string(VELLUM_TOOL_PATH) + " convert -o " +
                                (folder_ / "out.mrc").string() + " " + c.input + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string messages;
    std::array<char, 256> buffer{};
    std::size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
      messages.append(buffer.data(), n);
    EXPECT_EQ(WEXITSTATUS(pclose(pipe.release())), c.status);
    if (c.message.empty())
      EXPECT_EQ(messages, "");
    else
      EXPECT_NE(messages.find(c.input + ": " + c.message), std::string::npos) << messages;
  }
}

// The file's octets.
std::string Contents(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The output is opened last: a setting, a form or an input that the run refuses leaves the file
// that -o names as it was, and the run ends with the usage status.
TEST_F(ConvertTest, UsageErrorLeavesTheOutputAsItWas) {
  const std::string input = Write("in.mrc", Book(1));
  const std::string output = Write("out.mrc", "kept");
  const std::string missing = (folder_ / "missing.mrc").string();
  const std::string notAFolder = input;
  const struct {
    std::string arguments;
    std::string message; // what the error stream holds
  } cases[] = {
      {"--charset-in Q " + input, "unknown character set 'Q' for --charset-in"},
      {"--charset-out= " + input, "unknown character set '' for --charset-out"},
      {"--to html " + input, "unknown output form 'html'"},
      {missing, missing + ": cannot open file: No such file or directory"},
      {input + " " + folder_.string(), folder_.string() + ": is a folder, not a file"},
      {"--order-folder " + missing + " " + input,
       missing + ": cannot open the order folder: No such file or directory"},
      {"--order-folder " + notAFolder + " " + input,
       notAFolder + ": the order folder is not a folder"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.arguments);
    int status = -1;
    const std::string err = test_support::RunTool(
        "convert -o " + output + " " + c.arguments + " 2>&1 >/dev/null", status);
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_EQ(Contents(output), "kept");
  }
  // -o with an empty name is a usage error too, whatever the files.
  int status = -1;
  EXPECT_NE(test_support::RunTool("convert -o '' " + input + " 2>&1 >/dev/null", status)
                .find("-o needs a file name, not an empty one"),
            std::string::npos);
  EXPECT_EQ(status, 2);
}

// Standard input and standard output count as the files they stand for: an output that is an
// input, whichever of them is a stream, is refused before anything is written, as are the order
// folder's files, which the run reads as well. A device, a pipe or another file is written.
TEST_F(ConvertTest, StandardStreamsAndOrderFilesCountAsFiles) {
  const std::string record = Book(1);
  const std::string input = Write("in.mrc", record);
  std::filesystem::create_directory(folder_ / "cfg");
  const std::string rules = Write("cfg/bibsup.cfg", "[SubfieldOrder]\n245=ab\n");
  const std::string cfg = (folder_ / "cfg").string();
  // The record object finds the order files without regard to case.
  std::filesystem::create_directory(folder_ / "upper");
  const std::string upperRules = Write("upper/BIBSUP.CFG", "[SubfieldOrder]\n245=ab\n");
  const std::string upper = (folder_ / "upper").string();
  const std::string refusal = ": refusing to write over it\n";
  const struct {
    std::string command;
    std::string output; // as the message names it
    std::string input;
    std::string file; // the file left whole
  } refused[] = {
      {"-o " + input + " - < " + input, input, "(standard input)", input},
      {input + " >> " + input, "(standard output)", input, input},
      {"- < " + input + " >> " + input, "(standard output)", "(standard input)", input},
      {"-o /dev/stdout " + input + " >> " + input, "/dev/stdout", input, input},
      {"--order-folder " + cfg + " -o " + rules + " " + input, rules, rules, rules},
      {"--order-folder " + cfg + " " + input + " >> " + rules, "(standard output)", rules, rules},
      // A file the record object would read as its rules, whether it is there yet or not, and
      // however the name or the folder is spelled.
      {"--order-folder " + upper + " -o " + upper + "/bibsup.cfg " + input, upper + "/bibsup.cfg",
       upperRules, upperRules},
      {"--order-folder " + cfg + " -o " + cfg + "/./AuthSup.Cfg " + input, cfg + "/./AuthSup.Cfg",
       cfg + "/authsup.cfg", rules},
  };
  for (const auto &c : refused) {
    SCOPED_TRACE(c.command);
    const std::string before = Contents(c.file);
    int status = -1;
    EXPECT_EQ(test_support::RunTool("convert " + c.command, status, "exec 2>&1;"),
              "vellumcrafter convert: the output " + c.output + " is the input " + c.input +
                  refusal);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(Contents(c.file), before);
  }
  EXPECT_FALSE(std::filesystem::exists(folder_ / "upper" / "bibsup.cfg"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "cfg" / "AuthSup.Cfg"));
  const std::string copy = (folder_ / "copy.mrc").string();
  const struct {
    std::string command;
    int status;
    std::string out;
  } run[] = {
      {input + " > " + copy + " && cat " + copy, 0, Written(record)},
      {"- < " + input + " | cat", 0, Written(record)},
      {input + " > /dev/null", 0, ""},
      // /dev/null as input and output: a device is never an input lost.
      {"-o /dev/null /dev/null 2>&1", 1, "/dev/null: no records\n"},
      {"--order-folder " + cfg + " -o " + copy + " " + input + " && cat " + copy, 0,
       Written(record)},
  };
  for (const auto &c : run) {
    SCOPED_TRACE(c.command);
    int status = -1;
    EXPECT_EQ(test_support::RunTool("convert " + c.command, status), c.out);
    EXPECT_EQ(status, c.status);
  }
}

// The order folder's files are read before the output is opened: one that is there but cannot be
// read (a folder of its name, a read that fails) is named with the system's reason, the run ends
// with 1, and the output is left as it was.
TEST_F(ConvertTest, OrderFilesThatCannotBeReadEndTheRunBeforeTheOutputOpens) {
  const std::string input = Write("in.mrc", Book(1));
  const std::string output = Write("out.mrc", "kept");
  std::filesystem::create_directories(folder_ / "folder" / "bibsup.cfg");
  std::filesystem::create_directory(folder_ / "failing");
  // Reading /proc/self/mem from its start fails with an input/output error.
  std::filesystem::create_symlink("/proc/self/mem", folder_ / "failing" / "HoldSup.cfg");
  const struct {
    std::string folder;
    std::string message;
  } cases[] = {
      {(folder_ / "folder").string(), (folder_ / "folder" / "bibsup.cfg").string() +
                                          ": cannot read the order rules: Is a directory\n"},
      {(folder_ / "failing").string(), (folder_ / "failing" / "HoldSup.cfg").string() +
                                           ": cannot read the order rules: Input/output error\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.folder);
    for (const std::string &to : {std::string("-o ") + output, std::string(">> ") + output}) {
      int status = -1;
      EXPECT_EQ(test_support::RunTool("convert --order-folder " + c.folder + " " + input + " " + to,
                                      status, "exec 2>&1;"),
                c.message);
      EXPECT_EQ(status, 1);
      EXPECT_EQ(Contents(output), "kept");
    }
  }
}

// Help and the version are written like every other output: a write that fails is named with the
// system's reason and fails the run.
TEST(ConvertToolOutput, HelpAndVersionCheckTheirWrite) {
  for (const char *arguments :
       {"--help", "-h", "--version", "convert --help", "convert -h", "call --help"}) {
    SCOPED_TRACE(arguments);
    int status = -1;
    const std::string err =
        test_support::RunTool(std::string(arguments) + " >/dev/full", status, "exec 2>&1;");
    EXPECT_NE(err.find(": cannot write (standard output): No space left on device\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(status, 1);
  }
}

// Options as GNU tools take them: "--" ends the options, so that a file may begin with "-", and a
// long option may carry its value after "=".
TEST(ConvertArguments, EndOfOptionsAndValuesAfterEquals) {
  const struct {
    std::vector<std::string> args;
    std::string to;
    std::string charsetOut;
    std::string output;
    std::vector<std::string> files;
  } accepted[] = {
      {{"--to=marcxml", "x.mrc"}, "marcxml", "", "", {"x.mrc"}},
      {{"--to=text", "--charset-out=U", "--order-folder=a=b", "x.mrc"}, "text", "U", "", {"x.mrc"}},
      // -o takes its value joined to it, as getopt reads it, "=" and all.
      {{"-oout.mrc", "x.mrc"}, "marc", "", "out.mrc", {"x.mrc"}},
      {{"-o=x", "x.mrc"}, "marc", "", "=x", {"x.mrc"}},
      {{"-o-", "--charset-out=ulc", "-"}, "marc", "ulc", "-", {"-"}},
      {{"-o", "out.mrc", "--", "-x.mrc", "--to", "-"},
       "marc",
       "",
       "out.mrc",
       {"-x.mrc", "--to", "-"}},
      {{"--", "--help"}, "marc", "", "", {"--help"}},
  };
  for (const auto &c : accepted) {
    SCOPED_TRACE(c.args.front());
    ConvertOptions options;
    std::string error;
    ASSERT_TRUE(ParseConvertArguments(c.args, options, error)) << error;
    EXPECT_EQ(options.to, c.to);
    EXPECT_EQ(options.charsetOut, c.charsetOut);
    EXPECT_EQ(options.outputPath, c.output);
    EXPECT_EQ(options.files, c.files);
    EXPECT_FALSE(options.help);
  }
  ConvertOptions folder;
  std::string error;
  ASSERT_TRUE(ParseConvertArguments({"--order-folder=a=b", "x.mrc"}, folder, error));
  EXPECT_EQ(folder.orderFolder, "a=b");
  const struct {
    std::vector<std::string> args;
    std::string error;
  } refused[] = {
      {{"--to=marc", "--to", "text", "x.mrc"}, "--to is given more than once"},
      {{"--help=yes", "x.mrc"}, "--help takes no value"},
      {{"--frob=1", "x.mrc"}, "unknown option --frob=1"},
      {{"--=1", "x.mrc"}, "unknown option --=1"},
      {{"-x", "x.mrc"}, "unknown option -x"},
      {{"-hx", "x.mrc"}, "unknown option -hx"},
      // An empty value is refused where it would stand for "not given".
      {{"-o", "", "x.mrc"}, "-o needs a file name, not an empty one"},
      {{"--order-folder=", "x.mrc"}, "--order-folder needs a folder name, not an empty one"},
      {{"--charset-out=", "x.mrc"},
       "unknown character set '' for --charset-out (known: M, O, V, U, L)"},
      {{"--charset-in=", "x.mrc"},
       "unknown character set '' for --charset-in (known: M, O, V, U, L)"},
      // A character set the object refuses is named, before any file is looked at.
      {{"--charset-in", "Q", "missing.mrc"},
       "unknown character set 'Q' for --charset-in (known: M, O, V, U, L)"},
      {{"--charset-out", "ZZ", "x.mrc"},
       "unknown character set 'ZZ' for --charset-out (known: M, O, V, U, L)"},
      {{"--to="}, "unknown output form '' (known: marc, text, raw, marcxml, mods, mads, dc)"},
      {{"--to", "--", "x.mrc"},
       "unknown output form '--' (known: marc, text, raw, marcxml, mods, "
       "mads, dc)"},
      {{"--"}, "no input file"},
      {{"--to=html", "x.mrc"},
       "unknown output form 'html' (known: marc, text, raw, marcxml, mods, "
       "mads, dc)"},
  };
  for (const auto &c : refused) {
    SCOPED_TRACE(c.args.front());
    ConvertOptions options;
    std::string error;
    EXPECT_FALSE(ParseConvertArguments(c.args, options, error));
    EXPECT_EQ(error, c.error);
  }
}

} // namespace
} // namespace vellum::cli
