// The examples of README.md ("$ vellumcrafter ..." in an indented block, the lines after it, up to
// the next example, a synopsis or prose, what it prints) run through the built tool and print what
// README shows. README leaves blanks at line ends out and stands "..." for lines it skips; the
// corpus is where the build's corpus is.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_tool.h"

namespace vellum::cli {
namespace {

struct Example {
  std::string command; // after "$ "
  std::vector<std::string> expected;
};

std::vector<Example> ReadmeExamples() {
  std::ifstream in(std::string(VELLUM_SOURCE_DIR) + "/README.md");
  std::vector<Example> examples;
  bool inExample = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("    $ ")) {
      examples.push_back({line.substr(6), {}});
      inExample = true;
    } else if (line.starts_with("    vellumcrafter ")) {
      inExample = false; // a command's synopsis, not output
    } else if (inExample && line.starts_with("    ")) {
      examples.back().expected.push_back(line.substr(4));
    } else if (inExample && line.empty()) {
      examples.back().expected.push_back("");
    } else {
      inExample = false;
    }
  }
  // A block ends with an empty line that does not belong to the output.
  for (Example &example : examples) {
    while (!example.expected.empty() && example.expected.back().empty())
      example.expected.pop_back();
  }
  return examples;
}

// The lines of a text, CR and blanks at line ends dropped, and empty lines at its end.
std::vector<std::string> Lines(const std::string &out) {
  std::vector<std::string> lines;
  std::istringstream stream(out);
  for (std::string line; std::getline(stream, line);) {
    line.erase(line.find_last_not_of(" \r") + 1);
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty())
    lines.pop_back();
  return lines;
}

// Whether the output shows the expected lines in order, "..." standing for any lines.
bool Shows(const std::vector<std::string> &out, const std::vector<std::string> &expected) {
  std::size_t at = 0;
  bool skipping = false;
  for (const std::string &line : expected) {
    if (line.find_first_not_of(' ') != std::string::npos &&
        line.substr(line.find_first_not_of(' ')) == "...") {
      skipping = true;
      continue;
    }
    while (skipping && at < out.size() && out[at] != line)
      ++at;
    if (at >= out.size() || out[at] != line)
      return false;
    ++at;
    skipping = false;
  }
  return skipping || at == out.size();
}

std::string Joined(const std::vector<std::string> &lines) {
  std::string text;
  for (const std::string &line : lines)
    text += line + "\n";
  return text;
}

std::string Replaced(std::string text, const std::string &from, const std::string &to) {
  if (const std::size_t at = text.find(from); at != std::string::npos)
    text.replace(at, from.size(), to);
  return text;
}

TEST(ReadmeExamples, EachPrintsWhatReadmeShows) {
  const std::vector<Example> examples = ReadmeExamples();
  ASSERT_GE(examples.size(), 5u);
  for (const Example &example : examples) {
    SCOPED_TRACE(example.command);
    ASSERT_NE(example.command.find("vellumcrafter "), std::string::npos);
    // The tool as built, the corpus as configured; the message box writes to the error stream.
    const std::size_t tool = example.command.find("vellumcrafter ");
    const std::string environment = example.command.substr(0, tool);
    const std::string arguments =
        Replaced(example.command.substr(tool + std::string("vellumcrafter ").size()),
                 "../shared/corpus", VELLUM_CORPUS_DIR);
    int status = -1;
    const std::string out = test_support::RunTool(arguments + " 2>&1", status, environment);
    EXPECT_TRUE(Shows(Lines(out), Lines(Joined(example.expected)))) << out;
  }
}

} // namespace
} // namespace vellum::cli
