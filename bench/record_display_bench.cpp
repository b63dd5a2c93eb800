// The record display text over the 2,000 MARC-8 records of uva_001_2000.mrc: TextFormatted with
// display codes 0 (hexadecimal display form) and 1 (Windows-1252 screen text) in the aligned-label
// layout, and TextRaw. Each record is loaded once into its own record object, so the loops time
// the display alone; a further pair times loading plus code 0, as `vellumcrafter convert --to
// text` does it, beside loading alone. Rates are records per second and output octets per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/marc_fields.h"

namespace {

namespace fs = std::filesystem;
using vellum::Utf8MarcRecordClass;

const std::string &FileBytes() {
  static const std::string bytes = vellum::test_support::ReadFileBytes(
      fs::path(VELLUM_CORPUS_DIR) / "records" / "solrmarc" / "uva_001_2000.mrc");
  return bytes;
}

const std::vector<std::unique_ptr<Utf8MarcRecordClass>> &LoadedRecords() {
  static const std::vector<std::unique_ptr<Utf8MarcRecordClass>> records = [] {
    std::vector<std::unique_ptr<Utf8MarcRecordClass>> loaded;
    for (const std::string_view text : vellum::test_support::RecordsOf(FileBytes())) {
      auto record = std::make_unique<Utf8MarcRecordClass>();
      record->MarcRecordIn(std::string(text));
      loaded.push_back(std::move(record));
    }
    return loaded;
  }();
  return records;
}

enum class Display { kCode0, kCode1, kRaw };

void BM_Display(benchmark::State &state, Display display) {
  const auto &records = LoadedRecords();
  if (records.empty()) {
    state.SkipWithError("corpus file missing or empty");
    return;
  }
  std::size_t next = 0;
  long octets = 0;
  for (auto _ : state) {
    Utf8MarcRecordClass &record = *records[next];
    next = (next + 1) % records.size();
    const std::string text =
        display == Display::kRaw
            ? record.TextRaw()
            : record.TextFormatted(display == Display::kCode0 ? 0 : 1, 2, "", true, 10);
    octets += static_cast<long>(text.size());
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(octets);
}
BENCHMARK_CAPTURE(BM_Display, TextFormattedCode0, Display::kCode0);
BENCHMARK_CAPTURE(BM_Display, TextFormattedCode1, Display::kCode1);
BENCHMARK_CAPTURE(BM_Display, TextRaw, Display::kRaw);

// Loading each record, with and without its display in code 0: the tool's work per record.
void BM_Load(benchmark::State &state, bool display) {
  const std::vector<std::string_view> texts = vellum::test_support::RecordsOf(FileBytes());
  if (texts.empty()) {
    state.SkipWithError("corpus file missing or empty");
    return;
  }
  Utf8MarcRecordClass record;
  std::size_t next = 0;
  for (auto _ : state) {
    record.MarcRecordIn(std::string(texts[next]));
    next = (next + 1) % texts.size();
    if (display) {
      const std::string text = record.TextFormatted(0, 2, "", true, 10);
      benchmark::DoNotOptimize(text.data());
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_Load, LoadOnly, false);
BENCHMARK_CAPTURE(BM_Load, LoadAndTextFormattedCode0, true);

} // namespace

BENCHMARK_MAIN();
