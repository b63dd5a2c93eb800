/*
 * Checks how the member table is searched by name and by identifier, and how Invoke and
 * InvokeMember carry a call from the row found to a Utf8Vellumcrafter. The first tests walk the
 * table and expect a lookup to give back the very row it started from. Later ones look at results,
 * error numbers and whether the object still works after a refused write. The last test drives the
 * whole table with simple arguments built from the rows' own parameter lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <set>
#include <string>

#include "platform/message_box.h"
#include "vellumcrafter/dispatch.h"
#include "vellumcrafter/utf8_vellumcrafter.h"

#include "support/record_builders.h"

namespace vellum {
namespace {

// Turns a thrown AutomationError into its number so that a test can compare it in one expression;
// 0 means the call went through. The arguments come by value, which gives Invoke a named vector to
// work on.
Long ErrorNumberOf(Utf8Vellumcrafter &o, const char *name, InvokeKind kind,
                   std::vector<Variant> args) {
  try {
    Invoke(o, name, kind, args);
  } catch (const AutomationError &e) {
    return e.Number();
  }
  return 0;
}

TEST(Dispatch, EveryRowIsReachableByNameAndKindOnce) {
  std::set<std::pair<std::string, MemberKind>> seen;
  std::set<int> numbers;
  for (const MemberSpec &m : MemberTable()) {
    EXPECT_TRUE(m.number >= 1 && m.number <= 315) << m.name;
    EXPECT_TRUE(numbers.insert(m.number).second) << "number used twice: " << m.number;
    EXPECT_NE(m.invoke, nullptr) << m.name;
    EXPECT_TRUE(seen.insert({std::string(m.name), m.kind}).second) << "duplicate " << m.name;
    // Comparing addresses instead of contents shows that no other row hides this one in the
    // search.
    EXPECT_EQ(FindMember(m.name, m.kind), &m);
    if (m.kind == MemberKind::PropertyLet) {
      EXPECT_EQ(m.params.size(), 1u) << m.name;
    }
    // Once an optional parameter has been seen, a required one fails the row. PlainArguments stops
    // at the first optional parameter, so a required one after it would get no value.
    bool optionalSeen = false;
    for (const ParamSpec &p : m.params) {
      EXPECT_FALSE(optionalSeen && !p.optional) << m.name << ": required after optional";
      optionalSeen = optionalSeen || p.optional;
    }
  }
}

TEST(Dispatch, FindsMembersCaseInsensitively) {
  Utf8Vellumcrafter o;
  std::vector<Variant> none;
  EXPECT_EQ(Invoke(o, "characterSETout", InvokeKind::Call, none), Variant("V"));
}

std::string WithCase(std::string_view name, int (*change)(int)) {
  std::string out(name);
  // toupper and tolower are undefined for negative values other than EOF, so the character is
  // taken as unsigned char before the call.
  std::transform(out.begin(), out.end(), out.begin(),
                 [change](unsigned char c) { return static_cast<char>(change(c)); });
  return out;
}

TEST(Dispatch, FindsEveryRowByItsIdentifierAndByItsNameInAnyCase) {
  for (const MemberSpec &m : MemberTable()) {
    SCOPED_TRACE(std::string(m.name));
    EXPECT_EQ(FindMemberById(m.dispatchId, m.kind), &m);
    EXPECT_EQ(FindMember(WithCase(m.name, ::toupper), m.kind), &m);
    EXPECT_EQ(FindMember(WithCase(m.name, ::tolower), m.kind), &m);
  }
  // One letter short, one letter too many, and the right name under the wrong kind: none may
  // match, which rules out a prefix search.
  EXPECT_EQ(FindMember("FldTex", MemberKind::PropertyGet), nullptr);
  EXPECT_EQ(FindMember("FldTexts", MemberKind::PropertyGet), nullptr);
  EXPECT_EQ(FindMember("FldText", MemberKind::Function), nullptr);
  EXPECT_EQ(FindMemberById(0x6803009B, MemberKind::Function), nullptr);
  EXPECT_EQ(FindMemberById(0x6803009C, MemberKind::PropertyGet), nullptr);
}

TEST(Dispatch, CallsByIdentifierAsAScriptingHostDoes) {
  Utf8Vellumcrafter o;
  // The property's two rows share one identifier, so the invoke kind picks between them: Put gives
  // the writer, Call the reader.
  const MemberSpec *write = ResolveMemberById(0x68030004, InvokeKind::Put);
  const MemberSpec *read = ResolveMemberById(0x68030004, InvokeKind::Call);
  ASSERT_TRUE(write && read);
  EXPECT_EQ(write->name, "CharacterSetOut");
  EXPECT_EQ(read->kind, MemberKind::PropertyGet);
  std::vector<Variant> value{Variant("U")};
  InvokeMember(o, *write, value);
  std::vector<Variant> none;
  EXPECT_EQ(InvokeMember(o, *read, none), Variant("U"));

  const MemberSpec *rat = ResolveMemberById(0x600300C3, InvokeKind::Call);
  ASSERT_NE(rat, nullptr);
  std::vector<Variant> args{Variant("abcabc"), Variant("bc")};
  // "bc" stands in "abcabc" at positions 2 and 5, counted from 1, so 5 is its last occurrence.
  EXPECT_EQ(InvokeMember(o, *rat, args), Variant(Long{5}));
  EXPECT_EQ(ResolveMemberById(0x600300C3, InvokeKind::Put), nullptr);
}

TEST(Dispatch, PropertyWriteThenReadGoesThroughTheRecordObject) {
  Utf8Vellumcrafter o;
  EXPECT_FALSE(o.HasRecordObject());
  std::vector<Variant> value{Variant("U")};
  Invoke(o, "CharacterSetOut", InvokeKind::Put, value);
  EXPECT_TRUE(o.HasRecordObject());
  EXPECT_EQ(o.CharacterSetOut(), "U");
}

TEST(Dispatch, ReportsUnknownMembersAndWrongArgumentCounts) {
  Utf8Vellumcrafter o;
  EXPECT_EQ(ErrorNumberOf(o, "NoSuchMember", InvokeKind::Call, {}), 438);
  EXPECT_EQ(ErrorNumberOf(o, "CharacterSetOut", InvokeKind::Call, {Variant("x")}), 450);
  EXPECT_EQ(ErrorNumberOf(o, "CharacterSetOut", InvokeKind::Put, {}), 449);
}

TEST(Dispatch, PassesOnTheMembersOwnErrorAndStaysUsable) {
  Utf8Vellumcrafter o;
  try {
    std::vector<Variant> bad{Variant("Q")};
    Invoke(o, "CharacterSetOut", InvokeKind::Put, bad);
    FAIL() << "no error";
  } catch (const AutomationError &e) {
    EXPECT_EQ(e.Number(), 380);
    EXPECT_EQ(e.Source(), "MarcClass");
    EXPECT_EQ(e.Description(), "Invalid value for CharacterSetOut property: Q");
  }
  std::vector<Variant> good{Variant("M")};
  Invoke(o, "CharacterSetOut", InvokeKind::Put, good);
  EXPECT_EQ(o.CharacterSetOut(), "M");
}

} // namespace
} // namespace vellum

namespace vellum {
namespace {

// Gives values to the leading required parameters and stops at the first optional one. The default
// "245" can serve as a field tag and also reads as a number.
std::vector<Variant> PlainArguments(const MemberSpec &m) {
  std::vector<Variant> args;
  for (const ParamSpec &p : m.params) {
    if (p.optional)
      break;
    switch (p.type) {
    case VarType::Integer:
    case VarType::Long:
      args.emplace_back(Long{1});
      break;
    case VarType::Boolean:
      args.emplace_back(false);
      break;
    default:
      args.emplace_back("245");
    }
  }
  return args;
}

using test_support::kFt;
using test_support::kRt;
using test_support::kSf;

// Every member can be called late bound, on a fresh instance and on one holding a record,
// with plain arguments: it answers or raises an automation error, and nothing else happens.
TEST(Dispatch, EveryMemberRunsLateBoundWithPlainArguments) {
  const std::string record = "00094nam  2200049 a 4500001000800000245003000008" + kFt + "12345" +
                             kFt + "10" + kSf + "aThe title /" + kSf + "cby someone." + kFt + kRt;
  // MyMsgBox answers at once instead of asking whoever runs the tests at a terminal.
  const platform::MessageBoxHandler previous = platform::SetMessageBoxHandler(
      [](const std::string &, std::int32_t, const std::string &) { return platform::kButtonOk; });
  for (bool loaded : {false, true}) {
    for (const MemberSpec &m : MemberTable()) {
      // A new instance for each row keeps the effects of one member out of the next call.
      Utf8Vellumcrafter o;
      if (loaded) {
        std::vector<Variant> text{Variant(record)};
        Invoke(o, "MarcRecordIn", InvokeKind::Put, text);
        std::vector<Variant> none;
        Invoke(o, "FldMoveLast", InvokeKind::Call, none);
      }
      std::vector<Variant> args = PlainArguments(m);
      const InvokeKind kind =
          m.kind == MemberKind::PropertyLet ? InvokeKind::Put : InvokeKind::Call;
      // Only AutomationError is swallowed; an exception of another type escapes the loop and fails
      // the test.
      try {
        Invoke(o, m.name, kind, args);
      } catch (const AutomationError &) {
      }
    }
  }
  // The handler outlives this test, so the earlier one is put back for the tests that follow.
  platform::SetMessageBoxHandler(previous);
}

} // namespace
} // namespace vellum
