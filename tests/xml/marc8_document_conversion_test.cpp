#include "xml/marc8_document_conversion.h"

#include <gtest/gtest.h>

#include <string>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "support/utf8_text.h"
#include "xml/mods_values.h"

namespace vellum {
namespace {

using test_support::Utf8Of;

const std::string kEsc = "\x1B";

struct Case {
  const char *name;
  const char *set; // CharacterSetOut of the record
  std::string in;
  std::string expected; // the text itself when nothing converts
  bool changed;
};

void Check(const Case &c) {
  SCOPED_TRACE(c.name);
  Utf8MarcRecordClass record;
  record.CharacterSetOut(c.set);
  std::string text = c.in;
  bool changed = false;
  record.TranslateMarc8TextToUtf8(text, changed);
  EXPECT_EQ(text, c.expected);
  EXPECT_EQ(changed, c.changed);
}

TEST(Marc8DocumentConversionTest, TextWithoutAnythingToConvertComesBackUnchanged) {
  const Case cases[] = {
      {"empty", "V", "", "", false},
      {"markup", "V", "<a x=\"1\">b &amp; c</a>\r\n", "<a x=\"1\">b &amp; c</a>\r\n", false},
      {"empty Greek run", "V", "a" + kEsc + "g" + kEsc + "sb", "a" + kEsc + "g" + kEsc + "sb",
       false},
  };
  for (const Case &c : cases) {
    Check(c);
  }
}

// Nothing is lost: an octet no table decodes, and an escape that designates nothing, show as
// "[MARC+hex]"; an octet the document table leaves out reads as the record's translators read it.
TEST(Marc8DocumentConversionTest, NothingIsLost) {
  const Case cases[] = {
      {"undecodable and left out", "M", "<a>\x80\xAF</a>", "<a>[MARC+80]" + Utf8Of(0x3B1) + "</a>",
       true},
      {"an escape at the end", "M", "a\x1B", "a[MARC+1B]", true},
  };
  for (const Case &c : cases) {
    Check(c);
  }
}

// A record switched to "L" is still held in the MARC-8 set it was in, and decoded by it.
TEST(Marc8DocumentConversionTest, DecodesByTheSetTheRecordIsHeldIn) {
  Utf8MarcRecordClass record;
  record.CharacterSetIn("M");
  record.CharacterSetOut("M");
  record.MarcRecordIn(test_support::SmallBookRecord());
  record.CharacterSetOut("L");
  std::string text = "\xC1";
  bool changed = false;
  record.TranslateMarc8TextToUtf8(text, changed);
  EXPECT_EQ(text, Utf8Of(0x2113));
  EXPECT_TRUE(changed);
}

// Combining marks come after their base, in the order in which they came within a class; an
// octet that no set decodes keeps them waiting for the base after it.
TEST(Marc8DocumentConversionTest, MarksFollowTheirBase) {
  const Case cases[] = {
      {"one mark", "V",
       "<t>\xE2"
       "e</t>",
       "<t>e" + Utf8Of(0x301) + "</t>", true},
      {"two marks", "V",
       "\xE2\xE3"
       "e",
       "e" + Utf8Of(0x301) + Utf8Of(0x302), true},
      {"mark at the end", "V", "e\xE2", "e" + Utf8Of(0x301), true},
      {"FC keeps it", "V",
       "\xE2\xFC"
       "e",
       "[MARC+FC]e" + Utf8Of(0x301), true},
      {"80 keeps it", "V",
       "x\xE2\x80"
       "e",
       "x[MARC+80]e" + Utf8Of(0x301), true},
      // A mark waits for its base across escapes, whichever set the base is in.
      {"before a run of another set", "V", "x\xE2" + kEsc + "(NA",
       "x" + Utf8Of(0x430) + Utf8Of(0x301), true},
      {"ending a run before another escape", "V", kEsc + "(NA" + kEsc + "(B\xE2" + kEsc + "(NB",
       Utf8Of(0x430) + Utf8Of(0x431) + Utf8Of(0x301), true},
      {"ending a run of another set", "V", kEsc + "(NA\xE2" + kEsc + "(Bx",
       Utf8Of(0x430) + "x" + Utf8Of(0x301), true},
      {"two marks over two escapes", "V", "\xE2" + kEsc + "(N\xE3" + kEsc + "(BA",
       "A" + Utf8Of(0x301) + Utf8Of(0x302), true},
      {"ending a run before markup", "V", "<t>" + kEsc + "(NA\xE2</t>",
       "<t>" + Utf8Of(0x430) + Utf8Of(0x301) + "</t>", true},
      {"before a run of another G1", "V", "x\xE2" + kEsc + ")4\xC1y",
       "x" + Utf8Of(0x695) + Utf8Of(0x301) + "y", true},
      {"over an empty run of another G1", "V", "x\xE2" + kEsc + ")4" + kEsc + ")!EA",
       "xA" + Utf8Of(0x301), true},
      {"over an empty run", "V", "x\xE2" + kEsc + "(N" + kEsc + "(BA", "xA" + Utf8Of(0x301), true},
      // Markup and references stay whole: marks waiting at a "<" have no base in their element.
      {"before markup after the return to ASCII", "V", "<t>" + kEsc + "(NA\xE2" + kEsc + "s</t>",
       "<t>" + Utf8Of(0x430) + Utf8Of(0x301) + "</t>", true},
      {"before markup", "V", "<t>e\xE2</t>", "<t>e" + Utf8Of(0x301) + "</t>", true},
      {"before a reference", "V", "<t>\xE2&amp;</t>", "<t>&amp;" + Utf8Of(0x301) + "</t>", true},
  };
  for (const Case &c : cases) {
    Check(c);
  }
}

// The octets whose meaning differs between the variants, decoded by the set the record is held
// in; a set other than "M", "O" and "V" knows only the octets they share.
TEST(Marc8DocumentConversionTest, DecodesByTheVariantOfTheOutputSet) {
  const Case cases[] = {
      {"V C0", "V", "\xC0", Utf8Of(0x2070), true},
      {"M C0", "M", "\xC0", Utf8Of(0xB0), true},
      {"O C0", "O", "\xC0", Utf8Of(0xB0), true},
      {"V BE", "V", "\xBE", Utf8Of(0x3B2), true},
      {"O BE", "O", "\xBE", Utf8Of(0x2113), true},
      // Octets the document table leaves out read as the record translators read them.
      {"M BE and CD", "M", "\xBE\xCD\xA8", Utf8Of(0x2113) + Utf8Of(0x207E) + Utf8Of(0xB7), true},
      {"V CD D0", "V", "\xCD\xD0", Utf8Of(0x207E) + Utf8Of(0x2080), true},
      {"V 90 A0", "V", "\x90\xA0", Utf8Of(0xB0) + Utf8Of(0x2113), true},
      {"M A8", "M", "\xA8", Utf8Of(0xB7), true},
      {"V A8", "V", "\xA8", Utf8Of(0xB7), true},
      {"L A8 and C0", "L", "\xA8\xC0", Utf8Of(0xB7) + Utf8Of(0xB0), true},
      {"M joiners", "M", "\x88\x8D", Utf8Of(0x98) + Utf8Of(0x200D), true},
  };
  for (const Case &c : cases) {
    Check(c);
  }
}

// Greek symbols, subscripts and superscripts last up to the first character their set lacks (a
// blank stays in the run); a run of any other set goes to the record's MARC-8 translation up to
// the next escape or "<". No text is lost either way.
TEST(Marc8DocumentConversionTest, EscapeRunsKeepTheTextThatFollows) {
  const Case cases[] = {
      {"superscript", "V", kEsc + "p2" + kEsc + "s", Utf8Of(0xB2), true},
      {"Greek with a blank", "V", kEsc + "ga b" + kEsc + "s", Utf8Of(0x3B1) + " " + Utf8Of(0x3B2),
       true},
      {"subscript run ends at a letter", "V", "H" + kEsc + "b2O", "H" + Utf8Of(0x2082) + "O", true},
      {"Greek run ends at markup", "V", "<t>" + kEsc + "gc</t>", "<t>" + Utf8Of(0x3B3) + "</t>",
       true},
      {"Cyrillic up to markup", "V", "<t>" + kEsc + "(NAb</t>x",
       "<t>" + Utf8Of(0x430) + Utf8Of(0x411) + "</t>x", true},
      {"Cyrillic to the end", "V", kEsc + "(NA", Utf8Of(0x430), true},
      {"Cyrillic up to the next escape", "V", kEsc + "(NA" + kEsc + "sA\xE2",
       Utf8Of(0x430) + "A" + Utf8Of(0x301), true},
  };
  for (const Case &c : cases) {
    Check(c);
  }
}

// The XML forms and the record read the same MARC-8 text alike: a value as the forms convert it,
// and a finished document holding it, give what the record's field translation gives (escaped,
// in the document). Each difference that is meant is named with the text the form gives.
struct SamePathsCase {
  const char *name;
  std::string marc8;
  std::string valueDiffers = {};    // the value's text, where it is meant to differ
  std::string documentDiffers = {}; // the element's escaped text, where it is meant to differ
};

std::string ThroughFieldTranslation(Utf8MarcRecordClass &record, const std::string &marc8) {
  std::string indicators = "  ";
  std::string field = "\x1F"
                      "a" +
                      marc8;
  bool changed = false;
  bool error = false;
  record.TranslateMarc2Utf8OneField("B", "500", indicators, field, changed, error);
  return field.substr(2);
}

std::string ThroughDocument(Utf8MarcRecordClass &record, const std::string &marc8) {
  std::string document = "<t>" + record.XmlConditionText(marc8) + "</t>";
  bool changed = false;
  record.TranslateMarc8TextToUtf8(document, changed);
  return document;
}

TEST(Marc8DocumentConversionTest, ReadsMarc8AsTheRecordsFieldTranslationDoes) {
  const std::string acute = Utf8Of(0x301);
  const std::string alpha = Utf8Of(0x3B1);
  const SamePathsCase cases[] = {
      {"a mark before its base", "\xE2"
                                 "e"},
      {"two marks of one class", "\xE2\xE3"
                                 "e"},
      {"a mark at the field's end", "e\xE2"},
      {"a mark before an escape", "x\xE2" + kEsc + "(NA"},
      {"a mark after an escape", kEsc + "(NA" + kEsc + "(B\xE2" + kEsc + "(NB"},
      {"a mark ending a run of another set", kEsc + "(NA\xE2" + kEsc + "(Bx"},
      {"two marks over two escapes", "\xE2" + kEsc + "(N\xE3" + kEsc + "(BA"},
      {"a mark over an empty run", "x\xE2" + kEsc + "(N" + kEsc + "(BA"},
      {"a mark before a run of another G1", "x\xE2" + kEsc + ")4\xC1y"},
      {"a mark over an empty run of another G1", "x\xE2" + kEsc + ")4" + kEsc + ")!EA"},
      {"a Greek tonos written in ASCII's G1", kEsc + "(B\xE2" + kEsc + "(Sy"},
      {"a mark before \"<\"", "\xE2<b"},
      {"a mark before \"&\"", "\xE2&b"},
      {"ANSEL designated as G1", "a" + kEsc +
                                     ")E\xE2"
                                     "e"},
      {"EACC", kEsc + "$1!0! !0!" + kEsc + "(B."},
      {"Greek symbols", kEsc + "ga b" + kEsc + "s."},
      {"superscripts and subscripts", "H" + kEsc + "b2" + kEsc + "sO" + kEsc + "p(3)" + kEsc + "s"},
      {"a mark before a Greek symbol", "\xE2" + kEsc + "ga" + kEsc + "s"},
      // A document holds the record's text escaped: a reference there is text, and the base of
      // the marks before it.
      {"a reference", "a&#x3B1;b", "", "a&amp;#x3B1;b"},
      {"a mark before a reference", "\xE2&#x3B1;", "", "&amp;" + acute + "#x3B1;"},
      // A run of Greek symbols, subscripts or superscripts ends at the first character its set
      // lacks, which is kept as text.
      {"a Greek symbol run ended by a letter", kEsc + "gax", alpha + "x", alpha + "x"},
      // Each escape of the XML forms designates from the default sets.
      {"ANSEL as G1 after a Cyrillic G0", kEsc + "(NA" + kEsc + ")EB", Utf8Of(0x430) + "B",
       Utf8Of(0x430) + "B"},
      {"marks of two classes", "\xE2\xF2"
                               "e"},
      {"a mark over an octet no set holds", "x\xE2\x80"
                                            "e"},
      {"a Hebrew point ending a run before an escape", kEsc + "(2\x60\x47" + kEsc + "sa"},
      // "ESC , F" and "ESC - F" designate as "ESC ( F" and "ESC ) F" do.
      {"Cyrillic through ESC , N", kEsc + ",Nab{"},
      {"Cyrillic G1 through ESC - N", kEsc + "-N\xC1\xC2 x"},
  };
  Utf8MarcRecordClass record;
  record.CharacterSetIn("V");
  record.CharacterSetOut("V");
  record.MarcRecordIn(test_support::SmallBookRecord());
  for (const SamePathsCase &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string read = ThroughFieldTranslation(record, c.marc8);
    EXPECT_EQ(test_support::Shown(xml::ModsValueUtf8(record, c.marc8)),
              test_support::Shown(c.valueDiffers.empty() ? read : c.valueDiffers));
    EXPECT_EQ(test_support::Shown(ThroughDocument(record, c.marc8)),
              test_support::Shown(
                  "<t>" +
                  (c.documentDiffers.empty() ? record.XmlConditionText(read) : c.documentDiffers) +
                  "</t>"));
  }
}

// The object-free conversion reads each run with the sets its escape designates from the default
// ones, and counts it as a change only when the record's translator changes something.
TEST(Marc8DocumentConversionTest, ReadsEachRunWithTheSetsOfItsEscape) {
  combining_marks::MarkQueue marks;
  std::string out;
  EXPECT_FALSE(xml::ConvertMarc8Document("a" + kEsc + ")!Eyz<b" + kEsc + "$1",
                                         xml::Marc8ContextOf("V"), marks, out));
  EXPECT_TRUE(xml::ConvertMarc8Document(kEsc + "(Nx" + kEsc + ")!E\xE2", xml::Marc8ContextOf("V"),
                                        marks, out));
  EXPECT_EQ(out, Utf8Of(0x42C) + Utf8Of(0x301));
  EXPECT_TRUE(marks.Empty());
}

} // namespace
} // namespace vellum
