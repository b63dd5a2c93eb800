// UTF-8 to MARC-8 field translation over real records: every data field of a file of 2,000
// MARC-8 records, turned into UTF-8 before timing, ten times over (20,000 records), under "M".
//
// The peer is yaz-marcdump -f UTF-8 -t MARC-8 -o marc over the UTF-8 form of the same 20,000
// records (made with yaz-marcdump -f MARC-8 -t UTF-8 -o marc -l 9=97), timed as a whole process.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/marc_fields.h"

namespace {

namespace fs = std::filesystem;
using vellum::test_support::DirectoryField;

// The data fields of the file, each turned into UTF-8.
std::vector<DirectoryField> Utf8DataFields(const fs::path &file) {
  const std::string bytes = vellum::test_support::ReadFileBytes(file);
  vellum::Utf8MarcRecordClass record;
  std::vector<DirectoryField> fields;
  for (const std::string_view text : vellum::test_support::RecordsOf(bytes)) {
    for (DirectoryField &field : vellum::test_support::FieldsOf(text)) {
      if (field.tag < "010") {
        continue;
      }
      bool changed = false;
      bool error = false;
      record.TranslateMarc2Utf8OneField("B", field.tag, field.indicators, field.text, changed,
                                        error);
      fields.push_back(std::move(field));
    }
  }
  return fields;
}

void BM_Utf8ToMarc8_Uva20000Records(benchmark::State &state) {
  static const std::vector<DirectoryField> fields =
      Utf8DataFields(fs::path(VELLUM_CORPUS_DIR) / "records/solrmarc/uva_001_2000.mrc");
  if (fields.empty()) {
    state.SkipWithError("corpus file missing or empty");
    return;
  }
  vellum::Utf8MarcRecordClass record;
  record.CharacterSetOut("M");
  std::string sets;
  std::string text;
  for (auto _ : state) {
    bool changed = false;
    bool error = false;
    for (int repeat = 0; repeat < 10; ++repeat) {
      for (const DirectoryField &field : fields) {
        text = field.text;
        record.TranslateUtf82MarcOneField(sets, field.tag, text, changed, error);
        benchmark::DoNotOptimize(text.data());
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * 10 * static_cast<long>(fields.size()));
}
BENCHMARK(BM_Utf8ToMarc8_Uva20000Records)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
