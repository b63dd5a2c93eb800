// Reads any octets as an order rules file (bibsup.cfg, holdsup.cfg or authsup.cfg): the section
// reader gives each of the three sections, the field- and subfield-order rule parsers take them,
// and a record is then built under the rules. None may fail, and:
// - a section's lines are what the reader promises: none empty, none with a line end, none that
//   starts a section, none with blanks at its ends (but the line a cut falls in), and at most
//   kProfileSectionLimit characters with one octet between each two;
// - rules only order: the record built under them holds the same fields as one built under the
//   built-in rules, each with the same subfields, whatever order they stand in.
//
// The first octet chooses the format group (its two low bits), whether the text is made longer
// than the section bound by repeating all but its first line (bit 2), and the order options
// (bits 3 and 4: no field-order test, make no change); the rest is the file's text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ini_profile.h"
#include "platform/local_time.h"
#include "record/utf8_marc_record.h"
#include "vellumcrafter/automation_types.h"

namespace {

constexpr char kEndOfField = '\x1E';
constexpr char kDelimiter = '\x1F';
constexpr std::size_t kLeaderLength = 24;
constexpr std::size_t kEntryLength = 12;

void Fail(const char *what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

bool Tracing() {
  static const bool tracing = std::getenv("VELLUM_FUZZ_TRACE") != nullptr;
  return tracing;
}

struct Group {
  const char *formatLetter; // as the loaders name the group
  const char *recordType;   // leader/06 of a record of the group
};

constexpr Group kGroups[] = {{"B", "a"}, {"H", "u"}, {"A", "z"}, {"B", "e"}};

constexpr const char *kSections[] = {"ExtendedFieldOrder", "FieldOrder", "SubfieldOrder"};

// The promises of the section reader, on every section the loaders read.
void CheckSections(std::string_view text) {
  for (const char *name : kSections) {
    const vellum::platform::ProfileSection section = vellum::platform::ProfileSectionOf(text, name);
    std::size_t characters = 0;
    for (std::size_t i = 0; i < section.lines.size(); ++i) {
      const std::string &line = section.lines[i];
      const bool cutHere = section.cut && i + 1 == section.lines.size();
      if (line.empty() || line.find('\n') != std::string::npos || line.front() == '[')
        Fail("the section reader gave a line that is empty, holds a line end or starts a section");
      const bool blankAtEnd =
          line.front() == ' ' || line.front() == '\t' || line.back() == ' ' || line.back() == '\t';
      if (blankAtEnd && !cutHere)
        Fail("the section reader gave a line with a blank at one of its ends");
      characters += line.size() + (i == 0 ? 0 : 1);
    }
    if (characters > vellum::platform::kProfileSectionLimit)
      Fail("the section reader gave more characters than its bound");
  }
}

// All but the first line of the text, over and over, after the text, until it holds more than a
// section may.
std::string PastTheBound(std::string text) {
  const std::size_t newline = text.find('\n');
  if (newline == std::string::npos || newline + 1 == text.size())
    return text;
  const std::string rest = text.substr(newline + 1);
  while (text.size() <= vellum::platform::kProfileSectionLimit + 1)
    text += rest;
  return text;
}

// A field as it is written: its tag and its text, with the subfields of a data field sorted, so
// that two fields that differ only in the order of their subfields are the same.
using FieldContent = std::pair<std::string, std::vector<std::string>>;

// The fields of record text, each with its subfields in sorted order, sorted.
std::vector<FieldContent> FieldsOf(const std::string &text) {
  if (text.size() < kLeaderLength)
    Fail("the record text is shorter than a leader");
  const std::size_t base = std::stoul(text.substr(12, 5));
  std::vector<FieldContent> fields;
  for (std::size_t entry = kLeaderLength; entry + kEntryLength < base; entry += kEntryLength) {
    const std::string tag = text.substr(entry, 3);
    const std::size_t length = std::stoul(text.substr(entry + 3, 4));
    const std::size_t start = std::stoul(text.substr(entry + 7, 5));
    if (base + start + length > text.size() || length == 0)
      Fail("a directory entry runs past the record text");
    std::string data = text.substr(base + start, length - 1);
    if (text[base + start + length - 1] != kEndOfField)
      Fail("a field does not end on its terminator");
    std::vector<std::string> parts;
    if (tag < "010") {
      parts.push_back(std::move(data));
    } else {
      std::size_t at = 0;
      for (std::size_t next; (next = data.find(kDelimiter, at)) != std::string::npos; at = next + 1)
        parts.push_back(data.substr(at, next - at));
      parts.push_back(data.substr(at));
      std::sort(parts.begin() + 1, parts.end());
    }
    fields.emplace_back(tag, std::move(parts));
  }
  std::sort(fields.begin(), fields.end());
  return fields;
}

// Builds a record of the group under the object's rules: fields of every hundred, pairs linked
// by $6, and subfields added to fields that have some already, so that both kinds of rule move
// something.
std::string BuildRecord(vellum::Utf8MarcRecordClass &record, const Group &group) {
  record.NewRecord(group.recordType);
  const std::string s(1, kDelimiter);
  const struct {
    const char *tag;
    const char *indicators;
    std::string text;
    const char *addCode; // a subfield added after the field, or none
  } fields[] = {
      {"035", "  ", s + "a(OCoLC)1", nullptr},
      {"245", "10", s + "cby someone" + s + "aTitle" + s + "6880-01" + s + "b: more", "h"},
      {"100", "1 ", s + "dBorn 1900" + s + "aSmith, John", "e"},
      {"650", " 0", s + "xHistory" + s + "aSubject" + s + "vSources", "z"},
      {"600", "10", s + "aPerson" + s + "tA title", "0"},
      {"880", "10", s + "6245-01" + s + "aTitle in script", "c"},
      {"700", "1 ", s + "aOther, Ann" + s + "4aut", nullptr},
      {"852", "  ", s + "hCall" + s + "bMain" + s + "aLibrary", "x"},
      {"500", "  ", s + "aA note.", nullptr},
      {"400", "1 ", s + "aSeen from", nullptr},
      {"999", "  ", s + "bLocal" + s + "aLocal", "c"},
      {"020", "  ", s + "a0123456789", nullptr},
  };
  for (const auto &field : fields) {
    record.FldAdd(field.tag, field.indicators, field.text);
    if (field.addCode != nullptr && record.FldFindFirst(field.tag))
      record.SfdAdd(field.addCode, "added");
  }
  return record.MarcRecordOut();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 1)
    return 0;
  const Group &group = kGroups[data[0] & 3];
  std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
  if ((data[0] & 4) != 0)
    text = PastTheBound(std::move(text));
  const bool testFieldOrder = (data[0] & 8) == 0;
  const bool makeNoChange = (data[0] & 16) != 0;

  CheckSections(text);

  // The records are stamped (005, 008) from a clock that stands still, so that a record built now
  // and one built under the built-in rules before differ by their order alone.
  static const bool clockSet = [] {
    vellum::platform::SetClock([] { return std::time_t{1700000000}; });
    return true;
  }();
  (void)clockSet;

  // What the record holds under the built-in rules, for each group and option.
  static std::string builtIn[std::size(kGroups)][2][2];
  std::string &expectedText = builtIn[data[0] & 3][testFieldOrder][makeNoChange];
  if (expectedText.empty()) {
    vellum::Utf8MarcRecordClass plain;
    plain.TestFieldOrder(testFieldOrder);
    plain.MakeNoChange(makeNoChange);
    expectedText = BuildRecord(plain, group);
  }
  const std::vector<FieldContent> expected = FieldsOf(expectedText);

  vellum::Utf8MarcRecordClass record;
  record.TestFieldOrder(testFieldOrder);
  record.MakeNoChange(makeNoChange);
  record.LoadFldOrderFromConfig(group.formatLetter, text);
  record.LoadSfdOrderFromConfig(group.formatLetter, text);
  std::string type = group.formatLetter;
  (void)record.SummarizeFieldOrderInstructions(type);
  const std::string built = BuildRecord(record, group);
  if (Tracing())
    std::fprintf(stderr, "under the rules: %s\nunder the built-in rules: %s\n", built.c_str(),
                 expectedText.c_str());
  if (FieldsOf(built) != expected)
    Fail("the record built under the rules differs from the one built under the built-in rules "
         "by more than the order of its fields and subfields");
  return 0;
}
