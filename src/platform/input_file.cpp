#include "platform/input_file.h"

#include <algorithm>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

namespace vellum::platform {

namespace {

// The descriptors a process holds besides its inputs: the standard streams, the output, and a
// few that the system's libraries open.
constexpr std::size_t kDescriptorsBesidesInputs = 32;

int ErrorOr(int fallback) { return errno != 0 ? errno : fallback; }

} // namespace

InputFile InputFile::Open(const std::string &path) {
  InputFile input;
  errno = 0;
  do {
    input.descriptor_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (input.descriptor_ < 0 && errno == EINTR);
  if (input.descriptor_ < 0) {
    input.error_ = ErrorOr(EIO);
    return input;
  }
  input.error_ = ::fstat(input.descriptor_, &input.status_) == 0 ? 0 : ErrorOr(EIO);
  if (input.error_ != 0)
    input.Close();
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
    : descriptor_(std::exchange(other.descriptor_, -1)), error_(other.error_),
      standardInput_(other.standardInput_), status_(other.status_) {}

InputFile &InputFile::operator=(InputFile &&other) noexcept {
  if (this != &other) {
    Close();
    descriptor_ = std::exchange(other.descriptor_, -1);
    error_ = other.error_;
    standardInput_ = other.standardInput_;
    status_ = other.status_;
  }
  return *this;
}

int InputFile::Take() {
  if (descriptor_ < 0)
    return -1;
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
  const rlim_t wanted = static_cast<rlim_t>(count + kDescriptorsBesidesInputs);
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
      return false;
  }
  return limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= wanted;
}

} // namespace vellum::platform
