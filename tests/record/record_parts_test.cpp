#include "record/record_parts.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vellum {
namespace {

// What the one-pass scan must find, octet by octet: every delimiter, and whether no field or
// record terminator stands in the text.
struct Reference {
  std::vector<std::uint32_t> delimiters;
  bool clean = true;
};

Reference ReadOctetByOctet(std::string_view text) {
  Reference found;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\x1F')
      found.delimiters.push_back(static_cast<std::uint32_t>(at));
    if (text[at] == '\x1E' || text[at] == '\x1D')
      found.clean = false;
  }
  return found;
}

void ExpectListedAsRead(std::string_view text) {
  FieldDelimiterList list;
  // A list left over from a longer text is started afresh.
  list.Count = 7;
  list.All = false;
  const Reference reference = ReadOctetByOctet(text);
  EXPECT_EQ(ListFieldDelimiters(text, list), reference.clean);
  // A terminator does not stop the list: a text that holds one is listed whole all the same.
  EXPECT_TRUE(list.All);
  EXPECT_EQ(std::vector<std::uint32_t>(list.At.begin(), list.At.begin() + list.Count),
            reference.delimiters);
}

// Every length up to past four words, with one octet of note at every position: the delimiter,
// the two terminators, the octet beside them that is none of them, octets that differ from them in
// the high bits only, on a plain text and on one of many delimiters.
TEST(FieldDelimiterListTest, EveryOctetOfNoteIsFoundWhereverItStands) {
  const char notable[] = {'\x1F', '\x1E', '\x1D', '\x1C', '\x9F', '\xDF', '\xFF', '\x3F', '\x9E'};
  const std::string backgrounds[] = {std::string(40, 'a'), "ab\x1F"
                                                           "cd\x1F"
                                                           "\x1F"
                                                           "efgh\x1F"
                                                           "ijklmnopqrstu\x1F"
                                                           "vwxyz0123456789\x1F"};
  for (const std::string &background : backgrounds) {
    for (std::size_t length = 0; length <= background.size(); ++length) {
      SCOPED_TRACE(length);
      ExpectListedAsRead(std::string_view(background).substr(0, length));
      for (std::size_t at = 0; at < length; ++at) {
        for (const char octet : notable) {
          std::string text = background.substr(0, length);
          text[at] = octet;
          SCOPED_TRACE(at);
          ExpectListedAsRead(text);
        }
      }
    }
  }
}

// The list holds so many delimiters; a text of more says so, and is still judged whole.
TEST(FieldDelimiterListTest, ATextOfMoreDelimitersThanTheListHoldsSaysSo) {
  struct Case {
    std::size_t delimiters;
    char after;
    bool all;
    bool clean;
  };
  const Case cases[] = {
      {FieldDelimiterList::kMost, 'x', true, true},
      {FieldDelimiterList::kMost + 1, 'x', false, true},
      {FieldDelimiterList::kMost + 1, '\x1E', false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.delimiters);
    std::string text;
    for (std::size_t i = 0; i < c.delimiters; ++i)
      text += "\x1F"
              "a1";
    text += c.after;
    FieldDelimiterList list;
    EXPECT_EQ(ListFieldDelimiters(text, list), c.clean);
    EXPECT_EQ(list.All, c.all);
    ASSERT_EQ(list.Count, FieldDelimiterList::kMost);
    for (std::size_t i = 0; i < list.Count; ++i)
      EXPECT_EQ(list.At[i], i * 3);
  }
}

} // namespace
} // namespace vellum
