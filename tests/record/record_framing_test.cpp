#include "record/record_framing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/record_builders.h"

namespace vellum::record_framing {
namespace {

using namespace test_support;

// A record with a directory of four entries, and a smaller one.
std::string A() { return SmallBookRecord(); }
std::string B() {
  return BuildRecordText(kBookLeader, {{"001", "ocm00000002"}, {"245", "10" + kSf + "aB title."}});
}
// A record whose directory is empty: its data describes nothing.
std::string E(std::size_t fill = 40) {
  return BuildRecordTextWithDirectory(kBookLeader, "", std::string(fill, 'x') + kFt);
}
// The record with a directory entry's length written with a letter.
std::string WithLetterInEntry(std::string record) {
  record[24 + 4] = 'o';
  return record;
}
// The record with one octet of its 245's text (the last field) replaced.
std::string WithInLastField(std::string record, char octet) {
  record[record.size() - 6] = octet;
  return record;
}
// The record without the terminators of its last field and of itself.
std::string Stripped(std::string record) { return record.substr(0, record.size() - 2); }
std::size_t Size(const std::string &text) { return text.size(); }
// The record with the octet at leader/`at` taken out, its length and base address lowered by one.
std::string WithLeaderOctetOut(std::string record, std::size_t at) {
  const std::size_t base = std::stoul(record.substr(12, 5));
  record.erase(at, 1);
  record.replace(12, 5, Digits(base - 1, 5));
  return StatingLength(record, record.size());
}
// A record whose fields hold look-alikes: five digits whose base address lands just past a field
// terminator.
std::string WithLookAlikes() {
  return BuildRecordText(kBookLeader,
                         {{"001", "ocm00000002"},
                          {"245", "10" + kSf + "aA second title, 00045 a 45000003703000003 /"},
                          {"520", "  " + kSf + "a12345 67890 00100nam  2200037   4500."}});
}
// Where the terminator of the record's field `n` (0 for the first in the data) stands.
std::size_t FieldTerminator(const std::string &record, std::size_t n) {
  std::size_t at = std::stoul(record.substr(12, 5)) - 1;
  for (std::size_t i = 0; i <= n; ++i)
    at = record.find(kFt, at + 1);
  return at;
}

// Every entry is read as the load reads its numbers (NumberIn), whether or not it is all digits.
TEST(RecordFramingTest, ReadsADirectoryEntry) {
  const struct {
    const char *entry;
    std::int64_t length, start;
    bool digits;
  } cases[] = {
      {"245001200034", 12, 34, true},  {"001987654321", 9876, 54321, true},
      {"100000000000", 0, 0, true},    {"650999999999", 9999, 99999, true},
      {"245 012 0034", 12, 34, false}, {"2450o1200034", 0, 34, false},
      {"24500120003x", 12, 3, false},  {"245:01200034", 0, 34, false},
      {"245001/00034", 1, 34, false},  {"24500120003\xFF", 12, 3, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.entry);
    const std::string entry = c.entry;
    const DirectoryEntry read = ReadEntry(entry);
    EXPECT_EQ(read.tag, entry.substr(0, 3));
    EXPECT_EQ(read.length, c.length);
    EXPECT_EQ(read.start, c.start);
    EXPECT_EQ(read.digits, c.digits);
  }
}

TEST(RecordFramingTest, ClassifiesTheLeaderAtAPlace) {
  const struct {
    const char *name;
    std::string text;
    std::size_t at;
    LeaderAt expected;
  } cases[] = {
      {"a record whose length ends on its terminator", A(), 0, LeaderAt::kEndsAtItsLength},
      {"its length one short", StatingLength(A(), Size(A()) - 1), 0,
       LeaderAt::kDirectoryEndsAtBase},
      {"a blank in the length", A().replace(2, 1, " "), 0, LeaderAt::kNot},
      {"a letter in the length", A().replace(4, 1, "x"), 0, LeaderAt::kNot},
      {"the text ends inside the length", "001", 0, LeaderAt::kCut},
      {"the text ends inside the leader", A().substr(0, 20), 0, LeaderAt::kCut},
      {"the text ends inside the directory", A().substr(0, 40), 0, LeaderAt::kCut},
      {"a base address of no digits", A().replace(12, 5, "abcde"), 0, LeaderAt::kNot},
      {"a base address not after a field terminator", A().replace(12, 5, "00030"), 0,
       LeaderAt::kNot},
      {"a place inside the record", A(), 1, LeaderAt::kNot},
      {"a place past the end", A(), Size(A()), LeaderAt::kCut},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ClassifyLeader(c.text, c.at), c.expected);
  }
}

TEST(RecordFramingTest, DirectoryShape) {
  const DirectoryShape sound = ShapeOf(A());
  EXPECT_EQ(sound.base, 73u);
  EXPECT_EQ(sound.describedEnd, Size(A()) - 1);
  EXPECT_TRUE(sound.entriesWhole);
  // An entry whose numbers are not digits describes nothing and leaves the entries unwhole.
  const DirectoryShape letter = ShapeOf(WithLetterInEntry(A()));
  EXPECT_EQ(letter.describedEnd, Size(A()) - 1);
  EXPECT_FALSE(letter.entriesWhole);
  // A directory of no entries describes no data past the base address.
  const DirectoryShape empty = ShapeOf(E());
  EXPECT_EQ(empty.describedEnd, 25u);
  EXPECT_TRUE(empty.entriesWhole);
  // A partial entry at its end.
  std::string partial =
      BuildRecordTextWithDirectory(kBookLeader, "00100050000012345", "abcd" + kFt);
  EXPECT_FALSE(ShapeOf(partial).entriesWhole);
  // The walk reads the numbers as the load does and tells a partial entry's octets.
  std::size_t entries = 0;
  EXPECT_EQ(WalkDirectory("0010005000000245 0050000x",
                          [&](const DirectoryEntry &entry) {
                            ++entries;
                            EXPECT_EQ(entry.digits, entry.tag == "001");
                          }),
            1u);
  EXPECT_EQ(entries, 2u);
}

TEST(RecordFramingTest, WhereARecordStartsDependsOnTheContext) {
  const std::string longer = StatingLength(
      A(), Size(A()) + 1); // its directory ends at its base address, not at its length
  const struct {
    const char *name;
    std::string text;
    std::size_t at;
    bool between, insideRecord, insideDamage;
  } cases[] = {
      {"ends at its length", "xy" + A(), 2, true, true, true},
      {"its directory ends at its base address, after a letter: its structure proves it",
       "xy" + longer + "z", 2, true, true, true},
      {"its directory ends at its base address, after a field's end", "x" + kFt + longer + "z", 2,
       true, true, true},
      {"its directory ends at its base address, after a field's end and a line end",
       kFt + "\r\n" + longer + "z", 3, true, true, true},
      {"its directory ends at its base address, an entry unwhole, after a field's end",
       kFt + WithLetterInEntry(longer) + "z", 1, true, false, false},
      {"ends at its length, an entry unwhole", WithLetterInEntry(A()), 0, true, true, true},
      {"no leader", "x" + A(), 0, false, false, false},
      {"a base address inside its own leader, after a field's end",
       kFt + std::string("00100nam ") + kFt + "2200010   4500zzz", 1, true, false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RecordStartsAt(c.text, c.at, Context::kBetweenRecords), c.between);
    EXPECT_EQ(RecordStartsAt(c.text, c.at, Context::kInsideRecord), c.insideRecord);
    EXPECT_EQ(RecordStartsAt(c.text, c.at, Context::kInsideDamage), c.insideDamage);
  }
}

TEST(RecordFramingTest, DamageEndsAtARecordStartOrPastATerminator) {
  const std::string longer = StatingLength(A(), Size(A()) + 1);
  const struct {
    const char *name;
    std::string text;
    std::size_t expected;
  } cases[] = {
      {"a record that ends at its length", "x 12" + A(), 4},
      {"a record terminator", "x 12" + kRt + "abc", 5},
      {"a record its structure proves, whatever length it states", "xy" + longer + "zz", 2},
      {"a record whose directory ends at its base address, an entry unwhole, is passed over up to "
       "its terminator",
       "xy" + WithLetterInEntry(longer) + "zz", 2 + Size(A())},
      {"one whose directory ends at its base address, after a field's end",
       "xy" + kFt + longer + "zz", 3},
      {"digits of a damaged leader and directory make up no record",
       A().replace(2, 1, " ").substr(1), Size(A()) - 1},
      {"nothing", "abc def", std::string_view::npos},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DamageEnd(c.text, 0, c.text.size()), c.expected);
  }
}

// Every rule of the decision where the record at the front of a text ends.
TEST(RecordFramingTest, WhereTheRecordEnds) {
  const std::size_t a = Size(A());
  const std::size_t b = Size(B());
  const std::size_t e = Size(E());
  // A text longer than a record can state, without a terminator.
  const std::string oversized = "99999nam  2200025   4500" + kFt + std::string(110000, 'x') + kFt;
  // A record longer than five digits can state, its directory and fields whole.
  std::vector<RawField> fields = {{"001", "ocm00000004"}};
  for (int i = 0; i < 12; ++i)
    fields.push_back({"500", "  " + kSf + "a" + std::string(8500, 'q')});
  const std::string tooLong = BuildRecordText(kBookLeader, fields);
  // A leader whose base address stands at the end of the directory of the record after it.
  const std::string leaderBefore = "00300nam  22" + Digits(24 + 73, 5) + "   4500" + A();
  // A stray record terminator in the last field.
  const std::string strayTerminator = WithInLastField(A(), kRt[0]);
  using K = Frame::Kind;
  const struct {
    const char *name;
    std::string text;
    bool reachesEnd;
    K kind;
    std::size_t end;
  } cases[] = {
      {"the common case: the length ends on the only terminator", A() + B(), true, K::kRecord, a},
      {"the common case, a record without terminator before the next one's: its directory's "
       "data ends where the next starts",
       StatingLength(WithoutTerminator(A()), a - 1 + b) + B(), true, K::kRecord, a - 1},
      {"the common case, a record of no entries before the next one's terminator",
       StatingLength(WithoutTerminator(E()), e - 1 + b) + B(), true, K::kRecord, e - 1},
      {"the common case, octets after the data that start no record",
       StatingLength(WithoutTerminator(A()) + "zz" + kRt, a + 2) + B(), true, K::kRecord, a + 2},
      {"a leader cut by the end of the text", A().substr(0, 20), true, K::kCut, 0},
      {"a directory cut by the end of the text", A().substr(0, 40), true, K::kCut, 0},
      {"a cut leader before a record: its digits are no record's", "00100nam  2209999   4500" + B(),
       true, K::kNoLeader, 0},
      {"the common case, its base address wrong: the load judges it",
       A().replace(12, 5, "00030") + B(), true, K::kRecord, a},
      {"the common case, its base address past its end", A().replace(12, 5, "00999") + B(), true,
       K::kRecord, a},
      {"no leader", StatingLength(WithLetterInEntry(A()).replace(12, 5, "00030"), a + 1) + B(),
       true, K::kNoLeader, 0},
      {"its base address and length wrong, its structure whole: the record it proves",
       StatingLength(A().replace(12, 5, "00030"), a + 1) + B(), true, K::kRecord, a},
      {"a leader that ends at its length inside the leader and directory", leaderBefore, true,
       K::kNoLeader, 0},
      {"no terminator: its directory's data ends where the next record starts",
       WithoutTerminator(A()) + B(), true, K::kRecord, a - 1},
      {"a length 5 short and a stray terminator in a field: the directory's data and its "
       "terminator",
       StatingLength(strayTerminator, a - 5) + B(), true, K::kRecord, a},
      {"a length too long: the directory's data and its terminator",
       StatingLength(A(), a + 5) + "\r\n" + B(), true, K::kRecord, a},
      {"no terminator, after it a record whose directory ends at its base address, an entry "
       "unwhole",
       WithoutTerminator(A()) + StatingLength(WithLetterInEntry(B()), b + 1), true, K::kRecord,
       a - 1},
      {"a stray terminator in a field, the length too long, a record the end of the file cuts "
       "after it",
       StatingLength(WithInLastField(A(), kRt[0]), a + 5) + B().substr(0, 30), true, K::kRecord, a},
      {"the same where the text does not reach the end of the file: its structure proves it",
       StatingLength(WithInLastField(A(), kRt[0]), a + 5) + B().substr(0, 30), false, K::kRecord,
       a},
      {"the same, an entry unwhole: no record is cut after it, and it ends at its first "
       "terminator",
       StatingLength(WithLetterInEntry(WithInLastField(A(), kRt[0])), a + 5) + B().substr(0, 30),
       false, K::kRecord, a - 5},
      {"a cut record whose directory's data would end on the next record's terminator",
       StatingLength(A(), a + 1).substr(0, a - b) + B() + B(), true, K::kRecord, a - b},
      {"the last field's terminator and the record's missing, after it a record whose directory "
       "ends at its base address, an entry unwhole",
       Stripped(A()) + StatingLength(WithLetterInEntry(B()), b + 1), true, K::kRecord, a - 2},
      {"the last field's terminator and the record's missing, a record after it",
       Stripped(A()) + B(), true, K::kRecord, a - 2},
      {"two such records in a row", Stripped(A()) + Stripped(A()) + B(), true, K::kRecord, a - 2},
      {"such a record at the end of the file", Stripped(A()), true, K::kRecord, a - 2},
      {"a stray terminator before the one the length ends on, a record after it",
       WithInLastField(E(), kRt[0]) + B(), true, K::kRecord, e},
      {"a stray terminator before the one the length ends on, octets of no record after it",
       WithInLastField(E(), kRt[0]) + "zzz", true, K::kRecord, e - 5},
      {"the first terminator when the length ends on none", StatingLength(E(), e + 3) + B(), true,
       K::kRecord, e},
      {"a cut record ends where a record inside it has whole entries",
       A().substr(0, a - 20) + WithoutTerminator(B()) + A(), true, K::kRecord, a - 20},
      {"but not where one whose directory ends at its base address has an entry unwhole",
       A().substr(0, a - 20) + WithoutTerminator(WithLetterInEntry(B())) + "z" + kRt, true,
       K::kRecord, a - 20 + b + 1},
      {"no terminator up to the end of the file", WithoutTerminator(E()) + "zz", true, K::kRecord,
       e + 1},
      {"no terminator within the longest record", oversized, true, K::kTooLong, 0},
      {"a directory whose data runs past the longest record", tooLong + B(), true, K::kTooLong, 0},
      {"no terminator in a window that does not reach the end", WithoutTerminator(E()) + "zz",
       false, K::kTooLong, 0},
      {"no terminator, its data ending where such a window ends", WithoutTerminator(A()), false,
       K::kTooLong, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const Frame frame = FrameRecord(c.text, c.reachesEnd);
    EXPECT_EQ(frame.kind, c.kind);
    if (c.kind == K::kRecord) {
      EXPECT_EQ(frame.end, c.end);
    }
    // The reader's one read of a stated length takes the text as a record exactly where a frame of
    // that text alone does, however little it looks past a leader the text cuts.
    const Frame alone = FrameRecord(c.text, false);
    EXPECT_EQ(FramedWhole(c.text), alone.kind == K::kRecord && alone.end == c.text.size());
  }
}

// A place is a record when its structure agrees, whatever numbers its leader states; no place
// inside a record is one.
TEST(RecordFramingTest, AStructureProvesARecord) {
  const std::size_t a = Size(A());
  const struct {
    const char *name;
    std::string text;
    bool proven, leaderShort;
    std::size_t end;
  } cases[] = {
      {"a whole record", A() + B(), true, false, a},
      {"its length wrong", StatingLength(A(), a - 1) + B(), true, false, a},
      {"its length of any digits", StatingLength(A(), 99999) + B(), true, false, a},
      {"its base address one short", A().replace(12, 5, "00072"), true, false, a},
      {"its base address zero", A().replace(12, 5, "00000"), true, false, a},
      {"its base address past its end", A().replace(12, 5, "99937"), true, false, a},
      {"a letter in its length", A().replace(3, 1, "o"), false, false, 0},
      {"a blank in its base address", A().replace(12, 1, " "), false, false, 0},
      {"a letter in an entry", WithLetterInEntry(A()), false, false, 0},
      {"every field's length one more", WithEveryLengthOneMore(A()), false, false, 0},
      {"no record terminator", WithoutTerminator(A()) + "x", false, false, 0},
      {"cut inside its last field", A().substr(0, a - 5), false, false, 0},
      {"its leader one octet short", WithLeaderOctetOut(A(), 19), true, true, a - 1},
      {"the same, its base address as the whole leader has it",
       WithLeaderOctetOut(A(), 19).replace(12, 5, Digits(73, 5)), false, false, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const Proof proof = ProveRecord(c.text, 0);
    EXPECT_EQ(proof.proven, c.proven);
    EXPECT_EQ(proof.leaderShort, c.leaderShort);
    EXPECT_EQ(proof.end, c.end);
  }
  // No place inside a record, look-alikes and entries that start a part of its directory among
  // them, is proven a record.
  for (const std::string &record : {A(), B(), WithLookAlikes()}) {
    RecordProver prover(record);
    for (std::size_t at = 1; at < record.size(); ++at) {
      SCOPED_TRACE(at);
      EXPECT_FALSE(prover.At(at).proven);
    }
  }
}

// One prover asked at every place of a text answers at each as a prover asked there alone: the
// places whose directories are parts of one walk share what it found, and a walk that stopped at
// the longest a record can be from an earlier place goes on for a later one.
TEST(RecordFramingTest, APlaceIsProvenAsAlone) {
  // Twenty-four digits stand for a leader; p's record lies past the longest record from 0, its
  // directory inside a run of whole entries that starts at 24.
  const std::size_t p = 99996;
  const std::string digitLeader(24, '0');
  const std::string far = digitLeader + std::string(p - 24, '0') + digitLeader + "245000500000" +
                          kFt + "abcd" + kFt + kRt;
  // Fields read through add up to more than a few records: the prover goes on by counts.
  std::string manyEntries = "X";
  for (int i = 0; i < 300; ++i)
    manyEntries += "245999900000";
  manyEntries += kFt + std::string(9998, 'a') + kFt;
  const struct {
    const char *name;
    std::string text;
  } cases[] = {
      {"records, one of them stating a wrong length, between digits",
       "0123456789012" + A() + StatingLength(B(), 12) + "00000" + A() + "99"},
      {"a directory of many entries that all give one field, no record terminator", manyEntries},
      {"the same, a record terminator after it", manyEntries + kRt},
      {"the same, records after it", manyEntries + A() + StatingLength(B(), 12)},
      {"its leader one octet short", WithLeaderOctetOut(A(), 19) + A()},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    RecordProver prover(c.text);
    for (std::size_t at = 0; at < c.text.size(); ++at) {
      const Proof shared = prover.At(at);
      const Proof alone = ProveRecord(c.text, at);
      ASSERT_EQ(shared.proven, alone.proven) << at;
      EXPECT_EQ(shared.leaderShort, alone.leaderShort) << at;
      EXPECT_EQ(shared.end, alone.end) << at;
    }
  }
  ASSERT_TRUE(ProveRecord(far, p).proven);
  RecordProver prover(far);
  EXPECT_FALSE(prover.At(0).proven);
  const Proof proof = prover.At(p);
  EXPECT_TRUE(proof.proven);
  EXPECT_EQ(proof.end, far.size() - p);
}

TEST(RecordFramingTest, RecordTextIsMadeWhole) {
  const std::size_t a = Size(A());
  const struct {
    const char *name;
    std::string text;
    TextState state;
    std::string mended;
    std::string message;
  } cases[] = {
      {"whole", A(), TextState::kWhole, "", ""},
      {"a length short of the text", StatingLength(A(), a - 3), TextState::kMended, A(),
       "record text mended: the length its leader states, " + Digits(a - 3, 5) + ", made " +
           Digits(a, 5)},
      {"a length too long", StatingLength(A(), a + 3), TextState::kMended, A(),
       "record text mended: the length its leader states, " + Digits(a + 3, 5) + ", made " +
           Digits(a, 5)},
      {"no record terminator", WithoutTerminator(A()), TextState::kMended, A(),
       "record text mended: the record terminator it lacked added"},
      {"no record terminator, a blank in the base address, which stays",
       WithoutTerminator(A().replace(12, 2, " 0")), TextState::kMended, A().replace(12, 2, " 0"),
       "record text mended: the record terminator it lacked added"},
      {"the last field's terminator and the record's missing", Stripped(A()), TextState::kMended,
       A(),
       "record text mended: the field terminator of its last field and the record terminator it "
       "lacked added"},
      {"octets after the last field", WithoutTerminator(A()) + "zz", TextState::kMended, A(),
       "record text mended: the 2 octets after its last field left out, the record terminator it "
       "lacked added"},
      {"cut inside its directory", A().substr(0, 40), TextState::kCutInDirectory, "", ""},
      {"cut inside a field", A().substr(0, a - 10), TextState::kCutShort, "", ""},
      {"cut where a field's text ends, before its terminator",
       A().substr(0, FieldTerminator(A(), 1)), TextState::kCutShort, "", ""},
      {"cut where a field's text ends, a record terminator after it",
       A().substr(0, FieldTerminator(A(), 1)) + kRt, TextState::kCutShort, "", ""},
      {"cut just after a field's terminator", A().substr(0, FieldTerminator(A(), 1) + 1),
       TextState::kCutShort, "", ""},
      {"cut just after the terminator of the field before the last: the last field's entry starts "
       "where the data ends",
       A().substr(0, FieldTerminator(A(), 2) + 1), TextState::kCutShort, "", ""},
      {"cut after a blank inside a field",
       A().substr(0, A().find(' ', FieldTerminator(A(), 2)) + 1), TextState::kCutShort, "", ""},
      {"no field terminator at its base address, an entry unwhole",
       WithLetterInEntry(A()).replace(12, 5, "00030"), TextState::kNotMendable, "", ""},
      {"a base address just past its first field's terminator", WithBasePastFirstField(A()),
       TextState::kMended, A(),
       "record text mended: the base address of data its leader states, " +
           WithBasePastFirstField(A()).substr(12, 5) + ", made " + A().substr(12, 5) +
           ": its fields end on their terminators read from its directory's end"},
      {"the same, its first entry giving no field: more fields end on their terminators read "
       "from the directory's end",
       WithBasePastFirstField(A()).replace(24 + 3, 4, "0000"), TextState::kMended,
       A().replace(24 + 3, 4, "0000"),
       "record text mended: the base address of data its leader states, " +
           WithBasePastFirstField(A()).substr(12, 5) + ", made " + A().substr(12, 5) +
           ": its fields end on their terminators read from its directory's end"},
      {"its base address one short, its structure whole", A().replace(12, 5, "00072"),
       TextState::kMended, A(),
       "record text mended: the base address of data its leader states, 00072, made 00073: its "
       "fields end on their terminators read from its directory's end"},
      {"its base address past its end, its structure whole", A().replace(12, 5, "99937"),
       TextState::kMended, A(),
       "record text mended: the base address of data its leader states, 99937, made 00073: its "
       "fields end on their terminators read from its directory's end"},
      {"its base address and length wrong, its structure whole",
       StatingLength(A().replace(12, 5, "00000"), a + 7), TextState::kMended, A(),
       "record text mended: the base address of data its leader states, 00000, made 00073: its "
       "fields end on their terminators read from its directory's end, the length its leader "
       "states, " +
           Digits(a + 7, 5) + ", made " + Digits(a, 5)},
      {"its leader one octet short before its entry map", WithLeaderOctetOut(A(), 19),
       TextState::kMended, A(),
       "record text mended: its leader one octet short, its directory and fields whole: a blank "
       "put in at leader/19, the base address of data its leader states, 00072, made 00073, the "
       "length its leader states, " +
           Digits(a - 1, 5) + ", made " + Digits(a, 5)},
      {"its leader one octet short in its entry map", WithLeaderOctetOut(A(), 23),
       TextState::kMended, A().replace(23, 1, " "),
       "record text mended: its leader one octet short, its directory and fields whole: a blank "
       "put in at leader/23, the base address of data its leader states, 00072, made 00073, the "
       "length its leader states, " +
           Digits(a - 1, 5) + ", made " + Digits(a, 5)},
      {"the same, every field's length one more: none ends on its terminator read from either",
       WithBasePastFirstField(WithEveryLengthOneMore(A())), TextState::kNotMendable, "", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::string mended, message;
    EXPECT_EQ(MendRecordText(c.text, mended, message), c.state);
    if (c.state == TextState::kMended) {
      EXPECT_EQ(mended, c.mended);
      EXPECT_EQ(message, c.message);
    }
  }
}

// Rules of the framing that the tables above do not reach: each row fails when its rule is
// switched off.
TEST(RecordFramingTest, RulesAtTheEdges) {
  const std::size_t a = Size(A());
  const std::size_t b = Size(B());
  const std::size_t e = Size(E());
  // A length of 0 after a record: its stated end would stand before it, on that record's
  // terminator.
  EXPECT_EQ(ClassifyLeader(A() + "00000" + A().substr(5), a), LeaderAt::kDirectoryEndsAtBase);
  // An entry whose start is not all digits describes no data, however long its length.
  const DirectoryShape unread = ShapeOf(BuildRecordTextWithDirectory(
      kBookLeader, "001000500000" + std::string("24590000000x"), "abcd" + kFt));
  EXPECT_EQ(unread.describedEnd, unread.base + 5);
  using K = Frame::Kind;
  const struct {
    const char *name;
    std::string text;
    std::size_t end;
  } cases[] = {
      {"a record that ends at no terminator leaves the filler after it",
       WithoutTerminator(E()) + "zz\r\n", e + 1},
      {"filler between a record and the next, whose directory ends at its base address, an entry "
       "unwhole",
       Stripped(A()) + "\r\n" + StatingLength(WithLetterInEntry(B()), b + 1), a - 2},
      {"a stray terminator in the last field, the end of the file after the stated length",
       WithInLastField(A(), kRt[0]), a},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const Frame frame = FrameRecord(c.text, true);
    EXPECT_EQ(frame.kind, K::kRecord);
    EXPECT_EQ(frame.end, c.end);
  }
}

} // namespace
} // namespace vellum::record_framing
