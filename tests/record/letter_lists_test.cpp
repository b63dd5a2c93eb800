/*
 * Pins the size or last octet of the legacy digit lists and requires each upper-case letter list
 * to match its lower-case partner's length.
 */
#include "record/letter_lists.h"

#include <gtest/gtest.h>

namespace vellum::letter_lists {
namespace {

TEST(LetterListsTest, ListsOfTheLegacyDigitsAndTheParallelLetterLists) {
  EXPECT_EQ(kLegacySuperscripts.size(), 14u);
  EXPECT_EQ(kLegacySubscripts.back(), '\xDD');
  EXPECT_EQ(kAsciiUpperLetters.size(), kAsciiLowerLetters.size());
  EXPECT_EQ(kMarc8SpecialUpperLetters.size(), kMarc8SpecialLowerLetters.size());
}

} // namespace
} // namespace vellum::letter_lists
