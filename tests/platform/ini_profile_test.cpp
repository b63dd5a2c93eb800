#include "platform/ini_profile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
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

TEST_F(IniProfileTest, ReadsALongSectionWhole) {
  // Far beyond the 32,000 characters that a fixed buffer would hold.
  std::string content = "[SubfieldOrder]\n";
  Lines expected;
  for (int i = 0; i < 3000; ++i) {
    std::string line = std::to_string(100 + i % 900) + "=" + std::string(20, 'a');
    content += line + "\n";
    expected.push_back(line);
  }
  const std::string path = Write("long.cfg", content);
  EXPECT_GT(content.size(), 60000u);
  EXPECT_EQ(ReadProfileSection(path, "SubfieldOrder"), expected);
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

} // namespace
} // namespace vellum::platform
