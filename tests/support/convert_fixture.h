// A fixture for tests of `vellumcrafter convert`: a folder of its own for each test, files written
// into it, and runs of the conversion with their status and both output streams.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "convert.h"

namespace vellum::test_support {

class ConvertFixture : public ::testing::Test {
protected:
  struct Outcome {
    int status;
    std::string out;
    std::string err;
  };

  // The folder is named from the suite and the test, so tests run side by side keep apart.
  void SetUp() override {
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("vellum_" + std::string(test->test_suite_name()) + "_" + std::to_string(::getpid()) +
            "_" + test->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Writes the octets to the named file in the test's folder and returns its path.
  std::string Write(const std::string &name, const std::string &content) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  // Converts the files to the form, with the records held in `charsetOut` when it is not empty.
  static Outcome Convert(const std::vector<std::string> &files, const std::string &to,
                         const std::string &charsetOut = "") {
    cli::ConvertOptions options;
    options.to = to;
    options.charsetOut = charsetOut;
    options.files = files;
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::RunConvert(options, out, err, false);
    return {status, out.str(), err.str()};
  }

  std::filesystem::path dir_;
};

} // namespace vellum::test_support
