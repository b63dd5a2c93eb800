// Reading the hexadecimal display form back into field text, and bare hexadecimal digits into
// octets.
#pragma once

#include <string>
#include <string_view>

namespace vellum::legacy {

// Every "\&H" followed by two hexadecimal digits (either case) becomes the octet they give, and
// every "|" the subfield delimiter. An octet "\" that an escape makes is read again with the text
// after it, so "\&H5C" followed by "&H41" gives "A". Any other "\&H" stays as it is written.
std::string TextOfHexDisplayForm(std::string_view form);

// Two digits an octet, high nibble first; an odd count reads as if "0" stood in front. Digits of
// either case have their values; any other character counts as 15.
std::string OctetsOfHexDigits(std::string_view digits);

} // namespace vellum::legacy
