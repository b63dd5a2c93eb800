// A fixture for tests of `vellumcrafter convert`: a folder of its own for each test, files written
// into it, and runs of the conversion with their status and both output streams.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "convert.h"
#include "support/scratch_folder.h"

namespace vellum::test_support {

class ConvertFixture : public ScratchFolderTest {
protected:
  struct Outcome {
    int status;
    std::string out;
    std::string err;
  };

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
};

} // namespace vellum::test_support
