// The last groups of the MODS document: identifier (856 addresses and standard numbers),
// location (the first 852 and the 856 addresses), accessCondition (506, 540) and recordInfo;
// the enriched variant's differences, values converted, made safe and escaped, and whole
// documents.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/peer_programs.h"
#include "support/record_builders.h"
#include "support/store_helpers.h"
#include "support/utf8_text.h"

namespace vellum {
namespace {

using test_support::AppendControlField;
using test_support::AppendField;
using test_support::BuildRecordText;
using test_support::FieldData;
using test_support::IsWellFormedUtf8;
using test_support::kBookLeader;
using test_support::Marc;
using test_support::RawField;
using test_support::Utf8Of;

using Writer = std::function<void(Utf8MarcRecordClass &, std::string &)>;

// A data field from its indicators and its subfields written "$aText$bText".
FieldData Data(const std::string &tag, const std::string &indicators,
               const std::string &subfields) {
  // The subfield list starts empty and is filled by the loop below. Text before the first $
  // belongs to no subfield and is dropped.
  FieldData field{tag, indicators, {}};
  std::size_t at = 0;
  while ((at = subfields.find('$', at)) != std::string::npos) {
    const std::size_t next = subfields.find('$', at + 1);
    const std::size_t end = next == std::string::npos ? subfields.size() : next;
    // For "$a1$zx" the first pass has at 0 and end 3 and gives code a with text 1; the second has
    // at 3 and end 6 and gives code z with text x. A $ inside a value also starts a subfield, so
    // "$c$5.00" becomes an empty $c and a $5 holding ".00". Each $ needs a code character after
    // it, because substr throws when its start lies past the end.
    field.subfields.push_back(
        {subfields.substr(at + 1, 1), subfields.substr(at + 2, end - at - 2), false});
    // The end is either the next $ or the size of the string; from the size find returns npos,
    // which ends the loop.
    at = end;
  }
  return field;
}

// Works on its own copy, so it can be wrapped around Data or Control inside a case. Only the field
// is flagged; its subfields stay undeleted.
FieldData Deleted(FieldData field) {
  field.deleted = true;
  return field;
}

// A control field has empty indicators and holds its text in a single subfield with code 9. The
// text is taken whole, so unlike in Data a $ in it splits nothing.
FieldData Control(const std::string &tag, const std::string &text) {
  return {tag, "", {{"9", text, false}}};
}

// Puts the fields straight into a fresh record instead of parsing record text, which lets a case
// flag fields and subfields as deleted. The result is exactly what one writer adds to an empty
// document.
std::string Written(const std::vector<FieldData> &fields, const Writer &write) {
  Utf8MarcRecordClass record;
  for (const FieldData &field : fields)
    AppendField(record, field);
  std::string document;
  write(record, document);
  return document;
}

// Elements that are children of mods, each on its own line.
std::string Lines(const std::vector<std::string> &elements) {
  // The line break stands before each element and none follows the last, so an empty list gives ""
  // and the texts of several groups can be joined by plain concatenation.
  std::string text;
  for (const std::string &element : elements)
    text += "\r\n\t\t" + element;
  return text;
}

// The text goes in unchanged, so a case whose value holds markup characters must pass it already
// escaped. The invalid mark follows the type, since the comparison is by exact text.
std::string Id(const std::string &type, const std::string &text, bool invalid = false) {
  return "<identifier type=\"" + type + "\"" + (invalid ? " invalid=\"yes\"" : "") + ">" + text +
         "</identifier>";
}

// The attributes are either empty or begin with their own blank, because they are set right behind
// the element name. Several of them are simply concatenated.
std::string Url(const std::string &attributes, const std::string &address) {
  return "<location><url" + attributes + ">" + address + "</url></location>";
}

// As in Url, the attributes bring their own leading blank and both values must already be escaped.
std::string Physical(const std::string &attributes, const std::string &text) {
  return "<location><physicalLocation" + attributes + ">" + text + "</physicalLocation></location>";
}

// The expected text is the whole output of the writer for these fields; "" means that it adds
// nothing, not even a line break.
struct Case {
  const char *name;
  std::vector<FieldData> fields;
  std::string expected;
};

// Each case gets a record of its own through Written, so no field or state passes from one case to
// the next. A failed comparison does not stop the loop, and the trace names the case it belongs
// to.
void ExpectWritten(const std::vector<Case> &cases, const Writer &write) {
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Written(c.fields, write), c.expected);
  }
}

// The wrappers give the member functions one common signature, so that Written and ExpectWritten
// can serve every group.
const Writer kIdentifiers = [](Utf8MarcRecordClass &r, std::string &d) { r.XmlModsIdentifiers(d); };
const Writer kAccess = [](Utf8MarcRecordClass &r, std::string &d) { r.XmlModsAccessConditions(d); };
// The flag is captured by value because the returned lambda is used after this call has ended.
Writer LocationWriter(bool enriched) {
  return [enriched](Utf8MarcRecordClass &r, std::string &d) { r.XmlModsLocation(d, enriched); };
}
Writer RecordInfoWriter(bool enriched) {
  return [enriched](Utf8MarcRecordClass &r, std::string &d) { r.XmlModsRecordInfo(d, enriched); };
}

// ---- identifier ----

TEST(ModsIdentifiers, DoiAndHandleAddressesOfThe856) {
  const std::string handle = "http://hdl.handle.net/";
  // Only the letters of the prefix go, and a leading "urn:" with them, so the colon stays:
  // "urn:doi:10.2/y" gives ":10.2/y", and "doix" gives "x". The match is case sensitive. The first
  // undeleted $u settles the field: a later $u is not tried, and a $9 beside a $u is ignored even
  // when that $u is an ordinary address. Without a $u the first $9 gives two identifiers, the bare
  // object ID and the handle address.
  ExpectWritten(
      {
          {"doi: only the letters removed",
           {Data("856", "40", "$udoi:10.1/x")},
           Lines({Id("doi", ":10.1/x")})},
          {"hdl", {Data("856", "40", "$uhdl:1234/5")}, Lines({Id("hdl", ":1234/5")})},
          {"urn:doi", {Data("856", "40", "$uurn:doi:10.2/y")}, Lines({Id("doi", ":10.2/y")})},
          {"urn:hdl", {Data("856", "40", "$uurn:hdl:2/z")}, Lines({Id("hdl", ":2/z")})},
          {"letters right after the prefix",
           {Data("856", "40", "$udoix")},
           Lines({Id("doi", "x")})},
          {"the prefix alone", {Data("856", "40", "$uhdl")}, Lines({Id("hdl", "")})},
          {"upper case is no prefix", {Data("856", "40", "$uDOI:10.1/x")}, ""},
          {"urn in upper case", {Data("856", "40", "$uURN:hdl:1")}, ""},
          {"an address is no identifier", {Data("856", "40", "$uhttp://doi.org/10.1/x")}, ""},
          {"only the first $u is read", {Data("856", "40", "$uhttp://x$udoi:10.1/y")}, ""},
          {"a deleted $u is passed over",
           {{"856", "40", {{"u", "hdl:dead", true}, {"u", "doi:live"}}}},
           Lines({Id("doi", ":live")})},
          {"$u and $9: only the $u is read",
           {Data("856", "40", "$9obj1$udoi:1"), Data("856", "40", "$uhttp://x$9obj2")},
           Lines({Id("doi", ":1")})},
          {"neither $u nor $9", {Data("856", "40", "$3part$yLink")}, ""},
          {"the first $9 as object ID and handle",
           {Data("856", "40", "$9123/45$9second")},
           Lines({"<identifier displayLabel=\"Object ID\" type=\"local\">123/45</identifier>",
                  "<identifier displayLabel=\"Handle\" type=\"hdl\">" + handle +
                      "123/45</identifier>"})},
          {"values escaped",
           {Data("856", "40", "$udoi:<a&b>"), Data("856", "40", "$9\"o'&")},
           Lines({Id("doi", ":&lt;a&amp;b&gt;"),
                  "<identifier displayLabel=\"Object ID\" type=\"local\">&quot;o&apos;&amp;"
                  "</identifier>",
                  "<identifier displayLabel=\"Handle\" type=\"hdl\">" + handle +
                      "&quot;o&apos;&amp;</identifier>"})},
          {"deleted fields give nothing", {Deleted(Data("856", "40", "$udoi:1"))}, ""},
      },
      kIdentifiers);
}

// For 020, 022 and 010 the valid number comes before the invalid one whatever their order in the
// field: "$z0000$a111" gives 111 and then 0000 with invalid="yes". Just the first $a and the first
// $z count, and the blanks in "  85012345 " are kept. A field with neither gives no line.
TEST(ModsIdentifiers, StandardNumbersByTagAndIndicator) {
  // The first indicator of a 024 picks the type: 0 isrc, 1 upc, 2 ismn, 4 sici, while 3, 7 and 8
  // give nothing. For upc and sici the joining starts at the first $a, so "$bB0$aA$cC$bB1" loses
  // B0 and gives "A B1". Without an $a, sici starts at its first $b, but upc writes an identifier
  // with empty text. In a 028 a $b before the $a is lost in the same way: "$bL$aP" gives "P". A $z
  // is not written for isrc and ismn.
  ExpectWritten(
      {
          {"020: the first $a, then the first $z",
           {Data("020", "  ", "$z0000$a111$c$5.00$a222$z3333")},
           Lines({Id("isbn", "111"), Id("isbn", "0000", true)})},
          {"022 and 010",
           {Data("022", "0 ", "$a1234-5678$z8765-4321"), Data("010", "  ", "$a  85012345 $zx")},
           Lines({Id("issn", "1234-5678"), Id("issn", "8765-4321", true), Id("lccn", "  85012345 "),
                  Id("lccn", "x", true)})},
          {"020 with only $c", {Data("020", "  ", "$c$5.00")}, ""},
          {"024 isrc and ismn: $a only",
           {Data("024", "0 ", "$aISRC1$zbad"), Data("024", "2 ", "$aM1$a2$zbad")},
           Lines({Id("isrc", "ISRC1"), Id("ismn", "M1")})},
          {"024 upc: every $a from the first on",
           {Data("024", "1 ", "$b5$a0123$d9$a4567$zx")},
           Lines({Id("upc", "0123 4567"), Id("upc", "x", true)})},
          {"024 upc with only $b: empty text", {Data("024", "1 ", "$b5")}, Lines({Id("upc", "")})},
          {"024 sici: $a and $b from the first $a on",
           {Data("024", "4 ", "$bB0$aA$cC$bB1")},
           Lines({Id("sici", "A B1")})},
          {"024 sici without $a: from the first $b",
           {Data("024", "4 ", "$cC$bB$cD$bE$zZ")},
           Lines({Id("sici", "B E"), Id("sici", "Z", true)})},
          {"024 with only $z", {Data("024", "1 ", "$zZ")}, Lines({Id("upc", "Z", true)})},
          {"024 first indicator 7, 8, 3 give nothing",
           {Data("024", "7 ", "$aA$2doi$zz"), Data("024", "8 ", "$aA"), Data("024", "3 ", "$aA")},
           ""},
          {"028 by first indicator",
           {Data("028", "00", "$aI$bL"), Data("028", "10", "$aM$bL"), Data("028", "20", "$bL$aP"),
            Data("028", "30", "$aPl"), Data("028", "40", "$bV"), Data("028", "50", "$aO$bL"),
            Data("028", " 0", "$aO")},
           Lines({Id("issue number", "I L"), Id("matrix number", "M L"), Id("music publisher", "P"),
                  Id("music plate", "Pl"), Id("videorecording identifier", "V")})},
          {"037 stock number",
           {Data("037", "  ", "$aS1$bSource$cprice")},
           Lines({Id("stock number", "S1 Source")})},
          {"037 without $a or $b", {Data("037", "  ", "$cprice")}, ""},
          {"record order, deleted fields and subfields passed over",
           {Data("022", "  ", "$a1"),
            Deleted(Data("020", "  ", "$a2")),
            {"020", "  ", {{"a", "dead", true}, {"a", "3"}}},
            Data("010", "  ", "$a4")},
           Lines({Id("issn", "1"), Id("isbn", "3"), Id("lccn", "4")})},
          {"values escaped",
           {Data("020", "  ", "$a<1&2>"), Data("037", "  ", "$a\"$b'")},
           Lines({Id("isbn", "&lt;1&amp;2&gt;"), Id("stock number", "&quot; &apos;")})},
          {"other 0XX fields give nothing",
           {Control("001", "ocm1"), Data("035", "  ", "$a(OCoLC)1"), Data("040", "  ", "$aDLC"),
            Data("050", "00", "$aQA1")},
           ""},
      },
      kIdentifiers);
}

// The 856 lies between the two numbers here, yet its identifier comes out first; the 020 and 022
// then follow in record order.
TEST(ModsIdentifiers, The856AddressesComeBeforeTheStandardNumbers) {
  EXPECT_EQ(
      Written({Data("020", "  ", "$a1"), Data("856", "40", "$udoi:2"), Data("022", "  ", "$a3")},
              kIdentifiers),
      Lines({Id("doi", ":2"), Id("isbn", "1"), Id("issn", "3")}));
}

// ---- location ----

TEST(ModsLocation, TheFirst852) {
  // The texts of $a, $b, $j and $e are joined by one blank in the order of the field; $h and $x
  // are left out. An 852 with none of the four still writes its line break and tabs, but no
  // element. A TAB splits a value into text and label: "DLC\tStacks" gives the text DLC with the
  // label Stacks. When a $3 is there too, it takes the place of that label, because an element
  // with two displayLabel attributes would not be well-formed XML.
  ExpectWritten(
      {
          {"$a $b $j $e joined in field order",
           {Data("852", "0 ", "$aDLC$bMain$hQA76$jshelf 3$eaddress$xnote")},
           Lines({Physical("", "DLC Main shelf 3 address")})},
          {"$3 as the label",
           {Data("852", "  ", "$3v. 1-5$bBranch")},
           Lines({Physical(" displayLabel=\"v. 1-5\"", "Branch")})},
          {"only the first 852",
           {Data("852", "  ", "$aFirst"), Data("852", "  ", "$aSecond")},
           Lines({Physical("", "First")})},
          {"a deleted 852 is not the first",
           {Deleted(Data("852", "  ", "$aGone")), Data("852", "  ", "$aKept")},
           Lines({Physical("", "Kept")})},
          {"no $a $b $j $e: an empty line", {Data("852", "  ", "$hQA76$3label")}, "\r\n\t\t"},
          {"label and text escaped",
           {Data("852", "  ", "$3<\"x\">$a&b")},
           Lines({Physical(" displayLabel=\"&lt;&quot;x&quot;&gt;\"", "&amp;b")})},
          {"a TAB label without $3",
           {Data("852", "  ", "$aDLC\tStacks")},
           Lines({Physical(" displayLabel=\"Stacks\"", "DLC")})},
          {"a TAB label with $3: one displayLabel, the $3",
           {Data("852", "  ", "$3Vols.$aDLC\tStacks")},
           Lines({Physical(" displayLabel=\"Vols.\"", "DLC")})},
          {"no 852", {Data("856", "40", "$3x")}, ""},
      },
      LocationWriter(false));
}

// An 856 without a $u adds nothing at all, unlike an 852 without usable subfields, which leaves an
// empty line.
TEST(ModsLocation, The856Addresses) {
  // The label gathers every $y and $3 of the field, also those after the $u: in the first case
  // "Link text" stands before the address and "Part" behind it, and both make up "Link text Part".
  // The second $u is not written. The 852 comes first even when an 856 precedes it in the record.
  ExpectWritten(
      {
          {"first $u, labelled by $y and $3 in field order",
           {Data("856", "40", "$yLink text$uhttp://a?x=1&y=2$3Part$uhttp://b")},
           Lines({Url(" displayLabel=\"Link text Part\"", "http://a?x=1&amp;y=2")})},
          {"no label",
           {Data("856", "41", "$uhttp://a$zpublic note")},
           Lines({Url("", "http://a")})},
          {"no $u: nothing", {Data("856", "40", "$yLabel$9obj")}, ""},
          {"each 856 in record order, the 852 first",
           {Data("856", "40", "$uhttp://1"), Data("852", "  ", "$aDLC"),
            Data("856", "40", "$3Two$uhttp://2")},
           Lines({Physical("", "DLC"), Url("", "http://1"),
                  Url(" displayLabel=\"Two\"", "http://2")})},
          {"label escaped",
           {Data("856", "40", "$3<a>$y\"b\"$uhttp://x")},
           Lines({Url(" displayLabel=\"&lt;a&gt; &quot;b&quot;\"", "http://x")})},
      },
      LocationWriter(false));
}

TEST(ModsLocation, EnrichedUsageOnlyOnTheFirst856) {
  // Begins with a blank so that it can follow displayLabel or stand alone behind the element name.
  const std::string usage = " usage=\"primary display\"";
  ExpectWritten(
      {
          {"the first 856 has the $u",
           {Data("856", "40", "$uhttp://1$yOne"), Data("856", "40", "$uhttp://2")},
           Lines({Url(" displayLabel=\"One\"" + usage, "http://1"), Url("", "http://2")})},
          {"a first 856 without $u uses the addition up",
           {Data("856", "40", "$yNo address"), Data("856", "40", "$uhttp://2")},
           Lines({Url("", "http://2")})},
          {"a deleted 856 is not the first",
           {Deleted(Data("856", "40", "$uhttp://0")), Data("856", "40", "$uhttp://1")},
           Lines({Url(usage, "http://1")})},
      },
      LocationWriter(true));
}

// ---- accessCondition ----

TEST(ModsAccessConditions, The506ThenThe540) {
  // The start tags are kept apart from the texts because each case joins them with its own value
  // and end tag.
  const std::string restriction = "<accessCondition type=\"restrictionOnAccess\">";
  const std::string use = "<accessCondition type=\"useAndReproduction\">";
  // The subfields are joined in field order, so the $3 that opens the first 506 also opens its
  // text, while $e and $u are left out. All 506 fields are written before the first 540, whatever
  // the record order. A field with none of the listed codes still leaves its line break and tabs,
  // hence two empty lines for two such fields; a deleted field leaves nothing.
  ExpectWritten(
      {
          {"$a $b $c $d $3 $5 joined, other codes left out",
           {Data("506", "1 ",
                 "$3Originals$aClosed;$bdonor;$cpermission;$dstaff.$ecitation$5DLC"
                 "$uhttp://x")},
           Lines({restriction +
                  "Originals Closed; donor; permission; staff. DLC</accessCondition>"})},
          {"every 506 before every 540",
           {Data("540", "  ", "$aUse 1"), Data("506", "  ", "$aOpen"),
            Data("540", "  ", "$aUse 2$uhttp://x"), Data("506", "  ", "$aClosed")},
           Lines({restriction + "Open</accessCondition>", restriction + "Closed</accessCondition>",
                  use + "Use 1</accessCondition>", use + "Use 2</accessCondition>"})},
          {"a field without those codes leaves an empty line",
           {Data("506", "  ", "$fUnrestricted$2star"), Data("540", "  ", "$uhttp://x")},
           "\r\n\t\t\r\n\t\t"},
          {"deleted fields give no line",
           {Deleted(Data("506", "  ", "$aGone")), Deleted(Data("540", "  ", "$aGone"))},
           ""},
          {"escaped",
           {Data("540", "  ", "$a<&>")},
           Lines({use + "&lt;&amp;&gt;</accessCondition>"})},
      },
      kAccess);
}

// ---- recordInfo ----

std::string Info(const std::string &inner) {
  // The inner text starts directly at the beginning of a line, so its first element must bring its
  // own tabs. kSource does; kCreated does not, which is why a record without a source expects an
  // unindented creation date.
  return "\r\n\t\t<recordInfo>\r\n" + inner + "\r\n\t\t</recordInfo>";
}

// Carries three tabs but no line break, as it can only be the first element. What follows it needs
// "\r\n\t\t\t" in front when it is kCreated.
const std::string kSource = "\t\t\t<recordContentSource authority=\"marcorg\">";
// Has neither break nor tabs, because it stands either first in recordInfo or behind a break
// written after the source.
const std::string kCreated = "<recordCreationDate encoding=\"marc\">";
// This element and the language come after the creation date, so both constants begin with their
// own line break and tabs.
const std::string kChanged = "\r\n\t\t\t<recordChangeDate encoding=\"iso8601\">";
const std::string kLanguage =
    "\r\n\t\t\t<languageOfCataloging><languageTerm authority=\"iso639-2b\">";

// The code is inserted as given, so a value such as < must be passed in escaped form.
std::string Language(const std::string &code) {
  return kLanguage + code + "</languageTerm></languageOfCataloging>";
}

// Only the first six characters, 850101, reach the output. The eng further on is not used for the
// language of cataloging, which comes from the 040 $b.
const std::string kFixed = "850101s1985    nyu           000 0 eng d";

// The creation date is the one element written in every case here, empty when there is no 008; the
// others are left out when their field is missing. The 003 appears only as the source attribute of
// the 001, so without an 001 it has no place to go.
TEST(ModsRecordInfo, ElementsInTheirOrder) {
  // The first undeleted 040 alone counts: when it holds just a $c, the $a and $b of the second 040
  // are not looked at. The six characters of the date are cut before escaping: "8&0'01" gives
  // "8&amp;0&apos;01", whereas escaping first would leave only "8&amp;", which is six characters
  // already.
  ExpectWritten(
      {
          {"everything: the source first, the language last",
           {Control("001", "ocm123"), Control("003", "OCoLC"), Control("005", "20010203040506.0"),
            Control("008", kFixed), Data("040", "  ", "$aDLC$bfre$cDLC$dOCL")},
           Info(kSource + "DLC</recordContentSource>\r\n\t\t\t" + kCreated +
                "850101</recordCreationDate>" + kChanged +
                "20010203040506.0</recordChangeDate>"
                "\r\n\t\t\t<recordIdentifier source=\"OCoLC\">ocm123</recordIdentifier>" +
                Language("fre"))},
          {"nothing: an empty creation date at the start of its line",
           {Data("245", "00", "$aT")},
           Info(kCreated + "</recordCreationDate>")},
          {"without 040 $a the first line is unindented",
           {Control("001", "1"), Control("008", kFixed), Data("040", "  ", "$cDLC$bger")},
           Info(kCreated +
                "850101</recordCreationDate>"
                "\r\n\t\t\t<recordIdentifier>1</recordIdentifier>" +
                Language("ger"))},
          {"a 003 without a 001 writes nothing",
           {Control("003", "DLC"), Control("008", kFixed)},
           Info(kCreated + "850101</recordCreationDate>")},
          {"only the first 040 and its first $a and $b",
           {Data("040", "  ", "$cX"), Data("040", "  ", "$aDLC$beng")},
           Info(kCreated + "</recordCreationDate>")},
          {"a deleted 040 is not the first",
           {Deleted(Data("040", "  ", "$aGone$bger")), Data("040", "  ", "$aA$aB$bspa$bfre")},
           Info(kSource + "A</recordContentSource>\r\n\t\t\t" + kCreated + "</recordCreationDate>" +
                Language("spa"))},
          {"a short 008 gives what it holds",
           {Control("008", "8501")},
           Info(kCreated + "8501</recordCreationDate>")},
          {"the values escaped",
           {Control("001", "a<b"), Control("003", "\"Q\"&"), Control("005", "<5>"),
            Control("008", "8&0'01" + kFixed.substr(6)), Data("040", "  ", "$a&$b<")},
           Info(kSource + "&amp;</recordContentSource>\r\n\t\t\t" + kCreated +
                "8&amp;0&apos;01</recordCreationDate>" + kChanged +
                "&lt;5&gt;</recordChangeDate>"
                "\r\n\t\t\t<recordIdentifier source=\"&quot;Q&quot;&amp;\">a&lt;b"
                "</recordIdentifier>" +
                Language("&lt;"))},
      },
      RecordInfoWriter(false));
}

// The enriched form adds the language eng when the first 040 has no $b or there is no 040. Two of
// the cases have no 008 either, so the value cannot have been taken from there.
TEST(ModsRecordInfo, EnrichedDefaultLanguageOfCataloging) {
  ExpectWritten(
      {
          {"no 040 $b: eng",
           {Control("008", kFixed), Data("040", "  ", "$aDLC")},
           Info(kSource + "DLC</recordContentSource>\r\n\t\t\t" + kCreated +
                "850101</recordCreationDate>" + Language("eng"))},
          {"with 040 $b: no second one",
           {Data("040", "  ", "$bfre")},
           Info(kCreated + "</recordCreationDate>" + Language("fre"))},
          {"no 040 at all",
           {Data("245", "00", "$aT")},
           Info(kCreated + "</recordCreationDate>" + Language("eng"))},
          // The default depends on the 040 $b alone, not on the texts written before it.
          {"a value that reads like the element",
           {Control("001", "languageOfCataloging")},
           Info(kCreated +
                "</recordCreationDate>"
                "\r\n\t\t\t<recordIdentifier>languageOfCataloging</recordIdentifier>" +
                Language("eng"))},
      },
      RecordInfoWriter(true));
  // The same record without enrichment gets no language element, which ties the default to the
  // flag.
  EXPECT_EQ(Written({Data("245", "00", "$aT")}, RecordInfoWriter(false)),
            Info(kCreated + "</recordCreationDate>"));
}

// Differs from the 040, where a deleted field is passed over: the creation date is still taken
// from an 008 flagged as deleted.
TEST(ModsRecordInfo, ADeleted008KeepsItsDate) {
  Utf8MarcRecordClass record;
  AppendControlField(record, "001", "1");
  AppendField(record, Deleted(Control("008", kFixed)));
  std::string document;
  record.XmlModsRecordInfo(document, false);
  // Searches for the one element instead of comparing the whole text, so the record identifier
  // from the 001 does not matter here.
  EXPECT_NE(document.find(kCreated + "850101</recordCreationDate>"), std::string::npos);
}

// ---- values and whole documents ----

std::string LoadedDocument(const std::string &leader, const std::vector<RawField> &fields,
                           Long form) {
  // Goes through MarcRecordIn, so the values are read as record text and take the path of a loaded
  // record, unlike the fields that Written appends directly.
  Utf8MarcRecordClass record;
  record.MarcRecordIn(BuildRecordText(leader, fields));
  return record.XMLRecordOut(form);
}

// Puts the same accented letter into each group of the file and looks for its converted form in a
// complete document.
TEST(ModsRecordInfoValues, Marc8TextIsConvertedOnceAndMadeSafe) {
  // The two parts are joined at run time because a hex escape takes in every hex digit that
  // follows: written as one literal, "\xE2e" would be a single escape too large for a char.
  const std::string acuteE = std::string("\xE2") + "e"; // MARC-8: the mark before its letter
  // Conversion turns the order round: the letter comes first and the combining mark U+0301 after
  // it, giving the bytes 65 CC 81. A second conversion would take CC and 81 for MARC-8 again and
  // no longer match.
  const std::string utf8E = "e" + Utf8Of(0x301);
  const std::string document =
      LoadedDocument(kBookLeader,
                     {{"001", "n" + acuteE + "\x01"},
                      {"008", kFixed},
                      {"020", "  " + Marc("$a1" + acuteE)},
                      {"040", "  " + Marc("$aD" + acuteE + "$b" + acuteE)},
                      {"245", "00" + Marc("$aT")},
                      {"506", "  " + Marc("$aCaf" + acuteE + " &\x01")},
                      {"852", "  " + Marc("$3" + acuteE + "$a" + acuteE)},
                      {"856", "40" + Marc("$y" + acuteE + "$udoi:" + acuteE)}},
                     1);
  // Expected in place of each \x01, a character that XML 1.0 does not allow even as a character
  // reference.
  const std::string safe = Utf8Of(0xFFFD);
  // The one $u of the 856 is expected twice: without its letters in the identifier, and whole in
  // the url. The entries must all be std::string, since the type of the list is deduced from them.
  for (const std::string &fragment : {
           Id("doi", ":" + utf8E),
           Id("isbn", "1" + utf8E),
           Physical(" displayLabel=\"" + utf8E + "\"", utf8E),
           Url(" displayLabel=\"" + utf8E + "\"", "doi:" + utf8E),
           "<accessCondition type=\"restrictionOnAccess\">Caf" + utf8E + " &amp;" + safe +
               "</accessCondition>",
           kSource + "D" + utf8E + "</recordContentSource>",
           "<recordIdentifier>n" + utf8E + safe + "</recordIdentifier>",
           Language(utf8E),
       }) {
    EXPECT_NE(document.find(fragment), std::string::npos) << fragment;
  }
  EXPECT_TRUE(IsWellFormedUtf8(document));
}

TEST(ModsRecordInfoDocument, TheLastGroupsCloseTheDocument) {
  const std::string document = LoadedDocument(kBookLeader,
                                              {{"001", "ocm1"},
                                               {"003", "OCoLC"},
                                               {"008", kFixed},
                                               {"020", "  " + Marc("$a0123456789")},
                                               {"040", "  " + Marc("$aDLC$beng")},
                                               {"245", "00" + Marc("$aTitle")},
                                               {"506", "  " + Marc("$aOpen")},
                                               {"540", "  " + Marc("$aFree")},
                                               {"852", "  " + Marc("$aDLC")},
                                               {"856", "40" + Marc("$uhdl:1/2")}},
                                              1);
  // Follows the document order from the first identifier to the closing tags. The hdl address
  // gives ":1/2" as identifier but stays "hdl:1/2" in the url.
  const std::string tail =
      Lines({Id("hdl", ":1/2"), Id("isbn", "0123456789"), Physical("", "DLC"), Url("", "hdl:1/2"),
             "<accessCondition type=\"restrictionOnAccess\">Open</accessCondition>",
             "<accessCondition type=\"useAndReproduction\">Free</accessCondition>"}) +
      Info(kSource + "DLC</recordContentSource>\r\n\t\t\t" + kCreated +
           "850101</recordCreationDate>"
           "\r\n\t\t\t<recordIdentifier source=\"OCoLC\">ocm1</recordIdentifier>" +
           Language("eng")) +
      "\r\n\t</mods>\r\n</modsCollection>";
  // Stops the test when the document is too short; the unsigned subtraction below would otherwise
  // wrap round and substr would throw.
  ASSERT_GE(document.size(), tail.size());
  // Comparing the end alone leaves the earlier groups, such as the title, out of this test, but
  // proves that nothing stands between or after the last groups.
  EXPECT_EQ(document.substr(document.size() - tail.size()), tail);
}

TEST(ModsRecordInfoDocument, HostileValuesGiveWellFormedDocuments) {
  VELLUM_NEED_PROGRAM("xmllint", "libxml2-utils");
  // Mixes markup characters, control characters, bytes such as \xFF, and a MARC-8 mark with no
  // letter after it. The values also land in attributes, through the 003, the $3 and $y labels and
  // the text after a TAB, where a bare quote would end the attribute. The 008 opens with six such
  // characters, so the whole creation date consists of them. The second 856 has no $u and so
  // reaches the $9 identifiers.
  const std::vector<RawField> fields = {
      {"001", "<&\x01\"'\xFF"},
      {"003", "\"'<\x02"},
      {"005", "&<\xE2"},
      {"008", "<&\"'>\x01" + kFixed.substr(6)},
      {"010", "  " + Marc("$a<\x01$z&\xFF")},
      {"020", "  " + Marc("$a\"<\x01$z>")},
      {"024", "1 " + Marc("$b'$a<&$z\xFF")},
      {"028", "4 " + Marc("$a&$b\x1B")},
      {"037", "  " + Marc("$a<$b>")},
      {"040", "  " + Marc("$a<\"\x01$b&'\xE2")},
      {"245", "00" + Marc("$aT")},
      {"506", "  " + Marc("$a<\t\"&\x01$3>")},
      {"540", "  " + Marc("$a&\t<$5\xFF")},
      {"852", "  " + Marc("$3\"<&\x01$a'\t\"<$e\xFF")},
      {"856", "40" + Marc("$y\"<\x01$3&\tx$udoi:<&\"\xFF")},
      {"856", "40" + Marc("$9<&\"\x01")},
  };
  for (const Long form : {1, 5}) {
    const std::string document = LoadedDocument(kBookLeader, fields, form);
    // An empty string would pass the UTF-8 check without proving anything, so the test stops here
    // first.
    ASSERT_FALSE(document.empty());
    EXPECT_TRUE(IsWellFormedUtf8(document));
    EXPECT_TRUE(test_support::XmllintAccepts(document, "mods_record_info_hostile.xml")) << document;
  }
}

} // namespace
} // namespace vellum
