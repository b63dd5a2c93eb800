// Filing keys for the call numbers of the corpus's ISO 2709 files: every one gets a key, the LC
// keys sort as Library::CallNumber::LC sorts (one Perl process for the whole list), apart from
// the kinds of number where the two knowingly differ, and three-digit Dewey classes sort by value.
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
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <sys/wait.h>

#include "cataloging/call_number_forms.h"
#include "record/utf8_marc_record.h"
#include "support/marc_fields.h"

namespace vellum {
namespace {

namespace fs = std::filesystem;

// The trimmed text of the first subfield with the code; "" when there is none.
std::string TrimmedSubfield(std::string_view text, char code) {
  return std::string(cataloging::TrimmedBlanks(test_support::FirstSubfield(text, code)));
}

using test_support::DirectoryField;
using test_support::FieldsOrNone;
using test_support::ListedIso2709Files;
using test_support::ReadFileBytes;
using test_support::RecordsOf;
using test_support::WithoutFillerBefore;

const fs::path kCorpus = VELLUM_CORPUS_DIR;

// Puts a blank between the parts only when both are there, so a class without a second subfield
// gets no trailing blank.
std::string Joined(const std::string &first, const std::string &second) {
  if (first.empty() || second.empty()) {
    return first + second;
  }
  return first + " " + second;
}

// The type is the scheme code that NormalizeCallNumber takes. The strings are the entry's own, so
// it outlives the file bytes it was read from; where holds file name and tag for failure messages.
struct CallNumber {
  std::string text;
  std::string type;
  bool utf8 = false;
  std::string where;
};

// The call numbers of one field, with the scheme its tag and indicators give.
void TakeCallNumbers(const DirectoryField &field, bool utf8, const std::string &where,
                     std::vector<CallNumber> &out) {
  std::string text;
  std::string type;
  const char ind1 = field.indicators.empty() ? ' ' : field.indicators[0];
  if (field.tag == "050" || field.tag == "090") {
    text = Joined(TrimmedSubfield(field.text, 'a'), TrimmedSubfield(field.text, 'b'));
    type = "0";
  } else if (field.tag == "082") {
    text = TrimmedSubfield(field.text, 'a');
    type = "1";
  } else if (field.tag == "086" && ind1 == '0') {
    text = TrimmedSubfield(field.text, 'a');
    type = "3";
  } else if (field.tag == "852" && ind1 >= '0' && ind1 <= '3') {
    text = Joined(TrimmedSubfield(field.text, 'h'), TrimmedSubfield(field.text, 'i'));
    // The first indicator of 852 already has the values of the scheme codes and is passed on as it
    // stands; type "2" gets into the list only this way.
    type = std::string(1, ind1);
  }
  // An empty type means a tag or indicator without a scheme here. Blank texts are left out too,
  // since EveryCallNumberGetsAKey takes an empty key for a failure.
  if (!type.empty() && !cataloging::TrimmedBlanks(text).empty()) {
    out.push_back({text, type, utf8, where + " " + field.tag});
  }
}

std::vector<CallNumber> CorpusCallNumbers() {
  const std::vector<fs::path> files = ListedIso2709Files(kCorpus);
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
  // that returns one.
  EXPECT_GT(files.size(), 250U) << "the corpus list of ISO 2709 files is missing or cut short";
  std::vector<CallNumber> numbers;
  for (const fs::path &file : files) {
    if (!fs::exists(file)) {
      ADD_FAILURE() << "corpus file missing: " << file;
      continue;
    }
    const std::string bytes = ReadFileBytes(file);
    for (std::string_view record : RecordsOf(bytes)) {
      record = WithoutFillerBefore(record);
      const std::vector<DirectoryField> fields = FieldsOrNone(record);
      // Position 9 of the MARC 21 leader is "a" for Unicode; any other value, or a record too
      // short to have the position, is taken as MARC-8.
      const bool utf8 = record.size() > 9 && record[9] == 'a';
      for (const DirectoryField &field : fields) {
        TakeCallNumbers(field, utf8, file.filename().string(), numbers);
      }
    }
  }
  return numbers;
}

// Reads the corpus on the first call and keeps the list for the process, so failures met while
// reading are reported in whichever test calls first and not again in the others.
const std::vector<CallNumber> &Numbers() {
  static const std::vector<CallNumber> numbers = CorpusCallNumbers();
  return numbers;
}

// The key as the record member gives it, with the form run directly too so that an error inside
// it shows instead of the member's "".
std::string KeyOf(const CallNumber &number) {
  static Utf8MarcRecordClass *const records[2] = {new Utf8MarcRecordClass, new Utf8MarcRecordClass};
  Utf8MarcRecordClass &record = *records[number.utf8 ? 1 : 0];
  record.CharacterSetOut(number.utf8 ? "U" : "M");
  cataloging::CallNumberTextMode mode;
  mode.utf8 = number.utf8;
  mode.variantSet = false;
  try {
    cataloging::CallNumberFilingForm(cataloging::CallNumberSchemeOf(number.type),
                                     record.SafeUCase(number.text), mode);
  } catch (const std::exception &error) {
    ADD_FAILURE() << number.where << " [" << number.text << "]: " << error.what();
  }
  return record.NormalizeCallNumber(number.text, number.type);
}

TEST(CallNumberCorpusTest, EveryCallNumberGetsAKey) {
  std::map<std::string, std::size_t> perType;
  for (const CallNumber &number : Numbers()) {
    ++perType[number.type];
    EXPECT_NE(KeyOf(number), "") << number.where << " type " << number.type << " [" << number.text
                                 << "]";
  }
  // Indexing the map gives zero for a type never seen, so a scheme that drops out of the corpus
  // fails here.
  for (const char *type : {"0", "1", "3"}) {
    EXPECT_GT(perType[type], 10U) << "too few call numbers of type " << type;
  }
}

// What Library::CallNumber::LC makes of each number: its normalized form, "-" when it does not
// read the number.
std::vector<std::string> PeerKeys(const std::vector<std::string> &numbers) {
  // Numbers go in and keys come back one per line in the same order, so the caller can pair them
  // by index. This needs numbers without line breaks, which the caller's filter on characters from
  // 0x20 up ensures.
  const std::string dir = ::testing::TempDir();
  const std::string input = dir + "call_numbers_peer.txt";
  {
    // The block ends the stream's life, which flushes and closes the file before Perl opens it.
    std::ofstream out(input, std::ios::binary);
    for (const std::string &number : numbers) {
      out << number << '\n';
    }
  }
  // The script stands in single quotes for the shell, so it uses q() and qq() in place of quote
  // marks. The "-" for an undefined or empty form keeps the output at one line per number.
  const std::string command =
      "perl -MLibrary::CallNumber::LC -ne 'chomp; my $n = Library::CallNumber::LC->new($_)"
      "->normalize; print defined $n && $n ne q() ? $n : q(-), qq(\\n)' < " +
      input;
  std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
  std::string output;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) {
    output.append(buffer.data(), n);
  }
  // Releasing the pointer keeps pclose from running twice and lets its exit status be read, which
  // the deleter would drop.
  const int status = pclose(pipe.release());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "perl with Library::CallNumber::LC did not run (" << command << ")";
  std::vector<std::string> keys;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    keys.push_back(line);
  }
  std::remove(input.c_str());
  return keys;
}

// The kinds of number whose place in the shelf order is knowingly not the peer's; "" for none.
std::string KnownDifference(const std::string &number) {
  static const std::regex numberAfterClass(R"(^[A-Z]{1,3} ?\d+(\.\d+)? +\d)");
  static const std::regex cutterAgainstCutter(R"(^[A-Z]{1,3} ?\d+(\.\d+)?.*[A-Z]\d+[A-Z])");
  static const std::regex longClassNumber(R"(^[A-Z]{1,3} ?\d{5,})");
  static const std::regex decimalAfterBlank(R"(^[A-Z]{1,3} ?\d+ +\.\d)");
  static const std::regex threeLetterCutter(R"(^[A-Z]{1,3} ?\d+(\.\d+)?.*[ .][A-Z][A-Za-z]{2}\d)");
  // The first pattern that matches gives the name, so their order affects only the label: "LOT
  // 10340 1999" also has a number after the class number, but is reported as a long class number.
  if (std::regex_search(number, longClassNumber)) {
    return "class number of five digits or more";
  }
  if (std::regex_search(number, decimalAfterBlank)) {
    return "class decimal after a blank";
  }
  if (std::regex_search(number, numberAfterClass)) {
    return "number right after the class number";
  }
  if (std::regex_search(number, cutterAgainstCutter)) {
    return "cutter written against the one before";
  }
  if (std::regex_search(number, threeLetterCutter)) {
    return "three-letter cutter";
  }
  return {};
}

TEST(CallNumberCorpusTest, LcKeysSortAsLibraryCallNumberLc) {
  static const std::regex lcShape(R"(^[A-Z]{1,3} ?\d)");
  std::set<std::string> distinct;
  for (const CallNumber &number : Numbers()) {
    // Printable ASCII reads the same in MARC-8 and UTF-8, so one record set to "M" can make all
    // the keys below, whatever record a number came from.
    const bool ascii = std::all_of(number.text.begin(), number.text.end(), [](char c) {
      return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80;
    });
    if (number.type == "0" && ascii && std::regex_search(number.text, lcShape)) {
      distinct.insert(number.text);
    }
  }
  const std::vector<std::string> texts(distinct.begin(), distinct.end());
  ASSERT_GT(texts.size(), 200U);
  const std::vector<std::string> peer = PeerKeys(texts);
  ASSERT_EQ(peer.size(), texts.size()) << "the peer did not answer every number";

  Utf8MarcRecordClass record;
  record.CharacterSetOut("M");
  struct Entry {
    std::string key;
    std::string peerKey;
    std::string text;
  };
  std::vector<Entry> entries;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (peer[i] != "-") {
      entries.push_back({record.NormalizeCallNumber(texts[i], "0"), peer[i], texts[i]});
    }
  }
  ASSERT_GT(entries.size(), 200U);
  std::sort(entries.begin(), entries.end(),
            [](const Entry &a, const Entry &b) { return a.key < b.key; });
  std::size_t known = 0;
  // Checking neighbours is enough: where no peer key is greater than the next, the whole run is in
  // the peer's order. Two equal keys leave their mutual order open, so such a pair is passed over.
  for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
    const Entry &a = entries[i];
    const Entry &b = entries[i + 1];
    if (a.key == b.key || a.peerKey <= b.peerKey) {
      continue;
    }
    // Either number of the pair may be the one filed differently, so the second is tried when the
    // first shows no known kind.
    std::string kind = KnownDifference(a.text);
    if (kind.empty()) {
      kind = KnownDifference(b.text);
    }
    if (kind.empty()) {
      ADD_FAILURE() << "[" << a.text << "] files before [" << b.text << "], the peer has it after";
    } else {
      ++known;
      std::printf("known difference (%s): [%s] before [%s]\n", kind.c_str(), a.text.c_str(),
                  b.text.c_str());
    }
  }
  RecordProperty("known_differences", static_cast<int>(known));
}

TEST(CallNumberCorpusTest, ThreeDigitDeweyClassesSortByValue) {
  static const std::regex threeDigits(R"(^\d{3}$)");
  std::vector<std::pair<std::string, int>> keys;
  for (const CallNumber &number : Numbers()) {
    if (number.type != "1") {
      continue;
    }
    std::string text = number.text;
    // The marks that divide a Dewey number are taken out only to find the bare class; KeyOf still
    // gets the number as recorded. What passes the pattern is exactly three digits, which stoi
    // accepts.
    std::erase_if(text, [](char c) { return c == '\'' || c == '/'; });
    if (std::regex_search(text, threeDigits)) {
      keys.emplace_back(KeyOf(number), std::stoi(text));
    }
  }
  ASSERT_GT(keys.size(), 10U);
  // Pairs sort by key and then by class, so entries with equal keys stand in rising class order
  // and do not fail the check.
  std::sort(keys.begin(), keys.end());
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    EXPECT_LE(keys[i].second, keys[i + 1].second)
        << "[" << keys[i].first << "] and [" << keys[i + 1].first << "]";
  }
}

} // namespace
} // namespace vellum
