// The MODS classification group: the scheme and subfields of each classification field, the
// edition of a 082, the fields that give nothing, record order, and values converted, made safe
// and escaped.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/peer_programs.h"
#include "support/record_builders.h"
#include "support/utf8_text.h"

namespace vellum {
namespace {

using test_support::BuildRecordText;
using test_support::IsWellFormedUtf8;
using test_support::kBookLeader;
using test_support::Marc;
using test_support::RawField;
using test_support::Utf8Of;

// The line break and indent expected before every element. Line() puts it in front, so the
// expected text of several elements is simply their Line() results added together, with nothing
// between them.
const std::string kLine = "\r\n\t\t";

// The indicators go straight before the subfields, so they must be exactly two characters, with a
// blank written out: "0 " is first indicator 0 and a blank second.
RawField Data(const std::string &tag, const std::string &indicators, const std::string &readable) {
  return {tag, indicators + Marc(readable)};
}

// Puts three control fields before the case's own fields. Since the expected texts never mention
// them, each case also shows that 001, 003 and 005 add nothing to the group.
void Load(Utf8MarcRecordClass &record, const std::vector<RawField> &fields) {
  std::vector<RawField> all = {{"001", "x"}, {"003", "DLC"}, {"005", "20200101000000.0"}};
  all.insert(all.end(), fields.begin(), fields.end());
  record.TestSubfieldOrder(false); // subfields in the order written
  record.MarcRecordIn(BuildRecordText(kBookLeader, all));
}

// Calls the group's writer directly on an empty string, so the result is this group alone, without
// the rest of a MODS document. A record that gives no classification must leave the string empty.
std::string Classification(const std::vector<RawField> &fields) {
  Utf8MarcRecordClass record;
  Load(record, fields);
  std::string document;
  record.XmlModsClassification(document);
  return document;
}

// Neither argument is escaped here. A caller expecting a special character writes it in its
// escaped form, as "8&amp;1".
std::string Line(const std::string &attributes, const std::string &text) {
  return kLine + "<classification " + attributes + ">" + text + "</classification>";
}

TEST(ModsClassification, SchemesAndSubfieldsByTag) {
  struct Case {
    const char *name;
    std::vector<RawField> fields;
    std::string expected;
  };
  // In the readable fields the one character after "$" is the code, so "$222" is subfield 2
  // holding "22" and gives edition="22". In the displayLabel case the text after a TAB is a label:
  // "lost" belongs to $a, which is not the last subfield taken, so it appears nowhere, while the
  // label of $b is written.
  const Case cases[] = {
      {"050 $a and $b joined by one blank",
       {Data("050", "00", "$aQA76.73.C15$bS74 2020")},
       Line("authority=\"lcc\"", "QA76.73.C15 S74 2020")},
      {"050 with two $a and a $b holds all three in field order",
       {Data("050", "14", "$aQA1$aQA2$3vol. 1$bB3")},
       Line("authority=\"lcc\"", "QA1 QA2 B3")},
      {"060 leaves out its $x",
       {Data("060", "00", "$aW1$xJO49$bB2")},
       Line("authority=\"nlm\"", "W1 B2")},
      {"080 takes its $x",
       {Data("080", "  ", "$a821.111$x(043)$b.2")},
       Line("authority=\"udc\"", "821.111 (043) .2")},
      {"082 with $2: the edition",
       {Data("082", "00", "$a813.54$bS74$222")},
       Line("authority=\"ddc\" edition=\"22\"", "813.54 S74")},
      {"082 with two $2: the first",
       {Data("082", "04", "$a813$221$222")},
       Line("authority=\"ddc\" edition=\"21\"", "813")},
      {"082 without $2: no edition",
       {Data("082", "04", "$a813.54")},
       Line("authority=\"ddc\"", "813.54")},
      {"084 with $2: its scheme",
       {Data("084", "  ", "$aAB 123$bx$2rvk")},
       Line("authority=\"rvk\"", "AB 123 x")},
      {"084 without $2 gives nothing", {Data("084", "  ", "$aAB 123")}, ""},
      {"086 first indicator 0",
       {Data("086", "0 ", "$aA 1.1:$bx$zcancelled$2y")},
       Line("authority=\"sudocs\"", "A 1.1: x")},
      {"086 first indicator 1",
       {Data("086", "1 ", "$aCS1-2$bz")},
       Line("authority=\"candocs\"", "CS1-2 z")},
      {"086 blank first indicator with $2: only the $a",
       {Data("086", "  ", "$aXX 1$bYY$2ordocs")},
       Line("authority=\"ordocs\"", "XX 1")},
      {"086 blank first indicator without $2 gives nothing", {Data("086", "  ", "$aXX 1")}, ""},
      {"055, 070, 090 and the control fields give nothing",
       {Data("055", " 0", "$aPS8500$bB2"), Data("070", "0 ", "$aSB1$bC2"),
        Data("090", "  ", "$aQA1$bB2")},
       ""},
      {"a field without the taken subfields gives nothing",
       {Data("050", "00", "$3v. 1$x"), Data("082", "00", "$222"), Data("050", "00", "$a")},
       ""},
      {"the label of the last taken subfield gives a displayLabel",
       {Data("050", "00", "$aQA1\tlost$bB2\tShelved at")},
       Line("authority=\"lcc\" displayLabel=\"Shelved at\"", "QA1 B2")},
      {"one element per field, in record order",
       {Data("050", "00", "$aQA1"), Data("050", "00", "$aQA2"), Data("082", "00", "$a510$222"),
        Data("086", "1 ", "$aCS1")},
       Line("authority=\"lcc\"", "QA1") + Line("authority=\"lcc\"", "QA2") +
           Line("authority=\"ddc\" edition=\"22\"", "510") + Line("authority=\"candocs\"", "CS1")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Whole strings are compared, so an extra blank, a changed attribute order or a stray line
    // break fails the case.
    EXPECT_EQ(Classification(c.fields), c.expected);
  }
}

// Text and attribute values both pass through conversion and escaping, and a second pass would
// show: "8&1" must give "8&amp;1", not "8&amp;amp;1". The literals are split after \xE2 because
// the "e" that follows would otherwise be read as another hex digit.
TEST(ModsClassification, ValuesConvertedOnceAndEscaped) {
  // MARC-8: the acute (E2) stands before its letter.
  const std::string acuteE = "e" + Utf8Of(0x301);
  EXPECT_EQ(
      Classification({Data("082", "00", "$a8&1$2'22'"),
                      Data("084", "  ",
                           "$aA&B$b<\xE2"
                           "e>$2a&b\"\xE2"
                           "e"),
                      Data("086", "  ",
                           "$a\"x\"$b<$2<\xE2"
                           "e>")}),
      Line("authority=\"ddc\" edition=\"&apos;22&apos;\"", "8&amp;1") +
          Line("authority=\"a&amp;b&quot;" + acuteE + "\"", "A&amp;B &lt;" + acuteE + "&gt;") +
          Line("authority=\"&lt;" + acuteE + "&gt;\"", "&quot;x&quot;"));
}

TEST(ModsClassification, DeletedFieldsAreNotRead) {
  Utf8MarcRecordClass record;
  Load(record, {Data("050", "00", "$aGone"), Data("050", "00", "$aKept")});
  // The find makes the first 050 the current field, which is the one FldDelete() then removes.
  // Without a match the deletion would have no known target, so the test stops here.
  ASSERT_TRUE(record.FldFindFirst("050"));
  record.FldDelete();
  std::string document;
  record.XmlModsClassification(document);
  EXPECT_EQ(document, Line("authority=\"lcc\"", "Kept"));
}

TEST(ModsClassification, WholeDocumentsPlaceTheGroupAndStayWellFormed) {
  VELLUM_NEED_PROGRAM("xmllint", "libxml2-utils");
  Utf8MarcRecordClass record;
  // The classification fields mix markup characters, control characters, stray octets, a mark
  // without its letter and an escape with no text after it. The 650 supplies the subject that the
  // order check below needs.
  Load(record, {Data("050", "00", "$a<\x01\t&\xFF$b\x1B(N"), Data("080", "  ", "$a>$x\x02"),
                Data("082", "00", "$a&$2\"<\x01\xFF"), Data("084", "  ", "$a'$2]]>\x1B"),
                Data("086", "  ", "$a\xE2$2&\x01"), Data("245", "10", "$aTitle."),
                Data("650", " 0", "$aTopic."), Data("830", " 0", "$aSeries.")});
  for (const Long form : {1, 5}) {
    SCOPED_TRACE(form);
    const std::string document = record.XMLRecordOut(form);
    EXPECT_TRUE(IsWellFormedUtf8(document));
    // Five elements, after the subjects.
    std::size_t count = 0;
    // The blank ending the search text follows the element name in a start tag, so end tags are
    // not counted.
    for (std::size_t at = document.find("<classification "); at != std::string::npos;
         at = document.find("<classification ", at + 1))
      ++count;
    // One element each from 050, 080, 082, 084 and 086. This also guards the next check, where a
    // missing classification would give npos and pass as the larger position.
    EXPECT_EQ(count, 5u);
    EXPECT_LT(document.find("</subject>"), document.find("<classification"));
    EXPECT_TRUE(test_support::XmllintAccepts(document, "mods_classification_hostile.xml"))
        << document;
  }
}

} // namespace
} // namespace vellum
