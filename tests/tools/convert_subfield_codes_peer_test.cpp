// `vellumcrafter convert` of subfield codes that are not ASCII. A code is the one character after
// its delimiter (an octet in MARC-8 and Windows-1252; in UTF-8 the character the octet begins, or
// that octet alone), translated alone into the set the record is written in and never with the
// text after it; every UTF-8 output is UTF-8 a strict reader takes, and the load names each such
// code with what it was written as. Read back by MARC::Record, MARC::Charset, yaz, xmllint and
// Python's strict UTF-8 decoder.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/convert_fixture.h"
#include "support/marc_fields.h"
#include "support/peer_programs.h"
#include "support/record_builders.h"
#include "support/utf8_text.h"
#include "support/xml_tags.h"
#include "support/xml_unescape.h"

namespace vellum::cli {
namespace {

using namespace test_support;

namespace fs = std::filesystem;

// The subfields of each record's 245 but its $a and $c, each as the octets after its delimiter:
// its code and its text.
std::vector<std::string> OtherSubfieldsOf245(std::string_view file) {
  std::vector<std::string> subfields;
  for (const std::string_view record : RecordsOf(file)) {
    for (const DirectoryField &field : FieldsOf(record)) {
      if (field.tag != "245")
        continue;
      for (std::size_t at = field.text.find('\x1F'); at != std::string::npos;) {
        const std::size_t next = field.text.find('\x1F', at + 1);
        const std::string piece = field.text.substr(
            at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        if (!piece.starts_with('a') && !piece.starts_with('c'))
          subfields.push_back(piece);
        at = next;
      }
    }
  }
  return subfields;
}

// The same of a MARCXML document: the code attribute and the text of each such subfield.
struct XmlSubfield {
  std::string code;
  std::string text;
  bool operator==(const XmlSubfield &) const = default;
};

void PrintTo(const XmlSubfield &subfield, std::ostream *out) {
  *out << "{" << Shown(subfield.code) << ", " << Shown(subfield.text) << "}";
}

std::vector<XmlSubfield> OtherSubfieldsOf245InXml(std::string_view document) {
  std::vector<XmlSubfield> subfields;
  std::string tag;
  std::string code;
  WalkXmlTags(document, [&](const XmlTag &xmlTag, std::string_view text) {
    if (xmlTag.name == "datafield" && !xmlTag.end) {
      tag = XmlTagAttributes(xmlTag.text)["tag"];
    } else if (xmlTag.name == "subfield" && !xmlTag.end) {
      code = XmlTagAttributes(xmlTag.text)["code"];
    } else if (xmlTag.name == "subfield" && tag == "245" && code != "a" && code != "c") {
      subfields.push_back({code, XmlUnescaped(text)});
    }
  });
  return subfields;
}

// Whether Python's strict UTF-8 decoder takes the whole text.
bool DecodesAsUtf8(const std::string &path) {
  return std::system(("python3 -c \"open('" + path + "', 'rb').read().decode('utf-8', 'strict')\"" +
                      " 2>/dev/null")
                         .c_str()) == 0;
}

// How many records MARC::Record reads of a file, one after the other, before it stops.
int RecordsMarcRecordReads(const std::string &path) {
  int status = -1;
  const std::string read = CommandOutput(
      "perl -MMARC::File::USMARC -e 'my $f = MARC::File::USMARC->in(shift); my $n = 0; "
      "$n++ while eval { $f->next }; print $n' '" +
          path + "' 2>/dev/null",
      status);
  EXPECT_EQ(status, 0);
  return read.empty() ? -1 : std::stoi(read);
}

// What xmllint says of a MARCXML document against the MARC 21 slim schema: whether it reads it
// as well-formed XML, and the errors it names but those of a code attribute. The schema's pattern
// for a code takes ASCII alone, so it refuses every code from 80 up, whatever character it is.
struct SchemaCheck {
  bool wellFormed = false;
  std::vector<std::string> otherErrors;
};

SchemaCheck CheckAgainstSchema(const std::string &path) {
  SchemaCheck check;
  check.wellFormed = std::system(("xmllint --noout '" + path + "' >/dev/null 2>&1").c_str()) == 0;
  const fs::path schema = fs::path(VELLUM_CORPUS_DIR) / "loc" / "MARC21slim.xsd";
  int status = -1;
  const std::string said = CommandOutput(
      "xmllint --noout --schema '" + schema.string() + "' '" + path + "' 2>&1", status);
  std::istringstream lines(said);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("validity error") != std::string::npos &&
        line.find("attribute 'code'") == std::string::npos)
      check.otherErrors.push_back(line);
  }
  return check;
}

// The warnings of a run over records 1, 2, ...: one for each message, of the 245.
std::string Warnings(const std::string &path, const std::vector<std::string> &messages) {
  std::string warnings;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    warnings += path + ": record " + std::to_string(i + 1) +
                ": warning: field 245 holds a subfield code that is not ASCII, " + messages[i] +
                "\n";
  }
  return warnings;
}

// A record of each code: 245 $a, a subfield of the code, $c.
std::string FileOfCodes(const std::string &leader, const std::vector<std::string> &codes,
                        const std::string &text) {
  std::string file;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    file += BuildRecordText(leader,
                            {{"001", std::to_string(i + 1)},
                             {"008", Book008()},
                             {"245", "10" + kSf + "aTitle" + kSf + codes[i] + text + kSf + "cx"}});
  }
  return file;
}

// ---- Codes of UTF-8 records ----

struct Utf8Code {
  const char *what;
  std::string code;
  // Into MARC-8 and "O": the code and the references that open its text; into "V" where it
  // differs.
  std::string marc8;
  std::string variantV;
  std::string xmlCode; // the code attribute of MARCXML
  std::string read;    // the code as it came, as the warning names it
  std::string intoMarc8;
};

const std::string kReplacement = Utf8Of(0xFFFD);

const std::vector<Utf8Code> kUtf8Codes = {
    {"e with acute", Utf8Of(0xE9), "\xC3&#x00a9;", "", Utf8Of(0xE9), "the character U+00E9",
     "its first octet C3 kept and A9 written as a reference"},
    {"copyright sign", Utf8Of(0xA9), "\xC3", "\x93", Utf8Of(0xA9), "the character U+00A9",
     "written as the octet C3"},
    {"o with stroke", Utf8Of(0xF8), "\xB2", "", Utf8Of(0xF8), "the character U+00F8",
     "written as the octet B2"},
    {"right single quotation mark", Utf8Of(0x2019), "\xE2&#x0080;&#x0099;", "", Utf8Of(0x2019),
     "the character U+2019", "its first octet E2 kept and 80, 99 written as references"},
    {"horizontal ellipsis", Utf8Of(0x2026), "\xE2&#x0080;&#x00a6;", "", Utf8Of(0x2026),
     "the character U+2026", "its first octet E2 kept and 80, A6 written as references"},
    {"right half ring", Utf8Of(0x2BE), "\xAE", "", Utf8Of(0x2BE), "the character U+02BE",
     "written as the octet AE"},
    {"an octet that begins no character", "\xA7", "\xA7", "", kReplacement, "the octet A7",
     "kept as it came"},
};

// The text after each code: the load's passes change it (the right half ring becomes the
// modifier apostrophe, MARC-8 takes the letter with acute in pieces), never the code.
const std::string kText = "more" + Utf8Of(0x2BE) + Utf8Of(0xE9);
const std::string kTextInUtf8 = "more" + Utf8Of(0x2BC) + Utf8Of(0xE9);
const std::string kTextInMarc8 = "more\xAE\xE2"
                                 "e";

class ConvertSubfieldCodesPeerTest : public ConvertFixtureWithoutPreferences {
protected:
  static std::vector<std::string> Utf8Codes() {
    std::vector<std::string> codes;
    for (const Utf8Code &code : kUtf8Codes)
      codes.push_back(code.code);
    return codes;
  }
};

// Each code of a UTF-8 record is translated alone: into MARC-8 and its variants as the one octet
// that the set holds its character as, else its first octet with the rest as references; into
// UTF-8 as it came; in MARCXML as its character. The text after it is the text's own, changed by
// the text passes alone. The warning says what each code was written as.
TEST_F(ConvertSubfieldCodesPeerTest, CodesOfUtf8RecordsAreTranslatedAlone) {
  const std::string path = Write("codes.mrc", FileOfCodes(kUtf8BookLeader, Utf8Codes(), kText));
  for (const std::string set : {"M", "V", "O", "U"}) {
    SCOPED_TRACE(set);
    const Outcome converted = Convert({path}, "marc", set, "U");
    ASSERT_EQ(converted.status, 0) << converted.err;
    const std::vector<std::string> subfields = OtherSubfieldsOf245(converted.out);
    ASSERT_EQ(subfields.size(), kUtf8Codes.size());
    std::vector<std::string> messages;
    for (std::size_t i = 0; i < kUtf8Codes.size(); ++i) {
      const Utf8Code &code = kUtf8Codes[i];
      SCOPED_TRACE(code.what);
      if (set == "U") {
        EXPECT_EQ(Shown(subfields[i]), Shown(code.code + kTextInUtf8));
        messages.push_back(code.read + ", kept as it came");
      } else {
        const std::string written =
            set == "V" && !code.variantV.empty() ? code.variantV : code.marc8;
        EXPECT_EQ(Shown(subfields[i]), Shown(written + kTextInMarc8));
        messages.push_back(
            code.read + ", " +
            (set == "V" && !code.variantV.empty() ? "written as the octet 93" : code.intoMarc8));
      }
    }
    EXPECT_EQ(converted.err, Warnings(path, messages));
  }

  const Outcome xml = Convert({path}, "marcxml");
  ASSERT_EQ(xml.status, 0) << xml.err;
  std::vector<XmlSubfield> wanted;
  for (const Utf8Code &code : kUtf8Codes)
    wanted.push_back({code.xmlCode, kTextInUtf8});
  EXPECT_EQ(OtherSubfieldsOf245InXml(xml.out), wanted);
}

// What is written for UTF-8 codes is read by every reader: MARC::Record reads every record of each
// output, each UTF-8 output is UTF-8 to Python's strict decoder, xmllint reads the MARCXML as
// well-formed and valid but for the schema's ASCII codes, and yaz writes the same code attributes
// for the UTF-8 record (but for an octet that begins no character, which yaz writes as it stands);
// from MARC-8, yaz and MARC::Charset read each code as our reader does (but a lone mark, which
// both put on the octet after it), and a code that MARC-8 holds as one octet comes back as it
// came. (Into UTF-8 from UTF-8 a code leaves as it came, as broken octets of a text do: only the
// well-formed codes are read from there.)
TEST_F(ConvertSubfieldCodesPeerTest, CodesOfUtf8RecordsReadBackByEveryReader) {
  VELLUM_NEED_PERL_MODULE("MARC::Record", "libmarc-record-perl");
  VELLUM_NEED_PERL_MODULE("MARC::Charset", "libmarc-charset-perl");
  VELLUM_NEED_PROGRAM("yaz-marcdump", "yaz");
  VELLUM_NEED_PROGRAM("xmllint", "libxml2-utils");
  VELLUM_NEED_PROGRAM("python3", "python3");
  const std::string path = Write("codes.mrc", FileOfCodes(kUtf8BookLeader, Utf8Codes(), kText));
  const int records = static_cast<int>(kUtf8Codes.size());
  std::vector<std::string> wellFormed = Utf8Codes();
  wellFormed.pop_back();
  const std::string wellFormedPath =
      Write("wellformed.mrc", FileOfCodes(kUtf8BookLeader, wellFormed, kText));

  const Outcome utf8 = Convert({wellFormedPath}, "marc", "U", "U");
  const Outcome marc8 = Convert({path}, "marc", "M", "U");
  ASSERT_EQ(marc8.status, 0) << marc8.err;
  const std::string marc8Path = Write("codes8.mrc", marc8.out);
  const Outcome back = Convert({marc8Path}, "marc", "U", "M");
  const Outcome xml = Convert({path}, "marcxml");
  const std::string utf8Path = Write("codesU.mrc", utf8.out);
  const std::string backPath = Write("codes8U.mrc", back.out);
  const std::string xmlPath = Write("codes.xml", xml.out);
  EXPECT_EQ(RecordsMarcRecordReads(utf8Path), records - 1);
  EXPECT_EQ(RecordsMarcRecordReads(marc8Path), records);
  EXPECT_EQ(RecordsMarcRecordReads(backPath), records);
  EXPECT_TRUE(DecodesAsUtf8(utf8Path));
  EXPECT_TRUE(DecodesAsUtf8(backPath));
  EXPECT_TRUE(DecodesAsUtf8(xmlPath));
  const SchemaCheck schema = CheckAgainstSchema(xmlPath);
  EXPECT_TRUE(schema.wellFormed);
  EXPECT_EQ(schema.otherErrors, std::vector<std::string>{});

  int status = -1;
  const std::string byYazXml =
      CommandOutput("yaz-marcdump -i marc -o marcxml '" + path + "' 2>/dev/null", status);
  ASSERT_EQ(status, 0);
  std::vector<std::string> ourCodes;
  for (const XmlSubfield &subfield : OtherSubfieldsOf245InXml(xml.out))
    ourCodes.push_back(subfield.code);
  std::vector<std::string> yazCodes;
  for (const XmlSubfield &subfield : OtherSubfieldsOf245InXml(byYazXml))
    yazCodes.push_back(subfield.code);
  ASSERT_EQ(ourCodes.size(), wellFormed.size() + 1);
  ASSERT_EQ(yazCodes.size(), wellFormed.size() + 1);
  ourCodes.pop_back();
  yazCodes.pop_back();
  EXPECT_EQ(ourCodes, yazCodes);

  // Our reader, MARC::Charset and yaz, each from the MARC-8 written: the code of each subfield.
  const std::vector<std::string> ours = OtherSubfieldsOf245(back.out);
  const std::string byYaz = CommandOutput(
      "yaz-marcdump -f MARC-8 -t UTF-8 -o marc '" + marc8Path + "' 2>/dev/null", status);
  ASSERT_EQ(status, 0);
  const std::vector<std::string> yaz = OtherSubfieldsOf245(byYaz);
  std::vector<std::string> codeOctets;
  for (const std::string &subfield : OtherSubfieldsOf245(marc8.out))
    codeOctets.push_back(subfield.substr(0, 1));
  const std::vector<std::string> byMarcCharset = PerlOverTexts(
      "require MARC::Charset; $_ = encode(\"UTF-8\", MARC::Charset::marc8_to_utf8($octets));",
      codeOctets);
  ASSERT_EQ(ours.size(), kUtf8Codes.size());
  ASSERT_EQ(yaz.size(), kUtf8Codes.size());
  for (std::size_t i = 0; i < kUtf8Codes.size(); ++i) {
    const Utf8Code &code = kUtf8Codes[i];
    SCOPED_TRACE(code.what);
    char32_t codePoint = 0;
    const std::size_t length = WellFormedCharacterAt(ours[i], 0, codePoint);
    ASSERT_GT(length, 0u);
    const std::string ourCode = ours[i].substr(0, length);
    const bool mark = codePoint >= 0x300 && codePoint <= 0x36F;
    if (!mark) {
      EXPECT_EQ(Shown(yaz[i].substr(0, length)), Shown(ourCode));
      EXPECT_EQ(Shown(byMarcCharset[i]), Shown(ourCode));
    }
    if (code.marc8.size() == 1 && code.code.size() > 1 && code.code != Utf8Of(0x2BE)) {
      EXPECT_EQ(Shown(ourCode), Shown(code.code)); // MARC-8 holds it as one octet
    }
  }
}

// ---- Codes of MARC-8 records ----

struct Marc8Code {
  const char *what;
  std::string code;    // the octet
  std::string named;   // as the warning names it
  std::string utf8;    // its character
  std::string written; // as the warning says
};

const std::vector<Marc8Code> kMarc8Codes = {
    {"copyright sign", "\xC3", "the octet C3", Utf8Of(0xA9), "written as U+00A9"},
    {"o with stroke", "\xB2", "the octet B2", Utf8Of(0xF8), "written as U+00F8"},
    {"a mark, alone", "\xE2", "the octet E2", Utf8Of(0x301), "written as U+0301"},
    {"soft sign", "\xA7", "the octet A7", Utf8Of(0x2B9), "written as U+02B9"},
    {"no character", "\xFF", "the octet FF", kReplacement,
     "no character of MARC-8, written as U+FFFD"},
};

// A MARC-8 code into UTF-8 is its character, whole, in the default sets; a mark stands alone, an
// octet MARC-8 has no character for is U+FFFD. The output is UTF-8 to MARC::Record, Python and
// xmllint, yaz reads every code as we do but the mark (which it puts on the octet after it), and
// the way back into MARC-8 gives the code it began with. Kept in MARC-8, a code leaves as it came.
TEST_F(ConvertSubfieldCodesPeerTest, CodesOfMarc8RecordsAreTheirCharactersInUtf8) {
  VELLUM_NEED_PERL_MODULE("MARC::Record", "libmarc-record-perl");
  VELLUM_NEED_PROGRAM("yaz-marcdump", "yaz");
  VELLUM_NEED_PROGRAM("xmllint", "libxml2-utils");
  VELLUM_NEED_PROGRAM("python3", "python3");
  std::vector<std::string> codes;
  for (const Marc8Code &code : kMarc8Codes)
    codes.push_back(code.code);
  const std::string path = Write("codes8.mrc", FileOfCodes(kBookLeader, codes,
                                                           "mor\xE2"
                                                           "e"));
  const std::string text = "more" + Utf8Of(0x301);

  const Outcome kept = Convert({path}, "marc", "", "M");
  ASSERT_EQ(kept.status, 0) << kept.err;
  std::vector<std::string> messages;
  for (const Marc8Code &code : kMarc8Codes)
    messages.push_back(code.named + ", kept as it came");
  EXPECT_EQ(kept.err, Warnings(path, messages));
  EXPECT_EQ(OtherSubfieldsOf245(kept.out), OtherSubfieldsOf245(ReadFileBytes(path)));

  const Outcome utf8 = Convert({path}, "marc", "U", "M");
  ASSERT_EQ(utf8.status, 0) << utf8.err;
  const std::vector<std::string> subfields = OtherSubfieldsOf245(utf8.out);
  ASSERT_EQ(subfields.size(), kMarc8Codes.size());
  for (std::size_t i = 0; i < kMarc8Codes.size(); ++i) {
    SCOPED_TRACE(kMarc8Codes[i].what);
    EXPECT_EQ(Shown(subfields[i]), Shown(kMarc8Codes[i].utf8 + text));
    messages[i] = kMarc8Codes[i].named + ", " + kMarc8Codes[i].written;
  }
  EXPECT_EQ(utf8.err, Warnings(path, messages));
  const std::string utf8Path = Write("codesU.mrc", utf8.out);
  EXPECT_EQ(RecordsMarcRecordReads(utf8Path), static_cast<int>(kMarc8Codes.size()));
  EXPECT_TRUE(DecodesAsUtf8(utf8Path));

  const Outcome xml = Convert({path}, "marcxml", "", "M");
  ASSERT_EQ(xml.status, 0) << xml.err;
  const std::string xmlPath = Write("codes.xml", xml.out);
  EXPECT_TRUE(DecodesAsUtf8(xmlPath));
  const SchemaCheck schema = CheckAgainstSchema(xmlPath);
  EXPECT_TRUE(schema.wellFormed);
  EXPECT_EQ(schema.otherErrors, std::vector<std::string>{});
  int status = -1;
  const std::vector<XmlSubfield> ours = OtherSubfieldsOf245InXml(xml.out);
  const std::vector<XmlSubfield> yaz = OtherSubfieldsOf245InXml(CommandOutput(
      "yaz-marcdump -f MARC-8 -t UTF-8 -i marc -o marcxml '" + path + "' 2>/dev/null", status));
  ASSERT_EQ(status, 0);
  ASSERT_EQ(ours.size(), kMarc8Codes.size());
  ASSERT_EQ(yaz.size(), kMarc8Codes.size());
  for (std::size_t i = 0; i < kMarc8Codes.size(); ++i) {
    SCOPED_TRACE(kMarc8Codes[i].what);
    EXPECT_EQ(ours[i], (XmlSubfield{kMarc8Codes[i].utf8, text}));
    if (kMarc8Codes[i].code != "\xE2" && kMarc8Codes[i].code != "\xFF") {
      EXPECT_EQ(ours[i], yaz[i]);
    }
  }

  // Back into MARC-8: each code that MARC-8 has a character for comes back as it began.
  const Outcome again = Convert({utf8Path}, "marc", "M", "U");
  ASSERT_EQ(again.status, 0) << again.err;
  const std::vector<std::string> returned = OtherSubfieldsOf245(again.out);
  ASSERT_EQ(returned.size(), kMarc8Codes.size());
  for (std::size_t i = 0; i + 1 < kMarc8Codes.size(); ++i) {
    SCOPED_TRACE(kMarc8Codes[i].what);
    EXPECT_EQ(Shown(returned[i]), Shown(kMarc8Codes[i].code + "mor\xE2"
                                                              "e"));
  }
}

// ---- Codes of Windows-1252 records ----

// A Windows-1252 code is its character: into UTF-8 whole (U+FFFD for an octet that is none), as
// Python's Windows-1252 decoder reads it, and never the word or the pieces the text conversion
// writes for it; into MARC-8 the octet MARC-8 holds it as, else the octet as it came.
TEST_F(ConvertSubfieldCodesPeerTest, CodesOfWindows1252RecordsAreTheirCharacters) {
  VELLUM_NEED_PERL_MODULE("MARC::Record", "libmarc-record-perl");
  VELLUM_NEED_PERL_MODULE("MARC::Charset", "libmarc-charset-perl");
  VELLUM_NEED_PROGRAM("python3", "python3");
  const std::vector<std::string> codes = {"\xE9", "\x80", "\x81", "\xA9"};
  const std::string path = Write("codesL.mrc", FileOfCodes(kBookLeader, codes, "caf\xE9"));

  const Outcome utf8 = Convert({path}, "marc", "U", "L");
  ASSERT_EQ(utf8.status, 0) << utf8.err;
  int status = -1;
  const std::string byPython = CommandOutput(
      "python3 -c \"import sys; sys.stdout.buffer.write(bytes([0xE9, 0x80, 0x81, 0xA9])"
      ".decode('cp1252', 'replace').encode('utf-8'))\"",
      status);
  ASSERT_EQ(status, 0);
  const std::vector<std::string> subfields = OtherSubfieldsOf245(utf8.out);
  ASSERT_EQ(subfields.size(), codes.size());
  std::size_t at = 0;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    SCOPED_TRACE(HexOf(codes[i]));
    char32_t codePoint = 0;
    const std::size_t length = WellFormedCharacterAt(byPython, at, codePoint);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(Shown(subfields[i]), Shown(byPython.substr(at, length) + "cafe" + Utf8Of(0x301)));
    at += length;
  }
  EXPECT_EQ(utf8.err,
            Warnings(path, {"the octet E9, written as U+00E9", "the octet 80, written as U+20AC",
                            "the octet 81, no character of Windows-1252, written as U+FFFD",
                            "the octet A9, written as U+00A9"}));
  const std::string utf8Path = Write("codesU.mrc", utf8.out);
  EXPECT_EQ(RecordsMarcRecordReads(utf8Path), static_cast<int>(codes.size()));
  EXPECT_TRUE(DecodesAsUtf8(utf8Path));

  const Outcome marc8 = Convert({path}, "marc", "M", "L");
  ASSERT_EQ(marc8.status, 0) << marc8.err;
  const std::vector<std::string> written = OtherSubfieldsOf245(marc8.out);
  const std::vector<std::string> wanted = {"\xE9"
                                           "caf\xE2"
                                           "e",
                                           "\xC8"
                                           "caf\xE2"
                                           "e",
                                           "\x81"
                                           "caf\xE2"
                                           "e",
                                           "\xC3"
                                           "caf\xE2"
                                           "e"};
  EXPECT_EQ(written, wanted);
  EXPECT_EQ(
      marc8.err,
      Warnings(path, {"the octet E9, kept as it came", "the octet 80, written as the octet C8",
                      "the octet 81, kept as it came", "the octet A9, written as the octet C3"}));
  // MARC::Charset reads the octets written for the euro and copyright signs as those signs.
  EXPECT_EQ(PerlOverTexts("require MARC::Charset; "
                          "$_ = encode(\"UTF-8\", MARC::Charset::marc8_to_utf8($octets));",
                          {"\xC8", "\xC3"}),
            (std::vector<std::string>{Utf8Of(0x20AC), Utf8Of(0xA9)}));
}

// ---- Codes the XML forms write ----

// The code point a warning says a code was written as ("..., written as U+00A9"), 0 when it says
// none.
char32_t CodePointNamedLast(const std::string &line) {
  const std::size_t at = line.rfind("U+");
  return at == std::string::npos
             ? 0
             : static_cast<char32_t>(std::stoul(line.substr(at + 2), nullptr, 16));
}

// An XML form writes UTF-8 whatever set the record is held in, so the warning names each code as
// the XML writes it: the code point it ends with is the code attribute's, and "kept as it came"
// only where the attribute holds the octets that came.
TEST_F(ConvertSubfieldCodesPeerTest, WithAnXmlFormTheWarningNamesTheCodeTheXmlWrites) {
  const std::vector<Marc8Code> &marc8 = kMarc8Codes;
  std::vector<std::string> marc8Codes;
  for (const Marc8Code &code : marc8)
    marc8Codes.push_back(code.code);
  const std::string utf8Path =
      Write("codes.mrc", FileOfCodes(kUtf8BookLeader, Utf8Codes(), "more"));
  const std::string marc8Path = Write("codes8.mrc", FileOfCodes(kBookLeader, marc8Codes, "more"));
  const std::string latinPath =
      Write("codesL.mrc", FileOfCodes(kBookLeader, {"\xE9", "\x80", "\x81"}, "more"));
  const struct {
    std::string path;
    std::vector<std::string> codes;
    const char *in;
    const char *out;
  } runs[] = {
      {utf8Path, Utf8Codes(), "U", "U"},
      {utf8Path, Utf8Codes(), "U", "M"},
      {utf8Path, Utf8Codes(), "U", "V"},
      {utf8Path, Utf8Codes(), "U", "O"},
      {marc8Path, marc8Codes, "M", "M"},
      {marc8Path, marc8Codes, "M", "V"},
      {marc8Path, marc8Codes, "M", "U"},
      {latinPath, {"\xE9", "\x80", "\x81"}, "L", "M"},
      {latinPath, {"\xE9", "\x80", "\x81"}, "L", "L"},
  };
  for (const auto &run : runs) {
    SCOPED_TRACE(std::string(run.in) + " held in " + run.out);
    const Outcome xml = Convert({run.path}, "marcxml", run.out, run.in);
    ASSERT_EQ(xml.status, 0) << xml.err;
    const std::vector<XmlSubfield> subfields = OtherSubfieldsOf245InXml(xml.out);
    std::vector<std::string> lines;
    std::istringstream err(xml.err);
    for (std::string line; std::getline(err, line);)
      lines.push_back(line);
    ASSERT_EQ(subfields.size(), run.codes.size());
    ASSERT_EQ(lines.size(), run.codes.size());
    for (std::size_t i = 0; i < run.codes.size(); ++i) {
      SCOPED_TRACE(lines[i]);
      if (lines[i].ends_with("kept as it came")) {
        EXPECT_EQ(Shown(subfields[i].code), Shown(run.codes[i]));
        continue;
      }
      char32_t codePoint = 0;
      ASSERT_EQ(WellFormedCharacterAt(subfields[i].code, 0, codePoint), subfields[i].code.size());
      EXPECT_EQ(CodePointNamedLast(lines[i]), codePoint);
    }
  }

  const Outcome heldInMarc8 = Convert({utf8Path}, "marcxml", "M", "U");
  EXPECT_NE(heldInMarc8.err.find("record 1: warning: field 245 holds a subfield code that is not "
                                 "ASCII, the character U+00E9, its first octet C3 kept and A9 "
                                 "written as a reference, and the XML writes that code as "
                                 "U+00A9\n"),
            std::string::npos);
  const Outcome heldInUtf8 = Convert({utf8Path}, "marcxml", "U", "U");
  EXPECT_NE(heldInUtf8.err.find("record 7: warning: field 245 holds a subfield code that is not "
                                "ASCII, the octet A7, which is no UTF-8 character, written as "
                                "U+FFFD\n"),
            std::string::npos);
  const Outcome keptInMarc8 = Convert({marc8Path}, "marcxml", "M", "M");
  EXPECT_EQ(keptInMarc8.err.find("kept as it came"), std::string::npos);
}

// ---- The corpus ----

// The five files of the corpus whose MARC-8 records hold codes from 80 up: into UTF-8 every record
// is read by MARC::Record and every octet by Python's strict decoder, and xmllint reads their
// MARCXML as well-formed and valid against the schema but for those codes (and the UNIMARC leader
// of yaz/marc2.marc, which the schema's pattern for a leader refuses).
TEST_F(ConvertSubfieldCodesPeerTest, CorpusFilesWithCodesFrom80UpGiveUtf8EveryReaderTakes) {
  VELLUM_NEED_PERL_MODULE("MARC::Record", "libmarc-record-perl");
  VELLUM_NEED_PROGRAM("xmllint", "libxml2-utils");
  VELLUM_NEED_PROGRAM("python3", "python3");
  const fs::path records = fs::path(VELLUM_CORPUS_DIR) / "records";
  for (const std::string name :
       {"openlibrary/poganucpeoplethe00stowuoft_meta.mrc",
        "openlibrary/new_poganucpeoplethe00stowuoft_meta.mrc", "pymarc/bad_subfield_code.dat",
        "traject/bad_subfield_code.marc", "yaz/marc2.marc"}) {
    SCOPED_TRACE(name);
    const std::string file = (records / name).string();
    const Outcome utf8 = Convert({file}, "marc", "U", "M");
    ASSERT_EQ(utf8.status, 0) << utf8.err;
    EXPECT_NE(utf8.err.find("holds a subfield code that is not ASCII, the octet "),
              std::string::npos);
    const std::string utf8Path = Write("utf8.mrc", utf8.out);
    EXPECT_TRUE(DecodesAsUtf8(utf8Path));
    EXPECT_EQ(RecordsMarcRecordReads(utf8Path), static_cast<int>(RecordsOf(utf8.out).size()));
    const Outcome xml = Convert({file}, "marcxml", "", "M");
    ASSERT_EQ(xml.status, 0) << xml.err;
    const SchemaCheck schema = CheckAgainstSchema(Write("utf8.xml", xml.out));
    EXPECT_TRUE(schema.wellFormed);
    EXPECT_EQ(schema.otherErrors.size(), name == "yaz/marc2.marc" ? 1u : 0u);
  }
}

} // namespace
} // namespace vellum::cli
