// The room for descriptors is counted from those the process holds open, wherever they stand, and
// the limit of open files is raised toward its ceiling only as far as the room asks. Each case runs
// in a child process of its own, so that the test process keeps its limit and its descriptors.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <string>

#include "platform/input_file.h"
#include "support/bounded_run.h"

namespace vellum::platform {
namespace {

// Runs the check in a child process that starts with its standard streams and a descriptor
// numbered 20 open, under a limit of 16 with a ceiling of 40; its exit status is the check's.
int InChildWithDescriptorPastItsLimit(int (*check)()) {
  const pid_t child = fork();
  if (child == 0) {
    const rlimit room{64, 64};
    if (!test_support::CloseDescriptorsPastTheStandardStreams() ||
        setrlimit(RLIMIT_NOFILE, &room) != 0 || dup2(0, 20) != 20)
      _exit(100);
    const rlimit low{16, 40};
    if (setrlimit(RLIMIT_NOFILE, &low) != 0)
      _exit(101);
    _exit(check());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
    return -1;
  return WEXITSTATUS(status);
}

rlim_t SoftLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  return limit.rlim_cur;
}

// 0 when every step gives the room and the limit expected, else the number of the first that
// does not.
int RoomIsCountedAndTheLimitRaisedAsFarAsItAsks() {
  const struct {
    std::size_t asked;
    std::size_t room;
    rlim_t limit;
  } steps[] = {
      // Free below 16: all but the standard streams.
      {13, 13, 16},
      // Descriptor 20 takes one number more: free below 22 are 18.
      {18, 18, 22},
      // No room past the ceiling: what there is below it.
      {100, 36, 40},
  };
  int step = 1;
  for (const auto &s : steps) {
    if (AllowOpenDescriptors(s.asked) != s.room || SoftLimit() != s.limit ||
        OpenDescriptorLimit() != s.limit)
      return step;
    ++step;
  }
  return 0;
}

TEST(AllowOpenDescriptorsTest, RoomIsCountedAndTheLimitRaisedAsFarAsItAsks) {
  EXPECT_EQ(InChildWithDescriptorPastItsLimit(RoomIsCountedAndTheLimitRaisedAsFarAsItAsks), 0);
}

} // namespace
} // namespace vellum::platform
