// Placement speed: fields and subfields whose order key or code sends them far from the end where
// they are added. Each series doubles n, so a placement that walks the chain shows as four times
// the time per doubling and one that finds its place directly as about twice.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "record/utf8_marc_record.h"

namespace {

// The sizes every placement case runs at: twice as many each time, so growth shows at a glance.
void PlacementSizes(benchmark::internal::Benchmark *bench) {
  for (const int n : {1000, 2000, 4000, 8000})
    bench->Arg(n);
  bench->Unit(benchmark::kMillisecond);
}

// n fields 001 added after an 009, each of which belongs before the 005, 008 and 009 that
// NewRecord and the first add leave last.
void BM_FieldsEachBeforeTheLast(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  vellum::Utf8MarcRecordClass record;
  for (auto _ : state) {
    record.NewRecord("a", "m");
    record.FldAdd("009", "", "last");
    for (int i = 0; i < n; ++i)
      record.FldAdd("001", "", "x");
    int first = record.Store().FirstFieldIndex;
    benchmark::DoNotOptimize(first);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FieldsEachBeforeTheLast)->Apply(PlacementSizes);

// n subfields added to one field as first second first second ...: each second code travels back
// past every first code added before it. In the 035 $a stands before $z; the 600 rule holds $g
// in two groups, and with no $t in the field it ranks in the first, before $x.
void BM_TravellingSubfields(benchmark::State &state, const char *tag, const char *indicators,
                            const char *first, const char *second) {
  const int n = static_cast<int>(state.range(0));
  vellum::Utf8MarcRecordClass record;
  for (auto _ : state) {
    record.NewRecord("a", "m");
    record.FldAdd(tag, indicators, "");
    for (int i = 0; i < n; ++i)
      record.SfdAdd(i % 2 == 0 ? first : second, "x");
    int current = record.Cursors().CurrentSubfieldIndex;
    benchmark::DoNotOptimize(current);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK_CAPTURE(BM_TravellingSubfields, code_035, "035", "  ", "z", "a")->Apply(PlacementSizes);
BENCHMARK_CAPTURE(BM_TravellingSubfields, repeated_code_600, "600", "10", "x", "g")
    ->Apply(PlacementSizes);

std::string Digits(std::size_t value, std::size_t width) {
  std::string text(width, '0');
  for (std::size_t at = width; at-- > 0 && value != 0; value /= 10)
    text[at] = static_cast<char>('0' + value % 10);
  return text;
}

// ISO 2709 text of a book record holding the control fields given, each with the text "1".
std::string RecordOfControlFields(const std::vector<std::string> &tags) {
  std::string directory;
  std::string data;
  for (const std::string &tag : tags) {
    directory += tag + Digits(2, 4) + Digits(data.size(), 5);
    data += "1\x1E";
  }
  std::string text = "00000nam  2200000 a 4500" + directory + "\x1E" + data + "\x1D";
  text.replace(12, 5, Digits(24 + directory.size() + 1, 5));
  text.replace(0, 5, Digits(text.size(), 5));
  return text;
}

// The largest record of 001s that ISO 2709 lengths allow: 7,099 of them and one 009, with the
// 009 first (each 001 then belongs before it) or last (the order they are kept in).
std::string LargeControlFieldRecord(bool bWorstOrder) {
  std::vector<std::string> tags(7099, "001");
  if (bWorstOrder) {
    tags.insert(tags.begin(), "009");
  } else {
    tags.emplace_back("009");
  }
  return RecordOfControlFields(tags);
}

// Load and write, as `vellumcrafter convert --to marc` does each record.
void BM_ConvertLargeRecord(benchmark::State &state) {
  const std::string text = LargeControlFieldRecord(state.range(0) != 0);
  vellum::Utf8MarcRecordClass record;
  for (auto _ : state) {
    record.MarcRecordIn(text);
    std::string out = record.MarcRecordOut();
    if (out.size() != text.size()) {
      state.SkipWithError("the record did not come back whole");
      return;
    }
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_ConvertLargeRecord)
    ->ArgName("worst_order")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
