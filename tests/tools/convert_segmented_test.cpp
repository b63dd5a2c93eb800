// Segmented files as writers of fixed blocks make them, through the built tool. The codes end a
// record and its leader is read from the data its segments gather, so first segments of a few
// octets, empty last segments, records of one segment padded with filler and filler before the
// first record cost no record; a record whose only damage is the length its leader states is
// mended as the same record in a plain file is, with the same words. Every run here is bounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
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
// room left in the block, `longest` octets at most where given, and where less room is left than
// `leastRoom` (a control word and an octet of data at least) the block is filled out with `fill`;
// so is the last one.
std::string InBlocks(const std::vector<std::string> &records, std::size_t block,
                     std::size_t leastRoom, char fill = ' ', std::size_t longest = 0) {
  std::string text;
  for (const std::string &record : records) {
    for (std::size_t at = 0; at < record.size();) {
      const std::size_t room = block - text.size() % block;
      if (room < leastRoom) {
        text.append(room, fill);
        continue;
      }
      const std::size_t take =
          std::min({room - 5, record.size() - at, longest > 5 ? longest - 5 : record.size()});
      const bool last = at + take == record.size();
      text += Segment(at == 0 ? (last ? '0' : '1') : (last ? '3' : '2'), record.substr(at, take));
      at += take;
    }
  }
  return text.append((block - text.size() % block) % block, fill);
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

  // Converting `damaged` writes `written` records, each one that the plain file of `records`
  // writes, and names the damage with the status 1 (ExpectOnlyOwnRecords).
  void ExpectOwnRecordsWritten(const std::string &damaged, const std::vector<std::string> &records,
                               std::size_t written) const;

  // A row of a table of files: converting `file` writes `written` of `records`, as
  // ExpectOwnRecordsWritten asks.
  struct WrittenCase {
    const char *name;
    std::string file;
    std::vector<std::string> records;
    std::size_t written;
  };
  template <std::size_t N> void ExpectEachWritten(const WrittenCase (&cases)[N]) const {
    for (const WrittenCase &c : cases) {
      SCOPED_TRACE(c.name);
      ExpectOwnRecordsWritten(c.file, c.records, c.written);
    }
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
// passed over as between records; a letter after the filler is named alone, and the record kept.
TEST_F(ConvertSegmentedTest, PaddedRecordsOfOneSegmentAreKept) {
  const std::vector<std::string> books = Books(4);
  ExpectAsPlain(Segment('0', books[0] + "     ") + Segment('0', books[1] + std::string(6, '\0')) +
                    Segment('0', books[2] + "\r\n") +
                    Segment('0', books[3] + std::string(" \r\n\0 ", 5)),
                books);

  const std::string head = Segment('0', books[0] + "   ");
  const std::string path =
      Write("letter.mrc", head + Segment('0', books[1] + "  x") + Segment('0', books[2]));
  const BoundedOutcome result = RunToolBounded({"convert", "--to", "marc", path});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, Convert("plain.mrc", books[0] + books[1] + books[2]).out);
  const std::size_t letter = head.size() + 5 + books[1].size() + 2;
  EXPECT_EQ(result.err, path + ": record 2: octets " + std::to_string(letter) + " to " +
                            std::to_string(letter) +
                            " skipped: it begins with no record length\nvellumcrafter convert: 3 "
                            "records written, 0 rejected, 1 damaged stretch skipped\n");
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

// The records each in a block of its own of `block` octets, one segment a record, the rest of the
// block filled with NULs.
std::vector<std::string> RecordABlock(const std::vector<std::string> &records, std::size_t block) {
  std::vector<std::string> blocks;
  for (const std::string &record : records) {
    std::string text = Segment('0', record);
    blocks.push_back(text.append(block - text.size(), '\0'));
  }
  return blocks;
}

// The layout's blocks of `block` octets with stray octets before those `strays` names: the
// stray octets, and where in the file each stands.
struct WithStrays {
  std::string file;
  std::vector<std::size_t> at;
};
WithStrays StraysBefore(const std::string &layout, std::size_t block,
                        const std::vector<std::pair<std::size_t, std::string>> &strays) {
  WithStrays result;
  for (std::size_t index = 0; index * block < layout.size(); ++index) {
    for (const auto &[before, octets] : strays) {
      if (before == index) {
        result.at.push_back(result.file.size());
        result.file += octets;
      }
    }
    result.file += layout.substr(index * block, block);
  }
  return result;
}

// The layout's blocks of `block` octets, `strays` before every one.
WithStrays StraysBeforeEvery(const std::string &layout, std::size_t block,
                             const std::string &strays) {
  std::vector<std::pair<std::size_t, std::string>> everyBlock;
  for (std::size_t index = 0; index * block < layout.size(); ++index)
    everyBlock.push_back({index, strays});
  return StraysBefore(layout, block, everyBlock);
}

// The layout's blocks of `block` octets, before each its number from 0 in `digits` digits (kept to
// their last ones), as a writer that numbers its blocks leaves them.
std::string NumberedBlocks(const std::string &layout, std::size_t block, std::size_t digits) {
  std::size_t numbers = 1;
  for (std::size_t digit = 0; digit < digits; ++digit)
    numbers *= 10;
  std::vector<std::pair<std::size_t, std::string>> numbered;
  for (std::size_t index = 0; index * block < layout.size(); ++index) {
    std::string number = std::to_string(index % numbers);
    number.insert(0, digits - number.size(), '0');
    numbered.push_back({index, number});
  }
  return StraysBefore(layout, block, numbered).file;
}

// The stretches that the tool's messages name, as "first-last".
std::vector<std::string> StretchesNamed(const std::string &err) {
  std::vector<std::string> named;
  for (const std::string &line : test_support::Lines(err)) {
    const std::size_t octets = line.find(": octets ");
    if (octets == std::string::npos)
      continue;
    const std::size_t to = line.find(" to ", octets);
    named.push_back(line.substr(octets + 9, to - octets - 9) + "-" +
                    line.substr(to + 4, line.find(' ', to + 4) - to - 4));
  }
  return named;
}

// The stretches that stray octets at `at` of the given lengths make, as "first-last".
std::vector<std::string> StraysAt(const std::vector<std::size_t> &at,
                                  const std::vector<std::size_t> &lengths) {
  std::vector<std::string> stretches;
  for (std::size_t i = 0; i < at.size(); ++i)
    stretches.push_back(std::to_string(at[i]) + "-" + std::to_string(at[i] + lengths[i] - 1));
  return stretches;
}

// Stray digits before a record, read with its control word as a segment whose span takes in the
// records after it, cost those digits only: given up as a record's start, the place hides no
// record behind it. Each record in a NUL-filled block of its own, the digits before the first,
// the fourth or the last block.
TEST_F(ConvertSegmentedTest, StrayDigitsBeforeARecordCostOnlyThemselves) {
  const std::vector<std::string> books = Books(6);
  const BoundedOutcome plain = Convert("plain.mrc", Joined(books));
  ASSERT_EQ(plain.status, 0) << plain.err;
  const std::string layout = Joined(RecordABlock(books, 1024));
  for (const std::string digits : {"19", "12", "7"}) {
    for (const std::size_t block : {0u, 3u, 5u}) {
      SCOPED_TRACE("\"" + digits + "\" before block " + std::to_string(block + 1));
      const WithStrays file = StraysBefore(layout, 1024, {{block, digits}});
      const BoundedOutcome result = Convert("strays.mrc", file.file);
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.out, plain.out);
      EXPECT_EQ(StretchesNamed(result.err), StraysAt(file.at, {digits.size()}));
      EXPECT_NE(result.err.find("6 records written, 0 rejected, 1 damaged stretch skipped"),
                std::string::npos)
          << result.err;
    }
  }
}

// A few stray digits before every block of a writer of fixed blocks, most of them between two
// segments of a record: where every block shows the same digits, the writer's habit, every record
// is written as from the plain file, and each stray is named with the record it stands in. Where
// the digits differ in length from block to block, no habit shows: no record is written with an
// octet that is not its own.
TEST_F(ConvertSegmentedTest, StrayDigitsBetweenSegmentsCostOnlyThemselves) {
  const std::vector<std::string> books = Books(12);
  const BoundedOutcome plain = Convert("plain.mrc", Joined(books));
  const std::string layout = InBlocks(books, 256, 6);
  // ("0" before the file's first control word reads as a record of one segment that takes in the
  // blocks after it: the file's front shows no strays.)
  for (const std::string digits : {"19", "12", "7", "3", "20", "4567"}) {
    SCOPED_TRACE(digits);
    std::vector<std::pair<std::size_t, std::string>> strays;
    std::vector<std::size_t> lengths;
    for (std::size_t block = 0; block * 256 < layout.size(); ++block) {
      strays.push_back({block, digits});
      lengths.push_back(digits.size());
    }
    const WithStrays file = StraysBefore(layout, 256, strays);
    const BoundedOutcome result = Convert("strays.mrc", file.file);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, plain.out);
    EXPECT_EQ(StretchesNamed(result.err), StraysAt(file.at, lengths));
    EXPECT_NE(result.err.find(": record 2: octets "), std::string::npos) << result.err;
  }
  const std::vector<std::string> digits = {"19", "12", "7", "3", "0", "20", "4567"};
  std::vector<std::pair<std::size_t, std::string>> strays;
  for (std::size_t block = 0; block * 256 < layout.size(); ++block)
    strays.push_back({block, digits[block % digits.size()]});
  const BoundedOutcome result = Convert("strays.mrc", StraysBefore(layout, 256, strays).file);
  EXPECT_EQ(result.status, 1);
  const std::vector<std::string> written = test_support::RecordsByLength(result.out);
  const std::vector<std::string> sound = test_support::RecordsByLength(plain.out);
  EXPECT_LT(written.size(), sound.size());
  for (const std::string &record : written)
    EXPECT_NE(std::find(sound.begin(), sound.end(), record), sound.end()) << record;
}

// A record whose only damage is its missing record terminator is mended as the same record in a
// plain file is, with the same words, and the run ends with the status 0: records 1, 3 and 6, in
// records of one segment and in blocks of 256 octets.
TEST_F(ConvertSegmentedTest, ARecordLackingOnlyItsTerminatorIsMendedAsInAPlainFile) {
  std::vector<std::string> records = Books(6);
  for (const std::size_t damaged : {0u, 2u, 5u})
    records[damaged] = test_support::WithoutTerminator(records[damaged]);
  const std::string plainPath = Write("plain.mrc", Joined(records));
  const BoundedOutcome plain = RunToolBounded({"convert", "--to", "marc", plainPath});
  ASSERT_EQ(plain.status, 0);
  std::string oneSegmentEach;
  for (const std::string &record : records)
    oneSegmentEach += Segment('0', record);
  for (const std::string &layout : {oneSegmentEach, InBlocks(records, 256, 6)}) {
    const std::string path = Write("segmented.mrc", layout);
    const BoundedOutcome result = RunToolBounded({"convert", "--to", "marc", path});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, plain.out);
    std::string expected;
    for (const std::string &line : test_support::Lines(plain.err))
      expected +=
          (line.starts_with(plainPath) ? path + line.substr(plainPath.size()) : line) + "\n";
    EXPECT_EQ(result.err, expected);
  }
}

// The words after "skipped: " of the first stretch the messages name.
std::string StretchReason(const std::string &err) {
  const std::size_t skipped = err.find(" skipped: ");
  return skipped == std::string::npos
             ? ""
             : err.substr(skipped + 10, err.find('\n', skipped) - skipped - 10);
}

// The words that name five digits past a record in its last segment, which ends inside what would
// be their leader.
constexpr const char *kLeaderCut = "no leader starts there: the segment that holds it ends inside "
                                   "what would be its leader or directory";

// Octets of no record after a record's terminator in its last segment are named as a stretch, as
// a plain file names the same octets between records, and the record is kept: in a record of one
// segment and in the last of several. Five digits there begin no leader because the segment ends
// inside it, where the plain file's next record completes one.
TEST_F(ConvertSegmentedTest, OctetsPastARecordInItsLastSegmentAreNamed) {
  const std::vector<std::string> books = Books(3);
  const BoundedOutcome sound = Convert("sound.mrc", Joined(books));
  for (const std::string octets : {"xyz", "98765"}) {
    SCOPED_TRACE(octets);
    const BoundedOutcome plain = Convert("plain.mrc", books[0] + books[1] + octets + books[2]);
    EXPECT_EQ(plain.out, sound.out);
    const std::string reason = octets == "xyz" ? StretchReason(plain.err) : kLeaderCut;
    const std::string head = Segmented(books[0], 40, 40);
    const struct {
      const char *name;
      std::string middle;
      std::size_t first; // where the octets begin in the middle record's segments
    } layouts[] = {
        {"one segment", Segment('0', books[1] + octets), books[1].size() + 5},
        {"several segments",
         Segment('1', books[1].substr(0, 60)) + Segment('3', books[1].substr(60) + octets),
         books[1].size() + 10},
    };
    for (const auto &layout : layouts) {
      SCOPED_TRACE(layout.name);
      const BoundedOutcome result =
          Convert("segmented.mrc", head + layout.middle + Segmented(books[2], 40, 40));
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.out, sound.out);
      const std::size_t first = head.size() + layout.first;
      EXPECT_EQ(StretchesNamed(result.err),
                std::vector<std::string>{std::to_string(first) + "-" +
                                         std::to_string(first + octets.size() - 1)});
      EXPECT_EQ(StretchReason(result.err), reason);
    }
  }
}

// A base address just past a field's terminator is never read from: where the fields end on
// their terminators read from the directory's end, the record is written as the sound one and
// the mend named with both numbers, in a plain file and a segmented one alike; where none does,
// the record is rejected in both.
TEST_F(ConvertSegmentedTest, ABaseAddressTheDirectoryContradictsIsNeverUsed) {
  const std::vector<std::string> books = Books(3);
  const BoundedOutcome sound = Convert("sound.mrc", Joined(books));
  const std::string moved = test_support::WithBasePastFirstField(books[1]);
  const std::string mended = "record 2: warning: record text mended: the base address of data its "
                             "leader states, " +
                             moved.substr(12, 5) + ", made " + books[1].substr(12, 5) +
                             ": its fields end on their terminators read from its directory's "
                             "end\n";
  const std::string neither =
      test_support::WithBasePastFirstField(test_support::WithEveryLengthOneMore(books[1]));
  const auto layouts = [&](const std::string &middle) {
    return std::vector<std::string>{
        books[0] + middle + books[2],
        Segmented(books[0], 40, 40) + Segmented(middle, 40, 40) + Segmented(books[2], 40, 40),
        Segment('0', books[0]) + Segment('0', middle) + Segment('0', books[2])};
  };
  for (const std::string &file : layouts(moved)) {
    const std::string path = Write("moved.mrc", file);
    const BoundedOutcome result = RunToolBounded({"convert", "--to", "marc", path});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, sound.out);
    EXPECT_EQ(result.err, path + ": " + mended);
  }
  for (const std::string &file : layouts(neither)) {
    const BoundedOutcome result = Convert("neither.mrc", file);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, Convert("two.mrc", books[0] + books[2]).out);
    EXPECT_NE(result.err.find("record 2 (octets"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("rejected: Base address of data does not follow the directory: no "
                              "field ends on its terminator read from it or from the directory's "
                              "end"),
              std::string::npos)
        << result.err;
  }
}

// The records of a corpus file.
std::vector<std::string> CorpusRecords(const std::string &name) {
  std::ifstream in(std::string(VELLUM_CORPUS_DIR) + "/records/" + name, std::ios::binary);
  EXPECT_TRUE(in) << "missing corpus file " << name;
  return test_support::RecordsByLength(
      std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

// Records `first` to `last` (counted from 1) of a file's.
std::vector<std::string> Slice(const std::vector<std::string> &records, std::size_t first,
                               std::size_t last) {
  return std::vector<std::string>(records.begin() + static_cast<std::ptrdiff_t>(first - 1),
                                  records.begin() + static_cast<std::ptrdiff_t>(last));
}

// The records of several files, one after another.
std::vector<std::string> AllOf(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> records;
  for (const std::vector<std::string> &part : parts)
    records.insert(records.end(), part.begin(), part.end());
  return records;
}

// Every record the damaged text writes is one of the sound file's, and the run names the damage
// with the status 1.
void ExpectOnlyOwnRecords(const BoundedOutcome &result, const BoundedOutcome &sound) {
  EXPECT_EQ(result.status, 1);
  const std::vector<std::string> written = test_support::RecordsByLength(result.out);
  const std::vector<std::string> own = test_support::RecordsByLength(sound.out);
  for (const std::string &record : written)
    EXPECT_NE(std::find(own.begin(), own.end(), record), own.end()) << record;
  EXPECT_NE(result.err.find(" skipped: "), std::string::npos) << result.err;
}

void ConvertSegmentedTest::ExpectOwnRecordsWritten(const std::string &damaged,
                                                   const std::vector<std::string> &records,
                                                   std::size_t written) const {
  const BoundedOutcome result = Convert("damaged.mrc", damaged);
  ExpectOnlyOwnRecords(result, Convert("sound.mrc", Joined(records)));
  EXPECT_EQ(test_support::RecordsByLength(result.out).size(), written);
}

// A digit inserted before the last octet of a segment pushes that octet out of it, where it reads
// as a stray: no other block shows one, so it is no writer's habit, and the record is named and
// not written with the digit in its last octet's place.
TEST_F(ConvertSegmentedTest, ALoneStrayCostsItsRecordAndNoRecordTakesAnOctetNotItsOwn) {
  const std::vector<std::string> uva = CorpusRecords("solrmarc/uva_001-200.mrc");
  const BoundedOutcome sound = Convert("sound.mrc", Joined(uva));
  std::string segments;
  for (const std::string &record : uva)
    segments += Segmented(record, 200, 200);
  for (const std::size_t at : {819u, 2075u, 3138u}) {
    SCOPED_TRACE(at);
    std::string damaged = segments;
    damaged.insert(at, "7");
    ExpectOnlyOwnRecords(Convert("damaged.mrc", damaged), sound);
  }
  const std::vector<std::string> camel = CorpusRecords("catmandu-marc/camel.mrc");
  const BoundedOutcome camelSound = Convert("camel.mrc", Joined(camel));
  std::string blocks = InBlocks(camel, 512, 6);
  blocks.insert(5631, "7");
  const BoundedOutcome result = Convert("blocks.mrc", blocks);
  ExpectOnlyOwnRecords(result, camelSound);
  EXPECT_EQ(test_support::RecordsByLength(result.out).size(), camel.size() - 1);
}

// An octet put in among the blocks of a writer that leaves stray digits before every block moves
// every block after it: each block is counted from its own front, so the octet costs only the
// record it stands in, wherever it stands in the file, and no record is written with it.
TEST_F(ConvertSegmentedTest, AnOctetPutInAmongStrayDigitsCostsOnlyItsRecord) {
  const std::vector<std::string> uva = CorpusRecords("solrmarc/uva_001-200.mrc");
  const BoundedOutcome sound = Convert("sound.mrc", Joined(uva));
  // Records in 512-octet blocks with "19" before every block.
  const auto strayedBlocks = [](const std::vector<std::string> &records) {
    return StraysBeforeEvery(InBlocks(records, 512, 6), 512, "19").file;
  };
  const std::string strayed = strayedBlocks(uva);
  // Inside a segment of the second block; before the strays of the eleventh; before a segment's
  // last octet; well past the first records.
  for (const std::size_t at : {1000u, 5140u, 23198u, 150000u}) {
    SCOPED_TRACE(at);
    std::string damaged = strayed;
    damaged.insert(at, "7");
    const BoundedOutcome result = Convert("damaged.mrc", damaged);
    ExpectOnlyOwnRecords(result, sound);
    EXPECT_EQ(test_support::RecordsByLength(result.out).size(), uva.size() - 1);
  }
  // In the filler of the last block, past which no front shows where the blocks moved: the blocks
  // before it show the habit, and the octet is named.
  const std::vector<std::string> camel = CorpusRecords("catmandu-marc/camel.mrc");
  const BoundedOutcome camelSound = Convert("camel.mrc", Joined(camel));
  std::string damaged = strayedBlocks(camel);
  damaged.insert(6942, "7");
  const BoundedOutcome result = Convert("damaged.mrc", damaged);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, camelSound.out);
  EXPECT_NE(result.err.find(": octets 6942 to 6942 skipped: "), std::string::npos) << result.err;
}

// The records as a writer of fixed blocks of `block` octets whose segments never span two blocks
// writes them: segments of `data` octets of data at most, and where the next one does not fit in
// the room left, the block filled out with `fill`; so is the last one.
std::string InWholeSegments(const std::vector<std::string> &records, std::size_t block,
                            std::size_t data, char fill = ' ') {
  std::string text;
  for (const std::string &record : records) {
    for (std::size_t at = 0; at < record.size();) {
      const std::size_t room = block - text.size() % block;
      const std::size_t take = std::min(data, record.size() - at);
      if (take + 5 > room) {
        text.append(room, fill);
        continue;
      }
      const bool last = at + take == record.size();
      text += Segment(at == 0 ? (last ? '0' : '1') : (last ? '3' : '2'), record.substr(at, take));
      at += take;
    }
  }
  return text.append((block - text.size() % block) % block, fill);
}

// Octets taken out of a segment that ends on a block's front move its end onto the stray digits
// of the next block, which it then holds as its last octets, the next segment going on right after
// them: the record is named and not written with the strays in its last octets' place, wherever
// the blocks after it show the strays moved (the next block's strays one block on from them, or
// the file's end there).
TEST_F(ConvertSegmentedTest, StraysTakenIntoASegmentCostItsRecord) {
  const std::vector<std::string> uva = CorpusRecords("solrmarc/uva_001-200.mrc");
  const std::vector<std::string> camel = CorpusRecords("catmandu-marc/camel.mrc");
  const auto strayedBlocks = [](const std::vector<std::string> &records,
                                const std::string &strays) {
    return StraysBeforeEvery(InBlocks(records, 512, 6), 512, strays).file;
  };
  const std::string takenIn =
      "skipped: its segments break off: one of them ends on digits at a block's front, where the "
      "next goes on with none of the stray digits the file's blocks show at their fronts: it may "
      "have taken them in";
  const struct {
    const char *name;
    const std::vector<std::string> &records;
    std::string strays;
    std::vector<std::pair<std::size_t, std::size_t>> takenOut; // where and how many, in turn
    std::size_t written;
    bool namedSo; // the record's stretch is its own, named for the strays it took in
  } cases[] = {
      {"the next block shows them", uva, "7", {{770, 1}}, 199, false},
      {"the file ends a block on", uva, "7", {{241367, 1}}, 199, true},
      {"two digits taken in", camel, "45", {{6426, 2}}, 9, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const BoundedOutcome sound = Convert("sound.mrc", Joined(c.records));
    std::string damaged = strayedBlocks(c.records, c.strays);
    for (const auto &[at, count] : c.takenOut)
      damaged.erase(at, count);
    const BoundedOutcome result = Convert("damaged.mrc", damaged);
    ExpectOnlyOwnRecords(result, sound);
    EXPECT_EQ(test_support::RecordsByLength(result.out).size(), c.written);
    EXPECT_EQ(result.err.find(takenIn) != std::string::npos, c.namedSo) << result.err;
  }
  // An octet taken out inside a record whose next segment then takes in the strays of the front
  // after it: the search past the damage that the earlier segments make tries other counts of
  // the blocks too, one of which finds that record, but the front before it shows the blocks as
  // counted, and it stays damage.
  const std::vector<std::string> fourUva(uva.begin() + 83, uva.begin() + 87);
  std::string searched = strayedBlocks(fourUva, "7");
  searched.erase(3037, 1);
  ExpectOwnRecordsWritten(searched, fourUva, 3);
  // One block of two records, its strays "000" at the file's front, which the reader names: the
  // search past them finds the first record right after them, and it is read as the search found
  // it, whatever blocks strays in one block might count.
  const std::vector<std::string> lul = CorpusRecords("evergreen/lul_fre_100.mrc");
  const std::vector<std::string> oneBlock(lul.begin() + 50, lul.begin() + 52);
  const BoundedOutcome oneBlockResult =
      Convert("oneblock.mrc", "000" + InWholeSegments(oneBlock, 1713, 208));
  EXPECT_EQ(oneBlockResult.out, Convert("plain.mrc", Joined(oneBlock)).out);
  // Records whose fields are all digits in 4,096-octet blocks behind a "5" each, a "7" put in a few
  // octets before a front: the blocks after it stand an octet on. A segment that ends an octet
  // past a front as they were counted ends on a digit of its own, and the "5" and the control
  // word after it read as a control word that goes on, and as a block that begins one block on,
  // an octet before the block that does: the blocks are counted anew, and every record after the
  // damaged one is written.
  std::vector<std::string> digitRecords;
  for (std::size_t i = 0; i < 14; ++i) {
    std::vector<test_support::RawField> fields = {{"001", test_support::Digits(1000 + i, 9)}};
    for (std::size_t j = 0; j < 18; ++j) {
      std::string body = "  " + kSf + "a";
      for (std::size_t k = 0; k < 230 + (i * 17 + j * 5) % 40; ++k)
        body += static_cast<char>('0' + (i * 7 + j * 13 + k * 3 + k * k) % 10);
      fields.push_back({"5" + test_support::Digits(j, 2), body});
    }
    digitRecords.push_back(test_support::BuildRecordText(test_support::kUtf8BookLeader, fields));
  }
  std::string digitBlocks = StraysBeforeEvery(InBlocks(digitRecords, 4096, 6), 4096, "5").file;
  digitBlocks.insert(20483, "7");
  ExpectOwnRecordsWritten(digitBlocks, digitRecords, digitRecords.size() - 1);
  // Segments of 154 octets of data, four to a 638-octet block, with two stray digits before each:
  // the blocks read as half as long, and at the front of every other one a segment that ends on
  // digits goes on with none before the next. The next front's strays stand one block on from
  // the front, not from those digits: the file's records are written as from the plain file.
  const std::vector<std::string> two(camel.begin(), camel.begin() + 2);
  const WithStrays fraction =
      StraysBefore(InWholeSegments(two, 638, 154), 638, {{0, "66"}, {1, "33"}, {2, "33"}});
  const BoundedOutcome plain = Convert("plain.mrc", Joined(two));
  const BoundedOutcome result = Convert("fraction.mrc", fraction.file);
  EXPECT_EQ(result.out, plain.out);
  EXPECT_EQ(result.err.find(takenIn), std::string::npos) << result.err;
  // Seven records in 777-octet blocks with a "1" before each, an octet taken out of the third
  // block: its last segment takes in the next front's stray. The habit is learnt past it all the
  // same, the walk of the file's head resuming at the front after the damage, which shows nothing
  // either way; that record is named and the others are read.
  const std::vector<std::string> seven(lul.begin() + 53, lul.begin() + 60);
  std::string shortHead = StraysBeforeEvery(InBlocks(seven, 777, 6), 777, "1").file;
  shortHead.erase(2324, 1);
  ExpectOwnRecordsWritten(shortHead, seven, 6);
  // Twelve records in segments of 319 octets of data, three to a 978-octet block, "031" before
  // each block: a segment ends on every front of blocks a third as long, and digits of a segment
  // and a control word after them, read as strays and a control word one block on, make no
  // segment the block holds. Eleven records are written, as a reader without the rule writes
  // them; the blocks a third as long cost the twelfth with or without it.
  const std::vector<std::string> jazz = CorpusRecords("evergreen/jazz_1k.mrc");
  const std::vector<std::string> twelve(jazz.begin() + 570, jazz.begin() + 582);
  ExpectOwnRecordsWritten(StraysBeforeEvery(InWholeSegments(twelve, 978, 319), 978, "031").file,
                          twelve, 11);
  // Two records in 1,024-octet blocks behind a "7" each, the data of each block's segments as
  // given, each block filled out with blanks: a segment ends on every front of blocks half as long,
  // each other one of which shows no strays, and the file ends on a front of the longer blocks an
  // octet past digits that end a segment at a front of the shorter ones. The blocks are the longer
  // ones, and the records are written as from the plain file.
  const std::vector<std::pair<std::string, std::vector<std::vector<std::size_t>>>> planned = {
      {uva[4], {{506, 506}}}, {uva[68], {{506, 507}, {251, 251, 506}}}};
  std::string halves;
  for (const auto &[record, blocks] : planned) {
    std::size_t at = 0;
    for (const std::vector<std::size_t> &block : blocks) {
      halves += "7";
      for (const std::size_t data : block) {
        const std::size_t take = std::min(data, record.size() - at);
        if (take == 0)
          break;
        const bool last = at + take == record.size();
        halves +=
            Segment(at == 0 ? (last ? '0' : '1') : (last ? '3' : '2'), record.substr(at, take));
        at += take;
      }
      halves.append((1024 - halves.size() % 1024) % 1024, ' ');
    }
  }
  const BoundedOutcome halvesPlain = Convert("plain.mrc", uva[4] + uva[68]);
  const BoundedOutcome halved = Convert("halves.mrc", halves);
  EXPECT_EQ(halved.out, halvesPlain.out);
  EXPECT_EQ(halved.err.find(takenIn), std::string::npos) << halved.err;
}

// Where in a layout a segment that goes on with its record ends on a blank: an octet put in
// before that blank pushes it out of the segment, where it reads as filler.
std::vector<std::size_t> BlanksThatEndASegment(const std::string &layout) {
  const std::string filler(" \0", 2);
  std::vector<std::size_t> blanks;
  for (std::size_t at = layout.find_first_not_of(filler); at < layout.size();
       at = layout.find_first_not_of(filler, at)) {
    const std::size_t length = std::stoul(layout.substr(at + 1, 4));
    if ((layout[at] == '1' || layout[at] == '2') && layout[at + length - 1] == ' ')
      blanks.push_back(at + length - 1);
    at += length;
  }
  return blanks;
}

// An octet taken out of a short file of a writer that leaves a stray digit before every block
// moves every front after it an octet back, and the file's segments may read in step past it all
// the same: a segment that ended on the next front takes in its stray, and a stray with the
// control word after it reads as a control word that runs past its block. The head shows the
// habit, each block counted from its own front; the record the octet stood in costs only itself,
// wherever it stood.
TEST_F(ConvertSegmentedTest, AnOctetTakenOutOfOrPutInAShortFilesHeadCostsOnlyItsRecord) {
  const std::vector<std::string> camel = CorpusRecords("catmandu-marc/camel.mrc");
  const std::string strayed = StraysBeforeEvery(InBlocks(camel, 512, 6), 512, "3").file;
  // In the first block, the second, and later ones.
  for (const std::size_t at : {100u, 300u, 505u, 700u, 2000u, 3000u, 5000u}) {
    SCOPED_TRACE(at);
    std::string damaged = strayed;
    damaged.erase(at, 1);
    ExpectOwnRecordsWritten(damaged, camel, camel.size() - 1);
  }
  // The walk may stop before the second block's front: in the first record's leader, where that
  // record is one segment (a leader's "22" and base address read as the strays "22" and a control
  // word), or in its control word; or on a front, the segment before it having taken in its stray.
  // And an octet put in moves the file's end onto a front, which shows nothing either way. A
  // blank put in a file's first record can leave its strays and first control word reading as one
  // segment that the file cuts: the file's segments read in step with no strays to its end, though
  // past no place at all.
  const std::vector<std::string> lul = CorpusRecords("evergreen/lul_fre_100.mrc");
  const std::vector<std::string> five(lul.begin(), lul.begin() + 5);
  const std::vector<std::string> six(camel.begin() + 2, camel.begin() + 8);
  const struct {
    const char *name;
    const std::vector<std::string> &records;
    std::size_t block;
    const char *strays;
    std::size_t at;
    const char *putIn; // octets put in there, where given, not an octet taken out
    std::size_t written;
  } stopped[] = {
      {"in a leader", five, 777, "22", 12, nullptr, 4},
      {"in the first control word", five, 775, "22", 2, nullptr, 4},
      {"on a front", camel, 2048, "9", 6020, nullptr, 9},
      {"the file's end on a front", camel, 2047, "9", 3492, "0", 9},
      {"the strays and first control word read as a segment the file cuts", six, 777, "19", 143,
       " ", 5},
  };
  for (const auto &c : stopped) {
    SCOPED_TRACE(c.name);
    std::string damaged =
        StraysBeforeEvery(InBlocks(c.records, c.block, 6), c.block, c.strays).file;
    if (c.putIn != nullptr)
      damaged.insert(c.at, c.putIn);
    else
      damaged.erase(c.at, 1);
    ExpectOwnRecordsWritten(damaged, c.records, c.written);
  }
  // A writer that leaves no strays, three field terminators put in before a block's front: a walk
  // within blocks that resumes at digits before the file's last segment, which the file's end cuts,
  // passes no stray there, and shows no habit; the records after the damage are written.
  const std::vector<std::string> uva = CorpusRecords("solrmarc/uva_001-200.mrc");
  const std::vector<std::string> eight(uva.begin() + 64, uva.begin() + 72);
  std::string noStrays = InWholeSegments(eight, 256, 250);
  noStrays.insert(255, "\x1e\x1e\x1e");
  ExpectOwnRecordsWritten(noStrays, eight, 7);
}

// Octets taken out of a file whose writer leaves stray digits before every block cost only the
// records they stood in, however many there are and wherever the blocks after them stand. One
// every 3,000 octets: the head holds more damage than a walk of the head resumes past, and shows
// the habit up to where the walk breaks off once more, as a file that ended there would. Several in
// one long record move the blocks after it further than a few octets: they are counted anew from
// where the file shows their fronts again.
TEST_F(ConvertSegmentedTest, DamageAllThroughAFileCostsOnlyTheRecordsItStandsIn) {
  const std::vector<std::string> uva = CorpusRecords("solrmarc/uva_001-200.mrc");
  std::string everywhere = StraysBeforeEvery(InBlocks(uva, 512, 6), 512, "19").file;
  const std::size_t takenOut = (everywhere.size() - 1500) / 3000 + 1;
  for (std::size_t octet = takenOut; octet > 0; --octet)
    everywhere.erase(1500 + (octet - 1) * 3000, 1);
  ASSERT_GT(takenOut, 60u);
  ExpectOwnRecordsWritten(everywhere, uva, uva.size() - takenOut);
  // Not the walks that resume past no damage, which a head's share of strays does not judge: camel
  // records 2-8 in 512-octet blocks of 502-octet segments, the strays counting the blocks, three
  // octets taken out of the third block. Those walks would learn a habit from the blocks before
  // the damage and write a record with an octet not its own.
  const std::vector<std::string> camel = CorpusRecords("catmandu-marc/camel.mrc");
  const std::vector<std::string> sevenCamel(camel.begin() + 2, camel.begin() + 9);
  const std::string whole = InWholeSegments(sevenCamel, 511, 502);
  std::string brokenOnce = NumberedBlocks(whole, 511, 1);
  brokenOnce.erase(1256, 3);
  ExpectOnlyOwnRecords(Convert("damaged.mrc", brokenOnce),
                       Convert("sound.mrc", Joined(sevenCamel)));

  // The long record's data may be digits, which read as strays before a control word a block
  // apart all through it: the fronts counted anew are those the segments read in step past.
  std::string digits;
  for (std::size_t octet = 0; octet < 10500; ++octet)
    digits += static_cast<char>('0' + octet % 10);
  const std::string longOfDigits = test_support::BuildRecordText(
      test_support::kBookLeader, {{"001", "ocmlong"},
                                  {"008", test_support::Book008()},
                                  {"500", "  " + kSf + "a" + digits + "."}});
  const std::string longOfLetters = Book(1500);
  for (const std::string *longOne : {&longOfLetters, &longOfDigits}) {
    SCOPED_TRACE(longOne == &longOfDigits ? "digits" : "letters");
    std::vector<std::string> books = Books(60);
    books.insert(books.begin() + 40, *longOne);
    std::string damaged = StraysBeforeEvery(InBlocks(books, 512, 6), 512, "19").file;
    const std::size_t inside = damaged.find(longOne->substr(0, 12));
    ASSERT_NE(inside, std::string::npos);
    for (std::size_t octet = 6; octet > 0; --octet)
      damaged.erase(inside + octet * 1500, 1);
    ExpectOwnRecordsWritten(damaged, books, books.size() - 1);
  }

  // An octet taken out of a file of 2,048-octet blocks, whose records mostly lie within a block:
  // the record found past the damage is found at the same place however the blocks are counted,
  // and the blocks are counted on from where the file shows the next one begin, not as before the
  // damage, which would cost each record after it that spans a front.
  const std::string bigBlocks = StraysBeforeEvery(InBlocks(uva, 2048, 6), 2048, "53").file;
  for (const std::size_t at : {20000u, 80000u, 100000u, 180000u}) {
    SCOPED_TRACE(at);
    std::string damaged = bigBlocks;
    damaged.erase(at, 1);
    ExpectOwnRecordsWritten(damaged, uva, uva.size() - 1);
  }
  // The count nearest the blocks as given whose next two fronts show a block beginning: digits
  // and a control word of digits in a record's data may read as a block's beginning a few octets
  // further off.
  const std::vector<std::string> lul = CorpusRecords("evergreen/lul_fre_500.mrc");
  const std::vector<std::string> someLul(lul.begin() + 186, lul.begin() + 451);
  std::string lulBlocks = StraysBeforeEvery(InBlocks(someLul, 2046, 6), 2046, "59").file;
  lulBlocks.erase(202754, 1);
  ExpectOwnRecordsWritten(lulBlocks, someLul, someLul.size() - 1);
  // Not where the search passed over only the strays before the file's first block: the octet
  // taken out before the next front moved it, and the record that spans it is damage only as the
  // blocks were counted before it (it took in the stray there).
  std::string nearFront = StraysBeforeEvery(InBlocks(camel, 2047, 6), 2047, "9").file;
  nearFront.erase(2040, 1);
  ExpectOwnRecordsWritten(nearFront, camel, camel.size() - 1);
  // A count shows blocks only where a control word with a segment's code stands after the
  // strays at its fronts: one octet taken out before the third front.
  std::string beforeThird = StraysBeforeEvery(InBlocks(camel, 2047, 6), 2047, "9").file;
  beforeThird.erase(4090, 1);
  ExpectOwnRecordsWritten(beforeThird, camel, camel.size() - 1);
  // Strays whose last digit reads as a control word's code after the others: "55" and "11025"
  // where the file has "551" and "10253". A walk of such strays breaks off at each front it
  // resumes at and counts none there: five octets taken out of 166 records in 256-octet blocks
  // show no habit of two strays, and cost only their own records.
  const std::vector<std::string> moreUva = CorpusRecords("solrmarc/uva_001_2000.mrc");
  const std::vector<std::string> someUva(moreUva.begin() + 82, moreUva.begin() + 248);
  std::string fives = StraysBeforeEvery(InBlocks(someUva, 253, 6), 253, "551").file;
  for (const std::size_t at : {200190u, 189653u, 173707u, 125765u, 49806u})
    fives.erase(at, 1);
  ExpectOwnRecordsWritten(fives, someUva, someUva.size() - 5);
}

// A writer that numbers its blocks leaves strays that count them: past an octet taken out of one
// of the first blocks, the walk that learns the habit goes on at the next front whose strays, of
// two digits or more, count on from the first block's, and the octet costs only its record. A
// record that octets taken out inside it leave short is named, not written with the filler before
// the front they moved in their place.
TEST_F(ConvertSegmentedTest, StraysThatCountTheBlocksShowTheHabitPastDamage) {
  const std::vector<std::string> uva = CorpusRecords("solrmarc/uva_001-200.mrc");
  const std::vector<std::string> forty(uva.begin(), uva.begin() + 40);
  const std::string layout = InBlocks(forty, 510, 6);
  const std::string numbered = NumberedBlocks(layout, 510, 2);
  // Inside the first block, right before the second front, inside the second block.
  for (const std::size_t at : {100u, 502u, 612u}) {
    SCOPED_TRACE(at);
    std::string damaged = numbered;
    damaged.erase(at, 1);
    ExpectOwnRecordsWritten(damaged, forty, forty.size() - 1);
  }
  // Three octets taken out of the third block of camel records 2-8 in blocks of 502-octet
  // segments, each block's filler three octets, then four: the record they came out of reads in
  // step with the blocks they moved only by taking in the filler before the moved front, all of
  // it or all but one octet. It is named and not written.
  const std::vector<std::string> camel = CorpusRecords("catmandu-marc/camel.mrc");
  const std::vector<std::string> sevenCamel(camel.begin() + 2, camel.begin() + 9);
  for (const std::size_t segment : {502u, 501u}) {
    SCOPED_TRACE(segment);
    const std::string whole = InWholeSegments(sevenCamel, 510, segment);
    std::string shortOne = NumberedBlocks(whole, 510, 2);
    shortOne.erase(1256, 3);
    ExpectOwnRecordsWritten(shortOne, sevenCamel, sevenCamel.size() - 1);
  }
  // Not where the octets came out of the filler after the segment, which leaves the segment's
  // last octets its own: uva records in 512-octet blocks with "00" of segments of 300 octets at
  // most, two of the blanks that fill out the block where the record at octet 1536 begins taken
  // out. The record reads whole with the blocks they moved.
  const std::vector<std::string> thirty(uva.begin(), uva.begin() + 30);
  std::string lessFiller = StraysBeforeEvery(InWholeSegments(thirty, 510, 300), 510, "00").file;
  std::size_t fillerAt = 2048;
  while (lessFiller[fillerAt - 1] == ' ')
    --fillerAt;
  ASSERT_EQ(lessFiller.substr(1536, 3), "001");
  lessFiller.erase(fillerAt, 2);
  ExpectOwnRecordsWritten(lessFiller, thirty, thirty.size());
  // Not a single digit, the same before every block: read as counting too, it would show the
  // walk twice as many fronts that are none. uva records 122-189 in 2,048-octet blocks with "8",
  // two octets put in and three taken out further on, cost only their records.
  const std::vector<std::string> someUva(uva.begin() + 122, uva.begin() + 190);
  std::string eights = StraysBeforeEvery(InBlocks(someUva, 2047, 6, '\0'), 2047, "8").file;
  eights.erase(63222, 3);
  eights.insert(16383, "a\x1E");
  ExpectOwnRecordsWritten(eights, someUva, someUva.size() - 2);
}

// Octets put in or taken out that move the blocks after them further than a writer's strays are
// long: the walk that learns the habit goes on at the front past the damage however far off it
// stands, where the strays there and at the next two fronts stand in step with the segments, and
// the damage costs only its record. uva records 1-40 in 512-octet blocks, octets put in or taken
// out inside the tenth, or in the last two.
TEST_F(ConvertSegmentedTest, DamageThatMovesTheBlocksFarShowsTheHabitPastIt) {
  const std::vector<std::string> uva = CorpusRecords("solrmarc/uva_001-200.mrc");
  const std::vector<std::string> forty(uva.begin(), uva.begin() + 40);
  const std::string layout = InBlocks(forty, 512, 6);
  const std::string nineteens = StraysBeforeEvery(layout, 512, "19").file;
  const struct {
    const char *name;
    std::string file;
    std::size_t fromEnd; // where the damage stands, counted back from the file's end; 0: at 5000
    std::size_t takenOut;
    std::string putIn;
    std::size_t written;
  } cases[] = {
      {"five octets out", nineteens, 0, 5, "", 39},
      {"five octets in", nineteens, 0, 0, "abcde", 39},
      {"seventeen octets out, one stray", StraysBeforeEvery(layout, 512, "7").file, 0, 17, "", 39},
      {"nine octets in, strays that count", NumberedBlocks(layout, 512, 2), 0, 0, "123456789", 39},
      // More than half a block: the strays count the block next to the one whose front the
      // blocks as counted put nearest.
      {"260 octets out, strays that count", NumberedBlocks(layout, 512, 2), 0, 260, "", 38},
      {"300 octets in, strays that count", NumberedBlocks(layout, 512, 2), 0, 0,
       std::string(300, 'x'), 39},
      // Half a block: the record after it, which spanned the front it took out, is lost too.
      {"255 octets out", nineteens, 0, 255, "", 38},
      // One front past them, too few to count anew: the blocks before them show the habit.
      {"five octets in, the last block but one", nineteens, 700, 0, "abcde", 39},
      {"five octets in, the last block", nineteens, 300, 0, "abcde", 39},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::string damaged = c.file;
    const std::size_t at = c.fromEnd > 0 ? damaged.size() - c.fromEnd : 5000;
    damaged.erase(at, c.takenOut);
    damaged.insert(at, c.putIn);
    ExpectOwnRecordsWritten(damaged, forty, c.written);
  }
}

// Strays of the writer's right after filler and right before a record show where the blocks
// stand where the blocks as counted put no front: damage before them moved the blocks, which the
// records after it, each within a block, do not show. They are counted on from there, and a
// segment that octets taken out further on moved onto the next front's strays is named, not
// written with them. auth-1066 records 667-696 in 512-octet blocks with "19" before each: five
// octets put in inside the eighth block, two taken out of the last segment of the tenth, which
// spans a front; then five more taken out of the fifteenth, past which the head shows the habit
// only where the walk that learns it goes on at the front five octets off.
TEST_F(ConvertSegmentedTest, StraysAfterFillerShowWhereDamageMovedTheBlocks) {
  const std::vector<std::string> auth = CorpusRecords("evergreen/auth-1066.mrc");
  const std::vector<std::string> thirty(auth.begin() + 666, auth.begin() + 696);
  std::string damaged = StraysBeforeEvery(InBlocks(thirty, 512, 6), 512, "19").file;
  ASSERT_EQ(damaged.substr(4621, 5), "Commu");
  damaged.erase(4623, 2);
  damaged.insert(3670, std::string(" \0\0 \0", 5));
  ExpectOwnRecordsWritten(damaged, thirty, 28);
  damaged.erase(7523, 5);
  ExpectOwnRecordsWritten(damaged, thirty, 26);
  // Not where the segments of the record after such strays, read in step, do not reach the next
  // front counted from them: a second writer's blocks of another size after the first's. uva
  // records 81-109 in 512-octet blocks, then records 167-196 in 1,024-octet ones, each record in
  // blocks of its own, NULs filling out its last one, "8" before every block.
  const std::vector<std::string> uva = CorpusRecords("solrmarc/uva_001-200.mrc");
  std::vector<std::string> both;
  std::string twoWriters;
  for (const auto &[first, last, block] :
       {std::tuple{80u, 109u, 512u}, std::tuple{166u, 196u, 1024u}}) {
    std::string blocks;
    for (std::size_t index = first; index < last; ++index) {
      blocks += InBlocks({uva[index]}, block, 6, '\0');
      both.push_back(uva[index]);
    }
    twoWriters += StraysBeforeEvery(blocks, block, "8").file;
  }
  ExpectOwnRecordsWritten(twoWriters, both, both.size());
}

// The writer's habit is learnt from as much of the file's head as shows it, up to where it breaks
// off for good: the records of the blocks that show it are written.
// - A short file whose strays and first control word read as a control word whose segment runs
//   nearly to its end: auth-1066 records 447-475 in 777-octet blocks of segments of 100 octets at
//   most, NULs filling them out, "19" before each.
// - Damage past which no front shows the strays, near the head's end: jazz_1k records 154-211 in
//   777-octet NUL-filled blocks with "19"; three octets taken out, then five of filler put in.
// - A second writer's blocks after the first's: uva records 1-30 in 777-octet blocks numbered in
//   three digits, then records 31-70 in 512-octet blocks with "8" before each. The first
//   writer's head shows its habit, and the second's blocks show their own.
// - Damage in a short head past which no front shows the strays: auth-1066 records 214-263 in
//   777-octet NUL-filled blocks of segments of 100 octets at most with "19"; filler put in twice
//   in the sixth block.
// - A second writer's blocks after the first's, both with "8" before each block: auth-1066 records
//   992-1025 in 512-octet NUL-filled blocks of segments of 205 octets at most, then jazz_1k
//   records 306-328 in 256-octet blocks. The first writer's strays with the codes of the control
//   words after them read as strays of two digits that count, at three fronts four blocks apart:
//   too few to show a habit where the walk then breaks off. The second writer's blocks show their
//   own habit.
// - Damage in a long head past which the walks find no front, five octets taken out, then one
//   more further on: the head's first half, before them, shows the habit. uva records 150-171 in
//   256-octet NUL-filled blocks numbered in two digits.
TEST_F(ConvertSegmentedTest, TheHeadShowsTheHabitUpToWhereItBreaksOff) {
  const std::vector<std::string> auth = CorpusRecords("evergreen/auth-1066.mrc");
  const std::vector<std::string> jazz = CorpusRecords("evergreen/jazz_1k.mrc");
  const std::vector<std::string> uva = CorpusRecords("solrmarc/uva_001-200.mrc");
  const std::vector<std::string> shortFile = Slice(auth, 447, 475);
  const std::vector<std::string> damagedTwice = Slice(jazz, 154, 211);
  std::string twice = StraysBeforeEvery(InBlocks(damagedTwice, 777, 6, '\0'), 777, "19").file;
  twice.erase(30610, 3);
  twice.insert(47609, std::string(" \0\0  ", 5));
  const std::vector<std::string> shortHead = Slice(auth, 214, 263);
  std::string filled = StraysBeforeEvery(InBlocks(shortHead, 777, 6, '\0', 100), 777, "19").file;
  filled.insert(4144, std::string("\0 ", 2));
  filled.insert(3954, std::string("  \0", 3));
  const std::vector<std::string> first = Slice(uva, 1, 30);
  const std::vector<std::string> second = Slice(uva, 31, 70);
  std::vector<std::string> both = first;
  both.insert(both.end(), second.begin(), second.end());
  const std::string twoWriters = NumberedBlocks(InBlocks(first, 777, 6), 777, 3) +
                                 StraysBeforeEvery(InBlocks(second, 512, 6), 512, "8").file;
  const std::vector<std::string> eights = Slice(auth, 992, 1025);
  const std::vector<std::string> moreEights = Slice(jazz, 306, 328);
  std::vector<std::string> bothEights = eights;
  bothEights.insert(bothEights.end(), moreEights.begin(), moreEights.end());
  const std::string countingByChance =
      StraysBeforeEvery(InBlocks(eights, 512, 6, '\0', 205), 512, "8").file +
      StraysBeforeEvery(InBlocks(moreEights, 256, 6), 256, "8").file;
  const std::vector<std::string> recurring = Slice(uva, 150, 171);
  std::string recurs = NumberedBlocks(InBlocks(recurring, 256, 6, '\0'), 256, 2);
  recurs.erase(5886, 5);
  recurs.erase(6291, 1);
  const WrittenCase cases[] = {
      {"a short file", StraysBeforeEvery(InBlocks(shortFile, 777, 6, '\0', 100), 777, "19").file,
       shortFile, 29},
      {"damage near the end", twice, damagedTwice, 55},
      {"damage in a short head", filled, shortHead, 47},
      {"a second writer", twoWriters, both, 70},
      {"strays that count by chance", countingByChance, bothEights, 57},
      {"recurring damage", recurs, recurring, 20},
  };
  ExpectEachWritten(cases);
}

// A whole file of two blocks, the second filled out up to the file's end, shows its strays at
// one front past the first only, too few for a habit in a longer file; but the file's end bounds
// the second block as the second front bounds the first, both one size: the record that spans the
// front is written. auth-1066 records in 2048-octet blocks with "19", in 777-octet blocks of
// segments of 205 octets at most numbered in two digits, and in 1024-octet NUL-filled blocks of
// such segments with "8". Not where the second front shows other digits than the first, nor
// where the second block is not filled out: that record is named and not written. Nor in a plain
// file of two records of one length (ruby-marc's cp866_multirecord), whose first digit and first
// record's length read as a stray and a control word whose segment runs past the second front:
// a writer of blocks writes each segment within its block.
TEST_F(ConvertSegmentedTest, AWholeFileOfTwoBlocksShowsTheHabit) {
  const std::vector<std::string> auth = CorpusRecords("evergreen/auth-1066.mrc");
  const std::vector<std::string> fifteen = Slice(auth, 703, 717);
  const std::vector<std::string> five = Slice(auth, 428, 432);
  const std::vector<std::string> six = Slice(auth, 871, 876);
  const std::string layout = InBlocks(fifteen, 2048, 6);
  ASSERT_EQ(layout.size(), 2 * 2048u);
  const std::string otherDigits = StraysBefore(layout, 2048, {{0, "19"}, {1, "73"}}).file;
  std::string notFilledOut = StraysBeforeEvery(layout, 2048, "19").file;
  notFilledOut.erase(notFilledOut.find_last_not_of(' ') + 1);
  const WrittenCase cases[] = {
      {"the same strays", StraysBeforeEvery(layout, 2048, "19").file, fifteen, 15},
      {"strays that count", NumberedBlocks(InBlocks(five, 777, 6, ' ', 205), 777, 2), five, 5},
      {"one stray digit", StraysBeforeEvery(InBlocks(six, 1024, 6, '\0', 205), 1024, "8").file, six,
       6},
      {"other digits at the second front", otherDigits, fifteen, 14},
      {"the second block not filled out", notFilledOut, fifteen, 14},
  };
  ExpectEachWritten(cases);
  const BoundedOutcome plain = RunToolBounded(
      {"convert", "--to", "marc",
       std::string(VELLUM_CORPUS_DIR) + "/records/ruby-marc/cp866_multirecord.marc"});
  EXPECT_EQ(test_support::RecordsByLength(plain.out).size(), 2u) << plain.err;
}

// Files of several writers of blocks, joined one after another: each writer's blocks begin with a
// record right after the last block of the one before, and show that writer's own habit from
// there, learnt as the file's first writer's is from its head. The records of every writer are
// written.
// - Strays of another length: uva records 1-20 in 512-octet blocks with "19" before each, then
//   camel's in 777-octet blocks with "8".
// - Blocks of another size with the same strays: uva records 1-20 in 512-octet blocks, then
//   records 21-40 in 777-octet blocks, "19" before each.
// - A first writer that leaves no strays, filling its blocks with NULs: uva records 1-20 in
//   512-octet blocks, then camel's in 777-octet blocks of segments of 100 octets at most with
//   "19". The second writer's strays and its first control word read as a segment that runs past
//   the file's end.
// - Three writers: uva records 1-12 in 512-octet blocks of segments of 205 octets at most with
//   "8", records 41-66 in 777-octet blocks of such segments numbered in two digits, and
//   uva_001_2000 records 101-125 in 256-octet blocks numbered in three.
// - The same strays, blocks twice as long: uva_001_2000 records 513-530 in 256-octet NUL-filled
//   blocks of segments of 100 octets at most, then lul_fre_100 records 64-95 in 512-octet blocks
//   of segments of 205 octets at most, "19" before each. The first writer's records that begin
//   at a front after its strays show its blocks going on, and no other habit is learnt there.
// - Strays that read with the second writer's first control word as a segment that runs past
//   the file's end: camel's records in 777-octet blocks of segments of 205 octets at most with
//   "8", then lul_fre_500 records 247-256 in 256-octet NUL-filled blocks of segments of 100
//   octets at most with "19".
// - A second writer that leaves no strays: auth-1066 records 685-713 in 256-octet NUL-filled
//   blocks of segments of 100 octets at most with "19", then uva_001_2000 records 470-509 in
//   1024-octet NUL-filled blocks of segments of 205 octets at most. A control word that begins a
//   record there reads as a digit before one; the blocks there show no habit with strays, and
//   none is taken from there.
// - Damage inside one writer's blocks, where strays stand before a record that its blocks no
//   longer read in step from: auth-1066 records 405-447 in 512-octet NUL-filled blocks of
//   segments of 205 octets at most with "19", "46270" put in at 6802 and an octet taken out at
//   5977. A habit learnt from there whose blocks do not read in step from it is no writer's.
// - Short writers, whose few blocks read in step past their strays at three fronts at least up to
//   where another writer's blocks follow, read from there on as damage: camel records 2-4 in
//   512-octet blocks of segments of 205 octets at most, numbered in three digits, then auth-1066
//   records 693-728 in 256-octet blocks with "19"; jazz_1k records 108-113 in 2048-octet
//   NUL-filled blocks numbered in two digits, camel records 3-5 in 512-octet ones numbered in
//   three, then lul_fre_500 records 101-116 in 1024-octet blocks numbered in three, all of
//   segments of 205 octets at most; jazz_1k records 9-21 in 777-octet NUL-filled blocks of
//   segments of 100 octets at most, then camel records 4-6 in 256-octet blocks with "8", then
//   uva_001_2000 records 953-979 in 2048-octet NUL-filled blocks of segments of 205 octets at most
//   with "8". A habit learnt past a damaged first block there is the third writer's.
TEST_F(ConvertSegmentedTest, EachWritersBlocksShowTheirOwnHabit) {
  const std::vector<std::string> uva = CorpusRecords("solrmarc/uva_001-200.mrc");
  const std::vector<std::string> camel = CorpusRecords("catmandu-marc/camel.mrc");
  const std::vector<std::string> moreUva = CorpusRecords("solrmarc/uva_001_2000.mrc");
  const std::vector<std::string> first = Slice(uva, 1, 20);
  const std::vector<std::string> next = Slice(uva, 21, 40);
  const std::vector<std::string> few = Slice(uva, 1, 12);
  const std::vector<std::string> middle = Slice(uva, 41, 66);
  const std::vector<std::string> last = Slice(moreUva, 101, 125);
  const std::vector<std::string> lul = CorpusRecords("evergreen/lul_fre_100.mrc");
  const std::vector<std::string> moreLul = CorpusRecords("evergreen/lul_fre_500.mrc");
  const std::vector<std::string> auth = CorpusRecords("evergreen/auth-1066.mrc");
  const std::vector<std::string> shortBlocks = Slice(moreUva, 513, 530);
  const std::vector<std::string> longBlocks = Slice(lul, 64, 95);
  const std::vector<std::string> pastTheEnd = Slice(moreLul, 247, 256);
  const std::vector<std::string> withStrays = Slice(auth, 685, 713);
  const std::vector<std::string> withNone = Slice(moreUva, 470, 509);
  const std::vector<std::string> damagedInside = Slice(auth, 405, 447);
  std::string damaged =
      StraysBeforeEvery(InBlocks(damagedInside, 512, 6, '\0', 205), 512, "19").file;
  damaged.insert(6802, "46270");
  damaged.erase(5977, 1);
  const std::vector<std::string> jazz = CorpusRecords("evergreen/jazz_1k.mrc");
  const std::vector<std::string> shortFirst = Slice(camel, 2, 4);
  const std::vector<std::string> afterShort = Slice(auth, 693, 728);
  const std::vector<std::string> before = Slice(jazz, 108, 113);
  const std::vector<std::string> shortMiddle = Slice(camel, 3, 5);
  const std::vector<std::string> after = Slice(moreLul, 101, 116);
  const std::vector<std::string> leavesNone = Slice(jazz, 9, 21);
  const std::vector<std::string> shortOne = Slice(camel, 4, 6);
  const std::vector<std::string> afterOne = Slice(moreUva, 953, 979);
  const WrittenCase cases[] = {
      {"strays of another length",
       StraysBeforeEvery(InBlocks(first, 512, 6), 512, "19").file +
           StraysBeforeEvery(InBlocks(camel, 777, 6), 777, "8").file,
       AllOf({first, camel}), 30},
      {"blocks of another size",
       StraysBeforeEvery(InBlocks(first, 512, 6), 512, "19").file +
           StraysBeforeEvery(InBlocks(next, 777, 6), 777, "19").file,
       AllOf({first, next}), 40},
      {"a first writer that leaves none",
       InBlocks(first, 512, 6, '\0') +
           StraysBeforeEvery(InBlocks(camel, 777, 6, ' ', 100), 777, "19").file,
       AllOf({first, camel}), 30},
      {"three writers",
       StraysBeforeEvery(InBlocks(few, 512, 6, ' ', 205), 512, "8").file +
           NumberedBlocks(InBlocks(middle, 777, 6, ' ', 205), 777, 2) +
           NumberedBlocks(InBlocks(last, 256, 6), 256, 3),
       AllOf({few, middle, last}), 63},
      {"the same strays, blocks twice as long",
       StraysBeforeEvery(InBlocks(shortBlocks, 256, 6, '\0', 100), 256, "19").file +
           StraysBeforeEvery(InBlocks(longBlocks, 512, 6, ' ', 205), 512, "19").file,
       AllOf({shortBlocks, longBlocks}), 50},
      {"strays read as a segment past the end",
       StraysBeforeEvery(InBlocks(camel, 777, 6, ' ', 205), 777, "8").file +
           StraysBeforeEvery(InBlocks(pastTheEnd, 256, 6, '\0', 100), 256, "19").file,
       AllOf({camel, pastTheEnd}), 20},
      {"a second writer that leaves none",
       StraysBeforeEvery(InBlocks(withStrays, 256, 6, '\0', 100), 256, "19").file +
           InBlocks(withNone, 1024, 6, '\0', 205),
       AllOf({withStrays, withNone}), 66},
      {"damage inside one writer's blocks", damaged, damagedInside, 41},
      {"a short first writer",
       NumberedBlocks(InBlocks(shortFirst, 512, 6, ' ', 205), 512, 3) +
           StraysBeforeEvery(InBlocks(afterShort, 256, 6), 256, "19").file,
       AllOf({shortFirst, afterShort}), 39},
      {"a short writer between two others",
       NumberedBlocks(InBlocks(before, 2048, 6, '\0', 205), 2048, 2) +
           NumberedBlocks(InBlocks(shortMiddle, 512, 6, '\0', 205), 512, 3) +
           NumberedBlocks(InBlocks(after, 1024, 6, ' ', 205), 1024, 3),
       AllOf({before, shortMiddle, after}), 25},
      {"a short writer after one that leaves none",
       InBlocks(leavesNone, 777, 6, '\0', 100) +
           StraysBeforeEvery(InBlocks(shortOne, 256, 6), 256, "8").file +
           StraysBeforeEvery(InBlocks(afterOne, 2048, 6, '\0', 205), 2048, "8").file,
       AllOf({leavesNone, shortOne, afterOne}), 43},
  };
  ExpectEachWritten(cases);
}

// Damage in a file's first block moves the front of the second, and every front after it alike,
// from where the first block's size puts them: the blocks are counted from the second front, and
// the records of the blocks after it are written. Each row is corpus records in blocks, with the
// strays before each block, and octets taken out or put in, in turn, at the places given.
// - Five octets out of uva's first block with "19", or three put in with strays that count the
//   blocks in three digits.
// - Strays of three digits whose first two read with the first control word as strays of two
//   and a control word, as they do at every front: the longest strays are tried first.
// - One octet taken out: the second front stands less than half a block off the first block's
//   size; two digits and a control word inside a record, further off, are no front.
// - Damage past the first block only, in a head whose blocks counted from its front show the
//   strays at too few fronts, and two fronts that show strays of two digits by chance: three
//   fronts at least show the strays from the second on, else a record is written with octets not
//   its own.
// - Damage in the first block, and further on damage past which no front shows: the blocks from
//   the second front up to there show the strays.
// - A control word that begins a record, after strays, before no leader is no front.
TEST_F(ConvertSegmentedTest, DamageInTheFirstBlockCountsTheBlocksFromTheSecondFront) {
  struct Records {
    const char *source;
    std::size_t first; // counted from 1
    std::size_t last;
  };
  struct Blocks {
    std::size_t size;
    char fill;
    std::size_t longest;     // the longest segment, 0 for any
    std::string_view strays; // before every block, or "" where the blocks are numbered
    std::size_t digits;      // of the blocks' numbers
  };
  struct Change {
    std::size_t at;
    std::size_t takenOut;
    std::string putIn;
  };
  const struct {
    const char *name;
    Records records;
    Blocks blocks;
    std::vector<Change> changes;
    std::size_t written;
  } cases[] = {
      {"five octets out",
       {"solrmarc/uva_001-200.mrc", 1, 40},
       {512, ' ', 0, "19", 0},
       {{300, 5, ""}},
       39},
      {"three octets in, strays that count",
       {"solrmarc/uva_001-200.mrc", 1, 40},
       {512, ' ', 0, "", 3},
       {{150, 0, "abc"}},
       39},
      {"the longest strays first",
       {"evergreen/auth-1066.mrc", 687, 703},
       {256, '\0', 205, "", 3},
       {{120, 0, "58099"}},
       16},
      {"less than half a block off",
       {"evergreen/lul_fre_500.mrc", 103, 116},
       {2048, '\0', 0, "", 2},
       {{491, 1, ""}},
       13},
      {"three fronts at least",
       {"evergreen/lul_fre_100.mrc", 27, 69},
       {1024, ' ', 0, "", 2},
       {{16875, 5, ""}, {32771, 2, ""}, {20033, 0, "1"}},
       40},
      {"no front past damage",
       {"evergreen/lul_fre_100.mrc", 47, 57},
       {777, ' ', 0, "8", 0},
       {{123, 0, "2"}, {7658, 1, ""}, {6509, 0, "XbeZX"}},
       8},
      {"a control word before no leader",
       {"evergreen/auth-1066.mrc", 679, 710},
       {2048, ' ', 0, "", 3},
       {{4430, 2, ""}, {4629, 0, "0"}, {219, 0, std::string(3, '\0')}},
       29},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> all = CorpusRecords(c.records.source);
    ASSERT_GE(all.size(), c.records.last);
    const std::vector<std::string> records(
        all.begin() + static_cast<std::ptrdiff_t>(c.records.first - 1),
        all.begin() + static_cast<std::ptrdiff_t>(c.records.last));
    const Blocks &blocks = c.blocks;
    const std::string layout = InBlocks(records, blocks.size, 6, blocks.fill, blocks.longest);
    std::string damaged =
        blocks.strays.empty()
            ? NumberedBlocks(layout, blocks.size, blocks.digits)
            : StraysBeforeEvery(layout, blocks.size, std::string(blocks.strays)).file;
    for (const Change &change : c.changes) {
      damaged.erase(change.at, change.takenOut);
      damaged.insert(change.at, change.putIn);
    }
    ExpectOwnRecordsWritten(damaged, records, c.written);
  }
}

// Filler between two segments of a record is passed over only where it fills out a block of the
// file, up to the next block's front, as the file's other blocks show: real records in blocks
// filled out with blanks or NULs are written as from the plain file. A blank pushed out of a
// segment by an octet put in before it reads as filler that fills out no block: the record is
// named and not written with the octet in the blank's place, whether the file has blocks or not;
// the blocks after it, which the octet moved, are counted on from where that filler ends, and
// cost no other record.
TEST_F(ConvertSegmentedTest, FillerBetweenSegmentsOnlyFillsOutABlock) {
  const std::vector<std::string> uva = CorpusRecords("solrmarc/uva_001-200.mrc");
  const BoundedOutcome sound = Convert("sound.mrc", Joined(uva));
  ASSERT_EQ(sound.status, 0) << sound.err;
  std::string segments;
  for (const std::string &record : uva)
    segments += Segmented(record, 200, 200);
  // Where a blank pushed out of a segment ends a step from the filler before it that a fraction of
  // the blocks divides, every blank is tried.
  const struct {
    const char *name;
    std::string layout;
    bool everyBlank;
  } layouts[] = {
      {"segments of 205 octets", segments, false},
      {"777-octet blocks", InBlocks(uva, 777, 30), false},
      {"777-octet blocks of segments of 250 octets of data at most", InWholeSegments(uva, 777, 250),
       false},
      {"2,048-octet blocks of segments of 250 octets at most", InWholeSegments(uva, 2048, 250),
       true},
      {"2,048-octet blocks of segments of 1,000 octets at most, filled out with NULs",
       InWholeSegments(uva, 2048, 1000, '\0'), false},
  };
  for (const auto &layout : layouts) {
    SCOPED_TRACE(layout.name);
    ExpectAsPlain(layout.layout, uva);
    const std::vector<std::size_t> blanks = BlanksThatEndASegment(layout.layout);
    ASSERT_GE(blanks.size(), 3u);
    const std::vector<std::size_t> tried =
        layout.everyBlank
            ? blanks
            : std::vector<std::size_t>{blanks[0], blanks[blanks.size() / 2], blanks.back()};
    for (const std::size_t at : tried) {
      SCOPED_TRACE(at);
      std::string damaged = layout.layout;
      damaged.insert(at, "7");
      const BoundedOutcome result = Convert("damaged.mrc", damaged);
      ExpectOnlyOwnRecords(result, sound);
      EXPECT_EQ(test_support::RecordsByLength(result.out).size(), uva.size() - 1);
    }
  }
}

// A segment of a layout: where its control word stands, its code, and its length.
struct SegmentAt {
  std::size_t at;
  char code;
  std::size_t length;
};
std::vector<SegmentAt> SegmentsOf(const std::string &layout) {
  const std::string filler(" \0", 2);
  std::vector<SegmentAt> segments;
  for (std::size_t at = layout.find_first_not_of(filler); at < layout.size();
       at = layout.find_first_not_of(filler, at)) {
    segments.push_back({at, layout[at], std::stoul(layout.substr(at + 1, 4))});
    at += segments.back().length;
  }
  return segments;
}

// A blank that ends a segment on a block's front, where the writer left no filler, is pushed out
// to that front by an octet put in before it, and the blocks after it move: the front as counted
// shows a blank, the writer's strays or the next segment one octet on. A writer fills a block out
// before its front, never after it, so the blank is the segment's own: the record is named and not
// written with the octet in the blank's place, and the blocks after it are counted from where they
// moved, so no other record is lost. So too where that segment is a record's first, which begins
// right past the strays at a front, or past filler after damage that the reader names.
TEST_F(ConvertSegmentedTest, ABlankPushedOutToABlocksFrontCostsItsRecord) {
  const std::vector<std::string> camel = CorpusRecords("catmandu-marc/camel.mrc");
  const std::vector<std::string> lul = CorpusRecords("evergreen/lul_fre_100.mrc");
  const std::vector<std::string> someLul(lul.begin(), lul.begin() + 40);
  const struct {
    const char *name;
    const std::vector<std::string> &records;
    std::size_t block;
    std::size_t leastRoom;
    std::string strays;
    bool firstSegments; // only a record's first segment, which begins at a front
    bool damageBefore;  // the record before it has a letter in its leader's length
  } cases[] = {
      {"inside a record, one stray digit", camel, 512, 6, "7", false, false},
      {"inside a record, in longer blocks", someLul, 777, 6, "7", false, false},
      {"a record's first segment past strays", camel, 512, 30, "7", true, false},
      {"a record's first segment past strays, after damage", camel, 512, 30, "19", true, true},
      {"a record's first segment past filler, after damage", camel, 512, 30, "", true, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const BoundedOutcome sound = Convert("sound.mrc", Joined(c.records));
    const std::string layout = InBlocks(c.records, c.block, c.leastRoom);
    const std::vector<SegmentAt> segments = SegmentsOf(layout);
    std::size_t tried = 0;
    for (std::size_t index = 1; index < segments.size(); ++index) {
      const SegmentAt &segment = segments[index];
      const std::size_t end = segment.at + segment.length;
      if ((segment.code != '1' && segment.code != '2') || end % c.block != 0 ||
          layout[end - 1] != ' ' || (c.firstSegments && segment.code != '1'))
        continue;
      const char before = segments[index - 1].code;
      if (c.firstSegments && (segment.at % c.block != 0 || (before != '0' && before != '3')))
        continue;
      SCOPED_TRACE(end);
      // Where an octet of the layout stands in the file with the strays.
      const auto inFile = [&c](std::size_t at) {
        return at + (at / c.block + 1) * c.strays.size();
      };
      std::string damaged = StraysBeforeEvery(layout, c.block, c.strays).file;
      if (c.damageBefore) {
        std::size_t first = index - 1;
        while (segments[first].code != '0' && segments[first].code != '1')
          --first;
        damaged[inFile(segments[first].at + 5)] = 'x';
      }
      damaged.insert(inFile(end - 1), "7");
      const BoundedOutcome result = Convert("damaged.mrc", damaged);
      ExpectOnlyOwnRecords(result, sound);
      EXPECT_EQ(test_support::RecordsByLength(result.out).size(),
                c.records.size() - (c.damageBefore ? 2 : 1));
      ++tried;
    }
    EXPECT_GE(tried, 1u);
  }
  // Where no record has shown the blocks since damage moved them, a front as counted tells nothing:
  // an octet before a file of 640-octet blocks, each of three segments and a blank, moves them all,
  // and a segment that ends on a front as counted, the writer's blank after it, is read again
  // with the blocks where that blank ends. Blocks learnt a fourth as long as the writer's, its
  // segments ending on their fronts, read a record found past strays at a front as the search
  // finds it: with them, one of its control words would stand at a front with no strays.
  const std::vector<std::string> sixCamel(camel.begin() + 3, camel.begin() + 9);
  ExpectOwnRecordsWritten("c" + InWholeSegments(sixCamel, 640, 208), sixCamel, sixCamel.size());
  const std::vector<std::string> threeCamel(camel.begin() + 2, camel.begin() + 5);
  const BoundedOutcome quarters = Convert(
      "quarters.mrc", StraysBeforeEvery(InWholeSegments(threeCamel, 1252, 150), 1252, "7780").file);
  EXPECT_EQ(quarters.out, Convert("sound.mrc", Joined(threeCamel)).out);
  // Two files of blocks, the second's four times as long as the first's, one after the other:
  // the second file's blocks show their own habit from its first front on, and every record of
  // both is written.
  const std::vector<std::string> uva = CorpusRecords("solrmarc/uva_001-200.mrc");
  std::vector<std::string> both(uva.begin() + 9, uva.begin() + 13);
  both.insert(both.end(), lul.begin() + 9, lul.begin() + 13);
  const std::string twoFiles =
      StraysBeforeEvery(InBlocks({both.begin(), both.begin() + 4}, 256, 6), 256, "7").file +
      StraysBeforeEvery(InBlocks({both.begin() + 4, both.end()}, 1024, 6), 1024, "7").file;
  ExpectOwnRecordsWritten(twoFiles, both, 8);
}

// A writer that leaves no strays, after one that leaves them: filler between two segments of a
// record that ends off the first writer's fronts is passed over where the records read since the
// last damage show the second writer's blocks, and the filler ends on one of their fronts. Its
// blocks show where a segment that a block's end cut short ends and where filler ends before a
// segment: three fronts at least, whole blocks of one size apart, each beginning a segment. A
// record named for such filler is read on to its last segment for them. Where the second writer's
// blocks are whole blocks of the first's, its filler fills out the first's blocks as counted, with
// no strays after it: that is no front of the first writer's, and the record is named until the
// second writer's blocks show three fronts. The first writer may come back after the second, its
// strays before a record and a block later.
// Each row is corpus records in the blocks of two or three writers; in the second, the second
// writer's first filler comes before its blocks show three fronts, and its record is named.
TEST_F(ConvertSegmentedTest, TheRecordsReadShowTheBlocksOfAWriterThatLeavesNoStrays) {
  const std::vector<std::string> lul = CorpusRecords("evergreen/lul_fre_100.mrc");
  const std::vector<std::string> moreLul = CorpusRecords("evergreen/lul_fre_500.mrc");
  const std::vector<std::string> auth = CorpusRecords("evergreen/auth-1066.mrc");
  const std::vector<std::string> withStrays = Slice(moreLul, 347, 380);
  const std::vector<std::string> leavesNone = Slice(auth, 50, 73);
  const std::vector<std::string> first = Slice(lul, 9, 20);
  const std::vector<std::string> second = Slice(moreLul, 247, 252);
  const std::vector<std::string> third = Slice(auth, 118, 125);
  const std::vector<std::string> jazz = CorpusRecords("evergreen/jazz_1k.mrc");
  const std::vector<std::string> numbered = Slice(auth, 939, 956);
  const std::vector<std::string> wholeBlocks = Slice(jazz, 877, 879);
  const std::vector<std::string> firstAgain = Slice(auth, 652, 676);
  const std::vector<std::string> between = Slice(moreLul, 412, 432);
  const std::vector<std::string> back = Slice(moreLul, 86, 96);
  const WrittenCase cases[] = {
      {"after a writer that leaves strays",
       StraysBeforeEvery(InBlocks(withStrays, 256, 6, '\0', 205), 256, "8").file +
           InBlocks(leavesNone, 256, 6, ' ', 205),
       AllOf({withStrays, leavesNone}), 58},
      {"past a record named for its filler",
       StraysBeforeEvery(InBlocks(first, 1024, 6, '\0', 100), 1024, "8").file +
           InBlocks(second, 1024, 6, ' ', 100) +
           StraysBeforeEvery(InBlocks(third, 777, 6), 777, "19").file,
       AllOf({first, second, third}), 25},
      {"blocks four of the first writer's long",
       NumberedBlocks(InBlocks(numbered, 256, 6, ' ', 205), 256, 3) +
           InBlocks(wholeBlocks, 1036, 6, ' ', 100),
       AllOf({numbered, wholeBlocks}), 20},
      {"the first writer back after the second",
       NumberedBlocks(InBlocks(firstAgain, 512, 6, '\0'), 512, 3) +
           InBlocks(between, 1030, 6, '\0', 100) +
           NumberedBlocks(InBlocks(back, 512, 6, '\0', 100), 512, 3),
       AllOf({firstAgain, between, back}), 53},
  };
  ExpectEachWritten(cases);
}

// A digit put in before a blank that ends a segment a block's end cut short, in the blocks of a
// writer that leaves no strays after another writer, pushes the blank out to stand as filler at
// the front: the record is named and not written with the digit in the blank's place, where the
// first writer's blocks meet the second's now and then, as three blocks of 259 octets meet one of
// 777, or 1,088-octet blocks learnt from both writers' filler meet 777-octet ones. A writer that
// leaves strays leaves them at the front that filler fills a block out up to; filler that fills
// out a block as counted but ends off the fronts the records read since the last damage show is
// no block's end, nor is one that ends on the fronts of blocks a fraction as long, where segments
// stand across those fronts. Each row is two writers' blocks of corpus records and the digit put in
// at the octet given.
TEST_F(ConvertSegmentedTest, ABlankPushedOutAtAnotherWritersFrontCostsItsRecord) {
  const std::vector<std::string> auth = CorpusRecords("evergreen/auth-1066.mrc");
  const std::vector<std::string> moreUva = CorpusRecords("solrmarc/uva_001_2000.mrc");
  const std::vector<std::string> camel = CorpusRecords("catmandu-marc/camel.mrc");
  const std::vector<std::string> jazz = CorpusRecords("evergreen/jazz_1k.mrc");
  const std::vector<std::string> numbered = Slice(auth, 987, 996);
  const std::vector<std::string> after = Slice(moreUva, 994, 1033);
  const std::vector<std::string> shortSegments = Slice(moreUva, 807, 831);
  const std::vector<std::string> leavesNone = Slice(jazz, 364, 377);
  const std::vector<std::string> next = Slice(jazz, 871, 910);
  const std::vector<std::string> shortBlocks = Slice(auth, 638, 650);
  const std::vector<std::string> longBlocks = Slice(auth, 514, 541);
  const auto putIn = [](std::string file, std::size_t at, const char *digit) {
    return file.insert(at, digit);
  };
  const WrittenCase cases[] = {
      {"fronts the records read show",
       putIn(NumberedBlocks(InBlocks(numbered, 256, 6, '\0'), 256, 3) +
                 InBlocks(after, 777, 6, ' ', 205),
             8287, "7"),
       AllOf({numbered, after}), 48},
      {"a front as counted with no strays",
       putIn(NumberedBlocks(InBlocks(shortSegments, 256, 6, ' ', 100), 256, 3) +
                 InBlocks(camel, 777, 6),
             32892, "1"),
       AllOf({shortSegments, camel}), 32},
      {"blocks learnt from both writers",
       putIn(InBlocks(leavesNone, 512, 6, '\0') + InBlocks(next, 777, 6, ' ', 205), 22846, "1"),
       AllOf({leavesNone, next}), 53},
      {"blocks a third of the fronts' step",
       putIn(InBlocks(shortBlocks, 259, 6, '\0', 100) + InBlocks(longBlocks, 777, 6, ' ', 100),
             10876, "7"),
       AllOf({shortBlocks, longBlocks}), 40},
  };
  ExpectEachWritten(cases);
}

// Octets taken out at the end of a segment pull the filler after it into the segment, and every
// front of the record after them stands as many octets earlier: the record's own fronts show no
// blocks that the records before it did not, and it is named, not written with the filler in its
// text. A writer of 256-octet blocks that leaves no strays ends each block on a segment cut at the
// block's end, or, in the third and seventh blocks of the second record, on five blanks.
TEST_F(ConvertSegmentedTest, OctetsTakenOutInsideARecordShowNoBlocksOfItsOwn) {
  std::vector<std::string> records = Slice(CorpusRecords("evergreen/auth-1066.mrc"), 510, 510);
  for (const std::string &record : Slice(CorpusRecords("evergreen/lul_fre_500.mrc"), 47, 50))
    records.push_back(record);
  constexpr std::size_t kBlock = 256;
  std::string file;
  for (std::size_t index = 0; index < records.size(); ++index) {
    const std::string &record = records[index];
    const std::size_t firstBlock = file.size() / kBlock;
    for (std::size_t at = 0; at < record.size();) {
      const std::size_t room = kBlock - file.size() % kBlock;
      if (room < 6) {
        file.append(room, ' ');
        continue;
      }
      std::size_t take = std::min({room - 5, record.size() - at, std::size_t{95}});
      const std::size_t block = file.size() / kBlock - firstBlock;
      if (index == 1 && (block == 2 || block == 6) && take == room - 5 && record.size() - at > take)
        take = room - 10;
      const bool last = at + take == record.size();
      file += Segment(at == 0 ? (last ? '0' : '1') : (last ? '3' : '2'), record.substr(at, take));
      at += take;
    }
  }
  file.append((kBlock - file.size() % kBlock) % kBlock, ' ');
  ExpectAsPlain(file, records);
  file.erase(758, 5);
  ExpectOwnRecordsWritten(file, records, records.size() - 1);
}

// A control word is a code and four digits: five octets whose length is not digits begin no
// segment, and the record they break off is named, never written with them in it. An empty
// control word after a record's terminator in its last segment is named, the record kept.
TEST_F(ConvertSegmentedTest, AControlWordIsACodeAndFourDigits) {
  const std::vector<std::string> camel = CorpusRecords("catmandu-marc/camel.mrc");
  const BoundedOutcome sound = Convert("sound.mrc", Joined(camel));
  const std::string blocks = InBlocks(camel, 777, 6);
  // Record 6 begins a block of its own; its second segment begins the next block.
  const std::size_t second = 5 * 777;
  ASSERT_EQ(blocks.substr(second - 453, 5), "10453");
  for (const std::string octets : {"2ABCD", "9    ", "2345C", "12345"}) {
    SCOPED_TRACE(octets);
    std::string damaged = blocks;
    damaged.insert(octets == "12345" ? second - 1 : second, octets);
    const BoundedOutcome result = Convert("damaged.mrc", damaged);
    ExpectOnlyOwnRecords(result, sound);
    EXPECT_EQ(test_support::RecordsByLength(result.out).size(), camel.size() - 1);
  }
  const std::size_t last = second + 222; // past record 6's last segment
  for (const std::string word : {"30005", "20005", "10005", "00005"}) {
    SCOPED_TRACE(word);
    std::string damaged = blocks;
    damaged.insert(last, word);
    damaged.replace(second + 1, 4, "0227");
    const BoundedOutcome result = Convert("damaged.mrc", damaged);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, sound.out);
    EXPECT_NE(result.err.find(": record 6: octets " + std::to_string(last) + " to " +
                              std::to_string(last + 4) + " skipped: " + kLeaderCut + "\n"),
              std::string::npos)
        << result.err;
  }
}

// Segments nested in one another, each one's control word covering those after it, and chains
// of segments that go on with a record, each holding what looks like a record's first control
// word, are read in time bounded by their length: each place is judged once.
TEST_F(ConvertSegmentedTest, NestedAndChainedSegmentsEnd) {
  std::string nested;
  for (std::size_t j = 0; j < 40; ++j)
    nested += "0" + Digits(31 * (40 - j), 4) + std::string("00026nam  2200025   4500\x1E\x1D");
  std::string chained;
  for (std::size_t i = 0; i < 6000; ++i)
    chained += "20035" + std::string("10030") + "99999nam  2200025   4500\x1E";
  for (const std::string &file : {nested, chained}) {
    const BoundedOutcome result = Convert("crafted.mrc", file);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find("0 records written"), std::string::npos) << result.err;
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
  // Stray digits in front of the file, of the fourth and of the last of 4,096-octet NUL-filled
  // blocks of a record each; before every 512-octet block.
  const std::string aBlockEach = Joined(RecordABlock(records, 4096));
  const std::string in512 = InBlocks(records, 512, 6);
  const struct {
    const char *name;
    WithStrays file;
  } strayed[] = {
      {"\"19\" before the first, fourth and last blocks of a record each",
       StraysBefore(aBlockEach, 4096, {{0, "19"}, {3, "19"}, {10, "19"}})},
      {"\"12\" the same", StraysBefore(aBlockEach, 4096, {{0, "12"}, {3, "12"}, {10, "12"}})},
      {"\"7\" the same", StraysBefore(aBlockEach, 4096, {{0, "7"}, {3, "7"}, {10, "7"}})},
      {"digits before every 512-octet block", StraysBeforeEvery(in512, 512, "19")},
  };
  for (const auto &layout : strayed) {
    SCOPED_TRACE(layout.name);
    const BoundedOutcome result = Convert("strays.mrc", layout.file.file);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, plain.out);
    EXPECT_EQ(StretchesNamed(result.err).size(), layout.file.at.size());
  }
}

} // namespace
} // namespace vellum
