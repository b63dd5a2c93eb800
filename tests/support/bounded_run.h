// Runs of the command-line tool that cannot hang a test: the tool and any writer feeding it through
// a named pipe run as child processes, each given a deadline, and one still running at its
// deadline is killed and reported as such.
#pragma once

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace vellum::test_support {

// The time any one child is given before it counts as hung: a guard against a run that never
// ends, not a measure of speed, so it lies far beyond what any run takes on a loaded machine.
inline constexpr std::chrono::milliseconds kChildDeadline{300000};

// Waits for the child until the deadline and kills it past it: its exit status, or -1 when it
// did not end by itself (or ended by a signal). `meanwhile`, when given, runs each time the child
// is found still running.
inline int AwaitChild(pid_t child, std::chrono::steady_clock::time_point deadline,
                      const std::function<void()> &meanwhile = {}) {
  int wait = 0;
  for (;;) {
    const pid_t ended = waitpid(child, &wait, WNOHANG);
    if (ended == child)
      return WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    if (ended < 0 && errno != EINTR)
      return -1;
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(child, SIGKILL);
      waitpid(child, &wait, 0);
      return -1;
    }
    if (meanwhile)
      meanwhile();
    const timespec pause{0, 2'000'000};
    nanosleep(&pause, nullptr);
  }
}

// Waits for a writer to named pipes whose reader has ended (the tool has exited, having read them
// or not): a writer still waiting in its open of one of them would wait for a reader that never
// comes. Each pipe is opened for reading without waiting and closed at once, again and again while
// the writer runs: that ends such an open, and the write after it finds no reader and fails, so a
// pipe the tool left unread fails the writer at once, not at its deadline. A writer whose pipes
// were all read has closed them and ends by itself. Its exit status, as AwaitChild gives it.
inline int AwaitWriterAfterReader(pid_t writer, const std::vector<std::string> &pipes) {
  return AwaitChild(writer, std::chrono::steady_clock::now() + kChildDeadline, [&pipes] {
    for (const std::string &pipe : pipes) {
      const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      if (reader >= 0)
        close(reader);
    }
  });
}

// A writer that opens a named pipe (blocking, as a shell's "> fifo" does), writes the octets once
// and closes it, in a child process of its own. Its open returns once a reader holds the pipe;
// `onceOpen`, when given, runs then, before anything is written: what it does happens after the
// reader opened the pipe and before the reader has read a thing.
class PipeWriter {
public:
  PipeWriter(const std::string &path, std::string octets,
             const std::function<void()> &onceOpen = {})
      : path_(path), octets_(std::move(octets)) {
    child_ = fork();
    if (child_ == 0) {
      const int pipe = open(path.c_str(), O_WRONLY);
      if (pipe >= 0 && onceOpen)
        onceOpen();
      std::size_t written = 0;
      while (pipe >= 0 && written < octets_.size()) {
        const ssize_t n = write(pipe, octets_.data() + written, octets_.size() - written);
        if (n <= 0)
          _exit(1);
        written += static_cast<std::size_t>(n);
      }
      _exit(pipe >= 0 ? 0 : 1);
    }
  }
  ~PipeWriter() {
    if (child_ > 0)
      Finish();
  }
  PipeWriter(const PipeWriter &) = delete;
  PipeWriter &operator=(const PipeWriter &) = delete;

  // 0 when the writer wrote everything; -1 when it was still waiting or writing at its deadline
  // (no reader took it all), or could not run.
  int Finish() {
    if (child_ <= 0)
      return -1;
    const int status = AwaitChild(child_, std::chrono::steady_clock::now() + kChildDeadline);
    child_ = 0;
    return status;
  }

  // Finish, once the pipe's reader has ended (AwaitWriterAfterReader): a reader that never opened
  // the pipe fails the writer at once, not at its deadline.
  int FinishAfterReader() {
    if (child_ <= 0)
      return -1;
    const int status = AwaitWriterAfterReader(child_, {path_});
    child_ = 0;
    return status;
  }

private:
  std::string path_;
  std::string octets_;
  pid_t child_ = -1;
};

struct BoundedOutcome {
  int status = -1; // -1: killed at the deadline (it hung) or could not run
  std::string out;
  std::string err;
};

// What the tool's process is given besides its arguments and streams.
struct ChildSetting {
  // When not 0, the most descriptors the tool may have open at once: its limit, and the ceiling it
  // may raise the limit to unless `openFileCeiling` is higher. The tool then starts with its
  // standard streams open and no other descriptor but the `startedWith` below.
  rlim_t openFileLimit = 0;
  // Permission bits bind the tool even when the test runs as root: the capabilities that pass
  // over them (reading and searching any file, writing any) are dropped from all the tool's
  // process may ever hold. A test user that is not root holds none of them anyway.
  bool boundByPermissions = false;
  // The ceiling (the hard limit) the tool may raise its limit of open files to, when above it.
  rlim_t openFileCeiling = 0;
  // Descriptors the tool is started with besides its standard streams (copies of its standard
  // input, as a shell's "3<&0" gives), under a limit of open files.
  int startedWith = 0;
};

// Exit status of a child whose setting could not be made; it says why on its error stream.
inline constexpr int kChildSettingFailed = 125;

// Closes every descriptor past the standard streams, in a child process that has just been forked;
// false when one cannot be closed. A system without close_range closes each number up to the
// limit in force in turn.
inline bool CloseDescriptorsPastTheStandardStreams() {
  if (close_range(3, ~0U, 0) == 0)
    return true;
  rlimit now{};
  if (getrlimit(RLIMIT_NOFILE, &now) != 0)
    return false;
  for (rlim_t number = 3; number < std::min<rlim_t>(now.rlim_cur, rlim_t{1} << 20); ++number)
    close(static_cast<int>(number));
  return true;
}

// Makes the setting in a child process that has just been forked, before it runs the tool; only
// calls that are safe between fork and exec.
inline void MakeChildSetting(const ChildSetting &setting) {
  auto fail = [](const char *what) {
    const ssize_t written = write(2, what, std::strlen(what));
    (void)written;
    _exit(kChildSettingFailed);
  };
  if (setting.openFileLimit != 0) {
    // Whatever the test process holds open without closing it on exec stays here.
    if (!CloseDescriptorsPastTheStandardStreams())
      fail("cannot close the descriptors past the standard streams\n");
    for (int copy = 0; copy < setting.startedWith; ++copy) {
      if (dup2(0, 3 + copy) != 3 + copy)
        fail("cannot open the descriptors to start with\n");
    }
    const rlimit limit{setting.openFileLimit,
                       std::max(setting.openFileLimit, setting.openFileCeiling)};
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
      fail("cannot set the limit of open files\n");
  }
  if (setting.boundByPermissions && geteuid() == 0) {
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
      if (prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0)
        fail("cannot drop the capabilities that pass over permission bits\n");
    }
  }
}

// Runs the tool with the arguments (each as it stands, no shell), with `input` as its standard
// input (/dev/null when negative), reading its two streams as they come, all within the deadline.
// The process is set up as `setting` says.
inline BoundedOutcome RunToolBounded(const std::vector<std::string> &arguments, int input = -1,
                                     const ChildSetting &setting = {}) {
  BoundedOutcome outcome;
  int out[2];
  int errors[2];
  if (pipe2(out, O_CLOEXEC) != 0)
    return outcome;
  if (pipe2(errors, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return outcome;
  }
  const int nothing = input < 0 ? open("/dev/null", O_RDONLY | O_CLOEXEC) : -1;
  std::vector<std::string> words{VELLUM_TOOL_PATH};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char *> argv;
  for (std::string &word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  int spawned = 0;
  if (setting.openFileLimit == 0 && !setting.boundByPermissions) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input < 0 ? nothing : input, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
    spawned = posix_spawn(&child, VELLUM_TOOL_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
  } else {
    // A spawn cannot set limits or capabilities: the child makes them itself before it runs the
    // tool.
    child = fork();
    if (child == 0) {
      dup2(input < 0 ? nothing : input, 0);
      dup2(out[1], 1);
      dup2(errors[1], 2);
      MakeChildSetting(setting);
      execve(VELLUM_TOOL_PATH, argv.data(), environ);
      _exit(127);
    }
    spawned = child > 0 ? 0 : errno;
  }
  close(out[1]);
  close(errors[1]);
  if (nothing >= 0)
    close(nothing);
  const auto deadline = std::chrono::steady_clock::now() + kChildDeadline;
  std::array<pollfd, 2> streams{pollfd{out[0], POLLIN, 0}, pollfd{errors[0], POLLIN, 0}};
  std::array<std::string *, 2> texts{&outcome.out, &outcome.err};
  int open = spawned == 0 ? 2 : 0;
  while (open > 0 && std::chrono::steady_clock::now() < deadline) {
    if (poll(streams.data(), streams.size(), 50) <= 0)
      continue;
    for (std::size_t i = 0; i < streams.size(); ++i) {
      if (streams[i].fd < 0 || streams[i].revents == 0)
        continue;
      std::array<char, 4096> buffer{};
      const ssize_t n = read(streams[i].fd, buffer.data(), buffer.size());
      if (n > 0) {
        texts[i]->append(buffer.data(), static_cast<std::size_t>(n));
      } else {
        streams[i].fd = -1;
        --open;
      }
    }
  }
  close(out[0]);
  close(errors[0]);
  outcome.status = spawned == 0 ? AwaitChild(child, deadline) : -1;
  return outcome;
}

} // namespace vellum::test_support
