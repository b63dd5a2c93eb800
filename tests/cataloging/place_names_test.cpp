// Indirect geographic subdivisions and the spelling out of abbreviated larger places.
#include "cataloging/place_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "record/utf8_marc_record.h"
#include "support/marc_fields.h"
#include "support/record_builders.h"
#include "support/record_state.h"

namespace vellum {
namespace {

using test_support::Marc;
using test_support::Shown;

// Both columns use "$" so they can be read as text: Marc turns it into the real delimiter on the
// way in, and Shown turns it back before comparing. A form with no "$z" means the heading comes
// back without its $a code and is not subdivided.
struct Case {
  const char *heading; // "$" for the delimiter
  const char *form;
};

// Takes a pointer pair so that tables of different lengths can share it. All rows go through the
// one record passed in, so its encoding and Australian setting must be fixed before the call, and
// anything one row left behind could upset the next.
void ExpectForms(Utf8MarcRecordClass &record, const Case *begin, const Case *end) {
  for (const Case *c = begin; c != end; ++c) {
    SCOPED_TRACE(c->heading);
    std::string heading = Marc(c->heading);
    // The copy is needed because the method gets the variable itself. Comparing afterwards shows
    // that the caller's heading is not trimmed or rewritten, even in rows with outer blanks.
    const std::string given = heading;
    EXPECT_EQ(Shown(record.IndirectSubdivisionForm(heading)), c->form);
    EXPECT_EQ(heading, given);
  }
}

TEST(PlaceNamesTest, IndirectSubdivisionForms) {
  // A qualifier with " : " is split when one side is a known place and the other a kind of place,
  // in either order: "Clear Lake (Iowa : Lake)" gives $zIowa, and "Lake" goes back in parentheses
  // after the name. "Ill. : Marion County" is not split, so it is used whole and "Ill." stays
  // unexpanded. A lone "Kingdom" or "State" names no larger place, so there the heading is
  // returned undivided.
  const Case cases[] = {
      {"$aChicago (Ill.)", "$zIllinois$zChicago"},
      {"Chicago (Ill.)", "$zIllinois$zChicago"},
      {"$a  Chicago (Ill.)  ", "$zIllinois$zChicago"},
      {"$aParis (France)", "$zFrance$zParis"},
      {"$aWashington (D.C.)", "$zWashington (D.C.)"},
      {"$aChicago", "$zChicago"},
      {"$aClear Lake (Iowa : Lake)", "$zIowa$zClear Lake (Lake)"},
      {"$aSpringfield (Ill. : Township)", "$zIllinois$zSpringfield (Township)"},
      {"$aSpringfield (Township : Ill.)", "$zIllinois$zSpringfield (Township)"},
      {"$aNaples (Kingdom)", "Naples (Kingdom)"},
      {"$aNew York (State)", "New York (State)"},
      {"$aSalem (Ill. : Marion County)", "$zIll. : Marion County$zSalem"},
      {"$aKingston (N.Y.)", "$zNew York (State)$zKingston"},
      {"$aKingston (Ny)", "$zNew York (State)$zKingston"},
      {"$aAlbany (New York State)", "$zNew York (State)$zAlbany"},
      {"$aSeattle (Wash.)", "$zWashington (State)$zSeattle"},
      {"$aWheeling (W. Va.)", "$zWest Virginia$zWheeling"},
      {"$aHonolulu (T.H.)", "$zHawaii$zHonolulu"},
      {"$aFresno (calif.)", "$zCalifornia$zFresno"},
      {"$aMoscow (Russia)", "$zRussia (Federation)$zMoscow"},
      // The qualifier keeps a leading blank, so it belongs to no group.
      {"$aX ( N.Y.)", "$z N.Y.$zX"},
      // Only the $a subfield is the heading.
      {"$aChicago (Ill.)$xHistory", "$zIllinois$zChicago"},
      {"$6880-01$aChicago (Ill.)$xHistory", "$zIllinois$zChicago"},
      // A ")" before the end stays in the qualifier.
      {"$aX (Ill.) y", "$zIll.) y$zX"},
  };
  Utf8MarcRecordClass record;
  ExpectForms(record, std::begin(cases), std::end(cases));
}

TEST(PlaceNamesTest, AustralianPlacesFollowThePractice) {
  // With the practice off, the country is the larger place and the state stays in the parentheses
  // as written, still abbreviated.
  const Case underAustralia[] = {
      {"$aSydney (N.S.W.)", "$zAustralia$zSydney (N.S.W.)"},
      {"$aDarwin (N.T.)", "$zAustralia$zDarwin (N.T.)"},
      {"$aHobart (Tas.)", "$zAustralia$zHobart (Tas.)"},
      {"$aCanberra (A.C.T.)", "$zAustralia$zCanberra (A.C.T.)"},
  };
  // With the practice on, the same headings go under the state, spelled out, and the qualifier
  // leaves the place name.
  const Case underState[] = {
      {"$aSydney (N.S.W.)", "$zNew South Wales$zSydney"},
      {"$aDarwin (N.T.)", "$zNorthern Territory$zDarwin"},
      {"$aHobart (Tas.)", "$zTasmania$zHobart"},
      {"$aCanberra (A.C.T.)", "$zAustralian Capital Territory$zCanberra"},
  };
  // The order matters: the first table relies on the setting a new record starts with, and the
  // second on the same object after the switch.
  Utf8MarcRecordClass record;
  ExpectForms(record, std::begin(underAustralia), std::end(underAustralia));
  record.AustralianSubdivisionPractice(true);
  ExpectForms(record, std::begin(underState), std::end(underState));
}

// The province's name carries its accent in the record's own encoding.
TEST(PlaceNamesTest, QuebecInEachEncoding) {
  // A new record works in MARC-8, where the combining acute (E2) stands before its letter. The
  // literals are broken after each escape because the following "e" would be read as another hex
  // digit.
  Utf8MarcRecordClass marc8;
  std::string heading = Marc("$aQuebec (Quebec)");
  EXPECT_EQ(marc8.IndirectSubdivisionForm(heading), Marc("$zQu\xE2"
                                                         "ebec (Province)$zQuebec"));
  // The accented spelling of the qualifier has to be recognized as well as the plain one above.
  // Only the larger place is replaced, and the accent in the city's name is carried over
  // untouched.
  heading = Marc("$aMontr\xE2"
                 "eal (Qu\xE2"
                 "ebec)");
  EXPECT_EQ(marc8.IndirectSubdivisionForm(heading), Marc("$zQu\xE2"
                                                         "ebec (Province)$zMontr\xE2"
                                                         "eal"));

  Utf8MarcRecordClass utf8;
  utf8.CharacterSetOut("U");
  // Stops here if the switch did not take, since the expected accents below are right only in
  // UTF-8 mode. There the combining acute (CC 81) follows its letter.
  ASSERT_TRUE(PartOf<CharacterSetState>(utf8).Utf8Mode);
  heading = Marc("$aQuebec (Quebec)");
  EXPECT_EQ(utf8.IndirectSubdivisionForm(heading), Marc("$zQue\xCC\x81"
                                                        "bec (Province)$zQuebec"));
  heading = Marc("$aMontre\xCC\x81"
                 "al (Que\xCC\x81"
                 "bec)");
  EXPECT_EQ(utf8.IndirectSubdivisionForm(heading), Marc("$zQue\xCC\x81"
                                                        "bec (Province)$zMontre\xCC\x81"
                                                        "al"));
  heading = Marc("$aChicago (Ill.)");
  EXPECT_EQ(Shown(utf8.IndirectSubdivisionForm(heading)), "$zIllinois$zChicago");
}

// The first argument is rewritten in place and the last is replaced by the whole heading when the
// place must keep its qualifier. "D.C." empties the larger place and "N.S.W." without the
// Australian practice turns it into "Australia"; both put the whole heading in the field. Text
// that matches no abbreviation leaves both alone, as "Cal. State" does.
TEST(PlaceNamesTest, ExpandPlaceAbbreviation) {
  struct ExpandCase {
    const char *z2;
    bool australian;
    const char *z2After;
    const char *fieldAfter;
  };
  const ExpandCase cases[] = {
      {"Calif.", false, "California", "Place"},
      {"Calif", false, "California", "Place"},
      {"Cal. State", false, "Cal. State", "Place"},
      {"D.C.", false, "", "Old (D.C.)"},
      {"N.S.W.", false, "Australia", "Old (D.C.)"},
      {"N.S.W.", true, "New South Wales", "Place"},
      {"Vic.", true, "Victoria", "Place"},
      {"Paris", false, "Paris", "Place"},
      {"1st", false, "1st", "Place"},
      {"", false, "", "Place"},
  };
  for (const ExpandCase &c : cases) {
    SCOPED_TRACE(c.z2);
    // A new record for each row keeps one row's Australian setting from reaching the next.
    Utf8MarcRecordClass record;
    record.AustralianSubdivisionPractice(c.australian);
    std::string z2 = c.z2;
    std::string field = "Place";
    // The second argument is the same in every row, so "Old (D.C.)" in the field shows only that
    // it was copied there, even in the "N.S.W." row.
    record.ExpandPlaceAbbreviation(z2, "Old (D.C.)", field);
    EXPECT_EQ(z2, c.z2After);
    EXPECT_EQ(field, c.fieldAfter);
  }
}

TEST(PlaceNamesTest, JurisdictionWords) {
  struct JurisdictionCase {
    const char *text;
    bool jurisdiction;
  };
  // The comparison is case-sensitive and expects capitals, so "lake" fails where "LAKE" passes.
  // Part of a word or a longer word is not enough: "LAKES" and "TOWN OF X" fail although "LAKE"
  // and "TOWNSHIP" pass.
  const JurisdictionCase cases[] = {
      {"EXTINCT CITY", true}, {"DUCHY OF X", true}, {"UNITED KINGDOM", true},
      {"LAKE", true},         {"TOWNSHIP", true},   {"REGION", true},
      {"STATE", true},        {"LAKES", false},     {"lake", false},
      {"TOWN OF X", false},   {"", false},          {"IOWA", false},
  };
  Utf8MarcRecordClass record;
  for (const JurisdictionCase &c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    EXPECT_EQ(record.IndirectSubdivisionFormIsJurisdiction(text), c.jurisdiction);
  }
}

TEST(PlaceNamesTest, GroupLetterOfAQualifier) {
  EXPECT_EQ(cataloging::QualifierGroupLetter("wash.", false), 'W');
  EXPECT_EQ(cataloging::QualifierGroupLetter("T.H.", true), 'T');
  // Zero means that the qualifier belongs to no group. A leading blank is not skipped, which is
  // why " N.Y." is left unexpanded in the forms above.
  EXPECT_EQ(cataloging::QualifierGroupLetter(" N.Y.", false), 0);
  EXPECT_EQ(cataloging::QualifierGroupLetter("", true), 0);
  // In MARC-8 the accent comes before its letter, so the first octet is a combining mark and not
  // the "e".
  EXPECT_EQ(cataloging::QualifierGroupLetter("\xE2"
                                             "e",
                                             false),
            0);
  // Read as UTF-8 these two octets are a small e acute. Its capital lies outside A to Z, so there
  // is no group for it.
  EXPECT_EQ(cataloging::QualifierGroupLetter("\xC3\xA9", true), 0);
  // The simple upper case of a dotless i is I.
  EXPECT_EQ(cataloging::QualifierGroupLetter("\xC4\xB1ll.", true), 'I');
}

// Every key is found in its own group and in no other.
TEST(PlaceNamesTest, EveryKeyLivesInItsOwnGroup) {
  // The row must be bound by reference: the lookup result is compared with its address, and a copy
  // would have a different one.
  for (const cataloging::PlaceRow &row : cataloging::kPlaceRows) {
    for (std::string_view key : row.keys) {
      // Calling front() on an empty view is undefined, so empty keys have to be passed over first.
      if (key.empty())
        continue;
      SCOPED_TRACE(std::string(key));
      // Comparing addresses and not contents also catches a key that is repeated in another row
      // and found there instead.
      EXPECT_EQ(cataloging::FindPlace(key.front(), key), &row);
      // The next letter serves as the wrong group, with Z going round to A because the character
      // after Z is no letter.
      const char other = key.front() == 'Z' ? 'A' : static_cast<char>(key.front() + 1);
      // A row may list several group letters. If the neighbouring letter is one of them, a match
      // there is right and the check is left out.
      if (row.group.find(other) == std::string_view::npos) {
        EXPECT_EQ(cataloging::FindPlace(other, key), nullptr);
      }
    }
  }
}

// The geographic headings (651 $a with a qualifier) of real records, each in the encoding its
// leader names: every form is the heading itself or one or two $z, the last of which is the
// place as written (or the whole heading). A few of them are named with their forms.
TEST(PlaceNamesTest, GeographicHeadingsOfRealRecords) {
  namespace fs = std::filesystem;
  const fs::path records = fs::path(VELLUM_CORPUS_DIR) / "records";
  const std::map<std::string, std::string> named = {
      {"Niagara (Wis.)", "$zWisconsin$zNiagara"},
      {"Harlem (New York, N.Y.)", "$zNew York, N.Y.$zHarlem"},
      {"Hatien (Principality)", "$zPrincipality$zHatien"},
      {"Qu\xE2"
       "ebec (Province)",
       "$zProvince$zQu\xE2"
       "ebec"},
      {"Seoul (Korea)", "$zKorea$zSeoul"},
  };
  // Records which named headings turned up, so that one absent from the corpus fails at the end
  // and does not go untested unnoticed.
  std::map<std::string, bool> seen;
  std::size_t headings = 0;
  for (const char *name : {"solrmarc/uva_001_2000.mrc", "evergreen/lul_fre_500.mrc",
                           "catmandu-marc/bu_bibs.mrc", "traject/test_data.utf8.mrc"}) {
    const std::string bytes = test_support::ReadFileBytes(records / name);
    if (bytes.empty()) {
      // Reports the failure without leaving the test, so the other files are still checked.
      ADD_FAILURE() << "missing or empty corpus file " << name;
      continue;
    }
    Utf8MarcRecordClass marc8;
    Utf8MarcRecordClass utf8;
    utf8.CharacterSetOut("U");
    for (const std::string_view record : test_support::RecordsOf(bytes)) {
      // Leader position 9 is "a" for Unicode in MARC 21; any other value goes to the MARC-8
      // object. The size test comes first so that a short record is not read past its end.
      Utf8MarcRecordClass &object = record.size() > 9 && record[9] == 'a' ? utf8 : marc8;
      for (const test_support::DirectoryField &field : test_support::FieldsOf(record)) {
        if (field.tag != "651" || !field.text.starts_with(test_support::kSf + "a"))
          continue;
        // Drops the delimiter and the code "a". The heading then runs to the next delimiter, or to
        // the end if there is none.
        const std::string_view a = std::string_view(field.text).substr(2);
        const std::string heading(a.substr(0, a.find(test_support::kSf[0])));
        if (heading.find('(') == std::string::npos)
          continue;
        ++headings;
        SCOPED_TRACE(std::string(name) + ": " + heading);
        // The whole field is passed, later subfields included, while the expectations are built
        // from $a alone.
        std::string given = field.text;
        const std::string form = object.IndirectSubdivisionForm(given);
        if (const auto it = named.find(heading); it != named.end()) {
          seen[it->first] = true;
          EXPECT_EQ(Shown(form), it->second);
        }
        // An undivided result must equal the heading less its trailing blanks. The heading
        // contains "(", so a last nonblank character can always be found.
        if (!form.starts_with(test_support::kSf + "z")) {
          EXPECT_EQ(form, heading.substr(0, heading.find_last_not_of(' ') + 1));
          continue;
        }
        const std::size_t last = form.rfind(test_support::kSf + "z");
        EXPECT_LE(std::count(form.begin(), form.end(), test_support::kSf[0]), 2);
        const std::string place = form.substr(last + 2);
        EXPECT_FALSE(place.empty());
        // The second test is for a kind of place put back in parentheses: "Clear Lake (Lake)" does
        // not begin "Clear Lake (Iowa : Lake)", but "Clear Lake" does.
        EXPECT_TRUE(heading.starts_with(place) ||
                    heading.starts_with(place.substr(0, place.find(" ("))))
            << Shown(form);
      }
    }
  }
  // Guards against a run that passes because almost no qualified headings were found.
  EXPECT_GT(headings, 200u);
  for (const auto &[heading, form] : named)
    EXPECT_TRUE(seen[heading]) << "no heading " << heading;
}

} // namespace
} // namespace vellum
