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
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host_yield.h"
#include "record/octets.h"
#include "record/string_utilities.h"
#include "record/subfield_text_trim.h"
#include "record/subfield_walk.h"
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

// The subfields that rewriting a data field with this UTF-8 text would store, in text order: the
// store's split (field_text), text before the first delimiter dropped, blanks around texts and
// codes trimmed from tag 011 on as the store trims them, a missing or blank code stored as "9",
// and a subfield with no text kept only first in the field (or as the $a of an 853 caption).
void SplitFieldText(std::string_view tag, std::string_view text, std::vector<SubfieldView> &out) {
  constexpr field_text::CodeForm kUtf8 = field_text::CodeForm::kUtf8Character;
  const bool trim = !(tag < std::string_view("011"));
  const auto trimmed = [trim](std::string_view piece) {
    return trim ? field_text::TrimSubfieldText(piece, kUtf8) : piece;
  };
  const auto stored = [trim](std::string_view code) {
    code = trim ? TrimBlanks(code) : code;
    return code.empty() || code == " " ? std::string_view("9") : code;
  };
  const bool caption = tag == "853";
  // A subfield without text is kept first in the field, or as a caption's $a that another follows.
  bool lastKeptEmpty = false;
  field_text::SplitSubfields(text, kUtf8, [&](const field_text::SplitPiece &piece) {
    if (!piece.subfield)
      return;
    const std::string_view code = stored(piece.code);
    const std::string_view body = trimmed(piece.text);
    lastKeptEmpty = false;
    if (body.empty() && !out.empty() && !(caption && code == "a"))
      return;
    lastKeptEmpty = body.empty() && !out.empty();
    out.push_back({code, body});
  });
  if (lastKeptEmpty)
    out.pop_back();
}

// The octets that go into a start tag as they stand (xml::IsPrintablePlainOctet), by octet.
constexpr std::array<bool, 256> kPrintablePlain = [] {
  std::array<bool, 256> plain{};
  for (std::size_t c = 0; c < plain.size(); ++c)
    plain[c] = xml::IsPrintablePlainOctet(static_cast<char>(c));
  return plain;
}();

bool IsPrintablePlain(char c) { return kPrintablePlain[static_cast<unsigned char>(c)]; }

// A tag of three octets that go in as they stand: the one the usual start tags take.
bool IsPlainTag(std::string_view tag) {
  return tag.size() == 3 && IsPrintablePlain(tag[0]) && IsPrintablePlain(tag[1]) &&
         IsPrintablePlain(tag[2]);
}

inline char *Put(char *out, std::string_view octets) {
  std::memcpy(out, octets.data(), octets.size());
  return out + octets.size();
}

constexpr std::string_view kDataFieldStart = "\r\n\t\t<marc:datafield tag=\"";
constexpr std::string_view kFirstIndicator = "\" ind1=\"";
constexpr std::string_view kSecondIndicator = "\" ind2=\"";
constexpr std::string_view kStartTagEnd = "\">";
constexpr std::string_view kSubfieldEnd = "</marc:subfield>";
constexpr std::string_view kSubfieldStart = "\r\n\t\t\t<marc:subfield code=\"";
constexpr std::string_view kDataFieldEnd = "</marc:subfield></marc:datafield>";
constexpr std::string_view kRecordEnd = "\r\n\t</marc:record>\r\n";
constexpr std::string_view kCollectionEnd = "</marc:collection>";

// The room the start tag of a data field takes at most.
std::size_t DataFieldStartRoom(std::string_view tag) {
  return kDataFieldStart.size() + kFirstIndicator.size() + kSecondIndicator.size() +
         kStartTagEnd.size() + xml::kMostOctetsPerSafeOctet * (tag.size() + 2);
}

char *PutDataFieldStart(char *out, std::string_view tag, std::string_view indicators) {
  // The usual start tag: a copy of this one with the tag and the indicators put in.
  constexpr std::string_view kUsual = "\r\n\t\t<marc:datafield tag=\"000\" ind1=\" \" ind2=\" \">";
  constexpr std::size_t kTagAt = kDataFieldStart.size();
  constexpr std::size_t kFirstAt = kTagAt + 3 + kFirstIndicator.size();
  constexpr std::size_t kSecondAt = kFirstAt + 1 + kSecondIndicator.size();
  static_assert(kUsual.substr(kSecondAt + 1) == kStartTagEnd);
  if (IsPlainTag(tag) && indicators.size() >= 2 && IsPrintablePlain(indicators[0]) &&
      IsPrintablePlain(indicators[1])) {
    Put(out, kUsual);
    tag.copy(out + kTagAt, 3);
    out[kFirstAt] = indicators[0];
    out[kSecondAt] = indicators[1];
    return out + kUsual.size();
  }
  const std::string_view first = indicators.substr(0, 1);
  const std::string_view second = indicators.substr(std::min<std::size_t>(1, indicators.size()), 1);
  out = xml::WriteXmlSafeText(Put(out, kDataFieldStart), tag);
  out = xml::WriteXmlSafeText(Put(out, kFirstIndicator), first);
  out = xml::WriteXmlSafeText(Put(out, kSecondIndicator), second);
  return Put(out, kStartTagEnd);
}

// The room a subfield takes at most, with the end tag of the one before it.
std::size_t SubfieldRoom(std::string_view code, std::string_view text) {
  return kSubfieldEnd.size() + kSubfieldStart.size() + kStartTagEnd.size() +
         xml::kMostOctetsPerSafeOctet * (code.size() + text.size());
}

// The start tag of a subfield, after the end tag of the one before it when there is one. The
// usual code, a letter or a digit, goes into a copy of the usual tag as it is.
char *PutSubfieldStart(char *out, std::string_view code, bool closePrevious) {
  constexpr std::string_view kUsual = "</marc:subfield>\r\n\t\t\t<marc:subfield code=\"a\">";
  constexpr std::size_t kCodeAt = kSubfieldEnd.size() + kSubfieldStart.size();
  static_assert(kUsual.substr(kCodeAt + 1) == kStartTagEnd);
  const char letter = code.empty() ? '\0' : static_cast<char>(code.front() | 0x20);
  if (code.size() == 1 &&
      (octets::IsAsciiDigit(code.front()) || (letter >= 'a' && letter <= 'z'))) {
    out = closePrevious ? Put(out, kUsual) : Put(out, kUsual.substr(kSubfieldEnd.size()));
    out[-1 - static_cast<std::ptrdiff_t>(kStartTagEnd.size())] = code.front();
    return out;
  }
  if (closePrevious)
    out = Put(out, kSubfieldEnd);
  out = xml::WriteXmlSafeText(Put(out, kSubfieldStart), code);
  return Put(out, kStartTagEnd);
}

// The document written in place: room is made at its end ahead of each piece, a little more than
// asked each time, since the string fills what it adds (the capacity reserved for the record
// spares moving it); the document is cut to what was written at the end.
class DocumentRoom {
public:
  explicit DocumentRoom(std::string &doc) : doc_(doc), used_(doc.size()) {}
  ~DocumentRoom() { doc_.resize(used_); }
  DocumentRoom(const DocumentRoom &) = delete;
  DocumentRoom &operator=(const DocumentRoom &) = delete;

  // Where the next piece goes, with room for `room` octets.
  char *Make(std::size_t room) {
    constexpr std::size_t kMore = 1024;
    if (doc_.size() - used_ < room)
      doc_.resize(used_ + room + kMore);
    return doc_.data() + used_;
  }
  // The end of what was written since the last Make.
  void Written(const char *end) { used_ = static_cast<std::size_t>(end - doc_.data()); }

private:
  std::string &doc_;
  std::size_t used_;
};

void PutControlField(DocumentRoom &room, std::string_view tag, std::string_view text) {
  constexpr std::string_view kStart = "\r\n\t\t<marc:controlfield tag=\"";
  constexpr std::string_view kUsual = "\r\n\t\t<marc:controlfield tag=\"000\">";
  constexpr std::string_view kEnd = "</marc:controlfield>";
  char *out = room.Make(kStart.size() + kStartTagEnd.size() + kEnd.size() +
                        xml::kMostOctetsPerSafeOctet * (tag.size() + text.size()));
  if (IsPlainTag(tag)) {
    Put(out, kUsual);
    tag.copy(out + kStart.size(), 3);
    out += kUsual.size();
  } else {
    out = Put(xml::WriteXmlSafeText(Put(out, kStart), tag), kStartTagEnd);
  }
  room.Written(Put(xml::WriteXmlSafeText(out, text), kEnd));
}

// A data field with the subfields that `forEach` gives (a callable that calls its argument with
// each code and text); nothing for one without any.
template <class ForEach>
void PutDataField(DocumentRoom &room, std::string_view tag, std::string_view indicators,
                  ForEach forEach) {
  bool first = true;
  forEach([&](std::string_view code, std::string_view text) {
    char *out = room.Make(SubfieldRoom(code, text) + (first ? DataFieldStartRoom(tag) : 0));
    if (first)
      out = PutDataFieldStart(out, tag, indicators);
    room.Written(xml::WriteXmlSafeText(PutSubfieldStart(out, code, !first), text));
    first = false;
  });
  if (!first)
    room.Written(Put(room.Make(kDataFieldEnd.size()), kDataFieldEnd));
}

// Calls `each` with the code and text of every live subfield of a field, in field order.
template <class Each> void ForEachLiveSubfield(const FieldEntry &field, Each each) {
  const std::vector<SubfieldEntry> &subfields = field.Subfields;
  std::size_t steps = 0;
  for (int slot = field.FirstSubfield;
       slot >= 0 && static_cast<std::size_t>(slot) < subfields.size() && steps++ < subfields.size();
       slot = subfields[static_cast<std::size_t>(slot)].NextSubfield) {
    const SubfieldEntry &subfield = subfields[static_cast<std::size_t>(slot)];
    if (!subfield.Deleted)
      each(std::string_view(subfield.Code), std::string_view(subfield.Text));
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

void Utf8MarcRecordClass::WriteMarcXml(std::string &doc, XmlElementSpan &span) {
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

  const std::size_t loadedData = LoadedData.Length;
  doc.reserve(doc.size() + 512 + loadedData + loadedData / 2 +
              static_cast<std::size_t>(FieldSlotCount) * 64);
  doc.append(xml::kXmlDeclaration);
  doc.append("<marc:collection xmlns:marc=").append(xml::kQuoteChar);
  doc.append(xml::kMarcXmlNamespace).append(xml::kQuoteChar).append("\r\n");
  doc.append("     xmlns:xsi=").append(xml::kQuoteChar);
  doc.append(xml::kXmlSchemaInstanceNamespace).append(xml::kQuoteChar).append("\r\n");
  doc.append("     xsi:schemaLocation=").append(xml::kQuoteChar);
  doc.append(xml::kMarcXmlNamespace).append(" ").append(xml::kMarcXmlSchemaLocation);
  doc.append(xml::kQuoteChar).append(">\r\n");
  span.start = doc.size();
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
  DocumentRoom room(doc);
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
        PutControlField(room, field->Tag, ControlText(*field));
        continue;
      }
      PutDataField(room, field->Tag, IsControl(*field) ? "" : field->Indicators,
                   [field](auto each) { ForEachLiveSubfield(*field, each); });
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
        std::string converted = Windows1252FieldText(copy);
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
      PutControlField(room, tag, changed ? text : ControlText(*field));
      continue;
    }
    if (changed) {
      if (!copy.empty() && copy.front() != octets::kDelimiter)
        copy.insert(0, octets::SubfieldMarker('a'));
      SplitFieldText(tag, copy, subfields);
      indicators = RepairedIndicators(indicators);
    } else {
      ForEachLiveSubfield(*field, [&subfields](std::string_view code, std::string_view text) {
        subfields.push_back({code, text});
      });
    }
    if (IsDataTag(tag)) {
      for (const SubfieldView &subfield : subfields)
        dataFieldCopyAbove7F = dataFieldCopyAbove7F || HoldsOctetAbove7F(subfield.text) ||
                               HoldsOctetAbove7F(subfield.code);
    }
    PutDataField(room, tag, indicators, [&subfields](auto each) {
      for (const SubfieldView &subfield : subfields)
        each(subfield.code, subfield.text);
    });
  }
  char *elementEnd = Put(room.Make(kRecordEnd.size() + kCollectionEnd.size()), kRecordEnd);
  span.end = static_cast<std::size_t>(elementEnd - doc.data());
  room.Written(Put(elementEnd, kCollectionEnd));

  // The translation back leaves the flag set when it changed a data field: when a copy holds
  // text beyond ASCII.
  if (translating)
    TranslationChangedRecord = dataFieldCopyAbove7F;
}

} // namespace vellum
