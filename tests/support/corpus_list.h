// The corpus's own list of its ISO 2709 files (the table "ISO 2709 files" of SOURCES.md): each
// file with whether it is clean (no structure problem, every record read cleanly by yaz, not
// mislabelled, not deliberately broken) and whether it holds MARC-8 records.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace vellum::test_support {

struct ListedCorpusFile {
  std::filesystem::path path;
  std::string name;   // as listed, relative to the corpus folder
  bool clean = false; // no structure problem, every record read cleanly by yaz
  bool marc8 = false; // some record has a leader/09 other than "a"
};

inline std::vector<std::string> TableCells(const std::string &row) {
  std::vector<std::string> cells;
  std::size_t start = row.find('|');
  while (start != std::string::npos) {
    const std::size_t end = row.find('|', start + 1);
    if (end == std::string::npos)
      break;
    std::string cell = row.substr(start + 1, end - start - 1);
    const std::size_t first = cell.find_first_not_of(' ');
    const std::size_t last = cell.find_last_not_of(' ');
    cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
    start = end;
  }
  return cells;
}

// The table's rows, compressed files left out; its columns are found by their headings.
inline std::vector<ListedCorpusFile> ListedCorpusFiles(const std::filesystem::path &corpus) {
  std::ifstream in(corpus / "SOURCES.md");
  std::vector<ListedCorpusFile> files;
  std::map<std::string, std::size_t> column;
  bool inTable = false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with("## ")) {
      inTable = line == "## ISO 2709 files";
      continue;
    }
    if (!inTable || !line.starts_with("|"))
      continue;
    const std::vector<std::string> cells = TableCells(line);
    if (line.starts_with("| File")) {
      for (std::size_t i = 0; i < cells.size(); ++i)
        column[cells[i]] = i;
      continue;
    }
    if (!line.starts_with("| `records/") || column.size() < 8)
      continue;
    const auto cell = [&](const char *heading) -> std::string {
      const auto found = column.find(heading);
      return found != column.end() && found->second < cells.size() ? cells[found->second] : "";
    };
    ListedCorpusFile file;
    file.name = cell("File");
    file.name = file.name.substr(1, file.name.size() - 2); // the backquotes
    if (file.name.ends_with(".gz"))
      continue;
    file.path = corpus / file.name;
    const std::string records = cell("Recs");
    const std::string yaz = cell("yaz ok/read");
    // Mislabelled: UTF-8 octets under a blank leader/09 (the count in parentheses), MARC-8 under
    // "a", another code page or another format.
    const std::string eightBit = cell("8-bit (u8?)");
    const std::string notes = cell("Notes");
    const bool mislabelled =
        (eightBit.find('(') != std::string::npos && eightBit.find("(0)") == std::string::npos) ||
        notes.find("mislabelled") != std::string::npos ||
        notes.find("not MARC") != std::string::npos || notes.find("UNIMARC") != std::string::npos;
    // Deliberately broken content (mangled EACC, cut escapes, invalid UTF-8, bad codes).
    const bool broken = notes.find("deliberate") != std::string::npos;
    file.clean = cell("Structure problems") == "0" && yaz == records + "/" + records &&
                 !mislabelled && !broken;
    const std::string leader09 = cell("L/09");
    file.marc8 = leader09 != "a " + records;
    files.push_back(file);
  }
  return files;
}

// The files split into `count` groups of about the same weight, so that a test walking many files
// can run as several that go side by side. A file weighs its octets and 48 KiB more, about what
// the programs run once per file (yaz-marcdump, xsltproc, xmllint) cost against the records. The
// heaviest file goes first, each into the lightest group so far (the lower-numbered on a tie);
// each group keeps the list's order. The groups stay the same as long as the files do.
inline std::vector<std::vector<ListedCorpusFile>>
GroupedByWeight(const std::vector<ListedCorpusFile> &files, std::size_t count) {
  constexpr std::uintmax_t kPerFile = 48 * 1024;
  std::vector<std::size_t> order(files.size());
  std::vector<std::uintmax_t> weights(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    order[i] = i;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(files[i].path, error);
    weights[i] = (error ? 0 : size) + kPerFile;
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return weights[a] > weights[b]; });
  std::vector<std::uintmax_t> held(count);
  std::vector<std::vector<std::size_t>> members(count);
  for (const std::size_t i : order) {
    const std::size_t group =
        static_cast<std::size_t>(std::min_element(held.begin(), held.end()) - held.begin());
    held[group] += weights[i];
    members[group].push_back(i);
  }
  std::vector<std::vector<ListedCorpusFile>> groups(count);
  for (std::size_t g = 0; g < count; ++g) {
    std::sort(members[g].begin(), members[g].end());
    for (const std::size_t i : members[g])
      groups[g].push_back(files[i]);
  }
  return groups;
}

// Group `group` of the clean files of the list split into `count` groups of about the same weight.
inline std::vector<ListedCorpusFile> CleanFileGroup(const std::vector<ListedCorpusFile> &listed,
                                                    std::size_t group, std::size_t count) {
  std::vector<ListedCorpusFile> clean;
  std::copy_if(listed.begin(), listed.end(), std::back_inserter(clean),
               [](const ListedCorpusFile &file) { return file.clean; });
  return GroupedByWeight(clean, count).at(group);
}

} // namespace vellum::test_support
