// The SuDoc filing form: the stem (before the colon) with its numbers right-justified in four
// positions and its elements two blanks apart, two blanks, the delimiter and a blank, then the
// book number with letters and numbers set off by blanks. Only ASCII letters, digits and a few
// marks take part, so the text is read octet by octet whatever its character set.
#include <cstddef>
#include <string>
#include <string_view>

#include "cataloging/call_number_forms.h"

namespace vellum::cataloging {
namespace {

constexpr std::size_t kNumberWidth = 4;

enum class State { kBlank, kLetter, kNumber };

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLetter(char c) { return IsCapital(c) || (c >= 'a' && c <= 'z'); }

// A number right-justified in four positions; a longer one keeps its last four digits.
void AppendNumber(std::string &out, std::string_view digits) {
  if (digits.size() < kNumberWidth) {
    out.append(kNumberWidth - digits.size(), ' ');
  } else {
    digits.remove_prefix(digits.size() - kNumberWidth);
  }
  out += digits;
}

std::size_t DigitRunEnd(std::string_view text, std::size_t at) {
  while (at < text.size() && IsDigit(text[at])) {
    ++at;
  }
  return at;
}

void AppendBlankUnlessThere(std::string &out) {
  if (!EndsWithBlank(out)) {
    out += ' ';
  }
}

// Letters and numbers that meet are set off by a blank: entering a run of the other kind writes
// one, entering it after a blank writes none.
void EnterRun(std::string &out, State &state, State run) {
  if (state != State::kBlank && state != run) {
    out += ' ';
  }
  state = run;
}

// A capital or a blank, which both parts write alike: a blank ends a run and is written once.
// Any other octet is left out.
void WriteCapitalOrBlank(std::string &out, State &state, char c) {
  if (IsCapital(c)) {
    EnterRun(out, state, State::kLetter);
    out += c;
  } else if (c == ' ') {
    AppendBlankUnlessThere(out);
    state = State::kBlank;
  }
}

void WriteStem(std::string &out, std::string_view stem) {
  State state = State::kBlank;
  std::size_t at = 0;
  while (at < stem.size()) {
    const char c = stem[at];
    if (IsDigit(c)) {
      // The stem's numbers are written whole, right-justified.
      EnterRun(out, state, State::kNumber);
      const std::size_t end = DigitRunEnd(stem, at);
      AppendNumber(out, stem.substr(at, end - at));
      at = end;
      continue;
    }
    if (c == '.' || c == '/' || c == '-') {
      TrimBlanks(out);
      out += "  ";
      state = State::kBlank;
    } else {
      WriteCapitalOrBlank(out, state, c);
    }
    ++at;
  }
}

// Runs of blanks reduced to one, and no blank left between two digits.
std::string PrepareBookNumber(std::string_view book) {
  const std::string collapsed = CollapseRuns(book, ' ');
  std::string out;
  out.reserve(collapsed.size());
  for (std::size_t i = 0; i < collapsed.size(); ++i) {
    if (collapsed[i] == ' ' && i > 0 && i + 1 < collapsed.size() && IsDigit(collapsed[i - 1]) &&
        IsDigit(collapsed[i + 1])) {
      continue;
    }
    out += collapsed[i];
  }
  return out;
}

// At a dash the number just written is right-justified again, now that it is known to be whole.
void JustifyLastNumber(std::string &out) {
  const std::size_t blank = out.rfind(' ');
  const std::size_t start = blank == std::string::npos ? 0 : blank + 1;
  const std::size_t length = out.size() - start;
  if (length <= kNumberWidth) {
    out.insert(start, kNumberWidth - length, ' ');
  }
}

void WriteBookNumber(std::string &out, std::string_view book, State state) {
  std::size_t at = 0;
  while (at < book.size()) {
    const char c = book[at++];
    const bool more = at < book.size();
    const char next = more ? book[at] : '\0';
    if (IsDigit(c)) {
      EnterRun(out, state, State::kNumber);
      out += c;
    } else if (c == '/') {
      if (!more || next == ' ') {
        continue;
      }
      if (state == State::kNumber) {
        if (IsCapital(next)) {
          state = State::kLetter;
        } else {
          out += ' ';
          state = State::kBlank;
        }
      } else if (state == State::kLetter && IsDigit(next)) {
        out += ' ';
        state = State::kBlank;
      }
    } else if (c == '.') {
      out += " .";
      while (at < book.size() && book[at] == ' ') {
        ++at;
      }
      if (at < book.size()) {
        const char first = book[at];
        state = IsDigit(first) ? State::kNumber : IsLetter(first) ? State::kLetter : State::kBlank;
      }
    } else if (c == '-') {
      if (state == State::kNumber) {
        JustifyLastNumber(out);
      }
      TrimBlanks(out);
      out += ' ';
      state = State::kBlank;
      const std::size_t end = DigitRunEnd(book, at);
      if (end > at) {
        AppendNumber(out, book.substr(at, end - at));
        at = end;
        state = State::kNumber;
      }
    } else {
      WriteCapitalOrBlank(out, state, c);
    }
  }
}

} // namespace

std::string SudocCallNumberForm(std::string_view upper, char delimiter) {
  const std::size_t colon = upper.find(':');
  const std::string_view stem = TrimmedBlanks(upper.substr(0, colon));
  const std::string_view book =
      colon == std::string_view::npos ? std::string_view() : TrimmedBlanks(upper.substr(colon + 1));
  std::string out;
  out.reserve(upper.size() * 3 + 8);
  WriteStem(out, stem);
  TrimBlanks(out);
  out += "  ";
  out += delimiter;
  out += ' ';
  WriteBookNumber(out, PrepareBookNumber(book), State::kBlank);
  return out;
}

} // namespace vellum::cataloging
