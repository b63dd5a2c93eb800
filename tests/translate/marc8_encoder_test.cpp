#include "translate/marc8_encoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "record/utf8_char.h"
#include "support/utf8_text.h"
#include "translate/marc8_code_tables.h"
#include "translate/marc8_decoder.h"
#include "translate/marc8_sets.h"

namespace vellum::marc8 {
namespace {

using test_support::Utf8Of;

std::string Octets(std::initializer_list<unsigned> values) {
  std::string out;
  for (unsigned value : values)
    out.push_back(static_cast<char>(value));
  return out;
}

std::string Hex(std::string_view octets) { return Text2HexString(std::string(octets)); }

struct Key {
  unsigned octet;
  char set;
  friend bool operator==(const Key &, const Key &) = default;
};

// The single-octet keys of an output set, found by encoding every character of the BMP outside
// ASCII: what comes back as one octet came from the tables (EACC gives three).
std::map<char32_t, Key> SingleOctetKeys(OutputSet output) {
  std::map<char32_t, Key> keys;
  for (char32_t codePoint = 0x80; codePoint <= 0xFFFF; ++codePoint) {
    const Encoded encoded = EncodeCharacter(Utf8Of(codePoint), output);
    if (!encoded.error && encoded.size == 1)
      keys[codePoint] = {static_cast<unsigned char>(encoded.octets[0]), encoded.set};
  }
  return keys;
}

const std::map<char32_t, Key> &MainTable() {
  static const std::map<char32_t, Key> keys = SingleOctetKeys(OutputSet::kMarc8);
  return keys;
}

// The designation under which the decoder takes a key's octet as it is: the short code itself,
// but for the Basic Cyrillic set, whose short code the decoder does not take.
const char *DesignationOf(char set) {
  constexpr std::pair<char, const char *> kDesignations[] = {
      {'1', "1"},  {'2', "2"}, {'3', "3"}, {'4', "4"}, {'5', "5"},
      {'6', "(N"}, {':', ":"}, {'7', "7"}, {';', ";"}, {'8', "8"},
  };
  for (const auto &[code, designation] : kDesignations) {
    if (code == set)
      return designation;
  }
  ADD_FAILURE() << "no designation for set " << set;
  return "";
}

// The keys of the encoder's own, which the decoder does not read back.
constexpr char32_t kOwnKeys[] = {0x02BE, 0x2020};

bool IsOwnKey(char32_t codePoint) { return codePoint == kOwnKeys[0] || codePoint == kOwnKeys[1]; }

TEST(Marc8EncoderTest, MainTableHoldsTheListedCountOfKeysPerSet) {
  std::map<char, int> perSet;
  for (const auto &[codePoint, key] : MainTable())
    ++perSet[key.set];
  const std::map<char, int> expected = {{'1', 71}, {'2', 3},  {'3', 14}, {'4', 14}, {'5', 48},
                                        {'6', 63}, {':', 39}, {'7', 65}, {';', 88}, {'8', 64}};
  EXPECT_EQ(perSet, expected);
  EXPECT_EQ(MainTable().size(), 469u);
}

TEST(Marc8EncoderTest, EveryKeyDecodesBackThroughItsSet) {
  for (const auto &[codePoint, key] : MainTable()) {
    SCOPED_TRACE(testing::Message() << std::hex << "U+" << std::uint32_t{codePoint} << " set "
                                    << key.set << " octet " << key.octet);
    const Decoded decoded =
        DecodeCharacter("M", DesignationOf(key.set), std::string(1, static_cast<char>(key.octet)));
    if (IsOwnKey(codePoint)) {
      EXPECT_NE(decoded.View(), Utf8Of(codePoint));
      continue;
    }
    EXPECT_FALSE(decoded.error);
    EXPECT_EQ(decoded.View(), Utf8Of(codePoint));
  }
  EXPECT_EQ(MainTable().at(0x02BE), (Key{0xAE, '1'}));
  EXPECT_EQ(MainTable().at(0x02BC), (Key{0xAE, '1'}));
  EXPECT_EQ(MainTable().at(0x2020), (Key{0xBB, '1'}));
}

struct SetOctet {
  GraphicSet set;
  unsigned octet;
  friend auto operator<=>(const SetOctet &, const SetOctet &) = default;
};

// Octets of the decoder's tables whose character the main table writes in another set or at
// another octet.
std::map<SetOctet, char32_t> DecodedElsewhere() {
  std::map<SetOctet, char32_t> rows;
  const auto add = [&rows](GraphicSet set, unsigned octet, char32_t codePoint) {
    rows[{set, octet}] = codePoint;
  };
  // The variant codes that the Latin table reads: alpha and gamma (set "2"), the script small l
  // of "O" (0xC1), superscripts (set "4") and subscripts (set "3").
  add(GraphicSet::kLatin, 0xAF, 0x03B1);
  add(GraphicSet::kLatin, 0xBE, 0x2113);
  add(GraphicSet::kLatin, 0xBF, 0x03B3);
  const char32_t superscripts[] = {0x2079, 0x207A, 0x207B, 0x207D, 0x207E};
  for (unsigned i = 0; i < 5; ++i)
    add(GraphicSet::kLatin, 0xC9 + i, superscripts[i]);
  const char32_t subscripts[] = {0x2080, 0x2081, 0x2082, 0x2083, 0x2084, 0x2085, 0x2086,
                                 0x2087, 0x2088, 0x2089, 0x208A, 0x208B, 0x208D, 0x208E};
  for (unsigned i = 0; i < 14; ++i)
    add(GraphicSet::kLatin, 0xD0 + i, subscripts[i]);
  // Basic Greek shares marks with the Latin set, alpha to gamma with the Greek symbols and the
  // double quotation marks with Basic Arabic.
  add(GraphicSet::kBasicGreek, 0x21, 0x0300);
  add(GraphicSet::kBasicGreek, 0x22, 0x0301);
  add(GraphicSet::kBasicGreek, 0x23, 0x0308);
  add(GraphicSet::kBasicGreek, 0x25, 0x0313);
  add(GraphicSet::kBasicGreek, 0x32, 0x201C);
  add(GraphicSet::kBasicGreek, 0x33, 0x201D);
  add(GraphicSet::kBasicGreek, 0x61, 0x03B1);
  add(GraphicSet::kBasicGreek, 0x62, 0x03B2);
  add(GraphicSet::kBasicGreek, 0x64, 0x03B3);
  // Extended Arabic shares the joiners and two marks with the Latin set.
  add(GraphicSet::kExtendedArabic, 0x8D, 0x200D);
  add(GraphicSet::kExtendedArabic, 0x8E, 0x200C);
  add(GraphicSet::kExtendedArabic, 0xFD, 0x0306);
  add(GraphicSet::kExtendedArabic, 0xFE, 0x030C);
  return rows;
}

TEST(Marc8EncoderTest, EveryCharacterTheDecoderGivesIsWrittenAtItsOctet) {
  const std::pair<GraphicSet, char> kSets[] = {
      {GraphicSet::kLatin, '1'},
      {GraphicSet::kGreekSymbol, '2'},
      {GraphicSet::kSubscript, '3'},
      {GraphicSet::kSuperscript, '4'},
      {GraphicSet::kBasicHebrew, '5'},
      {GraphicSet::kBasicCyrillic, '6'},
      {GraphicSet::kExtendedCyrillic, ':'},
      {GraphicSet::kBasicArabic, '7'},
      {GraphicSet::kExtendedArabic, ';'},
      {GraphicSet::kBasicGreek, '8'},
  };
  const std::map<SetOctet, char32_t> elsewhere = DecodedElsewhere();
  ASSERT_EQ(elsewhere.size(), 35u);
  std::size_t elsewhereSeen = 0;
  for (const auto &[set, code] : kSets) {
    const CodeTable &table = *TableOf(set);
    for (unsigned octet = 0; octet < 256; ++octet) {
      const char32_t codePoint = table[octet];
      if (codePoint < 0x80)
        continue;
      SCOPED_TRACE(testing::Message() << "set " << code << std::hex << " octet " << octet << " U+"
                                      << std::uint32_t{codePoint});
      const auto key = MainTable().find(codePoint);
      ASSERT_NE(key, MainTable().end());
      const auto row = elsewhere.find({set, octet});
      if (row == elsewhere.end()) {
        EXPECT_EQ(key->second, (Key{octet, code}));
      } else {
        ++elsewhereSeen;
        EXPECT_EQ(row->second, codePoint);
        EXPECT_NE(key->second, (Key{octet, code}));
      }
    }
  }
  EXPECT_EQ(elsewhereSeen, elsewhere.size());
}

// The "V" list as its rows read: characters and their Latin octets.
constexpr std::pair<char32_t, unsigned> kVariantV[] = {
    {0x2070, 0xC0}, {0x00B9, 0xC1}, {0x00B2, 0xC2}, {0x00B3, 0xC3}, {0x2074, 0xC4}, {0x2075, 0xC5},
    {0x2076, 0xC6}, {0x2077, 0xC7}, {0x2078, 0xC8}, {0x2079, 0xC9}, {0x207A, 0xCA}, {0x207B, 0xCB},
    {0x207D, 0xCC}, {0x207E, 0xCD}, {0x2080, 0xD0}, {0x2081, 0xD1}, {0x2082, 0xD2}, {0x2083, 0xD3},
    {0x2084, 0xD4}, {0x2085, 0xD5}, {0x2086, 0xD6}, {0x2087, 0xD7}, {0x2088, 0xD8}, {0x2089, 0xD9},
    {0x208A, 0xDA}, {0x208B, 0xDB}, {0x208D, 0xDC}, {0x208E, 0xDD}, {0x00B0, 0x90}, {0x2117, 0x92},
    {0x00A9, 0x93}, {0x266F, 0x94}, {0x00BF, 0x95}, {0x00A1, 0x96}, {0x2113, 0xA0}, {0x03B1, 0xAF},
    {0x03B2, 0xBE}, {0x03B3, 0xBF},
};

TEST(Marc8EncoderTest, VariantVOverridesAndRefusesItsReassignedOctets) {
  std::map<char32_t, Key> expected = MainTable();
  for (const auto &[codePoint, octet] : kVariantV)
    expected[codePoint] = {octet, '1'};
  // "V" reads C7 and C8 as superscript seven and eight.
  expected.erase(0x00DF);
  expected.erase(0x20AC);
  EXPECT_EQ(std::size(kVariantV), 38u);
  EXPECT_EQ(SingleOctetKeys(OutputSet::kVariantV), expected);

  // What "V" writes in the Latin set, "V" reads back, but for the encoder's own keys.
  for (const auto &[codePoint, key] : expected) {
    if (key.set != '1' || IsOwnKey(codePoint))
      continue;
    SCOPED_TRACE(testing::Message() << std::hex << "U+" << std::uint32_t{codePoint});
    const Decoded decoded = DecodeCharacter("V", "1", std::string(1, static_cast<char>(key.octet)));
    EXPECT_EQ(decoded.View(), Utf8Of(codePoint));
  }
}

TEST(Marc8EncoderTest, VariantOOverridesTheScriptSmallLOnly) {
  std::map<char32_t, Key> expected = MainTable();
  expected[0x2113] = {0xBE, '1'};
  EXPECT_EQ(SingleOctetKeys(OutputSet::kVariantO), expected);
}

TEST(Marc8EncoderTest, OnlyTheExactCodesVAndOChooseAVariant) {
  const std::pair<std::string_view, OutputSet> cases[] = {
      {"V", OutputSet::kVariantV}, {"O", OutputSet::kVariantO}, {"M", OutputSet::kMarc8},
      {"v", OutputSet::kMarc8},    {"o", OutputSet::kMarc8},    {"", OutputSet::kMarc8},
      {"VV", OutputSet::kMarc8},   {" V", OutputSet::kMarc8},   {"U", OutputSet::kMarc8},
  };
  for (const auto &[code, output] : cases) {
    SCOPED_TRACE(testing::Message() << '"' << code << '"');
    EXPECT_EQ(OutputSetOf(code), output);
  }
}

TEST(Marc8EncoderTest, AsciiComesBackAsItIsOrFails) {
  for (unsigned octet = 0; octet < 0x80; ++octet) {
    SCOPED_TRACE(testing::Message() << std::hex << "octet " << octet);
    const std::string character(1, static_cast<char>(octet));
    const bool passes =
        (octet >= 0x20 && octet <= 0x7E) || octet == 0x1B || (octet >= 0x1D && octet <= 0x1F);
    for (OutputSet output : {OutputSet::kMarc8, OutputSet::kVariantV, OutputSet::kVariantO}) {
      const Encoded encoded = EncodeCharacter(character, output);
      EXPECT_EQ(encoded.error, !passes);
      EXPECT_EQ(encoded.View(), passes ? character : "");
      EXPECT_EQ(encoded.set, '1');
      EXPECT_FALSE(encoded.changed);
    }
  }
}

// One call of the character object's encoder, its outputs primed with values that a call must
// overwrite or keep.
struct Call {
  std::string setOut;
  std::string character;
  std::string marc8;        // expected sMarc8Character
  std::string table;        // expected sTableName
  bool changed;             // expected bChanged, when no error
  bool error;               // expected bCharacterError
  std::string passed = "#"; // sMarc8Character on entry
};

void Check(const Call &c) {
  SCOPED_TRACE(testing::Message() << "set \"" << c.setOut << "\", character " << Hex(c.character));
  const Utf8CharClass object;
  for (bool changedOnEntry : {false, true}) {
    std::string table = "7";
    std::string marc8 = c.passed;
    bool changed = changedOnEntry;
    bool error = !c.error;
    object.TranslateUtf82MarcOneCharacter(c.setOut, table, c.character, marc8, changed, error);
    EXPECT_EQ(Hex(marc8), Hex(c.marc8));
    EXPECT_EQ(table, c.table);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(changed, c.error ? changedOnEntry : c.changed);
  }
}

TEST(Marc8EncoderTest, AsciiPathKeepsTheCallersOctetsOnAnError) {
  const Call calls[] = {
      {"M", "a", "a", "1", false, false},
      {"M", ",", ",", "1", false, false},
      {"V", "~", "~", "1", false, false},
      {"M", "\x1B", "\x1B", "1", false, false},
      {"M", "\x1D", "\x1D", "1", false, false},
      {"O", "\x1E", "\x1E", "1", false, false},
      {"M", "\x1F", "\x1F", "1", false, false},
      {"M", "\n", "#", "1", false, true},
      {"M", "", "#", "1", false, true},
      {"M", "ab", "#", "1", false, true},
      {"M", "a~", "#", "1", false, true},
      // Sorting after "~", these go to the tables, which hold nothing for them.
      {"M", "\x7F", "", "1", false, true},
      {"M", "~~", "", "1", false, true},
      {"M", "\x88", "", "1", false, true},
  };
  for (const Call &call : calls)
    Check(call);
}

TEST(Marc8EncoderTest, TablePathCases) {
  const Call calls[] = {
      // The marks are dropped.
      {"M", Utf8Of(0x200F), "", "1", true, false},
      {"V", Utf8Of(0x200E), "", "1", true, false},
      // A precomposed letter has no form.
      {"M", Utf8Of(0x00E9), "", "1", false, true},
      // Script small l in each variant.
      {"M", Utf8Of(0x2113), "\xC1", "1", true, false},
      {"V", Utf8Of(0x2113), "\xA0", "1", true, false},
      {"O", Utf8Of(0x2113), "\xBE", "1", true, false},
      {"v", Utf8Of(0x2113), "\xC1", "1", true, false},
      // Superscript two.
      {"M", Utf8Of(0x00B2), "2", "4", true, false},
      {"O", Utf8Of(0x00B2), "2", "4", true, false},
      {"V", Utf8Of(0x00B2), "\xC2", "1", true, false},
      // Sharp s and the euro sign lose their octets under "V".
      {"M", Utf8Of(0x00DF), "\xC7", "1", true, false},
      {"O", Utf8Of(0x20AC), "\xC8", "1", true, false},
      {"V", Utf8Of(0x00DF), "", "1", false, true},
      {"V", Utf8Of(0x20AC), "", "1", false, true},
      {"V", Utf8Of(0x2077), "\xC7", "1", true, false},
      // Superscripts, subscripts, the extended sets.
      {"M", Utf8Of(0x2079), "9", "4", true, false},
      {"M", Utf8Of(0x2089), "9", "3", true, false},
      {"M", Utf8Of(0x0451), "\xC4", ":", true, false},
      {"M", Utf8Of(0x046A), "\xF3", ":", true, false},
      {"M", Utf8Of(0x0410), "a", "6", true, false},
      {"M", Utf8Of(0x06FD), "\xA1", ";", true, false},
      {"M", Utf8Of(0x0621), "A", "7", true, false},
      // Characters that two sets share come from one of them.
      {"M", Utf8Of(0x03B1), "a", "2", true, false},
      {"M", Utf8Of(0x03B4), "e", "8", true, false},
      {"M", Utf8Of(0x0300), "\xE1", "1", true, false},
      {"M", Utf8Of(0x201C), "z", "7", true, false},
      {"M", Utf8Of(0x2020), "\xBB", "1", true, false},
      {"V", Utf8Of(0x2020), "\xBB", "1", true, false},
      {"M", Utf8Of(0x02BE), "\xAE", "1", true, false},
      // Malformed octets are no character.
      {"M", "\xC0\xAF", "", "1", false, true},
      {"M", "\xE0\x82\xB0", "", "1", false, true}, // U+00B0 in three octets
      {"M", "\xF0\x80\x80\xB0", "", "1", false, true},
      {"M", "\xF8\xA2\x94\x9B", "", "1", false, true}, // U+2251B under lead octet F8
      {"M", "\xE2\x84", "", "1", false, true},
      {"M", "\xE2\x84\x93\x93", "", "1", false, true},
      {"M", Utf8Of(0x00E6) + "a", "", "1", false, true},
  };
  for (const Call &call : calls)
    Check(call);
}

TEST(Marc8EncoderTest, EaccGivesTheLowestCodeAndReachesBeyondTheBmp) {
  const Call calls[] = {
      {"M", Utf8Of(0x3000), Octets({0x21, 0x23, 0x20}), "9", true, false},
      {"V", Utf8Of(0x53F0), Octets({0x21, 0x35, 0x38}), "9", true, false},
      {"O", Utf8Of(0x4E00), Octets({0x21, 0x30, 0x21}), "9", true, false},
      {"M", Utf8Of(0x212C4), Octets({0x21, 0x75, 0x59}), "9", true, false},
      {"M", Utf8Of(0x2251B), Octets({0x22, 0x2A, 0x34}), "9", true, false},
      {"M", Utf8Of(0x22C4D), Octets({0x22, 0x33, 0x39}), "9", true, false},
      // Their first four hexadecimal digits are no key.
      {"M", Utf8Of(0x212C), "", "1", false, true},
      {"M", Utf8Of(0x2251), "", "1", false, true},
      {"M", Utf8Of(0x22C4), "", "1", false, true},
      {"M", Utf8Of(0x2022), "", "1", false, true},
      {"M", Utf8Of(0xC782), "", "1", false, true},
      {"M", Utf8Of(0x1F600), "", "1", false, true},
  };
  for (const Call &call : calls)
    Check(call);
}

TEST(Marc8EncoderTest, Marc8CharMakesTheDecodedCharacterCurrentKeepingTheUcsForm) {
  const struct {
    std::string value;
    char32_t expected; // 0: nothing changes
  } cases[] = {
      // The set code, a one-character designation and the octet; the rest is ignored.
      {"V1\xE1", 0x0300},
      {"M1\xE2xyz", 0x0301},
      {"M2a", 0x03B1},
      {"M:\xC4", 0x0451},
      {"V1\x90", 0x00B0},
      {"M1\x90", 0},
      {"M(N", 0},
      {"M6A", 0},
      {"M1", 0},
      {"", 0},
      // One octet of the Latin set as "V" reads it.
      {"\xC1", 0x00B9},
      {"\xC7", 0x2077},
      {"\x90", 0x00B0},
      {"M", U'M'},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << Hex(c.value));
    Utf8CharClass object;
    object.Utf8Char("A");
    object.Marc8Char(c.value);
    EXPECT_EQ(object.UcsHex(), "0041");
    const std::string utf8 = c.expected == 0 ? "A" : Utf8Of(c.expected);
    EXPECT_EQ(Hex(object.Utf8Char()), Hex(utf8));
    EXPECT_EQ(object.Utf8CharAsc(), Utf8CharClass::Utf8Asc(utf8));
    EXPECT_EQ(object.Utf8CharOctets(""), static_cast<Integer>(utf8.size()));
  }
}

} // namespace
} // namespace vellum::marc8
