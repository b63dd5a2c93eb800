// The leader and 008 block in column mnemonics: upper-case mnemonics, each followed by one blank
// and its value. The bibliographic formats share one block whose lines after the RT line are
// chosen by the type of record in leader/06, not by the record's format letter.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "display/fixed_field_blocks.h"
#include "display/fixed_field_pieces.h"
#include "record/serial_leader.h"

namespace vellum::display {
namespace {

// One row a line, as the screen shows it; kEol marks the lines followed by the line end.
// clang-format off
// Authority ("A"):
constexpr BlockPiece kAuthority[] = {
    Lit("RT "), Ldr(6), Lit(" STAT "), Ldr(5), Lit(" E/LVL "), Ldr(17), Lit(" CHAR "), Ldr(9), Lit(" "), Lit("FMT"), Lit(" "), Lit("A "), Lit(" LANG "), F008(8), Lit(" SUBD "), F008(17), kEol,
    Lit("SRC "), F008(39), Lit(" ROM "), F008(7), Lit(" MOD "), F008(38), Lit(" UNIQUE "), F008(32), Lit(" GOVT "), F008(28), Lit(" S/SYS "), F008(11), Lit(" D/I "), F008(6), Lit(" NUM "), F008(13), Lit(" S/TYP "), F008(12), kEol,
    Lit("NAME "), F008(14), Lit(" SUBJ "), F008(15), Lit(" SER "), F008(16), Lit(" KIND "), F008(9), Lit(" H/ESTAB "), F008(33), Lit(" T/EVAL "), F008(29), Lit(" IP "), F008(31), Lit(" RULES "), F008(10),
};

// The bibliographic block's heading line, the RT line:
constexpr BlockPiece kRtLine[] = {
    Lit(" RT "), Ldr(6), Lit(" BL "), Ldr(7), Lit(" STAT "), Ldr(5), Lit(" E/LVL "), Ldr(17), Lit(" DCF "), Ldr(18), Lit(" CHAR "), Ldr(9), kEol,
};

// Sub-block lines after the RT line:
constexpr BlockPiece kBooks[] = {
    Lit("SRC "), F008(39), Lit(" PLACE "), F008(15, 17), Lit(" LANG "), F008(35, 37), Lit(" MOD "), F008(38), Lit(" T/AUD "), F008(22), Lit(" REPRO "), F008(23), Lit(" D/CODE "), F008(6), Lit(" DT/1 "), F008(7, 10), Lit(" DT/2 "), F008(11, 14), kEol,
    Lit("CONT "), F008(24, 27), Lit(" ILLUS "), F008(18, 21), Lit(" GOVT "), F008(28), Lit(" BIOG "), F008(34), Lit(" FEST "), F008(30), Lit(" CONF "), F008(29), Lit(" LITF "), F008(33), Lit(" INDX "), F008(31), kEol,
};
constexpr BlockPiece kSerials[] = {
    Lit("SRC "), F008(39), Lit(" PLACE "), F008(15, 17), Lit(" LANG "), F008(35, 37), Lit(" MOD "), F008(38), Lit(" OA "), F008(33), Lit(" REPRO "), F008(23), Lit(" D/CODE "), F008(6), Lit(" DT/1 "), F008(7, 10), Lit(" DT/2 "), F008(11, 14), kEol,
    Lit("CONT "), F008(24, 27), Lit(" S/T "), F008(21), Lit(" FREQ "), F008(18), Lit(" REG "), F008(19), Lit(" MED "), F008(22), Lit(" GOVT "), F008(28), Lit(" ISDS "), F008(20), Lit(" CONF "), F008(29), Lit(" SLE "), F008(34), kEol,
};
constexpr BlockPiece kComputerFiles[] = {
    Lit("SRC "), F008(39), Lit(" PLACE "), F008(15, 17), Lit(" LANG "), F008(35, 37), Lit(" MOD "), F008(38), Lit(" T/AUD "), F008(22), Lit(" D/CODE "), F008(6), Lit(" DT/1 "), F008(7, 10), Lit(" DT/2 "), F008(11, 14), kEol,
    Lit("DF/TYP "), F008(26), Lit(" GOVT "), F008(28),
};
constexpr BlockPiece kVisualMaterials[] = {
    Lit("SRC "), F008(39), Lit(" PLACE "), F008(15, 17), Lit(" LANG "), F008(35, 37), Lit(" MOD "), F008(38), Lit(" T/AUD "), F008(22), Lit(" D/CODE "), F008(6), Lit(" DT/1 "), F008(7, 10), Lit(" DT/2 "), F008(11, 14), kEol,
    Lit("T/MAT "), F008(33), Lit(" TECH "), F008(34), Lit(" GOVT "), F008(28), Lit(" A/MAT "), F008(22, 26), Lit(" R/TIME "), F008(18, 20),
};
constexpr BlockPiece kMusic[] = {
    Lit(" SRC "), F008(39), Lit(" PLACE "), F008(15, 17), Lit(" LANG "), F008(35, 37), Lit(" MOD "), F008(38), Lit(" T/AUD "), F008(22), Lit(" REPRO "), F008(23), Lit(" D/CODE "), F008(6), Lit(" DT/1 "), F008(7, 10), Lit(" DT/2 "), F008(11, 14), kEol,
    Lit("F/COMP "), F008(18, 19), Lit(" SCORE "), F008(20), Lit(" A/MAT "), F008(24, 29), Lit(" L/TEXT "), F008(30, 31),
};
constexpr BlockPiece kMaps[] = {
    Lit(" SRC "), F008(39), Lit(" PLACE "), F008(15, 17), Lit(" LANG "), F008(35, 37), Lit(" MOD "), F008(38), Lit(" CM/TYP "), F008(25), Lit(" D/CODE "), F008(6), Lit(" DT/1 "), F008(7, 10), Lit(" DT/2 "), F008(11, 14), kEol,
    Lit("BME "), F008(22, 24), Lit(" RELIEF "), F008(18, 21), Lit(" SP/FORM "), F008(33, 34), Lit(" GOVT "), F008(28), Lit(" INDX "), F008(31),
};
constexpr BlockPiece kMixedMaterials[] = {
    Lit(" SRC "), F008(39), Lit(" PLACE "), F008(15, 17), Lit(" LANG "), F008(35, 37), Lit(" MOD "), F008(38), Lit(" REPRO "), F008(23), Lit(" D/CODE "), F008(6), Lit(" DT/1 "), F008(7, 10), Lit(" DT/2 "), F008(11, 14), kEol,
};
// clang-format on

struct SubBlock {
  char letter;
  std::span<const BlockPiece> lines;
};

constexpr SubBlock kSubBlocks[] = {
    {'B', kBooks}, {'S', kSerials}, {'D', kComputerFiles},  {'F', kVisualMaterials},
    {'M', kMusic}, {'P', kMaps},    {'U', kMixedMaterials},
};

// The sub-block by leader/06, tested in this order; "a" and "t" give "S" for a serial leader.
struct TypeOfRecord {
  char type;
  char subBlock;
};

constexpr TypeOfRecord kSubBlockByType[] = {
    {'a', 'B'}, {'t', 'B'},                         // books, or serials
    {'m', 'D'},                                     // computer files
    {'g', 'F'}, {'k', 'F'}, {'o', 'F'}, {'r', 'F'}, // visual materials
    {'c', 'M'}, {'d', 'M'}, {'i', 'M'}, {'j', 'M'}, // music and sound recordings
    {'e', 'P'}, {'f', 'P'},                         // maps
    {'b', 'U'}, {'p', 'U'},                         // mixed materials
};

// The letter of the sub-block for the leader, or 0 when leader/06 has none.
char SubBlockLetter(std::string_view leader) {
  if (leader.size() < 7) {
    return 0;
  }
  for (const TypeOfRecord &entry : kSubBlockByType) {
    if (entry.type != leader[6]) {
      continue;
    }
    if (entry.type == 'a' || entry.type == 't') {
      return record_text::IsSerialBibliographicLeader(leader) ? 'S' : 'B';
    }
    return entry.subBlock;
  }
  return 0;
}

std::span<const BlockPiece> SubBlockLines(char letter) {
  for (const SubBlock &subBlock : kSubBlocks) {
    if (subBlock.letter == letter) {
      return subBlock.lines;
    }
  }
  return {};
}

bool IsBibliographicLetter(char formatLetter) {
  return std::string_view("BDFMPSU").find(formatLetter) != std::string_view::npos;
}

// Room for the longest block, a bibliographic one, with its values escaped for RTF.
constexpr std::size_t kBlockRoom = 320;

} // namespace

void AppendColumnMnemonicBlock(std::string &out, char formatLetter,
                               const FixedFieldSource &source) {
  out.reserve(out.size() + kBlockRoom);
  if (formatLetter == 'A') {
    if (source.rtfMode) {
      out += "\\f1";
    }
    AppendBlock(out, kAuthority, source);
  } else if (IsBibliographicLetter(formatLetter)) {
    const char letter = SubBlockLetter(source.leader);
    if (letter != 0) {
      out += "FMT ";
      out += letter;
      out += ' ';
    }
    AppendBlock(out, kRtLine, source);
    AppendBlock(out, SubBlockLines(letter), source);
  } else if (formatLetter == 'H') {
    AppendCompactLabelBlock(out, formatLetter, source);
  } else {
    // This layout's raw block opens with CR LF even where the display's line end is "\par ".
    out += "\r\n";
    AppendRecordValue(out, source.field008, source);
  }
}

} // namespace vellum::display
