#include <gtest/gtest.h>

#include <string>

#include "record/combining_mark_lists.h"
#include "record/combining_mark_queue.h"

namespace vellum::combining_marks {
namespace {

// UTF-8 of the marks used below.
constexpr std::string_view kGrave = "\xCC\x80";      // 230
constexpr std::string_view kAcute = "\xCC\x81";      // 230
constexpr std::string_view kDotBelow = "\xCC\xA3";   // 220
constexpr std::string_view kUnderscore = "\xCC\xB2"; // 220
constexpr std::string_view kCedilla = "\xCC\xA7";    // 202
constexpr std::string_view kHighComma = "\xCC\x95";  // 232

std::string Flushed(MarkQueue &queue) {
  std::string out;
  queue.FlushInto(out);
  return out;
}

TEST(CombiningMarkQueueTest, FlushesByAscendingClassAndOneClassInTheOrderQueued) {
  const struct {
    const char *name;
    std::vector<std::string_view> queued;
    std::string flushed;
  } cases[] = {
      {"empty", {}, ""},
      {"one mark", {kAcute}, std::string(kAcute)},
      {"cedilla before acute", {kAcute, kCedilla}, std::string(kCedilla) + std::string(kAcute)},
      // Stacked accents of one class keep the order in which they were written.
      {"acute then grave", {kAcute, kGrave}, std::string(kAcute) + std::string(kGrave)},
      {"grave then acute", {kGrave, kAcute}, std::string(kGrave) + std::string(kAcute)},
      {"dot below then cedilla",
       {kDotBelow, kCedilla},
       std::string(kCedilla) + std::string(kDotBelow)},
      {"two of class 220 keep their order",
       {kUnderscore, kDotBelow},
       std::string(kUnderscore) + std::string(kDotBelow)},
      {"232 after 230, 202 first",
       {kHighComma, kAcute, kCedilla, kGrave},
       std::string(kCedilla) + std::string(kAcute) + std::string(kGrave) + std::string(kHighComma)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    MarkQueue queue;
    for (const std::string_view mark : c.queued) {
      queue.Push(mark, ClassOfUtf8Mark(mark));
    }
    EXPECT_EQ(Flushed(queue), c.flushed);
    EXPECT_TRUE(queue.Empty());
    EXPECT_EQ(Flushed(queue), "");
  }
}

TEST(CombiningMarkQueueTest, HoldsAnyNumberOfMarks) {
  MarkQueue queue;
  std::string expected;
  for (int i = 0; i < 40; ++i) {
    queue.Push(i % 2 ? kAcute : kGrave, 230);
    expected += i % 2 ? kAcute : kGrave;
  }
  EXPECT_EQ(queue.Size(), 40u);
  EXPECT_EQ(Flushed(queue), expected);
}

TEST(CombiningMarkQueueTest, ClassInListReadsTheThreeDigitsAfterTheMark) {
  EXPECT_EQ(ClassInList("\xE2", kMarc8Classes.View()), 230);
  EXPECT_EQ(ClassInList("\xF0", kMarc8Classes.View()), 202);
  EXPECT_EQ(ClassInList("\xED", kMarc8Classes.View()), 232);
  EXPECT_EQ(ClassInList(kDotBelow, kUtf8Classes.View()), 220);
  EXPECT_EQ(ClassInList("\xCD\x85", kUtf8Classes.View()), 220); // ypogegrammeni
  EXPECT_EQ(ClassInList("A", kMarc8Classes.View()), 0);
  EXPECT_EQ(ClassInList("", kMarc8Classes.View()), 0);
  EXPECT_EQ(ClassInList("\xE2", "\xE2"
                                "23"),
            0); // a list cut short
}

// The look-up by code point answers exactly for the marks of the UTF-8 class list.
TEST(CombiningMarkQueueTest, ClassOfUtf8MarkAgreesWithTheClassList) {
  const std::string_view list = kUtf8Classes.View();
  int marks = 0;
  for (std::size_t at = 0; at < list.size(); ++marks) {
    const std::size_t length = static_cast<unsigned char>(list[at]) >= 0xE0 ? 3 : 2;
    const std::string_view mark = list.substr(at, length);
    EXPECT_EQ(ClassOfUtf8Mark(mark), ClassInList(mark, list)) << marks;
    at += length + 3;
  }
  EXPECT_EQ(marks, 33);
  for (const std::string_view other :
       {"A", "\xC3\xA9", "\xCC\x96", "\xCD\xAF", "\xEF\xB8\xA4", "\xCC", "\xE2\x80\x8F", ""}) {
    EXPECT_EQ(ClassOfUtf8Mark(other), 0) << other;
  }
}

} // namespace
} // namespace vellum::combining_marks
