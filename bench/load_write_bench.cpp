// Load-and-write speed over the corpus's 2,000-record MARC-8 file: every record goes through
// MarcRecordIn and MarcRecordOut on one instance, as `vellumcrafter convert --to marc` does.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "vellumcrafter/utf8_vellumcrafter.h"

namespace {

std::vector<std::string> ReadRecords(const std::string &path) {
  vellum::Utf8Vellumcrafter reader;
  reader.FileOpen(path);
  std::vector<std::string> records;
  std::string record;
  while (reader.FileReadNextRecord(record))
    records.push_back(record);
  return records;
}

const std::vector<std::string> &Uva2000() {
  static const std::vector<std::string> records =
      ReadRecords(std::string(VELLUM_CORPUS_DIR) + "/records/solrmarc/uva_001_2000.mrc");
  return records;
}

void BM_LoadAndWrite(benchmark::State &state) {
  const auto &records = Uva2000();
  if (records.empty()) {
    state.SkipWithError("corpus file not found");
    return;
  }
  vellum::Utf8Vellumcrafter object;
  std::size_t octets = 0;
  for (auto _ : state) {
    for (const std::string &r : records) {
      object.MarcRecordIn(r);
      std::string out = object.MarcRecordOut();
      octets += out.size();
      benchmark::DoNotOptimize(out);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * records.size()));
  state.SetBytesProcessed(static_cast<int64_t>(octets));
}
BENCHMARK(BM_LoadAndWrite)->Unit(benchmark::kMillisecond);

void BM_ReadFile(benchmark::State &state) {
  const std::string path = std::string(VELLUM_CORPUS_DIR) + "/records/solrmarc/uva_001_2000.mrc";
  for (auto _ : state)
    benchmark::DoNotOptimize(ReadRecords(path));
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
