// RTF text: the body and document writers, the reader of bodies and documents, and the record
// object's members, which bring MARC-8 text into UTF-8 first and pick the reading by Utf8Mode.
#include "legacy/rtf_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "record/octets.h"
#include "record/raise.h"
#include "record/rtf_document.h"
#include "record/string_utilities.h"
#include "record/utf8_marc_record.h"

namespace vellum::legacy {
namespace {

// The double dagger, which stands for the subfield delimiter.
constexpr std::uint32_t kDelimiterEscape = 0x2021;
constexpr char32_t kReplacementCharacter = 0xFFFD;
// A "\u" escape ends with its "?" within this many octets from its backslash.
constexpr std::size_t kEscapeReach = 20;

constexpr bool IsRtfSpecial(char c) { return c == '\\' || c == '{' || c == '}'; }

constexpr bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

constexpr bool IsHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendEscape(std::string &out, std::uint32_t number) {
  char digits[10];
  const std::to_chars_result written = std::to_chars(std::begin(digits), std::end(digits), number);
  out += "\\u";
  out.append(digits, written.ptr);
  out += '?';
}

void AppendAscii(std::string &out, char c) {
  if (IsRtfSpecial(c)) {
    out += '\\';
  }
  out += c;
}

// What a character read by octets::ReadWholeCharacter is written as: the replacement character
// for a stray octet and for octets that are no Unicode scalar value.
char32_t ScalarValueOf(const octets::WholeCharacter &character) {
  const std::optional<char32_t> codePoint = character.codePoint;
  if (!codePoint || IsHighSurrogate(*codePoint) || IsLowSurrogate(*codePoint)) {
    return kReplacementCharacter;
  }
  return *codePoint;
}

void AppendCodePoint(std::string &out, char32_t codePoint) {
  if (codePoint <= 0xFFFF) {
    AppendEscape(out, codePoint);
    return;
  }
  const std::uint32_t offset = codePoint - 0x10000;
  AppendEscape(out, 0xD800 + (offset >> 10));
  AppendEscape(out, 0xDC00 + (offset & 0x3FF));
}

// Appends the body of `utf8` and notes the last character examined in `conversion`.
void AppendBody(std::string_view utf8, RtfConversion &conversion) {
  std::string &out = conversion.text;
  for (std::size_t at = 0; at < utf8.size();) {
    const char c = utf8[at];
    conversion.lastAt = at;
    if (c == octets::kDelimiter) {
      conversion.lastLength = 1;
      AppendEscape(out, kDelimiterEscape);
      ++at;
      // An ASCII code follows as it is; any other character is written as the walk writes it.
      if (at < utf8.size() && static_cast<unsigned char>(utf8[at]) < 0x80) {
        AppendAscii(out, utf8[at]);
        ++at;
      }
      continue;
    }
    if (static_cast<unsigned char>(c) < 0x80) {
      conversion.lastLength = 1;
      AppendAscii(out, c);
      ++at;
      continue;
    }
    const octets::WholeCharacter character = octets::ReadWholeCharacter(utf8, at);
    conversion.lastLength = character.length;
    AppendCodePoint(out, ScalarValueOf(character));
    at += character.length;
  }
}

std::size_t EstimatedBodySize(std::string_view utf8) { return utf8.size() + utf8.size() / 2 + 8; }

// Twice the points as a 16-bit Integer.
Integer HalfPoints(Integer points) {
  const int halfPoints = 2 * static_cast<int>(points);
  if (halfPoints < INT16_MIN || halfPoints > INT16_MAX) {
    RaiseOverflow();
  }
  return static_cast<Integer>(halfPoints);
}

// Where the first control word `word` starts (at its backslash), reading the control words and
// symbols from the left: a control word is the backslash and the run of letters after it, a
// control symbol the backslash and the one octet after it.
std::size_t FindControlWord(std::string_view rtf, std::string_view word) {
  for (std::size_t at = 0; at < rtf.size();) {
    if (rtf[at] != '\\') {
      ++at;
      continue;
    }
    std::size_t end = at + 1;
    while (end < rtf.size() && IsAsciiLetter(rtf[end])) {
      ++end;
    }
    if (end == at + 1) {
      at += 2;
      continue;
    }
    if (rtf.substr(at + 1, end - at - 1) == word) {
      return at;
    }
    at = end;
  }
  return std::string_view::npos;
}

// The number at the start of an escape's digits, to the nearest whole number (halves to even) as
// an Integer conversion rounds; 0 when none stands there.
double LeadingNumber(std::string_view digits) {
  std::size_t at = digits.find_first_not_of(' ');
  if (at == std::string_view::npos) {
    return 0;
  }
  double sign = 1;
  if (digits[at] == '-' || digits[at] == '+') {
    sign = digits[at] == '-' ? -1 : 1;
    ++at;
  }
  double value = 0;
  for (; at < digits.size() && octets::IsAsciiDigit(digits[at]); ++at) {
    value = value * 10 + (digits[at] - '0');
  }
  if (at < digits.size() && digits[at] == '.') {
    double weight = 0.1;
    for (++at; at < digits.size() && octets::IsAsciiDigit(digits[at]); ++at, weight /= 10) {
      value += (digits[at] - '0') * weight;
    }
  }
  return std::nearbyint(sign * value);
}

struct UnicodeEscape {
  bool complete = false;  // its "?" within reach
  std::size_t length = 0; // from the backslash through the "?"
  std::uint32_t value = 0;
};

// The "\u" escape whose backslash is body[at].
UnicodeEscape ReadUnicodeEscape(std::string_view body, std::size_t at) {
  const std::size_t question = body.substr(at, kEscapeReach).find('?');
  if (question == std::string_view::npos) {
    return {};
  }
  const double number = LeadingNumber(body.substr(at + 2, question - 2));
  if (!(number >= 0 && number <= 0xFFFF)) {
    RaiseInvalidCall();
  }
  return {true, question + 1, static_cast<std::uint32_t>(number)};
}

bool StartsUnicodeEscape(std::string_view body, std::size_t at) {
  return at + 1 < body.size() && body[at] == '\\' && body[at + 1] == 'u';
}

} // namespace

RtfConversion Utf8ToRtfBody(std::string_view utf8) {
  RtfConversion conversion;
  conversion.text.reserve(EstimatedBodySize(utf8));
  AppendBody(utf8, conversion);
  return conversion;
}

RtfConversion Utf8ToRtfDocument(std::string_view utf8, Integer fontSizeInPoints) {
  const Integer halfPoints = HalfPoints(fontSizeInPoints);
  RtfConversion conversion;
  std::string &out = conversion.text;
  out.reserve(rtf::kDocumentFrameSize + EstimatedBodySize(utf8));
  rtf::AppendDocumentHead(out, halfPoints);
  AppendBody(utf8, conversion);
  out += rtf::kDocumentTail;
  return conversion;
}

std::string_view RtfBodyOf(std::string_view rtf) {
  std::string_view body = rtf;
  const std::size_t fontSize = FindControlWord(body, "fs");
  if (fontSize != std::string_view::npos) {
    body.remove_prefix(fontSize + 1);
    const std::size_t blank = body.find(' ');
    if (blank != std::string_view::npos) {
      body = TrimBlanks(body.substr(blank + 1));
    }
  }
  return body.substr(0, FindControlWord(body, "par"));
}

RtfConversion RtfBodyToUtf8(std::string_view body) {
  RtfConversion conversion;
  std::string &out = conversion.text;
  out.reserve(body.size());
  for (std::size_t at = 0; at < body.size();) {
    const char c = body[at];
    if (c == '\\' && at + 1 < body.size() && IsRtfSpecial(body[at + 1])) {
      out += body[at + 1];
      at += 2;
      continue;
    }
    if (!StartsUnicodeEscape(body, at)) {
      out += c;
      ++at;
      continue;
    }
    const UnicodeEscape escape = ReadUnicodeEscape(body, at);
    if (!escape.complete) {
      out += '?';
      ++at;
      continue;
    }
    at += escape.length;
    if (escape.value == kDelimiterEscape) {
      out += octets::kDelimiter;
      continue;
    }
    char32_t codePoint = escape.value;
    if (IsHighSurrogate(escape.value) && StartsUnicodeEscape(body, at)) {
      const UnicodeEscape low = ReadUnicodeEscape(body, at);
      if (low.complete && IsLowSurrogate(low.value)) {
        codePoint = 0x10000 + ((escape.value - 0xD800) << 10) + (low.value - 0xDC00);
        at += low.length;
      }
    }
    if (IsHighSurrogate(codePoint) || IsLowSurrogate(codePoint)) {
      out += '?';
      continue;
    }
    conversion.lastAt = out.size();
    octets::AppendUtf8(out, codePoint);
    conversion.lastLength = out.size() - conversion.lastAt;
  }
  return conversion;
}

} // namespace vellum::legacy

namespace vellum {

std::string Utf8MarcRecordClass::TranslateMarc2RTF(const std::string &sIn, bool bIncludeRtfWrapper,
                                                   Integer iFontSizeForRtfInPoints) {
  std::string utf8 = sIn;
  if (!Utf8Mode) {
    std::string indicators = FldInd();
    bool changed = false;
    bool error = false;
    TranslateMarc2Utf8OneField(MarcRecordFormat(), FldTag(), indicators, utf8, changed, error);
  }
  legacy::RtfConversion rtf = bIncludeRtfWrapper
                                  ? legacy::Utf8ToRtfDocument(utf8, iFontSizeForRtfInPoints)
                                  : legacy::Utf8ToRtfBody(utf8);
  if (rtf.lastLength != 0) {
    CharObj().Utf8Char(utf8.substr(rtf.lastAt, rtf.lastLength));
  }
  return std::move(rtf.text);
}

std::string Utf8MarcRecordClass::TranslateRTF2Marc(const std::string &sIn) {
  const std::string_view body = legacy::RtfBodyOf(sIn);
  if (!Utf8Mode) {
    return std::string(body); // MARC-8 text keeps its escapes
  }
  legacy::RtfConversion text = legacy::RtfBodyToUtf8(body);
  if (text.lastLength != 0) {
    CharObj().Utf8Char(text.text.substr(text.lastAt, text.lastLength));
  }
  return std::move(text.text);
}

} // namespace vellum
