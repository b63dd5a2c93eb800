// Per-user preferences of the sibling cataloging program, which on its own platform keeps them in
// the registry. Here they live in an INI file: the one that VELLUMCRAFTER_PREFERENCES names, else
// quillbench/quillbench.ini under $XDG_CONFIG_HOME (default ~/.config). Reading never writes.
//
// A host can answer preferences itself, as it installs a printer or a message box: its handler is
// asked first, and the file is read only for a preference the handler leaves unanswered.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vellum::platform {

// Answers the value of `name` in `section`, or std::nullopt to leave it to the file.
using UserPreferenceHandler =
    std::function<std::optional<std::string>(const std::string &section, const std::string &name)>;

// Installs the handler for the calling thread (objects are used on the thread that created them).
// Pass an empty function to go back to the file alone. Returns the previous handler. A record
// object reads a preference when it first needs it, so a host installs the handler before that.
UserPreferenceHandler SetUserPreferenceHandler(UserPreferenceHandler handler);

// The path of the preferences file, "" when neither the environment nor a home folder names one.
std::string UserPreferencesPath();

// The value of `name` in `section`: the handler's answer when it gives one, else the file's, read
// whole; "" when the file, the section or the value is missing or cannot be read.
std::string ReadUserPreference(const std::string &section, const std::string &name);

} // namespace vellum::platform
