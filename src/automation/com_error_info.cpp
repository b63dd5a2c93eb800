// The calling thread's error information: what the last failing call of the C interface on this
// thread left for VcGetErrorInfo to read.
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "automation/com_runtime.h"

namespace vellum::com {

namespace {

struct ErrorInfo {
  Long number = 0;
  std::string source;
  std::string description;
};

thread_local std::optional<ErrorInfo> tCurrentError;

} // namespace

void ClearErrorInfo() { tCurrentError.reset(); }

void SetErrorInfo(Long number, std::string source, std::string description) {
  tCurrentError = ErrorInfo{number, std::move(source), std::move(description)};
}

} // namespace vellum::com

extern "C" VC_EXPORT HRESULT VcGetErrorInfo(int32_t *number, BSTR *source, BSTR *description) {
  using vellum::com::tCurrentError;
  if (number != nullptr)
    *number = 0;
  if (source != nullptr)
    *source = nullptr;
  if (description != nullptr)
    *description = nullptr;
  if (!tCurrentError)
    return S_FALSE;
  BSTR newSource = nullptr;
  BSTR newDescription = nullptr;
  try {
    if (source != nullptr)
      newSource = vellum::com::NewBstr(tCurrentError->source);
    if (description != nullptr)
      newDescription = vellum::com::NewBstr(tCurrentError->description);
  } catch (const std::bad_alloc &) {
    // The information stays for a later try.
    VcSysFreeString(newSource);
    return E_OUTOFMEMORY;
  }
  if (number != nullptr)
    *number = tCurrentError->number;
  if (source != nullptr)
    *source = newSource;
  if (description != nullptr)
    *description = newDescription;
  tCurrentError.reset();
  return S_OK;
}
