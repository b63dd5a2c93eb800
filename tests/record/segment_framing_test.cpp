#include "record/segment_framing.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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
// A record's segments, the first of one octet.
std::string OneOctetFirst(const std::string &record) {
  return Segment('1', record.substr(0, 1)) + Segment('3', record.substr(1));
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
  const std::string shortOne = StatingLength(a, a.size() - 1);
  // Octets between its last field and its terminator, within its stated length.
  const std::string padded = StatingLength(WithoutTerminator(a) + "zz" + kRt, a.size() + 2);
  // A record whose first segment ends on a stray digit "7" at a block's front, where the next
  // goes on with none before it, and the next block's "7" one block on from that digit (an octet
  // taken out of the segment moved its end onto the strays); or, at the text's end, with nothing
  // to tell where the next front stands.
  // (The segment after it begins with the directory's terminator, which no stray and control word
  // read past.)
  const std::size_t cut = a.find('\x1e');
  const std::string tookIn = Segment('1', a.substr(0, cut) + "7") + Segment('3', a.substr(cut));
  const std::size_t front = cut + 6;
  const std::size_t block = tookIn.size() + 10;
  const std::string nextFront =
      tookIn + std::string(front - 1 + block - tookIn.size(), ' ') + "7" + Segment('0', a);
  using S = Gathering::Stop;
  const struct {
    const char *name;
    std::string text;
    S stop;
    std::size_t end;
    std::string data;
    BlockHabit habit = {};
  } cases[] = {
      {"one segment", Segment('0', a) + "zz", S::kLastSegment, a.size() + 5, a},
      {"a segment that ends on digits at a block's front, the next going on with no strays before "
       "it, the next block's strays one block on from the digits: it may have taken them in",
       nextFront,
       S::kStraysTakenIn,
       front,
       a.substr(0, cut) + "7",
       {block, 1, front}},
      {"the same where the next block's strays stand one block on from the front",
       tookIn + std::string(front + block - tookIn.size(), ' ') + "7" + Segment('0', a),
       S::kLastSegment,
       tookIn.size(),
       a.substr(0, cut) + "7" + a.substr(cut),
       {block, 1, front}},
      {"the same where the next front lies past the text: nothing tells the strays moved",
       tookIn,
       S::kLastSegment,
       tookIn.size(),
       a.substr(0, cut) + "7" + a.substr(cut),
       {block, 1, front}},
      {"segments with filler between them that fills out a block of the file's habit, codes 4 to "
       "9 going on as 2 does",
       Segment('1', a.substr(0, 50)) + " \r\n" + Segment('7', a.substr(50, 50)) +
           Segment('3', a.substr(100)),
       S::kLastSegment,
       a.size() + 18,
       a,
       {58, 0, 0}},
      {"filler between segments that fills out no block: it may be a segment's last octet, pushed "
       "out of it",
       Segment('1', a.substr(0, 50)) + " \r\n" + Segment('7', a.substr(50, 50)) +
           Segment('3', a.substr(100)),
       S::kFillerBetween, 55, a.substr(0, 50)},
      {"filler between segments that runs up to one octet past a block's front",
       Segment('1', a.substr(0, 50)) + " \r\n" + Segment('7', a.substr(50, 50)) +
           Segment('3', a.substr(100)),
       S::kFillerBetween,
       55,
       a.substr(0, 50),
       {57, 0, 0}},
      {"filler that fills out a block and more",
       Segment('1', a.substr(0, 50)) + std::string(40, ' ') + Segment('3', a.substr(50)),
       S::kFillerBetween,
       55,
       a.substr(0, 50),
       {20, 0, 15}},
      {"filler before a segment that begins a record: the record begins there",
       Segment('1', a.substr(0, 50)) + " \r\n" + Segment('1', a.substr(0, 50)), S::kRecordBegins,
       58, a.substr(0, 50)},
      {"a segment that begins a record before the last",
       Segment('1', a.substr(0, 50)) + Segment('1', a.substr(0, 50)), S::kRecordBegins, 55,
       a.substr(0, 50)},
      {"a code that is no digit begins a record", Segment('1', a.substr(0, 50)) + Segment('x', a),
       S::kRecordBegins, 55, a.substr(0, 50)},
      {"the text ends inside a segment's data", Segment('1', a.substr(0, 50)) + "20100abc",
       S::kTextEnds, 63, a.substr(0, 50) + "abc"},
      {"a segment that goes on ends past the stated length",
       Segment('1', a.substr(0, 50)) + Segment('2', a.substr(50) + "x") + Segment('3', ""),
       S::kPastItsLength, a.size() + 11, a + "x"},
      {"a first segment of one octet", Segment('1', a.substr(0, 1)) + Segment('3', a.substr(1)),
       S::kLastSegment, a.size() + 10, a},
      {"segments that reach the stated length before the last, an empty last segment",
       Segment('1', a.substr(0, 50)) + Segment('2', a.substr(50)) + Segment('3', ""),
       S::kLastSegment, a.size() + 15, a},
      {"segments that reach a stated length past the data its directory describes, an empty last "
       "segment",
       Segment('1', padded.substr(0, 50)) + Segment('2', padded.substr(50)) + Segment('3', ""),
       S::kLastSegment, padded.size() + 15, padded},
      {"a leader that states a length one short: segments go on up to the length its directory "
       "gives",
       Segment('1', shortOne.substr(0, 50)) + Segment('2', shortOne.substr(50)) + Segment('3', ""),
       S::kLastSegment, a.size() + 15, shortOne},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::string data;
    const Gathering gathering = GatherSegments(c.text, 0, data, nullptr, c.habit);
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
      {"one segment short of the stated length, its record terminator missing: a record to mend",
       Segment('0', WithoutTerminator(a)), true, true},
      {"one segment two octets short of the stated length", Segment('0', a.substr(0, a.size() - 2)),
       true, false},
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
      {"a first segment of one octet", Segment('1', a.substr(0, 1)) + Segment('3', a.substr(1)),
       true, true},
      {"a first segment of four octets, an empty last segment",
       Segment('1', a.substr(0, 4)) + Segment('2', a.substr(4)) + Segment('3', ""), true, true},
      {"a record of one segment, filler after its terminator",
       Segment('0', a + "  " + std::string(2, '\0') + "\r\n"), true, true},
      {"a record of one segment, a letter after the filler after its terminator: named, the "
       "record kept",
       Segment('0', a + "  z"), true, true},
      {"a leader that states another length, its directory's data ending where its segments' "
       "data ends",
       Segments(StatingLength(a, 50000 + a.size()), 40), true, true},
      {"the same, octets that are no filler after its terminator",
       Segments(StatingLength(a + "zz", 50000 + a.size()), 40), true, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SegmentBeginsRecordAt(c.text, 0, c.reachesEnd), c.begins);
  }
  EXPECT_EQ(NextSegmentStart("xx" + Segment('2', b) + Segment('0', a), 0, npos, true),
            2 + b.size() + 5);
}

// The search tells the places that may begin a segment many at a time: a record's first segment
// is found wherever it stands among digits that each may begin one, up to the end of the text or
// of the stretch searched, as each place tried on its own tells it.
TEST(SegmentFramingTest, FindsAStartWhereverItStandsAmongDigits) {
  const std::string record = Segment('0', A());
  for (std::size_t before = 0; before < 150; ++before) {
    for (const std::size_t after : {std::size_t{0}, std::size_t{70}}) {
      SCOPED_TRACE(testing::Message() << before << " digits before, " << after << " after");
      const std::string text = std::string(before, '0') + record + std::string(after, '0');
      std::size_t first = npos;
      for (std::size_t at = 0; at < text.size() && first == npos; ++at)
        first = SegmentBeginsRecordAt(text, at, true) ? at : npos;
      EXPECT_EQ(first, before);
      EXPECT_EQ(NextSegmentStart(text, 0, text.size(), true), first);
      EXPECT_EQ(NextSegmentStart(text, 0, before, true), npos);
      EXPECT_EQ(NextSegmentStart(text, 0, before + 1, true), before);
    }
  }
}

// Reads `text` a window at a time, as a reader does, with the chains told in one window kept for
// the next: every search and every frame answers as chains told afresh in the window do.
void ExpectKeptChainsAnswerAsToldAfresh(const std::string &text, const BlockHabit &habit) {
  constexpr std::size_t kWindow = 20000;
  SegmentChains kept({});
  std::string record;
  std::string again;
  for (std::size_t at = 0; at < text.size(); at += 6997) {
    SCOPED_TRACE(at);
    const std::string_view window = std::string_view(text).substr(at, kWindow);
    const bool reachesEnd = window.size() < kWindow;
    kept.ReadOn(window, at, habit);
    for (const std::size_t from : {std::size_t{0}, std::size_t{1}, window.size() / 2}) {
      SegmentChains fresh(window, habit);
      EXPECT_EQ(NextSegmentStart(window, from, window.size(), reachesEnd, kept),
                NextSegmentStart(window, from, window.size(), reachesEnd, fresh));
    }
    const SegmentedFrame frame = FrameSegmentedRecord(window, reachesEnd, record, kept);
    SegmentChains fresh(window, habit);
    const SegmentedFrame afresh = FrameSegmentedRecord(window, reachesEnd, again, fresh);
    EXPECT_EQ(frame.kind, afresh.kind);
    EXPECT_EQ(frame.end, afresh.end);
    EXPECT_EQ(frame.fault, afresh.fault);
    EXPECT_EQ(record, again);
  }
}

// A reader that reads a file a window at a time keeps the chains one window told for the next: a
// chain the end of one window cut goes on in the next, and every answer is the one chains told
// afresh in the window give.
TEST(SegmentFramingTest, ChainsKeptFromWindowToWindowAnswerAsToldAfresh) {
  // Segments that go on with a record, each holding a look-alike first segment whose leader
  // states the longest length, then the chain's last segment and a record of one segment.
  const std::string lookAlike = Segment('1', "99999nam  2200025   4500\x1E");
  std::string text;
  for (const std::size_t units : {std::size_t{5000}, std::size_t{300}}) {
    for (std::size_t i = 0; i < units; ++i)
      text += Segment('2', lookAlike);
    text += Segment('3', lookAlike) + Segment('0', A());
  }
  ExpectKeptChainsAnswerAsToldAfresh(text, {});
}

// Every place of a chain asked in the order it stands, window after window, as a search asks them:
// the tails the chains kept from earlier windows tell, and those a walk that goes on where a
// window's end cut an earlier one tells anew, are the ones chains told afresh in the window give,
// whether the data they check passes the longest record there is or not.
TEST(SegmentFramingTest, ChainsKeptFromWindowToWindowTellEveryPlaceAsToldAfresh) {
  const std::string lookAlike = Segment('1', "99999nam  2200025   4500\x1E");
  std::string text;
  std::vector<std::size_t> places;
  for (const std::size_t units : {std::size_t{4000}, std::size_t{1500}, std::size_t{9000}}) {
    for (std::size_t i = 0; i < units; ++i) {
      places.push_back(text.size());
      places.push_back(text.size() + 5);
      text += Segment('2', lookAlike + std::string(i % 7, 'x'));
    }
    text += Segment('3', "") + Segment('0', A());
  }
  for (const std::size_t window : {std::size_t{60000}, std::size_t{150000}, std::size_t{250000}}) {
    SCOPED_TRACE(window);
    SegmentChains kept({});
    for (std::size_t at = 0; at < text.size(); at += window / 3 + 17) {
      SCOPED_TRACE(at);
      const std::string_view part = std::string_view(text).substr(at, window);
      kept.ReadOn(part, at, {});
      SegmentChains fresh(part);
      // The chain is asked from the window's front first, as a reader's frame asks it.
      const SegmentChains::Tail front = kept.From(0);
      EXPECT_EQ(front.checked, fresh.From(0).checked);
      std::size_t differ = 0;
      for (const std::size_t place : places) {
        if (place < at || place >= at + part.size())
          continue;
        const SegmentChains::Tail told = kept.From(place - at);
        const SegmentChains::Tail afresh = fresh.From(place - at);
        differ +=
            told.stop != afresh.stop || told.end != afresh.end || told.checked != afresh.checked
                ? 1
                : 0;
      }
      EXPECT_EQ(differ, 0u);
    }
  }
}

// Runs of the digit 1, each place of which may be a record's first control word, whose segments
// near a run's end end in a long run of blanks that windows cut: the filler the chains read in one
// window goes on in the next as the text holds it.
TEST(SegmentFramingTest, FillerReadInOneWindowGoesOnInTheNextAsToldAfresh) {
  std::string text;
  for (const std::size_t blanks : {std::size_t{45000}, std::size_t{900}, std::size_t{30000}})
    text += std::string(blanks, ' ') + std::string(1500, '1');
  text += Segment('0', A());
  for (const BlockHabit &habit : {BlockHabit{}, BlockHabit{4096, 0, 0}}) {
    SCOPED_TRACE(habit.block);
    ExpectKeptChainsAnswerAsToldAfresh(text, habit);
  }
}

// The runs of filler read are remembered: asked again inside one, or below it where the filler
// reaches it, the chains go on from where that read stopped, in the same window or a later one;
// a window that ends sooner than the last, or begins before it, remembers nothing of them.
TEST(SegmentFramingTest, ChainsTellFillerAsTheTextHoldsIt) {
  // Blanks at 2-31, NULs at 34-73, a blank at 75.
  const std::string text =
      "ab" + std::string(30, ' ') + "cd" + std::string(40, '\0') + "e" + " " + "f";
  const std::string other = "ab" + std::string(75, 'x');
  SegmentChains chains({});
  chains.ReadOn(std::string_view(text).substr(0, 20), 0, {});
  EXPECT_EQ(chains.PastFiller(2), 20u); // the window's end
  EXPECT_EQ(chains.PastFiller(1), 1u);
  EXPECT_EQ(chains.PastFiller(5), 20u);
  chains.ReadOn(text, 0, {});
  EXPECT_EQ(chains.PastFiller(5), 32u); // goes on past the first window's end
  EXPECT_EQ(chains.PastFiller(32), 32u);
  EXPECT_EQ(chains.PastFiller(3), 32u);
  EXPECT_EQ(chains.PastFiller(60), 74u);
  EXPECT_EQ(chains.PastFiller(50), 74u); // below the run read, reaching it
  EXPECT_EQ(chains.PastFiller(75), 76u); // another run, the two in turn
  EXPECT_EQ(chains.PastFiller(34), 74u);
  EXPECT_EQ(chains.PastFiller(77), 77u); // the text's end
  chains.ReadOn(std::string_view(text).substr(0, 40), 0, {});
  EXPECT_EQ(chains.PastFiller(36), 40u); // a window that ends sooner
  chains.ReadOn(std::string_view(text).substr(0, 50), 0, {});
  EXPECT_EQ(chains.PastFiller(45), 50u);
  chains.ReadOn(text, 0, {});
  EXPECT_EQ(chains.PastFiller(41), 74u); // reaching a run read up to an earlier window's end
  chains.ReadOn(std::string_view(text).substr(30), 30, {});
  EXPECT_EQ(chains.PastFiller(0), 2u);   // the run's last two octets, from this window's front
  EXPECT_EQ(chains.PastFiller(10), 44u); // text[40, 74)
  chains.ReadOn(other, 0, {});
  EXPECT_EQ(chains.PastFiller(36), 36u); // a window that begins before the last
  EXPECT_EQ(chains.PastFiller(2), 2u);
}

// A chain that a window's end cuts where filler runs to it, or where it may cut stray digits short,
// or whose look for the block after strays a segment took in runs past it, is told again in the
// next window as a walk of the whole file tells it.
TEST(SegmentFramingTest, ChainsCutInFillerOrStraysAreToldAgainInTheNextWindow) {
  using Stop = Gathering::Stop;
  const std::string filler = Segment('2', "abcde") + std::string(22, ' ') + Segment('3', "vwxyz");
  const std::string strays = Segment('2', std::string(22, 'x')) + std::string(5, ' ') + "01" +
                             Segment('2', "abcde") + Segment('3', "vwxyz");
  // A segment that ends on a digit at a front, the next going on with no stray before it; the
  // block that shows the blocks counted from that digit begins past the first window's end.
  const std::string takenIn = Segment('2', "abcd7") + Segment('3', "vwxyz") + std::string(19, ' ') +
                              "7" + Segment('3', "ABCDE");
  const struct {
    const char *name;
    std::string text;
    std::size_t window; // the first window's length
    std::size_t at;     // the place asked
    BlockHabit habit;
    Stop stop; // as the whole file tells it
  } cases[] = {
      {"filler that runs to the first window's end, in blocks",
       filler,
       20,
       0,
       {32, 0, 0},
       Stop::kLastSegment},
      {"filler that runs to the first window's end, no blocks",
       filler,
       20,
       0,
       {},
       Stop::kFillerBetween},
      {"strays that the first window's end cuts, after filler",
       strays,
       38,
       0,
       {32, 2, 0},
       Stop::kLastSegment},
      {"strays that the first window's end cuts, at the place asked",
       strays,
       38,
       32,
       {32, 2, 0},
       Stop::kLastSegment},
      {"strays taken in, told by a block past the first window's end",
       takenIn,
       30,
       0,
       {30, 1, 10},
       Stop::kStraysTakenIn},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    SegmentChains kept({});
    kept.ReadOn(std::string_view(c.text).substr(0, c.window), 0, c.habit);
    kept.From(c.at);
    kept.ReadOn(c.text, 0, c.habit);
    const SegmentChains::Tail again = kept.From(c.at);
    SegmentChains fresh(c.text, c.habit);
    const SegmentChains::Tail whole = fresh.From(c.at);
    EXPECT_EQ(again.stop, whole.stop);
    EXPECT_EQ(again.end, whole.end);
    EXPECT_EQ(again.checked, whole.checked);
    EXPECT_EQ(whole.stop, c.stop);
  }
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
      {"a first segment of no leader, an entry unwhole: no structure proves it",
       Segment('0', (a.substr(0, 12) + "00030" + a.substr(17)).replace(28, 1, "o")), true,
       K::kDamage, 0, npos, Fault::kNoLeader},
      {"one segment holding more than its stated length: the record, the octet past it named",
       Segment('0', a + "x"), true, K::kRecord, 0, a.size() + 6, Fault::kNone},
      {"segments that hold less than the stated length, octets of no record after the "
       "terminator",
       Segments(StatingLength(a + "zz", a.size() + 5), 40), true, K::kDamage, 0, npos,
       Fault::kOtherLength},
      {"a segment that goes on past the stated length",
       first + Segment('2', a.substr(50) + "x") + Segment('3', ""), true, K::kDamage, 0, npos,
       Fault::kOtherLength},
      {"segments that reach the stated length before the last, octets past it in the last",
       first + Segment('2', a.substr(50)) + Segment('3', "x"), true, K::kRecord, 0, a.size() + 16,
       Fault::kNone},
      {"segments that reach the stated length before an empty last segment",
       first + Segment('2', a.substr(50)) + Segment('3', "") + Segment('0', b), true, K::kRecord, 0,
       a.size() + 15, Fault::kNone},
      {"a first segment of one octet", Segment('1', a.substr(0, 1)) + Segment('3', a.substr(1)),
       true, K::kRecord, 0, a.size() + 10, Fault::kNone},
      {"a first segment of three octets, a record after it",
       Segment('1', a.substr(0, 3)) + Segment('3', a.substr(3)) + Segment('0', b), true, K::kRecord,
       0, a.size() + 10, Fault::kNone},
      {"a record of one segment padded with blanks, NULs and a line end",
       Segment('0', a + "  " + std::string(3, '\0') + "\r\n") + Segment('0', b), true, K::kRecord,
       0, a.size() + 12, Fault::kNone},
      {"a record of one segment, a letter among the filler after its terminator: the record",
       Segment('0', a + " x ") + Segment('0', b), true, K::kRecord, 0, a.size() + 8, Fault::kNone},
      {"a first segment whose data shows no length, a record after it",
       Segment('1', "00x") + Segment('3', a.substr(3)) + Segment('0', b), true, K::kDamage, 0, npos,
       Fault::kSegmentsWithoutLength},
      {"a first segment of no leader, a record after it",
       Segment('1', a.substr(0, 12) + "00030" + a.substr(17, 33)) + Segment('0', b), true,
       K::kDamage, 0, npos, Fault::kNoLeader},
      {"a last segment that holds another record", first + Segment('3', a.substr(50) + b), true,
       K::kDamage, 0, npos, Fault::kOtherLength},
      {"a record that begins while one is open ends it exactly", first + Segment('0', b), true,
       K::kDamage, 0, first.size(), Fault::kNoLastSegment},
      {"two stray digits that read with a record's control word as a first segment whose span "
       "takes in the record: the damage is the two digits",
       "19" + Segment('0', a) + std::string(9100, '\0') + Segment('0', b), true, K::kDamage, 0, 2,
       Fault::kNoLastSegment},
      {"a code 0 that begins no record while one is open: out of step",
       first + Segment('0', "12345") + Segment('0', b), true, K::kDamage, 0, npos,
       Fault::kNoLastSegment},
      {"the end of the file inside the record", first + Segment('2', a.substr(50, 50)), true,
       K::kCut, 0, first.size() + 55, Fault::kNone},
      {"the end of the file inside segments whose data shows no leader",
       Segment('1', a.substr(0, 40)) + Segment('2', a.substr(40, 32) + "x" + a.substr(73, 20)),
       true, K::kDamage, 0, npos, Fault::kNoLeader},
      {"the end of the text at hand inside the record", first + Segment('2', a.substr(50, 50)),
       false, K::kDamage, 0, npos, Fault::kLongerThanText},
      {"the end of the text at hand inside a control word after filler", "  \r\n30", false,
       K::kReadOn, 4, 4, Fault::kNone},
      {"the end of the text at hand inside a record after filler: read on from the record",
       "  \r\n" + first + Segment('2', a.substr(50, 50)), false, K::kReadOn, 4, 4, Fault::kNone},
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
      EXPECT_EQ(record, a);
    }
  }
}

// A record whose leader states another length than its segments hold is kept where its directory's
// data ends on its record terminator exactly where its segments' data ends, filler aside; so is
// one that lacks only its record terminator: its text comes as its segments hold it, for the
// reader to mend its length or add its terminator.
TEST(SegmentFramingTest, KeepsARecordWhoseDirectoryGivesItsLength) {
  const std::string a = A();
  const std::string b = B();
  const std::string firstFive = StatingLength(a, 50000 + a.size());
  const std::string oneMore = StatingLength(a, a.size() + 1);
  const std::string oneLess = StatingLength(a, a.size() - 1);
  std::string unwhole = StatingLength(a, a.size() + 1);
  unwhole[24 + 4] = 'o'; // a letter in an entry's length
  // A record longer than five digits can state, whose leader states the longest.
  std::vector<RawField> fields = {{"001", "ocm00000004"}};
  for (int i = 0; i < 12; ++i)
    fields.push_back({"500", "  " + kSf + "a" + std::string(8350, 'q')});
  const std::string tooLong = StatingLength(BuildRecordText(kBookLeader, fields), 99999);
  std::string strayEnd = StatingLength(a, a.size() - 5);
  strayEnd[a.size() - 6] = kRt[0];
  std::string lastUnended = oneMore;
  lastUnended[a.size() - 2] = 'z'; // the last field's terminator
  const std::string unterminated = WithoutTerminator(a);
  // The same, an octet of its first field moved to the end of its last field: every field but
  // the last ends off its terminator.
  std::string shifted = unterminated;
  shifted.erase(std::stoul(a.substr(12, 5)), 1);
  shifted.insert(shifted.size() - 1, "x");
  const struct {
    const char *name;
    std::string text;
    std::string record; // empty: damage
  } cases[] = {
      {"its first digit made 5, in segments of 40", Segments(firstFive, 40), firstFive},
      {"one more, in one segment", Segment('0', oneMore), oneMore},
      {"one less, in one segment padded with blanks", Segment('0', oneLess + "   "), oneLess},
      {"one less, a first segment of one octet and an empty last segment",
       Segment('1', oneLess.substr(0, 1)) + Segment('2', oneLess.substr(1)) + Segment('3', ""),
       oneLess},
      {"one more, a record after it", Segments(oneMore, 40) + Segment('0', b), oneMore},
      {"a length shorter than its leader, in segments that go on past it",
       Segments(StatingLength(a, 10), 40), StatingLength(a, 10)},
      {"a length that ends on a terminator in a field, in a segment that goes on",
       Segment('1', strayEnd.substr(0, 50)) + Segment('2', strayEnd.substr(50)) + Segment('3', ""),
       strayEnd},
      {"an entry unwhole", Segments(unwhole, 40), ""},
      {"its last field without its terminator", Segments(lastUnended, 40), ""},
      {"octets of no record after its terminator", Segments(oneMore + "zz", 40), ""},
      {"its record terminator missing, in one segment", Segment('0', unterminated), unterminated},
      {"its record terminator missing, in segments of 40, filler after its last field",
       Segments(unterminated + "  ", 40), unterminated},
      {"its record terminator missing, a first segment of one octet and an empty last segment",
       Segment('1', unterminated.substr(0, 1)) + Segment('2', unterminated.substr(1)) +
           Segment('3', ""),
       unterminated},
      {"its record terminator missing, its leader stating one octet more",
       Segment('0', StatingLength(unterminated, a.size() + 1)), ""},
      {"its record terminator missing, its fields off their terminators", Segment('0', shifted),
       ""},
      {"a directory that describes no data, no data",
       Segments(StatingLength(BuildRecordTextWithDirectory(kBookLeader, "", ""), 200), 40), ""},
      {"its directory's data ending past the longest record there is", Segments(tooLong, 9000), ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::string record;
    const SegmentedFrame frame = FrameSegmentedRecord(c.text, true, record);
    EXPECT_EQ(frame.kind,
              c.record.empty() ? SegmentedFrame::Kind::kDamage : SegmentedFrame::Kind::kRecord);
    if (!c.record.empty()) {
      EXPECT_EQ(record, c.record);
      EXPECT_TRUE(SegmentBeginsRecordAt(c.text, 0, true));
    } else {
      EXPECT_EQ(frame.fault, Fault::kOtherLength);
    }
  }
}

// The stray octets a frame names, as "first-last fault" for a readable failure.
std::vector<std::string> Shown(const std::vector<StrayOctets> &strays) {
  std::vector<std::string> shown;
  for (const StrayOctets &stray : strays)
    shown.push_back(std::to_string(stray.first) + "-" + std::to_string(stray.last) + " " +
                    std::to_string(static_cast<int>(stray.fault)));
  return shown;
}

// Octets of no record after a record's terminator in its last segment, filler aside, are named as
// a plain file names octets between records, and the record is kept, whether it has one segment
// or several.
TEST(SegmentFramingTest, NamesOctetsPastTheLengthInTheLastSegment) {
  const std::string a = A();
  const std::string b = B();
  const std::size_t past = a.size() + 5; // where octets past a record of one segment stand
  const struct {
    const char *name;
    std::string text;
    std::vector<StrayOctets> strays;
  } cases[] = {
      {"a letter after a record of one segment",
       Segment('0', a + "x") + Segment('0', b),
       {{past, past, Fault::kNoRecordLength}}},
      {"a letter among filler",
       Segment('0', a + "  x \r\n") + Segment('0', b),
       {{past + 2, past + 2, Fault::kNoRecordLength}}},
      {"octets in the last of several segments",
       Segment('1', a.substr(0, 50)) + Segment('3', a.substr(50) + "pad"),
       {{past + 5, past + 7, Fault::kNoRecordLength}}},
      {"five digits, where the segment ends inside what would be their leader",
       Segment('0', a + "98765"),
       {{past, past + 4, Fault::kLeaderCut}}},
      {"an empty control word in the last of several segments",
       Segment('1', a.substr(0, 50)) + Segment('3', a.substr(50) + "30005"),
       {{past + 5, past + 9, Fault::kLeaderCut}}},
      {"five digits whose leader's base address follows no field terminator",
       Segment('0', a + "98765" + std::string(40, 'x')),
       {{past, past + 44, Fault::kNoLeader}}},
      {"nothing but filler", Segment('0', a + " \r\n\0"), {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::string record;
    const SegmentedFrame frame = FrameSegmentedRecord(c.text, true, record);
    EXPECT_EQ(frame.kind, SegmentedFrame::Kind::kRecord);
    EXPECT_EQ(record, a);
    EXPECT_EQ(Shown(frame.strays), Shown(c.strays));
  }
}

// A record's segments of `data` octets of data each, `strays[i]` before its segment i, so that
// the strays of one length stand one block apart, as a writer of blocks leaves them; `at`
// receives where each stray begins.
std::string SegmentsWithStrays(const std::string &record, std::size_t data,
                               const std::vector<std::string> &strays,
                               std::vector<std::size_t> &at) {
  const std::string segments = Segments(record, data);
  std::string text;
  for (std::size_t from = 0, segment = 0; from < segments.size(); ++segment) {
    if (segment < strays.size() && !strays[segment].empty()) {
      at.push_back(text.size());
      text += strays[segment];
    }
    const std::size_t length = std::stoul(segments.substr(from + 1, 4));
    text += segments.substr(from, length);
    from += length;
  }
  return text;
}

// Stray digits between two segments of a record are passed over only as a writer of blocks's
// habit: strays of one length at the fronts of the file's other blocks, blocks of one size. A
// stray that stands alone, or strays of several lengths, show no habit: the record is damage,
// never one written with an octet that is not its own.
TEST(SegmentFramingTest, PassesStrayDigitsOnlyAsABlockHabit) {
  const std::string a = A();
  ASSERT_GE(a.size(), 4 * 40u);
  const std::size_t block = 2 + kControlWordLength + 40;
  const struct {
    const char *name;
    std::vector<std::string> strays;
    BlockHabit habit;
    bool kept;
  } cases[] = {
      {"two digits before every block", {"19", "19", "19", "19", "19"}, {block, 2, 0}, true},
      {"four digits before every block",
       {"1234", "1234", "1234", "1234", "1234"},
       {block + 2, 4, 0},
       true},
      {"a digit that reads as the code of a first segment before every block",
       {"1", "1", "1", "1", "1"},
       {block - 1, 1, 0},
       true},
      {"digits of several lengths", {"19", "7", "19", "7", "19"}, {}, false},
      {"a stray that stands alone", {"19", "", "7"}, {}, false},
      {"strays before two blocks", {"19", "19"}, {}, false},
      {"one of the strays another length", {"19", "19", "19", "1", "19"}, {}, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::size_t> at;
    const std::string text = SegmentsWithStrays(a, 40, c.strays, at);
    const BlockHabit habit = FindBlockHabit(text);
    EXPECT_EQ(habit.block, c.habit.block);
    EXPECT_EQ(habit.stray, c.habit.stray);
    EXPECT_EQ(habit.front, c.habit.front);
    // The record is read from the octet after the stray before its first segment.
    const std::size_t first = c.strays[0].size();
    const std::string_view segments = std::string_view(text).substr(first);
    const BlockHabit inSegments = habit.At(first);
    std::string record;
    const SegmentedFrame frame = FrameSegmentedRecord(segments, true, record, inSegments);
    if (!c.kept) {
      EXPECT_NE(frame.kind, SegmentedFrame::Kind::kRecord);
      continue;
    }
    EXPECT_EQ(frame.kind, SegmentedFrame::Kind::kRecord);
    EXPECT_EQ(frame.end, segments.size());
    EXPECT_EQ(record, a);
    std::vector<StrayOctets> expected;
    for (std::size_t i = 1; i < at.size(); ++i)
      expected.push_back({at[i] - first, at[i] - first + habit.stray - 1, Fault::kBetweenSegments});
    EXPECT_EQ(Shown(frame.strays), Shown(expected));
    // Without the habit, the same segments are damage; so are they with fronts one octet off.
    EXPECT_NE(FrameSegmentedRecord(segments, true, record).kind, SegmentedFrame::Kind::kRecord);
    EXPECT_NE(FrameSegmentedRecord(segments, true, record, habit.At(first + 1)).kind,
              SegmentedFrame::Kind::kRecord);
  }
}

// Filler between two segments of a record that ends a few octets off a block's front shows where
// the blocks moved to; where it begins on a front as counted, right where a segment ends, a writer
// that fills a block out before its front wrote none of it, and it may be the segment's own last
// octets, pushed out of it by octets put in.
TEST(SegmentFramingTest, TellsWhereFillerBetweenSegmentsMovedTheBlocks) {
  const std::string a = A();
  const std::size_t block = 60;
  using K = SegmentedFrame::Kind;
  const struct {
    const char *name;
    std::size_t data; // in the first segment
    std::string filler;
    K kind;
    std::size_t blockFront;
    bool pushedOut;
  } cases[] = {
      {"filler that fills out the block", 53, "  ", K::kRecord, npos, false},
      {"filler an octet past the front", 53, "   ", K::kDamage, 61, false},
      {"filler an octet short of the front", 53, " ", K::kDamage, 59, false},
      {"a blank past a segment that ends on the front", 55, " ", K::kDamage, 61, true},
      {"two blanks past it", 55, "  ", K::kDamage, 62, true},
      {"filler far off any front", 40, " ", K::kDamage, npos, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text =
        Segment('1', a.substr(0, c.data)) + c.filler + Segment('3', a.substr(c.data));
    std::string record;
    const SegmentedFrame frame = FrameSegmentedRecord(text, true, record, BlockHabit{block, 0, 0});
    EXPECT_EQ(frame.kind, c.kind);
    if (c.kind == K::kDamage) {
      EXPECT_EQ(frame.fault, Fault::kFillerBetween);
      EXPECT_EQ(frame.blockFront, c.blockFront);
      EXPECT_EQ(frame.pushedOut, c.pushedOut);
    }
  }
}

// A front of a writer's blocks shows where the habit's strays stand at it before a control word,
// or, where the writer leaves none, where filler fills out the block before it: a record found
// right past it stands where no damage moved the blocks.
TEST(SegmentFramingTest, TellsWhereTheTextShowsABlockFront) {
  const std::string word = Segment('1', "x");
  const std::string x(47, 'x');
  const struct {
    const char *name;
    BlockHabit habit;
    std::string text;
    std::size_t at;
    bool shown;
  } cases[] = {
      {"the habit's strays at a front", {50, 2, 0}, x + "xxx19" + word, 52, true},
      {"the same, a front counted elsewhere", {50, 2, 1}, x + "xxx19" + word, 52, false},
      {"the same, looked for an octet off", {50, 2, 0}, x + "xx19" + word, 51, false},
      {"other octets at a front", {50, 2, 0}, x + "xxx1x" + word, 52, false},
      {"strays before no control word", {50, 2, 0}, x + "xxx19" + "1x002", 52, false},
      {"filler that fills out a block", {50, 0, 0}, x + "   " + word, 50, true},
      {"filler up to no front", {50, 0, 0}, x + "  " + word, 49, false},
      {"no filler before a front", {50, 0, 0}, x + "xxx" + word, 50, false},
      {"no blocks", {}, x + "   " + word, 50, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.habit.ShowsFrontBefore(c.text, c.at), c.shown);
  }
}

// Blocks of `block` octets, each of `stray` and a record of many empty segments: a first one,
// `empty` that go on with it and a last one that fills the block; `octets` put in at `inserted`
// when that is inside the text.
std::string BlocksOfEmptySegments(std::string_view stray, std::size_t empty, std::size_t block,
                                  std::size_t blocks, std::size_t inserted = std::string::npos,
                                  std::string_view octets = "7") {
  std::string text;
  for (std::size_t i = 0; i < blocks; ++i) {
    std::string segments = Segment('1', "");
    for (std::size_t j = 0; j < empty; ++j)
      segments += Segment('2', "");
    const std::size_t rest = block - stray.size() - segments.size() - kControlWordLength;
    text.append(stray).append(segments).append(Segment('3', std::string(rest, 'x')));
  }
  if (inserted < text.size())
    text.insert(inserted, octets);
  return text;
}

// A head of many short segments read in step makes as many block sizes to try: each size's walk
// goes along the head's chains from front to front, and finds the habit that walking every segment
// finds.
TEST(SegmentFramingTest, FindsTheHabitOfAHeadOfManySegments) {
  std::string emptyWords;
  for (int i = 0; i < 4000; ++i)
    emptyWords += Segment('2', "");
  const struct {
    const char *name;
    std::string head;
    BlockHabit habit;
  } cases[] = {
      // Damage, whose first octets and control words read as strays of four digits before blocks
      // of 5,204 octets.
      {"empty segments after a digit", "0" + Segment('1', "") + emptyWords, {5204, 4, 0}},
      {"empty segments after two digits", "12" + Segment('1', "") + emptyWords, {55, 3, 0}},
      {"a digit before blocks of many empty segments",
       BlocksOfEmptySegments("7", 120, 777, 24),
       {777, 1, 0}},
      {"two digits before blocks of many empty segments",
       BlocksOfEmptySegments("19", 120, 777, 24),
       {777, 2, 0}},
      {"an octet put in inside a block",
       BlocksOfEmptySegments("7", 120, 777, 24, 9 * 777 + 400),
       {777, 1, 0}},
      // Further than strays are long: the fronts after them are counted anew.
      {"five octets put in inside a block",
       BlocksOfEmptySegments("7", 120, 777, 24, 9 * 777 + 400, "abcde"),
       {777, 1, 0}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const BlockHabit habit = FindBlockHabit(c.head);
    EXPECT_EQ(habit.block, c.habit.block);
    EXPECT_EQ(habit.stray, c.habit.stray);
    EXPECT_EQ(habit.front, c.habit.front);
    EXPECT_TRUE(IsSegmented(c.head));
  }
}

// The records in blocks of `block` octets, as a writer of fixed blocks whose segments never span
// two blocks writes them: segments of `data` octets of data at most, and where the next one does
// not fit in the room left, the block filled out with blanks up to the next one's front; so is the
// last block.
std::string InBlocks(const std::vector<std::string> &records, std::size_t block, std::size_t data) {
  std::string text;
  for (const std::string &record : records) {
    for (std::size_t at = 0; at < record.size();) {
      const std::size_t room = block - text.size() % block;
      const std::size_t take = std::min(data, record.size() - at);
      if (take + kControlWordLength > room) {
        text.append(room, ' ');
        continue;
      }
      const bool last = at + take == record.size();
      text += Segment(at == 0 ? (last ? '0' : '1') : (last ? '3' : '2'), record.substr(at, take));
      at += take;
    }
  }
  return text.append((block - text.size() % block) % block, ' ');
}

// Filler between two segments of a record is passed over only where it fills out a block: the
// blocks are those that the places where a record's next segment begins show, all of them but a
// few one size apart from the file's front. Segments of one size with no blocks show none, and a
// place pushed an octet off among many does not hide the blocks.
TEST(SegmentFramingTest, LearnsTheBlocksThatFillerFillsOut) {
  const std::vector<std::string> records = {A(), B(), A(), B(), A(), A(), B(), A()};
  const std::string blocks = InBlocks(records, 100, 40);
  std::string oneOff = blocks;
  oneOff.insert(blocks.size() - 2, " ");
  std::string segments;
  for (const std::string &record : records)
    segments += Segments(record, 40);
  const struct {
    const char *name;
    std::string text;
    std::size_t block;
  } cases[] = {
      {"blocks filled out with blanks", blocks, 100},
      {"one block's front an octet off", oneOff, 100},
      {"segments of one size, no blocks", segments, 0},
      {"the blocks of a text too short to show two fronts", blocks.substr(0, 150), 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const BlockHabit habit = FindBlockHabit(c.text);
    EXPECT_EQ(habit.block, c.block);
    EXPECT_EQ(habit.stray, 0u);
    EXPECT_EQ(habit.front, 0u);
  }
  // Every record of the blocks is read whole with their habit, and the one whose segments filler
  // parts is damage without it.
  std::string_view text = blocks;
  std::string record;
  std::size_t read = 0;
  std::size_t parted = 0;
  for (std::size_t at = 0; read < records.size(); ++read) {
    const BlockHabit habit = FindBlockHabit(blocks).At(at);
    const SegmentedFrame frame = FrameSegmentedRecord(text.substr(at), true, record, habit);
    ASSERT_EQ(frame.kind, SegmentedFrame::Kind::kRecord);
    EXPECT_EQ(record, records[read]);
    if (FrameSegmentedRecord(text.substr(at), true, record).kind != SegmentedFrame::Kind::kRecord)
      ++parted;
    at += frame.end;
  }
  EXPECT_GT(parted, 0u);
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
      {"records whose first segments hold one octet",
       OneOctetFirst(a) + OneOctetFirst(b) + OneOctetFirst(a), true},
      {"records whose last segments are empty",
       Segment('1', a.substr(0, 40)) + Segment('2', a.substr(40)) + Segment('3', "") +
           Segment('1', b) + Segment('3', ""),
       true},
      {"records of one segment padded with filler",
       Segment('0', a + "   ") + Segment('0', b + std::string(4, '\0')) + Segment('0', a + "\r\n"),
       true},
      {"no sound record, a first segment whose data shows no leader",
       Segment('1', a.substr(0, 12) + "00030" + a.substr(17, 33)) + "20", false},
      {"records whose last segments hold octets of no record past their stated length are no "
       "evidence",
       Segment('1', a.substr(0, 50)) + Segment('3', a.substr(50) + "pad") +
           Segment('1', b.substr(0, 50)) + Segment('3', b.substr(50) + "pad") + "x" + a + b + "x",
       false},
      {"a plain run the head's end cuts, as long as a segmented run that starts before it",
       Segment('0', a) + Segment('0', b) + "x" + a + b + a.substr(0, 40), false},
      {"the same, the head's end cutting the plain record after its directory",
       Segment('0', a) + Segment('0', b) + "x" + a + b + a.substr(0, a.size() - 10), false},
      {"records of two segments with stray digits before each segment, then a plain record to "
       "the end: lone strays are no writer's habit, and the plain record decides",
       "7" + Segments(a, 100).insert(105, "7") + "7" + Segments(b, 30).insert(35, "7") + b, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsSegmented(c.head), c.segmented);
  }
}

} // namespace
} // namespace vellum::segment_framing
