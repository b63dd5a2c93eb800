// TEMPORARY stubs of late binding through the C interface.
#include "automation/com_support.h"

namespace vellum::com {
HRESULT GetIDsOfNames(_Utf8Vellumcrafter *, const GUID *, const char *const *, uint32_t, LCID,
                      DISPID *) {
  return E_NOTIMPL;
}
HRESULT Invoke(_Utf8Vellumcrafter *, DISPID, const GUID *, LCID, uint16_t, DISPPARAMS *, VARIANT *,
               EXCEPINFO *, uint32_t *) {
  return E_NOTIMPL;
}
} // namespace vellum::com
