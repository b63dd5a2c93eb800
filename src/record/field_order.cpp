// Field-order rules and order keys.
//
// Every field carries an order key made from its tag, indicators and text; the field store places
// a field before the first field whose key is greater. The key starts with the number of the rule
// that holds the tag, so rules order the tag ranges and each rule's sort method orders the fields
// within its range. A $6 link part at the end of the key keeps linked fields (and an 880 right
// after its partner) together.
#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "record/builtin_order_rules.h"
#include "record/octets.h"
#include "record/string_utilities.h"
#include "record/subfield_walk.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

using octets::IsAsciiDigit;
using octets::IsNumericTag;
using octets::kDelimiter;
using octets::NumericTagIndex;

// The sort methods, as rules store them.
enum SortMethod : Integer {
  kByTitleSubfield = 1,
  kGeneric = 2,
  kBySecondIndicator = 3,
  kLocalFirst = 4,
  kReference = 5,
  kByTag = 6,
  kByFieldLink = 7,
  kPaired = 8,
  kCatchAll = 9,
  kPairedLc = 10,
};

// Where the text of the first subfield with a code starts, or npos.
std::size_t TextOffsetOf(std::string_view text, char code, field_text::CodeForm form) {
  const auto subfield = field_text::FindSubfield(text, code, form);
  return subfield ? subfield->TextOffset() : std::string_view::npos;
}

// The text from a position up to the next delimiter.
std::string_view UpToDelimiter(std::string_view text, std::size_t from) {
  if (from >= text.size())
    return {};
  const auto rest = text.substr(from);
  return rest.substr(0, rest.find(kDelimiter));
}

// A number written so that keys compare in numeric order: three digits up to 999, as the keys
// have always been; beyond that the digits are preceded by a mark above "9" that grows with their
// count (":" for four digits, ";" for five ...), so rule 1000 still sorts after rule 999 instead
// of wrapping round to 000.
void AppendOrderNumber(std::string &key, std::string_view digits) {
  if (digits.size() <= 3) {
    key.append(3 - digits.size(), '0');
  } else {
    key += static_cast<char>(':' + (digits.size() - 4));
  }
  key += digits;
}

void AppendOrderNumber(std::string &key, int number) {
  if (number >= 0 && number <= 999) {
    // Rule numbers nearly always have three digits at most: written without a detour.
    const char digits[3] = {static_cast<char>('0' + number / 100),
                            static_cast<char>('0' + number / 10 % 10),
                            static_cast<char>('0' + number % 10)};
    key.append(digits, 3);
    return;
  }
  AppendOrderNumber(key, std::to_string(number));
}

// The digits of the number at the start of a link text without its sign and leading zeros ("" for
// zero or none): blanks are passed over, an optional sign is read, digits run to the first other
// character. "-01/(N" gives "1". Kept as digits so a long number can neither overflow nor wrap.
std::string LeadingNumberDigits(std::string_view text) {
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && text[i] == ' ')
      ++i;
  };
  skipBlanks();
  if (i < text.size() && (text[i] == '-' || text[i] == '+'))
    ++i;
  std::string digits;
  for (skipBlanks(); i < text.size(); skipBlanks()) {
    const char c = text[i];
    if (!IsAsciiDigit(c))
      break;
    if (!(digits.empty() && c == '0'))
      digits += c;
    ++i;
  }
  return digits;
}

// The first rule holding the tag, else the last rule.
int ScanForRule(const FieldOrderTable &table, std::string_view tag) {
  for (int n = 1; n <= table.Count(); ++n) {
    const FieldOrderEntry &rule = table.Entries()[static_cast<std::size_t>(n)];
    if (std::string_view(rule.BeginTag) <= tag && std::string_view(rule.EndTag) >= tag)
      return n;
  }
  return table.Count();
}

// The rule of a tag by a scan of the rules: the first rule holding it, else the last (none, 0,
// while the table holds no rule). Keys of tags "000" to "999" read it from their plans.
int RuleNumberForTag(const FieldOrderTable &table, std::string_view tag) {
  return table.Count() == 0 ? 0 : ScanForRule(table, tag);
}

// The field-order part of a numeric tag's plan under the table's rules (see TagOrderPlan), given
// the rule that holds the tag: the start that AppendFldOrderSortKey would write for it, whole for
// the methods that read nothing but the tag.
void PlanFieldOrder(const FieldOrderTable &table, int rule, std::string_view tag,
                    TagOrderPlan &plan) {
  plan.Rule = rule;
  plan.Method = table.Entries()[static_cast<std::size_t>(plan.Rule)].SortMethod;
  plan.WholeKey = false;
  std::string start;
  switch (plan.Method) {
  case kCatchAll:
    start = "*";
    plan.WholeKey = true;
    break;
  case kByTitleSubfield:
  case kBySecondIndicator:
  case kLocalFirst:
  case kReference:
  case kByFieldLink:
    AppendOrderNumber(start, plan.Rule);
    break;
  case kGeneric:
    AppendOrderNumber(start, plan.Rule);
    start += tag.substr(0, 1);
    plan.WholeKey = true;
    break;
  case kByTag:
    AppendOrderNumber(start, plan.Rule);
    start += tag;
    plan.WholeKey = true;
    break;
  default:
    AppendOrderNumber(start, plan.Rule);
    plan.WholeKey = true;
    break;
  }
  plan.PrefixLength = static_cast<std::uint8_t>(start.copy(plan.Prefix.data(), plan.Prefix.size()));
}

// The tag "000" to "999" as text.
std::string_view NumericTagText(int number, std::array<char, 3> &text) {
  text = {static_cast<char>('0' + number / 100), static_cast<char>('0' + number / 10 % 10),
          static_cast<char>('0' + number % 10)};
  return {text.data(), text.size()};
}

// The first of the tags "000" to "999" (in their order, which is that of their texts) for which a
// test holds, 1000 for none; the test must hold for every tag after one it holds for.
template <class Test> int FirstNumericTagWhere(Test test) {
  int low = 0;
  int high = 1000;
  std::array<char, 3> text{};
  while (low < high) {
    const int middle = (low + high) / 2;
    if (test(NumericTagText(middle, text)))
      high = middle;
    else
      low = middle + 1;
  }
  return low;
}

// The rule of every tag "000" to "999", as RuleNumberForTag finds it: a rule holds the tags from
// its begin tag to its end tag as texts compare, which among these tags is a run of them.
std::vector<int> RuleNumbersOfNumericTags(const FieldOrderTable &table) {
  std::vector<int> rules(1000, table.Count());
  // From the last rule back, so that the first rule holding a tag wins.
  for (int n = table.Count(); n >= 1; --n) {
    const FieldOrderEntry &rule = table.Entries()[static_cast<std::size_t>(n)];
    const std::string_view begin = rule.BeginTag;
    const std::string_view end = rule.EndTag;
    const int first = FirstNumericTagWhere([begin](std::string_view tag) { return begin <= tag; });
    const int after = FirstNumericTagWhere([end](std::string_view tag) { return end < tag; });
    for (int tag = first; tag < after; ++tag)
      rules[static_cast<std::size_t>(tag)] = n;
  }
  return rules;
}

// The subfield rule of every tag "000" to "999" in a subfield-order table, as the current rule is
// selected for it: the tag's first entry, else the table's last; kNoSubfieldOrder while the table
// holds none.
std::vector<const SubfieldOrderEntry *>
SubfieldRulesOfNumericTags(const SubfieldOrderTable &table) {
  if (table.Count == 0)
    return std::vector<const SubfieldOrderEntry *>(1000, &kNoSubfieldOrder);
  std::vector<const SubfieldOrderEntry *> rules(
      1000, &table.Entries[static_cast<std::size_t>(table.Count)]);
  // From the last entry back, so that the first entry of a tag wins.
  for (int n = table.Count; n >= 1; --n) {
    const SubfieldOrderEntry &entry = table.Entries[static_cast<std::size_t>(n)];
    if (IsNumericTag(entry.Tag))
      rules[static_cast<std::size_t>(NumericTagIndex(entry.Tag))] = &entry;
  }
  return rules;
}

// The number of a tag "000" to "999", -1 for any other tag.
inline int NumericTagNumber(std::string_view tag) {
  if (tag.size() != 3)
    return -1;
  const unsigned hundreds = static_cast<unsigned char>(tag[0]) - unsigned{'0'};
  const unsigned tens = static_cast<unsigned char>(tag[1]) - unsigned{'0'};
  const unsigned units = static_cast<unsigned char>(tag[2]) - unsigned{'0'};
  if (hundreds > 9 || tens > 9 || units > 9)
    return -1;
  return static_cast<int>(hundreds * 100 + tens * 10 + units);
}

// The plan of a numeric tag's fields under the rules in force for a group.
inline const TagOrderPlan &PlanInForce(const Utf8MarcRecordClass &record, FormatGroup group,
                                       int tagNumber) {
  return builtin_order_rules::TagPlanInForce(record.Rules(), record.FldOrderTableOf(group), group,
                                             tagNumber);
}

// The rule of any tag, as the keys find it.
int RuleNumberOfAnyTag(const Utf8MarcRecordClass &record, FormatGroup group, std::string_view tag) {
  const int number = NumericTagNumber(tag);
  return number >= 0 ? PlanInForce(record, group, number).Rule
                     : RuleNumberForTag(record.FldOrderTableOf(group), tag);
}

void AppendRule(FieldOrderTable &table, const std::string &beginTag, const std::string &endTag,
                Integer method) {
  table.Append(FieldOrderEntry{beginTag, endTag, method});
}

std::string_view MethodSummary(Integer method) {
  switch (method) {
  case kByTitleSubfield:
    return " by LCRI 21.30J";
  case kBySecondIndicator:
    return " by second indicator";
  case kLocalFirst:
    return " local $5 comes first";
  case kReference:
    return " in reference order";
  case kByTag:
    return " by tag";
  default:
    return " in generic order";
  }
}

// The part that a $2 source code adds to a second-indicator key.
std::string_view SourceCodeRank(std::string_view source) {
  if (source == "lcsh")
    return "0";
  if (source == "lcshac")
    return "1";
  if (source == "mesh")
    return "2";
  if (source == "nal")
    return "3";
  if (source == "cash")
    return "5";
  if (source == "rvm")
    return "6";
  return source;
}

} // namespace

// Every plan is made at once: a load orders fields of many tags, and the plans of the tags a file
// uses stay together.
[[gnu::noinline]] void FieldOrderTable::MakePlans(const SubfieldOrderTable &subfieldRules) const {
  const std::vector<int> ruleOf = RuleNumbersOfNumericTags(*this);
  const std::vector<const SubfieldOrderEntry *> subfieldRuleOf =
      SubfieldRulesOfNumericTags(subfieldRules);
  plans_.resize(1000);
  std::array<char, 3> text{};
  for (std::size_t i = 0; i < plans_.size(); ++i) {
    TagOrderPlan &plan = plans_[i];
    PlanFieldOrder(*this, ruleOf[i], NumericTagText(static_cast<int>(i), text), plan);
    plan.SubfieldRule = subfieldRuleOf[i];
  }
  plansSubfieldRules_ = &subfieldRules;
  plansSubfieldEdition_ = subfieldRules.Edition;
}

bool Utf8MarcRecordClass::LcPairingFlagOf(FormatGroup group) const {
  // Read through the one switch that names the flags; nothing is written.
  return const_cast<Utf8MarcRecordClass *>(this)->LcPairingFlagToSet(group);
}

bool &Utf8MarcRecordClass::PairingFlagToSet(FormatGroup group) {
  switch (group) {
  case FormatGroup::Authority:
    return PairedAuth;
  case FormatGroup::Bibliographic:
    return PairedBib;
  default:
    return PairedHoldOther;
  }
}

bool &Utf8MarcRecordClass::LcPairingFlagToSet(FormatGroup group) {
  switch (group) {
  case FormatGroup::Authority:
    return PairedLcAuth;
  case FormatGroup::Bibliographic:
    return PairedLcBib;
  default:
    return PairedLcHoldOther;
  }
}

// ---- Rules ----

void Utf8MarcRecordClass::ClearFldOrder(const std::string &sMarcFormat) {
  if (FieldSlotCount != 0)
    return;
  OrderRulesDirty.MarkAll();
  const FormatGroup group = FormatGroupOf(sMarcFormat);
  FldOrderTableToChange(group).Clear();
  // The holdings and the other group share their pairing flags, but only "H" clears them.
  if (group != FormatGroup::Other) {
    PairingFlagToSet(group) = false;
    LcPairingFlagToSet(group) = false;
  }
}

void Utf8MarcRecordClass::SetFldOrder(const std::string &sMarcFormat, const std::string &sBeginTag,
                                      const std::string &sEndTag, Integer iSortMethod) {
  if (FieldSlotCount != 0)
    return;
  const FormatGroup group = FormatGroupOf(sMarcFormat);
  if (iSortMethod == kPaired || iSortMethod == kPairedLc) {
    PairingFlagToSet(group) = true;
    if (iSortMethod == kPairedLc)
      LcPairingFlagToSet(group) = true;
    if (sBeginTag == "880" && (sEndTag == "880" || sEndTag.empty()))
      return;
    iSortMethod = kGeneric;
  }
  AppendRule(FldOrderTableToChange(group), sBeginTag, sEndTag, iSortMethod);
}

void Utf8MarcRecordClass::EnsureGenericFldOrderEntry(FieldOrderTable &table) {
  const FieldOrderEntry &last = table.Entries()[static_cast<std::size_t>(table.Count())];
  if (last.BeginTag == "001" && last.EndTag == "999")
    return;
  AppendRule(table, "001", "999", kGeneric);
}

Integer Utf8MarcRecordClass::ParseFldSortMethod(const std::string &sKeyword) {
  std::string keyword = sKeyword;
  for (char &c : keyword) {
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  }
  struct Keyword {
    std::string_view text;
    Integer method;
  };
  static constexpr Keyword kKeywords[] = {
      {"7", kByTitleSubfield},
      {"INDICATOR2", kBySecondIndicator},
      {"2", kBySecondIndicator},
      {"IND2", kBySecondIndicator},
      {"INDIC2", kBySecondIndicator},
      {"LOCAL", kLocalFirst},
      {"5", kLocalFirst},
      {"NUC", kLocalFirst},
      {"REFERENCE", kReference},
      {"REF", kReference},
      {"TAG", kByTag},
      {"T", kByTag},
      {"SFD8", kByFieldLink},
      {"PAIRED", kPaired},
      {"P", kPaired},
      {"PAIR", kPaired},
      {"PAIRED LC", kPairedLc},
      {"PAIREDLC", kPairedLc},
      {"PLC", kPairedLc},
      {"P LC", kPairedLc},
      {"PAIRLC", kPairedLc},
      {"PAIR LC", kPairedLc},
  };
  for (const Keyword &k : kKeywords) {
    if (keyword == k.text)
      return k.method;
  }
  return kGeneric;
}

std::string Utf8MarcRecordClass::SummarizeFldOrderTable(const FieldOrderTable &table) {
  std::string summary;
  for (int n = 1; n <= table.Count(); ++n) {
    const FieldOrderEntry &rule = table.Entries()[static_cast<std::size_t>(n)];
    if (n > 1)
      summary += "\r\n";
    summary += rule.BeginTag;
    summary += '-';
    summary += rule.EndTag;
    summary += MethodSummary(rule.SortMethod);
  }
  return summary;
}

std::string Utf8MarcRecordClass::SummarizeFieldOrderInstructions(std::string &sType) {
  if (sType == "A")
    return SummarizeFldOrderTable(AuthFldOrder);
  if (sType == "B")
    return SummarizeFldOrderTable(BibFldOrder);
  if (sType == "H")
    return SummarizeFldOrderTable(HoldFldOrder);
  return {};
}

// ---- Order keys ----

std::string Utf8MarcRecordClass::FieldOrderKey(const std::string &sTag,
                                               const std::string &sIndicators,
                                               const std::string &sText) {
  std::string key;
  FieldOrderKeyInto(sTag, sIndicators, sText, TextOffsetOf(sText, '6', HeldCodeForm()), key);
  return key;
}

bool Utf8MarcRecordClass::FieldOrderKeyInto(const std::string &sTag, std::string_view sIndicators,
                                            std::string_view sText, std::size_t iAfterLink,
                                            std::string &sKey) {
  // The keys of fields keyed by a link and of tags that are not numeric, made apart so that the
  // key of nearly every field is made by a few steps.
  const auto otherKeyInto = [this](FormatGroup group, const std::string &sTag,
                                   std::string_view sIndicators, std::string_view sText,
                                   std::size_t iAfterLink, bool linked, std::string &key)
      __attribute__((noinline)) {
    SelectSfdOrderForTag(group, sTag);
    key.clear();
    if (!linked) {
      const FieldOrderTable &table = FldOrderTableOf(group);
      const int rule = RuleNumberForTag(table, sTag);
      const Integer method = table.Entries()[static_cast<std::size_t>(rule)].SortMethod;
      if (method == kCatchAll) {
        key = "*";
        return true;
      }
      AppendFldOrderSortKey(key, rule, method, sTag, sIndicators, sText);
      return true;
    }
    std::string_view tagUsed = sTag;
    std::string_view indicatorsUsed = sIndicators;
    std::string pairedIndicators;
    std::string linkPart;
    const std::string_view linkText = TrimBlanks(sText.substr(iAfterLink));
    const std::string_view linkedTag = linkText.substr(0, 3);
    const std::string_view rest = UpToDelimiter(linkText, 3);
    const std::string digits = LeadingNumberDigits(rest);
    if (sTag == "880") {
      // An 880 is keyed as the field it is linked to, right after it.
      tagUsed = linkedTag;
      if (group == FormatGroup::Bibliographic && PairedLcBib && linkedTag.starts_with('6') &&
          octets::CharacterAtIndex(sIndicators, 1, Utf8Mode) == "4") {
        pairedIndicators.assign(octets::CharacterAtIndex(sIndicators, 0, Utf8Mode));
        pairedIndicators += '0';
        indicatorsUsed = pairedIndicators;
      }
      if (rest.empty()) {
        linkPart = octets::SubfieldMarker('6') + "000";
      } else if (!digits.empty()) {
        linkPart = octets::SubfieldMarker('6');
        AppendOrderNumber(linkPart, digits);
        linkPart += " G";
      } else {
        linkPart = rest;
      }
    } else if (!rest.empty() && !digits.empty()) {
      linkPart = octets::SubfieldMarker('6');
      AppendOrderNumber(linkPart, digits);
    } else {
      linkPart = rest;
    }

    const FieldOrderTable &table = FldOrderTableOf(group);
    const int rule = RuleNumberOfAnyTag(*this, group, tagUsed);
    const Integer method = table.Entries()[static_cast<std::size_t>(rule)].SortMethod;
    if (method == kCatchAll) {
      key = "*";
      return true;
    }
    AppendFldOrderSortKey(key, rule, method, tagUsed, indicatorsUsed, sText);
    key += linkPart;
    return true;
  };

  const FormatGroup group = FormatGroupOf(RecordFormatCode);
  // Keyed by a link only while the group pairs fields.
  const bool linked = iAfterLink != std::string::npos && !sText.empty() && PairingFlagOf(group);
  const int tagNumber = NumericTagNumber(sTag);
  if (tagNumber < 0 || linked) [[unlikely]]
    return otherKeyInto(group, sTag, sIndicators, sText, iAfterLink, linked, sKey);
  // Nearly every field: the tag's plan selects its subfield rule and starts its key, which is the
  // tag's own.
  const TagOrderPlan &plan = PlanInForce(*this, group, tagNumber);
  CurrentSubfieldOrder = plan.SubfieldRule;
  sKey.assign(plan.PrefixText());
  // A rule number, a tag and "*" hold no delimiter, with which Subfield6Marker starts.
  if (plan.WholeKey)
    return false;
  AppendSortMethodPart(sKey, plan.Method, sTag, sIndicators, sText);
  return true;
}

std::string Utf8MarcRecordClass::FldOrderSortKey(int iRuleNumber, Integer iSortMethod,
                                                 const std::string &sTag,
                                                 const std::string &sIndicators,
                                                 const std::string &sText) {
  if (iSortMethod == kCatchAll)
    return "*";
  std::string key;
  AppendFldOrderSortKey(key, iRuleNumber, iSortMethod, sTag, sIndicators, sText);
  return key;
}

void Utf8MarcRecordClass::AppendFldOrderSortKey(std::string &sKey, int iRuleNumber,
                                                Integer iSortMethod, std::string_view sTag,
                                                std::string_view sIndicators,
                                                std::string_view sText) {
  AppendOrderNumber(sKey, iRuleNumber);
  AppendSortMethodPart(sKey, iSortMethod, sTag, sIndicators, sText);
}

void Utf8MarcRecordClass::AppendSortMethodPart(std::string &sKey, Integer iSortMethod,
                                               std::string_view sTag, std::string_view sIndicators,
                                               std::string_view sText) {
  std::string &key = sKey;
  const std::string_view text = sText;
  switch (iSortMethod) {
  case kByTitleSubfield:
    key += field_text::FindSubfield(text, 't', HeldCodeForm()) ? "7T" : "7 ";
    break;
  case kGeneric:
    key += sTag.substr(0, 1);
    break;
  case kBySecondIndicator: {
    const std::string_view second = octets::CharacterAtIndex(sIndicators, 1, Utf8Mode);
    if (second == " ") {
      // Fields without a second indicator sort after all others.
      key += sTag == "653" ? SortingIndicator653 : std::string("\xFF");
    } else {
      key += second;
    }
    if (sTag == "654" || second == "7") {
      if (const auto source = field_text::FindSubfield(text, '2', HeldCodeForm()))
        key += SourceCodeRank(source->text);
    }
    break;
  }
  case kLocalFirst:
    key += sTag;
    if (!InstitutionCodes.empty())
      key += LocalInstitutionRank(text);
    break;
  case kReference:
    key += ReferenceSortPart(std::string(sTag), sText);
    break;
  case kByTag:
    key += sTag;
    break;
  case kByFieldLink:
    key += FieldLinkSortPart(std::string(sTag), text);
    break;
  default:
    break;
  }
}

// "5" for a field whose last $5 names one of the caller's institutions in parentheses, "6" for one
// whose $5 (up to its first "-") is in the local $5 list, "9" otherwise.
std::string Utf8MarcRecordClass::LocalInstitutionRank(std::string_view text) const {
  const auto last = field_text::FindLastSubfield(text, '5', HeldCodeForm());
  if (!last)
    return "9";
  const std::string_view code = TrimBlanks(last->text);
  if (InstitutionCodes.find("(" + std::string(code) + ")") != std::string::npos)
    return "5";
  const std::string local =
      octets::SubfieldMarker('5') + std::string(code.substr(0, code.find('-')));
  return LocalSubfield5List.find(local) != std::string::npos ? "6" : "9";
}

// First character of the tag, the $w code ("n" without $w) and the normalized heading.
std::string Utf8MarcRecordClass::ReferenceSortPart(const std::string &sTag,
                                                   std::string_view sText) {
  std::string part(std::string_view(sTag).substr(0, 1));
  const auto w = field_text::FindSubfield(sText, 'w', HeldCodeForm());
  if (!w) {
    part += 'n';
  } else if (w->TextOffset() < sText.size()) {
    part += sText[w->TextOffset()]; // the delimiter of the next subfield when $w is empty
  }

  std::string_view heading = sText;
  if (w && w->offset == 0) {
    const auto next = field_text::NextSubfield(sText, *w, HeldCodeForm());
    heading.remove_prefix(next ? next->offset : w->TextOffset());
  } else if (w) {
    heading = heading.substr(0, w->offset);
  }
  // A $5 that begins the heading stays in it.
  if (const auto five = field_text::FindSubfield(heading, '5', HeldCodeForm(), 1))
    heading = heading.substr(0, five->offset);
  bool trim = true;
  part += NormString(RemoveDelimiters(std::string(heading), ""), trim);
  return part;
}

// The $8 field link and sequence number, so that linked fields sort together: "1.2" gives
// "001.2" + tag, "12" gives "012"; without $8 the key is "000".
std::string Utf8MarcRecordClass::FieldLinkSortPart(const std::string &sTag,
                                                   std::string_view text) const {
  std::string key;
  const auto linkSubfield = field_text::FindSubfield(text, '8', HeldCodeForm());
  const std::string_view link = linkSubfield ? TrimBlanks(linkSubfield->text) : "0";
  const std::size_t dot = link.find('.');
  if (dot == std::string_view::npos) {
    if (link.size() < 3)
      key.append(3 - link.size(), '0');
    key += link;
  } else {
    if (dot < 3)
      key.append(3 - dot, '0');
    key += link;
    key += sTag;
  }
  return key;
}

// ---- Options and flags ----

bool Utf8MarcRecordClass::TestFieldOrder() const { return !SkipFieldOrderTest; }
void Utf8MarcRecordClass::TestFieldOrder(bool vNewValue) { SkipFieldOrderTest = !vNewValue; }
bool Utf8MarcRecordClass::TestSubfieldOrder() const { return !SkipSubfieldOrderTest; }
void Utf8MarcRecordClass::TestSubfieldOrder(bool vNewValue) { SkipSubfieldOrderTest = !vNewValue; }
bool Utf8MarcRecordClass::MakeNoChange() const { return MakeNoChangeSetting; }
void Utf8MarcRecordClass::MakeNoChange(bool vNewValue) { MakeNoChangeSetting = vNewValue; }

bool Utf8MarcRecordClass::FldsOutOfOrder() const { return FieldsOutOfOrder; }
bool Utf8MarcRecordClass::SubfieldsOutOfOrder() const { return OrderState::SubfieldsOutOfOrder; }
bool Utf8MarcRecordClass::MarcRecordModified() const { return RecordModified; }
bool Utf8MarcRecordClass::FldOrderChanged() const { return FieldOrderChanged; }
bool Utf8MarcRecordClass::SfdOrderChanged() const { return SubfieldOrderChanged; }
std::string Utf8MarcRecordClass::FldsWithSfdsOutOfOrder() const {
  return TagsWithSubfieldsOutOfOrder;
}

std::string Utf8MarcRecordClass::SortingIndicatorFor653Field() const { return SortingIndicator653; }

void Utf8MarcRecordClass::SortingIndicatorFor653Field(const std::string &vNewValue) {
  const std::string_view value = TrimBlanks(vNewValue);
  const char first = value.empty() ? '\0' : value.front();
  SortingIndicator653 = IsAsciiDigit(first) ? std::string(1, first) : std::string("9");
}

} // namespace vellum
