// One step of `vellumcrafter call`: parse it, run it on an object of the C interface as a
// scripting host does (GetIDsOfNames, then Invoke by identifier with every argument a variable
// passed by reference), format the result lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vellumcrafter/automation_types.h"
#include "vellumcrafter/vellumcrafter_com.h"

namespace vellum::cli {

struct ParsedStep {
  std::string member; // the name, or the identifier as written ("0x68030004")
  bool byId = false;  // the member is named by its dispatch identifier
  DISPID id = 0;
  bool isPut = false;
  // The values of the arguments: Strings, or Null / Empty for an unquoted Null / Empty.
  std::vector<Variant> args;
};

// Parses a step; throws std::invalid_argument with a message on a malformed step or an @PATH
// that cannot be read.
ParsedStep ParseStep(std::string_view step);

// The octets as the tool shows them: printable ASCII as it is, every other octet as \xNN.
std::string ShownOctets(std::string_view octets);

// The result as the tool prints it: strings quoted with non-printable octets as \xNN, Booleans
// True/False, numbers in decimal, Null as Null, nothing for Empty (no result).
std::string FormatValue(const Variant &value);
std::string FormatValue(const VARIANT &value);

// One object of the class, created as a host creates it (the class factory from
// DllGetClassObject, then CreateInstance) and released with this.
class ScriptObject {
public:
  ScriptObject();
  ~ScriptObject();
  ScriptObject(const ScriptObject &) = delete;
  ScriptObject &operator=(const ScriptObject &) = delete;

  // Null when the creation failed; Status() then tells why.
  _Utf8Vellumcrafter *Get() const { return object_; }
  HRESULT Status() const { return status_; }

private:
  _Utf8Vellumcrafter *object_ = nullptr;
  HRESULT status_ = S_OK;
};

// Runs the step and appends its output lines to `output`; returns false when it failed.
bool RunStep(_Utf8Vellumcrafter *object, std::string_view step, std::string &output);

} // namespace vellum::cli
