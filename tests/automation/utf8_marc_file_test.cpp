#include "automation/utf8_marc_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "support/record_builders.h"
#include "support/scratch_folder.h"

namespace vellum {
namespace {

namespace fs = std::filesystem;

using test_support::Digits;
using test_support::kFt;
using test_support::kRt;
using test_support::Segment;

// A record text of the given total length (26 at least): a leader whose base address of data
// follows the field terminator that ends an empty directory, then data that is the fill octet
// repeated, with leader/09 as given.
std::string Rec(std::size_t total, char fill = 'x', char leader09 = ' ') {
  std::string leader = Digits(total, 5) + "nam " + leader09 + "2200025   4500";
  if (total == 26)
    return leader + kFt + kRt;
  return leader + kFt + std::string(total - 27, fill) + kFt + kRt;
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

// A file ending in filler, inside the length field, inside the leader or before the end of the
// directory its leader describes yields no further record: the last three are ends inside a
// record, whose octets the reader names. A record whose directory ends at its base address and
// that the end of the file cuts later is handed out as it stands, for the load to judge.
TEST_F(Utf8MarcFileTest, PlainFileCutOffEndsReading) {
  const std::string first = Rec(40);
  std::string longDirectory = Rec(80);
  longDirectory.replace(12, 5, "00061"); // its directory would end at octet 60
  longDirectory[60] = kFt[0];
  const struct {
    const char *name;
    std::string tail;
    std::vector<std::string> expected;
    bool insideRecord;
  } cases[] = {
      {"filler only", "\r\n\x1a", {first}, false},
      {"within the length field", "\r\n004", {first}, true},
      {"within the leader", Rec(80).substr(0, 20), {first}, true},
      {"within the directory", longDirectory.substr(0, 50), {first}, true},
      {"within the data", Rec(80).substr(0, 50), {first, Rec(80).substr(0, 50)}, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcFileClass reader;
    reader.OpenFile(Write("cut.mrc", first + c.tail));
    EXPECT_EQ(ReadAll(reader), c.expected);
    EXPECT_TRUE(reader.EndOfFile());
    EXPECT_EQ(reader.RecordIndex(), static_cast<Long>(c.expected.size()));
    EXPECT_EQ(reader.EndedInsideRecord(), c.insideRecord);
    EXPECT_EQ(reader.Skipped().reason, "");
    EXPECT_EQ(reader.ReadError(), 0);
    if (c.insideRecord) {
      // From the first digit of the record to the last octet of the file.
      const auto begins =
          static_cast<std::int64_t>(first.size() + c.tail.find_first_of("0123456789"));
      EXPECT_EQ(reader.RecordOctets().first, begins);
      EXPECT_EQ(reader.RecordOctets().last,
                static_cast<std::int64_t>(first.size() + c.tail.size() - 1));
    }
  }
}

// The cut end answers for the read that met it only: the next read, or the next file, starts
// afresh.
TEST_F(Utf8MarcFileTest, EndInsideRecordHoldsUntilTheNextReadOrOpen) {
  const std::string cut = Write("cut.mrc", Rec(40) + Rec(80).substr(0, 20));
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

// A record whose terminator comes before its stated length ends at that terminator, handed out
// whole: its length rewritten, the repair named; what followed begins the next record, whatever
// its length and with filler before it passed over.
TEST_F(Utf8MarcFileTest, EarlyTerminatorEndsTheRecord) {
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
    std::string record;
    ASSERT_TRUE(reader.ReadNextRecord(record));
    EXPECT_EQ(record, first);
    EXPECT_EQ(reader.Mended(), "record text mended: the length its leader states, " +
                                   lying.substr(0, 5) + ", made 00100");
    EXPECT_EQ(reader.RecordOctets().last, 99);
    EXPECT_EQ(ReadAll(reader), (std::vector<std::string>{second, third}));
    EXPECT_EQ(reader.Mended(), "");
    EXPECT_EQ(reader.Skipped().reason, "");
  }
}

// A stated length that runs past the end of the file ends at the terminator as it does inside the
// file; the records after it follow.
TEST_F(Utf8MarcFileTest, StatedLengthPastTheEndOfTheFile) {
  const std::string first = Rec(100, 'a');
  const std::string second = Rec(120, 'b');
  const std::string third = Rec(50, 'c');
  const auto stating = test_support::StatingLength;
  // A length short of the record's own: the record runs to its terminator. Its data is digits,
  // none of which start a record.
  const std::string digitsLeft = stating(Rec(100, '7'), 60);
  const struct {
    const char *name;
    std::string content;
    std::vector<std::string> expected;
  } cases[] = {
      {"the only record", stating(first, 300), {first}},
      {"one record after it", stating(first, 300) + second, {first, second}},
      {"two records after it, a line end between",
       stating(first, 99999) + "\r\n" + second + third,
       {first, second, third}},
      {"a wrong length after a wrong length",
       stating(first, 400) + stating(second, 500) + third,
       {first, second, third}},
      {"a record after it that the end of the file cuts",
       stating(first, 300) + second.substr(0, 80),
       {first, second.substr(0, 80)}},
      {"a length short of the record's own", digitsLeft + second, {Rec(100, '7'), second}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcFileClass reader;
    reader.OpenFile(Write("past.mrc", c.content));
    EXPECT_EQ(ReadAll(reader), c.expected);
    EXPECT_EQ(reader.RecordIndex(), static_cast<Long>(c.expected.size()));
    EXPECT_TRUE(reader.EndOfFile());
    EXPECT_FALSE(reader.EndedInsideRecord());
  }
  // A segmented file never reads past a record's segments: segments that hold less than the
  // length their leader states are named as a stretch, and the record after them is read.
  const std::string lying = stating(first, 300);
  Utf8MarcFileClass reader;
  reader.OpenFile(Write("segmented.mrc", Segment('1', lying.substr(0, 40)) +
                                             Segment('3', lying.substr(40)) +
                                             Segment('0', second)));
  ASSERT_TRUE(reader.FileIsSegmented());
  std::string record;
  ASSERT_TRUE(reader.ReadNextRecord(record));
  EXPECT_EQ(record, second);
  EXPECT_EQ(reader.Skipped().reason, "its segments do not add up to the length its leader states");
  EXPECT_EQ(reader.Skipped().first, 0);
  EXPECT_EQ(reader.Skipped().last, 109);
  EXPECT_FALSE(reader.ReadNextRecord(record));
  EXPECT_FALSE(reader.EndedInsideRecord());
}

// Damage of the kinds that arrive from other systems. Each record is found by its own text: the
// reads return exactly these texts with these octets, and what is no record is passed over as one
// stretch, named with the read that follows it and not counted as a record.
TEST_F(Utf8MarcFileTest, RecordsAreFoundByTheirText) {
  const std::string a = Rec(58, 'a');
  const std::string b = Rec(58, 'b');
  const std::string c = Rec(70, 'c');
  const std::string big = Rec(1000, 'g');
  const auto stating = test_support::StatingLength;
  const auto without = test_support::WithoutTerminator;
  std::string blankForItsTerminator = a;
  blankForItsTerminator.back() = ' ';
  // A terminator that strayed into the data of a record whose length is right.
  std::string strayTerminator = Rec(90, 's');
  strayTerminator[40] = kRt[0];
  // A digit in leader/05, after a record without its terminator.
  std::string statusDigit = b;
  statusDigit[5] = '4';
  struct Read {
    std::string text;   // whole: a record the reader mends comes back mended
    std::int64_t first; // its octets in the file, as many as the text has unless `found` says
    std::string skipped = "";
    std::int64_t skippedFirst = 0, skippedLast = 0;
    std::size_t found = 0;
  };
  const auto at = [](const std::string &before) {
    return static_cast<std::int64_t>(before.size());
  };
  const std::string exported = "Exported 2023-01-05\r\n";
  const std::string noLength = "it begins with no record length";
  const std::string noLeader =
      "no leader starts there: its base address of data does not follow a field terminator";
  const struct {
    const char *name;
    std::string content;
    std::vector<Read> reads;
  } cases[] = {
      {"no terminator and a length past the next records",
       stating(without(a), 99999) + b + c,
       {{a, 0, "", 0, 0, 57}, {b, 57}, {c, 57 + 58}}},
      {"a long record cut short before a short one",
       big.substr(0, 800) + b,
       {{big.substr(0, 800), 0}, {b, 800}}},
      {"a blank for the terminator, the next length one too long",
       blankForItsTerminator + stating(b, 59),
       {{a, 0, "", 0, 0, 57}, {b, 58}}},
      {"lengths one and forty short",
       stating(a, 57) + stating(big, 960) + c,
       {{a, 0}, {big, 58}, {c, 1058}}},
      {"the last record without its terminator, a line end after it",
       a + without(b) + "\r\n",
       {{a, 0}, {b, 58, "", 0, 0, 57}}},
      {"a stray terminator in a field, a record after it",
       strayTerminator + a,
       {{strayTerminator, 0}, {a, 90}}},
      {"a stray terminator in the last record",
       a + strayTerminator,
       {{a, 0}, {strayTerminator, 58}}},
      {"a digit in leader/05 after a record without its terminator",
       without(a) + statusDigit,
       {{a, 0, "", 0, 0, 57}, {statusDigit, 57}}},
      {"a stray digit between two records", a + "7" + b, {{a, 0}, {b, 59, noLeader, 58, 58}}},
      // Damage ends only where a record ends at its length, or has whole entries right after a
      // field's end: a record whose own length or terminator is off after a false start is part
      // of the stretch.
      {"a stray digit before a record whose length is short",
       a + "7" + stating(b, 57) + c,
       {{a, 0}, {c, 59 + 58, noLeader, 58, 58 + 58}}},
      {"a stray digit before a record without its terminator",
       "1" + without(a) + b,
       {{b, 58, noLeader, 0, 57}}},
      {"digits before a record without its terminator",
       a + "12345678901234567890" + without(b) + c,
       {{a, 0}, {c, 78 + 57, noLeader, 58, 78 + 56}}},
      {"a header line before the first record",
       exported + a + b,
       {{a, at(exported), noLength, 0, 18}, {b, at(exported) + 58}}},
      {"a lone 1 before the first record", "1\n" + a, {{a, 2, noLength, 0, 0}}},
      // "00070" reads as the control word of a whole segment of 70 octets, which would cut the
      // record before its terminator: the file is plain, and the digits are a stretch.
      {"a record length written twice at the front of the file",
       c.substr(0, 5) + c,
       {{c, 5, noLeader, 0, 4}}},
      {"random octets between records",
       a + "\xC3\xA9\x1E\x1Dq!" + b,
       {{a, 0}, {b, 64, noLength, 58, 63}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcFileClass reader;
    reader.OpenFile(Write("found.mrc", c.content));
    ASSERT_FALSE(reader.FileIsSegmented());
    std::string record;
    for (std::size_t i = 0; i < c.reads.size(); ++i) {
      SCOPED_TRACE("read " + std::to_string(i + 1));
      const Read &expected = c.reads[i];
      ASSERT_TRUE(reader.ReadNextRecord(record));
      EXPECT_EQ(record, expected.text);
      EXPECT_EQ(reader.RecordOctets().first, expected.first);
      EXPECT_EQ(
          reader.RecordOctets().last,
          expected.first +
              static_cast<std::int64_t>(expected.found ? expected.found : expected.text.size()) -
              1);
      EXPECT_EQ(reader.Skipped().reason, expected.skipped);
      if (!expected.skipped.empty()) {
        EXPECT_EQ(reader.Skipped().first, expected.skippedFirst);
        EXPECT_EQ(reader.Skipped().last, expected.skippedLast);
      }
      EXPECT_EQ(reader.RecordIndex(), static_cast<Long>(i + 1));
    }
    EXPECT_FALSE(reader.ReadNextRecord(record));
    EXPECT_EQ(reader.Skipped().reason, "");
    EXPECT_FALSE(reader.EndedInsideRecord());
  }
}

// Records with directories, damaged as files from other systems bring them: damage makes up no
// record (digits of a damaged record's own leader or directory are part of its stretch), a
// record never takes in another whose directory ends at its base address, and a record whose
// directory and fields are whole comes back whole, its repair named.
TEST_F(Utf8MarcFileTest, DamageMakesUpNoRecordAndLosesNoneThatIsWhole) {
  using test_support::BuildRecordText;
  using test_support::kBookLeader;
  using test_support::kSf;
  const auto stating = test_support::StatingLength;
  const auto without = test_support::WithoutTerminator;
  const std::string x = test_support::SmallBookRecord();
  const std::string y = BuildRecordText(
      kBookLeader, {{"001", "ocm00000002"},
                    {"245", "10" + kSf + "aA second title, 00045 a 45000003703000003 /"},
                    {"520", "  " + kSf + "a12345 67890 00100nam  2200037   4500."}});
  const std::string z = BuildRecordText(kBookLeader, {{"001", "ocm00000003"}});
  const std::size_t base = 24 + 3 * 12 + 1;
  const auto at = [&y](std::size_t i, const std::string &octets) {
    std::string damaged = y;
    return damaged.replace(i, 1, octets);
  };
  // Without the terminators of its last field and of itself.
  const auto stripped = [](const std::string &record) {
    return record.substr(0, record.size() - 2);
  };
  // A record longer than five digits can state: its length states the last five of six.
  std::string tooLong;
  {
    std::vector<test_support::RawField> fields = {{"001", "ocm00000004"}};
    for (int i = 0; i < 12; ++i)
      fields.push_back({"500", "  " + kSf + "a" + std::string(8500, 'q')});
    tooLong = BuildRecordText(kBookLeader, fields);
  }
  // A stray record terminator in the 520's text.
  const std::string strayTerminator = at(y.size() - 10, kRt);
  const std::string noLength = "it begins with no record length";
  const std::string noLeader =
      "no leader starts there: its base address of data does not follow a field terminator";
  const struct {
    const char *name;
    std::string damaged; // stands between x and z
    std::vector<std::string> records;
    std::string skipped; // the reason of the one stretch, "" for none
    std::size_t mended;  // how many reads name a repair
  } cases[] = {
      {"a blank in the length", at(2, " "), {x, z}, noLength, 0},
      {"a letter in the length", at(3, "o"), {x, z}, noLength, 0},
      {"a directory without its terminator", at(base - 1, ""), {x, z}, noLeader, 0},
      {"a directory one octet too long", at(base - 1, "0" + kFt), {x, z}, noLeader, 0},
      {"a record longer than five digits can state",
       tooLong,
       {x, z},
       "no record terminator and no record start within the 99999 octets a record can hold",
       0},
      {"its length ends on the next record's terminator",
       stating(without(y), y.size() - 1 + z.size()),
       {x, y, z},
       "",
       1},
      {"cut short, a record without its terminator after it",
       y.substr(0, y.size() - 20) + without(x),
       {x, y.substr(0, y.size() - 20), x, z},
       "",
       1},
      {"cut short, a record 5 short after it",
       y.substr(0, y.size() - 20) + stating(x, x.size() - 5),
       {x, y.substr(0, y.size() - 20), x, z},
       "",
       1},
      {"three records without their last terminators",
       stripped(y) + stripped(x) + stripped(y),
       {x, y, x, y, z},
       "",
       3},
      {"a stray terminator in a field, the length 5 short",
       stating(strayTerminator, y.size() - 5),
       {x, strayTerminator, z},
       "",
       1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcFileClass reader;
    reader.OpenFile(Write("damage.mrc", x + c.damaged + z));
    std::vector<std::string> records;
    std::string skipped;
    std::size_t mended = 0;
    std::string record;
    for (;;) {
      const bool more = reader.ReadNextRecord(record);
      if (!reader.Skipped().reason.empty()) {
        EXPECT_EQ(skipped, "") << "a second stretch";
        skipped = reader.Skipped().reason;
        EXPECT_EQ(reader.Skipped().first, static_cast<std::int64_t>(x.size()));
        EXPECT_EQ(reader.Skipped().last,
                  static_cast<std::int64_t>(x.size() + c.damaged.size() - 1));
      }
      if (!more)
        break;
      mended += reader.Mended().empty() ? 0 : 1;
      records.push_back(record);
    }
    EXPECT_EQ(records, c.records);
    EXPECT_EQ(skipped, c.skipped);
    EXPECT_EQ(mended, c.mended);
    EXPECT_FALSE(reader.EndedInsideRecord());
  }
}

// Text that is no record is passed over as one stretch, up to the next record, joined when
// damage follows damage; a text that runs past the longest record there is without a terminator
// is no record either, and neither is what follows to the end of the file.
TEST_F(Utf8MarcFileTest, DamagedStretchIsPassedOverOnce) {
  const std::string good = Rec(120, 'g');
  const std::string next = Rec(300, 'n');
  // A record longer than five digits can state.
  const std::string oversized =
      "99999nam  2200025   4500" + kFt + std::string(110002 - 27, 'x') + kFt + kRt;
  const std::string noLength = "it begins with no record length";
  const std::string tooLong =
      "no record terminator and no record start within the 99999 octets a record can hold";
  const std::int64_t goodEnd = static_cast<std::int64_t>(good.size());
  const struct {
    const char *name;
    std::string content;
    std::vector<std::string> expected; // the records read
    std::size_t skippedAt;             // the read after which the stretch is noted
    std::int64_t first, last;
    std::string reason;
  } cases[] = {
      {"a text too long for five digits", oversized + next, {next}, 0, 0, 110001, tooLong},
      {"junk, filler and junk again",
       good + "abc\r\n\x1a" + "12" + kRt + "xyz" + next,
       {good, next},
       1,
       goodEnd,
       goodEnd + 11,
       noLength},
      {"junk up to the end of the file",
       good + "\r\nno more records\r\n",
       {good},
       1,
       goodEnd + 2,
       goodEnd + 16,
       noLength},
      {"no terminator up to the end of a long file",
       good + "12345" + std::string(2 * 99999, 'q'),
       {good},
       1,
       goodEnd,
       goodEnd + 5 + 2 * 99999 - 1,
       "no leader starts there: its base address of data does not follow a field terminator"},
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
        EXPECT_EQ(skipped.last, c.last);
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

// A terminator inside what would be a length field: those octets are a stretch, and the next
// record follows whole.
TEST_F(Utf8MarcFileTest, TerminatorInsideLengthField) {
  const std::string next = Rec(40);
  Utf8MarcFileClass reader;
  reader.OpenFile(Write("tiny.mrc", next + "12" + kRt + next));
  std::string record;
  ASSERT_TRUE(reader.ReadNextRecord(record));
  ASSERT_TRUE(reader.ReadNextRecord(record));
  EXPECT_EQ(record, next);
  EXPECT_EQ(reader.Skipped().reason, "it begins with no record length");
  EXPECT_EQ(reader.Skipped().first, 40);
  EXPECT_EQ(reader.Skipped().last, 42);
  EXPECT_EQ(reader.RecordOctets().first, 43);
  EXPECT_FALSE(reader.ReadNextRecord(record));
  EXPECT_EQ(reader.RecordIndex(), 2);
}

TEST_F(Utf8MarcFileTest, OpeningAnotherFileStartsAfresh) {
  const std::string first = Rec(100, 'a');
  std::string lying = first;
  lying.replace(0, 5, Digits(first.size() + 4, 5));
  const std::string other = Rec(60, 'z');
  Utf8MarcFileClass reader;
  reader.OpenFile(Write("one.mrc", lying + "0012"));
  std::string record;
  ASSERT_TRUE(reader.ReadNextRecord(record));
  EXPECT_EQ(record, first); // handed out whole
  EXPECT_NE(reader.Mended(), "");
  reader.OpenFile(Write("two.mrc", other));
  EXPECT_EQ(reader.Mended(), "");
  EXPECT_EQ(reader.RecordIndex(), 0);
  EXPECT_EQ(ReadAll(reader), std::vector<std::string>{other});
}

// A read that fails is told from the end of the file: the read returns False, the file is
// closed, and ReadError gives the system's reason until the next open. A failure at the open is
// kept the same way.
TEST_F(Utf8MarcFileTest, ReadErrorIsNoEndOfFile) {
  const std::string one = Rec(300, 'a');
  const std::string two = Rec(300, 'b');
  const std::string path = Write("failing.mrc", one + two + Rec(300, 'c'));
  struct Restore {
    ~Restore() { FailFileReadsAfter(-1, 0); }
  } restore;
  Utf8MarcFileClass reader;
  FailFileReadsAfter(450, EIO); // inside the second record
  reader.OpenFile(path);
  std::string record;
  ASSERT_TRUE(reader.ReadNextRecord(record));
  EXPECT_EQ(record, one);
  EXPECT_FALSE(reader.ReadNextRecord(record));
  EXPECT_EQ(record, "");
  EXPECT_EQ(reader.ReadError(), EIO);
  EXPECT_FALSE(reader.EndedInsideRecord());
  EXPECT_TRUE(reader.EndOfFile());
  EXPECT_EQ(reader.RecordIndex(), 1);
  EXPECT_FALSE(reader.ReadNextRecord(record));
  EXPECT_EQ(reader.ReadError(), EIO);

  FailFileReadsAfter(10, EIO); // at the open
  reader.OpenFile(path);
  EXPECT_TRUE(reader.EndOfFile());
  EXPECT_EQ(reader.ReadError(), EIO);
  FailFileReadsAfter(-1, 0);
  reader.OpenFile(path);
  EXPECT_EQ(reader.ReadError(), 0);
  EXPECT_EQ(ReadAll(reader).size(), 3u);
  EXPECT_EQ(reader.ReadError(), 0);

  // A folder opens, but reading it fails.
  reader.OpenFile(folder_.string());
  EXPECT_TRUE(reader.EndOfFile());
  EXPECT_EQ(reader.ReadError(), EISDIR);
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
// between records; the joined data is cut to the length that the record states. Blanks between
// two segments of a record, where no block of the file ends, may be a segment's last octet pushed
// out of it: that record is named and not written.
TEST_F(Utf8MarcFileTest, SegmentedFileJoinsSegments) {
  const std::string one = Rec(200, 'a');
  const std::string two = Rec(60, 'b');
  std::string content = Segment('1', one.substr(0, 90)) + Segment('2', one.substr(90, 70)) +
                        Segment('3', one.substr(160) + "padding") + "   ";
  content += Segment('0', two);
  Utf8MarcFileClass reader;
  reader.OpenFile(Write("segmented.mrc", content));
  EXPECT_TRUE(reader.FileIsSegmented());
  EXPECT_EQ(ReadAll(reader), (std::vector<std::string>{one, two}));
  EXPECT_EQ(reader.RecordIndex(), 2);

  std::string blanksBetween = Segment('1', one.substr(0, 90)) + "  " +
                              Segment('2', one.substr(90, 70)) + " " +
                              Segment('3', one.substr(160) + "padding") + "   ";
  const std::size_t twoAt = blanksBetween.size();
  blanksBetween += Segment('0', two);
  reader.OpenFile(Write("blanks.mrc", blanksBetween));
  EXPECT_TRUE(reader.FileIsSegmented());
  std::string kept;
  ASSERT_TRUE(reader.ReadNextRecord(kept));
  EXPECT_EQ(kept, two);
  EXPECT_EQ(reader.Skipped().reason,
            "its segments break off: between two of them stands filler that fills out none of the "
            "file's blocks");
  EXPECT_EQ(reader.Skipped().first, 0);
  EXPECT_EQ(reader.Skipped().last, static_cast<std::int64_t>(twoAt - 4));
  EXPECT_FALSE(reader.ReadNextRecord(kept));

  // A first record without its terminator keeps the layout: the record after it is sound
  // evidence of segments. Its segment holds one octet less than its leader states, so it is named
  // as a stretch.
  const std::string unterminated = test_support::WithoutTerminator(one);
  reader.OpenFile(Write("unterminated.mrc", Segment('0', unterminated) + Segment('0', two)));
  EXPECT_TRUE(reader.FileIsSegmented());
  std::string record;
  ASSERT_TRUE(reader.ReadNextRecord(record));
  EXPECT_EQ(record, two);
  EXPECT_EQ(reader.Skipped().reason, "its segments do not add up to the length its leader states");
  EXPECT_EQ(reader.Skipped().last, static_cast<std::int64_t>(unterminated.size() + 4));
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
       Segment('0', other) + Segment('x', rec),
       {other, rec}},
      {"codes 4 to 9 go on like 2",
       Segment('1', rec.substr(0, 30)) + Segment('7', rec.substr(30, 20)) +
           Segment('9', rec.substr(50, 10)) + Segment('3', rec.substr(60)),
       {rec}},
      {"a segment length below 5 reads nothing",
       Segment('1', rec.substr(0, 30)) + "20003" + Segment('3', rec.substr(30)),
       {rec}},
      {"a segment length that is not a number begins no segment: the record breaks off there",
       Segment('1', rec.substr(0, 30)) + "2x0zz" + Segment('3', rec.substr(30)),
       {}},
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

// Filler before the first record tells nothing of the layout, however much of it there is: the
// sniff looks for its evidence from where the filler ends, and the octets keep their places in
// the file.
TEST_F(Utf8MarcFileTest, FillerBeforeTheFirstRecordTakesNoPartInTheLayout) {
  const std::string one = test_support::SmallBookRecord();
  const std::string two = Rec(90, 'b');
  std::string filler;
  while (filler.size() < 300000)
    filler += std::string(7, '\0') + "   \r\n";
  const struct {
    const char *name;
    std::string records;
    bool segmented;
  } cases[] = {
      {"segmented",
       Segment('1', one.substr(0, 3)) + Segment('3', one.substr(3)) + Segment('0', two), true},
      {"plain", one + two, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcFileClass reader;
    reader.OpenFile(Write("filled.mrc", filler + c.records));
    EXPECT_EQ(reader.FileIsSegmented(), c.segmented);
    std::string record;
    ASSERT_TRUE(reader.ReadNextRecord(record));
    EXPECT_EQ(record, one);
    EXPECT_EQ(reader.RecordOctets().first, static_cast<std::int64_t>(filler.size()));
    EXPECT_EQ(ReadAll(reader), std::vector<std::string>{two});
    EXPECT_EQ(reader.Skipped().reason, "");
  }
  // Filler alone still opens, and holds no record.
  Utf8MarcFileClass reader;
  reader.OpenFile(Write("blank.mrc", std::string(30, ' ')));
  EXPECT_FALSE(reader.EndOfFile());
  std::string record;
  EXPECT_FALSE(reader.ReadNextRecord(record));
  EXPECT_FALSE(reader.EndedInsideRecord());
}

// A record whose last segment does not come within the text the reader looks for a record's
// segments in is named as such, not as a leader that is not there; the record after it is read.
TEST_F(Utf8MarcFileTest, SegmentsBeyondTheTextAtHandAreNamed) {
  const std::string one = test_support::SmallBookRecord();
  const std::string two = Rec(90, 'b');
  std::string empty;
  for (std::size_t i = 0; i < 61000; ++i)
    empty += Segment('2', "");
  const std::string first = Segment('1', one.substr(0, 50));
  Utf8MarcFileClass reader;
  reader.OpenFile(Write("long.mrc", Segment('0', two) + first + empty +
                                        Segment('3', one.substr(50)) + Segment('0', two)));
  ASSERT_TRUE(reader.FileIsSegmented());
  std::string record;
  ASSERT_TRUE(reader.ReadNextRecord(record));
  ASSERT_TRUE(reader.ReadNextRecord(record));
  EXPECT_EQ(record, two);
  EXPECT_EQ(reader.Skipped().reason,
            "its last segment does not come within the 299997 octets its segments are looked for "
            "in");
  EXPECT_EQ(reader.Skipped().first, static_cast<std::int64_t>(two.size() + 5));
  EXPECT_FALSE(reader.ReadNextRecord(record));
}

// Filler between the records of a segmented file is passed over however long it is: a record
// after more filler than the reader looks for a record's segments in is read whole.
TEST_F(Utf8MarcFileTest, SegmentedRecordAfterLongFillerIsRead) {
  const std::string one = test_support::SmallBookRecord();
  const std::string two = Rec(900, 'b');
  const std::string filler(299500, '\0');
  Utf8MarcFileClass reader;
  reader.OpenFile(Write("gap.mrc", Segment('0', one) + filler + Segment('1', two.substr(0, 400)) +
                                       Segment('3', two.substr(400)) + Segment('0', one)));
  ASSERT_TRUE(reader.FileIsSegmented());
  EXPECT_EQ(ReadAll(reader), (std::vector<std::string>{one, two, one}));
  EXPECT_EQ(reader.Skipped().reason, "");
}

// A segmented record whose only damage is the length its leader states is mended as the same
// record in a plain file is, with the same words.
TEST_F(Utf8MarcFileTest, SegmentedRecordWithAWrongStatedLengthIsMendedAsAPlainOne) {
  const std::string sound = test_support::SmallBookRecord();
  const std::string after = Rec(60, 'z');
  for (const std::size_t stated : {50000 + sound.size(), sound.size() + 1, sound.size() - 1}) {
    SCOPED_TRACE(stated);
    const std::string damaged = test_support::StatingLength(sound, stated);
    Utf8MarcFileClass plain;
    plain.OpenFile(Write("plain.mrc", damaged + after));
    std::string expected;
    ASSERT_TRUE(plain.ReadNextRecord(expected));
    ASSERT_FALSE(plain.Mended().empty());
    Utf8MarcFileClass reader;
    reader.OpenFile(Write("segmented.mrc", Segment('1', damaged.substr(0, 2)) +
                                               Segment('2', damaged.substr(2)) + Segment('3', "") +
                                               Segment('0', after)));
    ASSERT_TRUE(reader.FileIsSegmented());
    std::string record;
    ASSERT_TRUE(reader.ReadNextRecord(record));
    EXPECT_EQ(record, expected);
    EXPECT_EQ(record, sound);
    EXPECT_EQ(reader.Mended(), plain.Mended());
    EXPECT_EQ(ReadAll(reader), std::vector<std::string>{after});
    EXPECT_EQ(reader.Skipped().reason, "");
  }
}

// Filler between records is passed over; between two segments of a record, where no block of the
// file ends, it costs the record; a record whose last segment never comes is named with its octets;
// after a damaged segment the reader finds the next segment that begins a record, so that one fault
// costs at most one record.
TEST_F(Utf8MarcFileTest, SegmentedFileDamageCostsOneRecord) {
  std::vector<std::string> records;
  std::vector<std::string> segments; // each record's segments
  for (std::size_t i = 0; i < 11; ++i) {
    records.push_back(Rec(60 + 7 * i, static_cast<char>('a' + i)));
    const std::string &r = records.back();
    segments.push_back(i % 2 == 0 ? Segment('0', r)
                                  : Segment('1', r.substr(0, 30)) + Segment('3', r.substr(30)));
  }
  const auto file = [&](std::size_t damagedAt, const std::string &damaged) {
    std::string content;
    for (std::size_t i = 0; i < segments.size(); ++i)
      content += i == damagedAt ? damaged : segments[i];
    return content;
  };
  const auto allBut = [&records](std::size_t lost) {
    std::vector<std::string> kept = records;
    kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(lost));
    return kept;
  };
  // The first of record 3's two segments states a length two octets too long, or too short.
  std::string twoTooLong = segments[3];
  twoTooLong.replace(1, 4, Digits(30 + 5 + 2, 4));
  std::string twoTooShort = segments[3];
  twoTooShort.replace(1, 4, Digits(30 + 5 - 2, 4));
  // A control word with its length written with a letter, or one octet too long.
  const auto letterInLength = [](std::string text) { return text.replace(2, 1, "o"); };
  std::string oneTooLong = segments[4];
  oneTooLong.replace(1, 4, Digits(records[4].size() + 5 + 1, 4));
  // A first record of two segments, whose first control word is damaged.
  std::string severalFirst;
  for (std::size_t i = 0; i < segments.size(); ++i)
    severalFirst += i == 0 ? letterInLength(Segment('1', records[0].substr(0, 30))) +
                                 Segment('3', records[0].substr(30))
                           : segments[i];
  // A first segment whose data holds a record of one segment (within the length its leader
  // states), and whose last segment never comes: given up as a record's start, it hides no record
  // behind it, as damage in a plain file hides none.
  std::string holdingALookAlike = Segment('1', records[9].substr(0, 30) + segments[2]) + "\r\n";
  std::vector<std::string> lookAlikeRead = allBut(9);
  lookAlikeRead.insert(lookAlikeRead.begin() + 9, records[2]);
  const struct {
    const char *name;
    std::string content;
    std::vector<std::string> expected;
    bool stretch;
  } cases[] = {
      {"line ends between segments", file(3, "\r\n" + segments[3] + "\r\n"), records, false},
      {"NUL and blanks between a record's segments, where no block ends",
       file(3, Segment('1', records[3].substr(0, 30)) + std::string(3, '\0') + " \n" +
                   Segment('3', records[3].substr(30))),
       allBut(3), true},
      {"one stray octet before a control word", file(4, "x" + segments[4]), records, true},
      {"one stray octet inside a segment",
       file(4, segments[4].substr(0, 20) + "#" + segments[4].substr(20)), allBut(4), true},
      {"a segment length two too long", file(3, twoTooLong), allBut(3), true},
      {"a first segment two octets short: its segments do not add up to the stated length",
       file(3, twoTooShort), allBut(3), true},
      {"a record of one segment whose length is one too long", file(4, oneTooLong), allBut(4),
       true},
      {"a letter in a control word's length", file(5, letterInLength(segments[5])), allBut(5),
       true},
      {"the first control word damaged, a record of one segment",
       file(0, letterInLength(segments[0])), allBut(0), true},
      {"the first control word damaged, a record of two segments", severalFirst, allBut(0), true},
      {"a first segment holding a record, its last segment missing", file(9, holdingALookAlike),
       lookAlikeRead, true},
      {"a stray octet after the last segment", file(10, segments[10] + "x"), records, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcFileClass reader;
    reader.OpenFile(Write("segments.mrc", c.content));
    ASSERT_TRUE(reader.FileIsSegmented());
    std::vector<std::string> read;
    std::string record;
    std::size_t stretches = 0;
    for (;;) {
      const bool more = reader.ReadNextRecord(record);
      stretches += reader.Skipped().reason.empty() ? 0 : 1;
      if (!more)
        break;
      read.push_back(record);
    }
    EXPECT_EQ(read, c.expected);
    EXPECT_EQ(stretches, c.stretch ? 1u : 0u);
    EXPECT_FALSE(reader.EndedInsideRecord());
  }

  // A record whose last segment never comes, another beginning: named with its octets.
  const std::string open = Segment('1', records[1].substr(0, 30)) + "\r\n";
  Utf8MarcFileClass reader;
  reader.OpenFile(Write("unclosed.mrc", segments[0] + open + segments[2]));
  std::string record;
  ASSERT_TRUE(reader.ReadNextRecord(record));
  ASSERT_TRUE(reader.ReadNextRecord(record));
  EXPECT_EQ(record, records[2]);
  EXPECT_EQ(reader.Skipped().reason,
            "a record whose last segment never comes: a segment that begins a record follows");
  EXPECT_EQ(reader.Skipped().first, static_cast<std::int64_t>(segments[0].size()));
  EXPECT_EQ(reader.Skipped().last, static_cast<std::int64_t>(segments[0].size() + 34));
  EXPECT_FALSE(reader.ReadNextRecord(record));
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
  // An early terminator in the second record (handed out whole): what follows it must be found
  // again too.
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

// On an input given as a descriptor, the character set is worked out from the input the reader
// holds, never from a file of its name (it has none): a regular file from where it stood when it
// was handed over, a pipe from the record the next read returns. Either way every record is still
// read after it, in order.
TEST_F(Utf8MarcFileTest, FileCharacterSetOfADescriptorReadsTheInputItHolds) {
  const std::string m = RecWith("plain");
  const std::string v = RecWith("\xA0");
  const std::string u = Rec(40, 'x', 'a');
  const std::string skippedBeforeHandOver = u; // read by someone else before the reader came
  const std::vector<std::string> records = {m, v, m, v};
  std::string content;
  for (const std::string &record : records)
    content += record;
  const std::string path = Write("records.mrc", skippedBeforeHandOver + content);

  // A regular file partly read already: from the hand-over on, so the U record before it is not
  // looked at; looked at again after every read.
  {
    const int descriptor = open(path.c_str(), O_RDONLY);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(lseek(descriptor, static_cast<off_t>(skippedBeforeHandOver.size()), SEEK_SET),
              static_cast<off_t>(skippedBeforeHandOver.size()));
    Utf8MarcFileClass reader;
    reader.OpenDescriptor(descriptor, true);
    std::vector<std::string> read;
    std::string record;
    for (;;) {
      EXPECT_EQ(reader.CharacterizeCharacterSet(), "V") << "after " << read.size() << " records";
      if (!reader.ReadNextRecord(record))
        break;
      read.push_back(record);
    }
    EXPECT_EQ(read, records);
    EXPECT_EQ(reader.MarcFileName(), "");
  }

  // A pipe: the records still to come are looked at, kept, and read after it; those read before
  // are gone from the pipe and no longer count.
  const struct {
    const char *name;
    std::vector<std::string> records;
    std::size_t readBefore;
    const char *code;
  } cases[] = {
      {"from the first record", {m, v, u}, 0, "U"},
      {"after a record", {u, m, v}, 1, "V"},
      {"after every record", {m, v}, 2, "M"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::string written;
    for (const std::string &record : c.records)
      written += record;
    ASSERT_LT(written.size(), 4096u) << "the test writes the pipe whole before reading it";
    ASSERT_EQ(write(ends[1], written.data(), written.size()), static_cast<ssize_t>(written.size()));
    close(ends[1]);
    Utf8MarcFileClass reader;
    reader.OpenDescriptor(ends[0], true);
    std::string record;
    for (std::size_t i = 0; i < c.readBefore; ++i)
      ASSERT_TRUE(reader.ReadNextRecord(record));
    EXPECT_EQ(reader.CharacterizeCharacterSet(), c.code);
    EXPECT_EQ(reader.RecordIndex(), static_cast<Long>(c.readBefore));
    const std::vector<std::string> rest = ReadAll(reader);
    EXPECT_EQ(rest,
              std::vector<std::string>(
                  c.records.begin() + static_cast<std::ptrdiff_t>(c.readBefore), c.records.end()));
  }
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
      // Stated length too short: the record runs to its terminator.
      {"records/go-marc21/r2.mrc", 1, "M", false},
      // The length field is not a number: the digits of leader/10-14 are taken for a record
      // length, with no room for a leader before the end of the file.
      {"records/go-marc21/r3.mrc", 0, "M", false},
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
