// Dublin Core in RDF and OAI Dublin Core of the French bibliographic records of the Evergreen
// sample file: every document is well-formed, every OAI document valid against the OAI Dublin
// Core schema (a fixture written from its published rules), and the title, creator, date and
// language texts agree with the LoC stylesheets' output over yaz's MARCXML of the same records,
// but for kinds of difference the writer makes on purpose, counted and pinned. One yaz-marcdump
// run, one xsltproc run per stylesheet, one xmllint run per form.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/composed_texts.h"
#include "support/peer_programs.h"
#include "support/scratch_folder.h"
#include "support/xml_unescape.h"

namespace vellum {
namespace {

namespace fs = std::filesystem;
using test_support::CommandOutput;

const fs::path kCorpus = VELLUM_CORPUS_DIR;
const fs::path kSchema =
    fs::path(VELLUM_TEST_DATA_DIR).parent_path() / "fixtures" / "oai_dc" / "oai_dc.xsd";

std::string Quoted(const fs::path &path) { return "'" + path.string() + "'"; }

// The compared elements.
const std::array<std::string_view, 4> kCompared = {"dc:title", "dc:creator", "dc:date",
                                                   "dc:language"};

// One record's texts by element name ("dc:contributor" kept too, to explain creators).
using DcTexts = std::multimap<std::string, std::string>;

// The texts of the Dublin Core elements of each record: a record starts at each start tag named
// `recordTag` (the whole text is one record when `recordTag` is empty).
std::vector<DcTexts> ReadRecords(std::string_view document, std::string_view recordTag) {
  std::vector<std::string_view> parts;
  if (recordTag.empty()) {
    parts.push_back(document);
  } else {
    // The next start tag with exactly that name, at or after `from`.
    const std::string start = "<" + std::string(recordTag);
    const auto next = [&](std::size_t from) {
      for (std::size_t at = document.find(start, from); at != std::string_view::npos;
           at = document.find(start, at + 1)) {
        const std::size_t after = at + start.size();
        if (after < document.size() && (document[after] == '>' || document[after] == ' '))
          return at;
      }
      return std::string_view::npos;
    };
    for (std::size_t at = next(0); at != std::string_view::npos;) {
      const std::size_t end = next(at + 1);
      parts.push_back(document.substr(at, end == std::string_view::npos ? end : end - at));
      at = end;
    }
  }
  std::vector<DcTexts> records;
  for (const std::string_view part : parts) {
    DcTexts texts;
    for (const std::string_view name :
         {"dc:title", "dc:creator", "dc:contributor", "dc:date", "dc:language"}) {
      const std::string open = "<" + std::string(name);
      const std::string close = "</" + std::string(name) + ">";
      for (std::size_t at = part.find(open); at != std::string_view::npos;
           at = part.find(open, at + 1)) {
        const char after = at + open.size() < part.size() ? part[at + open.size()] : '\0';
        if (after != '>' && after != ' ')
          continue;
        const std::size_t textStart = part.find('>', at) + 1;
        const std::size_t end = part.find(close, textStart);
        if (end == std::string_view::npos)
          break;
        texts.emplace(std::string(name),
                      test_support::XmlUnescaped(part.substr(textStart, end - textStart)));
      }
    }
    records.push_back(std::move(texts));
  }
  return records;
}

// The words of a text, blanks folded.
std::vector<std::string> Words(const std::string &text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  std::string word;
  while (in >> word)
    words.push_back(word);
  return words;
}

// Whether the words of `part` occur in `whole` in the same order.
bool WordsWithin(const std::string &part, const std::string &whole) {
  const std::vector<std::string> inner = Words(part);
  const std::vector<std::string> outer = Words(whole);
  std::size_t at = 0;
  for (const std::string &word : outer) {
    if (at < inner.size() && inner[at] == word)
      ++at;
  }
  return !inner.empty() && at == inner.size();
}

// The kinds of difference, by the relation of our text to the stylesheet's.
enum Kind : std::size_t {
  kAgree,           // equal after NFC and blank folding
  kOursHoldsMore,   // the stylesheet's words in ours: subfields it leaves out are taken here
  kTheirsHoldsMore, // ours in the stylesheet's: it takes subfields left out here
  kContributor,     // a stylesheet creator that is a contributor here (7XX)
  kDiffer,          // paired texts otherwise different
  kOursOnly,
  kTheirsOnly,
  kKinds
};
constexpr std::array<const char *, kKinds> kKindNames = {"agree",
                                                         "ours hold more subfields",
                                                         "the stylesheet's hold more subfields",
                                                         "contributor here",
                                                         "differ",
                                                         "ours only",
                                                         "the stylesheet's only"};

using Counts = std::array<std::size_t, kKinds>;

class DublinCoreCorpusTest : public test_support::ScratchFolderTest {};

TEST_F(DublinCoreCorpusTest, FrenchRecordsAreValidAndAgreeWithTheLocStylesheets) {
  VELLUM_NEED_PROGRAM("yaz-marcdump", "yaz");
  VELLUM_NEED_PROGRAM("xsltproc", "xsltproc");
  VELLUM_NEED_PROGRAM("xmllint", "libxml2-utils");
  VELLUM_NEED_PROGRAM("python3", "python3");
  const fs::path file = kCorpus / "records" / "evergreen" / "lul_fre_100.mrc";
  ASSERT_TRUE(fs::exists(file)) << file;
  ASSERT_TRUE(fs::exists(kSchema)) << kSchema;

  std::ifstream in(file, std::ios::binary);
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<DcTexts> rdf, oai;
  std::vector<fs::path> rdfFiles, oaiFiles;
  std::size_t number = 0;
  for (std::size_t at = 0; at < content.size();) {
    const std::size_t end = std::min(content.find('\x1D', at), content.size() - 1) + 1;
    const std::string text = content.substr(at, end - at);
    at = end;
    if (text.find_first_not_of("\r\n") == std::string::npos)
      continue;
    ++number;
    Utf8MarcRecordClass record;
    record.MarcRecordIn(text);
    ASSERT_EQ(record.MarcRecordFormat(), "B") << "record " << number;
    const std::string rdfDocument = record.XMLRecordOut(2);
    const std::string oaiDocument = record.XMLRecordOut(4);
    rdf.push_back(ReadRecords(rdfDocument, "").front());
    oai.push_back(ReadRecords(oaiDocument, "").front());
    rdfFiles.push_back(Write("rdf" + std::to_string(number) + ".xml", rdfDocument));
    oaiFiles.push_back(Write("oai" + std::to_string(number) + ".xml", oaiDocument));
  }
  ASSERT_EQ(number, 100u);

  // Well-formed (the DTD is not fetched), and the OAI documents valid.
  int status = -1;
  std::string command = "xmllint --nonet --noout";
  for (const fs::path &path : rdfFiles)
    command += " " + Quoted(path);
  std::string out = CommandOutput(command + " 2>&1", status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out, "");
  command = "xmllint --nonet --noout --schema " + Quoted(kSchema);
  for (const fs::path &path : oaiFiles)
    command += " " + Quoted(path);
  out = CommandOutput(command + " 2>&1", status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 100) << out; // "... validates" each

  // The stylesheets over yaz's MARCXML (the file's records are MARC-8).
  const fs::path marcxml = folder_ / "records.xml";
  CommandOutput("yaz-marcdump -i marc -o marcxml -f MARC-8 -t UTF-8 " + Quoted(file) + " > " +
                    Quoted(marcxml) + " 2>/dev/null",
                status);
  ASSERT_EQ(status, 0);
  const auto transformed = [&](const char *stylesheet) {
    int code = -1;
    const std::string result = CommandOutput(
        "XML_CATALOG_FILES=" + Quoted(kCorpus / "loc" / "catalog.xml") + " xsltproc --nonet " +
            Quoted(kCorpus / "loc" / stylesheet) + " " + Quoted(marcxml) + " 2>/dev/null",
        code);
    EXPECT_EQ(code, 0) << stylesheet;
    return result;
  };
  const std::vector<DcTexts> rdfLoc =
      ReadRecords(transformed("MARC21slim2RDFDC.xsl"), "rdf:Description");
  const std::vector<DcTexts> oaiLoc = ReadRecords(transformed("MARC21slim2OAIDC.xsl"), "oai_dc:dc");
  ASSERT_EQ(rdfLoc.size(), rdf.size());
  ASSERT_EQ(oaiLoc.size(), oai.size());

  std::set<std::string> all;
  for (const std::vector<DcTexts> *records :
       std::array<const std::vector<DcTexts> *, 4>{&rdf, &oai, &rdfLoc, &oaiLoc}) {
    for (const DcTexts &texts : *records) {
      for (const auto &[name, text] : texts)
        all.insert(text);
    }
  }
  const std::map<std::string, std::string> composed = test_support::ComposedTexts(all, folder_);
  const auto normal = [&](const std::string &text) {
    const auto found = composed.find(text);
    const std::vector<std::string> words = Words(found == composed.end() ? text : found->second);
    std::string folded;
    for (const std::string &word : words)
      folded += (folded.empty() ? "" : " ") + word;
    return folded;
  };

  // Per form and element, each text of ours paired with one of the stylesheet's: equal texts
  // first, then texts one of which holds the other's words.
  std::map<std::string, Counts> seen;
  std::map<std::string, std::vector<std::string>> samples;
  const auto compare = [&](const std::string &form, const std::vector<DcTexts> &ours,
                           const std::vector<DcTexts> &theirs) {
    for (std::size_t r = 0; r < ours.size(); ++r) {
      std::vector<std::string> contributors;
      for (auto [i, e] = ours[r].equal_range("dc:contributor"); i != e; ++i)
        contributors.push_back(normal(i->second));
      for (const std::string_view name : kCompared) {
        const std::string key = form + " " + std::string(name);
        Counts &counts = seen[key];
        std::vector<std::string> mine, loc;
        for (auto [i, e] = ours[r].equal_range(std::string(name)); i != e; ++i)
          mine.push_back(normal(i->second));
        for (auto [i, e] = theirs[r].equal_range(std::string(name)); i != e; ++i)
          loc.push_back(normal(i->second));
        const auto pairOff = [&](Kind kind, auto related) {
          for (auto i = mine.begin(); i != mine.end();) {
            const auto found = std::find_if(loc.begin(), loc.end(),
                                            [&](const std::string &t) { return related(*i, t); });
            if (found == loc.end()) {
              ++i;
              continue;
            }
            if (kind != kAgree)
              samples[key + " " + kKindNames[kind]].push_back("record " + std::to_string(r + 1) +
                                                              ": ours \"" + *i +
                                                              "\" stylesheet \"" + *found + "\"");
            ++counts[kind];
            loc.erase(found);
            i = mine.erase(i);
          }
        };
        pairOff(kAgree, [](const std::string &o, const std::string &t) { return o == t; });
        pairOff(kOursHoldsMore,
                [](const std::string &o, const std::string &t) { return WordsWithin(t, o); });
        pairOff(kTheirsHoldsMore,
                [](const std::string &o, const std::string &t) { return WordsWithin(o, t); });
        if (name == "dc:creator") {
          for (auto t = loc.begin(); t != loc.end();) {
            const bool contributor =
                std::any_of(contributors.begin(), contributors.end(), [&](const std::string &c) {
                  return c == *t || WordsWithin(c, *t) || WordsWithin(*t, c);
                });
            if (!contributor) {
              ++t;
              continue;
            }
            ++counts[kContributor];
            t = loc.erase(t);
          }
        }
        const std::size_t pairs = std::min(mine.size(), loc.size());
        counts[kDiffer] += pairs;
        counts[kOursOnly] += mine.size() - pairs;
        counts[kTheirsOnly] += loc.size() - pairs;
        for (std::size_t i = 0; i < std::max(mine.size(), loc.size()); ++i)
          samples[key + (i < pairs ? " differ" : " only")].push_back(
              "record " + std::to_string(r + 1) + ": ours \"" +
              (i < mine.size() ? mine[i] : "(none)") + "\" stylesheet \"" +
              (i < loc.size() ? loc[i] : "(none)") + "\"");
      }
    }
  };
  compare("rdf", rdf, rdfLoc);
  compare("oai", oai, oaiLoc);

  // The counts, pinned: any change fails. The causes, by element:
  // - title: the first 245 with every lower-case subfield here (its $c, $n, $p included), the
  //   stylesheet's $a $b $f $g $h $k of every 245; 130, 240, 246, 730, 740 titles only here;
  // - creator: 1XX only here, the stylesheet's 7XX are contributors here; the stylesheet takes
  //   every subfield, digit-coded ones ($4, $0, ...) included;
  // - date: 008/07-10 always (RDF) or without 260 $c (OAI), 260 $g and 533 $d only here; the
  //   first 260's $c joined in one line here, every 260 $c apart in the stylesheet's;
  // - language: 546 and the first 041 in pieces of three only here, 008/35-37 in both.
  const std::map<std::string, Counts> kKnown = {
      {"oai dc:creator", {98, 0, 0, 15, 0, 0, 0}},  {"oai dc:date", {100, 0, 0, 0, 0, 0, 0}},
      {"oai dc:language", {100, 0, 0, 0, 0, 0, 0}}, {"oai dc:title", {8, 92, 0, 0, 0, 4, 0}},
      {"rdf dc:creator", {98, 0, 0, 15, 0, 0, 0}},  {"rdf dc:date", {100, 0, 0, 0, 0, 100, 0}},
      {"rdf dc:language", {100, 0, 0, 0, 0, 0, 0}}, {"rdf dc:title", {8, 92, 0, 0, 0, 4, 0}},
  };
  for (const auto &[key, counts] : seen) {
    const auto found = kKnown.find(key);
    const Counts known = found == kKnown.end() ? Counts{} : found->second;
    if (counts == known)
      continue;
    std::string shown = "{\"" + key + "\", {";
    for (std::size_t k = 0; k < kKinds; ++k)
      shown += (k == 0 ? "" : ", ") + std::to_string(counts[k]);
    shown += "}},";
    for (const auto &[sampleKey, list] : samples) {
      if (!sampleKey.starts_with(key))
        continue;
      for (std::size_t i = 0; i < list.size() && i < 4; ++i)
        shown += "\n  " + sampleKey + ": " + list[i];
    }
    ADD_FAILURE() << shown;
  }
  std::cout << "Dublin Core against the LoC stylesheets: " << number << " records\n";
  for (const auto &[key, counts] : seen) {
    std::cout << "  " << key << ":";
    for (std::size_t k = 0; k < kKinds; ++k)
      std::cout << (k == 0 ? " " : ", ") << counts[k] << " " << kKindNames[k];
    std::cout << "\n";
  }
}

} // namespace
} // namespace vellum
