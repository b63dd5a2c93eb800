// The name and typeOfResource groups of the MODS document, and the name assemblers that the
// related items use as well.
#include <string>
#include <string_view>

#include "record/utf8_marc_record.h"
#include "xml/mods_values.h"
#include "xml/xml_text.h"

namespace vellum {

namespace {

// The element path of a typed name part: "namePart type=" and the type word in double quotes.
std::string TypedNamePart(const Utf8MarcRecordClass &record, const std::string &type) {
  return "namePart type=" + record.AddQuotes(type);
}

} // namespace

// Works on the current field, which the caller has positioned, and appends one name element to
// sOut. Each optional part is found by its own SfdFindFirst, because an assembly starts at the
// cursor and the step before may have left it anywhere. The caller's role wins; $e counts only
// when that role is empty.
void Utf8MarcRecordClass::XmlModsAssembleNamePersonal(std::string &sOut, const std::string &sRole,
                                                      const std::string &sType,
                                                      const std::string &sCrlfTabTab,
                                                      const std::string &sAuthority) {
  // A field without $a leaves sOut untouched. The find also puts the cursor on that $a, where the
  // first namePart starts.
  if (!SfdFindFirst("a"))
    return;
  std::string role = sRole;
  std::string parts = XmlAssembleElement("namePart", 0, "aq", "", " ", false, false);
  if (SfdFindFirst("d"))
    parts += XmlAssembleElement(TypedNamePart(*this, "date"), 0, "d", "", " ", false, false);
  // The search for $c runs only without a $b, so assembly starts at the first $b if there is one,
  // otherwise at the first $c.
  if (SfdFindFirst("b") || SfdFindFirst("c"))
    parts +=
        XmlAssembleElement(TypedNamePart(*this, "termsOfAddress"), 0, "bc", "", " ", false, false);
  // The raw $e text is enough here: XmlModsAssembleNameGeneric converts and escapes the role.
  if (role.empty() && SfdFindFirst("e"))
    role = SfdText();
  if (SfdFindFirst("4"))
    parts += XmlAssembleElement(TypedNamePart(*this, "code"), 0, "4", "", " ", false, false);
  if (SfdFindFirst("u"))
    parts += XmlAssembleElement(TypedNamePart(*this, "affiliation"), 0, "u", "", " ", false, false);
  if (SfdFindFirst("9"))
    parts += XmlAssembleElement("displayForm", 0, "9", "", " ", false, false);
  XmlModsAssembleNameGeneric(sOut, parts, sType, role, sCrlfTabTab, sAuthority);
}

// Unlike the personal form, $e becomes a namePart here and never the role, which comes from sRole
// alone.
void Utf8MarcRecordClass::XmlModsAssembleNameCorporate(std::string &sOut, const std::string &sRole,
                                                       const std::string &sType,
                                                       const std::string &sCrlfTabTab,
                                                       const std::string &sAuthority) {
  if (!SfdFindFirst("a"))
    return;
  std::string parts = XmlAssembleElement("namePart", 0, "a", "", " ", false, false);
  // Each $b gets its own namePart, so two of them give two elements after the one for $a.
  if (SfdFindFirst("b")) {
    // Each $b stops the walk before the next one, which the find then reaches.
    do {
      parts += XmlAssembleElement("namePart", 0, "b", "b", " ", false, false);
    } while (SfdFindNext("b"));
  }
  // The three codes share one namePart, started at the first $c, else the first $d, else the first
  // $n.
  if (SfdFindFirst("c") || SfdFindFirst("d") || SfdFindFirst("n"))
    parts += XmlAssembleElement("namePart", 0, "cdn", "", " ", false, false);
  if (SfdFindFirst("e"))
    parts += XmlAssembleElement("namePart", 0, "e", "", " ", false, false);
  if (SfdFindFirst("4"))
    parts += XmlAssembleElement(TypedNamePart(*this, "code"), 0, "4", "", " ", false, false);
  XmlModsAssembleNameGeneric(sOut, parts, sType, sRole, sCrlfTabTab, sAuthority);
}

// The whole name, $e included, goes into a single namePart read from the first $a on.
void Utf8MarcRecordClass::XmlModsAssembleNameConference(std::string &sOut, const std::string &sRole,
                                                        const std::string &sType,
                                                        const std::string &sCrlfTabTab,
                                                        const std::string &sAuthority) {
  if (!SfdFindFirst("a"))
    return;
  std::string parts = XmlAssembleElement("namePart", 0, "acdenq", "", " ", false, false);
  if (SfdFindFirst("4"))
    parts += XmlAssembleElement(TypedNamePart(*this, "code"), 0, "4", "", " ", false, false);
  XmlModsAssembleNameGeneric(sOut, parts, sType, sRole, sCrlfTabTab, sAuthority);
}

// The common last step of the three assemblers. sField is finished markup and is written
// unchanged, while sRole must be plain text because it is converted and escaped here.
void Utf8MarcRecordClass::XmlModsAssembleNameGeneric(std::string &sOut, const std::string &sField,
                                                     const std::string &sType,
                                                     const std::string &sRole,
                                                     const std::string &sCrlfTabTab,
                                                     const std::string &sAuthority) {
  std::string attributes;
  if (!sType.empty())
    attributes = "type=" + AddQuotes(sType);
  // A ready attribute text must bring its own leading blank, since none is put between it and the
  // type.
  if (!sAuthority.empty()) {
    // A value holding a double quote is a ready attribute text.
    if (sAuthority.find('"') == std::string::npos)
      attributes += " authority=" + AddQuotes(sAuthority);
    else
      attributes += sAuthority;
  }
  // With no type, "naf" leaves a blank in front of authority="naf"; trimming keeps a single blank
  // after the element name. Text of blanks alone is handled apart, because substr throws when
  // given npos as its start.
  const std::size_t first = attributes.find_first_not_of(' ');
  if (first == std::string::npos)
    attributes.clear();
  else
    attributes = attributes.substr(first, attributes.find_last_not_of(' ') - first + 1);
  // A role alone makes no name element, and not even the line break is written.
  if (sField.empty())
    return;
  std::string parts;
  if (!sRole.empty())
    parts = XmlTags("role",
                    XmlTags("roleTerm type=" + AddQuotes("text"), xml::ModsValue(*this, sRole)));
  parts += sField;
  sOut += sCrlfTabTab;
  sOut += XmlTags("name " + attributes, parts);
}

// Writes main entries, added entries and 720 fields in record order. Enriching gives every name
// the authority "naf" and gives added entries and 720 a default role.
void Utf8MarcRecordClass::XmlModsNameGroup(std::string &sOut, bool bEnriched) {
  const std::string crlfTabTab(xml::kCrlfTabTab);
  const std::string authority = bEnriched ? "naf" : "";
  const std::string addedRole = bEnriched ? "Contributor" : "";
  FldMoveTop();
  while (FldMoveNext(true)) {
    const std::string tag = FldTag();
    const bool mainEntry = tag == "100" || tag == "110" || tag == "111";
    const bool addedEntry = tag == "700" || tag == "710" || tag == "711";
    if (!mainEntry && !addedEntry && tag != "720")
      continue;
    // An added entry with a $t is written by XmlModsRelatedItems as a constituent, so taking it
    // here too would repeat the name.
    if (addedEntry && SfdFindFirst("t"))
      continue;
    // Without $8, a 100 gets "Creator" even if it has an $e. A 700 that is not enriched gets an
    // empty role, which lets the personal assembler use $e; a 710 or 711 then has no role element.
    std::string role;
    if (SfdFindFirst("8"))
      role = SfdText();
    else
      role = mainEntry ? "Creator" : addedRole;
    // Dropping the first digit lets 100 and 700 share "00". 720 is tested by its full tag first,
    // or its "20" would fall through to the conference branch.
    const std::string kind = tag.substr(1);
    if (tag == "720") {
      const std::string type = FldInd1() == "1" ? "personal" : "";
      XmlModsAssembleNamePersonal(sOut, role, type, crlfTabTab, authority);
    } else if (kind == "00") {
      XmlModsAssembleNamePersonal(sOut, role, "personal", crlfTabTab, authority);
    } else if (kind == "10") {
      XmlModsAssembleNameCorporate(sOut, role, "corporate", crlfTabTab, authority);
    } else {
      XmlModsAssembleNameConference(sOut, role, "conference", crlfTabTab, authority);
    }
  }
}

// Leader position 6 selects the text; a code not listed returns before anything is appended.
void Utf8MarcRecordClass::XmlModsTypeOfResourceGroup(std::string &sOut) {
  const std::string type = GetLeaderValue(6, 1);
  std::string text;
  if (type == "a" || type == "t")
    text = "text";
  else if (type == "c" || type == "d")
    text = "notated music";
  else if (type == "e" || type == "f")
    text = "cartographic";
  else if (type == "g")
    text = "moving image";
  else if (type == "i")
    text = "sound recording - nonmusical";
  else if (type == "j")
    text = "sound recording - musical";
  else if (type == "k")
    text = "still image";
  else if (type == "m")
    text = "software, multimedia";
  else if (type == "p")
    text = "mixed material";
  else if (type == "r")
    text = "three dimensional object";
  else
    return;
  // Each attribute carries its own leading blank, so none, one or both can follow the element
  // name. Type "t" with "c" at leader position 7 gives collection="yes" and then manuscript="yes".
  std::string attributes;
  if (GetLeaderValue(7, 1) == "c")
    attributes = " collection=" + AddQuotes("yes");
  // Codes such as "c" and "d" share the text "notated music"; this attribute is what tells them
  // apart.
  if (type == "d" || type == "f" || type == "p" || type == "t")
    attributes += " manuscript=" + AddQuotes("yes");
  sOut += xml::kCrlfTabTab;
  sOut += XmlTags("typeOfResource" + attributes, text);
}

} // namespace vellum
