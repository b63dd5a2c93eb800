#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"

namespace vellum {
namespace {

using namespace test_support;

// The smallest acceptable record: a 24-octet leader, one directory entry and its terminator
// (base address 37), one 11-octet control field and its terminator, the record terminator.
std::string Smallest() { return BuildRecordText(kBookLeader, {{"001", "12345678901"}}); }

TEST(IsMarcTest, SmallestRecordPasses) {
  const std::string text = Smallest();
  ASSERT_EQ(text.size(), 50u);
  Utf8MarcRecordClass record;
  EXPECT_TRUE(record.IsMarc(text));
  EXPECT_EQ(record.IsMarcErrorText(), "");
}

TEST(IsMarcTest, EachTestFailsWithItsMessage) {
  struct Case {
    const char *name;
    std::function<std::string()> text;
    const char *message;
  };
  const Case cases[] = {
      {"49 octets", [] { return Smallest().substr(1); }, "Too short to be a MARC record"},
      {"blank in the length", [] { return Smallest().replace(2, 1, " "); },
       "First 5 characters not all numeric"},
      {"letter in the length", [] { return Smallest().replace(4, 1, "x"); },
       "First 5 characters not all numeric"},
      {"length one more than the text", [] { return Smallest().replace(0, 5, "00051"); },
       "Record length in leader does not match actual record length"},
      {"base address past the length", [] { return Smallest().replace(12, 5, "00051"); },
       "Base address of data longer than record length"},
      {"base address 0", [] { return Smallest().replace(12, 5, "00000"); },
       "Base address of data unacceptable"},
      {"base address not a number", [] { return Smallest().replace(12, 5, "abcde"); },
       "Base address of data unacceptable"},
      {"base address one short", [] { return Smallest().replace(12, 5, "00036"); },
       "Directory does not end with end-of-field character"},
      // Test 4 lets a base address equal to the length through; the octet before it is then the
      // record terminator.
      {"base address equal to the length", [] { return Smallest().replace(12, 5, "00050"); },
       "Directory does not end with end-of-field character"},
      {"no record terminator", [] { return Smallest().replace(49, 1, "x"); },
       "Record does not end with end-of-record character"},
      {"last field not ended", [] { return Smallest().replace(48, 1, "x"); },
       "Last field does not end with end-of-field character"},
      // The octet before the base address is a field's terminator, not the directory's.
      {"base address just past the field's terminator",
       [] { return Smallest().replace(12, 5, "00049"); },
       "Base address of data does not follow the directory: its fields end on their terminators "
       "only read from the directory's end"},
      {"the same, the field's length one more",
       [] { return Smallest().replace(12, 5, "00049").replace(27, 4, "0013"); },
       "Base address of data does not follow the directory: no field ends on its terminator read "
       "from it or from the directory's end"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    EXPECT_FALSE(record.IsMarc(c.text()));
    EXPECT_EQ(record.IsMarcErrorText(), c.message);
  }
}

TEST(IsMarcTest, PassingTextsBeyondTheStrictForm) {
  struct Case {
    const char *name;
    std::string text;
  };
  const Case cases[] = {
      // Only a text shorter than its stated length is refused.
      {"text longer than its length", Smallest().insert(48, "more data")},
      // Blanks in a number are skipped.
      {"blank inside the base address", Smallest().replace(12, 5, "00 37")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    EXPECT_TRUE(record.IsMarc(c.text));
    EXPECT_EQ(record.IsMarcErrorText(), "");
  }
}

TEST(IsMarcTest, ClearsTheMessageAndChangesNothingElse) {
  Utf8MarcRecordClass record;
  EXPECT_FALSE(record.IsMarc("short"));
  EXPECT_EQ(record.IsMarcErrorText(), "Too short to be a MARC record");
  EXPECT_TRUE(record.IsMarc(Smallest()));
  EXPECT_EQ(record.IsMarcErrorText(), "");
  EXPECT_EQ(record.Leader(), "");
  EXPECT_EQ(record.MarcRecordIn(), "");
  EXPECT_EQ(record.FldPointer(), -1);
}

} // namespace
} // namespace vellum
