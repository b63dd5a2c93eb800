// The built-in field-order and subfield-order rules of the four format groups, which a new record
// object starts with and a group falls back to when its configuration gives it none.
#include "record/builtin_order_rules.h"

#include <cstddef>

#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

// One call of SetFldOrder without its group letter: the tags from beginTag to endTag, both
// included, and the number of the ordering method. A single tag is given as both ends, as in 642
// to 642.
struct BuiltInFieldRule {
  const char *beginTag;
  const char *endTag;
  Integer method;
};

// One tag and its instruction in the text form that ParseSfdOrderInstruction reads; nothing here
// checks the text before it is parsed.
struct BuiltInSubfieldRule {
  const char *tag;
  const char *instruction;
};

// The first rule that holds a tag decides, so 652-655 go by second indicator; the last rule of
// each group (880 paired) only sets the group's pairing flag.
constexpr BuiltInFieldRule kAuthorityFieldRules[] = {
    {"001", "399", 6}, {"400", "499", 5}, {"500", "599", 5}, {"600", "641", 6}, {"642", "642", 4},
    {"643", "643", 6}, {"644", "644", 4}, {"645", "645", 4}, {"646", "646", 4}, {"647", "699", 6},
    {"700", "799", 3}, {"800", "999", 6}, {"880", "880", 8},
};

// The ranges overlap and also leave gaps. Tag 653 lies in both 600-655 and 652-699 and takes
// method 3 from the earlier row, while 656 is only in the later one and takes method 6. Tags 701
// to 709, 712 to 729 and 841 to 849 are in no row. Moving a row can therefore change the method of
// the tags it shares with another.
constexpr BuiltInFieldRule kBibliographicFieldRules[] = {
    {"001", "399", 6}, {"400", "599", 2}, {"600", "655", 3}, {"652", "699", 6},
    {"700", "700", 1}, {"710", "711", 1}, {"730", "740", 6}, {"741", "799", 2},
    {"800", "840", 2}, {"850", "999", 2}, {"880", "880", 8},
};

// These rows cover 001 to 999 without a gap: 852 takes method 6, 853 to 869 take method 7, and 870
// onwards is back to method 6. Tag 880 is ordered by the 870-999 row, which comes before its own.
constexpr BuiltInFieldRule kHoldingsFieldRules[] = {
    {"001", "852", 6},
    {"853", "869", 7},
    {"870", "999", 6},
    {"880", "880", 8},
};

// There is no 880 row here, unlike in the other three tables, because SetDefaultFldOrderOther
// gives that rule itself under another group letter.
constexpr BuiltInFieldRule kOtherFieldRules[] = {
    {"001", "009", 6},
    {"010", "999", 2},
};

// The holdings and other groups have no rules tag by tag; ParsedRulesOf files this one instruction
// under 999, where as the only rule it is also the last one, the one that tags without their own
// rule get.
constexpr const char *kHoldingsAndOtherSubfieldInstruction =
    "{#abcdefghijklmnopqrstuvwxyz0123456789}";

// In ascending tag order, so the last rule (the one a tag without its own rule gets until the
// table is completed) is 788 for authority and 891 for bibliographic records.
constexpr BuiltInSubfieldRule kAuthoritySubfieldRules[] = {
    {"010", "az"},
    {"014", "6a"},
    {"016", "az2"},
    {"017", "6ab"},
    {"020", "6{#acz}"},
    {"022", "6{#ayz}"},
    {"035", "6az"},
    {"040", "6abcdef"},
    {"045", "abc"},
    {"050", "6{#abd}5"},
    {"052", "ab"},
    {"053", "abcd"},
    {"055", "6abd5"},
    {"060", "6{#abd}5"},
    {"066", "{abc}"},
    {"070", "6{#abd}"},
    {"072", "6ax2"},
    {"073", "6az"},
    {"082", "6{#abd}25"},
    {"083", "6{#abcz}25"},
    {"086", "6{#adz}25"},
    {"087", "6{abc}"},
    {"100", "6a{#qbcdek}{u4}{!tkfghlmnoprs}{#vxyz}"},
    {"110", "6a{#bcdgkn}{eu4}{!tfhldgknmoprs}{#vxyz}"},
    {"111", "6a{#bqdceng}{u4}{!tnfhklps}{#vxyz}"},
    {"130", "6a{#nplfksdhmorgt}{#vxyz}"},
    {"150", "6a{#vxyz)"},
    {"151", "6a{#vxyz}"},
    {"155", "6a{#vxyz}"},
    {"180", "6{^xvyz}"},
    {"181", "6{^zvxy}"},
    {"182", "6{^yvxz}"},
    {"183", "6{^vxyz}"},
    {"400", "6wa{#qbcdek}{u4}{!tkfghlmnoprs}{#vxyz}"},
    {"410", "{6}{w}{a}{#bcdgkn}{eu4}{!tfhldgknmoprs}{#vxyz}"},
    {"411", "6wa{#bqdceng}{u4}{!tnfhklps}{#vxyz}"},
    {"430", "6wa{#nplfksdhmorgt}{#vxyz}"},
    {"450", "6wa{#vxyz)"},
    {"451", "6wa{#vxyz}"},
    {"455", "6wa{#vxyz}"},
    {"480", "6w{^xvyz}"},
    {"481", "6w{^zvxy}"},
    {"482", "6w{^yvxz}"},
    {"483", "6w{^vxyz}"},
    {"500", "6wa{#qbcdek}{u4}{!tkfghlmnoprs}{#vxyz}"},
    {"510", "6wa{#bcdgkn}{eu4}{!tfhldgknmoprs}{#vxyz}"},
    {"511", "6wa{#bqdceng}{u4}{!tnfhklps}{#vxyz}"},
    {"530", "6wa{#nplfksdhmorgt}{#vxyz}"},
    {"550", "6wa{#vxyz)"},
    {"551", "6wa{#vxyz}"},
    {"555", "6wa{#vxyz}"},
    {"580", "6w{^xvyz}"},
    {"581", "6w{^zvxy}"},
    {"582", "6w{^yvxz}"},
    {"583", "6w{^vxyz}"},
    {"700", "68wa{#qbcdek}{u4}{!tkfghlmnoprs}{#vxyz}205"},
    {"710", "68wa{#bcdgkn}{eu4}{!tfhldgknmoprs}{#vxyz}205"},
    {"711", "68wa{#bqdceng}{u4}{!tnfhklps}{#vxyz}205"},
    {"730", "68wa{#nplfksdhmorgt}{#vxyz}205"},
    {"750", "68wa{#vxyz)205"},
    {"751", "68wa{#vxyz}205"},
    {"755", "68wa{#vxyz}205"},
    {"780", "68w{^xvyz}205"},
    {"781", "68w{^zvxy}205"},
    {"782", "68w{^yvxz}205"},
    {"783", "68w{^vxyz}205"},
    {"788", "6{#ai}25"},
};

// The same tag can carry different instructions here and in the authority table: 020 is "6{^abcz}"
// here and "6{#acz}" there, so a row can't be copied from one to the other unread. A new row for a
// tag above 891 would become the last rule and so change what tags without their own rule get.
constexpr BuiltInSubfieldRule kBibliographicSubfieldRules[] = {
    {"010", "abz"},
    {"013", "6a{#bcdef}"},
    {"015", "6a"},
    {"016", "az2"},
    {"017", "6ab"},
    {"020", "6{^abcz}"},
    {"022", "6{^ayz}"},
    {"024", "6{^acdz}2"},
    {"027", "6az"},
    {"028", "6ab"},
    {"030", "6az"},
    {"032", "6ab"},
    {"033", "63{^abc}"},
    {"034", "6a{#bcdefghjkmnpst}"},
    {"035", "6az"},
    {"036", "6ab"},
    {"037", "6a{#bcfgn}"},
    {"040", "6abc{#de}"},
    {"041", "6a{#bcdefgh}"},
    {"043", "6ab2"},
    {"044", "6abc2"},
    {"045", "6abc"},
    {"046", "6abcde"},
    {"048", "ab"},
    {"050", "3{#ab}"},
    {"051", "abc"},
    {"052", "6abd2"},
    {"055", "ab2"},
    {"060", "{#ab}"},
    {"061", "{#abc}"},
    {"066", "{abc}"},
    {"070", "{#ab}"},
    {"071", "{#abc}"},
    {"072", "6ax2"},
    {"074", "az"},
    {"080", "6abx2"},
    {"082", "{^ab}2"},
    {"084", "6ab2"},
    {"086", "6az2"},
    {"088", "6az"},
    {"100", "6a{#bcdgq}{eu4}{!tfgklnp}"},
    {"110", "6a{#bcdgkn}{eu4}{!tdfghlkmnoprs}"},
    {"111", "6a{#bcdegnq}{u4}{!tfhklnps}"},
    {"130", "6a{#dfghklmnoprst}"},
    {"210", "6ab2"},
    {"222", "6ab"},
    {"240", "6a{#dfghklmnoprs}"},
    {"242", "6a{#bchnpy}"},
    {"243", "6a{#dfghklmnoprs}"},
    {"245", "6a{#bcfghknps}"},
    {"246", "6{i}{!abfghnp}5"},
    {"247", "6a{#bfghnpx}"},
    {"250", "6ab"},
    {"254", "6a"},
    {"255", "6abcdefg"},
    {"256", "6a"},
    {"257", "6a"},
    {"260", "6{#abcdefg}"},
    {"261", "6{#abdef}"},
    {"262", "6{#abckl}"},
    {"270", "6{#abcdefghijklmnpqrz}4"},
    {"300", "63{#abcefg}"},
    {"306", "6a"},
    {"307", "6ab"},
    {"310", "6ab"},
    {"321", "6ab"},
    {"340", "63{#abcdefhi}"},
    {"342", "6{#abcdefghijklmnopqrstuvw}2"},
    {"343", "6{#abcdefghi}"},
    {"351", "63{#abc}"},
    {"352", "6{#abcdefgi}"},
    {"355", "6{#abcdefghj}"},
    {"357", "6{#abcg}"},
    {"362", "6az"},
    {"400", "6a{#qbcdek}{u4}{!tkfghlmnoprs}{#vx}"},
    {"410", "6a{#bcdgkn}{eu4}{!tfhldgknmoprs}{#vx}"},
    {"411", "6a{#bqdceng}{u4}{!tnfhklps}{#vx}"},
    {"440", "6a{#np}{#xv}"},
    {"490", "6{^alvx}"},
    {"500", "63a5"},
    {"501", "6a5"},
    {"502", "6a"},
    {"504", "6ab"},
    {"505", "6{#agrt}"},
    {"506", "63a{#bcde}5"},
    {"507", "6ab"},
    {"508", "6a"},
    {"510", "63a{#bcx}"},
    {"511", "6a"},
    {"513", "6ab"},
    {"514", "6a{#bcdefghijkm}"},
    {"515", "6a"},
    {"516", "6a"},
    {"518", "63a"},
    {"520", "63ab"},
    {"521", "63ab"},
    {"522", "6a"},
    {"524", "63a2"},
    {"525", "6a"},
    {"526", "6{i}{#abcdxz}5"},
    {"530", "63abcd"},
    {"533", "63a{#bcdefmn}7"},
    {"534", "63p{#atbmceflnzxk}"},
    {"535", "63a{#bcdg}"},
    {"536", "6a{#bcdefgh}"},
    {"538", "6a"},
    {"540", "63abcd5"},
    {"541", "63{#abcdefhno}5"},
    {"544", "63{#abcden}"},
    {"545", "6ab"},
    {"546", "63ab"},
    {"547", "6a"},
    {"550", "6a"},
    {"551", "6a{#bcdefghijklmnop}"},
    {"555", "63a{#bcd}"},
    {"556", "6az"},
    {"561", "63a5"},
    {"562", "63{#abcde}5"},
    {"565", "63a{#bcde}"},
    {"567", "6a"},
    {"580", "6a"},
    {"581", "63az"},
    {"583", "63a{#bcdefhijklnoxz}5"},
    {"584", "63ab5"},
    {"585", "63a5"},
    {"586", "63a"},
    {"600", "63a{#bcdgq}{eu4}{!tfgklnp}{#vxyz}2"},
    {"610", "63a{#bcdgkn}{eu4}{!tfhldgknmoprs}{#vxyz}2"},
    {"611", "63a{#bqdceng}{u4}{!tnfhklps}{#vxyz}2"},
    {"630", "63a{#nplfksdhmorgt}{#vxyz}2"},
    {"650", "63a{#bcde}{#vxyz}2"},
    {"651", "63a{#vxyz}2"},
    {"653", "6a"},
    {"654", "{#abcvyz}23"},
    {"655", "63a{#bc}{#vxyz}25"},
    {"656", "63ak{#vxyz}2"},
    {"657", "63a{#vxyz}2"},
    {"658", "6a{#bcd}2"},
    {"700", "63a{#qbcdek}{u4}{!tkfghlmnoprsx}5"},
    {"710", "63a{#bcdgkn}{eu4}{!tfhldgknmoprsx}5"},
    {"711", "63a{#bqdceng}{u4}{!tnfhklpsx}5"},
    {"720", "6a{e4}"},
    {"730", "63a{#nplfksdhmorgtx}5"},
    {"740", "6a{#hnp}5"},
    {"752", "6abcd"},
    {"753", "6abc"},
    {"754", "6a2"},
    {"760", "67{#abcdghimnostwxy}"},
    {"762", "67{#abcdghimnostwxy}"},
    {"765", "67{#abcdghikmnorstuwxyz}"},
    {"767", "67{#abcdghikmnorstuwxyz}"},
    {"770", "67{#abcdghikmnorstuwxyz}"},
    {"772", "67{#abcdghikmnorstuwxyz}"},
    {"773", "673{#abdghikmnoprstuwxyz}"},
    {"774", "67{#abcdghikmnorstuwxyz}"},
    {"775", "67{#abcdefghikmnorstuwxyz}"},
    {"776", "67{#abcdghikmnorstuwxyz}"},
    {"777", "67{#abcdghikmnostwxy}"},
    {"780", "67{#abcdghikmnorstuwxyz}"},
    {"785", "67{#abcdghikmnorstuwxyz}"},
    {"786", "67{#abcdghijkmnorstuvwxyz}"},
    {"787", "67{#abcdghikmnorstuwxyz}"},
    {"800", "6a{#qbcdek}{u4}{!tkfghlmnoprs}v"},
    {"810", "6a{#bcdgkn}{eu4}{!tfhldgknmoprs}v"},
    {"811", "6a{#bqdceng}{u4}{!tnfhklps}v"},
    {"830", "6a{#nplfksdhmorgt}v"},
    {"891", "9{638}{abcdefghijklmnouvwxyz]"},
};

// Parses the rows in array order into one table, each call adding to what the earlier ones left
// there. The row count N is deduced from the array, so a row can be added to a rule table without
// changing a number elsewhere.
template <std::size_t N> SubfieldOrderTable TableOf(const BuiltInSubfieldRule (&rules)[N]) {
  SubfieldOrderTable table;
  for (const BuiltInSubfieldRule &rule : rules)
    Utf8MarcRecordClass::ParseSfdOrderInstruction(table, rule.tag, rule.instruction);
  return table;
}

// Parses a group's rows afresh on each call and returns a table the caller owns; SharedRules is
// what keeps this to one parse for each table it holds. Holdings and Other leave the switch and
// share the single catch-all row, so their tables start out with the same rules but are separate
// objects.
SubfieldOrderTable ParsedRulesOf(FormatGroup group) {
  const BuiltInSubfieldRule catchAll[] = {{"999", kHoldingsAndOtherSubfieldInstruction}};
  switch (group) {
  case FormatGroup::Authority:
    return TableOf(kAuthoritySubfieldRules);
  case FormatGroup::Bibliographic:
    return TableOf(kBibliographicSubfieldRules);
  case FormatGroup::Holdings:
  case FormatGroup::Other:
    break;
  }
  return TableOf(catchAll);
}

// A group's built-in rules, completed or not, made at the first ask and never taken apart: the end
// of the process frees them.
template <FormatGroup kGroup, bool kCompleted> const SubfieldOrderTable &SharedRules() {
  // Each combination of kGroup and kCompleted is its own function with its own static pointer, so
  // the built-in and the completed table of a group are two objects, each parsed from the rows.
  // The language runs the initializer once even when several threads arrive together. As the table
  // is not deleted, references to it stay valid while other static objects are destroyed at exit.
  static const SubfieldOrderTable *const table = [] {
    auto *made = new SubfieldOrderTable(ParsedRulesOf(kGroup));
    // Completion changes the table in place, so it is done on this new one before anyone else can
    // see it; after that the table is handed out only as const.
    if constexpr (kCompleted)
      Utf8MarcRecordClass::CompleteSfdOrderTable(*made);
    return made;
  }();
  return *table;
}

// Turns the run-time choice of rules into a template argument. Whatever is not kBuiltIn gets the
// completed table, kNone included, so the caller must deal with kNone first, as SharedTable does.
template <FormatGroup kGroup> const SubfieldOrderTable *SharedRulesOf(SharedSubfieldRules rules) {
  return rules == SharedSubfieldRules::kBuiltIn ? &SharedRules<kGroup, false>()
                                                : &SharedRules<kGroup, true>();
}

} // namespace

namespace builtin_order_rules {

// Turns the run-time group into a template argument, so only the table asked for is made. For
// kNone the null result tells SubfieldTableInForce to use the record object's own table. Other is
// handled after the switch, which gives every path a return value.
const SubfieldOrderTable *SharedTable(FormatGroup group, SharedSubfieldRules rules) {
  if (rules == SharedSubfieldRules::kNone)
    return nullptr;
  switch (group) {
  case FormatGroup::Authority:
    return SharedRulesOf<FormatGroup::Authority>(rules);
  case FormatGroup::Bibliographic:
    return SharedRulesOf<FormatGroup::Bibliographic>(rules);
  case FormatGroup::Holdings:
    return SharedRulesOf<FormatGroup::Holdings>(rules);
  case FormatGroup::Other:
    break;
  }
  return SharedRulesOf<FormatGroup::Other>(rules);
}

} // namespace builtin_order_rules

// The old rules are cleared first so that none of them remains beside the built-in ones. The rows
// are then set in array order, which matters where ranges overlap: 880 is also inside 800-999, and
// that row has to come first to decide its method.
void Utf8MarcRecordClass::SetDefaultFldOrderAuth() {
  ClearFldOrder("A");
  for (const BuiltInFieldRule &rule : kAuthorityFieldRules) {
    SetFldOrder("A", rule.beginTag, rule.endTag, rule.method);
  }
}

// Keeping the array order while setting the rows is what lets 600-655 decide for tags 652 to 655
// ahead of 652-699.
void Utf8MarcRecordClass::SetDefaultFldOrderBib() {
  ClearFldOrder("B");
  for (const BuiltInFieldRule &rule : kBibliographicFieldRules) {
    SetFldOrder("B", rule.beginTag, rule.endTag, rule.method);
  }
}

// The 880 row sets a pairing flag that the other group uses too, so a change to that row also
// reaches records of the other group.
void Utf8MarcRecordClass::SetDefaultFldOrderHold() {
  ClearFldOrder("H");
  for (const BuiltInFieldRule &rule : kHoldingsFieldRules) {
    SetFldOrder("H", rule.beginTag, rule.endTag, rule.method);
  }
}

// Only the rules under "O" are cleared, but the last call goes to "H", so this method touches the
// holdings group even when it is called alone.
void Utf8MarcRecordClass::SetDefaultFldOrderOther() {
  ClearFldOrder("O");
  for (const BuiltInFieldRule &rule : kOtherFieldRules) {
    SetFldOrder("O", rule.beginTag, rule.endTag, rule.method);
  }
  // The other group shares the holdings group's pairing flag, so its 880 rule is given as "H".
  SetFldOrder("H", "880", "880", 8);
}

// The built-in rules replace the group's, as clearing them and setting each one would: the shared
// built-in table comes in force, unless the store holds fields, when no rule is set and the group
// is left without rules.
void Utf8MarcRecordClass::SetDefaultSfdOrderAuth() {
  // Clearing has to come first: after PutSharedSfdOrder it would clear the rules just put in
  // force. It runs whatever the store holds, so a caller who wants the built-in rules must call
  // this while FieldSlotCount is still 0.
  ClearSfdOrder("A");
  if (FieldSlotCount == 0)
    PutSharedSfdOrder(FormatGroup::Authority, SharedSubfieldRules::kBuiltIn);
}

void Utf8MarcRecordClass::SetDefaultSfdOrderBib() {
  ClearSfdOrder("B");
  // Choosing kBuiltIn does not need the many bibliographic rows parsed for each record object:
  // SharedTable hands out the one table of the process, made when it is first asked for.
  if (FieldSlotCount == 0)
    PutSharedSfdOrder(FormatGroup::Bibliographic, SharedSubfieldRules::kBuiltIn);
}

void Utf8MarcRecordClass::SetDefaultSfdOrderHold() {
  ClearSfdOrder("H");
  // The table this puts in force holds the single catch-all rule under 999, so holdings tags are
  // not told apart by their subfield instruction.
  if (FieldSlotCount == 0)
    PutSharedSfdOrder(FormatGroup::Holdings, SharedSubfieldRules::kBuiltIn);
}

// Unlike SetDefaultFldOrderOther, this stays within its own group: the subfield rules of holdings
// are left as they are.
void Utf8MarcRecordClass::SetDefaultSfdOrderOther() {
  ClearSfdOrder("O");
  if (FieldSlotCount == 0)
    PutSharedSfdOrder(FormatGroup::Other, SharedSubfieldRules::kBuiltIn);
}

// Sets both kinds of rules for all four groups. The holdings field rules go before the other
// group's, because SetDefaultFldOrderHold clears "H" and would otherwise wipe the 880 rule that
// SetDefaultFldOrderOther adds there. On a store that already holds fields, the field-order rules
// are still set while the subfield rules are only cleared, so this belongs before the first field
// is added.
void Utf8MarcRecordClass::SetDefaultOrderRules() {
  SetDefaultFldOrderAuth();
  SetDefaultSfdOrderAuth();
  SetDefaultFldOrderBib();
  SetDefaultSfdOrderBib();
  SetDefaultFldOrderHold();
  SetDefaultSfdOrderHold();
  SetDefaultFldOrderOther();
  SetDefaultSfdOrderOther();
}

} // namespace vellum
