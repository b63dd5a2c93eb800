// Element assembly from the subfields of the current field, and the conversion of one value for
// the MODS document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "support/record_state.h"
#include "support/utf8_text.h"
#include "xml/mods_values.h"

namespace vellum {
namespace {

using test_support::BuildRecordText;
using test_support::kBookLeader;
using test_support::kUtf8BookLeader;
using test_support::Marc;
using test_support::Utf8Of;

const std::string kFffd = Utf8Of(0xFFFD);

// A record holding one 245 with the given indicators and subfields ("$" for the delimiter), its
// field current, subfields in the order given. UTF-8 records are held in "U", the others in
// MARC-8 ("V").
void LoadTitle(Utf8MarcRecordClass &record, const std::string &readableField, bool utf8 = false) {
  if (utf8)
    record.CharacterSetOut("U");
  record.TestSubfieldOrder(false); // subfields in the order written
  record.MarcRecordIn(BuildRecordText(utf8 ? kUtf8BookLeader : kBookLeader,
                                      {{"001", "x"}, {"245", "10" + Marc(readableField)}}));
  ASSERT_TRUE(record.FldFindFirst("245"));
}

struct Call {
  std::string path;
  int nonfiling = 0;
  std::string codes;
  std::string stops;
  std::string separators = " ";
  bool strip = false;
  bool dropLabel = false;
};

std::string Assemble(Utf8MarcRecordClass &record, const Call &call) {
  return record.XmlAssembleElement(call.path, static_cast<Integer>(call.nonfiling), call.codes,
                                   call.stops, call.separators, call.strip, call.dropLabel);
}

// Where the cursor stands: the code of the current subfield, or "-" for none.
std::string CursorCode(const Utf8MarcRecordClass &record) {
  return PartOf<CursorState>(record).SubfieldFound ? record.SfdCode() : std::string("-");
}

struct Case {
  const char *name;
  std::string field;     // the 245's subfields
  std::string startCode; // the first subfield with this code is current; "" for before the first
  Call call;
  std::string expected;
  std::string cursorAfter; // code of the subfield current afterwards, "-" for none
};

TEST(XmlAssembleElement, BuildsTheElementFromTheTakenSubfields) {
  const Case cases[] = {
      {"nonfiling article",
       "$aThe cat",
       "a",
       {"title", 4, "a", ""},
       "<nonSort>The </nonSort><title>cat</title>",
       "-"},
      {"nested path, attribute on the inner element",
       "$aDLC",
       "a",
       {"<location><physicalLocation authority=\"x\">", 0, "a", ""},
       "<location><physicalLocation authority=\"x\">DLC</physicalLocation></location>",
       "-"},
      {"empty path gives the escaped text alone",
       "$aA <b> & 'c'$bB",
       "a",
       {"", 2, "ab", ""},
       "&lt;b&gt; &amp; &apos;c&apos; B",
       "-"},
      {"TAB label becomes displayLabel",
       "$aWord\tLabel",
       "a",
       {"title", 0, "a", ""},
       "<title displayLabel=\"Label\">Word</title>",
       "-"},
      {"TAB label dropped",
       "$aWord\tLabel",
       "a",
       {"title", 0, "a", "", " ", false, true},
       "<title>Word</title>",
       "-"},
      {"one further TAB after the first is dropped, the label escaped",
       "$aWord\t\tA&B",
       "a",
       {"x", 0, "a", ""},
       "<x displayLabel=\"A&amp;B\">Word</x>",
       "-"},
      {"the label of the last taken subfield wins",
       "$aA\tL1$bB\tL2$cC",
       "a",
       {"x", 0, "abc", ""},
       "<x>A B C</x>",
       "-"},
      {"TAB at the start leaves the separator at the end",
       "$aOne$b\tLab",
       "a",
       {"x", 0, "ab", "", " -- "},
       "<x displayLabel=\"Lab\">One -- </x>",
       "-"},
      {"stop codes: cursor on the subfield before the stop",
       "$aA$bB$nN$pP",
       "a",
       {"title", 0, "abnp", "np"},
       "<title>A B</title>",
       "b"},
      {"the starting subfield is not tested against the stop codes",
       "$aA$nN1$dD$pP",
       "n",
       {"partNumber", 0, "ndhklmor", "np"},
       "<partNumber>N1 D</partNumber>",
       "d"},
      {"a stop at the first subfield from before the first leaves no subfield",
       "$nN$aA",
       "",
       {"title", 0, "a", "n"},
       "",
       "-"},
      {"no code matches", "$aA$bB", "a", {"title", 0, "xyz", ""}, "", "-"},
      {"codes compare case-sensitively", "$aX$bY", "a", {"title", 0, "AB", ""}, "", "-"},
      {"map of separators, blank for codes not in it",
       "$aX$bY$cZ$aW",
       "a",
       {"x", 0, "abc", "", "a, b -- "},
       "<x>X -- Y Z, W</x>",
       "-"},
      {"plain separator for every code",
       "$aX$bY$cZ",
       "a",
       {"x", 0, "abc", "", "; "},
       "<x>X; Y; Z</x>",
       "-"},
      {"count beyond the text: non-sort alone gives nothing",
       "$aAn",
       "a",
       {"title", 5, "a", ""},
       "",
       "-"},
      {"only the first taken subfield is split",
       "$aAn$bThe end",
       "a",
       {"t", 5, "ab", ""},
       "<nonSort>An</nonSort><t>The end</t>",
       "-"},
      {"strip: title loses a blank and a colon",
       "$aMain title :",
       "a",
       {"title", 0, "a", "", " ", true},
       "<title>Main title</title>",
       "-"},
      {"strip: subTitle loses a slash",
       "$b remainder /",
       "b",
       {"subTitle", 0, "b", "", " ", true},
       "<subTitle>remainder</subTitle>",
       "-"},
      {"strip: other paths keep the text",
       "$pPart :",
       "p",
       {"partName", 0, "p", "", " ", true},
       "<partName>Part :</partName>",
       "-"},
      {"strip: a semicolon stays",
       "$aMain title ;",
       "a",
       {"title", 0, "a", "", " ", true},
       "<title>Main title ;</title>",
       "-"},
      {"strip: an equals sign stays",
       "$aMain title =",
       "a",
       {"title", 0, "a", "", " ", true},
       "<title>Main title =</title>",
       "-"},
      {"no strip without the flag",
       "$aMain title :",
       "a",
       {"title", 0, "a", ""},
       "<title>Main title :</title>",
       "-"},
      {"the leading < and trailing > of the path only once",
       "$aT",
       "a",
       {"<<x>>", 0, "a", ""},
       "<<x>>T</<x>>",
       "-"},
  };
  for (const Case &c : cases) {
    Utf8MarcRecordClass record;
    LoadTitle(record, c.field);
    if (c.startCode.empty())
      record.SfdMoveTop();
    else
      ASSERT_TRUE(record.SfdFindFirst(c.startCode)) << c.name;
    EXPECT_EQ(Assemble(record, c.call), c.expected) << c.name;
    EXPECT_EQ(CursorCode(record), c.cursorAfter) << c.name;
  }
}

TEST(XmlAssembleElement, DeletedSubfieldsGiveNothingNotEvenASeparator) {
  Utf8MarcRecordClass record;
  LoadTitle(record, "$aA$bgone$cC$bgone too");
  record.SfdFindFirst("b");
  record.SfdDelete();
  record.SfdFindFirst("b");
  record.SfdDelete();
  ASSERT_TRUE(record.SfdFindFirst("a"));
  EXPECT_EQ(Assemble(record, {"x", 0, "abc", "", "; "}), "<x>A; C</x>");

  // Only deleted subfields match: nothing, and the cursor ends past the last subfield.
  ASSERT_TRUE(record.SfdFindFirst("a"));
  EXPECT_EQ(Assemble(record, {"x", 0, "b", ""}), "");
  EXPECT_EQ(CursorCode(record), "-");

  // A deleted subfield with a stop code does not stop the walk.
  Utf8MarcRecordClass stops;
  LoadTitle(stops, "$aA$nN$bB");
  stops.SfdFindFirst("n");
  stops.SfdDelete();
  ASSERT_TRUE(stops.SfdFindFirst("a"));
  EXPECT_EQ(Assemble(stops, {"x", 0, "ab", "n"}), "<x>A B</x>");
}

TEST(XmlAssembleElement, NonfilingCountsUtf8CharactersInUtf8AndOctetsElsewhere) {
  struct Utf8Case {
    const char *name;
    std::string field;
    int nonfiling;
    std::string expected;
  };
  const Utf8Case cases[] = {
      // A two-octet letter and a blank: three octets.
      {"two-octet letter", "$a\xC3\x98 la carte", 2,
       "<nonSort>\xC3\x98 </nonSort><title>la carte</title>"},
      {"three- and four-octet characters", "$a\xE2\x82\xAC\xF0\x9F\x98\x80 x", 3,
       "<nonSort>\xE2\x82\xAC\xF0\x9F\x98\x80 </nonSort><title>x</title>"},
      // An octet that starts no character is one character of its own: one U+FFFD each.
      {"truncated sequence at the end", "$a\xF0\x9F$bRest", 1,
       "<nonSort>" + kFffd + "</nonSort><title>" + kFffd + " Rest</title>"},
      {"F8 is a character of one octet",
       "$a\xF8"
       "abc d",
       1, "<nonSort>" + kFffd + "</nonSort><title>abc d</title>"},
  };
  for (const Utf8Case &c : cases) {
    Utf8MarcRecordClass record;
    LoadTitle(record, c.field, true);
    ASSERT_EQ(record.CharacterSetOut(), "U");
    ASSERT_TRUE(record.SfdFindFirst("a"));
    EXPECT_EQ(Assemble(record, {"title", c.nonfiling, "ab", ""}), c.expected) << c.name;
  }

  // MARC-8: octets, a combining mark counting as one.
  Utf8MarcRecordClass marc8;
  LoadTitle(marc8, "$aL'\xE2"
                   "ecole");
  ASSERT_TRUE(marc8.SfdFindFirst("a"));
  EXPECT_EQ(Assemble(marc8, {"title", 3, "a", ""}),
            "<nonSort>L&apos;" + Utf8Of(0x301) + "</nonSort><title>ecole</title>");

  // A character reference, how a MARC-8 record holds a character outside MARC-8, counts as the
  // one character it names and is never cut.
  Utf8MarcRecordClass greek;
  LoadTitle(greek, "$a&#x0388;&#x03bd;&#x03b1;&#x03c2; &#x03b4;x");
  ASSERT_TRUE(greek.SfdFindFirst("a"));
  EXPECT_EQ(Assemble(greek, {"title", 5, "a", ""}),
            "<nonSort>" + Utf8Of(0x388) + Utf8Of(0x3BD) + Utf8Of(0x3B1) + Utf8Of(0x3C2) +
                " </nonSort><title>" + Utf8Of(0x3B4) + "x</title>");
  // Text that only looks like a reference is octets, as before.
  Utf8MarcRecordClass plain;
  LoadTitle(plain, "$a&#xZZ; x");
  ASSERT_TRUE(plain.SfdFindFirst("a"));
  EXPECT_EQ(Assemble(plain, {"title", 2, "a", ""}),
            "<nonSort>&amp;#</nonSort><title>xZZ; x</title>");
}

// Each value is converted to UTF-8 on its own: the non-sort text, the text and the label.
TEST(XmlAssembleElement, ConvertsEachValueFromMarc8Apart) {
  Utf8MarcRecordClass record;
  LoadTitle(record, "$aL'\xE2"
                    "ecole & \xE2"
                    "e\tCaf\xE2"
                    "e");
  ASSERT_TRUE(record.SfdFindFirst("a"));
  const std::string acuteE = "e" + Utf8Of(0x301);
  EXPECT_EQ(Assemble(record, {"title", 2, "a", ""}),
            "<nonSort>L&apos;</nonSort><title displayLabel=\"Caf" + acuteE + "\">" + acuteE +
                "cole &amp; " + acuteE + "</title>");
  // The record's subfield is not changed.
  ASSERT_TRUE(record.SfdFindFirst("a"));
  EXPECT_EQ(record.SfdText(), "L'\xE2"
                              "ecole & \xE2"
                              "e\tCaf\xE2"
                              "e");
}

TEST(ModsValue, ConvertsFromTheHeldSetThenMakesSafeAndEscapes) {
  struct Case {
    const char *name;
    std::string held;
    std::string value;
    bool escape;
    std::string expected;
  };
  const Case cases[] = {
      {"UTF-8 as it is, invalid octets replaced", "U", "\xC3\xA9<\x01\xC3", true,
       "\xC3\xA9&lt;" + kFffd + kFffd},
      {"MARC-8 mark after its base", "V",
       "\xE2"
       "e&",
       true, "e" + Utf8Of(0x301) + "&amp;"},
      {"MARC-8 without escaping", "V",
       "a<\xE2"
       "e",
       false, "a<e" + Utf8Of(0x301)},
      // The Windows-1252 table of the record: letters decomposed, the euro sign spelled out.
      {"Windows-1252", "L", "caf\xE9 &", true, "cafe" + Utf8Of(0x301) + " &amp;"},
      {"empty", "V", "", true, ""},
      // "<" is an octet of an EACC character here, not the end of the run: 21 3C 44 is U+5E02.
      {"EACC run holding \"<\"", "V", "\x1B$1!T+!<D\x1B(B <", true,
       "\xE8\x87\xBA\xE5\xB8\x82 &lt;"},
  };
  for (const Case &c : cases) {
    Utf8MarcRecordClass record;
    PartOf<CharacterSetState>(record).HeldCharacterSet = c.held;
    EXPECT_EQ(xml::ModsValue(record, c.value, c.escape), c.expected) << c.name;
    std::string out = "prefix";
    xml::AppendModsValue(record, out, c.value, c.escape);
    EXPECT_EQ(out, "prefix" + c.expected) << c.name;
  }
}

} // namespace
} // namespace vellum
