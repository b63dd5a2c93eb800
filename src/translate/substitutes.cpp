#include "translate/substitutes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "record/named_characters.h"
#include "record/octets.h"
#include "record/utf8_char.h"
#include "record/utf8_marc_record.h"

namespace vellum::substitutes {
namespace {

// ---- Canonical decompositions ------------------------------------------------------------------

struct CanonicalDecomposition {
  char16_t codePoint;
  char16_t base;
  char16_t firstMark;  // 0 for none
  char16_t secondMark; // 0 for none
};

// kCanonicalDecompositions: ascending by code point.
#include "translate/substitutes_data.inc"

constexpr const CanonicalDecomposition *DecompositionOf(char16_t codePoint) {
  for (const CanonicalDecomposition &entry : kCanonicalDecompositions) {
    if (entry.codePoint == codePoint) {
      return &entry;
    }
  }
  return nullptr;
}

// ---- The rows of the three blocks --------------------------------------------------------------

// The marks and the middle dot that the replacements written here use, as the named characters
// give them.
constexpr std::string_view Named(NamedCharacterId id) { return NamedCharacterRow(id).utf8.View(); }
constexpr std::string_view kDotMiddle = Named(NamedCharacterId::kDotMiddle);

enum class RowKind : std::uint8_t {
  kUnchanged,  // the character stays as it is
  kDecomposed, // the character's canonical decomposition
  kText,       // the rule's text
};

// What the rows first to last of a block give. The text of a kText rule is its base and marks.
struct Rule {
  char16_t first;
  char16_t last;
  RowKind kind;
  std::string_view base;
  std::string_view mark;
  std::string_view secondMark;
};

constexpr Rule Gives(char16_t code, std::string_view base, std::string_view mark = {},
                     std::string_view secondMark = {}) {
  return {code, code, RowKind::kText, base, mark, secondMark};
}
constexpr Rule Gives(char16_t first, char16_t last, std::string_view text) {
  return {first, last, RowKind::kText, text, {}, {}};
}
constexpr Rule Decomposed(char16_t first, char16_t last) {
  return {first, last, RowKind::kDecomposed, {}, {}, {}};
}
constexpr Rule Decomposed(char16_t code) { return Decomposed(code, code); }
constexpr Rule Unchanged(char16_t first, char16_t last) {
  return {first, last, RowKind::kUnchanged, {}, {}, {}};
}
constexpr Rule Unchanged(char16_t code) { return Unchanged(code, code); }

// Block U+0080-U+00FF. Rows 00-7F, which no rule names, leave their character unchanged.
constexpr Rule kBlock00Rules[] = {
    // Windows-1252's en dash, em dash and trade mark sign.
    Gives(0x0096, "-"), Gives(0x0097, "--"), Gives(0x0099, "[TM]"),
    // Precomposed letters.
    Decomposed(0x00C0, 0x00C5), Decomposed(0x00C7, 0x00CF), Decomposed(0x00D1, 0x00D6),
    Decomposed(0x00D9, 0x00DD), Decomposed(0x00E0, 0x00E5), Decomposed(0x00E7, 0x00EF),
    Decomposed(0x00F1, 0x00F6), Decomposed(0x00F9, 0x00FD), Decomposed(0x00FF),
    // Left unchanged; 0098 and 009C are the non-sort marks. MARC-8 holds the sharp s.
    Unchanged(0x0098), Unchanged(0x009C), Unchanged(0x00DF), Unchanged(0x00A1, 0x00A5),
    Unchanged(0x00A7), Unchanged(0x00A9, 0x00AC), Unchanged(0x00AE), Unchanged(0x00B0, 0x00B3),
    Unchanged(0x00B5, 0x00B7), Unchanged(0x00B9, 0x00BF), Unchanged(0x00C6), Unchanged(0x00D0),
    Unchanged(0x00D7), Unchanged(0x00D8), Unchanged(0x00DE), Unchanged(0x00E6), Unchanged(0x00F0),
    Unchanged(0x00F7), Unchanged(0x00F8), Unchanged(0x00FE),
    // Left unchanged for the writer of MARC-8 to give as their references: the C1 controls, the
    // no-break space, broken bar, soft hyphen and the spacing diaeresis, macron, acute and
    // cedilla, which MARC-8 does not hold and no text of its characters stands for.
    Unchanged(0x0080, 0x0095), Unchanged(0x009A), Unchanged(0x009B), Unchanged(0x009D, 0x00A0),
    Unchanged(0x00A6), Unchanged(0x00A8), Unchanged(0x00AD), Unchanged(0x00AF), Unchanged(0x00B4),
    Unchanged(0x00B8)};

// Block U+0100-U+01FF. A letter is written decomposed where MARC-8 holds its base and every mark
// of it; any other letter stays as it is, for the writer of MARC-8 to give as its reference.
constexpr Rule kBlock01Rules[] = {
    // Precomposed letters.
    Decomposed(0x0100, 0x010F), Decomposed(0x0112, 0x0125), Decomposed(0x0128, 0x0130),
    Decomposed(0x0134, 0x0137), Decomposed(0x0139, 0x013E), Decomposed(0x0143, 0x0148),
    Decomposed(0x014C, 0x0151), Decomposed(0x0154, 0x0165), Decomposed(0x0168, 0x017E),
    // Letters with caron, with diaeresis and a second mark, with dot or ogonek and macron, with
    // ring and acute; ae and o with stroke with acute or macron.
    Decomposed(0x01CD, 0x01DC), Decomposed(0x01DE, 0x01E3), Decomposed(0x01E6, 0x01ED),
    Decomposed(0x01F0), Decomposed(0x01F4, 0x01F5), Decomposed(0x01F8, 0x01FF),
    // Rows of their own: the ligatures and compatibility letters, written as the letters they
    // are made of.
    Gives(0x0132, "IJ"), Gives(0x0133, "ij"), Gives(0x013F, "L", kDotMiddle),
    Gives(0x0140, "l", kDotMiddle), Gives(0x0149, "'n"), Gives(0x017F, "s"),
    // Left unchanged: letters that MARC-8 holds as they are, and letters whose base it lacks
    // (the ezh of U+01EE and U+01EF among them). H, N and T with stroke or as eng, and kra, are
    // letters of their own, which no base with a mark and no other letter stands for; the click
    // letter U+01C2 is text, never a subfield delimiter. The writer of MARC-8 gives each as its
    // reference.
    Unchanged(0x0110), Unchanged(0x0111), Unchanged(0x0126, 0x0127), Unchanged(0x0131),
    Unchanged(0x0138), Unchanged(0x0141), Unchanged(0x0142), Unchanged(0x014A, 0x014B),
    Unchanged(0x0152), Unchanged(0x0153), Unchanged(0x0166, 0x0167), Unchanged(0x0180, 0x01CC),
    Unchanged(0x01DD), Unchanged(0x01E4, 0x01E5), Unchanged(0x01EE, 0x01EF),
    Unchanged(0x01F1, 0x01F3), Unchanged(0x01F6, 0x01F7)};

// Block U+2000-U+20FF. Every row that no rule names leaves its character unchanged.
constexpr Rule kBlock20Rules[] = {Gives(0x2010, 0x2013, "-"), Gives(0x2014, 0x2015, "--"),
                                  Gives(0x2018, 0x201B, "'"), Gives(0x201C, 0x201F, "\""),
                                  Gives(0x2026, "...")};

struct Block {
  unsigned highOctet;
  RowKind otherRows; // what the rows that no rule names give
  std::span<const Rule> rules;
};

constexpr Block kBlocks[] = {{0x00, RowKind::kUnchanged, kBlock00Rules},
                             {0x01, RowKind::kUnchanged, kBlock01Rules},
                             {0x20, RowKind::kUnchanged, kBlock20Rules}};
constexpr std::size_t kBlockCount = std::size(kBlocks);
constexpr std::size_t kRowsPerBlock = 256;

// The block of a high octet, kBlockCount for none.
constexpr std::size_t BlockIndex(unsigned highOctet) {
  for (std::size_t i = 0; i < kBlockCount; ++i) {
    if (kBlocks[i].highOctet == highOctet) {
      return i;
    }
  }
  return kBlockCount;
}

// Every rule lies in its block and names a row no other rule names; blocks 00 (from 80) and 01
// are named in full; every decomposed row has a decomposition.
constexpr bool RulesAreWellFormed() {
  for (const Block &block : kBlocks) {
    std::array<int, kRowsPerBlock> named{};
    for (const Rule &rule : block.rules) {
      if (rule.first > rule.last || (rule.first >> 8) != block.highOctet ||
          (rule.last >> 8) != block.highOctet) {
        return false;
      }
      for (unsigned code = rule.first; code <= rule.last; ++code) {
        if (++named[code & 0xFF] > 1 ||
            (rule.kind == RowKind::kDecomposed && DecompositionOf(code) == nullptr)) {
          return false;
        }
      }
    }
    const std::size_t firstNamedInFull = block.highOctet == 0x00 ? 0x80 : 0x00;
    for (std::size_t row = firstNamedInFull; block.highOctet != 0x20 && row < kRowsPerBlock;
         ++row) {
      if (named[row] != 1) {
        return false;
      }
    }
  }
  return true;
}
static_assert(RulesAreWellFormed());

// The replacement of one row, written out.
struct Row {
  std::array<char, 8> octets{};
  std::uint8_t size = 0;
  bool replaced = false;

  constexpr void Append(std::string_view text) {
    for (char octet : text) {
      octets[size++] = octet;
    }
  }
  constexpr std::string_view View() const { return {octets.data(), size}; }
};

constexpr Row RowOf(RowKind kind, char16_t code, const Rule *rule) {
  Row row;
  row.replaced = kind != RowKind::kUnchanged;
  switch (kind) {
  case RowKind::kUnchanged:
    break;
  case RowKind::kDecomposed: {
    const CanonicalDecomposition &entry = *DecompositionOf(code);
    for (char16_t part : {entry.base, entry.firstMark, entry.secondMark}) {
      if (part != 0) {
        row.Append(octets::Utf8Form(part).View());
      }
    }
    break;
  }
  case RowKind::kText:
    row.Append(rule->base);
    row.Append(rule->mark);
    row.Append(rule->secondMark);
    break;
  }
  return row;
}

constexpr std::array<Row, kBlockCount * kRowsPerBlock> BuildRows() {
  std::array<Row, kBlockCount * kRowsPerBlock> rows{};
  for (std::size_t b = 0; b < kBlockCount; ++b) {
    const Block &block = kBlocks[b];
    for (std::size_t low = 0; low < kRowsPerBlock; ++low) {
      const auto code = static_cast<char16_t>(block.highOctet << 8 | low);
      rows[b * kRowsPerBlock + low] = RowOf(block.otherRows, code, nullptr);
    }
    for (const Rule &rule : block.rules) {
      for (unsigned code = rule.first; code <= rule.last; ++code) {
        rows[b * kRowsPerBlock + (code & 0xFF)] =
            RowOf(rule.kind, static_cast<char16_t>(code), &rule);
      }
    }
  }
  return rows;
}

constexpr auto kRows = BuildRows();

// ---- PrivateUseToCjkTable ----------------------------------------------------------------------

// Private-use character, then the character it stands for: CJK ideographs but for those of E8B1,
// EA00, EA02 and EA03.
constexpr PrivateUseEntry kPrivateUseToCjk[] = {
    {0xE8B1, 0x318D}, {0xE900, 0x53F0}, {0xE901, 0x7CFB}, {0xE902, 0x4EC3}, {0xE903, 0x5C3D},
    {0xE904, 0x5F53}, {0xE905, 0x7F57}, {0xE906, 0x6C47}, {0xE907, 0x5386}, {0xE908, 0x6B20},
    {0xE909, 0x53EA}, {0xE90A, 0x83B7}, {0xE90B, 0x5DF4}, {0xE90C, 0x7B7E}, {0xE90D, 0x80E1},
    {0xE90E, 0x7CFB}, {0xE90F, 0x810F}, {0xE910, 0x5DF4}, {0xE911, 0x80E1}, {0xE912, 0x80E1},
    {0xE913, 0x51B2}, {0xE914, 0x8F9F}, {0xE915, 0x53EA}, {0xE916, 0x53F0}, {0xE917, 0x53D1},
    {0xE918, 0x677E}, {0xE919, 0x80E1}, {0xE91A, 0x987B}, {0xE91B, 0x6076}, {0xE91C, 0x53F0},
    {0xE91D, 0x56E2}, {0xE91E, 0x7EA4}, {0xE91F, 0x575B}, {0xE920, 0x8298}, {0xE921, 0x8298},
    {0xE922, 0x5CC4}, {0xE923, 0x89D2}, {0xE924, 0x8F9F}, {0xE925, 0x961D}, {0xE930, 0x4E99},
    {0xE931, 0x5349}, {0xE932, 0x5606}, {0xE933, 0x5662}, {0xE934, 0x56AE}, {0xE935, 0x58C7},
    {0xE936, 0x5C64}, {0xE937, 0x5DBA}, {0xE938, 0x5EE3}, {0xE939, 0x6035}, {0xE93A, 0x6046},
    {0xE93B, 0x60C5}, {0xE93C, 0x61F2}, {0xE93D, 0x62D0}, {0xE93E, 0x62F4}, {0xE93F, 0x6368},
    {0xE940, 0x63DB}, {0xE941, 0x6813}, {0xE942, 0x6C2F}, {0xE943, 0x6C89}, {0xE944, 0x6F22},
    {0xE945, 0x6FEB}, {0xE946, 0x7235}, {0xE947, 0x749C}, {0xE948, 0x75CA}, {0xE949, 0x7672},
    {0xE94A, 0x78FA}, {0xE94B, 0x7D0D}, {0xE94C, 0x7DF4}, {0xE94D, 0x7FCE}, {0xE94E, 0x8392},
    {0xE94F, 0x85CD}, {0xE950, 0x8853}, {0xE951, 0x8AA4}, {0xE952, 0x8ACB}, {0xE953, 0x8B01},
    {0xE954, 0x8D08}, {0xE955, 0x8E8D}, {0xE956, 0x8F42}, {0xE957, 0x8FF0}, {0xE958, 0x9139},
    {0xE959, 0x9234}, {0xE95A, 0x96E3}, {0xE95B, 0x975B}, {0xE95C, 0x97FF}, {0xE95D, 0x9818},
    {0xE95E, 0x985E}, {0xE95F, 0x9D12}, {0xE960, 0x9F61}, {0xE961, 0x4EB6}, {0xE962, 0x55E2},
    {0xE963, 0x6798}, {0xE964, 0x6B4E}, {0xE965, 0x6CAD}, {0xE966, 0x6D34}, {0xE967, 0x6F62},
    {0xE968, 0x701E}, {0xE969, 0x778B}, {0xE96A, 0x79EB}, {0xE96B, 0x7A19}, {0xE96C, 0x7B04},
    {0xE96D, 0x7CE8}, {0xE96E, 0x82AE}, {0xE96F, 0x8343}, {0xE970, 0x8507}, {0xE971, 0x919B},
    {0xE972, 0x9942}, {0xE973, 0x9957}, {0xE974, 0x53BF}, {0xE975, 0x8FE9}, {0xE976, 0x50BB},
    {0xE977, 0x5C06}, {0xE978, 0x690D}, {0xE979, 0x6D45}, {0xE97A, 0x830E}, {0xE97B, 0x82FA},
    {0xE97C, 0x55D4}, {0xE97E, 0x6168}, {0xE97F, 0x6B8B}, {0xE980, 0x753B}, {0xE981, 0x7F6E},
    {0xE982, 0x6B96}, {0xE983, 0x9BFD}, {0xE984, 0x53A9}, {0xE985, 0x542F}, {0xE986, 0x788C},
    {0xE987, 0x865E}, {0xE988, 0x8A25}, {0xE989, 0x8801}, {0xE98A, 0x97DE}, {0xE98B, 0x9BD6},
    {0xE98C, 0x4EE4}, {0xE98D, 0x4F36}, {0xE98E, 0x5029}, {0xE98F, 0x50E7}, {0xE990, 0x5168},
    {0xE991, 0x634C}, {0xE992, 0x537F}, {0xE993, 0x5668}, {0xE994, 0x56A5}, {0xE996, 0x5F25},
    {0xE997, 0x5F84}, {0xE998, 0x618E}, {0xE999, 0x601C}, {0xE99A, 0x61CA}, {0xE99B, 0x6994},
    {0xE99C, 0x6ADB}, {0xE99D, 0x6DB5}, {0xE99E, 0x6EDE}, {0xE99F, 0x6FB3}, {0xE9A0, 0x731C},
    {0xE9A1, 0x7F3E}, {0xE9A2, 0x761F}, {0xE9A3, 0x76F4}, {0xE9A4, 0x775B}, {0xE9A5, 0x77D7},
    {0xE9A6, 0x7985}, {0xE9A7, 0x79F0}, {0xE9A8, 0x7C27}, {0xE9A9, 0x7F9A}, {0xE9AA, 0x66DC},
    {0xE9AB, 0x8046}, {0xE9AC, 0x81ED}, {0xE9AD, 0x82D3}, {0xE9AE, 0x83C1}, {0xE9AF, 0x83BD},
    {0xE9B0, 0x82A6}, {0xE9B1, 0x8708}, {0xE9B2, 0x873B}, {0xE9B3, 0x8910}, {0xE9B4, 0x8983},
    {0xE9B5, 0x8DF5}, {0xE9B6, 0x9119}, {0xE9B7, 0x9686}, {0xE9B8, 0x975C}, {0xE9B9, 0x9EB8},
    {0xE9BA, 0x57F4}, {0xE9BB, 0x5BC3}, {0xE9BC, 0x5F4D}, {0xE9BD, 0x80AD}, {0xE9BE, 0x71E0},
    {0xE9BF, 0x74F4}, {0xE9C0, 0x7B4C}, {0xE9C1, 0x5FAD}, {0xE9C2, 0x86C9}, {0xE9C3, 0x8872},
    {0xE9C4, 0x8941}, {0xE9C5, 0x9306}, {0xE9C6, 0x7E8A}, {0xE9D0, 0x7953}, {0xE9D1, 0x7BEA},
    {0xE9D2, 0x975A}, {0xE9D3, 0x868B}, {0xE9D4, 0x89F5}, {0xE9D5, 0x8019}, {0xE9D6, 0x9C51},
    {0xE9D7, 0x7962}, {0xE9D8, 0x784E}, {0xE9E0, 0x5406}, {0xE9E1, 0x5C5B}, {0xE9E2, 0x4ECE},
    {0xE9E3, 0x5306}, {0xE9E4, 0x5365}, {0xE9E5, 0x5C58}, {0xE9E6, 0x5B82}, {0xE9E7, 0x5C8D},
    {0xE9E8, 0x63C5}, {0xE9E9, 0x63D1}, {0xE9EA, 0x64A7}, {0xE9EB, 0x6C31}, {0xE9EC, 0x7096},
    {0xE9ED, 0x7B59}, {0xE9EE, 0x8201}, {0xE9EF, 0x4610}, {0xE9F0, 0x93BE}, {0xE9F1, 0x9420},
    {0xE9F2, 0x9B2E}, {0xE9F3, 0x9EFE}, {0xE9F4, 0x5211}, {0xE9F5, 0x6F97}, {0xE9F6, 0x5231},
    {0xE9F7, 0x5E32}, {0xE9F8, 0x5259}, {0xE9F9, 0x9699}, {0xE9FA, 0x50B2}, {0xE9FB, 0x586D},
    {0xEA00, 0x212C}, {0xEA01, 0x3761}, {0xEA02, 0x2251}, {0xEA03, 0x22C4}, {0xEA04, 0x349E},
};

constexpr bool KeysRise() {
  for (std::size_t i = 1; i < std::size(kPrivateUseToCjk); ++i) {
    if (kPrivateUseToCjk[i - 1].privateUse >= kPrivateUseToCjk[i].privateUse) {
      return false;
    }
  }
  return true;
}
// Each key has one entry, so the first entry of a key is the one found.
static_assert(KeysRise());
static_assert(std::size(kPrivateUseToCjk) == 230);

constexpr std::uint32_t OctetValueOf(std::string_view utf8) {
  std::uint32_t value = 0;
  for (char octet : utf8) {
    value = value << 8 | static_cast<unsigned char>(octet);
  }
  return value;
}

// The table by the UTF-8 octets of its keys, three each, read as one number: UTF-8 keeps the
// order of the code points, so the keys still rise.
struct PrivateUseOctets {
  std::uint32_t key;
  octets::Utf8Form standsFor;
};

constexpr auto kPrivateUseByOctets = [] {
  std::array<PrivateUseOctets, std::size(kPrivateUseToCjk)> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    table[i] = {OctetValueOf(octets::Utf8Form(kPrivateUseToCjk[i].privateUse).View()),
                octets::Utf8Form(kPrivateUseToCjk[i].standsFor)};
  }
  return table;
}();

} // namespace

std::optional<std::string_view> RowReplacement(char16_t codeUnit) {
  const std::size_t block = BlockIndex(codeUnit >> 8);
  if (block == kBlockCount) {
    return std::nullopt;
  }
  const Row &row = kRows[block * kRowsPerBlock + (codeUnit & 0xFF)];
  if (!row.replaced) {
    return std::nullopt;
  }
  return row.View();
}

std::span<const PrivateUseEntry> PrivateUseToCjkTable() { return kPrivateUseToCjk; }

std::optional<std::string_view> PrivateUseReplacement(std::string_view utf8Octets) {
  if (utf8Octets.size() != 3) {
    return std::nullopt;
  }
  const std::uint32_t key = OctetValueOf(utf8Octets);
  const auto *found = std::lower_bound(
      kPrivateUseByOctets.begin(), kPrivateUseByOctets.end(), key,
      [](const PrivateUseOctets &entry, std::uint32_t wanted) { return entry.key < wanted; });
  if (found == kPrivateUseByOctets.end() || found->key != key) {
    return std::nullopt;
  }
  return found->standsFor.View();
}

} // namespace vellum::substitutes

namespace vellum {

bool Utf8CharClass::SubstituteUtf8Char(const std::string &sInputChar, std::string &sReturnChar) {
  sReturnChar = sInputChar;
  if (sInputChar.size() < 2) {
    return false;
  }
  Utf8Char(sInputChar);
  // Octets that start no well-formed character stand for nothing and are never replaced.
  if (!octets::ReadUtf8(sInputChar, 0).wellFormed) {
    return false;
  }
  // The first UCS code unit: its high octet chooses the block and its low octet the row, as the
  // first and last two digits of UcsHex do. A surrogate pair's high octet (D8-DB) has no block.
  if (CurrentUcsOctets.size() >= 2) {
    const auto codeUnit =
        static_cast<char16_t>(static_cast<unsigned char>(CurrentUcsOctets[0]) << 8 |
                              static_cast<unsigned char>(CurrentUcsOctets[1]));
    if (const auto replacement = substitutes::RowReplacement(codeUnit)) {
      sReturnChar.assign(*replacement);
      return true;
    }
  }
  if (const auto replacement = substitutes::PrivateUseReplacement(sInputChar)) {
    sReturnChar.assign(*replacement);
    return true;
  }
  return false;
}

std::string Utf8MarcRecordClass::DecomposeUnicodeCharactersInString(const std::string &sField,
                                                                    bool &bChanged) {
  if (std::none_of(sField.begin(), sField.end(),
                   [](char octet) { return static_cast<unsigned char>(octet) >= 0x80; })) {
    return sField; // ASCII only: no character of two octets or more
  }
  Utf8CharClass &charObj = CharObj();
  // Right to left, character by character as the text reader splits the text, so that an octet
  // that starts no character stays as it is and never takes in the octets after it. `visited`
  // holds the visited part reversed, so that it grows at its end.
  std::size_t visitEnd = sField.size();
  std::string visited;
  visited.reserve(sField.size() + sField.size() / 2);
  std::string character;
  std::string replacement;
  // Puts octets in front of the visited part.
  const auto prependReversed = [&visited](auto first, auto last) {
    visited.append(std::make_reverse_iterator(last), std::make_reverse_iterator(first));
  };
  while (visitEnd > 0) {
    const std::size_t lead = octets::Utf8CharacterStart(sField, visitEnd - 1);
    const auto begin = sField.begin() + static_cast<std::ptrdiff_t>(lead);
    const auto end = sField.begin() + static_cast<std::ptrdiff_t>(visitEnd);
    bool replaced = false;
    if (visitEnd - lead >= 2) {
      character.assign(begin, end);
      replaced = charObj.SubstituteUtf8Char(character, replacement);
    }
    if (replaced) {
      prependReversed(replacement.begin(), replacement.end());
      bChanged = true;
    } else {
      prependReversed(begin, end);
    }
    visitEnd = lead;
  }
  std::reverse(visited.begin(), visited.end());
  return visited;
}

} // namespace vellum
