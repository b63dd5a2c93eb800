#include "translate/utf8_to_marc8.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "charprops/category_tables.h"
#include "record/combining_mark_lists.h"
#include "record/combining_mark_queue.h"
#include "record/octets.h"
#include "record/subfield_walk.h"
#include "translate/canonical_decomposition.h"
#include "translate/marc8_code_tables.h"
#include "translate/marc8_sets.h"
#include "translate/subfield_code_translation.h"

namespace vellum::marc8 {

namespace {

using octets::kDelimiter;
using octets::kEscape;

// One character of the UTF-8 text: its octets and code point. An octet that does not start a
// well-formed sequence stands alone, with its own value as code point, and has no MARC-8 form.
// A base is a starter or a malformed octet; every other character is a combining mark, which is
// never ASCII.
struct Character {
  std::string_view octets;
  char32_t codePoint = 0;
  bool wellFormed = true;
  bool base = true;
  bool encodedKnown = false; // `encoded` holds the encoder's answer for the character
  Encoded encoded = {};
  // A mark written as its reference after its letter's text (FindMarksWrittenAsReferences).
  bool asReference = false;
};

Character NextCharacter(std::string_view text, std::size_t at) {
  const octets::Utf8Read read = octets::ReadUtf8(text, at);
  Character character;
  character.octets = text.substr(at, read.length);
  character.codePoint = read.codePoint;
  character.wellFormed = read.wellFormed;
  character.base =
      !read.wellFormed || read.length == 1 || canonical::CombiningClass(read.codePoint) == 0;
  return character;
}

// The escape that selects a set. Extended Cyrillic and Extended Arabic are designated into G0
// ("(Q", "(4"), so that a later return to ASCII also leaves them.
std::string_view WrittenDesignation(char set) {
  switch (set) {
  case ':':
    return "(Q";
  case ';':
    return "(4";
  default:
    return ShortCodeToLong(std::string_view(&set, 1));
  }
}

// The entry of a set in a list of sets: its short code, or the escape it is written with where
// the short code names no designation that a list can show.
std::string_view ListedAs(char set) {
  return set == ':' || set == ';' ? WrittenDesignation(set) : std::string_view();
}

void AddToList(std::string &list, std::string_view entry) {
  std::string framed;
  framed.reserve(entry.size() + 2);
  framed += ' ';
  framed += entry;
  framed += ' ';
  if (list.find(framed) == std::string::npos) {
    list += framed;
  }
}

bool IsLatinMark(const Encoded &encoded) {
  return encoded.set == '1' && encoded.size == 1 &&
         (combining_marks::kMarc8Above.View().find(encoded.octets[0]) != std::string_view::npos ||
          combining_marks::kMarc8Below.View().find(encoded.octets[0]) != std::string_view::npos);
}

// Builds the MARC-8 form of one subfield from its last character to its first. The output grows
// at its front; it is kept reversed and turned round once at the end.
class BodyWriter {
public:
  BodyWriter(Utf8FieldContext context, std::string &setList, std::string &localList, bool &error)
      : context_(context), setList_(setList), localList_(localList), error_(error) {}

  // Writes the MARC-8 form of the subfield into `body`: the lead (its delimiter and code, already
  // in MARC-8), the references that open its text, then its text.
  void Translate(std::string_view lead, std::string_view references, std::string_view text,
                 std::string &body) {
    reversed_.clear();
    reversed_.reserve(text.size() + 16);
    current_ = 0;
    held_.Clear();
    heldCodePoints_.clear();
    std::vector<Character> &characters = characters_;
    characters.clear();
    bool marks = false;
    for (std::size_t at = 0; at < text.size();) {
      characters.push_back(NextCharacter(text, at));
      marks = marks || !characters.back().base;
      at += characters.back().octets.size();
    }
    composedAt_ = kNone;
    absorbedEnd_ = 0;
    if (marks) {
      FindMarksWrittenAsReferences();
    }
    for (std::size_t at = characters.size(); at-- > 0;) {
      if (characters[at].asReference) {
        PlaceMarkReference(at);
      } else {
        Take(at);
      }
    }
    // Marks before the first base of the subfield stay in front of it, in the default set
    // right after the code: a subfield code is never their base.
    FlushHeldMarks();
    if (!references.empty()) {
      PlaceText('1', references);
    }
    if (current_ != 0 && current_ != '1') {
      FrontEscape(current_);
    }
    if (!lead.empty() && context_.is880) {
      List('1');
    }
    Front(lead);
    body.assign(reversed_.rbegin(), reversed_.rend());
  }

private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // The most pieces a full canonical decomposition has (a Greek capital with breathing, accent
  // and iota subscript has four).
  static constexpr std::size_t kMostPieces = 8;
  // The most starters that compose into one letter: a Hangul leading consonant, vowel and
  // trailing consonant.
  static constexpr std::size_t kLongestStarterRun = 3;

  struct Pieces {
    std::array<Encoded, kMostPieces> items;
    std::array<char32_t, kMostPieces> codePoints;
    std::size_t size = 0;
  };

  void Take(std::size_t at) {
    if (at > composedAt_ && at < absorbedEnd_) {
      return; // a jamo of the syllable that the character before it is written as
    }
    Character character = characters_[at];
    if (at == composedAt_) {
      // A base whose mark after it, or a leading jamo whose jamo after it, is written with it as
      // one letter.
      composedForm_ = octets::Utf8Form(composed_);
      character = Character{};
      character.octets = composedForm_.View();
      character.codePoint = composed_;
      composedAt_ = kNone;
      absorbedEnd_ = 0;
    }
    const auto first = static_cast<unsigned char>(character.octets[0]);
    if (character.octets.size() == 1 && first >= 0x20 && first <= 0x7E) {
      // ASCII graphic characters are their own MARC-8 form in the Latin set.
      if (context_.is880) {
        List('1');
      }
      PlaceBase('1', character.octets);
      return;
    }
    const Encoded encoded = !character.wellFormed ? Encoded{.error = true}
                            : character.encodedKnown
                                ? character.encoded
                                : EncodeCharacter(character.octets, context_.output);
    if (!encoded.error) {
      TakeEncoded(encoded, character.codePoint);
      return;
    }
    if (character.wellFormed) {
      if (ComposesWithBase(at, character.codePoint) || WritesDoubleMark(at, character.codePoint)) {
        return;
      }
      Pieces pieces;
      if (context_.decompose && AddMappedPieces(character.codePoint, pieces)) {
        for (std::size_t i = pieces.size; i-- > 0;) {
          TakeEncoded(pieces.items[i], pieces.codePoints[i]);
        }
        return;
      }
    }
    // Written in ASCII, so that it reads back as a reference whatever run it stands in. A mark's
    // reference is no base: the marks that wait go on waiting for the base in front.
    error_ = true;
    const std::string reference = CharacterReference(character.codePoint);
    if (character.wellFormed && IsMark(character.codePoint)) {
      PlaceText('1', reference);
    } else {
      PlaceReferenceBase(reference);
    }
  }

  // A mark on its letter after one MARC-8 lacks, or on a letter it lacks: its reference follows
  // the letter's text, after the references of the marks before it.
  [[gnu::noinline]] void PlaceMarkReference(std::size_t at) {
    error_ = true;
    PlaceText('1', CharacterReference(characters_[at].codePoint));
  }

  // A base that MARC-8 lacks, as its reference. A MARC-8 mark written before it would stand on
  // the reference's "&" for every reader that does not know references, so the marks that wait
  // for it go out as their own references right after it, in the order of the text; every
  // reader then gives the letter and its marks back.
  void PlaceReferenceBase(std::string_view reference) {
    if (!held_.Empty()) {
      held_.Clear();
      // Held last first: the first in the text was held last.
      std::string references;
      for (auto mark = heldCodePoints_.rbegin(); mark != heldCodePoints_.rend(); ++mark) {
        references += CharacterReference(*mark);
      }
      heldCodePoints_.clear();
      PlaceText('1', references);
    }
    PlaceText('1', reference);
  }

  // Whether a character is a combining mark: of a combining class, or of a category of marks
  // (the vowel signs of Indic scripts are of class 0).
  static bool IsMark(char32_t codePoint) {
    if (canonical::CombiningClass(codePoint) != 0) {
      return true;
    }
    if (codePoint > 0xFFFF) {
      return false;
    }
    const charprops::GeneralCategory category =
        charprops::CategoryOfCodePoint(static_cast<char16_t>(codePoint));
    return category == charprops::GeneralCategory::kMn ||
           category == charprops::GeneralCategory::kMc ||
           category == charprops::GeneralCategory::kMe;
  }

  // Whether the character at `at` is written as a base: a starter, or a malformed octet.
  bool IsBase(std::size_t at) const { return characters_[at].base; }

  // The halves that MARC-8 writes a double mark as, which joins the bases on either side of it:
  // the double inverted breve U+0361 (the tie) and the double tilde U+0360.
  struct Halves {
    char32_t left = 0;
    char32_t right = 0;
  };
  static std::optional<Halves> HalvesOf(char32_t mark) {
    if (mark == 0x0361) {
      return Halves{0xFE20, 0xFE21}; // ligature halves
    }
    if (mark == 0x0360) {
      return Halves{0xFE22, 0xFE23}; // double tilde halves
    }
    return std::nullopt;
  }

  // The bases that the mark at `at` stands between in the subfield, past other marks: the one
  // before it and the one after it (kNone where there is none).
  struct Between {
    std::size_t before = kNone;
    std::size_t after = kNone;
  };
  Between BasesAround(std::size_t at) const {
    Between between;
    std::size_t before = at;
    while (before-- > 0 && !IsBase(before)) {
    }
    between.before = before;
    std::size_t after = at + 1;
    while (after < characters_.size() && !IsBase(after)) {
      ++after;
    }
    between.after = after < characters_.size() ? after : kNone;
    return between;
  }

  // Whether the mark at `at` is a double mark written as its two halves: it stands between two
  // bases, and the output set holds both halves and both bases. A half beside a base's reference
  // would join nothing that a reader knows, so a double mark on a letter MARC-8 lacks is no
  // double mark here.
  bool WritesAsHalves(std::size_t at, char32_t mark) const {
    const std::optional<Halves> halves = HalvesOf(mark);
    if (!halves) {
      return false;
    }
    const Between between = BasesAround(at);
    return between.before != kNone && between.after != kNone &&
           !EncodeCodePoint(halves->left).error && !EncodeCodePoint(halves->right).error &&
           !WrittenAsReference(between.before) && !WrittenAsReference(between.after);
  }

  // Writes the double mark at `at` as its two halves, when WritesAsHalves holds: the left half, a
  // mark of the base in front, and the right half in front of the base after it. That base is
  // written already, with its own marks in front of it, so the right half goes in front of the
  // output now.
  bool WritesDoubleMark(std::size_t at, char32_t mark) {
    if (!WritesAsHalves(at, mark)) {
      return false;
    }
    const Halves halves = *HalvesOf(mark);
    const Encoded leftHalf = EncodeCodePoint(halves.left);
    const Encoded rightHalf = EncodeCodePoint(halves.right);
    if (context_.is880) {
      List(rightHalf.set);
    }
    PlaceText(rightHalf.set, rightHalf.View());
    TakeEncoded(leftHalf, halves.left);
    return true;
  }

  // A letter that the output set holds, which characters of the subfield compose: it is written
  // at `start`, when that character's turn comes; the characters after it up to `absorbedEnd`
  // (none when 0) are in it.
  struct Composition {
    std::size_t start = kNone;
    char32_t letter = 0;
    std::size_t absorbedEnd = 0;
  };

  // Whether the mark at `at`, which no set holds, makes one letter that the output set holds with
  // the base in front of it (past marks of a lower class, which canonical order puts between
  // them); the base is then written as that letter when its turn comes, and the mark is done.
  bool ComposesWithBase(std::size_t at, char32_t mark) {
    const std::optional<Composition> composition = CompositionWithBase(at, mark);
    if (!composition) {
      return false;
    }
    composedAt_ = composition->start;
    composed_ = composition->letter;
    if (composition->absorbedEnd != 0) {
      absorbedEnd_ = composition->absorbedEnd;
    }
    return true;
  }

  std::optional<Composition> CompositionWithBase(std::size_t at, char32_t mark) const {
    const std::uint8_t markClass = canonical::CombiningClass(mark);
    if (markClass == 0) {
      return CompositionWithStartersBefore(at);
    }
    std::size_t base = at;
    while (base-- > 0) {
      const Character &before = characters_[base];
      const std::uint8_t beforeClass =
          before.wellFormed ? canonical::CombiningClass(before.codePoint) : 0;
      if (beforeClass == 0) {
        break;
      }
      if (beforeClass >= markClass) {
        return std::nullopt;
      }
    }
    if (base == kNone || !characters_[base].wellFormed) {
      return std::nullopt;
    }
    const char32_t baseLetter = base == composedAt_ ? composed_ : characters_[base].codePoint;
    const char32_t letter = canonical::Composed(baseLetter, mark);
    if (letter == 0 || EncodeCodePoint(letter).error) {
      return std::nullopt;
    }
    return Composition{base, letter, 0};
  }

  // Whether the starter at `at`, which no set holds (a Hangul vowel or trailing consonant), makes
  // one letter that the output set holds with the starters directly in front of it (a leading
  // consonant, and a vowel), composed as Unicode composes them; the longest such run wins. The
  // first starter of the run is then written as that letter when its turn comes, the others are
  // done.
  std::optional<Composition> CompositionWithStartersBefore(std::size_t at) const {
    for (std::size_t start = at - std::min(at, kLongestStarterRun - 1); start < at; ++start) {
      char32_t letter = characters_[start].wellFormed ? characters_[start].codePoint : 0;
      for (std::size_t next = start + 1; next <= at && letter != 0; ++next) {
        letter = characters_[next].wellFormed
                     ? canonical::Composed(letter, characters_[next].codePoint)
                     : 0;
      }
      if (letter != 0 && !EncodeCodePoint(letter).error) {
        return Composition{start, letter, at};
      }
    }
    return std::nullopt;
  }

  // Finds the marks that go out as their references after their letter, the letter's own text
  // first: every mark on a letter that goes out as its reference, and on another letter the first
  // mark MARC-8 lacks and every mark after it. A MARC-8 mark stands before its letter, so a mark
  // written so after a reference would come back before the marks ahead of it in the text (or,
  // for a reader that knows no references, on the reference's "&"). Marks before the first base
  // of the subfield have no letter, and are written as every mark is.
  [[gnu::noinline]] void FindMarksWrittenAsReferences() {
    std::size_t at = 0;
    while (at < characters_.size() && !IsBase(at)) {
      ++at;
    }
    while (at < characters_.size()) {
      const std::size_t base = at;
      std::size_t end = base + 1;
      while (end < characters_.size() && !IsBase(end)) {
        ++end;
      }
      if (end > base + 1) {
        std::size_t first = base + 1;
        if (!WrittenAsReference(base)) {
          while (first < end && !MarkLacked(first)) {
            ++first;
          }
        }
        for (std::size_t mark = first; mark < end; ++mark) {
          characters_[mark].asReference = true;
        }
      }
      at = end;
    }
  }

  // Whether the base at `at` goes out as its reference: the output set holds neither it nor the
  // pieces of its decomposition, and it makes no letter with the starters before it.
  bool WrittenAsReference(std::size_t at) const {
    const Character &character = characters_[at];
    if (!character.wellFormed) {
      return true;
    }
    const auto first = static_cast<unsigned char>(character.octets[0]);
    if ((character.octets.size() == 1 && first >= 0x20 && first <= 0x7E) ||
        !EncodeCharacter(character.octets, context_.output).error ||
        CompositionWithStartersBefore(at)) {
      return false;
    }
    Pieces pieces;
    return !(context_.decompose && AddMappedPieces(character.codePoint, pieces));
  }

  // Whether the mark at `at` goes out as its reference where it stands: the output set holds
  // neither it, nor the pieces of its decomposition, nor a letter it makes with its base, and it
  // is no double mark written as its halves.
  bool MarkLacked(std::size_t at) {
    Character &mark = characters_[at];
    mark.encoded = EncodeCharacter(mark.octets, context_.output);
    mark.encodedKnown = true;
    if (!mark.encoded.error || CompositionWithBase(at, mark.codePoint) ||
        WritesAsHalves(at, mark.codePoint)) {
      return false;
    }
    Pieces pieces;
    return !(context_.decompose && AddMappedPieces(mark.codePoint, pieces));
  }

  Encoded EncodeCodePoint(char32_t codePoint) const {
    const octets::Utf8Form form(codePoint);
    return EncodeCharacter(form.View(), context_.output);
  }

  // Adds the pieces that a character is written as: itself when the output set holds it, else
  // the pieces of its canonical decomposition. False when a piece has no MARC-8 form.
  bool AddPieces(char32_t codePoint, Pieces &pieces) const {
    const Encoded encoded = EncodeCodePoint(codePoint);
    if (!encoded.error) {
      if (pieces.size == pieces.items.size()) {
        return false;
      }
      pieces.codePoints[pieces.size] = codePoint;
      pieces.items[pieces.size++] = encoded;
      return true;
    }
    return AddMappedPieces(codePoint, pieces);
  }

  // Adds the pieces of a character's canonical decomposition, for a character the output set
  // does not hold. False when it has none or a piece has no MARC-8 form.
  bool AddMappedPieces(char32_t codePoint, Pieces &pieces) const {
    const std::optional<canonical::Mapping> mapping = canonical::MappingOf(codePoint);
    return mapping && AddPieces(mapping->first, pieces) &&
           (mapping->second == 0 || AddPieces(mapping->second, pieces));
  }

  // Takes the MARC-8 form of a character (or of a piece of one), whose code point is given.
  void TakeEncoded(const Encoded &encoded, char32_t codePoint) {
    if (encoded.size == 0) {
      return; // a directional mark: MARC-8 leaves the direction to the script
    }
    if (context_.is880) {
      List(encoded.set);
    }
    char octetsOut[3];
    const std::size_t size = encoded.size;
    std::copy_n(encoded.octets.begin(), size, octetsOut);
    if (encoded.set == ':' || encoded.set == ';') {
      octetsOut[0] = static_cast<char>(static_cast<unsigned char>(octetsOut[0]) - 0x80);
    }
    const std::string_view written(octetsOut, size);
    // A mark waits for its base, and is written in front of it in its own set.
    if (encoded.scriptMarkClass != 0) {
      held_.PushEarlier(written, encoded.scriptMarkClass, static_cast<std::uint8_t>(encoded.set));
      heldCodePoints_.push_back(codePoint);
      return;
    }
    if (IsLatinMark(encoded)) {
      held_.PushEarlier(
          written, combining_marks::ClassInList(written, combining_marks::kMarc8Classes.View()),
          static_cast<std::uint8_t>('1'));
      heldCodePoints_.push_back(codePoint);
      return;
    }
    PlaceBase(encoded.set, written);
  }

  void PlaceBase(char set, std::string_view octets) {
    PlaceText(set, octets);
    FlushHeldMarks();
  }

  // Puts text of a set in front of the output, with the escape sequence that its set needs.
  [[gnu::always_inline]] void PlaceText(char set, std::string_view octets) {
    if (current_ == 0) {
      current_ = set;
    }
    if (set != current_) {
      FrontEscape(current_);
      current_ = set;
    }
    Front(octets);
  }

  // The held marks go in front of the base just written, each in its own set: the Latin marks in
  // the Latin set, those of Hebrew, Arabic and Greek in the set of their script.
  [[gnu::always_inline]] void FlushHeldMarks() {
    if (held_.Empty()) {
      return;
    }
    heldCodePoints_.clear();
    held_.FlushLastFirst([this](std::string_view mark, std::uint8_t tag) {
      const char set = static_cast<char>(tag);
      if (current_ == 0) {
        current_ = set;
      } else if (set != current_) {
        FrontEscape(current_);
        current_ = set;
      }
      Front(mark);
    });
  }

  void Front(std::string_view octets) { reversed_.append(octets.rbegin(), octets.rend()); }

  void FrontEscape(char set) {
    Front(WrittenDesignation(set));
    reversed_ += kEscape;
  }

  void List(char set) {
    if (set == lastListed_) {
      return; // listed already, as every set is the first time it is met
    }
    lastListed_ = set;
    const std::string_view listed = ListedAs(set);
    AddToList(setList_, listed.empty() ? std::string_view(&set, 1) : listed);
    AddToList(localList_, std::string_view(&set, 1));
  }

  Utf8FieldContext context_;
  std::string &setList_;
  std::string &localList_;
  bool &error_;
  std::string reversed_;
  std::vector<Character> characters_;
  combining_marks::MarkQueue held_;      // marks met before their base, in output order, by set
  std::vector<char32_t> heldCodePoints_; // the held marks' code points, as they were met
  char current_ = 0; // the set of the run at the front of the output; 0 before the first
  char lastListed_ = 0;
  std::size_t composedAt_ = kNone; // the base still to come that is written composed
  char32_t composed_ = 0;          // the letter it is written as
  std::size_t absorbedEnd_ = 0;    // the jamo after composedAt_ and before this are in it
  octets::Utf8Form composedForm_;
};

// Ends a subfield in the default set: ESC "(B" in 880 fields and wherever a set was designated
// with "$" or "(", else ESC "s".
void ReturnToDefaultSet(std::string &body, bool is880) {
  const std::size_t lastEscape = body.rfind(kEscape);
  if (lastEscape == std::string::npos) {
    return;
  }
  const std::string_view after = std::string_view(body).substr(lastEscape + 1);
  const bool designated =
      is880 || body.find("\x1B$") != std::string::npos || body.find("\x1B(") != std::string::npos;
  if (designated) {
    if (!after.starts_with("(B")) {
      body += "\x1B(B";
    }
  } else if (!after.starts_with('s')) {
    body += "\x1Bs";
  }
}

// Whether a text is the blanks, punctuation and digits that the Hebrew, Cyrillic and Arabic sets
// share with ASCII: octets 20-3F only.
bool IsSharedRun(std::string_view run) {
  return std::all_of(run.begin(), run.end(), [](char c) { return c >= 0x20 && c <= 0x3F; });
}

bool HoldsAny(std::string_view run, char low, char high) {
  return std::any_of(run.begin(), run.end(), [=](char c) { return c >= low && c <= high; });
}

// Whether a run of shared characters in Latin between two stretches of the script P may leave
// Latin, wholly or in part. In Arabic a run without a blank or punctuation mark (a number, a
// colon) keeps its escape sequences.
bool MayJoin(std::string_view previous, std::string_view run) {
  if (run.empty()) {
    return false;
  }
  if (previous == "(2" || previous == "(N") {
    return true;
  }
  return previous == "(3" && HoldsAny(run, 0x20, 0x2F);
}

// The octets of a run that the script's own set reads as another character: from the first to
// the last of them (npos when there is none). The Hebrew set reads 22, 27 and 2D as gershayim,
// geresh and maqaf; the Arabic set has its own digits, comma, semicolon, question mark, percent
// sign and asterisk. These stay in ASCII, between escape sequences.
struct ReadOtherwise {
  std::size_t first = std::string_view::npos;
  std::size_t last = std::string_view::npos;
};

ReadOtherwise ReadOtherwiseIn(std::string_view script, std::string_view run) {
  const std::optional<Designation> designation = FindDesignation(script);
  const CodeTable *table = designation ? TableOf(designation->set) : nullptr;
  ReadOtherwise span;
  for (std::size_t at = 0; at < run.size(); ++at) {
    const auto octet = static_cast<unsigned char>(run[at]);
    if (table == nullptr || (*table)[octet] != octet) {
      span.first = std::min(span.first, at);
      span.last = at;
    }
  }
  return span;
}

} // namespace

std::string CharacterReference(char32_t codePoint) {
  static constexpr char kDigits[] = "0123456789abcdef";
  int digits = 4;
  while (digits < 8 && (codePoint >> (digits * 4)) != 0) {
    ++digits;
  }
  std::string reference = "&#x";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
    reference += kDigits[(codePoint >> shift) & 0xF];
  }
  reference += ';';
  return reference;
}

std::string JoinSharedRuns(std::string_view subfield) {
  if (subfield.find("\x1B(3") == std::string_view::npos &&
      subfield.find("\x1B(N") == std::string_view::npos &&
      subfield.find("\x1B(2") == std::string_view::npos) {
    return std::string(subfield);
  }
  const auto piece = [&](std::size_t from, std::size_t to) {
    from = std::min(from, subfield.size());
    return subfield.substr(from, to == std::string_view::npos ? to : to - std::min(to, from));
  };
  std::string out;
  out.reserve(subfield.size());
  std::size_t at = subfield.find(kEscape);
  out.append(subfield.substr(0, at));
  std::string previous;
  std::string carried; // characters moved behind the next escape sequence
  while (at != std::string_view::npos) {
    const std::string_view designation = piece(at + 1, at + 3);
    const std::size_t nextEscape = subfield.find(kEscape, at + 1);
    const std::string_view run = piece(at + 3, nextEscape);
    const bool returnsToScript =
        nextEscape == std::string_view::npos || piece(nextEscape + 1, nextEscape + 3) == previous;
    const bool mayJoin = !previous.empty() && designation == "(B" && IsSharedRun(run) &&
                         returnsToScript && MayJoin(previous, run);
    const ReadOtherwise inAscii = mayJoin ? ReadOtherwiseIn(previous, run) : ReadOtherwise{};
    if (mayJoin && inAscii.first == std::string_view::npos) {
      // The script reads the whole run as it is: it stays in the script.
      out.append(run);
      if (nextEscape == std::string_view::npos) {
        out.append("\x1B(B"); // the return to the default set moves behind the run
        break;
      }
      // Both escape sequences around the run go.
      const std::size_t afterNext = std::min(nextEscape + 3, subfield.size());
      at = subfield.find(kEscape, afterNext);
      out.append(piece(afterNext, at));
      continue;
    }
    if (mayJoin) {
      // What the script reads otherwise stays in ASCII; what stands before it joins the script
      // before, what stands after it the script after.
      out.append(run.substr(0, inAscii.first));
      out.append("\x1B(B");
      if (nextEscape == std::string_view::npos) {
        out.append(run.substr(inAscii.first));
        break;
      }
      out.append(run.substr(inAscii.first, inAscii.last + 1 - inAscii.first));
      carried.assign(run.substr(inAscii.last + 1));
      previous = "(B";
      at = nextEscape;
      continue;
    }
    out += kEscape;
    out.append(designation);
    out.append(carried);
    carried.clear();
    out.append(run);
    previous.assign(designation);
    at = nextEscape;
  }
  return out;
}

namespace {

// Where the linkage of a $6 whose MARC-8 text runs from `textStart` to the end of `field` ends:
// at the first "/" among its characters after the first, else at the text's end. An octet 2F
// inside an EACC character is part of that character, and escape sequences are no characters.
std::size_t LinkageEnd(std::string_view field, std::size_t textStart) {
  SetState sets;
  bool firstCharacter = true;
  for (std::size_t at = textStart; at < field.size();) {
    if (field[at] == kEscape) {
      at += std::max<std::size_t>(1, ReadEscapeSequence(field, at, sets).length);
      continue;
    }
    const bool eacc = sets.g0 == "$1" && static_cast<unsigned char>(field[at]) < 0x80;
    if (!eacc && !firstCharacter && field[at] == '/') {
      return at;
    }
    firstCharacter = false;
    at += eacc ? 3 : 1;
  }
  return field.size();
}

} // namespace

void IdentifyScript(std::string &field, std::string_view setList) {
  std::string escapes = CharacterSetCodesToEscapes(setList, "/");
  const std::size_t six = field.find(octets::SubfieldMarker('6'));
  if (escapes.empty() || six == std::string::npos) {
    return;
  }
  std::string_view first = escapes;
  if (first.starts_with('/')) {
    first.remove_prefix(1);
  }
  first = first.substr(0, first.find('/'));
  std::string identification = "/";
  identification += first;
  if (first == "(3" || first == "(2") {
    identification += "/r";
  }
  const std::size_t textStart = six + 2;
  const std::size_t nextDelimiter = field.find(kDelimiter, textStart);
  const std::size_t textEnd = nextDelimiter == std::string::npos ? field.size() : nextDelimiter;
  const std::size_t linkageEnd = LinkageEnd(std::string_view(field).substr(0, textEnd), textStart);
  field.replace(linkageEnd, textEnd - linkageEnd, identification);
}

namespace {

// A text that is its own MARC-8 form: ASCII graphic characters and delimiters, every subfield
// with text. Other fields than 880 only, since an 880 also lists its sets.
bool IsOwnTranslation(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == kDelimiter) {
      // A code that is a delimiter, or a subfield without text, which the translation drops.
      const std::size_t textAt =
          at + 1 + field_text::CodeLength(text, at + 1, field_text::CodeForm::kUtf8Character);
      if ((at + 1 < text.size() && text[at + 1] == kDelimiter) ||
          (textAt < text.size() && text[textAt] == kDelimiter)) {
        return false;
      }
    } else if (c < 0x20 || c > 0x7E) {
      return false;
    }
  }
  return true;
}

} // namespace

bool TranslateUtf8FieldText(std::string_view text, Utf8FieldContext context, std::string &setList,
                            bool &error, std::string &out) {
  if (!context.is880 && IsOwnTranslation(text)) {
    return false;
  }
  out.clear();
  out.reserve(text.size() + text.size() / 4 + 16);
  std::string localList;
  std::string body;
  BodyWriter writer(context, setList, localList, error);
  std::size_t at = 0;
  std::string lead;
  while (at < text.size()) {
    std::string_view code;
    const bool subfield = text[at] == kDelimiter;
    if (subfield) {
      // A subfield without text gives way to the one after it.
      do {
        code = text.substr(
            at + 1, field_text::CodeLength(text, at + 1, field_text::CodeForm::kUtf8Character));
        at += 1 + code.size();
      } while (at < text.size() && text[at] == kDelimiter);
    }
    // The code is translated alone (subfield_code_translation.h); an ASCII one is its own form.
    lead.clear();
    subfield_codes::WrittenCode written;
    if (subfield) {
      lead += kDelimiter;
      if (!code.empty() && static_cast<unsigned char>(code.front()) >= 0x80) {
        written = subfield_codes::Utf8CodeIntoMarc8(code, context.output);
        lead += written.code;
        // The rest of its octets as references: a character that MARC-8 could not hold.
        error = error || !written.references.empty();
      } else {
        lead.append(code);
      }
    }
    const std::size_t end = std::min(text.find(kDelimiter, at), text.size());
    writer.Translate(lead, written.references, text.substr(at, end - at), body);
    ReturnToDefaultSet(body, context.is880);
    if (context.is880) {
      out += JoinSharedRuns(body);
    } else {
      out += body;
    }
    at = end;
  }
  if (context.is880) {
    IdentifyScript(out, localList);
  }
  return true;
}

} // namespace vellum::marc8
