// Translates one field from MARC-8 to UTF-8 with the first octets choosing the tag, the record
// format, the indicators and whether the "ULC" marks are wanted; the rest is the field text, any
// octets at all. The translation must never fail and must always give well-formed UTF-8, subfield
// codes included (each is translated alone): every octet of the text it cannot decode is shown as
// "[MARC+hex]", and no reference may decode to a control.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "record/utf8_marc_record.h"
#include "support/utf8_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 3) {
    return 0;
  }
  static const char *const kTags[] = {"500", "245", "880", "130"};
  const std::uint8_t choice = data[0];
  const std::string tag = kTags[choice & 3];
  const std::string format = choice & 4 ? "A" : "B";
  std::string indicators(reinterpret_cast<const char *>(data + 1), 2);
  std::string field(reinterpret_cast<const char *>(data + 3), size - 3);

  static vellum::Utf8MarcRecordClass record;
  record.CharacterSetOut(choice & 8 ? "ULC" : "V");
  bool changed = false;
  bool error = false;
  record.TranslateMarc2Utf8OneField(format, tag, indicators, field, changed, error);
  if (!vellum::test_support::IsWellFormedUtf8(field) || indicators.size() != 2) {
    std::fprintf(stderr, "translation gave malformed UTF-8 or lost an indicator\n");
    std::abort();
  }
  return 0;
}
