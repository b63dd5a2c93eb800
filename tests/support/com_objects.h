// Driving the C interface from tests and benchmarks: objects made through the class factory,
// BSTRs and VARIANTs made and read, and the thread's error information taken. Nothing here checks
// anything, so that a benchmark can use it as well as a test.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "vellumcrafter/vellumcrafter_com.h"

namespace vellum::test_support {

// An object made as a C host makes one: DllGetClassObject, then the factory's CreateInstance.
// Null when either step fails; *status (when given) is the status of the step that failed, or
// S_OK. The caller releases the object.
inline _Utf8Vellumcrafter *NewComObject(HRESULT *status = nullptr) {
  IClassFactory *factory = nullptr;
  _Utf8Vellumcrafter *object = nullptr;
  HRESULT made = DllGetClassObject(&CLSID_Utf8Vellumcrafter, &IID_IClassFactory,
                                   reinterpret_cast<void **>(&factory));
  if (made == S_OK) {
    made = factory->lpVtbl->CreateInstance(factory, nullptr, &IID__Utf8Vellumcrafter,
                                           reinterpret_cast<void **>(&object));
    factory->lpVtbl->Release(factory);
  }
  if (status != nullptr)
    *status = made;
  return made == S_OK ? object : nullptr;
}

// An object from NewComObject, released at the end of the scope.
class ComObject {
public:
  ComObject() : object_(NewComObject(&status_)) {}
  ~ComObject() {
    if (object_ != nullptr)
      object_->lpVtbl->Release(object_);
  }
  ComObject(const ComObject &) = delete;
  ComObject &operator=(const ComObject &) = delete;

  _Utf8Vellumcrafter *get() const { return object_; }
  // The object's table of entries; only when get() is not null.
  const _Utf8VellumcrafterVtbl &v() const { return *object_->lpVtbl; }
  // How the making went: S_OK, or the status of the step that failed.
  HRESULT status() const { return status_; }

private:
  HRESULT status_ = S_OK;
  _Utf8Vellumcrafter *object_ = nullptr;
};

// ---- BSTRs ----

// A new BSTR holding the octets of a text; the caller frees it.
inline BSTR NewText(std::string_view text) {
  return VcSysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()));
}

// The octets a BSTR holds (none for null).
inline std::string Octets(BSTR text) {
  return std::string(text != nullptr ? text : "", VcSysStringLen(text));
}

// The octets a BSTR holds; the BSTR is freed and the variable left null.
inline std::string TakeOctets(BSTR &text) {
  std::string octets = Octets(text);
  VcSysFreeString(text);
  text = nullptr;
  return octets;
}

// A BSTR freed at the end of the scope.
struct BstrFree {
  void operator()(char *text) const { VcSysFreeString(text); }
};
using Bstr = std::unique_ptr<char, BstrFree>;

inline Bstr MakeBstr(std::string_view text) { return Bstr(NewText(text)); }

// ---- VARIANTs ----

inline VARIANT Empty() {
  VARIANT v;
  VcVariantInit(&v);
  return v;
}
// Owns a new BSTR: clear it with VcVariantClear.
inline VARIANT Str(std::string_view text) {
  VARIANT v = Empty();
  v.vt = VT_BSTR;
  v.bstrVal = NewText(text);
  return v;
}
inline VARIANT I2(int16_t value) {
  VARIANT v = Empty();
  v.vt = VT_I2;
  v.iVal = value;
  return v;
}
inline VARIANT I4(int32_t value) {
  VARIANT v = Empty();
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}
inline VARIANT R8(double value) {
  VARIANT v = Empty();
  v.vt = VT_R8;
  v.dblVal = value;
  return v;
}
inline VARIANT Bool(bool value) {
  VARIANT v = Empty();
  v.vt = VT_BOOL;
  v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

// ---- Error information ----

// What VcGetErrorInfo gives on this thread (and clears).
struct TakenError {
  HRESULT status = S_FALSE;
  int32_t number = 0;
  std::string source;
  std::string description;
};

inline TakenError TakeError() {
  TakenError taken;
  BSTR source = nullptr;
  BSTR description = nullptr;
  taken.status = VcGetErrorInfo(&taken.number, &source, &description);
  taken.source = TakeOctets(source);
  taken.description = TakeOctets(description);
  return taken;
}

} // namespace vellum::test_support
