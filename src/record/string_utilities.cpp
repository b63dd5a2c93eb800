// The record object's string utilities: cutting, searching, padding, rewriting and measuring
// octet strings for every subsystem, plus the two object-free helpers of string_utilities.h.
//
// Every position and count is held wide inside (size_t / int64) and only meets the 16- and 32-bit
// automation types at the parameters, so no text is too long for any of these operations. The
// rewriting operations are built in one pass over the text even where their result is defined as
// a sequence of single edits; each pass gives exactly what that sequence of edits gives.
#include "record/string_utilities.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "record/octets.h"
#include "record/raise.h"
#include "record/utf8_marc_record.h"

namespace vellum {
namespace {

using octets::kDelimiter;
constexpr char kBlank = ' ';
constexpr std::int64_t kMaxIntegerValue = 32767;

std::size_t ClampToSize(std::int64_t value) {
  return value <= 0 ? 0 : static_cast<std::size_t>(value);
}

Long ToLong(std::size_t value) { return static_cast<Long>(value); }

} // namespace

std::string WithBlanksAroundDelimiters(std::string_view text, field_text::CodeForm form) {
  const std::size_t size = text.size();
  std::string result;
  result.reserve(size + size / 2 + 2);
  for (std::size_t i = 0; i < size; ++i) {
    if (text[i] != kDelimiter || i + 1 == size) {
      result.push_back(text[i]);
      continue;
    }
    if (i > 0)
      result.push_back(kBlank);
    result.push_back(kDelimiter);
    const std::size_t code = field_text::CodeLength(text, i + 1, form);
    result.append(text.substr(i + 1, code));
    result.push_back(kBlank);
    i += code;
  }
  return result;
}

// ---- Cutting ----

std::string Utf8MarcRecordClass::SafeStuff(const std::string &sOriginalText,
                                           Long lStartingPositionInOctets,
                                           Integer iLengthToRemoveInOctets,
                                           const std::string &sReplacementText) {
  try {
    const auto size = static_cast<std::int64_t>(sOriginalText.size());
    std::int64_t position = lStartingPositionInOctets;
    std::int64_t remove = iLengthToRemoveInOctets;
    // Before the text: insert in front and remove nothing; past it: append.
    if (position < 1) {
      position = 1;
      remove = 0;
    }
    if (position > size)
      return sOriginalText + sReplacementText;
    const auto head = static_cast<std::size_t>(position - 1);
    const std::size_t tail =
        remove <= 0 ? head : static_cast<std::size_t>(std::min(size, position - 1 + remove));
    std::string result;
    result.reserve(head + sReplacementText.size() + (sOriginalText.size() - tail));
    result.append(sOriginalText, 0, head).append(sReplacementText).append(sOriginalText, tail);
    return result;
  } catch (const std::exception &) {
    // Callers rely on getting a string back whatever happens.
    return {};
  }
}

std::string Utf8MarcRecordClass::SafeMid(const std::string &sSourceString, Long lStart,
                                         Long lLengthInCharacters,
                                         bool bStartIsGivenInUtf8CharactersNotOctets) {
  const std::size_t size = sSourceString.size();
  const std::int64_t length =
      lLengthInCharacters == -1 ? static_cast<std::int64_t>(size) : lLengthInCharacters;
  if (length < 1)
    return {};
  const std::int64_t start = std::max<std::int64_t>(lStart, 1);

  if (!Utf8Mode) {
    if (start > static_cast<std::int64_t>(size))
      return {};
    return sSourceString.substr(static_cast<std::size_t>(start - 1), ClampToSize(length));
  }

  std::size_t from = 0;
  if (bStartIsGivenInUtf8CharactersNotOctets && start > 1) {
    for (std::int64_t skipped = 0; skipped < start - 1 && from < size; ++skipped) {
      from += octets::Utf8CharacterLength(sSourceString, from);
    }
  } else {
    // An octet position is taken as it stands, even inside a character.
    from = static_cast<std::size_t>(std::min<std::int64_t>(start - 1, size));
  }
  if (from >= size)
    return {};

  std::size_t to = from;
  for (std::int64_t taken = 0; taken < length && to < size; ++taken) {
    to += octets::Utf8CharacterLength(sSourceString, to);
  }
  return sSourceString.substr(from, to - from);
}

std::string Utf8MarcRecordClass::SafeRight(const std::string &sSourceString,
                                           Long lLengthInCharacters) {
  const std::size_t size = sSourceString.size();
  if (!Utf8Mode) {
    if (lLengthInCharacters < 0)
      RaiseInvalidCall();
    const auto length = static_cast<std::size_t>(lLengthInCharacters);
    return length >= size ? sSourceString : sSourceString.substr(size - length);
  }
  if (lLengthInCharacters < 1)
    return {};
  std::int64_t taken = 0;
  for (std::size_t end = size; end > 0;) {
    end = octets::Utf8CharacterStart(sSourceString, end - 1);
    if (++taken == lLengthInCharacters) {
      return sSourceString.substr(end);
    }
  }
  return sSourceString;
}

// ---- Searching and measuring ----

Long Utf8MarcRecordClass::Rat(const std::string &sSourceString, const std::string &sStringToFind) {
  if (sSourceString.empty() || sStringToFind.empty() ||
      sSourceString.size() < sStringToFind.size()) {
    return 0;
  }
  const auto found = sSourceString.rfind(sStringToFind);
  return found == std::string::npos ? 0 : ToLong(found + 1);
}

Long Utf8MarcRecordClass::CLCL(const std::string &sString1, const std::string &sString2) {
  const std::size_t shorter = std::min(sString1.size(), sString2.size());
  if (shorter == 0)
    return sString1.empty() ? 0 : 1;

  if (!Utf8Mode) {
    const auto differ =
        std::mismatch(sString1.begin(), sString1.begin() + shorter, sString2.begin());
    return differ.first == sString1.begin() + shorter
               ? 0
               : ToLong(static_cast<std::size_t>(differ.first - sString1.begin()) + 1);
  }

  // Characters are compared by their lengths and octets as each text reads them (an octet that
  // starts no character stands alone). The character object is left on the last character of
  // sString2 examined, as a walk through it would leave it.
  std::size_t position = 0;
  std::size_t examined = 0;
  while (position < shorter) {
    examined = position;
    const std::size_t count1 = octets::Utf8CharacterLength(sString1, position);
    const std::size_t count2 = octets::Utf8CharacterLength(sString2, position);
    if (count1 != count2 || sString1.compare(position, count1, sString2, position, count2) != 0) {
      CharObj().Utf8Char(sString2.substr(position, count2));
      return ToLong(position + 1);
    }
    position += count2;
  }
  CharObj().Utf8Char(sString2.substr(examined, octets::Utf8CharacterLength(sString2, examined)));
  return 0;
}

Long Utf8MarcRecordClass::LengthInCharacters(const std::string &sString) {
  const std::size_t size = sString.size();
  if (!Utf8Mode)
    return ToLong(size);
  if (size == 0)
    return 0;
  std::size_t characters = 0;
  std::size_t last = 0;
  for (std::size_t position = 0; position < size;
       position += octets::Utf8CharacterLength(sString, position)) {
    last = position;
    ++characters;
  }
  // The character object ends on the last character counted, as a walk through it would leave it.
  CharObj().Utf8Char(sString.substr(last, octets::Utf8CharacterLength(sString, last)));
  return ToLong(characters);
}

Long Utf8MarcRecordClass::SafeLen(const std::string &sString) {
  return LengthInCharacters(sString);
}

// ---- Rewriting ----

std::string Utf8MarcRecordClass::ReplaceCharacters(const std::string &sIn,
                                                   const std::string &sCharacterToRemove,
                                                   const std::string &sReplacementCharacter,
                                                   bool bReplaceMultipleSpacesWithSingle) {
  const std::string &target = sCharacterToRemove;
  const std::string &replacement = sReplacementCharacter;
  if (target.empty() || replacement == target)
    return sIn;

  // Occurrences are replaced from the end of the text towards its start, each test made on the
  // text as already changed behind it; a replacement can so complete an occurrence that begins
  // further left. Everything behind the scan position is kept reversed in `behind`, whose last
  // octet is the one right after the scan position, so both the test and the replacement work
  // at its end.
  const std::size_t more = target.size() - 1; // octets of an occurrence after its first
  std::string behind;
  behind.reserve(sIn.size());
  for (std::size_t i = sIn.size(); i-- > 0;) {
    bool found = sIn[i] == target[0] && behind.size() >= more;
    for (std::size_t j = 1; found && j <= more; ++j) {
      found = behind[behind.size() - j] == target[j];
    }
    if (found) {
      behind.resize(behind.size() - more);
      behind.append(replacement.rbegin(), replacement.rend());
    } else {
      behind.push_back(sIn[i]);
    }
  }
  std::reverse(behind.begin(), behind.end());
  if (bReplaceMultipleSpacesWithSingle && replacement == " ") {
    return RemoveRepeatedCharacters(behind, " ");
  }
  return behind;
}

std::string
Utf8MarcRecordClass::RemoveRepeatedCharacters(const std::string &sOriginalString,
                                              const std::string &sSingleCharToRemoveIfMultiple) {
  const std::string &unit = sSingleCharToRemoveIfMultiple;
  if (unit.empty())
    return sOriginalString;
  // Removing a copy from the first doubled pair, again and again, is the same as appending the
  // text octet by octet and dropping a copy whenever the result ends in a doubled pair: the
  // first doubled pair of the whole text is always the first one to end.
  const std::size_t width = unit.size();
  std::string result;
  result.reserve(sOriginalString.size());
  for (const char octet : sOriginalString) {
    result.push_back(octet);
    const std::size_t size = result.size();
    if (octet == unit.back() && size >= 2 * width &&
        result.compare(size - width, width, unit) == 0 &&
        result.compare(size - 2 * width, width, unit) == 0) {
      result.resize(size - width);
    }
  }
  return result;
}

std::string Utf8MarcRecordClass::RemoveSpaces(const std::string &sText) {
  std::string result;
  result.reserve(sText.size());
  for (const char octet : sText) {
    if (octet != kBlank)
      result.push_back(octet);
  }
  return result;
}

std::string Utf8MarcRecordClass::RemoveDelimiters(const std::string &sMarcText,
                                                  const std::string &sDelimiterReplacement) {
  const std::string replacement =
      sDelimiterReplacement == std::string(1, kDelimiter) ? "$" : sDelimiterReplacement;
  const bool dropCodes = replacement.empty() || replacement == " ";
  // One pass: each delimiter of the text is replaced once, so a replacement that itself holds a
  // delimiter cannot feed the loop.
  std::string result;
  result.reserve(sMarcText.size() + 8);
  for (std::size_t i = 0; i < sMarcText.size(); ++i) {
    if (sMarcText[i] != kDelimiter) {
      result.push_back(sMarcText[i]);
    } else if (dropCodes) {
      result.push_back(kBlank);
      i += field_text::CodeLength(sMarcText, i + 1, HeldCodeForm()); // the code goes with it
    } else {
      result += replacement;
    }
  }
  return result;
}

std::string Utf8MarcRecordClass::AddSpacesAroundDelimiters(const std::string &sInputMarcString) {
  return WithBlanksAroundDelimiters(sInputMarcString, HeldCodeForm());
}

std::string Utf8MarcRecordClass::RemoveSpacesAroundDelimiters(const std::string &sText) {
  // The scan runs over positions from the original length down to 1, on the text as changed so
  // far. Trimming the part before a delimiter can drop leading blanks of the whole text, which
  // moves the delimiter left, so the scan may look again at octets it has passed. The text is
  // kept as two stacks around the scan position: `before` (octets before it, from `first` on)
  // and `after` (the octet at it and all that follow, reversed, from `last` on), so every trim is
  // at the end of a stack and every step of the scan moves one octet between them.
  std::string before = sText;
  std::size_t first = 0;
  std::string after;
  after.reserve(sText.size());
  std::size_t last = 0;
  auto beforeSize = [&] { return before.size() - first; };
  auto afterSize = [&] { return after.size() - last; };

  for (auto position = static_cast<std::int64_t>(sText.size()); position >= 1; --position) {
    const std::size_t length = beforeSize() + afterSize();
    const std::size_t wanted = std::min(static_cast<std::size_t>(position - 1), length);
    while (beforeSize() > wanted) {
      after.push_back(before.back());
      before.pop_back();
    }
    while (beforeSize() < wanted) {
      before.push_back(after.back());
      after.pop_back();
    }
    if (afterSize() == 0 || after.back() != kDelimiter)
      continue;

    if (afterSize() >= 3) { // trim what follows the subfield code
      const char delimiter = after.back();
      after.pop_back();
      const char code = after.back();
      after.pop_back();
      while (afterSize() > 0 && after.back() == kBlank)
        after.pop_back();
      while (afterSize() > 0 && after[last] == kBlank)
        ++last;
      after.push_back(code);
      after.push_back(delimiter);
    }
    if (position > 1 && before.back() == kBlank) { // trim all that precedes the delimiter
      while (beforeSize() > 0 && before.back() == kBlank)
        before.pop_back();
      while (beforeSize() > 0 && before[first] == kBlank)
        ++first;
    }
  }

  std::string result(before, first);
  result.append(after.rbegin(), after.rend() - static_cast<std::ptrdiff_t>(last));
  return result;
}

std::string Utf8MarcRecordClass::LeftPad(const std::string &sIn, Integer iFinishedLengthInOctets,
                                         const std::string &sPaddingCharacter) {
  if (iFinishedLengthInOctets < 0 || sPaddingCharacter.empty())
    RaiseInvalidCall();
  const auto length = static_cast<std::size_t>(iFinishedLengthInOctets);
  if (sIn.size() >= length)
    return sIn.substr(sIn.size() - length);
  std::string result(length - sIn.size(), sPaddingCharacter[0]);
  result += sIn;
  return result;
}

Long Utf8MarcRecordClass::ExtractSubfield(const std::string &sOriginalField,
                                          const std::string &sSubfieldCodeWithoutDelimiter,
                                          std::string &sReturnedSubfieldText,
                                          Long lStartingPosition) {
  // The result is built before sReturnedSubfieldText is written, as a caller may pass the same
  // string for it and for one of the inputs.
  if (sSubfieldCodeWithoutDelimiter.empty()) {
    sReturnedSubfieldText.clear();
    return 0;
  }
  const std::string searched = sSubfieldCodeWithoutDelimiter.size() == 1
                                   ? kDelimiter + sSubfieldCodeWithoutDelimiter
                                   : sSubfieldCodeWithoutDelimiter;
  if (lStartingPosition < 1) {
    sReturnedSubfieldText.clear();
    RaiseInvalidCall();
  }
  const auto from = static_cast<std::size_t>(lStartingPosition - 1);
  const std::size_t found =
      from > sOriginalField.size() ? std::string::npos : sOriginalField.find(searched, from);
  if (found == std::string::npos) {
    sReturnedSubfieldText.clear();
    return 0;
  }
  const std::size_t textStart = found + 2;
  std::string_view text;
  if (textStart < sOriginalField.size()) {
    text = TrimBlanks(std::string_view(sOriginalField).substr(textStart));
    const auto next = text.find(kDelimiter);
    if (next != std::string_view::npos)
      text = TrimBlanks(text.substr(0, next));
  }
  sReturnedSubfieldText = std::string(text);
  return ToLong(textStart + 1);
}

bool Utf8MarcRecordClass::IsTrue(const std::string &sInput) {
  bool trim = true;
  const std::string normal = NormString(sInput, trim);
  return normal == "TRUE" || normal == "YES" || normal == "Y" || normal == "T" || normal == "1";
}

std::string Utf8MarcRecordClass::RemoveLeadingCharacter(const std::string &sOriginalString,
                                                        const std::string &sCharacterToRemove) {
  if (sCharacterToRemove.empty())
    return sOriginalString;
  const std::string_view text(sOriginalString);
  std::size_t from = 0;
  while (text.substr(from).starts_with(sCharacterToRemove))
    from += sCharacterToRemove.size();
  return sOriginalString.substr(from);
}

std::string Utf8MarcRecordClass::RemoveTrailingCharacter(const std::string &sOriginalString,
                                                         const std::string &sCharacterToRemove) {
  if (sCharacterToRemove.empty())
    return sOriginalString;
  std::string_view text(sOriginalString);
  while (text.ends_with(sCharacterToRemove))
    text.remove_suffix(sCharacterToRemove.size());
  return std::string(text);
}

// ---- Object-free helpers ----

void SplitAtDelimiter(std::string &sText, std::string &sHead, const std::string &sDelimiter) {
  const std::size_t found = sDelimiter.empty() ? std::string::npos : sText.find(sDelimiter);
  if (found == std::string::npos) {
    std::string head = std::move(sText);
    sText.clear();
    sHead = std::move(head);
    return;
  }
  std::string head = sText.substr(0, found);
  sText.erase(0, found + sDelimiter.size());
  sHead = std::move(head);
}

bool IniLineIsKeyValue(const std::string &sLine, Integer &iPosition) {
  if (sLine.empty())
    return false;
  const char lead = sLine[0];
  const char upper = lead >= 'a' && lead <= 'z' ? static_cast<char>(lead - 'a' + 'A') : lead;
  const bool keyStart =
      upper == '_' || upper == '|' || (upper >= 'A' && upper <= 'Z') || octets::IsAsciiDigit(upper);
  if (!keyStart)
    return false;
  const std::size_t equals = sLine.find('=');
  if (equals == std::string::npos || static_cast<std::int64_t>(equals) + 1 > kMaxIntegerValue) {
    iPosition = 0;
    return false;
  }
  iPosition = static_cast<Integer>(equals + 1);
  return true;
}

} // namespace vellum
