// Indirect geographic subdivisions: a heading "Place (Larger place)" becomes
// $z Larger place $z Place, with abbreviated larger places spelled out.
#include "cataloging/place_names.h"

#include <algorithm>
#include <cstdint>

#include "charprops/case_tables.h"
#include "record/octets.h"
#include "record/string_utilities.h"
#include "record/utf8_marc_record.h"

namespace vellum {
namespace cataloging {
namespace {

// These match anywhere in the normal form, so "GRAND DUCHY" and "UNITED KINGDOM" both count as
// jurisdictions.
constexpr std::array<std::string_view, 3> kJurisdictionWordsWithin{"KINGDOM", "EXTINCT", "DUCHY"};
// These must equal the whole normal form. "NEW YORK STATE" therefore is no jurisdiction word and
// can still reach its key in the place table.
constexpr std::array<std::string_view, 5> kJurisdictionWordsWhole{"LAKE", "TOWN", "TOWNSHIP",
                                                                  "REGION", "STATE"};

// "place (qualifier)" for a place that keeps a jurisdiction word as its own qualifier.
std::string WithQualifier(std::string_view place, std::string_view qualifier) {
  std::string out;
  // The 3 covers the blank and the two parentheses.
  out.reserve(place.size() + qualifier.size() + 3);
  out.append(place);
  out += " (";
  out.append(qualifier);
  out += ')';
  return out;
}

} // namespace

const PlaceRow *FindPlace(char groupLetter, std::string_view normalForm) {
  if (groupLetter == 0)
    return nullptr;
  for (const PlaceRow &row : kPlaceRows) {
    if (row.group.find(groupLetter) == std::string_view::npos)
      continue;
    // Rows with fewer than three keys leave the remaining slots empty; skipping those keeps an
    // empty normal form from matching the first row of the group.
    for (std::string_view key : row.keys)
      if (!key.empty() && key == normalForm)
        return &row;
  }
  return nullptr;
}

void ExpandPlace(std::string &qualifier, char groupLetter, std::string_view qualifierNormalForm,
                 std::string_view heading, std::string &place, bool australianPractice, bool utf8) {
  const PlaceRow *row = FindPlace(groupLetter, qualifierNormalForm);
  if (row == nullptr)
    return;
  switch (row->kind) {
  case PlaceKind::kOrdinary:
    qualifier = row->fullName;
    break;
  case PlaceKind::kQuebec:
    qualifier = utf8 ? kQuebecProvinceUtf8 : kQuebecProvinceMarc8;
    break;
  case PlaceKind::kDistrictOfColumbia:
    // With the qualifier emptied, IndirectSubdivision writes one subdivision: "Washington (D.C.)"
    // stays whole after a single $z.
    qualifier.clear();
    place = heading;
    break;
  case PlaceKind::kAustralian:
    // "Sydney (N.S.W.)" gives New South Wales then Sydney under Australian practice, otherwise
    // Australia then "Sydney (N.S.W.)", so the state is still named in the place.
    if (australianPractice) {
      qualifier = row->fullName;
    } else {
      qualifier = "Australia";
      place = heading;
    }
    break;
  }
}

bool IsJurisdictionWord(std::string_view normalForm) {
  const auto within = [normalForm](std::string_view word) {
    return normalForm.find(word) != std::string_view::npos;
  };
  return std::any_of(kJurisdictionWordsWithin.begin(), kJurisdictionWordsWithin.end(), within) ||
         std::find(kJurisdictionWordsWhole.begin(), kJurisdictionWordsWhole.end(), normalForm) !=
             kJurisdictionWordsWhole.end();
}

// Splits at the first parenthesis, settles jurisdiction words, then lets expand rewrite both
// parts: "Phoenix (Ariz.)" becomes $z Arizona $z Phoenix. A qualifier that expand leaves alone is
// written as it stands.
std::string IndirectSubdivision(std::string_view heading, char delimiter,
                                const NormalFormOf &normalForm, const PlaceExpander &expand) {
  // The heading is the $a subfield alone: later subfields are no part of the place's name.
  std::string_view text = heading;
  const char subfieldA[] = {delimiter, 'a'};
  // Without a delimiter and "a" the whole heading is taken as the place text.
  if (const auto at = heading.find(std::string_view(subfieldA, 2)); at != std::string_view::npos) {
    text = heading.substr(at + 2);
    text = text.substr(0, text.find(delimiter));
  }
  const std::string headingText(TrimBlanks(text));
  const std::string zMarker{delimiter, 'z'};
  const auto paren = headingText.find('(');
  if (paren == std::string::npos)
    return zMarker + headingText;

  // The qualifier keeps its blanks: " N.Y." is no abbreviation of a larger place.
  std::string qualifier = headingText.substr(paren + 1);
  std::string place(TrimBlanks(std::string_view(headingText).substr(0, paren)));
  if (!qualifier.empty() && qualifier.back() == ')')
    qualifier.pop_back();

  // A jurisdiction word on either side of the colon moves to the place, and the other side becomes
  // the larger place: "Salem (Town : N.Y.)" gives place "Salem (Town)" and qualifier "N.Y.", later
  // "New York (State)". If neither side is such a word, the qualifier stays whole, colon included.
  if (const auto colon = qualifier.find(" :"); colon != std::string::npos) {
    const std::string first(TrimBlanks(std::string_view(qualifier).substr(0, colon)));
    const std::string second(TrimBlanks(std::string_view(qualifier).substr(colon + 2)));
    if (IsJurisdictionWord(normalForm(first))) {
      place = WithQualifier(place, first);
      qualifier = second;
    } else if (IsJurisdictionWord(normalForm(second))) {
      place = WithQualifier(place, second);
      qualifier = first;
    }
  } else if (IsJurisdictionWord(normalForm(qualifier))) {
    // This result carries no $z marker, unlike the others, so a caller cannot count on one at the
    // front.
    return headingText;
  }

  // Must run before the output is built, since it may replace the place as well as the qualifier.
  expand(qualifier, headingText, place);
  std::string out;
  out.reserve(qualifier.size() + place.size() + 4);
  // Empty for the District of Columbia or for empty parentheses; a bare $z must not be written.
  if (!qualifier.empty()) {
    out += zMarker;
    out += qualifier;
  }
  out += zMarker;
  out += place;
  return out;
}

char QualifierGroupLetter(std::string_view qualifier, bool utf8) {
  if (qualifier.empty())
    return 0;
  const std::size_t length = utf8 ? octets::Utf8CharacterLength(qualifier, 0) : 1;
  std::int32_t upper = 0;
  if (length == 1) {
    const char c = qualifier.front();
    // A MARC-8 octet from 80 up fails the A to Z test below whether char is signed or not.
    upper = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
  } else {
    // The simple case mapping, read here so that the record's current character stays as it
    // was; a dotless i groups with I.
    std::uint32_t octetValue = 0;
    // Packs the UTF-8 octets with the first one highest: C4 B1 becomes 0xC4B1, the form in which
    // the case table is asked.
    for (std::size_t i = 0; i < length; ++i)
      octetValue = (octetValue << 8) | static_cast<unsigned char>(qualifier[i]);
    upper = charprops::SimpleUppercase(octetValue);
  }
  return upper >= 'A' && upper <= 'Z' ? static_cast<char>(upper) : 0;
}

} // namespace cataloging

void Utf8MarcRecordClass::ExpandPlaceAbbreviation(std::string &sZ2, const std::string &sOldField,
                                                  std::string &sField) {
  // A digit, a leading blank or other character outside A to Z ends here, before the qualifier is
  // normalized, and leaves both texts unchanged.
  const char group = cataloging::QualifierGroupLetter(sZ2, Utf8Mode);
  if (group == 0)
    return;
  cataloging::ExpandPlace(sZ2, group, NormString(sZ2, true), sOldField, sField, AustralianPractice,
                          Utf8Mode);
}

std::string Utf8MarcRecordClass::IndirectSubdivisionForm(std::string &sHeading) {
  // at(0) throws std::out_of_range if the delimiter text is empty.
  return cataloging::IndirectSubdivision(
      sHeading, CharObj().MarcDelimiter().at(0),
      [this](const std::string &text) { return NormString(text, true); },
      [this](std::string &qualifier, const std::string &heading, std::string &place) {
        ExpandPlaceAbbreviation(qualifier, heading, place);
      });
}

bool Utf8MarcRecordClass::IndirectSubdivisionFormIsJurisdiction(std::string &sIn) {
  // The text is not normalized here: "LAKE" is recognized, "Lake" is not.
  return cataloging::IsJurisdictionWord(sIn);
}

} // namespace vellum
