// Translates one field from UTF-8 to MARC-8 under "M" with the first octet choosing the tag; the
// rest is the field text, any octets at all. The translation must never fail, and its MARC-8
// must read back into well-formed UTF-8, subfield codes included, without an undecodable octet,
// unless the input held an ESC (which passes through and may start a sequence of its own) or the
// dagger U+2020 (written as the octet BB, which MARC-8 readers do not decode).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "record/utf8_marc_record.h"
#include "support/utf8_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 1) {
    return 0;
  }
  static const char *const kTags[] = {"500", "880", "245", "880"};
  const std::string tag = kTags[data[0] & 3];
  const std::string input(reinterpret_cast<const char *>(data + 1), size - 1);

  static vellum::Utf8MarcRecordClass record;
  record.CharacterSetOut("M");
  std::string sets;
  std::string text = input;
  bool changed = false;
  bool error = false;
  record.TranslateUtf82MarcOneField(sets, tag, text, changed, error);

  std::string indicators = "  ";
  bool readChanged = false;
  bool readError = false;
  record.TranslateMarc2Utf8OneField("B", tag, indicators, text, readChanged, readError);
  const bool excused =
      input.find('\x1B') != std::string::npos || input.find("\xE2\x80\xA0") != std::string::npos;
  if ((readError && !excused) || !vellum::test_support::IsWellFormedUtf8(text)) {
    std::fprintf(stderr, "MARC-8 written for the input does not read back cleanly\n");
    std::abort();
  }
  return 0;
}
