// Load-and-write speed, as `vellumcrafter convert --to marc` does it: every record goes through
// MarcRecordIn and MarcRecordOutInPlace on one instance, and the load alone. Two inputs: the
// corpus's 2,000-record MARC-8 file ten times over (20,000 records), and 200 records of exactly
// 99,999 octets with 1,000 fields each, made from the file's first record. The record texts are
// read before timing.
//
// The peer for the whole process is `yaz-marcdump -i marc -o marc`, side by side with hyperfine
// (scripts/compare_speed.sh). With --write_large_records=PATH the program writes the 200 large
// records to PATH instead of timing, so that the script can give both programs the same file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "corpus_records.h"
#include "support/marc_fields.h"
#include "support/record_builders.h"
#include "vellumcrafter/utf8_vellumcrafter.h"

namespace {

namespace fs = std::filesystem;
using vellum::test_support::RawField;

using vellum::bench_support::ReadRecords;
using vellum::bench_support::Uva2000;
using vellum::bench_support::Uva2000Path;

// ---- Records of exactly 99,999 octets with 1,000 fields ----

constexpr std::size_t kLargeRecordCount = 200;
constexpr std::size_t kLargeRecordLength = 99999;
constexpr std::size_t kLargeRecordFields = 1000;

// The octets of a source text that a made-up text may repeat: printable ASCII but the blank, so
// that no piece starts or ends with a blank that loading would trim.
std::string PrintableOctets(std::string_view text) {
  std::string kept;
  for (const char c : text) {
    if (c > ' ' && c < '\x7F')
      kept += c;
  }
  return kept.empty() ? std::string("x") : kept;
}

// Record `index` of the large records: the control fields of the source record as they are, then
// data fields in tag order made from its data fields in turn (starting at a place that moves
// with the index), each the same length give or take one octet, so that the record is exactly
// 99,999 octets long. A data field is its source's indicators, first delimiter and code, then the
// source's printable octets repeated to the length.
std::string LargeRecord(std::string_view source, std::size_t index) {
  std::vector<RawField> control;
  std::vector<vellum::test_support::DirectoryField> data;
  for (auto &field : vellum::test_support::FieldsOf(source)) {
    if (field.tag.starts_with("00"))
      control.push_back({field.tag, field.text});
    else if (field.tag != "880" && field.text.size() > 2 && field.text[0] == '\x1F')
      data.push_back(std::move(field));
  }
  std::size_t controlOctets = 0;
  for (const RawField &field : control)
    controlOctets += field.body.size() + 1;
  const std::size_t dataFields = kLargeRecordFields - control.size();
  const std::size_t dataOctets =
      kLargeRecordLength - 24 - 12 * kLargeRecordFields - 1 - 1 - controlOctets;
  std::vector<RawField> fields;
  for (std::size_t i = 0; i < dataFields; ++i) {
    const auto &from = data[(i + index) % data.size()];
    // The body (indicators and text) without its terminator.
    const std::size_t length = dataOctets / dataFields + (i < dataOctets % dataFields ? 1 : 0) - 1;
    std::string body = from.indicators + from.text.substr(0, 2);
    const std::string filler = PrintableOctets(from.text.substr(2));
    while (body.size() < length)
      body += filler.substr(0, length - body.size());
    fields.push_back({from.tag, body});
  }
  std::stable_sort(fields.begin(), fields.end(),
                   [](const RawField &a, const RawField &b) { return a.tag < b.tag; });
  fields.insert(fields.begin(), control.begin(), control.end());
  std::string leader(source.substr(0, 24));
  leader.replace(20, 4, "4500");
  return vellum::test_support::BuildRecordText(leader, fields);
}

const std::vector<std::string> &LargeRecords() {
  static const std::vector<std::string> records = [] {
    std::vector<std::string> made;
    if (Uva2000().empty())
      return made;
    for (std::size_t index = 0; index < kLargeRecordCount; ++index)
      made.push_back(LargeRecord(Uva2000().front(), index));
    return made;
  }();
  return records;
}

// ---- Timing ----

// Loads and writes every record `repeat` times over, as the tool does.
void LoadAndWrite(benchmark::State &state, const std::vector<std::string> &records, int repeat) {
  if (records.empty()) {
    state.SkipWithError("corpus file not found");
    return;
  }
  vellum::Utf8Vellumcrafter object;
  std::size_t octets = 0;
  for (auto _ : state) {
    for (int round = 0; round < repeat; ++round) {
      for (const std::string &r : records) {
        object.MarcRecordIn(r);
        const std::string_view out = object.MarcRecordOutInPlace();
        octets += out.size();
        benchmark::DoNotOptimize(out.data());
      }
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * repeat *
                          static_cast<int64_t>(records.size()));
  state.SetBytesProcessed(static_cast<int64_t>(octets));
}

void BM_LoadAndWrite(benchmark::State &state) { LoadAndWrite(state, Uva2000(), 10); }
BENCHMARK(BM_LoadAndWrite)->Unit(benchmark::kMillisecond);

void BM_LoadAndWriteLargeRecords(benchmark::State &state) {
  LoadAndWrite(state, LargeRecords(), 1);
}
BENCHMARK(BM_LoadAndWriteLargeRecords)->Unit(benchmark::kMillisecond);

// The load alone, MarcRecordIn of every record of the file ten times over: the part of
// BM_LoadAndWrite that stores the fields and subfields.
void BM_Load(benchmark::State &state) {
  const std::vector<std::string> &records = Uva2000();
  if (records.empty()) {
    state.SkipWithError("corpus file not found");
    return;
  }
  vellum::Utf8Vellumcrafter object;
  constexpr int kRepeat = 10;
  for (auto _ : state) {
    for (int round = 0; round < kRepeat; ++round) {
      for (const std::string &r : records) {
        object.MarcRecordIn(r);
        benchmark::ClobberMemory();
      }
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRepeat *
                          static_cast<int64_t>(records.size()));
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

void BM_ReadFile(benchmark::State &state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(ReadRecords(Uva2000Path().string()));
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);

constexpr std::string_view kWriteOption = "--write_large_records=";

} // namespace

int main(int argc, char **argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (!argument.starts_with(kWriteOption))
      continue;
    std::ofstream out(std::string(argument.substr(kWriteOption.size())), std::ios::binary);
    for (const std::string &record : LargeRecords())
      out << record;
    return out && !LargeRecords().empty() ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
