/*
 * Checks, from tables of rows, how MARC-8 escape sequences are read and how the sets they name are
 * looked up and written. The escape tests pass each row to one checker, which runs
 * ReadEscapeSequence on a copy of the starting G0 and G1 sets. The reader changes that state in
 * place, so a set stays designated until a later sequence replaces it. Stored names such as "(N"
 * or "$1" are keys that FindDesignation turns into a graphic set and an octet shift.
 */
#include "translate/marc8_sets.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/host_yield.h"
#include "record/utf8_marc_record.h"

namespace vellum::marc8 {
namespace {

const SetState kInitial{"s", "s"};

struct EscapeCase {
  const char *name;
  SetState before;
  std::string text; // the escape stands first
  // Counts ESC itself: "\x1bsabc" gives 2, and the octets after the sequence show that none of
  // them is taken.
  std::size_t length;
  bool designates;
  SetState after;
};

// Both registers are compared even when nothing is designated, so a cut sequence that touched
// either one fails.
void CheckEscape(const EscapeCase &c) {
  SCOPED_TRACE(c.name);
  SetState sets = c.before;
  const EscapeRead read = ReadEscapeSequence(c.text, 0, sets);
  EXPECT_EQ(read.length, c.length);
  EXPECT_EQ(read.designates, c.designates);
  EXPECT_EQ(sets.g0, c.after.g0);
  EXPECT_EQ(sets.g1, c.after.g1);
}

TEST(Marc8SetsTest, EveryRowOfTheEscapeGrammar) {
  // Neither register holds the default "s", so rows starting here also show that the register not
  // named keeps its set.
  const SetState hebrew{"(2", ")!E"};
  // Length and stored name can differ: "\x1b$,1" takes 4 octets but stores "$1", and "\x1b$-1"
  // stores "$)1". Some literals are split after \x1b because a hex escape takes in every hex digit
  // that follows, so "\x1b5X" in one piece would read 1b5 as one number.
  const EscapeCase cases[] = {
      {"single final s", hebrew, "\x1bsabc", 2, true, {"s", ")!E"}},
      {"single final p", kInitial, "\x1bp12", 2, true, {"p", "s"}},
      {"single final b",
       kInitial,
       "\x1b"
       "b",
       2,
       true,
       {"b", "s"}},
      {"single final g", hebrew, "\x1bgx", 2, true, {"g", ")!E"}},
      {"G0 with !", {"s", ")4"}, "\x1b(!Ex", 4, true, {"(!E", ")4"}},
      {"G1 with !", hebrew, "\x1b)!Ex", 4, true, {"(2", ")!E"}},
      {"G1 with ! from Latin", kInitial, "\x1b)!E", 4, true, {"s", ")!E"}},
      {"multi-octet G0 with comma", kInitial, "\x1b$,1!0!", 4, true, {"$1", "s"}},
      {"multi-octet G1 with )", kInitial, "\x1b$)1", 4, true, {"s", "$)1"}},
      {"multi-octet G1 with -", hebrew, "\x1b$-1", 4, true, {"(2", "$)1"}},
      {"multi-octet G0", hebrew, "\x1b$1!0!", 3, true, {"$1", ")!E"}},
      {"G0 single-octet", kInitial, "\x1b(Nabc", 3, true, {"(N", "s"}},
      {"G0 (B is kept as s", hebrew, "\x1b(B", 3, true, {"s", ")!E"}},
      {"G1 single-octet", kInitial, "\x1b)4", 3, true, {"s", ")4"}},
      {"G1 )B is kept as s", hebrew, "\x1b)B", 3, true, {"(2", "s"}},
      {"any other octet takes one more",
       kInitial,
       "\x1b"
       "1a",
       3,
       true,
       {"1a", "s"}},
      {"a bare short code is no designation",
       kInitial,
       "\x1b"
       "5X",
       3,
       true,
       {"5X", "s"}},
  };
  for (const EscapeCase &c : cases)
    CheckEscape(c);
}

// A sequence designates the register it names and no other: G1 keeps its set through every change
// of G0, and G0 through every change of G1.
TEST(Marc8SetsTest, EachSequenceDesignatesOnlyItsRegister) {
  // Rows with ")4" or ")Q" in G1 would show a change of G0 that also reset G1 to "s". "\x1b)E"
  // takes 3 octets yet stores the same ")!E" as the form of four octets, so ANSEL in G1 keeps one
  // name.
  const EscapeCase cases[] = {
      {"(2 leaves G1", kInitial, "\x1b(2", 3, true, {"(2", "s"}},
      {"(S leaves G1", kInitial, "\x1b(S", 3, true, {"(S", "s"}},
      {"(N leaves G1", kInitial, "\x1b(N", 3, true, {"(N", "s"}},
      {"(3 leaves G1", kInitial, "\x1b(3", 3, true, {"(3", "s"}},
      {"(Q leaves G1", kInitial, "\x1b(Q", 3, true, {"(Q", "s"}},
      {"back to Latin leaves Extended Arabic in G1", {"(3", ")4"}, "\x1b(B", 3, true, {"s", ")4"}},
      {"s leaves Extended Cyrillic in G1", {"(N", ")Q"}, "\x1bs", 2, true, {"s", ")Q"}},
      {"(!E leaves G1", {"(3", ")4"}, "\x1b(!E", 4, true, {"(!E", ")4"}},
      {"an unknown G0 leaves G1", {"(N", ")Q"}, "\x1b(Z", 3, true, {"(Z", ")Q"}},
      {"$1 leaves G1", {"(N", ")Q"}, "\x1b$1", 3, true, {"$1", ")Q"}},
      {"G1 leaves G0", {"(N", ")Q"}, "\x1b)S", 3, true, {"(N", ")S"}},
      {"multi-octet G1 leaves G0", {"(3", ")4"}, "\x1b$)1", 4, true, {"(3", "$)1"}},
      // ANSEL without its "!", as MARC::Charset writes the way back to it in G1.
      {")E is ANSEL in G1", {"s", ")4"}, "\x1b)Eab", 3, true, {"s", ")!E"}},
      {"(E is ANSEL in G0", {"(N", ")Q"}, "\x1b(Eab", 3, true, {"(!E", ")Q"}},
  };
  for (const EscapeCase &c : cases)
    CheckEscape(c);
}

// "," and "-" designate into G0 and G1 as "(" and ")" do, every set and form alike; the
// multi-octet rows keep their own reading of "," and "-".
TEST(Marc8SetsTest, CommaAndHyphenDesignateAsTheParenthesesDo) {
  const SetState cyrillic{"(N", ")Q"};
  // The parenthesis form is what gets stored: "\x1b,Nab{" takes 3 octets and gives "(N", a name
  // FindDesignation knows. After "$" the comma or hyphen still counts in the length, 4 for
  // "\x1b$,1".
  const EscapeCase cases[] = {
      {", N is Cyrillic in G0", kInitial, "\x1b,Nab{", 3, true, {"(N", "s"}},
      {"- N is Cyrillic in G1", kInitial, "\x1b-N", 3, true, {"s", ")N"}},
      {", B is the default G0", cyrillic, "\x1b,Bend", 3, true, {"s", ")Q"}},
      {"- B is the default G1", cyrillic, "\x1b-B", 3, true, {"(N", "s"}},
      {", ! E is ANSEL in G0", kInitial, "\x1b,!E", 4, true, {"(!E", "s"}},
      {"- ! E is ANSEL in G1", cyrillic, "\x1b-!E", 4, true, {"(N", ")!E"}},
      {", E is ANSEL in G0", kInitial, "\x1b,E", 3, true, {"(!E", "s"}},
      {"- S is Greek in G1", kInitial, "\x1b-S", 3, true, {"s", ")S"}},
      {"$ , 1 stays EACC in G0", kInitial, "\x1b$,1", 4, true, {"$1", "s"}},
      {"$ - 1 stays multi-octet G1", kInitial, "\x1b$-1", 4, true, {"s", "$)1"}},
      {", at the end designates nothing", cyrillic, "\x1b,", 2, false, cyrillic},
      {"- cut by a delimiter", cyrillic,
       "\x1b-\x1f"
       "a",
       2, false, cyrillic},
  };
  for (const EscapeCase &c : cases)
    CheckEscape(c);
}

TEST(Marc8SetsTest, SeparatorsAndTheEndOfTextDesignateNothing) {
  const SetState cyrillic{"(N", ")Q"};
  // The length stops before a separator: for "\x1b(\x1f" it is 2, so the delimiter at index 2 is
  // the next octet to read and a broken escape does not swallow the end of a subfield, field or
  // record.
  const EscapeCase cases[] = {
      {"ESC at the end", cyrillic, "\x1b", 1, false, cyrillic},
      {"ESC then delimiter", cyrillic,
       "\x1b\x1f"
       "a",
       1, false, cyrillic},
      {"ESC then field terminator", cyrillic, "\x1b\x1e", 1, false, cyrillic},
      {"ESC then record terminator", cyrillic, "\x1b\x1d", 1, false, cyrillic},
      {"G0 cut by a delimiter", cyrillic,
       "\x1b(\x1f"
       "a",
       2, false, cyrillic},
      {"G1 cut by the end", cyrillic, "\x1b)", 2, false, cyrillic},
      {"G0 with ! cut by a terminator", cyrillic, "\x1b(!\x1e", 3, false, cyrillic},
      {"G1 with ! cut by the end", cyrillic, "\x1b)!", 3, false, cyrillic},
      {"multi-octet cut by the end", cyrillic, "\x1b$", 2, false, cyrillic},
      {"multi-octet comma cut by a delimiter", cyrillic,
       "\x1b$,\x1f"
       "a",
       3, false, cyrillic},
      {"multi-octet G1 cut by the end", cyrillic, "\x1b$)", 3, false, cyrillic},
      {"multi-octet G1 with - cut", cyrillic, "\x1b$-\x1d", 3, false, cyrillic},
      {"other octet cut by a terminator", cyrillic,
       "\x1b"
       "1\x1e",
       2, false, cyrillic},
      {"other octet cut by the end", cyrillic, "\x1bZ", 2, false, cyrillic},
      // Other control octets are no separators and are taken like any octet.
      {"ESC ESC x", kInitial, "\x1b\x1bx", 3, true, {"\x1bx", "s"}},
  };
  for (const EscapeCase &c : cases)
    CheckEscape(c);
}

TEST(Marc8SetsTest, ReadsAtTheGivenPosition) {
  SetState sets;
  // The first ESC stands at index 2 and its sequence ends at 4; x and y take 5 and 6, and the
  // second ESC stands at 7. The state carries over, so ESC ( B has "(S" to undo.
  const std::string text = "ab\x1b(Sxy\x1b(B";
  const EscapeRead first = ReadEscapeSequence(text, 2, sets);
  EXPECT_EQ(first.length, 3u);
  EXPECT_EQ(sets, (SetState{"(S", "s"}));
  const EscapeRead second = ReadEscapeSequence(text, 7, sets);
  EXPECT_EQ(second.length, 3u);
  EXPECT_TRUE(second.designates);
  EXPECT_EQ(sets, kInitial);
  // Cut short by the end of the text, even with octets after it in memory.
  const std::string_view cut = std::string_view(text).substr(0, 9);
  // The view ends at index 8, after "(", which leaves two octets; the B at index 9 of the same
  // buffer must not be read.
  const EscapeRead third = ReadEscapeSequence(cut, 7, sets);
  EXPECT_EQ(third.length, 2u);
  EXPECT_FALSE(third.designates);
}

TEST(Marc8SetsTest, DecoderDesignations) {
  const struct {
    const char *name;
    GraphicSet set;
    // The shift depends on the register as well as the set: Basic Hebrew is unshifted as "(2" and
    // kDown as ")2", while Extended Arabic is unshifted as ")4" and kUp as "(4".
    OctetShift shift;
  } accepted[] = {
      {"1", GraphicSet::kLatin, OctetShift::kNone},
      {"s", GraphicSet::kLatin, OctetShift::kNone},
      {"(B", GraphicSet::kLatin, OctetShift::kNone},
      {")!E", GraphicSet::kLatin, OctetShift::kNone},
      {"(!E", GraphicSet::kLatin, OctetShift::kUp},
      {"2", GraphicSet::kGreekSymbol, OctetShift::kNone},
      {"g", GraphicSet::kGreekSymbol, OctetShift::kNone},
      {"3", GraphicSet::kSubscript, OctetShift::kNone},
      {"b", GraphicSet::kSubscript, OctetShift::kNone},
      {"4", GraphicSet::kSuperscript, OctetShift::kNone},
      {"p", GraphicSet::kSuperscript, OctetShift::kNone},
      {"5", GraphicSet::kBasicHebrew, OctetShift::kNone},
      {"(2", GraphicSet::kBasicHebrew, OctetShift::kNone},
      {")2", GraphicSet::kBasicHebrew, OctetShift::kDown},
      {"(N", GraphicSet::kBasicCyrillic, OctetShift::kNone},
      {")N", GraphicSet::kBasicCyrillic, OctetShift::kDown},
      {":", GraphicSet::kExtendedCyrillic, OctetShift::kNone},
      {")Q", GraphicSet::kExtendedCyrillic, OctetShift::kNone},
      {"(Q", GraphicSet::kExtendedCyrillic, OctetShift::kUp},
      {"7", GraphicSet::kBasicArabic, OctetShift::kNone},
      {"(3", GraphicSet::kBasicArabic, OctetShift::kNone},
      {")3", GraphicSet::kBasicArabic, OctetShift::kDown},
      {";", GraphicSet::kExtendedArabic, OctetShift::kNone},
      {")4", GraphicSet::kExtendedArabic, OctetShift::kNone},
      {"(4", GraphicSet::kExtendedArabic, OctetShift::kUp},
      {"8", GraphicSet::kBasicGreek, OctetShift::kNone},
      {"(S", GraphicSet::kBasicGreek, OctetShift::kNone},
      {")S", GraphicSet::kBasicGreek, OctetShift::kDown},
      {"9", GraphicSet::kEacc, OctetShift::kNone},
      {"$1", GraphicSet::kEacc, OctetShift::kNone},
  };
  for (const auto &c : accepted) {
    SCOPED_TRACE(c.name);
    const std::optional<Designation> found = FindDesignation(c.name);
    // Fatal, because reading an empty optional below would be undefined; the rows after it are
    // then not run.
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->set, c.set);
    EXPECT_EQ(found->shift, c.shift);
  }
  // Exact and case-sensitive; the short code "6" and the reader's own "$)1" are no designations.
  for (const char *refused : {"6", "$,1", "", "S", "G", "(b", "(n", "$)1", "s ", "(!E ", "?"}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(FindDesignation(refused).has_value());
  }
}

TEST(Marc8SetsTest, ShortCodeToLong) {
  // The whole string has to match: "1" becomes "(B" but "12" stays "12". "6" gives "(N", which
  // FindDesignation accepts although it refuses "6" itself.
  const struct {
    const char *code;
    const char *written;
  } cases[] = {
      {"1", "(B"},
      {"2", "g"},
      {"3", "b"},
      {"4", "p"},
      {"5", "(2"},
      {"6", "(N"},
      {"7", "(3"},
      {"8", "(S"},
      {"9", "$1"},
      {":", ")Q"},
      {";", ")4"},
      // Anything else comes back as it is.
      {"", ""},
      {"?", "?"},
      {"0", "0"},
      {"12", "12"},
      {"(2", "(2"},
      {"s", "s"},
  };
  Utf8MarcRecordClass record;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(ShortCodeToLong(c.code), c.written);
    EXPECT_EQ(record.TranslateUtf82MarcShortCodeToLong(c.code), c.written);
  }
}

TEST(Marc8SetsTest, CharacterSetCodesToEscapes) {
  // The separator goes before each escape added, the first included, and repeats are kept. A word
  // found inside "56789" counts by its first digit only: "789" gives "(3", the escape of 7. In the
  // long row ")4", "$1", "(N" and "58" pass unchanged and "567" gives "(2", which the empty
  // separator joins into ")4$1(N58(2".
  const struct {
    const char *list;
    const char *separator;
    const char *expected;
  } cases[] = {
      {" 1 5 7 ", "/", "/(2/(3"},
      {"6 :", "/", "/(N"},
      {"5 5", "/", "/(2/(2"},
      {"56", "/", "/(2"},
      {"789", "/", "/(3"},
      {"(Q", "/", "/(Q"},
      {"1", "/", ""},
      {"", "/", ""},
      // Words within "1234sgbp" are skipped, whole runs of it included.
      {"12 sg gbp 4s s 2", "/", ""},
      // Two blanks in a row give an empty word, which adds nothing.
      {"5  9", "/", "/(2/$1"},
      // Other two-octet words pass unchanged, "58" among them (not within "56789"); ";", ":"
      // and longer words outside "56789" add nothing.
      {"; : )4 $1 (N (3x 58 567", "", ")4$1(N58(2"},
      {"9 8 6", " ; ", " ; $1 ; (S ; (N"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.list);
    EXPECT_EQ(CharacterSetCodesToEscapes(c.list, c.separator), c.expected);
  }
}

TEST(Marc8SetsTest, CharacterSetCodesToEscapesYieldsOncePerWord) {
  int yields = 0;
  // The hook refers to the local counter, so the previous hook, kept here, has to go back before
  // the counter goes out of scope.
  platform::YieldHook previous = platform::SetYieldHook([&] { ++yields; });
  // Each blank ends a word, so " 1 5 7 " has five: empty, "1", "5", "7", empty. Words that add no
  // escape still yield, but an empty list has no words.
  const struct {
    const char *list;
    int words;
  } cases[] = {{"", 0}, {"5", 1}, {"5 6", 2}, {" 1 5 7 ", 5}, {"5  9", 3}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.list);
    yields = 0;
    CharacterSetCodesToEscapes(c.list, "/");
    // Not fatal, so a wrong count still lets the test reach the line that restores the previous
    // hook.
    EXPECT_EQ(yields, c.words);
  }
  platform::SetYieldHook(std::move(previous));
}

} // namespace
} // namespace vellum::marc8
