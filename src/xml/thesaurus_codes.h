// The subject thesauri that a heading's second indicator names, as the MODS subjects and the MADS
// linking entries write them in their authority attributes.
#pragma once

#include <string_view>

namespace vellum::xml {

// The thesaurus code of a second indicator; "" for none, also for "7", whose source is the
// field's $2.
constexpr std::string_view ThesaurusOfIndicator(char indicator) noexcept {
  switch (indicator) {
  case '0':
    return "lcsh";
  case '1':
    return "lcshac";
  case '2':
    return "mesh";
  case '3':
    return "nal";
  case '5':
    return "csh";
  case '6':
    return "rvm";
  default:
    return "";
  }
}

} // namespace vellum::xml
