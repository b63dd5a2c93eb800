// The tool opens every input once and reads it from that one descriptor: a file when its turn
// comes, so that any number of them are read under a low limit of open files; a named pipe, whose
// writer writes once, from the start, and whole, as many as the limit leaves room for; an input
// gone, or become the output, when its turn comes is named then.
// The order rules are read once, before the output is opened, and handed to the record objects; a
// rules section longer than the record object reads is cut and named; an order folder that cannot
// be listed is named. Every run here is bounded: a tool or a writer that hangs is killed and fails
// the test, and a writer left waiting for a tool that has ended is let go at once. The room a
// limit of open files leaves is taken from the tool's own count, which counts every descriptor its
// process holds, so that a runner or a preload that holds descriptors of its own in it changes
// nothing here.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "support/bounded_run.h"
#include "support/preference_file.h"
#include "support/record_builders.h"
#include "support/scratch_folder.h"

namespace vellum {
namespace {

using test_support::AwaitWriterAfterReader;
using test_support::BoundedOutcome;
using test_support::BuildRecordText;
using test_support::ChildSetting;
using test_support::kSf;
using test_support::PipeWriter;
using test_support::RunToolBounded;

// Whether the tool (built with the same flags as the tests) carries the sanitizers' runtime.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kBuiltWithSanitizers = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kBuiltWithSanitizers = true;
#else
constexpr bool kBuiltWithSanitizers = false;
#endif
#else
constexpr bool kBuiltWithSanitizers = false;
#endif

// A limit of open files far below the number of inputs the runs here are given.
constexpr rlim_t kLowOpenFileLimit = 64;

// The descriptors a run opens itself besides the standard streams and the inputs it holds, when it
// writes a file and reads files besides the held inputs: the output, the file being read, and the
// preferences file the record object may read.
constexpr std::size_t kOpenedByTheRun = 3;

// The most room for held inputs a limit of open files leaves a run that writes a file and reads
// files besides them: a process holds its standard streams at least.
constexpr std::size_t MostRoomForHeldInputs(rlim_t limit) {
  return static_cast<std::size_t>(limit) - 3 - kOpenedByTheRun;
}

// The refusal of `count` inputs to hold where the limit of open files leaves room for `room`.
std::string HoldRefusal(std::size_t count, rlim_t limit, std::size_t room) {
  return "vellumcrafter convert: cannot hold " + std::to_string(count) +
         (count == 1 ? " input" : " inputs") +
         " open at once (named pipes, sockets and devices are opened before the run, as they "
         "can be read only once): the limit of " +
         std::to_string(limit) + " open files leaves room for " + std::to_string(room) + "\n";
}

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

  // A writer, in a process of its own, that feeds each pipe its octets in turn, in the order the
  // tool reads them; its exit status is 0 once every pipe took all it was given.
  static pid_t FeedInTurn(const std::vector<std::string> &pipes,
                          const std::vector<std::string> &octets) {
    const pid_t writer = fork();
    if (writer == 0) {
      for (std::size_t i = 0; i < pipes.size(); ++i) {
        if (PipeWriter(pipes[i], octets[i]).Finish() != 0)
          _exit(1);
      }
      _exit(0);
    }
    return writer;
  }

  // The room for held inputs that the tool finds under the setting, given the arguments that come
  // before them (an output, a file to read): taken from its refusal of more named pipes than the
  // ceiling of its limit holds (one pipe named again and again, never opened), which counts every
  // descriptor the tool's process holds.
  std::size_t RoomForHeldInputs(std::vector<std::string> arguments, const ChildSetting &setting) {
    const rlim_t ceiling = std::max(setting.openFileLimit, setting.openFileCeiling);
    const std::size_t count = static_cast<std::size_t>(ceiling) + 1;
    arguments.insert(arguments.end(), count,
                     MakePipe("counted" + std::to_string(counted_++) + ".fifo"));
    const BoundedOutcome run = RunToolBounded(arguments, -1, setting);
    EXPECT_EQ(run.status, 2) << run.err;
    const std::string said = " open files leaves room for ";
    const std::size_t at = run.err.rfind(said);
    if (at == std::string::npos) {
      ADD_FAILURE() << run.err;
      return 0;
    }
    const std::size_t room = std::stoul(run.err.substr(at + said.size()));
    EXPECT_EQ(run.err, HoldRefusal(count, ceiling, room));
    return room;
  }

  // 300 inputs over three files of records (books 1; 2 and 3; 4): the files themselves, hard
  // links to them and copies of them, in turn; `contents` gets what each input holds.
  std::vector<std::string> ManyInputs(std::vector<std::string> &contents) const {
    const std::string records[] = {Book(1), Book(2) + Book(3), Book(4)};
    std::vector<std::string> sources;
    for (std::size_t i = 0; i < std::size(records); ++i)
      sources.push_back(Write("source" + std::to_string(i) + ".mrc", records[i]));
    std::vector<std::string> inputs;
    for (std::size_t i = 0; i < 300; ++i) {
      const std::size_t source = i % std::size(records);
      const std::filesystem::path input = folder_ / ("input" + std::to_string(i) + ".mrc");
      if (i < std::size(records))
        inputs.push_back(sources[source]);
      else if (i % 2 == 0)
        std::filesystem::create_hard_link(sources[source], input);
      else
        std::filesystem::copy_file(sources[source], input);
      if (i >= std::size(records))
        inputs.push_back(input.string());
      contents.push_back(records[source]);
    }
    return inputs;
  }

  // What the tool writes for the octets as one file, run without a limit.
  std::string WrittenAsOneFile(const std::string &octets, const std::string &to = "marc") const {
    const BoundedOutcome run = RunToolBounded({"convert", "--to", to, Write("whole.mrc", octets)});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
  }

private:
  int counted_ = 0;
};

// Each file is opened when its turn comes, never held: 300 inputs are read under a limit of 64
// open files, in their order, as one file of all their octets is, with a named pipe (held from
// the start, fed once) or the standard input among them.
TEST_F(ConvertInputsTest, ManyInputsAreReadInTurnUnderALowLimit) {
  std::vector<std::string> contents;
  const std::vector<std::string> files = ManyInputs(contents);
  const std::string piped = Book(5);
  const std::string pipe = MakePipe("among.fifo");
  const struct {
    const char *name;
    std::string input; // put in at place 150, or none
    const char *to;
  } cases[] = {
      {"files alone", "", "marc"},
      {"files alone, as MARCXML", "", "marcxml"},
      {"a named pipe among them", pipe, "marc"},
      {"the standard input among them", "-", "text"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments{"convert", "--to", c.to};
    std::string octets;
    for (std::size_t i = 0; i < files.size(); ++i) {
      if (i == 150 && !c.input.empty()) {
        arguments.push_back(c.input);
        octets += piped;
      }
      arguments.push_back(files[i]);
      octets += contents[i];
    }
    std::optional<PipeWriter> writer;
    if (c.input == pipe)
      writer.emplace(pipe, piped);
    const int standardInput = open(Write("piped.mrc", piped).c_str(), O_RDONLY | O_CLOEXEC);
    const BoundedOutcome run =
        RunToolBounded(arguments, standardInput, ChildSetting{kLowOpenFileLimit, false});
    close(standardInput);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out == WrittenAsOneFile(octets, c.to)) << run.out.size() << " octets written";
    if (writer) {
      EXPECT_EQ(writer->FinishAfterReader(), 0);
    }
  }
}

// A named pipe is held open from the start: as many as the limit of open files leaves room for
// (besides the descriptors the process holds, the output, the file being read and the preferences
// file) are read, one after the other; one more is refused before anything is written, named once
// by that limit, and no pipe is opened. The room is the tool's own count, whatever else its process
// holds: here also descriptors it is started with, as a runner might give it.
TEST_F(ConvertInputsTest, MorePipesThanTheLimitHoldsAreNamedOnceByIt) {
  const std::string input = Write("in.mrc", Book(1));
  const std::string output = (folder_ / "out.mrc").string();
  std::size_t roomStartedBare = 0;
  for (const int startedWith : {0, 3}) {
    SCOPED_TRACE("started with " + std::to_string(startedWith));
    const ChildSetting setting{.openFileLimit = kLowOpenFileLimit, .startedWith = startedWith};
    const std::size_t room = RoomForHeldInputs({"convert", "-o", output, input}, setting);
    ASSERT_GT(room, std::size_t{0});
    ASSERT_LE(room, MostRoomForHeldInputs(kLowOpenFileLimit));
    // Each descriptor the tool is started with takes one from the room.
    if (startedWith == 0)
      roomStartedBare = room;
    else
      EXPECT_EQ(room + static_cast<std::size_t>(startedWith), roomStartedBare);
    for (const std::size_t count : {room, room + 1}) {
      SCOPED_TRACE(count);
      std::vector<std::string> arguments{"convert", "-o", output, input};
      std::vector<std::string> pipes;
      std::vector<std::string> fed;
      std::string octets = Book(1);
      for (std::size_t i = 0; i < count; ++i) {
        pipes.push_back(MakePipe("in" + std::to_string(startedWith) + "_" + std::to_string(count) +
                                 "_" + std::to_string(i) + ".fifo"));
        arguments.push_back(pipes.back());
        fed.push_back(Book(static_cast<int>(i) + 2));
        octets += fed.back();
      }
      std::ofstream(output, std::ios::binary) << "kept";
      const pid_t writer = count == room ? FeedInTurn(pipes, fed) : -1;
      const BoundedOutcome run = RunToolBounded(arguments, -1, setting);
      if (count == room) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(Contents(output) == WrittenAsOneFile(octets));
        EXPECT_EQ(AwaitWriterAfterReader(writer, pipes), 0);
      } else {
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, HoldRefusal(count, kLowOpenFileLimit, room));
        EXPECT_EQ(Contents(output), "kept");
      }
    }
  }
}

// The room for held inputs is what the limit of open files leaves once the descriptors open are
// counted (the standard streams, any the tool was started with, any a runner holds in it) and
// those the run opens itself: the output when it is a file, the one file being read when there is
// one, the preferences file. The limit is raised toward its ceiling as far as that makes the room.
// Past the room, the inputs to hold are named once by the limit in force, before anything is
// written. Each case is told by how it stands to the room the tool finds with an output and a file
// under a limit of 16.
TEST_F(ConvertInputsTest, TheRoomForHeldInputsIsWhatTheLimitLeaves) {
  const std::string input = Write("in.mrc", Book(1));
  const std::string output = (folder_ / "out.mrc").string();
  constexpr rlim_t kLimit = 16;
  const std::size_t room = RoomForHeldInputs({"convert", "-o", output, input}, {kLimit});
  ASSERT_GT(room, std::size_t{0});
  ASSERT_LE(room, MostRoomForHeldInputs(kLimit));
  const int filling = static_cast<int>(room); // descriptors to start with that leave no room
  const struct {
    const char *name;
    ChildSetting setting;
    bool toFile;   // -o names a file, else standard output
    bool withFile; // a file is read before the pipes
    std::size_t pipes;
    std::string err; // "" when everything is read
  } cases[] = {
      {"one named pipe", {kLimit}, true, false, 1, ""},
      {"as many as the room beside a file and the output", {kLimit}, true, true, room, ""},
      {"one more", {kLimit}, true, true, room + 1, HoldRefusal(room + 1, kLimit, room)},
      {"no file, written to standard output", {kLimit}, false, false, room + 2, ""},
      {"one more there", {kLimit}, false, false, room + 3, HoldRefusal(room + 3, kLimit, room + 2)},
      {"descriptors the tool was started with",
       {.openFileLimit = kLimit, .startedWith = filling - 1},
       true,
       true,
       1,
       ""},
      {"one of them more",
       {.openFileLimit = kLimit, .startedWith = filling},
       true,
       true,
       1,
       HoldRefusal(1, kLimit, 0)},
      {"the limit raised to its ceiling",
       {.openFileLimit = kLimit, .openFileCeiling = kLimit + 4},
       true,
       true,
       room + 4,
       ""},
      {"past the ceiling",
       {.openFileLimit = kLimit, .openFileCeiling = kLimit + 4},
       true,
       true,
       room + 5,
       HoldRefusal(room + 5, kLimit + 4, room + 4)},
  };
  int made = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments{"convert"};
    if (c.toFile)
      arguments.insert(arguments.end(), {"-o", output});
    std::string octets;
    if (c.withFile) {
      arguments.push_back(input);
      octets += Book(1);
    }
    std::vector<std::string> pipes;
    std::vector<std::string> fed;
    for (std::size_t i = 0; i < c.pipes; ++i) {
      pipes.push_back(MakePipe("p" + std::to_string(made++) + ".fifo"));
      arguments.push_back(pipes.back());
      fed.push_back(Book(static_cast<int>(i) + 2));
      octets += fed.back();
    }
    std::ofstream(output, std::ios::binary) << "kept";
    const pid_t writer = c.err.empty() ? FeedInTurn(pipes, fed) : -1;
    const BoundedOutcome run = RunToolBounded(arguments, -1, c.setting);
    EXPECT_EQ(run.err, c.err);
    if (c.err.empty()) {
      EXPECT_EQ(run.status, 0);
      EXPECT_TRUE((c.toFile ? Contents(output) : run.out) == WrittenAsOneFile(octets));
      EXPECT_EQ(AwaitWriterAfterReader(writer, pipes), 0);
    } else {
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(Contents(output), "kept");
    }
  }
}

// With no input to hold, the descriptors the run opens itself are counted all the same: the output
// when it is a file, the one file being read, and the preferences file where the record object
// reads it (records read in UTF-8 and written in MARC-8). A limit that leaves room for them reads
// every file; the limit is raised toward its ceiling as far as that makes the room; where even the
// ceiling leaves too little, the run is refused once, by the limit in force, before the output is
// opened, and the output keeps what it held. Each case starts the tool with as many descriptors
// more as leave the room it names, counted from the room the tool finds for held inputs beside an
// output, a file and the preferences file; one number at least is left free, for the loader that
// starts the tool.
TEST_F(ConvertInputsTest, TheRunsOwnDescriptorsAreCountedWithNoInputHeld) {
  const std::string output = (folder_ / "out.mrc").string();
  std::vector<std::string> files;
  for (int number = 1; number <= 20; ++number)
    files.push_back(Write("f" + std::to_string(number) + ".mrc", Book(number)));
  std::string utf8Leader = test_support::kBookLeader;
  utf8Leader[9] = 'a';
  const std::string utf8 =
      Write("utf8.mrc",
            BuildRecordText(utf8Leader, {{"001", "ocm1"}, {"245", "10" + kSf + "aCafe\xCC\x81"}}));
  constexpr rlim_t kLimit = 16;
  // What is free below the limit when the tool starts with nothing but its standard streams (and
  // whatever a runner holds in it).
  const std::size_t free =
      RoomForHeldInputs({"convert", "-o", output, files[0]}, {kLimit}) + kOpenedByTheRun;
  ASSERT_LE(free, static_cast<std::size_t>(kLimit) - 3);
  ASSERT_GE(free, kOpenedByTheRun);
  const auto leaving = [free](std::size_t room, rlim_t ceiling = 0) {
    return ChildSetting{.openFileLimit = kLimit,
                        .openFileCeiling = ceiling,
                        .startedWith = static_cast<int>(free - room)};
  };
  const std::string both = "the output and the input being read at once";
  const auto refusal = [](const std::string &what, rlim_t limit, std::size_t room) {
    return "vellumcrafter convert: cannot open " + what + ": the limit of " +
           std::to_string(limit) + " open files leaves room for " + std::to_string(room) + "\n";
  };
  const std::string all = "the output, the input being read and the preferences file at once";
  // A tool built with the sanitizers needs two descriptors of its own now and then (its runtime
  // tries memory through a pipe before it names a fault): a case that leaves the tool fewer than
  // two free when it names a refusal or ends is left to the builds without them.
  const struct {
    const char *name;
    ChildSetting setting;
    bool toFile;      // -o names a file, else standard output
    bool preferences; // a UTF-8 record written in MARC-8 after the files, and a preferences file
    std::string err;  // "" when everything is read
    bool fewLeft;     // fewer than two descriptors free when the tool refuses or ends
  } cases[] = {
      {"room for the output and a file", leaving(2), true, false, "", true},
      {"room for one of them", leaving(1), true, false, refusal(both, kLimit, 1), true},
      {"room for one, the ceiling one above", leaving(1, kLimit + 1), true, false, "", true},
      {"written to standard output, room for a file", leaving(1), false, false, "", true},
      {"room for the preferences file too", leaving(3), true, true, "", false},
      {"no room for it", leaving(2), true, true, refusal(all, kLimit, 2), false},
      {"room for it at the ceiling", leaving(2, kLimit + 1), true, true, "", false},
      {"no room for it at the ceiling either", leaving(1, kLimit + 1), true, true,
       refusal(all, kLimit + 1, 2), false},
      {"written to standard output, room for it", leaving(2), false, true, "", false},
      {"written to standard output, no room for it", leaving(1), false, true,
       refusal("the input being read and the preferences file at once", kLimit, 1), true},
  };
  const test_support::PreferenceFile preferences(test_support::kBypassDecomposition);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    if (kBuiltWithSanitizers && c.fewLeft)
      continue;
    std::vector<std::string> arguments{"convert"};
    if (c.preferences)
      arguments.insert(arguments.end(), {"--charset-out", "M"});
    arguments.insert(arguments.end(), files.begin(), files.end());
    if (c.preferences)
      arguments.push_back(utf8);
    const BoundedOutcome expected = RunToolBounded(arguments);
    ASSERT_EQ(expected.status, 0) << expected.err;
    if (c.toFile)
      arguments.insert(arguments.begin() + 1, {"-o", output});
    std::ofstream(output, std::ios::binary) << "kept";
    const BoundedOutcome run = RunToolBounded(arguments, -1, c.setting);
    EXPECT_EQ(run.err, c.err);
    if (c.err.empty()) {
      EXPECT_EQ(run.status, 0);
      EXPECT_TRUE((c.toFile ? Contents(output) : run.out) == expected.out);
    } else {
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(Contents(output), "kept");
    }
  }
}

// Under a limit below its ceiling, 40 named pipes among 100 files are read whole, in order: the
// tool raises its own limit to hold them.
TEST_F(ConvertInputsTest, FortyPipesAmongAHundredFilesRaiseTheLimitToHoldThem) {
  std::vector<std::string> arguments{"convert", "-o", (folder_ / "out.mrc").string()};
  std::vector<std::string> pipes;
  std::vector<std::string> fed;
  std::string octets;
  for (int file = 0; file < 100; ++file) {
    const int number = file * 2 + 1;
    arguments.push_back(Write("f" + std::to_string(file) + ".mrc", Book(number)));
    octets += Book(number);
    if (file % 5 < 2) {
      pipes.push_back(MakePipe("p" + std::to_string(file) + ".fifo"));
      arguments.push_back(pipes.back());
      fed.push_back(Book(number + 1));
      octets += fed.back();
    }
  }
  ASSERT_EQ(pipes.size(), std::size_t{40});
  const pid_t writer = FeedInTurn(pipes, fed);
  const BoundedOutcome run =
      RunToolBounded(arguments, -1, ChildSetting{.openFileLimit = 16, .openFileCeiling = 1024});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(Contents((folder_ / "out.mrc").string()) == WrittenAsOneFile(octets));
  EXPECT_EQ(AwaitWriterAfterReader(writer, pipes), 0);
}

// An input that cannot be read among many is named before anything is written, and the output
// is left as it was; it is looked at by its permissions, so also when the test runs as root.
TEST_F(ConvertInputsTest, AnUnreadableInputAmongManyLeavesTheOutputAsItWas) {
  std::vector<std::string> contents;
  std::vector<std::string> files = ManyInputs(contents);
  const std::string output = Write("out.mrc", "kept");
  const std::string unreadable = Write("unreadable.mrc", Book(9));
  std::filesystem::permissions(unreadable, std::filesystem::perms::none);
  const std::string missing = (folder_ / "missing.mrc").string();
  const struct {
    std::size_t place;
    std::string input;
    std::string message;
  } cases[] = {
      {0, missing, missing + ": cannot open file: No such file or directory\n"},
      {299, unreadable, unreadable + ": cannot open file: Permission denied\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.input);
    std::vector<std::string> arguments{"convert", "-o", output};
    arguments.insert(arguments.end(), files.begin(), files.end());
    arguments.insert(arguments.begin() + 3 + static_cast<std::ptrdiff_t>(c.place), c.input);
    const BoundedOutcome run = RunToolBounded(arguments, -1, ChildSetting{kLowOpenFileLimit, true});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(Contents(output), "kept");
  }
}

// A file looked at before the run and changed before its turn comes (removed, made a folder, made
// unreadable) is named when its turn comes, with its reason; the inputs after it are read, what
// was written stays, and the run ends with 1. The change is made once the tool holds the named
// pipe that comes first, that is once it has looked at every input, and before it reads a thing.
TEST_F(ConvertInputsTest, AnInputChangedBeforeItsTurnIsNamedThen) {
  const std::string last = Write("last.mrc", Book(3));
  const std::string expected = WrittenAsOneFile(Book(1) + Book(3));
  const std::string output = (folder_ / "out.mrc").string();
  const struct {
    const char *name;
    std::function<void(const std::string &)> change;
    std::string reason;
  } cases[] = {
      {"removed", [](const std::string &path) { std::filesystem::remove(path); },
       "cannot open file: No such file or directory"},
      {"made a folder",
       [](const std::string &path) {
         std::filesystem::remove(path);
         std::filesystem::create_directory(path);
       },
       "is a folder, not a file"},
      {"made unreadable",
       [](const std::string &path) {
         std::filesystem::permissions(path, std::filesystem::perms::none);
       },
       "cannot open file: Permission denied"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string changed = Write(std::string(c.name) + ".mrc", Book(2));
    const std::string pipe = MakePipe(std::string(c.name) + ".fifo");
    PipeWriter writer(pipe, Book(1), [&] { c.change(changed); });
    const BoundedOutcome run =
        RunToolBounded({"convert", "-o", output, pipe, changed, last}, -1, ChildSetting{0, true});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, changed + ": " + c.reason + "\n");
    EXPECT_TRUE(Contents(output) == expected) << Contents(output);
    EXPECT_EQ(writer.FinishAfterReader(), 0);
  }
}

// Tells when a file is opened, by anyone, from when the watch is set: the tool opens its output
// once it has looked at every input, and nothing else opens it.
class OpenWatch {
public:
  explicit OpenWatch(const std::string &path) : watch_(inotify_init1(IN_CLOEXEC)) {
    EXPECT_GE(watch_, 0);
    EXPECT_GE(inotify_add_watch(watch_, path.c_str(), IN_OPEN), 0) << path;
  }
  ~OpenWatch() { close(watch_); }
  OpenWatch(const OpenWatch &) = delete;
  OpenWatch &operator=(const OpenWatch &) = delete;

  // Waits until the file has been opened since the watch was set; false when that cannot be
  // told.
  bool AwaitOpen() const {
    alignas(inotify_event) char event[sizeof(inotify_event) + NAME_MAX + 1];
    return read(watch_, event, sizeof event) > 0;
  }

private:
  int watch_;
};

// An input that has become the output since it was looked at (a hard or symbolic link to the
// output put in its place once the output is open, while the named pipe before it waits) is named
// at its turn and not read: the output does not take its own records again. The inputs after it
// are read, what was written stays, and the run ends with 1.
TEST_F(ConvertInputsTest, AnInputThatHasBecomeTheOutputIsNamedAtItsTurn) {
  // More than the tool gathers before it writes: the output holds records by the link's turn.
  const std::string piped = Books(1000);
  ASSERT_GT(piped.size(), std::size_t{1} << 16);
  const std::string last = Write("last.mrc", Book(1001));
  const std::string expected = WrittenAsOneFile(piped + Book(1001));
  const std::string output = (folder_ / "out.mrc").string();
  const struct {
    const char *name;
    void (*link)(const std::string &output, const std::string &input);
  } cases[] = {
      {"a hard link",
       [](const std::string &output, const std::string &input) {
         std::filesystem::remove(input);
         std::filesystem::create_hard_link(output, input);
       }},
      {"a symbolic link",
       [](const std::string &output, const std::string &input) {
         std::filesystem::remove(input);
         std::filesystem::create_symlink(output, input);
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string changed = Write(std::string(c.name) + ".mrc", Book(2));
    const std::string pipe = MakePipe(std::string(c.name) + ".fifo");
    std::ofstream(output, std::ios::binary) << "kept";
    const OpenWatch watch(output);
    PipeWriter writer(pipe, piped, [&] {
      if (!watch.AwaitOpen())
        _exit(1);
      c.link(output, changed);
    });
    const BoundedOutcome run = RunToolBounded({"convert", "-o", output, pipe, changed, last});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, changed + ": is the output " + output + ", not read\n");
    EXPECT_TRUE(Contents(output) == expected) << Contents(output).size() << " octets written";
    EXPECT_EQ(writer.FinishAfterReader(), 0);
  }
}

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
    EXPECT_EQ(writer.FinishAfterReader(), 0);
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
  EXPECT_EQ(AwaitWriterAfterReader(writer, {first, second}), 0);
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
  EXPECT_EQ(writer.FinishAfterReader(), 0);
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

// A folder that may be searched but not listed: a rules file under its own name is read, but one
// whose name differs by case cannot be seen, so each rules file not there under its own name is
// named, once, and the run goes on with the built-in rules for it. The folder's permissions bind
// the tool even when the test runs as root. A folder that can be listed says nothing.
TEST_F(ConvertInputsTest, AnOrderFolderThatCannotBeListedIsNamed) {
  const std::string input = Write("in.mrc", Books(1));
  const struct {
    const char *rulesFile;
    std::filesystem::perms mode;
    const char *first; // the code of the 245's first subfield written
    std::vector<std::string> unseen;
  } cases[] = {
      {"bibsup.cfg",
       std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec |
           std::filesystem::perms::others_exec,
       "c",
       {"holdsup.cfg", "authsup.cfg"}},
      {"BIBSUP.CFG",
       std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec |
           std::filesystem::perms::others_exec,
       "a",
       {"bibsup.cfg", "holdsup.cfg", "authsup.cfg"}},
      {"BIBSUP.CFG",
       std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
           std::filesystem::perms::others_exec,
       "c",
       {}},
  };
  int made = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.rulesFile) + " " + (c.unseen.empty() ? "listed" : "not listed"));
    const std::filesystem::path rules = folder_ / ("rules" + std::to_string(made++));
    std::filesystem::create_directory(rules);
    std::ofstream((rules / c.rulesFile).string(), std::ios::binary) << "[SubfieldOrder]\n245=ca\n";
    std::filesystem::permissions(rules, c.mode);
    const BoundedOutcome run = RunToolBounded({"convert", "--order-folder", rules.string(), input},
                                              -1, ChildSetting{0, true});
    std::filesystem::permissions(rules, std::filesystem::perms::owner_all);
    EXPECT_EQ(run.status, 0) << run.err;
    std::string named;
    for (const std::string &file : c.unseen)
      named += (rules / file).string() +
               ": warning: not there, and the order folder cannot be listed to look for it without "
               "regard to case: Permission denied; the built-in rules stand for it\n";
    EXPECT_EQ(run.err, named);
    EXPECT_NE(run.out.find(Title245(1, c.first)), std::string::npos) << run.out;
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
