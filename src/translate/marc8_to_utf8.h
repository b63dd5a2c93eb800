// MARC-8 field text to UTF-8: escape sequences, the one-character decoder, EACC, combining marks
// moved behind their base, hexadecimal character references, the nonfiling count corrected and
// the right-to-left marks of the "ULC" output. Object-free: the record object hands in what it
// knows of the record (its character set, the tag) and the queue of marks it keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "record/combining_mark_queue.h"
#include "record/octets.h"
#include "record/subfield_walk.h"
#include "translate/marc8_sets.h"

namespace vellum::marc8 {

struct Decoded;

// Appends octets that no set decodes as they stay visible: "[MARC+", two upper-case hexadecimal
// digits an octet, "]".
void AppendUndecoded(std::string &out, std::string_view octets);

// The references of MARC-8 text (record/octets.h).
using octets::ReadReference;
using octets::Reference;

// What a translation needs to know of the record.
struct FieldContext {
  bool variantV = false; // the record's character set is exactly "V"
};

// Translates pieces of MARC-8 text (text without escape sequences, in one pair of sets) and
// appends their UTF-8 form to `out`. Marks wait in `marks` for their base; they go out after it,
// or before a subfield delimiter, or when the caller flushes them. A mark of any set waits, in
// every field and whatever the other register holds, and across the escape sequences between it
// and its base.
class PieceTranslator {
public:
  PieceTranslator(std::string &out, combining_marks::MarkQueue &marks, FieldContext context)
      : out_(out), marks_(marks), context_(context) {}

  void Translate(std::string_view piece, std::string_view g0, std::string_view g1);
  void FlushMarks() { marks_.FlushInto(out_); }
  // Writes octets that no set decodes, visibly, and notes the error.
  void WriteUndecoded(std::string_view octets);

  bool changed = false; // a character decoded to something else, a reference or a mark
  bool error = false;   // an octet could not be decoded

private:
  // A subfield code, alone (subfield_code_translation.h).
  void TranslateCode(std::string_view code);
  void TranslateEacc(std::string_view piece, std::size_t &at, const Designation *designation);
  void Place(const Decoded &decoded);

  std::string &out_;
  combining_marks::MarkQueue &marks_;
  FieldContext context_;
};

// The text of a field from MARC-8 to UTF-8, the nonfiling count left alone. Returns false, and
// leaves `out` alone, when the text is its own translation (octets 1F to 7E without "&#").
bool TranslateFieldText(std::string_view field, FieldContext context, std::string &out,
                        combining_marks::MarkQueue &marks, bool &error);

// The next piece of a field: `rest` starts where the previous piece ended, `sets` are the sets it
// is read with, `escapeAt` is the position of the first escape in `rest` (npos for none). Sets
// the length of the piece, the octets taken after it (an escape sequence), and `next` to the
// sets of the piece after it.
struct PieceCut {
  std::size_t pieceLength = 0;
  std::size_t escapeLength = 0; // octets of the escape sequence after the piece, 0 for none
  bool escapeDesignates = true; // false: those octets designate nothing
  SetState next;
};
PieceCut ParseMarc8EscapeSequence(std::string_view rest, const SetState &sets,
                                  std::size_t escapeAt);

// Follows a text given piece by piece and tells whether the whole translates to itself: octets 1F
// to 7E, and no "&#" (which may span two pieces).
class OwnTranslationScan {
public:
  void Add(std::string_view piece) {
    // A short piece (a delimiter, a code) is looked at octet by octet on the spot.
    constexpr std::size_t kShortPiece = 4;
    if (!own_)
      return;
    if (piece.size() < kShortPiece) {
      AddOctets(piece.data(), piece.data() + piece.size());
    } else {
      AddLongPiece(piece);
    }
  }
  bool Holds() const { return own_; }

private:
  // Eight octets at once, looked at one by one only when one of them may need it; a piece of
  // fewer is filled up with octets that need no look, a longer one ends on its last eight.
  void AddLongPiece(std::string_view piece);
  bool AddOctets(const char *at, const char *end) {
    for (; at != end; ++at) {
      const char c = *at;
      if (c < 0x1F || c > 0x7E || (c == '#' && last_ == '&')) {
        own_ = false;
        return false;
      }
      last_ = c;
    }
    return true;
  }
  static constexpr std::uint64_t kOnes = 0x0101010101010101U;
  static std::uint64_t WordAt(const char *at) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
  }
  // Whether any octet of the word lies outside 1F to 7E or is a '#'.
  static bool NeedsLook(std::uint64_t word) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080U;
    const std::uint64_t below = (word - kOnes * 0x1F) & ~word;
    const std::uint64_t above = (word + kOnes) | word;
    const std::uint64_t hashes = word ^ (kOnes * '#');
    const std::uint64_t hash = (hashes - kOnes) & ~hashes;
    return ((below | above | hash) & kHighBits) != 0;
  }

  bool own_ = true;
  char last_ = '\0';
};

// Whether CorrectNonfilingCount may change the indicators of a tag in a format.
bool CountsNonfilingCharacters(std::string_view format, std::string_view tag);

// Whether CorrectNonfilingCount leaves the indicators of a field as they are when its text, of
// fieldLength octets, translates to itself (and so holds no MARC-8 mark): the count stays within
// the text after the delimiter and code.
bool NonfilingCountFitsOwnText(std::string_view format, std::string_view tag,
                               std::string_view indicators, std::size_t fieldLength);

// Lowers a nonfiling count that includes the combining marks standing at the end of the
// nonfiling characters, so that those marks stay with the first filing letter. Returns true when
// it changed the indicators.
bool CorrectNonfilingCount(std::string_view format, std::string_view tag, std::string &indicators,
                           std::string_view field);

// Replaces each reference "&#x" or "&#X", 1 to 6 hexadecimal digits (or 8 forming a surrogate
// pair) and ";" by the character it names, unless that is a control character or a lone
// surrogate. Returns true when it replaced any.
bool TranslateHexCharacterReferences(std::string &text);

// TranslateHexCharacterReferences of each text of a UTF-8 field (field_text's split), so that no
// reference is read across a subfield code.
void TranslateHexCharacterReferencesInTexts(std::string &field);

// The octets of the reference at text[at] that TranslateHexCharacterReferences replaces, 0 when
// none starts there.
std::size_t HexCharacterReferenceLength(std::string_view text, std::size_t at);

// The "ULC" form of a Hebrew or Arabic 880 field: every subfield but $6 opens with the
// right-to-left mark and every subfield but the last ends with it; a 260 link puts $c between a
// left-to-right embedding and a pop. Other fields come back unchanged.
std::string TranslateMarc2Utf8OneFieldLcPattern(std::string_view tag, std::string_view text,
                                                std::string_view rightToLeftMark);

} // namespace vellum::marc8
