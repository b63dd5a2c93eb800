#include "platform/ini_profile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace vellum::platform {
namespace {

const std::string kFixtures = std::string(VELLUM_TEST_DATA_DIR) + "/order_config/";

using Lines = std::vector<std::string>;

// A scratch folder of its own for each test, removed afterwards.
class IniProfileTest : public ::testing::Test {
protected:
  void SetUp() override {
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              (std::string("vellum_ini_") + info->name() + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Write(const std::string &name, const std::string &content) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  std::filesystem::path folder_;
};

TEST_F(IniProfileTest, ReadsTheLinesOfOneSectionInFileOrder) {
  const std::string path = Write("a.cfg", "[First]\n"
                                          "a=1\n"
                                          "[Second]\n"
                                          "  245 = ab  \n"
                                          "\n"
                                          "; a comment\n"
                                          "100=x\n"
                                          "100=y\n"
                                          "no equals\n"
                                          "\tkey=va lue\t\n"
                                          "[Third]\n"
                                          "c=3\n");
  EXPECT_EQ(ReadProfileSection(path, "Second"),
            (Lines{"245=ab", "; a comment", "100=x", "100=y", "no equals", "key=va lue"}));
  EXPECT_EQ(ReadProfileSection(path, "First"), Lines{"a=1"});
  EXPECT_EQ(ReadProfileSection(path, "Third"), Lines{"c=3"});
}

TEST_F(IniProfileTest, MatchesSectionNamesWithoutRegardToCase) {
  const std::string path = Write("a.cfg", "[SubfieldOrder]\n245=ab\n");
  for (const char *name : {"SubfieldOrder", "subfieldorder", "SUBFIELDORDER"}) {
    EXPECT_EQ(ReadProfileSection(path, name), Lines{"245=ab"}) << name;
  }
  EXPECT_TRUE(ReadProfileSection(path, "Subfield").empty());
}

TEST_F(IniProfileTest, SkipsAByteOrderMarkAndAcceptsCrLf) {
  const std::string path = Write("a.cfg", "\xEF\xBB\xBF[FieldOrder]\r\n1=TAG\r\n2=REF\r\n");
  EXPECT_EQ(ReadProfileSection(path, "FieldOrder"), (Lines{"1=TAG", "2=REF"}));
}

TEST_F(IniProfileTest, MissingFileOrSectionGivesNothing) {
  EXPECT_TRUE(ReadProfileSection((folder_ / "none.cfg").string(), "FieldOrder").empty());
  const std::string path = Write("a.cfg", "[Other]\na=1\n[Empty]\n\n[Last]\n");
  EXPECT_TRUE(ReadProfileSection(path, "FieldOrder").empty());
  EXPECT_TRUE(ReadProfileSection(path, "Empty").empty());
  EXPECT_TRUE(ReadProfileSection(path, "Last").empty());
}

// The content of a file, or the system's reason it cannot be read; a file that cannot be read
// gives no lines, and nothing is thrown.
TEST_F(IniProfileTest, AFileThatCannotBeReadGivesItsReasonAndNoLines) {
  std::filesystem::create_directory(folder_ / "folder.cfg");
  // Reading /proc/self/mem from its start fails with an input/output error.
  std::filesystem::create_symlink("/proc/self/mem", folder_ / "failing.cfg");
  const std::string text = "[FieldOrder]\n1=TAG\n";
  const struct {
    std::string path;
    int error;
    std::string content;
  } cases[] = {
      {Write("rules.cfg", text), 0, text},
      {(folder_ / "folder.cfg").string(), EISDIR, ""},
      {(folder_ / "failing.cfg").string(), EIO, ""},
      {(folder_ / "none.cfg").string(), ENOENT, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    std::string content = "before";
    EXPECT_EQ(ReadProfileFile(c.path, content), c.error);
    EXPECT_EQ(content, c.content);
    std::vector<std::string> lines;
    EXPECT_NO_THROW(lines = ReadProfileSection(c.path, "FieldOrder"));
    EXPECT_EQ(lines, c.error == 0 ? Lines{"1=TAG"} : Lines{});
  }
}

TEST_F(IniProfileTest, OnlyTheFirstSectionOfANameCounts) {
  const std::string path = Write("a.cfg", "[S]\na=1\n[T]\nb=2\n[s]\nc=3\n");
  EXPECT_EQ(ReadProfileSection(path, "S"), Lines{"a=1"});
}

// A section is read up to 32,000 characters, its lines counted with one octet between each two:
// a longer one is cut there, inside the line the bound falls in, and says so.
TEST_F(IniProfileTest, CutsASectionAt32000Characters) {
  // Lines of 99 characters and one octet between each two: 320 of them hold 31,999 characters.
  const std::string line99 = "245=" + std::string(95, 'a');
  const auto longerLast = [&](std::size_t more) {
    Lines lines(320, line99);
    lines.back() += std::string(more, 'b');
    return lines;
  };
  const auto section = [](const std::vector<std::string> &lines) {
    std::string text = "[SubfieldOrder]\n";
    for (const std::string &line : lines)
      text += line + "\r\n";
    return text + "[Other]\nx=1\n";
  };
  const struct {
    const char *name;
    Lines lines;
    Lines read;
    bool cut;
  } cases[] = {
      {"31,999 characters", Lines(320, line99), Lines(320, line99), false},
      {"32,000 characters", longerLast(1), longerLast(1), false},
      {"32,001 characters", longerLast(2), longerLast(1), true},
      {"a line more", Lines(321, line99), Lines(320, line99), true},
      {"one line of 40,000 characters", Lines{"245=" + std::string(39996, 'z')},
       Lines{"245=" + std::string(31996, 'z')}, true},
      {"one line of 32,000 characters", Lines{"245=" + std::string(31996, 'z')},
       Lines{"245=" + std::string(31996, 'z')}, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = section(c.lines);
    const ProfileSection read = ProfileSectionOf(text, "SubfieldOrder");
    EXPECT_EQ(read.lines, c.read);
    EXPECT_EQ(read.cut, c.cut);
    EXPECT_EQ(ReadProfileSection(Write("long.cfg", text), "SubfieldOrder"), c.read);
    // The bound is the section's own: the next one is read as always.
    EXPECT_EQ(ProfileSectionOf(text, "Other").lines, Lines{"x=1"});
  }
}

// A host that read the files already hands their texts over: nothing is found or read on the
// file system for a file it answers, and every other file is left to the file system.
TEST_F(IniProfileTest, AHandlerHandsOverFilesItReadAlready) {
  const std::string onDisk = Write("bibsup.cfg", "[FieldOrder]\n1=TAG\n");
  ReadProfileFileInFolder(folder_.string(), "bibsup.cfg");
  const ProfileFileHandler previous = SetProfileFileHandler(
      [this](const std::string &folder, const std::string &name) -> std::optional<ProfileFileText> {
        if (folder == folder_.string() && name == "holdsup.cfg")
          return ProfileFileText{"held/holdsup.cfg", 0, "[FieldOrder]\n8=TAG\n"};
        return std::nullopt;
      });
  const ProfileFileText held = ReadProfileFileInFolder(folder_.string(), "holdsup.cfg");
  EXPECT_EQ(held.path, "held/holdsup.cfg");
  EXPECT_EQ(held.content, "[FieldOrder]\n8=TAG\n");
  const ProfileFileText read = ReadProfileFileInFolder(folder_.string(), "bibsup.cfg");
  EXPECT_EQ(read.path, onDisk);
  EXPECT_EQ(read.error, 0);
  EXPECT_EQ(read.content, "[FieldOrder]\n1=TAG\n");
  EXPECT_EQ(ReadProfileFileInFolder(folder_.string(), "authsup.cfg").error, ENOENT);
  SetProfileFileHandler(previous);
  EXPECT_EQ(ReadProfileFileInFolder(folder_.string(), "holdsup.cfg").error, ENOENT);
}

TEST_F(IniProfileTest, FindsProfileFilesWithoutRegardToCase) {
  EXPECT_EQ(FindProfileFile(kFixtures, "bibsup.cfg"), kFixtures + "BibSup.CFG");
  EXPECT_EQ(FindProfileFile(kFixtures, "HOLDSUP.CFG"), kFixtures + "holdsup.cfg");
  // Without a match the exact path comes back, and reading it gives nothing.
  EXPECT_EQ(FindProfileFile(kFixtures, "authsup.cfg"), kFixtures + "authsup.cfg");
}

TEST_F(IniProfileTest, AcceptsTheFolderWithEitherSeparatorOrNone) {
  Write("bibsup.cfg", "[FieldOrder]\n");
  const std::string folder = folder_.string();
  const std::string expected = folder + "/bibsup.cfg";
  for (const std::string &given : {folder, folder + "/", folder + "\\"}) {
    EXPECT_EQ(FindProfileFile(given, "bibsup.cfg"), expected) << given;
  }
}

TEST_F(IniProfileTest, PrefersTheExactNameAmongCaseVariants) {
  Write("BIBSUP.CFG", "[A]\n");
  Write("bibsup.cfg", "[B]\n");
  Write("BibSup.cfg", "[C]\n");
  const std::string folder = folder_.string() + "/";
  EXPECT_EQ(FindProfileFile(folder, "bibsup.cfg"), folder + "bibsup.cfg");
  EXPECT_EQ(FindProfileFile(folder, "Bibsup.Cfg"), folder + "BIBSUP.CFG");
}

// A folder that is not there, or a file where the folder should be, holds no rules file of any
// name: nothing stands there unseen, so neither counts as a folder that could not be listed. A
// folder that can be listed tells no reason either.
TEST_F(IniProfileTest, OnlyAFolderThatCannotBeListedGivesAListingReason) {
  const std::string file = Write("plain.txt", "not a folder");
  const struct {
    const char *what;
    std::string folder;
  } cases[] = {
      {"a folder that is not there", folder_.string() + "/missing/"},
      {"a file in place of the folder", file + "/"},
      {"a folder that can be listed", folder_.string() + "/"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const FoundProfileFile found = LookForProfileFile(c.folder, "bibsup.cfg");
    EXPECT_EQ(found.path, c.folder + "bibsup.cfg");
    EXPECT_EQ(found.listError, 0);
  }
}

} // namespace
} // namespace vellum::platform
