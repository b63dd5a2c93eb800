#include "translate/fixed_list.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace vellum {
namespace {

std::string Contents(const FixedList<char, 4> &list) {
  return {list.Items().begin(), list.Items().end()};
}

TEST(FixedListTest, InsertPutsTheItemAtItsPositionAndMovesTheRestUp) {
  const struct {
    std::size_t at;
    char item;
    const char *after;
  } steps[] = {
      {0, 'c', "c"},    // into the empty list
      {0, 'a', "ac"},   // at the front
      {2, 'd', "acd"},  // at the end
      {1, 'b', "abcd"}, // in the middle, filling the list
  };
  FixedList<char, 4> list;
  for (const auto &step : steps) {
    SCOPED_TRACE(testing::Message() << "insert " << step.item << " at " << step.at);
    list.Insert(step.at, step.item);
    EXPECT_EQ(Contents(list), step.after);
    EXPECT_EQ(list.Size(), list.Items().size());
  }
}

TEST(FixedListTest, AFullListRefusesAnItemAndStaysAsItWas) {
  FixedList<char, 4> list;
  for (char item : std::string("wxyz"))
    list.Insert(list.Size(), item);
  EXPECT_THROW(list.Insert(0, 'v'), const char *);
  EXPECT_EQ(Contents(list), "wxyz");
}

// The look-up tables are built in constant evaluation, where the list works as it does at run
// time.
constexpr FixedList<int, 3> kBuilt = [] {
  FixedList<int, 3> list;
  list.Insert(0, 3);
  list.Insert(0, 1);
  list.Insert(1, 2);
  return list;
}();
static_assert(kBuilt.Size() == 3 && kBuilt.Items()[0] == 1 && kBuilt.Items()[1] == 2 &&
              kBuilt.Items()[2] == 3);

} // namespace
} // namespace vellum
