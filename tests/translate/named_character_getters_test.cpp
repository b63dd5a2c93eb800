/*
 * Checks which octets the record object's character getters return under each output set. The
 * shared table of named characters is expanded into an array of member pointers, so the loops call
 * every getter it declares and compare the result with the table row of the same id. Rows with
 * literal octets pin single values, finding their getter by name. The output set is state of the
 * record, so it is chosen before a getter is called; results are mostly compared in hex to keep
 * failures readable.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "record/named_characters.h"
#include "record/utf8_marc_record.h"
#include "support/record_state.h"

namespace vellum {
namespace {

using R = Utf8MarcRecordClass;

// The record object's getters of named characters, expanded from the table as the class declares
// them.
struct RecordGetter {
  NamedCharacterId id;
  const char *name;
  std::string (R::*get)();
};
// A row named Umlaut becomes {NamedCharacterId::kUmlaut, "MarcUmlaut", &R::MarcUmlaut}, and the
// trailing comma separates it from the next one.
#define TEST_RECORD_GETTER(name) {NamedCharacterId::k##name, "Marc" #name, &R::Marc##name},
#define TEST_RECORD_Pair TEST_RECORD_GETTER
#define TEST_RECORD_PairV TEST_RECORD_GETTER
#define TEST_RECORD_Utf8Only TEST_RECORD_GETTER
// These two kinds have no getter here and expand to nothing, but they must be defined because
// TEST_RECORD pastes the kind of each table row into a macro name.
#define TEST_RECORD_MarcOnly(name)
#define TEST_RECORD_Utf8Alias(name)
#define TEST_RECORD(kind, name, ...) TEST_RECORD_##kind(name)
const RecordGetter kRecordGetters[] = {VELLUM_NAMED_CHARACTERS(TEST_RECORD)};

std::string Hex(const std::string &octets) { return Text2HexString(octets); }

std::string (R::*GetterNamed(std::string_view name))() {
  for (const RecordGetter &getter : kRecordGetters) {
    if (getter.name == name) {
      return getter.get;
    }
  }
  // Records the failure without stopping, so a valid member pointer is still returned for the
  // caller to call.
  ADD_FAILURE() << "no record getter " << name;
  return &R::MarcEscape;
}

TEST(NamedCharacterGettersTest, ThereAreThe96NamedAndSevenBidirectionalGetters) {
  EXPECT_EQ(std::size(kRecordGetters), 103u);
}

// Under UTF-8 output every getter gives the character itself; under MARC-8 output the plain
// MARC-8 form, which the "V" and "O" variants replace by their own octet where they have one, and
// nothing for a bidirectional character.
TEST(NamedCharacterGettersTest, EveryGetterFollowsTheOutputSet) {
  for (const char *set : {"U", "ULC", "M", "L", "Y", "O", "V"}) {
    R record;
    record.CharacterSetOut(set);
    for (const RecordGetter &getter : kRecordGetters) {
      SCOPED_TRACE(std::string(getter.name) + " under " + set);
      const NamedCharacter &row = NamedCharacterRow(getter.id);
      const std::string form = (record.*getter.get)();
      if (set[0] == 'U') {
        // The code point is laid out as two octets, high one first: E2 84 93 is U+2113 and
        // compares as 21 13.
        EXPECT_EQ(Hex(Utf8CharClass::Utf82Ucs(form)),
                  Hex({static_cast<char>(row.codePoint >> 8), static_cast<char>(row.codePoint)}));
      } else if (row.marc8.empty()) {
        EXPECT_EQ(form, "");
      } else if (set[0] == 'V' && !row.vForm.empty()) {
        // The table loop asks only for one octet that differs from the plain form; exact values
        // such as B7 for MarcTverdiiZnak stand in the spot rows.
        EXPECT_EQ(form.size(), 1u);
        EXPECT_NE(Hex(form), Hex(std::string(row.marc8)));
      } else if (set[0] == 'O' && getter.id == NamedCharacterId::kLScript) {
        EXPECT_EQ(Hex(form), "BE");
      } else {
        EXPECT_EQ(Hex(form), Hex(std::string(row.marc8)));
      }
    }
  }
}

TEST(NamedCharacterGettersTest, SpotValuesByOutputSet) {
  const struct {
    const char *set; // nullptr: a new record object
    const char *getter;
    std::string expected;
  } cases[] = {
      {nullptr, "MarcUmlaut", "\xE8"},
      {nullptr, "MarcDegree", "\x90"},
      {nullptr, "MarcSuperscript2", "\xC2"},
      {nullptr, "MarcSubscriptMinus", "\xDB"},
      {nullptr, "MarcAlpha", "\xAF"},
      {nullptr, "MarcLScript", "\xA0"},
      {nullptr, "MarcJoinerZeroWidth", "\x8D"},
      {nullptr, "MarcRightToLeftMarker", ""},
      {"M", "MarcDegree", "\xC0"},
      {"M", "MarcLScript", "\xC1"},
      {"M", "MarcSuperscript2", "\x1Bp2\x1Bs"},
      {"M", "MarcAlpha", "\x1Bga\x1Bs"},
      {"L", "MarcDegree", "\xC0"},
      {"L", "MarcLScript", "\xC1"},
      {"L", "MarcSuperscript2", "\x1Bp2\x1Bs"},
      {"L", "MarcAlpha", "\x1Bga\x1Bs"},
      {"O", "MarcLScript", "\xBE"},
      {"O", "MarcDegree", "\xC0"},
      {"O", "MarcBeta", "\x1Bgb\x1Bs"},
      {"O", "MarcLeftToRightEmbedding", ""},
      {"U", "MarcUmlaut", "\xCC\x88"},
      {"U", "MarcLScript", "\xE2\x84\x93"},
      {"U", "MarcSuperscript1", "\xC2\xB9"},
      {"U", "MarcLeftToRightEmbedding", "\xE2\x80\xAA"},
      {"U", "MarcRightToLeftEmbedding", "\xE2\x80\xAB"},
      {"U", "MarcRightToLeftMarker", "\xE2\x80\x8F"},
      {"U", "MarcTverdiiZnak", "\xCA\xBA"},
      {"ULC", "MarcUmlaut", "\xCC\x88"},
      {"ULC", "MarcRightToLeftMarker", "\xE2\x80\x8F"},
      {"V", "MarcTverdiiZnak", "\xB7"},
      {"V", "MarcCopyright", "\x93"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.getter) + " under " + (c.set ? c.set : "a new record"));
    R record;
    // Without a set the call is left out, so the row tests the state a new record starts with:
    // MarcDegree is 90 there but C0 under "M".
    if (c.set) {
      record.CharacterSetOut(c.set);
    }
    EXPECT_EQ(Hex((record.*GetterNamed(c.getter))()), Hex(c.expected));
  }
}

// One octet means different characters in different sets.
TEST(NamedCharacterGettersTest, OneOctetNamesDifferentCharactersBySet) {
  R v, m, o;
  m.CharacterSetOut("M");
  o.CharacterSetOut("O");
  EXPECT_EQ(v.MarcSuperscript1(), m.MarcLScript());
  EXPECT_EQ(v.MarcBeta(), o.MarcLScript());
  EXPECT_EQ(v.MarcSuperscript0(), m.MarcDegree());
}

// A translation into UTF-8 holds Utf8Mode while the output set still names MARC-8: the getters
// follow Utf8Mode.
TEST(NamedCharacterGettersTest, Utf8ModeDecidesOverTheOutputSet) {
  R record;
  ASSERT_EQ(PartOf<CharacterSetState>(record).OutputCharacterSet, "V");
  // Set directly, because CharacterSetOut would change the mode and the output set together.
  PartOf<CharacterSetState>(record).Utf8Mode = true;
  EXPECT_EQ(Hex(record.MarcDegree()), "C2B0");
  EXPECT_EQ(Hex(record.MarcPopDirectionalFormatting()), "E280AC");
  PartOf<CharacterSetState>(record).Utf8Mode = false;
  PartOf<CharacterSetState>(record).OutputCharacterSet = "U";
  // With the mode off, the name "U" selects no variant octet, so the plain MARC-8 form C0 comes
  // back and not the 90 of "V".
  EXPECT_EQ(Hex(record.MarcDegree()), "C0");
  EXPECT_EQ(record.MarcPopDirectionalFormatting(), "");
}

TEST(NamedCharacterGettersTest, ControlCharactersAreOneMarc8OctetUnderEverySet) {
  const struct {
    const char *name;
    std::string (R::*get)();
    std::string octet;
  } controls[] = {
      {"MarcEscape", &R::MarcEscape, "\x1B"},
      {"MarcDelimiter", &R::MarcDelimiter, "\x1F"},
      {"MarcEndOfField", &R::MarcEndOfField, "\x1E"},
      {"MarcEndOfRecord", &R::MarcEndOfRecord, "\x1D"},
      {"MarcFill", &R::MarcFill, "|"},
      {"MarcNonSortBegin", &R::MarcNonSortBegin, "\x88"},
      {"MarcNonSortEnd", &R::MarcNonSortEnd, "\x89"},
  };
  // Even under "U" the octet stays single: MarcNonSortBegin gives 88, not the pair C2 88 that
  // UTF-8 would use for U+0088.
  for (const char *set : {"V", "M", "O", "L", "U", "ULC"}) {
    R record;
    record.CharacterSetOut(set);
    for (const auto &c : controls) {
      SCOPED_TRACE(std::string(c.name) + " under " + set);
      EXPECT_EQ(Hex((record.*c.get)()), Hex(c.octet));
    }
  }
}

TEST(NamedCharacterGettersTest, CreateTheCharacterObjectAndLeaveItsCharacter) {
  R record;
  // Dropping the object first shows that a getter makes it when it is absent.
  PartOf<CharacterObjects>(record).CharObject.reset();
  EXPECT_EQ(record.MarcUmlaut(), "\xE8");
  ASSERT_NE(PartOf<CharacterObjects>(record).CharObject, nullptr);

  PartOf<CharacterObjects>(record).CharObject.reset();
  EXPECT_EQ(record.MarcNonSortEnd(), "\x89");
  ASSERT_NE(PartOf<CharacterObjects>(record).CharObject, nullptr);

  // A character is placed in the shared object, then every getter is run for its side effects
  // alone; afterwards the character and the output set must be unchanged.
  record.CharObj().Utf8Char("\xC3\xA9");
  record.CharacterSetOut("U");
  for (const RecordGetter &getter : kRecordGetters) {
    (record.*getter.get)();
  }
  record.MarcNonSortBegin();
  EXPECT_EQ(record.CharObj().Utf8Char(), "\xC3\xA9");
  EXPECT_EQ(record.CharacterSetOut(), "U");
}

} // namespace
} // namespace vellum
