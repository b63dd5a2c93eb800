#include "translate/canonical_decomposition.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace vellum {
namespace {

std::string CodeName(char32_t codePoint) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
  return name;
}

// The combining class of a character, as Unicode 3.2 gives it: from the table of U+0300-U+06FF,
// from the stretch without marks (CJK, Hangul) and from the ranges searched, at their edges.
TEST(CanonicalDecompositionTest, CombiningClassesAtTheEdgesOfEachWayOfLookingThemUp) {
  const struct {
    char32_t codePoint;
    int combiningClass;
  } cases[] = {
      {0x02FF, 0},    {0x0300, 230}, {0x0315, 232}, {0x031B, 216}, {0x0334, 1},   {0x0345, 240},
      {0x034F, 0},    {0x0361, 234}, {0x036F, 230}, {0x0370, 0},   {0x0483, 230}, {0x05B0, 10},
      {0x05BC, 21},   {0x064B, 27},  {0x0670, 35},  {0x06FF, 0},   {0x0711, 36},  {0x302A, 218},
      {0x309A, 8},    {0x309B, 0},   {0x4E00, 0},   {0xAC00, 0},   {0xFB1E, 26},  {0xFE20, 230},
      {0x1D165, 216}, {'a', 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(CodeName(c.codePoint));
    EXPECT_EQ(canonical::CombiningClass(c.codePoint), c.combiningClass);
  }
}

// A base and a mark compose by the table of canonical mappings, Hangul jamo by Unicode's
// arithmetic: a leading consonant and a vowel make a syllable of two jamo, which a trailing
// consonant makes one of three; nothing else of Hangul composes.
TEST(CanonicalDecompositionTest, ComposedGivesTheLetterOfAPairAndHangulSyllables) {
  const struct {
    char32_t first;
    char32_t second;
    char32_t composed; // 0 for none
  } cases[] = {
      {'e', 0x0301, 0x00E9},    {0x0627, 0x0655, 0x0625}, // alef with hamza below
      {'o', 0x031B, 0x01A1},                              // o with horn
      {0x1112, 0x1161, 0xD558},                           // the first jamo of a syllable
      {0xD558, 0x11AB, 0xD55C},                           // and its trailing consonant
      {0x1100, 0x1161, 0xAC00},                           // the first syllable
      {0x1112, 0x1175, 0xD788},                           // the last leading consonant and vowel
      {0xAC00, 0x11A8, 0xAC01},                           // the first trailing consonant
      {0xAC00, 0x11C2, 0xAC1B},                           // the last
      {0xAC00, 0x11A7, 0},                                // one before the first trailing consonant
      {0xAC01, 0x11A8, 0}, // a syllable that has its trailing consonant
      {0x1161, 0x11AB, 0}, // a vowel and a trailing consonant
      {0x1113, 0x1161, 0}, // a leading consonant of no syllable
      {0x1100, 0x1176, 0}, // a vowel of no syllable
      {0xD7A3, 0x11A8, 0}, // the last syllable, which has its trailing consonant
      {0x3131, 0x314F, 0}, // compatibility jamo do not compose
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(CodeName(c.first) + " " + CodeName(c.second));
    EXPECT_EQ(CodeName(canonical::Composed(c.first, c.second)), CodeName(c.composed));
  }
}

} // namespace
} // namespace vellum
