// A fixture giving each test a folder of its own under the temporary folder, made empty before the
// test and removed after it, and a way to write files into it.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace vellum::test_support {

class ScratchFolderTest : public ::testing::Test {
protected:
  // The folder is named from the suite, the process and the test, so that tests run side by side,
  // in one process or in several, keep apart; the "/" of a parameterized test's name is flattened.
  void SetUp() override {
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "vellum_" + std::string(test->test_suite_name()) + "_" +
                       std::to_string(::getpid()) + "_" + test->name();
    std::replace(name.begin(), name.end(), '/', '_');
    folder_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Writes the octets to the named file in the folder and returns its path.
  std::string Write(const std::string &name, const std::string &content) const {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  std::filesystem::path folder_;
};

} // namespace vellum::test_support
