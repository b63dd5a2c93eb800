// The MARCXML form of the record object's XML export: one collection holding the record, its
// leader, control fields and data fields, in the MARC 21 slim schema.
//
// The document is UTF-8. A record held in UTF-8 is written from the store as it stands. Any other
// record is written from UTF-8 copies of its fields, made as switching the output set to UTF-8
// would make them (the MARC-8 field translation with its nonfiling correction, Windows-1252 text
// converted, 005-008 as stored, no 066, leader/09 "a"), so that the record itself, its change marks
// and its output set stay as they are.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host_yield.h"
#include "record/octets.h"
#include "record/string_utilities.h"
#include "record/utf8_marc_record.h"
#include "xml/xml_namespaces.h"
#include "xml/xml_text.h"

namespace vellum {

namespace {

using xml::AppendXmlSafeText;

struct SubfieldView {
  std::string_view code;
  std::string_view text;
};

bool IsFixedLengthTag(std::string_view tag) { return tag >= "005" && tag <= "008"; }

// Tags above 009, or outside the numeric range: the data fields of the translation back.
bool IsDataTag(std::string_view tag) { return tag > "009" || tag < "000"; }

bool HoldsOctetAbove7F(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) > 0x7F)
      return true;
  }
  return false;
}

// Two indicator characters as a rewritten field keeps them: the first two given, blanks for
// missing ones and for anything but a digit or a blank.
std::string RepairedIndicators(std::string_view given) {
  std::string indicators(2, ' ');
  for (std::size_t i = 0; i < 2 && i < given.size(); ++i) {
    if (octets::IsAsciiDigit(given[i]) || given[i] == ' ')
      indicators[i] = given[i];
  }
  return indicators;
}

// The subfields that rewriting a data field with this text would store, in text order: text
// before the first delimiter is dropped, blanks around pieces and codes are trimmed from tag 011
// on, a missing or blank code is stored as "9", and a subfield with no text is kept only first
// in the field (or as the $a of an 853 caption).
void SplitFieldText(std::string_view tag, std::string_view text, std::vector<SubfieldView> &out) {
  const bool trim = !(tag < std::string_view("011"));
  const auto trimmed = [trim](std::string_view piece) { return trim ? TrimBlanks(piece) : piece; };
  const auto stored = [](std::string_view code) {
    return code.size() != 1 || code == " " ? std::string_view("9") : code;
  };
  const std::size_t at = text.find(octets::kDelimiter);
  if (at == std::string_view::npos)
    return;
  const bool caption = tag == "853";
  const auto add = [&](std::string_view code, std::string_view piece) {
    if (piece.empty() && !out.empty() && !(caption && code == "a"))
      return;
    out.push_back({code, piece});
  };
  std::string_view code = text.substr(at + 1, 1);
  std::string_view rest = trimmed(text.substr(std::min(at + 2, text.size())));
  while (true) {
    const std::size_t next = rest.find(octets::kDelimiter);
    if (next == std::string_view::npos) {
      add(stored(code), rest);
      return;
    }
    add(stored(code), trimmed(rest.substr(0, next)));
    code = trimmed(rest.substr(next + 1, 1));
    rest = trimmed(rest.substr(std::min(next + 2, rest.size())));
    if (rest.empty())
      return; // a code at the very end starts no subfield
  }
}

void AppendControlField(std::string &doc, std::string_view tag, std::string_view text) {
  doc.append(xml::kCrlfTabTab).append("<marc:controlfield tag=\"");
  AppendXmlSafeText(doc, tag);
  doc.append("\">");
  AppendXmlSafeText(doc, text);
  doc.append("</marc:controlfield>");
}

// The line break, the indent and the start tag of a subfield. The usual code, a letter or a digit,
// goes into the tag as it is, all in one piece.
void AppendSubfieldStartTag(std::string &doc, std::string_view code) {
  constexpr std::string_view kStart = "\r\n\t\t\t<marc:subfield code=\"";
  constexpr std::string_view kEnd = "\">";
  const char letter = code.empty() ? '\0' : static_cast<char>(code.front() | 0x20);
  if (code.size() == 1 &&
      (octets::IsAsciiDigit(code.front()) || (letter >= 'a' && letter <= 'z'))) {
    std::array<char, kStart.size() + 1 + kEnd.size()> tag{};
    kStart.copy(tag.data(), kStart.size());
    tag[kStart.size()] = code.front();
    kEnd.copy(tag.data() + kStart.size() + 1, kEnd.size());
    doc.append(tag.data(), tag.size());
    return;
  }
  doc.append(kStart);
  AppendXmlSafeText(doc, code);
  doc.append(kEnd);
}

// A data field with at least one subfield; nothing for one without.
void AppendDataField(std::string &doc, std::string_view tag, std::string_view indicators,
                     const std::vector<SubfieldView> &subfields) {
  if (subfields.empty())
    return;
  doc.append(xml::kCrlfTabTab).append("<marc:datafield tag=\"");
  AppendXmlSafeText(doc, tag);
  doc.append("\" ind1=\"");
  AppendXmlSafeText(doc, indicators.substr(0, 1));
  doc.append("\" ind2=\"");
  AppendXmlSafeText(doc, indicators.substr(std::min<std::size_t>(1, indicators.size()), 1));
  doc.append("\">");
  for (const SubfieldView &subfield : subfields) {
    AppendSubfieldStartTag(doc, subfield.code);
    AppendXmlSafeText(doc, subfield.text);
    doc.append("</marc:subfield>");
  }
  doc.append("</marc:datafield>");
}

// The live subfields of a field in field order, as views of the store.
void LiveSubfields(const FieldEntry &field, std::vector<SubfieldView> &out) {
  const std::vector<SubfieldEntry> &subfields = field.Subfields;
  std::size_t steps = 0;
  for (int slot = field.FirstSubfield;
       slot >= 0 && static_cast<std::size_t>(slot) < subfields.size() && steps++ < subfields.size();
       slot = subfields[static_cast<std::size_t>(slot)].NextSubfield) {
    const SubfieldEntry &subfield = subfields[static_cast<std::size_t>(slot)];
    if (!subfield.Deleted)
      out.push_back({subfield.Code, subfield.Text});
  }
}

// The text of a control field, as FldText gives it: its first subfield's.
std::string_view ControlText(const FieldEntry &field) {
  const int first = field.FirstSubfield;
  if (first < 0 || static_cast<std::size_t>(first) >= field.Subfields.size())
    return {};
  return field.Subfields[static_cast<std::size_t>(first)].Text;
}

// The state the field translation into UTF-8 reads, set as switching the output set to "U" sets
// it, and put back when the copy is made.
class Utf8SwitchState {
public:
  explicit Utf8SwitchState(CharacterSetState &sets)
      : sets_(sets), output_(std::move(sets.OutputCharacterSet)),
        read_(std::move(sets.RecordCharacterSet)), utf8Mode_(sets.Utf8Mode),
        lcPattern_(sets.LcPatternOutput) {
    sets.OutputCharacterSet = "U";
    sets.RecordCharacterSet = sets.HeldCharacterSet;
    sets.Utf8Mode = true;
    sets.LcPatternOutput = false;
  }
  ~Utf8SwitchState() {
    sets_.OutputCharacterSet = std::move(output_);
    sets_.RecordCharacterSet = std::move(read_);
    sets_.Utf8Mode = utf8Mode_;
    sets_.LcPatternOutput = lcPattern_;
  }
  Utf8SwitchState(const Utf8SwitchState &) = delete;
  Utf8SwitchState &operator=(const Utf8SwitchState &) = delete;

private:
  CharacterSetState &sets_;
  std::string output_;
  std::string read_;
  bool utf8Mode_;
  bool lcPattern_;
};

} // namespace

void Utf8MarcRecordClass::WriteMarcXml(std::string &doc) {
  // What switching to UTF-8 would do, applied to copies: a record read or created has its fields
  // translated; writing the record text marks leader/22-23 "00" on any record it can write.
  const bool fromCopies = OutputCharacterSet != "U";
  const bool translated = fromCopies && (!IncomingRecordText.empty() || CreatedByNewRecord);
  const bool translating = translated && HeldCharacterSet != "U";
  const bool fromWindows1252 = HeldCharacterSet == "L";
  std::string leader = RecordLeader;
  if (fromCopies) {
    std::size_t directoryLength = 0;
    std::size_t dataLength = 0;
    if (RecordOutPossible() && WalkRecordOut(nullptr, nullptr, directoryLength, dataLength) &&
        leader.compare(22, 2, "00") != 0)
      leader = leader.substr(0, 22) + "00";
    if (translating && leader.size() > 9)
      leader[9] = 'a';
  }

  doc.reserve(doc.size() + 512 + RecordData.size() + RecordData.size() / 2 +
              static_cast<std::size_t>(FieldSlotCount) * 64);
  doc.append(xml::kXmlDeclaration);
  doc.append("<marc:collection xmlns:marc=")
      .append(AddQuotes(std::string(xml::kMarcXmlNamespace)))
      .append("\r\n");
  doc.append("     xmlns:xsi=")
      .append(AddQuotes(std::string(xml::kXmlSchemaInstanceNamespace)))
      .append("\r\n");
  doc.append("     xsi:schemaLocation=")
      .append(AddQuotes(std::string(xml::kMarcXmlNamespace) + " " +
                        std::string(xml::kMarcXmlSchemaLocation)))
      .append(">\r\n");
  doc.append("\t<marc:record>");
  doc.append(xml::kCrlfTabTab).append("<marc:leader>");
  AppendXmlSafeText(doc, leader);
  doc.append("</marc:leader>");

  const std::string format = MarcRecordFormat();
  std::vector<SubfieldView> subfields;
  std::string tag;
  std::string indicators;
  std::string copy;
  bool dataFieldCopyAbove7F = false;
  int steps = 0;
  for (int slot = FirstFieldIndex; slot != -1 && steps++ < FieldSlotCount;) {
    const FieldEntry *field = FieldAt(slot);
    if (field == nullptr)
      break;
    if (field->Deleted) {
      // The record's walk past a deleted field lets the host in; it may change the store.
      platform::YieldToHost();
      field = FieldAt(slot);
      slot = field == nullptr ? -1 : field->NextField;
      continue;
    }
    slot = field->NextField;
    const bool control = IsControlTag(field->Tag);
    subfields.clear();

    if (!translating || IsFixedLengthTag(field->Tag)) {
      if (control) {
        AppendControlField(doc, field->Tag, ControlText(*field));
        continue;
      }
      LiveSubfields(*field, subfields);
      AppendDataField(doc, field->Tag, IsControl(*field) ? "" : field->Indicators, subfields);
      continue;
    }
    if (field->Tag == "066")
      continue; // the switch deletes it

    // The copy: the field's text translated as the switch translates it.
    tag = field->Tag;
    indicators = IsControl(*field) ? std::string() : field->Indicators;
    copy.clear();
    AppendFieldText(*field, copy);
    bool changed = false;
    {
      Utf8SwitchState utf8(CharacterSetsToChange());
      if (fromWindows1252) {
        std::string converted = MsoftAscii2Marc(copy);
        changed = converted != copy;
        copy = std::move(converted);
      } else {
        bool error = false;
        TranslateMarc2Utf8OneField(format, tag, indicators, copy, changed, error);
      }
    }
    // A changed field is stored again from its text, which is then read as the store reads it.
    if (control) {
      std::string_view text = copy;
      if (changed && !text.empty() && text.front() == octets::kDelimiter)
        text.remove_prefix(std::min<std::size_t>(2, text.size()));
      AppendControlField(doc, tag, changed ? text : ControlText(*field));
      continue;
    }
    if (changed) {
      if (!copy.empty() && copy.front() != octets::kDelimiter)
        copy.insert(0, octets::SubfieldMarker('a'));
      SplitFieldText(tag, copy, subfields);
      indicators = RepairedIndicators(indicators);
    } else {
      LiveSubfields(*field, subfields);
    }
    if (IsDataTag(tag)) {
      for (const SubfieldView &subfield : subfields)
        dataFieldCopyAbove7F = dataFieldCopyAbove7F || HoldsOctetAbove7F(subfield.text) ||
                               HoldsOctetAbove7F(subfield.code);
    }
    AppendDataField(doc, tag, indicators, subfields);
  }
  doc.append("\r\n\t</marc:record>\r\n</marc:collection>");

  // The translation back leaves the flag set when it changed a data field: when a copy holds
  // text beyond ASCII.
  if (translating)
    TranslationChangedRecord = dataFieldCopyAbove7F;
}

} // namespace vellum
