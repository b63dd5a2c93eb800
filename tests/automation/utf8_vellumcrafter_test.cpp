#include "vellumcrafter/utf8_vellumcrafter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/record_builders.h"
#include "vellumcrafter/dispatch.h"

namespace vellum {
namespace {

using test_support::kSf;

// Every member the public header declares is reachable late bound by the same name.
TEST(PublicClass, EveryDeclaredMemberIsInTheMemberTable) {
  std::ifstream in(std::string(VELLUM_SOURCE_DIR) + "/include/vellumcrafter/utf8_vellumcrafter.h");
  ASSERT_TRUE(in) << "public header not found";
  std::stringstream text;
  text << in.rdbuf();
  const std::string header = text.str();
  const std::size_t from = header.find("public:");
  const std::size_t to = header.find("private:");
  ASSERT_TRUE(from != std::string::npos && to != std::string::npos && from < to);
  const std::string body = header.substr(from, to - from);
  std::set<std::string> tableNames;
  for (const MemberSpec &m : MemberTable())
    tableNames.insert(std::string(m.name));
  const std::set<std::string> notMembers = {
      "Utf8Vellumcrafter",     "HasRecordObject",      "HasFileReader", "IsMarcErrorText",
      "FileEndedInsideRecord", "MarcRecordOutInPlace", "operator"};
  const std::regex declaration(R"(\b([A-Za-z_][A-Za-z0-9_]*)\()");
  int declared = 0;
  for (std::sregex_iterator it(body.begin(), body.end(), declaration), end; it != end; ++it) {
    const std::string name = (*it)[1];
    if (notMembers.count(name) || name == "const")
      continue;
    ++declared;
    EXPECT_TRUE(tableNames.count(name)) << name << " is declared but not in the member table";
  }
  EXPECT_GT(declared, 40);
}

TEST(PublicClass, CreatesTheRecordObjectOnFirstUse) {
  Utf8Vellumcrafter o;
  EXPECT_FALSE(o.HasRecordObject());
  EXPECT_EQ(o.MarcRecordFormat(), "B");
  EXPECT_TRUE(o.HasRecordObject());
}

struct StuffCase {
  Variant start;
  const char *expected;
};

TEST(PublicClass, SafeStuffConvertsItsStartBeforeTheCall) {
  const StuffCase cases[] = {
      {Variant(Long{3}), "abX"}, {Variant("3"), "abX"},  {Variant(3.0), "abX"},
      {Variant(2.5), "aXc"},     {Variant(3.5), "abcX"},
  };
  Utf8Vellumcrafter o;
  for (const auto &c : cases)
    EXPECT_EQ(o.SafeStuff("abc", c.start, 1, "X"), c.expected);
  for (const auto &[start, error] :
       {std::pair{Variant("abc"), 13}, {Variant(""), 13}, {Variant(Null{}), 94}}) {
    try {
      o.SafeStuff("abc", start, 1, "X");
      ADD_FAILURE() << "no error";
    } catch (const AutomationError &e) {
      EXPECT_EQ(e.Number(), error);
    }
  }
}

TEST(PublicClass, ReplaceCharactersNeverCollapsesBlanks) {
  Utf8Vellumcrafter o;
  EXPECT_EQ(o.ReplaceCharacters("a--b", "-", " "), "a  b");
}

TEST(PublicClass, ByReferenceArgumentsComeBackLateBound) {
  Utf8Vellumcrafter o;
  std::vector<Variant> args{Variant(kSf + "a Abc " + kSf + "bDef"), Variant("b"), Variant("old")};
  EXPECT_EQ(Invoke(o, "ExtractSubfield", InvokeKind::Call, args), Variant(Long{10}));
  EXPECT_EQ(args[2], Variant("Def"));
}

} // namespace
} // namespace vellum
