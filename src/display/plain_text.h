// Plain text: MARC-8 or UTF-8 text as plain ASCII, marks dropped, special letters written as their
// nearest ASCII letters, a few symbols as short texts, superscript and subscript digits as
// ordinary digits. It reads its input as the SACO proposal text does (saco_proposal.h) and
// leaves delimiters and parentheses as they are.
#pragma once

#include <string>
#include <string_view>

#include "display/saco_proposal.h"

namespace vellum::display {

std::string PlainText(std::string_view text, TextHolding holding);

} // namespace vellum::display
