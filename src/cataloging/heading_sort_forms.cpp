// Sorting forms of heading fields and subfields: one text per heading under which headings file
// in catalog order. Each subfield that takes part in the heading's normal form contributes " $",
// its code and its own sorting form; dates ($d) and chronological subdivisions ($y) contribute
// filing keys instead of words. A segment led by two blanks files before any led by one, so a
// name with a title ($c, $t) or an undated fuller name ($q) files before the same name with dates
// or subdivisions.
#include <string>
#include <string_view>

#include "record/utf8_marc_record.h"

namespace vellum {
namespace {

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos)
    return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

} // namespace

std::string Utf8MarcRecordClass::SfdSortingForm(bool bSubfieldComesFromPersonalNameHeading) {
  if (FldPointer() < 0 || SfdPointer() < 0)
    return {};
  const std::string code = SfdCode();
  if (code == "d")
    return SfdSortingFormD(SfdText());
  if (code == "y")
    return SfdSortingFormY(SfdText());
  std::string naco = SfdNormNaco();
  if (code != "a")
    return naco;

  // A surname is closed up ("DE LA CRUZ, JUAN" files as "DELACRUZ, JUAN"); a qualifier in
  // parentheses is set off from the name ("PARIS (FRANCE", the closing one dropped).
  if (const auto comma = naco.find(", ");
      comma != std::string::npos && bSubfieldComesFromPersonalNameHeading)
    return RemoveSpaces(naco.substr(0, comma)) + naco.substr(comma);
  const std::string text = SfdText();
  if (const auto open = text.find('('); open != std::string::npos)
    return NormString(text.substr(0, open), true) + " (" + NormString(text.substr(open + 1), true);
  return naco;
}

std::string Utf8MarcRecordClass::FldSortingForm() {
  if (FldPointer() < 0 || FldIsControl())
    return {};
  const Integer remembered = SfdPointer();
  const std::string tag = FldTag();
  const std::string codes = ListSubfieldsForNormalization(MarcRecordFormat(), tag);
  const bool personalName = tag.ends_with("00");
  // Asked anew at each $q and $c, through the record's own find; the cursor is put back.
  const auto fieldHasDate = [this] {
    const Integer noted = SfdPointer();
    const bool found = SfdFindFirst("d", "");
    SfdPointer(noted);
    return found;
  };

  std::string form;
  // A personal name's fuller form files after its dates: "SMITH, JOHN $d... $q...".
  std::string heldBackFullerName;
  for (bool more = SfdMoveFirst(); more; more = SfdMoveNext()) {
    if (SfdDeleted())
      continue;
    const std::string code = SfdCode();
    if (code.size() != 1 || codes.find(code) == std::string::npos)
      continue;
    const std::string subfieldForm = SfdSortingForm(personalName);
    switch (code.front()) {
    case 'd':
      form += " $d" + subfieldForm;
      if (!heldBackFullerName.empty()) {
        form += " $q" + heldBackFullerName;
        heldBackFullerName.clear();
      }
      break;
    case 'q':
      if (!personalName)
        form += " $q" + subfieldForm;
      else if (fieldHasDate())
        heldBackFullerName = subfieldForm;
      else
        form += "  $q" + subfieldForm;
      break;
    case 'k':
      form += form.find("$t") != std::string::npos || form.find("  ") != std::string::npos ? " $k"
                                                                                           : "  $k";
      form += subfieldForm;
      break;
    case 'c':
      // The titles of a dated personal name do not take part.
      if (!personalName || !fieldHasDate())
        form += "  $c" + subfieldForm;
      break;
    case 't':
      form += "  $t" + subfieldForm;
      break;
    default:
      form += " $" + code + subfieldForm;
    }
  }
  // A fuller name that follows the last date is not lost.
  if (!heldBackFullerName.empty())
    form += " $q" + heldBackFullerName;
  SfdPointer(remembered);
  return Trimmed(form);
}

} // namespace vellum
