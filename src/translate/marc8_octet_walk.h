// A walk through MARC-8 text that keeps the G0 and G1 sets as the escape grammar moves them, for
// the conversions that treat MARC-8 text octet by octet rather than decode it: each escape
// sequence comes as one step (already applied to the sets), every other octet as a step of its
// own with the designation in force for it. A subfield delimiter returns both sets to the
// default before it is reported, as every field and subfield starts under ASCII and ANSEL.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

#include "record/octets.h"
#include "translate/marc8_sets.h"

namespace vellum::marc8 {

struct OctetStep {
  std::size_t at = 0;     // where the step starts in the text
  std::size_t length = 1; // 1 for an octet; the octets of an escape sequence
  bool escape = false;
  // For an octet: the set and shift of G0 (octets below 0x80) or G1 (the others); none for an
  // escape and for a set the decoder does not know.
  std::optional<Designation> designation;
};

class OctetWalk {
public:
  explicit OctetWalk(std::string_view text) : text_(text) { Designate(); }

  // The next step, or none at the end of the text.
  std::optional<OctetStep> Next() {
    if (at_ >= text_.size()) {
      return std::nullopt;
    }
    const char octet = text_[at_];
    OctetStep step;
    step.at = at_;
    if (octet == octets::kEscape) {
      // A refused sequence still takes its ESC, so the walk always moves on.
      step.length = std::max<std::size_t>(1, ReadEscapeSequence(text_, at_, sets_).length);
      step.escape = true;
      Designate();
    } else {
      if (octet == octets::kDelimiter) {
        sets_ = SetState{};
        Designate();
      }
      step.designation = static_cast<unsigned char>(octet) < 0x80 ? g0_ : g1_;
    }
    at_ += step.length;
    return step;
  }

private:
  // Looked up once per change of sets, not once per octet.
  void Designate() {
    g0_ = FindDesignation(sets_.g0);
    g1_ = FindDesignation(sets_.g1);
  }

  std::string_view text_;
  std::size_t at_ = 0;
  SetState sets_;
  std::optional<Designation> g0_;
  std::optional<Designation> g1_;
};

} // namespace vellum::marc8
