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

bool AllowOpenDescriptors(std::size_t count) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
    return false;
  const rlim_t wanted = static_cast<rlim_t>(count + kOpenDescriptorsBesidesInputs);
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
      return false;
  }
  return limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= wanted;
}

std::size_t OpenDescriptorLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
      limit.rlim_cur > std::numeric_limits<std::size_t>::max())
    return 0;
  return static_cast<std::size_t>(limit.rlim_cur);
}

} // namespace vellum::platform
