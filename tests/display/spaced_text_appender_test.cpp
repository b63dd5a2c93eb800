// Field text handed over in pieces must come out as the same text handed over whole: a delimiter
// at the end of one piece is spaced by what begins the next, whatever the form.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "display/field_display_forms.h"

namespace vellum {
namespace {

using display::DelimiterShown;
using display::SpacedTextAppender;
using display::SpacedTextForm;
using display::SpacedTextOutput;

std::string Pieces(std::string_view text, std::size_t cut1, std::size_t cut2, SpacedTextForm form) {
  std::string out;
  SpacedTextAppender appender(out, form);
  appender.Append(text.substr(0, cut1));
  appender.Append(text.substr(cut1, cut2 - cut1));
  appender.Append(text.substr(cut2));
  appender.Finish();
  return out;
}

TEST(SpacedTextAppenderTest, AnyCutGivesTheTextOfTheWhole) {
  const std::string_view texts[] = {
      "\x1F"
      "aTitle  /\x1F"
      "cAuthor.",
      "\x1F"
      "a\x1F"
      "\x1F"
      "bx",       // a delimiter directly followed by another
      "lead\x1F", // a delimiter that ends the text
      "x\x1F"
      "\x1F", // two delimiters that end it
      "\x1F\x1F\x1F"
      "a", // a run of delimiters
      "caf\xC3\xA9 \x1F"
      "b\xE2\x82", // UTF-8, cut short at the end
      "\x1B(B\x1F"
      "a\xE1"
      "e  end", // MARC-8 escape and mark
  };
  const SpacedTextForm forms[] = {
      {DelimiterShown::kKept, false, SpacedTextOutput::kAsItIs},
      {DelimiterShown::kBar, true, SpacedTextOutput::kAsItIs},
      {DelimiterShown::kBlankForCode, true, SpacedTextOutput::kAsItIs},
      {DelimiterShown::kBar, false, SpacedTextOutput::kHexDisplayMarc8},
      {DelimiterShown::kBar, false, SpacedTextOutput::kHexDisplayUtf8},
      {DelimiterShown::kBlankForCode, false, SpacedTextOutput::kHexDisplayUtf8},
  };
  for (const std::string_view text : texts) {
    for (std::size_t f = 0; f < std::size(forms); ++f) {
      std::string whole;
      display::AppendSpacedText(whole, text, forms[f]);
      for (std::size_t cut1 = 0; cut1 <= text.size(); ++cut1) {
        for (std::size_t cut2 = cut1; cut2 <= text.size(); ++cut2) {
          SCOPED_TRACE(testing::Message() << "text " << testing::PrintToString(std::string(text))
                                          << " form " << f << " cuts " << cut1 << "," << cut2);
          ASSERT_EQ(Pieces(text, cut1, cut2, forms[f]), whole);
        }
      }
    }
  }
}

// Spot values of the whole form, so that pieces and whole cannot agree on a wrong text.
TEST(SpacedTextAppenderTest, DelimitersAtTheEdgesOfPieces) {
  struct Case {
    std::string_view text;
    std::string_view form;
  };
  const Case cases[] = {
      {"\x1F"
       "ab\x1F"
       "cd",
       "|a b |c d"},
      {"x\x1F", "x|"},
      {"x\x1F\x1F", "x || "},
      {"\x1F\x1F"
       "ab",
       "|  |a b"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(Pieces(c.text, 1, 2, {DelimiterShown::kBar}), c.form);
  }
}

// A subfield handed over whole (delimiter, code and text at once) comes out as the three pieces
// handed over one by one, whatever came before it: plain text, a held delimiter, a character
// whose octets are still being spelled out, a code dropped with its delimiter.
TEST(SpacedTextAppenderTest, SubfieldGivesTheTextOfItsPieces) {
  const std::string_view befores[] = {"", "lead", "x\x1F", "\x1F\x1F", "caf\xE2", "\x1F"};
  const std::string_view codes[] = {"a", "9", "", "ab", "\x1F", "\xC3", "|"};
  const std::string_view texts[] = {
      "",
      "Title  /",
      "long plain text of more than eight octets",
      "a\x1F"
      "b",
      "\x82\xAC euro",
      "\x1B(B\xE1"
      "e  end\x1F",
  };
  const SpacedTextForm forms[] = {
      {DelimiterShown::kKept, false, SpacedTextOutput::kAsItIs},
      {DelimiterShown::kBar, false, SpacedTextOutput::kAsItIs},
      {DelimiterShown::kBar, true, SpacedTextOutput::kAsItIs},
      {DelimiterShown::kBlankForCode, false, SpacedTextOutput::kAsItIs},
      {DelimiterShown::kKept, false, SpacedTextOutput::kHexDisplayMarc8},
      {DelimiterShown::kBar, false, SpacedTextOutput::kHexDisplayMarc8},
      {DelimiterShown::kBar, false, SpacedTextOutput::kHexDisplayUtf8},
  };
  for (std::size_t f = 0; f < std::size(forms); ++f) {
    for (const std::string_view before : befores) {
      for (const std::string_view code : codes) {
        for (const std::string_view text : texts) {
          SCOPED_TRACE(testing::Message()
                       << "form " << f << " before " << testing::PrintToString(std::string(before))
                       << " code " << testing::PrintToString(std::string(code)) << " text "
                       << testing::PrintToString(std::string(text)));
          std::string pieces;
          SpacedTextAppender one(pieces, forms[f]);
          one.Append(before);
          one.Append("\x1F");
          one.Append(code);
          one.Append(text);
          one.Append("z");
          one.Finish();
          std::string whole;
          SpacedTextAppender other(whole, forms[f]);
          other.Append(before);
          other.AppendSubfield(code, text);
          other.Append("z");
          other.Finish();
          ASSERT_EQ(whole, pieces);
        }
      }
    }
  }
}

} // namespace
} // namespace vellum
