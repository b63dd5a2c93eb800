// The record tests that read stored ISO 2709 record text, and the party tests of the series
// practice fields (642, 644, 645, 646) of a series authority record, on plain text; the record
// object's members (series_policies.cpp) walk the record and hand the pieces to these.
#pragma once

#include <string>
#include <string_view>

namespace vellum::cataloging {

// Lines for the fields whose subfields do not begin as the tag's rules expect: bibliographic
// headings ("a", after "6" or "8") for the format letters B, D, F, M, P, S and U, authority
// 1XX/4XX/5XX fields for "A"; "" for any other letter. Lines are joined by CR LF.
std::string LeadingSubfieldMessages(std::string_view recordText, char formatLetter);

// Lines for the data fields in which a delimiter is followed by a blank, one line per field.
std::string BlankSubfieldCodeMessages(std::string_view recordText);

// True when the field with this tag is to be examined under the tag list ("" examines all; a
// list shorter than three characters names no tag and examines all too).
bool TagListed(std::string_view tagList, std::string_view tag);

// Party tests on the text of a $5.
bool IsDlcParty(std::string_view subfield5);
bool IsDpccParty(std::string_view subfield5);
// Where the $5's key ("5" and its code, cut before "-") stands in the local $5 list, as an
// offset; npos when the list holds no entry that begins with the code.
std::size_t LocalPartyAt(std::string_view localSubfield5List, std::string_view subfield5);
// True when no institution code begins with the $5's code (cut before "-", or failing that "/").
bool IsForeignParty(std::string_view subfield5, std::string_view institutionCodes);

// Restores the current field and subfield of a record on every way out of a scope.
template <class Record> class CursorKeeper {
public:
  explicit CursorKeeper(Record &record)
      : record_(record), field_(record.FldPointer()), subfield_(record.SfdPointer()) {}
  ~CursorKeeper() {
    record_.FldPointer(field_);
    record_.SfdPointer(subfield_);
  }
  CursorKeeper(const CursorKeeper &) = delete;
  CursorKeeper &operator=(const CursorKeeper &) = delete;

private:
  Record &record_;
  decltype(record_.FldPointer()) field_;
  decltype(record_.SfdPointer()) subfield_;
};

} // namespace vellum::cataloging
