// The raw display of every record of a large real file against yaz-marcdump's line format: the
// same fields, indicators and subfield texts. Differences that the display explains are set
// aside: the store puts fields and subfields in order, turns indicators other than digits and
// blanks into blanks on load, and the raw display leaves out subfields not coded by a digit or a
// small letter and shows control fields in the hexadecimal display form.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "record/utf8_marc_record.h"
#include "support/marc_fields.h"

namespace vellum {
namespace {

namespace fs = std::filesystem;

const fs::path kFile = fs::path(VELLUM_CORPUS_DIR) / "records" / "solrmarc" / "uva_001_2000.mrc";

std::string Collapsed(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == ' ' && (out.empty() || out.back() == ' '))
      continue;
    out += c;
  }
  if (!out.empty() && out.back() == ' ')
    out.pop_back();
  return out;
}

// One field reduced to what both displays show alike.
struct ShownField {
  std::string tag;
  std::string indicators;
  std::vector<std::pair<char, std::string>> subfields; // sorted: the store orders subfields
  std::string control;

  auto operator<=>(const ShownField &) const = default;
};

bool DisplayedCode(char code) {
  return (code >= '0' && code <= '9') || (code >= 'a' && code <= 'z');
}

// Subfields written as mark, code, blank, text, each mark after a blank or at the start (a mark
// and code that end the line, as "$1" in a text, begin none).
std::vector<std::pair<char, std::string>> SubfieldsOf(std::string_view text, char mark) {
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at + 2 < text.size(); ++at) {
    if (text[at] == mark && (at == 0 || text[at - 1] == ' ') && text[at + 2] == ' ')
      starts.push_back(at);
  }
  std::vector<std::pair<char, std::string>> subfields;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
    const char code = text[starts[i] + 1];
    if (DisplayedCode(code))
      subfields.emplace_back(code, Collapsed(text.substr(starts[i] + 2, end - starts[i] - 2)));
  }
  std::sort(subfields.begin(), subfields.end());
  return subfields;
}

std::string HexDisplayRead(std::string_view form) {
  std::string out;
  const auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
  for (std::size_t at = 0; at < form.size(); ++at) {
    if (form.substr(at, 3) == "\\&H" && at + 4 < form.size()) {
      out += static_cast<char>(digit(form[at + 3]) * 16 + digit(form[at + 4]));
      at += 4;
    } else {
      out += form[at];
    }
  }
  return out;
}

std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos)
      return parts;
    start = end + separator.size();
  }
}

struct ShownRecord {
  std::string leader;
  std::vector<ShownField> fields; // sorted: the store orders fields
};

// The raw display: " 000", five blanks and the leader, then " TAG", five blanks and the
// hexadecimal form for a control field, " TAG:II: " and the subfields for a data field.
ShownRecord FromRawDisplay(std::string_view text) {
  ShownRecord shown;
  for (const std::string_view line : Split(text, "\r\n")) {
    if (line.size() < 9)
      continue;
    const std::string tag(line.substr(1, 3));
    if (tag == "000") {
      shown.leader = line.substr(9);
    } else if (line[4] == ':') {
      shown.fields.push_back(
          {tag, std::string(line.substr(5, 2)), SubfieldsOf(line.substr(9), '|'), ""});
    } else {
      shown.fields.push_back({tag, "", {}, Collapsed(HexDisplayRead(line.substr(9)))});
    }
  }
  std::sort(shown.fields.begin(), shown.fields.end());
  return shown;
}

// yaz's line format: the leader, then "TAG value" or "TAG II $a text $b text".
ShownRecord FromYazLines(std::string_view text) {
  ShownRecord shown;
  bool first = true;
  for (const std::string_view line : Split(text, "\n")) {
    if (first) {
      shown.leader = line;
      first = false;
      continue;
    }
    if (line.size() < 4)
      continue;
    const std::string tag(line.substr(0, 3));
    if (tag.starts_with("00")) {
      shown.fields.push_back({tag, "", {}, Collapsed(line.substr(4))});
      continue;
    }
    std::string indicators(line.substr(4, 2));
    for (char &c : indicators) {
      if (!(c == ' ' || (c >= '0' && c <= '9')))
        c = ' ';
    }
    shown.fields.push_back(
        {tag, indicators, SubfieldsOf(line.size() > 7 ? line.substr(7) : "", '$'), ""});
  }
  std::sort(shown.fields.begin(), shown.fields.end());
  return shown;
}

std::string YazLineDump(const fs::path &file) {
  const std::string command = "yaz-marcdump -i marc -o line '" + file.string() + "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  if (!pipe)
    return out;
  std::array<char, 65536> buffer{};
  std::size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
    out.append(buffer.data(), n);
  return out;
}

TEST(RecordDisplayPeerTest, RawDisplayHoldsWhatYazShows) {
  const std::string bytes = test_support::ReadFileBytes(kFile);
  ASSERT_FALSE(bytes.empty()) << "missing corpus file " << kFile;
  const std::string yaz = YazLineDump(kFile);
  ASSERT_FALSE(yaz.empty()) << "yaz-marcdump gave nothing: is it installed (package yaz)?";

  std::vector<std::string_view> yazRecords;
  for (const std::string_view block : Split(yaz, "\n\n")) {
    if (!block.empty() && block != "\n")
      yazRecords.push_back(block);
  }
  const std::vector<std::string_view> records = test_support::RecordsOf(bytes);
  ASSERT_EQ(records.size(), 2000u);
  ASSERT_EQ(yazRecords.size(), records.size());

  Utf8MarcRecordClass record;
  record.CharacterSetIn("M");
  record.CharacterSetOut("M"); // the octets as the file holds them
  int differing = 0;
  std::size_t fields = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    record.MarcRecordIn(std::string(records[i]));
    const ShownRecord ours = FromRawDisplay(record.TextRaw());
    const ShownRecord theirs = FromYazLines(yazRecords[i]);
    fields += theirs.fields.size();
    const bool same = ours.leader == theirs.leader && ours.fields == theirs.fields;
    if (!same && ++differing <= 5) {
      ADD_FAILURE() << "record " << i + 1 << ":\n"
                    << record.TextRaw() << "\n---\n"
                    << yazRecords[i];
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(fields, 40000u); // both sides were read, not just found equally empty
}

} // namespace
} // namespace vellum
