// Late binding through the C interface: GetIDsOfNames and Invoke on objects made by the class
// factory, called the way a scripting host calls them (arguments right to left, a property's new
// value as the named argument DISPID_PROPERTYPUT, VT_BYREF for variables passed by reference).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/message_box.h"
#include "support/com_objects.h"
#include "support/record_builders.h"
#include "vellumcrafter/dispatch.h"
#include "vellumcrafter/vellumcrafter_com.h"

namespace vellum {
namespace {

namespace fs = std::filesystem;

using test_support::Bool;
using test_support::BuildRecordText;
using test_support::ComObject;
using test_support::Empty;
using test_support::I2;
using test_support::I4;
using test_support::kBookLeader;
using test_support::Marc;
using test_support::NewText;
using test_support::Octets;
using test_support::R8;
using test_support::Str;
using test_support::TakeError;
using test_support::TakenError;

// Start value of Outcome::argErr. Zero would not do, because 0 is a real rgvarg index (the
// rightmost argument); a test that still finds this value knows that Invoke named no argument.
constexpr uint32_t kUntouched = 0xFFFFFFFFu;

// VT_NULL is a value that is present but converts to neither number nor text, unlike the marker of
// Missing, which stands for no argument at all. EachStatusOfInvoke expects a type mismatch for it.
VARIANT NullValue() {
  VARIANT v = Empty();
  v.vt = VT_NULL;
  return v;
}
// What a host passes for an optional argument left out in the middle.
VARIANT Missing() {
  VARIANT v = Empty();
  // The type and the scode make the marker together: the error type alone would be an ordinary
  // error value.
  v.vt = VT_ERROR;
  v.scode = DISP_E_PARAMNOTFOUND;
  return v;
}
VARIANT Ref(VARTYPE vt, void *target) {
  VARIANT v = Empty();
  // VT_BYREF is a flag added to the type of the target, and the cast undoes the promotion to int.
  // The VARIANT holds only the address, so the target has to outlive the call.
  v.vt = static_cast<VARTYPE>(VT_BYREF | vt);
  v.byref = target;
  return v;
}

// The text a VARIANT holds, or a note of its type when it holds no text.
std::string TextOf(const VARIANT &v) {
  // The note keeps a comparison with expected text readable when the type is wrong: a VT_I4
  // result, for example, reads as "(VARTYPE 3)".
  if (v.vt != VT_BSTR)
    return "(VARTYPE " + std::to_string(v.vt) + ")";
  return Octets(v.bstrVal);
}

// The arguments of one call, given left to right and held right to left as rgvarg has them. The
// values they own (not what VT_BYREF ones point at) are freed at the end.
class Args {
public:
  // The VARIANTs are copied as plain structs, so their BSTR pointers pass to this object and the
  // caller must not clear the originals. After the reversal, {a, b, c} has c at index 0 and a at
  // index 2.
  Args(std::initializer_list<VARIANT> leftToRight) : values_(leftToRight) {
    std::reverse(values_.begin(), values_.end());
  }
  ~Args() {
    for (VARIANT &v : values_)
      VcVariantClear(&v);
  }
  // A copy would hold the same BSTR pointers, and both destructors would free them.
  Args(const Args &) = delete;
  Args &operator=(const Args &) = delete;

  // The DISPPARAMS points into this object and owns nothing, so the Args must live until Invoke
  // has returned.
  DISPPARAMS Positional() { return {Data(), nullptr, Count(), 0}; }
  // A property write: the value (the only argument) is named DISPID_PROPERTYPUT.
  DISPPARAMS PropertyPut() { return Named(DISPID_PROPERTYPUT); }
  // The identifier is kept in a member because the returned DISPPARAMS points at it; a local
  // variable would be gone by the time of the call. A second call changes it for every DISPPARAMS
  // handed out before.
  DISPPARAMS Named(DISPID id) {
    named_ = id;
    return {Data(), &named_, Count(), 1};
  }
  // The index counts from the right, as argErr does: of three arguments, At(2) is the first one
  // written and At(0) the last.
  VARIANT &At(uint32_t rgvargIndex) { return values_.at(rgvargIndex); }

private:
  // An empty vector may answer a pointer that is not null, so the call without arguments gets an
  // explicit null to go with its count of 0.
  VARIANT *Data() { return values_.empty() ? nullptr : values_.data(); }
  uint32_t Count() const { return static_cast<uint32_t>(values_.size()); }

  std::vector<VARIANT> values_;
  DISPID named_ = DISPID_PROPERTYPUT;
};

// One call of Invoke: its status, result, exception information and argument index.
struct Outcome {
  // The result has to be a valid empty VARIANT before any call, since the destructor clears it
  // even when Run was never reached.
  Outcome() { VcVariantInit(&result); }
  ~Outcome() {
    VcVariantClear(&result);
    // These strings belong to whoever passed the EXCEPINFO. The member starts zeroed, so they are
    // null unless a call filled them.
    VcSysFreeString(info.bstrSource);
    VcSysFreeString(info.bstrDescription);
  }
  Outcome(const Outcome &) = delete;
  Outcome &operator=(const Outcome &) = delete;

  // An Outcome is meant for one call: Run does not clear the result or the strings of an earlier
  // one. The interface identifier is a parameter only so that a test can pass a wrong one; Invoke
  // expects IID_NULL there.
  HRESULT Run(_Utf8Vellumcrafter *object, DISPID id, uint16_t flags, DISPPARAMS params,
              const GUID *riid = &IID_NULL) {
    status = object->lpVtbl->Invoke(object, id, riid, 0, flags, &params, &result, &info, &argErr);
    return status;
  }

  HRESULT status = S_OK;
  VARIANT result;
  EXCEPINFO info{};
  uint32_t argErr = kUntouched;
};

DISPID IdOf(_Utf8Vellumcrafter *object, const char *name) {
  DISPID id = 0;
  const HRESULT status = object->lpVtbl->GetIDsOfNames(object, &IID_NULL, &name, 1, 0, &id);
  // A failed lookup must not give 0, which is DISPID_VALUE, the identifier of a default member; a
  // misspelt name could then reach something real.
  return status == S_OK ? id : DISPID_UNKNOWN;
}

// A book record with a numbered 008, so that a slice of it shows where it was taken.
const std::string kRecord =
    BuildRecordText(kBookLeader, {{"001", "ocm00000001"},
                                  {"008", "0123456789012345678901234567890123456789"},
                                  {"245", "10" + Marc("$aA title /$cJohn Smith.")}});

// GoogleTest builds a new fixture for each test, so each starts with an object of its own and no
// setting or record carries over. SetUp stops a test whose object could not be made before it goes
// through a null pointer.
class ComDispatchTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_NE(object_.get(), nullptr); }

  _Utf8Vellumcrafter *O() const { return object_.get(); }

  // Invokes a member by name and returns the text it answers (or a note of what went wrong).
  std::string CallText(const char *name, uint16_t flags, Args &args) {
    // The result is copied to a string before the Outcome frees it. The Args stay with the caller
    // and can serve several calls, as the empty `none` lists below do.
    Outcome out;
    if (out.Run(O(), IdOf(O(), name), flags, args.Positional()) != S_OK)
      return "(status " + std::to_string(out.status) + ")";
    return TextOf(out.result);
  }

  // Returns nothing because ASSERT_EQ leaves the function with a plain return. A failure ends only
  // this helper; the test that called it runs on.
  void PutText(const char *name, std::string_view value) {
    Args args{Str(value)};
    Outcome out;
    ASSERT_EQ(out.Run(O(), IdOf(O(), name), DISPATCH_PROPERTYPUT, args.PropertyPut()), S_OK)
        << name;
  }

  void LoadRecord() { PutText("MarcRecordIn", kRecord); }

  ComObject object_;
};

// ---- GetIDsOfNames ----

TEST_F(ComDispatchTest, NamesGiveTheirIdentifiersInAnyCase) {
  const struct {
    const char *name;
    DISPID id;
  } cases[] = {{"Rat", 0x600300C3},
               {"RAT", 0x600300C3},
               {"rat", 0x600300C3},
               {"CharacterSetOut", 0x68030004},
               {"characterSETout", 0x68030004},
               {"MyMsgBox", 0x60030124},
               {"fldtext", 0x6803009A},
               {"MarcRecordIn", 0x6803009B}};
  for (const auto &c : cases) {
    DISPID id = 0;
    EXPECT_EQ(O()->lpVtbl->GetIDsOfNames(O(), &IID_NULL, &c.name, 1, 0, &id), S_OK) << c.name;
    EXPECT_EQ(id, c.id) << c.name;
  }
}

TEST_F(ComDispatchTest, UnknownNamesAndNamedArgumentNamesAreRefused) {
  for (const char *name : {"NoSuchMember", "FldTex", "FldTexts", "", "Rat "}) {
    // Starts at 0 so that the check for DISPID_UNKNOWN proves that the failing call wrote the
    // place. The names try a prefix of FldText, a longer form of it, no text and a trailing blank:
    // only the case of letters may differ.
    DISPID id = 0;
    EXPECT_EQ(O()->lpVtbl->GetIDsOfNames(O(), &IID_NULL, &name, 1, 0, &id), DISP_E_UNKNOWNNAME)
        << name;
    EXPECT_EQ(id, DISPID_UNKNOWN) << name;
  }
  // The member is found; the names of its arguments are not offered.
  const char *names[] = {"Rat", "sSourceString", "sStringToFind"};
  // The one status covers the whole list, yet each place is filled on its own: the member's
  // identifier is there although the call as a whole fails.
  DISPID ids[3] = {0, 0, 0};
  EXPECT_EQ(O()->lpVtbl->GetIDsOfNames(O(), &IID_NULL, names, 3, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], 0x600300C3);
  EXPECT_EQ(ids[1], DISPID_UNKNOWN);
  EXPECT_EQ(ids[2], DISPID_UNKNOWN);
}

TEST_F(ComDispatchTest, GetIDsOfNamesChecksItsPointersAndInterface) {
  const char *name = "Rat";
  DISPID id = 0;
  EXPECT_EQ(O()->lpVtbl->GetIDsOfNames(O(), &IID_NULL, nullptr, 1, 0, &id), E_POINTER);
  EXPECT_EQ(O()->lpVtbl->GetIDsOfNames(O(), &IID_NULL, &name, 1, 0, nullptr), E_POINTER);
  EXPECT_EQ(O()->lpVtbl->GetIDsOfNames(O(), nullptr, &name, 1, 0, &id), E_POINTER);
  // Here the array of names is valid and its single entry is null, a separate check from the null
  // array above.
  const char *nullName = nullptr;
  EXPECT_EQ(O()->lpVtbl->GetIDsOfNames(O(), &IID_NULL, &nullName, 1, 0, &id), E_POINTER);
  EXPECT_EQ(O()->lpVtbl->GetIDsOfNames(O(), &IID_IDispatch, &name, 1, 0, &id),
            DISP_E_UNKNOWNINTERFACE);
  EXPECT_EQ(O()->lpVtbl->GetIDsOfNames(O(), &IID_NULL, &name, 0, 0, &id), E_INVALIDARG);
}

// ---- Invoke: calls, conversions, property writes ----

TEST_F(ComDispatchTest, CallsByIdentifierWithArgumentsOfEachType) {
  LoadRecord();
  {
    Args args{Str("abcabc"), Str("bc")};
    Outcome out;
    ASSERT_EQ(out.Run(O(), IdOf(O(), "Rat"), DISPATCH_METHOD, args.Positional()), S_OK);
    EXPECT_EQ(out.result.vt, VT_I4);
    // "bc" stands at the 1-based positions 2 and 5 of "abcabc"; the answer is the last one.
    EXPECT_EQ(out.result.lVal, 5);
  }
  const struct {
    const char *what;
    // Functions rather than ready VARIANTs, so that each text is allocated when its row runs and
    // then belongs to the Args of that row.
    std::function<VARIANT()> position, length;
    const char *slice;
  } slices[] = {
      {"text and Long", [] { return Str("24"); }, [] { return I4(4); }, "4567"},
      {"Integer and Double", [] { return I2(24); }, [] { return R8(4.0); }, "4567"},
      {"Double and blank-padded text", [] { return R8(24.0); }, [] { return Str(" 4 "); }, "4567"},
      {"Boolean False is 0", [] { return Bool(false); }, [] { return I2(3); }, "012"},
  };
  for (const auto &s : slices) {
    Args args{s.position(), s.length()};
    // Positions count from 0 and the digits of this 008 repeat every ten, so 24 with length 4
    // gives "4567", and False, read as 0, with length 3 gives "012".
    EXPECT_EQ(CallText("Get008Value", DISPATCH_METHOD, args), s.slice) << s.what;
  }
  // A property read is reached as a call too.
  Args none{};
  // Scripting hosts set both flags when the source text does not tell a call from a property read,
  // so the pair has to reach the property.
  EXPECT_EQ(CallText("CharacterSetOut", DISPATCH_METHOD | DISPATCH_PROPERTYGET, none), "V");
}

TEST_F(ComDispatchTest, PropertyWritesTakeTheNamedValue) {
  LoadRecord();
  std::string leader = kRecord.substr(0, 24);
  // Only positions 5 and 7 change; the "a" between them comes from the book leader, which makes
  // the "cas" looked for below.
  leader[5] = 'c';
  leader[7] = 's';
  PutText("Leader", leader);
  Args none{};
  const std::string read = CallText("Leader", DISPATCH_PROPERTYGET, none);
  ASSERT_EQ(read.size(), 24u);
  EXPECT_EQ(read.substr(5, 3), "cas");

  // The find comes first because FldText writes the current field, and this makes the 245 current.
  Args find{Str("245")};
  Outcome found;
  ASSERT_EQ(found.Run(O(), IdOf(O(), "FldFindFirst"), DISPATCH_METHOD, find.Positional()), S_OK);
  EXPECT_EQ(found.result.vt, VT_BOOL);
  EXPECT_EQ(found.result.boolVal, VARIANT_TRUE);
  PutText("FldText", Marc("$aAnother title."));
  EXPECT_EQ(CallText("FldText", DISPATCH_PROPERTYGET, none), Marc("$aAnother title."));

  // A host may ask for the (Empty) result of a write, or pass no place for it.
  Args value{Str("U")};
  DISPPARAMS params = value.PropertyPut();
  EXPECT_EQ(O()->lpVtbl->Invoke(O(), IdOf(O(), "CharacterSetOut"), &IID_NULL, 0,
                                DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr),
            S_OK);
  EXPECT_EQ(CallText("CharacterSetOut", DISPATCH_PROPERTYGET, none), "U");
}

TEST_F(ComDispatchTest, LeftOutOptionalArgumentsTakeTheirDefaults) {
  LoadRecord();
  // Fewer arguments: FldFindFirst's normalized text is left out.
  Args tagOnly{Str("245")};
  Outcome found;
  ASSERT_EQ(found.Run(O(), IdOf(O(), "FldFindFirst"), DISPATCH_METHOD, tagOnly.Positional()), S_OK);
  EXPECT_EQ(found.result.boolVal, VARIANT_TRUE);

  // Left out in the middle: FldAdd without indicators but with text, and the same through a
  // VT_BYREF|VT_VARIANT holding the marker.
  VARIANT missing = Missing();
  // The second row points at `missing`, which is declared outside the table so that it is still
  // there when the loop makes the call.
  const struct {
    const char *tag;
    std::function<VARIANT()> indicators;
  } adds[] = {{"500", Missing}, {"504", [&] { return Ref(VT_VARIANT, &missing); }}};
  Args none{};
  for (const auto &a : adds) {
    Args args{Str(a.tag), a.indicators(), Str(Marc("$aA note."))};
    Outcome added;
    ASSERT_EQ(added.Run(O(), IdOf(O(), "FldAdd"), DISPATCH_METHOD, args.Positional()), S_OK)
        << a.tag;
    // A member without a return value leaves the result Empty. The two reads after it depend on
    // FldAdd having made the new field the current one.
    EXPECT_EQ(added.result.vt, VT_EMPTY);
    EXPECT_EQ(CallText("FldTag", DISPATCH_PROPERTYGET, none), a.tag);
    EXPECT_EQ(CallText("FldText", DISPATCH_PROPERTYGET, none), Marc("$aA note."));
  }
  // The marker was only read: the call put no default value into the caller's variable.
  EXPECT_EQ(missing.vt, VT_ERROR);
}

// ---- Invoke: arguments passed by reference ----

TEST_F(ComDispatchTest, ByReferenceArgumentsReceiveWhatTheMemberWrote) {
  // sZ2 as VT_BYREF|VT_BSTR, sField as VT_BYREF|VT_VARIANT.
  BSTR z2 = NewText("D.C.");
  VARIANT field = Str("Place");
  {
    // The block ends the Args before the variables are looked at, which also shows that clearing a
    // by-reference VARIANT leaves its target alone.
    Args args{Ref(VT_BSTR, &z2), Str("Old (D.C.)"), Ref(VT_VARIANT, &field)};
    Outcome out;
    ASSERT_EQ(
        out.Run(O(), IdOf(O(), "ExpandPlaceAbbreviation"), DISPATCH_METHOD, args.Positional()),
        S_OK);
    EXPECT_EQ(out.result.vt, VT_EMPTY);
  }
  // The place text already holds "D.C.", so the abbreviation comes back empty and the third
  // variable receives the second argument in place of "Place".
  EXPECT_EQ(Octets(z2), "");
  EXPECT_EQ(TextOf(field), "Old (D.C.)");

  // The inner VARIANT takes the member's value as it is: a String, whatever it held before.
  VcSysFreeString(z2);
  z2 = NewText("Calif.");
  VcVariantClear(&field);
  field = I4(7);
  {
    Args args{Ref(VT_BSTR, &z2), Str("Old"), Ref(VT_VARIANT, &field)};
    Outcome out;
    ASSERT_EQ(
        out.Run(O(), IdOf(O(), "ExpandPlaceAbbreviation"), DISPATCH_METHOD, args.Positional()),
        S_OK);
  }
  EXPECT_EQ(Octets(z2), "California");
  // The field keeps its content but not its type: the Long 7 was handed to a String parameter, and
  // the text "7" is what is written back.
  EXPECT_EQ(TextOf(field), "7");
  VcSysFreeString(z2);
  VcVariantClear(&field);
}

TEST_F(ComDispatchTest, ByValueArgumentsForInOutParametersAreCopies) {
  Args args{Str("Calif."), Str("Old (D.C.)"), Str("Place")};
  // Index 2 is the first argument, "Calif.". The pointer is kept because comparing it afterwards
  // shows that the very same string is still in place; passed by reference, this argument would
  // have become "California", as in the test above.
  const BSTR z2 = args.At(2).bstrVal;
  Outcome out;
  ASSERT_EQ(out.Run(O(), IdOf(O(), "ExpandPlaceAbbreviation"), DISPATCH_METHOD, args.Positional()),
            S_OK);
  EXPECT_EQ(args.At(2).vt, VT_BSTR);
  EXPECT_EQ(args.At(2).bstrVal, z2);
  EXPECT_EQ(Octets(z2), "Calif.");
  EXPECT_EQ(Octets(args.At(0).bstrVal), "Place");
}

TEST_F(ComDispatchTest, KeptByReferenceArgumentsAreNotWritten) {
  LoadRecord();
  // XMLRecordOut's form, a VARIANT holding the text "4", stays that text.
  VARIANT form = Str("4");
  // Equal text alone would not show a rewrite with the same content; an unchanged pointer does.
  const BSTR formText = form.bstrVal;
  {
    Args args{Ref(VT_VARIANT, &form)};
    Outcome out;
    ASSERT_EQ(out.Run(O(), IdOf(O(), "XMLRecordOut"), DISPATCH_METHOD, args.Positional()), S_OK);
    EXPECT_NE(TextOf(out.result).find("A title"), std::string::npos);
  }
  EXPECT_EQ(form.vt, VT_BSTR);
  EXPECT_EQ(form.bstrVal, formText);
  EXPECT_EQ(TextOf(form), "4");
  VcVariantClear(&form);

  // MyMsgBox: the three by-reference arguments as they were, the button as a Long.
  std::string shown;
  int32_t shownOptions = 0;
  // The handler takes the place of the dialog and answers at once. It refers to the two locals
  // above, so it must not stay installed after this test.
  const platform::MessageBoxHandler previous = platform::SetMessageBoxHandler(
      [&](const std::string &message, int32_t options, const std::string &caption) {
        shown = message + "|" + caption;
        shownOptions = options;
        return platform::kButtonYes;
      });
  BSTR message = NewText("Save?");
  int32_t options = 4;
  VARIANT caption = Str("Title");
  {
    Args args{Ref(VT_BSTR, &message), Ref(VT_I4, &options), Ref(VT_VARIANT, &caption)};
    Outcome out;
    // An expectation, not an assertion: an assertion that failed would leave the test here and
    // skip putting the previous handler back.
    EXPECT_EQ(out.Run(O(), IdOf(O(), "MyMsgBox"), DISPATCH_METHOD, args.Positional()), S_OK);
    EXPECT_EQ(out.result.vt, VT_I4);
    EXPECT_EQ(out.result.lVal, platform::kButtonYes);
  }
  platform::SetMessageBoxHandler(previous);
  EXPECT_EQ(shown, "Save?|Title");
  EXPECT_EQ(shownOptions, 4);
  EXPECT_EQ(Octets(message), "Save?");
  EXPECT_EQ(options, 4);
  EXPECT_EQ(TextOf(caption), "Title");
  VcSysFreeString(message);
  VcVariantClear(&caption);
}

// A written value that does not fit the caller's variable is a type mismatch, and then no
// by-reference argument is written at all.
TEST_F(ComDispatchTest, WriteBackThatDoesNotFitWritesNothing) {
  // This variable could take its new value, an empty text, as the test above shows. That it still
  // holds "D.C." afterwards means that every write is checked before the first one is made.
  BSTR z2 = NewText("D.C.");
  int32_t field = 7;
  Args args{Ref(VT_BSTR, &z2), Str("Old (D.C.)"), Ref(VT_I4, &field)};
  Outcome out;
  EXPECT_EQ(out.Run(O(), IdOf(O(), "ExpandPlaceAbbreviation"), DISPATCH_METHOD, args.Positional()),
            DISP_E_TYPEMISMATCH);
  // Index 0 is the rightmost argument, the Long that cannot hold "Old (D.C.)". Its own value, 7,
  // was accepted on the way in as text.
  EXPECT_EQ(out.argErr, 0u);
  EXPECT_EQ(Octets(z2), "D.C.");
  EXPECT_EQ(field, 7);
  VcSysFreeString(z2);
}

// ---- Invoke: statuses ----

struct StatusCase {
  const char *what;
  const char *member; // nullptr: an identifier no member has
  uint16_t flags;
  // Called once per case, so the strings are allocated only when the case runs and are freed by
  // the loop.
  std::function<std::vector<VARIANT>()> args; // left to right
  int named;                                  // 0 none, 1 DISPID_PROPERTYPUT, 2 another id
  HRESULT status;
  // Counted from the right in rgvarg, or kUntouched when the status concerns the call as a whole
  // and not one argument.
  uint32_t argErr;
};

// Gives the lambdas of the table a return type to deduce, which a bare braced list would not.
std::vector<VARIANT> List(std::initializer_list<VARIANT> values) { return values; }

TEST_F(ComDispatchTest, EachStatusOfInvoke) {
  // These are static so that the lambdas can name them without a capture and the references built
  // from them stay valid. None owns a string, so nothing has to be freed.
  static float single = 1.0f;
  static BSTR *nowhere = nullptr;
  static VARIANT number = I4(7);
  static VARIANT referenceToNumber = Ref(VT_VARIANT, &number);
  static int16_t shortNumber = 7;
  static VARIANT shortReference = Ref(VT_I2, &shortNumber);
  const StatusCase cases[] = {
      {"unknown identifier", nullptr, DISPATCH_METHOD, [] { return List({}); }, 0,
       DISP_E_MEMBERNOTFOUND, kUntouched},
      {"write of a read-only property", "MarcRecordOut", DISPATCH_PROPERTYPUT,
       [] { return List({Str("x")}); }, 1, DISP_E_MEMBERNOTFOUND, kUntouched},
      {"write of a function", "Rat", DISPATCH_PROPERTYPUT, [] { return List({Str("x")}); }, 1,
       DISP_E_MEMBERNOTFOUND, kUntouched},
      {"write by reference", "CharacterSetOut", DISPATCH_PROPERTYPUTREF,
       [] { return List({Str("U")}); }, 1, DISP_E_MEMBERNOTFOUND, kUntouched},
      {"no kind of call", "Rat", 0,
       [] {
         // The arguments are right for this member, so the refusal can come only from the flags.
         return List({Str("a"), Str("b")});
       },
       0, E_INVALIDARG, kUntouched},
      {"too many arguments", "Rat", DISPATCH_METHOD,
       [] {
         return List({Str("a"), Str("b"), Str("c")});
       },
       0, DISP_E_BADPARAMCOUNT, kUntouched},
      {"a value for a property read", "CharacterSetOut", DISPATCH_PROPERTYGET,
       [] { return List({Str("a")}); }, 0, DISP_E_BADPARAMCOUNT, kUntouched},
      {"required argument missing", "Rat", DISPATCH_METHOD, [] { return List({Str("a")}); }, 0,
       DISP_E_PARAMNOTOPTIONAL, kUntouched},
      {"required argument marked left out", "Rat", DISPATCH_METHOD,
       [] {
         return List({Missing(), Str("b")});
       },
       0, DISP_E_PARAMNOTOPTIONAL, kUntouched},
      {"write without a value", "CharacterSetOut", DISPATCH_PROPERTYPUT, [] { return List({}); }, 0,
       DISP_E_PARAMNOTOPTIONAL, kUntouched},
      {"write whose value is not named", "CharacterSetOut", DISPATCH_PROPERTYPUT,
       [] { return List({Str("U")}); }, 0, DISP_E_PARAMNOTFOUND, kUntouched},
      {"named argument in a call", "Rat", DISPATCH_METHOD,
       [] {
         return List({Str("a"), Str("b")});
       },
       2, DISP_E_NONAMEDARGS, kUntouched},
      {"write with another named argument", "CharacterSetOut", DISPATCH_PROPERTYPUT,
       [] { return List({Str("U")}); }, 2, DISP_E_NONAMEDARGS, kUntouched},
      {"text that is no number", "Get008Value", DISPATCH_METHOD,
       [] {
         // "abc" is the first of two arguments, hence index 1; in the next case the empty text is
         // the second, hence index 0.
         return List({Str("abc"), I2(4)});
       },
       0, DISP_E_TYPEMISMATCH, 1},
      {"empty text for a number", "Get008Value", DISPATCH_METHOD,
       [] {
         return List({I2(24), Str("")});
       },
       0, DISP_E_TYPEMISMATCH, 0},
      {"Null for a number", "Get008Value", DISPATCH_METHOD,
       [] {
         return List({I2(24), NullValue()});
       },
       0, DISP_E_TYPEMISMATCH, 0},
      {"Null for a text", "Rat", DISPATCH_METHOD,
       [] {
         return List({NullValue(), Str("b")});
       },
       0, DISP_E_TYPEMISMATCH, 1},
      {"Integer out of range", "Get008Value", DISPATCH_METHOD,
       [] {
         // An Integer has 16 bits and ends at 32767, so 40000 converts to a number but does not
         // fit: an overflow, not a type mismatch.
         return List({I4(40000), I2(4)});
       },
       0, DISP_E_OVERFLOW, 1},
      {"Double out of range", "Get008Value", DISPATCH_METHOD,
       [] {
         return List({I2(24), R8(1e10)});
       },
       0, DISP_E_OVERFLOW, 0},
      {"an object for a Variant", "SafeStuff", DISPATCH_METHOD,
       [] {
         VARIANT object = Empty();
         // An object type is refused before the member runs even though the parameter is a
         // Variant. As the second of four arguments it has index 2.
         object.vt = VT_DISPATCH;
         return List({Str("abc"), object, I2(1), Str("x")});
       },
       0, DISP_E_TYPEMISMATCH, 2},
      {"a variable that cannot take the written value", "ExpandPlaceAbbreviation", DISPATCH_METHOD,
       [] {
         return List({Ref(VT_R4, &single), Str("b"), Str("c")});
       },
       0, DISP_E_TYPEMISMATCH, 2},
      {"a reference to a reference to a VARIANT", "ExpandPlaceAbbreviation", DISPATCH_METHOD,
       [] {
         // One step from a reference to a VARIANT is followed; here that step leads to another
         // reference of the same kind, which is refused.
         return List({Str("a"), Str("b"), Ref(VT_VARIANT, &referenceToNumber)});
       },
       0, DISP_E_TYPEMISMATCH, 0},
      {"a variable holding a reference, for a written parameter", "ExpandPlaceAbbreviation",
       DISPATCH_METHOD,
       [] {
         // The outer reference leads to a VARIANT that itself refers to a 16-bit number. The
         // parameter is one the member writes, and such a variable is not accepted for it.
         return List({Ref(VT_VARIANT, &shortReference), Str("b"), Str("c")});
       },
       0, DISP_E_TYPEMISMATCH, 2},
      {"a null variable", "Rat", DISPATCH_METHOD,
       [] {
         // The VARIANT has a proper type but a null address. This is a pointer error, and unlike
         // the conversion errors it leaves the argument index alone.
         return List({Ref(VT_BSTR, nowhere), Str("b")});
       },
       0, E_POINTER, kUntouched},
  };
  for (const StatusCase &c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<VARIANT> given = c.args();
    // The reversed copy shares its BSTR pointers with `given`, so only one of the two lists may be
    // cleared; the end of the loop clears this one.
    std::vector<VARIANT> rgvarg(given.rbegin(), given.rend());
    // Kind 2 needs any identifier other than DISPID_PROPERTYPUT, and 0 serves.
    DISPID named = c.named == 1 ? DISPID_PROPERTYPUT : 0;
    DISPPARAMS params{rgvarg.empty() ? nullptr : rgvarg.data(), c.named ? &named : nullptr,
                      static_cast<uint32_t>(rgvarg.size()), c.named ? 1u : 0u};
    const DISPID id = c.member ? IdOf(O(), c.member) : 0x12345;
    Outcome out;
    EXPECT_EQ(out.Run(O(), id, c.flags, params), c.status);
    EXPECT_EQ(out.argErr, c.argErr);
    // Holds for the whole table: a call that fails leaves the result Empty.
    EXPECT_EQ(out.result.vt, VT_EMPTY);
    for (VARIANT &v : rgvarg)
      VcVariantClear(&v);
  }
}

TEST_F(ComDispatchTest, InvokeChecksItsPointers) {
  Args args{Str("a"), Str("b")};
  DISPPARAMS params = args.Positional();
  const DISPID rat = IdOf(O(), "Rat");
  EXPECT_EQ(O()->lpVtbl->Invoke(O(), rat, &IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr,
                                nullptr),
            E_POINTER);
  EXPECT_EQ(O()->lpVtbl->Invoke(O(), rat, nullptr, 0, DISPATCH_METHOD, &params, nullptr, nullptr,
                                nullptr),
            E_POINTER);
  // Two arguments are announced but no array is given; a count of 0 with a null array is the valid
  // form that Args produces for an empty list.
  DISPPARAMS noArray{nullptr, nullptr, 2, 0};
  EXPECT_EQ(O()->lpVtbl->Invoke(O(), rat, &IID_NULL, 0, DISPATCH_METHOD, &noArray, nullptr, nullptr,
                                nullptr),
            E_POINTER);
  Outcome other;
  EXPECT_EQ(other.Run(O(), rat, DISPATCH_METHOD, params, &IID_IDispatch), DISP_E_UNKNOWNINTERFACE);
  // The result is optional.
  EXPECT_EQ(O()->lpVtbl->Invoke(O(), rat, &IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr,
                                nullptr),
            S_OK);
}

// ---- Invoke: the member's own errors ----

TEST_F(ComDispatchTest, AVariantParametersOwnConversionIsTheMembersException) {
  // Invoke passes "abc" on unconverted because the parameter is a Variant; the member then fails
  // to make a number of it. The same mistake for a typed parameter is DISP_E_TYPEMISMATCH with an
  // index, as in the table above.
  Args args{Str("abcdef"), Str("abc"), I2(1), Str("X")};
  Outcome out;
  ASSERT_EQ(out.Run(O(), IdOf(O(), "SafeStuff"), DISPATCH_METHOD, args.Positional()),
            DISP_E_EXCEPTION);
  EXPECT_EQ(out.info.wCode, 0);
  // The low half is the error number, 0x000D = 13, the same number that the thread's error
  // information gives below.
  EXPECT_EQ(static_cast<uint32_t>(out.info.scode), 0x800A000Du);
  EXPECT_EQ(Octets(out.info.bstrSource), "Vellumcrafter");
  EXPECT_EQ(Octets(out.info.bstrDescription), "Type mismatch");
  EXPECT_EQ(out.info.bstrHelpFile, nullptr);
  EXPECT_EQ(out.info.pfnDeferredFillIn, nullptr);
  EXPECT_EQ(out.argErr, kUntouched);
  const TakenError info = TakeError();
  EXPECT_EQ(info.status, S_OK);
  EXPECT_EQ(info.number, 13);
  EXPECT_EQ(info.source, "Vellumcrafter");
  EXPECT_EQ(info.description, "Type mismatch");
}

TEST_F(ComDispatchTest, ARefusedPropertyValueIsAnExceptionAndTheObjectGoesOn) {
  const DISPID id = IdOf(O(), "CharacterSetOut");
  {
    Args args{Str("Z")};
    Outcome out;
    ASSERT_EQ(out.Run(O(), id, DISPATCH_PROPERTYPUT, args.PropertyPut()), DISP_E_EXCEPTION);
    // 0x017C is 380, the number checked in the second block.
    EXPECT_EQ(static_cast<uint32_t>(out.info.scode), 0x800A017Cu);
    EXPECT_EQ(Octets(out.info.bstrSource), "MarcClass");
    EXPECT_EQ(Octets(out.info.bstrDescription), "Invalid value for CharacterSetOut property: Z");
  }
  // Without a place for the exception information, the thread's error information still tells.
  {
    Args args{Str("Z")};
    DISPPARAMS params = args.PropertyPut();
    EXPECT_EQ(O()->lpVtbl->Invoke(O(), id, &IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr,
                                  nullptr, nullptr),
              DISP_E_EXCEPTION);
    const TakenError info = TakeError();
    EXPECT_EQ(info.number, 380);
    EXPECT_EQ(info.source, "MarcClass");
  }
  // A valid value after two refused ones shows that the object still works, and it is also the
  // successful call that the last check needs.
  PutText("CharacterSetOut", "U");
  Args none{};
  EXPECT_EQ(CallText("CharacterSetOut", DISPATCH_PROPERTYGET, none), "U");
  // A call that succeeds leaves no error information behind.
  EXPECT_EQ(TakeError().status, S_FALSE);
}

TEST_F(ComDispatchTest, AnotherThreadIsRefused) {
  LoadRecord();
  const DISPID id = IdOf(O(), "MarcRecordIn");
  // Results are carried out of the thread and checked after the join.
  HRESULT invoked = S_OK, named = S_OK;
  TakenError info{};
  std::thread other([&] {
    // Had the write been let through, this empty text would have replaced the record; the last
    // check finds the record whole.
    Args args{Str("")};
    DISPPARAMS params = args.PropertyPut();
    invoked = O()->lpVtbl->Invoke(O(), id, &IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr,
                                  nullptr, nullptr);
    const char *name = "Rat";
    DISPID found = 0;
    named = O()->lpVtbl->GetIDsOfNames(O(), &IID_NULL, &name, 1, 0, &found);
    // Taken inside the thread because error information is kept per thread; the main thread would
    // not see it.
    info = TakeError();
  });
  other.join();
  EXPECT_EQ(invoked, RPC_E_WRONG_THREAD);
  EXPECT_EQ(named, RPC_E_WRONG_THREAD);
  // Here the number is the whole status, not the low half of an 0x800A code as for errors 13 and
  // 380.
  EXPECT_EQ(info.number, static_cast<int32_t>(RPC_E_WRONG_THREAD));
  Args none{};
  EXPECT_EQ(CallText("MarcRecordIn", DISPATCH_PROPERTYGET, none), kRecord);
}

// ---- Every member ----

// The smallest arguments each required parameter accepts: "" for text (and Variants), 0 for
// numbers, False for Booleans.
VARIANT MinimalArgument(const ParamSpec &p) {
  switch (p.type) {
  case VarType::Integer:
    return I2(0);
  case VarType::Long:
    return I4(0);
  case VarType::Boolean:
    return Bool(false);
  case VarType::Double:
    return R8(0);
  default:
    return Str("");
  }
}

std::string WithCase(std::string_view name, int (*change)(int)) {
  std::string out(name);
  std::transform(out.begin(), out.end(), out.begin(),
                 [change](unsigned char c) { return static_cast<char>(change(c)); });
  return out;
}

// Every member is found by its name in any case, and runs late bound with minimal arguments on
// a fresh object: it answers or raises its own automation error, and nothing else happens.
TEST(ComDispatchEveryMember, EveryRowIsNamedAndRuns) {
  // The process number keeps test runs that go on at the same time out of each other's directory.
  const fs::path dir =
      fs::temp_directory_path() / ("vellum_com_dispatch_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string file = (dir / "records.mrc").string();
  // The temporary stream closes at the end of the statement, so the record is on disk before a
  // member opens the file.
  std::ofstream(file, std::ios::binary) << kRecord;
  const platform::MessageBoxHandler previous = platform::SetMessageBoxHandler(
      [](const std::string &, int32_t, const std::string &) { return platform::kButtonOk; });

  for (const MemberSpec &m : MemberTable()) {
    SCOPED_TRACE("No. " + std::to_string(m.number) + " " + std::string(m.name));
    ComObject object;
    _Utf8Vellumcrafter *o = object.get();
    ASSERT_NE(o, nullptr);
    for (const std::string &name :
         {std::string(m.name), WithCase(m.name, ::toupper), WithCase(m.name, ::tolower)}) {
      const char *text = name.c_str();
      DISPID id = 0;
      EXPECT_EQ(o->lpVtbl->GetIDsOfNames(o, &IID_NULL, &text, 1, 0, &id), S_OK) << name;
      EXPECT_EQ(id, m.dispatchId) << name;
    }

    std::vector<VARIANT> leftToRight;
    for (const ParamSpec &p : m.params) {
      // Stops at the first optional parameter, so the call also shows that the remaining ones may
      // be left out.
      if (p.optional)
        break;
      leftToRight.push_back(MinimalArgument(p));
    }
    const bool put = m.kind == MemberKind::PropertyLet;
    // These members get the name of a real file in place of the empty text. FileName exists as a
    // read and as a write, and only the write takes the value.
    if ((m.name == "FileOpen" || (m.name == "FileName" && put)) && !leftToRight.empty()) {
      // Frees the empty text first, since the assignment would lose its pointer.
      VcVariantClear(&leftToRight[0]);
      leftToRight[0] = Str(file);
    }
    // As in the status table, the copy takes over the strings, and only this list is cleared.
    std::vector<VARIANT> rgvarg(leftToRight.rbegin(), leftToRight.rend());
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{rgvarg.empty() ? nullptr : rgvarg.data(), put ? &named : nullptr,
                      static_cast<uint32_t>(rgvarg.size()), put ? 1u : 0u};
    const uint16_t flags = put                                 ? DISPATCH_PROPERTYPUT
                           : m.kind == MemberKind::PropertyGet ? DISPATCH_PROPERTYGET
                                                               : DISPATCH_METHOD;
    Outcome out;
    const HRESULT status = out.Run(o, m.dispatchId, flags, params);
    EXPECT_TRUE(status == S_OK || status == DISP_E_EXCEPTION) << std::hex << status;
    if (status == DISP_E_EXCEPTION) {
      // Masking off the low half leaves the 0x800A family of automation errors: 0x800A017C becomes
      // 0x800A0000, while an unrelated status would not.
      EXPECT_EQ(static_cast<uint32_t>(out.info.scode) & 0xFFFF0000u, 0x800A0000u);
    }
    for (VARIANT &v : rgvarg)
      VcVariantClear(&v);
  }
  // The loop holds an assertion that leaves the test early; on every other path the handler and
  // the directory are put back here.
  platform::SetMessageBoxHandler(previous);
  fs::remove_all(dir);
}

} // namespace
} // namespace vellum
