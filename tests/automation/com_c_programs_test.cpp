// The C reader of MARC files over libvellumcrafter.so (tests/c/corpus_client.c) against the
// command-line tool: through the C interface, every record of real files comes back out with the
// same octets as the C++ class writes them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "support/run_tool.h"

namespace vellum {
namespace {

namespace fs = std::filesystem;

// Runs a shell command line: its standard output and exit status.
std::string RunCommand(const std::string &command, int &status) {
  std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  if (!pipe) {
    status = -1;
    return out;
  }
  std::array<char, 65536> buffer{};
  std::size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
    out.append(buffer.data(), n);
  status = WEXITSTATUS(pclose(pipe.release()));
  return out;
}

std::string Quoted(const fs::path &path) { return "'" + path.string() + "'"; }

// Where two outputs first differ, for a readable failure.
std::string FirstDifference(const std::string &a, const std::string &b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i])
    ++i;
  return "first difference at octet " + std::to_string(i) + " of " + std::to_string(a.size()) +
         " / " + std::to_string(b.size());
}

TEST(ComCPrograms, CorpusClientWritesWhatTheToolWrites) {
  const fs::path corpus(VELLUM_CORPUS_DIR);
  const fs::path files[] = {corpus / "records/solrmarc/uva_001_2000.mrc",
                            corpus / "records/evergreen/auth-1066.mrc"};
  std::string arguments;
  for (const fs::path &file : files) {
    if (!fs::exists(file))
      GTEST_SKIP() << file << " not in the corpus";
    arguments += " " + Quoted(file);
  }
  int clientStatus = -1;
  const std::string client =
      RunCommand(std::string(VELLUM_CORPUS_CLIENT_PATH) + arguments, clientStatus);
  int toolStatus = -1;
  // The client keeps the class's own settings ("V" in and out); the tool is told them, since its
  // own defaults keep each record in the set it was read in.
  const std::string tool = test_support::RunTool(
      "convert --to marc --charset-in V --charset-out V" + arguments, toolStatus);
  EXPECT_EQ(clientStatus, 0);
  EXPECT_EQ(toolStatus, 0);
  // 2,000 bibliographic records in MARC-8 and a file of authority records.
  EXPECT_GT(tool.size(), 1000000u);
  EXPECT_TRUE(client == tool) << FirstDifference(client, tool);
}

} // namespace
} // namespace vellum
