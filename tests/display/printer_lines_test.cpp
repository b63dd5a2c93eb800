#include "display/printer_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "platform/printer_metrics.h"
#include "record/utf8_marc_record.h"
#include "vellumcrafter/automation_types.h"

namespace vellum::display {
namespace {

const std::string kCrLf = "\r\n";

std::string Blanks(std::size_t count) { return std::string(count, ' '); }
std::string Repeat(std::size_t count, char c) { return std::string(count, c); }

// A printer whose page width and measure the test chooses; it counts how often its width is read.
class FakePrinter : public platform::PrinterMetrics {
public:
  using Measure = std::function<double(std::string_view)>;
  FakePrinter(double width, Measure measure) : width_(width), measure_(std::move(measure)) {}
  double PrintableWidth() const override {
    ++widthReads_;
    return width_;
  }
  double TextWidth(std::string_view text, bool) const override { return measure_(text); }
  int WidthReads() const { return widthReads_; }

private:
  double width_;
  Measure measure_;
  mutable int widthReads_ = 0;
};

FakePrinter::Measure UnitsPerOctet(double units) {
  return [units](std::string_view text) { return units * static_cast<double>(text.size()); };
}

std::string Lines(std::string_view line, double width = 1000, bool utf8Text = false) {
  return PrinterLines(line, utf8Text, platform::MonospacePrinter(width));
}

TEST(PrinterLinesTest, ALineUnder150ThatFitsComesBackUnchanged) {
  for (const std::string &line : {std::string(), std::string("a b-c|d\x1F"), Repeat(149, 'x')}) {
    SCOPED_TRACE(line.size());
    EXPECT_EQ(Lines(line), line);
  }
}

// 150 octets or more is too long for any printer. The last break character at or before position
// 150 wins, and it belongs to neither line.
TEST(PrinterLinesTest, BreaksAtTheLastBreakCharacterUpTo150) {
  for (const char breakCharacter : {' ', '|', '-', '\x1F'}) {
    SCOPED_TRACE(static_cast<int>(breakCharacter));
    std::string line =
        Repeat(119, 'a') + breakCharacter + Repeat(90, 'b') + breakCharacter + Repeat(10, 'c');
    line[59] = breakCharacter;
    EXPECT_EQ(Lines(line), line.substr(0, 119) + kCrLf + Blanks(8) + Repeat(90, 'b') +
                               breakCharacter + Repeat(10, 'c'));
  }
}

// The line keeps the blanks before the break; the continuation is trimmed; a continuation of
// nothing but blanks is dropped.
TEST(PrinterLinesTest, ContinuationsAreTrimmedAndIndented) {
  EXPECT_EQ(Lines(Repeat(100, 'a') + "   " + Repeat(60, 'b') + "   "),
            Repeat(100, 'a') + "  " + kCrLf + Blanks(8) + Repeat(60, 'b'));
  EXPECT_EQ(Lines(Repeat(149, 'x') + " "), Repeat(149, 'x'));
  EXPECT_EQ(Lines(Repeat(149, 'x') + Blanks(60)), Repeat(149, 'x'));
}

TEST(PrinterLinesTest, ContinuationsStillTooLongBreakAgain) {
  const std::string words = Repeat(100, 'a') + " " + Repeat(100, 'b') + " " + Repeat(100, 'c');
  EXPECT_EQ(Lines(words), Repeat(100, 'a') + kCrLf + Blanks(8) + Repeat(100, 'b') + kCrLf +
                              Blanks(8) + Repeat(100, 'c'));
}

// Without a break character from position 40 on, 60 octets go on the line.
TEST(PrinterLinesTest, HardBreakTakesSixtyOctetsInMarc8) {
  const std::string line = Repeat(38, 'a') + " " + Repeat(161, 'b');
  EXPECT_EQ(Lines(line), line.substr(0, 60) + kCrLf + Blanks(5) + Repeat(140, 'b'));
  // MARC-8 octets are octets: a UTF-8 pair is cut like anything else.
  EXPECT_EQ(Lines(Repeat(58, 'a') + "\xC3\xA9" + Repeat(140, 'b')),
            Repeat(58, 'a') + "\xC3\xA9" + kCrLf + Blanks(5) + Repeat(140, 'b'));
}

// In UTF-8 the line ends before the character that covers octet 60, judged by whole characters.
TEST(PrinterLinesTest, HardBreakInUtf8NeverSplitsAWholeCharacter) {
  struct Case {
    std::string head;
    std::size_t taken;
  };
  const Case cases[] = {
      {Repeat(58, 'a') + "\xC3\xA9", 58},
      {Repeat(59, 'a') + "\xC3\xA9", 59},
      {Repeat(57, 'a') + "\xF0\x9F\x98\x80", 57},
      {Repeat(56, 'a') + "\xE2\x82\xAC", 59},
      // A stray continuation octet at 60 is a character of its own.
      {Repeat(56, 'a') + "\xE2\x82\xAC\x82", 59},
      // So is a first octet whose character is not all there.
      {Repeat(58, 'a') + "\xC3" + "b", 59},
      {Repeat(57, 'a') + "\xE2\x82" + "b", 59},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.head));
    const std::string line = c.head + Repeat(200 - c.head.size(), 'z');
    EXPECT_EQ(Lines(line, 1000, true),
              line.substr(0, c.taken) + kCrLf + Blanks(5) + line.substr(c.taken));
  }
}

// A rest under 60 octets that a hard break would cut goes whole, in both modes.
TEST(PrinterLinesTest, ARestUnderSixtyOctetsGoesWhole) {
  const std::string utf8Line = Repeat(57, 'a') + "\xC3\xA9";
  EXPECT_EQ(Lines(utf8Line, 30, true), utf8Line);
  EXPECT_EQ(Lines(Repeat(59, 'a'), 30, false), Repeat(59, 'a'));
  EXPECT_EQ(Lines(Repeat(100, 'x'), 30), Repeat(60, 'x') + kCrLf + Blanks(5) + Repeat(40, 'x'));
}

// A printer too narrow for anything, even the indent: every pass still takes a line off.
TEST(PrinterLinesTest, NarrowOrBrokenPrintersStillEnd) {
  EXPECT_EQ(Lines(Repeat(200, 'a'), 1), Repeat(60, 'a') + kCrLf + Blanks(5) + Repeat(55, 'a') +
                                            kCrLf + Blanks(5) + Repeat(55, 'a') + kCrLf +
                                            Blanks(5) + Repeat(30, 'a'));
  std::string words;
  for (int i = 0; i < 200; ++i) {
    words += "abcd-";
  }
  for (const double width : {0.0, -5.0, 3.0, 9.0, std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(width);
    for (const bool utf8Text : {false, true}) {
      const std::string lines = PrinterLines(words, utf8Text, platform::MonospacePrinter(width));
      std::string letters;
      for (const char c : lines) {
        if (c >= 'a' && c <= 'z') {
          letters += c;
        }
      }
      EXPECT_EQ(letters.size(), 800u);
      for (std::size_t start = 0, end = 0; start <= lines.size(); start = end + 2) {
        end = std::min(lines.find(kCrLf, start), lines.size());
        EXPECT_LT(end - start, 150u);
      }
    }
  }
}

// The page width is taken to the nearest whole number, halves to the even one, and a line fits
// when it is narrower than that.
TEST(PrinterLinesTest, PrinterWidthIsRoundedHalfToEven) {
  struct Case {
    double width;
    std::size_t length;
    bool fits;
  };
  const Case cases[] = {
      {79.5, 79, true}, {79.5, 80, false}, {80.5, 79, true}, {80.5, 80, false},
      {81.5, 81, true}, {78.5, 78, false}, {79.4, 78, true}, {79.6, 79, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.length));
    const std::string line = Repeat(c.length, 'x');
    const std::string lines = PrinterLines(line, false, FakePrinter(c.width, UnitsPerOctet(1)));
    EXPECT_EQ(lines == line, c.fits);
  }
}

// Whether a line fits is the printer's measure, not its length in octets.
TEST(PrinterLinesTest, FitIsMeasuredByThePrinter) {
  const std::string narrowLetters = Repeat(120, 'i');
  EXPECT_EQ(PrinterLines(narrowLetters, false, FakePrinter(80, UnitsPerOctet(0.5))), narrowLetters);

  const std::string line = Repeat(45, 'm') + " " + Repeat(45, 'm');
  EXPECT_EQ(PrinterLines(line, false, platform::MonospacePrinter(80)),
            Repeat(45, 'm') + kCrLf + Blanks(8) + Repeat(45, 'm'));
  // At two units an octet the first 45 octets do not fit, so the blank gives no break.
  EXPECT_EQ(PrinterLines(line, false, FakePrinter(80, UnitsPerOctet(2))),
            line.substr(0, 60) + kCrLf + Blanks(5) + Repeat(31, 'm'));
}

TEST(PrinterLinesTest, PageWidthIsReadOncePerCall) {
  const FakePrinter printer(1000, UnitsPerOctet(1));
  const std::string lines = PrinterLines(Repeat(500, 'x'), false, printer);
  EXPECT_NE(lines.find(kCrLf), std::string::npos);
  EXPECT_EQ(printer.WidthReads(), 1);
}

// Installs a printer for one test and puts the default back.
class InstalledPrinter {
public:
  explicit InstalledPrinter(std::shared_ptr<const platform::PrinterMetrics> printer) {
    platform::SetPrinter(std::move(printer));
  }
  ~InstalledPrinter() { platform::UseDefaultPrinter(); }
};

TEST(PrinterLinesTest, RecordBreaksForTheInstalledPrinterInItsMode) {
  const InstalledPrinter installed(std::make_shared<platform::MonospacePrinter>(1000));
  const std::string line = Repeat(58, 'a') + "\xC3\xA9" + Repeat(140, 'b');
  Utf8MarcRecordClass marc8Record;
  EXPECT_EQ(marc8Record.BreakLongLinesForPrinter(line),
            line.substr(0, 60) + kCrLf + Blanks(5) + Repeat(140, 'b'));
  Utf8MarcRecordClass utf8Record;
  utf8Record.CharacterSetOut("U");
  EXPECT_EQ(utf8Record.BreakLongLinesForPrinter(line),
            Repeat(58, 'a') + kCrLf + Blanks(5) + line.substr(58));
}

TEST(PrinterLinesTest, RecordRaises484WithoutAPrinter) {
  const InstalledPrinter installed(nullptr);
  Utf8MarcRecordClass record;
  try {
    record.BreakLongLinesForPrinter("short");
    ADD_FAILURE() << "nothing was raised";
  } catch (const AutomationError &error) {
    EXPECT_EQ(error.Number(), 484);
  }
}

} // namespace
} // namespace vellum::display
