// Per-user preferences of the sibling cataloging program, which on its own platform keeps them in
// the registry. Here they live in an INI file: the one that VELLUMCRAFTER_PREFERENCES names, else
// quillbench/quillbench.ini under $XDG_CONFIG_HOME (default ~/.config). Reading never writes.
#pragma once

#include <string>

namespace vellum::platform {

// The path of the preferences file, "" when neither the environment nor a home folder names one.
std::string UserPreferencesPath();

// The value of `name` in `section` of the preferences file, read whole; "" when the file, the
// section or the value is missing or cannot be read.
std::string ReadUserPreference(const std::string &section, const std::string &name);

} // namespace vellum::platform
