// Feeds arbitrary bytes to MarcRecordIn, then walks and writes whatever was loaded.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vellumcrafter/utf8_vellumcrafter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  vellum::Utf8Vellumcrafter object;
  object.MarcRecordIn(text);
  (void)object.IsMarc(text);
  for (bool more = object.FldMoveFirst(); more; more = object.FldMoveNext()) {
    (void)object.FldText();
    (void)object.FldNorm();
    for (bool sfd = object.SfdMoveFirst(); sfd; sfd = object.SfdMoveNext())
      (void)object.SfdText();
  }
  const std::string out = object.MarcRecordOut();
  // What the writer gives must load again; the structural test refuses any record under 50
  // octets, which a store with one short field can write.
  if (out.size() >= 50) {
    vellum::Utf8Vellumcrafter again;
    again.MarcRecordIn(out);
    if (again.MarcRecordIn().empty())
      __builtin_trap();
  }
  (void)object.CharacterEncodingScheme();
  return 0;
}
