// MADS of the authority records of the corpus: every record of the two authority files written as
// MADS and gathered into one collection per file; each collection is well-formed, and, moved to
// the MADS namespace, the MADS 1.0 schema accepts it but for the deviations the writer keeps on
// purpose; the heading texts and record identifiers agree with the LoC stylesheet's MADS of yaz's
// MARCXML of the same records, record for record, after canonical composition and blank folding.
// One yaz-marcdump and one xsltproc run per file, one xmllint run per check.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/composed_texts.h"
#include "support/peer_programs.h"
#include "support/scratch_folder.h"
#include "support/xml_tags.h"
#include "support/xml_unescape.h"
#include "vellumcrafter/utf8_vellumcrafter.h"

namespace vellum {
namespace {

namespace fs = std::filesystem;
using test_support::CommandOutput;

const fs::path kCorpus = VELLUM_CORPUS_DIR;

std::string Quoted(const fs::path &path) { return "'" + path.string() + "'"; }

// The compared texts of one mads element: item kind and leaf element ("authority/topic",
// "variant/namePart", "recordIdentifier"; the name and titleInfo wrappers left out), each with its
// texts in document order.
using MadsTexts = std::multimap<std::string, std::string>;

// The compared texts of each mads element of a document; namespace prefixes are ignored.
std::vector<MadsTexts> ReadMads(std::string_view document) {
  std::vector<MadsTexts> records;
  std::vector<std::string> path;
  const auto onTag = [&](const test_support::XmlTag &tag, std::string_view text) {
    if (!tag.end) {
      path.emplace_back(tag.name);
      if (path.size() == 2 && tag.name == "mads")
        records.emplace_back();
    }
    if (!tag.end && !tag.empty)
      return;
    // An empty element holds no text.
    const std::string_view content = tag.end ? text : "";
    if (!records.empty() && path.size() >= 4) {
      const std::string &item = path[2];
      const std::string &leaf = path.back();
      if ((item == "authority" || item == "related" || item == "variant") && leaf != "name" &&
          leaf != "titleInfo")
        records.back().emplace(item + "/" + path.back(), test_support::XmlUnescaped(content));
    }
    if (!records.empty() && path.size() == 4 && path[2] == "recordInfo" &&
        path[3] == "recordIdentifier")
      records.back().emplace("recordIdentifier", test_support::XmlUnescaped(content));
    if (!path.empty())
      path.pop_back();
  };
  test_support::WalkXmlTags(document, onTag, " \t\r\n/");
  return records;
}

// Without the final punctuation the stylesheet strips.
std::string WithoutEndPunctuation(std::string text) {
  while (!text.empty() && std::string_view(" /:;,.").find(text.back()) != std::string_view::npos)
    text.pop_back();
  return text;
}

// The document moved to the MADS namespace, with the record information's children in the MODS
// namespace, where the MADS schema takes them from.
std::string InMadsNamespace(std::string document) {
  const std::string mods = "xmlns=\"http://www.loc.gov/mods/v3\"";
  const std::size_t at = document.find(mods);
  if (at != std::string::npos)
    document.replace(
        at, mods.size(),
        "xmlns=\"http://www.loc.gov/mads/\" xmlns:mods=\"http://www.loc.gov/mods/v3\"");
  std::string moved;
  std::size_t from = 0;
  for (std::size_t start = document.find("<recordInfo>"); start != std::string::npos;
       start = document.find("<recordInfo>", from)) {
    const std::size_t end = document.find("</recordInfo>", start);
    if (end == std::string::npos)
      break;
    const std::size_t content = start + std::string_view("<recordInfo>").size();
    moved.append(document, from, content - from);
    for (std::size_t i = content; i < end; ++i) {
      moved += document[i];
      if (document[i] == '<')
        moved += document[i + 1] == '/' ? "/mods:" : "mods:";
      if (document[i] == '<' && document[i + 1] == '/')
        ++i;
    }
    from = end;
  }
  moved.append(document, from);
  return moved;
}

// The messages of one xmllint run, without the file names and line numbers.
std::vector<std::string> XmllintMessages(const std::string &options,
                                         const std::vector<fs::path> &docs) {
  std::string command = "XML_CATALOG_FILES=" + Quoted(kCorpus / "loc" / "catalog.xml") +
                        " xmllint --nonet --noout " + options;
  for (const fs::path &doc : docs)
    command += " " + Quoted(doc);
  int status = -1;
  const std::string out = CommandOutput(command + " 2>&1", status);
  std::vector<std::string> messages;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    for (const fs::path &doc : docs) {
      const std::string prefix = doc.string() + ":";
      if (line.starts_with(prefix)) {
        const std::size_t colon = line.find(": ", prefix.size());
        messages.push_back(colon == std::string::npos ? line : line.substr(colon + 2));
      }
    }
  }
  return messages;
}

class MadsCorpusTest : public test_support::ScratchFolderTest {};

TEST_F(MadsCorpusTest, AuthorityFilesValidateAndAgreeWithTheLocStylesheet) {
  VELLUM_NEED_PROGRAM("yaz-marcdump", "yaz");
  VELLUM_NEED_PROGRAM("xsltproc", "xsltproc");
  VELLUM_NEED_PROGRAM("xmllint", "libxml2-utils");
  VELLUM_NEED_PROGRAM("python3", "python3");
  const std::string stylesheet = Quoted(kCorpus / "loc" / "MARC21slim2MADS-1-0.xsl");
  const std::string catalog = "XML_CATALOG_FILES=" + Quoted(kCorpus / "loc" / "catalog.xml");

  Utf8Vellumcrafter object;
  std::vector<fs::path> documents;
  std::vector<fs::path> moved;
  // Per record and key: our texts and the stylesheet's.
  struct Compared {
    std::string where;
    std::string key;
    std::vector<std::string> ours;
    std::vector<std::string> theirs;
  };
  std::vector<Compared> compared;
  std::set<std::string> texts;
  std::size_t records = 0;
  for (const std::string name : {"records/evergreen/auth-subset100.mrc",
                                 "records/evergreen/nightwatch/authority-record.mrc"}) {
    SCOPED_TRACE(name);
    const fs::path file = kCorpus / name;
    ASSERT_TRUE(fs::exists(file)) << "corpus file missing";
    std::string head;
    std::string elements;
    std::string record;
    std::size_t read = 0;
    object.FileOpen(file.string());
    while (object.FileReadNextRecord(record)) {
      ++read;
      object.MarcRecordIn(record);
      ASSERT_TRUE(object.IsMarcErrorText().empty()) << "record " << read;
      const std::string document = object.XMLRecordOut(1);
      const std::size_t start = document.find("<mads>");
      const std::size_t end = document.rfind("</madsCollection>");
      ASSERT_TRUE(start != std::string::npos && end != std::string::npos) << document;
      if (head.empty())
        head = document.substr(0, start);
      elements += document.substr(start, end - start);
    }
    object.FileClose();
    ASSERT_GT(read, 0u);
    const std::string ours = head + elements + "</madsCollection>";
    const std::string base = fs::path(name).stem().string();
    documents.push_back(Write(base + ".mads.xml", ours));
    moved.push_back(Write(base + ".moved.xml", InMadsNamespace(ours)));

    int status = -1;
    const std::string theirs =
        CommandOutput("yaz-marcdump -i marc -o marcxml " + Quoted(file) + " 2>/dev/null | " +
                          catalog + " xsltproc --nonet " + stylesheet + " - 2>/dev/null",
                      status);
    ASSERT_EQ(status, 0) << "the stylesheet gave no MADS";
    const std::vector<MadsTexts> mine = ReadMads(ours);
    const std::vector<MadsTexts> loc = ReadMads(theirs);
    ASSERT_EQ(mine.size(), read);
    ASSERT_EQ(loc.size(), read);
    for (std::size_t r = 0; r < read; ++r) {
      ++records;
      std::set<std::string> keys;
      for (const auto &entry : mine[r])
        keys.insert(entry.first);
      for (const auto &entry : loc[r])
        keys.insert(entry.first);
      for (const std::string &key : keys) {
        Compared item{name + " record " + std::to_string(r + 1), key, {}, {}};
        for (auto [i, e] = mine[r].equal_range(key); i != e; ++i)
          item.ours.push_back(i->second);
        for (auto [i, e] = loc[r].equal_range(key); i != e; ++i)
          item.theirs.push_back(i->second);
        texts.insert(item.ours.begin(), item.ours.end());
        texts.insert(item.theirs.begin(), item.theirs.end());
        compared.push_back(std::move(item));
      }
    }
  }

  // Well-formed as written.
  for (const std::string &message : XmllintMessages("", documents))
    ADD_FAILURE() << message;

  // Valid once moved, but for the deviations kept on purpose, counted by kind.
  std::map<std::string, std::size_t> schemaKinds;
  for (const std::string &message :
       XmllintMessages("--schema " + Quoted(kCorpus / "loc" / "mads-1-0.xsd"), moved)) {
    if (message.find("validates") != std::string::npos ||
        message.find("fails to validate") != std::string::npos)
      continue;
    EXPECT_EQ(message.find("parser error"), std::string::npos) << message;
    ++schemaKinds[message];
  }
  // None: xmllint given the schema passes over the one-value schema location, and no heading of
  // these files has a title or part, which the writer puts straight into the item where the
  // schema wants them inside titleInfo.
  const std::map<std::string, std::size_t> kKnownSchemaKinds = {};
  EXPECT_EQ(schemaKinds, kKnownSchemaKinds);

  // The texts: composed, blanks folded.
  const std::map<std::string, std::string> composed = test_support::ComposedTexts(texts, folder_);
  const auto normal = [&](const std::string &text) {
    const auto found = composed.find(text);
    return test_support::FoldedBlanks(found == composed.end() ? text : found->second);
  };
  std::map<std::string, std::array<std::size_t, 5>> counts; // agree, punctuation, differ, ours
                                                            // only, theirs only
  std::map<std::string, std::vector<std::string>> samples;
  for (const Compared &item : compared) {
    std::vector<std::string> ours, theirs;
    for (const std::string &text : item.ours)
      ours.push_back(normal(text));
    for (const std::string &text : item.theirs)
      theirs.push_back(normal(text));
    std::array<std::size_t, 5> &count = counts[item.key];
    const auto pairOff = [&](auto same, std::size_t slot) {
      for (auto i = ours.begin(); i != ours.end();) {
        const auto found =
            std::find_if(theirs.begin(), theirs.end(), [&](const auto &t) { return same(t, *i); });
        if (found == theirs.end()) {
          ++i;
          continue;
        }
        ++count[slot];
        theirs.erase(found);
        i = ours.erase(i);
      }
    };
    pairOff([](const std::string &a, const std::string &b) { return a == b; }, 0);
    pairOff(
        [](const std::string &a, const std::string &b) {
          return WithoutEndPunctuation(a) == WithoutEndPunctuation(b);
        },
        1);
    const std::size_t pairs = std::min(ours.size(), theirs.size());
    count[2] += pairs;
    count[3] += ours.size() - pairs;
    count[4] += theirs.size() - pairs;
    for (std::size_t i = 0; i < std::max(ours.size(), theirs.size()); ++i)
      samples[item.key].push_back(item.where + ": ours \"" +
                                  (i < ours.size() ? ours[i] : "(none)") + "\" stylesheet \"" +
                                  (i < theirs.size() ? theirs[i] : "(none)") + "\"");
  }

  // The kinds of difference, by key: texts that differ, ours only, the stylesheet's only.
  // The stylesheet repeats a personal name heading's $a as a title of the heading.
  const std::map<std::string, std::array<std::size_t, 3>> kKnown = {
      {"authority/title", {0, 0, 17}},
      {"variant/title", {0, 0, 1}},
  };
  std::set<std::string> keys;
  for (const auto &[key, count] : counts)
    keys.insert(key);
  for (const auto &[key, count] : kKnown)
    keys.insert(key);
  for (const std::string &key : keys) {
    const auto found = kKnown.find(key);
    const std::array<std::size_t, 3> known =
        found == kKnown.end() ? std::array<std::size_t, 3>{} : found->second;
    const std::array<std::size_t, 5> &count = counts[key];
    const std::array<std::size_t, 3> seen = {count[2], count[3], count[4]};
    if (seen == known)
      continue;
    std::string shown;
    const std::vector<std::string> &list = samples[key];
    for (std::size_t i = 0; i < list.size() && i < 10; ++i)
      shown += "\n  " + list[i];
    ADD_FAILURE() << "{\"" << key << "\", {" << seen[0] << ", " << seen[1] << ", " << seen[2]
                  << "}},\n"
                  << key << ": " << seen[0] << " differ, " << seen[1] << " ours only, " << seen[2]
                  << " the stylesheet's only; expected " << known[0] << ", " << known[1] << ", "
                  << known[2] << shown;
  }

  std::cout << "MADS against the LoC stylesheet: " << records << " records\n";
  for (const auto &[kind, count] : schemaKinds)
    std::cout << "  schema deviation (" << count << "): " << kind << "\n";
  for (const std::string &key : keys) {
    const std::array<std::size_t, 5> &count = counts[key];
    std::cout << "  " << key << ": " << count[0] << " agree, " << count[1]
              << " agree but for end punctuation the stylesheet strips, " << count[2] << " differ, "
              << count[3] << " ours only, " << count[4] << " the stylesheet's only\n";
  }
}

} // namespace
} // namespace vellum
