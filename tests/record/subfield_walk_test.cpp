/*
 * Field texts in tables go through the subfield walkers, the finders, the splitter and the
 * rewriter, and the results are compared with offsets, codes and texts written out by hand. The
 * fields are spelt with "$" for the delimiter octet 1F, which Marc puts in. Results are views into
 * the field, so helpers copy them into plain structs that GoogleTest can compare and print. The
 * code form given with each call decides how many octets after a delimiter make up the code, and
 * the same octets are often run in more than one form to show the difference.
 */
#include "record/subfield_walk.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/record_builders.h"

namespace vellum::field_text {
namespace {

using test_support::Marc;

// An owning copy of a SubfieldView, whose code and text point into the field. The offset is that
// of the delimiter, counted in octets from 0.
struct Seen {
  std::size_t offset;
  std::string code;
  std::string text;
  bool operator==(const Seen &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Seen;
// without it a failed comparison prints raw bytes.
void PrintTo(const Seen &seen, std::ostream *out) {
  *out << "{" << seen.offset << ", \"" << seen.code << "\", \"" << seen.text << "\"}";
}

Seen SeenOf(const SubfieldView &subfield) {
  return {subfield.offset, std::string(subfield.code), std::string(subfield.text)};
}

constexpr CodeForm kOctet = CodeForm::kOctet;
constexpr CodeForm kMarc8 = CodeForm::kMarc8;
constexpr CodeForm kUtf8 = CodeForm::kUtf8Character;

// Walks by handing each subfield found back to NextSubfield, until an empty optional ends the
// loop. A field without a delimiter gives an empty list.
std::vector<Seen> Forward(std::string_view field, CodeForm form) {
  std::vector<Seen> seen;
  for (auto subfield = FirstSubfield(field, form); subfield;
       subfield = NextSubfield(field, *subfield, form))
    seen.push_back(SeenOf(*subfield));
  return seen;
}

// Goes from the last subfield to the first but inserts each at the front, so the list comes out in
// field order and can be compared with the one from Forward.
std::vector<Seen> Backward(std::string_view field, CodeForm form) {
  std::vector<Seen> seen;
  for (auto subfield = LastSubfield(field, form); subfield;
       subfield = PreviousSubfield(field, *subfield, form))
    seen.insert(seen.begin(), SeenOf(*subfield));
  return seen;
}

struct WalkCase {
  const char *what;
  std::string field;
  std::vector<Seen> subfields;
  // Stands last and has a default, so that a row which leaves it out runs with one-octet codes.
  CodeForm form = kOctet;
};

// Offsets count the delimiter as one octet: in "$abc$bdef" the second subfield is at 4. In "$$$bx"
// the delimiter at 0 takes the one at 1 as its code, so the next subfield opens at 2 with code "b"
// and text "x". A backward walk therefore cannot stop at just the nearest 1F; it has to tell an
// opening delimiter from one that is a code.
const WalkCase kWalkCases[] = {
    {"empty text", Marc(""), {}},
    {"no delimiter", Marc("plain text"), {}},
    {"one subfield", Marc("$abc"), {{0, "a", "bc"}}},
    {"two subfields", Marc("$abc$bdef"), {{0, "a", "bc"}, {4, "b", "def"}}},
    {"text before the first delimiter belongs to none", Marc("lead$ax"), {{4, "a", "x"}}},
    {"a delimiter at the very end has no code", Marc("$ax$"), {{0, "a", "x"}, {3, "", ""}}},
    {"a lone delimiter", Marc("$"), {{0, "", ""}}},
    {"a delimiter right after a delimiter is its code", Marc("$$bx"), {{0, "\x1F", "bx"}}},
    {"and of a run, every second", Marc("$$$bx"), {{0, "\x1F", ""}, {2, "b", "x"}}},
    {"empty subfields", Marc("$a$b"), {{0, "a", ""}, {2, "b", ""}}},
    {"nothing is trimmed", Marc("$  a b "), {{0, " ", " a b "}}},
    {"the code is one octet in Windows-1252, also a UTF-8 lead",
     Marc("$a\xC3\xA9$\xC3\xA9x"),
     {{0, "a", "\xC3\xA9"}, {4, "\xC3", "\xA9x"}}},
    {"and in MARC-8",
     Marc("$a\xC3\xA9$\xC3\xA9x"),
     {{0, "a", "\xC3\xA9"}, {4, "\xC3", "\xA9x"}},
     kMarc8},
    {"a whole character in UTF-8",
     Marc("$a\xC3\xA9$\xC3\xA9x"),
     {{0, "a", "\xC3\xA9"}, {4, "\xC3\xA9", "x"}},
     kUtf8},
    {"an escape after the delimiter in MARC-8: the sequence and the character after it",
     Marc("$aTitle $\x1B(Bbmore"),
     {{0, "a", "Title "}, {8, "\x1B(Bb", "more"}},
     kMarc8},
    {"the same octets in Windows-1252: the escape alone",
     Marc("$aTitle $\x1B(Bbmore"),
     {{0, "a", "Title "}, {8, "\x1B", "(Bbmore"}}},
    {"an escape to a set of three-octet characters",
     std::string("\x1F\x1B$1!0!x\x1F"
                 "b"), // "$1" is the escape's, no delimiter
     {{0, "\x1B\x24\x31\x21\x30\x21", "x"}, {8, "b", ""}},
     kMarc8},
    {"an escape of four octets to a set of three-octet characters",
     std::string("\x1F\x1B$,1!0!x"),
     {{0, "\x1B$,1!0!", "x"}},
     kMarc8},
    {"a delimiter right after the escape opens its own subfield",
     Marc("$\x1B(B$bx"),
     {{0, "\x1B(B", ""}, {4, "b", "x"}},
     kMarc8},
    {"terminators are text", Marc("$a\x1E\x1D"), {{0, "a", "\x1E\x1D"}}},
};

// Both directions are held to the same expected list, so they cannot agree on a wrong answer, and
// the trace names the row that failed.
TEST(SubfieldWalkTest, ForwardAndBackwardSeeTheSameSubfields) {
  for (const WalkCase &c : kWalkCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Forward(c.field, c.form), c.subfields);
    EXPECT_EQ(Backward(c.field, c.form), c.subfields);
  }
}

TEST(SubfieldWalkTest, SubfieldsTileTheTextFromTheFirstDelimiter) {
  for (const WalkCase &c : kWalkCases) {
    SCOPED_TRACE(c.what);
    const std::string_view field = c.field;
    // With no delimiter this is npos, and a walk that still found a subfield would fail the first
    // comparison in the loop.
    std::size_t expectedOffset = field.find('\x1F');
    for (auto subfield = FirstSubfield(field, c.form); subfield;
         subfield = NextSubfield(field, *subfield, c.form)) {
      EXPECT_EQ(subfield->offset, expectedOffset);
      // Comparing addresses, not contents, shows that code and text are views into the field
      // itself. It holds for the empty code of a final delimiter too, where the address is the end
      // of the field.
      EXPECT_EQ(subfield->code.data(), field.data() + subfield->offset + 1);
      EXPECT_EQ(subfield->text.data(), field.data() + subfield->TextOffset());
      // Each subfield must open where the one before it ended, so no octet is skipped or read
      // twice. For "$abc$bdef" the ends are 4 and 9, and 9 is the size of the field.
      expectedOffset = subfield->End();
    }
    if (expectedOffset != std::string_view::npos) {
      EXPECT_EQ(expectedOffset, field.size());
    }
  }
}

TEST(SubfieldWalkTest, SubfieldAtOnlyWhereADelimiterStands) {
  // The string needs a name of its own: views into a temporary would dangle after this statement.
  const std::string stored = Marc("x$ab");
  const std::string_view field = stored;
  // In "x$ab" the delimiter is at 1. Position 0 is text before it, 2 is the code and 9 lies past
  // the four octets; each gives an empty optional.
  EXPECT_FALSE(SubfieldAt(field, 0, kOctet));
  EXPECT_FALSE(SubfieldAt(field, 2, kOctet));
  EXPECT_FALSE(SubfieldAt(field, 9, kOctet));
  ASSERT_TRUE(SubfieldAt(field, 1, kOctet));
  EXPECT_EQ(SeenOf(*SubfieldAt(field, 1, kOctet)), (Seen{1, "a", "b"}));
}

TEST(SubfieldWalkTest, FindsByCodeFromEitherEnd) {
  // The delimiters that open subfields are at 0, 8, 11, 14, 17 and 20. The 1F at 18 is the code of
  // the subfield at 17, which makes "c" at 19 text.
  const std::string stored = Marc("$6880-01$a1$b2$a3$$c$\x1B(Bdx");
  const std::string_view field = stored;
  struct Case {
    const char *what;
    std::optional<SubfieldView> found;
    std::optional<Seen> expected;
  };
  // The optional last argument is where the search starts, and that position counts: from 14 the
  // subfield at 14 is found, while from 9, just past the delimiter at 8, the first "$a" is missed
  // and the one at 14 is the answer.
  const Case cases[] = {
      {"first $a", FindSubfield(field, 'a', kMarc8), Seen{8, "a", "1"}},
      {"first $6 at the start", FindSubfield(field, '6', kMarc8), Seen{0, "6", "880-01"}},
      {"$a from inside the first $a", FindSubfield(field, 'a', kMarc8, 9), Seen{14, "a", "3"}},
      {"$a from its own delimiter", FindSubfield(field, 'a', kMarc8, 14), Seen{14, "a", "3"}},
      {"last $a", FindLastSubfield(field, 'a', kMarc8), Seen{14, "a", "3"}},
      {"last $6 is the first", FindLastSubfield(field, '6', kMarc8), Seen{0, "6", "880-01"}},
      {"a delimiter after a delimiter is its code, and the next octet text",
       FindSubfield(field, '\x1F', kMarc8), Seen{17, "\x1F", "c"}},
      {"so no $c", FindSubfield(field, 'c', kMarc8), std::nullopt},
      {"nor from the end", FindLastSubfield(field, 'c', kMarc8), std::nullopt},
      {"a code after an escape, by its character", FindSubfield(field, 'd', kMarc8),
       Seen{20, "\x1B(Bd", "x"}},
      {"the same from the end", FindLastSubfield(field, 'd', kMarc8), Seen{20, "\x1B(Bd", "x"}},
      {"in Windows-1252 the escape is the code", FindSubfield(field, 'd', kOctet), std::nullopt},
      {"no $z", FindSubfield(field, 'z', kMarc8), std::nullopt},
      {"no $z from the end", FindLastSubfield(field, 'z', kMarc8), std::nullopt},
      {"nothing past the end", FindSubfield(field, 'a', kMarc8, 99), std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Has to be an ASSERT, since the comparison below dereferences both optionals.
    ASSERT_EQ(c.found.has_value(), c.expected.has_value());
    if (c.found) {
      EXPECT_EQ(SeenOf(*c.found), *c.expected);
    }
  }
}

// ---- The split that stores and translates ----

struct Piece {
  // False for the text before the first delimiter. The code is empty there, but also after a
  // delimiter that ends the field, so only this flag tells the two apart.
  bool subfield;
  std::string code;
  std::string text;
  bool operator==(const Piece &) const = default;
};

void PrintTo(const Piece &piece, std::ostream *out) {
  *out << "{" << piece.subfield << ", \"" << test_support::Shown(piece.code) << "\", \""
       << test_support::Shown(piece.text) << "\"}";
}

// Collects the pieces in the order in which SplitSubfields passes them to the callback, copying
// the octets out of the views.
std::vector<Piece> Split(std::string_view field, CodeForm form) {
  std::vector<Piece> pieces;
  SplitSubfields(field, form, [&pieces](const SplitPiece &piece) {
    pieces.push_back({piece.subfield, std::string(piece.code), std::string(piece.text)});
  });
  return pieces;
}

// A code is the character after its delimiter: one octet in MARC-8 and Windows-1252, in UTF-8 the
// well-formed character that octet begins or that octet alone; whatever it is, another delimiter
// too, so that the pieces joined again are the field's octets.
TEST(SubfieldSplitTest, ACodeIsTheCharacterAfterItsDelimiter) {
  // A piece for the text before the first delimiter comes first in every row, even when it is
  // empty. In the row cut short, E2 80 is followed by a delimiter and so forms no character: E2
  // alone is the code, 80 is text, and the delimiter still opens the next subfield.
  const struct {
    const char *what;
    std::string field;
    CodeForm form;
    std::vector<Piece> pieces;
  } cases[] = {
      {"subfields",
       Marc("$abc$bdef"),
       kOctet,
       {{false, "", ""}, {true, "a", "bc"}, {true, "b", "def"}}},
      {"text before the first delimiter",
       Marc("lead$ax"),
       kOctet,
       {{false, "", "lead"}, {true, "a", "x"}}},
      {"no delimiter", Marc("plain"), kUtf8, {{false, "", "plain"}}},
      {"a character of two octets in UTF-8",
       Marc("$\xC3\xA9x"),
       kUtf8,
       {{false, "", ""}, {true, "\xC3\xA9", "x"}}},
      {"the same octets in MARC-8",
       Marc("$\xC3\xA9x"),
       kOctet,
       {{false, "", ""}, {true, "\xC3", "\xA9x"}}},
      {"a character of three octets",
       Marc("$\xE2\x80\xA6more"),
       kUtf8,
       {{false, "", ""}, {true, "\xE2\x80\xA6", "more"}}},
      {"an octet that begins no character",
       Marc("$\xA7x"),
       kUtf8,
       {{false, "", ""}, {true, "\xA7", "x"}}},
      {"a character cut short",
       Marc("$\xE2\x80$ax"),
       kUtf8,
       {{false, "", ""}, {true, "\xE2", "\x80"}, {true, "a", "x"}}},
      {"a delimiter after a delimiter is its code",
       Marc("$$bx"),
       kOctet,
       {{false, "", ""}, {true, "\x1F", "bx"}}},
      {"an escape sequence and the character after it in MARC-8",
       Marc("$\x1B(Nbx"),
       kMarc8,
       {{false, "", ""}, {true, "\x1B(Nb", "x"}}},
      {"an escape cut short by a delimiter",
       Marc("$\x1B($ax"),
       kMarc8,
       {{false, "", ""}, {true, "\x1B(", ""}, {true, "a", "x"}}},
      {"a delimiter at the end has none",
       Marc("$ax$"),
       kUtf8,
       {{false, "", ""}, {true, "a", "x"}, {true, "", ""}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Split(c.field, c.form), c.pieces);
    std::string joined;
    // Joins the expected pieces, not the result, which checks the row itself; with the comparison
    // above it follows that the split loses no octet either.
    for (const Piece &piece : c.pieces)
      joined += (piece.subfield ? "\x1F" : "") + piece.code + piece.text;
    EXPECT_EQ(joined, c.field);
  }
}

// A rewrite changes the texts and leaves every code as it is, however the text pass would read it.
TEST(SubfieldSplitTest, RewritesTheTextsAndNoCode) {
  std::string out;
  // The first callback receives codes and the second texts, including the "ab" before the first
  // delimiter. The code "a" stays in lower case while its text "ef" becomes "EF". The literals are
  // broken after A9 because "c" and "a" style hex digits would otherwise be read into the escape.
  RewriteSubfields(
      Marc("ab$\xC3\xA9"
           "cd$aef"),
      CodeForm::kUtf8Character, out,
      [](std::string_view code, std::string &to) { to.append(code); },
      [](std::string_view text, std::string &to) {
        for (const char c : text)
          to += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
      });
  EXPECT_EQ(test_support::Shown(out), test_support::Shown(Marc("AB$\xC3\xA9"
                                                               "CD$aEF")));
}

TEST(SubfieldSplitTest, StartsCodeByTheCodeRule) {
  // Octets by position: the pair at 3 and 4 is a delimiter and its code, so 4 starts a code and
  // "b" at 5 is text. In the run at 6, 7 and 8 the last one opens a subfield again, with "c" at 9
  // as its code. The two-octet code after the delimiter at 10 starts at 11, not at 12.
  const std::string field = Marc("x$a$$b$$$c$\xC3\xA9\xC3\xA9\x1E$\xC3\xA9");
  const struct {
    std::size_t at;
    bool code;
  } cases[] = {{0, false}, {2, true},  {4, true},   {5, false},  {8, false},
               {9, true},  {11, true}, {12, false}, {13, false}, {17, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.at);
    EXPECT_EQ(StartsCode(field, c.at, kUtf8), c.code);
  }
}

// A caller's code is one code where the code rule reads all of it, as a character of its set.
TEST(SubfieldSplitTest, OneCodeIsOneWholeCharacter) {
  // C3 alone passes in UTF-8 because an octet that begins no well-formed character stands for
  // itself. The escape sequence without a character after it fails, although a walk does yield it
  // as a code when a delimiter follows at once.
  const struct {
    const char *code;
    CodeForm form;
    bool one;
  } cases[] = {
      {"a", kUtf8, true},         {"ab", kUtf8, false},        {"\xC3\xA9", kUtf8, true},
      {"\xC3", kUtf8, true},      {"\xC3\xA9", kMarc8, false}, {"\xC3\xA9", kOctet, false},
      {"\xC3", kMarc8, true},     {"\x1B(Bb", kMarc8, true},   {"\x1B(B", kMarc8, false},
      {"\x1B(Bb", kOctet, false}, {"", kUtf8, false},          {"\xC3\xA9\xC3\xA9", kUtf8, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(test_support::Shown(c.code));
    EXPECT_EQ(IsOneCode(c.code, c.form), c.one);
  }
  // The list is codes written one after another with no separator, so it has to be read by the
  // code rule and not searched octet by octet.
  EXPECT_TRUE(ListHoldsCode("xa\xC3\xA9", "\xC3\xA9", kUtf8));
  EXPECT_FALSE(ListHoldsCode("xa\xC3\xA9", "\xA9", kUtf8)); // never half a listed character
  // The escaped code matches the listed "b" by its character, as the finders match "d" above.
  EXPECT_TRUE(ListHoldsCode("ab", "\x1B(Bb", kMarc8));
}

} // namespace
} // namespace vellum::field_text
