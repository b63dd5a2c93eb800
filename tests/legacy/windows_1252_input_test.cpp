#include "legacy/windows_1252_input.h"

#include <gtest/gtest.h>

#include <string>

#include "record/utf8_marc_record.h"
#include "support/utf8_text.h"

namespace vellum {
namespace {

using test_support::Utf8Of;

const std::string kEsc = "\x1B";

std::string Converted(const char *characterSetOut, const std::string &in) {
  Utf8MarcRecordClass record;
  record.CharacterSetOut(characterSetOut);
  return record.MsoftAscii2Marc(in);
}

TEST(Windows1252InputTest, TextBelow0x80ComesBackIdenticalInEveryOutputSet) {
  std::string ascii;
  for (int octet = 0; octet < 0x80; ++octet) {
    ascii.push_back(static_cast<char>(octet));
  }
  for (const char *set : {"U", "M", "O", "V"}) {
    SCOPED_TRACE(set);
    EXPECT_EQ(Converted(set, ascii), ascii);
    EXPECT_EQ(Converted(set, ""), "");
  }
}

// MARC-8 output: a diacritic stands in front of its letter; the characters that the "V" variant
// holds as single octets take them under "V" and the standard forms otherwise.
TEST(Windows1252InputTest, Marc8OutputFollowsTheOutputSet) {
  struct Case {
    const char *set;
    std::string in;
    std::string expected;
  };
  const Case cases[] = {
      {"M", "caf\xE9",
       "caf\xE2"
       "e"},
      {"V", "\xB2", "\xC2"},
      {"M", "\xB2", kEsc + "p2" + kEsc + "s"},
      {"O", "\xBA\xB9", kEsc + "p0" + kEsc + "s" + kEsc + "p1" + kEsc + "s"},
      {"V", "\xBA\xB9", "\xC0\xC1"},
      {"V", "\xA1\xA9\xB0\xBF", "\x96\x93\x90\x95"},
      {"M", "\xA1\xA9\xB0\xBF", "\xC6\xC3\xC0\xC5"},
      {"V", "\x80\xA0\x95", "euro "},
      {"V",
       "Stra\xDF"
       "e",
       "Strasse"},
      // Spacing diacritics become lone marks, which in MARC-8 attach to the next letter.
      {"V",
       "a\xB4"
       "b\x88\x98\xA8\xB8",
       "a\xE2"
       "b\xE3\xE4\xE8\xF7"},
      {"V", "\x91x\x92\x93\xAB\xBB\x94", "\xE1x\xA7\"\"\"\xB7"},
      {"V", "\x8A\x9A\xC5\xE7\xFF",
       "\xE9S\xE9s\xEA"
       "A\xF0"
       "c\xE8y"},
      {"V", "\x81\x82\x83\x84\x86\x87\x8D\x8F\x90\x9D\xA4\xA6\xA7\xAC\xAF\xB6\xF7", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.set) + " " + c.in);
    EXPECT_EQ(Converted(c.set, c.in), c.expected);
  }
}

// UTF-8 output: decomposed, each mark after its letter; the sharp s stays itself.
TEST(Windows1252InputTest, Utf8OutputIsDecomposed) {
  struct Case {
    std::string in;
    std::string expected;
  };
  const Case cases[] = {
      {"caf\xE9", "cafe" + Utf8Of(0x301)},
      {"Stra\xDF"
       "e",
       "Stra" + Utf8Of(0xDF) + "e"},
      {"\x80\xA0\x95", "euro "},
      {"a\xB4", "a" + Utf8Of(0x301)},
      {"\x91\x92\x94\x93", Utf8Of(0x300) + Utf8Of(0x2B9) + Utf8Of(0x2BA) + "\""},
      {"\xBA\xB2\xD0\xFE", Utf8Of(0x2070) + Utf8Of(0xB2) + Utf8Of(0x110) + Utf8Of(0xFE)},
      {"\x9C\xC5", Utf8Of(0x153) + "A" + Utf8Of(0x30A)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Converted("U", c.in), c.expected);
  }
}

// The two columns of the table agree: where the MARC-8 replacement is a named character and a
// letter, the UTF-8 one is the letter and that character's UTF-8 form; a spelled-out text is the
// same in both. The sharp s is the one row that differs on purpose. Every UTF-8 replacement is
// well-formed and holds no precomposed letter (a single character after a letter).
TEST(Windows1252InputTest, Marc8AndUtf8ColumnsAgree) {
  Utf8MarcRecordClass utf8;
  utf8.CharacterSetOut("U");
  legacy::Marc8Forms utf8Forms;
#define TEST_UTF8_FORM(name)                                                                       \
  utf8Forms[static_cast<std::size_t>(legacy::Windows1252Named::k##name)] = utf8.Marc##name();
  VELLUM_WINDOWS_1252_NAMED_CHARACTERS(TEST_UTF8_FORM)
#undef TEST_UTF8_FORM
  for (int octet = 0x80; octet <= 0xFF; ++octet) {
    SCOPED_TRACE(octet);
    const legacy::Windows1252Row &row = legacy::Windows1252RowOf(static_cast<unsigned char>(octet));
    EXPECT_TRUE(test_support::IsWellFormedUtf8(row.utf8));
    if (octet == 0xDF) {
      EXPECT_EQ(row.marc8Text, "ss");
      continue;
    }
    std::string expected(row.marc8Text);
    if (row.marc8Named != legacy::Windows1252Named::kNone) {
      expected += utf8Forms[static_cast<std::size_t>(row.marc8Named)];
    }
    EXPECT_EQ(row.utf8, expected);
  }
}

// The conversion through the object-free functions, as the character-set translation of a
// Windows-1252 record runs it field by field.
TEST(Windows1252InputTest, KeepsDelimitersAndEscapesAroundConvertedOctets) {
  const std::string field = "\x1F"
                            "a\xC9t\xE9\x1F"
                            "b" +
                            kEsc + "(N\xE0";
  EXPECT_EQ(legacy::Windows1252ToUtf8(field), "\x1F"
                                              "aE" +
                                                  Utf8Of(0x301) + "te" + Utf8Of(0x301) +
                                                  "\x1F"
                                                  "b" +
                                                  kEsc + "(Na" + Utf8Of(0x300));
  legacy::Marc8Forms forms;
  forms[static_cast<std::size_t>(legacy::Windows1252Named::kAcute)] = "<acute>";
  forms[static_cast<std::size_t>(legacy::Windows1252Named::kGrave)] = "<grave>";
  EXPECT_EQ(legacy::Windows1252ToMarc8(field, forms), "\x1F"
                                                      "a<acute>Et<acute>e\x1F"
                                                      "b" +
                                                          kEsc + "(N<grave>a");
}

} // namespace
} // namespace vellum
