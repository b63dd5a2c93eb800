// The normal form of one character, by which headings are matched: one rule per general category
// (Unicode 3.0, U+0000-FFFF), with the letter rules folding Latin, Greek, Coptic, Cyrillic and
// Armenian letters to plain capitals. Free of any object so that string normalization can run it
// straight on the octets of a text; the character object's Utf8CharNorm is the same rule applied
// to its current character.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "charprops/category_tables.h"
#include "record/octets.h"

namespace vellum::normalize {

// A character's normal form: either the character's own octets, or a replacement of at most three
// octets (deleted, one blank, ASCII capitals or digits, or the UTF-8 form of one capital letter).
class CharNormForm {
public:
  static constexpr CharNormForm Same() {
    CharNormForm form;
    form.same_ = true;
    return form;
  }

  static constexpr CharNormForm Text(std::string_view text) {
    CharNormForm form;
    for (std::size_t i = 0; i < text.size() && i < form.octets_.size(); ++i) {
      form.octets_[i] = text[i];
    }
    form.length_ = static_cast<std::uint8_t>(text.size());
    return form;
  }

  // The UTF-8 form of a code point of U+0000-FFFF.
  static constexpr CharNormForm Letter(char16_t codePoint) {
    const octets::Utf8Form form(codePoint);
    return Text(form.View());
  }

  constexpr bool IsSame() const { return same_; }

  // The replacement; meaningful only when the form is not the character itself.
  constexpr std::string_view Replacement() const {
    return std::string_view(octets_.data(), length_);
  }

  // The form as text, given the character's own octets.
  constexpr std::string_view Of(std::string_view ownOctets) const {
    return same_ ? ownOctets : Replacement();
  }

private:
  std::array<char, 3> octets_{};
  std::uint8_t length_ = 0;
  bool same_ = false;
};

// The normal form of the character whose octet value (its UTF-8 octets read as one big-endian
// number) and category are given. keepDelimiter is the scheme "P", under which the subfield
// delimiter survives; under "V" it is deleted. Every other rule is the same under both schemes.
CharNormForm CharacterNormalForm(std::uint32_t octetValue, charprops::GeneralCategory category,
                                 bool keepDelimiter) noexcept;

// The same with the category taken from the character tables.
CharNormForm CharacterNormalFormOfOctetValue(std::uint32_t octetValue, bool keepDelimiter) noexcept;

// The normal forms of the 128 ASCII characters under one scheme, computed once.
const std::array<CharNormForm, 128> &AsciiNormalForms(bool keepDelimiter);

// The category whose two-letter code is given ("Lu", ..., "ZZ"); kNone for "" or anything else.
charprops::GeneralCategory CategoryOfCode(std::string_view code) noexcept;

} // namespace vellum::normalize
