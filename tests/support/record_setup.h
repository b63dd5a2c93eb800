// Record objects put into the states tests start from, through the record's own operations: a
// record that holds nothing yet in a given character set, a record of a given format, a record
// with every order flag set.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"

namespace vellum::test_support {

// A record that holds nothing loaded yet, in the character set given: what is added to it next
// is taken to be in that set, and the mode (UTF-8 or octets) follows it.
inline void HeldIn(Utf8MarcRecordClass &record, const std::string &set) {
  record.CharacterSetOut(set);
}

// The type of record (leader/06) that gives a format letter, and leader/07 for the serial.
inline std::string TypeOfRecordFor(const std::string &format) {
  if (format == "A")
    return "z";
  if (format == "H")
    return "x";
  if (format == "S")
    return "as";
  if (format == "D")
    return "m";
  if (format == "M")
    return "c";
  if (format == "P")
    return "e";
  if (format == "F")
    return "g";
  if (format == "U")
    return "p";
  if (format == "Q")
    return "q";
  if (format == "W")
    return "w";
  if (format == "B")
    return "am";
  return "?"; // a type of record without a format letter of its own: the group of other formats
}

// Gives the record the format letter through its leader, keeping the rest of the leader (a
// record without one gets a blank leader of MARC-8 text): the type of record goes in from blank,
// which every type may follow.
inline void OfFormat(Utf8MarcRecordClass &record, const std::string &format) {
  std::string leader = record.Leader();
  if (leader.size() != 24)
    leader = "00000n    2200000   4500";
  leader[6] = ' ';
  leader[7] = ' ';
  record.Leader(leader);
  const std::string type = TypeOfRecordFor(format);
  record.ChangeLeaderValue(6, type);
  if (type == "?") {
    ASSERT_EQ(FormatGroupOf(record.MarcRecordFormat()), FormatGroupOf(format));
  } else {
    ASSERT_EQ(record.MarcRecordFormat(), format);
  }
}

// A book record with its 245 before its 100 and the 245's $c before its $a.
inline std::string OutOfOrderBookRecord() {
  return BuildRecordText(kBookLeader, {{"001", "ocm00000001"},
                                       {"245", "10" + kSf + "cJohn Smith." + kSf + "aA title /"},
                                       {"100", "1 " + kSf + "aSmith, John."}});
}

// A loaded record with every order flag set, each by the operation that sets it: the load, told
// to make no change, reports the fields and subfields out of order; a field then added before
// the others is moved into place, and another one's subfields into their order.
inline void SetEveryOrderFlag(Utf8MarcRecordClass &record) {
  const bool makeNoChange = record.MakeNoChange();
  record.MakeNoChange(true);
  record.MarcRecordIn(OutOfOrderBookRecord());
  record.MakeNoChange(false);
  record.FldAdd("020", "  ", Marc("$aisbn"));
  record.FldAdd("700", "1 ", Marc("$d1900-$aJones, Ann,"));
  record.MakeNoChange(makeNoChange);
  ASSERT_TRUE(record.FldsOutOfOrder());
  ASSERT_TRUE(record.SubfieldsOutOfOrder());
  ASSERT_TRUE(record.MarcRecordModified());
  ASSERT_TRUE(record.FldOrderChanged());
  ASSERT_TRUE(record.SfdOrderChanged());
  ASSERT_NE(record.FldsWithSfdsOutOfOrder(), "");
}

} // namespace vellum::test_support
