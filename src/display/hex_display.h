// The hexadecimal display form of field text: octets a screen cannot show spelled out as "\&H"
// and two upper-case hexadecimal digits, the subfield delimiter shown as "|", every other octet as
// it is. In MARC-8 text every octet 00-1E and 80-FF is spelled out. In UTF-8 text every octet of a
// character of two to four octets is, the length taken from the first octet alone (C0-DF two,
// E0-EF three, F0-FF four; a character cut short by the end of the text only for the octets that
// are there), and every one-octet character stays, controls and stray continuation octets
// included. A "|" already in the text stays "|": the form cannot tell it from a delimiter.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "record/octets.h"

namespace vellum::display {

inline constexpr std::string_view kHexEscapeIntroducer = "\\&H";
// What the subfield delimiter is shown as, and read back as.
inline constexpr char kHexDelimiterMark = '|';

// How one octet of MARC-8 text is shown.
enum class Marc8HexShown : unsigned char { kAsItIs, kEscaped, kDelimiterMark };

constexpr std::array<Marc8HexShown, 256> BuildMarc8HexShown() {
  std::array<Marc8HexShown, 256> table{};
  for (std::size_t octet = 0; octet < table.size(); ++octet) {
    if (octet == static_cast<unsigned char>(octets::kDelimiter)) {
      table[octet] = Marc8HexShown::kDelimiterMark;
    } else if (octet <= 0x1E || octet >= 0x80) {
      table[octet] = Marc8HexShown::kEscaped;
    } else {
      table[octet] = Marc8HexShown::kAsItIs;
    }
  }
  return table;
}

inline constexpr std::array<Marc8HexShown, 256> kMarc8HexShown = BuildMarc8HexShown();

// Whether the eight octets at the pointer all lie in 20-7F, which both forms (and the raw text)
// show as they are. An octet below 20 borrows in the subtraction and sets its top bit, as an
// octet from 80 on has it set already; the lowest octet that does either is never reached by a
// borrow from below it.
inline bool EightPrintableAscii(const char *octets) {
  constexpr std::uint64_t kBlanks = 0x2020202020202020;
  constexpr std::uint64_t kTopBits = 0x8080808080808080;
  std::uint64_t word;
  std::memcpy(&word, octets, sizeof word);
  return ((word | (word - kBlanks)) & kTopBits) == 0;
}

// How many whole groups of eight octets at the start of the run lie in 20-7F.
inline std::size_t PrintableAsciiPrefixLength(std::string_view run) {
  std::size_t n = 0;
  while (n + sizeof(std::uint64_t) <= run.size() && EightPrintableAscii(run.data() + n))
    n += sizeof(std::uint64_t);
  return n;
}

// Writes the form one octet at a time, so that a writer that makes the text octet by octet can
// hand each one straight on. In UTF-8 text it remembers how many octets the last first octet
// announced.
class HexDisplayWriter {
public:
  HexDisplayWriter(std::string &out, bool utf8Text) : out_(out), utf8Text_(utf8Text) {}

  void Put(char octet) {
    const auto value = static_cast<unsigned char>(octet);
    if (!utf8Text_) {
      switch (kMarc8HexShown[value]) {
      case Marc8HexShown::kAsItIs:
        out_.push_back(octet);
        return;
      case Marc8HexShown::kEscaped:
        PutEscaped(value);
        return;
      case Marc8HexShown::kDelimiterMark:
        out_.push_back(kHexDelimiterMark);
        return;
      }
    }
    // The first octet alone decides the length, even where the octets after it do not continue
    // it: the form shows the octets, it does not judge the characters.
    if (continuationsLeft_ > 0) {
      --continuationsLeft_;
      PutEscaped(value);
      return;
    }
    if (const std::size_t announced = octets::AnnouncedOctetCount(value); announced > 1) {
      continuationsLeft_ = announced - 1;
      PutEscaped(value);
      return;
    }
    out_.push_back(octet == octets::kDelimiter ? kHexDelimiterMark : octet);
  }

  // Put for each octet of a run, with the octets shown as they are copied in bulk.
  void PutRun(std::string_view run) {
    std::size_t at = 0;
    while (at < run.size()) {
      const std::size_t plain = at + PlainPrefixLength(run.substr(at));
      out_.append(run.data() + at, plain - at);
      if (plain < run.size())
        Put(run[plain]);
      at = plain + 1;
    }
  }

  // PutRun for the octets of a run before its first subfield delimiter; gives how many it took.
  std::size_t PutRunBeforeDelimiter(std::string_view run) {
    std::size_t at = 0;
    while (true) {
      const std::size_t plain = at + PlainPrefixLength(run.substr(at));
      if (plain > at)
        out_.append(run.data() + at, plain - at);
      if (plain == run.size() || run[plain] == octets::kDelimiter)
        return plain;
      Put(run[plain]);
      at = plain + 1;
    }
  }

  // Whether PutRun would copy the run as it is.
  bool ShowsAsItIs(std::string_view run) const { return PlainPrefixLength(run) == run.size(); }

private:
  // How many octets at the start of the run are shown as they are (never a delimiter).
  std::size_t PlainPrefixLength(std::string_view run) const {
    if (!utf8Text_) {
      std::size_t n = PrintableAsciiPrefixLength(run);
      while (n < run.size() &&
             kMarc8HexShown[static_cast<unsigned char>(run[n])] == Marc8HexShown::kAsItIs)
        ++n;
      return n;
    }
    if (continuationsLeft_ > 0)
      return 0;
    std::size_t n = PrintableAsciiPrefixLength(run);
    while (n < run.size() && run[n] != octets::kDelimiter &&
           octets::AnnouncedOctetCount(static_cast<unsigned char>(run[n])) == 1)
      ++n;
    return n;
  }

  void PutEscaped(unsigned char value) {
    out_.append(kHexEscapeIntroducer);
    out_.push_back(octets::kUpperHexDigits[value >> 4]);
    out_.push_back(octets::kUpperHexDigits[value & 0xF]);
  }

  std::string &out_;
  bool utf8Text_;
  std::size_t continuationsLeft_ = 0;
};

std::string HexDisplayForm(std::string_view text, bool utf8Text);

} // namespace vellum::display
