#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "support/record_state.h"
#include "support/scratch_folder.h"

namespace vellum {
namespace {

using test_support::BuildRecordText;
using test_support::kBookLeader;
using test_support::kSf;
using test_support::RawField;

const std::string kFolder = std::string(VELLUM_TEST_DATA_DIR) + "/order_config";

class OrderConfigurationTest : public ::testing::Test {
protected:
  std::string Summary(std::string type) { return record.SummarizeFieldOrderInstructions(type); }

  Utf8MarcRecordClass record;
};

TEST_F(OrderConfigurationTest, ExtendedFieldOrderReplacesTheBibliographicRules) {
  record.FldOrderFolder(kFolder);
  // The 880 line only sets the pairing flag; 700-799 PAIRED sets it and adds a generic rule; the
  // line without "=" is skipped; "FieldOrder" is not read; the generic rule closes the table.
  EXPECT_EQ(Summary("B"), "001-099 by tag\r\n"
                          "100-199 in generic order\r\n"
                          "600-699 by second indicator\r\n"
                          "700-799 in generic order\r\n"
                          "001-999 in generic order");
  EXPECT_TRUE(record.PairingFlagOf(FormatGroup::Bibliographic));
  EXPECT_FALSE(record.LcPairingFlagOf(FormatGroup::Bibliographic));
}

TEST_F(OrderConfigurationTest, FieldOrderGivesOneRuleForEachHundred) {
  record.FldOrderFolder(kFolder);
  // 0=TAG also orders the control fields by tag; a TAB ends a line, so "9=TAG" counts on its own.
  EXPECT_EQ(Summary("H"), "001-009 by tag\r\n"
                          "010-099 by tag\r\n"
                          "800-899 in generic order\r\n"
                          "900-999 by tag\r\n"
                          "001-999 in generic order");
  EXPECT_FALSE(record.PairingFlagOf(FormatGroup::Holdings)) << "no pairing rule in the file";
}

TEST_F(OrderConfigurationTest, AMissingFileLeavesTheGenericRuleAndNoSubfieldRules) {
  record.FldOrderFolder(kFolder);
  EXPECT_EQ(Summary("A"), "001-999 in generic order");
  EXPECT_FALSE(record.PairingFlagOf(FormatGroup::Authority));
  EXPECT_EQ(record.SfdOrderTableOf(FormatGroup::Authority).Count, 0);
  // The other group has no file and keeps its rules.
  EXPECT_EQ(record.FldOrderTableOf(FormatGroup::Other).Count(), 2);
  EXPECT_EQ(record.SfdOrderTableOf(FormatGroup::Other).Count, 1);
}

// A file of the folder that is there but cannot be read (a folder of its name, a read that fails)
// counts as a missing one: the setting takes the folder and throws nothing.
TEST_F(OrderConfigurationTest, AFileThatCannotBeReadCountsAsAMissingOne) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vellum_order_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "BIBSUP.CFG");
  // Reading /proc/self/mem from its start fails with an input/output error.
  std::filesystem::create_symlink("/proc/self/mem", folder / "authsup.cfg");
  EXPECT_NO_THROW(record.FldOrderFolder(folder.string()));
  EXPECT_EQ(record.FldOrderFolder(), folder.string() + "/");
  EXPECT_EQ(Summary("B"), "001-999 in generic order");
  EXPECT_EQ(Summary("A"), "001-999 in generic order");
  std::filesystem::remove_all(folder);
}

TEST_F(OrderConfigurationTest, SubfieldOrderSectionReplacesTheSubfieldRules) {
  record.FldOrderFolder(kFolder);
  // 245=ab, the four-character key 2450 skipped, 100, then 245 again replacing the first rule.
  ASSERT_EQ(record.SfdMax(), 2);
  const SubfieldOrderEntry &first = record.SfdOrderTableOf(FormatGroup::Bibliographic).Entries[1];
  EXPECT_EQ(first.Tag, "245");
  ASSERT_EQ(first.GroupCount, 1);
  EXPECT_EQ(first.Groups[0].Codes, "a");
  EXPECT_EQ(first.Groups[1].Codes, "bc");
  EXPECT_EQ(record.SfdOrderTableOf(FormatGroup::Bibliographic).Entries[2].Tag, "100");

  ASSERT_EQ(record.SfdOrderTableOf(FormatGroup::Holdings).Count, 1);
  EXPECT_EQ(record.SfdOrderTableOf(FormatGroup::Holdings).Entries[1].Tag, "852");
  EXPECT_EQ(record.SfdOrderTableOf(FormatGroup::Holdings).Entries[1].GroupCount, 2);
}

TEST_F(OrderConfigurationTest, AnExtendedSectionOfRejectedLinesStillHidesFieldOrder) {
  record.FldOrderFolder(kFolder + "/rejected_lines");
  EXPECT_EQ(Summary("B"), "001-999 in generic order");
}

TEST_F(OrderConfigurationTest, TheFolderEndsWithASeparator) {
  record.FldOrderFolder(kFolder);
  EXPECT_EQ(record.FldOrderFolder(), kFolder + "/");
  EXPECT_TRUE(RecordTestAccess::PendingRuleCompletion(record).IsMarked(FormatGroup::Bibliographic));

  // The same folder again changes nothing.
  RecordTestAccess::PendingRuleCompletion(record) = {};
  record.FldOrderFolder(kFolder + "/");
  EXPECT_FALSE(RecordTestAccess::PendingRuleCompletion(record).AnyMarked());

  // A folder given with the other platform's separator is kept as given and read alike.
  Utf8MarcRecordClass other;
  other.FldOrderFolder(kFolder + "\\");
  EXPECT_EQ(other.FldOrderFolder(), kFolder + "\\");
  std::string type = "B";
  EXPECT_EQ(other.SummarizeFieldOrderInstructions(type), Summary("B"));
}

TEST_F(OrderConfigurationTest, AnEmptyFolderRestoresTheBuiltInFieldOrders) {
  Utf8MarcRecordClass fresh;
  std::string b = "B", h = "H";
  const std::string builtInB = fresh.SummarizeFieldOrderInstructions(b);
  const std::string builtInH = fresh.SummarizeFieldOrderInstructions(h);

  record.FldOrderFolder(kFolder);
  record.FldOrderFolder("");
  EXPECT_EQ(record.FldOrderFolder(), "");
  EXPECT_EQ(Summary("B"), builtInB);
  EXPECT_EQ(Summary("H"), builtInH);
  EXPECT_TRUE(record.PairingFlagOf(FormatGroup::Bibliographic));
  EXPECT_TRUE(record.PairingFlagOf(FormatGroup::Authority));
  EXPECT_EQ(record.SfdMax(), 2) << "the subfield rules stay as loaded";
}

TEST_F(OrderConfigurationTest, TheFolderIsIgnoredWhileTheRecordHoldsFields) {
  record.FldAdd("001", "", "ocm1");
  record.FldOrderFolder(kFolder);
  EXPECT_EQ(record.FldOrderFolder(), "");
  EXPECT_EQ(record.SfdMax(), 167);
}

TEST_F(OrderConfigurationTest, RulesOfOneObjectLeaveAnotherAlone) {
  Utf8MarcRecordClass other;
  record.FldOrderFolder(kFolder);
  record.SetFldOrder("O", "100", "199", 6);
  record.SetSfdOrder("O", "100", "ab");
  EXPECT_EQ(other.FldOrderFolder(), "");
  EXPECT_EQ(other.SfdMax(), 167);
  EXPECT_EQ(other.FldOrderTableOf(FormatGroup::Other).Count(), 2);
  EXPECT_EQ(other.SfdOrderTableOf(FormatGroup::Other).Count, 1);
  std::string type = "B";
  EXPECT_TRUE(other.SummarizeFieldOrderInstructions(type).starts_with("001-399 by tag"));
}

// Subfield rules read from a folder are completed group by group as well: a record of one group
// comes out the same after a record of another as from an object that loaded it alone.
TEST_F(OrderConfigurationTest, EveryGroupReadFromAFolderIsCompletedAtItsFirstLoad) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("vellum_order_groups_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "bibsup.cfg") << "[SubfieldOrder]\n245=ab\n650=a{#vxyz}\n";
  std::ofstream(folder / "authsup.cfg") << "[SubfieldOrder]\n100=a{#bcd}\n";
  std::string authorityLeader = kBookLeader;
  authorityLeader[6] = 'z';
  authorityLeader[7] = ' ';
  // Fields without a rule of their own, whose $b the last rule of an uncompleted table would
  // put after the $a.
  const std::string authority =
      BuildRecordText(authorityLeader, {{"001", "n00000001"},
                                        {"100", "1 " + kSf + "aSmith, John."},
                                        {"670", "  " + kSf + "bp. 3" + kSf + "aHis Book"}});
  const std::string book =
      BuildRecordText(kBookLeader, {{"001", "ocm00000001"},
                                    {"245", "10" + kSf + "aTitle"},
                                    {"500", "  " + kSf + "bnote" + kSf + "aNote"}});
  const struct {
    const char *name;
    const std::string &first;
    const std::string &second;
  } cases[] = {{"authority then book", authority, book}, {"book then authority", book, authority}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass fresh;
    fresh.FldOrderFolder(folder.string());
    fresh.MarcRecordIn(c.second);
    Utf8MarcRecordClass after;
    after.FldOrderFolder(folder.string());
    after.MarcRecordIn(c.first);
    after.MarcRecordIn(c.second);
    EXPECT_EQ(after.MarcRecordOut(), fresh.MarcRecordOut());
    EXPECT_EQ(after.MarcRecordOut(), c.second) << "the completed rules keep every $b first";
  }
  std::filesystem::remove_all(folder);
}

// A group whose table holds no rules when a record of it loads (an order folder without the
// group's file, or rules a caller cleared) takes the built-in rules, completed by that load as by
// every later one: each record comes out as an object that loaded it alone writes it, whatever the
// object loaded before. Fields without a rule of their own keep their subfields as they came, and
// the tags no built-in field rule holds sort after the others.
class RulesTakenAtALoadTest : public test_support::ScratchFolderTest {};

TEST_F(RulesTakenAtALoadTest, EveryRecordIsOrderedAsAloneWhateverCameBefore) {
  const std::string subfields =
      kSf + "aNK480" + kSf + "wLC" + kSf + "iX1" + kSf + "lSTACKS" + kSf + "mFINE" + kSf + "tBOOK";
  const std::string title = "10" + kSf + "aTitle";
  const auto book = [&title](std::vector<RawField> fields) {
    fields.insert(fields.begin(), {{"001", "ocm2"}, {"245", title}});
    return BuildRecordText(kBookLeader, fields);
  };
  const struct {
    const char *name;
    std::string record;
    bool keptAsItCame; // the record is in the order the completed built-in rules give
  } records[] = {
      {"999", book({{"999", "  " + subfields}}), true},
      {"949", book({{"949", "  " + subfields}}), true},
      {"991", book({{"991", "  " + subfields}}), true},
      {"082",
       BuildRecordText(kBookLeader, {{"001", "ocm2"}, {"082", "04" + subfields}, {"245", title}}),
       true},
      {"tags without a field rule",
       book({{"720", "  " + kSf + "aB"},
             {"705", "  " + kSf + "aA"},
             {"845", "  " + kSf + "aY"},
             {"999", "  " + kSf + "aZ"}}),
       false},
  };
  const std::string folder = folder_.string();
  const struct {
    const char *name;
    void (*setUp)(Utf8MarcRecordClass &, const std::string &);
  } setups[] = {
      {"an empty order folder",
       [](Utf8MarcRecordClass &object, const std::string &path) { object.FldOrderFolder(path); }},
      {"subfield rules cleared",
       [](Utf8MarcRecordClass &object, const std::string &) { object.ClearSfdOrder("B"); }},
      {"field rules cleared",
       [](Utf8MarcRecordClass &object, const std::string &) { object.ClearFldOrder("B"); }},
  };
  const std::string before =
      BuildRecordText(kBookLeader, {{"001", "ocm1"}, {"245", "10" + kSf + "aAnother"}});
  for (const auto &setup : setups) {
    for (const auto &r : records) {
      SCOPED_TRACE(std::string(setup.name) + ", " + r.name);
      Utf8MarcRecordClass alone;
      setup.setUp(alone, folder);
      alone.MarcRecordIn(r.record);
      Utf8MarcRecordClass afterAnother;
      setup.setUp(afterAnother, folder);
      afterAnother.MarcRecordIn(before);
      afterAnother.MarcRecordIn(r.record);
      EXPECT_EQ(afterAnother.MarcRecordOut(), alone.MarcRecordOut());
      EXPECT_EQ(afterAnother.MarcRecordModified(), alone.MarcRecordModified());
      if (r.keptAsItCame) {
        EXPECT_EQ(alone.MarcRecordOut(), r.record);
      }
      // The record loaded again finds every rule in place.
      alone.MarcRecordIn(r.record);
      EXPECT_EQ(alone.MarcRecordOut(), afterAnother.MarcRecordOut());
    }
  }
}

} // namespace
} // namespace vellum
