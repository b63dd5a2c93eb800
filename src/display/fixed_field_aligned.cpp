// The aligned-label blocks: the leader and 008 values after short labels set in columns. Only the
// formats with a block of their own here are aligned; every other letter takes the compact-label
// block, whose "U", "H" and raw 008 blocks end without a line end.
#include "display/fixed_field_blocks.h"

#include "display/fixed_field_pieces.h"

namespace vellum::display {
namespace {

// One row a line, as the screen shows it; every line of this layout ends with the line end.
// clang-format off
// Authority ("A"):
constexpr BlockPiece kAuthority[] = {
    Lit("Rec stat: "), Ldr(5), Lit("  Entered: "), F008(0, 5), Lit(" Char:      "), Ldr(9), kEol,
    Lit("Type:     "), Ldr(6), Lit("  Upd status:  "), F008(31), Lit("  Enc lvl:   "), Ldr(17), Lit("  Source:   "), F008(39), kEol,
    Lit("Roman:    "), F008(7), Lit("  Ref status:  "), F008(29), Lit("  Mod rec:   "), F008(38), Lit("  Name use: "), F008(14), kEol,
    Lit("Govt agn: "), F008(28), Lit("  Auth status: "), F008(33), Lit("  Subj:      "), F008(11), Lit("  Subj use: "), F008(15), kEol,
    Lit("Series:   "), F008(12), Lit("  Auth/ref:    "), F008(9), Lit("  Geo subd:  "), F008(6), Lit("  Ser use:  "), F008(16), kEol,
    Lit("Ser num:  "), F008(13), Lit("  Name:        "), F008(32), Lit("  Subdiv tp: "), F008(17), Lit("  Rules:    "), F008(10), kEol,
};

// Books ("B"):
constexpr BlockPiece kBooks[] = {
    Lit("Rec stat: "), Ldr(5), Lit("  Entered: "), F008(0, 5), Lit("  Char:    "), Ldr(9), kEol,
    Lit("Type: "), Ldr(6), Lit("  ELvl: "), Ldr(17), Lit("     Srce: "), F008(39), Lit("  Audn: "), F008(22), Lit("  Ctrl: "), Ldr(8), Lit("  Lang: "), F008(35, 37), kEol,
    Lit("BLvl: "), Ldr(7), Lit("  Form: "), F008(23), Lit("     Conf: "), F008(29), Lit("  Biog: "), F008(34), Lit("  MRec: "), F008(38), Lit("  Ctry: "), F008(15, 17), kEol,
    Lit("         Cont: "), F008(24, 27), Lit("  GPub: "), F008(28), Lit("  LitF: "), F008(33), Lit("  Indx: "), F008(31), kEol,
    Lit("Desc: "), Ldr(18), Lit("  Ills: "), F008(18, 21), Lit("  Fest: "), F008(30), Lit("  DtSt: "), F008(6), Lit("  Dates: "), F008(7, 10), Lit(","), F008(11, 14), kEol,
};

// Serials ("S"):
constexpr BlockPiece kSerials[] = {
    Lit("Rec stat: "), Ldr(5), Lit("  Entered: "), F008(0, 5), Lit("  Char:    "), Ldr(9), kEol,
    Lit("Type: "), Ldr(6), Lit("  ELvl: "), Ldr(17), Lit("  Srce: "), F008(39), Lit("    GPub: "), F008(28), Lit("  Ctrl: "), Ldr(8), Lit("  Lang: "), F008(35, 37), kEol,
    Lit("BLvl: "), Ldr(7), Lit("  Form: "), F008(23), Lit("  Conf: "), F008(29), Lit("    Freq: "), F008(18), Lit("  MRec: "), F008(38), Lit("  Ctry: "), F008(15, 17), kEol,
    Lit("S/L:  "), F008(34), Lit("  Orig: "), F008(22), Lit("  EntW: "), F008(24), Lit("    Regl: "), F008(19), Lit("  Alph: "), F008(33), kEol,
    Lit("Desc: "), Ldr(18), Lit("  SrTp: "), F008(21), Lit("  Cont: "), F008(25, 27), Lit("  DtSt: "), F008(6), Lit("  Dates: "), F008(7, 10), Lit(","), F008(11, 14), kEol,
};

// Music ("M"):
constexpr BlockPiece kMusic[] = {
    Lit("Rec stat: "), Ldr(5), Lit("  Entered: "), F008(0, 5), Lit("  Char:    "), Ldr(9), kEol,
    Lit("Type: "), Ldr(6), Lit("  ELvl: "), Ldr(17), Lit("  Srce: "), F008(39), Lit("   Audn: "), F008(22), Lit("       Ctrl: "), Ldr(8), Lit("  Lang: "), F008(35, 37), kEol,
    Lit("BLvl: "), Ldr(7), Lit("  Form: "), F008(23), Lit("  Comp: "), F008(18, 19), Lit("  AccM: "), F008(24, 29), Lit("  MRec: "), F008(38), Lit("  Ctry: "), F008(15, 17), kEol,
    Lit("         Part: "), F008(21), Lit("  TrAr: "), F008(33), kEol,
    Lit("Desc: "), Ldr(18), Lit("  FMus: "), F008(20), Lit("  LTxt: "), F008(30, 31), Lit("  DtSt: "), F008(6), Lit("       Dates: "), F008(7, 10), Lit(","), F008(11, 14), kEol,
};

// Maps ("P"):
constexpr BlockPiece kMaps[] = {
    Lit("Rec stat: "), Ldr(5), Lit("  Entered: "), F008(0, 5), Lit("  Char:    "), Ldr(9), kEol,
    Lit("Type: "), Ldr(6), Lit("  ELvl: "), Ldr(17), Lit("  Srce: "), F008(39), Lit("   Relf: "), F008(18, 21), Lit("  Ctrl: "), Ldr(8), Lit("  Lang: "), F008(35, 37), kEol,
    Lit("BLvl: "), Ldr(7), Lit("  Form: "), F008(29), Lit("  GPub: "), F008(28), Lit("   SpFm: "), F008(33, 34), Lit("    MRec: "), F008(38), Lit("  Ctry: "), F008(15, 17), kEol,
    Lit("CrTp: "), F008(25), Lit("  Indx: "), F008(31), Lit("  Proj: "), F008(22, 23), Lit("  DtSt: "), F008(6), Lit("     Dates: "), F008(7, 10), Lit(","), F008(11, 14), kEol,
};

// Visual materials ("F"):
constexpr BlockPiece kVisualMaterials[] = {
    Lit("Rec stat: "), Ldr(5), Lit("  Entered: "), F008(0, 5), Lit("  Char:    "), Ldr(9), kEol,
    Lit("Type: "), Ldr(6), Lit("  ELvl: "), Ldr(17), Lit("  Srce: "), F008(39), Lit("  Audn: "), F008(22), Lit("    Ctrl: "), Ldr(8), Lit("  Lang: "), F008(35, 37), kEol,
    Lit("BLvl: "), Ldr(7), Lit("  Form: "), F008(29), Lit("  GPub: "), F008(28), Lit("  Time: "), F008(18, 20), Lit("  MRec: "), F008(38), Lit("  Ctry: "), F008(15, 17), kEol,
    Lit("Desc: "), Ldr(18), Lit("  TMat: "), F008(33), Lit("  Tech: "), F008(34), Lit("  DtSt: "), F008(6), Lit("    Dates: "), F008(7, 10), Lit(","), F008(11, 14), kEol,
};
// clang-format on

constexpr auto kAuthorityTemplate = MakeBlockTemplate<kAuthority>();
// The block is a template argument, so the template is built while compiling and a change to the
// rows above reaches it without a second edit. In the Books rows the blanks in a label make up for
// the width of the value before it: Cont shows four octets (24 to 27) and two blanks follow, Form
// shows one and five follow, so both take six columns and the next labels line up. A wider or
// narrower range needs its blanks changed too.
constexpr auto kBooksTemplate = MakeBlockTemplate<kBooks>();
// The same sum holds in the Serials rows: Cont (25 to 27) takes three octets and two blanks, EntW
// above it one octet and four blanks, five columns each.
constexpr auto kSerialsTemplate = MakeBlockTemplate<kSerials>();
// AccM is the widest value of its column in the Music rows, six octets (24 to 29) and two blanks,
// so Audn above and DtSt below, of one octet each, are followed by seven blanks to fill the same
// eight columns.
constexpr auto kMusicTemplate = MakeBlockTemplate<kMusic>();
// Maps read Form from 008 position 29, where Books and Serials read Conf and take Form from 23.
// Rows copied from one format to another therefore need their positions checked, not only their
// labels.
constexpr auto kMapsTemplate = MakeBlockTemplate<kMaps>();
constexpr auto kVisualMaterialsTemplate = MakeBlockTemplate<kVisualMaterials>();

} // namespace

// Picks the block by its letter and leaves the writing to the shared routines. A block's pieces
// and the template made from them go together as a pair, so a new format needs its array, its
// template and a case here that names both.
void AppendAlignedLabelBlock(std::string &out, char formatLetter, const FixedFieldSource &source) {
  // The match is exact, capitals only: 'B' gives the aligned Books block, while 'b' goes to the
  // default.
  switch (formatLetter) {
  case 'A':
    AppendBlockByTemplate(out, kAuthority, kAuthorityTemplate, source);
    return;
  case 'B':
    AppendBlockByTemplate(out, kBooks, kBooksTemplate, source);
    return;
  // The letter is not always the initial of the array's name: 'F' stands for visual materials and
  // 'P', below, for maps.
  case 'F':
    AppendBlockByTemplate(out, kVisualMaterials, kVisualMaterialsTemplate, source);
    return;
  case 'M':
    AppendBlockByTemplate(out, kMusic, kMusicTemplate, source);
    return;
  case 'P':
    AppendBlockByTemplate(out, kMaps, kMapsTemplate, source);
    return;
  case 'S':
    AppendBlockByTemplate(out, kSerials, kSerialsTemplate, source);
    return;
  default:
    // The letter is handed on unchanged, so the compact-label block makes its own choice among the
    // letters that have no aligned rows.
    AppendCompactLabelBlock(out, formatLetter, source);
    return;
  }
}

} // namespace vellum::display
