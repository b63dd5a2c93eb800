// Where records stand in a segmented file, and whether a file is segmented: the rules by which the
// file reader gathers a record's text from its segments, beside the rules by which it finds a
// plain record (record_framing.h).
//
// A segment is a control word of five octets, a code and four digits of the segment's length (its
// control word included), then its data; five octets whose length is not four digits begin no
// segment. Codes 0 and 1 begin a record, 0 and 3 end one, every
// other digit goes on with it: the codes, not the lengths, tell where a record's segments end, so
// a last segment may be empty and the segments before it may already hold the whole record. A
// record's leader and stated length are read from the data its segments gather, however the data
// is cut among them (a writer of fixed blocks cuts a first segment of one octet where a block has
// room for no more). A control word begins a record only where that data begins with a leader that
// ends at its length (its base address of data past a field terminator, its stated length ending
// on a record terminator), no segment that goes on with the record takes its data past that
// length, and after it the last segment holds no segment that begins a record; octets of no record
// there are named, as octets between plain records are. A record whose leader states another
// length, or that lacks only its record terminator, is kept when its directory's data ends on its
// last field's terminator exactly where its segments' data ends, filler aside, or when its
// structure proves it (record_framing::ProveRecord): the reader mends it as it mends a plain
// record.
//
// Damage costs only its own octets. Where a control word is given up as a record's start, the
// search for the next record goes on from the octet after it, not past the span it claims. Stray
// digits between two segments of a record are passed over, and named with the record, only where
// the file shows them as a writer of blocks's habit (BlockHabit): the same digits at the front of
// every block. Filler between them is passed over only where it fills out one of the file's
// blocks. A stray or filler that stands anywhere else may be a segment's own last octet pushed out
// of it: the record is then damage, never written with an octet that is not its own. So is a
// record one of whose segments ends on digits at a block's front, where the next goes on with no
// strays before it and the next block's strays stand one block on from those digits: an octet
// taken out of the segment moved its end onto the strays.
//
// Every place is judged once: what the segments that go on with a record from a control word hold
// is told once for a search (SegmentChains), and the look past a record's length in its last
// segment judges each place there without a look of its own, so any text reads in time linear in
// its length.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "record/record_framing.h"

namespace vellum::segment_framing {

inline constexpr std::size_t kControlWordLength = 5;
// The most stray octets a writer of blocks's habit leaves at a block's front (a count, a number),
// fewer than a control word holds; the sniff lets as many stand between two records of a run.
inline constexpr std::size_t kLongestStray = 4;

// A segment control word as it stands in the file: a code that is no digit reads as 0, and a
// segment length whose four octets are not all digits reads as none (the segment holds no data).
struct ControlWord {
  char code = '0';           // the code octet as it stands
  std::size_t length = 0;    // the segment's length, its control word included; 0 when none
  bool allDigits = false;    // the code and the four octets of the length are all digits
  bool lengthDigits = false; // the four octets of the length are digits: a control word at all

  int Code() const { return code >= '0' && code <= '9' ? code - '0' : 0; }
  bool BeginsRecord() const { return Code() == 0 || Code() == 1; }
  bool EndsRecord() const { return Code() == 0 || Code() == 3; }
  // The octets of data that follow the control word.
  std::size_t DataLength() const {
    return length > kControlWordLength ? length - kControlWordLength : 0;
  }
};

// The control word at text[at]; nothing when the text ends inside it.
std::optional<ControlWord> ControlWordAt(std::string_view text, std::size_t at);

// Why no record begins where damage begins.
enum class Fault {
  kNone,
  kNoRecordLength,        // octets too few for a control word, at the end of the file
  kNoSegmentStart,        // a segment that goes on with a record where none is open
  kNoLastSegment,         // a segment that begins a record comes before the open one's last segment
  kOutOfStep,             // the end of the file cuts a segment inside which a record begins
  kSegmentsWithoutLength, // the data of its segments begins with no record length
  kNoLeader,        // the data of its segments begins with no leader: its base address of data does
                    // not follow a field terminator
  kOtherLength,     // its segments do not add up to the length its leader states
  kLongerThanText,  // its last segment does not come within the text at hand
  kBetweenSegments, // stray octets between two segments of a record, in neither of them
  kNoControlWord,   // five octets whose length is not four digits where a record's next segment
                    // should begin
  kFillerBetween,   // filler between two segments of a record that runs up to no front of the
                    // file's blocks
  kLeaderCut,       // five digits past a record in its last segment, which ends inside what would
                    // be their leader or directory
  kStraysTakenIn,   // a segment of a record that ends on digits at a block's front, where the
                    // next goes on with none of the file's stray digits before it
};

// A writer of fixed blocks's habit: blocks of `block` octets, each counted from its own start,
// one of them at `front` of the text the habit is given for; a few stray digits at the front of
// each block, where `stray` is not 0; filler that fills out a block up to the next one's front.
// None where `block` is 0.
struct BlockHabit {
  std::size_t block = 0;
  std::size_t stray = 0; // how many digits stand at each front
  std::size_t front = 0;

  // Whether filler text[from, to) between two segments of a record fills out a block: it runs up
  // to a block's front, whole blocks past `front`, from inside that block.
  bool FillsOutBlock(std::size_t from, std::size_t to) const {
    return block != 0 && to - from < block && to % block == front % block;
  }

  // The habit for a text that begins at `origin` of this one's.
  BlockHabit At(std::size_t origin) const {
    return block == 0 ? BlockHabit{}
                      : BlockHabit{block, stray, (front % block + block - origin % block) % block};
  }
  // How many stray octets of the habit stand at text[at] before a control word of digits: none
  // unless a block's front stands there.
  std::size_t StrayAt(std::string_view text, std::size_t at) const;
  // Whether the text shows a front of these blocks right before text[at]: the habit's strays at
  // a front, or, where it leaves none, filler that fills out the block before a front at `at`.
  bool ShowsFrontBefore(std::string_view text, std::size_t at) const;
};

// The habit of a segmented file whose first octets are `head`, which begins with a block: the
// stray digits that its segments, read in step from the first, show between them (a control word
// of digits after each stray) are all of one length and stand one block apart, three of them at
// least. Each block is counted from its own front: where damage stops the walk (an octet put in or
// taken out moves every block after it), it resumes at the next front a few octets off where the
// same strays stand, or further off, within a block of where it stopped, where they stand at three
// fronts in step (two, where the head ends after them), so long as three in four of the head's
// blocks show them (the fronts a walk resumed at aside: they show nothing either way). Where that
// shows no habit, damage may have been read in step: the walks are tried again with every segment
// within its block; then with the blocks counted from the second front, where damage in the first
// block moved it (the habit's `front` is then that front's place in its block). Where the whole
// head shows none, its first half is asked, then the first half of that, down to 4 KB: damage
// recurs in a long head, and a second writer's blocks may follow the first's. A stray that stands
// alone, or strays of several lengths, show no habit: such a stray may be a segment's own last
// octet, pushed out of it; but a head of two blocks whose segments each stand within their block,
// the same strays at both fronts, shows it: its end bounds the second block as the second front
// bounds the first (a whole file of two blocks, the last filled out). Where none of that shows a
// habit, the head shows it up to where a walk that resumes nowhere broke off past three strays
// read in step at least: a short writer's few blocks, which another writer's follow. Without
// strays, the blocks are those that the places where filler after a segment ends show (the head's
// end among them): all of them but a few (damage) one size apart from the head's front, two of
// them at least. Filler between a record's segments that ends anywhere else may be a segment's own
// last octet, pushed out of it.
BlockHabit FindBlockHabit(std::string_view head);

// Where stray digits stand before a record at text[at], another writer's blocks may begin there:
// files of several writers' blocks are joined one after another. The habit the text shows from
// there, learnt as FindBlockHabit learns a file's, with its first front at text[at]: where it
// leaves strays and its blocks read in step from there past its strays at the next two fronts (a
// writer whose first block is damaged shows none). None where the blocks of `habit` (its size and
// strays), counted from a front at text[at], read in step so, or the text shows no other habit.
// `looked` counts up the octets looked at.
std::optional<BlockHabit> AnotherWritersHabit(std::string_view text, std::size_t at,
                                              const BlockHabit &habit, std::size_t &looked);

// Octets text[first, last] of no record inside a record's segments: between two of them, or
// after its terminator in its last one; `fault` names them.
struct StrayOctets {
  std::size_t first = 0;
  std::size_t last = 0;
  Fault fault = Fault::kNone;
};

// Where gathering the segments of a record, from its first control word on, stopped.
struct Gathering {
  enum class Stop {
    kLastSegment,   // its last segment was read: its segments end at `end`
    kRecordBegins,  // a control word that begins a record stands at `end`, before its last segment
    kTextEnds,      // the text ends inside a control word or a segment's data
    kPastItsLength, // a segment that goes on with it takes its data past the length its leader
                    // states and past the length its directory gives
    kNoControlWord, // at `end`, where a segment that goes on with it should begin, five octets
                    // whose length is not four digits: no control word begins a segment there
    kFillerBetween, // at `end`, filler after one of its segments that fills out no block
    kStraysTakenIn, // at `end`, a block's front where the next segment goes on with none of the
                    // habit's stray digits before it, after one that ends on digits
  };
  Stop stop = Stop::kTextEnds;
  std::size_t end = 0;
  std::size_t lastSegmentAt = 0;   // where in the gathered data the last segment read begins
  std::size_t lastDataAt = 0;      // where in the text the last segment read has its data
  std::size_t segments = 0;        // the segments read
  std::vector<StrayOctets> strays; // the stray octets passed over between its segments
  bool filledOutBlock = false;     // filler that fills out a block was passed between them
};

// Where the segments that go on with a record from a control word on stop, whatever record they go
// on with, and how much data those whose length the gathering checks hold: worked out once for a
// control word and remembered for the places of one search over a text, so that a search that
// tries every place of a chain of segments follows each segment once.
class SegmentChains {
public:
  // A text too long for a told end to be held in its slot is told without remembering.
  explicit SegmentChains(std::string_view text, const BlockHabit &habit = {})
      : text_(text), habit_(habit), remember_(text.size() < (std::uint64_t{1} << kEndBits)) {}
  // Chains asked once, for a single gathering: told without being remembered.
  static SegmentChains ForOneAsk(std::string_view text, const BlockHabit &habit) {
    SegmentChains chains(text, habit);
    chains.remember_ = false;
    return chains;
  }

  // The same file read on in a later window, which begins at `origin` of the file (the text the
  // chains were told in began at their origin) and ends no sooner: what the chains told stays
  // told, so that a search in the next window does not walk again the chains this one walked.
  // Chains told with another habit, or of a window that began or ended later, are forgotten.
  // `endsFile`: the text runs to the end of the file.
  void ReadOn(std::string_view text, std::size_t origin, const BlockHabit &habit,
              bool endsFile = false);

  // What a tail tells of the data it checks once that passes the longest record there is.
  static constexpr std::size_t kPastLongest = (std::size_t{1} << 17) - 1;

  struct Tail {
    // The data of the segments before the one that stops them; past the longest record there
    // is, kPastLongest, which no record's bound reaches.
    std::size_t checked = 0;
    Gathering::Stop stop = Gathering::Stop::kTextEnds; // kLastSegment, kRecordBegins, kTextEnds,
                                                       // kNoControlWord, kFillerBetween or
                                                       // kStraysTakenIn
    std::size_t end = 0; // past the last segment; the control word that begins a record; the
                         // text's end
  };
  // The tail from the control word at text[at], which follows a segment of a record.
  Tail From(std::size_t at) {
    // A search asks the places of a chain in the order they stand: the next place of a walk kept
    // as told, whose tail needs no more of the text, is answered without a walk (where no later
    // walk holds it).
    const std::uint64_t place = std::uint64_t{origin_} + at + 1;
    for (std::size_t kept = 0; kept < walks_.size() && !walks_[kept].told.empty(); ++kept) {
      Walk &walk = walks_[kept];
      if (walk.cursor + 1 < walk.told.size() && walk.told[walk.cursor + 1].place == place) {
        Tail tail = Decode(walk.told[walk.cursor + 1]);
        if (Answers(tail)) {
          ++walk.cursor;
          if (tail.stop == Gathering::Stop::kTextEnds)
            tail.end = text_.size();
          return tail;
        }
        break;
      }
      if (place >= walk.told.front().place && place <= walk.told.back().place)
        break;
    }
    return Walked(at);
  }
  const BlockHabit &Habit() const { return habit_; }
  // Whether the text is known to run to the end of the file: only a reader reading on tells it.
  bool EndsFile() const { return endsFile_; }
  // Room for the data a search gathers at each place it tries, kept from one place to the next.
  std::string &Scratch() { return scratch_; }
  // Where the filler that begins at text[at] ends, as record_framing::PastFiller tells it. The runs
  // read are remembered, two of them, in this window and the next: places whose segments end in
  // one long run, asked in any order, or in turn in it and in a short one, read it about once.
  std::size_t PastFiller(std::size_t at) {
    // Nearly every segment is followed by none.
    return at < text_.size() && !record_framing::IsFiller(text_[at]) ? at : PastFillerRun(at);
  }

private:
  // The tails told, by the place of their control word: open addressing, since a search over a
  // chain of many short segments tells thousands. A slot holds its place plus one, 0 when empty,
  // so that a table is made empty by zeroing it, and its tail in one word (the end in the low
  // kEndBits, then what is checked, then the stop), so that a search's table stays small.
  struct Told {
    std::uint64_t place;
    std::uint64_t tail;
  };
  static constexpr int kEndBits = 44;
  static constexpr int kCheckedBits = std::bit_width(kPastLongest);

  // The places told in one walk along a chain, in the order they stand, and where the last one
  // asked stands among them.
  struct Walk {
    std::vector<Told> told;
    std::size_t cursor = 0;
    // The place's tail, the cursor moved to it; nothing when the walk did not tell it.
    [[gnu::always_inline]] inline const Told *Find(std::uint64_t place);
    // Where the walk holds the place; npos when it does not.
    std::size_t At(std::uint64_t place) const;
  };

  // A tail that the text's end stopped is kept with the place of the control word the end cut
  // (`cut`), where a later window that holds more of the file goes on with the chain.
  Told Encode(std::size_t at, const Tail &tail, std::size_t cut) const;
  Tail Decode(const Told &told) const {
    constexpr std::uint64_t kCheckedMask = (std::uint64_t{1} << kCheckedBits) - 1;
    return {static_cast<std::size_t>((told.tail >> kEndBits) & kCheckedMask),
            static_cast<Gathering::Stop>(told.tail >> (kEndBits + kCheckedBits)),
            static_cast<std::size_t>(told.tail & ((std::uint64_t{1} << kEndBits) - 1)) - origin_};
  }
  // The tail from the control word at text[at], walked along its chain up to a place told.
  Tail Walked(std::size_t at);
  [[gnu::always_inline]] inline bool Known(std::size_t at, Tail &tail);
  // Keeps the places a long walk told (`walk`, in the order they stand; emptied).
  void Keep(std::vector<Told> &walk);
  // Puts a told place in the table, which grows to hold it.
  void Remember(const Told &told);
  void Place(const Told &told);
  // Whether the text ends inside the control word at text_[at], or inside the data of a segment
  // that goes on with a record.
  bool EndsInSegmentAt(std::size_t at) const;
  // PastFiller, where filler begins at text_[at] or the text ends there.
  std::size_t PastFillerRun(std::size_t at);
  // Whether stray digits at a front at text_[at], followed by a control word, may be cut short by
  // the text's end: what is read there may read otherwise in a later window.
  bool MayBeCutShort(std::size_t at) const {
    return habit_.stray > 0 && text_.size() - at < kControlWordLength + habit_.stray;
  }
  // Whether a told tail answers its place in this window: it stands as it was told, but one the
  // text's end stopped, told in an earlier window, goes on where the end cut it when this window
  // holds more of the chain; one past the longest record stays as it is.
  bool Answers(const Tail &told) const {
    return told.stop != Gathering::Stop::kTextEnds || told.checked == kPastLongest ||
           EndsInSegmentAt(told.end);
  }

  std::string_view text_;
  std::size_t origin_ = 0; // where text_ begins in the file; told places and ends are the file's
  BlockHabit habit_;
  std::vector<Told> told_;
  std::size_t toldCount_ = 0;
  // The latest walks, the latest first, kept as they were told: a search asks their places in the
  // order they stand, each next to the one before, where the table would scatter them. An earlier
  // walk's places go to the table.
  std::array<Walk, 2> walks_;
  std::vector<Told> walk_; // the places the walk under way tells
  // A segment that goes on with a record, or the segments a tail told in an earlier window
  // holds up to where its chain was cut.
  struct GoingOn {
    std::size_t at;   // the control word
    std::size_t data; // the data it holds
    bool told;        // it keeps the tail it was told: its chain goes on where it was cut
  };
  std::vector<GoingOn> goingOn_;
  bool remember_ = true;
  bool endsFile_ = false;
  std::string scratch_;
  // Two runs of filler read, by their places in the file: filler from `from` up to `to`, where the
  // read stopped, at an octet of no filler or at the end of the text then read.
  struct FillerRun {
    std::uint64_t from = 0;
    std::uint64_t to = 0;
  };
  std::array<FillerRun, 2> filler_{};
};

// Gathers into `data` the data of the segments of the record whose first control word stands at
// text[at]; filler that fills out a block of `habit` between segments belongs to none, and filler
// anywhere else between two of them stops the gathering. Once the data holds the record's leader
// and directory, which bound it, the rest is told from the segments' lengths (`chains`, when given,
// remembers them for a search): `data` holds the whole of it only where its last segment is
// read; for any other stop, what it holds shows only how the record begins.
Gathering GatherSegments(std::string_view text, std::size_t at, std::string &data,
                         SegmentChains *chains = nullptr, const BlockHabit &habit = {});

// What is asked of the data gathered from a record's segments that its last segment ended.
enum class Asked {
  kRecord,      // a record as the reader keeps it: after its stated length, its last segment holds
                // no segment that begins a record (nothing but filler when it is its only one); or
                // a record whose directory gives its length
  kEvidence,    // sound evidence of the layout: nothing but filler after its stated length
  kRecordAlone, // a record as kRecord asks, its last segment not searched past its stated length
                // for a segment that begins a record: that search's own question of each place
};

// What the data gathered from a record's segments holds.
struct GatheredRecord {
  Fault fault = Fault::kNone;
  // When it holds a record: its length, the one its leader states, or the one its directory gives
  // when its leader states another (without the record terminator, when it lacks one).
  std::size_t length = 0;
  // Octets of no record after its terminator in its last segment, filler aside.
  std::optional<StrayOctets> pastItsLength;
};

// The judgement of the data gathered from a record's segments in `text`, up to its last segment.
GatheredRecord JudgeGathered(std::string_view text, std::string_view data,
                             const Gathering &gathering, Asked asked);

// Whether a record begins at a control word at text[at] whose code and length are all digits: its
// segments, read in step or past stray octets, hold a record. Segments that run past the end of a
// text that `reachesEnd` of the file begin none; otherwise what cannot be told inside the text
// counts as a record begun.
bool SegmentBeginsRecordAt(std::string_view text, std::size_t at, bool reachesEnd);
// The same with the segment chains of a search over the text.
bool SegmentBeginsRecordAt(std::string_view text, std::size_t at, bool reachesEnd,
                           SegmentChains &chains);

// The first place in text[from, to) where a segment begins a record; npos when none does.
std::size_t NextSegmentStart(std::string_view text, std::size_t from, std::size_t to,
                             bool reachesEnd, const BlockHabit &habit = {});
// The same with the segment chains of a reader that reads the file a window at a time, read on
// to the text (SegmentChains::ReadOn), and their habit.
std::size_t NextSegmentStart(std::string_view text, std::size_t from, std::size_t to,
                             bool reachesEnd, SegmentChains &chains);

// The same after damage, which may have moved the blocks of `habit` a few octets (octets put in or
// taken out): the first place where a segment begins a record with the blocks counted from a front
// up to kLongestStray octets either way of the habit's, or, where the habit has strays, from a few
// places where the text shows fronts again further off (damage inside a long record moves them on
// an octet at a time); `habit` receives the blocks that place was found with, its own where they
// find it as early.
std::size_t NextSegmentStartPastDamage(std::string_view text, std::size_t from, std::size_t to,
                                       bool reachesEnd, BlockHabit &habit);

// What the front of a segmented file's text holds, read in step.
struct SegmentedFrame {
  enum class Kind {
    kFiller, // nothing but filler up to `start`, where the text ends
    kReadOn, // filler up to `start`, where the text at hand ends inside a control word or inside
             // the segments of the record that begins there: what it begins is told from more of
             // the file
    kRecord, // a record, its text in `record`, its segments text[start, end)
    kCut,    // the end of the file cuts the record that begins at `start`
    kDamage, // damage that begins at `start`: up to `end`, or when that is npos, up to the next
             // segment that begins a record after `start`
  };
  SegmentedFrame() = default;
  SegmentedFrame(Kind kind, std::size_t start, std::size_t end, Fault fault,
                 std::vector<StrayOctets> strays = {})
      : kind(kind), start(start), end(end), fault(fault), strays(std::move(strays)) {}

  Kind kind = Kind::kFiller;
  std::size_t start = 0;
  std::size_t end = 0;
  Fault fault = Fault::kNone; // why damage begins there
  // A record's stray octets, in the order of the text: between its segments, and after its
  // terminator in its last segment.
  std::vector<StrayOctets> strays;
  // Where the last filler after a segment that the frame takes in ends, the front of a block where
  // the file has blocks: filler before a record (not before damage), or filler between two of its
  // segments that
  // ends a few octets off a block's front of the habit given (octets put in or taken out moved the
  // blocks after it). npos when none.
  std::size_t blockFront = std::string_view::npos;
  // That filler begins on a block's front of the habit given, where a segment ends.
  bool pushedOut = false;
  // A record's segments pass filler that fills out a block of the habit given.
  bool blocksFilledOut = false;
  // Where filler between two of the record's segments ends, where the habit given does not pass
  // it over (Fault::kFillerBetween, as the gathering stopped there); npos otherwise.
  std::size_t fillerEnd = std::string_view::npos;
};

// The fronts of a writer of blocks that leaves no strays, as the records read one after another
// since the last damage show them: filler that ends where a segment begins (a writer fills out a
// block before its front), and the end of a segment that a block's end cut short (one that does
// not end its record, shorter than another of the record's segments), where the record's next
// segment begins right away. The places are the file's, counted from its front.
class BlockTrail {
public:
  // Takes in the frame the reader read from text[0], the file's octet `origin`.
  void Follow(std::string_view text, std::uint64_t origin, const SegmentedFrame &frame);
  void Clear();
  // The blocks that the trail, and the record whose segments begin at text[start] up to filler
  // that ends at text[fillerEnd] where its next segment begins, show, counted from that filler's
  // end: filler between two segments that the file's blocks as counted do not explain may be
  // another writer's, whose blocks fill out its own. The records before it show three fronts at
  // least, the record's own fronts up to the filler stand among them, and the steps from each to
  // that filler's end are whole blocks of one size, no smaller than a segment read since the
  // fronts began; each of its fronts from the first to that filler's end begins a segment, none
  // stands inside one. Octets put in or taken out inside the record move the fronts after them,
  // and that filler's end, off the trail's fronts: an octet put in may have pushed a segment's
  // last octet out to stand there as filler. None where the trail does not run up to text[0] or
  // shows no such blocks.
  std::optional<BlockHabit> BlocksUpTo(std::string_view text, std::uint64_t origin,
                                       std::size_t start, std::size_t fillerEnd) const;
  // Whether filler between two segments of the record `frame` read from text[0] (the file's octet
  // `origin`), which fills out a block of the habit it was read with, ends off the fronts of the
  // blocks the trail shows: the habit's blocks may be another writer's, which meet a front of this
  // writer's only now and then, and the filler a segment's last octet, pushed out.
  bool FillerOffItsBlocks(std::string_view text, std::uint64_t origin,
                          const SegmentedFrame &frame) const;

private:
  // The trail with the record whose segments begin at text[start] up to filler that ends at
  // text[fillerEnd] where its next segment begins, into `trail`; false where it does not run up to
  // text[0], shows fewer than three fronts before the record, or the record's segments up to there
  // do not follow one another or begin the fronts anew.
  bool WithRecordUpTo(std::string_view text, std::uint64_t origin, std::size_t start,
                      std::size_t fillerEnd, BlockTrail &trail) const;
  // The shortest block a segment read leaves possible.
  std::uint64_t Plausible() const;
  // Whether each step of `step_` from `from` up to `to` begins a segment.
  bool BeginSegments(std::uint64_t from, std::uint64_t to) const;
  // Takes in a front past the others; false where the fronts before show no blocks that it
  // stands at the front of, and it begins the fronts anew.
  bool AddFront(std::uint64_t front);
  // Whether the fronts show blocks, three fronts at least, and filler that ends at `at`, past
  // them, ends off the fronts of every block size that the step between them leaves possible: no
  // smaller than a segment read, and each of its fronts between the fronts shown beginning a
  // segment.
  bool OffItsBlocks(std::uint64_t at) const;
  // Takes in the octets text[0, start) before a record, then its segments text[start, end).
  bool Walk(std::string_view text, std::uint64_t origin, std::size_t start, std::size_t end);
  void Keep();

  // Three fronts show a writer's blocks: a trail of the last few hundred segments holds enough.
  static constexpr std::size_t kMostStarts = 512;

  std::vector<std::uint64_t> starts_; // where segments begin, in rising order
  std::vector<std::uint64_t> fronts_; // the fronts shown, in rising order
  std::size_t longest_ = 0;           // the longest segment read since the fronts began
  std::uint64_t end_ = 0;             // where the trail ends; starts_ empty: none
  bool fillerAtEnd_ = false;          // filler runs up to the trail's end
  bool restarted_ = false;            // the last Walk began the fronts anew
  // The whole steps from the first front to each other, no shorter than a segment read, each
  // from the first front to the last beginning a segment; 0 with one front.
  std::uint64_t step_ = 0;
  std::vector<std::pair<std::uint64_t, std::size_t>> ahead_; // Walk's, kept for its room
};

// Reads the record whose segments stand at the front of `text` (past filler); `reachesEnd`: the
// text runs to the end of the file. The reader counts the blocks of `habit` on from the frame's
// `blockFront`: each block is counted from its own start, so that an octet put in or taken out
// moves the blocks after it, not the rule.
SegmentedFrame FrameSegmentedRecord(std::string_view text, bool reachesEnd, std::string &record,
                                    const BlockHabit &habit = {});
// The same with the segment chains of a reader that reads the file a window at a time, read on
// to the text, and their habit.
SegmentedFrame FrameSegmentedRecord(std::string_view text, bool reachesEnd, std::string &record,
                                    SegmentChains &chains);

// Whether a file whose first octets are `head` is segmented, on sound evidence: records gathered
// from segments whose leaders end at their lengths and that hold exactly their stated length,
// filler aside, against plain records whose leaders end at their lengths in place. Each layout's
// evidence is its longest run of such records, one after another; the longer run wins, then the
// one that runs to the end of the head, then the one that starts first (a control word comes
// before the leader it wraps); a run of segmented records goes on past a few stray digits between
// two of them, and records gathered past stray digits count. With no evidence of either kind, a
// file is segmented when it begins with a control word of digits that may begin a record. Filler
// before the first record tells nothing: the reader hands over the head from where it ends.
bool IsSegmented(std::string_view head);
// The same, with the head's block habit (FindBlockHabit), which the decision learns first, in
// `habit`.
bool IsSegmented(std::string_view head, BlockHabit &habit);

} // namespace vellum::segment_framing
