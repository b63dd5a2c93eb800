// Reading real record files in tests and benchmarks without the library: the records of an
// ISO 2709 file and the fields of a record, straight from the directory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace vellum::test_support {

inline std::string ReadFileBytes(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One field as the record store holds it: the tag, the two indicators of a data field ("" for a
// control field) and the text after them.
struct DirectoryField {
  std::string tag;
  std::string indicators;
  std::string text;
};

// The fields of one record text, by its directory; fields the directory places outside the text
// are skipped. The field terminator is not part of the text.
inline std::vector<DirectoryField> FieldsOf(std::string_view record) {
  std::vector<DirectoryField> fields;
  if (record.size() < 24) {
    return fields;
  }
  const std::size_t base = std::stoul(std::string(record.substr(12, 5)));
  for (std::size_t entry = 24; entry + 12 <= record.size() && record[entry] != '\x1E';
       entry += 12) {
    const std::string tag(record.substr(entry, 3));
    const std::size_t length = std::stoul(std::string(record.substr(entry + 3, 4)));
    const std::size_t start = base + std::stoul(std::string(record.substr(entry + 7, 5)));
    if (length == 0 || start + length > record.size()) {
      continue;
    }
    std::string_view data = record.substr(start, length);
    if (data.ends_with('\x1E')) {
      data.remove_suffix(1);
    }
    const bool control = tag.starts_with("00");
    if (control || data.size() < 2) {
      fields.push_back({tag, "", std::string(data)});
    } else {
      fields.push_back({tag, std::string(data.substr(0, 2)), std::string(data.substr(2))});
    }
  }
  return fields;
}

// The record texts of an ISO 2709 file, each ending with its record terminator.
inline std::vector<std::string_view> RecordsOf(std::string_view file) {
  std::vector<std::string_view> records;
  std::size_t start = 0;
  for (std::size_t end = file.find('\x1D'); end != std::string_view::npos;
       end = file.find('\x1D', start)) {
    records.push_back(file.substr(start, end + 1 - start));
    start = end + 1;
  }
  return records;
}

// The record texts of a sound ISO 2709 file, one after the other by the lengths their leaders
// state.
inline std::vector<std::string> RecordsByLength(const std::string &file) {
  std::vector<std::string> records;
  for (std::size_t at = 0; at + 5 <= file.size();) {
    const std::size_t length = std::stoul(file.substr(at, 5));
    records.push_back(file.substr(at, length));
    at += length;
  }
  return records;
}

// A record as a file holds it, without the octets some files put between records (NUL, CR, LF,
// blank, SUB).
inline std::string_view WithoutFillerBefore(std::string_view record) {
  record.remove_prefix(
      std::min(record.find_first_not_of(std::string_view("\0\r\n \x1A", 5)), record.size()));
  return record;
}

// The fields of a record, none when its directory does not read as numbers.
inline std::vector<DirectoryField> FieldsOrNone(std::string_view record) {
  try {
    return FieldsOf(record);
  } catch (const std::exception &) {
    return {};
  }
}

// The ISO 2709 files that the corpus's own list (SOURCES.md, its "ISO 2709 files" table) names,
// compressed ones left out.
inline std::vector<std::filesystem::path> ListedIso2709Files(const std::filesystem::path &corpus) {
  std::ifstream in(corpus / "SOURCES.md");
  std::vector<std::filesystem::path> files;
  std::string line;
  bool inTable = false;
  while (std::getline(in, line)) {
    if (line.starts_with("## ")) {
      inTable = line == "## ISO 2709 files";
    } else if (inTable && line.starts_with("| `records/")) {
      const std::string name = line.substr(3, line.find('`', 3) - 3);
      if (!name.ends_with(".gz")) {
        files.push_back(corpus / name);
      }
    }
  }
  return files;
}

// The text of the first subfield with the code in a field's text, as it stands; "" when there is
// none.
inline std::string_view FirstSubfield(std::string_view text, char code) {
  for (std::size_t at = text.find('\x1F'); at != std::string_view::npos && at + 1 < text.size();
       at = text.find('\x1F', at + 1)) {
    if (text[at + 1] == code) {
      const std::size_t end = text.find('\x1F', at + 1);
      return text.substr(at + 2, end == std::string_view::npos ? end : end - (at + 2));
    }
  }
  return {};
}

} // namespace vellum::test_support
