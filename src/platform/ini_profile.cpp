#include "platform/ini_profile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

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

// "key = value" becomes "key=value"; other lines stay as they are.
std::string TidyKeyValueLine(std::string_view line) {
  const auto equals = line.find('=');
  if (equals == std::string_view::npos)
    return std::string(line);
  std::string tidy(TrimBlanksAndTabs(line.substr(0, equals)));
  tidy += '=';
  tidy += TrimBlanksAndTabs(line.substr(equals + 1));
  return tidy;
}

bool ReadWholeFile(const std::string &path, std::string &content) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

} // namespace

std::vector<std::string> ReadProfileSection(const std::string &sFilePath,
                                            const std::string &sSectionName) {
  std::vector<std::string> lines;
  std::string content;
  if (!ReadWholeFile(sFilePath, content))
    return lines;

  std::string_view rest(content);
  if (rest.starts_with("\xEF\xBB\xBF"))
    rest.remove_prefix(3);
  const std::string_view wanted = TrimBlanksAndTabs(sSectionName);

  bool inSection = false;
  while (!rest.empty()) {
    const auto newline = rest.find('\n');
    std::string_view line = rest.substr(0, newline);
    rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
    if (line.ends_with('\r'))
      line.remove_suffix(1);
    line = TrimBlanksAndTabs(line);

    std::string_view name;
    if (SectionHeaderName(line, name)) {
      // Only the first section of the name counts; the next header ends it.
      if (inSection)
        break;
      inSection = EqualIgnoringAsciiCase(name, wanted);
      continue;
    }
    if (inSection && !line.empty())
      lines.push_back(TidyKeyValueLine(line));
  }
  return lines;
}

std::string FindProfileFile(const std::string &sFolder, const std::string &sFileName) {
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
    return exact;

  std::string best;
  const std::filesystem::path directory = prefix.empty() ? std::string(".") : prefix;
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (EqualIgnoringAsciiCase(name, sFileName) && (best.empty() || name < best))
      best = name;
  }
  return best.empty() ? exact : prefix + best;
}

} // namespace vellum::platform
