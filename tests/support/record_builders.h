// Record text for tests: the separators, field text written with "$" for the subfield delimiter,
// and ISO 2709 record text with a correct directory, base address and record length, so that each
// test states only the leader and the fields it cares about.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vellum::test_support {

inline const std::string kSf = "\x1F"; // subfield delimiter
inline const std::string kFt = "\x1E"; // field terminator
inline const std::string kRt = "\x1D"; // record terminator

// Field text from a readable form: each "$" becomes the subfield delimiter.
inline std::string Marc(std::string_view readable) {
  std::string text(readable);
  for (char &c : text) {
    if (c == '$')
      c = kSf[0];
  }
  return text;
}

// The readable form of field text: each subfield delimiter becomes "$".
inline std::string Shown(std::string text) {
  for (char &c : text) {
    if (c == kSf[0])
      c = '$';
  }
  return text;
}

// A MARC-8 book leader; its length and base address are filled in by BuildRecordText.
inline const std::string kBookLeader = "00000nam  2200000 a 4500";
inline const std::string kUtf8BookLeader = "00000nam a2200000 a 4500";

struct RawField {
  std::string tag;
  std::string body; // control text, or indicators and subfields; the terminator is added
};

inline std::string Digits(std::size_t value, std::size_t width) {
  std::string text(width, '0');
  for (std::size_t at = width; at-- > 0 && value != 0; value /= 10) {
    text[at] = static_cast<char>('0' + value % 10);
  }
  return text;
}

// The directory entries and data of the fields, in the order given.
inline void BuildDirectoryAndData(const std::vector<RawField> &fields, std::string &directory,
                                  std::string &data) {
  for (const RawField &field : fields) {
    const std::string body = field.body + kFt;
    directory += field.tag + Digits(body.size(), 4) + Digits(data.size(), 5);
    data += body;
  }
}

// Record text from a leader (24 octets; positions 00-04 and 12-16 are overwritten) and fields.
inline std::string BuildRecordText(const std::string &leader, const std::vector<RawField> &fields) {
  std::string directory;
  std::string data;
  BuildDirectoryAndData(fields, directory, data);
  std::string text = leader + directory + kFt + data + kRt;
  text.replace(12, 5, Digits(leader.size() + directory.size() + 1, 5));
  text.replace(0, 5, Digits(text.size(), 5));
  return text;
}

// Record text whose directory is given as it stands (entries that need not fit the data).
inline std::string BuildRecordTextWithDirectory(const std::string &leader,
                                                const std::string &directory,
                                                const std::string &data) {
  std::string text = leader + directory + kFt + data + kRt;
  text.replace(12, 5, Digits(leader.size() + directory.size() + 1, 5));
  text.replace(0, 5, Digits(text.size(), 5));
  return text;
}

// A record of one control field, just long enough to be acceptable.
inline const std::string kControlNumber = "ocm00000000001";
inline std::string OneFieldRecord() {
  return BuildRecordText(kBookLeader, {{"001", kControlNumber}});
}

// A 40-octet book 008.
inline std::string Book008() {
  std::string text = "850101s1985    nyu";
  text.resize(35, ' ');
  return text + "eng d";
}

// A small book record: 001, 008, 100, 245.
inline std::string SmallBookRecord(const std::string &leader = kBookLeader) {
  return BuildRecordText(leader, {{"001", "ocm00000001"},
                                  {"008", Book008()},
                                  {"100", "1 " + kSf + "aSmith, John."},
                                  {"245", "10" + kSf + "aA title /" + kSf + "cJohn Smith."}});
}

// One segment of a segmented file: its code, its length (control word included) as four digits,
// its data.
inline std::string Segment(char code, const std::string &data) {
  return std::string(1, code) + Digits(data.size() + 5, 4) + data;
}

// A record text with the length its leader states replaced, and one without its terminator: the
// damage that files from other systems bring.
inline std::string StatingLength(std::string record, std::size_t length) {
  record.replace(0, 5, Digits(length, 5));
  return record;
}

inline std::string WithoutTerminator(std::string record) {
  record.pop_back();
  return record;
}

// The record with its base address just past the terminator of its first field, and one with
// each directory entry's length one more than its field takes: no field ends on its terminator
// read from where it states.
inline std::string WithBasePastFirstField(std::string record) {
  const std::size_t base = std::stoul(record.substr(12, 5));
  return record.replace(12, 5, Digits(record.find(kFt, base) + 1, 5));
}

inline std::string WithEveryLengthOneMore(std::string record) {
  const std::size_t directoryEnd = std::stoul(record.substr(12, 5)) - 1;
  for (std::size_t entry = 24; entry + 12 <= directoryEnd; entry += 12)
    record.replace(entry + 3, 4, Digits(std::stoul(record.substr(entry + 3, 4)) + 1, 4));
  return record;
}

} // namespace vellum::test_support
