/*
 * Checks that RemoveCharactersNotInSet keeps just the octets found in the given set, in their
 * order, and that an empty set leaves nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/utf8_marc_record.h"

namespace vellum {
namespace {

TEST(RemoveCharactersNotInSetTest, KeepsOnlyTheSetInOrder) {
  struct SetCase {
    std::string text;
    std::string set;
    std::string expected;
  };
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
  const std::vector<SetCase> cases = {
      {"ISBN 0-306 (PBK.)", letters, "ISBN 0306 PBK"},
      {"ISBN 0-306 (PBK.)", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789- ", "ISBN 0-306 PBK"},
      {"abc", "", ""},
      {"", letters, ""},
      {"x-x\xC3\xA9", "x\xC3", "xx\xC3"}, // octet by octet
  };
  Utf8MarcRecordClass record;
  for (const SetCase &c : cases) {
    // The method edits its argument in place, so each case works on a copy and c.text stays intact
    // for the failure message.
    std::string text = c.text;
    record.RemoveCharactersNotInSet(text, c.set);
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

} // namespace
} // namespace vellum
