// Records of a real file cut where one of their fields ends: whether the cut falls just before the
// field's terminator, just after it, or before filler, the record is named as cut short with its
// octets and the run fails; every other record is written octet for octet as from the sound file.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "support/convert_fixture.h"
#include "support/marc_fields.h"
#include "support/text_pieces.h"

namespace vellum::cli {
namespace {

using test_support::Lines;
using test_support::RecordsByLength;

// Where the record's field terminators stand, its directory's aside.
std::vector<std::size_t> FieldEnds(const std::string &record) {
  std::vector<std::size_t> ends;
  for (std::size_t at = std::stoul(record.substr(12, 5)); at < record.size(); ++at) {
    if (record[at] == '\x1E')
      ends.push_back(at);
  }
  return ends;
}

class ConvertCutRecordsTest : public test_support::ConvertFixture {};

TEST_F(ConvertCutRecordsTest, ARecordCutWhereAFieldEndsIsNamedAsCutShort) {
  const std::string corpus = std::string(VELLUM_CORPUS_DIR) + "/records/";
  std::ifstream in(corpus + "evergreen/hebrew.marc", std::ios::binary);
  ASSERT_TRUE(in);
  const std::string soundText((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
  const std::vector<std::string> records = RecordsByLength(soundText);
  ASSERT_GE(records.size(), 3u);
  const std::string soundPath = Write("sound.mrc", soundText);
  const Outcome sound = Convert({soundPath}, "marc");
  ASSERT_EQ(sound.status, 0) << sound.err;
  const std::vector<std::string> written = RecordsByLength(sound.out);
  ASSERT_EQ(written.size(), records.size());
  const std::string cutPath = (folder_ / "cut.mrc").string();

  const struct {
    const char *name;
    std::size_t past; // octets kept past the field's text
    const char *after;
  } cuts[] = {
      {"before the field's terminator", 0, ""},
      {"after the field's terminator", 1, ""},
      {"before the field's terminator, a blank after the cut", 0, " "},
  };
  // The first record, a middle one and the last, at the end of every field but the last (a
  // record that lacks only its last field's terminator and its own is mended).
  for (const std::size_t at : {std::size_t{0}, records.size() / 2, records.size() - 1}) {
    const std::vector<std::size_t> ends = FieldEnds(records[at]);
    for (std::size_t field = 0; field + 1 < ends.size(); ++field) {
      for (const auto &cut : cuts) {
        SCOPED_TRACE(std::string(cut.name) + ", record " + std::to_string(at + 1) + ", field " +
                     std::to_string(field + 1));
        std::string text;
        std::size_t first = 0;
        std::string expected;
        for (std::size_t i = 0; i < records.size(); ++i) {
          if (i == at) {
            first = text.size();
            text += records[i].substr(0, ends[field] + cut.past) + cut.after;
          } else {
            text += records[i];
            expected += written[i];
          }
        }
        Write("cut.mrc", text);
        const Outcome result = Convert({cutPath}, "marc");
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, expected);
        // A record that ends at no terminator leaves the filler it ends with to the space
        // between records.
        std::size_t end = ends[field] + cut.past;
        while (cut.past == 0 &&
               std::string_view(" \r\n\t").find(records[at][end - 1]) != std::string_view::npos)
          --end;
        const std::string last = std::to_string(first + end - 1);
        std::size_t named = 0;
        for (const std::string &line : Lines(result.err)) {
          if (line.starts_with("vellumcrafter convert: "))
            continue;
          if (line.find("rejected") != std::string::npos) {
            ++named;
            EXPECT_EQ(line, cutPath + ": record " + std::to_string(at + 1) + " (octets " +
                                std::to_string(first) + " to " + last +
                                ") rejected: Record cut short: its text ends before the data "
                                "its directory describes");
          }
          EXPECT_EQ(line.find("mended"), std::string::npos) << line;
        }
        EXPECT_EQ(named, 1u) << result.err;
      }
    }
  }
}

} // namespace
} // namespace vellum::cli
