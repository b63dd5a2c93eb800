#include "legacy/rtf_text.h"

#include <gtest/gtest.h>

#include <string>

#include "record/utf8_marc_record.h"
#include "support/record_builders.h"
#include "support/utf8_text.h"

namespace vellum {
namespace {

using test_support::Shown;
using test_support::Utf8Of;

const std::string kHead = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033"
                          "{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial Unicode MS;}}"
                          "\\viewkind4\\uc1\\pard\\f0\\fs";

std::string Document(const std::string &size, const std::string &body) {
  return kHead + size + " " + body + "\\par}";
}

// A record object whose text is held in an output set.
struct RecordHeldAs : Utf8MarcRecordClass {
  explicit RecordHeldAs(const char *set) { CharacterSetOut(set); }
};

Long ErrorNumberOf(const auto &call) {
  try {
    call();
  } catch (const AutomationError &error) {
    return error.Number();
  }
  return 0;
}

struct Case {
  std::string in;
  std::string expected;
};

TEST(RtfTextTest, Utf8TextBecomesAnRtfBody) {
  const Case cases[] = {
      {"", ""},
      {"plain ASCII 1-2-3", "plain ASCII 1-2-3"},
      {"caf" + Utf8Of(0xE9) + "s", "caf\\u233?s"},
      {"\x1F"
       "aTitle\x1F"
       "b",
       "\\u8225?aTitle\\u8225?b"},
      {"e" + Utf8Of(0x301), "e\\u769?"},
      {Utf8Of(0xFE20) + Utf8Of(0x2021), "\\u65056?\\u8225?"},
      {Utf8Of(0x1F600), "\\u55357?\\u56832?"},
      {Utf8Of(0x10FFFF), "\\u56319?\\u57343?"},
      // The RTF specials keep their meaning as text, also as a subfield code.
      {"a\\b{c}", "a\\\\b\\{c\\}"},
      {"\x1F\\", "\\u8225?\\\\"},
      {"\x1F", "\\u8225?"},
      // A code outside ASCII is written as any character is.
      {"\x1F" + Utf8Of(0xE9), "\\u8225?\\u233?"},
      // Malformed UTF-8 loses nothing: every octet that starts no character stands for the
      // replacement character.
      {"\xC3\x1F"
       "ab",
       "\\u65533?\\u8225?ab"},
      {"\x80\xBF"
       "a\xE2\x82",
       "\\u65533?\\u65533?a\\u65533?\\u65533?"},
      {"\xC0\x80", "\\u65533?\\u65533?"},
      {"\xED\xA0\x80", "\\u65533?\\u65533?\\u65533?"},
      {"\xF5\x80\x80\x80", "\\u65533?\\u65533?\\u65533?\\u65533?"},
  };
  RecordHeldAs record("U");
  for (const Case &c : cases) {
    SCOPED_TRACE(Shown(c.in));
    EXPECT_EQ(record.TranslateMarc2RTF(c.in, false, 10), c.expected);
  }
}

TEST(RtfTextTest, TheWrapperMakesADocumentWithTheSizeInHalfPoints) {
  RecordHeldAs record("U");
  EXPECT_EQ(record.TranslateMarc2RTF("", true, 10), Document("20", ""));
  EXPECT_EQ(record.TranslateMarc2RTF("x" + Utf8Of(0xE9), true, 12), Document("24", "x\\u233?"));
  EXPECT_EQ(record.TranslateMarc2RTF("x", true, -16384), Document("-32768", "x"));
  EXPECT_EQ(record.TranslateMarc2RTF("x", true, 16383), Document("32766", "x"));
  EXPECT_EQ(ErrorNumberOf([&] { record.TranslateMarc2RTF("x", true, 16384); }), errors::kOverflow);
  EXPECT_EQ(ErrorNumberOf([&] { record.TranslateMarc2RTF("x", true, -16385); }), errors::kOverflow);
  // The size only counts in the document.
  EXPECT_EQ(record.TranslateMarc2RTF("x", false, 16384), "x");
}

// MARC-8 text is translated first, with its marks after their base letters.
TEST(RtfTextTest, Marc8TextIsWrittenFromItsUtf8Form) {
  for (const char *set : {"M", "V"}) {
    SCOPED_TRACE(set);
    RecordHeldAs record(set);
    EXPECT_EQ(record.TranslateMarc2RTF("\xE2"
                                       "e",
                                       false, 10),
              "e\\u769?");
    EXPECT_EQ(record.TranslateMarc2RTF("\x1F"
                                       "a\xA5"
                                       "sop",
                                       false, 10),
              "\\u8225?a\\u198?sop");
    EXPECT_EQ(record.TranslateMarc2RTF("\x1B(NM\x1B(B", true, 10), Document("20", "\\u1084?"));
  }
}

TEST(RtfTextTest, Utf8BodiesReadBack) {
  const Case cases[] = {
      {"", ""},
      {"\\u8225?aTitle", "\x1F"
                         "aTitle"},
      {"caf\\u233?s", "caf" + Utf8Of(0xE9) + "s"},
      {"\\u65056?\\u65?", Utf8Of(0xFE20) + "A"},
      {"\\u55357?\\u56832?!", Utf8Of(0x1F600) + "!"},
      // A lone surrogate reads as "?".
      {"\\u55357?x", "?x"},
      {"\\u56832?", "?"},
      {"\\u55357?\\u233?", "?" + Utf8Of(0xE9)},
      {"\\u55357?\\u55357?\\u56832?", "?" + Utf8Of(0x1F600)},
      // Escaped specials; an escaped backslash starts no escape.
      {"a\\\\b\\{c\\}", "a\\b{c}"},
      {"\\\\u233?", "\\u233?"},
      // The number before the "?", to the nearest whole number; none reads as 0.
      {"\\u233 and more?", Utf8Of(0xE9)},
      {"\\u65.4?\\u65.6?", "AB"},
      {"\\u66.5?\\u67.5?", "BD"},
      {"\\u?", std::string(1, '\0')},
      // A "\u" whose "?" lies beyond 20 octets from its backslash leaves "?" for the backslash.
      {"\\u" + std::string(15, '0') + "233?", "?u" + std::string(15, '0') + "233?"},
      {"\\u" + std::string(14, '0') + "233?", Utf8Of(0xE9)},
      {"\\u", "?u"},
      // Other control words and a lone backslash stay.
      {"\\b bold\\", "\\b bold\\"},
  };
  RecordHeldAs record("U");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(record.TranslateRTF2Marc(c.in), c.expected);
  }
}

TEST(RtfTextTest, NumbersOutside0To65535AreInvalid) {
  RecordHeldAs record("U");
  for (const std::string in : {"\\u65536?", "\\u-1?", "\\u55357?\\u70000?", "\\u99999999999?"}) {
    SCOPED_TRACE(in);
    EXPECT_EQ(ErrorNumberOf([&] { record.TranslateRTF2Marc(in); }), errors::kInvalidCall);
  }
  EXPECT_EQ(record.TranslateRTF2Marc("\\u65535?"), Utf8Of(0xFFFF));
  EXPECT_EQ(record.TranslateRTF2Marc("\\u-0.4?"), std::string(1, '\0'));
}

// The head up to the blank after the font size and everything from "\par" on are cut; control
// words that merely begin like them ("\fswiss", "\pard") are no cut.
TEST(RtfTextTest, DocumentsReadBackFromTheirBody) {
  RecordHeldAs utf8("U");
  EXPECT_EQ(utf8.TranslateRTF2Marc(Document("20", "\\u8225?ab\\u233?")), "\x1F"
                                                                         "ab" +
                                                                             Utf8Of(0xE9));
  EXPECT_EQ(utf8.TranslateRTF2Marc(Document("20", "  two ends  ")), "two ends  ");
  EXPECT_EQ(utf8.TranslateRTF2Marc("\\fs20 x\\par y"), "x");
  EXPECT_EQ(utf8.TranslateRTF2Marc("\\fs20 x\\pard y\\par"), "x\\pard y");
  EXPECT_EQ(utf8.TranslateRTF2Marc("x\\\\par y"), "x\\par y");
  // Without a blank after it, the text from the "\fs" on stays.
  EXPECT_EQ(utf8.TranslateRTF2Marc("{\\fs20}"), "fs20}");

  RecordHeldAs marc8("M");
  EXPECT_EQ(marc8.TranslateRTF2Marc(Document("20", "\\u8225?ab\\u233?\\\\")),
            "\\u8225?ab\\u233?\\\\");
  EXPECT_EQ(marc8.TranslateRTF2Marc("e\\u769?"), "e\\u769?");
}

// Every valid text reads back from its body, and from its document but for leading blanks; the
// double dagger is the one character that reads back as the delimiter.
TEST(RtfTextTest, Utf8TextRoundTrips) {
  const std::string texts[] = {
      "",
      "   ",
      " \x1F"
      "aHeading \x1F"
      "x" +
          Utf8Of(0x301) + "sub ",
      "\\par \\fs20 {\\rtf1} \\u233? \\\\",
      "?\\u",
      Utf8Of(0xE9) + Utf8Of(0x3A9) + Utf8Of(0x4E2D) + Utf8Of(0xFFFF) + Utf8Of(0x1F600) +
          Utf8Of(0x10FFFF),
      "\x1F\x1F"
      "a\x1F",
      std::string("nul\0inside", 10),
  };
  RecordHeldAs record("U");
  for (const std::string &text : texts) {
    SCOPED_TRACE(Shown(text));
    EXPECT_EQ(record.TranslateRTF2Marc(record.TranslateMarc2RTF(text, false, 10)), text);
    const std::size_t first = text.find_first_not_of(' ');
    const std::string trimmed = first == std::string::npos ? "" : text.substr(first);
    EXPECT_EQ(record.TranslateRTF2Marc(record.TranslateMarc2RTF(text, true, 10)), trimmed);
  }
  EXPECT_EQ(record.TranslateRTF2Marc(record.TranslateMarc2RTF(Utf8Of(0x2021) + "a", false, 10)),
            "\x1F"
            "a");
}

TEST(RtfTextTest, TheLastCharacterHandledStaysCurrent) {
  RecordHeldAs record("U");
  record.TranslateMarc2RTF("a" + Utf8Of(0xE9) + "b" + Utf8Of(0x301), false, 10);
  EXPECT_EQ(record.CharObj().Utf8Char(), Utf8Of(0x301));
  record.TranslateRTF2Marc("\\u233?x\\u8225?a");
  EXPECT_EQ(record.CharObj().Utf8Char(), Utf8Of(0xE9));
}

} // namespace
} // namespace vellum
