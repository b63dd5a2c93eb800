// The public FldTextFormatted, reached late bound through the command-line tool on a loaded record.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/marc_fields.h"
#include "support/record_builders.h"
#include "support/run_tool.h"

namespace vellum::cli {
namespace {

using test_support::BuildRecordText;
using test_support::kBookLeader;
using test_support::Marc;
using test_support::ReadFileBytes;
using test_support::RecordsOf;
using test_support::RunTool;

const std::filesystem::path kCorpus = VELLUM_CORPUS_DIR;

std::size_t CountLinesStartingWith(const std::string &text, const std::string &start) {
  std::size_t count = text.starts_with(start) ? 1 : 0;
  for (auto at = text.find("\n" + start); at != std::string::npos;
       at = text.find("\n" + start, at + 1))
    ++count;
  return count;
}

// Codes 0 to 4 pass; any other value shows code 1; an omitted code is 0. The subfields are always
// the digits and small letters, never wrapped. iOutput is only read, so the tool prints no line
// for it.
TEST(DisplayMembers, FldTextFormattedMapsItsCode) {
  const std::string path = ::testing::TempDir() + "display_members_record.mrc";
  {
    std::ofstream out(path, std::ios::binary);
    out << BuildRecordText(
        kBookLeader, {{"001", "ocm1"},
                      {"245", "10" + Marc("$aCaf\xE2") + "e  (1) /" + Marc("$AUp$cJ. Doe.$0x")}});
  }
  const std::string hex = "\"|a Caf\\&HE2e  (1) / |c J. Doe. |0 x\"\n";
  const std::string screen = "\"|a Caf\\xE9 (1) / |c J. Doe. |0 x\"\n";
  struct Case {
    const char *step;
    std::string expected;
  };
  const Case cases[] = {
      {"FldTextFormatted", hex},
      {"FldTextFormatted 0", hex},
      {"FldTextFormatted 1", screen},
      {"FldTextFormatted 2", "\"|a Caf\\xE9  (1) / |c J. Doe. |0 x\"\n"},
      {"FldTextFormatted 3", "\"|a Caf\\xE2e  (1) / |c J. Doe. |0 x\"\n"},
      {"FldTextFormatted 4", "\"Caf(acute)e (1) / $c J. Doe. $A Up\"\n"},
      {"FldTextFormatted 5", screen},
      {"FldTextFormatted 7", screen},
      {"FldTextFormatted 10", screen},
      {"FldTextFormatted 13", screen},
      {"FldTextFormatted -1", screen},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.step);
    int status = -1;
    const std::string out =
        RunTool("call MarcRecordIn=@" + path + " 'FldFindFirst 245' '" + c.step + "'", status);
    EXPECT_EQ(out, "\nTrue\n" + c.expected);
    EXPECT_EQ(status, 0);
  }
  std::remove(path.c_str());
}

// The record display members late bound, on the first record of a music file and of a MARC-8
// file: each gives its text, the raw form line for line with the fields as stored.
TEST(DisplayMembers, RecordDisplayOnCorpusRecords) {
  struct Case {
    const char *file;
    const char *rawLine; // a line TextRaw holds, as the tool writes it
  };
  const Case cases[] = {
      {"records/file_marc/music.mrc", "245:04: |a The Modern Jazz Quartet : |b The legendary "
                                      "profile. --\\x0D\\x0A"},
      {"records/solrmarc/uva_001_2000.mrc", " 001     u1\\x0D\\x0A"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    const std::string bytes = ReadFileBytes(kCorpus / c.file);
    const auto records = RecordsOf(bytes);
    ASSERT_FALSE(records.empty());
    const std::string path = ::testing::TempDir() + "display_members_corpus.mrc";
    {
      std::ofstream out(path, std::ios::binary);
      out << records.front();
    }
    int status = -1;
    const std::string out = RunTool(
        "call MarcRecordIn=@" + path + " TextRaw 'TextFormatted 0' 'TextFormatted 1'", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find(c.rawLine), std::string::npos) << out.substr(0, 400);
    // Three quoted results after the load's empty answer: raw, hexadecimal and screen forms.
    EXPECT_EQ(CountLinesStartingWith(out, "\""), 3u) << out.substr(0, 400);
    EXPECT_NE(out.find("\"Rec stat: "), std::string::npos);
    std::remove(path.c_str());
  }
}

// convert --to text and --to raw over whole corpus files: every record shown, once.
TEST(DisplayMembers, ConvertShowsEveryRecordOfCorpusFiles) {
  const char *files[] = {"records/file_marc/music.mrc", "records/solrmarc/uva_001_2000.mrc"};
  for (const char *file : files) {
    SCOPED_TRACE(file);
    const std::string bytes = ReadFileBytes(kCorpus / file);
    const std::size_t records = RecordsOf(bytes).size();
    ASSERT_GT(records, 0u);
    for (const std::string to : {"text", "raw"}) {
      SCOPED_TRACE(to);
      const std::string path = ::testing::TempDir() + "display_members_convert." + to;
      int status = -1;
      RunTool("convert --to " + to + " -o " + path + " " + (kCorpus / file).string(), status);
      EXPECT_EQ(status, 0);
      std::ifstream in(path, std::ios::binary);
      const std::string shown((std::istreambuf_iterator<char>(in)), {});
      // The raw form starts each record with its leader line, the text form with its fixed-field
      // block.
      EXPECT_EQ(CountLinesStartingWith(shown, to == "raw" ? " 000 " : "Rec stat: "), records);
      std::remove(path.c_str());
    }
  }
}

} // namespace
} // namespace vellum::cli
