#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "support/store_helpers.h"

namespace vellum {
namespace {

using namespace test_support;

FieldEntry &CurrentField(Utf8MarcRecordClass &record) {
  return FieldAtSlot(record, record.FldPointer());
}

SubfieldEntry &CurrentSubfield(Utf8MarcRecordClass &record) {
  return CurrentField(record).Subfields.at(static_cast<std::size_t>(record.SfdPointer()));
}

// A record of n fields whose total length is exactly the given one; the last field takes up the
// rest. Every field but the last is 9,000 octets long.
std::string FieldTextOfLength(std::size_t length) {
  // Indicators, delimiter and code, text; the terminator is added on output.
  return kSf + "a" + std::string(length - 5, 'x');
}

TEST(MarcRecordOutTest, OrderedRecordIsWrittenAsItCame) {
  const std::string text = SmallBookRecord();
  Utf8MarcRecordClass record;
  record.MarcRecordIn(text);
  EXPECT_EQ(record.MarcRecordOut(), text);
}

TEST(MarcRecordOutTest, WritesAFreshDirectoryForTheStoreAsItNowIs) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn(SmallBookRecord());
  record.FldAdd("500", "  ", kSf + "aA note.");
  ASSERT_TRUE(record.FldFindFirst("100"));
  record.FldDelete();
  record.FldAdd("650", " 0", ""); // no subfields: no text to write

  const std::string expected =
      BuildRecordText(kBookLeader, {{"001", "ocm00000001"},
                                    {"008", Book008()},
                                    {"245", "10" + kSf + "aA title /" + kSf + "cJohn Smith."},
                                    {"500", "  " + kSf + "aA note."}});
  EXPECT_EQ(record.MarcRecordOut(), expected);
}

// Subfields that still stand in the loaded text as written are copied from it in one piece; every
// way a subfield can leave that layout must still be written as the store holds it.
TEST(MarcRecordOutTest, SubfieldsOutOfTheirLoadedLayoutAreWrittenAsTheStoreHoldsThem) {
  const std::string title = "10" + kSf + "aA title :" + kSf + "bthe rest /" + kSf + "cJohn Smith.";
  const auto recordWith = [](const std::string &field245) {
    return BuildRecordText(
        kBookLeader,
        {{"001", "ocm00000001"}, {"100", "1 " + kSf + "aSmith, John."}, {"245", field245}});
  };
  struct Case {
    const char *name;
    void (*edit)(FieldEntry &field);
    std::string written; // the 245 as written
  };
  const std::vector<Case> cases = {
      {"as loaded", [](FieldEntry &) {}, title},
      {"code changed, text still a view", [](FieldEntry &f) { f.Subfields[1].Code = "x"; },
       "10" + kSf + "aA title :" + kSf + "xthe rest /" + kSf + "cJohn Smith."},
      {"code of two octets", [](FieldEntry &f) { f.Subfields[0].Code = "ab"; },
       "10" + kSf + "abA title :" + kSf + "bthe rest /" + kSf + "cJohn Smith."},
      {"middle subfield deleted", [](FieldEntry &f) { f.Subfields[1].Deleted = true; },
       "10" + kSf + "aA title :" + kSf + "cJohn Smith."},
      {"subfields reordered",
       [](FieldEntry &f) {
         LinkSubfieldOrder(f, {0, 2, 1});
       },
       "10" + kSf + "aA title :" + kSf + "cJohn Smith." + kSf + "bthe rest /"},
      {"last text a shorter view",
       [](FieldEntry &f) {
         const std::string_view text = f.Subfields[2].Text;
         f.Subfields[2].Text.Refer(text.substr(0, text.size() - 1));
       },
       "10" + kSf + "aA title :" + kSf + "bthe rest /" + kSf + "cJohn Smith"},
      {"text a view of another subfield's text",
       [](FieldEntry &f) { f.Subfields[1].Text.Refer(f.Subfields[0].Text); },
       "10" + kSf + "aA title :" + kSf + "bA title :" + kSf + "cJohn Smith."},
      {"text a view over the next delimiter and code",
       [](FieldEntry &f) {
         const std::string_view text = f.Subfields[0].Text;
         f.Subfields[0].Text.Refer(std::string_view(text.data(), text.size() + 2));
       },
       "10" + kSf + "aA title :" + kSf + "b" + kSf + "bthe rest /" + kSf + "cJohn Smith."},
      {"text copied as it stands",
       [](FieldEntry &f) { f.Subfields[1].Text = std::string("the rest /"); }, title},
      {"text changed", [](FieldEntry &f) { f.Subfields[1].Text = std::string("more /"); },
       "10" + kSf + "aA title :" + kSf + "bmore /" + kSf + "cJohn Smith."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    record.MarcRecordIn(recordWith(title));
    ASSERT_TRUE(GoToTag(record, "245"));
    c.edit(CurrentField(record));
    EXPECT_EQ(record.MarcRecordOut(), recordWith(c.written));
  }
}

TEST(MarcRecordOutTest, FieldsMovedFromTheirLoadedPlacesGetTheirNewStarts) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn(SmallBookRecord());
  LinkRecordOrder(record, {0, 1, 3, 2}); // 001 008 245 100
  ASSERT_TRUE(GoToTag(record, "001"));
  record.FldDelete();
  EXPECT_EQ(record.MarcRecordOut(),
            BuildRecordText(kBookLeader, {{"008", Book008()},
                                          {"245", "10" + kSf + "aA title /" + kSf + "cJohn Smith."},
                                          {"100", "1 " + kSf + "aSmith, John."}}));
}

TEST(MarcRecordOutTest, LeaderOfTheStoreGetsEntryMapEndingButKeepsItsNumbers) {
  std::string leader = kBookLeader;
  leader.replace(22, 2, "12");
  const std::string text = SmallBookRecord(leader);
  Utf8MarcRecordClass record;
  record.MarcRecordIn(text);
  record.FldAdd("500", "  ", kSf + "aA note.");

  const std::string out = record.MarcRecordOut();
  EXPECT_EQ(out.substr(20, 4), "4500");
  EXPECT_NE(out.substr(0, 5), text.substr(0, 5));
  std::string expectedLeader = text.substr(0, 24);
  expectedLeader.replace(22, 2, "00");
  EXPECT_EQ(record.Leader(), expectedLeader); // positions 00-04 and 12-16 as loaded
}

TEST(MarcRecordOutTest, RecordWithOnlyDeletedFieldsIsItsLeaderAndTerminators) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn(SmallBookRecord());
  for (Integer slot = 0; slot < 4; ++slot) {
    record.FldPointer(slot);
    record.FldDelete();
  }
  const std::string out = record.MarcRecordOut();
  EXPECT_EQ(out, "00026nam  2200025 a 4500" + kFt + kRt);
}

TEST(MarcRecordOutTest, CurrentFieldStaysCurrent) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn(SmallBookRecord());
  record.FldPointer(2);
  record.MarcRecordOut();
  EXPECT_EQ(record.FldPointer(), 2);
  EXPECT_EQ(record.FldTag(), "100");
}

// Whatever way the store came to hold a separator in the leader or a field, or a data field
// without two indicators, nothing is written: a reader would split that text elsewhere.
TEST(MarcRecordOutTest, StoreThatNoReaderWouldReadBackWritesNothing) {
  const struct {
    const char *name;
    void (*damage)(Utf8MarcRecordClass &);
  } cases[] = {
      {"terminator in a subfield",
       [](Utf8MarcRecordClass &r) {
         r.FldFindFirst("245");
         CurrentSubfield(r).Text += kFt + "x";
       }},
      {"terminator ending a subfield",
       [](Utf8MarcRecordClass &r) {
         r.FldFindFirst("245");
         CurrentSubfield(r).Text += kFt;
       }},
      {"record terminator in a control field",
       [](Utf8MarcRecordClass &r) {
         r.FldFindFirst("001");
         CurrentSubfield(r).Text += kRt;
       }},
      {"one indicator",
       [](Utf8MarcRecordClass &r) {
         r.FldFindFirst("245");
         CurrentField(r).Indicators = "1";
       }},
      {"no indicators",
       [](Utf8MarcRecordClass &r) {
         r.FldFindFirst("245");
         CurrentField(r).Indicators.clear();
       }},
      {"delimiter as indicator",
       [](Utf8MarcRecordClass &r) {
         r.FldFindFirst("245");
         CurrentField(r).Indicators = "1" + kSf;
       }},
      {"separator in the leader",
       [](Utf8MarcRecordClass &r) {
         std::string leader = r.Leader();
         leader[8] = kFt[0];
         RecordTestAccess::PutLeaderUnchecked(r, leader);
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    record.MarcRecordIn(SmallBookRecord());
    ASSERT_NE(record.MarcRecordOut(), "");
    c.damage(record);
    EXPECT_EQ(record.MarcRecordOut(), "");
  }
}

// Taking the effects of a write measures the fields where they stand instead of writing them: it
// changes the leader exactly when a write would, whatever the store holds.
TEST(MarcRecordOutTest, MeasuringTheRecordAgreesWithWritingIt) {
  const struct {
    const char *name;
    void (*change)(Utf8MarcRecordClass &);
  } cases[] = {
      {"as loaded", [](Utf8MarcRecordClass &) {}},
      {"terminator in a subfield",
       [](Utf8MarcRecordClass &r) {
         r.FldFindFirst("245");
         CurrentSubfield(r).Text += kFt + "x";
       }},
      {"terminator as a code",
       [](Utf8MarcRecordClass &r) {
         r.FldFindFirst("245");
         CurrentSubfield(r).Code = kRt;
       }},
      {"record terminator in a control field",
       [](Utf8MarcRecordClass &r) {
         r.FldFindFirst("001");
         CurrentSubfield(r).Text += kRt;
       }},
      {"terminator in a deleted subfield only",
       [](Utf8MarcRecordClass &r) {
         r.FldFindFirst("245");
         r.SfdMoveLast();
         CurrentSubfield(r).Text += kFt;
         r.SfdDelete();
       }},
      {"terminator in a field whose chain is broken",
       [](Utf8MarcRecordClass &r) {
         r.FldFindFirst("245");
         CurrentSubfield(r).Text += kFt;
         CurrentSubfield(r).NextSubfield = 99;
       }},
      {"all subfields deleted",
       [](Utf8MarcRecordClass &r) {
         r.FldFindFirst("245");
         r.SfdMoveFirst();
         r.SfdDelete();
         r.SfdMoveLast();
         r.SfdDelete();
       }},
      {"field of 10,000 octets",
       [](Utf8MarcRecordClass &r) { r.FldAdd("500", "  ", kSf + "a" + std::string(9995, 'x')); }},
      // The walk stops at the first field that cannot be written, whatever comes after it.
      {"terminator in the first field, a field of 10,000 octets after it",
       [](Utf8MarcRecordClass &r) {
         r.FldFindFirst("001");
         CurrentSubfield(r).Text += kFt;
         r.FldAdd("500", "  ", kSf + "a" + std::string(9995, 'x'));
       }},
      {"terminator in a subfield, a delimiter as indicator after it",
       [](Utf8MarcRecordClass &r) {
         r.FldFindFirst("245");
         CurrentSubfield(r).Text += kRt;
         r.FldAdd("500", "  ", kSf + "aNote.");
         r.FldFindFirst("500");
         CurrentField(r).Indicators = kSf + " ";
       }},
      {"terminator in the last field only",
       [](Utf8MarcRecordClass &r) {
         r.FldAdd("500", "  ", kSf + "aNote.");
         r.FldFindFirst("500");
         CurrentSubfield(r).Text += kFt;
       }},
  };
  std::string leader = kBookLeader;
  leader.replace(22, 2, "12");
  for (const auto &c : cases) {
    // On no field, the cursor ends with the subfield cursor of the field the walk stopped on.
    for (const Integer cursor : {Integer{2}, Integer{-1}}) {
      SCOPED_TRACE(std::string(c.name) + ", cursor " + std::to_string(cursor));
      Utf8MarcRecordClass written;
      Utf8MarcRecordClass measured;
      for (Utf8MarcRecordClass *record : {&written, &measured}) {
        record->MarcRecordIn(SmallBookRecord(leader));
        c.change(*record);
        record->FldPointer(3);
        record->SfdMoveLast();
        record->FldPointer(cursor);
      }
      const bool writable = !written.MarcRecordOut().empty();
      measured.TakeRecordOutEffects();
      EXPECT_EQ(measured.Leader(), written.Leader());
      EXPECT_EQ(measured.Leader().substr(22, 2), writable ? "00" : "12");
      EXPECT_EQ(Snapshot(measured), Snapshot(written));
    }
  }
}

// Fields that give no text are left out wherever they stand, and the fields after them close up
// behind the shorter directory; a field flagged as a control field goes without indicators.
TEST(MarcRecordOutTest, FieldsWithoutTextAreLeftOutAndTheRestCloseUp) {
  const RawField f001{"001", "ocm00000001"};
  const RawField f008{"008", Book008()};
  const RawField f100{"100", "1 " + kSf + "aSmith, John."};
  const RawField f245{"245", "10" + kSf + "aA title /" + kSf + "cJohn Smith."};
  const struct {
    const char *name;
    void (*change)(Utf8MarcRecordClass &);
    std::vector<RawField> fields;
  } cases[] = {
      {"a chain that breaks",
       [](Utf8MarcRecordClass &r) {
         r.FldFindFirst("100");
         CurrentSubfield(r).NextSubfield = 99;
       },
       {f001, f008, f245}},
      {"every subfield deleted",
       [](Utf8MarcRecordClass &r) {
         r.FldFindFirst("100");
         r.SfdMoveFirst();
         r.SfdDelete();
       },
       {f001, f008, f245}},
      {"the first field's text emptied",
       [](Utf8MarcRecordClass &r) {
         r.FldFindFirst("001");
         CurrentSubfield(r).Text.clear();
       },
       {f008, f100, f245}},
      {"a data field flagged as a control field",
       [](Utf8MarcRecordClass &r) {
         r.FldFindFirst("100");
         CurrentField(r).IsControlField = true;
       },
       {f001, f008, {"100", kSf + "aSmith, John."}, f245}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    record.MarcRecordIn(SmallBookRecord());
    c.change(record);
    EXPECT_EQ(record.MarcRecordOutInPlace(), BuildRecordText(kBookLeader, c.fields));
  }
}

// The room kept from one record to the next never leaks into the next record's text.
TEST(MarcRecordOutTest, TextWrittenInPlaceIsTheRecordTextRecordAfterRecord) {
  Utf8MarcRecordClass large;
  large.MarcRecordIn(OneFieldRecord());
  for (int i = 0; i < 10; ++i)
    large.FldAdd("500", "  ", FieldTextOfLength(9000));
  const std::string largeText = large.MarcRecordOut();
  ASSERT_GT(largeText.size(), 90000u);
  const std::string texts[] = {largeText, SmallBookRecord(), OneFieldRecord(), largeText};
  Utf8MarcRecordClass record;
  for (const std::string &text : texts) {
    record.MarcRecordIn(text);
    EXPECT_EQ(record.MarcRecordOutInPlace(), text);
    record.FldFindFirst("001");
    CurrentSubfield(record).Text += kFt;
    EXPECT_EQ(record.MarcRecordOutInPlace(), "");
    EXPECT_EQ(record.MarcRecordOut(), "");
  }
}

// Every editing member refuses text that would put a separator where a reader ends a field or
// the record, or a code that would split a subfield, and the store stays exactly as it was;
// data fields always get two indicators. Whatever the edits, what is written reads back to the
// same fields.
TEST(MarcRecordOutTest, EditsNeverMakeTextThatReadsBackOtherwise) {
  const std::string bad = "Before" + kRt + "After";
  const std::string badField = "Before" + kFt + "After";
  const struct {
    const char *name;
    void (*edit)(Utf8MarcRecordClass &, const std::string &);
  } refused[] = {
      {"FldAdd",
       [](Utf8MarcRecordClass &r, const std::string &t) { r.FldAdd("500", "  ", kSf + "a" + t); }},
      {"FldAdd control",
       [](Utf8MarcRecordClass &r, const std::string &t) { r.FldAdd("007", "", t); }},
      {"FldInsertAfter",
       [](Utf8MarcRecordClass &r, const std::string &t) { r.FldInsertAfter("500", "  ", t); }},
      {"FldInsertBefore",
       [](Utf8MarcRecordClass &r, const std::string &t) { r.FldInsertBefore("245", "10", t); }},
      {"FldChange",
       [](Utf8MarcRecordClass &r, const std::string &t) {
         r.FldFindFirst("245");
         r.FldChange("245", "10", t);
       }},
      {"SfdText=",
       [](Utf8MarcRecordClass &r, const std::string &t) {
         r.FldFindFirst("245");
         r.SfdText(t);
       }},
      {"SfdChange",
       [](Utf8MarcRecordClass &r, const std::string &t) {
         r.FldFindFirst("245");
         r.SfdChange("b", t);
       }},
      {"SfdAdd",
       [](Utf8MarcRecordClass &r, const std::string &t) {
         r.FldFindFirst("245");
         r.SfdAdd("b", t);
       }},
      {"SfdInsertAfter",
       [](Utf8MarcRecordClass &r, const std::string &t) {
         r.FldFindFirst("245");
         r.SfdInsertAfter("b", t);
       }},
      {"SfdInsertBefore",
       [](Utf8MarcRecordClass &r, const std::string &t) {
         r.FldFindFirst("245");
         r.SfdInsertBefore("b", t);
       }},
      {"Change008Value",
       [](Utf8MarcRecordClass &r, const std::string &t) { r.Change008Value(0, t.substr(0, 12)); }},
      {"ChangeFixedField",
       [](Utf8MarcRecordClass &r, const std::string &t) {
         r.FldFindFirst("008");
         r.ChangeFixedField(0, 12, t.substr(0, 12));
       }},
      {"Leader=", [](Utf8MarcRecordClass &r,
                     const std::string &t) { r.Leader(t.substr(4, 4) + "nam  2200000 a 4500"); }},
      {"ChangeLeaderValue", [](Utf8MarcRecordClass &r,
                               const std::string &t) { r.ChangeLeaderValue(17, t.substr(6, 1)); }},
  };
  for (const auto &c : refused) {
    for (const std::string &text : {bad, badField}) {
      SCOPED_TRACE(c.name);
      Utf8MarcRecordClass record;
      record.MarcRecordIn(SmallBookRecord());
      const std::string before = record.MarcRecordOut();
      c.edit(record, text);
      EXPECT_EQ(record.MarcRecordOut(), before);
    }
  }

  // FldText= has no answer to refuse with: it raises error 5 and changes nothing.
  Utf8MarcRecordClass record;
  record.MarcRecordIn(SmallBookRecord());
  const std::string before = record.MarcRecordOut();
  record.FldFindFirst("245");
  EXPECT_THROW(record.FldText(kSf + "a" + bad), AutomationError);
  EXPECT_EQ(record.MarcRecordOut(), before);
}

TEST(MarcRecordOutTest, SeparatorsAreRefusedAsSubfieldCodesAndInTheLeader) {
  for (const std::string &code : {kRt, kFt, kSf}) {
    SCOPED_TRACE(static_cast<int>(code[0]));
    Utf8MarcRecordClass record;
    record.MarcRecordIn(SmallBookRecord());
    const std::string before = record.MarcRecordOut();
    record.FldFindFirst("245");
    record.SfdAdd(code, "x");
    record.SfdInsertAfter(code, "x");
    record.SfdInsertBefore(code, "x");
    record.SfdCode(code);
    record.Leader(std::string(23, '0') + code);
    record.ChangeLeaderValue(18, code);
    EXPECT_EQ(record.MarcRecordOut(), before);
  }
}

// The reported fault: a 500 inserted with no indicators was written without them, and read
// back with its first two text octets taken for indicators.
TEST(MarcRecordOutTest, InsertedFieldWithoutIndicatorsReadsBackWhole) {
  Utf8MarcRecordClass record;
  record.MarcRecordIn(SmallBookRecord());
  record.FldFindFirst("245");
  record.FldInsertAfter("500", "", kSf + "aNote");
  const std::string out = record.MarcRecordOut();
  Utf8MarcRecordClass reread;
  reread.MarcRecordIn(out);
  ASSERT_TRUE(reread.FldFindFirst("500"));
  EXPECT_EQ(reread.FldInd(), "  ");
  EXPECT_EQ(reread.FldText(), kSf + "aNote");
  EXPECT_EQ(reread.MarcRecordOut(), out);
}

// A load drops a leading delimiter and code from a control field's text; every rewrite of a
// control field does the same, so what is written reads back as it stands.
TEST(MarcRecordOutTest, ControlFieldTextDropsALeadingDelimiterAsFldAddDoes) {
  const struct {
    const char *name;
    void (*edit)(Utf8MarcRecordClass &);
  } cases[] = {
      {"FldText=", [](Utf8MarcRecordClass &r) { r.FldText(kSf + "aocm123"); }},
      {"FldChange", [](Utf8MarcRecordClass &r) { r.FldChange("001", "", kSf + "cocm123"); }},
      {"FldAdd",
       [](Utf8MarcRecordClass &r) {
         r.FldDelete();
         r.FldAdd("001", "", kSf + "aocm123");
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    record.MarcRecordIn(SmallBookRecord());
    record.FldFindFirst("001");
    c.edit(record);
    ASSERT_TRUE(record.FldFindFirst("001"));
    EXPECT_EQ(record.FldText(), "ocm123");
  }
}

TEST(MarcRecordOutTest, RightHalfRingIsWrittenAsModifierApostropheInUtf8Mode) {
  const std::string ring = "\xCA\xBE";
  const std::string apostrophe = "\xCA\xBC";
  struct Case {
    const char *set;
    std::string written;
  };
  const Case cases[] = {{"U", "Qur" + apostrophe + "an"}, {"V", "Qur" + ring + "an"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.set);
    Utf8MarcRecordClass record;
    record.MarcRecordIn(OneFieldRecord());
    record.CharacterSetOut(c.set);
    record.FldAdd("245", "10", kSf + "aQur" + ring + "an");
    const std::string out = record.MarcRecordOut();
    EXPECT_NE(out.find(c.written), std::string::npos);
  }
}

TEST(MarcRecordOutTest, FieldOfMoreThan9999OctetsCannotBeWritten) {
  struct Case {
    std::size_t fieldLength; // terminator included
    bool written;
  };
  for (const Case c : {Case{9999, true}, Case{10000, false}}) {
    SCOPED_TRACE(c.fieldLength);
    Utf8MarcRecordClass record;
    record.MarcRecordIn(OneFieldRecord());
    record.FldAdd("500", "  ", FieldTextOfLength(c.fieldLength));
    const std::string out = record.MarcRecordOut();
    if (c.written) {
      EXPECT_TRUE(record.IsMarc(out)) << record.IsMarcErrorText();
      EXPECT_EQ(out.substr(39, 4), "9999"); // the length in the second entry
    } else {
      EXPECT_TRUE(out.empty()) << out.size();
      // Nothing was written, so the leader is left as it was.
      EXPECT_EQ(record.Leader().substr(22, 2), "00");
    }
  }
}

TEST(MarcRecordOutTest, RecordOfMoreThan99999OctetsCannotBeWritten) {
  // Twelve fields: leader 24 + directory 144 + 1 + data + 1 octets.
  for (const std::size_t extra : {0u, 1u}) {
    SCOPED_TRACE(extra);
    Utf8MarcRecordClass record;
    record.MarcRecordIn(OneFieldRecord());
    for (int i = 0; i < 10; ++i)
      record.FldAdd("500", "  ", FieldTextOfLength(9000));
    const std::size_t rest =
        99999 - (24 + 144 + 1 + 1) - (kControlNumber.size() + 1) - 10 * 9000 + extra;
    record.FldAdd("900", "  ", FieldTextOfLength(rest));
    const std::string out = record.MarcRecordOut();
    if (extra == 0) {
      EXPECT_EQ(out.size(), 99999u);
      EXPECT_TRUE(record.IsMarc(out)) << record.IsMarcErrorText();
    } else {
      EXPECT_TRUE(out.empty()) << out.size();
    }
  }
}

TEST(MarcRecordOutTest, StoreWithoutAFullLeaderIsNotWritten) {
  // Fields added to a record object that never had a leader, or whose last text was rejected
  // before the leader was complete, have no leader to carry the base address and length.
  Utf8MarcRecordClass fresh;
  fresh.FldAdd("245", "10", kSf + "aTitle");
  EXPECT_EQ(fresh.MarcRecordOut(), "");
  EXPECT_EQ(fresh.Leader(), "");

  Utf8MarcRecordClass rejected;
  rejected.MarcRecordIn("00012nam");
  rejected.FldAdd("245", "10", kSf + "aTitle");
  EXPECT_EQ(rejected.MarcRecordOut(), "");
  EXPECT_EQ(rejected.Leader(), "00012nam");
}

TEST(MarcRecordOutTest, NewObjectWritesNothing) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.MarcRecordOut(), "");
}

// ---- The cursors a write leaves ----

// Makes each field of the chain current in turn and then the field that was, as a walk that
// reads the fields through the cursor does.
void StepThroughTheFields(Utf8MarcRecordClass &record) {
  const Integer remembered = record.FldPointer();
  int steps = 0;
  for (int slot = RecordTestAccess::FirstSlotInOrder(record);
       slot != -1 && steps++ < RecordTestAccess::SlotsInUse(record);) {
    record.FldPointer(static_cast<Integer>(slot));
    slot = RecordTestAccess::Slots(record)[static_cast<std::size_t>(slot)].NextField;
  }
  record.FldPointer(remembered);
}

TEST(MarcRecordOutCursorTest, CursorEndsAsSteppingThroughTheFieldsLeavesIt) {
  const std::string text =
      BuildRecordText(kBookLeader, {{"001", "ocm1"},
                                    {"008", Book008()},
                                    {"100", "1 " + kSf + "aSmith, John."},
                                    {"245", "10" + kSf + "aA title /" + kSf + "cJohn Smith."},
                                    {"650", " 0" + kSf + "aSubject" + kSf + "xSub."}});
  struct Case {
    const char *name;
    Integer cursor;
    bool deleteLast;
  };
  const std::vector<Case> cases = {{"on a field", 2, false},
                                   {"on no field", -1, false},
                                   {"on no field, last field deleted", -1, true}};
  for (const Case &c : cases) {
    Utf8MarcRecordClass written;
    Utf8MarcRecordClass stepped;
    for (Utf8MarcRecordClass *record : {&written, &stepped}) {
      record->MarcRecordIn(text);
      if (c.deleteLast) {
        record->FldPointer(4);
        record->FldDelete();
      }
      // The subfield cursor and rule of another field than the one the walk ends on.
      record->FldPointer(3);
      record->SfdMoveLast();
      record->FldPointer(c.cursor);
    }
    ASSERT_FALSE(written.MarcRecordOut().empty()) << c.name;
    StepThroughTheFields(stepped);
    EXPECT_EQ(Snapshot(written), Snapshot(stepped)) << c.name;
  }
}

} // namespace
} // namespace vellum
