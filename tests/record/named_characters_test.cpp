#include "record/named_characters.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "record/utf8_char.h"

namespace vellum {
namespace {

using C = Utf8CharClass;

// The character object's getters, expanded from the table as the class expands them, so that each
// is checked against the row it is meant to read.
struct Utf8Getter {
  NamedCharacterId id;
  const char *name;
  std::string (*get)();
};
struct Marc8Getter {
  NamedCharacterId id;
  const char *name;
  std::string (*plain)();                         // a Pair's Marc8 getter, or nullptr
  std::string (*withSet)(const std::string &set); // a PairV's, or nullptr
};

#define TEST_UTF8_GETTER(name, objectName)                                                         \
  {NamedCharacterId::k##name, #objectName, &C::Utf8##objectName},
#define TEST_UTF8_Pair TEST_UTF8_GETTER
#define TEST_UTF8_PairV TEST_UTF8_GETTER
#define TEST_UTF8_Utf8Only TEST_UTF8_GETTER
#define TEST_UTF8_Utf8Alias TEST_UTF8_GETTER
#define TEST_UTF8_MarcOnly(name, objectName)
#define TEST_UTF8(kind, name, objectName, ...) TEST_UTF8_##kind(name, objectName)
const Utf8Getter kUtf8Getters[] = {VELLUM_NAMED_CHARACTERS(TEST_UTF8)};

#define TEST_MARC8_Pair(name, objectName)                                                          \
  {NamedCharacterId::k##name, #objectName, &C::Marc8##objectName, nullptr},
#define TEST_MARC8_PairV(name, objectName)                                                         \
  {NamedCharacterId::k##name, #objectName, nullptr, &C::Marc8##objectName},
#define TEST_MARC8_MarcOnly(name, objectName)                                                      \
  {NamedCharacterId::k##name, #objectName, &C::Marc##objectName, nullptr},
#define TEST_MARC8_Utf8Only(name, objectName)
#define TEST_MARC8_Utf8Alias(name, objectName)
#define TEST_MARC8(kind, name, objectName, ...) TEST_MARC8_##kind(name, objectName)
const Marc8Getter kMarc8Getters[] = {VELLUM_NAMED_CHARACTERS(TEST_MARC8)};

std::string Hex(std::string_view octets) { return Text2HexString(std::string(octets)); }

// The UCS form (two octets, big-endian) and the four hexadecimal digits of a code point.
std::string UcsOf(char16_t codePoint) {
  return {static_cast<char>(codePoint >> 8), static_cast<char>(codePoint & 0xFF)};
}
std::string HexOf(char16_t codePoint) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(codePoint));
  return digits;
}

TEST(NamedCharactersTest, EveryUtf8FormIsItsRowsCodePoint) {
  std::size_t rowsWithCodePoint = 0;
  for (const NamedCharacter &row : kNamedCharacters) {
    rowsWithCodePoint += row.codePoint != kNoCodePoint ? 1 : 0;
  }
  EXPECT_EQ(std::size(kUtf8Getters), rowsWithCodePoint);
  for (const Utf8Getter &getter : kUtf8Getters) {
    SCOPED_TRACE(getter.name);
    const NamedCharacter &row = NamedCharacterRow(getter.id);
    const std::string utf8 = getter.get();
    EXPECT_EQ(Hex(C::Utf82Ucs(utf8)), Hex(UcsOf(row.codePoint)));
    EXPECT_EQ(utf8, C::UcsHex2Utf8(HexOf(row.codePoint)));
    EXPECT_EQ(utf8.size(), row.codePoint < 0x800 ? 2u : 3u);
  }
}

// Whatever the code, a MARC-8 form is one octet (0x88, 0x8D, 0x8E or one of A1-FE) or the escape
// form of five octets that ends with ASCII as the G0 set again.
TEST(NamedCharactersTest, EveryMarc8FormIsOneOctetOrAnEscapeForm) {
  const char *const codes[] = {"", "M", "O", "U", "L", "V", "v", "V ", "o", "X"};
  for (const Marc8Getter &getter : kMarc8Getters) {
    for (const char *code : codes) {
      SCOPED_TRACE(std::string(getter.name) + " for \"" + code + "\"");
      const std::string form = getter.plain ? getter.plain() : getter.withSet(code);
      if (form.size() == 1) {
        const auto octet = static_cast<unsigned char>(form[0]);
        EXPECT_TRUE(octet == 0x88 || octet == 0x8D || octet == 0x8E || octet == 0x90 ||
                    (octet >= 0x92 && octet <= 0x96) || (octet >= 0xA0 && octet <= 0xFE))
            << Hex(form);
      } else {
        ASSERT_EQ(form.size(), 5u) << Hex(form);
        EXPECT_EQ(form[0], '\x1B');
        EXPECT_EQ(form.substr(3), "\x1Bs");
      }
    }
  }
}

// The escape forms designate the set that their name calls for and give the character's octet in
// it: the digit or sign of a superscript ("p") or subscript ("b"), a, b, c for the Greek letters
// ("g").
TEST(NamedCharactersTest, EscapeFormsDesignateTheSetOfTheirName) {
  const struct {
    std::string_view suffix;
    char octet;
  } signs[] = {{"Plus", '+'}, {"Minus", '-'}, {"ParensLeft", '('}, {"ParensRight", ')'}};
  std::size_t escapeForms = 0;
  for (const Marc8Getter &getter : kMarc8Getters) {
    const std::string form = getter.plain ? getter.plain() : getter.withSet("M");
    if (form.size() == 1) {
      continue;
    }
    SCOPED_TRACE(getter.name);
    ++escapeForms;
    const std::string_view name = getter.name;
    std::string_view rest;
    char setFinal = 'g';
    if (name.starts_with("Superscript")) {
      setFinal = 'p';
      rest = name.substr(11);
    } else if (name.starts_with("Subscript")) {
      setFinal = 'b';
      rest = name.substr(9);
    }
    EXPECT_EQ(form[1], setFinal);
    char octet = '?';
    if (setFinal == 'g') {
      octet = name == "Alpha" ? 'a' : name == "Beta" ? 'b' : name == "Gamma" ? 'c' : '?';
    } else if (rest.size() == 1) {
      octet = rest[0];
    } else {
      for (const auto &sign : signs) {
        octet = rest == sign.suffix ? sign.octet : octet;
      }
    }
    EXPECT_EQ(form[2], octet);
  }
  EXPECT_EQ(escapeForms, 3u + 14u + 14u);
}

// The "V" variant gives 38 characters an octet of their own: the symbols at 90 and 92-96, the
// script small l at A0, the Greek letters at AF, BE and BF, the superscripts at C0-CD and the
// subscripts at D0-DD. Only exactly "V" selects it.
TEST(NamedCharactersTest, VariantFormsAreTheOctetsOfTheVSet) {
  std::set<unsigned> expected = {0x90, 0xA0, 0xAF, 0xBE, 0xBF};
  for (unsigned octet = 0x92; octet <= 0x96; ++octet) {
    expected.insert(octet);
  }
  for (unsigned octet = 0xC0; octet <= 0xCD; ++octet) {
    expected.insert(octet);
    expected.insert(octet + 0x10);
  }
  std::set<unsigned> seen;
  for (const Marc8Getter &getter : kMarc8Getters) {
    if (!getter.withSet) {
      continue;
    }
    SCOPED_TRACE(getter.name);
    const std::string v = getter.withSet("V");
    ASSERT_EQ(v.size(), 1u);
    EXPECT_TRUE(seen.insert(static_cast<unsigned char>(v[0])).second) << Hex(v) << " twice";
    for (const char *other : {"v", "V ", " V", "", "M", "L", "U"}) {
      EXPECT_NE(getter.withSet(other), v) << '"' << other << '"';
    }
  }
  EXPECT_EQ(seen, expected);
}

TEST(NamedCharactersTest, CharacterSetCodeSpotValues) {
  const struct {
    const char *what;
    std::string (*get)(const std::string &);
    const char *code;
    std::string expected;
  } cases[] = {
      {"Copyright", C::Marc8Copyright, "V", "\x93"},
      {"Copyright", C::Marc8Copyright, "v", "\xC3"},
      {"Copyright", C::Marc8Copyright, "V ", "\xC3"},
      {"Copyright", C::Marc8Copyright, "", "\xC3"},
      {"Copyright", C::Marc8Copyright, "O", "\xC3"},
      {"LScript", C::Marc8LScript, "O", "\xBE"},
      {"LScript", C::Marc8LScript, "M", "\xC1"},
      {"LScript", C::Marc8LScript, "V", "\xA0"},
      {"LScript", C::Marc8LScript, "o", "\xC1"},
      {"Beta", C::Marc8Beta, "O", "\x1Bgb\x1Bs"}, // the "O" octet BE is the script small l's
      {"Beta", C::Marc8Beta, "V", "\xBE"},
      {"Superscript1", C::Marc8Superscript1, "V", "\xC1"},
      {"Superscript0", C::Marc8Superscript0, "V", "\xC0"},
      {"Degree", C::Marc8Degree, "M", "\xC0"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.what) + " for \"" + c.code + "\"");
    EXPECT_EQ(Hex(c.get(c.code)), Hex(c.expected));
  }
}

TEST(NamedCharactersTest, SecondNamesAndUtf8OnlyCharacters) {
  EXPECT_EQ(C::Utf8ZeroWidthJoiner(), C::Utf8JoinerZeroWidth());
  EXPECT_EQ(C::Utf8ZeroWidthJoiner(), "\xE2\x80\x8D");
  EXPECT_EQ(C::Utf8ZeroWidthNonJoiner(), C::Utf8NonJoinerZeroWidth());
  EXPECT_EQ(C::Utf8ZeroWidthNonJoiner(), "\xE2\x80\x8C");
  EXPECT_EQ(C::Marc8TvyerdiZnak(), "\xB7");
  EXPECT_EQ(C::Utf8TvyerdiZnak(), "\xCA\xBA");
  EXPECT_EQ(C::MarcNonSortBegin(), "\x88");

  const struct {
    const char *name;
    std::string (*get)();
    const char *hex;
  } bidirectional[] = {
      {"RightToLeftMarker", C::Utf8RightToLeftMarker, "200F"},
      {"LeftToRightMarker", C::Utf8LeftToRightMarker, "200E"},
      {"LeftToRightEmbedding", C::Utf8LeftToRightEmbedding, "202A"},
      {"PopDirectionalFormatting", C::Utf8PopDirectionalFormatting, "202C"},
      {"RightToLeftEmbedding", C::Utf8RightToLeftEmbedding, "202B"},
      {"LeftToRightOverride", C::Utf8LeftToRightOverride, "202D"},
      {"RightToLeftOverride", C::Utf8RightToLeftOverride, "202E"},
  };
  for (const auto &b : bidirectional) {
    SCOPED_TRACE(b.name);
    EXPECT_EQ(b.get(), C::UcsHex2Utf8(b.hex));
  }
}

} // namespace
} // namespace vellum
