// Real records whose structure proves them, through the built tool: a directory of whole entries
// ending on its terminator, every field ending on its own where its entry says, a record
// terminator right after the data. Such a record is written as from the sound file whatever
// number its leader states wrong, and whatever looks like a leader inside it, its repair named
// with both numbers.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>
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
using test_support::RunToolBounded;

std::string CorpusFile(const std::string &name) {
  const std::string path = std::string(VELLUM_CORPUS_DIR) + "/records/" + name;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "missing corpus file " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text with `octets` written over it at `at`.
std::string Over(std::string text, std::size_t at, const std::string &octets) {
  return text.replace(at, octets.size(), octets);
}

class ConvertProvenRecordsTest : public test_support::ScratchFolderTest {
protected:
  BoundedOutcome Convert(const std::string &name, const std::string &octets) const {
    return RunToolBounded({"convert", "--to", "marc", Write(name, octets)});
  }

  // The damaged text writes every record of the sound one, octet for octet, with the status 0, and
  // its only message is the warning that names the repair of record `number`.
  void ExpectSound(const std::string &sound, const std::string &damaged, long number,
                   const std::string &repair) const {
    const BoundedOutcome expected = Convert("sound.mrc", sound);
    ASSERT_EQ(expected.status, 0) << expected.err;
    const std::string path = Write("damaged.mrc", damaged);
    const BoundedOutcome result = RunToolBounded({"convert", "--to", "marc", path});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, expected.out);
    EXPECT_EQ(result.err, expected.err + path + ": record " + std::to_string(number) +
                              ": warning: record text mended: " + repair + "\n");
  }
};

// A stated length that is wrong costs no record, whatever looks like a leader inside it: five
// digits in its directory or data whose base address lands just past a field terminator and
// whose length ends on a later record terminator.
TEST_F(ConvertProvenRecordsTest, AWrongLengthNeverCostsAProvenRecord) {
  const struct {
    const char *file;
    std::size_t at;
    std::string octets;
    long number;
    std::string repair;
  } cases[] = {
      {"solrmarc/uva_001-200.mrc", 164934, "01389", 143,
       "the length its leader states, 01389, made 01393"},
      {"evergreen/auth-1066.mrc", 229548, "00281", 840,
       "the length its leader states, 00281, made 00282"},
      {"evergreen/lul_fre_100.mrc", 42848, "5", 60,
       "the length its leader states, 50593, made 00593"},
      {"marc4j/pride-and-prejudice-fixed.mrc", 21165, "5", 28,
       "the length its leader states, 51917, made 01917"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    const std::string sound = CorpusFile(c.file);
    ExpectSound(sound, Over(sound, c.at, c.octets), c.number, c.repair);
  }
}

// A base address of digits that the directory contradicts, of any value, costs no record; nor
// does a leader one octet short whose directory ends on its terminator at 23 + 12n.
TEST_F(ConvertProvenRecordsTest, AWrongBaseAddressOrAShortLeaderNeverCostsAProvenRecord) {
  const std::string camel = CorpusFile("catmandu-marc/camel.mrc");
  ASSERT_EQ(camel.substr(12, 5), "00241");
  for (const char *base : {"00240", "00242", "00250", "00300", "00100", "00000", "99937"}) {
    SCOPED_TRACE(base);
    ExpectSound(camel, Over(camel, 12, base), 1,
                "the base address of data its leader states, " + std::string(base) +
                    ", made 00241: its fields end on their terminators read from its "
                    "directory's end");
  }
  // The same in a segmented file: one test of a proven record for both readers.
  std::string segmented;
  const std::string damaged = Over(camel, 12, "00100");
  for (std::size_t at = 0, next = 0; at < damaged.size(); at = next) {
    next = at == 0 ? std::stoul(camel.substr(0, 5)) : at + std::stoul(damaged.substr(at, 5));
    segmented += test_support::Segment('0', damaged.substr(at, next - at));
  }
  ExpectSound(camel, segmented, 1,
              "the base address of data its leader states, 00100, made 00241: its fields end on "
              "their terminators read from its directory's end");
  const std::size_t length = std::stoul(camel.substr(0, 5));
  for (const std::size_t out : {19, 22, 23}) {
    SCOPED_TRACE(out);
    std::string damaged = camel;
    damaged.erase(out, 1);
    damaged = Over(Over(damaged, 0, test_support::Digits(length - 1, 5)), 12, "00240");
    ExpectSound(camel, damaged, 1,
                "its leader one octet short, its directory and fields whole: a blank put in at "
                "leader/" +
                    std::string(out == 19 ? "19" : "23") +
                    ", the base address of data its leader states, 00240, made 00241, the "
                    "length its leader states, " +
                    test_support::Digits(length - 1, 5) + ", made " +
                    test_support::Digits(length, 5));
  }
}

// With the length of every record of a file one octet too long, one too short, or its first
// digit made 5, every record is written, each named as mended, none skipped.
TEST_F(ConvertProvenRecordsTest, EveryRecordOfAFileWithWrongLengths) {
  const std::string sound = CorpusFile("solrmarc/uva_001-200.mrc");
  const BoundedOutcome expected = Convert("sound.mrc", sound);
  ASSERT_EQ(expected.status, 0) << expected.err;
  for (const int change : {1, -1, 0}) {
    SCOPED_TRACE(change);
    std::string damaged = sound;
    std::size_t records = 0;
    for (std::size_t at = 0; at < damaged.size(); ++records) {
      const std::size_t length = std::stoul(damaged.substr(at, 5));
      damaged.replace(at, 5,
                      change == 0 ? "5" + damaged.substr(at + 1, 4)
                                  : test_support::Digits(length + change, 5));
      at += length;
    }
    const BoundedOutcome result = Convert("damaged.mrc", damaged);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, expected.out);
    std::size_t mended = 0;
    for (std::size_t at = result.err.find("record text mended"); at != std::string::npos;
         at = result.err.find("record text mended", at + 1))
      ++mended;
    EXPECT_EQ(mended, records);
    EXPECT_EQ(result.err.find("skipped"), std::string::npos);
  }
}

// The record with every directory entry's length and start counted in characters, as writers that
// count characters in UTF-8 records write them: an octet that continues a UTF-8 character is no
// character of its own.
std::string InCharacters(const std::string &record) {
  const std::size_t base = std::stoul(record.substr(12, 5));
  const std::string data = record.substr(base);
  const auto characters = [&data](std::size_t from, std::size_t length) {
    std::size_t count = 0;
    for (std::size_t at = from; at < from + length; ++at)
      count += (static_cast<unsigned char>(data[at]) & 0xC0) == 0x80 ? 0 : 1;
    return count;
  };
  std::string text = record;
  for (std::size_t entry = 24; entry + 12 < base; entry += 12) {
    const std::size_t length = std::stoul(record.substr(entry + 3, 4));
    const std::size_t start = std::stoul(record.substr(entry + 7, 5));
    text.replace(entry + 3, 9,
                 test_support::Digits(characters(start, length), 4) +
                     test_support::Digits(characters(0, start), 5));
  }
  return text;
}

// Where a directory's starts and lengths disagree with the field terminators, which delimit as
// many fields as it has entries, each field is read between its terminators: an entry one octet
// early, and directories counted in characters, cost no field and cut none.
TEST_F(ConvertProvenRecordsTest, FieldsAreReadBetweenTheirTerminators) {
  const std::string reading =
      "its directory's starts and lengths disagree with its field terminators, which delimit as "
      "many fields as it has entries: each field is read between its terminators";
  const std::string uva = CorpusFile("solrmarc/uva_001-200.mrc");
  const std::size_t entry = uva.find("504004400441");
  ASSERT_LT(entry, 1000u);
  ExpectSound(uva, Over(uva, entry + 7, "00440"), 1, reading);
  // In test_data.utf8.mrc's record 21 two 650s of 25 octets stand 25 octets apart, all ASCII
  // after the record's first character of two octets: the second one's entry, counted in
  // characters, fits the first one's field. Its field goes to the first 650's entry, an entry of
  // its tag, and each field is read under its own tag.
  for (const char *file :
       {"traject/test_data.utf8.mrc", "marc4j/brkrtest_UTF8.mrc", "evergreen/auth-1066.mrc"}) {
    SCOPED_TRACE(file);
    const std::string sound = CorpusFile(file);
    const BoundedOutcome expected = Convert("sound.mrc", sound);
    std::string damaged;
    std::size_t changed = 0;
    for (std::size_t at = 0; at < sound.size();) {
      const std::size_t length = std::stoul(sound.substr(at, 5));
      const std::string record = sound.substr(at, length);
      damaged += InCharacters(record);
      changed += damaged.compare(damaged.size() - length, length, record) != 0 ? 1 : 0;
      at += length;
    }
    ASSERT_GT(changed, 0u);
    const BoundedOutcome result = Convert("damaged.mrc", damaged);
    EXPECT_EQ(result.status, expected.status);
    EXPECT_EQ(result.out, expected.out);
    std::size_t named = 0;
    for (std::size_t at = result.err.find(reading); at != std::string::npos;
         at = result.err.find(reading, at + 1))
      ++named;
    EXPECT_EQ(named, changed);
  }
}

// The entries whose start is a field's first octet and whose length ends on that field's
// terminator hold their fields; the others are read between the terminators only in the order
// those leave them, or where each field an entry fits goes to an entry of its tag. A directory
// whose lengths are all 0000 but whose starts are whole is read between its terminators; one
// wrong start never moves a field onto another entry's tag: the entry is read as it stands, and
// named.
TEST_F(ConvertProvenRecordsTest, NoFieldIsReadUnderAnotherEntrysTag) {
  const std::string reading =
      "its directory's starts and lengths disagree with its field terminators, which delimit as "
      "many fields as it has entries: each field is read between its terminators";
  const std::string camel = CorpusFile("catmandu-marc/camel.mrc");
  const std::size_t base = std::stoul(camel.substr(12, 5));
  std::string noLengths = camel;
  for (std::size_t at = 24; at + 1 < base; at += 12)
    noLengths.replace(at + 3, 4, "0000");
  ExpectSound(camel, noLengths, 1, reading);

  const std::string uva = CorpusFile("solrmarc/uva_001-200.mrc");
  const std::size_t entry = uva.find("504004400441");
  ASSERT_LT(entry, 1000u);
  const BoundedOutcome sound = Convert("sound.mrc", uva);
  const auto textOf = [this](const std::string &octets) {
    return RunToolBounded({"convert", "--to", "text", Write("text.mrc", octets)});
  };
  const BoundedOutcome soundText = textOf(uva);
  // One octet late, it lies in its field's place among the entries that hold theirs.
  ExpectSound(uva, Over(uva, entry + 7, "00442"), 1, reading);
  for (const char *start : {"00541", "00000", "99999"}) {
    SCOPED_TRACE(start);
    const BoundedOutcome result = textOf(Over(uva, entry + 7, start));
    EXPECT_EQ(result.err.find(reading), std::string::npos) << result.err;
    // Every field but the 504 is written as in the sound file, each under its own tag; the 504
    // is written with what its entry gives, or left out, and named.
    std::size_t fieldsSeen = 0;
    for (std::size_t at = 0, next = 0; at < soundText.out.size(); at = next + 1) {
      next = soundText.out.find('\n', at);
      const std::string line = soundText.out.substr(at, next - at);
      if (line.empty())
        break; // the end of the first record
      if (line.starts_with(" 504"))
        continue;
      EXPECT_NE(result.out.substr(0, result.out.find("\n\n")).find(line), std::string::npos)
          << line;
      ++fieldsSeen;
    }
    EXPECT_GT(fieldsSeen, 10u);
    EXPECT_NE(result.err.find("record 1: warning: field 504 "), std::string::npos) << result.err;
  }
}

} // namespace
} // namespace vellum
