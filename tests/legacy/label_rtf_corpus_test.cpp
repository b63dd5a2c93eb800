// The label form and the RTF form of every field of real record files read back as the field.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "record/utf8_marc_record.h"
#include "support/marc_fields.h"
#include "support/record_builders.h"
#include "support/utf8_text.h"

namespace vellum {
namespace {

namespace fs = std::filesystem;

const fs::path kRecords = fs::path(VELLUM_CORPUS_DIR) / "records";
const std::string kDoubleDagger = "\xE2\x80\xA1";

std::string FileBytes(const std::string &name) {
  const std::string bytes = test_support::ReadFileBytes(kRecords / name);
  if (bytes.empty()) {
    ADD_FAILURE() << "missing or empty corpus file " << kRecords / name;
  }
  return bytes;
}

struct Counts {
  std::size_t fields = 0;
  std::size_t labelled = 0; // fields whose label form differs from the text
  std::size_t escaped = 0;  // fields whose RTF body holds a "\u" escape
};

// The text through the label form and back, when it holds no "<-" of its own.
void ExpectLabelsReadBack(Utf8MarcRecordClass &record, const std::string &text, Counts &counts) {
  if (text.find("<-") != std::string::npos) {
    return;
  }
  const std::string labelled = record.TranslateDiacriticsIntoLabels(text);
  counts.labelled += labelled != text ? 1 : 0;
  EXPECT_EQ(record.TranslateLabelsIntoDiacritics(labelled), text);
}

std::string WithoutLeadingBlanks(const std::string &text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// UTF-8 text reads back from its body, and from its document but for its leading blanks.
void ExpectRtfReadsBack(Utf8MarcRecordClass &utf8Record, const std::string &text) {
  if (!test_support::IsWellFormedUtf8(text) || text.find(kDoubleDagger) != std::string::npos) {
    return;
  }
  EXPECT_EQ(utf8Record.TranslateRTF2Marc(utf8Record.TranslateMarc2RTF(text, false, 10)), text);
  EXPECT_EQ(utf8Record.TranslateRTF2Marc(utf8Record.TranslateMarc2RTF(text, true, 10)),
            WithoutLeadingBlanks(text));
}

// Every field of a UTF-8 file, held as "U".
Counts ExpectUtf8FileReadsBack(const std::string &name) {
  SCOPED_TRACE(name);
  Utf8MarcRecordClass record;
  record.CharacterSetOut("U");
  Counts counts;
  const std::string bytes = FileBytes(name);
  for (const std::string_view recordText : test_support::RecordsOf(bytes)) {
    EXPECT_EQ(recordText.size() > 9 ? recordText[9] : '?', 'a');
    for (const test_support::DirectoryField &field : test_support::FieldsOf(recordText)) {
      SCOPED_TRACE(field.tag + " " + test_support::Shown(field.text));
      ++counts.fields;
      ExpectLabelsReadBack(record, field.text, counts);
      const std::string body = record.TranslateMarc2RTF(field.text, false, 10);
      counts.escaped += body.find("\\u") != std::string::npos ? 1 : 0;
      ExpectRtfReadsBack(record, field.text);
    }
  }
  return counts;
}

TEST(LabelRtfCorpusTest, Utf8FieldsReadBack) {
  for (const char *name : {"marc4j/pride-and-prejudice-fixed.mrc", "evergreen/nepali.marc",
                           "marc4j/brkrtest_UTF8.mrc"}) {
    const Counts counts = ExpectUtf8FileReadsBack(name);
    EXPECT_GT(counts.fields, 0u) << name;
    EXPECT_GT(counts.escaped, 0u) << name;
  }
}

// The body of MARC-8 text is the body of its UTF-8 translation, and its escapes decode to that
// translation; a record held in MARC-8 reads the body back as it stands.
void ExpectMarc8RtfReadsBack(Utf8MarcRecordClass &record, Utf8MarcRecordClass &utf8Record,
                             const std::string &text, Counts &counts) {
  std::string translated = text;
  std::string indicators = record.FldInd();
  bool changed = false;
  bool error = false;
  record.TranslateMarc2Utf8OneField(record.MarcRecordFormat(), record.FldTag(), indicators,
                                    translated, changed, error);
  const std::string body = record.TranslateMarc2RTF(text, false, 10);
  counts.escaped += body.find("\\u") != std::string::npos ? 1 : 0;
  EXPECT_EQ(body, utf8Record.TranslateMarc2RTF(translated, false, 10));
  if (test_support::IsWellFormedUtf8(translated) &&
      translated.find(kDoubleDagger) == std::string::npos) {
    EXPECT_EQ(utf8Record.TranslateRTF2Marc(body), translated);
  }
  EXPECT_EQ(record.TranslateRTF2Marc(body), body);
}

// brkrtest.mrc is MARC-8 (leader/09 blank): its fields as they stand, held as "M", and the fields
// of each record loaded into "V", which folds the superscript, subscript and Greek-symbol runs
// into single octets.
TEST(LabelRtfCorpusTest, Marc8FieldsReadBack) {
  const std::string bytes = FileBytes("marc4j/brkrtest.mrc");
  Utf8MarcRecordClass asM;
  asM.CharacterSetOut("M");
  Utf8MarcRecordClass asV;
  asV.CharacterSetIn("M");
  asV.CharacterSetOut("V");
  Utf8MarcRecordClass utf8Record;
  utf8Record.CharacterSetOut("U");
  Counts mCounts;
  Counts vCounts;
  for (const std::string_view recordText : test_support::RecordsOf(bytes)) {
    EXPECT_EQ(recordText.size() > 9 ? recordText[9] : '?', ' ');
    for (const test_support::DirectoryField &field : test_support::FieldsOf(recordText)) {
      SCOPED_TRACE("M " + field.tag + " " + test_support::Shown(field.text));
      ++mCounts.fields;
      ExpectLabelsReadBack(asM, field.text, mCounts);
      ExpectMarc8RtfReadsBack(asM, utf8Record, field.text, mCounts);
    }
    asV.MarcRecordIn(std::string(recordText));
    bool skipDeleted = true;
    asV.FldMoveTop();
    while (asV.FldMoveNext(skipDeleted)) {
      const std::string text = asV.FldText();
      SCOPED_TRACE("V " + asV.FldTag() + " " + test_support::Shown(text));
      ++vCounts.fields;
      ExpectLabelsReadBack(asV, text, vCounts);
      ExpectMarc8RtfReadsBack(asV, utf8Record, text, vCounts);
    }
  }
  for (const Counts &counts : {mCounts, vCounts}) {
    EXPECT_GT(counts.fields, 100u);
    EXPECT_GT(counts.labelled, 20u);
    EXPECT_GT(counts.escaped, 20u);
  }
}

} // namespace
} // namespace vellum
