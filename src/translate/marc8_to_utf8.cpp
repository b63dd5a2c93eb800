#include "translate/marc8_to_utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "record/octets.h"
#include "record/subfield_walk.h"
#include "translate/marc8_decoder.h"
#include "translate/subfield_code_translation.h"

namespace vellum::marc8 {

namespace {

using octets::kDelimiter;

bool IsEacc(std::string_view g0) { return g0 == "$1" || g0 == "$,1"; }

// The escape and the three separators read as themselves in every set.
bool IsStructureOctet(char octet) {
  return octet == octets::kEscape || octet == octets::kEndOfRecord ||
         octet == octets::kEndOfField || octet == kDelimiter;
}

// A text that translates to itself: octets 1F to 7E, and no reference.
bool IsOwnTranslation(std::string_view text) {
  OwnTranslationScan scan;
  scan.Add(text);
  return scan.Holds();
}

} // namespace

void OwnTranslationScan::AddLongPiece(std::string_view piece) {
  const char *at = piece.data();
  const char *const end = at + piece.size();
  if (piece.size() < 8) {
    std::uint64_t word = kOnes * 'A';
    std::memcpy(&word, at, piece.size());
    if (NeedsLook(word)) {
      AddOctets(at, end);
    } else {
      last_ = end[-1];
    }
    return;
  }
  for (; end - at > 8; at += 8) {
    if (!NeedsLook(WordAt(at))) {
      last_ = at[7];
    } else if (!AddOctets(at, at + 8)) {
      return;
    }
  }
  if (NeedsLook(WordAt(end - 8))) {
    AddOctets(at, end);
  } else {
    last_ = end[-1];
  }
}

void AppendUndecoded(std::string &out, std::string_view octets) {
  out += "[MARC+";
  for (const char c : octets) {
    const auto octet = static_cast<unsigned char>(c);
    out += octets::kUpperHexDigits[octet >> 4];
    out += octets::kUpperHexDigits[octet & 0x0F];
  }
  out += ']';
}

void PieceTranslator::WriteUndecoded(std::string_view octets) {
  AppendUndecoded(out_, octets);
  error = true;
}

void PieceTranslator::Place(const Decoded &decoded) {
  const std::string_view utf8 = decoded.View();
  std::uint8_t combiningClass = decoded.scriptMarkClass;
  if (combiningClass == 0) {
    combiningClass = combining_marks::ClassOfUtf8Mark(utf8);
  }
  if (combiningClass != 0) {
    marks_.Push(utf8, combiningClass);
    changed = true;
    return;
  }
  out_.append(utf8);
  FlushMarks();
}

void PieceTranslator::TranslateCode(std::string_view code) {
  if (code.empty() || static_cast<unsigned char>(code.front()) < 0x80) {
    out_.append(code);
    return;
  }
  out_.append(
      subfield_codes::Marc8CodeIntoUtf8(static_cast<unsigned char>(code.front()), context_.variantV)
          .code);
  changed = true;
}

void PieceTranslator::TranslateEacc(std::string_view piece, std::size_t &at,
                                    const Designation *designation) {
  // A character is three octets; a structure octet among them ends it early, and what came
  // before it cannot be decoded.
  std::size_t length = 0;
  while (length < 3 && at + length < piece.size() && !IsStructureOctet(piece[at + length])) {
    ++length;
  }
  const std::string_view character = piece.substr(at, length);
  at += length;
  if (length < 3) {
    WriteUndecoded(character);
    return;
  }
  const Decoded decoded = designation != nullptr
                              ? DecodeCharacter(*designation, character, context_.variantV)
                              : Decoded{.error = true};
  if (decoded.error) {
    WriteUndecoded(character);
    return;
  }
  changed = changed || decoded.changed;
  Place(decoded);
}

void PieceTranslator::Translate(std::string_view piece, std::string_view g0, std::string_view g1) {
  const std::optional<Designation> d0 = FindDesignation(g0);
  const std::optional<Designation> d1 = FindDesignation(g1);
  const bool eacc = IsEacc(g0);
  // ASCII in G0 decodes to itself: runs of it are copied whole while no mark waits.
  const bool asciiG0 =
      !eacc && d0 && d0->set == GraphicSet::kLatin && d0->shift == OctetShift::kNone;

  std::size_t at = 0;
  while (at < piece.size()) {
    const auto octet = static_cast<unsigned char>(piece[at]);
    // Structure octets and subfield codes are never graphic characters of a set: a code is
    // translated alone, and no mark waits across it.
    if (octet == static_cast<unsigned char>(kDelimiter)) {
      FlushMarks();
      out_ += kDelimiter;
      ++at;
      // A piece ends before an escape: where one follows the delimiter, the code is the first
      // character of the next piece, read in the set the escape designates.
      const std::size_t codeLength =
          field_text::CodeLength(piece, at, field_text::CodeForm::kMarc8);
      TranslateCode(piece.substr(at, codeLength));
      at += codeLength;
      continue;
    }
    if (IsStructureOctet(piece[at])) {
      out_ += static_cast<char>(octet);
      ++at;
      continue;
    }
    if (octet == 0x20) {
      out_ += ' ';
      FlushMarks();
      ++at;
      continue;
    }
    if (octet == '&') {
      if (const std::optional<Reference> reference = ReadReference(piece, at, true)) {
        // A reference with a capital X is converted by the final pass over the field; either
        // way it is the base of the marks before it.
        if (piece[at + 2] == 'x') {
          octets::AppendUtf8(out_, reference->codePoint);
          changed = true;
        } else {
          out_.append(piece.substr(at, reference->length));
        }
        FlushMarks();
        at += reference->length;
        continue;
      }
    }
    if (eacc) {
      TranslateEacc(piece, at, d0 ? &*d0 : nullptr);
      continue;
    }
    if (asciiG0 && marks_.Empty() && octet > 0x20 && octet < 0x7F) {
      std::size_t end = at + 1;
      while (end < piece.size() && piece[end] > 0x20 && piece[end] < 0x7F && piece[end] != '&') {
        ++end;
      }
      out_.append(piece.substr(at, end - at));
      at = end;
      continue;
    }
    const bool low = octet < 0x80;
    const std::optional<Designation> &designation = low ? d0 : d1;
    const std::string_view character = piece.substr(at, 1);
    ++at;
    const Decoded decoded = designation
                                ? DecodeCharacter(*designation, character, context_.variantV)
                                : Decoded{.error = true};
    if (decoded.error) {
      WriteUndecoded(character);
      continue;
    }
    changed = changed || decoded.changed;
    Place(decoded);
  }
}

PieceCut ParseMarc8EscapeSequence(std::string_view rest, const SetState &sets,
                                  std::size_t escapeAt) {
  PieceCut cut;
  cut.next = sets;
  const std::string_view before = rest.substr(0, escapeAt);
  if (escapeAt == std::string_view::npos && sets.g0 == "s") {
    cut.pieceLength = rest.size();
    return cut;
  }
  // Another set than the default ends at the next subfield delimiter; a delimiter and code at the
  // start belong to the piece.
  const std::size_t lead = !before.empty() && before[0] == kDelimiter
                               ? 1 + field_text::CodeLength(before, 1, field_text::CodeForm::kMarc8)
                               : 0;
  const std::size_t delimiterAt = before.find(kDelimiter, lead);
  if (delimiterAt != std::string_view::npos) {
    cut.pieceLength = delimiterAt;
    cut.next = SetState{};
    return cut;
  }
  cut.pieceLength = before.size();
  if (escapeAt != std::string_view::npos) {
    const EscapeRead read = ReadEscapeSequence(rest, escapeAt, cut.next);
    cut.escapeLength = read.length;
    cut.escapeDesignates = read.designates;
  }
  return cut;
}

bool TranslateFieldText(std::string_view field, FieldContext context, std::string &out,
                        combining_marks::MarkQueue &marks, bool &error) {
  if (IsOwnTranslation(field)) {
    return false;
  }
  out.clear();
  out.reserve(field.size() + field.size() / 2 + 16);
  marks.Clear();
  PieceTranslator translator(out, marks, context);
  SetState sets;
  std::size_t at = 0;
  // The next escape of the field, found once and not again for every piece before it.
  std::size_t nextEscape = field.find(octets::kEscape);
  while (at < field.size()) {
    if (nextEscape != std::string_view::npos && nextEscape < at) {
      nextEscape = field.find(octets::kEscape, at);
    }
    PieceCut cut = ParseMarc8EscapeSequence(
        field.substr(at), sets,
        nextEscape == std::string_view::npos ? std::string_view::npos : nextEscape - at);
    translator.Translate(field.substr(at, cut.pieceLength), sets.g0, sets.g1);
    at += cut.pieceLength;
    if (!cut.escapeDesignates) {
      translator.WriteUndecoded(field.substr(at, cut.escapeLength));
    }
    at += cut.escapeLength;
    sets = std::move(cut.next);
  }
  // Marks still waiting have no base left in the field.
  translator.FlushMarks();
  if (out.find("&#") != std::string::npos) {
    TranslateHexCharacterReferencesInTexts(out);
  }
  if (translator.error) {
    error = true;
  }
  return true;
}

namespace {

// Which indicator counts the nonfiling characters of a tag: 0 none, 1 the first, 2 the second.
int NonfilingIndicator(std::string_view format, std::string_view tag) {
  // Every tag named below is three digits.
  if (tag.size() != 3 || !octets::IsAsciiDigit(tag[0]) || !octets::IsAsciiDigit(tag[1]) ||
      !octets::IsAsciiDigit(tag[2])) {
    return 0;
  }
  const int number = (tag[0] - '0') * 100 + (tag[1] - '0') * 10 + (tag[2] - '0');
  if (format == "A") {
    return number == 130 || number == 430 || number == 530 ? 2 : 0;
  }
  if (format == "H") {
    return 0;
  }
  switch (number) {
  case 130:
  case 430:
  case 630:
  case 730:
    return 1;
  case 222:
  case 240:
  case 242:
  case 243:
  case 245:
  case 440:
  case 830:
    return 2;
  default:
    return 0;
  }
}

} // namespace

bool CountsNonfilingCharacters(std::string_view format, std::string_view tag) {
  return NonfilingIndicator(format, tag) != 0;
}

namespace {

// The position in the indicators of the nonfiling count that CorrectNonfilingCount reads, when
// there is one to correct: a digit other than 0.
std::optional<std::size_t> CorrectableCountAt(std::string_view format, std::string_view tag,
                                              std::string_view indicators) {
  const int indicator = NonfilingIndicator(format, tag);
  if (indicator == 0 || indicators.size() < static_cast<std::size_t>(indicator)) {
    return std::nullopt;
  }
  const char digit = indicators[static_cast<std::size_t>(indicator - 1)];
  if (!octets::IsAsciiDigit(digit) || digit == '0') {
    return std::nullopt;
  }
  return static_cast<std::size_t>(indicator - 1);
}

} // namespace

bool NonfilingCountFitsOwnText(std::string_view format, std::string_view tag,
                               std::string_view indicators, std::size_t fieldLength) {
  const std::optional<std::size_t> at = CorrectableCountAt(format, tag, indicators);
  return !at || static_cast<std::size_t>(indicators[*at] - '0') + 2 <=
                    std::max<std::size_t>(fieldLength, 2);
}

bool CorrectNonfilingCount(std::string_view format, std::string_view tag, std::string &indicators,
                           std::string_view field) {
  const std::optional<std::size_t> at = CorrectableCountAt(format, tag, indicators);
  if (!at) {
    return false;
  }
  char &digit = indicators[*at];
  const std::size_t count = static_cast<std::size_t>(digit - '0');
  // The characters after the delimiter and code; MARC-8 marks at the end of the nonfiling ones
  // belong to the first filing letter.
  const std::string_view body = field.substr(std::min<std::size_t>(2, field.size()));
  std::size_t nonfiling = std::min(count, body.size());
  while (nonfiling > 0 && static_cast<unsigned char>(body[nonfiling - 1]) >= 0xE0) {
    --nonfiling;
  }
  if (nonfiling == count) {
    return false;
  }
  digit = static_cast<char>('0' + nonfiling);
  return true;
}

std::size_t HexCharacterReferenceLength(std::string_view text, std::size_t at) {
  const std::optional<Reference> reference = ReadReference(text, at, true);
  return reference ? reference->length : 0;
}

bool TranslateHexCharacterReferences(std::string &text) {
  std::size_t at = text.find("&#");
  if (at == std::string::npos) {
    return false;
  }
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  bool replaced = false;
  for (; at != std::string::npos; at = text.find("&#", at)) {
    const std::optional<Reference> reference = ReadReference(text, at, true);
    if (!reference) {
      at += 2;
      continue;
    }
    out.append(text, copied, at - copied);
    octets::AppendUtf8(out, reference->codePoint);
    at += reference->length;
    copied = at;
    replaced = true;
  }
  if (replaced) {
    out.append(text, copied, std::string::npos);
    text = std::move(out);
  }
  return replaced;
}

void TranslateHexCharacterReferencesInTexts(std::string &field) {
  std::string out;
  std::string text;
  bool replaced = false;
  field_text::RewriteSubfields(
      field, field_text::CodeForm::kUtf8Character, out,
      [](std::string_view code, std::string &to) { to.append(code); },
      [&](std::string_view piece, std::string &to) {
        text.assign(piece);
        replaced = TranslateHexCharacterReferences(text) || replaced;
        to += text;
      });
  if (replaced) {
    field = std::move(out);
  }
}

namespace {

// Whether a UTF-8 text holds a Hebrew letter or punctuation (U+05D0-U+05F4) or an Arabic
// character (U+0600-U+06FF).
bool HoldsHebrewOrArabic(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const octets::Utf8Read read = octets::ReadUtf8(text, at);
    if (read.wellFormed && ((read.codePoint >= 0x05D0 && read.codePoint <= 0x05F4) ||
                            (read.codePoint >= 0x0600 && read.codePoint <= 0x06FF))) {
      return true;
    }
    at += read.length;
  }
  return false;
}

// The last two UTF-8 characters of a text (fewer when it has fewer).
std::string_view LastTwoCharacters(std::string_view text) {
  std::size_t start = text.size();
  for (int count = 0; count < 2 && start > 0; ++count) {
    start = octets::Utf8CharacterStart(text, start - 1);
  }
  return text.substr(start);
}

bool HasAt(const std::string &text, std::size_t at, std::string_view what) {
  return at <= text.size() && std::string_view(text).substr(at).starts_with(what);
}

constexpr std::string_view kLeftToRightEmbedding = "\xE2\x80\xAA";
constexpr std::string_view kPopDirectionalFormatting = "\xE2\x80\xAC";

// A $6 linking to 260: its $c (a date or a publisher's place in Latin script) stands in a
// left-to-right embedding that a pop closes at the end of the field.
// `visiting` is the position of the delimiter being visited; it follows an insertion before it.
void EmbedLinkedSubfieldC(std::string &out, std::string_view rightToLeftMark,
                          std::size_t &visiting) {
  const std::size_t subfieldC = out.find(octets::SubfieldMarker('c'));
  if (subfieldC == std::string::npos) {
    return;
  }
  // After the right-to-left mark that opens $c; right after the code when $c has none yet.
  std::size_t afterMark = std::min(out.size(), subfieldC + 2);
  if (HasAt(out, afterMark, rightToLeftMark)) {
    afterMark += rightToLeftMark.size();
  }
  if (!HasAt(out, afterMark, kLeftToRightEmbedding)) {
    out.insert(afterMark, kLeftToRightEmbedding);
    if (afterMark <= visiting) {
      visiting += kLeftToRightEmbedding.size();
    }
  }
  const std::size_t textStart = subfieldC + 2;
  const std::size_t textEnd = out.find(kDelimiter, textStart);
  const std::string_view textC = std::string_view(out).substr(
      textStart, textEnd == std::string::npos ? std::string::npos : textEnd - textStart);
  const std::string_view lastTwo = LastTwoCharacters(textC);
  if (lastTwo.find(kPopDirectionalFormatting) == std::string_view::npos) {
    if (!out.empty() && out.back() == '.') {
      out.insert(out.size() - 1, kPopDirectionalFormatting);
    } else {
      out.append(kPopDirectionalFormatting);
    }
  } else if (lastTwo.size() == 1 + kPopDirectionalFormatting.size() && lastTwo[0] == '.' &&
             std::string_view(out).ends_with(lastTwo)) {
    out.replace(out.size() - lastTwo.size(), lastTwo.size(),
                std::string(kPopDirectionalFormatting) + ".");
  }
}

} // namespace

std::string TranslateMarc2Utf8OneFieldLcPattern(std::string_view tag, std::string_view text,
                                                std::string_view rightToLeftMark) {
  std::string out(text);
  if (tag != "880" || !HoldsHebrewOrArabic(text)) {
    return out;
  }
  // From the end to the start, so that what is inserted never moves a delimiter still to visit.
  for (std::size_t at = out.rfind(kDelimiter); at != std::string::npos;
       at = at == 0 ? std::string::npos : out.rfind(kDelimiter, at - 1)) {
    // Marks go only beside a real subfield code: an ASCII octet other than the delimiter.
    const auto code = at + 1 < out.size() ? static_cast<unsigned char>(out[at + 1]) : 0u;
    const bool hasCode = at + 1 < out.size() && code < 0x80 && out[at + 1] != kDelimiter;
    const std::size_t next = out.find(kDelimiter, at + 1);
    if (next != std::string::npos && !rightToLeftMark.empty() &&
        !(next >= rightToLeftMark.size() &&
          HasAt(out, next - rightToLeftMark.size(), rightToLeftMark))) {
      out.insert(next, rightToLeftMark);
    }
    if (!hasCode) {
      continue;
    }
    const std::size_t textStart = at + 2;
    if (code != '6') {
      if (!HasAt(out, textStart, rightToLeftMark)) {
        out.insert(textStart, rightToLeftMark);
      }
    } else if (HasAt(out, textStart, "260")) {
      EmbedLinkedSubfieldC(out, rightToLeftMark, at);
    }
  }
  return out;
}

} // namespace vellum::marc8
