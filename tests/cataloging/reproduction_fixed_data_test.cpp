// 533 $7 and 539: the fixed-length reproduction data both ways.
#include "cataloging/reproduction_fixed_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "record/utf8_marc_record.h"
#include "support/marc_fields.h"
#include "support/record_builders.h"

namespace vellum {
namespace {

using test_support::Marc;
using test_support::Shown;

struct Case {
  const char *in;  // "$" for the delimiter, "_" for a blank
  const char *out; // the same
};

std::string Readable(const char *text) {
  std::string s = Marc(text);
  for (char &c : s)
    if (c == '_')
      c = ' ';
  return s;
}

std::string Blanks(std::string s) {
  for (char &c : s)
    if (c == ' ')
      c = '_';
  return Shown(s);
}

TEST(ReproductionFixedDataTest, SubfieldSevenTo539) {
  const Case cases[] = {
      {"$7s1982____nyu__a", "$as$b1982$dnyu$ga"},
      {"s1982____nyu__a", "$as$b1982$dnyu$ga"},
      {"s1982", "$as$b1982"},
      // Too short for date 1: the elements stop there.
      {"s198", "$as"},
      // A two-letter place followed by a blank is short of its width.
      {"s19821985fr_mra", "$as$b1982$c1985$em$fr$ga"},
      {"s____1985nyu__a", "$as$c1985$dnyu$ga"},
      {"s||||1985nyu__a", "$as$b||||$c1985$dnyu$ga"},
      // A date with a blank at one end is short; a blank inside keeps the width.
      {"s_1989_85nyu__a", "$as$c9_85$dnyu$ga"},
      {"", ""},
      {"$7", ""},
      {"$7___", ""},
      // Trailing blanks go only when the text brings its own delimiter.
      {"$7s1982____nyu__a____", "$as$b1982$dnyu$ga"},
      {"s1982____nyu__a_extra", "$as$b1982$dnyu$ga"},
      {"_", ""},
      // Elements up to the first one the text does not reach.
      {"s1982____nyu", "$as$b1982$dnyu"},
      {"s1982____ny", "$as$b1982"},
  };
  Utf8MarcRecordClass record;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Blanks(record.Convert533Sfd7To539(Readable(c.in))), c.out);
  }
}

TEST(ReproductionFixedDataTest, FieldToSubfieldSeven) {
  const Case cases[] = {
      {"$as$b1982$dnyu$ga", "s1982____nyu__a"},
      // Short contents are padded with the fill character.
      {"$as$b198$dfr", "s198|____fr|___"},
      {"s", "s______________"},
      {"", "|______________"},
      // A final subfield with nothing in it writes nothing.
      {"$as$b1982$c", "s1982__________"},
      {"$as$b1982$", "s1982__________"},
      {"$a", "_______________"},
      {"$", "_______________"},
      {"$as$x99$bABCDEFG", "sABCD__________"},
      // Leading blanks stay and count; trailing ones go before the padding.
      {"$as$b_82_$dnyu", "s_82|____nyu___"},
      // An empty subfield in the middle is padded all through.
      {"$a$b1982", "|1982__________"},
      // The later of two subfields of one code wins.
      {"$as$b1982$b1999$gr", "s1999_________r"},
      {"text$b1982$c1985$e", "t19821985______"},
  };
  Utf8MarcRecordClass record;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Blanks(record.Convert539To533Sfd7(Readable(c.in))), c.out);
  }
}

TEST(ReproductionFixedDataTest, ElementsThatFillTheirWidthRoundTrip) {
  Utf8MarcRecordClass record;
  for (const char *field : {"$as$b1982$dnyu$ga", "$am$b1982$c1985$dfr|$ek$fr$gb", "$a|"}) {
    SCOPED_TRACE(field);
    const std::string back = record.Convert533Sfd7To539(record.Convert539To533Sfd7(Marc(field)));
    EXPECT_EQ(Shown(back), field);
  }
}

// The core takes its delimiter and fill from the caller.
TEST(ReproductionFixedDataTest, CoreUsesTheGivenDelimiterAndFill) {
  EXPECT_EQ(cataloging::ReproductionDataTo539("#7s1982", '#'), "#as#b1982");
  EXPECT_EQ(cataloging::ReproductionDataFrom539("#as#b19", '#', '*'), "s19**          ");
}

// The one 533 $7 of the corpus, a UMI reproduction of an early English book, as a 539 and back.
TEST(ReproductionFixedDataTest, SubfieldSevenOfARealRecord) {
  const std::string bytes = test_support::ReadFileBytes(std::filesystem::path(VELLUM_CORPUS_DIR) /
                                                        "records/solrmarc/1156470.mrc");
  ASSERT_FALSE(bytes.empty()) << "missing corpus file records/solrmarc/1156470.mrc";
  std::string subfield7;
  for (const std::string_view record : test_support::RecordsOf(bytes))
    for (const test_support::DirectoryField &field : test_support::FieldsOf(record))
      if (field.tag == "533" && field.text.find(test_support::kSf + "7") != std::string::npos)
        subfield7 = field.text.substr(field.text.find(test_support::kSf + "7"));
  ASSERT_EQ(Blanks(subfield7), "$7s1999____miun_s");

  Utf8MarcRecordClass record;
  const std::string field539 = record.Convert533Sfd7To539(subfield7);
  EXPECT_EQ(Shown(field539), "$as$b1999$dmiu$en$gs");
  EXPECT_EQ(record.Convert539To533Sfd7(field539), subfield7.substr(2));
}

} // namespace
} // namespace vellum
