// NormString: the matching form of a text. It runs for every subfield of every record loaded, so
// each text is read once, octet by octet, straight into the caller's string (whose room is reused
// from one subfield to the next): ASCII characters and MARC-8 octets by table lookup, other UTF-8
// characters by their category rule. Runs of blanks are folded while the result is built, which
// gives the same text as folding afterwards because every form that holds a blank is exactly one
// blank.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "normalize/character_normalization.h"
#include "normalize/marc8_normalization_tables.h"
#include "record/octets.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

using octets::kDelimiter;
using octets::kEscape;

// Appends to the end of a string, as if the part appended were a text of its own: no two blanks
// in a row, and with trimming no blank in front or at the end of that part.
class NormalFormBuilder {
public:
  NormalFormBuilder(std::string &out, std::size_t capacity, bool trim)
      : out_(out), start_(out.size()), trim_(trim) {
    out_.reserve(start_ + capacity);
  }

  void Append(std::string_view piece) {
    for (char c : piece) {
      if (c == ' ' && (out_.size() == start_ ? trim_ : out_.back() == ' ')) {
        continue;
      }
      out_.push_back(c);
    }
  }

  void Finish() {
    if (trim_ && out_.size() > start_ && out_.back() == ' ') {
      out_.pop_back();
    }
  }

private:
  std::string &out_;
  std::size_t start_;
  bool trim_;
};

unsigned OctetAt(std::string_view text, std::size_t position) {
  return static_cast<unsigned char>(text[position]);
}

// What one MARC-8 octet does to the normal form. The three common steps come first: an octet kept
// as one octet, a blank or nothing is handled without a branch on which it is.
enum class Marc8Step : std::uint8_t { Drop, Octet, Blank, Several, Escape, Delimiter };

struct Marc8StepEntry {
  Marc8Step step = Marc8Step::Drop;
  char octet = '\0';
  // For the common steps: 1 for an octet kept as one octet, 0 otherwise; 1 for a blank, 0
  // otherwise.
  std::uint8_t isOctet = 0;
  std::uint8_t isBlank = 0;
};

using Marc8StepTable = std::array<Marc8StepEntry, 256>;

constexpr Marc8StepTable ComposeMarc8Steps(const normalize::Marc8FormTable &forms) {
  Marc8StepTable steps{};
  for (unsigned octet = 0; octet < 256; ++octet) {
    const std::string_view form = forms[octet].View();
    Marc8StepEntry &entry = steps[octet];
    if (octet == static_cast<unsigned char>(kEscape)) {
      entry.step = Marc8Step::Escape;
    } else if (octet == static_cast<unsigned char>(kDelimiter)) {
      entry.step = Marc8Step::Delimiter;
    } else if (form.empty()) {
      entry.step = Marc8Step::Drop;
    } else if (form == " ") {
      entry.step = Marc8Step::Blank;
      entry.octet = ' ';
    } else if (form.size() == 1) {
      entry.step = Marc8Step::Octet;
      entry.octet = form[0];
    } else {
      entry.step = Marc8Step::Several;
    }
    entry.isOctet = entry.step == Marc8Step::Octet ? 1 : 0;
    entry.isBlank = entry.step == Marc8Step::Blank ? 1 : 0;
  }
  return steps;
}

constexpr Marc8StepTable kVariantSetSteps = ComposeMarc8Steps(normalize::kVariantSetForms);
constexpr Marc8StepTable kStandardSetSteps = ComposeMarc8Steps(normalize::kStandardSetForms);

// The most octets that the form of one MARC-8 octet takes.
constexpr std::size_t kLongestMarc8Form = 4;

// Writes the normal form of MARC-8 text at out, which has room for kLongestMarc8Form octets for
// each octet of the text; returns the number written. An escape sequence other than "escape g"
// is taken to be two octets long: the octets of a longer one are read as text, and stored forms
// depend on that. After "escape g" (the Greek symbols set) a, b and c are alpha, beta and gamma
// and every other octet is dropped, up to a further escape sequence (skipped), a delimiter or the
// end of the text.
// A blank goes in unless one stands right before it, or (with trimming) nothing does yet. The
// writing position is passed and returned by value so that it stays in a register.
inline char *PutBlank(char *p, const char *out, bool trim) {
  if (p == out ? !trim : p[-1] != ' ') {
    *p++ = ' ';
  }
  return p;
}

inline char *PutForm(char *p, const char *out, bool trim, std::string_view form) {
  for (char c : form) {
    if (c == ' ') {
      p = PutBlank(p, out, trim);
    } else {
      *p++ = c;
    }
  }
  return p;
}

std::size_t WriteMarc8NormalForm(std::string_view text, const normalize::Marc8FormTable &forms,
                                 const Marc8StepTable &steps, bool trim, char *out) {
  static constexpr auto kAlpha = normalize::FinishNormalizedToken(normalize::marc8::kTokenAlpha);
  static constexpr auto kBeta = normalize::FinishNormalizedToken(normalize::marc8::kTokenBeta);
  static constexpr auto kGamma = normalize::FinishNormalizedToken(normalize::marc8::kTokenGamma);
  char *p = out;
  const char *at = text.data();
  const char *const end = at + text.size();
  // Skips an escape sequence or a delimiter with its code: two octets, or what is left of them.
  const auto skipPair = [end](const char *from) { return end - from < 2 ? end : from + 2; };
  // Whether a blank here would follow another blank (or, with trimming, start the form).
  unsigned afterBlank = trim ? 1U : 0U;
  while (at < end) {
    const unsigned octet = static_cast<unsigned char>(*at);
    const Marc8StepEntry entry = steps[octet];
    if (entry.step <= Marc8Step::Blank) {
      // The octet's form is stored in any case and kept or not, and the blank state depends on
      // the last one only through two bit operations, so octets do not wait for each other.
      const unsigned isOctet = entry.isOctet;
      const unsigned isBlank = entry.isBlank;
      *p = entry.octet;
      p += isOctet | (isBlank & (afterBlank ^ 1U));
      afterBlank = isBlank | (afterBlank & (isOctet ^ 1U));
      ++at;
      continue;
    }
    switch (entry.step) {
    case Marc8Step::Drop:
    case Marc8Step::Octet:
    case Marc8Step::Blank:
      break;
    case Marc8Step::Several:
      p = PutForm(p, out, trim, forms[octet].View());
      ++at;
      break;
    case Marc8Step::Delimiter:
      // The delimiter and its subfield code make one blank.
      p = PutBlank(p, out, trim);
      at = skipPair(at);
      break;
    case Marc8Step::Escape:
      if (end - at > 1 && at[1] == 'g') {
        at += 2;
        while (at < end) {
          const char c = *at;
          if (c == kEscape) {
            at = skipPair(at);
            break;
          }
          if (c == kDelimiter) {
            break;
          }
          if (c == 'a') {
            p = PutForm(p, out, trim, kAlpha.View());
          } else if (c == 'b') {
            p = PutForm(p, out, trim, kBeta.View());
          } else if (c == 'c') {
            p = PutForm(p, out, trim, kGamma.View());
          }
          ++at;
        }
      } else {
        at = skipPair(at);
      }
      break;
    }
    afterBlank = (p == out ? trim : p[-1] == ' ') ? 1U : 0U;
  }
  if (trim && p != out && p[-1] == ' ') {
    --p;
  }
  return static_cast<std::size_t>(p - out);
}

void AppendMarc8NormalForm(std::string_view text, const normalize::Marc8FormTable &forms,
                           const Marc8StepTable &steps, bool trim, std::string &out) {
  // Most subfields are short: their form is built on the stack and copied once.
  constexpr std::size_t kShortText = 256;
  if (text.size() <= kShortText) {
    char buffer[kShortText * kLongestMarc8Form];
    out.append(buffer, WriteMarc8NormalForm(text, forms, steps, trim, buffer));
    return;
  }
  const std::size_t start = out.size();
  out.resize(start + text.size() * kLongestMarc8Form);
  out.resize(start + WriteMarc8NormalForm(text, forms, steps, trim, out.data() + start));
}

// Where the last character of a UTF-8 text starts and how long it is.
struct LastCharacter {
  std::size_t start = 0;
  std::size_t length = 0;
};

// UTF-8 text, character by character as octets::ReadUtf8 reads it: an octet that starts no
// well-formed character is one of its own.
LastCharacter AppendUtf8NormalForm(std::string_view text, bool keepDelimiter, bool trim,
                                   std::string &out) {
  const auto &asciiForms = normalize::AsciiNormalForms(keepDelimiter);
  NormalFormBuilder builder(out, text.size(), trim);
  LastCharacter last;
  std::size_t position = 0;
  while (position < text.size()) {
    const unsigned lead = OctetAt(text, position);
    std::size_t length = 1;
    if (lead < 0x80) {
      builder.Append(asciiForms[lead].Of(text.substr(position, 1)));
    } else {
      length = octets::Utf8CharacterLength(text, position);
      std::uint32_t value = 0;
      for (std::size_t i = 0; i < length; ++i) {
        value = (value << 8) | OctetAt(text, position + i);
      }
      const std::string_view own = text.substr(position, length);
      builder.Append(normalize::CharacterNormalFormOfOctetValue(value, keepDelimiter).Of(own));
    }
    last.start = position;
    last.length = length;
    position += length;
  }
  builder.Finish();
  return last;
}

} // namespace

void Utf8MarcRecordClass::AppendNormString(std::string_view sText, bool bTrim, bool bNacoScheme,
                                           std::string &sOut) {
  if (Utf8Mode) {
    const LastCharacter last = AppendUtf8NormalForm(sText, bNacoScheme, bTrim, sOut);
    if (!sText.empty()) {
      // The character object is left on the last character, as character-by-character
      // normalization would leave it.
      CharObj().Utf8Char(std::string(sText.substr(last.start, last.length)));
    }
    return;
  }
  if (OutputCharacterSet.size() != 1) {
    return;
  }
  AppendMarc8NormString(sText, OutputCharacterSet[0], bTrim, sOut);
}

void Utf8MarcRecordClass::AppendMarc8NormString(std::string_view sText, char cSet, bool bTrim,
                                                std::string &sOut) {
  switch (cSet) {
  case 'V':
    AppendMarc8NormalForm(sText, normalize::kVariantSetForms, kVariantSetSteps, bTrim, sOut);
    return;
  case 'M':
  case 'O':
    AppendMarc8NormalForm(sText, normalize::kStandardSetForms, kStandardSetSteps, bTrim, sOut);
    return;
  default:
    // No octet table for any other set ("L"): nothing is read.
    return;
  }
}

void Utf8MarcRecordClass::NormStringInto(std::string_view sText, bool bTrim, bool bNacoScheme,
                                         std::string &sOut) {
  sOut.clear();
  AppendNormString(sText, bTrim, bNacoScheme, sOut);
}

bool Utf8MarcRecordClass::NacoSchemeInForce() {
  // Only UTF-8 normalization reads the scheme, and it reads the character object's copy.
  return Utf8Mode && CharObj().NormalizationScheme() == "P";
}

std::string Utf8MarcRecordClass::NormString(const std::string &sCharacterString, bool bTrim) {
  std::string form;
  NormStringInto(sCharacterString, bTrim, NacoSchemeInForce(), form);
  return form;
}

} // namespace vellum
