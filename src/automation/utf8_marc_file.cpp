#include "automation/utf8_marc_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "record/octets.h"
#include "record/record_text_format.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

// A file shorter than a leader can hold no record, so it is not opened at all.
constexpr std::size_t kShortestOpenableFile = 24;
using record_text::kBaseAddressAt;
using record_text::kLeaderLength;
constexpr std::size_t kLengthFieldSize = record_text::kLengthDigits;
constexpr std::size_t kSegmentLengthSize = 4;
constexpr std::size_t kSegmentControlWordSize = 5;
constexpr std::size_t kMaxRecordLength = record_text::kLongestRecord; // what five digits state
// A record found by its text is looked for within the longest record there is; whether a record
// starts well at its last octet is told within as much again, and whether one follows its stated
// length within a third as much.
constexpr std::size_t kSearchWindow = 3 * kMaxRecordLength;
// The sniff looks for the first record of a segmented file within its first segments.
constexpr std::size_t kSniffWindow = 2 * kMaxRecordLength;
constexpr std::size_t kChunkSize = 64 * 1024;

using octets::IsAsciiDigit;
using octets::kEndOfField;
using octets::kEndOfRecord;

constexpr std::string_view kNoRecordLength = "it begins with no record length";
constexpr std::string_view kNoLeader =
    "no leader starts there: its base address of data does not follow a field terminator";
constexpr std::string_view kNoTerminatorWithinLongest =
    "no record terminator and no record start within the 99999 octets a record can hold";

// The value of the digits that the text begins with; none gives 0. Callers pass at most five
// characters, so the value fits.
std::size_t LeadingNumber(std::string_view text, bool *hasDigits = nullptr) {
  std::size_t value = 0;
  std::size_t i = 0;
  for (; i < text.size() && IsAsciiDigit(text[i]); ++i)
    value = value * 10 + (text[i] - '0');
  if (hasDigits)
    *hasDigits = i > 0;
  return value;
}

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), IsAsciiDigit);
}

// Octets that stand between records without belonging to any: line ends, blanks, tabs, NUL
// filler and the DOS end-of-file mark. They are passed over without a word.
constexpr bool IsFiller(char octet) {
  return octet == '\0' || octet == '\r' || octet == '\n' || octet == ' ' || octet == '\t' ||
         octet == '\x1A';
}

// Whether a record starts well at text[at]: five digits of record length, and a base address of
// data (leader/12-16, read as the load reads it) that stands just past a field terminator.
enum class Start {
  kWell,
  kNot,
  kCutLeader,    // the text ends inside the five digits or the leader
  kCutDirectory, // a leader whole and the text ends before its base address of data
};

Start StartAt(std::string_view text, std::size_t at) {
  const std::string_view leader = text.substr(std::min(at, text.size()), kLeaderLength);
  for (std::size_t i = 0; i < kLengthFieldSize; ++i) {
    if (i >= leader.size())
      return Start::kCutLeader;
    if (!IsAsciiDigit(leader[i]))
      return Start::kNot;
  }
  if (leader.size() < kLeaderLength)
    return Start::kCutLeader;
  const std::int64_t base = record_text::NumberIn(leader.substr(kBaseAddressAt, kLengthFieldSize));
  if (base < 1)
    return Start::kNot;
  const std::size_t directoryEnd = at + static_cast<std::size_t>(base) - 1;
  if (directoryEnd >= text.size())
    return Start::kCutDirectory;
  return text[directoryEnd] == kEndOfField ? Start::kWell : Start::kNot;
}

// Whether a record starts soundly at text[at]: it starts well and its stated length ends on a
// record terminator.
bool SoundStartAt(std::string_view text, std::size_t at) {
  if (StartAt(text, at) != Start::kWell)
    return false;
  const std::size_t length = LeadingNumber(text.substr(at, kLengthFieldSize));
  return length > kLengthFieldSize && at + length <= text.size() &&
         text[at + length - 1] == kEndOfRecord;
}

// The end of the data that the directory of the record at the front of `text` describes: its
// base address of data and past it the farthest end of a field that an entry of digits gives.
std::size_t DescribedEnd(std::string_view text) {
  const auto base = static_cast<std::size_t>(
      record_text::NumberIn(text.substr(kBaseAddressAt, kLengthFieldSize)));
  constexpr std::size_t kEntryLength = record_text::kDirectoryEntryLength;
  std::size_t end = base;
  for (std::size_t at = kLeaderLength; at + kEntryLength < base && at + kEntryLength <= text.size();
       at += kEntryLength) {
    const std::string_view numbers = text.substr(at + 3, kEntryLength - 3);
    if (AllDigits(numbers))
      end = std::max(end, base + LeadingNumber(numbers.substr(0, 4)) +
                              LeadingNumber(numbers.substr(4, kLengthFieldSize)));
  }
  return end;
}

// Whether text[at] follows the end of a field, filler aside: where the next record begins after
// a record whose terminator is missing.
bool FollowsFieldEnd(std::string_view text, std::size_t at) {
  while (at > 0 && IsFiller(text[at - 1]))
    --at;
  return at > 0 && text[at - 1] == kEndOfField;
}

// The first place in text[from, to) where a record starts: one that starts soundly anywhere, or
// one that starts well past `described` (the end of the data that the record before describes,
// inside which digits of its fields may look like a leader) right after the end of a field; npos
// when there is none.
std::size_t FindRecordStart(std::string_view text, std::size_t from, std::size_t to,
                            std::size_t described) {
  to = std::min(to, text.size());
  for (std::size_t at = from; at < to; ++at) {
    if (!IsAsciiDigit(text[at]))
      continue;
    if (SoundStartAt(text, at) ||
        (at >= described && FollowsFieldEnd(text, at) && StartAt(text, at) == Start::kWell))
      return at;
  }
  return std::string_view::npos;
}

// The first place in text[from, to) where a record starts, or just past the first record
// terminator there, whichever comes first; npos when there is neither. While what is passed over
// holds no field terminator or subfield delimiter (a stray digit, a header line), a leader that
// starts well is a start, as the ordinary read takes it (its length or terminator may be off: the
// load judges that); inside a record's structure, where digits of a field may look like a leader,
// only one that starts soundly is. `structured` carries over from one window to the next.
std::size_t PassOverEnd(std::string_view text, std::size_t from, std::size_t to, bool &structured) {
  to = std::min(to, text.size());
  for (std::size_t at = from; at < to; ++at) {
    if (text[at] == kEndOfRecord)
      return at + 1;
    if (text[at] == kEndOfField || text[at] == octets::kDelimiter)
      structured = true;
    if (IsAsciiDigit(text[at]) &&
        (structured ? SoundStartAt(text, at) : StartAt(text, at) == Start::kWell))
      return at;
  }
  return std::string_view::npos;
}

// Where a record that starts well at the front of `text` ends (the octet after its last), or npos
// when it holds no record terminator and no start of another record within the longest record
// there is. `text` runs to the end of the file when it is shorter than kSearchWindow.
std::size_t RecordEnd(std::string_view text, std::size_t statedLength) {
  const bool fileEnds = text.size() < kSearchWindow;
  const std::size_t described = DescribedEnd(text);
  // A stated length that ends on a terminator, another terminator before it: the record is the
  // whole of it when no record starts inside it and the end of the file or a record follows; the
  // terminator before strayed into a field.
  if (statedLength > kLengthFieldSize && statedLength <= text.size() &&
      text[statedLength - 1] == kEndOfRecord &&
      FindRecordStart(text, 1, statedLength, described) == std::string_view::npos) {
    std::size_t next = statedLength;
    while (next < text.size() && IsFiller(text[next]))
      ++next;
    const bool followed = next < text.size() && (StartAt(text, next) == Start::kWell ||
                                                 StartAt(text, next) == Start::kCutDirectory);
    if ((next == text.size() && fileEnds) || followed)
      return statedLength;
  }
  const std::size_t searched = std::min(text.size(), kMaxRecordLength);
  const std::size_t terminator = text.substr(0, searched).find(kEndOfRecord);
  const std::size_t next = FindRecordStart(
      text, 1, terminator == std::string_view::npos ? searched : terminator, described);
  if (next != std::string_view::npos)
    return next;
  if (terminator != std::string_view::npos)
    return terminator + 1;
  if (fileEnds && text.size() <= kMaxRecordLength)
    return text.size();
  return std::string_view::npos;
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

// Octets of one file through one buffer refilled a chunk at a time, so no octet costs a system
// call. A read that fails ends the input as its end does, and keeps the system's error number.
class Utf8MarcFileClass::BufferedInput {
public:
  static std::unique_ptr<BufferedInput> Open(const std::string &path) {
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
      return nullptr;
    std::setvbuf(file, nullptr, _IONBF, 0); // the chunks are buffered here already
    return std::unique_ptr<BufferedInput>(new BufferedInput(file, true));
  }

  // The standard input as the process has it, read on from where it stands (a pipe, a socket, a
  // file partly read already) and left open at the end.
  static std::unique_ptr<BufferedInput> OpenStandardInput() {
    std::clearerr(stdin); // an end met before is no end of what comes now
    return std::unique_ptr<BufferedInput>(new BufferedInput(stdin, false));
  }

  ~BufferedInput() {
    if (closeAtEnd_)
      std::fclose(file_);
  }
  BufferedInput(const BufferedInput &) = delete;
  BufferedInput &operator=(const BufferedInput &) = delete;

  // Up to n octets from the front of the input, left unread; fewer only when the file ends (or a
  // read fails). The view stands until the input is used again.
  std::string_view Peek(std::size_t n) {
    if (Available() < n) {
      Compact(n);
      while (Available() < n && !atEnd_)
        end_ += FromFile(buffer_.data() + end_, buffer_.size() - end_);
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
  BufferedInput(std::FILE *file, bool closeAtEnd)
      : file_(file), closeAtEnd_(closeAtEnd), buffer_(kChunkSize) {}

  std::size_t Available() const { return end_ - begin_; }

  // Makes room for at least n octets from the front of the input on. What is unread moves to the
  // front only when the room after it is too small, and a buffer grown for a large look ahead
  // grows to twice that, so that looking ahead by as much again octet by octet moves it seldom.
  void Compact(std::size_t n) {
    if (buffer_.size() - begin_ >= n)
      return;
    const std::size_t available = Available();
    std::memmove(buffer_.data(), buffer_.data() + begin_, available);
    begin_ = 0;
    end_ = available;
    if (buffer_.size() < n)
      buffer_.resize(2 * n);
  }

  bool Refill() {
    if (atEnd_)
      return false;
    begin_ = end_ = 0;
    end_ = FromFile(buffer_.data(), buffer_.size());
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
    errno = 0;
    const std::size_t got = std::fread(into, 1, n, file_);
    if (got == 0) {
      if (std::ferror(file_))
        error_ = errno != 0 ? errno : EIO;
      atEnd_ = true;
    }
    fromFile_ += static_cast<std::int64_t>(got);
    return got;
  }

  std::FILE *file_;
  bool closeAtEnd_;
  std::vector<char> buffer_;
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
  ReadErrorValue = 0;
  CloseFile();
  if (sMarcFileName.empty())
    return;
  Input = BufferedInput::Open(sMarcFileName);
  StartInput();
}

void Utf8MarcFileClass::OpenStandardInput() {
  OpenFile("");
  Input = BufferedInput::OpenStandardInput();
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

// A segmented file begins, past any filler, with a segment control word that begins a record
// (code 0 or 1, four digits of a segment length that holds data), and the data of the segments
// that follow it begins with a leader that starts well. Anything else is read as plain: a plain
// leader there reads as a control word whose data begins with its type of record. So is a damaged
// leader that repeats its length ("0091400914..."): its first five digits read as the control word
// of a whole segment that cuts the record before its terminator (where the length it states cuts
// the data, or where the data ends), while a record starts soundly right after them. The octets
// are only peeked, so reading starts at the first octet of the file.
void Utf8MarcFileClass::SniffSegmentedFile() {
  FileIsSegmentedValue = false;
  const std::string_view head = Input->Peek(kSniffWindow);
  if (head.size() < kShortestOpenableFile) {
    ReadErrorValue = Input->Error();
    Input.reset();
    return;
  }
  std::size_t at = 0;
  while (at < head.size() && IsFiller(head[at]))
    ++at;
  const std::size_t firstWordAt = at;
  // The first record's data, gathered from its segments as far as they reach in the window.
  std::string data;
  bool whole = false; // the first record's last segment lies in the window
  for (bool first = true;; first = false) {
    const std::string_view word = head.substr(std::min(at, head.size()), kSegmentControlWordSize);
    if (word.size() < kSegmentControlWordSize || !AllDigits(word.substr(1)))
      break;
    const char code = word[0];
    if (first ? code != '0' && code != '1' : !IsAsciiDigit(code) || code == '0' || code == '1')
      break;
    const std::size_t length = LeadingNumber(word.substr(1));
    if (length <= kSegmentControlWordSize)
      break;
    data.append(head.substr(at + kSegmentControlWordSize, length - kSegmentControlWordSize));
    at += length;
    whole = (code == '0' || code == '3') && at <= head.size();
    if (code == '0' || code == '3' || at >= head.size())
      break;
    while (at < head.size() && head[at] == ' ')
      ++at;
  }
  if (StartAt(data, 0) != Start::kWell)
    return;
  const std::size_t end = std::min(data.size(), LeadingNumber(data.substr(0, kLengthFieldSize)));
  const bool terminated = end > 0 && data[end - 1] == kEndOfRecord;
  FileIsSegmentedValue =
      !whole || terminated || !SoundStartAt(head, firstWordAt + kSegmentControlWordSize);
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
    // belongs to a stretch skipped.
    if (IsFiller(head[0])) {
      Input->Skip(1);
      continue;
    }
    if (!AllDigits(head)) {
      NoteSkipped(at, at, kNoRecordLength);
      Input->Skip(1);
      continue;
    }
    if (head.size() < kLengthFieldSize) {
      if (Input->Error() != 0)
        return EndOfInput(sRecord, false);
      return EndInsideRecord(sRecord, at);
    }
    const std::size_t statedLength = LeadingNumber(head);

    // The common case: the stated length ends on the record's only terminator.
    if (statedLength > kLengthFieldSize) {
      const std::string_view text = Input->Peek(statedLength);
      if (text.size() == statedLength && text.back() == kEndOfRecord &&
          text.find(kEndOfRecord) == statedLength - 1)
        return TakeRecord(sRecord, at, statedLength);
    }

    // Any other record is found by its text. The leader is looked at before the rest is read.
    const std::string_view leader = Input->Peek(kLeaderLength);
    const std::int64_t base =
        leader.size() < kLeaderLength
            ? 0
            : record_text::NumberIn(leader.substr(kBaseAddressAt, kLengthFieldSize));
    if (leader.size() == kLeaderLength && base < 1) {
      PassOver(at, kNoLeader);
      continue;
    }
    const std::string_view text = Input->Peek(kSearchWindow);
    if (text.size() < kSearchWindow && Input->Error() != 0)
      return EndOfInput(sRecord, false);
    const Start start = StartAt(text, 0);
    // A leader or a directory that the end of the file cuts is the end inside a record, unless a
    // record starts soundly after it: the digits were then no record's.
    const bool cut = start == Start::kCutLeader || start == Start::kCutDirectory;
    if (cut && FindRecordStart(text, 1, text.size(), text.size()) == std::string_view::npos)
      return EndInsideRecord(sRecord, at);
    // A record that starts soundly inside what would be this one's leader and directory shows that
    // the field terminator at its base address was another record's.
    if (start != Start::kWell ||
        FindRecordStart(text, 1, static_cast<std::size_t>(base), static_cast<std::size_t>(base)) !=
            std::string_view::npos) {
      PassOver(at, kNoLeader);
      continue;
    }
    std::size_t end = RecordEnd(text, statedLength);
    if (end == std::string_view::npos) {
      PassOver(at, kNoTerminatorWithinLongest);
      continue;
    }
    // A record that ends at no terminator leaves the filler after it to the space between records.
    if (text[end - 1] != kEndOfRecord) {
      while (end > 1 && IsFiller(text[end - 1]))
        --end;
    }
    return TakeRecord(sRecord, at, end);
  }
}

bool Utf8MarcFileClass::TakeRecord(std::string &sRecord, std::int64_t start, std::size_t length) {
  Input->Read(length, sRecord);
  RecordOctetsValue = {start, start + static_cast<std::int64_t>(length) - 1};
  CountRecordReturned();
  return true;
}

void Utf8MarcFileClass::PassOver(std::int64_t start, std::string_view reason) {
  // The search goes on from the octet after the first digit, a window at a time.
  Input->Skip(1);
  bool structured = false;
  for (;;) {
    const std::string_view text = Input->Peek(kSearchWindow);
    const std::size_t end = PassOverEnd(text, 0, kMaxRecordLength, structured);
    if (end != std::string_view::npos) {
      Input->Skip(end);
      NoteSkipped(start, Input->Position() - 1, reason);
      return;
    }
    if (text.size() <= kMaxRecordLength) {
      Input->SkipToEnd();
      NoteSkipped(start, -1, reason);
      return;
    }
    Input->Skip(kMaxRecordLength);
  }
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
  SkippedValue.toEndOfFile = last < 0;
  SkippedValue.last = last < 0 ? Input->Position() - 1 : last;
}

bool Utf8MarcFileClass::ReadNextSegmentedRecord(std::string &sRecord) {
  for (;;) {
    std::string gathered;
    // Whether a segment that begins or goes on with a record has been read and its record not
    // yet ended: the file may not end then.
    bool recordOpen = false;
    // Where the first segment of the gathered text begins.
    std::int64_t recordStart = 0;
    for (;;) {
      char code;
      do {
        if (!Input->Get(code)) {
          if (recordOpen)
            RecordOctetsValue = {recordStart, Input->Position() - 1};
          return EndOfInput(sRecord, recordOpen);
        }
      } while (code == ' ');

      // A control word cut short is taken for filler at the end of the file unless it begins
      // with a digit or a record is open.
      const int codeValue = IsAsciiDigit(code) ? code - '0' : 0;
      if (codeValue == 0 || codeValue == 1 || !recordOpen)
        recordStart = Input->Position() - 1;
      std::string segmentLength;
      if (!Input->Read(kSegmentLengthSize, segmentLength)) {
        const bool inside = recordOpen || IsAsciiDigit(code);
        if (inside)
          RecordOctetsValue = {recordStart, Input->Position() - 1};
        return EndOfInput(sRecord, inside);
      }
      // The segment length counts its own control word; one that is too small or not a number
      // carries no data.
      const bool numeric = AllDigits(segmentLength);
      const std::size_t total = numeric ? LeadingNumber(segmentLength) : 0;
      const std::size_t dataLength = total > kLengthFieldSize ? total - kLengthFieldSize : 0;

      if (codeValue == 0 || codeValue == 1)
        gathered.clear();
      // Nothing past the longest length a record can state survives the final cut, so it is not
      // kept; a long run of continuation segments cannot fill the memory.
      const std::size_t keep = std::min(dataLength, kMaxRecordLength - gathered.size());
      if (!Input->Read(keep, gathered) || !Input->Skip(dataLength - keep)) {
        RecordOctetsValue = {recordStart, Input->Position() - 1};
        return EndOfInput(sRecord, true);
      }
      if (codeValue == 0 || codeValue == 3)
        break;
      recordOpen = true;
    }

    bool hasDigits = false;
    const std::size_t statedLength =
        LeadingNumber(std::string_view(gathered).substr(0, kLengthFieldSize), &hasDigits);
    // Segments whose data begins with no record length hold no record.
    if (!hasDigits) {
      NoteSkipped(recordStart, Input->Position() - 1, "its segments begin with no record length");
      continue;
    }
    if (gathered.size() > statedLength)
      gathered.resize(statedLength);

    sRecord = std::move(gathered);
    RecordOctetsValue = {recordStart, Input->Position() - 1};
    CountRecordReturned();
    return true;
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
  const std::int64_t noted = RecordIndexValue;

  OpenFile(MarcFileNameValue);
  std::string record;
  std::string code;
  CollectedVerdicts collected;
  while (ReadNextRecord(record)) {
    const std::string verdict = RecordObject().CharacterizeCharacterSet(record);
    const char letter = verdict.empty() ? '\0' : verdict[0];
    if (letter == 'U') {
      code = "U";
      break;
    }
    collected.Add(letter);
  }
  if (code.empty())
    code = collected.Fold();

  // Back to where the caller was.
  OpenFile(MarcFileNameValue);
  while (RecordIndexValue < noted && ReadNextRecord(record)) {
  }
  return code;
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

int Utf8MarcFileClass::ReadError() const { return ReadErrorValue; }

Utf8MarcRecordClass &Utf8MarcFileClass::RecordObject() {
  if (!RecordObjectValue)
    RecordObjectValue = std::make_unique<Utf8MarcRecordClass>();
  return *RecordObjectValue;
}

} // namespace vellum
