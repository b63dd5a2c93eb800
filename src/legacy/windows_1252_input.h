// Windows-1252 text into record text. Octets below 0x80 pass unchanged; every octet 0x80-0xFF
// has a fixed replacement in each direction: a special character, a diacritic with its letter, a
// short spelled-out text, or nothing. In MARC-8 a diacritic precedes its letter, in UTF-8 the
// letter comes first and the combining mark follows it (never a precomposed code point).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vellum::legacy {

// The named characters that the MARC-8 replacements use. Their MARC-8 forms depend on the output
// character set, so the caller hands them over (Marc8Forms) in this order.
#define VELLUM_WINDOWS_1252_NAMED_CHARACTERS(X)                                                    \
  X(Circumflex)                                                                                    \
  X(Hacek)                                                                                         \
  X(OEUpper)                                                                                       \
  X(Grave)                                                                                         \
  X(MiagkiiZnak)                                                                                   \
  X(TverdiiZnak)                                                                                   \
  X(Tilde)                                                                                         \
  X(OELower)                                                                                       \
  X(Umlaut)                                                                                        \
  X(ExclamationInverted)                                                                           \
  X(BritishPound)                                                                                  \
  X(Copyright)                                                                                     \
  X(Registered)                                                                                    \
  X(Degree)                                                                                        \
  X(PlusMinus)                                                                                     \
  X(Superscript0)                                                                                  \
  X(Superscript1)                                                                                  \
  X(Superscript2)                                                                                  \
  X(Superscript3)                                                                                  \
  X(Acute)                                                                                         \
  X(HookLeft)                                                                                      \
  X(QuestionInverted)                                                                              \
  X(Angstrom)                                                                                      \
  X(AEUpper)                                                                                       \
  X(AELower)                                                                                       \
  X(Cedilla)                                                                                       \
  X(DSlashUpper)                                                                                   \
  X(OSlashUpper)                                                                                   \
  X(OSlashLower)                                                                                   \
  X(ThornUpper)                                                                                    \
  X(ThornLower)                                                                                    \
  X(Eth)

// A named character of the MARC-8 replacements; kNone for a replacement without one.
enum class Windows1252Named : std::uint8_t {
#define VELLUM_WINDOWS_1252_NAMED_ENUMERATOR(name) k##name,
  VELLUM_WINDOWS_1252_NAMED_CHARACTERS(VELLUM_WINDOWS_1252_NAMED_ENUMERATOR)
#undef VELLUM_WINDOWS_1252_NAMED_ENUMERATOR
      kNone,
};

inline constexpr std::size_t kWindows1252NamedCount =
    static_cast<std::size_t>(Windows1252Named::kNone);

// The MARC-8 forms of the named characters, indexed by Windows1252Named.
using Marc8Forms = std::array<std::string, kWindows1252NamedCount>;

// The replacement of one octet 0x80-0xFF: in MARC-8 the named character (if any) followed by
// marc8Text; in UTF-8 the text utf8.
struct Windows1252Row {
  Windows1252Named marc8Named;
  std::string_view marc8Text;
  std::string_view utf8;
};

// The row of an octet 0x80-0xFF (an octet below 0x80 has none: it passes unchanged).
const Windows1252Row &Windows1252RowOf(unsigned char octet);

// Windows-1252 text into MARC-8, the named characters in the forms given.
std::string Windows1252ToMarc8(std::string_view text, const Marc8Forms &forms);

// Windows-1252 text into decomposed UTF-8.
std::string Windows1252ToUtf8(std::string_view text);

} // namespace vellum::legacy
