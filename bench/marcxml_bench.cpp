// MARCXML over the 2,000 MARC-8 records of uva_001_2000.mrc, with the records held in "V" (each
// document written from UTF-8 copies of the MARC-8 store) and in "U" (translated once as they
// load, the document written straight from the store). The first pair times loading plus the
// document, as `vellumcrafter convert --to marcxml` does it; the second pair times the document
// alone over the first 500 records, loaded beforehand; loading alone stands beside them. Rates are
// records per second and document octets per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/marc_fields.h"

namespace {

namespace fs = std::filesystem;
using vellum::Long;
using vellum::Utf8MarcRecordClass;

constexpr Long kMarcXml = 0;

const std::string &FileBytes() {
  static const std::string bytes = vellum::test_support::ReadFileBytes(
      fs::path(VELLUM_CORPUS_DIR) / "records" / "solrmarc" / "uva_001_2000.mrc");
  return bytes;
}

const std::vector<std::string_view> &Texts() {
  static const std::vector<std::string_view> texts = vellum::test_support::RecordsOf(FileBytes());
  return texts;
}

// The first kHeldRecords records, each loaded once into its own record object, held in the set
// given; loaded on first use and kept, since the framework calls a benchmark several times while
// it sizes the run (the documents leave the records as they were). A record object sets up its
// order rules as it is made, so a quarter of the file keeps the set-up short.
constexpr std::size_t kHeldRecords = 500;

const std::vector<std::unique_ptr<Utf8MarcRecordClass>> &LoadAll(const std::string &held) {
  static std::map<std::string, std::vector<std::unique_ptr<Utf8MarcRecordClass>>> loadedBySet;
  auto [entry, fresh] = loadedBySet.try_emplace(held);
  if (fresh) {
    for (const std::string_view text : Texts()) {
      if (entry->second.size() == kHeldRecords)
        break;
      auto record = std::make_unique<Utf8MarcRecordClass>();
      record->CharacterSetOut(held);
      record->MarcRecordIn(std::string(text));
      entry->second.push_back(std::move(record));
    }
  }
  return entry->second;
}

// Loading each record in turn, with or without its MARCXML document.
void BM_Load(benchmark::State &state, const char *held, bool document) {
  const std::vector<std::string_view> &texts = Texts();
  if (texts.empty()) {
    state.SkipWithError("corpus file missing or empty");
    return;
  }
  Utf8MarcRecordClass record;
  record.CharacterSetOut(held);
  std::size_t next = 0;
  long octets = 0;
  for (auto _ : state) {
    record.MarcRecordIn(std::string(texts[next]));
    next = (next + 1) % texts.size();
    if (document) {
      const std::string xml = record.XMLRecordOut(kMarcXml);
      octets += static_cast<long>(xml.size());
      benchmark::DoNotOptimize(xml.data());
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(octets);
}
BENCHMARK_CAPTURE(BM_Load, LoadAndMarcXmlHeldInV, "V", true);
BENCHMARK_CAPTURE(BM_Load, LoadAndMarcXmlHeldInU, "U", true);
BENCHMARK_CAPTURE(BM_Load, LoadOnlyHeldInV, "V", false);
BENCHMARK_CAPTURE(BM_Load, LoadOnlyHeldInU, "U", false);

// The document alone, over records loaded beforehand.
void BM_MarcXml(benchmark::State &state, const char *held) {
  const std::vector<std::unique_ptr<Utf8MarcRecordClass>> &records = LoadAll(held);
  if (records.empty()) {
    state.SkipWithError("corpus file missing or empty");
    return;
  }
  std::size_t next = 0;
  long octets = 0;
  for (auto _ : state) {
    const std::string xml = records[next]->XMLRecordOut(kMarcXml);
    next = (next + 1) % records.size();
    octets += static_cast<long>(xml.size());
    benchmark::DoNotOptimize(xml.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(octets);
}
BENCHMARK_CAPTURE(BM_MarcXml, HeldInV, "V");
BENCHMARK_CAPTURE(BM_MarcXml, HeldInU, "U");

} // namespace

BENCHMARK_MAIN();
