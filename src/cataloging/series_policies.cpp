// Record tests (faulty subfields, reported as lines) and the series-practice lookups of a series
// authority record (642 numbering, 644 analysis, 645 tracing, 646 classification) by party.
#include "cataloging/series_policies.h"

#include <optional>
#include <string>
#include <string_view>

#include "record/octets.h"
#include "record/record_framing.h"
#include "record/record_text_format.h"
#include "record/string_utilities.h"
#include "record/utf8_marc_record.h"

namespace vellum {
namespace cataloging {
namespace {

constexpr std::string_view kLineBreak = "\r\n";
// The array has no closing null, so the view below is given its length of 2 outright.
constexpr char kBlankCodeOctets[] = {octets::kDelimiter, ' '};
constexpr std::string_view kBlankCode(kBlankCodeOctets, 2);

// The break goes in front of a line and not after it, so the text has no trailing break and stays
// empty when nothing is reported. The record tests rely on that: they return whether the text is
// non-empty.
void AppendLine(std::string &lines, std::string_view line) {
  if (!lines.empty())
    lines += kLineBreak;
  lines += line;
}

// A piece of the text that never reaches past its end, whatever the directory claims.
std::string_view Clamped(std::string_view text, std::size_t from, std::size_t count) {
  // substr throws when the start lies past the end of the text, so that case is answered here. A
  // count that runs too far needs no test, as substr cuts it itself.
  if (from >= text.size())
    return {};
  return text.substr(from, count);
}

// Calls visit(tag, subfields) for each whole directory entry longer than one octet, with the
// field's text after its indicators and without its terminator. The leader's base address and
// the entries are read as the load reads them; only the data is clamped to the text.
template <class Visit> void ForEachStoredField(std::string_view recordText, Visit &&visit) {
  const auto base = static_cast<std::size_t>(record_framing::BaseAddressAt(recordText, 0));
  const std::size_t leader = record_text::kLeaderLength;
  // The directory lies between the leader and the terminator just before the base address. With
  // MARC's 24-octet leader, a base of 49 leaves 49 - 1 - 24 = 24 octets, two entries of 12. A base
  // too small to leave room for an entry gives an empty directory, and the subtraction cannot
  // wrap.
  const std::string_view directory =
      base > leader + 1 ? Clamped(recordText, leader, base - 1 - leader) : std::string_view();
  // The last octet of the text, the record terminator, is left out. The test on base must come
  // first, because the unsigned subtraction would wrap for a base at or past the end.
  const std::string_view data = base < recordText.size()
                                    ? recordText.substr(base, recordText.size() - base - 1)
                                    : std::string_view();
  record_framing::WalkDirectory(directory, [&](const record_framing::DirectoryEntry &entry) {
    // Tested before the cast to an unsigned type, so a length of zero or less cannot turn into a
    // huge one.
    if (entry.length <= 1)
      return;
    // The field's text less its two indicators and its terminator.
    const auto length = static_cast<std::size_t>(entry.length);
    // An entry of length 10 at start 0 gives the 7 octets from offset 2: ten less two indicators
    // and a terminator. A length of 2 still reaches visit, with empty text, so a test can report
    // the field.
    visit(entry.tag,
          Clamped(data, static_cast<std::size_t>(entry.start) + 2, length >= 3 ? length - 3 : 0));
  });
}

// Text comparison, both ends included. It agrees with numeric order for tags of three digits, but
// a tag such as "10A" also falls between "100" and "130".
bool InRange(std::string_view tag, std::string_view low, std::string_view high) {
  return tag >= low && tag <= high;
}

// The headings whose opening subfield is tested in records other than authority records. The
// ranges stop short of some neighbours: 490, for one, lies past "440" and is not tested.
bool IsBibliographicHeadingTag(std::string_view tag) {
  return InRange(tag, "100", "130") || tag == "222" || tag == "240" || tag == "245" ||
         InRange(tag, "400", "440") || InRange(tag, "600", "651") || tag == "655" ||
         InRange(tag, "700", "740") || InRange(tag, "800", "830");
}

// The last two characters of the tag decide, so 180, 480 and 580 all expect x. Tags outside the
// four subdivision endings, such as 150 or 430, expect a.
char AuthorityExpectedCode(std::string_view tag) {
  const std::string_view last = tag.size() >= 2 ? tag.substr(tag.size() - 2) : tag;
  if (last == "80")
    return 'x';
  if (last == "81")
    return 'z';
  if (last == "82")
    return 'y';
  if (last == "85")
    return 'v';
  return 'a';
}

// The code after the delimiter at `at`; "" when the delimiter ends the text.
std::string_view CodeAfter(std::string_view subfields, std::size_t at) {
  return Clamped(subfields, at + 1, 1);
}

// Whether the subfields reach the expected code passing only allowed codes.
bool LeadsAsExpected(std::string_view subfields, char expected, std::string_view allowed) {
  // In an authority 430 with $w and then $a, w is allowed and passed over, and a ends the walk
  // with True. With $w and then $b the walk stops at b with False. Text before the first delimiter
  // is not looked at.
  for (std::size_t at = subfields.find(octets::kDelimiter); at != std::string_view::npos;
       at = subfields.find(octets::kDelimiter, at + 1)) {
    const std::string_view code = CodeAfter(subfields, at);
    if (code.empty())
      return false;
    if (code[0] == expected)
      return true;
    if (allowed.find(code[0]) == std::string_view::npos)
      return false;
  }
  // Reached when there is no delimiter, or when the allowed codes run out without the expected
  // one.
  return false;
}

} // namespace

// One line for each stored field that does not open as its tag requires. A format letter outside
// the list gives no lines; A selects the authority rules and the other letters share the
// bibliographic ones.
std::string LeadingSubfieldMessages(std::string_view recordText, char formatLetter) {
  std::string lines;
  if (recordText.empty() ||
      std::string_view("ABDFMPSU").find(formatLetter) == std::string_view::npos)
    return lines;
  const bool authority = formatLetter == 'A';
  ForEachStoredField(recordText, [&](std::string_view tag, std::string_view subfields) {
    char expected = 'a';
    std::string_view allowed = "68";
    if (authority) {
      // Headings (1xx) and tracings (4xx and 5xx) are tested; other authority fields are passed
      // over.
      if (tag.empty() || std::string_view("145").find(tag[0]) == std::string_view::npos)
        return;
      expected = AuthorityExpectedCode(tag);
      // The control subfield w may come first in a tracing but not in a 1xx heading.
      allowed = tag[0] == '1' ? "68" : "w68";
    } else if (!IsBibliographicHeadingTag(tag)) {
      return;
    }
    if (LeadsAsExpected(subfields, expected, allowed))
      return;
    // The line names the code that opens the field, not the one the walk stopped at: a 245 with $6
    // and then $b is reported with $6. Without a delimiter, or with nothing after it, the line
    // ends at the "$".
    const std::size_t first = subfields.find(octets::kDelimiter);
    const std::string_view code =
        first == std::string_view::npos ? std::string_view() : CodeAfter(subfields, first);
    std::string line(tag);
    line += " began with unexpected subfield $";
    line += code;
    AppendLine(lines, line);
  });
  return lines;
}

std::string BlankSubfieldCodeMessages(std::string_view recordText) {
  std::string lines;
  ForEachStoredField(recordText, [&](std::string_view tag, std::string_view subfields) {
    // Control fields (00x) have no subfields, so a delimiter and blank there would not be a code.
    // A field gives one line however many blank codes it holds.
    if (tag.substr(0, 2) == "00" || subfields.find(kBlankCode) == std::string::npos)
      return;
    std::string line(tag);
    line += " has 'blank' subfield";
    AppendLine(lines, line);
  });
  return lines;
}

// A list shorter than one tag, such as "*" or an empty one, admits every tag. The search is for
// plain text, so a longer list needs a separator between its tags: run together, "100245" would
// also admit 024.
bool TagListed(std::string_view tagList, std::string_view tag) {
  return tagList.size() < 3 || tagList.find(tag) != std::string_view::npos;
}

// A test of the beginning, so forms with a suffix, such as "DLC-R", count as well. Case and
// leading blanks matter here.
bool IsDlcParty(std::string_view subfield5) { return subfield5.substr(0, 3) == "DLC"; }

bool IsDpccParty(std::string_view subfield5) { return subfield5.substr(0, 4) == "DPCC"; }

// The position in the list of "5" and the code up to its hyphen: "NIC-M" is looked for as "5NIC".
// The list must therefore hold a "5" directly before each code. The key has no closing mark, so a
// code that begins a longer listed one is found too. The position itself matters to the local
// tracing policy; the other callers ask only whether there is one.
std::size_t LocalPartyAt(std::string_view localSubfield5List, std::string_view subfield5) {
  std::string key = "5";
  key += subfield5.substr(0, subfield5.find('-'));
  return localSubfield5List.find(key);
}

// True when the code is not among the institution codes. The part up to the hyphen counts, or up
// to the slash when there is no hyphen. With the codes "NIC CU", "NIC-M" is looked for as " NIC"
// and found, so it is not foreign. The blank put before the list lets its first code match like
// the rest. A blank $5 is not foreign, since a lone blank is always found.
bool IsForeignParty(std::string_view subfield5, std::string_view institutionCodes) {
  std::string_view code = TrimBlanks(subfield5);
  const std::size_t hyphen = code.find('-');
  code = code.substr(0, hyphen != std::string_view::npos ? hyphen : code.find('/'));
  // Exact comparison: each code must begin an institution code as written.
  const std::string codes = " " + std::string(institutionCodes);
  return codes.find(" " + std::string(code)) == std::string::npos;
}

} // namespace cataloging

namespace {

using cataloging::CursorKeeper;

// Gives the party test the two arguments that FirstPractice passes; the value plays no part.
bool IsDpcc(const std::string &, const std::string &subfield5) {
  return cataloging::IsDpccParty(subfield5);
}

// What a series getter takes from a practice field.
enum class SeriesValue {
  kFirstCharacter,    // of the first subfield's text
  kFirstA,            // the text of the first $a
  kFirstSubfieldText, // the whole text of the first subfield
};

// Walks the fields with the tag in record order and, in each, the $5 subfields after the one the
// value is taken from; visit(slot, value, $5 text) returns True to end the walk.
template <class Visit>
void WalkPracticeFields(Utf8MarcRecordClass &record, const std::string &tag, SeriesValue kind,
                        Visit &&visit) {
  // The walk moves the record's own field and subfield cursors, so its callers set up a
  // CursorKeeper beforehand.
  record.FldMoveTop();
  while (record.FldFindNext(tag)) {
    const bool located =
        kind == SeriesValue::kFirstA ? record.SfdFindFirst("a") : record.SfdMoveFirst();
    // Taken before the $5 search, which moves to another subfield and so changes what SfdText
    // gives. A field without the wanted subfield has an empty value but is still searched for $5.
    std::string value = located ? record.SfdText() : std::string();
    if (kind == SeriesValue::kFirstCharacter)
      value = record.SafeMid(value, 1, 1);
    while (record.SfdFindNext("5")) {
      if (visit(static_cast<Long>(record.FldPointer()), value, record.SfdText()))
        return;
    }
  }
}

// The value of the first field whose $5 passes the test (given the value and the $5 text); the
// slot goes to lSlot.
template <class Test>
std::optional<std::string> FirstPractice(Utf8MarcRecordClass &record, const std::string &tag,
                                         SeriesValue kind, Test &&test, Long &lSlot) {
  // Keeps a matching field with an empty value apart from no match at all. The DPCC getters need
  // the difference: an empty DPCC value is an answer and stops their fallbacks.
  std::optional<std::string> found;
  WalkPracticeFields(record, tag, kind,
                     [&](Long slot, const std::string &value, const std::string &subfield5) {
                       if (!test(value, subfield5))
                         return false;
                       // Written on a match and at no other time. Without one the caller's slot
                       // keeps its old value, unless the getter clears it itself.
                       lSlot = slot;
                       found = value;
                       return true;
                     });
  return found;
}

// A series authority record of a national file: 008/12 a, b, c or z (or no usable 008) and a 010.
bool NationalSeriesRecord(Utf8MarcRecordClass &record) {
  // An empty answer passes, so a record without a usable 008 is judged by its 010 alone. The
  // search for the 010 moves the field cursor, so the callers have their CursorKeeper in place
  // before this call.
  const std::string kind = record.Get008Value(12, 1);
  return (kind.empty() || kind == "a" || kind == "b" || kind == "c" || kind == "z") &&
         record.FldFindFirst("010");
}

std::string DlcPractice(Utf8MarcRecordClass &record, const std::string &tag, SeriesValue kind,
                        Long &lSlot) {
  const CursorKeeper keep(record);
  if (!NationalSeriesRecord(record))
    return "";
  const auto isDlc = [](const std::string &, const std::string &subfield5) {
    return cataloging::IsDlcParty(subfield5);
  };
  return FirstPractice(record, tag, kind, isDlc, lSlot).value_or("");
}

std::string LocalPractice(Utf8MarcRecordClass &record, const std::string &tag, SeriesValue kind,
                          Long &lSlot) {
  // Unlike the DLC lookup, this one does not ask for a national record: a local practice counts in
  // whatever record carries it.
  const CursorKeeper keep(record);
  const std::string &list = record.Cataloging().LocalSubfield5List;
  const auto isLocal = [&](const std::string &, const std::string &subfield5) {
    return cataloging::LocalPartyAt(list, subfield5) != std::string::npos;
  };
  return FirstPractice(record, tag, kind, isLocal, lSlot).value_or("");
}

} // namespace

bool Utf8MarcRecordClass::TestRecordForEmptySubfields(std::string &sReturnMessages) {
  sReturnMessages.clear();
  // The format code picks the list: A for authority, H for holdings, anything else bibliographic.
  const std::string list = RecordFormatCode == "A"   ? FieldsToTestForEmptySubfieldsAuth()
                           : RecordFormatCode == "H" ? FieldsToTestForEmptySubfieldsHold()
                                                     : FieldsToTestForEmptySubfieldsBib();
  const CursorKeeper keep(*this);
  FldMoveTop();
  while (FldMoveNext(true)) {
    const std::string tag = FldTag();
    if (FldDeleted() || tag.starts_with("00") || !cataloging::TagListed(list, tag))
      continue;
    // A field without subfields is still looked at once, as one with an empty code.
    SfdMoveFirst();
    do {
      // The normalized text decides, so a subfield that holds characters can still be reported.
      // There is one line for each such subfield, not one for each field.
      if (SfdNorm().empty())
        cataloging::AppendLine(sReturnMessages, tag + " $" + SfdCode() + " normalizes to nothing");
    } while (SfdMoveNext());
  }
  return !sReturnMessages.empty();
}

bool Utf8MarcRecordClass::TestRecordForLeadingSubfield(std::string &sReturnMessages) {
  const std::string format = MarcRecordFormat();
  // Works on the record text through its directory and not through the cursors, so no CursorKeeper
  // is needed. An empty format becomes a blank, which is not a tested format letter and so gives
  // no messages.
  sReturnMessages =
      cataloging::LeadingSubfieldMessages(MarcRecordIn(), format.empty() ? ' ' : format[0]);
  return !sReturnMessages.empty();
}

bool Utf8MarcRecordClass::TestRecordForBlankSubfieldCodes(std::string &sReturnMessages) {
  sReturnMessages = cataloging::BlankSubfieldCodeMessages(MarcRecordIn());
  return !sReturnMessages.empty();
}

// An unset list reads as "*", which TagListed takes as every tag because it is shorter than three
// characters.
std::string Utf8MarcRecordClass::FieldsToTestForEmptySubfieldsBib() const {
  return FieldsToTestForEmptySubfieldsBibText.empty() ? "*" : FieldsToTestForEmptySubfieldsBibText;
}
// "*" is stored as empty text, so asking for every field and never setting a list are the same
// state.
void Utf8MarcRecordClass::FieldsToTestForEmptySubfieldsBib(const std::string &vNewValue) {
  FieldsToTestForEmptySubfieldsBibText = vNewValue == "*" ? "" : vNewValue;
}
std::string Utf8MarcRecordClass::FieldsToTestForEmptySubfieldsHold() const {
  return FieldsToTestForEmptySubfieldsHoldText.empty() ? "*"
                                                       : FieldsToTestForEmptySubfieldsHoldText;
}
void Utf8MarcRecordClass::FieldsToTestForEmptySubfieldsHold(const std::string &vNewValue) {
  FieldsToTestForEmptySubfieldsHoldText = vNewValue == "*" ? "" : vNewValue;
}
std::string Utf8MarcRecordClass::FieldsToTestForEmptySubfieldsAuth() const {
  return FieldsToTestForEmptySubfieldsAuthText.empty() ? "*"
                                                       : FieldsToTestForEmptySubfieldsAuthText;
}
void Utf8MarcRecordClass::FieldsToTestForEmptySubfieldsAuth(const std::string &vNewValue) {
  FieldsToTestForEmptySubfieldsAuthText = vNewValue == "*" ? "" : vNewValue;
}

std::string Utf8MarcRecordClass::SeriesAnalysisPolicyDlc(Long &lReturnFieldPointer) {
  return DlcPractice(*this, "644", SeriesValue::kFirstCharacter, lReturnFieldPointer);
}
std::string Utf8MarcRecordClass::SeriesClassificationPolicyDlc(Long &lReturnFieldPointer) {
  return DlcPractice(*this, "646", SeriesValue::kFirstCharacter, lReturnFieldPointer);
}
std::string Utf8MarcRecordClass::SeriesTracingPolicyDlc(Long &lReturnFieldPointer) {
  return DlcPractice(*this, "645", SeriesValue::kFirstCharacter, lReturnFieldPointer);
}
// A numbering pattern is text such as "v. 1", so the whole of the first $a is returned where the
// other DLC getters take one character.
std::string Utf8MarcRecordClass::SeriesNumberingPatternDlc(Long &lReturnFieldPointer) {
  return DlcPractice(*this, "642", SeriesValue::kFirstA, lReturnFieldPointer);
}

// No lookup is made for a DPCC analysis practice; the slot is cleared so that it points at no
// field.
std::string Utf8MarcRecordClass::SeriesAnalysisPolicyDpcc(Long &lReturnFieldPointer) {
  lReturnFieldPointer = 0;
  return "";
}
std::string Utf8MarcRecordClass::SeriesClassificationPolicyDpcc(Long &lReturnFieldPointer) {
  lReturnFieldPointer = 0;
  return "";
}

// Three sources in order: a 645 with a DPCC $5, then the kind of series in 008/12, then the first
// 645 in which a foreign institution traces. The order decides the result, since the first source
// that answers ends the search.
std::string Utf8MarcRecordClass::SeriesTracingPolicyDpcc(Long &lReturnFieldPointer) {
  const CursorKeeper keep(*this);
  if (!NationalSeriesRecord(*this))
    return "";
  if (auto dpcc =
          FirstPractice(*this, "645", SeriesValue::kFirstCharacter, IsDpcc, lReturnFieldPointer))
    return *dpcc;
  // The failed search left the caller's slot as it was. Zero marks an answer that comes from no
  // field, such as the "n" below.
  lReturnFieldPointer = 0;
  if (Get008Value(12, 1) == "c")
    return "n";
  // A foreign practice counts only when it says to trace; one that begins with another letter is
  // passed over and the walk goes on. The whole subfield text is returned here, not just its first
  // character.
  const auto foreignTraced = [&](const std::string &value, const std::string &subfield5) {
    return value.starts_with("t") && cataloging::IsForeignParty(subfield5, InstitutionCodes);
  };
  return FirstPractice(*this, "645", SeriesValue::kFirstSubfieldText, foreignTraced,
                       lReturnFieldPointer)
      .value_or("");
}

// A DPCC pattern wins wherever its field stands in the record. Failing that, the first 642 of a
// foreign institution supplies the pattern.
std::string Utf8MarcRecordClass::SeriesNumberingPatternDpcc(Long &lReturnFieldPointer) {
  const CursorKeeper keep(*this);
  if (!NationalSeriesRecord(*this))
    return "";
  if (auto dpcc = FirstPractice(*this, "642", SeriesValue::kFirstA, IsDpcc, lReturnFieldPointer))
    return *dpcc;
  lReturnFieldPointer = 0;
  const auto foreign = [&](const std::string &, const std::string &subfield5) {
    // DLC is ruled out by name, even when the institution codes do not list it. The blanks go
    // first because IsDlcParty looks at the very start of the text.
    return !cataloging::IsDlcParty(vellum::TrimBlanks(subfield5)) &&
           cataloging::IsForeignParty(subfield5, InstitutionCodes);
  };
  return FirstPractice(*this, "642", SeriesValue::kFirstSubfieldText, foreign, lReturnFieldPointer)
      .value_or("");
}

std::string Utf8MarcRecordClass::SeriesAnalysisPolicyLocal(Long &lReturnFieldPointer) {
  return LocalPractice(*this, "644", SeriesValue::kFirstCharacter, lReturnFieldPointer);
}
std::string Utf8MarcRecordClass::SeriesClassificationPolicyLocal(Long &lReturnFieldPointer) {
  return LocalPractice(*this, "646", SeriesValue::kFirstCharacter, lReturnFieldPointer);
}
std::string Utf8MarcRecordClass::SeriesNumberingPatternLocal(Long &lReturnFieldPointer) {
  return LocalPractice(*this, "642", SeriesValue::kFirstA, lReturnFieldPointer);
}

std::string Utf8MarcRecordClass::SeriesTracingPolicyLocal(Long &lReturnFieldPointer) {
  const CursorKeeper keep(*this);
  // A $5 of the first institution code decides at once; one of a later code only when no field
  // of the first turns up.
  std::optional<std::pair<Long, std::string>> later;
  // One walk gathers both candidates, each with its slot, so the slot and the value returned
  // belong to the same field.
  std::optional<std::pair<Long, std::string>> first;
  WalkPracticeFields(*this, "645", SeriesValue::kFirstCharacter,
                     [&](Long slot, const std::string &value, const std::string &subfield5) {
                       const std::size_t at =
                           cataloging::LocalPartyAt(LocalSubfield5List, subfield5);
                       // Position 1 means that one character stands before the first "5" of the
                       // list. In "|5NIC|5CU", a $5 of "NIC" is found at 1 and one of "CU" at 6.
                       // Of the later codes the first met in the record is kept, whatever their
                       // order in the list.
                       if (at == 1)
                         first.emplace(slot, value);
                       else if (at != std::string::npos && !later)
                         later.emplace(slot, value);
                       // A later code does not end the walk, because a field further on may still
                       // name the first institution.
                       return first.has_value();
                     });
  const auto &chosen = first ? first : later;
  // With no local $5 found, the caller's slot is left untouched.
  if (!chosen)
    return "";
  lReturnFieldPointer = chosen->first;
  return chosen->second;
}

} // namespace vellum
