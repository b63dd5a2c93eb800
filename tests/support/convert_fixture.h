// A fixture for tests of `vellumcrafter convert`: a folder of its own for each test, files written
// into it, and runs of the conversion with their status and both output streams.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "convert.h"
#include "support/preference_file.h"
#include "support/scratch_folder.h"

namespace vellum::test_support {

class ConvertFixture : public ScratchFolderTest {
protected:
  struct Outcome {
    int status;
    std::string out;
    std::string err;
  };

  // Converts the files to the form, with the records held in `charsetOut` when it is not empty and
  // read as `charsetIn` says when it is not empty.
  static Outcome Convert(const std::vector<std::string> &files, const std::string &to,
                         const std::string &charsetOut = "", const std::string &charsetIn = "") {
    cli::ConvertOptions options;
    options.to = to;
    if (!charsetIn.empty())
      options.charsetIn = charsetIn;
    options.charsetOut = charsetOut;
    options.files = files;
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::RunConvert(options, out, err, false);
    return {status, out.str(), err.str()};
  }
};

// The same, with no user's preference reaching the runs: decomposition is on unless the tool says
// not. A test may write a preference into the file.
class ConvertFixtureWithoutPreferences : public ConvertFixture {
protected:
  void SetUp() override {
    ConvertFixture::SetUp();
    preferences_.emplace("");
  }
  void TearDown() override {
    preferences_.reset();
    ConvertFixture::TearDown();
  }

  std::optional<PreferenceFile> preferences_;
};

} // namespace vellum::test_support
