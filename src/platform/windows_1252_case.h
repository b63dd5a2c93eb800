// Upper and lower case of text taken as Windows-1252 characters, octet by octet, from fixed
// tables rather than the locale, so that every host cases alike.
#pragma once

#include <string>
#include <string_view>

namespace vellum::platform {

// The capital of a Windows-1252 small letter: a-z, E0-FE but the division sign F7, the carons
// 9A 9C 9E, and y with diaeresis FF (capital 9F). Every other octet, sharp s DF, micro sign B5
// and the ordinal indicators AA and BA among them, stays itself.
unsigned char Windows1252UpperOctet(unsigned char octet);

// The small letter of a Windows-1252 capital, the reverse of Windows1252UpperOctet.
unsigned char Windows1252LowerOctet(unsigned char octet);

// The text with every octet mapped through the tables above.
std::string Windows1252Upper(std::string_view text);
std::string Windows1252Lower(std::string_view text);

} // namespace vellum::platform
