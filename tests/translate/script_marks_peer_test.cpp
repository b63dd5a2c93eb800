// The marks of the Hebrew, Arabic and Greek sets through whole records: a MARC-8 record loaded into
// UTF-8 and written back, and what MARC::Charset (Perl) reads in the MARC-8 that we write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/peer_programs.h"
#include "support/record_builders.h"
#include "support/utf8_text.h"

namespace vellum {
namespace {

using test_support::BuildRecordText;
using test_support::kSf;
using test_support::Shown;
using test_support::Utf8Of;

const std::string kEsc = "\x1B";

struct Word {
  const char *name;
  std::string nfd;       // the word in canonical decomposition
  std::string charsetIn; // the MARC-8 that MARC::Charset writes for it (utf8_to_marc8)
};

// bereshit, kataba and Athenai.
const std::vector<Word> &Words() {
  static const std::vector<Word> words = {
      {"Hebrew",
       Utf8Of(0x5D1) + Utf8Of(0x5B0) + Utf8Of(0x5BC) + Utf8Of(0x5E8) + Utf8Of(0x5B5) +
           Utf8Of(0x5D0) + Utf8Of(0x5E9) + Utf8Of(0x5B4) + Utf8Of(0x5C1) + Utf8Of(0x5D9) +
           Utf8Of(0x5EA),
       kEsc + "(2\x47\x4B\x61\x43\x78\x60\x44\x4D\x79\x69\x7A" + kEsc + "s"},
      {"Arabic",
       Utf8Of(0x643) + Utf8Of(0x64E) + Utf8Of(0x62A) + Utf8Of(0x64E) + Utf8Of(0x628) +
           Utf8Of(0x64E),
       kEsc + "(3\x6E\x63\x6E\x4A\x6E\x48" + kEsc + "s"},
      {"Greek",
       Utf8Of(0x391) + Utf8Of(0x313) + Utf8Of(0x3B8) + Utf8Of(0x3B7) + Utf8Of(0x342) +
           Utf8Of(0x3BD) + Utf8Of(0x3B1) + Utf8Of(0x3B9),
       kEsc + "(S\xFE\x41\x6B\x24\x6A\x70" + kEsc + "ga" + kEsc + "(Sl" + kEsc + "s"},
  };
  return words;
}

// The text of the first field with the tag, "" when there is none.
std::string TextOf(Utf8MarcRecordClass &record, const std::string &tag) {
  return record.FldFindFirst(tag) ? record.FldText() : "";
}

// The text of the subfield $a of a field.
std::string SubfieldA(const std::string &field) {
  const std::size_t start = field.find(kSf + "a");
  if (start == std::string::npos) {
    return "";
  }
  const std::size_t end = field.find(kSf, start + 2);
  return field.substr(start + 2, end == std::string::npos ? std::string::npos : end - start - 2);
}

// A MARC-8 record with the word in 245 $a and, linked to it, in 880 $a.
std::string Marc8RecordOf(const std::string &marc8Word) {
  return BuildRecordText(test_support::kBookLeader,
                         {{"001", "1"},
                          {"245", "00" + kSf + "6880-01" + kSf + "a" + marc8Word},
                          {"880", "00" + kSf + "6245-01" + kSf + "a" + marc8Word}});
}

// MARC-8 as MARC::Charset reads it (marc8_to_utf8), in canonical decomposition.
std::vector<std::string> ReadByMarcCharset(const std::vector<std::string> &texts) {
  return test_support::PerlOverTexts(
      "require MARC::Charset; my $u = NFD(MARC::Charset::marc8_to_utf8($octets)); "
      "utf8::encode($u); $_ = $u;",
      texts);
}

// MARC::Charset's MARC-8 of each word, loaded into UTF-8, gives the word in 245 and 880 alike (the
// Greek breathing too, which MARC::Charset writes as a Latin mark under Greek G0); written back to
// MARC-8, the 245 and the 880 read back as the word.
TEST(ScriptMarksPeerTest, Marc8RecordsLoadIntoUtf8AndBack) {
  for (const Word &word : Words()) {
    SCOPED_TRACE(word.name);
    Utf8MarcRecordClass record;
    record.CharacterSetIn("M");
    record.CharacterSetOut("U");
    record.MarcRecordIn(Marc8RecordOf(word.charsetIn));
    ASSERT_TRUE(record.MarcRecordTranslated());
    EXPECT_EQ(SubfieldA(TextOf(record, "880")), word.nfd);
    EXPECT_EQ(SubfieldA(TextOf(record, "245")), word.nfd);

    record.CharacterSetOut("M");
    const std::string marc8 = SubfieldA(TextOf(record, "880"));
    Utf8MarcRecordClass again;
    again.CharacterSetIn("M");
    again.CharacterSetOut("U");
    again.MarcRecordIn(Marc8RecordOf(marc8));
    EXPECT_EQ(SubfieldA(TextOf(again, "245")), word.nfd);
    EXPECT_EQ(SubfieldA(TextOf(again, "880")), word.nfd);
  }
}

// The MARC-8 we write for each word, in a 245 and in an 880, is read by MARC::Charset as the word.
TEST(ScriptMarksPeerTest, MarcCharsetReadsOurMarc8) {
  VELLUM_NEED_PERL_MODULE("MARC::Charset", "libmarc-charset-perl");
  std::vector<std::string> ours;
  std::vector<std::string> expected;
  for (const Word &word : Words()) {
    for (const char *tag : {"245", "880"}) {
      Utf8MarcRecordClass record;
      record.CharacterSetOut("M");
      std::string text = kSf + "6245-01" + kSf + "a" + word.nfd;
      std::string sets;
      bool changed = false;
      bool error = false;
      record.TranslateUtf82MarcOneField(sets, tag, text, changed, error);
      EXPECT_FALSE(error) << word.name << " in " << tag;
      ours.push_back(SubfieldA(text));
      expected.push_back(word.nfd);
    }
  }
  // MARC::Charset's own MARC-8 too, as a check of the reading.
  for (const Word &word : Words()) {
    ours.push_back(word.charsetIn);
    expected.push_back(word.nfd);
  }
  const std::vector<std::string> read = ReadByMarcCharset(ours);
  ASSERT_EQ(read.size(), expected.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE(Shown(ours[i]));
    EXPECT_EQ(read[i], expected[i]);
  }
}

} // namespace
} // namespace vellum
