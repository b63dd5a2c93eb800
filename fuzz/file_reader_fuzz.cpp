// Feeds arbitrary bytes to the file reader as a file and reads every record out of it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "automation/utf8_marc_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const std::string path = "/tmp/vellum_fuzz_reader_" + std::to_string(getpid()) + ".mrc";
  if (FILE *f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  vellum::Utf8MarcFileClass reader;
  reader.OpenFile(path);
  std::string record;
  // Every read consumes input, so the loop ends; the bound only guards against a regression.
  for (std::size_t i = 0; i <= size + 1 && reader.ReadNextRecord(record); ++i) {
  }
  (void)reader.CharacterizeCharacterSet();
  reader.CloseFile();
  return 0;
}
