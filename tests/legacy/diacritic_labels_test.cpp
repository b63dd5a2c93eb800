#include "legacy/diacritic_labels.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "support/utf8_text.h"

namespace vellum {
namespace {

using test_support::Shown;
using test_support::Utf8Of;

const std::string kEsc = "\x1B";

std::string Label(const std::string &label) { return "<-" + label + "->"; }

struct Case {
  const char *set; // the output set the record holds its text in
  std::string in;
  std::string expected;
};

std::string IntoLabels(const char *set, const std::string &in) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut(set);
  return record.TranslateDiacriticsIntoLabels(in);
}

std::string IntoDiacritics(const char *set, const std::string &in) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut(set);
  return record.TranslateLabelsIntoDiacritics(in);
}

TEST(DiacriticLabelsTest, Utf8TextIsLabelledCharacterByCharacter) {
  const Case cases[] = {
      {"U", "", ""},
      {"U", "plain text, no labels", "plain text, no labels"},
      {"U", "e" + Utf8Of(0x301), "e" + Label("acute")},
      {"U", Utf8Of(0xC6) + "sop", Label("AE ligature") + "sop"},
      {"U", "_a_", Label("underscore (spacing)") + "a" + Label("underscore (spacing)")},
      {"U", "~^", Label("tilde (spacing)") + Label("circumflex (spacing)")},
      {"U", Utf8Of(0x200F) + Utf8Of(0x202E), Label("RTL") + Label("RTLO")},
      {"U", Utf8Of(0x2BA) + Utf8Of(0x2113) + Utf8Of(0x31C),
       Label("tverdii znak") + Label("l script") + Label("inverted cedilla")},
      {"U", "t" + Utf8Of(0xFE20) + "s" + Utf8Of(0xFE21),
       "t" + Label("ligature left half") + "s" + Label("ligature right half")},
      // Characters in no row, precomposed letters among them, stay.
      {"U", "caf" + Utf8Of(0xE9) + Utf8Of(0x3B1) + Utf8Of(0x1F600),
       "caf" + Utf8Of(0xE9) + Utf8Of(0x3B1) + Utf8Of(0x1F600)},
      // A stray octet is a character of its own and stays; the characters after it are read.
      {"U", "\xC3_", "\xC3" + Label("underscore (spacing)")},
      {"U", "e\xCC", "e\xCC"},
      {"U", "\x81" + Utf8Of(0x308), "\x81" + Label("umlaut")},
      // An overlong form of "_" is no "_".
      {"U", "\xC1\x9F", "\xC1\x9F"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(Shown(c.in));
    EXPECT_EQ(IntoLabels(c.set, c.in), c.expected);
  }
}

// Each label replaces exactly one octet; the MARC-8 forms are those of the output set.
TEST(DiacriticLabelsTest, Marc8OctetsAreLabelledInTheFormsOfTheOutputSet) {
  const Case cases[] = {
      {"M", "", ""},
      {"M",
       "\xE2"
       "e",
       Label("acute") + "e"},
      {"M",
       "\xE2\xE8"
       "e",
       Label("acute") + Label("umlaut") + "e"},
      {"M",
       "\xA5"
       "sop_",
       Label("AE ligature") + "sop" + Label("underscore (spacing)")},
      {"M", "\xC0\x90", Label("degree") + "\x90"},
      {"V", "\xC0\x90", "\xC0" + Label("degree")},
      {"M", "\xA0\xC1\xBE", "\xA0" + Label("l script") + "\xBE"},
      {"V", "\xA0\xC1\xBE", Label("l script") + "\xC1\xBE"},
      {"O", "\xA0\xC1\xBE", "\xA0\xC1" + Label("l script")},
      {"V", "\x94\x95\x96", Label("sharp") + Label("? inverted") + Label("! inverted")},
      {"M", "\xC4\xC5\xC6", Label("sharp") + Label("? inverted") + Label("! inverted")},
      {"M", "\xB7\xF8\xFE",
       Label("tverdii znak") + Label("inverted cedilla") + Label("high comma centered")},
      // Octets of no row stay.
      {"M", "abc\xC3\xAA\xE0", "abc\xC3\xAA" + Label("pseudo question")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.set) + " " + Shown(c.in));
    EXPECT_EQ(IntoLabels(c.set, c.in), c.expected);
  }
}

// Only what is read under ASCII and ANSEL is labelled: escape sequences and the octets of other
// sets stay, and a subfield delimiter brings the default sets back.
TEST(DiacriticLabelsTest, Marc8EscapesAndOtherSetsStay) {
  // Cyrillic in both registers, and back to ASCII and ANSEL: each escape names one register.
  const std::string cyrillic = kEsc + "(N" + kEsc + ")Q";
  const std::string latin = kEsc + "(B" + kEsc + ")!E";
  const std::string eacc = kEsc + "$1";
  const Case cases[] = {
      {"M",
       "\xE2"
       "e" +
           cyrillic + "_\xE2" + latin + "_\xE2",
       Label("acute") + "e" + cyrillic + "_\xE2" + latin + Label("underscore (spacing)") +
           Label("acute")},
      // The subscript set replaces G0 only: marks of ANSEL still stand in G1.
      {"M", kEsc + "b^1\xE2" + kEsc + "s^",
       kEsc + "b^1" + Label("acute") + kEsc + "s" + Label("circumflex (spacing)")},
      {"M", eacc + "!0_" + latin + "_", eacc + "!0_" + latin + Label("underscore (spacing)")},
      {"M",
       cyrillic + "_\xE2\x1F"
                  "a_\xE2",
       cyrillic +
           "_\xE2\x1F"
           "a" +
           Label("underscore (spacing)") + Label("acute")},
      // An escape at the end, or one cut by a delimiter, designates nothing.
      {"M", "_" + kEsc, Label("underscore (spacing)") + kEsc},
      {"M",
       kEsc + "(\x1F"
              "a_",
       kEsc +
           "(\x1F"
           "a" +
           Label("underscore (spacing)")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(Shown(c.in));
    const std::string labelled = IntoLabels(c.set, c.in);
    EXPECT_EQ(labelled, c.expected);
    EXPECT_EQ(IntoDiacritics(c.set, labelled), c.in);
  }
}

TEST(DiacriticLabelsTest, LabelFormsBecomeCharactersOfTheRecordsForm) {
  const Case cases[] = {
      {"M", "", ""},
      {"M", Label("umlaut") + "a",
       "\xE8"
       "a"},
      {"U", Label("umlaut") + "a", Utf8Of(0x308) + "a"},
      {"V", Label("degree") + Label("l script"), "\x90\xA0"},
      {"M", Label("degree") + Label("l script"), "\xC0\xC1"},
      {"O", Label("degree") + Label("l script"), "\xC0\xBE"},
      {"U", Label("degree") + Label("l script"), Utf8Of(0xB0) + Utf8Of(0x2113)},
      {"M", "a" + Label("underscore (spacing)") + "b", "a_b"},
      // The bidirectional characters have no MARC-8 form: their label forms go.
      {"M", "x" + Label("RTL") + "y" + Label("PDF"), "xy"},
      {"U", "x" + Label("RTL") + "y", "x" + Utf8Of(0x200F) + "y"},
      // No label, no closing "->", other capitals: unchanged.
      {"M", "<-acute", "<-acute"},
      {"M", "<-not a label-> <-> <-", "<-not a label-> <-> <-"},
      {"M", "<-Acute-> <-ACUTE->", "<-Acute-> <-ACUTE->"},
      {"M", "<- acute->", "<- acute->"},
      // The label form ends at the first "->" after its "<-".
      {"M", "<-acute->->", "\xE2->"},
      {"M", "<-<-acute->", "<-\xE2"},
      // Read from the end: once the inner label form has gone, the outer one is whole.
      {"M", "<-ac" + Label("RTL") + "ute->", "\xE2"},
      {"U", "<-ac" + Label("RTL") + "ute->", "<-ac" + Utf8Of(0x200F) + "ute->"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.set) + " " + c.in);
    EXPECT_EQ(IntoDiacritics(c.set, c.in), c.expected);
  }
}

// The label table as written down for catalogers: label, code point, MARC-8 octet, and the octet
// under "V" and "O" where those sets hold the character elsewhere (0: the same octet; a MARC-8
// octet of 0: the character has no MARC-8 form).
struct LabelRow {
  const char *label;
  char32_t codePoint;
  unsigned char marc8;
  unsigned char variantV;
  unsigned char variantO;
};

constexpr LabelRow kLabelRows[] = {
    {"underscore (spacing)", 0x005F, 0x5F, 0, 0},
    {"tilde (spacing)", 0x007E, 0x7E, 0, 0},
    {"circumflex (spacing)", 0x005E, 0x5E, 0, 0},
    {"alif", 0x02BC, 0xAE, 0, 0},
    {"ayn", 0x02BB, 0xB0, 0, 0},
    {"miagkii znak", 0x02B9, 0xA7, 0, 0},
    {"tverdii znak", 0x02BA, 0xB7, 0, 0},
    {"dot middle", 0x00B7, 0xA8, 0, 0},
    {"flat", 0x266D, 0xA9, 0, 0},
    {"O hook", 0x01A0, 0xAC, 0, 0},
    {"U hook", 0x01AF, 0xAD, 0, 0},
    {"O slash", 0x00D8, 0xA2, 0, 0},
    {"L slash", 0x0141, 0xA1, 0, 0},
    {"D slash", 0x0110, 0xA3, 0, 0},
    {"Thorn", 0x00DE, 0xA4, 0, 0},
    {"AE ligature", 0x00C6, 0xA5, 0, 0},
    {"OE ligature", 0x0152, 0xA6, 0, 0},
    {"l slash", 0x0142, 0xB1, 0, 0},
    {"o slash", 0x00F8, 0xB2, 0, 0},
    {"d slash", 0x0111, 0xB3, 0, 0},
    {"thorn", 0x00FE, 0xB4, 0, 0},
    {"ae ligature", 0x00E6, 0xB5, 0, 0},
    {"oe ligature", 0x0153, 0xB6, 0, 0},
    {"i without dot", 0x0131, 0xB8, 0, 0},
    {"pound sterling", 0x00A3, 0xB9, 0, 0},
    {"eth", 0x00F0, 0xBA, 0, 0},
    {"o hook", 0x01A1, 0xBC, 0, 0},
    {"u hook", 0x01B0, 0xBD, 0, 0},
    {"degree", 0x00B0, 0xC0, 0x90, 0},
    {"l script", 0x2113, 0xC1, 0xA0, 0xBE},
    {"sharp", 0x266F, 0xC4, 0x94, 0},
    {"? inverted", 0x00BF, 0xC5, 0x95, 0},
    {"! inverted", 0x00A1, 0xC6, 0x96, 0},
    {"pseudo question", 0x0309, 0xE0, 0, 0},
    {"grave", 0x0300, 0xE1, 0, 0},
    {"acute", 0x0301, 0xE2, 0, 0},
    {"circumflex (non-spacing)", 0x0302, 0xE3, 0, 0},
    {"tilde (non-spacing)", 0x0303, 0xE4, 0, 0},
    {"macron", 0x0304, 0xE5, 0, 0},
    {"breve", 0x0306, 0xE6, 0, 0},
    {"dot above", 0x0307, 0xE7, 0, 0},
    {"umlaut", 0x0308, 0xE8, 0, 0},
    {"hacek", 0x030C, 0xE9, 0, 0},
    {"angstrom", 0x030A, 0xEA, 0, 0},
    {"ligature left half", 0xFE20, 0xEB, 0, 0},
    {"ligature right half", 0xFE21, 0xEC, 0, 0},
    {"high comma off-center", 0x0315, 0xED, 0, 0},
    {"double acute", 0x030B, 0xEE, 0, 0},
    {"candrabindu", 0x0310, 0xEF, 0, 0},
    {"cedilla", 0x0327, 0xF0, 0, 0},
    {"right hook", 0x0328, 0xF1, 0, 0},
    {"dot below", 0x0323, 0xF2, 0, 0},
    {"double dot below", 0x0324, 0xF3, 0, 0},
    {"circle below", 0x0325, 0xF4, 0, 0},
    {"double underscore", 0x0333, 0xF5, 0, 0},
    {"underscore (non-spacing)", 0x0332, 0xF6, 0, 0},
    {"left hook", 0x0326, 0xF7, 0, 0},
    {"inverted cedilla", 0x031C, 0xF8, 0, 0},
    {"upadhmaniya", 0x032E, 0xF9, 0, 0},
    {"double tilde left half", 0xFE22, 0xFA, 0, 0},
    {"double tilde right half", 0xFE23, 0xFB, 0, 0},
    {"high comma centered", 0x0313, 0xFE, 0, 0},
    {"RTL", 0x200F, 0, 0, 0},
    {"LTR", 0x200E, 0, 0, 0},
    {"LTRE", 0x202A, 0, 0, 0},
    {"RTLE", 0x202B, 0, 0, 0},
    {"PDF", 0x202C, 0, 0, 0},
    {"LTRO", 0x202D, 0, 0, 0},
    {"RTLO", 0x202E, 0, 0, 0},
};
static_assert(std::size(kLabelRows) == 69);

// The row's character in the form a record with this output set holds it; "" where that form has
// none.
std::string RowCharacter(const LabelRow &row, std::string_view set) {
  if (set == "U") {
    return Utf8Of(row.codePoint);
  }
  unsigned char octet = row.marc8;
  if (set == "V" && row.variantV != 0) {
    octet = row.variantV;
  } else if (set == "O" && row.variantO != 0) {
    octet = row.variantO;
  }
  return octet == 0 ? std::string() : std::string(1, static_cast<char>(octet));
}

// Every row labels its own character and reads back to it, in each form the text can take: a
// misspelt label or a wrong octet fails here, and so does a row hidden by an earlier one. Rows
// without a MARC-8 form read back as nothing outside UTF-8.
TEST(DiacriticLabelsTest, EveryRowLabelsItsCharacterAndReadsBackInEveryForm) {
  for (const char *set : {"U", "M", "V", "O"}) {
    Utf8MarcRecordClass record;
    record.CharacterSetOut(set);
    std::string all;
    std::string labels;
    for (std::size_t row = 0; row < std::size(kLabelRows); ++row) {
      const LabelRow &r = kLabelRows[row];
      SCOPED_TRACE(std::string(set) + " row " + std::to_string(row + 1) + " " + r.label);
      const std::string character = RowCharacter(r, set);
      const std::string label = Label(r.label);
      EXPECT_EQ(record.TranslateLabelsIntoDiacritics(label), character);
      if (character.empty()) {
        continue;
      }
      EXPECT_EQ(record.TranslateDiacriticsIntoLabels(character), label);
      all += character + "x";
      labels += label + "x";
    }
    SCOPED_TRACE(set);
    EXPECT_EQ(record.TranslateDiacriticsIntoLabels(all), labels);
    EXPECT_EQ(record.TranslateLabelsIntoDiacritics(labels), all);
  }
}

TEST(DiacriticLabelsTest, Utf8LabellingLeavesTheFirstCharacterCurrent) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut("U");
  record.TranslateDiacriticsIntoLabels(Utf8Of(0xE9) + "b" + Utf8Of(0x301));
  EXPECT_EQ(record.CharObj().Utf8Char(), Utf8Of(0xE9));
  record.TranslateDiacriticsIntoLabels("\xC3"
                                       "a");
  EXPECT_EQ(record.CharObj().Utf8Char(), "\xC3");
}

} // namespace
} // namespace vellum
