// The rules behind the national-authority, final-full-stop, holdings call-number and $6 linkage
// tests, on plain text: the record object's members (record_tests.cpp) walk the record and hand
// the pieces they read to these.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vellum::cataloging {

// The pieces of $6 linkage text: the tag, the occurrence number (at least two digits) and the
// rest, trimmed and led by "/" when there is any.
struct Subfield6Pieces {
  std::string tag;
  std::string sequence;
  std::string suffix;
};
Subfield6Pieces SplitSubfield6(std::string_view text);

// What the normal form of an authority record's 035 says about the record.
enum class Authority035 {
  kOther,          // not a national file's number
  kNationalNumber, // carries a national agency's code: the field itself is the answer
  kNationalPrefix, // begins like a national file's control number
};
Authority035 ClassifyAuthority035(std::string_view normalizedText);

// The full-stop codes: the stop belongs to the heading (or there is none), a digit stands before
// it, or it may be removed.
inline constexpr int kFullStopIntegral = 1;
inline constexpr int kFullStopAfterDigit = 2;
inline constexpr int kFullStopRemovable = 3;

// The code for a heading, and where (as an octet offset into the heading) the character whose
// category decided it starts in UTF-8 text; npos when no character's category was asked for.
struct FullStopVerdict {
  int code = kFullStopIntegral;
  std::size_t categoryCharacterAt = std::string_view::npos;
};
FullStopVerdict ClassifyFinalFullStop(std::string_view heading, bool utf8);

// True when a normalized holdings $h names an order or approval state instead of a shelf place.
bool NamesAcquisitionState(std::string_view normalizedCallNumber);

} // namespace vellum::cataloging
