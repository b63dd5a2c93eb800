// Case-changing string functions of the record object. UTF-8 text is walked per character with
// one octet-value decode and flat table lookups for each; MARC-8 text per octet through the
// letter lists. The character object ends on the last character examined, as if the walk had
// made each character current in turn.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "charprops/case_tables.h"
#include "charprops/category_tables.h"
#include "charprops/marc8_octet_classes.h"
#include "charprops/text_walk.h"
#include "record/octets.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

using charprops::GeneralCategory;
using charprops::marc8::kOctetTables;
using charprops::marc8::OctetClass;

using octets::kDelimiter;

using CaseMapping = std::int32_t (*)(std::uint32_t) noexcept;

// Appends the case form of one character: the mapped character, or the octets as they stand
// when the table has no entry (malformed octet runs included).
void AppendCaseForm(std::string &out, std::string_view ownOctets, std::int32_t mapped) {
  if (mapped == charprops::kNoCodePoint) {
    out.append(ownOctets);
  } else {
    octets::AppendUtf8(out, static_cast<char16_t>(mapped));
  }
}

// The whole text in one case; returns the position of the last character.
std::size_t ChangeCaseUtf8(std::string_view text, CaseMapping mapping, std::string &out) {
  out.reserve(text.size());
  std::size_t last = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const charprops::Utf8Step step = charprops::Utf8StepAt(text, pos);
    AppendCaseForm(out, text.substr(pos, step.length), mapping(step.octetValue));
    last = pos;
    pos += step.length;
  }
  return last;
}

enum class Case { kUpper, kLower };

// Octets of the first word: the first letter of the wanted other case is changed; a letter that
// already has the wanted case, a digit or a sign ends the walk unchanged; anything else is passed.
std::string FirstWordMarc8(const std::string &text, std::size_t start, Case wanted) {
  const bool toUpper = wanted == Case::kUpper;
  for (std::size_t pos = start; pos < text.size(); ++pos) {
    const auto octet = static_cast<unsigned char>(text[pos]);
    switch (kOctetTables.octetClass[octet]) {
    case OctetClass::kAsciiLower:
    case OctetClass::kSpecialLower:
      if (!toUpper) {
        return text;
      }
      {
        std::string out = text;
        out[pos] = static_cast<char>(kOctetTables.upperPartner[octet]);
        return out;
      }
    case OctetClass::kAsciiUpper:
    case OctetClass::kSpecialUpper:
      if (toUpper) {
        return text;
      }
      {
        std::string out = text;
        out[pos] = static_cast<char>(kOctetTables.lowerPartner[octet]);
        return out;
      }
    case OctetClass::kDigit:
    case OctetClass::kCurrencyOrMath:
      return text;
    case OctetClass::kOther:
      break;
    }
  }
  return text;
}

// Letters that already have the wanted case, digits and numbers, currency and math signs end the
// first-word walk; so does the letter that gets changed.
bool EndsFirstWord(GeneralCategory category) {
  using enum GeneralCategory;
  switch (category) {
  case kLu:
  case kLl:
  case kLt:
  case kNd:
  case kNl:
  case kNo:
  case kSc:
  case kSm:
    return true;
  default:
    return false;
  }
}

struct FirstWordResult {
  std::string text;
  std::size_t lastExamined;
  bool examinedAny;
};

// UTF-8 walk of the first word from start: the first character of category `from` is replaced by
// its form under `mapping`.
FirstWordResult FirstWordUtf8(const std::string &text, std::size_t start, GeneralCategory from,
                              CaseMapping mapping) {
  const std::string_view view = text;
  FirstWordResult result{text, 0, false};
  for (std::size_t pos = start; pos < view.size();) {
    const charprops::Utf8Step step = charprops::Utf8StepAt(view, pos);
    const GeneralCategory category = charprops::CategoryOfOctetValue(step.octetValue);
    result.lastExamined = pos;
    result.examinedAny = true;
    if (category == from) {
      std::string &out = result.text;
      out.clear();
      out.append(view.substr(0, pos));
      AppendCaseForm(out, view.substr(pos, step.length), mapping(step.octetValue));
      out.append(view.substr(pos + step.length));
      break;
    }
    if (EndsFirstWord(category)) {
      break;
    }
    pos += step.length;
  }
  return result;
}

// Every small letter that directly follows a hyphen in text[start, end of the first subfield) is
// upper-cased; the rest of the text stays as it is.
std::string UpperCaseAfterHyphens(const std::string &text, std::size_t start) {
  const std::size_t cut = std::min(text.find(kDelimiter, start), text.size());
  const std::string_view part = std::string_view(text).substr(0, cut);
  std::string out;
  out.reserve(text.size() + 2);
  std::size_t copiedTo = 0;
  for (std::size_t pos = part.find('-', start); pos != std::string_view::npos && pos + 1 < cut;
       pos = part.find('-', pos + 1)) {
    const charprops::Utf8Step step = charprops::Utf8StepAt(part, pos + 1);
    if (charprops::CategoryOfOctetValue(step.octetValue) != GeneralCategory::kLl) {
      continue;
    }
    out.append(part.substr(copiedTo, pos + 1 - copiedTo));
    AppendCaseForm(out, part.substr(pos + 1, step.length),
                   charprops::SimpleUppercase(step.octetValue));
    copiedTo = pos + 1 + step.length;
  }
  out.append(std::string_view(text).substr(copiedTo));
  return out;
}

// Where the examined text begins: after a leading delimiter and its code, and for the upper-case
// function also after a linkage subfield $6 up to the next delimiter and its code.
std::size_t FirstWordStart(const std::string &text, bool passLinkage) {
  if (text.empty() || text[0] != kDelimiter) {
    return 0;
  }
  if (text.size() < 2) {
    return text.size();
  }
  if (passLinkage && text[1] == '6') {
    const std::size_t next = text.find(kDelimiter, 2);
    if (next != std::string::npos) {
      return std::min(next + 2, text.size());
    }
  }
  return 2;
}

} // namespace

std::string Utf8MarcRecordClass::SafeUCase(const std::string &sSourceString) {
  std::string out;
  if (!Utf8Mode) {
    out = sSourceString;
    for (char &c : out) {
      const auto octet = static_cast<unsigned char>(c);
      if (kOctetTables.octetClass[octet] == OctetClass::kAsciiLower) {
        c = static_cast<char>(kOctetTables.upperPartner[octet]);
      }
    }
    return out;
  }
  if (sSourceString.empty()) {
    return out;
  }
  const std::size_t last = ChangeCaseUtf8(sSourceString, charprops::SimpleUppercase, out);
  charprops::MakeCurrentAt(CharObj(), sSourceString, last);
  return out;
}

std::string Utf8MarcRecordClass::SafeLCase(const std::string &sSourceString) {
  std::string out;
  if (!Utf8Mode) {
    // Unlike SafeUCase, the MARC-8 special capitals change too.
    out = sSourceString;
    for (char &c : out) {
      c = static_cast<char>(kOctetTables.lowerPartner[static_cast<unsigned char>(c)]);
    }
    return out;
  }
  if (sSourceString.empty()) {
    return out;
  }
  const std::size_t last = ChangeCaseUtf8(sSourceString, charprops::SimpleLowercase, out);
  charprops::MakeCurrentAt(CharObj(), sSourceString, last);
  return out;
}

std::string Utf8MarcRecordClass::UCaseFirstWord(const std::string &sString,
                                                bool bUppercaseAtHyphens) {
  if (sString.empty()) {
    return sString;
  }
  const std::size_t start = FirstWordStart(sString, true);
  if (!Utf8Mode) {
    return FirstWordMarc8(sString, start, Case::kUpper);
  }
  FirstWordResult result =
      FirstWordUtf8(sString, start, GeneralCategory::kLl, charprops::SimpleUppercase);
  if (result.examinedAny) {
    charprops::MakeCurrentAt(CharObj(), sString, result.lastExamined);
  }
  if (bUppercaseAtHyphens) {
    return UpperCaseAfterHyphens(result.text, start);
  }
  return std::move(result.text);
}

std::string Utf8MarcRecordClass::LCaseFirstWord(const std::string &sString) {
  if (sString.empty()) {
    return sString;
  }
  const std::size_t start = FirstWordStart(sString, false);
  if (!Utf8Mode) {
    return FirstWordMarc8(sString, start, Case::kLower);
  }
  const FirstWordResult result =
      FirstWordUtf8(sString, start, GeneralCategory::kLu, charprops::SimpleLowercase);
  if (result.examinedAny) {
    charprops::MakeCurrentAt(CharObj(), sString, result.lastExamined);
  }
  return result.text;
}

} // namespace vellum
