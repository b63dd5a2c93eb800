// Damage of the kinds that arrive from other systems, put at every record position of real files
// (a MARC-8 one, a UTF-8 one, one with 880 fields): every record the damage does not touch is
// written octet for octet as from the sound file, and the fault is named once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/convert_fixture.h"
#include "support/marc_fields.h"
#include "support/record_builders.h"
#include "support/text_pieces.h"

namespace vellum::cli {
namespace {

using test_support::Digits;
using test_support::Lines;
using test_support::RecordsByLength;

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
    const std::vector<std::string> records = RecordsByLength(soundText);
    ASSERT_GE(records.size(), 8u);
    const std::string soundPath = Write("sound.mrc", soundText);
    const Outcome sound = Convert({soundPath}, "marc");
    ASSERT_EQ(sound.status, 0) << sound.err;
    const std::vector<std::string> written = RecordsByLength(sound.out);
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

// Damage of more kinds, at the first, a middle and the last record of three files, in plain
// files and in segmented ones: no record is made up, none that the damage does not touch is lost
// or changed, and each fault is named once.
enum class Harm {
  kBlankInLength,      // a blank among the length's digits
  kLetterInLength,     // a letter among them
  kDirectoryUnended,   // the directory's field terminator missing
  kDirectoryLong,      // an octet too many at the directory's end
  kStripped,           // the last field terminator and the record terminator missing
  kSwallowing,         // no terminator, its length ending on the next record's terminator
  kStrayTerminator,    // a record terminator in a field, the length five short
  kSegmentStrayOctet,  // an octet before the record's first segment
  kSegmentTwoTooLong,  // its first segment's length two octets too long
  kSegmentLineEnds,    // line ends of two kinds between its segments, as no writer of blocks
                       // leaves them
  kSegmentNeverClosed, // its last segment missing
  kSegmentFirstWord,   // a letter in its first control word's length
  kSegmentTwoTooShort, // its first segment's length two octets too short
  kSegmentWholeLonger, // the record in one segment whose length's first digit is made 9
  kSegmentStrayAfter,  // an octet after the record's last segment
};

enum class Fate { kKept, kLost, kChanged };

struct HarmCase {
  const char *name;
  Harm harm;
  Fate fate;
  std::size_t faults; // the lines that name it
  bool segmented;
};

constexpr HarmCase kHarms[] = {
    {"blank in the length", Harm::kBlankInLength, Fate::kLost, 1, false},
    {"letter in the length", Harm::kLetterInLength, Fate::kLost, 1, false},
    {"directory without its terminator", Harm::kDirectoryUnended, Fate::kLost, 1, false},
    {"directory one octet long", Harm::kDirectoryLong, Fate::kLost, 1, false},
    {"terminators stripped", Harm::kStripped, Fate::kKept, 1, false},
    {"length on the next terminator", Harm::kSwallowing, Fate::kKept, 1, false},
    {"stray terminator, length short", Harm::kStrayTerminator, Fate::kChanged, 2, false},
    {"segments: a stray octet", Harm::kSegmentStrayOctet, Fate::kKept, 1, true},
    {"segments: a length two too long", Harm::kSegmentTwoTooLong, Fate::kLost, 1, true},
    {"segments: line ends between", Harm::kSegmentLineEnds, Fate::kLost, 1, true},
    {"segments: the last never comes", Harm::kSegmentNeverClosed, Fate::kLost, 1, true},
    {"segments: the first control word damaged", Harm::kSegmentFirstWord, Fate::kLost, 1, true},
    {"segments: the first two octets short", Harm::kSegmentTwoTooShort, Fate::kLost, 1, true},
    {"segments: one segment that states 9 thousand octets more", Harm::kSegmentWholeLonger,
     Fate::kLost, 1, true},
    {"segments: a stray octet after", Harm::kSegmentStrayAfter, Fate::kKept, 1, true},
};

// A record's segments of at most 200 octets of data each, `between` before each but the first, or
// `between` and `otherwise` by turns.
std::string Segmented(const std::string &record, const std::string &between = "",
                      const std::string &otherwise = "") {
  constexpr std::size_t kData = 200;
  std::string text;
  for (std::size_t at = 0; at < record.size(); at += kData) {
    const bool first = at == 0;
    const bool last = at + kData >= record.size();
    const char code = first ? (last ? '0' : '1') : (last ? '3' : '2');
    const bool turn = !otherwise.empty() && (at / kData) % 2 == 0;
    text += (first  ? ""
             : turn ? otherwise
                    : between) +
            test_support::Segment(code, record.substr(at, kData));
  }
  return text;
}

std::string Harmed(const std::vector<std::string> &records, std::size_t at, Harm harm,
                   bool segmented) {
  std::string text;
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::string record = records[i];
    if (i != at) {
      text += segmented ? Segmented(record) : record;
      continue;
    }
    const std::size_t base = std::stoul(record.substr(12, 5));
    switch (harm) {
    case Harm::kBlankInLength:
      record[1] = ' ';
      break;
    case Harm::kLetterInLength:
      record[2] = 'O';
      break;
    case Harm::kDirectoryUnended:
      record.erase(base - 1, 1);
      break;
    case Harm::kDirectoryLong:
      record.insert(base - 1, "0");
      break;
    case Harm::kStripped:
      record.resize(record.size() - 2);
      break;
    case Harm::kSwallowing: {
      const std::size_t next = i + 1 < records.size() ? records[i + 1].size() : 0;
      record.pop_back();
      record.replace(0, 5, Digits(record.size() + next, 5));
      break;
    }
    case Harm::kStrayTerminator:
      record[record.size() - 4] = '\x1D';
      record.replace(0, 5, Digits(record.size() - 5, 5));
      break;
    case Harm::kSegmentStrayOctet:
      record = "#" + Segmented(record);
      break;
    case Harm::kSegmentTwoTooLong:
      record = Segmented(record);
      record.replace(1, 4, Digits(std::stoul(record.substr(1, 4)) + 2, 4));
      break;
    case Harm::kSegmentLineEnds:
      record = "\r\n" + Segmented(record, "\r\n", "\n") + "\r\n";
      break;
    case Harm::kSegmentNeverClosed: {
      // Every segment but the last.
      const std::string segments = Segmented(record);
      std::size_t last = 0;
      for (std::size_t s = 0; s < segments.size(); s += std::stoul(segments.substr(s + 1, 4)))
        last = s;
      record = segments.substr(0, last);
      break;
    }
    case Harm::kSegmentFirstWord:
      record = Segmented(record);
      record[2] = 'o';
      break;
    case Harm::kSegmentTwoTooShort:
      record = Segmented(record);
      record.replace(1, 4, Digits(std::stoul(record.substr(1, 4)) - 2, 4));
      break;
    case Harm::kSegmentWholeLonger:
      record = test_support::Segment('0', record);
      record[1] = '9';
      break;
    case Harm::kSegmentStrayAfter:
      record = Segmented(record) + "x";
      break;
    }
    text += record;
  }
  return text;
}

TEST_F(ConvertDamageCorpusTest, EveryKindOfDamageAtThreePositionsPlainAndSegmented) {
  const std::string corpus = std::string(VELLUM_CORPUS_DIR) + "/records/";
  for (const char *file :
       {"file_marc/camel.mrc", "evergreen/hebrew.marc", "traject/test_data.utf8.mrc"}) {
    SCOPED_TRACE(file);
    std::ifstream in(corpus + file, std::ios::binary);
    ASSERT_TRUE(in) << "missing corpus file " << corpus + file;
    const std::string soundText((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
    const std::vector<std::string> records = RecordsByLength(soundText);
    ASSERT_GE(records.size(), 3u);
    const std::string soundPath = Write("sound.mrc", soundText);
    const Outcome sound = Convert({soundPath}, "marc");
    const std::vector<std::string> written = RecordsByLength(sound.out);
    ASSERT_EQ(written.size(), records.size()) << sound.err;
    const std::string damagedPath = (folder_ / "damaged.mrc").string();
    // The sound file's lines that name a record, by its number.
    std::vector<std::pair<std::size_t, std::string>> soundLines;
    const std::string named = soundPath + ": record ";
    for (const std::string &line : Lines(sound.err)) {
      if (!line.starts_with(named))
        continue;
      const std::size_t digits = line.find_first_not_of("0123456789", named.size());
      soundLines.emplace_back(std::stoul(line.substr(named.size(), digits - named.size())),
                              line.substr(digits));
    }
    for (const HarmCase &harm : kHarms) {
      for (const std::size_t at : {std::size_t{0}, records.size() / 2, records.size() - 1}) {
        SCOPED_TRACE(std::string(harm.name) + " at record " + std::to_string(at + 1));
        Write("damaged.mrc", Harmed(records, at, harm.harm, harm.segmented));
        const Outcome result = Convert({damagedPath}, "marc");
        std::string before, after;
        for (std::size_t i = 0; i < written.size(); ++i)
          (i < at ? before : after) += i == at ? "" : written[i];
        if (harm.fate == Fate::kKept) {
          EXPECT_EQ(result.out, before + written[at] + after);
        } else if (harm.fate == Fate::kLost) {
          EXPECT_EQ(result.out, before + after);
        } else {
          // One record in the damaged one's place, whatever the load kept of it.
          const bool placed = result.out.size() > before.size() + after.size() &&
                              result.out.starts_with(before) && result.out.ends_with(after);
          EXPECT_TRUE(placed);
          if (placed) {
            EXPECT_EQ(
                RecordsByLength(result.out.substr(before.size(),
                                                  result.out.size() - before.size() - after.size()))
                    .size(),
                1u);
          }
        }
        // Every line but the summary is one of the sound file's or names the fault; the sound
        // file's lines of the records kept are all there, a lost record's number taken by the
        // record after it.
        const std::string damagedRecord = damagedPath + ": record " + std::to_string(at + 1);
        std::multiset<std::string> unmatched;
        for (const auto &[number, rest] : soundLines) {
          const std::size_t shifted =
              harm.fate == Fate::kLost && number > at + 1 ? number - 1 : number;
          if (harm.fate != Fate::kLost || number != at + 1)
            unmatched.insert(damagedPath + ": record " + std::to_string(shifted) + rest);
        }
        std::vector<std::string> faults;
        for (const std::string &line : Lines(result.err)) {
          if (line.starts_with("vellumcrafter convert: "))
            continue;
          if (const auto found = unmatched.find(line); found != unmatched.end())
            unmatched.erase(found);
          else
            faults.push_back(line);
        }
        EXPECT_EQ(faults.size(), harm.faults) << result.err;
        // A lost record or a stretch passed over ends the run with the status 1.
        if (harm.segmented) {
          EXPECT_EQ(result.status, harm.faults > 0 ? 1 : 0);
        }
        for (const std::string &line : unmatched) {
          // Only the changed record's own warnings may be missing.
          EXPECT_EQ(harm.fate, Fate::kChanged) << line;
          EXPECT_TRUE(line.starts_with(damagedRecord + ":")) << line;
        }
      }
    }
  }
}

// A plain file whose first record is cut inside its directory, where digits of the directory
// stand before the next record's leader as a control word would: the file stays plain, the cut
// record is one stretch and every other record is written as from the sound file.
TEST_F(ConvertDamageCorpusTest, DigitsOfACutFirstRecordMakeNoFileSegmented) {
  const std::string sound = std::string(VELLUM_CORPUS_DIR) + "/records/marc4j/brkrtest.mrc";
  std::ifstream in(sound, std::ios::binary);
  ASSERT_TRUE(in) << "missing corpus file " << sound;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::vector<std::string> records = RecordsByLength(text);
  ASSERT_EQ(records.size(), 8u);
  const std::string rest = text.substr(records[0].size());
  const Outcome expected = Convert({Write("rest.mrc", rest)}, "marc");
  ASSERT_EQ(expected.status, 0) << expected.err;
  for (const std::size_t cut : {46u, 69u, 217u}) {
    SCOPED_TRACE("cut after octet " + std::to_string(cut));
    const std::string path = Write("cut.mrc", records[0].substr(0, cut) + rest);
    const Outcome result = Convert({path}, "marc");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, expected.out);
    EXPECT_NE(result.err.find(path + ": octets 0 to "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("7 records written, 0 rejected, 1 damaged stretch skipped"),
              std::string::npos)
        << result.err;
  }
}

} // namespace
} // namespace vellum::cli
