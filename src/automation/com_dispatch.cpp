// Late binding through the C interface. GetIDsOfNames turns a member's name into its dispatch
// identifier; Invoke calls the member with that identifier, reading the caller's VARIANT arguments
// (right to left in rgvarg), converting each to its parameter's type, filling in left-out optional
// ones, and writing the by-reference ones back when the member changes them. The member itself
// runs through the late-bound member table (vellumcrafter/dispatch.h).
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "automation/com_runtime.h"
#include "automation/com_support.h"
#include "automation/parameter_values.h"
#include "vellumcrafter/dispatch.h"

namespace vellum::com {

namespace {

// A failure of Invoke before or after the member runs: its status and, for an argument that
// cannot be converted, that argument's index in rgvarg (reported through puArgErr).
struct DispatchFailure {
  HRESULT status;
  std::optional<uint32_t> argument;
};

bool IsNullInterface(const GUID &id) {
  if (id.Data1 != 0 || id.Data2 != 0 || id.Data3 != 0)
    return false;
  for (uint8_t octet : id.Data4) {
    if (octet != 0)
      return false;
  }
  return true;
}

// The status of an argument whose conversion raised `error`: 6 is an overflow, every other
// conversion error (13, and 94 for Null) a type mismatch.
HRESULT ConversionStatus(const AutomationError &error) {
  return error.Number() == errors::kOverflow ? DISP_E_OVERFLOW : DISP_E_TYPEMISMATCH;
}

// Whether a member's value can be written back through a by-reference argument: one pointing at
// a BSTR, an Integer, a Long, a Boolean, a Double, or a VARIANT that is not itself a reference to
// another VARIANT.
bool IsWritableByReference(const VARIANT &argument) {
  switch (argument.vt & ~VT_BYREF) {
  case VT_BSTR:
  case VT_I2:
  case VT_I4:
  case VT_BOOL:
  case VT_R8:
    return true;
  case VT_VARIANT:
    // A reference to the caller's own variable; one holding yet another reference is refused
    // before the member runs, as its value could not be written without a conversion.
    return (argument.pvarVal->vt & VT_BYREF) == 0;
  default:
    return false;
  }
}

// The value a parameter receives from the argument rgvarg[index].
Variant ReadArgument(const VARIANT &argument, const ParamSpec &param, uint32_t index) {
  if ((argument.vt & VT_BYREF) && argument.byref == nullptr)
    throw DispatchFailure{E_POINTER, std::nullopt};
  try {
    return ParameterValue(param.type, InVariant(argument));
  } catch (const AutomationError &error) {
    throw DispatchFailure{ConversionStatus(error), index};
  }
}

// A by-reference argument and the value, already in the argument's own type, to store through it.
struct PendingWrite {
  VARIANT *argument;
  Variant value;
};

// `value` converted to the type a by-reference argument points at; raises a conversion error.
Variant ForByReference(VARTYPE vt, const Variant &value) {
  switch (vt & ~VT_BYREF) {
  case VT_BSTR:
    return Variant(value.ToString());
  case VT_I2:
    return Variant(value.ToInteger());
  case VT_I4:
    return Variant(value.ToLong());
  case VT_BOOL:
    return Variant(value.ToBoolean());
  case VT_R8:
    return Variant(value.ToDouble());
  default:
    return value; // VT_VARIANT: the inner VARIANT takes the value as it is
  }
}

void Store(const PendingWrite &write) {
  VARIANT &argument = *write.argument;
  switch (argument.vt & ~VT_BYREF) {
  case VT_BSTR:
    WriteString(argument.pbstrVal, write.value.AsStringValue());
    break;
  case VT_I2:
    WriteInteger(argument.piVal, write.value.AsIntegerValue());
    break;
  case VT_I4:
    WriteLong(argument.plVal, write.value.AsLongValue());
    break;
  case VT_BOOL:
    WriteBool(argument.pboolVal, write.value.AsBooleanValue());
    break;
  case VT_R8:
    *argument.pdblVal = write.value.AsDoubleValue();
    break;
  default:
    WriteVariant(argument.pvarVal, write.value);
  }
}

// Fills the caller's EXCEPINFO for a member's automation error: no code of its own, the error's
// status as scode, and new strings for its source and description.
void FillExceptionInfo(EXCEPINFO &info, const AutomationError &error) {
  EXCEPINFO filled{};
  filled.scode = StatusOf(error);
  filled.bstrSource = NewBstr(error.Source());
  try {
    filled.bstrDescription = NewBstr(error.Description());
  } catch (...) {
    VcSysFreeString(filled.bstrSource);
    throw;
  }
  info = filled;
}

// Sets the thread's error information for a failure of the interface itself, if memory allows.
void NoteFailure(Long number, const char *description) {
  try {
    SetErrorInfo(number, kErrorSource, description);
  } catch (...) {
  }
}

// The index in rgvarg of the argument that parameter `param` of `count` receives, when the
// caller passed one. Arguments stand right to left; a property write's value (the named argument
// DISPID_PROPERTYPUT, rgvarg[0]) is the last parameter.
std::optional<uint32_t> ArgumentIndex(std::size_t param, std::size_t count, uint32_t cArgs,
                                      bool put) {
  if (put && param + 1 == count)
    return 0;
  const std::size_t positional = put && cArgs > 0 ? cArgs - 1 : cArgs;
  if (param < positional)
    return static_cast<uint32_t>(cArgs - 1 - param);
  return std::nullopt;
}

HRESULT InvokeChecked(_Utf8Vellumcrafter *self, DISPID dispIdMember, const GUID *riid,
                      uint16_t wFlags, DISPPARAMS *pDispParams, VARIANT *pVarResult,
                      EXCEPINFO *pExcepInfo) {
  if (riid == nullptr || pDispParams == nullptr)
    return E_POINTER;
  if (!IsNullInterface(*riid))
    return DISP_E_UNKNOWNINTERFACE;
  const DISPPARAMS &params = *pDispParams;
  if ((params.cArgs > 0 && params.rgvarg == nullptr) ||
      (params.cNamedArgs > 0 && params.rgdispidNamedArgs == nullptr))
    return E_POINTER;
  if (params.cNamedArgs > params.cArgs)
    return E_INVALIDARG;

  const bool put = (wFlags & DISPATCH_PROPERTYPUT) != 0;
  if (!put && (wFlags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) == 0) {
    // A write by reference (DISPATCH_PROPERTYPUTREF alone) reaches no member; no flag is no call.
    return (wFlags & DISPATCH_PROPERTYPUTREF) ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
  }
  const MemberSpec *member =
      ResolveMemberById(dispIdMember, put ? InvokeKind::Put : InvokeKind::Call);
  if (member == nullptr)
    return DISP_E_MEMBERNOTFOUND;

  // The only named argument is a property write's value.
  if (put) {
    if (params.cNamedArgs > 1 ||
        (params.cNamedArgs == 1 && params.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT))
      return DISP_E_NONAMEDARGS;
    if (params.cArgs == 0)
      return DISP_E_PARAMNOTOPTIONAL;
    if (params.cNamedArgs == 0)
      return DISP_E_PARAMNOTFOUND;
  } else if (params.cNamedArgs > 0) {
    return DISP_E_NONAMEDARGS;
  }

  const std::vector<ParamSpec> &declared = member->params;
  if (params.cArgs > declared.size())
    return DISP_E_BADPARAMCOUNT;

  std::vector<Variant> values;
  values.reserve(declared.size());
  std::vector<std::pair<std::size_t, uint32_t>> byReference; // (parameter, index in rgvarg)
  for (std::size_t i = 0; i < declared.size(); ++i) {
    const ParamSpec &param = declared[i];
    const std::optional<uint32_t> at = ArgumentIndex(i, declared.size(), params.cArgs, put);
    if (at && !IsOmitted(params.rgvarg[*at])) {
      const VARIANT &argument = params.rgvarg[*at];
      values.push_back(ReadArgument(argument, param, *at));
      if (param.writtenBack && (argument.vt & VT_BYREF)) {
        if (!IsWritableByReference(argument))
          throw DispatchFailure{DISP_E_TYPEMISMATCH, *at};
        byReference.emplace_back(i, *at);
      }
    } else if (param.optional) {
      values.push_back(LeftOutValue(param));
    } else {
      return DISP_E_PARAMNOTOPTIONAL;
    }
  }

  Utf8Vellumcrafter &object = ObjectOf(self);
  std::vector<Variant> finalValues;
  Variant result;
  try {
    result = InvokeMember(object, *member, values, &finalValues);
  } catch (const AutomationError &error) {
    SetErrorInfo(error.Number(), error.Source(), error.Description());
    if (pExcepInfo != nullptr)
      FillExceptionInfo(*pExcepInfo, error);
    return DISP_E_EXCEPTION;
  }

  // Convert every value first, so that one that does not fit its argument writes none.
  std::vector<PendingWrite> writes;
  writes.reserve(byReference.size());
  for (const auto &[param, at] : byReference) {
    VARIANT &argument = params.rgvarg[at];
    try {
      writes.push_back({&argument, ForByReference(argument.vt, finalValues.at(param))});
    } catch (const AutomationError &error) {
      throw DispatchFailure{ConversionStatus(error), at};
    }
  }
  for (const PendingWrite &write : writes)
    Store(write);
  if (pVarResult != nullptr)
    SetVariantResult(pVarResult, result);
  return S_OK;
}

const MemberSpec *FindAnyKind(std::string_view name) {
  for (MemberKind kind : {MemberKind::Function, MemberKind::PropertyGet, MemberKind::PropertyLet}) {
    if (const MemberSpec *member = FindMember(name, kind))
      return member;
  }
  return nullptr;
}

} // namespace

HRESULT GetIDsOfNames(_Utf8Vellumcrafter *self, const GUID *riid, const char *const *rgszNames,
                      uint32_t cNames, LCID, DISPID *rgDispId) {
  if (self == nullptr)
    return E_POINTER;
  if (const HRESULT thread = CheckThread(self); thread != S_OK)
    return thread;
  try {
    ClearErrorInfo();
    if (riid == nullptr || rgszNames == nullptr || rgDispId == nullptr)
      return E_POINTER;
    if (!IsNullInterface(*riid))
      return DISP_E_UNKNOWNINTERFACE;
    if (cNames == 0)
      return E_INVALIDARG;
    for (uint32_t i = 0; i < cNames; ++i)
      rgDispId[i] = DISPID_UNKNOWN;
    if (rgszNames[0] == nullptr)
      return E_POINTER;
    const MemberSpec *member = FindAnyKind(rgszNames[0]);
    if (member != nullptr)
      rgDispId[0] = member->dispatchId;
    // Names after the first would name arguments, which no member takes by name.
    return member != nullptr && cNames == 1 ? S_OK : DISP_E_UNKNOWNNAME;
  } catch (const std::bad_alloc &) {
    NoteFailure(7, "Out of memory");
    return E_OUTOFMEMORY;
  } catch (...) {
    NoteFailure(static_cast<Long>(E_UNEXPECTED), "Unexpected failure");
    return E_UNEXPECTED;
  }
}

HRESULT Invoke(_Utf8Vellumcrafter *self, DISPID dispIdMember, const GUID *riid, LCID,
               uint16_t wFlags, DISPPARAMS *pDispParams, VARIANT *pVarResult, EXCEPINFO *pExcepInfo,
               uint32_t *puArgErr) {
  if (self == nullptr)
    return E_POINTER;
  if (const HRESULT thread = CheckThread(self); thread != S_OK)
    return thread;
  try {
    ClearErrorInfo();
    return InvokeChecked(self, dispIdMember, riid, wFlags, pDispParams, pVarResult, pExcepInfo);
  } catch (const DispatchFailure &failure) {
    if (failure.argument && puArgErr != nullptr)
      *puArgErr = *failure.argument;
    return failure.status;
  } catch (const StatusError &error) {
    return error.status;
  } catch (const std::bad_alloc &) {
    NoteFailure(7, "Out of memory");
    return E_OUTOFMEMORY;
  } catch (...) {
    NoteFailure(static_cast<Long>(E_UNEXPECTED), "Unexpected failure");
    return E_UNEXPECTED;
  }
}

} // namespace vellum::com
