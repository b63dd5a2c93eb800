#include "display/field_display_forms.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "record/string_utilities.h"
#include "record/utf8_marc_record.h"
#include "support/marc_fields.h"
#include "support/preference_file.h"
#include "support/record_builders.h"

namespace vellum {
namespace {

using display::AppendSpacedText;
using display::DelimiterShown;
using display::SpacedTextForm;
using display::SpacedTextOutput;
using test_support::BuildRecordText;
using test_support::kBookLeader;
using test_support::kSf;
using test_support::kUtf8BookLeader;
using test_support::Marc;

const std::string kAllCodes = "0123456789abcdefghijklmnopqrstuvwxyz";

std::string SpacedText(const std::string &text, SpacedTextForm form) {
  std::string out = ">";
  AppendSpacedText(out, text, form);
  return out;
}

// The blanks go in as insertions from the last delimiter back would put them; the delimiter is
// then shown, blanks collapsed and the hexadecimal form written in the same pass.
TEST(FieldDisplayFormsCore, SpacedTextComposesTheSteps) {
  const SpacedTextForm kept{};
  const SpacedTextForm bar{DelimiterShown::kBar};
  const SpacedTextForm blank{DelimiterShown::kBlankForCode};
  const SpacedTextForm blankCollapsed{DelimiterShown::kBlankForCode, true};
  const SpacedTextForm hexMarc8{DelimiterShown::kBar, false, SpacedTextOutput::kHexDisplayMarc8};
  const SpacedTextForm hexUtf8{DelimiterShown::kBar, false, SpacedTextOutput::kHexDisplayUtf8};
  struct Case {
    std::string text;
    SpacedTextForm form;
    std::string expected; // after the ">" already in the output
  };
  const Case cases[] = {
      {Marc("$aTitle$bsub"), kept, Marc("$a Title $b sub")},
      {Marc("$aTitle$bsub"), bar, "|a Title |b sub"},
      {Marc("lead$aTitle"), bar, "lead |a Title"},
      {Marc("$aTitle$bsub"), blank, "  Title   sub"},
      {Marc("$aTitle$bsub"), blankCollapsed, " Title sub"},
      {Marc("$aTwo  blanks$b"), blankCollapsed, " Two blanks "},
      // A delimiter that ends the text stays alone; one followed by another takes a blank as code.
      {Marc("ab$"), bar, "ab|"},
      {Marc("$$a"), bar, "|  |a "},
      {Marc("a$$"), bar, "a || "},
      // Dropping a delimiter drops whatever octet follows it, the blank that stands as code too.
      {Marc("$$a"), blank, "    "},
      {"", bar, ""},
      {Marc("$aCaf\xE2") + "e\x1B(B|", hexMarc8, "|a Caf\\&HE2e\\&H1B(B|"},
      {Marc("$aCaf\xC3\xA9"), hexUtf8, "|a Caf\\&HC3\\&HA9"},
      // A first octet spells out the octets it announces, the blank put after its subfield too.
      {Marc("$a\xC3$bx\x7F"), hexUtf8, "|a \\&HC3\\&H20|b x\x7F"},
      {Marc("$a\xE2\x82"), hexUtf8, "|a \\&HE2\\&H82"},
      // The delimiter, its code and the blanks around them are shown as any other octets are.
      {Marc("x$\x80y$\x1Bz"), hexMarc8, "x |\\&H80 y |\\&H1B z"},
      {Marc("\xE2$ay"), hexUtf8, "\\&HE2\\&H20\\&H7Ca y"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(test_support::Shown(c.text));
    EXPECT_EQ(SpacedText(c.text, c.form), ">" + c.expected);
  }
}

// A code is what CodeLength reads after its delimiter in the given form: in every form a code of
// several octets is spaced, shown and dropped as a code of one ASCII octet is, and in the
// hexadecimal display its octets stand together.
TEST(FieldDisplayFormsCore, SpacedTextTakesTheCodeAsItsSetReadsIt) {
  using field_text::CodeForm;
  const SpacedTextForm forms[] = {{},
                                  {DelimiterShown::kKept, true},
                                  {DelimiterShown::kBar},
                                  {DelimiterShown::kBlankForCode},
                                  {DelimiterShown::kBlankForCode, true}};
  const struct {
    std::string code;
    CodeForm form;
  } codes[] = {{"\xC3\xA9", CodeForm::kUtf8Character},
               {"\xE2\x82\xAC", CodeForm::kUtf8Character},
               {"\x1B(Bb", CodeForm::kMarc8}};
  // Each text with "c" standing for the code.
  const std::string texts[] = {"$cx$ay", "a$$cb", "$$c", "x$c", "$c$c", "x$c$"};
  for (const auto &code : codes) {
    for (const std::string &text : texts) {
      std::string withCode;
      for (const char octet : text)
        withCode += octet == 'c' ? code.code : std::string(1, octet);
      for (std::size_t f = 0; f < std::size(forms); ++f) {
        SCOPED_TRACE(test_support::Shown(withCode) + " form " + std::to_string(f));
        std::string ascii;
        AppendSpacedText(ascii, Marc(text), forms[f]);
        std::string expected;
        for (const char octet : ascii)
          expected += octet == 'c' ? code.code : std::string(1, octet);
        std::string out;
        AppendSpacedText(out, Marc(withCode), forms[f], code.form);
        EXPECT_EQ(out, expected);
        // The same code given as a subfield's code.
        std::string pieces;
        display::SpacedTextAppender appender(pieces, forms[f], code.form);
        appender.Append("x");
        appender.AppendSubfield(code.code, "t");
        appender.Finish();
        std::string whole;
        AppendSpacedText(whole, "x" + Marc("$") + code.code + "t", forms[f], code.form);
        EXPECT_EQ(pieces, whole);
      }
    }
  }
  std::string hex;
  AppendSpacedText(hex, Marc("x$\xC3\xA9y"),
                   {DelimiterShown::kBar, false, SpacedTextOutput::kHexDisplayUtf8},
                   CodeForm::kUtf8Character);
  EXPECT_EQ(hex, "x |\\&HC3\\&HA9 y");
  // Read as octets, the code is one octet as before.
  std::string octets;
  AppendSpacedText(octets, Marc("$\xC3\xA9y"), {DelimiterShown::kBar});
  EXPECT_EQ(octets, "|\xC3 \xA9y");
}

TEST(FieldDisplayFormsCore, RtfDocumentAndCodeTests) {
  EXPECT_EQ(
      display::RtfDocument("x\\u8225?a y", 12),
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 "
      "Arial Unicode MS;}}\\viewkind4\\uc1\\pard\\f0\\fs24 x\\u8225?a y\\par}");
  EXPECT_TRUE(display::CodeOccursIn("abc", ""));
  EXPECT_FALSE(display::CodeOccursIn("", ""));
  EXPECT_FALSE(display::CodeOccursIn("", "a"));
  EXPECT_TRUE(display::CodeOccursIn("0123456789w", "w"));
  EXPECT_FALSE(display::CodeOccursIn("0123456789w", "W"));
  std::string text = "  a b  ";
  display::TrimBlanksInPlace(text);
  EXPECT_EQ(text, "a b");
  text = "   ";
  display::TrimBlanksInPlace(text);
  EXPECT_EQ(text, "");
}

// A MARC-8 record: a title with a mark and an upper-case subfield code, a subject for the SACO
// form, an 880 with escapes, a name for the normal forms and a note to delete a subfield from.
std::string Marc8Record() {
  return BuildRecordText(kBookLeader,
                         {{"001", "ocm1"},
                          {"100", "1 " + Marc("$aSmith, John.$d1900-")},
                          {"245", "10" + Marc("$aCaf\xE2") + "e  (1) /" + Marc("$AUpper$cJ. Doe.")},
                          {"500", "  " + Marc("$aKept$bGone$cAlso")},
                          {"650", " 0" + Marc("$aCats (Domestic)$xBehavior.$0(DLC)sh1$wa$6880-01")},
                          {"880", "10" + Marc("$6245-01/(N$a\x1B(NABC\x1B(B")}});
}

class FieldDisplayForms : public ::testing::Test {
protected:
  void Load(const char *set, const std::string &recordText) {
    record_.CharacterSetOut(set);
    record_.MarcRecordIn(recordText);
  }
  void Find(const std::string &tag) { ASSERT_TRUE(record_.FldFindFirst(tag)) << tag; }
  std::string Form(Integer code, const std::string &include = kAllCodes,
                   const std::string &exclude = "") {
    return record_.FldTextFormatted(code, false, 10, include, exclude);
  }

  Utf8MarcRecordClass record_;
};

// Every code on the title, held as MARC-8 of "V" and of "M" (the same here).
TEST_F(FieldDisplayForms, EveryCodeOnAMarc8Field) {
  for (const char *set : {"V", "M"}) {
    SCOPED_TRACE(set);
    Load(set, Marc8Record());
    Find("245");
    const std::string barred = "|a Caf\xE2"
                               "e  (1) / |c J. Doe.";
    struct Case {
      Integer code;
      std::string expected;
    };
    const Case cases[] = {
        {0, "|a Caf\\&HE2e  (1) / |c J. Doe."},
        {1, "|a Caf\xE9 (1) / |c J. Doe."},
        {2, "|a Caf\xE9  (1) / |c J. Doe."},
        {3, barred},
        {5, "|a Caf\\&HE2e  (1) / |c J. Doe."},
        {6, ""},
        {7, " Caf\xE9 (1) / J. Doe."},
        {8, "Caf\xE9 (1) / J. Doe."},
        {9, "|a Caf\xE9  (1) / |c J. Doe."},
        // The RTF codes see the text as UTF-8, the acute after its letter.
        {10, "\\u8225?a Cafe\\u769?  (1) / \\u8225?c J. Doe."},
        {11, "\\u8225?a Caf<-acute->e  (1) / \\u8225?c J. Doe."},
        {12, "Cafe\\u769? (1) / J. Doe."},
        {15, ""},
        {-1, ""},
        {32767, ""},
    };
    for (const Case &c : cases) {
      SCOPED_TRACE(c.code);
      EXPECT_EQ(Form(c.code), c.expected);
      // The wrapper, and so the size, belongs to the RTF codes only.
      if (!display::IsRtfTextOutputForm(c.code)) {
        EXPECT_EQ(record_.FldTextFormatted(c.code, true, 0, kAllCodes, ""), c.expected);
      }
    }
    EXPECT_EQ(record_.SfdCode(), "a");
  }
}

// The Windows-1252 codes read C0 and C3 by the set the record is held in: the degree and the
// copyright sign of MARC-8, the superscripts zero and three of the "V" set. The non-sort marks
// around "At" tell the flavours apart: flavour 1 drops them, 2 and 9 show a bullet.
TEST_F(FieldDisplayForms, WindowsCodesReadC0ToCfByTheHeldSet) {
  const std::string note = "  " + Marc("$a\x88"
                                       "At\x89  40\xC0"
                                       "C;$b\xC3 1990.");
  struct Case {
    const char *set;
    Integer code;
    std::string expected;
  };
  const Case cases[] = {
      {"M", 1,
       "|a At 40\xB0"
       "C; |b \xA9 1990."},
      {"M", 2,
       "|a \x95"
       "At\x95  40\xB0"
       "C; |b \xA9 1990."},
      {"M", 7,
       " At 40\xB0"
       "C; \xA9 1990."},
      {"M", 8,
       "At 40\xB0"
       "C; \xA9 1990."},
      {"M", 9,
       "|a \x95"
       "At\x95  40\xB0"
       "C; |b \xA9 1990."},
      {"V", 1, "|a At 400C; |b 3 1990."},
      {"V", 2,
       "|a \x95"
       "At\x95  400C; |b 3 1990."},
      {"V", 7, " At 400C; 3 1990."},
      {"V", 8, "At 400C; 3 1990."},
      {"V", 9,
       "|a \x95"
       "At\x95  400C; |b 3 1990."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.set) + " " + std::to_string(c.code));
    Utf8MarcRecordClass record;
    record.CharacterSetIn(c.set);
    record.CharacterSetOut(c.set);
    record.MarcRecordIn(BuildRecordText(kBookLeader, {{"500", note}}));
    ASSERT_TRUE(record.FldFindFirst("500"));
    EXPECT_EQ(record.FldTextFormatted(c.code, false, 10, kAllCodes, ""), c.expected);
  }
  // One subfield, neither collapsed nor trimmed.
  const Case subfieldCases[] = {
      {"M", 1,
       "At  40\xB0"
       "C;"},
      {"M", 9,
       "\x95"
       "At\x95  40\xB0"
       "C;"},
      {"V", 1, "At  400C;"},
      {"V", 2,
       "\x95"
       "At\x95  400C;"},
  };
  for (const Case &c : subfieldCases) {
    SCOPED_TRACE(std::string("subfield ") + c.set + " " + std::to_string(c.code));
    Utf8MarcRecordClass record;
    record.CharacterSetIn(c.set);
    record.CharacterSetOut(c.set);
    record.MarcRecordIn(BuildRecordText(kBookLeader, {{"500", note}}));
    ASSERT_TRUE(record.FldFindFirst("500"));
    ASSERT_TRUE(record.SfdFindFirst("a"));
    EXPECT_EQ(record.SfdTextFormatted(c.code), c.expected);
  }
}

TEST_F(FieldDisplayForms, Utf8HeldText) {
  test_support::PreferenceFile preferences(test_support::kBypassDecomposition);
  Load("U", BuildRecordText(kUtf8BookLeader, {{"245", "10" + Marc("$aCaf\xC3\xA9  (1) /$cJ. Doe.")},
                                              {"246", "10" + Marc("$a\xD0\xB1"
                                                                  "e\xCC\x81")},
                                              {"650", " 0" + Marc("$aCaf\xC3\xA9s (Paris)$0x")}}));
  Find("245");
  EXPECT_EQ(Form(0), "|a Caf\\&HC3\\&HA9  (1) / |c J. Doe.");
  EXPECT_EQ(Form(1), "|a Caf\xE9 (1) / |c J. Doe.");
  EXPECT_EQ(Form(3), "|a Caf\xC3\xA9  (1) / |c J. Doe.");
  EXPECT_EQ(Form(8), "Caf\xE9 (1) / J. Doe.");
  EXPECT_EQ(Form(10), "\\u8225?a Caf\\u233?  (1) / \\u8225?c J. Doe.");
  EXPECT_EQ(Form(12), "Caf\\u233? (1) / J. Doe.");
  Find("246");
  // Flavour 1 drops what it cannot show and joins the mark; 2 keeps UTF-8 up to U+00FF; 9 joins
  // no mark; both show the rest as a bullet.
  EXPECT_EQ(Form(1), "|a \xE9");
  EXPECT_EQ(Form(2), "|a \x95\xC3\xA9");
  EXPECT_EQ(Form(9), "|a \x95"
                     "e\x95");
  // The SACO form writes the accent as a label before its letter and leaves out $0; the
  // parentheses come back plain.
  Find("650");
  EXPECT_EQ(Form(4), "Caf(acute)es (Paris)");
}

TEST_F(FieldDisplayForms, Code5ChoosesByTag) {
  Load("V", Marc8Record());
  Find("880");
  EXPECT_EQ(Form(5), "|6 245-01/(N |a \x1B(NABC\x1B(B");
  EXPECT_EQ(Form(5), Form(3));
  EXPECT_EQ(Form(0), "|6 245-01/(N |a \\&H1B(NABC\\&H1B(B");
}

// The RTF codes read the escape sequences: the basic Cyrillic letters come out as code points.
TEST_F(FieldDisplayForms, RtfCodesTranslateEscapedSets) {
  Load("V", Marc8Record());
  Find("880");
  EXPECT_EQ(Form(10), R"(\u8225?6 245-01/(N \u8225?a \u1072?\u1073?\u1094?)");
  EXPECT_EQ(Form(12), R"(245-01/(N \u1072?\u1073?\u1094?)");
}

// Codes 0-12 take the digits and small letters when the include string is empty; 13 and 14
// take nothing then. The exclude string wins over the include string.
TEST_F(FieldDisplayForms, SubfieldChoice) {
  Load("V", Marc8Record());
  Find("245");
  struct Case {
    Integer code;
    const char *include;
    const char *exclude;
    std::string expected;
  };
  const Case cases[] = {
      {3, "", "",
       "|a Caf\xE2"
       "e  (1) / |c J. Doe."},
      {3, "c", "", "|c J. Doe."},
      {3, "ac", "a", "|c J. Doe."},
      {3, "A", "", "|A Upper"},
      {3, kAllCodes.c_str(), "abc", ""},
      {0, "c", "", "|c J. Doe."},
      // Code 4 takes every subfield, in record order (which puts the upper-case code last).
      {4, "", "", "Caf(acute)e (1) / $c J. Doe. $A Upper"},
      {4, "b", "abc", "Caf(acute)e (1) / $c J. Doe. $A Upper"},
      {13, "", "", ""},
      {14, "", "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + c.include + " / " + c.exclude);
    EXPECT_EQ(Form(c.code, c.include, c.exclude), c.expected);
    Find("245");
  }
}

// The SACO form leaves out $0-$9 and $w whatever the subfield choice.
TEST_F(FieldDisplayForms, Code4LeavesOutControlSubfieldsAndW) {
  Load("V", Marc8Record());
  Find("650");
  EXPECT_EQ(Form(4), "Cats (Domestic) $x Behavior.");
  Find("650");
  EXPECT_EQ(Form(4, "0w6", "ax"), "Cats (Domestic) $x Behavior.");
}

TEST_F(FieldDisplayForms, NormalFormsOfTheChosenSubfields) {
  Load("V", Marc8Record());
  Find("100");
  // The stored forms, as the record made them when the subfields were added.
  EXPECT_EQ(Form(14, "ad"), "\\u8225?a SMITH JOHN \\u8225?d 1900");
  Find("100");
  EXPECT_EQ(Form(13, "ad"), "\\u8225?a SMITH, JOHN \\u8225?d 1900");
  Find("100");
  EXPECT_EQ(Form(14, "ad", "d"), "\\u8225?a SMITH JOHN");
  Find("100");
  EXPECT_EQ(Form(13, "d"), "\\u8225?d 1900");
}

// Deleted subfields show in no code, the SACO and normal-form codes included.
TEST_F(FieldDisplayForms, DeletedSubfieldsNeverShow) {
  Load("V", Marc8Record());
  Find("500");
  ASSERT_TRUE(record_.SfdFindFirst("b"));
  record_.SfdDelete();
  Find("500");
  EXPECT_EQ(Form(3), "|a Kept |c Also");
  EXPECT_EQ(Form(4), "Kept $c Also");
  EXPECT_EQ(Form(14, "abc"), "\\u8225?a KEPT \\u8225?c ALSO");
  EXPECT_EQ(record_.SfdPointer(), -1);
  ASSERT_TRUE(record_.SfdFindFirst("a"));
  record_.SfdDelete();
  Find("500");
  EXPECT_EQ(Form(4), "$c Also");
  EXPECT_EQ(Form(3), "|c Also");
}

// The codes that walk the subfields leave none current; the others leave the cursor alone.
TEST_F(FieldDisplayForms, SubfieldCursorAfterEachCode) {
  Load("V", Marc8Record());
  for (Integer code = -1; code <= 15; ++code) {
    SCOPED_TRACE(code);
    Find("245");
    ASSERT_TRUE(record_.SfdFindFirst("c"));
    Form(code, "ac");
    const bool walks = code == 4 || code == 13 || code == 14;
    EXPECT_EQ(record_.SfdPointer() == -1, walks);
    EXPECT_EQ(record_.SfdCode(), walks ? "" : "c");
    EXPECT_EQ(record_.FldTag(), "245");
  }
}

TEST_F(FieldDisplayForms, NoCurrentFieldGivesNothing) {
  Load("V", Marc8Record());
  EXPECT_FALSE(record_.FldFindFirst("999"));
  for (Integer code = -1; code <= 15; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(Form(code), "");
    EXPECT_EQ(record_.FldTextFormatted(code, true, 10, kAllCodes, ""), "");
    EXPECT_EQ(record_.SfdTextFormatted(code), "");
  }
}

// Sizes from 1 to 327 points are written doubled; any other raises error 5 before the subfields
// are walked, and also when no field is current.
TEST_F(FieldDisplayForms, RtfWrapperAndFontSizes) {
  Load("V", Marc8Record());
  const std::string head = R"({\rtf1\ansi\ansicpg1252\deff0\deflang1033)"
                           R"({\fonttbl{\f0\fswiss\fprq2\fcharset0 Arial Unicode MS;}})"
                           R"(\viewkind4\uc1\pard\f0\fs)";
  struct Case {
    Integer code;
    std::string body;
  };
  const Case cases[] = {
      {10, R"(\u8225?a Smith, John. \u8225?d 1900-)"},
      {11, R"(\u8225?a Smith, John. \u8225?d 1900-)"},
      {12, "Smith, John. 1900-"},
      {13, R"(\u8225?a SMITH, JOHN \u8225?d 1900)"},
      {14, R"(\u8225?a SMITH JOHN \u8225?d 1900)"},
  };
  const struct {
    Integer size;
    const char *halfPoints;
  } sizes[] = {{1, "2"}, {12, "24"}, {327, "654"}};
  for (const auto &size : sizes) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::to_string(size.size) + " " + std::to_string(c.code));
      Find("100");
      EXPECT_EQ(record_.FldTextFormatted(c.code, true, size.size, kAllCodes, ""),
                head + size.halfPoints + " " + c.body + "\\par}");
      Find("100");
      EXPECT_EQ(Form(c.code), c.body);
    }
  }
  const auto expectSizeRefused = [this](Integer code, Integer size) {
    try {
      record_.FldTextFormatted(code, true, size, kAllCodes, "");
      ADD_FAILURE() << "no error";
    } catch (const AutomationError &error) {
      EXPECT_EQ(error.Number(), 5);
      EXPECT_EQ(error.Description(), "Invalid procedure call or argument: RTF font size " +
                                         std::to_string(size) +
                                         " is outside the range 1 to 327 points");
    }
  };
  for (const Integer size : {Integer{0}, Integer{328}, Integer{-1}, Integer{-32768}}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::to_string(size) + " " + std::to_string(c.code));
      ASSERT_FALSE(record_.FldFindFirst("999"));
      expectSizeRefused(c.code, size);
      EXPECT_EQ(record_.FldPointer(), -1);
      Find("100");
      ASSERT_TRUE(record_.SfdFindFirst("a"));
      expectSizeRefused(c.code, size);
      EXPECT_EQ(record_.SfdCode(), "a"); // nothing was walked
      // Without the wrapper the size is not used.
      Find("100");
      EXPECT_EQ(record_.FldTextFormatted(c.code, false, size, kAllCodes, ""), c.body);
    }
  }
}

// One subfield: no blank collapsing or trimming, code 7 as plain text, nothing at the top of the
// subfields or past them.
TEST_F(FieldDisplayForms, SubfieldForms) {
  Load("V", Marc8Record());
  Find("245");
  ASSERT_TRUE(record_.SfdFindFirst("a"));
  const std::string text = "Caf\xE2"
                           "e  (1) /";
  struct Case {
    Integer code;
    std::string expected;
  };
  const Case cases[] = {
      {0, "Caf\\&HE2e  (1) /"},
      {1, "Caf\xE9  (1) /"},
      {2, "Caf\xE9  (1) /"},
      {3, text},
      {5, "Caf\\&HE2e  (1) /"},
      {6, ""},
      {7, "Cafe (1) /"},
      {8, "Caf\xE9  (1) /"},
      {9, "Caf\xE9  (1) /"},
      {10, ""},
      {12, ""},
      {-1, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(record_.SfdTextFormatted(c.code), c.expected);
    EXPECT_EQ(record_.SfdCode(), "a");
  }
  // Code 4 is the whole field's SACO text, and leaves no subfield current.
  Find("650");
  ASSERT_TRUE(record_.SfdFindFirst("x"));
  EXPECT_EQ(record_.SfdTextFormatted(4), "Cats (Domestic) $x Behavior.");
  EXPECT_EQ(record_.SfdPointer(), -1);
  EXPECT_EQ(record_.SfdTextFormatted(3), "");

  Find("880");
  ASSERT_TRUE(record_.SfdFindFirst("a"));
  EXPECT_EQ(record_.SfdTextFormatted(5), "\x1B(NABC\x1B(B");
  ASSERT_TRUE(record_.SfdMoveTop());
  EXPECT_EQ(record_.SfdTextFormatted(3), "");
  ASSERT_TRUE(record_.SfdMoveNext());
  EXPECT_EQ(record_.SfdTextFormatted(3), "245-01/(N");
}

// The one-pass forms against the steps one after another, on every data field of real records held
// as MARC-8 and as UTF-8.
TEST(FieldDisplayFormsCorpus, OnePassFormsMatchTheSteps) {
  const std::string bytes =
      test_support::ReadFileBytes(std::string(VELLUM_CORPUS_DIR) + "/records/file_marc/music.mrc");
  ASSERT_FALSE(bytes.empty()) << "music.mrc missing";
  for (const char *set : {"V", "U"}) {
    SCOPED_TRACE(set);
    Utf8MarcRecordClass r;
    r.CharacterSetOut(set);
    std::size_t fields = 0;
    for (const std::string_view text : test_support::RecordsOf(bytes)) {
      r.MarcRecordIn(std::string(text));
      for (bool found = r.FldMoveFirst(true); found;) {
        if (r.FldTag() >= "010") {
          SCOPED_TRACE(r.FldTag());
          ++fields;
          const std::string c =
              r.AddSpacesAroundDelimiters(r.FldTextWithOnlyCertainSubfields("", ""));
          const std::string bar = r.RemoveDelimiters(c, "|");
          const std::string blanks = r.RemoveRepeatedCharacters(r.RemoveDelimiters(c, ""), " ");
          const std::string trimmedScreen =
              std::string(TrimBlanks(r.Marc2MsoftAscii(r.RemoveRepeatedCharacters(bar, " "), 1)));
          EXPECT_EQ(r.FldTextFormatted(0, false, 10, "", ""), r.Marc2HexDisplay(bar));
          EXPECT_EQ(r.FldTextFormatted(1, false, 10, "", ""), trimmedScreen);
          EXPECT_EQ(r.FldTextFormatted(2, false, 10, "", ""), r.Marc2MsoftAscii(bar, 2));
          EXPECT_EQ(r.FldTextFormatted(3, false, 10, "", ""), r.ReplaceCharacters(c, kSf, "|"));
          EXPECT_EQ(r.FldTextFormatted(7, false, 10, "", ""), r.Marc2MsoftAscii(blanks, 1));
          EXPECT_EQ(r.FldTextFormatted(9, false, 10, "", ""), r.Marc2MsoftAscii(bar, 9));
          EXPECT_EQ(r.FldTextFormatted(11, false, 10, "", ""),
                    r.TranslateMarc2RTF(r.TranslateDiacriticsIntoLabels(c), false, 10));
          EXPECT_EQ(r.FldTextFormatted(12, false, 10, "", ""),
                    std::string(TrimBlanks(r.TranslateMarc2RTF(blanks, false, 10))));
        }
        found = r.FldMoveNext(true);
      }
    }
    EXPECT_GT(fields, 10u);
  }
}

} // namespace
} // namespace vellum
