// One element of the MODS document assembled from the subfields of the current field.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "record/octets.h"
#include "record/string_utilities.h"
#include "record/utf8_marc_record.h"
#include "translate/marc8_to_utf8.h"
#include "xml/mods_values.h"

namespace vellum {

namespace {

bool IsLowerAsciiLetter(char c) { return c >= 'a' && c <= 'z'; }

// Whether a subfield code (one character, not empty) occurs in a list of codes; codes compare
// case-sensitively.
bool CodeIn(const std::string &code, std::string_view codes) {
  return !code.empty() && codes.find(code) != std::string_view::npos;
}

// The separator that stands before a subfield's text.
std::string_view SeparatorFor(const std::string &code, std::string_view separators, bool map) {
  const std::size_t at = code.empty() ? std::string_view::npos : separators.find(code);
  if (at == std::string_view::npos)
    return map ? std::string_view(" ") : separators;
  std::size_t end = at + code.size();
  while (end < separators.size() && !IsLowerAsciiLetter(separators[end]))
    ++end;
  return separators.substr(at + code.size(), end - at - code.size());
}

// The octets of the first `count` UTF-8 characters of the text (octets::ReadUtf8's characters).
std::size_t Utf8PrefixOctets(std::string_view text, int count) {
  std::size_t at = 0;
  for (int taken = 0; taken < count && at < text.size(); ++taken) {
    at += octets::Utf8CharacterLength(text, at);
  }
  return at;
}

// The octets of the first `count` characters of MARC-8 text: one octet a character, but a
// character reference ("&#x03bf;", how a MARC-8 record holds a character it has no octet for)
// counts as the one character it names, so that no cut falls inside it.
std::size_t Marc8PrefixOctets(std::string_view text, int count) {
  std::size_t at = 0;
  for (int taken = 0; taken < count && at < text.size(); ++taken) {
    const std::size_t reference =
        text[at] == '&' ? marc8::HexCharacterReferenceLength(text, at) : 0;
    at += reference > 0 ? reference : 1;
  }
  return at;
}

// The names of the elements of a path, for the end tags: each piece between "><" up to its first
// blank.
std::vector<std::string_view> ElementNames(std::string_view path) {
  std::vector<std::string_view> names;
  std::size_t from = 0;
  for (;;) {
    const std::size_t joint = path.find("><", from);
    const std::string_view piece =
        path.substr(from, joint == std::string_view::npos ? std::string_view::npos : joint - from);
    names.push_back(piece.substr(0, piece.find(' ')));
    if (joint == std::string_view::npos)
      break;
    from = joint + 2;
  }
  return names;
}

} // namespace

std::string Utf8MarcRecordClass::XmlAssembleElement(
    const std::string &sElementPath, Integer iNonfilingCount, const std::string &sSubfieldCodes,
    const std::string &sStopCodes, const std::string &sSeparators, bool bStripTitlePunctuation,
    bool bDropTabLabel) {
  bool map = false;
  for (const char c : sSeparators) {
    if (IsLowerAsciiLetter(c)) {
      map = true;
      break;
    }
  }
  std::string_view path = sElementPath;
  if (!path.empty() && path.front() == '<')
    path.remove_prefix(1);
  if (!path.empty() && path.back() == '>')
    path.remove_suffix(1);

  const bool utf8 = CharacterSetOut() == "U";
  int nonfiling = iNonfilingCount;
  std::string collected;
  std::string nonSort;
  std::string label;
  bool labelled = false;
  for (;;) {
    if (!SfdDeleted()) {
      const std::string code = SfdCode();
      if (CodeIn(code, sSubfieldCodes)) {
        std::string text = SfdText();
        labelled = false;
        const std::size_t tab = text.find('\t');
        if (tab != std::string::npos) {
          std::string_view rest = std::string_view(text).substr(tab + 1);
          if (!rest.empty() && rest.front() == '\t')
            rest.remove_prefix(1);
          label.assign(rest);
          labelled = !bDropTabLabel;
          text.erase(tab);
        }
        const std::string_view separator = SeparatorFor(code, sSeparators, map);
        if (nonfiling > 0) {
          const std::size_t cut =
              utf8 ? Utf8PrefixOctets(text, nonfiling) : Marc8PrefixOctets(text, nonfiling);
          nonSort = text.substr(0, cut);
          text.erase(0, cut);
          nonfiling = 0;
        }
        if (collected.empty())
          collected = std::move(text);
        else
          collected.append(separator).append(text);
      }
    }
    if (!SfdMoveNext())
      break;
    if (!SfdDeleted() && CodeIn(SfdCode(), sStopCodes)) {
      SfdMovePrev();
      break;
    }
  }
  if (collected.empty())
    return {};

  if (bStripTitlePunctuation && (path == "title" || path == "subTitle") &&
      (collected.back() == ':' || collected.back() == '/')) {
    collected.pop_back();
    collected = std::string(TrimBlanks(collected));
  }
  if (path.empty())
    return xml::ModsValue(*this, collected);

  std::string element;
  element.reserve(collected.size() + nonSort.size() + 2 * path.size() + 32);
  if (!nonSort.empty()) {
    element.append("<nonSort>");
    xml::AppendModsValue(*this, element, nonSort);
    element.append("</nonSort>");
  }
  element.append("<").append(path);
  if (labelled)
    element.append(" displayLabel=").append(AddQuotes(xml::ModsValue(*this, label)));
  element.append(">");
  xml::AppendModsValue(*this, element, collected);
  const std::vector<std::string_view> names = ElementNames(path);
  for (auto name = names.rbegin(); name != names.rend(); ++name)
    element.append("</").append(*name).append(">");
  return element;
}

} // namespace vellum
