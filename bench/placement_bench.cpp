// Placement speed: fields and subfields whose order key or code sends them far from the end where
// they are added. Each series doubles n, so a placement that walks the chain shows as four times
// the time per doubling and one that finds its place directly as about twice.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "record/utf8_marc_record.h"

namespace {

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
    benchmark::DoNotOptimize(record.FirstFieldIndex);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FieldsEachBeforeTheLast)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond);

// n subfields added to one 035 ($a before $z) as z a z a ...: each $a travels back past every
// $z added before it.
void BM_TravellingSubfields(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  vellum::Utf8MarcRecordClass record;
  for (auto _ : state) {
    record.NewRecord("a", "m");
    record.FldAdd("035", "  ", "");
    for (int i = 0; i < n; ++i)
      record.SfdAdd(i % 2 == 0 ? "z" : "a", "x");
    benchmark::DoNotOptimize(record.CurrentSubfieldIndex);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TravellingSubfields)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond);

// n subfields added to one 600 as x g x g ...: each $g travels back past every $x. The rule holds
// $g in two groups, and with no $t in the field it ranks in the first.
void BM_TravellingRepeatedCode(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  vellum::Utf8MarcRecordClass record;
  for (auto _ : state) {
    record.NewRecord("a", "m");
    record.FldAdd("600", "10", "");
    for (int i = 0; i < n; ++i)
      record.SfdAdd(i % 2 == 0 ? "x" : "g", "x");
    benchmark::DoNotOptimize(record.CurrentSubfieldIndex);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TravellingRepeatedCode)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond);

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
