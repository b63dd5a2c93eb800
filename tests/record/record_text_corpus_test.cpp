// Real record files written by others: every clean record loads and is written back with all its
// fields, stably; every broken file loads without harm.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "automation/utf8_marc_file.h"
#include "record/utf8_marc_record.h"
#include "support/preference_file.h"
#include "support/record_builders.h"

namespace vellum {
namespace {

namespace fs = std::filesystem;

using test_support::kFt;
using test_support::kSf;

fs::path CorpusRecords() { return fs::path(VELLUM_CORPUS_DIR) / "records"; }

std::vector<std::string> ReadRecords(const fs::path &path) {
  std::vector<std::string> records;
  Utf8MarcFileClass reader;
  reader.OpenFile(path.string());
  std::string record;
  while (reader.ReadNextRecord(record))
    records.push_back(record);
  return records;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  return text;
}

// One field as a load keeps its content, independent of what a load may change: subfields sorted,
// texts trimmed where the load trims them, empty subfields and text before the first delimiter
// left out, indicators other than digits and blanks read as blanks, a missing code as "9".
std::string ContentOfField(std::string tag, std::string_view body, std::size_t length008) {
  if (tag.starts_with("00")) {
    // A control field given as a subfield keeps only the subfield's text.
    if (!body.empty() && body.front() == kSf[0])
      body.remove_prefix(std::min<std::size_t>(2, body.size()));
    std::string text(body);
    if (tag == "008")
      text.resize(length008, ' ');
    return text.empty() ? std::string() : tag + "=" + text;
  }
  const std::size_t link = body.find(kSf + "6");
  if (tag != "880" && link != std::string_view::npos && body.substr(link + 2, 3) == tag) {
    tag = "880"; // a field whose $6 names its own tag is stored as its alternate-script form
  }
  std::string indicators(2, ' ');
  for (std::size_t i = 0; i < 2 && i < body.size(); ++i) {
    if ((body[i] >= '0' && body[i] <= '9') || body[i] == ' ')
      indicators[i] = body[i];
  }
  const bool trim = tag >= "011";
  std::vector<std::string> subfields;
  std::string_view rest = body.size() > 2 ? body.substr(2) : std::string_view();
  for (std::size_t at = rest.find(kSf[0]); at != std::string_view::npos;) {
    const std::size_t next = rest.find(kSf[0], at + 1);
    std::string_view subfield = rest.substr(
        at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1);
    std::string code = subfield.empty() ? "" : std::string(1, subfield.front());
    if (code.empty() || code == " ")
      code = "9";
    std::string_view text = subfield.empty() ? subfield : subfield.substr(1);
    if (trim)
      text = Trimmed(text);
    if (!text.empty())
      subfields.push_back(code + std::string(text));
    at = next;
  }
  if (subfields.empty())
    return {};
  std::sort(subfields.begin(), subfields.end());
  std::string content = tag + indicators;
  for (const std::string &subfield : subfields)
    content += kSf + subfield;
  return content;
}

// The contents of all fields of a record text, sorted; read with a parser of its own so the
// check does not lean on the code under test.
std::vector<std::string> ContentOfRecord(const std::string &text) {
  std::vector<std::string> fields;
  const std::size_t base = std::stoul(text.substr(12, 5));
  std::string data = text.substr(base, text.size() - 1 - base);
  const bool utf8 = text[9] == 'a';
  if (utf8) {
    // A UTF-8 load stores U+02BE as U+02BC.
    for (std::size_t at = data.find("\xCA\xBE"); at != std::string::npos;
         at = data.find("\xCA\xBE", at + 2)) {
      data[at + 1] = '\xBC';
    }
  }
  const std::size_t length008 =
      std::string_view("uvxy").find(text[6]) != std::string_view::npos ? 32 : 40;
  std::string fixedField; // the 008; a later one is written over the first from its start
  for (std::size_t at = 24; at + 12 < base; at += 12) {
    const std::string tag = text.substr(at, 3);
    const std::size_t length = std::stoul(text.substr(at + 3, 4));
    const std::size_t start = std::stoul(text.substr(at + 7, 5));
    std::string_view body = std::string_view(data).substr(start, length);
    if (!body.empty() && body.back() == kFt[0])
      body.remove_suffix(1);
    if (tag == "008" && !fixedField.empty()) {
      if (!body.empty() && body.size() <= 40)
        fixedField.replace(4, body.size(), body); // after "008="
      continue;
    }
    std::string content = ContentOfField(tag, body, length008);
    if (content.empty())
      continue;
    if (tag == "008") {
      fixedField = content;
    } else {
      fields.push_back(content);
    }
  }
  if (!fixedField.empty())
    fields.push_back(fixedField);
  std::sort(fields.begin(), fields.end());
  return fields;
}

// The first difference of two sorted lists, for the failure message.
std::string FirstDifference(const std::vector<std::string> &in,
                            const std::vector<std::string> &out) {
  std::vector<std::string> missing;
  std::vector<std::string> added;
  std::set_difference(in.begin(), in.end(), out.begin(), out.end(), std::back_inserter(missing));
  std::set_difference(out.begin(), out.end(), in.begin(), in.end(), std::back_inserter(added));
  return "missing: " + (missing.empty() ? std::string("-") : missing.front()) +
         "\nadded: " + (added.empty() ? std::string("-") : added.front());
}

TEST(RecordTextCorpusTest, CleanRecordsRoundTrip) {
  ASSERT_TRUE(fs::is_directory(CorpusRecords()))
      << "corpus folder missing: " << CorpusRecords() << " (set VELLUM_CORPUS_DIR)";
  std::vector<std::string> files = {
      // MARC-8
      "solrmarc/uva_001_2000.mrc",
      "evergreen/lul_fre_500.mrc",
      "solrmarc/specTestRecs.mrc",
      "evergreen/hebrew.marc",
      "pymarc/marc.dat",
      "marc-perl/MARC-Record/camel.usmarc",
      "catmandu-marc/camel.mrc",
      "file_marc/camel.mrc",
      // UTF-8
      "marc4j/065001035.mrc",
      "yaz/marccol1.u8.marc",
      "yaz/marccol5.u8.marc",
      "solrmarc/fields_700_4_samp.mrc",
      "traject/test_data.utf8.mrc",
      "marc4j/brkrtest_UTF8.mrc",
  };
  // The single-record files of this source that are structurally clean and canonical.
  for (const char *name : {"1733mmoiresdel00vill_meta.mrc",
                           "710_org_name_in_direct_order.mrc",
                           "830_series.mrc",
                           "880_Nihon_no_chasho.mrc",
                           "880_alternate_script.mrc",
                           "880_arabic_french_many_linkages.mrc",
                           "880_publisher_unlinked.mrc",
                           "880_table_of_contents.mrc",
                           "9999_sd_dates.mrc",
                           "9999_with_correct_date_in_260.mrc",
                           "add_book/coursepuremath00hardrich_meta.mrc",
                           "add_book/descendantsofhug00cham_meta.mrc",
                           "add_book/flatlandromanceo00abbouoft_meta.mrc",
                           "add_book/isbn_9781419594069_meta.mrc",
                           "add_book/nurembergwarcrim1997marr_meta.mrc",
                           "add_book/roadstogreatness00gall_meta.mrc",
                           "add_book/sexuallytransmit00egen_meta.mrc",
                           "add_book/treatiseonhistor00dixo_meta.mrc",
                           "add_book/v38.i37.records.utf8--16478504-1254",
                           "add_book/v39.i28.records.utf8--5362776-1764",
                           "add_book/v39.i34.records.utf8--186503-1413",
                           "bijouorannualofl1828cole_meta.mrc",
                           "bpl_0486266893.mrc",
                           "collingswood_520aa.mrc",
                           "collingswood_bad_008.mrc",
                           "cu31924091184469_meta.mrc",
                           "diebrokeradical400poll_meta.mrc",
                           "equalsign_title.mrc",
                           "flatlandromanceo00abbouoft_meta.mrc",
                           "henrywardbeecher00robauoft_meta.mrc",
                           "histoirereligieu05cr_meta.mrc",
                           "ithaca_college_75002321.mrc",
                           "lc_0444897283.mrc",
                           "lc_1416500308.mrc",
                           "lesnoirsetlesrou0000garl_meta.mrc",
                           "lincolncentenary00horn_meta.mrc",
                           "livrodostermosh00bragoog_meta.mrc",
                           "memoirsofjosephf00fouc_meta.mrc",
                           "merchantsfromcat00ben_meta.mrc",
                           "ocm00400866.mrc",
                           "onquietcomedyint00brid_meta.mrc",
                           "reprint_date_wrong_order.mrc",
                           "scrapbooksofmoun03tupp_meta.mrc",
                           "secretcodeofsucc00stjo_meta.mrc",
                           "talis_245p.mrc",
                           "talis_740.mrc",
                           "talis_856.mrc",
                           "talis_empty_245.mrc",
                           "talis_multi_work_tiles.mrc",
                           "talis_no_title.mrc",
                           "talis_no_title2.mrc",
                           "talis_see_also.mrc",
                           "talis_two_authors.mrc",
                           "test-publish-sn-sl-nd.mrc",
                           "test-publish-sn-sl.mrc",
                           "thewilliamsrecord_vol29b_meta.mrc",
                           "uoft_4351105_1626.mrc",
                           "warofrebellionco1473unit_meta.mrc",
                           "wwu_51323556.mrc",
                           "zweibchersatir01horauoft_meta.mrc"}) {
    files.push_back(std::string("openlibrary/") + name);
  }

  std::size_t total = 0;
  // Each record is held in the set it comes in, as it comes.
  const test_support::PreferenceFile keepAsTheyCome(test_support::kBypassDecomposition);
  Utf8MarcRecordClass record;
  for (const std::string &file : files) {
    SCOPED_TRACE(file);
    const fs::path path = CorpusRecords() / file;
    ASSERT_TRUE(fs::is_regular_file(path)) << "missing corpus file " << path;
    const std::vector<std::string> records = ReadRecords(path);
    EXPECT_FALSE(records.empty());
    for (std::size_t n = 0; n < records.size(); ++n) {
      SCOPED_TRACE("record " + std::to_string(n + 1));
      const std::string &in = records[n];
      record.CharacterSetOut(in.size() > 9 && in[9] == 'a' ? "U" : "V");
      record.MarcRecordIn(in);
      ASSERT_EQ(record.MarcRecordIn(), in) << record.IsMarcErrorText();
      const std::string out = record.MarcRecordOut();
      ASSERT_TRUE(record.IsMarc(out)) << record.IsMarcErrorText();
      // The leader comes back but for its numbers and leader/22-23.
      EXPECT_EQ(out.substr(5, 7), in.substr(5, 7));
      EXPECT_EQ(out.substr(17, 5), in.substr(17, 5));

      const std::vector<std::string> inFields = ContentOfRecord(in);
      const std::vector<std::string> outFields = ContentOfRecord(out);
      EXPECT_EQ(inFields, outFields) << FirstDifference(inFields, outFields);

      record.MarcRecordIn(out);
      EXPECT_EQ(record.MarcRecordOut(), out);
      ++total;
    }
  }
  EXPECT_GT(total, 2700u);
}

std::string WholeFile(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// A record text either is rejected with the reason, or loads and is written as valid record text
// (or not at all, when nothing in it can be written).
void ExpectRejectedOrSound(Utf8MarcRecordClass &record, const std::string &text) {
  record.MarcRecordIn(text);
  if (record.MarcRecordIn().empty()) {
    EXPECT_FALSE(record.IsMarcErrorText().empty());
    EXPECT_EQ(record.FldPointer(), -1);
    return;
  }
  const std::string out = record.MarcRecordOut();
  if (out.empty())
    return;
  EXPECT_TRUE(record.IsMarc(out)) << record.IsMarcErrorText();
  record.MarcRecordIn(out);
  EXPECT_EQ(record.MarcRecordIn(), out);
}

TEST(RecordTextCorpusTest, BrokenFilesLoadWithoutHarm) {
  ASSERT_TRUE(fs::is_directory(CorpusRecords()))
      << "corpus folder missing: " << CorpusRecords() << " (set VELLUM_CORPUS_DIR)";
  const char *files[] = {
      "pymarc/bad_records.mrc",
      "pymarc/bad_indicator.dat",
      "pymarc/bad_subfield_code.dat",
      "pymarc/bad_marc8_escape.dat",
      "marc-perl/MARC-Record/baddir.usmarc",
      "marc-perl/MARC-Record/badind.usmarc",
      "marc-perl/MARC-Record/badldr.usmarc",
      "file_marc/bad_example.mrc",
      "file_marc/bad_example2.mrc",
      "file_marc/wronglen.mrc",
      "marc4j/bad_leaders_10_11.mrc",
      "marc4j/bad_oversize_field_bad_directory.mrc",
      "marc4j/bad_too_long_plus_2.mrc",
      "marc4j/bad-characters-in-various-fields.mrc",
      "marc4j/samples/error.mrc",
      "marc4j/pride-and-prejudice-with-many-errors.mrc",
      "marc4j/not_unimarc_errors_3.mrc",
      "go-marc21/r0.mrc",
      "go-marc21/r1.mrc",
      "go-marc21/r2.mrc",
      "go-marc21/r3.mrc",
      "dnb-marc21-rs/invalid.mrc",
      "ruby-marc/utf8_with_bad_bytes.marc",
      "ruby-marc/marc_with_bad_utf8.utf8.marc",
      "traject/bad_utf_byte.utf8.marc",
      "traject/bad_subfield_code.marc",
      "marc4j/bad_hathi_records.mrc",
      "marc4j/datos-20161010-slice.mrc",
      "marc4j/008008027.mrc",
      "marc-perl/MARC-Record/filler.usmarc",
      "marc-perl/MARC-Record/cameleof.usmarc",
      "marc-perl/MARC-Record/sample1eof.usmarc",
      "catmandu-marc/bu_bibs.mrc",
      "openlibrary/lesabndioeinas00sche_meta.mrc",
      "openlibrary/poganucpeoplethe00stowuoft_meta.mrc",
      "openlibrary/upei_short_008.mrc",
      "openlibrary/wrapped_lines.mrc",
      // Directory not in data order, and leaders whose entry map is not "4500".
      "marc4j/unordered-directory-entries.mrc",
      "evergreen/auth-1066.mrc",
      "evergreen/oss.marc",
  };
  Utf8MarcRecordClass record;
  std::size_t loaded = 0;
  std::size_t rejected = 0;
  for (const char *file : files) {
    SCOPED_TRACE(file);
    const fs::path path = CorpusRecords() / file;
    ASSERT_TRUE(fs::is_regular_file(path)) << "missing corpus file " << path;
    for (const std::string &text : ReadRecords(path)) {
      ExpectRejectedOrSound(record, text);
      ++(record.MarcRecordIn().empty() ? rejected : loaded);
    }
    // The whole file as one text: its directory, if any, points anywhere.
    ExpectRejectedOrSound(record, WholeFile(path));
  }
  EXPECT_GT(loaded, 1000u);
  EXPECT_GT(rejected, 0u);
}

// Records of several groups read by one object, as a conversion of several files reads them:
// after the authority records, each file's records come out as from an object that read that
// file alone (books with 880 fields, Hebrew and Arabic ones among them).
TEST(RecordTextCorpusTest, RecordsComeOutAlikeAfterAuthorityRecords) {
  const std::vector<std::string> authorities =
      ReadRecords(CorpusRecords() / "evergreen/auth-subset100.mrc");
  ASSERT_FALSE(authorities.empty());
  for (const char *file : {"solrmarc/uva_001-200.mrc", "yaz/marc12.marc", "traject/hebrew880s.marc",
                           "openlibrary/880_arabic_french_many_linkages.mrc"}) {
    SCOPED_TRACE(file);
    const std::vector<std::string> records = ReadRecords(CorpusRecords() / file);
    ASSERT_FALSE(records.empty());
    // Held in UTF-8, as a conversion holds them: the Persian record is translated field by field.
    Utf8MarcRecordClass alone;
    Utf8MarcRecordClass after;
    alone.CharacterSetOut("U");
    after.CharacterSetOut("U");
    for (const std::string &text : authorities)
      after.MarcRecordIn(text);
    ASSERT_EQ(after.MarcRecordFormat(), "A");
    std::size_t differing = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
      alone.MarcRecordIn(records[i]);
      after.MarcRecordIn(records[i]);
      if (after.MarcRecordOut() != alone.MarcRecordOut() && differing++ == 0)
        ADD_FAILURE() << "record " << i + 1 << " comes out otherwise after authority records";
    }
    EXPECT_EQ(differing, 0u);
  }
}

// Every record comes out of an object that read the records before it as from a new object that
// reads it alone: with the built-in rules, and with an empty order folder, whose groups take the
// built-in rules at the load of their first record (MARC-8 and UTF-8 books, a map file).
TEST(RecordTextCorpusTest, EveryRecordComesOutAsReadAlone) {
  const fs::path empty =
      fs::temp_directory_path() / ("vellum_empty_order_folder_" + std::to_string(::getpid()));
  fs::create_directories(empty);
  for (const char *file : {"solrmarc/uva_001-200.mrc", "evergreen/lul_fre_100.mrc",
                           "pymarc/marc.dat", "yaz/marccol5.u8.marc", "evergreen/map_data.mrc"}) {
    const std::vector<std::string> records = ReadRecords(CorpusRecords() / file);
    ASSERT_FALSE(records.empty()) << file;
    for (const std::string &folder : {std::string(), empty.string()}) {
      SCOPED_TRACE(std::string(file) + (folder.empty() ? "" : ", an empty order folder"));
      Utf8MarcRecordClass inSequence;
      inSequence.FldOrderFolder(folder);
      std::size_t differing = 0;
      for (std::size_t i = 0; i < records.size(); ++i) {
        Utf8MarcRecordClass alone;
        alone.FldOrderFolder(folder);
        alone.MarcRecordIn(records[i]);
        inSequence.MarcRecordIn(records[i]);
        if (inSequence.MarcRecordOut() != alone.MarcRecordOut() && differing++ == 0)
          ADD_FAILURE() << "record " << i + 1 << " comes out otherwise after the records before it";
      }
      EXPECT_EQ(differing, 0u);
    }
  }
  fs::remove_all(empty);
}

} // namespace
} // namespace vellum
