#include "charprops/case_tables.h"
#include "charprops/category_tables.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vellum::charprops {
namespace {

std::int32_t Lower(char16_t cp) { return SimpleLowercase(OctetValueOfCodePoint(cp)); }
std::int32_t Upper(char16_t cp) { return SimpleUppercase(OctetValueOfCodePoint(cp)); }

// Expands "first-last" pairs of code points into the code points they cover.
std::vector<char16_t> Expand(std::initializer_list<std::pair<char16_t, char16_t>> spans) {
  std::vector<char16_t> out;
  for (const auto &[first, last] : spans) {
    for (std::uint32_t cp = first; cp <= last; ++cp) {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

TEST(CharpropsCase, EntryCountsOverTheWholeBmp) {
  int lower = 0;
  int upper = 0;
  for (std::uint32_t cp = 0; cp <= 0xFFFF; ++cp) {
    const std::int32_t l = Lower(static_cast<char16_t>(cp));
    const std::int32_t u = Upper(static_cast<char16_t>(cp));
    lower += l != kNoCodePoint ? 1 : 0;
    upper += u != kNoCodePoint ? 1 : 0;
    // A mapping never leads to the character itself, nor out of the Unicode 3.0 repertoire.
    for (std::int32_t mapped : {l, u}) {
      if (mapped != kNoCodePoint) {
        ASSERT_NE(mapped, static_cast<std::int32_t>(cp));
        ASSERT_NE(CategoryOfCodePoint(static_cast<char16_t>(mapped)), GeneralCategory::kNone)
            << std::hex << static_cast<int>(cp);
      }
    }
  }
  EXPECT_EQ(lower, 696);
  EXPECT_EQ(upper, 706);
}

struct MappingCase {
  char16_t from;
  std::int32_t lower; // kNoCodePoint: no entry
  std::int32_t upper;
};

TEST(CharpropsCase, Mappings) {
  constexpr std::int32_t kNone = kNoCodePoint;
  const MappingCase cases[] = {
      {0x0041, 0x0061, kNone},  // A
      {0x0061, kNone, 0x0041},  // a
      {0x0030, kNone, kNone},   // digit
      {0x0020, kNone, kNone},   // blank
      {0x0024, kNone, kNone},   // $
      {0x00C0, 0x00E0, kNone},  // À
      {0x00E0, kNone, 0x00C0},  // à
      {0x00FF, kNone, 0x0178},  // ÿ raises to Ÿ
      {0x00DF, kNone, kNone},   // ß has only a two-letter upper case
      {0x00D7, kNone, kNone},   // multiplication sign
      {0x00F7, kNone, kNone},   // division sign
      {0x0130, 0x0069, kNone},  // İ lowers to plain i, in every language
      {0x0131, kNone, 0x0049},  // ı raises to I
      {0x017F, kNone, 0x0053},  // long s raises to S
      {0x212A, 0x006B, kNone},  // Kelvin sign
      {0x2126, 0x03C9, kNone},  // Ohm sign
      {0x1FBE, kNone, 0x0399},  // Greek prosgegrammeni
      {0x0345, kNone, 0x0399},  // combining ypogegrammeni
      {0x00B5, kNone, 0x039C},  // micro sign raises to capital mu ...
      {0x039C, 0x03BC, kNone},  // ... which lowers to mu, not back to the micro sign
      {0x03A3, 0x03C3, kNone},  // Σ always lowers to σ, never the final form
      {0x03C2, kNone, 0x03A3},  // ς
      {0x03F2, kNone, 0x03A3},  // lunate sigma, as in Unicode 3.0
      {0x03D0, kNone, 0x0392},  // beta symbol
      {0x03D1, kNone, 0x0398},  // theta symbol
      {0x03D5, kNone, 0x03A6},  // phi symbol
      {0x03D6, kNone, 0x03A0},  // pi symbol
      {0x03F0, kNone, 0x039A},  // kappa symbol
      {0x03F1, kNone, 0x03A1},  // rho symbol
      {0x1E9B, kNone, 0x1E60},  // long s with dot above
      {0x01C4, 0x01C6, kNone},  // DŽ
      {0x01C5, 0x01C6, 0x01C4}, // Dž, titlecase: both ways
      {0x01C8, 0x01C9, 0x01C7}, {0x01CB, 0x01CC, 0x01CA}, {0x01F2, 0x01F3, 0x01F1},
      {0x01C6, kNone, 0x01C4}, // dž
      {0x1F80, kNone, 0x1F88}, // small letter with ypogegrammeni raises to the titlecase letter
      {0x1F88, 0x1F80, kNone}, // which lowers back and has no upper case of its own
      {0x1FB3, kNone, 0x1FBC},  {0x1FC3, kNone, 0x1FCC},  {0x1FF3, kNone, 0x1FFC},
      {0x1FBC, 0x1FB3, kNone},  {0x2160, 0x2170, kNone}, // Roman numeral one
      {0x2170, kNone, 0x2160},  {0x24B6, 0x24D0, kNone}, // circled A
      {0xFF21, 0xFF41, kNone},                           // fullwidth A
      {0xFF41, kNone, 0xFF21},  {0x0410, 0x0430, kNone}, // Cyrillic А
      {0x0531, 0x0561, kNone},                           // Armenian Ա
      {0x0587, kNone, kNone},                            // Armenian ligature ech yiwn
      {0x0149, kNone, kNone},                            // ŉ
      {0x0390, kNone, kNone},                            // ΐ
      {0x1E96, kNone, kNone},                            // ẖ
      {0xFB00, kNone, kNone},                            // ff ligature
  };
  for (const MappingCase &c : cases) {
    EXPECT_EQ(Lower(c.from), c.lower) << std::hex << static_cast<int>(c.from);
    EXPECT_EQ(Upper(c.from), c.upper) << std::hex << static_cast<int>(c.from);
  }
}

TEST(CharpropsCase, YpogegrammeniRangesRaiseToTitlecase) {
  for (char16_t first : {0x1F80, 0x1F90, 0x1FA0}) {
    for (char16_t i = 0; i < 8; ++i) {
      const auto small = static_cast<char16_t>(first + i);
      const auto title = static_cast<char16_t>(first + 8 + i);
      EXPECT_EQ(Upper(small), title) << std::hex << static_cast<int>(small);
      EXPECT_EQ(Lower(title), small) << std::hex << static_cast<int>(title);
      EXPECT_EQ(Upper(title), kNoCodePoint) << std::hex << static_cast<int>(title);
    }
  }
}

// Characters with only a multi-character upper case, and characters whose partner came after
// Unicode 3.0: they keep their form.
TEST(CharpropsCase, CharactersWithoutAnUpperCase) {
  const std::vector<char16_t> unchanged = Expand({
      {0x00DF, 0x00DF}, {0x0149, 0x0149}, {0x01F0, 0x01F0}, {0x0390, 0x0390}, {0x03B0, 0x03B0},
      {0x0587, 0x0587}, {0x1E96, 0x1E9A}, {0x1F50, 0x1F50}, {0x1F52, 0x1F52}, {0x1F54, 0x1F54},
      {0x1F56, 0x1F56}, {0x1FB2, 0x1FB2}, {0x1FB4, 0x1FB4}, {0x1FB6, 0x1FB7}, {0x1FC2, 0x1FC2},
      {0x1FC4, 0x1FC4}, {0x1FC6, 0x1FC7}, {0x1FD2, 0x1FD3}, {0x1FD6, 0x1FD7}, {0x1FE2, 0x1FE4},
      {0x1FE6, 0x1FE7}, {0x1FF2, 0x1FF2}, {0x1FF4, 0x1FF4}, {0x1FF6, 0x1FF7}, {0xFB00, 0xFB06},
      {0xFB13, 0xFB17}, {0x0180, 0x0180}, {0x019A, 0x019B}, {0x019E, 0x019E}, {0x0250, 0x0252},
      {0x025C, 0x025C}, {0x0261, 0x0261}, {0x0264, 0x0266}, {0x026A, 0x026C}, {0x0271, 0x0271},
      {0x027D, 0x027D}, {0x0282, 0x0282}, {0x0287, 0x0287}, {0x0289, 0x0289}, {0x028C, 0x028C},
      {0x029D, 0x029E}, {0x03D7, 0x03D7}, {0x03F3, 0x03F3}, {0x10D0, 0x10F6},
  });
  for (char16_t cp : unchanged) {
    EXPECT_EQ(Upper(cp), kNoCodePoint) << std::hex << static_cast<int>(cp);
  }
}

TEST(CharpropsCase, CharactersWithoutALowerCase) {
  const std::vector<char16_t> unchanged = Expand({
      {0x04C0, 0x04C0},
      {0x10A0, 0x10C5},
      {0x13A0, 0x13F4},
      {0x2132, 0x2132},
      {0x2183, 0x2183},
  });
  for (char16_t cp : unchanged) {
    EXPECT_EQ(Lower(cp), kNoCodePoint) << std::hex << static_cast<int>(cp);
  }
}

TEST(CharpropsCase, LaterCharactersHaveNoEntry) {
  for (char16_t cp : {0x0220, 0x03F4, 0x03F5, 0x03F9, 0x1E9E, 0x2C00, 0x2C60, 0xA640, 0xAB70}) {
    EXPECT_EQ(Lower(cp), kNoCodePoint) << std::hex << static_cast<int>(cp);
    EXPECT_EQ(Upper(cp), kNoCodePoint) << std::hex << static_cast<int>(cp);
  }
}

// Only the shortest well-formed form of a character finds its entry.
TEST(CharpropsCase, OctetRunsThatAreNoCharacterHaveNoEntry) {
  for (std::uint32_t value : {0x80u, 0xC3u, 0xC181u, 0xC1A1u, 0xC3C0u, 0xC300u, 0xE084AAu, 0xE284u,
                              0xF0909080u, 0xF0909090u, 0xE0819Au}) {
    EXPECT_EQ(SimpleLowercase(value), kNoCodePoint) << std::hex << value;
    EXPECT_EQ(SimpleUppercase(value), kNoCodePoint) << std::hex << value;
  }
  EXPECT_EQ(SimpleLowercase(0x41), 0x61);   // while the well-formed A does
  EXPECT_EQ(SimpleLowercase(0xC380), 0xE0); // and so does À
}

} // namespace
} // namespace vellum::charprops
