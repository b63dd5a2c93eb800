// `vellumcrafter convert --to marcxml` over every ISO 2709 file of the corpus. The files the
// corpus's list (SOURCES.md) names with no structure problem and every record read cleanly by yaz
// give documents that xmllint reads and that the MARC 21 slim schema accepts, but for errors yaz's
// own MARCXML of the file shows too; their records hold what yaz's MARCXML holds, field by field
// in any order, but for differences of kinds the loader and the translations make on purpose,
// counted and printed. MARC-8 files give the same document held in "V" as in "U". Every other
// file gives a well-formed document or named rejections.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "convert.h"
#include "record/utf8_marc_record.h"
#include "support/composed_texts.h"
#include "support/corpus_list.h"
#include "support/marc_fields.h"
#include "support/peer_programs.h"
#include "support/scratch_folder.h"
#include "support/xml_tags.h"
#include "support/xml_unescape.h"

namespace vellum {
namespace {

namespace fs = std::filesystem;
using test_support::CommandOutput;

const fs::path kCorpus = VELLUM_CORPUS_DIR;

// ---------------------------------------------------------------------------------------------
// The corpus's list

using ListedFile = test_support::ListedCorpusFile;

// The files of the corpus's list (SOURCES.md), with whether each is clean and holds MARC-8.
std::vector<ListedFile> ListedFiles() { return test_support::ListedCorpusFiles(kCorpus); }

// ---------------------------------------------------------------------------------------------
// Reading MARCXML: ours ("marc:" prefix) and yaz's (default namespace) alike

struct XmlField {
  std::string tag;
  bool control = false;
  std::string ind1;
  std::string ind2;
  std::vector<std::pair<std::string, std::string>> subfields; // code, text
  std::string text;                                           // a control field's

  auto operator<=>(const XmlField &) const = default;
};

struct XmlRecord {
  std::string leader;
  std::vector<XmlField> fields;
};

// The records of a MARCXML document. Both writers put attribute values in double quotes.
std::vector<XmlRecord> ReadMarcXml(std::string_view document) {
  std::vector<XmlRecord> records;
  std::string code;
  test_support::WalkXmlTags(document, [&](const test_support::XmlTag &tag, std::string_view text) {
    if (!tag.end) {
      // yaz cuts a multi-octet subfield code short; its unclosed value ends the reading.
      std::map<std::string, std::string> attributes = test_support::XmlTagAttributes(tag.text);
      if (tag.name == "record") {
        records.emplace_back();
      } else if (!records.empty() && tag.name == "datafield") {
        XmlField field;
        field.tag = attributes["tag"];
        field.ind1 = attributes["ind1"];
        field.ind2 = attributes["ind2"];
        records.back().fields.push_back(field);
      } else if (tag.name == "controlfield") {
        code = attributes["tag"];
      } else if (tag.name == "subfield") {
        code = attributes["code"];
      }
    }
    if ((!tag.end && !tag.empty) || records.empty())
      return;
    // An empty element holds no text.
    const std::string_view content = tag.end ? text : "";
    XmlRecord &record = records.back();
    if (tag.name == "leader") {
      record.leader = test_support::XmlUnescaped(content);
    } else if (tag.name == "controlfield") {
      XmlField field;
      field.tag = code;
      field.control = true;
      field.text = test_support::XmlUnescaped(content);
      record.fields.push_back(field);
    } else if (tag.name == "subfield" && !record.fields.empty()) {
      record.fields.back().subfields.emplace_back(code, test_support::XmlUnescaped(content));
    }
  });
  return records;
}

// ---------------------------------------------------------------------------------------------
// Differences and their explanations

// The kinds of difference that the loader, the translations and the MARCXML writer make on
// purpose, each a way of seeing two fields alike. They are tried in this order.
enum Kind : unsigned {
  kDecomposition,   // a UTF-8 record's characters decomposed as it loads (its substitutes)
  kComposition,     // canonically equivalent texts (compared after NFC)
  kReplacementChar, // text XML cannot hold, or invalid UTF-8, written as U+FFFD
  kDegreeSign,      // U+2070 written as U+00B0 in every document
  kUndecodable,     // an octet no MARC-8 table decodes, kept as "[MARC+hh]"
  kLigatureHalves,  // ligature and double tilde halves as U+FE20-FE23 (peers: U+0361, U+0360)
  kTrimming,        // blanks that begin or end a subfield, which the store drops
  kEmptySubfields,  // empty subfields, which the store drops
  kVariantV,        // octets C1-C8 read by the "V" rows (superscripts) in a record detected as "V"
  kReferences,      // numeric character references "&#x...;" decoded by the translation
  kIndicators,      // an indicator other than a digit or a blank, made a blank as it loads
  kNonfiling,       // the nonfiling indicator corrected as the translation moves marks
  kSubfieldOrder,   // subfields put in order as the record loads
  kKindCount,
};

const char *const kKindNames[kKindCount] = {
    "automatic decomposition of UTF-8 records as they load",
    "canonical equivalence (equal after NFC)",
    "U+FFFD for text XML cannot hold or invalid UTF-8",
    "U+2070 written as U+00B0",
    "\"[MARC+hh]\" for an octet no MARC-8 table decodes",
    "ligature and double tilde halves U+FE20-FE23 (yaz: U+0361, U+0360)",
    "blanks beginning or ending a subfield dropped by the store",
    "empty subfields dropped by the store",
    "octets C1-C8 read as the \"V\" variant's superscripts (yaz: the MARC-8 symbols)",
    "numeric character references decoded by the translation (yaz keeps them)",
    "indicators other than digits and blanks made blanks on load",
    "nonfiling indicator corrected with the marks it moves",
    "subfields put in order on load",
};

bool IsNonfilingTag(const std::string &tag, int &indicator) {
  static const std::map<std::string, int> tags = {{"130", 1}, {"222", 2}, {"240", 2}, {"242", 2},
                                                  {"243", 2}, {"245", 2}, {"440", 2}, {"630", 1},
                                                  {"730", 1}, {"740", 1}, {"830", 2}};
  const auto found = tags.find(tag);
  if (found == tags.end())
    return false;
  indicator = found->second;
  return true;
}

// Each invalid UTF-8 sequence, each C0 control but TAB, LF and CR, and U+FFFE and U+FFFF as one
// U+FFFD.
std::string WithReplacementCharacters(const std::string &text) {
  static const std::string kReplacement = "\xEF\xBF\xBD";
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
      out += (lead < 0x20 && lead != '\t' && lead != '\n' && lead != '\r')
                 ? kReplacement
                 : std::string(1, text[at]);
      ++at;
      continue;
    }
    std::size_t length = 0;
    unsigned long code = 0;
    unsigned long least = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
      length = 2, code = lead & 0x1F, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
      length = 3, code = lead & 0x0F, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
      length = 4, code = lead & 0x07, least = 0x10000;
    std::size_t taken = 1;
    bool valid = length != 0;
    while (valid && taken < length) {
      if (at + taken >= text.size() ||
          (static_cast<unsigned char>(text[at + taken]) & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      code = (code << 6) | (static_cast<unsigned char>(text[at + taken]) & 0x3F);
      ++taken;
    }
    if (valid && (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
      valid = false;
    if (valid && (code == 0xFFFE || code == 0xFFFF))
      out += kReplacement;
    else if (valid)
      out += text.substr(at, length);
    else
      out += kReplacement;
    at += valid ? length : std::max<std::size_t>(taken, 1);
  }
  return out;
}

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The text without its "[MARC+hh]" markers.
std::string WithoutUndecodable(std::string text) {
  for (std::size_t at = text.find("[MARC+"); at != std::string::npos;
       at = text.find("[MARC+", at)) {
    const std::size_t end = text.find(']', at);
    if (end == std::string::npos)
      break;
    text.erase(at, end + 1 - at);
  }
  return text;
}

class Explainer {
public:
  Explainer(Utf8MarcRecordClass &record, const std::map<std::string, std::string> &composed)
      : record_(record), composed_(composed) {}

  // The texts a comparison may need composed: the field's own, and yaz's after decomposition.
  void CollectTexts(const XmlField &field, bool theirs, std::set<std::string> &texts) {
    for (const std::string &text : Texts(field)) {
      texts.insert(text);
      if (theirs)
        texts.insert(Decomposed(text));
    }
  }

  // The kinds that make the two fields alike, fewest first; false when none do.
  bool Explain(const XmlField &ours, const XmlField &theirs, std::vector<Kind> &kinds) {
    for (unsigned size = 1; size <= 3; ++size) {
      for (unsigned mask = 1; mask < (1u << kKindCount); ++mask) {
        if (static_cast<unsigned>(std::popcount(mask)) != size)
          continue;
        if (Seen(ours, mask, false) == Seen(theirs, mask, true)) {
          kinds.clear();
          for (unsigned k = 0; k < kKindCount; ++k) {
            if ((mask & (1u << k)) != 0)
              kinds.push_back(static_cast<Kind>(k));
          }
          return true;
        }
      }
    }
    return false;
  }

private:
  static std::vector<std::string> Texts(const XmlField &field) {
    std::vector<std::string> texts;
    if (field.control)
      texts.push_back(field.text);
    for (const auto &subfield : field.subfields)
      texts.push_back(subfield.second);
    return texts;
  }

  std::string Decomposed(const std::string &text) {
    bool changed = false;
    return record_.DecomposeUnicodeCharactersInString(text, changed);
  }

  std::string Compose(const std::string &text) const {
    const auto found = composed_.find(text);
    return found == composed_.end() ? text : found->second;
  }

  std::string SeenText(std::string text, unsigned mask, bool theirs) {
    const auto has = [mask](Kind kind) { return (mask & (1u << kind)) != 0; };
    if (theirs && has(kDecomposition))
      text = Decomposed(text);
    if (has(kComposition))
      text = Compose(text);
    if (has(kReplacementChar))
      text = WithReplacementCharacters(text);
    if (has(kDegreeSign))
      text = Replaced(text, "\xE2\x81\xB0", "\xC2\xB0");
    if (has(kUndecodable))
      text = WithoutUndecodable(text);
    if (has(kLigatureHalves)) {
      text = Replaced(Replaced(text, "\xEF\xB8\xA0", "\xCD\xA1"), "\xEF\xB8\xA1", "");
      text = Replaced(Replaced(text, "\xEF\xB8\xA2", "\xCD\xA0"), "\xEF\xB8\xA3", "");
    }
    if (has(kTrimming)) {
      text.erase(text.find_last_not_of(' ') + 1);
      text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
    }
    if (has(kVariantV)) {
      // The "V" superscripts one to eight, and the MARC-8 symbols at the same octets.
      static const char *const kPairs[][2] = {
          {"\xC2\xB9", "\xE2\x84\x93"}, {"\xC2\xB2", "\xE2\x84\x97"},
          {"\xC2\xB3", "\xC2\xA9"},     {"\xE2\x81\xB4", "\xE2\x99\xAF"},
          {"\xE2\x81\xB5", "\xC2\xBF"}, {"\xE2\x81\xB6", "\xC2\xA1"},
          {"\xE2\x81\xB7", "\xC3\x9F"}, {"\xE2\x81\xB8", "\xE2\x82\xAC"}};
      for (const auto &pair : kPairs)
        text = Replaced(text, pair[0], pair[1]);
    }
    if (has(kReferences))
      text = Replaced(text, "&#xFFFD;", "\xEF\xBF\xBD");
    return text;
  }

  XmlField Seen(XmlField field, unsigned mask, bool theirs) {
    const auto has = [mask](Kind kind) { return (mask & (1u << kind)) != 0; };
    if (field.control)
      field.text = SeenText(field.text, mask, theirs);
    for (auto &subfield : field.subfields)
      subfield.second = SeenText(subfield.second, mask, theirs);
    if (has(kIndicators)) {
      for (std::string *indicator : {&field.ind1, &field.ind2}) {
        if (*indicator != " " &&
            !(indicator->size() == 1 && std::isdigit(static_cast<unsigned char>((*indicator)[0]))))
          *indicator = " ";
      }
    }
    int nonfiling = 0;
    if (has(kNonfiling) && IsNonfilingTag(field.tag, nonfiling))
      (nonfiling == 1 ? field.ind1 : field.ind2) = "?";
    if (has(kEmptySubfields))
      std::erase_if(field.subfields, [](const auto &subfield) { return subfield.second.empty(); });
    if (has(kSubfieldOrder))
      std::stable_sort(field.subfields.begin(), field.subfields.end(),
                       [](const auto &a, const auto &b) { return a.first < b.first; });
    return field;
  }

  Utf8MarcRecordClass &record_;
  const std::map<std::string, std::string> &composed_;
};

std::string Shown(const XmlField &field) {
  std::string out = field.tag;
  if (field.control)
    return out + " " + field.text;
  out += " [" + field.ind1 + "][" + field.ind2 + "]";
  for (const auto &subfield : field.subfields)
    out += " $" + subfield.first + " " + subfield.second;
  return out;
}

// ---------------------------------------------------------------------------------------------
// Running the tool, yaz and xmllint

struct Converted {
  int status = -1;
  std::string document;
  std::string err;
};

Converted ConvertToMarcXml(const fs::path &file, const std::string &charsetOut = "") {
  cli::ConvertOptions options;
  options.to = "marcxml";
  options.charsetOut = charsetOut;
  options.files = {file.string()};
  std::ostringstream out;
  std::ostringstream err;
  Converted converted;
  converted.status = cli::RunConvert(options, out, err, false);
  converted.document = out.str();
  converted.err = err.str();
  return converted;
}

std::string Quoted(const fs::path &path) { return "'" + path.string() + "'"; }

// A warning of the tool that names what the load left out of a record of the file, wrote over
// or mended: "PATH: record N: warning: field TAG left out: REASON", "... warning: field 008
// written over: ...", "... warning: field TAG mended: ...", "... warning: record text mended: ...".
bool IsLoadWarning(const std::string &line, const fs::path &file) {
  const std::string prefix = file.string() + ": record ";
  const std::size_t at = line.find(": warning: ", prefix.size());
  if (!line.starts_with(prefix) || at == std::string::npos)
    return false;
  const std::string_view warning = std::string_view(line).substr(at + 11);
  return warning.starts_with("field ") || warning.starts_with("record text mended: ");
}

// The record elements of a document the tool wrote, each from its start tag to its end tag.
std::vector<std::string_view> RecordElements(std::string_view document) {
  std::vector<std::string_view> elements;
  constexpr std::string_view kEnd = "</marc:record>";
  for (std::size_t at = document.find("<marc:record>"); at != std::string_view::npos;
       at = document.find("<marc:record>", at)) {
    const std::size_t end = document.find(kEnd, at);
    if (end == std::string_view::npos)
      break;
    elements.push_back(document.substr(at, end + kEnd.size() - at));
    at = end;
  }
  return elements;
}

// The first line of `a` that differs from the same line of `b`, then that line of `b`.
std::string FirstDifferingLine(std::string_view a, std::string_view b) {
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at])
    ++at;
  const auto line = [at](std::string_view text) {
    const std::size_t start = text.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t from = start == std::string_view::npos ? 0 : start + 1;
    return std::string(text.substr(from, text.find('\n', at) - from));
  };
  return line(a) + "\ninstead of\n" + line(b);
}

// Leader position 09 of each record of the file, in order ("?" for a record too short to have
// one).
std::vector<char> Leader09s(const fs::path &file) {
  const std::string bytes = test_support::ReadFileBytes(file);
  std::vector<char> positions;
  for (std::string_view record : test_support::RecordsOf(bytes)) {
    record = test_support::WithoutFillerBefore(record);
    positions.push_back(record.size() > 9 ? record[9] : '?');
  }
  return positions;
}

// xmllint's messages for each of the documents, keyed by document; `schema` adds validation
// against the MARC 21 slim schema through the corpus's catalog, with no network.
std::map<std::string, std::vector<std::string>> XmllintMessages(const std::vector<fs::path> &docs,
                                                                bool schema) {
  std::string command =
      "XML_CATALOG_FILES=" + Quoted(kCorpus / "loc" / "catalog.xml") + " xmllint --nonet --noout";
  if (schema)
    command += " --schema " + Quoted(kCorpus / "loc" / "MARC21slim.xsd");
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
        // "PATH:LINE: MESSAGE": the message without the place.
        const std::size_t colon = line.find(": ", prefix.size());
        messages[doc.string()].push_back(colon == std::string::npos ? line
                                                                    : line.substr(colon + 2));
      } else if (line == doc.string() + " fails to validate") {
        messages[doc.string()].push_back("fails to validate");
      }
    }
  }
  return messages;
}

// A schema error without the value quoted in it, so that an error of the record (an indicator
// "#", a leader outside the pattern) reads the same from both writers.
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

// Fields of a few files differ in ways no single rule above covers; each is named here with the
// number of fields it touches, so that any other difference, or a change in these, fails.
const std::map<std::string, std::size_t> kKnown = {
    // Text between the indicators and the first subfield code ("\\" in 752 and 970): the store
    // keeps it as a subfield of its own, yaz drops it.
    {"records/evergreen/sample_acq_order.mrc", 9},
    {"records/pymarc/regression45.dat", 11},
    // Control fields holding subfield delimiters or C0 controls (007, 008): written as control
    // fields with U+FFFD for each control; yaz reads one as a data field, maps others apart.
    {"records/file_marc/camel.mrc", 1},
    {"records/openlibrary/collingswood_bad_008.mrc", 1},
    {"records/openlibrary/mytwocountries1954asto_meta.mrc", 2},
    // A Cyrillic set designated before a subfield delimiter holds after it; yaz goes back to
    // ASCII at the delimiter (and keeps the subfield the escape alone leaves empty).
    {"records/marc4j/cyrillic_capital_e.mrc", 4},
    {"records/solrmarc/u5278992.mrc", 2},
    // Data fields without indicators (continuation lines, a 250 of Greek): the first two octets
    // are the indicators here; yaz splits the field elsewhere.
    {"records/openlibrary/wrapped_lines.mrc", 2},
    {"records/yaz/marc5.marc", 1},
    // UTF-8 records: characters the load decomposes beyond the substitutes (U+02BE as U+02BC),
    // EACC the translation does not decode.
    {"records/pymarc/utf8_errors.dat", 3},
    {"records/solrmarc/record_set_045.mrc", 1},
    {"records/yaz/marc12.marc", 2},
    {"records/yaz/marccol2.u8.marc", 1},
};

// The clean files are checked in groups of about the same weight, each group a test of its own, so
// that the groups can run side by side.
constexpr std::size_t kGroups = 8;

// The records each group compares with yaz's at least (Group1 to Group8); together more than 4000.
constexpr std::array<std::size_t, kGroups> kRecordsByGroup = {2000, 1021, 547, 437,
                                                              282,  144,  149, 291};

class MarcXmlCorpusTest : public test_support::ScratchFolderTest {};

class MarcXmlCleanCorpusTest : public MarcXmlCorpusTest,
                               public ::testing::WithParamInterface<std::size_t> {};

std::string FlatName(std::string name) {
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

// A leftover field of one record that has no equal on the other side.
struct Leftover {
  std::string file;
  std::string where;
  std::vector<XmlField> ours;
  std::vector<XmlField> theirs;
};

TEST_P(MarcXmlCleanCorpusTest, CleanFilesValidateAndHoldWhatYazWrites) {
  VELLUM_NEED_PROGRAM("yaz-marcdump", "yaz");
  VELLUM_NEED_PROGRAM("xmllint", "libxml2-utils");
  VELLUM_NEED_PROGRAM("python3", "python3");
  const std::vector<ListedFile> listed = ListedFiles();
  ASSERT_GT(listed.size(), 250u) << "the corpus list was not read: " << kCorpus / "SOURCES.md";

  std::map<std::string, std::size_t> leaderDifferences;
  std::map<std::string, std::size_t> sharedSchemaErrors;
  std::map<std::string, std::size_t> schemaErrorsWhereYazIsMalformed;
  std::map<std::string, std::size_t> refusals;
  std::size_t files = 0, records = 0, fields = 0, missing066 = 0, emptyFields = 0;
  std::size_t heldInVDifferences = 0, otherTags = 0, emptyControlFields = 0;
  std::size_t repeatedFixedFields = 0;
  std::set<std::string> names;
  std::vector<Leftover> leftovers;
  for (const ListedFile &file : test_support::CleanFileGroup(listed, GetParam(), kGroups)) {
    SCOPED_TRACE(file.name);
    ASSERT_TRUE(fs::exists(file.path)) << "corpus file missing";
    ++files;
    names.insert(file.name);
    const Converted ours = ConvertToMarcXml(file.path);
    EXPECT_LE(ours.status, 1) << ours.err;
    // Records the loader refuses (yaz takes them): named on the error stream, left out here.
    std::set<std::size_t> refused;
    std::istringstream errLines(ours.err);
    for (std::string line; std::getline(errLines, line);) {
      const std::string prefix = file.path.string() + ": record ";
      const std::size_t reason = line.find(" rejected: ");
      if (line.starts_with(prefix) && reason != std::string::npos) {
        refused.insert(std::stoul(line.substr(prefix.size(), reason - prefix.size())) - 1);
        ++refusals[line.substr(reason + 11)];
      } else {
        EXPECT_TRUE(line.starts_with("vellumcrafter convert: ") || IsLoadWarning(line, file.path))
            << line;
      }
    }
    if (file.marc8) {
      // MARC-8 records, read in "M", give the same elements held in "V", where a character the
      // variant has no octet for is held as its reference; a UTF-8 record among them does not
      // come through a MARC-8 store unchanged.
      const Converted heldInV = ConvertToMarcXml(file.path, "V");
      const std::vector<std::string_view> u = RecordElements(ours.document);
      const std::vector<std::string_view> v = RecordElements(heldInV.document);
      const std::vector<char> leader09 = Leader09s(file.path);
      EXPECT_EQ(u.size(), v.size());
      for (std::size_t r = 0, k = 0; r < leader09.size() && k < u.size() && k < v.size(); ++r) {
        if (refused.contains(r))
          continue;
        if (leader09[r] != 'a' && u[k] != v[k]) {
          ++heldInVDifferences;
          ADD_FAILURE() << "record " << r + 1 << ": held in \"V\", the element differs at\n"
                        << FirstDifferingLine(v[k], u[k]);
        }
        ++k;
      }
    }
    int yazStatus = -1;
    const std::string yaz = CommandOutput("yaz-marcdump -i marc -o marcxml -f MARC-8 -t UTF-8 " +
                                              Quoted(file.path) + " 2>/dev/null",
                                          yazStatus);
    const fs::path oursPath = Write(FlatName(file.name) + ".ours.xml", ours.document);
    const fs::path yazPath = Write(FlatName(file.name) + ".yaz.xml", yaz);

    // Schema errors are allowed where yaz's document has the same, or where yaz's document is
    // not even well-formed.
    auto messages = XmllintMessages({oursPath, yazPath}, true);
    std::multiset<std::string> yazErrors;
    bool yazMalformed = false;
    for (const std::string &message : messages[yazPath.string()]) {
      yazErrors.insert(ErrorKind(message));
      yazMalformed = yazMalformed || message.find("parser error") != std::string::npos;
    }
    for (const std::string &message : messages[oursPath.string()]) {
      const std::string kind = ErrorKind(message);
      EXPECT_EQ(message.find("parser error"), std::string::npos) << message;
      if (kind == "fails to validate")
        continue;
      const auto found = yazErrors.find(kind);
      if (found != yazErrors.end()) {
        yazErrors.erase(found);
        ++sharedSchemaErrors[kind];
      } else if (yazMalformed) {
        ++schemaErrorsWhereYazIsMalformed[kind];
      } else {
        ADD_FAILURE() << "schema error yaz's document does not show: " << message;
      }
    }

    const std::vector<XmlRecord> mine = ReadMarcXml(ours.document);
    std::vector<XmlRecord> theirs = ReadMarcXml(yaz);
    for (auto r = refused.rbegin(); r != refused.rend(); ++r) {
      if (*r < theirs.size())
        theirs.erase(theirs.begin() + static_cast<std::ptrdiff_t>(*r));
    }
    EXPECT_EQ(mine.size(), theirs.size()) << "records in our document and in yaz's";
    if (mine.size() != theirs.size())
      continue;
    for (std::size_t r = 0; r < mine.size(); ++r) {
      ++records;
      const std::string where = file.name + " record " + std::to_string(r + 1);
      const std::string &a = mine[r].leader;
      const std::string &b = theirs[r].leader;
      for (std::size_t at = 0; at < std::max(a.size(), b.size()); ++at) {
        const bool length = at < 5 || (at >= 12 && at < 17);
        if (!length && (at >= a.size() || at >= b.size() || a[at] != b[at]))
          ++leaderDifferences["leader/" + std::to_string(at) + " '" + a.substr(at, 1) +
                              "' where yaz has '" + b.substr(at, 1) + "'"];
      }
      // Fields equal octet for octet pair off at once, in any order.
      std::multiset<XmlField> left(theirs[r].fields.begin(), theirs[r].fields.end());
      Leftover leftover{file.name, where, {}, {}};
      for (const XmlField &field : mine[r].fields) {
        ++fields;
        const auto found = left.find(field);
        if (found != left.end())
          left.erase(found);
        else
          leftover.ours.push_back(field);
      }
      std::multiset<std::string> ourTags;
      for (const XmlField &field : mine[r].fields)
        ourTags.insert(field.tag);
      for (const XmlField &field : left) {
        const bool digits =
            field.tag.size() == 3 && std::all_of(field.tag.begin(), field.tag.end(),
                                                 [](char c) { return c >= '0' && c <= '9'; });
        if (field.tag == "066")
          ++missing066;
        else if (!field.control && field.subfields.empty())
          ++emptyFields;
        else if (!digits)
          ++otherTags;
        else if (field.control && field.text.find_first_not_of(' ') == std::string::npos)
          ++emptyControlFields;
        else if (field.control && field.tag >= "005" && ourTags.count(field.tag) == 1 &&
                 std::count_if(theirs[r].fields.begin(), theirs[r].fields.end(),
                               [&](const XmlField &f) { return f.tag == field.tag; }) > 1)
          ++repeatedFixedFields;
        else
          leftover.theirs.push_back(field);
      }
      if (!leftover.ours.empty() || !leftover.theirs.empty())
        leftovers.push_back(leftover);
    }
  }

  // The fields left over, paired by tag in record order and explained.
  Utf8MarcRecordClass record;
  std::set<std::string> texts;
  std::map<std::string, std::string> none;
  Explainer collector(record, none);
  for (const Leftover &leftover : leftovers) {
    for (const XmlField &field : leftover.ours)
      collector.CollectTexts(field, false, texts);
    for (const XmlField &field : leftover.theirs)
      collector.CollectTexts(field, true, texts);
  }
  const std::map<std::string, std::string> composed = test_support::ComposedTexts(texts, folder_);
  Explainer explainer(record, composed);
  std::size_t kindCounts[kKindCount] = {};
  std::size_t unexplained = 0;
  std::map<std::string, std::size_t> unexplainedByFile;
  std::size_t shown = 0;
  for (const Leftover &leftover : leftovers) {
    std::vector<XmlField> theirs = leftover.theirs;
    for (const XmlField &field : leftover.ours) {
      // The first of yaz's fields of the same tag that a kind explains.
      std::vector<Kind> kinds;
      const auto explained = std::find_if(theirs.begin(), theirs.end(), [&](const XmlField &t) {
        return t.tag == field.tag && explainer.Explain(field, t, kinds);
      });
      if (explained != theirs.end()) {
        for (const Kind kind : kinds)
          ++kindCounts[kind];
        theirs.erase(explained);
        continue;
      }
      const auto pair = std::find_if(theirs.begin(), theirs.end(),
                                     [&](const XmlField &t) { return t.tag == field.tag; });
      ++unexplainedByFile[leftover.file];
      ++unexplained;
      if (!kKnown.contains(leftover.file) && ++shown <= 20) {
        ADD_FAILURE() << leftover.where << ": unexplained difference\n  ours: " << Shown(field)
                      << "\n  yaz:  "
                      << (pair == theirs.end() ? std::string("(no field of that tag)")
                                               : Shown(*pair));
      }
      if (pair != theirs.end())
        theirs.erase(pair);
    }
    for (const XmlField &field : theirs) {
      ++unexplainedByFile[leftover.file];
      ++unexplained;
      if (!kKnown.contains(leftover.file) && ++shown <= 20)
        ADD_FAILURE() << leftover.where << ": yaz writes a field we do not: " << Shown(field);
    }
  }
  std::size_t known = 0;
  for (const auto &[name, count] : kKnown) {
    if (names.contains(name))
      known += count;
  }
  EXPECT_EQ(unexplained, known);
  for (const auto &[name, count] : unexplainedByFile) {
    const auto found = kKnown.find(name);
    EXPECT_EQ(count, found == kKnown.end() ? 0u : found->second)
        << name << ": unexplained differences";
  }
  EXPECT_GE(records, kRecordsByGroup.at(GetParam()));

  std::cout << "MARCXML against yaz, group " << GetParam() + 1 << ": " << files << " files, "
            << records << " records, " << fields << " fields\n";
  std::cout << "  066 fields yaz writes and the UTF-8 record does not hold: " << missing066 << "\n";
  std::cout << "  data fields without subfields yaz writes and we leave out: " << emptyFields
            << "\n";
  std::cout << "  fields with a tag other than three digits left out on load: " << otherTags
            << "\n";
  std::cout << "  control fields of blanks only left out on load: " << emptyControlFields << "\n";
  std::cout << "  repeated 005-008 fields kept once on load: " << repeatedFixedFields << "\n";
  for (unsigned k = 0; k < kKindCount; ++k)
    std::cout << "  fields differing by " << kKindNames[k] << ": " << kindCounts[k] << "\n";
  std::cout << "  fields of the files named in the test that no single rule covers: " << unexplained
            << "\n";
  for (const auto &[difference, count] : leaderDifferences)
    std::cout << "  leaders with " << difference << ": " << count << "\n";
  for (const auto &[kind, count] : sharedSchemaErrors)
    std::cout << "  schema errors shared with yaz (" << count << "): " << kind << "\n";
  for (const auto &[kind, count] : schemaErrorsWhereYazIsMalformed)
    std::cout << "  schema errors where yaz's document is not well-formed (" << count
              << "): " << kind << "\n";
  for (const auto &[reason, count] : refusals)
    std::cout << "  records yaz reads and the loader refuses (" << count << "): " << reason << "\n";
  std::cout << "  MARC-8 records whose element differs when held in \"V\": " << heldInVDifferences
            << "\n";
}

INSTANTIATE_TEST_SUITE_P(Files, MarcXmlCleanCorpusTest, ::testing::Range<std::size_t>(0, kGroups),
                         [](const ::testing::TestParamInfo<std::size_t> &info) {
                           return "Group" + std::to_string(info.param + 1);
                         });

// Each clean file is in one group and one only, the files named for their unexplained differences
// are clean files, and the groups together compare more than 4000 records.
TEST(MarcXmlCorpusGroupsTest, GroupsHoldEveryCleanFileOnce) {
  const std::vector<ListedFile> listed = ListedFiles();
  ASSERT_GT(listed.size(), 250u) << "the corpus list was not read: " << kCorpus / "SOURCES.md";
  std::multiset<std::string> grouped;
  for (std::size_t g = 0; g < kGroups; ++g) {
    const std::vector<ListedFile> group = test_support::CleanFileGroup(listed, g, kGroups);
    EXPECT_FALSE(group.empty()) << "group " << g + 1;
    for (const ListedFile &file : group)
      grouped.insert(file.name);
  }
  std::multiset<std::string> clean;
  for (const ListedFile &file : listed) {
    if (file.clean)
      clean.insert(file.name);
  }
  EXPECT_EQ(grouped, clean);
  for (const auto &[name, count] : kKnown)
    EXPECT_TRUE(clean.contains(name)) << name;
  std::size_t records = 0;
  for (const std::size_t floor : kRecordsByGroup)
    records += floor;
  EXPECT_GT(records, 4000u);
}

// Broken, mislabelled and not-MARC-21 files: a document an XML parser reads, and on the error
// stream only named rejections.
TEST_F(MarcXmlCorpusTest, OtherFilesGiveWellFormedDocumentsOrNamedRejections) {
  VELLUM_NEED_PROGRAM("xmllint", "libxml2-utils");
  const std::vector<ListedFile> listed = ListedFiles();
  ASSERT_GT(listed.size(), 250u) << "the corpus list was not read: " << kCorpus / "SOURCES.md";
  std::vector<fs::path> documents;
  std::size_t rejections = 0;
  for (const ListedFile &file : listed) {
    if (file.clean)
      continue;
    SCOPED_TRACE(file.name);
    ASSERT_TRUE(fs::exists(file.path)) << "corpus file missing";
    const Converted ours = ConvertToMarcXml(file.path);
    EXPECT_TRUE(ours.status == 0 || ours.status == 1) << ours.status;
    documents.push_back(Write(FlatName(file.name) + ".xml", ours.document));
    std::istringstream lines(ours.err);
    std::string line;
    while (std::getline(lines, line)) {
      const std::string prefix = file.path.string() + ": ";
      const bool named = line.starts_with(prefix + "record ") &&
                         line.find(" rejected: ", prefix.size()) != std::string::npos &&
                         !line.ends_with("rejected: ");
      if (named)
        ++rejections;
      // A damaged stretch that holds no record is named with its octets.
      const bool stretch =
          line.starts_with(prefix + "octets ") && line.find(" skipped: ") != std::string::npos;
      EXPECT_TRUE(named || stretch || line == prefix + "no records" ||
                  line.starts_with("vellumcrafter convert: ") || IsLoadWarning(line, file.path))
          << line;
    }
  }
  const auto messages = XmllintMessages(documents, false);
  for (const auto &[document, lines] : messages) {
    for (const std::string &line : lines)
      ADD_FAILURE() << document << ": " << line;
  }
  std::cout << "MARCXML of the other files: " << documents.size() << " documents well-formed, "
            << rejections << " records rejected by name\n";
}

} // namespace
} // namespace vellum
