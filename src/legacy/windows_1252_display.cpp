// Windows-1252 display text: the tables of the MARC-8 and UTF-8 branches, the conversions over
// them, and the record object's Marc2MsoftAscii, which picks the branch by Utf8Mode.
//
// Both conversions walk the text from its end to its start, because a diacritic joins the letter
// as the text behind it has already been converted. Each step puts its replacement in front of a
// ReversedText, whose start is then what "follows" the position.
#include "legacy/windows_1252_display.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "legacy/reversed_text.h"
#include "record/named_characters.h"
#include "record/octets.h"
#include "record/utf8_marc_record.h"

namespace vellum::legacy {
namespace {

using Id = NamedCharacterId;

constexpr unsigned char OctetOf(char c) { return static_cast<unsigned char>(c); }

// A replacement of up to seven octets, held in place so that the tables are compile-time
// constants and a step allocates nothing.
class Piece {
public:
  constexpr Piece() = default;
  // Implicit, so that table rows can be written as string literals.
  template <std::size_t N>
  constexpr Piece(const char (&text)[N]) : Piece(std::string_view(text, N - 1)) {}
  constexpr explicit Piece(std::string_view text) {
    for (const char c : text) {
      octets_.at(size_++) = c;
    }
  }

  constexpr std::string_view View() const { return {octets_.data(), size_}; }

private:
  std::array<char, 7> octets_{};
  std::uint8_t size_ = 0;
};

// One Windows-1252 octet.
constexpr Piece Octet(unsigned char octet) {
  const char text[] = {static_cast<char>(octet)};
  return Piece(std::string_view(text, 1));
}

// U+0000-U+00FF of that number, as UTF-8.
constexpr Piece Latin1(unsigned char number) { return Piece(octets::Utf8Form(number).View()); }

// ---- Diacritics joined to their letter ----------------------------------------------------------

// A diacritic, the letters it joins (case matters) and the Windows-1252 letter each pair makes.
// The same in both branches: the MARC-8 mark stands before its letter, the UTF-8 mark after it.
struct MarkLetters {
  Id mark;
  std::string_view letters;
  std::string_view composed;
};

// clang-format off
constexpr MarkLetters kMarkLetters[] = {
    {Id::kGrave,      "AEIOUaeiou",   "\xC0\xC8\xCC\xD2\xD9\xE0\xE8\xEC\xF2\xF9"},
    {Id::kAcute,      "AEIOUYaeiouy", "\xC1\xC9\xCD\xD3\xDA\xDD\xE1\xE9\xED\xF3\xFA\xFD"},
    {Id::kCircumflex, "AEIOUaeiou",   "\xC2\xCA\xCE\xD4\xDB\xE2\xEA\xEE\xF4\xFB"},
    {Id::kTilde,      "ANOano",       "\xC3\xD1\xD5\xE3\xF1\xF5"},
    {Id::kUmlaut,     "AEIOUYaeiouy", "\xC4\xCB\xCF\xD6\xDC\x9F\xE4\xEB\xEF\xF6\xFC\xFF"},
    {Id::kHacek,      "SZsz",         "\x8A\x8E\x9A\x9E"},
    {Id::kAngstrom,   "Aa",           "\xC5\xE5"},
    {Id::kCedilla,    "Cc",           "\xC7\xE7"},
};
// clang-format on

constexpr bool MarkRowsAreWhole() {
  for (const MarkLetters &row : kMarkLetters) {
    if (row.letters.size() != row.composed.size() ||
        !NamedCharacterRow(row.mark).IsCombiningMark()) {
      return false;
    }
  }
  return true;
}
static_assert(MarkRowsAreWhole(), "a diacritic row pairs every letter with one result");

// The Windows-1252 letter that a diacritic (its row in kMarkLetters) makes with the octet next to
// it; 0 when that octet is not one of its letters.
unsigned char Composed(std::uint8_t mark, char letter) {
  const MarkLetters &row = kMarkLetters[mark];
  const std::size_t at = row.letters.find(letter);
  return at == std::string_view::npos ? 0 : OctetOf(row.composed[at]);
}

// The form of a joined letter: its Windows-1252 octet, or in UTF-8 output the code point of the
// same number; a letter outside Latin-1 (S with caron, Y with diaeresis) is the letter alone there.
Piece ComposedForm(unsigned char composed, char letter, bool windows) {
  if (windows) {
    return Octet(composed);
  }
  return composed >= 0xA0 ? Latin1(composed) : Piece(std::string_view(&letter, 1));
}

// ---- The rule of one octet or character ---------------------------------------------------------

enum class Step : std::uint8_t {
  kKeep,      // ASCII: the octet itself
  kDelimiter, // the bar with its blanks
  kText,      // a fixed replacement
  kDefault,   // the flavour's default replacement
  kMark,      // a diacritic that joins one of its letters, else the default replacement
};

struct Rule {
  Step step = Step::kDefault;
  Piece text;            // kText
  std::uint8_t mark = 0; // kMark: the row of kMarkLetters
};

constexpr Rule kNoForm{};
constexpr Rule Text(Piece text) { return {Step::kText, text, 0}; }
constexpr Rule Win(unsigned char octet) { return Text(Octet(octet)); }

// ---- MARC-8 -------------------------------------------------------------------------------------

constexpr Rule D = kNoForm;

// 80-DF as the "V" variant reads them.
// clang-format off
constexpr std::array<Rule, 0x60> kVariantRows{{
    /* 80-87                                */ D, D, D, D, D, D, D, D,
    /* 88-8F (88, 89 the non-sort marks)    */ D, D, D, D, D, D, D, D,
    /* 90 degree sign                       */ Win(0xB0),
    /* 91                                   */ Text("l"),
    /* 92 sound recording copyright         */ Text("(p)"),
    /* 93 copyright sign                    */ Win(0xA9),
    /* 94 music sharp                       */ Text("#"),
    /* 95 inverted question mark            */ Win(0xBF),
    /* 96 inverted exclamation mark         */ Win(0xA1),
    /* 97-9F                                */ D, D, D, D, D, D, D, D, D,
    /* A0 script small l                    */ Text("l"),
    /* A1 capital L with stroke             */ Text("L"),
    /* A2 capital O with stroke             */ Win(0xD8),
    /* A3 capital D with stroke             */ Win(0xD0),
    /* A4 capital thorn                     */ Win(0xDE),
    /* A5 capital AE                        */ Win(0xC6),
    /* A6 capital ligature OE               */ Win(0x8C),
    /* A7 soft sign                         */ Win(0x92),
    /* A8 middle dot                        */ D,
    /* A9 music flat                        */ Text("flat"),
    /* AA registered sign                   */ Win(0xAE),
    /* AB plus-minus sign                   */ Win(0xB1),
    /* AC capital O with horn               */ Text("O"),
    /* AD capital U with horn               */ Text("U"),
    /* AE alif                              */ Text("'"),
    /* AF Greek small alpha                 */ Text(" alpha"),
    /* B0 ayn                               */ Text("'"),
    /* B1 small l with stroke               */ Text("l"),
    /* B2 small o with stroke               */ Win(0xF8),
    /* B3 small d with stroke               */ Text("d"),
    /* B4 small thorn                       */ Win(0xFE),
    /* B5 small ae                          */ Win(0xE6),
    /* B6 small ligature oe                 */ Win(0x9C),
    /* B7 hard sign                         */ Win(0x94),
    /* B8 small dotless i                   */ Text("i"),
    /* B9 pound sign                        */ Win(0xA3),
    /* BA small eth                         */ Win(0xF0),
    /* BB                                   */ D,
    /* BC small o with horn                 */ Text("o"),
    /* BD small u with horn                 */ Text("u"),
    /* BE Greek small beta                  */ Win(0xDF),
    /* BF Greek small gamma                 */ Text(" gamma "),
    /* C0-C9 superscript digits             */ Text("0"), Text("1"), Text("2"), Text("3"), Text("4"),
                                               Text("5"), Text("6"), Text("7"), Text("8"), Text("9"),
    /* CA-CD superscript + - ( )            */ Text("+"), Text("-"), Text("("), Text(")"),
    /* CE, CF                               */ D, D,
    /* D0-D9 subscript digits               */ Text("0"), Text("1"), Text("2"), Text("3"), Text("4"),
                                               Text("5"), Text("6"), Text("7"), Text("8"), Text("9"),
    /* DA-DD subscript + - ( )              */ Text("+"), Text("-"), Text("("), Text(")"),
    /* DE, DF                               */ D, D,
}};

// Where standard MARC-8 (every output set but "V") reads an octet otherwise than the variant;
// C9-CD, unassigned there, keep the variant's reading.
struct OctetRule {
  unsigned char octet;
  Rule rule;
};
constexpr OctetRule kStandardRows[] = {
    {0xBE, Text("l")},    // script small l (the "O" set)
    {0xC0, Win(0xB0)},    // degree sign
    {0xC1, Text("l")},    // script small l
    {0xC2, Text("(p)")},  // sound recording copyright
    {0xC3, Win(0xA9)},    // copyright sign
    {0xC4, Text("#")},    // music sharp
    {0xC5, Win(0xBF)},    // inverted question mark
    {0xC6, Win(0xA1)},    // inverted exclamation mark
    {0xC7, Win(0xDF)},    // sharp s
    {0xC8, Win(0x80)},    // euro sign
    {0xCE, D},
    {0xCF, D},
};
// clang-format on

constexpr unsigned char Marc8OctetOf(Id id) { return OctetOf(NamedCharacterRow(id).marc8[0]); }

// All 256 octets: ASCII kept, the delimiter, 80-DF by the rows above, E0-FF the diacritics (the
// joining ones, the underscore shown as "_", every other with no form).
constexpr std::array<Rule, 256> Marc8Rules(bool variantV) {
  std::array<Rule, 256> rules{};
  for (std::size_t octet = 0; octet < 0x80; ++octet) {
    rules[octet].step = Step::kKeep;
  }
  rules[OctetOf(octets::kDelimiter)].step = Step::kDelimiter;
  for (std::size_t i = 0; i < kVariantRows.size(); ++i) {
    rules[0x80 + i] = kVariantRows[i];
  }
  for (std::size_t mark = 0; mark < std::size(kMarkLetters); ++mark) {
    rules[Marc8OctetOf(kMarkLetters[mark].mark)] = {
        Step::kMark, {}, static_cast<std::uint8_t>(mark)};
  }
  rules[Marc8OctetOf(Id::kUnderscore)] = Text("_");
  if (!variantV) {
    for (const OctetRule &row : kStandardRows) {
      rules[row.octet] = row.rule;
    }
  }
  return rules;
}

constexpr std::array<Rule, 256> kStandardRules = Marc8Rules(false);
constexpr std::array<Rule, 256> kVariantRules = Marc8Rules(true);

// ---- UTF-8 --------------------------------------------------------------------------------------

// The replacements of one character: `windows` in flavours 1 and 9, `latin1` (UTF-8 limited to
// U+0000-U+00FF) in the other flavours.
struct Utf8Rule {
  Step step = Step::kDefault;
  Piece windows;
  Piece latin1;
  std::uint8_t mark = 0;
};

struct NamedDisplay {
  Id id;
  Piece windows;
  Piece latin1;
};

// clang-format off
constexpr NamedDisplay kNamedDisplays[] = {
    {Id::kAEUpper,                Octet(0xC6),     Latin1(0xC6)},
    {Id::kAELower,                Octet(0xE6),     Latin1(0xE6)},
    {Id::kAlif,                   "'",             "'"},
    {Id::kAyn,                    "'",             "'"},
    {Id::kAlpha,                  "alpha",         "alpha"},
    {Id::kBeta,                   Octet(0xDF),     "beta"},
    {Id::kGamma,                  "gamma",         "gamma"},
    {Id::kBritishPound,           Octet(0xA3),     Latin1(0xA3)},
    {Id::kCopyright,              Octet(0xA9),     Latin1(0xA9)},
    {Id::kRegistered,             Octet(0xAE),     Latin1(0xAE)},
    {Id::kDegree,                 Octet(0xB0),     Latin1(0xB0)},
    {Id::kPlusMinus,              Octet(0xB1),     Latin1(0xB1)},
    {Id::kExclamationInverted,    Octet(0xA1),     Latin1(0xA1)},
    {Id::kQuestionInverted,       Octet(0xBF),     Latin1(0xBF)},
    {Id::kDSlashUpper,            Octet(0xD0),     Latin1(0xD0)},
    {Id::kDSlashLower,            Octet(0xF0),     Latin1(0xF0)},
    {Id::kOSlashUpper,            Octet(0xD8),     Latin1(0xD8)},
    {Id::kOSlashLower,            Octet(0xF8),     Latin1(0xF8)},
    {Id::kThornUpper,             Octet(0xDE),     Latin1(0xDE)},
    {Id::kThornLower,             Octet(0xFE),     Latin1(0xFE)},
    {Id::kOEUpper,                Octet(0x8C),     "OE"},
    {Id::kOELower,                Octet(0x9C),     "oe"},
    {Id::kMiagkiiZnak,            Octet(0x92),     "'"},
    {Id::kTverdiiZnak,            Octet(0x94),     "\""},
    {Id::kLSlashUpper,            "L",             "L"},
    {Id::kLSlashLower,            "l",             "l"},
    {Id::kLScript,                "l",             "l"},
    {Id::kIDotless,               "i",             "i"},
    {Id::kOHookUpper,             "O",             "O"},
    {Id::kOHookLower,             "o",             "o"},
    {Id::kUHookUpper,             "U",             "U"},
    {Id::kUHookLower,             "u",             "u"},
    {Id::kFlat,                   "flat",          "flat"},
    {Id::kSharp,                  "#",             "#"},
    {Id::kPressing,               "(p)",           "(p)"},
    {Id::kSuperscript0,           Octet(0xBA),     "0"},
    {Id::kSuperscript1,           Octet(0xB9),     Latin1(0xB9)},
    {Id::kSuperscript2,           Octet(0xB2),     Latin1(0xB2)},
    {Id::kSuperscript3,           Octet(0xB3),     Latin1(0xB3)},
    {Id::kSuperscript4,           "4",             "4"},
    {Id::kSuperscript5,           "5",             "5"},
    {Id::kSuperscript6,           "6",             "6"},
    {Id::kSuperscript7,           "7",             "7"},
    {Id::kSuperscript8,           "8",             "8"},
    {Id::kSuperscript9,           "9",             "9"},
    {Id::kSuperscriptPlus,        "+",             "+"},
    {Id::kSuperscriptMinus,       "-",             "-"},
    {Id::kSuperscriptParensLeft,  "(",             "("},
    {Id::kSuperscriptParensRight, ")",             ")"},
    {Id::kSubscript0,             "0",             "0"},
    {Id::kSubscript1,             "1",             "1"},
    {Id::kSubscript2,             "2",             "2"},
    {Id::kSubscript3,             "3",             "3"},
    {Id::kSubscript4,             "4",             "4"},
    {Id::kSubscript5,             "5",             "5"},
    {Id::kSubscript6,             "6",             "6"},
    {Id::kSubscript7,             "7",             "7"},
    {Id::kSubscript8,             "8",             "8"},
    {Id::kSubscript9,             "9",             "9"},
    {Id::kSubscriptPlus,          "+",             "+"},
    {Id::kSubscriptMinus,         "-",             "-"},
    {Id::kSubscriptParensLeft,    "(",             "("},
    {Id::kSubscriptParensRight,   ")",             ")"},
};

// Letters with caron or diaeresis that Windows-1252 holds in 80-9F but Latin-1 does not.
struct CodePointDisplay {
  char32_t codePoint;
  Piece windows;
  Piece latin1;
};
constexpr CodePointDisplay kWindowsOnlyLetters[] = {
    {0x0160, Octet(0x8A), "S"},
    {0x0161, Octet(0x9A), "s"},
    {0x017D, Octet(0x8E), "Z"},
    {0x017E, Octet(0x9E), "z"},
    {0x0178, Octet(0x9F), "Y"},
};
// clang-format on

constexpr char32_t CodePointOf(Id id) { return NamedCharacterRow(id).codePoint; }

// U+0080-U+00FF: the C1 controls (the non-sort marks among them) have no form; a precomposed
// Latin-1 character is its own octet in Windows-1252 and stays itself in UTF-8 output, unless it
// is a named character with a form of its own.
constexpr std::array<Utf8Rule, 0x80> Latin1Rules() {
  std::array<Utf8Rule, 0x80> rules{};
  for (unsigned number = 0xA0; number <= 0xFF; ++number) {
    const auto octet = static_cast<unsigned char>(number);
    rules[number - 0x80] = {Step::kText, Octet(octet), Latin1(octet), 0};
  }
  for (const NamedDisplay &row : kNamedDisplays) {
    const char32_t codePoint = CodePointOf(row.id);
    if (codePoint < 0x100) {
      rules[codePoint - 0x80] = {Step::kText, row.windows, row.latin1, 0};
    }
  }
  return rules;
}

constexpr std::array<Utf8Rule, 0x80> kLatin1Rules = Latin1Rules();

struct CodePointRule {
  char32_t codePoint;
  Utf8Rule rule;
};

constexpr std::size_t CountBeyondLatin1() {
  std::size_t count = std::size(kWindowsOnlyLetters) + std::size(kMarkLetters);
  for (const NamedDisplay &row : kNamedDisplays) {
    count += CodePointOf(row.id) >= 0x100 ? 1 : 0;
  }
  return count;
}

// The characters from U+0100 on that have a rule, by code point.
constexpr std::array<CodePointRule, CountBeyondLatin1()> BeyondLatin1Rules() {
  std::array<CodePointRule, CountBeyondLatin1()> rules{};
  std::size_t next = 0;
  for (const NamedDisplay &row : kNamedDisplays) {
    if (CodePointOf(row.id) >= 0x100) {
      rules[next++] = {CodePointOf(row.id), {Step::kText, row.windows, row.latin1, 0}};
    }
  }
  for (const CodePointDisplay &row : kWindowsOnlyLetters) {
    rules[next++] = {row.codePoint, {Step::kText, row.windows, row.latin1, 0}};
  }
  for (std::size_t mark = 0; mark < std::size(kMarkLetters); ++mark) {
    rules[next++] = {CodePointOf(kMarkLetters[mark].mark),
                     {Step::kMark, {}, {}, static_cast<std::uint8_t>(mark)}};
  }
  std::sort(rules.begin(), rules.end(), [](const CodePointRule &a, const CodePointRule &b) {
    return a.codePoint < b.codePoint;
  });
  return rules;
}

constexpr std::array<CodePointRule, CountBeyondLatin1()> kBeyondLatin1Rules = BeyondLatin1Rules();

constexpr bool CodePointsAreDistinct() {
  for (std::size_t i = 1; i < kBeyondLatin1Rules.size(); ++i) {
    if (kBeyondLatin1Rules[i - 1].codePoint == kBeyondLatin1Rules[i].codePoint) {
      return false;
    }
  }
  return true;
}
static_assert(CodePointsAreDistinct(), "two display rules name the same character");

constexpr Utf8Rule kNoUtf8Form{};

// The rule of one non-ASCII character; a broken sequence or a stray octet has no form.
const Utf8Rule &Utf8RuleOf(std::string_view character) {
  const octets::WholeCharacter whole = octets::ReadWholeCharacter(character, 0);
  if (whole.length != character.size() || !whole.codePoint) {
    return kNoUtf8Form;
  }
  const char32_t codePoint = *whole.codePoint;
  if (codePoint < 0x100) {
    return kLatin1Rules[codePoint - 0x80];
  }
  const auto found = std::lower_bound(
      kBeyondLatin1Rules.begin(), kBeyondLatin1Rules.end(), codePoint,
      [](const CodePointRule &row, char32_t wanted) { return row.codePoint < wanted; });
  return found != kBeyondLatin1Rules.end() && found->codePoint == codePoint ? found->rule
                                                                            : kNoUtf8Form;
}

// The first octet of the character that ends just before `end`.
std::size_t CharacterStart(std::string_view text, std::size_t end) {
  return octets::Utf8CharacterStart(text, end - 1);
}

// ---- Shared by both branches --------------------------------------------------------------------

// The octets of the first character of what follows: one octet of Windows-1252, or one UTF-8
// character (a Latin-1 letter of two octets) in UTF-8 output.
std::size_t FirstCharacterLength(const ReversedText &out, bool utf8Output) {
  if (!utf8Output) {
    return out.empty() ? 0 : 1;
  }
  std::array<char, 4> front{};
  const std::size_t count = std::min(out.size(), front.size());
  out.CopyFront(count, front.data());
  return octets::Utf8CharacterLength(std::string_view(front.data(), count), 0);
}

// The delimiter at text[at] as a bar, with a blank after the subfield code (added at the end when
// the text ends with the code or the delimiter) unless one is there, and a blank before the bar
// unless it starts the text or a blank stands before it.
void AppendDelimiter(ReversedText &out, std::string_view text, std::size_t at, bool utf8Output) {
  const std::size_t code = FirstCharacterLength(out, utf8Output);
  if (out.size() == code || out.At(code) != ' ') {
    out.InsertAfter(code, ' ');
  }
  out.Prepend('|');
  if (at > 0 && text[at - 1] != ' ') {
    out.Prepend(' ');
  }
}

// Room for the text and the blanks and spelled-out names that usually come with it.
std::size_t ReservedSize(std::size_t textSize) { return textSize + textSize / 4 + 16; }

} // namespace

std::string_view Windows1252DefaultReplacement(std::int32_t flavour) {
  return flavour == kWindows1252Flavour2 || flavour == kWindows1252Flavour9 ? "\x95" : "";
}

std::string Marc8ToWindows1252Display(std::string_view text, std::int32_t flavour, bool variantV) {
  const std::array<Rule, 256> &rules = variantV ? kVariantRules : kStandardRules;
  const std::string_view fallback = Windows1252DefaultReplacement(flavour);
  ReversedText out(ReservedSize(text.size()));
  for (std::size_t at = text.size(); at-- > 0;) {
    const Rule &rule = rules[OctetOf(text[at])];
    switch (rule.step) {
    case Step::kKeep:
      out.Prepend(text[at]);
      break;
    case Step::kDelimiter:
      AppendDelimiter(out, text, at, false);
      break;
    case Step::kText:
      out.Prepend(rule.text.View());
      break;
    case Step::kMark: {
      // The letter is what the octet after the mark has become: of two stacked marks, the outer
      // one meets the letter the inner one made.
      const unsigned char composed = out.empty() ? 0 : Composed(rule.mark, out.At(0));
      if (composed != 0) {
        out.SetFront(static_cast<char>(composed));
      } else {
        out.Prepend(fallback);
      }
      break;
    }
    case Step::kDefault:
      out.Prepend(fallback);
      break;
    }
  }
  return std::move(out).Finish();
}

Utf8Windows1252Display Utf8ToWindows1252Display(std::string_view text, std::int32_t flavour) {
  const std::string_view fallback = Windows1252DefaultReplacement(flavour);
  const bool windows = flavour == kWindows1252Flavour1 || flavour == kWindows1252Flavour9;
  const bool joinsMarks = flavour != kWindows1252Flavour9;
  Utf8Windows1252Display result;
  ReversedText out(ReservedSize(text.size()));
  for (std::size_t end = text.size(); end > 0;) {
    const std::size_t at = CharacterStart(text, end);
    const std::string_view character = text.substr(at, end - at);
    result.lastExamined = character;
    end = at;
    if (character.size() == 1 && OctetOf(character[0]) < 0x80) {
      if (character[0] == octets::kDelimiter) {
        AppendDelimiter(out, text, at, !windows);
      } else {
        out.Prepend(character[0]);
      }
      continue;
    }
    const Utf8Rule &rule = Utf8RuleOf(character);
    if (rule.step == Step::kText) {
      out.Prepend((windows ? rule.windows : rule.latin1).View());
      continue;
    }
    // A mark joins the letter before it, which no step has converted yet.
    const unsigned char composed =
        rule.step == Step::kMark && joinsMarks && at > 0 ? Composed(rule.mark, text[at - 1]) : 0;
    if (composed != 0) {
      out.Prepend(ComposedForm(composed, text[at - 1], windows).View());
      end = at - 1;
    } else {
      out.Prepend(fallback);
    }
  }
  result.text = std::move(out).Finish();
  return result;
}

} // namespace vellum::legacy

namespace vellum {

std::string Utf8MarcRecordClass::Marc2MsoftAscii(const std::string &sIn, const Long &sFlavor) {
  if (!Utf8Mode) {
    return legacy::Marc8ToWindows1252Display(sIn, sFlavor, OutputCharacterSet == "V");
  }
  legacy::Utf8Windows1252Display display = legacy::Utf8ToWindows1252Display(sIn, sFlavor);
  if (!display.lastExamined.empty()) {
    CharObj().Utf8Char(std::string(display.lastExamined));
  }
  return std::move(display.text);
}

} // namespace vellum
