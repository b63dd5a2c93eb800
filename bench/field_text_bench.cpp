// The field-text conversions over real records and over one long field: the Windows-1252
// display text (flavours 1 and 2), the hexadecimal display form and its read-back, and the SACO
// proposal text, each over every field of a MARC-8 file (2,000 records, held as MARC-8) and of a
// UTF-8 file (383 records, held as UTF-8), and over one field of 64 KiB in each mode.
//
// Every benchmark reports bytes per second over the octets it converts: a conversion that grows
// faster than the length of its text shows up as a lower rate for the long field than for the
// corpus fields of the same mode.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/marc_fields.h"

namespace {

namespace fs = std::filesystem;

struct Corpus {
  std::vector<std::string> texts;
  long octets = 0;
};

// The text of every field of a file, and a field of 64 KiB made of those texts back to back.
Corpus FieldsOfFile(const char *relative) {
  const std::string bytes =
      vellum::test_support::ReadFileBytes(fs::path(VELLUM_CORPUS_DIR) / relative);
  Corpus corpus;
  for (const std::string_view record : vellum::test_support::RecordsOf(bytes)) {
    for (vellum::test_support::DirectoryField &field : vellum::test_support::FieldsOf(record)) {
      corpus.octets += static_cast<long>(field.text.size());
      corpus.texts.push_back(std::move(field.text));
    }
  }
  return corpus;
}

const Corpus &Marc8Fields() {
  static const Corpus corpus = FieldsOfFile("records/solrmarc/uva_001_2000.mrc");
  return corpus;
}
const Corpus &Utf8Fields() {
  static const Corpus corpus = FieldsOfFile("records/marc4j/pride-and-prejudice-fixed.mrc");
  return corpus;
}

Corpus LongField(const Corpus &source) {
  Corpus corpus;
  std::string text;
  for (std::size_t i = 0; text.size() < 65536 && !source.texts.empty(); ++i) {
    text += source.texts[i % source.texts.size()];
  }
  text.resize(std::min<std::size_t>(text.size(), 65536));
  corpus.octets = static_cast<long>(text.size());
  corpus.texts.push_back(std::move(text));
  return corpus;
}

enum Conversion { kMsoftAscii1, kMsoftAscii2, kHexDisplay, kHexReadBack, kSaco };

void Run(benchmark::State &state, const Corpus &corpus, bool utf8, Conversion conversion) {
  if (corpus.texts.empty()) {
    state.SkipWithError("corpus file missing or empty");
    return;
  }
  vellum::Utf8MarcRecordClass record;
  record.CharacterSetOut(utf8 ? "U" : "M");
  // The read-back is timed over the display forms it reads.
  std::vector<std::string> inputs = corpus.texts;
  long octets = corpus.octets;
  if (conversion == kHexReadBack) {
    octets = 0;
    for (std::string &text : inputs) {
      text = record.Marc2HexDisplay(text);
      octets += static_cast<long>(text.size());
    }
  }
  for (auto _ : state) {
    for (const std::string &text : inputs) {
      std::string out;
      switch (conversion) {
      case kMsoftAscii1:
        out = record.Marc2MsoftAscii(text, 1);
        break;
      case kMsoftAscii2:
        out = record.Marc2MsoftAscii(text, 2);
        break;
      case kHexDisplay:
        out = record.Marc2HexDisplay(text);
        break;
      case kHexReadBack:
        out = record.HexDisplay2Marc(text);
        break;
      case kSaco:
        out = record.Marc2SacoProposal(text);
        break;
      }
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(state.iterations() * octets);
}

void RegisterAll() {
  static const Corpus marc8Long = LongField(Marc8Fields());
  static const Corpus utf8Long = LongField(Utf8Fields());
  struct Named {
    const char *name;
    Conversion conversion;
  };
  static const Named kConversions[] = {{"MsoftAscii1", kMsoftAscii1},
                                       {"MsoftAscii2", kMsoftAscii2},
                                       {"HexDisplay", kHexDisplay},
                                       {"HexReadBack", kHexReadBack},
                                       {"Saco", kSaco}};
  for (const Named &named : kConversions) {
    const Conversion conversion = named.conversion;
    benchmark::RegisterBenchmark(
        (std::string(named.name) + "/Marc8CorpusFields").c_str(),
        [conversion](benchmark::State &state) { Run(state, Marc8Fields(), false, conversion); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        (std::string(named.name) + "/Marc8Field64KiB").c_str(),
        [conversion](benchmark::State &state) { Run(state, marc8Long, false, conversion); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(
        (std::string(named.name) + "/Utf8CorpusFields").c_str(),
        [conversion](benchmark::State &state) { Run(state, Utf8Fields(), true, conversion); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        (std::string(named.name) + "/Utf8Field64KiB").c_str(),
        [conversion](benchmark::State &state) { Run(state, utf8Long, true, conversion); })
        ->Unit(benchmark::kMicrosecond);
  }
}

} // namespace

int main(int argc, char **argv) {
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
