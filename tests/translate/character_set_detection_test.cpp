#include <gtest/gtest.h>

#include <string>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"

namespace vellum {
namespace {

using test_support::BuildRecordText;
using test_support::kBookLeader;
using test_support::kFt;
using test_support::kRt;
using test_support::Marc;

// A record text with the given leader/09 whose data after the leader holds the given octets.
std::string RecordWith(const std::string &data, char leader09 = ' ') {
  std::string leader = "00000nam ";
  leader += leader09;
  leader += "2200025   4500";
  return leader + data + kFt + kRt;
}

TEST(CharacterSetDetectionTest, VerdictByOctetsAfterTheLeader) {
  const struct {
    std::string data;
    const char *answer;
  } cases[] = {
      {"pure ascii", "M"},   {"\xC3\x1b", "O"}, // MARC-8 special with an escape
      {"\xC3\xD2\x1b", "O"},                    // the escape wins over a variant code
      {"\xC3\xD2", "V"},                        // special and a variant code
      {"\xC3", "Y"},                            // special alone
      {"\xBE\x1b", "O"},                        // 0xBE with an escape
      {"\xBE", "X"},                            // 0xBE alone
      {"\xBE\xA0\x1b", "V"},                    // 0xBE and a variant code, escape or not
      {"\xAF\x1b", "X"},                        // variant code with an escape
      {"\xAF", "V"},                            // variant code alone
      {"\x1b(B", "M"},                          // an escape alone says nothing
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.answer);
    Utf8MarcRecordClass record;
    EXPECT_EQ(record.CharacterizeCharacterSet(RecordWith(c.data)), c.answer);
  }
}

TEST(CharacterSetDetectionTest, ReportsIllegalOctetsOnceEachInAscendingOrder) {
  const struct {
    std::string data;
    const char *answer;
  } cases[] = {
      {std::string("ab\xFF\x01", 4), "M Illegal character(s): 1 255"},
      {std::string("\xFF\x1C\x7F\x01\x01\xFF\x1C", 7), "M Illegal character(s): 1 28 127 255"},
      {"\xC3\xCE\x1b", "O Illegal character(s): 206"},
      {"\xAF\x91", "V Illegal character(s): 145"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.answer);
    Utf8MarcRecordClass record;
    EXPECT_EQ(record.CharacterizeCharacterSet(RecordWith(c.data)), c.answer);
  }
}

// Every octet value alone in otherwise plain data: its class shows in the answer.
TEST(CharacterSetDetectionTest, EveryOctetValueFallsInItsClass) {
  const struct {
    int first, last;
    const char *verdict; // nullptr: illegal, answered "M" with the octet reported
  } ranges[] = {
      {0x00, 0x1A, nullptr}, {0x1B, 0x1B, "M"},     {0x1C, 0x1C, nullptr}, {0x1D, 0x7E, "M"},
      {0x7F, 0x8F, nullptr}, {0x90, 0x90, "V"},     {0x91, 0x91, nullptr}, {0x92, 0x96, "V"},
      {0x97, 0x9F, nullptr}, {0xA0, 0xA0, "V"},     {0xA1, 0xAE, "M"},     {0xAF, 0xAF, "V"},
      {0xB0, 0xBA, "M"},     {0xBB, 0xBB, "V"},     {0xBC, 0xBD, "M"},     {0xBE, 0xBE, "X"},
      {0xBF, 0xBF, "V"},     {0xC0, 0xC6, "Y"},     {0xC7, 0xCD, "V"},     {0xCE, 0xCF, nullptr},
      {0xD0, 0xDD, "V"},     {0xDE, 0xDF, nullptr}, {0xE0, 0xFB, "M"},     {0xFC, 0xFD, nullptr},
      {0xFE, 0xFE, "M"},     {0xFF, 0xFF, nullptr},
  };
  int expectedNext = 0;
  Utf8MarcRecordClass record;
  for (const auto &r : ranges) {
    ASSERT_EQ(r.first, expectedNext) << "the ranges must cover every value once";
    expectedNext = r.last + 1;
    for (int v = r.first; v <= r.last; ++v) {
      SCOPED_TRACE(v);
      const std::string answer =
          r.verdict ? r.verdict : "M Illegal character(s): " + std::to_string(v);
      EXPECT_EQ(record.CharacterizeCharacterSet(RecordWith(std::string(1, static_cast<char>(v)))),
                answer);
    }
  }
  EXPECT_EQ(expectedNext, 256);
}

TEST(CharacterSetDetectionTest, LeaderDecidesOrIsIgnored) {
  Utf8MarcRecordClass record;
  EXPECT_EQ(record.CharacterizeCharacterSet(RecordWith("\xC3\x01", 'a')), "U");
  // The leader's own octets are never examined, neither for the verdict nor for the report.
  std::string text = RecordWith("plain");
  text[12] = '\xC3';
  text[20] = '\x1b';
  text[21] = '\x01';
  EXPECT_EQ(record.CharacterizeCharacterSet(text), "M");
  // No text and no record held; texts of the leader's length or shorter.
  EXPECT_EQ(record.CharacterizeCharacterSet(), "M");
  EXPECT_EQ(record.CharacterizeCharacterSet("short\x01"), "M");
  EXPECT_EQ(record.CharacterizeCharacterSet(std::string(24, '\xC3')), "M");
  EXPECT_EQ(record.CharacterizeCharacterSet(std::string(24, '\xC3') + '\x01'),
            "M Illegal character(s): 1");
}

TEST(CharacterSetDetectionTest, EmptyTextAsksAboutTheRecordHeld) {
  Utf8MarcRecordClass record;
  const std::string marc8 = BuildRecordText(
      kBookLeader, {{"001", "ocm00000001"}, {"245", Marc("10$aA title with \xC3 and \x02.")}});
  record.MarcRecordIn(marc8);
  ASSERT_EQ(record.MarcRecordIn(), marc8);
  EXPECT_EQ(record.CharacterizeCharacterSet(), "Y Illegal character(s): 2");
  // A text passed in is examined instead of the record held.
  EXPECT_EQ(record.CharacterizeCharacterSet(RecordWith("\xAF")), "V");

  std::string utf8 = marc8;
  utf8[9] = 'a';
  record.MarcRecordIn(utf8);
  ASSERT_EQ(record.MarcRecordIn(), utf8);
  EXPECT_EQ(record.CharacterizeCharacterSet(), "U");
  // The held record's leader/09 counts only for the held record.
  EXPECT_EQ(record.CharacterizeCharacterSet(RecordWith("\xC3")), "Y");
}

} // namespace
} // namespace vellum
