// The OCLC screen font: the octet tables built at compile time from its constant lists, the two
// conversions over them, and the record object's members, which bring text of the output set to
// "V" and back around them.
#include "legacy/oclc_screen_font.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "legacy/reversed_text.h"
#include "platform/host_yield.h"
#include "record/combining_mark_lists.h"
#include "record/named_characters.h"
#include "record/octets.h"
#include "record/utf8_marc_record.h"

namespace vellum::legacy {
namespace {

constexpr unsigned kFirstLegacyOctet = 0x80;
constexpr unsigned kFirstCombiningOctet = 0xE0;
constexpr unsigned kOctetCount = 256;

enum class OctetKind : std::uint8_t { kBase, kMarkAbove, kMarkOther };

// What the screen font shows for one "V" octet: at most a label's worth of octets, or nothing.
struct ScreenForm {
  std::array<char, 7> octets{};
  std::uint8_t size = 0;

  constexpr void Assign(std::string_view form) {
    if (form.size() > octets.size()) {
      throw std::length_error("screen-font form does not fit");
    }
    std::copy(form.begin(), form.end(), octets.begin());
    size = static_cast<std::uint8_t>(form.size());
  }
  constexpr std::string_view View() const { return {octets.data(), size}; }
};

struct ScreenFontTables {
  std::array<OctetKind, kOctetCount> kinds{};
  std::array<ScreenForm, kOctetCount> toScreen{};
  std::array<char, kOctetCount> toVariant{};
};

constexpr bool IsLegacy(unsigned octet) {
  return octet >= kFirstLegacyOctet && octet < kFirstCombiningOctet;
}

constexpr std::array<OctetKind, kOctetCount> BuildKinds() {
  std::array<OctetKind, kOctetCount> kinds{};
  for (unsigned octet = kFirstCombiningOctet; octet < kOctetCount; ++octet) {
    kinds[octet] = OctetKind::kMarkOther;
  }
  for (const char mark : combining_marks::kMarc8Above.View()) {
    kinds[static_cast<unsigned char>(mark)] = OctetKind::kMarkAbove;
  }
  return kinds;
}

// Pairs first, then labels over them: a labelled octet never takes its pair.
constexpr std::array<ScreenForm, kOctetCount> BuildToScreen() {
  std::array<ScreenForm, kOctetCount> forms{};
  for (unsigned octet = 0; octet < kOctetCount; ++octet) {
    const char c = static_cast<char>(octet);
    forms[octet].Assign(std::string_view(&c, 1));
  }
  forms[static_cast<unsigned char>(octets::kDelimiter)].Assign(kOclcScreenFontDelimiter);
  const std::string_view variant = kOclcScreenFontMarc8Codes;
  const std::string_view screen = kOclcScreenFontCodes;
  for (std::size_t at = variant.size(); at-- > 0;) { // backwards, so that the first pair wins
    if (IsLegacy(static_cast<unsigned char>(variant[at]))) {
      forms[static_cast<unsigned char>(variant[at])].Assign(screen.substr(at, 1));
    }
  }
  const std::string_view labels = kOclcScreenFontLabels;
  for (std::size_t at = 0; at < labels.size();) {
    const std::size_t blank = labels.find(' ', at + 1);
    forms[static_cast<unsigned char>(labels[at])].Assign(labels.substr(at + 1, blank - at - 1));
    at = blank + 1;
  }
  // The look-up searches the whole label string, so it also finds the screen-font degree 0x80
  // inside the degree sign's entry; what follows it up to the blank is nothing, and the octet is
  // dropped.
  forms[0x80].Assign("");
  return forms;
}

constexpr std::array<char, kOctetCount> BuildToVariant() {
  std::array<char, kOctetCount> octetsBack{};
  for (unsigned octet = 0; octet < kOctetCount; ++octet) {
    octetsBack[octet] = static_cast<char>(octet);
  }
  octetsBack[0x02] = NamedCharacterRow(NamedCharacterId::kAlif).marc8[0];
  const std::string_view variant = kOclcScreenFontMarc8Codes;
  const std::string_view screen = kOclcScreenFontCodes;
  for (std::size_t at = screen.size(); at-- > 0;) {
    if (IsLegacy(static_cast<unsigned char>(screen[at]))) {
      octetsBack[static_cast<unsigned char>(screen[at])] = variant[at];
    }
  }
  return octetsBack;
}

constexpr ScreenFontTables kTables{BuildKinds(), BuildToScreen(), BuildToVariant()};

static_assert(kTables.toScreen[0xAF].View() == "[alpha]");
static_assert(kTables.toScreen[0x90].View() == "\x80" && kTables.toScreen[0x80].View().empty());
static_assert(kTables.toScreen[0xD1].View() == "\x91" && kTables.toScreen[0xA0].View() == "\xBE");
static_assert(kTables.toScreen[0x1F].View() == "\xDF" && kTables.toScreen['|'].View() == "|");
static_assert(kTables.toVariant[0x80] == '\xC0' && kTables.toVariant[0xBE] == '\xA0');
static_assert(kTables.toVariant[0xDF] == octets::kDelimiter && kTables.toVariant[0x02] == '\xAE');

constexpr OctetKind KindOf(char c) { return kTables.kinds[static_cast<unsigned char>(c)]; }
constexpr bool IsMark(char c) { return KindOf(c) != OctetKind::kBase; }

// Appends the marks of one kind in the order given by the iterators.
template <typename It> void AppendMarks(std::string &out, It first, It last, OctetKind kind) {
  std::copy_if(first, last, std::back_inserter(out), [kind](char c) { return KindOf(c) == kind; });
}

// Builds the screen-font form from the last octet to the first. A run of marks and the base that
// follows it are written together once the octet in front of the run shows that the run is
// complete.
class ReversedScreenFontWriter {
public:
  ReversedScreenFontWriter(std::string_view text, ReversedText &out)
      : text_(text), out_(out), runStart_(text.size()), runEnd_(text.size()) {}

  void Take(std::size_t at) {
    if (IsMark(text_[at])) {
      runStart_ = at;
      return;
    }
    Flush();
    runStart_ = runEnd_ = at;
  }

  // The segment reads: the base's form, the marks above and then the other marks, each kind in
  // the reverse of its text order.
  void Flush() {
    PrependMarks(OctetKind::kMarkOther);
    PrependMarks(OctetKind::kMarkAbove);
    if (runEnd_ < text_.size()) {
      out_.Prepend(kTables.toScreen[static_cast<unsigned char>(text_[runEnd_])].View());
    }
    runStart_ = runEnd_;
  }

private:
  // Each mark put in front of the one before it in the text, so the last comes first.
  void PrependMarks(OctetKind kind) {
    for (std::size_t at = runStart_; at < runEnd_; ++at) {
      if (KindOf(text_[at]) == kind) {
        out_.Prepend(text_[at]);
      }
    }
  }

  std::string_view text_;
  ReversedText &out_;
  std::size_t runStart_; // the run of marks in front of the base
  std::size_t runEnd_;   // the base; the text's size while the run has none
};

std::size_t ScreenFontLength(std::string_view text) {
  std::size_t length = 0;
  for (const char c : text) {
    length += kTables.toScreen[static_cast<unsigned char>(c)].size;
  }
  return length;
}

std::size_t EndOfMarks(std::string_view text, std::size_t at) {
  while (at < text.size() && IsMark(text[at])) {
    ++at;
  }
  return at;
}

} // namespace

std::string VariantToOclcScreenFont(std::string_view text) {
  ReversedText out(ScreenFontLength(text)); // no octet's form is shorter than the octet
  ReversedScreenFontWriter writer(text, out);
  for (std::size_t unread = text.size(); unread > 0; --unread) {
    try {
      platform::YieldToHost();
    } catch (...) {
      // The conversion never fails: a host that fails during the yield does not stop the walk.
    }
    writer.Take(unread - 1);
  }
  writer.Flush();
  return std::move(out).Finish();
}

std::string OclcScreenFontToVariant(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = EndOfMarks(text, 0);
  AppendMarks(out, text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at),
              OctetKind::kMarkAbove);
  AppendMarks(out, text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at),
              OctetKind::kMarkOther);
  while (at < text.size()) {
    const char base = text[at];
    const std::size_t marksEnd = EndOfMarks(text, at + 1);
    const auto first = text.begin() + static_cast<std::ptrdiff_t>(at + 1);
    const auto last = text.begin() + static_cast<std::ptrdiff_t>(marksEnd);
    const bool aboveFirst = static_cast<unsigned char>(base) >= kFirstLegacyOctet;
    AppendMarks(out, first, last, aboveFirst ? OctetKind::kMarkAbove : OctetKind::kMarkOther);
    AppendMarks(out, first, last, aboveFirst ? OctetKind::kMarkOther : OctetKind::kMarkAbove);
    out.push_back(kTables.toVariant[static_cast<unsigned char>(base)]);
    at = marksEnd;
  }
  return out;
}

} // namespace vellum::legacy

namespace vellum {
namespace {

// The legacy octet directions between "V" and the other MARC-8 variants.
constexpr Long kMarc8ToV = 1;
constexpr Long kOToV = 3;
constexpr Long kVToMarc8 = 4;
constexpr Long kVToO = 5;

} // namespace

std::string Utf8MarcRecordClass::Marc2OclcScreenFont(const std::string &sField) {
  const bool fromO = OutputCharacterSet == "O";
  if (!fromO && OutputCharacterSet != "M") {
    return OutputCharacterSet == "V" ? legacy::VariantToOclcScreenFont(sField) : sField;
  }
  std::string text;
  try {
    text = sField;
    SetUpTranslation(fromO ? kOToV : kMarc8ToV);
    bool changed = false;
    TranslateFieldTextByTable(text, changed);
  } catch (...) {
    // A failed translation still leaves text to convert: whatever it holds goes on.
  }
  return legacy::VariantToOclcScreenFont(text);
}

std::string Utf8MarcRecordClass::OclcScreenFont2Marc(const std::string &sField) {
  const bool toO = OutputCharacterSet == "O";
  if (!toO && OutputCharacterSet != "M" && OutputCharacterSet != "V") {
    return sField;
  }
  std::string text = legacy::OclcScreenFontToVariant(sField);
  if (OutputCharacterSet != "V") {
    SetUpTranslation(toO ? kVToO : kVToMarc8);
    bool changed = false;
    TranslateFieldTextByTable(text, changed);
  }
  return text;
}

} // namespace vellum
