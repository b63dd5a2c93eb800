// Damage of the kinds that arrive from other systems, put at every record position of real files
// (a MARC-8 one, a UTF-8 one, one with 880 fields): every record the damage does not touch is
// written octet for octet as from the sound file, and the fault is named once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/convert_fixture.h"
#include "support/record_builders.h"

namespace vellum::cli {
namespace {

using test_support::Digits;

// The record texts of a sound file, one after the other by their lengths.
std::vector<std::string> SplitRecords(const std::string &text) {
  std::vector<std::string> records;
  for (std::size_t at = 0; at + 5 <= text.size();) {
    const std::size_t length = std::stoul(text.substr(at, 5));
    records.push_back(text.substr(at, length));
    at += length;
  }
  return records;
}

std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

enum class Damage {
  kLengthShort,  // the stated length five octets short
  kLengthLong,   // the stated length five octets too long
  kNoTerminator, // the record terminator missing
  kCutShort,     // the record cut a third short, its directory whole, a record after it
  kStrayDigit,   // a digit before the record
  kHeaderLine,   // a line of text before the record
  kRandomOctets, // octets of no record before the record
};

struct DamageCase {
  const char *name;
  Damage damage;
  // Whether the damaged record itself is written as from the sound file: a record whose
  // directory and fields are whole is kept by a load that mends its length and terminator.
  bool damagedKept;
};

constexpr DamageCase kDamages[] = {
    {"length short", Damage::kLengthShort, true},        {"length long", Damage::kLengthLong, true},
    {"terminator missing", Damage::kNoTerminator, true}, {"cut short", Damage::kCutShort, false},
    {"stray digit", Damage::kStrayDigit, true},          {"header line", Damage::kHeaderLine, true},
    {"random octets", Damage::kRandomOctets, true},
};

// Octets of no record: no digit among them starts a record, whatever stands after them.
const std::string kRandomOctets = "\x8F\x1E\xC3(q\x1D\x07\xFF\x1F"
                                  "a9\x1E";

std::string Damaged(const std::vector<std::string> &records, std::size_t at, Damage damage) {
  std::string text;
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::string record = records[i];
    if (i == at) {
      const std::size_t length = record.size();
      switch (damage) {
      case Damage::kLengthShort:
        record.replace(0, 5, Digits(length - 5, 5));
        break;
      case Damage::kLengthLong:
        record.replace(0, 5, Digits(length + 5, 5));
        break;
      case Damage::kNoTerminator:
        record.pop_back();
        break;
      case Damage::kCutShort: {
        const std::size_t base = std::stoul(record.substr(12, 5));
        record.resize(std::max(base + 2, length - length / 3));
        break;
      }
      case Damage::kStrayDigit:
        record = "3" + record;
        break;
      case Damage::kHeaderLine:
        record = "Exported 2023-01-05 from the catalogue\r\n" + record;
        break;
      case Damage::kRandomOctets:
        record = kRandomOctets + record;
        break;
      }
    }
    text += record;
  }
  return text;
}

class ConvertDamageCorpusTest : public test_support::ConvertFixture {};

TEST_F(ConvertDamageCorpusTest, EveryRecordTheDamageDoesNotTouchIsWritten) {
  const std::string corpus = std::string(VELLUM_CORPUS_DIR) + "/records/";
  for (const char *file :
       {"marc4j/brkrtest.mrc", "marc4j/brkrtest_UTF8.mrc", "evergreen/hebrew.marc"}) {
    SCOPED_TRACE(file);
    std::ifstream in(corpus + file, std::ios::binary);
    ASSERT_TRUE(in) << "missing corpus file " << corpus + file;
    const std::string soundText((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
    const std::vector<std::string> records = SplitRecords(soundText);
    ASSERT_GE(records.size(), 8u);
    const std::string soundPath = Write("sound.mrc", soundText);
    const Outcome sound = Convert({soundPath}, "marc");
    ASSERT_EQ(sound.status, 0) << sound.err;
    const std::vector<std::string> written = SplitRecords(sound.out);
    ASSERT_EQ(written.size(), records.size());
    // The sound file's messages (warnings), by the record they name.
    const std::string damagedPath = (folder_ / "damaged.mrc").string();
    std::multiset<std::string> soundLines;
    for (std::string line : Lines(sound.err))
      soundLines.insert(damagedPath + line.substr(soundPath.size()));

    for (const DamageCase &damage : kDamages) {
      for (std::size_t at = 0; at < records.size(); ++at) {
        SCOPED_TRACE(std::string(damage.name) + " at record " + std::to_string(at + 1));
        Write("damaged.mrc", Damaged(records, at, damage.damage));
        const Outcome result = Convert({damagedPath}, "marc");
        std::string expected;
        for (std::size_t i = 0; i < written.size(); ++i) {
          if (i != at || damage.damagedKept)
            expected += written[i];
        }
        EXPECT_EQ(result.out, expected);
        // Every line but the summary is one of the sound file's, or the one that names the
        // fault; the sound file's lines of the records kept are all there, under the same
        // numbers.
        const std::string damagedRecord = damagedPath + ": record " + std::to_string(at + 1);
        std::multiset<std::string> unmatched = soundLines;
        std::vector<std::string> faults;
        for (const std::string &line : Lines(result.err)) {
          if (line.starts_with("vellumcrafter convert: "))
            continue;
          if (const auto found = unmatched.find(line); found != unmatched.end())
            unmatched.erase(found);
          else
            faults.push_back(line);
        }
        EXPECT_EQ(faults.size(), 1u) << result.err;
        if (faults.size() != 1)
          continue;
        const bool stretch = damage.damage == Damage::kStrayDigit ||
                             damage.damage == Damage::kHeaderLine ||
                             damage.damage == Damage::kRandomOctets;
        if (stretch)
          EXPECT_NE(faults[0].find(" skipped: "), std::string::npos) << faults[0];
        else
          EXPECT_TRUE(faults[0].starts_with(damagedRecord +
                                            (damage.damagedKept ? ": warning: " : " (octets ")))
              << faults[0];
        for (const std::string &line : unmatched) {
          // Only the rejected record's own warnings may be missing.
          EXPECT_FALSE(damage.damagedKept) << line;
          EXPECT_TRUE(line.starts_with(damagedRecord + ":")) << line;
        }
      }
    }
  }
}

} // namespace
} // namespace vellum::cli
