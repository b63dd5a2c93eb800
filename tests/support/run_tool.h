// Running the command-line tool from a test: its standard output and exit status.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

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

// Runs the tool with the arguments (each one as it stands, no shell) and the open file
// description `input` as its standard input, shared as it stands (where it is read up to, what
// kind of file it is); gives its standard output, and its error stream in `err`.
inline std::string RunToolOn(int input, const std::vector<std::string> &arguments, int &status,
                             std::string &err) {
  int out[2];
  int errors[2];
  if (pipe(out) != 0 || pipe(errors) != 0)
    return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
  std::vector<std::string> words{VELLUM_TOOL_PATH};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char *> argv;
  for (std::string &word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned =
      posix_spawn(&child, VELLUM_TOOL_PATH, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(errors[1]);
  // The error stream is read after the output: the tests' messages fit in a pipe's buffer.
  const auto drain = [](int from) {
    std::string text;
    std::array<char, 256> buffer{};
    ssize_t n = 0;
    while ((n = read(from, buffer.data(), buffer.size())) > 0)
      text.append(buffer.data(), static_cast<std::size_t>(n));
    close(from);
    return text;
  };
  const std::string text = drain(out[0]);
  err = drain(errors[0]);
  int wait = 0;
  status = spawned == 0 && waitpid(child, &wait, 0) == child ? WEXITSTATUS(wait) : -1;
  return text;
}

} // namespace vellum::test_support
