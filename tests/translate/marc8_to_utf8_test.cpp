#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/combining_mark_queue.h"
#include "translate/marc8_to_utf8.h"

namespace vellum {
namespace {

// A text given in pieces is taken for its own translation exactly when the field translator,
// given the whole text, leaves it as it is: both sides of the answer, and a reference that only
// the joined pieces form.
TEST(Marc8ToUtf8Test, PiecesTranslateToThemselvesAsTheWholeDoes) {
  const struct {
    std::vector<std::string> pieces;
    bool own;
  } cases[] = {
      {{"\x1F", "a", "Plain title /"}, true},
      {{"\x1F", "a", "AT&T ", "\x1F", "b", "#1"}, true},
      {{}, true},
      {{"\x1F", "a",
        "caf\xE2"
        "e"},
       false},                                    // a MARC-8 mark
      {{"\x1F", "a", "x\x1B(Nx"}, false},         // an escape
      {{"\x1F", "a", "&#x41;"}, false},           // a reference in one piece
      {{"\x1F", "&", "#x41;"}, false},            // a reference the code and text form
      {{"\x1F", "a", "one\x1Etwo"}, false},       // an octet below 1F
      {{"\x1F", "a", "tilde ~ and \x7F"}, false}, // DEL
      // Pieces of eight octets and more, and the short ones filled up to eight, with the octet
      // that decides in each place a word can hold it.
      {{"Vol. #12 of a long running series, no. 3"}, true},
      {{"Five.", "Seven.."}, true},
      {{"Fiv\xE2"
        "e"},
       false},
      {{"Long enough text \xE2"
        "e and more"},
       false},
      {{"1234567&#x41; in a long piece"}, false}, // "&" ends one word, "#" opens the next
      {{"A long piece ending in &", "#x41; and on"}, false},
      {{"A long piece ending in &", "\x1F", "#x41; and on"}, true},
      {{"Eleven oct\x7F"}, false}, // the last octet, in the last eight
      {{"Nine one\x1E"}, false},   // the last octet, after one word
      {{"Twenty octets of text \x1B(N"}, false},
  };
  for (const auto &c : cases) {
    std::string whole;
    marc8::OwnTranslationScan scan;
    for (const std::string &piece : c.pieces) {
      scan.Add(piece);
      whole += piece;
    }
    SCOPED_TRACE(whole);
    EXPECT_EQ(scan.Holds(), c.own);
    std::string out;
    combining_marks::MarkQueue marks;
    bool error = false;
    const bool translated = marc8::TranslateFieldText(whole, {false}, out, marks, error);
    EXPECT_EQ(translated, !c.own);
  }
}

// The tags whose nonfiling count the translation checks, by format.
TEST(Marc8ToUtf8Test, TagsThatCountNonfilingCharacters) {
  const struct {
    const char *format;
    const char *tag;
    bool counts;
  } cases[] = {
      {"B", "245", true},  {"B", "130", true},   {"B", "830", true}, {"B", "100", false},
      {"B", "24", false},  {"B", "2450", false}, {"A", "130", true}, {"A", "245", false},
      {"H", "245", false}, {"S", "222", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + c.tag);
    EXPECT_EQ(marc8::CountsNonfilingCharacters(c.format, c.tag), c.counts);
  }
}

} // namespace
} // namespace vellum
