// `vellumcrafter convert` with its default character sets over the corpus's ISO 2709 files: each
// record written as it is when named in its own set, the MARC-8 symbols of the MARCXML document
// as yaz gives them, and every character of the UTF-8 files in the document.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "convert.h"
#include "support/composed_texts.h"
#include "support/corpus_list.h"
#include "support/marc_fields.h"
#include "support/peer_programs.h"
#include "support/utf8_text.h"
#include "support/xml_tags.h"
#include "support/xml_unescape.h"

namespace vellum::cli {
namespace {

namespace fs = std::filesystem;
using test_support::ListedCorpusFile;

const fs::path kCorpus = VELLUM_CORPUS_DIR;

struct Conversion {
  std::string out;
  std::string err;
  // The records written, by their number in the file (from 1): those not named as rejected.
  std::map<std::size_t, std::string_view> records;
};

// Converts one file with the options; for record text, each record written is found by its
// number, counting those named as rejected.
Conversion Convert(const fs::path &file, const std::string &to, const std::string &charsetIn = "",
                   const std::string &charsetOut = "") {
  ConvertOptions options;
  options.to = to;
  if (!charsetIn.empty())
    options.charsetIn = charsetIn;
  options.charsetOut = charsetOut;
  options.files = {file.string()};
  std::ostringstream out;
  std::ostringstream err;
  RunConvert(options, out, err, false);
  return {out.str(), err.str(), {}};
}

void FindRecords(Conversion &run, const fs::path &file) {
  std::set<std::size_t> rejected;
  const std::string prefix = file.string() + ": record ";
  std::istringstream lines(run.err);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(prefix) && line.find(" rejected: ") != std::string::npos)
      rejected.insert(std::stoul(line.substr(prefix.size())));
  }
  const std::string_view out = run.out;
  std::size_t number = 1;
  for (std::size_t at = 0; at + 5 <= out.size(); ++number) {
    while (rejected.contains(number))
      ++number;
    const std::size_t length = std::stoul(std::string(out.substr(at, 5)));
    ASSERT_GT(length, 0u);
    run.records[number] = out.substr(at, length);
    at += length;
  }
}

// The files the two tests below walk are taken in groups of about the same weight, each group a
// test of its own, so that the groups can run side by side.
constexpr std::size_t kGroups = 8;

class ConvertCharsetsCorpusTest : public ::testing::TestWithParam<std::size_t> {};

// The MARC-8 and UTF-8 records each group writes as when their own set is named at least (Group1
// to Group8); together more than 4000 and 2000.
constexpr std::array<std::size_t, kGroups> kMarc8RecordsByGroup = {2006, 14, 1019, 610,
                                                                   210,  79, 118,  298};
constexpr std::array<std::size_t, kGroups> kUtf8RecordsByGroup = {4,   40,  23,   28,
                                                                  419, 528, 1152, 140};

// Without a set named, a MARC-8 record comes out as `--charset-in M --charset-out M` writes it and
// a UTF-8 record as `--charset-in U --charset-out U` does, in every file, mixed ones too.
TEST_P(ConvertCharsetsCorpusTest, EachRecordIsWrittenAsWhenItsOwnSetIsNamed) {
  const std::vector<ListedCorpusFile> listed = test_support::ListedCorpusFiles(kCorpus);
  ASSERT_GT(listed.size(), 250u) << "the corpus list was not read: " << kCorpus / "SOURCES.md";
  std::size_t files = 0, marc8 = 0, utf8 = 0, mixed = 0;
  const std::vector<ListedCorpusFile> group =
      test_support::GroupedByWeight(listed, kGroups).at(GetParam());
  for (const ListedCorpusFile &file : group) {
    SCOPED_TRACE(file.name);
    Conversion defaults = Convert(file.path, "marc");
    Conversion asMarc8 = Convert(file.path, "marc", "M", "M");
    Conversion asUtf8 = Convert(file.path, "marc", "U", "U");
    for (Conversion *run : {&defaults, &asMarc8, &asUtf8})
      FindRecords(*run, file.path);
    ++files;
    std::set<bool> sets;
    for (const auto &[number, record] : defaults.records) {
      const bool isUtf8 = record[9] == 'a';
      sets.insert(isUtf8);
      ++(isUtf8 ? utf8 : marc8);
      const auto &named = (isUtf8 ? asUtf8 : asMarc8).records;
      const auto found = named.find(number);
      if (found == named.end() || found->second != record)
        ADD_FAILURE() << "record " << number << " (" << (isUtf8 ? "UTF-8" : "MARC-8")
                      << ") differs from the run that names its set";
    }
    mixed += sets.size() == 2;
  }
  EXPECT_GE(marc8, kMarc8RecordsByGroup.at(GetParam()));
  EXPECT_GE(utf8, kUtf8RecordsByGroup.at(GetParam()));
  std::cout << "convert with its defaults, group " << GetParam() + 1 << ": " << files << " files ("
            << mixed << " mixed), " << marc8 << " MARC-8 records as with M in and out, " << utf8
            << " UTF-8 records as with U in and out\n";
}

// The symbols of standard MARC-8 that the "V" variant reads otherwise.
const char *const kSymbols[] = {"\xC2\xA9", "\xE2\x84\x97", "\xE2\x84\x93", "\xC3\x9F",
                                "\xE2\x82\xAC"};
const char *const kSymbolNames[] = {"copyright", "sound recording copyright", "script l", "eszett",
                                    "euro"};

std::size_t Occurrences(std::string_view text, std::string_view what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos;
       at = text.find(what, at + what.size()))
    ++count;
  return count;
}

// The MARC-8 files whose symbol counts differ from yaz's for a reason of the file: their octets
// are not standard MARC-8, or records of them are refused.
const std::set<std::string> kNotStandardMarc8 = {
    "records/catmandu-marc/bu_bibs.mrc",    // UTF-8 under a blank leader/09; 16 refused
    "records/evergreen/FSL.marc",           // UTF-8 under a blank leader/09
    "records/pymarc/1251.dat",              // Windows-1251
    "records/pymarc/bad_subfield_code.dat", // UTF-8 under a blank leader/09; refused
    "records/openlibrary/lesabndioeinas00sche_meta.mrc",           // UTF-8 under blank; refused
    "records/openlibrary/new_poganucpeoplethe00stowuoft_meta.mrc", // refused
    "records/openlibrary/poganucpeoplethe00stowuoft_meta.mrc",     // refused
};

// The MARC-8 files of the list but those not standard MARC-8.
std::vector<ListedCorpusFile> StandardMarc8Files(const std::vector<ListedCorpusFile> &listed) {
  std::vector<ListedCorpusFile> files;
  std::copy_if(listed.begin(), listed.end(), std::back_inserter(files),
               [](const ListedCorpusFile &file) {
                 return file.marc8 && !kNotStandardMarc8.contains(file.name);
               });
  return files;
}

// The copyright signs each group's documents hold at least (Group1 to Group8); together more than
// none.
constexpr std::array<std::size_t, kGroups> kCopyrightsByGroup = {0, 1, 0, 1, 1, 5, 2, 4};

// `--to marcxml` of every MARC-8 file writes the symbols of standard MARC-8 as yaz reads them.
TEST_P(ConvertCharsetsCorpusTest, MarcXmlWritesTheMarc8SymbolsAsYazDoes) {
  VELLUM_NEED_PROGRAM("yaz-marcdump", "yaz");
  const std::vector<ListedCorpusFile> listed = test_support::ListedCorpusFiles(kCorpus);
  ASSERT_GT(listed.size(), 250u);
  std::size_t files = 0;
  std::size_t totals[std::size(kSymbols)] = {};
  const std::vector<ListedCorpusFile> group =
      test_support::GroupedByWeight(StandardMarc8Files(listed), kGroups).at(GetParam());
  for (const ListedCorpusFile &file : group) {
    SCOPED_TRACE(file.name);
    ++files;
    const std::string ours = Convert(file.path, "marcxml").out;
    int status = -1;
    const std::string yaz =
        test_support::CommandOutput("yaz-marcdump -i marc -o marcxml -f MARC-8 -t UTF-8 '" +
                                        file.path.string() + "' 2>/dev/null",
                                    status);
    for (std::size_t s = 0; s < std::size(kSymbols); ++s) {
      const std::size_t count = Occurrences(ours, kSymbols[s]);
      EXPECT_EQ(count, Occurrences(yaz, kSymbols[s])) << kSymbolNames[s];
      totals[s] += count;
    }
  }
  std::cout << "MARCXML of " << files << " MARC-8 files against yaz, group " << GetParam() + 1
            << ":";
  for (std::size_t s = 0; s < std::size(kSymbols); ++s)
    std::cout << " " << kSymbolNames[s] << " " << kSymbols[s] << " " << totals[s] << ";";
  std::cout << "\n";
  EXPECT_GE(totals[0], kCopyrightsByGroup.at(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Files, ConvertCharsetsCorpusTest,
                         ::testing::Range<std::size_t>(0, kGroups),
                         [](const ::testing::TestParamInfo<std::size_t> &info) {
                           return "Group" + std::to_string(info.param + 1);
                         });

std::size_t Sum(const std::array<std::size_t, kGroups> &floors) {
  return std::accumulate(floors.begin(), floors.end(), std::size_t{0});
}

// Each file either test walks is in one of its groups and one only, the files left out as not
// standard MARC-8 are MARC-8 files of the list, and the groups' floors together meet the corpus's:
// more than 4000 MARC-8 and 2000 UTF-8 records, and some copyright sign.
TEST(ConvertCharsetsCorpusGroupsTest, GroupsHoldEachWalkedFileOnceAndMeetTheCorpusFloors) {
  const std::vector<ListedCorpusFile> listed = test_support::ListedCorpusFiles(kCorpus);
  ASSERT_GT(listed.size(), 250u) << "the corpus list was not read: " << kCorpus / "SOURCES.md";
  const std::vector<ListedCorpusFile> standard = StandardMarc8Files(listed);
  for (const std::vector<ListedCorpusFile> *walked : {&listed, &standard}) {
    SCOPED_TRACE(walked == &listed ? "every listed file" : "the standard MARC-8 files");
    std::multiset<std::string> grouped;
    for (const std::vector<ListedCorpusFile> &group :
         test_support::GroupedByWeight(*walked, kGroups)) {
      EXPECT_FALSE(group.empty());
      for (const ListedCorpusFile &file : group)
        grouped.insert(file.name);
    }
    std::multiset<std::string> names;
    for (const ListedCorpusFile &file : *walked)
      names.insert(file.name);
    EXPECT_EQ(grouped, names);
  }
  std::set<std::string> marc8;
  for (const ListedCorpusFile &file : listed) {
    if (file.marc8)
      marc8.insert(file.name);
  }
  for (const std::string &name : kNotStandardMarc8)
    EXPECT_TRUE(marc8.contains(name)) << name;
  EXPECT_GT(Sum(kMarc8RecordsByGroup), 4000u);
  EXPECT_GT(Sum(kUtf8RecordsByGroup), 2000u);
  EXPECT_GT(Sum(kCopyrightsByGroup), 0u);
}

// The non-ASCII characters of a text: well-formed ones only, U+FFFD (what the writer puts for an
// invalid sequence) left out.
void CountCharacters(std::string_view text, std::map<char32_t, std::size_t> &counts) {
  char32_t codePoint = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = test_support::WellFormedCharacterAt(text, at, codePoint);
    if (length > 1 && codePoint != 0xFFFD)
      ++counts[codePoint];
    at += length == 0 ? 1 : length;
  }
}

// Every character of the UTF-8 files' records reaches the MARCXML document, compared after NFC.
// Two changes are made on purpose: the load turns U+02BE into U+02BC in every UTF-8 record, and
// the document writes U+2070 as U+00B0.
TEST(ConvertCharsetsCorpusTest, MarcXmlOfUtf8FilesHoldsEveryCharacter) {
  VELLUM_NEED_PROGRAM("python3", "python3");
  const std::vector<ListedCorpusFile> listed = test_support::ListedCorpusFiles(kCorpus);
  ASSERT_GT(listed.size(), 250u);
  struct Texts {
    std::string name;
    std::vector<std::string> input;
    std::vector<std::string> document;
  };
  std::vector<Texts> all;
  std::set<std::string> distinct;
  for (const ListedCorpusFile &file : listed) {
    if (file.marc8 || !file.clean)
      continue;
    Texts texts{file.name, {}, {}};
    const std::string bytes = test_support::ReadFileBytes(file.path);
    for (std::string_view record : test_support::RecordsOf(bytes)) {
      for (const test_support::DirectoryField &field :
           test_support::FieldsOrNone(test_support::WithoutFillerBefore(record)))
        texts.input.push_back(field.text);
    }
    const std::string document = Convert(file.path, "marcxml").out;
    test_support::WalkXmlTags(
        document, [&](const test_support::XmlTag &tag, std::string_view text) {
          if (tag.end && (tag.name == "subfield" || tag.name == "controlfield"))
            texts.document.push_back(test_support::XmlUnescaped(text));
        });
    distinct.insert(texts.input.begin(), texts.input.end());
    distinct.insert(texts.document.begin(), texts.document.end());
    all.push_back(std::move(texts));
  }
  const fs::path folder =
      fs::temp_directory_path() / ("vellum_charsets_corpus_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::map<std::string, std::string> composed = test_support::ComposedTexts(distinct, folder);
  fs::remove_all(folder);
  const auto counted = [&composed](const std::vector<std::string> &texts) {
    std::map<char32_t, std::size_t> counts;
    for (const std::string &text : texts) {
      const auto found = composed.find(text);
      CountCharacters(found == composed.end() ? text : found->second, counts);
    }
    return counts;
  };
  std::size_t characters = 0, halfRings = 0, superscriptZeros = 0;
  for (const Texts &texts : all) {
    SCOPED_TRACE(texts.name);
    std::map<char32_t, std::size_t> input = counted(texts.input);
    const std::map<char32_t, std::size_t> document = counted(texts.document);
    for (const auto &[from, to] : {std::pair<char32_t, char32_t>{0x2BE, 0x2BC}, {0x2070, 0xB0}}) {
      if (const auto found = input.find(from); found != input.end()) {
        (from == 0x2BE ? halfRings : superscriptZeros) += found->second;
        input[to] += found->second;
        input.erase(found);
      }
    }
    for (const auto &[codePoint, count] : input) {
      characters += count;
      const auto found = document.find(codePoint);
      EXPECT_EQ(found == document.end() ? 0 : found->second, count)
          << "U+" << std::hex << std::uppercase << static_cast<unsigned long>(codePoint);
    }
  }
  EXPECT_GT(characters, 10000u);
  std::cout << "MARCXML of " << all.size() << " UTF-8 files: " << characters
            << " non-ASCII characters of the input in the documents after NFC (U+02BE as U+02BC: "
            << halfRings << ", U+2070 as U+00B0: " << superscriptZeros << ")\n";
}

} // namespace
} // namespace vellum::cli
