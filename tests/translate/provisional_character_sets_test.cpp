#include <gtest/gtest.h>

#include <string>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"

namespace vellum {
namespace {

using test_support::kFt;
using test_support::kRt;

// A record text with the given leader/09 whose data after the leader holds the given octets.
std::string RecordWith(const std::string &data, char leader09 = ' ') {
  std::string leader = "00000nam ";
  leader += leader09;
  leader += "2200025   4500";
  return leader + data + kFt + kRt;
}

TEST(ProvisionalCharacterizeTest, VerdictByOctetsAfterTheLeader) {
  const struct {
    std::string data;
    const char *verdict;
  } cases[] = {
      {"pure ascii", "M"},
      {"\xC3\x1b", "O"},                 // MARC-8 special with an escape
      {"\xC3\xD2", "V"},                 // special and a variant code
      {"\xC3", "Y"},                     // special alone
      {"\xBE\x1b", "O"},                 // 0xBE with an escape
      {"\xBE", "X"},                     // 0xBE alone
      {"\xBE\xA0", "V"},                 // 0xBE and a variant code
      {"\xAF\x1b", "X"},                 // variant code with an escape
      {"\xAF", "V"},                     // variant code alone
      {std::string("\x01\xFF", 2), "M"}, // illegal octets count for nothing in the verdict
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.verdict);
    Utf8MarcRecordClass record;
    EXPECT_EQ(record.CharacterizeCharacterSet(RecordWith(c.data)).substr(0, 1), c.verdict);
  }
}

TEST(ProvisionalCharacterizeTest, LeaderDecidesOrIsIgnored) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.CharacterizeCharacterSet(RecordWith("\xC3\x01", 'a')), "U");
  // The leader's own octets are never examined.
  std::string text = RecordWith("plain");
  text[12] = '\xC3';
  text[20] = '\x1b';
  EXPECT_EQ(record.CharacterizeCharacterSet(text), "M");
  // No text and no record held.
  EXPECT_EQ(record.CharacterizeCharacterSet(), "M");
  EXPECT_EQ(record.CharacterizeCharacterSet("short"), "M");
}

TEST(CharacterSetStateTest, UtfLcPatternFollowsTheOutputSet) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut("ULC");
  EXPECT_EQ(record.OutputCharacterSet, "U");
  EXPECT_TRUE(record.Utf8Mode);
  EXPECT_TRUE(record.LcPatternOutput);
  record.CharacterSetOut("V");
  EXPECT_EQ(record.OutputCharacterSet, "V");
  EXPECT_FALSE(record.Utf8Mode);
  EXPECT_FALSE(record.LcPatternOutput);
  record.CharacterSetOut("Y");
  EXPECT_EQ(record.OutputCharacterSet, "M");
}

} // namespace
} // namespace vellum
