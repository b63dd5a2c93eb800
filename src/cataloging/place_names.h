// Place names in geographic headings: the table of abbreviated qualifiers and their full names,
// the words that make a qualifier a kind of jurisdiction, and the indirect subdivision form
// ($z larger place $z place) of a heading.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace vellum::cataloging {

enum class PlaceKind {
  kOrdinary,           // the key spells out as the full name
  kAustralian,         // under the state or territory, or under Australia (AustralianPractice)
  kDistrictOfColumbia, // no larger place: the whole heading is the one subdivision
  kQuebec,             // the full name carries an accented letter in the record's own encoding
};

// A qualifier is looked up only among the rows of the group of its first letter; the keys are
// normal forms (upper case, punctuation blanked, blanks collapsed and trimmed).
struct PlaceRow {
  std::string_view group;
  std::array<std::string_view, 3> keys;
  std::string_view fullName;
  PlaceKind kind;
};

// clang-format off
inline constexpr std::array<PlaceRow, 71> kPlaceRows{{
    // group    keys                                      full name                           kind
    {"ABCD",  {"A C T", "ACT"},                          "Australian Capital Territory",     PlaceKind::kAustralian},
    {"ABCD",  {"ALA"},                                   "Alabama",                          PlaceKind::kOrdinary},
    {"ABCD",  {"ALTA"},                                  "Alberta",                          PlaceKind::kOrdinary},
    {"ABCD",  {"ARIZ"},                                  "Arizona",                          PlaceKind::kOrdinary},
    {"ABCD",  {"ARK"},                                   "Arkansas",                         PlaceKind::kOrdinary},
    {"ABCD",  {"B C", "BC"},                             "British Columbia",                 PlaceKind::kOrdinary},
    {"ABCD",  {"CAL", "CALIF"},                          "California",                       PlaceKind::kOrdinary},
    {"ABCD",  {"COLO"},                                  "Colorado",                         PlaceKind::kOrdinary},
    {"ABCD",  {"CONN"},                                  "Connecticut",                      PlaceKind::kOrdinary},
    {"ABCD",  {"D C", "DC"},                             "",                                 PlaceKind::kDistrictOfColumbia},
    {"ABCD",  {"DEL"},                                   "Delaware",                         PlaceKind::kOrdinary},
    {"EFGHI", {"FLA"},                                   "Florida",                          PlaceKind::kOrdinary},
    {"EFGHI", {"GA"},                                    "Georgia",                          PlaceKind::kOrdinary},
    {"EFGHI", {"ILL"},                                   "Illinois",                         PlaceKind::kOrdinary},
    {"EFGHI", {"IND"},                                   "Indiana",                          PlaceKind::kOrdinary},
    {"JKL",   {"KAN"},                                   "Kansas",                           PlaceKind::kOrdinary},
    {"JKL",   {"KY"},                                    "Kentucky",                         PlaceKind::kOrdinary},
    {"JKL",   {"LA"},                                    "Louisiana",                        PlaceKind::kOrdinary},
    {"M",     {"ME"},                                    "Maine",                            PlaceKind::kOrdinary},
    {"M",     {"MAN"},                                   "Manitoba",                         PlaceKind::kOrdinary},
    {"M",     {"MD"},                                    "Maryland",                         PlaceKind::kOrdinary},
    {"M",     {"MASS"},                                  "Massachusetts",                    PlaceKind::kOrdinary},
    {"M",     {"MICH"},                                  "Michigan",                         PlaceKind::kOrdinary},
    {"M",     {"MINN"},                                  "Minnesota",                        PlaceKind::kOrdinary},
    {"M",     {"MISS"},                                  "Mississippi",                      PlaceKind::kOrdinary},
    {"M",     {"MO"},                                    "Missouri",                         PlaceKind::kOrdinary},
    {"M",     {"MONT"},                                  "Montana",                          PlaceKind::kOrdinary},
    {"N",     {"NEB"},                                   "Nebraska",                         PlaceKind::kOrdinary},
    {"N",     {"NEV"},                                   "Nevada",                           PlaceKind::kOrdinary},
    {"N",     {"N B", "NB"},                             "New Brunswick",                    PlaceKind::kOrdinary},
    {"N",     {"N H", "NH"},                             "New Hampshire",                    PlaceKind::kOrdinary},
    {"N",     {"N J", "NJ"},                             "New Jersey",                       PlaceKind::kOrdinary},
    {"N",     {"N L", "NL"},                             "Newfoundland and Labrador",        PlaceKind::kOrdinary},
    {"N",     {"N M", "NM"},                             "New Mexico",                       PlaceKind::kOrdinary},
    {"N",     {"N Y", "NY", "NEW YORK STATE"},           "New York (State)",                 PlaceKind::kOrdinary},
    {"N",     {"N Z", "NZ"},                             "New Zealand",                      PlaceKind::kOrdinary},
    {"N",     {"NFLD"},                                  "Newfoundland",                     PlaceKind::kOrdinary},
    {"N",     {"N C", "NC"},                             "North Carolina",                   PlaceKind::kOrdinary},
    {"N",     {"N D", "ND"},                             "North Dakota",                     PlaceKind::kOrdinary},
    {"N",     {"N S", "NS"},                             "Nova Scotia",                      PlaceKind::kOrdinary},
    {"N",     {"N S W", "NSW"},                          "New South Wales",                  PlaceKind::kAustralian},
    {"N",     {"N T"},                                   "Northern Territory",               PlaceKind::kAustralian},
    {"N",     {"N W T", "NWT"},                          "Northwest Territories",            PlaceKind::kOrdinary},
    {"OPQR",  {"OKLA"},                                  "Oklahoma",                         PlaceKind::kOrdinary},
    {"OPQR",  {"ONT"},                                   "Ontario",                          PlaceKind::kOrdinary},
    {"OPQR",  {"OR"},                                    "Oregon",                           PlaceKind::kOrdinary},
    {"OPQR",  {"PA"},                                    "Pennsylvania",                     PlaceKind::kOrdinary},
    {"OPQR",  {"P E I", "PEI"},                          "Prince Edward Island",             PlaceKind::kOrdinary},
    {"OPQR",  {"P R", "PR"},                             "Puerto Rico",                      PlaceKind::kOrdinary},
    {"OPQR",  {"QLD"},                                   "Queensland",                       PlaceKind::kAustralian},
    {"OPQR",  {"QUEBEC"},                                "",                                 PlaceKind::kQuebec},
    {"OPQR",  {"R I", "RI"},                             "Rhode Island",                     PlaceKind::kOrdinary},
    {"OPQR",  {"RUSSIA"},                                "Russia (Federation)",              PlaceKind::kOrdinary},
    {"STU",   {"S AUST", "SAUST"},                       "South Australia",                  PlaceKind::kAustralian},
    {"STU",   {"SASK"},                                  "Saskatchewan",                     PlaceKind::kOrdinary},
    {"STU",   {"S C", "SC"},                             "South Carolina",                   PlaceKind::kOrdinary},
    {"STU",   {"S D", "SD"},                             "South Dakota",                     PlaceKind::kOrdinary},
    {"STU",   {"T H"},                                   "Hawaii",                           PlaceKind::kOrdinary},
    {"STU",   {"TAS"},                                   "Tasmania",                         PlaceKind::kAustralian},
    {"STU",   {"TENN"},                                  "Tennessee",                        PlaceKind::kOrdinary},
    {"STU",   {"TEX"},                                   "Texas",                            PlaceKind::kOrdinary},
    {"VWXYZ", {"VT"},                                    "Vermont",                          PlaceKind::kOrdinary},
    {"VWXYZ", {"V I", "VI"},                             "Virgin Islands",                   PlaceKind::kOrdinary},
    {"VWXYZ", {"VA"},                                    "Virginia",                         PlaceKind::kOrdinary},
    {"VWXYZ", {"VIC"},                                   "Victoria",                         PlaceKind::kAustralian},
    {"VWXYZ", {"WASH"},                                  "Washington (State)",               PlaceKind::kOrdinary},
    {"VWXYZ", {"W A", "WA"},                             "Western Australia",                PlaceKind::kAustralian},
    {"VWXYZ", {"W VA", "WVA"},                           "West Virginia",                    PlaceKind::kOrdinary},
    {"VWXYZ", {"WIS"},                                   "Wisconsin",                        PlaceKind::kOrdinary},
    {"VWXYZ", {"WYO"},                                   "Wyoming",                          PlaceKind::kOrdinary},
    {"VWXYZ", {"YUKON", "YUKON TERRITORY"},              "Yukon",                            PlaceKind::kOrdinary},
}};
// clang-format on

// "Québec (Province)" in each of the record's encodings: MARC-8 puts the combining acute before
// its base letter, UTF-8 after it.
inline constexpr std::string_view kQuebecProvinceMarc8 = "Qu\xE2"
                                                         "ebec (Province)";
inline constexpr std::string_view kQuebecProvinceUtf8 = "Que\xCC\x81"
                                                        "bec (Province)";

// The group letter of a qualifier (UTF-8 or MARC-8 text): its first character upper-cased when
// that is one of A to Z, else 0 (the qualifier belongs to no group).
char QualifierGroupLetter(std::string_view qualifier, bool utf8);

// The row whose group holds the letter and whose keys hold the normal form; nullptr for none.
const PlaceRow *FindPlace(char groupLetter, std::string_view normalForm);

// Spells out a qualifier by the table. heading is the whole heading text and place the place
// part, which the D.C. and Australian rows replace; a qualifier not in the table is left as it is.
void ExpandPlace(std::string &qualifier, char groupLetter, std::string_view qualifierNormalForm,
                 std::string_view heading, std::string &place, bool australianPractice, bool utf8);

// True for a normalized, upper-case qualifier that names a kind of jurisdiction rather than a
// larger place. Exact and case-sensitive.
bool IsJurisdictionWord(std::string_view normalForm);

// The record's normal form of a text (upper case, punctuation blanked, blanks collapsed, trimmed).
using NormalFormOf = std::function<std::string(const std::string &)>;
// Spells out (qualifier, heading text, place) as ExpandPlace does, for the record's encoding.
using PlaceExpander = std::function<void(std::string &, const std::string &, std::string &)>;

// The indirect subdivision form of a heading: $z larger place $z place, $z place alone, or the
// heading text itself when its qualifier is a kind of jurisdiction.
std::string IndirectSubdivision(std::string_view heading, char delimiter,
                                const NormalFormOf &normalForm, const PlaceExpander &expand);

} // namespace vellum::cataloging
