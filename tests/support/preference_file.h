// A preferences file of the sibling cataloging program for one test: written to a temporary
// path that VELLUMCRAFTER_PREFERENCES names while the object lives.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace vellum::test_support {

class PreferenceFile {
public:
  explicit PreferenceFile(const std::string &content) {
    path_ = std::filesystem::temp_directory_path() /
            ("vellum_preferences_" + std::to_string(::getpid()) + ".ini");
    Write(content);
    ::setenv("VELLUMCRAFTER_PREFERENCES", path_.c_str(), 1);
  }
  ~PreferenceFile() {
    ::unsetenv("VELLUMCRAFTER_PREFERENCES");
    std::filesystem::remove(path_);
  }
  PreferenceFile(const PreferenceFile &) = delete;
  PreferenceFile &operator=(const PreferenceFile &) = delete;

  void Write(const std::string &content) const { std::ofstream(path_) << content; }

private:
  std::filesystem::path path_;
};

// Loads keep UTF-8 records as they come: no decomposition.
inline const char *const kBypassDecomposition = "[Preferences]\nBypassAutoDecompose=TRUE\n";

} // namespace vellum::test_support
