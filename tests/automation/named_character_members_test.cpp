/*
 * Checks the character members of the interface from three sides: their rows in the member table,
 * their late-bound values and the C++ return types of two of them. The expected names come from
 * the named character table by macro, with the control characters listed by hand. The record
 * object serves as the reference: each late-bound value is compared with the record's getter under
 * the same output set.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "record/named_characters.h"
#include "record/utf8_marc_record.h"
#include "vellumcrafter/dispatch.h"
#include "vellumcrafter/utf8_vellumcrafter.h"

namespace vellum {
namespace {

using R = Utf8MarcRecordClass;
using Getter = std::string (R::*)();

// The record object's getters that the interface offers: one per character with a UTF-8 and a
// MARC-8 form, expanded from the table, and the control characters.
#define TEST_OFFERED(name) {"Marc" #name, &R::Marc##name},
#define TEST_OFFERED_Pair TEST_OFFERED
#define TEST_OFFERED_PairV TEST_OFFERED
#define TEST_OFFERED_Utf8Only(name)
#define TEST_OFFERED_MarcOnly(name)
#define TEST_OFFERED_Utf8Alias(name)
// Pastes the row's kind onto TEST_OFFERED_, so the kind picks the macro: Pair and PairV give a map
// entry, the other three give nothing. A kind without such a macro does not compile. The columns
// after the name are dropped.
#define TEST_OFFERED_ROW(kind, name, ...) TEST_OFFERED_##kind(name)
const std::map<std::string, Getter> kNamedGetters = {VELLUM_NAMED_CHARACTERS(TEST_OFFERED_ROW)};
const std::map<std::string, Getter> kControlGetters = {
    {"MarcEscape", &R::MarcEscape},
    {"MarcDelimiter", &R::MarcDelimiter},
    {"MarcEndOfField", &R::MarcEndOfField},
    {"MarcEndOfRecord", &R::MarcEndOfRecord},
    {"MarcFill", &R::MarcFill},
    {"MarcNonSortBegin", &R::MarcNonSortBegin},
    {"MarcNonSortEnd", &R::MarcNonSortEnd},
};

// The members No. 134 and 137 to 238.
std::vector<const MemberSpec *> CharacterMembers() {
  std::vector<const MemberSpec *> members;
  for (const MemberSpec &m : MemberTable()) {
    // No. 134 and the 102 numbers from 137 to 238 make the 103 members expected below.
    if (m.number == 134 || (m.number >= 137 && m.number <= 238)) {
      members.push_back(&m);
    }
  }
  return members;
}

std::string Hex(const std::string &octets) { return Text2HexString(octets); }

TEST(NamedCharacterMembers, AreTheRecordGettersOfNamedAndControlCharacters) {
  std::set<std::string> offered;
  for (const MemberSpec *m : CharacterMembers()) {
    SCOPED_TRACE(m->name);
    EXPECT_EQ(m->kind, MemberKind::PropertyGet);
    EXPECT_TRUE(m->params.empty());
    EXPECT_EQ(m->result, VarType::String);
    // Compares both ways: MarcUmlaut must be marked as a Variant result and the others must not.
    EXPECT_EQ(m->resultIsVariant, m->name == "MarcUmlaut");
    offered.insert(std::string(m->name));
  }
  std::set<std::string> expected;
  for (const auto &[name, get] : kNamedGetters) {
    expected.insert(name);
  }
  for (const auto &[name, get] : kControlGetters) {
    expected.insert(name);
  }
  EXPECT_EQ(offered, expected);
  // A set drops repeated names, so the count also shows that 103 different ones are offered.
  EXPECT_EQ(offered.size(), 103u);
}

// Late bound, each member gives what the record object's getter of the same name gives under the
// same output set; the control characters give the same under every set.
TEST(NamedCharacterMembers, LateBoundAgreeWithTheRecordUnderEveryOutputSet) {
  // Lives outside the loop over the sets, so that the values from V, the first set, are there to
  // compare with under the others.
  std::map<std::string, std::string> controlValues;
  for (const char *set : {"V", "M", "O", "U", "L"}) {
    Utf8Vellumcrafter object;
    std::vector<Variant> setArgs = {Variant(set)};
    Invoke(object, "CharacterSetOut", InvokeKind::Put, setArgs);
    R record;
    record.CharacterSetOut(set);
    for (const MemberSpec *m : CharacterMembers()) {
      SCOPED_TRACE(std::string(m->name) + " under " + set);
      std::vector<Variant> none;
      const Variant value = Invoke(object, m->name, InvokeKind::Call, none);
      ASSERT_EQ(value.Type(), VarType::String);
      const std::string name(m->name);
      if (const auto named = kNamedGetters.find(name); named != kNamedGetters.end()) {
        EXPECT_EQ(Hex(value.AsStringValue()), Hex((record.*named->second)()));
        continue;
      }
      const auto control = kControlGetters.find(name);
      ASSERT_NE(control, kControlGetters.end());
      EXPECT_EQ(Hex(value.AsStringValue()), Hex((record.*control->second)()));
      EXPECT_EQ(value.AsStringValue().size(), 1u);
      const auto [first, fresh] = controlValues.emplace(name, value.AsStringValue());
      EXPECT_EQ(Hex(value.AsStringValue()), Hex(first->second)) << "differs from under V";
    }
  }
  // Shows that the loop reached all seven control getters.
  EXPECT_EQ(controlValues.size(), 7u);
}

TEST(NamedCharacterMembers, MarcUmlautIsAVariantHoldingTheString) {
  // declval names an object without building one, so the return types are checked at compile time.
  static_assert(
      std::is_same_v<decltype(std::declval<Utf8Vellumcrafter &>().MarcUmlaut()), Variant>);
  static_assert(
      std::is_same_v<decltype(std::declval<Utf8Vellumcrafter &>().MarcCircumflex()), std::string>);
  Utf8Vellumcrafter object;
  // Before a set is chosen the value is the one-octet MARC-8 form; under U it becomes CC 88, the
  // UTF-8 form of U+0308.
  EXPECT_EQ(object.MarcUmlaut(), Variant("\xE8"));
  object.CharacterSetOut("U");
  EXPECT_EQ(object.MarcUmlaut(), Variant("\xCC\x88"));
  EXPECT_EQ(object.MarcCircumflex(), "\xCC\x82");
}

} // namespace
} // namespace vellum
