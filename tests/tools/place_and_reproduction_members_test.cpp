// The public 533/539 and place-name members, reached late bound through the command-line tool,
// by-reference arguments included.
#include <gtest/gtest.h>

#include <string>

#include "support/run_tool.h"

namespace vellum::cli {
namespace {

using test_support::RunTool;

// The 15 characters after $7 are cut by position: s goes to $a, 1982 to $b, nyu to $d and the
// final a to $g, while blank positions yield no subfield. On the way back short values are filled
// with |, so 198 becomes "198|" and fr becomes "fr|". An empty field gives | in the first position
// and blanks after it.
TEST(PlaceAndReproductionMembers, ReproductionDataBothWays) {
  int status = -1;
  // Raw strings keep \x1F as four characters for the tool to turn into the delimiter; the expected
  // text doubles its backslashes because the tool prints the octet in that same escaped form.
  const std::string out = RunTool(R"cmd(call 'Convert533Sfd7To539 "\x1F7s1982    nyu  a"')cmd"
                                  R"cmd( 'Convert539To533Sfd7 "\x1Fas\x1Fb198\x1Fdfr"')cmd"
                                  R"cmd( 'Convert539To533Sfd7 ""')cmd",
                                  status);
  EXPECT_EQ(out, "\"\\x1Fas\\x1Fb1982\\x1Fdnyu\\x1Fga\"\n"
                 "\"s198|    fr|   \"\n"
                 "\"|              \"\n");
  EXPECT_EQ(status, 0);
}

// The heading comes back through its by-reference argument unchanged; the practice is an option
// of the object that lasts across calls.
TEST(PlaceAndReproductionMembers, IndirectSubdivisionFormAndThePractice) {
  int status = -1;
  // All steps share one run because the option lives in the object, and their order matters: the
  // default is read and used before the assignment. The cmd delimiter is needed since the headings
  // contain a parenthesis followed by a quote, which would end a plain raw string.
  const std::string out = RunTool(R"cmd(call 'AustralianSubdivisionPractice')cmd"
                                  R"cmd( 'IndirectSubdivisionForm "\x1FaSydney (N.S.W.)"')cmd"
                                  R"cmd( 'AustralianSubdivisionPractice=True')cmd"
                                  R"cmd( 'AustralianSubdivisionPractice')cmd"
                                  R"cmd( 'IndirectSubdivisionForm "\x1FaSydney (N.S.W.)"')cmd"
                                  R"cmd( 'IndirectSubdivisionForm "Naples (Kingdom)"')cmd",
                                  status);
  // With the practice off, Sydney goes under Australia and keeps its qualifier; with it on, N.S.W.
  // is spelled out as the first $z and leaves the city. The assignment prints just an empty line.
  // A heading without a delimiter, like the Naples one, comes back as it went in.
  EXPECT_EQ(out, "False\n"
                 "\"\\x1FzAustralia\\x1FzSydney (N.S.W.)\"\n"
                 "  sHeading = \"\\x1FaSydney (N.S.W.)\"\n"
                 "\n"
                 "True\n"
                 "\"\\x1FzNew South Wales\\x1FzSydney\"\n"
                 "  sHeading = \"\\x1FaSydney (N.S.W.)\"\n"
                 "\"Naples (Kingdom)\"\n"
                 "  sHeading = \"Naples (Kingdom)\"\n");
  EXPECT_EQ(status, 0);
}

TEST(PlaceAndReproductionMembers, QuebecInTheRecordsEncoding) {
  int status = -1;
  const std::string out = RunTool(R"cmd(call 'IndirectSubdivisionForm "\x1FaQuebec (Quebec)"')cmd"
                                  R"cmd( 'CharacterSetOut=U')cmd"
                                  R"cmd( 'IndirectSubdivisionForm "\x1FaQuebec (Quebec)"')cmd",
                                  status);
  // The same unaccented heading gives an accented province twice, encoded differently: by default
  // the acute E2 stands before its e, while under U the combining mark CC 81 follows it. The city
  // in the second $z stays unaccented.
  EXPECT_EQ(out, "\"\\x1FzQu\\xE2ebec (Province)\\x1FzQuebec\"\n"
                 "  sHeading = \"\\x1FaQuebec (Quebec)\"\n"
                 "\n"
                 "\"\\x1FzQue\\xCC\\x81bec (Province)\\x1FzQuebec\"\n"
                 "  sHeading = \"\\x1FaQuebec (Quebec)\"\n");
  EXPECT_EQ(status, 0);
}

TEST(PlaceAndReproductionMembers, ExpandPlaceAbbreviationWritesBothTexts) {
  int status = -1;
  const std::string out =
      RunTool(R"cmd(call 'ExpandPlaceAbbreviation Calif. "Fresno (Calif.)" Fresno')cmd"
              R"cmd( 'ExpandPlaceAbbreviation D.C. "Washington (D.C.)" Washington')cmd"
              R"cmd( 'IndirectSubdivisionFormIsJurisdiction "EXTINCT CITY"')cmd"
              R"cmd( 'IndirectSubdivisionFormIsJurisdiction lake')cmd",
              status);
  // A call without a result prints an empty line, then its by-reference arguments. Calif. expands
  // to California and leaves plain Fresno, whereas D.C. gives an empty sZ2 and the field keeps its
  // qualifier, so callers must allow for no expansion.
  EXPECT_EQ(out, "\n"
                 "  sZ2 = \"California\"\n"
                 "  sField = \"Fresno\"\n"
                 "\n"
                 "  sZ2 = \"\"\n"
                 "  sField = \"Washington (D.C.)\"\n"
                 "True\n"
                 "  sIn = \"EXTINCT CITY\"\n"
                 "False\n"
                 "  sIn = \"lake\"\n");
  EXPECT_EQ(status, 0);
}

} // namespace
} // namespace vellum::cli
