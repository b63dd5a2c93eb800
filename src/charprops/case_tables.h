// Simple, context-free case mappings of the Unicode 3.0 repertoire (U+0000-FFFF), keyed by the
// octet value of a character. No special casing, no language, no later Unicode version: a
// character whose partner came later has no mapping.
#pragma once

#include <cstdint>

#include "charprops/octet_value.h"

namespace vellum::charprops {

// The code point of the simple lower-case form of the character whose octet value is given, or
// kNoCodePoint when it has none (always so for an octet run that is no well-formed character).
std::int32_t SimpleLowercase(std::uint32_t octetValue) noexcept;

// The same for the simple upper-case form.
std::int32_t SimpleUppercase(std::uint32_t octetValue) noexcept;

} // namespace vellum::charprops
