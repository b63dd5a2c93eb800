// What a call costs by each way of reaching a member: the C++ member (early bound), the entry of
// the C interface's table (early bound, the object from DllGetClassObject as a C host gets it),
// Invoke with a dispatch identifier resolved once, and GetIDsOfNames followed by Invoke on every
// call (late bound by name, as a script without cached identifiers calls). Two members: SafeUCase
// of a short text (a function with an argument and a String result) and the read of FldText with
// a record loaded and its 245 current (a property get without arguments).
#include <benchmark/benchmark.h>

#include <string>

#include "support/com_objects.h"
#include "vellumcrafter/utf8_vellumcrafter.h"
#include "vellumcrafter/vellumcrafter_com.h"

namespace {

constexpr char kShortText[] = "abc def";

// The first record of the corpus's 2,000-record MARC-8 file.
const std::string &FirstRecord() {
  static const std::string record = [] {
    vellum::Utf8Vellumcrafter reader;
    std::string text;
    try {
      reader.FileOpen(std::string(VELLUM_CORPUS_DIR) + "/records/solrmarc/uva_001_2000.mrc");
      reader.FileReadNextRecord(text);
      reader.FileClose();
    } catch (const vellum::AutomationError &) {
      text.clear();
    }
    return text;
  }();
  return record;
}

using vellum::test_support::ComObject;
using vellum::test_support::NewText;
using vellum::test_support::Str;

// Loads the record into an object of the C interface and makes its 245 current; false when that
// fails.
bool LoadRecord(const ComObject &object) {
  BSTR text = NewText(FirstRecord());
  BSTR tag = NewText("245");
  VARIANT_BOOL found = VARIANT_FALSE;
  const bool ok = object.v().put_MarcRecordIn(object.get(), text) == S_OK &&
                  object.v().FldFindFirst(object.get(), tag, nullptr, &found) == S_OK && found;
  VcSysFreeString(text);
  VcSysFreeString(tag);
  return ok;
}

enum class Member { kSafeUCase, kFldText };

const char *NameOf(Member member) { return member == Member::kSafeUCase ? "SafeUCase" : "FldText"; }
uint16_t FlagsOf(Member member) {
  return member == Member::kSafeUCase ? DISPATCH_METHOD : DISPATCH_PROPERTYGET;
}

void CppMember(benchmark::State &state, Member member) {
  vellum::Utf8Vellumcrafter object;
  if (member == Member::kFldText) {
    object.MarcRecordIn(FirstRecord());
    if (!object.FldFindFirst("245")) {
      state.SkipWithError("the record has no 245");
      return;
    }
  }
  const std::string text = kShortText;
  // The object creates its record object at the first call that needs it; that is not timed.
  std::string first = object.SafeUCase(text);
  benchmark::DoNotOptimize(first.data());
  for (auto _ : state) {
    std::string out = member == Member::kSafeUCase ? object.SafeUCase(text) : object.FldText();
    benchmark::DoNotOptimize(out.data());
  }
}

void VtableEntry(benchmark::State &state, Member member) {
  ComObject object;
  if (object.get() == nullptr || (member == Member::kFldText && !LoadRecord(object))) {
    state.SkipWithError("no object of the C interface");
    return;
  }
  _Utf8Vellumcrafter *self = object.get();
  const _Utf8VellumcrafterVtbl &v = object.v();
  BSTR text = NewText(kShortText);
  BSTR first = nullptr;
  v.SafeUCase(self, text, &first);
  VcSysFreeString(first);
  for (auto _ : state) {
    BSTR out = nullptr;
    const HRESULT status =
        member == Member::kSafeUCase ? v.SafeUCase(self, text, &out) : v.get_FldText(self, &out);
    if (status != S_OK) {
      state.SkipWithError("the call failed");
      break;
    }
    benchmark::DoNotOptimize(out);
    VcSysFreeString(out);
  }
  VcSysFreeString(text);
}

void LateBound(benchmark::State &state, Member member, bool byName) {
  ComObject object;
  if (object.get() == nullptr || (member == Member::kFldText && !LoadRecord(object))) {
    state.SkipWithError("no object of the C interface");
    return;
  }
  _Utf8Vellumcrafter *self = object.get();
  const _Utf8VellumcrafterVtbl &v = object.v();
  const char *names[1] = {NameOf(member)};
  DISPID id = DISPID_UNKNOWN;
  if (v.GetIDsOfNames(self, &IID_NULL, names, 1, 0, &id) != S_OK) {
    state.SkipWithError("GetIDsOfNames failed");
    return;
  }
  VARIANT argument = Str(kShortText);
  DISPPARAMS parameters{&argument, nullptr, member == Member::kSafeUCase ? 1u : 0u, 0};
  const uint16_t flags = FlagsOf(member);
  BSTR first = nullptr;
  v.SafeUCase(self, argument.bstrVal, &first);
  VcSysFreeString(first);
  for (auto _ : state) {
    if (byName && v.GetIDsOfNames(self, &IID_NULL, names, 1, 0, &id) != S_OK) {
      state.SkipWithError("GetIDsOfNames failed");
      break;
    }
    VARIANT result;
    VcVariantInit(&result);
    if (v.Invoke(self, id, &IID_NULL, 0, flags, &parameters, &result, nullptr, nullptr) != S_OK) {
      state.SkipWithError("Invoke failed");
      break;
    }
    benchmark::DoNotOptimize(result.bstrVal);
    VcVariantClear(&result);
  }
  VcVariantClear(&argument);
}

void RegisterAll() {
  for (const Member member : {Member::kSafeUCase, Member::kFldText}) {
    const std::string name = NameOf(member);
    benchmark::RegisterBenchmark((name + "/CppMember").c_str(),
                                 [member](benchmark::State &s) { CppMember(s, member); });
    benchmark::RegisterBenchmark((name + "/VtableEntry").c_str(),
                                 [member](benchmark::State &s) { VtableEntry(s, member); });
    benchmark::RegisterBenchmark((name + "/InvokeById").c_str(),
                                 [member](benchmark::State &s) { LateBound(s, member, false); });
    benchmark::RegisterBenchmark((name + "/InvokeByName").c_str(),
                                 [member](benchmark::State &s) { LateBound(s, member, true); });
  }
}

} // namespace

int main(int argc, char **argv) {
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
