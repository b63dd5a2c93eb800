// The octet table between the MARC-8 flavours "M", "O" and "V" as the record object holds it:
// its direction and its 256 replacement slots. The tables are built, and applied to text, by the
// translator (translate/legacy_octet_tables.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vellum::legacy_octets {

enum class Direction : std::uint8_t {
  kNone,       // no table set up: every translation leaves its text alone
  kMarcToO,    // 0 "M2O"
  kMarcToV,    // 1 "M2V"
  kOToMarc,    // 2 "O2M"
  kOToV,       // 3 "O2V"
  kVToMarc,    // 4 "V2M"
  kVToO,       // 5 "V2O"
  kLatinToMarc // "L2M": Windows-1252 into MARC-8; its table is empty
};

// The table of one direction: the replacement of each octet value, "" where the octet stays. A
// replacement is written for ASCII in G0 and ANSEL in G1; an octet read under other sets gets
// the escapes around it that keep it so.
struct OctetTable {
  Direction direction = Direction::kNone;
  std::array<std::string, 256> replacements;
  // The references that the directions out of "V" read back into the single octets of the
  // characters "V" holds as references (sharp s and euro sign).
  bool readsReferences = false;
};

} // namespace vellum::legacy_octets
