// One step of `vellumcrafter call`: parse it, run it late bound on the instance, format the
// result lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vellumcrafter/automation_types.h"
#include "vellumcrafter/utf8_vellumcrafter.h"

namespace vellum::cli {

struct ParsedStep {
  std::string member;
  bool isPut = false;
  std::vector<std::string> args;
};

// Parses a step; throws std::invalid_argument with a message on a malformed step or an @PATH
// that cannot be read.
ParsedStep ParseStep(std::string_view step);

// The result as the tool prints it: strings quoted with non-printable octets as \xNN, Booleans
// True/False, numbers in decimal, nothing for no result.
std::string FormatValue(const Variant &value);

// Runs the step and appends its output lines to `output`; returns false when it failed.
bool RunStep(Utf8Vellumcrafter &object, std::string_view step, std::string &output);

} // namespace vellum::cli
