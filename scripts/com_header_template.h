// @GENERATED_BY@
// Inputs: @INPUTS@
//
// The C interface of libvellumcrafter.so: the class Utf8Vellumcrafter with its dual interface
// _Utf8Vellumcrafter, laid out as COM lays out an in-process server's objects. This header is the
// Linux form of the type library: a caller in C (or any language with a C foreign-function
// interface) gets the class factory from DllGetClassObject, creates an object, and calls its
// members through the table of entries (early bound) or through GetIDsOfNames and Invoke (late
// bound).
//
// Conventions
// - Every member returns an HRESULT: S_OK, or a failure. A member's own failure (an automation
//   error) is 0x800A0000 | its number (380 is 0x800A017C, 13 is 0x800A000D) and sets the calling
//   thread's error information, which VcGetErrorInfo reads; every call past the three IUnknown
//   entries clears it first.
// - Parameters stand in the member's order; a by-reference (in/out) parameter is a pointer, and a
//   member's result comes back through a last pointer. A null in/out pointer for an optional
//   parameter means the caller left it out; any other null pointer is E_POINTER.
// - String is an octet BSTR: the octets of a record text one by one, as the record holds them
//   (MARC-8 or UTF-8), a 32-bit length before them and a NUL after them. A null BSTR is "".
//   Strings the caller receives (results, in/out parameters written back) are the caller's to free
//   with VcSysFreeString; an in/out BSTR the member writes is freed and replaced.
// - Boolean is VARIANT_BOOL: -1 True, 0 False (any non-zero value in is True). Integer is int16_t,
//   Long int32_t. VARIANT, DISPPARAMS, EXCEPINFO and the VARTYPE codes are as COM has them.
// - Objects are apartment-threaded: an object is called on the thread that created it. A call from
//   another thread (past the three IUnknown entries) runs nothing and returns RPC_E_WRONG_THREAD.
// - No C++ exception leaves the library: out of memory is E_OUTOFMEMORY, anything unforeseen
//   E_UNEXPECTED.
// - Linux has no registry: a host loads the library and asks DllGetClassObject for the class.
//   DllRegisterServer and DllUnregisterServer change nothing, write no file and return S_FALSE
//   ("nothing done"). Installing the library (cmake --install) is what registering was.
// clang-format off
#ifndef VELLUMCRAFTER_COM_H
#define VELLUMCRAFTER_COM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define VC_EXPORT __attribute__((visibility("default")))
#define VC_UNUSED __attribute__((unused))
#else
#define VC_EXPORT
#define VC_UNUSED
#endif

/* ---- Basic types ---- */

typedef int32_t HRESULT;
typedef char *BSTR;
typedef int16_t VARIANT_BOOL;
typedef uint16_t VARTYPE;
typedef int32_t DISPID;
typedef uint32_t LCID;
typedef int32_t SCODE;

#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

typedef struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
} GUID;

/* ---- Status codes ---- */

#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_NOTIMPL ((HRESULT)0x80004001)
#define E_NOINTERFACE ((HRESULT)0x80004002)
#define E_POINTER ((HRESULT)0x80004003)
#define E_UNEXPECTED ((HRESULT)0x8000FFFF)
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)
#define E_INVALIDARG ((HRESULT)0x80070057)
#define CLASS_E_NOAGGREGATION ((HRESULT)0x80040110)
#define CLASS_E_CLASSNOTAVAILABLE ((HRESULT)0x80040111)
#define RPC_E_WRONG_THREAD ((HRESULT)0x8001010E)
#define DISP_E_UNKNOWNINTERFACE ((HRESULT)0x80020001)
#define DISP_E_MEMBERNOTFOUND ((HRESULT)0x80020003)
#define DISP_E_PARAMNOTFOUND ((HRESULT)0x80020004)
#define DISP_E_TYPEMISMATCH ((HRESULT)0x80020005)
#define DISP_E_UNKNOWNNAME ((HRESULT)0x80020006)
#define DISP_E_NONAMEDARGS ((HRESULT)0x80020007)
#define DISP_E_BADVARTYPE ((HRESULT)0x80020008)
#define DISP_E_EXCEPTION ((HRESULT)0x80020009)
#define DISP_E_OVERFLOW ((HRESULT)0x8002000A)
#define DISP_E_BADPARAMCOUNT ((HRESULT)0x8002000E)
#define DISP_E_PARAMNOTOPTIONAL ((HRESULT)0x8002000F)

/* An automation error's status: 0x800A0000 | its number. */
#define VC_AUTOMATION_ERROR(number) ((HRESULT)(0x800A0000u | ((uint32_t)(number) & 0xFFFFu)))

/* ---- VARIANT ---- */

enum VARENUM {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_CY = 6,
  VT_DATE = 7,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  VT_DECIMAL = 14,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_I8 = 20,
  VT_UI8 = 21,
  VT_INT = 22,
  VT_UINT = 23,
  VT_ARRAY = 0x2000,
  VT_BYREF = 0x4000
};

typedef struct VcRecordPair {
  void *pvRecord;
  void *pRecInfo;
} VcRecordPair;

typedef struct VARIANT {
  VARTYPE vt;
  uint16_t wReserved1;
  uint16_t wReserved2;
  uint16_t wReserved3;
  union {
    int64_t llVal;
    int32_t lVal;
    uint8_t bVal;
    int16_t iVal;
    float fltVal;
    double dblVal;
    VARIANT_BOOL boolVal;
    SCODE scode;
    double date;
    BSTR bstrVal;
    void *punkVal;
    void *pdispVal;
    int8_t cVal;
    uint16_t uiVal;
    uint32_t ulVal;
    uint64_t ullVal;
    int32_t intVal;
    uint32_t uintVal;
    int16_t *piVal;
    int32_t *plVal;
    double *pdblVal;
    VARIANT_BOOL *pboolVal;
    BSTR *pbstrVal;
    struct VARIANT *pvarVal;
    void *byref;
    VcRecordPair recordVal;
  };
} VARIANT;

/* ---- Late binding ---- */

#define DISPATCH_METHOD 1
#define DISPATCH_PROPERTYGET 2
#define DISPATCH_PROPERTYPUT 4
#define DISPATCH_PROPERTYPUTREF 8
#define DISPID_UNKNOWN ((DISPID)-1)
#define DISPID_PROPERTYPUT ((DISPID)-3)

/* Arguments of Invoke: rgvarg holds them right to left (the last argument first). */
typedef struct DISPPARAMS {
  VARIANT *rgvarg;
  DISPID *rgdispidNamedArgs;
  uint32_t cArgs;
  uint32_t cNamedArgs;
} DISPPARAMS;

/* What Invoke fills in when it returns DISP_E_EXCEPTION: scode is 0x800A0000 | the error's
   number; source and description are the caller's to free. */
typedef struct EXCEPINFO {
  uint16_t wCode;
  uint16_t wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  uint32_t dwHelpContext;
  void *pvReserved;
  HRESULT (*pfnDeferredFillIn)(struct EXCEPINFO *);
  SCODE scode;
} EXCEPINFO;

/* ---- Identifiers ---- */

static const GUID IID_IUnknown VC_UNUSED =
    {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
static const GUID IID_IDispatch VC_UNUSED =
    {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
static const GUID IID_IClassFactory VC_UNUSED =
    {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
static const GUID IID_NULL VC_UNUSED =
    {0x00000000, 0x0000, 0x0000, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}};
/* The class Utf8Vellumcrafter: {648584D8-0F5C-4E3D-8F76-2B08D8ECD302}. */
static const GUID CLSID_Utf8Vellumcrafter VC_UNUSED =
    {0x648584D8, 0x0F5C, 0x4E3D, {0x8F, 0x76, 0x2B, 0x08, 0xD8, 0xEC, 0xD3, 0x02}};
/* Its dual interface _Utf8Vellumcrafter: {3116D1FA-C772-416E-9E92-C6BCD524AF2D}. */
static const GUID IID__Utf8Vellumcrafter VC_UNUSED =
    {0x3116D1FA, 0xC772, 0x416E, {0x9E, 0x92, 0xC6, 0xBC, 0xD5, 0x24, 0xAF, 0x2D}};

/* ---- The class factory ---- */

typedef struct IClassFactory IClassFactory;
typedef struct IClassFactoryVtbl {
  HRESULT (*QueryInterface)(IClassFactory *This, const GUID *riid, void **ppvObject);
  uint32_t (*AddRef)(IClassFactory *This);
  uint32_t (*Release)(IClassFactory *This);
  /* pUnkOuter must be null (no aggregation); riid IUnknown, IDispatch or _Utf8Vellumcrafter. */
  HRESULT (*CreateInstance)(IClassFactory *This, void *pUnkOuter, const GUID *riid,
                            void **ppvObject);
  /* Non-zero locks the library in memory (DllCanUnloadNow answers S_FALSE), zero unlocks. */
  HRESULT (*LockServer)(IClassFactory *This, int32_t fLock);
} IClassFactoryVtbl;
struct IClassFactory {
  const IClassFactoryVtbl *lpVtbl;
};

/* ---- The interface _Utf8Vellumcrafter ---- */

typedef struct _Utf8Vellumcrafter _Utf8Vellumcrafter;
typedef struct _Utf8VellumcrafterVtbl {
  /* IUnknown: QueryInterface answers IUnknown, IDispatch and _Utf8Vellumcrafter. */
  HRESULT (*QueryInterface)(_Utf8Vellumcrafter *This, const GUID *riid, void **ppvObject);
  uint32_t (*AddRef)(_Utf8Vellumcrafter *This);
  uint32_t (*Release)(_Utf8Vellumcrafter *This);
  /* IDispatch. GetTypeInfoCount gives 0 and GetTypeInfo E_NOTIMPL: this header is the type
     library. GetIDsOfNames takes octet names, compared ignoring the case of ASCII letters; an
     unknown name gives DISP_E_UNKNOWNNAME and DISPID_UNKNOWN. */
  HRESULT (*GetTypeInfoCount)(_Utf8Vellumcrafter *This, uint32_t *pctinfo);
  HRESULT (*GetTypeInfo)(_Utf8Vellumcrafter *This, uint32_t iTInfo, LCID lcid, void **ppTInfo);
  HRESULT (*GetIDsOfNames)(_Utf8Vellumcrafter *This, const GUID *riid,
                           const char *const *rgszNames, uint32_t cNames, LCID lcid,
                           DISPID *rgDispId);
  HRESULT (*Invoke)(_Utf8Vellumcrafter *This, DISPID dispIdMember, const GUID *riid, LCID lcid,
                    uint16_t wFlags, DISPPARAMS *pDispParams, VARIANT *pVarResult,
                    EXCEPINFO *pExcepInfo, uint32_t *puArgErr);
  /* The members, in interface order: No. n stands at entry 6 + n (from 0). A property's read is
     get_Name, its write put_Name. */
@VTABLE@
} _Utf8VellumcrafterVtbl;
struct _Utf8Vellumcrafter {
  const _Utf8VellumcrafterVtbl *lpVtbl;
};

/* ---- The library's exports ---- */

/* The class factory of CLSID_Utf8Vellumcrafter (riid IUnknown or IClassFactory); any other class
   gives CLASS_E_CLASSNOTAVAILABLE and a null pointer. */
VC_EXPORT HRESULT DllGetClassObject(const GUID *rclsid, const GUID *riid, void **ppv);
/* S_OK when no object lives and no lock is held, else S_FALSE. */
VC_EXPORT HRESULT DllCanUnloadNow(void);
/* Nothing to register on Linux: both answer S_FALSE, nothing done. */
VC_EXPORT HRESULT DllRegisterServer(void);
VC_EXPORT HRESULT DllUnregisterServer(void);

/* Octet BSTRs. VcSysAllocStringLen copies `length` octets of `text` (zeros when text is null) and
   adds a NUL; it returns null when memory runs out. */
VC_EXPORT BSTR VcSysAllocStringLen(const char *text, uint32_t length);
VC_EXPORT void VcSysFreeString(BSTR text);
VC_EXPORT uint32_t VcSysStringLen(BSTR text);

/* VARIANTs: VcVariantInit makes one Empty; VcVariantClear frees what it holds (a BSTR) and makes
   it Empty. */
VC_EXPORT void VcVariantInit(VARIANT *value);
VC_EXPORT HRESULT VcVariantClear(VARIANT *value);

/* The calling thread's error information, set by the last failing call: its number, source and
   description (the caller frees both strings; either pointer may be null). Returns S_OK and clears
   it, or S_FALSE with number 0 and null strings when there is none. */
VC_EXPORT HRESULT VcGetErrorInfo(int32_t *number, BSTR *source, BSTR *description);

#ifdef __cplusplus
}
#endif

#endif /* VELLUMCRAFTER_COM_H */
