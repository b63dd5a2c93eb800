// TEMPORARY stubs so the tree builds while the C interface's runtime is written.
#include "automation/com_support.h"

namespace vellum::com {
// No object exists behind any pointer here, so there is nothing to bind a reference to, and
// throwing is the only way out. One program can link either these definitions or the same-named
// ones in com_object.cpp and com_values.cpp, not both.
Utf8Vellumcrafter &ObjectOf(_Utf8Vellumcrafter *) { throw StatusError{E_NOTIMPL}; }
// The body is never run, so whatever is passed to Call ends as E_NOTIMPL with the caller's results
// and error information untouched.
HRESULT CallEntry(_Utf8Vellumcrafter *, void (*)(Utf8Vellumcrafter &, void *), void *) {
  return E_NOTIMPL;
}
void RequirePointer(const void *) {}
std::string InString(BSTR) { return {}; }
Variant InVariant(const VARIANT &) { return {}; }
std::string ReadString(const BSTR *) { return {}; }
bool ReadBool(const VARIANT_BOOL *) { return false; }
Integer ReadInteger(const int16_t *) { return 0; }
Long ReadLong(const int32_t *) { return 0; }
Variant ReadVariant(const VARIANT *) { return {}; }
void WriteString(BSTR *, const std::string &) {}
void WriteBool(VARIANT_BOOL *, bool) {}
void WriteInteger(int16_t *, Integer) {}
void WriteLong(int32_t *, Long) {}
void WriteVariant(VARIANT *, const Variant &) {}
void SetStringResult(BSTR *, const std::string &) {}
void SetBoolResult(VARIANT_BOOL *, bool) {}
void SetIntegerResult(int16_t *, Integer) {}
void SetLongResult(int32_t *, Long) {}
void SetVariantResult(VARIANT *, const Variant &) {}
// The out pointer is not nulled, so callers must go by the status alone.
HRESULT QueryInterface(_Utf8Vellumcrafter *, const GUID *, void **) { return E_NOTIMPL; }
uint32_t AddRef(_Utf8Vellumcrafter *) { return 0; }
uint32_t Release(_Utf8Vellumcrafter *) { return 0; }
HRESULT GetTypeInfoCount(_Utf8Vellumcrafter *, uint32_t *) { return E_NOTIMPL; }
HRESULT GetTypeInfo(_Utf8Vellumcrafter *, uint32_t, LCID, void **) { return E_NOTIMPL; }
} // namespace vellum::com

extern "C" {
HRESULT DllGetClassObject(const GUID *, const GUID *, void **) { return E_NOTIMPL; }
// S_OK permits unloading, which fits a factory entry that hands out no objects to keep alive.
HRESULT DllCanUnloadNow(void) { return S_OK; }
HRESULT DllRegisterServer(void) { return S_FALSE; }
HRESULT DllUnregisterServer(void) { return S_FALSE; }
// Null for every length, zero included, so VcSysFreeString has no block to release.
BSTR VcSysAllocStringLen(const char *, uint32_t) { return nullptr; }
void VcSysFreeString(BSTR) {}
uint32_t VcSysStringLen(BSTR) { return 0; }
void VcVariantInit(VARIANT *) {}
HRESULT VcVariantClear(VARIANT *) { return S_OK; }
HRESULT VcGetErrorInfo(int32_t *, BSTR *, BSTR *) { return S_FALSE; }
}
