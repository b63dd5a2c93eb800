// The hexadecimal display form of every field of real record files reads back as the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>

#include "record/utf8_marc_record.h"
#include "support/marc_fields.h"

namespace vellum {
namespace {

namespace fs = std::filesystem;

const fs::path kRecords = fs::path(VELLUM_CORPUS_DIR) / "records";

// What reading the form back gives: the text, with every "|" as the delimiter.
std::string WithBarsAsDelimiters(std::string text) {
  std::replace(text.begin(), text.end(), '|', '\x1F');
  return text;
}

// Every field, indicators included, through the form and back, each record in the mode its
// leader/09 names. Returns the number of fields.
std::size_t ExpectRoundTrips(const fs::path &file, char expectedCoding) {
  const std::string bytes = test_support::ReadFileBytes(file);
  if (bytes.empty()) {
    ADD_FAILURE() << "missing or empty corpus file " << file;
    return 0;
  }
  Utf8MarcRecordClass marc8Record;
  Utf8MarcRecordClass utf8Record;
  utf8Record.CharacterSetOut("U");
  std::size_t fields = 0;
  std::size_t recordNumber = 0;
  for (const std::string_view record : test_support::RecordsOf(bytes)) {
    ++recordNumber;
    EXPECT_EQ(record.size() > 9 ? record[9] : '?', expectedCoding) << "record " << recordNumber;
    Utf8MarcRecordClass &object = record[9] == 'a' ? utf8Record : marc8Record;
    for (const test_support::DirectoryField &field : test_support::FieldsOf(record)) {
      const std::string text = field.indicators + field.text;
      const std::string form = object.Marc2HexDisplay(text);
      const bool printable = std::all_of(form.begin(), form.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80;
      });
      EXPECT_TRUE(printable || expectedCoding == 'a')
          << "record " << recordNumber << " field " << field.tag;
      EXPECT_EQ(object.HexDisplay2Marc(form), WithBarsAsDelimiters(text))
          << "record " << recordNumber << " field " << field.tag;
      ++fields;
    }
  }
  return fields;
}

TEST(HexDisplayCorpusTest, Marc8FieldsRoundTrip) {
  EXPECT_GT(ExpectRoundTrips(kRecords / "solrmarc" / "uva_001_2000.mrc", ' '), 2000u);
}

TEST(HexDisplayCorpusTest, Utf8FieldsRoundTrip) {
  EXPECT_GT(ExpectRoundTrips(kRecords / "marc4j" / "pride-and-prejudice-fixed.mrc", 'a'), 383u);
}

} // namespace
} // namespace vellum
