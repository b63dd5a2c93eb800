#include "platform/input_file.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

namespace vellum::platform {

namespace {

int ErrorOr(int fallback) { return errno != 0 ? errno : fallback; }

// The highest limit of open files looked at: descriptors are numbered by int.
constexpr rlim_t kHighestDescriptorLimit = std::numeric_limits<int>::max();

// How many descriptor numbers below the limit no descriptor holds, counted up to `enough`: a new
// descriptor takes the lowest free number, and one at the limit or past it cannot be had, so this
// is how many more the process can open under that limit. Each number is asked about in turn, up
// to the last free one counted: the calls are as many as the descriptors open below it and
// `enough`.
std::size_t FreeDescriptorsBelow(rlim_t limit, std::size_t enough) {
  std::size_t free = 0;
  for (rlim_t number = 0; number < limit && free < enough; ++number) {
    if (::fcntl(static_cast<int>(number), F_GETFD) < 0 && errno == EBADF)
      ++free;
  }
  return free;
}

} // namespace

InputFile InputFile::Look(const std::string &path) {
  InputFile input;
  input.path_ = path;
  errno = 0;
  if (::stat(path.c_str(), &input.status_) != 0) {
    input.error_ = ErrorOr(EIO);
    return input;
  }
  // A folder is named as one, whatever its permissions.
  input.error_ = 0;
  if (!input.IsFolder() && ::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0)
    input.error_ = ErrorOr(EACCES);
  return input;
}

InputFile InputFile::StandardInput() {
  InputFile input;
  input.standardInput_ = true;
  errno = 0;
  if (::fstat(STDIN_FILENO, &input.status_) != 0) {
    input.error_ = ErrorOr(EBADF);
    return input;
  }
  input.descriptor_ = STDIN_FILENO;
  input.error_ = 0;
  return input;
}

InputFile::~InputFile() { Close(); }

InputFile::InputFile(InputFile &&other) noexcept
    : path_(std::move(other.path_)), descriptor_(std::exchange(other.descriptor_, -1)),
      error_(other.error_), standardInput_(other.standardInput_), status_(other.status_) {}

InputFile &InputFile::operator=(InputFile &&other) noexcept {
  if (this != &other) {
    Close();
    path_ = std::move(other.path_);
    descriptor_ = std::exchange(other.descriptor_, -1);
    error_ = other.error_;
    standardInput_ = other.standardInput_;
    status_ = other.status_;
  }
  return *this;
}

bool InputFile::ReadsOnce() const {
  const mode_t mode = status_.st_mode;
  return standardInput_ || S_ISFIFO(mode) || S_ISSOCK(mode) || S_ISCHR(mode);
}

void InputFile::Hold() {
  if (error_ == 0 && descriptor_ < 0 && ReadsOnce())
    OpenWithoutWaiting();
}

void InputFile::OpenWithoutWaiting() {
  errno = 0;
  do {
    descriptor_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (descriptor_ < 0 && errno == EINTR);
  if (descriptor_ < 0) {
    error_ = ErrorOr(EIO);
    return;
  }
  // What is read from now on is what the descriptor is, whatever stood at the path before.
  error_ = ::fstat(descriptor_, &status_) == 0 ? 0 : ErrorOr(EIO);
  if (error_ != 0)
    Close();
}

int InputFile::Take() {
  if (descriptor_ < 0 && error_ == 0 && !standardInput_)
    OpenWithoutWaiting();
  if (descriptor_ < 0)
    return -1;
  if (IsFolder()) {
    Close();
    return -1;
  }
  const int descriptor = std::exchange(descriptor_, -1);
  if (standardInput_)
    return descriptor;
  if (S_ISFIFO(status_.st_mode)) {
    // Opened without waiting, the pipe reads as ended while no writer holds it: wait until its
    // writer has written or has come and gone.
    pollfd ready{descriptor, POLLIN, 0};
    while (::poll(&ready, 1, -1) < 0 && errno == EINTR) {
    }
  }
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK) != 0)
    ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
  return descriptor;
}

void InputFile::Close() {
  if (descriptor_ >= 0 && !standardInput_)
    ::close(descriptor_);
  descriptor_ = -1;
}

std::size_t AllowOpenDescriptors(std::size_t count) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return count;
  const rlim_t ceiling = std::min<rlim_t>(limit.rlim_max, kHighestDescriptorLimit);
  rlim_t raised = std::min(limit.rlim_cur, ceiling);
  std::size_t room = FreeDescriptorsBelow(raised, count);
  // Each step up frees one number more, unless a descriptor the process was started with above
  // its limit stands there: those are counted as the limit reaches them.
  while (room < count && raised < ceiling) {
    raised = std::min<rlim_t>(ceiling, raised + (count - room));
    room = FreeDescriptorsBelow(raised, count);
  }
  if (raised <= limit.rlim_cur)
    return room;
  const rlimit wanted{raised, limit.rlim_max};
  if (::setrlimit(RLIMIT_NOFILE, &wanted) != 0)
    return FreeDescriptorsBelow(limit.rlim_cur, count);
  return room;
}

std::size_t OpenDescriptorLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
      limit.rlim_cur > std::numeric_limits<std::size_t>::max())
    return 0;
  return static_cast<std::size_t>(limit.rlim_cur);
}

} // namespace vellum::platform
