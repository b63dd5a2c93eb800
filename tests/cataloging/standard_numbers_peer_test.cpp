// The standard-number checks and conversions against Business::ISBN and Business::ISSN over every
// ISBN and ISSN of the corpus's ISO 2709 files, with one Perl process for the whole list.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <sys/wait.h>

#include "record/utf8_marc_record.h"
#include "support/marc_fields.h"

namespace vellum {
namespace {

namespace fs = std::filesystem;
using test_support::DirectoryField;
using test_support::FieldsOrNone;
using test_support::ListedIso2709Files;
using test_support::ReadFileBytes;
using test_support::RecordsOf;
using test_support::WithoutFillerBefore;

// A corpus directory fixed by a build-time macro, so the test does not depend on the working
// directory.
const fs::path kCorpus = VELLUM_CORPUS_DIR;

// The leading run of digits, X, x and hyphens.
std::string LeadingNumber(std::string_view text) {
  // The run may be empty: "0306406152 (pbk.)" gives "0306406152", while "(pbk.)" gives "". When
  // the whole text qualifies, find_first_not_of returns npos and the minimum brings it down to the
  // text's size.
  return std::string(
      text.substr(0, std::min(text.find_first_not_of("0123456789Xx-"), text.size())));
}

// "978-0-306-40615-7" has 17 characters and 4 hyphens, which gives 13. The result picks the kind
// of number: 8 is an ISSN, 10 or 13 an ISBN.
std::size_t LengthWithoutHyphens(std::string_view number) {
  return number.size() - static_cast<std::size_t>(std::count(number.begin(), number.end(), '-'));
}

// Subfields for cancelled and incorrect numbers ($z, and $y in 022) count too, so the comparison
// also meets numbers that ought to fail the check.
bool HoldsStandardNumber(const DirectoryField &field, char code) {
  return (field.tag == "020" && (code == 'a' || code == 'z')) ||
         (field.tag == "022" && (code == 'a' || code == 'y' || code == 'z'));
}

// Each distinct number of 8, 10 or 13 characters (hyphens aside), with the first place it stands.
std::map<std::string, std::string> CorpusStandardNumbers(const std::vector<fs::path> &files) {
  std::map<std::string, std::string> numbers;
  for (const fs::path &file : files) {
    // A missing file fails the test but does not end the scan, so one run names each file that is
    // absent.
    if (!fs::exists(file)) {
      ADD_FAILURE() << "corpus file missing: " << file;
      continue;
    }
    // The records are views into these bytes, so the string has to outlive the loop over them.
    const std::string bytes = ReadFileBytes(file);
    for (std::string_view record : RecordsOf(bytes)) {
      record = WithoutFillerBefore(record);
      const std::vector<DirectoryField> fields = FieldsOrNone(record);
      for (const DirectoryField &field : fields) {
        // `at` stands on a delimiter, the code is one octet after it and the data starts two after
        // it. A delimiter that ends the field has no code and stops the walk.
        std::size_t at = field.text.find('\x1F');
        while (at != std::string::npos && at + 1 < field.text.size()) {
          const std::size_t end = field.text.find('\x1F', at + 1);
          const char code = field.text[at + 1];
          // With delimiters at 0 and 12 the data is 12 - 2 = 10 octets from position 2. In the
          // last subfield `end` is npos and substr cuts the huge count to what is left. For two
          // adjacent delimiters the minimum makes the count 0 instead of letting the subtraction
          // wrap around.
          const std::string number = LeadingNumber(
              std::string_view(field.text).substr(at + 2, end - std::min(end, at + 2)));
          const std::size_t length = LengthWithoutHyphens(number);
          if (HoldsStandardNumber(field, code) && (length == 8 || length == 10 || length == 13)) {
            // emplace leaves an existing entry alone, which keeps the first place. The key retains
            // its hyphens, so hyphenated and plain forms of one number are separate entries.
            numbers.emplace(number, file.filename().string() + " " + field.tag + " $" + code);
          }
          at = end;
        }
      }
    }
  }
  return numbers;
}

// What the peers make of one number: for an ISSN only `valid`.
struct PeerAnswer {
  // The defaults stand for an ISSN, whose answer line has no further columns. A conversion the
  // peer cannot give arrives as "-".
  bool valid = false;
  int error = 1; // Business::ISBN's code: 1 good, -1 bad checksum, -2/-3/-4 ranges, 0 bad
  std::string isbn13;
  std::string isbn10;
};

// Reads "S" or "I", a tab and a number per line, and prints one line for each, in order; AskPeers
// relies on that to pair answers with numbers. The eval turns a conversion that dies into "-", and
// as_string([]) writes the ISBN without hyphens.
constexpr std::string_view kPeerScript = R"perl(
use strict; use warnings;
use Business::ISBN qw(:all); use Business::ISSN;
$| = 1;
while (my $line = <STDIN>) {
  chomp $line;
  my ($kind, $number) = split /\t/, $line, 2;
  if ($kind eq 'S') {
    my $issn = Business::ISSN->new($number);
    print(($issn && $issn->is_valid) ? "1\n" : "0\n");
    next;
  }
  my $isbn = Business::ISBN->new($number);
  my $valid = ($isbn && $isbn->is_valid_checksum == GOOD_ISBN) ? 1 : 0;
  my $error = $isbn ? $isbn->error : 0;
  $error = GOOD_ISBN if !defined $error || $error eq '';
  my $isbn13 = eval { $isbn->as_isbn13 };
  my $isbn10 = eval { $isbn->as_isbn10 };
  print join("\t", $valid, $error, $isbn13 ? $isbn13->as_string([]) : '-',
             $isbn10 ? $isbn10->as_string([]) : '-'), "\n";
}
)perl";

// Runs the peers once over the list; fails the test when Perl or a module is missing.
std::vector<PeerAnswer> AskPeers(const std::vector<std::string> &numbers) {
  const std::string dir = ::testing::TempDir();
  const std::string script = dir + "standard_numbers_peer.pl";
  const std::string input = dir + "standard_numbers_peer.txt";
  // The temporary stream closes at the end of this statement, so the script is on disk before Perl
  // starts. The block below does the same for the input list.
  std::ofstream(script) << kPeerScript;
  {
    std::ofstream out(input);
    for (const std::string &number : numbers) {
      out << (LengthWithoutHyphens(number) == 8 ? 'S' : 'I') << '\t' << number << '\n';
    }
  }
  const std::string command = "perl " + script + " < " + input;
  // The deleter closes the pipe if an exception leaves the function early. On the normal path
  // release() hands it to pclose, which runs once and yields the exit status.
  std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
  std::string output;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) {
    output.append(buffer.data(), n);
  }
  const int status = pclose(pipe.release());
  // A non-fatal check, so the temporary files are still removed; the caller's comparison of counts
  // then stops the test.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "perl with Business::ISBN and Business::ISSN did not run (" << command << ")";
  std::vector<PeerAnswer> answers;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    PeerAnswer answer;
    std::string valid;
    std::getline(fields, valid, '\t');
    answer.valid = valid == "1";
    std::string error;
    // An ISSN line is just "1" or "0": the first getline uses it up, this one fails and the
    // defaults stay.
    if (std::getline(fields, error, '\t')) {
      answer.error = std::stoi(error);
      std::getline(fields, answer.isbn13, '\t');
      std::getline(fields, answer.isbn10, '\t');
    }
    answers.push_back(answer);
  }
  std::remove(script.c_str());
  std::remove(input.c_str());
  return answers;
}

// Business::ISBN calls the checksum bad when it does not know the group, the publisher or the
// prefix; the check here reads the check character alone.
bool PeerDoesNotKnowTheRanges(const PeerAnswer &answer) {
  return answer.error == -2 || answer.error == -3 || answer.error == -4;
}

// Collects the numbers, asks the peers once, then compares answer i with number i.
TEST(StandardNumbersPeerTest, ChecksAndConversionsAgreeWithBusinessIsbnAndIssn) {
  const std::vector<fs::path> files = ListedIso2709Files(kCorpus);
  // Without a floor on the list, a truncated corpus would pass by comparing little or nothing.
  ASSERT_GT(files.size(), 250U) << "the corpus list of ISO 2709 files is missing or cut short";
  const std::map<std::string, std::string> found = CorpusStandardNumbers(files);
  std::vector<std::string> numbers;
  for (const auto &entry : found) {
    numbers.push_back(entry.first);
  }
  const std::vector<PeerAnswer> answers = AskPeers(numbers);
  ASSERT_EQ(answers.size(), numbers.size()) << "the peers did not answer every number";

  Utf8MarcRecordClass record;
  std::size_t isbns = 0;
  std::size_t issns = 0;
  std::size_t converted = 0;
  std::vector<std::string> unknownRanges;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const std::string &number = numbers[i];
    const PeerAnswer &peer = answers[i];
    SCOPED_TRACE(number + " (" + found.at(number) + ")");
    const bool ours = record.CheckISXN(number);
    const std::size_t length = LengthWithoutHyphens(number);
    if (length == 8) {
      ++issns;
      EXPECT_EQ(ours, peer.valid);
      continue;
    }
    ++isbns;
    // Excuses one direction only: accepted here, refused by the peer for its range. A number the
    // peer accepts and CheckISXN refuses still fails below.
    if (ours != peer.valid && ours && PeerDoesNotKnowTheRanges(peer)) {
      unknownRanges.push_back(number);
      continue;
    }
    EXPECT_EQ(ours, peer.valid);
    // Conversions never read the old check character, so they would give a result even for a
    // number that both sides reject.
    if (!ours || !peer.valid) {
      continue;
    }
    if (length == 10) {
      // Both sides come without hyphens, so the strings compare directly.
      EXPECT_EQ(record.ConvertISBN10To13(number), peer.isbn13);
      ++converted;
    } else if (peer.isbn10 != "-") {
      EXPECT_EQ(record.ConvertISBN13To10(number), peer.isbn10);
      ++converted;
    } else {
      EXPECT_EQ(record.ConvertISBN13To10(number), number); // 979: no ISBN-10 to give
    }
  }
  // Floors on the counts show that the loop really reached each kind of number and the
  // conversions.
  EXPECT_GT(isbns, 2000U);
  EXPECT_GT(issns, 30U);
  EXPECT_GT(converted, 2000U);
  // The one kind of disagreement allowed, and the corpus holds it (978-661-... in oss.marc).
  bool sawGroup661 = false;
  for (const std::string &number : unknownRanges) {
    sawGroup661 = sawGroup661 || number.starts_with("978661") || number.starts_with("978-661");
  }
  EXPECT_TRUE(sawGroup661);
  std::printf("%zu ISBNs, %zu ISSNs, %zu conversions; %zu with ranges the peer does not know\n",
              isbns, issns, converted, unknownRanges.size());
}

} // namespace
} // namespace vellum
