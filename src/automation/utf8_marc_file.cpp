#include "automation/utf8_marc_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "record/octets.h"
#include "record/record_framing.h"
#include "record/record_text_format.h"
#include "record/segment_framing.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

// A file shorter than a leader can hold no record, so it is not opened at all.
constexpr std::size_t kShortestOpenableFile = 24;
using record_text::kLeaderLength;
constexpr std::size_t kLengthFieldSize = record_text::kLengthDigits;
constexpr std::size_t kMaxRecordLength = record_text::kLongestRecord; // what five digits state
// A record found by its text is looked for within the longest record there is; whether a leader
// at its last octet has a directory that ends at its base address is told within as much again, and
// whether one follows its stated length within a third as much.
constexpr std::size_t kSearchWindow = 3 * kMaxRecordLength;
// The sniff looks for the first record of a segmented file within its first segments.
constexpr std::size_t kSniffWindow = 2 * kMaxRecordLength;
constexpr std::size_t kChunkSize = 64 * 1024;
// Another writer's habit is learnt from as much of the file from its first front: its first
// blocks show it. It is looked for only while the octets looked at for other writers, with such a
// head, stay within four heads and a sixteenth of the octets of the file read before it.
constexpr std::size_t kOtherWriterHead = 16 * 1024;
constexpr std::size_t kOtherWriterHeads = 4;
constexpr std::size_t kOtherWriterShare = 16;
// The file is read a whole chunk at a time into the front of the buffer: a system call costs far
// more than the octets it copies, and the octets it writes are in the processor's cache when the
// record is taken from them.
constexpr std::size_t kReadSize = kChunkSize;

using octets::IsAsciiDigit;

constexpr std::string_view kNoRecordLength = "it begins with no record length";
constexpr std::string_view kNoLeader =
    "no leader starts there: its base address of data does not follow a field terminator";
constexpr std::string_view kNoTerminatorWithinLongest =
    "no record terminator and no record start within the 99999 octets a record can hold";
constexpr std::string_view kSegmentsWithoutLength = "its segments begin with no record length";
constexpr std::string_view kNoLastSegment =
    "a record whose last segment never comes: a segment that begins a record follows";
constexpr std::string_view kOutOfStep =
    "its segments are out of step: a segment that begins a record stands inside them";
constexpr std::string_view kNoSegmentStart = "no segment that begins a record starts there";
constexpr std::string_view kOtherLength =
    "its segments do not add up to the length its leader states";
constexpr std::string_view kLongerThanText =
    "its last segment does not come within the 299997 octets its segments are looked for in";
static_assert(kSearchWindow == 299997, "the words of kLongerThanText name the search window");
constexpr std::string_view kBetweenSegments =
    "it stands between two segments of a record and belongs to neither";
constexpr std::string_view kNoControlWord =
    "its segments break off: where its next segment should begin, five octets stand whose length "
    "is not four digits";
constexpr std::string_view kLeaderCut =
    "no leader starts there: the segment that holds it ends inside what would be its leader or "
    "directory";
constexpr std::string_view kFillerBetween =
    "its segments break off: between two of them stands filler that fills out none of the file's "
    "blocks";

constexpr std::string_view kStraysTakenIn =
    "its segments break off: one of them ends on digits at a block's front, where the next goes "
    "on with none of the stray digits the file's blocks show at their fronts: it may have taken "
    "them in";

using record_framing::Frame;
using record_framing::IsFiller;

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), IsAsciiDigit);
}

// The words that name why no record begins where damage in a segmented file begins.
std::string_view SegmentFaultReason(segment_framing::Fault fault) {
  using segment_framing::Fault;
  switch (fault) {
  case Fault::kNone:
    break;
  case Fault::kNoRecordLength:
    return kNoRecordLength;
  case Fault::kNoSegmentStart:
    return kNoSegmentStart;
  case Fault::kNoLastSegment:
    return kNoLastSegment;
  case Fault::kOutOfStep:
    return kOutOfStep;
  case Fault::kSegmentsWithoutLength:
    return kSegmentsWithoutLength;
  case Fault::kNoLeader:
    return kNoLeader;
  case Fault::kOtherLength:
    return kOtherLength;
  case Fault::kLongerThanText:
    return kLongerThanText;
  case Fault::kBetweenSegments:
    return kBetweenSegments;
  case Fault::kNoControlWord:
    return kNoControlWord;
  case Fault::kFillerBetween:
    return kFillerBetween;
  case Fault::kLeaderCut:
    return kLeaderCut;
  case Fault::kStraysTakenIn:
    return kStraysTakenIn;
  }
  return {};
}

// The letters of single-record verdicts met in a file (other than "U", which decides at once).
struct CollectedVerdicts {
  bool M = false, O = false, V = false, X = false, Y = false;

  void Add(char letter) {
    switch (letter) {
    case 'M':
      M = true;
      break;
    case 'O':
      O = true;
      break;
    case 'V':
      V = true;
      break;
    case 'X':
      X = true;
      break;
    case 'Y':
      Y = true;
      break;
    default:
      break;
    }
  }

  // One code for the whole file; the first rule that fits decides.
  std::string Fold() const {
    if (X && !Y && !V && M != O)
      return "O"; // exactly M and X, or exactly O and X
    if (X && Y)
      return O ? "M" : "V";
    if (X) {
      if (!O)
        return "V";
      return V ? "M" : "O";
    }
    if (Y)
      return V ? "V" : "M";
    if (O && V)
      return "M";
    if (O)
      return "O";
    if (V)
      return "V";
    return "M";
  }
};

// A failure that tests ask for: reads fail with this error once this many octets of a file are
// read; a negative count asks for none.
std::int64_t failReadsAfter = -1;
int failReadsWith = 0;

} // namespace

void FailFileReadsAfter(std::int64_t octets, int error) {
  failReadsAfter = octets;
  failReadsWith = error;
}

namespace {

// Whether the file shows a front of the blocks of `habit`, counted for `text`, right before
// text[at] (BlockHabit::ShowsFrontBefore), where `before` holds the octets of the file right before
// the text: the writer's strays before it may begin there.
bool FrontShownBefore(const segment_framing::BlockHabit &habit, std::string_view before,
                      std::string_view text, std::size_t at) {
  if (at >= segment_framing::kLongestStray || before.empty() || habit.block == 0)
    return habit.ShowsFrontBefore(text, at);
  std::string look(before);
  look.append(text.substr(0, at + segment_framing::kControlWordLength));
  return habit.At(habit.block - before.size() % habit.block)
      .ShowsFrontBefore(look, before.size() + at);
}

// Where the next front of the blocks of `habit` stands in a text that begins right after one.
std::size_t NextFront(const segment_framing::BlockHabit &habit) {
  return habit.front % habit.block == 0 ? habit.block : habit.front % habit.block;
}

// Where the segment at text[at] of the record at the front of `text` ends, one after which
// another goes on with the record (its first at text[0]); npos where none stands there.
std::size_t EndOfSegmentGoingOn(std::string_view text, std::size_t at) {
  const std::optional<segment_framing::ControlWord> word = segment_framing::ControlWordAt(text, at);
  if (!word || !word->lengthDigits || word->length < segment_framing::kControlWordLength ||
      word->EndsRecord() || (at == 0) != word->BeginsRecord())
    return std::string_view::npos;
  return at + word->length;
}

// Whether the segments of the record at the front of `text` (right after a front of the blocks of
// `habit`), read in step, reach the next front of them at the end of one that goes on with the
// record, and filler stands there: a writer fills a block out before its front, not after it, so
// the filler is that segment's own octets pushed out of it. Blocks a fraction of the writer's put a
// front where a segment ends and its next begins.
bool PushesOutAtFront(std::string_view text, const segment_framing::BlockHabit &habit) {
  if (habit.block == 0)
    return false;
  const std::size_t front = NextFront(habit);
  for (std::size_t at = 0; at < front;) {
    const std::size_t end = EndOfSegmentGoingOn(text, at);
    if (end == std::string_view::npos)
      return false;
    if (end >= front)
      return end == front && end < text.size() && record_framing::IsFiller(text[end]);
    at = end;
  }
  return false;
}

// Whether the segments of the record at the front of `text` (right after a front of the blocks of
// `habit`), read in step, end inside the block `moved` octets before its next front, or on filler
// that runs up to there, where the writer's strays stand, the segment's last `moved` octets filler:
// octets taken out inside the record moved the fronts after them earlier, and its segment took in
// as many octets of the filler after it. Octets taken out of that filler move the fronts as well,
// but leave the segment's last octets its own.
bool TakesInFillerBeforeFront(std::string_view text, const segment_framing::BlockHabit &habit,
                              std::size_t moved) {
  if (habit.block == 0 || habit.stray == 0)
    return false;
  const std::size_t front = NextFront(habit);
  for (std::size_t at = 0; at < front;) {
    const std::size_t end = EndOfSegmentGoingOn(text, at);
    if (end == std::string_view::npos || end >= front || end > text.size())
      return false;
    const std::size_t past = record_framing::PastFiller(text, end);
    if (past + moved == front) {
      const std::string_view strays = text.substr(past, habit.stray);
      const std::string_view last = text.substr(end - moved, moved);
      return strays.size() == habit.stray &&
             end - at >= segment_framing::kControlWordLength + moved &&
             std::all_of(strays.begin(), strays.end(),
                         [](char octet) { return octet >= '0' && octet <= '9'; }) &&
             std::all_of(last.begin(), last.end(), record_framing::IsFiller);
    }
    if (past != end)
      return false;
    at = end;
  }
  return false;
}

// Whether the segments of the record at text[at], read in step, reach text[front] where one ends or
// the filler after one does, none of them running past it: the next front of blocks counted from
// strays right before the record, which stands there where the blocks are the writer's.
bool ReachesFrontInStep(std::string_view text, std::size_t at, std::size_t front) {
  bool begins = true;
  while (at < front) {
    const std::optional<segment_framing::ControlWord> word =
        segment_framing::ControlWordAt(text, at);
    if (!word || !word->allDigits || word->length < segment_framing::kControlWordLength ||
        word->BeginsRecord() != begins || at + word->length > front)
      return false;
    begins = word->EndsRecord();
    at = record_framing::PastFiller(text, at + word->length);
  }
  return at == front;
}

// Room for octets that is not filled when it is made: only what is read into it is read from it,
// and a buffer grown for a large look ahead is not written over once before it is read into.
class OctetRoom {
public:
  explicit OctetRoom(std::size_t size) : octets_(new char[size]), size_(size) {}
  char *data() { return octets_.get(); }
  std::size_t size() const { return size_; }
  char &operator[](std::size_t at) { return octets_[at]; }
  // Room for `size` octets that keeps the first `kept` of these.
  void Grow(std::size_t size, std::size_t kept) {
    std::unique_ptr<char[]> grown(new char[size]);
    std::memcpy(grown.get(), octets_.get(), kept);
    octets_ = std::move(grown);
    size_ = size;
  }
  // Exactly the `count` octets at `from`.
  void Assign(const char *from, std::size_t count) {
    octets_.reset(new char[count]);
    std::memcpy(octets_.get(), from, count);
    size_ = count;
  }

private:
  std::unique_ptr<char[]> octets_;
  std::size_t size_;
};

} // namespace

// Octets of one file through one buffer refilled a chunk at a time, so no octet costs a system
// call. A read that fails ends the input as its end does, and keeps the system's error number.
// The input is a descriptor read once, from where it stood when it was handed over; a second
// reading of the same octets (Replay) reads a regular file again from there by position, and
// keeps any other (a pipe, a socket, a terminal) in memory.
class Utf8MarcFileClass::BufferedInput {
public:
  static std::unique_ptr<BufferedInput> Open(const std::string &path) {
    int descriptor = -1;
    do {
      descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
      return nullptr;
    return OnDescriptor(descriptor, true);
  }

  // The descriptor as it stands (a pipe, a socket, a file partly read already), closed at the end
  // when `closeAtEnd` says so.
  static std::unique_ptr<BufferedInput> OnDescriptor(int descriptor, bool closeAtEnd) {
    std::unique_ptr<BufferedInput> input(new BufferedInput(descriptor, closeAtEnd));
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode))
      input->origin_ = ::lseek(descriptor, 0, SEEK_CUR);
    return input;
  }

  ~BufferedInput() {
    if (closeAtEnd_)
      ::close(descriptor_);
  }
  BufferedInput(const BufferedInput &) = delete;
  BufferedInput &operator=(const BufferedInput &) = delete;

  // A second input that reads the octets of this one from where it was handed over, or from the
  // front of what is unread when those are gone (an input that cannot be read again by position,
  // which is then read to its end and kept); this input reads on as before.
  std::unique_ptr<BufferedInput> Replay() {
    std::unique_ptr<BufferedInput> replay(new BufferedInput(descriptor_, false));
    if (origin_ >= 0) {
      replay->origin_ = origin_;
      replay->byPosition_ = true;
      return replay;
    }
    while (!atEnd_)
      Peek(Available() + kChunkSize);
    replay->buffer_.Assign(buffer_.data() + begin_, Available());
    replay->end_ = replay->buffer_.size();
    replay->atEnd_ = true;
    replay->error_ = error_;
    return replay;
  }

  // Up to n octets from the front of the input, left unread; fewer only when the file ends (or a
  // read fails). The view stands until the input is used again.
  std::string_view Peek(std::size_t n) {
    if (Available() < n) {
      Compact(n);
      while (Available() < n && !atEnd_)
        end_ += FromFile(buffer_.data() + end_,
                         std::min(buffer_.size() - end_, std::max(n - Available(), kReadSize)));
    }
    return {buffer_.data() + begin_, std::min(n, Available())};
  }

  bool Get(char &c) {
    if (begin_ == end_ && !Refill())
      return false;
    c = buffer_[begin_++];
    ++position_;
    return true;
  }

  // Where in the file the next octet read stands, counted from 0.
  std::int64_t Position() const { return position_; }

  // The system's error number of a read that failed; 0 when none did.
  int Error() const { return error_; }

  // Appends the next n octets to out; False when the file ended first.
  bool Read(std::size_t n, std::string &out) {
    while (n > 0) {
      if (begin_ == end_ && !Refill())
        return false;
      const std::size_t take = std::min(n, Available());
      out.append(buffer_.data() + begin_, take);
      begin_ += take;
      position_ += static_cast<std::int64_t>(take);
      n -= take;
    }
    return true;
  }

  // Passes over the next n octets; False when the file ended first.
  bool Skip(std::size_t n) {
    while (n > 0) {
      if (begin_ == end_ && !Refill())
        return false;
      const std::size_t take = std::min(n, Available());
      begin_ += take;
      position_ += static_cast<std::int64_t>(take);
      n -= take;
    }
    return true;
  }

  // Passes over the rest of the file.
  void SkipToEnd() {
    while (Skip(kChunkSize)) {
    }
  }

private:
  BufferedInput(int descriptor, bool closeAtEnd)
      : descriptor_(descriptor), closeAtEnd_(closeAtEnd), buffer_(kChunkSize) {}

  std::size_t Available() const { return end_ - begin_; }

  // Makes room for at least n octets from the front of the input on. What is unread moves to the
  // front, so that reading goes on through the same chunk at the front of the buffer, however
  // large a look ahead once made the buffer; a buffer grown for a large look ahead
  // grows to twice that, so that looking ahead by as much again octet by octet grows it seldom.
  // A look ahead of more than a chunk moves nothing while the buffer holds it where it stands:
  // a search that looks a window ahead after every few octets it passes moves the window once for
  // each window's worth of octets passed, not once for each look.
  void Compact(std::size_t n) {
    const std::size_t available = Available();
    if (buffer_.size() - begin_ >= n && (begin_ == 0 || n > kChunkSize))
      return;
    std::memmove(buffer_.data(), buffer_.data() + begin_, available);
    begin_ = 0;
    end_ = available;
    if (buffer_.size() < n)
      buffer_.Grow(2 * n, available);
  }

  bool Refill() {
    if (atEnd_)
      return false;
    begin_ = end_ = 0;
    end_ = FromFile(buffer_.data(), std::min(buffer_.size(), kReadSize));
    return end_ > 0;
  }

  // Up to n octets of the file into `into`; none marks the end of the input, and a failed read
  // keeps its error.
  std::size_t FromFile(char *into, std::size_t n) {
    if (failReadsAfter >= 0) {
      const std::int64_t allowed = failReadsAfter - fromFile_;
      if (allowed <= 0) {
        error_ = failReadsWith;
        atEnd_ = true;
        return 0;
      }
      n = std::min(n, static_cast<std::size_t>(allowed));
    }
    ssize_t got = 0;
    do {
      got = byPosition_ ? ::pread(descriptor_, into, n, origin_ + fromFile_)
                        : ::read(descriptor_, into, n);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
      if (got < 0)
        error_ = errno != 0 ? errno : EIO;
      atEnd_ = true;
      return 0;
    }
    fromFile_ += got;
    return static_cast<std::size_t>(got);
  }

  int descriptor_;
  bool closeAtEnd_;
  // Where a regular file stood when it was handed over; -1 for an input that cannot be read again
  // by position.
  off_t origin_ = -1;
  bool byPosition_ = false; // read by position from origin_, leaving the descriptor's own alone
  OctetRoom buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
  int error_ = 0;
  std::int64_t position_ = 0;
  std::int64_t fromFile_ = 0;
};

Utf8MarcFileClass::Utf8MarcFileClass() = default;

Utf8MarcFileClass::~Utf8MarcFileClass() { CloseFile(); }

void Utf8MarcFileClass::OpenFile(const std::string &sMarcFileName) {
  MarcFileNameValue = sMarcFileName;
  RecordIndexValue = 0;
  EndedInsideRecordValue = false;
  RecordOctetsValue = {};
  SkippedValue = {};
  SkippedInRecordValue.clear();
  MendedValue.clear();
  ReadErrorValue = 0;
  CloseFile();
  if (sMarcFileName.empty())
    return;
  Input = BufferedInput::Open(sMarcFileName);
  StartInput();
}

void Utf8MarcFileClass::OpenStandardInput() { OpenDescriptor(STDIN_FILENO, false); }

void Utf8MarcFileClass::OpenDescriptor(int iDescriptor, bool bCloseAtEnd) {
  OpenFile("");
  if (iDescriptor < 0)
    return;
  Input = BufferedInput::OnDescriptor(iDescriptor, bCloseAtEnd);
  StartInput();
}

void Utf8MarcFileClass::StartInput() {
  if (!Input)
    return;
  SniffSegmentedFile();
  if (!Input)
    return;
  EndOfFileValue = false;
}

// Plain or segmented is decided on the evidence of the file's first records (IsSegmented), looked
// for from where the filler before them ends: filler tells nothing of the layout, and both reads
// pass over it as they pass over filler between records, so it is taken here. The rest is only
// peeked, so reading starts at the first octet after the filler.
void Utf8MarcFileClass::SniffSegmentedFile() {
  FileIsSegmentedValue = false;
  const std::size_t filler = PassOverFiller();
  const std::string_view head = Input->Peek(kSniffWindow);
  if (filler + head.size() < kShortestOpenableFile) {
    ReadErrorValue = Input->Error();
    Input.reset();
    return;
  }
  // A writer's habit of stray digits at its blocks' fronts is learnt from the file's first blocks,
  // as the decision learns it.
  segment_framing::BlockHabit habit;
  FileIsSegmentedValue = segment_framing::IsSegmented(head, habit);
  HabitValue = FileIsSegmentedValue ? habit : segment_framing::BlockHabit{};
  HabitOriginValue = Input->Position();
  BlocksUnsure = false;
  BlocksShown = false;
  EarlierHabit = {};
  OtherWritersLooked = 0;
  TrailValue.Clear();
  ChainsValue = segment_framing::SegmentChains({});
}

std::size_t Utf8MarcFileClass::PassOverFiller() {
  std::size_t passed = 0;
  for (;;) {
    const std::string_view text = Input->Peek(kChunkSize);
    const std::size_t filler = record_framing::PastFiller(text, 0);
    Input->Skip(filler);
    passed += filler;
    if (filler < kChunkSize || text.size() < kChunkSize)
      return passed;
  }
}

void Utf8MarcFileClass::CloseFile() {
  Input.reset();
  EndOfFileValue = true;
}

bool Utf8MarcFileClass::ReadNextRecord(std::string &sRecord, bool /*bDebug*/) {
  sRecord.clear();
  EndOfFileValue = true;
  EndedInsideRecordValue = false;
  RecordOctetsValue = {};
  SkippedValue = {};
  SkippedInRecordValue.clear();
  MendedValue.clear();
  if (!Input)
    return false;
  return FileIsSegmentedValue ? ReadNextSegmentedRecord(sRecord) : ReadNextPlainRecord(sRecord);
}

bool Utf8MarcFileClass::ReadNextPlainRecord(std::string &sRecord) {
  for (;;) {
    const std::string_view head = Input->Peek(kLengthFieldSize);
    if (head.empty())
      return EndOfInput(sRecord, false);
    const std::int64_t at = Input->Position();
    // Filler between records belongs to none; any other octet that begins no record length
    // begins damage, passed over up to the next record.
    if (IsFiller(head[0])) {
      Input->Skip(1);
      continue;
    }
    if (head.size() < kLengthFieldSize && AllDigits(head)) {
      if (Input->Error() != 0)
        return EndOfInput(sRecord, false);
      return EndInsideRecord(sRecord, at);
    }
    if (!AllDigits(head)) {
      PassOver(at, kNoRecordLength);
      continue;
    }
    // The common case is one read: the stated length ends on the record's only terminator.
    const std::size_t statedLength = record_framing::StatedLengthAt(head, 0);
    Frame frame;
    if (const std::string_view text = Input->Peek(std::max(statedLength, kLeaderLength));
        text.size() >= statedLength && record_framing::FramedWhole(text.substr(0, statedLength))) {
      frame = {Frame::Kind::kRecord, statedLength};
    } else {
      // Any other record is found by its text.
      const std::string_view window = Input->Peek(kSearchWindow);
      if (window.size() < kSearchWindow && Input->Error() != 0)
        return EndOfInput(sRecord, false);
      frame = record_framing::FrameRecord(window, window.size() < kSearchWindow);
    }
    switch (frame.kind) {
    case Frame::Kind::kRecord:
      return TakeRecord(sRecord, at, frame.end);
    case Frame::Kind::kCut:
      return EndInsideRecord(sRecord, at);
    case Frame::Kind::kNoLeader:
      PassOver(at, kNoLeader);
      break;
    case Frame::Kind::kTooLong:
      PassOver(at, kNoTerminatorWithinLongest);
      break;
    }
  }
}

bool Utf8MarcFileClass::TakeRecord(std::string &sRecord, std::int64_t start, std::size_t length) {
  Input->Read(length, sRecord);
  RecordOctetsValue = {start, start + static_cast<std::int64_t>(length) - 1};
  ReturnWholeText(sRecord);
  CountRecordReturned();
  return true;
}

void Utf8MarcFileClass::ReturnWholeText(std::string &sRecord) {
  std::string mended;
  if (record_framing::MendRecordText(sRecord, mended, MendedValue) ==
      record_framing::TextState::kMended)
    sRecord = std::move(mended);
  else
    MendedValue.clear();
}

bool Utf8MarcFileClass::PassOver(std::int64_t start, std::string_view reason, bool segmented) {
  // The search goes on from the octet after the first, a window at a time, up to the next record
  // (in a segmented file, the next segment that begins one); the stretch ends at its last octet
  // that is no filler. The first octet, which the search passes over, may hold a writer's strays
  // before that record.
  std::string first(Input->Peek(1));
  Input->Skip(1);
  std::int64_t last = start;
  bool frontShown = false;
  for (;;) {
    const std::string_view text = Input->Peek(kSearchWindow);
    const std::size_t scanned = std::min(text.size(), kMaxRecordLength);
    std::size_t end = 0;
    if (!segmented) {
      end = record_framing::DamageEnd(text, 0, scanned);
    } else if (HabitValue.block == 0) {
      ReadChainsOn(text);
      end = segment_framing::NextSegmentStart(text, 0, scanned, text.size() < kSearchWindow,
                                              ChainsValue);
    } else {
      // Damage may have moved the blocks of a writer of blocks after it: they are counted on as
      // the next record is found with them.
      const std::int64_t origin = Input->Position() - HabitOriginValue;
      const segment_framing::BlockHabit counted = HabitValue.At(static_cast<std::size_t>(origin));
      segment_framing::BlockHabit habit = counted;
      end = segment_framing::NextSegmentStartPastDamage(text, 0, scanned,
                                                        text.size() < kSearchWindow, habit);
      // A record found right past a front of the blocks as counted, which the file shows there
      // (the writer's strays, or filler that fills out the block before it), stands where no
      // damage moved them. Where only blocks counted a few octets later find it, and its segments
      // read with the blocks as counted reach their next front at filler (PushesOutAtFront), an
      // octet put in inside it pushed its own octets out to that front: it is read with the
      // blocks as counted, and named. Blocks that read it otherwise may be a fraction of the
      // writer's, and no octet pushed out moves the fronts earlier (blocks counted earlier, such
      // as those of another writer's file after this one's, are read as the search found them,
      // but where octets taken out inside the record moved them, below).
      // The strays at the first front, which the habit was learnt from, tell nothing more of it.
      frontShown =
          end != std::string_view::npos && counted.block != 0 &&
          origin + static_cast<std::int64_t>(end) > static_cast<std::int64_t>(counted.block) &&
          FrontShownBefore(counted, first, text, end);
      if (frontShown &&
          (habit.front % counted.block + counted.block - counted.front) % counted.block <=
              segment_framing::kLongestStray &&
          PushesOutAtFront(text.substr(end), counted.At(end)))
        habit = counted;
      // Octets taken out inside it do move the fronts after them earlier: where only blocks
      // counted a few octets earlier find it, and its segments read with the blocks as counted end
      // right before such a front, or on filler up to it (TakesInFillerBeforeFront), its segment
      // took in the octets before that front: it is read with the blocks as counted, and named.
      if (const std::size_t earlier =
              frontShown
                  ? (counted.front + counted.block - habit.front % counted.block) % counted.block
                  : 0;
          earlier > 0 && earlier <= segment_framing::kLongestStray &&
          TakesInFillerBeforeFront(text.substr(end), counted.At(end), earlier))
        habit = counted;
      // As many octets as the writer's strays, off every front of the blocks as counted and right
      // before the record found, show where a front stands now where the segments read in step
      // from that record reach the next front as counted from them (ReachesFrontInStep): damage
      // before them moved the blocks, which records that each lie within a block do not show, or
      // took the strays for its own. The blocks are counted on from there.
      if (!first.empty() && end != std::string_view::npos && counted.stray != 0 &&
          end + 1 == counted.stray && counted.front % counted.block != counted.block - 1 &&
          ReachesFrontInStep(text, end, counted.block - 1)) {
        habit = counted;
        habit.front = counted.block - 1;
      }
      if (habit.block != 0)
        HabitValue.front =
            static_cast<std::size_t>(origin + static_cast<std::int64_t>(habit.front)) % habit.block;
    }
    const bool found = end != std::string_view::npos;
    if (!found)
      end = scanned;
    const std::size_t lastHere = record_framing::FillerStart(text, 0, end);
    if (lastHere > 0)
      last = Input->Position() + static_cast<std::int64_t>(lastHere) - 1;
    Input->Skip(end);
    first.clear();
    if (found || text.size() <= kMaxRecordLength) {
      NoteSkipped(start, last, reason);
      return frontShown;
    }
  }
}

void Utf8MarcFileClass::ReadChainsOn(std::string_view text) {
  const auto origin = static_cast<std::size_t>(Input->Position());
  ChainsValue.ReadOn(text, origin,
                     HabitValue.At(origin - static_cast<std::size_t>(HabitOriginValue)),
                     text.size() < kSearchWindow);
}

bool Utf8MarcFileClass::EndInsideRecord(std::string &sRecord, std::int64_t start) {
  Input->SkipToEnd();
  if (Input->Error() != 0)
    return EndOfInput(sRecord, false);
  RecordOctetsValue = {start, Input->Position() - 1};
  return EndOfInput(sRecord, true);
}

void Utf8MarcFileClass::NoteSkipped(std::int64_t first, std::int64_t last,
                                    std::string_view reason) {
  // Damage that follows damage joins its stretch, which keeps the first reason.
  if (SkippedValue.reason.empty()) {
    SkippedValue.first = first;
    SkippedValue.reason = reason;
  }
  SkippedValue.toEndOfFile = !Input || Input->Peek(1).empty();
  SkippedValue.last = last;
}

bool Utf8MarcFileClass::StraysShownAt(std::string_view text, std::size_t at) const {
  // A writer that leaves strays leaves them at every front, moved or not: its strays, then the
  // record's next segment.
  if (HabitValue.stray == 0)
    return true;
  const std::string_view strays = text.substr(std::min(at, text.size()), HabitValue.stray);
  const std::optional<segment_framing::ControlWord> word =
      segment_framing::ControlWordAt(text, at + HabitValue.stray);
  return strays.size() == HabitValue.stray &&
         std::all_of(strays.begin(), strays.end(),
                     [](char octet) { return octet >= '0' && octet <= '9'; }) &&
         word && word->allDigits && !word->BeginsRecord() && word->Code() <= 3 &&
         word->length >= segment_framing::kControlWordLength;
}

bool Utf8MarcFileClass::ReadNextSegmentedRecord(std::string &sRecord) {
  using Kind = segment_framing::SegmentedFrame::Kind;
  // A record's segments are read in a window and taken from the input only once they hold a
  // record.
  for (;;) {
    const std::string_view text = Input->Peek(kSearchWindow);
    const bool reachesEnd = text.size() < kSearchWindow;
    if (reachesEnd && Input->Error() != 0)
      return EndOfInput(sRecord, false);
    const std::int64_t origin = Input->Position();
    ReadChainsOn(text);
    segment_framing::SegmentedFrame frame =
        segment_framing::FrameSegmentedRecord(text, reachesEnd, sRecord, ChainsValue);
    const std::int64_t start = origin + static_cast<std::int64_t>(frame.start);
    // Filler that fills out a block as counted, but ends off the fronts that the records read
    // since the last damage show, may be a segment's last octet, pushed out of it: the record is
    // damage.
    if (TrailValue.FillerOffItsBlocks(text, static_cast<std::uint64_t>(origin), frame))
      frame = segment_framing::SegmentedFrame(Kind::kDamage, frame.start, frame.end,
                                              segment_framing::Fault::kFillerBetween);
    // Files of several writers of blocks may be joined one after another: where stray digits
    // stand before a record that the habit's blocks do not go on past, another writer's blocks
    // may begin, and they are counted with the habit they show from there.
    if (frame.kind == Kind::kDamage || frame.kind == Kind::kCut) {
      // The writer whose blocks the other writer's took the place of may come back: its strays
      // before the record, and a block later, show its blocks counted from there.
      if (const segment_framing::BlockHabit earlier{EarlierHabit.block, EarlierHabit.stray,
                                                    frame.start};
          earlier.block != 0 && earlier.StrayAt(text, frame.start) != 0 &&
          earlier.StrayAt(text, frame.start + earlier.block) != 0) {
        Input->Skip(frame.start);
        HabitValue = {earlier.block, earlier.stray, 0};
        HabitOriginValue = Input->Position();
        EarlierHabit = {};
        BlocksUnsure = false;
        BlocksShown = false;
        TrailValue.Clear();
        ChainsValue = segment_framing::SegmentChains({});
        continue;
      }
      const std::string_view head = text.substr(frame.start, kOtherWriterHead);
      const std::optional<segment_framing::BlockHabit> other =
          OtherWritersLooked + head.size() <=
                  kOtherWriterHeads * kOtherWriterHead +
                      static_cast<std::size_t>(start) / kOtherWriterShare
              ? segment_framing::AnotherWritersHabit(head, 0, HabitValue, OtherWritersLooked)
              : std::nullopt;
      if (other) {
        Input->Skip(frame.start);
        HabitValue = *other;
        HabitOriginValue = Input->Position();
        BlocksUnsure = false;
        BlocksShown = false;
        EarlierHabit = {};
        TrailValue.Clear();
        ChainsValue = segment_framing::SegmentChains({});
        continue;
      }
    }
    // So may filler between two segments of a record that ends off every front of the blocks as
    // counted, or before a front where the habit's strays do not stand, where another writer that
    // leaves no strays fills out blocks of its own: the records read since the last damage show
    // where their fronts stand, and the record is read again with them.
    if (frame.fault == segment_framing::Fault::kFillerBetween &&
        (frame.blockFront == std::string_view::npos || !StraysShownAt(text, frame.blockFront))) {
      const auto at = static_cast<std::uint64_t>(origin);
      if (const std::optional<segment_framing::BlockHabit> shown =
              TrailValue.BlocksUpTo(text, at, frame.start, frame.fillerEnd);
          shown && (shown->block != HabitValue.block || shown->stray != HabitValue.stray ||
                    shown->front !=
                        HabitValue.At(static_cast<std::size_t>(origin - HabitOriginValue)).front)) {
        if (HabitValue.stray != 0)
          EarlierHabit = HabitValue;
        HabitValue = *shown;
        HabitOriginValue = origin;
        BlocksUnsure = false;
        BlocksShown = true;
        ChainsValue = segment_framing::SegmentChains({});
        continue;
      }
    }
    // The blocks of a writer of blocks are counted on from the last front the file shows. Filler
    // a few octets off a front, after damage that may have moved the blocks, shows where they
    // stand now: the record is read again with them. Anywhere else it may be a segment's last
    // octet pushed out of it, and the record is damage. So it is where the filler begins on a
    // front as counted, right where a segment ends, once the file has shown the blocks as counted
    // since the last damage (`BlocksShown`), though the blocks after it are counted on from where
    // it ends.
    if (frame.blockFront != std::string_view::npos && HabitValue.block != 0) {
      const std::size_t front =
          static_cast<std::size_t>(origin - HabitOriginValue +
                                   static_cast<std::int64_t>(frame.blockFront)) %
          HabitValue.block;
      const bool readAgain = frame.fault == segment_framing::Fault::kFillerBetween &&
                             BlocksUnsure && !(frame.pushedOut && BlocksShown);
      BlocksUnsure = BlocksUnsure && !(frame.kind == Kind::kRecord && front == HabitValue.front);
      HabitValue.front = front;
      if (readAgain) {
        BlocksUnsure = false;
        continue;
      }
    }
    BlocksUnsure = (BlocksUnsure && !frame.blocksFilledOut) || frame.kind == Kind::kDamage;
    // Filler that fills out a block clears the doubt itself.
    BlocksShown = frame.kind != Kind::kDamage &&
                  (BlocksShown || std::any_of(frame.strays.begin(), frame.strays.end(),
                                              [](const segment_framing::StrayOctets &stray) {
                                                return stray.fault ==
                                                       segment_framing::Fault::kBetweenSegments;
                                              }));
    TrailValue.Follow(text, static_cast<std::uint64_t>(origin), frame);
    switch (frame.kind) {
    case Kind::kFiller:
    case Kind::kReadOn:
      Input->Skip(frame.start);
      if (reachesEnd)
        return EndOfInput(sRecord, false);
      break;
    case Kind::kRecord:
      Input->Skip(frame.end);
      RecordOctetsValue = {start, Input->Position() - 1};
      for (const segment_framing::StrayOctets &stray : frame.strays)
        SkippedInRecordValue.push_back({origin + static_cast<std::int64_t>(stray.first),
                                        origin + static_cast<std::int64_t>(stray.last), false,
                                        std::string(SegmentFaultReason(stray.fault))});
      ReturnWholeText(sRecord);
      CountRecordReturned();
      return true;
    case Kind::kCut:
      Input->Skip(frame.start);
      return EndInsideRecord(sRecord, start);
    case Kind::kDamage:
      if (frame.end == std::string_view::npos) {
        Input->Skip(frame.start);
        BlocksShown = PassOver(start, SegmentFaultReason(frame.fault), true);
      } else {
        // Damage whose end is known: up to the control word that begins the next record.
        const std::int64_t last = origin +
                                  static_cast<std::int64_t>(record_framing::FillerStart(
                                      text, frame.start + 1, frame.end)) -
                                  1;
        Input->Skip(frame.end);
        NoteSkipped(start, last, SegmentFaultReason(frame.fault));
      }
      break;
    }
  }
}

bool Utf8MarcFileClass::EndOfInput(std::string &sRecord, bool insideRecord) {
  sRecord.clear();
  // A read that failed is no end of the file, nor of a record.
  if (Input && Input->Error() != 0) {
    ReadErrorValue = Input->Error();
    insideRecord = false;
    RecordOctetsValue = {};
  }
  CloseFile();
  EndedInsideRecordValue = insideRecord;
  return false;
}

void Utf8MarcFileClass::CountRecordReturned() {
  EndOfFileValue = false;
  ++RecordIndexValue;
}

std::string Utf8MarcFileClass::CharacterizeCharacterSet() {
  if (!Input)
    return "M";
  // A second reader over the same input looks at the records; this one reads on where it was.
  Utf8MarcFileClass look;
  look.Input = Input->Replay();
  look.StartInput();
  std::string record;
  CollectedVerdicts collected;
  while (look.ReadNextRecord(record)) {
    const std::string verdict = RecordObject().CharacterizeCharacterSet(record);
    const char letter = verdict.empty() ? '\0' : verdict[0];
    if (letter == 'U')
      return "U";
    collected.Add(letter);
  }
  return collected.Fold();
}

std::string Utf8MarcFileClass::MarcFileName() const { return MarcFileNameValue; }

void Utf8MarcFileClass::MarcFileName(const std::string &vNewValue) { OpenFile(vNewValue); }

Long Utf8MarcFileClass::RecordIndex() const {
  return static_cast<Long>(
      std::min<std::int64_t>(RecordIndexValue, std::numeric_limits<Long>::max()));
}

bool Utf8MarcFileClass::EndOfFile() const { return EndOfFileValue; }

bool Utf8MarcFileClass::FileIsSegmented() const { return FileIsSegmentedValue; }

bool Utf8MarcFileClass::EndedInsideRecord() const { return EndedInsideRecordValue; }

const OctetSpan &Utf8MarcFileClass::RecordOctets() const { return RecordOctetsValue; }

const SkippedStretch &Utf8MarcFileClass::Skipped() const { return SkippedValue; }

const std::vector<SkippedStretch> &Utf8MarcFileClass::SkippedInRecord() const {
  return SkippedInRecordValue;
}

const std::string &Utf8MarcFileClass::Mended() const { return MendedValue; }

int Utf8MarcFileClass::ReadError() const { return ReadErrorValue; }

Utf8MarcRecordClass &Utf8MarcFileClass::RecordObject() {
  if (!RecordObjectValue)
    RecordObjectValue = std::make_unique<Utf8MarcRecordClass>();
  return *RecordObjectValue;
}

} // namespace vellum
