/*
 * Checks the two normal forms kept with a stored subfield, the plain one read by SfdNorm and the
 * NACO one read by SfdNormNaco. Most expected values come from a second record that normalizes the
 * same text directly. The first subfield stored in a field has its plain form made under "V" and
 * its NACO form under "P"; later ones follow the scheme in force. MARC-8 forms wait for their
 * first read while UTF-8 forms are made on storing, so some tests compare reads made before and
 * after a change.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/marc_fields.h"
#include "support/record_builders.h"
#include "support/record_state.h"
#include "support/store_helpers.h"

namespace vellum {
namespace {

using test_support::BuildRecordText;
using test_support::HoldIn;
using test_support::kSf;

// Makes the expected form in a record of its own, so that setting the scheme here cannot disturb
// the record under test. With nacoComma the first inner comma is kept: "Smith, John" gives "SMITH,
// JOHN" instead of "SMITH JOHN".
std::string FormUnder(const std::string &set, const std::string &scheme, const std::string &text,
                      bool nacoComma) {
  Utf8MarcRecordClass record;
  HoldIn(record, set);
  record.NormalizationScheme(scheme);
  return nacoComma ? record.NacoCommaForm(text) : record.NormString(text, true);
}

struct FormCase {
  const char *set;
  const char *code;
  std::string text;
};

// clang-format off
const std::vector<FormCase> kFormCases = {
    {"V", "a", "Smith, John,  1950-"},
    {"V", "a", "Smith,"},
    {"V", "b", "x, y"},
    {"M", "a", "A" + kSf + "b c, d"},
    {"V", "c", "  blanks  at both ends  "},
    {"U", "a", "M\xC3\xBCller, Hans"},
    {"U", "b", "x" + kSf + "yz"},
    {"U", "a", "x" + kSf + "y, z"},
    {"U", "c", "\xCE\xB1\xCE\xB2 \xE2\x80\x94 end"},
};
// clang-format on

TEST(StoredSubfieldFormsTest, FirstSubfieldCarriesTheFormsOfEachScheme) {
  for (const FormCase &c : kFormCases) {
    for (const std::string callerScheme : {"V", "P"}) {
      Utf8MarcRecordClass record;
      HoldIn(record, c.set);
      record.NormalizationScheme(callerScheme);
      // The field is added empty, so the subfield added next is the first one stored in it.
      record.FldAdd("500", "  ", "");
      record.SfdAdd(c.code, c.text); // the new subfield is the current one

      const bool isA = std::string(c.code) == "a";
      EXPECT_EQ(record.SfdText(), c.text);
      EXPECT_EQ(record.SfdNorm(), FormUnder(c.set, "V", c.text, false)) << c.text;
      // The NACO form is made under "P" even when the caller works under "V". The UTF-8 text with
      // a delimiter between "x" and "yz" shows the difference: "P" keeps the delimiter that "V"
      // drops.
      EXPECT_EQ(record.SfdNormNaco(), FormUnder(c.set, "P", c.text, isA)) << c.text;
      // The caller's scheme stays in force, in the record and in its character object.
      EXPECT_EQ(record.NormalizationScheme(), callerScheme);
      EXPECT_EQ(record.CharObj().NormalizationScheme(), callerScheme);
    }
  }
}

TEST(StoredSubfieldFormsTest, LaterSubfieldsCarryTheFormsOfTheSchemeInForce) {
  for (const FormCase &c : kFormCases) {
    for (const std::string callerScheme : {"V", "P"}) {
      Utf8MarcRecordClass record;
      HoldIn(record, c.set);
      record.NormalizationScheme(callerScheme);
      // The $9 takes the first slot, so the subfield under test is a later one and follows the
      // caller's scheme for both forms.
      record.FldAdd("500", "  ", kSf + "9first");
      record.SfdAdd(c.code, c.text); // the new subfield is the current one, wherever it went
      ASSERT_EQ(record.SfdCode(), c.code);

      const std::string form = FormUnder(c.set, callerScheme, c.text, false);
      const std::string stored = record.SfdText();
      const auto comma = stored.find(',');
      // A comma counts when something follows it: in "Smith, John" it stands at 5, and 6 is less
      // than the length 11. In "Smith," 6 equals the length, so the NACO form is the plain form.
      const bool innerComma = comma != std::string::npos && comma + 1 < stored.size();
      EXPECT_EQ(record.SfdNorm(), form) << c.text;
      EXPECT_EQ(record.SfdNormNaco(), std::string(c.code) == "a" && innerComma
                                          ? FormUnder(c.set, callerScheme, stored, true)
                                          : form)
          << c.text;
      EXPECT_EQ(record.NormalizationScheme(), callerScheme);
    }
  }
}

TEST(StoredSubfieldFormsTest, FormsOfAFilingTextLeaveItsNonfilingPartOut) {
  // The cases vary what the filing text is worked out from: the tag, the indicators, leader/06 and
  // the marks around nonfiling characters, which are octets 88 and 89 in the "V" set and U+0098
  // and U+009C in UTF-8.
  struct Case {
    const char *set;
    const char *recordType; // leader/06
    const char *tag;
    const char *indicators;
    std::string text;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"V", "a", "245", "14", "The title"},
      {"V", "a", "245", "10", "The title"},
      {"V", "a", "500", "  ", "The note"},
      {"V", "a", "246", "3 ", "\x88The \x89other title"},
      {"V", "a", "246", "3 ", "no \x89" "end mark first"},
      {"U", "a", "246", "3 ", "\xC2\x98The \xC2\x9Cother title"},
      {"U", "a", "245", "12", "\xC3\x89l titulo"},
      {"V", "z", "130", " 4", "The heading"},
  };
  // clang-format on
  for (const Case &c : cases) {
    Utf8MarcRecordClass record;
    HoldIn(record, c.set);
    // The leader has to be in place before the field is added, since leader/06 takes part in
    // choosing the filing text. The six characters "00000n" put recordType at offset 6.
    PartOf<FieldStore>(record).RecordLeader =
        std::string("00000n") + c.recordType + "m  2200000 a 4500";
    record.FldAdd(c.tag, c.indicators, kSf + "a" + c.text + kSf + "bmore");
    ASSERT_TRUE(record.SfdMoveFirst()) << c.text;

    const std::string filing =
        record.SubfieldFilingText("a", c.tag, c.indicators, record.SfdText());
    EXPECT_EQ(record.SfdNorm(), FormUnder(c.set, "V", filing, false)) << c.text;
    EXPECT_EQ(record.SfdNormNaco(), FormUnder(c.set, "P", filing, true)) << c.text;
  }
}

TEST(StoredSubfieldFormsTest, FormsMayBeWrittenOverTheirOwnText) {
  Utf8MarcRecordClass record;
  std::string expectedNorm;
  std::string expectedNaco;
  record.StoredSubfieldNormalForms("a", "Smith, John", "Smith, John", expectedNorm, expectedNaco);

  std::string text = "Smith, John";
  std::string naco;
  // The one string is both inputs and the first output. Were the plain form written before the
  // text was last read, the comma would be lost and naco would come out as "SMITH JOHN" instead of
  // "SMITH, JOHN".
  record.StoredSubfieldNormalForms("a", text, text, text, naco);
  EXPECT_EQ(text, expectedNorm);
  EXPECT_EQ(naco, expectedNaco);
}

// The first comma survives unless it ends the text; later ones go: "Smith, John, 1900-" gives
// "SMITH, JOHN 1900" and "Smith," gives "SMITH". A kept comma is followed by a blank even where
// the text has none, so ",Smith" gives ", SMITH".
TEST(SubfieldNormalFormsTest, CommaRule) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.NacoCommaForm("Smith, John"), "SMITH, JOHN");
  EXPECT_EQ(record.NacoCommaForm("Smith, John, 1900-"), "SMITH, JOHN 1900");
  EXPECT_EQ(record.NacoCommaForm("Smith,"), "SMITH");
  EXPECT_EQ(record.NacoCommaForm(",Smith"), ", SMITH");
  EXPECT_EQ(record.NacoCommaForm("Smith"), "SMITH");
}

TEST(SubfieldNormalFormsTest, StoredFormsUnderBothSchemes) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut("U");
  // The scheme in force is "P" to show that the plain form does not follow it: if it did, norm
  // would keep the delimiter in the last case, where "XY" is expected.
  record.NormalizationScheme("P");
  std::string norm, naco;
  record.StoredSubfieldNormalForms("a", "Smith, John", "Smith, John", norm, naco);
  EXPECT_EQ(norm, "SMITH JOHN");
  EXPECT_EQ(naco, "SMITH, JOHN");
  record.StoredSubfieldNormalForms("d", "1900-1980,", "1900-1980,", norm, naco);
  EXPECT_EQ(norm, "1900 1980");
  EXPECT_EQ(naco, "1900 1980");
  // Under "P" a delimiter inside UTF-8 text survives; under "V" it does not.
  record.StoredSubfieldNormalForms("b", "x" + kSf + "y", "x" + kSf + "y", norm, naco);
  EXPECT_EQ(norm, "XY");
  EXPECT_EQ(naco, "X" + kSf + "Y");
  EXPECT_EQ(record.NormalizationScheme(), "P");
}

TEST(SubfieldNormalFormsTest, FilingTextOfA) {
  Utf8MarcRecordClass record;
  // With "a" in leader/06 the 130 keeps its first word although its second indicator is 4. With
  // "z" there, as set further down, the 4 takes "Das " away.
  PartOf<FieldStore>(record).RecordLeader = "00000nam a2200000 a 4500";
  EXPECT_EQ(record.SubfieldFilingText("a", "245", "14", "The guide"), "Guide");
  EXPECT_EQ(record.SubfieldFilingText("b", "245", "14", "The guide"), "The guide");
  EXPECT_EQ(record.SubfieldFilingText("a", "130", " 4", "Das Buch"), "Das Buch");
  PartOf<FieldStore>(record).RecordLeader = "00000nz  a2200000n  4500";
  EXPECT_EQ(record.SubfieldFilingText("a", "130", " 4", "Das Buch"), "Buch");
}

// ---- Forms left to their first read ----

// Every subfield's stored forms, field by field in record order (deleted fields included) and
// along each chain, with the tag and code they belong to.
std::vector<std::string> EveryStoredForm(Utf8MarcRecordClass &record) {
  std::vector<std::string> forms;
  // Starts before the first field, so that the first FldMoveNext lands on it. The walk moves the
  // record's current field and subfield and, by reading each form, makes those still pending.
  record.FldMoveTop();
  while (record.FldMoveNext(false)) {
    if (!record.SfdMoveFirst())
      continue;
    do {
      forms.push_back(record.FldTag() + " " + record.SfdCode() + " " + record.SfdNorm() + " | " +
                      record.SfdNormNaco());
    } while (record.SfdMoveNext());
  }
  return forms;
}

// Whether some subfield of the record has its forms still to be made.
bool SomeFormsLeftToFirstRead(const Utf8MarcRecordClass &record) {
  // Looks at the stored entries directly, because reading through SfdNorm would make the forms and
  // clear the very mark looked for.
  for (const FieldEntry &field : PartOf<FieldStore>(record).Fields) {
    for (const SubfieldEntry &entry : field.Subfields) {
      if (entry.FormsPendingSet != '\0')
        return true;
    }
  }
  return false;
}

// A MARC-8 record whose subfields meet each way of making the forms: a personal name with the
// NACO comma, a title with nonfiling characters, a later $a with a comma, a diacritic, a control
// field and an 010 that keeps its blanks.
std::string FormsRecordText() {
  // The literals break after the diacritic octet E2 because the e that follows is a hexadecimal
  // digit and would be taken into the escape. The record yields 13 entries, eleven coded subfields
  // and one each for 001 and 008; a later test asserts that count, so a field added here changes
  // it there.
  return BuildRecordText(test_support::kBookLeader,
                         {{"001", "ocm00000042"},
                          {"008", test_support::Book008()},
                          {"010", "  " + kSf + "a   85000001 "},
                          {"100", "1 " + kSf + "aSmith, John," + kSf + "d1900-1980."},
                          {"245", "14" + kSf +
                                      "aThe r\xE2"
                                      "esum\xE2"
                                      "e :" +
                                      kSf + "bsecond, part /" + kSf + "cby J."},
                          {"500", "  " + kSf + "aNote, one" + kSf + "aAgain, two" + kSf + "5DLC"},
                          {"650", " 0" + kSf + "aHistory, Modern" + kSf + "xStudy and teaching."}});
}

TEST(StoredSubfieldFormsTest, MarcEightFormsAreLeftToTheirFirstRead) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn(FormsRecordText());
  EXPECT_TRUE(SomeFormsLeftToFirstRead(record));
  // The result is dropped: the walk is made for its effect, which is to leave no form pending.
  EveryStoredForm(record);
  EXPECT_FALSE(SomeFormsLeftToFirstRead(record));

  // UTF-8 forms are made as the text is stored: making them moves the character object.
  Utf8MarcRecordClass utf8;
  utf8.CharacterSetIn("U");
  utf8.CharacterSetOut("U");
  utf8.MarcRecordIn(BuildRecordText(test_support::kUtf8BookLeader,
                                    {{"001", "x1"}, {"500", "  " + kSf + "aM\xC3\xBCller"}}));
  ASSERT_TRUE(PartOf<CharacterSetState>(utf8).Utf8Mode);
  EXPECT_FALSE(SomeFormsLeftToFirstRead(utf8));
}

// What a record reads after a change equals what it would have read had every form been read
// before the change: the forms are those of the text as it was stored, whenever they are read.
TEST(StoredSubfieldFormsTest, FormsReadAfterAChangeAreThoseReadBeforeIt) {
  struct Change {
    const char *name;
    std::function<void(Utf8MarcRecordClass &)> apply;
  };
  // Both captures are copies, since the returned lambda outlives this call. A failed ASSERT_TRUE
  // leaves that lambda and not the test, which then goes on to compare the records.
  const auto atField = [](const char *tag, std::function<void(Utf8MarcRecordClass &)> then) {
    return [tag, then](Utf8MarcRecordClass &record) {
      ASSERT_TRUE(record.FldFindFirst(tag));
      then(record);
    };
  };
  // Each entry touches something a form may be made from: the scheme, the set, the leader, the
  // indicators or the text. A form made late from the current state, instead of the state at
  // loading, could then make the two walks differ.
  const std::vector<Change> changes = {
      {"scheme P", [](Utf8MarcRecordClass &r) { r.NormalizationScheme("P"); }},
      {"scheme P and back",
       [](Utf8MarcRecordClass &r) {
         r.NormalizationScheme("P");
         r.NormalizationScheme("V");
       }},
      {"output set U", [](Utf8MarcRecordClass &r) { r.CharacterSetOut("U"); }},
      {"output set M", [](Utf8MarcRecordClass &r) { r.CharacterSetOut("M"); }},
      {"output set L", [](Utf8MarcRecordClass &r) { r.CharacterSetOut("L"); }},
      {"held set U without translation", [](Utf8MarcRecordClass &r) { HoldIn(r, "U"); }},
      {"held set O without translation", [](Utf8MarcRecordClass &r) { HoldIn(r, "O"); }},
      {"leader/06 z", [](Utf8MarcRecordClass &r) { PartOf<FieldStore>(r).RecordLeader[6] = 'z'; }},
      {"leader through its setter",
       [](Utf8MarcRecordClass &r) { r.Leader("00000nz  a2200000n  4500"); }},
      {"indicators of 245", atField("245", [](Utf8MarcRecordClass &r) { r.FldInd("10"); })},
      {"second indicator of 100", atField("100", [](Utf8MarcRecordClass &r) { r.FldInd2("4"); })},
      {"subfield changed in place", atField("650",
                                            [](Utf8MarcRecordClass &r) {
                                              ASSERT_TRUE(r.SfdMoveFirst());
                                              r.SfdChange("a", "Other, text");
                                            })},
      {"subfield added", atField("500", [](Utf8MarcRecordClass &r) { r.SfdAdd("a", "More, x"); })},
  };
  const std::string text = FormsRecordText();
  for (const Change &change : changes) {
    SCOPED_TRACE(change.name);
    for (const std::string set : {"V", "M"}) {
      SCOPED_TRACE(set);
      Utf8MarcRecordClass readFirst;
      Utf8MarcRecordClass changedFirst;
      for (Utf8MarcRecordClass *record : {&readFirst, &changedFirst}) {
        record->CharacterSetIn(set);
        record->CharacterSetOut(set);
        record->MarcRecordIn(text);
      }
      // Makes every form in readFirst, while those of changedFirst stay pending until after the
      // change. The walk also moves readFirst to another position, so the changes that need a
      // current field find it by tag first.
      const std::vector<std::string> loaded = EveryStoredForm(readFirst);
      ASSERT_EQ(loaded.size(), 13u);
      change.apply(readFirst);
      change.apply(changedFirst);
      EXPECT_EQ(EveryStoredForm(changedFirst), EveryStoredForm(readFirst));
      EXPECT_EQ(changedFirst.CharObj().NormalizationScheme(),
                readFirst.CharObj().NormalizationScheme());
      // Forms made late must leave the character object on the same character as forms made early.
      EXPECT_EQ(changedFirst.CharObj().Utf8Char(), readFirst.CharObj().Utf8Char());
    }
  }
}

// A find reads the forms it tests as SfdNorm does.
TEST(StoredSubfieldFormsTest, SubfieldFindReadsFormsLeftToTheFirstRead) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn(FormsRecordText());
  ASSERT_TRUE(SomeFormsLeftToFirstRead(record));
  ASSERT_TRUE(record.FldFindFirst("650"));
  // The argument is in lower case while the text begins with a capital, so the match has to come
  // from the normalized form.
  EXPECT_TRUE(record.SfdFindFirst("x", "study and"));
  EXPECT_EQ(record.SfdText(), "Study and teaching.");
  EXPECT_FALSE(record.SfdFindFirst("a", "study"));
}

// The forms read from real records equal those that the record's own normalization makes of the
// stored texts under the set they were stored in: for the first subfield stored (slot 0) the "V"
// form of its filing text and the NACO form ($a: comma rule on the filing text), for a later one
// the form of its text and the comma rule on $a.
TEST(StoredSubfieldFormsCorpusTest, FormsReadEqualThoseMadeOfTheStoredText) {
  const std::filesystem::path records = std::filesystem::path(VELLUM_CORPUS_DIR) / "records";
  std::size_t subfields = 0;
  for (const char *name : {"evergreen/lul_fre_500.mrc", "evergreen/hebrew.marc",
                           "file_marc/music.mrc", "evergreen/nepali.marc"}) {
    const std::string bytes = test_support::ReadFileBytes(records / name);
    ASSERT_FALSE(bytes.empty()) << name;
    for (const std::string set : {"V", "M"}) {
      Utf8MarcRecordClass record;
      record.CharacterSetIn(set);
      record.CharacterSetOut(set);
      // Expected values are made here, so that record's own scheme and character object do not
      // move between its reads.
      Utf8MarcRecordClass reference;
      std::size_t recordNumber = 0;
      for (const std::string_view text : test_support::RecordsOf(bytes)) {
        ++recordNumber;
        record.MarcRecordIn(std::string(text));
        // Done anew after each load, because the set depends on the mode the record is in once its
        // text has been read.
        HoldIn(reference, PartOf<CharacterSetState>(record).Utf8Mode
                              ? "U"
                              : PartOf<CharacterSetState>(record).OutputCharacterSet);
        const auto form = [&](const std::string &scheme, const std::string &of, bool comma) {
          reference.NormalizationScheme(scheme);
          return comma ? reference.NacoCommaForm(of) : reference.NormString(of, true);
        };
        const std::string scheme = record.NormalizationScheme();
        record.FldMoveTop();
        while (record.FldMoveNext(false)) {
          if (!record.SfdMoveFirst())
            continue;
          do {
            const std::string code = record.SfdCode();
            const std::string stored = record.SfdText();
            const bool isA = code == "a";
            std::string norm;
            std::string naco;
            // The slot is tested and not the place in the chain, since the rule goes by which
            // subfield was stored first.
            if (record.SfdPointer() == 0) {
              const std::string filing =
                  record.SubfieldFilingText(code, record.FldTag(), record.FldInd(), stored);
              norm = form("V", filing, false);
              naco = form("P", isA ? filing : stored, isA);
            } else {
              // A comma that ends the text does not call for the comma rule, and the plain form
              // then serves as the NACO form too.
              const auto comma = stored.find(',');
              norm = form(scheme, stored, false);
              naco = isA && comma != std::string::npos && comma + 1 < stored.size()
                         ? form(scheme, stored, true)
                         : norm;
            }
            const std::string where = std::string(name) + " " + set + " record " +
                                      std::to_string(recordNumber) + " " + record.FldTag() + " $" +
                                      code;
            EXPECT_EQ(record.SfdNorm(), norm) << where;
            EXPECT_EQ(record.SfdNormNaco(), naco) << where;
            ++subfields;
          } while (record.SfdMoveNext());
        }
      }
    }
  }
  // Keeps the test from passing when few or no records were read. A subfield counts in the pass
  // for "V" and again in the pass for "M".
  EXPECT_GT(subfields, 20000u);
}

} // namespace
} // namespace vellum
