// The values of a MARC-8 record in the MODS, MADS and Dublin Core documents: the same text that
// the record's own translation to UTF-8 gives, whether the record is held in "V" or in "M".
#include "xml/mods_values.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "support/utf8_text.h"
#include "vellumcrafter/utf8_vellumcrafter.h"

namespace vellum {
namespace {

using test_support::BuildRecordText;
using test_support::kBookLeader;
using test_support::Utf8Of;

const std::string kMarc8AuthorityLeader = "00000nz   2200000n  4500";

// One value as the record holds it in MARC-8, and as every document writes it (escaped).
struct ValueCase {
  const char *name;
  std::string marc8;
  std::string written;
};

const std::string kAcute = Utf8Of(0x301);
const std::string kCircumflex = Utf8Of(0x302);
const std::string kEAcute = Utf8Of(0xE9);

const ValueCase kValueCases[] = {
    {"escape back to ASCII, nothing else to convert", "abc\x1Bs def", "abc def"},
    {"escape into EACC and back", "abc \x1B$1!T+\x1B(B def", "abc " + Utf8Of(0x81FA) + " def"},
    {"reference", "Caf&#x00E9;", "Caf" + kEAcute},
    {"reference with a capital X", "Caf&#X00e9;", "Caf" + kEAcute},
    // A mark stands before its base; a reference is a base like any letter.
    {"references among MARC-8 diacritics",
     "\xE2"
     "e &#x00E9; \xE3&#x0061;!",
     "e" + kAcute + " " + kEAcute + " a" + kCircumflex + "!"},
    {"a reference beyond the BMP", "&#x12345; &#x1f600;", Utf8Of(0x12345) + " " + Utf8Of(0x1F600)},
    {"references no translator reads stay text", "&#x110000; &#x41 &#x0001; &#xD800;",
     "&amp;#x110000; &amp;#x41 &amp;#x0001; &amp;#xD800;"},
};

// A document of each form of the record, loaded from MARC-8 text and held in `held`.
struct Form {
  const char *name;
  Long code;
  std::string open; // the element the value is written in
  std::string close;
};

std::string Document(const std::string &recordText, const std::string &held, Long form) {
  Utf8MarcRecordClass record;
  record.TestSubfieldOrder(false);
  record.MarcRecordIn(recordText);
  record.CharacterSetOut(held);
  return record.XMLRecordOut(form);
}

void ExpectSameAsHeldInUtf8(const std::string &recordText, const std::vector<Form> &forms,
                            const std::string &written) {
  for (const Form &form : forms) {
    SCOPED_TRACE(form.name);
    const std::string utf8 = Document(recordText, "U", form.code);
    EXPECT_NE(utf8.find(form.open + written + form.close), std::string::npos) << utf8;
    for (const char *held : {"V", "M"}) {
      SCOPED_TRACE(held);
      EXPECT_EQ(Document(recordText, held, form.code), utf8);
    }
  }
}

TEST(ModsValuesTest, Marc8ValuesReadAsTheRecordsOwnTranslation) {
  const std::vector<Form> bibliographic = {{"MODS", 1, "<title>", "</title>"},
                                           {"Dublin Core", 2, "<dc:title>", "</dc:title>"},
                                           {"OAI Dublin Core", 4, "<dc:title>", "</dc:title>"}};
  const std::vector<Form> authority = {{"MADS", 1, "<topic>", "</topic>"}};
  for (const ValueCase &c : kValueCases) {
    SCOPED_TRACE(c.name);
    ExpectSameAsHeldInUtf8(
        BuildRecordText(kBookLeader,
                        {{"001", "x"}, {"245", "00" + test_support::kSf + "a" + c.marc8}}),
        bibliographic, c.written);
    ExpectSameAsHeldInUtf8(
        BuildRecordText(kMarc8AuthorityLeader,
                        {{"001", "x"}, {"150", "  " + test_support::kSf + "a" + c.marc8}}),
        authority, c.written);
  }
}

// The record's MARC-8 superscript, subscript and Greek symbol escapes, and its diacritics.
TEST(ModsValuesTest, Diacritic4ModsIsTheSameHeldInVOrInUtf8) {
  const std::string file =
      std::string(VELLUM_CORPUS_DIR) + "/records/marc4j/samples/diacritic4.mrc";
  Utf8Vellumcrafter heldInV;
  Utf8Vellumcrafter heldInUtf8;
  heldInUtf8.CharacterSetOut("U");
  ASSERT_TRUE(std::filesystem::exists(file)) << file;
  heldInV.FileOpen(file);
  std::size_t records = 0;
  std::string record;
  while (heldInV.FileReadNextRecord(record)) {
    ++records;
    SCOPED_TRACE(records);
    heldInV.MarcRecordIn(record);
    heldInUtf8.MarcRecordIn(record);
    const std::string v = heldInV.XMLRecordOut(1);
    ASSERT_NE(v.find("<mods>"), std::string::npos) << v;
    EXPECT_EQ(v, heldInUtf8.XMLRecordOut(1));
    EXPECT_EQ(v.find(Utf8Of(0xFFFD)), std::string::npos) << v;
  }
  heldInV.FileClose();
  EXPECT_EQ(records, 1u);
}

} // namespace
} // namespace vellum
