// The SACO proposal text of real records: a MARC-8 file and its UTF-8 twin give the same text,
// field by field, but for the differences that the two encodings make on purpose.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/marc_fields.h"
#include "support/preference_file.h"

namespace vellum {
namespace {

namespace fs = std::filesystem;

const fs::path kMarc4j = fs::path(VELLUM_CORPUS_DIR) / "records" / "marc4j";

struct HeldField {
  std::string tag;
  std::string text;
};

std::vector<HeldField> HeldFields(Utf8MarcRecordClass &record) {
  std::vector<HeldField> fields;
  record.FldMoveTop();
  while (record.FldMoveNext(true)) {
    fields.push_back({record.FldTag(), record.FldText()});
  }
  return fields;
}

std::string FileBytes(const fs::path &path) {
  const std::string bytes = test_support::ReadFileBytes(path);
  EXPECT_FALSE(bytes.empty()) << "missing or empty corpus file " << path;
  return bytes;
}

// MARC-8 field text with one octet replaced by another, or removed (to = 0).
std::string WithOctet(std::string text, char from, char to) {
  if (to == 0) {
    std::erase(text, from);
  } else {
    std::replace(text.begin(), text.end(), from, to);
  }
  return text;
}

// The kinds of difference the two files may show.
enum Kind { kSame, kScriptL, kDoubleMark, kKindCount };

TEST(SacoProposalCorpusTest, Marc8AndUtf8TwinsGiveTheSameText) {
  const std::string marc8Bytes = FileBytes(kMarc4j / "brkrtest.mrc");
  const std::string utf8Bytes = FileBytes(kMarc4j / "brkrtest_UTF8.mrc");
  ASSERT_FALSE(marc8Bytes.empty());
  ASSERT_FALSE(utf8Bytes.empty());
  const std::vector<std::string_view> marc8Records = test_support::RecordsOf(marc8Bytes);
  const std::vector<std::string_view> utf8Records = test_support::RecordsOf(utf8Bytes);
  ASSERT_EQ(marc8Records.size(), 8u);
  ASSERT_EQ(utf8Records.size(), marc8Records.size());

  const test_support::PreferenceFile asTheyCome(test_support::kBypassDecomposition);
  Utf8MarcRecordClass marc8;
  marc8.CharacterSetIn("M");
  marc8.CharacterSetOut("M");
  Utf8MarcRecordClass utf8;
  utf8.CharacterSetOut("U");
  std::size_t counts[kKindCount] = {};
  for (std::size_t r = 0; r < marc8Records.size(); ++r) {
    SCOPED_TRACE("record " + std::to_string(r));
    marc8.MarcRecordIn(std::string(marc8Records[r]));
    utf8.MarcRecordIn(std::string(utf8Records[r]));
    const std::vector<HeldField> marc8Fields = HeldFields(marc8);
    const std::vector<HeldField> utf8Fields = HeldFields(utf8);
    ASSERT_EQ(marc8Fields.size(), utf8Fields.size());
    for (std::size_t f = 0; f < marc8Fields.size(); ++f) {
      const HeldField &m = marc8Fields[f];
      ASSERT_EQ(m.tag, utf8Fields[f].tag);
      const std::string expected = utf8.Marc2SacoProposal(utf8Fields[f].text);
      // The script l: the MARC-8 special C1 is labelled "{(}l", while the UTF-8 twin's U+2113
      // takes the octet A0 of the "V" variant, labelled "l".
      const std::string scriptL = WithOctet(m.text, '\xC1', '\xA0');
      // The UTF-8 twin writes a ligature or double tilde as one double mark (U+0360, U+0361),
      // which MARC-8 cannot hold; MARC-8 writes two labelled halves.
      std::string halvesGone = scriptL;
      for (const char half : {'\xEB', '\xEC', '\xFA', '\xFB'}) {
        halvesGone = WithOctet(halvesGone, half, 0);
      }
      Kind kind = kKindCount;
      if (marc8.Marc2SacoProposal(m.text) == expected) {
        kind = kSame;
      } else if (marc8.Marc2SacoProposal(scriptL) == expected) {
        kind = kScriptL;
      } else if (marc8.Marc2SacoProposal(halvesGone) == expected) {
        kind = kDoubleMark;
      }
      if (kind == kKindCount) {
        ADD_FAILURE() << m.tag << "\n  MARC-8: " << marc8.Marc2SacoProposal(m.text)
                      << "\n  UTF-8:  " << expected;
        continue;
      }
      ++counts[kind];
    }
  }
  EXPECT_GT(counts[kSame], 200u);
  EXPECT_EQ(counts[kScriptL], 3u);
  EXPECT_EQ(counts[kDoubleMark], 6u);
}

} // namespace
} // namespace vellum
