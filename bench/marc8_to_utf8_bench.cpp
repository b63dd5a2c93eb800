// MARC-8 to UTF-8 field translation over real records: every field but 005-008 of a file of
// 2,000 MARC-8 records, ten times over (20,000 records), and the lines of another library's
// MARC-8 test file (EACC, Arabic and Hebrew). The fields are read before timing starts.
//
// The peer is yaz-marcdump -f MARC-8 -t UTF-8 -o marc over the same 20,000 records, timed as a
// whole process.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/marc_fields.h"

namespace {

namespace fs = std::filesystem;
using vellum::test_support::DirectoryField;

const fs::path kRecords = fs::path(VELLUM_CORPUS_DIR) / "records";

std::vector<DirectoryField> TranslatableFields(const fs::path &file) {
  const std::string bytes = vellum::test_support::ReadFileBytes(file);
  std::vector<DirectoryField> fields;
  for (const std::string_view record : vellum::test_support::RecordsOf(bytes)) {
    for (DirectoryField &field : vellum::test_support::FieldsOf(record)) {
      if (field.tag < "005" || field.tag > "008") {
        fields.push_back(std::move(field));
      }
    }
  }
  return fields;
}

std::vector<DirectoryField> OracleLines() {
  const std::string bytes =
      vellum::test_support::ReadFileBytes(kRecords / "ruby-marc/marc8/test_marc8.txt");
  std::vector<DirectoryField> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
    lines.push_back({"500", "  ", bytes.substr(at, end - at)});
    at = end + 1;
  }
  return lines;
}

void TranslateAll(benchmark::State &state, const std::vector<DirectoryField> &fields, int repeats) {
  if (fields.empty()) {
    state.SkipWithError("corpus file missing or empty");
    return;
  }
  vellum::Utf8MarcRecordClass record;
  std::string indicators;
  std::string text;
  for (auto _ : state) {
    bool changed = false;
    bool error = false;
    for (int repeat = 0; repeat < repeats; ++repeat) {
      for (const DirectoryField &field : fields) {
        indicators = field.indicators;
        text = field.text;
        record.TranslateMarc2Utf8OneField("B", field.tag, indicators, text, changed, error);
        benchmark::DoNotOptimize(text.data());
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * repeats * static_cast<long>(fields.size()));
}

void BM_Marc8ToUtf8_Uva20000Records(benchmark::State &state) {
  static const std::vector<DirectoryField> fields =
      TranslatableFields(kRecords / "solrmarc/uva_001_2000.mrc");
  TranslateAll(state, fields, 10);
}
BENCHMARK(BM_Marc8ToUtf8_Uva20000Records)->Unit(benchmark::kMillisecond);

void BM_Marc8ToUtf8_OracleLines(benchmark::State &state) {
  static const std::vector<DirectoryField> lines = OracleLines();
  TranslateAll(state, lines, 1);
}
BENCHMARK(BM_Marc8ToUtf8_OracleLines)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
