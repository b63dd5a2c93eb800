// Whole records of real MARC-8 files translated into UTF-8 and back.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "record/octets.h"
#include "record/utf8_marc_record.h"
#include "support/codes_through_marc8.h"
#include "support/corpus_list.h"
#include "support/marc_fields.h"
#include "support/preference_file.h"
#include "support/record_builders.h"
#include "support/record_state.h"
#include "support/utf8_text.h"

namespace vellum {
namespace {

namespace fs = std::filesystem;

const fs::path kRecords = fs::path(VELLUM_CORPUS_DIR) / "records";

struct HeldField {
  std::string tag;
  std::string indicators;
  std::string text;
};

// The fields held, in record order.
std::vector<HeldField> HeldFields(Utf8MarcRecordClass &record) {
  std::vector<HeldField> fields;
  bool skipDeleted = true;
  record.FldMoveTop();
  while (record.FldMoveNext(skipDeleted)) {
    fields.push_back({record.FldTag(), record.FldInd(), record.FldText()});
  }
  return fields;
}

// All but 066, which every translation out of UTF-8 makes again.
std::vector<HeldField> Without066(std::vector<HeldField> fields) {
  std::erase_if(fields, [](const HeldField &field) { return field.tag == "066"; });
  return fields;
}

// The UTF-8 that a MARC-8 field reads as.
std::string ReadsAs(Utf8MarcRecordClass &record, const HeldField &field) {
  std::string indicators = field.indicators;
  std::string text = field.text;
  bool changed = false;
  bool error = false;
  record.TranslateMarc2Utf8OneField("B", field.tag, indicators, text, changed, error);
  return text;
}

// The field without the script identification of its $6 ("/(2/r" and the like).
HeldField WithoutScriptIdentification(HeldField field) {
  std::string &text = field.text;
  const std::size_t six = text.find("\x1F"
                                    "6");
  if (six != std::string::npos) {
    const std::size_t end = std::min(text.find('\x1F', six + 2), text.size());
    const std::size_t slash = text.find('/', six + 2);
    if (slash < end) {
      text.erase(slash, end - slash);
    }
  }
  return field;
}

// The text without the blanks that end each subfield.
std::string WithoutEndingBlanks(std::string text) {
  for (std::size_t at = text.size(); at-- > 0;) {
    if (text[at] == ' ' && (at + 1 == text.size() || text[at + 1] == '\x1F')) {
      text.erase(at, 1);
    }
  }
  return text;
}

std::string FileBytes(const std::string &name) {
  const std::string bytes = test_support::ReadFileBytes(kRecords / name);
  EXPECT_FALSE(bytes.empty()) << "missing or empty corpus file " << kRecords / name;
  return bytes;
}

// MARC-8 files on which other MARC libraries agree: loaded as "M" into "U", every record is
// labelled UTF-8, carries no 066 and holds well-formed UTF-8.
TEST(RecordTranslationCorpusTest, Marc8FilesLoadIntoUtf8) {
  ASSERT_TRUE(fs::is_directory(kRecords)) << "corpus folder missing: " << kRecords;
  const test_support::PreferenceFile asTheyCome(test_support::kBypassDecomposition);
  std::size_t records = 0;
  for (const char *name : {"evergreen/hebrew.marc",
                           "evergreen/jazz_1k.mrc",
                           "evergreen/lul_fre_100.mrc",
                           "evergreen/oss.marc",
                           "file_marc/example.mrc",
                           "file_marc/music.mrc",
                           "marc-perl/MARC-Charset/cjk1.marc",
                           "marc-perl/MARC-Charset/cjk2.marc",
                           "marc-perl/MARC-Charset/cjk3.marc",
                           "marc-perl/MARC-Charset/cjk4.marc",
                           "marc-perl/MARC-Charset/cyrillic.marc",
                           "marc-perl/MARC-Charset/hebrew1.marc",
                           "marc-perl/MARC-Charset/hebrew2.marc",
                           "marc-perl/MARC-Charset/hebrew3.marc",
                           "marc-perl/MARC-Charset/hebrew4.marc",
                           "marc4j/brkrtest.mrc",
                           "marc4j/cyrillic_capital_e.mrc",
                           "marc4j/greekmissingcharsetchange.mrc",
                           "marc4j/samples/diacritic4.mrc",
                           "marc4j/selectedRecs.mrc",
                           "marc4j/u335.mrc",
                           "solrmarc/specTestRecs.mrc"}) {
    SCOPED_TRACE(name);
    const std::string bytes = FileBytes(name);
    Utf8MarcRecordClass record;
    record.CharacterSetIn("M");
    record.CharacterSetOut("U");
    for (const std::string_view text : test_support::RecordsOf(bytes)) {
      if (text.size() > 9 && text[9] == 'a') {
        continue; // a UTF-8 record among them
      }
      record.MarcRecordIn(std::string(text));
      if (RecordTestAccess::SlotsInUse(record) == 0) {
        continue; // not a record the store takes
      }
      ++records;
      EXPECT_EQ(record.CharacterEncodingScheme(), " ");
      EXPECT_EQ(record.Leader()[9], 'a');
      EXPECT_EQ(record.CharacterSetIn(), "M");
      for (const HeldField &field : HeldFields(record)) {
        EXPECT_NE(field.tag, "066");
        EXPECT_TRUE(test_support::IsWellFormedUtf8(field.text))
            << field.tag << " " << test_support::Shown(field.text);
      }
    }
  }
  EXPECT_GT(records, 1000u);
}

// Loaded as "M" into "U" and switched back to "M", a record holds the fields of a plain "M" load
// but for what the translations change on purpose.
TEST(RecordTranslationCorpusTest, Utf8AndBackGivesThePlainLoad) {
  ASSERT_TRUE(fs::is_directory(kRecords)) << "corpus folder missing: " << kRecords;
  const test_support::PreferenceFile asTheyCome(test_support::kBypassDecomposition);
  const struct {
    const char *file;
    std::size_t escapeS;     // a return written ESC s inside a subfield comes back as ESC ( B
    std::size_t undecodable; // octets no table decodes
    // The same text when read, the $6 script identification set aside: blanks and punctuation in
    // another run than the original's (the joining rule of 880 fields, a blank written inside a
    // subscript run), the lowest of the EACC codes of a character, an identification added.
    std::size_t sameText;
    std::size_t endingBlank; // a blank ending a subfield, which the UTF-8 record store drops
  } files[] = {
      {"solrmarc/uva_001_2000.mrc", 8, 0, 0, 0},
      {"evergreen/hebrew.marc", 0, 1, 0, 1},
      {"marc-perl/MARC-Charset/cyrillic.marc", 0, 0, 3, 0},
      {"solrmarc/specTestRecs.mrc", 0, 0, 27, 0},
  };
  for (const auto &f : files) {
    SCOPED_TRACE(f.file);
    const std::string bytes = FileBytes(f.file);
    Utf8MarcRecordClass plain;
    plain.CharacterSetIn("M");
    plain.CharacterSetOut("M");
    Utf8MarcRecordClass there;
    there.CharacterSetIn("M");
    there.CharacterSetOut("U");
    std::size_t escapeS = 0, undecodable = 0, sameText = 0, endingBlank = 0;
    std::size_t other = 0;
    for (const std::string_view text : test_support::RecordsOf(bytes)) {
      plain.MarcRecordIn(std::string(text));
      there.MarcRecordIn(std::string(text));
      there.CharacterSetOut("M");
      there.CharacterSetOut("U"); // the translations run again on every record
      there.CharacterSetOut("M");
      const std::vector<HeldField> expected = Without066(HeldFields(plain));
      const std::vector<HeldField> got = Without066(HeldFields(there));
      ASSERT_EQ(got.size(), expected.size());
      for (std::size_t i = 0; i < got.size(); ++i) {
        const HeldField &a = expected[i];
        const HeldField &b = got[i];
        if (a.tag == b.tag && a.indicators == b.indicators && a.text == b.text) {
          continue;
        }
        std::string withReturns = a.text;
        for (std::size_t at = withReturns.find("\x1Bs"); at != std::string::npos;
             at = withReturns.find("\x1Bs", at + 3)) {
          withReturns.replace(at, 2, "\x1B(B");
        }
        if (a.text.find("[MARC+") == std::string::npos &&
            b.text.find("[MARC+") != std::string::npos) {
          ++undecodable;
        } else if (b.text == withReturns) {
          ++escapeS;
        } else if (a.tag == b.tag && a.indicators == b.indicators &&
                   ReadsAs(plain, WithoutScriptIdentification(a)) ==
                       ReadsAs(plain, WithoutScriptIdentification(b))) {
          ++sameText;
        } else if (a.tag == b.tag && WithoutEndingBlanks(ReadsAs(plain, a)) ==
                                         WithoutEndingBlanks(ReadsAs(plain, b))) {
          ++endingBlank;
        } else if (++other <= 5) {
          ADD_FAILURE() << a.tag << " " << test_support::Shown(a.text) << "\n  came back as "
                        << b.tag << " " << test_support::Shown(b.text);
        }
      }
    }
    EXPECT_EQ(escapeS, f.escapeS);
    EXPECT_EQ(undecodable, f.undecodable);
    EXPECT_EQ(sameText, f.sameText);
    EXPECT_EQ(endingBlank, f.endingBlank);
    EXPECT_EQ(other, 0u);
  }
}

// The text without the subfields that hold nothing but stand before another subfield.
std::string WithoutEmptySubfieldsBeforeOthers(std::string text) {
  for (std::size_t at = text.find('\x1F'); at != std::string::npos; at = text.find('\x1F', at)) {
    if (at + 2 < text.size() && text[at + 2] == '\x1F') {
      text.erase(at, 2);
    } else {
      ++at;
    }
  }
  return text;
}

// The text as the way through MARC-8 leaves it where a subfield's code is a character of several
// octets (a delimiter that stood before an escape sequence in MARC-8 read into UTF-8, where the
// character after the escape sequence opens the subfield): the code is translated alone, and
// comes back as CodeThroughMarc8 tells.
std::string WithCodesThroughMarc8(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = text[at] == '\x1F' ? octets::Utf8CharacterLength(text, at + 1) : 0;
    if (length < 2) {
      out += text[at++];
      continue;
    }
    out += text[at];
    out += test_support::CodeThroughMarc8(text.substr(at + 1, length));
    at += 1 + length;
  }
  return out;
}

// Every MARC-8 record of the clean corpus files, loaded as "M" into "U", switched to "M" and back
// to "U", reads as it did field by field, but for what the way through MARC-8 changes on purpose:
// the script identification that 880 fields get in $6, an empty subfield before another, which is
// dropped, and a subfield code of several octets, which is translated alone. Blanks and
// punctuation between words of a script come back as they were.
TEST(RecordTranslationCorpusTest, Utf8ThroughMarc8ReadsAsBefore) {
  const std::vector<test_support::ListedCorpusFile> listed =
      test_support::ListedCorpusFiles(fs::path(VELLUM_CORPUS_DIR));
  ASSERT_GT(listed.size(), 250u) << "the corpus list was not read";
  // Per file: fields that differ by their script identification, by a dropped empty subfield, by
  // a code of several octets translated alone.
  std::map<std::string, std::tuple<std::size_t, std::size_t, std::size_t>> causes;
  std::set<std::string> read;
  std::size_t records = 0, fields = 0, other = 0;
  for (const test_support::ListedCorpusFile &file : listed) {
    if (!file.clean || !file.marc8) {
      continue;
    }
    SCOPED_TRACE(file.name);
    const std::string bytes = test_support::ReadFileBytes(file.path);
    ASSERT_FALSE(bytes.empty()) << "missing or empty corpus file";
    read.insert(file.name);
    Utf8MarcRecordClass record;
    record.CharacterSetIn("M");
    for (const std::string_view text : test_support::RecordsOf(bytes)) {
      if (text.size() <= 9 || text[9] != ' ') {
        continue; // a UTF-8 record among them
      }
      record.CharacterSetOut("U");
      record.MarcRecordIn(std::string(text));
      if (RecordTestAccess::SlotsInUse(record) == 0) {
        continue; // not a record the store takes
      }
      ++records;
      const std::vector<HeldField> before = HeldFields(record);
      record.CharacterSetOut("M");
      record.CharacterSetOut("U");
      const std::vector<HeldField> after = HeldFields(record);
      ASSERT_EQ(after.size(), before.size());
      for (std::size_t i = 0; i < before.size(); ++i) {
        ++fields;
        const HeldField &a = before[i];
        const HeldField &b = after[i];
        if (a.tag == b.tag && a.indicators == b.indicators && a.text == b.text) {
          continue;
        }
        if (a.tag == b.tag && a.indicators == b.indicators &&
            WithoutScriptIdentification(a).text == WithoutScriptIdentification(b).text) {
          ++std::get<0>(causes[file.name]);
        } else if (a.tag == b.tag && a.indicators == b.indicators &&
                   WithoutEmptySubfieldsBeforeOthers(a.text) == b.text) {
          ++std::get<1>(causes[file.name]);
        } else if (a.tag == b.tag && a.indicators == b.indicators &&
                   WithCodesThroughMarc8(a.text) == b.text) {
          ++std::get<2>(causes[file.name]);
        } else if (++other <= 5) {
          ADD_FAILURE() << a.tag << " " << test_support::Shown(a.text) << "\n  came back as "
                        << b.tag << " " << test_support::Shown(b.text);
        }
      }
    }
  }
  const std::map<std::string, std::tuple<std::size_t, std::size_t, std::size_t>> expected = {
      {"records/openlibrary/collingswood_520aa.mrc", {0, 1, 0}},
      {"records/solrmarc/specTestRecs.mrc", {24, 0, 0}},
      {"records/yaz/marc12.marc", {0, 0, 1}},
  };
  EXPECT_EQ(causes, expected);
  EXPECT_EQ(other, 0u);
  EXPECT_TRUE(read.contains("records/marc-perl/MARC-Charset/hebrew2.marc"));
  EXPECT_EQ(read.size(), 108u);
  EXPECT_EQ(records, 4112u);
  EXPECT_GT(fields, 50000u);
}

// A record held in "U" from its load leaves every field that the translation of its text would not
// change where the plain "M" load put it, untouched, and rewrites each other one (in its slot or,
// moved, as a new field). Among the fields kept are some whose text would need no translation
// but whose nonfiling count is checked against it.
TEST(RecordTranslationCorpusTest, FieldsTheTranslationLeavesStayAsLoaded) {
  ASSERT_TRUE(fs::is_directory(kRecords)) << "corpus folder missing: " << kRecords;
  const test_support::PreferenceFile asTheyCome(test_support::kBypassDecomposition);
  std::size_t kept = 0, keptNonfiling = 0, rewritten = 0;
  for (const char *name :
       {"solrmarc/uva_001_2000.mrc", "evergreen/hebrew.marc", "marc-perl/MARC-Charset/cjk1.marc",
        "marc4j/u335.mrc", "solrmarc/specTestRecs.mrc"}) {
    SCOPED_TRACE(name);
    const std::string bytes = FileBytes(name);
    Utf8MarcRecordClass plain;
    plain.CharacterSetIn("M");
    plain.CharacterSetOut("M");
    Utf8MarcRecordClass there;
    there.CharacterSetIn("M");
    there.CharacterSetOut("U");
    for (const std::string_view text : test_support::RecordsOf(bytes)) {
      if (text.size() <= 9 || text[9] == 'a') {
        continue; // a UTF-8 record among them
      }
      plain.MarcRecordIn(std::string(text));
      there.MarcRecordIn(std::string(text));
      const std::string format = plain.MarcRecordFormat();
      ASSERT_LE(RecordTestAccess::SlotsInUse(plain), RecordTestAccess::SlotsInUse(there));
      for (int slot = 0; slot < RecordTestAccess::SlotsInUse(plain); ++slot) {
        plain.FldPointer(static_cast<Integer>(slot));
        there.FldPointer(static_cast<Integer>(slot));
        if (plain.FldDeleted() || plain.FldTag() == "066" ||
            (plain.FldTag() >= "005" && plain.FldTag() <= "008")) {
          continue;
        }
        const HeldField loaded{plain.FldTag(), plain.FldInd(), plain.FldText()};
        HeldField translated = loaded;
        bool changed = false;
        bool error = false;
        plain.TranslateMarc2Utf8OneField(format, translated.tag, translated.indicators,
                                         translated.text, changed, error);
        if (!changed) {
          ++kept;
          if (translated.indicators.find_first_not_of(" 0") != std::string::npos &&
              (loaded.tag == "245" || loaded.tag == "240" || loaded.tag == "130"))
            ++keptNonfiling;
          EXPECT_FALSE(there.FldDeleted()) << loaded.tag << " " << test_support::Shown(loaded.text);
          EXPECT_EQ(there.FldTag(), loaded.tag);
          EXPECT_EQ(there.FldInd(), loaded.indicators);
          EXPECT_EQ(there.FldText(), loaded.text);
        } else {
          ++rewritten;
          if (!there.FldDeleted()) {
            EXPECT_EQ(there.FldInd(), translated.indicators) << loaded.tag;
            EXPECT_EQ(WithoutEndingBlanks(there.FldText()), WithoutEndingBlanks(translated.text))
                << loaded.tag << " " << test_support::Shown(loaded.text);
          }
        }
      }
    }
  }
  EXPECT_GT(kept, 10000u);
  EXPECT_GT(keptNonfiling, 100u);
  EXPECT_GT(rewritten, 1000u);
}

} // namespace
} // namespace vellum
