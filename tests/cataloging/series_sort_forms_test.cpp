// Series-numbering sort forms: the scheme entry, padded numbers, numbers first and the
// caption-aware scheme, plus a run over the series numberings of a real bibliographic file.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/marc_fields.h"

namespace vellum {
namespace {

using test_support::DirectoryField;
using test_support::FieldsOf;
using test_support::ReadFileBytes;
using test_support::RecordsOf;

const std::filesystem::path kCorpus = VELLUM_CORPUS_DIR;

struct Case {
  std::string text;
  std::string expected;
};

TEST(SeriesNumberSortFormTest, EntryChoosesTheScheme) {
  Utf8MarcRecordClass record;
  const std::string numbering = "v. 3, no. 12";
  struct ModeCase {
    Long mode;
    std::string expected;
  };
  const ModeCase cases[] = {
      {0, ""},
      {1, record.NormString(numbering, true)},
      {2, "V 00000003 NO 00000012"},
      {3, "00000003 NO 00000012"},
      {4, "00000003 00000012"},
      {5, ""},
      {-1, ""},
  };
  for (const ModeCase &c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(record.NormalizeSeriesNumberForSorting(c.mode, "", "", numbering), c.expected);
  }
}

// Every number without its leading zeros is written with at least eight digits; a number of
// eight digits or more gets a blank before it and none behind it.
TEST(SeriesNumberSortFormTest, PadNumbersWritesEightDigits) {
  const Case cases[] = {
      {"12", "00000012"},
      {"0012", "00000012"},
      {"000", "00000000"},
      {"123456789", "123456789"},
      {"7A", "00000007 A"},
      {"a1b", "A 00000001 B"},
      {"123456789A", "123456789A"},
      {"v.12-14", "V 00000012 00000014"},
      {"", ""},
      {"Heft", "HEFT"},
  };
  Utf8MarcRecordClass record;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(record.NormalizeSeriesNumberForSorting(2, "", "", c.text), c.expected);
  }
}

TEST(SeriesNumberSortFormTest, NumbersFirstDropsTheWordsBeforeTheFirstNumber) {
  const Case cases[] = {
      {"Chapter 5", "00000005"}, // a digit: no chapter caption removed, the word is dropped
      {"Kapitel zwei", "ZWEI"},  // no digit: the chapter caption goes
      {"ch. one", "ONE"},         {"Band 3 Heft 2", "00000003 HEFT 00000002"},
      {"no number", "NO NUMBER"}, {"", ""},
  };
  Utf8MarcRecordClass record;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(record.NormalizeSeriesNumberForSorting(3, "", "", c.text), c.expected);
  }
}

// The rest follows the caption: from the text as passed after CH., KAP., CHAPTER and CHAP., from
// the upper-cased text after CHAPITRE and KAPITEL; without a caption the text is not trimmed.
TEST(SeriesNumberSortFormTest, RemoveLeadingChapterCaption) {
  const Case cases[] = {
      {"Ch. one", "one"}, {"kap. zwei ", "zwei"},         {"Chapter  x", "x"},
      {"Chap. y", "y"},   {"Chapitre deux", "DEUX"},      {"kapitel drei", "DREI"},
      {"CHAPTERS", "S"},  {" Chapter 1 ", " Chapter 1 "}, {"Teil 1", "Teil 1"},
      {"", ""},
  };
  Utf8MarcRecordClass record;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(record.RemoveLeadingChapterCaption(c.text), c.expected);
  }
}

TEST(SeriesNumberSortFormTest, DigitTestsLookAtEveryPosition) {
  struct DigitCase {
    std::string text;
    bool expected;
  };
  const DigitCase cases[] = {
      {"", false}, {"abc", false}, {"v. 9", true}, {"0", true}, {std::string("a\0", 2), false},
  };
  Utf8MarcRecordClass record;
  for (const DigitCase &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(record.StringContainsDigit(c.text), c.expected);
    EXPECT_EQ(record.TextContainsDigit(c.text), c.expected);
  }
}

TEST(SeriesNumberSortFormTest, ByCaptionsDropsAndStandardizesCaptions) {
  const Case cases[] = {
      {"v. 12", "00000012"},
      {"v. 3, no. 12", "00000003 00000012"},
      {"Bd. 4", "00000004"},
      {"12(3)", "00000012 00000003"}, // "(" inside becomes "; ", a segment break
      {"(12)", "00000012"},           // "(" in first position is deleted
      {"", ""},
      {"[ ]", ""}, // reduced to blanks
      {"...", ""},
      {"3/vol/5", "00000003 VOL 00000005"}, // the middle caption between slashes is kept
      {"3 volume", "00000003 V"},
      {"2 serie", "SER 00000002"},
      {"Neue Folge, Bd. 3", "NEW SER 00000003"},
      {"Volume", "V"}, // without digits: standardized captions
      {"Neue Folge", "NEW SER"},
      {"al-juz' 3", "JUZ 00000003"}, // the article "al-" goes, the apostrophe is dropped
  };
  Utf8MarcRecordClass record;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(record.NormalizeSeriesNumberForSorting(4, "", "", c.text), c.expected);
  }
}

// A hyphen between numbers becomes a blank, one before a letter after a number stays, and the
// article "al-" goes.
TEST(SeriesNumberSortFormTest, ByCaptionsHyphenRules) {
  const Case cases[] = {
      {"-5", "00000005"},
      {"1-2", "00000001 00000002"},
      {"v. 1-2", "00000001 00000002"},
      {"1-A", "00000001 A"},
      {"12-", "00000012"},
      {"kala al-muqaba 3", "KALA MUQABA 00000003"},
      {"kala el-muqaba 3", "KALA EL MUQABA 00000003"},
  };
  Utf8MarcRecordClass record;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(record.NormalizeSeriesNumberForSorting(4, "X", "X", c.text), c.expected);
  }
}

// The series title repeated in front of the number is dropped when the heading matches it.
TEST(SeriesNumberSortFormTest, ByCaptionsDropsTheRepeatedSeriesTitle) {
  struct TitleCase {
    std::string original;
    std::string heading;
    std::string numbering;
    std::string expected;
  };
  const TitleCase cases[] = {
      {"Journal of applied physics", "JOURNAL OF APPLIED PHYSICS", "JAP 12", "00000012"},
      {"Journal of applied physics", "JOURNAL OF APPLIED PHYSICS",
       "Journal of applied physics, v. 12", "00000012"},
      {"", "", "JAP 12", "JAP 00000012"},
      {"The review", "THE REVIEW", "Review no. 3", "00000003"},
  };
  Utf8MarcRecordClass record;
  for (const TitleCase &c : cases) {
    SCOPED_TRACE(c.heading + "|" + c.numbering);
    EXPECT_EQ(record.NormalizeSeriesNumberForSorting(4, c.original, c.heading, c.numbering),
              c.expected);
  }
}

// Positions and lengths are not 16-bit: texts past 32,767 octets are worked on whole.
TEST(SeriesNumberSortFormTest, TextsLongerThanSixteenBitPositionsWork) {
  Utf8MarcRecordClass record;
  const std::string digits(40000, '7');
  EXPECT_EQ(record.NormalizeSeriesNumberForSorting(2, "", "", digits), digits);
  EXPECT_EQ(record.NormalizeSeriesNumberForSorting(3, "", "", "v. " + digits), digits);

  const std::string letters(40000, 'X');
  EXPECT_EQ(record.NormalizeSeriesNumberForSorting(4, "", "", letters + " 12"),
            letters + " 00000012");
  EXPECT_EQ(record.NormalizeSeriesNumberForSorting(4, "", "", letters), letters);
}

// Schemes 1 to 4 over every 490 and 8XX $v of a MARC-8 bibliographic file: each gives a result,
// and the padded numbers of scheme 2 all have eight digits or more.
TEST(SeriesNumberSortFormTest, CorpusSeriesNumberings) {
  const std::filesystem::path path = kCorpus / "records/solrmarc/uva_001_2000.mrc";
  ASSERT_TRUE(std::filesystem::exists(path)) << path;
  const std::string file = ReadFileBytes(path);
  std::size_t numberings = 0;
  Utf8MarcRecordClass record;
  for (const std::string_view text : RecordsOf(file)) {
    for (const DirectoryField &field : FieldsOf(text)) {
      if (field.tag != "490" && !field.tag.starts_with("8"))
        continue;
      std::string heading;
      std::vector<std::string> numberingsOfField;
      std::string_view rest = field.text;
      for (std::size_t at = rest.find('\x1F'); at != std::string_view::npos;
           at = rest.find('\x1F')) {
        rest.remove_prefix(at + 1);
        const std::string_view subfield = rest.substr(0, rest.find('\x1F'));
        if (subfield.starts_with('a'))
          heading = std::string(subfield.substr(1));
        if (subfield.starts_with('v'))
          numberingsOfField.emplace_back(subfield.substr(1));
      }
      for (const std::string &v : numberingsOfField) {
        SCOPED_TRACE(field.tag + " " + v);
        ++numberings;
        const std::string title = record.NormString(heading, true);
        for (Long mode = 1; mode <= 4; ++mode) {
          EXPECT_NO_THROW(record.NormalizeSeriesNumberForSorting(mode, heading, title, v));
        }
        const std::string padded = record.NormalizeSeriesNumberForSorting(2, heading, title, v);
        std::size_t run = 0;
        for (std::size_t i = 0; i <= padded.size(); ++i) {
          if (i < padded.size() && padded[i] >= '0' && padded[i] <= '9') {
            ++run;
            continue;
          }
          EXPECT_TRUE(run == 0 || run >= 8) << padded;
          run = 0;
        }
      }
    }
  }
  EXPECT_GT(numberings, 100u);
}

} // namespace
} // namespace vellum
