// The leader and 008 block in column mnemonics: the authority block, the bibliographic block
// whose sub-block leader/06 chooses, the borrowed holdings block and the raw 008 block.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "display/fixed_field_blocks.h"
#include "record/utf8_marc_record.h"
#include "support/marc_fields.h"
#include "support/record_state.h"

namespace vellum {
namespace {

namespace fs = std::filesystem;
using display::FixedFieldSource;

const fs::path kRecords = fs::path(VELLUM_CORPUS_DIR) / "records";

const std::string kCrLf = "\r\n";
// The blank is part of the line end: in RTF it closes the control word and isn't printed. Without
// it, "\par" followed by "SRC" would be read as one unknown word.
const std::string kPar = "\\par ";

// Every position of this 008 holds a different character, so a value taken from the wrong
// position shows: 00-09 the digits, 10-35 "A"-"Z", 36-39 "a"-"d".
const std::string k008 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcd";

// A leader with the type of record and bibliographic level given; STAT is "n", CHAR "k",
// E/LVL "E" and DCF "D".
std::string LeaderOf(char type, char level) {
  // Octets count from 0: STAT is read at 05, the type at 06, the level at 07, CHAR at 09, E/LVL at
  // 17 and DCF at 18. The "h" at 08 appears in no expected block, so reading one octet too early
  // for CHAR would show.
  std::string leader = "00000n??hk2200000ED 4500";
  leader[6] = type;
  leader[7] = level;
  return leader;
}

// Builds one block the way the tests need it. The line end and the RTF mode are separate arguments
// because they have separate effects: the "\par " line end turns on escaping of record values,
// while rtfMode alone decides the font switch in the authority block.
std::string Block(char formatLetter, std::string_view leader, std::string_view field008,
                  std::string_view lineEnd = kCrLf, bool rtfMode = false) {
  const FixedFieldSource source{leader, field008, lineEnd, rtfMode, lineEnd == kPar};
  // The text already in the string shows whether the function appends or overwrites. The seven
  // octets of "before|" are cut off again before the block is returned, so expected texts start at
  // the block itself.
  std::string out = "before|";
  display::AppendColumnMnemonicBlock(out, formatLetter, source);
  EXPECT_TRUE(out.starts_with("before|")) << "the block must be appended";
  return out.substr(7);
}

// The RT line of LeaderOf(type, level).
std::string RtLine(char type, char level) {
  // The leading blank belongs to the line. It stands first when there is no sub-block, and after
  // "FMT B " it gives the two blanks seen in "FMT B  RT a".
  return std::string(" RT ") + type + " BL " + level + " STAT n E/LVL E DCF D CHAR k";
}

// Runs through the types of record with one fixed 008. Type "a" gives S for levels b, i and s and
// B for c and m; "t" gives B, "m" D, "g", "k", "o" and "r" F, "c", "d", "i" and "j" M, "e" and "f"
// P, "b" and "p" U.
TEST(ColumnMnemonicBlockTest, SubBlockFollowsTheTypeOfRecord) {
  struct Case {
    char type;
    char level;
    std::string expected;
  };
  // Each letter or digit names its 008 position. PLACE FGH is 15-17, LANG Zab is 35-37, which
  // crosses from the capitals to the small letters, and SRC d is 39. DT/1 789A is 07-10 and DT/2
  // BCDE is 11-14.
  const std::string bLines = "SRC d PLACE FGH LANG Zab MOD c T/AUD M REPRO N D/CODE 6 DT/1 789A "
                             "DT/2 BCDE\r\n"
                             "CONT OPQR ILLUS IJKL GOVT S BIOG Y FEST U CONF T LITF X INDX V\r\n";
  // The serial lines have OA (33) where books have T/AUD, and read shared positions under other
  // names: 18 is FREQ here but the first octet of ILLUS in books, and 34 is SLE here but BIOG
  // there.
  const std::string sLines = "SRC d PLACE FGH LANG Zab MOD c OA X REPRO N D/CODE 6 DT/1 789A "
                             "DT/2 BCDE\r\n"
                             "CONT OPQR S/T L FREQ I REG J MED M GOVT S ISDS K CONF T SLE Y\r\n";
  // The computer file lines have no REPRO, and no line end follows the last value. The book and
  // serial blocks do end with one, so the expected strings must keep this difference.
  const std::string dLines =
      "SRC d PLACE FGH LANG Zab MOD c T/AUD M D/CODE 6 DT/1 789A DT/2 BCDE\r\n"
      "DF/TYP Q GOVT S";
  // Position 22 is shown twice, as T/AUD M and as the first octet of A/MAT MNOPQ (22-26). R/TIME
  // IJK is 18-20.
  const std::string fLines =
      "SRC d PLACE FGH LANG Zab MOD c T/AUD M D/CODE 6 DT/1 789A DT/2 BCDE\r\n"
      "T/MAT X TECH Y GOVT S A/MAT MNOPQ R/TIME IJK";
  // Music, maps and mixed materials start the SRC line with a blank, which books, serials,
  // computer files and visual materials don't have. The blank is part of the layout and must stay
  // in the expected text.
  const std::string mLines = " SRC d PLACE FGH LANG Zab MOD c T/AUD M REPRO N D/CODE 6 DT/1 789A "
                             "DT/2 BCDE\r\n"
                             "F/COMP IJ SCORE K A/MAT OPQRST L/TEXT UV";
  const std::string pLines = " SRC d PLACE FGH LANG Zab MOD c CM/TYP P D/CODE 6 DT/1 789A "
                             "DT/2 BCDE\r\n"
                             "BME MNO RELIEF IJKL SP/FORM XY GOVT S INDX V";
  // Mixed materials have this single line after the RT line, and it does end with a line end,
  // unlike the last line of the music and map blocks.
  const std::string uLines = " SRC d PLACE FGH LANG Zab MOD c REPRO N D/CODE 6 DT/1 789A "
                             "DT/2 BCDE\r\n";
  const auto with = [](char letter, char type, char level, const std::string &lines) {
    return std::string("FMT ") + letter + " " + RtLine(type, level) + "\r\n" + lines;
  };
  // A type without a sub-block loses the "FMT" part as well: the output is the RT line and its
  // line end, and nothing from the 008.
  const auto alone = [](char type, char level) { return RtLine(type, level) + "\r\n"; };
  const Case cases[] = {
      {'a', 'm', with('B', 'a', 'm', bLines)},
      {'a', 'c', with('B', 'a', 'c', bLines)},
      {'a', 's', with('S', 'a', 's', sLines)},
      {'a', 'b', with('S', 'a', 'b', sLines)},
      {'a', 'i', with('S', 'a', 'i', sLines)},
      // Only language material counts as serial.
      {'t', 's', with('B', 't', 's', bLines)},
      {'t', 'm', with('B', 't', 'm', bLines)},
      {'m', 'm', with('D', 'm', 'm', dLines)},
      {'g', 'm', with('F', 'g', 'm', fLines)},
      {'k', 'm', with('F', 'k', 'm', fLines)},
      {'o', 'm', with('F', 'o', 'm', fLines)},
      {'r', 'm', with('F', 'r', 'm', fLines)},
      {'c', 'm', with('M', 'c', 'm', mLines)},
      {'d', 'm', with('M', 'd', 'm', mLines)},
      {'i', 'm', with('M', 'i', 'm', mLines)},
      {'j', 'm', with('M', 'j', 'm', mLines)},
      {'e', 'm', with('P', 'e', 'm', pLines)},
      {'f', 'm', with('P', 'f', 'm', pLines)},
      {'b', 'm', with('U', 'b', 'm', uLines)},
      {'p', 'm', with('U', 'p', 'm', uLines)},
      // No sub-block: the RT line alone, compared as one octet.
      {'q', 'm', alone('q', 'm')},
      {' ', 'm', alone(' ', 'm')},
      {'A', 's', alone('A', 's')},
      {'z', 'm', alone('z', 'm')},
      {'|', 'm', alone('|', 'm')},
  };
  // The format letter passed is "B" throughout, so the letter expected after "FMT" can only come
  // from leader/06-07.
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string("leader/06-07 ") + c.type + c.level);
    EXPECT_EQ(Block('B', LeaderOf(c.type, c.level), k008), c.expected);
  }
}

// Every bibliographic format letter gets the same block: leader/06 alone chooses it.
TEST(ColumnMnemonicBlockTest, FormatLetterDoesNotChooseTheSubBlock) {
  const std::string leader = LeaderOf('a', 'm');
  const std::string books = Block('B', leader, k008);
  // Checks the reference block first and stops the test if it is wrong. Otherwise the loop could
  // pass by comparing equal but wrong blocks.
  ASSERT_TRUE(books.starts_with("FMT B  RT a BL m ")) << books;
  for (const char letter : std::string_view("DFMPSU")) {
    SCOPED_TRACE(std::string("format letter ") + letter);
    EXPECT_EQ(Block(letter, leader, k008), books);
  }
  EXPECT_TRUE(Block('M', LeaderOf('e', 'm'), k008).starts_with("FMT P  RT e "));
}

TEST(ColumnMnemonicBlockTest, AuthorityBlock) {
  const std::string leader = LeaderOf('z', ' ');
  // The authority block reads the same 008 by its own positions: ROM is 07, KIND 09, RULES 10,
  // NAME 14 and SUBJ 15. Its first line has no BL or DCF, and no line end follows RULES.
  const std::string lines = "SRC d ROM 7 MOD c UNIQUE W GOVT S S/SYS B D/I 6 NUM D S/TYP C\r\n"
                            "NAME E SUBJ F SER G KIND 9 H/ESTAB X T/EVAL T IP V RULES A";
  EXPECT_EQ(Block('A', leader, k008),
            "RT z STAT n E/LVL E CHAR k FMT A  LANG 8 SUBD H\r\n" + lines);
  // In RTF mode the block is set in the fixed-pitch font, switched on right before "RT".
  EXPECT_EQ(Block('A', leader, k008, kPar, true),
            "\\f1RT z STAT n E/LVL E CHAR k FMT A  LANG 8 SUBD H\\par "
            "SRC d ROM 7 MOD c UNIQUE W GOVT S S/SYS B D/I 6 NUM D S/TYP C\\par "
            "NAME E SUBJ F SER G KIND 9 H/ESTAB X T/EVAL T IP V RULES A");
  // The "\par " line end alone does not switch the font.
  EXPECT_TRUE(Block('A', leader, k008, kPar, false).starts_with("RT z "));
}

// The holdings block is the compact-label layout's.
TEST(ColumnMnemonicBlockTest, HoldingsBlock) {
  const std::string leader = LeaderOf('y', ' ');
  EXPECT_EQ(Block('H', leader, k008),
            "FMT H RT y STAT n E/LVL E CHAR k\r\n"
            "R/STAT 6 MTHD 7 DT/CAN 89AB G/RTN C S/RTN DEF CMPLT G LEND K REPOL L LAN MNO\r\n"
            "SEP/COMP P RPT/DT QRSTUV");
  // RTF mode changes only the line ends here. Unlike the authority block, the holdings block gets
  // no "\f1" before its first mnemonic.
  EXPECT_EQ(Block('H', leader, k008, kPar, true),
            "FMT H RT y STAT n E/LVL E CHAR k\\par "
            "R/STAT 6 MTHD 7 DT/CAN 89AB G/RTN C S/RTN DEF CMPLT G LEND K REPOL L LAN MNO\\par "
            "SEP/COMP P RPT/DT QRSTUV");
}

// Any other format letter: CR LF and the whole 008, whatever the line end, with nothing after.
TEST(ColumnMnemonicBlockTest, RawBlockOfOtherFormatLetters) {
  for (const char letter : std::string_view("QW?x")) {
    SCOPED_TRACE(std::string("format letter ") + letter);
    EXPECT_EQ(Block(letter, LeaderOf('q', ' '), k008), "\r\n" + k008);
    EXPECT_EQ(Block(letter, LeaderOf('q', ' '), k008, kPar, true), "\r\n" + k008);
    // An empty 008 still gives the CR LF, so the raw block is never empty.
    EXPECT_EQ(Block(letter, LeaderOf('q', ' '), ""), "\r\n");
  }
}

// With the "\par " line end every value taken from the record is escaped for RTF, the raw 008
// included; with CR LF it is written as it stands.
TEST(ColumnMnemonicBlockTest, RecordValuesAreEscapedForRtf) {
  // The special characters sit where both layouts show them: leader/05 is STAT and leader/09 CHAR.
  // In the 008, 15 and 16 are in PLACE for maps but are SUBJ and SER for authorities, 31 is INDX
  // or IP, and 39 is SRC.
  std::string leader = LeaderOf('e', 'm');
  leader[5] = '{';
  leader[9] = '\\';
  std::string field008 = k008;
  field008[15] = '\\';
  field008[16] = '}';
  field008[39] = '{';
  field008[31] = '}';
  struct Case {
    char letter;
    std::string_view lineEnd;
    std::string expected;
  };
  // Only record values are escaped, not the layout's own control words. In the map case a CHAR of
  // one backslash becomes two, and the third backslash after it starts "\par ". The "A" case keeps
  // "RT e", so the letter alone selects the authority block, whatever leader/06 holds.
  const Case cases[] = {
      {'P', kCrLf,
       "FMT P  RT e BL m STAT { E/LVL E DCF D CHAR \\\r\n"
       " SRC { PLACE \\}H LANG Zab MOD c CM/TYP P D/CODE 6 DT/1 789A DT/2 BCDE\r\n"
       "BME MNO RELIEF IJKL SP/FORM XY GOVT S INDX }"},
      {'P', kPar,
       "FMT P  RT e BL m STAT \\{ E/LVL E DCF D CHAR \\\\\\par "
       " SRC \\{ PLACE \\\\\\}H LANG Zab MOD c CM/TYP P D/CODE 6 DT/1 789A DT/2 BCDE\\par "
       "BME MNO RELIEF IJKL SP/FORM XY GOVT S INDX \\}"},
      {'A', kPar,
       "RT e STAT \\{ E/LVL E CHAR \\\\ FMT A  LANG 8 SUBD H\\par "
       "SRC \\{ ROM 7 MOD c UNIQUE W GOVT S S/SYS B D/I 6 NUM D S/TYP C\\par "
       "NAME E SUBJ \\\\ SER \\} KIND 9 H/ESTAB X T/EVAL T IP \\} RULES A"},
      {'Q', kCrLf, "\r\n" + field008},
      {'Q', kPar, "\r\n0123456789ABCDE\\\\\\}HIJKLMNOPQRSTU\\}WXYZabc\\{"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string("format letter ") + c.letter + " line end " + std::string(c.lineEnd));
    // The RTF mode stays off here, so the escaping in these results comes from the line end alone.
    EXPECT_EQ(Block(c.letter, leader, field008, c.lineEnd), c.expected);
  }
}

// A value beyond the end of the leader or 008 is empty; its mnemonic stays.
TEST(ColumnMnemonicBlockTest, ShortLeaderAndShort008) {
  struct Case {
    char letter;
    std::string leader;
    std::string field008;
    std::string expected;
  };
  // A value that is cut off keeps the octets it has. "860211s19" ends at position 08, so D/CODE
  // (06) is "s", DT/1 (07-10) is "19" and DT/2 (11-14) is empty. The leader "00000n" ends at 05,
  // so STAT is still shown while RT and BL are empty.
  const Case cases[] = {
      {'B', LeaderOf('a', 'm'), "860211s19",
       "FMT B  RT a BL m STAT n E/LVL E DCF D CHAR k\r\n"
       "SRC  PLACE  LANG  MOD  T/AUD  REPRO  D/CODE s DT/1 19 DT/2 \r\n"
       "CONT  ILLUS  GOVT  BIOG  FEST  CONF  LITF  INDX \r\n"},
      {'B', LeaderOf('m', 'm'), "",
       "FMT D  RT m BL m STAT n E/LVL E DCF D CHAR k\r\n"
       "SRC  PLACE  LANG  MOD  T/AUD  D/CODE  DT/1  DT/2 \r\n"
       "DF/TYP  GOVT "},
      // No leader/06: no sub-block.
      {'S', "00000n", k008, " RT  BL  STAT n E/LVL  DCF  CHAR \r\n"},
      {'U', "", "", " RT  BL  STAT  E/LVL  DCF  CHAR \r\n"},
      {'A', "00000nz", "8602",
       "RT z STAT n E/LVL  CHAR  FMT A  LANG  SUBD \r\n"
       "SRC  ROM  MOD  UNIQUE  GOVT  S/SYS  D/I  NUM  S/TYP \r\n"
       "NAME  SUBJ  SER  KIND  H/ESTAB  T/EVAL  IP  RULES "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string("format letter ") + c.letter + " leader \"" + c.leader + "\"");
    EXPECT_EQ(Block(c.letter, c.leader, c.field008), c.expected);
  }
}

// ---- Real records: the block as the record display's layout 0 gets it ----

// The block of one record of a corpus file: its format letter, leader and 008 as the record
// object holds them after loading, fill characters shown as "?".
std::string CorpusBlock(const fs::path &file, std::size_t recordNumber, bool utf8) {
  const std::string bytes = test_support::ReadFileBytes(kRecords / file);
  // The failure is recorded without ending the function, since the ASSERT macros can't be used in
  // one that returns a value. The early return keeps the code below from indexing a list without
  // records.
  if (bytes.empty()) {
    ADD_FAILURE() << "missing or empty corpus file " << (kRecords / file);
    return {};
  }
  const std::vector<std::string_view> records = test_support::RecordsOf(bytes);
  // Record numbers count from 1, so record 8 is index 7 below and a number equal to the count is
  // still valid.
  if (recordNumber > records.size()) {
    ADD_FAILURE() << file << " has " << records.size() << " records";
    return {};
  }
  Utf8MarcRecordClass record;
  // The character sets are chosen before the record is loaded. The expected CHAR depends on them:
  // "a" for the records held as UTF-8, a blank for the MARC-8 ones.
  if (utf8) {
    record.CharacterSetOut("U");
  } else {
    record.CharacterSetIn("M");
    record.CharacterSetOut("M");
  }
  record.MarcRecordIn(std::string(records[recordNumber - 1]));
  EXPECT_TRUE(record.FldFindFirst("008"));
  // This is a copy, so replacing the fill characters doesn't change the record object.
  std::string field008 = record.FldText();
  std::replace(field008.begin(), field008.end(), '|', '?');
  const FixedFieldSource source{PartOf<FieldStore>(record).RecordLeader, field008, kCrLf, false};
  EXPECT_EQ(PartOf<FieldStore>(record).RecordFormatCode.size(), 1u);
  std::string out;
  // c_str() makes the first octet readable even when the format code is empty: it is then the
  // terminating null, so the size check above needn't stop the function.
  display::AppendColumnMnemonicBlock(out, PartOf<FieldStore>(record).RecordFormatCode.c_str()[0],
                                     source);
  return out;
}

// The fill characters at 008/19 and 008/21 come out as REG ? and S/T ?. Blank values keep their
// width: CONT is four blanks between its separators.
TEST(ColumnMnemonicCorpusTest, SerialWithFillCharacters) {
  EXPECT_EQ(
      CorpusBlock("evergreen/RDA/RDA_record_SERIAL_IEEE_International_conference.mrc", 1, true),
      "FMT S  RT a BL s STAT c E/LVL 5 DCF i CHAR a\r\n"
      "SRC   PLACE xxu LANG eng MOD   OA   REPRO   D/CODE c DT/1 uuuu DT/2 9999\r\n"
      "CONT      S/T ? FREQ   REG ? MED   GOVT   ISDS   CONF 0 SLE 0\r\n");
}

TEST(ColumnMnemonicCorpusTest, MusicScore) {
  EXPECT_EQ(CorpusBlock("file_marc/music.mrc", 1, false),
            "FMT M  RT c BL m STAT n E/LVL   DCF i CHAR  \r\n"
            " SRC   PLACE nyu LANG     MOD   T/AUD   REPRO   D/CODE s DT/1 1977 DT/2     \r\n"
            "F/COMP jz SCORE a A/MAT        L/TEXT   ");
}

TEST(ColumnMnemonicCorpusTest, Map) {
  EXPECT_EQ(CorpusBlock("evergreen/RDA/RDA_record_MAP_2012_Enchanted_Circle.mrc", 1, true),
            "FMT P  RT e BL m STAT c E/LVL   DCF i CHAR a\r\n"
            " SRC   PLACE nmu LANG eng MOD   CM/TYP a D/CODE s DT/1 2012 DT/2     \r\n"
            "BME     RELIEF      SP/FORM    GOVT   INDX 1");
}

// Running time "nnn" is 008/18-20, and PLACE keeps the trailing blank of "cc ", so two blanks
// stand before LANG.
TEST(ColumnMnemonicCorpusTest, Photograph) {
  EXPECT_EQ(CorpusBlock("evergreen/RDA/RDA_record_PHOTO_Srid_pa_ho.mrc", 1, true),
            "FMT F  RT k BL m STAT c E/LVL   DCF i CHAR a\r\n"
            "SRC   PLACE cc  LANG     MOD   T/AUD   D/CODE s DT/1 19uu DT/2     \r\n"
            "T/MAT a TECH n GOVT   A/MAT       R/TIME nnn");
}

TEST(ColumnMnemonicCorpusTest, ComputerFile) {
  EXPECT_EQ(CorpusBlock("evergreen/oss.marc", 8, false),
            "FMT D  RT m BL m STAT n E/LVL 5 DCF u CHAR  \r\n"
            "SRC d PLACE xx  LANG eng MOD   T/AUD   D/CODE s DT/1 2005 DT/2     \r\n"
            "DF/TYP j GOVT  ");
}

// Type "p" selects the U block. The compact-label layout gives this record one line with no line
// end, while this one adds the RT line and ends both lines.
TEST(ColumnMnemonicCorpusTest, MixedMaterials) {
  EXPECT_EQ(CorpusBlock("solrmarc/specTestRecs.mrc", 56, false),
            "FMT U  RT p BL m STAT c E/LVL I DCF a CHAR  \r\n"
            " SRC d PLACE xx  LANG eng MOD   REPRO   D/CODE i DT/1 1872 DT/2 1909\r\n");
}

// The last value, RPT/DT, is 008/26-31, so the 32 octets of a holdings 008 are just enough. The
// text equals the compact-label block of the same record.
TEST(ColumnMnemonicCorpusTest, Holdings) {
  EXPECT_EQ(CorpusBlock("marc4j/sample1.mrc", 2, true),
            "FMT H RT x STAT c E/LVL 1 CHAR a\r\n"
            "R/STAT 0 MTHD u DT/CAN ???? G/RTN 8 S/RTN ??? CMPLT 4 LEND u REPOL u LAN ???\r\n"
            "SEP/COMP 0 RPT/DT 000000");
}

// Fill characters stand at 008/07 and 008/28 and show as ROM ? and GOVT ?.
TEST(ColumnMnemonicCorpusTest, Authority) {
  EXPECT_EQ(CorpusBlock("evergreen/nightwatch/authority-record.mrc", 1, true),
            "RT z STAT c E/LVL n CHAR a FMT A  LANG   SUBD n\r\n"
            "SRC   ROM ? MOD   UNIQUE n GOVT ? S/SYS a D/I i NUM n S/TYP n\r\n"
            "NAME b SUBJ a SER b KIND a H/ESTAB a T/EVAL a IP a RULES n");
}

} // namespace
} // namespace vellum
