// Peer programs in tests (yaz-marcdump, xmllint, Perl's MARC::Charset): whether one is installed,
// running a shell command for its output and status, Perl over many texts in one run, and the rule
// for a missing one: the test is skipped with a message where it runs by hand, and fails where
// VELLUM_REQUIRE_PEERS is set (CI sets it).
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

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

// A text as lowercase hexadecimal digits, two an octet, and back.
inline std::string HexOf(std::string_view text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(text.size() * 2);
  for (const char c : text) {
    hex += kDigits[static_cast<unsigned char>(c) >> 4];
    hex += kDigits[static_cast<unsigned char>(c) & 0x0F];
  }
  return hex;
}

inline std::string FromHex(std::string_view hex) {
  std::string text;
  for (std::size_t at = 0; at + 1 < hex.size(); at += 2)
    text += static_cast<char>(std::stoi(std::string(hex.substr(at, 2)), nullptr, 16));
  return text;
}

inline bool HasPerlModule(const std::string &module) {
  return std::system(("perl -M" + module + " -e1 >/dev/null 2>&1").c_str()) == 0;
}

// Runs a Perl program over the texts in one process, one line of hexadecimal digits a text each
// way, so that no octet is taken for a line end: `body` finds the octets of a text in `$octets`
// and leaves the octets of its answer in `$_`. Encode and Unicode::Normalize are loaded. The
// answers, one a text; the run must succeed.
inline std::vector<std::string> PerlOverTexts(const std::string &body,
                                              const std::vector<std::string> &texts) {
  // Named for the process and the call, as tests run side by side; the program is a file of its
  // own, so no quoting of the shell's can change it.
  static int calls = 0;
  const std::string stem = ::testing::TempDir() + "perl_over_texts_" + std::to_string(getpid()) +
                           "_" + std::to_string(++calls);
  const std::string input = stem + ".txt";
  const std::string program = stem + ".pl";
  {
    std::ofstream out(input, std::ios::binary);
    for (const std::string &text : texts)
      out << HexOf(text) << '\n';
  }
  std::ofstream(program, std::ios::binary)
      << "use Encode; use Unicode::Normalize;\n"
         "while (<STDIN>) { chomp; my $octets = pack('H*', $_);\n"
      << body << "\nprint unpack('H*', $_), \"\\n\"; }\n";
  int status = -1;
  const std::string output =
      CommandOutput("perl '" + program + "' < '" + input + "' 2>/dev/null", status);
  std::remove(program.c_str());
  std::remove(input.c_str());
  EXPECT_EQ(status, 0) << "perl over the texts: " << body;
  std::vector<std::string> answers;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    answers.push_back(FromHex(line));
  EXPECT_EQ(answers.size(), texts.size());
  answers.resize(texts.size());
  return answers;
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

// The same for a Perl module: `module` as `use` names it.
#define VELLUM_NEED_PERL_MODULE(module, package)                                                   \
  do {                                                                                             \
    if (!::vellum::test_support::HasPerlModule(module)) {                                          \
      if (::vellum::test_support::PeersRequired())                                                 \
        FAIL() << "Perl's " << (module) << " is not installed (Debian package " << (package)       \
               << ") and VELLUM_REQUIRE_PEERS is set";                                             \
      GTEST_SKIP() << "Perl's " << (module) << " is not installed (Debian package " << (package)   \
                   << "): skipped here; CI requires it";                                           \
    }                                                                                              \
  } while (false)
