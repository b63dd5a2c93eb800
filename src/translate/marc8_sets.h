// The MARC-8 graphic sets: the one-character short codes by which the system names them, the
// designations that translators keep as the current G0 and G1 sets, the designations that the
// one-character decoder accepts, the grammar of escape sequences, and the two writers that turn
// short codes into designations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vellum::marc8 {

// The graphic sets that hold decodable characters.
enum class GraphicSet : std::uint8_t {
  kLatin,       // ASCII and ANSEL in one table
  kGreekSymbol, // alpha, beta, gamma
  kSubscript,
  kSuperscript,
  kBasicHebrew,
  kBasicCyrillic,
  kExtendedCyrillic,
  kBasicArabic,
  kExtendedArabic,
  kBasicGreek,
  kEacc, // three octets a character
};

// How a designation brings an octet into the range by which its set's table is keyed.
enum class OctetShift : std::uint8_t {
  kNone,
  kUp,   // plus 0x80 for an octet below 0x80
  kDown, // minus 0x80 for an octet at or above 0x80
};

// What a decoder designation (TableDesignation) selects.
struct Designation {
  GraphicSet set = GraphicSet::kLatin;
  OctetShift shift = OctetShift::kNone;
};

// The set and shift of a decoder designation ("1", "s", "(B", ")2", "$1", ...); nullopt for
// every value the decoder refuses ("6", "$,1", "", ...). Exact and case-sensitive.
std::optional<Designation> FindDesignation(std::string_view tableDesignation);

// The designation written for a short code ("1" "(B", "2" "g", ... ";" ")4"); any other value,
// "" included, comes back unchanged.
std::string_view ShortCodeToLong(std::string_view shortCode);

// The designations of the non-Latin sets named in a list of short codes separated by single
// blanks, each preceded by the separator, in list order. Yields to the host once per word.
std::string CharacterSetCodesToEscapes(std::string_view codeList, std::string_view separator);

// The current G0 and G1 designations of a MARC-8 reader. Every field starts with both "s".
struct SetState {
  std::string g0 = "s";
  std::string g1 = "s";
  friend bool operator==(const SetState &, const SetState &) = default;
};

// The outcome of reading the escape sequence that starts at text[escapeAt] (an ESC octet).
struct EscapeRead {
  std::size_t length = 0; // octets of the text taken, the ESC included
  bool designates = true; // false: the octets taken designate nothing and the sets stay
};

// Reads one escape sequence by the grammar of MARC-8 and applies it to `sets`: a sequence
// designates the one register it names (G0 for "(", ",", "$", "$," and the single finals, G1 for
// ")", "-", "$)" and "$-"), and the other keeps its set; "," and "-" read as "(" and ")" do. An ESC
// at the end of the text, or one whose sequence would take a delimiter (1F), field terminator (1E)
// or record terminator (1D), designates nothing: it takes the ESC and the octets read before that
// control, and leaves `sets` alone.
EscapeRead ReadEscapeSequence(std::string_view text, std::size_t escapeAt, SetState &sets);

} // namespace vellum::marc8
