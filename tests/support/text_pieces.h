// Small readings of a text that tests of documents and tool output share: its lines (LF or CR LF),
// and how often a piece stands in it.
#pragma once

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace vellum::test_support {

// The lines of a text split at LF; a last line without its LF is a line too.
inline std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// The lines of a text split at CR LF; the text after the last CR LF is the last line.
inline std::vector<std::string> CrlfLines(const std::string &text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (;;) {
    const std::size_t end = text.find("\r\n", from);
    lines.push_back(text.substr(from, end == std::string::npos ? end : end - from));
    if (end == std::string::npos)
      return lines;
    from = end + 2;
  }
}

// How many times `piece` starts in `text`, overlapping ones included.
inline std::size_t CountOf(const std::string &text, const std::string &piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

} // namespace vellum::test_support
