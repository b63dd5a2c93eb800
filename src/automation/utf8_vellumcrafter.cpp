// Forwarding of the public class: each member creates the record object when there is none and
// calls its operation of the same name and kind with the caller's arguments.
#include "vellumcrafter/utf8_vellumcrafter.h"

#include "record/utf8_marc_record.h"

namespace vellum {

Utf8Vellumcrafter::Utf8Vellumcrafter() = default;
Utf8Vellumcrafter::~Utf8Vellumcrafter() = default;

Utf8MarcRecordClass& Utf8Vellumcrafter::Record() {
  if (!MarcRecord) MarcRecord = std::make_unique<Utf8MarcRecordClass>();
  return *MarcRecord;
}

// ---- Normalization ----
std::string Utf8Vellumcrafter::NormalizationScheme() { return Record().NormalizationScheme(); }
void Utf8Vellumcrafter::NormalizationScheme(const std::string& v) {
  Record().NormalizationScheme(v);
}

// ---- Character sets ----
std::string Utf8Vellumcrafter::CharacterSetIn() { return Record().CharacterSetIn(); }
void Utf8Vellumcrafter::CharacterSetIn(const std::string& v) { Record().CharacterSetIn(v); }
std::string Utf8Vellumcrafter::CharacterSetOut() { return Record().CharacterSetOut(); }
void Utf8Vellumcrafter::CharacterSetOut(const std::string& v) { Record().CharacterSetOut(v); }

// Cursors, the current field and subfield, the leader
std::string Utf8Vellumcrafter::Leader() { return Record().Leader(); }
std::string Utf8Vellumcrafter::GetLeaderValue(Integer MarcLeaderPosition, Integer MarcLeaderLength) { return Record().GetLeaderValue(MarcLeaderPosition, MarcLeaderLength); }
std::string Utf8Vellumcrafter::MarcRecordFormat() { return Record().MarcRecordFormat(); }
std::string Utf8Vellumcrafter::FldText() { return Record().FldText(); }
std::string Utf8Vellumcrafter::FldTag() { return Record().FldTag(); }
std::string Utf8Vellumcrafter::FldInd() { return Record().FldInd(); }
Variant Utf8Vellumcrafter::FldInd1() { return Variant(Record().FldInd1()); }
Variant Utf8Vellumcrafter::FldInd2() { return Variant(Record().FldInd2()); }
bool Utf8Vellumcrafter::FldIsControl() { return Record().FldIsControl(); }
bool Utf8Vellumcrafter::FldDeleted() { return Record().FldDeleted(); }
std::string Utf8Vellumcrafter::FldDirectory() { return Record().FldDirectory(); }
std::string Utf8Vellumcrafter::FldNextTag() { return Record().FldNextTag(); }
std::string Utf8Vellumcrafter::FldPrevTag() { return Record().FldPrevTag(); }
bool Utf8Vellumcrafter::FldWasFound() { return Record().FldWasFound(); }
Integer Utf8Vellumcrafter::FldPointer() { return Record().FldPointer(); }
void Utf8Vellumcrafter::FldPointer(Integer vNewValue) { Record().FldPointer(vNewValue); }
void Utf8Vellumcrafter::FldLoadInfo(std::string& sTag, std::string& sIndicators, std::string& sField) { Record().FldLoadInfo(sTag, sIndicators, sField); }
void Utf8Vellumcrafter::FldGetInfo(std::string& sTag, std::string& sIndicators, std::string& sField) { Record().FldGetInfo(sTag, sIndicators, sField); }
std::string Utf8Vellumcrafter::SfdCode() { return Record().SfdCode(); }
std::string Utf8Vellumcrafter::SfdText() { return Record().SfdText(); }
std::string Utf8Vellumcrafter::SfdNorm() { return Record().SfdNorm(); }
std::string Utf8Vellumcrafter::SfdNormNaco() { return Record().SfdNormNaco(); }
bool Utf8Vellumcrafter::SfdDeleted() { return Record().SfdDeleted(); }
bool Utf8Vellumcrafter::SfdWasFound() { return Record().SfdWasFound(); }
Integer Utf8Vellumcrafter::SfdPointer() { return Record().SfdPointer(); }
void Utf8Vellumcrafter::SfdPointer(Integer vNewValue) { Record().SfdPointer(vNewValue); }
bool Utf8Vellumcrafter::SfdMoveFirst() { return Record().SfdMoveFirst(); }
bool Utf8Vellumcrafter::SfdMoveLast() { return Record().SfdMoveLast(); }
bool Utf8Vellumcrafter::SfdMoveNext() { return Record().SfdMoveNext(); }
bool Utf8Vellumcrafter::SfdMovePrev() { return Record().SfdMovePrev(); }
bool Utf8Vellumcrafter::SfdMoveTop() { return Record().SfdMoveTop(); }
bool Utf8Vellumcrafter::SfdMoveBottom() { return Record().SfdMoveBottom(); }
// String utilities
std::string Utf8Vellumcrafter::ReplaceCharacters(const std::string& sIn, const std::string& sCharacterToRemove, const std::string& sReplacementCharacter) { return Record().ReplaceCharacters(sIn, sCharacterToRemove, sReplacementCharacter, false); }
std::string Utf8Vellumcrafter::RemoveSpacesAroundDelimiters(const std::string& sText) { return Record().RemoveSpacesAroundDelimiters(sText); }
std::string Utf8Vellumcrafter::RemoveSpaces(const std::string& sText) { return Record().RemoveSpaces(sText); }
std::string Utf8Vellumcrafter::RemoveDelimiters(const std::string& sMarcText, const std::string& sDelimiterReplacement) { return Record().RemoveDelimiters(sMarcText, sDelimiterReplacement); }
std::string Utf8Vellumcrafter::LeftPad(const std::string& sIn, Integer iFinishedLengthInOctets, const std::string& sPaddingCharacter) { return Record().LeftPad(sIn, iFinishedLengthInOctets, sPaddingCharacter); }
std::string Utf8Vellumcrafter::RemoveRepeatedCharacters(const std::string& sOriginalString, const std::string& sSingleCharToRemoveIfMultiple) { return Record().RemoveRepeatedCharacters(sOriginalString, sSingleCharToRemoveIfMultiple); }
Long Utf8Vellumcrafter::ExtractSubfield(const std::string& sOriginalField, const std::string& sSubfieldCodeWithoutDelimiter, std::string& sReturnedSubfieldText, Long lStartingPosition) { return Record().ExtractSubfield(sOriginalField, sSubfieldCodeWithoutDelimiter, sReturnedSubfieldText, lStartingPosition); }
std::string Utf8Vellumcrafter::SafeMid(const std::string& sSourceString, Long lStart, Long lLengthInCharacters, bool bStartIsGivenInUtf8CharactersNotOctets) { return Record().SafeMid(sSourceString, lStart, lLengthInCharacters, bStartIsGivenInUtf8CharactersNotOctets); }
Long Utf8Vellumcrafter::Rat(const std::string& sSourceString, const std::string& sStringToFind) { return Record().Rat(sSourceString, sStringToFind); }
std::string Utf8Vellumcrafter::SafeRight(const std::string& sSourceString, Long lLengthInCharacters) { return Record().SafeRight(sSourceString, lLengthInCharacters); }
std::string Utf8Vellumcrafter::SafeStuff(const std::string& sOriginalText, const Variant& lStartingPositionInOctets, Integer iLengthToRemoveInOctets, const std::string& sReplacementText) { return Record().SafeStuff(sOriginalText, lStartingPositionInOctets.ToLong(), iLengthToRemoveInOctets, sReplacementText); }
Long Utf8Vellumcrafter::LengthInCharacters(const std::string& sString) { return Record().LengthInCharacters(sString); }
bool Utf8Vellumcrafter::IsTrue(const std::string& sInput) { return Record().IsTrue(sInput); }
Long Utf8Vellumcrafter::SafeLen(const std::string& sString) { return Record().SafeLen(sString); }
std::string Utf8Vellumcrafter::AddSpacesAroundDelimiters(const std::string& sInputMarcString) { return Record().AddSpacesAroundDelimiters(sInputMarcString); }
Long Utf8Vellumcrafter::CLCL(const std::string& sString1, const std::string& sString2) { return Record().CLCL(sString1, sString2); }
}  // namespace vellum
