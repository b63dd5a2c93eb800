#include "call_steps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace vellum::cli {
namespace {

TEST(CallSteps, ParsesCallsWithQuotesEscapesAndWrites) {
  ParsedStep s = ParseStep(R"(SafeStuff "a b\x1Fc" 2 1 X\t)");
  EXPECT_EQ(s.member, "SafeStuff");
  EXPECT_FALSE(s.isPut);
  ASSERT_EQ(s.args.size(), 4u);
  EXPECT_EQ(s.args[0], "a b\x1F"
                       "c");
  EXPECT_EQ(s.args[3], "X\t");

  s = ParseStep(R"(FldText="\x1Fa two words \"q\"")");
  EXPECT_TRUE(s.isPut);
  ASSERT_EQ(s.args.size(), 1u);
  EXPECT_EQ(s.args[0], "\x1F"
                       "a two words \"q\"");

  s = ParseStep("Nuc=");
  EXPECT_TRUE(s.isPut);
  EXPECT_EQ(s.args, std::vector<std::string>{""});
}

TEST(CallSteps, ReadsFileArguments) {
  const std::string path = ::testing::TempDir() + "call_steps_arg.bin";
  {
    std::ofstream out(path, std::ios::binary);
    out << std::string("ab\0\x1D", 4);
  }
  ParsedStep s = ParseStep("MarcRecordIn=@" + path);
  ASSERT_EQ(s.args.size(), 1u);
  EXPECT_EQ(s.args[0], std::string("ab\0\x1D", 4));
  std::remove(path.c_str());
  EXPECT_THROW(ParseStep("X @/no/such/file"), std::invalid_argument);
}

TEST(CallSteps, RejectsMalformedSteps) {
  EXPECT_THROW(ParseStep(""), std::invalid_argument);
  EXPECT_THROW(ParseStep("X \"open"), std::invalid_argument);
  EXPECT_THROW(ParseStep(R"(X \x4)"), std::invalid_argument);
  EXPECT_THROW(ParseStep("X=a b"), std::invalid_argument);
}

TEST(CallSteps, FormatsValues) {
  EXPECT_EQ(FormatValue(Variant("a\x1F\xC3\xA9\"")), "\"a\\x1F\\xC3\\xA9\"\"");
  EXPECT_EQ(FormatValue(Variant(true)), "True");
  EXPECT_EQ(FormatValue(Variant(Long{-5})), "-5");
  EXPECT_EQ(FormatValue(Variant()), "");
}

TEST(CallSteps, RunsStepsAndReportsErrorsWithoutStopping) {
  Utf8Vellumcrafter o;
  std::string out;
  EXPECT_TRUE(RunStep(o, "CharacterSetOut=u", out));
  EXPECT_TRUE(RunStep(o, "CharacterSetOut", out));
  EXPECT_FALSE(RunStep(o, "CharacterSetOut=Q", out));
  EXPECT_FALSE(RunStep(o, "Bogus 1 2", out));
  EXPECT_FALSE(RunStep(o, "CharacterSetOut 1", out));
  EXPECT_EQ(out,
            "\n\"U\"\n"
            "error 380 (MarcClass): Invalid value for CharacterSetOut property: Q\n"
            "error 438 (Vellumcrafter): Object doesn't support this property or method: Bogus\n"
            "error 450 (Vellumcrafter): Wrong number of arguments or invalid property "
            "assignment: CharacterSetOut\n");
}

// The MARC-8 translators write their results through by-reference arguments; the G1 set of
// TranslateMarc2Utf8Text is taken by value and not written back.
TEST(CallSteps, TranslatorsReportTheirByReferenceResults) {
  Utf8Vellumcrafter o;
  std::string out;
  EXPECT_TRUE(
      RunStep(o, R"(TranslateMarc2Utf8OneField B 245 05 "\x1FaThe \xE2ecole" False False)", out));
  EXPECT_TRUE(RunStep(o, R"(TranslateMarc2Utf8Text "(N" s 500 "Ab\xFF" False False)", out));
  EXPECT_EQ(out, "\n"
                 "  sIndicators = \"04\"\n"
                 "  sField = \"\\x1FaThe e\\xCC\\x81cole\"\n"
                 "  bChanged = True\n"
                 "  bError = False\n"
                 "\n"
                 "  sMarc8CharacterSetCode0 = \"(N\"\n"
                 "  sText = \"\\xD0\\xB0\\xD0\\x91[MARC+FF]\"\n"
                 "  bChanged = True\n"
                 "  bError = True\n");
}

// The UTF-8 to MARC-8 translator under each MARC-8 output set: the script small l has an octet
// of its own in "V" and "O"; the sharp s has none in "V".
TEST(CallSteps, Utf8ToMarc8TranslatorUnderEachOutputSet) {
  Utf8Vellumcrafter o;
  std::string out;
  for (const char *set : {"M", "O", "V"}) {
    EXPECT_TRUE(RunStep(o, std::string("CharacterSetOut=") + set, out));
    EXPECT_TRUE(RunStep(
        o, R"(TranslateUtf82MarcOneField "" 500 "\x1Fa\xE2\x84\x93\xC3\x9F" False False)", out));
  }
  EXPECT_TRUE(RunStep(o, "TranslateUtf8Text2Marc 1 x", out));
  const std::string tail = "  bChanged = True\n";
  EXPECT_EQ(out, "\n\n"
                 "  sMarc8CharacterSetCodes = \"\"\n"
                 "  sText = \"\\x1Fa\\xC1\\xC7\"\n" +
                     tail +
                     "  bError = False\n"
                     "\n\n"
                     "  sMarc8CharacterSetCodes = \"\"\n"
                     "  sText = \"\\x1Fa\\xBE\\xC7\"\n" +
                     tail +
                     "  bError = False\n"
                     "\n\n"
                     "  sMarc8CharacterSetCodes = \"\"\n"
                     "  sText = \"\\x1Fa\\xA0&#x00df;\"\n" +
                     tail +
                     "  bError = True\n"
                     "\n"
                     "  X = \"1\"\n"
                     "  Y = \"x\"\n");
}

// Windows-1252 input: MARC-8 of the default output set, then decomposed UTF-8.
TEST(CallSteps, MsoftAscii2MarcFollowsTheOutputSet) {
  Utf8Vellumcrafter o;
  std::string out;
  EXPECT_TRUE(RunStep(o, R"(MsoftAscii2Marc "caf\xE9 \xB2")", out));
  EXPECT_TRUE(RunStep(o, "CharacterSetOut=U", out));
  EXPECT_TRUE(RunStep(o, R"(MsoftAscii2Marc "caf\xE9 \xB2")", out));
  EXPECT_EQ(out, "\"caf\\xE2e \\xC2\"\n"
                 "\n"
                 "\"cafe\\xCC\\x81 \\xC2\\xB2\"\n");
}

// A caller can set up a legacy octet table and translate any text with it; the code is converted
// like any Variant ("2.5" gives 2), and one that is no number is refused.
TEST(CallSteps, SetUpTranslationThenTranslateAPiece) {
  Utf8Vellumcrafter o;
  std::string out;
  EXPECT_TRUE(RunStep(o, "SetUpTranslation 0", out));
  EXPECT_TRUE(RunStep(o, R"(Translate880FieldTranslateThePiece "x\xC1y" False)", out));
  EXPECT_TRUE(RunStep(o, R"(SetUpTranslation "4")", out));
  EXPECT_TRUE(RunStep(o, R"(Translate880FieldTranslateThePiece "\x90\xC0" False)", out));
  EXPECT_TRUE(RunStep(o, R"(SetUpTranslation "2.5")", out));
  EXPECT_TRUE(RunStep(o, R"(Translate880FieldTranslateThePiece "\xBE" False)", out));
  EXPECT_FALSE(RunStep(o, R"(SetUpTranslation "")", out));
  EXPECT_EQ(out, "\n  Translation = \"0\"\n"
                 "\n  sPiece = \"x\\xBEy\"\n  bChanged = True\n"
                 "\n  Translation = \"4\"\n"
                 "\n  sPiece = \"\\xC0\\x1Bp0\\x1Bs\"\n  bChanged = True\n"
                 "\n  Translation = \"2.5\"\n"
                 "\n  sPiece = \"\\xC1\"\n  bChanged = True\n"
                 "error 13 (Vellumcrafter): Type mismatch\n");
}

// A MARC-8 record loaded into UTF-8 through the late-bound interface: no 066, leader/09 "a",
// the set it was read in kept; back in MARC-8, 066 is made again from its 880 fields; leader/09
// given "a" switches the record to UTF-8 once more.
TEST(CallSteps, RecordsTranslateBetweenMarc8AndUtf8) {
  const std::string record =
      std::string(VELLUM_CORPUS_DIR) + "/records/marc-perl/MARC-Charset/cyrillic.marc";
  Utf8Vellumcrafter o;
  std::string out;
  const std::vector<std::string> steps = {"CharacterSetIn=M",
                                          "CharacterSetOut=U",
                                          "MarcRecordIn=@" + record,
                                          "CharacterSetIn",
                                          "MarcRecordTranslated",
                                          "Leader",
                                          "FldFindFirst 066",
                                          "CharacterSetOut=M",
                                          "FldFindFirst 066",
                                          "FldText",
                                          "Leader",
                                          "ChangeLeaderValue 9 a",
                                          "CharacterSetOut",
                                          "FldFindFirst 066",
                                          "CharacterizeCharacterSet"};
  for (const std::string &step : steps) {
    EXPECT_TRUE(RunStep(o, step, out)) << step;
  }
  EXPECT_EQ(out, "\n\n\n\"M\"\nTrue\n\"01211nas a2200301 a 4500\"\nFalse\n\nTrue\n"
                 "\"\\x1Fc(N\\x1Fc(Q\"\n\"01211nas  2200301 a 4500\"\n\n\"U\"\nFalse\n\"M\"\n");
}

} // namespace
} // namespace vellum::cli
