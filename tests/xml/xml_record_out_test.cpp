// The XML export frame: the text functions, the well-formedness replacement, the form codes, and
// the state put back on every way out.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/host_yield.h"
#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "support/store_helpers.h"
#include "support/utf8_text.h"
#include "xml/xml_text.h"

namespace vellum {
namespace {

using test_support::AppendField;
using test_support::BuildRecordText;
using test_support::IsWellFormedUtf8;
using test_support::kBookLeader;
using test_support::kUtf8BookLeader;
using test_support::Marc;
using test_support::SmallBookRecord;
using test_support::Utf8Of;

const std::string kFffd = Utf8Of(0xFFFD);

// ---- The three text functions ----

TEST(XmlTextFunctions, AddQuotesWrapsTheTextAsItStands) {
  EXPECT_EQ(xml::kQuoteChar, "\"");
  const Utf8MarcRecordClass record;
  const std::pair<std::string, std::string> cases[] = {
      {"", "\"\""},
      {"1.0", "\"1.0\""},
      {"a\"b<&", "\"a\"b<&\""},
  };
  for (const auto &[in, expected] : cases) {
    EXPECT_EQ(record.AddQuotes(in), expected) << in;
  }
}

TEST(XmlTextFunctions, XmlTagsClosesWithTheElementNameAlone) {
  const Utf8MarcRecordClass record;
  struct Case {
    std::string tag;
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"marc:leader", "", "<marc:leader></marc:leader>"},
      {"marc:datafield tag=\"245\" ind1=\"1\" ind2=\"0\"", "x",
       "<marc:datafield tag=\"245\" ind1=\"1\" ind2=\"0\">x</marc:datafield>"},
      // The text goes in unescaped: callers escape it beforehand.
      {"title", "a < b & \"c\"", "<title>a < b & \"c\"</title>"},
      {"", "t", "<>t</>"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(record.XmlTags(c.tag, c.text), c.expected) << c.tag;
  }
}

TEST(XmlTextFunctions, XmlConditionTextReplacesTheFiveCharactersOnly) {
  const Utf8MarcRecordClass record;
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"<a href='x'>\"&\"</a>", "&lt;a href=&apos;x&apos;&gt;&quot;&amp;&quot;&lt;/a&gt;"},
      // Control characters, MARC-8 escapes and octets beyond ASCII pass as they are.
      {"\x1B(2\xE2"
       "e\x01\xFF\t",
       "\x1B(2\xE2"
       "e\x01\xFF\t"},
      // Already escaped text is escaped again.
      {"&amp;", "&amp;amp;"},
  };
  for (const auto &[in, expected] : cases) {
    EXPECT_EQ(record.XmlConditionText(in), expected) << in;
  }
  EXPECT_EQ(record.XmlConditionText(record.XmlConditionText("&")), "&amp;amp;");
}

TEST(XmlTextFunctions, XmlConditionTextWorksOnTextsOfAnyLength) {
  const Utf8MarcRecordClass record;
  std::string text;
  std::string expected;
  for (int i = 0; i < 20000; ++i) {
    text += "ab<&";
    expected += "ab&lt;&amp;";
  }
  ASSERT_GT(text.size(), 32767u);
  EXPECT_EQ(record.XmlConditionText(text), expected);
}

// ---- The well-formedness replacement ----

TEST(XmlSafeText, KeepsEveryCharacterXmlAllows) {
  const std::string cases[] = {
      "",
      "plain ASCII text",
      "\t\n\r",
      "\x7F",                                           // DEL
      Utf8Of(0x85) + Utf8Of(0x9F),                      // C1 controls
      Utf8Of(0xE9) + Utf8Of(0x301) + Utf8Of(0x2070),    // two and three octets
      Utf8Of(0xD7FF) + Utf8Of(0xE000) + Utf8Of(0xFFFD), // around the surrogates
      Utf8Of(0x10000) + Utf8Of(0x10FFFF),               // four octets
  };
  for (const std::string &text : cases) {
    EXPECT_EQ(xml::XmlSafeText(text), text);
  }
}

TEST(XmlSafeText, EachDisallowedCharacterOrInvalidSequenceBecomesOneReplacement) {
  const auto Fffds = [](int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
      out += kFffd;
    return out;
  };
  struct Case {
    const char *name;
    std::string in;
    std::string expected;
  };
  const Case cases[] = {
      {"C0 controls",
       std::string("a\x00"
                   "b\x01\x1F\x0B\x0C",
                   7),
       "a" + kFffd + "b" + kFffd + kFffd + kFffd + kFffd},
      {"U+FFFE and U+FFFF", Utf8Of(0xFFFE) + Utf8Of(0xFFFF), kFffd + kFffd},
      {"stray continuation octets",
       "a\x80\xBF"
       "b",
       "a" + kFffd + kFffd + "b"},
      // Each octet that starts no character is one of its own.
      {"truncated inside the text",
       "\xE2\x82"
       "a",
       Fffds(2) + "a"},
      {"truncated at the end", "a\xF0\x9F\x98", "a" + Fffds(3)},
      {"lead octet alone", "\xC3", kFffd},
      {"lead octet before a delimiter",
       "T\xC3\x1F"
       "b",
       "T" + Fffds(2) + "b"},
      {"two-octet overlong", "\xC0\x80\xC1\xBF", Fffds(4)},
      {"three-octet overlong", "\xE0\x80\x80", Fffds(3)},
      {"four-octet overlong", "\xF0\x8F\xBF\xBF", Fffds(4)},
      {"surrogates", "\xED\xA0\x80\xED\xBF\xBF", Fffds(6)},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80\xF7\xBF\xBF\xBF", Fffds(8)},
      {"five and six octets", "\xF8\x88\x80\x80\x80\xFC\x84\x80\x80\x80\x80", Fffds(11)},
      {"FE and FF", "\xFE\xFF", kFffd + kFffd},
      {"MARC-8 text",
       "Caf\xE2"
       "e \x1B(2",
       "Caf" + kFffd + "e " + kFffd + "(2"},
  };
  for (const Case &c : cases) {
    const std::string safe = xml::XmlSafeText(c.in);
    EXPECT_EQ(safe, c.expected) << c.name;
    EXPECT_TRUE(IsWellFormedUtf8(safe)) << c.name;
  }
}

TEST(XmlSafeText, EscapesAfterMakingSafe) {
  std::string out = "<x>";
  xml::AppendXmlSafeText(out, "a<b\x01&\"'\xC3");
  EXPECT_EQ(out, "<x>a&lt;b" + kFffd + "&amp;&quot;&apos;" + kFffd);
}

// Long texts are read a word at a time: each kind of octet must be found wherever it stands in
// the word, and plain text around it must go on untouched.
TEST(XmlSafeText, FindsEachOctetAtEveryPositionOfALongText) {
  const std::string filler = "The quick brown fox jumps over";
  struct Case {
    std::string octets;
    std::string escaped;
  };
  const Case cases[] = {
      {"<", "&lt;"},
      {">", "&gt;"},
      {"&", "&amp;"},
      {"\"", "&quot;"},
      {"'", "&apos;"},
      {"=", "="}, // neighbours of the special characters go on as they are
      {"%", "%"},
      {"(", "("},
      {"\x01", kFffd},
      {"\x1F", kFffd},
      {"\t", "\t"},
      {"\x7F", "\x7F"},
      {"\x80", kFffd},
      {"\xC3\xA9", "\xC3\xA9"},
      {"\xC3", kFffd},
      {Utf8Of(0x2070), Utf8Of(0x2070)},
      {Utf8Of(0x1F600), Utf8Of(0x1F600)},
      {Utf8Of(0xFFFE), kFffd},
  };
  for (const Case &c : cases) {
    for (std::size_t at = 0; at <= filler.size(); ++at) {
      SCOPED_TRACE(testing::PrintToString(c.octets) + " at " + std::to_string(at));
      const std::string in = filler.substr(0, at) + c.octets + filler.substr(at);
      std::string out = "x";
      xml::AppendXmlSafeText(out, in);
      EXPECT_EQ(out, "x" + filler.substr(0, at) + c.escaped + filler.substr(at));
      const bool special = c.escaped.starts_with("&");
      EXPECT_EQ(xml::XmlSafeText(in),
                filler.substr(0, at) + (special ? c.octets : c.escaped) + filler.substr(at));
    }
  }
}

// ---- Form codes ----

TEST(XmlRecordOutForms, CodesOutsideTheTableAndUnservedFormatsGiveNothing) {
  struct Case {
    const char *leader; // leader/06 picks the format
    Long form;
  };
  const Case cases[] = {
      {"00000nam  2200000 a 4500", -1},      {"00000nam  2200000 a 4500", 6},
      {"00000nam  2200000 a 4500", 1000000}, {"00000ny   2200000 a 4500", 1}, // holdings
      {"00000ny   2200000 a 4500", 3},       {"00000ny   2200000 a 4500", 5},
      {"00000nz   2200000n  4500", 2},       {"00000nz   2200000n  4500", 4}, // authority
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.leader) + " form " + std::to_string(c.form));
    Utf8MarcRecordClass record;
    record.MarcRecordIn(BuildRecordText(c.leader, {{"001", "x"}, {"245", "10" + Marc("$aT")}}));
    ASSERT_EQ(RecordTestAccess::SlotsInUse(record), 2);
    record.FldPointer(1);
    const Integer subfield = record.SfdPointer();
    const Long form = c.form;
    EXPECT_EQ(record.XMLRecordOut(form), "");
    EXPECT_EQ(form, c.form);
    EXPECT_EQ(record.FldPointer(), 1);
    EXPECT_EQ(record.SfdPointer(), subfield);
    EXPECT_EQ(record.CharacterSetOut(), "V");
  }
}

TEST(XmlRecordOutForms, FormZeroServesEveryFormat) {
  for (const char *leader : {"00000nam  2200000 a 4500", "00000ny   2200000 a 4500",
                             "00000nz   2200000n  4500", "00000nq   2200000 a 4500"}) {
    Utf8MarcRecordClass record;
    record.MarcRecordIn(BuildRecordText(leader, {{"001", "x"}, {"500", "  " + Marc("$aNote")}}));
    ASSERT_EQ(RecordTestAccess::SlotsInUse(record), 2) << leader;
    const std::string document = record.XMLRecordOut(0);
    EXPECT_TRUE(document.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\" ?> \r\n<marc:"))
        << leader;
    EXPECT_TRUE(document.ends_with("</marc:collection>")) << leader;
  }
}

// A UTF-8 record loaded where the output set is a MARC-8 one is held in MARC-8, and each form
// converts it back: the writer puts the Greek tonos, an ANSEL mark, between escapes, and it comes
// back on its own letter in every form.
TEST(XmlRecordOutForms, MarksHeldInMarc8ComeBackOnTheirOwnLetter) {
  const std::string upsilonTonos = Utf8Of(0x3CD); // in "Marouda" and "Konstantinos"
  const std::string iotaTonos = Utf8Of(0x3AF);
  const std::string name = Utf8Of(0x39C) + Utf8Of(0x3B1) + Utf8Of(0x3C1) + Utf8Of(0x3BF) +
                           upsilonTonos + Utf8Of(0x3B4) + Utf8Of(0x3B7) + Utf8Of(0x3C2);
  const std::string given = Utf8Of(0x39A) + Utf8Of(0x3C9) + Utf8Of(0x3BD) + Utf8Of(0x3C3) +
                            Utf8Of(0x3C4) + Utf8Of(0x3B1) + Utf8Of(0x3BD) + Utf8Of(0x3C4) +
                            iotaTonos + Utf8Of(0x3BD) + Utf8Of(0x3BF) + Utf8Of(0x3C2);
  const std::string acute = Utf8Of(0x301);
  const std::string nameBack = Utf8Of(0x39C) + Utf8Of(0x3B1) + Utf8Of(0x3C1) + Utf8Of(0x3BF) +
                               Utf8Of(0x3C5) + acute + Utf8Of(0x3B4) + Utf8Of(0x3B7) +
                               Utf8Of(0x3C2);
  const std::string givenBack = Utf8Of(0x3C4) + Utf8Of(0x3B9) + acute + Utf8Of(0x3BD);
  Utf8MarcRecordClass record;
  ASSERT_EQ(record.CharacterSetOut(), "V");
  record.MarcRecordIn(
      BuildRecordText(kUtf8BookLeader, {{"001", "x"},
                                        {"100", "1 " + Marc("$a" + name + ", " + given)},
                                        {"245", "10" + Marc("$a" + name + ".")}}));
  for (const Long form : {0, 1, 2, 4}) {
    SCOPED_TRACE(form);
    const std::string document = record.XMLRecordOut(form);
    EXPECT_NE(document.find(nameBack), std::string::npos) << document;
    EXPECT_NE(document.find(givenBack), std::string::npos) << document;
  }
}

// ---- The parts of a document ----

// Every form's document is its head, the record's element and its tail, with U+2070 in the element
// made the degree sign as in the whole document; the head and the tail are the same for every
// record the form describes, and a record it does not describe has no parts.
TEST(XmlRecordOutParts, HeadElementAndTailMakeTheDocument) {
  const std::string book = BuildRecordText(
      kUtf8BookLeader,
      {{"001", "b1"}, {"245", "10" + Marc("$a5" + Utf8Of(0x2070) + " t" + Utf8Of(0x2070) + "s")}});
  const std::string otherBook = SmallBookRecord();
  const std::string authority =
      BuildRecordText("00000nz   2200000n  4500", {{"001", "a1"}, {"100", "1 " + Marc("$aSmith")}});
  struct Case {
    Long form;
    const std::string *first;
    const std::string *second; // another record of the same kind
    const char *elementStart;
  };
  const Case cases[] = {
      {0, &book, &authority, "\t<marc:record>"},   {1, &book, &otherBook, "\r\n\t<mods>"},
      {3, &authority, &authority, "\r\n\t<mads>"}, {5, &book, &otherBook, "\r\n\t<mods>"},
      {2, &book, &otherBook, "\r\n<dc:"},          {4, &book, &otherBook, "\r\n<dc:"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.form);
    std::string frames[2][2];
    for (int i = 0; i < 2; ++i) {
      Utf8MarcRecordClass record;
      record.MarcRecordIn(*(i == 0 ? c.first : c.second));
      std::string &head = frames[i][0];
      std::string &tail = frames[i][1];
      record.XmlCollectionFrame(c.form, head, tail);
      const std::string element = record.XmlRecordElement(c.form);
      EXPECT_EQ(head + element + tail, record.XMLRecordOut(c.form));
      EXPECT_TRUE(element.starts_with(c.elementStart)) << element;
      EXPECT_TRUE(head.starts_with("<?xml ")) << head;
      EXPECT_TRUE(tail.starts_with("\r\n</") || tail == "</marc:collection>") << tail;
      EXPECT_EQ(element.find(Utf8Of(0x2070)), std::string::npos);
    }
    EXPECT_EQ(frames[0][0], frames[1][0]);
    EXPECT_EQ(frames[0][1], frames[1][1]);
  }
  Utf8MarcRecordClass record;
  record.MarcRecordIn(authority);
  std::string head = "x";
  std::string tail = "x";
  record.XmlCollectionFrame(2, head, tail);
  EXPECT_EQ(head + tail + record.XmlRecordElement(2), "");
}

// ---- The exit ----

TEST(XmlRecordOutExit, SuperscriptZeroBecomesTheDegreeSign) {
  const std::string degree = Utf8Of(0xB0);
  struct Case {
    const char *name;
    const char *setOut; // the set the record is held in
    std::string leader;
    std::string subfieldA;
  };
  const Case cases[] = {
      {"UTF-8 record", "U", kUtf8BookLeader, "5" + Utf8Of(0x2070) + " and " + Utf8Of(0x2070)},
      {"MARC-8 record", "V", kBookLeader, "5\x1Bp0\x1Bs and \x1Bp0\x1Bs"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    record.CharacterSetOut(c.setOut);
    record.MarcRecordIn(BuildRecordText(c.leader, {{"245", "10" + Marc("$a" + c.subfieldA)}}));
    ASSERT_EQ(RecordTestAccess::SlotsInUse(record), 1);
    const std::string document = record.XMLRecordOut(0);
    EXPECT_NE(document.find("<marc:subfield code=\"a\">5" + degree + " and " + degree +
                            "</marc:subfield>"),
              std::string::npos)
        << document;
    EXPECT_EQ(document.find(Utf8Of(0x2070)), std::string::npos);
  }
}

TEST(XmlRecordOutExit, UlcSettingStaysInForce) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut("ULC");
  record.MarcRecordIn(
      BuildRecordText(kUtf8BookLeader, {{"001", "x"}, {"245", "10" + Marc("$aT")}}));
  ASSERT_TRUE(RecordTestAccess::LcPatternOutput(record));
  for (const Long form : {0, 1, 2, 3, 4, 5, 9}) {
    record.XMLRecordOut(form);
    EXPECT_EQ(record.CharacterSetOut(), "U") << form;
    EXPECT_TRUE(RecordTestAccess::LcPatternOutput(record)) << form;
  }
}

// Slots beyond the 16-bit range: the store is built directly, as no caller can make it that big.
TEST(XmlRecordOutExit, CursorsComeBackAsStorePositionsBeyondSixteenBits) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut("U");
  record.Leader(kUtf8BookLeader);
  constexpr int kFields = 40000;
  for (int i = 0; i < kFields; ++i) {
    AppendField(record, {"500", "  ", {{"a", std::to_string(i)}, {"b", "x"}}});
  }
  ASSERT_GT(RecordTestAccess::SlotsInUse(record), 32767);
  struct Case {
    int field;
    int subfield;
  };
  for (const Case &c : {Case{39999, 1}, Case{32768, 0}, Case{-1, -1}}) {
    RecordTestAccess::Cursors(record).field = c.field;
    RecordTestAccess::Cursors(record).subfield = c.subfield;
    const std::string document = record.XMLRecordOut(0);
    EXPECT_EQ(RecordTestAccess::Cursors(record).field, c.field);
    EXPECT_EQ(RecordTestAccess::Cursors(record).subfield, c.subfield);
    EXPECT_NE(document.find("<marc:subfield code=\"a\">39999</marc:subfield>"), std::string::npos);
  }
}

// A host that re-enters while the export passes a deleted field and then fails: the error reaches
// the caller with the cursors and the output set as they were on entry.
class FailingHost {
public:
  explicit FailingHost(platform::YieldHook hook)
      : previous_(platform::SetYieldHook(std::move(hook))) {}
  ~FailingHost() { platform::SetYieldHook(std::move(previous_)); }
  FailingHost(const FailingHost &) = delete;
  FailingHost &operator=(const FailingHost &) = delete;

private:
  platform::YieldHook previous_;
};

TEST(XmlRecordOutExit, AnErrorDuringExportPutsTheStateBackAndReachesTheCaller) {
  struct Case {
    const char *setOut;
    const char *changeTo; // what the host sets
    std::string leader;
  };
  const Case cases[] = {
      {"V", "U", kBookLeader},
      {"ULC", "M", kUtf8BookLeader},
      {"U", "U", kUtf8BookLeader},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.setOut);
    Utf8MarcRecordClass record;
    record.CharacterSetOut(c.setOut);
    record.MarcRecordIn(BuildRecordText(
        c.leader, {{"001", "x"}, {"245", "10" + Marc("$aT$bu")}, {"500", "  " + Marc("$aN")}}));
    record.FldPointer(2);
    record.FldDelete();
    record.FldPointer(1);
    record.SfdMoveLast();
    const Integer field = record.FldPointer();
    const Integer subfield = record.SfdPointer();
    const bool lcPattern = RecordTestAccess::LcPatternOutput(record);
    const std::string setBefore = record.CharacterSetOut();
    int yields = 0;
    FailingHost host([&] {
      if (yields++ > 0)
        return; // putting the set back walks past the deleted field too
      record.CharacterSetOut(c.changeTo);
      record.FldMoveFirst(false);
      throw std::runtime_error("host failed");
    });
    EXPECT_THROW(record.XMLRecordOut(0), std::runtime_error);
    EXPECT_GE(yields, 1);
    EXPECT_EQ(record.CharacterSetOut(), setBefore);
    EXPECT_EQ(RecordTestAccess::LcPatternOutput(record), lcPattern);
    EXPECT_EQ(record.FldPointer(), field);
    EXPECT_EQ(record.SfdPointer(), subfield);
    EXPECT_EQ(record.SfdText(), "u");
  }
}

} // namespace
} // namespace vellum
