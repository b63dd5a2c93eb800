/*
 * Builds and throws the AutomationError behind each Raise function; none returns, so callers must
 * leave any cleanup to destructors or a handler.
 */
#include "record/raise.h"

#include <string>
#include <utility>

#include "vellumcrafter/automation_types.h"

namespace vellum {

namespace {

// Shared by every throw below, so a change here alters the source of all these errors.
constexpr const char *kSource = "MarcClass";

// Ends without punctuation so that the overload taking a value can append to it.
std::string InvalidValueDescription(std::string_view property) {
  std::string description = "Invalid value for ";
  description += property;
  description += " property";
  return description;
}

} // namespace

void RaiseInvalidCall() {
  throw AutomationError(errors::kInvalidCall, kSource, "Invalid procedure call or argument");
}

// Does not test the size itself; RequireRtfFontSize does. For 400 the text ends "RTF font size 400
// is outside the range 1 to 327 points".
void RaiseRtfFontSizeOutOfRange(Integer iFontSizeInPoints) {
  std::string description = "Invalid procedure call or argument: RTF font size ";
  description += std::to_string(iFontSizeInPoints);
  description += " is outside the range ";
  description += std::to_string(kRtfFontSizeMin);
  description += " to ";
  description += std::to_string(kRtfFontSizeMax);
  description += " points";
  throw AutomationError(errors::kInvalidCall, kSource, std::move(description));
}

void RaiseOverflow() { throw AutomationError(errors::kOverflow, kSource, "Overflow"); }

void RaiseNoCurrentObject() {
  throw AutomationError(errors::kNoCurrentObject, kSource, "Subscript out of range");
}

void RaiseNoPrinter() {
  throw AutomationError(errors::kNoPrinter, kSource,
                        "Problem getting printer information from the system. Make sure the "
                        "printer is set up correctly.");
}

void RaiseInvalidPropertyValue(std::string_view property) {
  throw AutomationError(errors::kInvalidPropertyValue, kSource, InvalidValueDescription(property));
}

// The value is copied in unquoted and unshortened; an empty one leaves the description ending in
// ": ".
void RaiseInvalidPropertyValue(std::string_view property, std::string_view value) {
  std::string description = InvalidValueDescription(property);
  description += ": ";
  description += value;
  throw AutomationError(errors::kInvalidPropertyValue, kSource, std::move(description));
}

} // namespace vellum
