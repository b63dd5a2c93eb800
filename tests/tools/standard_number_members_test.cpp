// The public standard-number and series-pattern members, reached late bound through the
// command-line tool.
#include <gtest/gtest.h>

#include <string>

#include "support/run_tool.h"

namespace vellum::cli {
namespace {

using test_support::RunTool;

TEST(StandardNumberMembers, EachMemberAnswersThroughTheTool) {
  struct Case {
    const char *step;
    const char *expected;
  };
  const Case cases[] = {
      {"CheckISXN 0-306-40615-2", "True\n"},
      {"CheckISXN \"0306406152 (pbk.)\"", "False\n"},
      {"CheckISXN M-2306-7118-7", "True\n"},
      {"ConvertISBN10To13 \"0-306-40615-2 (v. 1-2)\"", "\"9780306406157 (v. 1-2)\"\n"},
      {"ConvertISBN10To13 0-8044-2957-x", "\"9780804429573\"\n"},
      {"ConvertISBN13To10 978-0-8044-2957-3", "\"080442957X\"\n"},
      {"ConvertISBN13To10 979-0-2600-0043-8", "\"979-0-2600-0043-8\"\n"},
      {"ReduceSeriesNumberingToPattern1 \"new ser., v. 10\"", "\"V 0\"\n"},
      {"ReduceSeriesNumberingToPattern2 \"Bd. 23, Heft 4\"", "\"Bd. 0, Heft 0\"\n"},
      {"ReduceSeriesNumberingToPattern2 \"ser. B, v. 3\"", "\"ser. A, v. 0\"\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.step);
    int status = -1;
    EXPECT_EQ(RunTool(std::string("call '") + c.step + "'", status), c.expected);
    EXPECT_EQ(status, 0);
  }
}

// The UTF-8 pattern reads the record's own set: a lone capital beyond ASCII stands for a letter.
TEST(StandardNumberMembers, PatternsFollowTheSetTheRecordIsHeldIn) {
  int status = -1;
  const std::string out =
      RunTool("call CharacterSetOut=U 'ReduceSeriesNumberingToPattern2 \"ser. \xCE\x94, v. 3\"' "
              "'ReduceSeriesNumberingToPattern1 \"To\xCC\x88m 12\"'",
              status);
  EXPECT_EQ(out, "\n\"ser. A, v. 0\"\n\"TOM 0\"\n");
  EXPECT_EQ(status, 0);
}

} // namespace
} // namespace vellum::cli
