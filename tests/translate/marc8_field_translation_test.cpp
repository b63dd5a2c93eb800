/*
 * Checks how MARC-8 fields become UTF-8, by running table rows, small records and corpus files
 * through Utf8MarcRecordClass. Most rows pass through RunCases, which gives each one a new record,
 * and TranslateField, which hands copies of the indicators and field to TranslateMarc2Utf8OneField
 * and collects what comes back. One test calls TranslateMarc2Utf8Text directly, with both sets
 * named by the caller. Settings such as CharacterSetOut and CharacterSetIn live in the record, so
 * tests that need them set them before translating and keep using the same object. The last two
 * tests need the corpus folder named by VELLUM_CORPUS_DIR.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/marc_fields.h"
#include "support/record_builders.h"
#include "support/utf8_text.h"

namespace vellum {
namespace {

namespace fs = std::filesystem;
using test_support::IsWellFormedUtf8;

// This is a std::string and not a char array, so that expressions such as "a" + kEsc + "(Nb"
// concatenate. Constants at namespace scope are initialised in the order they are written, so it
// has to stay above the word constants further down that are built from it.
const std::string kEsc = "\x1B";
// The octet 1F opens a subfield and the next octet is its code. Apart from the code, what follows
// is text, read in the sets then in force.
const std::string kSf = "\x1F";
// U+200F is the right-to-left mark, which the ULC test expects around subfields of 880 fields with
// Hebrew text.
const std::string kRlm = test_support::Utf8Of(0x200F);

// The rows are filled by position, so a new member or a changed order shifts the values of every
// table that RunCases receives. The two strings before the tag's field text and the two after it
// are input and expectation in the same order: indicators, then field.
struct FieldCase {
  const char *name;
  std::string tag;
  std::string indicators;
  std::string field;
  std::string expectedIndicators;
  std::string expectedField;
  // Covers the indicators as well as the text: the empty 245 whose indicators go from 04 to 00
  // expects true, though its field stays empty.
  bool changed;
  // True is expected where octets end up in the visible form [MARC+..]. A character reference that
  // is left as it was counts as neither an error nor a change.
  bool error;
};

// Holds one result by value, so a test can compare several translations made with the same record.
// The flags start as false, and the translation gets them in that state.
struct Translated {
  std::string indicators;
  std::string field;
  bool changed = false;
  bool error = false;
};

// Indicators and field are taken by value because the translation rewrites them in place; the
// caller's strings stay as they were and can be used again. The record is taken by reference, so
// settings made on it beforehand apply.
Translated TranslateField(Utf8MarcRecordClass &record, const std::string &format,
                          const std::string &tag, std::string indicators, std::string field) {
  Translated t;
  record.TranslateMarc2Utf8OneField(format, tag, indicators, field, t.changed, t.error);
  t.indicators = indicators;
  t.field = field;
  return t;
}

// Each case gets its own record, so no setting or leftover state of one row can help or spoil the
// next. The checks are EXPECT and not ASSERT, so a failing row doesn't hide the rows after it, and
// the trace puts the row's name into each failure.
void RunCases(const std::vector<FieldCase> &cases, const std::string &format = "B") {
  for (const FieldCase &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    const Translated t = TranslateField(record, format, c.tag, c.indicators, c.field);
    EXPECT_EQ(test_support::Shown(t.field), test_support::Shown(c.expectedField));
    EXPECT_EQ(t.indicators, c.expectedIndicators);
    EXPECT_EQ(t.changed, c.changed);
    EXPECT_EQ(t.error, c.error);
    // Equality alone would accept a malformed result if the expected text had the same flaw, so
    // the encoding is checked on its own.
    EXPECT_TRUE(IsWellFormedUtf8(t.field));
  }
}

// A designation such as ESC ( N yields no text but changes how later octets read: 62 is b in ASCII
// and U+0411 in Cyrillic. G1 reads octets with the high bit set, so C1 there gives the same U+0430
// as 41 in G0. A delimiter after Cyrillic text in G0 brings back Latin, yet a set designated
// directly before a delimiter still holds in the next subfield, and so does Cyrillic designated in
// G1 alone. In EACC, 20 is a blank where a character would start but belongs to the character as
// its third octet.
TEST(Marc8FieldTranslationTest, EscapeSequencesChooseTheSetOfEachPiece) {
  RunCases({
      {"Cyrillic between ASCII", "500", "  ", "a" + kEsc + "(Nb" + kEsc + "(Bc", "  ",
       "a" + test_support::Utf8Of(0x411) + "c", true, false},
      {"the sets return to Latin at a delimiter", "500", "  ",
       kSf + "a" + kEsc + "(Nb" + kSf + "bc", "  ",
       kSf + "a" + test_support::Utf8Of(0x411) + kSf + "bc", true, false},
      {"a subfield code is never a letter of the set", "500", "  ",
       kSf + "a" + kEsc + "(N" + kSf + "bA", "  ",
       kSf + "a" + kSf + "b" + test_support::Utf8Of(0x430), true, false},
      {"an escape sequence stands where a code would", "500", "  ",
       kSf + kEsc + "$1!0!" + kEsc + "(B", "  ", kSf + test_support::Utf8Of(0x4E00), true, false},
      {"a control octet as subfield code passes as it is", "500", "  ",
       kSf + std::string(1, '\0') + "x" + kSf +
           "\x7F"
           "y\xE2",
       "  ",
       kSf + std::string(1, '\0') + "x" + kSf +
           "\x7F"
           "y" +
           test_support::Utf8Of(0x301),
       true, false},
      {"G1 alone: Cyrillic from high octets across subfields", "500", "  ",
       kSf + "a" + kEsc + ")N\xC1" + kSf + "b\xC2", "  ",
       kSf + "a" + test_support::Utf8Of(0x430) + kSf + "b" + test_support::Utf8Of(0x431), true,
       false},
      {"Greek symbols, subscripts, superscripts", "500", "  ",
       kEsc + "ga" + kEsc + "b2" + kEsc + "p3" + kEsc + "s!", "  ",
       test_support::Utf8Of(0x3B1) + test_support::Utf8Of(0x2082) + test_support::Utf8Of(0x00B3) +
           "!",
       true, false},
      {"EACC with a blank between characters", "500", "  ", kEsc + "$1!0! !0!" + kEsc + "(B.", "  ",
       test_support::Utf8Of(0x4E00) + " " + test_support::Utf8Of(0x4E00) + ".", true, false},
      {"21 23 20 is one EACC character", "500", "  ", kEsc + "$1!# " + kEsc + "(B", "  ",
       test_support::Utf8Of(0x3000), true, false},
      {"EACC beyond the BMP", "500", "  ", kEsc + "$1!uY" + kEsc + "(B", "  ",
       test_support::Utf8Of(0x212C4), true, false},
      {"joiners inside an Arabic run", "500", "  ", kEsc + "(3" + "\x48\x8D\x49", "  ",
       test_support::Utf8Of(0x628) + test_support::Utf8Of(0x200D) + test_support::Utf8Of(0x629),
       true, false},
  });
}

// Octets that can't be read are kept as upper-case hex in brackets, with both flags true. Octets
// of one broken unit share a bracket: after 21 30 21, the leftover 21 30 gives [MARC+2130]. Under
// the unknown set Z, a and b each get their own. The separator 1E cuts an EACC character short but
// leaves the set in force, so the next 21 30 21 is U+4E00 again, whereas after the delimiter 1F
// the same octets stay "!0!".
TEST(Marc8FieldTranslationTest, UndecodableOctetsStayVisible) {
  RunCases({
      {"an octet no set holds", "500", "  ",
       "a\xFF"
       "b",
       "  ", "a[MARC+FF]b", true, true},
      {"EACC octets left over", "500", "  ", kEsc + "$1!0!!0", "  ",
       test_support::Utf8Of(0x4E00) + "[MARC+2130]", true, true},
      {"an unknown designation", "500", "  ", kEsc + "(Zab", "  ", "[MARC+61][MARC+62]", true,
       true},
      {"an escape at the end", "500", "  ", "a" + kEsc, "  ", "a[MARC+1B]", true, true},
      {"an escape before a delimiter", "500", "  ", "a" + kEsc + "(" + kSf + "bc", "  ",
       "a[MARC+1B28]" + kSf + "bc", true, true},
      {"a separator inside an EACC character ends it", "500", "  ", kEsc + "$1!0!!\x1E!0!", "  ",
       test_support::Utf8Of(0x4E00) + "[MARC+21]\x1E" + test_support::Utf8Of(0x4E00), true, true},
      {"a delimiter inside an EACC character ends it and the set", "500", "  ",
       kEsc + "$1!0!!0" + kSf + "a!0!", "  ",
       test_support::Utf8Of(0x4E00) + "[MARC+2130]" + kSf + "a!0!", true, true},
      {"an escape before a delimiter under Cyrillic", "500", "  ", kEsc + "(NA" + kEsc + kSf + "bA",
       "  ", test_support::Utf8Of(0x430) + "[MARC+1B]" + kSf + "b" + test_support::Utf8Of(0x430),
       true, true},
  });
}

// MARC-8 puts a mark before its letter and Unicode puts it behind, so marks wait until a base
// arrives, even across an escape sequence. Marks of the same combining class keep their order: E2
// E1 e gives e, U+0301, U+0300. Different classes are sorted, so E2 F0 c gives the cedilla U+0327
// (class 202) before the acute U+0301 (class 230). A delimiter or the end of the field releases a
// waiting mark, so it can't slip into the next subfield. Literals such as "\xE2" "e" are split
// because the e would otherwise be read as another hex digit.
TEST(Marc8FieldTranslationTest, MarksFollowTheirBaseInTheStandardOrder) {
  RunCases({
      {"acute after its letter", "500", "  ",
       "\xE2"
       "e",
       "  ", "e" + test_support::Utf8Of(0x301), true, false},
      {"stacked accents keep their order", "500", "  ",
       "\xE2\xE1"
       "e",
       "  ", "e" + test_support::Utf8Of(0x301) + test_support::Utf8Of(0x300), true, false},
      {"cedilla before acute", "500", "  ",
       "\xE2\xF0"
       "c",
       "  ", "c" + test_support::Utf8Of(0x327) + test_support::Utf8Of(0x301), true, false},
      {"a mark before a blank combines with it", "500", "  ", "\xE8 ", "  ",
       " " + test_support::Utf8Of(0x308), true, false},
      {"a mark reaches the base of the next piece", "500", "  ", "\xE2" + kEsc + "(NA", "  ",
       test_support::Utf8Of(0x430) + test_support::Utf8Of(0x301), true, false},
      {"a delimiter flushes a waiting mark", "500", "  ", "a\xE2" + kSf + "bc", "  ",
       "a" + test_support::Utf8Of(0x301) + kSf + "bc", true, false},
      {"a mark at the end of the field", "500", "  ", "a\xE2", "  ",
       "a" + test_support::Utf8Of(0x301), true, false},
      {"marks before a reference follow it", "500", "  ", "\xE2&#x41;", "  ",
       "A" + test_support::Utf8Of(0x301), true, false},
      {"marks before a capital-X reference follow it too", "500", "  ", "\xE2&#X41;", "  ",
       "A" + test_support::Utf8Of(0x301), true, false},
      {"under Hebrew outside 880 a mark moves", "500", "  ", kEsc + "(2\xE2`", "  ",
       test_support::Utf8Of(0x5D0) + test_support::Utf8Of(0x301), true, false},
      {"under Hebrew in 880 a mark moves", "880", "  ", kEsc + "(2\xE2`", "  ",
       test_support::Utf8Of(0x5D0) + test_support::Utf8Of(0x301), true, false},
      {"the ligature halves", "500", "  ", "\xEBt\xECs", "  ",
       "t" + test_support::Utf8Of(0xFE20) + "s" + test_support::Utf8Of(0xFE21), true, false},
  });
}

// The marks of the Hebrew, Arabic and Greek sets stand before their letter in MARC-8 and follow it
// in UTF-8, in every field. The MARC-8 texts are those that MARC::Charset writes for the words
// (utf8_to_marc8), the UTF-8 texts the words in canonical decomposition.
const std::string kHebrewWord =
    test_support::Utf8Of(0x5D1) + test_support::Utf8Of(0x5B0) + test_support::Utf8Of(0x5BC) +
    test_support::Utf8Of(0x5E8) + test_support::Utf8Of(0x5B5) + test_support::Utf8Of(0x5D0) +
    test_support::Utf8Of(0x5E9) + test_support::Utf8Of(0x5B4) + test_support::Utf8Of(0x5C1) +
    test_support::Utf8Of(0x5D9) + test_support::Utf8Of(0x5EA);
// The points precede their letter here: 47 4B 61 stands for U+05D1 U+05B0 U+05BC, and 44 4D 79 for
// U+05E9 U+05B4 U+05C1. The closing ESC s puts ASCII back into G0.
const std::string kHebrewMarc8 =
    kEsc + "(2\x47\x4B\x61\x43\x78\x60\x44\x4D\x79\x69\x7A" + kEsc + "s";
// Three pairs of letter and vowel sign, each sign behind its letter, as Unicode wants it.
const std::string kArabicWord = test_support::Utf8Of(0x643) + test_support::Utf8Of(0x64E) +
                                test_support::Utf8Of(0x62A) + test_support::Utf8Of(0x64E) +
                                test_support::Utf8Of(0x628) + test_support::Utf8Of(0x64E);
// The octet 6E is the vowel sign U+064E and stands before each of the three letters 63, 4A and 48.
// Copying the octets in their order without moving the marks would put every sign on the wrong
// letter.
const std::string kArabicMarc8 = kEsc + "(3\x6E\x63\x6E\x4A\x6E\x48" + kEsc + "s";
// Alpha with smooth breathing, theta, eta with perispomeni, nu, alpha, iota.
const std::string kGreekTail = test_support::Utf8Of(0x3B8) + test_support::Utf8Of(0x3B7) +
                               test_support::Utf8Of(0x342) + test_support::Utf8Of(0x3BD) +
                               test_support::Utf8Of(0x3B1) + test_support::Utf8Of(0x3B9);
// The first letter is the capital U+0391 with its breathing as a separate mark, since the
// translation yields decomposed text and not a single precomposed letter.
const std::string kGreekWord =
    test_support::Utf8Of(0x391) + test_support::Utf8Of(0x313) + kGreekTail;
// MARC::Charset writes the smooth breathing as the Latin 0xFE, read through G1.
const std::string kGreekMarc8 =
    kEsc + "(S\xFE\x41\x6B\x24\x6A\x70" + kEsc + "ga" + kEsc + "(Sl" + kEsc + "s";

// The words run in a 245 and in an 880 to show that the tag doesn't change where marks go; in the
// 880 the $6 with its script code must come through untouched. The octets 27 24 61 show the
// sorting of Greek marks: 27 is U+0345 (class 240) and 24 is U+0342 (class 230), so the result is
// U+03B1, U+0342, U+0345. In the Extended Arabic row the mark comes from G1 and its letter from
// G0, so a waiting mark must not depend on which register it came from.
TEST(Marc8FieldTranslationTest, MarksOfHebrewArabicAndGreekFollowTheirLetterInEveryField) {
  RunCases({
      {"Hebrew points in a 245", "245", "10", kSf + "a" + kHebrewMarc8, "10",
       kSf + "a" + kHebrewWord, true, false},
      {"Hebrew points in an 880", "880", "10", kSf + "6245-01/(2/r" + kSf + "a" + kHebrewMarc8,
       "10", kSf + "6245-01/(2/r" + kSf + "a" + kHebrewWord, true, false},
      {"Arabic vowel signs in a 245", "245", "10", kSf + "a" + kArabicMarc8, "10",
       kSf + "a" + kArabicWord, true, false},
      {"Arabic vowel signs in an 880", "880", "10", kSf + "6245-01/(3/r" + kSf + "a" + kArabicMarc8,
       "10", kSf + "6245-01/(3/r" + kSf + "a" + kArabicWord, true, false},
      {"Greek in an 880", "880", "10", kSf + "6245-01/(S" + kSf + "a" + kGreekMarc8, "10",
       kSf + "6245-01/(S" + kSf + "a" + kGreekWord, true, false},
      {"Greek in a 245", "245", "10", kSf + "a" + kGreekMarc8, "10", kSf + "a" + kGreekWord, true,
       false},
      {"the Greek set's own breathing in a 500", "500", "  ", kEsc + "(S\x25\x41\x26\x27\x61", "  ",
       test_support::Utf8Of(0x391) + test_support::Utf8Of(0x313) + test_support::Utf8Of(0x3B1) +
           test_support::Utf8Of(0x314) + test_support::Utf8Of(0x345),
       true, false},
      {"stacked Greek marks in canonical order", "500", "  ", kEsc + "(S\x27\x24\x61", "  ",
       test_support::Utf8Of(0x3B1) + test_support::Utf8Of(0x342) + test_support::Utf8Of(0x345),
       true, false},
      {"Extended Arabic short e follows its letter", "500", "  ", kEsc + "(3" + kEsc + ")4\xFD\x48",
       "  ", test_support::Utf8Of(0x628) + test_support::Utf8Of(0x306), true, false},
      {"a Hebrew point before a delimiter stays in its subfield", "500", "  ",
       kSf + "a" + kEsc + "(2\x60\x47" + kSf + "ba", "  ",
       kSf + "a" + test_support::Utf8Of(0x5D0) + test_support::Utf8Of(0x5B0) + kSf + "ba", true,
       false},
      {"a Hebrew point before a blank goes on the blank", "500", "  ", kEsc + "(2\x47 \x61", "  ",
       " " + test_support::Utf8Of(0x5B0) + test_support::Utf8Of(0x5D1), true, false},
  });
}

// The UTF-8 of a text of code points.
std::string Utf8(std::u32string_view text) {
  std::string out;
  // A char32_t holds a whole code point, so a character beyond U+FFFF would need no surrogate pair
  // here.
  for (const char32_t c : text) {
    out += test_support::Utf8Of(c);
  }
  return out;
}

// An escape sequence sets the register it names and leaves the other as it was. The MARC-8 texts
// are MARC::Charset's (utf8_to_marc8) of the words.
TEST(Marc8FieldTranslationTest, EscapeSequencesSetOnlyTheRegisterTheyName) {
  // Moskva with a stress mark: ANSEL's acute (E2) read through G1 under Cyrillic G0.
  const std::string moskva = kEsc + "(N\x6D\x4F\x53\x4B\x57\xE2\x41" + kEsc + "s";
  // yolka: ANSEL's umlaut on the e.
  const std::string yolka = kEsc + "(N\xE8\x45\x4C\x4B\x41" + kEsc + "s";
  // pedar 1990 pedar: pe from Extended Arabic in G1, through the return to ASCII in G0, then
  // "ESC ) E" back to ANSEL.
  const std::string pedar = kEsc + ")4\xA9" + kEsc + "(3\x4F\x51 " + kEsc + "(B1990 \xA9" + kEsc +
                            "(3\x4F\x51" + kEsc + "s" + kEsc + ")E";
  // The letter U+067E appears twice, each time from the octet A9 in G1. The second A9 follows ESC
  // ( B, so it comes out right only if that sequence leaves G1 alone.
  const std::string pedarUtf8 = Utf8(U"\u067E\u062F\u0631 1990 \u067E\u062F\u0631");
  // The row with ANSEL in G0 reads 62 as the acute, which is E2 without its high bit, and moves it
  // behind the e that arrives after the return to ASCII. In the EACC row, C1 must still be U+0430
  // after a multibyte set has come and gone in G0. The row after ESC ) E adds a Latin word,
  // because only a later ANSEL mark can show that G1 was really restored.
  RunCases({
      {"Moskva", "245", "10", kSf + "a" + moskva, "10",
       kSf + "a" + Utf8(U"\u041C\u043E\u0441\u043A\u0432\u0430\u0301"), true, false},
      {"yolka", "245", "10", kSf + "a" + yolka, "10",
       kSf + "a" + Utf8(U"\u0435\u0308\u043B\u043A\u0430"), true, false},
      {"pedar 1990 pedar", "245", "10", kSf + "a" + pedar, "10", kSf + "a" + pedarUtf8, true,
       false},
      {"ANSEL after ESC ) E", "500", "  ", kSf + "a" + pedar + " caf\xE2" + "e", "  ",
       kSf + "a" + pedarUtf8 + " caf" + Utf8(U"e\u0301"), true, false},
      {"ANSEL in G0 after ESC ( E", "500", "  ", kEsc + "(E\x62" + kEsc + "(Be", "  ",
       Utf8(U"e\u0301"), true, false},
      {"EACC leaves G1 to the set it had", "500", "  ",
       kEsc + ")N" + kEsc + "$1!0!" + kEsc + "(B\xC1", "  ", Utf8(U"\u4E00\u0430"), true, false},
      // The sets still return to ASCII and ANSEL at a delimiter that ends a piece.
      {"the default sets at a delimiter", "500", "  ",
       kSf + "a" + kEsc + ")4" + kEsc + "(3\x4F" + kSf + "b\xE2" + "e", "  ",
       kSf + "a" + Utf8(U"\u062F") + kSf + "b" + Utf8(U"e\u0301"), true, false},
  });
}

// "ESC , F" designates into G0 and "ESC - F" into G1, as "ESC ( F" and "ESC ) F" do; the other
// register keeps its set, and the next subfield starts in the default sets as ever.
TEST(Marc8FieldTranslationTest, CommaAndHyphenDesignateAsTheParenthesesDo) {
  // The octets 61, 62 and 7B read as U+0410, U+0411 and U+0428 once ESC , N has put Cyrillic into
  // G0. A sequence cut off by the end of the field names no set, so its two octets appear together
  // as [MARC+1B2C].
  RunCases({
      {"Cyrillic through ESC , N", "245", "10", kSf + "a" + kEsc + ",Nab{" + kSf + "cend.", "10",
       kSf + "a" + Utf8(U"\u0410\u0411\u0428") + kSf + "cend.", true, false},
      {"Cyrillic in G1 through ESC - N, ASCII kept in G0", "245", "10",
       kSf + "a" + kEsc + "-N\xC1\xC2 x" + kSf + "bend.", "10",
       kSf + "a" + Utf8(U"\u0430\u0431 x") + kSf + "bend.", true, false},
      {"back to ASCII through ESC , B", "500", "  ", kEsc + ",Nab" + kEsc + ",Bab", "  ",
       Utf8(U"\u0410\u0411ab"), true, false},
      {"ESC , at the field's end designates nothing", "500", "  ", "abc" + kEsc + ",", "  ",
       "abc[MARC+1B2C]", true, true},
  });
}

// A mark of any set goes behind the base that follows it, whatever G0 holds and in every field.
TEST(Marc8FieldTranslationTest, MarksOfEverySetFollowTheirBaseUnderAnyG0) {
  // logos as MARC::Charset writes it: the tonos as ANSEL's acute under Greek G0, gamma from the
  // Greek symbols.
  const std::string logos =
      kEsc + "(S\x6E\xE2\x72" + kEsc + "gc" + kEsc + "(S\x72\x77" + kEsc + "s";
  // The accented letter joins both registers: E2 comes from G1 and 72 from G0, which gives U+03BF
  // U+0301. The second 72 carries no mark and stays plain, so a mark is used up by the first base
  // it meets.
  const std::string logosUtf8 = Utf8(U"\u03BB\u03BF\u0301\u03B3\u03BF\u03C2");
  // ANSEL is named here both as "!E" and, in an earlier test, as "E". With it in G0 the octets 62
  // 70 are acute and cedilla, and they come out sorted as U+0327, U+0301. FE and E2 share a class
  // and so keep their order behind U+0391.
  RunCases({
      {"logos in a 245", "245", "10", kSf + "a" + logos, "10", kSf + "a" + logosUtf8, true, false},
      {"logos in an 880", "880", "10", kSf + "a" + logos, "10", kSf + "a" + logosUtf8, true, false},
      {"ANSEL marks in G1 under Greek G0", "500", "  ", kEsc + "(S" + kEsc + ")!E\xFE\xE2\x41",
       "  ", Utf8(U"\u0391\u0313\u0301"), true, false},
      {"ANSEL marks in G0", "500", "  ", kEsc + "(!E\x62\x70" + kEsc + "(Bc", "  ",
       Utf8(U"c\u0327\u0301"), true, false},
      {"an ANSEL mark under Arabic G0", "500", "  ", kEsc + "(3\xE5\x47" + kEsc + "s", "  ",
       Utf8(U"\u0627\u0304"), true, false},
      {"an ANSEL mark under Hebrew G0 with ANSEL named in G1", "500", "  ",
       kEsc + "(2" + kEsc + ")!E\xF2\x60", "  ", Utf8(U"\u05D0\u0323"), true, false},
  });
}

// The eight digits D83DDE00 are two surrogates joined: 3D shifted left by ten bits is F400, plus
// 200 is F600, plus 10000 is U+1F600. Seven digits are refused, as are values above 10FFFF.
// References to delimiters stay as text even with leading zeros, since decoding one would create a
// subfield that the record didn't have. Under Cyrillic the result is a Latin A and not the letter
// that octet 41 would give there, so a reference names its character whatever the set.
TEST(Marc8FieldTranslationTest, OnlyStrictReferencesConvert) {
  RunCases({
      {"lower-case x", "500", "  ", "&#x41;", "  ", "A", true, false},
      {"capital X in the final pass", "500", "  ", "&#X41;", "  ", "A", true, false},
      {"a surrogate pair", "500", "  ", "&#xD83DDE00;", "  ", test_support::Utf8Of(0x1F600), true,
       false},
      {"inside Cyrillic", "500", "  ", kEsc + "(N&#x41;", "  ", "A", true, false},
      {"the surrogate pair in lower case", "500", "  ", "&#xd83dde00;", "  ",
       test_support::Utf8Of(0x1F600), true, false},
      {"a code point of five digits", "500", "  ", "&#x1F600;", "  ", test_support::Utf8Of(0x1F600),
       true, false},
      {"the last code point, six digits", "500", "  ", "&#x10FFFF;", "  ",
       test_support::Utf8Of(0x10FFFF), true, false},
      {"five digits with a capital X, in the final pass", "500", "  ", "a&#X12345;", "  ",
       "a" + test_support::Utf8Of(0x12345), true, false},
      {"beyond the last code point stays", "500", "  ", "&#x110000;", "  ", "&#x110000;", false,
       false},
      {"seven digits stay", "500", "  ", "&#x1F6000;", "  ", "&#x1F6000;", false, false},
      {"five digits naming a delimiter stay", "500", "  ", "&#x0001F;", "  ", "&#x0001F;", false,
       false},
      {"no semicolon stays", "500", "  ", "a &#X41", "  ", "a &#X41", false, false},
      {"a blank for a terminator stays", "500", "  ", "&#x41 b;", "  ", "&#x41 b;", false, false},
      {"a distant semicolon stays", "500", "  ", "&#xZ1;", "  ", "&#xZ1;", false, false},
      {"a delimiter is never decoded", "500", "  ", "&#x1F;a", "  ", "&#x1F;a", false, false},
      {"nor DEL nor a lone surrogate", "500", "  ", "&#x7F;&#xD800;", "  ", "&#x7F;&#xD800;", false,
       false},
      {"a reference to a non-sort mark", "500", "  ", "&#x0098;", "  ", test_support::Utf8Of(0x98),
       true, false},
  });
}

// The indicator counts the characters to skip in filing. In "The ", acute, e, a count of 5
// includes the mark, which then moves behind the e, so the count drops to 4; a count of 4 had
// already left it out. A count past the end is cut to the text's length: 09 on "Ab" gives 02, and
// an empty field gives 00.
TEST(Marc8FieldTranslationTest, NonfilingCountLeavesOutTheMarksOfTheFirstLetter) {
  RunCases({
      {"245 second indicator", "245", "05",
       kSf + "aThe \xE2"
             "ecole",
       "04", kSf + "aThe e" + test_support::Utf8Of(0x301) + "cole", true, false},
      {"a count without marks stays", "245", "04",
       kSf + "aThe \xE2"
             "ecole",
       "04", kSf + "aThe e" + test_support::Utf8Of(0x301) + "cole", true, false},
      {"130 first indicator", "130", "2 ",
       kSf + "aL\xE2"
             "Ecole",
       "1 ", kSf + "aLE" + test_support::Utf8Of(0x301) + "cole", true, false},
      {"empty field", "245", "04", "", "00", "", true, false},
      {"a count larger than the text", "245", "09", kSf + "aAb", "02", kSf + "aAb", true, false},
      {"no nonfiling indicator on 500", "500", "55", "ab", "55", "ab", false, false},
  });
  // Authority records count in the second indicator of 130, 430 and 530 only; holdings never.
  Utf8MarcRecordClass record;
  // The field is empty so that an indicator treated as a count falls to 0, while one that isn't
  // keeps its 2. The same tag 245 with 02 therefore shows the effect of the format alone.
  EXPECT_EQ(TranslateField(record, "A", "430", "02", "").indicators, "00");
  EXPECT_EQ(TranslateField(record, "A", "245", "02", "").indicators, "02");
  EXPECT_EQ(TranslateField(record, "H", "245", "02", "").indicators, "02");
}

// The octet BE gives U+2113 in a new record and U+03B2 in one read as V, so the outcome depends on
// the record's state and not only on the arguments of the call.
TEST(Marc8FieldTranslationTest, VariantRowsOnlyForARecordReadAsV) {
  Utf8MarcRecordClass fresh;
  EXPECT_EQ(TranslateField(fresh, "B", "500", "  ", "\xBE").field, test_support::Utf8Of(0x2113));
  Utf8MarcRecordClass variant;
  // The character set is named before the record goes in, because the rows belong to a record that
  // was read under that set.
  variant.CharacterSetIn("V");
  variant.MarcRecordIn(test_support::SmallBookRecord());
  // An ASSERT ends the test here if V isn't in force after the read, since the comparison below
  // would then say nothing about the variant rows.
  ASSERT_EQ(variant.CharacterSetIn(), "V");
  EXPECT_EQ(TranslateField(variant, "B", "500", "  ", "\xBE\xC1").field,
            test_support::Utf8Of(0x3B2) + test_support::Utf8Of(0xB9));
}

// Here the sets are given as designations without their escape octet, and the text is taken as one
// piece. An ESC or delimiter inside it is therefore ordinary content and comes back unchanged,
// where the field translation would act on it. The flag for a change has its own rule at this
// level: A1 read through G1 becomes "!" with the flag false, and the refused "$,1" set gives
// brackets with only the error flag true.
TEST(Marc8FieldTranslationTest, TextTranslatesOnePieceInTheSetsGiven) {
  Utf8MarcRecordClass record;
  const struct {
    const char *name;
    std::string g0, g1, text, expected;
    bool changed, error;
  } cases[] = {
      {"Cyrillic G0", "(N", "s", "Ab", test_support::Utf8Of(0x430) + test_support::Utf8Of(0x411),
       true, false},
      {"a shifted octet decodes to itself", "(2", ")2", "\xA1", "!", false, false},
      {"a mark is flushed at the end", "s", "s", "\xE2", test_support::Utf8Of(0x301), true, false},
      {"control octets read as themselves", "(N", ")Q",
       "\x1B\x1D\x1E"
       "\x1F"
       "b",
       "\x1B\x1D\x1E\x1F"
       "b",
       false, false},
      {"\"$,1\" is refused character by character", "$,1", "$,1", "!0!!0!",
       "[MARC+213021][MARC+213021]", false, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The call writes its result over the text, and the table row is const, so it works on a copy.
    std::string text = c.text;
    bool changed = false;
    bool error = false;
    record.TranslateMarc2Utf8Text(c.g0, c.g1, "500", text, changed, error);
    EXPECT_EQ(test_support::Shown(text), test_support::Shown(c.expected));
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(error, c.error);
  }
  std::string empty;
  // Starts as true on purpose. The rows above start from false and couldn't tell a flag that is
  // set to false from one that is never written; this shows that an empty text clears it.
  bool changed = true;
  bool error = false;
  record.TranslateMarc2Utf8Text("s", "s", "500", empty, changed, error);
  EXPECT_FALSE(changed);
}

// The marks give the reading direction to 880 fields with Hebrew or Arabic text. They may only go
// between whole characters, which is why several inputs have missing codes or subfields in an
// unusual order.
TEST(Marc8FieldTranslationTest, UlcMarksHebrewAndArabic880Fields) {
  Utf8MarcRecordClass record;
  // The output set stays with the record, so it applies to every translation below.
  record.CharacterSetOut("ULC");
  // The octets 60, 61 and 62 are the first three Hebrew letters under set 2, so the result is
  // U+05D0 to U+05D2.
  const std::string hebrew = kEsc + "(2`ab" + kEsc + "(B";
  const std::string alef =
      test_support::Utf8Of(0x5D0) + test_support::Utf8Of(0x5D1) + test_support::Utf8Of(0x5D2);
  const Translated linked =
      TranslateField(record, "B", "880", "  ", kSf + "6245-01/(2/r" + kSf + "a" + hebrew);
  // One mark closes the $6 and one follows the code of $a, before the Hebrew. Code and delimiter
  // stay next to each other, since a mark between them would be taken for the code.
  EXPECT_EQ(test_support::Shown(linked.field),
            test_support::Shown(kSf + "6245-01/(2/r" + kRlm + kSf + "a" + kRlm + alef));
  const Translated imprint = TranslateField(
      record, "B", "880", "  ", kSf + "6260-02/(2/r" + kSf + "a" + hebrew + kSf + "c1990.");
  // The link to a 260 makes the digits of $c a left-to-right run: U+202A opens it before 1990 and
  // U+202C closes it after, with the full stop outside. The 245 link above has no such run.
  EXPECT_EQ(test_support::Shown(imprint.field),
            test_support::Shown(kSf + "6260-02/(2/r" + kRlm + kSf + "a" + kRlm + alef + kRlm + kSf +
                                "c" + kRlm + test_support::Utf8Of(0x202A) + "1990" +
                                test_support::Utf8Of(0x202C) + "."));
  // A subfield without a code, and a $c before the $6 that links it, keep the text well-formed.
  const Translated odd = TranslateField(record, "B", "880", "  ",
                                        kSf + "c1990" + kSf + kSf + "6260-02" + kSf + "a" + hebrew);
  EXPECT_EQ(test_support::Shown(odd.field),
            test_support::Shown(kSf + "c" + kRlm + test_support::Utf8Of(0x202A) + "1990" + kRlm +
                                kSf + kRlm + kSf + "6260-02" + kRlm + kSf + "a" + kRlm + alef +
                                test_support::Utf8Of(0x202C)));
  // Subfields without an ASCII code, two delimiters in a row, $c before $6: the marks never
  // split a character.
  for (const std::string &field :
       {kSf + "6245-01" + kSf + "a" + kEsc + "(3H" + kSf + kEsc + ")3\xC8\xC9",
        kSf + "6245-01" + kSf + "a" + hebrew + kSf + kSf + "bx",
        kSf + "a" + hebrew + kSf + "c" + hebrew + kSf + "6260-01"}) {
    // Only the encoding is checked for these fields, so the exact places of the marks may change
    // without breaking this loop, but a mark inside a multibyte character may not.
    EXPECT_TRUE(IsWellFormedUtf8(TranslateField(record, "B", "880", "  ", field).field))
        << test_support::Shown(field);
  }
  // Latin text and other tags are left alone.
  EXPECT_EQ(TranslateField(record, "B", "880", "  ",
                           kSf + "6245-01" + kSf +
                               "a\xE2"
                               "e")
                .field,
            kSf + "6245-01" + kSf + "ae" + test_support::Utf8Of(0x301));
  // The same Hebrew text in a 245 comes out bare, so the marks depend on the tag and not on the
  // script alone.
  EXPECT_EQ(TranslateField(record, "B", "245", "  ", kSf + "a" + hebrew).field, kSf + "a" + alef);
}

// Every line of a MARC-8 test file of another MARC library (EACC, Arabic and Hebrew) against its
// UTF-8 twin.
TEST(Marc8FieldTranslationTest, OracleLinesTranslateOctetForOctet) {
  const fs::path folder = fs::path(VELLUM_CORPUS_DIR) / "records/ruby-marc/marc8";
  ASSERT_TRUE(fs::is_directory(folder)) << "corpus folder missing: " << folder;
  const std::string marc8 = test_support::ReadFileBytes(folder / "test_marc8.txt");
  const std::string utf8 = test_support::ReadFileBytes(folder / "test_utf8.txt");
  std::size_t lines = 0;
  std::size_t mismatches = 0;
  std::size_t at8 = 0;
  std::size_t atU = 0;
  Utf8MarcRecordClass record;
  // The two files are read in step, line against line, and the loop stops when the shorter one
  // ends. The line count checked afterwards shows if either file lost lines.
  while (at8 < marc8.size() && atU < utf8.size()) {
    // For a last line without a newline, find returns npos, the largest size, and min turns it
    // into the end of the file.
    const std::size_t end8 = std::min(marc8.find('\n', at8), marc8.size());
    const std::size_t endU = std::min(utf8.find('\n', atU), utf8.size());
    const Translated t = TranslateField(record, "B", "500", "  ", marc8.substr(at8, end8 - at8));
    const std::string expected = utf8.substr(atU, endU - atU);
    ++lines;
    if (t.field != expected || t.error) {
      // Every mismatch is counted but only the first five are printed, so a general failure
      // doesn't flood the output.
      if (++mismatches <= 5) {
        ADD_FAILURE() << "line " << lines << ": " << test_support::Shown(t.field) << "\n  wanted "
                      << test_support::Shown(expected);
      }
    }
    // Skips the newline. After a last line without one, the position lies past the end and the
    // loop stops.
    at8 = end8 + 1;
    atU = endU + 1;
  }
  // Without this count, two empty files would pass with no mismatches.
  EXPECT_EQ(lines, 1514u);
  EXPECT_EQ(mismatches, 0u);
}

// Every field but 005-008 of real MARC-8 files gives well-formed UTF-8 without an error.
TEST(Marc8FieldTranslationTest, CorpusFieldsGiveWellFormedUtf8) {
  const fs::path records = fs::path(VELLUM_CORPUS_DIR) / "records";
  ASSERT_TRUE(fs::is_directory(records)) << "corpus folder missing: " << records;
  const struct {
    const char *file;
    std::size_t expectedErrors; // fields that hold an octet no set decodes
  } files[] = {
      {"evergreen/lul_fre_500.mrc", 0},
      {"solrmarc/uva_001_2000.mrc", 0},
      {"evergreen/hebrew.marc", 1}, // an 880 whose Hebrew text holds the octet 7F
      {"marc-perl/MARC-Charset/cyrillic.marc", 0},
  };
  for (const auto &f : files) {
    SCOPED_TRACE(f.file);
    const std::string bytes = test_support::ReadFileBytes(records / f.file);
    ASSERT_FALSE(bytes.empty()) << "missing or empty: " << records / f.file;
    Utf8MarcRecordClass record;
    std::size_t fields = 0;
    std::size_t errors = 0;
    std::size_t malformed = 0;
    // The records are views into the bytes, so that string has to live as long as the loops do.
    for (const std::string_view text : test_support::RecordsOf(bytes)) {
      for (test_support::DirectoryField &field : test_support::FieldsOf(text)) {
        // Tags of three digits sort as text in the same order as by number, so a string comparison
        // covers the range.
        if (field.tag >= "005" && field.tag <= "008") {
          continue;
        }
        ++fields;
        const Translated t = TranslateField(record, "B", field.tag, field.indicators, field.text);
        // The flag adds 0 or 1, so this counts fields with an error and not single octets.
        errors += t.error;
        // The counter is raised only when the first condition holds, so it counts every malformed
        // field while no more than three are printed.
        if (!IsWellFormedUtf8(t.field) && ++malformed <= 3) {
          ADD_FAILURE() << field.tag << ": " << test_support::Shown(t.field);
        }
        // Where no errors are expected, each one is printed with its field. In a file with an
        // expected error, printing would fail the test for a known field, so only the total is
        // compared.
        if (t.error && f.expectedErrors == 0) {
          ADD_FAILURE() << field.tag << ": " << test_support::Shown(t.field);
        }
      }
    }
    // A file in which no fields were found would meet the other two totals with zeros, so this
    // makes sure that something was translated.
    EXPECT_GT(fields, 0u);
    EXPECT_EQ(errors, f.expectedErrors);
    EXPECT_EQ(malformed, 0u);
  }
}

} // namespace
} // namespace vellum
