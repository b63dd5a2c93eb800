// Numero signs, volume captions and ordinal endings in series numberings.
#include <array>
#include <string>
#include <string_view>

#include "cataloging/series_text.h"
#include "cataloging/series_word_lists.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

using namespace cataloging::series;

// The caption words of every language as one list; its pieces joined as they stand.
const std::string &JoinedCaptionWordList() {
  static const std::string joined = [] {
    std::string text;
    for (const std::string_view piece : cataloging::CaptionWordList)
      text.append(piece);
    return text;
  }();
  return joined;
}

// The words that make a number before or after them a count of meetings or years rather than an
// ordinal to be written as a plain number.
constexpr std::array<std::string_view, 7> kMeetingAndYearWords = {
    "CONG", "CONGRESS", "CONGRES", "SESS", "SESSION", "ANNEE", "AN"};

bool IsOrdinalCaptionWord(std::string_view word) {
  word = Trim(word);
  if (word.size() < 2)
    return false;
  if (InWordList(word, cataloging::SeriesWords))
    return true;
  for (const std::string_view caption : kMeetingAndYearWords)
    if (word == caption)
      return true;
  return false;
}

// Whether the word before the number or the word after it is such a caption.
bool OrdinalNextToCaption(std::string_view previousWords, std::string_view rest) {
  return IsOrdinalCaptionWord(LastWord(previousWords)) || IsOrdinalCaptionWord(FirstWord(rest));
}

// What the ending of an ordinal (the text after its digits, framed) is to become.
enum class OrdinalEnding { kRemove, kCaption, kLeave };

// The endings that always go, and those that go only beside a series or meeting caption, by the
// last digit of the number; an ending of one letter is looked at only when it does not end the
// whole numbering.
OrdinalEnding ClassifyOrdinalEnding(char lastDigit, std::string_view ending, bool finalLetter) {
  const auto in = [&ending](std::string_view list) { return InSet(ending, list); };
  switch (lastDigit) {
  case '1':
    if (in(" ST TH "))
      return OrdinalEnding::kRemove;
    if (in(" RE ERE ") || (in(" A O E ") && !finalLetter))
      return OrdinalEnding::kCaption;
    return OrdinalEnding::kLeave;
  case '2':
    if (in(" ND TH "))
      return OrdinalEnding::kRemove;
    if (in(" ME EME ") || ending == " D " || (in(" A D E O ") && !finalLetter))
      return OrdinalEnding::kCaption;
    return OrdinalEnding::kLeave;
  case '3':
    if (in(" RD TH "))
      return OrdinalEnding::kRemove;
    if (in(" ME EME ") || ending == " D " || (in(" A E O ") && !finalLetter))
      return OrdinalEnding::kCaption;
    return OrdinalEnding::kLeave;
  default:
    if (in(" TH "))
      return OrdinalEnding::kRemove;
    if (in(" ME EME ") || (in(" A O E ") && !finalLetter))
      return OrdinalEnding::kCaption;
    return OrdinalEnding::kLeave;
  }
}

} // namespace

std::string Utf8MarcRecordClass::ReplaceNumeroSign(const std::string &sText,
                                                   const std::string &sSign) {
  const bool zero = sSign == MarcSuperscript0();
  if (sSign.empty() || sText.find(sSign) == std::string::npos)
    return sText;
  const std::size_t signLength = sSign.size();
  const std::string normalSign = NormString(sSign, true);
  std::string text = sText;
  for (std::size_t i = text.size(); i >= 1; --i) {
    if (Mid(text, i, signLength) != sSign)
      continue;
    const std::string_view before = i > 1 ? At(text, i - 1) : std::string_view{};
    if (i > 1 && (before == "N" || before == "n")) {
      text = Stuff(text, i - 1, signLength + 1, SeriesCaptionMark);
    } else if (i > 1 && (before == "." || before == ":")) {
      if (i > 2 && InSet(At(text, i - 2), "nN"))
        text = Stuff(text, i - 2, signLength + 2, SeriesCaptionMark);
      else
        text = Stuff(text, i, signLength, normalSign);
    } else if (i > 1 && before == "8" && zero) {
      text = Stuff(text, i, signLength, "");
    } else if (i > 1 && zero) {
      // A superscript zero after anything else is left as it stands.
    } else {
      text = Stuff(text, i, signLength, normalSign);
    }
  }
  return text;
}

std::string Utf8MarcRecordClass::ReplaceNumeroSignOld(const std::string &sText,
                                                      const std::string &sSign) {
  const bool zero = sSign == MarcSuperscript0();
  if (sSign.empty() || sText.find(sSign) == std::string::npos)
    return sText;
  const std::string normalSign = NormString(sSign, true);
  std::string text = sText;
  for (std::size_t i = text.size(); i >= 1; --i) {
    if (At(text, i) != sSign)
      continue;
    const std::string_view before = i > 1 ? At(text, i - 1) : std::string_view{};
    if (i > 1 && (before == "N" || before == "n")) {
      text = Stuff(text, i - 1, 2, SeriesCaptionMark);
    } else if (i > 1 && (before == "." || before == ":")) {
      if (i > 2 && InSet(At(text, i - 2), "nN"))
        text = Stuff(text, i - 2, 3, SeriesCaptionMark);
      else
        text = Stuff(text, i, 1, normalSign);
    } else if (i > 1 && before == "8" && zero) {
      text = Stuff(text, i, 1, "");
    } else if (i > 1 && zero) {
      // Left as it stands.
    } else {
      text = Stuff(text, i, 1, normalSign);
    }
  }
  return text;
}

std::string Utf8MarcRecordClass::SeparateVolumeCaption(const std::string &sText, bool bBoth) {
  // Each step says where the letter at i goes: left as it is, captioned when a number follows
  // (the digit test of the last step), or looked at once more in the light of the word before.
  enum class Next { kLeave, kCaption, kWordBefore };
  std::string text = sText;
  const std::string_view letters = bBoth ? "Vv" : "v";
  for (const char letter : letters) {
    const std::string_view r(&letter, 1);
    if (text.find(letter) == std::string::npos || text.size() == 1 ||
        (text.size() == 2 && At(text, 2) == "."))
      continue;
    const bool capital = letter == 'V';
    const std::size_t length = text.size();
    for (std::size_t i = length; i >= 1; --i) {
      if (At(text, i) != r)
        continue;
      if (i > 1) {
        if (i == length)
          continue;
        if (InSet(At(text, i - 1), ";.,({<[ ")) {
          // Between two numbers, as in "3 V 4", the V is no caption.
          if (capital && i > 2 && IsDigit(At(text, i - 2)) && At(text, i + 1) == " " &&
              IsDigit(At(text, i + 2)))
            continue;
        } else if (Mid(text, i - 1, 2) != "-v") {
          continue;
        }
      }
      Next next = Next::kLeave;
      std::string rest; // what follows "V. " when the word before is to be looked at
      const std::string_view x = At(text, i + 1);
      if (!capital && IsDigit(x)) {
        next = Next::kCaption;
      } else if (x == " ") {
        const std::string_view after = At(text, i + 2);
        if (!capital && InRange(after, "0", "9"))
          next = Next::kCaption;
        else if (!capital && after == "." &&
                 ((At(text, i + 3) == " " && IsDigit(At(text, i + 4))) ||
                  (At(text, i + 3) != " " && InRange(At(text, i + 3), "0", "9"))))
          next = Next::kCaption;
        else if (InSet(after, "0123456789."))
          next = Next::kCaption;
        else {
          const std::string following = NormString(std::string(From(text, i + 2)), true);
          if (InWordList(FirstWord(following), SeriesCaptionWords))
            text = Stuff(text, i, 1, SeriesCaptionMark);
          continue;
        }
      } else if (x == "." && !capital) {
        const std::string before = NormString(std::string(Left(text, i - 1)), true);
        const bool captionBefore = before == "V" || (InWordList(before, JoinedCaptionWordList()) &&
                                                     before.starts_with('V'));
        next = captionBefore ? Next::kLeave : Next::kCaption;
      } else if (x == "." && capital) {
        if (FirstNonVWordIsRomanNumeral(text) || (i > 1 && At(text, i - 1) == "."))
          continue;
        if (InSet(At(text, i + 2), kCapitals) && At(text, i + 3) != ".") {
          next = Next::kCaption;
        } else {
          rest = std::string(Trim(From(text, i + 2)));
          const bool captionAfter =
              InWordList(FirstWord(NormString(rest, true)), SeriesCaptionWords);
          if (i == 1)
            next = captionAfter ? Next::kCaption : Next::kLeave;
          else
            next = Next::kWordBefore;
        }
      }
      if (next == Next::kWordBefore) {
        const std::string_view before = Trim(Left(text, i - 1));
        const std::string lastWord(LastWord(NormString(std::string(before), true)));
        const bool numberedBefore =
            before.ends_with('.') && IsDigit(At(before, before.size() - 1)) && IsDigit(At(rest, 1));
        next = InWordList(lastWord, SeriesCaptionWords) || numberedBefore ? Next::kLeave
                                                                          : Next::kCaption;
      }
      if (next == Next::kLeave)
        continue;
      // A caption only where a number follows somewhere; without one the letter is done with.
      if (!ContainsDigit(From(text, i)))
        break;
      text = Stuff(text, i, 1, SeriesCaptionMark);
      if (text.empty())
        break;
    }
  }
  return std::string(Trim(text));
}

bool Utf8MarcRecordClass::FirstNonVWordIsRomanNumeral(const std::string &sText) {
  const std::string normal = NormString(sText, true);
  std::string_view words = normal;
  std::string_view word = TakeWord(words);
  while (word == "V" && !words.empty())
    word = TakeWord(words);
  if (word == "V")
    word = {};
  return word.find_first_not_of("IVXLCDM") == std::string_view::npos;
}

std::string Utf8MarcRecordClass::RemoveOrdinalSuffixes(const std::string &sText, bool bLast) {
  std::string out;
  std::string_view rest = sText;
  while (!rest.empty()) {
    std::string word(TakeWord(rest));
    if (IsDigit(At(word, 1)) && word.size() > 1) {
      const bool finalLetter = !rest.empty() && !ContainsDigit(rest) && bLast;
      // k: the 1-based position of the first character after the leading digits.
      const std::size_t notDigit = word.find_first_not_of(kDigits, 1);
      if (notDigit != std::string::npos) {
        const std::size_t k = notDigit + 1;
        const std::string ending = Framed(Trim(From(word, k)));
        const char lastDigit = word[k - 2];
        const OrdinalEnding verdict = ClassifyOrdinalEnding(lastDigit, ending, finalLetter);
        if (verdict == OrdinalEnding::kRemove ||
            (verdict == OrdinalEnding::kCaption && OrdinalNextToCaption(out, rest)))
          word = std::string(Left(word, k - 1));
      }
    }
    out.append(1, ' ').append(word);
  }
  return std::string(Trim(out));
}

bool Utf8MarcRecordClass::OrdinalBelongsToCaption(const std::string &sPreviousWords,
                                                  const std::string &sRest) {
  return OrdinalNextToCaption(sPreviousWords, sRest);
}

} // namespace vellum
