// Automation conversions of the Variant, with the error numbers automation gives: 13 for a type
// mismatch, 6 for an overflow, 94 for an invalid use of Null.
#include <charconv>
#include <cmath>
#include <limits>

#include "vellumcrafter/automation_types.h"

namespace vellum {

namespace {

const char *const kSource = "Vellumcrafter";

[[noreturn]] void ThrowTypeMismatch() {
  throw AutomationError(errors::kTypeMismatch, kSource, "Type mismatch");
}
[[noreturn]] void ThrowOverflow() { throw AutomationError(errors::kOverflow, kSource, "Overflow"); }
[[noreturn]] void ThrowInvalidNull() {
  throw AutomationError(errors::kInvalidUseOfNull, kSource, "Invalid use of Null");
}

std::string Trimmed(const std::string &s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos)
    return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// Numeric text as automation reads it: a decimal number, or "True"/"False".
double ParseNumber(const std::string &text) {
  const std::string t = Trimmed(text);
  if (t.empty())
    ThrowTypeMismatch();
  // Folds ASCII letters by hand, so the match with "true" and "false" does not depend on the
  // locale.
  std::string lower;
  for (char c : t)
    lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  if (lower == "true")
    return -1;
  if (lower == "false")
    return 0;
  const char *begin = t.data();
  const char *end = t.data() + t.size();
  // from_chars takes a leading minus but no plus, so "+5" is read from the 5.
  if (*begin == '+')
    ++begin;
  double value = 0;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec == std::errc::result_out_of_range)
    ThrowOverflow();
  // The whole text has to be used up: "12abc" stops at the a and is a mismatch, not 12.
  if (ec != std::errc() || ptr != end)
    ThrowTypeMismatch();
  return value;
}

// Rounds a half to the even neighbour, as automation does when it converts to an integer type.
double RoundHalfEven(double value) { return std::nearbyint(value); }

template <typename T> T ToIntegral(const Variant &v) {
  double d = 0;
  switch (v.Type()) {
  case VarType::Empty:
    return 0;
  case VarType::Null:
    ThrowInvalidNull();
  case VarType::Boolean:
    return v.AsBooleanValue() ? -1 : 0;
  case VarType::Integer:
    d = v.AsIntegerValue();
    break;
  case VarType::Long:
    d = v.AsLongValue();
    break;
  case VarType::Double:
    d = v.AsDoubleValue();
    break;
  case VarType::String:
    d = ParseNumber(v.AsStringValue());
    break;
  }
  // NaN compares false with both bounds below, so it would pass the range check and reach the
  // cast.
  if (std::isnan(d))
    ThrowOverflow();
  // Rounding comes before the range check, so a value slightly above the maximum that rounds down
  // to it is accepted. 2.5 gives 2 and 3.5 gives 4.
  d = RoundHalfEven(d);
  if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
      d > static_cast<double>(std::numeric_limits<T>::max())) {
    ThrowOverflow();
  }
  // The check above must stay in front: casting a double outside the range of T is undefined.
  return static_cast<T>(d);
}

std::string FormatDouble(double d) {
  // Whole values are written without point or exponent, 3.0 as "3"; the limit keeps the cast
  // within long long. Others get the shortest text that reads back as the same double.
  if (d == std::floor(d) && std::fabs(d) < 1e15)
    return std::to_string(static_cast<long long>(d));
  char buffer[64];
  const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
  return ec == std::errc() ? std::string(buffer, ptr) : std::string();
}

} // namespace

Long Variant::ToLong() const { return ToIntegral<Long>(*this); }

Integer Variant::ToInteger() const { return ToIntegral<Integer>(*this); }

double Variant::ToDouble() const {
  switch (Type()) {
  case VarType::Empty:
    return 0;
  case VarType::Null:
    ThrowInvalidNull();
  case VarType::Boolean:
    return AsBooleanValue() ? -1 : 0;
  case VarType::Integer:
    return AsIntegerValue();
  case VarType::Long:
    return AsLongValue();
  case VarType::Double:
    return AsDoubleValue();
  case VarType::String:
    return ParseNumber(AsStringValue());
  }
  return 0;
}

bool Variant::ToBoolean() const {
  if (Type() == VarType::Boolean)
    return AsBooleanValue();
  // The string "False" becomes 0 and so false, "0.5" is true, and text that is no number throws.
  return ToDouble() != 0;
}

std::string Variant::ToString() const {
  switch (Type()) {
  case VarType::Empty:
    return {};
  case VarType::Null:
    ThrowInvalidNull();
  case VarType::Boolean:
    return AsBooleanValue() ? "True" : "False";
  case VarType::Integer:
    return std::to_string(AsIntegerValue());
  case VarType::Long:
    return std::to_string(AsLongValue());
  case VarType::Double:
    return FormatDouble(AsDoubleValue());
  case VarType::String:
    return AsStringValue();
  }
  return {};
}

} // namespace vellum
