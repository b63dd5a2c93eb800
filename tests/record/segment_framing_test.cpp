#include "record/segment_framing.h"

#include <gtest/gtest.h>

#include <string>

#include "support/record_builders.h"

namespace vellum::segment_framing {
namespace {

using namespace test_support;

constexpr std::size_t npos = std::string::npos;

// A record of four fields, and a smaller one.
std::string A() { return SmallBookRecord(); }
std::string B() {
  return BuildRecordText(kBookLeader, {{"001", "ocm00000002"}, {"245", "10" + kSf + "aB title."}});
}
// A record's segments of `data` octets of data each.
std::string Segments(const std::string &record, std::size_t data) {
  std::string text;
  for (std::size_t at = 0; at < record.size(); at += data) {
    const bool first = at == 0;
    const bool last = at + data >= record.size();
    text += Segment(first ? (last ? '0' : '1') : (last ? '3' : '2'), record.substr(at, data));
  }
  return text;
}
// The first control word's length written with a letter.
std::string WithFirstWordDamaged(std::string text) {
  text[2] = 'o';
  return text;
}

TEST(SegmentFramingTest, ReadsAControlWord) {
  const struct {
    const char *name;
    std::string text;
    int code;
    std::size_t length, data;
    bool allDigits;
  } cases[] = {
      {"digits", "10042", 1, 42, 37, true},
      {"a code that is no digit reads as 0", "x0042", 0, 42, 37, false},
      {"a length that is not all digits reads as none", "2x0zz", 2, 0, 0, false},
      {"a length that counts no more than the control word holds no data", "30005", 3, 5, 0, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const auto word = ControlWordAt(c.text, 0);
    ASSERT_TRUE(word.has_value());
    EXPECT_EQ(word->Code(), c.code);
    EXPECT_EQ(word->length, c.length);
    EXPECT_EQ(word->DataLength(), c.data);
    EXPECT_EQ(word->allDigits, c.allDigits);
  }
  EXPECT_FALSE(ControlWordAt("10042", 1).has_value());
}

TEST(SegmentFramingTest, GathersARecordsSegments) {
  const std::string a = A();
  using S = Gathering::Stop;
  const struct {
    const char *name;
    std::string text;
    S stop;
    std::size_t end;
    std::string data;
  } cases[] = {
      {"one segment", Segment('0', a) + "zz", S::kLastSegment, a.size() + 5, a},
      {"segments with filler between them, codes 4 to 9 going on as 2 does",
       Segment('1', a.substr(0, 50)) + " \r\n" + Segment('7', a.substr(50, 50)) +
           Segment('3', a.substr(100)),
       S::kLastSegment, a.size() + 18, a},
      {"a segment that begins a record before the last",
       Segment('1', a.substr(0, 50)) + Segment('1', a.substr(0, 50)), S::kRecordBegins, 55,
       a.substr(0, 50)},
      {"a code that is no digit begins a record", Segment('1', a.substr(0, 50)) + Segment('x', a),
       S::kRecordBegins, 55, a.substr(0, 50)},
      {"the text ends inside a segment's data", Segment('1', a.substr(0, 50)) + "20100abc",
       S::kTextEnds, 63, a.substr(0, 50) + "abc"},
      {"a segment that goes on ends past the stated length",
       Segment('1', a.substr(0, 50)) + Segment('2', a.substr(50)) + Segment('3', "x"),
       S::kPastItsLength, a.size() + 10, a},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::string data;
    const Gathering gathering = GatherSegments(c.text, 0, data);
    EXPECT_EQ(gathering.stop, c.stop);
    EXPECT_EQ(gathering.end, c.end);
    EXPECT_EQ(data, c.data);
  }
}

// Where a segment begins a record, as a search after damage finds it.
TEST(SegmentFramingTest, WhereASegmentBeginsARecord) {
  const std::string a = A();
  const std::string b = B();
  const struct {
    const char *name;
    std::string text;
    bool reachesEnd, begins;
  } cases[] = {
      {"a record of one segment", Segment('0', a), true, true},
      {"a record of several segments", Segments(a, 40), true, true},
      {"one segment whose data runs past the stated length: digits of a directory read as a "
       "control word",
       "0" + Digits(a.size() + 5 + 12, 4) + a + "001001200000", true, false},
      {"one segment short of the stated length", Segment('0', WithoutTerminator(a)), true, false},
      {"a code that is no digit", Segment('x', a), true, false},
      {"a segment that goes on", Segment('2', a), true, false},
      {"data with no leader", Segment('0', A().replace(12, 5, "00030")), true, false},
      {"a last segment that holds another record past the stated length",
       Segment('1', a.substr(0, 50)) + Segment('3', a.substr(50) + Segment('0', b)), true, false},
      {"octets of no record past the stated length in the last segment",
       Segment('1', a.substr(0, 50)) + Segment('3', a.substr(50) + "padding"), true, true},
      {"the last segment never comes, the end of the file", Segments(a, 40).substr(0, 100), true,
       false},
      {"the last segment beyond the text at hand", Segments(a, 40).substr(0, 100), false, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SegmentBeginsRecordAt(c.text, 0, c.reachesEnd), c.begins);
  }
  EXPECT_EQ(NextSegmentStart("xx" + Segment('2', b) + Segment('0', a), 0, npos, true),
            2 + b.size() + 5);
}

// Every rule of reading the record whose segments stand at the front of a text.
TEST(SegmentFramingTest, ReadsTheRecordAtTheFront) {
  const std::string a = A();
  const std::string b = B();
  const std::string first = Segment('1', a.substr(0, 50));
  using K = SegmentedFrame::Kind;
  const struct {
    const char *name;
    std::string text;
    bool reachesEnd;
    K kind;
    std::size_t start, end;
    Fault fault;
  } cases[] = {
      {"a record of one segment", Segment('0', a) + Segment('0', b), true, K::kRecord, 0,
       a.size() + 5, Fault::kNone},
      {"a record of several segments after filler", "\r\n" + Segments(a, 40), true, K::kRecord, 2,
       2 + Segments(a, 40).size(), Fault::kNone},
      {"octets past the stated length in the last segment",
       first + Segment('3', a.substr(50) + "pad"), true, K::kRecord, 0, a.size() + 13,
       Fault::kNone},
      {"nothing but filler", " \r\n\x1A", true, K::kFiller, 4, 4, Fault::kNone},
      {"a digit too few for a control word: the end of the file cuts a record", "300", true,
       K::kCut, 0, 3, Fault::kNone},
      {"an octet too few for a control word", "x", true, K::kDamage, 0, npos,
       Fault::kNoRecordLength},
      {"a segment that goes on where no record is open", Segment('2', a), true, K::kDamage, 0, npos,
       Fault::kNoSegmentStart},
      {"a first segment of no record length", Segment('0', "abcdefgh"), true, K::kDamage, 0, npos,
       Fault::kSegmentsWithoutLength},
      {"a first segment of no record length, a record after it",
       Segment('1', "abcdefgh") + Segment('0', b), true, K::kDamage, 0, npos,
       Fault::kSegmentsWithoutLength},
      {"a first segment of no leader", Segment('0', a.substr(0, 12) + "00030" + a.substr(17)), true,
       K::kDamage, 0, npos, Fault::kNoLeader},
      {"one segment, the record's terminator missing", Segment('0', WithoutTerminator(a)), true,
       K::kDamage, 0, npos, Fault::kOtherLength},
      {"one segment holding more than its stated length", Segment('0', a + "x"), true, K::kDamage,
       0, npos, Fault::kOtherLength},
      {"segments that hold less than the stated length",
       Segments(StatingLength(a, a.size() + 5), 40), true, K::kDamage, 0, npos,
       Fault::kOtherLength},
      {"a segment that goes on past the stated length",
       first + Segment('2', a.substr(50)) + Segment('3', "x"), true, K::kDamage, 0, npos,
       Fault::kOtherLength},
      {"a last segment that holds another record", first + Segment('3', a.substr(50) + b), true,
       K::kDamage, 0, npos, Fault::kOtherLength},
      {"a record that begins while one is open ends it exactly", first + Segment('0', b), true,
       K::kDamage, 0, first.size(), Fault::kNoLastSegment},
      {"a code 0 that begins no record while one is open: out of step",
       first + Segment('0', "12345") + Segment('0', b), true, K::kDamage, 0, npos,
       Fault::kNoLastSegment},
      {"the end of the file inside the record", first + Segment('2', a.substr(50, 50)), true,
       K::kCut, 0, first.size() + 55, Fault::kNone},
      {"the end of the file inside segments whose data shows no leader",
       Segment('1', a.substr(0, 40)) + Segment('2', a.substr(40, 32) + "x" + a.substr(73, 20)),
       true, K::kDamage, 0, npos, Fault::kNoLeader},
      {"the end of the text at hand inside the record", first + Segment('2', a.substr(50, 50)),
       false, K::kDamage, 0, npos, Fault::kNoLeader},
      {"the end of the file inside a segment that holds a record's segments",
       first + "39000" + a.substr(50) + Segment('0', b), true, K::kDamage, 0, npos,
       Fault::kOutOfStep},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::string record;
    const SegmentedFrame frame = FrameSegmentedRecord(c.text, c.reachesEnd, record);
    EXPECT_EQ(frame.kind, c.kind);
    EXPECT_EQ(frame.start, c.start);
    EXPECT_EQ(frame.end, c.end);
    EXPECT_EQ(frame.fault, c.fault);
    if (c.kind == K::kRecord) {
      EXPECT_EQ(record, c.text.find(b) < c.text.find(a) ? b : a);
    }
  }
}

// Plain or segmented, on the evidence of sound records.
TEST(SegmentFramingTest, DecidesTheLayoutOnSoundEvidence) {
  const std::string a = A();
  const std::string b = B();
  const struct {
    const char *name;
    std::string head;
    bool segmented;
  } cases[] = {
      {"plain records", a + b + a, false},
      {"one plain record", a, false},
      {"records of one segment", Segment('0', a) + Segment('0', b), true},
      {"one record of one segment", Segment('0', a), true},
      {"records of several segments", Segments(a, 40) + Segments(b, 40), true},
      {"damage before the first segment", "Exported\r\n" + Segments(a, 40) + Segments(b, 40), true},
      {"plain records, then a record of one segment", a + b + Segment('0', a), false},
      {"the second record's control word missing: the longest runs decide",
       Segment('0', a) + b + Segment('0', a) + Segment('0', b) + Segment('0', a), true},
      {"no sound record, the first segment of one", Segment('1', a.substr(0, 50)) + "20", true},
      {"no record at all", "nothing here looks like a record, not even the digits 12345", false},
      {"a plain file whose first record is cut inside its directory, digits before the next "
       "leader",
       a.substr(0, 41) + "0" + Digits(b.size() + 5 + 20, 4) + b + a + b, false},
      {"a leader whose length is written twice", a.substr(0, 5) + a + b, false},
      {"the first control word damaged, records of one segment: more of them follow one another",
       WithFirstWordDamaged(Segment('0', a)) + Segment('0', b) + Segment('0', a), true},
      {"the first control word damaged, two records of one segment: the segmented one meets no "
       "damage",
       WithFirstWordDamaged(Segment('0', a)) + Segment('0', b), true},
      {"the first control word damaged, the head's end cutting the third record",
       WithFirstWordDamaged(Segment('0', a)) + Segment('0', b) + Segment('0', a).substr(0, 40),
       true},
      {"a record of one segment, then the end of the file inside a control word",
       Segment('0', a) + "300", true},
      {"a plain record the head's end cuts after a record of one segment and one in place",
       Segment('0', a) + b + a.substr(0, 40), false},
      {"the first control word damaged, records of several segments",
       WithFirstWordDamaged(Segments(a, 40)) + Segments(b, 40), true},
      {"a record of one segment after a record's first segment: the control word comes first",
       Segment('1', b.substr(0, 30)) + Segment('0', a), true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsSegmented(c.head), c.segmented);
  }
}

} // namespace
} // namespace vellum::segment_framing
