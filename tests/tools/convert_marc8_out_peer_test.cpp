// `vellumcrafter convert --charset-out M` of letters that MARC-8 lacks, read back by MARC::Charset
// (Perl), by yaz and by our own reader: each goes out as its reference and comes back, with its
// marks, as a letter of its own (never as the subfield delimiter, nor as another letter with a
// mark); marks from the first one MARC-8 lacks, and a tie beside such a letter, come back in the
// order of the text; a blank that carries a mark at a subfield's start or end stays. Subfield
// codes leave as they came in every direction, and one that is not ASCII is named; the "/" that
// ends $6's linkage is a character of its own; ESC , and ESC - designate as ESC ( and ESC ) do.
// And MARC-8 that no reader can read is named by the run, field by field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "support/convert_fixture.h"
#include "support/marc_fields.h"
#include "support/peer_programs.h"
#include "support/record_builders.h"
#include "support/utf8_text.h"
#include "support/xml_tags.h"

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
    // From the first mark MARC-8 lacks on a letter, that mark and the marks after it follow the
    // letter as their references; the marks before it are MARC-8 marks.
    {"O with double grave, then macron", "O" + Utf8Of(0x30F) + Utf8Of(0x304), "O&#x030f;&#x0304;"},
    {"a with inverted breve, then macron", "ra" + Utf8Of(0x311) + Utf8Of(0x304) + "d",
     "ra&#x0311;&#x0304;d"},
    {"o with double grave, then macron", "go" + Utf8Of(0x30F) + Utf8Of(0x304) + "d",
     "go&#x030f;&#x0304;d"},
    {"m with dot below, then macron below", "m" + Utf8Of(0x323) + Utf8Of(0x331), "\xF2m&#x0331;"},
    {"m with macron below, then dot below", "m" + Utf8Of(0x331) + Utf8Of(0x323),
     "m&#x0331;&#x0323;"},
    {"u with inverted breve below, then dot below", "u" + Utf8Of(0x32F) + Utf8Of(0x323),
     "u&#x032f;&#x0323;"},
    // A tie beside a letter MARC-8 lacks is the reference of U+0361 after the first letter.
    {"IPA retroflex affricate", Utf8Of(0x256) + Utf8Of(0x361) + Utf8Of(0x290) + "a",
     "&#x0256;&#x0361;&#x0290;a"},
    {"West African gb", Utf8Of(0x261) + Utf8Of(0x361) + "b", "&#x0261;&#x0361;b"},
    {"IPA alveolo-palatal affricate", "t" + Utf8Of(0x361) + Utf8Of(0x255), "t&#x0361;&#x0255;"},
    {"a dotted t tied to a letter MARC-8 lacks",
     "t" + Utf8Of(0x323) + Utf8Of(0x361) + Utf8Of(0x255), "\xF2t&#x0361;&#x0255;"},
    {"a mark MARC-8 lacks before a tie", "g" + Utf8Of(0x311) + Utf8Of(0x361) + "b",
     "g&#x0311;&#x0361;b"},
    // A blank that carries a mark at the subfield's start: the mark, then the blank. MARC::Charset
    // puts the mark on the letter after the blank.
    {"spacing tilde at the start", " " + kTilde + "abc", "\xE4 abc", " a" + kTilde + "bc"},
    {"two marks on a blank at the start", " " + Utf8Of(0x323) + kAcute + "x", "\xF2\xE2 x",
     " x" + Utf8Of(0x323) + kAcute},
    // A blank at the subfield's start whose marks go out as references keeps its blank: the
    // blank, then the references; one MARC-8 holds before them stays a MARC-8 mark.
    {"a blank at the start whose mark MARC-8 lacks", " " + Utf8Of(0x30F) + "x", " &#x030f;x"},
    {"a blank at the start whose two marks MARC-8 lacks", " " + Utf8Of(0x311) + Utf8Of(0x304) + "x",
     " &#x0311;&#x0304;x"},
    {"a blank at the start with a mark MARC-8 holds, then one it lacks",
     " " + Utf8Of(0x323) + Utf8Of(0x30F) + "x", "\xF2 &#x030f;x",
     " &" + Utf8Of(0x323) + "#x030f;x"},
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

  // The same of a MARCXML document: the $a and $c of each 245 and the $a of each 500, XML
  // references read, and each field's codes.
  static Read ReadMarcXml(std::string_view document) {
    Read read;
    std::string tag;
    std::string code;
    std::string codes;
    WalkXmlTags(document, [&](const XmlTag &xmlTag, std::string_view text) {
      if (xmlTag.name == "datafield" && !xmlTag.end) {
        tag = XmlTagAttributes(xmlTag.text)["tag"];
        codes.clear();
      } else if (xmlTag.name == "datafield" && (tag == "245" || tag == "500")) {
        read.codes.push_back(tag + codes);
      } else if (xmlTag.name == "subfield" && !xmlTag.end) {
        code = XmlTagAttributes(xmlTag.text)["code"];
        codes += code;
      } else if (xmlTag.name == "subfield" && (tag == "245" || tag == "500") &&
                 (code == "a" || (code == "c" && tag == "245"))) {
        read.texts.push_back(XmlUnescaped(text));
      }
    });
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

  // Our reader keeps the MARC-8 as it is, octet for octet.
  const Outcome kept = Convert({marc8Path}, "marc", "", "M");
  ASSERT_EQ(kept.status, 0) << kept.err;
  const Read keptByUs = ReadRecords(kept.out);
  ASSERT_EQ(keptByUs.texts.size(), 3 * kWords.size());
  for (std::size_t i = 0; i < kWords.size(); ++i) {
    SCOPED_TRACE(kWords[i].what);
    EXPECT_EQ(Shown(keptByUs.texts[3 * i]), Shown(kWords[i].marc8));
    EXPECT_EQ(Shown(keptByUs.texts[3 * i + 2]), Shown(kWords[i].marc8));
  }

  const Outcome asXml = Convert({marc8Path}, "marcxml", "", "M");
  ASSERT_EQ(asXml.status, 0) << asXml.err;
  EXPECT_EQ(asXml.err, "");
  const Read byOurXml = ReadMarcXml(asXml.out);
  Check(byOurXml, ReadAndCompose("my $t = decode(\"UTF-8\", $octets);", byOurXml.texts),
        "our MARCXML");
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
      {"escape , at the field's end", "abc\x1B,", "abc[MARC+1B2C]", "[MARC+1B2C]", false},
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

// The codes of the data fields of each record, one line a record: "tag:codes" a field, the codes
// of a field and the fields in the order of their octets, so that the order rules' moves of
// subfields and fields do not count; fields without subfields and the 066 the writer makes are
// left out. As MARC::Record reads them, the octet after each delimiter.
std::vector<std::string> CodesByMarcRecord(const std::vector<std::string_view> &records) {
  return PerlOverTexts(
      "require MARC::File::USMARC; my $r = MARC::File::USMARC->decode($octets); "
      "$_ = join('|', sort map { my $f = $_; $f->tag . ':' . join('', sort map { $_->[0] } "
      "$f->subfields) } grep { !$_->is_control_field && $_->tag ne '066' && $_->subfields } "
      "$r->fields);",
      std::vector<std::string>(records.begin(), records.end()));
}

// The same, as our own walk of the directory reads them.
std::vector<std::string> CodesOf(std::string_view file) {
  const auto octetOrder = [](char a, char b) {
    return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
  };
  std::vector<std::string> lines;
  for (const std::string_view record : RecordsOf(file)) {
    std::vector<std::string> fields;
    for (const DirectoryField &field : FieldsOf(record)) {
      std::string codes;
      for (std::size_t at = field.text.find('\x1F');
           at != std::string::npos && at + 1 < field.text.size();
           at = field.text.find('\x1F', at + 1)) {
        codes += field.text[at + 1];
      }
      if (field.indicators.empty() || field.tag == "066" || codes.empty()) {
        continue;
      }
      std::sort(codes.begin(), codes.end(), octetOrder);
      fields.push_back(field.tag + ":" + codes);
    }
    std::sort(fields.begin(), fields.end());
    std::string line;
    for (const std::string &field : fields) {
      line += (line.empty() ? "" : "|") + field;
    }
    lines.push_back(line);
  }
  return lines;
}

// The text of each subfield of a file whose code is `code`, in the order met.
std::vector<std::string> TextsOfCode(std::string_view file, char code) {
  std::vector<std::string> texts;
  for (const std::string_view record : RecordsOf(file)) {
    for (const DirectoryField &field : FieldsOf(record)) {
      for (std::size_t at = field.text.find(std::string{'\x1F', code}); at != std::string::npos;
           at = field.text.find(std::string{'\x1F', code}, at + 1)) {
        const std::size_t end = std::min(field.text.find('\x1F', at + 2), field.text.size());
        texts.push_back(field.text.substr(at + 2, end - at - 2));
      }
    }
  }
  return texts;
}

// A subfield code leaves as it came where no character is translated: an octet that begins no
// UTF-8 character into MARC-8 and its variants and into UTF-8, and MARC-8 codes into the variants
// but where the variant table gives the character another octet; each field that holds one from
// 80 up is named, exit 0. (Into UTF-8 a MARC-8 code is its
// character: convert_subfield_codes_peer_test.cpp.)
TEST_F(ConvertMarc8OutPeerTest, SubfieldCodesLeaveAsTheyCameWhereNoCharacterIsTranslated) {
  VELLUM_NEED_PERL_MODULE("MARC::Record", "libmarc-record-perl");
  VELLUM_NEED_PERL_MODULE("MARC::Charset", "libmarc-charset-perl");
  const std::string cjk = Utf8Of(0x4EE3) + Utf8Of(0x8BED);
  const std::string utf8 = BuildRecordText(
      kUtf8BookLeader,
      {{"001", "1"},
       {"245", "10" + kSf + "aTitle" + kSf + "\xA7" + "caf" + Utf8Of(0xE9) + kSf + "cx"},
       {"880", "10" + kSf + "6245-02/$1" + kSf + "\xA7[?]" + cjk + kSf + "\xC3" + "b"}});
  const std::string path = Write("codes.mrc", utf8);
  const std::string named = path +
                            ": record 1: warning: field 245 holds a subfield code that is "
                            "not ASCII, the octet A7, kept as it came\n" +
                            path +
                            ": record 1: warning: field 880 holds subfield codes that are not "
                            "ASCII, the octets A7, C3, kept as they came\n";
  const std::vector<std::string> codes = CodesOf(utf8);
  ASSERT_EQ(codes, std::vector<std::string>{"245:ac\xA7|880:6\xA7\xC3"});

  const Outcome marc8 = Convert({path}, "marc", "M");
  ASSERT_EQ(marc8.status, 0) << marc8.err;
  EXPECT_EQ(marc8.err, named);
  EXPECT_EQ(CodesOf(marc8.out), codes);
  EXPECT_EQ(CodesByMarcRecord(RecordsOf(marc8.out)), codes);
  // The texts after the codes, as MARC::Charset reads them.
  EXPECT_EQ(PerlOverTexts("require MARC::Charset; my $t = MARC::Charset::marc8_to_utf8($octets); "
                          "$_ = encode(\"UTF-8\", NFC($t));",
                          TextsOfCode(marc8.out, '\xA7')),
            (std::vector<std::string>{"caf" + Utf8Of(0xE9), "[?]" + cjk}));

  const std::string marc8Path = Write("codes8.mrc", marc8.out);
  for (const auto &[charsetOut, charsetIn, file] :
       {std::tuple{"V", "M", marc8Path}, std::tuple{"O", "M", marc8Path}, std::tuple{"V", "", path},
        std::tuple{"O", "", path}, std::tuple{"U", "", path}}) {
    SCOPED_TRACE(std::string(charsetIn) + " to " + charsetOut);
    const Outcome converted = Convert({file}, "marc", charsetOut, charsetIn);
    ASSERT_EQ(converted.status, 0) << converted.err;
    // From MARC-8 into "V" the code C3 goes through the table's row, as the text beside it would:
    // 93, the same character.
    const bool throughTheTable = std::string(charsetIn) == "M" && std::string(charsetOut) == "V";
    EXPECT_EQ(CodesOf(converted.out),
              throughTheTable ? std::vector<std::string>{"245:ac\xA7|880:6\x93\xA7"} : codes);
    EXPECT_NE(converted.err.find("field 880 holds subfield codes that are not ASCII"),
              std::string::npos)
        << converted.err;
  }
}

// marc4j's not_unimarc_errors_3.mrc: three UTF-8 records of which one field each has a code from
// 80 up (B9 in a 776, A7 and A4 in 880s). Into MARC-8 every code leaves as it came, and each such
// field is named.
TEST_F(ConvertMarc8OutPeerTest, CodesOfACorpusFileLeaveAsTheyCame) {
  const std::filesystem::path file =
      std::filesystem::path(VELLUM_CORPUS_DIR) / "records/marc4j/not_unimarc_errors_3.mrc";
  const std::string in = ReadFileBytes(file);
  ASSERT_FALSE(in.empty()) << file;
  const Outcome marc8 = Convert({file.string()}, "marc", "M");
  ASSERT_EQ(marc8.status, 0) << marc8.err;
  EXPECT_EQ(CodesOf(marc8.out), CodesOf(in));
  for (const char *named : {": record 1: warning: field 776 holds a subfield code that is "
                            "not ASCII, the octet B9, kept as it came\n",
                            ": record 2: warning: field 880 holds a subfield code that is "
                            "not ASCII, the octet A7, kept as it came\n",
                            ": record 3: warning: field 880 holds a subfield code that is "
                            "not ASCII, the octet A4, kept as it came\n"}) {
    EXPECT_NE(marc8.err.find(file.string() + named), std::string::npos) << named;
  }
}

// The "/" that ends the linkage of an 880's $6 is one of its characters, never the octet 2F inside
// an EACC character: $6 holding U+8930 (EACC 23 2F 47) keeps it whole, and every reader gives it
// back with the script after it.
TEST_F(ConvertMarc8OutPeerTest, TheLinkageOf880EndsAtACharacterSlash) {
  VELLUM_NEED_PERL_MODULE("MARC::Charset", "libmarc-charset-perl");
  VELLUM_NEED_PROGRAM("yaz-marcdump", "yaz");
  const std::string character2F = Utf8Of(0x8930);
  const std::string middle = Utf8Of(0x4E2D);
  const std::string path =
      Write("linkage.mrc",
            BuildRecordText(
                kUtf8BookLeader,
                {{"001", "1"}, {"880", "10" + kSf + "6" + character2F + kSf + "a" + middle}}));
  const Outcome marc8 = Convert({path}, "marc", "M");
  ASSERT_EQ(marc8.status, 0) << marc8.err;
  std::string six;
  for (const DirectoryField &field : FieldsOf(RecordsOf(marc8.out).front())) {
    if (field.tag == "880")
      six = std::string(FirstSubfield(field.text, '6'));
  }
  EXPECT_EQ(Shown(six), Shown("\x1B$1#/G\x1B(B/$1"));
  const std::string wanted = character2F + "/$1";
  EXPECT_EQ(Shown(PerlOverTexts("require MARC::Charset; "
                                "$_ = encode(\"UTF-8\", MARC::Charset::marc8_to_utf8($octets));",
                                {six})
                      .front()),
            Shown(wanted));
  const std::string marc8Path = Write("linkage8.mrc", marc8.out);
  int status = -1;
  const std::string yaz = CommandOutput(
      "yaz-marcdump -f MARC-8 -t UTF-8 -o marc '" + marc8Path + "' 2>/dev/null", status);
  ASSERT_EQ(status, 0);
  const Outcome ours = Convert({marc8Path}, "marc", "U", "M");
  ASSERT_EQ(ours.status, 0) << ours.err;
  for (const auto &[who, file] : {std::pair{"yaz", yaz}, std::pair{"our reader", ours.out}}) {
    SCOPED_TRACE(who);
    for (const DirectoryField &field : FieldsOf(RecordsOf(file).front())) {
      if (field.tag == "880") {
        EXPECT_EQ(Shown(std::string(FirstSubfield(field.text, '6'))), Shown(wanted));
        EXPECT_EQ(Shown(std::string(FirstSubfield(field.text, 'a'))), Shown(middle));
      }
    }
  }
}

// "ESC , F" designates into G0 and "ESC - F" into G1, as yaz and MARC::Charset read them: in record
// text and in every XML form, and the next subfield is read in the default sets.
TEST_F(ConvertMarc8OutPeerTest, CommaAndHyphenDesignateAsTheParenthesesDo) {
  VELLUM_NEED_PERL_MODULE("MARC::Charset", "libmarc-charset-perl");
  VELLUM_NEED_PROGRAM("yaz-marcdump", "yaz");
  const std::string cyrillicG0 = "\x1B,Nab{";
  const std::string cyrillicG1 = "\x1B-N\xC1\xC2 x";
  const std::string upper = Utf8Of(0x410) + Utf8Of(0x411) + Utf8Of(0x428);
  const std::string lower = Utf8Of(0x430) + Utf8Of(0x431) + " x";
  const std::string path =
      Write("designations.mrc",
            BuildRecordText(kBookLeader, {{"001", "1"},
                                          {"008", Book008()},
                                          {"245", "10" + kSf + "a" + cyrillicG0 + kSf + "cend."},
                                          {"246", "10" + kSf + "a" + cyrillicG1 + kSf + "bend."}}));
  EXPECT_EQ(PerlOverTexts("require MARC::Charset; "
                          "$_ = encode(\"UTF-8\", MARC::Charset::marc8_to_utf8($octets));",
                          {cyrillicG0, cyrillicG1}),
            (std::vector<std::string>{upper, lower}));
  int status = -1;
  const std::string yaz =
      CommandOutput("yaz-marcdump -f MARC-8 -t UTF-8 -o marc '" + path + "' 2>/dev/null", status);
  ASSERT_EQ(status, 0);
  const Outcome ours = Convert({path}, "marc", "U", "M");
  ASSERT_EQ(ours.status, 0) << ours.err;
  EXPECT_EQ(ours.err, "");
  for (const auto &[who, file] : {std::pair{"yaz", yaz}, std::pair{"our reader", ours.out}}) {
    SCOPED_TRACE(who);
    std::vector<std::string> read;
    for (const DirectoryField &field : FieldsOf(RecordsOf(file).front())) {
      if (field.tag == "245" || field.tag == "246") {
        read.push_back(field.text);
      }
    }
    EXPECT_EQ(read, (std::vector<std::string>{kSf + "a" + upper + kSf + "cend.",
                                              kSf + "a" + lower + kSf + "bend."}));
  }
  for (const std::string form : {"marcxml", "mods", "dc"}) {
    SCOPED_TRACE(form);
    const Outcome xml = Convert({path}, form, "", "M");
    ASSERT_EQ(xml.status, 0) << xml.err;
    EXPECT_EQ(xml.err, "");
    EXPECT_NE(xml.out.find(upper), std::string::npos) << xml.out;
    EXPECT_NE(xml.out.find(lower), std::string::npos) << xml.out;
    EXPECT_EQ(xml.out.find("[MARC+"), std::string::npos) << xml.out;
  }
}

} // namespace
} // namespace vellum::cli
