// The public NormalizeCallNumber, reached late bound through the command-line tool.
#include <gtest/gtest.h>

#include <string>

#include "support/run_tool.h"

namespace vellum::cli {
namespace {

using test_support::RunTool;

// Each case runs the tool once through the shell and compares its whole standard output, final
// newline included, so a stray message there fails the case too.
TEST(CallNumberMembers, NormalizeCallNumberGivesEachSchemeItsKey) {
  struct Case {
    const char *steps;
    const char *expected;
  };
  // The single quotes keep a step one shell argument, and the raw strings leave \x escapes to the
  // step parser, which takes two digits: \x985 is octet 98, then "5". The last case runs two
  // steps, and its assignment prints the leading empty line.
  const Case cases[] = {
      {R"('NormalizeCallNumber "qa76.73 1999" 0')", "\"QA   7673     1999\"\n"},
      {R"('NormalizeCallNumber "W1 JO566K" N')", "\"W    1            JO 566 K\"\n"},
      {R"('NormalizeCallNumber "5 B4" D')", "\"005 B 4\"\n"},
      {R"('NormalizeCallNumber "A 1.1:996" S')", "\"A    1     1  \\x1F 996\"\n"},
      {R"('NormalizeCallNumber "  qa   76 " d')", "\"QA 76\"\n"},
      {R"('NormalizeCallNumber "" 0')", "\"\"\n"},
      // A UTF-8 record files O-slash as O.
      {R"(CharacterSetOut=U 'NormalizeCallNumber "PQ6613.\xC3\x985" L')",
       "\n\"PQ 6613            O 5\"\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.steps);
    int status = -1;
    EXPECT_EQ(RunTool(std::string("call ") + c.steps, status), c.expected);
    EXPECT_EQ(status, 0);
  }
}

TEST(CallNumberMembers, NormalizeCallNumberNeedsItsType) {
  int status = -1;
  // RunTool captures standard output alone, so 2>&1 brings in an error written to either stream.
  const std::string out = RunTool(R"(call 'NormalizeCallNumber "5 B4"' 2>&1)", status);
  EXPECT_NE(out.find("error 449"), std::string::npos) << out;
  EXPECT_EQ(status, 1);
}

} // namespace
} // namespace vellum::cli
