// Inputs a host reads once each, however many it is given: a file or a folder is looked at before
// anything is read (there, a folder or not, readable) without being opened, and opened once, when
// its turn comes, so that a run holds no more descriptors for a thousand files than for one. Only
// an input that loses what it holds when opened twice (a named pipe, a socket, a character device,
// the standard input) is opened before anything is read and held until its turn: looking at it by
// an open of its own would close a pipe's only reader.
#pragma once

#include <cerrno>
#include <cstddef>
#include <string>

#include <sys/stat.h>

namespace vellum::platform {

class InputFile {
public:
  // Looks at the path by `stat` and `access` without opening it. An input that ReadsOnce is not
  // opened either: Hold opens it.
  static InputFile Look(const std::string &path);
  // The standard input the process was given, as it stands; it is never closed here.
  static InputFile StandardInput();

  InputFile() = default;
  ~InputFile();
  InputFile(InputFile &&other) noexcept;
  InputFile &operator=(InputFile &&other) noexcept;
  InputFile(const InputFile &) = delete;
  InputFile &operator=(const InputFile &) = delete;

  // The system's reason the input cannot be read (not there, not readable, or its open failed);
  // 0 when it can be, as far as it was looked at.
  int Error() const { return error_; }
  bool IsFolder() const { return S_ISDIR(status_.st_mode); }
  bool IsStandardInput() const { return standardInput_; }
  // Whether what it holds is lost when it is opened twice (a named pipe, a socket, a character
  // device, the standard input): such an input is held open from before the run (Hold).
  bool ReadsOnce() const;
  // What the input is (device and inode, kind), as last looked at or opened; meaningful when
  // Error() is 0.
  const struct stat &Status() const { return status_; }

  // Opens an input that ReadsOnce without waiting, so that a named pipe opens at once, whether or
  // not its writer has come yet (Take waits for it); Error() tells whether it opened. Any other
  // input is left to Take.
  void Hold();

  // Hands a descriptor over for reading, blocking reads from now on: the one held, or one opened
  // now for an input that was only looked at. -1 when none can be had: Error() then gives the
  // system's reason, or IsFolder() tells that a folder stands at the path now. The first octets
  // of a named pipe are waited for, as a reader that opened it blocking would wait for its
  // writer: a pipe whose writer never came reads as empty only once a writer came and left. The
  // caller closes the descriptor (standard input excepted); this object forgets it.
  int Take();

private:
  void OpenWithoutWaiting();
  void Close();

  std::string path_;
  int descriptor_ = -1;
  int error_ = EBADF;
  bool standardInput_ = false;
  struct stat status_ {};
};

// Makes room for `count` descriptors more than the process holds open now, raising its limit of
// open files toward the ceiling the system sets (the hard limit) as far as that takes and no
// further. Gives the room there is then: `count` when there is enough, else how many more the
// process can open at once, fewer than `count`. What is open now is counted as it stands, whatever
// opened it: the standard streams, the inputs held, any descriptor the process was started with.
std::size_t AllowOpenDescriptors(std::size_t count);

// The most descriptors the process may hold open at once now; 0 when it has no bound.
std::size_t OpenDescriptorLimit();

} // namespace vellum::platform
