// The public FldTextFormatted, reached late bound through the command-line tool on a loaded record.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "support/record_builders.h"
#include "support/run_tool.h"

namespace vellum::cli {
namespace {

using test_support::BuildRecordText;
using test_support::kBookLeader;
using test_support::Marc;
using test_support::RunTool;

// Codes 0 to 4 pass; any other value shows code 1; an omitted code is 0. The subfields are always
// the digits and small letters, never wrapped, and iOutput comes back as it was given.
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
      {"FldTextFormatted", hex + "  iOutput = 0\n"},
      {"FldTextFormatted 0", hex + "  iOutput = 0\n"},
      {"FldTextFormatted 1", screen + "  iOutput = 1\n"},
      {"FldTextFormatted 2", "\"|a Caf\\xE9  (1) / |c J. Doe. |0 x\"\n  iOutput = 2\n"},
      {"FldTextFormatted 3", "\"|a Caf\\xE2e  (1) / |c J. Doe. |0 x\"\n  iOutput = 3\n"},
      {"FldTextFormatted 4", "\"Caf(acute)e (1) / $c J. Doe. $A Up\"\n  iOutput = 4\n"},
      {"FldTextFormatted 5", screen + "  iOutput = 5\n"},
      {"FldTextFormatted 7", screen + "  iOutput = 7\n"},
      {"FldTextFormatted 10", screen + "  iOutput = 10\n"},
      {"FldTextFormatted 13", screen + "  iOutput = 13\n"},
      {"FldTextFormatted -1", screen + "  iOutput = -1\n"},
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

} // namespace
} // namespace vellum::cli
