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

} // namespace
} // namespace vellum::field_text
