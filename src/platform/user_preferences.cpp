/*
 * Looks up one preference: the calling thread's handler is asked first, and if it gives no answer
 * the matching section of an INI file is scanned for the key. The path is worked out from the
 * environment again on each lookup that gets as far as the file, so nothing is cached between
 * calls. Every missing piece, from the path to the key, ends in an empty string.
 */
#include "platform/user_preferences.h"

#include <cstdlib>
#include <utility>

#include "platform/ini_profile.h"

namespace vellum::platform {

namespace {

thread_local UserPreferenceHandler installedHandler;

std::string EnvironmentValue(const char *name) {
  const char *value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

bool EqualsIgnoringAsciiCase(const std::string &a, const std::string &b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) {
      return false;
    }
  }
  return true;
}

} // namespace

UserPreferenceHandler SetUserPreferenceHandler(UserPreferenceHandler handler) {
  return std::exchange(installedHandler, std::move(handler));
}

std::string UserPreferencesPath() {
  const std::string named = EnvironmentValue("VELLUMCRAFTER_PREFERENCES");
  if (!named.empty()) {
    return named;
  }
  std::string config = EnvironmentValue("XDG_CONFIG_HOME");
  if (config.empty()) {
    const std::string home = EnvironmentValue("HOME");
    if (home.empty()) {
      return {};
    }
    config = home + "/.config";
  }
  return config + "/quillbench/quillbench.ini";
}

std::string ReadUserPreference(const std::string &section, const std::string &name) {
  if (installedHandler) {
    // An empty string is still an answer and ends the lookup; only std::nullopt goes on to the
    // file.
    if (std::optional<std::string> answer = installedHandler(section, name)) {
      return std::move(*answer);
    }
  }
  const std::string path = UserPreferencesPath();
  if (path.empty()) {
    return {};
  }
  for (const std::string &line : ReadProfileSection(path, section)) {
    const std::size_t equals = line.find('=');
    // The first matching line wins, and the split is at its first equals sign: "Mode=a=b" asked
    // for as "mode" gives "a=b".
    if (equals != std::string::npos && EqualsIgnoringAsciiCase(line.substr(0, equals), name)) {
      return line.substr(equals + 1);
    }
  }
  return {};
}

} // namespace vellum::platform
