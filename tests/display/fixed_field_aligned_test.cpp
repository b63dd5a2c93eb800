#include <gtest/gtest.h>

#include <string>

#include "display/fixed_field_blocks.h"

namespace vellum::display {
namespace {

// Every octet differs from its neighbours, so each value on the screen names the position it came
// from: leader/05 is "f", leader/17 "r"; 008/00-09 are the digits, 008/10 is "A" ... 008/35 "Z",
// 008/36-39 "!#%&".
constexpr const char *kLeader = "abcdefghijklmnopqrstuvwx";
constexpr const char *k008 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ!#%&";

std::string AlignedBlock(char letter, std::string_view leader, std::string_view field008,
                         std::string_view lineEnd = "\r\n") {
  std::string out;
  AppendAlignedLabelBlock(out, letter,
                          {leader, field008, lineEnd, lineEnd == "\\par ", lineEnd == "\\par "});
  return out;
}

struct BlockCase {
  char letter;
  std::string expected;
};

TEST(FixedFieldAlignedTest, EachFormatLetterWritesItsOwnBlock) {
  const BlockCase cases[] = {
      {'A', "Rec stat: f  Entered: 012345 Char:      j\r\n"
            "Type:     g  Upd status:  V  Enc lvl:   r  Source:   &\r\n"
            "Roman:    7  Ref status:  T  Mod rec:   %  Name use: E\r\n"
            "Govt agn: S  Auth status: X  Subj:      B  Subj use: F\r\n"
            "Series:   C  Auth/ref:    9  Geo subd:  6  Ser use:  G\r\n"
            "Ser num:  D  Name:        W  Subdiv tp: H  Rules:    A\r\n"},
      {'B', "Rec stat: f  Entered: 012345  Char:    j\r\n"
            "Type: g  ELvl: r     Srce: &  Audn: M  Ctrl: i  Lang: Z!#\r\n"
            "BLvl: h  Form: N     Conf: T  Biog: Y  MRec: %  Ctry: FGH\r\n"
            "         Cont: OPQR  GPub: S  LitF: X  Indx: V\r\n"
            "Desc: s  Ills: IJKL  Fest: U  DtSt: 6  Dates: 789A,BCDE\r\n"},
      {'S', "Rec stat: f  Entered: 012345  Char:    j\r\n"
            "Type: g  ELvl: r  Srce: &    GPub: S  Ctrl: i  Lang: Z!#\r\n"
            "BLvl: h  Form: N  Conf: T    Freq: I  MRec: %  Ctry: FGH\r\n"
            "S/L:  Y  Orig: M  EntW: O    Regl: J  Alph: X\r\n"
            "Desc: s  SrTp: L  Cont: PQR  DtSt: 6  Dates: 789A,BCDE\r\n"},
      {'M', "Rec stat: f  Entered: 012345  Char:    j\r\n"
            "Type: g  ELvl: r  Srce: &   Audn: M       Ctrl: i  Lang: Z!#\r\n"
            "BLvl: h  Form: N  Comp: IJ  AccM: OPQRST  MRec: %  Ctry: FGH\r\n"
            "         Part: L  TrAr: X\r\n"
            "Desc: s  FMus: K  LTxt: UV  DtSt: 6       Dates: 789A,BCDE\r\n"},
      {'P', "Rec stat: f  Entered: 012345  Char:    j\r\n"
            "Type: g  ELvl: r  Srce: &   Relf: IJKL  Ctrl: i  Lang: Z!#\r\n"
            "BLvl: h  Form: T  GPub: S   SpFm: XY    MRec: %  Ctry: FGH\r\n"
            "CrTp: P  Indx: V  Proj: MN  DtSt: 6     Dates: 789A,BCDE\r\n"},
      {'F', "Rec stat: f  Entered: 012345  Char:    j\r\n"
            "Type: g  ELvl: r  Srce: &  Audn: M    Ctrl: i  Lang: Z!#\r\n"
            "BLvl: h  Form: T  GPub: S  Time: IJK  MRec: %  Ctry: FGH\r\n"
            "Desc: s  TMat: X  Tech: Y  DtSt: 6    Dates: 789A,BCDE\r\n"},
  };
  for (const BlockCase &c : cases) {
    SCOPED_TRACE(std::string(1, c.letter));
    EXPECT_EQ(AlignedBlock(c.letter, kLeader, k008), c.expected);
  }
}

// Letters without an aligned block of their own show the compact-label block: computer files,
// mixed materials and holdings have theirs there, every other letter the raw 008.
TEST(FixedFieldAlignedTest, OtherLettersShowTheCompactLabelBlock) {
  const BlockCase cases[] = {
      {'D', "Rec stat: f Entered: 012345\r\n"
            "Type: g ELvl: r Srce: & Audn:  M Ctrl: i Lang: Z!#\r\n"
            "BLvl: h File: Q GPub: S MRec:  % Ctry:  FGH\r\n"
            "Desc: s DtSt: 6 Dates: 789A,BCDE\r\n"},
      {'U', "FMT U  SRC & PLACE FGH LANG Z!# MOD % REPRO N D/CODE 6 DT/1 789A DT/2 BCDE"},
      {'H', "FMT H RT g STAT f E/LVL r CHAR j\r\n"
            "R/STAT 6 MTHD 7 DT/CAN 89AB G/RTN C S/RTN DEF CMPLT G LEND K REPOL L LAN MNO\r\n"
            "SEP/COMP P RPT/DT QRSTUV"},
      {'Q', "\r\n0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ!#%&"},
      {'W', "\r\n0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ!#%&"},
      {'?', "\r\n0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ!#%&"},
  };
  for (const BlockCase &c : cases) {
    SCOPED_TRACE(std::string(1, c.letter));
    EXPECT_EQ(AlignedBlock(c.letter, kLeader, k008), c.expected);
  }
}

// With the RTF line end every line ends with "\par " and record values that look like RTF markup
// are escaped, in the aligned blocks and in the compact ones they borrow.
TEST(FixedFieldAlignedTest, RtfLineEndEscapesRecordValues) {
  // leader/05 "{", leader/07 "}", leader/08 "\"; 008/00-02 "{}\", 008/23 "\", 008/38 "}".
  const std::string leader = "00000{a}\\ 2200000 a 4500";
  const std::string field008 = "{}\\101s1985    nyu     \\     000 10eng}d";
  const BlockCase cases[] = {
      {'B', "Rec stat: \\{  Entered: \\{\\}\\\\101  Char:     \\par "
            "Type: a  ELvl:       Srce: d  Audn:    Ctrl: \\\\  Lang: eng\\par "
            "BLvl: \\}  Form: \\\\     Conf: 0  Biog: 0  MRec: \\}  Ctry: nyu\\par "
            "         Cont:       GPub:    LitF: 1  Indx: 0\\par "
            "Desc: a  Ills:       Fest: 0  DtSt: s  Dates: 1985,    \\par "},
      {'Q', "\\par \\{\\}\\\\101s1985    nyu     \\\\     000 10eng\\}d"},
  };
  for (const BlockCase &c : cases) {
    SCOPED_TRACE(std::string(1, c.letter));
    EXPECT_EQ(AlignedBlock(c.letter, leader, field008, "\\par "), c.expected);
  }
}

// A value whose position lies beyond the end of the leader or 008 is empty and a run is cut short
// at the end; the labels all stay, and so do the blanks that align them.
TEST(FixedFieldAlignedTest, ShortLeaderAndShort008KeepEveryLabel) {
  struct ShortCase {
    char letter;
    std::string leader;
    std::string field008;
    std::string expected;
  };
  const ShortCase cases[] = {
      {'B', "", "850",
       "Rec stat:   Entered: 850  Char:    \r\n"
       "Type:   ELvl:      Srce:   Audn:   Ctrl:   Lang: \r\n"
       "BLvl:   Form:      Conf:   Biog:   MRec:   Ctry: \r\n"
       "         Cont:   GPub:   LitF:   Indx: \r\n"
       "Desc:   Ills:   Fest:   DtSt:   Dates: ,\r\n"},
      {'A', "00000cz  a2", "860211i| anannba",
       "Rec stat: c  Entered: 860211 Char:      a\r\n"
       "Type:     z  Upd status:    Enc lvl:     Source:   \r\n"
       "Roman:    |  Ref status:    Mod rec:     Name use: b\r\n"
       "Govt agn:   Auth status:   Subj:      a  Subj use: a\r\n"
       "Series:   n  Auth/ref:    a  Geo subd:  i  Ser use:  \r\n"
       "Ser num:  n  Name:          Subdiv tp:   Rules:    n\r\n"},
      {'M', "", "801107s1977",
       "Rec stat:   Entered: 801107  Char:    \r\n"
       "Type:   ELvl:   Srce:    Audn:        Ctrl:   Lang: \r\n"
       "BLvl:   Form:   Comp:   AccM:   MRec:   Ctry: \r\n"
       "         Part:   TrAr: \r\n"
       "Desc:   FMus:   LTxt:   DtSt: s       Dates: 1977,\r\n"},
      // One octet short of what the block reads, in the leader and then in the 008: only the
      // value at the last place is empty.
      {'B', "abcdefghijklmnopqr", k008,
       "Rec stat: f  Entered: 012345  Char:    j\r\n"
       "Type: g  ELvl: r     Srce: &  Audn: M  Ctrl: i  Lang: Z!#\r\n"
       "BLvl: h  Form: N     Conf: T  Biog: Y  MRec: %  Ctry: FGH\r\n"
       "         Cont: OPQR  GPub: S  LitF: X  Indx: V\r\n"
       "Desc:   Ills: IJKL  Fest: U  DtSt: 6  Dates: 789A,BCDE\r\n"},
      {'B', kLeader, std::string(k008).substr(0, 39),
       "Rec stat: f  Entered: 012345  Char:    j\r\n"
       "Type: g  ELvl: r     Srce:   Audn: M  Ctrl: i  Lang: Z!#\r\n"
       "BLvl: h  Form: N     Conf: T  Biog: Y  MRec: %  Ctry: FGH\r\n"
       "         Cont: OPQR  GPub: S  LitF: X  Indx: V\r\n"
       "Desc: s  Ills: IJKL  Fest: U  DtSt: 6  Dates: 789A,BCDE\r\n"},
  };
  for (const ShortCase &c : cases) {
    SCOPED_TRACE(std::string(1, c.letter) + " [" + c.leader + "] [" + c.field008 + "]");
    EXPECT_EQ(AlignedBlock(c.letter, c.leader, c.field008), c.expected);
  }
}

} // namespace
} // namespace vellum::display
