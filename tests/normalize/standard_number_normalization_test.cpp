/*
 * Checks that the tag chooses how a standard number is normalized.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/utf8_marc_record.h"

namespace vellum {
namespace {

TEST(NormalizeStandardNumberTest, MatchingForms) {
  struct NumberCase {
    const char *tag;
    const char *text;
    const char *expected;
  };
  // Hyphens vanish in 020 but become blanks in 022: "0-12-3" gives "0123", "12-34" gives "12 34".
  // In 035 a closed parenthesized prefix goes when it opens the text, so "ocm(1)23" and the
  // unclosed "(abc" keep theirs.
  const std::vector<NumberCase> cases = {
      {"020", "0-12-3 (pbk.)", "0123 PBK"},
      {"020", " isbn  0306 ", "ISBN 0306"},
      {"010", "  n  79-21164 ", "N 7921164"},
      {"022", "12-34", "12 34"},
      {"022", " 0378-5955 (print)", "0378 5955 PRINT"},
      {"035", "(ABC)123", "123"},
      {"035", " (OCoLC) ocm123 ", "OCM123"},
      {"035", "ocm(1)23", "OCM(1)23"},
      {"035", "(abc", "(ABC"},
      {"024", "  12-34 x  ", "12-34 x"},
      {"", " a ", "a"},
  };
  Utf8MarcRecordClass record;
  for (const NumberCase &c : cases) {
    const std::string tag = c.tag;
    const std::string text = c.text;
    EXPECT_EQ(record.NormalizeStandardNumber(tag, text), c.expected) << c.tag << " " << c.text;
  }
}

} // namespace
} // namespace vellum
