// Whole-record translation: each record of a file of 2,000 MARC-8 records, ten times over
// (20,000 records), loaded as "M" into "U", which translates every field but 005-008 and drops
// 066, with and without writing each one out again as `convert --charset-in M --charset-out U`
// does; and the same records switched back to "M". The record texts are read before timing.
//
// The peer for the whole process is `vellumcrafter convert --charset-in M --charset-out U`
// against `yaz-marcdump -f MARC-8 -t UTF-8 -o marc`, side by side with hyperfine.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/marc_fields.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> &Records() {
  static const std::vector<std::string> records = [] {
    const std::string bytes = vellum::test_support::ReadFileBytes(
        fs::path(VELLUM_CORPUS_DIR) / "records/solrmarc/uva_001_2000.mrc");
    std::vector<std::string> texts;
    for (const std::string_view text : vellum::test_support::RecordsOf(bytes)) {
      texts.emplace_back(text);
    }
    return texts;
  }();
  return records;
}

// Loads every record ten times over, read in "M" and held in `held`, and writes each one when
// asked.
void LoadAll(benchmark::State &state, const char *held, bool write = false) {
  if (Records().empty()) {
    state.SkipWithError("corpus file missing or empty");
    return;
  }
  vellum::Utf8MarcRecordClass record;
  record.CharacterSetIn("M");
  record.CharacterSetOut(held);
  for (auto _ : state) {
    for (int repeat = 0; repeat < 10; ++repeat) {
      for (const std::string &text : Records()) {
        record.MarcRecordIn(text);
        int slots = record.Store().FieldSlotCount;
        benchmark::DoNotOptimize(slots);
        if (write)
          benchmark::DoNotOptimize(record.MarcRecordOutInPlace().data());
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * 10 * static_cast<long>(Records().size()));
}

void BM_Marc8RecordsLoadedIntoUtf8(benchmark::State &state) { LoadAll(state, "U"); }
BENCHMARK(BM_Marc8RecordsLoadedIntoUtf8)->Unit(benchmark::kMillisecond);

void BM_Marc8RecordsLoadedIntoUtf8AndWritten(benchmark::State &state) { LoadAll(state, "U", true); }
BENCHMARK(BM_Marc8RecordsLoadedIntoUtf8AndWritten)->Unit(benchmark::kMillisecond);

void BM_Marc8RecordsLoadedAsTheyCome(benchmark::State &state) { LoadAll(state, "M"); }
BENCHMARK(BM_Marc8RecordsLoadedAsTheyCome)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
