#include "translate/marc8_sets.h"

#include <array>
#include <initializer_list>

#include "platform/host_yield.h"
#include "record/octets.h"

namespace vellum::marc8 {
namespace {

struct NamedDesignation {
  std::string_view name;
  Designation designation;
};

// In the order in which the decoder tests them.
constexpr std::array<NamedDesignation, 30> kDesignations = {{
    {"1", {GraphicSet::kLatin, OctetShift::kNone}},
    {"s", {GraphicSet::kLatin, OctetShift::kNone}},
    {"(B", {GraphicSet::kLatin, OctetShift::kNone}},
    {"2", {GraphicSet::kGreekSymbol, OctetShift::kNone}},
    {"g", {GraphicSet::kGreekSymbol, OctetShift::kNone}},
    {"3", {GraphicSet::kSubscript, OctetShift::kNone}},
    {"b", {GraphicSet::kSubscript, OctetShift::kNone}},
    {"4", {GraphicSet::kSuperscript, OctetShift::kNone}},
    {"p", {GraphicSet::kSuperscript, OctetShift::kNone}},
    {")2", {GraphicSet::kBasicHebrew, OctetShift::kDown}},
    {"5", {GraphicSet::kBasicHebrew, OctetShift::kNone}},
    {"(2", {GraphicSet::kBasicHebrew, OctetShift::kNone}},
    {")N", {GraphicSet::kBasicCyrillic, OctetShift::kDown}},
    {"(N", {GraphicSet::kBasicCyrillic, OctetShift::kNone}},
    {"(Q", {GraphicSet::kExtendedCyrillic, OctetShift::kUp}},
    {":", {GraphicSet::kExtendedCyrillic, OctetShift::kNone}},
    {")Q", {GraphicSet::kExtendedCyrillic, OctetShift::kNone}},
    {")3", {GraphicSet::kBasicArabic, OctetShift::kDown}},
    {"7", {GraphicSet::kBasicArabic, OctetShift::kNone}},
    {"(3", {GraphicSet::kBasicArabic, OctetShift::kNone}},
    {"(4", {GraphicSet::kExtendedArabic, OctetShift::kUp}},
    {";", {GraphicSet::kExtendedArabic, OctetShift::kNone}},
    {")4", {GraphicSet::kExtendedArabic, OctetShift::kNone}},
    {")S", {GraphicSet::kBasicGreek, OctetShift::kDown}},
    {"8", {GraphicSet::kBasicGreek, OctetShift::kNone}},
    {"(S", {GraphicSet::kBasicGreek, OctetShift::kNone}},
    {"9", {GraphicSet::kEacc, OctetShift::kNone}},
    {"$1", {GraphicSet::kEacc, OctetShift::kNone}},
    {")!E", {GraphicSet::kLatin, OctetShift::kNone}},
    {"(!E", {GraphicSet::kLatin, OctetShift::kUp}},
}};

struct ShortCode {
  std::string_view code;
  std::string_view written;
};

constexpr std::array<ShortCode, 11> kShortCodes = {{
    {"1", "(B"},
    {"2", "g"},
    {"3", "b"},
    {"4", "p"},
    {"5", "(2"},
    {"6", "(N"},
    {"7", "(3"},
    {"8", "(S"},
    {"9", "$1"},
    {":", ")Q"},
    {";", ")4"},
}};

// Words of a set list that name the Latin set or one of the three small sets, which no list of
// sets names; any word found within this text is one of them.
constexpr std::string_view kUnlistedCodes = "1234sgbp";
// Words found within this text stand for the set of their first code.
constexpr std::string_view kListedCodes = "56789";

constexpr bool IsSeparator(char octet) {
  return octet == octets::kDelimiter || octet == octets::kEndOfField ||
         octet == octets::kEndOfRecord;
}

// Takes the octets of one escape sequence in turn. An octet is refused, and not taken, when the
// text ends before it or when it is a separator, which no sequence may swallow.
class SequenceReader {
public:
  SequenceReader(std::string_view text, std::size_t escapeAt)
      : text_(text), escapeAt_(escapeAt), next_(escapeAt + 1) {}

  bool Take(char &octet) {
    if (next_ >= text_.size() || IsSeparator(text_[next_]))
      return false;
    octet = text_[next_++];
    return true;
  }

  EscapeRead Refused() const { return {next_ - escapeAt_, false}; }
  EscapeRead Designated() const { return {next_ - escapeAt_, true}; }

private:
  std::string_view text_;
  std::size_t escapeAt_;
  std::size_t next_;
};

// A designation of up to three octets, built without touching the heap.
class Name {
public:
  Name(std::initializer_list<char> octets) {
    for (char octet : octets)
      octets_[size_++] = octet;
  }
  std::string_view View() const { return {octets_.data(), size_}; }

private:
  std::array<char, 3> octets_{};
  std::size_t size_ = 0;
};

// "(B" and ")B" designate the default Latin set, which the reader keeps as "s". ANSEL is
// designated with its intermediate "!" or, as some writers put it, without: "(E" and ")E" are kept
// as "(!E" and ")!E".
std::string_view Stored(const Name &name) {
  const std::string_view view = name.View();
  if (view == "(B" || view == ")B")
    return "s";
  if (view == "(E")
    return "(!E";
  if (view == ")E")
    return ")!E";
  return view;
}

} // namespace

std::optional<Designation> FindDesignation(std::string_view tableDesignation) {
  for (const NamedDesignation &entry : kDesignations) {
    if (entry.name == tableDesignation)
      return entry.designation;
  }
  return std::nullopt;
}

std::string_view ShortCodeToLong(std::string_view shortCode) {
  for (const ShortCode &entry : kShortCodes) {
    if (entry.code == shortCode)
      return entry.written;
  }
  return shortCode;
}

std::string CharacterSetCodesToEscapes(std::string_view codeList, std::string_view separator) {
  std::string escapes;
  if (codeList.empty())
    return escapes;
  std::size_t start = 0;
  while (true) {
    const std::size_t blank = codeList.find(' ', start);
    const std::string_view word =
        codeList.substr(start, blank == std::string_view::npos ? blank : blank - start);
    platform::YieldToHost();
    if (kUnlistedCodes.find(word) != std::string_view::npos) {
      // The Latin set and the small sets are never listed; the empty word neither.
    } else if (kListedCodes.find(word) != std::string_view::npos) {
      escapes.append(separator);
      escapes.append(ShortCodeToLong(word.substr(0, 1)));
    } else if (word.size() == 2) {
      escapes.append(separator);
      escapes.append(word);
    }
    if (blank == std::string_view::npos)
      break;
    start = blank + 1;
  }
  return escapes;
}

EscapeRead ReadEscapeSequence(std::string_view text, std::size_t escapeAt, SetState &sets) {
  SequenceReader reader(text, escapeAt);
  char c = 0;
  if (!reader.Take(c))
    return reader.Refused();
  char next = 0;
  char finalOctet = 0;
  // The intermediates "," and "-" designate a set of 96 characters into G0 and G1, where "(" and
  // ")" designate one of 94; MARC-8 sets are read alike by either.
  if (c == ',')
    c = '(';
  else if (c == '-')
    c = ')';
  switch (c) {
  case 's':
  case 'p':
  case 'b':
  case 'g':
    sets.g0.assign(Name{c}.View());
    break;
  case '(':
  case ')': {
    if (!reader.Take(next))
      return reader.Refused();
    Name name{c, next};
    if (next == '!') {
      if (!reader.Take(finalOctet))
        return reader.Refused();
      name = Name{c, next, finalOctet};
    }
    (c == '(' ? sets.g0 : sets.g1).assign(Stored(name));
    break;
  }
  case '$':
    if (!reader.Take(next))
      return reader.Refused();
    if (next == ',') {
      if (!reader.Take(finalOctet))
        return reader.Refused();
      sets.g0.assign(Name{'$', finalOctet}.View());
    } else if (next == ')' || next == '-') {
      if (!reader.Take(finalOctet))
        return reader.Refused();
      sets.g1.assign(Name{'$', ')', finalOctet}.View());
    } else {
      sets.g0.assign(Name{'$', next}.View());
    }
    break;
  default:
    if (!reader.Take(next))
      return reader.Refused();
    sets.g0.assign(Name{c, next}.View());
    break;
  }
  return reader.Designated();
}

} // namespace vellum::marc8
