#include "automation/utf8_marc_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "record/octets.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

// A file shorter than a leader can hold no record, so it is not opened at all.
constexpr std::size_t kShortestOpenableFile = 24;
// The sniff looks at the 6th and the 11th octet (0-based 5 and 10) from the first digit, within
// the window peeked at the start of the file.
constexpr std::size_t kSniffWindow = 4096;
constexpr std::size_t kSniffDigitAt = 5;
constexpr std::size_t kSniffNonDigitAt = 10;
constexpr std::size_t kLengthFieldSize = 5;
constexpr std::size_t kSegmentLengthSize = 4;
constexpr std::size_t kMaxRecordLength = 99999; // the most that five digits can state
constexpr std::size_t kChunkSize = 64 * 1024;

using octets::IsAsciiDigit;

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

// A record length as five digits with leading zeros; lengths here stay below 100000.
std::string FiveDigits(std::size_t value) {
  std::string digits(kLengthFieldSize, '0');
  for (std::size_t i = kLengthFieldSize; i-- > 0 && value > 0; value /= 10) {
    digits[i] = static_cast<char>('0' + value % 10);
  }
  return digits;
}

// Where a record text ends when its first terminator comes before its stated length: just past
// the terminator. npos when the text has no terminator before that length.
std::size_t PrematureRecordEnd(std::string_view text, std::size_t statedLength,
                               std::string_view terminator) {
  const std::size_t found = terminator.empty() ? std::string_view::npos : text.find(terminator);
  if (found == std::string_view::npos || found + terminator.size() >= statedLength)
    return std::string_view::npos;
  return found + terminator.size();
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

} // namespace

// Octets of one file through one buffer refilled a chunk at a time, so no octet costs a system
// call. Text pushed back is read again before the rest of the file.
class Utf8MarcFileClass::BufferedInput {
public:
  static std::unique_ptr<BufferedInput> Open(const std::string &path) {
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
      return nullptr;
    std::setvbuf(file, nullptr, _IONBF, 0); // the chunks are buffered here already
    return std::unique_ptr<BufferedInput>(new BufferedInput(file));
  }

  ~BufferedInput() { std::fclose(file_); }
  BufferedInput(const BufferedInput &) = delete;
  BufferedInput &operator=(const BufferedInput &) = delete;

  // Up to n octets from the front of the input, left unread; fewer only when the file ends.
  std::string_view Peek(std::size_t n) {
    if (Available() < n) {
      Compact(n);
      while (Available() < n && !atEnd_) {
        const std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
        if (got == 0)
          atEnd_ = true;
        end_ += got;
      }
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

  void PushBack(std::string_view text) {
    if (text.size() > begin_) {
      std::vector<char> grown(std::max(kChunkSize, text.size() + Available()));
      std::copy(buffer_.data() + begin_, buffer_.data() + end_, grown.data() + text.size());
      end_ = text.size() + Available();
      begin_ = text.size();
      buffer_.swap(grown);
    }
    begin_ -= text.size();
    position_ -= static_cast<std::int64_t>(text.size());
    std::memcpy(buffer_.data() + begin_, text.data(), text.size());
  }

private:
  explicit BufferedInput(std::FILE *file) : file_(file), buffer_(kChunkSize) {}

  std::size_t Available() const { return end_ - begin_; }

  // Moves what is unread to the front, with room for at least n octets.
  void Compact(std::size_t n) {
    const std::size_t available = Available();
    std::memmove(buffer_.data(), buffer_.data() + begin_, available);
    begin_ = 0;
    end_ = available;
    if (buffer_.size() < n)
      buffer_.resize(n);
  }

  bool Refill() {
    if (atEnd_)
      return false;
    begin_ = end_ = 0;
    const std::size_t got = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    if (got == 0) {
      atEnd_ = true;
      return false;
    }
    end_ = got;
    return true;
  }

  std::FILE *file_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
  std::int64_t position_ = 0;
};

Utf8MarcFileClass::Utf8MarcFileClass() = default;

Utf8MarcFileClass::~Utf8MarcFileClass() { CloseFile(); }

void Utf8MarcFileClass::OpenFile(const std::string &sMarcFileName) {
  MarcFileNameValue = sMarcFileName;
  RecordIndexValue = 0;
  EndedInsideRecordValue = false;
  SkippedValue = {};
  CloseFile(); // also drops any text carried over from the last plain record
  if (sMarcFileName.empty())
    return;
  Input = BufferedInput::Open(sMarcFileName);
  if (!Input)
    return;
  SniffSegmentedFile();
  if (!Input)
    return;
  EndOfFileValue = false;
}

// A segmented file shows a digit where a plain record's leader holds its status and a non-digit
// where a plain leader holds its indicator count. Both are looked for from the first digit, past
// any filler before the first record, which the reading skips as well. A plain leader holds a
// letter, its type of record, right after its status; a segmented file the second digit of its
// first record's length. So a plain leader whose length has a digit too many (its status a digit)
// is still read as plain, and its damage shows there. The octets are only peeked, so reading
// starts at the first octet of the file.
void Utf8MarcFileClass::SniffSegmentedFile() {
  FileIsSegmentedValue = false;
  const std::string_view head = Input->Peek(kSniffWindow);
  if (head.size() < kShortestOpenableFile) {
    Input.reset();
    return;
  }
  const auto start = std::find_if(head.begin(), head.end(), IsAsciiDigit) - head.begin();
  const std::string_view word = head.substr(start);
  FileIsSegmentedValue = word.size() > kSniffNonDigitAt && IsAsciiDigit(word[kSniffDigitAt]) &&
                         IsAsciiDigit(word[kSniffDigitAt + 1]) &&
                         !IsAsciiDigit(word[kSniffNonDigitAt]);
}

void Utf8MarcFileClass::CloseFile() {
  Input.reset();
  EndOfFileValue = true;
}

bool Utf8MarcFileClass::ReadNextRecord(std::string &sRecord, bool /*bDebug*/) {
  sRecord.clear();
  EndOfFileValue = true;
  EndedInsideRecordValue = false;
  SkippedValue = {};
  if (!Input)
    return false;
  return FileIsSegmentedValue ? ReadNextSegmentedRecord(sRecord) : ReadNextPlainRecord(sRecord);
}

bool Utf8MarcFileClass::ReadNextPlainRecord(std::string &sRecord) {
  // The record is built in the caller's string, whose room is reused from record to record.
  std::string &text = sRecord;
  const std::string terminator = RecordObject().CharObj().MarcEndOfRecord();
  for (;;) {
    text.clear();
    // Line ends, filler and any other text before the length field are skipped.
    char first;
    do {
      if (!Input->Get(first))
        return EndOfInput(sRecord, false);
    } while (!IsAsciiDigit(first));

    const std::int64_t start = Input->Position() - 1;
    text.push_back(first);
    // From the first digit on, the octets belong to a record: an end of file here cuts it.
    if (!Input->Read(kLengthFieldSize - 1, text))
      return EndOfInput(sRecord, true);
    const std::size_t statedLength = LeadingNumber(text);
    bool bodyWhole = true;
    if (statedLength > kLengthFieldSize) {
      text.reserve(statedLength);
      bodyWhole = Input->Read(statedLength - kLengthFieldSize, text);
    }

    // A record whose terminator comes before its stated length ends at the terminator; what was
    // read past it goes back to the input and begins the next record. This holds as well when the
    // stated length runs past the end of the file: a record that ends with its terminator is
    // returned, and the records after it are read, whatever length it states. Only a body without
    // a terminator that the end of the file cuts short is lost.
    const std::size_t end = PrematureRecordEnd(text, statedLength, terminator);
    if (end != std::string::npos) {
      Input->PushBack(std::string_view(text).substr(end));
      text.resize(end);
      const std::string digits = FiveDigits(end);
      text.replace(0, std::min(kLengthFieldSize, end), digits, 0, std::min(kLengthFieldSize, end));
      break;
    }
    if (!bodyWhole)
      return EndOfInput(sRecord, true);
    // A text of its stated length without any terminator is no record: its length is wrong.
    if (terminator.empty() || text.find(terminator) != std::string::npos)
      break;
    if (!SkipDamagedRecord(text, start))
      return EndOfInput(sRecord, false);
  }

  CountRecordReturned();
  return true;
}

bool Utf8MarcFileClass::SkipDamagedRecord(std::string &text, std::int64_t start) {
  const std::string_view lengthField = std::string_view(text).substr(0, kLengthFieldSize);
  const std::string reason =
      std::all_of(lengthField.begin(), lengthField.end(), IsAsciiDigit)
          ? "its leader states the length " + std::string(lengthField) +
                ", which ends at no record terminator"
          : "its record length \"" + std::string(lengthField) + "\" is not five digits";
  const char terminator = RecordObject().CharObj().MarcEndOfRecord()[0];

  // The search goes on from the octet after the first digit: the next record may start inside
  // the text read. Only the last octets that a record could span are kept.
  Input->PushBack(std::string_view(text).substr(1));
  text.clear();
  std::string window;
  std::int64_t windowStart = start + 1;
  char octet;
  do {
    if (!Input->Get(octet)) {
      NoteSkipped(start, -1, reason);
      return false;
    }
    if (window.size() == 2 * kMaxRecordLength) {
      window.erase(0, kMaxRecordLength);
      windowStart += static_cast<std::int64_t>(kMaxRecordLength);
    }
    window.push_back(octet);
  } while (octet != terminator);

  // A record starts well where five digits state a length that ends on this terminator and its
  // leader states a base address of data inside it. The earliest such start is taken.
  const std::size_t last = window.size() - 1;
  const std::size_t from = last >= kMaxRecordLength ? last + 1 - kMaxRecordLength : 0;
  for (std::size_t at = from; at + kShortestOpenableFile <= last; ++at) {
    const std::string_view leader = std::string_view(window).substr(at, kShortestOpenableFile);
    constexpr std::size_t kBaseAddressAt = 12;
    const std::string_view base = leader.substr(kBaseAddressAt, kLengthFieldSize);
    if (!std::all_of(leader.begin(), leader.begin() + kLengthFieldSize, IsAsciiDigit) ||
        !std::all_of(base.begin(), base.end(), IsAsciiDigit))
      continue;
    const std::size_t length = LeadingNumber(leader);
    if (at + length == last + 1 && LeadingNumber(base) < length) {
      Input->PushBack(std::string_view(window).substr(at));
      NoteSkipped(start, windowStart + static_cast<std::int64_t>(at) - 1, reason);
      return true;
    }
  }
  NoteSkipped(start, windowStart + static_cast<std::int64_t>(last), reason);
  return true;
}

void Utf8MarcFileClass::NoteSkipped(std::int64_t first, std::int64_t last,
                                    const std::string &reason) {
  // Damage that follows damage joins its stretch, which keeps the first reason.
  if (SkippedValue.reason.empty()) {
    SkippedValue.first = first;
    SkippedValue.reason = reason;
  }
  SkippedValue.toEndOfFile = last < 0;
  SkippedValue.last = last < 0 ? 0 : last;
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
        if (!Input->Get(code))
          return EndOfInput(sRecord, recordOpen);
      } while (code == ' ');

      // A control word cut short is taken for filler at the end of the file unless it begins
      // with a digit or a record is open.
      const std::int64_t segmentStart = Input->Position() - 1;
      std::string segmentLength;
      if (!Input->Read(kSegmentLengthSize, segmentLength))
        return EndOfInput(sRecord, recordOpen || IsAsciiDigit(code));
      const int codeValue = IsAsciiDigit(code) ? code - '0' : 0;
      // The segment length counts its own control word; one that is too small or not a number
      // carries no data.
      const bool numeric = std::all_of(segmentLength.begin(), segmentLength.end(), IsAsciiDigit);
      const std::size_t total = numeric ? LeadingNumber(segmentLength) : 0;
      const std::size_t dataLength = total > kLengthFieldSize ? total - kLengthFieldSize : 0;

      if (codeValue == 0 || codeValue == 1)
        gathered.clear();
      if (codeValue == 0 || codeValue == 1 || !recordOpen)
        recordStart = segmentStart;
      // Nothing past the longest length a record can state survives the final cut, so it is not
      // kept; a long run of continuation segments cannot fill the memory.
      const std::size_t keep = std::min(dataLength, kMaxRecordLength - gathered.size());
      if (!Input->Read(keep, gathered) || !Input->Skip(dataLength - keep))
        return EndOfInput(sRecord, true);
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
    CountRecordReturned();
    return true;
  }
}

bool Utf8MarcFileClass::EndOfInput(std::string &sRecord, bool insideRecord) {
  sRecord.clear();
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

const SkippedStretch &Utf8MarcFileClass::Skipped() const { return SkippedValue; }

Utf8MarcRecordClass &Utf8MarcFileClass::RecordObject() {
  if (!RecordObjectValue)
    RecordObjectValue = std::make_unique<Utf8MarcRecordClass>();
  return *RecordObjectValue;
}

} // namespace vellum
