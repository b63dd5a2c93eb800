// What the table entries of the C interface share: reading the caller's values in, writing values
// and results back, and Call, which runs a member on the object's own thread and turns every
// error into a status with the thread's error information set. Nothing here lets a C++ exception
// reach a C caller.
#pragma once

#include <string>
#include <type_traits>

#include "vellumcrafter/automation_types.h"
#include "vellumcrafter/utf8_vellumcrafter.h"
#include "vellumcrafter/vellumcrafter_com.h"

namespace vellum::com {

// A failure that is a status of its own, not an automation error (E_POINTER and the like).
struct StatusError {
  HRESULT status;
};

// The object behind an interface pointer handed out by the class factory.
Utf8Vellumcrafter &ObjectOf(_Utf8Vellumcrafter *self);

// Runs body(object) for a table entry: refuses a call from a thread other than the creating one
// (RPC_E_WRONG_THREAD), clears the thread's error information, and maps what body throws to a
// status, setting the error information: an automation error to 0x800A0000 | its number, a
// StatusError to its status, out of memory to E_OUTOFMEMORY, anything else to E_UNEXPECTED.
HRESULT CallEntry(_Utf8Vellumcrafter *self, void (*body)(Utf8Vellumcrafter &, void *),
                  void *context);

template <class Body> HRESULT Call(_Utf8Vellumcrafter *self, Body &&body) {
  return CallEntry(
      self,
      [](Utf8Vellumcrafter &object, void *context) { (*static_cast<Body *>(context))(object); },
      &body);
}

// Throws StatusError{E_POINTER} for a null pointer.
void RequirePointer(const void *pointer);

// Throws StatusError{E_POINTER} for a null result pointer, else empties the result, so that a
// caller whose call fails finds no value there to free.
template <class T> void RequireResult(T *result) {
  RequirePointer(result);
  if constexpr (std::is_same_v<T, VARIANT>)
    VcVariantInit(result);
  else
    *result = T{};
}

// Values passed in by value.
std::string InString(BSTR text);
inline bool InBool(VARIANT_BOOL value) { return value != 0; }
Variant InVariant(const VARIANT &value);

// In/out values: read what the caller's variable holds, write what the member left.
std::string ReadString(const BSTR *text);
bool ReadBool(const VARIANT_BOOL *value);
Integer ReadInteger(const int16_t *value);
Long ReadLong(const int32_t *value);
Variant ReadVariant(const VARIANT *value);
void WriteString(BSTR *text, const std::string &value);
void WriteBool(VARIANT_BOOL *target, bool value);
void WriteInteger(int16_t *target, Integer value);
void WriteLong(int32_t *target, Long value);
void WriteVariant(VARIANT *target, const Variant &value);

// Results: a String or a Variant; the others are written as in/out values are.
void SetStringResult(BSTR *result, const std::string &value);
void SetVariantResult(VARIANT *result, const Variant &value);

// The IUnknown and IDispatch entries of the interface table.
HRESULT QueryInterface(_Utf8Vellumcrafter *self, const GUID *riid, void **ppvObject);
uint32_t AddRef(_Utf8Vellumcrafter *self);
uint32_t Release(_Utf8Vellumcrafter *self);
HRESULT GetTypeInfoCount(_Utf8Vellumcrafter *self, uint32_t *pctinfo);
HRESULT GetTypeInfo(_Utf8Vellumcrafter *self, uint32_t iTInfo, LCID lcid, void **ppTInfo);
HRESULT GetIDsOfNames(_Utf8Vellumcrafter *self, const GUID *riid, const char *const *rgszNames,
                      uint32_t cNames, LCID lcid, DISPID *rgDispId);
HRESULT Invoke(_Utf8Vellumcrafter *self, DISPID dispIdMember, const GUID *riid, LCID lcid,
               uint16_t wFlags, DISPPARAMS *pDispParams, VARIANT *pVarResult, EXCEPINFO *pExcepInfo,
               uint32_t *puArgErr);

// The table of entries every object's interface pointer points at.
extern const _Utf8VellumcrafterVtbl kInterfaceTable;

} // namespace vellum::com
