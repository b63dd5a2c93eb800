// The frame of the call-number filing forms (scheme choice, character reading, the record member),
// the generic form and the Dewey form. The LC/NLM form is in call_number_lc.cpp, SuDoc in
// call_number_sudoc.cpp.
#include <cstdint>
#include <string>
#include <string_view>

#include "cataloging/call_number_forms.h"
#include "normalize/marc8_normalization_tables.h"
#include "platform/host_yield.h"
#include "record/octets.h"
#include "record/utf8_marc_record.h"

namespace vellum {
namespace cataloging {

// Matching is exact, so an empty type, a lower-case letter or a longer value falls through to the
// generic form.
CallNumberScheme CallNumberSchemeOf(std::string_view type) noexcept {
  if (type == "1" || type == "D") {
    return CallNumberScheme::kDewey;
  }
  if (type == "0" || type == "L" || type == "2" || type == "N") {
    return CallNumberScheme::kLc;
  }
  if (type == "3" || type == "S") {
    return CallNumberScheme::kSudoc;
  }
  return CallNumberScheme::kGeneric;
}

// Reads one character for the filing forms. Callers step forward by the size of Own(), so the span
// returned must cover the whole character.
CallNumberChar CallNumberCharAt(std::string_view text, std::size_t at,
                                const CallNumberTextMode &mode) {
  // A position at or past the end gives a default character, which lets DeweyCallNumberForm look
  // at position 0 of an empty text, or past a final full stop, without a bounds check of its own.
  if (at >= text.size()) {
    return {};
  }
  const auto first = static_cast<unsigned char>(text[at]);
  if (first < 0x80) {
    const char upper = first >= 'a' && first <= 'z' ? static_cast<char>(first - 'a' + 'A')
                                                    : static_cast<char>(first);
    const char own = static_cast<char>(first);
    return {text.substr(at, 1), charprops::CategoryOfOctetValue(first),
            upper == own ? normalize::CharNormForm::Same()
                         : normalize::CharNormForm::Text(std::string_view(&upper, 1))};
  }
  // Outside UTF-8 mode a high octet is a character by itself, with no category and an unchanged
  // form.
  if (!mode.utf8) {
    return {text.substr(at, 1), charprops::GeneralCategory::kNone, normalize::CharNormForm::Same()};
  }
  // The octets are packed as they stand, not decoded to a code point: "\xC3\xA9" gives 0xC3A9, not
  // 0xE9. The category and form lookups below take this packed value, and four octets just fill
  // the 32 bits.
  const std::size_t length = octets::Utf8CharacterLength(text, at);
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < length; ++i) {
    value = (value << 8) | static_cast<unsigned char>(text[at + i]);
  }
  const charprops::GeneralCategory category = charprops::CategoryOfOctetValue(value);
  return {text.substr(at, length), category,
          normalize::CharacterNormalForm(value, category, mode.keepDelimiter)};
}

std::string FilingTextOfMarc8(std::string_view text, bool variantSet) {
  const normalize::Marc8FormTable &forms =
      variantSet ? normalize::kVariantSetForms : normalize::kStandardSetForms;
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Plain char may be signed; without the cast a high octet could become a negative table index.
    const auto octet = static_cast<unsigned char>(c);
    if (octet < 0x80) {
      out += c;
    } else {
      out += forms[octet].View();
    }
  }
  return out;
}

// Works in place and treats only the blank as trimmable, not tabs. The all-blank case is settled
// first, so the later search for a first non-blank cannot fail.
void TrimBlanks(std::string &text) {
  const std::size_t last = text.find_last_not_of(' ');
  if (last == std::string::npos) {
    text.clear();
    return;
  }
  text.erase(last + 1);
  text.erase(0, text.find_first_not_of(' '));
}

// The result is a view into the caller's text and is valid only as long as that text is.
std::string_view TrimmedBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Compares with the last character written, so a run of c shrinks to one while repeats of other
// characters stay: "QA  766" becomes "QA 766".
std::string CollapseRuns(std::string_view text, char c) {
  std::string out;
  out.reserve(text.size());
  for (const char octet : text) {
    if (octet != c || out.empty() || out.back() != c) {
      out += octet;
    }
  }
  return out;
}

bool EndsWithBlank(std::string_view text) { return !text.empty() && text.back() == ' '; }

std::string GenericCallNumberForm(std::string_view upper) {
  // The trimmed view points into the temporary made by CollapseRuns, so it has to be copied into a
  // string within this same expression.
  return std::string(TrimmedBlanks(CollapseRuns(upper, ' ')));
}

namespace {

// In the text from the first digit of out on, the first blank (or, with none, the first full
// stop) at position 2 or 3 marks a short integer part: fill it with zeros to three digits.
std::string ZeroFillFirstNumber(std::string out) {
  const std::size_t digit = out.find_first_of("0123456789");
  if (digit == std::string::npos) {
    return out;
  }
  std::size_t end = out.find(' ', digit);
  if (end == std::string::npos) {
    end = out.find('.', digit);
  }
  if (end == std::string::npos) {
    return out;
  }
  // The separator's position counted from 1 at the first digit, so one digit gives 2 and two
  // digits give 3. "59.1" has p = 3 and gets one zero, "059.1"; three digits give 4 and stay as
  // they are.
  const std::size_t p = end - digit + 1;
  if (p == 2 || p == 3) {
    out.insert(digit, 4 - p, '0');
  }
  return out;
}

} // namespace

// Splits the text wherever digits and letters meet, so that numbers and letter groups file
// separately: "510.5 A12" becomes "510.5 A 12". A character that fits no branch is dropped and,
// once something has been written, leaves previousIsDigit alone, so it does not split a number.
std::string DeweyCallNumberForm(std::string_view upper, const CallNumberTextMode &mode) {
  std::string out;
  out.reserve(upper.size() * 2 + 4);
  // Only whether the last character written (or its stand-in mark) was a digit matters here.
  bool previousIsDigit = CallNumberCharAt(upper, 0, mode).IsDigit();
  std::size_t at = 0;
  while (at < upper.size()) {
    platform::YieldToHost();
    const CallNumberChar c = CallNumberCharAt(upper, at, mode);
    // Advancing before the branches makes at the position of the next character, which the full
    // stop branch relies on.
    at += c.Own().size();
    if (c.IsDigit()) {
      if (!previousIsDigit) {
        out += ' ';
      }
      out += c.Own();
      previousIsDigit = true;
    } else if (c.IsCapital()) {
      if (previousIsDigit) {
        out += ' ';
      }
      out += c.Form();
      previousIsDigit = false;
    } else if (c.Is(' ')) {
      if (!EndsWithBlank(out)) {
        out += ' ';
      }
      previousIsDigit = false;
    } else if (c.Own().size() == 1 &&
               std::string_view("-/;,:[(])").find(c.Own()[0]) != std::string_view::npos) {
      // Blanks are added without looking at the neighbours; GenericCallNumberForm removes the
      // surplus at the end.
      out += ' ';
      out += c.Own();
      out += ' ';
      previousIsDigit = false;
    } else if (c.Is('.')) {
      // Before a digit the full stop is a decimal point and counts as a digit, so no blank comes
      // between it and the number: "A.5" gives "A .5". Before anything else it only separates:
      // "A.B" gives "A B".
      if (CallNumberCharAt(upper, at, mode).IsDigit()) {
        out += previousIsDigit ? "." : " .";
        previousIsDigit = true;
      } else {
        out += ' ';
        previousIsDigit = false;
      }
    } else if (out.empty()) {
      previousIsDigit = false;
    }
  }
  if (!out.empty() && out.back() == '.') {
    out.pop_back();
  }
  return ZeroFillFirstNumber(GenericCallNumberForm(out));
}

std::string CallNumberFilingForm(CallNumberScheme scheme, std::string_view upper,
                                 const CallNumberTextMode &mode) {
  // SuDoc and generic forms work on the text as passed; only the Dewey and LC forms get MARC-8
  // octets replaced first.
  if (scheme == CallNumberScheme::kSudoc) {
    return SudocCallNumberForm(upper);
  }
  if (scheme == CallNumberScheme::kGeneric) {
    return GenericCallNumberForm(upper);
  }
  // Kept in a named local because text is a view of it and must stay valid through the call below.
  const std::string marc8Text =
      mode.utf8 ? std::string() : FilingTextOfMarc8(upper, mode.variantSet);
  const std::string_view text = mode.utf8 ? upper : std::string_view(marc8Text);
  // Every scheme not handled above and not Dewey ends in the LC form, so a new scheme needs its
  // own branch before this line.
  return scheme == CallNumberScheme::kDewey ? DeweyCallNumberForm(text, mode)
                                            : LcCallNumberForm(text, mode);
}

} // namespace cataloging

namespace {

// In this file variantSet matters only outside UTF-8 mode, where it picks the table, and
// keepDelimiter only for non-ASCII characters in UTF-8 mode.
cataloging::CallNumberTextMode CallNumberTextModeOf(bool utf8, const std::string &characterSetOut,
                                                    const std::string &scheme) {
  cataloging::CallNumberTextMode mode;
  mode.utf8 = utf8;
  mode.variantSet = characterSetOut == "V";
  mode.keepDelimiter = scheme == "P";
  return mode;
}

} // namespace

std::string Utf8MarcRecordClass::NormalizeCallNumber(const std::string &sCallNumber,
                                                     const std::string &sCallNumbertype) {
  // Callers store the key: any failure gives "", never a partial form.
  try {
    // Building the mode and upper-casing are inside the try as well, so their failures also give
    // "". A caller cannot tell that from the key of a blank call number.
    const cataloging::CallNumberTextMode mode =
        CallNumberTextModeOf(Utf8Mode, OutputCharacterSet, NormalizationScheme());
    return cataloging::CallNumberFilingForm(cataloging::CallNumberSchemeOf(sCallNumbertype),
                                            SafeUCase(sCallNumber), mode);
  } catch (...) {
    return {};
  }
}

// Unlike NormalizeCallNumber, this and ParseCallNumberDigits catch nothing: an exception reaches
// the caller, whose reference arguments may already have been changed.
void Utf8MarcRecordClass::ParseCallNumberCutterLetters(std::string &sText, std::string &sLetters,
                                                       bool &bFlag) {
  cataloging::ParseCallNumberCutterLetters(
      sText, sLetters, bFlag,
      CallNumberTextModeOf(Utf8Mode, OutputCharacterSet, NormalizationScheme()));
}

void Utf8MarcRecordClass::ParseCallNumberDigits(std::string &sText, std::string &sGroups,
                                                bool bWideFirst, bool bFlag, std::string &sDigits) {
  cataloging::ParseCallNumberDigits(
      sText, sGroups, bWideFirst, bFlag, sDigits,
      CallNumberTextModeOf(Utf8Mode, OutputCharacterSet, NormalizationScheme()));
}

} // namespace vellum
