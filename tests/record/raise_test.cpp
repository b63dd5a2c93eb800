/*
 * Runs the raise functions from one table and checks that what each row throws is an
 * AutomationError with the expected number, source and description.
 */
#include "record/raise.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "vellumcrafter/automation_types.h"

namespace vellum {
namespace {

TEST(RaiseTest, EachRaiserThrowsItsNumberAndDescriptionFromMarcClass) {
  struct Case {
    std::function<void()> raise;
    Long number;
    std::string description;
  };
  // The last two rows differ from the one-argument call: an empty value still yields the colon and
  // trailing space, while no value yields neither.
  const Case cases[] = {
      {[] { RaiseInvalidCall(); }, 5, "Invalid procedure call or argument"},
      {[] { RaiseOverflow(); }, 6, "Overflow"},
      {[] { RaiseNoCurrentObject(); }, 9, "Subscript out of range"},
      {[] { RaiseInvalidPropertyValue("NormalizationScheme"); }, 380,
       "Invalid value for NormalizationScheme property"},
      {[] { RaiseInvalidPropertyValue("CharacterSetOut", "Q"); }, 380,
       "Invalid value for CharacterSetOut property: Q"},
      {[] { RaiseInvalidPropertyValue("CharacterSetOut", ""); }, 380,
       "Invalid value for CharacterSetOut property: "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.description);
    try {
      c.raise();
      // Reached only if the call returns normally; the failure is non-fatal, so later rows still
      // run.
      ADD_FAILURE() << "nothing was raised";
    } catch (const AutomationError &error) {
      EXPECT_EQ(error.Number(), c.number);
      EXPECT_EQ(error.Source(), "MarcClass");
      EXPECT_EQ(error.Description(), c.description);
      // what() must carry the bare description, without number or source.
      EXPECT_EQ(std::string(error.what()), c.description);
    }
  }
}

} // namespace
} // namespace vellum
