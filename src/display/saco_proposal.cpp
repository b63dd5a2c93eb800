#include "display/saco_proposal.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "record/combining_mark_lists.h"
#include "record/combining_mark_queue.h"
#include "record/octets.h"
#include "record/string_utilities.h"
#include "record/utf8_marc_record.h"
#include "translate/marc8_decoder.h"
#include "translate/marc8_encoder.h"
#include "translate/marc8_octet_walk.h"
#include "translate/marc8_sets.h"
#include "translate/substitutes.h"

namespace vellum::display {
namespace {

// ---- The MARC-8 marks, by octet --------------------------------------------------------------

// A MARC-8 octet that the lists of marks above and below hold, with its combining class (0 when
// the class list has none for it, and the mark is then never placed).
struct MarkOctet {
  bool mark = false;
  std::uint8_t combiningClass = 0;
};

static_assert(combining_marks::kMarc8Classes.View().size() % 4 == 0,
              "every MARC-8 mark is one octet followed by three digits");

constexpr std::array<MarkOctet, 256> kMarkOctets = [] {
  std::array<MarkOctet, 256> marks{};
  for (const std::string_view list :
       {combining_marks::kMarc8Above.View(), combining_marks::kMarc8Below.View()}) {
    for (const char octet : list) {
      marks[static_cast<unsigned char>(octet)].mark = true;
    }
  }
  // The class list: each one-octet mark followed by its class as three digits.
  const std::string_view classes = combining_marks::kMarc8Classes.View();
  for (std::size_t at = 0; at + 4 <= classes.size(); at += 4) {
    marks[static_cast<unsigned char>(classes[at])].combiningClass = static_cast<std::uint8_t>(
        (classes[at + 1] - '0') * 100 + (classes[at + 2] - '0') * 10 + (classes[at + 3] - '0'));
  }
  return marks;
}();

// ---- Blanks collapsed as the text is written ---------------------------------------------------

// Appends labels so that the text never starts with a blank nor holds two in a row; Finish
// drops a last blank and a leading "$a".
class LabelWriter {
public:
  LabelWriter(const LabelTables &labels, std::string &out) : labels_(labels), out_(out) {}

  // One octet of the text, its label chosen by the reading and the octet before it.
  void Put(unsigned char octet, bool readAsVariantV) {
    std::string_view label = readAsVariantV ? labels_.variantV[octet] : labels_.standard[octet];
    if (octets::IsAsciiDigit(static_cast<char>(previous_)) && !labels_.afterDigit[octet].empty()) {
      label = labels_.afterDigit[octet];
    }
    previous_ = octet;
    for (const char c : label) {
      if (c == ' ' && (out_.empty() || out_.back() == ' ')) {
        continue;
      }
      out_.push_back(c);
    }
  }

  void Finish() {
    if (!out_.empty() && out_.back() == ' ') {
      out_.pop_back();
    }
    if (out_.starts_with("$a")) {
      out_.erase(0, out_.size() > 2 && out_[2] == ' ' ? 3 : 2);
    }
  }

private:
  const LabelTables &labels_;
  std::string &out_;
  unsigned char previous_ = 0;
};

// ---- The UTF-8 step ----------------------------------------------------------------------------

// The substitute of a character that has no octet of the "V" variant: a replacement for the
// blocks U+0080-01FF and U+2000-20FF by the character's first UCS code unit, or the character
// that a private-use character stands for.
std::optional<std::string_view> SubstituteOf(std::string_view character) {
  if (character.size() < 2) {
    return std::nullopt;
  }
  // MARC-8 holds the sharp s, so the table leaves it alone; the "V" variant has no octet for it.
  if (character == "\xC3\x9F") {
    return "ss";
  }
  const octets::WholeCharacter whole = octets::ReadWholeCharacter(character, 0);
  if (whole.length == character.size() && whole.codePoint && *whole.codePoint < 0x10000) {
    if (const auto replacement =
            substitutes::RowReplacement(static_cast<char16_t>(*whole.codePoint))) {
      return replacement;
    }
  }
  return substitutes::PrivateUseReplacement(character);
}

// U+00DF and U+20AC lose their Latin octets C7 and C8 to the superscripts seven and eight of the
// "V" variant: whatever the encoder gives them, they are written as their substitutes.
bool HasNoVariantVForm(std::string_view character) {
  return character == "\xC3\x9F" || character == "\xE2\x82\xAC";
}

// Brings UTF-8 text into "V" octets, walking it forwards: a base character is held back until
// the marks that follow it have been read, and then written after them.
template <class Sink> class Utf8Step {
public:
  explicit Utf8Step(Sink &sink) : sink_(sink) {}

  void Take(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t length = octets::Utf8CharacterLength(text, at);
      TakeCharacter(text.substr(at, length), true);
      at += length;
    }
    PlaceHeldBase();
  }

private:
  void TakeCharacter(std::string_view character, bool mayBeSubstituted) {
    if (character.size() == 1 && character[0] >= ' ' && character[0] <= '~') {
      Hold(marc8::Encoded{.octets = {character[0]}, .size = 1});
      return;
    }
    const marc8::Encoded encoded =
        HasNoVariantVForm(character)
            ? marc8::Encoded{.error = true}
            : marc8::EncodeCharacter(character, marc8::OutputSet::kVariantV);
    if (encoded.error) {
      if (const auto substitute = mayBeSubstituted ? SubstituteOf(character) : std::nullopt) {
        for (std::size_t at = 0; at < substitute->size();) {
          const std::size_t length = octets::Utf8CharacterLength(*substitute, at);
          TakeCharacter(substitute->substr(at, length), false);
          at += length;
        }
      }
      return;
    }
    // Only the Latin set and the Greek-symbol, subscript and superscript sets are kept.
    if (encoded.size == 0 || encoded.set < '1' || encoded.set > '4') {
      return;
    }
    const MarkOctet mark = encoded.size == 1
                               ? kMarkOctets[static_cast<unsigned char>(encoded.octets[0])]
                               : MarkOctet{};
    if (!mark.mark) {
      Hold(encoded);
    } else if (held_ && mark.combiningClass != 0) {
      marks_.Push(encoded.View(), mark.combiningClass);
    }
  }

  void Hold(const marc8::Encoded &base) {
    PlaceHeldBase();
    held_ = base;
  }

  void PlaceHeldBase() {
    if (!held_) {
      return;
    }
    placed_.clear();
    marks_.FlushInto(placed_);
    placed_.append(held_->View());
    for (const char octet : placed_) {
      sink_(static_cast<unsigned char>(octet), true);
    }
    held_.reset();
  }

  Sink &sink_;
  std::optional<marc8::Encoded> held_; // the last base, written once its marks are known
  combining_marks::MarkQueue marks_;   // the marks read after it, in MARC-8 order
  std::string placed_;
};

// ---- MARC-8 text read through its escape sequences ----------------------------------------------

bool IsStructureOctet(char octet) {
  return octet == octets::kEscape || octet == octets::kEndOfRecord ||
         octet == octets::kEndOfField || octet == octets::kDelimiter;
}

// Reads MARC-8 text character by character: Latin octets go on as they are, characters of the
// Greek-symbol, subscript and superscript sets as their "V" octets, characters of other sets only
// when they are ASCII (a blank, a digit, punctuation).
template <class Sink> class Marc8Reader {
public:
  Marc8Reader(Sink &sink, bool variantV) : sink_(sink), variantV_(variantV) {}

  // Every Latin octet is read, shifted ones included: the labels are never read back.
  void Take(std::string_view text) {
    marc8::OctetWalk walk(text);
    while (const std::optional<marc8::OctetStep> step = walk.Next()) {
      TakeStep(text, *step);
    }
  }

private:
  void TakeStep(std::string_view text, const marc8::OctetStep &step) {
    const char octet = text[step.at];
    if (IsStructureOctet(octet)) {
      eaccTaken_ = 0; // an EACC character cut short by an escape or a separator is dropped
      if (!step.escape) {
        sink_(static_cast<unsigned char>(octet), variantV_);
      }
    } else if (eaccTaken_ > 0) {
      ContinueEacc(text);
    } else if (octet == ' ') {
      sink_(static_cast<unsigned char>(octet), variantV_);
    } else if (step.designation && step.designation->set == marc8::GraphicSet::kEacc &&
               static_cast<unsigned char>(octet) < 0x80) {
      eacc_ = *step.designation;
      eaccStart_ = step.at;
      eaccTaken_ = 1;
    } else if (step.designation) {
      TakeDecoded(*step.designation, text.substr(step.at, 1));
    }
  }

  // The octets after an EACC first octet belong to its character whatever they are, up to three.
  void ContinueEacc(std::string_view text) {
    if (++eaccTaken_ == 3) {
      TakeDecoded(eacc_, text.substr(eaccStart_, 3));
      eaccTaken_ = 0;
    }
  }

  void TakeDecoded(const marc8::Designation &designation, std::string_view character) {
    if (designation.set == marc8::GraphicSet::kLatin) {
      sink_(LatinOctet(designation, static_cast<unsigned char>(character[0])), variantV_);
      return;
    }
    const marc8::Decoded decoded = marc8::DecodeCharacter(designation, character, false);
    if (decoded.error || decoded.size == 0) {
      return;
    }
    if (decoded.size == 1 && static_cast<unsigned char>(decoded.octets[0]) < 0x80) {
      sink_(static_cast<unsigned char>(decoded.octets[0]), variantV_);
      return;
    }
    if (designation.set == marc8::GraphicSet::kGreekSymbol ||
        designation.set == marc8::GraphicSet::kSubscript ||
        designation.set == marc8::GraphicSet::kSuperscript) {
      const marc8::Encoded encoded =
          marc8::EncodeCharacter(decoded.View(), marc8::OutputSet::kVariantV);
      if (!encoded.error && encoded.size == 1 && encoded.set == '1') {
        sink_(static_cast<unsigned char>(encoded.octets[0]), true);
      }
    }
  }

  // ANSEL designated as G0 reads its octets from the lower half.
  static unsigned char LatinOctet(const marc8::Designation &designation, unsigned char octet) {
    if (designation.shift == marc8::OctetShift::kUp && octet >= 0x21 && octet <= 0x7E) {
      return octet | 0x80;
    }
    if (designation.shift == marc8::OctetShift::kDown && octet >= 0xA1 && octet <= 0xFE) {
      return octet & 0x7F;
    }
    return octet;
  }

  Sink &sink_;
  bool variantV_;
  marc8::Designation eacc_;   // the designation of the EACC character being read
  std::size_t eaccStart_ = 0; // its first octet
  std::size_t eaccTaken_ = 0; // its octets read so far; 0 while none is being read
};

// ---- The labels of the SACO form ---------------------------------------------------------------

constexpr OctetLabel kSacoLow[] = {{octets::kDelimiter, "$"}, {0x28, "{(}"}, {0x29, "{)}"}};

// 80-FF as standard MARC-8 reads them, a row of the grid to a line.
constexpr std::array<std::string_view, 128> kSacoHigh = {
    // 8x: controls, non-sort marks, joiners
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    // 9x: the symbols of the "V" variant
    "deg. ", "{(}l", "{(}p{)}", "\xA9", "#", "\xBF", "\xA1", "", "", "", "", "", "", "", "", "",
    // Ax
    "l", "{(}slash L{)}", "{(}slash O{)}", "{(}slash D{)}", "{(}Thorn{)}", "{(}AE{)}", "{(}OE{)}",
    "{(}miagkii znak{)}", "{(}dot center{)}", "flat", "{(}r{)}", "\xB1", "{(}O hook{)}",
    "{(}U hook{)}", "alif", "alpha ",
    // Bx
    "{(}ayn{)}", "{(}slash l{)}", "{(}slash o{)}", "{(}slash d{)}", "{(}thorn{)}", "{(}ae{)}",
    "{(}oe{)}", "{(}tvyerdi znak{)}", "{(}undotted i{)}", "", "{(}eth{)}", "", "{(}o hook{)}",
    "{(}u hook{)}", "l", " gamma ",
    // Cx: the MARC-8 specials
    "deg. ", "{(}l", "{(}p{)}", "\xA9", "#", "\xBF", "\xA1", "", "", "", "", "", "", "", "", "",
    // Dx: the subscripts of the "V" variant
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "+", "-", "{(}", "{)}", "", "",
    // Ex
    "", "{(}grave{)}", "{(}acute{)}", "{(}circumflex{)}", "{(}tilde{)}", "{(}macron{)}",
    "{(}breve{)}", "{(}dot above{)}", "{(}umlaut{)}", "{(}hacek{)}", "deg", "{(}left ligature{)}",
    "{(}right ligature{)}", "{(}comma off{)}", "{(}double acute{)}", "",
    // Fx
    "{(}cedilla{)}", "{(}right hook{)}", "{(}dot below{)}", "{(}double dot below{)}", "", "", "_",
    "{(}left hook{)}", "{(}right cedilla{)}", "", "{(}double tilde 1{)}", "{(}double tilde 2{)}",
    "", "", "", ""};

// BE and C0-CF as the "V" variant reads them: beta and the superscripts.
constexpr OctetLabel kSacoVariantV[] = {
    {0xBE, "beta "}, {0xC0, "0"},   {0xC1, "1"},   {0xC2, "2"}, {0xC3, "3"}, {0xC4, "4"},
    {0xC5, "5"},     {0xC6, "6"},   {0xC7, "7"},   {0xC8, "8"}, {0xC9, "9"}, {0xCA, "+"},
    {0xCB, "-"},     {0xCC, "{(}"}, {0xCD, "{)}"}, {0xCE, ""},  {0xCF, ""}};

// After a digit the soft and hard signs stand for minutes and seconds, a superscript zero (or
// the degree sign it shares C0 with) for degrees.
constexpr OctetLabel kSacoAfterDigit[] = {{0xA7, "min. "}, {0xB7, "sec. "}, {0xC0, "deg. "}};

constexpr LabelTables kSacoLabels =
    MakeLabelTables(kSacoLow, kSacoHigh, kSacoVariantV, kSacoAfterDigit);

} // namespace

std::string LabelledText(std::string_view text, TextHolding holding, const LabelTables &labels) {
  std::string out;
  if (text.empty()) {
    return out;
  }
  out.reserve(text.size() * 2);
  LabelWriter writer(labels, out);
  const auto put = [&writer](unsigned char octet, bool readAsVariantV) {
    writer.Put(octet, readAsVariantV);
  };
  if (holding.utf8) {
    Utf8Step<decltype(put)> step(put);
    step.Take(text);
  } else {
    Marc8Reader<decltype(put)> reader(put, holding.variantV);
    reader.Take(text);
  }
  writer.Finish();
  return out;
}

std::string Utf8AsVariantVOctets(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto put = [&out](unsigned char octet, bool) { out.push_back(static_cast<char>(octet)); };
  Utf8Step<decltype(put)> step(put);
  step.Take(text);
  return out;
}

std::string SacoProposalText(std::string_view field, TextHolding holding) {
  if (field.empty()) {
    return {};
  }
  const std::string spaced = WithBlanksAroundDelimiters(
      field, holding.utf8 ? field_text::CodeForm::kUtf8Character : field_text::CodeForm::kMarc8);
  return LabelledText(TrimBlanks(spaced), holding, kSacoLabels);
}

} // namespace vellum::display

namespace vellum {

std::string Utf8MarcRecordClass::Marc2SacoProposal(const std::string &sIn) {
  return display::SacoProposalText(sIn, {.utf8 = Utf8Mode, .variantV = OutputCharacterSet == "V"});
}

} // namespace vellum
