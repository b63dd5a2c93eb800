#include "translate/marc8_code_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/peer_programs.h"

namespace vellum::marc8 {
namespace {

namespace fs = std::filesystem;

// One <code> of the Library of Congress code tables: the MARC octet, the <ucs> value and the <alt>
// value, 0 where the entry has none.
struct PublishedCode {
  unsigned octet = 0;
  char16_t ucs = 0;
  char16_t alt = 0;
  bool combining = false; // <isCombining>true</isCombining>
};

struct PublishedTables {
  bool read = false;
  std::map<std::string, std::vector<PublishedCode>> byIsoCode; // characterSet ISOcode -> codes
};

fs::path CodeTablesFile() { return fs::path(VELLUM_CORPUS_DIR) / "loc" / "codetables.xml"; }

// The text between <tag> and </tag> within `block`, "" when the element is missing or empty.
std::string_view Element(std::string_view block, std::string_view tag) {
  const std::string open = "<" + std::string(tag) + ">";
  const std::string close = "</" + std::string(tag) + ">";
  const std::size_t start = block.find(open);
  if (start == std::string_view::npos)
    return {};
  const std::size_t end = block.find(close, start);
  if (end == std::string_view::npos)
    return {};
  return block.substr(start + open.size(), end - start - open.size());
}

unsigned HexNumber(std::string_view digits) {
  return digits.empty() ? 0u : static_cast<unsigned>(std::stoul(std::string(digits), nullptr, 16));
}

// A plain text scan of codeTables > codeTable > characterSet > code; the East Asian set is not
// read.
PublishedTables ReadPublished() {
  PublishedTables tables;
  std::ifstream in(CodeTablesFile(), std::ios::binary);
  if (!in)
    return tables;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  tables.read = true;

  std::size_t at = 0;
  while ((at = text.find("<characterSet", at)) != std::string::npos) {
    const std::size_t end = text.find("</characterSet>", at);
    const std::string_view set = std::string_view(text).substr(at, end - at);
    at = end;
    const std::size_t isoAt = set.find("ISOcode=\"");
    const std::string iso(set.substr(isoAt + 9, set.find('"', isoAt + 9) - isoAt - 9));
    if (iso == "31")
      continue;
    std::vector<PublishedCode> &codes = tables.byIsoCode[iso];
    std::size_t codeAt = 0;
    while ((codeAt = set.find("<code>", codeAt)) != std::string_view::npos) {
      const std::size_t codeEnd = set.find("</code>", codeAt);
      const std::string_view code = set.substr(codeAt, codeEnd - codeAt);
      codeAt = codeEnd;
      codes.push_back({HexNumber(Element(code, "marc")),
                       static_cast<char16_t>(HexNumber(Element(code, "ucs"))),
                       static_cast<char16_t>(HexNumber(Element(code, "alt"))),
                       Element(code, "isCombining") == "true"});
    }
  }
  return tables;
}

const PublishedTables &Published() {
  static const PublishedTables tables = ReadPublished();
  return tables;
}

std::string Hex(unsigned value) {
  std::ostringstream out;
  out << std::hex << std::uppercase << value;
  return out.str();
}

TEST(Marc8CodeTablesTest, PublishedTablesAreReadWhole) {
  const PublishedTables &published = Published();
  ASSERT_TRUE(published.read) << "corpus file missing: " << CodeTablesFile()
                              << " (set VELLUM_CORPUS_DIR)";
  const struct {
    const char *iso;
    std::size_t codes;
  } cases[] = {
      {"42", 99}, {"45", 69}, {"67", 3},  {"62", 14}, {"70", 14}, {"32", 78},
      {"4E", 94}, {"51", 42}, {"33", 83}, {"34", 92}, {"53", 73},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.iso);
    const auto found = published.byIsoCode.find(c.iso);
    ASSERT_NE(found, published.byIsoCode.end());
    EXPECT_EQ(found->second.size(), c.codes);
  }
}

// A cell where a table of ours knowingly differs from the published one, with the published
// values as they stand in the file (0: none).
struct Difference {
  unsigned octet;
  char16_t ours;
  char16_t publishedUcs;
  char16_t publishedAlt;
};

// The Latin set holds the "V" and "O" codes that ANSEL leaves free, and reads the double-mark
// halves at 0xEB, 0xEC, 0xFA and 0xFB as U+FE20-FE23, which the published table gives as <alt>.
const std::vector<Difference> kLatinDifferences = {
    {0xAF, 0x03B1, 0, 0},           {0xBE, 0x2113, 0, 0},           {0xBF, 0x03B3, 0, 0},
    {0xC9, 0x2079, 0, 0},           {0xCA, 0x207A, 0, 0},           {0xCB, 0x207B, 0, 0},
    {0xCC, 0x207D, 0, 0},           {0xCD, 0x207E, 0, 0},           {0xD0, 0x2080, 0, 0},
    {0xD1, 0x2081, 0, 0},           {0xD2, 0x2082, 0, 0},           {0xD3, 0x2083, 0, 0},
    {0xD4, 0x2084, 0, 0},           {0xD5, 0x2085, 0, 0},           {0xD6, 0x2086, 0, 0},
    {0xD7, 0x2087, 0, 0},           {0xD8, 0x2088, 0, 0},           {0xD9, 0x2089, 0, 0},
    {0xDA, 0x208A, 0, 0},           {0xDB, 0x208B, 0, 0},           {0xDC, 0x208D, 0, 0},
    {0xDD, 0x208E, 0, 0},           {0xEB, 0xFE20, 0x0361, 0xFE20}, {0xEC, 0xFE21, 0, 0xFE21},
    {0xFA, 0xFE22, 0x0360, 0xFE22}, {0xFB, 0xFE23, 0, 0xFE23},
};

// The rows of the "V" variant, which the published table leaves empty or fills otherwise.
const std::vector<Difference> kVariantVRows = {
    {0x90, 0x00B0, 0, 0},      {0x92, 0x2117, 0, 0},      {0x93, 0x00A9, 0, 0},
    {0x94, 0x266F, 0, 0},      {0x95, 0x00BF, 0, 0},      {0x96, 0x00A1, 0, 0},
    {0xA0, 0x2113, 0, 0},      {0xBE, 0x03B2, 0, 0},      {0xC0, 0x2070, 0x00B0, 0},
    {0xC1, 0x00B9, 0x2113, 0}, {0xC2, 0x00B2, 0x2117, 0}, {0xC3, 0x00B3, 0x00A9, 0},
    {0xC4, 0x2074, 0x266F, 0}, {0xC5, 0x2075, 0x00BF, 0}, {0xC6, 0x2076, 0x00A1, 0},
    {0xC7, 0x2077, 0x00DF, 0}, {0xC8, 0x2078, 0x20AC, 0},
};

// The script sets decode the blank, which their published tables leave out.
const std::vector<Difference> kScriptBlank = {{0x20, 0x0020, 0, 0}};

std::vector<Difference> VariantVDifferences() {
  std::vector<Difference> differences = kVariantVRows;
  for (const Difference &latin : kLatinDifferences) {
    bool overridden = false;
    for (const Difference &row : kVariantVRows)
      overridden = overridden || row.octet == latin.octet;
    if (!overridden)
      differences.push_back(latin);
  }
  return differences;
}

TEST(Marc8CodeTablesTest, EveryTableIsThePublishedOneButForTheNamedDifferences) {
  const PublishedTables &published = Published();
  ASSERT_TRUE(published.read) << "corpus file missing: " << CodeTablesFile()
                              << " (set VELLUM_CORPUS_DIR)";
  const struct {
    const char *name;
    GraphicSet set;
    bool variantV;
    std::vector<std::string> isoCodes;
    std::vector<Difference> differences;
  } cases[] = {
      {"Latin", GraphicSet::kLatin, false, {"42", "45"}, kLatinDifferences},
      {"Latin V", GraphicSet::kLatin, true, {"42", "45"}, VariantVDifferences()},
      {"Greek symbols", GraphicSet::kGreekSymbol, false, {"67"}, {}},
      {"subscripts", GraphicSet::kSubscript, false, {"62"}, {}},
      {"superscripts", GraphicSet::kSuperscript, false, {"70"}, {}},
      {"Basic Hebrew", GraphicSet::kBasicHebrew, false, {"32"}, kScriptBlank},
      {"Basic Cyrillic", GraphicSet::kBasicCyrillic, false, {"4E"}, kScriptBlank},
      {"Extended Cyrillic", GraphicSet::kExtendedCyrillic, false, {"51"}, kScriptBlank},
      {"Basic Arabic", GraphicSet::kBasicArabic, false, {"33"}, kScriptBlank},
      {"Extended Arabic", GraphicSet::kExtendedArabic, false, {"34"}, kScriptBlank},
      {"Basic Greek", GraphicSet::kBasicGreek, false, {"53"}, kScriptBlank},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const CodeTable *ours = TableOf(c.set, c.variantV);
    ASSERT_NE(ours, nullptr);

    std::array<PublishedCode, 256> expected{};
    for (const std::string &iso : c.isoCodes) {
      for (const PublishedCode &code : published.byIsoCode.at(iso)) {
        ASSERT_LT(code.octet, 256u);
        EXPECT_EQ(expected[code.octet].ucs, 0) << "published twice: " << Hex(code.octet);
        expected[code.octet] = code;
      }
    }

    for (unsigned octet = 0; octet < 256; ++octet) {
      const char16_t mine = (*ours)[octet];
      const char16_t theirs = expected[octet].ucs;
      const Difference *named = nullptr;
      for (const Difference &difference : c.differences) {
        if (difference.octet == octet)
          named = &difference;
      }
      if (named == nullptr) {
        EXPECT_EQ(mine, theirs) << "octet " << Hex(octet) << ": ours " << Hex(mine)
                                << ", published " << Hex(theirs);
        continue;
      }
      // A named difference must be a real one, with the values it names.
      EXPECT_NE(mine, theirs) << "octet " << Hex(octet) << " is named but agrees";
      EXPECT_EQ(mine, named->ours) << "octet " << Hex(octet);
      EXPECT_EQ(theirs, named->publishedUcs) << "octet " << Hex(octet);
      EXPECT_EQ(expected[octet].alt, named->publishedAlt) << "octet " << Hex(octet);
    }
  }
}

// The combining class of every code point that UnicodeData.txt lists with one other than 0.
std::map<char32_t, int> UnicodeCombiningClasses() {
  std::map<char32_t, int> classes;
  std::ifstream in("/usr/share/unicode/UnicodeData.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::istringstream row(line);
    for (std::string field; std::getline(row, field, ';');)
      fields.push_back(field);
    if (fields.size() > 3 && fields[3] != "0")
      classes[static_cast<char32_t>(std::stoul(fields[0], nullptr, 16))] = std::stoi(fields[3]);
  }
  return classes;
}

// The marks of the Hebrew, Arabic and Greek sets are exactly the characters that the published
// tables of those sets mark combining, and carry the combining class that Unicode gives them.
TEST(Marc8CodeTablesTest, ScriptMarksAreThePublishedCombiningCharacters) {
  const PublishedTables &published = Published();
  ASSERT_TRUE(published.read) << "corpus file missing: " << CodeTablesFile()
                              << " (set VELLUM_CORPUS_DIR)";
  const std::map<char32_t, int> unicodeClasses = UnicodeCombiningClasses();
  if (unicodeClasses.empty() && test_support::PeersRequired())
    ADD_FAILURE() << "/usr/share/unicode/UnicodeData.txt is missing (Debian package unicode-data)";
  const struct {
    const char *name;
    std::vector<std::pair<GraphicSet, std::string>> sets; // our set, its published ISO code
    std::size_t marks;
  } cases[] = {
      {"Hebrew", {{GraphicSet::kBasicHebrew, "32"}}, 15},
      {"Arabic", {{GraphicSet::kBasicArabic, "33"}, {GraphicSet::kExtendedArabic, "34"}}, 10},
      {"Greek", {{GraphicSet::kBasicGreek, "53"}}, 7},
  };
  std::size_t listed = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t publishedMarks = 0;
    std::size_t ourMarks = 0;
    for (const auto &[set, iso] : c.sets) {
      std::array<bool, 256> combining{};
      for (const PublishedCode &code : published.byIsoCode.at(iso)) {
        combining[code.octet] = code.combining;
        publishedMarks += code.combining ? 1 : 0;
      }
      for (unsigned octet = 0; octet < 256; ++octet) {
        const std::uint8_t ours = ScriptMarkClass(set, static_cast<std::uint8_t>(octet));
        EXPECT_EQ(ours != 0, combining[octet]) << "octet " << Hex(octet);
        if (ours == 0)
          continue;
        ++ourMarks;
        const char16_t codePoint = (*TableOf(set))[octet];
        if (!unicodeClasses.empty()) {
          EXPECT_EQ(ours, unicodeClasses.count(codePoint) ? unicodeClasses.at(codePoint) : 0)
              << "U+" << Hex(codePoint);
        }
      }
    }
    EXPECT_EQ(publishedMarks, c.marks);
    EXPECT_EQ(ourMarks, c.marks);
    listed += ourMarks;
  }
  EXPECT_EQ(listed, std::size(kScriptMarks));
  // No other set has marks of this list; the Latin marks are the named characters'.
  for (const GraphicSet set : {GraphicSet::kLatin, GraphicSet::kGreekSymbol, GraphicSet::kSubscript,
                               GraphicSet::kSuperscript, GraphicSet::kBasicCyrillic,
                               GraphicSet::kExtendedCyrillic, GraphicSet::kEacc}) {
    for (unsigned octet = 0; octet < 256; ++octet)
      EXPECT_EQ(ScriptMarkClass(set, static_cast<std::uint8_t>(octet)), 0);
  }
}

TEST(Marc8CodeTablesTest, EaccHasNoSingleOctetTable) {
  EXPECT_EQ(TableOf(GraphicSet::kEacc), nullptr);
  EXPECT_EQ(TableOf(GraphicSet::kEacc, true), nullptr);
  // The "V" rows belong to the Latin set alone.
  EXPECT_EQ(TableOf(GraphicSet::kBasicGreek, true), TableOf(GraphicSet::kBasicGreek, false));
}

} // namespace
} // namespace vellum::marc8
