// Every entry of the C interface's table, called early bound with the empty value of each
// parameter's type, does what the same member does late bound on a twin object: the same result
// or the same automation error, the same values written back, the same record left behind. A
// table whose entries stood in another order, or an entry that read or wrote a value wrongly,
// shows here as the member whose twin differs.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "automation/parameter_values.h"
#include "platform/message_box.h"
#include "support/com_objects.h"
#include "support/fixed_clock.h"
#include "vellumcrafter/dispatch.h"
#include "vellumcrafter/utf8_vellumcrafter.h"
#include "vellumcrafter/vellumcrafter_com.h"

namespace vellum {
namespace {

using test_support::NewComObject;
using test_support::NewText;

struct Outcome {
  HRESULT status;
  Variant result;
};

Variant TakeString(BSTR &text) { return Variant(test_support::TakeOctets(text)); }

// A Boolean must come out as -1 or 0; anything else shows as text that equals no late result.
Variant TakeBool(VARIANT_BOOL value) {
  if (value == VARIANT_TRUE || value == VARIANT_FALSE)
    return Variant(value == VARIANT_TRUE);
  return Variant("not a Boolean: " + std::to_string(value));
}

Variant TakeInteger(int16_t value) { return Variant(Integer{value}); }
Variant TakeLong(int32_t value) { return Variant(Long{value}); }

Variant TakeVariant(VARIANT &value) {
  Variant taken;
  switch (value.vt) {
  case VT_EMPTY:
    break;
  case VT_NULL:
    taken = Variant(Null{});
    break;
  case VT_BOOL:
    taken = TakeBool(value.boolVal);
    break;
  case VT_I2:
    taken = Variant(Integer{value.iVal});
    break;
  case VT_I4:
    taken = Variant(Long{value.lVal});
    break;
  case VT_R8:
    taken = Variant(value.dblVal);
    break;
  case VT_BSTR:
    taken = Variant(test_support::Octets(value.bstrVal));
    break;
  default:
    taken = Variant("unexpected VARTYPE " + std::to_string(value.vt));
  }
  VcVariantClear(&value);
  return taken;
}

using EntryCall = Outcome (*)(_Utf8Vellumcrafter *, std::vector<Variant> &);
struct EntryRow {
  int number;
  EntryCall call;
};

const EntryRow kEntries[] = {
#include "automation/com_every_entry.inc"
};

std::string RecordOut(_Utf8Vellumcrafter *c) {
  BSTR text = nullptr;
  if (c->lpVtbl->get_MarcRecordOut(c, &text) != S_OK)
    return "(no record text)";
  return TakeString(text).AsStringValue();
}

const std::string kRecord = "00094nam  2200049 a 4500001000800000245003000008\x1E"
                            "12345\x1E"
                            "10\x1F"
                            "aThe title /\x1F"
                            "cby someone.\x1E\x1D";

TEST(ComEveryEntry, TableHoldsEachMemberOnceInInterfaceOrder) {
  ASSERT_EQ(std::size(kEntries), MemberTable().size());
  for (std::size_t i = 0; i < std::size(kEntries); ++i)
    EXPECT_EQ(kEntries[i].number, MemberTable()[i].number);
}

TEST(ComEveryEntry, EachEntryDoesWhatItsMemberDoesLateBound) {
  // NewRecord stamps its 005 with the present moment to the second: both twins read one moment.
  test_support::FixedClock clock;
  const platform::MessageBoxHandler previous = platform::SetMessageBoxHandler(
      [](const std::string &, std::int32_t, const std::string &) { return platform::kButtonNo; });
  for (std::size_t i = 0; i < std::size(kEntries); ++i) {
    const MemberSpec &member = MemberTable()[i];
    SCOPED_TRACE("No. " + std::to_string(member.number) + " " + std::string(member.name));

    _Utf8Vellumcrafter *early = NewComObject();
    ASSERT_NE(early, nullptr);
    BSTR text = NewText(kRecord);
    ASSERT_EQ(early->lpVtbl->put_MarcRecordIn(early, text), S_OK);
    VcSysFreeString(text);
    BSTR tag = NewText("245");
    VARIANT_BOOL found = VARIANT_FALSE;
    ASSERT_EQ(early->lpVtbl->FldFindFirst(early, tag, nullptr, &found), S_OK);
    VcSysFreeString(tag);

    Utf8Vellumcrafter late;
    late.MarcRecordIn(kRecord);
    late.FldFindFirst("245");

    std::vector<Variant> written(member.params.size());
    const Outcome outcome = kEntries[i].call(early, written);

    std::vector<Variant> args, finalValues;
    for (const ParamSpec &p : member.params)
      args.push_back(EmptyParameterValue(p.type)); // what the entry was given
    Long lateError = 0;
    Variant lateResult;
    try {
      lateResult = InvokeMember(late, member, args, &finalValues);
    } catch (const AutomationError &e) {
      lateError = e.Number();
    }

    if (lateError != 0) {
      EXPECT_EQ(static_cast<std::uint32_t>(outcome.status),
                0x800A0000u | static_cast<std::uint32_t>(lateError));
    } else {
      EXPECT_EQ(outcome.status, S_OK);
      if (outcome.status == S_OK) {
        EXPECT_EQ(outcome.result, lateResult);
        for (std::size_t p = 0; p < member.params.size(); ++p) {
          if (member.params[p].writtenBack) {
            EXPECT_EQ(written[p], finalValues[p]) << member.params[p].name;
          }
        }
      }
    }
    EXPECT_EQ(RecordOut(early), late.MarcRecordOut());
    EXPECT_EQ(early->lpVtbl->Release(early), 0u);
  }
  platform::SetMessageBoxHandler(previous);
}

} // namespace
} // namespace vellum
