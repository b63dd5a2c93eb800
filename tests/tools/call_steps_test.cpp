#include "call_steps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "platform/message_box.h"
#include "vellumcrafter/dispatch.h"

namespace vellum::cli {
namespace {

TEST(CallSteps, ParsesCallsWithQuotesEscapesAndWrites) {
  ParsedStep s = ParseStep(R"(SafeStuff "a b\x1Fc" 2 1 X\t)");
  EXPECT_EQ(s.member, "SafeStuff");
  EXPECT_FALSE(s.byId);
  EXPECT_FALSE(s.isPut);
  ASSERT_EQ(s.args.size(), 4u);
  EXPECT_EQ(s.args[0], Variant("a b\x1F"
                               "c"));
  EXPECT_EQ(s.args[3], Variant("X\t"));

  s = ParseStep(R"(FldText="\x1Fa two words \"q\"")");
  EXPECT_TRUE(s.isPut);
  ASSERT_EQ(s.args.size(), 1u);
  EXPECT_EQ(s.args[0], Variant("\x1F"
                               "a two words \"q\""));

  s = ParseStep("Nuc=");
  EXPECT_TRUE(s.isPut);
  EXPECT_EQ(s.args, std::vector<Variant>{Variant("")});
}

// A member named by its dispatch identifier; unquoted Null and Empty are those values, anything
// quoted or escaped is text.
TEST(CallSteps, ParsesIdentifiersNullAndEmpty) {
  ParsedStep s = ParseStep("0x600300C5 abcdef 3 2 XY");
  EXPECT_TRUE(s.byId);
  EXPECT_EQ(static_cast<std::uint32_t>(s.id), 0x600300C5u);
  EXPECT_EQ(s.args.size(), 4u);

  s = ParseStep("0X6803000a=U");
  EXPECT_TRUE(s.byId);
  EXPECT_TRUE(s.isPut);
  EXPECT_EQ(static_cast<std::uint32_t>(s.id), 0x6803000Au);

  s = ParseStep(R"(X Null Empty "Null" "Empty" Nul\x6C null Nulls)");
  EXPECT_EQ(s.args,
            (std::vector<Variant>{Variant(Null{}), Variant(), Variant("Null"), Variant("Empty"),
                                  Variant("Null"), Variant("null"), Variant("Nulls")}));

  EXPECT_EQ(ParseStep("Nuc=Null").args, std::vector<Variant>{Variant(Null{})});
  EXPECT_EQ(ParseStep("Nuc=Empty").args, std::vector<Variant>{Variant()});
}

TEST(CallSteps, ReadsFileArguments) {
  const std::string path = ::testing::TempDir() + "call_steps_arg.bin";
  {
    std::ofstream out(path, std::ios::binary);
    out << std::string("ab\0\x1D", 4);
  }
  ParsedStep s = ParseStep("MarcRecordIn=@" + path);
  ASSERT_EQ(s.args.size(), 1u);
  EXPECT_EQ(s.args[0], Variant(std::string("ab\0\x1D", 4)));
  std::remove(path.c_str());
  EXPECT_THROW(ParseStep("X @/no/such/file"), std::invalid_argument);
}

TEST(CallSteps, RejectsMalformedSteps) {
  for (const char *step :
       {"", "X \"open", R"(X \x4)", "X=a b", "0x1234 1", "0x6003009G", "0x600300C50=1"}) {
    EXPECT_THROW(ParseStep(step), std::invalid_argument) << step;
  }
}

TEST(CallSteps, FormatsValues) {
  EXPECT_EQ(FormatValue(Variant("a\x1F\xC3\xA9\"")), "\"a\\x1F\\xC3\\xA9\"\"");
  EXPECT_EQ(FormatValue(Variant(true)), "True");
  EXPECT_EQ(FormatValue(Variant(Long{-5})), "-5");
  EXPECT_EQ(FormatValue(Variant()), "");
  EXPECT_EQ(FormatValue(Variant(Null{})), "Null");

  VARIANT v;
  VcVariantInit(&v);
  EXPECT_EQ(FormatValue(v), "");
  v.vt = VT_I2;
  v.iVal = -7;
  EXPECT_EQ(FormatValue(v), "-7");
  v.vt = VT_BOOL;
  v.boolVal = VARIANT_TRUE;
  EXPECT_EQ(FormatValue(v), "True");
  v.vt = VT_BSTR;
  v.bstrVal = VcSysAllocStringLen("a\0b", 3);
  EXPECT_EQ(FormatValue(v), "\"a\\x00b\"");
  VARIANT reference;
  VcVariantInit(&reference);
  reference.vt = VT_BYREF | VT_VARIANT;
  reference.pvarVal = &v;
  EXPECT_EQ(FormatValue(reference), "\"a\\x00b\"");
  VcVariantClear(&v);
  v.vt = VT_DATE;
  EXPECT_EQ(FormatValue(v), "(VARTYPE 0x0007)");
}

// Each step's output on one object, in order: calls and property accesses by name and by
// identifier, Null and Empty against the text "Null", and the text of every failure a host shows.
TEST(CallSteps, RunsStepsAndReportsErrorsWithoutStopping) {
  struct Case {
    const char *step;
    bool ok;
    const char *output;
  };
  const Case cases[] = {
      {"SafeStuff abc 2 1 X", true, "\"aXc\"\n"},
      {"0x600300C5 abcdef 3 2 XY", true, "\"abXYef\"\n"},
      {"0x68030004=u", true, "\n"},
      {"0x68030004", true, "\"U\"\n"},
      {"characterSETout", true, "\"U\"\n"},
      {"Nuc=\"Null\"", true, "\n"},
      {"Nuc", true, "\"Null\"\n"},
      {"Nuc=Empty", true, "\n"},
      {"Nuc", true, "\"\"\n"},
      {"SafeStuff \"Null\" 2 1 X", true, "\"NXll\"\n"},
      {"SafeStuff Empty 1 0 X", true, "\"X\"\n"},
      // A String parameter cannot take Null; SafeStuff's position is a Variant it converts itself.
      {"SafeStuff Null 2 1 X", false, "error 13 (Vellumcrafter): Type mismatch\n"},
      {"SafeStuff abc Null 1 X", false, "error 94 (Vellumcrafter): Invalid use of Null\n"},
      {"Nuc=Null", false, "error 13 (Vellumcrafter): Type mismatch\n"},
      {"CharacterSetOut=Q", false,
       "error 380 (MarcClass): Invalid value for CharacterSetOut property: Q\n"},
      {"Bogus 1 2", false,
       "error 438 (Vellumcrafter): Object doesn't support this property or method: Bogus\n"},
      {"0x12345678", false,
       "error 438 (Vellumcrafter): Object doesn't support this property or method: 0x12345678\n"},
      {"IsAuthority=True", false,
       "error 438 (Vellumcrafter): Object doesn't support this property or method: IsAuthority\n"},
      {"CharacterSetOut 1", false,
       "error 450 (Vellumcrafter): Wrong number of arguments or invalid property assignment: "
       "CharacterSetOut\n"},
      {"0x600300A8 1", false, "error 449 (Vellumcrafter): Argument not optional: Marc008Length\n"},
      {"Get008Value abc 1", false, "error 13 (Vellumcrafter): Type mismatch\n"},
      {"Get008Value 99999 1", false, "error 6 (Vellumcrafter): Overflow\n"},
      {"SetUpTranslation \"\"", false, "error 13 (Vellumcrafter): Type mismatch\n"},
      {"0x60030", false,
       "error 5 (vellumcrafter): a dispatch identifier is 0x and eight hexadecimal digits\n"},
      {"CharacterSetOut", true, "\"U\"\n"},
  };
  ScriptObject object;
  ASSERT_NE(object.Get(), nullptr);
  for (const Case &c : cases) {
    std::string out;
    EXPECT_EQ(RunStep(object.Get(), c.step, out), c.ok) << c.step;
    EXPECT_EQ(out, c.output) << c.step;
  }
}

// A failure that is no automation error shows its status, with the error information the
// library leaves: here an object used on a thread other than the one that created it.
TEST(CallSteps, ShowsOtherStatusesInHexadecimal) {
  ScriptObject object;
  ASSERT_NE(object.Get(), nullptr);
  std::string out;
  bool ok = true;
  std::thread([&] { ok = RunStep(object.Get(), "Nuc=X", out); }).join();
  EXPECT_FALSE(ok);
  EXPECT_TRUE(out.starts_with("error 0x8001010E")) << out;
  out.clear();
  EXPECT_TRUE(RunStep(object.Get(), "Nuc", out));
  EXPECT_EQ(out, "\"\"\n");
  EXPECT_FALSE(RunStep(nullptr, "Nuc", out));
}

// By-reference arguments the member writes are printed after the result, under their parameter
// names; one the member keeps (XMLRecordOut's form, SetUpTranslation's code) is not.
TEST(CallSteps, PrintsWrittenByReferenceArguments) {
  ScriptObject object;
  std::string out;
  EXPECT_TRUE(RunStep(object.Get(), R"s(0x6003009F "\x1FaSydney (N.S.W.)")s", out));
  EXPECT_EQ(out, "\"\\x1FzAustralia\\x1FzSydney (N.S.W.)\"\n"
                 "  sHeading = \"\\x1FaSydney (N.S.W.)\"\n");
  out.clear();
  EXPECT_TRUE(RunStep(object.Get(), R"(XMLRecordOut "4")", out));
  EXPECT_TRUE(out.starts_with("\"<?xml ")) << out;
  EXPECT_TRUE(out.ends_with("</marc:collection>\"\n")) << out;
  out.clear();
  EXPECT_TRUE(RunStep(object.Get(), R"(SetUpTranslation "4")", out));
  EXPECT_EQ(out, "\n");
}

// The MARC-8 translators write their results through by-reference arguments; the G0 set of
// TranslateMarc2Utf8Text is only read, so it is not printed.
TEST(CallSteps, TranslatorsReportTheirByReferenceResults) {
  ScriptObject object;
  std::string out;
  EXPECT_TRUE(RunStep(object.Get(),
                      R"(TranslateMarc2Utf8OneField B 245 05 "\x1FaThe \xE2ecole" False False)",
                      out));
  EXPECT_TRUE(
      RunStep(object.Get(), R"(TranslateMarc2Utf8Text "(N" s 500 "Ab\xFF" False False)", out));
  EXPECT_EQ(out, "\n"
                 "  sIndicators = \"04\"\n"
                 "  sField = \"\\x1FaThe e\\xCC\\x81cole\"\n"
                 "  bChanged = True\n"
                 "  bError = False\n"
                 "\n"
                 "  sText = \"\\xD0\\xB0\\xD0\\x91[MARC+FF]\"\n"
                 "  bChanged = True\n"
                 "  bError = True\n");
}

// The UTF-8 to MARC-8 translator under each MARC-8 output set: the script small l has an octet
// of its own in "V" and "O"; the sharp s has none in "V".
TEST(CallSteps, Utf8ToMarc8TranslatorUnderEachOutputSet) {
  ScriptObject object;
  std::string out;
  for (const char *set : {"M", "O", "V"}) {
    EXPECT_TRUE(RunStep(object.Get(), std::string("CharacterSetOut=") + set, out));
    EXPECT_TRUE(RunStep(
        object.Get(),
        R"(TranslateUtf82MarcOneField "" 500 "\x1Fa\xE2\x84\x93\xC3\x9F" False False)", out));
  }
  EXPECT_TRUE(RunStep(object.Get(), "TranslateUtf8Text2Marc 1 x", out));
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
  ScriptObject object;
  std::string out;
  EXPECT_TRUE(RunStep(object.Get(), R"(MsoftAscii2Marc "caf\xE9 \xB2")", out));
  EXPECT_TRUE(RunStep(object.Get(), "CharacterSetOut=U", out));
  EXPECT_TRUE(RunStep(object.Get(), R"(MsoftAscii2Marc "caf\xE9 \xB2")", out));
  EXPECT_EQ(out, "\"caf\\xE2e \\xC2\"\n"
                 "\n"
                 "\"cafe\\xCC\\x81 \\xC2\\xB2\"\n");
}

// A caller can set up a legacy octet table and translate any text with it; the code is converted
// like any Variant ("2.5" gives 2), and one that is no number is refused.
TEST(CallSteps, SetUpTranslationThenTranslateAPiece) {
  ScriptObject object;
  std::string out;
  EXPECT_TRUE(RunStep(object.Get(), "SetUpTranslation 0", out));
  EXPECT_TRUE(RunStep(object.Get(), R"(Translate880FieldTranslateThePiece "x\xC1y" False)", out));
  EXPECT_TRUE(RunStep(object.Get(), R"(SetUpTranslation "4")", out));
  EXPECT_TRUE(RunStep(object.Get(), R"(Translate880FieldTranslateThePiece "\x90\xC0" False)", out));
  EXPECT_TRUE(RunStep(object.Get(), R"(SetUpTranslation "2.5")", out));
  EXPECT_TRUE(RunStep(object.Get(), R"(Translate880FieldTranslateThePiece "\xBE" False)", out));
  EXPECT_EQ(out, "\n"
                 "\n  sPiece = \"x\\xBEy\"\n  bChanged = True\n"
                 "\n"
                 "\n  sPiece = \"\\xC0\\x1Bp0\\x1Bs\"\n  bChanged = True\n"
                 "\n"
                 "\n  sPiece = \"\\xC1\"\n  bChanged = True\n");
}

// A MARC-8 record loaded into UTF-8 through the late-bound interface: no 066, leader/09 "a",
// the set it was read in kept; back in MARC-8, 066 is made again from its 880 fields; leader/09
// given "a" switches the record to UTF-8 once more.
TEST(CallSteps, RecordsTranslateBetweenMarc8AndUtf8) {
  const std::string record =
      std::string(VELLUM_CORPUS_DIR) + "/records/marc-perl/MARC-Charset/cyrillic.marc";
  ScriptObject object;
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
    EXPECT_TRUE(RunStep(object.Get(), step, out)) << step;
  }
  EXPECT_EQ(out, "\n\n\n\"M\"\nTrue\n\"01211nas a2200301 a 4500\"\nFalse\n\nTrue\n"
                 "\"\\x1Fc(N\\x1Fc(Q\"\n\"01211nas  2200301 a 4500\"\n\n\"U\"\nFalse\n\"M\"\n");
}

// The required arguments of a member, plain values of their types, as step text.
std::string PlainArgumentsText(const MemberSpec &m, const std::string &path) {
  std::string text;
  for (const ParamSpec &p : m.params) {
    if (p.optional)
      break;
    text += m.kind == MemberKind::PropertyLet ? "=" : " ";
    if (p.type == VarType::Integer || p.type == VarType::Long)
      text += "1";
    else if (p.type == VarType::Boolean)
      text += "False";
    else if (m.name.starts_with("File"))
      text += path;
    else
      text += "245";
  }
  return text;
}

// Every member is reachable through the tool by its name and by its dispatch identifier: with
// its required arguments it runs or raises its own error, never one of the host's look-up or
// argument errors.
TEST(CallSteps, EveryMemberIsReachableByNameAndByIdentifier) {
  const platform::MessageBoxHandler previous = platform::SetMessageBoxHandler(
      [](const std::string &, std::int32_t, const std::string &) { return platform::kButtonOk; });
  const std::string path = ::testing::TempDir() + "call_steps_no_such_file.mrc";
  for (const MemberSpec &m : MemberTable()) {
    char id[16];
    std::snprintf(id, sizeof id, "0x%08X", static_cast<unsigned>(m.dispatchId));
    const std::string arguments = PlainArgumentsText(m, path);
    for (const std::string &step : {std::string(m.name) + arguments, id + arguments}) {
      ScriptObject object;
      std::string out;
      RunStep(object.Get(), step, out);
      for (const char *refused : {"error 438 ", "error 449 ", "error 450 ", "error 0x",
                                  "error 5 (vellumcrafter)", "error 51 "}) {
        EXPECT_EQ(out.find(refused), std::string::npos) << step << ": " << out;
      }
    }
  }
  platform::SetMessageBoxHandler(previous);
}

} // namespace
} // namespace vellum::cli
