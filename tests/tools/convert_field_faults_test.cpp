// The built tool names each fault the load meets inside a record's fields once, and writes the
// record it keeps with the others.
#include <gtest/gtest.h>

#include <string>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "support/run_tool.h"
#include "support/scratch_folder.h"

namespace vellum {
namespace {

using namespace test_support;

class ConvertFieldFaultsTest : public ScratchFolderTest {};

std::string Written(const std::string &text) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn(text);
  return record.MarcRecordOut();
}

// A record whose 245 entry is one octet short and holds a record terminator, and whose 500 holds
// a field terminator, between two sound records: three warnings, each once, and three records.
TEST_F(ConvertFieldFaultsTest, EachFaultInsideAFieldIsNamedOnce) {
  const std::string one = SmallBookRecord();
  const std::string title = "10" + kSf + "aTitle" + kRt + "proper"; // 16 octets, at 3
  const std::string note = "  " + kSf + "aA" + kFt + "note.";       // 11 octets, at 20
  const std::string damaged = BuildRecordTextWithDirectory(
      kBookLeader, "001000300000245001600003500001200020", "id" + kFt + title + kFt + note + kFt);
  const std::string path = Write("faults.mrc", one + damaged + one);
  int status = -1;
  const std::string out = RunTool("convert --to marc " + path + " 2>&1 >/dev/null", status);
  EXPECT_EQ(status, 0);
  const std::string warning = path + ": record 2: warning: ";
  EXPECT_EQ(out,
            warning +
                "field 245 mended: its directory entry gives the length 0016, which ends 1 octet "
                "short of the field's terminator; the field is kept up to its terminator\n" +
                warning +
                "field 245 cut short: a record terminator stands inside it; the 7 octets from "
                "there to the field's end are left out\n" +
                warning +
                "field 500 cut short: a field terminator stands inside it; the 5 octets before it "
                "are kept, the 6 octets from there to the field's end are left out\n");
  const std::string records = RunTool("convert --to marc " + path + " 2>/dev/null", status);
  EXPECT_EQ(records, Written(one) + Written(damaged) + Written(one));
  // The record kept holds what the warnings say.
  const std::string kept = BuildRecordText(
      kBookLeader, {{"001", "id"}, {"245", "10" + kSf + "aTitle"}, {"500", "  " + kSf + "aA"}});
  EXPECT_EQ(Written(damaged), Written(kept));
}

} // namespace
} // namespace vellum
