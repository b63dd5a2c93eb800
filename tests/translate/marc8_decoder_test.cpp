#include "translate/marc8_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "record/utf8_char.h"
#include "support/utf8_text.h"

namespace vellum::marc8 {
namespace {

constexpr char32_t kFails = 0; // the decoder gives no character

using test_support::Utf8Of;

struct Case {
  const char *designation;
  std::string character;
  char32_t expected; // kFails when the call must fail
  bool changed;
  const char *setIn = "M";
};

void Check(const Case &c) {
  SCOPED_TRACE(::testing::Message() << "designation \"" << c.designation << "\", set " << c.setIn
                                    << ", character " << ::testing::PrintToString(c.character));
  const Decoded decoded = DecodeCharacter(c.setIn, c.designation, c.character);
  if (c.expected == kFails) {
    EXPECT_TRUE(decoded.error);
    EXPECT_EQ(decoded.size, 0);
    EXPECT_FALSE(decoded.changed);
    return;
  }
  EXPECT_FALSE(decoded.error);
  EXPECT_EQ(decoded.View(), Utf8Of(c.expected));
  EXPECT_EQ(decoded.changed, c.changed);
}

std::string Octet(unsigned value) { return std::string(1, static_cast<char>(value)); }

TEST(Marc8DecoderTest, EveryDesignationReachesItsSetWithItsShift) {
  const Case cases[] = {
      // Latin: the table holds both halves; "(!E" lifts low octets into the high half.
      {"1", "A", U'A', false},
      {"1", Octet(0xE8), 0x0308, true},
      {"s", Octet(0xA1), 0x0141, true},
      {"(B", "z", U'z', false},
      {")!E", "A", U'A', false},
      {")!E", Octet(0xB1), 0x0142, true},
      {"(!E", "!", 0x0141, true},
      {"(!E", Octet(0xA1), 0x0141, true},
      {"(!E", "A", 0x2113, true},
      // Greek symbols, subscripts, superscripts.
      {"2", "a", 0x03B1, true},
      {"g", "c", 0x03B3, true},
      {"g", "d", kFails, false},
      {"g", Octet(0xE1), kFails, false},
      {"3", "9", 0x2089, true},
      {"b", "(", 0x208D, true},
      {"4", "9", 0x2079, true},
      {"p", "1", 0x00B9, true},
      // Basic Hebrew: its G1 designation takes both forms, the others the low form only.
      {"5", "9", U'9', false},
      {"(2", "`", 0x05D0, true},
      {")2", "`", 0x05D0, true},
      {")2", Octet(0xE0), 0x05D0, true},
      {"(2", Octet(0xE0), kFails, false},
      {"5", Octet(0xE0), kFails, false},
      // Basic Cyrillic: never by the short code "6".
      {"(N", "A", 0x0430, true},
      {")N", "A", 0x0430, true},
      {")N", Octet(0xC1), 0x0430, true},
      {"(N", Octet(0xC1), kFails, false},
      {"6", "A", kFails, false},
      // Extended Cyrillic: its G0 designation takes both forms, the others the high form only.
      {"(Q", "@", 0x0491, true},
      {"(Q", Octet(0xC0), 0x0491, true},
      {":", Octet(0xC0), 0x0491, true},
      {")Q", Octet(0xF3), 0x046A, true},
      {":", "@", kFails, false},
      {")Q", "@", kFails, false},
      // Basic Arabic: digits are Arabic-Indic, so they change.
      {"7", "0", 0x0660, true},
      {"(3", "A", 0x0621, true},
      {")3", Octet(0xC1), 0x0621, true},
      {"(3", Octet(0xC1), kFails, false},
      {"7", "@", kFails, false},
      // Extended Arabic, the joiners included.
      {";", Octet(0xF3), 0x06CB, true},
      {")4", Octet(0x8D), 0x200D, true},
      {";", Octet(0x8E), 0x200C, true},
      {"(4", "s", 0x06CB, true},
      {";", "s", kFails, false},
      // Basic Greek.
      {"8", "~", 0x03E1, true},
      {"(S", "a", 0x03B1, true},
      {")S", Octet(0xE1), 0x03B1, true},
      {"(S", Octet(0xE1), kFails, false},
  };
  for (const Case &c : cases)
    Check(c);
}

TEST(Marc8DecoderTest, UnacceptedDesignationsFailForEveryCharacter) {
  const char *const refused[] = {"6", "$,1", "", "S", "(b", "$)1", " 1", "1 ", "(!e", "B", "0"};
  for (const char *designation : refused) {
    for (const std::string &character : {std::string("A"), Octet(0xE8), std::string("!0!")}) {
      Check({designation, character, kFails, false});
    }
  }
}

TEST(Marc8DecoderTest, BlankUnderEveryDesignation) {
  const struct {
    const char *designation;
    char32_t expected;
  } cases[] = {
      {"1", U' '},
      {"s", U' '},
      {"(B", U' '},
      {"2", kFails},
      {"g", kFails},
      {"3", kFails},
      {"b", kFails},
      {"4", kFails},
      {"p", kFails},
      {")2", U' '},
      {"5", U' '},
      {"(2", U' '},
      {")N", U' '},
      {"(N", U' '},
      {"(Q", kFails},
      {":", U' '},
      {")Q", U' '},
      {")3", U' '},
      {"7", U' '},
      {"(3", U' '},
      {"(4", kFails},
      {";", U' '},
      {")4", U' '},
      {")S", U' '},
      {"8", U' '},
      {"(S", U' '},
      {"9", U' '},
      {"$1", U' '},
      {")!E", U' '},
      // "(!E" reads the blank as 0xA0, which ANSEL leaves free.
      {"(!E", kFails},
  };
  for (const auto &c : cases)
    Check({c.designation, " ", c.expected, false});
  // A high blank under a G1 designation of a basic set is brought down to the blank.
  Check({")2", Octet(0xA0), U' ', false});
  Check({")N", Octet(0xA1), U'!', false});
}

TEST(Marc8DecoderTest, LatinControlsAndSeparators) {
  const struct {
    unsigned octet;
    char32_t expected;
  } cases[] = {
      {0x00, kFails}, {0x0A, kFails}, {0x1A, kFails}, {0x1B, 0x1B},
      {0x1C, kFails}, {0x1D, 0x1D},   {0x1E, 0x1E},   {0x1F, 0x1F},
      {0x7F, kFails}, {0x80, kFails}, {0x88, 0x0098}, {0x89, 0x009C},
      {0x8D, 0x200D}, {0x8E, 0x200C}, {0x91, kFails}, {0xFF, kFails},
  };
  for (const auto &c : cases) {
    for (const char *setIn : {"M", "O", "V"}) {
      Check({"1", Octet(c.octet), c.expected, c.expected != c.octet, setIn});
    }
  }
}

TEST(Marc8DecoderTest, OnlyTheExactSetVChangesTheLatinSet) {
  const Case cases[] = {
      {"1", Octet(0xBE), 0x2113, true, "M"},
      {"1", Octet(0xBE), 0x2113, true, "O"},
      {"1", Octet(0xBE), 0x03B2, true, "V"},
      {"1", Octet(0xBE), 0x2113, true, "v"},
      {"1", Octet(0xBE), 0x2113, true, "VV"},
      {"1", Octet(0xBE), 0x2113, true, ""},
      {"1", Octet(0xC1), 0x2113, true, "M"},
      {"1", Octet(0xC1), 0x00B9, true, "V"},
      {"1", Octet(0x90), kFails, false, "M"},
      {"1", Octet(0x90), 0x00B0, true, "V"},
      {"1", Octet(0x96), 0x00A1, true, "V"},
      {"1", Octet(0x97), kFails, false, "V"},
      {"1", Octet(0xA0), kFails, false, "O"},
      {"1", Octet(0xA0), 0x2113, true, "V"},
      {"1", Octet(0xC7), 0x00DF, true, "M"},
      {"1", Octet(0xC7), 0x2077, true, "V"},
      {"1", Octet(0xC8), 0x20AC, true, "O"},
      {"1", Octet(0xC8), 0x2078, true, "V"},
      {"1", Octet(0xC9), 0x2079, true, "M"},
      {"1", Octet(0xC9), 0x2079, true, "V"},
      {"1", Octet(0xC9), 0x2079, true, "O"},
      {"1", Octet(0xAF), 0x03B1, true, "V"},
      // Through "(!E" the "V" rows apply to the lifted octet: the blank becomes 0xA0.
      {"(!E", " ", 0x2113, true, "V"},
      // No other set has "V" rows.
      {")N", Octet(0xC1), 0x0430, true, "V"},
      {"8", "b", 0x03B2, true, "V"},
  };
  for (const Case &c : cases)
    Check(c);
}

TEST(Marc8DecoderTest, CharacterLength) {
  const Case cases[] = {
      {"1", "", kFails, false},
      {"1", "AB", kFails, false},
      {"(2", "", kFails, false},
      {")2", "AB", kFails, false},
      {"9", "", kFails, false},
      // A shift that applies puts the shifted first octet in place of the whole character.
      {"(Q", "AB", 0x0452, true},
      {")2", Octet(0xE0) + "xy", 0x05D0, true},
  };
  for (const Case &c : cases)
    Check(c);
}

TEST(Marc8DecoderTest, EaccTakesThreeOctets) {
  const Case cases[] = {
      {"9", "!0!", 0x4E00, true},
      {"$1", "!0!", 0x4E00, true},
      {"$1", "!# ", 0x3000, true},  // the only code with a blank in it
      {"$1", "!#!", 0x3000, true},  // a second code of the same character
      {"$1", "!*!", 0xE8D0, true},  // private use comes out like any other value
      {"$1", "pwq", 0x9EE2, true},  // the last code
      {"$1", "!uY", 0x212C4, true}, // beyond the Basic Multilingual Plane
      {"$1", "\"*4", 0x2251B, true},
      {"$1", "\"39", 0x22C4D, true},
      {"$1", " ", U' ', false},
      {"$1", "!#", kFails, false},
      {"$1", "!0!!", kFails, false},
      {"$1", "   ", kFails, false},
      {"$1", std::string("!#\x1F"), kFails, false}, // below the first code
      {"$1", "pwr", kFails, false},                 // above the last
      {"$1", Octet(0xA1) + Octet(0xB0) + Octet(0xA1), kFails, false},
  };
  for (const Case &c : cases)
    Check(c);
  EXPECT_EQ(DecodeCharacter("M", "$1", "!uY").size, 4);
  EXPECT_EQ(DecodeCharacter("M", "$1", "!0!").View(), "\xE4\xB8\x80");
}

TEST(Marc8DecoderTest, DesignationOverloadAgreesWithTheNamedOne) {
  const Designation extendedCyrillicG0 = *FindDesignation("(Q");
  const Decoded byValue = DecodeCharacter(extendedCyrillicG0, "@", false);
  EXPECT_EQ(byValue.View(), Utf8Of(0x0491));
  const Designation latin = *FindDesignation("s");
  EXPECT_EQ(DecodeCharacter(latin, Octet(0xBE), true).View(), Utf8Of(0x03B2));
  EXPECT_EQ(DecodeCharacter(latin, Octet(0xBE), false).View(), Utf8Of(0x2113));
}

TEST(Marc8DecoderTest, CharacterObjectSetsEveryOutputOnEveryCall) {
  const Utf8CharClass character;
  std::string utf8 = "left over";
  bool changed = true;
  bool error = true;
  character.TranslateMarc2Utf8OneCharacter("M", "1", Octet(0xE8), utf8, changed, error);
  EXPECT_EQ(utf8, Utf8Of(0x0308));
  EXPECT_TRUE(changed);
  EXPECT_FALSE(error);

  character.TranslateMarc2Utf8OneCharacter("M", "1", "A", utf8, changed, error);
  EXPECT_EQ(utf8, "A");
  EXPECT_FALSE(changed);
  EXPECT_FALSE(error);

  utf8 = "left over";
  changed = true;
  character.TranslateMarc2Utf8OneCharacter("M", "6", "A", utf8, changed, error);
  EXPECT_EQ(utf8, "");
  EXPECT_FALSE(changed);
  EXPECT_TRUE(error);

  character.TranslateMarc2Utf8OneCharacter("V", "$1", "!uY", utf8, changed, error);
  EXPECT_EQ(utf8, Utf8Of(0x212C4));
  EXPECT_TRUE(changed);
  EXPECT_FALSE(error);
}

TEST(Marc8DecoderTest, WholeLatinStringConversion) {
  const struct {
    std::string in;
    const char *setIn;
    std::string expected;
  } cases[] = {
      {"", "M", ""},
      {"A" + Octet(0xE8) + "b", "M", "Ab" + Utf8Of(0x0308)},
      {Octet(0xE8) + "A", "M", "A" + Utf8Of(0x0308)},
      // Several marks keep their order and follow the next other octet.
      {Octet(0xE8) + Octet(0xE1) + "a", "M", "a" + Utf8Of(0x0308) + Utf8Of(0x0300)},
      // A mark before a dropped octet is written where that octet stood; one at the end, there.
      {"x" + Octet(0xE2) + Octet(0xAF) + "y", "M", "x" + Utf8Of(0x0301) + "y"},
      {"x" + Octet(0xFE), "M", "x" + Utf8Of(0x0313)},
      // Controls pass; 0x88 and 0x89 keep their own values; the rest of 0x80-0xA0 is dropped.
      {std::string("\x01\x1F\x7F", 3), "M", std::string("\x01\x1F\x7F", 3)},
      {Octet(0x88) + Octet(0x89), "M", Utf8Of(0x0088) + Utf8Of(0x0089)},
      {Octet(0x80) + Octet(0x90) + Octet(0x9F) + Octet(0xA0), "V", ""},
      {Octet(0xAF) + Octet(0xBB) + Octet(0xBF) + Octet(0xCE) + Octet(0xDF) + Octet(0xFC) +
           Octet(0xFF),
       "M", ""},
      // 0xBE is the script small l whatever the set; 0xC0-0xC6 follow "V"; 0xC7-0xCD never do.
      {Octet(0xBE), "V", Utf8Of(0x2113)},
      {Octet(0xC0) + Octet(0xC6), "M", Utf8Of(0x00B0) + Utf8Of(0x00A1)},
      {Octet(0xC0) + Octet(0xC6), "V", Utf8Of(0x2070) + Utf8Of(0x2076)},
      {Octet(0xC7) + Octet(0xC8) + Octet(0xCD), "M",
       Utf8Of(0x2077) + Utf8Of(0x2078) + Utf8Of(0x207E)},
      {Octet(0xD0) + Octet(0xDD), "O", Utf8Of(0x2080) + Utf8Of(0x208E)},
      {Octet(0xA1) + Octet(0xBD), "M", Utf8Of(0x0141) + Utf8Of(0x01B0)},
      // ESC s is dropped; another sequence drops up to the next escape, which is skipped.
      {"a\x1bsb", "M", "ab"},
      {"a\x1b(NXYZ\x1b(Bc", "M", "a(Bc"},
      {"a\x1b(Nxyz", "M", "a"},
      {"a\x1b", "M", "a"},
  };
  const Utf8CharClass character;
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.in));
    EXPECT_EQ(character.Marc82Utf8(c.in, c.setIn), c.expected);
  }
}

} // namespace
} // namespace vellum::marc8
