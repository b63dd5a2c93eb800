#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/host_yield.h"
#include "record/utf8_marc_record.h"
#include "support/preference_file.h"
#include "support/record_builders.h"
#include "support/record_state.h"
#include "support/utf8_text.h"
#include "translate/marc8_code_tables.h"
#include "vellumcrafter/automation_types.h"
#include "vellumcrafter/utf8_vellumcrafter.h"

namespace vellum {
namespace {

using test_support::BuildRecordText;
using test_support::kSf;
using test_support::Utf8Of;

const std::string kEsc = "\x1B";

// A MARC-8 record with a Cyrillic 880 linked to its 245, an 066 naming the set, a mark in 245
// and an octet of the Latin set in 001.
std::string Marc8Record() {
  return BuildRecordText(test_support::kBookLeader, {{"001", "ocm\xB0"
                                                             "1"},
                                                     {"008", test_support::Book008()},
                                                     {"066", "  " + kSf + "c(N"},
                                                     {"245", "10" + kSf + "6880-01" + kSf +
                                                                 "aThe \xE2"
                                                                 "ecole."},
                                                     {"880", "10" + kSf + "6245-01/(N" + kSf + "a" +
                                                                 kEsc + "(NAB" + kEsc + "(B."}});
}

// The text of the first field with the tag, "" when there is none.
std::string TextOf(Utf8MarcRecordClass &record, const std::string &tag) {
  if (!record.FldFindFirst(tag)) {
    return "";
  }
  return record.FldText();
}

TEST(CharacterSetSettingsTest, SettingsTakeTheirCodesAndRefuseOthers) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.CharacterSetIn(), "V");
  EXPECT_THROW(record.CharacterSetIn("v"), AutomationError);
  EXPECT_EQ(record.CharacterSetIn(), "V");
  record.CharacterSetOut(" v");
  EXPECT_EQ(record.CharacterSetOut(), "V");
  record.CharacterSetOut("ulc");
  EXPECT_EQ(record.CharacterSetOut(), "U");
  EXPECT_FALSE(RecordTestAccess::LcPatternOutput(record));
  record.CharacterSetOut("Yes");
  EXPECT_EQ(record.CharacterSetOut(), "M");
  try {
    record.CharacterSetOut("");
    FAIL() << "no error";
  } catch (const AutomationError &error) {
    EXPECT_EQ(error.Number(), 380);
    EXPECT_EQ(error.Description(), "Invalid value for CharacterSetOut property: ");
  }
  EXPECT_EQ(record.CharacterSetOut(), "M");
}

TEST(CharacterSetSettingsTest, AMarc8RecordLoadedIntoUtf8AndBack) {
  Utf8MarcRecordClass record;
  record.CharacterSetIn("M");
  record.CharacterSetOut("U");
  record.MarcRecordIn(Marc8Record());
  EXPECT_EQ(record.CharacterSetIn(), "M");
  EXPECT_EQ(record.CharacterSetOut(), "U");
  EXPECT_TRUE(record.MarcRecordTranslated());
  EXPECT_EQ(record.Leader()[9], 'a');
  EXPECT_EQ(TextOf(record, "066"), "");
  EXPECT_EQ(TextOf(record, "001"), "ocm" + Utf8Of(0x2BB) + "1");
  EXPECT_EQ(TextOf(record, "008"), test_support::Book008());
  EXPECT_EQ(TextOf(record, "245"), kSf + "6880-01" + kSf + "aThe e" + Utf8Of(0x301) + "cole.");
  EXPECT_EQ(TextOf(record, "880"),
            kSf + "6245-01/(N" + kSf + "a" + Utf8Of(0x430) + Utf8Of(0x431) + ".");

  record.CharacterSetOut("M");
  EXPECT_TRUE(record.MarcRecordTranslated());
  EXPECT_EQ(record.Leader()[9], ' ');
  EXPECT_EQ(TextOf(record, "066"), kSf + "c(N");
  EXPECT_EQ(TextOf(record, "001"), "ocm\xB0"
                                   "1"); // control fields come back too
  EXPECT_EQ(TextOf(record, "245"), kSf + "6880-01" + kSf +
                                       "aThe \xE2"
                                       "ecole.");
  // The full stop after Cyrillic text joins the Cyrillic run.
  EXPECT_EQ(TextOf(record, "880"), kSf + "6245-01/(N" + kSf + "a" + kEsc + "(NAB." + kEsc + "(B");
}

TEST(CharacterSetSettingsTest, TheLeaderSaysUtf8WhateverTheSetting) {
  Utf8MarcRecordClass record;
  record.CharacterSetIn("M");
  record.CharacterSetOut("U");
  record.MarcRecordIn(BuildRecordText(test_support::kUtf8BookLeader,
                                      {{"001", "x"}, {"245", "10" + kSf + "a" + Utf8Of(0x430)}}));
  EXPECT_EQ(record.CharacterSetIn(), "U");
  EXPECT_EQ(TextOf(record, "245"), kSf + "a" + Utf8Of(0x430));
}

TEST(CharacterSetSettingsTest, DetectionWhenTheSettingIsU) {
  Utf8MarcRecordClass record;
  record.CharacterSetIn("U");
  record.MarcRecordIn(BuildRecordText(test_support::kBookLeader,
                                      {{"001", "x"}, {"245", "10" + kSf + "a\xC2 1990"}}));
  EXPECT_EQ(record.CharacterSetIn(), "M");
}

TEST(CharacterSetSettingsTest, UlcWantedThenAnotherSetBeforeALoad) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut("ULC");
  record.CharacterSetOut("V");
  record.CharacterSetIn("M");
  record.MarcRecordIn(Marc8Record());
  EXPECT_EQ(record.CharacterSetOut(), "V");
  EXPECT_FALSE(RecordTestAccess::LcPatternOutput(record));

  Utf8MarcRecordClass utf8;
  utf8.CharacterSetOut("ULC");
  utf8.MarcRecordIn(BuildRecordText(test_support::kUtf8BookLeader, {{"001", "x"}}));
  EXPECT_EQ(utf8.CharacterSetOut(), "U");
  EXPECT_TRUE(RecordTestAccess::LcPatternOutput(utf8));
}

TEST(CharacterSetSettingsTest, TheSameSetTranslatesNothing) {
  Utf8MarcRecordClass record;
  record.CharacterSetIn("M");
  record.CharacterSetOut("U");
  record.MarcRecordIn(Marc8Record());
  ASSERT_TRUE(record.MarcRecordTranslated());
  const std::string before = record.MarcRecordOut();
  record.CharacterSetOut("ULC");
  EXPECT_TRUE(RecordTestAccess::LcPatternOutput(record));
  EXPECT_EQ(record.MarcRecordOut(), before);
}

// "L" never turns MARC-8 into Windows-1252: the record stays in MARC-8 and later switches
// translate from the set it is really held in.
TEST(CharacterSetSettingsTest, TheSetHeldIsTrackedApartFromTheOutputSetting) {
  Utf8MarcRecordClass record;
  record.CharacterSetIn("M");
  record.CharacterSetOut("M");
  record.MarcRecordIn(Marc8Record());
  record.CharacterSetOut("L");
  EXPECT_EQ(TextOf(record, "245"), kSf + "6880-01" + kSf +
                                       "aThe \xE2"
                                       "ecole.");
  record.CharacterSetOut("U");
  EXPECT_EQ(TextOf(record, "245"), kSf + "6880-01" + kSf + "aThe e" + Utf8Of(0x301) + "cole.");
  // From UTF-8, "L" writes MARC-8 forms.
  record.CharacterSetOut("L");
  EXPECT_EQ(TextOf(record, "245"), kSf + "6880-01" + kSf +
                                       "aThe \xE2"
                                       "ecole.");
  record.CharacterSetOut("U");
  EXPECT_EQ(TextOf(record, "880"),
            kSf + "6245-01/(N" + kSf + "a" + Utf8Of(0x430) + Utf8Of(0x431) + ".");
}

TEST(CharacterSetSettingsTest, ARefusedValueStillHasTheEffectsOfWritingTheRecord) {
  Utf8MarcRecordClass record;
  std::string text = test_support::SmallBookRecord();
  text.replace(22, 2, "45"); // leader/22-23 other than "00"
  record.MarcRecordIn(text);
  ASSERT_EQ(record.Leader().substr(22, 2), "45");
  EXPECT_THROW(record.CharacterSetOut("Q"), AutomationError);
  EXPECT_EQ(record.Leader().substr(22, 2), "00");
}

// A record read as Windows-1252 and held in UTF-8 has the normal forms a UTF-8 record has, also
// in the fields the conversion left alone.
TEST(CharacterSetSettingsTest, NormalFormsFollowAConversionOutOfWindows1252) {
  const std::vector<test_support::RawField> fields = {
      {"001", "x"},
      {"100", "1 " + kSf + "aSmith, John" + kSf + "d1900-"},
      {"245", "10" + kSf + "aCaf\xE9 /" + kSf + "cby me."}};
  Utf8MarcRecordClass converted;
  converted.CharacterSetIn("L");
  converted.CharacterSetOut("U");
  converted.MarcRecordIn(BuildRecordText(test_support::kBookLeader, fields));
  Utf8MarcRecordClass utf8;
  utf8.CharacterSetOut("U");
  const test_support::PreferenceFile asTheyCome(test_support::kBypassDecomposition);
  utf8.MarcRecordIn(BuildRecordText(test_support::kUtf8BookLeader, fields));
  for (Utf8MarcRecordClass *record : {&converted, &utf8}) {
    ASSERT_TRUE(record->FldFindFirst("100"));
    ASSERT_TRUE(record->SfdMoveFirst());
  }
  EXPECT_EQ(converted.SfdNorm(), utf8.SfdNorm());
  EXPECT_EQ(converted.SfdNormNaco(), utf8.SfdNormNaco());
  EXPECT_EQ(converted.FldNorm(), utf8.FldNorm());
  EXPECT_EQ(TextOf(converted, "245"), kSf + "aCafe" + Utf8Of(0x301) + " /" + kSf + "cby me.");
}

TEST(CharacterSetSettingsTest, MarksMovedBehindTheirBaseAndConverted) {
  Utf8MarcRecordClass record;
  const struct {
    std::string text, moved, converted;
    bool changed;
  } cases[] = {
      {"ab", "ab", "ab", false},
      {"\xE2"
       "e",
       "e\xE2", "e" + Utf8Of(0x301), true},
      {"\xF0\xE2"
       "c!",
       "c\xF0\xE2!", "c" + Utf8Of(0x327) + Utf8Of(0x301) + "!", true},
      {"x\xE8", "x\xE8", "x" + Utf8Of(0x308), true}, // a mark at the very end stays there
      {"\xFC"
       "a",
       "a\xFC", "a\xFC", true}, // FC is no mark the tables convert
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(test_support::Shown(c.text));
    std::string moved = c.text;
    bool changed = false;
    record.MoveDiacriticsAfterBase(moved, changed);
    EXPECT_EQ(moved, c.moved);
    EXPECT_EQ(changed, c.changed);
    std::string converted = c.text;
    changed = false;
    record.ConvertMarc8DiacriticsToUnicode(converted, changed);
    EXPECT_EQ(converted, c.converted);
    EXPECT_EQ(changed, c.changed);
  }
}

std::string Utf8RecordWithPrecomposedLetter() {
  return BuildRecordText(test_support::kUtf8BookLeader,
                         {{"001", "x"}, {"245", "10" + kSf + "aCaf" + Utf8Of(0xE9)}});
}

TEST(CharacterSetSettingsTest, Utf8RecordsAreDecomposedUnlessThePreferenceSaysNot) {
  {
    test_support::PreferenceFile none("");
    Utf8MarcRecordClass record;
    record.CharacterSetOut("U");
    record.MarcRecordIn(Utf8RecordWithPrecomposedLetter());
    EXPECT_EQ(TextOf(record, "245"), kSf + "aCafe" + Utf8Of(0x301));
  }
  {
    test_support::PreferenceFile bypass("[Preferences]\nBypassAutoDecompose=tRuE\n");
    Utf8MarcRecordClass record;
    record.CharacterSetOut("U");
    record.MarcRecordIn(Utf8RecordWithPrecomposedLetter());
    EXPECT_EQ(TextOf(record, "245"), kSf + "aCaf" + Utf8Of(0xE9));
    // Read once per object: a change of the file does not reach it.
    bypass.Write("[Preferences]\nBypassAutoDecompose=false\n");
    record.MarcRecordIn(Utf8RecordWithPrecomposedLetter());
    EXPECT_EQ(TextOf(record, "245"), kSf + "aCaf" + Utf8Of(0xE9));
  }
}

// "V" reads C7 and C8 as superscript seven and eight, so it holds sharp s and euro sign as
// references, as its encoder writes them.
TEST(CharacterSetSettingsTest, SharpSAndEuroSignSurviveTheSwitchIntoV) {
  const std::string record = BuildRecordText(test_support::kBookLeader, {{"001", "x"},
                                                                         {"245", "10" + kSf +
                                                                                     "aStra\xC7"
                                                                                     "e 5\xC8"}});
  Utf8Vellumcrafter o;
  o.CharacterSetIn("M");
  o.MarcRecordIn(record); // held in "V", the output set of a new object
  ASSERT_TRUE(o.FldFindFirst("245"));
  EXPECT_EQ(o.FldText(), kSf + "aStra&#x00df;e 5&#x20ac;");
  o.CharacterSetOut("U");
  ASSERT_TRUE(o.FldFindFirst("245"));
  EXPECT_EQ(o.FldText(), kSf + "aStra" + Utf8Of(0xDF) + "e 5" + Utf8Of(0x20AC));

  // Back from UTF-8 into "V" the record holds the same references, and from there "M" gets its
  // octets again.
  o.CharacterSetOut("V");
  ASSERT_TRUE(o.FldFindFirst("245"));
  EXPECT_EQ(o.FldText(), kSf + "aStra&#x00df;e 5&#x20ac;");
  o.CharacterSetIn("V");
  o.CharacterSetOut("V");
  o.MarcRecordIn(o.MarcRecordOut());
  o.CharacterSetOut("M");
  ASSERT_TRUE(o.FldFindFirst("245"));
  EXPECT_EQ(o.FldText(), kSf + "aStra\xC7"
                               "e 5\xC8");
}

// Every octet that a set reads as a character, in the Latin set as G1 and as ANSEL in G0, in the
// superscript, subscript and Greek-symbol runs and in the Latin piece of an 880, in one record of
// that set. Octets the set does not read are left out: they hold no character to keep.
std::string RecordOfEveryOctet(char set) {
  const marc8::CodeTable &latin = set == 'V' ? marc8::kLatinVariantVTable : marc8::kLatinTable;
  std::vector<test_support::RawField> fields = {{"001", "x"}};
  std::string latinPiece;
  for (unsigned octet = 0x80; octet <= 0xFF; ++octet) {
    if (latin[octet] == 0) {
      continue;
    }
    const char c = static_cast<char>(octet);
    fields.push_back({"500", "  " + kSf + "ax" + c + "y"});
    if (octet > 0xA0) {
      fields.push_back({"500", "  " + kSf + "ax" + kEsc + "(!E" + static_cast<char>(octet - 0x80) +
                                   kEsc + "sy"});
    }
    if (octet < 0xE0) {
      latinPiece += c;
    }
  }
  fields.push_back({"500", "  " + kSf + "a" + kEsc + "p0123456789+-()" + kEsc + "s" + kEsc +
                               "b0123456789+-()" + kEsc + "s" + kEsc + "gabc" + kEsc + "s."});
  fields.push_back({"880", "  " + kSf + "6500-01" + kSf + "a" + latinPiece + kEsc + "(NAB" + kEsc +
                               "(B" + latinPiece});
  return BuildRecordText(test_support::kBookLeader, fields);
}

// The tag and text of every field, in record order.
std::vector<std::string> FieldsOf(Utf8Vellumcrafter &o) {
  std::vector<std::string> fields;
  for (bool more = o.FldMoveFirst(); more; more = o.FldMoveNext()) {
    fields.push_back(o.FldTag() + " " + test_support::Shown(o.FldText()));
  }
  return fields;
}

// The record of a set loaded and held in it, then switched through the sets given, the last of
// them "U".
std::vector<std::string> Switched(const std::string &record, const std::string &set,
                                  const std::vector<std::string> &through) {
  Utf8Vellumcrafter o;
  o.CharacterSetIn(set);
  o.CharacterSetOut(set);
  o.MarcRecordIn(record);
  for (const std::string &next : through) {
    o.CharacterSetOut(next);
  }
  return FieldsOf(o);
}

TEST(CharacterSetSettingsTest, SwitchesBetweenMarc8VariantsLoseNoCharacter) {
  const std::vector<std::string> sets = {"M", "O", "V"};
  for (const std::string &from : sets) {
    const std::string record = RecordOfEveryOctet(from[0]);
    const std::vector<std::string> direct = Switched(record, from, {"U"});
    for (const std::string &held : sets) {
      if (held == from) {
        continue;
      }
      std::vector<std::vector<std::string>> paths = {{held, "U"}};
      for (const std::string &then : sets) {
        if (then != held) {
          paths.push_back({held, then, "U"});
        }
      }
      for (const std::vector<std::string> &path : paths) {
        std::string name = from;
        for (const std::string &step : path) {
          name += " > " + step;
        }
        SCOPED_TRACE(name);
        const std::vector<std::string> switched = Switched(record, from, path);
        ASSERT_EQ(switched.size(), direct.size());
        for (std::size_t i = 0; i < direct.size(); ++i) {
          EXPECT_EQ(switched[i], direct[i]);
        }
      }
    }
  }
}

// A host that counts the yields: while one is installed, the walks over the fields step through
// them one by one, as the host could notice.
class CountingHost {
public:
  CountingHost() : previous_(platform::SetYieldHook([this] { ++yields; })) {}
  ~CountingHost() { platform::SetYieldHook(std::move(previous_)); }
  CountingHost(const CountingHost &) = delete;
  CountingHost &operator=(const CountingHost &) = delete;
  int yields = 0;

private:
  platform::YieldHook previous_;
};

// What a switch of the output set leaves: the cursors, the subfield-order rule of the field last
// selected (through the group of $a), where the next step goes, and the record written.
std::vector<std::string> StateAfterSwitch(Utf8MarcRecordClass &record) {
  std::vector<std::string> state;
  state.push_back(std::to_string(record.FldPointer()) + (record.FldWasFound() ? " found" : ""));
  state.push_back(std::to_string(record.SfdPointer()) + (record.SfdWasFound() ? " found" : ""));
  Integer number = 0, type = 0, matches = 0;
  std::string codes;
  record.FindSubfieldOrderGroup("a", number, type, codes, matches, false);
  state.push_back(std::to_string(number) + " " + std::to_string(type) + " " + codes);
  state.push_back(record.FldMoveNext(true) ? record.FldTag() : "no next field");
  state.push_back(record.MarcRecordOut());
  return state;
}

// The translations into UTF-8 and back, and the removal of 066, walk the fields without making
// each current when no host can notice; they leave the record and the cursors as the walk that
// selects every field does, which a host forces: deleted fields at either end of the chain, a
// deleted 066, the cursor on a field or on none.
TEST(CharacterSetSettingsTest, WalksUnseenByAHostLeaveWhatTheSteppingWalkLeaves) {
  const struct {
    const char *name;
    std::vector<std::string> deleted;
    bool onNoField;
  } cases[] = {
      {"nothing deleted, the cursor on 245", {}, false},
      {"the last field deleted, the cursor on none", {"880"}, true},
      {"the first field and 066 deleted", {"001", "066"}, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> states[2];
    for (const bool host : {false, true}) {
      Utf8MarcRecordClass record;
      record.CharacterSetIn("M");
      record.CharacterSetOut("M");
      record.MarcRecordIn(Marc8Record());
      for (const std::string &tag : c.deleted) {
        ASSERT_TRUE(record.FldFindFirst(tag));
        record.FldDelete();
      }
      if (c.onNoField) {
        record.FldPointer(-1);
      } else {
        ASSERT_TRUE(record.FldFindFirst("245"));
        ASSERT_TRUE(record.SfdMoveNext());
      }
      std::vector<std::string> &state = states[host ? 1 : 0];
      std::optional<CountingHost> counting;
      if (host) {
        counting.emplace();
      }
      record.CharacterSetOut("U");
      state = StateAfterSwitch(record);
      EXPECT_EQ(TextOf(record, "066"), "");
      if (c.onNoField) {
        record.FldPointer(-1);
      }
      record.CharacterSetOut("M");
      const std::vector<std::string> back = StateAfterSwitch(record);
      state.insert(state.end(), back.begin(), back.end());
      if (host) {
        EXPECT_GT(counting->yields, 0);
      }
    }
    EXPECT_EQ(states[0], states[1]);
  }
}

// A field whose text needs no translation keeps its nonfiling count when the count stays within
// the text after $a, and has it lowered to the length of that text otherwise.
TEST(CharacterSetSettingsTest, NonfilingCountOfTextThatNeedsNoTranslation) {
  const struct {
    const char *indicators;
    const char *text;
    const char *expected;
    bool translated;
  } cases[] = {
      {"04", "The cat", "04", false},
      {"03", "The", "03", false},
      {"04", "The", "03", true},
      {"09", "Ab", "02", true},
      {"00", "", "00", false},
      {"4 ", "The cat", "4 ", false}, // not a count: the first indicator of 245
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.indicators) + c.text);
    Utf8MarcRecordClass record;
    record.CharacterSetIn("M");
    record.CharacterSetOut("U");
    record.MarcRecordIn(
        BuildRecordText(test_support::kBookLeader,
                        {{"001", "x"}, {"245", std::string(c.indicators) + kSf + "a" + c.text}}));
    ASSERT_TRUE(record.FldFindFirst("245"));
    EXPECT_EQ(record.FldInd(), c.expected);
    EXPECT_EQ(record.FldText(), kSf + "a" + c.text);
    EXPECT_EQ(record.MarcRecordTranslated(), c.translated);
  }
}

// Setting the output set has the effects of writing the record: leader/22-23 "00", and the field
// current selected again (its first subfield current); from no field, the last one's subfield
// cursor stays. Both with the leader already "00" and without.
TEST(CharacterSetSettingsTest, TheEffectsOfWritingWithTheLeaderAsItIsOrPatched) {
  for (const char *entryMap : {"00", "45"}) {
    for (const bool onField : {true, false}) {
      SCOPED_TRACE(std::string(entryMap) + (onField ? " on 245" : " on no field"));
      Utf8MarcRecordClass record;
      std::string text = Marc8Record();
      text.replace(22, 2, entryMap);
      record.MarcRecordIn(text);
      ASSERT_TRUE(record.FldFindFirst("880"));
      const Integer firstOfLast = record.SfdPointer();
      ASSERT_TRUE(record.FldFindFirst("245"));
      const Integer field = record.FldPointer();
      const Integer first = record.SfdPointer();
      ASSERT_TRUE(record.SfdMoveNext());
      if (!onField) {
        record.FldPointer(-1);
      }
      record.CharacterSetOut(record.CharacterSetOut());
      EXPECT_EQ(record.Leader().substr(22, 2), "00");
      EXPECT_EQ(record.FldPointer(), onField ? field : -1);
      EXPECT_EQ(record.FldWasFound(), onField);
      EXPECT_EQ(record.SfdPointer(), onField ? first : firstOfLast);
    }
  }
}

} // namespace
} // namespace vellum
