// The structural test of ISO 2709 record text that every load passes through.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "record/octets.h"
#include "record/record_text_format.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

using octets::kEndOfField;
using octets::kEndOfRecord;
using record_text::NumberIn;

constexpr std::size_t kShortestRecord = 50;

// The message of the first test that the text fails, or nullptr when it passes them all.
const char *FirstFailedTest(std::string_view text) {
  if (text.size() < kShortestRecord)
    return "Too short to be a MARC record";
  for (std::size_t i = 0; i < 5; ++i) {
    if (!octets::IsAsciiDigit(text[i]))
      return "First 5 characters not all numeric";
  }
  const std::int64_t recordLength = NumberIn(text.substr(0, 5));
  // Text beyond the stated length is allowed; only a shorter text is refused.
  if (static_cast<std::int64_t>(text.size()) < recordLength) {
    return "Record length in leader does not match actual record length";
  }
  const std::int64_t base = NumberIn(text.substr(12, 5));
  if (base > recordLength)
    return "Base address of data longer than record length";
  if (base < 1)
    return "Base address of data unacceptable";
  // base <= recordLength <= the text's length, so the octet before the data is in the text.
  if (text[static_cast<std::size_t>(base - 1)] != kEndOfField) {
    return "Directory does not end with end-of-field character";
  }
  if (text.back() != kEndOfRecord)
    return "Record does not end with end-of-record character";
  if (text[text.size() - 2] != kEndOfField) {
    return "Last field does not end with end-of-field character";
  }
  return nullptr;
}

} // namespace

bool Utf8MarcRecordClass::IsMarc(const std::string &sSuspect) {
  IsMarcMessage.clear();
  const char *failure = FirstFailedTest(sSuspect);
  if (failure == nullptr)
    return true;
  IsMarcMessage = failure;
  return false;
}

std::string Utf8MarcRecordClass::IsMarcErrorText() const { return IsMarcMessage; }

} // namespace vellum
