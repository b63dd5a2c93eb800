// Unescaping XML text into record text: the entity table, numeric character references, line
// ends and no-break spaces; and the nearer of two found positions.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/peer_programs.h"
#include "support/record_state.h"
#include "support/utf8_text.h"
#include "xml/xml_unescape.h"

namespace vellum {
namespace {

using test_support::Utf8Of;

// One input and the exact octets expected for it. Combining marks are written as code points of
// their own, so a precomposed letter does not match a decomposed one.
struct Case {
  std::string in;
  std::string out;
};

// One record in UTF-8 mode serves a whole table of cases: the operation keeps no state of its
// own between calls.
class XmlUnconditionTextTest : public ::testing::Test {
protected:
  // The mode has to be on before any call, because outside it the text comes back as it went in.
  // gtest builds a new fixture for each TEST_F, so a test that turns it off does not affect the
  // others.
  XmlUnconditionTextTest() { PartOf<CharacterSetState>(record_).Utf8Mode = true; }

  // The flag decides only about numeric references that are no key of the entity table. Keys, line
  // ends and no-break spaces are treated alike with and without it.
  std::string Unescaped(const std::string &text, bool translateUnknown) {
    return record_.XmlUnconditionText(text, translateUnknown);
  }

  // Calls within one test share this record, and the character object that a hexadecimal reference
  // sets stays behind on it after the call.
  Utf8MarcRecordClass record_;
};

// One text for each kind of change the operation can make: a key, numeric references, line ends
// and the two octets of a no-break space. With the mode off none of them may happen.
TEST_F(XmlUnconditionTextTest, OutsideUtf8ModeTextComesBackUnchanged) {
  PartOf<CharacterSetState>(record_).Utf8Mode = false;
  for (const std::string text : {"a&amp;b", "&Aacute;&#x41;", "a\r\nb",
                                 "a\xC2\xA0"
                                 "b"}) {
    for (const bool translate : {true, false}) {
      SCOPED_TRACE(text + (translate ? " with the flag" : " without the flag"));
      EXPECT_EQ(Unescaped(text, translate), text);
    }
  }
}

TEST_F(XmlUnconditionTextTest, TableKeysAreReplacedWhateverTheFlag) {
  // References are read from right to left. In "&amp&lt" the second one becomes "<" first; "<"
  // ends no reference, so the name to its left is "amp<", which is no key, and it stays. In
  // "&amp;lt;" the new "&" lies behind the reading position, so "&lt;" is left as text.
  const std::vector<Case> cases = {
      {"a&amp;b", "a&b"},
      {"&lt;x&gt;", "<x>"},
      {"&quot;&apos;", "\"'"},
      // Each reference once: what a replacement gives is not read again.
      {"&amp;lt;", "&lt;"},
      // Letters with a diacritic are decomposed; an alias gives what its name gives.
      {"&Aacute;", "A" + Utf8Of(0x0301)},
      {"&#193;", "A" + Utf8Of(0x0301)},
      {"&Uuml;", "U" + Utf8Of(0x0308)},
      {"&euml;", "e" + Utf8Of(0x0308)},
      {"&Igrave;", "I" + Utf8Of(0x0300)},
      {"&ccedil;", "c" + Utf8Of(0x0327)},
      {"&bull;", Utf8Of(0x2022)},
      {"&prime;", Utf8Of(0x2032)},
      {"&#8764;", Utf8Of(0x223C)},
      {"&ne;", Utf8Of(0x2260)},
      {"&thetasym;", Utf8Of(0x03D1)},
      {"&Xi;&xi;", Utf8Of(0x039E) + Utf8Of(0x03BE)},
      // The record's own forms.
      {"&nbsp;", " "},
      {"&#8195;", " "},
      {"a&shy;b", "ab"},
      {"&#173;", ""},
      {"&ndash;&#8722;", "--"},
      {"&mdash;", "--"},
      {"&rsquo;&lsquo;&#8222;&laquo;", "\"\"\"\""},
      {"&lsaquo;&#8250;", "''"},
      {"&frasl;", "/"},
      {"&frac14;&frac12;&frac34;", "1/41/23/4"},
      {"&times;", "x"},
      {"&ETH;&#208;", Utf8Of(0x0110) + Utf8Of(0x0110)},
      {"&eth;", Utf8Of(0x00F0)},
      {"&acute;&#184;&macr;&uml;",
       Utf8Of(0x0301) + Utf8Of(0x0327) + Utf8Of(0x0304) + Utf8Of(0x0308)},
      // A blank ends a reference and stays once; so does the end of the text.
      {"one &amp two", "one & two"},
      {"one &amp", "one &"},
      {"&lt &amp", "< &"},
      // No end character: the name runs on into the next reference.
      {"&amp&lt", "&amp<"},
  };
  for (const Case &c : cases) {
    for (const bool translate : {true, false}) {
      SCOPED_TRACE(c.in + (translate ? " with the flag" : " without the flag"));
      EXPECT_EQ(Unescaped(c.in, translate), c.out);
    }
  }
}

TEST_F(XmlUnconditionTextTest, NamesOutsideTheTableStayWhateverTheFlag) {
  // The whole name must match, with upper and lower case kept apart: "ampx" is not read as "amp"
  // and "AMP" is no key. A sign is no digit, so "&#-5;" and "&#+65;" stay even with the flag. In
  // "&xyz;" the x could open a hexadecimal form, but y is no digit of it.
  for (const std::string text :
       {"&AMP;", "&Amp;",
        // Names of HTML 4.01 the table leaves out.
        "&Alpha;", "&euro;", "&circ;", "&tilde;", "&Scaron;", "&yuml;", "&weierp;",
        // An empty name, a lone ampersand, a name that runs into the next word.
        "&;", "a & b", "ab&", "&", "AT&T stock", "&ampx;",
        // Numeric forms with a character that is no digit of their base.
        "&#65x;", "&#x4G;", "&#-5;", "&xyz;", "&#+65;"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Unescaped(text, false), text);
    EXPECT_EQ(Unescaped(text, true), text);
  }
}

TEST_F(XmlUnconditionTextTest, NumericReferencesAreReplacedOnlyWithTheFlag) {
  // Table keys are compared as text. "&#193;" is a key and gives the decomposed letter, while
  // "&#0193;" and "&#xC1;" miss it and are converted as the number 193 to the precomposed U+00C1.
  // "&#220;" takes the same way because Uuml has no alias. In "&# ;" the blank ends a reference
  // without digits, which goes, and " ;" is left.
  const std::vector<Case> cases = {
      {"&#x41;", "A"},
      {"&#X41;", "A"},
      {"&x41;", "A"},
      {"&X41;", "A"},
      {"&#65;", "A"},
      {"&#x6a;", "j"},
      // Written forms that are no alias give the precomposed character.
      {"&#xC1;", Utf8Of(0x00C1)},
      {"&#220;", Utf8Of(0x00DC)},
      {"&#0193;", Utf8Of(0x00C1)},
      {"&#x0000041;", "A"},
      // A no-break space or line feed a reference gives stays.
      {"a&#160;b", "a\xC2\xA0"
                   "b"},
      {"a&#10;b", "a\nb"},
      {"a&#13;&#9;b", "a\r\tb"},
      // Without its semicolon at the end of the text, or before a blank.
      {"x&#x41", "xA"},
      {"&#x41 b", "A b"},
      // No digits at all: the reference is removed.
      {"a&#x;b", "ab"},
      {"a&#X;b", "ab"},
      {"a&#;b", "ab"},
      {"a&x;b", "ab"},
      {"a&X;b", "ab"},
      {"&# ;", " ;"},
      // Beyond U+FFFF: the four-octet form.
      {"&#x1F600;", Utf8Of(0x1F600)},
      {"&#128512;", Utf8Of(0x1F600)},
      {"&#x10FFFF;", Utf8Of(0x10FFFF)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Unescaped(c.in, true), c.out);
    // The same texts come back untouched without the flag, which shows that none of them is a key
    // of the table.
    EXPECT_EQ(Unescaped(c.in, false), c.in);
  }
}

// These are refused as a reference even with the flag on, and the reference stays in the text
// letter for letter instead of being dropped. That keeps a delimiter or terminator from entering
// the record as structure.
TEST_F(XmlUnconditionTextTest, CodesThatMayNotEnterRecordTextStayAsWritten) {
  // Delimiter, terminators and other C0 controls, DEL, surrogates, and no character at all.
  for (const std::string text :
       {"&#31;", "&#x1F;", "&#x1e;", "&#29;", "&#0;", "&#x0;", "&#x00;", "&#8;", "&#127;", "&#x7F;",
        "&#xD800;", "&#56319;", "&#xDFFF;", "&#x110000;", "&#1114112;",
        "&#99999999999999999999999;", "&#xFFFFFFFFFFFFFFFFFFFF41;"}) {
    SCOPED_TRACE(text);
    // The letters on both sides show that a refused reference takes nothing of its surroundings
    // with it. The last two numbers do not fit in 64 bits, so the range check must also hold for
    // values that would overflow.
    EXPECT_EQ(Unescaped("a" + text + "b", true), "a" + text + "b");
  }
}

TEST_F(XmlUnconditionTextTest, LineEndsAreRemovedAndNoBreakSpacesBecomeBlanks) {
  // The order of steps shows in these cases. Line ends of the text go first: "&amp\n;b" is read as
  // "&amp;b" and gives "&b". No-break spaces are matched after the references, so an octet C2 and
  // an octet A0 that meet when "&shy;" vanishes become a blank. A no-break space written as
  // "&#160;" is kept all the same, as the numeric cases show, so a plain replacement over the
  // finished text would not do.
  const std::vector<Case> cases = {
      {"a\r\nb", "ab"},
      {"\na\rb\n", "ab"},
      {"a\xC2\xA0"
       "b",
       "a b"},
      {"a\xC2", "a\xC2"},
      {"\xC2"
       "b",
       "\xC2"
       "b"},
      {"\xC3\xA9\xC2\xC2\xA0", "\xC3\xA9\xC2 "},
      // Pairs that come together once the octets between them are gone.
      {"a\xC2\r\n\xA0", "a "},
      {"\xC2&shy;\xA0", " "},
      // A line feed of the text has gone before the reference to its left is read.
      {"&amp\nb", "&ampb"},
      {"&amp\n;b", "&b"},
  };
  for (const Case &c : cases) {
    for (const bool translate : {true, false}) {
      SCOPED_TRACE(c.in + (translate ? " with the flag" : " without the flag"));
      EXPECT_EQ(Unescaped(c.in, translate), c.out);
    }
  }
}

TEST_F(XmlUnconditionTextTest, WhatAReplacementGivesEndsTheReferenceBeforeIt) {
  // Reading from the right, "&#59;" first becomes ";", which then closes the "&amp" before it. A
  // line feed or blank from a reference ends the name too, but stays in the text. The last case
  // runs: "&#x20;" to a blank, "&gt" to ">", "&#x3B;" to ";", and "&lt;" to "<". An "&" that a
  // reference gives does not start a new one.
  const std::vector<Case> cases = {
      {"&amp&#59;", "&"},    {"&amp&#10;b", "&\nb"}, {"&amp&#32;b", "& b"},
      {"&#x26;lt;", "&lt;"}, {"&#38;#65;", "&#65;"}, {"&lt&#x3B;&gt&#x20;", "<> "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Unescaped(c.in, true), c.out);
  }
}

TEST_F(XmlUnconditionTextTest, TextsOfAnyLengthAndReferenceCount) {
  // Far more references than a 16-bit counter can hold, with table keys and numeric ones in turn,
  // so positions and counts have to be kept in wider types.
  constexpr std::size_t kReferences = 100000;
  std::string text;
  std::string expected;
  for (std::size_t i = 0; i < kReferences; ++i) {
    text += i % 2 == 0 ? "&amp;" : "&#x41;";
    expected += i % 2 == 0 ? "&" : "A";
  }
  EXPECT_EQ(Unescaped(text, true), expected);

  // Ampersands with no end character anywhere after them.
  const std::string ampersands(kReferences, '&');
  // A search to the end of the text from each ampersand would take about 100000 * 100000 / 2 =
  // 5000 million steps. No time is asserted, so a return to such a search shows as a very slow
  // test.
  EXPECT_EQ(Unescaped(ampersands, true), ampersands);
  // The leading zeros do not change the value 0x41, so a number must be refused for its size and
  // not for its count of digits.
  const std::string longName = "&#x" + std::string(kReferences, '0') + "41;";
  EXPECT_EQ(Unescaped("a" + longName + "b", true), "aAb");
}

// Callers can see a side effect of the operation: a hexadecimal reference leaves its character in
// the record's character object. Reading goes from right to left, so of "&#x42;&#xE9;&#67;" it is
// the B of the first reference that remains.
TEST_F(XmlUnconditionTextTest, HexadecimalReferenceLeavesItsCharacterCurrent) {
  Utf8MarcRecordClass &record = record_;
  // The leftmost hexadecimal reference is the last one read.
  EXPECT_EQ(record.XmlUnconditionText("&#x42;&#xE9;&#67;", true), "B\xC3\xA9"
                                                                  "C");
  // An ASSERT, because the next lines follow the pointer.
  ASSERT_NE(PartOf<CharacterObjects>(record).CharObject, nullptr);
  EXPECT_EQ(PartOf<CharacterObjects>(record).CharObject->Utf8Char(), "B");
  EXPECT_EQ(PartOf<CharacterObjects>(record).CharObject->UcsHex(), "0042");

  // A decimal reference or a key leaves it as it was.
  record.XmlUnconditionText("&#68;&amp;", true);
  // The decimal 68 stands for D, so a B here proves that the decimal way does not touch the
  // object.
  EXPECT_EQ(PartOf<CharacterObjects>(record).CharObject->Utf8Char(), "B");
}

TEST_F(XmlUnconditionTextTest, LettersAndSymbolsAreTheRecordsNamedCharacters) {
  Utf8MarcRecordClass &record = record_;
  // Ties the entity table to the characters that the record's own methods return, so that a change
  // in one place and not in the other is noticed. "&ETH;" belongs with the upper case D with
  // stroke, as the key test also expects, while "&eth;" has a character of its own.
  const std::vector<Case> cases = {
      {"&Agrave;", "A" + record.MarcGrave()},
      {"&Aacute;", "A" + record.MarcAcute()},
      {"&acute;", record.MarcAcute()},
      {"&ocirc;", "o" + record.MarcCircumflex()},
      {"&Ntilde;", "N" + record.MarcTilde()},
      {"&macr;", record.MarcMacron()},
      {"&ouml;", "o" + record.MarcUmlaut()},
      {"&uml;", record.MarcUmlaut()},
      {"&Aring;", "A" + record.MarcAngstrom()},
      {"&aring;", "a" + record.MarcAngstrom()},
      {"&Ccedil;", "C" + record.MarcCedilla()},
      {"&cedil;", record.MarcCedilla()},
      {"&AElig;", record.MarcAEUpper()},
      {"&aelig;", record.MarcAELower()},
      {"&ETH;", record.MarcDSlashUpper()},
      {"&eth;", record.MarcEth()},
      {"&Oslash;", record.MarcOSlashUpper()},
      {"&oslash;", record.MarcOSlashLower()},
      {"&THORN;", record.MarcThornUpper()},
      {"&thorn;", record.MarcThornLower()},
      {"&copy;", record.MarcCopyright()},
      {"&reg;", record.MarcRegistered()},
      {"&deg;", record.MarcDegree()},
      {"&plusmn;", record.MarcPlusMinus()},
      {"&pound;", record.MarcBritishPound()},
      {"&iexcl;", record.MarcExclamationInverted()},
      {"&iquest;", record.MarcQuestionInverted()},
      {"&middot;", record.MarcDotMiddle()},
      {"&sup1;", record.MarcSuperscript1()},
      {"&sup2;", record.MarcSuperscript2()},
      {"&sup3;", record.MarcSuperscript3()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.in);
    // With the flag off only the table can supply the result.
    EXPECT_EQ(record.XmlUnconditionText(c.in, false), c.out);
  }
}

// The HTML 4.01 entity list as Python's html.entities gives it: name, code, and the code
// points of the character's canonical decomposition.
std::map<std::string, std::vector<char32_t>> PythonHtml401Entities() {
  int status = 0;
  // Each line of output holds a name, its code in decimal and then the code points of the NFD
  // form, as in "Aacute 193 65 769". A character that does not decompose is repeated: "amp 38 38".
  const std::string out = test_support::CommandOutput(
      "python3 -c \"import html.entities as h, unicodedata as u\n"
      "for n, c in sorted(h.name2codepoint.items()):\n"
      "    print(n, c, *[ord(x) for x in u.normalize('NFD', chr(c))])\"",
      status);
  EXPECT_EQ(status, 0) << "python3 could not list the entities";
  std::map<std::string, std::vector<char32_t>> entities;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string name;
    fields >> name;
    unsigned long code = 0;
    // Reads until the line has no more numbers. Element 0 is the code itself and the rest is the
    // decomposition, so every name that was printed has at least two elements.
    while (fields >> code)
      entities[name].push_back(static_cast<char32_t>(code));
  }
  return entities;
}

// Builds the intended table from Python's list and the three sets of exceptions below, then
// compares it with the real one in both directions. A deliberate change to the table has to be
// entered in these sets, and the totals adjusted with it.
TEST(XmlEntityTableTest, AgreesWithTheHtml401ListOfPythonAndItsIntendedDifferences) {
  VELLUM_NEED_PROGRAM("python3", "python3");
  const auto python = PythonHtml401Entities();
  ASSERT_EQ(python.size(), 252u) << "HTML 4.01 has 252 entity names";

  // HTML names that are no keys at all, neither by name nor by number.
  const std::set<std::string> leftOut = {"Alpha", "Prime", "Scaron", "scaron", "Yuml",
                                         "yuml",  "circ",  "tilde",  "euro",   "weierp"};
  // Names whose decimal form is no key. With the flag such a number is converted directly, which
  // can give another result than the name: "&Uuml;" gives U and a combining mark, "&#220;" the
  // precomposed letter.
  const std::set<std::string> withoutAlias = {
      "amp",    "apos",   "brvbar", "bull",  "cent",   "curren", "deg",   "divide",
      "frac12", "frac14", "frac34", "ge",    "gt",     "hellip", "iexcl", "iquest",
      "lt",     "macr",   "mdash",  "micro", "middot", "nbsp",   "para",  "permil",
      "plusmn", "pound",  "prime",  "quot",  "reg",    "sect",   "sup1",  "sup2",
      "sup3",   "szlig",  "THORN",  "times", "trade",  "uml",    "Uuml",  "yen"};
  // Names that give something other than their own character or its decomposition. Their decimal
  // aliases, where they have one, follow the same text.
  const std::map<std::string, std::string> differences = {{"acute", Utf8Of(0x0301)},
                                                          {"cedil", Utf8Of(0x0327)},
                                                          {"macr", Utf8Of(0x0304)},
                                                          {"uml", Utf8Of(0x0308)},
                                                          {"ETH", Utf8Of(0x0110)},
                                                          {"nbsp", " "},
                                                          {"ensp", " "},
                                                          {"emsp", " "},
                                                          {"thinsp", " "},
                                                          {"shy", ""},
                                                          {"ndash", "-"},
                                                          {"minus", "-"},
                                                          {"mdash", "--"},
                                                          {"frasl", "/"},
                                                          {"frac14", "1/4"},
                                                          {"frac12", "1/2"},
                                                          {"frac34", "3/4"},
                                                          {"times", "x"},
                                                          {"lsquo", "\""},
                                                          {"rsquo", "\""},
                                                          {"sbquo", "\""},
                                                          {"ldquo", "\""},
                                                          {"rdquo", "\""},
                                                          {"bdquo", "\""},
                                                          {"laquo", "\""},
                                                          {"raquo", "\""},
                                                          {"lsaquo", "'"},
                                                          {"rsaquo", "'"}};

  std::map<std::string, std::string> expected;
  std::size_t decomposed = 0;
  // Enters one name and, unless it is listed without one, its decimal alias under the same
  // replacement. An entry in the differences goes before the decomposition, and that before the
  // character itself.
  auto add = [&](const std::string &name, char32_t code, const std::vector<char32_t> &nfd) {
    std::string replacement;
    if (const auto found = differences.find(name); found != differences.end()) {
      replacement = found->second;
    } else if (code >= 0xC0 && code <= 0xFF && nfd.size() > 1) {
      // The range check matters: U+2260 of "ne" also has a decomposition, but lies above 0xFF and
      // is expected whole.
      ++decomposed;
      for (const char32_t part : nfd)
        replacement += Utf8Of(part);
    } else {
      replacement = Utf8Of(code);
    }
    expected[name] = replacement;
    if (!withoutAlias.contains(name))
      expected["#" + std::to_string(code)] = replacement;
  };
  for (const auto &[name, codes] : python) {
    // The first number is passed as the code and the others as the decomposition, the split that
    // the reading function laid down.
    if (!leftOut.contains(name))
      add(name, codes.at(0), {codes.begin() + 1, codes.end()});
  }
  // HTML 4.01 has no "apos", so Python's list does not bring it.
  add("apos", U'\'', {U'\''});
  // The range C0 to FF has 64 characters. Two signs and nine letters such as the ligatures, eth
  // and thorn do not decompose, and "yuml" is left out: 64 - 11 - 1 = 52.
  EXPECT_EQ(decomposed, 52u);
  // 252 names less the 10 left out, plus "apos", make 243. Of these 40 have no alias, so 203
  // decimal keys are added: 243 + 203 = 446.
  EXPECT_EQ(expected.size(), 446u);

  for (const auto &[key, replacement] : expected) {
    SCOPED_TRACE(key);
    EXPECT_EQ(xml::XmlEntityReplacement(key), replacement);
  }
  // With the size equal and every row an expected key, the table can hold neither an extra row nor
  // a key twice.
  EXPECT_EQ(xml::XmlEntityTable().size(), expected.size());
  for (const xml::EntityRow &row : xml::XmlEntityTable())
    EXPECT_TRUE(expected.contains(std::string(row.key))) << row.key << " is no intended key";
}

TEST(LesserNonZeroTest, GivesTheNearerOfTwoFoundPositions) {
  struct Positions {
    Long first;
    Long second;
    Long nearer;
  };
  // Zero means not found, so it loses against any other position, and two zeros give zero. A
  // negative number is no such mark: it is compared as it stands, and -1 comes before 3.
  const Positions cases[] = {{0, 0, 0}, {0, 5, 5}, {5, 0, 5},   {3, 5, 3},
                             {5, 3, 3}, {4, 4, 4}, {-1, 3, -1}, {3, -1, -1}};
  Utf8MarcRecordClass record;
  for (const Positions &c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + ", " + std::to_string(c.second));
    EXPECT_EQ(record.LesserNonZero(c.first, c.second), c.nearer);
  }
}

} // namespace
} // namespace vellum
