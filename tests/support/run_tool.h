// Running the command-line tool from a test through a shell: its standard output and exit status.
// Runs with arguments as they stand, a given standard input and both streams: bounded_run.h.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

namespace vellum::test_support {

// Runs the tool with the arguments (a shell command line), with the environment assignments given
// in front of it ("VAR=value", "env -u VAR").
inline std::string RunTool(const std::string &arguments, int &status,
                           const std::string &environment = "") {
  const std::string command = environment + " " + VELLUM_TOOL_PATH + " " + arguments;
  std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  std::array<char, 256> buffer{};
  std::size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
    out.append(buffer.data(), n);
  status = WEXITSTATUS(pclose(pipe.release()));
  return out;
}

} // namespace vellum::test_support
