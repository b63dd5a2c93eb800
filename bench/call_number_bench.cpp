// Call-number filing keys over the corpus's call numbers: LC keys of every 050/090 ($a, a blank,
// $b) and Dewey keys of every 082 $a of the ISO 2709 files, and, side by side in one run, the LC
// keys of the 050/090 list repeated to 100,000 numbers against one `perl
// -MLibrary::CallNumber::LC` process normalizing the same list (goal: at most half its time; the
// ratio is the counter `ratio`).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/marc_fields.h"

namespace {

namespace fs = std::filesystem;
using vellum::test_support::DirectoryField;
using vellum::test_support::FirstSubfield;
using vellum::test_support::ListedIso2709Files;

const fs::path kCorpus = VELLUM_CORPUS_DIR;

struct CorpusCallNumbers {
  std::vector<std::string> lc; // MARC-8 records only, ASCII only, so perl reads the same text
  std::vector<std::string> dewey;
};

// Scans the corpus on the first call and keeps the result, so later benchmarks and repeated calls
// reuse the same lists. Callers fetch the list before their timing loop, which keeps the scan out
// of the figures. Listed files that are absent are skipped, and numbers that occur more than once
// stay in.
const CorpusCallNumbers &Numbers() {
  static const CorpusCallNumbers numbers = [] {
    CorpusCallNumbers found;
    for (const fs::path &file : ListedIso2709Files(kCorpus)) {
      if (!fs::exists(file)) {
        continue;
      }
      const std::string bytes = vellum::test_support::ReadFileBytes(file);
      for (std::string_view record : vellum::test_support::RecordsOf(bytes)) {
        record = vellum::test_support::WithoutFillerBefore(record);
        const std::vector<DirectoryField> fields = vellum::test_support::FieldsOrNone(record);
        for (const DirectoryField &field : fields) {
          if (field.tag == "050" || field.tag == "090") {
            std::string text(FirstSubfield(field.text, 'a'));
            const std::string b(FirstSubfield(field.text, 'b'));
            // The blank goes in only when there is a $b: $a "PS3545" with $b ".E6" gives "PS3545
            // .E6", while $a alone stays as it is.
            if (!b.empty()) {
              text += " " + b;
            }
            // Refusing control characters also keeps line feeds out, which matters because the
            // perl list holds one number per line. The casts are needed where char is signed: an
            // octet of 0x80 or above would otherwise compare as negative.
            const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
              return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80;
            });
            if (plain && !text.empty()) {
              found.lc.push_back(text);
            }
          } else if (field.tag == "082") {
            const std::string text(FirstSubfield(field.text, 'a'));
            if (!text.empty()) {
              found.dewey.push_back(text);
            }
          }
        }
      }
    }
    return found;
  }();
  return numbers;
}

// Cycles through the source in order: 3 texts repeated to 7 take indexes 0, 1, 2, 0, 1, 2, 0. A
// source longer than the count is cut to its first entries. The empty test comes first, so an
// empty source returns an empty list and never reaches the modulo by zero.
std::vector<std::string> RepeatedTo(const std::vector<std::string> &source, std::size_t count) {
  std::vector<std::string> out;
  out.reserve(count);
  while (!source.empty() && out.size() < count) {
    out.push_back(source[out.size() % source.size()]);
  }
  return out;
}

void KeysOf(benchmark::State &state, const std::vector<std::string> &numbers, const char *type) {
  vellum::Utf8MarcRecordClass record;
  record.CharacterSetOut("M");
  for (auto _ : state) {
    for (const std::string &number : numbers) {
      benchmark::DoNotOptimize(record.NormalizeCallNumber(number, type));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(numbers.size()));
}

void BM_LcKeys(benchmark::State &state) { KeysOf(state, Numbers().lc, "0"); }
void BM_DeweyKeys(benchmark::State &state) { KeysOf(state, Numbers().dewey, "1"); }

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// One perl process over the 100,000 numbers, then the same numbers here, in each iteration.
void BM_LcKeysAgainstPerl(benchmark::State &state) {
  const std::vector<std::string> numbers = RepeatedTo(Numbers().lc, 100000);
  const std::string input = (fs::temp_directory_path() / "call_number_bench.txt").string();
  {
    // The inner block closes the stream, so the whole list is written out before perl opens the
    // file.
    std::ofstream out(input, std::ios::binary);
    for (const std::string &number : numbers) {
      out << number << '\n';
    }
  }
  // The -n switch runs the code once per input line, and an undefined key prints as an empty line.
  // q() and qq() stand in for quotation marks, which would clash with the shell's quoting or the
  // C++ literal.
  const std::string command =
      "perl -MLibrary::CallNumber::LC -ne 'chomp; my $n = Library::CallNumber::LC->new($_)"
      "->normalize; print defined $n ? $n : q(), qq(\\n)' < " +
      input + " > /dev/null";
  vellum::Utf8MarcRecordClass record;
  record.CharacterSetOut("M");
  double perl = 0;
  double ours = 0;
  for (auto _ : state) {
    const auto perlStart = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("perl with Library::CallNumber::LC did not run");
      break;
    }
    // This time includes starting the shell and perl and loading the module, as well as reading
    // the list.
    perl += Seconds(perlStart);
    const auto oursStart = std::chrono::steady_clock::now();
    for (const std::string &number : numbers) {
      benchmark::DoNotOptimize(record.NormalizeCallNumber(number, "0"));
    }
    ours += Seconds(oursStart);
  }
  std::remove(input.c_str());
  state.counters["perl_s"] = benchmark::Counter(perl, benchmark::Counter::kAvgIterations);
  state.counters["ours_s"] = benchmark::Counter(ours, benchmark::Counter::kAvgIterations);
  // The ratio is taken from the totals, so it needs no averaging: 6 s against 1.5 s over 3
  // iterations shows perl_s 2, ours_s 0.5 and ratio 0.25. If perl fails at the first iteration,
  // its total is still 0 and the ratio is reported as 0.
  state.counters["ratio"] = perl > 0 ? ours / perl : 0;
}

BENCHMARK(BM_LcKeys);
BENCHMARK(BM_DeweyKeys);
// The fixed count limits a run to three perl processes. The benchmark's own time spans both halves
// of an iteration, so the comparison is in the counters.
BENCHMARK(BM_LcKeysAgainstPerl)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
