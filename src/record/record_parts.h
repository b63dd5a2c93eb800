// The record object's state: the value types of its field and subfield store and of its order
// rules, and the parts that Utf8MarcRecordClass is made of. Each part is a plain struct that the
// record inherits privately, so the record's operations reach its members as their own while no
// code outside the record (or a free function handed one part) can touch them. The comment at each
// part says what it holds and what its members keep true; the operations that own a part are
// named there too.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "record/combining_mark_queue.h"
#include "record/legacy_octet_table.h"
#include "record/octets.h"
#include "record/utf8_char.h"
#include "vellumcrafter/automation_types.h"

namespace vellum {

struct SubfieldOrderEntry;

// A subfield's text. The text a load stores is a view of the record text the load keeps
// (FieldStore::HoldsLoadedText), which stays as it is until the store is emptied; any other text,
// and any change, is copied into room of the entry's own, which a slot used again keeps. So a load
// copies no text, and the entries that walks and writes read stay small.
class SubfieldText {
public:
  SubfieldText() = default;
  SubfieldText(const SubfieldText &other) { *this = other; }
  SubfieldText(SubfieldText &&) noexcept = default;
  SubfieldText &operator=(const SubfieldText &other) {
    if (this != &other) {
      if (other.owned_)
        *this = other.View();
      else
        Refer(other.View());
    }
    return *this;
  }
  SubfieldText &operator=(SubfieldText &&) noexcept = default;
  ~SubfieldText() = default;

  // A copy of the text, which may be a piece of this one.
  SubfieldText &operator=(std::string_view text) {
    if (!room_)
      room_ = std::make_unique<std::string>();
    room_->assign(text.data(), text.size());
    data_ = room_->data();
    size_ = static_cast<std::uint32_t>(room_->size());
    owned_ = true;
    return *this;
  }
  // The text itself, whose octets outlive every read of this entry.
  void Refer(std::string_view text) {
    data_ = text.data();
    size_ = static_cast<std::uint32_t>(text.size());
    owned_ = false;
  }

  std::string_view View() const { return {data_, size_}; }
  operator std::string_view() const { return View(); }
  std::string Str() const { return std::string(View()); }
  const char *data() const { return data_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  char operator[](std::size_t at) const { return data_[at]; }
  std::size_t find(char octet, std::size_t from = 0) const { return View().find(octet, from); }
  std::size_t find(std::string_view text, std::size_t from = 0) const {
    return View().find(text, from);
  }
  std::size_t rfind(char octet, std::size_t from = std::string_view::npos) const {
    return View().rfind(octet, from);
  }
  std::string substr(std::size_t from, std::size_t count = std::string_view::npos) const {
    return std::string(View().substr(from, count));
  }
  friend bool operator==(const SubfieldText &text, std::string_view other) {
    return text.View() == other;
  }
  SubfieldText &operator+=(std::string_view more) { return *this = Str().append(more); }
  void clear() { Refer(""); }
  friend std::string operator+(const SubfieldText &text, std::string_view more) {
    return std::string(text.View()).append(more);
  }
  friend std::string operator+(std::string_view before, const SubfieldText &text) {
    return std::string(before).append(text.View());
  }

private:
  const char *data_ = "";
  std::uint32_t size_ = 0;
  bool owned_ = false;
  std::unique_ptr<std::string> room_;
};

// A subfield's code, held in the entry itself. A code is one character of the set its text is
// held in, as the code rule reads it (field_text::CodeLength): one octet, a UTF-8 character of at
// most four, or a MARC-8 escape sequence of at most four octets and a character of at most three.
// Every code stored is read by that rule or checked by it (field_text::IsOneCode) or is "9", so
// seven octets hold every code there can be.
class SubfieldCode {
public:
  static constexpr std::size_t kLongest = 7;
  SubfieldCode() = default;
  SubfieldCode(std::string_view code) { *this = code; }
  // The first kLongest octets of the code given.
  SubfieldCode &operator=(std::string_view code) {
    // Nearly every code is one octet.
    if (code.size() == 1) {
      octets_[0] = code[0];
      length_ = 1;
      return *this;
    }
    length_ = static_cast<std::uint8_t>(code.size() < kLongest ? code.size() : kLongest);
    for (std::size_t at = 0; at < length_; ++at)
      octets_[at] = code[at];
    return *this;
  }
  SubfieldCode &operator=(const std::string &code) { return *this = std::string_view(code); }
  SubfieldCode &operator=(const char *code) { return *this = std::string_view(code); }

  std::string_view View() const { return {octets_.data(), length_}; }
  operator std::string_view() const { return View(); }
  std::string Str() const { return std::string(View()); }
  const char *data() const { return octets_.data(); }
  std::size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  char operator[](std::size_t at) const { return octets_[at]; }
  char front() const { return octets_[0]; }
  void clear() { length_ = 0; }
  friend bool operator==(const SubfieldCode &code, std::string_view other) {
    return code.View() == other;
  }
  friend std::string operator+(const SubfieldCode &code, std::string_view more) {
    return std::string(code.View()).append(more);
  }
  friend std::string operator+(std::string_view before, const SubfieldCode &code) {
    return std::string(before).append(code.View());
  }

private:
  std::array<char, kLongest> octets_{};
  std::uint8_t length_ = 0;
};

// One subfield of a field; a control field's whole text is its one subfield with code "9".
// An entry takes one cache line: the links, code and text that walks and writes read stand first,
// the normal forms and any text of the entry's own are held apart.
struct alignas(64) SubfieldEntry {
  int NextSubfield = -1;
  int PrevSubfield = -1;
  Integer OrderGroupIndex = 0;
  Integer OrderGroupType = 0;
  bool Deleted = false;
  bool UserFlag1 = false;
  bool UserFlag2 = false;
  // The normal forms of MARC-8 text that files as it stands may be left to their first read
  // (Utf8MarcRecordClass::WithStoredNormalForms): FormsPendingSet then names the output character
  // set that they are made under, as they would have been when the text was stored; '\0' once
  // they are made.
  mutable char FormsPendingSet = '\0';
  SubfieldCode Code;
  SubfieldText Text;
  // The rule whose group OrderGroupIndex numbers; nullptr when no group held the code.
  const SubfieldOrderEntry *OrderGroupRule = nullptr;

  // The "V" and the NACO ("P") normal forms, held apart from the entry, which walks and writes read
  // over and over, and made room for at their first use; a slot used again keeps their room.
  std::string &NormText() const { return Forms.Held().Norm; }
  std::string &NacoText() const { return Forms.Held().Naco; }

private:
  struct NormalForms {
    std::string Norm;
    std::string Naco;
  };
  // Copies as the two strings would, so that an entry copies as before.
  class HeldApart {
  public:
    HeldApart() = default;
    HeldApart(const HeldApart &other)
        : forms_(other.forms_ ? std::make_unique<NormalForms>(*other.forms_) : nullptr) {}
    HeldApart(HeldApart &&) noexcept = default;
    HeldApart &operator=(const HeldApart &other) {
      if (this != &other)
        forms_ = other.forms_ ? std::make_unique<NormalForms>(*other.forms_) : nullptr;
      return *this;
    }
    HeldApart &operator=(HeldApart &&) noexcept = default;
    ~HeldApart() = default;
    NormalForms &Held() const {
      if (!forms_)
        forms_ = std::make_unique<NormalForms>();
      return *forms_;
    }

  private:
    mutable std::unique_ptr<NormalForms> forms_;
  };
  HeldApart Forms;
};
static_assert(sizeof(SubfieldEntry) == 64, "a subfield entry takes one cache line");

// The subfields of one rank key that stand together along a field's chain.
struct SubfieldRankRun {
  int Key = 0;
  int First = -1;
  int Last = -1;
};

// What the subfield store knows of the codes along a data field's chain of subfields. Slots counts
// the slots accounted for from slot 0 on (-1: lost until the chain starts again), Titles the $t
// among them. Rule (at RuleVersion) is the subfield-order rule that the rest was worked out under,
// nullptr while unknown. RanksInOrder tells that no subfield but one on its way to its place
// (which Runs leaves out) has a rank key below that of the subfield before it; while it holds,
// Runs holds the first and last subfield of each key along the chain, by ascending key. It is
// worked out once a subfield would travel far and kept up to date from then on, so that a
// travelling subfield finds its place from the keys.
struct SubfieldChainRanks {
  int Slots = 0;
  int Titles = 0;
  const SubfieldOrderEntry *Rule = nullptr;
  std::uint32_t RuleVersion = 0;
  bool RanksInOrder = false;
  std::vector<SubfieldRankRun> Runs;
};

// The subfield delimiters of a field's text, as offsets in it: the first kMost, and whether that
// is all of them. A load finds them in the same pass that makes sure no terminator stands inside
// the field, so that its text is read once before its subfields are stored.
struct FieldDelimiterList {
  static constexpr std::size_t kMost = 64;
  std::array<std::uint32_t, kMost> At;
  std::size_t Count = 0;
  bool All = true;
};

// Lists the delimiters of a text in one pass; False when a field or record terminator stands in
// it. Subfields are short, a dozen octets or so, so eight octets are tested at a time for the four
// octets 0x1C to 0x1F, and only the few that match are looked at.
inline bool ListFieldDelimiters(std::string_view text, FieldDelimiterList &list) {
  list.Count = 0;
  list.All = true;
  bool clean = true;
  const char *const octets = text.data();
  const std::size_t size = text.size();
  const auto note = [&list, &clean, octets](std::size_t at) {
    const char octet = octets[at];
    if (octet == octets::kDelimiter) {
      if (list.Count < FieldDelimiterList::kMost)
        list.At[list.Count++] = static_cast<std::uint32_t>(at);
      else
        list.All = false;
    } else if (octet == octets::kEndOfField || octet == octets::kEndOfRecord) {
      clean = false;
    }
  };
  std::size_t at = 0;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kLow = 0x7F7F7F7F7F7F7F7FULL;
    constexpr std::uint64_t kTwoBits = 0x0303030303030303ULL;
    constexpr std::uint64_t kSeparators = 0x1F1F1F1F1F1F1F1FULL;
    // The high bit of each octet of the word from 0x1C to 0x1F, and no other.
    const auto separators = [](std::uint64_t word) {
      const std::uint64_t apart = (word | kTwoBits) ^ kSeparators;
      return ~(((apart & kLow) + kLow) | apart | kLow);
    };
    const auto noteAll = [&note](std::uint64_t found, std::size_t from) {
      for (; found != 0; found &= found - 1)
        note(from + static_cast<std::size_t>(std::countr_zero(found) >> 3));
    };
    std::uint64_t word = 0;
    for (; at + sizeof word <= size; at += sizeof word) {
      std::memcpy(&word, octets + at, sizeof word);
      noteAll(separators(word), at);
    }
    // The last octets are read as the end of a word that ends with the text, the octets already
    // tested left out.
    if (at < size && size >= sizeof word) {
      const std::size_t from = size - sizeof word;
      std::memcpy(&word, octets + from, sizeof word);
      noteAll(separators(word) & (~std::uint64_t{0} << ((at - from) * 8)), from);
      return clean;
    }
  }
  for (; at < size; ++at) {
    const auto octet = static_cast<unsigned char>(octets[at]);
    if (octet >= 0x1D && octet <= 0x1F)
      note(at);
  }
  return clean;
}

// The directory entry a field was loaded from, its twelve octets held in the field's own entry.
class FieldDirectoryEntry {
public:
  static constexpr std::size_t kLongest = 12;
  FieldDirectoryEntry &operator=(std::string_view entry) {
    assign(entry.data(), entry.size());
    return *this;
  }
  // A whole entry, its twelve octets copied as one piece.
  void AssignWhole(const char *from) {
    std::memcpy(octets_.data(), from, kLongest);
    length_ = kLongest;
  }
  // The first twelve octets of the count given.
  void assign(const char *from, std::size_t count) {
    length_ = static_cast<std::uint8_t>(count < kLongest ? count : kLongest);
    for (std::size_t at = 0; at < length_; ++at)
      octets_[at] = from[at];
  }
  void clear() { length_ = 0; }
  std::string_view View() const { return {octets_.data(), length_}; }

private:
  std::array<char, kLongest> octets_{};
  std::uint8_t length_ = 0;
};

// One field; slots are creation order and are never freed or reused.
// The links and flags that walks read stand first, so that they share a cache line; an entry
// takes four whole cache lines.
struct alignas(64) FieldEntry {
  int NextField = -1;
  int PrevField = -1;
  int FirstSubfield = -1;
  int LastSubfield = -1;
  int SubfieldCapacity = 0;
  int LastSubfieldSlot = -1;
  bool IsControlField = false;
  bool Changed = false;
  bool Deleted = false;
  bool UserFlag1 = false;
  bool UserFlag2 = false;
  FieldDirectoryEntry DirectoryEntry;
  std::vector<SubfieldEntry> Subfields;
  std::string Tag;
  std::string Indicators; // "" for a control field
  std::string OrderKey;
  std::string LinkKey;
  SubfieldChainRanks SubfieldRanks;
};

// The $t of a field but the one at a slot (-1: none left out), or -1 when the field's slots are
// not all accounted for.
inline int TitlesBesides(const FieldEntry &field, int slot) {
  const SubfieldChainRanks &ranks = field.SubfieldRanks;
  if (ranks.Slots != field.LastSubfieldSlot + 1)
    return -1;
  const bool leftOut = slot >= 0 && slot <= field.LastSubfieldSlot &&
                       static_cast<std::size_t>(slot) < field.Subfields.size() &&
                       field.Subfields[static_cast<std::size_t>(slot)].Code == "t";
  return ranks.Titles - (leftOut ? 1 : 0);
}

// What the field store knows of the order keys along its chain. While KeysInOrder holds, no
// field's OrderKey (deleted fields included) is below that of the field before it, so the place
// of a new field can be told from the keys near it instead of a walk from the first field.
// FirstOfKey, made once a placement would otherwise walk far and kept up to date from then on,
// holds the first field of each key while KeysInOrder holds.
struct FieldChainKeys {
  bool KeysInOrder = true;
  bool Indexed = false;
  std::map<std::string, int, std::less<>> FirstOfKey;
};

// The four format groups that order rules are kept for.
enum class FormatGroup { Authority, Bibliographic, Holdings, Other };

// The group of a format letter, by exact comparison: "A"; "B" "D" "F" "M" "P" "S" "U"; "H"; any
// other string. Every field's order key asks it, so it is inline.
inline FormatGroup FormatGroupOf(const std::string &sMarcFormat) {
  // Every group but Other is named by one letter.
  if (sMarcFormat.size() != 1)
    return FormatGroup::Other;
  switch (sMarcFormat[0]) {
  case 'A':
    return FormatGroup::Authority;
  case 'B':
  case 'D':
  case 'F':
  case 'M':
  case 'P':
  case 'S':
  case 'U':
    return FormatGroup::Bibliographic;
  case 'H':
    return FormatGroup::Holdings;
  default:
    return FormatGroup::Other;
  }
}

// The format groups whose order rules a load has yet to complete. A change of the rules marks all
// four; a load takes the mark of its own record's group only. Each group is thus completed by the
// first load of one of its records after a change, whatever records of other groups the object
// loaded in between, and a record comes out the same as from a fresh object.
class OrderRulesPending {
public:
  void MarkAll() { groups_ = kAllGroups; }
  bool IsMarked(FormatGroup group) const { return (groups_ & BitOf(group)) != 0; }
  bool AnyMarked() const { return groups_ != 0; }
  // Clears the group's mark; True when it was set.
  bool Take(FormatGroup group) {
    const bool marked = IsMarked(group);
    groups_ &= static_cast<std::uint8_t>(~BitOf(group));
    return marked;
  }

private:
  static constexpr std::uint8_t kAllGroups = 0x0F;
  static constexpr std::uint8_t BitOf(FormatGroup group) {
    return static_cast<std::uint8_t>(1U << static_cast<unsigned>(group));
  }

  std::uint8_t groups_ = 0;
};

// One field-order rule: the tags from BeginTag to EndTag (compared as strings) sort by SortMethod.
// A tag beginning "00" names a control field: no indicators, its text one subfield "9".
inline bool IsControlTag(std::string_view tag) { return tag.starts_with("00"); }

// A field counts as a control field by its flag or by its tag.
inline bool IsControl(const FieldEntry &field) {
  return field.IsControlField || IsControlTag(field.Tag);
}

// What FldText gives for a field, measured without being made: its length (0 when it gives "") and
// whether it holds a field or record terminator.
struct FieldTextMeasure {
  std::size_t Length = 0;
  bool HoldsTerminator = false;
};
FieldTextMeasure MeasureFieldText(const FieldEntry &field);

// The room that writing record text fills, kept from one record to the next, so that a record
// pays for its room only when it is larger than every record before it. The record text is written
// in place in Record (Utf8MarcRecordClass::WriteFieldsOut); Directory and Data are filled only by
// the walk made again for a record that cannot be written (RecordOutWalkedAgain).
struct RecordOutBuffers {
  std::string Directory;
  std::string Data;
  // Room filled anew by each record written and never shrunk, so that no record makes room again
  // for what the last one held: the text MarcRecordOutInPlace gives is its first octets.
  std::string Record;
  // Where the fields written end, counted from the start of the data.
  std::vector<std::size_t> FieldEnds;
};

struct FieldOrderEntry {
  std::string BeginTag;
  std::string EndTag;
  Integer SortMethod = 0;
};

// How the fields of one numeric tag are ordered under a format group's rules, decided once for
// each tag when the rules are first used after a change, so that ordering a field reads one plan:
// the field-order rule that holds the tag and its sort method, the start of the order key as far
// as the tag alone tells it (the rule number, and for a method that reads nothing else its whole
// key), and the subfield-order rule the tag takes. WholeKey tells that the rest of the key depends
// on nothing else: no text, indicator or setting. A plan fills half a cache line.
struct alignas(32) TagOrderPlan {
  const SubfieldOrderEntry *SubfieldRule = nullptr;
  int Rule = 0;
  Integer Method = 0;
  bool WholeKey = false;
  std::uint8_t PrefixLength = 0;
  // Room for the longest: a mark and ten digits of rule number, then a tag.
  std::array<char, 14> Prefix{};
  std::string_view PrefixText() const { return {Prefix.data(), PrefixLength}; }
};

struct SubfieldOrderTable;

// A format group's field-order rules, numbered 1 to Count() in the order added; element 0 never
// holds a rule. Every change goes through Clear or Append, which drop the tag plans, so no key is
// ever made from the plan of rules that have since changed; the plans also note the subfield rules
// they were made beside (the table and its Edition), and are made again once those change.
class FieldOrderTable {
public:
  const std::vector<FieldOrderEntry> &Entries() const { return entries_; }
  int Count() const { return count_; }
  // No rules.
  void Clear() {
    count_ = 0;
    entries_.resize(1);
    plans_.clear();
    plansSubfieldRules_ = nullptr;
  }
  // A rule after the others, as number Count().
  void Append(FieldOrderEntry rule) {
    ++count_;
    entries_.resize(static_cast<std::size_t>(count_) + 1);
    entries_.back() = std::move(rule);
    plans_.clear();
    plansSubfieldRules_ = nullptr;
  }
  // The plan of the tag "000" to "999" of the number under these rules and the subfield rules in
  // force beside them, made for every such tag at the first ask after a change of either
  // (src/record/field_order.cpp).
  inline const TagOrderPlan &PlanOfNumericTag(int tagNumber,
                                              const SubfieldOrderTable &subfieldRules) const;

private:
  void MakePlans(const SubfieldOrderTable &subfieldRules) const;

  std::vector<FieldOrderEntry> entries_ = std::vector<FieldOrderEntry>(1);
  int count_ = 0;
  mutable std::vector<TagOrderPlan> plans_;
  // The subfield rules the plans were made beside; nullptr while there are no plans.
  mutable const SubfieldOrderTable *plansSubfieldRules_ = nullptr;
  mutable std::uint32_t plansSubfieldEdition_ = 0;
};

struct SubfieldOrderGroup {
  Integer GroupType = 0; // 0 written order, 2 first code first, 1 3 4 5 any order
  std::string Codes;
};

// The subfield-order rule of one tag. Change its groups only through the record object's order
// operations, which keep the summary of the codes in step.
// Where one code a-z or 0-9 stands in a subfield-order rule: the first group from 1 on that holds
// it (0 for none) and that group's type (its GroupType, one of the six the order operations make),
// which storing a subfield asks for, and its rank key, which placing it asks for: its rank (title
// parts aside), then its place among the codes it ties with, so that outside a title part (and the
// $l-after-$k rule aside) the position test puts a subfield after its predecessor exactly when the
// predecessor's key is not above its own, and before its successor exactly when its own key is not
// above the successor's. Key is -1 for a code the key does not order that way. The three lie
// together, so that a subfield's code reads one place of its rule.
struct SubfieldCodePlace {
  std::int8_t Group = 0;
  std::int8_t GroupType = 0;
  std::int16_t Key = 0;
};

// The subfield-order rule of one tag. Change its groups only through the record object's order
// operations, which keep the summary of the codes in step.
struct alignas(64) SubfieldOrderEntry {
  // The summary that storing and placing every subfield reads stands first, the places of the
  // codes a-l in the entry's first cache line and of m-z, 0 and 1 in its second, so that the rules
  // of the many tags a file's records hold take as little of the first-level cache as they can.
  //
  // The place of each code (indexes 0-25 for a-z, 26-35 for 0-9) and which of them RepeatedCodes
  // holds; their rank stands with the rest below. Valid only while CodesSummarized.
  bool CodesSummarized = false;
  std::uint64_t RepeatedCodeBits = 0;
  std::array<SubfieldCodePlace, 36> CodePlaces{};
  // Raised by every change of the groups, so that what was worked out under the rule can tell.
  std::uint32_t Version = 0;

  std::string Tag;
  std::vector<SubfieldOrderGroup> Groups;
  int GroupCount = -1; // number of the last group, -1 when there is none
  std::string RepeatedCodes;
  std::array<std::int8_t, 36> CodeRank{};
};

// The place in a rule's summary of each octet as a code (octets::AlphanumericCodeIndex), read at
// once: storing and placing every subfield asks it.
inline constexpr std::array<std::int8_t, 256> kSummaryIndexOfOctet = [] {
  std::array<std::int8_t, 256> index{};
  for (int octet = 0; octet < 256; ++octet) {
    const char code = static_cast<char>(octet);
    index[static_cast<std::size_t>(octet)] =
        static_cast<std::int8_t>(octets::AlphanumericCodeIndex(std::string_view(&code, 1)));
  }
  return index;
}();

// The place of a code in a rule's summary: 0-25 for a-z, 26-35 for 0-9, -1 for any other code.
inline int SummaryIndexOf(std::string_view code) {
  return code.size() == 1 ? kSummaryIndexOfOctet[static_cast<unsigned char>(code.front())] : -1;
}

// The rank key of a code in a rule (see SubfieldCodePlace): -1 for a code outside a-z and 0-9 too.
inline int RankKeyOf(const SubfieldOrderEntry &rule, std::string_view code) {
  const int index = rule.CodesSummarized ? SummaryIndexOf(code) : -1;
  return index < 0 ? -1 : rule.CodePlaces[static_cast<std::size_t>(index)].Key;
}

// The position test's answer (TestSfdPositionAgainstOrder) for a subfield of a code that does not
// repeat in the rule, standing between previous and next (nullptr for none), told by the rank keys
// alone: False when they cannot tell it (a code without a key, or a $l after a $k, which the
// heading tags order by themselves).
inline bool AnswerByRankKeys(const SubfieldOrderEntry &rule, std::string_view code,
                             const SubfieldEntry *previous, const SubfieldEntry *next,
                             Integer &answer) {
  const int index = rule.CodesSummarized ? SummaryIndexOf(code) : -1;
  if (index < 0 || (rule.RepeatedCodeBits >> index & 1U) != 0)
    return false;
  const int key = rule.CodePlaces[static_cast<std::size_t>(index)].Key;
  const int keyBefore = previous != nullptr ? RankKeyOf(rule, previous->Code) : 0;
  const int keyAfter = next != nullptr ? RankKeyOf(rule, next->Code) : key;
  if (key < 0 || keyBefore < 0 || keyAfter < 0 ||
      (previous != nullptr && code == "l" && previous->Code == "k"))
    return false;
  answer = keyBefore > key ? -1 : key > keyAfter ? 1 : 0;
  return true;
}

// The codes of the order group a subfield was given when it was stored, empty when no group held
// its code. A rule's groups are replaced only while the store holds no field, and completing a rule
// only adds a group after them, so the codes are read from the rule itself.
inline std::string_view OrderGroupCodesOf(const SubfieldEntry &entry) {
  const SubfieldOrderEntry *rule = entry.OrderGroupRule;
  if (rule == nullptr || entry.OrderGroupIndex < 0 ||
      static_cast<std::size_t>(entry.OrderGroupIndex) >= rule->Groups.size())
    return {};
  return rule->Groups[static_cast<std::size_t>(entry.OrderGroupIndex)].Codes;
}

// A format group's subfield-order rules, numbered 1 to Count; element 0 never holds a rule.
// Entries are never removed (clearing sets Count to 0) and a deque never moves them, so the
// current rule can refer to its entry while the table grows.
struct SubfieldOrderTable {
  std::deque<SubfieldOrderEntry> Entries = std::deque<SubfieldOrderEntry>(1);
  int Count = 0;
  // The entry number of each tag "000" to "999" (0: none), built at the first lookup after the
  // table is cleared and kept up to date as entries are added; empty while it needs rebuilding.
  std::vector<int> EntryOfNumericTag;
  // Raised by every change of which entry a tag takes (entries added, the rules cleared or copied
  // in), so that the tag plans made beside the table can tell they are out of date.
  std::uint32_t Edition = 0;
};

// The rule in force while a table holds none: no groups, so every position is acceptable.
inline const SubfieldOrderEntry kNoSubfieldOrder{};

const TagOrderPlan &
FieldOrderTable::PlanOfNumericTag(int tagNumber, const SubfieldOrderTable &subfieldRules) const {
  // No subfield rules match while there are no plans.
  if (plansSubfieldRules_ != &subfieldRules || plansSubfieldEdition_ != subfieldRules.Edition)
      [[unlikely]]
    MakePlans(subfieldRules);
  return plans_[static_cast<std::size_t>(tagNumber)];
}

// The group of a code in a subfield-order rule, as FindSubfieldOrderGroup reports it; Codes points
// into the rule, nullptr when no group holds the code.
struct SubfieldOrderGroupMatch {
  Integer GroupNumber = 1;
  Integer GroupType = 2;
  Integer MatchCount = 0;
  const std::string *Codes = nullptr;
};

// The order group of an entry of `code` read from the rule's summary of its codes, as nearly every
// code is read: False, with nothing set, for a code the summary cannot tell (one outside a-z and
// 0-9, or a repeated code after a title part), whose groups are searched instead. A code no group
// holds takes the group the search reports for none. Asked for every subfield a load stores, so it
// stands in line.
inline bool SetOrderGroupFromSummary(SubfieldEntry &entry, const SubfieldOrderEntry &rule,
                                     std::string_view code, bool titlePrecedes) {
  const int index = rule.CodesSummarized ? SummaryIndexOf(code) : -1;
  if (index < 0 || (titlePrecedes && (rule.RepeatedCodeBits >> index & 1U) != 0))
    return false;
  constexpr SubfieldOrderGroupMatch kNoGroup;
  const SubfieldCodePlace place = rule.CodePlaces[static_cast<std::size_t>(index)];
  const bool held = place.Group != 0;
  entry.OrderGroupIndex = held ? place.Group : kNoGroup.GroupNumber;
  entry.OrderGroupType = held ? Integer{place.GroupType} : kNoGroup.GroupType;
  entry.OrderGroupRule = held ? &rule : nullptr;
  return true;
}

// The default 008 of one format letter; its first six characters stand for the date.
struct Default008PatternEntry {
  std::string FormatLetter;
  std::string Pattern;
};

// The most slots a record or a field can hold: slot numbers are 16-bit at the interface.
inline constexpr int kMaxSlots = 32767;

// The leader a new record starts from. The constant lists that other subsystems read live in their
// folders, or, when several share them, in record/letter_lists.h and record/combining_mark_lists.h.
inline constexpr std::string_view kNewLeaderTemplate = "00000n    2200000n  4500";

// What the last MarcRecordIn did to the record text it was given beyond storing its fields as
// they stand (record_text_in.cpp), in the order the load met it: the notes of the record text
// (its length or terminator mended) first, then those of the directory's entries in directory
// order. Emptied as every load starts; a rejected text leaves it empty. CodeNotAscii tells that a
// subfield stored since the load began has a code from 80 up, so that the load names each field
// that holds one without a look at the codes of every other record. CodesNotAscii holds the codes
// from 80 up of each field so named, as the load read them, one entry for each note of the kind
// kCodeNotAscii in their order.
// A data field whose subfield codes are not ASCII, as the load found it in the set it read the
// record in: its slot and each such code. Its note, written once the load has put the record into
// the set it holds it in, names only the codes the output holds: `inRecordText` tells which the
// held field still has, `inXml` which of those the XML forms write (they leave out an empty
// subfield beside others where they translate the field). `at` is where the note belongs among
// the notes, and `note` where it stands (npos: it names none).
struct FieldCodesNotAscii {
  std::string tag;
  int slot = -1;
  std::vector<std::string> codes;
  std::size_t at = 0;
  std::vector<bool> inRecordText;
  std::vector<bool> inXml;
  std::size_t note = std::string::npos;
};

struct LoadReport {
  std::vector<LoadNote> Notes;
  bool CodeNotAscii = false;
  std::vector<FieldCodesNotAscii> CodesNotAscii;
};

// A part of the record text loaded (its directory, its data): Length octets from Start of the text
// as loaded while it is not Owned, else the octets of Own.
struct LoadedTextPart {
  bool Owned = false;
  std::size_t Start = 0;
  std::size_t Length = 0;
  std::string Own;

  std::string_view In(const std::string &loaded) const {
    if (Owned)
      return Own;
    return Start + Length <= loaded.size() ? std::string_view(loaded).substr(Start, Length)
                                           : std::string_view();
  }
  // No octets; the room of Own stays.
  void Clear() {
    Owned = false;
    Start = 0;
    Length = 0;
    Own.clear();
  }
  // Held apart from the loaded text, which may go.
  void TakeOut(const std::string &loaded) {
    if (Owned)
      return;
    Own.assign(In(loaded));
    Owned = true;
  }
};

// ---- The record object's parts ----

// The record and its field store (src/record/record_text_in.cpp, record_text_out.cpp,
// field_store.cpp, new_record.cpp, leader.cpp, fixed_fields.cpp, construction.cpp).
// - Fields holds slots 0 to FieldSlotCount - 1 in creation order, plus one spare element above the
//   last slot in use; a slot is never freed or reused until the store is emptied, and elements
//   above the spare one may remain from a larger record (no slot reaches them).
// - FirstFieldIndex and LastFieldIndex are the two ends of the chain of NextField / PrevField
//   links that gives record order, -1 for both while the chain is empty.
// - Field008Index is -1 or the slot the last 008 was stored in; that field may since have been
//   deleted or retagged, so it is read through Live008Field, which checks.
// - IncomingRecordText is the record text as loaded (empty after NewRecord or an empty load);
//   RecordDirectory() and RecordData() are its directory and data as the load read them: pieces of
//   it where the load took them as they stand, held apart only where the load changed them or
//   NewRecord let the text go, so that a load copies no text it does not change. The subfields a
//   load stores refer to these octets (SubfieldText): they change only where the store is emptied.
// - RecordFormatCode is the format letter that picks the order rules' group ("B" until a record
//   says otherwise); RecordIsAuthority, EncodingSchemeRead and Field008Length are what the last
//   load read from the leader and the 008.
// - FieldOrderKeyCeiling is not below the order key of any field in the store (deleted ones
//   included) since the store was last emptied, so that a new field whose key is not below it can
//   simply stay last; every change of a field's OrderKey goes through the store and raises it as
//   needed. ChainKeys is started afresh with the first field of a store; every link and re-key of
//   a field notes it.
// - RecordOut is the room that writing record text fills, kept from one record to the next;
//   RecordOut.Record begins with the text MarcRecordOutInPlace gave last; the rest is room.
//   Directory and Data are room whose size is not the length of what they hold.
// - LastLoad is what the last MarcRecordIn left out, kept empty, wrote over or mended.
struct FieldStore {
  std::string FieldOrderKeyCeiling;
  FieldChainKeys ChainKeys;
  std::string RecordLeader;
  std::string IncomingRecordText;
  LoadedTextPart LoadedDirectory;
  LoadedTextPart LoadedData;
  std::string EncodingSchemeRead;
  bool RecordIsAuthority = false;
  std::string RecordFormatCode = "B";
  std::string IsMarcMessage;
  std::vector<FieldEntry> Fields;
  int FieldSlotCount = 0;
  int FirstFieldIndex = -1;
  int LastFieldIndex = -1;
  int Field008Index = -1;
  Integer Field008Length = 0;
  bool CreatedByNewRecord = false;
  RecordOutBuffers RecordOut;
  LoadReport LastLoad;

  std::string_view RecordDirectory() const { return LoadedDirectory.In(IncomingRecordText); }
  std::string_view RecordData() const { return LoadedData.In(IncomingRecordText); }
  // Whether the text lies within the record text the load keeps: the text as loaded, or the data
  // held apart from it. Both stay as they are until the store is emptied.
  bool HoldsLoadedText(std::string_view text) const {
    const auto within = [text](std::string_view kept) {
      const std::less_equal<const char *> notAfter;
      return !kept.empty() && notAfter(kept.data(), text.data()) &&
             notAfter(text.data() + text.size(), kept.data() + kept.size());
    };
    return within(IncomingRecordText) || (LoadedData.Owned && within(LoadedData.Own));
  }
};

// The field and subfield cursors and the find state (src/record/cursors.cpp, field_steps.cpp,
// field_finds.cpp).
// - CurrentFieldIndex and CurrentSubfieldIndex are slot numbers, -1 for none. A cursor may be
//   left stale by a caller that re-entered the object, so every read goes through the record's
//   bounds-checked slot access (FieldAt, CurrentFieldEntry), which answers "nothing current".
// - FieldFound and SubfieldFound tell whether the last positioning or find landed on a slot.
// - The AtTop and AtBottom marks stand before the first or after the last field (subfield): a move
//   to the top sets one and clears the other, other steps clear them, and the next step in from a
//   mark lands on the first (last) one.
// - The find texts and codes are what the last find was given, so that the find-next operations
//   go on with them.
// - CurrentSubfieldOrder is the subfield-order rule of the tag selected last: FldPointer selects
//   the current field's, and making a field's order key selects that field's. It is never null: it
//   points at an entry of a subfield-order table of OrderRules or of a table shared by every object
//   (tables never drop or move their entries) or at kNoSubfieldOrder.
struct CursorState {
  int CurrentFieldIndex = -1;
  int CurrentSubfieldIndex = -1;
  bool FieldFound = false;
  bool SubfieldFound = false;
  bool FieldCursorAtTop = false;
  bool FieldCursorAtBottom = false;
  bool SubfieldCursorAtTop = false;
  bool SubfieldCursorAtBottom = false;
  std::string FieldFindTags;
  std::string FieldFindText;
  std::string SubfieldFindCodes;
  std::string SubfieldFindText;
  const SubfieldOrderEntry *CurrentSubfieldOrder = &kNoSubfieldOrder;
};

// Which subfield rules shared by every object are in force for a group: none (the group's own),
// the built-in ones as they are put in force, or those completed as a load completes them.
enum class SharedSubfieldRules : std::uint8_t { kNone, kBuiltIn, kBuiltInCompleted };

// The field-order and subfield-order rules of the four format groups and the options that govern
// the order tests (src/record/field_order.cpp, subfield_order.cpp, order_configuration.cpp,
// builtin_order_rules.cpp).
// - Each table is changed only through the record's order operations, which keep its tag lookup
//   in step; the rules change only while the store holds no field.
// - The pairing flags come on with a "paired" rule of their group; the holdings and the other
//   group share theirs. OrderRulesDirty marks every group on each change of the rules (the
//   constructor's built-in rules included) until a load or NewRecord of the group completes them.
// - While a group holds the built-in subfield rules as they were put in force, or as a load
//   completed them, the table in force is one that every object shares read-only
//   (SharedSfdOrder, src/record/builtin_order_rules.h) and the group's own table holds no rule;
//   the first change of the group's rules copies the shared rules into its own table.
// - FieldOrderFolder ends with "/" (or the "\" it was given with) when not empty.
// - Subfield6Marker and SortingIndicator653 are the pieces the order keys are built from.
struct OrderRules {
  FieldOrderTable AuthFldOrder, BibFldOrder, HoldFldOrder, OtherFldOrder;
  SubfieldOrderTable AuthSfdOrder, BibSfdOrder, HoldSfdOrder, OtherSfdOrder;
  std::array<SharedSubfieldRules, 4> SharedSfdOrder{};
  // The shared table of SharedSfdOrder once its first use made it; nullptr before, and for none.
  mutable std::array<const SubfieldOrderTable *, 4> SharedSfdOrderMade{};
  bool PairedAuth = false, PairedBib = false, PairedHoldOther = false;
  bool PairedLcAuth = false, PairedLcBib = false, PairedLcHoldOther = false;
  OrderRulesPending OrderRulesDirty;
  std::string FieldOrderFolder;
  bool SkipFieldOrderTest = false;
  bool SkipSubfieldOrderTest = false;
  bool MakeNoChangeSetting = false;
  bool PreserveLeadingNumerics = false;
  bool IgnoreSubfieldOrder = false;
  std::string Subfield6Marker;
  std::string SortingIndicator653;

  // A group's own subfield-order table, and which shared rules are in force for it; putting them
  // in force forgets the shared table made for the rules before.
  SubfieldOrderTable &OwnSfdOrder(FormatGroup group) {
    switch (group) {
    case FormatGroup::Authority:
      return AuthSfdOrder;
    case FormatGroup::Bibliographic:
      return BibSfdOrder;
    case FormatGroup::Holdings:
      return HoldSfdOrder;
    case FormatGroup::Other:
      break;
    }
    return OtherSfdOrder;
  }
  const SubfieldOrderTable &OwnSfdOrder(FormatGroup group) const {
    return const_cast<OrderRules &>(*this).OwnSfdOrder(group);
  }
  SharedSubfieldRules SharedSfdOrderOf(FormatGroup group) const {
    return SharedSfdOrder[static_cast<std::size_t>(group)];
  }
  void PutSharedSfdOrder(FormatGroup group, SharedSubfieldRules rules) {
    SharedSfdOrder[static_cast<std::size_t>(group)] = rules;
    SharedSfdOrderMade[static_cast<std::size_t>(group)] = nullptr;
  }
};

// What the order tests found in the record in hand (src/record/field_store.cpp,
// subfield_store.cpp, field_order.cpp; cleared by every load in record_text_in.cpp).
// - FieldOrderChanged and SubfieldOrderChanged tell that a field or subfield was moved to its
//   ordered place; RecordModified that the record differs from the text loaded (a move, or a
//   malformed subfield code stored as "9"). FieldsOutOfOrder and SubfieldsOutOfOrder tell that a
//   field or subfield stands against the rules where the order options left it.
// - LinksOffSlotOrder tells that some field or subfield link may lead elsewhere than to the next
//   slot: set by every link written other than an append to the slot after the last, so that a
//   load which only appended need not walk its links again to learn that nothing moved.
// - TagsWithSubfieldsOutOfOrder names each tag once, the tags separated by blanks.
// - Nothing sets ShiftInProgress today.
struct OrderState {
  bool RecordModified = false;
  bool LinksOffSlotOrder = false;
  bool FieldsOutOfOrder = false;
  bool SubfieldsOutOfOrder = false;
  std::string TagsWithSubfieldsOutOfOrder;
  bool FieldOrderChanged = false;
  bool SubfieldOrderChanged = false;
  bool ShiftInProgress = false;
};

// The character sets of the record and its translation state (src/translate/
// character_set_settings.cpp, character_set_detection.cpp, legacy_octet_tables.cpp,
// marc8_field_translation.cpp; the load in src/record/record_text_in.cpp).
// - CharacterSetInSetting is the set a record is read in unless detected otherwise;
//   RecordCharacterSet is the set the last record was read in (empty before any load).
// - OutputCharacterSet is one of "V" "O" "M" "U" "L"; Utf8Mode is OutputCharacterSet == "U"
//   except while a translation into UTF-8 or a UTF-8 export sets it for its own run and puts it
//   back; LcPatternOutput is set only with "U", when "ULC" was asked for.
// - HeldCharacterSet is the set the fields are really held in: OutputCharacterSet, but for "L"
//   given to a record held in MARC-8 or UTF-8, which keeps (or, from UTF-8, turns into) MARC-8.
// - HoldInSetRead: each load holds the record in the set it was read in, OutputCharacterSet
//   following it, instead of translating it into the OutputCharacterSet named before the load.
// - TranslationChangedRecord tells whether the last translation changed a field.
// - TranslationTable is the octet table between the MARC-8 variants of the last direction used
//   (no direction before the first); PendingMarks holds combining marks back until their base
//   character is written.
// - The auto-decompose flags read the user's preference once per object.
// - UnreadMarc8 names the fields whose MARC-8 the last translation into UTF-8 could not all read,
//   one load note each, for the load to take into its notes.
struct CharacterSetState {
  std::string CharacterSetInSetting = "V";
  std::string RecordCharacterSet;
  std::string OutputCharacterSet = "V";
  bool Utf8Mode = false;
  bool LcPatternOutput = false;
  std::string NonUnicodeCharacterSet = "V";
  bool TranslationChangedRecord = false;
  std::string HeldCharacterSet = "V";
  bool HoldInSetRead = false;
  bool AutoDecomposePreferenceRead = false;
  bool AutoDecomposeBypassed = false;
  legacy_octets::OctetTable TranslationTable;
  combining_marks::MarkQueue PendingMarks;
  std::string Utf8RightHalfRing = "\xCA\xBE";
  std::string Utf8ModifierApostrophe = "\xCA\xBC";
  std::vector<LoadNote> UnreadMarc8;
};

// The normalization scheme (src/normalize/normalization_scheme.cpp): "V" or "P", the form that
// the stored normal forms of subfields are made in.
struct NormalizationState {
  std::string NormalizationSchemeCode = "V";
};

// The series-numbering tables (src/cataloging/series_caption_tables.cpp): built once per object
// on first use, and then never changed. SeriesTablesReady and StandardCaptionListBuilt tell
// whether each group is built.
struct SeriesTables {
  std::string SeriesBracketCharacters;
  std::string SeriesPunctuationCharacters;
  std::string SeriesCaptionWords;
  std::string SeriesNonAlphanumericCharacters;
  std::string SeriesCaptionMark;
  std::string SeriesSuperscriptDigits;
  std::string SeriesSubscriptDigits;
  bool SeriesTablesReady = false;
  std::string StandardCaptionList;
  bool StandardCaptionListBuilt = false;
};

// The settings of the cataloging rules (src/cataloging/cataloging_settings.cpp,
// series_policies.cpp, place_names.cpp; read by the order keys and the $5 rule of the stores).
// InstitutionCodes is the list Nuc was last given, trimmed and with single blanks;
// LocalSubfield5List the entries of the last list that was not empty, each as a $5 subfield (an
// empty list leaves it). LocalSubfield5Text is set by the constructor; nothing reads it today.
// Default008Patterns, set by the constructor (construction.cpp) and never changed, is the 008
// that each format letter starts from (see Utf8MarcRecordClass::Default008Pattern).
struct CatalogingSettings {
  bool AustralianPractice = false;
  std::string InstitutionCodes;
  std::string LocalSubfield5List;
  std::string LocalSubfield5Text;
  std::string FieldsToTestForEmptySubfieldsBibText;
  std::string FieldsToTestForEmptySubfieldsHoldText;
  std::string FieldsToTestForEmptySubfieldsAuthText;
  std::array<Default008PatternEntry, 11> Default008Patterns;
};

// The record's character objects (src/record/utf8_marc_record.cpp): CharObject is created on first
// use (CharObj) and kept for the object's life; nothing creates the other two today.
struct CharacterObjects {
  std::unique_ptr<Utf8CharClass> CharObject;
  std::unique_ptr<Utf8CharClass> PreviousCharObject;
  std::unique_ptr<Utf8CharClass> NextCharObject;
};

} // namespace vellum
