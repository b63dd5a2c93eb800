#include <gtest/gtest.h>

#include <string>

#include "cataloging/series_word_lists.h"
#include "record/utf8_marc_record.h"
#include "support/record_state.h"
#include "support/utf8_text.h"

namespace vellum {
namespace {

using test_support::Utf8Of;

struct TextCase {
  std::string text;
  std::string expected;
};

TEST(SeriesCaptionTablesTest, CaptionWordsBecomeTheirStandardForms) {
  const TextCase cases[] = {
      {"VOLUME", "V"},
      {"NUMERO", "NO"},
      {"HEFT", "HFT"},
      {"TOME", "T"},
      {"SERIES", "SER"},
      {"Volume", "V"}, // the matching form is looked up
      {"B\xE8"
       "ande",
       "BD"}, // MARC-8 text: the umlaut before its base letter is dropped
      {"VOLUMES 3 PARTS 2", "V 3 PT 2"},
      {"ANNEE", "AN"},
      {"VEROFFENTLICHUNGEN", "VEROFFENTLICHUNG"},
      {"ERGANZUNGSHEFTE", "SUP"},
      // A standard form and a word of no list stay as they are.
      {"SER", "SER"},
      {"V", "V"},
      {"NO", "NO"},
      {"ZZZ", "ZZZ"},
      {"REIHE", "REIHE"}, // the standard form of REIRE, starred in the list
      {"", ""},
  };
  Utf8MarcRecordClass record;
  for (const TextCase &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(record.StandardizeSeriesCaptions(c.text, false), c.expected);
  }
}

TEST(SeriesCaptionTablesTest, NewSeriesWordingBecomesNewSer) {
  const TextCase cases[] = {
      {"NEUE FOLGE", "NEW SER"},
      {"SERIE NOUVELLE", "NEW SER"},
      {"NOUV SER", "NEW SER"},
      {"NFBD", "NEW SER"},
      {"NS 3", "NEW SER 3"},
      {"NEUE FOLGE BAND 2", "NEW SER BD 2"},
      {"NEUE ZZZ", "NEUE ZZZ"}, // no partner next to it
      // The partner before: a single earlier word is looked for whole (REIRE was written REIHE,
      // a series word) ...
      {"REIRE NEUE", "NEW SER"},
      // ... of several earlier words only the first character of the last, which any partner
      // word beginning with F matches.
      {"ZZZ FRED NEUE", "ZZZ NEW SER"},
      {"ZZZ QRED NEUE", "ZZZ QRED NEUE"},
      {"CHAPTER", ""},
      {"CHAP", ""},
      {"KAPITEL", ""},
      {"KAP", ""},
      {"KAPITEL ZWEI", "ZWEI"},
  };
  Utf8MarcRecordClass record;
  for (const TextCase &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(record.StandardizeSeriesCaptions(c.text, false), c.expected);
  }
}

TEST(SeriesCaptionTablesTest, KeepGivesTheMatchingFormUnchanged) {
  const TextCase cases[] = {
      {"VOLUME", "VOLUME"},
      {" Neue  Folge, Heft 12 ", "NEUE FOLGE HEFT 12"},
      {"Chapter", "CHAPTER"},
  };
  Utf8MarcRecordClass record;
  for (const TextCase &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(record.StandardizeSeriesCaptions(c.text, true), c.expected);
  }
}

TEST(SeriesCaptionTablesTest, StandardCaptionListIsBuiltOncePerObject) {
  Utf8MarcRecordClass record;
  EXPECT_FALSE(PartOf<SeriesTables>(record).StandardCaptionListBuilt);
  // Even a call that changes no word builds the list.
  record.StandardizeSeriesCaptions("VOLUME", true);
  EXPECT_TRUE(PartOf<SeriesTables>(record).StandardCaptionListBuilt);
  EXPECT_EQ(PartOf<SeriesTables>(record).StandardCaptionList, cataloging::StandardCaptionVariants);

  // A list already built is used as it stands.
  PartOf<SeriesTables>(record).StandardCaptionList = " VOLUME *VOLUMEN";
  EXPECT_EQ(record.StandardizeSeriesCaptions("VOLUME", false), "VOLUMEN");
  EXPECT_EQ(record.StandardizeSeriesCaptions("HEFT", false), "HEFT");

  // Another object builds its own.
  Utf8MarcRecordClass other;
  EXPECT_EQ(other.StandardizeSeriesCaptions("VOLUME", false), "V");
}

TEST(SeriesCaptionTablesTest, TextsLongerThan32767OctetsAreWorkedWhole) {
  std::string text;
  std::string expected;
  for (int n = 0; n < 4000; ++n) {
    text += "Volume Neue Folge Chapter Heft ";
    expected += "V NEW SER HFT ";
  }
  expected.pop_back();
  Utf8MarcRecordClass record;
  EXPECT_TRUE(record.StandardizeSeriesCaptions(text, false) == expected);
}

TEST(SeriesCaptionTablesTest, TablesHoldTheListsAndTheMark) {
  Utf8MarcRecordClass record;
  EXPECT_FALSE(PartOf<SeriesTables>(record).SeriesTablesReady);
  EXPECT_EQ(PartOf<SeriesTables>(record).SeriesCaptionWords, "");
  record.InitializeSeriesNumberingTables();
  EXPECT_TRUE(PartOf<SeriesTables>(record).SeriesTablesReady);
  EXPECT_EQ(PartOf<SeriesTables>(record).SeriesCaptionMark, " \x1F ");
  EXPECT_EQ(PartOf<SeriesTables>(record).SeriesBracketCharacters, "[](){}<>=:");
  EXPECT_EQ(PartOf<SeriesTables>(record).SeriesPunctuationCharacters,
            "\"!#$%&'*+-.:;?@\\^_`|~\xA7\xA8\xA9\xC5\xAB\xAE\xB0\xB7\xB8\xB9\xC0\xC2\xC4\xC5\xC6");
  EXPECT_EQ(PartOf<SeriesTables>(record).SeriesNonAlphanumericCharacters,
            PartOf<SeriesTables>(record).SeriesBracketCharacters +
                PartOf<SeriesTables>(record).SeriesPunctuationCharacters);

  // V, the 413 caption words (PT twice) and the nine single letters, the pieces meeting at two
  // blanks in a row, which is where the empty word is found.
  const std::string &words = PartOf<SeriesTables>(record).SeriesCaptionWords;
  EXPECT_TRUE(words.starts_with(" V  AARSSKRIFT AASTAK "));
  EXPECT_TRUE(words.ends_with(" ZESZYT ZV  D F H J N P R S T "));
  EXPECT_NE(words.find(" CUADERNO  DAI "), std::string::npos);
  EXPECT_NE(words.find(" GUIDEBOOK  HAFT "), std::string::npos);
  EXPECT_NE(words.find(" MUJALLAD  NIDE "), std::string::npos);
  EXPECT_NE(words.find(" RPT  SA "), std::string::npos);
  int count = 0;
  std::size_t doubled = 0;
  for (std::size_t at = 0; at < words.size(); ++at) {
    if (words[at] != ' ' && (at == 0 || words[at - 1] == ' '))
      ++count;
    if (at > 0 && words[at] == ' ' && words[at - 1] == ' ')
      ++doubled;
  }
  EXPECT_EQ(count, 1 + 413 + 9);
  EXPECT_EQ(doubled, 6u);
}

TEST(SeriesCaptionTablesTest, DigitTablesKeepTheOutputSetOfTheirFilling) {
  std::string utf8Superscripts;
  std::string utf8Subscripts;
  for (const char32_t codePoint :
       {0x2070, 0x00B9, 0x00B2, 0x00B3, 0x2074, 0x2075, 0x2076, 0x2077, 0x2078, 0x2079})
    utf8Superscripts += Utf8Of(codePoint);
  for (char32_t codePoint = 0x2080; codePoint <= 0x2089; ++codePoint)
    utf8Subscripts += Utf8Of(codePoint);

  Utf8MarcRecordClass record;
  record.CharacterSetOut("U");
  record.InitializeSeriesNumberingTables();
  record.CharacterSetOut("V");
  // The tables are filled once; a later change of the output set leaves them as they were.
  record.StandardizeSeriesCaptions("VOLUME", false);
  EXPECT_EQ(PartOf<SeriesTables>(record).SeriesSuperscriptDigits, utf8Superscripts);
  EXPECT_EQ(PartOf<SeriesTables>(record).SeriesSubscriptDigits, utf8Subscripts);
  EXPECT_EQ(record.MarcSuperscript0(), "\xC0");

  Utf8MarcRecordClass variant; // the output set "V": one octet for each digit
  variant.InitializeSeriesNumberingTables();
  EXPECT_EQ(PartOf<SeriesTables>(variant).SeriesSuperscriptDigits,
            "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9");
  EXPECT_EQ(PartOf<SeriesTables>(variant).SeriesSubscriptDigits,
            "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9");

  Utf8MarcRecordClass marc8;
  marc8.CharacterSetOut("M");
  marc8.InitializeSeriesNumberingTables();
  EXPECT_EQ(PartOf<SeriesTables>(marc8).SeriesSuperscriptDigits.substr(0, 10),
            "\x1Bp0\x1Bs\x1Bp1\x1Bs");
  EXPECT_EQ(PartOf<SeriesTables>(marc8).SeriesSubscriptDigits.size(), 50u);
}

} // namespace
} // namespace vellum
