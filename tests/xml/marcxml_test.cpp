// MARCXML (form 0 of XMLRecordOut): the layout, which fields and subfields are written, escaping
// and well-formedness, and the UTF-8 copies that a record held in another set is written from.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/peer_programs.h"
#include "support/record_builders.h"
#include "support/store_helpers.h"
#include "support/utf8_text.h"

namespace vellum {
namespace {

using test_support::AppendField;
using test_support::BuildRecordText;
using test_support::FieldData;
using test_support::IsWellFormedUtf8;
using test_support::kBookLeader;
using test_support::kUtf8BookLeader;
using test_support::Marc;
using test_support::RawField;
using test_support::Snapshot;
using test_support::Utf8Of;

const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?> \r\n"
                          "<marc:collection xmlns:marc=\"http://www.loc.gov/MARC21/slim\"\r\n"
                          "     xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
                          "     xsi:schemaLocation=\"http://www.loc.gov/MARC21/slim "
                          "http://www.loc.gov/standards/marcxml/schema/MARC21slim.xsd\">\r\n"
                          "\t<marc:record>";
// MARC-8 e with an acute accent: the mark stands before its letter.
const std::string kAcuteE = std::string("\xE2") + "e";
const std::string kTail = "\r\n\t</marc:record>\r\n</marc:collection>";

std::string LeaderLine(const std::string &leader) {
  return "\r\n\t\t<marc:leader>" + leader + "</marc:leader>";
}

// A record held in UTF-8 with a store built directly, so that deleted fields and subfields, odd
// tags, indicators and codes stand as the case needs them.
std::string DocumentOfStore(const std::string &leader, const std::vector<FieldData> &fields) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut("U");
  record.Leader(leader);
  for (const FieldData &field : fields)
    AppendField(record, field);
  return record.XMLRecordOut(0);
}

TEST(MarcXml, WritesTheWholeLayout) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut("U");
  record.MarcRecordIn(
      BuildRecordText(kUtf8BookLeader, {{"001", "ocm1"},
                                        {"245", "10" + Marc("$aC" + Utf8Of(0xE6) + "sar$bsub")},
                                        {"500", "  " + Marc("$aNote.")}}));
  const std::string expected =
      kHead + LeaderLine(record.Leader()) +
      "\r\n\t\t<marc:controlfield tag=\"001\">ocm1</marc:controlfield>"
      "\r\n\t\t<marc:datafield tag=\"245\" ind1=\"1\" ind2=\"0\">"
      "\r\n\t\t\t<marc:subfield code=\"a\">C" +
      Utf8Of(0xE6) + "sar" +
      "</marc:subfield>"
      "\r\n\t\t\t<marc:subfield code=\"b\">sub</marc:subfield></marc:datafield>"
      "\r\n\t\t<marc:datafield tag=\"500\" ind1=\" \" ind2=\" \">"
      "\r\n\t\t\t<marc:subfield code=\"a\">Note.</marc:subfield></marc:datafield>" +
      kTail;
  EXPECT_EQ(record.XMLRecordOut(0), expected);
}

TEST(MarcXml, WritesLiveFieldsAndSubfieldsOnly) {
  const std::string leader = kUtf8BookLeader;
  struct Case {
    const char *name;
    std::vector<FieldData> fields;
    std::string body;
  };
  const Case cases[] = {
      {"no fields", {}, ""},
      {"deleted field", {{"500", "  ", {{"a", "x"}}, true}}, ""},
      {"all subfields deleted", {{"500", "  ", {{"a", "x", true}, {"b", "y", true}}}}, ""},
      {"no subfields", {{"500", "  ", {}}}, ""},
      {"deleted subfield between live ones",
       {{"500", "  ", {{"a", "x"}, {"b", "y", true}, {"c", "z"}}}},
       "\r\n\t\t<marc:datafield tag=\"500\" ind1=\" \" ind2=\" \">"
       "\r\n\t\t\t<marc:subfield code=\"a\">x</marc:subfield>"
       "\r\n\t\t\t<marc:subfield code=\"c\">z</marc:subfield></marc:datafield>"},
      {"empty control field",
       {{"001", "", {{"9", ""}}}},
       "\r\n\t\t<marc:controlfield tag=\"001\"></marc:controlfield>"},
      {"tag beginning 00",
       {{"00A", "", {{"9", "text"}}}},
       "\r\n\t\t<marc:controlfield tag=\"00A\">text</marc:controlfield>"},
      {"TAB kept, specials escaped",
       {{"245", "10", {{"a", "a\tb <c> & \"d\" 'e'"}}}},
       "\r\n\t\t<marc:datafield tag=\"245\" ind1=\"1\" ind2=\"0\">"
       "\r\n\t\t\t<marc:subfield code=\"a\">a\tb &lt;c&gt; &amp; &quot;d&quot; &apos;e&apos;"
       "</marc:subfield></marc:datafield>"},
      {"short indicators",
       {{"500", "1", {{"a", "x"}}}, {"501", "", {{"a", "y"}}}},
       "\r\n\t\t<marc:datafield tag=\"500\" ind1=\"1\" ind2=\"\">"
       "\r\n\t\t\t<marc:subfield code=\"a\">x</marc:subfield></marc:datafield>"
       "\r\n\t\t<marc:datafield tag=\"501\" ind1=\"\" ind2=\"\">"
       "\r\n\t\t\t<marc:subfield code=\"a\">y</marc:subfield></marc:datafield>"},
      {"values taken from the record escaped in attributes",
       {{"<&>", "\"'", {{"<", "x"}}}},
       "\r\n\t\t<marc:datafield tag=\"&lt;&amp;&gt;\" ind1=\"&quot;\" ind2=\"&apos;\">"
       "\r\n\t\t\t<marc:subfield code=\"&lt;\">x</marc:subfield></marc:datafield>"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(DocumentOfStore(leader, c.fields), kHead + LeaderLine(leader) + c.body + kTail)
        << c.name;
  }
}

TEST(MarcXml, EveryValueIsMadeSafeAndEscaped) {
  const std::string fffd = Utf8Of(0xFFFD);
  struct Case {
    const char *name;
    std::string leader;
    std::vector<FieldData> fields;
    std::string leaderLine;
    std::string body;
  };
  const Case cases[] = {
      {"leader holding specials",
       "00000nam<a2200000&a 4500",
       {},
       "00000nam&lt;a2200000&amp;a 4500",
       ""},
      {"leader holding a control character",
       std::string("00000nam\x01"
                   "a2200000 a 4500"),
       {},
       "00000nam" + fffd + "a2200000 a 4500",
       ""},
      {"empty leader", "", {}, "", ""},
      {"control field with a control character and a stray octet",
       kUtf8BookLeader,
       {{"001",
         "",
         {{"9", "a\x1B"
                "b\x80"}}}},
       kUtf8BookLeader,
       "\r\n\t\t<marc:controlfield tag=\"001\">a" + fffd + "b" + fffd + "</marc:controlfield>"},
      {"subfield text, code and indicator that are not UTF-8",
       kUtf8BookLeader,
       {{"245",
         "\xC3"
         "0",
         {{"\xE2", "Caf\xE2"
                   "e \x1B(2"}}}},
       kUtf8BookLeader,
       "\r\n\t\t<marc:datafield tag=\"245\" ind1=\"" + fffd +
           "\" ind2=\"0\">"
           "\r\n\t\t\t<marc:subfield code=\"" +
           fffd + "\">Caf" + fffd + "e " + fffd + "(2</marc:subfield></marc:datafield>"},
  };
  for (const Case &c : cases) {
    const std::string document = DocumentOfStore(c.leader, c.fields);
    EXPECT_EQ(document, kHead + LeaderLine(c.leaderLine) + c.body + kTail) << c.name;
    EXPECT_TRUE(IsWellFormedUtf8(document)) << c.name;
  }
}

// Tags and indicators that the usual start tag does not take go through the escaping, and a code
// that is no letter or digit still closes the subfield before it.
TEST(MarcXml, StartTagsOfUnusualTagsIndicatorsAndCodes) {
  struct Case {
    const char *name;
    FieldData field;
    std::string body;
  };
  const Case cases[] = {
      {"usual",
       {"245", "10", {{"a", "T"}, {"b", "S"}}},
       "\r\n\t\t<marc:datafield tag=\"245\" ind1=\"1\" ind2=\"0\">"
       "\r\n\t\t\t<marc:subfield code=\"a\">T</marc:subfield>"
       "\r\n\t\t\t<marc:subfield code=\"b\">S</marc:subfield></marc:datafield>"},
      {"specials in the tag and the indicators",
       {"5<&", "'\"", {{"a", "T"}}},
       "\r\n\t\t<marc:datafield tag=\"5&lt;&amp;\" ind1=\"&apos;\" ind2=\"&quot;\">"
       "\r\n\t\t\t<marc:subfield code=\"a\">T</marc:subfield></marc:datafield>"},
      {"a code that is no letter or digit between usual ones",
       {"500", "  ", {{"a", "T"}, {"<", "U"}, {"9", "V"}}},
       "\r\n\t\t<marc:datafield tag=\"500\" ind1=\" \" ind2=\" \">"
       "\r\n\t\t\t<marc:subfield code=\"a\">T</marc:subfield>"
       "\r\n\t\t\t<marc:subfield code=\"&lt;\">U</marc:subfield>"
       "\r\n\t\t\t<marc:subfield code=\"9\">V</marc:subfield></marc:datafield>"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string document = DocumentOfStore(kUtf8BookLeader, {c.field});
    EXPECT_EQ(document, kHead + LeaderLine(kUtf8BookLeader) + c.body + kTail);
  }
}

// Codes of one octet around the letters and digits, which the start tag takes as they are, and
// their neighbours, which go through the escaping like any other value.
TEST(MarcXml, SubfieldCodesNextToLettersAndDigits) {
  struct Case {
    std::string code;
    std::string shown;
  };
  const Case cases[] = {
      {"A", "A"},
      {"Z", "Z"},
      {"a", "a"},
      {"z", "z"},
      {"0", "0"},
      {"9", "9"},
      {"@", "@"},
      {"[", "["},
      {"`", "`"},
      {"{", "{"},
      {"/", "/"},
      {":", ":"},
      {"&", "&amp;"},
      {"\"", "&quot;"},
      {"\xC1", Utf8Of(0xFFFD)},
      {"\xE1", Utf8Of(0xFFFD)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.code));
    const std::string document = DocumentOfStore(kUtf8BookLeader, {{"500", "  ", {{c.code, "x"}}}});
    EXPECT_NE(document.find("\r\n\t\t\t<marc:subfield code=\"" + c.shown +
                            "\">x</marc:subfield></marc:datafield>"),
              std::string::npos)
        << document;
  }
}

TEST(MarcXml, ARecordObjectThatHoldsNothingGivesAnEmptyRecord) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.XMLRecordOut(0), kHead + LeaderLine("") + kTail);
}

// ---- Records held in another set: written from UTF-8 copies ----

// MARC-8 records whose MARCXML must equal that of the same record switched to UTF-8 first.
const std::vector<std::vector<RawField>> &Marc8Records() {
  static const std::vector<std::vector<RawField>> records = {
      // Marks before their base letters, in a data field and a control field.
      {{"001", "ocm\xE2"
               "e1"},
       {"008", "850101s1985    xx            000 0 eng d"},
       {"245", "10" + Marc("$aCaf\xE2"
                           "e /$cM\xE8uller.")}},
      // A nonfiling count that takes in a mark, corrected; the 066 goes.
      {{"066", "  " + Marc("$c(N")},
       {"245", "13" + Marc("$aL'\xE2"
                           "Ecole")},
       {"880", "10" + Marc("$6245-01$a\x1B(NPQ\x1B(B")}},
      // A delimiter inside a Cyrillic run: the subfield left without text goes, as rewriting the
      // field drops it.
      {{"264", " 1" + Marc("$aMoskva :$bEKSMO,$c2013.")},
       {"880", " 1" + Marc("$6264-03/(N$a\x1B(NmOSKWA \x1B(B:$b\x1B(N$ksmo\x1B(B,$c2013.")}},
      // A caption's $a without text is kept only where another subfield follows it: last in the
      // field, whose load kept its text of escapes alone, it goes, as rewriting the field drops it.
      {{"853", "20" + Marc("$81$av." + kAcuteE + "$a$bno.")},
       {"853", "20" + Marc("$82$av." + kAcuteE + "$a\x1B(N\x1B(B")}},
      // Escapes into Greek symbols and superscripts.
      {{"245", "00" + Marc("$a\x1Bg"
                           "a\x1Bs and x\x1Bp2\x1Bs$bend")}},
      // A code from 80 up, which is its character in UTF-8; a blank before the reference of a
      // mark at a subfield's start, which carries the mark.
      {{"245", "10" + Marc("$aTitle$\xC3"
                           "more$c &#x030f;x")}},
  };
  return records;
}

TEST(MarcXmlFromCopies, MatchesTheRecordSwitchedToUtf8) {
  // Leader/22-23 other than "00" too, which writing the record text sets.
  for (const std::string &leader : {kBookLeader, std::string("00000nam  2200000 a 4512")}) {
    for (const std::vector<RawField> &fields : Marc8Records()) {
      const std::string text = BuildRecordText(leader, fields);
      SCOPED_TRACE(test_support::Shown(text));
      Utf8MarcRecordClass held;
      held.MarcRecordIn(text);
      ASSERT_GT(RecordTestAccess::SlotsInUse(held), 0);
      Utf8MarcRecordClass switched;
      switched.MarcRecordIn(text);
      switched.CharacterSetOut("U");
      const std::string document = held.XMLRecordOut(0);
      EXPECT_EQ(document, switched.XMLRecordOut(0));
      EXPECT_TRUE(IsWellFormedUtf8(document));
      EXPECT_NE(document.find("<marc:leader>" + switched.Leader() + "</marc:leader>"),
                std::string::npos);
    }
  }
}

TEST(MarcXmlFromCopies, TranslatesMarksAfterTheirBaseAndCorrectsTheNonfilingCount) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn(BuildRecordText(kBookLeader, {{"001", "x"},
                                                    {"066", "  " + Marc("$c(N")},
                                                    {"245", "13" + Marc("$aL'\xE2"
                                                                        "Ecole /$cM\xE8uller.")}}));
  const std::string document = record.XMLRecordOut(0);
  const std::string leader = record.Leader();
  EXPECT_EQ(document, kHead + LeaderLine(leader.substr(0, 9) + "a" + leader.substr(10)) +
                          "\r\n\t\t<marc:controlfield tag=\"001\">x</marc:controlfield>"
                          "\r\n\t\t<marc:datafield tag=\"245\" ind1=\"1\" ind2=\"2\">"
                          "\r\n\t\t\t<marc:subfield code=\"a\">L&apos;E" +
                          Utf8Of(0x301) +
                          "cole /</marc:subfield>"
                          "\r\n\t\t\t<marc:subfield code=\"c\">Mu" +
                          Utf8Of(0x308) + "ller.</marc:subfield></marc:datafield>" + kTail);
}

TEST(MarcXmlFromCopies, LeavesTheRecordAsItWas) {
  struct Case {
    const char *name;
    const char *setIn;
    const char *setOut;
    std::vector<RawField> fields;
  };
  const Case cases[] = {
      {"MARC-8",
       "V",
       "V",
       {{"001", "x\xE2"
                "e"},
        {"066", "  " + Marc("$c(N")},
        {"245", "13" + Marc("$aL'\xE2"
                            "Ecole$bPQ")},
        {"500", "  " + Marc("$aM\xE8uller")}}},
      {"MARC-8 given L",
       "V",
       "L",
       {{"001", "x"},
        {"245", "10" + Marc("$aCaf\xE2"
                            "e, a title")}}},
      {"Windows-1252", "L", "L", {{"001", "\xE9"}, {"245", "10" + Marc("$aCaf\xE9 \x80")}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    record.CharacterSetIn(c.setIn);
    record.CharacterSetOut(c.setOut);
    record.MarcRecordIn(BuildRecordText("00000nam  2200000 a 4512", c.fields));
    ASSERT_GT(RecordTestAccess::SlotsInUse(record), 1);
    record.FldPointer(0);
    record.FldChanged(true); // change marks stay as they are, set or not
    record.FldPointer(1);
    record.SfdMoveLast();
    const std::string before = Snapshot(record);
    const std::string leader = record.Leader();
    record.XMLRecordOut(0);
    EXPECT_EQ(Snapshot(record), before);
    EXPECT_EQ(record.Leader(), leader);
    EXPECT_EQ(record.CharacterSetOut(), c.setOut);
  }
}

TEST(MarcXmlFromCopies, ConvertsWindows1252Text) {
  const std::string text = BuildRecordText(kBookLeader, {{"001", "n\xBA"
                                                                 "1"},
                                                         {"245", "10" + Marc("$aCaf\xE9 \x80"
                                                                             "5$\xE9x")}});
  Utf8MarcRecordClass held;
  held.CharacterSetIn("L");
  held.CharacterSetOut("L");
  held.MarcRecordIn(text);
  ASSERT_GT(RecordTestAccess::SlotsInUse(held), 0);
  Utf8MarcRecordClass switched;
  switched.CharacterSetIn("L");
  switched.CharacterSetOut("L");
  switched.MarcRecordIn(text);
  switched.CharacterSetOut("U");
  const std::string document = held.XMLRecordOut(0);
  EXPECT_EQ(document, switched.XMLRecordOut(0));
  Utf8MarcRecordClass converter;
  converter.CharacterSetOut("U");
  EXPECT_NE(document.find(">" +
                          converter.MsoftAscii2Marc("Caf\xE9 \x80"
                                                    "5") +
                          "<"),
            std::string::npos)
      << document;
  EXPECT_EQ(document.find("\xE9"), std::string::npos);
  // A code is its character, never the pieces the text conversion writes for it.
  EXPECT_NE(document.find("code=\"" + Utf8Of(0xE9) + "\">x<"), std::string::npos) << document;
  EXPECT_TRUE(IsWellFormedUtf8(document));
}

// The flag is what translating the copies back would leave: True when a live data field's copy
// holds text beyond ASCII. A record held in UTF-8, or nothing read, leaves it alone.
TEST(MarcXmlFromCopies, MarcRecordTranslatedIsWhatTheWayBackLeaves) {
  struct Case {
    const char *name;
    const char *setOut;
    std::vector<RawField> fields; // none: nothing read
    bool flagBefore;
    bool expected;
  };
  const Case cases[] = {
      {"data field beyond ASCII", "V", {{"245", "10" + Marc("$aCaf" + kAcuteE)}}, false, true},
      {"ASCII data fields, 001 beyond ASCII", "V", {{"001", kAcuteE}}, true, false},
      {"beyond ASCII in a deleted field only",
       "V",
       {{"650", " 0" + Marc("$a" + kAcuteE)}},
       true,
       false},
      {"held in UTF-8, set", "U", {{"245", "10" + Marc("$aCafe")}}, true, true},
      {"held in UTF-8, clear", "U", {{"245", "10" + Marc("$aCaf" + Utf8Of(0xE9))}}, false, false},
      {"nothing read, set", "V", {}, true, true},
      {"nothing read, clear", "V", {}, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    record.CharacterSetOut(c.setOut);
    if (!c.fields.empty()) {
      const bool utf8 = std::string(c.setOut) == "U";
      std::vector<RawField> fields = c.fields;
      fields.push_back({"500", "  " + Marc("$aA note in ASCII.")});
      record.MarcRecordIn(BuildRecordText(utf8 ? kUtf8BookLeader : kBookLeader, fields));
      ASSERT_GT(RecordTestAccess::SlotsInUse(record), 1);
      if (record.FldFindFirst("650"))
        record.FldDelete();
    }
    RecordTestAccess::PutTranslatedFlag(record, c.flagBefore);
    record.XMLRecordOut(0);
    EXPECT_EQ(record.MarcRecordTranslated(), c.expected);
  }
}

// ---- A hostile record through an XML parser ----

TEST(MarcXml, HostileRecordGivesAWellFormedDocument) {
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xmllint is not installed (package libxml2-utils)";
  const std::string documents[] = {
      DocumentOfStore(std::string("0<&>\"'nam\x01\x1F"
                                  "a2200000 a 45\xFF"),
                      {{"001", "", {{"9", std::string("\x00\x1D\xC0\x80<", 5)}}},
                       {"2\"5", "\x02'", {{"\x1F", "\xED\xA0\x80\xEF\xBF\xBE]]>&#1;"}}},
                       {"500", "  ", {{"a", "\xF4\x90\x80\x80\xE2\x82"}}}}),
      [] {
        Utf8MarcRecordClass record;
        record.MarcRecordIn(BuildRecordText(
            kBookLeader, {{"001", "\x1B(3\x80\xFF"}, {"245", "10" + Marc("$a<\xE2\x1B(N&")}}));
        return record.XMLRecordOut(0);
      }(),
  };
  for (const std::string &document : documents) {
    EXPECT_TRUE(test_support::XmllintAccepts(document, "marcxml_hostile.xml")) << document;
  }
}

} // namespace
} // namespace vellum
