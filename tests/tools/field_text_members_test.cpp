// The eight public members of the field-text conversions, reached late bound through the
// command-line tool under each output set the record can be held in.
#include <gtest/gtest.h>

#include <string>

#include "support/run_tool.h"

namespace vellum::cli {
namespace {

using test_support::RunTool;

// The same steps under every output set; what differs between the sets is the MARC-8 reading of
// C0 (a superscript under "V", the degree sign otherwise), the way into and out of the "V" set
// for the screen font, and UTF-8, where E2 and C0 are broken sequences.
TEST(FieldTextMembers, ConvertUnderEveryOutputSet) {
  const std::string steps = " 'Marc2HexDisplay \"\\x1Fa\\xC3\\xA9\\x1B\"'"
                            " 'HexDisplay2Marc \"|a\\\\&HC3\\\\&Ha9\"'"
                            " 'Hex2CharString 7'"
                            " 'Marc2MsoftAscii \"\\x1Fa\\xE2eb\\xC0\"'"
                            " 'Marc2MsoftAscii \"\\x1Fa\\xE2eb\\xC0\" 2'"
                            " 'Marc2SacoProposal \"\\x1FaEtude \\x1Fx(Cours) 25\\xC0\"'"
                            " 'Marc2OclcScreenFont \"x\\x1F\\x61\\xAF\\xC2\"'"
                            " 'OclcScreenFont2Marc \"x\\xDF\\x61\\x82\"'";
  struct Case {
    const char *set;
    const char *expected;
  };
  const Case cases[] = {
      {"V", "\n\"|a\\&HC3\\&HA9\\&H1B\"\n\"\\x1Fa\\xC3\\xA9\"\n\"\\x07\"\n"
            "\"|a \\xE9b0\"\n\"|a \\xE9b0\"\n"
            "\"Etude $x {(}Cours{)} 25deg.\"\n\"x\\xDFa[alpha]\\x82\"\n\"x\\x1Fa\\xC2\"\n"},
      {"M", "\n\"|a\\&HC3\\&HA9\\&H1B\"\n\"\\x1Fa\\xC3\\xA9\"\n\"\\x07\"\n"
            "\"|a \\xE9b\\xB0\"\n\"|a \\xE9b\\xB0\"\n"
            "\"Etude $x {(}Cours{)} 25deg.\"\n\"x\\xDFa[alpha](p)\"\n\"x\\x1Fa\\x1Bp2\\x1Bs\"\n"},
      {"O", "\n\"|a\\&HC3\\&HA9\\&H1B\"\n\"\\x1Fa\\xC3\\xA9\"\n\"\\x07\"\n"
            "\"|a \\xE9b\\xB0\"\n\"|a \\xE9b\\xB0\"\n"
            "\"Etude $x {(}Cours{)} 25deg.\"\n\"x\\xDFa[alpha](p)\"\n\"x\\x1Fa\\x1Bp2\\x1Bs\"\n"},
      {"U", "\n\"|a\\&HC3\\&HA9\\x1B\"\n\"\\x1Fa\\xC3\\xA9\"\n\"\\x07\"\n"
            "\"|a eb\"\n\"|a \\x95eb\\x95\"\n"
            "\"Etude $x {(}Cours{)} 25\"\n\"x\\x1Fa\\xAF\\xC2\"\n\"x\\xDFa\\x82\"\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.set);
    int status = -1;
    EXPECT_EQ(RunTool(std::string("call CharacterSetOut=") + c.set + steps, status), c.expected);
    EXPECT_EQ(status, 0);
  }
}

// The tool's printer is the library's default: a monospace page as wide as the environment says,
// or none.
TEST(FieldTextMembers, BreakLinesForThePrinterTheEnvironmentNames) {
  const std::string line(71, 'a');
  const std::string step = "call 'BreakLongLinesForPrinter " + line + "'";
  int status = -1;
  // 80 units without the variable: the line fits.
  EXPECT_EQ(RunTool(step, status, "env -u VELLUMCRAFTER_PRINTER_WIDTH"), "\"" + line + "\"\n");
  EXPECT_EQ(status, 0);
  // 20.5 rounds to 20 units: a line without a break character is cut after 60 octets.
  EXPECT_EQ(RunTool(step, status, "VELLUMCRAFTER_PRINTER_WIDTH=20.5"),
            "\"" + line.substr(0, 60) + "\\x0D\\x0A     " + line.substr(60) + "\"\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(RunTool(step, status, "VELLUMCRAFTER_PRINTER_WIDTH=none"),
            "error 484 (MarcClass): Problem getting printer information from the system. Make sure "
            "the printer is set up correctly.\n");
  EXPECT_EQ(status, 1);
}

} // namespace
} // namespace vellum::cli
