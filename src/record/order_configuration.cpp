// Order configuration files: a folder may hold "bibsup.cfg", "holdsup.cfg" and "authsup.cfg",
// whose sections "ExtendedFieldOrder", "FieldOrder" and "SubfieldOrder" replace the built-in rules
// of the bibliographic, holdings and authority groups.
#include "platform/ini_profile.h"
#include "record/string_utilities.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

// The lines of a section of a configuration file's text as the loaders take them: a TAB inside a
// line ends it too, so each part between TABs counts as a line of its own.
std::vector<std::string> SectionLines(const std::string &sFileText, const std::string &sSection) {
  std::vector<std::string> lines;
  for (std::string text : platform::ProfileSectionOf(sFileText, sSection).lines) {
    while (!text.empty()) {
      std::string line;
      SplitAtDelimiter(text, line, "\t");
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

// The value of a key=value line that the line rule accepts, with the position of its "=".
bool KeyValueLine(const std::string &line, Integer &equalsPosition) {
  equalsPosition = 0;
  return IniLineIsKeyValue(line, equalsPosition) && equalsPosition > 0;
}

struct ConfigurationFile {
  const char *formatLetter;
  const char *fileName;
};

constexpr ConfigurationFile kConfigurationFiles[] = {
    {"B", "bibsup.cfg"},
    {"H", "holdsup.cfg"},
    {"A", "authsup.cfg"},
};

} // namespace

void Utf8MarcRecordClass::LoadFldOrderFromConfig(const std::string &sMarcFormat,
                                                 const std::string &sFileText) {
  ClearFldOrder(sMarcFormat);
  const std::vector<std::string> extended = SectionLines(sFileText, "ExtendedFieldOrder");
  if (!extended.empty()) {
    // key=range method: "600-699 TAG", "880 PAIRED"; the key is only a label.
    for (const std::string &line : extended) {
      Integer equals = 0;
      if (!KeyValueLine(line, equals))
        continue;
      const std::string value = line.substr(static_cast<std::size_t>(equals));
      const auto blank = value.find(' ');
      const std::string range = value.substr(0, blank);
      const std::string keyword = blank == std::string::npos ? "" : value.substr(blank + 1);
      const auto dash = range.find('-');
      const std::string beginTag = range.substr(0, dash);
      const std::string endTag = dash == std::string::npos ? range : range.substr(dash + 1);
      SetFldOrder(sMarcFormat, beginTag, endTag, ParseFldSortMethod(keyword));
    }
  } else {
    // d=method: the tags d00-d99 by the method; 0 also orders the control fields by tag.
    for (const std::string &line : SectionLines(sFileText, "FieldOrder")) {
      Integer equals = 0;
      if (!KeyValueLine(line, equals))
        continue;
      const Integer method = ParseFldSortMethod(line.substr(static_cast<std::size_t>(equals)));
      const std::string hundreds = line.substr(0, 1);
      if (hundreds == "0") {
        SetFldOrder(sMarcFormat, "001", "009", ParseFldSortMethod("Tag"));
        SetFldOrder(sMarcFormat, "010", "099", method);
      } else {
        SetFldOrder(sMarcFormat, hundreds + "00", hundreds + "99", method);
      }
    }
  }
  SetFldOrder(sMarcFormat, "001", "999", ParseFldSortMethod("Generic"));
}

void Utf8MarcRecordClass::LoadSfdOrderFromConfig(const std::string &sMarcFormat,
                                                 const std::string &sFileText) {
  SubfieldOrderTable &table = SfdOrderTableToChange(FormatGroupOf(sMarcFormat));
  table.Count = 0;
  table.EntryOfNumericTag.clear();
  ++table.Edition;
  // tag=instruction; only a key of exactly three characters names a tag.
  for (const std::string &line : SectionLines(sFileText, "SubfieldOrder")) {
    Integer equals = 0;
    if (!KeyValueLine(line, equals) || equals != 4)
      continue;
    SetSfdOrder(sMarcFormat, line.substr(0, 3), line.substr(4));
  }
}

std::string Utf8MarcRecordClass::FldOrderFolder() const { return FieldOrderFolder; }

void Utf8MarcRecordClass::FldOrderFolder(const std::string &vNewValue) {
  if (FieldSlotCount != 0)
    return;
  std::string folder = vNewValue;
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
    folder += '/';
  if (folder == FieldOrderFolder)
    return;

  if (folder.empty()) {
    FieldOrderFolder.clear();
    ClearFldOrder("A");
    ClearFldOrder("B");
    ClearFldOrder("H");
    SetDefaultFldOrderAuth();
    SetDefaultFldOrderBib();
    SetDefaultFldOrderHold();
    return;
  }

  OrderRulesDirty.MarkAll();
  FieldOrderFolder = folder;
  // Each file is read once, whole; a file that is not there or cannot be read holds no section.
  for (const ConfigurationFile &file : kConfigurationFiles) {
    const std::string text = platform::ReadProfileFileInFolder(folder, file.fileName).content;
    ClearFldOrder(file.formatLetter);
    LoadFldOrderFromConfig(file.formatLetter, text);
    ClearSfdOrder(file.formatLetter);
    LoadSfdOrderFromConfig(file.formatLetter, text);
  }
}

} // namespace vellum
