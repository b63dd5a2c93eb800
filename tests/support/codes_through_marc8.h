// What a subfield code from 80 up that a UTF-8 record holds reads as after the record's way into
// MARC-8 and back, for the corpus tests of that way. A code is translated alone: a character that
// MARC-8 holds as one octet from 80 up goes as that octet; any other leaves as its first octet,
// the rest of its octets going as their references, which read back as U+0080-00FF. Back in
// UTF-8 the octet is the character MARC-8 reads it as (U+FFFD for none).
#pragma once

#include <string>
#include <string_view>

#include "record/octets.h"
#include "translate/marc8_decoder.h"
#include "translate/marc8_encoder.h"
#include "translate/marc8_sets.h"

namespace vellum::test_support {

inline std::string CodeThroughMarc8(std::string_view code) {
  const marc8::Encoded encoded = marc8::EncodeCharacter(code, marc8::OutputSet::kMarc8);
  const bool oneOctet = code.size() > 1 && !encoded.error && encoded.size == 1 &&
                        encoded.set == '1' && static_cast<unsigned char>(encoded.octets[0]) >= 0x80;
  const char octet = oneOctet ? encoded.octets[0] : code.front();
  const marc8::Decoded decoded =
      marc8::DecodeCharacter(*marc8::FindDesignation("s"), std::string_view(&octet, 1), false);
  std::string read = decoded.error ? std::string("\xEF\xBF\xBD") : std::string(decoded.View());
  if (!oneOctet) {
    for (const char continuation : code.substr(1))
      octets::AppendUtf8(read, static_cast<unsigned char>(continuation));
  }
  return read;
}

} // namespace vellum::test_support
