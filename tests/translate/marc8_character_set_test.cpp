#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "record/utf8_char.h"
#include "record/utf8_marc_record.h"
#include "support/utf8_text.h"
#include "translate/marc8_encoder.h"

namespace vellum {
namespace {

using test_support::Utf8Of;

std::string CategoryOf(const std::string &utf8) {
  Utf8CharClass object;
  object.Utf8Char(utf8);
  return object.Utf8CharCategoryMarc8();
}

// The set code that the encoder's main table stores for each of its keys: the short code it
// reports, with the extended Cyrillic and Arabic sets under their basic sets' codes.
std::map<char32_t, char> MainTableSets() {
  std::map<char32_t, char> sets;
  for (char32_t codePoint = 0x80; codePoint <= 0xFFFF; ++codePoint) {
    const marc8::Encoded encoded =
        marc8::EncodeCharacter(Utf8Of(codePoint), marc8::OutputSet::kMarc8);
    if (encoded.error || encoded.size != 1)
      continue;
    sets[codePoint] = encoded.set == ':' ? '6' : encoded.set == ';' ? '7' : encoded.set;
  }
  return sets;
}

void AddRange(std::map<char32_t, char> &codes, char32_t first, char32_t last, char code) {
  for (char32_t codePoint = first; codePoint <= last; ++codePoint)
    codes[codePoint] = code;
}

// The main table's keys on which the lists disagree with it, and what the lists say.
std::map<char32_t, char> Disagreements() {
  std::map<char32_t, char> codes;
  for (char32_t codePoint : {0x0098, 0x009C, 0x00AB, 0x00BB, 0x00DF, 0x0314, 0x060C, 0x066A, 0x066C,
                             0x066D, 0x200C, 0x200D, 0x201C, 0x201D, 0x2020, 0x20AC})
    codes[codePoint] = '?';
  AddRange(codes, 0x2070, 0x2070, '?');
  AddRange(codes, 0x2074, 0x207B, '?');
  AddRange(codes, 0x207D, 0x207E, '?');
  AddRange(codes, 0x2080, 0x208B, '?');
  AddRange(codes, 0x208D, 0x208E, '?');
  for (char32_t codePoint : {0x00B2, 0x00B3, 0x00B9})
    codes[codePoint] = '1';
  AddRange(codes, 0x03B1, 0x03B3, '8');
  return codes;
}

// The phonetic letters, which no MARC-8 set holds.
std::map<char32_t, char> PhoneticLetters() {
  std::map<char32_t, char> codes;
  AddRange(codes, 0x0270, 0x0270, '3');
  AddRange(codes, 0x0274, 0x027B, '3');
  AddRange(codes, 0x027D, 0x027E, '3');
  AddRange(codes, 0x0280, 0x028B, '3');
  AddRange(codes, 0x028D, 0x028E, '3');
  return codes;
}

TEST(Marc8CharacterSetTest, ListsAgreeWithTheEncodersMainTableBarTheNamedCharacters) {
  const std::map<char32_t, char> main = MainTableSets();
  ASSERT_EQ(main.size(), 469u);
  const std::map<char32_t, char> disagreements = Disagreements();
  ASSERT_EQ(disagreements.size(), 47u);
  const std::map<char32_t, char> phonetic = PhoneticLetters();
  ASSERT_EQ(phonetic.size(), 25u);

  std::map<char32_t, char> expected = main;
  for (const auto &[codePoint, code] : disagreements) {
    ASSERT_TRUE(main.contains(codePoint)) << std::hex << "U+" << std::uint32_t{codePoint};
    EXPECT_NE(main.at(codePoint), code) << std::hex << "U+" << std::uint32_t{codePoint};
    expected[codePoint] = code;
  }
  for (const auto &[codePoint, code] : phonetic)
    expected[codePoint] = code;

  // Every other character of the BMP is in no list.
  for (char32_t codePoint = 0x80; codePoint <= 0xFFFF; ++codePoint) {
    const auto found = expected.find(codePoint);
    const std::string want(1, found == expected.end() ? '?' : found->second);
    ASSERT_EQ(CategoryOf(Utf8Of(codePoint)), want) << std::hex << "U+" << std::uint32_t{codePoint};
  }
}

TEST(Marc8CharacterSetTest, SingleCharacters) {
  const struct {
    std::string character;
    const char *expected;
  } cases[] = {
      {"A", "1"},
      {"\x1F", "1"},
      {"\x7F", "1"},
      {"\x80", "?"}, // a lone octet reads as U+0080
      {Utf8Of(0x00E9), "?"},
      {Utf8Of(0x0451), "6"},
      {Utf8Of(0x0425), "6"},
      {Utf8Of(0x06FD), "7"},
      {Utf8Of(0x06CA), "7"},
      {Utf8Of(0x03B6), "8"},
      {Utf8Of(0x03B1), "8"},
      {Utf8Of(0x00B2), "1"},
      {Utf8Of(0x2070), "?"},
      {Utf8Of(0x0283), "3"},
      {Utf8Of(0x0292), "?"},
      {Utf8Of(0xFB1E), "5"},
      {Utf8Of(0xFE20), "1"},
      {Utf8Of(0x212C4), "?"},
      {Utf8Of(0x1F600), "?"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "character " << Text2HexString(c.character));
    EXPECT_EQ(CategoryOf(c.character), c.expected);
  }
}

TEST(Marc8CharacterSetTest, ReadsTheOctetValueAndTheUcsForm) {
  Utf8CharClass object;
  EXPECT_EQ(object.Utf8CharCategoryMarc8(), "1"); // no current character

  // Marc8Char leaves the UCS form of the previous character, and the lists read that form.
  object.Utf8Char(Utf8Of(0x0451));
  object.Marc8Char("V1\xE1");
  ASSERT_EQ(object.Utf8Char(), Utf8Of(0x0300));
  EXPECT_EQ(object.Utf8CharCategoryMarc8(), "6");

  object.Utf8Char("A");
  object.Marc8Char("M:\xC4");
  ASSERT_EQ(object.Utf8Char(), Utf8Of(0x0451));
  EXPECT_EQ(object.Utf8CharCategoryMarc8(), "?"); // U+0041 is in no list

  object.Utf8Char(Utf8Of(0x0451));
  object.Marc8Char("Ms!");
  ASSERT_EQ(object.Utf8Char(), "!");
  EXPECT_EQ(object.Utf8CharCategoryMarc8(), "1"); // below 128, whatever the UCS form
}

TEST(Marc8CharacterSetTest, TextContainsOnlyLatinOrPhoneticCharacters) {
  const struct {
    std::string text;
    bool expected;
    std::string lastExamined; // the record's current character afterwards
  } cases[] = {
      {"", true, ""},
      {"abc", true, "c"},
      {"a" + Utf8Of(0x0283) + Utf8Of(0x00E6) + Utf8Of(0x0300) + "z", true, "z"},
      {"x" + Utf8Of(0x00B2), true, Utf8Of(0x00B2)},
      {"ab" + Utf8Of(0x00E9) + "c", false, Utf8Of(0x00E9)},
      {Utf8Of(0x0430) + "a", false, Utf8Of(0x0430)},
      {"a" + Utf8Of(0x03B1), false, Utf8Of(0x03B1)},
      {Utf8Of(0x2070), false, Utf8Of(0x2070)},
      {"a" + Utf8Of(0x1F600), false, Utf8Of(0x1F600)},
      {"a\xC3", false, "\xC3"}, // a cut character
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "text " << Text2HexString(c.text));
    Utf8MarcRecordClass record;
    EXPECT_EQ(record.Utf8TextContainsOnlyMarc8Characters(c.text), c.expected);
    EXPECT_EQ(Text2HexString(record.CharObj().Utf8Char()), Text2HexString(c.lastExamined));
  }
}

} // namespace
} // namespace vellum
