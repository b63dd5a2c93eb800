// Texts of XML documents made comparable: canonically composed (NFC, one python3 process for a
// whole batch) and with runs of blanks folded.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/peer_programs.h"

namespace vellum::test_support {

// The NFC form of each text that holds a non-ASCII octet (and no NUL); the others are left out.
// The script and its input are written into `folder`.
inline std::map<std::string, std::string> ComposedTexts(const std::set<std::string> &texts,
                                                        const std::filesystem::path &folder) {
  std::map<std::string, std::string> composed;
  std::vector<std::string> batch;
  for (const std::string &text : texts) {
    if (text.find('\0') == std::string::npos &&
        std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; }))
      batch.push_back(text);
  }
  if (batch.empty())
    return composed;
  const std::filesystem::path script = folder / "nfc.py";
  const std::filesystem::path input = folder / "nfc.in";
  std::ofstream(script) << "import sys, unicodedata\n"
                           "texts = open(sys.argv[1], 'rb').read().split(b'\\0')\n"
                           "sys.stdout.buffer.write(b'\\0'.join(unicodedata.normalize('NFC', "
                           "t.decode('utf-8', 'surrogateescape')).encode('utf-8', "
                           "'surrogateescape') for t in texts))\n";
  {
    std::ofstream out(input, std::ios::binary);
    for (std::size_t i = 0; i < batch.size(); ++i)
      out << (i == 0 ? "" : std::string(1, '\0')) << batch[i];
  }
  int status = -1;
  const std::string out =
      CommandOutput("python3 '" + script.string() + "' '" + input.string() + "'", status);
  EXPECT_EQ(status, 0) << "python3 failed to compose the texts";
  std::size_t start = 0;
  for (const std::string &text : batch) {
    const std::size_t end = std::min(out.find('\0', start), out.size());
    composed[text] = out.substr(start, end - start);
    start = end + 1;
  }
  return composed;
}

// Runs of blanks (space, TAB, CR, LF) as one space, none at either end.
inline std::string FoldedBlanks(const std::string &text) {
  std::string out;
  bool blank = false;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      blank = !out.empty();
      continue;
    }
    if (blank)
      out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

} // namespace vellum::test_support
