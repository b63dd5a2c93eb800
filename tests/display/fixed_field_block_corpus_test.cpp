// The leader and 008 blocks of real records, one of each format, in the compact-label and
// aligned-label layouts. The expected blocks are written from the records' own leader and 008
// octets (as yaz-marcdump shows them), placed by hand into the layouts.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "display/fixed_field_blocks.h"
#include "record/utf8_marc_record.h"
#include "support/marc_fields.h"
#include "support/record_state.h"

namespace vellum::display {
namespace {

using test_support::ReadFileBytes;
using test_support::RecordsOf;

struct CorpusBlockCase {
  std::filesystem::path file;
  std::size_t recordNumber; // counting from 1
  char formatLetter;
  std::string compact;
  std::string aligned;
};

// What a block is built from, as the record display takes it from a loaded record.
struct LoadedRecord {
  std::string formatCode;
  std::string leader;
  std::string field008;
};

LoadedRecord Load(std::string_view recordText) {
  Utf8MarcRecordClass record;
  // Hold each record in its own character set, so that the leader keeps its encoding octet.
  record.CharacterSetOut(recordText.size() > 9 && recordText[9] == 'a' ? "U" : "M");
  record.MarcRecordIn(std::string(recordText));
  LoadedRecord loaded{PartOf<FieldStore>(record).RecordFormatCode,
                      PartOf<FieldStore>(record).RecordLeader, ""};
  if (record.FldFindFirst("008")) {
    loaded.field008 = record.FldText();
  }
  for (char &c : loaded.field008) {
    if (c == '|') {
      c = '?';
    }
  }
  return loaded;
}

const std::filesystem::path kRecords = std::filesystem::path(VELLUM_CORPUS_DIR) / "records";
const std::filesystem::path kTestData = VELLUM_TEST_DATA_DIR;

TEST(FixedFieldBlockCorpusTest, CompactAndAlignedBlocksOfRealRecords) {
  const CorpusBlockCase cases[] = {
      // Serial with fill characters at 008/19 and 008/21.
      {kRecords / "evergreen/RDA/RDA_record_SERIAL_IEEE_International_conference.mrc", 1, 'S',
       "Rec stat: c Entered: 121219\r\n"
       "Type: a ELvl: 5 Srce:   GPub:   Ctrl:   Lang: eng\r\n"
       "BLvl: s Form:   Conf: 0 Freq:    MRec:   Ctry: xxu\r\n"
       "S/L: 0 Orig:   EntW:   Regl: ? ISSN:   Alph:  \r\n"
       "Desc: i SrTp: ? Cont:     DtSt: c Dates: uuuu,9999\r\n",
       "Rec stat: c  Entered: 121219  Char:    a\r\n"
       "Type: a  ELvl: 5  Srce:      GPub:    Ctrl:    Lang: eng\r\n"
       "BLvl: s  Form:    Conf: 0    Freq:    MRec:    Ctry: xxu\r\n"
       "S/L:  0  Orig:    EntW:      Regl: ?  Alph:  \r\n"
       "Desc: i  SrTp: ?  Cont:      DtSt: c  Dates: uuuu,9999\r\n"},
      {kRecords / "file_marc/music.mrc", 1, 'M',
       "Rec stat: n Entered: 801107\r\n"
       "Type: c ELvl:   Srce:   Audn:    Ctrl:   Lang:    \r\n"
       "BLvl: m Form:   Comp:  jz AccM:        MRec:   Ctry: nyu\r\n"
       "Desc: i FMus: a LTxt:    DtSt: s Dates: 1977,    \r\n",
       "Rec stat: n  Entered: 801107  Char:     \r\n"
       "Type: c  ELvl:    Srce:     Audn:         Ctrl:    Lang:    \r\n"
       "BLvl: m  Form:    Comp: jz  AccM:         MRec:    Ctry: nyu\r\n"
       "         Part:    TrAr:  \r\n"
       "Desc: i  FMus: a  LTxt:     DtSt: s       Dates: 1977,    \r\n"},
      {kRecords / "evergreen/RDA/RDA_record_MAP_2012_Enchanted_Circle.mrc", 1, 'P',
       "Rec stat: c Entered: 130220\r\n"
       "Type: e ELvl:   Srce:   Relf:      Ctrl:   Lang: eng\r\n"
       "BLvl: m Form:   GPub:   SpFm:     MRec:   Ctry: nmu\r\n"
       "CrTp: a Indx: 1 Proj:    DtSt: s Dates: 2012,    \r\n"
       "Desc: i\r\n",
       "Rec stat: c  Entered: 130220  Char:    a\r\n"
       "Type: e  ELvl:    Srce:     Relf:       Ctrl:    Lang: eng\r\n"
       "BLvl: m  Form:    GPub:     SpFm:       MRec:    Ctry: nmu\r\n"
       "CrTp: a  Indx: 1  Proj:     DtSt: s     Dates: 2012,    \r\n"},
      {kRecords / "evergreen/RDA/RDA_record_PHOTO_Srid_pa_ho.mrc", 1, 'F',
       "Rec stat: c Entered: 130115\r\n"
       "Type: k ELvl:   Srce:   Audn:    Ctrl: a Lang:    \r\n"
       "BLvl: m Form:   GPub:   Time: nnn MRec:   Ctry: cc \r\n"
       "Desc: i TMat: a Tech:  n DtSt: s Dates: 19uu,    \r\n",
       "Rec stat: c  Entered: 130115  Char:    a\r\n"
       "Type: k  ELvl:    Srce:    Audn:      Ctrl: a  Lang:    \r\n"
       "BLvl: m  Form:    GPub:    Time: nnn  MRec:    Ctry: cc \r\n"
       "Desc: i  TMat: a  Tech: n  DtSt: s    Dates: 19uu,    \r\n"},
      // Computer file: the aligned layout shows the compact block.
      {kRecords / "evergreen/oss.marc", 8, 'D',
       "Rec stat: n Entered: 070420\r\n"
       "Type: m ELvl: 5 Srce: d Audn:    Ctrl:   Lang: eng\r\n"
       "BLvl: m File: j GPub:   MRec:    Ctry:  xx \r\n"
       "Desc: u DtSt: s Dates: 2005,    \r\n",
       "Rec stat: n Entered: 070420\r\n"
       "Type: m ELvl: 5 Srce: d Audn:    Ctrl:   Lang: eng\r\n"
       "BLvl: m File: j GPub:   MRec:    Ctry:  xx \r\n"
       "Desc: u DtSt: s Dates: 2005,    \r\n"},
      // Mixed materials: one line, no line end after it.
      {kRecords / "solrmarc/specTestRecs.mrc", 56, 'U',
       "FMT U  SRC d PLACE xx  LANG eng MOD   REPRO   D/CODE i DT/1 1872 DT/2 1909",
       "FMT U  SRC d PLACE xx  LANG eng MOD   REPRO   D/CODE i DT/1 1872 DT/2 1909"},
      // Holdings, whose 008 has 32 octets and fill characters; the last line has no line end.
      {kRecords / "marc4j/sample1.mrc", 2, 'H',
       "FMT H RT x STAT c E/LVL 1 CHAR a\r\n"
       "R/STAT 0 MTHD u DT/CAN ???? G/RTN 8 S/RTN ??? CMPLT 4 LEND u REPOL u LAN ???\r\n"
       "SEP/COMP 0 RPT/DT 000000",
       "FMT H RT x STAT c E/LVL 1 CHAR a\r\n"
       "R/STAT 0 MTHD u DT/CAN ???? G/RTN 8 S/RTN ??? CMPLT 4 LEND u REPOL u LAN ???\r\n"
       "SEP/COMP 0 RPT/DT 000000"},
      {kRecords / "evergreen/nightwatch/authority-record.mrc", 1, 'A',
       "Rec stat: c Entered: 860211 Char: a\r\n"
       "Type: z Upd status: a Enc lvl: n Source:  \r\n"
       "Roman: ? Ref status: a Mod rec:   Name use: b\r\n"
       "Govt agn: ? Auth status: a Subj: a Subj use: a\r\n"
       "Series: n Auth/ref: a Geo subd: i Ser use: b\r\n"
       "Ser num: n Name: n Subdiv tp: n Rules: n\r\n",
       "Rec stat: c  Entered: 860211 Char:      a\r\n"
       "Type:     z  Upd status:  a  Enc lvl:   n  Source:    \r\n"
       "Roman:    ?  Ref status:  a  Mod rec:      Name use: b\r\n"
       "Govt agn: ?  Auth status: a  Subj:      a  Subj use: a\r\n"
       "Series:   n  Auth/ref:    a  Geo subd:  i  Ser use:  b\r\n"
       "Ser num:  n  Name:        n  Subdiv tp: n  Rules:    n\r\n"},
      // Community information has no block of its own: the 008 on a line of its own, fill
      // characters shown as "?", and no line end after it.
      {kTestData / "community_information.mrc", 1, 'Q',
       "\r\n051017??????????nyu????????????????eng d",
       "\r\n051017??????????nyu????????????????eng d"},
  };
  for (const CorpusBlockCase &c : cases) {
    SCOPED_TRACE(c.file.string() + " record " + std::to_string(c.recordNumber));
    if (!std::filesystem::exists(c.file)) {
      ADD_FAILURE() << "missing corpus file " << c.file;
      continue;
    }
    const std::string bytes = ReadFileBytes(c.file);
    const std::vector<std::string_view> records = RecordsOf(bytes);
    if (records.size() < c.recordNumber) {
      ADD_FAILURE() << "the file holds " << records.size() << " records";
      continue;
    }
    const LoadedRecord loaded = Load(records[c.recordNumber - 1]);
    EXPECT_EQ(loaded.formatCode, std::string(1, c.formatLetter));
    const FixedFieldSource source{loaded.leader, loaded.field008, "\r\n", false};
    std::string compact;
    AppendCompactLabelBlock(compact, c.formatLetter, source);
    EXPECT_EQ(compact, c.compact);
    std::string aligned;
    AppendAlignedLabelBlock(aligned, c.formatLetter, source);
    EXPECT_EQ(aligned, c.aligned);
  }
}

} // namespace
} // namespace vellum::display
