/*
 * Checks the EACC table by its stored order, by its look-ups and against an outside source.
 * Entries() gives pairs of code and character, Decode goes from code to character, Encode from
 * character to code, and CodeOf packs three octets into a code; the last three answer nullopt when
 * there is no result. Several codes may share one character, so Encode has to choose and does not
 * undo Decode for every code. Fixed counts and keys pin the content, and the last test compares
 * each pair with a file in the corpus directory, failing when that cannot be read.
 */
#include "translate/eacc_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vellum::eacc {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kEntryCount = 15739;
constexpr std::uint32_t kFirstCode = 0x212320;
constexpr std::uint32_t kLastCode = 0x707771;

// Covers only the private-use range of the basic plane, U+E000 to U+F8FF.
bool IsPrivateUse(char32_t codePoint) { return codePoint >= 0xE000 && codePoint <= 0xF8FF; }

// Every code of each character, codes ascending.
const std::map<char32_t, std::vector<std::uint32_t>> &CodesByCharacter() {
  // Built on the first call and kept, so the returned reference stays valid. The codes come out
  // ascending only because Entries() is ascending and push_back keeps that order; front() is then
  // the lowest code.
  static const auto codes = [] {
    std::map<char32_t, std::vector<std::uint32_t>> result;
    for (const Entry &entry : Entries()) {
      result[entry.codePoint].push_back(entry.code);
    }
    return result;
  }();
  return codes;
}

TEST(EaccTableTest, HoldsEveryCodeOnceInAscendingOrder) {
  const auto entries = Entries();
  // A fatal check, since front() and back() below need a table that is not empty.
  ASSERT_EQ(entries.size(), kEntryCount);
  EXPECT_EQ(entries.front().code, kFirstCode);
  EXPECT_EQ(entries.back().code, kLastCode);
  for (std::size_t i = 1; i < entries.size(); ++i) {
    // Strictly less, so a repeated code fails as well as one out of order.
    ASSERT_LT(entries[i - 1].code, entries[i].code) << "at entry " << i;
  }
  for (const Entry &entry : entries) {
    // 0x213021 splits into 0x21, 0x30 and 0x21. The top part is not masked, so a code wider than
    // 24 bits fails the range check below.
    const std::array<std::uint32_t, 3> octets = {entry.code >> 16, (entry.code >> 8) & 0xFF,
                                                 entry.code & 0xFF};
    for (std::size_t i = 0; i < octets.size(); ++i) {
      // The octets run from 0x21 to 0x7E, with one exception: the 0x20 that ends the first code,
      // 0x212320.
      const bool spaceOfFirstCode = entry.code == kFirstCode && i == 2 && octets[i] == 0x20;
      EXPECT_TRUE(spaceOfFirstCode || (octets[i] >= 0x21 && octets[i] <= 0x7E))
          << std::hex << "code " << entry.code << " octet " << i;
    }
  }
  EXPECT_EQ(entries.front().code >> 16, 0x21u);
  EXPECT_EQ(entries.back().code >> 16, 0x70u);
}

TEST(EaccTableTest, ChunksOf360BeginAtTheKnownKeys) {
  constexpr std::size_t kChunk = 360;
  constexpr std::array<std::uint32_t, 44> kFirstKeys = {
      0x212320, 0x213351, 0x213754, 0x213B51, 0x213F57, 0x21434F, 0x214750, 0x214B4A, 0x214F42,
      0x215337, 0x215730, 0x215B27, 0x215F24, 0x216275, 0x217032, 0x217C25, 0x222D77, 0x223B77,
      0x224752, 0x225347, 0x225F7B, 0x226D47, 0x227B2E, 0x232A74, 0x23392B, 0x23436F, 0x235031,
      0x235E7A, 0x27423B, 0x27514A, 0x275A40, 0x276145, 0x29247D, 0x295C28, 0x2D5476, 0x33512E,
      0x4B3E2A, 0x4D4176, 0x6F2465, 0x6F4C4C, 0x6F5045, 0x6F543F, 0x6F5835, 0x6F5C3B};
  const auto entries = Entries();
  // 43 full chunks hold 15480 entries and the 44th holds the last 259, 15739 in all. The size must
  // be right before the loop, whose highest index is 15480.
  ASSERT_EQ(entries.size(), kChunk * 43 + 259);
  for (std::size_t chunk = 0; chunk < kFirstKeys.size(); ++chunk) {
    EXPECT_EQ(entries[chunk * kChunk].code, kFirstKeys[chunk]) << "chunk " << chunk;
  }
}

TEST(EaccTableTest, SharedCharactersEncodeToTheirLowestCode) {
  std::size_t sharedCharacters = 0;
  std::size_t sharedCodes = 0;
  for (const auto &[codePoint, codes] : CodesByCharacter()) {
    if (codes.size() > 1) {
      ++sharedCharacters;
      sharedCodes += codes.size();
    }
    // front() is the lowest code, and for a character with a single code it is that code, so this
    // covers the whole table and not just the shared characters.
    EXPECT_EQ(Encode(codePoint), codes.front()) << std::hex << "U+" << std::uint32_t{codePoint};
  }
  EXPECT_EQ(sharedCharacters, 216u);
  // 442 codes for 216 characters are 226 more than one each, so the table holds 15739 - 226 =
  // 15513 different characters.
  EXPECT_EQ(sharedCodes, 442u);

  struct Shared {
    char32_t codePoint;
    std::vector<std::uint32_t> codes;
  };
  const Shared kExamples[] = {
      {U'\u3000', {0x212320, 0x212321}},
      {U'\u53F0', {0x213538, 0x27542B, 0x27605D, 0x283B7D}},
  };
  for (const Shared &example : kExamples) {
    SCOPED_TRACE(testing::Message() << std::hex << "U+" << std::uint32_t{example.codePoint});
    EXPECT_EQ(CodesByCharacter().at(example.codePoint), example.codes);
    // Each of the four codes of U+53F0 decodes to it, yet encoding it gives only 0x213538; a trip
    // through the character can therefore change the code.
    for (std::uint32_t code : example.codes) {
      EXPECT_EQ(Decode(code), example.codePoint);
    }
    EXPECT_EQ(Encode(example.codePoint), example.codes.front());
  }
}

TEST(EaccTableTest, PrivateUseCharactersComeInTwoRuns) {
  struct Run {
    std::uint32_t firstCode, lastCode;
    std::vector<char32_t> characters; // in code order
  };
  std::vector<char32_t> components, ancientHangul;
  for (char32_t c = 0xE8D0; c <= 0xE8F2; ++c) {
    components.push_back(c);
  }
  ancientHangul.push_back(0xE8B0); // U+E8B1 belongs to no code
  for (char32_t c = 0xE8B2; c <= 0xE8CA; ++c) {
    ancientHangul.push_back(c);
  }
  // The bounds are codes, not counts: 0x212A21 to 0x212A45 spans 37 values for 35 characters, as
  // 0x212A27 and 0x212A31 have no entry.
  const Run kRuns[] = {{0x212A21, 0x212A45, components}, {0x6F7624, 0x6F7723, ancientHangul}};
  ASSERT_EQ(components.size(), 35u);
  ASSERT_EQ(ancientHangul.size(), 26u);

  std::size_t inRuns = 0;
  for (const Run &run : kRuns) {
    SCOPED_TRACE(testing::Message() << std::hex << run.firstCode << ".." << run.lastCode);
    std::vector<char32_t> found;
    for (const Entry &entry : Entries()) {
      if (entry.code >= run.firstCode && entry.code <= run.lastCode &&
          IsPrivateUse(entry.codePoint)) {
        found.push_back(entry.codePoint);
      }
    }
    EXPECT_EQ(found, run.characters);
    EXPECT_EQ(Decode(run.firstCode), run.characters.front());
    EXPECT_EQ(Decode(run.lastCode), run.characters.back());
    EXPECT_EQ(Encode(run.characters.front()), run.firstCode);
    inRuns += found.size();
  }
  std::size_t privateUse = 0;
  for (const Entry &entry : Entries()) {
    privateUse += IsPrivateUse(entry.codePoint) ? 1 : 0;
  }
  // The two runs hold 35 + 26 = 61 characters. An equal total over the whole table proves that no
  // private-use character lies outside them.
  EXPECT_EQ(privateUse, inRuns);
  EXPECT_EQ(Encode(0xE8B1), std::nullopt);
}

TEST(EaccTableTest, DecodesKnownRows) {
  struct Row {
    std::uint32_t code;
    char32_t codePoint;
  };
  const Row kRows[] = {
      {0x212320, U'\u3000'}, {0x212328, U'\uFF08'}, {0x212B33, U'\u3002'}, {0x213021, U'\u4E00'},
      {0x692126, U'\u30FB'}, {0x6F2457, U'\u3131'}, {0x212A21, U'\uE8D0'}, {0x707771, U'\u9EE2'},
  };
  for (const Row &row : kRows) {
    SCOPED_TRACE(testing::Message() << std::hex << row.code);
    EXPECT_EQ(Decode(row.code), row.codePoint);
  }
  EXPECT_EQ(Entries().back().code, 0x707771u);
  EXPECT_EQ(Entries().back().codePoint, U'\u9EE2');
}

TEST(EaccTableTest, KeepsIdeographsBeyondTheBasicPlaneWhole) {
  struct Row {
    std::uint32_t code;
    char32_t codePoint;
    // The cut keeps the leading digits: U+212C4 becomes U+212C.
    char32_t truncated; // what cutting the value to four hex digits would give
  };
  const Row kRows[] = {
      {0x217559, U'\U000212C4', U'\u212C'},
      {0x222A34, U'\U0002251B', U'\u2251'},
      {0x223339, U'\U00022C4D', U'\u22C4'},
  };
  for (const Row &row : kRows) {
    SCOPED_TRACE(testing::Message() << std::hex << row.code);
    EXPECT_EQ(Decode(row.code), row.codePoint);
    EXPECT_EQ(Encode(row.codePoint), row.code);
    EXPECT_EQ(Encode(row.truncated), std::nullopt);
  }
  std::size_t beyond = 0;
  for (const Entry &entry : Entries()) {
    beyond += entry.codePoint > 0xFFFF ? 1 : 0;
  }
  // Ties the rows above to the table: these three are its only characters above U+FFFF.
  EXPECT_EQ(beyond, std::size(kRows));
}

// CodeOf checks the length alone, not whether the table has the code: 0xFF8001 lies above the last
// entry and still comes back.
TEST(EaccTableTest, CodeOfTakesExactlyThreeOctets) {
  struct Case {
    std::string_view octets;
    std::optional<std::uint32_t> code;
  };
  const Case kCases[] = {
      {"\x21\x30\x21", 0x213021}, {"\x21\x23\x20", 0x212320}, {"\x70\x77\x71", 0x707771},
      {"\xFF\x80\x01", 0xFF8001}, // octets above 0x7F must not carry a sign into the number
      {"", std::nullopt},         {"\x21\x30", std::nullopt}, {"\x21\x30\x21\x21", std::nullopt},
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(testing::Message() << "length " << c.octets.size());
    EXPECT_EQ(CodeOf(c.octets), c.code);
  }
}

TEST(EaccTableTest, CodesOutsideTheTableAreNotFound) {
  // 0x21231F and 0x707772 are the direct neighbours of the first and last codes, where a search
  // that is off by one at either end would show.
  const std::uint32_t kAbsent[] = {
      0x000000, 0x21231F,           // below the first code
      0x707772, 0x7E7E7E, 0xFFFFFF, // above the last code
      0x212A27, 0x212A31,           // gaps among the component characters
  };
  for (std::uint32_t code : kAbsent) {
    SCOPED_TRACE(testing::Message() << std::hex << code);
    EXPECT_EQ(Decode(code), std::nullopt);
  }
  // The last two are the highest Unicode code point and the value just past it; both must give
  // nullopt.
  const char32_t kUnencoded[] = {0x0000, 0x0041, 0x10FFFF, 0x110000};
  for (char32_t codePoint : kUnencoded) {
    SCOPED_TRACE(testing::Message() << std::hex << "U+" << std::uint32_t{codePoint});
    EXPECT_EQ(Encode(codePoint), std::nullopt);
  }
}

// The <marc> and <ucs> pairs of the EACC character set in the Library of Congress code tables.
// A plain text scan: each <code> holds its <marc> before its <ucs>. The <alt> forms (U+3013 on
// the private-use codes) are not read; the table keeps <ucs>.
std::vector<Entry> CodeTablePairs() {
  const fs::path path = fs::path(VELLUM_CORPUS_DIR) / "loc" / "codetables.xml";
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return {};
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  const std::size_t begin = text.find("<characterSet name=\"Chinese, Japanese, Korean (EACC)\"");
  const std::size_t end = text.find("</characterSet>", begin);
  // One check serves both searches, because a find that starts at npos finds nothing and returns
  // npos too.
  if (begin == std::string::npos || end == std::string::npos) {
    return {};
  }
  // Returns the text between the next pair of tags and moves the position past the closing tag, so
  // successive calls walk forward through the file. An opening tag at or beyond the end of the set
  // counts as none, and the position then stays put.
  auto element = [&](std::string_view tag, std::size_t &at) -> std::optional<std::string> {
    const std::string open = "<" + std::string(tag) + ">";
    const std::string close = "</" + std::string(tag) + ">";
    const std::size_t first = text.find(open, at);
    if (first == std::string::npos || first >= end) {
      return std::nullopt;
    }
    const std::size_t last = text.find(close, first);
    if (last == std::string::npos) {
      return std::nullopt;
    }
    at = last + close.size();
    return text.substr(first + open.size(), last - first - open.size());
  };
  std::vector<Entry> pairs;
  std::size_t at = begin;
  while (const auto marc = element("marc", at)) {
    const auto ucs = element("ucs", at);
    // A code with no character after it discards everything read so far, so the caller's check for
    // an empty list fails instead of a short list being compared.
    if (!ucs) {
      return {};
    }
    // The whole hex number is read, so a five-digit character such as 212C4 keeps its last digit.
    pairs.push_back({static_cast<std::uint32_t>(std::stoul(*marc, nullptr, 16)),
                     static_cast<char32_t>(std::stoul(*ucs, nullptr, 16))});
  }
  return pairs;
}

TEST(EaccTableTest, AgreesWithTheCodeTablesOfTheCorpus) {
  static const std::vector<Entry> pairs = CodeTablePairs();
  ASSERT_FALSE(pairs.empty()) << "cannot read the EACC pairs of " << VELLUM_CORPUS_DIR
                              << "/loc/codetables.xml (set VELLUM_CORPUS_DIR)";
  // The table differs from the file in no pair, so the file's pairs are exactly the table's.
  ASSERT_EQ(pairs.size(), Entries().size());
  // Sizes are equal and only the file's codes are looked up, so a code listed twice would leave a
  // table entry unchecked. Rejecting repeats makes the comparison hold in both directions.
  std::map<std::uint32_t, char32_t> seen;
  for (const Entry &pair : pairs) {
    EXPECT_TRUE(seen.emplace(pair.code, pair.codePoint).second)
        << std::hex << "code " << pair.code << " appears twice";
    EXPECT_EQ(Decode(pair.code), pair.codePoint) << std::hex << "code " << pair.code;
  }
}

} // namespace
} // namespace vellum::eacc
