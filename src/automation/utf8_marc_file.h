// The file reader: steps through a file of ISO 2709 record texts, plain (each record led by its
// own 5-digit length) or segmented (each record cut into segments led by a 5-character segment
// control word), and hands out one record text per call. It loads nothing into a caller's record
// object; its own record object serves only for the record terminator and the character-set
// verdict on single records.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "vellumcrafter/automation_types.h"

namespace vellum {

class Utf8MarcRecordClass;

class Utf8MarcFileClass {
public:
  Utf8MarcFileClass();
  ~Utf8MarcFileClass(); // closes the open file
  Utf8MarcFileClass(const Utf8MarcFileClass &) = delete;
  Utf8MarcFileClass &operator=(const Utf8MarcFileClass &) = delete;

  // Closes any open file, then opens the named one and decides whether it is segmented. A file
  // that cannot be opened, or is too short to hold a leader, leaves no file open; nothing is
  // reported (the caller sees EndOfFile() still True).
  void OpenFile(const std::string &sMarcFileName);
  // True with the next record text in sRecord; False with sRecord "" when no file is open or no
  // further record can be read, which also closes the file. bDebug changes nothing.
  bool ReadNextRecord(std::string &sRecord, bool bDebug = false);
  void CloseFile();
  // The character-set code of the whole file: "M", "O", "V" or "U"; "M" with no file open. The
  // reader is left where it was: the next read returns the record it would have returned.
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
  // True when the last ReadNextRecord found no record because the file ended inside one: a
  // length field, a body shorter than its stated length and without a record terminator (one
  // that ends with its terminator is returned, cut there), or a segmented record whose closing
  // segment never came. The read itself stays silent and drops the partial text; this lets a
  // host name the loss. False again at the next OpenFile or ReadNextRecord.
  bool EndedInsideRecord() const;
  // The damaged stretch that the last ReadNextRecord passed over before the record it returned,
  // or before the end of the file: octets that begin as a record but are none. In a plain file,
  // a record text whose stated length holds no record terminator (the length stops short of it)
  // is no record: the read passes over it up to the next record that starts well (its
  // five digits state a length that ends on a record terminator), or up to its terminator, or to
  // the end of the file; records so damaged one after the other make one stretch. In a segmented
  // file, segments whose data begins with no record length are passed over up to the next record.
  // An empty reason: nothing was passed over. Cleared at the next OpenFile or ReadNextRecord.
  const SkippedStretch &Skipped() const;

private:
  class BufferedInput;

  bool ReadNextPlainRecord(std::string &sRecord);
  // Passes over a plain record text that holds no record terminator (the caller has read its
  // length field and body, which start at `start`), up to the next record that starts well or
  // past the next terminator, adding the octets to the stretch skipped. False when the file ends
  // first.
  bool SkipDamagedRecord(std::string &text, std::int64_t start);
  void NoteSkipped(std::int64_t first, std::int64_t last, const std::string &reason);
  bool ReadNextSegmentedRecord(std::string &sRecord);
  void SniffSegmentedFile();
  // Empties sRecord and closes the file: the end of a read that finds no record, noting whether
  // the file ended inside one.
  bool EndOfInput(std::string &sRecord, bool insideRecord);
  void CountRecordReturned();
  Utf8MarcRecordClass &RecordObject();

  std::string MarcFileNameValue;
  std::unique_ptr<BufferedInput> Input; // the open file; null when no file is open
  bool FileIsSegmentedValue = false;
  bool EndOfFileValue = true;
  bool EndedInsideRecordValue = false;
  SkippedStretch SkippedValue;
  std::int64_t RecordIndexValue = 0;
  std::unique_ptr<Utf8MarcRecordClass> RecordObjectValue; // created at its first use
};

} // namespace vellum
