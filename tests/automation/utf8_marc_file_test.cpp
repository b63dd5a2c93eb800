#include "automation/utf8_marc_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/record_builders.h"
#include "support/scratch_folder.h"

namespace vellum {
namespace {

namespace fs = std::filesystem;

using test_support::Digits;
using test_support::kFt;
using test_support::kRt;
using test_support::Segment;

// A record text of the given total length whose data is the fill octet repeated, with a leader
// that a plain file's sniff reads as plain (position 5 is a letter, position 10 the digit 2), or
// with leader/09 as given.
std::string Rec(std::size_t total, char fill = 'x', char leader09 = ' ') {
  std::string leader = Digits(total, 5) + "nam " + leader09 + "2200025   4500";
  return leader + std::string(total - 26, fill) + kFt + kRt;
}

// The same record with an octet placed in its data, for the character-set verdicts.
std::string RecWith(const std::string &octets, char leader09 = ' ') {
  std::string record = Rec(40, 'x', leader09);
  record.replace(30, octets.size(), octets);
  return record;
}

std::vector<std::string> ReadAll(Utf8MarcFileClass &reader) {
  std::vector<std::string> records;
  std::string record;
  while (reader.ReadNextRecord(record))
    records.push_back(record);
  return records;
}

class Utf8MarcFileTest : public test_support::ScratchFolderTest {};

TEST_F(Utf8MarcFileTest, NewReaderHasNoFile) {
  Utf8MarcFileClass reader;
  EXPECT_EQ(reader.MarcFileName(), "");
  EXPECT_TRUE(reader.EndOfFile());
  EXPECT_FALSE(reader.FileIsSegmented());
  EXPECT_EQ(reader.RecordIndex(), 0);
  std::string record = "left over";
  EXPECT_FALSE(reader.ReadNextRecord(record));
  EXPECT_EQ(record, "");
  EXPECT_EQ(reader.CharacterizeCharacterSet(), "M");
}

// Whatever stands between records (line ends, NUL filler, the DOS end-of-file mark) belongs to
// no record.
TEST_F(Utf8MarcFileTest, PlainFileSkipsTextBetweenRecords) {
  const std::vector<std::string> records = {Rec(60, 'a'), Rec(2500, 'b'), Rec(26), Rec(99999, 'c'),
                                            Rec(700, 'd')};
  const std::vector<std::string> separators = {"\r\n", std::string(3, '\0'), "\x1a", "\n\x1a\r\n",
                                               "\x1a\x1a"};
  std::string content = std::string(2, '\0');
  for (std::size_t i = 0; i < records.size(); ++i)
    content += records[i] + separators[i];

  Utf8MarcFileClass reader;
  reader.OpenFile(Write("plain.mrc", content));
  EXPECT_FALSE(reader.EndOfFile());
  EXPECT_FALSE(reader.FileIsSegmented());
  std::string record;
  for (std::size_t i = 0; i < records.size(); ++i) {
    ASSERT_TRUE(reader.ReadNextRecord(record)) << "record " << i;
    EXPECT_EQ(record, records[i]) << "record " << i;
    EXPECT_EQ(reader.RecordIndex(), static_cast<Long>(i + 1));
    EXPECT_FALSE(reader.EndOfFile());
  }
  record = "stale";
  EXPECT_FALSE(reader.ReadNextRecord(record));
  EXPECT_EQ(record, "");
  EXPECT_TRUE(reader.EndOfFile());
  EXPECT_EQ(reader.RecordIndex(), static_cast<Long>(records.size()));
  EXPECT_FALSE(reader.ReadNextRecord(record));
  EXPECT_EQ(reader.RecordIndex(), static_cast<Long>(records.size()));
}

// Records that straddle the reader's internal chunks come back whole, in a file of some 2 MB.
TEST_F(Utf8MarcFileTest, LargeFileReadsEveryRecordWhole) {
  std::string content;
  std::vector<std::string> records;
  for (std::size_t i = 0; i < 2000; ++i) {
    records.push_back(Rec(700 + (i * 37) % 900, static_cast<char>('a' + i % 26)));
    content += records.back();
  }
  Utf8MarcFileClass reader;
  reader.OpenFile(Write("large.mrc", content));
  EXPECT_EQ(ReadAll(reader), records);
  EXPECT_EQ(reader.RecordIndex(), 2000);
}

// A file ending inside the skipped text, the length field or the body yields no further record;
// only an end inside the length field or the body is an end inside a record.
TEST_F(Utf8MarcFileTest, PlainFileCutOffEndsReading) {
  const std::string first = Rec(40);
  const struct {
    const char *name;
    std::string tail;
    bool insideRecord;
  } cases[] = {
      {"junk only", "\r\n\x1a", false},
      {"within the length field", "\r\n004", true},
      {"within the body", Rec(80).substr(0, 50), true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcFileClass reader;
    reader.OpenFile(Write("cut.mrc", first + c.tail));
    EXPECT_EQ(ReadAll(reader), std::vector<std::string>{first});
    EXPECT_TRUE(reader.EndOfFile());
    EXPECT_EQ(reader.RecordIndex(), 1);
    EXPECT_EQ(reader.EndedInsideRecord(), c.insideRecord);
  }
}

// The cut end answers for the read that met it only: the next read, or the next file, starts
// afresh.
TEST_F(Utf8MarcFileTest, EndInsideRecordHoldsUntilTheNextReadOrOpen) {
  const std::string cut = Write("cut.mrc", Rec(40) + Rec(80).substr(0, 50));
  Utf8MarcFileClass reader;
  EXPECT_FALSE(reader.EndedInsideRecord());
  reader.OpenFile(cut);
  std::string record;
  ASSERT_TRUE(reader.ReadNextRecord(record));
  EXPECT_FALSE(reader.EndedInsideRecord());
  EXPECT_FALSE(reader.ReadNextRecord(record));
  EXPECT_TRUE(reader.EndedInsideRecord());
  EXPECT_EQ(reader.CharacterizeCharacterSet(), "M"); // no file open: nothing read
  EXPECT_TRUE(reader.EndedInsideRecord());
  EXPECT_FALSE(reader.ReadNextRecord(record)); // the file is closed: nothing cut this time
  EXPECT_FALSE(reader.EndedInsideRecord());

  reader.OpenFile(cut);
  ReadAll(reader);
  ASSERT_TRUE(reader.EndedInsideRecord());
  reader.OpenFile(Write("whole.mrc", Rec(40)));
  EXPECT_FALSE(reader.EndedInsideRecord());
  ReadAll(reader);
  EXPECT_FALSE(reader.EndedInsideRecord());
}

// A record whose terminator comes before its stated length is cut after the terminator with its
// length rewritten; what followed is read again as the start of the next record, whatever its
// length (shorter or longer than a length field) and with leading non-digits dropped.
TEST_F(Utf8MarcFileTest, PrematureTerminatorCarriesOverIntoNextRecord) {
  const std::string first = Rec(100, 'a');
  const std::string second = Rec(300, 'b');
  const std::string third = Rec(50, 'c');
  const struct {
    const char *name;
    std::size_t overshoot;
    std::string between;
  } cases[] = {
      {"three octets of the next length field", 3, ""},
      {"a whole length field and more", 8, ""},
      {"far into the next record", 250, ""},
      {"line end before the next record", 6, "\r\n"},
      {"only the line end", 2, "\r\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::string lying = first;
    lying.replace(0, 5, Digits(first.size() + c.overshoot, 5));
    Utf8MarcFileClass reader;
    reader.OpenFile(Write("carry.mrc", lying + c.between + second + third));
    const auto records = ReadAll(reader);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], first); // cut at its terminator, the true length written back
    EXPECT_EQ(records[1], second);
    EXPECT_EQ(records[2], third);
  }
}

// A stated length that runs past the end of the file is cut at the terminator as it is inside
// the file: the record comes back with its true length and the records after it follow. A body
// that the end of the file cuts before any terminator is still lost, and only then does the file
// end inside a record.
TEST_F(Utf8MarcFileTest, StatedLengthPastTheEndOfTheFile) {
  const std::string first = Rec(100, 'a');
  const std::string second = Rec(120, 'b');
  const std::string third = Rec(50, 'c');
  const auto stating = [](std::string record, std::size_t length) {
    record.replace(0, 5, Digits(length, 5));
    return record;
  };
  // A length short of the record's own ends at no terminator: the record is passed over up to
  // its terminator, and the next record follows.
  const std::string digitsLeft = Rec(100, '7');
  const struct {
    const char *name;
    std::string content;
    std::vector<std::string> expected;
    bool insideRecord;
  } cases[] = {
      {"the only record", stating(first, 300), {first}, false},
      {"one record after it", stating(first, 300) + second, {first, second}, false},
      {"two records after it, a line end between",
       stating(first, 99999) + "\r\n" + second + third,
       {first, second, third},
       false},
      {"a wrong length after a wrong length",
       stating(first, 400) + stating(second, 500) + third,
       {first, second, third},
       false},
      {"a record after it that the end of the file cuts",
       stating(first, 300) + second.substr(0, 80),
       {first},
       true},
      {"a record cut before its terminator",
       second + stating(first, 300).substr(0, 99),
       {second},
       true},
      {"a length short of the record's own", stating(digitsLeft, 60) + second, {second}, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcFileClass reader;
    reader.OpenFile(Write("past.mrc", c.content));
    EXPECT_EQ(ReadAll(reader), c.expected);
    EXPECT_EQ(reader.RecordIndex(), static_cast<Long>(c.expected.size()));
    EXPECT_TRUE(reader.EndOfFile());
    EXPECT_EQ(reader.EndedInsideRecord(), c.insideRecord);
  }
  // A segmented file cuts a record at its stated length and never reads past its segments: a
  // length past the end of the file loses nothing there either.
  const std::string lying = stating(first, 300);
  Utf8MarcFileClass reader;
  reader.OpenFile(Write("segmented.mrc", Segment('1', lying.substr(0, 40)) +
                                             Segment('3', lying.substr(40)) +
                                             Segment('0', second)));
  ASSERT_TRUE(reader.FileIsSegmented());
  EXPECT_EQ(ReadAll(reader), (std::vector<std::string>{lying, second}));
  EXPECT_FALSE(reader.EndedInsideRecord());
}

// A record whose stated length ends at no record terminator is no record: the read passes over it
// as one stretch, up to the next record that starts well (its length ends on a terminator) or
// past its own terminator, and returns the record after it. Damage that follows damage joins the
// stretch; the end of the file may end it.
TEST_F(Utf8MarcFileTest, DamagedRecordIsPassedOverAsOneStretch) {
  const std::string good = Rec(120, 'g');
  const std::string next = Rec(300, 'n');
  // A length with a digit too many: "00100" is read as the length, "4" as the status.
  const std::string shifted = "001004" + Rec(10106).substr(6);
  // A record longer than five digits can state.
  const std::string oversized =
      "99999nam  2200025   4500" + std::string(110002 - 26, 'x') + kFt + kRt;
  std::string noTerminator = Rec(200, 'a');
  noTerminator.pop_back();
  std::string tooShort = Rec(200, 'b');
  tooShort.replace(0, 5, "00150");
  const std::string lengthOf100 = "its leader states the length 00100, which ends at no record "
                                  "terminator";
  const std::int64_t goodEnd = static_cast<std::int64_t>(good.size());
  const struct {
    const char *name;
    std::string content;
    std::vector<std::string> expected; // the records read
    std::size_t skippedAt;             // the read after which the stretch is noted
    std::int64_t first, last;          // last -1: to the end of the file
    std::string reason;
  } cases[] = {
      {"a shifted digit in the length",
       good + shifted + "\r\n" + next,
       {good, next},
       1,
       goodEnd,
       goodEnd + 10106 - 1,
       lengthOf100},
      {"a length past five digits",
       oversized + next,
       {next},
       0,
       0,
       110001,
       "its leader states the length 99999, which ends at no record terminator"},
      {"no terminator, the next record inside the search",
       noTerminator + next,
       {next},
       0,
       0,
       198,
       "its leader states the length 00200, which ends at no record terminator"},
      {"two damaged records in a row",
       tooShort + shifted + next,
       {next},
       0,
       0,
       200 + 10106 - 1,
       "its leader states the length 00150, which ends at no record terminator"},
      {"a length field that is not five digits",
       good + "7 of them" + kRt + next,
       {good, next},
       1,
       goodEnd,
       goodEnd + 9,
       "its record length \"7 of \" is not five digits"},
      {"no terminator up to the end of the file",
       good + noTerminator + "\r\n",
       {good},
       1,
       goodEnd,
       -1,
       "its leader states the length 00200, which ends at no record terminator"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcFileClass reader;
    reader.OpenFile(Write("damaged.mrc", c.content));
    EXPECT_FALSE(reader.FileIsSegmented());
    std::vector<std::string> records;
    std::string record;
    for (std::size_t read = 0;; ++read) {
      const bool more = reader.ReadNextRecord(record);
      const SkippedStretch &skipped = reader.Skipped();
      if (read == c.skippedAt) {
        EXPECT_EQ(skipped.reason, c.reason);
        EXPECT_EQ(skipped.first, c.first);
        EXPECT_EQ(skipped.toEndOfFile, c.last < 0);
        if (c.last >= 0) {
          EXPECT_EQ(skipped.last, c.last);
        }
      } else {
        EXPECT_EQ(skipped.reason, "") << "read " << read;
      }
      if (!more)
        break;
      records.push_back(record);
    }
    EXPECT_EQ(records, c.expected);
    EXPECT_EQ(reader.RecordIndex(), static_cast<Long>(c.expected.size()));
    EXPECT_FALSE(reader.EndedInsideRecord());
  }
}

// Segments whose data begins with no record length are passed over as one stretch, from the
// control word of the first to the last octet of the last.
TEST_F(Utf8MarcFileTest, SegmentsWithoutRecordLengthArePassedOver) {
  const std::string rec = Rec(80, 'a');
  const std::string bad = Segment('1', "abc") + Segment('3', "defgh") + Segment('0', "ij");
  Utf8MarcFileClass reader;
  reader.OpenFile(Write("segments.mrc", Segment('0', rec) + bad + Segment('0', rec)));
  ASSERT_TRUE(reader.FileIsSegmented());
  std::string record;
  ASSERT_TRUE(reader.ReadNextRecord(record));
  EXPECT_EQ(reader.Skipped().reason, "");
  ASSERT_TRUE(reader.ReadNextRecord(record));
  EXPECT_EQ(record, rec);
  EXPECT_EQ(reader.Skipped().reason, "its segments begin with no record length");
  EXPECT_EQ(reader.Skipped().first, 85);
  EXPECT_EQ(reader.Skipped().last, static_cast<std::int64_t>(85 + bad.size() - 1));
  EXPECT_FALSE(reader.ReadNextRecord(record));
  EXPECT_EQ(reader.Skipped().reason, "");
}

// A terminator inside the length field itself: the text up to it comes back with as much of the
// rewritten length as fits, and the next record still follows whole.
TEST_F(Utf8MarcFileTest, TerminatorInsideLengthField) {
  const std::string next = Rec(40);
  Utf8MarcFileClass reader;
  reader.OpenFile(Write("tiny.mrc", next + "12" + kRt + next));
  EXPECT_EQ(ReadAll(reader), (std::vector<std::string>{next, "000", next}));
}

TEST_F(Utf8MarcFileTest, OpeningAnotherFileDropsTheCarryOver) {
  const std::string first = Rec(100, 'a');
  std::string lying = first;
  lying.replace(0, 5, Digits(first.size() + 4, 5));
  const std::string other = Rec(60, 'z');
  Utf8MarcFileClass reader;
  reader.OpenFile(Write("one.mrc", lying + "0012"));
  std::string record;
  ASSERT_TRUE(reader.ReadNextRecord(record));
  EXPECT_EQ(record, first);
  reader.OpenFile(Write("two.mrc", other));
  EXPECT_EQ(reader.RecordIndex(), 0);
  EXPECT_EQ(ReadAll(reader), std::vector<std::string>{other});
}

TEST_F(Utf8MarcFileTest, OpenFailuresStaySilent) {
  const std::string good = Write("good.mrc", Rec(40));
  Utf8MarcFileClass reader;
  std::string record;

  const std::string missing = (folder_ / "missing.mrc").string();
  reader.OpenFile(missing);
  EXPECT_EQ(reader.MarcFileName(), missing);
  EXPECT_TRUE(reader.EndOfFile());
  EXPECT_FALSE(reader.ReadNextRecord(record));

  reader.OpenFile(folder_.string()); // a folder opens as nothing
  EXPECT_TRUE(reader.EndOfFile());
  EXPECT_FALSE(reader.ReadNextRecord(record));

  // Too short to hold a leader: not opened.
  reader.OpenFile(Write("short.mrc", Rec(40).substr(0, 23)));
  EXPECT_TRUE(reader.EndOfFile());
  EXPECT_FALSE(reader.ReadNextRecord(record));

  // An empty name closes the open file and leaves none.
  reader.OpenFile(good);
  ASSERT_TRUE(reader.ReadNextRecord(record));
  EXPECT_EQ(reader.RecordIndex(), 1);
  reader.OpenFile("");
  EXPECT_EQ(reader.MarcFileName(), "");
  EXPECT_EQ(reader.RecordIndex(), 0);
  EXPECT_TRUE(reader.EndOfFile());
  EXPECT_FALSE(reader.ReadNextRecord(record));
}

// The smallest record there is (a leader, a field terminator and a record terminator) is a file
// of 26 octets, which opens and reads.
TEST_F(Utf8MarcFileTest, SmallestRecordFileOpens) {
  Utf8MarcFileClass reader;
  reader.OpenFile(Write("smallest.mrc", Rec(26)));
  EXPECT_FALSE(reader.EndOfFile());
  EXPECT_EQ(ReadAll(reader), std::vector<std::string>{Rec(26)});
}

TEST_F(Utf8MarcFileTest, SettingTheFileNameOpensTheFile) {
  Utf8MarcFileClass reader;
  const std::string path = Write("named.mrc", Rec(40) + Rec(50));
  reader.MarcFileName(path);
  EXPECT_EQ(reader.MarcFileName(), path);
  EXPECT_FALSE(reader.EndOfFile());
  EXPECT_EQ(ReadAll(reader).size(), 2u);
  reader.CloseFile();
  EXPECT_EQ(reader.MarcFileName(), path);
  EXPECT_EQ(reader.RecordIndex(), 2);
}

// A record cut into segments: code 1 begins, 2 goes on, 3 ends; 0 is a whole record. Blanks stand
// between segments; the joined data is cut to the length that the record states.
TEST_F(Utf8MarcFileTest, SegmentedFileJoinsSegments) {
  const std::string one = Rec(200, 'a');
  const std::string two = Rec(60, 'b');
  std::string content = Segment('1', one.substr(0, 90)) + "  " + Segment('2', one.substr(90, 70)) +
                        " " + Segment('3', one.substr(160) + "padding") + "   ";
  content += Segment('0', two);
  Utf8MarcFileClass reader;
  reader.OpenFile(Write("segmented.mrc", content));
  EXPECT_TRUE(reader.FileIsSegmented());
  EXPECT_EQ(ReadAll(reader), (std::vector<std::string>{one, two}));
  EXPECT_EQ(reader.RecordIndex(), 2);
}

TEST_F(Utf8MarcFileTest, SegmentedFileOddSegments) {
  const std::string rec = Rec(80, 'a');
  const std::string other = Rec(70, 'z');
  const struct {
    const char *name;
    std::string content;
    std::vector<std::string> expected;
    bool insideRecord = false; // whether the file ends inside a record
  } cases[] = {
      {"a new start discards what was gathered",
       Segment('1', other.substr(0, 30)) + Segment('2', other.substr(30, 10)) +
           Segment('1', rec.substr(0, 40)) + Segment('3', rec.substr(40)),
       {rec}},
      {"code 0 in the middle restarts and ends the record",
       Segment('1', other.substr(0, 30)) + Segment('0', rec),
       {rec}},
      {"a code that is not a digit is a whole record",
       Segment('x', rec) + Segment('0', other),
       {rec, other}},
      {"codes 4 to 9 go on like 2",
       Segment('1', rec.substr(0, 30)) + Segment('7', rec.substr(30, 20)) +
           Segment('9', rec.substr(50, 10)) + Segment('3', rec.substr(60)),
       {rec}},
      {"a segment length below 5 reads nothing",
       Segment('1', rec.substr(0, 30)) + "20003" + Segment('3', rec.substr(30)),
       {rec}},
      {"a segment length that is not a number reads nothing",
       Segment('1', rec.substr(0, 30)) + "2x0zz" + Segment('3', rec.substr(30)),
       {rec}},
      {"data not beginning with a number is passed over",
       Segment('1', rec.substr(0, 30)) + Segment('0', "abcdefghijk") + Segment('0', other),
       {other}},
      {"a record whose last segment is missing is dropped",
       Segment('0', rec) + Segment('1', other.substr(0, 30)) + Segment('2', other.substr(30, 10)),
       {rec},
       true},
      {"the file ends within a segment",
       Segment('0', rec) + Segment('0', other).substr(0, 40),
       {rec},
       true},
      {"the file ends within a control word that begins with a digit",
       Segment('0', rec) + "300",
       {rec},
       true},
      {"the file ends within a control word of a record begun",
       Segment('1', rec.substr(0, 30)) + "x00",
       {},
       true},
      {"blanks and a line end after the last record are filler",
       Segment('0', rec) + "   \r\n",
       {rec},
       false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcFileClass reader;
    reader.OpenFile(Write("odd.mrc", c.content));
    ASSERT_TRUE(reader.FileIsSegmented());
    EXPECT_EQ(ReadAll(reader), c.expected);
    EXPECT_TRUE(reader.EndOfFile());
    EXPECT_EQ(reader.EndedInsideRecord(), c.insideRecord);
  }
}

TEST_F(Utf8MarcFileTest, FileCharacterSetFromRecordVerdicts) {
  const std::string m = RecWith("plain");
  const std::string v = RecWith("\xA0");     // a variant code
  const std::string o = RecWith("\xC3\x1b"); // a MARC-8 special with an escape
  const std::string x = RecWith("\xBE");
  const std::string y = RecWith("\xC3");
  const std::string u = Rec(40, 'x', 'a');
  const struct {
    const char *name;
    std::vector<std::string> records;
    const char *code;
  } cases[] = {
      {"V only", {v, v}, "V"},
      {"V and M", {m, v, m}, "V"},
      {"O and V", {o, v}, "M"},
      {"M and X", {m, x}, "O"},
      {"O and X", {x, o}, "O"},
      {"X alone", {x}, "V"},
      {"X and Y", {x, y}, "V"},
      {"X, Y and O", {x, y, o}, "M"},
      {"X, O and V", {x, o, v}, "M"},
      {"M, X and O", {m, x, o}, "O"},
      {"Y alone", {y}, "M"},
      {"Y and V", {y, v}, "V"},
      {"M only", {m, m}, "M"},
      {"O only", {o}, "O"},
      {"one U anywhere", {m, x, u, y}, "U"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::string content;
    for (const auto &r : c.records)
      content += r;
    Utf8MarcFileClass reader;
    reader.OpenFile(Write("charset.mrc", content));
    EXPECT_EQ(reader.CharacterizeCharacterSet(), c.code);
  }
}

// Working out the character set leaves the reader where it was.
TEST_F(Utf8MarcFileTest, FileCharacterSetKeepsThePosition) {
  std::vector<std::string> records;
  std::string content;
  for (std::size_t i = 0; i < 5; ++i) {
    records.push_back(Rec(40 + i * 10, static_cast<char>('a' + i)));
    content += records.back() + "\r\n";
  }
  // A premature terminator in the second record: its carry-over must be rebuilt too.
  content.replace(records[0].size() + 2, 5, Digits(records[1].size() + 4, 5));
  Utf8MarcFileClass reader;
  reader.OpenFile(Write("position.mrc", content));
  EXPECT_EQ(reader.CharacterizeCharacterSet(), "M");
  EXPECT_EQ(reader.RecordIndex(), 0);
  std::string record;
  ASSERT_TRUE(reader.ReadNextRecord(record));
  ASSERT_TRUE(reader.ReadNextRecord(record));
  EXPECT_EQ(record, records[1]);
  EXPECT_EQ(reader.CharacterizeCharacterSet(), "M");
  EXPECT_EQ(reader.RecordIndex(), 2);
  EXPECT_FALSE(reader.EndOfFile());
  ASSERT_TRUE(reader.ReadNextRecord(record));
  EXPECT_EQ(record, records[2]);

  while (reader.ReadNextRecord(record)) {
  }
  EXPECT_EQ(reader.CharacterizeCharacterSet(), "M"); // the file is closed by now
  EXPECT_TRUE(reader.EndOfFile());
  EXPECT_EQ(reader.RecordIndex(), 5);
}

// Real files written by others. The corpus must be there: a missing folder fails the test.
TEST(Utf8MarcFileCorpusTest, RecordCounts) {
  const fs::path corpus = VELLUM_CORPUS_DIR;
  ASSERT_TRUE(fs::is_directory(corpus / "records"))
      << "corpus folder missing: " << corpus << " (set VELLUM_CORPUS_DIR)";
  const struct {
    const char *file;
    std::size_t records;
    const char *charset;
    bool whole = true; // every record runs to its terminator at its stated length
  } cases[] = {
      {"records/marc-perl/MARC-Record/camel.usmarc", 10, "M"},
      {"records/marc-perl/MARC-Record/filler.usmarc", 3, "M"},    // NUL filler
      {"records/marc-perl/MARC-Record/cameleof.usmarc", 10, "M"}, // 0x1A after records
      {"records/marc-perl/MARC-Record/sample1eof.usmarc", 1, "M"},
      {"records/go-marc21/r0.mrc", 1, "M"}, // the smallest record, a 26-octet file
      {"records/go-marc21/r1.mrc", 1, "M"},
      // Stated length too short: it ends at no terminator, so the record is passed over.
      {"records/go-marc21/r2.mrc", 0, "M", false},
      // The length field is not a number: the first digit in the file is taken for the start
      // of a record whose stated length runs past the end; it ends at the terminator.
      {"records/go-marc21/r3.mrc", 1, "M", false},
      {"records/evergreen/auth-1066.mrc", 1066, "U"},
      {"records/solrmarc/uva_001_2000.mrc", 2000, nullptr}, // 2.3 MB
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path path = corpus / c.file;
    ASSERT_TRUE(fs::is_regular_file(path)) << "missing corpus file " << path;
    Utf8MarcFileClass reader;
    reader.OpenFile(path.string());
    EXPECT_FALSE(reader.FileIsSegmented());
    if (c.charset) {
      EXPECT_EQ(reader.CharacterizeCharacterSet(), c.charset);
    }
    std::size_t count = 0;
    std::string record;
    while (reader.ReadNextRecord(record)) {
      ++count;
      if (c.whole) {
        EXPECT_EQ(record.size(), std::stoul(record.substr(0, 5))) << "record " << count;
        EXPECT_EQ(record.back(), kRt[0]) << "record " << count;
      }
    }
    EXPECT_EQ(count, c.records);
    EXPECT_EQ(reader.RecordIndex(), static_cast<Long>(c.records));
  }
}

} // namespace
} // namespace vellum
