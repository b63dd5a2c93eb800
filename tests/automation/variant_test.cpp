/*
 * Checks how a Variant converts to Long, Integer and String, and which automation errors it raises
 * when no value can be given.
 */
#include <gtest/gtest.h>

#include "vellumcrafter/automation_types.h"

namespace vellum {
namespace {

struct LongCase {
  Variant input;
  Long expected;
};

TEST(VariantToLong, ConvertsNumbersAndNumericTextRoundingHalfToEven) {
  // Numeric text rounds as a Double does, so "2.5" gives 2. True is -1, as text too, and an empty
  // Variant is 0.
  const LongCase cases[] = {
      {Variant(Long{3}), 3},      {Variant("3"), 3},   {Variant(3.0), 3},
      {Variant(2.5), 2},          {Variant(3.5), 4},   {Variant(-2.5), -2},
      {Variant(" 12 "), 12},      {Variant(true), -1}, {Variant(), 0},
      {Variant(Integer{-7}), -7}, {Variant("2.5"), 2}, {Variant("True"), -1},
  };
  for (const auto &c : cases)
    EXPECT_EQ(c.input.ToLong(), c.expected) << c.input.ToString();
}

struct ErrorCase {
  Variant input;
  Long error;
};

TEST(VariantToLong, RaisesTypeMismatchOverflowAndNullErrors) {
  // An empty string is a mismatch, unlike the empty Variant above. 1e12 lies beyond 2147483647,
  // the largest Long.
  const ErrorCase cases[] = {
      {Variant("abc"), errors::kTypeMismatch},     {Variant(""), errors::kTypeMismatch},
      {Variant("3x"), errors::kTypeMismatch},      {Variant(1e12), errors::kOverflow},
      {Variant("99999999999"), errors::kOverflow}, {Variant(Null{}), errors::kInvalidUseOfNull},
  };
  for (const auto &c : cases) {
    try {
      (void)c.input.ToLong();
      // Names the type by number because ToString would itself throw for Null.
      ADD_FAILURE() << "no error for " << static_cast<int>(c.input.Type());
    } catch (const AutomationError &e) {
      EXPECT_EQ(e.Number(), c.error);
    }
  }
}

TEST(VariantToInteger, OverflowsOutside16Bits) {
  // 32767 is the largest 16-bit value, so the next number has to throw.
  EXPECT_EQ(Variant(Long{32767}).ToInteger(), 32767);
  EXPECT_THROW((void)Variant(Long{32768}).ToInteger(), AutomationError);
}

TEST(VariantToString, GivesTextFormsAndRefusesNull) {
  EXPECT_EQ(Variant(Long{7}).ToString(), "7");
  EXPECT_EQ(Variant(true).ToString(), "True");
  EXPECT_EQ(Variant(2.5).ToString(), "2.5");
  EXPECT_EQ(Variant().ToString(), "");
  EXPECT_THROW((void)Variant(Null{}).ToString(), AutomationError);
}

} // namespace
} // namespace vellum
