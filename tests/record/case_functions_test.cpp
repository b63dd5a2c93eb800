#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "record/utf8_char.h"
#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "support/record_state.h"

namespace vellum {
namespace {

using namespace std::string_literals;

enum class Fn { kUCase, kLCase, kUFirst, kUFirstHyphens, kLFirst };

struct CaseCase {
  const char *label;
  bool utf8;
  Fn fn;
  std::string input;
  std::string expected;
};

std::string Apply(Utf8MarcRecordClass &record, Fn fn, const std::string &text) {
  switch (fn) {
  case Fn::kUCase:
    return record.SafeUCase(text);
  case Fn::kLCase:
    return record.SafeLCase(text);
  case Fn::kUFirst:
    return record.UCaseFirstWord(text);
  case Fn::kUFirstHyphens:
    return record.UCaseFirstWord(text, true);
  case Fn::kLFirst:
    return record.LCaseFirstWord(text);
  }
  return {};
}

class CaseFunctionsTest : public ::testing::TestWithParam<CaseCase> {};

TEST_P(CaseFunctionsTest, GivesExpectedText) {
  const CaseCase &c = GetParam();
  Utf8MarcRecordClass record;
  PartOf<CharacterSetState>(record).Utf8Mode = c.utf8;
  EXPECT_EQ(Apply(record, c.fn, c.input), c.expected);
}

constexpr bool kMarc8 = false;
constexpr bool kUtf8 = true;

// A delimiter followed by a code reads as a subfield start in the cases below.
using test_support::kSf;

INSTANTIATE_TEST_SUITE_P(
    Marc8, CaseFunctionsTest,
    ::testing::Values(
        CaseCase{"UCaseAscii", kMarc8, Fn::kUCase, "abc xyz!", "ABC XYZ!"},
        CaseCase{"UCaseKeepsSpecialSmall", kMarc8, Fn::kUCase, "\xB1\x61", "\xB1\x41"},
        CaseCase{"UCaseEmpty", kMarc8, Fn::kUCase, "", ""},
        CaseCase{"LCaseAscii", kMarc8, Fn::kLCase, "ABC", "abc"},
        CaseCase{"LCaseSpecialCapital", kMarc8, Fn::kLCase, "\xA1\x42\xAC\xAD", "\xB1\x62\xBC\xBD"},
        CaseCase{"LCaseEmpty", kMarc8, Fn::kLCase, "", ""},
        CaseCase{"LFirstThe", kMarc8, Fn::kLFirst, kSf + "aThe cat", kSf + "athe cat"},
        CaseCase{"LFirstParenthesis", kMarc8, Fn::kLFirst, kSf + "a(The)", kSf + "a(the)"},
        CaseCase{"LFirstDigitEnds", kMarc8, Fn::kLFirst, kSf + "a1st Ave", kSf + "a1st Ave"},
        CaseCase{"LFirstAlreadySmall", kMarc8, Fn::kLFirst, kSf + "athe cat", kSf + "athe cat"},
        CaseCase{"LFirstSpecial", kMarc8, Fn::kLFirst, "\xA2K", "\xB2K"},
        CaseCase{"LFirstNoLinkagePass", kMarc8, Fn::kLFirst, kSf + "6X" + kSf + "aThe",
                 kSf + "6x" + kSf + "aThe"},
        CaseCase{"UFirstPassesLinkage", kMarc8, Fn::kUFirst, kSf + "6245-01" + kSf + "athe cat",
                 kSf + "6245-01" + kSf + "aThe cat"},
        CaseCase{"UFirstLinkageWithoutNextSubfield", kMarc8, Fn::kUFirst, kSf + "6abc",
                 kSf + "6Abc"},
        CaseCase{"UFirstCurrencyEnds", kMarc8, Fn::kUFirst, kSf + "a$5 bill", kSf + "a$5 bill"},
        CaseCase{"UFirstPoundEnds", kMarc8, Fn::kUFirst, "\xB9x", "\xB9x"},
        CaseCase{"UFirstHyphenEnds", kMarc8, Fn::kUFirst, "-x", "-x"},
        CaseCase{"UFirstPlusMinusEnds", kMarc8, Fn::kUFirst, "\xABx", "\xABx"},
        CaseCase{"UFirstSpecialSmall", kMarc8, Fn::kUFirst, "\xB2k", "\xA2k"},
        CaseCase{"UFirstPassesDiacritic", kMarc8, Fn::kUFirst, "\xE2\x65", "\xE2\x45"},
        CaseCase{"UFirstPassesBlanks", kMarc8, Fn::kUFirst, "  \"x", "  \"X"},
        CaseCase{"UFirstCapitalEnds", kMarc8, Fn::kUFirst, "Abc def", "Abc def"},
        CaseCase{"UFirstSpecialCapitalEnds", kMarc8, Fn::kUFirst, "\xA2k", "\xA2k"},
        CaseCase{"UFirstHyphensIgnored", kMarc8, Fn::kUFirstHyphens, "jean-paul", "Jean-paul"},
        CaseCase{"UFirstOnlyDelimiterAndCode", kMarc8, Fn::kUFirst, kSf + "a", kSf + "a"},
        CaseCase{"UFirstLoneDelimiter", kMarc8, Fn::kUFirst, kSf, kSf},
        CaseCase{"UFirstEmpty", kMarc8, Fn::kUFirst, "", ""},
        CaseCase{"LFirstEmpty", kMarc8, Fn::kLFirst, "", ""}),
    [](const auto &info) { return std::string(info.param.label); });

INSTANTIATE_TEST_SUITE_P(
    Utf8, CaseFunctionsTest,
    ::testing::Values(
        CaseCase{"UCaseLatin", kUtf8, Fn::kUCase, "abc\xC3\xA9", "ABC\xC3\x89"},
        CaseCase{"UCaseSharpSStays", kUtf8, Fn::kUCase, "stra\xC3\x9F\x65", "STRA\xC3\x9F\x45"},
        CaseCase{"UCaseDotlessI", kUtf8, Fn::kUCase, "\xC4\xB1", "I"},
        CaseCase{"UCaseLongS", kUtf8, Fn::kUCase, "\xC5\xBF", "S"},
        CaseCase{"UCaseYpogegrammeni", kUtf8, Fn::kUCase, "\xE1\xBE\x80", "\xE1\xBE\x88"},
        CaseCase{"UCaseFinalSigma", kUtf8, Fn::kUCase, "\xCF\x82", "\xCE\xA3"},
        CaseCase{"UCaseBeyondBmpStays", kUtf8, Fn::kUCase, "a\xF0\x90\x90\xA8z",
                 "A\xF0\x90\x90\xA8Z"},
        CaseCase{"UCaseMalformedStays", kUtf8, Fn::kUCase, "\x80\x61\xC3\xC0\x62\xC1\x81\xC3",
                 "\x80\x41\xC3\xC0\x42\xC1\x81\xC3"},
        CaseCase{"UCaseEmpty", kUtf8, Fn::kUCase, "", ""},
        CaseCase{"LCaseDottedCapitalI", kUtf8, Fn::kLCase, "\xC4\xB0", "i"},
        CaseCase{"LCaseSigma", kUtf8, Fn::kLCase, "\xCE\xA3", "\xCF\x83"},
        CaseCase{"LCaseKelvinAndOhm", kUtf8, Fn::kLCase, "\xE2\x84\xAA\xE2\x84\xA6", "k\xCF\x89"},
        CaseCase{"LCaseFullwidth", kUtf8, Fn::kLCase, "\xEF\xBC\xA1", "\xEF\xBD\x81"},
        CaseCase{"LCaseCherokeeStays", kUtf8, Fn::kLCase, "\xE1\x8E\xA0\x41", "\xE1\x8E\xA0\x61"},
        CaseCase{"LCaseEmpty", kUtf8, Fn::kLCase, "", ""},
        CaseCase{"UFirstAccented", kUtf8, Fn::kUFirst, kSf + "a\xC3\xA9t\xC3\xA9",
                 kSf + "a\xC3\x89t\xC3\xA9"},
        CaseCase{"UFirstPassesLinkage", kUtf8, Fn::kUFirst, kSf + "6245-01" + kSf + "athe cat",
                 kSf + "6245-01" + kSf + "aThe cat"},
        CaseCase{"UFirstCurrencyEnds", kUtf8, Fn::kUFirst, kSf + "a$5 bill", kSf + "a$5 bill"},
        CaseCase{"UFirstMathEnds", kUtf8, Fn::kUFirst, "+a", "+a"},
        CaseCase{"UFirstTitlecaseEnds", kUtf8, Fn::kUFirst, "\xE1\xBE\x88x", "\xE1\xBE\x88x"},
        // Unlike MARC-8, the hyphen (Pd) is passed over, and so are letters of other kinds.
        CaseCase{"UFirstPassesHyphen", kUtf8, Fn::kUFirst, "-a", "-A"},
        CaseCase{"UFirstPassesOtherLetter", kUtf8, Fn::kUFirst, "\xD7\x90"s + "abc",
                 "\xD7\x90"s + "Abc"},
        CaseCase{"UFirstPassesCompatibility", kUtf8, Fn::kUFirst, "\xC2\xB2x\xEF\xAC\x81",
                 "\xC2\xB2X\xEF\xAC\x81"},
        CaseCase{"UFirstPassesBeyondBmp", kUtf8, Fn::kUFirst, "\xF0\x9D\x90\x80\x61",
                 "\xF0\x9D\x90\x80\x41"},
        CaseCase{"UFirstPassesMalformed", kUtf8, Fn::kUFirst, "\x80\x61", "\x80\x41"},
        CaseCase{"UFirstSmallWithoutCapitalEnds", kUtf8, Fn::kUFirst, "\xC3\x9Fx", "\xC3\x9Fx"},
        CaseCase{"UFirstDigitEnds", kUtf8, Fn::kUFirst, "1st", "1st"},
        CaseCase{"UFirstArabicDigitEnds", kUtf8, Fn::kUFirst, "\xD9\xA1x", "\xD9\xA1x"},
        CaseCase{"UFirstTruncatedAtEnd", kUtf8, Fn::kUFirst, " \xC3", " \xC3"},
        CaseCase{"UFirstOnlyDelimiterAndCode", kUtf8, Fn::kUFirst, kSf + "a", kSf + "a"},
        CaseCase{"UFirstEmpty", kUtf8, Fn::kUFirst, "", ""},
        CaseCase{"HyphensFirstSubfieldOnly", kUtf8, Fn::kUFirstHyphens, "jean-paul" + kSf + "bx-y",
                 "Jean-Paul" + kSf + "bx-y"},
        CaseCase{"NoHyphensWhenNotAsked", kUtf8, Fn::kUFirst, "jean-paul" + kSf + "bx-y",
                 "Jean-paul" + kSf + "bx-y"},
        CaseCase{"HyphensRunsAndEnd", kUtf8, Fn::kUFirstHyphens, "a--b-\xC3\xA9-",
                 "A--B-\xC3\x89-"},
        CaseCase{"HyphensAfterUndecidedWord", kUtf8, Fn::kUFirstHyphens, "1-a", "1-A"},
        CaseCase{"HyphensSkipLinkagePrefix", kUtf8, Fn::kUFirstHyphens, kSf + "6x-y" + kSf + "aa-b",
                 kSf + "6x-y" + kSf + "aA-B"},
        CaseCase{"HyphensNotBeforeCapitalOrMark", kUtf8, Fn::kUFirstHyphens, "a-B-\xCC\x81x",
                 "A-B-\xCC\x81x"},
        CaseCase{"LFirstThe", kUtf8, Fn::kLFirst, kSf + "aThe cat", kSf + "athe cat"},
        CaseCase{"LFirstAccented", kUtf8, Fn::kLFirst, "(\xC3\x89t\xC3\xA9", "(\xC3\xA9t\xC3\xA9"},
        CaseCase{"LFirstTitlecaseEnds", kUtf8, Fn::kLFirst, "\xE1\xBE\x88X", "\xE1\xBE\x88X"},
        CaseCase{"LFirstDottedCapitalI", kUtf8, Fn::kLFirst, "\xC4\xB0x", "ix"},
        CaseCase{"LFirstNoLinkagePass", kUtf8, Fn::kLFirst, kSf + "6X" + kSf + "aThe",
                 kSf + "6x" + kSf + "aThe"},
        CaseCase{"LFirstDigitEnds", kUtf8, Fn::kLFirst, kSf + "a1st Ave", kSf + "a1st Ave"},
        CaseCase{"LFirstEmpty", kUtf8, Fn::kLFirst, "", ""}),
    [](const auto &info) { return std::string(info.param.label); });

// The walks over text decode each character straight from the tables; they must agree with the
// character object's own answers for every character of U+0000-FFFF.
TEST(CaseFunctionsAgreement, EveryBmpCharacterMatchesTheCharacterObject) {
  Utf8MarcRecordClass record;
  PartOf<CharacterSetState>(record).Utf8Mode = true;
  Utf8CharClass ch;
  for (unsigned cp = 0; cp <= 0xFFFF; ++cp) {
    ch.UcsChar(std::string{static_cast<char>(cp >> 8), static_cast<char>(cp & 0xFF)});
    const std::string octets = ch.Utf8Char();
    const std::string upper = ch.Utf8CharUCase();
    const std::string lower = ch.Utf8CharLCase();
    const std::string category = ch.Utf8CharCategory();
    ASSERT_EQ(record.SafeUCase(octets), upper) << std::hex << cp;
    ASSERT_EQ(record.SafeLCase(octets), lower) << std::hex << cp;
    ASSERT_EQ(record.UCaseFirstWord(octets), category == "Ll" ? upper : octets) << std::hex << cp;
    ASSERT_EQ(record.LCaseFirstWord(octets), category == "Lu" ? lower : octets) << std::hex << cp;
  }
}

// The MARC-8 walks must treat every octet as the record object's letter and sign lists say.
TEST(CaseFunctionsAgreement, EveryMarc8OctetFollowsTheLetterLists) {
  Utf8MarcRecordClass record;
  const auto in = [](std::string_view list, char c) { return list.find(c) != std::string::npos; };
  for (unsigned value = 0; value < 256; ++value) {
    const char c = static_cast<char>(value);
    const std::string octet(1, c);
    const std::size_t asciiLower = record.AsciiLowerLetters.find(c);
    const std::size_t asciiUpper = record.AsciiUpperLetters.find(c);
    const std::size_t specialLower = record.Marc8SpecialLowerLetters.find(c);
    const std::size_t specialUpper = record.Marc8SpecialUpperLetters.find(c);

    std::string upper = octet;
    std::string lower = octet;
    std::string firstUpper = octet;
    std::string firstLower = octet;
    if (asciiLower != std::string::npos) {
      upper = firstUpper = std::string(1, record.AsciiUpperLetters[asciiLower]);
    } else if (specialLower != std::string::npos) {
      firstUpper = std::string(1, record.Marc8SpecialUpperLetters[specialLower]);
    }
    if (asciiUpper != std::string::npos) {
      lower = firstLower = std::string(1, record.AsciiLowerLetters[asciiUpper]);
    } else if (specialUpper != std::string::npos) {
      lower = firstLower = std::string(1, record.Marc8SpecialLowerLetters[specialUpper]);
    }
    const bool decides = firstUpper != octet || firstLower != octet || (c >= '0' && c <= '9') ||
                         in(record.CurrencySigns, c) || in(record.MathSigns, c);
    EXPECT_EQ(record.SafeUCase(octet), upper) << value;
    EXPECT_EQ(record.SafeLCase(octet), lower) << value;
    if (c == kSf[0]) {
      continue; // a delimiter starts a subfield code, tested above
    }
    // An octet that decides hides the letter after it; any other is passed over.
    EXPECT_EQ(record.UCaseFirstWord(octet + "a"), firstUpper + (decides ? "a" : "A")) << value;
    EXPECT_EQ(record.LCaseFirstWord(octet + "A"), firstLower + (decides ? "A" : "a")) << value;
  }
}

TEST(CaseFunctionsCharObject, LeftOnTheLastCharacterExamined) {
  Utf8MarcRecordClass record;
  PartOf<CharacterSetState>(record).Utf8Mode = true;
  record.SafeUCase("ab\xC3\xA9");
  EXPECT_EQ(record.CharObj().Utf8Char(), "\xC3\xA9");
  record.UCaseFirstWord(kSf + "a  bcd");
  EXPECT_EQ(record.CharObj().Utf8Char(), "b");
  record.LCaseFirstWord("(\xC3\x89t\xC3\xA9");
  EXPECT_EQ(record.CharObj().Utf8Char(), "\xC3\x89");
  EXPECT_EQ(record.CharObj().Utf8CharCategory(), "Lu");
}

// Positions are wide: texts far beyond 32,767 octets are walked to their end.
TEST(CaseFunctionsLongText, WalksPastSixteenBitPositions) {
  Utf8MarcRecordClass record;
  const std::string blanks(40000, ' ');
  for (bool utf8 : {false, true}) {
    PartOf<CharacterSetState>(record).Utf8Mode = utf8;
    EXPECT_EQ(record.UCaseFirstWord(kSf + "a" + blanks + "x"), kSf + "a" + blanks + "X");
    EXPECT_EQ(record.LCaseFirstWord(blanks + "X"), blanks + "x");
    std::string text;
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
      text += "a\xC3\xA9";
      expected += utf8 ? "A\xC3\x89" : "A\xC3\xA9";
    }
    EXPECT_EQ(record.SafeUCase(text), expected);
  }
  PartOf<CharacterSetState>(record).Utf8Mode = true;
  EXPECT_EQ(record.UCaseFirstWord(blanks + "a-b-c", true), blanks + "A-B-C");
}

} // namespace
} // namespace vellum
