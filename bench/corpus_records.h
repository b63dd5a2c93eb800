// The records of a corpus file as the library's file reader reads them, for the benchmarks that
// load and write real records.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "vellumcrafter/utf8_vellumcrafter.h"

namespace vellum::bench_support {

inline const std::filesystem::path &Uva2000Path() {
  static const std::filesystem::path path =
      std::filesystem::path(VELLUM_CORPUS_DIR) / "records" / "solrmarc" / "uva_001_2000.mrc";
  return path;
}

inline std::vector<std::string> ReadRecords(const std::string &path) {
  Utf8Vellumcrafter reader;
  reader.FileOpen(path);
  std::vector<std::string> records;
  std::string record;
  while (reader.FileReadNextRecord(record))
    records.push_back(record);
  return records;
}

// The 2,000 records of uva_001_2000.mrc, read once.
inline const std::vector<std::string> &Uva2000() {
  static const std::vector<std::string> records = ReadRecords(Uva2000Path().string());
  return records;
}

} // namespace vellum::bench_support
