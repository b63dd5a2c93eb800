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

struct Seen {
  std::size_t offset;
  std::string code;
  std::string text;
  bool operator==(const Seen &) const = default;
};

void PrintTo(const Seen &seen, std::ostream *out) {
  *out << "{" << seen.offset << ", \"" << seen.code << "\", \"" << seen.text << "\"}";
}

Seen SeenOf(const SubfieldView &subfield) {
  return {subfield.offset, std::string(subfield.code), std::string(subfield.text)};
}

std::vector<Seen> Forward(std::string_view field) {
  std::vector<Seen> seen;
  for (auto subfield = FirstSubfield(field); subfield; subfield = NextSubfield(field, *subfield))
    seen.push_back(SeenOf(*subfield));
  return seen;
}

std::vector<Seen> Backward(std::string_view field) {
  std::vector<Seen> seen;
  for (auto subfield = LastSubfield(field); subfield; subfield = PreviousSubfield(field, *subfield))
    seen.insert(seen.begin(), SeenOf(*subfield));
  return seen;
}

struct WalkCase {
  const char *what;
  std::string field;
  std::vector<Seen> subfields;
};

const WalkCase kWalkCases[] = {
    {"empty text", Marc(""), {}},
    {"no delimiter", Marc("plain text"), {}},
    {"one subfield", Marc("$abc"), {{0, "a", "bc"}}},
    {"two subfields", Marc("$abc$bdef"), {{0, "a", "bc"}, {4, "b", "def"}}},
    {"text before the first delimiter belongs to none", Marc("lead$ax"), {{4, "a", "x"}}},
    {"a delimiter at the very end has no code", Marc("$ax$"), {{0, "a", "x"}, {3, "", ""}}},
    {"a lone delimiter", Marc("$"), {{0, "", ""}}},
    {"a delimiter right after a delimiter is no code", Marc("$$bx"), {{0, "", ""}, {1, "b", "x"}}},
    {"empty subfields", Marc("$a$b"), {{0, "a", ""}, {2, "b", ""}}},
    {"nothing is trimmed", Marc("$  a b "), {{0, " ", " a b "}}},
    {"the code is one octet, also a UTF-8 lead",
     Marc("$a\xC3\xA9$\xC3\xA9x"),
     {{0, "a", "\xC3\xA9"}, {4, "\xC3", "\xA9x"}}},
    {"terminators are text", Marc("$a\x1E\x1D"), {{0, "a", "\x1E\x1D"}}},
};

TEST(SubfieldWalkTest, ForwardAndBackwardSeeTheSameSubfields) {
  for (const WalkCase &c : kWalkCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Forward(c.field), c.subfields);
    EXPECT_EQ(Backward(c.field), c.subfields);
  }
}

TEST(SubfieldWalkTest, SubfieldsTileTheTextFromTheFirstDelimiter) {
  for (const WalkCase &c : kWalkCases) {
    SCOPED_TRACE(c.what);
    const std::string_view field = c.field;
    std::size_t expectedOffset = field.find('\x1F');
    for (auto subfield = FirstSubfield(field); subfield;
         subfield = NextSubfield(field, *subfield)) {
      EXPECT_EQ(subfield->offset, expectedOffset);
      EXPECT_EQ(subfield->code.data(), field.data() + subfield->offset + 1);
      EXPECT_EQ(subfield->text.data(), field.data() + subfield->TextOffset());
      expectedOffset = subfield->End();
    }
    if (expectedOffset != std::string_view::npos) {
      EXPECT_EQ(expectedOffset, field.size());
    }
  }
}

TEST(SubfieldWalkTest, SubfieldAtOnlyWhereADelimiterStands) {
  const std::string stored = Marc("x$ab");
  const std::string_view field = stored;
  EXPECT_FALSE(SubfieldAt(field, 0));
  EXPECT_FALSE(SubfieldAt(field, 2));
  EXPECT_FALSE(SubfieldAt(field, 9));
  ASSERT_TRUE(SubfieldAt(field, 1));
  EXPECT_EQ(SeenOf(*SubfieldAt(field, 1)), (Seen{1, "a", "b"}));
}

TEST(SubfieldWalkTest, FindsByCodeFromEitherEnd) {
  const std::string stored = Marc("$6880-01$a1$b2$a3$$c");
  const std::string_view field = stored;
  struct Case {
    const char *what;
    std::optional<SubfieldView> found;
    std::optional<Seen> expected;
  };
  const Case cases[] = {
      {"first $a", FindSubfield(field, 'a'), Seen{8, "a", "1"}},
      {"first $6 at the start", FindSubfield(field, '6'), Seen{0, "6", "880-01"}},
      {"$a from inside the first $a", FindSubfield(field, 'a', 9), Seen{14, "a", "3"}},
      {"$a from its own delimiter", FindSubfield(field, 'a', 14), Seen{14, "a", "3"}},
      {"last $a", FindLastSubfield(field, 'a'), Seen{14, "a", "3"}},
      {"last $6 is the first", FindLastSubfield(field, '6'), Seen{0, "6", "880-01"}},
      {"a code after an empty subfield", FindSubfield(field, 'c'), Seen{18, "c", ""}},
      {"no $z", FindSubfield(field, 'z'), std::nullopt},
      {"no $z from the end", FindLastSubfield(field, 'z'), std::nullopt},
      {"nothing past the end", FindSubfield(field, 'a', 99), std::nullopt},
      {"the delimiter is never a code", FindSubfield(field, '\x1F'), std::nullopt},
      {"nor from the end", FindLastSubfield(field, '\x1F'), std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.found.has_value(), c.expected.has_value());
    if (c.found) {
      EXPECT_EQ(SeenOf(*c.found), *c.expected);
    }
  }
}

// ---- The split that stores and translates ----

struct Piece {
  bool subfield;
  std::string code;
  std::string text;
  bool operator==(const Piece &) const = default;
};

void PrintTo(const Piece &piece, std::ostream *out) {
  *out << "{" << piece.subfield << ", \"" << test_support::Shown(piece.code) << "\", \""
       << test_support::Shown(piece.text) << "\"}";
}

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
  constexpr CodeForm kOctet = CodeForm::kOctet;
  constexpr CodeForm kUtf8 = CodeForm::kUtf8Character;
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
      {"a delimiter at the end has none",
       Marc("$ax$"),
       kUtf8,
       {{false, "", ""}, {true, "a", "x"}, {true, "", ""}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Split(c.field, c.form), c.pieces);
    std::string joined;
    for (const Piece &piece : c.pieces)
      joined += (piece.subfield ? "\x1F" : "") + piece.code + piece.text;
    EXPECT_EQ(joined, c.field);
  }
}

// A rewrite changes the texts and leaves every code as it is, however the text pass would read it.
TEST(SubfieldSplitTest, RewritesTheTextsAndNoCode) {
  std::string out;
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

TEST(SubfieldSplitTest, StartsCodeWhereTheDelimiterBeforeIsNoCode) {
  const std::string field = Marc("x$a$$b$$$c");
  const struct {
    std::size_t at;
    bool code;
  } cases[] = {{0, false}, {2, true}, {4, true}, {5, false}, {8, false}, {9, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.at);
    EXPECT_EQ(StartsCode(field, c.at), c.code);
  }
}

} // namespace
} // namespace vellum::field_text
