// Over every ISO 2709 file of the corpus: each field of a record read that the record text written
// lacks is named on the error stream, and the fields named are all that it lacks.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "convert.h"
#include "support/corpus_list.h"
#include "vellumcrafter/utf8_vellumcrafter.h"

namespace vellum::cli {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = VELLUM_CORPUS_DIR;

// The number of whole entries in a record text's directory.
std::size_t WholeEntries(std::string_view text) {
  const std::size_t base = std::stoul(std::string(text.substr(12, 5)));
  return base > 25 ? (base - 25) / 12 : 0;
}

struct Warnings {
  std::map<long, std::size_t> wholeEntriesNamed; // by record number
  std::map<std::string, std::size_t> byReason;
};

// A reason with the numbers of the entry it quotes put as "N": the length that ends it, the start
// before its comma; each number a leader states and each it is made.
std::string WithoutNumbers(std::string reason) {
  for (const std::string_view quoted : {"gives the length ", "starts at ", "states, ", "made "}) {
    for (std::size_t at = reason.find(quoted); at != std::string::npos;
         at = reason.find(quoted, at + quoted.size())) {
      const std::size_t from = at + quoted.size();
      const std::size_t comma = reason.find_first_of(",:", from);
      reason.replace(from, comma == std::string::npos ? std::string::npos : comma - from, "N");
    }
  }
  // The octets by which a length misses the field's terminator, and those that a terminator
  // inside a field keeps and leaves out.
  for (const std::string_view counted :
       {"which ends ", "which runs ", "length ", "; the ", "kept, the "}) {
    if (const std::size_t at = reason.find(counted); at != std::string::npos) {
      const std::size_t from = at + counted.size();
      const std::size_t digits = reason.find_first_not_of("0123456789", from);
      if (digits != from)
        reason.replace(from, digits == std::string::npos ? std::string::npos : digits - from, "N");
    }
  }
  return reason;
}

// The warnings of a run on one file: how many whole entries each record's name, and how many
// name each reason (the numbers in a reason put as "N"). A field left out names its reason after
// "left out: "; a second 008 written over the first is an entry the text written lacks too. Any
// other warning (a field or record text mended) is counted whole, and names no entry.
Warnings WarningsOf(const std::string &err, const std::string &file) {
  Warnings warnings;
  const std::string prefix = file + ": record ";
  const std::string_view marker = ": warning: ";
  const std::string_view leftOut = " left out: ";
  const std::string_view writtenOver = "field 008 written over: ";
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t at = line.find(marker);
    if (!line.starts_with(prefix) || at == std::string::npos)
      continue;
    const std::string warning = line.substr(at + marker.size());
    const std::size_t reasonAt = warning.find(leftOut);
    const bool entryLacking = (warning.starts_with("field ") && reasonAt != std::string::npos &&
                               !warning.ends_with(" left out: its directory entry is cut short")) ||
                              warning.starts_with(writtenOver);
    if (entryLacking)
      ++warnings.wholeEntriesNamed[std::stol(line.substr(prefix.size()))];
    // The reason after "left out: ", or the warning after "field TAG ".
    const bool field = warning.starts_with("field ");
    ++warnings.byReason[WithoutNumbers(field && reasonAt != std::string::npos
                                           ? warning.substr(reasonAt + leftOut.size())
                                       : field ? warning.substr(10)
                                               : warning)];
  }
  return warnings;
}

TEST(ConvertFieldsCorpusTest, EveryFieldTheRecordTextWrittenLacksIsNamed) {
  const std::vector<test_support::ListedCorpusFile> listed =
      test_support::ListedCorpusFiles(kCorpus);
  ASSERT_GT(listed.size(), 250u) << "the corpus list was not read: " << kCorpus / "SOURCES.md";
  std::map<std::string, std::size_t> byReason;
  for (const test_support::ListedCorpusFile &file : listed) {
    SCOPED_TRACE(file.name);
    ConvertOptions options;
    options.files = {file.path.string()};
    std::ostringstream out;
    std::ostringstream err;
    RunConvert(options, out, err, false);
    const Warnings warnings = WarningsOf(err.str(), file.path.string());
    for (const auto &[reason, count] : warnings.byReason)
      byReason[reason] += count;
    // Each record read is loaded again as the tool loads it and its record text written; what
    // the text read has in whole entries beyond the text written is what the warnings name.
    Utf8Vellumcrafter object;
    object.CharacterSetIn("M");
    object.FileOpen(file.path.string());
    std::string record;
    long number = 0;
    while (object.FileReadNextRecord(record)) {
      ++number;
      if (record.size() < 24)
        continue;
      object.CharacterSetOut(record[9] == 'a' ? "U" : "M");
      object.MarcRecordIn(record);
      const std::string written = object.MarcRecordOut();
      if (written.empty())
        continue;
      const std::string read = record.substr(20, 2) == "45" ? record : object.MarcRecordIn();
      const auto named = warnings.wholeEntriesNamed.find(number);
      EXPECT_EQ(WholeEntries(read) - WholeEntries(written),
                named == warnings.wholeEntriesNamed.end() ? 0 : named->second)
          << "record " << number;
    }
    object.FileClose();
  }
  // The reasons the corpus shows, counted when the rule was made. Nineteen records (eight of
  // bu_bibs.mrc, four of openlibrary's, three of ruby-marc's, wronglen.mrc's, marc4j's error.mrc's
  // and pymarc's bad_subfield_code.dat's) have directories whose starts and lengths disagree with
  // their field terminators, which delimit as many fields as they have entries: their fields are
  // read between the terminators, and what the per-entry rules named in them before is named
  // once for the record (the counts below are those of the other records). The mended texts, and
  // most of the entries that point into the end of another field, are bu_bibs.mrc's sixteen records
  // whose UTF-8 lengths were counted in characters, kept now that the reader finds a record by its
  // text; nine of the tags that are not three digits are those of yaz/marc4.marc's Aleph record,
  // found behind the damaged front of its leader. Of the lengths that miss their field's
  // terminator, 201 run past it: 167 in those same records, 10 in two openlibrary records counted
  // the same way and 24 UNIMARC lengths one octet long in ruby-marc's cp866 files; 34 end on none
  // before the next field begins (29 in bu_bibs.mrc); 7 end short of it and are read on to it. The
  // one field terminator inside a field is one of bu_bibs.mrc's shifted entries. Ten fields hold a
  // subfield code from 80 up: A4, A7 and B9 in marc4j's not_unimarc_errors_3.mrc, C3 in
  // openlibrary's two poganuc records and in pymarc's bad_subfield_code.dat, E2 in traject's
  // bad_subfield_code.marc, E5 in the two 795s of yaz/marc2.marc (ISO 8859-1), EF in pymarc's
  // utf8_invalid.mrc. The sixteen records of pride-and-prejudice-with-many-errors.mrc whose leader
  // lacks an octet name none: no field ends on its terminator read from their base address, nor
  // from their directory's end, but their structure proves them from leader/23 on: a blank puts the
  // octet back. pymarc's bad_records.mrc holds two records whose base address (99937, 00000) their
  // structure contradicts.
  const std::map<std::string, std::size_t> expected = {
      {"cut short: a field terminator stands inside it; the N octets before it are kept, the N "
       "octets from there to the field's end are left out",
       1},
      {"kept as its directory entry gives it: the length N ends on no field terminator, and none "
       "stands before the next field begins",
       21},
      {"mended: its directory entry gives the length N, which ends N octet short of the field's "
       "terminator; the field is kept up to its terminator",
       1},
      {"mended: its directory entry gives the length N, which ends N octets short of the field's "
       "terminator; the field is kept up to its terminator",
       1},
      {"mended: its directory entry gives the length N, which runs N octets past the field's "
       "terminator; the field is kept up to its terminator",
       76},
      {"mended: a subfield delimiter stood among its indicators; its subfields begin there, and "
       "the indicators before it are filled out with blanks",
       4},
      {"written over: the text of the first 008 is lost, that of a second 008 is kept in its "
       "place",
       21},
      {"record text mended: the length its leader states, N, made N", 28},
      {"record text mended: its leader one octet short, its directory and fields whole: a blank "
       "put in at leader/23, the base address of data its leader states, N, made N, the length its "
       "leader states, N, made N",
       16},
      {"record text mended: the base address of data its leader states, N, made N: its fields end "
       "on their terminators read from its directory's end",
       2},
      {"record text mended: its directory's starts and lengths disagree with its field "
       "terminators, which delimit as many fields as it has entries: each field is read between "
       "its terminators",
       19},
      {"it holds nothing but its indicators", 21},
      {"its directory entry gives the length N", 4},
      {"its directory entry is cut short", 3},
      {"its directory entry points into the end of another field", 5},
      {"its directory entry starts at N, past the data", 1},
      {"its tag is not three digits", 92},
      {"holds a subfield code that is not ASCII, the octet A4, kept as it came", 1},
      {"holds a subfield code that is not ASCII, the octet A7, kept as it came", 1},
      {"holds a subfield code that is not ASCII, the octet B9, kept as it came", 1},
      {"holds a subfield code that is not ASCII, the octet C3, kept as it came", 3},
      {"holds a subfield code that is not ASCII, the octet E2, kept as it came", 1},
      {"holds a subfield code that is not ASCII, the octet E5, kept as it came", 2},
      {"holds a subfield code that is not ASCII, the character U+FFFD, kept as it came", 1},
  };
  EXPECT_EQ(byReason, expected);
}

// The displays show every field the store holds, those of indicators alone among them, so they
// name none of those as left out; record text and MARCXML, which cannot carry such a field, name
// each. Every other warning is the same whatever the form, but that of a subfield code: the
// file's UTF-8 records hold codes that begin no character, which record text keeps as they came
// and MARCXML writes as U+FFFD.
TEST(ConvertFieldsCorpusTest, OnlyTheFormsThatCannotCarryAFieldOfIndicatorsAloneNameIt) {
  const fs::path file = kCorpus / "records/marc4j/not_unimarc_errors_3.mrc";
  ASSERT_TRUE(fs::exists(file)) << file;
  constexpr std::string_view kIndicatorsAlone = " left out: it holds nothing but its indicators";
  const auto warningsOf = [&file, kIndicatorsAlone](const std::string &to, std::size_t &alone) {
    ConvertOptions options;
    options.to = to;
    options.files = {file.string()};
    std::ostringstream out;
    std::ostringstream err;
    RunConvert(options, out, err, false);
    std::string others;
    alone = 0;
    std::istringstream lines(err.str());
    for (std::string line; std::getline(lines, line);) {
      if (line.ends_with(kIndicatorsAlone))
        ++alone;
      else
        others += line + "\n";
    }
    return others;
  };
  std::size_t alone = 0;
  const std::string marc = warningsOf("marc", alone);
  EXPECT_EQ(alone, 12u);
  std::string codesInXml = marc;
  constexpr std::string_view kKept = ", kept as it came\n";
  for (std::size_t at = codesInXml.find(kKept); at != std::string::npos;
       at = codesInXml.find(kKept, at)) {
    constexpr std::string_view kInXml = ", which is no UTF-8 character, written as U+FFFD\n";
    codesInXml.replace(at, kKept.size(), kInXml);
    at += kInXml.size();
  }
  ASSERT_NE(codesInXml, marc);
  // The displays show no code that is not ASCII, and name none.
  const std::string none;
  const struct {
    const char *to;
    std::size_t alone;
    const std::string &others;
  } forms[] = {{"marcxml", 12, codesInXml}, {"raw", 0, none}, {"text", 0, none}};
  for (const auto &form : forms) {
    SCOPED_TRACE(form.to);
    EXPECT_EQ(warningsOf(form.to, alone), form.others);
    EXPECT_EQ(alone, form.alone);
  }
}

} // namespace
} // namespace vellum::cli
