// Reading real record files in tests and benchmarks without the library: the records of an
// ISO 2709 file and the fields of a record, straight from the directory, and a check of UTF-8.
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

// Whether a text is well-formed UTF-8: shortest forms only, no surrogates, nothing above
// U+10FFFF.
inline bool IsWellFormedUtf8(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t least = 0;
    if (lead < 0x80) {
      ++at;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, codePoint = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, codePoint = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, codePoint = lead & 0x07, least = 0x10000;
    } else {
      return false;
    }
    if (at + length > text.size()) {
      return false;
    }
    for (std::size_t i = 1; i < length; ++i) {
      const auto trail = static_cast<unsigned char>(text[at + i]);
      if ((trail & 0xC0) != 0x80) {
        return false;
      }
      codePoint = (codePoint << 6) | (trail & 0x3F);
    }
    if (codePoint < least || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
      return false;
    }
    at += length;
  }
  return true;
}

} // namespace vellum::test_support
