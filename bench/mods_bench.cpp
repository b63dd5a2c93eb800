// MODS over the 2,000 MARC-8 records of uva_001_2000.mrc, with the records held in "V" (each value
// converted to UTF-8 as the document is written) and in "U" (translated once as they load, the
// document written straight from the store). The first pair times loading plus the document, as
// `vellumcrafter convert --to mods` does it; the second pair times the document alone, each record
// loaded into the same object with the clock stopped (the document may edit the record it
// describes, so every document starts from a fresh load). Loading alone is timed beside MARCXML
// in marcxml_bench. Rates are records per second and document octets per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/marc_fields.h"

namespace {

namespace fs = std::filesystem;
using vellum::Long;
using vellum::Utf8MarcRecordClass;

constexpr Long kMods = 1;

const std::string &FileBytes() {
  static const std::string bytes = vellum::test_support::ReadFileBytes(
      fs::path(VELLUM_CORPUS_DIR) / "records" / "solrmarc" / "uva_001_2000.mrc");
  return bytes;
}

// The record texts, each copied once so that a load does not copy it again.
const std::vector<std::string> &Texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> copies;
    for (const std::string_view text : vellum::test_support::RecordsOf(FileBytes()))
      copies.emplace_back(text);
    return copies;
  }();
  return texts;
}

// A record object sets up its order rules as it is made, which is slow under the sanitizers: each
// benchmark makes one and loads every record into it in turn.
void BM_LoadAndMods(benchmark::State &state, const char *held) {
  const std::vector<std::string> &texts = Texts();
  if (texts.empty()) {
    state.SkipWithError("corpus file missing or empty");
    return;
  }
  Utf8MarcRecordClass record;
  record.CharacterSetOut(held);
  std::size_t next = 0;
  long octets = 0;
  for (auto _ : state) {
    record.MarcRecordIn(texts[next]);
    next = (next + 1) % texts.size();
    const std::string xml = record.XMLRecordOut(kMods);
    octets += static_cast<long>(xml.size());
    benchmark::DoNotOptimize(xml.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(octets);
}
BENCHMARK_CAPTURE(BM_LoadAndMods, HeldInV, "V");
BENCHMARK_CAPTURE(BM_LoadAndMods, HeldInU, "U");

// The document alone.
void BM_Mods(benchmark::State &state, const char *held) {
  const std::vector<std::string> &texts = Texts();
  if (texts.empty()) {
    state.SkipWithError("corpus file missing or empty");
    return;
  }
  Utf8MarcRecordClass record;
  record.CharacterSetOut(held);
  std::size_t next = 0;
  long octets = 0;
  for (auto _ : state) {
    state.PauseTiming();
    record.MarcRecordIn(texts[next]);
    next = (next + 1) % texts.size();
    state.ResumeTiming();
    const std::string xml = record.XMLRecordOut(kMods);
    octets += static_cast<long>(xml.size());
    benchmark::DoNotOptimize(xml.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(octets);
}
BENCHMARK_CAPTURE(BM_Mods, HeldInV, "V");
BENCHMARK_CAPTURE(BM_Mods, HeldInU, "U");

} // namespace

BENCHMARK_MAIN();
