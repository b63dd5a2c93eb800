// The file reader: steps through a file of ISO 2709 record texts, plain (each record led by its
// own 5-digit length) or segmented (each record cut into segments led by a 5-character segment
// control word), and hands out one record text per call. It loads nothing into a caller's record
// object; its own record object serves only for the character-set verdict on single records.
//
// A plain record is found by its own text, not by its length alone. Where five digits state a
// length that ends on the record's only record terminator, that is the record, read at once: the
// common case. Any other record starts where a leader's directory ends at its base address: five
// digits of record length and a base address of data (read as the load reads it) that stands just
// past a field terminator, as it does at the end of a directory; nothing more is asked of it than
// the load asks. Such a record ends at its stated length when a record terminator stands there,
// the text holds no other such leader and the end of the file or such a leader follows (a
// terminator that strayed into a field is then part of the record); otherwise at its first record
// terminator or where the next such leader begins, whichever comes first, or at the end of the
// file. The load then judges the text. Octets that are neither filler
// between records nor a record are passed over and named as a stretch, which is no record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "record/segment_framing.h"
#include "vellumcrafter/automation_types.h"

namespace vellum {

class Utf8MarcRecordClass;

class Utf8MarcFileClass {
public:
  Utf8MarcFileClass();
  ~Utf8MarcFileClass(); // closes the open file
  Utf8MarcFileClass(const Utf8MarcFileClass &) = delete;
  Utf8MarcFileClass &operator=(const Utf8MarcFileClass &) = delete;

  // Closes any open file, then opens the named one and decides whether it is segmented, on the
  // evidence of its first sound records (segment_framing::IsSegmented). A file that cannot be
  // opened, or is too short to hold a leader, leaves no file open; nothing is reported but a
  // failed read (ReadError), and the caller sees EndOfFile() still True.
  void OpenFile(const std::string &sMarcFileName);
  // As OpenFile, on the standard input the process inherited, from where it stands now, without
  // opening it again (so a pipe, a socket or a file partly read serve as well); it is left open
  // at the end. MarcFileName becomes "".
  void OpenStandardInput();
  // As OpenStandardInput, on a descriptor the caller opened for reading (a file, a named pipe, a
  // socket, a device), read from where it stands; the reader closes it when it closes the file if
  // bCloseAtEnd says so (also when the input is too short to open). A negative descriptor opens
  // nothing.
  void OpenDescriptor(int iDescriptor, bool bCloseAtEnd);
  // True with the next record text in sRecord; False with sRecord "" when no file is open or no
  // further record can be read, which also closes the file. bDebug changes nothing.
  bool ReadNextRecord(std::string &sRecord, bool bDebug = false);
  void CloseFile();
  // The character-set code of the whole file: "M", "O", "V" or "U"; "M" with no file open. The
  // input the reader holds is read, not a file of its name: a regular file (also one given as a
  // descriptor or as standard input) from where it was opened, any other input (a pipe, a
  // socket) from the record the next read returns, the rest of it then kept in memory. The reader
  // is left where it was: the next read returns the record it would have returned.
  std::string CharacterizeCharacterSet();

  // The path last given to OpenFile; it stays after CloseFile and after a failed open. Setting
  // it opens that file, as OpenFile does.
  std::string MarcFileName() const;
  void MarcFileName(const std::string &vNewValue);
  // The number of records returned since the last OpenFile.
  Long RecordIndex() const;
  // True when no record can be read now.
  bool EndOfFile() const;
  bool FileIsSegmented() const;
  // True when the last ReadNextRecord found no record because the file ended inside one: inside
  // the length field or the leader of a plain record, before the end of the directory its leader
  // describes, or inside a segmented record whose closing segment never came. The read drops the
  // partial text (RecordOctets names it); this lets a host name the loss. False again at the next
  // OpenFile or ReadNextRecord.
  bool EndedInsideRecord() const;
  // The octets of the record the last ReadNextRecord found: the text it returned, or the text it
  // dropped when the file ended inside a record. Empty (last below first) when it found none.
  // Cleared at the next OpenFile or ReadNextRecord.
  const OctetSpan &RecordOctets() const;
  // The damaged stretch that the last ReadNextRecord passed over before the record it returned,
  // or before the end of the file: octets that are neither filler between records (line ends,
  // blanks, NUL, the DOS end-of-file mark) nor a record, from the first to the last of them, with
  // the reason its first octets start no record. Such a stretch is no record and is not counted
  // as one. In a segmented file, segments that hold no sound record of the length its leader
  // states are passed over up to the next segment that begins one; a record whose last segment
  // never comes, up to the control word of the record that begins instead. An empty reason:
  // nothing was passed over. Cleared at the next OpenFile or ReadNextRecord.
  const SkippedStretch &Skipped() const;
  // The stretches inside the segments of the record that the last ReadNextRecord returned that
  // are none of its octets, in the order of the file: a few stray octets between two of its
  // segments, passed over where its segments read past them make a whole record, and octets of no
  // record after its terminator in its last segment, filler aside. Each is a stretch as Skipped
  // names one. Empty for a plain file, and cleared at the next OpenFile or ReadNextRecord.
  const std::vector<SkippedStretch> &SkippedInRecord() const;
  // What the last ReadNextRecord mended of the record text it returned, in words ("record text
  // mended: ..."): a record found by its text whose stated length, record terminator or last field
  // terminator was wrong or missing, or that held octets after its last field, comes back whole
  // with its length rewritten and its terminators in place. Empty when it returned the text as
  // the file holds it. Cleared at the next OpenFile or ReadNextRecord.
  const std::string &Mended() const;
  // The system's error number when reading the file failed (0 when no read failed): the read
  // that met the failure returned False and closed the file, as at its end, and whatever text it
  // held is dropped. It holds until the next OpenFile.
  int ReadError() const;

private:
  class BufferedInput;

  // Decides whether the input just opened is segmented; a file too short to hold a leader is
  // closed again.
  void StartInput();
  bool ReadNextPlainRecord(std::string &sRecord);
  // Takes the first `length` octets of the input, which begin at `start`, as the record returned.
  bool TakeRecord(std::string &sRecord, std::int64_t start, std::size_t length);
  // Makes the record text about to be returned whole, when it can be, and notes the repair.
  void ReturnWholeText(std::string &sRecord);
  // Passes over damage that begins at the input's front (`start`), as a stretch skipped: up to
  // where a record starts inside damage or past the next record terminator, or, in a segmented
  // file, over segments out of step up to the next segment that begins a record.
  // Whether, in a segmented file, that record stands right after a front of the blocks as counted
  // that the file shows there.
  bool PassOver(std::int64_t start, std::string_view reason, bool segmented = false);
  // Reads the segment chains on to the window `text` at the input's position.
  void ReadChainsOn(std::string_view text);
  void NoteSkipped(std::int64_t first, std::int64_t last, std::string_view reason);
  bool ReadNextSegmentedRecord(std::string &sRecord);
  void SniffSegmentedFile();
  // Passes over the filler at the input's front; the octets passed over.
  std::size_t PassOverFiller();
  // The file ends inside the record that begins at `start`: its octets are dropped.
  bool EndInsideRecord(std::string &sRecord, std::int64_t start);
  // Empties sRecord and closes the file: the end of a read that finds no record, noting whether
  // the file ended inside one, or whether reading it failed.
  bool EndOfInput(std::string &sRecord, bool insideRecord);
  // Whether the habit's strays, where it leaves any, stand at text[at] before a segment that goes
  // on with a record.
  bool StraysShownAt(std::string_view text, std::size_t at) const;
  void CountRecordReturned();
  Utf8MarcRecordClass &RecordObject();

  std::string MarcFileNameValue;
  std::unique_ptr<BufferedInput> Input; // the open file; null when no file is open
  bool FileIsSegmentedValue = false;
  // The blocks of a writer of blocks and the stray digits it left at the front of each, as the
  // first blocks of a segmented file show them (or those of another writer whose blocks follow),
  // and where in the file the head they were learnt from began. The blocks are counted on from
  // the last front the file shows; after damage, until a record shows them again, they may have
  // moved (`BlocksUnsure`). Where the file has shown them where they are counted since the last
  // damage (`BlocksShown`: the habit's strays passed at their fronts, or a record found past
  // damage right after a front), filler that begins on a front a segment ends on is that
  // segment's own octets.
  segment_framing::BlockHabit HabitValue;
  std::int64_t HabitOriginValue = 0;
  bool BlocksUnsure = false;
  bool BlocksShown = false;
  // The habit of a writer that leaves strays that the blocks of a writer that leaves none, which
  // the records read showed, took the place of; none once another writer's strays showed its own
  // habit.
  segment_framing::BlockHabit EarlierHabit;
  // The octets looked at for another writer's blocks since the sniff (AnotherWritersHabit).
  std::size_t OtherWritersLooked = 0;
  // The fronts that a writer that leaves no strays showed in the records read since the last
  // damage.
  segment_framing::BlockTrail TrailValue;
  // The segment chains the searches of a segmented file told, kept from one window to the next.
  segment_framing::SegmentChains ChainsValue{{}};
  bool EndOfFileValue = true;
  bool EndedInsideRecordValue = false;
  OctetSpan RecordOctetsValue;
  SkippedStretch SkippedValue;
  std::vector<SkippedStretch> SkippedInRecordValue;
  std::string MendedValue;
  int ReadErrorValue = 0;
  std::int64_t RecordIndexValue = 0;
  std::unique_ptr<Utf8MarcRecordClass> RecordObjectValue; // created at its first use
};

// For tests of a failing disk: from now on every reader's reading of a file fails with the error
// number `error` once `octets` octets of that file have been read; a negative `octets` ends it.
void FailFileReadsAfter(std::int64_t octets, int error);

} // namespace vellum
