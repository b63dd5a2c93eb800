#include "platform/ini_profile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

namespace vellum::platform {

namespace {

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanksAndTabs(std::string_view text) {
  while (!text.empty() && IsBlankOrTab(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsBlankOrTab(text.back()))
    text.remove_suffix(1);
  return text;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiLower(x) == AsciiLower(y);
         });
}

// Whether a trimmed line is a "[name]" header, and its name. A header that lacks its closing
// bracket still ends the section before it.
bool SectionHeaderName(std::string_view line, std::string_view &name) {
  if (line.empty() || line.front() != '[')
    return false;
  line.remove_prefix(1);
  const auto close = line.find(']');
  name = TrimBlanksAndTabs(close == std::string_view::npos ? line : line.substr(0, close));
  return true;
}

// "key = value" becomes "key=value"; other lines stay as they are. At most `most` characters of
// it are made, and `whole` says whether that is all of it.
std::string TidyKeyValueLine(std::string_view line, std::size_t most, bool &whole) {
  const auto equals = line.find('=');
  std::string_view key = line;
  std::string_view value;
  if (equals != std::string_view::npos) {
    key = TrimBlanksAndTabs(line.substr(0, equals));
    value = TrimBlanksAndTabs(line.substr(equals + 1));
  }
  const std::size_t length = key.size() + (equals != std::string_view::npos ? 1 + value.size() : 0);
  whole = length <= most;
  std::string tidy(key.substr(0, most));
  if (equals != std::string_view::npos && tidy.size() < most) {
    tidy += '=';
    tidy += value.substr(0, most - tidy.size());
  }
  return tidy;
}

// Takes the next line off `rest` (ended by LF or CR LF, or by the end of the text) and gives it
// without the blanks and tabs at its ends.
std::string_view TakeTrimmedLine(std::string_view &rest) {
  const auto newline = rest.find('\n');
  std::string_view line = rest.substr(0, newline);
  rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
  if (line.ends_with('\r'))
    line.remove_suffix(1);
  return TrimBlanksAndTabs(line);
}

// Whether a section goes on with another line after `rest` begins: a line that is neither empty
// nor the next header.
bool SectionGoesOn(std::string_view rest) {
  while (!rest.empty()) {
    const std::string_view line = TakeTrimmedLine(rest);
    if (!line.empty())
      return line.front() != '[';
  }
  return false;
}

thread_local ProfileFileHandler installedHandler;

} // namespace

int ReadProfileFile(const std::string &sFilePath, std::string &content) {
  content.clear();
  errno = 0;
  std::FILE *file = std::fopen(sFilePath.c_str(), "rb");
  if (file == nullptr)
    return errno != 0 ? errno : EIO;
  char chunk[4096];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
    content.append(chunk, got);
  // A folder opens as a file and fails at its first read.
  const int error = std::ferror(file) ? (errno != 0 ? errno : EIO) : 0;
  std::fclose(file);
  if (error != 0)
    content.clear();
  return error;
}

ProfileSection ProfileSectionOf(std::string_view content, std::string_view sectionName) {
  ProfileSection section;
  std::string_view rest(content);
  if (rest.starts_with("\xEF\xBB\xBF"))
    rest.remove_prefix(3);
  const std::string_view wanted = TrimBlanksAndTabs(sectionName);

  // What is left of the bound: each line takes its length and one octet that ends it.
  std::size_t room = kProfileSectionLimit;
  bool inSection = false;
  while (!rest.empty()) {
    const std::string_view line = TakeTrimmedLine(rest);
    std::string_view name;
    if (SectionHeaderName(line, name)) {
      // Only the first section of the name counts; the next header ends it.
      if (inSection)
        break;
      inSection = EqualIgnoringAsciiCase(name, wanted);
      continue;
    }
    if (!inSection || line.empty())
      continue;
    bool whole = true;
    std::string tidy = TidyKeyValueLine(line, room, whole);
    if (!whole) {
      // The line the bound falls in is cut there; none after it is read.
      if (!tidy.empty())
        section.lines.push_back(std::move(tidy));
      section.cut = true;
      break;
    }
    room -= std::min(room, tidy.size() + 1);
    section.lines.push_back(std::move(tidy));
    if (room == 0) {
      section.cut = SectionGoesOn(rest);
      break;
    }
  }
  return section;
}

std::vector<std::string> ReadProfileSection(const std::string &sFilePath,
                                            const std::string &sSectionName) {
  std::string content;
  if (ReadProfileFile(sFilePath, content) != 0)
    return {};
  return ProfileSectionOf(content, sSectionName).lines;
}

ProfileFileText ReadProfileFileInFolder(const std::string &sFolder, const std::string &sFileName) {
  if (installedHandler) {
    // A copy: the handler may install another while it answers.
    const ProfileFileHandler handler = installedHandler;
    if (std::optional<ProfileFileText> held = handler(sFolder, sFileName))
      return std::move(*held);
  }
  FoundProfileFile found = LookForProfileFile(sFolder, sFileName);
  ProfileFileText file;
  file.path = std::move(found.path);
  file.listError = found.listError;
  file.error = ReadProfileFile(file.path, file.content);
  return file;
}

ProfileFileHandler SetProfileFileHandler(ProfileFileHandler handler) {
  ProfileFileHandler previous = std::move(installedHandler);
  installedHandler = std::move(handler);
  return previous;
}

bool IsProfileFileName(const std::string &sName, const std::string &sFileName) {
  return EqualIgnoringAsciiCase(sName, sFileName);
}

std::string FindProfileFile(const std::string &sFolder, const std::string &sFileName) {
  return LookForProfileFile(sFolder, sFileName).path;
}

FoundProfileFile LookForProfileFile(const std::string &sFolder, const std::string &sFileName) {
  // The folder with one "/" at its end, whichever separator it was given with.
  std::string prefix = sFolder;
  if (!prefix.empty()) {
    if (prefix.back() == '/' || prefix.back() == '\\')
      prefix.pop_back();
    prefix += '/';
  }
  const std::string exact = prefix + sFileName;

  std::error_code error;
  if (std::filesystem::is_regular_file(exact, error))
    return {exact, 0};

  std::string best;
  const std::filesystem::path directory = prefix.empty() ? std::string(".") : prefix;
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (IsProfileFileName(name, sFileName) && (best.empty() || name < best))
      best = name;
  }
  // A folder that is not there, or no folder, holds no file of any name; one that cannot be
  // listed may.
  const bool unlisted =
      error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory;
  return {best.empty() ? exact : prefix + best, unlisted ? error.value() : 0};
}

} // namespace vellum::platform
