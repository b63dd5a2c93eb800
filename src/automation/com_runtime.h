// Runtime pieces of the C interface shared by the entries of the interface table and by late
// binding: the thread check, the thread's error information, octet BSTRs and the status of an
// automation error.
#pragma once

#include <string>
#include <string_view>

#include "automation/com_support.h"
#include "vellumcrafter/automation_types.h"
#include "vellumcrafter/vellumcrafter_com.h"

namespace vellum::com {

// The source every error raised by the interface itself carries.
inline constexpr const char *kErrorSource = "Vellumcrafter";

// S_OK on the object's creating thread; elsewhere RPC_E_WRONG_THREAD with the thread's error
// information set to say so.
HRESULT CheckThread(_Utf8Vellumcrafter *self);

// The calling thread's error information (read and cleared by VcGetErrorInfo).
void ClearErrorInfo();
void SetErrorInfo(Long number, std::string source, std::string description);

// A new octet BSTR holding `text` (embedded NULs kept); throws std::bad_alloc when memory runs out.
BSTR NewBstr(std::string_view text);
// The octets of a BSTR (its length prefix, not its first NUL); a null BSTR is "".
std::string FromBstr(BSTR text);

// 0x800A0000 | the error's number.
HRESULT StatusOf(const AutomationError &error);

// True for the VARIANT COM passes for a left-out optional argument: VT_ERROR holding
// DISP_E_PARAMNOTFOUND (by value or through VT_BYREF|VT_VARIANT). InVariant and ReadVariant read
// it as Empty.
bool IsOmitted(const VARIANT &value);

} // namespace vellum::com
