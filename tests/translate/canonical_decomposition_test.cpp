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
