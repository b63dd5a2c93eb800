/*
 * Exercises the COM layer from its conversions up to early-bound calls. A value enters through
 * FromBstr, InString, InVariant or the in/out readers and leaves through WriteString,
 * SetVariantResult or WriteVariant. Call runs a body on the object and turns what it throws into
 * an HRESULT plus error information, which TakeError then reads and uses up. The tests share
 * state: the count behind DllCanUnloadNow, the error information of the running thread and the
 * message box handler. A test that leaves an object, a lock or an unread error behind can
 * therefore upset a later one.
 */
#include "automation/com_runtime.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/message_box.h"
#include "support/com_objects.h"
#include "support/record_builders.h"
#include "vellumcrafter/vellumcrafter_com.h"

namespace vellum::com {
namespace {

using test_support::Bstr;
using test_support::kSf;
using test_support::MakeBstr;
using test_support::Octets;
using test_support::TakeError;
using test_support::TakenError;

// A failed lookup is recorded but does not stop the test, and the caller then gets null. Holding
// the returned pointer does not affect DllCanUnloadNow, so the unload tests may keep it while they
// count objects.
IClassFactory *Factory() {
  void *factory = nullptr;
  EXPECT_EQ(DllGetClassObject(&CLSID_Utf8Vellumcrafter, &IID_IClassFactory, &factory), S_OK);
  return static_cast<IClassFactory *>(factory);
}

// An object made through the class factory, released at the end of the scope; its making is
// checked.
class ComObject : public test_support::ComObject {
public:
  // EXPECT rather than ASSERT, because a fatal assertion returns from its function with a value
  // expression and cannot stand in a constructor. A failed creation is recorded and the test runs
  // on.
  ComObject() { EXPECT_EQ(status(), S_OK); }
};

// Sets the type tag only. The caller must fill the matching payload field before the value is
// read, and must free or clear any string it puts there.
VARIANT Made(VARTYPE type) {
  VARIANT v;
  VcVariantInit(&v);
  v.vt = type;
  return v;
}

// ---- BSTRs ----

TEST(ComRuntimeBstr, KeepsEveryOctetAndItsLength) {
  // The explicit lengths matter: a std::string built from a bare literal ends at its first NUL, so
  // "a\0b" without the 3 would test just "a". The 70000 octets go past what a 16-bit length could
  // count.
  const std::string texts[] = {"",
                               "a",
                               std::string("a\0b", 3),
                               std::string(3, '\0'),
                               "\xC3\xA9\xE2\x80\x94",
                               std::string(70000, 'x')};
  for (const std::string &text : texts) {
    Bstr b = MakeBstr(text);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(VcSysStringLen(b.get()), text.size());
    EXPECT_EQ(b.get()[text.size()], '\0') << "a NUL follows the octets";
    EXPECT_EQ(FromBstr(b.get()), text);
    // ReadString takes the address of a BSTR, as an in/out parameter gives it, so the pointer
    // needs a variable of its own. It is a second view of b's string and must not be freed here.
    BSTR raw = b.get();
    EXPECT_EQ(ReadString(&raw), text);
  }
}

// A null BSTR has length 0, reads as "" and may be freed. Allocating from a null source is
// different: it gives a real string of the asked length, filled with zero octets.
TEST(ComRuntimeBstr, NullIsTheEmptyString) {
  EXPECT_EQ(VcSysStringLen(nullptr), 0u);
  VcSysFreeString(nullptr);
  EXPECT_EQ(InString(nullptr), "");
  BSTR none = nullptr;
  EXPECT_EQ(ReadString(&none), "");
  Bstr zeros(VcSysAllocStringLen(nullptr, 3));
  ASSERT_NE(zeros, nullptr);
  EXPECT_EQ(FromBstr(zeros.get()), std::string(3, '\0'));
}

TEST(ComRuntimeBstr, WriteStringReplacesTheCallersString) {
  BSTR text = VcSysAllocStringLen("old", 3);
  WriteString(&text, std::string("n\0w", 3)); // the old one is freed (the leak check sees it)
  EXPECT_EQ(FromBstr(text), std::string("n\0w", 3));
  VcSysFreeString(text);
  // With no earlier string, WriteString has nothing to free and just stores the new one.
  BSTR none = nullptr;
  WriteString(&none, "x");
  EXPECT_EQ(FromBstr(none), "x");
  VcSysFreeString(none);
}

// ---- VARIANTs ----

struct InCase {
  // One VARIANT and the value it must convert to. The VARIANT may point at locals of the test, so
  // a case is valid no longer than they are.
  const char *name;
  VARIANT value;
  Variant expected;
};

TEST(ComRuntimeVariant, ConvertsWhatComPassesIn) {
  BSTR text = VcSysAllocStringLen("a\0b", 3);
  int16_t i2 = -7;
  int32_t i4 = 123456;
  double r8 = 2.5;
  // Deliberately 1 and not VARIANT_TRUE, which is -1: a non-zero Boolean reads as True.
  VARIANT_BOOL yes = 1;
  VARIANT inner = Made(VT_BSTR);
  inner.bstrVal = text;
  // Tags the VARIANT first and then lets the lambda fill the one payload field that belongs to the
  // tag, so that a case fits in one table row.
  auto with = [](VARTYPE type, auto set) {
    VARIANT v = Made(type);
    set(v);
    return v;
  };
  // Integers take a type that holds their kind. An unsigned octet of 200 fits Integer, while 65535
  // exceeds 32767 and becomes Long. Wider kinds are decided by value: 0x80000000 is 2147483648,
  // one past the largest Long, and becomes a Double, and -2147483648 is still a Long where
  // -2147483649 is not. A left-out argument reads as Empty, and the by-reference kinds are read
  // through their pointer.
  const InCase cases[] = {
      {"empty", Made(VT_EMPTY), Variant()},
      {"null", Made(VT_NULL), Variant(Null{})},
      {"bool 1 is True", with(VT_BOOL, [](VARIANT &v) { v.boolVal = 1; }), Variant(true)},
      {"bool 0", with(VT_BOOL, [](VARIANT &v) { v.boolVal = 0; }), Variant(false)},
      {"i2", with(VT_I2, [](VARIANT &v) { v.iVal = -32768; }), Variant(Integer{-32768})},
      {"i4", with(VT_I4, [](VARIANT &v) { v.lVal = 70000; }), Variant(Long{70000})},
      {"int", with(VT_INT, [](VARIANT &v) { v.intVal = -5; }), Variant(Long{-5})},
      {"i1", with(VT_I1, [](VARIANT &v) { v.cVal = -3; }), Variant(Integer{-3})},
      {"ui1", with(VT_UI1, [](VARIANT &v) { v.bVal = 200; }), Variant(Integer{200})},
      {"ui2", with(VT_UI2, [](VARIANT &v) { v.uiVal = 65535; }), Variant(Long{65535})},
      {"ui4 in range", with(VT_UI4, [](VARIANT &v) { v.ulVal = 5; }), Variant(Long{5})},
      {"ui4 past Long", with(VT_UI4, [](VARIANT &v) { v.ulVal = 0x80000000u; }),
       Variant(2147483648.0)},
      {"uint past Long", with(VT_UINT, [](VARIANT &v) { v.uintVal = 0xFFFFFFFFu; }),
       Variant(4294967295.0)},
      {"i8 in range", with(VT_I8, [](VARIANT &v) { v.llVal = -2147483648LL; }),
       Variant(Long{-2147483647 - 1})},
      {"i8 below Long", with(VT_I8, [](VARIANT &v) { v.llVal = -2147483649LL; }),
       Variant(-2147483649.0)},
      {"ui8 past Long", with(VT_UI8, [](VARIANT &v) { v.ullVal = 1ULL << 40; }),
       Variant(1099511627776.0)},
      {"r4", with(VT_R4, [](VARIANT &v) { v.fltVal = 0.5f; }), Variant(0.5)},
      {"r8", with(VT_R8, [](VARIANT &v) { v.dblVal = 2.5; }), Variant(2.5)},
      {"bstr with a NUL", with(VT_BSTR, [&](VARIANT &v) { v.bstrVal = text; }),
       Variant(std::string("a\0b", 3))},
      {"null bstr", with(VT_BSTR, [](VARIANT &v) { v.bstrVal = nullptr; }), Variant("")},
      {"omitted", with(VT_ERROR, [](VARIANT &v) { v.scode = DISP_E_PARAMNOTFOUND; }), Variant()},
      {"byref i2", with(VT_BYREF | VT_I2, [&](VARIANT &v) { v.piVal = &i2; }),
       Variant(Integer{-7})},
      {"byref i4", with(VT_BYREF | VT_I4, [&](VARIANT &v) { v.plVal = &i4; }),
       Variant(Long{123456})},
      {"byref r8", with(VT_BYREF | VT_R8, [&](VARIANT &v) { v.pdblVal = &r8; }), Variant(2.5)},
      {"byref bool", with(VT_BYREF | VT_BOOL, [&](VARIANT &v) { v.pboolVal = &yes; }),
       Variant(true)},
      {"byref bstr", with(VT_BYREF | VT_BSTR, [&](VARIANT &v) { v.pbstrVal = &text; }),
       Variant(std::string("a\0b", 3))},
      {"byref variant", with(VT_BYREF | VT_VARIANT, [&](VARIANT &v) { v.pvarVal = &inner; }),
       Variant(std::string("a\0b", 3))},
  };
  for (const InCase &c : cases) {
    // The by-value and the in/out reader must agree on each case, so a conversion added to one has
    // to hold for the other.
    EXPECT_EQ(InVariant(c.value), c.expected) << c.name;
    EXPECT_EQ(ReadVariant(&c.value), c.expected) << c.name;
  }
  // The string is shared by inner and by three of the cases, so it is freed once, here, and none
  // of those VARIANTs may be cleared.
  VcSysFreeString(text);
}

TEST(ComRuntimeVariant, KindsWithoutAVariantFormAreATypeMismatch) {
  VARIANT nested = Made(VT_BYREF | VT_VARIANT);
  VARIANT inner = Made(VT_I4);
  nested.pvarVal = &inner;
  const VARTYPE types[] = {VT_DISPATCH, VT_UNKNOWN, VT_ARRAY | VT_I4, VT_DATE, VT_CY,
                           VT_DECIMAL,  VT_ERROR,   VT_VARIANT,       99};
  for (VARTYPE type : types) {
    // The tag alone has to decide the refusal. No valid object, array or other payload is stored,
    // so a conversion that followed the payload before checking the type would read a meaningless
    // pointer.
    VARIANT v = Made(type);
    v.scode = DISP_E_TYPEMISMATCH; // for VT_ERROR: an error other than "left out"
    try {
      // The line after this call is reached only if nothing was thrown, so it reports the missing
      // error.
      InVariant(v);
      ADD_FAILURE() << "no error for vt " << type;
    } catch (const AutomationError &e) {
      EXPECT_EQ(e.Number(), 13) << type;
      EXPECT_EQ(e.Source(), "Vellumcrafter");
      EXPECT_EQ(e.Description(), "Type mismatch");
    }
  }
  // One level of VT_BYREF | VT_VARIANT is readable, as nested is. Here the target is itself such a
  // reference, and that second level is refused instead of followed.
  VARIANT twice = Made(VT_BYREF | VT_VARIANT);
  twice.pvarVal = &nested;
  EXPECT_THROW(InVariant(twice), AutomationError) << "a reference to a reference";
}

TEST(ComRuntimeVariant, OmittedIsTheLeftOutError) {
  VARIANT omitted = Made(VT_ERROR);
  omitted.scode = DISP_E_PARAMNOTFOUND;
  VARIANT other = Made(VT_ERROR);
  other.scode = DISP_E_TYPEMISMATCH;
  // The left-out mark must also be recognised through a reference, while VT_ERROR with another
  // code and VT_EMPTY do not count as left out.
  VARIANT byref = Made(VT_BYREF | VT_VARIANT);
  byref.pvarVal = &omitted;
  EXPECT_TRUE(IsOmitted(omitted));
  EXPECT_TRUE(IsOmitted(byref));
  EXPECT_FALSE(IsOmitted(other));
  EXPECT_FALSE(IsOmitted(Made(VT_EMPTY)));
}

// A library value and the VARTYPE it must have once it is written to a VARIANT.
struct OutCase {
  Variant value;
  VARTYPE type;
};

TEST(ComRuntimeVariant, ResultsAndWritesTakeTheComTypes) {
  const OutCase cases[] = {
      {Variant(), VT_EMPTY},         {Variant(Null{}), VT_NULL},
      {Variant(true), VT_BOOL},      {Variant(false), VT_BOOL},
      {Variant(Integer{-2}), VT_I2}, {Variant(Long{100000}), VT_I4},
      {Variant(0.25), VT_R8},        {Variant(std::string("x\0y", 3)), VT_BSTR},
  };
  for (const OutCase &c : cases) {
    VARIANT result;
    // SetVariantResult has to treat the target as raw memory. If it cleared the old content first,
    // it would act on the 0xAB octets as a type and a pointer.
    std::memset(&result, 0xAB, sizeof result); // an uninitialised result
    SetVariantResult(&result, c.value);
    EXPECT_EQ(result.vt, c.type);
    EXPECT_EQ(InVariant(result), c.value);
    if (c.type == VT_BOOL) {
      // The round trip above cannot show this, since InVariant takes any non-zero value as True.
      // The stored value itself must be VARIANT_TRUE.
      EXPECT_EQ(result.boolVal, c.value.AsBooleanValue() ? VARIANT_TRUE : VARIANT_FALSE);
    }

    VARIANT held = Made(VT_BSTR);
    // WriteVariant differs from SetVariantResult in that its target holds a valid value, which it
    // must release before storing the new one.
    held.bstrVal = VcSysAllocStringLen("held", 4); // freed by the write
    WriteVariant(&held, c.value);
    EXPECT_EQ(held.vt, c.type);
    EXPECT_EQ(InVariant(held), c.value);
    EXPECT_EQ(VcVariantClear(&held), S_OK);
    EXPECT_EQ(VcVariantClear(&result), S_OK);
    EXPECT_EQ(result.vt, VT_EMPTY);
  }
}

TEST(ComRuntimeVariant, WritesGoThroughReferences) {
  VARIANT inner = Made(VT_BSTR);
  inner.bstrVal = VcSysAllocStringLen("old", 3);
  VARIANT byref = Made(VT_BYREF | VT_VARIANT);
  byref.pvarVal = &inner;
  // The write lands in inner, whose old string is freed and whose type changes to VT_I4. The
  // reference keeps its own type and pointer.
  WriteVariant(&byref, Variant(Long{5}));
  EXPECT_EQ(byref.vt, VT_BYREF | VT_VARIANT);
  EXPECT_EQ(byref.pvarVal, &inner);
  EXPECT_EQ(inner.vt, VT_I4);
  EXPECT_EQ(inner.lVal, 5);

  BSTR text = VcSysAllocStringLen("old", 3);
  VARIANT toText = Made(VT_BYREF | VT_BSTR);
  toText.pbstrVal = &text;
  // A typed reference cannot change its type, so the value is converted to the target's: Long 42
  // arrives as the text "42".
  WriteVariant(&toText, Variant(Long{42}));
  EXPECT_EQ(toText.vt, VT_BYREF | VT_BSTR);
  EXPECT_EQ(FromBstr(text), "42");
  VcSysFreeString(text);

  int16_t number = 0;
  VARIANT toNumber = Made(VT_BYREF | VT_I2);
  toNumber.piVal = &number;
  WriteVariant(&toNumber, Variant("12"));
  EXPECT_EQ(number, 12);
  // 40000 is above 32767, the largest Integer. The conversion has to fail before anything is
  // stored, which is why number is still 12 afterwards.
  EXPECT_THROW(WriteVariant(&toNumber, Variant(Long{40000})), AutomationError);
  EXPECT_EQ(number, 12);
}

// A caller's object held in a VARIANT: clearing the VARIANT gives its reference back.
struct CountedObject {
  // Has the order of IUnknown's first three entries. VcVariantClear finds Release by its position,
  // so the order must not change.
  struct Entries {
    HRESULT (*QueryInterface)(CountedObject *, const GUID *, void **);
    uint32_t (*AddRef)(CountedObject *);
    uint32_t (*Release)(CountedObject *);
  };
  // Must stay the first member: a COM caller takes the first pointer of an object to be its table.
  const Entries *entries;
  uint32_t references;
};

TEST(ComRuntimeVariant, ClearFreesWhatItHolds) {
  static const CountedObject::Entries entries = {
      [](CountedObject *, const GUID *, void **) { return E_NOINTERFACE; },
      [](CountedObject *self) { return ++self->references; },
      [](CountedObject *self) { return --self->references; }};
  // Two references, one for each pass of the loop, so a count of 0 at the end means two releases
  // in all. The object is a local and its Release just counts, so nothing is deleted at 0.
  CountedObject object{&entries, 2};
  for (VARTYPE type : {VT_UNKNOWN, VT_DISPATCH}) {
    VARIANT v = Made(type);
    // The same field serves VT_DISPATCH as well, since the pointer fields of a VARIANT share their
    // storage.
    v.punkVal = &object;
    EXPECT_EQ(VcVariantClear(&v), S_OK);
    EXPECT_EQ(v.vt, VT_EMPTY);
  }
  EXPECT_EQ(object.references, 0u);

  BSTR text = VcSysAllocStringLen("kept", 4);
  VARIANT byref = Made(VT_BYREF | VT_BSTR);
  byref.pbstrVal = &text;
  EXPECT_EQ(VcVariantClear(&byref), S_OK);
  EXPECT_EQ(byref.vt, VT_EMPTY);
  EXPECT_EQ(FromBstr(text), "kept") << "a reference does not own what it points at";
  VcSysFreeString(text);

  VARIANT array = Made(VT_ARRAY | VT_I4);
  // A type it cannot free is refused with the VARIANT left as it was. Resetting it to VT_EMPTY
  // would lose the caller's hold on the array.
  EXPECT_EQ(VcVariantClear(&array), DISP_E_BADVARTYPE);
  EXPECT_EQ(array.vt, VT_ARRAY | VT_I4);
  EXPECT_EQ(VcVariantClear(nullptr), E_INVALIDARG);
  VcVariantInit(nullptr);
}

// ---- Calls and their errors ----

struct ThrowCase {
  // A body to run inside Call, the HRESULT Call must return, and the error information it must
  // leave. The status and the number are separate: running out of memory returns E_OUTOFMEMORY but
  // records number 7, and automation error 380, which is 0x17C, returns 0x800A017C.
  const char *name;
  void (*body)();
  HRESULT status;
  int32_t number;
  const char *source;
  const char *description;
};

TEST(ComRuntimeCall, EveryErrorBecomesAStatusWithErrorInformation) {
  const ThrowCase cases[] = {
      {"automation error", [] { throw AutomationError(380, "Rec", "Invalid property value"); },
       static_cast<HRESULT>(0x800A017C), 380, "Rec", "Invalid property value"},
      {"status", [] { throw StatusError{E_POINTER}; }, E_POINTER, E_POINTER, "Vellumcrafter",
       "A required pointer is null"},
      {"out of memory", [] { throw std::bad_alloc(); }, E_OUTOFMEMORY, 7, "Vellumcrafter",
       "Out of memory"},
      {"other exception", [] { throw std::logic_error("oops"); }, E_UNEXPECTED, E_UNEXPECTED,
       "Vellumcrafter", "Unexpected failure: oops"},
      {"not an exception", [] { throw 3; }, E_UNEXPECTED, E_UNEXPECTED, "Vellumcrafter",
       "Unexpected failure"},
  };
  ComObject o;
  for (const ThrowCase &c : cases) {
    EXPECT_EQ(Call(o.get(), [&](Utf8Vellumcrafter &) { c.body(); }), c.status) << c.name;
    const TakenError e = TakeError();
    // This status tells whether error information was there to read. The status of the failed call
    // is the one compared above.
    EXPECT_EQ(e.status, S_OK) << c.name;
    EXPECT_EQ(e.number, c.number) << c.name;
    EXPECT_EQ(e.source, c.source) << c.name;
    EXPECT_EQ(e.description, c.description) << c.name;
    EXPECT_EQ(TakeError().status, S_FALSE) << "read once: " << c.name;
  }
  // Number 13 is 0xD, placed in the low half of 0x800A0000.
  EXPECT_EQ(StatusOf(AutomationError(13, "", "")), static_cast<HRESULT>(0x800A000D));
}

TEST(ComRuntimeCall, NoErrorInformationReadsAsNone) {
  // Starts as a value that is not the expected 0, so the check proves that the number is written
  // even when there is nothing to report.
  int32_t number = 99;
  BSTR source = VcSysAllocStringLen("x", 1); // overwritten, not freed: the test frees its copy
  BSTR kept = source;
  BSTR description = nullptr;
  EXPECT_EQ(VcGetErrorInfo(&number, &source, &description), S_FALSE);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(source, nullptr);
  EXPECT_EQ(description, nullptr);
  VcSysFreeString(kept);
  // Reading without any pointers still uses the information up, so the second read finds none.
  SetErrorInfo(5, "S", "D");
  EXPECT_EQ(VcGetErrorInfo(nullptr, nullptr, nullptr), S_OK) << "every pointer may be null";
  EXPECT_EQ(VcGetErrorInfo(nullptr, nullptr, nullptr), S_FALSE);
}

// ---- The class factory and the module ----

TEST(ComRuntimeFactory, OnlyTheOneClassIsAvailable) {
  const GUID other = {0x648584D8, 0x0F5C, 0x4E3D, {0x8F, 0x76, 0x2B, 0x08, 0xD8, 0xEC, 0xD3, 0x03}};
  // Points at itself merely to be non-null, so that a refused request can be seen to set it to
  // null. The tests below use the same device.
  void *p = &p;
  EXPECT_EQ(DllGetClassObject(&other, &IID_IClassFactory, &p), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(DllGetClassObject(&CLSID_Utf8Vellumcrafter, &IID_IClassFactory, nullptr), E_POINTER);
  EXPECT_EQ(DllRegisterServer(), S_FALSE);
  EXPECT_EQ(DllUnregisterServer(), S_FALSE);

  // An interface to ask for and the expected answer. It is put to DllGetClassObject and to the
  // factory's QueryInterface, and a success from either must give the same factory pointer.
  struct Asked {
    const GUID *iid;
    HRESULT status;
  };
  const Asked asked[] = {{&IID_IUnknown, S_OK},
                         {&IID_IClassFactory, S_OK},
                         {&IID_IDispatch, E_NOINTERFACE},
                         {&IID__Utf8Vellumcrafter, E_NOINTERFACE}};
  IClassFactory *factory = Factory();
  for (const Asked &a : asked) {
    p = &p;
    EXPECT_EQ(DllGetClassObject(&CLSID_Utf8Vellumcrafter, a.iid, &p), a.status);
    EXPECT_EQ(p, a.status == S_OK ? factory : nullptr);
    p = &p;
    EXPECT_EQ(factory->lpVtbl->QueryInterface(factory, a.iid, &p), a.status);
    EXPECT_EQ(p, a.status == S_OK ? factory : nullptr);
  }
}

TEST(ComRuntimeFactory, CreatesObjectsAndRefusesAggregation) {
  // The later checks read the library-wide count, so they mean something only if no earlier test
  // left an object or a lock behind. Hence the fatal assertion.
  ASSERT_EQ(DllCanUnloadNow(), S_OK);
  IClassFactory *factory = Factory();
  void *p = &p;
  int outer = 0;
  // The address of an int stands in for an outer object. It has no table, so the factory must
  // refuse it without calling through it.
  EXPECT_EQ(factory->lpVtbl->CreateInstance(factory, &outer, &IID_IDispatch, &p),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(p, nullptr);
  p = &p;
  EXPECT_EQ(factory->lpVtbl->CreateInstance(factory, nullptr, &IID_IClassFactory, &p),
            E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(DllCanUnloadNow(), S_OK) << "the refused object is not left alive";
  for (const GUID *iid : {&IID_IUnknown, &IID_IDispatch, &IID__Utf8Vellumcrafter}) {
    p = nullptr;
    ASSERT_EQ(factory->lpVtbl->CreateInstance(factory, nullptr, iid, &p), S_OK);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    // The cast holds for all three interfaces because the object answers them with one and the
    // same pointer.
    auto *object = static_cast<_Utf8Vellumcrafter *>(p);
    // A count of 0 shows that CreateInstance handed over exactly one reference.
    EXPECT_EQ(object->lpVtbl->Release(object), 0u);
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
  }
}

TEST(ComRuntimeFactory, LockServerAndLiveObjectsKeepTheLibrary) {
  IClassFactory *factory = Factory();
  EXPECT_EQ(DllCanUnloadNow(), S_OK) << "a factory pointer alone does not keep the library";
  // LockServer keeps the library without any object alive, until a matching call with 0 takes the
  // lock back.
  EXPECT_EQ(factory->lpVtbl->LockServer(factory, 1), S_OK);
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  EXPECT_EQ(factory->lpVtbl->LockServer(factory, 0), S_OK);
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
  {
    // The inner scope ends this object's life before the last DllCanUnloadNow check.
    ComObject o;
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    EXPECT_EQ(o.v().AddRef(o.get()), 2u);
    EXPECT_EQ(o.v().Release(o.get()), 1u);
  }
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
  factory->lpVtbl->Release(factory);
}

TEST(ComRuntimeObject, AnswersItsThreeInterfacesWithOnePointer) {
  ComObject o;
  for (const GUID *iid : {&IID_IUnknown, &IID_IDispatch, &IID__Utf8Vellumcrafter}) {
    void *p = nullptr;
    ASSERT_EQ(o.v().QueryInterface(o.get(), iid, &p), S_OK);
    EXPECT_EQ(p, o.get());
    // QueryInterface added a reference for the caller. Giving it back leaves the 1 that o holds.
    EXPECT_EQ(o.v().Release(o.get()), 1u);
  }
  void *p = &p;
  EXPECT_EQ(o.v().QueryInterface(o.get(), &IID_IClassFactory, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(o.v().QueryInterface(o.get(), &IID_IUnknown, nullptr), E_POINTER);
  uint32_t count = 9;
  // A count of 0 says that there is no type information, which agrees with GetTypeInfo being
  // refused below.
  EXPECT_EQ(o.v().GetTypeInfoCount(o.get(), &count), S_OK);
  EXPECT_EQ(count, 0u);
  p = &p;
  EXPECT_EQ(o.v().GetTypeInfo(o.get(), 0, 0, &p), E_NOTIMPL);
  EXPECT_EQ(p, nullptr);
}

// ---- Early-bound calls through the table ----

TEST(ComRuntimeEarlyBound, LoadsARecordAndFindsItsFields) {
  ComObject o;
  const std::string record = test_support::SmallBookRecord();
  Bstr in = MakeBstr(record);
  ASSERT_EQ(o.v().put_MarcRecordIn(o.get(), in.get()), S_OK);
  BSTR out = nullptr;
  ASSERT_EQ(o.v().get_MarcRecordIn(o.get(), &out), S_OK);
  EXPECT_EQ(Octets(out), record);
  VcSysFreeString(out);
  Bstr tag = MakeBstr("245");
  VARIANT_BOOL found = 0;
  // The null is the optional in/out argument, left out.
  ASSERT_EQ(o.v().FldFindFirst(o.get(), tag.get(), nullptr, &found), S_OK);
  EXPECT_EQ(found, VARIANT_TRUE);
  BSTR text = nullptr;
  ASSERT_EQ(o.v().get_FldText(o.get(), &text), S_OK);
  EXPECT_EQ(Octets(text), kSf + "aA title /" + kSf + "cJohn Smith.");
  VcSysFreeString(text);
}

TEST(ComRuntimeEarlyBound, WritesBackWhatTheMemberWrites) {
  ComObject o;
  // z2 and field are plain BSTRs because the entry takes their addresses and may free and replace
  // the strings. The variables are freed afterwards with whatever they then hold. old is passed by
  // value and stays with its owner.
  BSTR z2 = VcSysAllocStringLen("Calif.", 6);
  BSTR field = VcSysAllocStringLen("Place", 5);
  Bstr old = MakeBstr("Old (D.C.)");
  ASSERT_EQ(o.v().ExpandPlaceAbbreviation(o.get(), &z2, old.get(), &field), S_OK);
  EXPECT_EQ(Octets(z2), "California");
  EXPECT_EQ(Octets(field), "Place");
  VcSysFreeString(z2);
  VcSysFreeString(field);
}

TEST(ComRuntimeEarlyBound, KeepsWhatTheMemberDoesNotWrite) {
  ComObject o;
  int16_t form = 7;
  BSTR xml = nullptr;
  ASSERT_EQ(o.v().XMLRecordOut(o.get(), &form, &xml), S_OK);
  EXPECT_EQ(form, 7);
  VcSysFreeString(xml);

  VARIANT translation = Made(VT_BSTR);
  translation.bstrVal = VcSysAllocStringLen("4", 1);
  const BSTR given = translation.bstrVal;
  ASSERT_EQ(o.v().SetUpTranslation(o.get(), &translation), S_OK);
  EXPECT_EQ(translation.vt, VT_BSTR);
  // Compares pointers, not text: a parameter the member does not write must not be freed and
  // replaced even by an equal string.
  EXPECT_EQ(translation.bstrVal, given);
  EXPECT_EQ(Octets(translation.bstrVal), "4");
  VcVariantClear(&translation);
}

TEST(ComRuntimeEarlyBound, AnOptionalInOutMayBeLeftOut) {
  ComObject o;
  Bstr scheme = MakeBstr("V");
  Bstr format = MakeBstr("B");
  Bstr tag = MakeBstr("500");
  Bstr indicators = MakeBstr("  ");
  Bstr text = MakeBstr(kSf + "aFoo");
  BSTR leftOut = nullptr;
  ASSERT_EQ(o.v().NormalizeWholeField(o.get(), scheme.get(), format.get(), tag.get(),
                                      indicators.get(), text.get(), nullptr, &leftOut),
            S_OK);
  // Holds a string on entry, so the call has to free "left over" before it writes back the value
  // the member used. The first call passes null in this place and must still give the same result.
  BSTR taken = VcSysAllocStringLen("left over", 9);
  BSTR given = nullptr;
  ASSERT_EQ(o.v().NormalizeWholeField(o.get(), scheme.get(), format.get(), tag.get(),
                                      indicators.get(), text.get(), &taken, &given),
            S_OK);
  EXPECT_EQ(Octets(leftOut), "FOO");
  EXPECT_EQ(Octets(given), "FOO");
  EXPECT_EQ(Octets(taken), kSf + "aFoo") << "written back";
  VcSysFreeString(leftOut);
  VcSysFreeString(given);
  VcSysFreeString(taken);
}

TEST(ComRuntimeEarlyBound, AFailureSetsErrorInformationAndTheNextCallWorks) {
  ComObject o;
  Bstr z = MakeBstr("Z");
  EXPECT_EQ(o.v().put_CharacterSetOut(o.get(), z.get()), static_cast<HRESULT>(0x800A017C));
  const TakenError e = TakeError();
  EXPECT_EQ(e.status, S_OK);
  EXPECT_EQ(e.number, 380);
  EXPECT_FALSE(e.source.empty());
  EXPECT_NE(e.description.find("CharacterSetOut"), std::string::npos) << e.description;
  // The error information is the record's own.
  try {
    // The same failing assignment made directly on the library class supplies the expected source
    // and description, so the test does not fix their wording.
    Utf8Vellumcrafter direct;
    direct.CharacterSetOut("Z");
    ADD_FAILURE() << "no error";
  } catch (const AutomationError &error) {
    EXPECT_EQ(e.source, error.Source());
    EXPECT_EQ(e.description, error.Description());
  }

  // Fails again without reading the error, so that information is pending when the successful call
  // below has to clear it.
  EXPECT_EQ(o.v().put_CharacterSetOut(o.get(), z.get()), static_cast<HRESULT>(0x800A017C));
  BSTR set = nullptr;
  ASSERT_EQ(o.v().get_CharacterSetOut(o.get(), &set), S_OK);
  EXPECT_EQ(TakeError().status, S_FALSE) << "a call clears what an earlier one left";
  VcSysFreeString(set);
}

// A start argument for SafeStuff and its expected outcome. A null result means that the call must
// fail.
struct StuffCase {
  const char *name;
  VARIANT start;
  HRESULT status;
  const char *result;
};

TEST(ComRuntimeEarlyBound, AVariantParameterConvertsInsideTheMember) {
  VARIANT abc = Made(VT_BSTR);
  abc.bstrVal = VcSysAllocStringLen("abc", 3);
  VARIANT half = Made(VT_R8);
  half.dblVal = 2.5;
  // Text that is no number gives error 13, or 0xD, and Null gives 94, or 0x5E. 2.5 converts to 2,
  // so one octet at position 2 of "abc", counted from 1, is replaced by "X" and gives "aXc".
  const StuffCase cases[] = {
      {"\"abc\"", abc, static_cast<HRESULT>(0x800A000D), nullptr},
      {"Null", Made(VT_NULL), static_cast<HRESULT>(0x800A005E), nullptr},
      {"2.5 is 2", half, S_OK, "aXc"},
      {"an object", Made(VT_DISPATCH), static_cast<HRESULT>(0x800A000D), nullptr},
  };
  ComObject o;
  Bstr original = MakeBstr("abc");
  Bstr replacement = MakeBstr("X");
  for (const StuffCase &c : cases) {
    // A result pointer still holding an earlier string: a failing call must not leave it there.
    BSTR earlier = VcSysAllocStringLen("earlier", 7);
    // result is purely an output, so the entry overwrites it without freeing what it held. earlier
    // keeps the pointer so that the string can still be freed below.
    BSTR result = earlier;
    EXPECT_EQ(o.v().SafeStuff(o.get(), original.get(), c.start, 1, replacement.get(), &result),
              c.status)
        << c.name;
    if (c.result != nullptr) {
      EXPECT_EQ(Octets(result), c.result) << c.name;
    } else {
      EXPECT_EQ(result, nullptr) << c.name;
    }
    // After a failure this is null, which may be freed.
    VcSysFreeString(result);
    VcSysFreeString(earlier);
  }
  // abc was passed by value, so the string is still the test's to free, and only after the loop
  // has used it.
  VcVariantClear(&abc);

  Bstr record = MakeBstr(test_support::SmallBookRecord());
  ASSERT_EQ(o.v().put_MarcRecordIn(o.get(), record.get()), S_OK);
  Bstr tag = MakeBstr("245");
  VARIANT_BOOL found = 0;
  ASSERT_EQ(o.v().FldFindFirst(o.get(), tag.get(), nullptr, &found), S_OK);
  // The record is loaded and 245 found first, so that a field is current when Null is refused.
  EXPECT_EQ(o.v().put_FldInd1(o.get(), Made(VT_NULL)), static_cast<HRESULT>(0x800A005E));
  const TakenError e = TakeError();
  EXPECT_EQ(e.number, 94);
  EXPECT_EQ(e.source, "Vellumcrafter");
  EXPECT_EQ(e.description, "Invalid use of Null");
}

TEST(ComRuntimeEarlyBound, ANullResultPointerIsRefused) {
  ComObject o;
  EXPECT_EQ(o.v().get_MarcRecordIn(o.get(), nullptr), E_POINTER);
  const TakenError e = TakeError();
  // This failure has no automation number, so the HRESULT itself serves as the number.
  EXPECT_EQ(e.number, E_POINTER);
  EXPECT_EQ(e.source, "Vellumcrafter");
  EXPECT_EQ(o.v().GetTypeInfoCount(o.get(), nullptr), E_POINTER);
}

TEST(ComRuntimeEarlyBound, AnotherThreadIsRefusedButMayRelease) {
  ComObject o;
  const std::string record = test_support::SmallBookRecord();
  Bstr in = MakeBstr(record);
  ASSERT_EQ(o.v().put_MarcRecordIn(o.get(), in.get()), S_OK);
  Bstr other = MakeBstr(test_support::OneFieldRecord());
  // The second reference lets the other thread call Release without ending the object. The last
  // release then happens on the thread that made it, when o goes out of scope.
  EXPECT_EQ(o.v().AddRef(o.get()), 2u);
  HRESULT put = S_OK;
  HRESULT typeInfo = S_OK;
  TakenError seen;
  uint32_t left = 99;
  std::thread([&] {
    put = o.v().put_MarcRecordIn(o.get(), other.get());
    // Has to be read here: error information belongs to the thread whose call failed, and the main
    // thread finds none.
    seen = TakeError();
    uint32_t count = 0;
    typeInfo = o.v().GetTypeInfoCount(o.get(), &count);
    // Release is exempt from the thread check that refused the two calls before it, and brings the
    // count from 2 to 1.
    left = o.v().Release(o.get());
  }).join();
  EXPECT_EQ(put, RPC_E_WRONG_THREAD);
  EXPECT_EQ(typeInfo, RPC_E_WRONG_THREAD);
  EXPECT_EQ(seen.status, S_OK);
  EXPECT_EQ(seen.number, static_cast<int32_t>(RPC_E_WRONG_THREAD));
  EXPECT_EQ(seen.source, "Vellumcrafter");
  EXPECT_EQ(left, 1u);
  EXPECT_EQ(TakeError().status, S_FALSE) << "the error information is the other thread's";
  BSTR out = nullptr;
  ASSERT_EQ(o.v().get_MarcRecordIn(o.get(), &out), S_OK);
  EXPECT_EQ(Octets(out), record) << "the refused call changed nothing";
  VcSysFreeString(out);
}

TEST(ComRuntimeEarlyBound, MessageBoxAnswersAndKeepsItsArguments) {
  std::string shownMessage;
  std::string shownCaption;
  int32_t shownOptions = 0;
  // The handler is shared by the whole process and captures locals by reference, so the previous
  // one must be put back before this test returns. The steps up to that point use EXPECT, which
  // cannot leave early.
  const auto previous = platform::SetMessageBoxHandler(
      [&](const std::string &message, int32_t options, const std::string &caption) {
        shownMessage = message;
        shownOptions = options;
        shownCaption = caption;
        return platform::kButtonNo;
      });
  ComObject o;
  BSTR message = VcSysAllocStringLen("Save?", 5);
  BSTR caption = VcSysAllocStringLen("Title", 5);
  const BSTR givenMessage = message;
  const BSTR givenCaption = caption;
  int32_t options = 4;
  VARIANT result;
  std::memset(&result, 0, sizeof result);
  EXPECT_EQ(o.v().MyMsgBox(o.get(), &message, &options, &caption, &result), S_OK);
  platform::SetMessageBoxHandler(previous);
  // The answer comes back as a Long inside the VARIANT result, hence VT_I4.
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, platform::kButtonNo);
  EXPECT_EQ(shownMessage, "Save?");
  EXPECT_EQ(shownOptions, 4);
  EXPECT_EQ(shownCaption, "Title");
  // The message, options and caption are in/out parameters that the member only reads, so the
  // caller must find the very same strings, not copies.
  EXPECT_EQ(message, givenMessage);
  EXPECT_EQ(caption, givenCaption);
  EXPECT_EQ(Octets(message), "Save?");
  EXPECT_EQ(Octets(caption), "Title");
  EXPECT_EQ(options, 4);
  VcSysFreeString(message);
  VcSysFreeString(caption);
}

} // namespace
} // namespace vellum::com
