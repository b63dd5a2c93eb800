// Segmented files as writers of fixed blocks make them, through the built tool. The codes end a
// record and its leader is read from the data its segments gather, so first segments of a few
// octets, empty last segments, records of one segment padded with filler and filler before the
// first record cost no record; a record whose only damage is the length its leader states is
// mended as the same record in a plain file is, with the same words. Every run here is bounded.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/bounded_run.h"
#include "support/marc_fields.h"
#include "support/record_builders.h"
#include "support/scratch_folder.h"
#include "support/text_pieces.h"

namespace vellum {
namespace {

using test_support::BoundedOutcome;
using test_support::Digits;
using test_support::kSf;
using test_support::RunToolBounded;
using test_support::Segment;

// A book whose 001 and title carry its number; a longer title makes a longer record.
std::string Book(int number) {
  return test_support::BuildRecordText(
      test_support::kBookLeader,
      {{"001", "ocm" + std::to_string(number)},
       {"008", test_support::Book008()},
       {"100", "1 " + kSf + "aSmith, John."},
       {"245", "10" + kSf + "aTitle number " + std::to_string(number) + " " +
                   std::string(static_cast<std::size_t>(number) * 7, 'x') + " /" + kSf +
                   "cby someone."}});
}

std::vector<std::string> Books(int count) {
  std::vector<std::string> books;
  for (int number = 1; number <= count; ++number)
    books.push_back(Book(number));
  return books;
}

std::string Joined(const std::vector<std::string> &records) {
  std::string text;
  for (const std::string &record : records)
    text += record;
  return text;
}

// A record's segments: the first of `first` octets of data, the others of `rest` octets, the
// last empty when `emptyLast`.
std::string Segmented(const std::string &record, std::size_t first, std::size_t rest,
                      bool emptyLast = false) {
  std::string text;
  for (std::size_t at = 0; at < record.size();) {
    const std::size_t take = std::min(at == 0 ? first : rest, record.size() - at);
    const bool last = at + take == record.size() && !emptyLast;
    text += Segment(at == 0 ? (last ? '0' : '1') : (last ? '3' : '2'), record.substr(at, take));
    at += take;
  }
  return emptyLast ? text + Segment('3', "") : text;
}

// The records as a writer of fixed blocks of `block` octets writes them: each segment takes the
// room left in the block, and where less room is left than `leastRoom` (a control word and an
// octet of data at least) the block is filled out with blanks; so is the last one.
std::string InBlocks(const std::vector<std::string> &records, std::size_t block,
                     std::size_t leastRoom) {
  std::string text;
  for (const std::string &record : records) {
    for (std::size_t at = 0; at < record.size();) {
      const std::size_t room = block - text.size() % block;
      if (room < leastRoom) {
        text.append(room, ' ');
        continue;
      }
      const std::size_t take = std::min(room - 5, record.size() - at);
      const bool last = at + take == record.size();
      text += Segment(at == 0 ? (last ? '0' : '1') : (last ? '3' : '2'), record.substr(at, take));
      at += take;
    }
  }
  return text.append((block - text.size() % block) % block, ' ');
}

class ConvertSegmentedTest : public test_support::ScratchFolderTest {
protected:
  BoundedOutcome Convert(const std::string &name, const std::string &octets) const {
    return RunToolBounded({"convert", "--to", "marc", Write(name, octets)});
  }

  // Converting the segmented file writes what converting the plain file of the records writes,
  // silently, with the status 0.
  void ExpectAsPlain(const std::string &segmented, const std::vector<std::string> &records) const {
    const BoundedOutcome plain = Convert("plain.mrc", Joined(records));
    ASSERT_EQ(plain.status, 0) << plain.err;
    const BoundedOutcome result = Convert("segmented.mrc", segmented);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, plain.out);
    EXPECT_EQ(result.err, "");
  }

  // Converting `before`, `damaged` and `after` writes the two records kept, as their plain file
  // does, and names the damaged segments as one stretch that does not add up to its length.
  void ExpectOneStretch(const std::string &before, const std::string &damaged,
                        const std::string &after, const std::vector<std::string> &kept) const {
    const BoundedOutcome plain = Convert("plain.mrc", Joined(kept));
    const std::string path = Write("damaged.mrc", before + damaged + after);
    const BoundedOutcome result = RunToolBounded({"convert", "--to", "marc", path});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, plain.out);
    EXPECT_EQ(result.err, path + ": octets " + std::to_string(before.size()) + " to " +
                              std::to_string(before.size() + damaged.size() - 1) +
                              " skipped: its segments do not add up to the length its leader "
                              "states\nvellumcrafter convert: 2 records written, 0 rejected, 1 "
                              "damaged stretch skipped\n");
  }
};

// A record's stated length and leader are read from the data its segments gather, however few
// octets its first segment holds.
TEST_F(ConvertSegmentedTest, FirstSegmentsOfAnySizeBeginRecords) {
  const std::vector<std::string> books = Books(24);
  std::string file;
  for (std::size_t i = 0; i < books.size(); ++i)
    file += Segmented(books[i], i + 1, 60);
  ExpectAsPlain(file, books);
}

// The codes end a record: a last segment ends it, empty or not, and segments that reach the
// stated length before it are no fault.
TEST_F(ConvertSegmentedTest, EmptyLastSegmentsEndRecords) {
  const std::vector<std::string> books = Books(4);
  ExpectAsPlain(Segmented(books[0], 40, 40, true) + Segmented(books[1], 500, 40, true) +
                    Segmented(books[2], 3, 400, true) + Segmented(books[3], 40, 40),
                books);
}

// A segment that goes on with a record past its stated length is still a fault: the record's
// segments are named as one stretch, and the records around them are written.
TEST_F(ConvertSegmentedTest, ASegmentThatGoesOnPastTheStatedLengthIsNamed) {
  const std::vector<std::string> books = Books(3);
  ExpectOneStretch(Segmented(books[0], 40, 40),
                   Segment('1', books[1].substr(0, 40)) + Segment('2', books[1].substr(40) + "x") +
                       Segment('3', ""),
                   Segmented(books[2], 40, 40), {books[0], books[2]});
}

// A record of one segment whose stated length ends on its terminator keeps its filler, which is
// passed over as between records; anything else after its terminator is named as before.
TEST_F(ConvertSegmentedTest, PaddedRecordsOfOneSegmentAreKept) {
  const std::vector<std::string> books = Books(4);
  ExpectAsPlain(Segment('0', books[0] + "     ") + Segment('0', books[1] + std::string(6, '\0')) +
                    Segment('0', books[2] + "\r\n") +
                    Segment('0', books[3] + std::string(" \r\n\0 ", 5)),
                books);

  ExpectOneStretch(Segment('0', books[0] + "   "), Segment('0', books[1] + "  x"),
                   Segment('0', books[2]), {books[0], books[2]});
}

// Filler before the first record takes no part in deciding the layout, however long it is.
TEST_F(ConvertSegmentedTest, FillerBeforeTheFirstRecordCostsNoRecord) {
  const std::vector<std::string> books = Books(5);
  std::string filler;
  while (filler.size() < 250000)
    filler += std::string(5, '\0') + "  \r\n";
  std::string file = filler;
  for (const std::string &book : books)
    file += Segmented(book, 40, 40);
  ExpectAsPlain(file, books);
}

// The first segments of fewer octets than a record length in a layout: a writer of fixed blocks
// makes them where a record begins with little room left in a block.
std::size_t ShortFirstSegments(const std::string &layout) {
  std::size_t count = 0;
  for (std::size_t at = layout.find_first_not_of(' '); at < layout.size();
       at = layout.find_first_not_of(' ', at)) {
    const std::size_t length = std::stoul(layout.substr(at + 1, 4));
    count += (layout[at] == '0' || layout[at] == '1') && length < 5 + 5 ? 1 : 0;
    at += length;
  }
  return count;
}

// Blocks that a writer fills with segments to their last octet, or fills out with blanks where
// little room is left.
TEST_F(ConvertSegmentedTest, RecordsInFixedBlocks) {
  const std::vector<std::string> books = Books(12);
  std::size_t shortFirst = 0;
  for (const std::size_t block : {200u, 256u, 512u}) {
    for (const std::size_t leastRoom : {6u, 30u}) {
      SCOPED_TRACE(std::to_string(block) + "-octet blocks, room for " + std::to_string(leastRoom));
      const std::string layout = InBlocks(books, block, leastRoom);
      shortFirst += ShortFirstSegments(layout);
      ExpectAsPlain(layout, books);
    }
  }
  EXPECT_GT(shortFirst, 0u) << "no record begins in a block with little room";
}

// A record whose only damage is the length its leader states (its first digit 0 made 5, or one
// more, or one less) at the first, a middle and the last record: as in a plain file, it is mended
// to its length and named with the same words, and the run ends with the status 0.
TEST_F(ConvertSegmentedTest, AWrongStatedLengthIsMendedAsInAPlainFile) {
  const std::vector<std::string> books = Books(5);
  for (const std::size_t damaged : {0u, 2u, 4u}) {
    for (const int change : {50000, 1, -1}) {
      SCOPED_TRACE("record " + std::to_string(damaged + 1) + ", " + std::to_string(change));
      std::vector<std::string> records = books;
      std::string &record = records[damaged];
      record.replace(0, 5,
                     Digits(static_cast<std::size_t>(static_cast<int>(record.size()) + change), 5));
      std::string segmented;
      for (const std::string &text : records)
        segmented += Segmented(text, 3, 50, true);
      const std::string plainPath = Write("plain.mrc", Joined(records));
      const BoundedOutcome plain = RunToolBounded({"convert", "--to", "marc", plainPath});
      const std::string path = Write("segmented.mrc", segmented);
      const BoundedOutcome result = RunToolBounded({"convert", "--to", "marc", path});
      EXPECT_EQ(plain.status, 0);
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(result.out, plain.out);
      const std::string named = path + ": record " + std::to_string(damaged + 1) +
                                ": warning: record text mended: the length its leader states, " +
                                record.substr(0, 5) + ", made " + Digits(books[damaged].size(), 5) +
                                "\n";
      EXPECT_EQ(result.err, named);
      EXPECT_EQ(plain.err, plainPath + named.substr(path.size()));
    }
  }
}

// Real records in the layouts above: every record is written as from the plain file.
TEST_F(ConvertSegmentedTest, RealRecordsInEveryLayout) {
  const std::string sound = std::string(VELLUM_CORPUS_DIR) + "/records/file_marc/camel.mrc";
  std::ifstream in(sound, std::ios::binary);
  ASSERT_TRUE(in) << "missing corpus file " << sound;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::vector<std::string> records = test_support::RecordsByLength(text);
  ASSERT_EQ(records.size(), 11u);
  const BoundedOutcome plain = RunToolBounded({"convert", "--to", "marc", sound});
  ASSERT_EQ(plain.status, 0) << plain.err;
  std::string shortFirst, emptyLast, padded;
  for (std::size_t i = 0; i < records.size(); ++i) {
    shortFirst += Segmented(records[i], i + 1, 400);
    emptyLast += Segmented(records[i], 400, 400, true);
    padded += Segment('0', records[i] + std::string(i, i % 2 == 0 ? ' ' : '\0') + "\r\n");
  }
  const struct {
    const char *name;
    std::string file;
  } layouts[] = {
      {"first segments of 1 to 11 octets", shortFirst},
      {"empty last segments", emptyLast},
      {"records of one segment padded", padded},
      {"1,000-octet blocks filled with segments", InBlocks(records, 1000, 6)},
      {"a megabyte of filler in front", std::string(1 << 20, '\0') + shortFirst},
  };
  for (const auto &layout : layouts) {
    SCOPED_TRACE(layout.name);
    const std::string path = Write("layout.mrc", layout.file);
    const BoundedOutcome result = RunToolBounded({"convert", "--to", "marc", path});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, plain.out);
    // The sound file's warnings, under the new name.
    std::string expected;
    for (const std::string &line : test_support::Lines(plain.err))
      expected += (line.starts_with(sound) ? path + line.substr(sound.size()) : line) + "\n";
    EXPECT_EQ(result.err, expected);
  }
}

} // namespace
} // namespace vellum
