#include "display/hex_display.h"

#include <gtest/gtest.h>

#include <string>

#include "record/utf8_marc_record.h"

namespace vellum::display {
namespace {

struct Case {
  std::string text;
  std::string form;
};

void ExpectForms(const Case *begin, const Case *end, bool utf8Text) {
  for (const Case *c = begin; c != end; ++c) {
    SCOPED_TRACE(::testing::PrintToString(c->text));
    EXPECT_EQ(HexDisplayForm(c->text, utf8Text), c->form);
  }
}

// MARC-8: controls and every octet from 80 up are spelled out, upper-case digits only.
TEST(HexDisplayTest, Marc8SpellsOutControlsAndHighOctets) {
  const Case cases[] = {
      {"", ""},
      {"\x1F"
       "aA\xE2"
       "e",
       "|aA\\&HE2e"},
      {"\x7F", "\x7F"},
      {"\x1E", "\\&H1E"},
      {"\x1B(B", "\\&H1B(B"},
      {std::string(1, '\0'), "\\&H00"},
      {"\x80\xAB\xFF", "\\&H80\\&HAB\\&HFF"},
      {" |\\&H", " |\\&H"},
      // UTF-8 octets are octets like any other here.
      {"\xC3\xA9", "\\&HC3\\&HA9"},
  };
  ExpectForms(std::begin(cases), std::end(cases), false);
}

// UTF-8: the first octet's announced length decides, whatever follows it.
TEST(HexDisplayTest, Utf8SpellsOutEveryOctetOfACharacterOfTwoOrMoreOctets) {
  const Case cases[] = {
      {"", ""},
      {"\x1F"
       "a\xC3\xA9",
       "|a\\&HC3\\&HA9"},
      {"\xE2\x82\xAC", "\\&HE2\\&H82\\&HAC"},
      {"\xF0\x9F\x98\x80!", "\\&HF0\\&H9F\\&H98\\&H80!"},
      // A continuation octet where a character starts is a character of one octet.
      {"\xA9", "\xA9"},
      {"\x1B\x1E\x1D\x7F", "\x1B\x1E\x1D\x7F"},
      // Cut short by the end of the text: only the octets that are there.
      {"x\xC3", "x\\&HC3"},
      {"\xE2\x82", "\\&HE2\\&H82"},
      // The octets a first octet announces are taken even when they do not continue it: the
      // delimiter after C3 is spelled out, not shown as "|".
      {"\xC3\x1F"
       "ab",
       "\\&HC3\\&H1F"
       "ab"},
      // F4 takes the three octets after it; the A9 after them starts a character of its own.
      {"\xF4"
       "AB\xC3\xA9",
       "\\&HF4\\&H41\\&H42\\&HC3\xA9"},
  };
  ExpectForms(std::begin(cases), std::end(cases), true);
}

// No delimiter survives into the form, whatever the octets and the mode.
TEST(HexDisplayTest, TheFormNeverHoldsTheDelimiter) {
  std::string everyOctet;
  for (int octet = 0; octet < 256; ++octet) {
    everyOctet.push_back(static_cast<char>(octet));
    everyOctet.push_back('\x1F');
  }
  for (const bool utf8Text : {false, true}) {
    SCOPED_TRACE(utf8Text);
    EXPECT_EQ(HexDisplayForm(everyOctet, utf8Text).find('\x1F'), std::string::npos);
  }
}

// Plain text is copied in groups of octets: an octet that is not shown as it is must be found
// wherever it stands in a long plain run, at each edge of a group and in the rest after the last.
TEST(HexDisplayTest, OctetsInLongPlainRunsAreFoundAtEveryPosition) {
  struct Octet {
    char octet;
    std::string_view marc8;
    std::string_view utf8;
  };
  const Octet octets[] = {
      {'\x00', "\\&H00", std::string_view("\0", 1)},
      {'\x1B', "\\&H1B", "\x1B"},
      {'\x1F', "|", "|"},
      {'\x20', " ", " "},
      {'\x7F', "\x7F", "\x7F"},
      {'\x80', "\\&H80", "\x80"},
      {'\xBF', "\\&HBF", "\xBF"},
      {'\xFF', "\\&HFF", "\\&HFF"}, // at the end only: in UTF-8 it takes three octets after it
  };
  constexpr std::size_t kLength = 19;
  for (const Octet &o : octets) {
    for (std::size_t at = 0; at < kLength; ++at) {
      SCOPED_TRACE(testing::Message()
                   << "octet " << static_cast<int>(static_cast<unsigned char>(o.octet)) << " at "
                   << at);
      std::string text(kLength, 'a');
      text[at] = o.octet;
      const std::string after(at + 1 < kLength ? kLength - at - 1 : 0, 'a');
      if (o.octet != '\xFF' || at + 1 == kLength) {
        EXPECT_EQ(HexDisplayForm(text, false), std::string(at, 'a') + std::string(o.marc8) + after);
        EXPECT_EQ(HexDisplayForm(text, true), std::string(at, 'a') + std::string(o.utf8) + after);
      }
    }
  }
}

// The record object writes the form for the text it holds: UTF-8 only while it holds UTF-8.
TEST(HexDisplayTest, RecordChoosesTheRulesByItsMode) {
  const std::string text = "\x1B\xC3\xA9\xA9";
  Utf8MarcRecordClass marc8Record;
  EXPECT_EQ(marc8Record.Marc2HexDisplay(text), "\\&H1B\\&HC3\\&HA9\\&HA9");
  Utf8MarcRecordClass utf8Record;
  utf8Record.CharacterSetOut("U");
  EXPECT_EQ(utf8Record.Marc2HexDisplay(text), "\x1B\\&HC3\\&HA9\xA9");
}

} // namespace
} // namespace vellum::display
