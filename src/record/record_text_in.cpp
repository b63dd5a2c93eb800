// Loading record text into the store: the check and the leader repair, the character set the
// fields are stored in, and the fields themselves, entry by entry of the directory.
//
// The directory of a text that passed IsMarc is still not trusted: entries may point anywhere,
// so every read is clamped to the data and an entry that cannot be read whole is skipped. What the
// load leaves out, keeps empty, writes over or mends is noted as it happens (LoadNotes): the
// notes are the one account of what the record holds of the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "record/octets.h"
#include "record/record_framing.h"
#include "record/record_text_format.h"
#include "record/utf8_marc_record.h"

namespace vellum {

// The length of the text of the record's 008 when there is none (LoadedFieldRead).
constexpr std::size_t kNo008 = static_cast<std::size_t>(-1);

// What the load met as it stored one field of the directory: whether the store made a field of
// it; a subfield delimiter among its indicators; a field kept without text; how its entry's
// length met its terminator, and by how many octets it missed it; the terminator (field or
// record terminator) that stands inside it, the octets before it kept and those after it left out;
// the length of the first 008's text when the field is an 008 (kNo008 when there was no 008
// before it).
struct LoadedFieldRead {
  bool made = false;
  bool indicatorsMended = false;
  bool keptEmpty = false;
  record_framing::FieldEnd end = record_framing::FieldEnd::kOnItsTerminator;
  std::size_t lengthMissedBy = 0;
  char cutBy = 0;
  std::size_t cutOff = 0;
  std::size_t first008Length = kNo008;
};

namespace {

using octets::kDelimiter;
using octets::kEndOfField;
using octets::kEndOfRecord;
using record_framing::EndsOnItsTerminator;
using record_framing::FieldEnd;
using record_framing::FieldExtent;
using record_framing::FieldExtentAgainstItsLength;
using record_framing::FieldExtentOf;
using record_framing::FieldStarts;
using record_text::kDirectoryEntryLength;
using record_text::kLeaderLength;
using record_text::ReplaceSameLengthInTexts;
using record_text::Slice;

// The 1-based position that the entry map's "45" has in a sound leader.
constexpr std::size_t kEntryMapPosition = 21;
// The indicators that lead a data field's text.
constexpr std::size_t kIndicatorLength = 2;
// The most characters an 008 holds; a second 008 longer than that is not written into the first.
constexpr std::size_t kLongest008 = 40;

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

// Notes "field TAG left out: REASON".
[[gnu::cold]] void NoteEntryLeftOut(std::vector<LoadNote> &notes, std::string_view tag,
                                    std::string_view reason,
                                    LoadNote::Kind kind = LoadNote::Kind::kEntryLeftOut) {
  notes.push_back({kind, std::string(tag),
                   std::string("field ").append(tag).append(" left out: ").append(reason)});
}

// The length of the text of the record's 008 (nullptr for none): kNo008 when there is none.
std::size_t TextLengthOf008(const FieldEntry *field) {
  if (field == nullptr)
    return kNo008;
  const int first = field->FirstSubfield;
  return first >= 0 && static_cast<std::size_t>(first) < field->Subfields.size()
             ? field->Subfields[static_cast<std::size_t>(first)].Text.size()
             : 0;
}

// "1 octet", "N octets".
std::string OctetCount(std::size_t count) {
  return std::to_string(count).append(count == 1 ? " octet" : " octets");
}

// The text of a field whose length does not end on its only terminator, from `from` in the data
// (FieldExtentAgainstItsLength), and what the load notes of it.
struct FaultyFieldRead {
  std::string_view field;
  LoadedFieldRead read;
};

[[gnu::cold]] FaultyFieldRead ReadFaultyField(std::string_view data, std::size_t from,
                                              std::size_t stated, FieldStarts &starts) {
  const FieldExtent extent = FieldExtentAgainstItsLength(data, from, stated, starts);
  FaultyFieldRead faulty{data.substr(from, extent.textEnd - from), {}};
  faulty.read.end = extent.end;
  if (extent.end == FieldEnd::kReadOn) {
    faulty.read.lengthMissedBy = extent.terminator - stated;
  } else if (extent.end == FieldEnd::kEndsEarlier) {
    faulty.read.lengthMissedBy = stated - extent.terminator;
  } else if (extent.end == FieldEnd::kTerminatorInside) {
    faulty.read.cutBy = kEndOfField;
    faulty.read.cutOff = extent.terminator - extent.textEnd;
  }
  return faulty;
}

// Notes how a field's length met its terminator when it did not end on it.
[[gnu::cold]] void NoteFieldEnd(std::vector<LoadNote> &notes, std::string_view tag,
                                std::string_view statedLength, const LoadedFieldRead read) {
  std::string message = std::string("field ").append(tag);
  LoadNote::Kind kind = LoadNote::Kind::kLengthMended;
  switch (read.end) {
  case FieldEnd::kReadOn:
  case FieldEnd::kEndsEarlier:
    message.append(" mended: its directory entry gives the length ")
        .append(statedLength)
        .append(read.end == FieldEnd::kReadOn ? ", which ends " : ", which runs ")
        .append(OctetCount(read.lengthMissedBy))
        .append(read.end == FieldEnd::kReadOn ? " short of" : " past")
        .append(" the field's terminator; the field is kept up to its terminator");
    break;
  case FieldEnd::kUnterminated:
    kind = LoadNote::Kind::kUnterminated;
    message.append(" kept as its directory entry gives it: the length ")
        .append(statedLength)
        .append(" ends on no field terminator, and none stands before the next field begins");
    break;
  case FieldEnd::kOnItsTerminator:
  case FieldEnd::kTerminatorInside:
    return;
  }
  notes.push_back({kind, std::string(tag), std::move(message)});
}

// Notes what the load met as it stored a field whose text, cut at its terminator, is textLength
// octets long; called only when there is something to note.
[[gnu::cold]] void NoteFieldRead(std::vector<LoadNote> &notes, std::string_view tag,
                                 std::string_view statedLength, std::size_t textLength,
                                 const LoadedFieldRead read) {
  if (!read.made) {
    if (read.first008Length == kNo008) {
      NoteEntryLeftOut(notes, tag, "its tag is not three digits");
      return;
    }
    if (textLength > kLongest008) {
      NoteEntryLeftOut(notes, tag,
                       "a second 008, longer than 40 characters: the first 008 keeps its text");
      return;
    }
  }
  NoteFieldEnd(notes, tag, statedLength, read);
  if (!read.made) {
    const std::string characters = std::to_string(textLength);
    notes.push_back(
        {LoadNote::Kind::kTextReplaced, std::string(tag),
         textLength >= read.first008Length
             ? std::string("field 008 written over: the text of the first 008 is lost, that of "
                           "a second 008 is kept in its place")
             : "field 008 written over: the first " + characters +
                   " characters of the first 008 are lost, the " + characters +
                   " of a second 008 are kept in their place"});
  } else if (read.indicatorsMended) {
    notes.push_back({LoadNote::Kind::kIndicatorsMended, std::string(tag),
                     std::string("field ").append(tag).append(
                         " mended: a subfield delimiter stood among its indicators; its "
                         "subfields begin there, and the indicators before it are filled out "
                         "with blanks")});
  }
  if (read.cutBy == kEndOfRecord) {
    notes.push_back({LoadNote::Kind::kTextCut, std::string(tag),
                     std::string("field ")
                         .append(tag)
                         .append(" cut short: a record terminator stands inside it; the ")
                         .append(OctetCount(read.cutOff))
                         .append(" from there to the field's end ")
                         .append(read.cutOff == 1 ? "is" : "are")
                         .append(" left out")});
  } else if (read.cutBy == kEndOfField) {
    notes.push_back({LoadNote::Kind::kTextCut, std::string(tag),
                     std::string("field ")
                         .append(tag)
                         .append(" cut short: a field terminator stands inside it; the ")
                         .append(OctetCount(textLength))
                         .append(" before it ")
                         .append(textLength == 1 ? "is" : "are")
                         .append(" kept, the ")
                         .append(OctetCount(read.cutOff))
                         .append(" from there to the field's end ")
                         .append(read.cutOff == 1 ? "is" : "are")
                         .append(" left out")});
  }
  if (read.keptEmpty) {
    NoteEntryLeftOut(notes, tag,
                     tag.starts_with("00") ? "it holds nothing but a subfield delimiter and code"
                                           : "it holds nothing but its indicators",
                     LoadNote::Kind::kKeptEmpty);
  }
}

// What the load found of the field an entry gives, in the record's data.
struct FieldTextRead {
  bool kept = false;      // false when nothing of the data is the field's own: the entry is noted
                          // as left out
  std::string_view field; // its text, without its terminator
  LoadedFieldRead read;   // what the load met as it read it
  bool faulty = false;    // its length, or a terminator inside it, is to be noted
};

// The text of the field an entry gives, from the record's data, and what the load met as it read
// it; nothing kept, with the entry noted as left out, when nothing of the data is the field's own.
//
// A field ends at its own terminator whatever its entry says (FieldExtentOf): a longer length
// would take the terminator and the fields after it into this one, a shorter one would lose its
// last octets. An entry that meets a terminator before its length is out, and keeps no text short
// of it, points into another field's end: nothing of it is its own, and record text could not
// carry it back. A terminator inside a field's text ends it too, a record terminator as a field
// terminator: the store holds no terminator, and what follows it is left out.
[[gnu::always_inline]] inline FieldTextRead
ReadFieldText(const record_framing::DirectoryEntry &entry, std::string_view data,
              FieldStarts &starts, bool dataHoldsRecordEnd, std::vector<LoadNote> &notes) {
  const std::string_view tag = entry.tag;
  FieldTextRead found;
  if (entry.length <= 1) {
    NoteEntryLeftOut(
        notes, tag,
        std::string("its directory entry gives the length ").append(entry.text.substr(3, 4)));
    return found;
  }
  if (entry.start >= static_cast<std::int64_t>(data.size())) {
    // Nothing of it is in the data.
    NoteEntryLeftOut(notes, tag,
                     std::string("its directory entry starts at ")
                         .append(entry.text.substr(7, 5))
                         .append(", past the data"));
    return found;
  }
  const auto from = static_cast<std::size_t>(entry.start);
  const std::size_t terminatorAt = from + static_cast<std::size_t>(entry.length) - 1;
  if (EndsOnItsTerminator(data, from, terminatorAt)) [[likely]] {
    found.field = std::string_view(data.data() + from, terminatorAt - from);
  } else {
    found.faulty = true;
    const FaultyFieldRead faultyRead = ReadFaultyField(data, from, terminatorAt, starts);
    found.field = faultyRead.field;
    found.read = faultyRead.read;
  }
  LoadedFieldRead &read = found.read;
  if (dataHoldsRecordEnd) {
    const std::size_t recordEnd = found.field.find(kEndOfRecord);
    if (recordEnd != std::string_view::npos) {
      // What it cuts off runs to the field's end, a field terminator inside it included.
      read.cutOff = found.field.size() + (read.cutBy == kEndOfField ? read.cutOff : 0) - recordEnd;
      read.cutBy = kEndOfRecord;
      found.field = found.field.substr(0, recordEnd);
      found.faulty = true;
    }
  }
  if (found.faulty && (read.cutBy != 0 || read.end == FieldEnd::kEndsEarlier) &&
      found.field.size() <= (tag.starts_with("00") ? 0 : kIndicatorLength)) {
    NoteEntryLeftOut(
        notes, tag,
        read.cutBy == kEndOfRecord  ? "a record terminator stands in it before any text of its own"
        : read.cutBy == kEndOfField ? "a field terminator stands in it before any text of its own"
                                    : "its directory entry points into the end of another field");
    return found;
  }
  found.kept = true;
  return found;
}

// The fields of a directory whose starts and lengths disagree with the field terminators, read
// between those terminators, where the data, ending on a field terminator and holding no record
// terminator, holds as many terminators as the directory has whole entries of digits.
//
// An entry whose start is a field's first octet (the data's first, or the one past a terminator)
// and whose length ends on that field's terminator is tied to that field. The entries left, in
// the order of their stated starts, take the fields left in the order of the data, and only
// where each falls between the fields of the tied entries before and after it in that order:
// one wrong number then never moves a field onto another entry's tag. Nothing (false) where the
// terminators tell no such reading; each entry is then read as it stands.
[[gnu::cold]] bool FieldsBetweenTerminators(std::string_view directory, std::string_view data,
                                            std::vector<std::string_view> &fields) {
  const std::size_t entries = directory.size() / kDirectoryEntryLength;
  if (entries == 0 || directory.size() % kDirectoryEntryLength != 0 || data.empty() ||
      data.back() != kEndOfField || data.find(kEndOfRecord) != std::string_view::npos)
    return false;
  std::vector<std::size_t> ends; // each field's terminator, in the order of the data
  for (const char *at = data.data(), *const last = data.data() + data.size();
       (at = static_cast<const char *>(
            std::memchr(at, kEndOfField, static_cast<std::size_t>(last - at)))) != nullptr;
       ++at) {
    if (ends.size() == entries)
      return false;
    ends.push_back(static_cast<std::size_t>(at - data.data()));
  }
  if (ends.size() != entries)
    return false;
  constexpr std::size_t kUntied = static_cast<std::size_t>(-1);
  struct Stated {
    std::int64_t start;
    std::size_t entry;
    std::size_t field; // the field it is tied to, or kUntied
  };
  std::vector<Stated> stated;
  stated.reserve(entries);
  std::vector<bool> taken(entries, false);
  for (std::size_t i = 0; i < entries; ++i) {
    const record_framing::DirectoryEntry entry = record_framing::ReadEntry(
        directory.substr(i * kDirectoryEntryLength, kDirectoryEntryLength));
    if (!entry.digits)
      return false;
    std::size_t field = kUntied;
    const auto from = static_cast<std::size_t>(entry.start);
    // The field whose first octet it starts on: the first, or the one after a terminator.
    const auto after =
        from == 0 ? ends.begin() : std::lower_bound(ends.begin(), ends.end(), from - 1);
    const std::size_t k = static_cast<std::size_t>(after - ends.begin()) + (from == 0 ? 0 : 1);
    if (from < data.size() && (from == 0 || (after != ends.end() && *after == from - 1)) &&
        k < entries && entry.length >= 1 &&
        from + static_cast<std::size_t>(entry.length) - 1 == ends[k]) {
      if (taken[k])
        return false; // two entries on one field
      taken[k] = true;
      field = k;
    }
    stated.push_back({entry.start, i, field});
  }
  // Where every entry holds its field, nothing disagrees: each is read as it stands.
  if (std::find(taken.begin(), taken.end(), false) == taken.end())
    return false;
  std::sort(stated.begin(), stated.end(),
            [](const Stated &a, const Stated &b) { return a.start < b.start; });
  for (std::size_t i = 1; i < entries; ++i) {
    if (stated[i].start == stated[i - 1].start)
      return false; // two entries at one start tell no order
  }
  const auto give = [&](std::size_t i, std::size_t field) {
    const std::size_t begin = field == 0 ? 0 : ends[field - 1] + 1;
    fields[stated[i].entry] = data.substr(begin, ends[field] - begin);
  };
  fields.assign(entries, {});
  std::size_t next = 0;  // the first field not tied nor yet given, in the order of the data
  std::size_t given = 0; // one past the last field given
  bool inOrder = true;
  for (std::size_t i = 0; i < entries && inOrder; ++i) {
    std::size_t field = stated[i].field;
    if (field == kUntied) {
      while (taken[next])
        ++next;
      field = next++;
    }
    // Tied entries' fields rise with their starts, and so do the ones given in order: where the
    // two together do not, an entry left would take a field beyond a tied neighbour's.
    inOrder = i == 0 || field >= given;
    given = field + 1;
    give(i, field);
  }
  if (inOrder)
    return true;
  // An entry may fit a field by chance, as one counted in characters may fit the field of an
  // earlier one of the same length. Every entry then takes the field of its place among the
  // starts, but only where each field an entry fits goes to an entry of that entry's tag: no
  // field is read under a tag other than the one whose entry fits it.
  const auto tagOf = [&](std::size_t i) {
    return directory.substr(stated[i].entry * kDirectoryEntryLength, 3);
  };
  for (std::size_t i = 0; i < entries; ++i) {
    if (stated[i].field != kUntied && tagOf(stated[i].field) != tagOf(i))
      return false;
    give(i, i);
  }
  return true;
}

// Keeps the codes from 80 up of each data field of the store, in slot order: what each was
// written as, and whether the output still holds it, is known only once the load has put the
// record into the set it holds it in (NoteCodesNotAsciiAsHeld writes the note then, at the place
// kept here).
[[gnu::cold, gnu::noinline]] void KeepCodesNotAscii(const std::vector<FieldEntry> &fields,
                                                    int slotCount, LoadReport &report) {
  for (int slot = 0; slot < slotCount; ++slot) {
    const FieldEntry &field = fields[static_cast<std::size_t>(slot)];
    if (field.IsControlField)
      continue;
    FieldCodesNotAscii kept;
    kept.tag = field.Tag;
    kept.slot = slot;
    kept.at = report.Notes.size();
    for (int at = 0; at <= field.LastSubfieldSlot; ++at) {
      const std::string_view code = field.Subfields[static_cast<std::size_t>(at)].Code;
      if (!code.empty() && static_cast<unsigned char>(code[0]) >= 0x80)
        kept.codes.emplace_back(code);
    }
    if (!kept.codes.empty())
      report.CodesNotAscii.push_back(std::move(kept));
  }
}

} // namespace

// ---- Loading ----

std::string Utf8MarcRecordClass::MarcRecordIn() const { return IncomingRecordText; }

void Utf8MarcRecordClass::MarcRecordIn(const std::string &vNewValue) {
  LoadRecordText(vNewValue, nullptr);
}

void Utf8MarcRecordClass::MarcRecordInTaking(std::string &vText) { LoadRecordText(vText, &vText); }

void Utf8MarcRecordClass::LoadRecordText(const std::string &vNewValue, std::string *pTaken) {
  IncomingRecordText.clear();
  RecordLeader.clear();
  LoadedDirectory.Clear();
  LoadedData.Clear();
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
  LinksOffSlotOrder = false;
  CreatedByNewRecord = false;
  FieldOrderChanged = false;
  SubfieldOrderChanged = false;
  LastLoad.Notes.clear();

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
  const std::int64_t base = record_framing::BaseAddressAt(*text, 0);

  // The fields are stored in the set they come in; the output set is restored afterwards, unless
  // the record is to stay in the set it was read in.
  const std::string saved = LcPatternOutput ? std::string("ULC") : CharacterSetOut();
  CharacterSetOut(CharacterSetIn());

  // A text taken from the caller trades places with the room of the last record's text; neither
  // it nor vNewValue is read after this.
  if (text == &repaired) {
    IncomingRecordText = std::move(repaired);
  } else if (pTaken != nullptr) {
    IncomingRecordText.swap(*pTaken);
  } else {
    IncomingRecordText = *text;
  }
  // IsMarc guarantees 1 <= base < the text's length and a record terminator at the end.
  const std::size_t dataStart = static_cast<std::size_t>(base);
  const std::size_t directoryEnd = dataStart - 1;
  if (directoryEnd > kLeaderLength) {
    LoadedDirectory.Start = kLeaderLength;
    LoadedDirectory.Length = directoryEnd - kLeaderLength;
  }
  const std::size_t dataEnd = IncomingRecordText.size() - 1;
  if (dataEnd > dataStart) {
    LoadedData.Start = dataStart;
    LoadedData.Length = dataEnd - dataStart;
  }
  // Only data that holds the octets to replace is held apart, to be changed on its own.
  if (RecordCharacterSet == "U" && !Utf8RightHalfRing.empty() &&
      RecordData().find(Utf8RightHalfRing) != std::string_view::npos) {
    LoadedData.TakeOut(IncomingRecordText);
    ReplaceSameLengthInTexts(LoadedData.Own, 0, LoadedData.Own.size(), Utf8RightHalfRing,
                             Utf8ModifierApostrophe, field_text::CodeForm::kUtf8Character);
  }

  LoadFieldsFromDirectory();
  if (RecordCharacterSet == "U")
    AutoDecomposeRecord();
  UnreadMarc8.clear();
  if (!HoldInSetRead && saved != CharacterSetOut())
    CharacterSetOut(saved);
  // What the translation into UTF-8 could not read is named with the load's repairs.
  LastLoad.Notes.insert(LastLoad.Notes.end(), UnreadMarc8.begin(), UnreadMarc8.end());
  if (!LastLoad.CodesNotAscii.empty())
    NoteCodesNotAsciiAsHeld();
  if (LinksOffSlotOrder)
    FlagModifiedIfResequenced();
  FldMoveFirst(true);
  FldChangedClearAll();
}

const std::string *Utf8MarcRecordClass::AcceptedRecordText(const std::string &sText,
                                                           std::string &sRepaired) {
  // A text that passes as it is stays as it is, even when a "45" stands early in its leader; only
  // a length stated short of the text (IsMarc takes a longer text) is made right.
  if (IsMarc(sText)) {
    std::string message;
    if (record_framing::MendPassingText(sText, sRepaired, message) !=
        record_framing::TextState::kMended)
      return &sText;
    NoteLoad(LoadNote::Kind::kRecordTextMended, "", std::move(message));
    return &sRepaired;
  }
  const std::string asGivenMessage = IsMarcMessage;
  sRepaired = WithEntryMapInPlace(sText);
  if (sRepaired.size() != sText.size() && IsMarc(sRepaired))
    return &sRepaired;
  IsMarcMessage = asGivenMessage;
  return MendedRecordText(sText, sRepaired) ? &sRepaired : nullptr;
}

bool Utf8MarcRecordClass::MendedRecordText(const std::string &sText, std::string &sMended) {
  std::string message;
  switch (record_framing::MendRecordText(sText, sMended, message)) {
  case record_framing::TextState::kMended:
    // The mended text passes the structural test: the load says nothing against it.
    IsMarcMessage.clear();
    NoteLoad(LoadNote::Kind::kRecordTextMended, "", std::move(message));
    return true;
  case record_framing::TextState::kCutInDirectory:
    IsMarcMessage = "Record cut short: its text ends inside its directory";
    return false;
  case record_framing::TextState::kCutShort:
    IsMarcMessage = "Record cut short: its text ends before the data its directory describes";
    return false;
  case record_framing::TextState::kWhole:
  case record_framing::TextState::kNotMendable:
    break;
  }
  return false;
}

void Utf8MarcRecordClass::NoteLoad(LoadNote::Kind kind, std::string_view tag, std::string message) {
  LastLoad.Notes.push_back({kind, std::string(tag), std::move(message)});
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
  if (SharedSfdOrderOf(group) == SharedSubfieldRules::kNone && OwnSfdOrder(group).Count == 0) {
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
  // the record that finds its group without rules is ordered as every later record of it. The
  // built-in rules still in force are completed once for every object, and shared as such.
  const SharedSubfieldRules shared = SharedSfdOrderOf(group);
  if (shared == SharedSubfieldRules::kBuiltIn)
    PutSharedSfdOrder(group, SharedSubfieldRules::kBuiltInCompleted);
  else if (shared == SharedSubfieldRules::kNone)
    CompleteSfdOrderTable(OwnSfdOrder(group));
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

// Inlined into the directory loop, its one caller.
[[gnu::always_inline]] inline void
Utf8MarcRecordClass::StoreLoadedField(std::string_view entry, std::string_view field,
                                      LoadedFieldRead &read, bool faulty,
                                      FieldDelimiterList *pDelimiters) {
  const std::string_view tag = entry.substr(0, 3);
  const int slotsBefore = FieldSlotCount;
  // A field read past damage has its delimiters listed here; the load's one scan listed the others.
  FieldDelimiterList listed;
  if (pDelimiters == nullptr) [[unlikely]] {
    ListFieldDelimiters(field, listed);
    pDelimiters = &listed;
  }
  FieldDelimiterList &delimiters = *pDelimiters;
  // The field is passed as views into the record text, which the store copies from.
  if (!tag.starts_with("00")) {
    // The indicators are whole characters: in a UTF-8 record one may take several octets. A
    // subfield delimiter is never one: the subfields begin at it, and the indicators before it
    // are filled out with blanks as the store fills any that are missing.
    std::size_t indicators = octets::LeadingCharacterOctets(field, kIndicatorLength, Utf8Mode);
    if (delimiters.Count > 0 && delimiters.At[0] < indicators) {
      indicators = delimiters.At[0];
      read.indicatorsMended = true;
    }
    read.keptEmpty = indicators == field.size();
    // The subfields begin after the indicators: every delimiter listed stands at or after them.
    const auto shift = static_cast<std::uint32_t>(indicators);
    for (std::size_t i = 0; i < delimiters.Count; ++i)
      delimiters.At[i] -= shift;
    AddListedField(tag, field.substr(0, indicators), field.substr(indicators), false, delimiters);
  } else {
    // A second 008 is written into the first: the first one's text is what it writes over.
    if (tag == "008") {
      read.first008Length = TextLengthOf008(Live008Field());
      Field008Length = static_cast<Integer>(field.size());
    }
    // A control field's text loses a leading delimiter and its code.
    read.keptEmpty = field.front() == kDelimiter && field.size() <= 2 && tag != "008";
    AddListedField(tag, std::string_view(), field, false, delimiters);
  }
  read.made = FieldSlotCount > slotsBefore;
  // No field is made for a tag that is not three digits, nor for a second 008.
  if (read.made)
    // A whole entry: its twelve octets are copied as one fixed piece.
    Fields[static_cast<std::size_t>(FieldSlotCount - 1)].DirectoryEntry.AssignWhole(entry.data());
  if (faulty || !read.made || read.indicatorsMended || read.keptEmpty)
    NoteFieldRead(LastLoad.Notes, tag, entry.substr(3, 4), field.size(), read);
}

void Utf8MarcRecordClass::LoadFieldsFromDirectory() {
  const auto emptyStore = [this] {
    FirstFieldIndex = -1;
    LastFieldIndex = -1;
    EmptyFieldStore();
    FieldSlotCount = 0;
    LastLoad.CodeNotAscii = false;
    LastLoad.CodesNotAscii.clear();
  };
  emptyStore();

  const std::string_view directory = RecordDirectory();
  const std::string_view data = RecordData();
  // Room for every entry at once; adding a field then never moves the store.
  Fields.reserve(directory.size() / kDirectoryEntryLength + 1);

  // Nearly every record's data holds no record terminator (the one that ends the text is not part
  // of it); then no field can, and each is searched for its field terminator alone. Only a field
  // that does not end cleanly where its entry says asks, so the data is searched at its first
  // question.
  enum class RecordEndInData : std::uint8_t { kUnknown, kNone, kSome };
  RecordEndInData recordEndInData = RecordEndInData::kUnknown;
  const auto dataHoldsRecordEnd = [&] {
    if (recordEndInData == RecordEndInData::kUnknown)
      recordEndInData = data.find(kEndOfRecord) != std::string_view::npos ? RecordEndInData::kSome
                                                                          : RecordEndInData::kNone;
    return recordEndInData == RecordEndInData::kSome;
  };
  // The notes the load held before it read the fields, for a reading between the terminators to
  // start over from.
  const std::size_t notesBefore = LastLoad.Notes.size();
  FieldStarts starts(directory);
  FieldDelimiterList delimiters;
  const std::size_t partial =
      record_framing::WalkDirectory(directory, [&](const record_framing::DirectoryEntry &entry) {
        // Nearly every field ends on its terminator where its entry says, with no terminator
        // inside: one pass over its text tells so and finds its delimiters.
        if (entry.length > 1 && entry.start >= 0 &&
            entry.start < static_cast<std::int64_t>(data.size())) [[likely]] {
          const auto from = static_cast<std::size_t>(entry.start);
          const std::size_t terminatorAt = from + static_cast<std::size_t>(entry.length) - 1;
          if (terminatorAt < data.size() && data[terminatorAt] == kEndOfField) [[likely]] {
            const std::string_view field(data.data() + from, terminatorAt - from);
            if (ListFieldDelimiters(field, delimiters)) [[likely]] {
              LoadedFieldRead read;
              StoreLoadedField(entry.text, field, read, false, &delimiters);
              return;
            }
          }
        }
        FieldTextRead found =
            ReadFieldText(entry, data, starts, dataHoldsRecordEnd(), LastLoad.Notes);
        if (found.kept)
          StoreLoadedField(entry.text, found.field, found.read, found.faulty);
      });
  // A directory whose starts and lengths disagree with the terminators, which delimit as many
  // fields as it has entries, is read by the terminators: no field is cut inside its text, nor
  // left out while it stands whole between them. Each field that does not end on its terminator
  // where its entry says is named as it is read, so a record whose fields named nothing has
  // nothing to read again; the reading is kept out of line, away from the loop above.
  const auto readBetweenTerminators = [&]() __attribute__((noinline, cold)) {
    std::vector<std::string_view> fields;
    if (!FieldsBetweenTerminators(directory, data, fields))
      return false;
    // Every entry is stored again, each 008 setting the length of the first as it did.
    emptyStore();
    LastLoad.Notes.resize(notesBefore);
    NoteLoad(LoadNote::Kind::kRecordTextMended, "",
             "record text mended: its directory's starts and lengths disagree with its field "
             "terminators, which delimit as many fields as it has entries: each field is read "
             "between its terminators");
    for (std::size_t i = 0; i < fields.size(); ++i) {
      LoadedFieldRead read;
      StoreLoadedField(directory.substr(i * kDirectoryEntryLength, kDirectoryEntryLength),
                       fields[i], read, false);
    }
    if (LastLoad.CodeNotAscii)
      KeepCodesNotAscii(Fields, FieldSlotCount, LastLoad);
    return true;
  };
  if (LastLoad.Notes.size() != notesBefore && readBetweenTerminators()) [[unlikely]]
    return;
  if (LastLoad.CodeNotAscii)
    KeepCodesNotAscii(Fields, FieldSlotCount, LastLoad);
  // A partial entry at the end of the directory is not read.
  if (partial > 0)
    NoteEntryLeftOut(LastLoad.Notes, directory.substr(directory.size() - partial, 3),
                     "its directory entry is cut short");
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

std::string Utf8MarcRecordClass::Directory() const { return std::string(RecordDirectory()); }

} // namespace vellum
