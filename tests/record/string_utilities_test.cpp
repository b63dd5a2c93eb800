/*
 * Checks the text helpers of the record class and the free functions SplitAtDelimiter and
 * IniLineIsKeyValue, mainly by running tables of inputs with their expected results. Where the
 * character set matters, the fixture's Record() first switches its one record to UTF-8 or MARC-8,
 * and that mode stays until the next switch. Positions count from 1, and the searches answer 0
 * when they find nothing. Long inputs go beyond 32767 and 65535 octets, so a position or length
 * kept in 16 bits would give a wrong answer.
 */
#include "record/string_utilities.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"

namespace vellum {
namespace {

using test_support::kSf;

// One character of two octets and one of three, so that octet and character counts part: "a"
// followed by both is 3 characters but 6 octets.
const std::string kEAcute = "\xC3\xA9";
const std::string kEuro = "\xE2\x82\xAC";

// More than twice the reach of a 16-bit position.
constexpr std::size_t kLong = 70001;

// Joins the given number of copies of the unit; zero copies give an empty text. Reserving the full
// size first spares regrowth for the texts of 80000 octets and more.
std::string Repeat(const std::string &unit, std::size_t times) {
  std::string text;
  text.reserve(unit.size() * times);
  for (std::size_t i = 0; i < times; ++i)
    text += unit;
  return text;
}

// GoogleTest builds a new fixture for each TEST_F, so neither the character set nor the character
// object carries over from one test to the next.
class StringUtilitiesTest : public ::testing::Test {
protected:
  // Returns the fixture's own record, not a copy. A later direct use of the member therefore still
  // works in the mode chosen here.
  Utf8MarcRecordClass &Record(bool utf8) {
    record.CharacterSetOut(utf8 ? "U" : "V");
    return record;
  }

  Utf8MarcRecordClass record;
};

// The call comes wrapped in a function so that it throws inside the try block. Only
// AutomationError is caught; another exception type leaves this helper and GoogleTest reports it
// as a failure of the test.
void ExpectInvalidCall(const std::function<void()> &call) {
  try {
    call();
    ADD_FAILURE() << "no error raised";
  } catch (const AutomationError &error) {
    EXPECT_EQ(error.Number(), errors::kInvalidCall);
  }
}

// ---- SafeStuff ----

TEST_F(StringUtilitiesTest, SafeStuffReplacesOrInsertsAtAnyPosition) {
  struct Case {
    std::string text;
    Long position;
    Integer remove;
    std::string replacement;
    std::string expected;
  };
  // A position below 1 counts as 1, one past the end appends, and a negative length removes
  // nothing. Removal stops at the end of the text: "abc" at 3 with length 5 loses only the "c" and
  // gives "abX".
  const std::vector<Case> cases = {
      {"abc", 0, 1, "X", "Xabc"},   {"abc", 1, 1, "X", "Xbc"},   {"abc", 2, 1, "X", "aXc"},
      {"abc", 3, 5, "X", "abX"},    {"abc", 9, 1, "X", "abcX"},  {"abc", 2, 0, "X", "aXbc"},
      {"abc", 1, 0, "X", "Xabc"},   {"abc", -7, 0, "X", "Xabc"}, {"abc", 4, 0, "X", "abcX"},
      {"abc", 2, -3, "X", "aXbc"},  {"abc", 3, 1, "", "ab"},     {"abc", 1, 3, "", ""},
      {"", 1, 1, "X", "X"},         {"", -3, 0, "X", "X"},       {"", 9, 4, "X", "X"},
      {"abc", 2, 2, "XYZ", "aXYZ"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text + " @" + std::to_string(c.position) + " -" + std::to_string(c.remove));
    // The texts are plain ASCII, where octets and characters coincide, so both modes must give the
    // same result.
    for (const bool utf8 : {false, true}) {
      EXPECT_EQ(Record(utf8).SafeStuff(c.text, c.position, c.remove, c.replacement), c.expected);
    }
  }
}

TEST_F(StringUtilitiesTest, SafeStuffRemovesTheLargestLengthLikeAnyOther) {
  EXPECT_EQ(record.SafeStuff("abc", 1, 32767, "X"), "X");
  // 32767 is the largest Integer. From position 1 it leaves 70001 - 32767 = 37234 octets. From
  // position 50000 only 20002 octets remain, fewer than the length, so all of them go and 49999
  // stay in front of the "X".
  const std::string text(kLong, 'a');
  EXPECT_EQ(record.SafeStuff(text, 1, 32767, "X"), "X" + std::string(kLong - 32767, 'a'));
  EXPECT_EQ(record.SafeStuff(text, 50000, 32767, "X"), std::string(49999, 'a') + "X");
  EXPECT_EQ(record.SafeStuff(text + "b", 70001, 1, "X"), std::string(70000, 'a') + "Xb");
}

// ---- SafeMid ----

TEST_F(StringUtilitiesTest, SafeMidCutsOctetsOrCharacters) {
  struct Case {
    bool utf8;
    std::string text;
    Long start;
    Long length;
    bool startInCharacters;
    std::string expected;
  };
  const std::string mixed = "a" + kEAcute + "bc"; // 61 C3 A9 62 63
  // A length of -1 takes the rest of the text, while 0 and -5 take nothing. A start of 0 works
  // like 1, and a start past the end gives an empty text.
  const std::vector<Case> cases = {
      {false, "abcdef", 3, -1, false, "cdef"},
      {false, "abcdef", 0, 2, false, "ab"},
      {false, "abcdef", 2, 0, false, ""},
      {false, "abcdef", 2, -5, false, ""},
      {false, "abcdef", 5, 9, false, "ef"},
      {false, "abcdef", 7, 1, false, ""},
      {false, mixed, 2, 1, false, "\xC3"}, // MARC-8 mode counts octets
      {true, mixed, 2, 2, false, kEAcute + "b"},
      {true, mixed, 3, 1, true, "b"},
      {true, mixed, 9, 1, true, ""},
      {true, mixed, 3, 1, false, "\xA9"}, // a continuation octet counts as one character
      {true, mixed, 2, 1, true, kEAcute},
      {true, mixed, 0, 2, true, "a" + kEAcute},
      {true, mixed, 1, -1, false, mixed},
      {true, mixed, 2, 0, false, ""},
      {true, mixed, 6, 1, false, ""},
      {true, "a\xC3", 2, 5, false, "\xC3"}, // a character cut short by the end
      {true, kEuro + kEuro, 2, 1, true, kEuro},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.utf8 << " " << c.start << " " << c.length);
    EXPECT_EQ(Record(c.utf8).SafeMid(c.text, c.start, c.length, c.startInCharacters), c.expected);
  }
}

TEST_F(StringUtilitiesTest, SafeMidReachesPastSixteenBitsOfCharacters) {
  // The text has 40003 characters in 80003 octets. Character 40001 is the "x", which is octet
  // 80001 in MARC-8 mode. Octet 79999 opens the last accented letter, since 39999 letters of two
  // octets come before it.
  const std::string text = Repeat(kEAcute, 40000) + "xyz";
  EXPECT_EQ(Record(true).SafeMid(text, 35000, 2, true), kEAcute + kEAcute);
  EXPECT_EQ(Record(true).SafeMid(text, 40001, -1, true), "xyz");
  EXPECT_EQ(Record(true).SafeMid(text, 79999, 4, false), kEAcute + "xyz");
  EXPECT_EQ(Record(false).SafeMid(text, 80001, 10), "xyz");
}

// ---- SafeRight ----

TEST_F(StringUtilitiesTest, SafeRightTakesTheLastOctetsOrCharacters) {
  struct Case {
    bool utf8;
    std::string text;
    Long length;
    std::string expected;
  };
  const std::string mixed = "a" + kEAcute + "b"; // 61 C3 A9 62
  // The expected "\xA9" and "b" stand as two literals because "b" is a hexadecimal digit: written
  // together, the escape would take it in as a third digit.
  const std::vector<Case> cases = {
      {true, mixed, 2, kEAcute + "b"},
      {true, mixed, 9, mixed},
      {true, mixed, 0, ""},
      {true, mixed, -4, ""},
      {true, mixed, 3, mixed},
      {true, "\xA9\xA9z", 1, "z"},
      {true, "\xA9\xA9z", 2, "\xA9z"}, // a stray continuation octet is a character of its own
      {false, mixed, 2,
       "\xA9"
       "b"},
      {false, "abcdef", 9, "abcdef"},
      {false, "abcdef", 0, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.utf8 << " " << c.length);
    EXPECT_EQ(Record(c.utf8).SafeRight(c.text, c.length), c.expected);
  }
}

// The modes differ here: the table above shows a negative length giving an empty text in UTF-8
// mode, while in MARC-8 mode it raises an error.
TEST_F(StringUtilitiesTest, SafeRightRefusesANegativeLengthInMarc8Mode) {
  ExpectInvalidCall([&] { Record(false).SafeRight("abc", -1); });
}

TEST_F(StringUtilitiesTest, SafeRightCountsMoreThanSixteenBitsOfCharacters) {
  // The text is 40001 characters long but 80001 octets. The last 70000 octets in MARC-8 mode are
  // thus the same 35000 letters that UTF-8 mode returns for a length of 35000.
  const std::string text = "x" + Repeat(kEAcute, 40000);
  EXPECT_EQ(Record(true).SafeRight(text, 35000), Repeat(kEAcute, 35000));
  EXPECT_EQ(Record(true).SafeRight(text, 40001), text);
  EXPECT_EQ(Record(false).SafeRight(text, 70000), Repeat(kEAcute, 35000));
}

// ---- Rat ----

TEST_F(StringUtilitiesTest, RatFindsTheLastOccurrence) {
  struct Case {
    std::string text;
    std::string searched;
    Long expected;
  };
  // The answer is where the last occurrence starts, and occurrences may overlap: "aa" in "aaaa"
  // starts last at 3. An empty searched text counts as not found.
  const std::vector<Case> cases = {
      {"abcabc", "bc", 5}, {"abc", "", 0},    {"ab", "abc", 0},   {"", "a", 0},
      {"abc", "abc", 1},   {"aaaa", "aa", 3}, {"abcabc", "x", 0}, {"a" + kSf + "b" + kSf, kSf, 4},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text + " / " + c.searched);
    EXPECT_EQ(record.Rat(c.text, c.searched), c.expected);
  }
  // The first "x" is at 1 and the filler takes positions 2 to 70002, so the last "x" is at 70003,
  // which is kLong + 2.
  EXPECT_EQ(record.Rat("x" + std::string(kLong, 'a') + "xy", "x"), Long(kLong + 2));
}

// ---- CLCL ----

TEST_F(StringUtilitiesTest, ClclGivesWhereTwoTextsFirstDiffer) {
  struct Case {
    bool utf8;
    std::string first;
    std::string second;
    Long expected;
  };
  // A result of 0 does not prove the texts equal: it also comes back when one is a non-empty start
  // of the other, or when only the first is empty. An empty second text against a non-empty first
  // gives 1. In UTF-8 mode the answer is the octet where the differing character begins, so two
  // accented letters that differ only in their second octet, at 3, give 2.
  const std::vector<Case> cases = {
      {false, "abcd", "abXd", 3},
      {false, "abc", "abc", 0},
      {false, "abc", "ab", 0},
      {false, "ab", "abc", 0},
      {false, "abc", "", 1},
      {false, "", "abc", 0},
      {false, "", "", 0},
      {false, "Xbc", "abc", 1},
      {true, "a\xC3\xA9", "a\xC3\xA8", 2},
      {true, "a" + kEAcute + "b", "a" + kEAcute + "c", 4},
      {true, "a" + kEAcute, "a" + kEuro, 2}, // octet counts differ
      {true, "a\xC3", "a" + kEAcute, 2},     // a character cut short differs from a whole one
      {false, "a\xC3", "a" + kEAcute, 0},
      {true, "abcd", "abXd", 3},
      {true, "abc", "ab", 0},
      {true, "abc", "", 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.utf8 << " [" << c.first << "] [" << c.second << "]");
    EXPECT_EQ(Record(c.utf8).CLCL(c.first, c.second), c.expected);
  }
}

TEST_F(StringUtilitiesTest, ClclComparesLongTexts) {
  const std::string text = Repeat(kEAcute, 40000);
  for (const bool utf8 : {false, true}) {
    // The position is in octets in both modes: 40000 letters of two octets come first, so the
    // difference is at 80001 even when the comparison goes by characters.
    EXPECT_EQ(Record(utf8).CLCL(text + "a", text + "b"), Long(80001));
    EXPECT_EQ(Record(utf8).CLCL(text, text), 0);
  }
}

// The character object is state of the record that outlives the call. A faster comparison or count
// that skips it would change what CharObj() shows afterwards.
TEST_F(StringUtilitiesTest, Utf8WalksLeaveTheCharacterObjectOnTheLastCharacter) {
  Record(true).CLCL("ab" + kEAcute, "ab" + kEAcute);
  EXPECT_EQ(record.CharObj().Utf8Char(), kEAcute);
  // When the texts differ, the character left behind is that of the second text, not the first.
  record.CLCL("a" + kEAcute, "a" + kEuro);
  EXPECT_EQ(record.CharObj().Utf8Char(), kEuro);
  record.LengthInCharacters(kEAcute + "z" + kEuro);
  EXPECT_EQ(record.CharObj().Utf8Char(), kEuro);
}

// ---- LengthInCharacters and SafeLen ----

TEST_F(StringUtilitiesTest, LengthInCharactersCountsCharactersOrOctets) {
  struct Case {
    bool utf8;
    std::string text;
    Long expected;
  };
  // Octets that form no complete character still count one each, so "a" with the first two octets
  // of the euro sign is 3. An octet is thus never dropped from the count, and malformed text still
  // has a length.
  const std::vector<Case> cases = {
      {true, "a" + kEAcute + kEuro, 3},
      {false, "a" + kEAcute + kEuro, 6},
      {true, "", 0},
      {false, "", 0},
      {true, "a\xE2\x82", 3}, // a truncated character is no character: one each octet
      {true, "\xA9\xA9", 2},  // stray continuation octets count one each
      {true, "\xF0\x9F\x98\x80", 1},
      {true, Repeat(kEAcute, 40000), 40000},
      {false, Repeat(kEAcute, 40000), 80000},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.utf8 << " " << c.text.size());
    EXPECT_EQ(Record(c.utf8).LengthInCharacters(c.text), c.expected);
    EXPECT_EQ(Record(c.utf8).SafeLen(c.text), c.expected);
  }
}

// ---- ReplaceCharacters ----

TEST_F(StringUtilitiesTest, ReplaceCharactersReplacesFromTheEnd) {
  struct Case {
    std::string text;
    std::string target;
    std::string replacement;
    bool singleBlanks;
    std::string expected;
  };
  // Working from the end decides which overlapping occurrence is taken: in "aaa" the "aa" at 2
  // goes first, giving "ab", where a scan from the start would give "ba". In "aab" replacing "ab"
  // by "b" leaves "ab", which matches again and ends as "b".
  const std::vector<Case> cases = {
      {"aaa", "aa", "b", false, "ab"},     {"a-b-c", "-", "", false, "abc"},
      {"a-b-c", "-", "-", false, "a-b-c"}, {"a-b-c", "", "x", false, "a-b-c"},
      {"a--b", "-", " ", true, "a b"},     {"a--b", "-", " ", false, "a  b"},
      {"a--b", "-", "_", true, "a__b"},   // only a single-blank replacement folds runs
      {"a  -b", "-", "x", true, "a  xb"}, // nor does any other
      {"aab", "ab", "b", false, "b"},     // a replacement completes an occurrence on its left
      {"xyz", "xyzw", "", false, "xyz"},   {kSf + "aAbc" + kSf + "b", kSf, "$", false, "$aAbc$b"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text + " / " + c.target + " / " + c.replacement);
    for (const bool utf8 : {false, true}) {
      EXPECT_EQ(Record(utf8).ReplaceCharacters(c.text, c.target, c.replacement, c.singleBlanks),
                c.expected);
    }
  }
  // Without a replacement the target is simply removed.
  EXPECT_EQ(record.ReplaceCharacters("a-b", "-"), "ab");
}

TEST_F(StringUtilitiesTest, ReplaceCharactersWorksOnLongTextsAndTargets) {
  EXPECT_EQ(record.ReplaceCharacters(Repeat("a-", 40000), "-", " ", true), Repeat("a ", 40000));
  // The target itself has 33001 octets, more than a 16-bit Integer can hold. It matches at the end
  // of the text, so 40000 - 33000 = 7000 copies of "x" stay in front of the "Z".
  const std::string longTarget = std::string(33000, 'x') + "y";
  EXPECT_EQ(record.ReplaceCharacters(std::string(40000, 'x') + "y", longTarget, "Z"),
            std::string(7000, 'x') + "Z");
}

// ---- RemoveRepeatedCharacters ----

TEST_F(StringUtilitiesTest, RemoveRepeatedCharactersCollapsesRuns) {
  struct Case {
    std::string text;
    std::string unit;
    std::string expected;
  };
  // Two adjacent copies of the unit become one until no pair is left. With "aa" as the unit,
  // "aaaaa" shrinks to "aaa", which no longer holds the four letters a pair needs.
  const std::vector<Case> cases = {
      {"a   b", " ", "a b"},  {"axyxyxyb", "xy", "axyb"}, {"  a  b  ", " ", " a b "},
      {"abc", " ", "abc"},    {"aaaaa", "aa", "aaa"},     {"a--b---c", "-", "a-b-c"},
      {"a   b", "", "a   b"}, // nothing to collapse: unchanged
      {"", " ", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text + " / " + c.unit);
    EXPECT_EQ(record.RemoveRepeatedCharacters(c.text, c.unit), c.expected);
  }
  // The unit defaults to a blank.
  EXPECT_EQ(record.RemoveRepeatedCharacters("a  b"), "a b");
  EXPECT_EQ(record.RemoveRepeatedCharacters("a" + std::string(kLong, ' ') + "b"), "a b");
}

// ---- RemoveSpaces ----

TEST_F(StringUtilitiesTest, RemoveSpacesRemovesEveryBlank) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // Only the blank is removed; a tab is kept, and so are the other octets.
  const std::vector<Case> cases = {
      {" a b  c ", "abc"},
      {"   ", ""},
      {"abc", "abc"},
      {"a\tb", "a\tb"},
      {std::string(kLong, 'a') + " b ", std::string(kLong, 'a') + "b"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(record.RemoveSpaces(c.text), c.expected);
}

// ---- RemoveDelimiters ----

TEST_F(StringUtilitiesTest, RemoveDelimitersReplacesEachDelimiterOnce) {
  struct Case {
    std::string text;
    std::string replacement;
    std::string expected;
  };
  const std::string field = kSf + "aAbc" + kSf + "bDef";
  // An empty or blank replacement swallows the code as well, and one blank stands for both.
  // Another replacement takes the place of the delimiter alone and keeps the code: "$" gives
  // "$aAbc$bDef". A replacement that is itself the delimiter is turned into "$".
  const std::vector<Case> cases = {
      {field, "", " Abc Def"},
      {field, " ", " Abc Def"},
      {field, "$", "$aAbc$bDef"},
      {field, kSf, "$aAbc$bDef"},
      {field, "<" + kSf + ">", "<" + kSf + ">aAbc<" + kSf + ">bDef"}, // no second round
      {field, "||", "||aAbc||bDef"},
      {"ab" + kSf, "", "ab "},
      {kSf + kSf + "a", "", " a"}, // a delimiter takes the next octet as its code
      {"abc", "$", "abc"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text + " / " + c.replacement);
    EXPECT_EQ(record.RemoveDelimiters(c.text, c.replacement), c.expected);
  }
  EXPECT_EQ(record.RemoveDelimiters(field), " Abc Def");
  // The input has 90000 octets, and each three-octet group shrinks to two.
  EXPECT_EQ(record.RemoveDelimiters(Repeat(kSf + "aX", 30000)), Repeat(" X", 30000));
}

// ---- AddSpacesAroundDelimiters ----

TEST_F(StringUtilitiesTest, AddSpacesAroundDelimitersSetsSubfieldsApart) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // A blank goes in front of a delimiter unless it opens the text, and another goes after its
  // code.
  const std::vector<Case> cases = {
      {kSf + "aAbc" + kSf + "bDef", kSf + "a Abc " + kSf + "b Def"},
      {"x" + kSf + "a", "x " + kSf + "a "},    // the code ends the text: the blank is appended
      {"ab" + kSf, "ab" + kSf},                // a delimiter in the last position is left alone
      {kSf + "a Abc", kSf + "a  Abc"},         // blanks already there are not looked at
      {kSf + kSf + "a", kSf + kSf + " a"},     // a delimiter right after a delimiter is its code
      {kSf + "\xC3\xA9x", kSf + "\xC3 \xA9x"}, // in MARC-8 an octet
      {"a" + kSf + kSf, "a " + kSf + kSf + " "},
      {"abc", "abc"},
      {"", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    // No mode is set before this loop. The accented letter split between its two octets shows that
    // a new record works in MARC-8 mode.
    EXPECT_EQ(record.AddSpacesAroundDelimiters(c.text), c.expected);
  }
  // A code of a UTF-8 record is its whole character.
  EXPECT_EQ(Record(true).AddSpacesAroundDelimiters(kSf + "\xC3\xA9x"), kSf + "\xC3\xA9 x");
  // The call above left the record in UTF-8 mode, so it is set back for the long text.
  record.CharacterSetOut("V");
  // The first delimiter opens the text and gets no blank before it, hence one plain group followed
  // by 19999 groups with a leading blank.
  EXPECT_EQ(record.AddSpacesAroundDelimiters(Repeat(kSf + "aXY", 20000)),
            kSf + "a XY" + Repeat(" " + kSf + "a XY", 19999));
}

// ---- RemoveSpacesAroundDelimiters ----

TEST_F(StringUtilitiesTest, RemoveSpacesAroundDelimitersTrimsEachPart) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // Blanks go before a delimiter, after a code and at the end of the text, but only if the text
  // has a delimiter at all. Blanks at the start go only when a blank also stands before the first
  // delimiter, as the second and third cases show.
  const std::vector<Case> cases = {
      {kSf + "a  Abc  " + kSf + "b  Def  ", kSf + "aAbc" + kSf + "bDef"},
      {"  x " + kSf + "a b", "x" + kSf + "ab"},    // a blank before a delimiter trims the start
      {"  x" + kSf + "a b  ", "  x" + kSf + "ab"}, // otherwise the start keeps its blanks
      {"  a  ", "  a  "},                          // no delimiter: untouched
      {kSf + "a   ", kSf + "a"},
      {"ab " + kSf, "ab" + kSf},
      {"  " + kSf + kSf + "  x y", kSf + kSf + "xy"}, // the scan looks again at what moved left
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(record.RemoveSpacesAroundDelimiters(c.text), c.expected);
  }
  // Each group of seven octets shrinks to four, so the text moves left many times over its 84000
  // octets.
  EXPECT_EQ(record.RemoveSpacesAroundDelimiters(Repeat(" " + kSf + "a XY ", 12000)),
            Repeat(kSf + "aXY", 12000));
}

// ---- LeftPad ----

TEST_F(StringUtilitiesTest, LeftPadFillsOrCutsOnTheLeft) {
  struct Case {
    std::string text;
    Integer length;
    std::string fill;
    std::string expected;
  };
  // Only the first character of the fill is used: "xy" pads "42" to "xxx42". A text longer than
  // the length keeps its right end, so "123456" cut to 3 is "456".
  const std::vector<Case> cases = {
      {"42", 5, "0", "00042"}, {"123456", 3, "0", "456"}, {"42", 5, "xy", "xxx42"},
      {"42", 0, "0", ""},      {"42", 2, "0", "42"},      {"", 3, " ", "   "},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text + " " + std::to_string(c.length));
    EXPECT_EQ(record.LeftPad(c.text, c.length, c.fill), c.expected);
  }
  EXPECT_EQ(record.LeftPad("7", 3), "007");
  // The largest Integer is a valid length: 32765 zeros and the two digits make 32767.
  EXPECT_EQ(record.LeftPad("42", 32767), std::string(32765, '0') + "42");
  EXPECT_EQ(record.LeftPad(std::string(kLong, 'a') + "42", 3), "a42");
}

TEST_F(StringUtilitiesTest, LeftPadRefusesANegativeLengthOrAnEmptyFill) {
  ExpectInvalidCall([&] { record.LeftPad("42", -1); });
  // The text is three short of the length here, so a fill character is really needed.
  ExpectInvalidCall([&] { record.LeftPad("42", 5, ""); });
}

// ---- ExtractSubfield ----

TEST_F(StringUtilitiesTest, ExtractSubfieldFindsTheTrimmedSubfieldText) {
  struct Case {
    std::string field;
    std::string code;
    Long start;
    Long expected;
    std::string text;
  };
  const std::string field = kSf + "a Abc " + kSf + "bDef";
  // The result is where the subfield text starts before trimming, two octets on from the match. In
  // the field above, "$a" is at 1, so the answer is 3 although that octet is a blank and the text
  // handed back is "Abc". A position above 0 does not promise any text: a code at the very end
  // gives 5 for a field of 4 octets.
  const std::vector<Case> cases = {
      {field, "b", 1, 10, "Def"},
      {field, "a", 1, 3, "Abc"},
      {field, "z", 1, 0, ""},
      {field, "", 1, 0, ""},
      {field, "a", 2, 0, ""}, // the search starts at the given position
      {kSf + "aX" + kSf + "aY", "a", 2, 6, "Y"},
      {field, kSf + "b", 1, 10, "Def"},  // a longer code is searched as given
      {field, "Ab", 1, 6, "c"},          // ... and the text still starts two octets on
      {"xx" + kSf + "a", "a", 1, 5, ""}, // a code at the end leaves no text
      {kSf + "a   ", "a", 1, 3, ""},
      {field, "b", 99, 0, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.field + " / " + c.code + " @" + std::to_string(c.start));
    // The old content makes sure that a search without a match empties the output instead of
    // leaving it alone.
    std::string text = "old";
    EXPECT_EQ(record.ExtractSubfield(c.field, c.code, text, c.start), c.expected);
    EXPECT_EQ(text, c.text);
  }
}

TEST_F(StringUtilitiesTest, ExtractSubfieldRefusesAStartBelowOne) {
  std::string text = "old";
  ExpectInvalidCall([&] { record.ExtractSubfield(kSf + "aX", "a", text, 0); });
  // The output is emptied even though the call raises an error, so a caller that catches it does
  // not see the old text.
  EXPECT_EQ(text, "");
}

TEST_F(StringUtilitiesTest, ExtractSubfieldAcceptsItsOutputAsItsField) {
  // One string serves as both field and output, so emptying the output must not spoil the field
  // before it has been searched. The second delimiter is at 4, which puts the text at 6.
  std::string text = kSf + "aX" + kSf + "bY";
  EXPECT_EQ(record.ExtractSubfield(text, "b", text), 6);
  EXPECT_EQ(text, "Y");
}

TEST_F(StringUtilitiesTest, ExtractSubfieldReachesPastSixteenBits) {
  const std::string field = kSf + "a" + std::string(kLong, 'x') + kSf + "b Tail ";
  std::string text;
  // The first delimiter, its code and the filler take 70003 octets and the second delimiter with
  // its code two more, so the text starts at 70006, or kLong + 5.
  EXPECT_EQ(record.ExtractSubfield(field, "b", text, 40000), Long(kLong + 5));
  EXPECT_EQ(text, "Tail");
}

// ---- IsTrue ----

TEST_F(StringUtilitiesTest, IsTrueAcceptsTheUsualWordsForYes) {
  struct Case {
    std::string input;
    bool expected;
  };
  // Blanks around the word and the case of its letters do not matter, but the whole word must
  // match: "yess" and "t r u e" are both false.
  const std::vector<Case> cases = {
      {"  yes  ", true}, {"true", true},  {"T", true},        {"1", true},
      {"y", true},       {"TRUE", true},  {"no", false},      {"", false},
      {"0", false},      {"yess", false}, {"t r u e", false}, {"False", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.input);
    for (const bool utf8 : {false, true})
      EXPECT_EQ(Record(utf8).IsTrue(c.input), c.expected);
  }
}

// ---- RemoveLeadingCharacter and RemoveTrailingCharacter ----

TEST_F(StringUtilitiesTest, RemoveLeadingAndTrailingCharacterStripEveryCopy) {
  struct Case {
    std::string text;
    std::string unit;
    std::string leading;
    std::string trailing;
  };
  // Whole copies of the unit go from one end only. "xyxyaxy" loses two copies in front and gives
  // "axy", or one copy behind and gives "xyxya".
  const std::vector<Case> cases = {
      {"00012300", "0", "12300", "000123"},
      {"xyxyaxy", "xy", "axy", "xyxya"},
      {"abc", "0", "abc", "abc"},
      {"0000", "0", "", ""},
      {"abc", "", "abc", "abc"}, // nothing to remove: unchanged
      {"", "0", "", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text + " / " + c.unit);
    EXPECT_EQ(record.RemoveLeadingCharacter(c.text, c.unit), c.leading);
    EXPECT_EQ(record.RemoveTrailingCharacter(c.text, c.unit), c.trailing);
  }
  const std::string padded = std::string(kLong, ' ') + "x" + std::string(kLong, ' ');
  EXPECT_EQ(record.RemoveLeadingCharacter(padded, " "), "x" + std::string(kLong, ' '));
  EXPECT_EQ(record.RemoveTrailingCharacter(padded, " "), std::string(kLong, ' ') + "x");
}

// ---- SplitAtDelimiter ----

TEST(SplitAtDelimiterTest, CutsAtTheFirstOccurrence) {
  struct Case {
    std::string text;
    std::string delimiter;
    std::string head;
    std::string rest;
  };
  // The text is cut in place: the head receives what stood before the delimiter, the text keeps
  // what follows, and the delimiter itself is dropped. Without a delimiter the head takes
  // everything and the text becomes empty, so "a " and "a" leave the same result behind.
  const std::vector<Case> cases = {
      {"a b c", " ", "a", "b c"},
      {"abc", " ", "abc", ""},
      {"245\t1//x", "\t", "245", "1//x"},
      {"1//x//y", "//", "1", "x//y"},
      {" a", " ", "", "a"},
      {"a ", " ", "a", ""},
      {"", " ", "", ""},
      {"abc", "", "abc", ""}, // an empty delimiter is never found
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text + " / " + c.delimiter);
    std::string text = c.text;
    std::string head = "old";
    SplitAtDelimiter(text, head, c.delimiter);
    EXPECT_EQ(head, c.head);
    EXPECT_EQ(text, c.rest);
  }
}

TEST(SplitAtDelimiterTest, SplittingUntilEmptyVisitsEveryPart) {
  std::string text = std::string(kLong, 'a') + Repeat(" ab", 1000);
  std::string head;
  SplitAtDelimiter(text, head, " ");
  EXPECT_EQ(head, std::string(kLong, 'a'));
  std::size_t parts = 0;
  // The loop ends because the last part has no delimiter after it, and splitting it empties the
  // text.
  while (!text.empty()) {
    SplitAtDelimiter(text, head, " ");
    // A wrong part stops the test at once instead of failing again for each later one.
    ASSERT_EQ(head, "ab");
    ++parts;
  }
  EXPECT_EQ(parts, 1000u);
}

// ---- IniLineIsKeyValue ----

TEST(IniLineIsKeyValueTest, RecognisesKeyLines) {
  struct Case {
    std::string line;
    bool expected;
    Integer position; // after the call; 99 = left alone
  };
  // A false answer has two forms. A line turned down by its first octet, or an empty one, leaves
  // the position alone, while a line searched without a usable "=" sets it to 0. 32767 is the last
  // position that fits, so 32766 letters before the "=" still pass and 40000 do not.
  const std::vector<Case> cases = {
      {"245=1", true, 4},
      {";comment=1", false, 99},
      {"abc", false, 0},
      {"", false, 99},
      {"_key=v", true, 5},
      {"|a=b", true, 3},
      {"x==", true, 2},
      {"[Section]", false, 99},
      {" a=b", false, 99},
      {"=a", false, 99},
      {std::string(40000, 'k') + "=v", false, 0}, // beyond a 16-bit position
      {std::string(32766, 'k') + "=v", true, 32767},
  };
  for (const auto &c : cases) {
    // The trace shows only the start of the line, as two of the cases run to tens of thousands of
    // octets.
    SCOPED_TRACE(c.line.substr(0, 20));
    Integer position = 99;
    EXPECT_EQ(IniLineIsKeyValue(c.line, position), c.expected);
    EXPECT_EQ(position, c.position);
  }
}

} // namespace
} // namespace vellum
