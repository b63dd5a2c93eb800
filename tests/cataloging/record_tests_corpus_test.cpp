// The record tests over real authority records, checked against what the records' directories
// say when read without the library.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/marc_fields.h"
#include "support/preference_file.h"

namespace vellum {
namespace {

using test_support::DirectoryField;
using test_support::FieldsOf;
using test_support::ReadFileBytes;
using test_support::RecordsOf;

const std::filesystem::path kCorpus = VELLUM_CORPUS_DIR;

// Fields whose tags begin with 00 are control fields without subfields, so they are left out.
// Elsewhere a delimiter directly followed by a blank counts.
bool HasBlankSubfieldCode(const DirectoryField &field) {
  return !field.tag.starts_with("00") && field.text.find("\x1F ") != std::string::npos;
}

// Each file is read once; the national-file answer is known per file: the IISG and GND records
// carry no national number, the LC subject record a 010.
TEST(RecordTestsCorpusTest, AuthorityRecords) {
  struct Case {
    const char *file;
    std::size_t records;
    // The number of records in the file for which the national test answers true.
    int national;
  };
  const Case cases[] = {
      {"records/evergreen/auth-1066.mrc", 1066, 0},
      {"records/evergreen/auth-subset100.mrc", 17, 0},
      {"records/evergreen/nightwatch/authority-record.mrc", 1, 1},
      {"records/dnb-marc21-rs/ada.mrc", 1, 0},
  };
  const test_support::PreferenceFile preferences(test_support::kBypassDecomposition);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    const std::filesystem::path path = kCorpus / c.file;
    if (!std::filesystem::exists(path)) {
      ADD_FAILURE() << "missing corpus file " << path;
      continue;
    }
    const std::string file = ReadFileBytes(path);
    // The views point into the file's string, which must therefore outlive them.
    const std::vector<std::string_view> records = RecordsOf(file);
    ASSERT_EQ(records.size(), c.records);
    // One object loads every record of the file in turn, so anything kept from an earlier record
    // would show as a wrong answer later.
    Utf8MarcRecordClass record;
    record.CharacterSetOut("U");
    int national = 0;
    for (const std::string_view text : records) {
      record.MarcRecordIn(std::string(text));
      ASSERT_NE(record.MarcRecordIn(), "");
      const std::vector<DirectoryField> fields = FieldsOf(text);
      // Puts the first field's text in failure messages to tell the records apart; front() needs
      // at least one field.
      SCOPED_TRACE(fields.empty() ? std::string() : fields.front().text);
      std::string expectedBlank;
      const DirectoryField *field010 = nullptr;
      for (const DirectoryField &field : fields) {
        // Builds the message as the library words it, with a line break between entries but none
        // after the last.
        if (HasBlankSubfieldCode(field))
          expectedBlank +=
              (expectedBlank.empty() ? "" : "\r\n") + field.tag + " has 'blank' subfield";
        if (field.tag == "010" && field010 == nullptr)
          field010 = &field;
      }
      std::string messages;
      EXPECT_EQ(record.TestRecordForBlankSubfieldCodes(messages), !expectedBlank.empty());
      EXPECT_EQ(messages, expectedBlank);
      // Authority lines only ever name 1XX, 4XX and 5XX fields.
      record.TestRecordForLeadingSubfield(messages);
      // Steps from line to line and looks at the first character of each, the first digit of a
      // tag. "145" is a set of allowed digits, not a tag.
      for (std::size_t at = 0; at < messages.size();) {
        EXPECT_NE(std::string("145").find(messages[at]), std::string::npos) << messages;
        const std::size_t next = messages.find("\r\n", at);
        at = next == std::string::npos ? messages.size() : next + 2;
      }
      // Neither branch below accepts "stale", so the call has to set the argument even when it
      // answers false.
      std::string number = "stale";
      if (record.NationalAuthorityRecord(number))
        ++national;
      // A 010 takes precedence over any 035, and the first one in the record is reported with its
      // full text.
      if (field010 != nullptr)
        EXPECT_EQ(number, "010: " + field010->text);
      else
        EXPECT_TRUE(number.empty() || number.starts_with("035: ")) << number;
    }
    EXPECT_EQ(national, c.national);
  }
}

} // namespace
} // namespace vellum
