/*
 * Turns one line of text into a late-bound call on an automation object and prints what came back.
 * RunStep drives it: ParseStep splits the text into a member and its values, ArgumentVariables
 * lays the values out as by-reference VARIANTs, Invoke runs, and FormatValue or FailureLine makes
 * the output. The small readers share one cursor, `pos`, which each moves past what it consumed.
 * Malformed input is thrown as std::invalid_argument and becomes an error line in RunStep.
 * ScriptObject holds the one reference to the object that the steps run on.
 */
#include "call_steps.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <new>
#include <stdexcept>

#include "vellumcrafter/dispatch.h"

namespace vellum::cli {

namespace {

// Accepts either case and returns -1 for any other character, so callers test for a negative value
// before they use the digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

std::string ReadFileBytes(const std::string &path) {
  // Binary mode keeps line ends and zero octets as they stand in the file; an empty file gives an
  // empty string.
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::invalid_argument("cannot read file '" + path + "'");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads one argument starting at `pos`; leaves `pos` after it.
std::string ReadArgument(std::string_view text, std::size_t &pos) {
  // The caller must have checked that `pos` is inside the text. An argument that begins with @
  // runs to the next space, with no quotes or escapes in the path. Writing "@name" in double
  // quotes passes the text itself, because the first character is then the quote.
  if (text[pos] == '@') {
    std::size_t end = pos + 1;
    while (end < text.size() && text[end] != ' ')
      ++end;
    const std::string path(text.substr(pos + 1, end - pos - 1));
    pos = end;
    return ReadFileBytes(path);
  }
  const bool quoted = text[pos] == '"';
  if (quoted)
    ++pos;
  std::string arg;
  while (pos < text.size()) {
    const char c = text[pos];
    if (quoted && c == '"') {
      ++pos;
      return arg;
    }
    // The space is left unread: ParseStep skips it before the next argument, and for a property
    // write it is what shows that more text follows.
    if (!quoted && c == ' ')
      return arg;
    // A backslash that is the last character of the text has nothing to escape and is kept as an
    // ordinary character.
    if (c != '\\' || pos + 1 >= text.size()) {
      arg.push_back(c);
      ++pos;
      continue;
    }
    const char e = text[pos + 1];
    pos += 2;
    switch (e) {
    case 't':
      arg.push_back('\t');
      break;
    case 'n':
      arg.push_back('\n');
      break;
    case 'r':
      arg.push_back('\r');
      break;
    case '\\':
      arg.push_back('\\');
      break;
    case '"':
      arg.push_back('"');
      break;
    case 'x': {
      // Both positions are checked against the end of the text before they are read, so an escape
      // cut short gives -1 and is refused. For \x4F the digits are 4 and 15, which make the octet
      // 4 * 16 + 15 = 79.
      const int hi = pos < text.size() ? HexDigit(text[pos]) : -1;
      const int lo = pos + 1 < text.size() ? HexDigit(text[pos + 1]) : -1;
      if (hi < 0 || lo < 0)
        throw std::invalid_argument("\\x needs two hexadecimal digits");
      arg.push_back(static_cast<char>(hi * 16 + lo));
      pos += 2;
      break;
    }
    // An unknown escape keeps its backslash: \d stays two characters. A path such as C:\data
    // therefore passes unchanged, while C:\temp gets a tab unless its backslash is doubled.
    default:
      arg.push_back('\\');
      arg.push_back(e);
    }
  }
  if (quoted)
    throw std::invalid_argument("unterminated double quote");
  return arg;
}

// The bare word that stands for a Variant of its own: unquoted Null or Empty.
bool ReadKeyword(std::string_view text, std::size_t &pos, Variant &value) {
  // The whole word up to the next space must match, with case, so NullX, null and a quoted "Null"
  // are all read as strings. `pos` moves only on a match, which lets ReadValue read the same text
  // again as an argument.
  std::size_t end = pos;
  while (end < text.size() && text[end] != ' ')
    ++end;
  const std::string_view word = text.substr(pos, end - pos);
  if (word == "Null")
    value = Variant(Null{});
  else if (word == "Empty")
    value = Variant();
  else
    return false;
  pos = end;
  return true;
}

// Tries the keywords first, since ReadArgument would return the same word as a string. `pos` must
// be inside the text.
Variant ReadValue(std::string_view text, std::size_t &pos) {
  Variant value;
  if (ReadKeyword(text, pos, value))
    return value;
  return Variant(ReadArgument(text, pos));
}

// "0x" and eight hexadecimal digits name a member by its dispatch identifier.
bool ParseIdentifier(const std::string &member, DISPID &id) {
  // Without the 0x prefix the word is an ordinary name and `id` stays untouched. With it, the word
  // is committed to being an identifier, and a wrong length or digit throws instead of falling
  // back to a name lookup.
  if (member.size() < 2 || member[0] != '0' || (member[1] != 'x' && member[1] != 'X'))
    return false;
  if (member.size() != 10)
    throw std::invalid_argument("a dispatch identifier is 0x and eight hexadecimal digits");
  std::uint32_t value = 0;
  for (std::size_t i = 2; i < member.size(); ++i) {
    const int digit = HexDigit(member[i]);
    if (digit < 0)
      throw std::invalid_argument("a dispatch identifier is 0x and eight hexadecimal digits");
    // Exactly eight digits fill the 32 bits, so the sum cannot overflow.
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  // DISPID is signed, so the upper half of the range becomes negative: 0xFFFFFFFF turns into -1.
  id = static_cast<DISPID>(value);
  return true;
}

// A VARIANT's value as the library's own Variant; false for a type the members never give.
bool ToVariant(const VARIANT &in, Variant &out) {
  switch (in.vt) {
  case VT_EMPTY:
    out = Variant();
    return true;
  case VT_NULL:
    out = Variant(Null{});
    return true;
  case VT_BOOL:
    out = Variant(in.boolVal != 0);
    return true;
  case VT_I2:
    out = Variant(Integer{in.iVal});
    return true;
  case VT_I4:
    out = Variant(Long{in.lVal});
    return true;
  case VT_R8:
    out = Variant(in.dblVal);
    return true;
  case VT_BSTR:
    // A null BSTR counts as an empty string. The stored length is used, so zero octets inside the
    // text survive.
    out = Variant(in.bstrVal ? std::string(in.bstrVal, VcSysStringLen(in.bstrVal)) : std::string());
    return true;
  case VT_BYREF | VT_VARIANT:
    if (!in.pvarVal)
      return false;
    // Follows the reference to the variable it points at, the form in which ArgumentVariables
    // passes its arguments.
    return ToVariant(*in.pvarVal, out);
  default:
    return false;
  }
}

// The variables a step passes: one VARIANT per argument, each handed to Invoke by reference
// (VT_BYREF|VT_VARIANT) so that the member can write it back, as a script passes its variables.
class ArgumentVariables {
public:
  explicit ArgumentVariables(std::size_t count) : values_(count), references_(count) {
    for (std::size_t i = 0; i < count; ++i) {
      VcVariantInit(&values_[i]);
      // Invoke takes the arguments right to left.
      VARIANT &reference = references_[count - 1 - i];
      VcVariantInit(&reference);
      reference.vt = VT_BYREF | VT_VARIANT;
      // With three arguments, values_[0] is reached through references_[2]. The pointers stay
      // valid because neither vector changes size after construction.
      reference.pvarVal = &values_[i];
    }
  }
  ~ArgumentVariables() {
    // Only the values are cleared; the references merely point at them and own nothing.
    for (VARIANT &value : values_)
      VcVariantClear(&value);
  }
  ArgumentVariables(const ArgumentVariables &) = delete;
  ArgumentVariables &operator=(const ArgumentVariables &) = delete;

  // Expects a variable still as the constructor left it: the type and pointer are overwritten
  // without clearing what was there, so each index is to be set once. An Empty value needs no
  // change.
  void Set(std::size_t i, const Variant &value) {
    VARIANT &target = values_[i];
    switch (value.Type()) {
    case VarType::Empty:
      break;
    case VarType::Null:
      target.vt = VT_NULL;
      break;
    default: {
      const std::string text = value.ToString();
      // A BSTR counts its octets in 32 bits: a longer argument is refused, never cut short.
      if (text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::invalid_argument("an argument longer than 4 GiB cannot be passed");
      BSTR copy = VcSysAllocStringLen(text.data(), static_cast<std::uint32_t>(text.size()));
      if (!copy)
        throw std::bad_alloc();
      // The type is set only once the allocation has succeeded, so a throw leaves a variable that
      // the destructor can still clear.
      target.vt = VT_BSTR;
      target.bstrVal = copy;
    }
    }
  }

  const VARIANT &Value(std::size_t i) const { return values_[i]; }
  VARIANT *References() { return references_.empty() ? nullptr : references_.data(); }
  std::uint32_t Count() const { return static_cast<std::uint32_t>(values_.size()); }

private:
  std::vector<VARIANT> values_;
  std::vector<VARIANT> references_;
};

// Owns what Invoke hands back: the result and the exception's strings.
struct InvokeOutcome {
  VARIANT result;
  // Zeroed so that the destructor and the check of pfnDeferredFillIn find null pointers when
  // Invoke fills nothing in.
  EXCEPINFO exception{};
  std::uint32_t argumentError = 0;

  // The destructor clears the result even after a property write, where Invoke is given no result
  // to fill, so it has to be initialized here.
  InvokeOutcome() { VcVariantInit(&result); }
  ~InvokeOutcome() {
    VcVariantClear(&result);
    VcSysFreeString(exception.bstrSource);
    VcSysFreeString(exception.bstrDescription);
    VcSysFreeString(exception.bstrHelpFile);
  }
  InvokeOutcome(const InvokeOutcome &) = delete;
  InvokeOutcome &operator=(const InvokeOutcome &) = delete;
};

std::string FromBstr(BSTR text) {
  return text ? std::string(text, VcSysStringLen(text)) : std::string();
}

struct ErrorInfo {
  bool present = false;
  Long number = 0;
  std::string source;
  std::string description;
};

// Takes the thread's error information, as a host's error object does after a failed call.
ErrorInfo TakeErrorInfo() {
  ErrorInfo info;
  std::int32_t number = 0;
  BSTR source = nullptr;
  BSTR description = nullptr;
  info.present = VcGetErrorInfo(&number, &source, &description) == S_OK;
  info.number = number;
  info.source = FromBstr(source);
  info.description = FromBstr(description);
  // FromBstr has copied the text by now, so the strings received can be freed.
  VcSysFreeString(source);
  VcSysFreeString(description);
  return info;
}

const char *const kSource = "Vellumcrafter";

std::string ErrorLine(Long number, std::string_view source, std::string_view description) {
  return "error " + std::to_string(number) + " (" + std::string(source) +
         "): " + std::string(description) + "\n";
}

std::string StatusText(HRESULT status) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(status));
  return text;
}

// The line a host shows for a failed GetIDsOfNames or Invoke.
std::string FailureLine(HRESULT status, const ParsedStep &step, const MemberSpec *member,
                        InvokeOutcome *outcome) {
  // Taken whatever the status is, though only the fallback line at the end prints it.
  const ErrorInfo info = TakeErrorInfo();
  switch (status) {
  case DISP_E_UNKNOWNNAME:
  case DISP_E_MEMBERNOTFOUND:
    return ErrorLine(errors::kNoSuchMember, kSource,
                     "Object doesn't support this property or method: " + step.member);
  case DISP_E_BADPARAMCOUNT:
    return ErrorLine(errors::kWrongArgumentCount, kSource,
                     "Wrong number of arguments or invalid property assignment: " +
                         (member ? std::string(member->name) : step.member));
  case DISP_E_PARAMNOTOPTIONAL: {
    std::string description = "Argument not optional";
    // The arguments given fill the first parameters, so the search for the missing one starts
    // right after them: with one argument given, it starts at index 1.
    for (std::size_t i = step.args.size(); member && i < member->params.size(); ++i) {
      if (!member->params[i].optional) {
        description += ": " + std::string(member->params[i].name);
        break;
      }
    }
    return ErrorLine(errors::kArgumentNotOptional, kSource, description);
  }
  case DISP_E_TYPEMISMATCH:
    return ErrorLine(errors::kTypeMismatch, kSource, "Type mismatch");
  case DISP_E_OVERFLOW:
    return ErrorLine(errors::kOverflow, kSource, "Overflow");
  case DISP_E_EXCEPTION:
    if (outcome) {
      EXCEPINFO &e = outcome->exception;
      // A server may postpone filling in the exception's strings; this callback has to run before
      // they are read.
      if (e.pfnDeferredFillIn)
        e.pfnDeferredFillIn(&e);
      // The low 16 bits of the code hold the error number: 0x800A01A8 gives 0x01A8, which is 424.
      // A zero scode means the number is in wCode.
      const Long number = e.scode != 0 ? (e.scode & 0xFFFF) : e.wCode;
      return ErrorLine(number, FromBstr(e.bstrSource), FromBstr(e.bstrDescription));
    }
    break;
  default:
    break;
  }
  // Reached by a status with no line of its own, and by DISP_E_EXCEPTION when there is no outcome
  // to read, as after GetIDsOfNames.
  std::string line = "error " + StatusText(status);
  if (info.present)
    line += " (" + info.source + "): " + info.description;
  return line + "\n";
}

} // namespace

ParsedStep ParseStep(std::string_view step) {
  ParsedStep parsed;
  std::size_t pos = 0;
  while (pos < step.size() && step[pos] == ' ')
    ++pos;
  // An equals sign makes a property write only when it directly follows the name; a space there
  // starts the arguments of a call.
  while (pos < step.size() && step[pos] != ' ' && step[pos] != '=') {
    parsed.member.push_back(step[pos]);
    ++pos;
  }
  if (parsed.member.empty())
    throw std::invalid_argument("no member named");
  parsed.byId = ParseIdentifier(parsed.member, parsed.id);
  if (pos < step.size() && step[pos] == '=') {
    parsed.isPut = true;
    ++pos;
    if (pos >= step.size()) {
      // Nothing after the equals sign writes an empty string. Returning here also keeps
      // ReadArgument from indexing past the end of the text.
      parsed.args.emplace_back(std::string());
      return parsed;
    }
    parsed.args.push_back(ReadValue(step, pos));
    // An unquoted value stops at the first space, so Name=a b is refused, while Name="a b" is one
    // value.
    if (pos != step.size())
      throw std::invalid_argument("a property write takes one value");
    return parsed;
  }
  while (true) {
    while (pos < step.size() && step[pos] == ' ')
      ++pos;
    if (pos >= step.size())
      break;
    parsed.args.push_back(ReadValue(step, pos));
  }
  return parsed;
}

std::string ShownOctets(std::string_view octets) {
  std::string out;
  out.reserve(octets.size());
  // The unsigned type matters: as a signed char, an octet above 0x7F would be negative and print
  // with extra digits, overrunning the four characters that `hex` has room for.
  for (const unsigned char c : octets) {
    if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

std::string FormatValue(const Variant &value) {
  switch (value.Type()) {
  case VarType::Empty:
    return {};
  case VarType::Null:
    return "Null";
  case VarType::Boolean:
    return value.AsBooleanValue() ? "True" : "False";
  case VarType::String:
    return "\"" + ShownOctets(value.AsStringValue()) + "\"";
  default:
    return value.ToString();
  }
}

std::string FormatValue(const VARIANT &value) {
  Variant converted;
  if (ToVariant(value, converted))
    return FormatValue(converted);
  // A type that ToVariant doesn't convert is shown by its number, so the step still prints a
  // result line.
  char text[24];
  std::snprintf(text, sizeof text, "(VARTYPE 0x%04X)", static_cast<unsigned>(value.vt));
  return text;
}

ScriptObject::ScriptObject() {
  void *factory = nullptr;
  status_ = DllGetClassObject(&CLSID_Utf8Vellumcrafter, &IID_IClassFactory, &factory);
  if (status_ != S_OK)
    return;
  if (!factory) {
    status_ = E_POINTER;
    return;
  }
  IClassFactory *classFactory = static_cast<IClassFactory *>(factory);
  void *object = nullptr;
  status_ = classFactory->lpVtbl->CreateInstance(classFactory, nullptr, &IID_IDispatch, &object);
  // The factory is released whether or not it made an object; an object it made carries its own
  // reference.
  classFactory->lpVtbl->Release(classFactory);
  // Success without an object is turned into an error, so Status() is S_OK only when Get() is not
  // null.
  if (status_ == S_OK && !object)
    status_ = E_POINTER;
  if (status_ == S_OK)
    object_ = static_cast<_Utf8Vellumcrafter *>(object);
}

ScriptObject::~ScriptObject() {
  if (object_)
    object_->lpVtbl->Release(object_);
}

bool RunStep(_Utf8Vellumcrafter *object, std::string_view step, std::string &output) {
  try {
    const ParsedStep parsed = ParseStep(step);
    // Checked after parsing, so a malformed step is reported as such even when there is no object.
    if (!object) {
      output += ErrorLine(424, "vellumcrafter", "Object required");
      return false;
    }
    const InvokeKind kind = parsed.isPut ? InvokeKind::Put : InvokeKind::Call;
    DISPID id = parsed.id;
    if (!parsed.byId) {
      const char *const names[] = {parsed.member.c_str()};
      const HRESULT status = object->lpVtbl->GetIDsOfNames(object, &IID_NULL, names, 1, 0, &id);
      if (status != S_OK) {
        output += FailureLine(status, parsed, nullptr, nullptr);
        return false;
      }
    }
    // The parameters' names and which of them the member writes back: what a type library
    // tells a host.
    const MemberSpec *member = ResolveMemberById(id, kind);

    ArgumentVariables variables(parsed.args.size());
    for (std::size_t i = 0; i < parsed.args.size(); ++i)
      variables.Set(i, parsed.args[i]);
    // Automation requires the value of a property write to be a named argument with this
    // identifier; a call passes no named arguments.
    DISPID putName = DISPID_PROPERTYPUT;
    DISPPARAMS params{variables.References(), parsed.isPut ? &putName : nullptr, variables.Count(),
                      parsed.isPut ? 1u : 0u};
    // The text of a step doesn't tell a method from a property read, so both flags are sent, as a
    // scripting host does.
    const std::uint16_t flags =
        parsed.isPut ? DISPATCH_PROPERTYPUT : DISPATCH_METHOD | DISPATCH_PROPERTYGET;
    InvokeOutcome outcome;
    const HRESULT status = object->lpVtbl->Invoke(object, id, &IID_NULL, 0, flags, &params,
                                                  parsed.isPut ? nullptr : &outcome.result,
                                                  &outcome.exception, &outcome.argumentError);
    if (status != S_OK) {
      output += FailureLine(status, parsed, member, &outcome);
      return false;
    }
    // A property write leaves the result Empty, so it prints a blank line.
    output += FormatValue(outcome.result) + "\n";
    // Without a resolved member there are no parameter names, so only the result is printed. The
    // values are read back from the same variables that Invoke was given by reference.
    for (std::size_t i = 0; member && i < parsed.args.size() && i < member->params.size(); ++i) {
      const ParamSpec &param = member->params[i];
      if (param.byRef && param.writtenBack)
        output += "  " + std::string(param.name) + " = " + FormatValue(variables.Value(i)) + "\n";
    }
    return true;
  } catch (const std::invalid_argument &e) {
    // This handler stands before the one for std::exception, its base class, which would otherwise
    // catch bad input as an internal error.
    output += "error 5 (vellumcrafter): " + std::string(e.what()) + "\n";
  } catch (const std::exception &e) {
    output += "error 51 (vellumcrafter): internal error: " + std::string(e.what()) + "\n";
  }
  return false;
}

} // namespace vellum::cli
