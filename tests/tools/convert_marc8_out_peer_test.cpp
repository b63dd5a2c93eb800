// `vellumcrafter convert --charset-out M` of letters that MARC-8 lacks, read back by MARC::Charset
// (Perl), by yaz and by our own reader: each goes out as its reference and comes back, with its
// marks, as a letter of its own (never as the subfield delimiter, nor as another letter with a
// mark); a blank that carries a mark at a subfield's end stays. And MARC-8 that no reader can read
// is named by the run, field by field.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "support/convert_fixture.h"
#include "support/marc_fields.h"
#include "support/peer_programs.h"
#include "support/record_builders.h"
#include "support/utf8_text.h"

namespace vellum::cli {
namespace {

using namespace test_support;

struct Word {
  const char *what;
  std::string text;  // as the UTF-8 record holds it, in canonical decomposition
  std::string marc8; // the octets of the subfield in MARC-8
  // What MARC::Charset reads where it reads otherwise: it puts a mark on a blank onto the letter
  // after the blank, and at a subfield's end, with no letter after it, drops it. (yaz and our
  // reader keep it on the blank.)
  std::string byMarcCharset = {};
};

const std::string kAcute = Utf8Of(0x301);
const std::string kTilde = Utf8Of(0x303);

const std::vector<Word> kWords = {
    // The click letter is a letter, never a delimiter.
    {"Khoekhoe click letter", Utf8Of(0x1C2) + "Khomani San", "&#x01c2;Khomani San"},
    // Letters of their own, not a base with a double underscore, nor another letter.
    {"Maltese H with stroke", Utf8Of(0x126) + "amrun", "&#x0126;amrun"},
    {"Maltese h with stroke", "t" + Utf8Of(0x127) + "awwil", "t&#x0127;awwil"},
    {"Sami eng", Utf8Of(0x14B) + "uorra " + Utf8Of(0x14A), "&#x014b;uorra &#x014a;"},
    {"Sami t with stroke", "Gieu" + Utf8Of(0x167) + Utf8Of(0x167) + "u " + Utf8Of(0x166),
     "Gieu&#x0167;&#x0167;u &#x0166;"},
    {"Greenlandic kra", Utf8Of(0x138) + "al" + Utf8Of(0x101) + "tdlit",
     "&#x0138;al\xE5"
     "atdlit"},
    // A mark that MARC-8 holds, on a letter it lacks: the mark's own reference after the letter's.
    {"Twi open o with acute", "Ak" + Utf8Of(0x254) + kAcute, "Ak&#x0254;&#x0301;"},
    {"schwa with two marks", "t" + Utf8Of(0x259) + Utf8Of(0x323) + kAcute + "l",
     "t&#x0259;&#x0323;&#x0301;l"},
    // A mark it holds on a letter it holds is written as before.
    {"e with acute", "caf" + std::string("e") + kAcute,
     "caf\xE2"
     "e"},
    // A blank that carries a mark at the subfield's end: the mark, then the blank.
    {"spacing tilde at the end", "space " + kTilde, "space\xE4 ", "space "},
};

constexpr const char *kAfter = "x";

class ConvertMarc8OutPeerTest : public ConvertFixtureWithoutPreferences {
protected:
  // Each text as a reader gives it, references read and in NFC: `read` is the Perl that turns
  // `$octets` into the reader's UTF-8 characters in `$t`.
  static std::vector<std::string> ReadAndCompose(const std::string &read,
                                                 const std::vector<std::string> &texts) {
    return PerlOverTexts(read + " $t =~ s/&#x([0-9a-fA-F]+);/chr(hex($1))/ge; "
                                "$_ = encode(\"UTF-8\", NFC($t));",
                         texts);
  }

  // A UTF-8 record of each word: in a 245 $a before a $c, and in a 500 $a that ends the field.
  static std::string Utf8File() {
    std::string file;
    for (std::size_t i = 0; i < kWords.size(); ++i) {
      file += BuildRecordText(kUtf8BookLeader,
                              {{"001", std::to_string(i + 1)},
                               {"008", Book008()},
                               {"245", "10" + kSf + "a" + kWords[i].text + kSf + "c" + kAfter},
                               {"500", "  " + kSf + "a" + kWords[i].text}});
    }
    return file;
  }

  // The $a and $c of the 245 and the $a of the 500 of each record, and each field's codes.
  struct Read {
    std::vector<std::string> texts; // three a record
    std::vector<std::string> codes; // two a record
  };
  static Read ReadRecords(std::string_view file) {
    Read read;
    for (const std::string_view record : RecordsOf(file)) {
      for (const DirectoryField &field : FieldsOf(record)) {
        if (field.tag != "245" && field.tag != "500") {
          continue;
        }
        std::string codes;
        for (std::size_t at = field.text.find('\x1F'); at != std::string::npos;
             at = field.text.find('\x1F', at + 1)) {
          codes += field.text.substr(at + 1, 1);
        }
        read.codes.push_back(field.tag + codes);
        read.texts.emplace_back(FirstSubfield(field.text, 'a'));
        if (field.tag == "245") {
          read.texts.emplace_back(FirstSubfield(field.text, 'c'));
        }
      }
    }
    return read;
  }

  // Checks texts read from each record against the words: the codes of both fields as written,
  // and, after `compose`, the 245 $a, its $c and the 500 $a.
  void Check(const Read &read, const std::vector<std::string> &composed, const std::string &who) {
    ASSERT_EQ(read.codes.size(), 2 * kWords.size()) << who;
    ASSERT_EQ(composed.size(), 3 * kWords.size()) << who;
    const bool byMarcCharset = who == "MARC::Charset";
    const std::vector<std::string> wanted =
        ReadAndCompose("my $t = decode(\"UTF-8\", $octets);", [byMarcCharset] {
          std::vector<std::string> texts;
          for (const Word &word : kWords) {
            const std::string &text =
                byMarcCharset && !word.byMarcCharset.empty() ? word.byMarcCharset : word.text;
            texts.insert(texts.end(), {text, kAfter, text});
          }
          return texts;
        }());
    for (std::size_t i = 0; i < kWords.size(); ++i) {
      SCOPED_TRACE(who + ": " + kWords[i].what);
      EXPECT_EQ(read.codes[2 * i], "245ac");
      EXPECT_EQ(read.codes[2 * i + 1], "500a");
      for (std::size_t j = 0; j < 3; ++j) {
        EXPECT_EQ(Shown(composed[3 * i + j]), Shown(wanted[3 * i + j])) << j;
      }
    }
  }
};

TEST_F(ConvertMarc8OutPeerTest, LettersMarc8LacksComeBackFromEveryReader) {
  VELLUM_NEED_PERL_MODULE("MARC::Charset", "libmarc-charset-perl");
  VELLUM_NEED_PROGRAM("yaz-marcdump", "yaz");
  const Outcome written = Convert({Write("utf8.mrc", Utf8File())}, "marc", "M");
  ASSERT_EQ(written.status, 0) << written.err;
  const std::string marc8Path = Write("marc8.mrc", written.out);

  // Our MARC-8, octet for octet, with no code changed.
  const Read ours = ReadRecords(written.out);
  ASSERT_EQ(ours.texts.size(), 3 * kWords.size());
  for (std::size_t i = 0; i < kWords.size(); ++i) {
    SCOPED_TRACE(kWords[i].what);
    EXPECT_EQ(Shown(ours.texts[3 * i]), Shown(kWords[i].marc8));
    EXPECT_EQ(ours.texts[3 * i + 1], kAfter);
    EXPECT_EQ(Shown(ours.texts[3 * i + 2]), Shown(kWords[i].marc8));
  }

  Check(ours,
        ReadAndCompose("require MARC::Charset; my $t = MARC::Charset::marc8_to_utf8($octets);",
                       ours.texts),
        "MARC::Charset");

  int status = -1;
  const std::string yaz = CommandOutput(
      "yaz-marcdump -f MARC-8 -t UTF-8 -o marc '" + marc8Path + "' 2>/dev/null", status);
  ASSERT_EQ(status, 0);
  const Read byYaz = ReadRecords(yaz);
  Check(byYaz, ReadAndCompose("my $t = decode(\"UTF-8\", $octets);", byYaz.texts), "yaz");

  const Outcome readBack = Convert({marc8Path}, "marc", "U", "M");
  ASSERT_EQ(readBack.status, 0) << readBack.err;
  EXPECT_EQ(readBack.err, "");
  const Read byUs = ReadRecords(readBack.out);
  Check(byUs, ReadAndCompose("my $t = decode(\"UTF-8\", $octets);", byUs.texts), "our reader");
}

// MARC-8 that MARC::Charset writes for a blank with a mark at a subfield's end, and at the field's
// end: the mark before the blank. Read as that blank with the mark, as yaz reads it (MARC::Charset
// puts a mark on a blank onto the letter after it, and with none drops it).
TEST_F(ConvertMarc8OutPeerTest, AMarkBeforeABlankAtASubfieldsEndStaysOnTheBlank) {
  VELLUM_NEED_PERL_MODULE("MARC::Charset", "libmarc-charset-perl");
  VELLUM_NEED_PROGRAM("yaz-marcdump", "yaz");
  const std::vector<std::string> texts = {"space " + kTilde, "a " + Utf8Of(0x308) + " "};
  const std::vector<std::string> marc8 = PerlOverTexts(
      "require MARC::Charset; $_ = MARC::Charset::utf8_to_marc8(decode(\"UTF-8\", $octets));",
      texts);
  ASSERT_EQ(Shown(marc8[0]), Shown("space\xE4 "));
  std::string file;
  for (const std::string &text : marc8) {
    file += BuildRecordText(kBookLeader, {{"001", "1"},
                                          {"008", Book008()},
                                          {"245", "10" + kSf + "a" + text + kSf + "c" + kAfter},
                                          {"500", "  " + kSf + "a" + text}});
  }
  const std::string path = Write("marc8.mrc", file);
  const Outcome read = Convert({path}, "marc", "U", "M");
  ASSERT_EQ(read.status, 0) << read.err;
  const Read byUs = ReadRecords(read.out);
  ASSERT_EQ(byUs.texts.size(), 3 * texts.size());
  int status = -1;
  const Read byYaz = ReadRecords(
      CommandOutput("yaz-marcdump -f MARC-8 -t UTF-8 -o marc '" + path + "' 2>/dev/null", status));
  ASSERT_EQ(status, 0);
  ASSERT_EQ(byYaz.texts.size(), 3 * texts.size());
  const std::vector<std::string> byMarcCharset = PerlOverTexts(
      "require MARC::Charset; $_ = encode(\"UTF-8\", MARC::Charset::marc8_to_utf8($octets));",
      marc8);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(Shown(texts[i]));
    // The blank after the one with the mark is a trailing blank, as in any subfield.
    const std::string carried =
        texts[i].ends_with(" ") ? texts[i].substr(0, texts[i].size() - 1) : texts[i];
    for (const std::size_t j : {0u, 2u}) {
      EXPECT_EQ(Shown(byUs.texts[3 * i + j]), Shown(carried)) << j;
      // yaz trims no blank.
      EXPECT_EQ(Shown(byYaz.texts[3 * i + j]), Shown(texts[i])) << j;
    }
    EXPECT_EQ(byUs.texts[3 * i + 1], kAfter);
    // MARC::Charset keeps the blank, and drops the mark it finds no letter after.
    std::string dropped = texts[i];
    for (const std::string &mark : {kTilde, Utf8Of(0x308)}) {
      if (const std::size_t at = dropped.find(mark); at != std::string::npos) {
        dropped.erase(at, mark.size());
      }
    }
    EXPECT_EQ(Shown(byMarcCharset[i]), Shown(dropped));
  }
}

// Escape sequences and octets that no reader can read: the text keeps them as "[MARC+...]", and
// the run names each field, its record and the octets, as it names its other repairs.
TEST_F(ConvertMarc8OutPeerTest, MarcThatCannotBeReadIsNamed) {
  VELLUM_NEED_PERL_MODULE("MARC::Charset", "libmarc-charset-perl");
  const struct {
    const char *what;
    std::string marc8;
    std::string read;
    std::string named; // the octets as the warning names them
    bool marcCharsetRefuses;
  } cases[] = {
      {"escape at the field's end", "abc\x1B", "abc[MARC+1B]", "[MARC+1B]", false},
      {"escape ( and a blank", "ab\x1B( cd", "ab[MARC+63][MARC+64]", "[MARC+63][MARC+64]", true},
      {"escape $ with no final", "ab\x1B$", "ab[MARC+1B24]", "[MARC+1B24]", false},
      {"escape ( Z", "ab\x1B(Zcd", "ab[MARC+63][MARC+64]", "[MARC+63][MARC+64]", true},
      {"octets no set holds, apart",
       "ab\xFF"
       "cd\xFF",
       "ab[MARC+FF]cd[MARC+FF]", "[MARC+FF], [MARC+FF]", true},
  };
  std::string file;
  std::vector<std::string> texts;
  for (const auto &c : cases) {
    file += BuildRecordText(kBookLeader, {{"001", "1"},
                                          {"008", Book008()},
                                          {"100", "1 " + kSf + "aReadable"},
                                          {"245", "10" + kSf + "a" + c.marc8}});
    texts.push_back(c.marc8);
  }
  const std::vector<std::string> byMarcCharset =
      PerlOverTexts("require MARC::Charset; my $u = MARC::Charset::marc8_to_utf8($octets); "
                    "$_ = defined $u ? 'read' : 'refused';",
                    texts);
  const std::string path = Write("unreadable.mrc", file);
  for (const std::string form : {"marc", "marcxml"}) {
    SCOPED_TRACE(form);
    const Outcome read = Convert({path}, form, form == "marc" ? "U" : "", "M");
    ASSERT_EQ(read.status, 0) << read.err;
    std::string warnings;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      warnings += path + ": record " + std::to_string(i + 1) +
                  ": warning: field 245 holds MARC-8 that cannot be read, kept as " +
                  cases[i].named + "\n";
    }
    EXPECT_EQ(read.err, warnings);
    if (form == "marc") {
      const Read byUs = ReadRecords(read.out);
      for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(Shown(byUs.texts[2 * i]), Shown(cases[i].read));
        EXPECT_EQ(byMarcCharset[i], cases[i].marcCharsetRefuses ? "refused" : "read");
      }
    }
  }
}

} // namespace
} // namespace vellum::cli
