// Inputs a host opens once and reads once: a file, a named pipe, a device or the standard input,
// opened before anything is read so that what the host checks (there, readable, a folder or not)
// comes from the one open descriptor that is read later, never from an open of its own that would
// close a pipe's only reader.
#pragma once

#include <cerrno>
#include <cstddef>
#include <string>

#include <sys/stat.h>

namespace vellum::platform {

class InputFile {
public:
  // Opens the path for reading without waiting: a named pipe opens at once, whether or not its
  // writer has come yet (Take waits for it).
  static InputFile Open(const std::string &path);
  // The standard input the process was given, as it stands; it is never closed here.
  static InputFile StandardInput();

  InputFile() = default;
  ~InputFile();
  InputFile(InputFile &&other) noexcept;
  InputFile &operator=(InputFile &&other) noexcept;
  InputFile(const InputFile &) = delete;
  InputFile &operator=(const InputFile &) = delete;

  // The system's reason the input could not be opened or looked at; 0 when it is open.
  int Error() const { return error_; }
  bool IsFolder() const { return S_ISDIR(status_.st_mode); }
  bool IsStandardInput() const { return standardInput_; }
  // What the open descriptor is (device and inode, kind); meaningful when Error() is 0.
  const struct stat &Status() const { return status_; }

  // Hands the descriptor over for reading, blocking reads from now on; -1 when none is open. The
  // first octets of a named pipe are waited for, as a reader that opened it blocking would wait
  // for its writer: a pipe whose writer never came reads as empty only once a writer came and
  // left. The caller closes the descriptor (standard input excepted); this object forgets it.
  int Take();

private:
  void Close();

  int descriptor_ = -1;
  int error_ = EBADF;
  bool standardInput_ = false;
  struct stat status_ {};
};

// Raises the number of descriptors the process may hold open at once, up to what the system
// allows, so that `count` more can be open together with those open now; false when it cannot
// be raised so far.
bool AllowOpenDescriptors(std::size_t count);

} // namespace vellum::platform
