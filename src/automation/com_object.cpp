// The objects of the C interface and their class factory: reference counts, the creating thread,
// the module's counts of live objects and locks, and CallEntry, through which every table entry
// past the three IUnknown entries runs.
#include <atomic>
#include <cstring>
#include <exception>
#include <new>
#include <thread>

#include "automation/com_runtime.h"

namespace vellum::com {

namespace {

// What the module counts to answer DllCanUnloadNow.
std::atomic<long> gLiveObjects{0};
std::atomic<long> gServerLocks{0};

bool SameGuid(const GUID *a, const GUID &b) {
  return a != nullptr && std::memcmp(a, &b, sizeof b) == 0;
}

// An object handed out by the class factory. The interface pointer callers hold is its base.
struct Object : _Utf8Vellumcrafter {
  Object() : _Utf8Vellumcrafter{&kInterfaceTable}, owner(std::this_thread::get_id()) {
    gLiveObjects.fetch_add(1);
  }
  ~Object() = default;
  Object(const Object &) = delete;
  Object &operator=(const Object &) = delete;

  std::atomic<uint32_t> references{1};
  const std::thread::id owner;
  Utf8Vellumcrafter instance;
};

Object &ObjectBehind(_Utf8Vellumcrafter *self) { return *static_cast<Object *>(self); }

const char *DescriptionOf(HRESULT status) {
  switch (status) {
  case E_POINTER:
    return "A required pointer is null";
  case E_INVALIDARG:
    return "An argument is not valid";
  case E_NOTIMPL:
    return "Not implemented";
  case E_OUTOFMEMORY:
    return "Out of memory";
  case RPC_E_WRONG_THREAD:
    return "The object was called from a thread other than the one that created it";
  default:
    return "Unexpected failure";
  }
}

// Sets the error information without letting a failure to do so escape.
void Report(Long number, const std::string &source, const std::string &description) noexcept {
  try {
    SetErrorInfo(number, source, description);
  } catch (...) {
    ClearErrorInfo();
  }
}

// The text is built inside the guard: building it may itself run out of memory.
void ReportUnexpected(const char *what) noexcept {
  try {
    SetErrorInfo(E_UNEXPECTED, kErrorSource, std::string("Unexpected failure: ") + what);
  } catch (...) {
    ClearErrorInfo();
  }
}

void ReportStatus(HRESULT status) noexcept {
  try {
    SetErrorInfo(status, kErrorSource, DescriptionOf(status));
  } catch (...) {
    ClearErrorInfo();
  }
}

} // namespace

Utf8Vellumcrafter &ObjectOf(_Utf8Vellumcrafter *self) {
  if (self == nullptr)
    throw StatusError{E_POINTER};
  return ObjectBehind(self).instance;
}

HRESULT StatusOf(const AutomationError &error) { return VC_AUTOMATION_ERROR(error.Number()); }

HRESULT CheckThread(_Utf8Vellumcrafter *self) {
  if (self == nullptr)
    return E_POINTER;
  if (ObjectBehind(self).owner == std::this_thread::get_id())
    return S_OK;
  ReportStatus(RPC_E_WRONG_THREAD);
  return RPC_E_WRONG_THREAD;
}

HRESULT CallEntry(_Utf8Vellumcrafter *self, void (*body)(Utf8Vellumcrafter &, void *),
                  void *context) {
  if (self == nullptr)
    return E_POINTER;
  if (const HRESULT status = CheckThread(self); status != S_OK)
    return status;
  ClearErrorInfo();
  try {
    body(ObjectBehind(self).instance, context);
    return S_OK;
  } catch (const AutomationError &error) {
    Report(error.Number(), error.Source(), error.Description());
    return StatusOf(error);
  } catch (const StatusError &error) {
    ReportStatus(error.status);
    return error.status;
  } catch (const std::bad_alloc &) {
    Report(7, kErrorSource, "Out of memory");
    return E_OUTOFMEMORY;
  } catch (const std::exception &error) {
    ReportUnexpected(error.what());
    return E_UNEXPECTED;
  } catch (...) {
    ReportStatus(E_UNEXPECTED);
    return E_UNEXPECTED;
  }
}

HRESULT QueryInterface(_Utf8Vellumcrafter *self, const GUID *riid, void **ppvObject) {
  if (ppvObject == nullptr)
    return E_POINTER;
  *ppvObject = nullptr;
  if (self == nullptr || riid == nullptr)
    return E_POINTER;
  if (!SameGuid(riid, IID_IUnknown) && !SameGuid(riid, IID_IDispatch) &&
      !SameGuid(riid, IID__Utf8Vellumcrafter))
    return E_NOINTERFACE;
  AddRef(self);
  *ppvObject = self;
  return S_OK;
}

uint32_t AddRef(_Utf8Vellumcrafter *self) {
  if (self == nullptr)
    return 0;
  return ObjectBehind(self).references.fetch_add(1) + 1;
}

uint32_t Release(_Utf8Vellumcrafter *self) {
  if (self == nullptr)
    return 0;
  Object *object = &ObjectBehind(self);
  const uint32_t left = object->references.fetch_sub(1) - 1;
  if (left == 0) {
    delete object;
    // Counted only once the object and its record are gone, so that a host asking
    // DllCanUnloadNow on another thread never unloads the library under a running destructor.
    gLiveObjects.fetch_sub(1);
  }
  return left;
}

HRESULT GetTypeInfoCount(_Utf8Vellumcrafter *self, uint32_t *pctinfo) {
  return Call(self, [&](Utf8Vellumcrafter &) {
    RequirePointer(pctinfo);
    *pctinfo = 0;
  });
}

HRESULT GetTypeInfo(_Utf8Vellumcrafter *self, uint32_t, LCID, void **ppTInfo) {
  if (self == nullptr)
    return E_POINTER;
  if (const HRESULT status = CheckThread(self); status != S_OK)
    return status;
  ClearErrorInfo();
  if (ppTInfo != nullptr)
    *ppTInfo = nullptr;
  return E_NOTIMPL; // there is no type library object: the C header stands for it
}

namespace {

// The class factory: one static object, which a reference does not keep loaded (only LockServer
// does).
HRESULT FactoryQueryInterface(IClassFactory *self, const GUID *riid, void **ppvObject) {
  if (ppvObject == nullptr)
    return E_POINTER;
  *ppvObject = nullptr;
  if (riid == nullptr)
    return E_POINTER;
  if (!SameGuid(riid, IID_IUnknown) && !SameGuid(riid, IID_IClassFactory))
    return E_NOINTERFACE;
  *ppvObject = self;
  return S_OK;
}

uint32_t FactoryAddRef(IClassFactory *) { return 2; }
uint32_t FactoryRelease(IClassFactory *) { return 1; }

HRESULT FactoryCreateInstance(IClassFactory *, void *pUnkOuter, const GUID *riid,
                              void **ppvObject) {
  if (ppvObject == nullptr)
    return E_POINTER;
  *ppvObject = nullptr;
  if (pUnkOuter != nullptr)
    return CLASS_E_NOAGGREGATION;
  if (riid == nullptr)
    return E_POINTER;
  Object *object = nullptr;
  try {
    object = new Object();
  } catch (const std::bad_alloc &) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
  const HRESULT status = QueryInterface(object, riid, ppvObject);
  Release(object); // the interface handed out, if any, holds the only reference
  return status;
}

HRESULT FactoryLockServer(IClassFactory *, int32_t fLock) {
  if (fLock != 0)
    gServerLocks.fetch_add(1);
  else
    gServerLocks.fetch_sub(1);
  return S_OK;
}

const IClassFactoryVtbl kFactoryTable = {&FactoryQueryInterface, &FactoryAddRef, &FactoryRelease,
                                         &FactoryCreateInstance, &FactoryLockServer};
IClassFactory gFactory = {&kFactoryTable};

} // namespace

} // namespace vellum::com

extern "C" {

VC_EXPORT HRESULT DllGetClassObject(const GUID *rclsid, const GUID *riid, void **ppv) {
  if (ppv == nullptr)
    return E_POINTER;
  *ppv = nullptr;
  if (!vellum::com::SameGuid(rclsid, CLSID_Utf8Vellumcrafter))
    return CLASS_E_CLASSNOTAVAILABLE;
  return vellum::com::FactoryQueryInterface(&vellum::com::gFactory, riid, ppv);
}

VC_EXPORT HRESULT DllCanUnloadNow(void) {
  return vellum::com::gLiveObjects.load() == 0 && vellum::com::gServerLocks.load() <= 0 ? S_OK
                                                                                        : S_FALSE;
}

VC_EXPORT HRESULT DllRegisterServer(void) { return S_FALSE; }

VC_EXPORT HRESULT DllUnregisterServer(void) { return S_FALSE; }

} // extern "C"
