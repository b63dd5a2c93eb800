/* A C host of libvellumcrafter.so: it loads the library at run time, as a scripting host or a
 * foreign-function interface would, and drives one object through the class factory, the table
 * of entries (early bound), GetIDsOfNames and Invoke (late bound), the error information, the
 * apartment rule and the library's lifetime counts. It does not link the library.
 *
 * Prints one line per failed check and exits 1 when any check failed. */
#define _POSIX_C_SOURCE 200809L

#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>

#include "vellumcrafter/vellumcrafter_com.h"

#ifndef VELLUM_SHARED_LIBRARY_PATH
#error "VELLUM_SHARED_LIBRARY_PATH must name libvellumcrafter.so"
#endif

/* Changed on the main thread only: the second thread stores its results for the main thread to
   check. Its address also serves as a non-null filler for output pointers that a refused call has
   to clear. */
static int failures = 0;

/* Counts a failure and goes on, so one run reports as many as it can. The message arguments are
   evaluated only when the condition is false, and the do/while wrapper makes the macro one
   statement, usable in an if without braces. */
#define CHECK(condition, ...)                                                                      \
  do {                                                                                             \
    if (!(condition)) {                                                                            \
      ++failures;                                                                                  \
      printf("FAILED line %d: ", __LINE__);                                                        \
      printf(__VA_ARGS__);                                                                         \
      printf("\n");                                                                                \
    }                                                                                              \
  } while (0)

/* The actual value is kept in hr_, so the call under test runs once even though its status is both
   compared and printed. The expected value can be evaluated twice and must have no side effects. */
#define CHECK_HR(expected, actual, what)                                                           \
  do {                                                                                             \
    const HRESULT hr_ = (actual);                                                                  \
    CHECK(hr_ == (HRESULT)(expected), "%s: 0x%08X, expected 0x%08X", what, (unsigned)hr_,          \
          (unsigned)(expected));                                                                   \
  } while (0)

/* The exports this host uses, found by name. */
static HRESULT (*pDllGetClassObject)(const GUID *, const GUID *, void **);
/* These pointers are null until main binds them. Their types have to agree with the exported
   functions, since dlsym looks up a name and cannot check a signature. */
static HRESULT (*pDllCanUnloadNow)(void);
static BSTR (*pVcSysAllocStringLen)(const char *, uint32_t);
static void (*pVcSysFreeString)(BSTR);
static uint32_t (*pVcSysStringLen)(BSTR);
static HRESULT (*pVcGetErrorInfo)(int32_t *, BSTR *, BSTR *);
static HRESULT (*pVcVariantClear)(VARIANT *);

/* Stores the address of the export `name` in the function pointer at `target` (dlsym gives an
   object pointer; its octets are the function's address). */
#define Bind(target, library, name) BindSymbol((void *)(target), sizeof *(target), library, name)
/* Copies the address as octets because ISO C defines no conversion from an object pointer to a
   function pointer. A missing export is counted and leaves the target null, so main must stop
   before calling through it. */
static void BindSymbol(void *target, size_t size, void *library, const char *name) {
  void *symbol = dlsym(library, name);
  CHECK(symbol != NULL, "dlsym %s: %s", name, dlerror());
  memcpy(target, &symbol, size);
}

/* The caller owns the result and frees it with pVcSysFreeString. The length comes from strlen, so
   the text cannot contain a NUL. */
static BSTR Bstr(const char *text) { return pVcSysAllocStringLen(text, (uint32_t)strlen(text)); }

/* Whether the BSTR holds exactly the octets of `expected` (a null BSTR is ""). */
static int SameText(BSTR actual, const char *expected) {
  /* Comparing lengths first keeps memcmp within both texts, and makes an octet behind an embedded
     NUL count. For two empty texts memcmp is skipped, as a null pointer must not reach it. */
  const uint32_t length = pVcSysStringLen(actual);
  if (length != strlen(expected))
    return 0;
  return length == 0 || memcmp(actual, expected, length) == 0;
}

/* For messages only: printf must not be given a null pointer for %s. */
static const char *Shown(BSTR text) { return text == NULL ? "(null)" : text; }

/* The VARIANT owns the new BSTR, so it is released by clearing the VARIANT and not by freeing the
   string as well. */
static VARIANT StringArgument(const char *text) {
  VARIANT value;
  memset(&value, 0, sizeof value);
  value.vt = VT_BSTR;
  value.bstrVal = Bstr(text);
  return value;
}

/* A 16-bit integer owns no memory, but can be cleared in the same way as a string argument. */
static VARIANT IntegerArgument(int16_t number) {
  VARIANT value;
  memset(&value, 0, sizeof value);
  value.vt = VT_I2;
  value.iVal = number;
  return value;
}

/* Releases what the first `count` slots own. The array itself belongs to the caller, who may fill
   it again. */
static void ClearArguments(VARIANT *arguments, unsigned count) {
  for (unsigned i = 0; i < count; ++i)
    pVcVariantClear(&arguments[i]);
}

/* ---- The class factory ---- */

static IClassFactory *GetFactory(void) {
  /* Starts non-null so that a null afterwards proves the library wrote the output on refusal. The
     interface identifier passed as the class is simply one that the library has no class for. */
  void *unwanted = (void *)&failures;
  CHECK_HR(CLASS_E_CLASSNOTAVAILABLE,
           pDllGetClassObject(&IID__Utf8Vellumcrafter, &IID_IClassFactory, &unwanted),
           "DllGetClassObject of another class");
  CHECK(unwanted == NULL, "DllGetClassObject of another class left a pointer");

  /* The factory comes back with a reference that the caller has to release. It stays null if the
     call failed, which main tests for. */
  IClassFactory *factory = NULL;
  CHECK_HR(S_OK,
           pDllGetClassObject(&CLSID_Utf8Vellumcrafter, &IID_IClassFactory, (void **)&factory),
           "DllGetClassObject");
  CHECK(factory != NULL, "no class factory");
  return factory;
}

/* ---- Early binding through the table of entries ---- */

static const char kTitleField[] = "\x1F"
                                  "aA title /"
                                  "\x1F"
                                  "cby someone.";

/* Builds the record that later checks rely on: it leaves the 245 as the current field, and
   LateBound then replaces that field's text. */
static void EarlyBound(_Utf8Vellumcrafter *object) {
  const _Utf8VellumcrafterVtbl *v = object->lpVtbl;
  BSTR type = Bstr("a");
  BSTR level = Bstr("m");
  CHECK_HR(S_OK, v->NewRecord(object, type, level), "NewRecord");
  /* Input strings remain the caller's, so they are freed once the call has returned. */
  pVcSysFreeString(type);
  pVcSysFreeString(level);

  BSTR tag = Bstr("245");
  BSTR indicators = Bstr("10");
  BSTR text = Bstr(kTitleField);
  /* The tag is not freed with the other two strings, since the searches below still need it. */
  CHECK_HR(S_OK, v->FldAdd(object, tag, indicators, text, VARIANT_FALSE), "FldAdd");
  pVcSysFreeString(indicators);
  pVcSysFreeString(text);

  /* A Boolean result. */
  VARIANT_BOOL found = 7;
  /* A null BSTR as the search text asks for the tag alone. 7 is neither VARIANT_TRUE (-1) nor
     VARIANT_FALSE (0), so a result that was never written is noticed. */
  CHECK_HR(S_OK, v->FldFindFirst(object, tag, NULL, &found), "FldFindFirst");
  CHECK(found == VARIANT_TRUE, "FldFindFirst 245 gave %d", found);
  BSTR missing = Bstr("246");
  found = 7;
  CHECK_HR(S_OK, v->FldFindFirst(object, missing, NULL, &found), "FldFindFirst 246");
  CHECK(found == VARIANT_FALSE, "FldFindFirst 246 gave %d", found);
  pVcSysFreeString(missing);
  /* Makes the 245 current again, whatever the failed search did to the position, because the
     checks of place and content below depend on it. */
  CHECK_HR(S_OK, v->FldFindFirst(object, tag, NULL, &found), "FldFindFirst again");
  pVcSysFreeString(tag);

  /* An Integer result: the current field's place, counted from 0 (NewRecord made an 005 and an
     008 in front of the 245). */
  int16_t pointer = -99;
  CHECK_HR(S_OK, v->get_FldPointer(object, &pointer), "get_FldPointer");
  CHECK(pointer == 2, "FldPointer %d, expected 2", pointer);

  /* In/out parameters: what the caller's variables held is freed and replaced. */
  BSTR gotTag = Bstr("old tag");
  BSTR gotIndicators = Bstr("old indicators");
  /* The two variables above hold old text and this one is null, so both ways an in/out parameter
     can start are tried. */
  BSTR gotField = NULL;
  CHECK_HR(S_OK, v->FldGetInfo(object, &gotTag, &gotIndicators, &gotField), "FldGetInfo");
  CHECK(SameText(gotTag, "245"), "FldGetInfo tag '%s'", Shown(gotTag));
  CHECK(SameText(gotIndicators, "10"), "FldGetInfo indicators '%s'", Shown(gotIndicators));
  CHECK(SameText(gotField, kTitleField), "FldGetInfo field '%s'", Shown(gotField));
  pVcSysFreeString(gotTag);
  pVcSysFreeString(gotIndicators);
  pVcSysFreeString(gotField);

  /* A String result. */
  BSTR lower = Bstr("abc def");
  BSTR upper = NULL;
  CHECK_HR(S_OK, v->SafeUCase(object, lower, &upper), "SafeUCase");
  CHECK(SameText(upper, "ABC DEF"), "SafeUCase gave '%s'", Shown(upper));
  pVcSysFreeString(lower);
  pVcSysFreeString(upper);

  /* The record text: its length stands in its first five octets, and it ends with the record
     terminator. */
  BSTR record = NULL;
  CHECK_HR(S_OK, v->get_MarcRecordOut(object, &record), "get_MarcRecordOut");
  const uint32_t length = pVcSysStringLen(record);
  /* The leader takes 24 octets. A shorter text is reported here and skipped below, where fixed
     offsets would run past its end. */
  CHECK(length > 24, "record text of %u octets", (unsigned)length);
  if (length > 24) {
    /* The five digits are copied out with a NUL of their own because more leader octets follow
       them directly in the record. */
    char digits[6] = {0};
    memcpy(digits, record, 5);
    unsigned stated = 0;
    CHECK(sscanf(digits, "%5u", &stated) == 1 && stated == length,
          "record length '%s' for %u octets", digits, (unsigned)length);
    CHECK(record[length - 1] == '\x1D', "record text does not end with the record terminator");
    /* The NUL stands behind the counted octets and is not part of the length. The strstr call that
       follows depends on it. */
    CHECK(record[length] == '\0', "BSTR without its NUL");
    CHECK(strstr(record + 24, "A title /") != NULL, "record text lacks the title");
  }
  pVcSysFreeString(record);
}

/* ---- Error information ---- */

static void Errors(_Utf8Vellumcrafter *object) {
  const _Utf8VellumcrafterVtbl *v = object->lpVtbl;
  /* A null pointer where the result is due: E_POINTER, with error information saying so. */
  BSTR some = Bstr("x");
  CHECK_HR(E_POINTER, v->SafeUCase(object, some, NULL), "SafeUCase without a result pointer");
  int32_t number = -1;
  /* Null may be passed for the parts that are not wanted; here only the number is asked for. */
  CHECK_HR(S_OK, pVcGetErrorInfo(&number, NULL, NULL), "VcGetErrorInfo after E_POINTER");
  CHECK(number != 0, "E_POINTER left error number 0");

  /* A successful call leaves none. */
  BSTR upper = NULL;
  CHECK_HR(S_OK, v->SafeUCase(object, some, &upper), "SafeUCase");
  pVcSysFreeString(upper);
  pVcSysFreeString(some);
  BSTR source = NULL;
  BSTR description = NULL;
  number = -1;
  /* S_FALSE says that there is no error information. The outputs are still written, as 0 and null,
     which is why the number was set to -1 first. */
  CHECK_HR(S_FALSE, pVcGetErrorInfo(&number, &source, &description), "VcGetErrorInfo with none");
  CHECK(number == 0 && source == NULL && description == NULL, "error information without error");
  pVcSysFreeString(source);
  pVcSysFreeString(description);

  /* Kept so that the property can be compared after the refused put. */
  BSTR before = NULL;
  CHECK_HR(S_OK, v->get_CharacterSetOut(object, &before), "get_CharacterSetOut");
  BSTR invalid = Bstr("Z");
  /* The call returns 380 wrapped in an HRESULT, while the error information gives the plain
     number. */
  CHECK_HR(VC_AUTOMATION_ERROR(380), v->put_CharacterSetOut(object, invalid),
           "put_CharacterSetOut Z");
  pVcSysFreeString(invalid);
  CHECK_HR(S_OK, pVcGetErrorInfo(&number, &source, &description), "VcGetErrorInfo");
  CHECK(number == 380, "error number %d", number);
  /* The source is not the same for every error: here it is MarcClass, while the type mismatch in
     LateBound and the refused calls in WrongThread give Vellumcrafter. */
  CHECK(SameText(source, "MarcClass"), "error source '%s'", Shown(source));
  CHECK(SameText(description, "Invalid value for CharacterSetOut property: Z"),
        "error description '%s'", Shown(description));
  pVcSysFreeString(source);
  pVcSysFreeString(description);
  /* Read once: it is cleared. */
  number = -1;
  CHECK_HR(S_FALSE, pVcGetErrorInfo(&number, NULL, NULL), "VcGetErrorInfo read twice");
  CHECK(number == 0, "no error information gave number %d", number);

  /* The property kept its value. */
  BSTR after = NULL;
  CHECK_HR(S_OK, v->get_CharacterSetOut(object, &after), "get_CharacterSetOut");
  /* Requiring a length of 1 keeps two empty readings from passing as an unchanged value. */
  CHECK(pVcSysStringLen(before) == 1 && SameText(after, Shown(before)),
        "CharacterSetOut went from '%s' to '%s'", Shown(before), Shown(after));
  pVcSysFreeString(before);
  pVcSysFreeString(after);

  /* A later successful call clears what a failure left. */
  invalid = Bstr("Z");
  /* This time the error information is left unread, so that only the successful call after it can
     have cleared it. */
  CHECK(v->put_CharacterSetOut(object, invalid) == VC_AUTOMATION_ERROR(380), "second failure");
  pVcSysFreeString(invalid);
  BSTR lower = Bstr("a");
  upper = NULL;
  CHECK_HR(S_OK, v->SafeUCase(object, lower, &upper), "SafeUCase after a failure");
  pVcSysFreeString(lower);
  pVcSysFreeString(upper);
  CHECK_HR(S_FALSE, pVcGetErrorInfo(&number, NULL, NULL),
           "error information after a successful call");
}

/* ---- Late binding ---- */

static DISPID IdOf(_Utf8Vellumcrafter *object, const char *name) {
  /* A filler that makes an unwritten identifier show. The member's name also serves as the message
     if the lookup fails. */
  DISPID id = 12345;
  const char *names[1] = {name};
  CHECK_HR(S_OK, object->lpVtbl->GetIDsOfNames(object, &IID_NULL, names, 1, 0, &id), name);
  return id;
}

static void LateBound(_Utf8Vellumcrafter *dispatch) {
  const _Utf8VellumcrafterVtbl *v = dispatch->lpVtbl;
  uint32_t count = 9;
  CHECK_HR(S_OK, v->GetTypeInfoCount(dispatch, &count), "GetTypeInfoCount");
  /* Zero means that no type information is offered, so a late-bound host has to look members up by
     name. */
  CHECK(count == 0, "GetTypeInfoCount %u", (unsigned)count);

  /* Names are matched ignoring the case of ASCII letters. */
  const DISPID safeUCase = IdOf(dispatch, "sAFEucASE");
  /* The values are fixed numbers that a host may store: CallFromOtherThread passes this one to
     Invoke without looking it up. */
  CHECK(safeUCase == 0x600300C7, "SafeUCase id 0x%08X", (unsigned)safeUCase);
  const DISPID fldText = IdOf(dispatch, "FldText");
  CHECK(fldText == 0x6803009A, "FldText id 0x%08X", (unsigned)fldText);
  const DISPID safeStuff = IdOf(dispatch, "SafeStuff");

  /* Starts at 0 because a failed lookup has to store DISPID_UNKNOWN, which is -1. */
  DISPID unknown = 0;
  const char *unknownName[1] = {"NoSuchMember"};
  CHECK_HR(DISP_E_UNKNOWNNAME, v->GetIDsOfNames(dispatch, &IID_NULL, unknownName, 1, 0, &unknown),
           "GetIDsOfNames of an unknown name");
  CHECK(unknown == DISPID_UNKNOWN, "unknown name got 0x%08X", (unsigned)unknown);

  /* A method. */
  VARIANT arguments[4];
  /* The array has four slots for the longest call below; each DISPPARAMS says how many of them its
     call uses. */
  arguments[0] = StringArgument("abc def");
  DISPPARAMS parameters = {arguments, NULL, 1, 0};
  VARIANT result;
  /* Zeroed so that it starts as an empty VARIANT. Otherwise a later clear could take stray octets
     for a string to free. */
  memset(&result, 0, sizeof result);
  EXCEPINFO exception;
  memset(&exception, 0, sizeof exception);
  uint32_t argumentError = 0;
  CHECK_HR(S_OK,
           v->Invoke(dispatch, safeUCase, &IID_NULL, 0, DISPATCH_METHOD, &parameters, &result,
                     &exception, &argumentError),
           "Invoke SafeUCase");
  CHECK(result.vt == VT_BSTR && SameText(result.bstrVal, "ABC DEF"), "SafeUCase result vt %d",
        result.vt);
  /* The string result belongs to the caller and is released before the same VARIANT receives the
     next result. */
  pVcVariantClear(&result);
  ClearArguments(arguments, 1);

  /* A property put, then a property get, of the current field's text (the 245 of EarlyBound). */
  arguments[0] = StringArgument("\x1F"
                                "aAnother title.");
  /* In a property put the new value is passed as a named argument with this identifier, so both
     counts are 1. A put has no result, hence the null in the call. */
  DISPID putId = DISPID_PROPERTYPUT;
  DISPPARAMS put = {arguments, &putId, 1, 1};
  CHECK_HR(S_OK,
           v->Invoke(dispatch, fldText, &IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, NULL, &exception,
                     &argumentError),
           "Invoke FldText put");
  ClearArguments(arguments, 1);
  /* A property get without parameters still needs a DISPPARAMS, with both counts at zero. */
  DISPPARAMS none = {NULL, NULL, 0, 0};
  CHECK_HR(S_OK,
           v->Invoke(dispatch, fldText, &IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result,
                     &exception, &argumentError),
           "Invoke FldText get");
  CHECK(result.vt == VT_BSTR && SameText(result.bstrVal, "\x1F"
                                                         "aAnother title."),
        "FldText read back vt %d '%s'", result.vt,
        result.vt == VT_BSTR ? Shown(result.bstrVal) : "");
  pVcVariantClear(&result);
  /* The table of entries sees the same object. */
  BSTR text = NULL;
  CHECK_HR(S_OK, v->get_FldText(dispatch, &text), "get_FldText");
  CHECK(SameText(text, "\x1F"
                       "aAnother title."),
        "get_FldText '%s'", Shown(text));
  pVcSysFreeString(text);

  /* An automation error inside the member: SafeStuff("abc", "abc", 1, "X") cannot take "abc" as
     its start. Arguments stand right to left. */
  arguments[3] = StringArgument("abc");
  /* In slot order the four are the replacement, the length, the start and the text, so slot 2
     holds the faulty start. */
  arguments[2] = StringArgument("abc");
  arguments[1] = IntegerArgument(1);
  arguments[0] = StringArgument("X");
  DISPPARAMS stuff = {arguments, NULL, 4, 0};
  /* The status only says that the member raised an error; which error it was stands in the
     EXCEPINFO. */
  CHECK_HR(DISP_E_EXCEPTION,
           v->Invoke(dispatch, safeStuff, &IID_NULL, 0, DISPATCH_METHOD, &stuff, &result,
                     &exception, &argumentError),
           "Invoke SafeStuff with a start of abc");
  /* The low 16 bits hold the automation error number: 0x000D is 13, a type mismatch. */
  CHECK(exception.scode == (SCODE)0x800A000D, "EXCEPINFO scode 0x%08X", (unsigned)exception.scode);
  CHECK(SameText(exception.bstrSource, "Vellumcrafter"), "EXCEPINFO source '%s'",
        Shown(exception.bstrSource));
  CHECK(SameText(exception.bstrDescription, "Type mismatch"), "EXCEPINFO description '%s'",
        Shown(exception.bstrDescription));
  /* The strings in an EXCEPINFO belong to the caller. The structure is zeroed after they are
     freed, so that no later call or free meets the old pointers. */
  pVcSysFreeString(exception.bstrSource);
  pVcSysFreeString(exception.bstrDescription);
  pVcSysFreeString(exception.bstrHelpFile);
  memset(&exception, 0, sizeof exception);
  pVcVariantClear(&result);

  /* The same call with a number for the start works. */
  pVcVariantClear(&arguments[2]);
  arguments[2] = IntegerArgument(3);
  CHECK_HR(S_OK,
           v->Invoke(dispatch, safeStuff, &IID_NULL, 0, DISPATCH_METHOD, &stuff, &result,
                     &exception, &argumentError),
           "Invoke SafeStuff");
  CHECK(result.vt == VT_BSTR && SameText(result.bstrVal, "abX"), "SafeStuff result");
  pVcVariantClear(&result);
  ClearArguments(arguments, 4);

  /* An identifier that names nothing. */
  CHECK_HR(DISP_E_MEMBERNOTFOUND,
           v->Invoke(dispatch, 0x12345, &IID_NULL, 0, DISPATCH_METHOD, &none, &result, &exception,
                     &argumentError),
           "Invoke of an unknown identifier");
}

/* ---- The apartment rule ---- */

struct OtherThread {
  /* Carries the object to the second thread and that thread's results back. It needs no lock
     because the main thread reads the results only after pthread_join. */
  _Utf8Vellumcrafter *object;
  uint32_t countAfterAddRef;
  uint32_t countAfterRelease;
  /* The three statuses below come from a call through the table of entries, from GetIDsOfNames and
     from Invoke. All three are expected to be refused, each by a separate path into the object. */
  HRESULT early;
  BSTR earlyResult;
  HRESULT names;
  HRESULT invoke;
  HRESULT errorInfo;
  int32_t errorNumber;
  BSTR errorSource;
};

/* Runs on a thread that did not create the object. AddRef and Release have to work here, while the
   calls between them have to be refused; nothing is checked in this function, only recorded. */
static void *CallFromOtherThread(void *context) {
  struct OtherThread *other = context;
  _Utf8Vellumcrafter *object = other->object;
  other->countAfterAddRef = object->lpVtbl->AddRef(object);

  BSTR text = Bstr("abc");
  other->earlyResult = NULL;
  other->early = object->lpVtbl->SafeUCase(object, text, &other->earlyResult);
  pVcSysFreeString(text);
  /* Read on the thread that made the call, and before the next call on the object can replace it. */
  other->errorInfo = pVcGetErrorInfo(&other->errorNumber, &other->errorSource, NULL);

  DISPID id = 0;
  const char *names[1] = {"SafeUCase"};
  other->names = object->lpVtbl->GetIDsOfNames(object, &IID_NULL, names, 1, 0, &id);

  VARIANT argument = StringArgument("abc");
  DISPPARAMS parameters = {&argument, NULL, 1, 0};
  VARIANT result;
  memset(&result, 0, sizeof result);
  /* Uses the identifier as a number, since the lookup above is itself expected to be refused. */
  other->invoke = object->lpVtbl->Invoke(object, 0x600300C7, &IID_NULL, 0, DISPATCH_METHOD,
                                         &parameters, &result, NULL, NULL);
  /* The argument is released here even though the call was refused, because it still belongs to
     this function. */
  pVcVariantClear(&argument);
  pVcVariantClear(&result);
  /* Reading clears, so this drops whatever error information the refused calls left on this
     thread. */
  pVcGetErrorInfo(NULL, NULL, NULL);

  /* Balances the AddRef at the start; the object must not be touched from this thread afterwards. */
  other->countAfterRelease = object->lpVtbl->Release(object);
  return NULL;
}

static void WrongThread(_Utf8Vellumcrafter *object) {
  struct OtherThread other;
  memset(&other, 0, sizeof other);
  other.object = object;
  pthread_t thread;
  /* If no thread could be started there is nothing to join and no result to compare, so the
     failure is counted and the rest is skipped. */
  if (pthread_create(&thread, NULL, CallFromOtherThread, &other) != 0) {
    CHECK(0, "pthread_create failed");
    return;
  }
  /* The structure lives on this function's stack, so the thread has to end before the function
     returns. */
  pthread_join(thread, NULL);
  /* Main holds two references at this point, from CreateInstance and QueryInterface, so the
     expected counts are 3 and then 2. */
  CHECK(other.countAfterAddRef >= 2 && other.countAfterRelease == other.countAfterAddRef - 1,
        "AddRef/Release from another thread: %u then %u", (unsigned)other.countAfterAddRef,
        (unsigned)other.countAfterRelease);
  CHECK_HR(RPC_E_WRONG_THREAD, other.early, "SafeUCase from another thread");
  CHECK(other.earlyResult == NULL, "a refused call wrote its result");
  pVcSysFreeString(other.earlyResult);
  CHECK_HR(S_OK, other.errorInfo, "error information of the refused call");
  /* Here the number is the whole status RPC_E_WRONG_THREAD, unlike the small automation number 380
     in Errors. */
  CHECK(other.errorNumber == (int32_t)0x8001010E, "refused call's error number 0x%08X",
        (unsigned)other.errorNumber);
  CHECK(SameText(other.errorSource, "Vellumcrafter"), "refused call's error source '%s'",
        Shown(other.errorSource));
  pVcSysFreeString(other.errorSource);
  CHECK_HR(RPC_E_WRONG_THREAD, other.names, "GetIDsOfNames from another thread");
  CHECK_HR(RPC_E_WRONG_THREAD, other.invoke, "Invoke from another thread");

  /* The creating thread is still served. */
  BSTR text = Bstr("abc");
  BSTR upper = NULL;
  CHECK_HR(S_OK, object->lpVtbl->SafeUCase(object, text, &upper), "SafeUCase after the thread");
  CHECK(SameText(upper, "ABC"), "SafeUCase after the thread gave '%s'", Shown(upper));
  pVcSysFreeString(text);
  pVcSysFreeString(upper);
}

int main(void) {
  /* RTLD_NOW resolves every symbol here, so a missing dependency fails at once and not in the
     middle of a check. RTLD_LOCAL keeps the library's names out of the global scope. */
  void *library = dlopen(VELLUM_SHARED_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  if (library == NULL) {
    printf("FAILED: dlopen %s: %s\n", VELLUM_SHARED_LIBRARY_PATH, dlerror());
    return 1;
  }
  Bind(&pDllGetClassObject, library, "DllGetClassObject");
  Bind(&pDllCanUnloadNow, library, "DllCanUnloadNow");
  Bind(&pVcSysAllocStringLen, library, "VcSysAllocStringLen");
  Bind(&pVcSysFreeString, library, "VcSysFreeString");
  Bind(&pVcSysStringLen, library, "VcSysStringLen");
  Bind(&pVcGetErrorInfo, library, "VcGetErrorInfo");
  Bind(&pVcVariantClear, library, "VcVariantClear");
  /* Nothing but the C interface is exported. */
  CHECK(dlsym(library, "_ZN6vellum17Utf8VellumcrafterC1Ev") == NULL, "the C++ class is exported");
  /* Ends before any bound pointer is called, since a missing export has left its pointer null. */
  if (failures > 0)
    return 1;

  /* Taken before the factory exists, so it shows that the library starts with all its counts at
     zero. */
  CHECK_HR(S_OK, pDllCanUnloadNow(), "DllCanUnloadNow before any object");
  IClassFactory *factory = GetFactory();
  if (factory == NULL)
    return 1;

  _Utf8Vellumcrafter *object = NULL;
  /* The factory is passed as the outer object merely because some non-null pointer is needed
     there. The filler shows whether the refused call clears its output. */
  void *refused = (void *)&failures;
  CHECK_HR(
      CLASS_E_NOAGGREGATION,
      factory->lpVtbl->CreateInstance(factory, (void *)factory, &IID__Utf8Vellumcrafter, &refused),
      "CreateInstance with an outer object");
  CHECK(refused == NULL, "refused CreateInstance left a pointer");
  CHECK_HR(
      S_OK,
      factory->lpVtbl->CreateInstance(factory, NULL, &IID__Utf8Vellumcrafter, (void **)&object),
      "CreateInstance");
  /* Everything that follows calls through the object's table, so nothing can go on without it. */
  if (object == NULL) {
    printf("FAILED: no object\n");
    return 1;
  }
  /* S_FALSE is a success code that means "no", so the status has to be compared exactly and not
     just tested for failure. */
  CHECK_HR(S_FALSE, pDllCanUnloadNow(), "DllCanUnloadNow while an object lives");

  _Utf8Vellumcrafter *dispatch = NULL;
  /* A successful QueryInterface adds a reference, so this pointer needs a Release of its own
     although it equals `object`. */
  CHECK_HR(S_OK, object->lpVtbl->QueryInterface(object, &IID_IDispatch, (void **)&dispatch),
           "QueryInterface IDispatch");
  CHECK(dispatch == object, "IDispatch is another pointer");
  void *other = (void *)&failures;
  CHECK_HR(E_NOINTERFACE, object->lpVtbl->QueryInterface(object, &IID_IClassFactory, &other),
           "QueryInterface IClassFactory");
  CHECK(other == NULL, "refused QueryInterface left a pointer");

  EarlyBound(object);
  Errors(object);
  if (dispatch != NULL)
    LateBound(dispatch);
  WrongThread(object);

  /* Locked before the object goes, so that the next check can show the library staying in use
     without a living object. */
  CHECK_HR(S_OK, factory->lpVtbl->LockServer(factory, 1), "LockServer(1)");
  if (dispatch != NULL)
    dispatch->lpVtbl->Release(dispatch);
  /* This gives back the reference from CreateInstance, the last one. A reference leaked or
     released twice by the functions above would show here as a wrong count. */
  const uint32_t left = object->lpVtbl->Release(object);
  CHECK(left == 0, "the last Release left %u", (unsigned)left);
  CHECK_HR(S_FALSE, pDllCanUnloadNow(), "DllCanUnloadNow while locked");
  /* Unlocking goes through the factory, so it has to come before the factory's own release. */
  CHECK_HR(S_OK, factory->lpVtbl->LockServer(factory, 0), "LockServer(0)");
  factory->lpVtbl->Release(factory);
  /* Every count must be back at zero before dlclose, since an object that outlived the library
     would be left with a table pointing into unmapped code. */
  CHECK_HR(S_OK, pDllCanUnloadNow(), "DllCanUnloadNow after everything is released");

  dlclose(library);
  if (failures > 0) {
    printf("%d check(s) failed\n", failures);
    return 1;
  }
  return 0;
}
