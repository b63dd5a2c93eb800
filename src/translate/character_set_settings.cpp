// The character-set settings of the record object and the whole-record translations they drive:
// a record is translated when it is loaded and whenever the output set changes while one is held.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host_yield.h"
#include "platform/user_preferences.h"
#include "record/octets.h"
#include "record/raise.h"
#include "record/subfield_walk.h"
#include "record/utf8_marc_record.h"
#include "translate/marc8_to_utf8.h"
#include "translate/subfield_code_translation.h"

namespace vellum {

namespace {

bool IsFixedLengthTag(const std::string &tag) { return tag >= "005" && tag <= "008"; }

std::string Trim(const std::string &text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

// Tags above 009, or outside the numeric range: every data field, 066 and 880 included.
bool IsDataTag(const std::string &tag) { return tag > "009" || tag < "000"; }

// The octet-table directions between the MARC-8 variants, as SetUpTranslation numbers them.
enum class LegacyDirection : Long {
  kMToO = 0,
  kMToV = 1,
  kOToM = 2,
  kOToV = 3,
  kVToM = 4,
  kVToO = 5,
};

// Sets up the octet table of a direction and runs it over the record.
void RunLegacyDirectionOn(Utf8MarcRecordClass &record, LegacyDirection direction) {
  record.SetUpTranslation(static_cast<Long>(direction));
  record.TranslateAllFieldsWithTable();
}

// Whether the text that FldText gives for a field translates to itself from MARC-8, read from the
// store without building it: the pieces of each live subfield in chain order, or a control
// field's one text. A broken chain answers false, leaving the field to the full translation. The
// text's length comes in `length`.
bool StoredTextTranslatesToItself(const FieldEntry &field, std::size_t &length) {
  const auto &subfields = field.Subfields;
  const auto readable = [&subfields](int slot) {
    return slot >= 0 && static_cast<std::size_t>(slot) < subfields.size();
  };
  marc8::OwnTranslationScan scan;
  length = 0;
  if (IsControlTag(field.Tag)) {
    if (readable(field.FirstSubfield)) {
      const std::string_view text = subfields[static_cast<std::size_t>(field.FirstSubfield)].Text;
      scan.Add(text);
      length = text.size();
    }
    return scan.Holds();
  }
  constexpr char kDelimiterOctet[] = {octets::kDelimiter, '\0'};
  std::size_t steps = 0;
  for (int slot = field.FirstSubfield; slot != -1 && scan.Holds();) {
    if (!readable(slot) || ++steps > subfields.size())
      return false;
    const SubfieldEntry &subfield = subfields[static_cast<std::size_t>(slot)];
    if (!subfield.Deleted) {
      scan.Add(std::string_view(kDelimiterOctet, 1));
      scan.Add(subfield.Code);
      scan.Add(subfield.Text);
      length += 1 + subfield.Code.size() + subfield.Text.size();
    }
    slot = subfield.NextSubfield;
  }
  return scan.Holds();
}

} // namespace

std::string Utf8MarcRecordClass::CharacterSetIn() {
  return RecordCharacterSet.empty() ? CharacterSetInSetting : RecordCharacterSet;
}

void Utf8MarcRecordClass::CharacterSetIn(const std::string &vNewValue) {
  const char c = vNewValue.empty() ? '\0' : vNewValue[0];
  if (c != 'V' && c != 'O' && c != 'M' && c != 'U' && c != 'L') {
    RaiseInvalidPropertyValue("CharacterSetIn");
  }
  CharacterSetInSetting = std::string(1, c);
}

std::string Utf8MarcRecordClass::CharacterSetOut() { return OutputCharacterSet; }

bool Utf8MarcRecordClass::MarcRecordTranslated() const { return TranslationChangedRecord; }

bool Utf8MarcRecordClass::HoldsRecordInSetRead() const { return HoldInSetRead; }

void Utf8MarcRecordClass::HoldsRecordInSetRead(bool bHold) { HoldInSetRead = bHold; }

void Utf8MarcRecordClass::CharacterSetOut(const std::string &vNewValue) {
  // Writing the record out leaves its marks (leader/22-23, the current field selected again) even
  // when the value is then refused; they are made without building the text.
  TakeRecordOutEffects();
  const std::string trimmed = Trim(vNewValue);
  char c = trimmed.empty() ? '\0' : trimmed[0];
  if (c >= 'a' && c <= 'z')
    c = static_cast<char>(c - 'a' + 'A');
  if (c == 'Y')
    c = 'M';
  if (c != 'V' && c != 'O' && c != 'M' && c != 'U' && c != 'L') {
    RaiseInvalidPropertyValue("CharacterSetOut", vNewValue);
  }
  const std::string oldSet = OutputCharacterSet;
  OutputCharacterSet = std::string(1, c);
  Utf8Mode = c == 'U';
  LcPatternOutput = c == 'U' && vNewValue == "ULC";
  if (IncomingRecordText.empty() && !CreatedByNewRecord) {
    HeldCharacterSet = OutputCharacterSet; // nothing held: what comes next is in this set
    return;
  }
  if (OutputCharacterSet == oldSet) {
    return;
  }
  const std::string readIn = RecordCharacterSet;
  RecordCharacterSet = HeldCharacterSet;
  TranslateRecordCharacterSet();
  RecordCharacterSet = readIn;
}

void Utf8MarcRecordClass::TranslateRecordCharacterSet() {
  TranslationChangedRecord = false;
  const char from = RecordCharacterSet.empty() ? 'V' : RecordCharacterSet[0];
  const char to = OutputCharacterSet[0];
  if (from == to) {
    return;
  }
  if (from == 'U') {
    TranslateRecordUtf8ToMarc8();
    HeldCharacterSet = to == 'L' ? "M" : OutputCharacterSet;
    return;
  }
  if (to == 'L') {
    return; // MARC-8 is never turned into Windows-1252: the record stays as it is held
  }
  if (from == 'L') {
    // The fields are stored again in the set they are translated into, and read by its codes.
    HeldCharacterSet = OutputCharacterSet;
    if (to == 'U') {
      TranslateAnsiToUtf8AllFields();
    } else {
      TranslateLatinToMarcAllFields();
    }
    HeldCharacterSet = OutputCharacterSet;
    return;
  }
  if (to == 'U') {
    TranslateRecordToUtf8();
  } else if (from == 'M') {
    to == 'O' ? TranslateRecordMToO() : TranslateRecordMToV();
  } else if (from == 'O') {
    to == 'M' ? TranslateRecordOToM() : TranslateRecordOToV();
  } else {
    to == 'M' ? TranslateRecordVToM() : TranslateRecordVToO();
  }
  HeldCharacterSet = OutputCharacterSet;
}

void Utf8MarcRecordClass::TranslateRecordMToO() {
  RunLegacyDirectionOn(*this, LegacyDirection::kMToO);
}
void Utf8MarcRecordClass::TranslateRecordMToV() {
  RunLegacyDirectionOn(*this, LegacyDirection::kMToV);
}
void Utf8MarcRecordClass::TranslateRecordOToM() {
  RunLegacyDirectionOn(*this, LegacyDirection::kOToM);
}
void Utf8MarcRecordClass::TranslateRecordOToV() {
  RunLegacyDirectionOn(*this, LegacyDirection::kOToV);
}
void Utf8MarcRecordClass::TranslateRecordVToO() {
  RunLegacyDirectionOn(*this, LegacyDirection::kVToO);
}

// A record made by NewRecord keeps its text from "V" to "M".
void Utf8MarcRecordClass::TranslateRecordVToM() {
  if (!IncomingRecordText.empty()) {
    RunLegacyDirectionOn(*this, LegacyDirection::kVToM);
  }
}

void Utf8MarcRecordClass::TranslateLatinToMarcAllFields() {
  SetUpLatinToMarcTranslation();
  TranslateAllFieldsWithTable();
  // Fields the conversion left alone keep the normal forms they were given as Windows-1252 text;
  // make them again now that the record is MARC-8.
  RefreshStoredNormalForms();
}

namespace {

// Follows the chain from the first field as stepping with FldMoveTop and FldMoveNext(true) does,
// calling step(slot) for each live field, and leaves the cursor where those steps leave it: past
// the last field, with the subfield cursor and rule that selecting that field gave. Answers false
// when a host could notice the steps or the chain runs in a circle; the caller then takes the
// steps themselves. A step may select fields, change them and add slots; a circle is found before
// the first step unless the steps may be taken again (stepsRepeat), as marking a field is.
template <class Step>
bool WalkLiveFieldsQuietly(Utf8MarcRecordClass &record, Step step, bool stepsRepeat = false) {
  if (!platform::YieldDoesNothing())
    return false;
  const FieldStore &store = record.Store();
  const auto at = [&store](int slot) -> const FieldEntry * {
    return slot >= 0 && slot < store.FieldSlotCount &&
                   static_cast<std::size_t>(slot) < store.Fields.size()
               ? &store.Fields[static_cast<std::size_t>(slot)]
               : nullptr;
  };
  // More steps than slots means a slot came round again.
  int steps = 0;
  for (const FieldEntry *field = at(store.FirstFieldIndex); field != nullptr && !stepsRepeat;
       field = at(field->NextField)) {
    if (++steps > store.FieldSlotCount)
      return false;
  }
  // The steps leave no mark standing.
  record.FldMoveFirst(true);
  int last = -1;
  steps = 0;
  for (int slot = store.FirstFieldIndex; at(slot) != nullptr; slot = at(last)->NextField) {
    if (stepsRepeat && ++steps > store.FieldSlotCount)
      return false;
    last = slot;
    if (!at(slot)->Deleted)
      step(slot);
  }
  if (last != -1) {
    // The link after the last field leads nowhere: the step there puts the cursor on no field.
    record.FldPointer(static_cast<Integer>(last));
    record.FldMoveNext(false);
  }
  return true;
}

// Visits the fields that exist when the walk starts, in record order, skipping deleted ones and
// 005-008, which no translation changes; each visited field is loaded into tag, indicators and
// text, and selected again before the walk steps on. A field that keeps(slot) says the visit
// would leave as it is, is passed over: selecting it again would change nothing either.
template <class Visit, class Keeps>
void VisitTranslatableFields(Utf8MarcRecordClass &record, Visit visit, Keeps keeps) {
  const int count = record.Store().FieldSlotCount;
  std::string tag, indicators, text;
  // The field stands selected.
  const auto visitCurrent = [&] {
    record.FldLoadInfo(tag, indicators, text);
    if (!IsFixedLengthTag(tag)) {
      visit(tag, indicators, text);
    }
  };
  // Fields passed over are not selected on the way, and the cursor the walk leaves does not
  // depend on a field being selected again after its visit.
  if (WalkLiveFieldsQuietly(record, [&](int slot) {
        const auto at = static_cast<Integer>(slot);
        if (slot < count && !keeps(at)) {
          record.FldPointer(at);
          visitCurrent();
        }
      })) {
    return;
  }
  bool skipDeleted = true;
  record.FldMoveTop();
  while (record.FldMoveNext(skipDeleted)) {
    const Integer slot = record.FldPointer();
    if (slot < count && !keeps(slot)) {
      visitCurrent();
      record.FldPointer(slot);
    }
  }
}

// Names a field whose MARC-8 could not all be read, with the octets it kept as "[MARC+...]"
// in the translated text, as they stand there (markers side by side run together).
[[gnu::cold]] LoadNote UnreadMarc8Note(const std::string &tag, std::string_view translated) {
  std::string message = "field " + tag + " holds MARC-8 that cannot be read, kept as ";
  std::size_t lastEnd = std::string_view::npos;
  for (std::size_t at = translated.find("[MARC+"); at != std::string_view::npos;
       at = translated.find("[MARC+", at)) {
    const std::size_t close = translated.find(']', at);
    const std::size_t end = close == std::string_view::npos ? translated.size() : close + 1;
    if (lastEnd != std::string_view::npos && lastEnd != at) {
      message += ", ";
    }
    message.append(translated.substr(at, end - at));
    lastEnd = end;
    at = end;
  }
  return {LoadNote::Kind::kMarc8Unread, tag, std::move(message)};
}

} // namespace

// Lambdas overloaded into one callable.
template <class... Calls> struct Overloaded : Calls... { using Calls::operator()...; };
template <class... Calls> Overloaded(Calls...) -> Overloaded<Calls...>;

// A translation into UTF-8: every field but 005-008 converted while Utf8Mode holds, a changed one
// stored again; then no 066, leader/09 "a" and the current field selected again. A field for which
// convert(field) answers that the conversion would leave it as it is, is not converted.
template <class Convert> void Utf8MarcRecordClass::TranslateFieldsIntoUtf8(Convert convert) {
  const bool savedMode = Utf8Mode;
  Utf8Mode = true;
  const Integer remembered = FldPointer();
  VisitTranslatableFields(
      *this,
      [&](const std::string &tag, std::string &indicators, std::string &text) {
        if (convert(tag, indicators, text)) {
          FldChange(tag, indicators, text);
          TranslationChangedRecord = true;
        }
      },
      [&](Integer slot) {
        const FieldEntry *field = FieldAt(slot);
        return field != nullptr && convert(*field);
      });
  DeleteFields066();
  SetLeaderEncodingScheme('a');
  FldPointer(remembered);
  Utf8Mode = savedMode;
}

void Utf8MarcRecordClass::TranslateRecordToUtf8() {
  const std::string format = MarcRecordFormat();
  UnreadMarc8.clear();
  TranslateFieldsIntoUtf8(Overloaded{
      [&](const std::string &tag, std::string &indicators, std::string &text) {
        bool changed = false;
        bool error = false;
        TranslateMarc2Utf8OneField(format, tag, indicators, text, changed, error);
        if (error) {
          UnreadMarc8.push_back(UnreadMarc8Note(tag, text));
        }
        return changed;
      },
      [&](const FieldEntry &field) {
        std::size_t length = 0;
        if (!StoredTextTranslatesToItself(field, length))
          return false;
        // The nonfiling count is read from the indicators FldInd gives a data field.
        if (marc8::CountsNonfilingCharacters(format, field.Tag) &&
            (IsControl(field) ||
             !marc8::NonfilingCountFitsOwnText(format, field.Tag, field.Indicators, length)))
          return false;
        // Reading the text of a data field makes the character object, for its
        // delimiter.
        if (!IsControlTag(field.Tag))
          CharObj();
        return true;
      }});
}

void Utf8MarcRecordClass::TranslateAnsiToUtf8AllFields() {
  TranslateFieldsIntoUtf8(Overloaded{[&](const std::string &, std::string &, std::string &text) {
                                       std::string converted = Windows1252FieldText(text);
                                       if (converted == text) {
                                         return false;
                                       }
                                       text = std::move(converted);
                                       return true;
                                     },
                                     [](const FieldEntry &) { return false; }});
  RefreshStoredNormalForms();
}

void Utf8MarcRecordClass::TranslateRecordUtf8ToMarc8() {
  const Integer remembered = FldPointer();
  std::string sets;
  // Control fields 001-004 and 009 come back as they went into UTF-8.
  VisitTranslatableFields(
      *this,
      [&](const std::string &tag, std::string &, std::string &text) {
        bool changed = false;
        bool error = false;
        TranslateUtf82MarcOneField(sets, tag, text, changed, error);
        if (changed) {
          FldText(text);
          TranslationChangedRecord = true;
        }
      },
      [](Integer) { return false; });
  DeleteFields066();
  const std::string field066 =
      CharacterSetCodesToEscapes(RemoveRepeatedCharacters(Trim(sets)), octets::SubfieldMarker('c'));
  if (!field066.empty()) {
    FldAddGeneric("066", "  ", field066);
  }
  SetLeaderEncodingScheme(' ');
  FldPointer(remembered);
}

void Utf8MarcRecordClass::RefreshStoredNormalForms() {
  for (int slot = 0; slot < FieldSlotCount; ++slot) {
    FieldEntry *field = FieldAt(slot);
    if (field == nullptr || field->Deleted) {
      continue;
    }
    std::string scratch;
    for (SubfieldEntry &entry : field->Subfields) {
      if (entry.Code.empty()) {
        continue;
      }
      const std::string_view filing = SubfieldFilingTextOf(entry.Code, *field, entry.Text, scratch);
      entry.FormsPendingSet = '\0';
      MakeStoredNormalForms(entry.Code, filing, entry.Text, entry.NormText(), entry.NacoText());
    }
  }
}

void Utf8MarcRecordClass::DeleteFields066() {
  // FldDelete marks the field where it stands.
  // The walk hands over slots in use only; a field marked twice stays marked.
  if (WalkLiveFieldsQuietly(
          *this,
          [this](int slot) {
            FieldEntry &field = Fields[static_cast<std::size_t>(slot)];
            if (std::string_view(field.Tag) == "066")
              field.Deleted = true;
          },
          true)) {
    return;
  }
  bool skipDeleted = true;
  FldMoveTop();
  while (FldMoveNext(skipDeleted)) {
    if (FldTag() == "066") {
      FldDelete();
    }
  }
}

void Utf8MarcRecordClass::SetLeaderEncodingScheme(char scheme) {
  if (RecordLeader.size() > 9) {
    RecordLeader[9] = scheme;
  }
}

void Utf8MarcRecordClass::AutoDecomposeRecord() {
  if (AutoDecomposeBypassed) {
    return;
  }
  if (!AutoDecomposePreferenceRead) {
    AutoDecomposePreferenceRead = true;
    std::string bypass = platform::ReadUserPreference("Preferences", "BypassAutoDecompose");
    for (char &c : bypass) {
      if (c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
      }
    }
    if (bypass == "TRUE") {
      AutoDecomposeBypassed = true;
      return;
    }
  }
  bool skipDeleted = true;
  FldMoveTop();
  std::string decomposed;
  while (FldMoveNext(skipDeleted)) {
    if (!IsDataTag(FldTag())) {
      continue;
    }
    const std::string text = FldText();
    if (!octets::HoldsOctetFrom80(text)) {
      continue; // ASCII only: no character of two octets or more
    }
    // The texts alone: a code is never decomposed nor substituted.
    bool changed = false;
    field_text::RewriteSubfields(
        text, field_text::CodeForm::kUtf8Character, decomposed,
        [](std::string_view code, std::string &out) { out.append(code); },
        [&](std::string_view piece, std::string &out) {
          if (octets::HoldsOctetFrom80(piece)) {
            out += DecomposeUnicodeCharactersInString(std::string(piece), changed);
          } else {
            out.append(piece);
          }
        });
    if (changed) {
      FldText(decomposed);
    }
  }
}

std::string Utf8MarcRecordClass::CodesNotAsciiMessageOf(const FieldCodesNotAscii &field,
                                                        bool writtenAsXml) const {
  const char from = RecordCharacterSet.empty() ? 'M' : RecordCharacterSet[0];
  const char held = HeldCharacterSet.empty() ? from : HeldCharacterSet[0];
  const std::vector<bool> &in = writtenAsXml ? field.inXml : field.inRecordText;
  std::vector<std::string> written;
  for (std::size_t i = 0; i < field.codes.size() && i < in.size(); ++i) {
    if (in[i])
      written.push_back(field.codes[i]);
  }
  if (written.empty())
    return {};
  return subfield_codes::CodesNotAsciiMessage(field.tag, written, from, held, writtenAsXml);
}

void Utf8MarcRecordClass::NoteCodesNotAsciiAsHeld() {
  const char from = RecordCharacterSet.empty() ? 'M' : RecordCharacterSet[0];
  const char held = HeldCharacterSet.empty() ? from : HeldCharacterSet[0];
  std::size_t inserted = 0;
  for (FieldCodesNotAscii &field : LastLoad.CodesNotAscii) {
    // The codes the held field still has (a translation that stores the field again leaves out an
    // empty subfield beside others), each as it was translated; the translation keeps their order.
    // The XML forms translate a field not held in UTF-8 once more, and leave such a subfield out
    // too.
    std::vector<std::pair<std::string, bool>> kept;
    if (const FieldEntry *entry = FieldAt(field.slot)) {
      for (int at = 0; at <= entry->LastSubfieldSlot; ++at) {
        const SubfieldEntry &subfield = entry->Subfields[static_cast<std::size_t>(at)];
        if (!subfield.Code.empty() && static_cast<unsigned char>(subfield.Code[0]) >= 0x80)
          kept.emplace_back(subfield.Code, !subfield.Text.empty() || entry->LastSubfieldSlot == 0);
      }
    }
    field.inRecordText.assign(field.codes.size(), false);
    field.inXml.assign(field.codes.size(), false);
    for (std::size_t i = 0; i < field.codes.size(); ++i) {
      const std::string code = subfield_codes::TranslateCode(field.codes[i], from, held).code;
      const auto found = std::find_if(kept.begin(), kept.end(),
                                      [&code](const auto &held) { return held.first == code; });
      if (found == kept.end())
        continue;
      field.inRecordText[i] = true;
      field.inXml[i] = held == 'U' || found->second;
      kept.erase(found);
    }
    std::string message = CodesNotAsciiMessageOf(field, false);
    if (message.empty()) {
      field.note = std::string::npos;
      continue;
    }
    field.note = field.at + inserted++;
    LastLoad.Notes.insert(LastLoad.Notes.begin() + static_cast<std::ptrdiff_t>(field.note),
                          {LoadNote::Kind::kCodeNotAscii, field.tag, std::move(message)});
  }
}

std::vector<LoadNote> Utf8MarcRecordClass::LoadNotesAsXmlWritesTheRecord() const {
  std::vector<LoadNote> notes = LastLoad.Notes;
  // The XML forms hold no code the record text does not; from the last, so the places stand.
  for (auto field = LastLoad.CodesNotAscii.rbegin(); field != LastLoad.CodesNotAscii.rend();
       ++field) {
    if (field->note == std::string::npos || field->note >= notes.size())
      continue;
    std::string message = CodesNotAsciiMessageOf(*field, true);
    if (message.empty())
      notes.erase(notes.begin() + static_cast<std::ptrdiff_t>(field->note));
    else
      notes[field->note].message = std::move(message);
  }
  return notes;
}

void Utf8MarcRecordClass::MoveDiacriticsAfterBase(std::string &sText, bool &bChanged) {
  std::string out;
  out.reserve(sText.size());
  bool moved = false;
  std::size_t at = 0;
  while (at < sText.size()) {
    std::size_t runEnd = at;
    while (runEnd < sText.size() && static_cast<unsigned char>(sText[runEnd]) >= 0xE0) {
      ++runEnd;
    }
    if (runEnd == at) {
      out += sText[at++];
      continue;
    }
    moved = true;
    if (runEnd == sText.size()) {
      out.append(sText, at, runEnd - at); // a run at the very end stays there
      break;
    }
    out += sText[runEnd];
    out.append(sText, at, runEnd - at);
    at = runEnd + 1;
  }
  if (moved) {
    bChanged = true;
    sText = std::move(out);
  }
}

void Utf8MarcRecordClass::ConvertMarc8DiacriticsToUnicode(std::string &sText, bool &bChanged) {
  // Each run of marks goes behind its base, as MoveDiacriticsAfterBase puts it, and each mark
  // becomes its combining character by the decoder's Latin table (the published mapping); every
  // other octet stays as it is.
  MoveDiacriticsAfterBase(sText, bChanged);
  std::string out;
  out.reserve(sText.size() * 2);
  bool converted = false;
  Utf8CharClass &character = CharObj();
  for (const char octet : sText) {
    const auto value = static_cast<unsigned char>(octet);
    std::string utf8;
    bool changed = false;
    bool error = false;
    if (value >= 0xE0 && value != 0xFC && value != 0xFD && value != 0xFF) {
      character.TranslateMarc2Utf8OneCharacter("M", "1", std::string(1, octet), utf8, changed,
                                               error);
    }
    if (!utf8.empty() && !error) {
      out += utf8;
      converted = true;
    } else {
      out += octet;
    }
  }
  if (converted) {
    bChanged = true;
    sText = std::move(out);
  }
}

} // namespace vellum
