// The originInfo group of the MODS document: places, publisher, the dates of the 245, 260, 008,
// 033 and 046, edition, issuance, frequency, the key date of the enriched variant, and values
// converted, made safe and escaped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "support/record_state.h"
#include "support/store_helpers.h"
#include "support/utf8_text.h"

namespace vellum {
namespace {

using test_support::AppendField;
using test_support::BuildRecordText;
using test_support::kBookLeader;
using test_support::kUtf8BookLeader;
using test_support::Marc;
using test_support::RawField;
using test_support::Utf8Of;

// An 008 of blanks with the date entered, and the values given at their 0-based positions.
std::string Field008(const std::vector<std::pair<std::size_t, std::string>> &values) {
  // Six date characters and 34 blanks make the 40 positions of the field. A value replaces as many
  // characters as it has, so later positions do not shift: "ne" at 15 leaves the blank at 17, and
  // the country reads "ne ". A value that runs past position 39 would make the field longer.
  std::string text = "850101" + std::string(34, ' ');
  for (const auto &[position, value] : values)
    text.replace(position, value.size(), value);
  return text;
}

// An 008 that gives no place and no date.
const std::string kQuiet008 = Field008({{6, "n"}});

// The number of live fields, to show that the record loaded whole.
std::size_t FieldCount(Utf8MarcRecordClass &record) {
  // Counting moves the record's own field position through to the end, so the group that OriginOf
  // asks for afterwards starts from a record that has been walked.
  std::size_t count = 0;
  for (bool moved = record.FldMoveFirst(true); moved; moved = record.FldMoveNext(true))
    ++count;
  return count;
}

// The character set is left at its default here, unlike in the last test below, which holds its
// record in UTF-8. The document comes back with the leading "<mods>", which Group() expects as
// well.
std::string OriginOf(const std::string &leader, const std::vector<RawField> &fields,
                     bool enriched = false) {
  // An 001 keeps even a record of one short field above the length a record needs.
  std::vector<RawField> all = {{"001", "ocm00000001"}};
  // The given fields keep their order behind the 001.
  all.insert(all.end(), fields.begin(), fields.end());
  Utf8MarcRecordClass record;
  record.MarcRecordIn(BuildRecordText(leader, all));
  // The 001 is part of both counts. A mismatch means that the record was not read whole, which
  // would otherwise look like a fault in the group. EXPECT is used because the ASSERT macros of
  // GoogleTest need a function that returns void.
  EXPECT_EQ(FieldCount(record), all.size());
  std::string document = "<mods>";
  record.XmlModsOriginInfo(document, enriched);
  return document;
}

// The group as written: each child on a line indented by three TABs.
std::string Group(const std::vector<std::string> &children) {
  // An empty child still gives its line break and three TABs, which is how the empty frequency
  // line is expected further down.
  std::string text = "<mods>\r\n\t\t<originInfo>";
  for (const std::string &child : children)
    text += "\r\n\t\t\t" + child;
  return text + "\r\n\t\t</originInfo>";
}

// The book leader leads to this value, so it appears in each expected list built on that leader.
// It stands after places, publisher, dates and edition, and before any frequency.
const std::string kMonographic = "<issuance>monographic</issuance>";

// The code goes in as given, so it must be escaped already. It may be empty, which is what a
// record without an 008 gives.
std::string CodePlace(const std::string &code) {
  return "<place><placeTerm type=\"code\" authority=\"marccountry\">" + code +
         "</placeTerm></place>";
}

// The first $a of a 044 and of a 260 are both expected in this form, with the same authority as
// the coded place.
std::string TextPlace(const std::string &text) {
  return "<place><placeTerm type=\"text\" authority=\"marccountry\">" + text +
         "</placeTerm></place>";
}

// The children are listed in the order of the output, which often differs from the order of the
// fields and subfields.
struct Case {
  const char *name;
  std::vector<RawField> fields;
  std::vector<std::string> children;
};

// The trace puts the name of the row into a failure message, since the comparison itself runs in
// one shared place.
void ExpectGroups(const std::vector<Case> &cases, bool enriched = false) {
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OriginOf(kBookLeader, c.fields, enriched), Group(c.children));
  }
}

TEST(ModsOriginInfo, PlacesPublisherAndTheDatesOfTheTextFields) {
  // Repeated subfields count once: of "$axxu$agw" the 044 gives xxu, and the second $a of the 260,
  // London, is left out. Within one 260 the output runs place, publisher, dateIssued, dateCreated,
  // whatever the order of the codes, and the first 260 is finished before the second begins. In a
  // 245 the $f wins over a $g that stands before it.
  ExpectGroups({
      {"places in the order 008, 044, 260",
       {{"008", Field008({{15, "nyu"}})},
        {"044", "  " + Marc("$axxu$agw")},
        {"260", "  " + Marc("$aNew York :$bPub,$c1985.$aLondon")}},
       {CodePlace("nyu"), TextPlace("xxu"), TextPlace("New York :"), "<publisher>Pub,</publisher>",
        "<dateIssued>1985.</dateIssued>", kMonographic}},
      {"a two-letter country keeps its blank",
       {{"008", Field008({{6, "n"}, {15, "ne"}})}},
       {CodePlace("ne "), kMonographic}},
      {"three blanks give no place", {{"008", kQuiet008}}, {kMonographic}},
      {"a fill character anywhere gives no place",
       {{"008", Field008({{6, "n"}, {15, "n|u"}})}},
       {kMonographic}},
      {"no 008: an empty code place", {{"245", "00" + Marc("$aT")}}, {CodePlace(""), kMonographic}},
      {"245 $f cut at a TAB, before $g",
       {{"008", kQuiet008}, {"245", "00" + Marc("$aT$g1900$f1850-1870\tlabel")}},
       {"<dateIssued>1850-1870</dateIssued>", kMonographic}},
      {"245 $g without $f",
       {{"008", kQuiet008}, {"245", "00" + Marc("$aT$g1900")}},
       {"<dateIssued>1900</dateIssued>", kMonographic}},
      {"two 260 fields field by field, $g as dateCreated, no 245",
       {{"008", kQuiet008},
        {"260", "  " + Marc("$c1990$bFirst$gprinted 1991")},
        {"260", " 2" + Marc("$bSecond$aParis")}},
       {"<publisher>First</publisher>", "<dateIssued>1990</dateIssued>",
        "<dateCreated>printed 1991</dateCreated>", TextPlace("Paris"),
        "<publisher>Second</publisher>", kMonographic}},
      {"edition from the first 250 only",
       {{"008", kQuiet008}, {"250", "  " + Marc("$a2nd ed.")}, {"250", "  " + Marc("$a3rd")}},
       {"<edition>2nd ed.</edition>", kMonographic}},
  });
}

TEST(ModsOriginInfo, DatesOfThe008ByTypeOfDate) {
  const std::string single = "<dateIssued encoding=\"marc\">";
  const std::string start = "<dateIssued encoding=\"marc\" point=\"start\">";
  const std::string end = "<dateIssued encoding=\"marc\" point=\"end\">";
  struct DateCase {
    std::string type;
    std::string date1;
    std::string date2;
    std::vector<std::string> children;
  };
  // A blank date is left out on its own: c with "1950" and blanks gives just the start, d with
  // blanks and "1960" just the end. Fill characters are not blank and are written as they are.
  const DateCase cases[] = {
      {"s", "1985", "1990", {single + "1985</dateIssued>"}},
      {"e", "1985", "0612", {single + "1985</dateIssued>"}},
      {"p", "1985", "    ", {single + "1985</dateIssued>"}},
      {"r", "    ", "1900", {}},
      {"s", "||||", "    ", {single + "||||</dateIssued>"}},
      {"m", "1950", "9999", {start + "1950</dateIssued>", end + "9999</dateIssued>"}},
      {"c", "1950", "    ", {start + "1950</dateIssued>"}},
      {"d", "    ", "1960", {end + "1960</dateIssued>"}},
      {"i", "19uu", "19uu", {start + "19uu</dateIssued>", end + "19uu</dateIssued>"}},
      {"k", "1900", "1950", {start + "1900</dateIssued>", end + "1950</dateIssued>"}},
      {"u", "1900", "uuuu", {start + "1900</dateIssued>", end + "uuuu</dateIssued>"}},
      {"q",
       "19uu",
       "1950",
       {"<dateIssued qualifier=\"questionable\" encoding=\"marc\" "
        "point=\"start\">19uu</dateIssued>",
        "<dateIssued qualifier=\"questionable\" encoding=\"marc\" "
        "point=\"end\">1950</dateIssued>"}},
      {"t", "1980", "1979", {single + "1980</dateIssued>", "<copyrightDate>1979</copyrightDate>"}},
      {"n", "1980", "1990", {}},
      {"b", "1980", "1990", {}},
      {" ", "1980", "1990", {}},
      {"|", "1980", "1990", {}},
      {"x", "1980", "1990", {}},
  };
  for (const DateCase &c : cases) {
    // These rows have no name, so the trace is made from the type and both dates.
    SCOPED_TRACE("type \"" + c.type + "\" " + c.date1 + "/" + c.date2);
    std::vector<std::string> children = c.children;
    children.push_back(kMonographic);
    // Positions 15 to 17 stay blank, so no place comes before the dates.
    EXPECT_EQ(
        OriginOf(kBookLeader, {{"008", Field008({{6, c.type}, {7, c.date1}, {11, c.date2}})}}),
        Group(children));
  }
}

TEST(ModsOriginInfo, EnrichedVariantPutsTheKeyDateOnTheFirstDateOfThe008) {
  struct DateCase {
    std::string type;
    std::string date1;
    std::string date2;
    std::vector<std::string> children;
  };
  const DateCase cases[] = {
      {"s", "1985", "    ", {"<dateIssued keyDate=\"yes\" encoding=\"marc\">1985</dateIssued>"}},
      {"m",
       "1950",
       "1960",
       {"<dateIssued keyDate=\"yes\" encoding=\"marc\" point=\"start\">1950</dateIssued>",
        "<dateIssued encoding=\"marc\" point=\"end\">1960</dateIssued>"}},
      {"m",
       "    ",
       "1960",
       {"<dateIssued keyDate=\"yes\" encoding=\"marc\" point=\"end\">1960</dateIssued>"}},
      {"q",
       "19uu",
       "    ",
       {"<dateIssued keyDate=\"yes\" qualifier=\"questionable\" encoding=\"marc\" "
        "point=\"start\">19uu</dateIssued>"}},
      {"t",
       "1980",
       "1979",
       {"<dateIssued keyDate=\"yes\" encoding=\"marc\">1980</dateIssued>",
        "<copyrightDate>1979</copyrightDate>"}},
      {"t", "    ", "1979", {"<copyrightDate keyDate=\"yes\">1979</copyrightDate>"}},
  };
  for (const DateCase &c : cases) {
    SCOPED_TRACE("type \"" + c.type + "\" " + c.date1 + "/" + c.date2);
    std::vector<std::string> children = c.children;
    children.push_back(kMonographic);
    const std::vector<RawField> fields = {
        {"008", Field008({{6, c.type}, {7, c.date1}, {11, c.date2}})},
        // Dates of the text fields never carry the key date.
        {"046", "  " + Marc("$k1801")}};
    // The date of the 046 belongs after those of the 008 and before the issuance. The issuance was
    // pushed just above, so the place before the last element is the right one.
    children.insert(children.end() - 1, "<dateCreated point=\"start\">1801</dateCreated>");
    EXPECT_EQ(OriginOf(kBookLeader, fields, true), Group(children));
  }
}

TEST(ModsOriginInfo, CapturedAndCodedDates) {
  // Both ends of a captured date carry the same encoding and differ in the point alone.
  const std::string start = "<dateCaptured encoding=\"iso8601\" point=\"start\">";
  const std::string end = "<dateCaptured encoding=\"iso8601\" point=\"end\">";
  // With first indicator 2 the first $a is the start and the second the end; a third is ignored,
  // and so is a $b between them. With 0 or 1 just the first $a is read, and each such field gives
  // its own start. The 046 row lists its codes backwards, with each value the capital of its code,
  // so the output shows that the order comes from the group and that the second $b is dropped.
  ExpectGroups({
      {"033 first indicator 2 with a single $a",
       {{"008", kQuiet008}, {"033", "2 " + Marc("$a19990101")}},
       {start + "19990101</dateCaptured>", kMonographic}},
      {"033 first indicator 2 with two $a",
       {{"008", kQuiet008}, {"033", "2 " + Marc("$a1999$bx$a2000$a2001")}},
       {start + "1999</dateCaptured>", end + "2000</dateCaptured>", kMonographic}},
      {"033 first indicators 0 and 1 read the first $a",
       {{"008", kQuiet008},
        {"033", "0 " + Marc("$b1$a1999$a2000")},
        {"033", "10" + Marc("$a2001")}},
       {start + "1999</dateCaptured>", start + "2001</dateCaptured>", kMonographic}},
      {"033 first indicator blank, or without $a",
       {{"008", kQuiet008}, {"033", "  " + Marc("$a1999")}, {"033", "2 " + Marc("$b1")}},
       {kMonographic}},
      {"046 in the order of the codes, first of each",
       {{"008", kQuiet008}, {"046", "  " + Marc("$nN$mM$lL$kK$jJ$dD$bB$bB2")}},
       {"<dateIssued encoding=\"marc\" point=\"start\">B</dateIssued>",
        "<dateIssued encoding=\"marc\" point=\"end\">D</dateIssued>",
        "<dateModified>J</dateModified>", "<dateCreated point=\"start\">K</dateCreated>",
        "<dateCreated point=\"end\">L</dateCreated>", "<dateValid point=\"start\">M</dateValid>",
        "<dateValid point=\"end\">N</dateValid>", kMonographic}},
  });
}

// Leader position 7 decides alone: b, i and s give continuing, and the other levels tried here
// give monographic.
TEST(ModsOriginInfo, IssuanceFromLeaderPosition07) {
  const std::pair<char, const char *> cases[] = {
      {'s', "continuing"},  {'b', "continuing"},  {'i', "continuing"},
      {'m', "monographic"}, {'a', "monographic"}, {'c', "monographic"},
  };
  for (const auto &[level, issuance] : cases) {
    SCOPED_TRACE(std::string(1, level));
    std::string leader = kBookLeader;
    // The leader is a fresh copy in each round, so just this one position differs between the
    // rows.
    leader[7] = level;
    EXPECT_EQ(OriginOf(leader, {{"008", kQuiet008}}),
              Group({std::string("<issuance>") + issuance + "</issuance>"}));
  }
}

// The first 310 settles the matter even when it has neither $a nor $b; the group does not go on to
// the next one. Each 321 is looked at by itself. One whose $a is present but empty leaves an
// indented line without an element, unlike one that has neither code.
TEST(ModsOriginInfo, FrequencyFromTheFirst310AndEvery321) {
  ExpectGroups({
      {"310 with only $b",
       {{"008", kQuiet008}, {"310", "  " + Marc("$b1990-")}},
       {kMonographic, "<frequency>1990-</frequency>"}},
      {"310 $a and $b joined; later 310 ignored",
       {{"008", kQuiet008},
        {"310", "  " + Marc("$aMonthly,$b1995-")},
        {"310", "  " + Marc("$aWeekly")}},
       {kMonographic, "<frequency>Monthly, 1995-</frequency>"}},
      {"a first 310 without $a or $b gives nothing",
       {{"008", kQuiet008}, {"310", "  " + Marc("$6x")}, {"310", "  " + Marc("$aWeekly")}},
       {kMonographic}},
      {"each 321; one with neither $a nor $b gives nothing; empty texts give an empty line",
       {{"008", kQuiet008},
        {"321", "  " + Marc("$aAnnual$b1950-1960")},
        {"321", "  " + Marc("$cx")},
        {"321", "  " + Marc("$a")}},
       {kMonographic, "<frequency>Annual 1950-1960</frequency>", ""}},
  });
}

TEST(ModsOriginInfo, FrequencyStartsAtTheFirstAOrBAndAShortLeaderIsMonographic) {
  // A store built directly keeps the subfields in the order given.
  Utf8MarcRecordClass record;
  // This leader has seven characters, positions 0 to 6, so there is no position 7 to read. Its
  // last character is the "s" that would mean continuing one place further on, yet the issuance
  // must come out as monographic.
  PartOf<FieldStore>(record).RecordLeader = "00000ns";
  // The text starts at the first $a when there is one, so the "old" before it is dropped and the
  // $b after it is joined: "Monthly, 1995-".
  AppendField(record, {"310", "  ", {{"b", "old"}, {"a", "Monthly,"}, {"b", "1995-"}}});
  // The $c does not count and the deleted $b is passed over, which leaves Daily as the first
  // usable value.
  AppendField(record, {"321", "  ", {{"c", "x"}, {"b", "Weekly", true}, {"b", "Daily"}}});
  std::string document = "<mods>";
  record.XmlModsOriginInfo(document, false);
  // The store holds no 008, hence the empty code place at the front.
  EXPECT_EQ(document, Group({CodePlace(""), kMonographic, "<frequency>Monthly, 1995-</frequency>",
                             "<frequency>Daily</frequency>"}));
}

TEST(ModsOriginInfo, ValuesAreConvertedMadeSafeAndEscapedOnce) {
  // The two pieces are joined as separate strings because a hex escape takes in all hex digits
  // that follow: "\xE2e" would be read as one escape.
  const std::string acuteE = std::string("\xE2") + "e"; // MARC-8: the mark before its letter
  // Values from the 008 go through the same steps as those from the text fields. The date "19<5"
  // at positions 7-10 becomes "19&lt;5", the country "a&b" becomes "a&amp;b", and the control
  // character in the publisher becomes U+FFFD.
  ExpectGroups({
      {"MARC-8 text converted to UTF-8, specials escaped once",
       {{"008", Field008({{6, "s"}, {7, "19<5"}, {15, "a&b"}})},
        {"260", "  " + Marc("$aCaf" + acuteE + " & \"Co\"$bA<B>\x01")}},
       {CodePlace("a&amp;b"), TextPlace("Cafe" + Utf8Of(0x301) + " &amp; &quot;Co&quot;"),
        "<publisher>A&lt;B&gt;" + Utf8Of(0xFFFD) + "</publisher>",
        "<dateIssued encoding=\"marc\">19&lt;5</dateIssued>", kMonographic}},
  });
  // A record held in UTF-8 is written as it is, invalid sequences replaced.
  Utf8MarcRecordClass record;
  // This is set before the text is read, so that the record is held in UTF-8 and the group has no
  // MARC-8 text to convert.
  record.CharacterSetOut("U");
  record.MarcRecordIn(BuildRecordText(
      kUtf8BookLeader,
      {{"008", kQuiet008}, {"260", "  " + Marc("$bC" + Utf8Of(0xE6) + "sar\xFF" + "&")}}));
  std::string document = "<mods>";
  record.XmlModsOriginInfo(document, false);
  // The valid two-byte letter stays as it is, and the lone \xFF becomes one U+FFFD without taking
  // the "&" behind it along, which is still escaped.
  EXPECT_EQ(document,
            Group({"<publisher>C" + Utf8Of(0xE6) + "sar" + Utf8Of(0xFFFD) + "&amp;</publisher>",
                   kMonographic}));
}

} // namespace
} // namespace vellum
