// Peer programs in tests (yaz-marcdump, xmllint): whether one is installed, running a shell command
// for its output and status, and the rule for a missing one: the test is skipped with a message
// where it runs by hand, and fails where VELLUM_REQUIRE_PEERS is set (CI sets it).
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace vellum::test_support {

inline bool HasProgram(const std::string &name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

inline bool PeersRequired() {
  const char *value = std::getenv("VELLUM_REQUIRE_PEERS");
  return value != nullptr && *value != '\0' && std::string(value) != "0";
}

// The standard output of a shell command and its exit status (-1 when it could not run).
inline std::string CommandOutput(const std::string &command, int &status) {
  std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  status = -1;
  if (!pipe)
    return out;
  std::array<char, 65536> buffer{};
  std::size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
    out.append(buffer.data(), n);
  const int raw = pclose(pipe.release());
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

// Whether xmllint reads the document as well-formed XML: written to a file named `name` in the
// test's temporary folder, checked, and removed.
inline bool XmllintAccepts(const std::string &document, const std::string &name) {
  const std::string path = ::testing::TempDir() + name;
  {
    std::ofstream out(path, std::ios::binary);
    out << document;
  }
  const int status = std::system(("xmllint --noout '" + path + "' 2>&1").c_str());
  std::remove(path.c_str());
  return status == 0;
}

} // namespace vellum::test_support

// Skips the test when the program is missing, or fails it when peers are required. `package` is
// the Debian package that installs it.
#define VELLUM_NEED_PROGRAM(program, package)                                                      \
  do {                                                                                             \
    if (!::vellum::test_support::HasProgram(program)) {                                            \
      if (::vellum::test_support::PeersRequired())                                                 \
        FAIL() << (program) << " is not installed (Debian package " << (package)                   \
               << ") and VELLUM_REQUIRE_PEERS is set";                                             \
      GTEST_SKIP() << (program) << " is not installed (Debian package " << (package)               \
                   << "): skipped here; CI requires it";                                           \
    }                                                                                              \
  } while (false)
