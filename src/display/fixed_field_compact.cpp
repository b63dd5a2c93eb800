// The compact-label blocks: the leader and 008 values after short labels with single blanks
// between the pieces. Besides its own layout, these blocks stand in wherever the aligned-label and
// column-mnemonic layouts have no block of their own ("D", "U", "H" and the raw 008).
#include "display/fixed_field_blocks.h"

#include "display/fixed_field_pieces.h"

namespace vellum::display {
namespace {

// One row a line, as the screen shows it; kEol marks the lines followed by the line end.
// clang-format off
// Authority ("A"):
constexpr BlockPiece kAuthority[] = {
    Lit("Rec stat: "), Ldr(5), Lit(" Entered: "), F008(0, 5), Lit(" Char: "), Ldr(9), kEol,
    Lit("Type: "), Ldr(6), Lit(" Upd status: "), F008(31), Lit(" Enc lvl: "), Ldr(17), Lit(" Source: "), F008(39), kEol,
    Lit("Roman: "), F008(7), Lit(" Ref status: "), F008(29), Lit(" Mod rec: "), F008(38), Lit(" Name use: "), F008(14), kEol,
    Lit("Govt agn: "), F008(28), Lit(" Auth status: "), F008(33), Lit(" Subj: "), F008(11), Lit(" Subj use: "), F008(15), kEol,
    Lit("Series: "), F008(12), Lit(" Auth/ref: "), F008(9), Lit(" Geo subd: "), F008(6), Lit(" Ser use: "), F008(16), kEol,
    Lit("Ser num: "), F008(13), Lit(" Name: "), F008(32), Lit(" Subdiv tp: "), F008(17), Lit(" Rules: "), F008(10), kEol,
};

// Books ("B"):
constexpr BlockPiece kBooks[] = {
    Lit("Rec stat: "), Ldr(5), Lit(" Entered: "), F008(0, 5), Lit(" Char: "), Ldr(9), kEol,
    Lit("Type: "), Ldr(6), Lit(" ELvl: "), Ldr(17), Lit(" Srce: "), F008(39), Lit(" Audn: "), F008(22), Lit(" Ctrl: "), Ldr(8), Lit(" Lang: "), F008(35, 37), kEol,
    Lit("BLvl: "), Ldr(7), Lit(" Form: "), F008(23), Lit(" Conf: "), F008(29), Lit(" Biog: "), F008(34), Lit(" MRec: "), F008(38), Lit(" Ctry: "), F008(15, 17), kEol,
    Lit("Cont: "), F008(24, 27), Lit(" GPub: "), F008(28), Lit(" LitF: "), F008(33), Lit(" Indx: "), F008(31), kEol,
    Lit("Desc: "), Ldr(18), Lit(" Ills: "), F008(18, 21), Lit(" Fest: "), F008(30), Lit(" DtSt: "), F008(6), Lit(" Dates: "), F008(7, 10), Lit(","), F008(11, 14), kEol,
};

// Serials ("S"):
constexpr BlockPiece kSerials[] = {
    Lit("Rec stat: "), Ldr(5), Lit(" Entered: "), F008(0, 5), kEol,
    Lit("Type: "), Ldr(6), Lit(" ELvl: "), Ldr(17), Lit(" Srce: "), F008(39), Lit(" GPub: "), F008(28), Lit(" Ctrl: "), Ldr(8), Lit(" Lang: "), F008(35, 37), kEol,
    Lit("BLvl: "), Ldr(7), Lit(" Form: "), F008(23), Lit(" Conf: "), F008(29), Lit(" Freq:  "), F008(18), Lit(" MRec: "), F008(38), Lit(" Ctry: "), F008(15, 17), kEol,
    Lit("S/L: "), F008(34), Lit(" Orig: "), F008(22), Lit(" EntW: "), F008(24), Lit(" Regl: "), F008(19), Lit(" ISSN: "), F008(20), Lit(" Alph: "), F008(33), kEol,
    Lit("Desc: "), Ldr(18), Lit(" SrTp: "), F008(21), Lit(" Cont: "), F008(25, 27), Lit(" DtSt: "), F008(6), Lit(" Dates: "), F008(7, 10), Lit(","), F008(11, 14), kEol,
};

// Music ("M"):
constexpr BlockPiece kMusic[] = {
    Lit("Rec stat: "), Ldr(5), Lit(" Entered: "), F008(0, 5), kEol,
    Lit("Type: "), Ldr(6), Lit(" ELvl: "), Ldr(17), Lit(" Srce: "), F008(39), Lit(" Audn:  "), F008(22), Lit(" Ctrl: "), Ldr(8), Lit(" Lang: "), F008(35, 37), kEol,
    Lit("BLvl: "), Ldr(7), Lit(" Form: "), F008(23), Lit(" Comp:  "), F008(18, 19), Lit(" AccM: "), F008(24, 29), Lit(" MRec: "), F008(38), Lit(" Ctry: "), F008(15, 17), kEol,
    Lit("Desc: "), Ldr(18), Lit(" FMus: "), F008(20), Lit(" LTxt: "), F008(30, 31), Lit(" DtSt: "), F008(6), Lit(" Dates: "), F008(7, 10), Lit(","), F008(11, 14), kEol,
};

// Maps ("P"):
constexpr BlockPiece kMaps[] = {
    Lit("Rec stat: "), Ldr(5), Lit(" Entered: "), F008(0, 5), kEol,
    Lit("Type: "), Ldr(6), Lit(" ELvl: "), Ldr(17), Lit(" Srce: "), F008(39), Lit(" Relf: "), F008(18, 21), Lit(" Ctrl: "), Ldr(8), Lit(" Lang: "), F008(35, 37), kEol,
    Lit("BLvl: "), Ldr(7), Lit(" Form: "), F008(29), Lit(" GPub: "), F008(28), Lit(" SpFm:  "), F008(33, 34), Lit(" MRec: "), F008(38), Lit(" Ctry: "), F008(15, 17), kEol,
    Lit("CrTp: "), F008(25), Lit(" Indx: "), F008(31), Lit(" Proj: "), F008(22, 23), Lit(" DtSt: "), F008(6), Lit(" Dates: "), F008(7, 10), Lit(","), F008(11, 14), kEol,
    Lit("Desc: "), Ldr(18), kEol,
};

// Visual materials ("F"):
constexpr BlockPiece kVisualMaterials[] = {
    Lit("Rec stat: "), Ldr(5), Lit(" Entered: "), F008(0, 5), kEol,
    Lit("Type: "), Ldr(6), Lit(" ELvl: "), Ldr(17), Lit(" Srce: "), F008(39), Lit(" Audn:  "), F008(22), Lit(" Ctrl: "), Ldr(8), Lit(" Lang: "), F008(35, 37), kEol,
    Lit("BLvl: "), Ldr(7), Lit(" Form: "), F008(29), Lit(" GPub: "), F008(28), Lit(" Time: "), F008(18, 20), Lit(" MRec: "), F008(38), Lit(" Ctry: "), F008(15, 17), kEol,
    Lit("Desc: "), Ldr(18), Lit(" TMat: "), F008(33), Lit(" Tech:  "), F008(34), Lit(" DtSt: "), F008(6), Lit(" Dates: "), F008(7, 10), Lit(","), F008(11, 14), kEol,
};

// Computer files ("D"):
constexpr BlockPiece kComputerFiles[] = {
    Lit("Rec stat: "), Ldr(5), Lit(" Entered: "), F008(0, 5), kEol,
    Lit("Type: "), Ldr(6), Lit(" ELvl: "), Ldr(17), Lit(" Srce: "), F008(39), Lit(" Audn:  "), F008(22), Lit(" Ctrl: "), Ldr(8), Lit(" Lang: "), F008(35, 37), kEol,
    Lit("BLvl: "), Ldr(7), Lit(" File: "), F008(26), Lit(" GPub: "), F008(28), Lit(" MRec:  "), F008(38), Lit(" Ctry:  "), F008(15, 17), kEol,
    Lit("Desc: "), Ldr(18), Lit(" DtSt: "), F008(6), Lit(" Dates: "), F008(7, 10), Lit(","), F008(11, 14), kEol,
};

// Mixed materials ("U"), one line in column mnemonics, without a line end after it:
constexpr BlockPiece kMixedMaterials[] = {
    Lit("FMT"), Lit(" "), Lit("U "), Lit(" SRC "), F008(39), Lit(" PLACE "), F008(15, 17), Lit(" LANG "), F008(35, 37), Lit(" MOD "), F008(38), Lit(" REPRO "), F008(23), Lit(" D/CODE "), F008(6), Lit(" DT/1 "), F008(7, 10), Lit(" DT/2 "), F008(11, 14),
};

// Holdings ("H"), in column mnemonics; the last line has no line end:
constexpr BlockPiece kHoldings[] = {
    Lit("FMT"), Lit(" "), Lit("H RT"), Lit(" "), Ldr(6), Lit(" STAT "), Ldr(5), Lit(" E/LVL "), Ldr(17), Lit(" CHAR "), Ldr(9), kEol,
    Lit("R/STAT "), F008(6), Lit(" MTHD "), F008(7), Lit(" DT/CAN "), F008(8, 11), Lit(" G/RTN "), F008(12), Lit(" S/RTN "), F008(13, 15), Lit(" CMPLT "), F008(16), Lit(" LEND "), F008(20), Lit(" REPOL "), F008(21), Lit(" LAN "), F008(22, 24), kEol,
    Lit("SEP/COMP "), F008(25), Lit(" RPT/DT "), F008(26, 31),
};

// The raw 008: a letter without a block of its own still shows its 008, on a line of its own.
constexpr BlockPiece kRaw008[] = {
    kEol, kWhole008,
};
// clang-format on

std::span<const BlockPiece> CompactBlockOf(char formatLetter) {
  switch (formatLetter) {
  case 'A':
    return kAuthority;
  case 'B':
    return kBooks;
  case 'D':
    return kComputerFiles;
  case 'F':
    return kVisualMaterials;
  case 'H':
    return kHoldings;
  case 'M':
    return kMusic;
  case 'P':
    return kMaps;
  case 'S':
    return kSerials;
  case 'U':
    return kMixedMaterials;
  default:
    return kRaw008;
  }
}

} // namespace

void AppendCompactLabelBlock(std::string &out, char formatLetter, const FixedFieldSource &source) {
  AppendBlock(out, CompactBlockOf(formatLetter), source);
}

} // namespace vellum::display
