// Subfield-order rules: the instruction language, the rule tables, their completion, the rule of
// the current field and the position test that the subfield store moves subfields by.
//
// An instruction such as "6a{#qbcdek}{u4}{!tkfghlmnoprs}{#vxyz}" divides subfield codes into
// ordered groups. A code ranks by the first group that holds it; a code held by several groups
// (a repeated code, like the "k" above) ranks in a group with "t" once a $t stands before it, so
// that a title part keeps its own order.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "record/builtin_order_rules.h"
#include "record/octets.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

using octets::AlphanumericCodeIndex;
using octets::IsNumericTag;
using octets::NumericTagIndex;

constexpr std::string_view kAllCodes = "abcdefghijklmnopqrstuvwxyz0123456789";

enum GroupType : Integer {
  kWrittenOrder = 0,
  kAnyOrder = 1,
  kFirstCodeFirst = 2,
  kAnyOrderCaret = 3,
  kAtSign = 4,
  kAtSignLead = 5,
};

// Whether a code occurs in a text; an empty code occurs in any non-empty text, as a substring
// search finds it.
bool HoldsLongCode(std::string_view text, std::string_view code) {
  return code.empty() ? !text.empty() : text.find(code) != std::string_view::npos;
}

inline bool Holds(std::string_view text, std::string_view code) {
  if (code.size() != 1)
    return HoldsLongCode(text, code);
  // Codes are nearly always one octet and most group texts short: a plain scan is quickest, but
  // a long text (the catch-all group of every code) is searched in wider steps.
  const char wanted = code[0];
  if (text.size() >= 16)
    return text.find(wanted) != std::string_view::npos;
  for (const char c : text) {
    if (c == wanted)
      return true;
  }
  return false;
}

// The number of the first entry of a tag, 0 when there is none, in a table whose index of tags
// "000" to "999" is built when it is not empty; a tag it cannot tell is searched for.
int EntryNumberOf(const SubfieldOrderTable &table, std::string_view tag) {
  if (IsNumericTag(tag) && !table.EntryOfNumericTag.empty())
    return table.EntryOfNumericTag[static_cast<std::size_t>(NumericTagIndex(tag))];
  for (int n = 1; n <= table.Count; ++n) {
    if (table.Entries[static_cast<std::size_t>(n)].Tag == tag)
      return n;
  }
  return 0;
}

// The number of the first entry of a tag, 0 when there is none. Tags "000" to "999" are looked up
// in a table built once after each clearing and kept up to date as entries are added.
int FindEntry(SubfieldOrderTable &table, std::string_view tag) {
  if (!IsNumericTag(tag))
    return EntryNumberOf(table, tag);
  if (table.EntryOfNumericTag.empty()) {
    table.EntryOfNumericTag.assign(1000, 0);
    // From the last entry back, so that the first entry of a tag wins.
    for (int n = table.Count; n >= 1; --n) {
      const std::string &entryTag = table.Entries[static_cast<std::size_t>(n)].Tag;
      if (IsNumericTag(entryTag))
        table.EntryOfNumericTag[static_cast<std::size_t>(NumericTagIndex(entryTag))] = n;
    }
  }
  return table.EntryOfNumericTag[static_cast<std::size_t>(NumericTagIndex(tag))];
}

// Entry number Count + 1 for a tag that has none yet, reusing the storage of an entry cleared
// earlier.
SubfieldOrderEntry &AppendEntry(SubfieldOrderTable &table, const std::string &tag) {
  ++table.Edition;
  ++table.Count;
  if (static_cast<std::size_t>(table.Count) >= table.Entries.size())
    table.Entries.emplace_back();
  if (!table.EntryOfNumericTag.empty() && IsNumericTag(tag))
    table.EntryOfNumericTag[static_cast<std::size_t>(NumericTagIndex(tag))] = table.Count;
  SubfieldOrderEntry &entry = table.Entries[static_cast<std::size_t>(table.Count)];
  entry.Tag = tag;
  return entry;
}

// The largest group count whose ranks a summary holds.
constexpr int kLargestSummarizedGroupCount = 100;

// The rank key of each code, from its rank: the codes of a rank tie, save that a written-order
// group orders them as its text does and a first-code-first group puts its first code before the
// others. A code that the written-order group of its rank does not hold compares with none of
// them and so has no key.
void SummarizeRankKeys(SubfieldOrderEntry &entry) {
  constexpr std::size_t kFarthestPlace = 255;
  constexpr std::size_t kNowhere = std::string::npos;
  // Where each code stands in the group of its rank: a written-order group's first place of it
  // (kNowhere until found), a first-code-first group's 0 for its first code and 1 for the others,
  // 0 in any other group. Each group that orders codes is walked once.
  std::array<std::size_t, kAllCodes.size()> place{};
  for (std::size_t index = 0; index < kAllCodes.size(); ++index) {
    const int rank = entry.CodeRank[index];
    if (rank > 0 && rank <= entry.GroupCount) {
      const Integer type = entry.Groups[static_cast<std::size_t>(rank)].GroupType;
      place[index] = type == kWrittenOrder ? kNowhere : type == kFirstCodeFirst ? 1 : 0;
    }
  }
  for (int g = 1; g <= entry.GroupCount; ++g) {
    const SubfieldOrderGroup &group = entry.Groups[static_cast<std::size_t>(g)];
    if (group.GroupType != kWrittenOrder && group.GroupType != kFirstCodeFirst)
      continue;
    for (std::size_t at = 0; at < group.Codes.size(); ++at) {
      const int index = kSummaryIndexOfOctet[static_cast<unsigned char>(group.Codes[at])];
      if (index < 0 || entry.CodeRank[static_cast<std::size_t>(index)] != g)
        continue;
      std::size_t &its = place[static_cast<std::size_t>(index)];
      if (group.GroupType == kWrittenOrder ? its == kNowhere : at == 0)
        its = at;
    }
  }
  for (std::size_t index = 0; index < kAllCodes.size(); ++index) {
    const int rank = entry.CodeRank[index];
    entry.CodePlaces[index].Key =
        place[index] > kFarthestPlace
            ? std::int16_t{-1}
            : static_cast<std::int16_t>((rank + 1) * static_cast<int>(kFarthestPlace + 1) +
                                        static_cast<int>(place[index]));
  }
}

// Works out the summary of a rule's codes, as every change of its groups must.
void SummarizeCodes(SubfieldOrderEntry &entry) {
  ++entry.Version;
  const int count = entry.GroupCount;
  entry.CodesSummarized = count >= -1 && count <= kLargestSummarizedGroupCount &&
                          (count < 0 || static_cast<std::size_t>(count) < entry.Groups.size());
  if (!entry.CodesSummarized)
    return;
  entry.RepeatedCodeBits = 0;
  for (const char c : entry.RepeatedCodes) {
    const int index = kSummaryIndexOfOctet[static_cast<unsigned char>(c)];
    if (index >= 0)
      entry.RepeatedCodeBits |= std::uint64_t{1} << index;
  }
  // From the last group back, so that the first group holding a code is the one kept.
  entry.CodeRank.fill(static_cast<std::int8_t>(count));
  for (int g = count - 1; g >= 0; --g) {
    for (const char c : entry.Groups[static_cast<std::size_t>(g)].Codes) {
      const int index = kSummaryIndexOfOctet[static_cast<unsigned char>(c)];
      if (index >= 0)
        entry.CodeRank[static_cast<std::size_t>(index)] = static_cast<std::int8_t>(g);
    }
  }
  for (SubfieldCodePlace &place : entry.CodePlaces) {
    place.Group = 0;
    place.GroupType = 0;
  }
  for (int g = count; g >= 1; --g) {
    const SubfieldOrderGroup &group = entry.Groups[static_cast<std::size_t>(g)];
    for (const char c : group.Codes) {
      const int index = kSummaryIndexOfOctet[static_cast<unsigned char>(c)];
      if (index < 0)
        continue;
      SubfieldCodePlace &place = entry.CodePlaces[static_cast<std::size_t>(index)];
      place.Group = static_cast<std::int8_t>(g);
      place.GroupType = static_cast<std::int8_t>(group.GroupType);
    }
  }
  SummarizeRankKeys(entry);
}

// Whether the rule's RepeatedCodes holds the code.
inline bool Repeats(const SubfieldOrderEntry &rule, std::string_view code) {
  const int index = rule.CodesSummarized ? AlphanumericCodeIndex(code) : -1;
  if (index < 0)
    return Holds(rule.RepeatedCodes, code);
  return (rule.RepeatedCodeBits >> index & 1U) != 0;
}

void MakeCatchAllEntry(SubfieldOrderEntry &entry) {
  entry.Tag = "XXX";
  entry.Groups.assign({SubfieldOrderGroup{kWrittenOrder, ""},
                       SubfieldOrderGroup{kAnyOrder, std::string(kAllCodes)}});
  entry.GroupCount = 1;
  entry.RepeatedCodes.clear();
  SummarizeCodes(entry);
}

// A group after the rule's others; the type and codes are taken and start afresh. The summary of
// the codes is left to the caller, which makes it once all groups are in.
void AppendGroup(SubfieldOrderEntry &entry, Integer &type, std::string &codes) {
  ++entry.GroupCount;
  entry.Groups.resize(static_cast<std::size_t>(entry.GroupCount) + 1);
  entry.Groups.back() = SubfieldOrderGroup{type, std::move(codes)};
  type = kWrittenOrder;
  codes.clear();
}

// Gives a table that holds no rule the rules of another, as setting them one by one would. Each
// rule goes into the storage of the entry of its number, so no entry that the record's cursors or
// subfields point at moves, and each reads as changed (its Version goes on from its own).
void CopyRules(const SubfieldOrderTable &from, SubfieldOrderTable &into) {
  for (int n = 1; n <= from.Count; ++n) {
    const auto at = static_cast<std::size_t>(n);
    if (at >= into.Entries.size())
      into.Entries.emplace_back();
    SubfieldOrderEntry &entry = into.Entries[at];
    const std::uint32_t version = entry.Version;
    entry = from.Entries[at];
    entry.Version = version + 1;
  }
  into.Count = from.Count;
  into.EntryOfNumericTag = from.EntryOfNumericTag;
  ++into.Edition;
}

// The rule a tag takes in the table in force for a group: its own entry, else the table's last;
// kNoSubfieldOrder when the table holds none. A numeric tag is read from the table's index: a
// shared table has it built, a table of the object's own builds it at a search.
[[gnu::noinline]] const SubfieldOrderEntry *RuleOfTag(OrderRules &rules, FormatGroup group,
                                                      std::string_view tag) {
  const SubfieldOrderTable *shared = builtin_order_rules::SharedTableInForce(rules, group);
  SubfieldOrderTable &own = rules.OwnSfdOrder(group);
  const SubfieldOrderTable &table = shared != nullptr ? *shared : own;
  if (table.Count == 0)
    return &kNoSubfieldOrder;
  int number = shared != nullptr ? EntryNumberOf(*shared, tag) : FindEntry(own, tag);
  if (number == 0)
    number = table.Count;
  return &table.Entries[static_cast<std::size_t>(number)];
}

// RankOf, read from the groups themselves.
int RankBySearch(const SubfieldOrderEntry &rule, std::string_view code, bool needsTitleGroup) {
  for (int g = 0; g < rule.GroupCount; ++g) {
    const std::string &codes = rule.Groups[static_cast<std::size_t>(g)].Codes;
    if (Holds(codes, code) && (!needsTitleGroup || Holds(codes, "t")))
      return g;
  }
  return rule.GroupCount;
}

// The rank of a code: the first of groups 0 to GroupCount - 1 that holds it (and "t" when a title
// part is asked for), else GroupCount. The last group is never looked at, so its codes rank
// together with codes of no group, after all others.
inline int RankOf(const SubfieldOrderEntry &rule, std::string_view code, bool needsTitleGroup) {
  const int index = rule.CodesSummarized && !needsTitleGroup ? AlphanumericCodeIndex(code) : -1;
  if (index >= 0)
    return rule.CodeRank[static_cast<std::size_t>(index)];
  return RankBySearch(rule, code, needsTitleGroup);
}

bool WrittenBefore(std::string_view codes, std::string_view first, std::string_view second) {
  const auto a = codes.find(first);
  const auto b = codes.find(second);
  return a != std::string_view::npos && b != std::string_view::npos && a < b;
}

bool ValidSlot(const std::vector<SubfieldEntry> &subfields, int slot) {
  return slot >= 0 && static_cast<std::size_t>(slot) < subfields.size();
}

// MatchSubfieldOrderGroup, read from the groups themselves.
SubfieldOrderGroupMatch SearchSubfieldOrderGroup(const SubfieldOrderEntry &rule,
                                                 std::string_view sCode, bool bTitlePrecedes,
                                                 bool bCountMatches) {
  SubfieldOrderGroupMatch match;
  match.GroupNumber = 1;
  match.GroupType = kFirstCodeFirst;
  match.MatchCount = 0;
  const bool repeated = Repeats(rule, sCode);
  int remembered = -1;
  for (int g = 1; g <= rule.GroupCount; ++g) {
    const SubfieldOrderGroup &group = rule.Groups[static_cast<std::size_t>(g)];
    if (!Holds(group.Codes, sCode))
      continue;
    if (repeated && bTitlePrecedes && !Holds(group.Codes, "t")) {
      remembered = g;
      continue;
    }
    if (match.MatchCount == 0) {
      match.GroupNumber = static_cast<Integer>(g);
      match.GroupType = group.GroupType;
      match.Codes = &group.Codes;
    }
    ++match.MatchCount;
    if (!bCountMatches)
      return match;
  }
  if (match.MatchCount == 0 && remembered >= 0) {
    const SubfieldOrderGroup &group = rule.Groups[static_cast<std::size_t>(remembered)];
    match.GroupNumber = static_cast<Integer>(remembered);
    match.GroupType = group.GroupType;
    match.Codes = &group.Codes;
  }
  return match;
}

// The position test's answer for a subfield of code c that stands between previous and next
// (nullptr for none): -1 when it belongs before previous, 1 after next, else 0. lAfterK tells,
// for a title part or not, whether the tag puts a $l after a $k before it.
template <class Character, class LAfterK>
Integer PositionAnswer(const SubfieldOrderEntry &rule, std::string_view code,
                       const SubfieldEntry *previous, const SubfieldEntry *next, bool titlePart,
                       Character character, LAfterK lAfterK) {
  // The rules name codes by their characters (field_text::CodeCharacter).
  const std::string_view c = character(code);
  const int rankC = RankOf(rule, c, titlePart);
  auto groupAt = [&rule](int rank) -> const SubfieldOrderGroup * {
    return rank >= 0 && rank <= rule.GroupCount ? &rule.Groups[static_cast<std::size_t>(rank)]
                                                : nullptr;
  };

  if (previous != nullptr) {
    const std::string_view p = character(previous->Code);
    if (p == "k" && c == "l" && lAfterK(titlePart))
      return -1;
    const int rankP = RankOf(rule, p, titlePart && Repeats(rule, p));
    if (rankP > rankC)
      return -1;
    const SubfieldOrderGroup *group = groupAt(rankC);
    if (rankP == rankC && rankC > 0 && group != nullptr) {
      if (group->GroupType == kWrittenOrder && WrittenBefore(group->Codes, c, p))
        return -1;
      if (group->GroupType == kFirstCodeFirst && c != p && group->Codes.starts_with(c))
        return -1;
    }
  }
  if (next != nullptr) {
    const std::string_view n = character(next->Code);
    const int rankN = RankOf(rule, n, titlePart && Repeats(rule, n));
    if (rankC < rankN)
      return 0;
    if (rankC > rankN)
      return 1;
    const SubfieldOrderGroup *group = groupAt(rankC);
    if (rankC > 0 && group != nullptr) {
      if (group->GroupType == kWrittenOrder && WrittenBefore(group->Codes, n, c))
        return 1;
      if (group->GroupType == kFirstCodeFirst && n != c && group->Codes.starts_with(n))
        return 1;
    }
  }
  return 0;
}

} // namespace

const SubfieldOrderTable &Utf8MarcRecordClass::SfdOrderTableOf(FormatGroup group) const {
  return builtin_order_rules::SubfieldTableInForce(Rules(), group);
}

SubfieldOrderTable &Utf8MarcRecordClass::SfdOrderTableToChange(FormatGroup group) {
  SubfieldOrderTable &own = OwnSfdOrder(group);
  const SubfieldOrderTable *shared = builtin_order_rules::SharedTableInForce(Rules(), group);
  if (shared == nullptr)
    return own;
  CopyRules(*shared, own);
  // The current rule goes with its copy, which the change is made to, as it would have been made
  // to the rule itself.
  for (int n = 1; n <= shared->Count; ++n) {
    if (CurrentSubfieldOrder == &shared->Entries[static_cast<std::size_t>(n)]) {
      CurrentSubfieldOrder = &own.Entries[static_cast<std::size_t>(n)];
      break;
    }
  }
  PutSharedSfdOrder(group, SharedSubfieldRules::kNone);
  return own;
}

// ---- Rules ----

void Utf8MarcRecordClass::ClearSfdOrder(const std::string &sMarcFormat) {
  OrderRulesDirty.MarkAll();
  const FormatGroup group = FormatGroupOf(sMarcFormat);
  // Shared rules in force leave the group's own table as it is, empty; the entries of the own
  // table stay: the current rule may still refer to one of them.
  PutSharedSfdOrder(group, SharedSubfieldRules::kNone);
  SubfieldOrderTable &table = OwnSfdOrder(group);
  table.Count = 0;
  table.EntryOfNumericTag.clear();
  ++table.Edition;
}

void Utf8MarcRecordClass::SetSfdOrder(const std::string &sMarcFormat, const std::string &sTag,
                                      const std::string &sInstruction) {
  if (FieldSlotCount != 0)
    return;
  ParseSfdOrderInstruction(SfdOrderTableToChange(FormatGroupOf(sMarcFormat)), sTag, sInstruction);
}

Integer Utf8MarcRecordClass::SfdMax() const {
  return static_cast<Integer>(SfdOrderTableOf(FormatGroup::Bibliographic).Count);
}

void Utf8MarcRecordClass::AddSfdOrderGroup(SubfieldOrderEntry &entry, Integer &iGroupType,
                                           std::string &sCodes) {
  AppendGroup(entry, iGroupType, sCodes);
  SummarizeCodes(entry);
}

void Utf8MarcRecordClass::ParseSfdOrderInstruction(SubfieldOrderTable &table,
                                                   const std::string &sTag,
                                                   const std::string &sInstruction) {
  // Setting a tag again replaces its rule and keeps its number.
  const int existing = FindEntry(table, sTag);
  SubfieldOrderEntry *entry = existing != 0 ? &table.Entries[static_cast<std::size_t>(existing)]
                                            : &AppendEntry(table, sTag);
  entry->Tag = sTag;
  entry->Groups.clear();
  entry->GroupCount = -1;
  entry->RepeatedCodes.clear();

  if (sInstruction.empty()) {
    // An empty instruction is one empty group: the rule exists and orders nothing.
    Integer type = kWrittenOrder;
    std::string none;
    AddSfdOrderGroup(*entry, type, none);
    return;
  }

  bool open = false;
  std::string pending;
  Integer pendingType = kWrittenOrder;
  std::string seenInBraces;
  std::string atSignLeads;
  const std::size_t length = sInstruction.size();
  for (std::size_t i = 0; i < length; ++i) {
    const char c = sInstruction[i];
    if (c == '{') {
      open = true;
      if (!pending.empty())
        AppendGroup(*entry, pendingType, pending);
      const char marker = i + 1 < length ? sInstruction[i + 1] : '\0';
      if (marker == '#' || marker == '!' || marker == '^' || marker == '@') {
        ++i;
        pendingType = marker == '#'   ? kAnyOrder
                      : marker == '!' ? kFirstCodeFirst
                      : marker == '^' ? kAnyOrderCaret
                                      : kAtSign;
        if (marker == '@' && i + 1 < length &&
            atSignLeads.find(sInstruction[i + 1]) == std::string::npos) {
          atSignLeads += sInstruction[i + 1];
        }
      }
    } else if (c == '}') {
      // A "}" with nothing pending keeps the pending type for the next group.
      if (!pending.empty())
        AppendGroup(*entry, pendingType, pending);
      open = false;
    } else if (open) {
      pending += c;
      if (seenInBraces.find(c) == std::string::npos) {
        seenInBraces += c;
      } else {
        entry->RepeatedCodes += c;
      }
    } else {
      std::string single(1, c);
      AppendGroup(*entry, pendingType, single);
    }
  }
  // A group left open still counts.
  if (!pending.empty())
    AppendGroup(*entry, pendingType, pending);

  for (const char lead : atSignLeads) {
    for (int g = entry->GroupCount; g >= 1; --g) {
      SubfieldOrderGroup &group = entry->Groups[static_cast<std::size_t>(g)];
      if (group.GroupType == kAtSign && group.Codes.find(lead) != std::string::npos) {
        group.GroupType = kAtSignLead;
        break;
      }
    }
  }
  SummarizeCodes(*entry);
}

void Utf8MarcRecordClass::CompleteSfdOrderTable(SubfieldOrderTable &table) {
  if (table.Count == 0) {
    MakeCatchAllEntry(AppendEntry(table, "XXX"));
    return;
  }
  if (table.Entries[static_cast<std::size_t>(table.Count)].Tag == "XXX")
    return;
  for (int n = 1; n <= table.Count; ++n) {
    SubfieldOrderEntry &entry = table.Entries[static_cast<std::size_t>(n)];
    // An entry without any group gets the catch-all group as if its last group lacked it.
    const bool complete =
        entry.GroupCount >= 0 &&
        entry.Groups[static_cast<std::size_t>(entry.GroupCount)].Codes == kAllCodes;
    if (complete)
      continue;
    Integer type = kAnyOrder;
    std::string codes(kAllCodes);
    AddSfdOrderGroup(entry, type, codes);
  }
  MakeCatchAllEntry(AppendEntry(table, "XXX"));
}

// ---- The current field's rule ----

void Utf8MarcRecordClass::SelectSfdOrderForTag(const std::string &sTag) {
  SelectSfdOrderForTag(FormatGroupOf(RecordFormatCode), sTag);
}

void Utf8MarcRecordClass::SelectSfdOrderForTag(FormatGroup group, std::string_view sTag) {
  // A numeric tag's rule is read from its plan under the rules in force; any other tag's is
  // searched for by RuleOfTag.
  if (IsNumericTag(sTag)) [[likely]] {
    CurrentSubfieldOrder = builtin_order_rules::TagPlanInForce(Rules(), FldOrderTableOf(group),
                                                               group, NumericTagIndex(sTag))
                               .SubfieldRule;
    return;
  }
  CurrentSubfieldOrder = RuleOfTag(*this, group, sTag);
}

void Utf8MarcRecordClass::FindSubfieldOrderGroup(const std::string &sCode, Integer &iGroupNumber,
                                                 Integer &iGroupType, std::string &sGroupCodes,
                                                 Integer &iMatchCount, bool bTitlePrecedes) const {
  const SubfieldOrderGroupMatch match = MatchSubfieldOrderGroup(sCode, bTitlePrecedes, true);
  iGroupNumber = match.GroupNumber;
  iGroupType = match.GroupType;
  iMatchCount = match.MatchCount;
  if (match.Codes != nullptr)
    sGroupCodes = *match.Codes;
}

namespace {

// MatchSubfieldOrderGroup without counting, from the summary of the rule: False when the summary
// cannot tell (a code outside it, or a repeated code after a title part, which looks for a title
// group).
inline bool MatchFromSummary(const SubfieldOrderEntry &rule, std::string_view sCode,
                             bool bTitlePrecedes, SubfieldOrderGroupMatch &match) {
  const int index = rule.CodesSummarized ? AlphanumericCodeIndex(sCode) : -1;
  if (index < 0 || (bTitlePrecedes && (rule.RepeatedCodeBits >> index & 1U) != 0))
    return false;
  // The first group that holds the code.
  match.GroupNumber = 1;
  match.GroupType = kFirstCodeFirst;
  match.MatchCount = 0;
  match.Codes = nullptr;
  const SubfieldCodePlace place = rule.CodePlaces[static_cast<std::size_t>(index)];
  const int group = place.Group;
  if (group != 0) {
    match.GroupNumber = static_cast<Integer>(group);
    match.GroupType = place.GroupType;
    // Only its place is taken: the group itself is not read.
    match.Codes = &rule.Groups[static_cast<std::size_t>(group)].Codes;
    match.MatchCount = 1;
  }
  return true;
}

} // namespace

SubfieldOrderGroupMatch Utf8MarcRecordClass::MatchSubfieldOrderGroup(std::string_view sCode,
                                                                     bool bTitlePrecedes,
                                                                     bool bCountMatches) const {
  const SubfieldOrderEntry &rule = *CurrentSubfieldOrder;
  SubfieldOrderGroupMatch match;
  if (!bCountMatches && MatchFromSummary(rule, sCode, bTitlePrecedes, match))
    return match;
  sCode = HeldCodeCharacter(sCode);
  return SearchSubfieldOrderGroup(rule, sCode, bTitlePrecedes, bCountMatches);
}

// Sets the order group of a new entry as FindSubfieldOrderGroup finds it; no rule is kept when no
// group holds the code.
void Utf8MarcRecordClass::SetSubfieldOrderGroup(SubfieldEntry &entry, std::string_view sCode,
                                                bool bTitlePrecedes) const {
  const SubfieldOrderEntry &rule = *CurrentSubfieldOrder;
  // Nearly every code is read from its place in the summary, and the groups are not read.
  if (SetOrderGroupFromSummary(entry, rule, sCode, bTitlePrecedes)) [[likely]]
    return;
  // The summary holds the alphanumeric codes alone, and cannot tell where a repeated code after a
  // title part goes: the groups are searched, for a code of an escape and its character by that
  // character. Apart, so that the common case stays small.
  const auto searched = [this](const SubfieldOrderEntry &searchedRule, std::string_view code,
                               bool titlePrecedes) __attribute__((noinline)) {
    return SearchSubfieldOrderGroup(searchedRule, HeldCodeCharacter(code), titlePrecedes, false);
  };
  const SubfieldOrderGroupMatch match = searched(rule, sCode, bTitlePrecedes);
  entry.OrderGroupIndex = match.GroupNumber;
  entry.OrderGroupType = match.GroupType;
  entry.OrderGroupRule = match.Codes == nullptr ? nullptr : &rule;
}

Integer
Utf8MarcRecordClass::TestSfdPositionAgainstOrder(const std::vector<SubfieldEntry> &Subfields,
                                                 int iSubfieldSlot) {
  if (IgnoreSubfieldOrder || !ValidSlot(Subfields, iSubfieldSlot))
    return 0;
  const SubfieldEntry &tested = Subfields[static_cast<std::size_t>(iSubfieldSlot)];
  const bool hasPrevious = ValidSlot(Subfields, tested.PrevSubfield);
  const bool hasNext = ValidSlot(Subfields, tested.NextSubfield);
  if (!hasPrevious && !hasNext)
    return 0;

  const SubfieldOrderEntry &rule = *CurrentSubfieldOrder;
  const std::string_view c = HeldCodeCharacter(tested.Code);
  const SubfieldEntry *previous =
      hasPrevious ? &Subfields[static_cast<std::size_t>(tested.PrevSubfield)] : nullptr;
  const SubfieldEntry *next =
      hasNext ? &Subfields[static_cast<std::size_t>(tested.NextSubfield)] : nullptr;
  // A code that does not repeat is tested outside any title part, where the rank keys mostly
  // answer (see SubfieldCodePlace::Key).
  Integer answer = 0;
  if (AnswerByRankKeys(rule, c, previous, next, answer))
    return answer;
  const bool titlePart = Repeats(rule, c) && TitleSubfieldPrecedes(Subfields, iSubfieldSlot);
  return PositionAnswer(
      rule, c, previous, next, titlePart,
      [this](std::string_view code) { return HeldCodeCharacter(code); },
      [this](bool bTitlePart) { return SubfieldLAfterK(bTitlePart); });
}

bool Utf8MarcRecordClass::SfdCodeRepeats(std::string_view sCode) const {
  return Repeats(*CurrentSubfieldOrder, HeldCodeCharacter(sCode));
}

int Utf8MarcRecordClass::SfdPlacementKey(std::string_view sCode) const {
  sCode = HeldCodeCharacter(sCode);
  const int key = RankKeyOf(*CurrentSubfieldOrder, sCode);
  // The heading tags put a $l before a $k whatever their keys.
  if (key < 0 || (sCode == "l" && SubfieldLAfterK(false)))
    return -1;
  return key;
}

Integer Utf8MarcRecordClass::SfdPositionAnswer(std::string_view c, const SubfieldEntry *previous,
                                               const SubfieldEntry *next, bool titlePart) const {
  return PositionAnswer(
      *CurrentSubfieldOrder, c, previous, next, titlePart,
      [this](std::string_view code) { return HeldCodeCharacter(code); },
      [this](bool bTitlePart) { return SubfieldLAfterK(bTitlePart); });
}

// Whether a $t stands before the subfield in field order. The walk uses the record's subfield
// cursor, as the subfield steps do, and leaves it on the tested subfield. In the current field,
// the count of its $t answers for a field with no other and for its last subfield.
bool Utf8MarcRecordClass::TitleSubfieldPrecedes(const std::vector<SubfieldEntry> &Subfields,
                                                int iSubfieldSlot) {
  const FieldEntry *field = CurrentFieldEntry();
  const int titles = field != nullptr && &field->Subfields == &Subfields
                         ? TitlesBesides(*field, iSubfieldSlot)
                         : -1;
  const bool counted = titles == 0 || (titles > 0 && field->LastSubfield == iSubfieldSlot);
  bool found = counted && titles > 0;
  int guard = counted ? 0 : static_cast<int>(Subfields.size());
  for (int slot = Subfields[static_cast<std::size_t>(iSubfieldSlot)].PrevSubfield;
       ValidSlot(Subfields, slot) && guard-- > 0;
       slot = Subfields[static_cast<std::size_t>(slot)].PrevSubfield) {
    if (HeldCodeCharacter(Subfields[static_cast<std::size_t>(slot)].Code) == "t") {
      found = true;
      break;
    }
  }
  SubfieldCursorAtTop = false;
  SubfieldCursorAtBottom = false;
  SfdPointer(static_cast<Integer>(iSubfieldSlot));
  return found;
}

// A $l after a $k of a uniform title (x30) or of a name-title heading (x00, x10, x11 with a $t
// before) belongs before it in authority and bibliographic headings.
bool Utf8MarcRecordClass::SubfieldLAfterK(bool titlePart) const {
  const std::string tag = FldTag();
  const FormatGroup group = FormatGroupOf(RecordFormatCode);
  std::string_view headingTags;
  if (group == FormatGroup::Authority)
    headingTags = "145";
  if (group == FormatGroup::Bibliographic)
    headingTags = "1678";
  if (headingTags.empty())
    return false;
  const std::string_view whole = tag;
  const bool headingTag = Holds(headingTags, whole.substr(0, 1));
  if (!whole.empty() && whole.substr(1, 2) == "30")
    return headingTag;
  const std::string_view lastTwo = whole.substr(whole.size() >= 2 ? whole.size() - 2 : 0);
  return titlePart && Holds("00 10 11", lastTwo) && headingTag;
}

bool Utf8MarcRecordClass::IgnoreSfdOrder() const { return IgnoreSubfieldOrder; }
void Utf8MarcRecordClass::IgnoreSfdOrder(bool vNewValue) { IgnoreSubfieldOrder = vNewValue; }
bool Utf8MarcRecordClass::PreserveLeadingNumericSubfields() const {
  return PreserveLeadingNumerics;
}
void Utf8MarcRecordClass::PreserveLeadingNumericSubfields(bool vNewValue) {
  PreserveLeadingNumerics = vNewValue;
}

} // namespace vellum
