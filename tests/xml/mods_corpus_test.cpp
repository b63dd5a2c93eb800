// MODS of the bibliographic records of the clean corpus files (those the MARCXML corpus test
// compares with yaz): every document is well-formed; the MODS 3.2 schema accepts it but for the
// deviations the writer makes on purpose; and on the elements both writers fill from the same
// fields its texts agree with the LoC stylesheet's MODS of yaz's MARCXML of the same records, but
// for differences of kinds the writer makes on purpose, counted and printed. One yaz-marcdump and
// one xsltproc run per file, one xmllint run for all the documents.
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
#include "support/corpus_list.h"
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

std::string FlatName(std::string name) {
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

// ---------------------------------------------------------------------------------------------
// The compared texts of a MODS document

// The elements compared, by their path below `mods` and the attributes that tell them apart; the
// key names both.
std::string KeyOf(const std::vector<std::string> &path,
                  const std::vector<std::map<std::string, std::string>> &attributes) {
  if (path.size() < 3 || path[0] != "modsCollection" || path[1] != "mods")
    return "";
  const auto attribute = [&](std::size_t level, const char *name) -> std::string {
    const auto found = attributes[level].find(name);
    return found == attributes[level].end() ? "" : found->second;
  };
  const std::size_t depth = path.size() - 2;
  const std::string &top = path[2];
  const std::string &leaf = path.back();
  if (top == "titleInfo" && depth == 2 && (leaf == "title" || leaf == "nonSort")) {
    const std::string type = attribute(2, "type");
    return "titleInfo" + (type.empty() ? "" : "[" + type + "]") + "/" + leaf;
  }
  if (top == "name" && depth == 2 && leaf == "namePart") {
    const std::string type = attribute(3, "type");
    if (type.empty() || type == "date")
      return type.empty() ? "name/namePart" : "name/namePart[date]";
    return "";
  }
  if (top == "typeOfResource" && depth == 1)
    return top;
  if (top == "originInfo" && depth == 3 && leaf == "placeTerm" && attribute(4, "type") == "code")
    return "originInfo/place/placeTerm[code]";
  if (top == "originInfo" && depth == 2) {
    if (leaf == "dateIssued")
      return attribute(3, "encoding") == "marc" ? "originInfo/dateIssued[marc]" : "";
    if (leaf == "issuance" || leaf == "publisher" || leaf == "edition")
      return "originInfo/" + leaf;
  }
  if (top == "language" && depth == 2 && leaf == "languageTerm")
    return "language/languageTerm";
  if (top == "physicalDescription" && depth == 2) {
    if (leaf == "extent")
      return "physicalDescription/extent";
    if (leaf == "form" && attribute(3, "authority") == "marcform")
      return "physicalDescription/form[marcform]";
  }
  if (top == "note" && depth == 1 && attribute(2, "type") == "statement of responsibility")
    return "note[statement of responsibility]";
  if (top == "subject") {
    if (depth == 2 && (leaf == "topic" || leaf == "geographic" || leaf == "geographicCode"))
      return "subject/" + leaf;
    if (depth == 3 && path[3] == "name" && leaf == "namePart" && attribute(4, "type").empty())
      return "subject/name/namePart";
    return "";
  }
  if (top == "classification" && depth == 1) {
    const std::string authority = attribute(2, "authority");
    return authority == "lcc" || authority == "ddc" ? "classification[" + authority + "]" : "";
  }
  if (top == "relatedItem" && depth == 3 && attribute(2, "type") == "series" &&
      path[3] == "titleInfo" && leaf == "title")
    return "relatedItem[series]/titleInfo/title";
  if (top == "identifier" && depth == 1) {
    const std::string type = attribute(2, "type");
    return type == "isbn" || type == "issn" || type == "lccn" ? "identifier[" + type + "]" : "";
  }
  if (top == "location" && depth == 2 && leaf == "url")
    return "location/url";
  if (top == "accessCondition" && depth == 1)
    return "accessCondition";
  if (top == "recordInfo" && depth == 2 &&
      (leaf == "recordContentSource" || leaf == "recordCreationDate" ||
       leaf == "recordChangeDate" || leaf == "recordIdentifier"))
    return "recordInfo/" + leaf;
  return "";
}

// Each `mods` element's compared texts, by key, in document order.
using ModsTexts = std::multimap<std::string, std::string>;

std::vector<ModsTexts> ReadMods(std::string_view document) {
  std::vector<ModsTexts> records;
  std::vector<std::string> path;
  std::vector<std::map<std::string, std::string>> attributes;
  test_support::WalkXmlTags(document, [&](const test_support::XmlTag &tag, std::string_view text) {
    if (!tag.end) {
      path.emplace_back(tag.name);
      attributes.push_back(test_support::XmlTagAttributes(tag.text));
      if (path.size() == 2 && tag.name == "mods")
        records.emplace_back();
    }
    if (!tag.end && !tag.empty)
      return;
    // An empty element holds no text.
    const std::string_view content = tag.end ? text : "";
    if (!records.empty() && !path.empty()) {
      const std::string key = KeyOf(path, attributes);
      if (!key.empty())
        records.back().emplace(key, test_support::XmlUnescaped(content));
      if (key == "recordInfo/recordIdentifier") {
        const auto source = attributes.back().find("source");
        if (source != attributes.back().end())
          records.back().emplace("recordInfo/recordIdentifier[source]", source->second);
      }
    }
    if (!path.empty()) {
      path.pop_back();
      attributes.pop_back();
    }
  });
  return records;
}

// Blanks collapsed, and " /:;,." stripped from the end.
std::string Collapsed(const std::string &text) {
  std::string out = test_support::FoldedBlanks(text);
  while (!out.empty() && std::string_view(" /:;,.").find(out.back()) != std::string_view::npos)
    out.pop_back();
  return out;
}

// Without ASCII punctuation, and with blanks collapsed again.
std::string Unpunctuated(const std::string &text) {
  std::string out;
  for (const char c : text) {
    if (std::string_view("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~").find(c) == std::string_view::npos)
      out += c;
    else
      out += ' ';
  }
  return Collapsed(out);
}

// Numeric character references the record holds decoded, and the ligature and double tilde marks
// dropped: the record's halves U+FE20-FE23 against the stylesheet's U+0360 and U+0361.
std::string WithoutMarksAndReferences(const std::string &text) {
  // A last reference whose ";" the punctuation strip took.
  const std::size_t last = text.rfind("&#");
  const bool cutReference = last != std::string::npos && text.find(';', last) == std::string::npos;
  std::string out = test_support::XmlUnescaped(cutReference ? text + ";" : text);
  for (const std::string_view mark :
       {"\xEF\xB8\xA0", "\xEF\xB8\xA1", "\xEF\xB8\xA2", "\xEF\xB8\xA3", "\xCD\xA0", "\xCD\xA1"}) {
    for (std::size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at))
      out.erase(at, mark.size());
  }
  return Unpunctuated(out);
}

// ---------------------------------------------------------------------------------------------
// xmllint

std::map<std::string, std::vector<std::string>> XmllintMessages(const std::vector<fs::path> &docs) {
  std::string command = "XML_CATALOG_FILES=" + Quoted(kCorpus / "loc" / "catalog.xml") +
                        " xmllint --nonet --noout --schema " +
                        Quoted(kCorpus / "loc" / "mods-3-2.xsd");
  for (const fs::path &doc : docs)
    command += " " + Quoted(doc);
  int status = -1;
  const std::string out = CommandOutput(command + " 2>&1", status);
  std::map<std::string, std::vector<std::string>> messages;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    for (const fs::path &doc : docs) {
      const std::string prefix = doc.string() + ":";
      if (line.starts_with(prefix)) {
        const std::size_t colon = line.find(": ", prefix.size());
        messages[doc.string()].push_back(colon == std::string::npos ? line
                                                                    : line.substr(colon + 2));
      }
    }
  }
  return messages;
}

// A schema error without the value quoted in it.
std::string ErrorKind(std::string message) {
  for (const std::string_view marker : {std::string_view("The value '"), std::string_view(": '")}) {
    const std::size_t at = message.find(marker);
    if (at != std::string::npos) {
      const std::size_t end = message.find('\'', at + marker.size());
      if (end != std::string::npos)
        message.erase(at + marker.size(), end - at - marker.size());
    }
  }
  return message;
}

// The schema deviations the writer makes on purpose, each by pieces of the validator's message.
bool IsDeliberateDeviation(const std::string &message) {
  const auto has = [&](std::string_view piece) { return message.find(piece) != std::string::npos; };
  const auto on = [&](std::string_view element, std::string_view attribute) {
    return has(std::string("{http://www.loc.gov/mods/v3}") + std::string(element) +
               "', attribute '" + std::string(attribute) + "'");
  };
  // namePart of type "code" and "affiliation"
  if (on("namePart", "type") && (has("'code'") || has("'affiliation'")))
    return true;
  // the sound recording types with blanks around the hyphen
  if (has("{http://www.loc.gov/mods/v3}typeOfResource'") && has("'sound recording - "))
    return true;
  // xlink:simplelink on abstract and tableOfContents, xlink:simpleLink on note
  if (on("abstract", "{http://www.w3.org/1999/xlink}simplelink") ||
      on("tableOfContents", "{http://www.w3.org/1999/xlink}simplelink") ||
      on("note", "{http://www.w3.org/1999/xlink}simpleLink"))
    return true;
  // in related items: title, partNumber and a text-holding name directly in relatedItem (490,
  // 534, 711 and 811, 730), physicalDescription and identifier inside titleInfo (740, 830),
  // internetMediaType directly in relatedItem (856), an abbreviated titleInfo nested in titleInfo
  // (linking entries)
  for (const char *element : {"title", "partNumber", "titleInfo", "physicalDescription",
                              "identifier", "internetMediaType"}) {
    if (has(std::string("Element '{http://www.loc.gov/mods/v3}") + element +
            "': This element is not expected."))
      return true;
  }
  if (has("Element '{http://www.loc.gov/mods/v3}name': Character content other than whitespace"))
    return true;
  // role type="text" and type="code" holding text, in subject names and after a 630's titleInfo
  if (on("role", "type"))
    return true;
  // a TAB label as displayLabel where the schema takes none
  for (const char *element :
       {"subTitle", "partNumber", "partName", "extent", "genre", "targetAudience"}) {
    if (on(element, "displayLabel"))
      return true;
  }
  return false;
}

// The clean files are checked in groups of about the same weight, each group a test of its own, so
// that the groups can run side by side.
constexpr std::size_t kGroups = 8;

class ModsCorpusTest : public test_support::ScratchFolderTest,
                       public ::testing::WithParamInterface<std::size_t> {};

// Counts of differences by compared element.
using KnownCounts = std::map<std::string, std::array<std::size_t, 3>>;

// What the stylesheet and the writer fill differently on purpose, by element: texts that differ,
// texts only the writer has, texts only the stylesheet has. Any change fails.
// The causes, largest first: the stylesheet leaves out an 008 Date 1 equal to its 260 $c date;
// titles take $h here; the stylesheet writes every 245, 250, 245 $c and 260 $b, the writer the
// first; the stylesheet adds 041 languages beside 008's and cuts 041 text every three
// characters; it writes a type q date twice; serials get no form of item here, other formats
// "print" where the stylesheet gives none; two 008s (the first blank) read apart; the
// stylesheet's uniform titles and 246s take $f; corporate $e is a name part here; conference $n
// stays in the name here; 246 second indicator 1 is "translated" here; UNIMARC records; numeric
// character references kept as text here; a record without 008 gets empty codes here.
// With subjects, classification, related items, identifiers, location, access conditions and
// record information: series $v is a partNumber here, part of the title there; the stylesheet
// writes an empty recordContentSource for a 040 without $a, an 856 $u as an identifier of type
// "uri" (location/url here), an untraced 490 as type "series" (no type here), each 050 $a apart,
// a 440 starting with $6 with its title, empty lccn and accessCondition elements, a 022 $y or $l
// as an ISSN and a 043 $b; and two 008s or two 001s are read apart.
const KnownCounts kKnown = {
    {"accessCondition", {0, 0, 1}},
    {"classification[lcc]", {34, 0, 35}},
    {"identifier[issn]", {0, 0, 3}},
    {"identifier[lccn]", {0, 0, 21}},
    {"location/url", {0, 206, 0}},
    {"recordInfo/recordContentSource", {0, 0, 603}},
    {"recordInfo/recordCreationDate", {0, 12, 21}},
    {"recordInfo/recordIdentifier", {0, 0, 1}},
    {"relatedItem[series]/titleInfo/title", {734, 0, 112}},
    {"subject/geographic", {2, 0, 0}},
    {"subject/geographicCode", {0, 0, 1}},
    {"language/languageTerm", {4, 14, 217}},
    {"name/namePart", {26, 35, 2}},
    {"note[statement of responsibility]", {0, 0, 86}},
    {"originInfo/dateIssued[marc]", {0, 3070, 98}},
    {"originInfo/edition", {0, 1, 96}},
    {"originInfo/place/placeTerm[code]", {0, 34, 0}},
    {"originInfo/publisher", {0, 0, 172}},
    {"physicalDescription/form[marcform]", {0, 85, 91}},
    {"titleInfo/nonSort", {2, 0, 1}},
    {"titleInfo/title", {271, 0, 4}},
    {"titleInfo[abbreviated]/title", {17, 0, 0}},
    {"titleInfo[alternative]/title", {7, 0, 10}},
    {"titleInfo[translated]/title", {12, 10, 0}},
    {"titleInfo[uniform]/title", {43, 0, 0}},
    {"typeOfResource", {0, 0, 1}},
};

// The same counts by group of files (Group1 to Group8); they add up to the ones above.
const std::array<KnownCounts, kGroups> kKnownByGroup = {{
    {
        {"classification[lcc]", {20, 0, 21}},
        {"identifier[lccn]", {0, 0, 20}},
        {"language/languageTerm", {1, 0, 95}},
        {"location/url", {0, 3, 0}},
        {"name/namePart", {19, 12, 0}},
        {"note[statement of responsibility]", {0, 0, 1}},
        {"originInfo/dateIssued[marc]", {0, 1120, 31}},
        {"originInfo/publisher", {0, 0, 104}},
        {"physicalDescription/form[marcform]", {0, 6, 58}},
        {"recordInfo/recordContentSource", {0, 0, 4}},
        {"relatedItem[series]/titleInfo/title", {412, 0, 75}},
        {"titleInfo/title", {49, 0, 0}},
        {"titleInfo[alternative]/title", {3, 0, 2}},
        {"titleInfo[translated]/title", {0, 2, 0}},
        {"titleInfo[uniform]/title", {28, 0, 0}},
    },
    {
        {"language/languageTerm", {0, 1, 4}},
        {"location/url", {0, 1, 0}},
        {"name/namePart", {0, 0, 1}},
        {"originInfo/dateIssued[marc]", {0, 830, 17}},
        {"originInfo/place/placeTerm[code]", {0, 1, 0}},
        {"originInfo/publisher", {0, 0, 4}},
        {"physicalDescription/form[marcform]", {0, 2, 3}},
        {"recordInfo/recordContentSource", {0, 0, 15}},
        {"recordInfo/recordCreationDate", {0, 1, 0}},
        {"recordInfo/recordIdentifier", {0, 0, 1}},
        {"relatedItem[series]/titleInfo/title", {151, 0, 0}},
        {"subject/geographicCode", {0, 0, 1}},
        {"titleInfo/nonSort", {0, 0, 1}},
        {"titleInfo/title", {3, 0, 2}},
    },
    {
        {"language/languageTerm", {1, 1, 5}},
        {"location/url", {0, 5, 0}},
        {"name/namePart", {1, 5, 0}},
        {"originInfo/dateIssued[marc]", {0, 461, 4}},
        {"originInfo/place/placeTerm[code]", {0, 1, 0}},
        {"originInfo/publisher", {0, 0, 4}},
        {"physicalDescription/form[marcform]", {0, 4, 4}},
        {"recordInfo/recordContentSource", {0, 0, 477}},
        {"recordInfo/recordCreationDate", {0, 1, 0}},
        {"relatedItem[series]/titleInfo/title", {40, 0, 0}},
        {"titleInfo/nonSort", {1, 0, 0}},
        {"titleInfo/title", {8, 0, 1}},
        {"titleInfo[alternative]/title", {1, 0, 1}},
        {"titleInfo[translated]/title", {0, 1, 0}},
    },
    {
        {"classification[lcc]", {9, 0, 9}},
        {"identifier[lccn]", {0, 0, 1}},
        {"language/languageTerm", {0, 9, 80}},
        {"location/url", {0, 67, 0}},
        {"name/namePart", {0, 4, 0}},
        {"note[statement of responsibility]", {0, 0, 6}},
        {"originInfo/dateIssued[marc]", {0, 261, 0}},
        {"originInfo/place/placeTerm[code]", {0, 9, 0}},
        {"originInfo/publisher", {0, 0, 17}},
        {"physicalDescription/form[marcform]", {0, 38, 2}},
        {"recordInfo/recordContentSource", {0, 0, 11}},
        {"recordInfo/recordCreationDate", {0, 8, 0}},
        {"relatedItem[series]/titleInfo/title", {31, 0, 16}},
        {"titleInfo/nonSort", {1, 0, 0}},
        {"titleInfo/title", {55, 0, 0}},
        {"titleInfo[abbreviated]/title", {17, 0, 0}},
        {"titleInfo[alternative]/title", {0, 0, 2}},
        {"titleInfo[translated]/title", {0, 2, 0}},
        {"titleInfo[uniform]/title", {4, 0, 0}},
    },
    {
        {"classification[lcc]", {4, 0, 4}},
        {"identifier[issn]", {0, 0, 3}},
        {"language/languageTerm", {0, 0, 9}},
        {"location/url", {0, 9, 0}},
        {"name/namePart", {4, 0, 0}},
        {"originInfo/dateIssued[marc]", {0, 135, 4}},
        {"originInfo/place/placeTerm[code]", {0, 20, 0}},
        {"originInfo/publisher", {0, 0, 17}},
        {"physicalDescription/form[marcform]", {0, 0, 11}},
        {"recordInfo/recordContentSource", {0, 0, 2}},
        {"recordInfo/recordCreationDate", {0, 0, 20}},
        {"relatedItem[series]/titleInfo/title", {43, 0, 5}},
        {"titleInfo/title", {4, 0, 0}},
        {"titleInfo[alternative]/title", {3, 0, 0}},
        {"titleInfo[uniform]/title", {9, 0, 0}},
    },
    {
        {"classification[lcc]", {1, 0, 1}},
        {"language/languageTerm", {1, 2, 17}},
        {"location/url", {0, 53, 0}},
        {"name/namePart", {1, 6, 0}},
        {"originInfo/dateIssued[marc]", {0, 51, 4}},
        {"originInfo/place/placeTerm[code]", {0, 1, 0}},
        {"originInfo/publisher", {0, 0, 1}},
        {"physicalDescription/form[marcform]", {0, 2, 1}},
        {"recordInfo/recordContentSource", {0, 0, 4}},
        {"recordInfo/recordCreationDate", {0, 1, 0}},
        {"relatedItem[series]/titleInfo/title", {13, 0, 5}},
        {"titleInfo/title", {69, 0, 1}},
        {"titleInfo[alternative]/title", {0, 0, 2}},
        {"titleInfo[translated]/title", {0, 2, 0}},
    },
    {
        {"accessCondition", {0, 0, 1}},
        {"language/languageTerm", {0, 0, 6}},
        {"location/url", {0, 59, 0}},
        {"name/namePart", {1, 4, 1}},
        {"originInfo/dateIssued[marc]", {0, 82, 8}},
        {"originInfo/publisher", {0, 0, 8}},
        {"physicalDescription/form[marcform]", {0, 31, 9}},
        {"recordInfo/recordContentSource", {0, 0, 2}},
        {"relatedItem[series]/titleInfo/title", {32, 0, 3}},
        {"titleInfo/title", {66, 0, 0}},
        {"titleInfo[alternative]/title", {0, 0, 2}},
        {"titleInfo[translated]/title", {12, 2, 0}},
        {"titleInfo[uniform]/title", {1, 0, 0}},
        {"typeOfResource", {0, 0, 1}},
    },
    {
        {"language/languageTerm", {1, 1, 1}},
        {"location/url", {0, 9, 0}},
        {"name/namePart", {0, 4, 0}},
        {"note[statement of responsibility]", {0, 0, 79}},
        {"originInfo/dateIssued[marc]", {0, 130, 30}},
        {"originInfo/edition", {0, 1, 96}},
        {"originInfo/place/placeTerm[code]", {0, 2, 0}},
        {"originInfo/publisher", {0, 0, 17}},
        {"physicalDescription/form[marcform]", {0, 2, 3}},
        {"recordInfo/recordContentSource", {0, 0, 88}},
        {"recordInfo/recordCreationDate", {0, 1, 1}},
        {"relatedItem[series]/titleInfo/title", {12, 0, 8}},
        {"subject/geographic", {2, 0, 0}},
        {"titleInfo/title", {17, 0, 0}},
        {"titleInfo[alternative]/title", {0, 0, 1}},
        {"titleInfo[translated]/title", {0, 1, 0}},
        {"titleInfo[uniform]/title", {1, 0, 0}},
    },
}};

// One compared text of one record that the other writer does not have.
struct Leftover {
  std::string file;
  std::string where;
  std::string key;
  std::vector<std::string> ours;
  std::vector<std::string> theirs;
};

TEST_P(ModsCorpusTest, CleanFilesValidateAndAgreeWithTheLocStylesheet) {
  VELLUM_NEED_PROGRAM("yaz-marcdump", "yaz");
  VELLUM_NEED_PROGRAM("xsltproc", "xsltproc");
  VELLUM_NEED_PROGRAM("xmllint", "libxml2-utils");
  VELLUM_NEED_PROGRAM("python3", "python3");
  const std::vector<test_support::ListedCorpusFile> listed =
      test_support::ListedCorpusFiles(kCorpus);
  ASSERT_GT(listed.size(), 250u) << "the corpus list was not read: " << kCorpus / "SOURCES.md";
  const KnownCounts &groupKnown = kKnownByGroup.at(GetParam());

  const std::string stylesheet = Quoted(kCorpus / "loc" / "MARC21slim2MODS3-2.xsl");
  const std::string catalog = "XML_CATALOG_FILES=" + Quoted(kCorpus / "loc" / "catalog.xml");
  Utf8Vellumcrafter object;
  std::vector<fs::path> documents;
  std::vector<Leftover> leftovers;
  std::set<std::string> texts;
  std::size_t files = 0, records = 0, compared = 0, notBibliographic = 0, refused = 0;
  std::size_t stylesheetRefusals = 0;
  for (const test_support::ListedCorpusFile &file :
       test_support::CleanFileGroup(listed, GetParam(), kGroups)) {
    SCOPED_TRACE(file.name);
    ASSERT_TRUE(fs::exists(file.path)) << "corpus file missing";
    // Our MODS, record by record, gathered into one collection; the records that get none and
    // those the loader refuses are left out of the comparison.
    std::string head;
    std::string elements;
    std::set<std::size_t> skipped;
    std::string record;
    object.FileOpen(file.path.string());
    for (std::size_t number = 0; object.FileReadNextRecord(record); ++number) {
      object.MarcRecordIn(record);
      if (record.empty() || !object.IsMarcErrorText().empty()) {
        ++refused;
        skipped.insert(number);
        continue;
      }
      const std::string document = object.XMLRecordOut(1);
      const std::size_t start = document.find("<mods>");
      const std::size_t end = document.rfind("</modsCollection>");
      if (document.empty() || start == std::string::npos || end == std::string::npos) {
        // An authority record gets MADS instead; holdings and unknown formats get nothing.
        EXPECT_TRUE(document.empty() || document.find("<madsCollection") != std::string::npos)
            << "record " << number + 1 << ": " << document;
        ++notBibliographic;
        skipped.insert(number);
        continue;
      }
      if (head.empty())
        head = document.substr(0, start);
      elements += document.substr(start, end - start);
    }
    object.FileClose();
    if (head.empty())
      continue;
    ++files;
    const std::string ours = head + elements + "</modsCollection>";
    documents.push_back(Write(FlatName(file.name) + ".mods.xml", ours));

    int status = -1;
    const std::string theirs = CommandOutput(
        "yaz-marcdump -i marc -o marcxml -f MARC-8 -t UTF-8 " + Quoted(file.path) +
            " 2>/dev/null | " + catalog + " xsltproc --nonet " + stylesheet + " - 2>/dev/null",
        status);
    // yaz writes MARCXML that is not well-formed for a record it cuts inside a character (a
    // multi-octet subfield code); the stylesheet then gives nothing to compare with.
    if (status != 0) {
      ++stylesheetRefusals;
      std::cout << "  no stylesheet MODS (yaz's MARCXML is not well-formed): " << file.name << "\n";
      continue;
    }
    const std::vector<ModsTexts> mine = ReadMods(ours);
    std::vector<ModsTexts> loc = ReadMods(theirs);
    for (auto r = skipped.rbegin(); r != skipped.rend(); ++r) {
      if (*r < loc.size())
        loc.erase(loc.begin() + static_cast<std::ptrdiff_t>(*r));
    }
    EXPECT_EQ(mine.size(), loc.size()) << "mods elements in our document and the stylesheet's";
    if (mine.size() != loc.size())
      continue;
    for (std::size_t r = 0; r < mine.size(); ++r) {
      ++records;
      std::set<std::string> keys;
      for (const auto &entry : mine[r])
        keys.insert(entry.first);
      for (const auto &entry : loc[r])
        keys.insert(entry.first);
      for (const std::string &key : keys) {
        Leftover leftover{file.name, file.name + " mods " + std::to_string(r + 1), key, {}, {}};
        for (auto [i, e] = mine[r].equal_range(key); i != e; ++i)
          leftover.ours.push_back(i->second);
        for (auto [i, e] = loc[r].equal_range(key); i != e; ++i)
          leftover.theirs.push_back(i->second);
        compared += std::max(leftover.ours.size(), leftover.theirs.size());
        for (const std::string &text : leftover.ours)
          texts.insert(text);
        for (const std::string &text : leftover.theirs)
          texts.insert(text);
        leftovers.push_back(std::move(leftover));
      }
    }
  }
  ASSERT_GT(files, 0u);

  // Well-formed and valid but for the deliberate deviations.
  std::map<std::string, std::size_t> deviations;
  for (const auto &[document, lines] : XmllintMessages(documents)) {
    for (const std::string &message : lines) {
      EXPECT_EQ(message.find("parser error"), std::string::npos) << document << ": " << message;
      if (message.find("fails to validate") != std::string::npos)
        continue;
      if (IsDeliberateDeviation(message))
        ++deviations[ErrorKind(message)];
      else
        ADD_FAILURE() << document << ": " << message;
    }
  }

  // The texts compared: NFC, blanks collapsed, trailing punctuation stripped.
  const std::map<std::string, std::string> composed = test_support::ComposedTexts(texts, folder_);
  const auto normal = [&](const std::string &text) {
    const auto found = composed.find(text);
    return Collapsed(found == composed.end() ? text : found->second);
  };
  std::map<std::string, std::size_t> agreeing;
  std::map<std::string, std::size_t> punctuation;
  std::map<std::string, std::size_t> marksAndReferences;
  std::map<std::string, std::size_t> oursOnly;
  std::map<std::string, std::size_t> theirsOnly;
  std::map<std::string, std::size_t> differing;
  std::map<std::string, std::vector<std::string>> samples;
  for (Leftover &leftover : leftovers) {
    std::vector<std::string> ours, theirs;
    for (const std::string &text : leftover.ours)
      ours.push_back(normal(text));
    for (const std::string &text : leftover.theirs)
      theirs.push_back(normal(text));
    // Equal texts pair off first, then texts equal but for punctuation.
    for (auto i = ours.begin(); i != ours.end();) {
      const auto found = std::find(theirs.begin(), theirs.end(), *i);
      if (found == theirs.end()) {
        ++i;
        continue;
      }
      ++agreeing[leftover.key];
      theirs.erase(found);
      i = ours.erase(i);
    }
    for (auto i = ours.begin(); i != ours.end();) {
      const auto found = std::find_if(theirs.begin(), theirs.end(), [&](const std::string &t) {
        return Unpunctuated(t) == Unpunctuated(*i);
      });
      if (found == theirs.end()) {
        ++i;
        continue;
      }
      ++punctuation[leftover.key];
      theirs.erase(found);
      i = ours.erase(i);
    }
    for (auto i = ours.begin(); i != ours.end();) {
      const auto found = std::find_if(theirs.begin(), theirs.end(), [&](const std::string &t) {
        return WithoutMarksAndReferences(t) == WithoutMarksAndReferences(*i);
      });
      if (found == theirs.end()) {
        ++i;
        continue;
      }
      ++marksAndReferences[leftover.key];
      theirs.erase(found);
      i = ours.erase(i);
    }
    const std::size_t pairs = std::min(ours.size(), theirs.size());
    differing[leftover.key] += pairs;
    oursOnly[leftover.key] += ours.size() - pairs;
    theirsOnly[leftover.key] += theirs.size() - pairs;
    for (std::size_t i = 0; i < std::max(ours.size(), theirs.size()); ++i)
      samples[leftover.key].push_back(leftover.where + " " + leftover.key + ": ours \"" +
                                      (i < ours.size() ? ours[i] : "(none)") + "\" stylesheet \"" +
                                      (i < theirs.size() ? theirs[i] : "(none)") + "\"");
  }
  std::set<std::string> keys;
  for (const auto &[key, count] : agreeing)
    keys.insert(key);
  for (const auto &[key, list] : samples)
    keys.insert(key);
  for (const auto &[key, counts] : groupKnown)
    keys.insert(key);
  for (const std::string &key : keys) {
    const auto found = groupKnown.find(key);
    const std::array<std::size_t, 3> known =
        found == groupKnown.end() ? std::array<std::size_t, 3>{} : found->second;
    const std::array<std::size_t, 3> seen = {differing[key], oursOnly[key], theirsOnly[key]};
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

  std::cout << "MODS against the LoC stylesheet, group " << GetParam() + 1 << ": " << files
            << " files, " << records << " records, " << compared << " texts compared; "
            << notBibliographic << " records without MODS, " << refused << " refused on load, "
            << stylesheetRefusals << " files without stylesheet MODS\n";
  for (const auto &[kind, count] : deviations)
    std::cout << "  deliberate schema deviations (" << count << "): " << kind << "\n";
  for (const std::string &key : keys)
    std::cout << "  " << key << ": " << agreeing[key] << " agree, " << punctuation[key]
              << " agree but for punctuation the stylesheet strips, " << marksAndReferences[key]
              << " agree but for references the record holds and ligature halves, "
              << differing[key] << " differ, " << oursOnly[key] << " ours only, " << theirsOnly[key]
              << " the stylesheet's only\n";
}

INSTANTIATE_TEST_SUITE_P(Files, ModsCorpusTest, ::testing::Range<std::size_t>(0, kGroups),
                         [](const ::testing::TestParamInfo<std::size_t> &info) {
                           return "Group" + std::to_string(info.param + 1);
                         });

// The groups' counts are the corpus's counts split, none lost or added.
TEST(ModsCorpusGroupsTest, GroupCountsAddUpToTheCorpusCounts) {
  KnownCounts sum;
  for (const KnownCounts &group : kKnownByGroup) {
    for (const auto &[key, counts] : group) {
      for (std::size_t i = 0; i < counts.size(); ++i)
        sum[key][i] += counts[i];
    }
  }
  std::erase_if(sum,
                [](const auto &entry) { return entry.second == std::array<std::size_t, 3>{}; });
  EXPECT_EQ(sum, kKnown);
}

} // namespace
} // namespace vellum
