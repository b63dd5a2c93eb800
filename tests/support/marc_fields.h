// Reading real record files in tests and benchmarks without the library: the records of an
// ISO 2709 file and the fields of a record, straight from the directory.
#pragma once

#include <cstddef>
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

} // namespace vellum::test_support
