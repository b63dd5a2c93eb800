#include "convert.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "record/record_text_builder.h"
#include "record/utf8_marc_record.h"

namespace vellum::cli {
namespace {

namespace fs = std::filesystem;
using namespace record_text_test;

class ConvertTest : public ::testing::Test {
protected:
  void SetUp() override {
    path_ = (fs::temp_directory_path() /
             ("vellum_convert_test_" +
              std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".mrc"))
                .string();
  }
  void TearDown() override { fs::remove(path_); }

  std::string path_;
};

TEST_F(ConvertTest, WritesEveryAcceptedRecordInOrderAndNamesTheRejected) {
  // Enough records for the output to pass the size at which it is written out in pieces.
  constexpr int kRecords = 600;
  constexpr int kRejected = 301;
  std::string file;
  std::string expected;
  for (int number = 1; number <= kRecords; ++number) {
    if (number == kRejected) {
      // A length the reader takes, and no base address.
      file += "00060" + std::string(55, 'x');
      continue;
    }
    const std::string text = BuildRecordText(
        kBookLeader, {{"001", "ocm" + std::to_string(number)},
                      {"008", Book008()},
                      {"245", "10" + kSf + "aTitle number " + std::to_string(number) + " /" + kSf +
                                  "cby someone."},
                      {"100", "1 " + kSf + "aSmith, John."}});
    file += text;
    Utf8MarcRecordClass record;
    record.MarcRecordIn(text);
    expected += record.MarcRecordOut();
  }
  std::ofstream(path_, std::ios::binary) << file;
  ASSERT_GT(expected.size(), std::size_t{1} << 16);

  ConvertOptions options;
  options.files = {path_};
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunConvert(options, out, err, false), 1);
  EXPECT_EQ(out.str(), expected);
  EXPECT_NE(err.str().find(path_ + ": record " + std::to_string(kRejected) +
                           " rejected: Base address of data unacceptable\n"),
            std::string::npos)
      << err.str();
  EXPECT_NE(err.str().find(std::to_string(kRecords - 1) + " records written, 1 rejected"),
            std::string::npos)
      << err.str();
}

TEST_F(ConvertTest, EmptyFileWritesNothing) {
  std::ofstream(path_, std::ios::binary) << "";
  ConvertOptions options;
  options.files = {path_};
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunConvert(options, out, err, false), 0);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "");
}

} // namespace
} // namespace vellum::cli
