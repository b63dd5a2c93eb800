// `vellumcrafter convert --to text` and `--to raw`: each accepted record's display text, then an
// empty line; rejected records as for record text.
#include "convert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/convert_fixture.h"
#include "support/record_builders.h"
#include "support/run_tool.h"
#include "vellumcrafter/utf8_vellumcrafter.h"

namespace vellum::cli {
namespace {

using namespace test_support;

// Builds one small book record whose 001 and title both carry the number, so a test can tell from
// the output which records came through. Book(7) holds ocm7 and "Title number 7 /", with a
// subfield delimiter before each of the codes a and c.
std::string Book(int number) {
  return BuildRecordText(kBookLeader,
                         {{"001", "ocm" + std::to_string(number)},
                          {"008", Book008()},
                          {"245", "10" + kSf + "aTitle number " + std::to_string(number) + " /" +
                                      kSf + "cby someone."}});
}

class ConvertTextTest : public test_support::ConvertFixture {
protected:
  // Takes the form first, the other way round from the fixture's function. This name hides the
  // inherited one, so the call inside must stay qualified: unqualified, it would find only this
  // overload and the arguments would not fit.
  static Outcome Convert(const std::string &to, const std::vector<std::string> &files) {
    return ConvertFixture::Convert(files, to);
  }
};

// The block of the book records (leader 00000nam  2200000 a 4500, 008 850101s1985    nyu ...
// eng d) in aligned labels, written from the table.
const std::string kBookBlock = "Rec stat: n  Entered: 850101  Char:     \r\n"
                               "Type: a  ELvl:       Srce: d  Audn:    Ctrl:    Lang: eng\r\n"
                               "BLvl: m  Form:       Conf:    Biog:    MRec:    Ctry: nyu\r\n"
                               "         Cont:       GPub:    LitF:    Indx:  \r\n"
                               "Desc: a  Ills:       Fest:    DtSt: s  Dates: 1985,    \r\n";

TEST_F(ConvertTextTest, EachRecordIsItsDisplayThenAnEmptyLine) {
  const std::string path = Write("two.mrc", Book(1) + Book(2));
  const Outcome text = Convert("text", {path});
  EXPECT_EQ(text.status, 0);
  EXPECT_EQ(text.err, "");
  std::string expected;
  for (const int number : {1, 2}) {
    // kBookBlock already ends its last line, so the CR LF in front of 001 makes the empty line
    // between block and fields. At the end, the first CR LF closes the 245 line and the second is
    // the empty line after the record. Each delimiter shows as | with its code and a blank, and
    // "/" before code c gains a blank: "/ |c by".
    expected += kBookBlock + "\r\n 001     ocm" + std::to_string(number) +
                "\r\n 245:10: |a Title number " + std::to_string(number) +
                " / |c by someone.\r\n\r\n";
  }
  EXPECT_EQ(text.out, expected);

  const Outcome raw = Convert("raw", {path});
  EXPECT_EQ(raw.status, 0);
  // The raw text is taken from the library itself, so this half checks the order of the records
  // and the two CR LF after each, not the layout of a raw line. One object serves both records,
  // each load coming before its TextRaw.
  Utf8Vellumcrafter object;
  std::string rawExpected;
  for (const int number : {1, 2}) {
    object.MarcRecordIn(Book(number));
    rawExpected += object.TextRaw() + "\r\n\r\n";
  }
  EXPECT_EQ(raw.out, rawExpected);
  // Equality alone would also hold if both sides had empty record texts; this pins that the output
  // opens with the leader, shown under tag 000.
  EXPECT_TRUE(raw.out.starts_with(" 000     00"));
}

TEST_F(ConvertTextTest, RejectedRecordsAreNamedAndCounted) {
  // A length the reader takes, and no base address.
  const std::string bad = "00060" + std::string(54, 'x') + "\x1D";
  // The bad record is 5 + 54 + 1 = 60 octets, just the length its first five digits declare, so
  // the reader can step over it and still find Book(3).
  const std::string path = Write("mixed.mrc", Book(1) + bad + Book(3));
  for (const char *to : {"text", "raw"}) {
    SCOPED_TRACE(to);
    const Outcome outcome = Convert(to, {path});
    // One rejected record makes the status 1 even though the good records on both sides of it are
    // written.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.out.find("ocm1"), std::string::npos);
    EXPECT_NE(outcome.out.find("ocm3"), std::string::npos);
    // Records count from 1 but octets from 0, and the last octet is included: if Book(1) had 200
    // octets, the message would say 200 to 259 for the 60 of the bad record.
    const std::size_t second = Book(1).size();
    EXPECT_EQ(outcome.err, path + ": record 2 (octets " + std::to_string(second) + " to " +
                               std::to_string(second + 59) +
                               ") rejected: Base address of data unacceptable\n"
                               "vellumcrafter convert: 2 records written, 1 rejected\n");
  }
}

TEST_F(ConvertTextTest, UnknownFormIsAUsageError) {
  ConvertOptions options;
  std::string error;
  // Only the arguments are parsed here; x.mrc is a name that the test never writes a file for.
  EXPECT_FALSE(ParseConvertArguments({"--to", "html", "x.mrc"}, options, error));
  EXPECT_EQ(error, "unknown output form 'html' (known: marc, text, raw, marcxml, mods, mads, dc)");
  for (const char *to : {"marc", "text", "raw"}) {
    ConvertOptions accepted;
    EXPECT_TRUE(ParseConvertArguments({"--to", to, "x.mrc"}, accepted, error)) << to;
    EXPECT_EQ(accepted.to, to);
  }
}

// The installed tool writes the octets as built: CR LF line ends, nothing converted.
TEST_F(ConvertTextTest, ToolWritesTheDisplayOctetsUnchanged) {
  // A single record still gets the closing empty line, so it is an end to each record and not a
  // separator between two.
  const std::string path = Write("one.mrc", Book(7));
  int status = -1;
  const std::string out = RunTool("convert --to text " + path, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, kBookBlock + "\r\n 001     ocm7\r\n 245:10: |a Title number 7 / |c by someone." +
                     "\r\n\r\n");
}

} // namespace
} // namespace vellum::cli
