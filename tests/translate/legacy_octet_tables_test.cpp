/*
 * Checks the translation of text octets between the M, O and V conventions, first through free
 * functions on plain strings and then through a record that holds one table. The string cases are
 * rows of input, expected text and expected result flag, each run against a table built for its
 * own direction. The record tests must set a table up before they translate, because without one
 * the text comes back as it was. The passes over whole fields work on the record in place, so
 * their results are read back by finding each field again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "support/record_state.h"
#include "translate/legacy_octet_tables.h"

namespace vellum {
namespace {

using legacy_octets::BuildTable;
using legacy_octets::Direction;
using test_support::Marc;

// Kept as a separate string because a hex escape takes in every hex digit after it: "\x1Bb2" in
// one literal would be a single oversized escape, not ESC, b, 2. Joining with + ends the escape.
const std::string kEsc = "\x1B";

// One row: text translated in the given direction must give expected, and the translating function
// must return changed. The flag is stated apart from the text, so a function that alters the text
// but reports nothing still fails.
struct TextCase {
  const char *name;
  Direction direction;
  std::string text;
  std::string expected;
  bool changed;
};

// With is880 the same table is applied by the function for 880 fields, which differs on runs:
// under kMarcToV, ESC p2 ESC s becomes the octet C2 in ordinary text but stays as it is in an 880.
// The expectations are non-fatal, so one bad row doesn't hide the rows after it.
void CheckTextCases(const std::vector<TextCase> &cases, bool is880) {
  for (const TextCase &c : cases) {
    SCOPED_TRACE(c.name);
    // The functions rewrite their argument in place, so they get a copy and the row stays const.
    std::string text = c.text;
    const legacy_octets::OctetTable table = BuildTable(c.direction);
    const bool changed = is880 ? legacy_octets::Translate880Text(text, table)
                               : legacy_octets::TranslateText(text, table);
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(text, c.expected);
  }
}

// A replacement is never looked up again. In the row with 90 C0 under kVToMarc, 90 becomes C0 and
// the original C0 becomes ESC p0 ESC s; a second lookup would turn the new C0 into a superscript
// zero as well. The O2V row guards the same rule for one-octet results.
TEST(LegacyOctetTablesTest, OctetPassReplacesAnselOctetsOnce) {
  CheckTextCases(
      {
          {"M2O script l", Direction::kMarcToO, "x\xC1y", "x\xBEy", true},
          {"O2M script l", Direction::kOToMarc, "x\xBEy", "x\xC1y", true},
          {"V2O script l", Direction::kVToO, "\xA0", "\xBE", true},
          {"O2V script l and a symbol", Direction::kOToV, "\xBE\xC5", "\xA0\x95", true},
          {"V2M Greek gamma", Direction::kVToMarc, "\xBF", kEsc + "gc" + kEsc + "s", true},
          {"V2M degree then superscript zero", Direction::kVToMarc, "\x90\xC0",
           "\xC0" + kEsc + "p0" + kEsc + "s", true},
          {"V2O subscript minus", Direction::kVToO, "a\xDB", "a" + kEsc + "b-" + kEsc + "s", true},
          {"nothing to replace", Direction::kMarcToO, "abc\xE1", "abc\xE1", false},
          {"no table", Direction::kNone, "\xC1", "\xC1", false},
          // Octets of another G1 set stay; ESC )!E brings ANSEL back. A change of G0 leaves G1.
          {"M2O follows the sets", Direction::kMarcToO,
           kEsc + ")Q\xC1" + kEsc + ")!E\xC1" + kEsc + "(N\xC1",
           kEsc + ")Q\xC1" + kEsc + ")!E\xBE" + kEsc + "(N\xBE", true},
          {"M2O under extended Cyrillic G1", Direction::kMarcToO, kEsc + ")Q\xC1", kEsc + ")Q\xC1",
           false},
          {"a subfield returns to the default sets", Direction::kMarcToO,
           kEsc + ")Q\xC1" + Marc("$b\xC1"), kEsc + ")Q\xC1" + Marc("$b\xBE"), true},
          // An escaped replacement inside a Hebrew run returns to Hebrew, not to ASCII.
          {"V2M inside another G0", Direction::kVToMarc, kEsc + "(2a\xC0" + "b",
           kEsc + "(2a" + kEsc + "p0" + kEsc + "(2b", true},
      },
      false);
}

// A subfield code is never an octet of a set: one from 80 up stays as it came in both passes,
// where the same octet in the text is replaced.
// A code goes through the table as the text beside it does where the table gives one octet, and
// keeps its octet where it gives an escape form.
TEST(LegacyOctetTablesTest, SubfieldCodesGoThroughTheOneOctetRows) {
  // A code has room for one octet, so an escape form can't stand there: under kVToMarc the C0 used
  // as a code stays, while the C0 right after it becomes ESC p0 ESC s. A changed code alone is
  // enough for a true result, as in the row where C3 becomes 93 before a plain x. The row with a
  // run shows that codes are replaced there too.
  CheckTextCases(
      {
          {"M2O a code C1", Direction::kMarcToO, Marc("$\xC1\xC1"), Marc("$\xBE\xBE"), true},
          {"O2M a code BE", Direction::kOToMarc, Marc("$ax$\xBE\xBE"), Marc("$ax$\xC1\xC1"), true},
          {"M2V a code C0", Direction::kMarcToV, Marc("$\xC0\xC0"), Marc("$\x90\x90"), true},
          {"M2V a code C3 alone", Direction::kMarcToV, Marc("$\xC3x"), Marc("$\x93x"), true},
          {"M2V a code C0 in a text of runs", Direction::kMarcToV,
           Marc("$\xC0\xC0") + kEsc + "p2" + kEsc + "s", Marc("$\x90\x90\xC2"), true},
          {"V2M a code 93", Direction::kVToMarc, Marc("$\x93\x93"), Marc("$\xC3\xC3"), true},
          {"V2O a code A0", Direction::kVToO, Marc("$\xA0\xA0"), Marc("$\xBE\xBE"), true},
          {"V2M a code C0, a superscript, keeps its octet", Direction::kVToMarc, Marc("$\xC0\xC0"),
           Marc("$\xC0") + kEsc + "p0" + kEsc + "s", true},
          {"V2M a code AF, a Greek letter, keeps its octet", Direction::kVToMarc, Marc("$\xAFx"),
           Marc("$\xAFx"), false},
          // An escape sequence right after a delimiter is read as one: the subfield opens with
          // the character it designates.
          {"M2V an escape after a delimiter", Direction::kMarcToV,
           Marc("$") + kEsc + "p2" + kEsc + "s", Marc("$\xC2"), true},
          {"M2O an escape after a delimiter", Direction::kMarcToO, Marc("$") + kEsc + "(!E\x41",
           Marc("$") + kEsc + "(!E\xBE", true},
      },
      false);
}

// Towards V, the runs opened by ESC p, b or g fold into single octets, and the text between them
// goes through the table. A run that folds away entirely still counts as a change, even if it held
// no character. In the gabcd row a, b and c become AF, BE and BF, but d has no octet and so keeps
// ESC g before it and ESC s after it.
TEST(LegacyOctetTablesTest, RunConversionFoldsRunsAndDropsNothing) {
  // A complete run: ESC p opens it, 2 is its one character and ESC s closes it. In V it is the
  // single octet C2.
  const std::string sup2 = kEsc + "p2" + kEsc + "s";
  CheckTextCases(
      {
          {"runs and stretches", Direction::kMarcToV, "a\xC3" + sup2 + "b\xC0",
           "a\x93\xC2"
           "b\x90",
           true},
          {"a run ends at a subfield", Direction::kMarcToV, kEsc + "b2" + Marc("$ax"),
           "\xD2" + Marc("$ax"), true},
          {"an empty run", Direction::kMarcToV, kEsc + "p" + kEsc + "sz", "z", true},
          {"a character without a V octet keeps its run", Direction::kMarcToV,
           kEsc + "gabcd" + kEsc + "s", "\xAF\xBE\xBF" + kEsc + "gd" + kEsc + "s", true},
          {"a blank stays", Direction::kMarcToV, kEsc + "p1 2" + kEsc + "s", "\xC1 \xC2", true},
          {"other sets keep their escapes", Direction::kMarcToV, kEsc + "(Nb" + kEsc + "(Bc\xC0",
           kEsc + "(Nb" + kEsc + "(Bc\x90", true},
          {"a run before another set", Direction::kMarcToV, kEsc + "p2" + kEsc + "(Nb",
           "\xC2" + kEsc + "(Nb", true},
          {"only a return to ASCII", Direction::kMarcToV, kEsc + "sabc", kEsc + "sabc", false},
          // The folded beta is BE, which "O2V" does not look up again.
          {"O2V beta and script l", Direction::kOToV, kEsc + "gb" + kEsc + "s\xBE", "\xBE\xA0",
           true},
      },
      false);
}

// A character that "V" has no octet for goes in as its reference and comes out as its octet; an
// octet read in the Latin set under other sets keeps the escapes that read it so.
TEST(LegacyOctetTablesTest, CharactersWithoutAVOctetTravelAsReferences) {
  // The form written into V, with lower-case digits padded to four. Reading back is more lenient:
  // the rows below also accept &#XDF; and &#x20AC;.
  const std::string sharpS = "&#x00df;";
  // A reference is spelled in ASCII, so inside another G0 set it needs ESC s before it and that
  // set's escape after it; otherwise its characters would be read in the other set. Under ANSEL in
  // G0 the octets lack the high bit: G is 47 and stands for C7, giving the reference, and @ is 40
  // and stands for C0, giving 90.
  CheckTextCases(
      {
          {"M2V sharp s and euro sign", Direction::kMarcToV,
           "Stra\xC7"
           "e 5\xC8",
           "Stra" + sharpS + "e 5&#x20ac;", true},
          {"O2V sharp s", Direction::kOToV, "\xC7", sharpS, true},
          {"M2V the script small l of O", Direction::kMarcToV, "\xBE", "\xA0", true},
          {"O2V the script small l of M", Direction::kOToV, "\xC1", "\xA0", true},
          {"M2V inside a superscript run", Direction::kMarcToV, kEsc + "p1\xC7" + kEsc + "s",
           "\xC1" + sharpS, true},
          {"M2V inside Hebrew: the reference in ASCII", Direction::kMarcToV,
           kEsc + "(2a\xC7"
                  "b",
           kEsc + "(2a" + kEsc + "s" + sharpS + kEsc + "(2b", true},
          {"M2V under ANSEL in G0", Direction::kMarcToV, kEsc + "(!EG@",
           kEsc + "(!E" + kEsc + "s" + sharpS + kEsc + "(!E\x90", true},
          {"M2V under extended Cyrillic G1", Direction::kMarcToV, kEsc + ")Q\xC7", kEsc + ")Q\xC7",
           false},
          {"V2M references", Direction::kVToMarc, "Stra" + sharpS + "e 5&#x20AC;",
           "Stra\xC7"
           "e 5\xC8",
           true},
          {"V2O a capital X", Direction::kVToO, "&#XDF;", "\xC7", true},
          {"V2M another reference stays", Direction::kVToMarc, "&#x00e9;", "&#x00e9;", false},
          {"V2M a subfield code is no reference", Direction::kVToMarc, Marc("$&#x00df;"),
           Marc("$&#x00df;"), false},
          {"V2M a reference under ANSEL in G0 and another G1", Direction::kVToMarc,
           kEsc + "(!E" + kEsc + ")Q" + sharpS,
           kEsc + "(!E" + kEsc + ")Q" + kEsc + ")!E\xC7" + kEsc + ")Q", true},
          {"V2M superscript zero under ANSEL in G0", Direction::kVToMarc, kEsc + "(!E@",
           kEsc + "(!E" + kEsc + "p0" + kEsc + "(!E", true},
      },
      false);
  // The second row feeds the first row's output back and expects its input, so the two form a
  // round trip. The C7 after ESC (N belongs to another set and is left alone both ways.
  CheckTextCases(
      {
          {"880 Latin piece", Direction::kMarcToV, "\xC7" + kEsc + "(N\xC7" + kEsc + "(B\xC8",
           sharpS + kEsc + "(N\xC7" + kEsc + "(B&#x20ac;", true},
          {"880 back out of V", Direction::kVToMarc, sharpS + kEsc + "(N\xC7" + kEsc + "(B&#x20ac;",
           "\xC7" + kEsc + "(N\xC7" + kEsc + "(B\xC8", true},
      },
      true);
}

TEST(LegacyOctetTablesTest, Translate880TextLeavesScriptRunsAndEscapes) {
  // Only the Latin pieces pass through the table. In the first row the C0 before ESC (N and the
  // one after ESC (B become 90, while the C0 between them stays. A text whose only octet lies in a
  // Hebrew run therefore reports no change.
  CheckTextCases(
      {
          {"Latin pieces only", Direction::kMarcToV, "a\xC0" + kEsc + "(N\xC0" + kEsc + "(B\xC0",
           "a\x90" + kEsc + "(N\xC0" + kEsc + "(B\x90", true},
          {"superscript run kept", Direction::kMarcToV, "\xC0" + kEsc + "p2" + kEsc + "s",
           "\x90" + kEsc + "p2" + kEsc + "s", true},
          {"Hebrew run left alone", Direction::kMarcToO, kEsc + "(2\xC1", kEsc + "(2\xC1", false},
          {"no escape: as any text", Direction::kMarcToO, "\xC1", "\xBE", true},
      },
      true);
}

TEST(LegacyOctetTablesTest, SpecialOctets) {
  // Entries are checked by position, so adding or removing one ahead of index 21 or 29 makes these
  // checks fail.
  EXPECT_EQ(legacy_octets::kLegacySpecialOctets[0], "\xC1");
  EXPECT_EQ(legacy_octets::kLegacySpecialOctets[21], "[dagger]");
  EXPECT_EQ(legacy_octets::kLegacySpecialOctets[29], "[logical 'not' symbol]");
}

TEST(LegacyOctetTablesTest, DirectionsOfCodes) {
  // These are the numbers that SetUpTranslation takes, so their order is part of the interface.
  const std::vector<std::pair<std::int32_t, const char *>> codes = {
      {0, "M2O"}, {1, "M2V"}, {2, "O2M"}, {3, "O2V"}, {4, "V2M"}, {5, "V2O"}};
  for (const auto &[code, name] : codes) {
    SCOPED_TRACE(code);
    // Fatal on purpose: the next line dereferences the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(legacy_octets::DirectionOfCode(code).has_value());
    EXPECT_EQ(legacy_octets::DirectionName(*legacy_octets::DirectionOfCode(code)), name);
  }
  // The codes just outside 0 to 5 give an empty optional, not Direction::kNone.
  EXPECT_FALSE(legacy_octets::DirectionOfCode(-1).has_value());
  EXPECT_FALSE(legacy_octets::DirectionOfCode(6).has_value());
}

// A replacement can form a new match with the text around it: "aaaa" goes to "aaa", "aa" and then
// "a", where a single left-to-right pass would stop at "aa". When the replacement itself holds the
// search text, as "bb" holds "b", the search has to move past it or it would never end. An empty
// search text matches nothing and returns false.
TEST(LegacyOctetTablesTest, ReplaceAllSearchesFromTheStart) {
  const struct {
    std::string text, find, replacement, expected;
    bool changed;
  } cases[] = {
      {"aaaa", "aa", "a", "a", true},
      {"abab", "b", "bb", "abbabb", true}, // a replacement holding find is passed over
      {"abc", "", "x", "abc", false},
      {"abc", "d", "x", "abc", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text + "/" + c.find);
    std::string text = c.text;
    EXPECT_EQ(legacy_octets::ReplaceAll(text, c.find, c.replacement), c.changed);
    EXPECT_EQ(text, c.expected);
  }
}

TEST(LegacyOctetTablesTest, SetUpTranslationBuildsOnceAndIgnoresOtherCodes) {
  Utf8MarcRecordClass record;
  record.SetUpTranslation(6);
  EXPECT_EQ(RecordTestAccess::OctetTable(record).direction, Direction::kNone);
  record.SetUpTranslation(0);
  // A marker written straight into the table: a rebuild would overwrite it, so its survival shows
  // that asking for the same direction again keeps the table.
  RecordTestAccess::OctetTable(record).replacements[0xC1] = "Z";
  record.SetUpTranslation(0); // the table built for "M2O" stays
  EXPECT_EQ(RecordTestAccess::OctetTable(record).replacements[0xC1], "Z");
  // An unknown code leaves the current table in force; it doesn't reset the direction to kNone.
  record.SetUpTranslation(-1);
  EXPECT_EQ(RecordTestAccess::OctetTable(record).direction, Direction::kMarcToO);

  record.SetUpLatinToMarcTranslation();
  EXPECT_EQ(RecordTestAccess::OctetTable(record).direction, Direction::kLatinToMarc);
  // The marker is gone, so a change of direction rebuilds the rows and doesn't merely relabel the
  // table.
  EXPECT_EQ(RecordTestAccess::OctetTable(record).replacements[0xC1], "");
  record.SetUpTranslation(4);
  EXPECT_EQ(RecordTestAccess::OctetTable(record).replacements[0x90], "\xC0");
}

TEST(LegacyOctetTablesTest, FieldTextByTableUnderEachDirectionKind) {
  Utf8MarcRecordClass record;
  std::string text = "\xC1";
  bool changed = false;
  record.TranslateFieldTextByTable(text, changed); // no table yet
  EXPECT_EQ(text, "\xC1");
  EXPECT_FALSE(changed);

  record.SetUpLatinToMarcTranslation();
  // The single octet E9 becomes two, the combining mark E2 and then e, since MARC-8 puts a mark
  // before its base letter. The expected literal is split because the e would otherwise be read as
  // a hex digit of the escape.
  text = "caf\xE9";
  record.TranslateFieldTextByTable(text, changed);
  EXPECT_EQ(text, "caf\xE2"
                  "e");
  EXPECT_TRUE(changed);

  record.SetUpTranslation(0);
  text = "x\xC1";
  changed = true; // never cleared
  record.Translate880FieldTranslateThePiece(text, changed);
  EXPECT_EQ(text, "x\xBE");
  EXPECT_TRUE(changed);
}

// A record with a control field, a data field, an escaped 880 and a field with nothing to change.
void AddFields(Utf8MarcRecordClass &record) {
  // C1 is an octet that "M2O" replaces, so finding it unchanged later proves that control fields
  // are skipped.
  record.FldAdd("001", "", "a\xC1");
  record.FldAdd("245", "10", Marc("$ax\xC1"));
  record.FldAdd("500", "  ", Marc("$aplain"));
  // Holds C1 twice, once in a Latin piece and once after ESC (N; a correct pass changes just the
  // first.
  record.FldAdd("880", "10", Marc("$6245-01$a\xC1") + kEsc + "(N\xC1" + kEsc + "s");
}

// Moves the record's current field to the one found, so a test that checks FldPointer has to do so
// before its first call here.
std::string TextOf(Utf8MarcRecordClass &record, const std::string &tag) {
  EXPECT_TRUE(record.FldFindFirst(tag));
  return record.FldText();
}

TEST(LegacyOctetTablesTest, AllFieldsWithTableTranslatesDataFields) {
  Utf8MarcRecordClass record;
  AddFields(record);
  record.SetUpTranslation(0);
  record.TranslateAllFieldsWithTable();
  EXPECT_TRUE(record.MarcRecordTranslated());
  // The pass walks the fields but leaves the pointer at -1, not on the last field it visited.
  EXPECT_EQ(record.FldPointer(), -1);
  EXPECT_EQ(TextOf(record, "001"), "a\xC1");
  EXPECT_EQ(TextOf(record, "245"), Marc("$ax\xBE"));
  EXPECT_EQ(TextOf(record, "500"), Marc("$aplain"));
  EXPECT_EQ(TextOf(record, "880"), Marc("$6245-01$a\xBE") + kEsc + "(N\xC1" + kEsc + "s");
}

TEST(LegacyOctetTablesTest, AllFieldsWithTableLeavesAnUnchangedRecordUnmarked) {
  Utf8MarcRecordClass record;
  record.FldAdd("500", "  ", Marc("$aplain"));
  record.SetUpTranslation(1);
  record.TranslateAllFieldsWithTable();
  // The mark depends on a field having really changed, not on a pass having run with a table set.
  EXPECT_FALSE(record.MarcRecordTranslated());
  EXPECT_EQ(TextOf(record, "500"), Marc("$aplain"));
}

TEST(LegacyOctetTablesTest, EscapedFieldsOnlyTranslatesFieldsWithEscapes) {
  Utf8MarcRecordClass record;
  AddFields(record);
  record.SetUpTranslation(0);
  record.TranslateEscapedFields();
  EXPECT_TRUE(record.MarcRecordTranslated());
  // This field holds the replaceable C1 but no escape sequence, so it is passed over; the 880 has
  // escapes and is translated.
  EXPECT_EQ(TextOf(record, "245"), Marc("$ax\xC1"));
  EXPECT_EQ(TextOf(record, "880"), Marc("$6245-01$a\xBE") + kEsc + "(N\xC1" + kEsc + "s");
}

TEST(LegacyOctetTablesTest, AllFieldsWithResumeTranslatesEveryDataField) {
  Utf8MarcRecordClass record;
  AddFields(record);
  record.SetUpTranslation(0);
  // Expected to leave the same field texts, mark and pointer as TranslateAllFieldsWithTable does
  // on these fields.
  record.TranslateAllFieldsWithResume();
  EXPECT_TRUE(record.MarcRecordTranslated());
  EXPECT_EQ(record.FldPointer(), -1);
  EXPECT_EQ(TextOf(record, "001"), "a\xC1");
  EXPECT_EQ(TextOf(record, "245"), Marc("$ax\xBE"));
  EXPECT_EQ(TextOf(record, "880"), Marc("$6245-01$a\xBE") + kEsc + "(N\xC1" + kEsc + "s");
}

TEST(LegacyOctetTablesTest, AllFieldsByPairsSkips880AndTranslatesEachOctetOnce) {
  Utf8MarcRecordClass record;
  // The order 90 C0 matters: replacing 90 throughout and then C0 throughout would also convert the
  // C0 just produced, giving two superscript zeros.
  record.FldAdd("500", "  ", Marc("$a\x90\xC0"));
  record.FldAdd("880", "  ", Marc("$6500-01$a\x90"));
  record.SetUpTranslation(4);
  record.TranslateAllFieldsByPairs();
  EXPECT_TRUE(record.MarcRecordTranslated());
  EXPECT_EQ(record.FldPointer(), -1);
  EXPECT_EQ(TextOf(record, "500"), Marc("$a\xC0") + kEsc + "p0" + kEsc + "s");
  EXPECT_EQ(TextOf(record, "880"), Marc("$6500-01$a\x90"));
}

TEST(LegacyOctetTablesTest, Marc8TextWithEscapesToUtf8ConvertsLatinPieces) {
  Utf8MarcRecordClass record;
  // The e is a separate string so that it doesn't extend the hex escape before it. No table is set
  // up, as this conversion doesn't need one.
  std::string text = "\xE2" + std::string("e") + kEsc + "(Nb" + kEsc + "s\xE2" + "a";
  bool changed = false;
  record.TranslateMarc8TextWithEscapesToUtf8(text, changed);
  EXPECT_TRUE(changed);
  // In UTF-8 the mark follows its letter, so E2 e becomes e CC 81. The escapes and the b between
  // them stay as they were, and the s before the last a belongs to ESC s, not to the text.
  EXPECT_EQ(text, "e\xCC\x81" + kEsc + "(Nb" + kEsc + "sa\xCC\x81");
}

} // namespace
} // namespace vellum
