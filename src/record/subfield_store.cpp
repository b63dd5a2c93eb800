// The subfield store: a field's subfields built from field text, added, inserted and shifted.
//
// A field's subfields live in slots of its own array, in creation order, and are chained into
// field order. Each carries its "V" and NACO normal forms, made once when it is stored. A new
// subfield is linked next to its neighbour and then moves, one neighbour at a time, until the
// subfield-order rules of the field's tag accept its place; the steps are taken in thought
// (SubfieldGap) and the subfield relinked once, at the end. A subfield that travels far in a field
// whose subfields stand in the order of their rank keys leaps to the place the keys tell, found
// from the first and last subfield of each key (SubfieldChainRanks), so that a field of many
// travelling subfields is not a walk per subfield.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "record/octets.h"
#include "record/raise.h"
#include "record/string_utilities.h"
#include "record/subfield_text_trim.h"
#include "record/subfield_walk.h"
#include "record/utf8_char.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

using octets::kDelimiter;

bool TagIs(std::string_view tag, std::string_view wanted) { return tag == wanted; }

// A subfield's text: a piece of the record text the load keeps is referred to where it lies, any
// other text copied.
inline void KeepSubfieldText(const FieldStore &store, SubfieldText &text, std::string_view sText) {
  if (store.HoldsLoadedText(sText))
    text.Refer(sText);
  else
    text = sText;
}

// a < b as std::string compares them (octets as unsigned values), without a library call for
// the few octets of a tag.
bool OrdersBefore(std::string_view a, std::string_view b) {
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    if (a[i] != b[i])
      return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
  }
  return a.size() < b.size();
}

// Stores a code in the entry.
inline void AssignCode(SubfieldCode &stored, std::string_view code) { stored = code; }

inline bool ValidSlot(const FieldEntry &field, int slot) {
  return slot >= 0 && slot <= field.LastSubfieldSlot &&
         static_cast<std::size_t>(slot) < field.Subfields.size();
}

// ---- The rank keys along a chain ----

// A subfield still travelling after this many steps may go far: its place is then told by the
// rank keys of the chain, when they can tell it.
constexpr int kShortTravel = 4;

// The chain starts again with its first subfield.
void StartRanks(FieldEntry &field, std::string_view code) {
  SubfieldChainRanks &ranks = field.SubfieldRanks;
  ranks.Slots = 1;
  ranks.Titles = code == "t" ? 1 : 0;
  ranks.Rule = nullptr;
  ranks.RanksInOrder = false;
  ranks.Runs.clear();
}

// The subfield of a new slot after the first was stored.
void CountSlot(FieldEntry &field, int slot, std::string_view code) {
  SubfieldChainRanks &ranks = field.SubfieldRanks;
  if (ranks.Slots != slot) {
    ranks.Slots = -1;
    return;
  }
  ranks.Slots = slot + 1;
  if (code == "t")
    ++ranks.Titles;
}

bool RanksKnown(const SubfieldChainRanks &ranks, const SubfieldOrderEntry &rule) {
  return ranks.Rule == &rule && ranks.RuleVersion == rule.Version;
}

// Whether the runs hold every subfield of the field but one on its way.
bool RunsHold(const FieldEntry &field, const SubfieldOrderEntry &rule) {
  const SubfieldChainRanks &ranks = field.SubfieldRanks;
  return RanksKnown(ranks, rule) && ranks.RanksInOrder && ranks.Slots == field.LastSubfieldSlot + 1;
}

void DropRuns(SubfieldChainRanks &ranks) {
  ranks.RanksInOrder = false;
  ranks.Runs.clear();
}

// The rank key of the subfield at a slot, kNoSubfield when the slot holds none in use.
constexpr int kNoSubfield = -2;
int KeyAt(const FieldEntry &field, const SubfieldOrderEntry &rule, int slot) {
  return ValidSlot(field, slot)
             ? RankKeyOf(rule, field.Subfields[static_cast<std::size_t>(slot)].Code)
             : kNoSubfield;
}

// Whether a key has a place in key order between the keys before and after it.
bool InKeyOrder(int before, int key, int after) {
  return key >= 0 && (before == kNoSubfield || (before >= 0 && before <= key)) &&
         (after == kNoSubfield || after >= key);
}

// The run of the first key not below key.
std::vector<SubfieldRankRun>::iterator RunFrom(std::vector<SubfieldRankRun> &runs, int key) {
  auto run = runs.begin();
  while (run != runs.end() && run->Key < key)
    ++run;
  return run;
}

// Works out the ranks of the field's chain under the rule, leaving out the subfield at the slot
// except; a chain that does not hold each slot once leaves the ranks out of order.
void IndexRanks(FieldEntry &field, const SubfieldOrderEntry &rule, int except) {
  SubfieldChainRanks &ranks = field.SubfieldRanks;
  ranks.Rule = &rule;
  ranks.RuleVersion = rule.Version;
  ranks.Runs.clear();
  bool inOrder = true;
  int titles = 0;
  int steps = 0;
  const int slots = field.LastSubfieldSlot + 1;
  int slot = field.FirstSubfield;
  for (; ValidSlot(field, slot) && steps < slots; ++steps) {
    const SubfieldEntry &entry = field.Subfields[static_cast<std::size_t>(slot)];
    if (entry.Code == "t")
      ++titles;
    if (slot != except && inOrder) {
      const int key = RankKeyOf(rule, entry.Code);
      if (key < 0 || (!ranks.Runs.empty() && key < ranks.Runs.back().Key)) {
        inOrder = false;
      } else if (ranks.Runs.empty() || ranks.Runs.back().Key != key) {
        ranks.Runs.push_back(SubfieldRankRun{key, slot, slot});
      } else {
        ranks.Runs.back().Last = slot;
      }
    }
    slot = entry.NextSubfield;
  }
  if (slot != -1 || steps != slots) {
    ranks.Slots = -1;
    inOrder = false;
  } else {
    ranks.Slots = slots;
    ranks.Titles = titles;
  }
  ranks.RanksInOrder = inOrder;
  if (!inOrder)
    ranks.Runs.clear();
}

// NoteSubfieldPlaced for ranks worked out before.
void KeepRanks(FieldEntry &field, const SubfieldOrderEntry &rule, int slot) {
  SubfieldChainRanks &ranks = field.SubfieldRanks;
  if (RanksKnown(ranks, rule) && !ranks.RanksInOrder)
    return;
  if (!RunsHold(field, rule)) {
    // Worked out under another rule, or before slots went unaccounted for.
    ranks.Rule = nullptr;
    DropRuns(ranks);
    return;
  }
  const SubfieldEntry &entry = field.Subfields[static_cast<std::size_t>(slot)];
  const int key = RankKeyOf(rule, entry.Code);
  if (!InKeyOrder(KeyAt(field, rule, entry.PrevSubfield), key,
                  KeyAt(field, rule, entry.NextSubfield))) {
    DropRuns(ranks);
    return;
  }
  const auto run = RunFrom(ranks.Runs, key);
  if (run == ranks.Runs.end() || run->Key != key) {
    ranks.Runs.insert(run, SubfieldRankRun{key, slot, slot});
    return;
  }
  if (run->First == entry.NextSubfield)
    run->First = slot;
  if (run->Last == entry.PrevSubfield)
    run->Last = slot;
}

// The subfield at the slot, linked where it is to stay: the runs take it in, or the ranks are out
// of order from then on. Until a travel works the ranks out there is nothing to keep.
inline void NoteSubfieldPlaced(FieldEntry &field, const SubfieldOrderEntry &rule, int slot) {
  if (field.SubfieldRanks.Rule != nullptr)
    KeepRanks(field, rule, slot);
}

// The subfield at the slot is about to go on its way: the runs leave it out.
void NoteSubfieldLeaving(FieldEntry &field, const SubfieldOrderEntry &rule, int slot) {
  SubfieldChainRanks &ranks = field.SubfieldRanks;
  if (!RunsHold(field, rule))
    return;
  const SubfieldEntry &entry = field.Subfields[static_cast<std::size_t>(slot)];
  const int key = RankKeyOf(rule, entry.Code);
  const auto run = RunFrom(ranks.Runs, key);
  if (key < 0 || run == ranks.Runs.end() || run->Key != key) {
    DropRuns(ranks);
  } else if (run->First == slot && run->Last == slot) {
    ranks.Runs.erase(run);
  } else if (run->First == slot) {
    run->First = entry.NextSubfield;
  } else if (run->Last == slot) {
    run->Last = entry.PrevSubfield;
  }
}

// A subfield's place worked out before it moves: the subfield keeps its links while the gap it
// would fill steps along the chain of the other subfields, answering the position test as the
// subfield itself would there; it is relinked once, into the gap found. Steps and tests come in
// the order that moving the subfield one neighbour at a time would take them, so the place, the
// flags and the cursor come out the same.
class SubfieldGap {
public:
  SubfieldGap(Utf8MarcRecordClass &record, CursorState &cursors, FieldEntry &field, int slot)
      : record_(record), rules_(record.Rules()), cursors_(cursors), field_(field), slot_(slot),
        code_(Entry(slot).Code), repeats_(record.SfdCodeRepeats(code_)),
        prev_(Entry(slot).PrevSubfield), next_(Entry(slot).NextSubfield) {}

  int Prev() const { return prev_; }
  int Next() const { return next_; }

  // TestSfdPositionAgainstOrder of the subfield standing in the gap.
  Integer Test() {
    if (rules_.IgnoreSubfieldOrder)
      return 0;
    const bool hasPrevious = InArray(prev_);
    const bool hasNext = InArray(next_);
    if (!hasPrevious && !hasNext)
      return 0;
    bool titlePart = false;
    if (repeats_) {
      titlePart = TitleBefore();
      // The title walk leaves the subfield cursor on the tested subfield.
      cursors_.SubfieldCursorAtTop = false;
      cursors_.SubfieldCursorAtBottom = false;
      record_.SfdPointer(static_cast<Integer>(slot_));
    }
    if (!travelling_) {
      return record_.SfdPositionAnswer(code_, hasPrevious ? &Entry(prev_) : nullptr,
                                       hasNext ? &Entry(next_) : nullptr, titlePart);
    }
    // The answer is the predecessor's -1, else the successor's; each depends on its code alone.
    if (hasPrevious && Answer(&Entry(prev_), nullptr, titlePart) < 0)
      return -1;
    return hasNext ? Answer(nullptr, &Entry(next_), titlePart) : 0;
  }

  // A swap of the subfield with its predecessor (bLeft) or successor; False when it has none.
  bool Step(bool bLeft) {
    const int passed = bLeft ? prev_ : next_;
    if (!ValidSlot(field_, passed))
      return false;
    const bool title = Entry(passed).Code == "t";
    if (bLeft) {
      next_ = passed;
      prev_ = PrevOf(passed);
      if (title)
        titleKnown_ = false;
    } else {
      prev_ = passed;
      next_ = NextOf(passed);
      if (title) {
        titleBefore_ = true;
        titleKnown_ = true;
      }
    }
    return true;
  }

  // SfdShiftLeft (SfdShiftRight) from the gap: one step, then on while the rules want the
  // subfield further that way; one step back when they want it the other way.
  void Shift(bool bLeft) {
    if (!Step(bLeft))
      return;
    if (!travelling_) {
      travelling_ = true;
      answers_.fill(kUnknown);
    }
    const int tests = field_.LastSubfieldSlot + 1;
    int steps = 0;
    for (; steps < tests && steps < kShortTravel; ++steps) {
      if (!StepOn(bLeft, Test()))
        return;
    }
    if (steps == kShortTravel && steps < tests) {
      // Where the steps would end the next test answers 0, so a leap there ends the shift too.
      const Integer answer = Test();
      if ((bLeft ? answer < 0 : answer > 0) && Leap(bLeft))
        return;
      if (!StepOn(bLeft, answer))
        return;
      ++steps;
    }
    for (; steps < tests; ++steps) {
      if (!StepOn(bLeft, Test()))
        return;
    }
  }

  // A step on that way when the answer asks for one (True), else one step back when it asks for
  // that.
  bool StepOn(bool bLeft, Integer answer) {
    if ((bLeft ? answer < 0 : answer > 0) && Step(bLeft))
      return true;
    if (bLeft ? answer > 0 : answer < 0)
      Step(!bLeft);
    return false;
  }

  // Relinks the subfield into the gap, unless it stands there already.
  void Settle() {
    SubfieldEntry &moving = Entry(slot_);
    if (moving.PrevSubfield == prev_ && moving.NextSubfield == next_)
      return;
    Join(moving.PrevSubfield, moving.NextSubfield);
    Join(prev_, slot_);
    Join(slot_, next_);
  }

private:
  SubfieldEntry &Entry(int slot) { return field_.Subfields[static_cast<std::size_t>(slot)]; }

  // The position test reads any slot of the array; the steps only slots in use.
  bool InArray(int slot) const {
    return slot >= 0 && static_cast<std::size_t>(slot) < field_.Subfields.size();
  }

  // The links of the chain without the moving subfield.
  int PrevOf(int slot) {
    const int prev = Entry(slot).PrevSubfield;
    return prev == slot_ ? Entry(slot_).PrevSubfield : prev;
  }
  int NextOf(int slot) {
    const int next = Entry(slot).NextSubfield;
    return next == slot_ ? Entry(slot_).NextSubfield : next;
  }

  // The gap moves to where the steps that the rules still ask for would take it, when the rank
  // keys tell that place: the subfield, outside any title part, is placed by its key; the others
  // stand in key order, so the steps pass every one whose key is above the subfield's (going left)
  // or below it (going right), and no other. Tried once a gap.
  bool Leap(bool bLeft) {
    if (leapTried_)
      return false;
    leapTried_ = true;
    const int key = record_.SfdPlacementKey(code_);
    if (key < 0 || (repeats_ && TitlesBesides(field_, slot_) != 0))
      return false;
    const SubfieldOrderEntry &rule = *cursors_.CurrentSubfieldOrder;
    SubfieldChainRanks &ranks = field_.SubfieldRanks;
    if (!RanksKnown(ranks, rule))
      IndexRanks(field_, rule, slot_);
    if (!RunsHold(field_, rule) || ranks.Runs.empty())
      return false;
    const auto run = RunFrom(ranks.Runs, bLeft ? key + 1 : key);
    if (bLeft && run == ranks.Runs.end())
      return false;
    const int next = run != ranks.Runs.end() ? run->First : NextOf(ranks.Runs.back().Last);
    const int prev = run != ranks.Runs.end() ? PrevOf(next) : ranks.Runs.back().Last;
    // The keys on either side of the place found must be those the steps stop between.
    const int before = KeyAt(field_, rule, prev);
    const int after = KeyAt(field_, rule, next);
    if (!InKeyOrder(before, key, after) || (bLeft ? after <= key : before < 0 || before >= key)) {
      DropRuns(ranks);
      return false;
    }
    prev_ = prev;
    next_ = next;
    titleKnown_ = false;
    return true;
  }

  // Whether a $t stands at or before the gap, worked out when first asked after a step back past
  // one (or a leap); a field with no other $t has none there.
  bool TitleBefore() {
    if (titleKnown_)
      return titleBefore_;
    titleBefore_ = false;
    titleKnown_ = TitlesBesides(field_, slot_) == 0;
    if (titleKnown_)
      return false;
    int guard = static_cast<int>(field_.Subfields.size());
    for (int slot = prev_; InArray(slot) && guard-- > 0; slot = PrevOf(slot)) {
      if (Entry(slot).Code == "t") {
        titleBefore_ = true;
        break;
      }
    }
    titleKnown_ = true;
    return titleBefore_;
  }

  // The answer with one neighbour (the other nullptr), remembered by that neighbour's code.
  Integer Answer(const SubfieldEntry *previous, const SubfieldEntry *next, bool titlePart) {
    const std::string_view code = previous != nullptr ? previous->Code : next->Code;
    const int index = octets::AlphanumericCodeIndex(code);
    if (index < 0)
      return record_.SfdPositionAnswer(code_, previous, next, titlePart);
    std::int8_t &known = answers_[static_cast<std::size_t>((index * 2 + (titlePart ? 1 : 0)) * 2 +
                                                           (previous != nullptr ? 1 : 0))];
    if (known == kUnknown)
      known = static_cast<std::int8_t>(record_.SfdPositionAnswer(code_, previous, next, titlePart));
    return known;
  }

  void Join(int first, int second) {
    if (ValidSlot(field_, first)) {
      Entry(first).NextSubfield = second;
    } else {
      field_.FirstSubfield = second;
    }
    if (ValidSlot(field_, second)) {
      Entry(second).PrevSubfield = first;
    } else {
      field_.LastSubfield = first;
    }
  }

  Utf8MarcRecordClass &record_;
  const OrderRules &rules_;
  CursorState &cursors_;
  FieldEntry &field_;
  const int slot_;
  const std::string_view code_;
  const bool repeats_;
  int prev_;
  int next_;
  bool titleBefore_ = false;
  bool titleKnown_ = false;
  // Once the subfield moves, the answers met on the way are remembered by neighbour code, title
  // part and side.
  static constexpr std::int8_t kUnknown = 2;
  bool travelling_ = false;
  bool leapTried_ = false;
  std::array<std::int8_t, 36 * 2 * 2> answers_;
};

// Room for more subfield slots, kept out of the way of the load that seldom needs it.
[[gnu::noinline, gnu::cold]] void GrowSubfieldSlots(std::vector<SubfieldEntry> &subfields,
                                                    std::size_t count) {
  subfields.resize(count);
}

} // namespace

// ---- Building from field text ----

// Asked for every subfield a load stores: inlined into its callers, which stand below.
[[gnu::always_inline]] inline int Utf8MarcRecordClass::TakeSubfieldSlot(FieldEntry &field) {
  const int slot = field.LastSubfieldSlot + 1;
  // Slot numbers are 16-bit at the interface; refuse before anything changes.
  if (slot >= kMaxSlots)
    RaiseOverflow();
  // SubfieldCapacity keeps its steps of 5 slots; the array itself holds only the slots taken so
  // far and grows geometrically, so no spare entries are built for a short field.
  if (field.SubfieldCapacity == 0 || slot > field.SubfieldCapacity)
    field.SubfieldCapacity += 5;
  // An entry that the slot held before is reused: the callers set all its members, and its
  // strings keep their room.
  if (field.Subfields.size() <= static_cast<std::size_t>(slot)) [[unlikely]]
    GrowSubfieldSlots(field.Subfields, static_cast<std::size_t>(slot) + 1);
  field.LastSubfieldSlot = slot;
  SubfieldEntry &entry = field.Subfields[static_cast<std::size_t>(slot)];
  entry.Deleted = false;
  entry.UserFlag1 = false;
  entry.UserFlag2 = false;
  entry.FormsPendingSet = '\0';
  entry.NextSubfield = -1;
  entry.PrevSubfield = -1;
  return slot;
}

// The code, text and normal forms of an inserted entry: sText is stored, its forms are made of
// sGivenText, of which sText is sGivenText itself or a part. Where they are the same text, MARC-8
// forms are left to their first read. Asked for every subfield a load stores after the first, so
// it stands in line, the forms made apart.
[[gnu::always_inline]] inline void
Utf8MarcRecordClass::StoreInsertedText(SubfieldEntry &entry, std::string_view sCode,
                                       std::string_view sText, std::string_view sGivenText) {
  AssignCode(entry.Code, sCode);
  KeepSubfieldText(*this, entry.Text, sText);
  if (sText.size() != sGivenText.size() || !LeaveNormalFormsToFirstRead(entry)) {
    const auto makeForms = [this](SubfieldEntry & formsEntry, std::string_view code,
                                  std::string_view givenText) __attribute__((noinline)) {
      const bool nacoScheme = NacoSchemeInForce();
      NormStringInto(givenText, true, nacoScheme, formsEntry.NormText());
      const auto innerComma = [&formsEntry] {
        const std::size_t comma = formsEntry.Text.find(',');
        return comma != std::string::npos && comma + 1 < formsEntry.Text.size();
      };
      if (code == "a" && innerComma()) {
        NacoCommaFormInto(formsEntry.Text, nacoScheme, formsEntry.NacoText());
      } else {
        formsEntry.NacoText() = formsEntry.NormText();
      }
    };
    makeForms(entry, sCode, sGivenText);
  }
}

// AddSubfield of a piece of a data field's text after the first (the field is current): the
// subfield is inserted after the last one. While the chain's slots are all accounted for, the last
// subfield has no successor and the text holds something, it is appended at the end directly; the
// rank keys then settle most places without the position test. bTrimmed tells that the text comes
// without blanks at its ends wherever an insert trims.
[[gnu::always_inline]] inline void Utf8MarcRecordClass::AppendLoadedSubfield(FieldEntry &field,
                                                                             std::string_view sCode,
                                                                             std::string_view sText,
                                                                             bool bTrimmed) {
  field.Changed = true;
  // SfdMoveLast, on the field at hand.
  const int anchor = field.LastSubfield;
  PointAtSubfield(field, anchor);
  SubfieldCursorAtTop = false;
  SubfieldCursorAtBottom = false;
  const SubfieldChainRanks &ranks = field.SubfieldRanks;
  if (sText.empty() || !ValidSlot(field, anchor) || ranks.Slots != field.LastSubfieldSlot + 1 ||
      field.Subfields[static_cast<std::size_t>(anchor)].NextSubfield != -1) {
    InsertSubfield(&field, sCode, sText, true);
    return;
  }
  // A repeated code ranks in its title group when a $t stands before it: at the end, when the
  // field holds one.
  const SubfieldOrderEntry &rule = *CurrentSubfieldOrder;
  const bool titleBefore = ranks.Titles > 0 && std::string_view(rule.RepeatedCodes).find(sCode) !=
                                                   std::string_view::npos;
  const int slot = TakeSubfieldSlot(field);
  SubfieldEntry &entry = field.Subfields[static_cast<std::size_t>(slot)];
  if (!SetOrderGroupFromSummary(entry, rule, sCode, titleBefore)) [[unlikely]]
    SetSubfieldOrderGroup(entry, sCode, titleBefore);
  // Tag 010 keeps its blanks.
  const bool keepBlanks = bTrimmed || TagIs(field.Tag, "010");
  StoreInsertedText(entry, sCode, keepBlanks ? sText : TrimBlanks(sText), sText);
  // SfdPointer to the slot just taken.
  CurrentSubfieldIndex = slot;
  SubfieldFound = true;
  CountSlot(field, slot, sCode);

  // Linked at the end; the new entry has no successor.
  SubfieldEntry &last = field.Subfields[static_cast<std::size_t>(anchor)];
  entry.PrevSubfield = anchor;
  field.LastSubfield = slot;
  last.NextSubfield = slot;
  if (anchor != slot - 1)
    LinksOffSlotOrder = true;
  // Most subfields come in order: where the keys tell that the subfield stays at the end, the
  // position test would say so too.
  Integer answer = 0;
  if (IgnoreSubfieldOrder ||
      (AnswerByRankKeys(rule, sCode, &last, nullptr, answer) && answer == 0)) {
    NoteSubfieldPlaced(field, rule, slot);
    return;
  }
  PlaceInsertedSubfield(field, true);
}

void Utf8MarcRecordClass::LoadSubfieldsFromFieldText(int iFieldSlot, std::string_view sFieldText) {
  LoadSubfieldsFromFieldText(iFieldSlot, sFieldText, nullptr, 0);
}

void Utf8MarcRecordClass::LoadSubfieldsFromFieldText(int iFieldSlot, std::string_view sFieldText,
                                                     const std::uint32_t *pDelimiters,
                                                     std::size_t iDelimiterCount) {
  FieldEntry *slot = FieldAt(iFieldSlot);
  if (slot == nullptr)
    return;
  // Making the field current moves nothing in the store.
  if (iFieldSlot != CurrentFieldIndex)
    FldPointer(static_cast<Integer>(iFieldSlot));
  FieldEntry &field = *slot;
  field.FirstSubfield = -1;
  field.LastSubfield = -1;
  field.LastSubfieldSlot = -1;
  // Tags 001 to 010 keep the blanks of their texts: they are positional or numbers.
  const bool trim = !OrdersBefore(field.Tag, "011");

  if (IsControl(field)) {
    // AddSubfield of the whole text with no code: stored as "9", which changes the record only
    // where the tag is not a control tag.
    if (!IsControlTag(field.Tag))
      RecordModified = true;
    StoreFirstSubfield(field, "9", sFieldText);
    return;
  }

  // The pieces are views of the field text, which nothing changes while they are stored.
  const std::string_view whole = sFieldText;
  // AddSubfield of each piece, for a data field: a missing or malformed code is stored as "9",
  // which changes the record; a code from 80 up is stored as it came, and the load names it. One
  // test passes every code that is an ASCII graphic character other than the blank.
  const auto add = [&](std::string_view code, std::string_view text) {
    if (code.size() != 1 || static_cast<unsigned char>(code[0] - '!') > '~' - '!') {
      if (code.empty() || code == " ") {
        code = "9";
        RecordModified = true;
      } else if (static_cast<unsigned char>(code[0]) >= 0x80) {
        LastLoad.CodeNotAscii = true;
      }
    }
    if (field.LastSubfieldSlot == -1) {
      StoreFirstSubfield(field, code, text);
    } else {
      AppendLoadedSubfield(field, code, text, trim);
    }
  };

  // The subfields are the pieces of field_text's split, by the code rule of the set the text is
  // held in. Text before the first delimiter belongs to no subfield and is dropped. The first code
  // is never trimmed; a later one of one octet is (a blank code to ""), and so is every text, but a
  // blank that carries a mark (field_text::TrimSubfieldText). A piece is handed over once the next
  // is known: a last subfield whose text is empty is not handed over at all, unless it is the only
  // one.
  const field_text::CodeForm form = HeldCodeForm();
  std::string_view code;
  std::string_view text;
  int pieces = 0;
  // The piece counted last, trimmed as the load asks.
  const auto trimPiece = [&](std::string_view &pieceCode, std::string_view &pieceText) {
    // A code of several octets (a UTF-8 character, or a MARC-8 escape and the character after it)
    // is kept whole: trimming the blank after an escape would lose an octet.
    if (pieces > 1 && pieceCode.size() == 1)
      pieceCode = TrimBlanks(pieceCode);
    pieceText = field_text::TrimSubfieldText(pieceText, form);
  };
  // The last piece is handed over only where its text holds something or it is the only one.
  const auto lastKept = [&pieces](std::string_view pieceText) {
    return pieces == 1 || !pieceText.empty();
  };
  const auto take = [&](const field_text::SplitPiece &piece) {
    if (!piece.subfield)
      return;
    if (pieces++ > 0)
      add(code, text);
    code = piece.code;
    text = piece.text;
    if (trim)
      trimPiece(code, text);
  };
  if (pDelimiters == nullptr) {
    field_text::SplitSubfields(whole, form, take);
    if (pieces > 0 && lastKept(text))
      add(code, text);
    return;
  }
  // The split, walked over the delimiters listed: a piece runs from its delimiter to the first one
  // listed after its code, or to the text's end. Each piece is handed over as it is cut, the last
  // one as the split hands it over; so the store is asked from one place.
  for (std::size_t i = 0; i < iDelimiterCount;) {
    const std::size_t at = pDelimiters[i];
    const std::size_t codeLength = field_text::CodeLength(whole, at + 1, form);
    const std::size_t textStart = at + 1 + codeLength;
    for (++i; i < iDelimiterCount && pDelimiters[i] < textStart;)
      ++i;
    const std::size_t textEnd = i < iDelimiterCount ? std::size_t{pDelimiters[i]} : whole.size();
    std::string_view pieceCode = whole.substr(at + 1, codeLength);
    std::string_view pieceText = whole.substr(textStart, textEnd - textStart);
    ++pieces;
    if (trim)
      trimPiece(pieceCode, pieceText);
    if (i < iDelimiterCount || lastKept(pieceText))
      add(pieceCode, pieceText);
  }
}

// SfdPointer, for the current field at hand.
void Utf8MarcRecordClass::PointAtSubfield(const FieldEntry &field, int iSlot) {
  const bool valid = ValidSlot(field, iSlot);
  CurrentSubfieldIndex = valid ? iSlot : -1;
  SubfieldFound = valid;
}

// ---- Adding ----

void Utf8MarcRecordClass::SfdAdd(const std::string &sSubfieldCode,
                                 const std::string &sSubfieldText) {
  // A separator as the code would end the subfield, field or record there; a code of another
  // shape is stored as "9" below.
  if (sSubfieldCode.size() == 1 && octets::HoldsSeparator(sSubfieldCode))
    return;
  if (octets::HoldsTerminator(sSubfieldText))
    return;
  AddSubfield(sSubfieldCode, sSubfieldText);
}

void Utf8MarcRecordClass::AddSubfield(std::string_view sSubfieldCode,
                                      std::string_view sSubfieldText) {
  FieldEntry *field = CurrentFieldEntry();
  if (field == nullptr)
    RaiseNoCurrentObject();
  // A load stores its subfields without AddSubfield, so each $6 added here settles the link.
  const bool settleLink = sSubfieldCode == "6";

  std::string_view code = sSubfieldCode;
  if (code == " " || !field_text::IsOneCode(code, HeldCodeForm())) {
    // A missing or malformed code (none, or more than one character of the set the record is
    // held in) is stored as "9"; in a data field that changes the record. One character is stored
    // whole.
    code = "9";
    if (!IsControlTag(field->Tag))
      RecordModified = true;
  }
  const bool localFive =
      code == "5" && RecordFormatCode == "A" && UsesLocalSortRule(field->OrderKey);

  if (IsControl(*field) && ValidSlot(*field, field->FirstSubfield)) {
    field->Changed = true;
    SubfieldEntry &entry = field->Subfields[static_cast<std::size_t>(field->FirstSubfield)];
    entry.Text = sSubfieldText;
    entry.FormsPendingSet = '\0';
    NormStringInto(entry.Text, true, NacoSchemeInForce(), entry.NormText());
    entry.NacoText() = entry.NormText();
    return;
  }

  if (field->LastSubfieldSlot == -1) {
    StoreFirstSubfield(*field, code, sSubfieldText);
  } else {
    field->Changed = true;
    // SfdMoveLast, on the field at hand.
    PointAtSubfield(*field, field->LastSubfield);
    SubfieldCursorAtTop = false;
    SubfieldCursorAtBottom = false;
    InsertSubfield(field, code, sSubfieldText, true);

    if (localFive && !InstitutionCodes.empty()) {
      // A $5 of the cataloging institution's own moves the field among its LOCAL-sorted peers.
      std::string_view institution = sSubfieldText;
      const std::size_t delimiter = institution.find(kDelimiter);
      if (delimiter != std::string_view::npos) {
        institution = TrimBlanks(institution.substr(0, delimiter));
      }
      std::string inParentheses = "(";
      inParentheses += institution;
      inParentheses += ')';
      std::string asSubfield = octets::SubfieldMarker('5');
      asSubfield += institution;
      if (InstitutionCodes.find(inParentheses) != std::string::npos ||
          LocalSubfield5List.find(asSubfield) != std::string::npos) {
        std::string tag;
        std::string indicators;
        std::string text;
        FldLoadInfo(tag, indicators, text);
        FldDelete();
        FldAdd(tag, indicators, text, false);
      }
    }
  }

  if (settleLink) {
    // The $6 is stored like any other subfield; the field's link key then follows its text.
    std::string tag;
    std::string indicators;
    std::string text;
    FldLoadInfo(tag, indicators, text);
    const std::string key = FieldOrderKey(tag, indicators, text);
    const std::size_t marker =
        Subfield6Marker.empty() ? std::string::npos : key.find(Subfield6Marker);
    FieldEntry *current = CurrentFieldEntry();
    if (marker != std::string::npos && current != nullptr)
      current->LinkKey = key.substr(marker);
  }
}

// Whether the authority field-order rule that an order key was made by sorts local $5 first.
bool Utf8MarcRecordClass::UsesLocalSortRule(const std::string &sOrderKey) const {
  int number = 0;
  for (std::size_t i = 0; i < 3 && i < sOrderKey.size(); ++i) {
    const char c = sOrderKey[i];
    if (!octets::IsAsciiDigit(c))
      break;
    number = number * 10 + (c - '0');
  }
  constexpr Integer kLocalFirst = 4;
  return number >= 1 && number <= AuthFldOrder.Count() &&
         static_cast<std::size_t>(number) < AuthFldOrder.Entries().size() &&
         AuthFldOrder.Entries()[static_cast<std::size_t>(number)].SortMethod == kLocalFirst;
}

// Both are asked for every field a load stores: defined beside those callers, they are inlined
// there rather than called across files, and a character object already made is read directly.
void Utf8MarcRecordClass::KeepCharacterSchemeInStep() {
  // As switching the scheme there and back would leave it.
  Utf8CharClass &character = CharObject ? *CharObject : CharObj();
  // Asked for the first subfield of every field a load stores: codes of one letter, as the scheme
  // codes in use are, are compared in place rather than by a library call.
  const std::string &inForce = character.NormalizationScheme();
  const bool inStep = inForce.size() == 1 && NormalizationSchemeCode.size() == 1
                          ? inForce.front() == NormalizationSchemeCode.front()
                          : inForce == NormalizationSchemeCode;
  if (!inStep) {
    character.NormalizationScheme(NormalizationSchemeCode);
  }
}

bool Utf8MarcRecordClass::LeaveNormalFormsToFirstRead(SubfieldEntry &entry) const {
  // MARC-8 forms read neither the scheme nor the character object: the text and the output set
  // alone make them, whenever they are made.
  if (Utf8Mode || OutputCharacterSet.size() != 1) {
    entry.FormsPendingSet = '\0';
    return false;
  }
  entry.FormsPendingSet = OutputCharacterSet[0];
  return true;
}

// The first subfield keeps its text exactly as given; its normal forms are made from the filing
// text ($a without its nonfiling characters) under the schemes they are named after.
void Utf8MarcRecordClass::StoreFirstSubfield(FieldEntry &field, std::string_view sCode,
                                             std::string_view sText) {
  const int slot = TakeSubfieldSlot(field);
  SubfieldEntry &entry = field.Subfields[static_cast<std::size_t>(slot)];
  if (!SetOrderGroupFromSummary(entry, *CurrentSubfieldOrder, sCode, false)) [[unlikely]]
    SetSubfieldOrderGroup(entry, sCode, false);
  AssignCode(entry.Code, sCode);
  KeepSubfieldText(*this, entry.Text, sText);
  // Only a $a can file by less than its whole text, and only by a nonfiling indicator of a digit
  // from 1 to 9 or by a non-sort mark, which holds an octet from 80 up: a $a of neither, as
  // nearly every one is, files by its whole text whatever its tag, without asking its filing text.
  const auto mayFileByLess = [&field](std::string_view text) {
    const std::string &indicators = field.Indicators;
    for (std::size_t at = 0; at < 2 && at < indicators.size(); ++at) {
      if (indicators[at] >= '1' && indicators[at] <= '9')
        return true;
    }
    return octets::HoldsOctetFrom80(text);
  };
  std::string scratch;
  const std::string_view filing = sCode == "a" && mayFileByLess(entry.Text)
                                      ? SubfieldFilingTextOf(sCode, field, entry.Text, scratch)
                                      : entry.Text;
  const bool schemeTaken = NormalizationSchemeCode == "V" || NormalizationSchemeCode == "P";
  if (schemeTaken && filing.data() == entry.Text.data() && LeaveNormalFormsToFirstRead(entry)) {
    // Nearly always in step already: told in line, from the character object and the scheme.
    const std::string &scheme = NormalizationSchemeCode;
    const bool inStep = CharObject && scheme.size() == 1 &&
                        CharObject->NormalizationScheme().size() == 1 &&
                        CharObject->NormalizationScheme().front() == scheme.front();
    if (!inStep)
      KeepCharacterSchemeInStep();
  } else {
    MakeStoredNormalForms(sCode, filing, entry.Text, entry.NormText(), entry.NacoText());
  }

  field.FirstSubfield = slot;
  field.LastSubfield = slot;
  // A control field's one subfield is never placed; its ranks are left as they are, out of the way
  // of a load of many control fields.
  if (!IsControl(field))
    StartRanks(field, sCode);
  // SfdPointer to the slot just taken.
  CurrentSubfieldIndex = slot;
  SubfieldFound = true;
}

// ---- Inserting ----

void Utf8MarcRecordClass::SfdInsertAfter(const std::string &sSubfieldCode,
                                         const std::string &sSubfieldText) {
  if (octets::HoldsSeparator(sSubfieldCode) || octets::HoldsTerminator(sSubfieldText) ||
      !IsCallersCodeWhole(sSubfieldCode))
    return;
  InsertSubfield(CurrentFieldEntry(), sSubfieldCode, sSubfieldText, true);
}

void Utf8MarcRecordClass::SfdInsertBefore(const std::string &sSubfieldCode,
                                          const std::string &sSubfieldText) {
  if (octets::HoldsSeparator(sSubfieldCode) || octets::HoldsTerminator(sSubfieldText) ||
      !IsCallersCodeWhole(sSubfieldCode))
    return;
  InsertSubfield(CurrentFieldEntry(), sSubfieldCode, sSubfieldText, false);
}

void Utf8MarcRecordClass::InsertSubfield(FieldEntry *field, std::string_view sSubfieldCode,
                                         std::string_view sSubfieldText, bool bAfter) {
  if (field == nullptr)
    RaiseNoCurrentObject();
  if (IsControl(*field) || sSubfieldCode.empty())
    return;
  // An 853 caption may have an empty $a.
  if (sSubfieldText.empty() && !(bAfter && sSubfieldCode == "a" && TagIs(field->Tag, "853")))
    return;
  const int anchor = CurrentSubfieldIndex;
  const bool hasSubfields = field->LastSubfieldSlot >= 0;
  // With subfields but none current there is nothing to insert next to.
  if (hasSubfields && !ValidSlot(*field, anchor))
    return;
  if (field->LastSubfieldSlot + 1 >= kMaxSlots)
    RaiseOverflow();

  field->Changed = true;
  // A repeated code ranks in its title group once a $t stands before the new place; for any
  // other code the answer would change nothing, so the walk is spared.
  bool titleBefore = false;
  const bool repeated =
      hasSubfields && std::string_view(CurrentSubfieldOrder->RepeatedCodes).find(sSubfieldCode) !=
                          std::string_view::npos;
  // A field without a $t has none before the new place, and one with a $t has it before a place
  // at the end.
  const int titles = repeated ? TitlesBesides(*field, -1) : 0;
  if (titles > 0 && bAfter && anchor == field->LastSubfield) {
    titleBefore = true;
  } else if (titles != 0) {
    int slot = bAfter ? anchor : field->Subfields[static_cast<std::size_t>(anchor)].PrevSubfield;
    for (int steps = 0; ValidSlot(*field, slot) && steps <= field->LastSubfieldSlot; ++steps) {
      const SubfieldEntry &before = field->Subfields[static_cast<std::size_t>(slot)];
      if (before.Code == "t") {
        titleBefore = true;
        break;
      }
      slot = before.PrevSubfield;
    }
  }
  SubfieldCursorAtTop = false;
  SubfieldCursorAtBottom = false;

  const int slot = TakeSubfieldSlot(*field);
  SubfieldEntry &entry = field->Subfields[static_cast<std::size_t>(slot)];
  SetSubfieldOrderGroup(entry, sSubfieldCode, titleBefore);
  // Tag 010 keeps the blanks of a number inserted after another subfield.
  const bool keepBlanks = bAfter && TagIs(field->Tag, "010");
  StoreInsertedText(entry, sSubfieldCode, keepBlanks ? sSubfieldText : TrimBlanks(sSubfieldText),
                    sSubfieldText);
  PointAtSubfield(*field, slot);

  if (!hasSubfields) {
    field->FirstSubfield = slot;
    field->LastSubfield = slot;
    StartRanks(*field, sSubfieldCode);
    return;
  }
  CountSlot(*field, slot, sSubfieldCode);
  LinksOffSlotOrder = true;

  SubfieldEntry &neighbour = field->Subfields[static_cast<std::size_t>(anchor)];
  if (bAfter) {
    const int next = neighbour.NextSubfield;
    entry.NextSubfield = next;
    entry.PrevSubfield = anchor;
    if (ValidSlot(*field, next)) {
      field->Subfields[static_cast<std::size_t>(next)].PrevSubfield = slot;
    } else {
      field->LastSubfield = slot;
    }
    neighbour.NextSubfield = slot;
  } else {
    const int previous = neighbour.PrevSubfield;
    entry.PrevSubfield = previous;
    entry.NextSubfield = anchor;
    if (ValidSlot(*field, previous)) {
      field->Subfields[static_cast<std::size_t>(previous)].NextSubfield = slot;
    } else {
      field->FirstSubfield = slot;
    }
    neighbour.PrevSubfield = slot;
  }
  PlaceInsertedSubfield(*field, bAfter);
}

// Moves the new (current) subfield until the rules accept its place, or only flags it when the
// options say to leave it. Each round moves it, so rules that answer both ways for the same pair
// of neighbours end after as many rounds as the field has subfields. The place is found first
// and the subfield relinked into it once.
void Utf8MarcRecordClass::PlaceInsertedSubfield(FieldEntry &current, bool bAfter) {
  FieldEntry *field = &current;
  const int slot = CurrentSubfieldIndex;
  const bool move = !SkipSubfieldOrderTest && !MakeNoChangeSetting; // the order options
  // Most subfields come in order: the first test, where the subfield stands, settles them.
  Integer answer = TestSfdPositionAgainstOrder(field->Subfields, slot);
  if (answer == 0) {
    NoteSubfieldPlaced(current, *CurrentSubfieldOrder, slot);
    return;
  }
  SubfieldGap gap(*this, CursorsToChange(), current, slot);
  for (int rounds = 0; rounds <= field->LastSubfieldSlot; ++rounds) {
    if (rounds > 0)
      answer = gap.Test();
    if (answer == 0)
      break;
    if ((answer < 0 && !ValidSlot(*field, gap.Prev())) ||
        (answer > 0 && !ValidSlot(*field, gap.Next()))) {
      break;
    }
    // A $w (reference control) is put in order without being reported.
    const bool reported = field->Subfields[static_cast<std::size_t>(slot)].Code != "w";
    if (!move) {
      if (reported) {
        OrderState::SubfieldsOutOfOrder = true;
        NoteTagWithSubfieldsOutOfOrder(field->Tag, bAfter && answer < 0);
      }
      break;
    }
    gap.Shift(answer < 0);
    if (reported) {
      SubfieldOrderChanged = true;
      NoteTagWithSubfieldsOutOfOrder(field->Tag, bAfter && answer < 0);
    }
  }
  LinksOffSlotOrder = true; // the only relinking of a moved subfield
  gap.Settle();
  NoteSubfieldPlaced(current, *CurrentSubfieldOrder, slot);
}

void Utf8MarcRecordClass::NoteTagWithSubfieldsOutOfOrder(const std::string &sTag, bool bTrim) {
  if (TagsWithSubfieldsOutOfOrder.find(sTag) != std::string::npos)
    return;
  TagsWithSubfieldsOutOfOrder += ' ';
  TagsWithSubfieldsOutOfOrder += sTag;
  if (bTrim) {
    const std::string_view trimmed = TrimBlanks(TagsWithSubfieldsOutOfOrder);
    TagsWithSubfieldsOutOfOrder = std::string(trimmed);
  }
}

// ---- Shifting ----

void Utf8MarcRecordClass::SfdShiftLeft() { ShiftCurrentSubfield(true); }

void Utf8MarcRecordClass::SfdShiftRight() { ShiftCurrentSubfield(false); }

// One place left (right), then on while the rules want the current subfield further that way,
// one place back when they want it the other way; it stays current.
void Utf8MarcRecordClass::ShiftCurrentSubfield(bool bLeft) {
  FieldEntry *field = CurrentFieldEntry();
  if (field == nullptr || CurrentSubfieldEntry() == nullptr)
    return;
  const int slot = CurrentSubfieldIndex;
  NoteSubfieldLeaving(*field, *CurrentSubfieldOrder, slot);
  SubfieldGap gap(*this, CursorsToChange(), *field, slot);
  gap.Shift(bLeft);
  LinksOffSlotOrder = true; // the only relinking of a moved subfield
  gap.Settle();
  NoteSubfieldPlaced(*field, *CurrentSubfieldOrder, slot);
}

} // namespace vellum
