// Values at the C interface: octet BSTRs, VARIANTs and their conversion to and from the library's
// Variant, and the reads and writes of the table entries' parameters and results.
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "automation/com_runtime.h"

namespace vellum::com {

namespace {

// A BSTR's length stands in the four octets before its first octet.
constexpr std::size_t kPrefix = sizeof(uint32_t);

[[noreturn]] void ThrowTypeMismatch() {
  throw AutomationError(errors::kTypeMismatch, kErrorSource, "Type mismatch");
}

void RequireTarget(const void *pointer) {
  if (pointer == nullptr)
    throw StatusError{E_POINTER};
}

// Whole numbers wider than Long stay whole when they fit, else they become Double.
template <class T> Variant WideWholeNumber(T value) {
  if (value >= static_cast<T>(0)
          ? static_cast<uint64_t>(value) <= static_cast<uint64_t>(std::numeric_limits<Long>::max())
          : static_cast<int64_t>(value) >= std::numeric_limits<Long>::min())
    return Variant(static_cast<Long>(value));
  return Variant(static_cast<double>(value));
}

// The value a reference of type `type` (VT_BYREF stripped) points at.
Variant FromReference(VARTYPE type, const void *pointer, int depth);

Variant FromVariant(const VARIANT &value, int depth) {
  if ((value.vt & VT_BYREF) != 0)
    return FromReference(static_cast<VARTYPE>(value.vt & ~VT_BYREF), value.byref, depth);
  switch (value.vt) {
  case VT_EMPTY:
    return Variant();
  case VT_NULL:
    return Variant(Null{});
  case VT_BOOL:
    return Variant(value.boolVal != 0);
  case VT_I2:
    return Variant(static_cast<Integer>(value.iVal));
  case VT_I4:
    return Variant(static_cast<Long>(value.lVal));
  case VT_INT:
    return Variant(static_cast<Long>(value.intVal));
  case VT_I1:
    return Variant(static_cast<Integer>(value.cVal));
  case VT_UI1:
    return Variant(static_cast<Integer>(value.bVal));
  case VT_UI2:
    return Variant(static_cast<Long>(value.uiVal));
  case VT_UI4:
    return WideWholeNumber(value.ulVal);
  case VT_UINT:
    return WideWholeNumber(value.uintVal);
  case VT_I8:
    return WideWholeNumber(value.llVal);
  case VT_UI8:
    return WideWholeNumber(value.ullVal);
  case VT_R4:
    return Variant(static_cast<double>(value.fltVal));
  case VT_R8:
    return Variant(value.dblVal);
  case VT_BSTR:
    return Variant(FromBstr(value.bstrVal));
  case VT_ERROR:
    // A left-out optional argument reads as Empty; any other error value has no Variant form.
    if (value.scode == DISP_E_PARAMNOTFOUND)
      return Variant();
    ThrowTypeMismatch();
  default:
    ThrowTypeMismatch();
  }
}

template <class T> T Pointed(const void *pointer) {
  T value;
  std::memcpy(&value, pointer, sizeof value);
  return value;
}

Variant FromReference(VARTYPE type, const void *pointer, int depth) {
  if (pointer == nullptr)
    throw StatusError{E_POINTER};
  switch (type) {
  case VT_BOOL:
    return Variant(Pointed<VARIANT_BOOL>(pointer) != 0);
  case VT_I2:
    return Variant(Pointed<int16_t>(pointer));
  case VT_I4:
  case VT_INT:
    return Variant(Pointed<int32_t>(pointer));
  case VT_I1:
    return Variant(static_cast<Integer>(Pointed<int8_t>(pointer)));
  case VT_UI1:
    return Variant(static_cast<Integer>(Pointed<uint8_t>(pointer)));
  case VT_UI2:
    return Variant(static_cast<Long>(Pointed<uint16_t>(pointer)));
  case VT_UI4:
  case VT_UINT:
    return WideWholeNumber(Pointed<uint32_t>(pointer));
  case VT_I8:
    return WideWholeNumber(Pointed<int64_t>(pointer));
  case VT_UI8:
    return WideWholeNumber(Pointed<uint64_t>(pointer));
  case VT_R4:
    return Variant(static_cast<double>(Pointed<float>(pointer)));
  case VT_R8:
    return Variant(Pointed<double>(pointer));
  case VT_BSTR:
    return Variant(FromBstr(*static_cast<const BSTR *>(pointer)));
  case VT_VARIANT:
    // A reference to a VARIANT that is itself a reference to a VARIANT is not a form COM makes.
    if (depth > 0)
      ThrowTypeMismatch();
    return FromVariant(*static_cast<const VARIANT *>(pointer), depth + 1);
  default:
    ThrowTypeMismatch();
  }
}

// A VARIANT holding `value`; a String's BSTR is new (throws std::bad_alloc).
VARIANT ToVariant(const Variant &value) {
  VARIANT out;
  VcVariantInit(&out);
  switch (value.Type()) {
  case VarType::Empty:
    break;
  case VarType::Null:
    out.vt = VT_NULL;
    break;
  case VarType::Boolean:
    out.vt = VT_BOOL;
    out.boolVal = value.AsBooleanValue() ? VARIANT_TRUE : VARIANT_FALSE;
    break;
  case VarType::Integer:
    out.vt = VT_I2;
    out.iVal = value.AsIntegerValue();
    break;
  case VarType::Long:
    out.vt = VT_I4;
    out.lVal = value.AsLongValue();
    break;
  case VarType::Double:
    out.vt = VT_R8;
    out.dblVal = value.AsDoubleValue();
    break;
  case VarType::String:
    out.bstrVal = NewBstr(value.AsStringValue());
    out.vt = VT_BSTR;
    break;
  }
  return out;
}

} // namespace

BSTR NewBstr(std::string_view text) {
  if (text.size() > std::numeric_limits<uint32_t>::max())
    throw std::bad_alloc();
  BSTR result = VcSysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
  if (result == nullptr)
    throw std::bad_alloc();
  return result;
}

std::string FromBstr(BSTR text) {
  if (text == nullptr)
    return {};
  return std::string(text, VcSysStringLen(text));
}

bool IsOmitted(const VARIANT &value) {
  if (value.vt == VT_ERROR)
    return value.scode == DISP_E_PARAMNOTFOUND;
  if (value.vt == (VT_BYREF | VT_VARIANT) && value.pvarVal != nullptr)
    return value.pvarVal->vt == VT_ERROR && value.pvarVal->scode == DISP_E_PARAMNOTFOUND;
  return false;
}

void RequirePointer(const void *pointer) {
  if (pointer == nullptr)
    throw StatusError{E_POINTER};
}

std::string InString(BSTR text) { return FromBstr(text); }

Variant InVariant(const VARIANT &value) { return FromVariant(value, 0); }

std::string ReadString(const BSTR *text) {
  RequireTarget(text);
  return FromBstr(*text);
}

bool ReadBool(const VARIANT_BOOL *value) {
  RequireTarget(value);
  return *value != 0;
}

Integer ReadInteger(const int16_t *value) {
  RequireTarget(value);
  return *value;
}

Long ReadLong(const int32_t *value) {
  RequireTarget(value);
  return *value;
}

Variant ReadVariant(const VARIANT *value) {
  RequireTarget(value);
  return FromVariant(*value, 0);
}

void WriteString(BSTR *text, const std::string &value) {
  RequireTarget(text);
  BSTR replacement = NewBstr(value);
  VcSysFreeString(*text);
  *text = replacement;
}

void WriteBool(VARIANT_BOOL *target, bool value) {
  RequireTarget(target);
  *target = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void WriteInteger(int16_t *target, Integer value) {
  RequireTarget(target);
  *target = value;
}

void WriteLong(int32_t *target, Long value) {
  RequireTarget(target);
  *target = value;
}

// Writes into the caller's VARIANT, freeing what it held. A reference to a VARIANT is written
// through; a reference to a value of a fixed type (BSTR, VARIANT_BOOL, int16_t, int32_t, double)
// keeps that type and receives the value converted to it, as COM writes back by-reference
// arguments.
void WriteVariant(VARIANT *target, const Variant &value) {
  RequireTarget(target);
  if ((target->vt & VT_BYREF) != 0) {
    if (target->byref == nullptr)
      throw StatusError{E_POINTER};
    switch (target->vt & ~VT_BYREF) {
    case VT_VARIANT:
      if ((target->pvarVal->vt & VT_BYREF) != 0 && (target->pvarVal->vt & ~VT_BYREF) == VT_VARIANT)
        ThrowTypeMismatch();
      WriteVariant(target->pvarVal, value);
      return;
    case VT_BSTR:
      WriteString(target->pbstrVal, value.ToString());
      return;
    case VT_BOOL:
      *target->pboolVal = value.ToBoolean() ? VARIANT_TRUE : VARIANT_FALSE;
      return;
    case VT_I2:
      *target->piVal = value.ToInteger();
      return;
    case VT_I4:
      *target->plVal = value.ToLong();
      return;
    case VT_R8:
      *target->pdblVal = value.ToDouble();
      return;
    default:
      break; // any other reference is replaced by the value itself
    }
  }
  VARIANT replacement = ToVariant(value);
  VcVariantClear(target);
  *target = replacement;
}

void SetStringResult(BSTR *result, const std::string &value) {
  RequireTarget(result);
  *result = NewBstr(value);
}

void SetVariantResult(VARIANT *result, const Variant &value) {
  RequireTarget(result);
  *result = ToVariant(value);
}

} // namespace vellum::com

extern "C" {

VC_EXPORT BSTR VcSysAllocStringLen(const char *text, uint32_t length) {
  using vellum::com::kPrefix;
  if (static_cast<uint64_t>(length) + kPrefix + 1 > std::numeric_limits<std::size_t>::max())
    return nullptr;
  auto *block = static_cast<char *>(std::malloc(kPrefix + static_cast<std::size_t>(length) + 1));
  if (block == nullptr)
    return nullptr;
  std::memcpy(block, &length, kPrefix);
  char *octets = block + kPrefix;
  if (text != nullptr)
    std::memcpy(octets, text, length);
  else
    std::memset(octets, 0, length);
  octets[length] = '\0';
  return octets;
}

VC_EXPORT void VcSysFreeString(BSTR text) {
  if (text != nullptr)
    std::free(text - vellum::com::kPrefix);
}

VC_EXPORT uint32_t VcSysStringLen(BSTR text) {
  if (text == nullptr)
    return 0;
  uint32_t length = 0;
  std::memcpy(&length, text - vellum::com::kPrefix, sizeof length);
  return length;
}

VC_EXPORT void VcVariantInit(VARIANT *value) {
  if (value == nullptr)
    return;
  std::memset(value, 0, sizeof *value);
  value->vt = VT_EMPTY;
}

namespace {
// The start of every COM interface's table of entries.
struct UnknownEntries {
  HRESULT (*QueryInterface)(void *, const GUID *, void **);
  uint32_t (*AddRef)(void *);
  uint32_t (*Release)(void *);
};
} // namespace

VC_EXPORT HRESULT VcVariantClear(VARIANT *value) {
  if (value == nullptr)
    return E_INVALIDARG;
  if ((value->vt & VT_BYREF) == 0) {
    switch (value->vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_ERROR:
    case VT_BOOL:
    case VT_DECIMAL:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
      break;
    case VT_BSTR:
      VcSysFreeString(value->bstrVal);
      break;
    case VT_UNKNOWN:
    case VT_DISPATCH:
      // The VARIANT held a reference to the object: give it back.
      if (value->punkVal != nullptr)
        (*static_cast<const UnknownEntries *const *>(value->punkVal))->Release(value->punkVal);
      break;
    default:
      return DISP_E_BADVARTYPE; // arrays and other kinds this library never makes
    }
  }
  VcVariantInit(value);
  return S_OK;
}

} // extern "C"
