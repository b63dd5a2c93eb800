// Loading record text into the store: the check and the leader repair, the character set the
// fields are stored in, and the fields themselves, entry by entry of the directory.
//
// The directory of a text that passed IsMarc is still not trusted: entries may point anywhere,
// so every read is clamped to the data and an entry that cannot be read whole is skipped.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "record/octets.h"
#include "record/record_text_format.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

using octets::kEndOfField;
using octets::kEndOfRecord;
using record_text::kDirectoryEntryLength;
using record_text::kLeaderLength;
using record_text::NumberIn;
using record_text::ReplaceSameLengthInPlace;
using record_text::Slice;

// The 1-based position that the entry map's "45" has in a sound leader.
constexpr std::size_t kEntryMapPosition = 21;
// The indicators that lead a data field's text.
constexpr std::size_t kIndicatorLength = 2;

// The text with blanks put in before the last "45" of its first 24 octets, so that the "45"
// stands at leader/20-21: the mend for a leader that lost octets before its entry map. A text
// whose last "45" already stands there, or further right, or that has none, comes back as it is.
std::string WithEntryMapInPlace(const std::string &text) {
  const std::size_t found = Slice(text, 0, kLeaderLength).rfind("45");
  if (found == std::string_view::npos || found + 1 >= kEntryMapPosition)
    return text;
  std::string repaired;
  repaired.reserve(text.size() + kEntryMapPosition);
  repaired.append(text, 0, found)
      .append(kEntryMapPosition - 1 - found, ' ')
      .append(text, found, std::string::npos);
  return repaired;
}

// NumberIn of a directory entry's number, read straight when it is all digits, as nearly every one
// is: the digits are taken all at once and tested together.
template <std::size_t Digits> std::int64_t EntryNumber(std::string_view entry, std::size_t at) {
  const auto digit = [&entry, at](std::size_t i) {
    return static_cast<unsigned>(static_cast<unsigned char>(entry[at + i])) - unsigned{'0'};
  };
  static_assert(Digits == 4 || Digits == 5);
  const unsigned d0 = digit(0), d1 = digit(1), d2 = digit(2), d3 = digit(3);
  const unsigned d4 = Digits == 5 ? digit(4) : 0;
  if (d0 > 9 || d1 > 9 || d2 > 9 || d3 > 9 || d4 > 9)
    return NumberIn(entry.substr(at, Digits));
  const unsigned four = ((d0 * 10 + d1) * 10 + d2) * 10 + d3;
  return Digits == 5 ? four * 10 + d4 : four;
}

} // namespace

// ---- Loading ----

std::string Utf8MarcRecordClass::MarcRecordIn() const { return IncomingRecordText; }

void Utf8MarcRecordClass::MarcRecordIn(const std::string &vNewValue) {
  IncomingRecordText.clear();
  RecordLeader.clear();
  RecordDirectory.clear();
  RecordData.clear();
  TagsWithSubfieldsOutOfOrder.clear();
  EncodingSchemeRead = " ";
  EmptyFieldStore();
  FieldSlotCount = 0;
  RecordIsAuthority = false;
  Field008Index = -1;
  FirstFieldIndex = -1;
  LastFieldIndex = -1;
  FieldsOutOfOrder = false;
  OrderState::SubfieldsOutOfOrder = false;
  RecordModified = false;
  CreatedByNewRecord = false;
  FieldOrderChanged = false;
  SubfieldOrderChanged = false;

  if (vNewValue.empty()) {
    FldPointer(-1);
    return;
  }

  RecordLeader.assign(vNewValue, 0, kLeaderLength);
  std::string repaired;
  const std::string *text = AcceptedRecordText(vNewValue, repaired);
  if (text == nullptr) {
    // The record stays empty; the leader keeps the text's first octets as they came.
    FldChangedClearAll();
    return;
  }

  CurrentFieldIndex = 0;
  CurrentSubfieldIndex = 0;
  FieldFindTags.clear();
  RecordCharacterSet = CharacterSetInSetting;
  RecordLeader.assign(*text, 0, kLeaderLength);
  RecordIsAuthority = RecordLeader[6] == 'z';
  RecordFormatCode = SetFormatCode(RecordLeader);
  // The first load of a group after a change of the rules completes them; the completion leaves
  // the group unmarked, also when it installs built-in rules (which marks every group).
  if (OrderRulesDirty.Take(FormatGroupOf(RecordFormatCode)))
    CompleteOrderRulesOfFormatGroup();

  EncodingSchemeRead = RecordLeader.substr(9, 1);
  if (EncodingSchemeRead == "a") {
    RecordCharacterSet = "U";
  } else if (RecordCharacterSet == "U") {
    // The setting asks for detection; the verdicts "X" and "Y" stand for "V" and "M".
    const std::string verdict = CharacterizeCharacterSet(*text).substr(0, 1);
    if (verdict == "X") {
      RecordCharacterSet = "V";
    } else if (verdict == "Y") {
      RecordCharacterSet = "M";
    } else if (!verdict.empty()) {
      RecordCharacterSet = verdict;
    }
  }
  const std::int64_t base = NumberIn(std::string_view(RecordLeader).substr(12, 5));

  // The fields are stored in the set they come in; the output set is restored afterwards.
  const std::string saved = LcPatternOutput ? std::string("ULC") : CharacterSetOut();
  CharacterSetOut(CharacterSetIn());

  IncomingRecordText = text == &repaired ? std::move(repaired) : *text;
  // IsMarc guarantees 1 <= base < the text's length and a record terminator at the end.
  const std::size_t dataStart = static_cast<std::size_t>(base);
  const std::size_t directoryEnd = dataStart - 1;
  if (directoryEnd > kLeaderLength) {
    RecordDirectory.assign(IncomingRecordText, kLeaderLength, directoryEnd - kLeaderLength);
  }
  const std::size_t dataEnd = IncomingRecordText.size() - 1;
  if (dataEnd > dataStart) {
    RecordData.assign(IncomingRecordText, dataStart, dataEnd - dataStart);
  }
  if (RecordCharacterSet == "U") {
    ReplaceSameLengthInPlace(RecordData, Utf8RightHalfRing, Utf8ModifierApostrophe);
  }

  LoadFieldsFromDirectory();
  if (RecordCharacterSet == "U")
    AutoDecomposeRecord();
  if (saved != CharacterSetOut())
    CharacterSetOut(saved);
  FlagModifiedIfResequenced();
  FldMoveFirst(true);
  FldChangedClearAll();
}

const std::string *Utf8MarcRecordClass::AcceptedRecordText(const std::string &sText,
                                                           std::string &sRepaired) {
  // A text that passes as it is stays as it is, even when a "45" stands early in its leader.
  if (IsMarc(sText))
    return &sText;
  const std::string asGivenMessage = IsMarcMessage;
  sRepaired = WithEntryMapInPlace(sText);
  if (sRepaired.size() != sText.size() && IsMarc(sRepaired))
    return &sRepaired;
  IsMarcMessage = asGivenMessage;
  return nullptr;
}

void Utf8MarcRecordClass::CompleteFldOrderOf(FormatGroup group) {
  FieldOrderTable &fieldRules = FldOrderTableToChange(group);
  // A group without rules takes the built-in ones, completed at once as rules that were there
  // are: the record that finds them missing is ordered as every later record of the group.
  if (fieldRules.Count() == 0)
    SetDefaultFldOrderOf(group);
  EnsureGenericFldOrderEntry(fieldRules);
}

void Utf8MarcRecordClass::CompleteOrderRulesOfFormatGroup() {
  const FormatGroup group = FormatGroupOf(RecordFormatCode);
  CompleteFldOrderOf(group);
  SubfieldOrderTable &subfieldRules = SfdOrderTableToChange(group);
  if (subfieldRules.Count == 0) {
    switch (group) {
    case FormatGroup::Authority:
      SetDefaultSfdOrderAuth();
      break;
    case FormatGroup::Bibliographic:
      SetDefaultSfdOrderBib();
      break;
    case FormatGroup::Holdings:
      SetDefaultSfdOrderHold();
      break;
    case FormatGroup::Other:
      SetDefaultSfdOrderOther();
      break;
    }
  }
  // Built-in rules are completed by the load that installs them, as rules that were there are:
  // the record that finds its group without rules is ordered as every later record of it.
  CompleteSfdOrderTable(subfieldRules);
  // Installing rules marks every group again, as any change of the rules does; this group's are
  // complete now, and a later load of it finds nothing to do.
  OrderRulesDirty.Take(group);
}

void Utf8MarcRecordClass::SetDefaultFldOrderOf(FormatGroup group) {
  switch (group) {
  case FormatGroup::Authority:
    SetDefaultFldOrderAuth();
    break;
  case FormatGroup::Bibliographic:
    SetDefaultFldOrderBib();
    break;
  case FormatGroup::Holdings:
    SetDefaultFldOrderHold();
    break;
  case FormatGroup::Other:
    SetDefaultFldOrderOther();
    break;
  }
}

void Utf8MarcRecordClass::LoadFieldsFromDirectory() {
  FirstFieldIndex = -1;
  LastFieldIndex = -1;
  EmptyFieldStore();
  FieldSlotCount = 0;

  const std::string_view directory = RecordDirectory;
  const std::string_view data = RecordData;
  // Room for every entry at once; adding a field then never moves the store.
  Fields.reserve(directory.size() / kDirectoryEntryLength + 1);

  // Nearly every record's data holds no record terminator (the one that ends the text is not part
  // of it); then no field can, and each is searched for its field terminator alone.
  const bool dataHoldsRecordEnd = data.find(kEndOfRecord) != std::string_view::npos;

  // A partial entry at the end of the directory is not read.
  for (std::size_t at = 0; at + kDirectoryEntryLength <= directory.size();
       at += kDirectoryEntryLength) {
    const std::string_view entry = directory.substr(at, kDirectoryEntryLength);
    const std::int64_t length = EntryNumber<4>(entry, 3) - 1; // less the field terminator
    if (length <= 0)
      continue;
    const std::int64_t start = EntryNumber<5>(entry, 7);
    if (start >= static_cast<std::int64_t>(data.size()))
      continue; // nothing of it in the data
    std::string_view field =
        data.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
    const std::string_view tag = entry.substr(0, 3);
    const bool control = tag.starts_with("00");
    // A field ends at its terminator whatever its entry says: a longer length would take the
    // terminator and the fields after it into this one. An entry that meets a terminator before
    // its length is out, and keeps no text short of it, points into another field's end: nothing
    // of it is its own, and record text could not carry it back.
    const std::size_t end = dataHoldsRecordEnd
                                ? std::min(field.find(kEndOfField), field.find(kEndOfRecord))
                                : field.find(kEndOfField);
    if (end != std::string_view::npos) {
      field = field.substr(0, end);
      if (field.size() <= (control ? 0 : kIndicatorLength))
        continue;
    }

    const int slotsBefore = FieldSlotCount;
    // The field is passed as views into the record text, which the store copies from.
    if (!control) {
      // The indicators are whole characters: in a UTF-8 record one may take several octets.
      const std::size_t indicators =
          octets::LeadingCharacterOctets(field, kIndicatorLength, Utf8Mode);
      AddTerminatorFreeField(tag, field.substr(0, indicators), field.substr(indicators), false);
    } else {
      AddTerminatorFreeField(tag, std::string_view(), field, false);
      if (tag == "008")
        Field008Length = static_cast<Integer>(field.size());
    }
    // No field is made for a tag that is not three digits, nor for a second 008, which is
    // written into the first.
    if (FieldSlotCount > slotsBefore) {
      Fields[static_cast<std::size_t>(FieldSlotCount - 1)].DirectoryEntry.assign(entry);
    }
  }
}

void Utf8MarcRecordClass::FlagModifiedIfResequenced() {
  // Fields and subfields loaded in order stand each linked to the next slot; any other link
  // means the load moved something.
  for (int i = 0; i < FieldSlotCount; ++i) {
    const FieldEntry &field = Fields[static_cast<std::size_t>(i)];
    if (field.NextField != i + 1 && field.NextField != -1) {
      RecordModified = true;
      return;
    }
    const int subfieldSlots = static_cast<int>(field.Subfields.size());
    for (int j = 0; j < field.LastSubfieldSlot && j < subfieldSlots; ++j) {
      const int next = field.Subfields[static_cast<std::size_t>(j)].NextSubfield;
      if (next == -1)
        break;
      if (next != j + 1) {
        RecordModified = true;
        return;
      }
    }
    if (field.NextField == -1)
      return;
  }
}

// ---- Read-only properties of the last load ----

bool Utf8MarcRecordClass::IsAuthority() const { return RecordIsAuthority; }

std::string Utf8MarcRecordClass::CharacterEncodingScheme() const { return EncodingSchemeRead; }

std::string Utf8MarcRecordClass::Directory() const { return RecordDirectory; }

} // namespace vellum
