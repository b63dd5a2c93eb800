// Where record text begins and ends in a stream of octets, and what of it is whole: the one set of
// rules by which the file reader finds records and the load judges and mends the text it is given.
//
// A leader at a place is one of four things (ClassifyLeader). It "starts well" when it holds five
// digits of record length and a base address of data (leader/12-16, read as the load reads it)
// that stands just past a field terminator, as it does at the end of a directory; it "starts
// soundly" when it starts well and its stated length ends on a record terminator. A leader that
// starts well and whose directory entries are whole (twelve octets each, their numbers digits)
// "starts firmly": digits of a field seldom look like that.
//
// Where the record that starts at the front of a text ends is decided once (FrameRecord), and
// where the next one starts depends on where the search stands (Context): between records a leader
// that starts well begins one; inside a record's text only one that starts soundly or firmly does,
// so that a record never takes in another; inside damage only one that starts soundly, or firmly
// right after the end of a field, so that digits of a damaged record's own leader or directory make
// up no record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "record/octets.h"
#include "record/record_text_format.h"

namespace vellum::record_framing {

// The longest text a record's length can state.
inline constexpr std::size_t kLongestRecord = record_text::kLongestRecord;

enum class LeaderAt {
  kNot,     // no record starts there
  kWell,    // five digits of length and a base address of data just past a field terminator
  kSoundly, // starts well, and its stated length ends on a record terminator
  kCut,     // the text ends inside the length, the leader or the directory it describes
};

// What kind of leader stands at text[at].
LeaderAt ClassifyLeader(std::string_view text, std::size_t at);

// One entry of a directory: its tag, and its field's length and start as the load reads them
// (NumberIn); `digits` tells whether both numbers are all digits.
struct DirectoryEntry {
  std::string_view tag;
  std::int64_t length = 0;
  std::int64_t start = 0;
  bool digits = false;
};

// Calls visit(entry) for each whole entry of a directory (the text between the leader and the
// field terminator that ends the directory), in order; returns the number of octets of a partial
// entry left at its end.
template <typename Visit> std::size_t WalkDirectory(std::string_view directory, Visit &&visit) {
  constexpr std::size_t kEntry = record_text::kDirectoryEntryLength;
  std::size_t at = 0;
  for (; at + kEntry <= directory.size(); at += kEntry) {
    const std::string_view entry = directory.substr(at, kEntry);
    bool digits = true;
    for (std::size_t i = 3; i < kEntry; ++i)
      digits = digits && octets::IsAsciiDigit(entry[i]);
    visit(DirectoryEntry{entry.substr(0, 3), record_text::NumberIn(entry.substr(3, 4)),
                         record_text::NumberIn(entry.substr(7, 5)), digits});
  }
  return directory.size() - at;
}

// What the directory of a record that starts well at the front of a text tells of it.
struct DirectoryShape {
  std::size_t base = 0; // its base address of data
  // The end of the data its directory describes: past the base address, the farthest end of a
  // field that an entry of digits gives.
  std::size_t describedEnd = 0;
  bool entriesWhole = false; // twelve octets each, and every entry's numbers are digits
};
DirectoryShape ShapeOf(std::string_view text);

// Where a search for the start of a record stands.
enum class Context {
  kBetweenRecords, // at the top of the file or after a record: a leader that starts well
  kInsideRecord,   // inside a record's text: a leader that starts soundly or firmly
  kInsideDamage,   // inside damage: one that starts soundly, or firmly right after a field's end
};

// Whether a record starts at text[at] in the given context.
bool RecordStartsAt(std::string_view text, std::size_t at, Context context);

// The first place in text[from, to) where a record starts inside damage, or just past the first
// record terminator there, whichever comes first; npos when there is neither.
std::size_t DamageEnd(std::string_view text, std::size_t from, std::size_t to);

// The decision on the text at the front of `text`, which begins with five digits, between records.
struct Frame {
  enum class Kind {
    kRecord,   // a record: text[0, end)
    kNoLeader, // no record starts there: its octets are damage
    kTooLong,  // no record terminator and no record start within the longest record there is
    kCut,      // the end of the file cuts its leader or its directory
  };
  Kind kind = Kind::kNoLeader;
  std::size_t end = 0;
};
// `reachesEnd`: the text runs to the end of the file (else it holds at least three times the
// longest record).
Frame FrameRecord(std::string_view text, bool reachesEnd);

// Octets that stand between records without belonging to any: line ends, blanks, tabs, NUL filler
// and the DOS end-of-file mark.
constexpr bool IsFiller(char octet) {
  return octet == '\0' || octet == '\r' || octet == '\n' || octet == ' ' || octet == '\t' ||
         octet == '\x1A';
}

// The message of the first structural test of record text that the text fails, or nullptr when
// it passes them all.
const char *FirstFailedTest(std::string_view text);

// What MendRecordText found of a record text.
enum class TextState {
  kWhole,          // it passes the structural test and states its own length
  kMended,         // made whole: its length rewritten, its terminators added, octets left out
  kCutInDirectory, // it ends before its directory's field terminator
  kCutShort,       // it ends before the data its directory describes
  kNotMendable,    // none of these: it fails the structural test as it stands
};

// The record text made whole, into `mended` with the words of the repair in `message`, when its
// directory and fields are whole but for its stated length, its record terminator and the field
// terminator of its last field, or octets after its last field.
TextState MendRecordText(std::string_view text, std::string &mended, std::string &message);

} // namespace vellum::record_framing
