// Indicators are whole characters: in a record held in UTF-8 a character of several octets in an
// indicator position is one character, repaired to one blank, and none of its octets is left in
// the field text; in a record held in MARC-8 every octet is a character of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/marc_fields.h"
#include "support/record_builders.h"
#include "vellumcrafter/utf8_vellumcrafter.h"

namespace vellum {
namespace {

using test_support::BuildRecordText;
using test_support::kSf;

const std::string kAAcute = "\xC3\xA1";                      // U+00E1, two octets
const std::string kEuro = "\xE2\x82\xAC";                    // U+20AC, three octets
const std::string kGrinning = "\xF0\x9F\x98\x80";            // U+1F600, four octets
const std::string kDataLeader = "00000nam a2200000 a 4500";  // leader/09 "a": UTF-8
const std::string kMarc8Leader = "00000nam  2200000 a 4500"; // MARC-8

// Whether a text is well-formed UTF-8 throughout.
bool IsWellFormedUtf8(const std::string &text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead < 0x80    ? 1
                         : lead >= 0xF0 ? 4
                         : lead >= 0xE0 ? 3
                         : lead >= 0xC2 ? 2
                                        : 0;
    if (length == 0 || at + length > text.size())
      return false;
    for (std::size_t i = 1; i < length; ++i) {
      if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
        return false;
    }
    at += length;
  }
  return true;
}

// A record object that holds what it loads in the set it was read in.
void HoldInOwnSet(Utf8Vellumcrafter &o, const std::string &set) {
  o.CharacterSetIn(set);
  o.CharacterSetOut(set);
}

struct LoadCase {
  const char *name;
  std::string body; // the 245 as the record text holds it: indicators, then subfields
  std::string indicators;
  std::string text;
};

TEST(IndicatorCharacters, LoadingAUtf8RecordRepairsWholeCharacters) {
  const LoadCase cases[] = {
      {"two octets, second", " " + kAAcute + kSf + "aX", "  ", kSf + "aX"},
      {"two octets, first", kAAcute + "0" + kSf + "aX", " 0", kSf + "aX"},
      {"three octets, first", kEuro + "1" + kSf + "aX", " 1", kSf + "aX"},
      {"three octets, second", "1" + kEuro + kSf + "aX", "1 ", kSf + "aX"},
      {"four octets, first", kGrinning + "2" + kSf + "aX", " 2", kSf + "aX"},
      {"four octets, second", "2" + kGrinning + kSf + "aX", "2 ", kSf + "aX"},
      {"both", kEuro + kGrinning + kSf + "aX", "  ", kSf + "aX"},
      {"text without a delimiter after them", "0" + kAAcute + "Title", "0 ", kSf + "aTitle"},
      // A broken sequence is no character: each of its octets is read alone, as the record is
      // read everywhere, and the delimiter after a first octet is never taken with it.
      {"first octet cut short by the delimiter", "1\xC3" + kSf + "aX", "1 ", kSf + "aX"},
      {"stray continuation octet",
       "\xA1"
       "1" +
           kSf + "aX",
       " 1", kSf + "aX"},
      {"three-octet character cut short", "1\xE2\x82" + kSf + "aX", "1 ",
       kSf + "a\x82" + kSf + "aX"},
  };
  for (const LoadCase &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8Vellumcrafter o;
    HoldInOwnSet(o, "U");
    o.MarcRecordIn(BuildRecordText(kDataLeader, {{"001", "1"}, {"245", c.body}}));
    ASSERT_TRUE(o.FldFindFirst("245"));
    EXPECT_EQ(o.FldInd(), c.indicators);
    EXPECT_EQ(o.FldText(), c.text);
    const std::string written = o.MarcRecordOut();
    EXPECT_NE(written.find(c.indicators + c.text + "\x1E"), std::string::npos);
  }
}

// In MARC-8 an octet from 80 on is one character: the same octets load as they always did.
TEST(IndicatorCharacters, LoadingAMarc8RecordRepairsOctets) {
  Utf8Vellumcrafter o;
  HoldInOwnSet(o, "M");
  o.MarcRecordIn(
      BuildRecordText(kMarc8Leader, {{"001", "1"}, {"245", " " + kAAcute + kSf + "aX"}}));
  ASSERT_TRUE(o.FldFindFirst("245"));
  EXPECT_EQ(o.FldInd(), "  ");
  EXPECT_EQ(o.FldText(), kSf + "a\xA1" + kSf + "aX");
}

// The 092 of this record holds U+00E1 as its second indicator.
TEST(IndicatorCharacters, CorpusRecordWithACharacterAsIndicatorIsWrittenWellFormed) {
  const std::filesystem::path file =
      std::filesystem::path(VELLUM_CORPUS_DIR) / "records/yaz/marc0.marc";
  const std::string read = test_support::ReadFileBytes(file);
  ASSERT_FALSE(read.empty()) << file;
  ASSERT_TRUE(IsWellFormedUtf8(read));
  Utf8Vellumcrafter o;
  HoldInOwnSet(o, "U");
  o.MarcRecordIn(read);
  ASSERT_TRUE(o.FldFindFirst("092"));
  EXPECT_EQ(o.FldInd(), "  ");
  EXPECT_EQ(o.FldText(), kSf + "aDVD CHI 791.43" + kSf + "bQI");
  const std::string written = o.MarcRecordOut();
  EXPECT_TRUE(IsWellFormedUtf8(written));
  EXPECT_NE(written.find("  " + kSf + "aDVD CHI 791.43" + kSf + "bQI\x1E"), std::string::npos);
}

// Indicators given to the field store are read by whole characters as well.
TEST(IndicatorCharacters, FieldStoreRepairsWholeCharacters) {
  struct Case {
    const char *name;
    std::string given;
    std::string stored;
  };
  const Case cases[] = {
      {"two octets, then a digit", kAAcute + "0", " 0"},
      {"digit, then three octets", "4" + kEuro, "4 "},
      {"four octets, then a digit", kGrinning + "7", " 7"},
      {"one character only", kEuro, "  "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8Vellumcrafter o;
    HoldInOwnSet(o, "U");
    o.NewRecord("a");
    o.FldAdd("245", c.given, kSf + "aTitle");
    EXPECT_EQ(o.FldInd(), c.stored) << "FldAdd";
    EXPECT_EQ(o.FldText(), kSf + "aTitle");
    o.FldInd("10");
    o.FldInd(c.given);
    EXPECT_EQ(o.FldInd(), c.stored) << "FldInd";
    EXPECT_EQ(o.FldText(), kSf + "aTitle");
  }
  Utf8Vellumcrafter o;
  HoldInOwnSet(o, "U");
  o.NewRecord("a");
  o.FldAdd("650", "10", kSf + "aTopic");
  o.FldInd2(Variant(kAAcute + "4"));
  EXPECT_EQ(o.FldInd(), "1 ") << "FldInd2 takes the first character of its value";
  o.FldInd1(Variant(kEuro));
  EXPECT_EQ(o.FldInd(), "  ");
}

} // namespace
} // namespace vellum
