// The normal forms that every stored subfield carries, and the NACO comma rule of $a that both the
// subfield store and field normalization use: a personal name keeps the comma between surname and
// forenames in its NACO form, so "Smith, John" and "Smithjohn" stay apart.
//
// The store makes these forms for every subfield it loads, so it names the scheme of each form
// instead of switching the record's scheme back and forth, and writes into the entry's own strings.
#include <string_view>

#include "normalize/normalization_scheme_guard.h"
#include "record/octets.h"
#include "record/utf8_marc_record.h"

namespace vellum {

namespace {

// The record type that the store files by: an authority record ("z" at leader/06) or not.
std::string_view FilingRecordType(const std::string &leader) {
  return leader.size() > 6 && leader[6] == 'z' ? "A" : "B";
}

// Whether the NACO comma rule splits the text: a comma that is not its last octet.
bool HoldsInnerComma(std::string_view text) {
  const auto comma = text.find(',');
  return comma != std::string_view::npos && comma + 1 != text.size();
}

// The NACO comma form of sText into sOut, each piece's normal form appended by append.
template <class Append>
void CommaFormInto(std::string_view sText, std::string &sOut, Append append) {
  sOut.clear();
  const auto comma = sText.find(',');
  if (!HoldsInnerComma(sText)) {
    append(sText);
    return;
  }
  append(sText.substr(0, comma));
  sOut += ", ";
  append(sText.substr(comma + 1));
}

} // namespace

void Utf8MarcRecordClass::NacoCommaFormInto(std::string_view sText, bool bNacoScheme,
                                            std::string &sOut) {
  CommaFormInto(sText, sOut,
                [&](std::string_view piece) { AppendNormString(piece, true, bNacoScheme, sOut); });
}

std::string Utf8MarcRecordClass::NacoCommaForm(const std::string &sText) {
  std::string form;
  NacoCommaFormInto(sText, NacoSchemeInForce(), form);
  return form;
}

std::string Utf8MarcRecordClass::SubfieldFilingText(const std::string &sCode,
                                                    const std::string &sTag,
                                                    const std::string &sIndicators,
                                                    const std::string &sText) {
  if (sCode != "a") {
    return sText;
  }
  std::string indicators = sIndicators; // the change to the indicators is not kept
  return RemoveNonfilingCharacters(std::string(FilingRecordType(RecordLeader)), sTag, indicators,
                                   sText);
}

std::string_view Utf8MarcRecordClass::SubfieldFilingTextOf(std::string_view sCode,
                                                           const FieldEntry &field,
                                                           std::string_view sText,
                                                           std::string &sScratch) {
  if (sCode != "a" ||
      FilingTextIsWholeText(FilingRecordType(RecordLeader), field.Tag, field.Indicators, sText)) {
    return sText;
  }
  // Apart, so that the common case above makes no strings.
  const auto cut = [this](std::string_view code, const FieldEntry &cutField, std::string_view text,
                          std::string &scratch) __attribute__((noinline, cold)) {
    scratch =
        SubfieldFilingText(std::string(code), cutField.Tag, cutField.Indicators, std::string(text));
    return std::string_view(scratch);
  };
  return cut(sCode, field, sText, sScratch);
}

void Utf8MarcRecordClass::MakeStoredNormalForms(std::string_view sCode,
                                                std::string_view sFilingText,
                                                std::string_view sStoredText,
                                                std::string &sNormText, std::string &sNacoText) {
  const std::string &schemeCode = NormalizationSchemeCode;
  if (schemeCode.size() != 1 || (schemeCode[0] != 'V' && schemeCode[0] != 'P')) {
    // A scheme that the setter would not have taken: switching through the setter is what
    // happens to it, so switch.
    const std::string code(sCode);
    const std::string filing(sFilingText);
    const std::string stored(sStoredText);
    {
      NormalizationSchemeGuard scheme(*this, "V");
      sNormText = NormString(filing, true);
    }
    NormalizationSchemeGuard scheme(*this, "P");
    sNacoText = code == "a" ? NacoCommaForm(filing) : NormString(stored, true);
    return;
  }
  NormStringInto(sFilingText, true, false, sNormText);
  // The schemes differ only in the delimiter, which UTF-8 text may keep. Where the NACO form is
  // the same form of the same text it is copied; the character object is then already on the
  // text's last character, as making the form again would leave it.
  const bool sameUnderBothSchemes =
      !Utf8Mode || sFilingText.find(octets::kDelimiter) == std::string_view::npos;
  if (sCode == "a") {
    if (HoldsInnerComma(sFilingText) || !sameUnderBothSchemes) {
      NacoCommaFormInto(sFilingText, true, sNacoText);
    } else {
      sNacoText = sNormText;
    }
  } else if (sFilingText == sStoredText && sameUnderBothSchemes) {
    sNacoText = sNormText;
  } else {
    NormStringInto(sStoredText, true, true, sNacoText);
  }
  KeepCharacterSchemeInStep();
}

const SubfieldEntry &Utf8MarcRecordClass::WithStoredNormalForms(const SubfieldEntry &entry) const {
  const char set = entry.FormsPendingSet;
  if (set == '\0') {
    return entry;
  }
  entry.FormsPendingSet = '\0';
  // The forms that MakeStoredNormalForms makes of MARC-8 text that is its own filing text: the
  // schemes differ only in UTF-8 text, so the NACO form is the "V" one but for the comma rule.
  const auto append = [set](std::string &out) {
    return [set, &out](std::string_view piece) { AppendMarc8NormString(piece, set, true, out); };
  };
  entry.NormText().clear();
  append(entry.NormText())(entry.Text);
  if (entry.Code == "a" && HoldsInnerComma(entry.Text)) {
    CommaFormInto(entry.Text, entry.NacoText(), append(entry.NacoText()));
  } else {
    entry.NacoText() = entry.NormText();
  }
  return entry;
}

void Utf8MarcRecordClass::StoredSubfieldNormalForms(const std::string &sCode,
                                                    const std::string &sFilingText,
                                                    const std::string &sStoredText,
                                                    std::string &sNormText,
                                                    std::string &sNacoText) {
  const bool aliased = &sFilingText == &sNormText || &sFilingText == &sNacoText ||
                       &sStoredText == &sNormText || &sStoredText == &sNacoText;
  if (aliased) {
    // The forms are written while the texts are read.
    const std::string filing = sFilingText;
    const std::string stored = sStoredText;
    MakeStoredNormalForms(sCode, filing, stored, sNormText, sNacoText);
    return;
  }
  MakeStoredNormalForms(sCode, sFilingText, sStoredText, sNormText, sNacoText);
}

} // namespace vellum
