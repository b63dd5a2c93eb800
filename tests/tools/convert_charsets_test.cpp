// `vellumcrafter convert` and character sets: standard MARC-8 read unless a set is named, each
// record written in the set it was read in unless one is named, the XML forms held in UTF-8, and
// every character of a UTF-8 record carried through when it is written in UTF-8.
#include "convert.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/user_preferences.h"
#include "support/convert_fixture.h"
#include "support/preference_file.h"
#include "support/record_builders.h"
#include "support/utf8_text.h"
#include "vellumcrafter/utf8_vellumcrafter.h"

namespace vellum::cli {
namespace {

using namespace test_support;

// Standard MARC-8: 0xC7 is eszett, 0xC8 the euro sign, 0xC3 the copyright mark; the "V" variant
// reads the same octets as superscripts.
const std::string kMarc8Title = "10" + kSf + "aStra\xC7" + "e 5\xC8 \xC3" + "2013";
const std::string kTitleInUtf8 = "Stra\xC3\x9F" + std::string("e 5\xE2\x82\xAC \xC2\xA9") + "2013";

std::string Marc8Book() {
  return BuildRecordText(kBookLeader, {{"001", "m8"}, {"008", Book008()}, {"245", kMarc8Title}});
}

// Characters that the load's decomposition would take apart or replace: eszett, an en dash,
// curly quotes, a no-break space, a soft hyphen, a precomposed letter (U+01E3) and e acute.
const std::string kUtf8Title = "10" + kSf + "aGro" + Utf8Of(0xDF) + "e " + Utf8Of(0x2013) + " " +
                               Utf8Of(0x201C) + "Zitat" + Utf8Of(0x201D) + Utf8Of(0xA0) + "Sil" +
                               Utf8Of(0xAD) + "be " + Utf8Of(0x1E3) + " caf" + Utf8Of(0xE9);

std::string Utf8Book() {
  return BuildRecordText(kUtf8BookLeader, {{"001", "u8"}, {"008", Book008()}, {"245", kUtf8Title}});
}

// What the class writes for a record text read and held as named, with the decomposition the
// preferences file allows (none in these tests' file: it is on).
std::string ClassWrites(const std::string &text, const std::string &in, const std::string &out) {
  Utf8Vellumcrafter object;
  object.CharacterSetIn(in);
  object.CharacterSetOut(out);
  object.MarcRecordIn(text);
  return object.MarcRecordOut();
}

// No user's preference reaches the runs: decomposition is on unless the tool says not.
class ConvertCharsetsTest : public ConvertFixtureWithoutPreferences {
protected:
  static Outcome Run(const std::vector<std::string> &files, const std::string &to,
                     const std::string &charsetIn = "", const std::string &charsetOut = "") {
    return Convert(files, to, charsetOut, charsetIn);
  }
};

// A MARC-8 record comes out of `--to marc` octet for octet as the class writes it read and held in
// standard MARC-8; a UTF-8 record as read and held in UTF-8, its characters as they came; a file
// mixing both gives each its own.
TEST_F(ConvertCharsetsTest, EachRecordIsWrittenInTheSetItWasReadIn) {
  const std::string marc8 = Marc8Book();
  const std::string utf8 = Utf8Book();
  // Both texts are written as a load and a write give them back: no octet changes.
  ASSERT_EQ(ClassWrites(marc8, "M", "M"), marc8);
  const Outcome mixed = Run({Write("mixed.mrc", marc8 + utf8 + marc8)}, "marc");
  EXPECT_EQ(mixed.status, 0);
  EXPECT_EQ(mixed.err, "");
  EXPECT_EQ(mixed.out, marc8 + utf8 + marc8);
}

// Without a set named, the displays show the octets of the record as it was read.
TEST_F(ConvertCharsetsTest, DisplaysShowEachRecordInItsOwnSet) {
  const std::string path = Write("two.mrc", Marc8Book() + Utf8Book());
  const Outcome raw = Run({path}, "raw");
  EXPECT_EQ(raw.status, 0);
  EXPECT_NE(raw.out.find("Stra\xC7"
                         "e 5\xC8 \xC3"
                         "2013"),
            std::string::npos);
  EXPECT_NE(raw.out.find(kUtf8Title.substr(4)), std::string::npos);
}

// The XML forms hold records in UTF-8: standard MARC-8 symbols become their characters, as yaz
// reads them, and a UTF-8 record's characters stay as they came.
TEST_F(ConvertCharsetsTest, MarcXmlCarriesEveryCharacter) {
  const Outcome xml = Run({Write("two.mrc", Marc8Book() + Utf8Book())}, "marcxml");
  EXPECT_EQ(xml.status, 0);
  EXPECT_NE(xml.out.find(">" + kTitleInUtf8 + "<"), std::string::npos) << xml.out;
  EXPECT_NE(xml.out.find(">" + kUtf8Title.substr(4) + "<"), std::string::npos) << xml.out;
  EXPECT_EQ(xml.out.find(Utf8Of(0x25C6)), std::string::npos);
}

// The variants, detection and the conversions into MARC-8 are there when asked for.
TEST_F(ConvertCharsetsTest, NamedSetsAreReadAndWrittenAsTheClassDoes) {
  const std::string marc8 = Marc8Book();
  const std::string utf8 = Utf8Book();
  // A variant record: 0xC3 beside a single-octet variant code (0xD2) is detected as "V".
  const std::string variant = BuildRecordText(kBookLeader, {{"001", "v"},
                                                            {"245", "10" + kSf +
                                                                        "a\xC3"
                                                                        "1990 \xD2"}});
  const struct {
    const char *name;
    std::string text;
    std::string to;
    std::string in;
    std::string out;
    std::string expected;
  } cases[] = {
      {"read as V, written in its own set", marc8, "marc", "V", "", ClassWrites(marc8, "V", "V")},
      {"detected as V, written in it", variant, "marc", "U", "", ClassWrites(variant, "V", "V")},
      {"detected as M, written in it", marc8, "marc", "U", "", ClassWrites(marc8, "M", "M")},
      {"UTF-8 named for MARC-8", marc8, "marc", "", "U", ClassWrites(marc8, "M", "U")},
      // Into MARC-8 the load decomposes and substitutes, which is what fits the text in.
      {"UTF-8 into MARC-8", utf8, "marc", "", "M", ClassWrites(utf8, "M", "M")},
      {"UTF-8 into the V variant", utf8, "marc", "", "V", ClassWrites(utf8, "M", "V")},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = Run({Write("one.mrc", c.text)}, c.to, c.in, c.out);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, c.expected);
  }
  // Named for UTF-8 output, a UTF-8 record keeps its characters too.
  EXPECT_EQ(Run({Write("utf8.mrc", utf8)}, "marc", "", "U").out, utf8);
  // The variant is read only when named: its superscripts then reach the document.
  const Outcome asV = Run({Write("marc8.mrc", marc8)}, "marcxml", "V");
  EXPECT_NE(asV.out.find("Stra" + Utf8Of(0x2077) + "e 5" + Utf8Of(0x2078)), std::string::npos)
      << asV.out;
}

// Into MARC-8 every letter that MARC-8 holds leaves in MARC-8 form: a letter held in pieces as
// its base and marks, whatever block it comes from, the sharp s as itself; a base and a mark that
// MARC-8 holds as one letter as that letter. Only what no set holds is a reference.
TEST_F(ConvertCharsetsTest, LettersMarc8HoldsLeaveInMarc8Form) {
  const struct {
    const char *name;
    std::string utf8;
    std::string marc8;
  } cases[] = {
      {"Pinyin", "l" + Utf8Of(0x1D8) + "zi n" + Utf8Of(0x1DA),
       "l\xE8\xE2"
       "uzi n\xE8\xE9u"},
      {"ae with macron", "T" + Utf8Of(0x1E3) + Utf8Of(0x10D) + "hiu",
       "T\xE5\xB5\xE9"
       "chiu"},
      {"sharp s", "Stra" + Utf8Of(0xDF) + "e",
       "Stra\xC7"
       "e"},
      {"Vietnamese", "Vi" + Utf8Of(0x1EC7) + "t ng" + Utf8Of(0x1B0) + Utf8Of(0x1EDD) + "i",
       "Vi\xF2\xE3"
       "et ng\xBD\xE1\xBC"
       "i"},
      {"ALA-LC romanization", "Mu" + Utf8Of(0x1E25) + "ammad",
       "Mu\xF2"
       "hammad"},
      {"Greek", Utf8Of(0x1F04), "\xFE\xE2\x1Bga\x1Bs"},
      {"alef with hamza below, decomposed", Utf8Of(0x627) + Utf8Of(0x655), "\x1B(3E\x1B(B"},
      {"o with horn, decomposed", "o" + Utf8Of(0x31B), "\xBC"},
      {"ezh with caron, which no set holds", Utf8Of(0x1EF) + "a", "&#x01ef;a"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string utf8 = BuildRecordText(
        kUtf8BookLeader, {{"001", "p"}, {"008", Book008()}, {"245", "10" + kSf + "a" + c.utf8}});
    const Outcome outcome = Run({Write("one.mrc", utf8)}, "marc", "U", "M");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find(kSf + "a" + c.marc8 + "\x1E"), std::string::npos)
        << Shown(outcome.out);
  }
}

// Into MARC-8 no letter is lost and no mark lands on another letter: Hangul given as conjoining
// jamo leaves as the EACC syllables they compose; the double marks of romanization as the halves
// MARC-8 holds, one before each letter; a mark on a letter no set holds as its own reference
// right after that letter's; and every character MARC-8 cannot hold, the no-break space and soft
// hyphen among them, as its reference, while the typographic characters keep their ASCII
// substitutes. Read back, every character is there, on its own letter. Where the user keeps text as
// it came, the same holds.
TEST_F(ConvertCharsetsTest, NoLetterIsLostOrPutOnAnotherBaseOnTheWayIntoMarc8) {
  const struct {
    const char *name;
    std::string utf8;
    std::string marc8;
    std::string readBack;
  } cases[] = {
      {"Korean as conjoining jamo",
       Utf8Of(0x1112) + Utf8Of(0x1161) + Utf8Of(0x11AB) + Utf8Of(0x1100) + Utf8Of(0x116E) +
           Utf8Of(0x11A8) + Utf8Of(0x110B) + Utf8Of(0x1165),
       "\x1B$1o\\eoIooUD\x1B(B", Utf8Of(0xD55C) + Utf8Of(0xAD6D) + Utf8Of(0xC5B4)},
      {"a ligature tie", "I" + Utf8Of(0x361) + "Uri" + "i" + Utf8Of(0x306), "\xEBI\xECUri\xE6i",
       "I" + Utf8Of(0xFE20) + "U" + Utf8Of(0xFE21) + "rii" + Utf8Of(0x306)},
      {"a double tilde", "n" + Utf8Of(0x360) + "g", "\xFAn\xFBg",
       "n" + Utf8Of(0xFE22) + "g" + Utf8Of(0xFE23)},
      {"an acute on open o", "Ak" + Utf8Of(0x254) + Utf8Of(0x301), "Ak&#x0254;&#x0301;",
       "Ak" + Utf8Of(0x254) + Utf8Of(0x301)},
      {"the no-break space, soft hyphen, broken bar, spacing acute and cedilla, a C1 control",
       "a" + Utf8Of(0xA0) + "b" + Utf8Of(0xAD) + "c" + Utf8Of(0xA6) + "d" + Utf8Of(0xB4) + "e" +
           Utf8Of(0xB8) + "f" + Utf8Of(0x85) + "g",
       "a&#x00a0;b&#x00ad;c&#x00a6;d&#x00b4;e&#x00b8;f&#x0085;g",
       "a" + Utf8Of(0xA0) + "b" + Utf8Of(0xAD) + "c" + Utf8Of(0xA6) + "d" + Utf8Of(0xB4) + "e" +
           Utf8Of(0xB8) + "f" + Utf8Of(0x85) + "g"},
  };
  for (const bool bypassed : {false, true}) {
    SCOPED_TRACE(bypassed ? "kept as it came" : "decomposed");
    preferences_->Write(bypassed ? kBypassDecomposition : "");
    for (const char *set : {"M", "V", "O"}) {
      SCOPED_TRACE(set);
      for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string utf8 =
            BuildRecordText(kUtf8BookLeader,
                            {{"001", "p"}, {"008", Book008()}, {"245", "10" + kSf + "a" + c.utf8}});
        const Outcome written = Run({Write("one.mrc", utf8)}, "marc", "U", set);
        EXPECT_EQ(written.status, 0) << written.err;
        EXPECT_NE(written.out.find(kSf + "a" + c.marc8 + "\x1E"), std::string::npos)
            << Shown(written.out);
        const Outcome read = Run({Write("marc8.mrc", written.out)}, "marc", set, "U");
        EXPECT_EQ(read.status, 0) << read.err;
        EXPECT_NE(read.out.find(kSf + "a" + c.readBack + "\x1E"), std::string::npos)
            << Shown(read.out);
      }
    }
  }
  // The typographic characters keep the substitutes the load puts in: dashes, quotation marks and
  // the ellipsis in ASCII, Windows-1252's trade mark sign as "[TM]".
  preferences_->Write("");
  const std::string typographic = BuildRecordText(
      kUtf8BookLeader, {{"001", "t"},
                        {"245", "10" + kSf + "aa" + Utf8Of(0x2013) + "b" + Utf8Of(0x201C) + "c" +
                                    Utf8Of(0x201D) + Utf8Of(0x2026) + Utf8Of(0x99)}});
  const Outcome written = Run({Write("t.mrc", typographic)}, "marc", "U", "M");
  EXPECT_NE(written.out.find(kSf + "aa-b\"c\"...[TM]\x1E"), std::string::npos)
      << Shown(written.out);
}

// The tool answers the decomposition preference for the run alone, whatever the user's file says,
// and puts the handler it found back.
TEST_F(ConvertCharsetsTest, ToolAnswersTheDecompositionPreferenceForItsRunOnly) {
  preferences_->Write("[Preferences]\nBypassAutoDecompose=FALSE\n");
  const Outcome kept = Run({Write("utf8.mrc", Utf8Book())}, "marc");
  EXPECT_EQ(kept.out, Utf8Book());
  EXPECT_EQ(platform::ReadUserPreference("Preferences", "BypassAutoDecompose"), "FALSE");
  // A host's own handler stays: the run answers the decomposition preference itself, without
  // asking it, and the handler is in place again after the run.
  int asked = 0;
  const platform::UserPreferenceHandler host = [&asked](const std::string &, const std::string &) {
    ++asked;
    return std::optional<std::string>("from the host");
  };
  const platform::UserPreferenceHandler before = platform::SetUserPreferenceHandler(host);
  const Outcome xml = Run({Write("utf8.mrc", Utf8Book())}, "marcxml");
  EXPECT_NE(xml.out.find(">" + kUtf8Title.substr(4) + "<"), std::string::npos) << xml.out;
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(platform::ReadUserPreference("Preferences", "BypassAutoDecompose"), "from the host");
  EXPECT_EQ(asked, 1);
  platform::SetUserPreferenceHandler(before);
}

} // namespace
} // namespace vellum::cli
