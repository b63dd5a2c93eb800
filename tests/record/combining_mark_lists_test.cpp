#include "record/combining_mark_lists.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "record/utf8_char.h"

namespace vellum::combining_marks {
namespace {

// The combining class that follows a mark in a class list, as the translators look it up.
std::string ClassOf(std::string_view classes, const std::string &mark) {
  const auto at = classes.find(mark);
  return at == std::string_view::npos ? "" : std::string(classes.substr(at + mark.size(), 3));
}

TEST(CombiningMarkListsTest, ListsAndClasses) {
  EXPECT_EQ(kMarc8Above.View(),
            "\xE2\xEE\xEA\xE6\xEF\xE3\xFE\xED\xE7\xE1\xE9\xEB\xEC\xE5\xE0\xE4\xFA\xFB\xE8");
  EXPECT_EQ(kMarc8Below.View(), "\xF0\xF8\xF4\xF2\xF3\xF7\xF1\xF6\xF5\xF9");
  EXPECT_TRUE(kUtf8Above.View().starts_with("\xCC\x81\xCC\x8B"));
  EXPECT_TRUE(kUtf8Above.View().ends_with("\xCC\x88\xCD\x82\xCD\x83\xCD\x84"));
  EXPECT_EQ(kUtf8Above.View().size(), 15 * 2 + 4 * 3 + 3 * 2u);
  EXPECT_EQ(kUtf8Below.View(), "\xCC\xA7\xCC\x9C\xCC\xA5\xCC\xA3\xCC\xA4\xCC\xA6\xCC\xA8"
                               "\xCC\xB2\xCC\xB3\xCC\xAE\xCD\x85");
  EXPECT_EQ(kMarc8Classes.View().size(), 29 * 4u);
  EXPECT_TRUE(kMarc8Classes.View().starts_with("\xE0"
                                               "230\xE1"
                                               "230"));

  const std::map<std::string, std::string> marc8 = {
      {"\xE2", "230"}, {"\xED", "232"}, {"\xF1", "202"}, {"\xF6", "220"},
      {"\xFA", "220"}, {"\xFB", "220"}, {"\xFE", "230"}, {"\xEF", "230"},
  };
  for (const auto &[mark, combiningClass] : marc8) {
    EXPECT_EQ(ClassOf(kMarc8Classes.View(), mark), combiningClass);
  }
  const std::map<std::string, std::string> utf8 = {
      {"\xCD\x84", "230"}, {"\xCD\x85", "220"},     {"\xCC\x95", "232"},
      {"\xCC\x81", "230"}, {"\xEF\xB8\xA2", "220"}, {"\xCC\x93", "230"},
  };
  for (const auto &[mark, combiningClass] : utf8) {
    EXPECT_EQ(ClassOf(kUtf8Classes.View(), mark), combiningClass);
  }
}

// The translators queue a mark only when the above or below list holds it, and then read its class
// from the class list: every mark of those lists must have its class there, and nothing more.
TEST(CombiningMarkListsTest, EveryMarkAboveOrBelowHasAClass) {
  static_assert(kMarc8Classes.View().size() == 29 * 4, "the lists are built at compile time");
  struct Case {
    const char *form;
    std::string_view above;
    std::string_view below;
    std::string_view classes;
  };
  const Case cases[] = {
      {"MARC-8", kMarc8Above.View(), kMarc8Below.View(), kMarc8Classes.View()},
      {"UTF-8", kUtf8Above.View(), kUtf8Below.View(), kUtf8Classes.View()},
  };
  const Utf8CharClass character;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.form);
    const bool utf8 = std::string_view(c.form) == "UTF-8";
    std::set<std::string> above;
    std::size_t classListSize = 0;
    for (std::string_view list : {c.above, c.below}) {
      for (std::size_t at = 0; at < list.size();) {
        const std::size_t length =
            utf8 ? static_cast<std::size_t>(character.Utf8CharOctets(std::string(list.substr(at))))
                 : 1;
        const std::string mark(list.substr(at, length));
        EXPECT_EQ(ClassOf(c.classes, mark).size(), 3u) << Text2HexString(mark);
        EXPECT_TRUE(list == c.above ? above.insert(mark).second : !above.contains(mark))
            << Text2HexString(mark) << " is listed twice";
        classListSize += mark.size() + 3;
        at += length;
      }
    }
    EXPECT_EQ(c.classes.size(), classListSize);
  }
  // The MARC-8 class list runs in ascending order of the octet.
  for (std::size_t at = 4; at < kMarc8Classes.View().size(); at += 4) {
    EXPECT_LT(static_cast<unsigned char>(kMarc8Classes.View()[at - 4]),
              static_cast<unsigned char>(kMarc8Classes.View()[at]));
  }
}

} // namespace
} // namespace vellum::combining_marks
