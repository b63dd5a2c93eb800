// The national-authority, final-full-stop, holdings call-number and $6 linkage tests.
#include "cataloging/record_tests.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "cataloging/series_policies.h"
#include "charprops/case_tables.h"
#include "charprops/category_tables.h"
#include "charprops/text_walk.h"
#include "record/octets.h"
#include "record/string_utilities.h"
#include "record/utf8_marc_record.h"

namespace vellum {
namespace cataloging {
namespace {

constexpr std::string_view kNationalPrefixes = "*SH *N *NO *NR*";

// Headings whose last five characters (upper-cased) read like these end in an abbreviation. The
// last entry is only recognized in UTF-8 text.
constexpr std::array<std::string_view, 10> kFiveCharacterAbbreviations = {
    "CENT.", " A.D.", "DEPT.", " B.C.", " ESQ.", " ETC.", " INC.", " LTD.", " ARR.", " REV."};
constexpr std::size_t kMarc8AbbreviationCount = kFiveCharacterAbbreviations.size() - 1;
constexpr std::array<std::string_view, 3> kFourCharacterAbbreviations = {" DR.", " CO.", " JR."};

constexpr std::array<std::string_view, 4> kAcquisitionWords = {"ON ORDER", "IN PROCESS", "APPRO",
                                                               "YANK"};

char AsciiUpper(char octet) { return octet >= 'a' && octet <= 'z' ? octet - ('a' - 'A') : octet; }

bool Listed(std::string_view value, std::string_view const *first, std::size_t count) {
  return std::find(first, first + count, value) != first + count;
}

// The offset of the first octet of the UTF-8 character that ends just before `end`.
std::size_t CharacterStartBefore(std::string_view text, std::size_t end) {
  return octets::Utf8CharacterStart(text, end - 1);
}

// The last `count` UTF-8 characters of the text, upper-cased, with blanks in front up to `count`
// characters. Only ASCII results matter to the comparisons, so a character whose capital is not
// ASCII is kept as it stands.
std::string LastCharactersUpper(std::string_view text, std::size_t count) {
  std::size_t start = text.size();
  std::size_t taken = 0;
  for (; taken < count && start > 0; ++taken)
    start = CharacterStartBefore(text, start);
  std::string out(count - taken, ' ');
  out.reserve(count + 8);
  for (std::size_t at = start; at < text.size();) {
    const charprops::Utf8Step step = charprops::Utf8StepAt(text, at);
    const std::int32_t upper = charprops::SimpleUppercase(step.octetValue);
    if (upper >= 0 && upper < 0x80)
      out += static_cast<char>(upper);
    else
      out.append(text.substr(at, step.length));
    at += step.length;
  }
  return out;
}

// The last `count` octets upper-cased (ASCII letters only), with blanks in front up to `count`
// octets when asked.
std::string LastOctetsUpper(std::string_view text, std::size_t count, bool pad) {
  const std::size_t taken = std::min(count, text.size());
  std::string out(pad ? count - taken : 0, ' ');
  for (char octet : text.substr(text.size() - taken))
    out += AsciiUpper(octet);
  return out;
}

// The MARC-8 rules once h (at least three octets, ending with the full stop) is known; P is left
// for the shared last step.
int ClassifyMarc8(std::string_view h, std::string_view whole, std::string &p) {
  const char before = h[h.size() - 2];
  if (octets::IsAsciiDigit(before))
    return kFullStopAfterDigit;
  const char beforeThat = h[h.size() - 3];
  if (before >= 'A' && before <= 'Z' && (beforeThat == ' ' || beforeThat == '.'))
    return kFullStopIntegral;
  p = LastOctetsUpper(h, 4, true);
  if (Listed(LastOctetsUpper(h, 5, false), kFiveCharacterAbbreviations.data(),
             kMarc8AbbreviationCount))
    return kFullStopIntegral;
  // A last subfield $o reading "arr." (arranged), which the five-octet test cannot see.
  if (whole.size() >= 6 && LastOctetsUpper(whole, 6, false) == octets::SubfieldMarker('O') + "ARR.")
    return kFullStopIntegral;
  return 0;
}

int ClassifyUtf8(std::string_view h, FullStopVerdict &verdict, std::string &p) {
  const std::size_t at = CharacterStartBefore(h, h.size() - 1);
  const charprops::Utf8Step step = charprops::Utf8StepAt(h.substr(0, h.size() - 1), at);
  verdict.categoryCharacterAt = at;
  const std::string_view category = charprops::CategoryCodeOfOctetValue(step.octetValue);
  if (category == "Nd")
    return kFullStopAfterDigit;
  if ((category == "Lu" || category == "Lt") && (at == 0 || h[at - 1] == ' ' || h[at - 1] == '.'))
    return kFullStopIntegral;
  const std::string q = LastCharactersUpper(h, 5);
  p = LastCharactersUpper(h, 4); // q without its first character, however many octets it takes
  if (Listed(q, kFiveCharacterAbbreviations.data(), kFiveCharacterAbbreviations.size()))
    return kFullStopIntegral;
  return 0;
}

} // namespace

Subfield6Pieces SplitSubfield6(std::string_view text) {
  Subfield6Pieces pieces;
  pieces.tag = std::string(text.substr(0, 3));
  std::size_t at = std::min<std::size_t>(3, text.size());
  while (at < text.size() && !octets::IsAsciiDigit(text[at]))
    ++at;
  const std::size_t digits = at;
  while (at < text.size() && octets::IsAsciiDigit(text[at]))
    ++at;
  pieces.sequence = std::string(text.substr(digits, at - digits));
  if (pieces.sequence.size() < 2)
    pieces.sequence.insert(0, 2 - pieces.sequence.size(), '0');
  pieces.suffix = std::string(TrimBlanks(text.substr(at)));
  if (!pieces.suffix.empty() && pieces.suffix.front() != '/')
    pieces.suffix.insert(0, 1, '/');
  return pieces;
}

Authority035 ClassifyAuthority035(std::string_view normalizedText) {
  if (normalizedText.find("DLC") != std::string_view::npos ||
      normalizedText.find("DNLM") != std::string_view::npos)
    return Authority035::kNationalNumber;
  // Whatever the first two characters are, found anywhere in the prefix text: so "H " and "O "
  // count as well, and so does a text shorter than two characters that occurs there.
  if (kNationalPrefixes.find(normalizedText.substr(0, 2)) != std::string_view::npos)
    return Authority035::kNationalPrefix;
  return Authority035::kOther;
}

FullStopVerdict ClassifyFinalFullStop(std::string_view heading, bool utf8) {
  FullStopVerdict verdict;
  std::string_view h = heading;
  if (h.empty())
    return verdict;
  if (h.back() != '.') {
    // A full stop inside closing quotation marks counts as the final one.
    if ((h.back() != '"' && h.back() != '\'') || h.size() < 2 || h[h.size() - 2] != '.')
      return verdict;
    h.remove_suffix(1);
  }
  const std::string_view whole = h;
  const auto lastDelimiter = h.rfind(octets::kDelimiter);
  if (lastDelimiter != std::string_view::npos)
    h = TrimBlanks(h.substr(std::min(lastDelimiter + 2, h.size())));
  if (h.size() <= 2) {
    verdict.code = kFullStopRemovable;
    return verdict;
  }
  std::string p;
  const int decided = utf8 ? ClassifyUtf8(h, verdict, p) : ClassifyMarc8(h, whole, p);
  if (decided != 0)
    verdict.code = decided;
  else if (Listed(p, kFourCharacterAbbreviations.data(), kFourCharacterAbbreviations.size()))
    verdict.code = kFullStopIntegral;
  else
    verdict.code = kFullStopRemovable;
  if (utf8)
    verdict.categoryCharacterAt += static_cast<std::size_t>(h.data() - heading.data());
  return verdict;
}

bool NamesAcquisitionState(std::string_view normalizedCallNumber) {
  return std::any_of(kAcquisitionWords.begin(), kAcquisitionWords.end(), [&](std::string_view w) {
    return normalizedCallNumber.find(w) != std::string_view::npos;
  });
}

} // namespace cataloging

bool Utf8MarcRecordClass::NationalAuthorityRecord(std::string &sReturnedAuthorityStandardNumber) {
  sReturnedAuthorityStandardNumber.clear();
  if (RecordFormatCode != "A")
    return false;
  const cataloging::CursorKeeper keep(*this);
  if (FldFindFirst("010")) {
    sReturnedAuthorityStandardNumber = "010: " + FldText();
    return true;
  }
  FldMoveTop();
  while (FldFindNext("035")) {
    const cataloging::Authority035 kind = cataloging::ClassifyAuthority035(FldNorm());
    if (kind == cataloging::Authority035::kNationalNumber)
      sReturnedAuthorityStandardNumber = "035: " + FldText();
    if (kind != cataloging::Authority035::kOther)
      return true;
  }
  return FldFindFirst("040") &&
         FldText().find(octets::SubfieldMarker('a') + "DNLM") != std::string::npos;
}

Integer Utf8MarcRecordClass::IsTheFullStopAtTheEndProbablyIntegral(const std::string &sHeading) {
  const cataloging::FullStopVerdict verdict = cataloging::ClassifyFinalFullStop(sHeading, Utf8Mode);
  // The character whose category was asked for stays the character object's current one.
  if (verdict.categoryCharacterAt != std::string_view::npos)
    charprops::MakeCurrentAt(CharObj(), sHeading, verdict.categoryCharacterAt);
  return static_cast<Integer>(verdict.code);
}

bool Utf8MarcRecordClass::TestForCallNumber(const std::string &sIndicators,
                                            const std::string &sField, const std::string &sTnp) {
  std::string item;
  if (ExtractSubfield(sField, "i", item) > 0 && !NormString(item).empty())
    return true;
  std::string shelf;
  if (ExtractSubfield(sField, "h", shelf) == 0 || NormString(shelf).empty())
    return false;
  if ((!sIndicators.empty() && sIndicators[0] != '8' && sIndicators[0] != ' ') ||
      NormString(sTnp) != "QORVA")
    return true;
  if (cataloging::NamesAcquisitionState(NormString(shelf)))
    return false;
  // That database's temporary shelf numbers: two digits, a hyphen, digits, in location "tavox".
  std::string location;
  ExtractSubfield(sField, "b", location);
  return !(location == "tavox" && shelf.find('-') == 2 && CharIsNumeric(SafeMid(shelf, 1, 1)) &&
           CharIsNumeric(SafeMid(shelf, 2, 1)) && CharIsNumeric(SafeMid(shelf, 4, 1)));
}

void Utf8MarcRecordClass::IdentifySubfield6Pieces(const std::string &sIncomingSubfield6Text,
                                                  std::string &sReturnTag,
                                                  std::string &sReturnSequence,
                                                  std::string &sReturnSuffix) {
  cataloging::Subfield6Pieces pieces = cataloging::SplitSubfield6(sIncomingSubfield6Text);
  sReturnTag = std::move(pieces.tag);
  sReturnSequence = std::move(pieces.sequence);
  sReturnSuffix = std::move(pieces.suffix);
}

} // namespace vellum
