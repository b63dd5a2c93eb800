// Windows-1252 input: the replacement table and the conversions over it, and the record object's
// MsoftAscii2Marc, which picks the direction by Utf8Mode.
#include "legacy/windows_1252_input.h"

#include "record/octets.h"
#include "record/subfield_walk.h"
#include "record/utf8_marc_record.h"
#include "translate/marc8_encoder.h"
#include "translate/subfield_code_translation.h"

namespace vellum::legacy {
namespace {

using enum Windows1252Named;

// One row an octet, 0x80 to 0xFF: the MARC-8 replacement (named character, then text) and the
// UTF-8 replacement. An empty row removes the octet.
// clang-format off
constexpr std::array<Windows1252Row, 0x80> kRows{{
    /* 80 euro sign                  */ {kNone,                "euro", "euro"},
    /* 81 (undefined)                */ {kNone,                "",     ""},
    /* 82 single low-9 quote         */ {kNone,                "",     ""},
    /* 83 f with hook                */ {kNone,                "",     ""},
    /* 84 double low-9 quote         */ {kNone,                "",     ""},
    /* 85 horizontal ellipsis        */ {kNone,                "...",  "..."},
    /* 86 dagger                     */ {kNone,                "",     ""},
    /* 87 double dagger              */ {kNone,                "",     ""},
    /* 88 modifier circumflex        */ {kCircumflex,          "",     "\xCC\x82"},
    /* 89 per mille sign             */ {kNone,                "0/00", "0/00"},
    /* 8A S with caron               */ {kHacek,               "S",    "S\xCC\x8C"},
    /* 8B single left angle quote    */ {kNone,                "<",    "<"},
    /* 8C capital ligature OE        */ {kOEUpper,             "",     "\xC5\x92"},
    /* 8D (undefined)                */ {kNone,                "",     ""},
    /* 8E Z with caron               */ {kHacek,               "Z",    "Z\xCC\x8C"},
    /* 8F (undefined)                */ {kNone,                "",     ""},
    /* 90 (undefined)                */ {kNone,                "",     ""},
    /* 91 left single quote          */ {kGrave,               "",     "\xCC\x80"},
    /* 92 right single quote         */ {kMiagkiiZnak,         "",     "\xCA\xB9"},
    /* 93 left double quote          */ {kNone,                "\"",   "\""},
    /* 94 right double quote         */ {kTverdiiZnak,         "",     "\xCA\xBA"},
    /* 95 bullet                     */ {kNone,                "",     ""},
    /* 96 en dash                    */ {kNone,                "-",    "-"},
    /* 97 em dash                    */ {kNone,                "--",   "--"},
    /* 98 small tilde                */ {kTilde,               "",     "\xCC\x83"},
    /* 99 trade mark sign            */ {kNone,                "(TM)", "(TM)"},
    /* 9A s with caron               */ {kHacek,               "s",    "s\xCC\x8C"},
    /* 9B single right angle quote   */ {kNone,                ">",    ">"},
    /* 9C small ligature oe          */ {kOELower,             "",     "\xC5\x93"},
    /* 9D (undefined)                */ {kNone,                "",     ""},
    /* 9E z with caron               */ {kHacek,               "z",    "z\xCC\x8C"},
    /* 9F Y with diaeresis           */ {kUmlaut,              "Y",    "Y\xCC\x88"},
    /* A0 no-break space             */ {kNone,                " ",    " "},
    /* A1 inverted exclamation mark  */ {kExclamationInverted, "",     "\xC2\xA1"},
    /* A2 cent sign                  */ {kNone,                "cent", "cent"},
    /* A3 pound sign                 */ {kBritishPound,        "",     "\xC2\xA3"},
    /* A4 currency sign              */ {kNone,                "",     ""},
    /* A5 yen sign                   */ {kNone,                "yen",  "yen"},
    /* A6 broken bar                 */ {kNone,                "",     ""},
    /* A7 section sign               */ {kNone,                "",     ""},
    /* A8 diaeresis                  */ {kUmlaut,              "",     "\xCC\x88"},
    /* A9 copyright sign             */ {kCopyright,           "",     "\xC2\xA9"},
    /* AA feminine ordinal           */ {kNone,                "a",    "a"},
    /* AB left double angle quote    */ {kNone,                "\"",   "\""},
    /* AC not sign                   */ {kNone,                "",     ""},
    /* AD soft hyphen                */ {kNone,                "-",    "-"},
    /* AE registered sign            */ {kRegistered,          "",     "\xC2\xAE"},
    /* AF macron                     */ {kNone,                "",     ""},
    /* B0 degree sign                */ {kDegree,              "",     "\xC2\xB0"},
    /* B1 plus-minus sign            */ {kPlusMinus,           "",     "\xC2\xB1"},
    /* B2 superscript two            */ {kSuperscript2,        "",     "\xC2\xB2"},
    /* B3 superscript three          */ {kSuperscript3,        "",     "\xC2\xB3"},
    /* B4 acute accent               */ {kAcute,               "",     "\xCC\x81"},
    /* B5 micro sign                 */ {kNone,                "mu",   "mu"},
    /* B6 pilcrow sign               */ {kNone,                "",     ""},
    /* B7 middle dot                 */ {kNone,                "*",    "*"},
    /* B8 cedilla                    */ {kHookLeft,            "",     "\xCC\xA6"},
    /* B9 superscript one            */ {kSuperscript1,        "",     "\xC2\xB9"},
    /* BA masculine ordinal          */ {kSuperscript0,        "",     "\xE2\x81\xB0"},
    /* BB right double angle quote   */ {kNone,                "\"",   "\""},
    /* BC one quarter                */ {kNone,                "1/4",  "1/4"},
    /* BD one half                   */ {kNone,                "1/2",  "1/2"},
    /* BE three quarters             */ {kNone,                "3/4",  "3/4"},
    /* BF inverted question mark     */ {kQuestionInverted,    "",     "\xC2\xBF"},
    /* C0 A with grave               */ {kGrave,               "A",    "A\xCC\x80"},
    /* C1 A with acute               */ {kAcute,               "A",    "A\xCC\x81"},
    /* C2 A with circumflex          */ {kCircumflex,          "A",    "A\xCC\x82"},
    /* C3 A with tilde               */ {kTilde,               "A",    "A\xCC\x83"},
    /* C4 A with diaeresis           */ {kUmlaut,              "A",    "A\xCC\x88"},
    /* C5 A with ring                */ {kAngstrom,            "A",    "A\xCC\x8A"},
    /* C6 capital AE                 */ {kAEUpper,             "",     "\xC3\x86"},
    /* C7 C with cedilla             */ {kCedilla,             "C",    "C\xCC\xA7"},
    /* C8 E with grave               */ {kGrave,               "E",    "E\xCC\x80"},
    /* C9 E with acute               */ {kAcute,               "E",    "E\xCC\x81"},
    /* CA E with circumflex          */ {kCircumflex,          "E",    "E\xCC\x82"},
    /* CB E with diaeresis           */ {kUmlaut,              "E",    "E\xCC\x88"},
    /* CC I with grave               */ {kGrave,               "I",    "I\xCC\x80"},
    /* CD I with acute               */ {kAcute,               "I",    "I\xCC\x81"},
    /* CE I with circumflex          */ {kCircumflex,          "I",    "I\xCC\x82"},
    /* CF I with diaeresis           */ {kUmlaut,              "I",    "I\xCC\x88"},
    /* D0 capital eth                */ {kDSlashUpper,         "",     "\xC4\x90"},
    /* D1 N with tilde               */ {kTilde,               "N",    "N\xCC\x83"},
    /* D2 O with grave               */ {kGrave,               "O",    "O\xCC\x80"},
    /* D3 O with acute               */ {kAcute,               "O",    "O\xCC\x81"},
    /* D4 O with circumflex          */ {kCircumflex,          "O",    "O\xCC\x82"},
    /* D5 O with tilde               */ {kTilde,               "O",    "O\xCC\x83"},
    /* D6 O with diaeresis           */ {kUmlaut,              "O",    "O\xCC\x88"},
    /* D7 multiplication sign        */ {kNone,                "x",    "x"},
    /* D8 capital O with stroke      */ {kOSlashUpper,         "",     "\xC3\x98"},
    /* D9 U with grave               */ {kGrave,               "U",    "U\xCC\x80"},
    /* DA U with acute               */ {kAcute,               "U",    "U\xCC\x81"},
    /* DB U with circumflex          */ {kCircumflex,          "U",    "U\xCC\x82"},
    /* DC U with diaeresis           */ {kUmlaut,              "U",    "U\xCC\x88"},
    /* DD Y with acute               */ {kAcute,               "Y",    "Y\xCC\x81"},
    /* DE capital thorn              */ {kThornUpper,          "",     "\xC3\x9E"},
    /* DF sharp s                    */ {kNone,                "ss",   "\xC3\x9F"},
    /* E0 a with grave               */ {kGrave,               "a",    "a\xCC\x80"},
    /* E1 a with acute               */ {kAcute,               "a",    "a\xCC\x81"},
    /* E2 a with circumflex          */ {kCircumflex,          "a",    "a\xCC\x82"},
    /* E3 a with tilde               */ {kTilde,               "a",    "a\xCC\x83"},
    /* E4 a with diaeresis           */ {kUmlaut,              "a",    "a\xCC\x88"},
    /* E5 a with ring                */ {kAngstrom,            "a",    "a\xCC\x8A"},
    /* E6 small ae                   */ {kAELower,             "",     "\xC3\xA6"},
    /* E7 c with cedilla             */ {kCedilla,             "c",    "c\xCC\xA7"},
    /* E8 e with grave               */ {kGrave,               "e",    "e\xCC\x80"},
    /* E9 e with acute               */ {kAcute,               "e",    "e\xCC\x81"},
    /* EA e with circumflex          */ {kCircumflex,          "e",    "e\xCC\x82"},
    /* EB e with diaeresis           */ {kUmlaut,              "e",    "e\xCC\x88"},
    /* EC i with grave               */ {kGrave,               "i",    "i\xCC\x80"},
    /* ED i with acute               */ {kAcute,               "i",    "i\xCC\x81"},
    /* EE i with circumflex          */ {kCircumflex,          "i",    "i\xCC\x82"},
    /* EF i with diaeresis           */ {kUmlaut,              "i",    "i\xCC\x88"},
    /* F0 small eth                  */ {kEth,                 "",     "\xC3\xB0"},
    /* F1 n with tilde               */ {kTilde,               "n",    "n\xCC\x83"},
    /* F2 o with grave               */ {kGrave,               "o",    "o\xCC\x80"},
    /* F3 o with acute               */ {kAcute,               "o",    "o\xCC\x81"},
    /* F4 o with circumflex          */ {kCircumflex,          "o",    "o\xCC\x82"},
    /* F5 o with tilde               */ {kTilde,               "o",    "o\xCC\x83"},
    /* F6 o with diaeresis           */ {kUmlaut,              "o",    "o\xCC\x88"},
    /* F7 division sign              */ {kNone,                "",     ""},
    /* F8 small o with stroke        */ {kOSlashLower,         "",     "\xC3\xB8"},
    /* F9 u with grave               */ {kGrave,               "u",    "u\xCC\x80"},
    /* FA u with acute               */ {kAcute,               "u",    "u\xCC\x81"},
    /* FB u with circumflex          */ {kCircumflex,          "u",    "u\xCC\x82"},
    /* FC u with diaeresis           */ {kUmlaut,              "u",    "u\xCC\x88"},
    /* FD y with acute               */ {kAcute,               "y",    "y\xCC\x81"},
    /* FE small thorn                */ {kThornLower,          "",     "\xC3\xBE"},
    /* FF y with diaeresis           */ {kUmlaut,              "y",    "y\xCC\x88"},
}};
// clang-format on

constexpr unsigned char kFirstHighOctet = 0x80;

std::string_view NamedForm(const Windows1252Row &row, const Marc8Forms &forms) {
  return row.marc8Named == kNone
             ? std::string_view()
             : std::string_view(forms[static_cast<std::size_t>(row.marc8Named)]);
}

// Replaces every octet 0x80-0xFF by the pieces `write` gives for its row; `length` measures them
// first, so that the result is allocated once.
template <typename Length, typename Write>
std::string Convert(std::string_view text, Length length, Write write) {
  std::size_t size = 0;
  for (const char c : text) {
    const auto octet = static_cast<unsigned char>(c);
    size += octet < kFirstHighOctet ? 1 : length(kRows[octet - kFirstHighOctet]);
  }
  std::string out;
  out.reserve(size);
  for (const char c : text) {
    const auto octet = static_cast<unsigned char>(c);
    if (octet < kFirstHighOctet) {
      out.push_back(c);
    } else {
      write(out, kRows[octet - kFirstHighOctet]);
    }
  }
  return out;
}

} // namespace

const Windows1252Row &Windows1252RowOf(unsigned char octet) { return kRows[octet & 0x7F]; }

std::string Windows1252ToMarc8(std::string_view text, const Marc8Forms &forms) {
  return Convert(
      text,
      [&forms](const Windows1252Row &row) {
        return NamedForm(row, forms).size() + row.marc8Text.size();
      },
      [&forms](std::string &out, const Windows1252Row &row) {
        out.append(NamedForm(row, forms));
        out.append(row.marc8Text);
      });
}

std::string Windows1252ToUtf8(std::string_view text) {
  return Convert(
      text, [](const Windows1252Row &row) { return row.utf8.size(); },
      [](std::string &out, const Windows1252Row &row) { out.append(row.utf8); });
}

} // namespace vellum::legacy

namespace vellum {

namespace {

// The MARC-8 forms of the named characters, in the record's output set.
legacy::Marc8Forms NamedMarc8Forms(Utf8MarcRecordClass &record) {
  legacy::Marc8Forms forms;
#define VELLUM_WINDOWS_1252_FORM(name)                                                             \
  forms[static_cast<std::size_t>(legacy::Windows1252Named::k##name)] = record.Marc##name();
  VELLUM_WINDOWS_1252_NAMED_CHARACTERS(VELLUM_WINDOWS_1252_FORM)
#undef VELLUM_WINDOWS_1252_FORM
  return forms;
}

} // namespace

std::string Utf8MarcRecordClass::MsoftAscii2Marc(const std::string &sIn) {
  if (Utf8Mode) {
    return legacy::Windows1252ToUtf8(sIn);
  }
  return legacy::Windows1252ToMarc8(sIn, NamedMarc8Forms(*this));
}

std::string Utf8MarcRecordClass::Windows1252FieldText(const std::string &sField) {
  if (!octets::HoldsOctetFrom80(sField)) {
    return sField;
  }
  const legacy::Marc8Forms forms = Utf8Mode ? legacy::Marc8Forms{} : NamedMarc8Forms(*this);
  const marc8::OutputSet output = marc8::OutputSetOf(OutputCharacterSet);
  std::string out;
  field_text::RewriteSubfields(
      sField, field_text::CodeForm::kOctet, out,
      [&](std::string_view code, std::string &to) {
        const auto octet = code.empty() ? 0 : static_cast<unsigned char>(code.front());
        if (octet < 0x80) {
          to.append(code);
        } else {
          to += Utf8Mode ? subfield_codes::Windows1252CodeIntoUtf8(octet).code
                         : subfield_codes::Windows1252CodeIntoMarc8(octet, output).code;
        }
      },
      [&](std::string_view text, std::string &to) {
        if (!octets::HoldsOctetFrom80(text)) {
          to.append(text);
        } else {
          to +=
              Utf8Mode ? legacy::Windows1252ToUtf8(text) : legacy::Windows1252ToMarc8(text, forms);
        }
      });
  return out;
}

} // namespace vellum
