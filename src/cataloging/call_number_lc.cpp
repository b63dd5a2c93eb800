// The LC and NLM filing form: a fixed-width class field (class letters, the integer part of the
// class number right-justified in four positions, its decimals), then the cutter part, whose
// elements are separated by runs of blanks and whose numbers around dashes and after points are
// right-justified in four positions. Also the two cutter scanners.
#include <cstddef>
#include <string>
#include <string_view>

#include "cataloging/call_number_forms.h"

namespace vellum::cataloging {
namespace {

// Builds the filing key in one string, left to right. LcCallNumberForm cleans the text,
// ReadClassPart lays out the class field, PlaceNumberAfterClass may still write a number into that
// field and hands back the remaining text, and CutterWriter appends that text with its spacing.
// The field must be finished before the writer starts, since the writer only adds behind it or
// fills numbers near the end. The two scanners at the bottom are separate: they take their input
// from the front of the caller's string and leave the unread part there.
constexpr std::size_t kClassFieldWidthAfterLetters = 17; // the blank, then 16 for the number
constexpr std::size_t kClassFieldWidthWithoutLetters = 20;
constexpr std::size_t kNumberWidth = 4;

bool EndsWithThreeBlanks(std::string_view text) {
  return text.size() >= 3 && text.substr(text.size() - 3) == "   ";
}

// What was last written in the cutter part.
enum class Mark { kBlank, kComma, kPoint, kDigit, kLetter };

// The width is settled once the class letters are known, and a number placed in the field later
// has to keep it, or the cutter parts of different keys no longer line up.
struct ClassPart {
  std::string field; // exactly `width` octets
  std::size_t width = 0;
  std::size_t rest = 0; // where the text after the class number starts
};

// For "QA76.9" the letters give "QA " and a width of 19, the digits are "769" with the point after
// 2, so 2 blanks of fill make "QA   769", padded to 19. The decimals thus begin at the same column
// for each class number of up to four integer digits.
ClassPart ReadClassPart(std::string_view s, const CallNumberTextMode &mode) {
  ClassPart part;
  std::size_t at = 0;
  std::string letters;
  for (int taken = 0; taken < 5; ++taken) {
    const CallNumberChar c = CallNumberCharAt(s, at, mode);
    if (!c.IsCapital()) {
      break;
    }
    letters += c.Own();
    at += c.Own().size();
  }
  part.width = letters.empty() ? kClassFieldWidthWithoutLetters
                               : letters.size() + kClassFieldWidthAfterLetters;
  if (!letters.empty()) {
    letters += ' ';
  }
  while (at < s.size() && s[at] == ' ') {
    ++at;
  }
  std::string digits;
  std::size_t digitCount = 0;
  std::size_t point = 0;
  for (int taken = 0; taken < 10; ++taken) {
    const CallNumberChar c = CallNumberCharAt(s, at, mode);
    if (c.IsDigit()) {
      digits += c.Own();
      ++digitCount;
    } else if (c.Is('.') && CallNumberCharAt(s, at + 1, mode).IsDigit()) {
      // The point is not written; only the count of digits before it is kept, to work out the
      // fill. A point counts only when a digit follows, so the one before a cutter letter ends the
      // number.
      point = digitCount;
    } else {
      break;
    }
    at += c.Own().size();
  }
  std::size_t fill = 0;
  if (point > 0 && point < 5) {
    fill = kNumberWidth - point;
  } else if (point == 0 && digitCount < 5) {
    fill = kNumberWidth - digitCount;
  }
  part.field.reserve(part.width + digits.size() + letters.size() + fill);
  part.field += letters;
  part.field.append(fill, ' ');
  part.field += digits;
  part.field.resize(part.width, ' ');
  part.rest = at;
  return part;
}

// Puts the number after the class number in place: at the end of the class field, or in front
// of the cutter part when a number follows it or the field is too narrow for it. Returns the text
// left for the cutter part.
std::string PlaceNumberAfterClass(ClassPart &part, std::string_view after,
                                  const CallNumberTextMode &mode) {
  std::string_view s = TrimmedBlanks(after);
  std::size_t digitsEnd = 0;
  while (true) {
    const CallNumberChar c = CallNumberCharAt(s, digitsEnd, mode);
    if (!c.IsDigit()) {
      break;
    }
    digitsEnd += c.Own().size();
  }
  const std::string_view number = s.substr(0, digitsEnd);
  // Blanks and dashes behind the number go first, so the test below sees whether another number
  // really comes next.
  s = TrimmedBlanks(s.substr(digitsEnd));
  while (!s.empty() && s.front() == '-') {
    s.remove_prefix(1);
  }
  std::string rest;
  if (number.empty()) {
    rest = s;
  } else if (CallNumberCharAt(s, 0, mode).IsDigit() || number.size() >= part.width) {
    rest.reserve(number.size() + 1 + s.size());
    rest += number;
    rest += ' ';
    rest += s;
  } else {
    // Cuts the field to make room for the number and one blank, which brings it back to its width:
    // with width 19 and "1990", 14 octets stay, then 4 and 1 are added.
    part.field.resize(part.width - number.size() - 1);
    part.field += number;
    part.field += ' ';
    rest = s;
  }
  // The point that introduces the first cutter is dropped with the blanks after it, so ".A12" and
  // "A12" file alike.
  if (!rest.empty() && rest.front() == '.') {
    const std::size_t next = rest.find_first_not_of(' ', 1);
    rest.erase(0, next == std::string::npos ? rest.size() : next);
  }
  return rest;
}

// Writes the cutter part one character at a time, looking one character ahead. mark_ tells what
// was written last and decides whether a separating blank is due. The first dash opens a range,
// counted in dashCount_; a later comma or blank sets closingMark_, after which further dashes are
// mere separators. The output, text and mode are held by reference or view and must outlive the
// writer.
class CutterWriter {
public:
  CutterWriter(std::string &out, std::string_view s, const CallNumberTextMode &mode)
      : out_(out), s_(s), mode_(mode) {}

  void Run() {
    std::size_t at = 0;
    while (at < s_.size()) {
      const CallNumberChar c = CallNumberCharAt(s_, at, mode_);
      at += c.Own().size();
      // A character with an empty form, such as a combining mark, writes nothing and leaves the
      // state alone.
      if (!c.Form().empty()) {
        Write(c, at);
      }
    }
  }

private:
  void AppendBlankUnlessThere() {
    if (!EndsWithBlank(out_)) {
      out_ += ' ';
      mark_ = Mark::kBlank;
    }
  }

  void Write(const CallNumberChar &c, std::size_t next) {
    const CallNumberChar following = CallNumberCharAt(s_, next, mode_);
    const bool more = !following.Empty();
    if (c.Is(',')) {
      Comma(more, following.Is(' '));
    } else if (c.Is(')') || c.Is(']')) {
      if (dashCount_ == 0 && mark_ != Mark::kBlank) {
        out_ += ' ';
      }
      out_ += c.Form();
      out_ += ' ';
      mark_ = Mark::kBlank;
    } else if (c.Is('/')) {
      // A slash is never written itself; it only separates, and after a dash it does not even do
      // that.
      if (!dashMark_ && !EndsWithBlank(out_)) {
        out_ += ' ';
        mark_ = Mark::kBlank;
      }
    } else if (c.Is(' ')) {
      Blank();
    } else if (c.Is('.')) {
      Point(more && following.IsDigit());
    } else if (c.Is('-')) {
      dashMark_ = true;
      Dash(following, next);
    } else if (c.IsAsciiDigit()) {
      // Letters and digits that meet are set apart: "A12B" becomes "A 12 B".
      if (mark_ == Mark::kLetter) {
        out_ += ' ';
      }
      out_ += c.Form();
      mark_ = Mark::kDigit;
    } else if (c.IsAsciiCapital() || c.IsCapital()) {
      // After a dash, until a comma, blank or point, a letter stays joined to the digits before
      // it.
      if (!dashMark_ && mark_ == Mark::kDigit) {
        out_ += ' ';
      }
      out_ += c.Form();
      mark_ = Mark::kLetter;
    } else {
      if (mark_ != Mark::kBlank) {
        out_ += ' ';
      }
      out_ += c.Own();
      out_ += ' ';
      mark_ = Mark::kBlank;
    }
  }

  void Comma(bool more, bool blankFollows) {
    dashMark_ = false;
    // The first comma after a range closes it and stands directly behind the number; other commas
    // get a blank in front.
    if (dashCount_ > 0 && !closingMark_ && more) {
      closingMark_ = true;
      // A blank in the text is left to Blank, which writes the full separator; adding one here as
      // well would double the work.
      if (blankFollows) {
        out_ += ',';
        mark_ = Mark::kComma;
      } else {
        out_ += ", ";
        mark_ = Mark::kBlank;
      }
      return;
    }
    if (dashCount_ > 0) {
      closingMark_ = true;
    }
    out_ += EndsWithBlank(out_) ? "," : " ,";
    mark_ = Mark::kComma;
    if (more && !blankFollows) {
      out_ += ' ';
      mark_ = Mark::kBlank;
    }
  }

  void Blank() {
    // An element break is three blanks, wider than the single blank inside an element, so "A12
    // 1990" gives "A 12   1990". Where three already stand, two more are added.
    if (EndsWithThreeBlanks(out_)) {
      out_ += "  ";
    } else {
      TrimBlanks(out_);
      out_ += "   ";
    }
    dashMark_ = false;
    if (dashCount_ > 0) {
      // The blank that closes a range takes one blank fewer.
      if (!closingMark_) {
        out_.pop_back();
      }
      closingMark_ = true;
    }
    mark_ = Mark::kBlank;
  }

  void Point(bool digitFollows) {
    dashMark_ = false;
    // A decimal point inside a number stays joined, as in "12.5". Before anything but a digit the
    // point only separates, so "A12.B3" gives "A 12 B 3".
    if (mark_ == Mark::kDigit && digitFollows) {
      out_ += '.';
    } else if (!digitFollows) {
      AppendBlankUnlessThere();
    } else {
      out_ += EndsWithBlank(out_) ? "." : " .";
      mark_ = Mark::kPoint;
    }
  }

  void Dash(const CallNumberChar &following, std::size_t next) {
    // A dash with nothing after it leaves the range open-ended: the number before it is justified,
    // but no range is counted.
    if (following.Empty() || following.Is(' ')) {
      FillLastNumber(false);
      AppendBlankUnlessThere();
      mark_ = Mark::kBlank;
      return;
    }
    if (closingMark_) {
      AppendBlankUnlessThere();
      return;
    }
    ++dashCount_;
    if (dashCount_ == 1) {
      // Both ends of the range are justified in four positions: "12-15" becomes "  12", a blank,
      // then "  15". The second number is not written yet, so its digits are counted ahead to find
      // the fill.
      FillLastNumber(true);
      out_ += ' ';
      std::size_t digits = 0;
      while (next + digits < s_.size() && s_[next + digits] >= '0' && s_[next + digits] <= '9') {
        ++digits;
      }
      // A longer number is written as it stands: the key stays usable, only its place in the
      // shelf order among such numbers is not by value.
      if (digits >= 1 && digits <= kNumberWidth) {
        out_.append(kNumberWidth - digits, ' ');
      }
      mark_ = Mark::kBlank;
    } else if (dashCount_ == 2) {
      if (mark_ == Mark::kLetter) {
        out_ += ' ';
        mark_ = Mark::kBlank;
      }
    } else {
      AppendBlankUnlessThere();
    }
  }

  // Right-justifies the last number of out in four positions: the number after the last blank
  // (or, with pointsToo, the last blank or full stop), filled right in front of it.
  void FillLastNumber(bool pointsToo) {
    // Trimming drops the leading blanks, which a field without class letters has, so their count
    // is added back when inserting.
    const std::size_t lead = out_.find_first_not_of(' ');
    if (lead == std::string::npos) {
      return;
    }
    const std::string_view t = TrimmedBlanks(out_);
    const std::size_t e = t.find_last_of(pointsToo ? " ." : " ");
    if (e == std::string_view::npos) {
      return;
    }
    std::size_t start = e + 1;
    // In an element such as ".5" the fill goes between the point and the digit.
    if (start < t.size() && t[start] == '.' && start + 1 < t.size() && t[start + 1] >= '0' &&
        t[start + 1] <= '9') {
      ++start;
    }
    if (start >= t.size() || t[start] < '0' || t[start] > '9') {
      return;
    }
    const std::size_t count = t.size() - start;
    if (count >= 1 && count <= 3) {
      out_.insert(lead + start, kNumberWidth - count, ' ');
    }
  }

  std::string &out_;
  std::string_view s_;
  const CallNumberTextMode &mode_;
  Mark mark_ = Mark::kBlank;
  std::size_t dashCount_ = 0;
  bool dashMark_ = false;
  bool closingMark_ = false;
};

} // namespace

std::string LcCallNumberForm(std::string_view upper, const CallNumberTextMode &mode) {
  // Blanks and dashes are reduced to single ones first, because the steps below look only one
  // character ahead.
  std::string s = CollapseRuns(CollapseRuns(TrimmedBlanks(upper), ' '), '-');
  // Final full stops go one by one with the blanks before them, so "A12 . ." ends as "A12".
  while (!s.empty() && s.back() == '.') {
    s.pop_back();
    TrimBlanks(s);
  }
  ClassPart part = ReadClassPart(s, mode);
  // Kept in a named string because the writer holds only a view of it. The call also edits the
  // field, so it has to come before the field is moved out.
  const std::string cutter =
      PlaceNumberAfterClass(part, std::string_view(s).substr(part.rest), mode);
  std::string out = std::move(part.field);
  out.reserve(out.size() + cutter.size() * 3 + 8);
  CutterWriter(out, cutter, mode).Run();
  TrimBlanks(out);
  return out;
}

// "A/B12" gives the letters "A", two blanks and "B", and leaves "12" in text. "A.12" gives "A"
// with a blank and also leaves "12".
void ParseCallNumberCutterLetters(std::string &text, std::string &letters, bool &flag,
                                  const CallNumberTextMode &mode) {
  letters.clear();
  flag = false;
  std::size_t at = 0;
  while (at < text.size()) {
    const CallNumberChar c = CallNumberCharAt(text, at, mode);
    if (c.IsAsciiCapital() || c.IsCapital()) {
      letters += c.Form();
      at += c.Own().size();
      continue;
    }
    // A digit ends the letters without being consumed, so the digit scanner can start on it.
    if (c.IsAsciiDigit()) {
      break;
    }
    // Any other character is consumed even when it ends the scan.
    at += c.Own().size();
    const CallNumberChar next = CallNumberCharAt(text, at, mode);
    if (c.Is('.')) {
      if (next.Empty() || next.IsAsciiDigit()) {
        letters += ' ';
      }
      break;
    }
    if (c.Is(' ') && next.IsAsciiCapital()) {
      continue;
    }
    if (c.Is('/') && next.IsAsciiCapital()) {
      letters += "  ";
      continue;
    }
    if (c.Is('/') && next.IsAsciiDigit()) {
      flag = true;
    }
    break;
  }
  text.erase(0, at);
}

namespace {

// Closes groups of digits into the output, a blank between them. It works directly on the caller's
// strings.
class DigitGroups {
public:
  DigitGroups(std::string &groups, std::string &digits, std::size_t width)
      : groups_(groups), digits_(digits), width_(width) {}

  void Close() {
    if (!groups_.empty()) {
      groups_ += ' ';
    }
    // Digits longer than the width are written whole, and a group without digits is all blanks.
    if (digits_.size() < width_) {
      groups_.append(width_ - digits_.size(), ' ');
    }
    groups_ += digits_;
    digits_.clear();
  }
  void Widen() { width_ = 5; }

private:
  std::string &groups_;
  std::string &digits_;
  std::size_t width_;
};

} // namespace

// With wideFirst false, "12-15" closes "12" in four positions at the dash, widens to five and
// closes "15" at the end: "  12", a blank, "   15".
void ParseCallNumberDigits(std::string &text, std::string &groups, bool wideFirst, bool flag,
                           std::string &digits, const CallNumberTextMode &mode) {
  groups.clear();
  digits.clear();
  DigitGroups group(groups, digits, wideFirst ? 5 : 4);
  std::size_t at = 0;
  bool atEnd = true;
  while (at < text.size()) {
    const CallNumberChar c = CallNumberCharAt(text, at, mode);
    if (c.IsAsciiDigit()) {
      digits += c.Form();
      at += c.Own().size();
      continue;
    }
    if (!c.Is(' ') && !c.Is('-') && !c.Is('/') && !c.Is('.')) {
      // The character that ends the digits stays in text for the caller.
      group.Close();
      atEnd = false;
      break;
    }
    at += c.Own().size();
    // A blank alone does not close a group, so "12 34" is read as the one number 1234.
    if (c.Is(' ')) {
      continue;
    }
    group.Close();
    group.Widen();
    const bool blankNext = at < text.size() && text[at] == ' ';
    if (c.Is('-') || at >= text.size()) {
      if (c.Is('/') && at >= text.size()) {
        groups += ' ';
      }
      continue;
    }
    if (!blankNext) {
      continue;
    }
    const CallNumberChar afterBlank = CallNumberCharAt(text, at + 1, mode);
    if (c.Is('/')) {
      // The blank and the capital stay in text, as the start of the next element.
      if (!afterBlank.Empty() && afterBlank.IsCapital()) {
        groups += ' ';
        atEnd = false;
        break;
      }
      continue;
    }
    // A full stop followed by a blank.
    if (afterBlank.Empty()) {
      at = text.size();
    } else if (afterBlank.IsAsciiDigit()) {
      // Skips the blank, so the digits after it start the next group.
      ++at;
    } else {
      if (afterBlank.IsCapital() && !groups.empty()) {
        groups += ' ';
      }
      atEnd = false;
      break;
    }
  }
  // Only a scan that reached the end can have digits still open; the other exits closed their
  // group first.
  if (atEnd && !digits.empty()) {
    group.Close();
    if (flag) {
      groups += ' ';
    }
  }
  text.erase(0, at);
}

} // namespace vellum::cataloging
