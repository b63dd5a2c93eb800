// The public members of the authority, heading and holdings tests, reached late bound through the
// command-line tool, the by-reference result included.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "support/record_builders.h"
#include "support/run_tool.h"

namespace vellum::cli {
namespace {

using test_support::BuildRecordText;
using test_support::Marc;
using test_support::RunTool;

// An authority record in a file the tool reads through @PATH; removed with the object.
class RecordFile {
public:
  explicit RecordFile(const std::string &text)
      : path_(::testing::TempDir() + "record_test_members_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".mrc") {
    std::ofstream(path_, std::ios::binary) << text;
  }
  ~RecordFile() { std::remove(path_.c_str()); }
  RecordFile(const RecordFile &) = delete;
  RecordFile &operator=(const RecordFile &) = delete;
  const std::string &path() const { return path_; }

private:
  std::string path_;
};

const std::string kAuthorityLeader = "00000nz  a2200000n  4500";

TEST(RecordTestMembers, NationalAuthorityRecordHandsBackTheDecidingField) {
  struct Case {
    const char *name;
    std::string leader;
    std::string field035;
    const char *expected;
  };
  const Case cases[] = {
      {"035 with DLC", kAuthorityLeader, Marc("  $a(DLC)n 123"),
       "True\n  sReturnedAuthorityStandardNumber = \"035: \\x1Fa(DLC)n 123\"\n"},
      {"035 prefix", kAuthorityLeader, Marc("  $ash 456"),
       "True\n  sReturnedAuthorityStandardNumber = \"\"\n"},
      {"bibliographic", test_support::kBookLeader, Marc("  $a(DLC)n 123"),
       "False\n  sReturnedAuthorityStandardNumber = \"\"\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const RecordFile file(BuildRecordText(c.leader, {{"001", "a1"}, {"035", c.field035}}));
    int status = -1;
    const std::string out = RunTool(
        "call MarcRecordIn=@" + file.path() + " 'NationalAuthorityRecord \"stale\"'", status);
    EXPECT_EQ(out, std::string("\n") + c.expected);
    EXPECT_EQ(status, 0);
  }
}

// "Rev." is an abbreviation in UTF-8 text only.
TEST(RecordTestMembers, FullStopCodeFollowsTheOutputSet) {
  int status = -1;
  EXPECT_EQ(RunTool("call 'IsTheFullStopAtTheEndProbablyIntegral \"Smith, John, Rev.\"'"
                    " 'IsTheFullStopAtTheEndProbablyIntegral \"Smith, John, 1900-1990.\"'"
                    " CharacterSetOut=U"
                    " 'IsTheFullStopAtTheEndProbablyIntegral \"Smith, John, Rev.\"'",
                    status),
            "3\n2\n\n1\n");
  EXPECT_EQ(status, 0);
}

// The local rules need the database code; without it (the optional argument left out) a call
// number on order still counts.
TEST(RecordTestMembers, TestForCallNumberWithAndWithoutTheDatabaseCode) {
  int status = -1;
  EXPECT_EQ(RunTool("call 'TestForCallNumber \" \" \"\\x1FhOn order\" QORVA'"
                    " 'TestForCallNumber \" \" \"\\x1FhOn order\"'"
                    " 'TestForCallNumber \" \" \"\\x1Fbmain\"'",
                    status),
            "False\nTrue\nFalse\n");
  EXPECT_EQ(status, 0);
}

} // namespace
} // namespace vellum::cli
