#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/marc_fields.h"
#include "support/preference_file.h"
#include "support/record_builders.h"
#include "support/utf8_text.h"

namespace vellum {
namespace {

namespace fs = std::filesystem;
using test_support::Shown;
using test_support::Utf8Of;

const std::string kEsc = "\x1B";
const std::string kSf = "\x1F";

struct Translated {
  std::string text;
  std::string sets;
  bool changed = false;
  bool error = false;
};

Translated ToMarc8(Utf8MarcRecordClass &record, const std::string &tag, std::string text,
                   std::string sets = "") {
  Translated t;
  record.TranslateUtf82MarcOneField(sets, tag, text, t.changed, t.error);
  t.text = text;
  t.sets = sets;
  return t;
}

std::string ToUtf8(Utf8MarcRecordClass &record, const std::string &tag, std::string text,
                   bool *error = nullptr) {
  std::string indicators = "  ";
  bool changed = false;
  bool failed = false;
  record.TranslateMarc2Utf8OneField("B", tag, indicators, text, changed, failed);
  if (error != nullptr) {
    *error = failed;
  }
  return text;
}

struct FieldCase {
  const char *name;
  std::string tag;
  std::string utf8;
  std::string marc8;
  bool error;
};

void RunCases(const std::vector<FieldCase> &cases, const std::string &outputSet = "M") {
  for (const FieldCase &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    record.CharacterSetOut(outputSet);
    const Translated t = ToMarc8(record, c.tag, c.utf8);
    EXPECT_EQ(Shown(t.text), Shown(c.marc8));
    EXPECT_EQ(t.changed, c.marc8 != c.utf8);
    EXPECT_EQ(t.error, c.error);
  }
}

// RunCases, and our reader gives each text back from its MARC-8.
void RunCasesAndReadBack(const std::vector<FieldCase> &cases) {
  RunCases(cases);
  for (const FieldCase &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    EXPECT_EQ(Shown(ToUtf8(record, c.tag, c.marc8)), Shown(c.utf8));
  }
}

TEST(Utf8FieldTranslationTest, EscapesSelectEachRunAndSubfieldsEndInTheDefaultSet) {
  RunCases({
      {"ASCII stays", "245", kSf + "aTitle /" + kSf + "cby me.", kSf + "aTitle /" + kSf + "cby me.",
       false},
      {"an empty subfield before another goes", "245", kSf + "a" + kSf + "bxyz", kSf + "bxyz",
       false},
      {"a subfield code is copied as it stands", "245",
       kSf + std::string(1, '\0') + "x" + Utf8Of(0x430),
       kSf + std::string(1, '\0') + "x" + kEsc + "(NA" + kEsc + "(B", false},
      {"an octet above ASCII after a delimiter is a code, never translated", "245",
       kSf +
           "\xFF"
           "a" +
           kSf + Utf8Of(0xE9) + "b",
       kSf +
           "\xFF"
           "a" +
           kSf + "\xC3&#x00a9;b",
       true},
      {"an empty last subfield stays", "245", kSf + "axyz" + kSf + "b", kSf + "axyz" + kSf + "b",
       false},
      {"Cyrillic", "500", kSf + "a" + Utf8Of(0x430), kSf + "a" + kEsc + "(NA" + kEsc + "(B", false},
      {"Greek symbols return with ESC s", "500", kSf + "a" + Utf8Of(0x3B1),
       kSf + "a" + kEsc + "ga" + kEsc + "s", false},
      {"Cyrillic then Latin", "500", kSf + "a" + Utf8Of(0x430) + "b",
       kSf + "a" + kEsc + "(NA" + kEsc + "(Bb", false},
      {"a first run not Latin without a subfield code", "500", Utf8Of(0x627) + Utf8Of(0x628),
       kEsc + "(3GH" + kEsc + "(B", false},
      {"EACC, the lowest code of a shared value", "500", Utf8Of(0x4E00) + Utf8Of(0x3000),
       kEsc + "$1!0!!# " + kEsc + "(B", false},
      {"Extended Cyrillic through G0", "500",
       kSf + "a" + Utf8Of(0x430) + Utf8Of(0x402) + kSf + "b" + Utf8Of(0x451),
       kSf + "a" + kEsc + "(NA" + kEsc + "(Qa" + kEsc + "(B" + kSf + "b" + kEsc + "(QD" + kEsc +
           "(B",
       false},
      {"Extended Arabic through G0", "500", Utf8Of(0x628) + Utf8Of(0x6A9),
       kEsc + "(3H" + kEsc + "(4X" + kEsc + "(B", false},
      {"directional marks are dropped", "500", "a" + Utf8Of(0x200F) + "b" + Utf8Of(0x200E), "ab",
       false},
  });
}

TEST(Utf8FieldTranslationTest, MarksGoInFrontOfTheirBaseInTheStandardOrder) {
  RunCases({
      {"acute", "500", "e" + Utf8Of(0x301),
       "\xE2"
       "e",
       false},
      {"cedilla before acute", "500", "e" + Utf8Of(0x327) + Utf8Of(0x301),
       "\xF0\xE2"
       "e",
       false},
      {"stacked accents keep their order", "500", "e" + Utf8Of(0x301) + Utf8Of(0x300),
       "\xE2\xE1"
       "e",
       false},
      {"and the other order", "500", "e" + Utf8Of(0x300) + Utf8Of(0x301),
       "\xE1\xE2"
       "e",
       false},
      {"a mark on a Cyrillic letter stands in Latin before it", "500",
       Utf8Of(0x430) + Utf8Of(0x301) + "b", "\xE2" + kEsc + "(NA" + kEsc + "(Bb", false},
      {"a mark with no base in the subfield follows the code", "500",
       kSf + "a" + Utf8Of(0x301) + "b" + kSf + "c" + Utf8Of(0x308),
       kSf +
           "a\xE2"
           "b" +
           kSf + "c\xE8",
       false},
      {"a mark on a character no set holds follows its reference as its own", "500",
       "x" + Utf8Of(0x2603) + Utf8Of(0x301), "x&#x2603;&#x0301;", true},
      // Extended Cyrillic letters at E0-F8 are letters, not accents.
      {"an Extended Cyrillic letter is no mark", "500", "a" + Utf8Of(0x402),
       "a" + kEsc + "(Qa" + kEsc + "(B", false},
  });
}

// The words in canonical decomposition: bereshit, Athenai, kataba.
const std::string kHebrewWord = Utf8Of(0x5D1) + Utf8Of(0x5B0) + Utf8Of(0x5BC) + Utf8Of(0x5E8) +
                                Utf8Of(0x5B5) + Utf8Of(0x5D0) + Utf8Of(0x5E9) + Utf8Of(0x5B4) +
                                Utf8Of(0x5C1) + Utf8Of(0x5D9) + Utf8Of(0x5EA);
const std::string kGreekWord = Utf8Of(0x391) + Utf8Of(0x313) + Utf8Of(0x3B8) + Utf8Of(0x3B7) +
                               Utf8Of(0x342) + Utf8Of(0x3BD) + Utf8Of(0x3B1) + Utf8Of(0x3B9);
const std::string kArabicWord =
    Utf8Of(0x643) + Utf8Of(0x64E) + Utf8Of(0x62A) + Utf8Of(0x64E) + Utf8Of(0x628) + Utf8Of(0x64E);

TEST(Utf8FieldTranslationTest, MarksOfHebrewArabicAndGreekGoInFrontOfTheirLetter) {
  const std::vector<FieldCase> cases = {
      // The octets that MARC::Charset writes, but for the return to the default set.
      {"Hebrew points", "245", kSf + "a" + kHebrewWord,
       kSf + "a" + kEsc + "(2\x47\x4B\x61\x43\x78\x60\x44\x4D\x79\x69\x7A" + kEsc + "(B", false},
      {"Arabic vowel signs", "245", kSf + "a" + kArabicWord,
       kSf + "a" + kEsc + "(3\x6E\x63\x6E\x4A\x6E\x48" + kEsc + "(B", false},
      // The smooth breathing is the Latin 0xFE, written in the Latin set; the perispomeni is the
      // Greek set's 0x24.
      {"Greek accents", "245", kSf + "a" + kGreekWord,
       kSf + "a\xFE" + kEsc + "(S\x41\x6B\x24\x6A\x70" + kEsc + "ga" + kEsc + "(Sl" + kEsc + "(B",
       false},
      {"Hebrew points in an 880", "880", kSf + "6245-01" + kSf + "a" + kHebrewWord,
       kSf + "6245-01/(2/r" + kSf + "a" + kEsc + "(2\x47\x4B\x61\x43\x78\x60\x44\x4D\x79\x69\x7A" +
           kEsc + "(B",
       false},
      {"Arabic vowel signs in an 880", "880", kSf + "6245-01" + kSf + "a" + kArabicWord,
       kSf + "6245-01/(3/r" + kSf + "a" + kEsc + "(3\x6E\x63\x6E\x4A\x6E\x48" + kEsc + "(B", false},
      {"Greek accents in an 880", "880", kSf + "6245-01" + kSf + "a" + kGreekWord,
       kSf + "6245-01/(S" + kSf + "a\xFE" + kEsc + "(S\x41\x6B\x24\x6A\x70" + kEsc + "ga" + kEsc +
           "(Sl" + kEsc + "(B",
       false},
      // Marks of two sets on one letter: each written in its own set, in canonical order.
      {"a Hebrew point and a Latin accent on one letter", "500",
       Utf8Of(0x5D0) + Utf8Of(0x5B0) + Utf8Of(0x301),
       kEsc + "(2\x47" + kEsc + "(B\xE2" + kEsc + "(2`" + kEsc + "(B", false},
      {"Greek-set marks on an alpha of the Greek symbols", "500",
       Utf8Of(0x3B1) + Utf8Of(0x314) + Utf8Of(0x345),
       kEsc + "(S\x26\x27" + kEsc + "ga" + kEsc + "(B", false},
      {"a Hebrew point with no base in its subfield", "500",
       kSf + "a" + Utf8Of(0x5B0) + kSf + "b" + Utf8Of(0x5D0),
       kSf + "a" + kEsc + "(2\x47" + kEsc + "(B" + kSf + "b" + kEsc + "(2`" + kEsc + "(B", false},
  };
  RunCases(cases);
  // Each reads back as it was written.
  for (const FieldCase &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    record.CharacterSetOut("M");
    const std::string back = ToUtf8(record, c.tag, c.marc8);
    EXPECT_EQ(Shown(c.tag == "880" ? back.substr(back.find(kSf + "a")) : back),
              Shown(c.tag == "880" ? c.utf8.substr(c.utf8.find(kSf + "a")) : c.utf8));
  }
}

TEST(Utf8FieldTranslationTest, CharactersWithoutAMarc8FormBecomeReferences) {
  RunCases({
      {"a snowman", "500", kSf + "a" + Utf8Of(0x2603), kSf + "a&#x2603;", true},
      {"beyond the BMP, by its code point", "500", Utf8Of(0x1F600), "&#x1f600;", true},
      {"the last code point", "500", "a" + Utf8Of(0x10FFFF), "a&#x10ffff;", true},
      {"inside a Hebrew run the reference is in ASCII", "500",
       Utf8Of(0x5D0) + Utf8Of(0x2603) + Utf8Of(0x5D1),
       kEsc + "(2`" + kEsc + "(B&#x2603;" + kEsc + "(2a" + kEsc + "(B", true},
      {"a malformed octet", "500",
       "a\xFF"
       "b",
       "a&#x00ff;b", true},
      {"a control character", "500", "a\tb", "a&#x0009;b", true},
  });
  // "V" reads C7 and C8 as superscripts, so the sharp s and the euro sign have no octet there.
  RunCases({{"sharp s under V", "500", Utf8Of(0xDF) + Utf8Of(0x20AC), "&#x00df;&#x20ac;", true},
            {"superscript seven under V", "500", Utf8Of(0x2077), "\xC7", false}},
           "V");
  RunCases({{"sharp s under M", "500", Utf8Of(0xDF) + Utf8Of(0x20AC), "\xC7\xC8", false}}, "M");
  RunCases({{"script small l under O", "500", Utf8Of(0x2113), "\xBE", false}}, "O");
}

// A precomposed letter that no set holds is written as its canonical decomposition, taken apart
// as far as its pieces need (the horn of Vietnamese o and u stays on its letter, which MARC-8
// holds), when the output set holds every piece: in every block, as MARC::Charset and yaz write
// the letter decomposed.
struct PrecomposedCase {
  const char *name;
  std::string precomposed;
  std::string marc8;
};

TEST(Utf8FieldTranslationTest, LettersHeldInPiecesAreWrittenDecomposed) {
  const PrecomposedCase cases[] = {
      {"Pinyin lv with diaeresis and acute", "l" + Utf8Of(0x1D8) + "zi",
       "l\xE8\xE2"
       "uzi"},
      {"Pinyin nv with diaeresis and caron", "n" + Utf8Of(0x1DA), "n\xE8\xE9u"},
      {"capital A with caron", Utf8Of(0x1CD),
       "\xE9"
       "A"},
      {"ae with macron", "T" + Utf8Of(0x1E3) + Utf8Of(0x10D) + "hiu",
       "T\xE5\xB5\xE9"
       "chiu"},
      {"o with stroke and acute", Utf8Of(0x1FE), "\xE2\xA2"},
      {"Vietnamese e with dot below and circumflex", "Vi" + Utf8Of(0x1EC7) + "t",
       "Vi\xF2\xE3"
       "et"},
      {"Vietnamese e with circumflex and tilde", "Nguy" + Utf8Of(0x1EC5) + "n",
       "Nguy\xE3\xE4"
       "en"},
      {"Vietnamese o with horn and grave", "ng" + Utf8Of(0x1B0) + Utf8Of(0x1EDD) + "i",
       "ng\xBD\xE1\xBC"
       "i"},
      {"Vietnamese o with horn and hook", "m" + Utf8Of(0x1EDF), "m\xE0\xBC"},
      {"ALA-LC h with dot below", "Mu" + Utf8Of(0x1E25) + "ammad",
       "Mu\xF2"
       "hammad"},
      {"ALA-LC t and i with macron", Utf8Of(0x1E6C) + "abar" + Utf8Of(0x12B),
       "\xF2"
       "Tabar\xE5i"},
      {"ALA-LC s, z and k with dot below", Utf8Of(0x1E63) + Utf8Of(0x1E93) + Utf8Of(0x1E33),
       "\xF2s\xF2z\xF2k"},
      {"Greek alpha with psili and oxia", Utf8Of(0x1F04), "\xFE\xE2" + kEsc + "ga" + kEsc + "s"},
      {"Greek word with psili and perispomeni",
       Utf8Of(0x1F08) + Utf8Of(0x3B8) + Utf8Of(0x1FC6) + Utf8Of(0x3BD) + Utf8Of(0x3B1) +
           Utf8Of(0x3B9),
       "\xFE" + kEsc + "(SAk$jp" + kEsc + "ga" + kEsc + "(Sl" + kEsc + "(B"},
      {"Greek with tonos", "\xCE\xBB" + Utf8Of(0x3CC) + "\xCE\xB3\xCE\xBF\xCF\x82",
       kEsc + "(Sn" + kEsc + "(B\xE2" + kEsc + "(Sr" + kEsc + "gc" + kEsc + "(Srw" + kEsc + "(B"},
      {"Angstrom sign, a singleton", Utf8Of(0x212B),
       "\xEA"
       "A"},
      {"sharp s is held as it is", "Stra" + Utf8Of(0xDF) + "e",
       "Stra\xC7"
       "e"},
      {"short i is held as it is", Utf8Of(0x439), kEsc + "(NJ" + kEsc + "(B"},
  };
  for (const PrecomposedCase &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    record.CharacterSetOut("M");
    const Translated t = ToMarc8(record, "500", c.precomposed);
    EXPECT_EQ(Shown(t.text), Shown(c.marc8));
    EXPECT_FALSE(t.error);
  }
}

// Where the user keeps UTF-8 text precomposed, a letter that MARC-8 holds only in pieces is
// written as its reference, as the record holds it.
TEST(Utf8FieldTranslationTest, PrecomposedLettersStayWholeWhereTheUserKeepsThem) {
  const std::string title = Utf8Of(0x1F04) + Utf8Of(0xE9) + Utf8Of(0xDF);
  const std::string text = test_support::BuildRecordText(
      test_support::kUtf8BookLeader, {{"001", "b"}, {"245", "10" + kSf + "a" + title}});
  test_support::PreferenceFile preferences("");
  for (const bool bypassed : {false, true}) {
    SCOPED_TRACE(bypassed ? "bypassed" : "decomposed");
    if (bypassed) {
      preferences.Write(test_support::kBypassDecomposition);
    }
    Utf8MarcRecordClass record;
    record.CharacterSetIn("U");
    record.CharacterSetOut("U");
    record.MarcRecordIn(text);
    record.CharacterSetOut("M");
    ASSERT_TRUE(record.FldFindFirst("245"));
    const std::string field = record.FldText();
    EXPECT_EQ(Shown(field.substr(field.find(kSf))),
              Shown(kSf + (bypassed ? "a&#x1f04;&#x00e9;\xC7"
                                    : "a\xFE\xE2\x1Bga\x1B(B\xE2"
                                      "e\xC7")));
  }
}

// A letter whose pieces are not all held is written as its reference, and none of its marks goes
// astray onto another letter.
TEST(Utf8FieldTranslationTest, LettersNotHeldInPiecesAreReferences) {
  RunCases({
      {"ezh with caron", "500", "a" + Utf8Of(0x1EF) + "b", "a&#x01ef;b", true},
      {"long s with dot above: no long s", "500", Utf8Of(0x1E9B), "&#x1e9b;", true},
      {"a musical note of two pieces", "500", Utf8Of(0x1D15E), "&#x1d15e;", true},
  });
}

// A base followed by a mark that no set holds is written as the letter they make, where the output
// set holds it: past marks of a lower class, which canonical order puts between them.
TEST(Utf8FieldTranslationTest, MarksNoSetHoldsComposeWithTheirBase) {
  const std::string alef = Utf8Of(0x627);
  RunCases({
      {"alef with hamza below", "500", alef + Utf8Of(0x655), kEsc + "(3E" + kEsc + "(B", false},
      {"alef with madda", "500", alef + Utf8Of(0x653), kEsc + "(3B" + kEsc + "(B", false},
      {"waw with hamza above", "500", Utf8Of(0x648) + Utf8Of(0x654), kEsc + "(3D" + kEsc + "(B",
       false},
      {"yeh with hamza above", "500", Utf8Of(0x64A) + Utf8Of(0x654), kEsc + "(3F" + kEsc + "(B",
       false},
      {"alef, fatha, hamza above: canonical order", "500", alef + Utf8Of(0x64E) + Utf8Of(0x654),
       kEsc + "(3nC" + kEsc + "(B", false},
      {"alef, kasra, hamza below", "500", alef + Utf8Of(0x650) + Utf8Of(0x655),
       kEsc + "(3pE" + kEsc + "(B", false},
      {"o with horn", "500", "o" + Utf8Of(0x31B), "\xBC", false},
      {"capital U with horn", "500", "U" + Utf8Of(0x31B), "\xAD", false},
      {"o with horn and grave", "500",
       "ng" + std::string("u") + Utf8Of(0x31B) + "o" + Utf8Of(0x31B) + Utf8Of(0x300) + "i",
       "ng\xBD\xE1\xBC"
       "i",
       false},
      {"o with horn and dot below", "500", "o" + Utf8Of(0x31B) + Utf8Of(0x323), "\xF2\xBC", false},
      {"a horn on a letter MARC-8 has no horned form for", "500", "a" + Utf8Of(0x31B) + "b",
       "a&#x031b;b", true},
      {"a held mark after a mark no set holds follows it as its reference", "500",
       "a" + Utf8Of(0x338) + Utf8Of(0x301), "a&#x0338;&#x0301;", true},
  });
}

// A mark whose own letter no set holds is written as its own reference right after that letter's,
// so that a reader that does not know references reads no mark onto the reference's "&".
TEST(Utf8FieldTranslationTest, MarksOnLettersNoSetHoldsFollowTheirReference) {
  const std::string openO = Utf8Of(0x254);
  const std::string schwa = Utf8Of(0x259);
  const std::vector<FieldCase> cases = {
      {"Twi open o with acute", "500", "Ak" + openO + Utf8Of(0x301), "Ak&#x0254;&#x0301;", true},
      {"schwa with acute, and without", "500", "t" + schwa + Utf8Of(0x301) + "l" + schwa + "x",
       "t&#x0259;&#x0301;l&#x0259;x", true},
      {"alpha with tilde among IPA letters", "500",
       "[f" + Utf8Of(0x281) + Utf8Of(0x251) + Utf8Of(0x303) + "s" + Utf8Of(0x25B) + "]",
       "[f&#x0281;&#x0251;&#x0303;s&#x025b;]", true},
      {"two marks on one such letter keep their order", "500",
       "e" + openO + Utf8Of(0x323) + Utf8Of(0x301), "e&#x0254;&#x0323;&#x0301;", true},
      {"after a Cyrillic letter the marks stand in ASCII", "500",
       Utf8Of(0x430) + openO + Utf8Of(0x301), kEsc + "(NA" + kEsc + "(B&#x0254;&#x0301;", true},
      {"the mark of a letter before it stays a mark of MARC-8", "500",
       "e" + Utf8Of(0x301) + openO + Utf8Of(0x301),
       "\xE2"
       "e&#x0254;&#x0301;",
       true},
  };
  // Our reader puts every mark back on its own letter.
  RunCasesAndReadBack(cases);
}

// Where a letter carries a mark that MARC-8 lacks, that mark and every mark after it on the letter
// follow the letter as their references, in the order of the text: a MARC-8 mark stands before its
// letter, so one written so after such a mark would come back ahead of it, another text where both
// sit on one side of the letter. The marks before it are written as MARC-8 marks, and each reader
// gives the marks back in the order the text holds them.
TEST(Utf8FieldTranslationTest, MarksFromTheFirstOneMarc8LacksFollowTheirLetterAsReferences) {
  const std::string openO = Utf8Of(0x254);
  const std::vector<FieldCase> cases = {
      {"O with double grave, then macron", "500", "O" + Utf8Of(0x30F) + Utf8Of(0x304),
       "O&#x030f;&#x0304;", true},
      {"a with inverted breve, then macron", "500", "ra" + Utf8Of(0x311) + Utf8Of(0x304) + "d",
       "ra&#x0311;&#x0304;d", true},
      {"o with double grave, then macron", "500", "go" + Utf8Of(0x30F) + Utf8Of(0x304) + "d",
       "go&#x030f;&#x0304;d", true},
      {"u with inverted breve below, then dot below", "500", "u" + Utf8Of(0x32F) + Utf8Of(0x323),
       "u&#x032f;&#x0323;", true},
      {"m with macron below, then dot below", "500", "m" + Utf8Of(0x331) + Utf8Of(0x323),
       "m&#x0331;&#x0323;", true},
      {"m with dot below, then macron below: the held mark stays a MARC-8 mark", "500",
       "m" + Utf8Of(0x323) + Utf8Of(0x331), "\xF2m&#x0331;", true},
      {"a held mark before and after the one MARC-8 lacks", "500",
       "e" + Utf8Of(0x301) + Utf8Of(0x311) + Utf8Of(0x300) + "s",
       "\xE2"
       "e&#x0311;&#x0300;s",
       true},
      {"the next letter's marks are its own", "500",
       "a" + Utf8Of(0x311) + Utf8Of(0x301) + "e" + Utf8Of(0x301),
       "a&#x0311;&#x0301;\xE2"
       "e",
       true},
      {"on a letter MARC-8 lacks every mark in order", "500",
       openO + Utf8Of(0x301) + Utf8Of(0x311) + Utf8Of(0x300), "&#x0254;&#x0301;&#x0311;&#x0300;",
       true},
      {"a Cyrillic letter with a mark MARC-8 lacks", "500",
       Utf8Of(0x430) + Utf8Of(0x30F) + Utf8Of(0x304), kEsc + "(NA" + kEsc + "(B&#x030f;&#x0304;",
       true},
  };
  RunCasesAndReadBack(cases);
  // A mark that MARC-8 holds only as the piece of its decomposition is no mark it lacks: the
  // acute tone mark U+0341 is the acute U+0301 (read back as that, so no read-back here).
  RunCases(
      {{"a mark held as its decomposition, then macron", "500", "a" + Utf8Of(0x341) + Utf8Of(0x304),
        "\xE2\xE5"
        "a",
        false}});
}

// U+0361 and U+0360 between two letters are written as the halves MARC-8 holds, as the code table
// gives them and the peers write them: EB (FA) before the first letter, with that letter's marks,
// and EC (FB) before the second, ahead of its own marks. Our reader gives the halves back as
// U+FE20 and U+FE21 (U+FE22 and U+FE23), each on its own letter.
TEST(Utf8FieldTranslationTest, DoubleMarksAreWrittenAsTheirTwoHalves) {
  const std::string tie = Utf8Of(0x361);
  const std::string doubleTilde = Utf8Of(0x360);
  const struct {
    const char *name;
    std::string utf8;
    std::string marc8;
    std::string readBack;
  } cases[] = {
      {"ALA-LC Iu", "I" + tie + "Uri" + Utf8Of(0x12D), "\xEBI\xECUri\xE6i",
       "I" + Utf8Of(0xFE20) + "U" + Utf8Of(0xFE21) + "rii" + Utf8Of(0x306)},
      {"Tagalog ng", "n" + doubleTilde + "g", "\xFAn\xFBg",
       "n" + Utf8Of(0xFE22) + "g" + Utf8Of(0xFE23)},
      {"a mark of the first letter before the tie", "A" + Utf8Of(0x301) + tie + "B",
       "\xE2\xEB"
       "A\xEC"
       "B",
       "A" + Utf8Of(0x301) + Utf8Of(0xFE20) + "B" + Utf8Of(0xFE21)},
      {"a mark of the second letter after the right half", "A" + tie + "B" + Utf8Of(0x301),
       "\xEB"
       "A\xEC\xE2"
       "B",
       "A" + Utf8Of(0xFE20) + "B" + Utf8Of(0xFE21) + Utf8Of(0x301)},
      {"Cyrillic ts", Utf8Of(0x442) + tie + Utf8Of(0x441),
       "\xEB" + kEsc + "(NT" + kEsc + "(B\xEC" + kEsc + "(NS" + kEsc + "(B",
       Utf8Of(0x442) + Utf8Of(0xFE20) + Utf8Of(0x441) + Utf8Of(0xFE21)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    record.CharacterSetOut("M");
    const Translated t = ToMarc8(record, "245", kSf + "a" + c.utf8);
    EXPECT_EQ(Shown(t.text), Shown(kSf + "a" + c.marc8));
    EXPECT_FALSE(t.error);
    EXPECT_EQ(Shown(ToUtf8(record, "245", t.text)), Shown(kSf + "a" + c.readBack));
  }
  // Without a letter on either side a double mark joins nothing: it is its reference.
  RunCases({
      {"at the end of a subfield", "500", kSf + "an" + doubleTilde + kSf + "bg",
       kSf + "an&#x0360;" + kSf + "bg", true},
      {"at the start", "500", tie + "a", "&#x0361;a", true},
  });
  // An 880 lists the Latin set for the halves.
  Utf8MarcRecordClass record;
  const Translated t = ToMarc8(record, "880", kSf + "a" + Utf8Of(0x5D0) + tie + Utf8Of(0x5D1));
  EXPECT_EQ(Shown(t.text),
            Shown(kSf + "a\xEB" + kEsc + "(2`" + kEsc + "(B\xEC" + kEsc + "(2a" + kEsc + "(B"));
  EXPECT_EQ(t.sets, " 5  1 ");
}

// A tie (or double tilde) whose first or second letter goes out as its reference joins no letter a
// reader knows as halves: it goes out as its own reference right after the first letter, with the
// marks after it on that letter, and no right half stands before the second. A mark MARC-8 lacks
// before it on the first letter takes it along as it takes every mark after it.
TEST(Utf8FieldTranslationTest, DoubleMarksBesideALetterMarc8LacksAreReferences) {
  const std::string tie = Utf8Of(0x361);
  const std::vector<FieldCase> cases = {
      {"retroflex d and z, both references", "500", Utf8Of(0x256) + tie + Utf8Of(0x290) + "a",
       "&#x0256;&#x0361;&#x0290;a", true},
      {"West African gb with a script g", "500", Utf8Of(0x261) + tie + "b", "&#x0261;&#x0361;b",
       true},
      {"a held first letter and a second it lacks", "500", "t" + tie + Utf8Of(0x255),
       "t&#x0361;&#x0255;", true},
      {"a mark of the second letter stays its own", "500",
       "t" + tie + Utf8Of(0x255) + Utf8Of(0x301), "t&#x0361;&#x0255;&#x0301;", true},
      {"a held mark before the tie on the first letter", "500",
       "t" + Utf8Of(0x323) + tie + Utf8Of(0x255), "\xF2t&#x0361;&#x0255;", true},
      {"a double tilde beside eng", "500", "n" + Utf8Of(0x360) + Utf8Of(0x14B), "n&#x0360;&#x014b;",
       true},
      {"a mark MARC-8 lacks before a tie between held letters", "500",
       "g" + Utf8Of(0x311) + tie + "b", "g&#x0311;&#x0361;b", true},
  };
  RunCasesAndReadBack(cases);
}

// A blank that carries a mark is a letter: the mark goes before it as before any letter, at a
// subfield's start as anywhere, and our reader puts it back on the blank.
TEST(Utf8FieldTranslationTest, ABlankCarriesItsMarkAtASubfieldsStart) {
  const std::vector<FieldCase> cases = {
      {"at the start", "500", kSf + "a " + Utf8Of(0x303) + "abc" + kSf + "b " + Utf8Of(0x308),
       kSf + "a\xE4 abc" + kSf + "b\xE8 ", false},
      {"two marks on a blank after a blank", "500",
       kSf + "a  " + Utf8Of(0x323) + Utf8Of(0x301) + "x", kSf + "a \xF2\xE2 x", false},
  };
  RunCasesAndReadBack(cases);
}

// The character after each delimiter is the subfield's code whatever it is: it is translated alone,
// never with the text after it. Into MARC-8 an octet that begins no UTF-8 character leaves as it
// came; into UTF-8 a MARC-8 code from 80 up is its character in the default sets, whatever sets
// the text around it is read in.
TEST(Utf8FieldTranslationTest, SubfieldCodesAreTranslatedAlone) {
  const std::string cjk = Utf8Of(0x4EE3);
  RunCases({
      {"an 880 whose code is A7", "880", kSf + "6245-02/$1" + kSf + "\xA7[?]" + cjk,
       kSf + "6245-02/$1" + kSf + "\xA7[?]" + kEsc + "$1!0s" + kEsc + "(B", false},
      {"a code C3 before a letter", "245", kSf + "\xC3" + "abc" + kSf + "b" + Utf8Of(0xE9),
       kSf +
           "\xC3"
           "abc" +
           kSf + "b\xE2" + "e",
       false},
  });
  const struct {
    const char *name;
    std::string marc8;
    std::string utf8;
  } read[] = {
      {"a code A7", kSf + "\xA7" + "abc" + kSf + "b\xE2" + "e",
       kSf + Utf8Of(0x2B9) + "abc" + kSf + "be" + Utf8Of(0x301)},
      {"a code after a Cyrillic run", kSf + "a" + kEsc + "(NA" + kSf + "\xC1" + "B",
       kSf + "a" + Utf8Of(0x430) + kSf + Utf8Of(0x2113) + "B"},
      {"a code in an EACC run", kEsc + "$1" + kSf + "\xB1!0s", kSf + Utf8Of(0x142) + cjk},
      {"a mark as a code stands alone", kSf + "\xE2" + "abc", kSf + Utf8Of(0x301) + "abc"},
      {"a code & before the rest of a reference", kSf + "&#x41;", kSf + "&#x41;"},
  };
  for (const auto &c : read) {
    SCOPED_TRACE(c.name);
    Utf8MarcRecordClass record;
    bool error = true;
    EXPECT_EQ(Shown(ToUtf8(record, "245", c.marc8, &error)), Shown(c.utf8));
    EXPECT_FALSE(error);
  }
}

// Hangul given as conjoining jamo, as a decomposition of the record makes of it, is written as the
// EACC syllables that the jamo compose by Unicode's arithmetic, as the syllables themselves are;
// where EACC lacks the syllable of three jamo, the one of the first two and the third's reference.
TEST(Utf8FieldTranslationTest, HangulJamoAreWrittenAsTheSyllablesTheyCompose) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut("M");
  const auto jamo = [](std::initializer_list<char32_t> codePoints) {
    std::string text;
    for (const char32_t c : codePoints) {
      text += Utf8Of(c);
    }
    return text;
  };
  const struct {
    const char *name;
    std::string jamo;
    std::string written; // as its syllables are written
  } cases[] = {
      {"Korean, leading consonant, vowel and trailing consonant",
       jamo({0x1112, 0x1161, 0x11AB, 0x1100, 0x116E, 0x11A8, 0x110B, 0x1165}),
       ToMarc8(record, "500", jamo({0xD55C, 0xAD6D, 0xC5B4})).text},
      {"a syllable of two jamo and a trailing consonant", jamo({0xAC00, 0x11A8}),
       ToMarc8(record, "500", jamo({0xAC01})).text},
      {"a lone jamo", "a" + jamo({0x1100}) + "b", "a&#x1100;b"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const Translated t = ToMarc8(record, "500", c.jamo);
    EXPECT_EQ(Shown(t.text), Shown(c.written));
  }
  // The syllables' codes: U+D55C is 6F5C65, U+AC00 6F485F.
  EXPECT_EQ(Shown(ToMarc8(record, "500", jamo({0x1112, 0x1161, 0x11AB})).text),
            Shown(kEsc + "$1o\\e" + kEsc + "(B"));
  EXPECT_EQ(Shown(ToMarc8(record, "500", jamo({0x1100, 0x1161, 0x11AA})).text),
            Shown(kEsc + "$1oH_" + kEsc + "(B&#x11aa;"));
}

TEST(Utf8FieldTranslationTest, Fields880JoinSharedRunsAndNameTheirScript) {
  const std::string alef = Utf8Of(0x5D0);
  const std::string bet = Utf8Of(0x5D1);
  RunCases({
      {"a year between Hebrew words stays in the Hebrew run", "880",
       kSf + "6245-01" + kSf + "a" + alef + " 1990 " + bet,
       kSf + "6245-01/(2/r" + kSf + "a" + kEsc + "(2` 1990 a" + kEsc + "(B", false},
      {"Cyrillic names its script without orientation", "880",
       kSf + "6245-01" + kSf + "a" + Utf8Of(0x430) + " " + Utf8Of(0x431),
       kSf + "6245-01/(N" + kSf + "a" + kEsc + "(NA B" + kEsc + "(B", false},
      {"Latin alone leaves $6", "880", kSf + "6245-01" + kSf + "aabc",
       kSf + "6245-01" + kSf + "aabc", false},
      {"an old identification is replaced", "880", kSf + "6245-01/(N" + kSf + "a" + alef,
       kSf + "6245-01/(2/r" + kSf + "a" + kEsc + "(2`" + kEsc + "(B", false},
      {"an Arabic comma between letters keeps its escapes", "880",
       kSf + "a" + Utf8Of(0x628) + "," + Utf8Of(0x628),
       kSf + "a" + kEsc + "(3H" + kEsc + "(B," + kEsc + "(3H" + kEsc + "(B", false},
      {"a year between Arabic words goes to ASCII, its blanks to the Arabic runs", "880",
       kSf + "a" + Utf8Of(0x628) + " 1990 " + Utf8Of(0x628),
       kSf + "a" + kEsc + "(3H " + kEsc + "(B1990" + kEsc + "(3 H" + kEsc + "(B", false},
      {"Hebrew punctuation in ASCII keeps its escapes", "880",
       kSf + "6245-01" + kSf + "a" + alef + "\"" + bet + "-" + Utf8Of(0x5D2) + "'" + Utf8Of(0x5D3),
       kSf + "6245-01/(2/r" + kSf + "a" + kEsc + "(2`" + kEsc + "(B\"" + kEsc + "(2a" + kEsc +
           "(B-" + kEsc + "(2b" + kEsc + "(B'" + kEsc + "(2c" + kEsc + "(B",
       false},
      {"a hyphen between blanks in Hebrew: the blanks stay in the Hebrew runs", "880",
       kSf + "a" + alef + " - " + bet,
       kSf + "a" + kEsc + "(2` " + kEsc + "(B-" + kEsc + "(2 a" + kEsc + "(B", false},
      {"the Hebrew forms themselves stand in the Hebrew run", "880",
       kSf + "a" + alef + Utf8Of(0x5F4) + bet + Utf8Of(0x5BE) + bet + Utf8Of(0x5F3),
       kSf + "a" + kEsc + "(2`\"a-a'" + kEsc + "(B", false},
      {"a comma after a year between Arabic words goes to ASCII with it", "880",
       kSf + "a" + Utf8Of(0x628) + " 1990, " + Utf8Of(0x628),
       kSf + "a" + kEsc + "(3H " + kEsc + "(B1990," + kEsc + "(3 H" + kEsc + "(B", false},
      {"an asterisk ending an Arabic subfield stays in ASCII, its blank in Arabic", "880",
       kSf + "a" + Utf8Of(0x628) + " *", kSf + "a" + kEsc + "(3H " + kEsc + "(B*", false},
  });
  // The "/" that ends the linkage is one of $6's characters, never an octet 2F inside an EACC
  // character: U+8930 is written 23 2F 47.
  const std::string character2F = Utf8Of(0x8930);
  RunCases({
      {"$6 holding an EACC character with an octet 2F", "880",
       kSf + "6" + character2F + kSf + "a" + Utf8Of(0x4E2D),
       kSf + "6" + kEsc + "$1#/G" + kEsc + "(B/$1" + kSf + "a" + kEsc + "$1!04" + kEsc + "(B",
       false},
      {"the linkage ends at the / after such a character", "880",
       kSf + "62" + character2F + "/r" + kSf + "a" + Utf8Of(0x4E2D),
       kSf + "62" + kEsc + "$1#/G" + kEsc + "(B/$1" + kSf + "a" + kEsc + "$1!04" + kEsc + "(B",
       false},
      // A "/" that opens $6 ends no linkage: the linkage is looked for after the first character.
      {"a / as the first character of $6", "880", kSf + "6/245-01" + kSf + "a" + alef,
       kSf + "6/245-01/(2/r" + kSf + "a" + kEsc + "(2`" + kEsc + "(B", false},
  });
  // The caller's list collects the sets of 880 fields, each once, Extended Cyrillic by "(Q".
  Utf8MarcRecordClass record;
  Translated t = ToMarc8(record, "880", kSf + "6245-01" + kSf + "a" + alef + bet);
  EXPECT_EQ(t.sets, " 1  5 ");
  t = ToMarc8(record, "880", kSf + "a" + Utf8Of(0x430) + Utf8Of(0x402), t.sets);
  EXPECT_EQ(t.sets, " 1  5  (Q  6 ");
  EXPECT_EQ(ToMarc8(record, "245", kSf + "a" + Utf8Of(0x430)).sets, "");
  // An empty text changes nothing at all.
  t = ToMarc8(record, "880", "", " 9 ");
  EXPECT_EQ(t.text, "");
  EXPECT_EQ(t.sets, " 9 ");
  EXPECT_FALSE(t.changed);
}

// Each blank, punctuation mark and digit of ASCII, in the places where the runs of Hebrew,
// Cyrillic and Arabic take such characters in, reads back as it was written. Those that the
// script's set reads as characters of its own stay in ASCII between escape sequences; the others
// between blanks join the script's run.
TEST(Utf8FieldTranslationTest, Fields880SharedCharactersReadBackAsWritten) {
  const struct {
    const char *script;
    std::string identification;
    char32_t first;
    char32_t second;
    std::string readOtherwise; // what the script's set reads as characters of its own
  } scripts[] = {
      {"Hebrew", "/(2/r", 0x5D0, 0x5D1, "\"'-"},
      {"Cyrillic", "/(N", 0x430, 0x431, ""},
      {"Arabic", "/(3/r", 0x628, 0x62A, "%*,0123456789;?"},
  };
  const auto count = [](const std::string &text, const std::string &part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
      ++found;
    }
    return found;
  };
  Utf8MarcRecordClass record;
  record.CharacterSetOut("M");
  for (const auto &s : scripts) {
    const std::string a = Utf8Of(s.first);
    const std::string b = Utf8Of(s.second);
    const std::string designation = kEsc + s.identification.substr(1, 2);
    for (char octet = 0x20; octet <= 0x3F; ++octet) {
      const std::string c(1, octet);
      SCOPED_TRACE(std::string(s.script) + " \"" + c + "\"");
      for (const std::string &words :
           {a + " " + c + " " + b, a + c + b, a + c + c + b, a + " " + c, a + c, c + " " + a}) {
        const std::string utf8 = kSf + "6245-01" + s.identification + kSf + "a" + words;
        const Translated t = ToMarc8(record, "880", utf8);
        EXPECT_FALSE(t.error);
        EXPECT_EQ(Shown(ToUtf8(record, "880", t.text)), Shown(utf8)) << Shown(t.text);
      }
      const Translated between = ToMarc8(record, "880", kSf + "a" + a + " " + c + " " + b);
      const bool inAscii = s.readOtherwise.find(octet) != std::string::npos;
      EXPECT_EQ(count(between.text, designation), inAscii ? 2u : 1u) << Shown(between.text);
    }
  }
}

// Every line of another library's UTF-8 test file gives its MARC-8 twin, but where the twin
// uses a higher one of the EACC codes that share a character: the lowest code is written.
TEST(Utf8FieldTranslationTest, OracleLinesTranslateBackOctetForOctet) {
  const fs::path folder = fs::path(VELLUM_CORPUS_DIR) / "records/ruby-marc/marc8";
  ASSERT_TRUE(fs::is_directory(folder)) << "corpus folder missing: " << folder;
  const std::string marc8 = test_support::ReadFileBytes(folder / "test_marc8.txt");
  const std::string utf8 = test_support::ReadFileBytes(folder / "test_utf8.txt");
  Utf8MarcRecordClass record;
  record.CharacterSetOut("M");
  std::size_t lines = 0;
  std::vector<std::size_t> otherCode;
  std::size_t at8 = 0;
  std::size_t atU = 0;
  while (at8 < marc8.size() && atU < utf8.size()) {
    const std::size_t end8 = std::min(marc8.find('\n', at8), marc8.size());
    const std::size_t endU = std::min(utf8.find('\n', atU), utf8.size());
    const std::string expected = marc8.substr(at8, end8 - at8);
    const std::string line = utf8.substr(atU, endU - atU);
    const Translated t = ToMarc8(record, "500", line);
    ++lines;
    EXPECT_FALSE(t.error) << lines;
    if (t.text != expected) {
      // Both must read as the same text: only the choice among codes of one character differs.
      EXPECT_EQ(ToUtf8(record, "500", t.text), ToUtf8(record, "500", expected)) << lines;
      EXPECT_EQ(t.text.size(), expected.size()) << lines;
      otherCode.push_back(lines);
    }
    at8 = end8 + 1;
    atU = endU + 1;
  }
  EXPECT_EQ(lines, 1514u);
  EXPECT_EQ(otherCode.size(), 52u);
}

// Every data field of real MARC-8 files, to UTF-8 and back under "M", gives its own octets but
// for the differences named.
TEST(Utf8FieldTranslationTest, CorpusFieldsRoundTrip) {
  const fs::path records = fs::path(VELLUM_CORPUS_DIR) / "records";
  ASSERT_TRUE(fs::is_directory(records)) << "corpus folder missing: " << records;
  const struct {
    const char *file;
    std::size_t escapeS;     // a return to ASCII written ESC s comes back as ESC ( B
    std::size_t undecodable; // octets no table decodes
    std::size_t joined;      // 880 runs of shared characters placed otherwise
  } files[] = {
      {"evergreen/lul_fre_500.mrc", 0, 0, 0},
      {"solrmarc/uva_001_2000.mrc", 8, 0, 0},
      {"evergreen/hebrew.marc", 0, 1, 0},
      {"marc-perl/MARC-Charset/cyrillic.marc", 0, 0, 3},
  };
  for (const auto &f : files) {
    SCOPED_TRACE(f.file);
    const std::string bytes = test_support::ReadFileBytes(records / f.file);
    ASSERT_FALSE(bytes.empty()) << "missing or empty: " << records / f.file;
    Utf8MarcRecordClass record;
    record.CharacterSetOut("M");
    std::size_t fields = 0, escapeS = 0, undecodable = 0, joined = 0, other = 0;
    for (const std::string_view text : test_support::RecordsOf(bytes)) {
      for (const test_support::DirectoryField &field : test_support::FieldsOf(text)) {
        if (field.tag < "010") {
          continue;
        }
        ++fields;
        bool failed = false;
        const std::string unicode = ToUtf8(record, field.tag, field.text, &failed);
        const Translated back = ToMarc8(record, field.tag, unicode);
        if (back.text == field.text) {
          continue;
        }
        std::string withReturns = field.text;
        for (std::size_t at = withReturns.find("\x1Bs"); at != std::string::npos;
             at = withReturns.find("\x1Bs", at + 3)) {
          withReturns.replace(at, 2, "\x1B(B");
        }
        if (failed) {
          ++undecodable;
        } else if (back.text == withReturns) {
          ++escapeS;
        } else if (field.tag == "880" && ToUtf8(record, "880", back.text) == unicode) {
          ++joined;
        } else if (++other <= 5) {
          ADD_FAILURE() << field.tag << " " << Shown(field.text) << "\n  came back as "
                        << Shown(back.text);
        }
      }
    }
    EXPECT_GT(fields, 0u);
    EXPECT_EQ(escapeS, f.escapeS);
    EXPECT_EQ(undecodable, f.undecodable);
    EXPECT_EQ(joined, f.joined);
    EXPECT_EQ(other, 0u);
  }
}

} // namespace
} // namespace vellum
