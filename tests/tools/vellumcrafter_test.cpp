#include <gtest/gtest.h>

#include <string>

#include "support/run_tool.h"

namespace vellum::cli {
namespace {

using test_support::RunTool;

TEST(CommandLineTool, CallRunsStepsOnOneInstance) {
  int status = -1;
  EXPECT_EQ(RunTool("call 'SafeStuff abc 2 1 X' 'Rat abcabc bc'", status), "\"aXc\"\n5\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(RunTool("call 'CharacterSetOut=Z' 'CharacterSetOut=U' CharacterSetOut", status),
            "error 380 (MarcClass): Invalid value for CharacterSetOut property: Z\n\n\"U\"\n");
  EXPECT_EQ(status, 1);
  RunTool("frobnicate", status);
  EXPECT_EQ(status, 2);
}

// The command-line tool reaches the members late bound like any other.
TEST(CommandLineTool, CallReadsNamedCharactersAfterTheOutputSetChanges) {
  int status = -1;
  EXPECT_EQ(RunTool("call MarcDegree CharacterSetOut=M MarcDegree CharacterSetOut=U MarcDegree "
                    "MarcUmlaut MarcNonSortEnd",
                    status),
            "\"\\x90\"\n\n\"\\xC0\"\n\n\"\\xC2\\xB0\"\n\"\\xCC\\x88\"\n\"\\x89\"\n");
  EXPECT_EQ(status, 0);
}

// Without a terminal the message box shows its text on the error stream and answers its default
// button (Yes for Yes/No) without waiting for input.
TEST(CommandLineTool, CallAnswersTheMessageBoxDefaultWithoutATerminal) {
  int status = -1;
  EXPECT_EQ(RunTool("call 'MyMsgBox \"hello\" 4 \"Title\"' </dev/null 2>&1", status),
            "Title:\nhello\n6\n");
  EXPECT_EQ(status, 0);
}

} // namespace
} // namespace vellum::cli
