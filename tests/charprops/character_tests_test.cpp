/*
 * Table-driven checks of how the record object classifies characters in its two modes, MARC-8
 * octets and UTF-8 characters. Each parameterised suite builds a new record per row, stores the
 * row's mode through PartOf<CharacterSetState>, and then calls the method under test, which reads
 * the mode from the record and not from an argument. Octet sweeps and long texts add what the rows
 * cannot cover, and they take MARC-8 as the mode of a new record. UTF-8 calls also move the
 * record's character object, and the closing test pins where they leave it.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "record/utf8_marc_record.h"
#include "support/record_state.h"

namespace vellum {
namespace {

using namespace std::string_literals;

// Values for the utf8 column of the tables below. They go straight into Utf8Mode, so swapping them
// would run every row in the wrong mode.
constexpr bool kMarc8 = false;
constexpr bool kUtf8 = true;

// ---- CharCategory ------------------------------------------------------------------------------

struct CategoryCase {
  // Becomes the last part of the test name, so it must be unique within the suite and hold just
  // letters, digits and underscores. The tables that follow use their labels the same way.
  const char *label;
  bool utf8;
  // Matters for some MARC-8 octets: C3 is Nd under "V" but Po under "M". In UTF-8 mode the setting
  // must have no effect, which the row with U+00C3 under "M" checks.
  std::string characterSetIn;
  // A std::string, so that the row "\x00"s keeps its NUL octet. As a C string it would shrink to
  // the empty text, which has category Cc and not Po.
  std::string input;
  // An empty string means that no category is given, as for U+0220 or a broken sequence.
  // Compatibility characters such as U+FF21 give "ZZ" instead.
  std::string expected;
};

class CharCategoryTest : public ::testing::TestWithParam<CategoryCase> {};

TEST_P(CharCategoryTest, GivesCategoryOfFirstCharacter) {
  const CategoryCase &c = GetParam();
  Utf8MarcRecordClass record;
  // Both settings have to be in place before the call, because CharCategory receives nothing but
  // the text.
  PartOf<CharacterSetState>(record).Utf8Mode = c.utf8;
  PartOf<CharacterSetState>(record).CharacterSetInSetting = c.characterSetIn;
  EXPECT_EQ(record.CharCategory(c.input), c.expected);
}

// The rows sit mostly at the edges of ranges. E3 is still Nd while E4 is Mn, and C9's neighbour CA
// is Po. Colon is Nd in MARC-8 but Po in UTF-8, so the two modes need their own rows for the same
// octet. Of "\xE1\x65" the first octet alone decides, giving Nd.
INSTANTIATE_TEST_SUITE_P(
    Cases, CharCategoryTest,
    ::testing::Values(CategoryCase{"Marc8Empty", kMarc8, "V", "", "Cc"},
                      CategoryCase{"Marc8Capital", kMarc8, "V", "Ab", "Lu"},
                      CategoryCase{"Marc8Small", kMarc8, "V", "a", "Ll"},
                      CategoryCase{"Marc8Digit", kMarc8, "V", "5", "Nd"},
                      CategoryCase{"Marc8Colon", kMarc8, "V", ":", "Nd"},
                      CategoryCase{"Marc8Semicolon", kMarc8, "V", ";", "Nd"},
                      CategoryCase{"Marc8Question", kMarc8, "V", "?", "Po"},
                      CategoryCase{"Marc8Blank", kMarc8, "V", " ", "Zs"},
                      CategoryCase{"Marc8Quote", kMarc8, "V", "'", "Pi"},
                      CategoryCase{"Marc8Bracket", kMarc8, "V", "{", "Ps"},
                      CategoryCase{"Marc8Closing", kMarc8, "V", ">", "Pe"},
                      CategoryCase{"Marc8Hyphen", kMarc8, "V", "-", "Pd"},
                      CategoryCase{"Marc8FileSeparator", kMarc8, "V", "\x1C", "Po"},
                      CategoryCase{"Marc8Escape", kMarc8, "V", "\x1B", "Cc"},
                      CategoryCase{"Marc8Delimiter", kMarc8, "V", "\x1F", "Cc"},
                      CategoryCase{"Marc8Nul", kMarc8, "V", "\x00"s, "Po"},
                      CategoryCase{"Marc8MarkE0", kMarc8, "V", "\xE0", "Nd"},
                      CategoryCase{"Marc8MarkE1", kMarc8, "V", "\xE1\x65", "Nd"},
                      CategoryCase{"Marc8MarkE3", kMarc8, "V", "\xE3", "Nd"},
                      CategoryCase{"Marc8MarkE4", kMarc8, "V", "\xE4", "Mn"},
                      CategoryCase{"Marc8MarkFF", kMarc8, "V", "\xFF", "Mn"},
                      CategoryCase{"Marc8B8", kMarc8, "V", "\xB8", "Po"},
                      CategoryCase{"Marc8BA", kMarc8, "V", "\xBA", "Ll"},
                      CategoryCase{"Marc8SpecialCapital", kMarc8, "V", "\xAD", "Lu"},
                      CategoryCase{"Marc8A0", kMarc8, "V", "\xA0", "Ll"},
                      CategoryCase{"Marc8Ninety", kMarc8, "V", "\x90", "Po"},
                      CategoryCase{"Marc8NinetyOne", kMarc8, "V", "\x91", "Ll"},
                      CategoryCase{"Marc8CAIsPo", kMarc8, "V", "\xCA", "Po"},
                      CategoryCase{"Marc8C3UnderV", kMarc8, "V", "\xC3", "Nd"},
                      CategoryCase{"Marc8C3UnderM", kMarc8, "M", "\xC3", "Po"},
                      CategoryCase{"Marc8C0UnderLowerV", kMarc8, "v", "\xC0", "Po"},
                      CategoryCase{"Marc8C8UnderM", kMarc8, "M", "\xC8", "Nd"},
                      CategoryCase{"Marc8D5", kMarc8, "M", "\xD5", "Nd"},
                      CategoryCase{"Utf8Empty", kUtf8, "V", "", "Cc"},
                      CategoryCase{"Utf8Accented", kUtf8, "V", "\xC3\xA9", "Ll"},
                      CategoryCase{"Utf8FirstCharacterOnly", kUtf8, "V", "A\xC3\xA9", "Lu"},
                      CategoryCase{"Utf8Compatibility", kUtf8, "V", "\xEF\xBC\xA1", "ZZ"},
                      CategoryCase{"Utf8BeyondBmp", kUtf8, "V", "\xF0\x90\x90\x80", ""},
                      CategoryCase{"Utf8LoneContinuation", kUtf8, "V", "\x80\x41", ""},
                      CategoryCase{"Utf8TruncatedLead", kUtf8, "V", "\xC3", ""},
                      CategoryCase{"Utf8Unassigned", kUtf8, "V", "\xC8\xA0", ""},
                      CategoryCase{"Utf8ColonIsPunctuation", kUtf8, "V", ":", "Po"},
                      CategoryCase{"Utf8CharacterSetIgnored", kUtf8, "M", "\xC3\x83", "Lu"}),
    [](const auto &info) { return std::string(info.param.label); });

// Every MARC-8 octet not named by a row of the category table is punctuation; the rows are
// written out here once more so that a slip in either copy shows.
TEST(CharCategoryMarc8, EveryOctetHasItsRow) {
  // Mode and character set stay as the constructor left them. The expectations below therefore
  // hold for MARC-8 with a setting under which C0 and C3 are Nd; under "M", C3 would be Po.
  Utf8MarcRecordClass record;
  // An unsigned counter keeps the range comparisons right for octets from 0x80 up, which would be
  // negative in a signed char.
  for (unsigned v = 0; v < 256; ++v) {
    // Stands for each octet that no branch below takes, for example 0x00, 0x1C, 0xB8 and 0xCA to
    // 0xCF. The ranges of the branches do not overlap, so their order does not affect the result.
    std::string expected = "Po";
    // 0x1C is left out on purpose of the range and stays Po. So does 0x00, although the empty text
    // gives Cc.
    if (v == 0x1B || (v >= 0x1D && v <= 0x1F)) {
      expected = "Cc";
    } else if (v == 0x20) {
      expected = "Zs";
    } else if (v == 0x22 || v == 0x27) {
      expected = "Pi";
    } else if (v == 0x28 || v == 0x3C || v == 0x5B || v == 0x7B) {
      expected = "Ps";
    } else if (v == 0x29 || v == 0x3E || v == 0x5D || v == 0x7D) {
      expected = "Pe";
    } else if (v == 0x2D) {
      expected = "Pd";
    } else if ((v >= 0x30 && v <= 0x3B) || (v >= 0xC0 && v <= 0xC9) || (v >= 0xD0 && v <= 0xE3)) {
      // Wider than the digits: it takes in colon and semicolon (0x3A, 0x3B) and runs from D0 past
      // the subscripts up to E3. Nd here thus does not mean that CharIsNumeric says yes; it
      // refuses ":" and 0xDD.
      expected = "Nd";
    } else if ((v >= 0x41 && v <= 0x5A) || (v >= 0xA1 && v <= 0xA6) || v == 0xAC || v == 0xAD) {
      expected = "Lu";
    } else if ((v >= 0x61 && v <= 0x7A) || v == 0x91 || v == 0xA0 || v == 0xAF ||
               (v >= 0xB1 && v <= 0xB6) || v == 0xBA || (v >= 0xBC && v <= 0xBF)) {
      expected = "Ll";
    } else if (v >= 0xE4) {
      expected = "Mn";
    }
    // The count-and-character constructor gives a text of one octet even for v = 0. The number is
    // printed on failure because EXPECT_EQ lets the sweep go on, and the octet itself may not be
    // printable.
    EXPECT_EQ(record.CharCategory(std::string(1, static_cast<char>(v))), expected) << v;
  }
}

// ---- CharIsAlpha, CharIsUpper, CharIsLower -----------------------------------------------------

struct LetterCase {
  const char *label;
  bool utf8;
  std::string input;
  // True whenever upper or lower is true. In UTF-8 it can also stand alone, as for Hebrew alef
  // (U+05D0) and the modifier letter U+02BB, which have no case.
  bool alpha;
  // Titlecase letters count as upper: U+1F88 is expected to answer true here and false for lower.
  bool upper;
  bool lower;
};

class LetterTest : public ::testing::TestWithParam<LetterCase> {};

TEST_P(LetterTest, AnswersForFirstCharacter) {
  const LetterCase &c = GetParam();
  Utf8MarcRecordClass record;
  PartOf<CharacterSetState>(record).Utf8Mode = c.utf8;
  // All three questions go to the same record, so an earlier answer must not disturb a later one.
  EXPECT_EQ(record.CharIsAlpha(c.input), c.alpha);
  EXPECT_EQ(record.CharIsUpper(c.input), c.upper);
  EXPECT_EQ(record.CharIsLower(c.input), c.lower);
}

// The UTF-8 rows separate real letters from look-alikes. Compatibility forms (U+00AA, U+02B0,
// U+FF21, U+01C5) fail all three tests whatever their case, and so does U+0220, while U+0234
// counts as a small letter. The overlong pair C1 81 must not be read as "A".
INSTANTIATE_TEST_SUITE_P(
    Cases, LetterTest,
    ::testing::Values(
        LetterCase{"Marc8Empty", kMarc8, "", false, false, false},
        LetterCase{"Marc8Small", kMarc8, "b", true, false, true},
        LetterCase{"Marc8Capital", kMarc8, "Bc", true, true, false},
        LetterCase{"Marc8SpecialCapital", kMarc8, "\xA2", true, true, false},
        LetterCase{"Marc8SpecialCapitalA6", kMarc8, "\xA6", true, true, false},
        LetterCase{"Marc8SpecialSmallB1", kMarc8, "\xB1", true, false, true},
        LetterCase{"Marc8SpecialSmallB6", kMarc8, "\xB6", true, false, true},
        LetterCase{"Marc8SpecialSmallBC", kMarc8, "\xBC", true, false, true},
        // A mark comes before its letter in MARC-8, and only the first octet counts.
        LetterCase{"Marc8MarkFirst", kMarc8, "\xE2\x65", false, false, false},
        // BA is a small letter to CharCategory but in none of the letter lists.
        LetterCase{"Marc8BA", kMarc8, "\xBA", false, false, false},
        LetterCase{"Marc8Digit", kMarc8, "7", false, false, false},
        LetterCase{"Utf8Empty", kUtf8, "", false, false, false},
        LetterCase{"Utf8Small", kUtf8, "a", true, false, true},
        LetterCase{"Utf8Capital", kUtf8, "A", true, true, false},
        LetterCase{"Utf8Accented", kUtf8, "\xC3\xA9", true, false, true},
        LetterCase{"Utf8Hebrew", kUtf8, "\xD7\x90", true, false, false},
        LetterCase{"Utf8ModifierLetter", kUtf8, "\xCA\xBB", true, false, false},
        LetterCase{"Utf8Titlecase", kUtf8, "\xE1\xBE\x88", true, true, false},
        LetterCase{"Utf8OrdinalIsCompatibility", kUtf8, "\xC2\xAA", false, false, false},
        LetterCase{"Utf8ModifierHIsCompatibility", kUtf8, "\xCA\xB0", false, false, false},
        LetterCase{"Utf8FullwidthIsCompatibility", kUtf8, "\xEF\xBC\xA1", false, false, false},
        LetterCase{"Utf8TitlecaseDigraphIsCompatibility", kUtf8, "\xC7\x85", false, false, false},
        LetterCase{"Utf8BeyondBmp", kUtf8, "\xF0\x90\x90\x80", false, false, false},
        LetterCase{"Utf8Unassigned", kUtf8, "\xC8\xA0", false, false, false},
        LetterCase{"Utf8FilledRange", kUtf8, "\xC8\xB4", true, false, true},
        LetterCase{"Utf8LoneContinuation", kUtf8, "\x80", false, false, false},
        LetterCase{"Utf8Overlong", kUtf8, "\xC1\x81", false, false, false}),
    [](const auto &info) { return std::string(info.param.label); });

// The MARC-8 answers must follow the record object's letter lists for every octet.
TEST(LetterTestMarc8, EveryOctetFollowsTheLetterLists) {
  // The expectations come from the record's own lists and not from constants, so a change to a
  // list changes what the three methods must answer. The record stays in its initial MARC-8 mode.
  Utf8MarcRecordClass record;
  for (unsigned v = 0; v < 256; ++v) {
    const char c = static_cast<char>(v);
    const std::string octet(1, c);
    // Searching for a char, not a C string, makes octet 0 an ordinary character to look for. An
    // empty search text would be found at position 0 and turn the expectation true.
    const bool upper = record.AsciiUpperLetters.find(c) != std::string::npos ||
                       record.Marc8SpecialUpperLetters.find(c) != std::string::npos;
    const bool lower = record.AsciiLowerLetters.find(c) != std::string::npos ||
                       record.Marc8SpecialLowerLetters.find(c) != std::string::npos;
    EXPECT_EQ(record.CharIsUpper(octet), upper) << v;
    EXPECT_EQ(record.CharIsLower(octet), lower) << v;
    // MARC-8 has no caseless letters in these lists, so a letter is exactly an octet found in an
    // upper or a lower list.
    EXPECT_EQ(record.CharIsAlpha(octet), upper || lower) << v;
  }
}

// ---- CharIsNumeric -----------------------------------------------------------------------------

struct NumericCase {
  const char *label;
  bool utf8;
  std::string input;
  bool expected;
  Integer value; // what iReturnValue holds afterwards when it held 42
};

class CharIsNumericTest : public ::testing::TestWithParam<NumericCase> {};

TEST_P(CharIsNumericTest, TestsFirstCharacterAndGivesValue) {
  const NumericCase &c = GetParam();
  Utf8MarcRecordClass record;
  PartOf<CharacterSetState>(record).Utf8Mode = c.utf8;
  // The start value shows whether the method wrote anything. Rows that expect false list 42 again,
  // since a failed test must leave the variable as it was.
  Integer value = 42;
  // The value comes back through the second argument, and its meaning depends on the mode: "7"
  // leaves 8 in MARC-8 but 7 in UTF-8.
  EXPECT_EQ(record.CharIsNumeric(c.input, value), c.expected);
  EXPECT_EQ(value, c.value);
  // -99 asks for no value and is never written.
  Integer noValue = -99;
  EXPECT_EQ(record.CharIsNumeric(c.input, noValue), c.expected);
  EXPECT_EQ(noValue, -99);
  // Leaving out the second argument must not change the yes or no answer.
  EXPECT_EQ(record.CharIsNumeric(c.input), c.expected);
}

// An escape and the octet after it are passed over before the test: ESC b 5 looks at "5" and gives
// 5 + 1 = 6. With nothing after those two octets the answer is no. The literals are split as
// "\x1B"s + "b5" because a hex escape swallows every hex digit that follows, so "\x1Bb5" would be
// read as one oversized number.
INSTANTIATE_TEST_SUITE_P(
    Cases, CharIsNumericTest,
    ::testing::Values(
        // MARC-8 gives the digit plus one.
        NumericCase{"Marc8Seven", kMarc8, "7", true, 8},
        NumericCase{"Marc8Zero", kMarc8, "0", true, 1},
        NumericCase{"Marc8Nine", kMarc8, "9x", true, 10},
        NumericCase{"Marc8SubscriptThree", kMarc8, "\xD3", true, 4},
        NumericCase{"Marc8SubscriptZero", kMarc8, "\xD0", true, 1},
        NumericCase{"Marc8SuperscriptZero", kMarc8, "\xC0", true, 1},
        NumericCase{"Marc8SuperscriptNine", kMarc8, "\xC9", true, 10},
        NumericCase{"Marc8SuperscriptPlus", kMarc8, "\xCA", false, 42},
        NumericCase{"Marc8SubscriptParenthesis", kMarc8, "\xDD", false, 42},
        NumericCase{"Marc8Colon", kMarc8, ":", false, 42},
        NumericCase{"Marc8LetterFirst", kMarc8, "x7", false, 42},
        NumericCase{"Marc8Empty", kMarc8, "", false, 42},
        NumericCase{"Marc8EscapedDigit", kMarc8, "\x1B"s + "b5", true, 6},
        NumericCase{"Marc8EscapedSuperscript", kMarc8, "\x1Bp\xC2", true, 3},
        NumericCase{"Marc8EscapedDigitAndEscapeBack", kMarc8, "\x1B"s + "b5\x1Bs", false, 42},
        NumericCase{"Marc8EscapeThenEscape", kMarc8, "\x1B\x62\x1B", false, 42},
        NumericCase{"Marc8EscapeAlone", kMarc8, "\x1B", false, 42},
        NumericCase{"Marc8EscapeAndFinal", kMarc8, "\x1B\x62", false, 42},
        // The rest after the escape passes when it stands as a run in a list.
        NumericCase{"Marc8EscapedRunOfDigits", kMarc8, "\x1B"s + "b56", true, 6},
        NumericCase{"Marc8EscapedRunOutOfOrder", kMarc8, "\x1B"s + "b65", false, 42},
        NumericCase{"Utf8Seven", kUtf8, "7", true, 7}, NumericCase{"Utf8Zero", kUtf8, "0", true, 0},
        NumericCase{"Utf8ArabicIndicNine", kUtf8, "\xD9\xA9", true, 9},
        NumericCase{"Utf8EthiopicOne", kUtf8, "\xE1\x8D\xA9", true, 1},
        NumericCase{"Utf8TamilZeroFilled", kUtf8, "\xE0\xAF\xA6", true, 0},
        NumericCase{"Utf8SuperscriptTwo", kUtf8, "\xC2\xB2", false, 42},
        NumericCase{"Utf8FullwidthSeven", kUtf8, "\xEF\xBC\x97", false, 42},
        NumericCase{"Utf8Colon", kUtf8, ":", false, 42},
        NumericCase{"Utf8SubscriptD3IsNoDigit", kUtf8, "\xD3", false, 42},
        NumericCase{"Utf8BeyondBmpDigit", kUtf8, "\xF0\x9D\x9F\x8E", false, 42},
        NumericCase{"Utf8Empty", kUtf8, "", false, 42}),
    [](const auto &info) { return std::string(info.param.label); });

// The MARC-8 digit positions must follow the record object's superscript and subscript lists.
TEST(CharIsNumericMarc8, LegacyDigitsFollowTheRecordLists) {
  // Left in its initial MARC-8 mode; in UTF-8 mode a lone octet such as D3 is no digit.
  Utf8MarcRecordClass record;
  for (int digit = 0; digit < 10; ++digit) {
    // The index into the list is the digit itself, so position 3 must give 4 in both lists. The
    // views point into the record, which outlives the loop.
    for (std::string_view list : {record.LegacySuperscripts, record.LegacySubscripts}) {
      // Zero cannot pass for a result, since digit + 1 runs from 1 to 10, and it is not the -99
      // that would suppress the write.
      Integer value = 0;
      EXPECT_TRUE(record.CharIsNumeric(std::string(list.substr(digit, 1)), value));
      EXPECT_EQ(value, digit + 1);
    }
  }
  // Positions 10 to 13 come after the ten digits. Being in the same lists must not make these
  // signs numeric.
  for (int sign = 10; sign < 14; ++sign) {
    EXPECT_FALSE(record.CharIsNumeric(std::string(record.LegacySuperscripts.substr(sign, 1))));
    EXPECT_FALSE(record.CharIsNumeric(std::string(record.LegacySubscripts.substr(sign, 1))));
  }
}

// ---- StringIsNumeric ---------------------------------------------------------------------------

struct StringNumericCase {
  const char *label;
  bool utf8;
  std::string input;
  // Characters accepted besides digits: "-" lets "12-34" pass. It may hold characters of several
  // octets, as in the row that allows U+00B7.
  std::string allowed;
  bool expected;
};

class StringIsNumericTest : public ::testing::TestWithParam<StringNumericCase> {};

TEST_P(StringIsNumericTest, TestsEveryCharacter) {
  const StringNumericCase &c = GetParam();
  Utf8MarcRecordClass record;
  PartOf<CharacterSetState>(record).Utf8Mode = c.utf8;
  EXPECT_EQ(record.StringIsNumeric(c.input, c.allowed), c.expected);
}

// The modes disagree on empty text. MARC-8 says yes, while UTF-8 says no when nothing is allowed
// and yes once the allowed text is not empty. Escapes are not passed over here as in
// CharIsNumeric: ESC b 5 fails unless both ESC and "b" are allowed. D5 and C3 are digits as MARC-8
// octets but not as UTF-8 text.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringIsNumericTest,
    ::testing::Values(
        StringNumericCase{"Marc8Digits", kMarc8, "1234", "", true},
        StringNumericCase{"Marc8Hyphen", kMarc8, "12-34", "", false},
        StringNumericCase{"Marc8HyphenAllowed", kMarc8, "12-34", "-", true},
        StringNumericCase{"Marc8Empty", kMarc8, "", "", true},
        StringNumericCase{"Marc8LegacyDigits", kMarc8, "2\xD5\xC3", "", true},
        StringNumericCase{"Marc8LegacySign", kMarc8, "2\xCA", "", false},
        StringNumericCase{"Marc8EscapeOnlyWhenAllowed", kMarc8, "\x1B"s + "b5", "", false},
        StringNumericCase{"Marc8EscapeAllowed", kMarc8, "\x1B"s + "b5", "\x1B\x62", true},
        StringNumericCase{"Utf8Digits", kUtf8, "1234", "", true},
        StringNumericCase{"Utf8Hyphen", kUtf8, "12-34", "", false},
        StringNumericCase{"Utf8HyphenAllowed", kUtf8, "12-34", "-", true},
        StringNumericCase{"Utf8EmptyNoneAllowed", kUtf8, "", "", false},
        StringNumericCase{"Utf8EmptyAnyAllowed", kUtf8, "", "x", true},
        StringNumericCase{"Utf8OtherScripts", kUtf8, "1\xD9\xA2\xE0\xA5\xAC", "", true},
        StringNumericCase{"Utf8SuperscriptTwo", kUtf8, "1\xC2\xB2", "", false},
        StringNumericCase{"Utf8AllowedMultiOctet", kUtf8, "1\xC2\xB7\x32", "\xC2\xB7", true},
        StringNumericCase{"Utf8LegacyOctetsAreNotDigits", kUtf8, "2\xD5\xC3", "", false},
        StringNumericCase{"Utf8TruncatedAtEnd", kUtf8, "12\xC3", "", false},
        StringNumericCase{"Utf8BeyondBmp", kUtf8, "1\xF0\x9D\x9F\x8E", "", false}),
    [](const auto &info) { return std::string(info.param.label); });

// Positions are wide: texts far beyond 32,767 octets are tested to their last character.
TEST(StringIsNumericLongText, TestsBeyondSixteenBitPositions) {
  Utf8MarcRecordClass record;
  // At 40,000 octets the text is longer than a signed 16-bit position can count.
  const std::string digits(40000, '7');
  for (bool utf8 : {false, true}) {
    PartOf<CharacterSetState>(record).Utf8Mode = utf8;
    EXPECT_TRUE(record.StringIsNumeric(digits)) << utf8;
    // The one bad character stands at position 40,000, so the answer is right only if the walk
    // gets that far.
    EXPECT_FALSE(record.StringIsNumeric(digits + "x")) << utf8;
    // With the hyphen in the middle the text has 80,001 octets, which exceeds the unsigned 16-bit
    // range as well.
    EXPECT_TRUE(record.StringIsNumeric(digits + "-" + digits, "-")) << utf8;
  }
  PartOf<CharacterSetState>(record).Utf8Mode = true;
  std::string arabic;
  // 20,000 characters of two octets make 40,000 octets. The character count alone would still fit
  // in 16 bits, but the octet position does not.
  for (int i = 0; i < 20000; ++i) {
    arabic += "\xD9\xA3";
  }
  EXPECT_TRUE(record.StringIsNumeric(arabic));
  // After a full pass the character object still holds the last digit and has not run on to the
  // empty character.
  EXPECT_EQ(record.CharObj().Utf8Char(), "\xD9\xA3");
}

// ---- LastNondiacriticCharacter -----------------------------------------------------------------

struct LastCase {
  const char *label;
  bool utf8;
  std::string input;
  // Empty when the text is empty or, in UTF-8, when it consists of nothing but skipped marks.
  std::string expected;
};

class LastNondiacriticTest : public ::testing::TestWithParam<LastCase> {};

TEST_P(LastNondiacriticTest, FindsLastCharacterThatIsNoMark) {
  const LastCase &c = GetParam();
  Utf8MarcRecordClass record;
  PartOf<CharacterSetState>(record).Utf8Mode = c.utf8;
  // Being const, the copy can be passed only while the method does not ask for a modifiable
  // reference.
  const std::string input = c.input;
  EXPECT_EQ(record.LastNondiacriticCharacter(input), c.expected);
  EXPECT_EQ(input, c.input);
}

// MARC-8 puts marks before their letter, so the last octet is the answer even if it is a mark:
// "e\xE2" gives E2. In UTF-8 marks follow, and the walk goes backwards: from "ab" with U+0301 and
// U+0323 it skips both and gives "b". Nonspacing marks are skipped, but the spacing mark U+0903
// and the enclosing mark U+20DD end the walk and are returned.
INSTANTIATE_TEST_SUITE_P(
    Cases, LastNondiacriticTest,
    ::testing::Values(LastCase{"Marc8Plain", kMarc8, "abc", "c"},
                      LastCase{"Marc8MarkBeforeLetter", kMarc8, "\xE2\x65", "e"},
                      LastCase{"Marc8MarkLast", kMarc8, "e\xE2", "\xE2"},
                      LastCase{"Marc8Empty", kMarc8, "", ""},
                      LastCase{"Utf8OneMark", kUtf8, "e\xCC\x81", "e"},
                      LastCase{"Utf8TwoMarks", kUtf8, "ab\xCC\x81\xCC\xA3", "b"},
                      LastCase{"Utf8MultiOctetBase", kUtf8, "x\xC3\xA9\xCC\x81", "\xC3\xA9"},
                      LastCase{"Utf8OnlyMark", kUtf8, "\xCC\x81", ""},
                      LastCase{"Utf8OnlyMarks", kUtf8, "\xCC\x81\xCC\xA3\xE0\xA4\x81", ""},
                      LastCase{"Utf8Empty", kUtf8, "", ""},
                      LastCase{"Utf8SpacingMarkEnds", kUtf8, "a\xE0\xA4\x83", "\xE0\xA4\x83"},
                      LastCase{"Utf8EnclosingMarkEnds", kUtf8, "a\xE2\x83\x9D", "\xE2\x83\x9D"},
                      LastCase{"Utf8NoMark", kUtf8, "ab\xE2\x82\xAC", "\xE2\x82\xAC"},
                      LastCase{"Utf8BeyondBmp", kUtf8, "a\xF0\x90\x90\x80", "\xF0\x90\x90\x80"},
                      LastCase{"Utf8TruncatedAtEnd", kUtf8, "e\xE2\x80", "\x80"},
                      // Octets that start no character are characters of their own.
                      LastCase{"Utf8StrayContinuations", kUtf8, "ab\x80\x80", "\x80"}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(LastNondiacriticLongText, WalksBackBeyondSixteenBitPositions) {
  Utf8MarcRecordClass record;
  PartOf<CharacterSetState>(record).Utf8Mode = true;
  // The "x" before the base letter shows that the walk stops at "b" and does not slide to the
  // start of the text.
  std::string text = "xb";
  for (int i = 0; i < 20000; ++i) {
    text += "\xCC\x81";
  }
  EXPECT_EQ(record.LastNondiacriticCharacter(text), "b");
  // The search leaves the character object on the character it returned, not on the last mark it
  // skipped.
  EXPECT_EQ(record.CharObj().Utf8Char(), "b");
}

// ---- The character object after a test --------------------------------------------------------

TEST(CharacterTestsCharObject, LeftOnTheCharacterExamined) {
  Utf8MarcRecordClass record;
  PartOf<CharacterSetState>(record).Utf8Mode = true;
  // The trailing "x" checks that the object takes up the first character, U+00C9 with its two
  // octets, and nothing more.
  EXPECT_TRUE(record.CharIsUpper("\xC3\x89x"));
  EXPECT_EQ(record.CharObj().Utf8Char(), "\xC3\x89");
  // The test stops at the first character that fails, so the object stays on "a" and does not
  // reach "3".
  EXPECT_FALSE(record.StringIsNumeric("12a3"));
  EXPECT_EQ(record.CharObj().Utf8Char(), "a");
  // In MARC-8 mode the character object is not used.
  PartOf<CharacterSetState>(record).Utf8Mode = false;
  EXPECT_TRUE(record.CharIsLower("q"));
  // The "a" is left over from the UTF-8 call above, so this check depends on the order of the
  // calls; "q" must not have replaced it.
  EXPECT_EQ(record.CharObj().Utf8Char(), "a");
}

} // namespace
} // namespace vellum
