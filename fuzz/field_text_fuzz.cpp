// Runs every conversion of field text into the display and legacy forms, and back, on any octets
// at all, with the record held in "V", "M", "O" or "U" as the first octet chooses. None may fail
// but where it is meant to (an RTF escape out of range, a font size that overflows), and a text
// without "|" or "\" must come back exactly from its hexadecimal display form, one without "<-"
// from its labels, and well-formed UTF-8 from its RTF body.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "record/utf8_marc_record.h"
#include "support/utf8_text.h"
#include "vellumcrafter/automation_types.h"

namespace {

void Fail(const char *what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// The conversions that may raise: only the errors they are meant to raise are let through.
template <class Call> void ExpectOnly(vellum::Long allowed, Call call) {
  try {
    call();
  } catch (const vellum::AutomationError &error) {
    if (error.Number() != allowed) {
      Fail("a conversion raised an error it should not");
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 1) {
    return 0;
  }
  static const char *const kSets[] = {"V", "M", "O", "U"};
  const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);

  static vellum::Utf8MarcRecordClass record;
  record.CharacterSetOut(kSets[data[0] & 3]);

  for (const vellum::Long flavor : {1, 2, 9}) {
    (void)record.Marc2MsoftAscii(text, flavor);
  }
  const std::string hex = record.Marc2HexDisplay(text);
  if (hex.find('\x1F') != std::string::npos) {
    Fail("the hexadecimal display form holds a delimiter");
  }
  if (text.find_first_of("|\\") == std::string::npos && record.HexDisplay2Marc(hex) != text) {
    Fail("a text without | or \\ did not come back from its hexadecimal display form");
  }
  (void)record.HexDisplay2Marc(text);
  (void)record.Hex2CharString(text);
  (void)record.BreakLongLinesForPrinter(text);
  (void)record.OclcScreenFont2Marc(record.Marc2OclcScreenFont(text));
  (void)record.OclcScreenFont2Marc(text);
  if (text.find("<-") == std::string::npos &&
      record.TranslateLabelsIntoDiacritics(record.TranslateDiacriticsIntoLabels(text)) != text) {
    Fail("a text without \"<-\" did not come back from its labels");
  }
  (void)record.TranslateLabelsIntoDiacritics(text);
  const auto fontSize = static_cast<vellum::Integer>(data[0] << 8 | (size > 1 ? data[1] : 0));
  ExpectOnly(vellum::errors::kOverflow,
             [&] { (void)record.TranslateMarc2RTF(text, (data[0] & 4) != 0, fontSize); });
  // What the writer wrote always reads back; well-formed UTF-8 as it was, but for U+2021, which
  // is the delimiter's escape.
  const std::string body = record.TranslateMarc2RTF(text, false, 10);
  const std::string readBack = record.TranslateRTF2Marc(body);
  if (record.CharacterSets().Utf8Mode && vellum::test_support::IsWellFormedUtf8(text) &&
      text.find("\xE2\x80\xA1") == std::string::npos && readBack != text) {
    Fail("well-formed UTF-8 did not come back from its RTF body");
  }
  (void)record.TranslateRTF2Marc(record.TranslateMarc2RTF(text, true, 10));
  ExpectOnly(vellum::errors::kInvalidCall, [&] { (void)record.TranslateRTF2Marc(text); });
  (void)record.Marc2SacoProposal(text);
  (void)record.Marc2PlainText(text);
  return 0;
}
