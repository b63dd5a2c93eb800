// Changing the leader, and the format letter that leader/06-07 give the record.
//
// The leader is 24 octets once a record is loaded or started, and every change keeps it so. A
// change of leader/06 may not turn a record into one of another kind; a change of leader/09
// switches the output character set with it.
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "record/octets.h"
#include "record/record_text_format.h"
#include "record/serial_leader.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

using record_text::kLeaderLength;

constexpr std::string_view kBibliographicTypes = "acdefgijkmoprt";
constexpr std::string_view kHoldingsTypes = "uvxy";

bool Holds(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

// Whether leader/06 may change from one type of record to another: only within the
// bibliographic types and within the holdings types; from any other type not at all.
bool MayChangeTypeOfRecord(char current, char proposed) {
  if (Holds(kBibliographicTypes, current))
    return Holds(kBibliographicTypes, proposed);
  if (Holds(kHoldingsTypes, current))
    return Holds(kHoldingsTypes, proposed);
  return false;
}

// The format letter of a type of record other than "a" and "t".
std::string FormatLetterOfType(char type) {
  switch (type) {
  case 'c':
  case 'd':
  case 'i':
  case 'j':
    return "M";
  case 'e':
  case 'f':
    return "P";
  case 'g':
  case 'k':
  case 'o':
  case 'r':
    return "F";
  case 'm':
    return "D";
  case 'b':
  case 'p':
    return "U";
  case 'u':
  case 'v':
  case 'x':
  case 'y':
    return "H";
  case 'z':
    return "A";
  case 'q':
    return "Q";
  case 'w':
    return "W";
  default:
    return "?";
  }
}

} // namespace

void Utf8MarcRecordClass::Leader(const std::string &vNewValue) {
  if (vNewValue.size() < kLeaderLength ||
      octets::HoldsSeparator(std::string_view(vNewValue).substr(0, kLeaderLength)))
    return;
  // The positions that carry meaning go through ChangeLeaderValue for its guards and effects.
  for (const Integer position : {5, 6, 7, 8, 9, 17, 18, 19}) {
    ChangeLeaderValue(position, vNewValue.substr(static_cast<std::size_t>(position), 1));
  }
  // The whole value lands, so a refused change of 06 is in the leader all the same.
  RecordLeader = vNewValue.substr(0, kLeaderLength);
}

void Utf8MarcRecordClass::ChangeLeaderValue(Integer iStartingPosition,
                                            const std::string &sNewLeaderValue) {
  const std::size_t n = sNewLeaderValue.size();
  if (iStartingPosition < 0 || n < 1 || RecordLeader.size() < kLeaderLength ||
      octets::HoldsSeparator(sNewLeaderValue))
    return;
  const auto position = static_cast<std::size_t>(iStartingPosition);
  if (position + n > kLeaderLength)
    return;
  // A longer value that covers a position with meaning gets that position's guard and effects,
  // as a change of the position alone would.
  const auto covers = [position, n](std::size_t at) { return position <= at && at < position + n; };
  if (covers(6) && RecordLeader[6] != ' ' &&
      !MayChangeTypeOfRecord(RecordLeader[6], sNewLeaderValue[6 - position])) {
    return;
  }

  const char codingSchemeBefore = RecordLeader[9];
  RecordLeader.replace(position, n, sNewLeaderValue);
  if (covers(9) && RecordLeader[9] != codingSchemeBefore) {
    if (RecordLeader[9] == 'a') {
      CharacterSetOut("U");
    } else {
      // Only "a" (UTF-8) and a blank (MARC-8) are coding schemes.
      RecordLeader[9] = ' ';
      CharacterSetOut(NonUnicodeCharacterSet);
    }
  }
  if (covers(6) || covers(7))
    RecordFormatCode = SetFormatCode("");
}

std::string Utf8MarcRecordClass::SetFormatCode(const std::string &sMarcLeader) const {
  const bool ownLeader = sMarcLeader.empty();
  const std::string &text = ownLeader ? RecordLeader : sMarcLeader;
  // A short value is leader/06 itself, optionally followed by leader/07.
  const std::size_t typeAt = ownLeader || text.size() >= kLeaderLength ? 6 : 0;
  if (typeAt >= text.size())
    return "?";
  const char type = text[typeAt];
  if (type == 'a' || type == 't') {
    return SerialBibliographicRecord(sMarcLeader) ? "S" : "B";
  }
  return FormatLetterOfType(type);
}

bool Utf8MarcRecordClass::SerialBibliographicRecord(const std::string &sLeader) const {
  return sLeader.empty() ? record_text::IsSerialBibliographicLeader(RecordLeader)
                         : record_text::IsSerialLeaderValue(sLeader);
}

} // namespace vellum
