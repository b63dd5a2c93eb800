/*
 * Checks the conversion of record text to the OCLC screen font and back, through the record object
 * and through the two free functions behind it. Which path a record takes depends on its output
 * set: "V" text is converted as it stands, "M" and "O" text goes by way of "V", and "U" and "L"
 * text comes back untouched. A test therefore calls CharacterSetOut before converting, and reads
 * the translation direction right after the conversion that set it. The last tests install a
 * process-wide yield hook to count, fail or re-enter the yields of the forward walk.
 */
#include "legacy/oclc_screen_font.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/host_yield.h"
#include "record/utf8_marc_record.h"
#include "support/record_state.h"
#include "translate/legacy_octet_tables.h"

namespace vellum {
namespace {

using legacy_octets::Direction;

// Kept apart from the text that follows it because a hex escape takes in every hex digit after it:
// "\x1Bb1" would be read as one escape, while kEsc + "b1" gives three octets.
const std::string kEsc = "\x1B";

// Installs a yield hook for one test and puts the previous one back, whatever the test does.
class ScopedYieldHook {
public:
  // SetYieldHook hands back the hook it replaces, so installing the new one and saving the old one
  // are a single step.
  explicit ScopedYieldHook(platform::YieldHook hook)
      : previous_(platform::SetYieldHook(std::move(hook))) {}
  // Declare the guard after the locals its hook captures by reference. Locals are destroyed in
  // reverse order, so the hook is then gone before what it refers to.
  ~ScopedYieldHook() { platform::SetYieldHook(std::move(previous_)); }
  // A copy would put the previous hook back a second time, possibly over a hook installed since.
  ScopedYieldHook(const ScopedYieldHook &) = delete;
  ScopedYieldHook &operator=(const ScopedYieldHook &) = delete;

private:
  platform::YieldHook previous_;
};

struct Case {
  const char *name;
  std::string in;
  std::string expected;
};

// A run of marks comes out reversed behind its base: in "x E2 E8 e y" both marks wait for the "e",
// giving "x e E8 E2 y". A label counts as one base, so the mark lands after its closing bracket.
// With no base left, the run stays at the end but is still reversed.
TEST(OclcScreenFontTest, ForwardUnderVMapsOctetsAndMovesMarksBehindTheirBase) {
  const Case cases[] = {
      {"empty", "", ""},
      {"delimiter",
       "x\x1F"
       "a",
       "x\xDF"
       "a"},
      {"alpha label, no blank after it", "\xAF", "[alpha]"},
      {"beta and gamma take labels, not pairs", "\xBE\xBF", "[beta][gamma]"},
      {"phonogram label", "\x92", "(p)"},
      {"subscript one", "\xD1", "\x91"},
      {"script small l", "\xA0", "\xBE"},
      {"degree sign and superscript zero", "\x90\xC0", "\x80\x80"},
      {"legacy octets in neither table", "\xA1\xAE", "\xA1\xAE"},
      // The label look-up finds 0x80 inside the degree sign's entry, whose rest is empty.
      {"screen-font degree in the text is dropped",
       "a\x80"
       "b",
       "ab"},
      {"fill character is not looked up", "|", "|"},
      {"marks move after their base",
       "x\xE2\xE8"
       "ey",
       "xe\xE8\xE2y"},
      {"marks of both groups",
       "\xF0\xE2"
       "c",
       "c\xE2\xF0"},
      {"second-group octet 0xFC",
       "\xFC\xE1"
       "a",
       "a\xE1\xFC"},
      {"marks at the start",
       "\xE2"
       "ex",
       "e\xE2x"},
      {"marks after the last character stay", "x\xE2", "x\xE2"},
      {"trailing marks of both groups", "x\xF0\xE2", "x\xE2\xF0"},
      {"mark before a labelled character", "\xE2\xAF", "[alpha]\xE2"},
      {"mark before the delimiter",
       "a\xE3\x1F"
       "b",
       "a\xDF\xE3"
       "b"},
      {"each run to its own base",
       "\xE2"
       "a\xE3"
       "b",
       "a\xE2"
       "b\xE3"},
  };
  // No CharacterSetOut here: a new record holds its text as "V".
  Utf8MarcRecordClass record;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(record.Marc2OclcScreenFont(c.in), c.expected);
  }
}

// Marks keep their order within a group, and the base decides which group leads. Before a base
// below 0x80 the second group comes first (a F0 E2 gives F0 E2 a); before a higher one the above
// group does (80 F0 E2 gives E2 F0 C0). The screen octet is what counts, not its result: 0x02
// becomes 0xAE yet orders marks like a low octet.
TEST(OclcScreenFontTest, ReverseUnderVMapsOctetsAndMovesMarksInFrontOfTheirBase) {
  const Case cases[] = {
      {"empty", "", ""},
      {"delimiter",
       "x\xDF"
       "a",
       "x\x1F"
       "a"},
      {"superscript zero", "\x80", "\xC0"},
      {"subscript one and script small l", "\x91\xBE", "\xD1\xA0"},
      {"Greek screen octets", "\xC1\xC2\xC4", "\xAF\xBE\xBF"},
      {"legacy octets in neither table", "\xA1\xAE", "\xA1\xAE"},
      {"labels are not read back", "[alpha](p)", "[alpha](p)"},
      {"other group first before an octet below 0x80", "a\xF0\xE2",
       "\xF0\xE2"
       "a"},
      {"above group first before a legacy octet", "\x80\xF0\xE2", "\xE2\xF0\xC0"},
      {"one group keeps its order", "a\xE1\xE2",
       "\xE1\xE2"
       "a"},
      {"0x02 reads as the alif", "\x02\xE2", "\xE2\xAE"},
      {"0x02 keeps the order of an octet below 0x80", "\x02\xE2\xF0", "\xF0\xE2\xAE"},
      {"mark at the very start",
       "\xE2"
       "a",
       "\xE2"
       "a"},
      {"marks at the start, above group first",
       "\xF0\xE2"
       "a",
       "\xE2\xF0"
       "a"},
      {"0xFC is a mark of the second group", "\x81\xFC\xE1", "\xE1\xFC\xC1"},
      {"each run to its own base",
       "a\xE2"
       "b\xE3",
       "\xE2"
       "a\xE3"
       "b"},
  };
  Utf8MarcRecordClass record;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(record.OclcScreenFont2Marc(c.in), c.expected);
  }
}

// The way out reverses a run while the way back keeps the order inside a group, so E1 E2 a becomes
// a E2 E1 and then E2 E1 a. With F0 E2 the group order before a low base undoes the reversal.
TEST(OclcScreenFontTest, ForwardThenBackSwapsTwoMarksOfOneGroup) {
  Utf8MarcRecordClass record;
  const std::string screen = record.Marc2OclcScreenFont("\xE1\xE2"
                                                        "a");
  EXPECT_EQ(screen, "a\xE2\xE1");
  EXPECT_EQ(record.OclcScreenFont2Marc(screen), "\xE2\xE1"
                                                "a");
  // Marks of different groups come back in place.
  EXPECT_EQ(record.OclcScreenFont2Marc(record.Marc2OclcScreenFont("\xF0\xE2"
                                                                  "c")),
            "\xF0\xE2"
            "c");
}

TEST(OclcScreenFontTest, Marc8TextGoesThroughVAndLeavesItsDirectionSetUp) {
  const std::string superscriptTwo = kEsc + "p2" + kEsc + "s";
  Utf8MarcRecordClass record;
  record.CharacterSetOut("M");
  EXPECT_EQ(record.Marc2OclcScreenFont("x" + superscriptTwo +
                                       "\xE2"
                                       "e"),
            "x\x82"
            "e\xE2");
  // The direction is state of the record that the latest conversion leaves behind, so it has to be
  // read before the way back changes it.
  EXPECT_EQ(PartOf<CharacterSetState>(record).TranslationTable.direction, Direction::kMarcToV);
  EXPECT_EQ(record.OclcScreenFont2Marc("x\x82"
                                       "e\xE2"),
            "x" + superscriptTwo +
                "\xE2"
                "e");
  EXPECT_EQ(PartOf<CharacterSetState>(record).TranslationTable.direction, Direction::kVToMarc);
}

TEST(OclcScreenFontTest, OTextGoesThroughVAndLeavesItsDirectionSetUp) {
  // 0xBE is the script small l in "O" but beta in "V": only a translation to "V" gives 0xBE back.
  Utf8MarcRecordClass record;
  record.CharacterSetOut("O");
  // 0xBE goes to 0xA0 in "V" and from there to the screen font's 0xBE. Taken as "V" text without
  // translation it would come out as "[beta]".
  EXPECT_EQ(record.Marc2OclcScreenFont("l\xBE" + kEsc + "b1" + kEsc + "s"), "l\xBE\x91");
  EXPECT_EQ(PartOf<CharacterSetState>(record).TranslationTable.direction, Direction::kOToV);
  EXPECT_EQ(record.OclcScreenFont2Marc("l\xBE\x91"), "l\xBE" + kEsc + "b1" + kEsc + "s");
  EXPECT_EQ(PartOf<CharacterSetState>(record).TranslationTable.direction, Direction::kVToO);
}

TEST(OclcScreenFontTest, Utf8AndLatinTextComeBackUnchangedBothWays) {
  // Holds octets that the "V" path would change, such as a mark before its base, the delimiter,
  // 0xAF and 0x80, so a conversion run by mistake shows up.
  const std::string text = "\xE2"
                           "a\x1F"
                           "b\xC3\xA9\xCC\x81\xAF\xDF\x02\x80";
  for (const char *set : {"U", "L"}) {
    SCOPED_TRACE(set);
    Utf8MarcRecordClass record;
    record.CharacterSetOut(set);
    EXPECT_EQ(record.Marc2OclcScreenFont(text), text);
    EXPECT_EQ(record.OclcScreenFont2Marc(text), text);
    EXPECT_EQ(PartOf<CharacterSetState>(record).TranslationTable.direction, Direction::kNone);
  }
}

TEST(OclcScreenFontTest, LongTextBackAndForth) {
  // Every piece ends on a base, so pieces convert alone; no piece holds two marks of one group,
  // so the way back restores it.
  const std::string piece = "\xE2"
                            "e\x1F"
                            "a\xD1\xC2\xA0x\xF0\xE2"
                            "c|";
  const std::string screenPiece = "e\xE2\xDF"
                                  "a\x91\x82\xBEx"
                                  "c\xE2\xF0|";
  std::string text;
  std::string screen;
  // Both pieces are 12 octets long and are added in step, so the loop stops after 8334 of them, at
  // 100008 octets each.
  while (text.size() < 100000) {
    text += piece;
    screen += screenPiece;
  }
  Utf8MarcRecordClass record;
  const std::string converted = record.Marc2OclcScreenFont(text);
  // Compared inside EXPECT_TRUE so that a failure does not print two strings of 100 KB.
  EXPECT_TRUE(converted == screen) << "the screen-font form differs";
  EXPECT_TRUE(record.OclcScreenFont2Marc(converted) == text) << "the way back differs";
}

TEST(OclcScreenFontTest, ForwardYieldsOncePerOctetOfTheVText) {
  int calls = 0;
  ScopedYieldHook hook([&calls] { ++calls; });
  Utf8MarcRecordClass record;
  record.CharacterSetOut("M");
  // The escape run is one octet once the text is in "V".
  EXPECT_EQ(record.Marc2OclcScreenFont("x" + kEsc + "p2" + kEsc +
                                       "s\xE2"
                                       "e"),
            "x\x82"
            "e\xE2");
  // The held text has 8 octets, but its five-octet escape run is one octet in "V": x, superscript
  // two, the mark and e make 4.
  EXPECT_EQ(calls, 4);
  calls = 0;
  record.OclcScreenFont2Marc("x\x82"
                             "e\xE2");
  EXPECT_EQ(calls, 0) << "the way back does not yield";
}

TEST(OclcScreenFontTest, FailingHostDoesNotStopTheConversion) {
  // Whichever yield fails, and however often, every octet is still converted.
  for (const int failingEvery : {1, 2, 5}) {
    SCOPED_TRACE(failingEvery);
    int calls = 0;
    ScopedYieldHook hook([&calls, failingEvery] {
      // Counts before it throws, so failed yields are in the total too. With 1 every yield fails,
      // with 2 the second and fourth, with 5 just the one for the last octet.
      if (++calls % failingEvery == 0) {
        throw std::runtime_error("host failed");
      }
    });
    Utf8MarcRecordClass record;
    std::string converted;
    EXPECT_NO_THROW(converted = record.Marc2OclcScreenFont("a\xE2\xE8"
                                                           "c\xAF"));
    EXPECT_EQ(converted, "ac\xE8\xE2[alpha]");
    EXPECT_EQ(calls, 5);
  }
}

TEST(OclcScreenFontTest, HostReenteringDuringTheWalkCannotChangeItsResult) {
  Utf8MarcRecordClass record;
  std::string nested;
  // The hook converts again on the same record without a guard of its own, so the test ends only
  // because converting "U" text does not run the hook again.
  ScopedYieldHook hook([&record, &nested] {
    record.CharacterSetOut("U");
    nested = record.Marc2OclcScreenFont("\xAF");
  });
  // The outer walk must go on with the set it started under. If it turned to "U" after the first
  // yield, the 0xAF at the end would stay as it is instead of becoming "[alpha]".
  EXPECT_EQ(record.Marc2OclcScreenFont("\xE2"
                                       "e\xAF"),
            "e\xE2[alpha]");
  EXPECT_EQ(nested, "\xAF") << "the nested call sees the set the host gave";
}

TEST(OclcScreenFontTest, CoreConvertsVTextWithoutARecord) {
  EXPECT_EQ(legacy::VariantToOclcScreenFont("\xE2\xBF\x1F"
                                            "b"),
            "[gamma]\xE2\xDF"
            "b");
  // A label is plain text on the way back, so the mark attaches to the closing bracket as its base
  // and moves in front of it; 0xDF still becomes the delimiter.
  EXPECT_EQ(legacy::OclcScreenFontToVariant("[gamma]\xE2\xDF"
                                            "b"),
            "[gamma\xE2]\x1F"
            "b");
}

} // namespace
} // namespace vellum
