/*
 * Checks how leading words that should not count in filing are taken out of field text. The number
 * of characters to drop comes either from an indicator or from a zone between a begin and an end
 * mark, whose bytes depend on the character set. Each table case runs on a new record and compares
 * both the returned text and the indicators, which the call updates. The zone step is then tested
 * alone, for its result and its in-place change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "support/record_state.h"

namespace vellum {
namespace {

using test_support::kSf;

const std::string B8 = "\x88";     // MARC-8 non-sort begin
const std::string E8 = "\x89";     // MARC-8 non-sort end
const std::string BU = "\xC2\x98"; // UTF-8 non-sort begin
const std::string EU = "\xC2\x9C"; // UTF-8 non-sort end

// One call and its outcome. The name is printed on failure, and the text may be bare or a whole
// field with its subfield delimiters.
struct NonfilingCase {
  const char *name;
  bool utf8;
  std::string recordType;
  std::string tag;
  std::string indicators;
  std::string text;
  std::string expected;
  std::string indicatorsAfter;
};

// For "the guide" with indicators "14" the 4 removes "the ", the next letter is raised to a
// capital and the indicator becomes 0, so that a second call removes nothing more. Which indicator
// holds the count depends on record type and tag: the second for 245, the first for 630. A zone
// takes the place of the count, so the 4 is reset without dropping four more characters. Tags
// without a count keep their indicators but still lose their zones.
TEST(RemoveNonfilingCharactersTest, CountsAndZones) {
  const std::vector<NonfilingCase> cases = {
      // Counting indicators.
      {"bibliographic 245", false, "B", "245", "14", "the guide", "Guide", "10"},
      {"authority 130", false, "A", "130", " 4", "Das Buch", "Buch", " 0"},
      {"first indicator of 630", false, "M", "630", "4 ", "The war", "War", "0 "},
      {"Q list", false, "Q", "440", " 2", "A series", "Series", " 0"},
      {"Q has no 130", false, "Q", "130", "4 ", "The x", "The x", "4 "},
      {"whole field", false, "B", "245", "04", kSf + "aThe guide" + kSf + "cby X",
       kSf + "aGuide" + kSf + "cby X", "00"},
      {"count 0", false, "B", "245", "10", "The guide", "The guide", "10"},
      {"count blank", false, "B", "245", "1 ", "The guide", "The guide", "10"},
      {"indicators too short", false, "B", "245", "1", "The guide", "The guide", "10"},
      {"unlisted tag", false, "B", "100", "14", "The guide", "The guide", "14"},
      {"holdings", false, "H", "245", "14", "The guide", "The guide", "14"},
      {"no list for ?", false, "?", "245", "14", "The guide", "The guide", "14"},
      {"lower-case type", false, "b", "245", "14", "The guide", "The guide", "14"},
      {"part of a tag is no tag", false, "B", "45", "14", "The guide", "The guide", "14"},
      {"count past the end", false, "B", "245", "09", "The", "", "00"},
      {"count past the end of a whole field", false, "B", "245", "09", kSf + "aThe", kSf + "a",
       "00"},
      {"UTF-8 counts characters", true, "B", "245", "04", "\xC3\x89te ete", "Ete", "00"},
      // Non-sort zones.
      {"zone at the start", false, "B", "245", "00", B8 + "The " + E8 + "title", "Title", "00"},
      {"UTF-8 zone at the start", true, "B", "245", "00", BU + "The " + EU + "title", "Title",
       "00"},
      {"zone in the middle", false, "B", "245", "00", "in " + B8 + "the " + E8 + "title",
       "in title", "00"},
      {"zone in an unlisted tag", false, "B", "100", "14", B8 + "The " + E8 + "guide", "Guide",
       "14"},
      {"zone replaces the count", false, "B", "245", "14", B8 + "The " + E8 + "guide of things",
       "Guide of things", "10"},
      {"zone keeps a count of 0", false, "B", "245", "10", B8 + "The " + E8 + "guide", "Guide",
       "10"},
      {"begin without end", false, "B", "245", "00", "Guide " + B8 + "the rest", "Guide ", "00"},
      {"begin without end in a whole field", false, "B", "500", "  ",
       kSf + "aThe " + B8 + "x" + kSf + "cfoo", kSf + "aThe " + kSf + "cfoo", "  "},
      {"end without begin", false, "B", "245", "00", "The " + E8 + "title", "Title", "00"},
      {"end without begin in a whole field", false, "B", "245", "04",
       kSf + "aThe " + E8 + "title" + kSf + "cx", kSf + "aTitle" + kSf + "cx", "00"},
      {"zone after a leading delimiter", false, "B", "245", "00",
       kSf + "a" + B8 + "The " + E8 + "title", kSf + "aTitle", "00"},
      {"two zones", false, "B", "245", "00",
       B8 + "The " + E8 + "one and " + B8 + "the " + E8 + "two", "One and two", "00"},
      {"UTF-8 end without begin", true, "B", "245", "00", "Le " + EU + "livre", "Livre", "00"},
      // An end mark where a subfield code belongs goes whole.
      {"end mark in the code place", false, "B", "500", "  ", "X" + kSf + E8 + "abc",
       "X" + kSf + "abc", "  "},
      {"UTF-8 end mark in the code place", true, "B", "500", "  ", "X" + kSf + EU + "abc",
       "X" + kSf + "abc", "  "},
  };
  for (const NonfilingCase &c : cases) {
    Utf8MarcRecordClass record;
    PartOf<CharacterSetState>(record).OutputCharacterSet = c.utf8 ? "U" : "V";
    // The mode must agree with the set named above it. In UTF-8 the count is of characters, so a 4
    // takes five bytes when one of the letters is accented and two bytes long.
    PartOf<CharacterSetState>(record).Utf8Mode = c.utf8;
    // The call writes to the indicators, so it gets a copy and the case stays as it was.
    std::string indicators = c.indicators;
    EXPECT_EQ(record.RemoveNonfilingCharacters(c.recordType, c.tag, indicators, c.text), c.expected)
        << c.name;
    EXPECT_EQ(indicators, c.indicatorsAfter) << c.name;
  }
}

// The text is edited in place, and the result is false only where it is left as it was, empty text
// included.
TEST(RemoveNonfilingZoneTest, ReportsWhetherTextWentAway) {
  Utf8MarcRecordClass record;
  std::string text = "no zone here";
  EXPECT_FALSE(record.RemoveNonfilingZone(text));
  EXPECT_EQ(text, "no zone here");
  text = "";
  EXPECT_FALSE(record.RemoveNonfilingZone(text));
  // A begin mark that closes a zone further on is handled when the scan reaches it.
  text = B8 + "x " + B8 + "y " + E8 + "z";
  EXPECT_TRUE(record.RemoveNonfilingZone(text));
  // The "z" after the end mark goes too: the end closes the inner zone, and the outer begin, left
  // without an end, takes all that follows.
  EXPECT_EQ(text, "");
  text = B8;
  // The result is true even when the mark itself is all that was removed.
  EXPECT_TRUE(record.RemoveNonfilingZone(text));
  EXPECT_EQ(text, "");
}

} // namespace
} // namespace vellum
