#include "display/record_display_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/host_yield.h"
#include "record/raise.h"
#include "record/utf8_marc_record.h"
#include "support/marc_fields.h"
#include "support/record_builders.h"
#include "support/record_state.h"
#include "vellumcrafter/automation_types.h"
#include "vellumcrafter/utf8_vellumcrafter.h"

namespace vellum {
namespace {

namespace fs = std::filesystem;
using namespace test_support;

const std::string kCrLf = "\r\n";

std::string Joined(const std::vector<std::string> &lines, const std::string &separator) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0)
      text += separator;
    text += lines[i];
  }
  return text;
}

// ---- The frame, alone ----

TEST(RecordDisplayFrameTest, DisplayCodeChoosesLineEndAndRtfMode) {
  struct Case {
    Integer code;
    bool wrapper;
    const char *lineEnd;
    bool rtfMode;
  };
  const Case cases[] = {
      {0, true, "\r\n", false},     {1, true, "\r\n", false},   {3, true, "\r\n", false},
      {9, true, "\r\n", false},     {10, true, "\\par ", true}, {10, false, "\\par ", false},
      {11, true, "\\par ", true},   {12, true, "\r\n", false},  {13, true, "\\par ", true},
      {14, false, "\\par ", false}, {15, true, "\r\n", false},  {-1, true, "\r\n", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + (c.wrapper ? " wrapper" : ""));
    const display::RecordDisplayFrame frame = display::RecordDisplayFrameOf(c.code, c.wrapper);
    EXPECT_EQ(frame.lineEnd, c.lineEnd);
    EXPECT_EQ(frame.rtfMode, c.rtfMode);
    // Record text is escaped wherever the line end is RTF, document or not.
    EXPECT_EQ(frame.escapeForRtf, std::string(c.lineEnd) == "\\par ");
  }
}

TEST(RecordDisplayFrameTest, TagListMatchesBySubstring) {
  struct Case {
    const char *list;
    const char *tag;
    bool shown;
  };
  const Case cases[] = {
      {"", "245", true},       {"008 245", "245", true}, {"008 245", "650", false},
      {"245650", "456", true}, {"245650", "565", true},  {"245650", "246", false},
      {"00a", "00A", false},   {"000", "000", true},     {"0080", "080", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.list) + " / " + c.tag);
    EXPECT_EQ(display::TagListShows(c.list, c.tag), c.shown);
  }
}

TEST(RecordDisplayFrameTest, DataFieldsAreTagsFrom010UpInOctetOrder) {
  struct Case {
    const char *tag;
    bool data;
  };
  const Case cases[] = {{"001", false}, {"009", false}, {"00A", false}, {"010", true},
                        {"0A1", true},  {"245", true},  {"ABC", true},  {"", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(display::IsDataFieldTag(c.tag), c.data);
  }
}

TEST(RecordDisplayFrameTest, RtfFontSizeOutside1To327IsRefusedNamingSizeAndRange) {
  for (const Integer size : {Integer{1}, Integer{10}, Integer{327}}) {
    EXPECT_NO_THROW(RequireRtfFontSize(size)) << size;
  }
  for (const Integer size :
       {Integer{0}, Integer{-1}, Integer{-327}, Integer{328}, Integer{32767}}) {
    SCOPED_TRACE(size);
    try {
      RequireRtfFontSize(size);
      ADD_FAILURE() << "no error";
    } catch (const AutomationError &e) {
      EXPECT_EQ(e.Number(), 5);
      EXPECT_NE(e.Description().find(std::to_string(size)), std::string::npos) << e.Description();
      EXPECT_NE(e.Description().find("1 to 327"), std::string::npos) << e.Description();
    }
  }
}

TEST(RecordDisplayFrameTest, FieldLineHeadByKindAndMode) {
  const display::RecordDisplayFrame plain = display::RecordDisplayFrameOf(0, true);
  const display::RecordDisplayFrame rtf = display::RecordDisplayFrameOf(10, true);
  const display::RecordDisplayFrame rtfBare = display::RecordDisplayFrameOf(13, false);
  struct Case {
    const char *name;
    const display::RecordDisplayFrame &frame;
    bool changed;
    const char *tag;
    const char *indicators;
    bool data;
    const char *expected;
  };
  const Case cases[] = {
      {"data, unchanged", plain, false, "245", "10", true, "\r\n 245:10: "},
      {"data, changed", plain, true, "245", "10", true, "\r\n*245:10: "},
      {"control, changed", plain, true, "001", "", false, "\r\n*001     "},
      {"data, RTF", rtf, true, "245", "1{", true, "\\par  \\f1 245:1\\{: \\f0 "},
      {"control, RTF", rtf, false, "001", "", false, "\\par  \\f1 001     \\f0 "},
      // Without the document there are no font switches, but record text is still escaped.
      {"data, RTF line end only", rtfBare, true, "2\\5", "}0", true, "\\par *2\\\\5:\\}0: "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    display::AppendFieldLineHead(out, c.frame, c.changed, c.tag, c.indicators, c.data);
    EXPECT_EQ(out, c.expected);
  }
}

TEST(RecordDisplayFrameTest, FixedFieldCopyShowsFillCharactersAsQuestionMarks) {
  EXPECT_EQ(display::FixedFieldDisplayCopy("85|1|1s"), "85?1?1s");
  EXPECT_EQ(display::FixedFieldDisplayCopy(""), "");
}

// ---- A real book record, line for line through the public members ----

const fs::path kRecords = fs::path(VELLUM_CORPUS_DIR) / "records";

// Read once for all the tests that use it.
const std::string &SandburgRecord() {
  static const std::string bytes = ReadFileBytes(kRecords / "file_marc" / "sandburg.mrc");
  if (bytes.empty())
    ADD_FAILURE() << "missing corpus file file_marc/sandburg.mrc";
  return bytes;
}

// The aligned-label books block for leader 01142cam  2200301 a 4500 and
// 008 920219s1993    caua   j      000 0 eng  , piece by piece as the table lists them.
const std::vector<std::string> kSandburgBlock = {
    std::string("Rec stat: ") + "c" + "  Entered: " + "920219" + "  Char:    " + " ",
    std::string("Type: ") + "a" + "  ELvl: " + " " + "     Srce: " + " " + "  Audn: " + "j" +
        "  Ctrl: " + " " + "  Lang: " + "eng",
    std::string("BLvl: ") + "m" + "  Form: " + " " + "     Conf: " + "0" + "  Biog: " + " " +
        "  MRec: " + " " + "  Ctry: " + "cau",
    std::string("         Cont: ") + "    " + "  GPub: " + " " + "  LitF: " + "0" +
        "  Indx: " + "0",
    std::string("Desc: ") + "a" + "  Ills: " + "a   " + "  Fest: " + "0" + "  DtSt: " + "s" +
        "  Dates: " + "1993" + "," + "    ",
};

// Control fields: a blank, the tag, five blanks and the text (all ASCII, so shown as it is).
const std::vector<std::string> kSandburgControlLines = {
    " 001        92005291 ",
    " 003     DLC",
    " 005     19930521155141.9",
};
const std::string kSandburg008Line = " 008     920219s1993    caua   j      000 0 eng  ";

const std::string k520 =
    "A poem about numbers and their characteristics. Features anamorphic, or distorted, drawings "
    "which can be restored to normal by viewing from a particular angle or by viewing the image's "
    "reflection in the provided Mylar cone.";

// Data fields with a blank before each delimiter but the first and one after each code, the
// delimiters shown as "|": the form of codes 0 and 3 of all-ASCII text.
const std::vector<std::string> kSandburgDataLinesSpaced = {
    " 010:  : |a    92005291 ",
    " 020:  : |a 0152038655 : |c $15.95",
    " 040:  : |a DLC |c DLC |d DLC",
    " 042:  : |a lcac",
    " 050:00: |a PS3537.A618 |b A88 1993",
    " 082:00: |a 811/.52 |2 20",
    " 100:1 : |a Sandburg, Carl, |d 1878-1967.",
    " 245:10: |a Arithmetic / |c Carl Sandburg ; illustrated as an anamorphic adventure by Ted "
    "Rand.",
    " 250:  : |a 1st ed.",
    " 260:  : |a San Diego : |b Harcourt Brace Jovanovich, |c c1993.",
    " 300:  : |a 1 v. (unpaged) : |b ill. (some col.) ; |c 26 cm.",
    " 500:  : |a One Mylar sheet included in pocket.",
    " 520:  : |a " + k520,
    " 650: 0: |a Arithmetic |x Juvenile poetry.",
    " 650: 0: |a Children's poetry, American.",
    " 650: 1: |a Arithmetic |x Poetry.",
    " 650: 1: |a American poetry.",
    " 650: 1: |a Visual perception.",
    " 700:1 : |a Rand, Ted, |e ill.",
};

std::vector<std::string> Concatenated(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto &part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(RecordDisplayTextTest, SandburgPublicMembersLineForLine) {
  Utf8Vellumcrafter object;
  object.MarcRecordIn(SandburgRecord());
  ASSERT_EQ(object.MarcRecordFormat(), "B");

  // Code 0: the block, an empty line, then the fields in the hexadecimal display form.
  const std::vector<std::string> code0 =
      Concatenated({kSandburgBlock, {""}, kSandburgControlLines, kSandburgDataLinesSpaced});
  EXPECT_EQ(object.TextFormatted(0), Joined(code0, kCrLf));
  EXPECT_EQ(object.TextFormatted(), Joined(code0, kCrLf));
  // Code 2 neither collapses nor trims: on all-ASCII text it gives the code-0 lines.
  EXPECT_EQ(object.TextFormatted(2), Joined(code0, kCrLf));

  // Code 1: runs of blanks collapsed and the text trimmed; control fields as before.
  std::vector<std::string> code1 = code0;
  code1[kSandburgBlock.size() + 1 + kSandburgControlLines.size()] = " 010:  : |a 92005291";
  EXPECT_EQ(object.TextFormatted(1), Joined(code1, kCrLf));
  for (const Integer other : {Integer{7}, Integer{12}, Integer{-1}, Integer{5}, Integer{9}}) {
    EXPECT_EQ(object.TextFormatted(other), Joined(code1, kCrLf)) << other;
  }

  // The raw display: the leader line, every field with the 008 among the control fields, no
  // empty line and no line end at the end.
  const std::vector<std::string> raw = Concatenated({{" 000     01142cam  2200301 a 4500"},
                                                     kSandburgControlLines,
                                                     {kSandburg008Line},
                                                     kSandburgDataLinesSpaced});
  EXPECT_EQ(object.TextRaw(), Joined(raw, kCrLf));
  EXPECT_EQ(object.TextFormatted(3), Joined(raw, kCrLf));
}

// ---- The book record as a rich-text document ----

// The document head for 12 points: a hanging indent of 1200 twips and the tag font at 24
// half-points.
const std::string kRtfHeadTwelvePoints =
    R"({\rtf1\ansi\ansicpg1252\deff0\formshade\deflang1033)"
    R"({\stylesheet {\ql )"
    R"(\li0\ri0\widctlpar\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 )"
    R"(\fs24\lang1033\langfe1033\cgrid\langnp1033\langfenp1033 \snext0 Normal;}{\*\cs10 )"
    R"(\additive \ssemihidden Default Paragraph Font;})"
    R"({\*\ts11\tsrowd\trftsWidthB3\trpaddl108\trpaddr108\trpaddfl3\trpaddft3\trpaddfb3)"
    R"(\trpaddfr3\trcbpat1\trcfpat1\tblind0\tblindtype3\tscellwidthfts0\tsvertalt\tsbrdrt)"
    R"(\tsbrdrl\tsbrdrb\tsbrdrr\tsbrdrdgl\tsbrdrdgr\tsbrdrh\tsbrdrv )"
    R"(\ql \li0\ri0\widctlpar\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin0\itap0 )"
    R"(\fs20\lang1024\langfe1024\cgrid\langnp1024\langfenp1024 \snext11 \ssemihidden Normal )"
    R"(Table;}})"
    R"({\fonttbl{\f0\fswiss\fprq2\fcharset0 Arial Unicode MS;})"
    R"({\f1\fmodern\frpq1\fcharset0 Courier New;}})"
    R"({\colortbl;\red0\green0\blue0;\red0\green0\blue255;\red0\green255\blue255;)"
    R"(\red0\green255\blue0;\red255\green0\blue255;\red255\green0\blue0;\red255\green255\blue0;)"
    R"(\red255\green255\blue255;\red0\green0\blue128;\red0\green128\blue128;)"
    R"(\red0\green128\blue0;\red128\green0\blue128;\red128\green0\blue0;\red128\green128\blue0;)"
    R"(\red128\green128\blue128;\red192\green192\blue192;\red225\green255\blue225;)"
    R"(\red225\green255\blue225;})"
    R"(\viewkind4\uc1\pard\plain \ql \fi-1200\li1200)"
    R"(\ri0\widctlpar\wrapdefault\aspalpha\aspnum\faauto\adjustright\rin0\lin360\itap0)"
    R"(\lang1033\langfe1033\cgrid\langnp1033\langfenp1033\f1\fs24 )";

// Code 10: the tag and indicators in font 1, the content in font 0, each delimiter as the
// double dagger escape; no 008 line.
const std::vector<std::string> kSandburgRtfLines = {
    R"( \f1 001     \f0    92005291 )",
    R"( \f1 003     \f0 DLC)",
    R"( \f1 005     \f0 19930521155141.9)",
    R"( \f1 010:  : \f0 \u8225?a    92005291 )",
    R"( \f1 020:  : \f0 \u8225?a 0152038655 : \u8225?c $15.95)",
    R"( \f1 040:  : \f0 \u8225?a DLC \u8225?c DLC \u8225?d DLC)",
    R"( \f1 042:  : \f0 \u8225?a lcac)",
    R"( \f1 050:00: \f0 \u8225?a PS3537.A618 \u8225?b A88 1993)",
    R"( \f1 082:00: \f0 \u8225?a 811/.52 \u8225?2 20)",
    R"( \f1 100:1 : \f0 \u8225?a Sandburg, Carl, \u8225?d 1878-1967.)",
    R"( \f1 245:10: \f0 \u8225?a Arithmetic / \u8225?c Carl Sandburg ; illustrated as an )"
    R"(anamorphic adventure by Ted Rand.)",
    R"( \f1 250:  : \f0 \u8225?a 1st ed.)",
    R"( \f1 260:  : \f0 \u8225?a San Diego : \u8225?b Harcourt Brace Jovanovich, \u8225?c c1993.)",
    R"( \f1 300:  : \f0 \u8225?a 1 v. (unpaged) : \u8225?b ill. (some col.) ; \u8225?c 26 cm.)",
    R"( \f1 500:  : \f0 \u8225?a One Mylar sheet included in pocket.)",
    R"( \f1 520:  : \f0 \u8225?a )" + k520,
    R"( \f1 650: 0: \f0 \u8225?a Arithmetic \u8225?x Juvenile poetry.)",
    R"( \f1 650: 0: \f0 \u8225?a Children's poetry, American.)",
    R"( \f1 650: 1: \f0 \u8225?a Arithmetic \u8225?x Poetry.)",
    R"( \f1 650: 1: \f0 \u8225?a American poetry.)",
    R"( \f1 650: 1: \f0 \u8225?a Visual perception.)",
    R"( \f1 700:1 : \f0 \u8225?a Rand, Ted, \u8225?e ill.)",
};

// Code 12: each delimiter and its code a blank, blanks collapsed, the content trimmed.
const std::vector<std::string> kSandburgCode12DataLines = {
    " 010:  : 92005291",
    " 020:  : 0152038655 : $15.95",
    " 040:  : DLC DLC DLC",
    " 042:  : lcac",
    " 050:00: PS3537.A618 A88 1993",
    " 082:00: 811/.52 20",
    " 100:1 : Sandburg, Carl, 1878-1967.",
    " 245:10: Arithmetic / Carl Sandburg ; illustrated as an anamorphic adventure by Ted Rand.",
    " 250:  : 1st ed.",
    " 260:  : San Diego : Harcourt Brace Jovanovich, c1993.",
    " 300:  : 1 v. (unpaged) : ill. (some col.) ; 26 cm.",
    " 500:  : One Mylar sheet included in pocket.",
    " 520:  : " + k520,
    " 650: 0: Arithmetic Juvenile poetry.",
    " 650: 0: Children's poetry, American.",
    " 650: 1: Arithmetic Poetry.",
    " 650: 1: American poetry.",
    " 650: 1: Visual perception.",
    " 700:1 : Rand, Ted, ill.",
};

TEST(RecordDisplayTextTest, SandburgAsRtfDocumentAndAsCode12) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn(SandburgRecord());
  ASSERT_EQ(record.MarcRecordFormat(), "B");

  std::string document = kRtfHeadTwelvePoints;
  for (const std::string &line : kSandburgBlock)
    document += line + "\\par ";
  document += "\\f0\\fs24 \\f0";
  for (const std::string &line : kSandburgRtfLines)
    document += "\\par " + line;
  document += "\\par}";
  EXPECT_EQ(record.TextFormatted(10, 2, "", true, 12), document);

  // Code 12 takes neither the document nor the "\\par " line ends.
  const std::vector<std::string> code12 =
      Concatenated({kSandburgBlock, {""}, kSandburgControlLines, kSandburgCode12DataLines});
  EXPECT_EQ(record.TextFormatted(12, 2, "", true, 12), Joined(code12, kCrLf));
}

// ---- A record in RTF mode ----

// A book whose 001 and 245 hold RTF's special characters and whose 008 holds a fill character
// (Fest) and a backslash (LitF).
std::string RtfTestRecord() {
  std::string field008 = Book008();
  field008[30] = '|';
  field008[33] = '\\';
  return BuildRecordText(kBookLeader, {{"001", "ocm{1}\\x"},
                                       {"008", field008},
                                       {"245", "10" + Marc("$aA title {x} /$cJohn Smith.")}});
}

// The aligned-label books block of that record with a line end, piece by piece.
std::vector<std::string> RtfTestBlock(const std::string &litF) {
  return {
      std::string("Rec stat: ") + "n" + "  Entered: " + "850101" + "  Char:    " + " ",
      std::string("Type: ") + "a" + "  ELvl: " + " " + "     Srce: " + "d" + "  Audn: " + " " +
          "  Ctrl: " + " " + "  Lang: " + "eng",
      std::string("BLvl: ") + "m" + "  Form: " + " " + "     Conf: " + " " + "  Biog: " + " " +
          "  MRec: " + " " + "  Ctry: " + "nyu",
      std::string("         Cont: ") + "    " + "  GPub: " + " " + "  LitF: " + litF +
          "  Indx: " + " ",
      std::string("Desc: ") + "a" + "  Ills: " + "    " + "  Fest: " + "?" + "  DtSt: " + "s" +
          "  Dates: " + "1985" + "," + "    ",
  };
}

TEST(RecordDisplayTextTest, RtfDocumentWithTwelvePoints) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn(RtfTestRecord());
  ASSERT_EQ(record.MarcRecordFormat(), "B");
  record.FldFindFirst("245");
  record.FldChanged(true);

  const std::string text = record.TextFormatted(10, 2, "", true, 12);
  const std::string head =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\formshade\\deflang1033{\\stylesheet ";
  ASSERT_EQ(text.substr(0, head.size()), head);
  // The fonts, the hanging indent of 100 times the size, the tag font at twice the size.
  const std::string fonts = "{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial Unicode MS;}"
                            "{\\f1\\fmodern\\frpq1\\fcharset0 Courier New;}}{\\colortbl;";
  EXPECT_NE(text.find(fonts), std::string::npos);
  const std::string paragraph = "\\viewkind4\\uc1\\pard\\plain \\ql \\fi-1200\\li1200\\ri0"
                                "\\widctlpar\\wrapdefault\\aspalpha\\aspnum\\faauto\\adjustright"
                                "\\rin0\\lin360\\itap0\\lang1033\\langfe1033\\cgrid\\langnp1033"
                                "\\langfenp1033\\f1\\fs24 ";
  const std::size_t at = text.find(paragraph);
  ASSERT_NE(at, std::string::npos);
  // After the head: the block (its values escaped), the switch to the text font, the field lines
  // with font switches instead of change markers, and the end of the document.
  const std::string body =
      Joined(RtfTestBlock("\\\\"), "\\par ") + "\\par " + "\\f0\\fs24 \\f0" +
      "\\par  \\f1 001     \\f0 ocm\\{1\\}\\\\x" +
      "\\par  \\f1 245:10: \\f0 \\u8225?a A title \\{x\\} / \\u8225?c John Smith." + "\\par}";
  EXPECT_EQ(text.substr(at + paragraph.size()), body);
  EXPECT_EQ(record.FldTag(), "245");
}

TEST(RecordDisplayTextTest, Code12HasCrLfLinesMarkersAndNoDocument) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn(RtfTestRecord());
  record.FldFindFirst("245");
  record.FldChanged(true);
  const std::vector<std::string> lines = Concatenated(
      {RtfTestBlock("\\"), {"", " 001     ocm{1}\\x", "*245:10: A title \\{x\\} / John Smith."}});
  EXPECT_EQ(record.TextFormatted(12, 2, "", true, 12), Joined(lines, kCrLf));
}

// ---- Edge cases ----

TEST(RecordDisplayTextTest, RecordWithoutFields) {
  Utf8MarcRecordClass record;
  const std::string leader = record.Leader();
  ASSERT_EQ(record.FldMoveTop(), false);
  EXPECT_EQ(record.TextFormatted(0, 2, "", true, 10), "");
  EXPECT_EQ(record.TextFormatted(10, 2, "", false, 10), "");
  EXPECT_EQ(record.TextFormatted(3, 2, "", true, 10), " 000     " + leader);
  const std::string rtf = record.TextFormatted(10, 2, "", true, 10);
  EXPECT_TRUE(rtf.ends_with("\\f1\\fs20 \\f0\\fs20 \\f0\\par}")) << rtf;
}

TEST(RecordDisplayTextTest, TagListSelectsFieldsLeaderLineAndBlock) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn(SandburgRecord());
  const std::string block = Joined(kSandburgBlock, kCrLf) + kCrLf;
  const std::string leaderLine = " 000     01142cam  2200301 a 4500";
  struct Case {
    Integer code;
    const char *list;
    std::string expected;
  };
  const Case cases[] = {
      {0, "008 245", block + kCrLf + kSandburgDataLinesSpaced[7]},
      // Without "008" no block and no empty line: the text begins with the first line end.
      {0, "245 100", kCrLf + kSandburgDataLinesSpaced[6] + kCrLf + kSandburgDataLinesSpaced[7]},
      // Tags written together select what forms across them too: 245 and 650 give 456 and 565,
      // which this record lacks, and "0050" holds 005 and 050.
      {0, "0050", kCrLf + kSandburgControlLines[2] + kCrLf + kSandburgDataLinesSpaced[4]},
      {3, "000 008", leaderLine + kCrLf + kSandburg008Line},
      {3, "008", kCrLf + kSandburg008Line},
      {3, "245", kCrLf + kSandburgDataLinesSpaced[7]},
      {0, "xyz", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + c.list);
    EXPECT_EQ(record.TextFormatted(c.code, 2, c.list, true, 10), c.expected);
  }
}

// Each layout writes its own block: compared here by the first line of each (the blocks
// themselves are tested with their layouts), and any other layout writes none.
TEST(RecordDisplayTextTest, LayoutChoosesTheBlock) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn(SandburgRecord());
  struct Case {
    Integer layout;
    std::string firstLine;
  };
  const Case cases[] = {
      {2, kSandburgBlock[0]},
      {1, std::string("Rec stat: ") + "c" + " Entered: " + "920219" + " Char: " + " "},
      {0, std::string("FMT ") + "B" + " " + " RT " + "a" + " BL " + "m" + " STAT " + "c" +
              " E/LVL " + " " + " DCF " + "a" + " CHAR " + " "},
      {3, ""},
      {-1, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.layout);
    const std::string text = record.TextFormatted(0, c.layout, "", false, 10);
    EXPECT_EQ(text.substr(0, text.find(kCrLf)), c.firstLine);
    if (c.firstLine.empty()) {
      EXPECT_EQ(text.substr(2, kSandburgControlLines[0].size()), kSandburgControlLines[0]);
    }
  }
}

TEST(RecordDisplayTextTest, ChangedFieldsAreMarked) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn(SandburgRecord());
  record.FldFindFirst("001");
  record.FldChanged(true);
  record.FldFindFirst("700");
  record.FldChanged(true);
  const std::string text = record.TextFormatted(0, 2, "001 700", false, 10);
  EXPECT_EQ(text, kCrLf + "*001        92005291 " + kCrLf + "*700:1 : |a Rand, Ted, |e ill.");
}

// ---- Cursors and the remembered search ----

TEST(RecordDisplayTextTest, CurrentFieldComesBackWithItsFirstSubfield) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn(SandburgRecord());
  ASSERT_TRUE(record.FldFindFirst("245"));
  const Integer slot = record.FldPointer();
  ASSERT_TRUE(record.SfdMoveFirst());
  const Integer firstSubfield = record.SfdPointer();
  ASSERT_TRUE(record.SfdMoveNext());
  for (const Integer code : {Integer{0}, Integer{3}, Integer{4}, Integer{10}, Integer{14}}) {
    SCOPED_TRACE(code);
    record.TextFormatted(code, 2, "", true, 10);
    EXPECT_EQ(record.FldPointer(), slot);
    EXPECT_EQ(record.SfdPointer(), firstSubfield);
    EXPECT_EQ(record.SfdCode(), "a");
  }
  // The 008 search stays remembered for a later find without arguments.
  record.FldMoveTop();
  EXPECT_TRUE(record.FldFindNext());
  EXPECT_EQ(record.FldTag(), "008");
}

TEST(RecordDisplayTextTest, NoCurrentFieldBeforeMeansNoneAfter) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn(SandburgRecord());
  record.FldPointer(-1);
  EXPECT_FALSE(record.TextFormatted(0, 2, "", true, 10).empty());
  EXPECT_EQ(record.FldPointer(), -1);
  EXPECT_FALSE(record.FldWasFound());
}

TEST(RecordDisplayTextTest, TagListWithout008LeavesTheRememberedSearch) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn(SandburgRecord());
  ASSERT_TRUE(record.FldFindFirst("650"));
  record.TextFormatted(0, 2, "245", true, 10);
  record.FldMoveTop();
  ASSERT_TRUE(record.FldFindNext());
  EXPECT_EQ(record.FldTag(), "650");
}

// The size is checked before anything is looked at: no search is made, no cursor moves.
TEST(RecordDisplayTextTest, RtfFontSizeOutOfRangeFailsBeforeAnyText) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn(SandburgRecord());
  for (const Integer size : {Integer{0}, Integer{-5}, Integer{328}, Integer{1000}}) {
    SCOPED_TRACE(size);
    ASSERT_TRUE(record.FldFindFirst("650"));
    const Integer slot = record.FldPointer();
    try {
      record.TextFormatted(10, 2, "", true, size);
      ADD_FAILURE() << "no error";
    } catch (const AutomationError &e) {
      EXPECT_EQ(e.Number(), 5);
      EXPECT_NE(e.Description().find(std::to_string(size)), std::string::npos);
    }
    EXPECT_EQ(record.FldPointer(), slot);
    ASSERT_TRUE(record.FldFindNext());
    EXPECT_EQ(record.FldTag(), "650");
  }
  // Without the document the size is not used, and not checked.
  EXPECT_NO_THROW(record.TextFormatted(10, 2, "", false, 0));
  EXPECT_NO_THROW(record.TextFormatted(0, 2, "", true, 0));
  EXPECT_TRUE(record.TextFormatted(10, 2, "", true, 327).find("\\fi-32700\\li32700") !=
              std::string::npos);
}

// ---- A host that edits the record while the walk yields ----

class YieldHookGuard {
public:
  explicit YieldHookGuard(platform::YieldHook hook)
      : previous_(platform::SetYieldHook(std::move(hook))) {}
  ~YieldHookGuard() { platform::SetYieldHook(std::move(previous_)); }
  YieldHookGuard(const YieldHookGuard &) = delete;
  YieldHookGuard &operator=(const YieldHookGuard &) = delete;

private:
  platform::YieldHook previous_;
};

TEST(RecordDisplayTextTest, HostThatEditsTheRecordDuringAYieldCannotMakeTheWalkReadOutOfRange) {
  struct Case {
    const char *name;
    std::function<void(Utf8MarcRecordClass &)> edit;
  };
  const Case cases[] = {
      {"loads a record of one field",
       [](Utf8MarcRecordClass &r) { r.MarcRecordIn(OneFieldRecord()); }},
      {"starts a new record", [](Utf8MarcRecordClass &r) { r.NewRecord("a"); }},
      {"adds many fields",
       [](Utf8MarcRecordClass &r) {
         for (int i = 0; i < 200; ++i)
           r.FldAdd("500", "  ", Marc("$aAdded note."));
       }},
      {"deletes every field",
       [](Utf8MarcRecordClass &r) {
         for (bool found = r.FldMoveFirst(false); found; found = r.FldMoveNext(false))
           r.FldDelete();
       }},
      {"moves the cursor to the last field", [](Utf8MarcRecordClass &r) { r.FldMoveLast(false); }},
  };
  for (const Case &c : cases) {
    for (const bool atFind : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (atFind ? ", at the 008 search" : ", at a deleted field"));
      Utf8MarcRecordClass record;
      record.MarcRecordIn(SandburgRecord());
      // Deleted fields make the steps yield.
      ASSERT_TRUE(record.FldFindFirst("500"));
      record.FldDelete();
      ASSERT_TRUE(record.FldFindFirst("650"));
      record.FldDelete();
      ASSERT_TRUE(record.FldFindFirst("700"));
      int yields = 0;
      const int editAt = atFind ? 1 : 2;
      YieldHookGuard guard([&] {
        if (++yields == editAt)
          c.edit(record);
      });
      const std::string text = record.TextFormatted(0, 2, "", false, 10);
      EXPECT_GE(yields, editAt);
      EXPECT_TRUE(text.empty() || text.find(kCrLf) != std::string::npos);
      // The record stays usable, and its cursor stands on a field that exists or on none.
      EXPECT_TRUE(record.FldPointer() == -1 || record.FldTag().size() == 3);
      record.TextFormatted(3, 2, "", true, 10);
    }
  }
}

// ---- Real records of every kind through every code and layout ----

// Whether the unescaped braces of an RTF text pair up.
bool BracesBalanced(const std::string &rtf) {
  int depth = 0;
  for (std::size_t at = 0; at < rtf.size(); ++at) {
    if (rtf[at] == '\\') {
      ++at; // a control symbol or the first letter of a control word
    } else if (rtf[at] == '{') {
      ++depth;
    } else if (rtf[at] == '}' && --depth < 0) {
      return false;
    }
  }
  return depth == 0;
}

TEST(RecordDisplayTextCorpusTest, EveryCodeAndLayoutKeepsCursorsAndRtfBraces) {
  const char *const files[] = {
      "evergreen/hebrew.marc",                                  // MARC-8, escapes, 880
      "solrmarc/specTestRecs.mrc",                              // MARC-8, EACC, many formats
      "file_marc/music.mrc",                                    // MARC-8 music
      "yaz/marccol1.u8.marc",                                   // UTF-8
      "evergreen/RDA/RDA_record_MAP_2012_Enchanted_Circle.mrc", // UTF-8 map
      "evergreen/nightwatch/authority-record.mrc",              // UTF-8 authority
      "dnb-marc21-rs/ada.mrc",                                  // UTF-8 authority
      "marc4j/sample1.mrc",                                     // holdings
  };
  const char *const tagLists[] = {"", "008 245 650 852 100 880"};
  std::size_t records = 0;
  for (const char *name : files) {
    SCOPED_TRACE(name);
    const std::string bytes = ReadFileBytes(kRecords / name);
    if (bytes.empty()) {
      ADD_FAILURE() << "missing corpus file " << name;
      continue;
    }
    std::size_t number = 0;
    for (const std::string_view text : RecordsOf(bytes)) {
      SCOPED_TRACE("record " + std::to_string(++number));
      Utf8MarcRecordClass record;
      if (text.size() > 9 && text[9] == 'a')
        record.CharacterSetOut("U");
      record.MarcRecordIn(std::string(text));
      if (record.FldMoveLast(true) == false)
        continue; // not loaded
      ++records;
      const Integer slot = record.FldPointer();
      for (Integer code = 0; code <= 14; ++code) {
        for (Integer layout = 0; layout <= 2; ++layout) {
          for (const char *tagList : tagLists) {
            for (const bool wrapper : {false, true}) {
              const std::string shown = record.TextFormatted(code, layout, tagList, wrapper, 11);
              ASSERT_EQ(record.FldPointer(), slot) << code << " " << layout;
              const display::RecordDisplayFrame frame =
                  display::RecordDisplayFrameOf(code, wrapper);
              if (frame.escapeForRtf) {
                EXPECT_TRUE(BracesBalanced(shown)) << code << " " << layout << "\n" << shown;
              }
              if (frame.rtfMode) {
                EXPECT_TRUE(shown.starts_with("{\\rtf1") && shown.ends_with("\\par}"));
              }
            }
          }
        }
      }
      EXPECT_TRUE(record.TextRaw().starts_with(" 000     " + record.Leader()));
      EXPECT_EQ(record.FldPointer(), slot);
    }
  }
  EXPECT_GT(records, 100u);
}

// The hexadecimal and raw displays follow the chain on their own while no host can notice the
// steps; with a host to yield to, they step through the cursor. Both must give the same text and
// leave the same cursor, with deleted fields among the chain (the last one too) and with or without
// a current field before.
TEST(RecordDisplayTextCorpusTest, ChainWalkAndCursorWalkAgree) {
  const char *const files[] = {
      "solrmarc/uva_001_2000.mrc", // MARC-8
      "evergreen/hebrew.marc",     // MARC-8, escapes, 880
      "yaz/marccol1.u8.marc",      // UTF-8
      "marc4j/sample1.mrc",        // holdings
  };
  const char *const tagLists[] = {"", "008 245 650 880"};
  std::size_t records = 0;
  for (const char *name : files) {
    SCOPED_TRACE(name);
    const std::string bytes = ReadFileBytes(kRecords / name);
    ASSERT_FALSE(bytes.empty()) << "missing corpus file " << name;
    std::size_t number = 0;
    for (const std::string_view text : RecordsOf(bytes)) {
      // Every record of the small files, every tenth of the large one.
      if (++number % 10 != 1 && bytes.size() > 1'000'000)
        continue;
      SCOPED_TRACE("record " + std::to_string(number));
      Utf8MarcRecordClass stepped;
      Utf8MarcRecordClass followed;
      for (Utf8MarcRecordClass *record : {&stepped, &followed}) {
        if (text.size() > 9 && text[9] == 'a')
          record->CharacterSetOut("U");
        record->MarcRecordIn(std::string(text));
      }
      if (!followed.FldMoveLast(true))
        continue; // not loaded
      ++records;
      for (const bool withCurrentField : {true, false}) {
        for (Utf8MarcRecordClass *record : {&stepped, &followed}) {
          record->MarcRecordIn(std::string(text));
          if (record->FldMoveFirst(true) && record->FldMoveNext(true))
            record->FldDelete(); // the second field
          if (record->FldMoveLast(true))
            record->FldDelete();
          if (withCurrentField && record->FldMoveFirst(true)) {
            record->SfdMoveFirst();
            record->SfdMoveNext();
          } else {
            record->FldPointer(-1);
          }
        }
        for (const Integer code : {Integer{0}, Integer{3}}) {
          for (const char *tagList : tagLists) {
            SCOPED_TRACE(testing::Message() << "code " << code << " tags '" << tagList << "'"
                                            << (withCurrentField ? " from a field" : ""));
            std::string steppedText;
            {
              YieldHookGuard host([] {});
              steppedText = stepped.TextFormatted(code, 2, tagList, true, 10);
            }
            ASSERT_EQ(followed.TextFormatted(code, 2, tagList, true, 10), steppedText);
            EXPECT_EQ(followed.FldPointer(), stepped.FldPointer());
            EXPECT_EQ(followed.FldWasFound(), stepped.FldWasFound());
            EXPECT_EQ(followed.SfdPointer(), stepped.SfdPointer());
            EXPECT_EQ(followed.SfdWasFound(), stepped.SfdWasFound());
          }
        }
        // The steps after it go on alike: no mark is left that sends them elsewhere.
        EXPECT_EQ(followed.SfdMoveNext(), stepped.SfdMoveNext());
        EXPECT_EQ(followed.SfdPointer(), stepped.SfdPointer());
        EXPECT_EQ(followed.FldMoveNext(true), stepped.FldMoveNext(true));
        EXPECT_EQ(followed.FldPointer(), stepped.FldPointer());
      }
    }
  }
  EXPECT_GT(records, 200u);
}

// The data field lines of the hexadecimal and raw displays are written in one step when every
// shown subfield has a code of one octet and no delimiter in its text; any other field falls back
// to the spaced-text chain. Fields on both sides of each condition must come out as the stepped
// walk shows them, and the fields set up here must really stand as meant.
TEST(RecordDisplayTextTest, PlainFieldLinesAndTheirExceptionsAgreeWithTheSteppedWalk) {
  // The entry of the current field's subfield at the step, laid out by hand for what no
  // operation stores: a code of two octets, a delimiter within the text, an empty code.
  const auto subfieldAt = [](Utf8MarcRecordClass &record, int step) -> SubfieldEntry & {
    FieldEntry &field = RecordTestAccess::StoreToLayOutByHand(record)
                            .fields[static_cast<std::size_t>(record.FldPointer())];
    int slot = field.FirstSubfield;
    while (step-- > 0)
      slot = field.Subfields[static_cast<std::size_t>(slot)].NextSubfield;
    return field.Subfields[static_cast<std::size_t>(slot)];
  };
  const auto build = [&](Utf8MarcRecordClass &record, bool utf8) {
    if (utf8)
      record.CharacterSetOut("U");
    record.MarcRecordIn(SandburgRecord());
    record.FldAdd("590", "  ",
                  "\x1F"
                  "aPlain \x1B(B\xE1"
                  "e\x7F\x01 text of more than eight octets.");
    record.FldChanged(false);
    record.FldAdd("591", " 1",
                  "\x1F"
                  "aKept\x1F"
                  "bdeleted\x1F"
                  "Ahidden\x1F"
                  "#hidden\x1F"
                  "cend");
    record.SfdMoveFirst();
    record.SfdMoveNext();
    record.SfdDelete();
    record.FldAdd("592", "  ",
                  "\x1F"
                  "aone\x1F"
                  "btwo");
    subfieldAt(record, 0).Code = "ab"; // found within the displayed codes
    record.FldAdd("593", "  ",
                  "\x1F"
                  "aone\x1F"
                  "btwo");
    subfieldAt(record, 1).Text = "t\x1Fwo";
    record.FldAdd("594", "  ",
                  "\x1F"
                  "aone\x1F"
                  "btwo");
    subfieldAt(record, 0).Code.clear();
    record.FldAdd("595", "0 ",
                  "\x1F"
                  "a\xC3\xA9t\xC3\xA9\x1F"
                  "z");
    record.FldAdd("596", "  ", "");
    record.FldChanged(false);
  };
  struct Case {
    Integer code;
    bool utf8;
  };
  const Case cases[] = {{0, false}, {3, false}, {0, true}, {3, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << (c.utf8 ? " UTF-8" : " MARC-8"));
    Utf8MarcRecordClass followed;
    Utf8MarcRecordClass stepped;
    build(followed, c.utf8);
    build(stepped, c.utf8);
    const char *const tags = "001 590 591 592 593 594 595 596";
    std::string steppedText;
    {
      YieldHookGuard host([] {});
      steppedText = stepped.TextFormatted(c.code, 2, tags, true, 10);
    }
    const std::string text = followed.TextFormatted(c.code, 2, tags, true, 10);
    EXPECT_EQ(text, steppedText);
    if (c.code == 0 && !c.utf8) {
      EXPECT_EQ(text, kCrLf + " 001        92005291 " + kCrLf +
                          " 590:  : |a Plain \\&H1B(B\\&HE1e\x7F\\&H01 text of more than eight "
                          "octets." +
                          kCrLf + "*591: 1: |a Kept |c end" + kCrLf + "*592:  : |a bone |b two" +
                          kCrLf + "*593:  : |a one |b t |w o" + kCrLf + "*594:  : |b two" + kCrLf +
                          "*595:0 : |a \\&HC3\\&HA9t\\&HC3\\&HA9" + kCrLf + " 596:  : ");
    }
  }
}

} // namespace
} // namespace vellum
