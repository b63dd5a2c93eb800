// The field store: adding, inserting, rewriting, retagging, shifting and deleting whole fields.
//
// Fields live in slots that are never freed; record order is a chain through the slots. A new
// field joins the end of the chain and then moves before the first field whose order key is
// greater, so equal keys keep their insertion order. Loading a record adds its fields one by one
// in directory order, which is nearly always the ordered one, so the common case must not walk
// the chain: a key that is not below FieldOrderKeyCeiling stays last at once. Any other key goes
// where that walk from the first field would put it; while the keys along the chain are in order
// (ChainKeys), the place is told by the keys near either end of the chain or by the first field
// of each key, so a record whose fields all come out of order is not a walk per field.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host_yield.h"
#include "record/octets.h"
#include "record/raise.h"
#include "record/subfield_walk.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

using octets::IsAsciiDigit;
using octets::kDelimiter;
// The code of the linkage subfield, and the octets of a delimiter and its code.
constexpr char kLinkCode = '6';
constexpr std::size_t kDelimiterAndCode = 2;

bool IsThreeDigitTag(std::string_view tag) {
  return tag.size() == 3 && IsAsciiDigit(tag[0]) && IsAsciiDigit(tag[1]) && IsAsciiDigit(tag[2]);
}

bool IsIndicatorCharacter(char c) { return IsAsciiDigit(c) || c == ' '; }

// std::string::compare's sign for two short texts, without a library call.
int CompareOctets(std::string_view a, std::string_view b) {
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y)
      return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// How a field's new order key compares with the ceiling, which rises to it when it is above.
int RaiseKeyCeiling(std::string &ceiling, const std::string &orderKey) {
  const int versusCeiling = CompareOctets(orderKey, ceiling);
  if (versusCeiling > 0)
    ceiling = orderKey;
  return versusCeiling;
}

// Tag comparisons as views, which compare a few octets in place.
bool TagIs(std::string_view tag, std::string_view wanted) { return tag == wanted; }

// The position of the delimiter of the first $6 in a text, or npos.
std::size_t FindSubfield6(std::string_view text, field_text::CodeForm form) {
  const auto link = field_text::FindSubfield(text, kLinkCode, form);
  return link ? link->offset : std::string_view::npos;
}

bool BeginsWithDelimiter(std::string_view text) {
  return !text.empty() && text.front() == kDelimiter;
}

bool HoldsSubfield6(std::string_view text, field_text::CodeForm form) {
  return field_text::FindSubfield(text, kLinkCode, form).has_value();
}

// Two indicator characters: the first two given, blanks for missing ones and for anything that
// is not a digit or a blank. A character is an octet, or while `utf8` a whole UTF-8 character,
// which as one character becomes one blank and takes all its octets with it.
void SetRepairedIndicators(std::string &indicators, std::string_view given, bool utf8) {
  // Two octets below 0x80, as nearly every field has, are written over the two the slot held.
  if (given.size() >= 2 && (!utf8 || (static_cast<unsigned char>(given[0]) < 0x80 &&
                                      static_cast<unsigned char>(given[1]) < 0x80))) {
    if (indicators.size() != 2) [[unlikely]]
      indicators.assign(2, ' ');
    indicators[0] = IsIndicatorCharacter(given[0]) ? given[0] : ' ';
    indicators[1] = IsIndicatorCharacter(given[1]) ? given[1] : ' ';
    return;
  }
  indicators.assign(2, ' ');
  // Octets below 0x80 are whole characters in either set: nearly every field is read at once.
  const std::string_view first = given.substr(0, 2);
  if (!utf8 || std::all_of(first.begin(), first.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    for (std::size_t i = 0; i < first.size(); ++i) {
      if (IsIndicatorCharacter(first[i]))
        indicators[i] = first[i];
    }
    return;
  }
  std::size_t at = 0;
  for (std::size_t i = 0; i < 2 && at < given.size(); ++i) {
    const std::size_t length = octets::LeadingCharacterOctets(given.substr(at), 1, utf8);
    if (length == 1 && IsIndicatorCharacter(given[at]))
      indicators[i] = given[at];
    at += length;
  }
}

std::string RepairedIndicators(std::string_view given, bool utf8) {
  std::string indicators;
  SetRepairedIndicators(indicators, given, utf8);
  return indicators;
}

// The first character of a new indicator value, or a blank for an empty one.
std::string_view FirstCharacterOrBlank(std::string_view value, bool utf8) {
  return value.empty() ? std::string_view(" ") : octets::CharacterAtIndex(value, 0, utf8);
}

// A data field's text starts with a delimiter; text given without one is its $a.
std::string WithLeadingSubfieldA(std::string_view text) {
  if (text.empty() || BeginsWithDelimiter(text))
    return std::string(text);
  std::string withA;
  withA.reserve(text.size() + 2);
  withA += kDelimiter;
  withA += 'a';
  withA += text;
  return withA;
}

// ---- The keys along the chain ----

// A walk from the first field that finds a field's place within this many fields is as quick as
// anything the keys could tell.
constexpr int kShortWalk = 8;
// A record of no more slots than this is walked from its first field; in a longer one, a walk
// back from the last field longer than this makes the first field of each key worth keeping.
constexpr int kLongWalk = 64;

void ForgetKeyOrder(FieldChainKeys &keys) {
  keys.KeysInOrder = false;
  keys.Indexed = false;
  keys.FirstOfKey.clear();
}

void StartKeyOrder(FieldChainKeys &keys) {
  keys.KeysInOrder = true;
  keys.Indexed = false;
  if (!keys.FirstOfKey.empty())
    keys.FirstOfKey.clear();
}

// Keys in order keep the fields of each key together along the chain: a field chained in
// directly before the first of its key becomes the first, and one of a new key the only one.
void NoteKeyLinked(FieldChainKeys &keys, const FieldEntry &field, int slot) {
  const auto [first, added] = keys.FirstOfKey.try_emplace(field.OrderKey, slot);
  if (!added && first->second == field.NextField)
    first->second = slot;
}

// Before a field of the chain takes another key: the next field of the key, if any, becomes its
// first.
void NoteKeyUnlinking(FieldChainKeys &keys, const FieldEntry &field, int slot,
                      const FieldEntry *next) {
  const auto first = keys.FirstOfKey.find(field.OrderKey);
  if (first == keys.FirstOfKey.end()) {
    ForgetKeyOrder(keys);
  } else if (first->second == slot) {
    if (next != nullptr && next->OrderKey == field.OrderKey) {
      first->second = field.NextField;
    } else {
      keys.FirstOfKey.erase(first);
    }
  }
}

// Two fields of one key traded places: the later now stands first.
void NoteKeysSwapped(FieldChainKeys &keys, const std::string &key, int earlier, int later) {
  const auto first = keys.FirstOfKey.find(key);
  if (first == keys.FirstOfKey.end()) {
    ForgetKeyOrder(keys);
  } else if (first->second == earlier) {
    first->second = later;
  }
}

// Whether a new last field stays last without a walk: its key is above every other, or equal to
// the greatest and the field is placed by its key alone and not forced first.
bool StaysLast(const FieldEntry &added, bool bPairing, bool bForceToFirstPosition,
               int iVersusCeiling) {
  return iVersusCeiling > 0 || (iVersusCeiling == 0 && !bForceToFirstPosition &&
                                added.LinkKey.empty() && !(bPairing && TagIs(added.Tag, "880")));
}

// Finds the first field of each key along the chain that starts at first, leaving out the field
// except; False, with the order forgotten, when the keys are not in order after all or the chain
// is broken.
bool IndexKeys(FieldChainKeys &keys, std::span<const FieldEntry> fields, int first, int except) {
  keys.FirstOfKey.clear();
  const std::string *previous = nullptr;
  std::size_t steps = 0;
  for (int f = first; f != -1;) {
    if (f < 0 || static_cast<std::size_t>(f) >= fields.size() || ++steps > fields.size()) {
      ForgetKeyOrder(keys);
      return false;
    }
    const FieldEntry &field = fields[static_cast<std::size_t>(f)];
    if (f != except) {
      const int order = previous == nullptr ? 1 : CompareOctets(field.OrderKey, *previous);
      if (order < 0) {
        ForgetKeyOrder(keys);
        return false;
      }
      if (order > 0)
        keys.FirstOfKey.emplace_hint(keys.FirstOfKey.end(), field.OrderKey, f);
      previous = &field.OrderKey;
    }
    f = field.NextField;
  }
  keys.Indexed = true;
  return true;
}

// Room for more field slots, kept out of the way of the load that seldom needs it.
[[gnu::noinline, gnu::cold]] void GrowFieldSlots(std::vector<FieldEntry> &fields,
                                                 std::size_t count) {
  fields.resize(count);
}

} // namespace

// ---- Slots and keys ----

// A slot used before keeps the subfield entries it had, with the room of their strings, for
// TakeSubfieldSlot to fill again, and its indicators for the new field's to be written over; every
// other member starts afresh. The entries beyond the slots taken are out of reach, as those of a
// field rebuilt in its slot are.
[[gnu::always_inline]] inline void Utf8MarcRecordClass::ResetFieldEntry(FieldEntry &field) {
  // Every member but Subfields and Indicators, as FieldEntry{} has it; clearing keeps the
  // strings' room. Indicators is set by every caller of NewFieldSlot, and emptied by
  // EmptyFieldStore, so that the two indicators of a data field are written over those the slot
  // held.
  field.Tag.clear();
  field.IsControlField = false;
  field.OrderKey.clear();
  field.LinkKey.clear();
  field.Changed = false;
  field.Deleted = false;
  field.UserFlag1 = false;
  field.UserFlag2 = false;
  field.DirectoryEntry.clear();
  field.NextField = -1;
  field.PrevField = -1;
  field.FirstSubfield = -1;
  field.LastSubfield = -1;
  field.SubfieldCapacity = 0;
  field.LastSubfieldSlot = -1;
}

// Asked for every field a load stores: inlined into its callers, which stand below.
[[gnu::always_inline]] inline int Utf8MarcRecordClass::NewFieldSlot() {
  // Slot numbers are 16-bit at the interface; refuse before anything changes.
  if (FieldSlotCount >= kMaxSlots)
    RaiseOverflow();
  // A chain that starts again holds no keys yet; one whose end is lost is no longer known.
  if (static_cast<unsigned>(LastFieldIndex) >= static_cast<unsigned>(FieldSlotCount)) {
    if (FieldSlotCount == 0) {
      StartKeyOrder(ChainKeys);
    } else {
      ForgetKeyOrder(ChainKeys);
    }
  }
  const int slot = FieldSlotCount++;
  // One spare element always stands above the last slot in use. Elements above it may remain
  // from a larger record loaded before; no slot reaches them.
  if (Fields.size() < static_cast<std::size_t>(FieldSlotCount) + 1) [[unlikely]]
    GrowFieldSlots(Fields, static_cast<std::size_t>(FieldSlotCount) + 1);
  ResetFieldEntry(Fields[static_cast<std::size_t>(slot)]);
  return slot;
}

void Utf8MarcRecordClass::EmptyFieldStore() {
  if (Fields.empty())
    Fields.emplace_back();
  ResetFieldEntry(Fields.front());
  Fields.front().Indicators.clear();
}

int Utf8MarcRecordClass::StoreFieldOrderKey(FieldEntry &field, std::string key) {
  field.OrderKey = std::move(key);
  return SplitFieldOrderKey(field);
}

int Utf8MarcRecordClass::SplitFieldOrderKey(FieldEntry &field) {
  std::string &key = field.OrderKey;
  // Keys are short and most hold no delimiter at all, so no marker can start in them.
  const auto holdsOctet = [&key](char octet) {
    for (const char c : key) {
      if (c == octet)
        return true;
    }
    return false;
  };
  const std::size_t marker = Subfield6Marker.empty() || !holdsOctet(Subfield6Marker.front())
                                 ? std::string::npos
                                 : key.find(Subfield6Marker);
  if (marker == std::string::npos) {
    field.LinkKey.clear();
  } else {
    field.LinkKey.assign(key, marker);
    key.resize(marker);
  }
  return RaiseKeyCeiling(FieldOrderKeyCeiling, field.OrderKey);
}

// ---- Adding ----

void Utf8MarcRecordClass::FldAdd(const std::string &sNewTag, const std::string &sNewIndicators,
                                 const std::string &sNewFieldText, bool bForceToFirstPosition) {
  if (octets::HoldsTerminator(sNewFieldText))
    return;
  AddTerminatorFreeField(sNewTag, sNewIndicators, sNewFieldText, bForceToFirstPosition);
}

void Utf8MarcRecordClass::AddTerminatorFreeField(std::string_view sNewTag,
                                                 std::string_view sNewIndicators,
                                                 std::string_view sNewFieldText,
                                                 bool bForceToFirstPosition) {
  // The delimiters of the text are found once, for its link and for its subfields; the text holds
  // no terminator.
  FieldDelimiterList delimiters;
  ListFieldDelimiters(sNewFieldText, delimiters);
  AddListedField(sNewTag, sNewIndicators, sNewFieldText, bForceToFirstPosition, delimiters);
}

void Utf8MarcRecordClass::AddListedField(std::string_view sNewTag, std::string_view sNewIndicators,
                                         std::string_view sNewFieldText, bool bForceToFirstPosition,
                                         const FieldDelimiterList &delimiters) {
  // A field whose $6 names its own tag is the alternate-script form of that field.
  constexpr std::string_view kAlternateScriptTag = "880";
  const std::string_view whole = sNewFieldText;
  // The link is the first delimiter listed that a '6' follows; a text of more delimiters than the
  // list holds is searched for it by the code rule.
  std::size_t link = std::string::npos;
  if (!delimiters.All) {
    link = FindSubfield6(whole, HeldCodeForm());
  } else {
    for (std::size_t i = 0; i < delimiters.Count; ++i) {
      const std::size_t at = delimiters.At[i];
      if (at + 1 < whole.size() && whole[at + 1] == kLinkCode) {
        link = at;
        break;
      }
    }
  }
  const bool alternateScript = !TagIs(sNewTag, "880") && sNewTag.size() == 3 &&
                               link != std::string::npos &&
                               sNewFieldText.compare(link + 2, 3, sNewTag) == 0;
  const std::string_view tag = alternateScript ? kAlternateScriptTag : sNewTag;
  const bool is880 = TagIs(tag, "880");
  const bool is008 = TagIs(tag, "008");
  const bool pairing = is880 && PairingFlagOf(FormatGroupOf(RecordFormatCode));

  if (is008 && Live008Field() != nullptr) {
    Change008Value(0, std::string(sNewFieldText));
    return;
  }
  if (!IsThreeDigitTag(tag))
    return;
  if (FieldSlotCount >= kMaxSlots)
    RaiseOverflow();

  const bool textPresent = !sNewFieldText.empty();
  const bool control = IsControlTag(tag);

  // The text to store: the caller's own unless it needs adjusting.
  std::string adjusted;
  std::string_view text = sNewFieldText;
  if (control) {
    if (textPresent && BeginsWithDelimiter(sNewFieldText))
      text = sNewFieldText.substr(2 < sNewFieldText.size() ? 2 : sNewFieldText.size());
    if (is008) {
      const std::size_t length = RecordFormatCode == "H" ? 32 : 40;
      if (text.size() != length) {
        adjusted.assign(text);
        adjusted.resize(length, ' ');
        text = adjusted;
      }
    }
  } else if (textPresent && !BeginsWithDelimiter(sNewFieldText)) {
    adjusted = WithLeadingSubfieldA(sNewFieldText);
    text = adjusted;
  }
  // The delimiters found above are those of the text to store only when it is the given text.
  const bool textAsGiven =
      text.data() == sNewFieldText.data() && text.size() == sNewFieldText.size();

  const int slot = NewFieldSlot();
  int versusCeiling = 0;
  {
    FieldEntry &field = Fields[static_cast<std::size_t>(slot)];
    // The key is made in place from the new field's own tag; nothing else it reads is in the
    // store.
    field.Tag = tag;
    const bool keyMayHoldLink = FieldOrderKeyInto(
        field.Tag, sNewIndicators, sNewFieldText,
        link == std::string::npos ? link : link + kDelimiterAndCode, field.OrderKey);
    field.IsControlField = control;
    if (control)
      field.Indicators.clear();
    else
      SetRepairedIndicators(field.Indicators, sNewIndicators, Utf8Mode);
    field.Changed = true;
    if (slot == 0)
      FieldOrderKeyCeiling.clear(); // the store was emptied since the last add
    // A fresh slot's LinkKey is empty, as the split of a key without a link part leaves it.
    versusCeiling = keyMayHoldLink ? SplitFieldOrderKey(field)
                                   : RaiseKeyCeiling(FieldOrderKeyCeiling, field.OrderKey);
  }

  // FldPointer without selecting the subfield-order rule again: making the key selected the rule
  // of this tag, and nothing since has changed the rules.
  // The new slot holds no subfield yet: no subfield is current.
  CurrentFieldIndex = slot;
  CurrentSubfieldIndex = -1;
  SubfieldFound = false;
  FieldFound = true;
  if (is008)
    Field008Index = slot;

  FieldEntry *last = FieldAt(LastFieldIndex);
  if (slot == 0 || last == nullptr || LastFieldIndex == slot) {
    FirstFieldIndex = slot;
    LastFieldIndex = slot;
  } else {
    last->NextField = slot;
    if (LastFieldIndex != slot - 1)
      LinksOffSlotOrder = true;
    Fields[static_cast<std::size_t>(slot)].PrevField = LastFieldIndex;
    LastFieldIndex = slot;
    PlaceNewLastField(slot, pairing, bForceToFirstPosition, versusCeiling);
  }

  if (!textPresent)
    return;
  if (textAsGiven && delimiters.All) {
    LoadSubfieldsFromFieldText(slot, text, delimiters.At.data(), delimiters.Count);
  } else {
    LoadSubfieldsFromFieldText(slot, text);
  }
}

void Utf8MarcRecordClass::FldAddGeneric(const std::string &sNewTag,
                                        const std::string &sNewIndicators,
                                        const std::string &sNewFieldText,
                                        Integer & /*iForceTagLength*/) {
  FldAdd(sNewTag, sNewIndicators, sNewFieldText, false);
}

void Utf8MarcRecordClass::FldAddGeneric(const std::string &sNewTag,
                                        const std::string &sNewIndicators,
                                        const std::string &sNewFieldText) {
  FldAdd(sNewTag, sNewIndicators, sNewFieldText, false);
}

// Moves the field at the end of the chain to the place that a walk from the first field finds for
// it. iVersusCeiling compares its key with the ceiling as it stood before the field was added:
// above it, no other field's key can be greater or equal, so no walk is needed (StaysLast).
// Loading a record in order comes this way for nearly every field, so that case returns at once.
void Utf8MarcRecordClass::PlaceNewLastField(int iSlot, bool bPairing, bool bForceToFirstPosition,
                                            int iVersusCeiling) {
  // A key not below any other keeps the keys in order; only their index may need to hear of it.
  if (!ChainKeys.Indexed && StaysLast(Fields[static_cast<std::size_t>(iSlot)], bPairing,
                                      bForceToFirstPosition, iVersusCeiling)) {
    return;
  }
  SettleNewLastField(iSlot, bPairing, bForceToFirstPosition, iVersusCeiling);
}

void Utf8MarcRecordClass::SettleNewLastField(int iSlot, bool bPairing, bool bForceToFirstPosition,
                                             int iVersusCeiling) {
  bool after = false;
  const int place = StaysLast(Fields[static_cast<std::size_t>(iSlot)], bPairing,
                              bForceToFirstPosition, iVersusCeiling)
                        ? -1
                        : OrderedPlaceOfNewLastField(iSlot, bPairing, bForceToFirstPosition, after);
  if (place == -1 && iVersusCeiling >= 0) {
    if (ChainKeys.Indexed)
      NoteKeyLinked(ChainKeys, Fields[static_cast<std::size_t>(iSlot)], iSlot);
  } else if (place == -1) {
    NoteFieldLinked(iSlot);
  } else if (after) {
    MoveLastFieldAfter(iSlot, place);
  } else {
    MoveLastFieldBefore(iSlot, place);
  }
}

// While the chain keys are in order, the walk would pass every field below the new key (and, for
// a field placed by its key alone and not forced first, every field of the key itself) without
// stopping, so it starts at the first field past them.
int Utf8MarcRecordClass::OrderedPlaceOfNewLastField(int iSlot, bool bPairing,
                                                    bool bForceToFirstPosition, bool &bAfter) {
  bAfter = false;
  const FieldEntry &added = Fields[static_cast<std::size_t>(iSlot)];
  const std::string &key = added.OrderKey;
  const bool linked = !added.LinkKey.empty();
  const bool pairedWithoutLink = !linked && TagIs(added.Tag, "880") && bPairing;
  const bool byKeyAlone = !linked && !pairedWithoutLink;
  const bool onlyFlag = SkipFieldOrderTest || MakeNoChangeSetting; // the order options
  // Such a field stays last whatever the walk finds, and could only flag what is flagged already.
  if (byKeyAlone && onlyFlag && FieldsOutOfOrder)
    return -1;

  // In a short record the walk from the first field is as quick as anything the keys tell.
  const int start = ChainKeys.KeysInOrder && FieldSlotCount > kLongWalk
                        ? FirstFieldFromKey(iSlot, byKeyAlone && !bForceToFirstPosition)
                        : FirstFieldIndex;
  // The walks visit every other field once at most; a broken chain cannot make them loop.
  const int limit = FieldSlotCount;

  if (linked) {
    int steps = 0;
    for (int f = start; f != -1 && steps++ < limit;) {
      const FieldEntry *other = FieldAt(f);
      if (other == nullptr)
        break;
      if (f != iSlot) {
        const int order = other->OrderKey.compare(key);
        if (order > 0 || (order == 0 && other->LinkKey == added.LinkKey)) {
          RecordModified = true;
          FieldOrderChanged = true;
          return f;
        }
        if (order == 0 && !other->LinkKey.empty()) {
          if (std::string_view(added.LinkKey).starts_with(other->LinkKey)) {
            bAfter = true;
            return f;
          }
          if (other->LinkKey > added.LinkKey) {
            RecordModified = true;
            FieldOrderChanged = true;
            return f;
          }
        }
      }
      f = other->NextField;
    }
    return -1;
  }

  int steps = 0;
  for (int f = start; f != -1 && f != iSlot && steps++ < limit;) {
    const FieldEntry *other = FieldAt(f);
    if (other == nullptr)
      break;
    if (pairedWithoutLink) {
      // An 880 without a usable link follows the first live field of the same key.
      if (!other->Deleted && other->OrderKey == key && other->LinkKey.empty()) {
        bAfter = true;
        return f;
      }
    } else {
      const int order = other->OrderKey.compare(key);
      if ((!other->Deleted && order > 0) || (bForceToFirstPosition && order == 0)) {
        if (onlyFlag) {
          FieldsOutOfOrder = true;
          return -1;
        }
        RecordModified = true;
        FieldOrderChanged = true;
        return f;
      }
    }
    f = other->NextField;
  }
  return -1;
}

// A short walk from the first field settles a key that belongs near the front; a walk back from
// the last field one that belongs near the end. Between them the first field of each key
// answers, found the first time that both walks fall short and kept from then on.
int Utf8MarcRecordClass::FirstFieldFromKey(int iNewLast, bool bAboveOnly) {
  const std::string &key = Fields[static_cast<std::size_t>(iNewLast)].OrderKey;
  const auto stopsWalk = [&key, bAboveOnly](const FieldEntry &field) {
    const int order = CompareOctets(field.OrderKey, key);
    return order > 0 || (order == 0 && !bAboveOnly);
  };
  if (!ChainKeys.Indexed) {
    int f = FirstFieldIndex;
    for (int steps = 0; f != -1 && f != iNewLast && steps < kShortWalk; ++steps) {
      const FieldEntry *field = FieldAt(f);
      if (field == nullptr)
        return FirstFieldIndex; // a broken chain is left to the whole walk
      if (stopsWalk(*field))
        return f;
      f = field->NextField;
    }
    if (f == -1 || f == iNewLast)
      return -1;
    int first = -1;
    int b = Fields[static_cast<std::size_t>(iNewLast)].PrevField;
    for (int steps = 0; b != -1 && steps < kLongWalk; ++steps) {
      const FieldEntry *field = FieldAt(b);
      if (field == nullptr)
        return FirstFieldIndex;
      if (!stopsWalk(*field))
        return first;
      first = b;
      b = field->PrevField;
    }
    if (b == -1)
      return first;
    if (!IndexKeys(ChainKeys, std::span<const FieldEntry>(Fields.data(), FieldSlotCount),
                   FirstFieldIndex, iNewLast)) {
      return FirstFieldIndex;
    }
  }
  const auto &firsts = ChainKeys.FirstOfKey;
  const auto found = bAboveOnly ? firsts.upper_bound(key) : firsts.lower_bound(key);
  return found == firsts.end() ? -1 : found->second;
}

// Keys out of order, or a link that leads nowhere, end what the keys can tell until the store is
// emptied; from then on every placement walks from the first field.
void Utf8MarcRecordClass::NoteFieldLinked(int iSlot) {
  if (!ChainKeys.KeysInOrder)
    return;
  const FieldEntry &field = Fields[static_cast<std::size_t>(iSlot)];
  const FieldEntry *previous = FieldAt(field.PrevField);
  const FieldEntry *next = FieldAt(field.NextField);
  const bool linksHold =
      (previous != nullptr || field.PrevField == -1) && (next != nullptr || field.NextField == -1);
  if (!linksHold ||
      (previous != nullptr && CompareOctets(previous->OrderKey, field.OrderKey) > 0) ||
      (next != nullptr && CompareOctets(field.OrderKey, next->OrderKey) > 0)) {
    ForgetKeyOrder(ChainKeys);
    return;
  }
  if (ChainKeys.Indexed)
    NoteKeyLinked(ChainKeys, field, iSlot);
}

// The key of a field rewritten where it stands, with the ceiling and the chain keys kept.
void Utf8MarcRecordClass::RekeyFieldInPlace(int iSlot, std::string_view orderKey) {
  FieldEntry &field = Fields[static_cast<std::size_t>(iSlot)];
  if (ChainKeys.Indexed)
    NoteKeyUnlinking(ChainKeys, field, iSlot, FieldAt(field.NextField));
  field.OrderKey = orderKey;
  if (field.OrderKey > FieldOrderKeyCeiling)
    FieldOrderKeyCeiling = field.OrderKey;
  NoteFieldLinked(iSlot);
}

// The new last field, which ChainKeys does not hold yet, leaves the chain.
void Utf8MarcRecordClass::UnlinkLastField(int iSlot) {
  const int previousLast = Fields[static_cast<std::size_t>(iSlot)].PrevField;
  Fields[static_cast<std::size_t>(previousLast)].NextField = -1;
  LastFieldIndex = previousLast;
  LinksOffSlotOrder = true;
}

void Utf8MarcRecordClass::LinkFieldBefore(int iSlot, int iBeforeSlot) {
  FieldEntry &field = Fields[static_cast<std::size_t>(iSlot)];
  FieldEntry &before = Fields[static_cast<std::size_t>(iBeforeSlot)];
  field.NextField = iBeforeSlot;
  field.PrevField = before.PrevField;
  LinksOffSlotOrder = true;
  if (before.PrevField == -1) {
    FirstFieldIndex = iSlot;
  } else {
    Fields[static_cast<std::size_t>(before.PrevField)].NextField = iSlot;
  }
  before.PrevField = iSlot;
  NoteFieldLinked(iSlot);
}

void Utf8MarcRecordClass::LinkFieldAfter(int iSlot, int iAfterSlot) {
  FieldEntry &field = Fields[static_cast<std::size_t>(iSlot)];
  FieldEntry &after = Fields[static_cast<std::size_t>(iAfterSlot)];
  field.PrevField = iAfterSlot;
  field.NextField = after.NextField;
  LinksOffSlotOrder = true;
  if (after.NextField == -1) {
    LastFieldIndex = iSlot;
  } else {
    Fields[static_cast<std::size_t>(after.NextField)].PrevField = iSlot;
  }
  after.NextField = iSlot;
  NoteFieldLinked(iSlot);
}

void Utf8MarcRecordClass::MoveLastFieldBefore(int iSlot, int iBeforeSlot) {
  UnlinkLastField(iSlot);
  LinkFieldBefore(iSlot, iBeforeSlot);
}

void Utf8MarcRecordClass::MoveLastFieldAfter(int iSlot, int iAfterSlot) {
  if (Fields[static_cast<std::size_t>(iSlot)].PrevField == iAfterSlot) {
    NoteFieldLinked(iSlot);
    return;
  }
  UnlinkLastField(iSlot);
  LinkFieldAfter(iSlot, iAfterSlot);
}

// ---- Inserting next to the current field ----

void Utf8MarcRecordClass::FldInsertAfter(const std::string &sNewTag, const std::string &sNewInd,
                                         const std::string &sNewFieldText) {
  InsertFieldNextToCurrent(sNewTag, sNewInd, sNewFieldText, true);
}

void Utf8MarcRecordClass::FldInsertBefore(const std::string &sNewTag, const std::string &sNewInd,
                                          const std::string &sNewFieldText) {
  InsertFieldNextToCurrent(sNewTag, sNewInd, sNewFieldText, false);
}

void Utf8MarcRecordClass::InsertFieldNextToCurrent(const std::string &sNewTag,
                                                   const std::string &sNewInd,
                                                   const std::string &sNewFieldText, bool bAfter) {
  if (octets::HoldsTerminator(sNewFieldText))
    return;
  if (FieldSlotCount == 0 || CurrentFieldEntry() == nullptr ||
      (sNewTag == "880" && HoldsSubfield6(sNewFieldText, HeldCodeForm()))) {
    FldAdd(sNewTag, sNewInd, sNewFieldText, false);
    return;
  }
  if (sNewTag == "008" && Live008Field() != nullptr) {
    Change008Value(0, sNewFieldText);
    return;
  }
  if (!IsThreeDigitTag(sNewTag))
    return;

  const bool control = IsControlTag(sNewTag);
  std::string indicators;
  std::string text;
  if (control) {
    text = BeginsWithDelimiter(sNewFieldText)
               ? sNewFieldText.substr(2 < sNewFieldText.size() ? 2 : sNewFieldText.size())
               : sNewFieldText;
  } else {
    // Unlike FldAdd, an insert refuses indicators it would have to repair; missing ones are
    // blanks, as a data field always has two.
    if (sNewInd.size() > 2)
      return;
    for (const char c : sNewInd) {
      if (!IsIndicatorCharacter(c))
        return;
    }
    indicators = sNewInd;
    indicators.resize(2, ' ');
    text = WithLeadingSubfieldA(sNewFieldText);
  }

  std::string key = FieldOrderKey(sNewTag, indicators, text);
  const std::size_t marker =
      Subfield6Marker.empty() ? std::string::npos : key.find(Subfield6Marker);
  const std::string_view orderKey = std::string_view(key).substr(0, marker);

  const int current = CurrentFieldIndex;
  const FieldEntry &here = Fields[static_cast<std::size_t>(current)];
  const int neighbour = bAfter ? here.NextField : here.PrevField;
  const FieldEntry *beside = FieldAt(neighbour);
  const bool allowed =
      bAfter ? here.OrderKey <= orderKey && (beside == nullptr || beside->OrderKey >= orderKey)
             : here.OrderKey >= orderKey && (beside == nullptr || beside->OrderKey <= orderKey);
  if (!allowed) {
    FldAdd(sNewTag, indicators, text, false);
    return;
  }

  const int slot = NewFieldSlot();
  FieldEntry &field = Fields[static_cast<std::size_t>(slot)];
  field.Tag = sNewTag;
  field.IsControlField = control;
  field.Indicators = indicators;
  // Changed stays False until subfields are stored in the field.
  StoreFieldOrderKey(field, std::move(key));
  if (sNewTag == "008")
    Field008Index = slot;

  if (bAfter) {
    LinkFieldAfter(slot, current);
  } else {
    LinkFieldBefore(slot, current);
  }

  FldPointer(static_cast<Integer>(slot));
  if (!text.empty())
    LoadSubfieldsFromFieldText(slot, text);
}

// ---- Rewriting the current field ----

void Utf8MarcRecordClass::FldReplace(const std::string &sTag, const std::string &sIndicators,
                                     const std::string &sText) {
  if (CurrentFieldEntry() == nullptr)
    return;
  const int slot = CurrentFieldIndex;
  const Integer rememberedSubfield = SfdPointer();

  // Copies: the arguments may be the field's own members, which the rewrite replaces.
  std::string tag;
  std::string indicators;
  std::string text;
  if (sTag.empty()) {
    FldLoadInfo(tag, indicators, text);
  } else {
    tag = sTag;
    indicators = sIndicators;
    text = sText;
  }

  // Refuse what FldAdd would refuse before anything is marked, so the field is never lost.
  if (!IsThreeDigitTag(tag) || octets::HoldsTerminator(text))
    return;
  // A control field has no subfields: a leading delimiter and code go, as FldAdd drops them.
  if (IsControlTag(tag) && BeginsWithDelimiter(text))
    text.erase(0, 2);
  if (tag == "008") {
    const FieldEntry *live = Live008Field();
    if (live != nullptr && live != CurrentFieldEntry())
      return;
  }

  std::string key = FieldOrderKey(tag, indicators, text);
  const std::size_t marker =
      Subfield6Marker.empty() ? std::string::npos : key.find(Subfield6Marker);
  const std::string_view orderKey = std::string_view(key).substr(0, marker);
  const std::string_view linkKey =
      marker == std::string::npos ? std::string_view() : std::string_view(key).substr(marker);

  FieldEntry &field = Fields[static_cast<std::size_t>(slot)];
  field.Changed = true;

  bool inPlace = false;
  if (HoldsSubfield6(text, HeldCodeForm())) {
    // Linked fields keep their place; only the link is brought up to date.
    inPlace = true;
    field.LinkKey = linkKey;
  } else if (orderKey == field.OrderKey && linkKey == field.LinkKey) {
    inPlace = true;
  } else if (!linkKey.empty() && !field.LinkKey.empty() && linkKey != field.LinkKey) {
    inPlace = false;
  } else {
    const FieldEntry *next = FieldAt(field.NextField);
    const FieldEntry *previous = FieldAt(field.PrevField);
    inPlace = (next == nullptr || next->OrderKey >= orderKey) &&
              (previous == nullptr || previous->OrderKey <= orderKey);
  }

  if (inPlace) {
    field.FirstSubfield = -1;
    field.LastSubfield = -1;
    field.LastSubfieldSlot = -1;
    field.Tag = tag;
    RekeyFieldInPlace(slot, orderKey);
    field.IsControlField = IsControlTag(tag);
    if (field.IsControlField) {
      field.Indicators.clear();
    } else {
      field.Indicators = RepairedIndicators(indicators, Utf8Mode);
    }
    LoadSubfieldsFromFieldText(slot, text);
    if (tag == "008")
      Field008Index = slot;
  } else {
    if (FieldSlotCount >= kMaxSlots)
      RaiseOverflow();
    const bool wasControl = IsControlTag(field.Tag);
    FldDelete();
    FldAdd(tag, wasControl ? std::string() : indicators, text, false);
    FldPointer(static_cast<Integer>(FieldSlotCount - 1));
  }
  SfdPointer(rememberedSubfield);
}

void Utf8MarcRecordClass::FldChange(const std::string &sTag, const std::string &sIndicators,
                                    const std::string &sField) {
  if (CurrentFieldEntry() == nullptr)
    return;
  FldReplace(sTag, sIndicators, IsControlTag(sTag) ? sField : WithLeadingSubfieldA(sField));
}

void Utf8MarcRecordClass::FldReset(const std::string &sTag, const std::string &sIndicators,
                                   const std::string &sField) {
  FldChange(sTag, sIndicators, sField);
}

void Utf8MarcRecordClass::FldTag(const std::string &vNewValue) {
  if (CurrentFieldEntry() == nullptr)
    return;
  FldReplace(vNewValue, FldInd(), FldText());
}

void Utf8MarcRecordClass::FldInd(const std::string &vNewValue) {
  const FieldEntry *field = CurrentFieldEntry();
  if (field == nullptr)
    return;
  const bool control = IsControl(*field);
  FldReplace(FldTag(), control ? std::string() : vNewValue, FldText());
}

void Utf8MarcRecordClass::FldInd1(const std::string &vNewValue) {
  const FieldEntry *field = CurrentFieldEntry();
  if (field == nullptr)
    return;
  if (IsControl(*field)) {
    FldReplace(FldTag(), std::string(), FldText());
    return;
  }
  std::string indicators(FirstCharacterOrBlank(vNewValue, Utf8Mode));
  indicators += FldInd2();
  FldReplace(FldTag(), indicators, FldText());
}

void Utf8MarcRecordClass::FldInd2(const std::string &vNewValue) {
  const FieldEntry *field = CurrentFieldEntry();
  if (field == nullptr)
    return;
  if (IsControl(*field)) {
    FldReplace(FldTag(), std::string(), FldText());
    return;
  }
  std::string indicators = FldInd1();
  indicators += FirstCharacterOrBlank(vNewValue, Utf8Mode);
  FldReplace(FldTag(), indicators, FldText());
}

// ---- Deleting ----

void Utf8MarcRecordClass::FldDelete() {
  FieldEntry *field = CurrentFieldEntry();
  // The field keeps its slot, its links and the cursor; Changed is left as it was.
  if (field != nullptr)
    field->Deleted = true;
}

void Utf8MarcRecordClass::FldUndelete() {}

// ---- Shifting ----

void Utf8MarcRecordClass::FldShiftUp() {
  FieldEntry *current = CurrentFieldEntry();
  if (current == nullptr)
    return;
  const int c = CurrentFieldIndex;
  const int p = current->PrevField;
  FieldEntry *previous = FieldAt(p);
  // Only fields of equal keys may trade places: the order rules do not tell them apart.
  if (previous == nullptr || previous->OrderKey != current->OrderKey)
    return;

  const int beforeBoth = previous->PrevField;
  const int afterBoth = current->NextField;
  LinksOffSlotOrder = true;
  if (FieldEntry *outer = FieldAt(beforeBoth)) {
    outer->NextField = c;
  } else {
    FirstFieldIndex = c;
  }
  if (FieldEntry *outer = FieldAt(afterBoth)) {
    outer->PrevField = p;
  } else {
    LastFieldIndex = p;
  }
  current->PrevField = beforeBoth;
  current->NextField = p;
  previous->PrevField = c;
  previous->NextField = afterBoth;
  if (ChainKeys.Indexed)
    NoteKeysSwapped(ChainKeys, current->OrderKey, p, c);
}

void Utf8MarcRecordClass::FldShiftDown() {
  if (CurrentFieldEntry() == nullptr || NextFieldIndex() == -1)
    return;
  const Integer current = FldPointer();
  // Step from the current field itself, not from a top or bottom mark left by an earlier park.
  FieldCursorAtTop = false;
  FieldCursorAtBottom = false;
  FldMoveNext(true);
  FldShiftUp();
  FldPointer(current);
}

// ---- Flags ----

bool Utf8MarcRecordClass::FldChanged() const {
  const FieldEntry *field = CurrentFieldEntry();
  return field != nullptr && field->Changed;
}

void Utf8MarcRecordClass::FldChanged(bool vNewValue) {
  if (FieldEntry *field = CurrentFieldEntry())
    field->Changed = vNewValue;
}

void Utf8MarcRecordClass::FldChangedClearAll() {
  if (platform::YieldDoesNothing() && ClearChangedFlagsOfChain())
    return;
  const Integer remembered = FldPointer();
  FldMoveTop();
  while (FldMoveNext(true)) {
    FieldEntry *field = CurrentFieldEntry();
    if (field != nullptr && !field->Deleted && field->Changed)
      FldChanged(false);
    platform::YieldToHost();
  }
  FldPointer(remembered);
}

// The walk of FldChangedClearAll when no host can notice its steps: the chain from the first field
// is followed once, and the cursor is left as the walk would leave it. A chain that runs in a
// circle is left to the walk itself (False); the flags cleared on the way are flags that the walk
// clears as well.
bool Utf8MarcRecordClass::ClearChangedFlagsOfChain() {
  // FieldAt, on the spot: the end of the chain (-1) is out of range as any slot past the store.
  const auto slotsKept = static_cast<unsigned>(
      std::min(static_cast<std::size_t>(std::max(FieldSlotCount, 0)), Fields.size()));
  FieldEntry *const fields = Fields.data();
  int last = -1;
  // A deleted field keeps its flag.
  const auto clear = [](FieldEntry &field) { field.Changed = field.Changed && field.Deleted; };
  // A chain whose every link leads to the next slot runs from the first slot to the last: the
  // slots are gone through in turn, and no field waits for the link of the field before it.
  if (!LinksOffSlotOrder && FirstFieldIndex == 0 &&
      slotsKept == static_cast<unsigned>(FieldSlotCount) && LastFieldIndex == FieldSlotCount - 1) {
    for (unsigned slot = 0; slot < slotsKept; ++slot)
      clear(fields[slot]);
    last = LastFieldIndex;
  } else {
    int steps = 0;
    for (int slot = FirstFieldIndex; static_cast<unsigned>(slot) < slotsKept;) {
      // More steps than slots means a slot came round again.
      if (++steps > FieldSlotCount)
        return false;
      clear(fields[slot]);
      last = slot;
      slot = fields[slot].NextField;
    }
  }
  const Integer remembered = FldPointer();
  ClearCursorMarks();
  // The walk's last stop on a field sets the subfield cursor and rule that a cursor put back on
  // no field keeps.
  if (FieldAt(remembered) == nullptr && last != -1)
    FldPointer(static_cast<Integer>(last));
  FldPointer(remembered);
  return true;
}

bool Utf8MarcRecordClass::FldBoolean1() const {
  const FieldEntry *field = CurrentFieldEntry();
  return field != nullptr && field->UserFlag1;
}

void Utf8MarcRecordClass::FldBoolean1(bool vNewValue) {
  if (FieldEntry *field = CurrentFieldEntry())
    field->UserFlag1 = vNewValue;
}

bool Utf8MarcRecordClass::FldBoolean2() const {
  const FieldEntry *field = CurrentFieldEntry();
  return field != nullptr && field->UserFlag2;
}

void Utf8MarcRecordClass::FldBoolean2(bool vNewValue) {
  if (FieldEntry *field = CurrentFieldEntry())
    field->UserFlag2 = vNewValue;
}

} // namespace vellum
