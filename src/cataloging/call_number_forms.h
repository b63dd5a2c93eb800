// Filing forms of call numbers: texts that sort in shelf order when compared octet by octet.
// Each scheme sets off letters, numbers and punctuation in fixed ways: Dewey numbers are filled
// to three integer digits, LC and NLM class numbers sit in a fixed-width class field followed by
// a cutter part of blank-separated elements, SuDoc stems have their numbers right-justified and
// end with a delimiter. Free of any object so that a caller (or a test) can run them on a text;
// the record object's NormalizeCallNumber upper-cases the text and picks the scheme.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "charprops/category_tables.h"
#include "normalize/character_normalization.h"
#include "record/octets.h"

namespace vellum::cataloging {

enum class CallNumberScheme {
  kGeneric,
  kDewey,
  kLc, // NLM numbers follow the same rules
  kSudoc,
};

// "1"/"D" Dewey, "0"/"L" LC, "2"/"N" NLM, "3"/"S" SuDoc, compared exactly; anything else generic.
CallNumberScheme CallNumberSchemeOf(std::string_view type) noexcept;

// How the text of the record is held.
struct CallNumberTextMode {
  bool utf8 = false;          // UTF-8 text; otherwise MARC-8
  bool variantSet = true;     // MARC-8 text in the "V" variant (its own normal forms)
  bool keepDelimiter = false; // normalization scheme "P"
};

// One character as the filing forms see it: its octets, its general category and the form by
// which it is compared and written (ASCII upper-cased, anything else its normal form).
class CallNumberChar {
public:
  CallNumberChar() = default;
  CallNumberChar(std::string_view own, charprops::GeneralCategory category,
                 normalize::CharNormForm form)
      : own_(own), category_(category), form_(form) {}

  std::string_view Own() const { return own_; }
  std::string_view Form() const { return form_.Of(own_); }
  bool Empty() const { return own_.empty(); }
  bool IsDigit() const { return category_ == charprops::GeneralCategory::kNd; }
  bool IsCapital() const { return category_ == charprops::GeneralCategory::kLu; }
  // The one ASCII character c, by its form.
  bool Is(char c) const { return Form().size() == 1 && Form()[0] == c; }
  bool IsAsciiDigit() const { return Form().size() == 1 && Form()[0] >= '0' && Form()[0] <= '9'; }
  bool IsAsciiCapital() const { return Form().size() == 1 && Form()[0] >= 'A' && Form()[0] <= 'Z'; }

private:
  std::string_view own_;
  charprops::GeneralCategory category_ = charprops::GeneralCategory::kNone;
  normalize::CharNormForm form_ = normalize::CharNormForm::Same();
};

// The character that starts at text[at] (empty at or past the end). In UTF-8 text a lead octet
// without its continuation octets is one character alone; in MARC-8 text every octet is one
// character, and an octet from 0x80 up has no category (see FilingTextOfMarc8).
CallNumberChar CallNumberCharAt(std::string_view text, std::size_t at,
                                const CallNumberTextMode &mode);

// MARC-8 text with every octet from 0x80 up replaced by its normal form: a combining mark
// vanishes, a special letter becomes its base capital(s) (O-slash files as O). So no octet of a
// multi-octet character is taken for the start of a UTF-8 sequence that swallows what follows.
std::string FilingTextOfMarc8(std::string_view text, bool variantSet);

// The forms take the call number already upper-cased the way the record does it.
std::string GenericCallNumberForm(std::string_view upper);
// Yields to the host once per character.
std::string DeweyCallNumberForm(std::string_view upper, const CallNumberTextMode &mode);
std::string LcCallNumberForm(std::string_view upper, const CallNumberTextMode &mode);
// delimiter: the subfield delimiter that ends the stem.
std::string SudocCallNumberForm(std::string_view upper, char delimiter = octets::kDelimiter);

std::string CallNumberFilingForm(CallNumberScheme scheme, std::string_view upper,
                                 const CallNumberTextMode &mode);

// Scanners of cutter elements: the letters of a cutter (capitals by their normal forms, a blank
// before a point that ends them, two blanks for a slash between letter groups); the flag tells
// that a slash was followed by a digit. The text loses what was consumed.
void ParseCallNumberCutterLetters(std::string &text, std::string &letters, bool &flag,
                                  const CallNumberTextMode &mode);

// Groups of digits, each right-justified in four positions (five when wideFirst, and after a
// dash, slash or point); digits holds those not yet closed into a group. flag: a blank follows
// the last group when the text runs out.
void ParseCallNumberDigits(std::string &text, std::string &groups, bool wideFirst, bool flag,
                           std::string &digits, const CallNumberTextMode &mode);

// Shared by the forms.
void TrimBlanks(std::string &text);
std::string_view TrimmedBlanks(std::string_view text);
// Runs of the character c reduced to one.
std::string CollapseRuns(std::string_view text, char c);
bool EndsWithBlank(std::string_view text);

} // namespace vellum::cataloging
