// Order-rule speed: what ordering the fields and subfields costs, apart from the rest of a load.
// Two cases that load_write_bench does not time: load-and-write of the corpus's 2,000-record MARC-8
// file under rules of the object's own, read from an order folder (as `vellumcrafter convert
// --order-folder` runs), where load_write_bench runs the built-in rules that every object shares;
// and the order keys alone, made for every field of the file (each also selects its tag's
// subfield rule). The record texts and fields are read before timing.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "corpus_records.h"
#include "record/utf8_marc_record.h"
#include "vellumcrafter/utf8_vellumcrafter.h"

namespace {

namespace fs = std::filesystem;

using vellum::bench_support::Uva2000;

// The order folder of the tests: field-order ranges of several methods, a paired range, and
// subfield rules of a few tags.
std::string OrderFolder() {
  return (fs::path(__FILE__).parent_path().parent_path() / "tests" / "data" / "order_config")
      .string();
}

void BM_LoadAndWriteUnderOrderFolder(benchmark::State &state) {
  const std::vector<std::string> &records = Uva2000();
  if (records.empty()) {
    state.SkipWithError("corpus file not found");
    return;
  }
  vellum::Utf8Vellumcrafter object;
  object.FldOrderFolder(OrderFolder());
  std::size_t octets = 0;
  for (auto _ : state) {
    for (const std::string &r : records) {
      object.MarcRecordIn(r);
      const std::string_view out = object.MarcRecordOutInPlace();
      octets += out.size();
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(records.size()));
  state.SetBytesProcessed(static_cast<int64_t>(octets));
}
BENCHMARK(BM_LoadAndWriteUnderOrderFolder)->Unit(benchmark::kMillisecond);

struct Field {
  std::string tag;
  std::string indicators;
  std::string text;
};

// Every field of the file as the store holds it, in record order.
std::vector<Field> FieldsOfUva2000(vellum::Utf8MarcRecordClass &record) {
  std::vector<Field> fields;
  for (const std::string &r : Uva2000()) {
    record.MarcRecordIn(r);
    for (bool found = record.FldMoveFirst(true); found; found = record.FldMoveNext(true)) {
      Field field;
      record.FldGetInfo(field.tag, field.indicators, field.text);
      fields.push_back(std::move(field));
    }
  }
  return fields;
}

void BM_OrderKeysOfEveryField(benchmark::State &state) {
  vellum::Utf8MarcRecordClass record;
  const std::vector<Field> fields = FieldsOfUva2000(record);
  if (fields.empty()) {
    state.SkipWithError("corpus file not found");
    return;
  }
  for (auto _ : state) {
    for (const Field &field : fields)
      benchmark::DoNotOptimize(record.FieldOrderKey(field.tag, field.indicators, field.text));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(fields.size()));
}
BENCHMARK(BM_OrderKeysOfEveryField)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
