// `vellumcrafter convert --charset-in M --charset-out U` over MARC-8 that others write: real words
// of every script MARC-8 holds, written to MARC-8 by MARC::Charset (Perl) and by yaz, each in a 245
// and in an 880 of a record, read back as the words were (compared in canonical composition).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "convert.h"
#include "support/convert_fixture.h"
#include "support/marc_fields.h"
#include "support/peer_programs.h"
#include "support/preference_file.h"
#include "support/record_builders.h"
#include "support/utf8_text.h"

namespace vellum::cli {
namespace {

using namespace test_support;

struct Word {
  const char *script;
  const char *text; // in canonical composition
  bool byMarcCharset;
  bool byYaz;
};

// Left out because neither peer writes them from their canonical decomposition: the Vietnamese
// letters with horn (phở, người), whose U+031B MARC-8 holds only within the letters ơ and ư; and
// the tie of ALA-LC romanization written as U+0361 (T͡S), which both peers write as the ligature
// halves EB and EC, U+FE20 and U+FE21 in MARC-8. MARC::Charset also writes gaf with damma (گُل)
// and i with diaeresis under a stress mark (Украї́на) as octets that read as other letters, by
// MARC::Charset too.
const Word kWords[] = {
    {"pointed Hebrew", "בְּרֵאשִׁית", true, true},
    {"pointed Hebrew", "שָׁלוֹם", true, true},
    {"vowelled Arabic", "كَتَبَ", true, true},
    {"vowelled Arabic", "مُحَمَّد", true, true},
    {"vowelled Arabic", "الْعَرَبِيَّة", true, true},
    {"Persian", "پدر 1990 پدر", true, true},
    {"Persian", "کتاب", true, true},
    {"Persian", "ژاله", true, true},
    {"Persian", "چهار", true, true},
    {"Persian", "گُل", false, true},
    {"polytonic Greek", "Ἀθῆναι", true, true},
    {"polytonic Greek", "ἄνθρωπος", true, true},
    {"polytonic Greek", "ὁ λόγος", true, true},
    {"polytonic Greek", "ᾠδή", true, true},
    {"monotonic Greek", "λόγος", true, true},
    {"monotonic Greek", "Αθήνα", true, true},
    {"monotonic Greek", "ελληνικά", true, true},
    {"Cyrillic", "ёлка", true, true},
    {"Cyrillic", "Ёлка", true, true},
    {"Cyrillic", "Пётр", true, true},
    {"Cyrillic", "Москва́", true, true},
    {"Cyrillic", "Украї́на", false, true},
    {"Vietnamese", "Việt Nam", true, true},
    {"Vietnamese", "tiếng Việt", true, true},
    {"Vietnamese", "Nguyễn", true, true},
    {"Pinyin", "Běijīng", true, true},
    {"Pinyin", "lǜzi", true, true},
    {"Pinyin", "nǚ", true, true},
    {"Pinyin", "lǘzi", true, true},
    {"Pinyin", "Zhōngguó", true, true},
    {"ALA-LC romanization", "Muḥammad", true, true},
    {"ALA-LC romanization", "ʻAbd al-Raḥmān", true, true},
    {"ALA-LC romanization", "Ṭāhā", true, true},
    {"ALA-LC romanization", "Qurʼān", true, true},
    {"ALA-LC romanization", "Yiṣḥaq", true, true},
    {"ALA-LC romanization", "Khrushchëv", true, true},
    {"ALA-LC romanization", "Tolstoĭ", true, true},
};

// A Latin subfield after the word's: the sets it is read in return to ASCII and ANSEL.
constexpr const char *kLatinAfter = "Dvořák";

class ConvertPeerMarc8Test : public ConvertFixtureWithoutPreferences {
protected:
  // Perl over the texts: `$t` holds each text decoded from UTF-8, and the program leaves the octets
  // of its answer in `$_`.
  static std::vector<std::string> Perl(const std::string &body,
                                       const std::vector<std::string> &texts) {
    return PerlOverTexts("my $t = decode(\"UTF-8\", $octets); " + body, texts);
  }

  std::vector<std::string> Nfd(const std::vector<std::string> &texts) {
    return Perl("$_ = encode(\"UTF-8\", NFD($t));", texts);
  }
  std::vector<std::string> Nfc(const std::vector<std::string> &texts) {
    return Perl("$_ = encode(\"UTF-8\", NFC($t));", texts);
  }

  // A record of each word in a 245 and an 880 linked to it, each with the Latin subfield after
  // it; `texts` holds the words and then the Latin text, in the record's set.
  static std::string FileOf(const std::string &leader, const std::vector<std::string> &texts) {
    std::string file;
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
      const std::string after = kSf + "c" + texts.back();
      file +=
          BuildRecordText(leader, {{"001", std::to_string(i + 1)},
                                   {"008", Book008()},
                                   {"245", "10" + kSf + "6880-01" + kSf + "a" + texts[i] + after},
                                   {"880", "10" + kSf + "6245-01" + kSf + "a" + texts[i] + after}});
    }
    return file;
  }

  // Reads the MARC-8 file into UTF-8 and checks $a and $c of both fields of each record against
  // the word and the Latin text.
  void CheckRead(const std::string &path, const std::vector<std::size_t> &words) {
    ConvertOptions options;
    options.to = "marc";
    options.charsetIn = "M";
    options.charsetOut = "U";
    options.files = {path};
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunConvert(options, out, err, false), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    const std::string written = out.str();
    const std::vector<std::string_view> records = RecordsOf(written);
    ASSERT_EQ(records.size(), words.size());
    std::vector<std::string> read;
    std::vector<std::string> expected;
    std::vector<std::string> where;
    for (std::size_t i = 0; i < records.size(); ++i) {
      for (const DirectoryField &field : FieldsOf(records[i])) {
        if (field.tag != "245" && field.tag != "880") {
          continue;
        }
        const Word &word = kWords[words[i]];
        read.emplace_back(FirstSubfield(field.text, 'a'));
        expected.emplace_back(word.text);
        where.push_back(std::string(word.script) + " " + word.text + " in " + field.tag);
        read.emplace_back(FirstSubfield(field.text, 'c'));
        expected.emplace_back(kLatinAfter);
        where.push_back(std::string(kLatinAfter) + " after " + word.text + " in " + field.tag);
      }
    }
    ASSERT_EQ(read.size(), 4 * words.size());
    const std::vector<std::string> composed = Nfc(read);
    const std::vector<std::string> wanted = Nfc(expected);
    for (std::size_t i = 0; i < read.size(); ++i) {
      SCOPED_TRACE(where[i]);
      EXPECT_EQ(composed[i], wanted[i]) << Shown(read[i]);
    }
  }
};

// MARC::Charset writes each subfield from its canonical decomposition (utf8_to_marc8), with its
// own escapes: a Latin mark under Greek or Cyrillic G0, Extended Arabic in G1, "ESC ) E" back to
// ANSEL.
TEST_F(ConvertPeerMarc8Test, ReadsWhatMarcCharsetWrites) {
  VELLUM_NEED_PERL_MODULE("MARC::Charset", "libmarc-charset-perl");
  std::vector<std::size_t> words;
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < std::size(kWords); ++i) {
    if (kWords[i].byMarcCharset) {
      words.push_back(i);
      texts.emplace_back(kWords[i].text);
    }
  }
  texts.emplace_back(kLatinAfter);
  const std::vector<std::string> marc8 =
      Perl("require MARC::Charset; $_ = MARC::Charset::utf8_to_marc8(NFD($t));", texts);
  for (std::size_t i = 0; i < marc8.size(); ++i) {
    ASSERT_FALSE(marc8[i].empty()) << "MARC::Charset wrote nothing for " << texts[i];
  }
  CheckRead(Write("marc_charset.mrc", FileOf(kBookLeader, marc8)), words);
}

// yaz-marcdump writes a whole UTF-8 record, held in canonical decomposition, in MARC-8: every set
// in G0, and back to ASCII before each Latin mark.
TEST_F(ConvertPeerMarc8Test, ReadsWhatYazWrites) {
  VELLUM_NEED_PROGRAM("yaz-marcdump", "yaz");
  std::vector<std::size_t> words;
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < std::size(kWords); ++i) {
    if (kWords[i].byYaz) {
      words.push_back(i);
      texts.emplace_back(kWords[i].text);
    }
  }
  texts.emplace_back(kLatinAfter);
  const std::string utf8 = Write("utf8.mrc", FileOf(kUtf8BookLeader, Nfd(texts)));
  const std::string marc8 = (folder_ / "yaz.mrc").string();
  ASSERT_EQ(std::system(("yaz-marcdump -i marc -o marc -f UTF-8 -t MARC-8 -l 9=32 '" + utf8 +
                         "' > '" + marc8 + "'")
                            .c_str()),
            0);
  CheckRead(marc8, words);
}

} // namespace
} // namespace vellum::cli
