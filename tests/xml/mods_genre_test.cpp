// The MODS genre group: the genres of the fixed fields by format, and the 655 genres.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "support/record_state.h"
#include "support/utf8_text.h"

namespace vellum {
namespace {

using test_support::BuildRecordText;
using test_support::kBookLeader;
using test_support::kUtf8BookLeader;
using test_support::Marc;
using test_support::RawField;
using test_support::Utf8Of;

// The break and indent that the group writes before a genre element. The expected texts carry it,
// so white space is compared exactly, and a change in the document's layout has to be made here
// too.
const std::string kLine = "\r\n\t\t";

// Serves the fixed-field genres, whose authority is marcgt; the 655 cases spell out their own
// start tags. The term goes in unescaped, so one with markup characters would have to be passed
// already escaped.
std::string Genre(const std::string &term) {
  return kLine + "<genre authority=\"marcgt\">" + term + "</genre>";
}

// A 40-octet 008 of blanks with the given positions set.
std::string Fixed(const std::map<int, std::string> &positions) {
  std::string text(40, ' ');
  // The value's length is both the count replaced and the count inserted, so the text stays 40
  // long as long as a value ends by position 39. For example, {24, "ba"} sets positions 24 and 25.
  // A start beyond 40 makes replace throw.
  for (const auto &[at, value] : positions)
    text.replace(static_cast<std::size_t>(at), value.size(), value);
  return text;
}

// A leader of the given type and bibliographic level, for a record held in UTF-8.
std::string LeaderOf(const std::string &typeAndLevel) {
  std::string leader = kUtf8BookLeader;
  // The argument must be exactly two characters, or the rest of the leader shifts. "am" puts a at
  // position 6 and m at position 7.
  leader.replace(6, 2, typeAndLevel);
  return leader;
}

// Loads the record and runs the whole genre group.
std::string GenreGroup(const std::string &typeAndLevel, const std::vector<RawField> &fields,
                       const std::string &format) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut("U");
  // The 001 goes first and the caller's fields follow in the order given, which lets a case fix
  // the order of repeated 007s or 655s.
  std::vector<RawField> withNumber = {{"001", test_support::kControlNumber}};
  withNumber.insert(withNumber.end(), fields.begin(), fields.end());
  record.MarcRecordIn(BuildRecordText(LeaderOf(typeAndLevel), withNumber));
  // EXPECT and not ASSERT, since a fatal assertion cannot stand in a function that returns a
  // value. The check tells a wrongly classed leader apart from a wrong genre.
  EXPECT_EQ(record.MarcRecordFormat(), format) << typeAndLevel;
  // Text already in the document must survive. The substr(3) below drops it again and gives an
  // empty string when nothing was added; a group that overwrote the document would lose its own
  // first three characters and fail the comparison.
  std::string out = "doc";
  record.XmlModsGenreGroup(out);
  return out.substr(3);
}

TEST(ModsGenreSection, FixedFieldGenresByFormat) {
  struct Case {
    const char *name;
    std::string typeAndLevel;
    std::string format;
    std::vector<RawField> fields;
    std::string expected;
  };
  // The format decides how the 008 is read. In a book "zj" at 24 gives patent and treaty, in table
  // order, while a serial's "jb" gives bibliography alone. A 1 at 33 makes a book fiction but adds
  // nothing to a serial. For maps, e, b or d at 25 settles the genre and the 007s are passed over;
  // with z the seven 007s give five genres, as the repeated map is kept and both "cr una" and the
  // one-character "a" add nothing.
  const Case cases[] = {
      {"books: nature of contents in the table's order",
       "am",
       "B",
       {{"008", Fixed({{24, "ba"}})}},
       Genre("abstract or summary") + Genre("bibliography")},
      {"books: fill characters and blanks give nothing",
       "am",
       "B",
       {{"008", Fixed({{24, "||||"}, {33, "|"}, {34, "|"}})}},
       ""},
      {"books: every test in order",
       "am",
       "B",
       {{"008", Fixed({{24, "zj"}, {29, "1"}, {30, "1"}, {33, "1"}, {34, "b"}})}},
       Genre("patent") + Genre("treaty") + Genre("conference publication") + Genre("festschrift") +
           Genre("fiction") + Genre("biography")},
      {"books: literary form h, biography d",
       "am",
       "B",
       {{"008", Fixed({{33, "h"}, {34, "d"}})}},
       Genre("humor, satire") + Genre("biography")},
      {"books: 008/34 e is no biography", "am", "B", {{"008", Fixed({{34, "e"}})}}, ""},
      {"books: no 008", "am", "B", {{"245", "10" + Marc("$aT.")}}, ""},
      {"books: a short 008", "am", "B", {{"008", "850101s1985"}}, ""},
      {"music: k before i",
       "jm",
       "M",
       {{"008", Fixed({{30, "ik"}})}},
       Genre("humor, satire") + Genre("instruction")},
      {"music: two codes of one table row",
       "cm",
       "M",
       {{"008", Fixed({{30, "ss"}})}},
       Genre("speech")},
      {"maps: 008/25 e, the 007s not read",
       "em",
       "P",
       {{"007", "aj canzn"}, {"008", Fixed({{25, "e"}})}},
       Genre("atlas")},
      {"maps: 008/25 b", "em", "P", {{"008", Fixed({{25, "b"}})}}, Genre("map")},
      {"maps: 008/25 d", "fm", "P", {{"008", Fixed({{25, "d"}})}}, Genre("globe")},
      {"maps: other 008/25, each 007 in record order",
       "em",
       "P",
       {{"007", "aj canzn"},
        {"007", "ad canzn"},
        {"007", "aj canzn"},
        {"007", "cr una"},
        {"007", "aq"},
        {"007", "ar"},
        {"007", "a"},
        {"008", Fixed({{25, "z"}})}},
       Genre("map") + Genre("atlas") + Genre("map") + Genre("model") +
           Genre("remote sensing image")},
      {"maps: no 008, the 007s read", "em", "P", {{"007", "ad"}}, Genre("atlas")},
      {"serials: no patent; blank 008/21 still gives the contents",
       "as",
       "S",
       {{"008", Fixed({{24, "jb"}})}},
       Genre("bibliography")},
      {"serials: type, contents, conference",
       "as",
       "S",
       {{"008", Fixed({{21, "p"}, {24, "i"}, {29, "1"}, {30, "1"}, {33, "1"}})}},
       Genre("periodical") + Genre("index") + Genre("conference publication")},
      {"serials: web site", "as", "S", {{"008", Fixed({{21, "w"}})}}, Genre("web site")},
      {"visual materials: kit", "gm", "F", {{"008", Fixed({{33, "b"}})}}, Genre("kit/graphic")},
      {"visual materials: no code", "km", "F", {{"008", Fixed({{33, "z"}})}}, ""},
      {"computer files: game", "mm", "D", {{"008", Fixed({{26, "g"}})}}, Genre("game")},
      {"computer files: no code", "mm", "D", {{"008", Fixed({{26, "b"}})}}, ""},
      {"mixed materials: nothing", "pm", "U", {{"008", Fixed({{24, "a"}, {33, "1"}})}}, ""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(GenreGroup(c.typeAndLevel, c.fields, c.format), c.expected) << c.name;
  }
}

// Calls the section directly with "|" where the group has its line break, so the separator is seen
// to come from the argument. Comparing addresses proves that the returned reference is the
// caller's string and not a copy.
TEST(ModsGenreSection, ReturnsTheDocumentItAppendedTo) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut("U");
  record.MarcRecordIn(BuildRecordText(LeaderOf("gm"), {{"008", Fixed({{33, "v"}})}}));
  std::string out = "doc";
  std::string &returned = record.XmlRecordOutGenreSection(out, "|");
  EXPECT_EQ(&returned, &out);
  EXPECT_EQ(out, "doc|<genre authority=\"marcgt\">videorecording</genre>");
}

// The second indicator picks the authority: 0 gives lcsh, for instance, and 7 takes it from $2.
// Indicator 4 writes no authority even when a $2 is present.
TEST(ModsGenre655, AuthorityTextAndEmptyFields) {
  struct Case {
    const char *name;
    std::string field; // the indicators and subfields of one 655
    std::string expected;
  };
  // In "$2aat$aPosters$xHistory$zFrance$y1900$cnot taken" the $2 becomes the authority, $a, $x, $z
  // and $y are joined by " - ", and $c is dropped. A field with just $2 and $5 yields no text and
  // therefore no element.
  const Case cases[] = {
      {"lcsh, $a and $v joined", " 0" + Marc("$aDetective fiction$vJuvenile."),
       "<genre authority=\"lcsh\">Detective fiction - Juvenile.</genre>"},
      {"lcshac", " 1" + Marc("$aFolklore."), "<genre authority=\"lcshac\">Folklore.</genre>"},
      {"mesh", " 2" + Marc("$aCase Reports"), "<genre authority=\"mesh\">Case Reports</genre>"},
      {"nal", " 3" + Marc("$aX"), "<genre authority=\"nal\">X</genre>"},
      {"csh", " 5" + Marc("$aX"), "<genre authority=\"csh\">X</genre>"},
      {"rvm", " 6" + Marc("$aX"), "<genre authority=\"rvm\">X</genre>"},
      {"source in $2 after $a", " 7" + Marc("$aAtlases.$2gmgpc"),
       "<genre authority=\"gmgpc\">Atlases.</genre>"},
      {"source in $2 before $a, the walk still from the first subfield",
       " 7" + Marc("$2aat$aPosters$xHistory$zFrance$y1900$cnot taken"),
       "<genre authority=\"aat\">Posters - History - France - 1900</genre>"},
      {"source escaped", " 7" + Marc("$aX$2a<b&c"), "<genre authority=\"a&lt;b&amp;c\">X</genre>"},
      {"indicator 7 without $2", " 7" + Marc("$aX"), "<genre>X</genre>"},
      {"indicator 4", " 4" + Marc("$aX$2local"), "<genre>X</genre>"},
      {"indicator blank", "  " + Marc("$aX"), "<genre>X</genre>"},
      {"only $2 and $5", " 7" + Marc("$2local$5DLC"), ""},
      {"text escaped", " 4" + Marc("$aA & <B>"), "<genre>A &amp; &lt;B&gt;</genre>"},
  };
  for (const Case &c : cases) {
    // Format U gives no fixed-field genres, so the output comes from the 655 alone.
    const std::string out = GenreGroup("pm", {{"655", c.field}}, "U");
    // An empty expectation means that not even the line break is written.
    EXPECT_EQ(out, c.expected.empty() ? "" : kLine + c.expected) << c.name;
  }
}

TEST(ModsGenre655, AfterTheFixedFieldGenresInRecordOrder) {
  EXPECT_EQ(GenreGroup("am",
                       {{"008", Fixed({{33, "p"}})},
                        {"655", " 0" + Marc("$aFirst.")},
                        {"655", " 4" + Marc("$aSecond.")}},
                       "B"),
            Genre("poetry") + kLine + "<genre authority=\"lcsh\">First.</genre>" + kLine +
                "<genre>Second.</genre>");
}

TEST(ModsGenre655, AnEarlierFindByTextFiltersNothing) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut("U");
  record.MarcRecordIn(BuildRecordText(LeaderOf("em"), {{"007", "aj canzn"},
                                                       {"007", "ad canzn"},
                                                       {"008", Fixed({})},
                                                       {"655", " 4" + Marc("$aMaps.")},
                                                       {"655", " 4" + Marc("$aAtlases.")}}));
  // The search leaves its state in the record: tag 655 and the text Atlases, which matches the
  // second 655. If the group inherited that text as a filter, Maps. would be lost from the output.
  ASSERT_TRUE(record.FldFindFirst("655", "Atlases"));
  // There are two 655s, so the failed step proves that the text filter was in force; without it
  // the test would show nothing.
  ASSERT_FALSE(record.FldFindNext());
  std::string out;
  record.XmlModsGenreGroup(out);
  EXPECT_EQ(out, Genre("map") + Genre("atlas") + kLine + "<genre>Maps.</genre>" + kLine +
                     "<genre>Atlases.</genre>");
}

TEST(ModsGenre655, MarcEightTextIsConvertedOnce) {
  // Joined from two literals because in "\xE2e" the e would be read as a further hexadecimal
  // digit.
  const std::string acuteE = std::string("\xE2") + "e";
  Utf8MarcRecordClass record;
  record.CharacterSetOut("V");
  record.MarcRecordIn(BuildRecordText(
      kBookLeader,
      {{"655", " 7" + Marc("$aCaf" + acuteE + "s$vD" + acuteE + "cor.$2r" + acuteE)}}));
  // The record must still be held in something other than UTF-8, or writing the genre would have
  // nothing to convert.
  ASSERT_NE(PartOf<CharacterSetState>(record).HeldCharacterSet, "U");
  std::string out;
  // Runs the 655 step without the fixed-field genres. The mark occurs in $a, $v and $2, so both
  // the text and the authority attribute are checked. A second conversion would take the finished
  // UTF-8 bytes for MARC-8.
  record.XmlModsGenre655Step(out);
  // The mark follows its letter in UTF-8.
  const std::string e = "e" + Utf8Of(0x301);
  EXPECT_EQ(out, kLine + "<genre authority=\"r" + e + "\">Caf" + e + "s - D" + e + "cor.</genre>");
}

} // namespace
} // namespace vellum
